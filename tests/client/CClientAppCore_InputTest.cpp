// The client's input dispatch, driven through the input object by keys and
// mouse messages: which events reach the GUI and which the key actions by
// the input mode and the in-game interface state, the one press a frame of
// the GUI's accept and cancel keys, free look ended by a GUI press, the GUI
// pointer under "Mouse Look", the look releasing a capture; the switch of
// input modes with its entry steps; and the input locks with the cursor's
// grace.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCArea.h"
#include "client/CQVCAreaDescription.h"
#include "client/CQVCModule.h"
#include "client/CQVCCreature.h"
#include "client/CQVClientOptions.h"
#include "client/CQVPlayerControlCamRelative.h"
#include "GuiLinkStub.h"
#include "exobase/ExoInputFixture.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "minigames/CQVMiniGame.h"
#include "platform/win32/WindowMessageCodes.h"

namespace Zel::Test {
namespace {

constexpr std::int32_t kAccept = 39;
constexpr std::int32_t kCancel = 40;
constexpr std::int32_t kSecondAccept = 45;
constexpr std::int32_t kNavigateAccept = 181;
constexpr std::int32_t kPointerX = 65;
constexpr std::int32_t kPointerY = 66;
constexpr std::int32_t kKeyAControl = 51;
constexpr std::int32_t kKeyBControl = 52;
constexpr std::int32_t kKeyCControl = 53;
// The object table entry and savedPlayerCreatureId must carry this same id, or entering the game's
// mode would have no creature to take back.
constexpr ObjectId kPlayerCreature = 0x80000020u;
// A key's press as the input object reports it.
constexpr std::int32_t kPressed = 128;

using Key = std::pair<std::int32_t, std::int32_t>;

// What the dispatch asks of the GUI director.
class RecordingGuiLink : public GuiLinkStub {
public:
    // Keeps key and value in the order of arrival, so a comparison with a list of pairs checks the
    // order of dispatch and the absence of extra events at once.
    void HandleInputEvent(std::int32_t keyAction, std::int32_t state) override { keys.emplace_back(keyAction, state); }
    // The position is dropped: the tests here ask only how often the GUI pointer was moved, and
    // zero moves is the case that matters under free look.
    void HandleMouseMove(std::int32_t, std::int32_t) override { ++moves; }
    void SuspendCursor() override { suspended = true; }
    // The flag holds the state after the last call, while the counter tells a restore that
    // happened from a cursor that was simply never suspended.
    void RestoreCursor() override
    {
        suspended = false;
        ++restores;
    }
    void ReleaseHighlight() override { ++highlightReleases; }
    std::int32_t CreateCursor() override
    {
        ++cursorsMade;
        return 1;
    }
    void DestroyCursor() override { ++cursorsRemoved; }
    CQVGuiControl* ReleaseCapture() override
    {
        ++captureReleases;
        return nullptr;
    }
    // Here menuCloses is the answer to give and not a count: a test sets it to 0 to let the GUI
    // refuse the close, and to 1 to let it succeed.
    std::int32_t CloseInGameMenu(std::int32_t) override { return menuCloses; }

    std::vector<Key> keys;
    std::int32_t moves = 0;
    std::int32_t highlightReleases = 0;
    std::int32_t captureReleases = 0;
    std::int32_t restores = 0;
    std::int32_t cursorsMade = 0;
    std::int32_t cursorsRemoved = 0;
    bool suspended = false;
    std::int32_t menuCloses = 1;
};

class CClientAppCoreInputTest : public ExoInputFixture {
protected:
    // The fixture's input object moves to the global slot, which leaves m_input empty; from here
    // on tests reach it through Input(). The GUI link is in place before the in-game director is
    // started, and each test begins with the interface in the game's state.
    void SetUp() override
    {
        ExoInputFixture::SetUp();
        SetExoInput(std::move(m_input));
        m_client = std::make_unique<CClientExoApp>();
        Core().options = std::make_unique<CQVClientOptions>();
        Core().guiDirector = &m_gui;
        Core().StartInGameGuiDirector();
        Director().SetMode(CQVGuiInGameDirector::kInterfaceGame);
    }

    // The core holds a plain pointer to m_gui, which belongs to the fixture, so it is cleared
    // before the client goes. The input object is removed after the client, so that it is still
    // there while the client is destroyed.
    void TearDown() override
    {
        Core().guiDirector = nullptr;
        m_client.reset();
        SetExoInput(nullptr);
        ExoInputFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client->GetCore(); }
    CQVGuiInGameDirector& Director() { return *m_client->GetInGameGuiDirector(); }
    static CExoInput& Input() { return *GetExoInput(); }

    // Describes the event as a button on one key and then adds it to each listed class, the
    // classes being the input modes in which the dispatch can see it. A failed ASSERT leaves only
    // this helper, not the calling test; the test goes on, marked as failed.
    static void BindKey(std::int32_t event, std::int32_t control, std::initializer_list<int> classes)
    {
        ASSERT_EQ(Input().AddEventDesc(event, kInputEventButton, kInputDeviceKeyboard, control, kNoInputControl), 1);
        for (const int inputClass : classes)
            ASSERT_EQ(Input().AddEventToClass(event, inputClass), 1) << event;
    }

    // One dispatch of what the platform delivered since the last.
    void Dispatch()
    {
        // Pumping comes first so that events pushed by the test are with the input object when the
        // dispatch collects them. The clock's 16 ms and the 0.016 s handed over are the same step,
        // so each call stands for one frame.
        Pump();
        m_clock.milliseconds += 16;
        Core().DispatchInput(*m_client, 0.016f);
    }

    RecordingGuiLink m_gui;
    std::unique_ptr<CClientExoApp> m_client;
};

// Three keys go down before a single dispatch and so share a frame. 39 comes first and passes, 40
// is dropped because 39 has taken the frame's press, and 45 passes because it is not held to that
// limit.
TEST_F(CClientAppCoreInputTest, OfTheGuisAcceptAndCancelOnlyTheFirstPressOfAFrameIsDispatched)
{
    BindKey(kAccept, kKeyAControl, {CClientAppCore::kInputModeGui});
    BindKey(kCancel, kKeyBControl, {CClientAppCore::kInputModeGui});
    BindKey(kSecondAccept, kKeyCControl, {CClientAppCore::kInputModeGui});
    Core().inputMode = CClientAppCore::kInputModeGui;
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_B);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_C);
    Dispatch();
    EXPECT_EQ(m_gui.keys, (std::vector<Key>{{kAccept, kPressed}, {kSecondAccept, kPressed}}));
    // Every press is remembered, the dropped one too.
    ASSERT_EQ(Core().recentPressedCount, 3);
    // Index 1 is the second press of the frame, the one the GUI never got: remembering happens
    // whether or not the press is handed on.
    EXPECT_EQ(Core().recentPressedIds[1], kCancel);

    // Releases are never dropped.
    m_gui.keys.clear();
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    PushKey(SDL_KEYUP, SDL_SCANCODE_B);
    Dispatch();
    EXPECT_EQ(m_gui.keys, (std::vector<Key>{{kAccept, 0}, {kCancel, 0}}));

    // The next frame takes its own first press.
    m_gui.keys.clear();
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_B);
    Dispatch();
    // 40 was dropped in the first frame and passes now, so the limit belongs to the frame and
    // leaves nothing behind for a key that lost its turn.
    EXPECT_EQ(m_gui.keys, (std::vector<Key>{{kCancel, kPressed}}));
}

TEST_F(CClientAppCoreInputTest, TheRingKeepsTheLastTenPressedIds)
{
    // Twelve ids go into ten places: 1 and 2 fall out, the oldest left is 3 at index 0 and the
    // newest is 12 at index 9. The count stops at ten, so readers can walk from index 0 up to it
    // in order of age.
    for (std::int32_t id = 1; id <= 12; ++id)
        Core().RememberPressedId(id);
    ASSERT_EQ(Core().recentPressedCount, CClientAppCore::kRecentPressCount);
    EXPECT_EQ(Core().recentPressedIds[0], 3);
    EXPECT_EQ(Core().recentPressedIds[9], 12);
}

TEST_F(CClientAppCoreInputTest, InFreeLookAGuiPressJustEndsIt)
{
    BindKey(kAccept, kKeyAControl, {CClientAppCore::kInputModeFreeLook});
    // Free look is put together by hand from three values: the camera mode, the input mode and the
    // hidden display. Ending it must undo the last two, which the checks at the bottom look at.
    Core().options->cameraMode = CQVClientOptions::kCameraFreeLook;
    Core().inputMode = CClientAppCore::kInputModeFreeLook;
    Core().hudVisible = 0;
    // While the in-game director holds it, the press goes on to the GUI.
    Director().SetBlocking(true);
    // A tap is a press and a release within one frame, hence the two entries expected for the one
    // key.
    Tap(SDL_SCANCODE_A);
    Dispatch();
    EXPECT_EQ(m_gui.keys, (std::vector<Key>{{kAccept, kPressed}, {kAccept, 0}}));
    EXPECT_EQ(Core().inputMode, CClientAppCore::kInputModeFreeLook);

    Director().SetBlocking(false);
    m_gui.keys.clear();
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    Dispatch();
    // The press is used up by ending free look. Were it handed on as well, the same key would also
    // accept something in the GUI that has just come back.
    EXPECT_TRUE(m_gui.keys.empty());
    EXPECT_EQ(Core().inputMode, CClientAppCore::kInputModeGame);
    EXPECT_EQ(Core().hudVisible, 1);
}

TEST_F(CClientAppCoreInputTest, NavigationKeysGoToTheKeyActionsWhileTheHudIsUp)
{
    // The key is bound in both modes, so an empty list in a case below comes from the dispatch's
    // choice and not from an event that was never collected.
    BindKey(kNavigateAccept, kKeyAControl, {CClientAppCore::kInputModeGame, CClientAppCore::kInputModeGui});
    struct Case {
        std::int32_t interfaceState;
        std::int32_t mode;
        std::vector<Key> gui;
    };
    const Case cases[] = {
        // The display up: the key actions take it, and outside the GUI's
        // mode they hand it to no one.
        {CQVGuiInGameDirector::kInterfaceGame, CClientAppCore::kInputModeGame, {}},
        {CQVGuiInGameDirector::kInterfaceCovered, CClientAppCore::kInputModeGui, {{kNavigateAccept, kPressed}}},
        // Covered in the game's mode: neither the GUI nor the key actions.
        {CQVGuiInGameDirector::kInterfaceCovered, CClientAppCore::kInputModeGame, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "state " << test.interfaceState << " mode " << test.mode);
        Director().SetMode(test.interfaceState);
        Core().inputMode = test.mode;
        // The release at the end of the previous case may have reached the GUI too, so the record
        // is emptied before the press that is being checked.
        m_gui.keys.clear();
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
        Dispatch();
        EXPECT_EQ(m_gui.keys, test.gui);
        // The key has to come up again, and that release has to be dispatched, so that the next
        // case starts with a fresh press under its own mode and state.
        PushKey(SDL_KEYUP, SDL_SCANCODE_A);
        Dispatch();
    }
}

TEST_F(CClientAppCoreInputTest, WithMouseLookThePointerMovesTheGuiPointerOnlyInTheGuiMode)
{
    // Both axes are bound in all three modes, so that a case without GUI moves shows a decision of
    // the dispatch rather than a missing binding.
    for (const std::int32_t event : {kPointerX, kPointerY}) {
        ASSERT_EQ(Input().AddEventDesc(event, kInputEventRelativeAxis, kInputDeviceMouse,
                                       event == kPointerX ? kMouseXControl : kMouseYControl, kNoInputControl),
                  1);
        for (const int inputClass : {CClientAppCore::kInputModeGame, CClientAppCore::kInputModeGui,
                                     CClientAppCore::kInputModeFreeLook})
            ASSERT_EQ(Input().AddEventToClass(event, inputClass), 1);
    }
    struct Case {
        bool mouseLook;
        std::int32_t lookHeld;
        std::int32_t mode;
        std::int32_t moves;
        std::int32_t captureReleases;
    };
    // The GUI pointer moves in the GUI's mode, whatever else is set; elsewhere it moves only with
    // "Mouse Look" off and no look held. The capture is released when a look is held, or when
    // "Mouse Look" is on outside the GUI's mode. The fourth row shows the two are separate: with a
    // look held in the GUI's mode the pointer moves and the capture is released all the same.
    const Case cases[] = {
        {true, 0, CClientAppCore::kInputModeGame, 0, 1},
        {true, 0, CClientAppCore::kInputModeFreeLook, 0, 1},
        {true, 0, CClientAppCore::kInputModeGui, 2, 0},
        {true, 1, CClientAppCore::kInputModeGui, 2, 1},
        {false, 0, CClientAppCore::kInputModeGame, 2, 0},
        {false, 1, CClientAppCore::kInputModeGame, 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.mouseLook << " held " << test.lookHeld << " mode " << test.mode);
        Core().options->gameplayFlags = test.mouseLook ? CQVClientOptions::kMouseLookBit : std::uint8_t{0};
        Core().lookHeld = test.lookHeld;
        Core().inputMode = test.mode;
        // Every case posts the same point, so the record of the last position is put back first;
        // otherwise a case would depend on where the one before left the pointer.
        Core().SetPointerRecord(-1, -1);
        m_gui.moves = 0;
        m_gui.highlightReleases = 0;
        m_gui.captureReleases = 0;
        // WM_MOUSEMOVE carries x in the low word and y in the high word of its last parameter,
        // here 10 and 20. Both axes change, so one message gives two axis events, which is why
        // moves and highlight releases are expected in twos. The capture is released once for the
        // whole dispatch.
        Input().PostWindowEvent(WM_MOUSEMOVE, 0, (20u << 16) | 10u);
        Dispatch();
        EXPECT_EQ(m_gui.moves, test.moves);
        // A pointer that moved while it looks lets go of the highlight.
        EXPECT_EQ(m_gui.highlightReleases, test.moves == 0 ? 2 : 0);
        // Looking around lets go of the capture.
        EXPECT_EQ(m_gui.captureReleases, test.captureReleases);
    }
}

// No key is pushed before the second dispatch, so the press seen there can only be the one that
// waited. A disabled dispatch must therefore not collect events and throw them away.
TEST_F(CClientAppCoreInputTest, ADisabledDispatchLeavesTheEventsForLater)
{
    BindKey(kAccept, kKeyAControl, {CClientAppCore::kInputModeGui});
    Core().inputMode = CClientAppCore::kInputModeGui;
    m_client->DisableInputDispatch();
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    Dispatch();
    EXPECT_TRUE(m_gui.keys.empty());
    m_client->EnableInputDispatch();
    Dispatch();
    EXPECT_EQ(m_gui.keys, (std::vector<Key>{{kAccept, kPressed}}));
}

TEST_F(CClientAppCoreInputTest, UnlockingGivesTheCursorItsGraceUnlessALockWithoutOneWent)
{
    struct Case {
        std::uint32_t locked;
        std::uint32_t lifted;
        float grace;
        bool resumed;
    };
    // Lifting 0x2, 0x8 or 0x40 alone starts a grace of half a second with the cursor still off;
    // 0x1, 0x4 and 0x10 bring it back at once. 0x12 is 0x10 and 0x2 together, and the one without
    // a grace decides. In the last row 0x1 stays locked, so neither a grace nor the cursor comes.
    const Case cases[] = {
        {0x2, 0x2, 0.5f, false},  {0x8, 0x8, 0.5f, false}, {0x40, 0x40, 0.5f, false}, {0x4, 0x4, -1.0f, true},
        {0x10, 0x10, -1.0f, true}, {0x12, 0x12, -1.0f, true}, {0x1, 0x1, -1.0f, true},
        // A lock left: nothing comes back.
        {0x3, 0x2, -1.0f, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.locked << " " << test.lifted);
        // A timer of -1 means no grace is running. Setting it in each case makes an expected -1
        // prove that this unlock started none.
        Core().unlockGraceTimer = -1.0f;
        m_gui.restores = 0;
        m_client->LockInput(test.locked);
        EXPECT_FALSE(Input().IsCursorEnabled());
        EXPECT_TRUE(m_gui.suspended);
        m_client->UnlockInput(test.lifted);
        EXPECT_EQ(Core().unlockGraceTimer, test.grace);
        EXPECT_EQ(Input().IsCursorEnabled(), test.resumed);
        EXPECT_EQ(m_gui.restores, test.resumed ? 1 : 0);
        // The frame resumes the cursor once the grace has run out.
        m_client->UnlockInput(test.locked);
        // The remaining locks are lifted by now, so time alone decides. A grace of 0.5 outlasts
        // one step of 0.3 but not two: the cursor is still off after the first call and must be
        // back after the second. Cases without a grace already have it on.
        Core().UpdateUnlockGrace(*m_client, 0.3f);
        EXPECT_EQ(Input().IsCursorEnabled(), Core().unlockGraceTimer <= 0.0f);
        Core().UpdateUnlockGrace(*m_client, 0.3f);
        EXPECT_TRUE(Input().IsCursorEnabled());
        EXPECT_FALSE(m_gui.suspended);
    }
}

TEST_F(CClientAppCoreInputTest, TheResumedCursorShowsByThePointerAndTheGuiKeepsItHiddenWithTheInterface)
{
    struct Case {
        std::int32_t pointerDown;
        bool hideInterface;
        bool shown;
        std::int32_t restores;
    };
    // With the pointer not down the cursor is enabled again but not wanted on the screen, and the
    // GUI still restores its own. With the interface hidden it is the other way round: the input
    // object shows the cursor and the GUI is not asked to restore.
    const Case cases[] = {{1, false, true, 1}, {0, false, false, 1}, {1, true, true, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.pointerDown << " " << test.hideInterface);
        Core().pointerDown = test.pointerDown;
        Core().options->gameFlags =
            test.hideInterface ? CQVClientOptions::kHideInGameGuiBit : static_cast<std::uint16_t>(0);
        m_gui.restores = 0;
        // Lock 0x10 gives the cursor back without a grace, so the outcome can be checked right
        // after the unlock with no frame in between.
        m_client->LockInput(0x10);
        m_client->UnlockInput(0x10);
        EXPECT_EQ(Input().IsCursorWanted(), test.shown);
        EXPECT_TRUE(Input().IsCursorEnabled());
        EXPECT_EQ(m_gui.restores, test.restores);
    }
    Input().ShowCursor(true);
}

// The options' hardware mouse switches between the platform's pointer and
// the GUI's drawn one while the game runs; the switch's lock leaves the
// cursor's handling running.
TEST_F(CClientAppCoreInputTest, TheHardwareMouseSwitchMakesOrRemovesTheDrawnPointer)
{
    CQVClientOptions& options = *Core().options;
    options.SetHardwareMouse(false);
    EXPECT_EQ(Input().GetSelectedDevice(), kCursorModeDrawn);
    EXPECT_EQ(m_gui.cursorsMade, 1);
    EXPECT_FALSE(options.hardwareMouse);
    options.SetHardwareMouse(true);
    EXPECT_EQ(Input().GetSelectedDevice(), kCursorModePlatform);
    EXPECT_EQ(m_gui.cursorsRemoved, 1);
    EXPECT_TRUE(options.hardwareMouse);
    EXPECT_TRUE(Input().IsCursorEnabled());
    EXPECT_FALSE(m_gui.suspended);
    // The lock taken for the switch must be lifted again by its end; one left over would keep the
    // cursor off for the rest of the game.
    EXPECT_EQ(Core().inputLockReasons, 0u);

    // Without the client application only the choice is kept.
    m_gui.cursorsMade = 0;
    // This object stands by itself and outlives the client. The reference to the core's options
    // above must not be used once the client is reset.
    CQVClientOptions alone;
    Core().guiDirector = nullptr;
    m_client.reset();
    alone.SetHardwareMouse(false);
    EXPECT_FALSE(alone.hardwareMouse);
    // The device is still the platform's from the switch before, although the choice now says
    // drawn: without a client the setter stores the flag and touches neither the input object nor
    // the GUI.
    EXPECT_EQ(Input().GetSelectedDevice(), kCursorModePlatform);
    EXPECT_EQ(m_gui.cursorsMade, 0);
    // TearDown goes through Core(), which dereferences m_client, so a client has to exist again
    // before the test ends.
    m_client = std::make_unique<CClientExoApp>();
}

TEST_F(CClientAppCoreInputTest, AMiniGameModeWithoutAMiniGameGoesBackToTheModeBefore)
{
    // With a flag of 0 the GUI becomes active but the interface stays in the game's state. This is
    // the starting point that makes the later change to the covered state visible.
    m_client->SetInputMode(CClientAppCore::kInputModeGui, 0);
    ASSERT_EQ(m_client->GetInputMode(), CClientAppCore::kInputModeGui);
    EXPECT_TRUE(Director().IsGuiActive());
    EXPECT_EQ(Director().GetMode(), CQVGuiInGameDirector::kInterfaceGame) << "the flag was clear";
    m_client->SetInputMode(CClientAppCore::kInputModeMiniGame, 0);
    EXPECT_EQ(m_client->GetInputMode(), CClientAppCore::kInputModeGui);
    // The mode before is entered again with the flag set: the GUI covers
    // the game.
    EXPECT_EQ(Director().GetMode(), CQVGuiInGameDirector::kInterfaceCovered);
    // Bit 0x1 is the lock a mini-game's mode holds. An entry that falls back must not leave it
    // set, or the GUI would be without a cursor.
    EXPECT_EQ(Core().inputLockReasons & 1u, 0u);
}

TEST_F(CClientAppCoreInputTest, AMiniGameTakesTheCursorAwayAndHidesTheInterface)
{
    auto area = std::make_unique<CQVCArea>();
    // The mini-game is given the area's plain pointer. Moving the unique_ptr into the module later
    // hands over ownership without moving the area itself, so that pointer stays valid.
    area->SetMiniGame(std::make_unique<CQVMiniGame>(area.get()));
    ASSERT_TRUE(area->HasMiniGame());
    Core().CreateModule().SetArea(std::move(area));
    m_client->SetInputMode(CClientAppCore::kInputModeMiniGame, 0);
    EXPECT_EQ(m_client->GetInputMode(), CClientAppCore::kInputModeMiniGame);
    EXPECT_EQ(Core().inputLockReasons, 1u);
    EXPECT_FALSE(Input().IsCursorEnabled());
    EXPECT_TRUE(m_gui.suspended);
    EXPECT_EQ(Director().GetMode(), CQVGuiInGameDirector::kInterfaceMiniGame);
    // A panel over the mini-game leaves it the mini-game's state; the
    // game's mode gives the cursor back.
    m_client->SetInputMode(CClientAppCore::kInputModeGui, 1);
    // The same call with the flag set would cover the game in the ordinary case; here the
    // mini-game's interface state wins and lock 0x1 stays on.
    EXPECT_EQ(Director().GetMode(), CQVGuiInGameDirector::kInterfaceMiniGame);
    EXPECT_FALSE(Input().IsCursorEnabled());
    // Only the lock and the cursor are given back by the game's mode. The interface state stays
    // the mini-game's for as long as the area has one.
    m_client->SetInputMode(CClientAppCore::kInputModeGame, 0);
    EXPECT_EQ(Director().GetMode(), CQVGuiInGameDirector::kInterfaceMiniGame);
    EXPECT_EQ(Core().inputLockReasons, 0u);
    EXPECT_TRUE(Input().IsCursorEnabled());
    EXPECT_FALSE(m_gui.suspended);
}

TEST_F(CClientAppCoreInputTest, EnteringTheGameTakesBackTheSavedCreatureTheCursorAndTheInterface)
{
    auto creature = std::make_unique<CQVCCreature>();
    creature->SetObjectId(kPlayerCreature);
    ASSERT_TRUE(creature->AddToObjectTable(*m_client->GetObjectTable()));
    // Ownership is let go only after the table has accepted the creature; had that failed, the
    // ASSERT above would leave the test with the unique_ptr still destroying it. The plain pointer
    // is kept for the checks.
    CQVCCreature* const player = creature.release();
    // Everything the entry has to undo is set the other way first: a saved creature, a held look,
    // a covered interface, an active GUI and lock 0x1. Each check further down then shows a change
    // and not a default.
    Core().savedPlayerCreatureId = kPlayerCreature;
    Core().inputMode = CClientAppCore::kInputModeDialogue;
    Core().lookHeld = 1;
    Director().SetMode(CQVGuiInGameDirector::kInterfaceCovered);
    Director().SetGuiActive(true);
    m_client->LockInput(0x1);
    ASSERT_FALSE(Input().IsCursorEnabled());

    m_client->SetInputMode(CClientAppCore::kInputModeGame, 0);
    EXPECT_EQ(m_client->GetPlayerCreatureId(), kPlayerCreature);
    // The saved id is used up by the entry, so that a later entry does not take the same creature
    // back a second time.
    EXPECT_EQ(Core().savedPlayerCreatureId, kInvalidObjectId);
    EXPECT_EQ(player->GetControlState(), CQVCCreature::kControlBusy);
    // The player's control is made for the creature and takes the steering.
    ASSERT_NE(Core().playerControl, nullptr);
    EXPECT_EQ(Core().playerControl->IsActive(), 1);
    EXPECT_EQ(Core().lookHeld, 0);
    EXPECT_EQ(Core().inputLockReasons, 0u);
    EXPECT_TRUE(Input().IsCursorEnabled());
    EXPECT_EQ(Director().GetMode(), CQVGuiInGameDirector::kInterfaceGame);
    EXPECT_FALSE(Director().IsGuiActive());

    // Another lock holds the cursor back.
    m_client->SetInputMode(CClientAppCore::kInputModeGui, 0);
    m_client->LockInput(0x8);
    m_client->SetInputMode(CClientAppCore::kInputModeGame, 0);
    // Entering the game lifts 0x1 by itself but leaves 0x8 alone, and any lock that remains is
    // enough to keep the cursor off.
    EXPECT_FALSE(Input().IsCursorEnabled());
    m_client->UnlockInput(0x8);
}

TEST_F(CClientAppCoreInputTest, ClosingTheMenuToTheGameEntersTheGamesMode)
{
    Core().inputMode = CClientAppCore::kInputModeGui;
    // A close that the GUI refuses is reported back as 0 and must leave the input mode as it is;
    // otherwise the game would take keys while the menu is still up.
    m_gui.menuCloses = 0;
    EXPECT_EQ(m_client->CloseInGameMenuToGame(), 0);
    EXPECT_EQ(m_client->GetInputMode(), CClientAppCore::kInputModeGui);
    m_gui.menuCloses = 1;
    EXPECT_EQ(m_client->CloseInGameMenuToGame(), 1);
    EXPECT_EQ(m_client->GetInputMode(), CClientAppCore::kInputModeGame);
}

} // namespace
} // namespace Zel::Test
