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

class CQVGuiInGameQueriesTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WriteFonts();
        DataTools::TlkFileSpec talk;
        DataTools::AddMessageBoxStrings(talk);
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
        ObjectId copyId = travellerId;
        m_copy = new CQVCCreature();
        m_copy->SetObjectId(travellerId);
        ASSERT_EQ(Client().GetObjectTable()->AddObjectWithId(copyId, m_copy), CGameObjectTable::kResultOk);
        Client().SetPlayerCreatureId(travellerId);
        Core().party.AddMember(travellerId);
        Core().party.AddMember(CClientExoApp::ServerToClientObjectId(m_companion->GetId()));
        Core().StartInGameGuiDirector();
        // The quay has been handed to the player.
        Client().SetLoadingModule(0);
    }
    void TearDown() override
    {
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
    CQVGuiInGameDirector& InGame() { return *Client().GetInGameGuiDirector(); }
    CQVGuiInGameSoloModeQuery& Query() { return Director().GetSoloModeQuery(); }
    bool Paused() const { return m_server->IsPaused(CClientExoApp::kPlayerPauseBit); }
    CExoText MessageOf(CQVGuiMessageBox& box) { return box.GetMessageLabel().GetText().GetStyle().GetText(); }
    // A frame's passes, which carry out the removals asked for.
    void Frame()
    {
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
        ASSERT_FALSE(expected.IsEmpty()) << test.name;
        EXPECT_EQ(MessageOf(Query()), expected) << test.name;
    }
}

TEST_F(CQVGuiInGameQueriesTest, AcceptingTogglesSoloModeAndTheDirectorTakesTheQuestionDown)
{
    struct Case {
        const char* name;
        std::int32_t event;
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
        m_server->GetPartyState().SetSoloMode(0, 0);
        Client().SetInputMode(0, 0);
        InGame().ShowSoloModeQuery(0);
        ASSERT_EQ(Director().GetTopModalPanel(), &Query()) << test.name;
        EXPECT_TRUE(Paused()) << test.name;
        EXPECT_EQ(Client().GetInputMode(), 2) << test.name;
        Query().HandleInputEvent(test.event, true);
        EXPECT_EQ(m_server->GetPartyState().GetSoloMode(), test.soloAfter) << test.name;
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
    receiver.net.Attach(&receiver);
    Core().netLayer = std::make_unique<CNetLayer>();
    Core().netLayer->Attach(&Client());
    Core().message = std::make_unique<CQVCMessage>(Client());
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
        ASSERT_EQ(input.size(), 25u);
        std::uint64_t id = 0;
        for (int byte = 0; byte < 8; ++byte)
            id |= static_cast<std::uint64_t>(input[5 + byte]) << (8 * byte);
        EXPECT_EQ(id, m_copy->GetId());
    }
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
        InGame().SetBlocking(false);
        InGame().SetConversationPending(false);
        m_area->SetNoPartyFlag(0);
        m_area->SetTransitionPending(0, 0);
        m_traveller->hitPoints = 1;
        Client().SetLoadingModule(0);
    }
    InGame().ShowSoloModeQuery(0);
    EXPECT_EQ(Director().GetTopModalPanel(), &Query()) << "everything back, it opens";
    InGame().CloseSoloModeQuery();
}

TEST_F(CQVGuiInGameQueriesTest, TheQuestionLeavesOnceTheTravellerDropsToNoHitPoints)
{
    Client().SetInputMode(0, 0);
    InGame().ShowSoloModeQuery(0);
    Frame();
    ASSERT_EQ(Director().GetTopModalPanel(), &Query()) << "still applies";
    m_traveller->hitPoints = 0;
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
    Director().AddPanel(&notice, CQVGuiDirector::kAddModal, false);
    m_traveller->hitPoints = 0;
    Frame();
    EXPECT_EQ(Director().HasPanel(&Query()), 0);
    EXPECT_EQ(Director().GetTopModalPanel(), &notice);
    EXPECT_EQ(Client().GetInputMode(), 2) << "the notice keeps the keys";
    EXPECT_FALSE(Paused());
    // Answered, it gives back the game input the question found.
    notice.HandleInputEvent(GuiEvent::kMessageOk, true);
    Frame();
    EXPECT_EQ(Director().HasPanel(&notice), 0);
    EXPECT_EQ(Client().GetInputMode(), 0);
}

TEST_F(CQVGuiInGameQueriesTest, TheLostControllerNoticePausesUntilConfirmed)
{
    for (const bool pausedBefore : {false, true}) {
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
    m_server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, false);
}

TEST_F(CQVGuiInGameQueriesTest, AGameControllerThatGoesPutsTheNoticeUpOncePerLoss)
{
    SetExoInput(std::make_unique<CExoInput>(nullptr, nullptr));
    CQVGuiControllerLossBox& box = Director().GetControllerLossBox();
    // The frame's check, with a controller in use, then gone while the
    // interface is busy, then free.
    Zel::SetGameControllerType(Zel::kGameControllerBasic);
    Director().CheckControllerLoss();
    EXPECT_FALSE(InGame().IsControllerLossBoxUp()) << "a controller is there";
    Zel::SetGameControllerType(Zel::kGameControllerNone);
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
    Director().CheckControllerLoss();
    EXPECT_FALSE(InGame().IsControllerLossBoxUp());
    Zel::SetGameControllerType(Zel::kGameControllerExtended);
    Director().CheckControllerLoss();
    Zel::SetGameControllerType(Zel::kGameControllerNone);
    Director().CheckControllerLoss();
    EXPECT_TRUE(InGame().IsControllerLossBoxUp());
    Core().PerformPauseNotification();
    box.HandleInputEvent(GuiEvent::kCancel, true);
    Core().PerformPauseNotification();
    EXPECT_FALSE(Paused());
    Frame();
    SetExoInput(nullptr);
}

} // namespace
