/*
 * Fills the item list from the party leader's worn items and repository, and turns presses into
 * uses, refusals, filter changes and changes of leader. The handlers that alter what is listed set
 * kRebuild in m_state, and the next Draw builds the list again. Rows come from m_pool, and both
 * list boxes hold plain pointers to controls this page owns, so the lists have to be emptied
 * before those controls go. The exit, use and filter buttons feed HandleInputEvent, so that a
 * button and its key share one path. Highlighting a row sets the description, the Use button's
 * state and the record of new items seen, which OnDeactivate hands to the party inventory.
 */
#include "gui/ingame/CQVGuiInGameInventory.h"

#include <algorithm>
#include <cstdio>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "gui/ingame/PartyPortraitButtons.h"
#include "platform/DisplayMetrics.h"
#include "render/gui/CVorGUIString.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"

namespace {

constexpr const char* kLayoutName = "inventory";
constexpr std::int32_t kGuiSound = 1;
constexpr std::int32_t kGameInputMode = 0;
constexpr std::int32_t kInventoryTutorial = 20;
// The equipment slots whose items the list shows first.
constexpr std::int32_t kListedSlots = 14;
// Item types healing the creature, and the party.
constexpr std::uint8_t kHealingItem = 26;
constexpr std::uint8_t kHealingItemB = 45;
constexpr std::uint8_t kPartyHealingItem = 47;
// Description scrolling: a page is ten lines.
constexpr std::int32_t kDescriptionPageLines = 10;
constexpr std::int32_t kEventCloseMenu = 223;
constexpr std::int32_t kEventPageUp = 47;
constexpr std::int32_t kEventPageDown = 48;
constexpr std::int32_t kEventLineUp = 57;
constexpr std::int32_t kEventLineDown = 58;
// The page sends these two to the description list and has no case of its own for them: the page
// and line events above are turned into ten or one of them.
constexpr std::int32_t kEventScrollUp = 49;
constexpr std::int32_t kEventScrollDown = 50;
// The gamepad's Y and the next-leader key hand the lead on by one member.
constexpr std::int32_t kEventNextLeader = 206;
// A change button's member before the page chose one.
constexpr std::int64_t kMemberNone = -2;
// The change glyph sits up and left of the first change button.
constexpr std::int32_t kGlyphOffset = -30;

// Null when the director, its client or the in-game director is missing; readers of the filter
// then fall back to 0 and NextFilter does nothing.
CQVGuiInGameDirector* InGameDirector(CQVGuiDirector* director)
{
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    return client != nullptr ? client->GetInGameGuiDirector() : nullptr;
}

// Strictly below: 29 of 30 counts as hurt, 30 of 30 does not.
bool BelowMaximum(CQVSCreature& creature)
{
    return creature.GetHitPointsLeft(1) < creature.GetHitPointsMax(1);
}

} // namespace

const Vector CQVGuiInGameInventory::kUseNormalColour{0.0f, 0.66f, 0.98f};
// Each component is half that of the normal colour, so the caption darkens without changing hue.
const Vector CQVGuiInGameInventory::kUseDimColour{0.0f, 0.33f, 0.49f};
const Vector CQVGuiInGameInventory::kUseEmptyBorderColour{0.35f, 0.35f, 0.35f};

// Controls are bound between LoadLayout and ReleaseLayout, then added with the two backgrounds
// first. The captions are set here and again on each activation, because the filter they name is
// kept outside the page.
CQVGuiInGameInventory::CQVGuiInGameInventory(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_items, "LB_ITEMS", true);
    BindControl(&m_descriptionList, "LB_DESCRIPTION", true);
    BindControl(&m_title, "LBL_INV", true);
    BindControl(&m_credits, "LBL_CREDITS", true);
    BindControl(&m_creditsValue, "LBL_CREDITS_VALUE", true);
    BindControl(&m_statsBackground, "LBL_BGSTATS", true);
    BindControl(&m_portraitBackground, "LBL_BGPORT", true);
    BindControl(&m_portrait, "LBL_PORT", true);
    BindControl(&m_vitality, "LBL_VIT", true);
    BindControl(&m_defence, "LBL_DEF", true);
    BindControl(&m_exit, "BTN_EXIT", true);
    BindControl(&m_use, "BTN_USEITEM", true);
    BindControl(&m_filter, "BTN_QUESTITEMS", true);
    BindControl(&m_change1, "BTN_CHANGE1", true);
    BindControl(&m_change2, "BTN_CHANGE2", true);
    ReleaseLayout();
    // The list's type is spelled out because the pointers are to labels, buttons and list boxes,
    // and a bare braced list can't deduce one common type from them.
    for (CQVGuiControl* control : std::initializer_list<CQVGuiControl*>{
             &m_statsBackground, &m_portraitBackground, &m_items, &m_descriptionList, &m_title, &m_credits,
             &m_creditsValue, &m_portrait, &m_vitality, &m_defence, &m_exit, &m_use, &m_filter, &m_change1,
             &m_change2})
        AddControl(control);
    // No button may take the focus, so it stays on the item list and gamepad moves and accepts
    // keep going to the rows.
    for (CQVGuiButton* button : {&m_exit, &m_use, &m_filter, &m_change1, &m_change2})
        button->SetFocusable(false);
    m_exit.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameInventory::OnExitButton);
    m_use.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameInventory::OnUseButton);
    m_filter.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameInventory::OnFilterButton);
    for (CQVGuiButton* button : {&m_change1, &m_change2}) {
        button->SetHelpStrRef(kChangeHelpStrRef);
        button->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameInventory::OnChangeButton);
    }
    m_change1.SetKeyAction(kEventNextLeader);
    m_items.SetListFlag(CQVGuiListBox::kDrawScrollBar, true);
    // The entries belong to m_pool. If the list owned them as well, they would be deleted twice.
    m_items.SetListFlag(CQVGuiListBox::kOwnsItems, false);
    // The description label has no control of its own in the layout: it borrows the extent and
    // style of the list's prototype row, and keeps its defaults when that prototype is missing or
    // isn't a label.
    if (CQVGuiControl* prototype = m_descriptionList.GetPrototype()) {
        if (CQVGuiLabel* label = prototype->AsLabel())
            m_description.CopyStyleFrom(label->GetExtent(), *label, 1.0f);
    }
    const CQVGuiExtent change = m_change1.GetExtent();
    m_changeGlyph.AttachTo(*this, 'y', change.left, change.top, kGlyphOffset, kGlyphOffset);
    RefreshCaptions();
    SetFocusedControl(&m_items, false);
}

// Members are destroyed in reverse order of declaration, so m_pool and m_description go before the
// lists that point to them. Emptying the lists first leaves them no dangling rows.
CQVGuiInGameInventory::~CQVGuiInGameInventory()
{
    m_items.ClearItems();
    m_descriptionList.ClearItems();
}

CExoText CQVGuiInGameInventory::TalkText(std::uint32_t stringRef) const
{
    return m_director != nullptr ? m_director->GetTalkTableText(stringRef) : CExoText();
}

// Member 0 of the client's party is the leader. It is looked up at each call and not stored, so a
// change of leader shows at once and a creature that has gone gives null.
CQVCCreature* CQVGuiInGameInventory::ShownCreature() const
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (client == nullptr)
        return nullptr;
    return client->GetCreatureById(client->GetCore()->party.GetMemberId(0));
}

CQVSCreature* CQVGuiInGameInventory::ShownServerCreature() const
{
    CQVCCreature* const shown = ShownCreature();
    return shown != nullptr ? shown->GetServerCreature() : nullptr;
}

// The title names the filter in force and the button the one a press would bring. With filter 2
// the title shows string 41818 and the button 41821; with filter 5 the button wraps round to
// 41822. The filter indexes kFilterNames directly, so it has to stay within 0 to 5.
void CQVGuiInGameInventory::RefreshCaptions()
{
    const CQVGuiInGameDirector* const inGame = InGameDirector(m_director);
    const std::int32_t filter = inGame != nullptr ? inGame->GetInventoryFilter() : 0;
    const std::int32_t next = filter >= CQVGuiInGameDirector::kLastInventoryFilter ? 0 : filter + 1;
    m_filter.GetCaption().GetStyle().SetText(TalkText(kNextFilterStrRef) + " " + TalkText(kFilterNames[next]));
    AddGamepadGlyphToCaption(m_filter, 'x');
    m_title.GetText().GetStyle().SetText(TalkText(kTitleStrRef) + " - " + TalkText(kFilterNames[filter]));
}

// Changes the stored filter and the captions only. The rows stay as they are until the caller sets
// kRebuild or calls RebuildItemList.
void CQVGuiInGameInventory::NextFilter()
{
    CQVGuiInGameDirector* const inGame = InGameDirector(m_director);
    if (inGame == nullptr)
        return;
    const std::int32_t filter = inGame->GetInventoryFilter();
    inGame->SetInventoryFilter(filter >= CQVGuiInGameDirector::kLastInventoryFilter ? 0 : filter + 1);
    RefreshCaptions();
}

// The filters overlap: an equippable plot item passes both 2 and 3. Filter 4 takes what is neither
// plot nor equippable. An item without a base item row fails 3 and 4, and a filter outside 1 to 5
// lets everything through.
bool CQVGuiInGameInventory::PassesFilter(CQVSItem& item, std::int32_t filter, CQVCCreature* shown)
{
    const CQVBaseItemEntry* const row = item.GetBaseItemRow();
    switch (filter) {
    case 1:
        return item.HasFlag(CQVSItem::kFlagNew);
    case 2:
        return item.plot != 0;
    case 3:
        return row != nullptr && row->EquipableSlots != 0;
    case 4:
        return row != nullptr && item.plot == 0 && row->EquipableSlots == 0;
    // Both sides have to agree: the client creature's CanUseItem and the server creature's
    // IsItemUsable. Without either creature nothing passes.
    case 5: {
        CQVSCreature* const creature = shown != nullptr ? shown->GetServerCreature() : nullptr;
        return creature != nullptr && shown->CanUseItem(&item, 0, 255) != 0 && creature->IsItemUsable(&item) != 0;
    }
    default:
        return true;
    }
}

// Gives the string to show in place of a use, or 0 when the use may go ahead. General usability is
// tested first, so the healing rules below see only items the leader can use. Without a leader the
// item is refused too.
std::uint32_t CQVGuiInGameInventory::RefusalFor(CQVSItem& item) const
{
    CQVCCreature* const shown = ShownCreature();
    const CQVBaseItemEntry* const row = item.GetBaseItemRow();
    if (shown == nullptr || shown->CanUseItem(&item, 0, 255) == 0)
        return row != nullptr && row->EquipableSlots != 0 ? kEquippableStrRef : kNotUsableStrRef;
    CQVSCreature* const creature = shown->GetServerCreature();
    const std::uint8_t type = row != nullptr ? row->ItemType : 0;
    // Poison alone is reason enough: a poisoned leader at 30 of 30 may still use the item, an
    // unpoisoned one may not.
    if (type == kHealingItem || type == kHealingItemB) {
        const bool wanted = creature != nullptr && (BelowMaximum(*creature) || creature->poisoned != 0);
        return wanted ? 0 : kFullVitalityStrRef;
    }
    // One hurt member is enough. With the leader at 30 of 30 and member 1 at 12 of 20 the item is
    // allowed. Poison doesn't count here, and without the leader's server creature the others
    // aren't looked at.
    if (type == kPartyHealingItem) {
        bool wanted = creature != nullptr && BelowMaximum(*creature);
        CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
        for (std::int32_t member = 1; client != nullptr && creature != nullptr && member <= 2; ++member) {
            CQVCCreature* const copy = client->GetCreatureById(client->GetCore()->party.GetMemberId(member));
            CQVSCreature* const server = copy != nullptr ? copy->GetServerCreature() : nullptr;
            wanted = wanted || (server != nullptr && BelowMaximum(*server));
        }
        return wanted ? 0 : kPartyFullVitalityStrRef;
    }
    return 0;
}

// Fills the given row from the pool, making an entry only when the pool has none left. Rows have
// to be filled in order from 0: the pool grows by one at a time, and a row past its size would
// index beyond the end.
void CQVGuiInGameInventory::AddRow(CQVSItem& item, bool equipped, std::int32_t row, std::vector<CQVGuiControl*>& rows)
{
    if (row == static_cast<std::int32_t>(m_pool.size())) {
        Row added;
        added.entry = std::make_unique<CQVGuiInGameItemEntry>();
        added.entry->SetEntryStyleFromList(m_items, true);
        // Handlers are set once, when the entry is made, since a pooled entry keeps them from one
        // rebuild to the next.
        added.entry->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiInGameInventory::OnEntryHighlighted);
        added.entry->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameInventory::OnEntryAccepted);
        m_pool.push_back(std::move(added));
    }
    // Taken after the push_back above, which may move the Row objects. The entries themselves stay
    // in place behind their unique_ptr, so the pointers already gathered in rows remain valid.
    Row& slot = m_pool[static_cast<std::size_t>(row)];
    slot.refusal = RefusalFor(item);
    CQVGuiInGameItemEntry& entry = *slot.entry;
    // The user value carries usability to OnEntryHighlighted, which gets the control and not its
    // Row.
    entry.SetUserValue(slot.refusal == 0 ? 1 : 0);
    entry.SetItem(item.GetId(), equipped, item.HasFlag(CQVSItem::kFlagNew));
    // The entry may have been the highlighted row of the previous list.
    entry.SetHighlighted(false);
    if (Zel::IsPhoneSizeScreen()) {
        if (CVorGUIString* const string = entry.GetCaption().GetString())
            string->SetScale(1.0f);
    }
    rows.push_back(&entry);
}

// Collects the rows, hands them to the list in one go, then chooses the selection. Without a
// server creature there are no rows and the credits keep their last text.
void CQVGuiInGameInventory::RebuildItemList()
{
    CQVSCreature* const creature = ShownServerCreature();
    CQVCCreature* const shown = ShownCreature();
    const CQVGuiInGameDirector* const inGame = InGameDirector(m_director);
    const std::int32_t filter = inGame != nullptr ? inGame->GetInventoryFilter() : 0;
    std::vector<CQVGuiControl*> rows;
    std::int32_t lastUsedRow = -1;
    const auto add = [&](CQVSItem* item, bool equipped) {
        if (item == nullptr || item->HasFlag(CQVSItem::kFlagDeleting) || !PassesFilter(*item, filter, shown))
            return;
        // The size before adding is the index this item's row will get. The remembered id is
        // dropped once found, so it steers one rebuild at most.
        if (item->GetId() == ClientToServerObjectId(m_lastUsed)) {
            lastUsedRow = static_cast<std::int32_t>(rows.size());
            m_lastUsed = kInvalidObjectId;
        }
        AddRow(*item, equipped, static_cast<std::int32_t>(rows.size()), rows);
    };
    if (creature != nullptr) {
        char credits[16];
        std::snprintf(credits, sizeof credits, "%d", static_cast<int>(creature->GetGoldHeld()));
        m_creditsValue.GetText().GetStyle().SetText(CExoText(credits));
        // Slots are bit masks, from 1 << 0 to 1 << 13. An empty slot is dropped by the null test
        // in add.
        for (std::int32_t slot = 0; shown != nullptr && slot < kListedSlots; ++slot)
            add(FindEntryItem(shown->GetEquippedItemId(1u << slot)), true);
        CServerExoApp* const server = GetServerExoApp();
        for (const ObjectId id : creature->GetItemRepository(1).GetIds())
            add(server != nullptr ? server->FindItem(id) : nullptr, false);
    }
    m_items.SetItems(rows, false, false, false);
    // Nothing will be highlighted to replace the old description, so it is cleared here and the
    // Use button greyed.
    if (rows.empty()) {
        m_use.GetCaption().GetStyle().SetColor(kUseDimColour);
        m_use.GetBorder().GetStyle().SetColour(kUseEmptyBorderColour);
        m_items.SetSelectedIndex(-1, false);
        m_description.GetText().GetStyle().SetText(CExoText());
        m_descriptionList.ClearItems();
    } else if ((m_state & kRestoreScroll) != 0) {
        // A used-up item may have shortened the list, so both values are clamped. Going from 12
        // rows to 11 with 5 to a page, a saved first row of 7 becomes 6 and a saved selection of
        // 11 becomes 10. The inner max keeps the first row at 0 when the list is shorter than a
        // page.
        const auto count = static_cast<std::int32_t>(rows.size());
        m_items.SetSelectedIndex(std::min(m_savedSelection, count - 1), false);
        m_items.SetFirstVisibleRow(std::min(m_savedFirstRow, std::max(0, count - m_items.GetRowsPerPage())));
        m_state = static_cast<std::uint8_t>(m_state & ~kRestoreScroll);
    } else {
        m_items.SetSelectedIndex(lastUsedRow >= 0 ? lastUsedRow : 0, false);
    }
    m_state = static_cast<std::uint8_t>(m_state & ~kRebuild);
}

// Reads the client's copy of the stats at each draw, so damage and healing show without a rebuild
// of the list.
void CQVGuiInGameInventory::RefreshCharacter()
{
    CQVCCreature* const shown = ShownCreature();
    if (shown == nullptr)
        return;
    const CQVCCreatureStats& stats = shown->GetStats();
    m_portrait.GetBorder().GetStyle().SetFill(stats.GetPortraitResName(0), false);
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(stats.GetArmorClass()));
    m_defence.GetText().GetStyle().SetText(CExoText(text));
    std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(stats.CurrentHitPoints),
                  static_cast<int>(stats.MaxHitPoints));
    m_vitality.GetText().GetStyle().SetText(CExoText(text));
    std::int32_t width = 0;
    std::int32_t height = 0;
    m_vitality.GetText().GetFittedSize(width, height);
    // Taller than one line means the text has wrapped. It is then written with a space after the
    // slash, as in "120/ 120", which gives the wrap a place to break.
    if (height > m_vitality.GetText().GetLineHeight()) {
        std::snprintf(text, sizeof text, "%d/ %d", static_cast<int>(stats.CurrentHitPoints),
                      static_cast<int>(stats.MaxHitPoints));
        m_vitality.GetText().GetStyle().SetText(CExoText(text));
    }
}

// The rebuild waits until here, so several presses before a frame cost one rebuild, and a row
// isn't refilled while its own handler is running.
void CQVGuiInGameInventory::Draw(float timeStep)
{
    if ((m_state & kRebuild) != 0)
        RebuildItemList();
    RefreshCharacter();
    CServerExoApp* const server = GetServerExoApp();
    const CQVSCreature* const player = server != nullptr ? server->FindCreature(server->GetPlayerCreatureId()) : nullptr;
    // Asked at every draw, since the delay starts and ends without any event to this page; the
    // caption brightens again by itself.
    const bool usable = (m_state & kHighlightedUsable) != 0 && player != nullptr && !player->IsItemUseDelayRunning();
    m_use.GetCaption().GetStyle().SetColor(usable ? kUseNormalColour : kUseDimColour);
    CQVGuiPanel::Draw(timeStep);
}

void CQVGuiInGameInventory::ShowRefusal(std::uint32_t stringRef)
{
    if (m_director != nullptr)
        m_director->ShowMessageBox(stringRef);
}

// Goes on presses only. The item is looked up anew because it may have gone since the row was
// filled.
void CQVGuiInGameInventory::OnEntryHighlighted(CQVGuiControl* control)
{
    auto* const entry = dynamic_cast<CQVGuiInGameItemEntry*>(control);
    if (entry == nullptr || !control->GetLastPressed())
        return;
    CQVSItem* const item = FindEntryItem(entry->GetItemId());
    CExoText text;
    if (item == nullptr) {
        text = CExoText("Error: Invalid item");
        m_state = static_cast<std::uint8_t>(m_state & ~kHighlightedUsable);
    } else {
        text = item->GetDescriptionText();
        m_state = static_cast<std::uint8_t>(entry->GetUserValue() != 0 ? (m_state | kHighlightedUsable)
                                                                       : (m_state & ~kHighlightedUsable));
        // Each id is kept once, however often its row is highlighted. Only the ids in m_seen are
        // handed over for clearing, so a new item never highlighted isn't among them.
        if (item->HasFlag(CQVSItem::kFlagNew) && std::find(m_seen.begin(), m_seen.end(), item->GetId()) == m_seen.end())
            m_seen.push_back(item->GetId());
    }
    m_descriptionList.ClearItems();
    CQVGuiExtent extent = m_description.GetExtent();
    m_description.GetText().GetStyle().SetText(text);
    std::int32_t width = extent.width;
    std::int32_t height = 0;
    // The text has to be set before it is measured. Its fitted height becomes the label's height,
    // giving the list the whole text to scroll through; an empty text still gets one line.
    m_description.GetText().GetFittedSize(width, height);
    extent.height = text.IsEmpty() ? m_description.GetText().GetLineHeight() : height;
    m_description.SetExtent(extent);
    CQVGuiControl* const only = &m_description;
    m_descriptionList.SetItems(&only, 1, false, false, false);
    m_descriptionList.SetSelectedIndex(0, false);
}

// The row is found by comparing entry pointers, since the control doesn't know its refusal. That
// refusal dates from the last rebuild, not from this press.
void CQVGuiInGameInventory::OnEntryAccepted(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    for (const Row& row : m_pool) {
        if (row.entry.get() != control)
            continue;
        if (row.refusal != 0)
            ShowRefusal(row.refusal);
        else
            UseSelectedItem();
        return;
    }
}

// Works on the list's selected row and doesn't ask for a refusal itself: the caller has to have
// checked it. The leader is the creature whose items are shown, but the server's player creature
// does the using.
void CQVGuiInGameInventory::UseSelectedItem()
{
    auto* const entry = dynamic_cast<CQVGuiInGameItemEntry*>(m_items.GetSelectedItem());
    if (entry == nullptr || entry->GetItemId() == kInvalidObjectId)
        return;
    CServerExoApp* const server = GetServerExoApp();
    CQVSCreature* const player = server != nullptr ? server->FindCreature(server->GetPlayerCreatureId()) : nullptr;
    if (player == nullptr)
        return;
    if (player->IsItemUseDelayRunning()) {
        ShowRefusal(kUseDelayStrRef);
        return;
    }
    // The list is built again only at the next draw: the item may have gone
    // or changed hands since.
    CQVSItem* const item = FindEntryItem(entry->GetItemId());
    CQVSCreature* const shown = ShownServerCreature();
    if (item == nullptr || item->HasFlag(CQVSItem::kFlagDeleting) || shown == nullptr ||
        (item->possessor != shown->GetId() && shown->GetItemRepository(1).ContainsItem(item, 0) == 0))
        return;
    // The use may spend the item, so the item pointer isn't read after this call; the id to
    // remember comes from the entry.
    player->UseItemOnSelf(item->GetId());
    // The place in the list is saved along with the request, so that the rebuild doesn't throw the
    // player back to the top.
    m_state = static_cast<std::uint8_t>(m_state | kRebuild | kRestoreScroll);
    m_lastUsed = entry->GetItemId();
    m_savedFirstRow = m_items.GetFirstVisibleRow();
    m_savedSelection = m_items.GetSelectedIndex();
}

void CQVGuiInGameInventory::CloseMenu()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    // A client can only have come from a director, so m_director needs no test of its own. The
    // input mode changes only when the director reports the menu closed.
    if (client != nullptr && m_director->CloseInGameMenu(0) != 0)
        client->SetInputMode(kGameInputMode, 0);
}

void CQVGuiInGameInventory::OnExitButton(CQVGuiControl* control)
{
    HandleInputEvent(GuiEvent::kCancel, control->GetLastPressed());
}

// HandleInputEvent has no case for an accept, so it passes on to the panel, where the item list
// holds the focus.
void CQVGuiInGameInventory::OnUseButton(CQVGuiControl* control)
{
    HandleInputEvent(GuiEvent::kAccept, control->GetLastPressed());
}

void CQVGuiInGameInventory::OnFilterButton(CQVGuiControl* control)
{
    HandleInputEvent(GuiEvent::kEvent41, control->GetLastPressed());
}

void CQVGuiInGameInventory::RefreshChangeButtons()
{
    const std::int32_t members = ShowPartyPortraits(m_director != nullptr ? m_director->GetClient() : nullptr,
                                                    m_change1, m_change2);
    m_changeGlyph.SetVisible(members > 1);
}

bool CQVGuiInGameInventory::StepLeader(std::int32_t steps)
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (client == nullptr || !client->CyclePartyLeader(0, 0, steps))
        return false;
    m_state = static_cast<std::uint8_t>(m_state | kRebuild);
    RefreshChangeButtons();
    return true;
}

void CQVGuiInGameInventory::OnChangeButton(CQVGuiControl* control)
{
    // StepLeader succeeds only with a client, so m_director is set here. The sound follows a real
    // change of leader, while the next-leader key sounds before trying.
    if (control->GetLastPressed() && StepLeader(control == &m_change1 ? 1 : 2))
        m_director->PlayGuiSound(kGuiSound);
}

// The page acts on presses only, but each event, handled or not, goes on to the panel afterwards,
// releases included.
void CQVGuiInGameInventory::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        // Sent straight to the description list, because the focus is on the item list.
        const auto scroll = [this](std::int32_t scrollEvent, std::int32_t times) {
            for (std::int32_t step = 0; step < times; ++step)
                m_descriptionList.HandleInputEvent(scrollEvent, true);
        };
        switch (event) {
        case GuiEvent::kCancel:
        case GuiEvent::kSecondAccept:
        case 46:
        case kEventCloseMenu:
            CloseMenu();
            break;
        case GuiEvent::kEvent41:
            NextFilter();
            if (m_director != nullptr)
                m_director->PlayGuiSound(kGuiSound);
            m_state = static_cast<std::uint8_t>(m_state | kRebuild);
            break;
        case GuiEvent::kEvent42:
        case kEventNextLeader:
            if (m_director != nullptr)
                m_director->PlayGuiSound(kGuiSound);
            StepLeader(1);
            break;
        case kEventPageUp:
            scroll(kEventScrollUp, kDescriptionPageLines);
            break;
        case kEventPageDown:
            scroll(kEventScrollDown, kDescriptionPageLines);
            break;
        case kEventLineUp:
            scroll(kEventScrollUp, 1);
            break;
        case kEventLineDown:
            scroll(kEventScrollDown, 1);
            break;
        default:
            break;
        }
    }
    // Also runs after CloseMenu, so closing the menu mustn't destroy this page at once.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

// Builds the list at once instead of waiting for a draw, since OnDeactivate left it empty. The
// tutorial comes last, when the page is filled.
void CQVGuiInGameInventory::OnActivate()
{
    m_shownMember = 255;
    // The members kept from the last visit are dropped before RefreshChangeButtons chooses anew.
    m_change1.SetUserValue(kMemberNone);
    m_change2.SetUserValue(kMemberNone);
    RefreshChangeButtons();
    RefreshCaptions();
    RebuildItemList();
    m_exit.OnHover(false);
    CQVGuiPanel::OnActivate();
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (client != nullptr)
        client->ShowTutorialPopup(kInventoryTutorial);
}

void CQVGuiInGameInventory::OnDeactivate()
{
    // The lists let go of the entries before the pool deletes them; the other way round they would
    // hold dangling pointers.
    m_items.ClearItems();
    m_descriptionList.ClearItems();
    m_pool.clear();
    // The ids have to be handed over before m_seen is cleared.
    if (CServerExoApp* const server = GetServerExoApp())
        server->GetPartyState().GetPartyInventory().ClearNewMarks(m_seen);
    m_seen.clear();
    m_state = static_cast<std::uint8_t>(m_state & ~kHighlightedUsable);
    CQVGuiPanel::OnDeactivate();
}
