/*
 * Builds small binary models in memory, loads them and checks the records, buffer requests and
 * textures that come out. The fixture notes the arena and cache counts before a test and compares
 * them afterwards, so a loaded model has to be released and a refused one must leave both counts
 * as they were. The refusal tests change a sound image or build one past a limit, then expect a
 * null model and certain words in the warnings log. The rest work on parts of the machinery
 * directly: texture reference arrays, giving back node resources, renumbering against another
 * model and emptying a record.
 */
#include "render/models/BinaryModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "datatools/BinaryModelWriter.h"
#include "datatools/ByteWriter.h"
#include "exobase/CExoSystem.h"
#include "render/device/DeviceTestSupport.h"
#include "render/device/GLRender.h"
#include "render/device/RequestPool.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/models/ModelTestSupport.h"
#include "render/scene/Part.h"
#include "render/textures/Texture.h"
#include "support/WarningsLog.h"

namespace {

using namespace DataTools;
using ModelTest::Load;
using ModelTest::Release;

// The bytes of a buffer request.
std::vector<std::uint8_t> RequestBytes(std::int32_t handle)
{
    // Copies the bytes out while the request is locked, so the result does not lean on the pool's
    // memory after Unlock. The size is asked for separately because Lock returns only a pointer.
    GLRender::RequestPoolManager* pool = GLRender::GetRequestPool();
    const std::uint32_t size = pool->GetSize(handle);
    const auto* data = static_cast<const std::uint8_t*>(pool->Lock(handle, 0, 0, GLRender::kLockReadOnly));
    std::vector<std::uint8_t> bytes(data, data + size);
    pool->Unlock(handle);
    return bytes;
}

std::vector<std::uint16_t> RequestIndices(std::int32_t handle)
{
    // Two bytes make one index, so a request of 12 bytes gives 6. Copying with memcpy avoids
    // reading the byte buffer through a pointer of another type.
    const std::vector<std::uint8_t> bytes = RequestBytes(handle);
    std::vector<std::uint16_t> indices(bytes.size() / 2);
    std::memcpy(indices.data(), bytes.data(), indices.size() * 2);
    return indices;
}

class BinaryModelTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        // The system is a member, and what is registered is a pointer to it, so TearDown has to
        // clear it before the fixture is destroyed.
        SetExoSystem(&m_system);
        // Starts with no log, so a warning found later was written by this test and not by an
        // earlier one.
        Zel::remove(kWarningsLogFileName);
        GLRender::SetupDevice();
        // Counts are taken as a baseline instead of assuming zero, which lets models cached before
        // the test stay where they are.
        m_arenas = GetModelArenaCount();
        m_cached = GetCachedModelCount();
    }
    void TearDown() override
    {
        // Checked after each test, so a test that forgets Release, or a refusal that leaks an
        // arena, fails here even when its own checks pass.
        EXPECT_EQ(GetModelArenaCount(), m_arenas);
        EXPECT_EQ(GetCachedModelCount(), m_cached);
        Zel::remove(kWarningsLogFileName);
        SetExoSystem(nullptr);
        DeviceTest::DeviceFixture::TearDown();
    }

    CExoSystem m_system;
    std::size_t m_arenas = 0;
    std::size_t m_cached = 0;
};

TEST_F(BinaryModelTest, CubeBecomesACachedModelWithItsBuffers)
{
    const BinaryModelFiles files = WriteBinaryModel(CubeModel("crate", "crate_tex"));
    Model* model = Load(files);
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->GetName(), "crate");
    EXPECT_EQ(model->kind, 0x82);
    // The model was named in small letters: the cache finds names whatever their case.
    EXPECT_EQ(FindCachedModel("CRATE"), model);
    EXPECT_EQ(model->superModel, nullptr);
    ASSERT_NE(model->rootNode, nullptr);
    ASSERT_EQ(model->rootNode->children.count, 1u);
    EXPECT_EQ(model->rootNode->owner, model);

    auto* mesh = static_cast<MeshNode*>(model->rootNode->children[0]);
    EXPECT_EQ(mesh->type, kNodeTriMesh);
    EXPECT_EQ(mesh->parent, model->rootNode);
    EXPECT_STREQ(model->GetNodeName(*mesh), "crate_mesh");
    EXPECT_STREQ(mesh->texture0, "crate_tex");
    EXPECT_EQ(mesh->vertexCount, 8);
    ASSERT_EQ(mesh->faces.count, 12u);
    EXPECT_EQ(mesh->vertexPositions[7].x, 0.5f);

    // The vertex data and the one index group reach their buffer requests.
    const std::vector<std::uint8_t> vertices = RequestBytes(model->vertexBuffer);
    // The vertex data reaches the request byte for byte as the .mdx holds it, without any
    // conversion on the way.
    EXPECT_EQ(std::string(vertices.begin(), vertices.end()), files.mdx);
    ASSERT_EQ(mesh->indexCounts.count, 1u);
    EXPECT_EQ(mesh->indexCounts[0], 36);
    const std::vector<std::uint16_t> indices = RequestIndices(mesh->indexBuffers[0]);
    ASSERT_EQ(indices.size(), 36u);
    // The group holds the faces' corners in order, so corner 1 of face 2 is index 2 * 3 + 1 = 7.
    for (std::uint32_t face = 0; face < 12; ++face)
        for (int corner = 0; corner < 3; ++corner)
            EXPECT_EQ(indices[face * 3 + corner], mesh->faces[face].vertexIndices[corner]);

    Release(model);
    // Looked up by name, since the model pointer is no longer valid after Release.
    EXPECT_EQ(FindCachedModel("crate"), nullptr);
}

TEST_F(BinaryModelTest, OddIndexGroupIsPaddedWithItsLastIndex)
{
    const BinaryModelFiles files = WriteBinaryModel(FiveIndexModel("five"));
    // The five indices end the image: nothing may be read past them.
    std::string mdl = files.mdl;
    // The writer's offsets count from the start of the image, so the image's place in the file is
    // added. Five indices of two bytes make the 10 bytes checked next.
    const std::uint32_t groupAt = kBinaryModelImageStart + files.indexGroupOffsets[0];
    ASSERT_GE(mdl.size(), groupAt + 10);
    Model* model = Load(files);
    ASSERT_NE(model, nullptr);
    auto* mesh = static_cast<MeshNode*>(model->rootNode->children[0]);
    // The count on the mesh includes the padding: five indices become six, which fill 12 bytes of
    // the request.
    EXPECT_EQ(mesh->indexCounts[0], 6);
    EXPECT_EQ(GLRender::GetRequestPool()->GetSize(mesh->indexBuffers[0]), 12u);
    EXPECT_EQ(RequestIndices(mesh->indexBuffers[0]), (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 4}));
    Release(model);
}

TEST_F(BinaryModelTest, EveryIndexGroupOfTheModelSharesOneRequestAtItsOwnPlace)
{
    // Two meshes: the first with an odd group and an even one, the second
    // with its faces' corners.
    ModelSpec spec = CubeModel("packed", "packed_tex");
    spec.nodes[1].indexGroups = std::vector<std::vector<std::uint16_t>>{{0, 1, 2, 3, 4}, {5, 6, 7, 5}};
    spec.nodes.push_back(BoxMeshNode("packed_lid", {-1, -1, 1}, {1, 1, 2}, "packed_tex"));
    // Children are named by their position in the node list, and the lid just added is at 2, after
    // the root and the first mesh.
    spec.nodes[0].children.push_back(2);
    Model* model = Load(WriteBinaryModel(spec));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rootNode->children.count, 2u);
    const auto& first = *static_cast<MeshNode*>(model->rootNode->children[0]);
    const auto& second = *static_cast<MeshNode*>(model->rootNode->children[1]);
    ASSERT_EQ(first.indexBuffers.count, 2u);
    ASSERT_EQ(second.indexBuffers.count, 1u);
    const std::int32_t request = first.indexBuffers[0];
    EXPECT_NE(request, GLRender::kNoRequest);
    EXPECT_EQ(first.indexBuffers[1], request);
    EXPECT_EQ(second.indexBuffers[0], request);
    // The vertex data and the index data: two requests for the model.
    EXPECT_EQ(model->bufferHandles, (std::vector<std::int32_t>{model->vertexBuffer, request}));

    // Each group lies at its byte offset, the odd one padded with its last
    // index so that the next starts on a pair.
    EXPECT_EQ(first.indexOffsets[0], 0u);
    // The first group takes 6 indices with its padding, 12 bytes. The second has 4, already even,
    // and ends at 12 + 8 = 20, where the other mesh's group begins.
    EXPECT_EQ(first.indexOffsets[1], 12u);
    EXPECT_EQ(second.indexOffsets[0], 20u);
    const std::vector<std::uint16_t> indices = RequestIndices(request);
    ASSERT_EQ(indices.size(), 10u + 36u);
    EXPECT_EQ(std::vector<std::uint16_t>(indices.begin(), indices.begin() + 10),
              (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 4, 5, 6, 7, 5}));
    ASSERT_EQ(second.faces.count, 12u);
    // Byte offset 20 is index 10 in the shared request, so the second mesh's corners are compared
    // from there.
    for (std::uint32_t face = 0; face < 12; ++face)
        for (int corner = 0; corner < 3; ++corner)
            EXPECT_EQ(indices[10 + face * 3 + corner], second.faces[face].vertexIndices[corner]);
    Release(model);
}

TEST_F(BinaryModelTest, ControllersAreMarkedAndTheirRestValuesMoved)
{
    struct Case {
        std::int16_t imageOffset;
        std::int16_t expected;
    };
    // A known field's offset in the image becomes its offset in the record: 16 gives 24 and 28
    // gives 36. The offsets 20 and 0 give -1, and negative values come back unchanged.
    for (const Case& c : {Case{16, 24}, Case{28, 36}, Case{20, -1}, Case{-1, -1}, Case{-3, -3}, Case{0, -1}})
        EXPECT_EQ(Part::GetDefaultOffset64(c.imageOffset), c.expected) << c.imageOffset;

    ModelSpec spec = EveryKindModel("kinds");
    // A code no part kind can take (the part number) is dropped.
    spec.nodes[1].controllers.push_back({40, -1, 1, false, {0.0f}, {3.0f}});
    Model* model = Load(WriteBinaryModel(spec));
    ASSERT_NE(model, nullptr);
    const ModelNode& mesh = *model->rootNode->children[0];
    // Three and not four, because the controller added above has been dropped. The remaining ones
    // keep their order, which the two tables below rely on.
    ASSERT_EQ(mesh.controllers.count, 3u);
    const std::uint32_t codes[] = {8, 132, 20};
    const std::int16_t offsets[] = {24, -1, 36};
    for (std::uint32_t i = 0; i < 3; ++i) {
        // The target word holds the mark in its top byte and the controller code in the lower 24
        // bits, so code 8 is stored as 0x0F000008.
        EXPECT_EQ(mesh.controllers[i].target >> 24, 0x0Fu);
        EXPECT_EQ(mesh.controllers[i].target & 0xFFFFFF, codes[i]);
        EXPECT_EQ(mesh.controllers[i].defaultOffset, offsets[i]);
    }
    // The Bezier alpha keeps its three words a key.
    EXPECT_EQ(mesh.controllers[1].columns, 0x11);
    // With three words a key, words 0 to 2 belong to the first key and word 3 is the first word of
    // the second.
    EXPECT_EQ(mesh.controllerData[mesh.controllers[1].dataIndex + 3], 0.5f);
    Release(model);
}

TEST_F(BinaryModelTest, EveryNodeKindAndTheAnimationAreRead)
{
    Model* model = Load(WriteBinaryModel(EveryKindModel("kinds")));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->classification, 0x04);
    EXPECT_EQ(model->animationRootNode, model->rootNode);
    const ModelList<ModelNode*>& nodes = model->rootNode->children;
    ASSERT_EQ(nodes.count, 8u);
    const std::uint16_t types[] = {kNodeTriMesh, kNodeSkin,  kNodeDangly,  kNodeAabb,
                                   kNodeGlowblade, kNodeLight, kNodeEmitter, kNodeReference};
    // The casts further down pick nodes by their place in this list, so they are right only while
    // the kinds come in this order.
    for (std::uint32_t i = 0; i < nodes.count; ++i)
        EXPECT_EQ(nodes[i]->type, types[i]) << i;

    const auto& skin = static_cast<const SkinNode&>(*nodes[1]);
    ASSERT_EQ(skin.boneMapCount, 3u);
    EXPECT_EQ(skin.boneMap[2], -1);
    EXPECT_EQ(skin.boneTable[0], -1);
    const auto& dangly = static_cast<const DanglyNode&>(*nodes[2]);
    EXPECT_EQ(dangly.constraints.count, 8u);
    EXPECT_EQ(dangly.tightness, 2.0f);
    EXPECT_EQ(dangly.danglyPositions[7].z, 1.0f);

    // The face tree reaches every face once through its leaves.
    const auto& aabb = static_cast<const AabbNode&>(*nodes[3]);
    std::vector<int> seen(aabb.faces.count, 0);
    // Held in a std::function captured by reference so that the lambda can call itself.
    std::function<void(const AabbTreeNode*)> walk = [&](const AabbTreeNode* tree) {
        // A face index of 0 or more marks a leaf. A negative one marks an inner node, whose two
        // children are both followed without a null check, so an inner node needs both.
        if (tree->faceIndex >= 0)
            ++seen[static_cast<std::size_t>(tree->faceIndex)];
        else {
            walk(tree->firstChild);
            walk(tree->secondChild);
        }
    };
    ASSERT_NE(aabb.treeRoot, nullptr);
    walk(aabb.treeRoot);
    // Comparing with a list of ones catches a face the tree misses, which would count 0, as well
    // as one it reaches twice.
    EXPECT_EQ(seen, std::vector<int>(aabb.faces.count, 1));

    const auto& blade = static_cast<const BladeNode&>(*nodes[4]);
    EXPECT_EQ(GLRender::GetRequestPool()->GetSize(blade.bladeIndexBuffer), 256u);
    EXPECT_EQ(GLRender::GetRequestPool()->GetSize(blade.bladeVertexBuffer), 1600u);
    EXPECT_EQ(blade.bladeTexCoords[1][0], 1.0f);
    EXPECT_STREQ(static_cast<const EmitterNode&>(*nodes[6]).texture, "spark_tex");
    EXPECT_STREQ(static_cast<const ReferenceNode&>(*nodes[7]).refModel, "hooked");

    ASSERT_EQ(model->animations.size(), 1u);
    const ModelAnimation& wave = *model->animations[0];
    EXPECT_STREQ(wave.name, "wave");
    EXPECT_EQ(wave.kind, 0x85);
    EXPECT_EQ(wave.owner, model);
    EXPECT_EQ(wave.length, 2.0f);
    ASSERT_EQ(wave.events.count, 2u);
    EXPECT_STREQ(wave.events[1].name, "snd_footstep");
    EXPECT_EQ(wave.events[1].time, 1.5f);
    ASSERT_EQ(wave.rootNode->children.count, 1u);
    const ModelNode& animated = *wave.rootNode->children[0];
    // The animation belongs to the model, but its nodes belong to the animation, unlike the
    // model's own nodes, whose owner is the model.
    EXPECT_EQ(animated.owner, &wave);
    // Animation nodes carry the number of the model node they drive.
    EXPECT_EQ(animated.number, nodes[0]->number);
    // The name is asked of the model even for an animation's node, and the shared number leads
    // both to the same one.
    EXPECT_STREQ(model->GetNodeName(animated), model->GetNodeName(*nodes[0]));
    Release(model);
}

TEST_F(BinaryModelTest, LightFlaresAcquireTheirTextures)
{
    Model* model = Load(WriteBinaryModel(LightWithFlaresModel("lamp_post")));
    ASSERT_NE(model, nullptr);
    // Lights are also listed on the model itself, so they can be reached without walking the tree;
    // the entry is the same record as the root's child.
    ASSERT_EQ(model->lights.size(), 1u);
    LightNode& light = *model->lights[0];
    EXPECT_EQ(model->rootNode->children[0], &light);
    EXPECT_EQ(light.flareRadius, 3.0f);
    ASSERT_EQ(light.flareTextures.count, 3u);
    const char* names[] = {"flare_a", "flare_b", "flare_c"};
    for (std::uint32_t i = 0; i < 3; ++i) {
        CVorTexture* texture = light.flareTextures.slots[i].Get();
        ASSERT_NE(texture, nullptr);
        EXPECT_STREQ(texture->GetName(), names[i]);
        // The flare's slot is the texture's one holder, so emptying that slot leaves the texture
        // without any.
        EXPECT_EQ(texture->GetSafePointerCount(), 1);
        EXPECT_STREQ(light.flareTextureNames[i], names[i]);
    }
    EXPECT_EQ(light.flareColorShifts[1].x, 0.1f);
    Release(model);
}

TEST_F(BinaryModelTest, SharedChildIsConvertedOnce)
{
    Model* model = Load(WriteBinaryModel(SharedChildModel("forked")));
    ASSERT_NE(model, nullptr);
    const ModelNode& left = *model->rootNode->children[0];
    const ModelNode& right = *model->rootNode->children[1];
    ASSERT_EQ(left.children.count, 1u);
    ASSERT_EQ(right.children.count, 1u);
    EXPECT_EQ(left.children[0], right.children[0]);
    // Both parents list the same record, but it has room for one parent: the first in the root's
    // list stays, and the link from the right one does not replace it.
    EXPECT_EQ(left.children[0]->parent, &left);
    Release(model);
}

TEST(TextureRefArrayTest, ResizingKeepsEntriesThatFitAndUnregistersTheRest)
{
    CVorTexture first;
    CVorTexture second;
    TextureRefArray array;
    ResizeTextureRefArray(array, 2);
    array.slots[0].Set(&first);
    array.slots[1].Set(&second);
    // Growing must carry the registrations along with the entries. A count of 2 afterwards would
    // mean an old slot still points at the texture, and 0 that the new one was never registered.
    ResizeTextureRefArray(array, 3);
    EXPECT_EQ(array.slots[0].Get(), &first);
    EXPECT_EQ(array.slots[1].Get(), &second);
    EXPECT_EQ(array.slots[2].Get(), nullptr);
    EXPECT_EQ(first.GetSafePointerCount(), 1);
    ResizeTextureRefArray(array, 1);
    EXPECT_EQ(second.GetSafePointerCount(), 0);
    EXPECT_EQ(first.GetSafePointerCount(), 1);
    ResizeTextureRefArray(array, 0);
    // Size zero leaves no storage at all, and the last registration goes with it, before the
    // textures on the stack are destroyed.
    EXPECT_EQ(array.slots, nullptr);
    EXPECT_EQ(first.GetSafePointerCount(), 0);
}

// Damaged and hostile images: each is refused with a warning naming the
// fault, and leaves nothing behind.
class BinaryModelRefusalTest : public BinaryModelTest {};

// Makes a tree with a single branch, each node the only child of the one before it: depth 3 gives
// n0, n1 and n2, with n2 as the leaf.
ModelSpec ChainModel(int depth)
{
    ModelSpec model;
    model.name = "deep";
    for (int i = 0; i < depth; ++i) {
        ModelNodeSpec node;
        node.name = "n" + std::to_string(i);
        if (i + 1 < depth)
            node.children = {i + 1};
        model.nodes.push_back(node);
    }
    return model;
}

TEST_F(BinaryModelRefusalTest, DamagedImagesAreRefused)
{
    const std::uint32_t image = kBinaryModelImageStart;
    const BinaryModelFiles cube = WriteBinaryModel(CubeModel("cube"));
    const std::uint32_t root = image + cube.nodeOffsets[0];
    const std::uint32_t mesh = image + cube.nodeOffsets[1];
    // Pointers in the file are offsets from the start of the image, so each one read here needs
    // the image start added before it can be used as a position in the string.
    const std::uint32_t faces = image + PeekU32(cube.mdl, mesh + 88);
    const std::uint32_t children = image + PeekU32(cube.mdl, root + 44);

    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* warning;
        // Cases load with their vertex data unless they say otherwise; the last one passes false
        // and leaves the bytes as they were.
        bool withVertexData = true;
    };
    // The bad values sit at the edge where they can. The cube has vertices 0 to 7 and faces 0 to
    // 11, so vertex 8 and neighbour 12 are the first that do not exist. A child count of
    // 0x40000000 times four bytes is 2^32, which wraps to 0 in 32 bits, so the size must be
    // checked without that overflow. Pointing the root's first child back at the root makes the
    // loop that the ancestor case needs.
    const std::vector<Case> cases = {
        {"image past the resource", [](std::string& mdl) { PokeU32(mdl, 4, static_cast<std::uint32_t>(mdl.size())); },
         "longer than the resource"},
        {"child outside the image", [&](std::string& mdl) { PokeU32(mdl, children, 0x7FFFFFF0); }, "outside the image"},
        {"huge child count", [&](std::string& mdl) { PokeU32(mdl, root + 48, 0x40000000); }, "outside the image"},
        {"unterminated model name", [](std::string& mdl) { mdl.replace(image + 8, 32, std::string(32, 'x')); },
         "no terminator"},
        {"name index past the table", [&](std::string& mdl) { PokeU32(mdl, mesh + 4, 9); }, "name index"},
        {"face vertex past the mesh", [&](std::string& mdl) { PokeU16(mdl, faces + 26, 8); }, "names a vertex"},
        {"face neighbour past the mesh", [&](std::string& mdl) { PokeU16(mdl, faces + 20, 12); }, "neighbour"},
        {"camera node", [&](std::string& mdl) { PokeU16(mdl, mesh, 9); }, "type 9"},
        {"child is its own ancestor", [&](std::string& mdl) { PokeU32(mdl, children, root - image); }, "own ancestor"},
        {"vertices past the vertex data", [&](std::string& mdl) { PokeU32(mdl, mesh + 404, 64); }, "past the vertex data"},
        {"vertex data named but absent", [](std::string&) {}, "names vertex data", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases expect the same words, such as "outside the image", so a log kept from the
        // case before could let a missing warning pass.
        Zel::remove(kWarningsLogFileName);
        // Each case damages a fresh copy of the cube, so one fault is present at a time and the
        // warning can be tied to it.
        BinaryModelFiles damaged = cube;
        c.damage(damaged.mdl);
        EXPECT_EQ(Load(damaged, c.withVertexData), nullptr);
        EXPECT_NE(Zel::Test::ReadWarningsLog().find(c.warning), std::string::npos) << Zel::Test::ReadWarningsLog();
        // Compared after each case as well as in TearDown, so that a leak is reported under the
        // name of the case that caused it.
        EXPECT_EQ(GetModelArenaCount(), m_arenas);
        EXPECT_EQ(GetCachedModelCount(), m_cached);
    }
}

TEST_F(BinaryModelRefusalTest, ControllerKeysPastTheDataAreRefused)
{
    ModelSpec spec = CubeModel("keyed");
    spec.nodes[1].controllers.push_back({8, 16, 3, false, {0.0f, 1.0f}, {0, 0, 0, 1, 1, 1}});
    BinaryModelFiles files = WriteBinaryModel(spec);
    const std::uint32_t mesh = kBinaryModelImageStart + files.nodeOffsets[1];
    const std::uint32_t controller = kBinaryModelImageStart + PeekU32(files.mdl, mesh + 56);
    // Two keys need 2 times and 2 * 3 values, 8 words in all, with the values starting at word 2.
    // Starting them at word 3 makes the last one end at 9, one word past the data.
    PokeU16(files.mdl, controller + 10, 3);
    EXPECT_EQ(Load(files), nullptr);
    EXPECT_NE(Zel::Test::ReadWarningsLog().find("controller data"), std::string::npos);
}

TEST_F(BinaryModelRefusalTest, DeepTreesAndArenaOverflowAreRefused)
{
    // The limit itself is allowed: 1000 levels load and 1001 do not, which pins the check to the
    // exact depth.
    Model* deepest = Load(WriteBinaryModel(ChainModel(1000)));
    ASSERT_NE(deepest, nullptr);
    Release(deepest);
    EXPECT_EQ(Load(WriteBinaryModel(ChainModel(1001))), nullptr);
    EXPECT_NE(Zel::Test::ReadWarningsLog().find("deeper than 1000"), std::string::npos);

    // One child listed 3,000 times: converted once, but its references
    // alone outgrow the arena.
    ModelSpec wide = ChainModel(2);
    wide.nodes[0].children.assign(3000, 1);
    EXPECT_EQ(Load(WriteBinaryModel(wide)), nullptr);
    // The log still holds the depth warning from above, but that one is matched by other words, so
    // it need not be cleared in between.
    EXPECT_NE(Zel::Test::ReadWarningsLog().find("arena"), std::string::npos);
}

} // namespace

namespace {

TEST_F(BinaryModelTest, ReleasingNodeResourcesKeepsTheRecords)
{
    Model* model = Load(WriteBinaryModel(EveryKindModel("kept_kinds")));
    ASSERT_NE(model, nullptr);
    auto& blade = static_cast<BladeNode&>(*model->rootNode->children[4]);
    // The handle is kept aside because the field becomes -1, and the pool is asked about it
    // afterwards to see that the request is really gone.
    const std::int32_t vertexRequest = blade.bladeVertexBuffer;
    std::vector<std::int32_t> freed;
    ReleaseNodeResources(model->rootNode, &freed);
    EXPECT_EQ(blade.bladeIndexBuffer, -1);
    EXPECT_EQ(blade.bladeVertexBuffer, -1);
    // The blade's index and vertex requests are the only two reported. The index and vertex data
    // of the meshes belong to the model, not to single nodes.
    EXPECT_EQ(freed.size(), 2u);
    EXPECT_EQ(GLRender::GetRequestPool()->GetSize(vertexRequest), 0u);
    EXPECT_EQ(model->rootNode->children.count, 8u) << "the records stay";
    // The handles are already -1, so a second pass finds nothing to free and adds nothing to the
    // list.
    ReleaseNodeResources(model->rootNode, &freed);
    EXPECT_EQ(freed.size(), 2u) << "nothing is given back twice";
    // Releasing the whole model must still work after its nodes have given their resources back.
    Release(model);

    model = Load(WriteBinaryModel(LightWithFlaresModel("kept_lamp")));
    ASSERT_NE(model, nullptr);
    SafePointer<CVorTexture> flare;
    // A second holder beside the light's slot keeps the texture alive when the slot goes, so its
    // count can still be read: 2 before the call, 1 after.
    flare.Set(model->lights[0]->flareTextures.slots[0].Get());
    ReleaseNodeResources(model->rootNode);
    EXPECT_EQ(model->lights[0]->flareTextures.count, 0u);
    EXPECT_EQ(flare->GetSafePointerCount(), 1) << "only this test still holds the flare";
    // The plain pointer is taken before Clear, which empties the safe one. With no holder left,
    // the texture is then given up by hand.
    CVorTexture* texture = flare.Get();
    flare.Clear();
    CVorTexture::ReleaseIfUnused(texture);
    Release(model);
}

ModelNodeSpec PlainNode(const char* name)
{
    ModelNodeSpec node;
    node.name = name;
    return node;
}

TEST_F(BinaryModelTest, NodesAreRenumberedAfterAReferenceModelByName)
{
    ModelSpec base;
    base.name = "rn_base";
    base.nodes = {PlainNode("rn_base"), PlainNode("arm"), PlainNode("leg")};
    base.nodes[0].children = {1, 2};
    ModelSpec other;
    other.name = "rn_other";
    other.nodes = {PlainNode("rn_other"), PlainNode("LEG"), PlainNode("tail"), PlainNode("tip")};
    other.nodes[0].children = {1, 2};
    other.nodes[2].children = {3};
    Model* reference = Load(WriteBinaryModel(base));
    Model* renumbered = Load(WriteBinaryModel(other));
    ASSERT_NE(reference, nullptr);
    ASSERT_NE(renumbered, nullptr);
    // A number above the others in the reference model shows two things at once: the other root
    // takes it over, and the next free number becomes 7 + 1 = 8.
    reference->rootNode->number = 7;
    // Read before the renumbering, because the check is that this number has not changed.
    const std::int16_t tipNumber = renumbered->rootNode->children[1]->children[0]->number;

    RenumberAgainstModel(renumbered, reference);
    EXPECT_EQ(renumbered->rootNode->number, 7) << "the roots meet whatever their names";
    // "LEG" meets "leg", so names are matched whatever their case, and its place as first child
    // instead of second makes no difference.
    EXPECT_EQ(renumbered->rootNode->children[0]->number, reference->rootNode->children[1]->number);
    EXPECT_EQ(renumbered->rootNode->children[1]->number, 8) << "no namesake: one past the largest";
    EXPECT_EQ(renumbered->rootNode->children[1]->children[0]->number, tipNumber) << "its children keep theirs";
    // Without a reference model the call leaves the numbers as they are.
    RenumberAgainstModel(renumbered, nullptr);
    EXPECT_EQ(renumbered->rootNode->number, 7);
    Release(renumbered);
    Release(reference);
}

TEST(ModelRecordTest, ABareRecordIsAnEmptyHeadOfKindOne)
{
    ModelAnimation record;
    // Kind, length and events are filled in first, so that the checks below see them being reset
    // and not merely their starting values.
    record.kind = ModelGeometry::kKindAnimation;
    record.length = 2.0f;
    record.events.data = new AnimationEvent[2];
    record.events.count = record.events.capacity = 2;
    BareModelRecord(record, "a_name_longer_than_the_thirty_one_characters_it_holds");
    EXPECT_EQ(record.kind, 1);
    EXPECT_EQ(record.rootNode, nullptr);
    EXPECT_EQ(record.events.count, 0u);
    EXPECT_EQ(record.events.data, nullptr);
    EXPECT_EQ(record.length, 0.0f);
    // The name is cut to the field and still ends in a zero: 31 characters and the terminator fill
    // it exactly.
    EXPECT_EQ(std::strlen(record.name), sizeof record.name - 1);
}

} // namespace
