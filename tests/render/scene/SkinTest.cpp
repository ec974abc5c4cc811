// Skinned meshes: the skin's bones get compact slots when the model's first
// gob is made, and a strip bends with its second bone, drawn into a 128 x
// 128 offscreen target by the vertex-program path and by the CPU path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "CameraPixelFixture.h"
#include "render/device/GLRender.h"
#include "render/device/Material.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/scene/Camera.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "exobase/TextStream.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureLoading.h"
#include "support/StreamText.h"
#include "support/WarningsLog.h"

namespace {

using namespace DataTools;
using GobTest::Node;
using PixelTest::kTargetSize;

// All vertices share z 0 and the texture coordinate (0.5, 0.5). With one-colour images, a pixel's
// colour then tells which texture and blend drew it, not where on the image it fell.
ModelVertex Vertex(float x, float y, ModelPoint normal = {0.0f, 0.0f, 1.0f})
{
    return {{x, y, 0.0f}, normal, {0.5f, 0.5f}};
}

// Bones are node numbers and pair with the weights by position. A -1 with weight 0 fills an unused
// place; some tests give -1 a real weight to stand for a bone that was not found.
SkinInfluences Bones(std::array<std::int32_t, 4> bones, std::array<float, 4> weights)
{
    return {bones, weights};
}

// The strip rises two units from the origin, half a unit wide: its bottom
// pair follows the hip (node 2), its top pair the knee (node 3, one unit
// up) and its middle pair both half and half. Its normals face the eye
// unless given.
ModelSpec StripModel(const char* name, const char* texture = "sk_red", ModelPoint normal = {0.0f, 0.0f, 1.0f})
{
    ModelSpec spec;
    spec.name = name;
    // The influences name bones by their place in this list, so its order is part of the data: rig
    // 0, strip 1, hip 2, knee 3. A node added at the end leaves those numbers alone.
    spec.nodes = {Node(kModelNodePlain, name, {}, {1, 2}), Node(kModelNodeSkin, "sk_strip"),
                  Node(kModelNodePlain, "sk_hip", {}, {3}), Node(kModelNodePlain, "sk_knee", {0, 1, 0})};
    ModelNodeSpec& strip = spec.nodes[1];
    strip.texture0 = texture;
    strip.vertices = {Vertex(-0.25f, 0, normal), Vertex(0.25f, 0, normal), Vertex(-0.25f, 1, normal),
                      Vertex(0.25f, 1, normal),  Vertex(-0.25f, 2, normal), Vertex(0.25f, 2, normal)};
    // Two triangles for each of the two quads, all wound counter-clockwise as seen from +z.
    strip.faces = {{0, 1, 3}, {0, 3, 2}, {2, 3, 5}, {2, 5, 4}};
    // The two middle vertices name the same bones in opposite order, so a mix-up between a bone's
    // place in the record and its slot would bend the strip's two sides differently.
    strip.influences = {Bones({2, -1, -1, -1}, {1, 0, 0, 0}), Bones({2, -1, -1, -1}, {1, 0, 0, 0}),
                        Bones({2, 3, -1, -1}, {0.5f, 0.5f, 0, 0}), Bones({3, 2, -1, -1}, {0.5f, 0.5f, 0, 0}),
                        Bones({3, -1, -1, -1}, {1, 0, 0, 0}), Bones({3, -1, -1, -1}, {1, 0, 0, 0})};
    return spec;
}

// Places strips in the base fixture's scene and reads the target back. Textures are solid colours,
// and their info texts come from a map through the text stream hooks, so a test picks blending,
// environment or bump map just by naming a texture.
class SkinTest : public PixelTest::CameraPixelFixture {
protected:
    void SetUp() override
    {
        CameraPixelFixture::SetUp();
        // The alphas matter as much as the colours: sk_clear and sk_shiny are red with alpha 0, so
        // their red must vanish wholly behind an environment, while sk_bumpy's 128 lets about half
        // of it through.
        PixelTest::SolidImages::colours = {{"sk_red", {255, 0, 0, 255}},   {"sk_glow", {0, 255, 0, 255}},
                                           {"sk_clear", {255, 0, 0, 0}},   {"sk_shiny", {255, 0, 0, 0}},
                                           {"sk_bumpy", {255, 0, 0, 128}},   {"sk_blue", {0, 0, 255, 255}},
                                           {"sk_sky", {0, 255, 0, 255}},   {"sk_bump", {128, 128, 191, 255}}};
        PixelTest::SolidImages::cubeMaps = {"sk_sky"};
        // The textures' info files.
        infoTexts = {{"sk_glow", "blending additive\n"},
                     {"sk_shiny", "envmaptexture sk_sky\n"},
                     {"sk_bumpy", "bumpmaptexture sk_bump\nenvmaptexture sk_sky\n"},
                     {"sk_sky", "cube 1\n"},
                     {"sk_bump", "isbumpmap 2\n"}};
        // The hooks take plain functions, which is why OpenInfo, CloseInfo and the map they read
        // are static.
        TextStreamOpenHook = &OpenInfo;
        TextStreamCloseHook = &CloseInfo;
    }
    void TearDown() override
    {
        // The gobs hold the scene pointer that Place gave them, so they go before the base fixture
        // tears down.
        gobs.clear();
        CameraPixelFixture::TearDown();
        // Cleared so that code running after this fixture does not open its info texts.
        TextStreamOpenHook = nullptr;
        TextStreamCloseHook = nullptr;
    }

    // Shared by all the fixture's instances; SetUp assigns it afresh, so changes made in one test
    // do not reach the next.
    static inline std::map<std::string, std::string> infoTexts;
    static char* OpenInfo(const char* base, const char* extension, int* sizeValue, int)
    {
        const auto found = infoTexts.find(base);
        // Answers only for the txi extension and a listed name; anything else gets null, as for a
        // texture without an info file.
        if (std::strcmp(extension, "txi") != 0 || found == infoTexts.end())
            return nullptr;
        // The caller gets a copy of its own, which CloseInfo later deletes; the map's string is
        // never handed out.
        return Zel::Test::CopyStreamText(found->second, sizeValue);
    }
    static void CloseInfo(char* data, int sizeValue) { Zel::Test::DeleteStreamText(data, sizeValue); }

    Gob* Place(const char* model)
    {
        // The vector owns the gob, and a failed creation still leaves a null entry in it, so
        // callers check the returned pointer.
        gobs.emplace_back(CreateModelGob(model, nullptr, nullptr, nullptr));
        Gob* gob = gobs.back().get();
        if (gob != nullptr) {
            // One unit down centres the two-unit strip on height 0. The knee, one unit up the
            // strip, then sits at the target's middle, so a turned upper half lies along row 64
            // and the lower half stays below it.
            gob->SetPosition(0.0f, -1.0f, -4.0f);
            gob->SetIllumination(0, 1.0f, 1.0f, 1.0f);
            gob->SetScene(scene.get());
        }
        return gob;
    }
    // Works only on a gob that has the strip; neither the part nor the cast is checked here.
    static PartSkin* SkinOf(Gob* gob) { return gob->FindPart("sk_strip")->AsSkin(); }
    static const SkinNode& NodeOf(PartSkin* skin) { return *AsSkinNode(skin->GetNode()); }

    static std::vector<std::uint8_t> ReadTarget()
    {
        // Four bytes a pixel, with the rows from the bottom up as OpenGL gives them, so a larger y
        // in these tests is higher in the picture.
        std::vector<std::uint8_t> pixels(kTargetSize * kTargetSize * 4);
        glReadPixels(0, 0, kTargetSize, kTargetSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // Looks at the red channel alone, so yellow or white would pass too; tests that care about the
    // blend compare whole pixels instead.
    static bool Red(int x, int y) { return GLTest::ReadPixel(x, y)[0] > 200; }

    std::vector<std::unique_ptr<Gob>> gobs;
};

TEST_F(SkinTest, WeightedBonesTakeSlotsInFirstUseOrderAndTheSentinelFollows)
{
    ModelSpec spec = StripModel("sk_three");
    // The toe joins as node 4, a second child of the hip, which keeps the pre-order numbers equal
    // to the places in the spec.
    spec.nodes[2].children = {3, 4};
    spec.nodes.push_back(Node(kModelNodePlain, "sk_toe", {0, 2, 0}));
    // The toe (node 4) is met first, then the knee (3), then the hip (2).
    spec.nodes[1].influences = {Bones({4, -1, -1, -1}, {1, 0, 0, 0}), Bones({3, 4, -1, -1}, {0.5f, 0.5f, 0, 0}),
                                Bones({2, 3, 4, -1}, {0.2f, 0.3f, 0.5f, 0}), Bones({-1, 2, -1, -1}, {0.5f, 0.5f, 0, 0})};
    Model* model = Cache(spec);
    ASSERT_NE(model, nullptr);
    // Taken before the first gob, because creating that gob is what prepares the skin and grows
    // the vertex data.
    const std::uint32_t before = model->vertexDataSize;
    Gob* gob = Place("sk_three");
    ASSERT_NE(gob, nullptr);
    PartSkin* skin = SkinOf(gob);
    const SkinNode& node = NodeOf(skin);
    ASSERT_TRUE(skin->IsDrawable());
    ASSERT_EQ(node.slotCount, 3);
    // Pre-order: rig 0, strip 1, hip 2, knee 3, toe 4.
    EXPECT_EQ(skin->GetNodeToSlot(), (std::vector<float>{-1, -1, 2, 1, 0}));

    const std::uint32_t added = model->vertexDataSize - before;
    // Seven records are the strip's six vertices and the sentinel after them.
    EXPECT_EQ(added, before % 16 + 7u * static_cast<std::uint32_t>(node.vertexStride));
    const auto* data = static_cast<const std::uint8_t*>(
        RequestPoolLock(model->vertexBuffer, 0, model->vertexDataSize, GLRender::kLockReadOnly));
    ASSERT_NE(data, nullptr);
    // Reads four floats at a byte offset within a vertex's record. Copying the bytes avoids any
    // demand on the alignment of the locked data.
    const auto floats = [&](int vertex, std::uint32_t offset) {
        std::array<float, 4> values{};
        std::memcpy(values.data(), data + node.vertexDataOffset + vertex * node.vertexStride + offset, 16);
        return values;
    };
    // Records hold slots, not node numbers: vertex 0 follows node 4, which was met first and so
    // became slot 0. Places without a weight hold -1.
    EXPECT_EQ(floats(0, node.boneIndexOffset), (std::array<float, 4>{0, -1, -1, -1})) << "weights (1, 0, 0, 0)";
    // Nodes 2, 3 and 4 became slots 2, 1 and 0, in the order the vertex lists them.
    EXPECT_EQ(floats(2, node.boneIndexOffset), (std::array<float, 4>{2, 1, 0, -1}));
    // The unfound bone's 0.5 is stored as 0 and the hip's 0.5 is not raised to 1 to make up for
    // it.
    EXPECT_EQ(floats(3, node.boneWeightOffset), (std::array<float, 4>{0, 0.5f, 0, 0}));
    // Vertex 6 is one past the strip's last, 5. Besides its far-off x it holds full weight on slot
    // 0.
    EXPECT_EQ(floats(6, 0)[0], 1000000.0f) << "the sentinel";
    EXPECT_EQ(floats(6, node.boneWeightOffset), (std::array<float, 4>{1, 0, 0, 0}));
    EXPECT_EQ(floats(6, node.boneIndexOffset), (std::array<float, 4>{0, 0, 0, 0}));
    RequestPoolUnlock(model->vertexBuffer);

    // A second instance shares the prepared skin.
    Gob* second = Place("sk_three");
    ASSERT_NE(second, nullptr);
    // No growth the second time: slots and records belong to the model's node, and a new gob must
    // not append them again.
    EXPECT_EQ(model->vertexDataSize, before + added);
    EXPECT_EQ(SkinOf(second)->GetNodeToSlot(), skin->GetNodeToSlot());
}
// The strip's rest positions and normals as its vertices hold them.
void RestVertices(const PartSkin* skin, std::vector<Vector>& positions, std::vector<Vector>& normals)
{
    // Positions lie at byte 0 of a record and normals at byte 12, three floats each. The results
    // are appended, so the caller passes empty vectors.
    const SkinNode& node = *AsSkinNode(skin->GetNode());
    const Model* model = GetNodeModel(&node);
    const auto* data = static_cast<const std::uint8_t*>(
        RequestPoolLock(model->vertexBuffer, 0, model->vertexDataSize, GLRender::kLockReadOnly));
    for (int v = 0; v < node.vertexCount; ++v) {
        Vector position;
        Vector normal;
        std::memcpy(&position, data + node.vertexDataOffset + v * node.vertexStride, 12);
        std::memcpy(&normal, data + node.vertexDataOffset + v * node.vertexStride + 12, 12);
        positions.push_back(position);
        normals.push_back(normal);
    }
    RequestPoolUnlock(model->vertexBuffer);
}

TEST_F(SkinTest, TheStripBendsWithItsKneeByProgramAndOnTheCPU)
{
    ASSERT_NE(Cache(StripModel("sk_leg")), nullptr);
    Gob* gob = Place("sk_leg");
    ASSERT_NE(gob, nullptr);
    PartSkin* skin = SkinOf(gob);
    ASSERT_TRUE(skin->IsDrawable());
    // Both capabilities are required, or the first frames would not exercise the vertex program
    // and the later comparison would set the CPU path against itself.
    ASSERT_TRUE(GLRender::HasAdvancedShaderPath() && GLRender::HasDepthTexturePath());

    // Straight: the strip stands over the middle of the target.
    Frame();
    EXPECT_TRUE(Red(64, 84)) << "the upper half, straight up";
    EXPECT_FALSE(Red(30, 64));

    // The knee turned a quarter about z swings the upper half to the left;
    // the middle pair halfway.
    gob->FindPart("sk_knee")->orientation = Quaternion::FromAxisAngle({0, 0, 1}, std::numbers::pi_v<float> / 2);
    // The count is static and runs on across skins and tests, so only its growth over one frame
    // means anything.
    const std::int32_t computed = PartSkin::GetTransformComputations();
    Frame();
    EXPECT_EQ(PartSkin::GetTransformComputations(), computed + 1) << "once per draw of the gob";
    EXPECT_TRUE(Red(30, 64)) << "the upper half, turned left";
    EXPECT_FALSE(Red(64, 84));
    EXPECT_TRUE(Red(64, 52)) << "the lower half stays";
    // Kept until the CPU path has drawn the same pose, further down.
    const std::vector<std::uint8_t> programPixels = ReadTarget();

    // The register maths and the CPU path agree.
    std::vector<float> registers;
    skin->ComputeBoneRegisters(registers);
    // Two slots, the hip in 0 and the knee in 1, since the strip's vertices meet them in that
    // order.
    ASSERT_EQ(registers.size(), 2u * PartSkin::kRegisterFloats);
    std::vector<Vector> rest;
    std::vector<Vector> restNormals;
    RestVertices(skin, rest, restNormals);
    std::vector<Vector> positions(rest.size());
    std::vector<Vector> normals(rest.size());
    // Skins the rest pose into the caller's arrays, which must have room for all the vertices.
    skin->SkinVertices(positions.data(), normals.data(), false);
    // A row for each vertex and a column for each slot. Vertex 3 names the knee first, yet its row
    // reads hip, knee like the others.
    const float weights[6][2] = {{1, 0}, {1, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 1}};
    for (std::size_t v = 0; v < rest.size(); ++v) {
        Vector expected;
        for (int slot = 0; slot < 2; ++slot) {
            // Each slot holds a matrix of three rows of four floats, with the translation last in
            // each row: m[3], m[7] and m[11].
            const float* m = &registers[static_cast<std::size_t>(slot) * PartSkin::kRegisterFloats];
            const Vector moved{m[0] * rest[v].x + m[1] * rest[v].y + m[2] * rest[v].z + m[3],
                               m[4] * rest[v].x + m[5] * rest[v].y + m[6] * rest[v].z + m[7],
                               m[8] * rest[v].x + m[9] * rest[v].y + m[10] * rest[v].z + m[11]};
            // Linear blending: the vertex is moved whole by each bone and the results are mixed by
            // weight.
            expected += weights[v][slot] * moved;
        }
        EXPECT_NEAR(positions[v].x, expected.x, 1e-5f) << v;
        EXPECT_NEAR(positions[v].y, expected.y, 1e-5f) << v;
        EXPECT_NEAR(positions[v].z, expected.z, 1e-5f) << v;
    }
    // Vertex 4 rests at (-0.25, 2), which is (-0.25, 1) from the knee at (0, 1). A quarter turn
    // makes that (-1, -0.25), and adding the knee gives (-1, 0.75).
    EXPECT_NEAR(positions[4].x, -1.0f, 1e-5f);
    EXPECT_NEAR(positions[4].y, 0.75f, 1e-5f);
    // Vertex 2 rests at (-0.25, 1). The hip leaves it there and the knee takes it to (0, 0.75);
    // half of each gives (-0.125, 0.875).
    EXPECT_NEAR(positions[2].x, -0.125f, 1e-5f);
    EXPECT_NEAR(positions[2].y, 0.875f, 1e-5f);

    // Without the skinning program the CPU path draws the same pixels.
    GLRender::SetAdvancedShadingForTest(false);
    Frame();
    const std::vector<std::uint8_t> cpuPixels = ReadTarget();
    std::size_t differing = 0;
    // Compares every channel of every pixel, background included, and allows a rounding difference
    // of 2. The bytes widen to int before the subtraction, so it cannot wrap.
    for (std::size_t i = 0; i < cpuPixels.size(); ++i)
        if (std::abs(cpuPixels[i] - programPixels[i]) > 2)
            ++differing;
    EXPECT_EQ(differing, 0u);
    // Undoes the forced setting, which would otherwise carry over into later tests.
    GLRender::ResetCapabilityCachesForTest();
}

TEST_F(SkinTest, SkinsOfMoreThanSeventeenBonesDrawOnTheCPU)
{
    ModelSpec spec = StripModel("sk_many");
    // Eighteen bones under the rig, each pulling one vertex of its own.
    for (int bone = 0; bone < 18; ++bone) {
        // The child number is the list's size before the push below, which is the place the new
        // bone is about to take; the two lines must keep this order.
        spec.nodes[0].children.push_back(static_cast<int>(spec.nodes.size()));
        spec.nodes.push_back(Node(kModelNodePlain, ("sk_bone" + std::to_string(bone)).c_str()));
    }
    ModelNodeSpec& strip = spec.nodes[1];
    // The 18 added vertices belong to no face. They bring bones into the skin without changing
    // what is drawn.
    strip.vertices.resize(24, Vertex(0, 0));
    strip.influences.resize(24);
    for (int v = 6; v < 24; ++v)
        strip.influences[static_cast<std::size_t>(v)] = Bones({v - 2, -1, -1, -1}, {1, 0, 0, 0});
    ASSERT_NE(Cache(spec), nullptr);
    Gob* gob = Place("sk_many");
    ASSERT_NE(gob, nullptr);
    ASSERT_TRUE(SkinOf(gob)->IsDrawable());
    // The 18 new bones with the hip and the knee make 20: too many for the program, yet not over
    // the limit at which a skin is refused.
    EXPECT_EQ(NodeOf(SkinOf(gob)).slotCount, 20);
    gob->FindPart("sk_knee")->orientation = Quaternion::FromAxisAngle({0, 0, 1}, std::numbers::pi_v<float> / 2);
    const std::int32_t computed = PartSkin::GetTransformComputations();
    Frame();
    // The register count stands still because the CPU path never fills registers, which shows the
    // path taken where the pixels alone could not.
    EXPECT_EQ(PartSkin::GetTransformComputations(), computed) << "no program registers";
    EXPECT_TRUE(Red(30, 64)) << "turned on the CPU";
}

TEST_F(SkinTest, SkinsThatCannotBeDrawnAreRefusedWithAWarningNamingTheModel)
{
    // 21 bones added to the hip and the knee make 23, over the limit of 20. Vertices 6 to 26 pull
    // nodes 4 to 24, one each.
    const auto crowd = [](ModelSpec& spec) {
        for (int bone = 0; bone < 21; ++bone) {
            spec.nodes[0].children.push_back(static_cast<int>(spec.nodes.size()));
            spec.nodes.push_back(Node(kModelNodePlain, ("sk_bone" + std::to_string(bone)).c_str()));
        }
        spec.nodes[1].vertices.resize(27, Vertex(0, 0));
        spec.nodes[1].influences.resize(27);
        for (int v = 6; v < 27; ++v)
            spec.nodes[1].influences[static_cast<std::size_t>(v)] = Bones({v - 2, -1, -1, -1}, {1, 0, 0, 0});
    };
    // The strip's model has nodes 0 to 3, so node 9 does not exist.
    const auto stray = [](ModelSpec& spec) { spec.nodes[1].influences[0] = Bones({9, -1, -1, -1}, {1, 0, 0, 0}); };
    struct Case {
        const char* model;
        std::function<void(ModelSpec&)> damage;
        const char* reason;
    } cases[] = {
        {"sk_crowd", crowd, "more than 20 bones"},
        {"sk_stray", stray, "past the model's nodes"},
    };
    for (const Case& c : cases) {
        ModelSpec spec = StripModel(c.model);
        c.damage(spec);
        ASSERT_NE(Cache(spec), nullptr);
        // Starts each case with no log, so the texts found below come from this gob's creation.
        Zel::remove(kWarningsLogFileName);
        Gob* gob = Place(c.model);
        ASSERT_NE(gob, nullptr);
        // Only the skin is refused; the gob itself is still made.
        EXPECT_FALSE(SkinOf(gob)->IsDrawable()) << c.model;
        const std::string log = Zel::Test::ReadWarningsLog();
        EXPECT_NE(log.find(c.model), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        // No pixel is checked: the frame has just to get through a gob whose skin cannot be drawn.
        Frame();
    }

    // Fewer weight records than vertices: the vertex data ends early.
    Model* model = Cache(StripModel("sk_short"));
    ASSERT_NE(model, nullptr);
    SkinNode* node = AsSkinNode(model->rootNode->children[0]);
    ASSERT_NE(node, nullptr);
    // Claims 40 vertices where the data holds records for 6. It must be set before the first gob,
    // as that is when the skin is prepared.
    node->vertexCount = 40;
    Zel::remove(kWarningsLogFileName);
    Gob* gob = Place("sk_short");
    ASSERT_NE(gob, nullptr);
    EXPECT_FALSE(SkinOf(gob)->IsDrawable());
    EXPECT_NE(Zel::Test::ReadWarningsLog().find("fewer weight records"), std::string::npos);
    // The node belongs to the cached model, so its count is put back to match its data.
    node->vertexCount = 6;
}

TEST_F(SkinTest, AnUnfoundBoneWeighsNothing)
{
    ModelSpec spec = StripModel("sk_lost");
    spec.nodes[1].influences[4] = Bones({-1, 3, -1, -1}, {0.5f, 0.5f, 0, 0});
    ASSERT_NE(Cache(spec), nullptr);
    Gob* gob = Place("sk_lost");
    ASSERT_NE(gob, nullptr);
    PartSkin* skin = SkinOf(gob);
    ASSERT_TRUE(skin->IsDrawable());
    gob->FindPart("sk_knee")->orientation = Quaternion::FromAxisAngle({0, 0, 1}, std::numbers::pi_v<float> / 2);
    std::vector<Vector> positions(6);
    std::vector<Vector> normals(6);
    skin->SkinVertices(positions.data(), normals.data(), false);
    // The knee alone would take vertex 4 to (-1, 0.75). With half the weight lost and nothing
    // filling in for it, the result is half of that, (-0.5, 0.375), pulled towards the model's
    // origin.
    EXPECT_NEAR(positions[4].x, -0.5f, 1e-5f) << "only the knee's half of its weight moves it";
    EXPECT_NEAR(positions[4].y, 0.375f, 1e-5f);
}

TEST_F(SkinTest, OnlyAGobThatMovedSinceItsLastDrawGetsAStreak)
{
    ASSERT_NE(Cache(StripModel("sk_run")), nullptr);
    Gob* gob = Place("sk_run");
    ASSERT_NE(gob, nullptr);
    ServiceTextureCache();
    // Runs only the deferred pass and returns the mesh draws it caused; the statistics are reset
    // first so that earlier draws do not count.
    const auto deferredDraws = [&] {
        std::uint32_t draws = 0;
        GobTest::WithCurrentScene(*scene, [&] {
            ResetRenderStatistics();
            gob->RenderDeferred();
            draws = GetRenderStatistics().meshDraws;
        });
        return draws;
    };
    // The result is dropped: this draw only gives the next ones a last position to compare with.
    deferredDraws();
    EXPECT_EQ(deferredDraws(), 0u) << "still";
    gob->SetPosition(0.5f, -1.0f, -4.0f);
    EXPECT_EQ(deferredDraws(), 1u) << "moved";
    GLint depthWrites = GL_TRUE;
    glGetIntegerv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_FALSE) << "the streak leaves depth writes off";
    // Put back by hand, since a masked depth buffer would also ignore later clears.
    glDepthMask(GL_TRUE);
}

// The paths that differ from the plain one, each over the strip with its
// knee turned a quarter to the left; true while the CPU path draws.
struct SkinPath {
    // Names the path in failure messages. The cpu flag is negated when passed on, because the
    // setting says whether advanced shading is allowed.
    const char* name;
    bool cpu;
};
constexpr SkinPath kSkinPaths[] = {{"program", false}, {"CPU", true}};

// A gob drawn first that turns blending on for the gobs after it, as the
// passes of a scene with rooms have it.
class BlendingOn : public Gob {
public:
    BlendingOn() : Gob("sk_blending") {}
    // Leaves blending on deliberately, so a skin drawn afterwards must set its own blend state
    // rather than rely on the default.
    void Render(int) override { glEnable(GL_BLEND); }
};

TEST_F(SkinTest, AnOverlaidSkinDrawsAShellAlongItsNormalsWithTheShellsBlend)
{
    // Normals along +x: the shell, a quarter unit out, covers the strip's
    // right half and as much again beside it, added to what is there.
    BlendingOn blending;
    // Joins the scene before the strip is placed, so that it is drawn ahead of it.
    blending.SetScene(scene.get());
    ASSERT_NE(Cache(StripModel("sk_shell", "sk_red", {1.0f, 0.0f, 0.0f})), nullptr);
    Gob* gob = Place("sk_shell");
    ASSERT_NE(gob, nullptr);
    // The texture's info text asks for additive blending, and 0.25 is how far the shell stands out
    // along the normals.
    gob->SetOverlayTexture("sk_glow", 0.25f);
    ASSERT_EQ(gob->GetOverlayValue(), 0.25f);
    for (const SkinPath& path : kSkinPaths) {
        GLRender::SetAdvancedShadingForTest(!path.cpu);
        Frame();
        // The strip covers x from -0.25 to 0.25 and the shell from 0 to 0.5. The four columns read
        // fall in turn on the strip alone, on both, on the shell alone and beyond both.
        EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(59, 80), {255, 0, 0, 255}, 3)) << path.name << ": the skin";
        EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(68, 80), {255, 255, 0, 255}, 3)) << path.name << ": both";
        EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(77, 80), {0, 255, 0, 255}, 3)) << path.name << ": the shell";
        EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(86, 80), {0, 0, 0, 0}, 0)) << path.name;
        EXPECT_EQ(OpenGLES::GetStateFrontEnd().vertexShaderParams[0], 0.0f) << path.name;
    }
    GLRender::ResetCapabilityCachesForTest();
    gobs.clear();
    // The object lives on this function's stack, so it leaves the scene before it is destroyed.
    blending.SetScene(nullptr);
}

TEST_F(SkinTest, ABentSkinShowsItsEnvironmentThroughItsBaseTexturesAlpha)
{
    // A flat override texture, and the material's cube environment.
    struct Case {
        const char* model;
        const char* texture;
        const char* override;
        GLTest::Pixel colour;
    } cases[] = {{"sk_dull", "sk_clear", "sk_blue", {0, 0, 255, 255}}, {"sk_chrome", "sk_shiny", nullptr, {0, 255, 0, 255}}};
    for (const Case& c : cases) {
        ASSERT_NE(Cache(StripModel(c.model, c.texture)), nullptr);
        Gob* gob = Place(c.model);
        ASSERT_NE(gob, nullptr);
        // Null leaves the environment to the one named in the base texture's info text.
        if (c.override != nullptr)
            ASSERT_EQ(gob->SetOverrideTexture(c.override), 1);
        gob->FindPart("sk_knee")->orientation = Quaternion::FromAxisAngle({0, 0, 1}, std::numbers::pi_v<float> / 2);
        for (const SkinPath& path : kSkinPaths) {
            GLRender::SetAdvancedShadingForTest(!path.cpu);
            Frame();
            EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(30, 64), c.colour, 3)) << c.model << " " << path.name;
            EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(64, 52), c.colour, 3)) << c.model << " " << path.name;
            EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(64, 84), {0, 0, 0, 0}, 0)) << c.model << " " << path.name;
        }
        GLRender::ResetCapabilityCachesForTest();
        // The vector still owns this gob, but both cases stand in the same place, so it leaves the
        // scene before the next is drawn.
        gob->SetScene(nullptr);
    }
}

TEST_F(SkinTest, ABumpMappedSkinShowsItsCubeEnvironmentThroughItsBumpMap)
{
    Model* model = Cache(StripModel("sk_bumped", "sk_bumpy"));
    ASSERT_NE(model, nullptr);
    // The strip's tangent frame: any 36 bytes of its vertices will do, the
    // bump map's texels light it.
    SkinNode* node = AsSkinNode(model->rootNode->children[0]);
    ASSERT_NE(node, nullptr);
    // An offset of -1 means the component is absent. It is set before the gob is made, so that
    // preparing the skin sees it, and checked again afterwards.
    node->componentOffsets[7] = 0;
    Gob* gob = Place("sk_bumped");
    ASSERT_NE(gob, nullptr);
    PartSkin* skin = SkinOf(gob);
    ASSERT_TRUE(skin->IsDrawable());
    ASSERT_NE(NodeOf(skin).componentOffsets[7], -1);
    gob->FindPart("sk_knee")->orientation = Quaternion::FromAxisAngle({0, 0, 1}, std::numbers::pi_v<float> / 2);
    Frame();
    ASSERT_NE(skin->material, nullptr);
    EXPECT_EQ(skin->material->ValidateBumpMap(), 1);
    // The combined flags are the key under which the program is kept, so finding it shows that
    // skinning, bump map and cube map were drawn together in one program.
    EXPECT_NE(OpenGLES::GetStateFrontEnd().programs.count(OpenGLES::kShaderSetSkin | OpenGLES::kShaderSetBumpMap |
                                                          OpenGLES::kShaderSetCubeMap),
              0u)
        << "the skinned bump program";
    // The bump map's texels, read red first as every image is, hold normals
    // of half length straight out: the base's red halves. The base's alpha
    // lets half the environment's green in.
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(30, 64), {64, 127, 0, 255}, 3)) << "turned";
    // The bump texel's blue, 191, reads as a normal of length 2 * 191 / 255 - 1, about 0.5, which
    // halves the base's red to about 127. Alpha 128 halves that again to 64 and lets 127 of the
    // environment's 255 green through.
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(64, 52), {64, 127, 0, 255}, 3));
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(64, 84), {0, 0, 0, 0}, 0));
}

} // namespace
