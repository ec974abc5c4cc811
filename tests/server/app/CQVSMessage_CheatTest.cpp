// The debugging cheats ('p' 15) on the server: heal and invulnerability
// without the switch, the switch set by an administrator and told to every
// player, the rest skipped while the switch is off, and the bodies, names
// and numbers the cheats refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "RecordBytes.h"
#include "ServerCoreFixture.h"
#include "datatools/RuleTableSet.h"
#include "game/CQVParty.h"
#include "net/MessageMajor.h"
#include "platform/WinRuntime.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

constexpr const char* kModule = "tst_cheat";
// NaN compares false with everything, so a range check has to be written with it in mind; the
// tests send it where a coordinate or a duration belongs.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Rows the tests' tables end with.
constexpr std::uint32_t kLastSpell = 3;
// The tests send this row as one that exists and the next number, 6, as one past the table. Rows
// added to the tables must move these constants along.
constexpr std::uint16_t kLastVisual = 5;
constexpr std::uint8_t kLastAppearance = 6;

// The server asks its client link for the party. This link answers with one the test fills itself,
// which decides whom the invulnerability cheat finds.
class CheatPartyLink : public CountingClientLink {
public:
    // Hands out the address of a member, so the pointer is good for as long as the link lives.
    CQVParty* GetClientParty() override { return &party; }
    CQVParty party;
};

// A test sends a cheat through Cheat and then looks at its traces: the answer, the server's state,
// the creatures' action queues read with Types, and the messages sent back, read with Received.
// The answer alone says little, since several cheats answer false and act all the same.
class CheatMessagesTest : public PlayerInModuleFixture {
protected:
    void SetUp() override
    {
        PlayerInModuleFixture::SetUp();
        // Follows the base's set-up so that the link with the party is the one in force when the
        // test begins.
        SetServerClientLink(&m_partyLink);
    }

    void TearDown() override
    {
        // The fixture's own link goes back in before the base tears down. The party link belongs
        // to this class and is destroyed ahead of the base, so the server must not be left
        // pointing at it.
        SetServerClientLink(&m_link);
        PlayerInModuleFixture::TearDown();
    }

    void AdjustRuleTables(DataTools::RuleTableSet& tables) override
    {
        // Each table is given a named row at the number the constants above hold, so that those
        // rows exist whatever else the tables contain.
        DataTools::SetCells(tables.tables["spells"].table, kLastSpell, {{"label", "Gale"}});
        DataTools::SetCells(tables.tables["visualeffects"].table, kLastVisual, {{"Label", "Spray"}});
        DataTools::SetCells(tables.tables["appearance"].table, kLastAppearance, {{"LABEL", "Deckhand"}});
    }

    bool Cheat(std::uint8_t minor, const std::vector<std::uint8_t>& body = {})
    {
        return DispatchFromPlayer(MessageMajor::Cheat, minor, body);
    }

    // The bodies of the player's messages of the family and minor since the
    // last call.
    std::vector<std::string> Received(std::uint8_t major, std::uint8_t minor)
    {
        // Takes in what is still under way before looking, so that an empty result means nothing
        // was sent.
        m_client.net.DrainIncoming(true);
        std::vector<std::string> bodies;
        // Take removes the whole family, so messages with another minor are lost here as well. A
        // test that wants two minors of one family can't ask for them one after the other.
        for (const auto& message : m_client.Take(major)) {
            if (message.minor == minor) {
                bodies.emplace_back(message.body.begin(), message.body.end());
            }
        }
        return bodies;
    }

    // Turns expected bytes into the string form Received returns, so that the two can be compared
    // directly.
    static std::string Bytes(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

    // Lists the queue from front to back; comparing the whole list also shows that nothing else
    // was queued.
    static std::vector<std::int32_t> Types(const CQVSCreature& creature)
    {
        std::vector<std::int32_t> types;
        for (const CQVSQueuedAction& entry : creature.GetActionQueue()) {
            types.push_back(entry.type);
        }
        return types;
    }

    // Makes a creature in the hero's own area, at the hero's place plus the offset. The height is
    // the hero's, and the offset's z is not used. The hero must already stand in an area.
    CQVSCreature& Companion(CQVSCreature& hero, const Vector& offset)
    {
        CQVSCreature* const mate = new CQVSCreature(kInvalidObjectId);
        mate->PlaceInArea(hero.LookUpArea(), 0, 1, hero.GetPosition().x + offset.x, hero.GetPosition().y + offset.y,
                          hero.GetPosition().z);
        return *mate;
    }

    CheatPartyLink m_partyLink;
};

TEST_F(CheatMessagesTest, WithTheSwitchOffOnlyHealAndInvulnerabilityActAndTheyHealAndKeepEveryMemberUp)
{
    CQVSCreature& hero = EnterOneAreaModule(kModule);
    CQVSCreature& mate = Companion(hero, Vector{1.0f, 0.0f, 0.0f});
    ASSERT_EQ(m_server->GetCheatsEnabled(), 0);

    // Every other minor's body is skipped and answered with success.
    const std::uint8_t skipped[] = {1, 3, 7, 8, 9, 10, 11, 13, 14, 15, 18, 22, 25, 32};
    for (const std::uint8_t minor : skipped) {
        EXPECT_TRUE(Cheat(minor, RecordBytes().Id(hero.GetId()).Id(mate.GetId()).Take())) << int(minor);
    }
    EXPECT_EQ(mate.IsDead(), 0) << "the kill was skipped";
    EXPECT_EQ(Player().cheatFlag, 0);
    EXPECT_EQ(m_server->GetDebugOptions(), 0);
    EXPECT_TRUE(Types(hero).empty());
    EXPECT_TRUE(Received(MessageMajor::Cheat, CQVSMessage::kCheatBloodImpact).empty());

    // Raises the greatest hit points, so that a creature at 1 has something to regain. The ASSERT
    // below makes sure of it; otherwise the heal could pass without doing anything.
    hero.GetStatistics().ConMod = 9;
    hero.hitPoints = 1;
    hero.GetStatistics().CurrentForce = 0;
    ASSERT_GT(hero.GetHitPointsMax(1), 1);
    EXPECT_TRUE(Cheat(CQVSMessage::kCheatHeal));
    EXPECT_EQ(hero.hitPoints, hero.GetHitPointsMax(1));
    EXPECT_EQ(hero.GetStatistics().CurrentForce, hero.ComputeMaxForcePoints());

    // Without the client's party there is no one to keep up.
    EXPECT_FALSE(Cheat(CQVSMessage::kCheatInvulnerability));
    // The party holds the ids the client uses, so the server's ids are translated on the way in.
    m_partyLink.party.AddMember(ServerToClientObjectId(hero.GetId()));
    m_partyLink.party.AddMember(ServerToClientObjectId(mate.GetId()));
    // The second round shows that the cheat sets the floor of one hit point and doesn't toggle it.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_TRUE(Cheat(CQVSMessage::kCheatInvulnerability));
        EXPECT_EQ(hero.min1Hp, 1);
        EXPECT_EQ(mate.min1Hp, 1);
    }
    m_partyLink.party.Clear();
}

TEST_F(CheatMessagesTest, AnAdministratorSetsTheSwitchAndEveryPlayerHearsIt)
{
    EnterOneAreaModule(kModule);
    // A reference to the net layer's own status, so the change made further down is what the
    // server reads.
    CNetLayer::PlayerStatus& status = *Core().GetNetLayer()->GetPlayerStatus();
    ASSERT_EQ(status.serverAdminFlag, 1) << "the device's own player administers its server";

    EXPECT_TRUE(Cheat(CQVSMessage::kCheatSwitch, RecordBytes().B(1).Take()));
    EXPECT_EQ(m_server->GetCheatsEnabled(), 1);
    // The whole list is compared: the player is told once, with the new state as the body.
    EXPECT_EQ(Received(MessageMajor::Cheat, CQVSMessage::kCheatSwitch),
              std::vector<std::string>{Bytes(RecordBytes().B(1).Take())});

    EXPECT_FALSE(Cheat(CQVSMessage::kCheatSwitch, {})) << "cut short";
    // The flag in front says off, yet the switch stays on: the length of the body is checked
    // before the flag takes effect.
    EXPECT_FALSE(Cheat(CQVSMessage::kCheatSwitch, RecordBytes().B(0).U8(0).Take())) << "a byte too many";
    EXPECT_EQ(m_server->GetCheatsEnabled(), 1);

    status.serverAdminFlag = 0;
    // Without the rights the message is still answered with success. That it did nothing shows in
    // the switch, which stays on, and in the missing message to the player.
    EXPECT_TRUE(Cheat(CQVSMessage::kCheatSwitch, RecordBytes().B(0).Take()));
    status.serverAdminFlag = 1;
    EXPECT_EQ(m_server->GetCheatsEnabled(), 1) << "a player without the rights changes nothing";
    EXPECT_TRUE(Received(MessageMajor::Cheat, CQVSMessage::kCheatSwitch).empty());
}

TEST_F(CheatMessagesTest, AMoveStaysInsideTheAreaAndTellsThePlayerWhyNot)
{
    CQVSCreature& hero = EnterOneAreaModule(kModule);
    // Set directly, without the message and the rights the test above is about.
    m_server->SetCheatsEnabled(1);
    const ObjectId area = hero.GetAreaId();
    // Each unit of the layout is ten metres, so a layout of 2 by 3 would be 20 m by 30 m.
    const float width = 10.0f * static_cast<float>(hero.LookUpArea()->GetProperties().layoutValues[0]);
    const float height = 10.0f * static_cast<float>(hero.LookUpArea()->GetProperties().layoutValues[1]);
    char xText[96];
    char yText[96];
    // The wording and the %f must match what the server writes, since the texts are compared
    // letter by letter; 20 m appears as 20.000000.
    std::snprintf(xText, sizeof xText, "X co-ordinate outside of area, should be in [%f, %f]", 0.0,
                  static_cast<double>(width));
    std::snprintf(yText, sizeof yText, "Y co-ordinate outside of area, should be in [%f, %f]", 0.0,
                  static_cast<double>(height));
    struct Case {
        const char* what;
        float x;
        float y;
        bool moves;
        const char* refusal;
    };
    // Both corners are accepted, so the range includes its ends. Half a metre outside is refused
    // with the text for the axis at fault. NaN is neither below nor above the range, yet it has to
    // be refused, with the text for x.
    const Case cases[] = {
        {"the corner at 0, 0", 0.0f, 0.0f, true, nullptr},
        {"the far corner", width, height, true, nullptr},
        {"half a metre west", -0.5f, 0.0f, false, xText},
        {"past the north edge", 3.0f, height + 0.5f, false, yText},
        {"no number", kNaN, 0.0f, false, xText},
    };
    for (const Case& c : cases) {
        // Empties the queue so that what is found after the message was put there by this row.
        hero.RemoveAllActions();
        EXPECT_EQ(Cheat(CQVSMessage::kCheatMove, RecordBytes().Text(CExoText("pier")).F(c.x).F(c.y).F(0.0f).Take()),
                  c.moves)
            << c.what;
        const std::vector<std::string> texts = Received(CQVSMessage::kMajorChat, CQVSMessage::kChatServerText);
        if (c.moves) {
            // ASSERT, because the next line takes the front of the queue and an empty queue has
            // none.
            ASSERT_EQ(Types(hero), std::vector<std::int32_t>{kActionJumpToPoint}) << c.what;
            const CQVSQueuedAction& jump = hero.GetActionQueue().front();
            ObjectId jumpArea = kInvalidObjectId;
            // Starts from a value the cheat doesn't use, as the area above starts from the invalid
            // id, so a parameter that was never read can't pass for the expected one.
            std::int32_t flag = -1;
            EXPECT_TRUE(jump.GetObjectId(3, jumpArea) && jump.GetInt(4, flag)) << c.what;
            EXPECT_EQ(jumpArea, area) << c.what;
            EXPECT_EQ(flag, 0) << c.what;
            EXPECT_TRUE(texts.empty()) << c.what;
        } else {
            EXPECT_TRUE(Types(hero).empty()) << c.what;
            ASSERT_EQ(texts.size(), 1u) << c.what;
            // Searches within the body, since the message holds more than the bare characters.
            EXPECT_NE(texts[0].find(c.refusal), std::string::npos) << c.what;
        }
    }
}

TEST_F(CheatMessagesTest, LevelsStopAtTwentyAndABlowOnNobodyStillShowsItsImpact)
{
    CQVSCreature& hero = EnterOneAreaModule(kModule);
    m_server->SetCheatsEnabled(1);
    CQVSCreatureStatistics& stats = hero.GetStatistics();
    stats.Classes[0].ClassLevel = 20;
    const std::uint32_t experience = stats.Experience;
    EXPECT_TRUE(Cheat(CQVSMessage::kCheatLevel));
    EXPECT_EQ(stats.Experience, experience) << "level 20 gains nothing";
    stats.Classes[0].ClassLevel = 5;
    // Read after the level is set to 5, since the threshold depends on the level.
    const std::uint32_t next = stats.GetExperienceForNextLevel();
    ASSERT_GT(next, experience);
    EXPECT_TRUE(Cheat(CQVSMessage::kCheatLevel));
    // The experience is raised to the threshold itself and not by that amount; the ASSERT above
    // ensures that this is a real change.
    EXPECT_EQ(stats.Experience, next) << "level 5 reaches the next level's experience";

    // Answers false although the blow was carried out; the impact sent with the hero's id shows
    // that it was.
    EXPECT_FALSE(Cheat(CQVSMessage::kCheatBlow, RecordBytes().B(0).Take()));
    EXPECT_EQ(Received(MessageMajor::Cheat, CQVSMessage::kCheatBloodImpact),
              std::vector<std::string>{Bytes(RecordBytes().Id(hero.GetId()).Take())});
    // A body of the wrong length is refused before anything happens, so no impact follows. The
    // answer is the same as for a real blow.
    EXPECT_FALSE(Cheat(CQVSMessage::kCheatBlow, RecordBytes().B(0).U8(1).Take())) << "a byte too many";
    EXPECT_TRUE(Received(MessageMajor::Cheat, CQVSMessage::kCheatBloodImpact).empty());
}

TEST_F(CheatMessagesTest, CheatsRefuseOtherPlayersNamesAndNumbersTheTablesDoNotHold)
{
    CQVSCreature& hero = EnterOneAreaModule(kModule);
    m_server->SetCheatsEnabled(1);
    const ObjectId self = hero.GetId();
    struct Case {
        const char* what;
        std::uint8_t minor;
        std::vector<std::uint8_t> body;
        bool answer;
    };
    // Most rows go one step past a limit: spell 4 where 3 is the last, visual 6 after 5,
    // appearance 7 after 6, 17 characters where 16 fit. The number after a spell tells whether a
    // point follows, with 2 bringing three floats. The last row answers false and acts
    // nevertheless, which the check after the loop shows.
    const Case cases[] = {
        {"a script of a plain name", 8, RecordBytes().Text(CExoText("k_tst_none")).Take(), true},
        {"a script with a folder", 8, RecordBytes().Text(CExoText("../k_tst")).Take(), false},
        {"a script of 17 characters", 8, RecordBytes().Text(CExoText("abcdefghijklmnopq")).Take(), false},
        {"a script with a blank", 8, RecordBytes().Text(CExoText("k tst")).Take(), false},
        {"a spell past the table", 3, RecordBytes().U32(kLastSpell + 1).U8(0).Take(), false},
        {"a spell at a point of no number", 3, RecordBytes().U32(kLastSpell).U8(2).F(kNaN).F(0).F(0).Take(), false},
        {"a visual past the table", 10,
         RecordBytes().Id(self).U16(kLastVisual + 1).F(0).Id(kInvalidObjectId).U8(0).Take(), false},
        {"a visual for no number of seconds", 10,
         RecordBytes().Id(self).U16(kLastVisual).F(kNaN).Id(kInvalidObjectId).U8(0).Take(), false},
        {"a visual of the table", 10,
         RecordBytes().Id(self).U16(kLastVisual).F(2.0f).Id(kInvalidObjectId).U8(0).Take(), true},
        {"a goon of no appearance", 14,
         RecordBytes().Id(kInvalidObjectId).U8(kLastAppearance + 1).Name(CResName("")).Take(), false},
        {"a goon with a template in a folder", 14,
         RecordBytes().Id(kInvalidObjectId).U8(kLastAppearance).Name(CResName("a/b")).Take(), false},
        {"a kill of nothing", 7, RecordBytes().Id(self).Id(0x1234).Take(), false},
        {"the module's byte", 25, RecordBytes().U8(9).Take(), false},
    };
    for (const Case& c : cases) {
        // The accepted rows may queue actions; each row starts with none.
        hero.RemoveAllActions();
        EXPECT_EQ(Cheat(c.minor, c.body), c.answer) << c.what;
    }
    // The value sent by the table's last row was stored, in spite of the answer false.
    EXPECT_EQ(Core().module->cheatByte, 9);
    EXPECT_TRUE(Cheat(CQVSMessage::kCheatPlayerFlag));
    EXPECT_EQ(Player().cheatFlag, 1);

    // Another player, even one steering the same creature, neither heals
    // nor keeps the party up.
    Core().HandlePlayerConnection(5, CBaseExoApp::kPlayerJoined);
    CQVSPlayer* const other = Core().FindPlayer(5);
    ASSERT_NE(other, nullptr);
    // Steering the same creature rules out that the creature decides: what counts is which player
    // sent the message.
    other->SetControlledCreature(self);
    // With a member in the party the refusal below can't come from an empty party, which is
    // refused too, as the first test shows.
    m_partyLink.party.AddMember(ServerToClientObjectId(self));
    hero.hitPoints = 1;
    // Cheat speaks for the fixture's own player, so the record is built by hand here and passed in
    // under number 5.
    const auto fromOther = [&](std::uint8_t minor) {
        const std::uint8_t record[] = {'p', MessageMajor::Cheat, minor};
        return m_server->GetMessageObject()->HandleClientMessage(5, record, sizeof record);
    };
    EXPECT_FALSE(fromOther(CQVSMessage::kCheatHeal));
    EXPECT_FALSE(fromOther(CQVSMessage::kCheatInvulnerability));
    EXPECT_EQ(hero.hitPoints, 1);
    EXPECT_EQ(hero.min1Hp, 0);
    m_partyLink.party.Clear();
    Core().HandlePlayerConnection(5, CBaseExoApp::kPlayerJoined + 1);
}

// With the switch on: a kill, a blow on the creature behind the player's,
// the two debug switches, and a goon with nowhere to stand.
TEST_F(CheatMessagesTest, WithTheSwitchOnTheKillTheBlowAndTheDebugSwitchesAct)
{
    CQVSCreature& hero = EnterOneAreaModule(kModule);
    m_server->SetCheatsEnabled(1);
    // Facing along y puts "behind" on the negative y side. The first companion, half a metre to
    // the side and 2.5 m back, is in the square; the second, 4 m to the side, is not.
    hero.SetOrientation(Vector{0.0f, 1.0f, 0.0f});
    CQVSCreature& behind = Companion(hero, Vector{0.5f, -2.5f, 0.0f});
    CQVSCreature& aside = Companion(hero, Vector{4.0f, 0.0f, 0.0f});
    behind.maxHitPoints = 40;
    behind.hitPoints = 40;
    aside.hitPoints = 40;

    EXPECT_FALSE(Cheat(CQVSMessage::kCheatBlow, RecordBytes().B(0).Take()));
    EXPECT_LT(behind.hitPoints, 40) << "the square behind the creature is hurt";
    EXPECT_EQ(aside.hitPoints, 40) << "outside the square nothing";
    // One impact is sent whether or not the blow hits anyone; the test above gets the same with
    // nobody near.
    EXPECT_EQ(Received(MessageMajor::Cheat, CQVSMessage::kCheatBloodImpact).size(), 1u);

    // The body names two creatures, and the second is the one that dies.
    EXPECT_TRUE(Cheat(CQVSMessage::kCheatKill, RecordBytes().Id(hero.GetId()).Id(aside.GetId()).Take()));
    EXPECT_NE(aside.IsDead(), 0);

    EXPECT_TRUE(Cheat(CQVSMessage::kCheatCombatDebug, RecordBytes().B(1).Take()));
    EXPECT_EQ(m_server->GetDebugOptions(), 1);
    EXPECT_TRUE(Cheat(CQVSMessage::kCheatCombatDebug, RecordBytes().B(0).Take()));
    EXPECT_EQ(m_server->GetDebugOptions(), 0);

    // The AI debug switch runs each creature's timer down by its ticks.
    EXPECT_TRUE(Cheat(CQVSMessage::kCheatAiDebug, RecordBytes().B(1).Take()));
    ASSERT_EQ(Core().aiDebugSwitch, 1);
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    m_server->GetMainClock()->CurrentDayAndTime(day, time);
    // The time is unsigned, so taking 100 from a smaller value would wrap round to a huge one.
    ASSERT_GE(time, 100u);
    // Makes the last action 100 older than now, which gives the next tick some time to take off
    // the timer.
    hero.SetLastActionTime(day, time - 100);
    hero.RunAiTick();
    // The timer must have moved but not run out: below its full value and still above zero.
    EXPECT_LT(hero.debugTimerMs, CQVSCreature::kDebugTimerMs);
    EXPECT_GT(hero.debugTimerMs, 0);
    EXPECT_TRUE(Cheat(CQVSMessage::kCheatAiDebug, RecordBytes().B(0).Take()));
    EXPECT_EQ(Core().aiDebugSwitch, 0);

    // Far off the pier there is no floor: the creature says so and nothing
    // is placed.
    hero.RemoveAllActions();
    hero.SetPosition(Vector{-500.0f, -500.0f, 0.0f}, 0, 1);
    // Counted just before the message, so that a creature placed by mistake would show as one
    // more.
    const std::size_t objects = hero.LookUpArea()->GetObjectIds().size();
    // The appearance is in the table this time, so the refusal comes from the missing floor and
    // not from the number as in the test before.
    EXPECT_FALSE(Cheat(CQVSMessage::kCheatSpawn,
                       RecordBytes().Id(kInvalidObjectId).U8(kLastAppearance).Name(CResName("")).Take()));
    EXPECT_EQ(hero.LookUpArea()->GetObjectIds().size(), objects);
    ASSERT_EQ(Types(hero), std::vector<std::int32_t>{kActionSpeakString});
    CExoText said;
    EXPECT_TRUE(hero.GetActionQueue().front().GetText(0, said));
    EXPECT_EQ(said, CExoText("There was no place to spawn the goon."));
}

TEST_F(CheatMessagesTest, TheBurstHitsACreatureTooCloseForItsFlightAtOnce)
{
    CQVSCreature& hero = EnterOneAreaModule(kModule);
    m_server->SetCheatsEnabled(1);
    CQVSCreature& near = Companion(hero, Vector{0.3f, 0.0f, 0.0f});
    CQVSAIMaster& ai = *m_server->GetAIMaster();
    // Clears what entering the module and placing the companion queued, because the loop below
    // stops at the first event it sees.
    ai.ClearEventQueue();
    // Draws until the close creature takes at least one pass.
    for (unsigned seed = 1; seed < 50 && ai.GetEventCount() == 0; ++seed) {
        Zel::srand(seed);
        EXPECT_FALSE(Cheat(CQVSMessage::kCheatBurst, RecordBytes().B(0).Take()));
    }
    ASSERT_GT(ai.GetEventCount(), 0u);
    // Each pass is four events at t1 (a visual) and t2 (two visuals and the
    // damage); at 0.3 m, t2 is t1.
    std::vector<const CQVSEvent*> events;
    for (const CQVSEvent* event : ai.GetQueuedEvents()) {
        // A burst may queue events for other targets as well; the rule of four is checked for the
        // close creature alone.
        if (event->target == near.GetId()) {
            events.push_back(event);
        }
    }
    ASSERT_FALSE(events.empty());
    std::map<std::uint64_t, int> atMoment;
    for (const CQVSEvent* event : events) {
        EXPECT_EQ(event->kind, kEventApplyEffect);
        EXPECT_EQ(event->caller, hero.GetId());
        // Day and time are packed into one key with the day in the upper half, so day 1 at time
        // 500 becomes 4294967796 and equal times on different days stay apart.
        ++atMoment[(std::uint64_t{event->day} << 32) | event->time];
    }
    for (const auto& [moment, count] : atMoment) {
        // Two passes may fall on the same moment and give 8, hence the remainder and not the
        // number itself. If the flight took time, a pass would split into 1 and 3 events, and
        // neither divides by four.
        EXPECT_EQ(count % 4, 0) << "a pass's four effects come together";
    }
    // The pointers collected above belong to the queue, so it is emptied after the last look at
    // them.
    ai.ClearEventQueue();
    // Returns the generator to the seed a C program starts with, so later tests don't depend on
    // how many tries the loop took.
    Zel::srand(1);
}

} // namespace
