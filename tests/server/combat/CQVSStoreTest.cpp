// Stores: goods kept cheapest first, bought and sold one at a time at the
// store's percentages, read from templates and saved with the area.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ItemFixture.h"
#include "datatools/ItemBuilder.h"
#include "datatools/StoreBuilder.h"
#include "resources/CResGFF.h"
#include "server/combat/CQVItemRepository.h"
#include "server/world/CQVSStore.h"

namespace {

// Moves items into and out of a store and checks who ends up holding them, what they cost and how
// a template's goods are ordered. AcquireItem is the store buying and SellItem the store selling
// to a creature; both return 1 on success and 0 on refusal. Goods come from Arrow or from files
// that Serve writes for the resource manager, and the results are read back from the item
// repositories.
class StoreTest : public ItemFixture {
protected:
    // Every call makes a new store, so a test keeps the reference when it needs the same one
    // again.
    CQVSStore& Store() { return Make<CQVSStore>(2.0f); }

    // A loose arrow (a stackable base item) of the tag.
    CQVSItem* Arrow(const char* tag = "tw_arrow", std::int32_t stack = 1)
    {
        CQVSItem* const arrow = NewItem(kGrenade, stack);
        arrow->tag = CExoText(tag);
        return arrow;
    }

    // Writes the template into the served folder under the extension.
    void Serve(const std::string& name, const std::string& extension, const std::string& bytes)
    {
        std::filesystem::create_directories(m_folder / "stores");
        Write("stores/" + name + extension, bytes);
        // A failure here leaves only Serve, not the calling test, since gtest's ASSERT macros
        // return from the current function.
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:stores"));
    }

    static std::vector<std::int32_t> Stacks(CQVSStore& store)
    {
        std::vector<std::int32_t> stacks;
        for (std::int32_t index = 0; index < store.GetItemRepository().GetCount(); ++index) {
            stacks.push_back(store.GetItemRepository().GetItemAt(index)->stackSize);
        }
        return stacks;
    }
};

TEST_F(StoreTest, ArrowsSoldOneByOneJoinTheStoresStackUnlessItNeverRunsOut)
{
    CQVSStore& store = Store();
    EXPECT_EQ(store.GetObjectType(), kObjectTypeStore);
    EXPECT_EQ(store.buySellFlag, 3);
    ASSERT_EQ(store.AcquireItem(Arrow()), 1);
    const ObjectId held = store.GetItemRepository().GetItemIdAt(0);
    EXPECT_EQ(m_server->FindItem(held)->possessor, store.GetId());
    for (int sold = 0; sold < 3; ++sold) {
        CQVSItem* const arrow = Arrow();
        // The id is copied first because an arrow that joins the stack no longer exists after
        // AcquireItem.
        const ObjectId id = arrow->GetId();
        EXPECT_EQ(store.AcquireItem(arrow), 1);
        EXPECT_EQ(m_server->FindItem(id), nullptr) << "the arrow joined the stack";
        // The held stack of 1 grows to 2, 3 and 4, and the exact list also shows that no second
        // entry appeared.
        EXPECT_EQ(Stacks(store), std::vector<std::int32_t>{2 + sold});
    }
    CQVSItem* const plot = Arrow("tw_plot_arrow");
    plot->plot = 1;
    EXPECT_EQ(store.AcquireItem(plot), 0) << "a plot item is never bought";
    EXPECT_EQ(store.AcquireItem(nullptr), 0);

    CQVSStore& endless = Store();
    CQVSItem* const supply = Arrow();
    supply->SetFlag(CQVSItem::kFlagInfinite, true);
    ASSERT_EQ(endless.AcquireItem(supply), 1);
    // The offer still returns 1, though the arrow becomes neither a second entry nor part of the
    // stack's count.
    EXPECT_EQ(endless.AcquireItem(Arrow()), 1);
    EXPECT_EQ(Stacks(endless), std::vector<std::int32_t>{1}) << "an Infinite stack never grows";
}

TEST_F(StoreTest, BuyingTakesOneItemAndAnEndlessSupplyGivesACopy)
{
    CQVSStore& store = Store();
    CQVSItem* const five = Arrow("tw_arrow", 5);
    CQVSItem* const supply = Arrow("tw_bolt");
    supply->SetFlag(CQVSItem::kFlagInfinite, true);
    ASSERT_EQ(store.AcquireItem(five), 1);
    ASSERT_EQ(store.AcquireItem(supply), 1);
    CQVSCreature& hero = Hero();

    EXPECT_EQ(store.SellItem(five, hero), 1) << "the hero took the one split off";
    // The original object keeps its id and stays with 4; the hero gets a separate item of one.
    EXPECT_EQ(five->stackSize, 4) << "one of five is sold";
    EXPECT_EQ(store.ContainsItem(five->GetId()), 1);

    EXPECT_EQ(store.SellItem(supply, hero), 1);
    EXPECT_EQ(store.ContainsItem(supply->GetId()), 1);
    EXPECT_EQ(supply->stackSize, 1);
    EXPECT_TRUE(supply->HasFlag(CQVSItem::kFlagInfinite)) << "the store's item is untouched";
    // SellItem returns only a result, so the copy has to be looked up by tag in the hero's
    // repository.
    const ObjectId bought = hero.GetItemRepository(1).FindItemIdByTag(CExoText("tw_bolt"));
    const CQVSItem* const copy = m_server->FindItem(bought);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetId(), supply->GetId());
    EXPECT_EQ(copy->stackSize, 1);
    EXPECT_FALSE(copy->HasFlag(CQVSItem::kFlagInfinite));
    EXPECT_NE(hero.GetItemRepository(1).FindItemIdByTag(CExoText("tw_arrow")), kInvalidObjectId);

    // The last of a stack of one leaves the store.
    CQVSItem* const single = Arrow("tw_flare");
    ASSERT_EQ(store.AcquireItem(single), 1);
    EXPECT_EQ(store.SellItem(single, hero), 1);
    EXPECT_EQ(store.ContainsItem(single->GetId()), 0);
    // A stack of one is not split: the same object moves, and its possessor becomes the hero.
    EXPECT_EQ(single->possessor, hero.GetId());
    EXPECT_EQ(store.SellItem(single, hero), 0) << "an item the store no longer holds is not handed over";
    EXPECT_EQ(store.SellItem(nullptr, hero), 0);
}

TEST_F(StoreTest, PricesAndBonusesStayInTheirRanges)
{
    CQVSStore& store = Store();
    CQVSItem* const arrow = Arrow();
    arrow->addedCost = 200;
    store.markUp = 150;
    store.markDown = 40;
    store.SetBonuses(150, -150);
    EXPECT_EQ(store.bonusMarkUp, 100);
    EXPECT_EQ(store.bonusMarkDown, -100);
    // The bonus is added to the percentage before it applies: 150 + 100 = 250% of 200 is 500. The
    // mark-down becomes 40 - 100 = -60%, which is held at 0.
    EXPECT_EQ(store.GetSellingPrice(*arrow), 500);
    EXPECT_EQ(store.GetBuyingPrice(*arrow), 0) << "a mark-down below zero never pays the buyer";
    store.SetBonuses(-20, 10);
    // Now 150 - 20 = 130% of 200 is 260, and 40 + 10 = 50% is 100.
    EXPECT_EQ(store.GetSellingPrice(*arrow), 260);
    EXPECT_EQ(store.GetBuyingPrice(*arrow), 100);
    arrow->addedCost = 2000000000;
    store.SetBonuses(100, 0);
    // 250% of 2,000,000,000 is 5,000,000,000, more than a signed 32-bit integer holds, so a
    // wrapped result could come out negative.
    EXPECT_GT(store.GetSellingPrice(*arrow), 0) << "no overflow on a dear item";
}

TEST_F(StoreTest, ATemplatesGoodsLoadCheapestFirstAndLeaveWhenDestroyed)
{
    const auto item = [this](const char* name, std::uint32_t cost) {
        Serve(name, ".uti",
              DataTools::BuildItemTemplate({.baseItem = kGrenade, .tag = name, .addCost = cost}));
    };
    item("tw_gold_ring", 300);
    item("tw_rope", 10);
    item("tw_lantern", 40);
    // Made before the template so that its id can be written into the fourth good.
    CQVSItem* const live = Arrow("tw_live");
    DataTools::StoreTemplate spec;
    spec.tag = "TW_Chandler";
    spec.name = "Chandlery";
    spec.markUp = 120;
    spec.onOpenStore = "tw_shop_open";
    spec.goods = {{"tw_gold_ring"}, {"tw_rope", true}, {"tw_lantern"}, {"tw_rope", false, live->GetId()},
                  {"tw_no_such_item"}};
    Serve("tw_chandler", ".utm", DataTools::BuildStoreTemplate(spec));

    CQVSStore& store = Store();
    ASSERT_EQ(store.ReadTemplate(CResName("tw_chandler"), 1), 1);
    EXPECT_EQ(store.tag, CExoText("tw_chandler"));
    EXPECT_EQ(store.markUp, 120);
    EXPECT_EQ(store.onOpenStore, CExoText("tw_shop_open"));
    std::vector<std::string> order;
    for (std::int32_t index = 0; index < store.GetItemRepository().GetCount(); ++index) {
        const CQVSItem* const good = store.GetItemRepository().GetItemAt(index);
        order.push_back(good->tag.GetChars());
        EXPECT_EQ(good->possessor, store.GetId());
        EXPECT_NE(good->GetId(), live->GetId()) << "a live id is not loaded";
    }
    // Three of the five goods load; the one with a live id and the one without a template are left
    // out. Their costs of 10, 40 and 300 set the order, not their places in the template.
    EXPECT_EQ(order, (std::vector<std::string>{"tw_rope", "tw_lantern", "tw_gold_ring"}));
    EXPECT_TRUE(store.GetItemRepository().GetItemAt(0)->HasFlag(CQVSItem::kFlagInfinite));
    // A failed read leaves the goods already loaded in place: the destruction below brings the
    // count from 3 to 2.
    EXPECT_EQ(store.ReadTemplate(CResName("tw_no_store"), 1), 0);

    // A good destroyed by a script leaves the store's list.
    CQVSItem* const lantern = store.GetItemRepository().GetItemAt(1);
    const ObjectId lanternId = lantern->GetId();
    // The event goes straight to the item instead of through the queue, so the store can be
    // checked on the next line. The data pointer carries the constant itself, not an address.
    lantern->HandleEvent(kEventDestroyObject, lanternId, reinterpret_cast<void*>(CQVSItem::kScriptDestroy), 0, 0);
    EXPECT_EQ(store.GetItemRepository().GetCount(), 2);
    EXPECT_EQ(store.ContainsItem(lanternId), 0);
}

TEST_F(StoreTest, TheOpenedEventNamesTheOpener)
{
    CQVSStore& store = Store();
    auto* opened = new CScriptEventData();
    opened->eventType = CQVSStore::kStoreOpenedEvent;
    store.HandleEvent(kEventSignalEvent, Hero().GetId(), opened, 0, 0);
    EXPECT_EQ(store.lastOpener, Hero().GetId());
    auto* other = new CScriptEventData();
    other->eventType = 5;
    // The caller differs from the hero so that wrongly recording this event would change
    // lastOpener.
    store.HandleEvent(kEventSignalEvent, 0x55, other, 0, 0);
    EXPECT_EQ(store.lastOpener, Hero().GetId());
}

} // namespace
