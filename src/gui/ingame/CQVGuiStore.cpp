/*
 * Runs the trade screen: one list of the store's goods and one of the customer's, with a single
 * set of labels for the visible one. SetMode chooses the side, retargets the accept button and
 * refills that list through Fill, which reuses pooled entries. OnBuy and OnSell find the item, ask
 * first when the price is above a level-based threshold, and pass it to BuyItem or SellItem
 * directly or through the message box's callback. After a trade RefillAfterTrade rebuilds the list
 * and reads the credits back from the customer. Store, customer and items are kept as ids and
 * looked up at each use, so each step must cope with one that is gone.
 */
#include "gui/ingame/CQVGuiStore.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/DescriptionList.h"
#include "resources/CQVTlkTable.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSStore.h"

namespace {

constexpr const char* kLayoutName = "store";
constexpr std::uint8_t kStoreBackground = 1;
constexpr std::int8_t kDescriptionListSound = 1;
// GUI sounds.
constexpr std::int32_t kClickSound = 0;
constexpr std::int32_t kBuySound = 9;
constexpr std::int32_t kSellSound = 11;
// Entries make no sound of their own when clicked.
constexpr std::int8_t kNoClickSound = -1;

CExoText Decimal(std::int64_t value)
{
    return CExoText(std::to_string(value).c_str());
}

CQVGuiInGameDirector* InGameDirector(CQVGuiDirector* director)
{
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    return client != nullptr ? client->GetInGameGuiDirector() : nullptr;
}

// The total level of the local player's creature; -1 without one.
std::int32_t PlayerLevel()
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSCreature* const player = server != nullptr ? server->FindCreature(server->GetPlayerCreatureId()) : nullptr;
    return player != nullptr ? player->GetStatistics().GetTotalLevel(0) : -1;
}

} // namespace

CQVGuiStore::CQVGuiStore(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    SetBackgroundIndex(kStoreBackground);
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_buySell, "LBL_BUYSELL", true);
    BindControl(&m_shopItems, "LB_SHOPITEMS", true);
    BindControl(&m_inventoryItems, "LB_INVITEMS", true);
    BindControl(&m_creditsLabel, "LBL_CREDITS", true);
    BindControl(&m_creditsValue, "LBL_CREDITS_VALUE", true);
    BindControl(&m_descriptionList, "LB_DESCRIPTION", true);
    BindControl(&m_cost, "LBL_COST", true);
    BindControl(&m_costValue, "LBL_COST_VALUE", true);
    BindControl(&m_stock, "LBL_STOCK", true);
    BindControl(&m_stockValue, "LBL_STOCK_VALUE", true);
    BindControl(&m_cancel, "BTN_Cancel", true);
    BindControl(&m_examine, "BTN_Examine", true);
    BindControl(&m_accept, "BTN_Accept", true);
    ReleaseLayout();
    for (CQVGuiControl* control : std::initializer_list<CQVGuiControl*>{
             &m_buySell, &m_shopItems, &m_inventoryItems, &m_creditsLabel, &m_creditsValue, &m_descriptionList, &m_cost,
             &m_costValue, &m_stock, &m_stockValue, &m_cancel, &m_examine, &m_accept})
        AddControl(control);
    StyleDescriptionLabel(m_description, m_descriptionList);
    m_descriptionList.SetListSound(kDescriptionListSound);
    // A tap only selects an entry: buying or selling takes a second action.
    for (CQVGuiListBox* list : {&m_shopItems, &m_inventoryItems}) {
        list->SetListFlag(CQVGuiListBox::kSelectOnly, true);
        list->SetListFlag(CQVGuiListBox::kDrawScrollBar, true);
        // The entries belong to the pools' unique_ptrs; a list that owned them as well would
        // delete them twice.
        list->SetListFlag(CQVGuiListBox::kOwnsItems, false);
    }
    m_inventoryItems.SetVisible(false);
    for (CQVGuiButton* button : {&m_cancel, &m_examine, &m_accept})
        button->SetFocusable(false);
    m_cancel.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    m_examine.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiStore::OnSwitchMode);
    // Only the starting handler: SetMode puts OnBuy or OnSell here whenever the side changes.
    m_accept.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiStore::OnBuy);
}

CQVGuiStore::~CQVGuiStore()
{
    // The lists let go of their pointers before the members behind them are destroyed.
    m_shopItems.ClearItems();
    m_inventoryItems.ClearItems();
    m_descriptionList.ClearItems();
}

// Null without a server or when the id no longer finds a store; the price methods then answer 0
// and the trades do nothing.
CQVSStore* CQVGuiStore::FindStore() const
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->FindStore(m_store) : nullptr;
}

CQVSCreature* CQVGuiStore::FindCustomer() const
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->FindCreature(m_customer) : nullptr;
}

// The two sides name prices from opposite ends: what the customer pays is the store's selling
// price, and GetSellPrice likewise asks for the store's buying price.
std::int32_t CQVGuiStore::GetBuyPrice(const CQVSItem& item) const
{
    const CQVSStore* const store = FindStore();
    return store != nullptr ? store->GetSellingPrice(item) : 0;
}

std::int32_t CQVGuiStore::GetSellPrice(const CQVSItem& item) const
{
    const CQVSStore* const store = FindStore();
    return store != nullptr ? store->GetBuyingPrice(item) : 0;
}

// The price above which a purchase needs a yes. It grows with the player's level, so level 5 gives
// five times kThresholdPerLevel; without a player it is that of one level.
std::int32_t CQVGuiStore::BuyThreshold()
{
    const std::int32_t level = PlayerLevel();
    return level < 0 ? kThresholdPerLevel : kThresholdPerLevel * level;
}

// Grows like BuyThreshold but stops at kSellThresholdCap, which also serves when there is no
// player.
std::int32_t CQVGuiStore::SellThreshold()
{
    const std::int32_t level = PlayerLevel();
    return level < 0 ? kSellThresholdCap : std::min(kThresholdPerLevel * level, kSellThresholdCap);
}

// Gives the tradable goods of a repository in display order. Ids that find no item and items
// marked as plot are left out, so the result can be shorter than the repository. An item without a
// base item row sorts as 0, among the first.
std::vector<CQVSItem*> CQVGuiStore::ListedItems(const CQVItemRepository& repository)
{
    CServerExoApp* const server = GetServerExoApp();
    struct Listed {
        std::uint8_t sort;
        CQVSItem* item;
    };
    std::vector<Listed> listed;
    listed.reserve(repository.GetIds().size());
    for (const ObjectId id : repository.GetIds()) {
        CQVSItem* const item = server != nullptr ? server->FindItem(id) : nullptr;
        if (item == nullptr || item->plot != 0)
            continue;
        const CQVBaseItemEntry* const row = item->GetBaseItemRow();
        listed.push_back({row != nullptr ? row->StorePanelSort : std::uint8_t{0}, item});
    }
    // Lower StorePanelSort values first; the goods of one value keep the
    // repository's order.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed& first, const Listed& second) { return first.sort < second.sort; });
    std::vector<CQVSItem*> items;
    items.reserve(listed.size());
    for (const Listed& entry : listed)
        items.push_back(entry.item);
    return items;
}

// Shows the repository's goods in the list, one pooled entry per item. A pool of five entries
// facing seven items grows by two; facing three, it uses the first three and keeps the others for
// later. A null repository empties the list.
void CQVGuiStore::Fill(CQVGuiListBox& list, Pool& pool, const CQVItemRepository* repository, bool buying)
{
    const std::vector<CQVSItem*> items =
        repository != nullptr ? ListedItems(*repository) : std::vector<CQVSItem*>();
    std::vector<CQVGuiControl*> rows;
    rows.reserve(items.size());
    for (CQVSItem* const item : items) {
        // The number of rows so far is also the index of the next entry to use, so the pool grows
        // only when that index is past its end.
        if (rows.size() == pool.size()) {
            auto entry = std::make_unique<CQVGuiStoreItemEntry>();
            entry->SetClickSound(kNoClickSound);
            entry->SetEntryStyleFromList(list);
            // The handlers are set once, when an entry is made, so a pool must be filled with the
            // same value of buying each time; that is why the shop and the inventory have one pool
            // each.
            const auto trade = buying ? &CQVGuiStore::OnBuy : &CQVGuiStore::OnSell;
            entry->SetEventHandler(GuiEvent::kAccept, this, trade);
            entry->SetEventHandler(GuiEvent::kSecondAccept, this, trade);
            entry->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiStore::OnEntryHighlighted);
            pool.push_back(std::move(entry));
        }
        // The rows keep plain pointers while the pool may still grow. They stay valid because the
        // vector moves the unique_ptrs and not the entries.
        CQVGuiStoreItemEntry& entry = *pool[rows.size()];
        entry.SetItem(item->GetId());
        entry.SetHighlighted(false);
        rows.push_back(&entry);
    }
    list.SetItems(rows, false, true, false);
    // The price, stock and description labels serve both lists, so a hidden list must leave them
    // and its selection alone.
    if (!list.IsVisible())
        return;
    if (!rows.empty()) {
        list.SetSelectedIndex(0, false);
        return;
    }
    // With nothing to select, the labels are blanked so that they do not go on describing an item
    // that has left the list.
    list.SetSelectedIndex(-1, false);
    m_costValue.GetText().GetStyle().SetText(CExoText());
    m_stockValue.GetText().GetStyle().SetText(CExoText());
    ShowDescription(CExoText());
}

void CQVGuiStore::FillShopList()
{
    CQVSStore* const store = FindStore();
    Fill(m_shopItems, m_shopPool, store != nullptr ? &store->GetItemRepository() : nullptr, true);
}

void CQVGuiStore::FillInventoryList()
{
    CQVSCreature* const customer = FindCustomer();
    Fill(m_inventoryItems, m_inventoryPool, customer != nullptr ? &customer->GetItemRepository(1) : nullptr, false);
}

// Brings up one side of the trade. Visibility has to be set before the list is filled, because
// Fill stops short of selecting a row in a hidden list.
void CQVGuiStore::SetMode(bool buying)
{
    CQVGuiListBox& shown = buying ? m_shopItems : m_inventoryItems;
    m_shopItems.SetVisible(buying);
    m_inventoryItems.SetVisible(!buying);
    const auto text = [this](std::uint32_t stringRef) {
        return m_director != nullptr ? m_director->GetTalkTableText(stringRef) : CExoText();
    };
    const CExoText trade = text(buying ? kBuyStrRef : kSellStrRef);
    m_buySell.GetText().GetStyle().SetText(trade);
    m_accept.GetCaption().GetStyle().SetText(trade);
    m_accept.SetEventHandler(GuiEvent::kAccept, this, buying ? &CQVGuiStore::OnBuy : &CQVGuiStore::OnSell);
    m_examine.GetCaption().GetStyle().SetText(text(buying ? kShowBuyStrRef : kShowSellStrRef));
    m_cost.GetText().GetStyle().SetText(text(buying ? kBuyPriceStrRef : kSellPriceStrRef));
    SelectChild(&shown, false);
    if (buying)
        FillShopList();
    else
        FillInventoryList();
}

void CQVGuiStore::ShowBuyMode()
{
    SetMode(true);
}

void CQVGuiStore::ShowSellMode()
{
    SetMode(false);
}

void CQVGuiStore::SwitchMode()
{
    const CQVSStore* const store = FindStore();
    // Only a store that both buys and sells has another side to switch to. The input event reaches
    // this even when the button is hidden, so the check cannot be left to the button.
    if (store == nullptr || store->buySellFlag != kBuyAndSell)
        return;
    SetMode(!IsBuyMode());
}

void CQVGuiStore::OnSwitchMode(CQVGuiControl* control)
{
    // Acts on the press alone; without the test the release would switch straight back.
    if (control->GetLastPressed())
        SwitchMode();
}

// The accept button stands for the selected row, while an entry stands for itself. The result is
// null when nothing is selected, when the source is not a store entry or when its item is gone.
CQVSItem* CQVGuiStore::ItemOfEvent(CQVGuiControl* control, CQVGuiListBox& list) const
{
    CQVGuiControl* const source = control == &m_accept ? list.GetSelectedItem() : control;
    const auto* const entry = dynamic_cast<const CQVGuiStoreItemEntry*>(source);
    return entry != nullptr ? FindEntryItem(entry->GetItemId()) : nullptr;
}

void CQVGuiStore::OnBuy(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || m_director == nullptr)
        return;
    if (control->GetLastEvent() != GuiEvent::kHighlight)
        m_director->PlayGuiSound(kClickSound);
    CQVSItem* const item = ItemOfEvent(control, m_shopItems);
    if (item == nullptr)
        return;
    const std::int32_t price = GetBuyPrice(*item);
    // Credits equal to the price are enough: 100 against a price of 100 goes through.
    if (static_cast<std::uint32_t>(m_credits) < static_cast<std::uint32_t>(price)) {
        if (CQVGuiInGameDirector* const inGame = InGameDirector(m_director))
            inGame->ShowExamineStrRef(kTooFewCreditsStrRef, 1);
        return;
    }
    const std::int32_t threshold = BuyThreshold();
    // A price exactly at the threshold is bought without a question. Otherwise the trade waits for
    // OnBuyConfirmed, and this call returns with nothing changed.
    if (price > threshold) {
        Ask(kAskBuyStrRef, threshold, *item, &CQVGuiStore::OnBuyConfirmed);
        return;
    }
    BuyItem(item);
}

void CQVGuiStore::OnSell(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || m_director == nullptr)
        return;
    if (control->GetLastEvent() == GuiEvent::kSecondAccept)
        m_director->PlayGuiSound(kClickSound);
    CQVSItem* const item = ItemOfEvent(control, m_inventoryItems);
    if (item == nullptr)
        return;
    const std::int32_t threshold = SellThreshold();
    // The offer for one item is compared, strictly as in OnBuy; there is no credit check, since
    // the customer is the one being paid.
    if (GetSellPrice(*item) > threshold) {
        Ask(kAskSellStrRef, threshold, *item, &CQVGuiStore::OnSellConfirmed);
        return;
    }
    SellItem(item);
}

// Opens the question and returns at once; the trade itself happens later in the given callback.
// The caller must have checked m_director, which is used here without a test.
void CQVGuiStore::Ask(std::uint32_t stringRef, std::int32_t threshold, const CQVSItem& item,
                      void (CQVGuiStore::*confirmed)(CQVGuiMessageBox&, void*))
{
    CTlkTable* const talk = GetTlkTable();
    if (talk != nullptr) {
        // The question's token names the threshold, and no creature's
        // tokens stand in it.
        talk->StoreCustomToken(0, Decimal(threshold));
        if (auto* const game = dynamic_cast<CQVTlkTable*>(talk))
            game->SetAttachedObject(nullptr);
    }
    CClientExoApp* const client = m_director->GetClient();
    // Kept as an id and not as a pointer: the item may be gone by the time the question is
    // answered, and the lookup in the callback then gives null.
    m_askedItem = item.GetId();
    CQVGuiMessageBox& box = m_director->GetMessageBox();
    box.SetAllowCancel(true);
    box.SetMessageText(client != nullptr ? client->GetTlkString(stringRef) : CExoText());
    box.SetCallback(this, confirmed, nullptr);
    m_director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
}

void CQVGuiStore::OnBuyConfirmed(CQVGuiMessageBox& box, void*)
{
    // The id is taken out as it is used, so one yes trades one time. After a refusal it stays
    // behind unused until the next Ask overwrites it.
    if (box.IsConfirmed())
        BuyItem(FindEntryItem(std::exchange(m_askedItem, kInvalidObjectId)));
}

void CQVGuiStore::OnSellConfirmed(CQVGuiMessageBox& box, void*)
{
    // SellItem accepts the null that a vanished item gives and returns without a trade.
    if (box.IsConfirmed())
        SellItem(FindEntryItem(std::exchange(m_askedItem, kInvalidObjectId)));
}

void CQVGuiStore::BuyItem(CQVSItem* item)
{
    CQVSStore* const store = FindStore();
    CQVSCreature* const customer = FindCustomer();
    if (store == nullptr || customer == nullptr || item == nullptr || m_director == nullptr)
        return;
    m_director->PlayGuiSound(kBuySound);
    // The price is taken before the item moves (a stack's last unit
    // leaves the store); the credits change only once the customer holds
    // it.
    const std::int32_t price = GetBuyPrice(*item);
    // Zero means that the sale did not happen; the credits and the list then stay as they were.
    if (store->SellItem(item, *customer) == 0)
        return;
    // Worked out in 64 bits and held at 0 or above: 100 credits less a price of 30 leave 70.
    customer->SetGoldHeld(static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{m_credits} - price, 0)));
    RefillAfterTrade(m_shopItems, *customer, true);
}

// Sells one unit per call. A single item goes over whole, while a stack gives up one unit split
// off from it. The customer is paid only after the store has accepted, and each refusal puts the
// goods back as they were.
void CQVGuiStore::SellItem(CQVSItem* item)
{
    CQVSStore* const store = FindStore();
    CQVSCreature* const customer = FindCustomer();
    if (store == nullptr || customer == nullptr || item == nullptr || m_director == nullptr)
        return;
    CQVItemRepository& goods = customer->GetItemRepository(1);
    m_director->PlayGuiSound(kSellSound);
    // Read before the item is extracted or its stack split, so the price is that of the item as it
    // was offered.
    const std::int32_t price = GetSellPrice(*item);
    if (item->stackSize < 2) {
        if (goods.ExtractItem(item) == 0)
            return;
        // The item is in neither repository at this point, so a refusal has to store it back with
        // the customer or it would be lost.
        if (store->AcquireItem(item) == 0) {
            CQVSItem* kept = item;
            goods.StoreItem(kept, 0, 0, 0);
            return;
        }
    } else {
        // A stack of 5 becomes 4 and a unit of 1; if the store refuses the unit, 4 + 1 makes 5
        // again.
        std::unique_ptr<CQVSItem> unit = item->SplitStack(1);
        if (unit == nullptr)
            return;
        // Ownership leaves the unique_ptr here: an accepted unit is the store's, and a refused one
        // has to be deleted by hand below.
        CQVSItem* const sold = unit.release();
        if (store->AcquireItem(sold) == 0) {
            // The unit the store refused rejoins its stack.
            item->stackSize += sold->stackSize;
            delete sold;
            return;
        }
    }
    // The sum is formed in 64 bits and capped at the largest 32-bit value, so a rich customer's
    // credits cannot wrap round to a negative number.
    customer->SetGoldHeld(static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{m_credits} + price, std::numeric_limits<std::int32_t>::max())));
    RefillAfterTrade(m_inventoryItems, *customer, false);
}

// Rebuilds the list after a trade while keeping the player's place in it, then brings the shown
// credits up to date.
void CQVGuiStore::RefillAfterTrade(CQVGuiListBox& list, CQVSCreature& customer, bool buying)
{
    // Both positions are read before the refill, because Fill selects the first row again.
    const std::int32_t selected = list.GetSelectedIndex();
    const std::int32_t firstRow = list.GetFirstVisibleRow();
    if (buying)
        FillShopList();
    else
        FillInventoryList();
    const std::int32_t count = list.GetItemCount();
    // The view must not start past the last full page: 12 rows at 5 per page allow a first row of
    // 7 at most, and 3 rows allow only 0.
    list.SetFirstVisibleRow(std::min(firstRow, std::max(0, count - list.GetRowsPerPage())));
    // When the last row has sold out, the selection moves up to the new last one: index 11 becomes
    // 10 once 11 rows are left. A former selection of -1 becomes row 0.
    if (count > 0)
        list.SetSelectedIndex(selected < count ? std::max(selected, 0) : count - 1, false);
    // The gold as the customer holds it now: capped, or the party's.
    m_credits = customer.GetGoldHeld();
    ShowCredits();
}

void CQVGuiStore::OnEntryHighlighted(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    const auto* const entry = dynamic_cast<const CQVGuiStoreItemEntry*>(control);
    CQVSItem* const item = entry != nullptr ? FindEntryItem(entry->GetItemId()) : nullptr;
    if (item == nullptr)
        return;
    // The price follows the mode, so the same label shows what the customer would pay or what the
    // store would give.
    m_costValue.GetText().GetStyle().SetText(Decimal(IsBuyMode() ? GetBuyPrice(*item) : GetSellPrice(*item)));
    // Goods flagged as infinite show a text instead of a number, as their stack size says nothing
    // about how many can be bought.
    m_stockValue.GetText().GetStyle().SetText(
        item->HasFlag(CQVSItem::kFlagInfinite) && m_director != nullptr
            ? m_director->GetTalkTableText(kEndlessStockStrRef)
            : Decimal(item->stackSize));
    ShowDescription(item->GetDescriptionText());
}

void CQVGuiStore::ShowDescription(const CExoText& text)
{
    ShowInDescriptionList(m_descriptionList, m_description, text);
}

void CQVGuiStore::ShowCredits()
{
    m_creditsValue.GetText().GetStyle().SetText(Decimal(m_credits));
}

void CQVGuiStore::OnActivate()
{
    const CQVSStore* const store = FindStore();
    const std::uint8_t flag = store != nullptr ? store->buySellFlag : 0;
    if (flag == kBuyOnly || flag == kSellOnly)
        m_examine.SetVisible(false);
    else if (flag == kBuyAndSell)
        m_examine.SetVisible(true);
    // The credits have to be in m_credits before any trade, since the purchase check and the
    // payments work from that copy.
    if (const CQVSCreature* const customer = FindCustomer()) {
        m_credits = customer->GetGoldHeld();
        ShowCredits();
    }
    CQVGuiPanel::OnActivate();
    // A store that trades both ways opens on its goods; only kSellOnly opens on the customer's.
    SetMode(flag != kSellOnly);
}

void CQVGuiStore::OnDeactivate()
{
    // The lists are emptied before the pools, because clearing a pool destroys the entries that
    // its list points to.
    m_shopItems.ClearItems();
    m_inventoryItems.ClearItems();
    m_shopPool.clear();
    m_inventoryPool.clear();
    CQVGuiPanel::OnDeactivate();
}

void CQVGuiStore::HandleInputEvent(std::int32_t event, bool pressed)
{
    CQVGuiPanel::HandleInputEvent(event, pressed);
    if (!pressed || m_director == nullptr)
        return;
    switch (event) {
    case GuiEvent::kCancel:
    case GuiEvent::kBack:
        m_director->PlayGuiSound(kClickSound);
        // The in-game director closes the store when there is one; otherwise the panel is simply
        // taken down.
        if (CQVGuiInGameDirector* const inGame = InGameDirector(m_director))
            inGame->CloseStore();
        else
            m_director->RemovePanel(this);
        return;
    case GuiEvent::kEvent41:
        m_director->PlayGuiSound(kClickSound);
        SwitchMode();
        return;
    case GuiEvent::kTextUp:
        // Passed on as an ordinary up event straight to the description, so the text scrolls while
        // the focus stays on the goods.
        m_descriptionList.HandleInputEvent(GuiEvent::kUp, true);
        return;
    case GuiEvent::kTextDown:
        m_descriptionList.HandleInputEvent(GuiEvent::kDown, true);
        return;
    default:
        return;
    }
}
