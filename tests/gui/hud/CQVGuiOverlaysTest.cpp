// The in-game overlays and the terminal's panels: the pause box's reasons
// and their lines, the bark bubble's time and range, the area transition's
// destination, the examine box's closing, and the terminal's tool counts,
// line breaks, style and hum.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/CExoSoundSource.h"
#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "datatools/GuiOverlaysData.h"
#include "datatools/TlkBuilder.h"
#include "datatools/WaveBuilder.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/hud/CQVGuiBarkBubble.h"
#include "gui/hud/CQVGuiDialogComputer.h"
#include "gui/hud/CQVGuiExamine.h"
#include "gui/hud/CQVGuiInGameAreaTransition.h"
#include "gui/hud/CQVGuiInGamePause.h"
#include "resources/CQVTlkTable.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "support/ManualTimeSource.h"
#include "../../audio/SoundTestSupport.h"
#include "../GuiDrawTestSupport.h"

namespace {

// Each reference goes into the test talk table as the word Reason and its own number, so a label's
// text tells which reference was read: 48212 comes back as "Reason 48212".
constexpr std::uint32_t kReasonStrings[] = {1508, 48212, 49118, 42432, 42482, 42481, 42397, 48423};

// Runs the in-game panels against a real server app, with layouts, a talk table and a style table
// written for the test. The tests reach the panels through the client's in-game director and pass
// time by calling Frame. Creature makes linked pairs: the server half is owned here, while
// m_copies only points at the client halves, which are registered in the client's object table.
class CQVGuiOverlaysTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WriteFonts();
        DataTools::TlkFileSpec talk;
        for (const std::uint32_t reference : kReasonStrings)
            DataTools::SetTlkString(talk, reference, "Reason " + std::to_string(reference));
        WriteFile("overlaytalk.tlk", DataTools::BuildTlk(talk));
        for (const auto& [name, layout] :
             {std::pair{"pause", DataTools::PauseLayout("Tap to go on")}, {"barkbubble", DataTools::BarkBubbleLayout()},
              {"areatransition", DataTools::AreaTransitionLayout()}, {"computer", DataTools::ComputerLayout()},
              {"computercamera", DataTools::ComputerCameraLayout()}})
            WriteFile(std::string(name) + ".gui", DataTools::BuildGuiLayout(layout));
        WriteFile("comptypes.2da", DataTools::ComputerTypesTable());
        WriteFile("computer_lp_04.wav", DataTools::BuildWave({.sampleRate = 22050, .channels = 1, .frames = 22050, .amplitude = 0.5}));
        // The layouts, style table and wave are all written before this call, and the talk table
        // is opened by its served name after it. A file a new test needs belongs above this line.
        Publish();
        ASSERT_TRUE(m_talk.OpenFile("SERVEDTEX:tex\\overlaytalk", 0));
        SetTlkTable(&m_talk);
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        // The core is given the director before the in-game director is started, and the panels
        // come last because InGame() and Panels() go through that in-game director. A test may use
        // Panels() only once this sequence has succeeded.
        Core().guiDirector = &Director();
        Core().StartInGameGuiDirector();
        ASSERT_EQ(Client().CreateInGamePanels(), 1);
    }
    void TearDown() override
    {
        Core().DeleteInGameGuiDirector();
        Core().guiDirector = nullptr;
        Core().party.Clear();
        // The client copies still point at server creatures that m_creatures owns. Clearing those
        // links first means no copy is left with a pointer to a creature freed by the next
        // statement.
        for (CQVCCreature* const copy : m_copies)
            copy->SetServerObject(nullptr);
        m_creatures.clear();
        m_server.reset();
        // The global table pointer refers to the member m_talk, so it is cleared here, before the
        // fixture object and its table are destroyed.
        SetTlkTable(nullptr);
        GuiDrawTest::Fixture::TearDown();
    }

    CClientExoApp& Client() { return *Director().GetClient(); }
    CClientAppCore& Core() { return *Client().GetCore(); }
    CQVGuiInGameDirector& InGame() { return *Client().GetInGameGuiDirector(); }
    CQVGuiInGamePanels& Panels() { return *InGame().GetPanels(); }
    bool OnScreen(const CQVGuiPanel& panel) { return Director().HasPanel(&panel) != 0; }
    // One game frame: the panels are updated first and then drawn, both with the same elapsed
    // time. Tests that depend on what was drawn need both halves, so they call this and not Update
    // alone.
    void Frame(float seconds)
    {
        Director().Update(seconds);
        Director().Render(seconds);
    }
    // A creature of the server with its client copy standing at the point.
    CQVCCreature* Creature(const Vector& at)
    {
        m_creatures.push_back(std::make_unique<CQVSCreature>());
        CQVSCreature& creature = *m_creatures.back();
        ObjectId id = CClientExoApp::ServerToClientObjectId(creature.GetId());
        auto* const copy = new CQVCCreature();
        copy->SetObjectId(id);
        EXPECT_EQ(Client().GetObjectTable()->AddObjectWithId(id, copy), CGameObjectTable::kResultOk);
        copy->SetServerObject(&creature);
        copy->SetPosition(at);
        m_copies.push_back(copy);
        return copy;
    }

    CQVTlkTable m_talk;
    std::unique_ptr<CServerExoApp> m_server;
    std::vector<std::unique_ptr<CQVSCreature>> m_creatures;
    std::vector<CQVCCreature*> m_copies;
};

TEST_F(CQVGuiOverlaysTest, ThePauseBoxShowsItsReasonWithThePressLineOrWithoutIt)
{
    CQVGuiInGamePause& pause = *Panels().pause;
    struct Case {
        std::int32_t reason;
        std::uint32_t shown;
        bool pressLine;
    };
    // Reasons 1 and 11 are the ones here without the press line. The unlisted values 99 and -3
    // must fall back to the text of reason 4, reference 1508, with the press line shown.
    const Case cases[] = {{1, 48212, false}, {11, 49118, false}, {4, 1508, true}, {5, 42432, true},
                          {9, 42397, true},  {99, 1508, true},   {-3, 1508, true}};
    // Reason 4 has the press line, so its height serves as the yardstick: the other reasons with
    // that line must match it, and those without must come out lower.
    pause.SetReason(4);
    const std::int32_t tall = pause.GetExtent().height;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        pause.SetReason(c.reason);
        EXPECT_EQ(pause.GetReasonLabel().GetText().GetStyle().GetText(),
                  CExoText(("Reason " + std::to_string(c.shown)).c_str()));
        EXPECT_EQ(pause.GetPressLabel().IsVisible(), c.pressLine);
        const CQVGuiExtent& reason = pause.GetReasonLabel().GetExtent();
        const CQVGuiExtent& press = pause.GetPressLabel().GetExtent();
        // The box ends a fixed margin below its last visible label. Without the press line that is
        // the reason label, so the hidden label must not add to the height.
        const std::int32_t lastBottom = c.pressLine ? press.top + press.height : reason.top + reason.height;
        EXPECT_EQ(pause.GetExtent().height, lastBottom + CQVGuiInGamePause::kBottomMargin);
        if (c.pressLine) {
            EXPECT_EQ(press.top, reason.top + reason.height + CQVGuiInGamePause::kLineGap);
            EXPECT_EQ(pause.GetExtent().height, tall);
        } else {
            EXPECT_LT(pause.GetExtent().height, tall) << "shorter by the press line";
        }
        // The button covers the whole box.
        const CQVGuiExtent& button = pause.GetUnpauseButton().GetExtent();
        EXPECT_EQ(button.top, reason.top);
        EXPECT_EQ(button.width, reason.width);
        EXPECT_EQ(button.height, pause.GetExtent().height);
    }
    EXPECT_EQ(pause.GetPressLabel().GetText().GetStyle().GetText(), CExoText("Tap to go on"));
    EXPECT_FALSE(pause.GetUnpauseButton().IsFocusable());
}

TEST_F(CQVGuiOverlaysTest, ABarkWithoutAVoiceShowsForItsTextsTimeOfDrawnFrames)
{
    CQVGuiBarkBubble& bubble = *Panels().barkBubble;
    const CExoText text("Mind the mooring lines, the tide is high");
    // The expected time below belongs to a text of exactly 40 characters, so the length is checked
    // first; a reworded line would otherwise fail on the time with no hint why.
    ASSERT_EQ(text.Length(), 40);
    InGame().ShowBarkBubble(kInvalidObjectId, text, CResName(), 0);
    ASSERT_TRUE(OnScreen(bubble));
    EXPECT_NEAR(bubble.GetDisplayTime(), 5.4f, 1e-4f);
    std::int32_t bottom = 0;
    ASSERT_EQ(InGame().GetBarkBubbleBottom(bottom), 1);
    EXPECT_EQ(bottom, bubble.GetExtent().top + bubble.GetExtent().height);

    // A frame of 1.6 seconds leaves the whole 5.4 in place, so a stall in the game does not eat up
    // the time to read the bark. Frames of 1.0 second do count: five of them leave 0.4.
    Frame(1.6f);
    EXPECT_NEAR(bubble.GetDisplayTime(), 5.4f, 1e-4f) << "a long frame does not count";
    for (int frame = 0; frame < 5; ++frame)
        Frame(1.0f);
    EXPECT_TRUE(OnScreen(bubble));
    EXPECT_NEAR(bubble.GetDisplayTime(), 0.4f, 1e-4f);
    // This frame is longer than the 0.4 seconds left, yet the bubble is still there after it.
    // Removal comes on the following frame, once the time is found to be used up.
    Frame(0.5f);
    EXPECT_TRUE(OnScreen(bubble)) << "drawn while time was left";
    Frame(0.1f);
    EXPECT_FALSE(OnScreen(bubble)) << "its time is up";
    EXPECT_EQ(InGame().GetBarkBubbleBottom(bottom), 0);
}

TEST_F(CQVGuiOverlaysTest, ABarkEndsOnceItsSpeakerIsOutOfTheLeadersHearingUnlessAlwaysShown)
{
    CQVCCreature* const leader = Creature({0.0f, 0.0f, 0.0f});
    CQVCCreature* const speaker = Creature({5.0f, 0.0f, 0.0f});
    Core().party.AddMember(leader->GetId());
    CQVGuiBarkBubble& bubble = *Panels().barkBubble;
    // The same walk is made twice. With 0 the bark must end when the speaker is 6.5 from the
    // leader and stay ended on the return to 5; with 1 distance does not matter, and the bubble
    // stays until its sound is stopped.
    for (const std::int32_t always : {0, 1}) {
        SCOPED_TRACE(always);
        speaker->SetPosition({5.0f, 0.0f, 0.0f});
        InGame().ShowBarkBubble(speaker->GetId(), CExoText("Fresh eels!"), CResName(), always);
        Frame(0.1f);
        ASSERT_TRUE(OnScreen(bubble));
        speaker->SetPosition({6.5f, 0.0f, 0.0f});
        Frame(0.1f);
        EXPECT_EQ(OnScreen(bubble), always == 1);
        speaker->SetPosition({5.0f, 0.0f, 0.0f});
        Frame(0.1f);
        EXPECT_EQ(OnScreen(bubble), always == 1) << "a bark that ended does not come back";
        // In the second pass this is what ends the bark, and the next frame takes the bubble off.
        // In the first pass the bubble has already gone, and the call must not bring it back.
        bubble.StopSound(1);
        Frame(0.1f);
        EXPECT_FALSE(OnScreen(bubble));
    }
    // A speaker the client no longer has hides the bubble at once.
    InGame().ShowBarkBubble(0x80007777u, CExoText("Who is there?"), CResName(), 1);
    // The id was never added to the object table. The bark was started as always shown, so this
    // also proves that the flag does not keep a bubble whose speaker cannot be found.
    Frame(0.1f);
    EXPECT_FALSE(OnScreen(bubble));
}

TEST_F(CQVGuiOverlaysTest, TheTransitionBoxNamesThePlaceAfterTheRegion)
{
    struct Case {
        const char* destination;
        const char* shown;
    };
    // The rows fit a text that starts two characters past the hyphen. In "Quay - North Pier" the
    // hyphen is at index 5 and the place starts at 7; in "-X" index 2 is already the end, so
    // nothing is left. A name without a hyphen is shown whole.
    const Case cases[] = {{"Quay - North Pier", "North Pier"}, {"The Ferry Landing", "The Ferry Landing"},
                          {"Quay -", ""},                      {"Quay-", ""},
                          {"-X", ""},                          {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        EXPECT_EQ(CQVGuiInGameAreaTransition::ShownDestination(CExoText(c.destination)), CExoText(c.shown));
    }

    CQVGuiInGameAreaTransition& panel = *Panels().areaTransition;
    ObjectId doorId = 0x80000451u;
    auto* const door = new CQVCDoor();
    door->SetObjectId(doorId);
    door->SetTransitionDestination(CExoText("Quay - North Pier"));
    ASSERT_EQ(Client().GetObjectTable()->AddObjectWithId(doorId, door), CGameObjectTable::kResultOk);
    panel.SetTransitionObject(doorId, {15.0f, 15.0f, 0.0f});
    EXPECT_EQ(panel.GetDescriptionLabel().GetText().GetStyle().GetText(), CExoText("North Pier"));
    // An object the client lacks keeps the text; a creature names nothing.
    panel.SetTransitionObject(0x80009999u, {1.0f, 1.0f, 0.0f});
    EXPECT_EQ(panel.GetDescriptionLabel().GetText().GetStyle().GetText(), CExoText("North Pier"));
    // The position is taken even though the object was not found, so the text and the position can
    // come from different calls.
    EXPECT_EQ(panel.GetTransitionPosition().x, 1.0f);
    panel.SetTransitionObject(Creature({})->GetId(), {});
    EXPECT_TRUE(panel.GetDescriptionLabel().GetText().GetStyle().GetText().IsEmpty());

    // Below the bark bubble while it shows.
    const std::int32_t layoutTop = panel.GetExtent().top;
    InGame().ShowBarkBubble(kInvalidObjectId, CExoText("Ferry!"), CResName(), 0);
    Director().AddPanel(&panel, CQVGuiDirector::kAddOverlay, false);
    Frame(0.1f);
    std::int32_t bottom = 0;
    ASSERT_EQ(InGame().GetBarkBubbleBottom(bottom), 1);
    EXPECT_EQ(panel.GetExtent().top, bottom);
    Panels().barkBubble->StopSound(1);
    // Two frames are run: one is enough to take a stopped bubble off, as the hearing test shows,
    // and the second gives the panel a full frame without it.
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(panel.GetExtent().top, layoutTop);
}

TEST_F(CQVGuiOverlaysTest, TheExamineBoxClosesOnCancelAsOnAccept)
{
    CQVGuiExamine& examine = *Panels().examine;
    // The box offers no Cancel, yet the cancel and back events below must close it just as the
    // accept events do.
    EXPECT_EQ(examine.GetState() & CQVGuiMessageBox::kCancelOffered, 0) << "no Cancel";
    EXPECT_EQ(examine.GetOkButton().GetCaption().GetStyle().GetStrRef(), 1582);
    for (const std::int32_t event : {GuiEvent::kAccept, GuiEvent::kCancel, GuiEvent::kSecondAccept, GuiEvent::kBack}) {
        for (const std::int32_t mode : {0, 1}) {
            // Packs both loop values into one number for the failure message: the last digit is
            // the mode and the rest is the event.
            SCOPED_TRACE(event * 10 + mode);
            InGame().ShowExamine(kInvalidObjectId, mode);
            ASSERT_TRUE(OnScreen(examine));
            examine.HandleInputEvent(event, false);
            EXPECT_TRUE(OnScreen(examine)) << "a release does nothing";
            examine.HandleInputEvent(event, true);
            EXPECT_FALSE(OnScreen(examine));
            // The mode given to ShowExamine decides the input mode left after closing: 1 leaves 2,
            // and 0 leaves 0. As the modes alternate, a value left over from the previous round
            // would be caught.
            EXPECT_EQ(Client().GetInputMode(), mode == 1 ? 2 : 0);
        }
    }
}

TEST_F(CQVGuiOverlaysTest, TheTerminalCountsThePartysSpikesAndRepairParts)
{
    CQVGuiDialogComputer& terminal = *Panels().dialogComputer;
    const auto value = [&terminal](CQVGuiDialogComputer::Group group) {
        return terminal.GetValueLabel(group).GetText().GetStyle().GetText();
    };
    terminal.RefreshToolCounts();
    EXPECT_EQ(value(CQVGuiDialogComputer::kSpikesGroup), CExoText("0")) << "no leader: the layout's counts stay";

    CQVCCreature* const leader = Creature({});
    Core().party.AddMember(leader->GetId());
    CQVSCreature& creature = *m_creatures.back();
    std::vector<CQVSItem*> items;
    // The spikes lie in three stacks of 2, 1 and 5, which must add up to 8. The 7 of another tag
    // stand between them and must not be counted, so neither counting stacks nor adding up
    // everything would pass.
    for (const auto& [tag, stack] : {std::pair{"k_computer_spike", 2}, {"k_computer_spike", 1}, {"tw_stim", 7},
                                     {"k_computer_spike", 5}}) {
        CQVSItem* item = new CQVSItem();
        item->tag = CExoText(tag);
        item->stackSize = stack;
        items.push_back(item);
        creature.GetItemRepository(1).StoreItem(item, 0, 0, 0);
    }
    // RefreshToolCounts is not called again after the items are stored, so the counts checked next
    // show that ShowEntry brings them up to date itself.
    terminal.ShowEntry(CExoText("TIDE OFFICE\nHigh water: the ninth bell."));
    EXPECT_EQ(value(CQVGuiDialogComputer::kSpikesGroup), CExoText("8"));
    EXPECT_EQ(value(CQVGuiDialogComputer::kRepairUnitsGroup), CExoText("0"));
    EXPECT_EQ(value(CQVGuiDialogComputer::kComputerSkillGroup), CExoText("0")) << "the leader's rank";
    // The entry keeps its line feeds, from the left, without a backing.
    EXPECT_EQ(terminal.GetEntryLabel().GetLabelText(), CExoText("TIDE OFFICE\nHigh water: the ninth bell."));
    EXPECT_FALSE(terminal.GetEntryLabel().centred);
    // The label's box is centred on the 1024-wide screen, while the text inside it starts at the
    // left.
    EXPECT_EQ(terminal.GetEntryLabel().GetExtent().left, (1024 - CQVGuiDialogComputer::kEntryWidth) / 2);
    EXPECT_FALSE(terminal.GetMessageList().IsVisible());
    terminal.ShowEntry(CExoText());
    EXPECT_FALSE(terminal.GetEntryLabel().IsVisible());
    // The test owns the items. The repository is emptied before they are deleted because the
    // creature lives on until TearDown and would otherwise hold pointers to freed items.
    creature.GetItemRepository(1).Clear();
    for (CQVSItem* const item : items)
        delete item;
}

TEST_F(CQVGuiOverlaysTest, AStylePastTheTableUsesRowZeroAndItsBackground)
{
    CQVGuiDialogComputer& terminal = *Panels().dialogComputer;
    struct Case {
        std::int32_t style;
        std::uint8_t row;
        const char* background;
    };
    // Style 3 has a row of its own, while 7 lies past the table and -1 before it; both of these
    // must give row 0. The row then picks the border's fill and the background name, so all three
    // checks have to agree.
    for (const Case& c : {Case{3, 3, "comp_bg3"}, Case{7, 0, "comp_bg0"}, Case{-1, 0, "comp_bg0"}}) {
        SCOPED_TRACE(c.style);
        InGame().SetComputerDialogMode(1, c.style);
        EXPECT_EQ(InGame().GetCurrentDialog(), &terminal);
        EXPECT_EQ(terminal.GetBackgroundIndex(), c.row);
        EXPECT_EQ(terminal.GetBorder().GetStyle().GetFill(), CResName(c.background));
        EXPECT_EQ(terminal.GetBackgroundName(), CExoText(("1024x768comp" + std::to_string(c.row)).c_str()));
    }
    InGame().SetComputerDialogMode(0, 0);
    EXPECT_EQ(InGame().GetCurrentDialog(), Panels().dialogCinematic.get());
}

TEST_F(CQVGuiOverlaysTest, TheTerminalsHumPlaysExactlyWhileItsPanelIsUp)
{
    Zel::Test::ManualTimeSource clock;
    Zel::Test::LoopbackDevice loopback;
    ASSERT_TRUE(loopback.IsReady());
    SetSoundDisabled(false);
    // The sound system uses the device's context and the clock, so both are declared above it and
    // outlive it.
    CExoSoundSystem sound(loopback.GetContext(), clock);
    // The fixture's own panels were made in SetUp, before this sound system was set, so the test
    // builds a separate terminal. The inner block destroys that terminal while the sound system is
    // still in place.
    SetSoundSystem(&sound);
    {
        // Made with the sound system, as the panels are in the game.
        CQVGuiDialogComputer terminal(&Director());
        EXPECT_FALSE(terminal.GetLoopSound().IsPlaying());
        Director().AddPanel(&terminal, CQVGuiDirector::kAddFullScreen, false);
        EXPECT_TRUE(terminal.GetLoopSound().IsPlaying());
        EXPECT_EQ(terminal.GetBorder().GetStyle().GetFill(), CResName(CQVGuiDialogComputer::kPanelFill));
        Director().RemovePanel(&terminal);
        EXPECT_FALSE(terminal.GetLoopSound().IsPlaying());
    }
    SetSoundSystem(nullptr);
}

} // namespace
