/*
 * Draws single mesh parts of a small two-mesh model and checks what reaches the device. The tests
 * change a part, its model node or the scene, call a drawing step directly, and then read the
 * render statistics, the draw path, the light material cache or the GL state. Those statistics,
 * the cache and the GL state are shared beyond one part, so tests reset them, compare differences
 * or put them back. What holds only during a draw is recorded by a watch on DrawElements, and
 * scene rules are tried both with and without a current scene.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "GobTestSupport.h"
#include "render/device/Material.h"
#include "render/device/RequestPool.h"
#include "render/device/VertexProgram.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/textures/Texture.h"

namespace {

using namespace DataTools;
using GobTest::Node;

class MeshRenderTest : public GobTest::GobFixture {
protected:
    // The statistics are reset last, so nothing done while the gob was built counts and a test can
    // expect exact numbers of draws and triangles.
    void SetUp() override
    {
        GobFixture::SetUp();
        ModelSpec spec;
        spec.name = "mr_cube";
        // The root's children are given as indexes into this same list: 1 is the box, 2 the lid.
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
    // The gob owns both parts, so box and lid must not be used once it is reset.
    void TearDown() override
    {
        gob.reset();
        GobFixture::TearDown();
    }
    // The node is the model's data and not the part's own: a part built on the same node sees a
    // change made here. The cast needs a node that really is a mesh, as both parts used here have.
    MeshNode& NodeOf(PartTriMesh* part) { return *static_cast<MeshNode*>(part->GetNode()); }

    static void WithCurrentScene(Scene& scene, std::function<void()> work)
    {
        GobTest::WithCurrentScene(scene, std::move(work));
    }

    std::unique_ptr<Gob> gob;
    PartTriMesh* box = nullptr;
    PartTriMesh* lid = nullptr;
};

TEST_F(MeshRenderTest, AlphaAtOrBelowAThousandthDrawsNothing)
{
    // The limit itself still counts as invisible: 0.001 draws nothing, 0.0011 draws the box's six
    // sides of two triangles each.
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
    // The line reaches the box's material alone. The lid names the same texture but has a material
    // of its own, so it keeps full water alpha and can take the environment path.
    box->material->ParseTxiLine("wateralpha 0.5");
    ASSERT_EQ(gob->SetOverrideTexture("mr_env"), 1);
    EXPECT_EQ(box->SelectDrawPath(), kDrawPathStandard);
    // Render stores its choice in drawPath, which is -1 before the first draw; SelectDrawPath is
    // called where the choice alone is of interest.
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
    // The cache may still hold equal values from earlier drawing, which would suppress the first
    // send. Marking it dirty makes that send certain, and the counter is compared with its value
    // from before because it keeps running.
    MarkLightMaterialDirty();
    const std::uint32_t before = cache.sends;
    box->SetMaterialConstants();
    // The lid's colours equal those the box has just sent, so this call adds nothing to the
    // counter.
    lid->SetMaterialConstants();
    EXPECT_EQ(cache.sends, before + 1);
    EXPECT_EQ(cache.diffuse.x, 0.8f);
    EXPECT_EQ(cache.ambient.x, 0.2f);

    // The scene's update marks the cache dirty.
    std::unique_ptr<Scene> scene(Scene::New("mr_scene"));
    // No time passes in this update, yet it is enough: the same unchanged colours are sent once
    // more.
    scene->Update(0.0f);
    lid->SetMaterialConstants();
    EXPECT_EQ(cache.sends, before + 2);

    // A changed alpha sends again.
    lid->alpha = 0.5f;
    lid->SetMaterialConstants();
    EXPECT_EQ(cache.sends, before + 3);
    EXPECT_EQ(cache.alpha, 0.5f);
}

TEST_F(MeshRenderTest, AnAnimatedMeshPlacesItselfOnlyOutsideAGob)
{
    // Built straight on the box's node, the part belongs to no gob until the test sets the field.
    PartAnimMesh sampled(box->GetNode());
    sampled.position = {1.0f, 0.0f, 0.0f};
    const std::uint32_t transforms = GetRenderStatistics().transformsApplied;
    sampled.Render(0);
    EXPECT_EQ(GetRenderStatistics().transformsApplied, transforms + 1) << "without a gob it applies its own place";
    EXPECT_EQ(GetRenderStatistics().meshDraws, 1u);
    EXPECT_EQ(sampled.drawPath, -1) << "no draw path is chosen";
    // Setting the field is all it takes for Render to leave the transform out, although no
    // traversal has run here; the mesh is still drawn.
    sampled.gob = gob.get();
    sampled.Render(0);
    EXPECT_EQ(GetRenderStatistics().transformsApplied, transforms + 1) << "the gob's traversal placed it";
    EXPECT_EQ(GetRenderStatistics().meshDraws, 2u);
}

TEST_F(MeshRenderTest, TriangleListsDrawWholeTriangles)
{
    GLRender::RequestPoolManager* pool = GLRender::GetRequestPool();
    // 301 indexes make 100 triangles with one index left over, which the draw has to drop.
    const GLRender::RequestHandle indices = pool->Alloc(true, 301 * sizeof(std::uint16_t), 1);
    auto* data = static_cast<std::uint16_t*>(pool->Lock(indices, 0, 0, GLRender::kLockWrite));
    ASSERT_NE(data, nullptr);
    // The values stay between 0 and 7, so even this long list names just eight vertices.
    for (int i = 0; i < 301; ++i)
        data[i] = static_cast<std::uint16_t>(i % 8);
    pool->Unlock(indices);
    MeshNode& node = NodeOf(box);
    ASSERT_GE(node.indexCounts.count, 1u);
    // The node's own count and buffer are kept and put back before the borrowed buffer is freed.
    // Otherwise the model would be left with a handle to freed storage and would have lost its
    // own.
    const std::int32_t keptCount = node.indexCounts.data[0];
    const std::int32_t keptBuffer = node.indexBuffers.data[0];
    node.indexCounts.data[0] = 301;
    node.indexBuffers.data[0] = indices;
    // Called directly, past Render's alpha test and path choice, so the counters show this one
    // index list.
    box->DrawMeshPrimitive();
    node.indexCounts.data[0] = keptCount;
    node.indexBuffers.data[0] = keptBuffer;
    pool->Free(indices);
    EXPECT_EQ(GetRenderStatistics().triangles, 100u);
    EXPECT_EQ(GetRenderStatistics().meshDraws, 1u);
}

TEST_F(MeshRenderTest, UnfoggedPartsTurnFogOffOnlyUnderTheHarbourColour)
{
    std::unique_ptr<Scene> scene(Scene::New("mr_fog"));
    scene->SetFogEnabled(1);
    const Vector harbour{112.0f / 255.0f, 143.0f / 255.0f, 142.0f / 255.0f};
    // The colour matters for unfogged parts alone: under the harbour colour they turn fog off,
    // under another they leave it as it was, on or off. A fogged part turns fog on even under the
    // harbour colour.
    struct Case {
        const char* name;
        Vector colour;
        std::uint8_t partFog;
        bool fogBefore;
        bool fogAfter;
    };
    const Case cases[] = {
        {"harbour colour, unfogged part", harbour, 0, true, false},
        {"other colour, unfogged part", {0.5f, 0.5f, 0.5f}, 0, true, true},
        {"other colour, unfogged part, fog off", {0.5f, 0.5f, 0.5f}, 0, false, false},
        {"fogged part", harbour, 1, false, true},
    };
    for (const Case& c : cases) {
        scene->SetFogColor(c.colour);
        box->fogEnabled = c.partFog;
        // Starts as the opposite of the expected value, so a case fails if the work is not run.
        bool fogAfter = !c.fogAfter;
        WithCurrentScene(*scene, [&] {
            if (c.fogBefore)
                glEnable(GL_FOG);
            else
                glDisable(GL_FOG);
            box->SetMaterialConstants();
            // The state is read while the scene is still current, right after the constants were
            // set.
            fogAfter = !OpenGLES::GetStateFrontEnd().fogOff;
        });
        EXPECT_EQ(fogAfter, c.fogAfter) << c.name;
    }
    // Without a current scene the rule is not applied.
    glEnable(GL_FOG);
    box->fogEnabled = 0;
    scene->SetFogColor(harbour);
    box->SetMaterialConstants();
    EXPECT_FALSE(OpenGLES::GetStateFrontEnd().fogOff);
    // Fog was enabled by hand and outlives this test's objects, so it is disabled by hand too.
    glDisable(GL_FOG);
}

TEST_F(MeshRenderTest, ATextureRotationTurnsTheTextureMatrixForTheDrawOnly)
{
    std::vector<float> seen;
    // The matrix has to be read at the moment of the draw, because the rotation is popped again
    // before Render returns.
    GLTest::CallWatch<&OpenGLES::GLES2Functions::DrawElements> draws(
        [&](GLenum, GLsizei, GLenum, const void*) { seen.push_back(Context().matrixStack().textureMatrix(0)[1]); });
    box->SetTextureRotation(90.0f);
    box->Render(0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 1.0f, 1e-6f) << "sin 90 in the rotation's first column";
    EXPECT_FLOAT_EQ(Context().matrixStack().textureMatrix(0)[1], 0.0f) << "popped after the draw";

    // No angle: the texture matrix is left as it was.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(0.25f, 0.0f, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    seen.clear();
    lid->Render(0);
    ASSERT_EQ(seen.size(), 1u);
    // Element 12 is the x translation of a column-major matrix, so the shift made by hand must
    // still be there after the draw.
    EXPECT_FLOAT_EQ(Context().matrixStack().textureMatrix(0)[12], 0.25f);
    // The shift is cleared and the matrix mode set back, or later draws would sample moved texture
    // coordinates.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

TEST_F(MeshRenderTest, AnOverlaidGobDrawsAShellOverEachMeshInAScene)
{
    // The renderer object's programs, the shell among them.
    CreateRendererVertexPrograms();
    SafePointer<CVorTexture> glow;
    glow.Set(CVorTexture::Acquire("mr_glow"));
    const char* info = "blending additive\n";
    glow->SetTXIText(info, static_cast<int>(std::strlen(info)));
    glow->SetTXITextStored(true);
    gob->SetOverlayTexture("mr_glow", 0.5f);
    ASSERT_EQ(gob->GetOverlayValue(), 0.5f);

    std::vector<float> shellParameters;
    // The first vertex shader parameter is noted at each draw, which gives both the order of the
    // draws and how far each is pushed out: 0 for the mesh, the overlay value of 0.5 for the
    // shell.
    GLTest::CallWatch<&OpenGLES::GLES2Functions::DrawElements> draws(
        [&](GLenum, GLsizei, GLenum, const void*) {
            shellParameters.push_back(OpenGLES::GetStateFrontEnd().vertexShaderParams[0]);
        });
    box->Render(0);
    EXPECT_EQ(GetRenderStatistics().meshDraws, 1u) << "no shell outside a scene";

    std::unique_ptr<Scene> scene(Scene::New("mr_shell"));
    // The draw made outside the scene is dropped from the counts, so 24 is the mesh's 12 triangles
    // and the shell's 12.
    ResetRenderStatistics();
    shellParameters.clear();
    WithCurrentScene(*scene, [&] { box->Render(0); });
    EXPECT_EQ(GetRenderStatistics().meshDraws, 2u);
    EXPECT_EQ(GetRenderStatistics().triangles, 24u);
    EXPECT_EQ(shellParameters, (std::vector<float>{0.0f, 0.5f})) << "the mesh, then its shell pushed out";
    // The shell must set the parameter back, or the next mesh would be pushed out as well.
    EXPECT_EQ(OpenGLES::GetStateFrontEnd().vertexShaderParams[0], 0.0f);

    // The gob lets go of the texture first, then this test's own pointer does, so that the texture
    // can be unused by the time it is released.
    gob->ClearOverlayTexture();
    DeleteRendererVertexPrograms();
    // The plain pointer is taken before Clear, since the holder no longer gives the texture
    // afterwards.
    CVorTexture* texture = glow.Get();
    glow.Clear();
    CVorTexture::ReleaseIfUnused(texture);
}

} // namespace
