// The server tick and the pause rules: which clocks run, what an active
// request holds back, the pause hand-over to exempt objects, the interval
// autosave timer and the shutdown countdown with its notices.
#include <gtest/gtest.h>

#include "ServerCoreFixture.h"
#include "game/CGameObjectTable.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerClientLink.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

namespace {

constexpr std::uint64_t kSecond = 1000000;

// A game object that remembers the world time handed to it.
class StampedObject : public CGameObject {
public:
    StampedObject() : CGameObject(5, kInvalidObjectId) {}
    void SetWorldTime(std::int32_t day, std::int32_t timeOfDayMs) override
    {
        stampedDay = day;
        stampedTime = timeOfDayMs;
    }
    std::int32_t stampedDay = -1;
    std::int32_t stampedTime = -1;
};

class ServerTickTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        StartServer();
    }

    struct Readings {
        std::uint64_t main, second, third;
    };
    Readings Clocks()
    {
        return {Core().GetMainClock()->ClockMicroseconds(), Core().GetClock2()->ClockMicroseconds(),
                Core().GetClock3()->ClockMicroseconds()};
    }
    // Which clocks moved over one tick a second later.
    std::string ClocksThatRun()
    {
        const Readings before = Clocks();
        AdvanceMicroseconds(kSecond);
        Core().RunTick();
        const Readings after = Clocks();
        std::string moved;
        moved += after.main != before.main ? "M" : "-";
        moved += after.second != before.second ? "2" : "-";
        moved += after.third != before.third ? "3" : "-";
        return moved;
    }
};

// The objects a player's client heard of as its controlled one, in order.
std::vector<ObjectId> Announced(CapturingClient& client)
{
    std::vector<ObjectId> ids;
    for (const auto& message : client.Take(CQVSMessage::kMajorGameObject)) {
        // The update passes' own messages (minor 1) go between them.
        if (message.minor != CQVSMessage::kGameObjectControlled) {
            continue;
        }
        BodyReader body(message);
        ids.push_back(static_cast<ObjectId>(body->ReadUInt64()));
    }
    return ids;
}

TEST_F(ServerTickTest, APlayerHearsOfTheCreatureItControlsOnceItStandsInAnAreaAtMostEvery200ms)
{
    JoinClient();
    CQVSPlayer& player = *Core().GetPlayers().front();
    CQVSArea area(CResName("tst_yard"), 0, kInvalidObjectId);
    CQVSCreature hero;
    CQVSCreature other;
    player.SetControlledCreature(hero.GetId());
    const ObjectId heroId = ServerToClientObjectId(hero.GetId());
    const ObjectId otherId = ServerToClientObjectId(other.GetId());
    const ObjectId none = ServerToClientObjectId(kInvalidObjectId);

    Core().UpdatePlayer(player, 1, 0);
    EXPECT_TRUE(Announced(m_client).empty()) << "not in the game";
    player.playerState = 1;
    player.enteredArea = 1;
    Core().UpdatePlayer(player, 1, 0);
    EXPECT_TRUE(Announced(m_client).empty()) << "entering, with no area pending for its creature";

    // The entering creature has its area pending, and stands in it.
    hero.pendingAreaId = area.GetId();
    hero.AssignArea(&area);
    Core().UpdatePlayer(player, 0, 10 * kSecond);
    EXPECT_EQ(Announced(m_client), std::vector<ObjectId>{heroId});
    Core().UpdatePlayer(player, 0, 11 * kSecond);
    EXPECT_TRUE(Announced(m_client).empty()) << "announced once";

    other.pendingAreaId = area.GetId();
    other.AssignArea(&area);
    player.SetControlledCreature(other.GetId());
    Core().UpdatePlayer(player, 0, 11 * kSecond + 199999);
    EXPECT_TRUE(Announced(m_client).empty()) << "within 200 ms of the last update";
    Core().UpdatePlayer(player, 0, 11 * kSecond + 200000);
    EXPECT_EQ(Announced(m_client), std::vector<ObjectId>{otherId});

    // A creature that leaves every area is taken back at once; in the game
    // the player needs no area for its updates.
    player.playerState = 2;
    other.AssignArea(nullptr);
    Core().UpdatePlayer(player, 0, 11 * kSecond + 200001);
    EXPECT_EQ(Announced(m_client), std::vector<ObjectId>{none});
    EXPECT_EQ(player.announcedObject, kInvalidObjectId);

    // The tick updates every player while the module runs.
    other.AssignArea(&area);
    Core().gameState = CServerAppCore::kModuleRunning;
    AdvanceMicroseconds(kSecond);
    Core().RunTick();
    EXPECT_EQ(Announced(m_client), std::vector<ObjectId>{otherId});
    Core().gameState = CServerAppCore::kNoModule;
}

TEST_F(ServerTickTest, ThePauseBitsChooseTheClocksThatRun)
{
    EXPECT_EQ(ClocksThatRun(), "M23");
    Core().ChangePauseBit(CServerAppCore::kEffectPause, true);
    EXPECT_EQ(ClocksThatRun(), "-23");
    Core().ChangePauseBit(CServerAppCore::kPlayerPause, true);
    EXPECT_EQ(ClocksThatRun(), "--3");
    EXPECT_EQ(Core().GetPauseMode(), 2);
    Core().ChangePauseBit(CServerAppCore::kEffectPause, false);
    EXPECT_EQ(ClocksThatRun(), "--3");
    Core().TogglePause(CServerAppCore::kPlayerPause);
    EXPECT_EQ(Core().GetPauseMode(), 0);
    EXPECT_EQ(ClocksThatRun(), "M23");
}

// The player's pause outlasting an effect pause: the main clock stays
// frozen until the last pause ends, and then resumes where the world was
// paused, however long the pause lasted.
TEST_F(ServerTickTest, AnEffectPauseEndingInsideThePlayersPauseKeepsTheWorldStopped)
{
    Core().ChangePauseBit(CServerAppCore::kEffectPause, true);
    std::uint32_t pausedDay = 0, pausedTime = 0;
    Core().GetMainClock()->CurrentDayAndTime(pausedDay, pausedTime);
    Core().ChangePauseBit(CServerAppCore::kPlayerPause, true);
    Core().ChangePauseBit(CServerAppCore::kEffectPause, false);
    EXPECT_TRUE(Core().GetMainClock()->IsFrozen());
    EXPECT_TRUE(Core().GetClock2()->IsFrozen());
    for (int second = 0; second < 100; ++second) {
        EXPECT_EQ(ClocksThatRun(), "--3");
    }
    Core().ChangePauseBit(CServerAppCore::kPlayerPause, false);
    EXPECT_FALSE(Core().GetMainClock()->IsFrozen());
    std::uint32_t day = 0, time = 0;
    Core().GetMainClock()->CurrentDayAndTime(day, time);
    EXPECT_EQ(day, pausedDay);
    EXPECT_EQ(time, pausedTime) << "not 100 s later";
    EXPECT_EQ(ClocksThatRun(), "M23");
}

TEST_F(ServerTickTest, AnActiveRequestAdvancesNoClockAndDrainsNothing)
{
    m_request.active = 1;
    m_client.net.Attach(&m_client);
    ASSERT_EQ(m_client.net.Connect(CExoText("Tester"), CExoText(), CNetLayer::kConnectionPlayer), 1);
    const Readings before = Clocks();
    AdvanceMicroseconds(kSecond);
    Core().RunTick();
    EXPECT_EQ(Clocks().main, before.main);
    EXPECT_EQ(Clocks().third, before.third);
    EXPECT_TRUE(Core().GetPlayers().empty());

    m_request.active = 0;
    Core().RunTick();
    EXPECT_EQ(Core().GetPlayers().size(), 1u);
}

TEST_F(ServerTickTest, TheEndOfAnEffectPauseGivesExemptObjectsTheFrozenMainTime)
{
    // The table owns what it holds.
    auto* stamped = new StampedObject;
    StampedObject& object = *stamped;
    const ObjectId id = 0x42;
    ASSERT_EQ(Core().GetObjectTable()->InsertAtId(id, stamped), CGameObjectTable::kResultOk);
    Core().AddPauseExemptObject(id, CServerAppCore::kEffectPause);
    Core().AddPauseExemptObject(id, CServerAppCore::kEffectPause);
    EXPECT_EQ(Core().GetClockForObject(id), Core().GetMainClock());

    Core().ChangePauseBit(CServerAppCore::kEffectPause, true);
    EXPECT_EQ(Core().GetClockForObject(id), Core().GetClock2());
    EXPECT_EQ(Core().GetClockForObject(kInvalidObjectId), Core().GetMainClock());
    std::uint32_t pausedDay = 0, pausedTime = 0;
    Core().GetMainClock()->CurrentDayAndTime(pausedDay, pausedTime);
    ClocksThatRun();
    ClocksThatRun();

    Core().ChangePauseBit(CServerAppCore::kEffectPause, false);
    EXPECT_EQ(object.stampedDay, static_cast<std::int32_t>(pausedDay));
    EXPECT_EQ(object.stampedTime, static_cast<std::int32_t>(pausedTime));
    // Everything resumes where the world was paused, with no step.
    std::uint32_t day = 0, time = 0;
    Core().GetClock2()->CurrentDayAndTime(day, time);
    EXPECT_EQ(time, pausedTime);
    EXPECT_EQ(Core().GetMainClock()->StepMicroseconds(), 0);
    EXPECT_EQ(Core().GetClock2()->StepMicroseconds(), 0);

    Core().RemovePauseExemptObject(id, CServerAppCore::kEffectPause);
    Core().ChangePauseBit(CServerAppCore::kEffectPause, true);
    EXPECT_EQ(Core().GetClockForObject(id), Core().GetMainClock());
}

TEST_F(ServerTickTest, APauseIsNotifiedOnceWithTheExemptObjectsClientIds)
{
    Core().AddPauseExemptObject(0x10, CServerAppCore::kEffectPause);
    Core().ChangePauseBit(CServerAppCore::kEffectPause, true);
    Core().ChangePauseBit(CServerAppCore::kEffectPause, true);
    ASSERT_EQ(m_link.notices.size(), 1u);
    EXPECT_EQ(m_link.notices[0].bit, CServerAppCore::kEffectPause);
    EXPECT_TRUE(m_link.notices[0].on);
    EXPECT_EQ(m_link.notices[0].exempt, std::vector<ObjectId>{0x80000010u});

    // Setting the player's pause during the effect pause leaves the second
    // clock frozen; clearing it again lets the second clock run on.
    Core().ChangePauseBit(CServerAppCore::kPlayerPause, true);
    EXPECT_TRUE(Core().GetClock2()->IsFrozen());
    Core().ChangePauseBit(CServerAppCore::kPlayerPause, false);
    EXPECT_TRUE(Core().GetMainClock()->IsFrozen());
    EXPECT_FALSE(Core().GetClock2()->IsFrozen());
    EXPECT_EQ(m_link.notices.size(), 3u);
}

TEST_F(ServerTickTest, TheIntervalAutosaveIsDueAtTheFirstTickPastFifteenMinutes)
{
    Core().RunTick();
    AdvanceMicroseconds(900000ull * 1000);
    Core().RunTick();
    EXPECT_EQ(Core().autoSaveDue, 0);
    AdvanceMicroseconds(1000);
    Core().RunTick();
    EXPECT_EQ(Core().autoSaveDue, 1);
    EXPECT_EQ(Core().autoSaveElapsedMs, 0u);
}

TEST_F(ServerTickTest, AShutdownCountdownNotifiesBelowOneMinuteAndHalfAMinuteOnce)
{
    JoinClient();
    m_client.received.clear();
    Core().StartShutdown(true, true);
    std::vector<std::uint32_t> notices;
    const auto collect = [&] {
        for (const auto& message : m_client.Take(CQVSMessage::kMajorShutDownServer)) {
            BodyReader body(message);
            notices.push_back(body->ReadUInt32(32));
        }
    };
    collect();
    for (std::uint64_t seconds : {60, 61, 1, 29, 1, 1}) {
        AdvanceMicroseconds(seconds * kSecond);
        Core().RunTick();
        collect();
    }
    EXPECT_EQ(notices, (std::vector<std::uint32_t>{180, 59, 29}));
    EXPECT_FALSE(Core().IsStopRequested());

    // The last notified player leaves: the server stops at the next tick.
    m_server->HandlePlayerConnection(Core().GetPlayers().front()->GetPlayerId(), 0);
    AdvanceMicroseconds(1000);
    Core().RunTick();
    EXPECT_TRUE(m_server->IsStopRequested());
}

TEST_F(ServerTickTest, AShutdownWithoutNoticesStopsAfterOneSecond)
{
    Core().StartShutdown(false, false);
    EXPECT_EQ(Core().shutdownRemaining, 1000000u);
    AdvanceMicroseconds(kSecond / 2);
    Core().RunTick();
    EXPECT_FALSE(Core().IsStopRequested());
    AdvanceMicroseconds(kSecond / 2);
    Core().RunTick();
    EXPECT_TRUE(Core().IsStopRequested());
}

} // namespace
