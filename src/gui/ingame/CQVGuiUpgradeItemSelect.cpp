/*
 * Moves one item at a time between its place in the party and the workbench. Activation either
 * fills the list with rows that refer to items by id or, with a preset item, skips the list and
 * opens the bench at once. Taking an item records how it was held in m_chosen, m_pairFlags and
 * m_otherWeapon; ReturnItem reads those three to put it back, then clears them. The category must
 * be set before activation, and a take must come before its return, because ReturnItem does
 * nothing without a chosen entry.
 */
#include "gui/ingame/CQVGuiUpgradeItemSelect.h"

#include <vector>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/CQVGuiUpgrade.h"
#include "gui/ingame/CQVGuiUpgradeSelection.h"
#include "gui/ingame/CQVUpgradeItemEntry.h"
#include "gui/ingame/DescriptionList.h"
#include "resources/C2DA.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVInventory.h"

namespace {

constexpr const char* kLayoutName = "upgradeitems";
constexpr std::int32_t kCloseSound = 0;
constexpr std::int8_t kOpenSound = 1;
constexpr std::int8_t kListSound = 1;
constexpr std::int32_t kPageRows = 10;

// Null when there is no server app. FillList then lists worn items only, and TakeFromInventory
// hands the item back without extracting it.
CQVItemRepository* PartyInventory()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? &server->GetPartyState().GetPartyInventory() : nullptr;
}

CQVSCreature* FindCreature(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && id != kInvalidObjectId ? server->FindCreature(id) : nullptr;
}

// Into the party's inventory, merging with an equal stack; the stack it
// ended in (null when it was consumed).
CQVSItem* FileIntoInventory(CQVSItem* item)
{
    CQVItemRepository* const inventory = PartyInventory();
    if (inventory == nullptr || item == nullptr)
        return item;
    inventory->StoreItem(item, 1, 0, 0);
    return item;
}

} // namespace

CQVGuiUpgradeItemSelect::CQVGuiUpgradeItemSelect(CQVGuiDirector* director, CQVGuiUpgradeSelection* owner)
    : CQVGuiPanel(director), m_owner(owner)
{
    SetOpenSound(kOpenSound);
    // The layout has to be loaded before the controls are bound by tag, and is released only after
    // the last one is bound.
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_title, "LBL_TITLE", true);
    BindControl(&m_items, "LB_ITEMS", true);
    BindControl(&m_description, "LB_DESCRIPTION", true);
    BindControl(&m_upgradeItem, "BTN_UPGRADEITEM", true);
    BindControl(&m_back, "BTN_BACK", true);
    ReleaseLayout();
    for (CQVGuiControl* control : std::initializer_list<CQVGuiControl*>{&m_title, &m_items, &m_description,
                                                                         &m_upgradeItem, &m_back})
        AddControl(control);
    m_items.SetListFlag(CQVGuiListBox::kSelectOnly, true);
    m_description.SetListSound(kListSound);
    StyleDescriptionLabel(m_descriptionLabel, m_description);
    m_upgradeItem.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiUpgradeItemSelect::TakeToWorkbench);
    // HandleControlCancel belongs to CQVGuiPanel, so the target is passed as that type to match
    // the member pointer.
    m_back.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    m_upgradeItem.SetFocusable(false);
    m_back.SetFocusable(false);
    m_workbench = std::make_unique<CQVGuiUpgrade>(director, this);
}

CQVGuiUpgradeItemSelect::~CQVGuiUpgradeItemSelect()
{
    // Set before the bench gives its item back: ReturnItem tests it and would otherwise pop a
    // panel and ask the in-game director to close the screens in the middle of their destruction.
    m_tearingDown = true;
    if (m_workbench != nullptr && m_workbench->HoldsItem())
        m_workbench->GiveBackOnTeardown();
    // The bench goes only after the item is back, and before the lists are emptied, because
    // ReturnItem still works on m_chosen and the rows of m_items.
    m_workbench.reset();
    // m_descriptionLabel is declared after m_description and is therefore destroyed before it, so
    // the list is emptied while the label still exists.
    m_description.ClearItems();
    m_items.ClearItems();
}

void CQVGuiUpgradeItemSelect::SetPresetItem(CQVSItem* item)
{
    // Only the id is kept, so an item that has vanished by the time of activation is simply not
    // found and the normal list is shown. Null stores the invalid id, which clears an earlier
    // preset.
    m_presetItem = item != nullptr ? item->GetId() : kInvalidObjectId;
}

void CQVGuiUpgradeItemSelect::OnActivate()
{
    // Valid categories are 1 to 4. The initial 0, or an item whose table lookup gives another
    // value, closes the panel instead of showing a list.
    if (m_category < 1 || m_category > CQVGuiUpgradeSelection::kCategoryCount) {
        RemoveLater();
        return;
    }
    m_pairFlags = 0;
    m_otherWeapon = kInvalidObjectId;
    // The preset path returns before FillList and the base class's OnActivate, as the workbench
    // covers this panel straight away.
    if (CQVSItem* preset = CQVGuiUpgradeSelection::FindServerItem(m_presetItem)) {
        CQVSCreature* const wearer = FindCreature(preset->possessor);
        // A slot is a single bit, so 0 can stand for "not worn"; it also covers an item whose
        // possessor is not a creature.
        const std::uint32_t slot = wearer != nullptr ? wearer->GetInventory().FindSlotOfItem(preset) : 0;
        // There is no list row to point at here, so the panel owns an entry of its own and
        // m_chosen borrows it. A non-null m_presetEntry is also how ReturnItem knows that the
        // screens were opened for one item.
        m_presetEntry = std::make_unique<CQVUpgradeItemEntry>();
        m_chosen = m_presetEntry.get();
        if (slot != 0) {
            // Wearer and slot are recorded before the item comes off, because ReturnItem has
            // nothing else to tell it where the item belongs.
            m_chosen->SetItem(preset->GetId(), true, wearer->GetId(), slot);
            wearer->UnequipItem(preset);
        } else {
            m_chosen->SetItem(preset->GetId(), false, kInvalidObjectId, 0);
            preset = TakeFromInventory(preset);
            // Taking one off a stack yields a different object with its own id, so the preset id
            // must follow the item that really goes to the bench.
            m_presetItem = preset->GetId();
        }
        OpenWorkbench(preset);
        return;
    }
    FillList();
    m_items.SetSelectedIndex(0, false);
    SetFocusedControl(&m_items, false);
    CQVGuiPanel::OnActivate();
}

void CQVGuiUpgradeItemSelect::FillList()
{
    C2DA table(CResName(CQVGuiUpgradeSelection::kUpgradeTable), false);
    table.LoadTable();
    std::vector<CQVGuiControl*> entries;
    // Adds a row only for an item of the current category. Empty slots arrive as null and are
    // skipped, and a null wearer marks a carried item, stored with the invalid id and slot 0.
    const auto add = [&](const CQVSItem* item, CQVSCreature* wearer, std::uint32_t slot) {
        if (item == nullptr || item->GetUpgradeCategory(table) != m_category)
            return;
        auto* const entry = new CQVUpgradeItemEntry();
        entry->SetEntryStyleFromList(m_items);
        entry->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiUpgradeItemSelect::OnEntryHighlighted);
        entry->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiUpgradeItemSelect::TakeToWorkbench);
        entry->SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiUpgradeItemSelect::TakeToWorkbench);
        entry->SetItem(item->GetId(), wearer != nullptr, wearer != nullptr ? wearer->GetId() : kInvalidObjectId, slot);
        entries.push_back(entry);
    };
    for (CQVSCreature* const wearer : CQVGuiUpgradeSelection::GetWearers()) {
        for (std::int32_t index = 0; index < CQVGuiUpgradeSelection::kSlotCount; ++index) {
            // Slots are bit masks: index 0 gives 1, index 4 gives 16, and the last index, 17,
            // gives 131072.
            const std::uint32_t slot = 1u << index;
            add(wearer->GetInventory().GetEquippedItem(slot), wearer, slot);
        }
    }
    if (const CQVItemRepository* const inventory = PartyInventory()) {
        for (std::int32_t position = 0; position < inventory->GetCount(); ++position)
            add(inventory->GetItemAt(position), nullptr, 0);
    }
    // m_chosen may point at a row of the previous list, so it is dropped before the rows are
    // replaced. The panel's own preset entry is not part of the list and stays valid.
    if (m_chosen != m_presetEntry.get())
        m_chosen = nullptr;
    m_items.SetItems(entries, true, false, false);
}

void CQVGuiUpgradeItemSelect::OnEntryHighlighted(CQVGuiControl* control)
{
    auto* const entry = dynamic_cast<CQVUpgradeItemEntry*>(control);
    // Handlers run for releases too; only the press counts.
    if (!control->GetLastPressed() || entry == nullptr)
        return;
    CExoText text;
    // If the item no longer exists the text stays empty, which replaces the description of the row
    // highlighted before.
    if (CQVSItem* const item = CQVGuiUpgradeSelection::FindServerItem(entry->GetItemId()))
        text = item->GetDescriptionText();
    ShowInDescriptionList(m_description, m_descriptionLabel, text);
}

CQVSItem* CQVGuiUpgradeItemSelect::TakeFromInventory(CQVSItem* item)
{
    // With a stack of 5, one is split off and goes to the bench while the rest stays in the
    // inventory. A single item, or a stack that yields no split, is extracted whole.
    if (item->stackSize >= 2) {
        // release() passes the new item on as a raw pointer; from here the caller must see that it
        // reaches the bench.
        if (std::unique_ptr<CQVSItem> one = item->SplitStack(1))
            return one.release();
    }
    if (CQVItemRepository* const inventory = PartyInventory())
        inventory->ExtractItem(item);
    return item;
}

void CQVGuiUpgradeItemSelect::TakeToWorkbench(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    if (control->GetLastEvent() == GuiEvent::kSecondAccept && m_director != nullptr)
        m_director->PlayGuiSound(kCloseSound);
    // The button stands for the selected row, while an event from a row carries the row itself.
    // With nothing selected the cast gives null and the press is ignored.
    auto* const entry =
        dynamic_cast<CQVUpgradeItemEntry*>(control == &m_upgradeItem ? m_items.GetSelectedItem() : control);
    if (entry == nullptr)
        return;
    CQVSItem* item = CQVGuiUpgradeSelection::FindServerItem(entry->GetItemId());
    if (item == nullptr)
        return;
    // Set only once the item is known to exist, so a failed take leaves the previous state alone.
    m_chosen = entry;
    m_pairFlags = static_cast<std::uint8_t>(m_pairFlags & ~kPaired);
    CQVSCreature* const wearer = entry->IsWorn() ? FindCreature(entry->GetWearer()) : nullptr;
    if (wearer != nullptr) {
        const std::uint32_t slot = entry->GetSlot();
        // The two hands are treated as a pair: taking one weapon also takes off the other, and
        // m_otherWeapon remembers it until the return. In both orders below the left hand is
        // emptied before the right.
        if (slot == CQVInventory::kSlotRightHand || slot == CQVInventory::kSlotLeftHand) {
            CQVSItem* const first = wearer->GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand);
            CQVSItem* const second = wearer->GetInventory().GetEquippedItem(CQVInventory::kSlotLeftHand);
            // With an empty left hand there is no pair to restore, so the flags stay clear and
            // ReturnItem uses the recorded slot alone.
            if (second == nullptr) {
                wearer->UnequipItem(item);
            } else if (item == first) {
                // The right-hand weapon was chosen: the flags become 1 and the left-hand weapon is
                // the one remembered.
                m_pairFlags = kPaired;
                m_otherWeapon = second->GetId();
                wearer->UnequipItem(second);
                wearer->UnequipItem(item);
            } else {
                // The left-hand weapon was chosen: the flags become 3 and the right-hand weapon is
                // remembered, or the invalid id if that hand was empty.
                m_pairFlags = static_cast<std::uint8_t>(m_pairFlags | kPaired | kPairedSecond);
                m_otherWeapon = first != nullptr ? first->GetId() : kInvalidObjectId;
                wearer->UnequipItem(item);
                if (first != nullptr)
                    wearer->UnequipItem(first);
            }
        } else {
            wearer->UnequipItem(item);
        }
    } else {
        item = TakeFromInventory(item);
    }
    OpenWorkbench(item);
}

void CQVGuiUpgradeItemSelect::OpenWorkbench(CQVSItem* item)
{
    // The bench gets its item before it is added to the director, so it is never shown without
    // one.
    m_workbench->SetItem(m_category, item);
    if (m_director != nullptr)
        m_director->AddPanel(m_workbench.get(), CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, false);
}

void CQVGuiUpgradeItemSelect::ReturnItem(CQVSItem* item)
{
    if (m_chosen == nullptr || item == nullptr)
        return;
    // Looked up before the entry can be rewritten as unworn below; the later branches rely on this
    // pointer still telling that the item came off a creature.
    CQVSCreature* const wearer = m_chosen->IsWorn() ? FindCreature(m_chosen->GetWearer()) : nullptr;
    bool putBack = false;
    if (wearer != nullptr) {
        std::uint32_t slot = m_chosen->GetSlot();
        // The item may have changed on the bench, so the wearer is asked again whether it fits the
        // slot. If not, it goes to the party's inventory and the entry becomes a carried one.
        putBack = wearer->CanEquipItem(item, slot, 0, 1, 0) != 0;
        if (!putBack) {
            item = FileIntoInventory(item);
            m_chosen->SetItem(item != nullptr ? item->GetId() : kInvalidObjectId, false, kInvalidObjectId, 0);
        }
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSItem* const other =
        server != nullptr && m_otherWeapon != kInvalidObjectId ? server->FindItem(m_otherWeapon) : nullptr;
    // The right hand is always filled before the left. If the chosen right-hand weapon no longer
    // fits, the remembered left-hand weapon moves to the right hand, so the left is not filled
    // beside an empty right.
    if ((m_pairFlags & kPaired) != 0 && wearer != nullptr) {
        if ((m_pairFlags & kPairedSecond) != 0) {
            if (other != nullptr)
                wearer->EquipItem(CQVInventory::kSlotRightHand, other, 1, 0, 0);
            if (putBack)
                wearer->EquipItem(CQVInventory::kSlotLeftHand, item, 1, 0, 0);
        } else if (putBack) {
            wearer->EquipItem(CQVInventory::kSlotRightHand, item, 1, 0, 0);
            if (other != nullptr)
                wearer->EquipItem(CQVInventory::kSlotLeftHand, other, 1, 0, 0);
        } else if (other != nullptr) {
            wearer->EquipItem(CQVInventory::kSlotRightHand, other, 1, 0, 0);
        }
    } else if (wearer != nullptr) {
        // The slot is read only when the item fits; after a refusal the entry's slot is 0 and the
        // item has already been filed.
        if (putBack)
            wearer->EquipItem(m_chosen->GetSlot(), item, 1, 0, 0);
    } else if (!m_chosen->IsWorn()) {
        item = FileIntoInventory(item);
    }
    // Cleared on each return, so the next take does not bring back a weapon from an earlier pair.
    m_pairFlags = 0;
    m_otherWeapon = kInvalidObjectId;
    if (m_presetEntry != nullptr) {
        RemoveLater();
        // Taken down with the screens, nothing is left to close.
        if (m_director != nullptr && !m_tearingDown) {
            m_director->PopModalPanel();
            CClientExoApp* const client = m_director->GetClient();
            if (CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr)
                inGame->CloseUpgradeSelection();
        }
        m_presetItem = kInvalidObjectId;
        m_chosen = nullptr;
        m_presetEntry.reset();
        return;
    }
    const ObjectId returned = item != nullptr ? item->GetId() : kInvalidObjectId;
    // The ids differ when one was split off a stack or the bench handed back another item; the
    // rows are then out of date and are built anew.
    if (m_chosen->GetItemId() != returned)
        FillList();
    m_chosen = nullptr;
    // Deselects first, so that no stale row stays selected if none holds the returned item.
    m_items.SetSelectedIndex(-1, false);
    for (std::int32_t index = 0; index < m_items.GetItemCount(); ++index) {
        const auto* const entry = dynamic_cast<const CQVUpgradeItemEntry*>(m_items.GetItem(index));
        if (entry != nullptr && entry->GetItemId() == returned) {
            m_items.SetSelectedIndex(index, false);
            break;
        }
    }
}

void CQVGuiUpgradeItemSelect::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        switch (event) {
        case GuiEvent::kCancel:
        case GuiEvent::kBack:
            if (m_director != nullptr)
                m_director->PlayGuiSound(kCloseSound);
            // Cancel is dealt with completely here and returns, so the base class does not handle
            // it a second time.
            RemoveLater();
            if (m_director != nullptr)
                m_director->PopModalPanel();
            return;
        case GuiEvent::kLeft:
            // Left and right scroll the description by ten rows, the text keys by one. The list of
            // items keeps up and down for itself, and these events still go on to the base class.
            RepeatListEvent(m_description, GuiEvent::kUp, kPageRows);
            break;
        case GuiEvent::kRight:
            RepeatListEvent(m_description, GuiEvent::kDown, kPageRows);
            break;
        case GuiEvent::kTextUp:
            RepeatListEvent(m_description, GuiEvent::kUp, 1);
            break;
        case GuiEvent::kTextDown:
            RepeatListEvent(m_description, GuiEvent::kDown, 1);
            break;
        default:
            break;
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
