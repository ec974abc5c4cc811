// Mesh shadow volumes: the silhouette edges a mesh flagged "shadow" finds
// from a light, the clip plane that holds a shadow back and lets a beam
// through, and a cube's volume counted into the stencil over a floor.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "GobTestSupport.h"
#include "render/device/ShadowVolumes.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/ImmediateMode.h"
#include "render/models/Model.h"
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

// A closed ring of 8 by 6 quads round the z axis (radii 3 and 1), two faces
// a quad, so that lights from many places give long, bent silhouettes.
ModelSpec RingModel(const char* name)
{
    constexpr int kAround = 8;
    constexpr int kTube = 6;
    ModelNodeSpec ring = Node(kModelNodeTriMesh, "sv_ring_mesh");
    for (int i = 0; i < kAround; ++i)
        for (int j = 0; j < kTube; ++j) {
            const float u = 6.2831853f * static_cast<float>(i) / kAround;
            const float v = 6.2831853f * static_cast<float>(j) / kTube;
            const float radius = 3.0f + std::cos(v);
            ring.vertices.push_back({{radius * std::cos(u), radius * std::sin(u), std::sin(v)}});
        }
    const auto at = [](int i, int j) { return static_cast<std::int16_t>((i % kAround) * kTube + j % kTube); };
    for (int i = 0; i < kAround; ++i)
        for (int j = 0; j < kTube; ++j) {
            ring.faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            ring.faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    ring.texture0 = "sv_tex";
    ring.castsShadow = true;
    ring.neighbours = true;
    ModelSpec spec;
    spec.name = name;
    spec.nodes = {Node(kModelNodePlain, name, {}, {1}), ring};
    return spec;
}

// The silhouette rule written out plainly: each face's facing (-1 for one
// naming a vertex past the mesh), then, face by face and edge by edge, the
// edges of lit faces (facing >= 0) whose neighbour is -1, past the faces or
// faces away (facing <= 0).
std::vector<GLRender::ShadowEdge> ReferenceSilhouette(const std::vector<MeshFace>& faces, const Vector& light,
                                                      std::int32_t vertexCount)
{
    std::vector<float> facings;
    for (const MeshFace& face : faces) {
        bool inside = true;
        for (const std::int16_t v : face.vertexIndices)
            inside = inside && v >= 0 && v < vertexCount;
        facings.push_back(inside ? DotProduct(face.normal, light) + face.distance : -1.0f);
    }
    std::vector<GLRender::ShadowEdge> edges;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        if (!(facings[f] >= 0.0f))
            continue;
        for (int k = 0; k < 3; ++k) {
            const std::int16_t across = faces[f].adjacentFaces[k];
            if (across < 0 || static_cast<std::size_t>(across) >= faces.size() ||
                facings[static_cast<std::size_t>(across)] <= 0.0f)
                edges.push_back({static_cast<std::uint32_t>(faces[f].vertexIndices[k]),
                                 static_cast<std::uint32_t>(faces[f].vertexIndices[(k + 1) % 3])});
        }
    }
    return edges;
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

TEST_F(ShadowVolumeTest, TheSearchGivesThePlainRulesEdgesInOrderForModelAndLooseMeshes)
{
    ASSERT_NE(Cache(RingModel("sv_ring")), nullptr);
    gob.reset(CreateModelGob("sv_ring", nullptr, nullptr, nullptr));
    ASSERT_NE(gob, nullptr);
    const MeshNode& loaded = *gob->FindPart("sv_ring_mesh")->AsTriMesh()->GetMeshNode();
    const std::int32_t vertices = loaded.vertexCount;
    const std::vector<MeshFace> whole(loaded.faces.begin(), loaded.faces.end());
    // Above, off to the side, at the hole's centre, inside the tube.
    const std::vector<Vector> lights = {{0, 0, 10}, {7, 1, 0.5f}, {0, 0, 0}, {3.2f, 0, 0}};
    // Lights at the ring's own corners, a hair inside and outside them and
    // far off: faces edge-on or all but edge-on to the light, whose lit
    // neighbours the search must not pass over.
    std::vector<Vector> grazing;
    const ModelSpec ring = RingModel("sv_ring");
    for (const ModelVertex& corner : ring.nodes[1].vertices)
        for (const float scale : {1.0f, 0.9999f, 1.0001f, 1000.0f})
            grazing.push_back(Vector{corner.position[0], corner.position[1], corner.position[2]} * scale);
    const auto expectReference = [&](const MeshNode& node, const std::vector<MeshFace>& faces, const char* what,
                                     const std::vector<Vector>& lights) {
        for (const Vector& light : lights) {
            const std::vector<GLRender::ShadowEdge> reference = ReferenceSilhouette(faces, light, vertices);
            ASSERT_EQ(FindShadowSilhouette(node, light, vertices), static_cast<std::int32_t>(reference.size()))
                << what << " " << light.x;
            const std::vector<GLRender::ShadowEdge>& found = GLRender::ShadowSilhouetteEdges();
            for (std::size_t e = 0; e < reference.size(); ++e) {
                EXPECT_EQ(found[e].first, reference[e].first) << what << " edge " << e;
                EXPECT_EQ(found[e].second, reference[e].second) << what << " edge " << e;
            }
            std::vector<std::uint32_t> marks(static_cast<std::size_t>(vertices), 0);
            for (const GLRender::ShadowEdge& edge : reference)
                marks[edge.first] = marks[edge.second] = 1;
            EXPECT_EQ(GLRender::ShadowSilhouetteMarks(), marks) << what;
        }
    };
    // Twice: the model keeps the mesh's layout after the first search.
    expectReference(loaded, whole, "the model's mesh", lights);
    expectReference(loaded, whole, "the model's mesh again", lights);
    expectReference(loaded, whole, "the model's mesh lit from its corners", grazing);

    // Open, negative and past neighbours, corners past the vertices and a
    // face edge-on to the first light, in a mesh of no model.
    std::vector<MeshFace> damaged = whole;
    damaged[3].adjacentFaces[0] = -1;
    damaged[5].adjacentFaces[1] = 30000;
    damaged[7].adjacentFaces[2] = -7;
    damaged[9].vertexIndices[1] = static_cast<std::int16_t>(vertices);
    damaged[11].vertexIndices[0] = -2;
    damaged[13].normal = {0, 0, 1};
    damaged[13].distance = -10.0f;
    MeshNode loose;
    loose.faces.data = damaged.data();
    loose.faces.count = loose.faces.capacity = static_cast<std::uint32_t>(damaged.size());
    loose.vertexCount = static_cast<std::int16_t>(vertices);
    expectReference(loose, damaged, "a loose mesh", lights);
    // The same faces in the model, and then other faces in their place: the
    // kept layout follows them.
    loose.owner = GetNodeModel(&loaded);
    expectReference(loose, damaged, "a model's damaged mesh", lights);
    loose.faces.data = const_cast<MeshFace*>(whole.data());
    expectReference(loose, whole, "the model's mesh after its faces changed", lights);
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
