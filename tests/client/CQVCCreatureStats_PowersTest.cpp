// The action menu's powers: the best known power of each group of the
// kind asked for, in group order, marked usable or with the reason it is
// not, and nothing in an area that restricts the party.
#include "client/CQVCCreature.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datatools/RuleTableSet.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/rules/RulesFixture.h"
#include "server/world/CQVSArea.h"
#include "server/app/CServerExoApp.h"

namespace {

using DataTools::SetCells;

constexpr std::int32_t kHostile = 1;
constexpr std::int32_t kFriendly = 3;
constexpr std::uint32_t kPowerBit = 0x20000000;

class CQVCCreatureStatsPowersTest : public RulesFixture {
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        // Range "L" reaches 10 m.
        SetCells(Table("ranges"), 4, {{"SecondaryRange", "10"}});
        // Hostile powers 10-14: group, priority, cost.
        struct Power {
            int group;
            int priority;
            int cost;
        };
        const Power powers[] = {{4, 3, 5}, {4, 5, 5}, {1, 2, 5}, {3, 2, 5}, {3, 2, 40}};
        for (std::size_t index = 0; index < std::size(powers); ++index) {
            SetCells(Table("spells"), 10 + index,
                     {{"Label", "Power" + std::to_string(10 + index)},
                      {"Name", "1"},
                      {"IconResRef", "ip_power" + std::to_string(10 + index)},
                      {"Range", "L"},
                      {"FORCEHOSTILE", std::to_string(powers[index].group)},
                      {"FORCEPRIORITY", std::to_string(powers[index].priority)},
                      {"UserType", "1"},
                      {"ForcePoints", std::to_string(powers[index].cost)}});
        }
        // Power 15 is both friendly (group 2) and hostile (group 6).
        SetCells(Table("spells"), 15,
                 {{"Label", "Power15"}, {"Range", "T"}, {"FORCEFRIENDLY", "2"}, {"FORCEHOSTILE", "6"},
                  {"FORCEPRIORITY", "1"}, {"UserType", "1"}, {"ForcePoints", "1"}});
    }

    void Learn(CQVCCreatureStats& stats, std::initializer_list<std::int32_t> powers)
    {
        stats.Classes[0].ClassId = 3;
        for (const std::int32_t power : powers) {
            stats.AddKnownSpell(0, power);
        }
    }

    static std::vector<std::uint32_t> Ids(const std::vector<CQVCActionMenuEntry>& entries)
    {
        std::vector<std::uint32_t> ids;
        for (const CQVCActionMenuEntry& entry : entries) {
            ids.push_back(entry.actionId & ~kPowerBit);
        }
        return ids;
    }
};

TEST_F(CQVCCreatureStatsPowersTest, TheBestPowerOfEachGroupInGroupOrder)
{
    LoadRules();
    CQVCCreatureStats stats;
    // Group 4 (priorities 3, 5), group 1, group 3 (two of priority 2).
    Learn(stats, {10, 11, 12, 13, 14});
    std::vector<CQVCActionMenuEntry> entries(1);
    entries[0].text = "Attack";
    stats.AppendPowerActions(entries, kHostile, 100, 0, 0, 25.0f);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_STREQ(entries[0].text.GetChars(), "Attack") << "earlier entries stay";
    EXPECT_EQ(Ids({entries.begin() + 1, entries.end()}), (std::vector<std::uint32_t>{12, 13, 11}));
    EXPECT_EQ(entries[1].actionId, 12u | kPowerBit);
    EXPECT_EQ(entries[1].icon, CResName("ip_power12"));
    EXPECT_EQ(entries[1].flags, CQVCActionMenuEntry::kUsable);

    // A power of both kinds is in both menus, in its own groups.
    Learn(stats, {15});
    std::vector<CQVCActionMenuEntry> friendly;
    stats.AppendPowerActions(friendly, kFriendly, 100, 0, 0, 0.0001f);
    EXPECT_EQ(Ids(friendly), (std::vector<std::uint32_t>{15}));
    std::vector<CQVCActionMenuEntry> hostile;
    stats.AppendPowerActions(hostile, kHostile, 100, 0, 0, 1.0f);
    EXPECT_EQ(Ids(hostile).back(), 15u);
}

TEST_F(CQVCCreatureStatsPowersTest, WhyAPowerCannotBeUsed)
{
    SetCells(Table("spells"), 12, {{"ForbidItemMask", "0x4"}, {"RequireItemMask", "0x1"}});
    SetCells(Table("spells"), 13, {{"RequireItemMask", "0x3"}, {"Exclusion", "8"}});
    LoadRules();
    CQVCCreatureStats stats;
    Learn(stats, {10, 12, 13});
    struct Case {
        std::int32_t points;
        std::uint32_t itemMask;
        float squaredDistance;
        std::uint32_t exclusion;
        std::vector<std::uint32_t> reasons;
    };
    const Case cases[] = {
        // Powers 12, 13 and 10, in the order of their groups.
        {100, 0x3, 50.0f, 0, {0, 0, 0}},
        {4, 0x3, 50.0f, 0, {2, 2, 2}} /* each costs 5 */,
        {4, 0x3, 150.0f, 0, {8, 8, 8}} /* beyond 10 m, whatever the cost */,
        {100, 0x7, 50.0f, 0, {4, 0, 0}} /* a forbidden item */,
        {100, 0x1, 50.0f, 0, {0, 6, 0}} /* a needed item missing */,
        {4, 0x1, 50.0f, 0, {2, 2, 2}} /* the cost's reason stands */,
        {100, 0x3, 50.0f, 8, {0, 0}} /* power 13 excluded */,
    };
    for (const Case& c : cases) {
        std::vector<CQVCActionMenuEntry> entries;
        stats.AppendPowerActions(entries, kHostile, c.points, c.exclusion, c.itemMask, c.squaredDistance);
        std::vector<std::uint32_t> reasons;
        for (const CQVCActionMenuEntry& entry : entries) {
            reasons.push_back(entry.GetReason());
            EXPECT_EQ((entry.flags & CQVCActionMenuEntry::kUsable) != 0, entry.GetReason() == 0);
        }
        EXPECT_EQ(reasons, c.reasons) << c.points << " " << c.itemMask << " " << c.squaredDistance;
    }

    // Range letters read the secondary ranges; an unknown letter reaches
    // nowhere, so it is out of range of any target.
    EXPECT_FLOAT_EQ(CQVCCreatureStats::GetRangeForLetter('L'), 10.0f);
    EXPECT_FLOAT_EQ(CQVCCreatureStats::GetRangeForLetter('P'), 2.5f);
    EXPECT_FLOAT_EQ(CQVCCreatureStats::GetRangeForLetter('W'), 25.0f);
    EXPECT_FLOAT_EQ(CQVCCreatureStats::GetRangeForLetter('Q'), 0.0f);
}

TEST_F(CQVCCreatureStatsPowersTest, TheCreaturesMenuOnItselfAndOnATarget)
{
    LoadRules();
    CQVCCreature creature;
    Learn(creature.GetStats(), {10, 15});
    creature.AppendPowerMenu(true, 0.0f, 100, 0);
    ASSERT_EQ(creature.GetActionMenu().size(), 1u);
    EXPECT_EQ(creature.GetActionMenu()[0].actionId, 15u | kPowerBit);
    EXPECT_EQ(creature.GetActionMenu()[0].GetReason(), 0u) << "a touch power reaches oneself";
    creature.AppendPowerMenu(false, 9.0f, 100, 0);
    EXPECT_EQ(Ids(creature.GetActionMenu()), (std::vector<std::uint32_t>{15, 10, 15}));
    EXPECT_EQ(creature.GetActionMenu()[1].GetReason(), 0u);
    EXPECT_EQ(creature.GetActionMenu()[2].GetReason(), 8u) << "a target 3 m away is beyond touch's 2.5 m";
}

TEST_F(CQVCCreatureStatsPowersTest, AnAreaThatRestrictsThePartyListsNoPowers)
{
    LoadRules();
    // The running module's current area is where the party is.
    CServerExoApp server;
    server.GetCore()->module = std::make_unique<CQVSModule>();
    CQVSArea area(CResName("restricted"), 0, kInvalidObjectId);
    server.GetCore()->module->SetCurrentArea(&area);
    CQVCCreatureStats stats;
    Learn(stats, {10});
    std::vector<CQVCActionMenuEntry> entries;
    stats.AppendPowerActions(entries, kHostile, 100, 0, 0, 1.0f);
    EXPECT_EQ(entries.size(), 1u);
    area.SetRestrictMode(1);
    entries.clear();
    stats.AppendPowerActions(entries, kHostile, 100, 0, 0, 1.0f);
    EXPECT_TRUE(entries.empty());
    server.GetCore()->module->SetCurrentArea(nullptr);
}

} // namespace
