// The GUI's drawing frame on an offscreen context: clip rectangles with their
// fills and alphas, and the quad batch.
#include "render/gui/GUIDraw.h"

#include <gtest/gtest.h>

#include "render/gles1/GLEntryPoints.h"
#include "../device/DeviceTestSupport.h"

namespace {

constexpr Vector kNone{kNoColour, kNoColour, kNoColour};
constexpr Vector kRed{1, 0, 0};

testing::AssertionResult ColourNear(int x, int y, int red, int green, int blue, int tolerance = 2)
{
    return DeviceTest::ColourNear(x, y, red, green, blue, tolerance);
}

class GUIDrawTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        // Whatever an earlier test left in the batch is drawn and forgotten.
        ReleaseGUIBatchTexture(GetGUIBatchTexture());
        FlushGUIQuadBatch(1.0f);
        glGenTextures(1, &m_white);
        glBindTexture(GL_TEXTURE_2D, m_white);
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glEnable(GL_TEXTURE_2D);
        BeginGUIDraw();
    }
    void TearDown() override
    {
        while (GetGUIClipDepth() > 0) {
            PopGUIClipRect();
        }
        ReleaseGUIBatchTexture(m_white);
        EndGUIDraw();
        glDeleteTextures(1, &m_white);
        DeviceTest::DeviceFixture::TearDown();
    }

    // A quad over the whole current rectangle in the batch.
    void BatchFullQuad(const Vector& colour, float alpha = 1.0f)
    {
        AddGUIBatchQuad(m_white, nullptr, MakeGUIQuad(0, 0, 0, 1, 1, 0), colour, alpha);
    }

    GLuint m_white = 0;
};

TEST_F(GUIDrawTest, ClipRectanglesAreRefusedWhenEmptyOffScreenOrTooDeep)
{
    struct Case {
        int x, y, width, height;
        bool pushed;
    };
    const Case cases[] = {
        {0, 0, 0, 10, false},   {0, 0, 10, 0, false},    {-10, 0, 10, 10, true},
        {-11, 0, 10, 10, false}, {800, 0, 10, 10, false}, {0, -10, 10, 10, true},
        {0, 600, 10, 10, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PushGUIClipRect(c.x, c.y, c.width, c.height, kNone, false, 1.0f), c.pushed)
            << c.x << "," << c.y << " " << c.width << "x" << c.height;
        EXPECT_EQ(GetGUIClipDepth(), c.pushed ? 1 : 0);
        if (c.pushed) {
            PopGUIClipRect();
        }
    }
    for (int depth = 1; depth <= 9; ++depth) {
        ASSERT_TRUE(PushGUIClipRect(1, 1, 40, 40, kNone, false, 1.0f)) << depth;
    }
    EXPECT_FALSE(PushGUIClipRect(1, 1, 40, 40, kNone, false, 1.0f));
    EXPECT_EQ(GetGUIClipDepth(), 9);
    EXPECT_EQ(GetGUIClipWidth(), 40);
}

TEST_F(GUIDrawTest, FillsAndAlphasOfNestedRectangles)
{
    // A red fill in the left half; the right half stays black.
    ASSERT_TRUE(PushGUIClipRect(0, 0, 32, 64, kRed, false, 1.0f));
    PopGUIClipRect();
    EXPECT_TRUE(ColourNear(16, 32, 255, 0, 0));
    EXPECT_TRUE(ColourNear(48, 32, 0, 0, 0));

    // The shade is black at 150/255 whatever the alpha: over red, 255 x 105 / 255.
    ASSERT_TRUE(PushGUIClipRect(0, 0, 32, 32, {kShadeColour, kShadeColour, kShadeColour}, false, 0.5f));
    PopGUIClipRect();
    EXPECT_TRUE(ColourNear(16, 48, 105, 0, 0));

    // Inside two rectangles of alpha 0.5, a red quad draws at a quarter.
    ASSERT_TRUE(PushGUIClipRect(32, 0, 32, 64, kNone, false, 0.5f));
    ASSERT_TRUE(PushGUIClipRect(0, 0, 32, 64, kNone, false, 0.5f));
    EXPECT_FLOAT_EQ(GetGUIAlphaProduct(), 0.25f);
    BatchFullQuad(kRed);
    FlushGUIQuadBatch(1.0f);
    EXPECT_TRUE(ColourNear(48, 32, 63, 0, 0));
}

TEST_F(GUIDrawTest, TintedBatchHoldsEightyFiveQuads)
{
    for (int i = 0; i < 85; ++i) {
        BatchFullQuad(kRed);
    }
    EXPECT_EQ(GetGUIBatchQuadCount(), 85);
    EXPECT_TRUE(ColourNear(32, 32, 0, 0, 0));
    BatchFullQuad(kRed);
    EXPECT_EQ(GetGUIBatchQuadCount(), 1);
    EXPECT_TRUE(ColourNear(32, 32, 255, 0, 0));

    // A change of alpha or of tinting starts a new batch; plain quads hold 102.
    BatchFullQuad(kRed, 0.5f);
    EXPECT_EQ(GetGUIBatchQuadCount(), 1);
    EXPECT_EQ(GetGUIBatchAlpha(), 0.5f);
    for (int i = 0; i < 102; ++i) {
        BatchFullQuad(kNone);
    }
    EXPECT_EQ(GetGUIBatchQuadCount(), 102);
    BatchFullQuad(kNone);
    EXPECT_EQ(GetGUIBatchQuadCount(), 1);
}

TEST(GUIQuadTest, CornersFollowRotationAndFlips)
{
    EXPECT_EQ(GUIBatchQuarterTurns(-90), GUIBatchQuarterTurns(270));
    EXPECT_EQ(GUIBatchQuarterTurns(270), 3);
    EXPECT_EQ(GUIBatchQuarterTurns(350), 0);
    EXPECT_EQ(GUIBatchQuarterTurns(44), 0);
    EXPECT_EQ(GUIBatchQuarterTurns(45), 1);
    EXPECT_EQ(GUIBatchQuarterTurns(1e30f), GUIBatchQuarterTurns(std::fmod(1e30f, 360.0f)));

    struct Case {
        int flags;
        int turns;
        // The texture corner of vertex 0 (top-left of the rectangle).
        float u, v;
    };
    const Case cases[] = {
        {0, 0, 0, 1}, {4, 0, 0, 0}, {8, 0, 1, 1}, {12, 0, 0, 1}, {0, 1, 1, 1}, {0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        const GUIQuad quad = MakeGUIQuad(c.flags, 0.25f, 0.5f, 0.5f, 0.25f, c.turns);
        EXPECT_EQ(quad.texCoord[0][0], c.u) << c.flags << " " << c.turns;
        EXPECT_EQ(quad.texCoord[0][1], c.v) << c.flags << " " << c.turns;
        EXPECT_EQ(quad.position[0][0], 0.25f);
        EXPECT_EQ(quad.position[0][1], 0.5f);
        EXPECT_EQ(quad.position[2][0], 0.75f);
        EXPECT_EQ(quad.position[2][1], 0.25f);
    }
}

} // namespace
