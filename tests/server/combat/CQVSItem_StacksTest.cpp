// Stacks, copies, property queries and cost of items.
#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "resources/C2DA.h"
#include "server/app/CQVSAIMaster.h"
#include "server/rules/CQVSItemPropertyHandler.h"

namespace {

class ItemStacksTest : public ItemFixture {
protected:
    // Gives the same tag and property on each call, so that two stacks differ only in what a test
    // changes.
    CQVSItem* Grenades(std::int32_t stack)
    {
        CQVSItem* const item = NewItem(kGrenade, stack);
        item->tag = "it_flash";
        CQVItemPropertyEntry bonus;
        bonus.kind = 7;
        bonus.chance = 50;
        bonus.upgradeSlot = CQVItemPropertyEntry::kUnset;
        item->staticProperties = {bonus};
        return item;
    }
};

// Records what the handler was asked to do.
class RecordingPropertyHandler : public CQVSItemPropertyHandler {
public:
    // Reports 1 without touching the item or the creature, so the two lists hold just the calls
    // made, in their order.
    std::int32_t ApplyPropertyByType(CQVSItem*, CQVItemPropertyEntry* property, CQVSCreature*, std::int32_t,
                                     std::int32_t) override
    {
        applied.push_back(property->kind);
        return 1;
    }
    std::int32_t RemovePropertyByType(CQVSItem*, CQVItemPropertyEntry* property, CQVSCreature*,
                                      std::int32_t) override
    {
        removed.push_back(property->kind);
        return 1;
    }
    std::vector<std::uint16_t> applied;
    std::vector<std::uint16_t> removed;
};

TEST_F(ItemStacksTest, WhatStacksAndWhatDoesNot)
{
    CQVSItem* const base = Grenades(2);
    struct Case {
        const char* what;
        void (*change)(CQVSItem&);
        std::int32_t stacks;
    };
    // Chance, stack size and description may differ between items that stack. The stolen flag, the
    // plot mark, the subtype, the charges and the tag, compared by case, may not.
    const Case cases[] = {
        {"equal", [](CQVSItem&) {}, 1},
        {"another chance", [](CQVSItem& item) { item.staticProperties[0].chance = 90; }, 1},
        {"another stack size and description", [](CQVSItem& item) {
             item.stackSize = 7;
             item.description.SetString(0, CExoText("other"), 0);
         }, 1},
        {"stolen", [](CQVSItem& item) { item.SetFlag(CQVSItem::kFlagStolen, true); }, 0},
        {"plot", [](CQVSItem& item) { item.plot = 1; }, 0},
        {"another subtype", [](CQVSItem& item) { item.staticProperties[0].subtype = 1; }, 0},
        {"another tag case", [](CQVSItem& item) { item.tag = "It_Flash"; }, 0},
        {"charges", [](CQVSItem& item) { item.charges = 3; }, 0},
    };
    for (const Case& c : cases) {
        CQVSItem* const other = Grenades(2);
        c.change(*other);
        EXPECT_EQ(base->IsStackableWith(*other), c.stacks) << c.what;
    }
}

TEST_F(ItemStacksTest, MergingFillsUpToTheLimitAndSplittingTakesPartsOff)
{
    CQVSItem* const held = Grenades(8);
    CQVSItem* const incoming = Grenades(7);
    // 8 + 7 is 15 and the limit is 10, so held takes 2 and 5 stay behind. The result is 0 while
    // incoming is not used up.
    EXPECT_EQ(held->MergeStack(*incoming), 0);
    EXPECT_EQ(held->stackSize, 10);
    EXPECT_EQ(incoming->stackSize, 5);

    // A split must take at least 1 and leave at least 1, so for a stack of 10 only 1 to 9 are
    // valid. A refused count changes nothing.
    for (const std::int32_t count : {0, 10, 11, -1}) {
        EXPECT_EQ(held->SplitStack(count), nullptr) << count;
    }
    EXPECT_EQ(held->stackSize, 10);

    // Set to show what a split part does not inherit: it comes without the plot mark and the
    // stolen flag, while the tag and the properties go along.
    held->plot = 1;
    held->SetFlag(CQVSItem::kFlagStolen, true);
    std::unique_ptr<CQVSItem> part = held->SplitStack(4);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(held->stackSize, 6);
    EXPECT_EQ(part->stackSize, 4);
    EXPECT_EQ(part->plot, 0);
    EXPECT_FALSE(part->HasFlag(CQVSItem::kFlagStolen));
    EXPECT_STREQ(part->tag.GetChars(), "it_flash");
    EXPECT_EQ(part->staticProperties.size(), 1u);
    EXPECT_NE(part->GetId(), held->GetId());

    // A container holding something is not copied.
    CQVSItem* const bag = NewItem(kSatchel);
    CQVSItem* inside = NewItem(kMedpack);
    bag->GetContainer()->StoreItem(inside, 0, 0, 0);
    CQVSItem copy;
    EXPECT_EQ(copy.CopyFrom(bag), 0);
    EXPECT_EQ(copy.CopyFrom(nullptr), 0);
}

TEST_F(ItemStacksTest, CostAndValueTier)
{
    struct Case {
        std::int32_t addedCost;
        std::int32_t plot;
        std::uint32_t cost;
        std::uint8_t tier;
    };
    // An added cost of 0 or less comes out as 1 here, while the plot mark forces 0 whatever was
    // added. The tier is 1 for costs of 0 and 1, 2 for 500 and 4 for 1001.
    const Case cases[] = {
        {0, 0, 1, 1}, {500, 0, 500, 2}, {1001, 0, 1001, 4}, {900, 1, 0, 1}, {-40, 0, 1, 1},
    };
    for (const Case& c : cases) {
        CQVSItem* const item = NewItem(kMedpack);
        item->addedCost = c.addedCost;
        item->plot = c.plot;
        EXPECT_EQ(item->ComputeCost(), c.cost) << c.addedCost;
        EXPECT_EQ(item->GetValueTier(), c.tier) << c.addedCost;
    }
}

TEST_F(ItemStacksTest, OnlyActivePropertiesCountAndApply)
{
    CQVSItem* const item = Grenades(1);
    CQVItemPropertyEntry upgrade;
    upgrade.kind = 12;
    upgrade.subtype = 4;
    upgrade.upgradeSlot = 3;
    item->staticProperties.push_back(upgrade);
    EXPECT_EQ(item->HasProperty(12, 0), 0) << "slot 3 not installed";
    EXPECT_EQ(item->HasProperty(7, 0), 1);
    // A bit mask with one bit for each slot, here 8 for slot 3. An upgrade property counts only
    // while its bit is set.
    item->upgrades = 1u << 3;
    const CQVItemPropertyEntry* found = nullptr;
    EXPECT_EQ(item->FindProperty(12, 4, found), 1);
    // The result points into the item's own list, so adding to staticProperties may leave it
    // dangling.
    EXPECT_EQ(found, &item->staticProperties[1]);
    EXPECT_EQ(item->FindProperty(12, 5, found), 0);

    auto handler = std::make_unique<RecordingPropertyHandler>();
    // Taken before the move, since the unique_ptr is empty afterwards. The records are read
    // through it while the AI master owns the handler.
    RecordingPropertyHandler& recorded = *handler;
    AIMaster().SetItemPropertyHandler(std::move(handler));
    // Slot 3 is taken out again, so kind 12 must be missing from both lists.
    item->upgrades = 0;
    item->ApplyStaticProperties(&Hero(), 0, 0);
    item->RemoveStaticProperties(&Hero(), 0);
    EXPECT_EQ(recorded.applied, std::vector<std::uint16_t>{7});
    EXPECT_EQ(recorded.removed, std::vector<std::uint16_t>{7});
}

TEST_F(ItemStacksTest, UpgradeCategoryFollowsTheLastUpgradeProperty)
{
    DataTools::TwoDATable table{{"UpgradeType"}, {}};
    for (const char* value : {"0", "2", "5", "9", "12"}) {
        // Setting cells at index rows.size() adds one row each time, giving rows 0 to 4.
        DataTools::SetCells(table, table.rows.size(), {{"UpgradeType", value}});
    }
    std::filesystem::create_directories(m_folder / "tables");
    Write("tables/it_upgrades.2da", DataTools::BuildTextTwoDA(table));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:tables"));
    C2DA upgrades(CResName("it_upgrades"), false);
    ASSERT_TRUE(upgrades.LoadTable());
    CQVSItem* const item = NewItem(kMedpack);
    EXPECT_EQ(item->GetUpgradeCategory(upgrades), 0);
    // The slot picks the row, and its UpgradeType decides the category: types 0, 2 and 5 give 1, 3
    // and 2, while 9 and 12 both give 4. The properties pile up over the loop, and the step from 3
    // down to 2 shows that the last one counts, not the highest.
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {{0, 1}, {1, 3}, {2, 2}, {3, 4}, {4, 4}};
    for (const auto& [slot, category] : cases) {
        CQVItemPropertyEntry property;
        property.upgradeSlot = slot;
        item->staticProperties.push_back(property);
        EXPECT_EQ(item->GetUpgradeCategory(upgrades), category) << int{slot};
    }
}

} // namespace
