// The continuous inputs of the game: a busy party leader goes on until the
// steering has been held for a moment and is more than a nudge, the leader
// in combat shows that it moves, a while on the move lets go of the target,
// and a turret mini-game without a player creature takes the sticks and
// keys, its vertical axes reversed by the option; a downed leader is not
// steered at all.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "client/CQVPlayerControlCamRelative.h"
#include "exobase/ExoInputFixture.h"
#include "game/CGameObjectTable.h"
#include "minigames/CQVMiniGame.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSQueuedAction.h"

namespace Zel::Test {
namespace {

// One id serves as the creature's object id, the party member and the client's player creature, so
// the three must agree for the steering to find the leader.
constexpr ObjectId kPlayerCreature = 0x80000010u;
constexpr std::int32_t kForwardKeys = 281;
constexpr std::int32_t kMiniGameUpKeys = 285;
constexpr std::int32_t kGameContext = 0;
constexpr std::int32_t kMiniGameContext = 1;
// DirectInput codes of the same physical keys that the tests push as SDL scancodes. BindKeys turns
// them into control numbers before binding.
constexpr std::uint32_t kDikW = 0x11;
constexpr std::uint32_t kDikS = 0x1F;
// One simulated frame. The durations passed to Frames are multiples of it, so 280 ms is exactly 14
// frames.
constexpr std::int32_t kFrameMs = 20;

// Each test builds its scene with Restart, BindKeys and AddLeader, pushes a key event, then lets
// Frames carry it through the input object into UpdateContinuousInputs. The leader's server
// creature belongs to the fixture, while the client creature only points to it.
class CClientAppCoreMovementTest : public ExoInputFixture {
protected:
    void SetUp() override
    {
        ExoInputFixture::SetUp();
        // The client's input object is the only one reading the keys.
        m_input.reset();
        Restart();
    }

    void TearDown() override
    {
        // The client goes before the server creature, because its leader was given a plain pointer
        // to that creature.
        m_client.reset();
        m_leaderServer.reset();
        SetExoInput(nullptr);
        ExoInputFixture::TearDown();
    }

    // A client with its options and a module with its camera, a fresh input
    // object and no key held.
    void Restart()
    {
        // Tables of cases call this once per case. The old client must be gone before the
        // assignment below destroys the server creature its leader points to.
        m_client.reset();
        m_leaderServer = std::make_unique<CQVSCreature>();
        // Key events left in SDL's queue by an earlier case would otherwise be pumped into the new
        // input object.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SetExoInput(nullptr);
        SetExoInput(std::make_unique<CExoInput>(nullptr, nullptr));
        GetExoInput()->SetAcquired(true);
        m_client = std::make_unique<CClientExoApp>();
        Core().options = std::make_unique<CQVClientOptions>();
        Core().CreateModule().CreateCamera();
        // No module start is left pending. The one test that wants it sets this to 1 and runs a
        // frame.
        Core().loadingModule = 0;
    }

    CClientAppCore& Core() { return *m_client->GetCore(); }
    CQVPlayerControlCamRelative& Control() { return *m_client->GetPlayerControl(); }

    // W minus S on the keys, in the class.
    static void BindKeys(std::int32_t event, std::int32_t context)
    {
        CExoInput& input = *GetExoInput();
        // The first control counts up and the second down, so W held alone reads as 1. An event
        // must also be filed in a class, because Frames collects events by the current input mode.
        ASSERT_EQ(input.AddEventDesc(event, kInputEventTwoButtonAxis, kInputDeviceKeyboard,
                                     KeyboardControlForCode(kDikW), KeyboardControlForCode(kDikS)),
                  1);
        ASSERT_EQ(input.AddEventToClass(event, context), 1);
    }

    // The player's creature leads the party, steered by the control, with
    // its server creature busy with a wait.
    CQVCCreature& AddLeader()
    {
        // The id is set before the table files the creature under it. After that the unique
        // pointer lets go, and the fixture keeps only a reference.
        auto made = std::make_unique<CQVCCreature>();
        made->SetObjectId(kPlayerCreature);
        EXPECT_TRUE(made->AddToObjectTable(*m_client->GetObjectTable()));
        CQVCCreature& leader = *made.release();
        leader.SetServerObject(m_leaderServer.get());
        Core().party.AddMember(kPlayerCreature);
        // The id comes first and the control is attached after it. Control() dereferences the
        // client's control, so it may be called only once that is done.
        m_client->SetPlayerCreatureId(kPlayerCreature);
        m_client->AttachPlayerControl();
        Control().SetActive(1);
        leader.SetControlState(CQVCCreature::kControlBusy);
        // The wait of 10 seconds outlasts the longest run of frames here, 680 ms, so an emptied
        // queue means that the steering cleared it and not that the wait ran out.
        m_leaderServer->QueueAction(kActionWait, CQVSObject::kNewGroup,
                                   ActionParameters(CQVSActionParameter::Float(10.0f)));
        return leader;
    }

    // Frames of the continuous inputs for the milliseconds, the class's
    // events collected first as the dispatch does.
    void Frames(std::int32_t milliseconds)
    {
        // Pumping comes first so that a key pushed just before the call already counts in the
        // first frame. The clock and the elapsed time passed on move by the same 20 ms, or 0.02 s.
        for (std::int32_t spent = 0; spent < milliseconds; spent += kFrameMs) {
            Pump();
            m_clock.milliseconds += kFrameMs;
            int count = 0;
            GetExoInput()->GetEvents(count, Core().inputMode);
            Core().UpdateContinuousInputs(*m_client, static_cast<float>(kFrameMs) / 1000.0f);
        }
    }

    // Declared before the client, so that even plain member destruction, which runs in reverse,
    // takes the client first.
    std::unique_ptr<CQVSCreature> m_leaderServer;
    std::unique_ptr<CClientExoApp> m_client;
};

TEST_F(CClientAppCoreMovementTest, ABusyLeaderGoesOnUntilTheSteeringIsHeldAndMoreThanANudge)
{
    struct Case {
        const char* what;
        float scale;
        bool interrupted;
    };
    const Case cases[] = {
        {"a full push", 1.0f, true},
        {"a nudge", 0.2f, false},
    };
    for (const Case& c : cases) {
        Restart();
        BindKeys(kForwardKeys, kGameContext);
        // With W held the axis reads 1, so the scale is the size of the push: 1.0 in the first
        // case, 0.2 in the second. The nudge must fail however long it is held.
        ASSERT_EQ(GetExoInput()->SetEventScale(kForwardKeys, c.scale, 1.0f), 1);
        CQVCCreature& leader = AddLeader();
        leader.SetFacingTarget(0x80000020u);
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
        // 14 frames bring the hold to 0.28 s, just short of the 0.3 s limit. The 400 ms below
        // bring it to 0.68 s, well past it, so only the size of the push still decides.
        Frames(280);
        EXPECT_EQ(Control().GetSpeed(), 0.0f) << c.what << ": held back within 0.3 s";
        EXPECT_EQ(m_leaderServer->GetQueuedActionCount(), 1) << c.what;
        Frames(400);
        EXPECT_EQ(m_leaderServer->GetQueuedActionCount(), c.interrupted ? 0 : 1) << c.what;
        EXPECT_EQ(leader.GetControlState(), c.interrupted ? 0 : CQVCCreature::kControlBusy) << c.what;
        // An interruption does three things together: it empties the server creature's queue,
        // clears the busy state and drops the facing target. A nudge leaves all three as they
        // were.
        EXPECT_EQ(leader.GetFacingTarget(), c.interrupted ? kInvalidObjectId : 0x80000020u) << c.what;
        PushKey(SDL_KEYUP, SDL_SCANCODE_W);
    }
}

TEST_F(CClientAppCoreMovementTest, EnteringTheGameModeSwitchesTheControlOn)
{
    AddLeader();
    Control().SetActive(0);
    // The field is written directly, without the effects of SetInputMode, so that the call below
    // is a real change from the GUI to the game.
    Core().inputMode = CClientAppCore::kInputModeGui;
    Core().SetInputMode(*m_client, CClientAppCore::kInputModeGame, 1);
    EXPECT_EQ(Control().IsActive(), 1);
    // Switching the control on does not interrupt the leader, whose busy state from AddLeader
    // stays.
    EXPECT_EQ(m_client->GetCreatureById(kPlayerCreature)->GetControlState(), CQVCCreature::kControlBusy);
}

TEST_F(CClientAppCoreMovementTest, AControlMadeWhileTheGameHasTheInputStartsOn)
{
    // The module's hand-over enters the game's mode before the server names
    // the player's creature; the control made then must steer at once.
    const std::int32_t modes[] = {CClientAppCore::kInputModeGame, CClientAppCore::kInputModeGui};
    for (const std::int32_t mode : modes) {
        Restart();
        Core().inputMode = mode;
        // Only the id is known at this point, since no creature with it has been made. The control
        // has to take its state from the input mode alone.
        m_client->SetPlayerCreatureId(kPlayerCreature);
        m_client->AttachPlayerControl();
        EXPECT_EQ(Control().IsActive(), mode == CClientAppCore::kInputModeGame ? 1 : 0) << "mode " << mode;
    }
}

TEST_F(CClientAppCoreMovementTest, ADownedLeaderIsNotSteered)
{
    struct Case {
        const char* what;
        std::int32_t hitPoints;
        bool steered;
    };
    const Case cases[] = {
        {"standing", 10, true},
        {"down", 0, false},
    };
    for (const Case& c : cases) {
        Restart();
        BindKeys(kForwardKeys, kGameContext);
        // A leader that is not busy is steered without the 0.3 s hold, so five frames are enough
        // to pass a speed of 0.5.
        AddLeader().SetControlState(0);
        // The hit points are those of the server creature, set after AddLeader has linked it to
        // the client's. At 0 the leader counts as down.
        m_leaderServer->hitPoints = c.hitPoints;
        ASSERT_EQ(Core().IsLeaderDown(), !c.steered) << c.what;
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
        Frames(100);
        EXPECT_EQ(Control().GetSpeed() > 0.5f, c.steered) << c.what;
        PushKey(SDL_KEYUP, SDL_SCANCODE_W);
    }
}

TEST_F(CClientAppCoreMovementTest, TheLeaderInCombatShowsItMovesThenItsAttack)
{
    BindKeys(kForwardKeys, kGameContext);
    CQVCCreature& leader = AddLeader();
    leader.SetControlState(0);
    leader.SetCombatMode(1);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    Frames(100);
    // The leader is the party's only member, so its status is at index 0. The second reading comes
    // 400 ms after the key is released, when the movement no longer covers the attack.
    EXPECT_EQ(Core().party.GetMemberStatusStrRef(0), 42476);
    PushKey(SDL_KEYUP, SDL_SCANCODE_W);
    Frames(400);
    EXPECT_EQ(Core().party.GetMemberStatusStrRef(0), 48208);
}

TEST_F(CClientAppCoreMovementTest, HalfASecondOnTheMoveDropsTheTargetOutsideCombatAndAWaitingPause)
{
    struct Case {
        const char* what;
        std::int32_t combatCamera;
        float pauseDelay;
        bool dropped;
    };
    const Case cases[] = {
        {"on the move", 0, 0.0f, true},
        {"in combat", 1, 0.0f, false},
        {"with a pause waiting", 0, 1.0f, false},
    };
    for (const Case& c : cases) {
        Restart();
        BindKeys(kForwardKeys, kGameContext);
        AddLeader().SetControlState(0);
        Core().selectedTarget = 0x80000030u;
        // The camera's combat flag is what keeps the target here. The leader's own combat mode is
        // never set in this test.
        Core().combatCameraOn = c.combatCamera;
        Core().pauseDeferralTimer = c.pauseDelay;
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
        // 22 frames make 0.44 s, under the half second, and the next five make 0.54 s. A pause
        // delay of 1.0 s cannot run out within that time.
        Frames(440);
        EXPECT_EQ(Core().selectedTarget, 0x80000030u) << c.what << ": not yet";
        Frames(100);
        EXPECT_EQ(Core().selectedTarget, c.dropped ? kInvalidObjectId : 0x80000030u) << c.what;
        PushKey(SDL_KEYUP, SDL_SCANCODE_W);
    }
}

TEST_F(CClientAppCoreMovementTest, ATurretMiniGameTakesTheKeysItsVerticalReversedByTheOption)
{
    BindKeys(kMiniGameUpKeys, kMiniGameContext);
    auto area = std::make_unique<CQVCArea>();
    auto game = std::make_unique<CQVMiniGame>(area.get());
    game->SetType(CQVMiniGame::kTypeTurret);
    // The reference stays good through both moves below, because moving a unique pointer does not
    // move the object it owns.
    CQVMiniGame& miniGame = *game;
    area->SetMiniGame(std::move(game));
    Core().CreateModule().SetArea(std::move(area));
    Core().inputMode = CClientAppCore::kInputModeMiniGame;
    // Pressed once and held through both rounds. The option is read anew in each frame, so one
    // frame is enough to turn z from 1 to -1.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    for (const bool reverse : {false, true}) {
        Core().options->gameplayFlags = reverse ? CQVClientOptions::kReverseMinigameYAxisBit : 0;
        Frames(kFrameMs);
        EXPECT_FLOAT_EQ(miniGame.GetMovementInput().z, reverse ? -1.0f : 1.0f) << reverse;
        EXPECT_FLOAT_EQ(miniGame.GetMovementInput().x, 0.0f) << reverse;
    }
    PushKey(SDL_KEYUP, SDL_SCANCODE_W);
}

TEST_F(CClientAppCoreMovementTest, TheModuleStartOfAMiniGameAreaEntersItsModeWhichBindsTheCameraAndStartsItWithoutTheCreature)
{
    AddLeader();
    auto area = std::make_unique<CQVCArea>();
    auto game = std::make_unique<CQVMiniGame>(area.get());
    game->SetType(CQVMiniGame::kTypeRacing);
    CQVMiniGame& miniGame = *game;
    area->SetMiniGame(std::move(game));
    Core().loadedModule->SetArea(std::move(area));
    // The kind is the type plus one, and it is read from the live mini-game, as the change of type
    // further down shows.
    EXPECT_EQ(GetMiniGameKind(), CQVMiniGame::kTypeRacing + 1);
    Core().loadingModule = 1;
    // The frame carries out the pending module start. That enters the mini-game's mode, which
    // hands over the camera and sets the player's id aside in savedPlayerCreatureId.
    m_client->RunFrame();
    EXPECT_EQ(Core().inputMode, CClientAppCore::kInputModeMiniGame);
    EXPECT_EQ(miniGame.GetCamera(), Core().loadedModule->GetCamera());
    // The game plays without the player's creature, which the game's mode
    // brings back.
    EXPECT_EQ(m_client->GetPlayerCreatureId(), kInvalidObjectId) << "the steering goes to the mini-game";
    EXPECT_EQ(Core().savedPlayerCreatureId, kPlayerCreature);
    miniGame.SetType(CQVMiniGame::kTypeTurret);
    EXPECT_EQ(GetMiniGameKind(), CQVMiniGame::kTypeTurret + 1);
    // Returning to the game's mode puts the saved id back as the player creature.
    m_client->SetInputMode(CClientAppCore::kInputModeGame, 0);
    EXPECT_EQ(m_client->GetPlayerCreatureId(), kPlayerCreature);
}

} // namespace
} // namespace Zel::Test
