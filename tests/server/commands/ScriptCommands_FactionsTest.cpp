// Factions and reputation as scripts ask about them: the best member of a
// creature's faction by level, damage and armour class, the faction's
// averages and its most common class, its leader, a walk over its members,
// and how one object regards another.
#include <gtest/gtest.h>

#include <vector>

#include "CommandTable.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSPlaceable.h"

namespace {

using namespace ScriptVm;

// Alignment values of the groups: neutral below 60, good above.
constexpr std::int16_t kNeutralValue = 50;
constexpr std::int16_t kGoodValue = 80;

class ScriptCommandsFactionsTest : public CommandCasesFixture {
protected:
    void SetUp() override
    {
        CommandCasesFixture::SetUp();
        Table().SetFactionCount(4);
    }

    // A plain crate and a turret whose appearance is marked hostile.
    static constexpr std::uint8_t kCrate = 2;
    static constexpr std::uint8_t kTurret = 3;
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::TwoDATable& placeables = set.tables["placeables"].table;
        DataTools::SetCells(placeables, kCrate, {{"Label", "crate"}, {"Hostile", "0"}});
        DataTools::SetCells(placeables, kTurret, {{"Label", "turret"}, {"Hostile", "1"}});
    }

    CQVSFactionRegistry& Table() { return *m_server->GetFactionRegistry(); }
    CQVSFaction& Faction(std::int32_t id) { return *Table().GetFactionById(id); }

    // A creature of the faction with one class slot per class given, each
    // of the level.
    CQVSCreature& Member(std::int32_t faction, std::vector<std::uint8_t> classes = {1}, std::uint8_t level = 1)
    {
        CQVSCreature& creature = Make<CQVSCreature>(static_cast<float>(m_objects.size()));
        CQVSCreatureStatistics& statistics = creature.GetStatistics();
        statistics.ClassCount = static_cast<std::uint8_t>(classes.size());
        for (std::size_t slot = 0; slot < classes.size(); ++slot) {
            statistics.Classes[slot].ClassId = classes[slot];
            statistics.Classes[slot].ClassLevel = level;
        }
        statistics.GoodEvil = kNeutralValue;
        // Not a player character: its maximum hit points are its own.
        statistics.IsPC = 0;
        Faction(faction).EnrollMember(creature.GetId(), 1);
        return creature;
    }
};

TEST_F(ScriptCommandsFactionsTest, TheBestMemberBeatsTheOthersStrictly)
{
    CQVSCreature& low = Member(1, {1}, 2);
    CQVSCreature& high = Member(1, {1}, 5);
    CQVSCreature& alsoHigh = Member(1, {1}, 5);
    low.maxHitPoints = 30;
    low.hitPoints = 10;
    high.maxHitPoints = 30;
    high.hitPoints = 29;
    alsoHigh.maxHitPoints = 40;
    alsoHigh.hitPoints = 40;
    low.GetStatistics().NaturalAC = 3;
    high.GetStatistics().NaturalAC = 9;
    alsoHigh.GetStatistics().NaturalAC = 9;
    struct Case {
        std::int32_t command;
        ObjectId expected;
    };
    const Case cases[] = {
        {181, low.GetId()},  {182, high.GetId()} /* the earlier of equals */, {183, low.GetId()},
        {184, alsoHigh.GetId()}, {192, low.GetId()}, {193, high.GetId()},
    };
    for (const Case& c : cases) {
        for (const std::int32_t visibleOnly : {0, 1}) {
            EXPECT_EQ(CallForObject(c.command, {ObjectArg(alsoHigh.GetId()), IntArg(visibleOnly)}, kInvalidObjectId, 0),
                      c.expected)
                << c.command << " " << visibleOnly;
        }
        EXPECT_EQ(CallForObject(c.command, {ObjectArg(low.GetId())}, kInvalidObjectId, 0), c.expected) << c.command;
    }

    // The fallen are no candidates for the damage commands; a member out of
    // every area is seen by no one.
    low.SetHitPointsLeft(-20);
    EXPECT_EQ(CallForObject(183, {ObjectArg(high.GetId())}, kInvalidObjectId, 0), high.GetId());
    EXPECT_EQ(CallForObject(181, {ObjectArg(high.GetId())}, kInvalidObjectId, 0), low.GetId());
    low.AssignArea(nullptr);
    EXPECT_EQ(CallForObject(181, {ObjectArg(high.GetId()), IntArg(1)}, kInvalidObjectId, 0), high.GetId());
    EXPECT_EQ(CallForObject(181, {ObjectArg(high.GetId()), IntArg(0)}, kInvalidObjectId, 0), low.GetId());
}

TEST_F(ScriptCommandsFactionsTest, OnlyMembersWithAClearLineToTheFirstArgumentAreChosen)
{
    CQVSCreature& watcher = Member(2, {1}, 4);
    CQVSCreature& hidden = Member(2, {1}, 1);
    CQVSCreature& seen = Member(2, {1}, 2);
    watcher.SetPosition({0.0f, 0.0f, 0.0f}, 0, 1);
    hidden.SetPosition({4.0f, 0.0f, 0.0f}, 0, 1);
    seen.SetPosition({0.0f, 4.0f, 0.0f}, 0, 1);
    // A box left behind by a gone object stands between the watcher and
    // the weakest member.
    m_area->AddBlockingBox(0x00012345, {1.5f, -1.0f, -1.0f}, {2.5f, 1.0f, 2.0f});
    struct Case {
        std::int32_t visibleOnly;
        ObjectId expected;
    };
    for (const Case& c : {Case{1, seen.GetId()}, Case{0, hidden.GetId()}}) {
        EXPECT_EQ(CallForObject(181, {ObjectArg(watcher.GetId()), IntArg(c.visibleOnly)}, kInvalidObjectId, 0),
                  c.expected)
            << c.visibleOnly;
    }
    EXPECT_EQ(CallForObject(181, {ObjectArg(watcher.GetId())}, kInvalidObjectId, 0), seen.GetId())
        << "the sight test is on unless the script turns it off";
}

TEST_F(ScriptCommandsFactionsTest, TheFactionsAveragesAndCommonestClass)
{
    // Classes (3), (3, 5), (5, 5): class 5 fills three slots, class 3 two.
    CQVSCreature& first = Member(1, {3}, 2);
    CQVSCreature& second = Member(1, {3, 5}, 1);
    CQVSCreature& third = Member(1, {5, 5}, 3);
    first.GetStatistics().Experience = 1000;
    second.GetStatistics().Experience = 2000;
    third.GetStatistics().Experience = 4001;
    EXPECT_EQ(CallForInt(191, {ObjectArg(first.GetId())}), 5);
    EXPECT_EQ(CallForInt(189, {ObjectArg(first.GetId())}), 3) << "levels 2, 2 and 6";
    EXPECT_EQ(CallForInt(190, {ObjectArg(first.GetId())}), 2333);
    EXPECT_EQ(CallForInt(185, {ObjectArg(first.GetId())}), 0);
    // A class count beyond the slots counts no empty slot as a class.
    third.GetStatistics().ClassCount = 9;
    EXPECT_EQ(CallForInt(191, {ObjectArg(first.GetId())}), 5);
    third.GetStatistics().ClassCount = 2;

    // Two neutral members average to good; a lone member keeps its group.
    CQVSCreature& lone = Member(2);
    EXPECT_EQ(CallForInt(187, {ObjectArg(lone.GetId())}), 1);
    Member(2);
    EXPECT_EQ(CallForInt(187, {ObjectArg(lone.GetId())}), 2);
    CQVSCreature& evil = Member(3);
    evil.GetStatistics().GoodEvil = 0;
    EXPECT_EQ(CallForInt(187, {ObjectArg(evil.GetId())}), 3);
    Member(3).GetStatistics().GoodEvil = kGoodValue;
    EXPECT_EQ(CallForInt(187, {ObjectArg(evil.GetId())}), 2) << "groups 3 and 2 average to 2";
}

TEST_F(ScriptCommandsFactionsTest, ReputationsDecideEnemiesFriendsAndNeutrals)
{
    CQVSCreature& guard = Member(1);
    CQVSCreature& stranger = Member(2);
    struct Case {
        std::int32_t reputation;
        std::int32_t enemy;
        std::int32_t friendly;
        std::int32_t neutral;
    };
    for (const Case& c : {Case{0, 1, 0, 0}, Case{10, 1, 0, 0}, Case{11, 0, 0, 1}, Case{89, 0, 0, 1},
                          Case{90, 0, 1, 0}, Case{100, 0, 1, 0}}) {
        SCOPED_TRACE(c.reputation);
        Table().SetReputation(1, 2, c.reputation);
        ASSERT_EQ(guard.GetReputationToward(stranger.GetId()), c.reputation);
        EXPECT_EQ(CallForInt(235, {ObjectArg(guard.GetId()), ObjectArg(stranger.GetId())}), c.enemy);
        EXPECT_EQ(CallForInt(236, {ObjectArg(guard.GetId())}, stranger.GetId(), 1), c.friendly) << "the caller";
        EXPECT_EQ(CallForInt(237, {ObjectArg(guard.GetId()), ObjectArg(stranger.GetId())}), c.neutral);
        // How the guard regards the members of the stranger's faction.
        EXPECT_EQ(CallForInt(186, {ObjectArg(stranger.GetId()), ObjectArg(guard.GetId())}), c.reputation);
    }
    // Without its object's flag the caller is no source: reputation 50.
    EXPECT_EQ(CallForInt(237, {ObjectArg(guard.GetId())}, stranger.GetId(), 0), 1);
    EXPECT_EQ(CallForInt(186, {ObjectArg(stranger.GetId()), ObjectArg(m_area->GetId())}), 0);

    // A placeable is an enemy only when its appearance says so.
    CQVSPlaceable& turret = Make<CQVSPlaceable>(5.0f);
    turret.faction = 1;
    Table().SetReputation(1, 2, 0);
    for (const std::uint8_t appearance : {kCrate, kTurret}) {
        turret.appearance = appearance;
        turret.AddToArea(m_area.get(), {5.0f, 0.0f, 0.0f});
        EXPECT_EQ(CallForInt(235, {ObjectArg(turret.GetId()), ObjectArg(stranger.GetId())}),
                  appearance == kTurret ? 1 : 0);
    }

    EXPECT_EQ(CallForInt(172, {ObjectArg(guard.GetId()), ObjectArg(turret.GetId())}), 1);
    EXPECT_EQ(CallForInt(172, {ObjectArg(guard.GetId()), ObjectArg(stranger.GetId())}), 0);
    EXPECT_EQ(CallForInt(172, {ObjectArg(guard.GetId()), ObjectArg(m_area->GetId())}), 0);
}

TEST_F(ScriptCommandsFactionsTest, TheMemberWalkKeepsItsCursorInTheFaction)
{
    CQVSCreature& first = Member(1);
    CQVSCreature& hero = Member(1);
    hero.SetPlayerCharacter(1);
    CQVSCreature& last = Member(1);
    const ObjectId member = first.GetId();
    EXPECT_EQ(CallForObject(380, {ObjectArg(member), IntArg(0)}, kInvalidObjectId, 0), first.GetId());
    EXPECT_EQ(CallForObject(381, {ObjectArg(member), IntArg(0)}, kInvalidObjectId, 0), last.GetId());
    EXPECT_EQ(CallForObject(381, {ObjectArg(member), IntArg(0)}, kInvalidObjectId, 0), kInvalidObjectId);
    EXPECT_EQ(CallForObject(380, {ObjectArg(member), IntArg(1)}, kInvalidObjectId, 0), hero.GetId());
    EXPECT_EQ(CallForObject(381, {ObjectArg(member), IntArg(0)}, kInvalidObjectId, 0), last.GetId());

    // A faction without player characters finds none, and the next member
    // continues from where the walk stood.
    CQVSCreature& second = Member(2);
    Member(2);
    CQVSCreature& third = Member(2);
    EXPECT_EQ(CallForObject(380, {ObjectArg(second.GetId()), IntArg(0)}, kInvalidObjectId, 0), second.GetId());
    EXPECT_EQ(CallForObject(380, {ObjectArg(second.GetId()), IntArg(1)}, kInvalidObjectId, 0), kInvalidObjectId);
    EXPECT_EQ(Faction(2).memberCursor, 1);
    CallForObject(381, {ObjectArg(second.GetId()), IntArg(0)}, kInvalidObjectId, 0);
    EXPECT_EQ(CallForObject(381, {ObjectArg(second.GetId()), IntArg(0)}, kInvalidObjectId, 0), third.GetId());

    // The leader of a faction of the table has the highest challenge rating.
    first.GetStatistics().ChallengeRating = 2.0f;
    last.GetStatistics().ChallengeRating = 4.5f;
    EXPECT_EQ(CallForObject(562, {ObjectArg(hero.GetId())}, kInvalidObjectId, 0), last.GetId());
}

TEST_F(ScriptCommandsFactionsTest, EveryCommandGivesItsDefaultForAnObjectOfAnotherKind)
{
    const ObjectId other = NewItem(kCard)->GetId();
    const CommandResult none = CommandResult::Object();
    const CommandResult noFaction = CommandResult::Int(-1);
    const std::vector<CommandCase> rows = {
        {172, {ObjectArg(other), ObjectArg(other)}, 2, CommandResult::Int(0)},
        {181, {ObjectArg(other), IntArg(1)}, 1, none},
        {182, {ObjectArg(other), IntArg(1)}, 1, none},
        {183, {ObjectArg(other), IntArg(1)}, 1, none},
        {184, {ObjectArg(other), IntArg(1)}, 1, none},
        {185, {ObjectArg(other)}, 1, noFaction},
        {186, {ObjectArg(other), ObjectArg(other)}, 2, noFaction},
        {187, {ObjectArg(other)}, 1, noFaction},
        {189, {ObjectArg(other)}, 1, noFaction},
        {190, {ObjectArg(other)}, 1, noFaction},
        {191, {ObjectArg(other)}, 1, noFaction},
        {192, {ObjectArg(other), IntArg(1)}, 1, none},
        {193, {ObjectArg(other), IntArg(1)}, 1, none},
        {235, {ObjectArg(other), ObjectArg(other)}, 1, CommandResult::Int(0)},
        {236, {ObjectArg(other), ObjectArg(other)}, 1, CommandResult::Int(0)},
        {237, {ObjectArg(0x7777), ObjectArg(other)}, 1, CommandResult::Int(0)},
        {380, {ObjectArg(other), IntArg(0)}, 2, none},
        {381, {ObjectArg(other), IntArg(0)}, 2, none},
        {562, {ObjectArg(other)}, 1, none},
    };
    ExpectCases(rows, other);
}

} // namespace
