// The module camera's steering: the chase of the camera's own follow after
// the player's heading (mode 0 past 30 degrees down to 1, mode 2 never
// passing it), the hold an input puts on the chase until the player stands
// idle again, the camera collision with the area's rooms (pulled in short of
// a wall, eased back out and the distance forgotten, the limits dropped when
// a wall is nearer than the minimum, the zoom dropped at the limits) and the
// re-aim's search for a side from which the player is seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCAreaDescription.h"
#include "client/CQVCCreature.h"
#include "client/CQVBehaviorCameraCombat.h"
#include "client/CQVCModule.h"
#include "client/CQVCameraFreeLook.h"
#include "client/CQVCameraNavigate.h"
#include "client/CQVCameraOnAStick.h"
#include "client/CQVClientOptions.h"
#include "datatools/BinaryModelWriter.h"
#include "datatools/RuleTableSet.h"
#include "exobase/Quaternion.h"
#include "game/CGameObjectTable.h"
#include "render/models/ModelCache.h"
#include "render/models/ModelTestSupport.h"
#include "render/scene/Behavior.h"
#include "render/scene/Camera.h"
#include "server/app/ServerCoreFixture.h"
#include "support/ScopedRules.h"

namespace {

// The walls of the test rooms (WalledRoomModel's mask bits).
constexpr unsigned kWest = 1u << 0;
constexpr unsigned kEast = 1u << 1;
constexpr unsigned kSouth = 1u << 2;
constexpr unsigned kNorth = 1u << 3;
constexpr unsigned kRoomWalls[] = {0, kEast, kEast | kWest, kEast | kWest | kNorth, kEast | kWest | kNorth | kSouth};
constexpr float kFrame = 0.05f;
constexpr std::int32_t kIdle = 10002;
constexpr std::int32_t kWalking = 10040;

// A facing of the heading in degrees (0 along +y, positive toward -x).
Vector FacingOf(float heading)
{
    const float radians = heading * kDegreesToRadians;
    return {-std::sin(radians), std::cos(radians), 0.0f};
}

float Gap(float heading, float yaw)
{
    return std::remainder(heading - yaw, 360.0f);
}

class CameraSteeringTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        Zel::Test::WriteRuleTables(m_folder / "tables", set);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:tables"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        ASSERT_NE(ModelTest::Load(DataTools::WriteBinaryModel(DataTools::CubeModel("zt_body"))), nullptr);
        CClientAppCore& core = Core();
        core.options = std::make_unique<CQVClientOptions>();
        CQVCModule& module = core.CreateModule();
        module.SetOptions(core.options.get());
        module.CreateCamera();
    }

    void TearDown() override
    {
        Core().loadedModule = nullptr;
        Core().clientModule.reset();
        for (const std::string& room : m_rooms)
            ModelTest::Release(FindCachedModel(room.c_str()));
        ModelTest::Release(FindCachedModel("zt_body"));
        CQVCModule::followLimits = {};
        CQVCModule::followCollision = {};
        CQVCModule::closeFollowCollision = {};
        m_rules.reset();
        ServerCoreFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_app.GetCore(); }
    CQVCModule& Module() { return *Core().clientModule; }
    Camera& TheCamera() { return *Module().GetCamera(); }
    CVorBehaviorCameraFollow& Follow() { return *TheCamera().GetBehavior()->AsCameraFollow(); }

    // The area: a room for each set of walls, 50 units apart along x, so
    // that a camera up to 20 away from a room's middle meets only that
    // room's walls; the player standing in it.
    void BuildArea()
    {
        auto area = std::make_unique<CQVCArea>();
        area->LoadFromDescription(CQVCAreaDescription{});
        area->SetObjectTable(Core().objectTable.get());
        for (std::size_t index = 0; index < std::size(kRoomWalls); ++index) {
            const std::string room = "zt_walls" + std::to_string(kRoomWalls[index]);
            ASSERT_NE(ModelTest::Load(DataTools::WriteBinaryModel(DataTools::WalledRoomModel(room, kRoomWalls[index]))),
                      nullptr);
            m_rooms.push_back(room);
            ASSERT_EQ(area->BuildRoom(CResName(room.c_str()), RoomOrigin(kRoomWalls[index])),
                      static_cast<std::int32_t>(index));
        }
        CQVCArea& made = *area;
        Module().SetArea(std::move(area));
        TheCamera().SetScene(made.GetScene());

        m_player = new CQVCCreature();
        m_player->SetObjectId(kClientObjectIdBit | 0x40);
        ASSERT_TRUE(m_player->LoadModel(CExoText("zt_body"), CQVCAnimBase::kPartModel, 0));
        m_player->AttachToScene(made.GetScene());
        ASSERT_TRUE(m_player->AddToObjectTable(*Core().objectTable));
        m_player->SetArea(&made);
        Core().SetPlayerCreatureId(m_player->GetId());
    }

    static Vector RoomOrigin(unsigned walls)
    {
        const auto found = std::find(std::begin(kRoomWalls), std::end(kRoomWalls), walls);
        return {50.0f * static_cast<float>(found - std::begin(kRoomWalls)), 0.0f, 0.0f};
    }

    // The player in the room of the walls at the place (room coordinates)
    // facing the heading, followed by the camera's own follow in the camera
    // mode (0 chase, 2 close chase); nothing remembered.
    void Enter(unsigned walls, const Vector& place, float heading, std::uint8_t mode = 0)
    {
        if (m_player == nullptr)
            BuildArea();
        CQVCModule::followCollision = {};
        CQVCModule::closeFollowCollision = {};
        m_player->SetPosition(RoomOrigin(walls) + place);
        m_player->SetOrientation(FacingOf(heading));
        Core().options->cameraMode = mode;
        Module().followedId = m_player->GetId();
        Module().UpdateCameraMode(0.0f);
        // Steep enough for the tests' low cameras (the chase's preset has
        // set its own limits).
        CQVCModule::followLimits.maxPitch = 89.0f;
        Module().SetCameraTarget(m_player->GetId(), 0);
        Module().modeChanged = 0;
        Module().movedFlag = 0;
        Module().chaseHold = 0;
        Module().chaseTurning = 0;
        Module().chaseRelease = 0;
        ASSERT_NE(TheCamera().GetBehavior()->AsCameraFollow(), nullptr);
    }

    // The player moves within the room of the walls.
    void MoveTo(unsigned walls, const Vector& place) { m_player->SetPosition(RoomOrigin(walls) + place); }

    // The follow state at the yaw, pitch and distance, and the camera there.
    void Aim(float yaw, float pitch, float distance)
    {
        Follow().yaw = yaw;
        Follow().pitch = pitch;
        Follow().distance = distance;
        TheCamera().ForceUpdate(kFrame);
    }

    // One frame of the camera: the distance update with the zoom, the
    // camera's update and the moved flag cleared; the zoom left.
    float Frame(float zoom = 0.0f, float seconds = kFrame)
    {
        const float left = Module().UpdateCameraDistance(seconds, zoom);
        TheCamera().ForceUpdate(seconds);
        Module().movedFlag = 0;
        return left;
    }

    void ChaseFrame(bool close, float seconds)
    {
        if (close)
            Module().UpdateCloseChaseCamera(seconds);
        else
            Module().UpdateChaseCamera();
        TheCamera().ForceUpdate(seconds);
        Module().movedFlag = 0;
    }

    float Remembered() const { return CQVCModule::followCollision.rememberedDistance; }

    CClientExoApp m_app;
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::vector<std::string> m_rooms;
    CQVCCreature* m_player = nullptr;
};

// ---- Chase ----

TEST_F(CameraSteeringTest, TheChaseStartsPastThirtyDegreesAndTurnsToWithinOne)
{
    struct Case {
        float heading;
        float yaw;
        bool turns;
    };
    const Case cases[] = {
        {20.0f, 0.0f, false}, {-25.0f, 0.0f, false}, {40.0f, 0.0f, true}, {-40.0f, 0.0f, true},
        // Across the half turn: the shorter way round.
        {170.0f, -170.0f, false}, {160.0f, -160.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        Enter(0, {5.0f, 5.0f, 0.0f}, c.heading);
        Aim(c.yaw, 40.0f, 8.0f);
        const float start = Gap(c.heading, Follow().yaw);
        ChaseFrame(false, 0.1f);
        if (!c.turns) {
            EXPECT_EQ(Module().chaseTurning, 0);
            EXPECT_NEAR(Follow().yaw, c.yaw, 1e-4f) << "no turn inside 30 degrees";
            continue;
        }
        EXPECT_EQ(Module().chaseTurning, 1);
        for (int frame = 0; frame < 200 && Module().chaseTurning != 0; ++frame) {
            const float gap = Gap(c.heading, Follow().yaw);
            ASSERT_GT(gap * start, 0.0f) << "the chase never passes the heading";
            ChaseFrame(false, 0.1f);
        }
        EXPECT_EQ(Module().chaseTurning, 0);
        EXPECT_LE(std::abs(Gap(c.heading, Follow().yaw)), 1.0f);
        EXPECT_GT(std::abs(Gap(c.heading, Follow().yaw)), 0.0f) << "it stops once within a degree";
    }
}

TEST_F(CameraSteeringTest, TheCloseChaseNeverPassesTheHeadingItsLastRateTheGapOverTheFrame)
{
    struct Case {
        float heading;
        float yaw;
        float seconds;
        float rate;
    };
    const Case cases[] = {
        // Five times the gap, unless the step would pass the heading.
        {10.0f, 0.0f, 0.1f, 50.0f},
        {10.0f, 0.0f, 0.5f, 20.0f},
        {-10.0f, 0.0f, 0.5f, -20.0f},
        // At most half a turn a second.
        {60.0f, 0.0f, 0.1f, 180.0f},
        // Across the half turn the rate takes the whole difference, which
        // comes to the heading all the same.
        {179.0f, -179.0f, 0.5f, 716.0f},
        // No time: nothing to divide by.
        {10.0f, 0.0f, 0.0f, 50.0f},
        // Within a degree: no turn.
        {0.5f, 0.0f, 0.1f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " from " << c.yaw << " in " << c.seconds);
        Enter(0, {5.0f, 5.0f, 0.0f}, c.heading, 2);
        Aim(c.yaw, 40.0f, 6.0f);
        Module().UpdateCloseChaseCamera(c.seconds);
        EXPECT_NEAR(Follow().yawRate, c.rate, 1e-2f);
        EXPECT_EQ(Module().chaseTurning, c.rate != 0.0f ? 1 : 0);
        EXPECT_TRUE(std::isfinite(Follow().yawRate));
    }

    // A turn of 60 degrees in frames of 0.3 s: the second step would pass
    // the heading and lands on it instead.
    Enter(0, {5.0f, 5.0f, 0.0f}, 60.0f, 2);
    Aim(0.0f, 40.0f, 6.0f);
    ChaseFrame(true, 0.3f);
    EXPECT_NEAR(Follow().yaw, 54.0f, 1e-3f);
    Module().UpdateCloseChaseCamera(0.3f);
    EXPECT_NEAR(Follow().yawRate, 6.0f / 0.3f, 1e-3f) << "the gap over the frame's time";
    TheCamera().ForceUpdate(0.3f);
    Module().movedFlag = 0;
    EXPECT_NEAR(Gap(60.0f, Follow().yaw), 0.0f, 1e-3f);
    ChaseFrame(true, 0.3f);
    EXPECT_EQ(Module().chaseTurning, 0);

    // In frames of a tenth it halves the gap each frame, never passing it,
    // until within a degree.
    Enter(0, {5.0f, 5.0f, 0.0f}, 60.0f, 2);
    Aim(0.0f, 40.0f, 6.0f);
    for (int frame = 0; frame < 50; ++frame) {
        ChaseFrame(true, 0.1f);
        ASSERT_GT(Gap(60.0f, Follow().yaw), 0.0f) << "frame " << frame;
    }
    EXPECT_LE(Gap(60.0f, Follow().yaw), 1.0f);
    EXPECT_EQ(Module().chaseTurning, 0);
}

TEST_F(CameraSteeringTest, AnInputHoldsTheChaseUntilThePlayerStandsIdleAgain)
{
    Enter(0, {5.0f, 5.0f, 0.0f}, 40.0f);
    Aim(0.0f, 40.0f, 8.0f);
    m_player->ClientSetAnimation(kIdle, 0.0f);
    Module().AddPitchInput(0.5f);
    EXPECT_EQ(Module().movedFlag, 1);
    ChaseFrame(false, 0.1f);
    EXPECT_EQ(Module().chaseHold, 1);
    EXPECT_EQ(Module().chaseTurning, 0);

    const auto turnsAfter = [&](std::int32_t animation) {
        m_player->ClientSetAnimation(animation, 0.0f);
        Module().UpdateChaseCamera();
        const bool turned = Module().chaseTurning != 0;
        TheCamera().ForceUpdate(0.1f);
        Module().movedFlag = 0;
        return turned;
    };
    EXPECT_FALSE(turnsAfter(kIdle)) << "still standing where the input left him";
    EXPECT_FALSE(turnsAfter(kWalking)) << "walking off";
    EXPECT_EQ(Module().chaseRelease, 1);
    EXPECT_TRUE(turnsAfter(kIdle)) << "idle again: the chase goes on";
    EXPECT_EQ(Module().chaseHold, 0);

    // Turning and zooming hold it too; an input of nothing does not.
    Module().TurnByStick(0.0f);
    Module().AddZoomInput(0.0f);
    EXPECT_EQ(Module().movedFlag, 0);
    Module().TurnByPointer(0.2f, 0.1f);
    EXPECT_EQ(Module().movedFlag, 1);
    Module().UpdateChaseCamera();
    EXPECT_EQ(Module().chaseHold, 1);
}

// Each input goes to the behaviour the module's camera mode runs: the stick
// camera's inputs, the navigate camera's rates (-60 a unit), the free look's
// pitch and the player's turn, and in combat the combat camera's turns.
TEST_F(CameraSteeringTest, EachInputGoesToTheBehaviourOfTheModulesMode)
{
    BuildArea();
    CQVCameraOnAStick* const stick = Module().GetStickCamera();
    ASSERT_NE(stick, nullptr);
    Module().AddPitchInput(0.5f);
    Module().TurnByPointer(0.3f, 0.1f);
    EXPECT_FLOAT_EQ(stick->pitchInput, 0.5f);
    EXPECT_FLOAT_EQ(stick->pointerYawInput, 0.3f);
    EXPECT_FLOAT_EQ(stick->stickYawInput, 0.0f);
    Module().TurnByStick(0.4f);
    EXPECT_FLOAT_EQ(stick->pointerYawInput, 0.0f);
    EXPECT_FLOAT_EQ(stick->stickYawInput, 0.4f);

    ASSERT_EQ(Module().UseNavigateCamera(), 1);
    auto* const navigate = Module().GetCameraBehavior<CQVCameraNavigate>();
    ASSERT_NE(navigate, nullptr);
    Module().AddPitchInput(0.5f);
    Module().TurnByPointer(0.25f, 0.1f);
    EXPECT_FLOAT_EQ(navigate->pitchRate, -30.0f);
    EXPECT_FLOAT_EQ(navigate->yawRate, -15.0f);
    Module().TurnByStick(-0.5f);
    EXPECT_FLOAT_EQ(navigate->yawRate, 30.0f);

    ASSERT_EQ(Module().StartFreeLook(m_player->GetId()), 1);
    auto* const freeLook = Module().GetCameraBehavior<CQVCameraFreeLook>();
    ASSERT_NE(freeLook, nullptr);
    Module().AddPitchInput(0.2f);
    Module().TurnByStick(0.6f);
    EXPECT_FLOAT_EQ(freeLook->pitchInput, 0.2f);
    EXPECT_FLOAT_EQ(m_player->GetTurnInput(), -0.6f);
    // His update turns him by it: 0.6 of 90 degrees a second, to the right.
    const float heading = HeadingDegreesOf(m_player->GetOrientation());
    m_player->Update(0.5f);
    EXPECT_NEAR(Gap(HeadingDegreesOf(m_player->GetOrientation()), heading), -27.0f, 0.01f);

    Core().combatCameraOn = 1;
    ASSERT_EQ(Module().PushCombatCamera(), 1);
    auto* const combat = Module().GetCameraBehavior<CQVBehaviorCameraCombat>();
    ASSERT_NE(combat, nullptr);
    Module().TurnByStick(0.5f);
    EXPECT_FLOAT_EQ(combat->stickTurnInput, -0.5f);
    EXPECT_FLOAT_EQ(combat->pointerTurnInput, 0.0f);
    // The pointer turns it only while over the world, the mouse look off.
    Core().pointerOverWorld = 1;
    Module().TurnByPointer(0.3f, 0.1f);
    EXPECT_FLOAT_EQ(combat->pointerTurnInput, -0.3f);
    EXPECT_FLOAT_EQ(combat->stickTurnInput, 0.0f);
    Core().pointerOverWorld = 0;
    Module().TurnByPointer(0.3f, 0.1f);
    EXPECT_FLOAT_EQ(combat->pointerTurnInput, 0.0f);
    Core().combatCameraOn = 0;
}

// ---- Collision ----

// The player at x 1 of a room with its east wall at x 8, the camera east of
// him, 10 away at a pitch of 80: the wall stands between them.
TEST_F(CameraSteeringTest, AWallPullsTheCameraInShortOfItThenItEasesBackAndForgets)
{
    Enter(kEast, {1.0f, 5.0f, 0.0f}, 90.0f);
    Aim(90.0f, 80.0f, 10.0f);
    const float toWall = 7.0f / std::sin(80.0f * kDegreesToRadians);
    EXPECT_EQ(Frame(0.0f), 0.0f);
    EXPECT_NEAR(Follow().distance, toWall - 0.001f, 2e-4f) << "0.001 on the player's side of the wall";
    EXPECT_FLOAT_EQ(Remembered(), 10.0f);
    EXPECT_EQ(Follow().clampDistance, 1.0f);
    EXPECT_LT(TheCamera().GetPosition().x, RoomOrigin(kEast).x + 8.0f);

    // Past the wall, the camera eases out by 3.5 times the gap a second.
    MoveTo(kEast, {8.5f, 5.0f, 0.0f});
    TheCamera().ForceUpdate(kFrame);
    const float pulled = Follow().distance;
    Frame(0.0f);
    EXPECT_NEAR(Follow().distance, pulled + (10.0f - pulled) * 3.5f * kFrame, 1e-3f);
    float last = Follow().distance;
    for (int frame = 0; frame < 200 && Remembered() != 0.0f; ++frame) {
        Frame(0.0f);
        ASSERT_GE(Follow().distance, last);
        ASSERT_LE(Follow().distance, 10.0f);
        last = Follow().distance;
    }
    EXPECT_FLOAT_EQ(Follow().distance, 10.0f);
    EXPECT_EQ(Remembered(), 0.0f) << "back at its distance, the camera forgets it";
}

TEST_F(CameraSteeringTest, AWallNearerThanTheMinimumDropsTheLimitsAndTheZoom)
{
    struct Case {
        float zoom;
        float remembered;
    };
    // Zooming in forgets the distance before the minimum raises it.
    const Case cases[] = {{0.0f, 10.0f}, {0.5f, 5.0f}, {-0.5f, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        Enter(kEast, {5.0f, 5.0f, 0.0f}, 90.0f);
        Aim(90.0f, 80.0f, 10.0f);
        EXPECT_EQ(Frame(c.zoom), 0.0f) << "the zoom is dropped";
        EXPECT_NEAR(Follow().distance, 3.0f / std::sin(80.0f * kDegreesToRadians) - 0.001f, 2e-4f);
        EXPECT_EQ(Follow().clampDistance, 0.0f) << "the limits go off for the frame";
        EXPECT_FLOAT_EQ(Remembered(), c.remembered);
    }
}

TEST_F(CameraSteeringTest, ZoomingInAtTheMinimumAndOutAtTheMaximumIsDropped)
{
    struct Case {
        float distance;
        float zoom;
        float left;
    };
    const Case cases[] = {
        {5.0f, 1.0f, 0.0f},   {5.0f, -1.0f, -1.0f}, {10.0f, 1.0f, 1.0f},
        {10.0f, -1.0f, -1.0f}, {20.0f, -1.0f, 0.0f}, {20.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " at " << c.distance);
        Enter(0, {5.0f, 5.0f, 0.0f}, 90.0f);
        Aim(90.0f, 80.0f, c.distance);
        EXPECT_EQ(Module().UpdateCameraDistance(kFrame, c.zoom), c.left);
        EXPECT_EQ(Follow().distance, c.distance) << "no wall: the distance stays";
    }
}

TEST_F(CameraSteeringTest, ZoomingOutStopsShortOfAWallBehindTheCamera)
{
    // The east wall 3 beyond the player, the camera 2 out: the zoom out
    // ends on the player's side of the wall.
    Enter(kEast, {5.0f, 5.0f, 0.0f}, 90.0f);
    CQVCModule::followLimits.minDistance = 1.0f;
    Follow().minDistance = 1.0f;
    Aim(90.0f, 80.0f, 2.0f);
    EXPECT_EQ(Frame(-1.0f), 0.0f);
    EXPECT_NEAR(Follow().distance, 3.0f / std::sin(80.0f * kDegreesToRadians) - 0.001f, 2e-4f);
    EXPECT_EQ(Remembered(), 0.0f);
    EXPECT_EQ(Follow().clampDistance, 1.0f);
}

TEST_F(CameraSteeringTest, WithoutTheFollowStateOrThePlayerTheDistanceUpdateHandsBackItsZoom)
{
    // The stick camera has a follow state of its own; no behaviour, none.
    EXPECT_EQ(Module().UpdateCameraDistance(kFrame, 0.5f), 0.5f) << "no player";
    TheCamera().SetBehavior(nullptr);
    EXPECT_EQ(Module().UpdateCameraDistance(kFrame, 0.5f), 0.0f) << "no follow state";
    // A re-aim waiting keeps the zoom as it is.
    Module().reaimRequest = 1;
    EXPECT_EQ(Module().UpdateCameraDistance(kFrame, 0.5f), 0.5f);
    Module().reaimRequest = 0;
    // Values that are not finite count as none.
    Enter(kEast, {1.0f, 5.0f, 0.0f}, 90.0f);
    Aim(90.0f, 80.0f, 10.0f);
    EXPECT_EQ(Module().UpdateCameraDistance(std::nanf(""), INFINITY), 0.0f);
    Module().AddZoomInput(std::nanf(""));
    Module().AddPitchInput(INFINITY);
    EXPECT_EQ(Follow().zoomRate, 0.0f);
    EXPECT_EQ(Follow().pitchRate, 0.0f);
    TheCamera().ForceUpdate(kFrame);
    EXPECT_TRUE(TheCamera().GetPosition().IsFinite());
}

// ---- Re-aim ----

// The player faces west, so the camera behind him stands east: blocked, the
// re-aim tries the opposite side, then a quarter turn to the south-facing
// yaw (-90), then to the north-facing one (+90), and with all four walls
// the camera stays.
TEST_F(CameraSteeringTest, ABlockedReAimTriesTheOppositeSideThenAQuarterTurnEachWay)
{
    struct Case {
        unsigned walls;
        std::int32_t found;
        float yaw;
    };
    const Case cases[] = {
        {0, 0, 0.0f},
        {kEast, 1, 270.0f},
        {kEast | kWest, 1, 0.0f},
        {kEast | kWest | kNorth, 1, 180.0f},
        {kEast | kWest | kNorth | kSouth, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walls);
        Enter(c.walls, {5.0f, 5.0f, 0.0f}, 90.0f);
        Aim(0.0f, 80.0f, 10.0f);
        float yaw = -1.0f;
        float pitch = -1.0f;
        EXPECT_EQ(Module().FindClearCameraYaw(yaw, pitch, kFrame), c.found);
        EXPECT_EQ(Module().chaseHold, 1);
        EXPECT_EQ(Module().chaseTurning, 0);
        EXPECT_FLOAT_EQ(Follow().yaw, 90.0f) << "behind the player first";
        if (c.found != 0) {
            EXPECT_NEAR(yaw, c.yaw, 1e-3f);
            EXPECT_FLOAT_EQ(pitch, 80.0f);
        } else {
            EXPECT_EQ(yaw, -1.0f) << "nothing written";
        }
    }
}

// The module's update carries a camera target's re-aim out once: the clear
// side's yaw and the pitch go to the follow state.
TEST_F(CameraSteeringTest, TheModulesUpdateTurnsTheCameraToTheClearSideOnce)
{
    Enter(kEast, {5.0f, 5.0f, 0.0f}, 90.0f);
    Aim(0.0f, 80.0f, 10.0f);
    Module().reaimRequest = 1;
    Module().Update(kFrame);
    EXPECT_EQ(Module().reaimRequest, 0);
    EXPECT_NEAR(Follow().yaw, 270.0f, 1e-3f);
    EXPECT_NEAR(Follow().pitch, 80.0f, 1e-3f);
    EXPECT_EQ(Module().chaseHold, 1) << "the chase waits for the player to move";
}

TEST_F(CameraSteeringTest, ThePredictionNeedsTheFollowedModel)
{
    Vector point;
    EXPECT_EQ(Module().PredictCameraPosition(point, kFrame), 0);
    Enter(0, {5.0f, 5.0f, 0.0f}, 90.0f);
    Aim(90.0f, 80.0f, 10.0f);
    ASSERT_EQ(Module().PredictCameraPosition(point, kFrame), 1);
    const float pitch = 80.0f * kDegreesToRadians;
    EXPECT_NEAR(point.x, RoomOrigin(0).x + 5.0f + 10.0f * std::sin(pitch), 1e-3f);
    EXPECT_NEAR(point.y, 5.0f, 1e-3f);
    EXPECT_NEAR(point.z, 1.0f + 10.0f * std::cos(pitch), 1e-3f);
}

} // namespace
