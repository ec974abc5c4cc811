// The demo data's models: the quay's rooms are binary models and the chest a
// text model, which the model cache reads by name from the resource manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/DemoDataFixture.h"
#include "datatools/BinaryModelWriter.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/models/ModelTestSupport.h"
#include "render/device/BitmapFont.h"
#include "render/device/Material.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/ShadowVolume.h"
#include "render/textures/FontMetrics.h"
#include "render/textures/ResourceProviders.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureTestSupport.h"
#include "resources/CExoResourceManager.h"

namespace {

// Puts the demo data's OVERRIDE: folder behind a resource manager that exists for one test, so
// models and textures are found by name. The fixture owns the manager, while the global accessor
// is only handed a plain pointer to it, which fixes the order of steps in SetUp and TearDown.
class DemoModelsTest : public DemoDataFixture {
protected:
    void SetUp() override
    {
        DemoDataFixture::SetUp();
        m_resources = std::make_unique<CExoResourceManager>(8 * 1024 * 1024);
        SetExoResourceManager(m_resources.get());
        ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
    }
    void TearDown() override
    {
        // The global pointer is cleared before the manager is freed; the other way round, a lookup
        // in between would go through a dangling pointer.
        SetExoResourceManager(nullptr);
        m_resources.reset();
        DemoDataFixture::TearDown();
    }

    std::unique_ptr<CExoResourceManager> m_resources;
};

TEST_F(DemoModelsTest, QuayRoomsAndTheChestLoadByName)
{
    struct Case {
        const char* name;
        std::uint32_t parts;
        const char* firstTexture;
    };
    // The part counts are the direct children of the root node, not the total of nodes in the
    // model.
    for (const Case& c : {Case{"tw_quay01", 5, "tw_quay_stone"}, Case{"tw_quay02", 4, "tw_quay_stone"},
                          Case{"tw_quay03", 3, "tw_quay_stone"}, Case{"tw_chest", 2, "tw_chest_wood"}}) {
        Model* model = FindOrLoadModel(c.name);
        ASSERT_NE(model, nullptr) << c.name;
        EXPECT_STREQ(model->GetName(), c.name);
        ASSERT_EQ(model->rootNode->children.count, c.parts) << c.name;
        // The cast runs before the kind is known, so nothing but IsKind may be called on it until
        // the assertion below has passed.
        const auto& first = static_cast<const MeshNode&>(*model->rootNode->children[0]);
        ASSERT_TRUE(first.IsKind(kNodeTriMesh)) << c.name;
        EXPECT_STREQ(first.texture0, c.firstTexture);
        EXPECT_GT(first.faces.count, 0u);
        // Text storage is the mark of a model read from text: the chest must have it and the three
        // binary rooms must not.
        EXPECT_EQ(model->textStore != nullptr, std::string(c.name) == "tw_chest") << c.name;
        // FindOrLoadModel counts no reference for its caller, so a test that takes a model
        // straight from the cache has to give it back itself.
        ModelTest::Release(model);
    }
}

TEST_F(DemoModelsTest, TheNorthLandingCarriesItsLamp)
{
    Model* model = FindOrLoadModel("tw_quay03");
    ASSERT_NE(model, nullptr);
    // This has to be an assertion, since lights[0] is read right after it.
    ASSERT_EQ(model->lights.size(), 1u);
    const LightNode& lamp = *model->lights[0];
    EXPECT_EQ(lamp.lightPriority, 3);
    EXPECT_EQ(lamp.shadow, 0);
    EXPECT_EQ(lamp.position.z, 3.0f);
    EXPECT_EQ(lamp.controllers.count, 2u);
    ModelTest::Release(model);
}

TEST_F(DemoModelsTest, TheWestQuaysLampPostCarriesAFlame)
{
    std::unique_ptr<Gob> gob(CreateModelGob("tw_quay01", nullptr, nullptr, nullptr));
    ASSERT_NE(gob, nullptr);
    PartEmitter* flame = gob->FindPart("tw_quay01_flame")->AsEmitter();
    ASSERT_NE(flame, nullptr);
    // AsEmitter tells only that the part is an emitter; the dynamic cast checks which emitter
    // class was built for it.
    EXPECT_NE(dynamic_cast<FountainEmitter*>(flame), nullptr);
    EXPECT_EQ(flame->position, (Vector{2.0f, 9.5f, 2.4f}));
    EXPECT_EQ(flame->blendMode, kBlendAdditive);
    EXPECT_FLOAT_EQ(flame->values[kBirthrate], 12.0f);
    EXPECT_EQ(flame->colorEnd, (Vector{0.9f, 0.2f, 0.05f}));
    EXPECT_STREQ(flame->GetEmitterNode()->texture, "tw_flame");
    // Ten steps of 0.1 add up to 1.0 of emitter time. The check asks that some particle is live,
    // not how many, so it does not hang on the exact moment of a birth.
    for (int i = 0; i < 10; ++i)
        flame->Update(0.1f);
    EXPECT_FALSE(flame->live.empty());
}

// The sources' reader: corners shared by faces of one plane become one
// vertex, and a source that does not hold together names its line.
TEST(ModelSourceTest, SourcesBecomeModelsOrNameTheirFault)
{
    // A face line holds three vertex indices, a smoothing group, three texture coordinate indices
    // and a surface material. The two faces here have six corners, but 0 and 2 are used twice in
    // one plane, so four vertices are expected.
    const std::string quad = "model slab\nnode dummy slab\n parent NULL\nendnode\n"
                             "node trimesh top\n parent slab\n bitmap slab_tex\n"
                             " verts 4\n  0 0 0\n  1 0 0\n  1 1 0\n  0 1 0\n"
                             " faces 2\n  0 1 2 1 0 0 0 1\n  0 2 3 1 0 0 0 1\nendnode\nendmodel\n";
    DataTools::ModelSpec model;
    std::string error;
    ASSERT_TRUE(DataTools::ParseModelText(quad, model, error)) << error;
    ASSERT_EQ(model.nodes.size(), 2u);
    // Children are kept as indices into nodes, so 1 means "top", the second node read.
    EXPECT_EQ(model.nodes[0].children, std::vector<int>{1});
    EXPECT_EQ(model.nodes[1].vertices.size(), 4u);
    EXPECT_EQ(model.nodes[1].texture0, "slab_tex");

    struct Case {
        std::string source;
        const char* fault;
    };
    // The line numbers in the expected texts count from 1: in the fourth source "parent c" is the
    // fifth line. In the fifth, one vertex is declared and the face asks for 1 and 2 as well; in
    // the sixth the last field, 40, is the one refused.
    const Case cases[] = {
        {"node dummy a\nendnode\nendmodel\n", "does not start"},
        {"model a\nnode dummy a\n parent NULL\nendnode\n", "no \"endmodel\""},
        {"model a\nnode camera a\nendnode\nendmodel\n", "line 2: the node kind"},
        {"model a\nnode dummy a\nendnode\nnode dummy b\n parent c\nendnode\nendmodel\n", "line 5"},
        {"model a\nnode dummy a\nendnode\nnode trimesh b\n parent a\n verts 1\n  0 0 0\n"
         " faces 1\n  0 1 2 1 0 0 0 1\nendnode\nendmodel\n",
         "names a vertex"},
        {"model a\nnode dummy a\nendnode\nnode aabb b\n parent a\n verts 3\n  0 0 0\n  1 0 0\n  0 1 0\n"
         " faces 1\n  0 1 2 1 0 0 0 40\nendnode\nendmodel\n",
         "no surface material"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DataTools::ParseModelText(c.source, model, error)) << c.source;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

} // namespace

namespace {

// The demo models' textures are read through the resource-backed providers
// the client installs, each one an image and none missing.
TEST_F(DemoModelsTest, TheQuayAndChestTexturesLoadThroughTheProviders)
{
    // The program keeps the providers; the tests after this one do not.
    const SavedTextureHooks savedHooks;
    // The saved hooks must be constructed before this call, or they would keep the new providers
    // instead of the earlier ones.
    InstallResourceProviders();
    for (const char* name : {"tw_quay_stone", "tw_quay_kerb", "tw_arch_stone", "tw_chest_wood", "tw_chest_iron", "tw_grass"}) {
        SafePointer<CVorTexture> held;
        held.Set(CVorTexture::Acquire(name));
        CVorTextureBasic* data = held->Resolve()->GetData();
        data->LoadPixels();
        EXPECT_FALSE(data->missing) << name;
        // The width is widened first, so the whole product is computed as size_t and not in a
        // narrower type.
        EXPECT_EQ(data->pixels.size(), static_cast<std::size_t>(data->width) * data->height * data->bytesPerPixel)
            << name;
        EXPECT_GE(data->width, 32) << name;
        // The plain pointer is taken while the holder still has it. After Clear the holder no
        // longer counts as a user, which lets ReleaseIfUnused drop the texture.
        CVorTexture* reference = held.Get();
        held.Clear();
        CVorTexture::ReleaseIfUnused(reference);
    }
}

} // namespace

namespace {

// A gob of the demo's chest wears its wood and iron, read through the
// providers.
TEST_F(DemoModelsTest, TheChestsGobWearsItsTextures)
{
    const SavedTextureHooks savedHooks;
    InstallResourceProviders();
    std::unique_ptr<Gob> chest(CreateModelGob("tw_chest", nullptr, nullptr, nullptr));
    ASSERT_NE(chest, nullptr);
    struct Case {
        const char* part;
        const char* texture;
    };
    for (const Case& c : {Case{"tw_chest_box", "tw_chest_wood"}, Case{"tw_chest_lid", "tw_chest_iron"}}) {
        const Part* part = chest->FindPart(c.part);
        ASSERT_NE(part, nullptr) << c.part;
        CVorTexture* base = part->material->GetTexture(Material::kBaseTexture);
        ASSERT_NE(base, nullptr) << c.part;
        EXPECT_STREQ(base->GetName(), c.texture);
        CVorTextureBasic* data = base->Resolve()->GetData();
        data->LoadPixels();
        EXPECT_FALSE(data->missing) << c.texture;
    }
    // Reset by hand rather than at the end of the scope, so that the next line can check that the
    // gob was the model's last user and the model has left the cache.
    chest.reset();
    EXPECT_EQ(FindCachedModel("tw_chest"), nullptr);
}

// The chest's box casts a shadow: lit from above one corner, its silhouette;
// and the console's font registers with its 128 glyphs.
TEST_F(DemoModelsTest, TheChestCastsAShadowAndTheConsoleFontRegisters)
{
    const SavedTextureHooks savedHooks;
    InstallResourceProviders();
    std::unique_ptr<Gob> chest(CreateModelGob("tw_chest", nullptr, nullptr, nullptr));
    ASSERT_NE(chest, nullptr);
    const MeshNode* box = chest->FindPart("tw_chest_box")->AsTriMesh()->GetMeshNode();
    EXPECT_EQ(box->shadow, 1);
    EXPECT_GE(FindShadowSilhouette(*box, {5, 3, 10}, box->vertexCount), 4);
    EXPECT_EQ(chest->FindPart("tw_chest_lid")->AsTriMesh()->GetMeshNode()->shadow, 0);
    // The box node belongs to the model the gob keeps alive, so it must not be touched after this.
    chest.reset();

    // Index 0 expects that no other font is registered at this point. The font is not deleted
    // here; ReleaseAllFonts at the end of the test gives it back.
    auto* console = new BitmapFont("fnt_console");
    EXPECT_EQ(console->GetIndex(), 0);
    ASSERT_NE(console->GetMetrics(), nullptr);
    EXPECT_EQ(console->GetMetrics()->numChars, 128);
    FontTextLayout layout{"quay"};
    console->FitText(layout, false, 0.0f);
    EXPECT_EQ(layout.count, 4);
    // Four glyphs of 0.08 and three gaps of 0.01 give 0.35: spacing counts between glyphs, not
    // after the last.
    EXPECT_NEAR(layout.width, 4 * 0.08f + 3 * 0.01f, 1e-5f);
    ReleaseAllFonts();
}

} // namespace
