// The server application's facade: typed look-ups, client ids, the pause
// lists, the connection records, the administrator answers and what the
// transport asks of either side.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ServerCoreFixture.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVSSysAdmin.h"
#include "server/combat/CQVSItem.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSEncounter.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"
#include "server/world/CQVSWaypoint.h"

namespace {

// Drives a started server application from the outside and checks what it answers. SetUp starts
// the server after the base fixture is ready, so test bodies can query m_server at once. Tests
// about connections call JoinClient first, then change the net layer's privilege flags and report
// the change through HandlePlayerConnection. Administrator commands go in through Administration
// and their replies come out through Answers, which empties the client's store, so each comparison
// sees only what arrived since the last drain.
class ServerFacadeTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        StartServer();
    }

    // The answers the joined client received, drained.
    std::vector<std::string> Answers() { return m_client.TakeAdminTexts(); }

    // True means that HandleMessage took the record, not that a command ran: a line from a
    // connection without the privilege also gives true and simply brings no answer.
    bool Administration(const std::string& line)
    {
        const std::string record = "s" + line;
        // The length leaves out the string's terminator, so "Echo" travels as 5 bytes, the leading
        // s included.
        return m_server->HandleMessage(0, reinterpret_cast<const std::uint8_t*>(record.data()),
                                       static_cast<std::uint32_t>(record.size()), 0) == 1;
    }
};

TEST_F(ServerFacadeTest, TypedLookUpsAnswerOnlyTheirKind)
{
    CQVSItem item;
    // The item is known to the server as soon as it is constructed. Asking for it as the wrong
    // kind gives null, not a wrongly cast pointer.
    EXPECT_EQ(m_server->FindCreature(item.GetId()), nullptr);
    EXPECT_EQ(m_server->FindGameObject(item.GetId()), &item);
    EXPECT_EQ(m_server->FindItem(item.GetId()), &item);
    EXPECT_EQ(m_server->FindDoor(item.GetId()), nullptr);
    EXPECT_EQ(m_server->FindArea(item.GetId()), nullptr);
    EXPECT_EQ(m_server->FindArea(item.GetId()), nullptr) << "an unknown area is looked up again, not kept";
    EXPECT_EQ(m_server->FindItem(kInvalidObjectId), nullptr);
}

TEST_F(ServerFacadeTest, FactionsComeFromCreaturesDoorsEncountersPlaceablesAndTriggers)
{
    CQVSDoor door;
    door.faction = 3;
    CQVSEncounter encounter;
    encounter.faction = 4;
    CQVSPlaceable chest;
    chest.faction = 5;
    CQVSTrigger steps;
    steps.faction = 6;
    std::int32_t faction = -1;
    // The four values differ, so an answer taken from the wrong object would show.
    for (const auto& [id, expected] :
         {std::pair{door.GetId(), 3}, std::pair{encounter.GetId(), 4}, std::pair{chest.GetId(), 5},
          std::pair{steps.GetId(), 6}}) {
        EXPECT_TRUE(m_server->GetObjectFactionId(id, faction));
        EXPECT_EQ(faction, expected);
    }
    // Objects of no faction and unknown ids answer false and write nothing.
    CQVSItem item;
    CQVSWaypoint waypoint;
    for (const ObjectId id : {item.GetId(), waypoint.GetId(), ObjectId{0x7654}}) {
        // Set back on each pass, so that a value written for one id cannot pass unnoticed at the
        // next.
        faction = -1;
        EXPECT_FALSE(m_server->GetObjectFactionId(id, faction));
        EXPECT_EQ(faction, -1);
    }
    EXPECT_EQ(m_server->FindEncounter(encounter.GetId()), &encounter);
}

TEST_F(ServerFacadeTest, TheServerAnswersWhatTheTransportAsksOfEitherSide)
{
    // The queries go through the base class, as a caller that does not know which side it holds
    // would make them.
    CBaseExoApp& side = *m_server;
    EXPECT_EQ(side.GetUpdateRate(), 100.0f);
    EXPECT_FALSE(side.IsReady());
    // Nothing is called between setting the flag and asking, so IsReady has to follow the
    // request's present state.
    m_request.active = 1;
    EXPECT_TRUE(side.IsReady());
    m_request.active = 0;
    EXPECT_EQ(side.GetAuxiliaryObject(), nullptr);
    EXPECT_EQ(side.GetModuleDescription(), m_server->GetModuleDescription());
    EXPECT_EQ(side.GetStartTicks(), 0u) << "no program hosts this server";
}

TEST_F(ServerFacadeTest, ClientIdsLoseOnlyBit31)
{
    // 0x80000123 without bit 31 is 0x123. The invalid id and an id that is already the server's
    // pass through unchanged, so converting twice does no harm.
    EXPECT_EQ(CServerExoApp::ServerIdFromClientId(0x80000123), 0x123u);
    EXPECT_EQ(CServerExoApp::ServerIdFromClientId(kInvalidObjectId), kInvalidObjectId);
    EXPECT_EQ(CServerExoApp::ServerIdFromClientId(0x123), 0x123u);
}

TEST_F(ServerFacadeTest, PauseListFlagsPreferThePlayersPauseToAddAndTheEffectPauseToRemove)
{
    const ObjectId added = 0x41;
    const ObjectId removed = 0x42;
    // Flags 3 name both lists, yet the id goes into the player's list alone: the effect pause's
    // list is empty further down.
    m_server->AddToPauseList(added, 3);
    m_server->AddToPauseList(removed, 1);
    m_server->AddToPauseList(removed, 2);
    // A repeated add leaves no second entry. After the single removal below, 0x42 stands once in
    // the player's list and not at all in the effect's.
    m_server->AddToPauseList(removed, 2);
    // Flags of 0 name no list, so 0x43 turns up in neither.
    m_server->AddToPauseList(0x43, 0);
    // 0x42 is in both lists here. Removing with 3 takes it from the effect's list and leaves the
    // player's entry.
    m_server->RemoveFromPauseList(removed, 3);

    m_server->ChangePauseBit(CServerAppCore::kPlayerPause, true);
    EXPECT_EQ(*m_server->GetActivePauseList(), (std::vector<ObjectId>{added, removed}));
    // An object on the active list runs on the second pause clock. Under the effect pause, whose
    // list does not hold it, the same object gets the main clock.
    EXPECT_EQ(m_server->GetClockForObject(added), m_server->GetPauseClock2());
    m_server->ChangePauseBit(CServerAppCore::kEffectPause, true);
    EXPECT_EQ(m_server->GetActivePauseKind(), 2) << "the player's pause wins";
    m_server->ChangePauseBit(CServerAppCore::kPlayerPause, false);
    EXPECT_EQ(m_server->GetActivePauseKind(), 1);
    EXPECT_TRUE(m_server->GetActivePauseList()->empty());
    EXPECT_EQ(m_server->GetClockForObject(added), m_server->GetMainClock());
    m_server->ChangePauseBit(CServerAppCore::kEffectPause, false);
    // No pause gives null, while a pause that lists nobody gives an empty list, so a caller must
    // test the pointer before reading it.
    EXPECT_EQ(m_server->GetActivePauseList(), nullptr);
    EXPECT_EQ(m_server->GetActivePauseKind(), 0);
}

TEST_F(ServerFacadeTest, AConnectionWithBothPrivilegesHasTwoRecords)
{
    JoinClient();
    ASSERT_EQ(m_server->GetPlayers().size(), 1u);
    ASSERT_EQ(m_server->GetSysAdmins().size(), 1u);
    const std::uint32_t id = m_server->GetPlayers().front()->GetPlayerId();
    // Both records share one player id. The wide search stops at the player's record, so the
    // administrator's has to be asked for with kSysAdminsOnly.
    CQVSClient* const any = m_server->FindClientByPlayerId(id, CServerExoApp::kAnyClient);
    ASSERT_NE(any, nullptr);
    EXPECT_NE(any->AsPlayer(), nullptr) << "players are searched first";
    CQVSClient* const admin = m_server->FindClientByPlayerId(id, CServerExoApp::kSysAdminsOnly);
    ASSERT_NE(admin, nullptr);
    EXPECT_NE(admin->AsSysAdmin(), nullptr);
    EXPECT_EQ(admin->AsPlayer(), nullptr);
    EXPECT_EQ(m_server->FindClientByPlayerId(id + 1, CServerExoApp::kAnyClient), nullptr);
    EXPECT_EQ(m_server->GetPlayerLanguage(id), 0);
    EXPECT_EQ(m_server->GetUpdateRate(), 100.0f);

    // The join told the administrators who is connected.
    EXPECT_EQ(Answers(), (std::vector<std::string>{
                             "ServerStatus.PlayerList ServerAdmins: 1\nTester [ServerAdmin]\nPlayers: 1\nTester "
                             "[Player]\nTotal: 2"}));

    // Leaving drops the records of the privileges the connection has.
    CNetLayer::PlayerStatus& status = *Core().GetNetLayer()->GetPlayerStatus();
    // HandlePlayerConnection drops the records whose flag is still set. With the player flag
    // cleared, only the administrator's record goes; the second round swaps the flags to drop the
    // other. The totals count records, not connections, which is why one client made 2.
    status.playerFlag = 0;
    m_server->HandlePlayerConnection(id, 0);
    EXPECT_TRUE(m_server->GetSysAdmins().empty());
    EXPECT_EQ(m_server->GetConnectionStatusText(), "ServerAdmins: 0\nPlayers: 1\nTester [Player]\nTotal: 1");
    status.playerFlag = 1;
    status.serverAdminFlag = 0;
    m_server->HandlePlayerConnection(id, 0);
    EXPECT_TRUE(m_server->GetPlayers().empty());
    EXPECT_EQ(m_server->GetConnectionStatusText(), "ServerAdmins: 0\nPlayers: 0\nTotal: 0");
}

TEST_F(ServerFacadeTest, AdministratorAnswersAreExact)
{
    JoinClient();
    // Drains the player list that the join itself sent, so that the comparison below starts at the
    // first reply.
    Answers();
    EXPECT_TRUE(Administration("ServerStatus.GetStatus"));
    EXPECT_TRUE(Administration("ServerStatus.GetStatus "));
    EXPECT_TRUE(Administration("Echo"));
    EXPECT_TRUE(Administration("Echo "));
    EXPECT_TRUE(Administration("Echo hello there"));
    EXPECT_TRUE(Administration("ServerStatus.GetPlayerList"));
    EXPECT_TRUE(Administration("Module.Run"));
    // Seven commands bring five answers. The status request with a trailing space and Module.Run
    // bring none, while Echo replies even with nothing to repeat, hence the two empty strings.
    EXPECT_EQ(Answers(), (std::vector<std::string>{"ServerStatus.Idle", "", "", "hello there",
                                                   "ServerStatus.PlayerList ServerAdmins: 1\nTester "
                                                   "[ServerAdmin]\nPlayers: 1\nTester [Player]\nTotal: 2"}))
        << "a trailing space is no command; a module that is not loaded does not run";
    EXPECT_EQ(m_server->GetSessionState(), 0);

    // Text from a connection without the administrator privilege is not
    // parsed.
    Core().GetNetLayer()->GetPlayerStatus()->serverAdminFlag = 0;
    EXPECT_TRUE(Administration("ServerStatus.GetStatus"));
    EXPECT_TRUE(Answers().empty());
    // With 1 as its last argument the call refuses the record and returns 0, unlike the unparsed
    // line above, which was still taken. The 7 counts the s and the six characters of "Echo x".
    EXPECT_EQ(m_server->HandleMessage(0, reinterpret_cast<const std::uint8_t*>("sEcho x"), 7, 1), 0);
}

TEST_F(ServerFacadeTest, ThePlayerWalkSkipsTheRecordThatLeaves)
{
    JoinClient();
    CQVSPlayer& player = *Core().GetPlayers().front();
    // No creature is made for 0x77: the look-ups below go by the id stored in the player's record.
    player.SetControlledCreature(0x77);
    EXPECT_EQ(m_server->FindPlayerByObjectId(0x77), &player);
    EXPECT_EQ(m_server->FindPlayerByObjectId(kInvalidObjectId), nullptr);
    EXPECT_EQ(m_server->GetPlayerCreatureId(), 0x77u);

    EXPECT_EQ(m_server->GetFirstPlayerObjectId(), 0x77u);
    EXPECT_EQ(m_server->GetNextPlayerObjectId(), kInvalidObjectId);
    // A walk under way ends safely when its record leaves.
    EXPECT_EQ(m_server->GetFirstPlayerObjectId(), 0x77u);
    // This takes the record out in the middle of a walk, so the next step must not rely on it. The
    // reference is not used after this call either.
    m_server->HandlePlayerConnection(player.GetPlayerId(), 0);
    EXPECT_EQ(m_server->GetNextPlayerObjectId(), kInvalidObjectId);
    EXPECT_EQ(m_server->GetPlayerCreatureId(), kInvalidObjectId);

    // A waiting id is kept once, however often it is reported.
    m_server->AddPendingPlayerId(3);
    m_server->AddPendingPlayerId(3);
    EXPECT_EQ(Core().GetWaitingPlayers(), (std::vector<std::uint32_t>{3}));
}

} // namespace
