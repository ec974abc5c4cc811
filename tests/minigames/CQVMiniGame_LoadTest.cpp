// Loading the area file's "MiniGame" block through the client area: the
// settings and their defaults and ranges, the player and its models, the
// layout's tracks, the loops, the speed ramp and what fails the area.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "render/scene/AnimationPlayRecord.h"
#include "render/scene/Camera.h"

namespace {

using namespace MiniGameTest;
using DataTools::GffField;
using DataTools::GffStruct;

// Builds a mini-game block in memory, alters the fields under test, passes it to LoadArea and
// reads the outcome back through Game(), Player() and the enemies. The load's result is asserted
// before anything else is read, since a refused block leaves the area without a mini-game to ask.
// Tests with a table of cases load one area after another on the same fixture, so a value left
// over from the previous load would show up as a failure. Start() is called just where a playing
// track animation is examined.
class MiniGameLoadTest : public MiniGameFixture {};

TEST_F(MiniGameLoadTest, ATypeOutsideRacingAndTurretKeepsNoTypeARacingPlayerAndNoCameraHook)
{
    ASSERT_TRUE(LoadArea(RaceBlock(5)));
    EXPECT_EQ(Game().GetType(), CQVMiniGame::kTypeNone);
    EXPECT_EQ(Game().GetMovementPerSec(), 0.0f);
    EXPECT_EQ(Game().GetAttachMode(), 0);
    EXPECT_EQ(Player().GetTurretModel(), nullptr);
    std::unique_ptr<Camera> camera(Camera::Create("camera"));
    Game().SetCamera(camera.get());
    EXPECT_EQ(camera->GetBehavior(), nullptr);
    // The game is owned by the fixture and outlives this local camera, so the camera is detached
    // before its unique_ptr destroys it.
    Game().SetCamera(nullptr);
}

TEST_F(MiniGameLoadTest, TheSettingsTakeTheirDefaultsOrderTheClipsAndRefuseWhatIsOutOfRange)
{
    struct Case {
        const char* what;
        std::vector<GffField> fields;
        std::optional<GffStruct> mouse;
        float nearClip, farClip, viewAngle, movement;
        std::int32_t axisX, axisY, bumpPlane;
    };
    // NaN makes every ordered comparison false, so a range check that merely looks for values too
    // low or too high would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Clip planes are repaired: 50 and 10 come back as 10 and 50, and a near clip of 0 becomes
    // 0.01. Other bad values fall back to the default: an angle of 180 gives 65, plane 4 gives 0
    // while plane 3 is kept, and axis 4 gives 0, which its flip leaves at 0. A flip negates a
    // valid axis, so 2 becomes -2.
    const Case cases[] = {
        {"defaults", {}, std::nullopt, 0.1f, 100.0f, 65.0f, 6.0f, 0, 0, 0},
        {"clips swapped", {GffField::Float("Near_Clip", 50.0f), GffField::Float("Far_Clip", 10.0f)}, std::nullopt,
         10.0f, 50.0f, 65.0f, 6.0f, 0, 0, 0},
        {"near clip held off 0", {GffField::Float("Near_Clip", 0.0f)}, std::nullopt, 0.01f, 100.0f, 65.0f, 6.0f, 0,
         0, 0},
        {"angles and planes out of range",
         {GffField::Float("CameraViewAngle", 180.0f), GffField::UInt32("Bump_Plane", 4),
          GffField::Float("MovementPerSec", nan)},
         std::nullopt, 0.1f, 100.0f, 65.0f, 6.0f, 0, 0, 0},
        {"flips", {GffField::UInt32("Bump_Plane", 3)},
         GffStruct{0,
                   {GffField::UInt32("AxisX", 2), GffField::UInt8("FlipAxisX", 1), GffField::UInt32("AxisY", 4),
                    GffField::UInt8("FlipAxisY", 1)}},
         0.1f, 100.0f, 65.0f, 6.0f, -2, 0, 3},
    };
    for (const Case& c : cases) {
        DataTools::MiniGameBlock block = RaceBlock();
        block.fields = c.fields;
        block.mouse = c.mouse;
        ASSERT_TRUE(LoadArea(block)) << c.what;
        float nearClip = 0.0f;
        float farClip = 0.0f;
        Game().GetClipPlanes(nearClip, farClip);
        EXPECT_FLOAT_EQ(nearClip, c.nearClip) << c.what;
        EXPECT_FLOAT_EQ(farClip, c.farClip) << c.what;
        EXPECT_FLOAT_EQ(Game().GetViewAngle(), c.viewAngle) << c.what;
        EXPECT_FLOAT_EQ(Game().GetMovementPerSec(), c.movement) << c.what;
        EXPECT_EQ(Game().GetAxisX(), c.axisX) << c.what;
        EXPECT_EQ(Game().GetAxisY(), c.axisY) << c.what;
        EXPECT_EQ(Game().GetBumpPlane(), c.bumpPlane) << c.what;
    }
}

TEST_F(MiniGameLoadTest, OnlyAMissingPlayerModelOrTrackFailsTheArea)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::uint8_t>> models;
        std::string track;
        bool loads;
    };
    // A model that cannot be made does not fail the load, but a list with no usable name does. The
    // name holding a path is refused outright, unlike the unknown plain name above it.
    const Case cases[] = {{"every model name empty", {{"", 1}, {"", 0}}, kTrack, false},
                          {"one model of two", {{"", 1}, {kCar, 1}}, kTrack, true},
                          {"a model that cannot be made", {{"zt_nothing", 1}}, kTrack, true},
                          {"no track", {{kCar, 1}}, "", false},
                          {"a folder as the model", {{"../zt_car", 1}}, kTrack, false}};
    for (const Case& c : cases) {
        DataTools::MiniGameBlock block = RaceBlock();
        block.player.models = c.models;
        block.player.track = c.track;
        EXPECT_EQ(LoadArea(block), c.loads) << c.what;
        // The two cases that load come before two that fail, so this also checks that a failed
        // load does not leave the earlier mini-game in place.
        EXPECT_EQ(m_area->GetMiniGame() != nullptr, c.loads) << c.what;
    }
    DataTools::MiniGameBlock turret = RaceBlock(CQVMiniGame::kTypeTurret);
    EXPECT_FALSE(LoadArea(turret)) << "a turret game without its turret";
}

TEST_F(MiniGameLoadTest, FollowersOnTracksOfOneNameStandAtTheFirstLayoutPlace)
{
    WriteLayout({{kTrack, 3, 4, 0}, {kTrack, 9, 9, 0}, {kEnemyTrack, 2, 0, 0}});
    DataTools::MiniGameBlock block = RaceBlock();
    DataTools::MiniGameFollower rival = Rival();
    rival.track = kTrack;
    block.enemies = {rival};
    ASSERT_TRUE(LoadArea(block, false));
    EXPECT_EQ(Game().GetTrackCount(), 2);
    // Both followers name the track that the layout lists twice; the row at (3, 4, 0) wins over
    // the later one at (9, 9, 0) for each of them.
    EXPECT_EQ(Player().GetTrack()->GetPosition(), (Vector{3, 4, 0}));
    ASSERT_NE(Game().GetEnemy(0), nullptr);
    EXPECT_EQ(Game().GetEnemy(0)->GetTrack()->GetPosition(), (Vector{3, 4, 0}));
    EXPECT_EQ(Game().GetEnemy(1), nullptr);
}

TEST_F(MiniGameLoadTest, LoopsAreCountedDownByThePlayerAndRefusedBeyondOneByAnEnemy)
{
    DataTools::MiniGameBlock block = RaceBlock();
    block.player.fields = {GffField::Int32("Num_Loops", 3)};
    block.enemies = {Rival({GffField::Int32("Num_Loops", 3)}), Rival()};
    ASSERT_TRUE(LoadArea(block));
    EXPECT_EQ(Player().GetNumLoops(), 3);
    EXPECT_EQ(Game().GetEnemy(0)->GetNumLoops(), 1);
    EXPECT_EQ(Game().GetEnemy(1)->GetNumLoops(), 1);
    Game().Start();
    const auto trackFlags = [&] {
        const auto& stack = Player().GetTrack()->GetAnimationStack();
        // An empty stack gives -1, which masked with 0x1FF is 511. That equals neither value
        // expected below, so a missing animation fails the test instead of passing unnoticed.
        return stack.empty() ? -1 : static_cast<std::int32_t>(stack.front()->flags);
    };
    EXPECT_EQ(trackFlags() & 0x1FF, 4 + 0x100);
    // Three loop events take the count from 3 to 2 and then 1, where it stays: the last loop is
    // never counted down to 0.
    const std::int32_t expected[] = {2, 1, 1};
    for (const std::int32_t loops : expected) {
        CQVTrackFollower::FollowerEventCallback(Player().GetTrack(), "loop", &Player());
        EXPECT_EQ(Player().GetNumLoops(), loops);
    }
    EXPECT_EQ(trackFlags() & 0x1FF, 17);
}

TEST_F(MiniGameLoadTest, TheAccelerationComesFromTheSpeedsReadAndTheSecondsGiven)
{
    struct Case {
        const char* what;
        std::vector<GffField> fields;
        float acceleration, minimum, maximum;
    };
    // The rate is the speed difference over the seconds: (150 - 50) / 2 = 50. Without a minimum
    // the result is 75.5, which is (150 + 1) / 2, so the absent speed enters the sum as -1
    // although the player then reports 100. Absent seconds give 0, while seconds of 0 give the
    // whole difference, 100, instead of a division by zero.
    const Case cases[] = {
        {"both speeds", {GffField::Float("Accel_Secs", 2), GffField::Float("Minimum_Speed", 50), GffField::Float("Maximum_Speed", 150)}, 50.0f, 50.0f, 150.0f},
        {"no minimum", {GffField::Float("Accel_Secs", 2), GffField::Float("Maximum_Speed", 150)}, 75.5f, 100.0f, 150.0f},
        {"no seconds", {GffField::Float("Minimum_Speed", 50), GffField::Float("Maximum_Speed", 150)}, 0.0f, 50.0f, 150.0f},
        {"at once", {GffField::Float("Accel_Secs", 0), GffField::Float("Minimum_Speed", 50), GffField::Float("Maximum_Speed", 150)}, 100.0f, 50.0f, 150.0f},
    };
    for (const Case& c : cases) {
        DataTools::MiniGameBlock block = RaceBlock();
        block.player.fields = c.fields;
        ASSERT_TRUE(LoadArea(block)) << c.what;
        EXPECT_FLOAT_EQ(Player().GetAcceleration(), c.acceleration) << c.what;
        EXPECT_FLOAT_EQ(Player().GetMinimumSpeed(), c.minimum) << c.what;
        EXPECT_FLOAT_EQ(Player().GetMaximumSpeed(), c.maximum) << c.what;
    }
}

TEST_F(MiniGameLoadTest, HitPointsCapHealingAtTheirLoadedValueUntilAMaximumIsGiven)
{
    DataTools::MiniGameBlock block = RaceBlock();
    block.player.fields = {GffField::UInt32("Hit_Points", 80)};
    block.enemies = {Rival({GffField::UInt32("Hit_Points", 80), GffField::UInt32("Max_HPs", 100)})};
    ASSERT_TRUE(LoadArea(block));
    EXPECT_EQ(Player().GetMaxHitPoints(), 80);
    CQVMiniEnemy& rival = *Game().GetEnemy(0);
    // A positive amount heals: 80 + 50 would be 130, and the given maximum holds it at 100.
    rival.TakeDamage(50);
    EXPECT_EQ(rival.GetHitPoints(), 100);
    rival.TakeDamage(-7);
    EXPECT_EQ(rival.GetHitPoints(), 93);
    // The player takes half, and the half is cut to a whole number: 7 becomes 3, so 80 drops to
    // 77.
    Player().TakeDamage(-7);
    EXPECT_EQ(Player().GetHitPoints(), 77);
}

} // namespace
