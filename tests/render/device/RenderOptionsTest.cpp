/*
 * Checks the render options and the device queries behind them: shadow switches, anisotropy and
 * sample limits, which devices get shadows, tablet scaling and the once-a-second memory reading.
 * Tests install a device profile of their own, a clock set by hand and a memory query that counts
 * its calls. These and the cached device class are process-wide, so TearDown undoes them before
 * the base fixture resets the device.
 */
#include <gtest/gtest.h>

#include "DeviceTestSupport.h"
#include "platform/DisplayMetrics.h"
#include "platform/win32/KernelServices.h"
#include "support/ManualTimeSource.h"

namespace {

using namespace GLRender;

class RenderOptionsTest : public DeviceTest::DeviceFixture {
protected:
    void TearDown() override
    {
        Zel::ResetDeviceProfile();
        ResetDeviceClassCacheForTest();
        UseSystemHousekeepingSources();
        DeviceTest::DeviceFixture::TearDown();
    }
};

TEST_F(RenderOptionsTest, ShadowSwitchesFollowEachOther)
{
    EnableSoftShadows();
    // One call clears both switches, and turning soft shadows on brings plain shadows back with
    // them, so soft shadows are not left on alone.
    DisableShadows();
    EXPECT_EQ(GetRenderOptions().shadows, 0);
    EXPECT_EQ(GetRenderOptions().softShadows, 0);
    EnableSoftShadows();
    EXPECT_EQ(GetRenderOptions().shadows, 1);
    EXPECT_EQ(GetRenderOptions().softShadows, 1);
    // Allowing is not enabling: the call records that soft shadows may be used and turns them off.
    AllowSoftShadows();
    EXPECT_EQ(GetRenderOptions().softShadows, 0);
    EXPECT_EQ(GetRenderOptions().softShadowsAllowed, 1);
}

TEST_F(RenderOptionsTest, AnisotropyAndAntialiasLimits)
{
    // Without the anisotropy extension nothing is accepted.
    EXPECT_EQ(SetAnisotropy(4), 0);
    EXPECT_EQ(GetMaxAnisotropy(), 16);
    EXPECT_EQ(SetAntialiasSamples(8), 0);
    EXPECT_EQ(SetAntialiasSamples(-1), 0);
    EXPECT_EQ(SetAntialiasSamples(0), 1) << "0 needs no multisampling";
    EXPECT_EQ(SetAntialiasSamples(2), 0) << "no multisampling on this device";
    EXPECT_TRUE(IsAntialiasSampleCountValid(0));
    EXPECT_FALSE(IsAntialiasSampleCountValid(4));
    EXPECT_STREQ(GetRendererIdText(), "QVPC 0027");
    EXPECT_STREQ(GetRendererIdText(), "QVPC 0027");
}

TEST_F(RenderOptionsTest, ShadowsFollowTheDeviceModel)
{
    struct Case {
        Zel::DeviceKind kind;
        std::int32_t model;
        int pointWidth;
        bool supported;
    };
    // Phones pass from model 55 and tablets from model 40, but model 0 passes on a phone although
    // it is below the limit. The tablet with model 55 fails at 568 points wide, so the width
    // counts as well as the model. Desktops pass at either width.
    const Case cases[] = {
        {Zel::DeviceKind::Phone, 55, 568, true},   {Zel::DeviceKind::Phone, 54, 568, false},
        {Zel::DeviceKind::Phone, 0, 568, true},    {Zel::DeviceKind::Tablet, 55, 568, false},
        {Zel::DeviceKind::Tablet, 40, 1024, true}, {Zel::DeviceKind::Tablet, 39, 1024, false},
        {Zel::DeviceKind::Desktop, 0, 1024, true}, {Zel::DeviceKind::Desktop, 0, 568, true},
    };
    for (const Case& test : cases) {
        Zel::SetDeviceProfile({test.kind, test.model, test.pointWidth, 320, 1.0});
        // The answer is worked out once and kept, so without this reset each row would get the
        // first row's result.
        ResetDeviceClassCacheForTest();
        EXPECT_EQ(AreShadowsSupported(), test.supported)
            << static_cast<int>(test.kind) << " model " << test.model << " width " << test.pointWidth;
    }
    // Computed once: a later change of device does not change it.
    Zel::SetDeviceProfile({Zel::DeviceKind::Phone, 54, 568, 320, 1.0});
    // The profile just set is the second row's, which gives false when worked out afresh; true is
    // the answer kept from the last row.
    EXPECT_TRUE(AreShadowsSupported());
}

TEST_F(RenderOptionsTest, RetinaTabletTestAndScaling)
{
    Zel::SetDeviceProfile({Zel::DeviceKind::Phone, 60, 568, 320, 2.0});
    EXPECT_FALSE(IsRetinaTabletScreen()) << "a phone-size screen is not a tablet's";
    Zel::SetDeviceProfile({Zel::DeviceKind::Tablet, 60, 1024, 768, 2.0});
    EXPECT_TRUE(IsRetinaTabletScreen());
    Zel::SetDeviceProfile({Zel::DeviceKind::Tablet, 60, 1024, 768, 1.0});
    EXPECT_FALSE(IsRetinaTabletScreen());
    EXPECT_TRUE(IsGammaSupported());

    struct Case {
        std::int32_t width, height, scaledWidth, scaledHeight;
    };
    // Sizes grow by 1.4 and lose their fraction: 1024 gives 1433.6, stored as 1433, and 1 gives
    // 1.4, stored as 1. Negative sizes are scaled too, -15 to -21.
    for (const Case& test : {Case{1024, 768, 1433, 1075}, Case{1000, 500, 1400, 700}, Case{1, 1, 1, 1},
                             Case{-15, 0, -21, 0}}) {
        std::int32_t width = test.width;
        std::int32_t height = test.height;
        ScaleToRetinaTabletSize(width, height);
        EXPECT_EQ(width, test.scaledWidth);
        EXPECT_EQ(height, test.scaledHeight);
    }
    EnableSaturationEffect();
    EXPECT_TRUE(IsSaturationEffectOn());
}

// Each memory-status query reports 1 KB more available than the last.
int g_memoryQueries = 0;

SIZE_T CountingMemoryStatus(MEMORYSTATUS* status)
{
    // The nth query reports n times 1024 bytes, so the figure in KB equals the number of queries
    // and shows which reading is in use.
    ++g_memoryQueries;
    status->dwAvailPhys = static_cast<SIZE_T>(g_memoryQueries) * 1024;
    return status->dwAvailPhys;
}

TEST_F(RenderOptionsTest, TheFrameHousekeepingReadsTheFreeMemoryOnceASecond)
{
    Zel::Test::ManualTimeSource clock;
    g_memoryQueries = 0;
    SetHousekeepingSources(clock, &CountingMemoryStatus);
    struct Case {
        std::uint32_t milliseconds;
        int queries;
    };
    // The first housekeeping reads; the tick count wraps past 2^32 - 1.
    const Case cases[] = {
        {5000, 1},       {5999, 1},       {6000, 2},          {6000, 2},
        {9000, 3},       {0xFFFFFE00, 4}, {0xFFFFFE00 + 999, 4}, {0xFFFFFE00 + 1000, 5},
    };
    // A new reading needs 1000 ms since the last: 5999 - 5000 is 999 and gives none, 6000 does. In
    // the last row 0xFFFFFE00 + 1000 wraps to 488, yet the unsigned difference is still 1000, so
    // it reads; comparing the tick counts directly would miss it.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.milliseconds);
        clock.milliseconds = test.milliseconds;
        RenderFrameHousekeeping();
        EXPECT_EQ(g_memoryQueries, test.queries);
        EXPECT_EQ(GetAvailableMemoryKB(), static_cast<float>(test.queries));
    }
    // New sources are read at once.
    SetHousekeepingSources(clock, &CountingMemoryStatus);
    // The clock has not moved since the last row, so this sixth query comes from setting the
    // sources alone.
    RenderFrameHousekeeping();
    EXPECT_EQ(g_memoryQueries, 6);
    // The housekeeping follows later changes to the test's clock, so it must let go of it before
    // that local variable ends.
    UseSystemHousekeepingSources();
    RenderFrameHousekeeping();
    EXPECT_GT(GetAvailableMemoryKB(), 6.0f) << "the device's own figure";
}

} // namespace
