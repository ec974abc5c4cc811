// The stencil shadow volume's vertices and strip: silhouette vertices paired
// with copies pushed away from the light and clipped to the cap plane, the
// six indices of each edge, the face culling put back, the grow-only vertex
// scratch and the 16-bit limit.
#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "exobase/CExoLog.h"
#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"
#include "render/device/ShadowVolumes.h"
#include "render/gles1/GLEntryPoints.h"
#include "support/WarningsLog.h"
#include "DeviceTestSupport.h"

namespace {

using namespace GLRender;

constexpr Plane kNoClip{{0.0f, 0.0f, 1.0f}, -1000.0f};

class ShadowVolumesTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        SetupDevice();
        glEnableClientState(GL_VERTEX_ARRAY);
    }
    // Marks the vertices and lists the edges given.
    static void Silhouette(std::size_t vertices, const std::vector<ShadowEdge>& edges)
    {
        ShadowSilhouetteMarks().assign(vertices, 0);
        ShadowSilhouetteEdges() = edges;
        for (const ShadowEdge& edge : edges)
            ShadowSilhouetteMarks()[edge.first] = ShadowSilhouetteMarks()[edge.second] = 1;
    }
};

TEST_F(ShadowVolumesTest, EdgesGiveSixIndicesEachInAlternatingOrder)
{
    const Vector positions[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
    const Vector light{0, 0, 1};
    Silhouette(3, {{0, 1}});
    ASSERT_EQ(BuildShadowVolumeVertices(light, 10.0f, kNoClip, {0, 0, 0.5f}, {0, 0, -9}, 3, positions), 2);
    const Vector* vertices = GetShadowVolumeVertices();
    EXPECT_EQ(vertices[0], positions[0]);
    EXPECT_EQ(vertices[2], positions[1]);
    const Vector pushed = light + (positions[0] - light).Normalized() * 10.0f;
    EXPECT_NEAR(vertices[1].x, pushed.x, 1e-5f);
    EXPECT_NEAR(vertices[1].z, pushed.z, 1e-5f);
    EXPECT_EQ(vertices[4], (Vector{0, 0, 0.5f}));
    EXPECT_EQ(vertices[5], (Vector{0, 0, -9}));
    DrawShadowVolume(2, 1);
    EXPECT_EQ(GetShadowVolumeIndices(), (std::vector<std::uint16_t>{4, 0, 2, 1, 3, 5}));

    Silhouette(3, {{0, 1}, {1, 2}});
    ASSERT_EQ(BuildShadowVolumeVertices(light, 10.0f, kNoClip, {}, {}, 3, positions), 3);
    DrawShadowVolume(3, 2);
    EXPECT_EQ(GetShadowVolumeIndices(), (std::vector<std::uint16_t>{6, 0, 2, 1, 3, 7, 7, 5, 3, 4, 2, 6}));
    // The marks now hold the numbers: a second build numbers the same.
    ASSERT_EQ(BuildShadowVolumeVertices(light, 10.0f, kNoClip, {}, {}, 3, positions), 3);
    DrawShadowVolume(3, 2);
    EXPECT_EQ(GetShadowVolumeIndices(), (std::vector<std::uint16_t>{6, 0, 2, 1, 3, 7, 7, 5, 3, 4, 2, 6}));
}

TEST_F(ShadowVolumesTest, CopiesNeverComeBackAndPointsPastThePlaneMoveOntoIt)
{
    const Vector light{0, 0, 0};
    struct Case {
        Vector position;
        float extrusion;
        Plane clip;
        Vector near;
        Vector far;
    } cases[] = {
        {{0, 0, -10}, 5.0f, kNoClip, {0, 0, -10}, {0, 0, -10}},
        {{0, 0, -2}, 5.0f, kNoClip, {0, 0, -2}, {0, 0, -5}},
        // Points below z = -1 lie on the plane's positive side.
        {{0, 0, -2}, 5.0f, {{0, 0, -1}, -1.0f}, {0, 0, -1}, {0, 0, -1}},
        {{0, 0, -0.5f}, 5.0f, {{0, 0, -1}, -1.0f}, {0, 0, -0.5f}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        Silhouette(1, {});
        ShadowSilhouetteMarks()[0] = 1;
        ASSERT_EQ(BuildShadowVolumeVertices(light, c.extrusion, c.clip, {}, {}, 1, &c.position), 1);
        const Vector* vertices = GetShadowVolumeVertices();
        EXPECT_NEAR(vertices[0].z, c.near.z, 1e-5f) << c.position.z;
        EXPECT_NEAR(vertices[1].z, c.far.z, 1e-5f) << c.position.z;
    }
    Vector point{0, 0, 5};
    ClipPointToPlane(point, {0, 0, 3}, {{1, 0, 0}, -1.0f});
    EXPECT_EQ(point, (Vector{0, 0, 5})) << "on the negative side";
    point = {2, 0, 0};
    ClipPointToPlane(point, {2, 5, 0}, {{1, 0, 0}, -1.0f});
    EXPECT_EQ(point, (Vector{2, 5, 0})) << "parallel: the line's start";
}

TEST_F(ShadowVolumesTest, FaceCullingIsPutBackAndTheScratchOnlyGrows)
{
    const Vector positions[2] = {{1, 0, 0}, {0, 1, 0}};
    for (const bool culling : {false, true}) {
        if (culling)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        Silhouette(2, {{0, 1}});
        DrawShadowVolume(BuildShadowVolumeVertices({0, 0, 1}, 5.0f, kNoClip, {}, {}, 2, positions), 1);
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE) != GL_FALSE, culling);
    }
    // The scratch is the process's own: earlier draws may have grown it.
    void* first = GetShadowVertexBuffer(48);
    EXPECT_EQ(GetShadowVertexBuffer(24), first) << "smaller: reused";
    const std::size_t before = GetShadowVertexBufferCapacity();
    GetShadowVertexBuffer(4800);
    EXPECT_EQ(GetShadowVertexBufferCapacity(), std::max<std::size_t>(before, 4800u));
    const std::size_t larger = GetShadowVertexBufferCapacity() + 48;
    GetShadowVertexBuffer(larger);
    EXPECT_EQ(GetShadowVertexBufferCapacity(), larger) << "larger: grown";
}

TEST_F(ShadowVolumesTest, SilhouettesPastSixteenBitIndicesCastNoShadowWithOneWarning)
{
    CExoSystem system;
    SetExoSystem(&system);
    constexpr std::size_t kVertices = 40000;
    std::vector<Vector> positions(kVertices, Vector{1, 0, 0});
    std::vector<ShadowEdge> edges;
    for (std::uint32_t v = 0; v + 1 < kVertices; v += 2)
        edges.push_back({v, v + 1});
    Zel::remove(kWarningsLogFileName);
    for (int draw = 0; draw < 2; ++draw) {
        Silhouette(kVertices, edges);
        const std::int32_t k = BuildShadowVolumeVertices({0, 0, 1}, 5.0f, kNoClip, {}, {}, kVertices, positions.data());
        EXPECT_EQ(k, static_cast<std::int32_t>(kVertices));
        DrawShadowVolume(k, static_cast<std::int32_t>(edges.size()));
    }
    const std::string log = Zel::Test::ReadWarningsLog();
    const std::size_t first = log.find("casts no shadow");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("casts no shadow", first + 1), std::string::npos) << "one warning";
    SetExoSystem(nullptr);
}

} // namespace
