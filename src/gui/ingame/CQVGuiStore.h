// The store panel: buying from and selling to a merchant. It shows the
// store's goods (buy mode) or the party's (sell mode), the highlighted
// item's price, stock and description and the party's credits, and trades
// one item at a time straight on the server's objects, then lists again
// what the server holds. The in-game director makes it with the in-game
// panels, owns it and hands it the store and the customer each time it
// shows it (CQVGuiInGameDirector::ShowStore).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/CGameObject.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiMessageBox;
class CQVGuiStoreItemEntry;
class CQVItemRepository;
class CQVSCreature;
class CQVSItem;
class CQVSStore;

class CQVGuiStore : public CQVGuiPanel {
public:
    // Talk-table strings.
    static constexpr std::uint32_t kSellStrRef = 32130;
    static constexpr std::uint32_t kBuyStrRef = 32132;
    static constexpr std::uint32_t kShowSellStrRef = 41937;
    static constexpr std::uint32_t kShowBuyStrRef = 41938;
    static constexpr std::uint32_t kBuyPriceStrRef = 41943;
    static constexpr std::uint32_t kSellPriceStrRef = 41945;
    static constexpr std::uint32_t kTooFewCreditsStrRef = 41950;
    static constexpr std::uint32_t kEndlessStockStrRef = 41951;
    static constexpr std::uint32_t kAskSellStrRef = 41985;
    static constexpr std::uint32_t kAskBuyStrRef = 42020;
    // BuySellFlag: what the store's screen offers.
    static constexpr std::uint8_t kBuyOnly = 1;
    static constexpr std::uint8_t kSellOnly = 2;
    static constexpr std::uint8_t kBuyAndSell = 3;
    // Trades above 50 credits a level of the player's character ask first;
    // a sale asks above 250 at most.
    static constexpr std::int32_t kThresholdPerLevel = 50;
    static constexpr std::int32_t kSellThresholdCap = 250;

    explicit CQVGuiStore(CQVGuiDirector* director);
    ~CQVGuiStore() override;

    // The server store shown and the creature who buys and sells (server
    // ids).
    void SetStore(ObjectId store, ObjectId customer)
    {
        m_store = store;
        m_customer = customer;
    }
    ObjectId GetStore() const { return m_store; }
    ObjectId GetCustomer() const { return m_customer; }

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    // The switch as BuySellFlag allows, the customer's credits, then the
    // mode the store opens in.
    void OnActivate() override;
    // The lists let their entries go and the pools are emptied.
    void OnDeactivate() override;

    void ShowBuyMode();
    void ShowSellMode();
    bool IsBuyMode() const { return m_shopItems.IsVisible(); }
    // Lists again the store's goods, or the customer's (the party's for a
    // party member), plot items left out, by the base items'
    // StorePanelSort, equal values in the repository's order.
    void FillShopList();
    void FillInventoryList();
    // The one purchase or sale of the item, the credits changed once the
    // item has moved and read back from the customer.
    void BuyItem(CQVSItem* item);
    void SellItem(CQVSItem* item);

    // The items of the repository the lists show, in their order.
    static std::vector<CQVSItem*> ListedItems(const CQVItemRepository& repository);
    // The price the store charges for the item and pays for it; 0 without
    // the store.
    std::int32_t GetBuyPrice(const CQVSItem& item) const;
    std::int32_t GetSellPrice(const CQVSItem& item) const;
    // The trades above which the player is asked first, by the total level
    // of the player's creature.
    static std::int32_t BuyThreshold();
    static std::int32_t SellThreshold();

    std::int32_t GetCredits() const { return m_credits; }
    CQVGuiListBox& GetShopList() { return m_shopItems; }
    CQVGuiListBox& GetInventoryList() { return m_inventoryItems; }
    CQVGuiListBox& GetDescriptionList() { return m_descriptionList; }
    CQVGuiLabel& GetDescription() { return m_description; }
    CQVGuiLabel& GetTitle() { return m_buySell; }
    CQVGuiLabel& GetCreditsValue() { return m_creditsValue; }
    CQVGuiLabel& GetCostLabel() { return m_cost; }
    CQVGuiLabel& GetCostValue() { return m_costValue; }
    CQVGuiLabel& GetStockValue() { return m_stockValue; }
    CQVGuiButton& GetAcceptButton() { return m_accept; }
    CQVGuiButton& GetSwitchButton() { return m_examine; }
    CQVGuiButton& GetCancelButton() { return m_cancel; }

private:
    using Pool = std::vector<std::unique_ptr<CQVGuiStoreItemEntry>>;

    CQVSStore* FindStore() const;
    CQVSCreature* FindCustomer() const;
    void OnBuy(CQVGuiControl* control);
    void OnSell(CQVGuiControl* control);
    void OnSwitchMode(CQVGuiControl* control);
    void OnEntryHighlighted(CQVGuiControl* control);
    void OnBuyConfirmed(CQVGuiMessageBox& box, void* user);
    void OnSellConfirmed(CQVGuiMessageBox& box, void* user);
    void SwitchMode();
    // The item of the selected entry of the list, or of the entry that sent
    // the event.
    CQVSItem* ItemOfEvent(CQVGuiControl* control, CQVGuiListBox& list) const;
    // The shared message box asks before a trade above the threshold; its
    // OK carries out the handler's trade of the item.
    void Ask(std::uint32_t stringRef, std::int32_t threshold, const CQVSItem& item,
             void (CQVGuiStore::*confirmed)(CQVGuiMessageBox&, void*));
    void Fill(CQVGuiListBox& list, Pool& pool, const CQVItemRepository* repository, bool buying);
    // After a trade: the list filled again, scrolled and selected where it
    // stood (the last row when that one went), and the credits read back.
    void RefillAfterTrade(CQVGuiListBox& list, CQVSCreature& customer, bool buying);
    void ShowDescription(const CExoText& text);
    void ShowCredits();
    void SetMode(bool buying);

    CQVGuiLabel m_buySell;
    CQVGuiListBox m_shopItems;
    CQVGuiListBox m_inventoryItems;
    CQVGuiLabel m_creditsLabel;
    CQVGuiLabel m_creditsValue;
    CQVGuiListBox m_descriptionList;
    CQVGuiLabel m_cost;
    CQVGuiLabel m_costValue;
    CQVGuiLabel m_stock;
    CQVGuiLabel m_stockValue;
    CQVGuiButton m_cancel;
    CQVGuiButton m_examine;
    CQVGuiButton m_accept;
    CQVGuiLabel m_description;
    Pool m_shopPool;
    Pool m_inventoryPool;
    std::int32_t m_credits = 0;
    ObjectId m_store = kInvalidObjectId;
    ObjectId m_customer = kInvalidObjectId;
    // The item the open question is about (a server id).
    ObjectId m_askedItem = kInvalidObjectId;
};
