// Who hears a creature's reports (the players of its faction in its area,
// within 30 m for the nearby ones), and the sanctuary's hold on a hostile
// viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/WinRuntime.h"
#include "server/combat/ItemFixture.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CreatureEffectsFixture.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

namespace {

constexpr std::int32_t kOwnFaction = 1;
constexpr std::int32_t kOtherFaction = 2;

// Two factions that hate each other, and one player whose received messages show whom a report
// reached. The later fixtures build on it for targets and traps.
class CreatureReportsTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        CQVSFactionRegistry& factions = Factions();
        // Three factions give the ids 0 to 2. Faction 0 takes part only in the trap tests, which
        // set its reputation themselves.
        factions.SetFactionCount(3);
        // Reputation is stored per direction, so both have to be set for the hostility to be
        // mutual.
        factions.SetReputation(kOwnFaction, kOtherFaction, 0);
        factions.SetReputation(kOtherFaction, kOwnFaction, 0);
    }

    CQVSFactionRegistry& Factions() { return *m_server->GetFactionRegistry(); }

    // Puts a creature where both lookups can find it: attached to the area for searches by place,
    // and enrolled in the faction for reports that go through its members. The faction id must be
    // below the count set in SetUp, as the result of the lookup is used unchecked.
    CQVSCreature& Member(float x, std::int32_t faction, float y = 0.0f)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        creature.SetPosition(Vector{x, y, 0.0f});
        m_area->AttachObject(creature.GetId(), 0);
        creature.GetStatistics().FactionID = faction;
        Factions().GetFactionById(faction)->EnrollMember(creature.GetId(), 1);
        return creature;
    }

    // The hero, of the creature's own faction.
    CQVSCreature& Listener(float x)
    {
        // There is one hero per test, so this moves and enrolls the existing creature instead of
        // making another.
        CQVSCreature& hero = Hero();
        hero.SetPosition(Vector{x, 0.0f, 0.0f});
        hero.GetStatistics().FactionID = kOwnFaction;
        Factions().GetFactionById(kOwnFaction)->EnrollMember(hero.GetId(), 1);
        return hero;
    }

    // The kinds of the client-side messages the player received.
    std::vector<std::uint8_t> Kinds()
    {
        std::vector<std::uint8_t> kinds;
        // Take also empties the store, so each call tells what arrived since the previous one. The
        // tests rely on this to check one step at a time.
        for (const auto& message : m_client.Take(CQVSMessage::kMajorClientSideMessage)) {
            kinds.push_back(message.minor);
        }
        return kinds;
    }
};

TEST_F(CreatureReportsTest, NearbyReportsReachThirtyMetresAndNoFarther)
{
    CQVSCreature& sender = Member(1.0f, kOwnFaction);
    // Exactly 30 m from the sender at x 1, which still counts as near.
    CQVSCreature& hero = Listener(31.0f);
    CQVMessageData data;
    sender.SendAttackReportNearby(data);
    // The flag picks the kind of the damage report: 1 sends kind 2, and 0 sends kind 3.
    // SendReportNearby takes the kind as its first argument, here 4. The expected list also fixes
    // the order of arrival.
    sender.SendDamageReportNearby(data, 1);
    sender.SendDamageReportNearby(data, 0);
    sender.SendPoisonReportNearby(data);
    sender.SendReportNearby(4, data);
    sender.BroadcastFeedbackNearby(data);
    EXPECT_EQ(Kinds(), (std::vector<std::uint8_t>{18, 2, 3, 27, 4, 11}));
    hero.SetPosition(Vector{31.01f, 0.0f, 0.0f});
    sender.SendAttackReportNearby(data);
    EXPECT_TRUE(Kinds().empty()) << "30.01 m";
    sender.SendStealthReport(data);
    EXPECT_EQ(Kinds(), (std::vector<std::uint8_t>{16})) << "the stealth report reaches the whole area";

    // Another area, or a faction member no player controls: nothing.
    CQVSArea& elsewhere = *m_area;
    // One metre from the sender's coordinates, so distance cannot be what keeps the reports away.
    hero.SetPosition(Vector{2.0f, 0.0f, 0.0f});
    MakeArea("elsewhere");
    hero.AssignArea(m_area.get());
    sender.SendStealthReport(data);
    sender.SendAttackReportNearby(data);
    EXPECT_TRUE(Kinds().empty());
    (void)elsewhere;
}

TEST_F(CreatureReportsTest, CombatReportsReachAPlayerInBothFactionsOnce)
{
    CQVSCreature& attacker = Member(1.0f, kOwnFaction);
    CQVSCreature& defender = Member(3.0f, kOwnFaction);
    Listener(2.0f);
    CQVMessageData data;
    // Attacker and defender share the hero's faction, so a report sent once for each creature
    // would arrive twice. One 20 is expected.
    attacker.SendCombatReport20(defender.GetId(), data);
    // Without a second creature the report still goes out through the sender's faction.
    attacker.SendCombatReport26(kInvalidObjectId, data);
    EXPECT_EQ(Kinds(), (std::vector<std::uint8_t>{20, 26}));
    // Through the other creature's faction alone.
    CQVSCreature& stranger = Member(4.0f, kOtherFaction);
    // The sender's faction has no player in it. The hero hears this one because the attacker named
    // in the call belongs to his faction.
    stranger.SendCombatReport23(attacker.GetId(), data);
    EXPECT_EQ(Kinds(), (std::vector<std::uint8_t>{23}));
}

TEST_F(CreatureReportsTest, OwnPlayerAndTimedEffect)
{
    CQVSCreature& hero = Listener(1.0f);
    // The data is handed over with the pointer, so each call needs an object of its own.
    hero.SendToOwnPlayer(std::make_unique<CQVMessageData>());
    EXPECT_EQ(Kinds(), (std::vector<std::uint8_t>{9}));
    CQVSCreature& other = Member(2.0f, kOwnFaction);
    // Sharing the hero's faction and area is not enough: this report goes to the player who
    // controls the creature, and nobody controls this one.
    other.SendToOwnPlayer(std::make_unique<CQVMessageData>());
    EXPECT_TRUE(Kinds().empty());
    hero.SendTimedPlayerEffect(1500, 7);
    EXPECT_EQ(m_client.Take(48).size(), 1u);
}

TEST_F(CreatureReportsTest, ASanctuaryIsSavedAgainstOnceAndTheOutcomeKept)
{
    m_server->GetAIMaster()->SetEffectHandler(std::make_unique<KeepEveryEffect>());
    CQVSCreature& viewer = Member(1.0f, kOwnFaction);
    CQVSCreature& monk = Member(2.0f, kOtherFaction);
    ASSERT_EQ(monk.GetAttitudeTo(viewer.GetId()), CQVSObject::kAttitudeHostile);
    // One past the last race index, so the value names no single race and the sanctuary holds
    // against viewers of every race.
    const std::int32_t anyRace = GetRules()->GetRacialTypeCount();
    const auto sanctuary = [anyRace](std::int32_t dc) {
        // Builds a fresh effect on every call, so the two sanctuaries share nothing but their
        // settings. The difficulty of the save travels in integer 4 and the race in integer 1.
        auto* effect = new CGameEffectData(1);
        effect->type = 63;
        effect->SetDurationType(2);
        effect->SetInt(1, anyRace);
        effect->SetInt(4, dc);
        return effect;
    };
    // An entry of state 0 already there: the outcome of the save is stored
    // in it, so the save is not rolled again.
    viewer.AddPerceptionEntry(monk.GetId(), 1, 1, 0, 0);
    ASSERT_EQ(monk.ApplyGameEffect(sanctuary(0), 0, 0), 1);
    EXPECT_EQ(monk.IsConcealedFrom(viewer), 0) << "DC 0 is always saved";
    // The outcome lives in the viewer's entry for the monk, not in the effect, so another viewer
    // would have an outcome of its own.
    EXPECT_EQ(viewer.FindPerceptionEntry(monk.GetId())->GetSanctuaryState(),
              CQVSPerceptionEntry::kSanctuarySeenThrough);

    CQVSCreature& hermit = Member(3.0f, kOtherFaction);
    // A difficulty of 200 is out of reach for the save, which makes the failure certain without
    // fixing the dice.
    ASSERT_EQ(hermit.ApplyGameEffect(sanctuary(200), 0, 0), 1);
    // The viewer must already be fighting the hermit, or the inCombat check below would pass
    // without anything having been stopped.
    viewer.SetCombatState(1, 2);
    viewer.combatTargetIds[0] = hermit.GetId();
    EXPECT_EQ(hermit.IsConcealedFrom(viewer), 1);
    // No entry was added for the hermit beforehand, so the concealment check itself must have
    // created the one that keeps the result.
    ASSERT_NE(viewer.FindPerceptionEntry(hermit.GetId()), nullptr);
    EXPECT_EQ(viewer.FindPerceptionEntry(hermit.GetId())->GetSanctuaryState(), CQVSPerceptionEntry::kSanctuaryLost);
    EXPECT_EQ(viewer.inCombat, 0) << "the viewer stops targeting it";
    EXPECT_EQ(hermit.IsConcealedFrom(viewer), 1) << "no second save";
    // The vision flag is weighed on every call and goes before the stored outcome, so it works
    // even after a failed save.
    viewer.visionFlags = 0x4;
    EXPECT_EQ(hermit.IsConcealedFrom(viewer), 0) << "seeing everything sees through a lost sanctuary";
}

class CreatureTargetsTest : public CreatureReportsTest {
protected:
    static constexpr std::int32_t kLargeBlade = 9;
    static constexpr std::int32_t kTinyBlade = 10;

    // Adds two weapons that differ in size alone, 4 and 0, so that the size difference is the one
    // thing that varies.
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::TwoDATable& items = set.tables["baseitems"].table;
        DataTools::SetCells(items, kLargeBlade, {{"label", "large blade"}, {"WeaponSize", "4"}, {"WeaponType", "1"}});
        DataTools::SetCells(items, kTinyBlade, {{"label", "tiny blade"}, {"WeaponSize", "0"}, {"WeaponType", "1"}});
    }

    // A hostile creature the viewer has seen.
    CQVSCreature& Enemy(CQVSCreature& viewer, float x, float y, bool seen = true)
    {
        CQVSCreature& enemy = Member(x, kOtherFaction, y);
        // An unseen enemy is just as hostile and just as near. It merely lacks the viewer's
        // perception entry, which is what the search for the nearest enemy asks for.
        if (seen) {
            viewer.AddPerceptionEntry(enemy.GetId(), 1, 1, 0, 0);
        }
        return enemy;
    }
};

TEST_F(CreatureTargetsTest, AWeaponOneSizeUpCountsAndThreeDownIsUnfit)
{
    CQVSCreature& creature = Member(1.0f, kOwnFaction);
    creature.creatureSize = 3;
    // The difference is weapon size minus creature size: 4 - 3 = 1.
    EXPECT_EQ(creature.GetWeaponSizeDifference(NewItem(kLargeBlade)), 1);
    // 0 - 3 = -3 is too small to wield, and -10 is returned in place of the true difference. Two
    // sizes down, below, still gives the plain -2.
    EXPECT_EQ(creature.GetWeaponSizeDifference(NewItem(kTinyBlade)), -10);
    creature.creatureSize = 2;
    EXPECT_EQ(creature.GetWeaponSizeDifference(NewItem(kTinyBlade)), -2);
}

TEST_F(CreatureTargetsTest, TargetsAheadAndAround)
{
    CQVSCreature& viewer = Member(0.0f, kOwnFaction);
    // The viewer looks along the x axis, so the enemy at (0, 10) is a quarter turn to the side:
    // near enough for the second list but not in front.
    viewer.SetOrientation(kUnitX);
    CQVSCreature& ahead = Enemy(viewer, 10.0f, 0.0f);
    CQVSCreature& side = Enemy(viewer, 0.0f, 10.0f);
    // At 35 m this one is beyond both 30 m limits and must be in neither list.
    Enemy(viewer, -35.0f, 0.0f);
    std::vector<ObjectId> front;
    std::vector<ObjectId> all;
    // The second list is not the remainder: a target in front is put in both.
    viewer.CollectNearbyTargets(front, all, 30.0f, 30.0f);
    EXPECT_EQ(front, (std::vector<ObjectId>{ahead.GetId()}));
    EXPECT_EQ(all, (std::vector<ObjectId>{ahead.GetId(), side.GetId()}));
}

TEST_F(CreatureTargetsTest, TheNearestEnemyIsOneTheCreatureHasSeen)
{
    CQVSCreature& viewer = Member(0.0f, kOwnFaction);
    // The nearest enemy of all, at 2 m, but never seen. Together with the ally at 1 m it would win
    // if distance alone decided.
    Enemy(viewer, 2.0f, 0.0f, false);
    CQVSCreature& seen = Enemy(viewer, -5.0f, 0.0f);
    CQVSCreature& farther = Enemy(viewer, 8.0f, 0.0f);
    Member(1.0f, kOwnFaction);
    EXPECT_EQ(viewer.GetNearestSeenEnemy(kInvalidObjectId, kInvalidObjectId, 30.0f), seen.GetId());
    // The first argument names a creature to pass over, so the answer moves on from 5 m to 8 m.
    // With the limit at 6 m nothing is left and the invalid id comes back.
    EXPECT_EQ(viewer.GetNearestSeenEnemy(seen.GetId(), kInvalidObjectId, 30.0f), farther.GetId());
    EXPECT_EQ(viewer.GetNearestSeenEnemy(seen.GetId(), kInvalidObjectId, 6.0f), kInvalidObjectId);
    const CQVSCreature& ally = Member(9.0f, kOwnFaction);
    // From the ally at x 9 the enemy at x 8 is 1 m away and the one at x -5 is 14 m away, so the
    // order is reversed.
    EXPECT_EQ(viewer.GetNearestSeenEnemy(kInvalidObjectId, ally.GetId(), 30.0f), farther.GetId())
        << "measured from the reference creature";
}

} // namespace

namespace {

// Traps on placeables, doors and triggers of the area, each of the other
// faction and of detect difficulty 0 unless a test says otherwise.
class CreatureTrapSearchTest : public CreatureReportsTest {
protected:
    // Leaves nothing but the die in the finder's roll, and sets the last search 3000 ms back so
    // that the first DetectTraps call of a test is due at once.
    void SetUp() override
    {
        CreatureReportsTest::SetUp();
        m_finder = &Member(0.0f, kOwnFaction);
        m_finder->detectMode = 0;
        // The qualified call runs the CQVSObject version even if the creature has one of its own.
        m_finder->CQVSObject::ChangeAnimation(kPassiveStance);
        m_finder->GetStatistics().WisMod = 0;
        m_finder->trapSearchStamp = {kDay, kTime - 3000};
    }

    template <typename Holder>
    Holder& Trapped(float x, std::int32_t dc = 0)
    {
        Holder& holder = Make<Holder>(x);
        holder.SetPosition(Vector{x, 0.0f, 0.0f});
        holder.faction = kOtherFaction;
        holder.trap.trapFlag = 1;
        // The record keeps the difficulty in one byte, so dc must lie between 0 and 255.
        holder.trap.trapDetectDC = static_cast<std::uint8_t>(dc);
        m_area->AttachObject(holder.GetId(), 0);
        return holder;
    }

    CQVSTrigger& TrapTrigger(float x, std::int32_t dc)
    {
        CQVSTrigger& trigger = Make<CQVSTrigger>(x);
        trigger.SetPosition(Vector{x, 0.0f, 0.0f});
        trigger.faction = kOtherFaction;
        // A trigger is marked as a trap by its own field and takes its difficulty from
        // detectDCMod, not from the trap record that placeables and doors use. Finds are still
        // noted in the record.
        trigger.isTrap = 1;
        trigger.detectDCMod = dc;
        m_area->AttachObject(trigger.GetId(), 0);
        return trigger;
    }

    bool Found(const CQVSTrapRecord& trap) const { return trap.HasDetected(m_finder->GetId()); }

    static constexpr std::int32_t kPassiveStance = 10003;
    CQVSCreature* m_finder = nullptr;
};

TEST_F(CreatureTrapSearchTest, ReachOfTheSearch)
{
    CQVSPlaceable& near = Trapped<CQVSPlaceable>(3.0f);
    CQVSDoor& beyond = Trapped<CQVSDoor>(3.01f);
    CQVSPlaceable& far = Trapped<CQVSPlaceable>(20.0f);
    CQVSPlaceable& farther = Trapped<CQVSPlaceable>(20.01f);
    // With difficulty 0 every die succeeds, so distance alone decides: 3 m is in reach without
    // searching, 3.01 m is not.
    m_finder->DetectTraps();
    EXPECT_TRUE(Found(near.trap));
    EXPECT_FALSE(Found(beyond.trap));
    EXPECT_FALSE(Found(far.trap));

    // Searching: 20 m, every 0.1 s.
    m_finder->detectMode = 1;
    // A passive finder would have to wait 3000 ms. The search below runs after 100 because the
    // mode shortens the interval as well as widening the reach.
    SetWorldTime(kDay, kTime + 100);
    m_finder->DetectTraps();
    EXPECT_TRUE(Found(beyond.trap));
    EXPECT_TRUE(Found(far.trap));
    EXPECT_FALSE(Found(farther.trap));
}

TEST_F(CreatureTrapSearchTest, StandingInAnimation10000SearchesWithTen)
{
    // A d10 alone never reaches 11.
    CQVSPlaceable& hard = Trapped<CQVSPlaceable>(15.0f, 11);
    m_finder->DetectTraps();
    EXPECT_FALSE(Found(hard.trap));
    // The animation alone lifts the effective mode to 2, with detectMode still 0. The bonus of 10
    // and a die of at least 1 make 11, so the find is certain whatever is rolled.
    m_finder->CQVSObject::ChangeAnimation(10000);
    EXPECT_EQ(m_finder->GetEffectiveDetectMode(), 2);
    SetWorldTime(kDay, kTime + 100);
    m_finder->DetectTraps();
    EXPECT_TRUE(Found(hard.trap));
}

TEST_F(CreatureTrapSearchTest, AFriendlyTrapIsNeverFound)
{
    CQVSPlaceable& own = Trapped<CQVSPlaceable>(1.0f);
    own.faction = kOwnFaction;
    CQVSPlaceable& friendly = Trapped<CQVSPlaceable>(2.0f);
    friendly.faction = 0;
    Factions().SetReputation(0, kOwnFaction, 90);
    Factions().SetReputation(kOwnFaction, 0, 90);
    m_finder->DetectTraps();
    EXPECT_FALSE(Found(own.trap));
    EXPECT_FALSE(Found(friendly.trap)) << "reputation 90";
    // One point below 90 the trap no longer counts as a friend's. Both directions change together,
    // so the test does not depend on which one is asked.
    Factions().SetReputation(0, kOwnFaction, 89);
    Factions().SetReputation(kOwnFaction, 0, 89);
    // The earlier search stored its time, so the next passive one is due 3000 ms later.
    SetWorldTime(kDay, kTime + 3000);
    m_finder->DetectTraps();
    EXPECT_TRUE(Found(friendly.trap)) << "reputation 89";
}

TEST_F(CreatureTrapSearchTest, APlayersFinderFindsForTheWholeParty)
{
    CQVSCreature& companion = Member(-1.0f, kOwnFaction);
    m_finder->playerControlled = 1;
    // The party comes from the item link, not from the faction, so the companion has to be listed
    // here to share the find.
    m_itemLink.party = {m_finder->GetId(), companion.GetId()};
    CQVSPlaceable& chest = Trapped<CQVSPlaceable>(2.0f);
    m_finder->DetectTraps();
    EXPECT_EQ(chest.trap.GetDetectedBy(), (std::vector<ObjectId>{m_finder->GetId(), companion.GetId()}));
}

TEST_F(CreatureTrapSearchTest, TriggerFindsAreToldUnlessTheTrapIsAlreadyDetected)
{
    Listener(1.0f);
    CQVSTrigger& found = TrapTrigger(0.0f, 0);
    // This trigger and the next have the same place and the same difficulty of 100, which no roll
    // here reaches. They differ in the flag, so the flag must be what finds the first of them.
    CQVSTrigger& flagged = TrapTrigger(0.0f, 100);
    flagged.trap.trapFlagged = 1;
    CQVSTrigger& hidden = TrapTrigger(0.0f, 100);
    m_finder->DetectTraps();
    EXPECT_TRUE(Found(found.trap));
    EXPECT_TRUE(Found(flagged.trap)) << "joins whatever the roll";
    EXPECT_FALSE(Found(hidden.trap));
    EXPECT_EQ(Kinds(), (std::vector<std::uint8_t>{19})) << "one find told, the flagged one not";
}

// A search throws a die for every object of the area, in the list's order,
// whether it holds a trap or not: each trap gets the die of its place.
TEST_F(CreatureTrapSearchTest, EveryObjectOfTheAreaThrowsItsDieInListOrder)
{
    // Holds no trap. It is there to use up a die, as is the creature at 5 m, which is also out of
    // passive reach.
    Member(-2.0f, kOtherFaction);
    CQVSPlaceable& met = Trapped<CQVSPlaceable>(1.0f);
    CQVSDoor& missed = Trapped<CQVSDoor>(2.0f);
    Member(5.0f, kOtherFaction);
    // A reference to the live list, read once everything is attached. An object added later would
    // shift the places worked out below.
    const std::vector<ObjectId>& ids = m_area->GetObjectIds();
    const auto place = [&ids](ObjectId id) {
        return static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    };
    Zel::srand(7);
    std::vector<int> draws;
    // One draw more than there are objects: the extra one is what the generator must give next if
    // the search used exactly one die each.
    for (std::size_t n = 0; n <= ids.size(); ++n) {
        draws.push_back(Zel::rand());
    }
    // A draw of 47 makes a die of 47 % 10 + 1 = 8, so a difficulty of 8 is just met. The door gets
    // its own die plus one and is missed by one.
    met.trap.trapDetectDC = static_cast<std::uint8_t>(draws[place(met.GetId())] % 10 + 1);
    missed.trap.trapDetectDC = static_cast<std::uint8_t>(draws[place(missed.GetId())] % 10 + 2);
    // The same seed replays the same draws, so nothing between here and the search may use the
    // generator.
    Zel::srand(7);
    m_finder->DetectTraps();
    EXPECT_TRUE(Found(met.trap)) << "its die just reaches it";
    EXPECT_FALSE(Found(missed.trap)) << "its die falls one short";
    EXPECT_EQ(Zel::rand(), draws[ids.size()]) << "one die for every object";
}

TEST_F(CreatureTrapSearchTest, ASearchNotYetDueKeepsTheStoredTime)
{
    m_finder->trapSearchStamp = {kDay, kTime};
    CQVSPlaceable& chest = Trapped<CQVSPlaceable>(2.0f);
    SetWorldTime(kDay, kTime + 2999);
    m_finder->DetectTraps();
    EXPECT_FALSE(Found(chest.trap));
    // A call that comes too early must not move the stamp, or frequent calls would put the search
    // off for ever. At exactly 3000 ms it is due.
    EXPECT_EQ(m_finder->trapSearchStamp.time, kTime);
    SetWorldTime(kDay, kTime + 3000);
    m_finder->DetectTraps();
    EXPECT_TRUE(Found(chest.trap));
    EXPECT_EQ(m_finder->trapSearchStamp.time, kTime + 3000);
}

} // namespace
