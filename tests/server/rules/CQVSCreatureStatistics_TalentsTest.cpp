// Talents: what a creature can use now, which item casts a power for it,
// and the random and best picks the AI scripts ask for.
#include "server/rules/CQVSCreatureStatistics.h"

#include <gtest/gtest.h>

#include <set>

#include "datatools/RuleTableSet.h"
#include "platform/WinRuntime.h"
#include "server/combat/CQVItemRepository.h"
#include "server/commands/CScriptTalentData.h"
#include "server/rules/CombatFiguresFixture.h"

namespace {

using DataTools::SetCells;

// The rule-table builder's medpack cannot be worn; its baton can.
constexpr std::int32_t kMedpack = 3;
constexpr std::int32_t kBaton = 0;
constexpr std::int32_t kWarden = 3;
constexpr std::uint16_t kEveryCategory = 0xFFFF;
constexpr std::int32_t kRandom = -1;
constexpr std::int32_t kBest = 0;
constexpr std::int32_t kNoExclusion = -1;

class CQVSCreatureStatisticsTalentsTest : public CombatFiguresFixture {
protected:
    void SetUp() override
    {
        CombatFiguresFixture::SetUp();
        // Feats 0 and 2 of one category, ranked 5 and 3; feat 1 excluded.
        SetCells(Table("feat"), 0, {{"Category", "0x21"}, {"MaxCR", "5"}});
        SetCells(Table("feat"), 1, {{"Category", "0x21"}, {"MaxCR", "9"}, {"Exclusion", "1"}});
        SetCells(Table("feat"), 2, {{"Category", "0x21"}, {"MaxCR", "3"}});
        SetCells(Table("spells"), 0, {{"Category", "0x1234"}, {"MaxCR", "4"}});
        LoadRules();
    }

    // A warden that knows power 0 with the force points to pay for it, and
    // feats 0, 1 and 2.
    CQVSCreature& Warden()
    {
        CQVSCreature& creature = MakeCreature();
        CQVSCreatureStatistics& stats = creature.GetStatistics();
        stats.Classes[0].ClassId = kWarden;
        stats.IsPC = 0;
        stats.AddKnownSpell(0, 0);
        stats.CurrentForce = 50;
        stats.FeatList = {0, 1, 2};
        return creature;
    }

    // A use power of the spell on the item.
    static CQVItemPropertyEntry& AddPower(CQVSItem& item, std::uint16_t spell, std::int32_t usable,
                                         std::uint8_t upgradeSlot = CQVItemPropertyEntry::kUnset)
    {
        CQVItemPropertyEntry entry;
        entry.kind = CQVItemPropertyEntry::kKindUse;
        entry.subtype = spell;
        entry.usable = usable;
        entry.upgradeSlot = upgradeSlot;
        item.useProperties.push_back(entry);
        return item.useProperties.back();
    }

    // The creature deletes the items it carries with itself.
    static CQVSItem& Carry(CQVSCreature& creature, std::int32_t baseItem)
    {
        auto* const item = new CQVSItem();
        item->baseItem = baseItem;
        item->possessor = creature.GetId();
        creature.GetItemRepository(1).InsertItemAt(item, -1);
        return *item;
    }

    static CScriptTalentData Pick(const CQVSCreature& creature, std::uint16_t category, std::int32_t best,
                                  std::int32_t exclusionKind = kNoExclusion, std::int32_t excludedId = -1)
    {
        CScriptTalentData talent;
        creature.GetStatistics().PickTalent(category, best, talent, 0, exclusionKind, excludedId);
        return talent;
    }
};

TEST_F(CQVSCreatureStatisticsTalentsTest, WhatACreatureCanUseNow)
{
    CQVSCreature& creature = Warden();
    const CQVSCreatureStatistics& stats = creature.GetStatistics();
    struct Case {
        std::int32_t kind;
        std::int32_t id;
        bool usable;
    };
    const Case cases[] = {
        {-1, 0, false}, {1, -1, false}, {0, 0, true}, {0, 1, false} /* not known */, {0, 99, false},
        {1, 2, true},   {1, 3, false} /* not held */, {2, 0, true} /* untrained use */, {3, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stats.CanUseTalent(c.kind, c.id), c.usable) << c.kind << "/" << c.id;
    }

    // Without bit 3 of the allowed actions no power can be used, but feats
    // and skills can.
    creature.actionMask = static_cast<std::uint16_t>(CQVSCreature::kActionMaskFree & ~0x8);
    EXPECT_FALSE(stats.CanUseTalent(0, 0));
    EXPECT_TRUE(stats.CanUseTalent(1, 2));
    EXPECT_TRUE(stats.CanUseTalent(2, 0));
    for (int draw = 0; draw < 20; ++draw) {
        EXPECT_EQ(Pick(creature, kEveryCategory, kRandom).type, CScriptTalentData::kTypeFeat);
    }

    // A power the warden cannot afford is not usable.
    creature.actionMask = CQVSCreature::kActionMaskFree;
    creature.GetStatistics().CurrentForce = 0;
    EXPECT_FALSE(stats.CanUseTalent(0, 0));
}

TEST_F(CQVSCreatureStatisticsTalentsTest, RandomPicksReachEveryUsableFeatAndBestPicksTheHighestRanking)
{
    Zel::srand(7);
    CQVSCreature& creature = Warden();
    // The power is out of reach while the warden has no force points.
    creature.GetStatistics().CurrentForce = 0;
    std::set<std::int32_t> randomFeats;
    for (int draw = 0; draw < 40; ++draw) {
        const CScriptTalentData talent = Pick(creature, 0x0021, kRandom, 1, 99);
        ASSERT_EQ(talent.type, CScriptTalentData::kTypeFeat);
        randomFeats.insert(talent.id);
    }
    EXPECT_EQ(randomFeats, (std::set<std::int32_t>{0, 2})) << "feat 1's row is excluded";

    for (int draw = 0; draw < 20; ++draw) {
        const CScriptTalentData talent = Pick(creature, 0x0021, kBest);
        EXPECT_EQ(talent.id, 0) << "MaxCR 5 over 3";
    }
    // The excluded feat of the best-talent command is left out.
    EXPECT_EQ(Pick(creature, 0x0021, kBest, 1, 0).id, 2);

    // A field of 0xF matches any value, and so does a top field of 0xF;
    // the other fields must agree.
    struct Case {
        std::uint16_t category;
        std::int32_t id;
    };
    for (const Case& c : {Case{0x0F21, 0}, Case{0xF021, 0}, Case{0x00FF, 0}, Case{0x0031, -1}, Case{0x1021, -1}}) {
        EXPECT_EQ(Pick(creature, c.category, kBest).id, c.id) << std::hex << c.category;
    }

    // 0xFFFF matches everything, the affordable power (ranked 4) too.
    creature.GetStatistics().CurrentForce = 50;
    std::set<std::int32_t> kinds;
    for (int draw = 0; draw < 40; ++draw) {
        kinds.insert(Pick(creature, kEveryCategory, kRandom).type);
    }
    EXPECT_EQ(kinds, (std::set<std::int32_t>{CScriptTalentData::kTypeSpell, CScriptTalentData::kTypeFeat}));
}

TEST_F(CQVSCreatureStatisticsTalentsTest, ExcludingFeatsWithoutAnIdGivesFeatsOnly)
{
    Zel::srand(3);
    CQVSCreature& creature = Warden();
    for (int draw = 0; draw < 30; ++draw) {
        const CScriptTalentData talent = Pick(creature, kEveryCategory, kRandom, 1, -1);
        EXPECT_EQ(talent.type, CScriptTalentData::kTypeFeat);
    }
    creature.GetStatistics().FeatList.clear();
    const CScriptTalentData spell = Pick(creature, kEveryCategory, kRandom, 0, -1);
    EXPECT_EQ(spell.type, CScriptTalentData::kTypeSpell);
    EXPECT_EQ(spell.multiClass, 0) << "the class slot that knows it";
    EXPECT_EQ(Pick(creature, kEveryCategory, kRandom, 0, 0).type, -1) << "the one power is excluded";
}

TEST_F(CQVSCreatureStatisticsTalentsTest, SpecialAbilitiesAreTakenOnlyWhenReady)
{
    CQVSCreature& creature = MakeCreature();
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.AddSpecialAbility(2, 0, 6);
    EXPECT_EQ(Pick(creature, kEveryCategory, kRandom).type, -1);
    stats.AddSpecialAbility(3, 1, 9);
    const CScriptTalentData talent = Pick(creature, kEveryCategory, kBest);
    EXPECT_EQ(talent.id, 3);
    EXPECT_EQ(talent.multiClass, 254);
    EXPECT_EQ(talent.casterLevel, 9);
}

TEST_F(CQVSCreatureStatisticsTalentsTest, AnEquippedItemCastsItsFirstUsableActivePowerOfTheSpell)
{
    CQVSCreature& creature = MakeCreature();
    const CQVSCreatureStatistics& stats = creature.GetStatistics();
    // The first slot's item: a power that cannot be used now and an
    // upgrade's power whose slot is not installed.
    CQVSItem& first = Equip(creature, kBaton, kOnHand);
    AddPower(first, 1, 0);
    AddPower(first, 1, 1, 2);
    ObjectId item = kInvalidObjectId;
    std::int32_t index = -1;
    EXPECT_FALSE(stats.FindItemWithSpell(1, item, index));

    CQVSItem& second = Equip(creature, kBaton, kOffHand);
    AddPower(second, 2, 1);
    AddPower(second, 1, 1);
    ASSERT_TRUE(stats.FindItemWithSpell(1, item, index));
    EXPECT_EQ(item, second.GetId());
    EXPECT_EQ(index, 1);

    // Installing the upgrade makes the first slot's power the answer.
    first.upgrades = 1u << 2;
    ASSERT_TRUE(stats.FindItemWithSpell(1, item, index));
    EXPECT_EQ(item, first.GetId());
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(stats.HasItemSpell(2, index));
    EXPECT_EQ(index, 0);

    // An equipped item's power is a talent of a creature of a class without
    // powers.
    const CScriptTalentData talent = Pick(creature, kEveryCategory, kBest);
    EXPECT_EQ(talent.type, CScriptTalentData::kTypeSpell);
    EXPECT_TRUE(talent.item == first.GetId() || talent.item == second.GetId());
    EXPECT_TRUE(stats.CanUseTalent(0, 2));
}

TEST_F(CQVSCreatureStatisticsTalentsTest, ACarriedItemNeedsChargesOrAUsablePower)
{
    CQVSCreature& creature = MakeCreature();
    const CQVSCreatureStatistics& stats = creature.GetStatistics();
    CQVSItem& baton = Carry(creature, kBaton);
    AddPower(baton, 1, 1);
    CQVSItem& medpack = Carry(creature, kMedpack);
    medpack.charges = 0;
    CQVItemPropertyEntry& power = AddPower(medpack, 1, 0);
    ObjectId item = kInvalidObjectId;
    std::int32_t index = -1;
    EXPECT_FALSE(stats.FindItemWithSpell(1, item, index)) << "a baton can be worn; the medpack has no charge";
    EXPECT_EQ(Pick(creature, kEveryCategory, kRandom).type, -1);

    medpack.charges = 1;
    ASSERT_TRUE(stats.FindItemWithSpell(1, item, index));
    EXPECT_EQ(item, medpack.GetId());
    medpack.charges = 0;
    power.usable = 1;
    EXPECT_TRUE(stats.FindItemWithSpell(1, item, index));
    const CScriptTalentData talent = Pick(creature, kEveryCategory, kRandom);
    EXPECT_EQ(talent.item, medpack.GetId());
    EXPECT_EQ(talent.itemPropertyIndex, 0);

    // Without bit 3 of the allowed actions no item power is a talent.
    creature.actionMask = static_cast<std::uint16_t>(CQVSCreature::kActionMaskFree & ~0x8);
    EXPECT_EQ(Pick(creature, kEveryCategory, kRandom).type, -1);
}

} // namespace
