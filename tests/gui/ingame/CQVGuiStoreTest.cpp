// The store panel on its layout: the goods it lists and their order, the
// prices and stock it shows, the questions above the player's thresholds,
// the trades (the credits changed once the item has moved), and what the
// store's BuySellFlag offers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PartyPanelFixture.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/CQVGuiStore.h"
#include "server/app/CQVSPlayer.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSStore.h"

namespace Zel::Test {
namespace {

namespace Strings = DataTools::ItemPanelStrings;

class StorePanelTest : public PartyPanelFixture {
protected:
    void SetUp() override
    {
        PartyPanelFixture::SetUp();
        NewStore();
    }
    void TearDownWorld() override { m_store.reset(); }
    // A store buying at 150 % of the cost and selling at 50 %.
    void NewStore()
    {
        m_store = std::make_unique<CQVSStore>();
        m_store->markUp = 150;
        m_store->markDown = 50;
    }

    CQVGuiStore& Store() { return *InGame().GetPanels()->store; }
    CQVGuiMessageBox* Examine() { return InGame().GetPanels()->examine.get(); }

    CQVSItem& Goods(const char* name, std::int32_t baseItem, std::int32_t cost, std::int32_t stack = 1)
    {
        CQVSItem* const item = MakeItem(name, baseItem, cost, stack);
        EXPECT_EQ(m_store->AddItem(item), 1);
        return *item;
    }
    void Open(std::int32_t credits)
    {
        m_traveller->SetGoldHeld(credits);
        InGame().ShowStore(m_store->GetId(), m_traveller->GetId());
        ASSERT_EQ(m_director->HasPanel(&Store()), 1);
    }
    // The player's character at the total level (the thresholds' base).
    void PlayAtLevel(std::uint8_t level)
    {
        if (m_server->GetPlayers().empty()) {
            ASSERT_TRUE(m_client.ConnectLocalPlayer());
            m_server->RunTick();
            ASSERT_FALSE(m_server->GetPlayers().empty());
            m_server->GetPlayers().front()->SetControlledCreature(m_traveller->GetId());
        }
        CQVSCreatureStatistics& statistics = m_traveller->GetStatistics();
        statistics.ClassCount = 1;
        statistics.Classes[0].ClassLevel = level;
    }
    void Select(CQVGuiListBox& list, std::int32_t row) { list.SetSelectedIndex(row, false); }
    void Accept() { Store().GetAcceptButton().HandleInputEvent(GuiEvent::kAccept, true); }
    // The question up on top, if any; answering it closes it.
    bool Asked(bool answer)
    {
        CQVGuiMessageBox& box = m_director->GetMessageBox();
        if (m_director->GetTopModalPanel() != &box)
            return false;
        box.HandleInputEvent(answer ? GuiEvent::kAccept : GuiEvent::kCancel, true);
        return true;
    }

    std::unique_ptr<CQVSStore> m_store;
};

// The goods by StorePanelSort, the lower first and equal values in the
// store's order (cheapest first); plot items never; the first row is
// highlighted with its price (MarkUp 150 on cost 99: 148), stock and
// description.
TEST_F(StorePanelTest, TheGoodsListInStoreSortOrderWithoutPlotItems)
{
    Goods("Vest", kVest, 40);
    Goods("Blade", kBlade, 99);
    Goods("Charm", kOdds, 99);
    Goods("Map Case", kOdds, 300);
    Goods("Seal", kOdds, 10).plot = 1;
    Open(1000);

    CQVGuiStore& store = Store();
    EXPECT_TRUE(store.IsBuyMode());
    EXPECT_FALSE(store.GetInventoryList().IsVisible());
    EXPECT_EQ(Rows(store.GetShopList()),
              (std::vector<CExoText>{CExoText("Charm"), CExoText("Map Case"), CExoText("Vest"), CExoText("Blade")}));
    EXPECT_EQ(TextOf(store.GetTitle()), Talk(Strings::kBuy));
    EXPECT_EQ(TextOf(store.GetCostLabel()), Talk(Strings::kPrice));
    EXPECT_EQ(TextOf(store.GetCreditsValue()), CExoText("1000"));
    EXPECT_EQ(store.GetShopList().GetSelectedIndex(), 0);
    EXPECT_EQ(TextOf(store.GetCostValue()), CExoText("148"));
    EXPECT_EQ(TextOf(store.GetStockValue()), CExoText("1"));
    EXPECT_EQ(store.GetDescriptionList().GetItem(0), &store.GetDescription());
}

// The question comes above 50 credits a level of the player's character: a
// sale asks above 250 at most, a purchase has no cap; without a player
// character 250 and 50. The question's token is the threshold.
TEST_F(StorePanelTest, TradesAboveThePlayersThresholdAskFirst)
{
    struct Case {
        const char* what;
        std::int32_t level;
        bool buying;
        std::int32_t cost;
        bool asks;
        const char* threshold;
    };
    // Prices: buying at 150 % of the cost, selling at 50 %.
    const Case cases[] = {
        {"a sale of 151 at level 3", 3, false, 302, true, "150"},
        {"a sale of 150 at level 3", 3, false, 300, false, ""},
        {"a sale of 251 at level 6", 6, false, 502, true, "250"},
        {"a sale of 250 at level 8", 8, false, 500, false, ""},
        {"a purchase of 501 at level 10", 10, true, 334, true, "500"},
        {"a purchase of 499 at level 10", 10, true, 333, false, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        NewStore();
        PlayAtLevel(static_cast<std::uint8_t>(test.level));
        CQVSItem& item = test.buying ? Goods("Bale", kOdds, test.cost) : PartyGoods("Bale", kOdds, test.cost);
        const ObjectId id = item.GetId();
        Open(100000);
        if (!test.buying)
            Store().ShowSellMode();
        Accept();
        const bool asked = m_director->GetTopModalPanel() == &m_director->GetMessageBox();
        EXPECT_EQ(asked, test.asks);
        if (asked) {
            const std::string message = TextOf(m_director->GetMessageBox().GetMessageLabel()).GetChars();
            EXPECT_NE(message.find(test.threshold), std::string::npos) << message;
            // Cancel leaves everything as it was.
            ASSERT_TRUE(Asked(false));
            EXPECT_EQ(m_traveller->GetGoldHeld(), 100000);
            EXPECT_NE(m_server->FindItem(id), nullptr);
            Accept();
            ASSERT_TRUE(Asked(true));
        }
        EXPECT_NE(m_traveller->GetGoldHeld(), 100000) << "the trade was made";
        InGame().CloseStore();
        m_server->GetPartyState().GetPartyInventory().ExtractItem(m_server->FindItem(id));
    }
}

// Buying with exactly the price leaves 0 credits; an endless item reads
// 41951 as its stock and stays listed; too few credits show 41950 in the
// examine box and change nothing.
TEST_F(StorePanelTest, BuyingSpendsTheCreditsOnceTheItemIsHeld)
{
    CQVSItem& stims = Goods("Stim", kOdds, 20);
    stims.SetFlag(CQVSItem::kFlagInfinite, true);
    Goods("Blade", kBlade, 99);
    Open(30);
    CQVGuiStore& store = Store();
    EXPECT_EQ(TextOf(store.GetStockValue()), Talk(Strings::kEndlessStock));

    Accept();
    EXPECT_EQ(m_traveller->GetGoldHeld(), 0) << "30 credits buy a stim at 30";
    EXPECT_EQ(TextOf(store.GetCreditsValue()), CExoText("0"));
    EXPECT_EQ(Rows(store.GetShopList()), (std::vector<CExoText>{CExoText("Stim"), CExoText("Blade")}));
    EXPECT_NE(m_server->GetPartyState().GetPartyInventory().FindItemIdByTag(CExoText("Stim")), kInvalidObjectId);

    Select(store.GetShopList(), 1);
    Accept();
    EXPECT_EQ(m_director->GetTopModalPanel(), Examine());
    EXPECT_EQ(TextOf(Examine()->GetMessageLabel()), Talk(Strings::kTooFewCredits));
    EXPECT_EQ(Rows(store.GetShopList()).size(), 2u) << "the blade stays";
}

// Selling one of five leaves four on the same row; selling the last item
// of the last row selects the new last row; the credits grow by the sale.
TEST_F(StorePanelTest, SellingOneOfAStackKeepsTheRest)
{
    PartyGoods("Rope", kOdds, 10, 5);
    PartyGoods("Lamp", kOdds, 40);
    Open(0);
    CQVGuiStore& store = Store();
    store.ShowSellMode();
    EXPECT_EQ(TextOf(store.GetTitle()), Talk(Strings::kSell));
    CQVGuiListBox& goods = store.GetInventoryList();
    ASSERT_EQ(goods.GetItemCount(), 2);
    const std::int32_t ropeRow = Rows(goods)[0] == CExoText("Rope") ? 0 : 1;
    Select(goods, ropeRow);
    Accept();
    EXPECT_EQ(m_traveller->GetGoldHeld(), 5);
    EXPECT_EQ(goods.GetSelectedIndex(), ropeRow);
    ASSERT_EQ(goods.GetItemCount(), 2);
    EXPECT_EQ(TextOf(store.GetStockValue()), CExoText("4"));
    EXPECT_EQ(m_store->GetItemRepository().GetCount(), 1) << "the store took one rope";

    Select(goods, 1 - ropeRow);
    Accept();
    EXPECT_EQ(m_traveller->GetGoldHeld(), 25);
    ASSERT_EQ(goods.GetItemCount(), 1);
    EXPECT_EQ(goods.GetSelectedIndex(), 0) << "the new last row";
    EXPECT_EQ(m_store->GetItemRepository().GetCount(), 2);
}

// BuySellFlag 1 hides the switch and event 41 changes nothing; 2 opens in
// sell mode; 3 switches both ways. An empty list shows empty values.
TEST_F(StorePanelTest, TheBuySellFlagDecidesWhatTheScreenOffers)
{
    struct Case {
        std::uint8_t flag;
        bool opensBuying;
        bool switchShown;
        bool switches;
    };
    for (const Case& test : {Case{1, true, false, false}, Case{2, false, false, false}, Case{3, true, true, true}}) {
        SCOPED_TRACE(test.flag);
        m_store->buySellFlag = test.flag;
        Open(0);
        CQVGuiStore& store = Store();
        EXPECT_EQ(store.IsBuyMode(), test.opensBuying);
        EXPECT_EQ(store.GetSwitchButton().IsVisible(), test.switchShown);
        EXPECT_EQ(TextOf(store.GetCostValue()), CExoText());
        EXPECT_EQ(TextOf(store.GetStockValue()), CExoText());
        EXPECT_EQ(TextOf(store.GetDescription()), CExoText());
        store.HandleInputEvent(GuiEvent::kEvent41, true);
        EXPECT_EQ(store.IsBuyMode(), test.opensBuying != test.switches);
        InGame().CloseStore();
        EXPECT_EQ(m_director->HasPanel(&store), 0);
    }
}

} // namespace
} // namespace Zel::Test
