// The director's static cameras and the camera model's animation names: at
// most 50 cameras, none read outside the count, values that are not numbers
// or a field of view outside (0, 180) kept out; the four groups of names
// with their shared 29th shot.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gui/CQVGuiInGameDirector.h"

namespace {

// Stores cameras with bad values and with bad indexes, then reads them back. Bad values are
// replaced one by one, so the camera keeps its id; bad indexes are ignored on writing and give
// null on reading.
TEST(DialogueCameraTest, TheStaticCameraTableHoldsFiftyAndReadsNothingOutsideItsCount)
{
    CQVGuiInGameDirector director;
    EXPECT_EQ(director.SetStaticCameraCount(2), 1);
    EXPECT_EQ(director.SetStaticCameraCount(51), 0) << "refused";
    EXPECT_EQ(director.GetStaticCameraCount(), 2) << "the count stays";

    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    StaticCamera odd;
    odd.id = 7;
    odd.position = Vector{kNan, 1.0f, 2.0f};
    odd.orientation = Quaternion{kNan, 0.0f, 0.0f, 0.0f};
    odd.pitch = std::numeric_limits<float>::infinity();
    odd.height = kNan;
    // Both ends of the range are excluded: 180 here and 0 in the next camera are each replaced by
    // 55.
    odd.fieldOfView = 180.0f;
    odd.micRange = kNan;
    director.SetStaticCamera(1, odd);
    StaticCamera wide;
    wide.id = 3;
    wide.fieldOfView = 0.0f;
    director.SetStaticCamera(0, wide);
    // With a count of 2 the valid indexes are 0 and 1, so this write and the next must change
    // nothing.
    director.SetStaticCamera(2, wide);
    director.SetStaticCamera(-1, wide);

    const StaticCamera* const kept = director.GetStaticCamera(1);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->id, 7);
    EXPECT_EQ(kept->position, (Vector{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(kept->orientation.w, 1.0f);
    EXPECT_EQ(kept->pitch, 0.0f);
    EXPECT_EQ(kept->height, 0.0f);
    EXPECT_EQ(kept->micRange, 0.0f);
    EXPECT_EQ(kept->fieldOfView, 55.0f);
    EXPECT_EQ(director.GetStaticCamera(0)->fieldOfView, 55.0f);
    EXPECT_EQ(director.GetStaticCamera(2), nullptr) << "at the count";
    EXPECT_EQ(director.GetStaticCamera(-1), nullptr);
    EXPECT_EQ(director.GetStaticCamera(50), nullptr);
    // The search by id gives the same pointer as the read by index, not a copy.
    EXPECT_EQ(director.FindStaticCamera(7), kept);
    EXPECT_EQ(director.FindStaticCamera(8), nullptr);
}

TEST(DialogueCameraTest, CameraAnimationNumbersNameTheCameraModelsAnimations)
{
    struct Case {
        std::int32_t number;
        const char* name;
    };
    // Groups start at 1000, 1200, 1400 and 1600, with the endings none, w, l and wl. The offset
    // plus one is the shot, so 1127 gives 128, except that offset 28 shares shot 39 with offset
    // 38. Offsets from 128 up to the next group, such as 1128 and 1399, name nothing.
    const Case cases[] = {{1000, "cut001"}, {1028, "cut039"}, {1038, "cut039"}, {1127, "cut128"},
                          {1128, "none"},   {999, "none"},    {1200, "cut001w"}, {1428, "cut039l"},
                          {1600, "cut001wl"}, {1727, "cut128wl"}, {1728, "none"}, {1399, "none"}};
    for (const Case& c : cases)
        EXPECT_EQ(CQVGuiInGameDirector::GetCameraAnimationName(c.number), CExoText(c.name)) << c.number;
    // Looping is decided by the number alone and starts with the third group, at 1400.
    EXPECT_EQ(CQVGuiInGameDirector::IsLoopingCameraAnimation(1400), 1);
    EXPECT_EQ(CQVGuiInGameDirector::IsLoopingCameraAnimation(1399), 0);
}

} // namespace
