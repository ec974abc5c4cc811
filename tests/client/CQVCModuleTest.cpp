// The client module: its load from the server's module block (the hak
// archive, the camera, the load screen), and its camera modes: the combat
// camera, free look and what giving the camera back rebuilds, the navigate
// camera, a camera target, and the camera shake.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVBehaviorCameraCombat.h"
#include "client/CQVBehaviorCameraDialog.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVCameraDeath.h"
#include "client/CQVCameraFreeLook.h"
#include "client/CQVCameraNavigate.h"
#include "client/CQVClientOptions.h"
#include "datatools/Archives.h"
#include "datatools/BinaryModelWriter.h"
#include "datatools/RuleTableSet.h"
#include "game/CGameObjectTable.h"
#include "net/CQVMessage.h"
#include "platform/WinRuntime.h"
#include "render/models/ModelTestSupport.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/Scene.h"
#include "resources/ResourceManagerFixture.h"
#include "support/MessageBytes.h"
#include "support/ScopedRules.h"

namespace {

using DataTools::SetCells;
using Zel::Test::Name16;
using Zel::Test::Text;
using Zel::Test::U32;

// The leader is the creature AddLeader makes. The companion exists only in the tests that add it,
// so elsewhere its id serves as one without a creature.
constexpr ObjectId kLeader = kClientObjectIdBit | 0x21;
constexpr ObjectId kCompanion = kClientObjectIdBit | 0x22;
// These three repeat what SetUp writes into appearance row 0 and must be changed together with it.
constexpr float kLeaderDistance = 6.5f;
// HEIGHT 1.6 plus CameraHeightOffset 0.2.
constexpr float kLeaderHeight = 1.8f;
constexpr std::int32_t kLeaderEffect = 7;

// The module block the server writes: the module's file name, its name
// (a localised text), the minutes per hour, the hak and the second name.
std::string ModuleBlock(const std::string& hak)
{
    // The byte 7 is the minutes per hour; the load test finds it again in the world timer. The
    // second name comes last, so cutting the block's last byte cuts that name.
    return Text("zel_quay") + U32(0) + Text("The Quay") + "\x07" + Name16(hak) + Name16("quay_intro");
}

// Each test gets a client with an empty module, one appearance row and one model. Most then call
// AddLeader for a followed creature with a stick camera, switch modes through the module, and read
// the result from three places that have to agree: the camera's behavior, the mode in the options
// and the saved camera record.
class ClientModuleTest : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        // The load looks for the hak by name under this alias, so a test has to write its archive
        // into the "hak" folder.
        m_system.GetPathAliases().AddAlias("HAK", (std::string(kFolder) + "\\hak").c_str());
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::TwoDATable& appearance = set.tables["appearance"].table;
        // The standard rows go, so that row 0 holds nothing but the cells set here.
        appearance.rows.clear();
        SetCells(appearance, 0, {{"ModelName", "zt_body"}, {"HEIGHT", "1.6"}, {"CameraHeightOffset", "0.2"},
                                 {"CameraDistance", "6.5"}, {"FreeLookEffect", "7"}});
        Zel::Test::WriteRuleTables(m_folder / "tables", set);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:tables"));
        // Made once the tables are written and their folder is a source, so the appearance row
        // above is part of the rules.
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        ASSERT_NE(ModelTest::Load(DataTools::WriteBinaryModel(DataTools::CubeModel("zt_body"))), nullptr);
        m_scene.reset(Scene::New("zt_module"));
        m_client = std::make_unique<CClientExoApp>();
        Core().options = std::make_unique<CQVClientOptions>();
        Core().CreateModule();
    }

    void TearDown() override
    {
        // The client goes first, because its creatures are attached to the scene and use the
        // model. The scene follows, then the model, then the rules; another order would take away
        // something still in use.
        m_client.reset();
        m_scene.reset();
        ModelTest::Release(FindCachedModel("zt_body"));
        m_rules.reset();
        ResourceManagerFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client->GetCore(); }
    // Looks the module up at each call, so it follows when a test replaces the module. A reference
    // kept from before would not.
    CQVCModule& Module() { return *Core().clientModule; }
    CQVClientOptions& Options() { return *Core().options; }

    // Feeds the block to the module as a message from the server. The result is 1 for a module
    // loaded and 0 for a block refused.
    std::int32_t Load(const std::string& block)
    {
        CQVMessage message;
        message.BeginRead(reinterpret_cast<const std::uint8_t*>(block.data()),
                          static_cast<std::uint32_t>(block.size()), CQVMessage::kNoPlayer, 1);
        return Module().LoadModule(message, m_client.get());
    }

    // A creature of appearance row 0 standing at the point, facing +x, in
    // the client's table and the test's scene.
    CQVCCreature& AddCreature(ObjectId id, const Vector& at)
    {
        auto made = std::make_unique<CQVCCreature>();
        made->SetObjectId(id);
        made->AttachToScene(m_scene.get());
        EXPECT_TRUE(made->LoadAppearance(0));
        made->SetPosition(at);
        made->SetOrientation(Vector{1.0f, 0.0f, 0.0f});
        EXPECT_TRUE(made->AddToObjectTable(*m_client->GetObjectTable()));
        // Held by the unique_ptr while it is being set up and released once it is in the client's
        // table, through which it is found from here on.
        return *made.release();
    }

    // The party leader with the camera (the stick in mode 3) on it.
    CQVCCreature& AddLeader()
    {
        // Stands at (4, 6, 0) facing +x; the positions expected in the tests are worked out from
        // this.
        CQVCCreature& leader = AddCreature(kLeader, Vector{4.0f, 6.0f, 0.0f});
        Core().party.AddMember(kLeader);
        Module().CreateCamera();
        // With the 1 the stick swings behind the leader; with 0 it would keep its heading.
        Module().SetCameraTarget(kLeader, 1);
        return leader;
    }

    // Needs a creature under the id: the lookup's result is used without a check.
    Gob* ModelOf(ObjectId id) { return Core().GetCreatureById(id)->GetModelPart(CQVCAnimBase::kPartModel); }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<CClientExoApp> m_client;
};

TEST_F(ClientModuleTest, AModuleLoadsWithOrWithoutItsHakAndShowsItsLoadScreenAndForgetsTheLastCameraCollision)
{
    // The archive holds one text file, which is looked for at the end to prove that the hak was
    // really added.
    Write("hak/quaystones.hak",
          DataTools::BuildErf({.kind = DataTools::ErfKind::Hak, .entries = {{"quaystone", kTypeTxt, "stone"}}}));
    for (const char* hak : {"", "quaystones"}) {
        Core().clientModule.reset();
        Core().loadedModule = nullptr;
        CQVCModule& module = Core().CreateModule();
        // Mode 0 is set beforehand so that the stick's mode found after the load can only come
        // from the load.
        Options().SetCameraMode(0);
        // What the camera collision kept from the last module's places
        // means nothing in this one.
        CQVCModule::followCollision = {Vector{40.0f, 12.0f, 1.0f}, 7.5f};
        CQVCModule::closeFollowCollision = {Vector{3.0f, 4.0f, 2.0f}, 6.0f};
        // The counter is taken just before the load; a changed value afterwards means that the
        // load touched the resource sources.
        const std::uint32_t sources = Manager().GetSourceGeneration();
        ASSERT_EQ(Load(ModuleBlock(hak)), 1) << hak;
        for (const CQVCModule::CollisionMemory& memory :
             {CQVCModule::followCollision, CQVCModule::closeFollowCollision}) {
            EXPECT_EQ(memory.distanceTarget, Vector{});
            EXPECT_EQ(memory.rememberedDistance, 0.0f);
        }
        // Both sides are false for the empty name and true for "quaystones".
        EXPECT_EQ(Manager().GetSourceGeneration() != sources, *hak != '\0') << "no hak leaves the sources alone";
        EXPECT_EQ(module.GetHakName().GetText(), CExoText(hak));
        EXPECT_EQ(Options().cameraMode, CQVCModule::kCameraModeStick);
        ASSERT_NE(module.GetCamera(), nullptr);
        EXPECT_NE(module.GetStickCamera(), nullptr);
        // After the load the bar has passed its first two stages, so it stands at the sum of their
        // shares.
        EXPECT_EQ(Core().loadScreen.barPosition, m_client->GetLoadBarStageShare(0) + m_client->GetLoadBarStageShare(1));
        EXPECT_EQ(Core().worldTimer.GetMinutesPerHour(), 7u);
    }
    // The round with the hak was the last one, so its archive is still among the sources.
    EXPECT_TRUE(Manager().HasResource(CResName("quaystone"), kTypeTxt)) << "the hak serves its files";
}

TEST_F(ClientModuleTest, AHakThatCannotBeAddedOrABlockCutShortBuildsNothing)
{
    // One byte short, at the end of the second name.
    std::string cut = ModuleBlock("");
    cut.pop_back();
    // A hak with no archive, a name that is a path step, a block too short by one byte and one too
    // long by one byte. The last shows that a block must be used up exactly.
    for (const std::string& block : {ModuleBlock("nosuchhak"), ModuleBlock(".."), cut, ModuleBlock("") + "x"}) {
        // Area and camera are put in before each load, so that finding none afterwards shows that
        // the failed load cleared them away.
        Module().SetArea(std::make_unique<CQVCArea>());
        Module().CreateCamera();
        const std::uint32_t sources = Manager().GetSourceGeneration();
        EXPECT_EQ(Load(block), 0);
        EXPECT_EQ(Module().GetArea(), nullptr);
        EXPECT_EQ(Module().GetCamera(), nullptr);
        EXPECT_EQ(Manager().GetSourceGeneration(), sources);
    }
}

TEST_F(ClientModuleTest, GivingTheCameraBackInCombatAlwaysGivesTheCombatCamera)
{
    AddLeader();
    Module().SaveCamera();
    // Set directly and not through SetCombatCamera, which would switch the camera itself. Here the
    // switch is left to RestoreSavedCamera.
    Core().combatCameraOn = 1;
    // Whatever the options say when the camera is given back, combat decides.
    for (std::int32_t mode : {CQVCModule::kCameraModeStick, CQVCModule::kCameraModeFreeLook, 0}) {
        Options().SetCameraMode(static_cast<std::uint8_t>(mode));
        EXPECT_EQ(Module().RestoreSavedCamera(), 1);
        const auto* const combat = Module().GetCameraBehavior<CQVBehaviorCameraCombat>();
        ASSERT_NE(combat, nullptr);
        EXPECT_EQ(combat->GetFollowed(), ModelOf(kLeader));
        EXPECT_EQ(Options().cameraMode, CQVCModule::kCameraModeCombat);
    }
    // The combat camera stands behind the leader, high, looking at him.
    Module().GetCamera()->Update(0.05f);
    const Vector eye = Module().GetCamera()->GetPosition();
    // The leader stands at x = 4 and faces +x, so behind him is a smaller x.
    EXPECT_LT(eye.x, 4.0f);
    EXPECT_GT(eye.z, 5.0f);
}

TEST_F(ClientModuleTest, TheCombatCameraSwitchesOnceAndGoesBackToTheSavedStick)
{
    AddLeader();
    // No SaveCamera before this: the switch saves the stick by itself, and the way back at 0
    // depends on that record.
    Core().SetCombatCamera(1);
    EXPECT_EQ(Core().combatCameraOn, 1);
    EXPECT_NE(Module().GetCameraBehavior<CQVBehaviorCameraCombat>(), nullptr);
    ASSERT_EQ(Module().GetSavedCamera().saved, 1) << "the stick was saved";
    Core().SetCombatCamera(0);
    EXPECT_EQ(Core().combatCameraOn, 0);
    const CQVCameraOnAStick* const stick = Module().GetStickCamera();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->GetFollowed(), ModelOf(kLeader));
    // Distance and height are those of the leader's appearance row again.
    EXPECT_FLOAT_EQ(stick->GetDistance(), kLeaderDistance);
    EXPECT_FLOAT_EQ(stick->GetHeight(), kLeaderHeight);
    EXPECT_EQ(Options().cameraMode, CQVCModule::kCameraModeStick);
}

TEST_F(ClientModuleTest, FreeLookWithoutAStickLeavesTheRecordAndGivingBackRebuildsIt)
{
    CQVCCreature& leader = AddLeader();
    CQVCCreature& companion = AddCreature(kCompanion, Vector{9.0f, 9.0f, 0.0f});
    // The record follows the companion; the camera is the combat camera, so
    // free look finds no stick to save.
    CQVCameraOnAStick* const stick = Module().GetStickCamera();
    stick->Bind(companion.GetModelPart(CQVCAnimBase::kPartModel), 1);
    // Values unlike the leader's 6.5 and 1.8, so it can be told whether a later stick comes from
    // the record or from the leader's row.
    stick->SetDistanceAndHeight(3.0f, 1.0f);
    Module().SaveCamera();
    Module().PushCombatCamera();
    ASSERT_EQ(Module().StartFreeLook(kLeader), 1);
    EXPECT_EQ(Options().cameraMode, CQVCModule::kCameraModeFreeLook);
    EXPECT_EQ(Module().GetCameraMode(), CQVCModule::kCameraModeFreeLook);
    const auto* const freeLook = Module().GetCameraBehavior<CQVCameraFreeLook>();
    ASSERT_NE(freeLook, nullptr);
    EXPECT_EQ(freeLook->GetCreatureModel(), leader.GetModelPart(CQVCAnimBase::kPartModel));
    // The effect is the FreeLookEffect of the leader's appearance row.
    EXPECT_EQ(freeLook->GetEffect(), kLeaderEffect);
    // A reference to the module's own record and not a copy, so it shows the record as free look
    // left it.
    const CQVSavedCamera& record = Module().GetSavedCamera();
    EXPECT_EQ(record.followed.Get(), companion.GetModelPart(CQVCAnimBase::kPartModel)) << "the record as it was";
    EXPECT_FLOAT_EQ(record.distance, 3.0f);

    // Given back, the stick goes to whoever leads now, at his distance.
    ASSERT_EQ(Module().RestoreSavedCamera(), 1);
    ASSERT_NE(Module().GetStickCamera(), nullptr);
    // The record still names the companion, but the stick must be on the party's leader, at 6.5
    // and not at the recorded 3.0.
    EXPECT_EQ(Module().GetStickCamera()->GetFollowed(), ModelOf(kLeader));
    EXPECT_FLOAT_EQ(Module().GetStickCamera()->GetDistance(), kLeaderDistance);
    EXPECT_EQ(Options().cameraMode, CQVCModule::kCameraModeStick);

    // A free-look record whose model went is rebuilt behind the leader.
    Module().StartFreeLook(kLeader);
    // The getter gives read access only. The cast lets the test put the record into the state it
    // would have if the followed model had been destroyed: kind free look, nothing followed.
    CQVSavedCamera& saved = const_cast<CQVSavedCamera&>(Module().GetSavedCamera());
    saved.kind = CQVSavedCamera::kKindFreeLook;
    saved.followed.Clear();
    ASSERT_EQ(Module().RestoreSavedCamera(), 1);
    const auto* const rebuilt = Module().GetCameraBehavior<CQVCameraFreeLook>();
    ASSERT_NE(rebuilt, nullptr);
    // With no model in the record, the leader's takes its place.
    EXPECT_EQ(rebuilt->GetCreatureModel(), ModelOf(kLeader));
    EXPECT_EQ(Options().cameraMode, CQVCModule::kCameraModeFreeLook);
}

TEST_F(ClientModuleTest, FreeLookTurnsTheLeaderAwayFromTheStickAndLooksFromHisEyes)
{
    CQVCCreature& leader = AddLeader();
    // One update puts the camera in its place behind the leader. The eye is noted before the
    // switch, since free look moves the camera.
    Module().GetCamera()->Update(0.05f);
    const Vector eye = Module().GetCamera()->GetPosition();
    // This test never adds the companion, so the start fails and must leave the stick in place.
    EXPECT_EQ(Module().StartFreeLook(kCompanion), 0) << "no such creature";
    EXPECT_NE(Module().GetStickCamera(), nullptr);
    ASSERT_EQ(Module().StartFreeLook(kLeader), 1);
    // From the stick's eye to the leader. Only x and y are compared, each divided by the length in
    // the ground plane, because the camera's height must not tilt the leader.
    const Vector away = (leader.GetPosition() - eye);
    const Vector facing = leader.GetOrientation();
    EXPECT_NEAR(facing.x, away.x / std::hypot(away.x, away.y), 1e-4f);
    EXPECT_NEAR(facing.y, away.y / std::hypot(away.x, away.y), 1e-4f);
    // The stick's turn input, once the look runs.
    Module().SetFreeLookTurn(1.0f);
    auto* const look = Module().GetCameraBehavior<CQVCameraFreeLook>();
    ASSERT_NE(look, nullptr);
    // The module turns the sign round: an input of 1 arrives as -1.
    EXPECT_FLOAT_EQ(look->turnInput, -1.0f);
    Module().GetCamera()->Update(0.1f);
    // The leader's feet are at z = 0, so his eyes are at the full 1.8.
    EXPECT_NEAR(Module().GetCamera()->GetPosition().z, kLeaderHeight, 1e-4f);
    // A tenth of a second at the default rate; the yaw is negative because the stored input is.
    EXPECT_NEAR(look->GetLookYaw(), -CQVCameraFreeLook::kDefaultTurnRate * CQVCameraFreeLook::kDegreesPerTurnInput * 0.1f,
                1e-3f);
}

TEST_F(ClientModuleTest, TheNavigateCameraFliesByItsRatesOnlyWhileItsModeRuns)
{
    AddLeader();
    Module().SetNavigateRates({10.0f, 0.0f, 0.0f, 2.0f, 0.0f});
    // Rates set while another camera runs must not bring up the navigate camera.
    EXPECT_EQ(Module().GetCameraBehavior<CQVCameraNavigate>(), nullptr);
    Options().SetCameraMode(CQVCModule::kCameraModeStick);
    // Takes the stick away while the options still name its mode, the state in which the navigate
    // camera must be refused.
    Core().clientModule->GetCamera()->SetBehavior(nullptr);
    EXPECT_EQ(Module().UseNavigateCamera(), 0) << "the stick's mode without a stick";
    Module().SetCameraTarget(kLeader, 1);
    ASSERT_EQ(Module().UseNavigateCamera(), 1);
    EXPECT_EQ(Options().cameraMode, CQVCModule::kCameraModeNavigate);
    Camera& camera = *Module().GetCamera();
    const Vector before = camera.GetPosition();
    // The camera looks along its own -z axis; turned by its orientation this gives a forward
    // vector of length 1.
    const Vector forward = RotateVector(camera.GetOrientation(), Vector{0.0f, 0.0f, -1.0f});
    // A rate of 2 over 0.5 s is a way of exactly 1 unit, so the movement can be compared with the
    // forward vector directly.
    Module().SetNavigateRates({0.0f, 0.0f, 0.0f, 2.0f, 0.0f});
    camera.Update(0.5f);
    const Vector moved = camera.GetPosition() - before;
    EXPECT_NEAR(moved.x, forward.x, 1e-3f);
    EXPECT_NEAR(moved.y, forward.y, 1e-3f);
    EXPECT_NEAR(moved.z, forward.z, 1e-3f);
}

TEST_F(ClientModuleTest, ACameraTargetUnderTheStickTurnsBehindItOnlyWithReaim)
{
    CQVCCreature& leader = AddLeader();
    CQVCameraOnAStick& stick = *Module().GetStickCamera();
    Module().GetCamera()->Update(0.05f);
    EXPECT_EQ(Module().followedId, kLeader);
    EXPECT_NEAR(stick.GetFacing().x, 1.0f, 1e-4f) << "behind the leader's facing";
    // The stick keeps its heading for a target without re-aim.
    leader.SetOrientation(Vector{0.0f, 1.0f, 0.0f});
    Module().SetCameraTarget(kLeader, 0);
    // A step of zero seconds places the camera for the new target without letting time pass, so
    // any turn seen here comes from the target call.
    Module().GetCamera()->Update(0.0f);
    EXPECT_NEAR(stick.GetFacing().x, 1.0f, 1e-4f);
    Module().SetCameraTarget(kLeader, 1);
    Module().GetCamera()->Update(0.0f);
    // The same creature and the same facing as above; the 1 alone makes the stick take up the
    // heading +y.
    EXPECT_NEAR(stick.GetFacing().y, 1.0f, 1e-4f);
    // The camera stands its distance back from the leader's camera point.
    const Vector eye = Module().GetCamera()->GetPosition();
    // Measured from the stick's target point and not from the creature's feet, since the height
    // offset lies between them.
    EXPECT_NEAR((stick.GetTargetPoint() - eye).Magnitude(), kLeaderDistance, 1e-4f);
    // In combat a target changes nothing.
    Core().combatCameraOn = 1;
    Module().SetCameraTarget(kCompanion, 1);
    EXPECT_EQ(Module().followedId, kLeader);
}

TEST_F(ClientModuleTest, AShorterShakeAndASecondJoltAreIgnored)
{
    Module().CreateCamera();
    // The arguments are the delay and the length, both in milliseconds.
    Module().RequestCameraShake(0, 500);
    EXPECT_EQ(Module().GetShake().remaining, 500);
    EXPECT_EQ(Module().GetShake().strength, CQVCModule::kShakeStrength);
    // 300 is less than the 500 left, so the request is dropped whole: its delay of 100 must not be
    // taken over either.
    Module().RequestCameraShake(100, 300);
    EXPECT_EQ(Module().GetShake().remaining, 500) << "shorter than what is left";
    EXPECT_EQ(Module().GetShake().delay, 0);
    // 800 is more than the 500 left and replaces the shake; the -5 becomes a delay of 0.
    Module().RequestCameraShake(-5, 800);
    EXPECT_EQ(Module().GetShake().total, 800);
    EXPECT_EQ(Module().GetShake().delay, 0) << "a time below 0 counts as 0";
    // A length below 0 counts as shorter too, so the 800 stay.
    Module().RequestCameraShake(0, -1);
    EXPECT_EQ(Module().GetShake().total, 800);

    Module().RequestCameraJolt(40);
    EXPECT_EQ(Module().GetJolt().time, CQVCModule::kJoltMilliseconds);
    EXPECT_EQ(Module().GetJolt().strength, 40);
    // Unlike a shake, a jolt gives way to no other while it is pending, not even to a stronger
    // one.
    Module().RequestCameraJolt(90);
    EXPECT_EQ(Module().GetJolt().strength, 40) << "one is pending";
    // The option switched off cancels both; switched on, neither.
    Options().cameraShake = true;
    // A frame of zero seconds, so neither shake nor jolt runs down and what changes is due to the
    // option alone.
    Module().UpdateCameraShake(0.0f);
    EXPECT_EQ(Module().GetJolt().strength, 40);
    EXPECT_EQ(Module().GetShake().remaining, 800);
    Options().cameraShake = false;
    Module().UpdateCameraShake(0.0f);
    EXPECT_EQ(Module().GetJolt().time, 0);
    EXPECT_EQ(Module().GetShake().remaining, 0);
    EXPECT_EQ(Module().GetShake().delay, 0);
}

TEST_F(ClientModuleTest, TheShakeTurnsEachAxisByTheRuntimesDrawsAfterItsDelay)
{
    Module().CreateCamera();
    CQVCameraOnAStick& stick = *Module().GetStickCamera();
    Module().RequestCameraShake(30, 200);
    // 20 ms of the 30 ms delay, which leaves 10; the shake's own 200 ms must not start to run yet.
    Module().UpdateCameraShake(0.02f);
    EXPECT_EQ(Module().GetShake().delay, 10) << "the delay takes the frame";
    EXPECT_EQ(Module().GetShake().remaining, 200);
    EXPECT_FLOAT_EQ(stick.shakeX, 0.0f);

    // The next 40 ms: 10 go to the delay, then the shake runs at r = 200.
    Zel::srand(7);
    // The draws are read ahead from the same seed, one for x and then one for y. Seeding again
    // below makes the shake draw the same two numbers, as long as nothing else draws in between.
    std::vector<int> draws;
    for (int i = 0; i < 2; ++i) {
        draws.push_back(Zel::rand());
    }
    Zel::srand(7);
    Module().UpdateCameraShake(0.04f);
    // The swing at the start of the frame, with all 200 ms left: the cosine term is cos(2π) + 1 =
    // 2, so it begins at twice shakeStrength and fades as the time runs out. The sine gives the
    // swing by shakePeriod, and the last factor turns degrees into radians.
    const float a = CQVCModule::shakeStrength * (std::cos(6.2831853f * 200.0f / 200.0f) + 1.0f) *
                    std::sin(6.2831853f * 200.0f / CQVCModule::shakePeriod) * 0.017453292f;
    // With a swing of 0 the two checks below would pass whatever was drawn.
    EXPECT_NE(a, 0.0f);
    // An odd draw gives -a, an even one leaves the axis still.
    EXPECT_FLOAT_EQ(stick.shakeX, draws[0] % 2 == 1 ? -a : 0.0f);
    EXPECT_FLOAT_EQ(stick.shakeY, draws[1] % 2 == 1 ? -a : 0.0f);
    // Of the 40 ms, 10 end the delay and 30 go to the shake: 200 - 30 = 170.
    EXPECT_EQ(Module().GetShake().remaining, 170);
    // A frame longer than what is left ends the shake, both axes still.
    Module().UpdateCameraShake(1.0f);
    // 1000 ms against the 170 left: the time stops at 0 and does not go below it.
    EXPECT_EQ(Module().GetShake().remaining, 0);
    EXPECT_FLOAT_EQ(stick.shakeX, 0.0f);
    EXPECT_FLOAT_EQ(stick.shakeY, 0.0f);
}

TEST_F(ClientModuleTest, AnOddDrawShakesTheOtherWayAndAnEvenOneNotAtAll)
{
    Module().CreateCamera();
    CQVCameraOnAStick& stick = *Module().GetStickCamera();
    // Seeds whose first two draws are odd and even, and even and odd.
    int found = 0;
    // found collects two bits, 1 for odd then even and 2 for even then odd. The search ends at 3,
    // when both orders have been seen.
    for (unsigned seed = 1; seed < 200 && found != 3; ++seed) {
        Zel::srand(seed);
        const int first = Zel::rand() % 2;
        const int second = Zel::rand() % 2;
        // Two draws of the same parity would treat both axes alike and could not show which draw
        // belongs to which axis.
        if (first == second) {
            continue;
        }
        const int bit = first == 1 ? 1 : 2;
        if ((found & bit) != 0) {
            continue;
        }
        found |= bit;
        Module().RequestCameraShake(0, 1000);
        // The search above has used up the first two draws, so the seed is set again for the shake
        // to get them.
        Zel::srand(seed);
        Module().UpdateCameraShake(0.01f);
        EXPECT_LT(first == 1 ? stick.shakeX : stick.shakeY, 0.0f) << seed;
        EXPECT_FLOAT_EQ(first == 1 ? stick.shakeY : stick.shakeX, 0.0f) << seed;
        // Ten seconds end the shake of one second, so the next seed starts with both axes still.
        Module().UpdateCameraShake(10.0f);
    }
    // Fails if the seeds tried did not yield both orders, as part of the test would then not have
    // run.
    EXPECT_EQ(found, 3);
}

TEST_F(ClientModuleTest, TheDialogueCameraIsPushedOverTheSavedStickAndFramesTheSpeaker)
{
    AddLeader();
    CQVCCreature& companion = AddCreature(kCompanion, Vector{8.0f, 6.0f, 0.0f});
    Module().PushDialogueCamera(2);
    EXPECT_EQ(Options().cameraMode, CQVCModule::kCameraModeDialogue);
    // The push saves the stick by itself, which the restore at the end relies on.
    EXPECT_EQ(Module().GetSavedCamera().saved, 1);
    auto* const dialogue = Module().GetCameraBehavior<CQVBehaviorCameraDialog>();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->GetStyle(), 2);
    // The companion is the speaker and stands at x = 8, the leader at x = 4 with the same y, so a
    // view from the leader's side goes along +x.
    dialogue->SetShot(0, companion.GetModelPart(CQVCAnimBase::kPartModel), ModelOf(kLeader), 0.0f, 0.0f, 0.0f);
    // The mode update leaves a conversation's camera alone.
    Module().UpdateCameraMode(0.05f);
    Module().GetCamera()->Update(0.05f);
    const Vector looking = RotateVector(Module().GetCamera()->GetOrientation(), Vector{0.0f, 0.0f, -1.0f});
    // Close to 1 would be straight along +x; 0.9 leaves room for the camera to stand a little
    // aside.
    EXPECT_GT(looking.x, 0.9f) << "from the leader's side towards the speaker";
    EXPECT_EQ(Module().RestoreSavedCamera(), 1);
    EXPECT_NE(Module().GetStickCamera(), nullptr);
    EXPECT_EQ(Options().cameraMode, CQVCModule::kCameraModeStick);
}

TEST_F(ClientModuleTest, TheModeUpdateInstallsTheModeTheOptionsChoseAndModeOnesLimitsOnce)
{
    AddLeader();
    Module().followedId = kLeader;
    // Only the option changes here; the behavior is exchanged by the next UpdateCameraMode.
    Options().SetCameraMode(CQVCModule::kCameraModeFixedFollow);
    Module().UpdateCameraMode(0.05f);
    EXPECT_EQ(Module().GetCameraMode(), CQVCModule::kCameraModeFixedFollow);
    EXPECT_EQ(Module().GetStickCamera(), nullptr);
    Camera& camera = *Module().GetCamera();
    // Looked up by type, since this mode uses a behavior of the camera itself and not a stick.
    CVorBehavior* const follow = camera.GetBehavior(CVorBehaviorCameraFollow::kTypeId);
    ASSERT_NE(follow, nullptr) << "the camera's own follow";
    CVorBehaviorCameraFollow& state = *follow->AsCameraFollow();
    EXPECT_FLOAT_EQ(state.distance, 20.0f);
    // The pitch starts at its upper limit: both are 50.
    EXPECT_FLOAT_EQ(state.pitch, 50.0f);
    EXPECT_FLOAT_EQ(state.minDistance, 5.0f);
    EXPECT_FLOAT_EQ(state.maxPitch, 50.0f);
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 45.0f);
    // The mark is cleared once the mode's values are in place, so that later updates leave them
    // alone.
    EXPECT_EQ(Module().modeChanged, 0);
    // The module also notes the distance it has set.
    EXPECT_FLOAT_EQ(Module().recordedDistance, 20.0f);
    // Once applied, the preset is not applied again.
    state.distance = 12.0f;
    // A second update in the same mode must keep the 12 and not return to 20.
    Module().UpdateCameraMode(0.05f);
    EXPECT_FLOAT_EQ(state.distance, 12.0f);
    // Back to the stick, on the followed creature at its distance.
    Options().SetCameraMode(CQVCModule::kCameraModeStick);
    Module().UpdateCameraMode(0.05f);
    ASSERT_NE(Module().GetStickCamera(), nullptr);
    EXPECT_EQ(Module().GetStickCamera()->GetFollowed(), ModelOf(kLeader));
    EXPECT_FLOAT_EQ(Module().GetStickCamera()->GetDistance(), kLeaderDistance);
}

TEST_F(ClientModuleTest, TheDeathCameraCirclesHighOverTheFallenCreature)
{
    AddLeader();
    Camera& camera = *Module().GetCamera();
    // Handed to the camera with SetBehavior; the pointer is kept here for reading its yaw.
    auto* const death = new CQVCameraDeath(&camera, ModelOf(kLeader));
    camera.SetBehavior(death);
    // Zero seconds put the camera in place without turning it, which gives a starting point for
    // the comparison.
    camera.Update(0.0f);
    const Vector first = camera.GetPosition();
    const float yaw = death->yaw;
    // The leader faces +x, and behind that heading is a yaw of -90 degrees.
    EXPECT_NEAR(yaw, -90.0f, 1e-3f) << "behind his facing";
    camera.Update(1.0f);
    const Vector second = camera.GetPosition();
    for (const Vector& eye : {first, second}) {
        const Vector offset = eye - Vector{4.0f, 6.0f, 0.0f};
        // The same distance from the fallen creature's position at both moments, so the path is a
        // circle and not a drift.
        EXPECT_NEAR(offset.Magnitude(), CQVCameraDeath::kDistance, 1e-3f);
        EXPECT_GT(offset.z, 0.0f);
    }
    // One second has passed, so the difference in yaw is the rate itself.
    EXPECT_NEAR(death->yaw - yaw, CQVCameraDeath::kDegreesPerSecond, 1e-3f) << "turning";
    // The yaw alone could change while the camera stood still; this shows that the eye really
    // moved.
    EXPECT_GT((second - first).Magnitude(), 0.1f);
}

} // namespace
