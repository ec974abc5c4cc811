// The key actions: the screenshot's name, the quick save and the quick
// load's hold after it, the primary button's tap that ends free look, the
// wheel, the pointer's mapping onto the display, the pause key, the free-look
// key, target cycling in combat, the menu key and the menu page keys, and the
// lead handed round the party.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/GuiLinkStub.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "exobase/ExoInputFixture.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "net/CNetLayer.h"
#include "platform/DisplayMetrics.h"
#include "platform/WinRuntime.h"
#include "render/textures/TextureFiles.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "support/CapturingServer.h"
#include "support/MessageBytes.h"

namespace Zel::Test {
namespace {

constexpr ObjectId kPlayer = 0x80000020u;
constexpr ObjectId kCompanion = 0x80000021u;
constexpr ObjectId kSecondCompanion = 0x80000022u;
// The class the quick load event is added to and the one the test collects; the two must agree for
// the event to turn up at all.
constexpr std::int32_t kGameClass = 0;
// The keyboard's A key.
constexpr std::int32_t kKeyAControl = 51;
// A key's pressed value.
constexpr std::int32_t kPressed = 128;

// What the key actions hand the GUI director and the in-game interface.
class KeyGuiLink : public GuiLinkStub {
public:
    // The client is kept by reference because the link asks it about free look and reaches the
    // in-game director through it. No call may come in once the client is destroyed.
    explicit KeyGuiLink(CClientExoApp& client) : m_client(client) {}

    // Only the key's id is kept, so a press and a release of the same key look alike: both
    // together give the id twice.
    void HandleInputEvent(std::int32_t keyAction, std::int32_t) override { keys.push_back(keyAction); }
    void HandleMouseMove(std::int32_t x, std::int32_t y) override { moves.push_back({x, y}); }
    // Looks at free look at the very moment the release arrives. That is how a test can tell
    // whether free look ended before or after the GUI was told.
    std::int32_t HandlePointerRelease() override
    {
        freeLookAtRelease.push_back(m_client.IsFreeLookCameraActive());
        return 0;
    }
    std::int32_t HandleWheel(std::int32_t delta) override
    {
        wheel.push_back(delta);
        return 0;
    }
    // The menu as the in-game director keeps it.
    std::int32_t CloseInGameMenu(std::int32_t) override
    {
        ++menuCloses;
        // The interface state goes back along with the count, because the tests press menu keys
        // one after another and the next one has to find the menu closed.
        Director().SetMode(CQVGuiInGameDirector::kInterfaceGame);
        return 1;
    }
    std::int32_t ShowInGameMenu(std::int32_t page) override
    {
        openedPages.push_back(page);
        // Page and state are both kept, since a page key does three different things: with the
        // menu closed it opens it, with another page up it switches, and with its own page up it
        // closes.
        Director().SetCurrentMenuPage(page);
        Director().SetMode(CQVGuiInGameDirector::kInterfaceCovered);
        return 1;
    }
    // Switching changes the page alone; the menu is already up, so the interface state stays
    // covered.
    void ShowInGameMenuPage(std::int32_t page) override
    {
        shownPages.push_back(page);
        Director().SetCurrentMenuPage(page);
    }
    void PlayGuiSound(std::int32_t index) override { sounds.push_back(index); }
    void ShowMessageBox(std::uint32_t stringRef) override { messages.push_back(stringRef); }
    void SetDrawOpacity(float value) override { opacity = value; }
    float GetDrawOpacity() const override { return opacity; }
    void SetHudCombatMessageSuppressed(bool suppressed) override { messageSuppressed = suppressed; }

    std::vector<std::int32_t> keys;
    std::vector<std::pair<std::int32_t, std::int32_t>> moves;
    std::vector<bool> freeLookAtRelease;
    std::vector<std::int32_t> wheel;
    std::vector<std::int32_t> openedPages;
    std::vector<std::int32_t> shownPages;
    std::vector<std::int32_t> sounds;
    std::vector<std::uint32_t> messages;
    std::int32_t menuCloses = 0;
    float opacity = 1.0f;
    bool messageSuppressed = false;

private:
    CQVGuiInGameDirector& Director() { return *m_client.GetInGameGuiDirector(); }
    CClientExoApp& m_client;
};

class KeyActionsTest : public ExoInputFixture {
protected:
    void SetUp() override
    {
        ExoInputFixture::SetUp();
        SetExoInput(std::move(m_input));
        // First on the transport, so that the client's messages come here.
        m_capture.net.Attach(&m_capture);
        // The server is started before the client is made, and the link comes after the client
        // because it needs a reference to it. The in-game director is started only once the core
        // has its GUI link.
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_client = std::make_unique<CClientExoApp>();
        m_gui = std::make_unique<KeyGuiLink>(*m_client);
        Core().guiDirector = m_gui.get();
        Core().StartInGameGuiDirector();
        Core().options = std::make_unique<CQVClientOptions>();
        // Tutorials are switched on, so where a test finds no pending tutorial the cause is the
        // absence of a box to show it and not the option.
        Core().options->gameFlags |= CQVClientOptions::kTutorialPopupsBit;
        Core().message = std::make_unique<CQVCMessage>(*m_client);
        Core().netLayer = std::make_unique<CNetLayer>();
        Core().netLayer->Attach(m_client.get());
        Core().CreateModule();
        // A leader with no hit points counts as down, which changes what the menu key does, so the
        // player starts with some.
        m_playerServer.hitPoints = 10;
        // The creature goes into the object table under its id before that id is made the
        // player's, and the player is then the party's first member and so its leader.
        AddCreature(kPlayer, m_playerServer);
        m_client->SetPlayerCreatureId(kPlayer);
        Core().party.AddMember(kPlayer);
    }

    // Taken down against the order of setting up: the net layer was attached to the client's plain
    // pointer and goes first, then the client, and only then the link the client's core pointed
    // to. The device profile is reset because the pointer test changes it for the whole process.
    void TearDown() override
    {
        Core().netLayer.reset();
        m_capture.net.Detach();
        Core().guiDirector = nullptr;
        m_client.reset();
        m_gui.reset();
        m_server->TearDown();
        m_server.reset();
        SetExoInput(nullptr);
        ResetDeviceProfile();
        ExoInputFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client->GetCore(); }
    CQVGuiInGameDirector& Director() { return *m_client->GetInGameGuiDirector(); }
    // Goes straight to the key action, past bindings, input classes and the dispatch's filtering,
    // so a test picks the raw value itself: 1 for a press, 0 for a release, or a position or wheel
    // step.
    std::int32_t Key(std::int32_t id, std::int32_t value) { return Core().HandleKeyAction(*m_client, id, value); }
    void Press(std::int32_t id)
    {
        Key(id, 1);
        Key(id, 0);
    }

    void AddCreature(ObjectId id, CQVSCreature& server)
    {
        auto creature = std::make_unique<CQVCCreature>();
        creature->SetObjectId(id);
        // The client's creature answers from this object, for instance whether the leader is down,
        // so a test changes the hit points or queued actions here and not on the client's side. It
        // is passed as a plain pointer and stays the caller's.
        creature->SetServerObject(&server);
        ASSERT_TRUE(creature->AddToObjectTable(*m_client->GetObjectTable()));
        creature.release();
    }

    // Free look as the free-look key starts it.
    void EnterFreeLook()
    {
        // The key toggles, so this may be called only with free look off; a second call would end
        // it and fail the check below.
        Key(188, 1);
        ASSERT_TRUE(m_client->IsFreeLookCameraActive());
        ASSERT_EQ(Core().inputMode, CClientAppCore::kInputModeFreeLook);
    }

    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CClientExoApp> m_client;
    std::unique_ptr<KeyGuiLink> m_gui;
    CapturingServer m_capture;
    CQVSCreature m_playerServer;
};

// The writer's file for the name, made by the writer itself.
void WriteScreenshotFile(const std::string& name)
{
    // One pixel of three bytes is the smallest image that will do: the search for a free name
    // looks at whether the file exists, not at what is in it.
    const std::uint8_t pixel[3] = {1, 2, 3};
    ASSERT_TRUE(WriteTGAFile(name.c_str(), 1, 1, 3, pixel)) << name;
}

void RemoveScreenshotFile(const std::string& name)
{
    char path[Zel::kMaxPathBuffer];
    // The path is taken from the writer's own function and then translated for the platform, so
    // the file removed is the one the writer made. Removing a file that does not exist is no error
    // for std::filesystem::remove, which lets the test clear all the names whatever was written.
    Zel::TranslateWindowsPath(GetTGAFilePath(name.c_str()).c_str(), path);
    std::filesystem::remove(path);
}

TEST_F(KeyActionsTest, AScreenshotTakesTheFirstNameFreeWhereTheWriterWritesAndTheCounterMovesOn)
{
    // The names in the order they are tried: index 0 is the plain one and 1 to 26 carry the
    // letters a to z. A case's count of files present takes that many from the front, so 26 covers
    // the plain name up to y and leaves only z.
    std::vector<std::string> all{"Zerun0007.tga"};
    for (char letter = 'a'; letter <= 'z'; ++letter)
        all.push_back(std::string("Zerun0007") + letter + ".tga");
    struct Case {
        const char* what;
        std::size_t present;
        const char* expected;
    };
    const Case cases[] = {
        {"none there", 0, "Zerun0007.tga"},
        {"the plain name there", 1, "Zerun0007a.tga"},
        {"the plain name and a to y", 26, "Zerun0007z.tga"},
        {"every name taken", 27, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t index = 0; index < c.present; ++index)
            WriteScreenshotFile(all[index]);
        // The counter is set back in each case because it supplies the number in the name: 7 gives
        // 0007, and without this the second case would look for 0008.
        Core().screenshotCounter = 7;
        Core().screenshotRequested = false;
        Core().screenshotName = CExoText();
        Key(80, 0);
        EXPECT_FALSE(Core().screenshotRequested) << "a release takes none";
        Key(80, 1);
        EXPECT_EQ(Core().screenshotRequested, c.expected != nullptr);
        if (c.expected != nullptr)
            EXPECT_EQ(Core().screenshotName, c.expected);
        // The counter moves by one for the press even when all 27 names were taken and no
        // screenshot was asked for, so the next press tries a new number. The release before it
        // has not moved it.
        EXPECT_EQ(Core().screenshotCounter, 8);
        for (const std::string& name : all)
            RemoveScreenshotFile(name);
    }
}

TEST_F(KeyActionsTest, TheQuickSaveKeySendsSaveZeroAndHoldsTheQuickLoadKeyForASecond)
{
    CExoInput& input = *GetExoInput();
    ASSERT_EQ(input.AddEventDesc(CClientAppCore::kQuickLoadEvent, kInputEventButton, kInputDeviceKeyboard,
                                 kKeyAControl, kNoInputControl),
              1);
    ASSERT_EQ(input.AddEventToClass(CClientAppCore::kQuickLoadEvent, kGameClass), 1);
    // The game class's events after the clock moved on by the milliseconds.
    const auto collect = [&](std::uint32_t elapsed) {
        // Events are pumped before the clock moves, so a tap made just before the call is already
        // with the input object, and the collection then happens at the later time.
        Pump();
        m_clock.milliseconds += elapsed;
        int count = 0;
        const CExoArray<CExoInputEventRecord> records = input.GetEvents(count, kGameClass);
        EventValues values;
        for (int index = 0; index < records.GetCount(); ++index)
            values.emplace_back(records[index].descriptor->event, records[index].value);
        return values;
    };
    // A held look serves as the mark here: it can only be cleared if the quick save resets the
    // player control on its way.
    Core().lookHeld = 1;
    Key(218, 1);
    EXPECT_EQ(Core().lookHeld, 0) << "the player control is reset";
    const std::string quickSave = Text("QUICKSAVE");
    // The whole list is compared, so exactly one message may have gone out: three leading bytes,
    // the save number 0 as 32 bits, then the text QUICKSAVE twice.
    EXPECT_EQ(m_capture.Take(), (std::vector<std::vector<std::uint8_t>>{
                                    std::vector<std::uint8_t>{'p', 3, 4} + (U32(0) + quickSave + quickSave)}));

    Tap(SDL_SCANCODE_A);
    EXPECT_EQ(collect(900), EventValues{}) << "held back";
    // 900 and 200 ms make 1100, past the second's hold. What this call returns is left unchecked;
    // it only carries the time over the limit before the next tap.
    collect(200);
    Tap(SDL_SCANCODE_A);
    EXPECT_EQ(collect(16),
              (EventValues{{CClientAppCore::kQuickLoadEvent, kPressed}, {CClientAppCore::kQuickLoadEvent, 0}}));
}

TEST_F(KeyActionsTest, APrimaryTapInFreeLookEndsItBeforeTheGuiSeesTheRelease)
{
    struct Case {
        std::uint64_t heldMicroseconds;
        bool ends;
    };
    // The time runs on through all the cases and is never set back: the presses come at 1000000,
    // 1150000, 1349999 and 1549999 microseconds.
    std::uint64_t now = 1000000;
    // The limit is 200000 microseconds and lies outside the tap: 199999 still ends free look,
    // while exactly 200000 counts as holding and keeps it.
    for (const Case c : {Case{150000, true}, Case{199999, true}, Case{200000, false}, Case{450000, false}}) {
        SCOPED_TRACE(c.heldMicroseconds);
        EnterFreeLook();
        m_gui->freeLookAtRelease.clear();
        m_gui->moves.clear();
        // The timer is moved before each key action, because the length of the hold is the
        // difference between its time at the press and at the release.
        Core().worldTimer.AdvanceTo(now);
        Key(67, 1);
        EXPECT_EQ(Core().pointerDown, 1);
        now += c.heldMicroseconds;
        Core().worldTimer.AdvanceTo(now);
        Key(67, 0);
        EXPECT_EQ(m_client->IsFreeLookCameraActive(), !c.ends);
        // Ended, free look is gone before the GUI has the release; kept, the
        // release stays in free look and the GUI has none.
        EXPECT_EQ(m_gui->freeLookAtRelease, c.ends ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(Core().hudVisible, c.ends ? 1 : 0);
        // Tap or hold, the GUI gets a single pointer move, to 0, 0, and the recorded position ends
        // at -1 on both axes, a value that no place on the display has.
        EXPECT_EQ(m_gui->moves, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}}));
        EXPECT_EQ(Core().pointerX, -1);
        EXPECT_EQ(Core().pointerY, -1);
        // A hold leaves free look on, and since the next case enters it with a toggling key, it
        // has to be switched off here first.
        if (!c.ends)
            Key(188, 1);
        ASSERT_FALSE(m_client->IsFreeLookCameraActive());
    }
}

TEST_F(KeyActionsTest, TheWheelPassesEveryValueAndTheAcceptKeyOnlyInGuiInput)
{
    // For a key 0 means a release, but for the wheel it is a step like any other, so it must not
    // be filtered out on the way to the GUI.
    Key(70, 0);
    Key(70, -120);
    EXPECT_EQ(m_gui->wheel, (std::vector<std::int32_t>{0, -120}));
    Key(181, 1);
    EXPECT_TRUE(m_gui->keys.empty()) << "in game input";
    Core().inputMode = CClientAppCore::kInputModeGui;
    Key(181, 1);
    Key(181, 0);
    EXPECT_EQ(m_gui->keys, (std::vector<std::int32_t>{181, 181}));
}

TEST_F(KeyActionsTest, APointerAxisMapsOntoTheDisplayAndReportsOnlyAChange)
{
    Zel::EntryState& entry = Zel::GetEntryState();
    // This is the process's own state, taken by reference, and the copy puts it back at the end.
    // The loop uses EXPECT checks only, since a failed ASSERT would return before the state was
    // restored.
    const Zel::EntryState saved = entry;
    // The result is 1 when the position on the axis changed and 0 when it stayed. Each row starts
    // from the position the row before left, so the rows cannot be put in another order freely.
    struct Case {
        std::int32_t id;
        std::int32_t value;
        std::int32_t result;
        std::int32_t position;
    };
    struct Display {
        const char* what;
        int drawingWidth;
        int drawingHeight;
        std::vector<Case> cases;
    };
    // In the first display a vertical 0 gives 768 - (0 + 168) = 600, one below the last row, and
    // is held to 599. In the second the margins are (800 - 640) / 2 = 80 and (600 - 480) / 2 = 60:
    // across, 320 becomes 400; from the bottom up, 599 becomes 480 - (599 - 120) + 60 = 61.
    const Display displays[] = {
        // An 800 x 600 window showing a drawing area of 1024 x 768 from its
        // top-left corner: a window point is the drawing's.
        {"larger drawing",
         1024,
         768,
         {
             {65, 500, 1, 500},
             {65, 500, 0, 500},  // the same place again
             {65, 501, 1, 501},
             {65, 0, 1, 0},
             {65, 5000, 1, 799}, // held to the display
             {66, 84, 1, 516},   // from the bottom up: 768 - (84 + 168)
             {66, 0, 1, 599},
             {66, 600, 1, 0},
             {66, 600, 0, 0},
         }},
        // A 640 x 480 drawing area centred in the 800 x 600 display.
        {"smaller drawing",
         640,
         480,
         {
             {65, 0, 1, 80},     // 800 x 0 / 640 - 160 + 80
             {65, 320, 1, 400},
             {65, 639, 1, 719},
             {66, 120, 1, 540},  // from the bottom up: 480 - (120 - 120), then + 60
             {66, 599, 1, 61},
         }},
    };
    for (const Display& display : displays) {
        SCOPED_TRACE(display.what);
        SetDeviceProfile({DeviceKind::Desktop, 0, display.drawingWidth, display.drawingHeight, 1.0});
        entry.screenWidth = 800;
        entry.screenHeight = 600;
        // The mappings are emptied for each display so that they are worked out for the new sizes
        // and nothing of the display before carries over.
        Core().pointerMappingX = {};
        Core().pointerMappingY = {};
        for (const Case& c : display.cases) {
            SCOPED_TRACE(testing::Message() << c.id << " " << c.value);
            EXPECT_EQ(Key(c.id, c.value), c.result);
            EXPECT_EQ(c.id == 65 ? Core().pointerX : Core().pointerY, c.position);
        }
    }
    entry = saved;
}

TEST_F(KeyActionsTest, ThePauseKeyAsksForTheOtherPauseWithReasonFour)
{
    // Running: the pause is asked for; without a tutorial box to show the
    // pause's tutorial the key's sound plays.
    Key(224, 1);
    // The key only files a request: the wanted state and its reason are noted and a notification
    // is pending. The server is not paused until PerformPauseNotification runs further down.
    EXPECT_TRUE(Core().IsPauseNotificationPending());
    EXPECT_EQ(Core().desiredPauseState, 1);
    EXPECT_EQ(Core().pauseReason, CClientAppCore::kPauseKeyReason);
    EXPECT_EQ(Core().pendingTutorial.tutorial, CClientAppCore::kNoTutorial);
    EXPECT_EQ(m_gui->sounds.size(), 1u);
    m_gui->sounds.clear();

    // Paused, with the player's own pause on: the resume is asked for, the
    // player's pause lifted and the key's sound played.
    Core().PerformPauseNotification();
    ASSERT_TRUE(m_server->IsPaused(CClientExoApp::kPlayerPauseBit));
    // The client's own view of the pause is set by hand, because the key chooses between pausing
    // and resuming by it.
    Core().pauseBits = CClientExoApp::kPlayerPauseBit;
    Core().playerPause = CClientAppCore::kPlayerPauseOn;
    // A different key id from the first press, running the same toggle: from a paused state it
    // asks for 0 where the first asked for 1.
    Key(241, 1);
    EXPECT_EQ(Core().desiredPauseState, 0);
    EXPECT_EQ(Core().pauseReason, CClientAppCore::kPauseKeyReason);
    EXPECT_FALSE(Core().IsPlayerPaused());
    EXPECT_EQ(m_gui->sounds, std::vector<std::int32_t>{6});
}

TEST_F(KeyActionsTest, TheFreeLookKeyActsOnAPressWithTheLeaderIdleAndTogglesFreeLook)
{
    Key(188, 0);
    EXPECT_FALSE(m_client->IsFreeLookCameraActive()) << "a release";
    // A single queued action is enough to make the leader busy. The ASSERT after it makes sure the
    // press is refused for that reason and not because the queue was empty after all.
    m_playerServer.QueueAction(1, 1, {});
    ASSERT_NE(m_playerServer.GetQueuedActionCount(), 0);
    Key(188, 1);
    EXPECT_FALSE(m_client->IsFreeLookCameraActive()) << "actions queued";
    m_playerServer.RemoveAllActions();
    ASSERT_EQ(m_playerServer.GetQueuedActionCount(), 0);

    Key(188, 1);
    EXPECT_TRUE(m_client->IsFreeLookCameraActive());
    EXPECT_EQ(Core().inputMode, CClientAppCore::kInputModeFreeLook);
    EXPECT_EQ(Core().hudVisible, 0);
    Key(188, 1);
    EXPECT_FALSE(m_client->IsFreeLookCameraActive());
    EXPECT_EQ(Core().inputMode, CClientAppCore::kInputModeGame);
    EXPECT_EQ(Core().hudVisible, 1);

    // The navigate camera's turn: the press switches to it and the count
    // moves on.
    Core().loadedModule->CreateCamera();
    Core().navigateCameraCounter = 1;
    Key(188, 1);
    EXPECT_EQ(Core().options->cameraMode, CQVCModule::kCameraModeNavigate);
    EXPECT_EQ(Core().navigateCameraCounter, 2);
    // The navigate camera changes the camera mode alone; unlike free look it runs in the game's
    // input mode.
    EXPECT_EQ(Core().inputMode, CClientAppCore::kInputModeGame);
}

TEST_F(KeyActionsTest, CyclingTargetsPausesForTheNewTargetOnlyInCombatWithTheOption)
{
    struct Case {
        std::int32_t key;
        std::int32_t inCombat;
        bool option;
        bool pauses;
    };
    for (const Case c : {Case{205, 1, true, true}, Case{204, 1, true, true}, Case{204, 0, true, false},
                         Case{205, 1, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.inCombat << " " << c.option);
        // The first cases leave the player's pause on, so it is cleared together with the frame's
        // flags; otherwise the cases that expect no pause would find the old one.
        Core().frameFlags = 0;
        Core().playerPause = 0;
        Core().combatCameraOn = c.inCombat;
        Core().options->autoPauseFlags = c.option ? CQVClientOptions::kAutoPauseNewTargetBit : 0;
        Press(c.key);
        EXPECT_EQ(Core().IsPlayerPaused(), c.pauses);
        // The reason is not reset between cases and still holds the last pause's value, so it says
        // something only where this case paused.
        if (c.pauses)
            EXPECT_EQ(Core().pauseReason, CClientAppCore::kNewTargetPauseReason);
    }
}

TEST_F(KeyActionsTest, TheMenuKeyOpensTheOptionsPageAndClosesTheMenuAgain)
{
    Director().SetMode(CQVGuiInGameDirector::kInterfaceGame);
    Key(11, 1);
    EXPECT_EQ(m_gui->openedPages, std::vector<std::int32_t>{7});
    EXPECT_EQ(Core().inputMode, CClientAppCore::kInputModeGui);
    EXPECT_EQ(Core().pendingTutorial.tutorial, CClientAppCore::kNoTutorial) << "no tutorial box";
    Key(11, 0);
    Key(223, 1);
    // One close for three key calls: the release of 11 has not closed the menu that its press
    // opened, and 223 closes it on its press.
    EXPECT_EQ(m_gui->menuCloses, 1);
    EXPECT_EQ(Core().inputMode, CClientAppCore::kInputModeGame);
    // The release of 11 is missing from the list, so in these calls the GUI saw the presses only.
    EXPECT_EQ(m_gui->keys, (std::vector<std::int32_t>{11, 223})) << "the GUI first, no cancel";

    // The page keys: a page opens the menu on it, another page switches,
    // the page shown closes it.
    Key(212, 1);
    EXPECT_EQ(m_gui->openedPages, (std::vector<std::int32_t>{7, 3}));
    EXPECT_EQ(Core().inputMode, CClientAppCore::kInputModeGui);
    Key(213, 1);
    EXPECT_EQ(m_gui->shownPages, std::vector<std::int32_t>{4});
    // The same key again, now with its own page showing: page 4 became the current one with the
    // press before, which turns this one into a close.
    Key(213, 1);
    EXPECT_EQ(m_gui->menuCloses, 2);
    EXPECT_EQ(Core().inputMode, CClientAppCore::kInputModeGame);

    // With the leader down the menu key only tells so.
    m_playerServer.hitPoints = 0;
    ASSERT_TRUE(Core().IsLeaderDown());
    m_gui->keys.clear();
    Key(11, 1);
    EXPECT_EQ(m_gui->messages, std::vector<std::uint32_t>{CClientAppCore::kPartyDownStrRef});
    // The count is still the two openings from before. The GUI has seen the key even so, since it
    // is handed on before the leader's state is looked at.
    EXPECT_EQ(m_gui->openedPages.size(), 2u);
    EXPECT_EQ(m_gui->keys, std::vector<std::int32_t>{11});
}

TEST_F(KeyActionsTest, TheHideKeyHidesTheInterfaceWhileHeldAndTheLeaveCombatKeyHaltsTheLeader)
{
    // The link starts at an opacity of 1.0, so finding 0.6 after the release shows the value comes
    // from the options and is not one remembered from before the press.
    Core().options->guiOpacity = 0.6f;
    Key(225, 1);
    EXPECT_EQ(m_gui->opacity, 0.0f);
    EXPECT_TRUE(m_gui->messageSuppressed);
    Key(225, 0);
    EXPECT_EQ(m_gui->opacity, 0.6f);
    EXPECT_FALSE(m_gui->messageSuppressed);

    CQVCCreature& leader = *m_client->GetPlayerCreature();
    leader.SetCombatMode(1);
    m_playerServer.QueueAction(1, 1, {});
    Key(240, 1);
    EXPECT_EQ(leader.GetCombatMode(), 1) << "out of combat nothing changes";
    // This is the value the key action takes for being in combat. The creature's own combat mode
    // was already 1 at the first press and did not make the key act.
    Core().combatCameraOn = 1;
    Key(240, 1);
    EXPECT_EQ(leader.GetCombatMode(), 0);
    EXPECT_EQ(m_playerServer.GetQueuedActionCount(), 0);
}

TEST_F(KeyActionsTest, TheLeadGoesRoundThePartyPassingOverTheDown)
{
    // Both companions are given hit points before they join, because a member without any is
    // passed over as down.
    CQVSCreature first;
    CQVSCreature second;
    first.hitPoints = 5;
    second.hitPoints = 5;
    AddCreature(kCompanion, first);
    AddCreature(kSecondCompanion, second);
    Core().party.AddMember(kCompanion);
    Core().party.AddMember(kSecondCompanion);
    // Member 0 is the leader. Each call moves the lead one step, from the player to the first
    // companion, to the second and back, so after three calls the party is led as at the start.
    EXPECT_TRUE(Core().CycleLeader(0, 0, 1));
    EXPECT_EQ(Core().party.GetMemberId(0), kCompanion);
    EXPECT_TRUE(Core().CycleLeader(0, 0, 1));
    EXPECT_EQ(Core().party.GetMemberId(0), kSecondCompanion);
    EXPECT_TRUE(Core().CycleLeader(0, 0, 1));
    EXPECT_EQ(Core().party.GetMemberId(0), kPlayer);

    // The others down: the lead comes back to the leader it started from.
    first.hitPoints = 0;
    second.hitPoints = 0;
    // With both companions at 0 there is no one to hand the lead to: the search comes round to the
    // player, the result is false and the leader is unchanged. A count of 0 asks for no step at
    // all and so succeeds even now.
    EXPECT_FALSE(Core().CycleLeader(0, 0, 1));
    EXPECT_EQ(Core().party.GetMemberId(0), kPlayer);
    EXPECT_TRUE(Core().CycleLeader(0, 0, 0)) << "a count of none";
}

} // namespace
} // namespace Zel::Test
