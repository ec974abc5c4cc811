// Blade meshes: the still strip, the trail swept through the part's history
// in sub-steps of a thousandth of a second, the caps that end it, and a node
// too small for a blade drawn as a plain mesh.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CameraPixelFixture.h"
#include "render/scene/PartTriMesh.h"

namespace {

using namespace DataTools;
using GobTest::Node;

// Vertices 0 to 3 along the base (x 0 to 0.3), 4 to 7 above them at the tip
// (y 1); the trailing edge 88 to 91 repeats the base, its caps 92 to 95 the
// tip. The rest lie at the origin.
ModelSpec BladeModel(const char* name, int vertices)
{
    ModelSpec spec;
    spec.name = name;
    spec.nodes = {Node(kModelNodePlain, name, {}, {1}), Node(kModelNodeGlowblade, "bl_blade")};
    ModelNodeSpec& blade = spec.nodes[1];
    blade.texture0 = "bl_white";
    blade.vertices.resize(static_cast<std::size_t>(vertices));
    for (int i = 0; i < 4; ++i) {
        for (const int base : {i, 88 + i})
            if (base < vertices)
                blade.vertices[static_cast<std::size_t>(base)].position = {0.1f * i, 0.0f, 0.0f};
        for (const int tip : {i + 4, 92 + i})
            if (tip < vertices)
                blade.vertices[static_cast<std::size_t>(tip)].position = {0.1f * i, 1.0f, 0.0f};
    }
    blade.faces = {{0, 3, 7}, {0, 7, 4}};
    return spec;
}

class BladeTest : public PixelTest::CameraPixelFixture {
protected:
    void SetUp() override
    {
        CameraPixelFixture::SetUp();
        PixelTest::SolidImages::colours = {{"bl_white", {255, 255, 255, 255}}};
    }
    void TearDown() override
    {
        gob.reset();
        CameraPixelFixture::TearDown();
    }
    PartGlowblade* Place(const char* name, int vertices)
    {
        if (Cache(BladeModel(name, vertices)) == nullptr)
            return nullptr;
        gob.reset(CreateModelGob(name, nullptr, nullptr, nullptr));
        return gob ? static_cast<PartGlowblade*>(gob->FindPart("bl_blade")) : nullptr;
    }
    // Two samples, the newest (age 0) at the origin, the older one offset.
    static void TwoSamples(PartGlowblade& blade, float olderAge, const Vector& olderPosition)
    {
        blade.samplePositions[0] = olderPosition;
        blade.sampleAges[0] = olderAge;
        blade.samplePositions[1] = {};
        blade.sampleAges[1] = 0.0f;
        blade.writeIndex = 2;
        blade.sampleCount = 2;
    }

    std::unique_ptr<Gob> gob;
};

TEST_F(BladeTest, AStillBladeDrawsItsStrip)
{
    PartGlowblade* blade = Place("bl_still", 96);
    ASSERT_NE(blade, nullptr);
    blade->sampleCount = 1;
    std::vector<BladeVertex> strip;
    blade->BuildStrip(strip);
    // Body pairs (i, i + 4), vertex 7 again, then cap and edge pairs.
    ASSERT_EQ(strip.size(), 17u);
    EXPECT_EQ(strip[0].position, (Vector{0, 0, 0}));
    EXPECT_EQ(strip[1].position, (Vector{0, 1, 0}));
    EXPECT_EQ(strip[7].position, (Vector{0.3f, 1, 0}));
    EXPECT_EQ(strip[8].position, strip[7].position);
    EXPECT_EQ(strip[9].position, (Vector{0, 1, 0})) << "cap 92";
    EXPECT_EQ(strip[10].position, (Vector{0, 0, 0})) << "edge 88";

    gob->SetPosition(-0.15f, -0.5f, -4.0f);
    gob->SetScene(scene.get());
    Frame();
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(64, 64), {255, 255, 255, 255}, 3));
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(100, 64), {0, 0, 0, 0}, 0));
}

TEST_F(BladeTest, SamplesAThousandthApartAndMoreGiveTheTrailItsSubSteps)
{
    PartGlowblade* blade = Place("bl_swing", 96);
    ASSERT_NE(blade, nullptr);
    struct Case {
        float olderAge;
        int subSteps;
        std::size_t vertices;
    } cases[] = {
        // Fractions 0.25, 0.5 and 0.75 for the edge and the body, ten
        // vertices a step and a cap each.
        {0.004f, 3, 80},
        // The first fraction would be 2: only the caps.
        {0.0005f, 0, 20},
    };
    for (const Case& c : cases) {
        TwoSamples(*blade, c.olderAge, {0.2f, 0, 0});
        std::vector<BladeVertex> strip;
        blade->BuildStrip(strip);
        EXPECT_EQ(PartGlowblade::GetTrailSubSteps(), c.subSteps) << c.olderAge;
        EXPECT_EQ(strip.size(), c.vertices) << c.olderAge;
    }
}

TEST_F(BladeTest, ShortCapsBecomeTheAxisAndLongOnesTakeItsLength)
{
    PartGlowblade* blade = Place("bl_caps", 96);
    ASSERT_NE(blade, nullptr);
    struct Case {
        Vector older;
        Vector cap;
    } cases[] = {
        {{0.04f, 0, 0}, {0, 1, 0}},
        {{2.0f, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        TwoSamples(*blade, 0.004f, c.older);
        std::vector<BladeVertex> strip;
        blade->BuildStrip(strip);
        ASSERT_EQ(strip.size(), 80u);
        // The edge's cap pairs follow its three steps: cap 0 twice, edge 0.
        const Vector cap = strip[30].position - strip[32].position;
        EXPECT_NEAR(cap.x, c.cap.x, 1e-5f);
        EXPECT_NEAR(cap.y, c.cap.y, 1e-5f);
        EXPECT_NEAR(cap.z, c.cap.z, 1e-5f);
    }
}

TEST_F(BladeTest, ANodeOfFewerThan96VerticesDrawsAsAPlainMesh)
{
    for (const int vertices : {95, 96}) {
        PartGlowblade* blade = Place(vertices == 95 ? "bl_small" : "bl_full", vertices);
        ASSERT_NE(blade, nullptr);
        std::vector<BladeVertex> strip;
        blade->BuildStrip(strip);
        EXPECT_EQ(strip.empty(), vertices == 95);
        ResetRenderStatistics();
        blade->Render(0);
        EXPECT_EQ(GetRenderStatistics().meshDraws, vertices == 95 ? 1u : 0u) << vertices;
    }
}

} // namespace
