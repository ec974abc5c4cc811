// The in-game director's notices and questions on the confirmation layout:
// the solo-mode question (which text it asks, what its answers do, when it
// is refused and when it takes itself away) and the lost-controller notice
// with the pause it holds, which a game controller that goes puts up.
#include <gtest/gtest.h>

#include <memory>

#include "client/CClientAppCore.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "datatools/GuiMessageBoxData.h"
#include "exobase/CExoInput.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiControllerLossBox.h"
#include "gui/ingame/CQVGuiInGameSoloModeQuery.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "net/CNetLayer.h"
#include "platform/DeviceServices.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "support/CapturingServer.h"
#include "../GuiDrawTestSupport.h"

namespace {

namespace Strings = DataTools::MessageBoxStrings;

// Runs a real server with one area, a traveller and a companion beside the client's in-game
// director, so that the questions can read solo mode, hit points and area flags where they are
// kept. The panels are driven by input events and by frames run by hand.
class CQVGuiInGameQueriesTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WriteFonts();
        DataTools::TlkFileSpec talk;
        DataTools::AddMessageBoxStrings(talk);
        // Both files are written before Publish, and the talk table is opened after it, from the
        // served location.
        WriteFile("confirmtalk.tlk", DataTools::BuildTlk(talk));
        WriteFile("confirm.gui", DataTools::BuildGuiLayout(DataTools::ConfirmLayout()));
        Publish();
        ASSERT_TRUE(m_talk.OpenFile("SERVEDTEX:tex\\confirmtalk", 0));
        SetTlkTable(&m_talk);

        // The traveller stands on the quay with one companion; the client
        // has his copy.
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_area = std::make_unique<CQVSArea>(kInvalidObjectId);
        m_traveller = std::make_unique<CQVSCreature>();
        m_traveller->AssignArea(m_area.get());
        m_companion = std::make_unique<CQVSCreature>();
        const ObjectId travellerId = CClientExoApp::ServerToClientObjectId(m_traveller->GetId());
        // The table gets a variable of its own, so travellerId stays constant for the calls that
        // follow.
        ObjectId copyId = travellerId;
        m_copy = new CQVCCreature();
        m_copy->SetObjectId(travellerId);
        ASSERT_EQ(Client().GetObjectTable()->AddObjectWithId(copyId, m_copy), CGameObjectTable::kResultOk);
        Client().SetPlayerCreatureId(travellerId);
        // The traveller goes in first. The companion is needed too, since the solo question is
        // refused to a traveller on his own.
        Core().party.AddMember(travellerId);
        Core().party.AddMember(CClientExoApp::ServerToClientObjectId(m_companion->GetId()));
        // Started once the player's creature and the party are in place.
        Core().StartInGameGuiDirector();
        // The quay has been handed to the player.
        Client().SetLoadingModule(0);
    }
    void TearDown() override
    {
        // Taken down from the top: the director goes first, then the party and the player's id,
        // then the creatures before their area and the area before the server. The talk table is
        // unregistered because it is a member of this fixture and dies with it.
        Core().DeleteInGameGuiDirector();
        Core().party.Clear();
        Client().SetPlayerCreatureId(kInvalidObjectId);
        m_companion.reset();
        m_traveller.reset();
        m_area.reset();
        m_server.reset();
        SetTlkTable(nullptr);
        GuiDrawTest::Fixture::TearDown();
    }

    CClientExoApp& Client() { return *Director().GetClient(); }
    CClientAppCore& Core() { return *Client().GetCore(); }
    // Valid only between StartInGameGuiDirector and DeleteInGameGuiDirector, as the pointer is not
    // checked.
    CQVGuiInGameDirector& InGame() { return *Client().GetInGameGuiDirector(); }
    CQVGuiInGameSoloModeQuery& Query() { return Director().GetSoloModeQuery(); }
    // Looks at the player's pause bit alone; a pause held by another bit does not show here.
    bool Paused() const { return m_server->IsPaused(CClientExoApp::kPlayerPauseBit); }
    CExoText MessageOf(CQVGuiMessageBox& box) { return box.GetMessageLabel().GetText().GetStyle().GetText(); }
    // A frame's passes, which carry out the removals asked for.
    void Frame()
    {
        // An answered panel stops being the top modal panel at once, but stays in the director's
        // list until these passes have run. The tests therefore check GetTopModalPanel before a
        // frame and HasPanel after it.
        Director().Update(0.0f);
        Director().Render(0.0f);
    }

    CTlkTable m_talk;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::unique_ptr<CQVSCreature> m_traveller;
    std::unique_ptr<CQVSCreature> m_companion;
    // Owned by the client's object table.
    CQVCCreature* m_copy = nullptr;
};

TEST_F(CQVGuiInGameQueriesTest, TheSoloQuestionAsksByItsFlagSoloModeAndTheTravellersFlag)
{
    // A non-zero query flag has a text of its own. With flag 0 solo mode decides, and the
    // traveller's flag matters only while solo mode is on: "go on alone" has flagA set and still
    // expects the plain kSoloOff text.
    struct Case {
        const char* name;
        std::int32_t flag;
        bool solo;
        bool flagA;
        std::uint32_t message;
    };
    const Case cases[] = {
        {"companions cannot follow", 1, false, false, Strings::kSoloQuery},
        {"go on alone", 0, false, true, Strings::kSoloOff},
        {"call them back", 0, true, false, Strings::kSoloOn},
        {"call them back, flagged", 0, true, true, Strings::kSoloOnFlagged},
    };
    for (const Case& test : cases) {
        m_server->GetPartyState().SetSoloMode(test.solo ? 1 : 0, 0);
        m_copy->SetStateFlag(CQVCCreature::kStateFlagA, test.flagA);
        Query().Setup(test.flag);
        EXPECT_EQ(Query().GetQueryFlag(), test.flag) << test.name;
        const CExoText expected = Director().GetTalkTableText(test.message);
        // Without this, a string missing from the talk table would give two empty texts, and the
        // comparison below would pass.
        ASSERT_FALSE(expected.IsEmpty()) << test.name;
        EXPECT_EQ(MessageOf(Query()), expected) << test.name;
    }
}

TEST_F(CQVGuiInGameQueriesTest, AcceptingTogglesSoloModeAndTheDirectorTakesTheQuestionDown)
{
    struct Case {
        const char* name;
        std::int32_t event;
        // Every case starts with solo mode at 0, so 1 means that the event was taken as a yes and
        // 0 that it was taken as a no.
        std::int32_t soloAfter;
    };
    const Case cases[] = {
        {"OK", GuiEvent::kMessageOk, 1},
        {"accept key", GuiEvent::kAccept, 1},
        {"second accept key", GuiEvent::kSecondAccept, 1},
        {"Cancel", GuiEvent::kMessageCancel, 0},
        {"Escape", GuiEvent::kCancel, 0},
        {"back", GuiEvent::kBack, 0},
    };
    for (const Case& test : cases) {
        // Set back each time, because an accepting case leaves solo mode at 1 and the next yes
        // would then toggle it to 0.
        m_server->GetPartyState().SetSoloMode(0, 0);
        Client().SetInputMode(0, 0);
        InGame().ShowSoloModeQuery(0);
        ASSERT_EQ(Director().GetTopModalPanel(), &Query()) << test.name;
        EXPECT_TRUE(Paused()) << test.name;
        // The question switches input to mode 2 and must give back the mode it found, here 0.
        EXPECT_EQ(Client().GetInputMode(), 2) << test.name;
        Query().HandleInputEvent(test.event, true);
        EXPECT_EQ(m_server->GetPartyState().GetSoloMode(), test.soloAfter) << test.name;
        // Checked before any frame has run: the answer itself ends the modal state, the pause and
        // the input mode, while the removal from the list waits for Frame().
        EXPECT_EQ(Director().GetTopModalPanel(), nullptr) << test.name;
        EXPECT_FALSE(Paused()) << test.name;
        EXPECT_EQ(Client().GetInputMode(), 0) << test.name;
        Frame();
        EXPECT_EQ(Director().HasPanel(&Query()), 0) << test.name;
    }
    // A release is no answer.
    InGame().ShowSoloModeQuery(0);
    Query().HandleInputEvent(GuiEvent::kMessageOk, false);
    EXPECT_EQ(Director().GetTopModalPanel(), &Query());
    InGame().CloseSoloModeQuery();
}

TEST_F(CQVGuiInGameQueriesTest, WithTheFlagTheAnswerAlsoSendsTheTravellersInput)
{
    // The client's messages go to a receiver in the server's place.
    m_server->GetNetLayer()->Detach();
    Zel::Test::CapturingServer receiver;
    // The server's own net layer was detached above, so that the client's messages arrive here
    // instead.
    receiver.net.Attach(&receiver);
    Core().netLayer = std::make_unique<CNetLayer>();
    Core().netLayer->Attach(&Client());
    Core().message = std::make_unique<CQVCMessage>(Client());
    // Flag 0 must send nothing; flag 1 must send exactly one message.
    for (const std::int32_t flag : {0, 1}) {
        InGame().ShowSoloModeQuery(flag);
        Query().HandleInputEvent(GuiEvent::kMessageOk, true);
        const auto sent = receiver.Take();
        if (flag == 0) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        // 'p' 6/7: action 2, value 0, the traveller's own id and no point.
        const std::vector<std::uint8_t>& input = sent[0];
        ASSERT_GE(input.size(), 5u);
        EXPECT_EQ(input[0], 'p');
        EXPECT_EQ(input[1], 6);
        EXPECT_EQ(input[2], 7);
        EXPECT_EQ(input[3], 2);
        EXPECT_EQ(input[4], 0);
        // Five bytes stand before the id, the id takes eight, and twelve follow it. The length is
        // checked before the id's bytes are read.
        ASSERT_EQ(input.size(), 25u);
        std::uint64_t id = 0;
        // The id comes lowest byte first: 0x34 then 0x12 at positions 5 and 6 give 0x1234. Each
        // byte is widened to 64 bits before the shift, since shifts of up to 56 do not fit an int.
        for (int byte = 0; byte < 8; ++byte)
            id |= static_cast<std::uint64_t>(input[5 + byte]) << (8 * byte);
        EXPECT_EQ(id, m_copy->GetId());
    }
    // The client's core outlives this test's receiver, so the message and net layer are removed
    // before the receiver is detached and destroyed.
    Core().message.reset();
    Core().netLayer.reset();
    receiver.net.Detach();
}

TEST_F(CQVGuiInGameQueriesTest, TheQuestionIsRefusedWhereItDoesNotApply)
{
    const ObjectId companion = CClientExoApp::ServerToClientObjectId(m_companion->GetId());
    const char* const cases[] = {"the traveller alone", "the director blocks it", "a conversation runs",
                                 "the area forbids it", "the traveller is down", "a transition is pending",
                                 "a module loads"};
    // The bound, the names in cases and the switch below go together by index: a new condition has
    // to be added to all three, and its reset to the block at the end of the loop.
    for (int index = 0; index < 7; ++index) {
        switch (index) {
        case 0: Core().party.RemoveMember(companion); break;
        case 1: InGame().SetBlocking(true); break;
        case 2: InGame().SetConversationPending(true); break;
        case 3: m_area->SetNoPartyFlag(1); break;
        case 4: m_traveller->hitPoints = 0; break;
        case 5: m_area->SetTransitionPending(1, 0); break;
        default: Client().SetLoadingModule(1); break;
        }
        InGame().ShowSoloModeQuery(0);
        EXPECT_EQ(Director().HasPanel(&Query()), 0) << cases[index];
        EXPECT_FALSE(Paused()) << cases[index];
        // Back as the fixture made it.
        if (index == 0)
            Core().party.AddMember(companion);
        // These are undone in every round, whichever case ran, since setting them again does no
        // harm. Only the party member needs the check on the index, as it would otherwise be added
        // a second time.
        InGame().SetBlocking(false);
        InGame().SetConversationPending(false);
        m_area->SetNoPartyFlag(0);
        m_area->SetTransitionPending(0, 0);
        m_traveller->hitPoints = 1;
        Client().SetLoadingModule(0);
    }
    // This also shows that the resets work; a condition left behind could have made later refusals
    // pass for the wrong reason.
    InGame().ShowSoloModeQuery(0);
    EXPECT_EQ(Director().GetTopModalPanel(), &Query()) << "everything back, it opens";
    InGame().CloseSoloModeQuery();
}

TEST_F(CQVGuiInGameQueriesTest, TheQuestionLeavesOnceTheTravellerDropsToNoHitPoints)
{
    Client().SetInputMode(0, 0);
    InGame().ShowSoloModeQuery(0);
    // A frame with nothing changed must leave the question up, so it is the hit points that take
    // it down below.
    Frame();
    ASSERT_EQ(Director().GetTopModalPanel(), &Query()) << "still applies";
    m_traveller->hitPoints = 0;
    // No event is sent: the question finds during the frame that it no longer applies, and the
    // same frame removes it.
    Frame();
    EXPECT_EQ(Director().HasPanel(&Query()), 0);
    EXPECT_EQ(Director().GetTopModalPanel(), nullptr);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Client().GetInputMode(), 0);

    // A notice put up over the question stays when the question goes.
    m_traveller->hitPoints = 1;
    InGame().ShowSoloModeQuery(0);
    CQVGuiMessageBox& notice = Director().GetMessageBox();
    notice.SetAllowCancel(false);
    notice.SetMessageText(CExoText("The tide has turned."));
    // The notice now lies above the question, so the question has to be taken out from underneath
    // it.
    Director().AddPanel(&notice, CQVGuiDirector::kAddModal, false);
    m_traveller->hitPoints = 0;
    Frame();
    EXPECT_EQ(Director().HasPanel(&Query()), 0);
    EXPECT_EQ(Director().GetTopModalPanel(), &notice);
    EXPECT_EQ(Client().GetInputMode(), 2) << "the notice keeps the keys";
    // The pause belonged to the question and ends with it, even though another modal panel is
    // still up.
    EXPECT_FALSE(Paused());
    // Answered, it gives back the game input the question found.
    notice.HandleInputEvent(GuiEvent::kMessageOk, true);
    Frame();
    EXPECT_EQ(Director().HasPanel(&notice), 0);
    // Input was already in mode 2 when the notice opened. Giving back that mode would leave the
    // player without game input, so the mode from before the question is expected.
    EXPECT_EQ(Client().GetInputMode(), 0);
}

TEST_F(CQVGuiInGameQueriesTest, TheLostControllerNoticePausesUntilConfirmed)
{
    for (const bool pausedBefore : {false, true}) {
        // Both starting states are tried, because the notice may give back only a pause that it
        // made itself.
        m_server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, pausedBefore);
        InGame().ShowControllerLossBox();
        // The client's next frame carries the pause out.
        Core().PerformPauseNotification();
        CQVGuiControllerLossBox& box = Director().GetControllerLossBox();
        ASSERT_EQ(Director().GetTopModalPanel(), &box) << pausedBefore;
        EXPECT_TRUE(InGame().IsControllerLossBoxUp());
        EXPECT_EQ(MessageOf(box), Director().GetTalkTableText(Strings::kControllerLost)) << pausedBefore;
        EXPECT_FALSE(box.GetCancelButton().IsVisible()) << pausedBefore;
        EXPECT_TRUE(Paused()) << pausedBefore;
        // Escape on the notice confirms it.
        box.HandleInputEvent(GuiEvent::kCancel, true);
        Core().PerformPauseNotification();
        EXPECT_FALSE(InGame().IsControllerLossBoxUp());
        EXPECT_EQ(Director().GetTopModalPanel(), nullptr);
        EXPECT_EQ(Paused(), pausedBefore) << "a pause the player made stays";
        Frame();
        EXPECT_EQ(Director().HasPanel(&box), 0);
    }
    // The last round ran with the player's pause set and rightly left it on, so it is released
    // here.
    m_server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, false);
}

TEST_F(CQVGuiInGameQueriesTest, AGameControllerThatGoesPutsTheNoticeUpOncePerLoss)
{
    // The input object is registered globally for this test and is taken away again at its end.
    SetExoInput(std::make_unique<CExoInput>(nullptr, nullptr));
    CQVGuiControllerLossBox& box = Director().GetControllerLossBox();
    // The start-up's hold given back, the frame's check, with a controller
    // in use, then gone while the interface is busy, then free.
    InGame().LowerBusyCount();
    Zel::SetGameControllerType(Zel::kGameControllerBasic);
    Director().CheckControllerLoss();
    EXPECT_FALSE(InGame().IsControllerLossBoxUp()) << "a controller is there";
    Zel::SetGameControllerType(Zel::kGameControllerNone);
    // The loss happens while the interface is busy. It must not be shown then, nor be forgotten:
    // the check after the count is lowered again puts the notice up.
    InGame().AdjustBusyCount(1);
    Director().CheckControllerLoss();
    EXPECT_FALSE(InGame().IsControllerLossBoxUp()) << "busy";
    InGame().LowerBusyCount();
    Director().CheckControllerLoss();
    ASSERT_TRUE(InGame().IsControllerLossBoxUp());
    EXPECT_EQ(Director().GetTopModalPanel(), &box);
    // The client's next frame carries the pause out.
    Core().PerformPauseNotification();
    EXPECT_TRUE(Paused());
    // Confirmed, the loss is not asked about again until a controller has
    // come back and gone once more.
    box.HandleInputEvent(GuiEvent::kCancel, true);
    Core().PerformPauseNotification();
    EXPECT_FALSE(Paused());
    Frame();
    // There is still no controller, but this loss has been confirmed, so the check stays quiet.
    Director().CheckControllerLoss();
    EXPECT_FALSE(InGame().IsControllerLossBoxUp());
    Zel::SetGameControllerType(Zel::kGameControllerExtended);
    // This check has to run while the controller is back; it ends the confirmed loss, so that the
    // next check without one finds a new loss. The type differs from the first one, as any
    // controller counts as a return.
    Director().CheckControllerLoss();
    Zel::SetGameControllerType(Zel::kGameControllerNone);
    Director().CheckControllerLoss();
    EXPECT_TRUE(InGame().IsControllerLossBoxUp());
    Core().PerformPauseNotification();
    // Confirmed before the input object is removed, so that the test ends with neither a notice
    // nor a pause.
    box.HandleInputEvent(GuiEvent::kCancel, true);
    Core().PerformPauseNotification();
    EXPECT_FALSE(Paused());
    Frame();
    SetExoInput(nullptr);
}

TEST_F(CQVGuiInGameQueriesTest, TheMenuKeysOpenTheMenuOnItsPageAndThePartyDownNoticeOffersOnlyOk)
{
    // A plain pointer to the fixture's director, through which the client reaches the panels. It
    // is cleared at the end of the test.
    Core().guiDirector = &Director();
    ASSERT_EQ(Client().CreateInGamePanels(), 1);
    ASSERT_EQ(Director().ShowInGameMenu(7), 1);
    EXPECT_TRUE(InGame().IsInGameMenuOpen());
    // The director's mode is 3 with the menu open and 1 once it is closed.
    EXPECT_EQ(InGame().GetMode(), 3);
    EXPECT_EQ(InGame().GetCurrentMenuPage(), 7);
    // Page 7 is the one already shown; 9 and -1 lie outside the menu. None of them may move the
    // current page.
    for (const std::int32_t page : {9, -1, 7})
        Director().ShowInGameMenuPage(page);
    EXPECT_EQ(InGame().GetCurrentMenuPage(), 7) << "pages outside the menu and the page shown are ignored";
    Director().ShowInGameMenuPage(2);
    EXPECT_EQ(InGame().GetCurrentMenuPage(), 2);
    ASSERT_EQ(Director().CloseInGameMenu(0), 1);
    EXPECT_FALSE(InGame().IsInGameMenuOpen());
    EXPECT_EQ(InGame().GetMode(), 1);
    // An invalid page does not stop the menu from opening: it falls back to page 2, which is still
    // current although the menu was closed in between.
    Director().ShowInGameMenu(12);
    EXPECT_EQ(InGame().GetCurrentMenuPage(), 2) << "past the pages: the current one";
    Director().CloseInGameMenu(0);

    Director().ShowMessageBox(CClientAppCore::kPartyDownStrRef);
    CQVGuiMessageBox& box = Director().GetMessageBox();
    EXPECT_EQ(Director().GetTopModalPanel(), &box);
    EXPECT_TRUE(Director().HasModalPanel());
    EXPECT_EQ(box.GetState() & CQVGuiMessageBox::kCancelOffered, 0);
    // With no callback the OK has nothing to carry out and merely closes the box.
    EXPECT_FALSE(box.HasCallback());
    EXPECT_EQ(MessageOf(box), Director().GetTalkTableText(CClientAppCore::kPartyDownStrRef));
    box.HandleInputEvent(GuiEvent::kMessageOk, true);
    Frame();
    EXPECT_FALSE(Director().HasModalPanel());
    Core().guiDirector = nullptr;
}

TEST_F(CQVGuiInGameQueriesTest, StealthAsksTheSoloQuestionWhileTheCompanionsFollowElseTheServer)
{
    m_server->GetNetLayer()->Detach();
    Zel::Test::CapturingServer receiver;
    receiver.net.Attach(&receiver);
    Core().netLayer = std::make_unique<CNetLayer>();
    Core().netLayer->Attach(&Client());
    Core().message = std::make_unique<CQVCMessage>(Client());
    Core().guiDirector = &Director();
    m_server->GetPartyState().SetSoloMode(0, 0);
    m_copy->RequestStealthToggle(Client());
    EXPECT_EQ(Director().GetTopModalPanel(), &Query());
    // While the companions follow, the toggle is held back until the question is answered, so
    // nothing may reach the server.
    EXPECT_TRUE(receiver.Take().empty());
    InGame().CloseSoloModeQuery();
    // Carries out the question's removal; without it HasPanel below would still find the question
    // from the first half.
    Frame();

    m_server->GetPartyState().SetSoloMode(1, 0);
    m_copy->RequestStealthToggle(Client());
    EXPECT_EQ(Director().HasPanel(&Query()), 0);
    // In solo mode the request goes straight out as a single four-byte message, with the stealth
    // mode as its last byte.
    EXPECT_EQ(receiver.Take(), (std::vector<std::vector<std::uint8_t>>{{'p', 6, 10, CQVCCreature::kStealthMode}}));
    Core().guiDirector = nullptr;
    Core().message.reset();
    Core().netLayer.reset();
    receiver.net.Detach();
}

// An object a column's action is performed on: it keeps what it was asked.
class ActedOnObject : public CQVCObject {
public:
    ActedOnObject() : CQVCObject(kObjectTypePlaceable) {}
    // The parameters must match CQVCActionMenuEntry::Callback, as UsableEntry stores this method
    // there. The client is not used, so it has no name.
    void Act(CClientExoApp&, std::uint32_t action, CQVCCreature* leader)
    {
        actions.push_back(action);
        leaders.push_back(leader);
    }
    std::vector<std::uint32_t> actions;
    std::vector<CQVCCreature*> leaders;
};

CQVCActionMenuEntry UsableEntry(std::uint32_t action, ObjectId target)
{
    CQVCActionMenuEntry entry;
    entry.actionId = action;
    entry.target = target;
    entry.flags = CQVCActionMenuEntry::kUsable;
    // Casts a method of the derived class to a method pointer of its base. Calling it is defined
    // only on an object that really is an ActedOnObject, so the target must be one.
    entry.callback = static_cast<CQVCActionMenuEntry::Callback>(&ActedOnObject::Act);
    return entry;
}

TEST_F(CQVGuiInGameQueriesTest, TheDisplaysColumnsRunTheirChosenActionAndChooseTheNextInTurn)
{
    CQVGuiMainInterface hud(&Director());
    // The director keeps a plain pointer to this local panel, so it is unregistered on the last
    // line, before the panel is destroyed.
    InGame().SetMainInterfacePanel(&hud);
    auto made = std::make_unique<ActedOnObject>();
    made->SetObjectId(0x80000777u);
    ASSERT_TRUE(made->AddToObjectTable(*Client().GetObjectTable()));
    // Once the table has taken the object it also owns it, so the unique_ptr lets go. Had the
    // ASSERT above failed, the unique_ptr would still have freed it.
    ActedOnObject& bell = *made.release();
    m_copy->SetServerObject(m_traveller.get());

    // With nothing remembered the first entry runs, giving 5. One step remembers 9, which runs
    // next; two more go over 12 and round to 5. The bell therefore records 5, 9, 5.
    hud.GetOwnActions(0) = {UsableEntry(5, bell.GetId()), UsableEntry(9, bell.GetId()), UsableEntry(12, bell.GetId())};
    Director().ExecuteColumnAction(0);
    Director().CycleColumnAction(0);
    EXPECT_EQ(hud.GetRememberedAction(0), 9u) << "none remembered: the second";
    Director().ExecuteColumnAction(0);
    for (int turn = 0; turn < 2; ++turn)
        Director().CycleColumnAction(0);
    EXPECT_EQ(hud.GetRememberedAction(0), 5u) << "round past the last";
    Director().ExecuteColumnAction(0);
    EXPECT_EQ(bell.actions, (std::vector<std::uint32_t>{5, 9, 5}));
    EXPECT_EQ(bell.leaders, (std::vector<CQVCCreature*>{m_copy, m_copy, m_copy}));

    // A target column's entry that cannot be used is refused with its
    // reason's text; one alone is not cycled.
    CQVCActionMenuEntry refused = UsableEntry(3, bell.GetId());
    // Replaces the flags altogether, which drops kUsable and leaves reason 2 in its own bit field.
    // That reason leads to the string checked below.
    refused.flags = 2u << CQVCActionMenuEntry::kReasonShift;
    hud.GetTargetActionList(1) = {refused};
    Director().CycleTargetColumnAction(1);
    EXPECT_EQ(hud.GetRememberedTargetAction(1), CQVGuiMainInterface::kNoRememberedAction);
    Director().ExecuteTargetColumnAction(1);
    // Still the three calls from before: a refused entry must not reach its callback.
    EXPECT_EQ(bell.actions.size(), 3u);
    EXPECT_EQ(hud.GetTargetInfo().RefusalStrRef, 38614u);
    EXPECT_EQ(hud.GetTargetInfo().RefusalSeconds, CQVGuiMainInterface::kRefusalSeconds);

    // Undoing a queued action would show the queue's tutorial first; the
    // tutorial table has no row for it, so with no combat action queued
    // the leader's queue is cleared at once.
    m_traveller->QueueAction(1, 1, {});
    // Makes sure there is something to clear; otherwise the zero count below would prove nothing.
    ASSERT_NE(m_traveller->GetQueuedActionCount(), 0);
    Options().gameFlags |= CQVClientOptions::kTutorialPopupsBit;
    Director().RemoveLastQueuedAction();
    EXPECT_EQ(Core().pendingTutorial.tutorial, CClientAppCore::kNoTutorial);
    EXPECT_EQ(m_traveller->GetQueuedActionCount(), 0);
    // The complement is computed as an int, so it is cast back to the flags' 16 bits.
    Options().gameFlags &= static_cast<std::uint16_t>(~CQVClientOptions::kTutorialPopupsBit);

    EXPECT_FALSE(Director().IsHudPopupOpen());
    EXPECT_FALSE(Director().IsActionMenuOpen());
    Director().SetHudCombatMessageSuppressed(true);
    EXPECT_TRUE(hud.IsCombatMessageSuppressed());
    Director().SetHudCombatMessageSuppressed(false);
    EXPECT_FALSE(hud.IsCombatMessageSuppressed());
    // The traveller is destroyed in TearDown while the copy still exists in the client's table, so
    // the link is cut here.
    m_copy->SetServerObject(nullptr);
    InGame().SetMainInterfacePanel(nullptr);
}

TEST_F(CQVGuiInGameQueriesTest, TheQuitQuestionOffersCancelAndOnlyItsOkEndsTheProgram)
{
    // The client asks through this director.
    Core().guiDirector = &Director();
    CQVGuiMessageBox& box = Director().GetMessageBox();
    Client().OnWindowClose(0);
    ASSERT_EQ(Director().GetTopModalPanel(), &box);
    EXPECT_EQ(MessageOf(box), CExoText("Leave the harbour and end the game?"));
    EXPECT_EQ(Client().GetInputMode(), 2);
    // The question only asks for the pause; this call carries it out, as the client's next frame
    // would.
    Core().PerformPauseNotification();
    EXPECT_TRUE(Paused());
    box.HandleInputEvent(GuiEvent::kMessageCancel, true);
    Frame();
    EXPECT_EQ(Director().HasPanel(&box), 0);
    EXPECT_EQ(Core().QuitResult(), 0) << "Cancel plays on";
    // Unlike the solo question, this one leaves the pause on when it is cancelled.
    EXPECT_TRUE(Paused()) << "paused until the player resumes";

    Client().OnWindowClose(0);
    ASSERT_EQ(Director().GetTopModalPanel(), &box);
    box.HandleInputEvent(GuiEvent::kMessageOk, true);
    // The result is set by the OK itself, before any frame runs.
    EXPECT_EQ(Core().QuitResult(), 1);
    Frame();

    // A notice of its own in the box holds the question back.
    Core().endReached = 0;
    // The accepted quit above left its mark in the core. Both fields are cleared so that the final
    // QuitResult can only come from what follows.
    Core().quitAfterEnding = 0;
    Director().ShowMessageBox(Strings::kPartyDown);
    Client().OnWindowClose(0);
    // The notice and the quit question share one box, so the unchanged text shows that the second
    // request did not take it over.
    EXPECT_EQ(MessageOf(box), CExoText("Your crew is down and cannot act."));
    box.HandleInputEvent(GuiEvent::kMessageOk, true);
    // OK on the notice must not count as a yes to quitting, though the same box ended the program
    // a moment ago.
    EXPECT_EQ(Core().QuitResult(), 0);
    Core().guiDirector = nullptr;
}

} // namespace
