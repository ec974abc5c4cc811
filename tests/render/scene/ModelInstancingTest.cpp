/*
 * Checks how a model's node tree becomes the part tree of a gob and what is held and given back on
 * the way. A model description is put into the cache, a gob is created from it by name, and the
 * parts, their start values and the gobs hung on reference nodes are compared with the nodes. Gobs
 * share the model and count their references to it; the last one to go takes it out of the cache,
 * so many tests end by looking it up again. The later tests cover models attached, loaded from
 * open files, or read by name from the resources. Changes to a model's nodes that affect building
 * must be made before the gob is created.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "GobTestSupport.h"
#include "resources/ResourceManagerFixture.h"
#include "platform/WinRuntime.h"
#include "render/device/Material.h"
#include "render/scene/Behavior.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/VertexPrimitive.h"

namespace {

using namespace DataTools;
using GobTest::Node;

class ModelInstancingTest : public GobTest::GobFixture {};

// Passing no files makes the gob take its model by name, so the model must be cached or readable
// from the resources. With a null or empty gob name the gob is named after the model. The caller
// owns the result.
std::unique_ptr<Gob> Instance(const char* model, const char* gobName = nullptr)
{
    return std::unique_ptr<Gob>(CreateModelGob(model, gobName, nullptr, nullptr));
}

// Counts the gob's own parts, the root among them; a cube model therefore adds two, its root and
// its mesh.
int CountParts(const Gob& gob)
{
    std::vector<Part*> parts;
    gob.CollectParts(nullptr, parts);
    return static_cast<int>(parts.size());
}

// A model whose root holds two references to one model, at x 1 and -1.
ModelSpec TwoReferences(const char* name, const char* first, const char* second, const char* referred)
{
    ModelSpec holder;
    holder.name = name;
    holder.nodes = {Node(kModelNodePlain, name, {}, {1, 2}), Node(kModelNodeReference, first, {1, 0, 0}),
                    Node(kModelNodeReference, second, {-1, 0, 0})};
    // The referred model is set afterwards because Node is given just kind, name, place and
    // children here.
    holder.nodes[1].refModel = holder.nodes[2].refModel = referred;
    return holder;
}

TEST_F(ModelInstancingTest, AGobInstancesItsModelsTreeWithEveryKind)
{
    ASSERT_NE(Cache(EveryKindModel("inst_every")), nullptr);
    auto gob = Instance("inst_every");
    ASSERT_NE(gob, nullptr);
    EXPECT_STREQ(gob->GetName(), "inst_every");
    // The empty name asks for the model's name, which the first gob already holds, so a number is
    // put after it.
    auto second = Instance("inst_every", "");
    EXPECT_STREQ(second->GetName(), "inst_every1");
    // Both gobs use one model; each counts as a reference and the nodes are not copied.
    EXPECT_EQ(gob->GetModel()->GetReferenceCount(), 2);

    // "root" finds the root part whatever its node is called, and the letters' case does not
    // matter.
    EXPECT_EQ(gob->FindPart("ROOT"), gob->GetRootPart());
    struct Case {
        const char* name;
        bool mesh, skin, dangly, aabb, light, emitter, reference;
    };
    // The skin, dangly and aabb kinds are meshes as well, so they answer AsTriMesh besides their
    // own query. The lamp, the emitter and the reference are not.
    const Case cases[] = {
        {"mesh33", true, false, false, false, false, false, false},
        {"mesh97", true, true, false, false, false, false, false},
        {"mesh289", true, false, true, false, false, false, false},
        {"mesh545", true, false, false, true, false, false, false},
        {"mesh2081", true, false, false, false, false, false, false},
        {"lamp", false, false, false, false, true, false, false},
        {"sparks", false, false, false, false, false, true, false},
        {"hook", false, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        Part* part = gob->FindPart(c.name);
        ASSERT_NE(part, nullptr) << c.name;
        EXPECT_EQ(part->AsTriMesh() != nullptr, c.mesh) << c.name;
        EXPECT_EQ(part->AsSkin() != nullptr, c.skin) << c.name;
        EXPECT_EQ(part->AsDanglyMesh() != nullptr, c.dangly) << c.name;
        EXPECT_EQ(part->AsAABB() != nullptr, c.aabb) << c.name;
        EXPECT_EQ(part->AsLight() != nullptr, c.light) << c.name;
        EXPECT_EQ(part->AsEmitter() != nullptr, c.emitter) << c.name;
        EXPECT_EQ(part->AsReference() != nullptr, c.reference) << c.name;
        EXPECT_EQ(part->gob, gob.get());
        // The part takes over its node's number, the same number that is matched when an animation
        // model is loaded for a gob.
        EXPECT_EQ(part->partNumber, static_cast<std::uint32_t>(part->node->number));
        if (PartTriMesh* mesh = part->AsTriMesh())
            EXPECT_NE(mesh->vertexPrimitive, nullptr) << c.name;
    }
    EXPECT_TRUE(gob->HasSkinParts());
    // Skinned and dangly meshes need vertex primitives of their own kinds; having some primitive
    // is not enough.
    EXPECT_NE(gob->FindPart("mesh97")->AsTriMesh()->vertexPrimitive->AsSkinned(), nullptr);
    EXPECT_NE(gob->FindPart("mesh289")->AsTriMesh()->vertexPrimitive->AsDangly(), nullptr);
    EXPECT_EQ(gob->FindPart("hook")->AsReference()->childGob, nullptr) << "the referenced model does not exist";

    // Rest values come from the first keys: a Bezier alpha of 1, the light's
    // colour, each mesh its own instance number.
    auto* first = gob->FindPart("mesh33")->AsTriMesh();
    EXPECT_FLOAT_EQ(first->alpha, 1.0f);
    // The two parts come from one node but are numbered apart, so the number tells instances apart
    // and not nodes.
    EXPECT_NE(first->instanceNumber, second->FindPart("mesh33")->AsTriMesh()->instanceNumber);
    EXPECT_FLOAT_EQ(gob->FindPart("lamp")->AsLight()->color.y, 0.8f);
    EXPECT_EQ(gob->FindPart("lamp")->AsLight()->radius, 6.0f);
}

TEST_F(ModelInstancingTest, OnlyTheKindsWordsMakeParts)
{
    ModelNode odd;
    // The whole word has to match a kind. The first word contains all the bits of a light and one
    // more, and still makes no part.
    for (const std::uint16_t word : {std::uint16_t(kNodeLight | 0x40), std::uint16_t(kNodeTrigger), std::uint16_t(0)}) {
        odd.type = word;
        EXPECT_EQ(CreatePartForNode(&odd, nullptr), nullptr) << word;
    }
    LightNode light;
    light.type = kNodeLight;
    light.dynamicType = 0;
    light.affectDynamic = 0;
    Gob owner("inst_light_owner");
    // Declared after the owner and the node, the part is destroyed before them, so it can still
    // leave the owner's list of static lights and does not outlive its node.
    const std::unique_ptr<Part> part(CreatePartForNode(&light, &owner));
    ASSERT_NE(part->AsLight(), nullptr);
    EXPECT_EQ(owner.HasDynamicLights(), 0) << "static and lighting no moving object";
    EXPECT_EQ(owner.GetStaticLights(), std::vector<PartLight*>{part->AsLight()});

    // The kinds the model writer does not write, from records built in code.
    ModelNode* camera = CreateNodeRecord(kNodeCamera);
    ModelNode* sampled = CreateNodeRecord(kNodeAnimMesh);
    std::unique_ptr<Part> cameraPart(CreatePartForNode(camera, nullptr));
    std::unique_ptr<Part> sampledPart(CreatePartForNode(sampled, nullptr));
    ASSERT_NE(cameraPart, nullptr);
    ASSERT_NE(sampledPart, nullptr);
    EXPECT_NE(cameraPart->AsCamera(), nullptr);
    EXPECT_EQ(cameraPart->AsTriMesh(), nullptr);
    // The sampled mesh answers both queries, as it is a mesh too; the camera answers just its own.
    EXPECT_NE(sampledPart->AsAnimMesh(), nullptr);
    EXPECT_NE(sampledPart->AsTriMesh(), nullptr);
    // The parts point to their nodes, so they go before the records are destroyed.
    cameraPart.reset();
    sampledPart.reset();
    DestroyNodeRecord(camera);
    DestroyNodeRecord(sampled);
}

TEST_F(ModelInstancingTest, ControllersWriteOnlyTheFieldsOfThePartsKind)
{
    ModelSpec spec;
    spec.name = "inst_faded";
    spec.nodes = {Node(kModelNodePlain, "inst_faded", {}, {1, 2}),
                  BoxMeshNode("glass", {0, 0, 0}, {1, 1, 1}, "glass_tex"), Node(kModelNodePlain, "dummy")};
    // The first key already decides the rest state: without any animation playing, the glass
    // starts at alpha 0.4 and at the place (1, 2, 3).
    spec.nodes[1].controllers.push_back({kControllerMeshAlpha, -1, 1, false, {0.0f}, {0.4f}});
    spec.nodes[1].controllers.push_back({kControllerPosition, 16, 3, false, {0.0f}, {1, 2, 3}});
    // A mesh code on a plain node and a vector key for a scalar field.
    spec.nodes[2].controllers.push_back({kControllerMeshAlpha, -1, 1, false, {0.0f}, {0.4f}});
    // Three values cannot fill the single scale field, so the key is passed over and the scale
    // stays 1, not 7.
    spec.nodes[2].controllers.push_back({kControllerScale, -1, 3, false, {0.0f}, {7, 7, 7}});
    ASSERT_NE(Cache(spec), nullptr);
    auto gob = Instance("inst_faded");
    PartTriMesh* glass = gob->FindPart("glass")->AsTriMesh();
    EXPECT_FLOAT_EQ(glass->alpha, 0.4f);
    EXPECT_FLOAT_EQ(glass->position.z, 3.0f);
    // An alpha of 0.4 is below 1, which is enough for the gob to count as having translucent
    // parts.
    EXPECT_TRUE(gob->HasTranslucentParts());
    EXPECT_EQ(gob->FindPart("dummy")->scale, 1.0f);
}

TEST_F(ModelInstancingTest, ReferencesHangTheirModelsGobsWithTwoDrawsEach)
{
    ASSERT_NE(Cache(CubeModel("inst_ref_cube")), nullptr);
    ASSERT_NE(Cache(TwoReferences("inst_holder", "hook_a", "hook_b", "inst_ref_cube")), nullptr);

    // The generator is seeded, four numbers are thrown away and the fifth is kept. After the same
    // seed, instancing the holder must use exactly those four, so that the next number is the kept
    // one. One draw more or less would shift every later random number.
    Zel::srand(7);
    for (int i = 0; i < 4; ++i)
        Zel::rand();
    const int fifth = Zel::rand();
    Zel::srand(7);
    auto gob = Instance("inst_holder");
    EXPECT_EQ(Zel::rand(), fifth) << "two draws for each of the two references";

    Gob* childA = gob->FindPart("hook_a")->AsReference()->childGob;
    Gob* childB = gob->FindPart("hook_b")->AsReference()->childGob;
    ASSERT_NE(childA, nullptr);
    ASSERT_NE(childB, nullptr);
    EXPECT_STREQ(childA->GetModelName(), "inst_ref_cube");
    // The child follows its reference through an attach behavior, which also placed it at the
    // hook's x of 1.
    EXPECT_NE(childA->GetBehavior(CVorBehaviorAttach::kTypeId), nullptr);
    EXPECT_FLOAT_EQ(childA->GetPosition().x, 1.0f);
    EXPECT_EQ(gob->GetAttachedGobs().size(), 2u);
    // Both references got a gob of their own, and each of these holds the cube model once.
    EXPECT_EQ(FindCachedModel("inst_ref_cube")->GetReferenceCount(), 2);
    // Deleting the holder must delete the reference gobs too; if one were left, its reference
    // would keep the cube in the cache.
    gob.reset();
    EXPECT_EQ(FindCachedModel("inst_ref_cube"), nullptr) << "the reference gobs went with their parts";
}

TEST_F(ModelInstancingTest, ReattachableReferencesMoveToTheNewParentAndTheGobTurnsTowardThem)
{
    ASSERT_NE(Cache(CubeModel("inst_carried")), nullptr);
    ASSERT_NE(Cache(TwoReferences("inst_carrier", "hand", "belt", "inst_carried")), nullptr);
    ModelSpec table;
    table.name = "inst_table";
    table.nodes = {Node(kModelNodePlain, "inst_table", {}, {1}), Node(kModelNodePlain, "top", {0, 0, 1})};
    ASSERT_NE(Cache(table), nullptr);
    auto gob = Instance("inst_carrier");
    auto other = Instance("inst_table");
    other->SetPosition(5.0f, 0.0f, 0.0f);
    // Only the hand's node is marked, so the belt's gob shows that an unmarked reference stays
    // where it is.
    AsReferenceNode(gob->FindPart("hand")->GetNode())->reattachable = 1;
    Gob* inHand = gob->FindPart("hand")->AsReference()->childGob;
    Gob* onBelt = gob->FindPart("belt")->AsReference()->childGob;
    ASSERT_NE(inHand, nullptr);
    ASSERT_NE(onBelt, nullptr);

    gob->ReattachReferences(other.get(), "top");
    // Reads the parent from the child's attach behavior without a check, so it may be used just
    // for gobs that hang on something.
    const auto parentOf = [](Gob* child) {
        return static_cast<CVorBehaviorAttach*>(child->GetBehavior(CVorBehaviorAttach::kTypeId))->GetParent();
    };
    EXPECT_EQ(parentOf(inHand), other.get());
    // The new place is the table's x of 5 plus the height of 1 of its part "top".
    EXPECT_FLOAT_EQ(inHand->GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(inHand->GetPosition().z, 1.0f);
    EXPECT_EQ(parentOf(onBelt), gob.get()) << "only reattachable references move";
    // The gob stands at the origin and the carried gob now at (5, 0, 1), so the direction between
    // them has the length of the square root of 25 + 1. The turned z axis should be about (0.98,
    // 0, 0.20).
    const Vector facing = RotateVector(gob->GetOrientation(), {0.0f, 0.0f, 1.0f});
    const float length = std::sqrt(26.0f);
    EXPECT_NEAR(facing.x, 5.0f / length, 1e-5f) << "the gob's z axis turns toward what it let go";
    EXPECT_NEAR(facing.z, 1.0f / length, 1e-5f);

    gob->ReattachReferences(nullptr, nullptr);
    EXPECT_EQ(parentOf(inHand), gob.get()) << "without a new parent it comes back to its own part";
    // The carried gob hangs on this gob again by now, so the table is no longer its parent when
    // both are deleted.
    gob.reset();
    other.reset();
}

TEST_F(ModelInstancingTest, AModelReferringToItselfMakesNoEndlessChain)
{
    ModelSpec loop;
    loop.name = "inst_loop";
    loop.nodes = {Node(kModelNodePlain, "inst_loop", {}, {1}), Node(kModelNodeReference, "again")};
    // The reference names the model it is part of. Following it would create a gob inside a gob
    // without end, so the part is made but its child stays null.
    loop.nodes[1].refModel = "inst_loop";
    ASSERT_NE(Cache(loop), nullptr);
    auto gob = Instance("inst_loop");
    ASSERT_NE(gob, nullptr);
    EXPECT_EQ(gob->FindPart("again")->AsReference()->childGob, nullptr);
}

TEST_F(ModelInstancingTest, AttachingAndDetachingAModelRestoresPartsAndReferences)
{
    ASSERT_NE(Cache(CubeModel("inst_base")), nullptr);
    Model* extra = Cache(CubeModel("inst_extra"));
    ASSERT_NE(extra, nullptr);
    auto gob = Instance("inst_base");
    // The counts are taken before anything is attached, and the end of the test must return to
    // them exactly.
    const int parts = CountParts(*gob);
    const std::int32_t live = Part::GetLivePartCount();

    // An unknown part and an unknown model are both refused with 0, and neither leaves parts
    // behind: the count after the good call is just two higher.
    EXPECT_EQ(gob->AttachModelToPart("inst_extra", "nowhere"), 0);
    EXPECT_EQ(gob->AttachModelToPart("inst_missing", "inst_base_mesh"), 0);
    ASSERT_EQ(gob->AttachModelToPart("inst_extra", "inst_base_mesh"), 1);
    EXPECT_EQ(CountParts(*gob), parts + 2);
    // Caching alone holds no reference, so this one belongs to the attached tree.
    EXPECT_EQ(extra->GetReferenceCount(), 1);
    Part* attached = gob->FindPart("inst_extra_mesh");
    ASSERT_NE(attached, nullptr) << "attached trees hang under the root tree";
    EXPECT_NE(attached->AsTriMesh()->vertexPrimitive, nullptr);

    EXPECT_EQ(gob->DetachModelFromPart("root"), 0) << "the root cannot go";
    // The attached tree is removed by the name of its own root part, not by the part it was hung
    // on, and its mesh goes along with it.
    EXPECT_EQ(gob->DetachModelFromPart("inst_extra"), 1);
    EXPECT_EQ(CountParts(*gob), parts);
    // The live count covers parts wherever they are, so it shows that the removed ones were
    // destroyed and not merely unhooked from the tree.
    EXPECT_EQ(Part::GetLivePartCount(), live);
    EXPECT_EQ(FindCachedModel("inst_extra"), nullptr) << "its last reference went";
}

TEST_F(ModelInstancingTest, TheLastGobOfAModelTakesItOutOfTheCache)
{
    ASSERT_NE(Cache(CubeModel("inst_shared")), nullptr);
    auto first = Instance("inst_shared");
    auto second = Instance("inst_shared");
    EXPECT_EQ(first->GetModel()->GetReferenceCount(), 2);
    // One of two references goes here, and the model has to stay for the second gob.
    first.reset();
    EXPECT_NE(FindCachedModel("inst_shared"), nullptr);
    second.reset();
    EXPECT_EQ(FindCachedModel("inst_shared"), nullptr);
}

TEST_F(ModelInstancingTest, AGobOfOpenModelFilesIgnoresTheModelNameGiven)
{
    // The streams below read straight from these buffers, so the files object has to stay alive
    // while the gob is created.
    BinaryModelFiles files = WriteBinaryModel(CubeModel("inst_opened"));
    Gob* gob = CreateModelGob("inst_other", "", fmemopen(files.mdl.data(), files.mdl.size(), "rb"),
                              fmemopen(files.mdx.data(), files.mdx.size(), "rb"));
    ASSERT_NE(gob, nullptr);
    EXPECT_STREQ(gob->GetName(), "inst_opened") << "an empty gob name takes the model's";
    // The model is entered in the cache under the name its own data gives, and not under
    // "inst_other".
    EXPECT_EQ(FindCachedModel("inst_opened")->GetReferenceCount(), 1);
    EXPECT_EQ(FindCachedModel("inst_other"), nullptr);
    delete gob;
    EXPECT_EQ(FindCachedModel("inst_opened"), nullptr);

    // By now no model is cached as "inst_opened", so neither the name nor these eleven bytes of
    // text can supply one, and the result is null.
    std::string damaged = "not a model";
    EXPECT_EQ(CreateModelGob("inst_opened", nullptr, fmemopen(damaged.data(), damaged.size(), "rb"), nullptr), nullptr);
}

TEST_F(ModelInstancingTest, OneMaterialOnlyWhenEveryMeshSharesOneTextureReference)
{
    ModelSpec twin;
    twin.name = "inst_twin";
    // Both meshes name the same texture, yet each gets its own material. Sharing is judged by the
    // material reference and not by the texture's name.
    twin.nodes = {Node(kModelNodePlain, "inst_twin", {}, {1, 2}), BoxMeshNode("a", {0, 0, 0}, {1, 1, 1}, "same_tex"),
                  BoxMeshNode("b", {1, 0, 0}, {2, 1, 1}, "same_tex")};
    ASSERT_NE(Cache(twin), nullptr);
    ASSERT_NE(Cache(CubeModel("inst_single", "same_tex")), nullptr);
    auto twins = Instance("inst_twin");
    EXPECT_EQ(twins->HasOneMaterial(), 0) << "two materials made apart";
    EXPECT_EQ(twins->GetSharedMaterial(), nullptr);
    EXPECT_EQ(twins->HasMeshes(), 1);
    auto single = Instance("inst_single");
    EXPECT_EQ(single->HasOneMaterial(), 1);
    // The shared material is the very object the mesh uses, not a copy of it.
    EXPECT_EQ(single->GetSharedMaterial(), single->FindPart("inst_single_mesh")->material.get());
    EXPECT_EQ(single->GetRootPart()->hasGeometry, 1);
}

TEST_F(ModelInstancingTest, SettingLinesChangeOnePartOfANamedGob)
{
    ASSERT_NE(Cache(LightWithFlaresModel("inst_lamp")), nullptr);
    auto gob = Instance("inst_lamp");
    PartLight* lamp = gob->FindPart("lamp")->AsLight();
    // A line holds the gob's name, the part's name, a setting and its values, split at spaces.
    EXPECT_EQ(ApplyNodeSettingLine("inst_lamp lamp color 1 0.5 0"), 1);
    EXPECT_FLOAT_EQ(lamp->color.y, 0.5f);
    // The case of both names is ignored, and two spaces between words count as one break.
    EXPECT_EQ(ApplyNodeSettingLine("INST_LAMP LAMP  radius 9"), 1);
    EXPECT_FLOAT_EQ(lamp->radius, 9.0f);

    // Names of 200 and 64 letters must be refused, not cut down to something that might fit.
    const std::string longGob = std::string(200, 'g') + " lamp radius 1";
    const std::string longPart = "inst_lamp " + std::string(64, 'p') + " radius 1";
    // Each of these lines lacks a word or has a gob, part or setting that cannot be found. The
    // result is 0 and the lamp keeps the radius of 9 from the last good line.
    for (const std::string& line :
         {std::string("inst_lamp"), std::string("inst_lamp lamp"), std::string("nobody lamp radius 1"),
          std::string("inst_lamp nothing radius 1"), std::string("inst_lamp lamp frobnicate 1"), longGob, longPart})
        EXPECT_EQ(ApplyNodeSettingLine(line.c_str()), 0) << line;
    EXPECT_FLOAT_EQ(lamp->radius, 9.0f);
}

TEST_F(ModelInstancingTest, LightPartsListStaticLightsUntilTheyGo)
{
    ModelSpec lights;
    lights.name = "inst_lights";
    lights.nodes = {Node(kModelNodePlain, "inst_lights", {}, {1, 2}), Node(kModelNodeLight, "fixed"),
                    Node(kModelNodeLight, "moving")};
    // Type 0 puts the light on the gob's static list, while type 1 makes the gob report dynamic
    // lights and leaves the light off that list.
    lights.nodes[1].dynamicType = 0;
    lights.nodes[2].dynamicType = 1;
    ASSERT_NE(Cache(lights), nullptr);
    auto gob = Instance("inst_lights");
    EXPECT_EQ(gob->HasDynamicLights(), 1);
    ASSERT_EQ(gob->GetStaticLights().size(), 1u);
    EXPECT_EQ(gob->GetStaticLights()[0], gob->FindPart("fixed"));
    // The list holds plain pointers to parts, so a light that stayed on it after being detached
    // would leave a dangling one.
    EXPECT_EQ(gob->DetachModelFromPart("fixed"), 1);
    EXPECT_TRUE(gob->GetStaticLights().empty()) << "a light part that goes leaves the list";
    // The priority is set on the gob, and the light is expected to report it as its effective one.
    gob->SetLightPriority(3);
    EXPECT_EQ(gob->FindPart("moving")->AsLight()->GetEffectivePriority(), 3);
}

TEST_F(ModelInstancingTest, ScrollingMeshesCopyTheirTextureCoordinates)
{
    Model* model = Cache(CubeModel("inst_scroll"));
    ASSERT_NE(model, nullptr);
    MeshNode* mesh = AsMeshNode(model->rootNode->children[0]);
    ASSERT_NE(mesh, nullptr);
    // The flag is set before the gob exists, because the coordinates are copied while the part is
    // being built.
    mesh->animateUV = 1;
    auto gob = Instance("inst_scroll");
    const PartTriMesh* part = gob->FindPart("inst_scroll_mesh")->AsTriMesh();
    // The cube has eight vertices, so the copy has 8 x 2 floats and the pair of vertex n starts at
    // 2n: 6 and 7 belong to corner 3, 8 to corner 4.
    ASSERT_EQ(part->uvBase.size(), 16u) << "two floats a vertex";
    // Corner 3 has u and v of 1, corner 4 neither.
    EXPECT_EQ(part->uvBase[6], 1.0f);
    EXPECT_EQ(part->uvBase[7], 1.0f);
    EXPECT_EQ(part->uvBase[8], 0.0f);
    EXPECT_TRUE(gob->IsVertexAnimated());
    // The part also needs a buffer of its own for its coordinates, since parts of other gobs share
    // the node.
    EXPECT_NE(part->uvBuffer, GLRender::kNoRequest);
    EXPECT_EQ(part->vertexPrimitive->GetWeight(), 2 + 6 + 2);
}

TEST_F(ModelInstancingTest, PartTreesStopAtAThousandLevels)
{
    // The chain is longer than the limit, so the tree has to end because of the limit and not
    // because the nodes run out.
    std::vector<ModelNode*> chain;
    for (int i = 0; i < 1100; ++i)
        chain.push_back(CreateNodeRecord(kNodeHeader));
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        // Each child array is allocated here and is freed by hand at the end of the test. The last
        // node gets none, so the chain ends there.
        chain[i]->children.data = new ModelNode*[1]{chain[i + 1]};
        chain[i]->children.count = chain[i]->children.capacity = 1;
    }
    Part* root = BuildPartTree(chain[0], nullptr);
    int levels = 0;
    // Every part has at most one child, so following the first child visits each level once.
    for (const Part* part = root; part != nullptr; part = part->children.empty() ? nullptr : part->children[0])
        ++levels;
    EXPECT_EQ(levels, 1001) << "the root and a thousand levels below it";
    // The parts go first, while the nodes they point to still exist.
    delete root;
    for (ModelNode* node : chain) {
        delete[] node->children.data;
        DestroyNodeRecord(node);
    }
}

TEST_F(ModelInstancingTest, LoadModelTakesOnlyPlainModelNames)
{
    Model* cube = Cache(CubeModel("inst_anims"));
    Model* other = Cache(CubeModel("inst_anims2"));
    ASSERT_NE(Cache(CubeModel("inst_user")), nullptr);
    auto gob = Instance("inst_user");
    // Folders, a drive prefix, an empty name and a space are all refused, even where the rest
    // names a model that is in the cache.
    for (const char* name : {"../inst_anims", "dir/inst_anims", "c:inst_anims", "", "inst anims"})
        EXPECT_EQ(gob->LoadModel(name), 0) << name;
    EXPECT_EQ(gob->LoadModel("inst_anims"), 1);
    // The gob holds the loaded model with one reference, besides the one it has on its own model.
    EXPECT_EQ(cube->GetReferenceCount(), 1);
    EXPECT_EQ(gob->LoadModel("inst_anims2"), 1);
    // The pointer to the first model is not used again, because the model went with its last
    // reference; the cache is asked by name instead.
    EXPECT_EQ(FindCachedModel("inst_anims"), nullptr) << "the earlier model is given back";
    EXPECT_EQ(other->GetReferenceCount(), 1);
    gob.reset();
    EXPECT_EQ(FindCachedModel("inst_anims2"), nullptr) << "the destructor gives it back too";
}

} // namespace

namespace {

// Models read by name from the resources, as the program reads them.
class LoadModelTest : public ResourceManagerFixture {};

TEST_F(LoadModelTest, AModelReadByNameIsNumberedAfterTheGobsModel)
{
    ModelSpec body;
    body.name = "lm_body";
    body.nodes = {Node(kModelNodePlain, "lm_body", {}, {1, 2}), Node(kModelNodePlain, "head"),
                  Node(kModelNodePlain, "tail")};
    ModelSpec moves;
    moves.name = "lm_moves";
    moves.nodes = {Node(kModelNodePlain, "lm_moves", {}, {1, 2}), Node(kModelNodePlain, "wing"),
                   Node(kModelNodePlain, "TAIL")};
    // Both models are written out as files and not cached, so creating the gob and LoadModel have
    // to find them through the resources. The second file is written only if the model has data
    // for it.
    for (const ModelSpec* spec : {&body, &moves}) {
        const BinaryModelFiles files = WriteBinaryModel(*spec);
        Write("models/" + spec->name + ".mdl", files.mdl);
        if (!files.mdx.empty())
            Write("models/" + spec->name + ".mdx", files.mdx);
    }
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:models"));

    auto gob = Instance("lm_body");
    ASSERT_NE(gob, nullptr);
    ASSERT_EQ(gob->LoadModel("lm_moves"), 1);
    const Model* read = gob->GetAnimationModel();
    ASSERT_NE(read, nullptr);
    // "TAIL" and "tail" count as one name despite the case, so the loaded node takes over the
    // number of the gob's part and can be matched to it.
    EXPECT_EQ(read->rootNode->children[1]->number, static_cast<std::int16_t>(gob->FindPart("tail")->partNumber)) << "namesakes meet";
    // "wing" has no namesake in the body, whose three nodes are numbered 0 to 2. It gets 3, which
    // no part of the gob has, so it cannot be taken for one.
    EXPECT_EQ(read->rootNode->children[0]->number, 3) << "one past the gob model's largest number";
    ASSERT_EQ(gob->LoadModel("lm_missing"), 0);
    gob.reset();
}

} // namespace
