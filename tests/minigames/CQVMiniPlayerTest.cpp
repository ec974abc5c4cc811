// The player's steering and the followers' collisions: the tunnel, the
// turret's wrapping angles, the banking and its animations, the inertia of
// the input, the touches of trigger and solid enemies, damage, healing and
// death; the sound listener that follows the car.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MiniGameFixture.h"
#include "audio/SoundTestSupport.h"
#include "render/scene/Behavior.h"
#include "render/scene/Camera.h"
#include "support/ManualTimeSource.h"

namespace {

using namespace MiniGameTest;
using DataTools::GffField;

// Drives a loaded mini-game by hand and checks how the player and the enemies move, touch and die.
// Steering goes in through ApplyMovementInput and takes effect in UpdatePlayerMovement, so the
// tests call them in that order, or let RunFrames advance whole frames. Collision tests place the
// models directly with Sweep and then ask CollideWithFollowers. Tests that end in a death note the
// object's index beforehand, because afterwards the object table is what can still be asked about
// it.
class MiniPlayerTest : public MiniGameFixture {
protected:
    // The gob's place now counts as the last frame's; then it moves.
    static void Sweep(Gob& gob, const Vector& from, const Vector& to)
    {
        // The start must be set before SettlePlacement, or the sweep would begin wherever the gob
        // stood before. Equal ends make a gob that stands still.
        gob.SetPosition(from);
        gob.SettlePlacement();
        gob.SetPosition(to);
    }
    static bool Plays(Gob& gob, const char* animation)
    {
        // FindAnimation needs somewhere to write the time and length; what counts here is whether
        // it finds the animation at all.
        float time = 0.0f;
        float length = 0.0f;
        return gob.FindAnimation(animation, &time, &length) != nullptr;
    }
};

TEST_F(MiniPlayerTest, TheTunnelHoldsTheOffsetAroundTheStartAndATurretsInfiniteAngleWraps)
{
    DataTools::MiniGameBlock race = RaceBlock();
    race.player.fields = {GffField::Float("TunnelXPos", 2), GffField::Float("TunnelXNeg", -2),
                          GffField::Float("Start_Offset_X", 1)};
    ASSERT_TRUE(LoadArea(race));
    EXPECT_FLOAT_EQ(Player().GetOffset().x, 1.0f);
    // The limits are relative to the start offset: 1 + 2 = 3 and 1 - 2 = -1, so the allowed range
    // is -1 to 3 and not -2 to 2.
    EXPECT_FLOAT_EQ(Player().ClampOffset({5, 0, 0}).x, 3.0f);
    EXPECT_FLOAT_EQ(Player().ClampOffset({-4, 0, 0}).x, -1.0f);
    Game().Start();
    RunFrames(60, 1.0f / 30.0f, {1, 0, 0});
    EXPECT_FLOAT_EQ(Player().GetOffset().x, 3.0f) << "held right";
    // The offset has to reach the visible car too, as the translation of a behavior on its model.
    // The cast relies on the lookup by type id returning that very type.
    const auto* const shift = static_cast<const CVorBehaviorAttachTranslate*>(
        Player().GetFirstModel()->GetBehavior(CVorBehaviorAttachTranslate::kTypeId));
    ASSERT_NE(shift, nullptr);
    EXPECT_FLOAT_EQ(shift->translation.x, 3.0f);

    DataTools::MiniGameBlock turret = RaceBlock(CQVMiniGame::kTypeTurret);
    turret.player.fields = {GffField::ResName("Camera", kTurret), GffField::Vector("TunnelInfinite", 1, 0, 0)};
    ASSERT_TRUE(LoadArea(turret));
    ASSERT_NE(Player().GetTurretModel(), nullptr);
    struct Case {
        float in, out;
    };
    // Angles wrap into one turn by whole multiples of 360, however far out they are: 1000 - 720 =
    // 280 and -1000 + 1080 = 80.
    for (const Case c : {Case{-10, 350}, Case{365, 5}, Case{1000, 280}, Case{-1000, 80}}) {
        EXPECT_FLOAT_EQ(Player().ClampOffset({c.in, 0, 0}).x, c.out) << c.in;
    }
}

TEST_F(MiniPlayerTest, TheBankSnapsUpThenDecaysAndItsLevelPlaysTheBankingAnimation)
{
    ASSERT_TRUE(LoadArea(RaceBlock()));
    Game().SetBank(0.232f);
    // Input is applied once for two updates. The first update snaps and takes off its 0.01
    // seconds, 0.235 - 0.01 = 0.225; the second has no fresh input and just takes off another
    // 0.01.
    Game().ApplyMovementInput({0, 0, 0}, 0.01f);
    Game().UpdatePlayerMovement(0.01f);
    EXPECT_NEAR(Game().GetBank(), 0.225f, 1e-6f) << "snapped to 0.235, less a step";
    Game().UpdatePlayerMovement(0.01f);
    EXPECT_NEAR(Game().GetBank(), 0.215f, 1e-6f) << "settled: no second snap";
    EXPECT_EQ(Player().GetBankLevel(), 7);
    Game().SetBank(0.24f);
    Game().ApplyMovementInput({1, 0, 0}, 0.02f);
    Game().UpdatePlayerMovement(0.02f);
    // This is 0.235 plus the step of 0.02, not 0.24 plus the step.
    EXPECT_FLOAT_EQ(Game().GetBank(), 0.255f) << "held beyond the full bank";

    Gob& car = *Player().GetFirstModel();
    struct Case {
        std::int32_t level, stored;
        const char* animation;
    };
    // Levels are held to 10, the sign picks the right or left animation, and the number is padded
    // to two digits. Level 0 plays the ready animation instead of a bank.
    for (const Case c : {Case{12, 10, "BankR_10"}, Case{-3, -3, "BankL_03"}, Case{0, 0, "Ready_01"}}) {
        Player().SetBankLevel(c.level, false);
        EXPECT_EQ(Player().GetBankLevel(), c.stored);
        EXPECT_TRUE(Plays(car, c.animation)) << c.animation;
    }
}

TEST_F(MiniPlayerTest, UnderAConstantInputTheOffsetsVelocityTendsToTheInputTimesMovementPerSec)
{
    DataTools::MiniGameBlock block = RaceBlock();
    // Five seconds at up to 3 units a second would run into an ordinary tunnel wall and stop the
    // offset; the infinite axis leaves it free.
    block.player.fields = {GffField::Vector("TunnelInfinite", 1, 0, 0)};
    ASSERT_TRUE(LoadArea(block));
    const float step = 1.0f / 30.0f;
    float before = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        before = Player().GetOffset().x;
        Game().ApplyMovementInput({0.5f, 0, 0}, step);
        Game().UpdatePlayerMovement(step);
    }
    // The last frame's change over its duration is the velocity, due to settle at 3 units a
    // second. The tolerance covers what the inertia has not yet caught up.
    EXPECT_NEAR((Player().GetOffset().x - before) / step, 0.5f * 6.0f, 0.01f);

    // Without MovementPerSec the input has no inertia to step.
    block.fields = {GffField::Float("MovementPerSec", 0.0f)};
    ASSERT_TRUE(LoadArea(block));
    Game().ApplyMovementInput({1, 0, 0}, step);
    Game().UpdatePlayerMovement(step);
    // The exact comparison would also fail on NaN, which a division by the zero rate could
    // produce.
    EXPECT_EQ(Player().GetOffset().x, 0.0f);
}

TEST_F(MiniPlayerTest, TriggersReportTouchesSolidEnemiesBumpOnlyWithBumpingAndTheHighestBumpHurtsHalf)
{
    DataTools::MiniGameBlock block = RaceBlock();
    block.player.fields = {GffField::Float("Sphere_Radius", 1), GffField::Int32("Bump_Damage", 20),
                           GffField::Vector("TunnelInfinite", 1, 1, 1)};
    block.enemies = {Rival({GffField::Float("Sphere_Radius", 1), GffField::UInt8("Trigger", 1)})};
    ASSERT_TRUE(LoadArea(block));
    CQVMiniEnemy& trigger = *Game().GetEnemy(0);
    std::vector<std::int32_t> enemies = Game().GetEnemyIndices();
    Sweep(*Player().GetFirstModel(), {0, 0, 0}, {0, 1, 0});
    Sweep(*trigger.GetFirstModel(), {1, 0, 0}, {1, 0, 0});
    // The spheres of radius 1 are 1 apart at the start, well inside their reach of 2. The touch is
    // recorded on both sides, yet a trigger is not counted as a bump, pushes nobody and costs no
    // hit points.
    EXPECT_EQ(Player().CollideWithFollowers(enemies, true), 0);
    EXPECT_EQ(trigger.GetLastCollidedFollowerIndex(), Player().GetIndex());
    EXPECT_EQ(Player().GetLastCollidedFollowerIndex(), trigger.GetIndex());
    EXPECT_EQ(Player().GetOffset(), (Vector{0, 0, 0}));
    EXPECT_EQ(Player().GetHitPoints(), 100);

    for (const bool bumping : {false, true}) {
        block.fields = {GffField::UInt8("DoBumping", bumping ? 1 : 0)};
        block.enemies = {Rival({GffField::Float("Sphere_Radius", 1), GffField::Int32("Bump_Damage", 10)}),
                         Rival({GffField::Float("Sphere_Radius", 1), GffField::Int32("Bump_Damage", 30)})};
        ASSERT_TRUE(LoadArea(block));
        // Every load makes new enemies, so the indices must be fetched again.
        enemies = Game().GetEnemyIndices();
        Sweep(*Player().GetFirstModel(), {0, 0, 0}, {0, 1, 0});
        Sweep(*Game().GetEnemy(0)->GetFirstModel(), {1, 0, 0}, {1, 0, 0});
        Sweep(*Game().GetEnemy(1)->GetFirstModel(), {-1, 0, 0}, {-1, 0, 0});
        EXPECT_EQ(Player().CollideWithFollowers(enemies, true), bumping ? 2 : 0) << bumping;
        // The bumps of 10 and 30 do not add up: the higher one counts and is halved, 100 - 15 =
        // 85. Each enemy takes the player's 20 in full.
        EXPECT_EQ(Player().GetHitPoints(), bumping ? 85 : 100) << bumping;
        EXPECT_EQ(Game().GetEnemy(0)->GetHitPoints(), bumping ? 80 : 100) << bumping;
        EXPECT_EQ(Game().GetEnemy(1)->GetHitPoints(), bumping ? 80 : 100) << bumping;
        EXPECT_EQ(Player().WasBumped(), bumping) << bumping;
    }
}

TEST_F(MiniPlayerTest, DamageHalvesForThePlayerAndADeadEnemyLeavesWhenItsModelsHaveDied)
{
    DataTools::MiniGameBlock block = RaceBlock();
    block.enemies = {Rival()};
    ASSERT_TRUE(LoadArea(block));
    Game().Start();
    CQVMiniEnemy& rival = *Game().GetEnemy(0);
    const std::int32_t index = rival.GetIndex();
    Player().TakeDamage(-7);
    EXPECT_EQ(Player().GetHitPoints(), 97);
    rival.TakeDamage(-7);
    EXPECT_EQ(rival.GetHitPoints(), 93);
    rival.TakeDamage(-100);
    EXPECT_TRUE(rival.IsDying());
    EXPECT_EQ(Game().GetEnemyCount(), 0) << "out of the list at its death";
    // The dying enemy has left the list but still exists, so the reference is valid here. After
    // the frames below it must not be used; the saved index is.
    rival.TakeDamage(-100);
    RunFrames(20);
    EXPECT_EQ(GetMiniGameObjectTable().GetObject(index), nullptr) << "gone after \"donedie\"";
}

TEST_F(MiniPlayerTest, ADeadPlayerLeavesTheControllerWhenItsCarHasDiedAndGoesAtTheNextUpdate)
{
    ASSERT_TRUE(LoadArea(RaceBlock()));
    Game().Start();
    CQVMiniPlayer* const player = &Player();
    const std::int32_t index = player->GetIndex();
    player->HandleObstacleHit(false);
    EXPECT_EQ(player->GetModelCount(), 1) << "the car plays \"die\"";
    RunFrames(20);
    EXPECT_EQ(Game().GetPlayer(), nullptr);
    EXPECT_EQ(GetMiniGameObjectTable().GetObject(index), nullptr);
}

// The listener of a running race stands between the camera on the car's
// hook and the car, three quarters of the way to the car, and faces as the
// camera looks; once the player is gone it stands at the camera.
TEST_F(MiniPlayerTest, TheListenerFollowsTheCarFromTheCameraAndStaysWithTheCameraOnceThePlayerIsGone)
{
    Zel::Test::LoopbackDevice loopback;
    ASSERT_TRUE(loopback.IsReady());
    Zel::Test::ManualTimeSource clock;
    CExoSoundSystem sound(loopback.GetContext(), clock);
    ASSERT_TRUE(LoadArea(RaceBlock()));
    std::unique_ptr<Camera> camera(Camera::Create("camera"));
    camera->SetScene(m_area->GetScene());
    Game().SetCamera(camera.get());
    Game().Start();
    RunFrames(15);
    const auto listener = [] {
        ALfloat place[3] = {};
        ALfloat facing[6] = {};
        alGetListenerfv(AL_POSITION, place);
        // OpenAL returns six floats for the orientation, the facing direction first and the up
        // direction after it; the first three are enough here.
        alGetListenerfv(AL_ORIENTATION, facing);
        return std::pair{Vector{place[0], place[1], place[2]}, Vector{facing[0], facing[1], facing[2]}};
    };
    const auto expectNear = [](const Vector& a, const Vector& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
    };
    Game().UpdateListener(sound);
    const Vector eye = camera->GetPosition();
    const Vector car = Player().GetPosition();
    // These two checks keep the test meaningful: with the camera and car at one place, any point
    // between them would pass.
    EXPECT_GT(car.y, 1.0f) << "the car has gone some way along its track";
    EXPECT_GT((car - eye).Magnitude(), 2.0f) << "the camera rides behind the car";
    const auto [place, front] = listener();
    expectNear(place, eye + (car - eye) * 0.75f, "three quarters of the way from the camera to the car");
    // The camera looks along its own negative z axis, so turning (0, 0, -1) by its orientation
    // gives the view direction.
    expectNear(front, RotateVector(camera->GetOrientation(), Vector{0.0f, 0.0f, -1.0f}), "the camera's view");

    Game().SetPlayer(nullptr);
    Game().UpdateListener(sound);
    expectNear(listener().first, camera->GetPosition(), "at the camera without a player");
    Game().SetCamera(nullptr);
}

} // namespace
