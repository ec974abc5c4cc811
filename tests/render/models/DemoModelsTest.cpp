// The demo data's models: the quay's rooms and the chest are binary models
// that the model cache reads by name from the resource manager.
#include <gtest/gtest.h>

#include <memory>

#include "client/DemoDataFixture.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/models/ModelTestSupport.h"
#include "resources/CExoResourceManager.h"

namespace {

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
    for (const Case& c : {Case{"tw_quay01", 2, "tw_quay_stone"}, Case{"tw_quay02", 2, "tw_quay_stone"},
                          Case{"tw_quay03", 2, "tw_quay_stone"}, Case{"tw_chest", 2, "tw_chest_wood"}}) {
        Model* model = FindOrLoadModel(c.name);
        ASSERT_NE(model, nullptr) << c.name;
        EXPECT_STREQ(model->GetName(), c.name);
        ASSERT_EQ(model->rootNode->children.count, c.parts) << c.name;
        const auto& first = static_cast<const MeshNode&>(*model->rootNode->children[0]);
        ASSERT_TRUE(first.IsKind(kNodeTriMesh)) << c.name;
        EXPECT_STREQ(first.texture0, c.firstTexture);
        EXPECT_GT(first.faces.count, 0u);
        ModelTest::Release(model);
    }
}

TEST_F(DemoModelsTest, TheNorthLandingCarriesItsLamp)
{
    Model* model = FindOrLoadModel("tw_quay03");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->lights.size(), 1u);
    const LightNode& lamp = *model->lights[0];
    EXPECT_EQ(lamp.lightPriority, 3);
    EXPECT_EQ(lamp.shadow, 0);
    EXPECT_EQ(lamp.position.z, 3.0f);
    EXPECT_EQ(lamp.controllers.count, 2u);
    ModelTest::Release(model);
}

} // namespace
