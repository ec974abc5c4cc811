// Grass: the surface materials' settings, the quads a face's area and
// density give, patches built from their seeded faces, faded with distance,
// swayed by the wind and drawn over a black floor from a four-colour grass
// texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "GobTestSupport.h"
#include "platform/WinRuntime.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/OpenGLES20Context.h"
#include "render/scene/FrameLists.h"
#include "render/scene/GrassPatch.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/scene/WindField.h"
#include "render/textures/TextureFiles.h"
#include "render/textures/TextureLoading.h"

namespace {

using namespace DataTools;
using GobTest::Node;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A 4 by 4 grass image whose quarters are red, green, blue and white; two
// lightmaps, one green on its left half and blue on its right, one red.
std::uint8_t* ServeGrass(const char* name, int* width, int* height, int* bytesPerPixel)
{
    static const std::uint8_t grass[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    static const std::uint8_t halves[4][4] = {{0, 255, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    static const std::uint8_t red[4][4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    const auto* quarters = std::strcmp(name, "gr_grass") == 0   ? grass
                           : std::strcmp(name, "gr_light") == 0 ? halves
                           : std::strcmp(name, "gr_red") == 0   ? red
                                                                : nullptr;
    if (quarters == nullptr)
        return nullptr;
    *width = 4;
    *height = 4;
    *bytesPerPixel = 4;
    auto* pixels = new std::uint8_t[64];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            std::memcpy(pixels + (y * 4 + x) * 4, quarters[(y / 2) * 2 + x / 2], 4);
    return pixels;
}

// A walk mesh of three faces on z 0: a square of two (surfaces 1 and 3) and
// a triangle of area 2.5 (surface 1).
ModelSpec FieldModel()
{
    ModelSpec spec;
    spec.name = "gr_field";
    spec.nodes = {Node(kModelNodePlain, "gr_field", {}, {1}), Node(kModelNodeAabb, "gr_walk")};
    ModelNodeSpec& walk = spec.nodes[1];
    for (const ModelPoint& point : {ModelPoint{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {5, 0, 0}, {0, 1, 0}})
        walk.vertices.push_back({point, {0, 0, 1}, {0, 0}});
    walk.faces = {{0, 1, 2}, {0, 2, 3}, {0, 4, 5}};
    walk.faceSurfaces = {1, 3, 1};
    return spec;
}

// The alpha of the fixed-function material's diffuse colour.
float DiffuseAlpha()
{
    float diffuse[4] = {};
    OpenGLES::OpenGLES2::GetCurrentContext()->glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    return diffuse[3];
}

// The window (64 by 64) looking along +y at x 0 to 4, 16 pixels a unit,
// and z from -1 to 1 up; textures uploaded, depth test off, cleared black.
void ViewFromTheSide()
{
    ServiceTextureCache();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 4, -1, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

class GrassTest : public GobTest::GobFixture {
protected:
    void SetUp() override
    {
        GobFixture::SetUp();
        m_savedTga = OpenTGAHook;
        OpenTGAHook = &ServeGrass;
        ASSERT_NE(Cache(FieldModel()), nullptr);
        gob.reset(CreateModelGob("gr_field", nullptr, nullptr, nullptr));
        ASSERT_NE(gob, nullptr);
        walk = gob->FindPart("gr_walk")->AsTriMesh();
        ASSERT_NE(walk, nullptr);
        node = AsMeshNode(walk->GetNode());
    }
    void TearDown() override
    {
        patches.clear();
        gob.reset();
        GLRender::ClearGrassAreaTypes();
        ServiceTextureCache();
        OpenTGAHook = m_savedTga;
        GobFixture::TearDown();
    }
    static GrassAreaType Settings(float density, std::array<float, 4> probabilities = {0.25f, 0.25f, 0.25f, 0.25f})
    {
        GrassAreaType type;
        type.textureName = "gr_grass";
        type.density = density;
        type.quadSize = 0.5f;
        type.diffuse = {0.5f, 0.75f, 1.0f};
        type.ambient = {0.25f, 0.25f, 0.25f};
        type.quadrantProbabilities = probabilities;
        return type;
    }
    // A patch of the faces given.
    GrassPatch& Patch(std::initializer_list<std::uint32_t> faces)
    {
        patches.push_back(std::make_unique<GrassPatch>());
        for (const std::uint32_t face : faces)
            patches.back()->AddFace(node->faces[face], walk, *node);
        patches.back()->ComputeBoundingSphere();
        return *patches.back();
    }

    std::unique_ptr<Gob> gob;
    PartTriMesh* walk = nullptr;
    MeshNode* node = nullptr;
    std::vector<std::unique_ptr<GrassPatch>> patches;

private:
    OpenTGAFunction m_savedTga = nullptr;
};

TEST_F(GrassTest, SettingsKeepTheirQuadrantChancesSummingToOne)
{
    struct Case {
        std::array<float, 4> given;
        std::array<float, 4> stored;
    } cases[] = {
        {{1, 1, 1, 1}, {0.25f, 0.25f, 0.25f, 0.25f}},  {{0.2f, 0.2f, 0.2f, 0.2f}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {{0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 0, 0}},       {{0, 0, 0, 0}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {{-1, 0.5f, 0, 0}, {0.25f, 0.25f, 0.25f, 0.25f}}, {{kNaN, 1, 1, 1}, {0.25f, 0.25f, 0.25f, 0.25f}},
        // A negative chance cancelling most of the others still chooses evenly.
        {{5, 1e8f, -1e8f, 0}, {0.25f, 0.25f, 0.25f, 0.25f}},
    };
    for (const Case& c : cases) {
        GLRender::SetGrassAreaType(2, Settings(1.0f, c.given));
        const GrassAreaType* stored = GLRender::GetGrassAreaType(2);
        ASSERT_NE(stored, nullptr);
        for (int q = 0; q < 4; ++q)
            EXPECT_FLOAT_EQ(stored->quadrantProbabilities[static_cast<std::size_t>(q)], c.stored[static_cast<std::size_t>(q)])
                << c.given[0] << " " << q;
    }
    EXPECT_FALSE(GLRender::IsGrassAreaType(1)) << "only filling the table up to 2";
    GLRender::SetGrassAreaType(40, Settings(1.0f));
    EXPECT_FALSE(GLRender::IsGrassAreaType(40)) << "past the 32 surface materials";
}

TEST_F(GrassTest, AFacesAreaAndDensityGiveItsQuads)
{
    struct Case {
        float density;
        std::int32_t quads;
    } cases[] = {{2.0f, 5}, {0.3f, 0}, {-2.0f, 0}, {kNaN, 0}, {1e9f, 0}};
    for (const Case& c : cases) {
        GLRender::SetGrassAreaType(1, Settings(c.density));
        EXPECT_EQ(Patch({2}).GetTotalQuads(), c.quads) << c.density;
    }

    // A face of a material the table lacks, or with a corner past the
    // positions, adds nothing.
    GLRender::SetGrassAreaType(1, Settings(2.0f));
    EXPECT_EQ(Patch({1}).GetFaceCount(), 0u) << "surface 3";
    MeshFace stray = node->faces[2];
    stray.vertexIndices[1] = 6;
    GrassPatch patch;
    patch.AddFace(stray, walk, *node);
    EXPECT_EQ(patch.GetFaceCount(), 0u);

    // A later face of another material keeps the first one's texture but
    // grows by its own density.
    GLRender::SetGrassAreaType(3, Settings(1.0f));
    GrassPatch& mixed = Patch({2, 1});
    EXPECT_EQ(mixed.GetAreaType(), 1);
    EXPECT_EQ(mixed.GetTotalQuads(), 5 + 8);
}

TEST_F(GrassTest, AFreedPatchRebuildsByteForByte)
{
    GLRender::SetGrassAreaType(1, Settings(8.0f));
    GrassPatch& patch = Patch({0, 2});
    ASSERT_EQ(patch.GetTotalQuads(), 64 + 20);
    patch.Build();
    ASSERT_TRUE(patch.IsBuilt());
    EXPECT_EQ(patch.GetBytesPerVertex(), 32);
    ASSERT_EQ(patch.GetBufferSize(), 84u * 4 * 32);
    const std::vector<std::uint8_t> first(patch.GetBuffer(), patch.GetBuffer() + patch.GetBufferSize());
    patch.FreeBuffers();
    EXPECT_FALSE(patch.IsBuilt());
    EXPECT_EQ(patch.GetBuffer(), nullptr);
    patch.Build();
    EXPECT_EQ(std::vector<std::uint8_t>(patch.GetBuffer(), patch.GetBuffer() + patch.GetBufferSize()), first);

    // Every quad stands on the ground, half a unit wide, its texture one of
    // the quarters.
    const auto* positions = reinterpret_cast<const Vector*>(patch.GetBuffer());
    const auto* attributes = patch.GetBuffer() + 48 * 84;
    for (int quad = 0; quad < 84; ++quad) {
        const Vector* corners = positions + 4 * quad;
        EXPECT_FLOAT_EQ(corners[0].z, 0.0f);
        EXPECT_NEAR((corners[1] - corners[0]).Magnitude(), 0.5f, 1e-5f);
        EXPECT_GT(corners[3].z, 0.39f);
        EXPECT_LT(corners[3].z, 0.61f);
        float texCoord[2];
        std::memcpy(texCoord, attributes + (4 * quad) * 20 + 12, 8);
        EXPECT_TRUE(texCoord[0] == 0.0f || texCoord[0] == 0.5f);
        EXPECT_TRUE(texCoord[1] == 0.0f || texCoord[1] == 0.5f);
    }
}

// A plain patch's vertex data worked out one draw of the sequence at a time,
// as the steps of a quad say: each face seeded from its corners, each quad's
// weights, turn, quarter and height drawn in that order.
std::vector<std::uint8_t> QuadByQuad(const std::vector<const MeshFace*>& faces, const MeshNode& node,
                                     const GrassAreaType& type, const std::vector<std::int32_t>& quadCounts)
{
    const auto r = [] { return static_cast<float>(Zel::rand() % 10000) / 10000.0f; };
    const float s = type.quadSize;
    const auto& p = type.quadrantProbabilities;
    const Vector offsets[4] = {{-s / 2, 0, 0}, {s / 2, 0, 0}, {s / 2, 0, s}, {-s / 2, 0, s}};
    std::vector<float> positions;
    std::vector<float> attributes;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const MeshFace& face = *faces[f];
        const Vector p0 = node.vertexPositions[face.vertexIndices[0]];
        const Vector p1 = node.vertexPositions[face.vertexIndices[1]];
        const Vector p2 = node.vertexPositions[face.vertexIndices[2]];
        Zel::srand(static_cast<unsigned int>(static_cast<std::int64_t>(p0.x + p1.y + p2.z)));
        for (std::int32_t quad = 0; quad < quadCounts[f]; ++quad) {
            float a = r();
            float b = r();
            float c = r();
            const float sum = a + b + c;
            if (sum != 0.0f) {
                a /= sum;
                b /= sum;
                c /= sum;
            }
            const Vector base = p0 * a + p1 * b + p2 * c;
            const float angle = r() * (2.0f * 3.1415927f);
            float t = r();
            int quadrant = 0;
            if (!(t < p[0])) {
                t -= p[0];
                if (t < p[1])
                    quadrant = 1;
                else if ((t -= p[1]) < p[2])
                    quadrant = 2;
                else if ((t -= p[2]) < p[3])
                    quadrant = 3;
            }
            const float h = 1.0f + (r() - 0.5f) * 0.4f;
            for (int corner = 0; corner < 4; ++corner) {
                const Vector& o = offsets[corner];
                Vector turned{o.x * std::cos(angle) - o.y * std::sin(angle),
                              o.x * std::sin(angle) + o.y * std::cos(angle), o.z};
                if (corner >= 2)
                    turned = turned * h;
                const Vector placed = base + turned;
                positions.insert(positions.end(), {placed.x, placed.y, placed.z});
            }
            const float u = (quadrant & 1) != 0 ? 0.5f : 0.0f;
            const float v = (quadrant & 2) != 0 ? 0.5f : 0.0f;
            const float texCoords[4][2] = {{u, v}, {u + 0.5f, v}, {u + 0.5f, v + 0.5f}, {u, v + 0.5f}};
            for (const auto& texCoord : texCoords)
                attributes.insert(attributes.end(),
                                  {face.normal.x, face.normal.y, face.normal.z, texCoord[0], texCoord[1]});
        }
    }
    std::vector<std::uint8_t> bytes((positions.size() + attributes.size()) * sizeof(float));
    std::memcpy(bytes.data(), positions.data(), positions.size() * sizeof(float));
    std::memcpy(bytes.data() + positions.size() * sizeof(float), attributes.data(), attributes.size() * sizeof(float));
    return bytes;
}

TEST_F(GrassTest, ABuildGivesTheQuadsOfTheDrawsOneAtATime)
{
    // Faces of 320, 160 and 100 quads (batches and vectors of quads with
    // tails), uneven quarters, and the sequence left where the draws end.
    GLRender::SetGrassAreaType(1, Settings(40.0f, {0.1f, 0.2f, 0.3f, 0.4f}));
    GLRender::SetGrassAreaType(3, Settings(20.0f, {0.1f, 0.2f, 0.3f, 0.4f}));
    GrassPatch& patch = Patch({0, 1, 2});
    ASSERT_EQ(patch.GetTotalQuads(), 320 + 160 + 100);
    Zel::srand(1);
    patch.Build();
    ASSERT_TRUE(patch.IsBuilt());
    const int next = Zel::rand();
    const std::vector<std::uint8_t> expected =
        QuadByQuad({&node->faces[0], &node->faces[1], &node->faces[2]}, *node, *GLRender::GetGrassAreaType(1),
                   {320, 160, 100});
    EXPECT_EQ(Zel::rand(), next);
    ASSERT_EQ(patch.GetBufferSize(), expected.size());
    const auto [built, wanted] = std::mismatch(patch.GetBuffer(), patch.GetBuffer() + patch.GetBufferSize(),
                                               expected.begin());
    EXPECT_EQ(wanted, expected.end()) << "first difference at byte " << (built - patch.GetBuffer());
}

TEST_F(GrassTest, PatchesFadeFromNearToFarAndSwayWhenNear)
{
    GLRender::SetGrassAreaType(1, Settings(8.0f));
    GrassPatch& patch = Patch({0});
    patch.Build();
    WindField wind;
    struct Case {
        float distance;
        bool drawn;
        float alpha;
    } cases[] = {{100.0f, true, 1.0f}, {562.5f, true, 0.5f}, {900.0f, false, 0.0f}};
    for (const Case& c : cases) {
        patch.SetDistance(c.distance);
        ResetRenderStatistics();
        const float before = DiffuseAlpha();
        patch.Draw(1, {}, wind);
        EXPECT_EQ(GetRenderStatistics().triangles, c.drawn ? 64u : 0u) << c.distance;
        EXPECT_FLOAT_EQ(DiffuseAlpha(), c.drawn ? c.alpha : before) << c.distance;
    }
    patch.SetDistance(100.0f);
    patch.Draw(3, {}, wind);
    EXPECT_EQ(GetRenderStatistics().triangles, 0u) << "another grass type draws nothing";

    // Near, a wind along x leans the tops that way, each by the ground wind
    // the field gives at the quad's foot (its turbulence scales the wind);
    // their heights stay.
    const std::vector<std::uint8_t> still(patch.GetBuffer(), patch.GetBuffer() + patch.GetBufferSize());
    SetLastFrameSeconds(0.05f);
    wind.SetWind(1.0f, 0.0f, 0.0f);
    wind.AddGust(2.0f, 2.0f, 0.0f, 10.0f, 1.0f, 0.0f);
    patch.Draw(1, {}, wind);
    const auto* before = reinterpret_cast<const Vector*>(still.data());
    const auto* after = reinterpret_cast<const Vector*>(patch.GetBuffer());
    for (int quad = 0; quad < 64; ++quad) {
        const Vector* was = before + 4 * quad;
        const Vector* now = after + 4 * quad;
        EXPECT_EQ(now[0], was[0]);
        EXPECT_EQ(now[3].z, was[3].z);
        const Vector foot{(was[0].x + was[1].x) * 0.5f, (was[0].y + was[1].y) * 0.5f, was[0].z};
        const Vector ground = wind.GetGroundWindAt(foot, 1.0f);
        EXPECT_GT(ground.x, 0.0f);
        const float expected = was[3].x + 0.5f * 0.05f * (was[0].x - was[3].x + ground.x);
        EXPECT_NEAR(now[3].x, expected, 1e-5f);
        EXPECT_NEAR(now[2].x - now[1].x, now[3].x - now[0].x, 1e-5f);
    }

    // While the scene's motion is off, the grass stands still.
    const std::unique_ptr<Scene> scene(Scene::New("gr_scene"));
    scene->DisableMotion();
    const std::vector<std::uint8_t> swayed(patch.GetBuffer(), patch.GetBuffer() + patch.GetBufferSize());
    ResetRenderStatistics();
    GobTest::WithCurrentScene(*scene, [&] { patch.Draw(1, {}, wind); });
    EXPECT_EQ(GetRenderStatistics().triangles, 64u) << "drawn in the scene";
    EXPECT_EQ(std::vector<std::uint8_t>(patch.GetBuffer(), patch.GetBuffer() + patch.GetBufferSize()), swayed);
    SetLastFrameSeconds(0.1f);
}

TEST_F(GrassTest, ANearPatchOverABlackFloorShowsItsTexels)
{
    GLRender::SetGrassAreaType(1, Settings(8.0f));
    GrassPatch& patch = Patch({0});
    patch.Build();
    patch.SetDistance(10.0f);
    // From the side: x across, z up, the square's four units from the left.
    ViewFromTheSide();
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glColor4f(1, 1, 1, 1);
    WindField wind;
    patch.Draw(1, {}, wind);
    int grassy = 0;
    for (int x = 0; x < 64; x += 2) {
        const GLTest::Pixel pixel = GLTest::ReadPixel(x, 36);
        const bool texel = (pixel[0] > 200 && pixel[1] < 50 && pixel[2] < 50) ||
                           (pixel[1] > 200 && pixel[0] < 50 && pixel[2] < 50) ||
                           (pixel[2] > 200 && pixel[0] < 50 && pixel[1] < 50) ||
                           (pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200);
        grassy += texel ? 1 : 0;
    }
    EXPECT_GT(grassy, 16) << "a row just above the ground";
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(32, 60), {0, 0, 0, 255}, 0)) << "above the grass";
}

// Two lightmapped walk meshes of one model: the first's two faces lie on the
// green and the blue half of its lightmap, the second's face on its red
// lightmap; the three stand side by side along x, from 0, 1.5 and 3.
ModelSpec LitFieldModel()
{
    ModelSpec spec;
    spec.name = "gr_lit";
    spec.nodes = {Node(kModelNodePlain, "gr_lit", {}, {1, 2}), Node(kModelNodeAabb, "gr_lit_a"),
                  Node(kModelNodeAabb, "gr_lit_b")};
    const auto face = [](ModelNodeSpec& walk, float x, std::array<float, 2> uv) {
        const auto first = static_cast<std::int16_t>(walk.vertices.size());
        for (const ModelPoint& point : {ModelPoint{x, 0, 0}, {x + 1.2f, 0, 0}, {x, 4, 0}})
            walk.vertices.push_back({point, {0, 0, 1}, uv});
        walk.faces.push_back({first, static_cast<std::int16_t>(first + 1), static_cast<std::int16_t>(first + 2)});
        walk.faceSurfaces.push_back(1);
    };
    face(spec.nodes[1], 0.0f, {0.25f, 0.5f});
    face(spec.nodes[1], 1.5f, {0.75f, 0.5f});
    face(spec.nodes[2], 3.0f, {0.5f, 0.5f});
    spec.nodes[1].texture1 = "gr_light";
    spec.nodes[2].texture1 = "gr_red";
    for (int walk : {1, 2}) {
        spec.nodes[static_cast<std::size_t>(walk)].texture0 = "gr_grass";
        spec.nodes[static_cast<std::size_t>(walk)].lightMapped = true;
    }
    return spec;
}

// Draws the patch from the side, unblended (the target keeps the grass's
// alpha), under one light of white ambient the light manager left in the
// light block (light 0: its attenuation at register 83, ambient at 86,
// position at 87).
void DrawFromTheSide(GrassPatch& patch)
{
    ViewFromTheSide();
    glDisable(GL_BLEND);
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 83, 1, 0, 0, 0);
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 86, 1, 1, 1, 1);
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 87, 2, 2, 5, 1);
    WindField wind;
    patch.Draw(1, {}, wind);
}

TEST_F(GrassTest, LightmappedGrassTakesItsPartsLightmapAtItsFacesCoordinates)
{
    Model* model = Cache(LitFieldModel());
    ASSERT_NE(model, nullptr);
    std::unique_ptr<Gob> lit(CreateModelGob("gr_lit", nullptr, nullptr, nullptr));
    ASSERT_NE(lit, nullptr);
    // The lightmap coordinates: the writer's one texture set read as the
    // second. The white quarter, its ambient colour white.
    GrassAreaType type = Settings(8.0f, {0, 0, 0, 1});
    type.ambient = {1.0f, 1.0f, 1.0f};
    GLRender::SetGrassAreaType(1, type);
    GrassPatch patch;
    for (const char* name : {"gr_lit_b", "gr_lit_a"}) {
        PartTriMesh* part = lit->FindPart(name)->AsTriMesh();
        auto* mesh = const_cast<MeshNode*>(part->GetMeshNode());
        mesh->componentOffsets[4] = mesh->componentOffsets[3];
        for (const MeshFace& face : mesh->faces)
            patch.AddFace(face, part, *mesh);
    }
    patch.ComputeBoundingSphere();
    ASSERT_EQ(patch.GetFlags() & GrassPatch::kLightmapped, GrassPatch::kLightmapped);
    patch.Build();
    ASSERT_EQ(patch.GetBytesPerVertex(), 40);
    // Each face's band shows its lightmap's colour (times the white quarter,
    // its filtered edges darker), and none of the others'; half faded, at
    // half alpha.
    struct Band {
        int from, to;
        std::size_t channel;
    } bands[] = {{3, 16, 1}, {28, 40, 2}, {52, 62, 0}};
    for (const float distance : {10.0f, 562.5f}) {
        patch.SetDistance(distance);
        DrawFromTheSide(patch);
        const int alpha = distance < 225.0f ? 255 : 128;
        for (const Band& band : bands) {
            int lit = 0;
            for (int x = band.from; x < band.to; ++x) {
                const GLTest::Pixel pixel = GLTest::ReadPixel(x, 36);
                for (std::size_t channel = 0; channel < 3; ++channel)
                    if (channel != band.channel)
                        EXPECT_LE(pixel[channel], 3) << x;
                if (pixel[band.channel] == 0)
                    continue;
                EXPECT_NEAR(pixel[3], alpha, 2) << x << " at " << distance;
                lit += pixel[band.channel] > 200 ? 1 : 0;
            }
            EXPECT_GT(lit, 3) << band.from << " at " << distance;
        }
    }
    patch.FreeBuffers();
}

TEST_F(GrassTest, VertexColouredGrassTakesItsFacesColours)
{
    // Colours for the field's six vertices: the square's corners grey, the
    // triangle's other two green and blue.
    const std::uint8_t colours[6][4] = {{255, 0, 0, 255},     {100, 100, 100, 255}, {100, 100, 100, 255},
                                        {100, 100, 100, 255}, {0, 255, 0, 255},     {0, 0, 255, 255}};
    walk->extraBuffer = GLRender::GetRequestPool()->Alloc(false, sizeof colours, 2);
    walk->ownsExtraBuffer = 1;
    void* written = RequestPoolLock(walk->extraBuffer, 0, sizeof colours, GLRender::kLockWrite);
    ASSERT_NE(written, nullptr);
    std::memcpy(written, colours, sizeof colours);
    RequestPoolUnlock(walk->extraBuffer);
    GLRender::SetGrassAreaType(1, Settings(8.0f));
    GLRender::SetGrassAreaType(3, Settings(8.0f));
    GrassPatch& patch = Patch({1, 2});
    ASSERT_EQ(patch.GetFlags() & GrassPatch::kVertexColoured, GrassPatch::kVertexColoured);
    patch.Build();
    ASSERT_EQ(patch.GetBytesPerVertex(), 36);
    ASSERT_EQ(patch.GetTotalQuads(), 64 + 20);
    // The square's face (corners 0, 2, 3: red, grey, grey) and the
    // triangle's (red, green, blue) blend their corners' colours by each
    // quad's place: the four corners of a quad share one colour.
    const std::uint8_t* attributes = patch.GetBuffer() + 48 * 84;
    for (int quad = 0; quad < 84; ++quad) {
        std::uint8_t colour[4][4];
        for (int corner = 0; corner < 4; ++corner)
            std::memcpy(colour[corner], attributes + (4 * quad + corner) * 24 + 20, 4);
        for (int corner = 1; corner < 4; ++corner)
            EXPECT_EQ(std::memcmp(colour[corner], colour[0], 4), 0) << quad;
        const int sum = colour[0][0] + colour[0][1] + colour[0][2];
        EXPECT_GE(colour[0][3], 254) << quad;
        if (quad < 64) {
            EXPECT_EQ(colour[0][1], colour[0][2]) << quad;
            EXPECT_GE(colour[0][0], 99) << quad;
            EXPECT_LE(colour[0][1], 100) << quad;
        } else {
            EXPECT_GE(sum, 252) << quad;
            EXPECT_LE(sum, 255) << quad;
        }
    }
}

TEST_F(GrassTest, TheScenesGrassPassDrawsEveryGrassBearingSurface)
{
    // The square's second face is of surface 3 only.
    GLRender::SetGrassAreaType(3, Settings(8.0f));
    GrassPatch& patch = Patch({1});
    patch.Build();
    patch.SetDistance(10.0f);
    ASSERT_EQ(patch.GetTotalQuads(), 64);
    const std::unique_ptr<Scene> scene(Scene::New("gr_scene"));
    FrameGrassCells() = {&patch};
    ResetRenderStatistics();
    GobTest::WithCurrentScene(*scene, [&] { scene->RenderGrass(); });
    EXPECT_EQ(GetRenderStatistics().triangles, 64u);
    FrameGrassCells().clear();
}

} // namespace
