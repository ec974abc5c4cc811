// Mesh shadow volumes: the silhouette edges a mesh flagged "shadow" finds
// from a light, the clip plane that holds a shadow back and lets a beam
// through, and a cube's volume counted into the stencil over a floor.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "GobTestSupport.h"
#include "render/device/ShadowVolumes.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/ImmediateMode.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/ShadowVolume.h"

namespace {

using namespace DataTools;
using GobTest::Node;

constexpr Plane kNoClip{{0.0f, 0.0f, 1.0f}, -1000.0f};

// A unit cube from z 0.5 to 1.5, closed, and an open quad at z 0.5.
ModelSpec CasterModel(const char* name, bool beaming)
{
    ModelSpec spec;
    spec.name = name;
    spec.nodes = {Node(kModelNodePlain, name, {}, {1, 2}),
                  BoxMeshNode("sv_cube", {-0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 1.5f}, "sv_tex"),
                  BoxMeshNode("sv_quad", {-0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, "sv_tex")};
    for (ModelNodeSpec* mesh : {&spec.nodes[1], &spec.nodes[2]}) {
        mesh->castsShadow = true;
        mesh->beaming = beaming;
        mesh->neighbours = true;
    }
    // The quad keeps the two triangles facing up.
    spec.nodes[2].faces = {{4, 5, 6}, {5, 7, 6}};
    return spec;
}

// The floor, four units across at z 0.
void DrawFloor()
{
    glBegin(GL_QUADS);
    glVertex3f(-2, -2, 0);
    glVertex3f(2, -2, 0);
    glVertex3f(2, 2, 0);
    glVertex3f(-2, 2, 0);
    glEnd();
}

class ShadowVolumeTest : public GobTest::GobFixture {
protected:
    void SetUp() override
    {
        GobFixture::SetUp();
        glEnableClientState(GL_VERTEX_ARRAY);
    }
    void TearDown() override
    {
        gob.reset();
        GobFixture::TearDown();
    }
    PartTriMesh* Place(const char* name, bool beaming, const char* part)
    {
        if (Cache(CasterModel(name, beaming)) == nullptr)
            return nullptr;
        gob.reset(CreateModelGob(name, nullptr, nullptr, nullptr));
        return gob ? gob->FindPart(part)->AsTriMesh() : nullptr;
    }
    // The silhouette's edges, each as an unordered pair.
    static std::set<std::pair<std::uint32_t, std::uint32_t>> Edges()
    {
        std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
        for (const GLRender::ShadowEdge& edge : GLRender::ShadowSilhouetteEdges())
            edges.insert(std::minmax(edge.first, edge.second));
        return edges;
    }

    std::unique_ptr<Gob> gob;
};

TEST_F(ShadowVolumeTest, AClosedCubeGivesTheEdgesBetweenItsLitAndUnlitFaces)
{
    PartTriMesh* cube = Place("sv_closed", false, "sv_cube");
    ASSERT_NE(cube, nullptr);
    struct Case {
        Vector light;
        std::int32_t edges;
    } cases[] = {{{0, 0, 10}, 4}, {{10, 10, 10}, 6}};
    for (const Case& c : cases) {
        std::int32_t count = -1;
        cube->RenderShadowVolume(c.light, kNoClip, &count, 20.0f);
        EXPECT_EQ(count, c.edges) << c.light.x;
        EXPECT_EQ(Edges().size(), static_cast<std::size_t>(c.edges)) << "each once";
    }
    // From above: the top square's four sides (vertices 4 to 7), not its
    // diagonal.
    cube->RenderShadowVolume({0, 0, 10}, kNoClip, nullptr, 20.0f);
    EXPECT_EQ(Edges(), (std::set<std::pair<std::uint32_t, std::uint32_t>>{{4, 5}, {4, 6}, {5, 7}, {6, 7}}));

    // The open quad gives its four open lit edges.
    std::int32_t count = -1;
    static_cast<PartTriMesh*>(gob->FindPart("sv_quad"))->RenderShadowVolume({0, 0, 10}, kNoClip, &count, 20.0f);
    EXPECT_EQ(count, 4);
}

TEST_F(ShadowVolumeTest, TheClipPlaneHoldsBackShadowsButNotBeams)
{
    // Everything below z = 100 lies on the plane's positive side.
    const Plane everything{{0, 0, -1}, 100.0f};
    for (const bool beaming : {false, true}) {
        PartTriMesh* cube = Place(beaming ? "sv_beam" : "sv_held", beaming, "sv_cube");
        ASSERT_NE(cube, nullptr);
        std::int32_t count = -1;
        cube->RenderShadowVolume({0, 0, 10}, everything, &count, 5.0f);
        EXPECT_EQ(count, beaming ? 4 : 0) << beaming;
    }
    // Without either flag a mesh casts nothing.
    ModelSpec spec = CasterModel("sv_plain", false);
    spec.nodes[1].castsShadow = false;
    ASSERT_NE(Cache(spec), nullptr);
    gob.reset(CreateModelGob("sv_plain", nullptr, nullptr, nullptr));
    std::int32_t count = -1;
    gob->FindPart("sv_cube")->AsTriMesh()->RenderShadowVolume({0, 0, 10}, kNoClip, &count, 20.0f);
    EXPECT_EQ(count, -1);
}

TEST_F(ShadowVolumeTest, ACubeOverAFloorMarksTheStencilUnderIt)
{
    ModelSpec spec = CasterModel("sv_stencil", false);
    spec.nodes[0].children = {1};
    ASSERT_NE(Cache(spec), nullptr);
    gob.reset(CreateModelGob("sv_stencil", nullptr, nullptr, nullptr));
    ASSERT_NE(gob, nullptr);
    // Looking down at the floor (z 0) from above, four units across.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glClearStencil(127);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    DrawFloor();

    // The scene's shadow pass state, then the volumes from above.
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 15, 15);
    ExtrudeShadowVolume(gob.get(), gob->GetRootPart(), {0, 0, 10}, 15.0f, kNoClip);

    // Shows the stencil: red where it holds 128, green where 127.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0);
    glDisable(GL_DEPTH_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    for (const auto& [value, red, green] : {std::tuple{128, 1.0f, 0.0f}, {127, 0.0f, 1.0f}}) {
        glStencilFunc(GL_EQUAL, value, 0xFF);
        glColor4f(red, green, 0, 1);
        DrawFloor();
    }
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(32, 32), {255, 0, 0, 255}, 1)) << "under the cube";
    for (const int x : {4, 59})
        for (const int y : {4, 59})
            EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(x, y), {0, 255, 0, 255}, 1)) << x << ", " << y;
}

} // namespace
