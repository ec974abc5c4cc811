#include <gtest/gtest.h>

#include <memory>

#include "GobTestSupport.h"
#include "render/device/Material.h"
#include "render/device/RequestPool.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"

namespace {

using namespace DataTools;
using GobTest::Node;

class MeshRenderTest : public GobTest::GobFixture {
protected:
    void SetUp() override
    {
        GobFixture::SetUp();
        ModelSpec spec;
        spec.name = "mr_cube";
        spec.nodes = {Node(kModelNodePlain, "mr_cube", {}, {1, 2}),
                      BoxMeshNode("box", {-1, -1, -1}, {1, 1, 1}, "mr_wood"),
                      BoxMeshNode("lid", {-1, -1, 1}, {1, 1, 2}, "mr_wood")};
        ASSERT_NE(Cache(spec), nullptr);
        gob.reset(CreateModelGob("mr_cube", nullptr, nullptr, nullptr));
        ASSERT_NE(gob, nullptr);
        box = gob->FindPart("box")->AsTriMesh();
        lid = gob->FindPart("lid")->AsTriMesh();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(lid, nullptr);
        ResetRenderStatistics();
    }
    void TearDown() override
    {
        gob.reset();
        GobFixture::TearDown();
    }
    MeshNode& NodeOf(PartTriMesh* part) { return *static_cast<MeshNode*>(part->GetNode()); }

    std::unique_ptr<Gob> gob;
    PartTriMesh* box = nullptr;
    PartTriMesh* lid = nullptr;
};

TEST_F(MeshRenderTest, AlphaAtOrBelowAThousandthDrawsNothing)
{
    box->alpha = 0.001f;
    box->Render(0);
    EXPECT_EQ(GetRenderStatistics().meshDraws, 0u);
    EXPECT_EQ(box->drawPath, -1) << "no path is chosen for a part not drawn";
    box->alpha = 0.0011f;
    box->Render(0);
    EXPECT_EQ(GetRenderStatistics().meshDraws, 1u);
    EXPECT_EQ(GetRenderStatistics().triangles, 12u);
    EXPECT_EQ(box->drawPath, kDrawPathStandard);
}

TEST_F(MeshRenderTest, DrawPathsComeFromWaterAlphaLightmapAndOverride)
{
    // Water alpha below 1 takes the standard path even lightmapped under an
    // override texture.
    NodeOf(box).lightMapped = 1;
    NodeOf(lid).lightMapped = 1;
    box->material->ParseTxiLine("wateralpha 0.5");
    ASSERT_EQ(gob->SetOverrideTexture("mr_env"), 1);
    EXPECT_EQ(box->SelectDrawPath(), kDrawPathStandard);
    lid->Render(0);
    EXPECT_EQ(lid->drawPath, kDrawPathEnvLightmap);
    ASSERT_EQ(gob->SetOverrideTexture(nullptr), 1);
    lid->Render(0);
    EXPECT_EQ(lid->drawPath, kDrawPathEnvLightmap) << "the first path is kept";

    NodeOf(lid).lightMapped = 0;
    EXPECT_EQ(lid->SelectDrawPath(), kDrawPathEnvMap);
    NodeOf(box).lightMapped = 0;
}

TEST_F(MeshRenderTest, EqualColoursSendTheLightMaterialRegistersOnce)
{
    LightMaterialCache& cache = GetLightMaterialCache();
    MarkLightMaterialDirty();
    const std::uint32_t before = cache.sends;
    box->SetMaterialConstants();
    lid->SetMaterialConstants();
    EXPECT_EQ(cache.sends, before + 1);
    EXPECT_EQ(cache.diffuse.x, 0.8f);
    EXPECT_EQ(cache.ambient.x, 0.2f);

    // The scene's update marks the cache dirty.
    std::unique_ptr<Scene> scene(Scene::New("mr_scene"));
    scene->Update(0.0f);
    lid->SetMaterialConstants();
    EXPECT_EQ(cache.sends, before + 2);

    // A changed alpha sends again.
    lid->alpha = 0.5f;
    lid->SetMaterialConstants();
    EXPECT_EQ(cache.sends, before + 3);
    EXPECT_EQ(cache.alpha, 0.5f);
}

TEST_F(MeshRenderTest, TriangleListsDrawWholeTriangles)
{
    GLRender::RequestPoolManager* pool = GLRender::GetRequestPool();
    const GLRender::RequestHandle indices = pool->Alloc(true, 301 * sizeof(std::uint16_t), 1);
    auto* data = static_cast<std::uint16_t*>(pool->Lock(indices, 0, 0, GLRender::kLockWrite));
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < 301; ++i)
        data[i] = static_cast<std::uint16_t>(i % 8);
    pool->Unlock(indices);
    MeshNode& node = NodeOf(box);
    ASSERT_GE(node.indexCounts.count, 1u);
    const std::int32_t keptCount = node.indexCounts.data[0];
    const std::int32_t keptBuffer = node.indexBuffers.data[0];
    node.indexCounts.data[0] = 301;
    node.indexBuffers.data[0] = indices;
    box->DrawMeshPrimitive();
    node.indexCounts.data[0] = keptCount;
    node.indexBuffers.data[0] = keptBuffer;
    pool->Free(indices);
    EXPECT_EQ(GetRenderStatistics().triangles, 100u);
    EXPECT_EQ(GetRenderStatistics().meshDraws, 1u);
}

} // namespace
