// The equipment page's slots and item list: which items fit a slot, the
// try-on of the highlighted item, keeping it or putting back what the slot
// held, and the equip and unequip requests to the server creature.
#include <algorithm>

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "client/CQVClientOptions.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiInGameEquip.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVInventory.h"

namespace {

// GUI sounds of the try-on.
constexpr std::int32_t kSoundHighlight = 0;
constexpr std::int32_t kSoundEquip = 10;
constexpr std::int32_t kSoundUnequip = 11;
// Two weapons are carried together only when both have WeaponWield 4 or
// both have 2.
constexpr std::uint8_t kPairedWieldLight = 4;
constexpr std::uint8_t kPairedWieldOneHanded = 2;
// A right-hand weapon of this size takes both hands; up to the small size
// the left hand is free again.
constexpr std::uint8_t kTwoHandedSize = 4;
constexpr std::uint8_t kSmallestTwoHandFree = 3;
// TinnikOrHuman.
constexpr std::uint8_t kHumansOnly = 1;
constexpr std::uint8_t kTinniksOnly = 2;

constexpr std::uint32_t kLeftHand = CQVInventory::kSlotLeftHand;
constexpr std::uint32_t kRightHand = CQVInventory::kSlotRightHand;
constexpr std::uint32_t kBody = CQVInventory::kSlotBody;

// Clears the client bit, so a client id and a server id of the same item or creature look up the
// same server object. The invalid id is returned unmasked so that it still compares equal to
// kInvalidObjectId.
ObjectId ServerIdOf(ObjectId id)
{
    return id == kInvalidObjectId ? id : (id & ~kClientObjectIdBit);
}

const CQVBaseItemEntry* BaseItemOf(const CQVSItem* item)
{
    return item != nullptr ? item->GetBaseItemRow() : nullptr;
}

// Yields 0 for no item or no base row. An empty hand is therefore never two-handed (0 is not 4),
// but it does pass a "small enough" test such as 0 <= 3, so such a test needs its own null check.
std::uint8_t WeaponSizeOf(const CQVSItem* item)
{
    const CQVBaseItemEntry* const row = BaseItemOf(item);
    return row != nullptr ? row->WeaponSize : 0;
}

std::uint8_t WeaponWieldOf(const CQVSItem* item)
{
    const CQVBaseItemEntry* const row = BaseItemOf(item);
    return row != nullptr ? row->WeaponWield : 0;
}

// Both weapons need the same wield value, and that value must be 4 or 2: 4 with 4 and 2 with 2
// pair, while 4 with 2 and 3 with 3 do not. An item without a base row counts as 0 and pairs with
// nothing.
bool PairsWith(const CQVSItem& item, const CQVSItem& other)
{
    const std::uint8_t wield = WeaponWieldOf(&item);
    return wield == WeaponWieldOf(&other) && (wield == kPairedWieldLight || wield == kPairedWieldOneHanded);
}

CClientExoApp* ClientOf(const CQVGuiPanel& panel)
{
    CQVGuiDirector* const director = panel.GetDirector();
    return director != nullptr ? director->GetClient() : nullptr;
}

void PlaySound(const CQVGuiPanel& panel, std::int32_t sound)
{
    if (CQVGuiDirector* const director = panel.GetDirector())
        director->PlayGuiSound(sound);
}

void ShowRefusal(const CQVGuiPanel& panel, std::uint32_t stringRef)
{
    if (CQVGuiDirector* const director = panel.GetDirector())
        director->ShowMessageBox(stringRef);
}

// Goes through the server item to its client counterpart and does nothing when either is gone.
void SwitchPowerOff(ObjectId item)
{
    CQVSItem* const server = FindEntryItem(item);
    if (CQVCItem* const client = server != nullptr ? server->GetClientItem() : nullptr)
        client->SetPoweredState(false);
}

} // namespace

// Returns null when the item no longer exists or the copying fails, so whoever keeps the result
// must cope with a null copy. The try-on takes these copies before it requests a change, while the
// item can still be found.
std::unique_ptr<CQVSItem> CQVGuiInGameEquip::CopyServerItem(ObjectId id)
{
    const CQVSItem* const live = FindEntryItem(id);
    if (live == nullptr)
        return nullptr;
    auto copy = std::make_unique<CQVSItem>(CQVSObject::Detached{});
    if (copy->CopyFrom(live) == 0)
        return nullptr;
    return copy;
}

// A bit that is in no row yields kBodyIndex (5), so the result can index the slot arrays without a
// check.
std::size_t CQVGuiInGameEquip::IndexOfSlot(std::uint32_t bit) const
{
    for (std::size_t index = 0; index < kSlotCount; ++index) {
        if (kSlots[index].bit == bit)
            return index;
    }
    return kBodyIndex;
}

// Matches by address. Null or a control that isn't a slot button gives kSlotCount (9), which is
// past the end, so callers must test the result before they index with it.
std::size_t CQVGuiInGameEquip::IndexOfSlotButton(const CQVGuiControl* control) const
{
    for (std::size_t index = 0; index < kSlotCount; ++index) {
        if (&m_slotButtons[index] == control)
            return index;
    }
    return kSlotCount;
}

// Looks the creature up afresh from the shown member's id on each call instead of keeping a
// pointer. Null when there is no server, no shown member or no such creature.
CQVSCreature* CQVGuiInGameEquip::GetServerCreature() const
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || m_creature == nullptr)
        return nullptr;
    return server->FindCreature(ServerIdOf(m_creature->GetId()));
}

ObjectId CQVGuiInGameEquip::GetEquippedItemId(std::uint32_t slot) const
{
    return m_creature != nullptr ? m_creature->GetEquippedItemId(slot) : kInvalidObjectId;
}

// The id comes from the client creature, and the client must know the item too before the server
// item is returned. An item the client doesn't have counts as an empty slot.
CQVSItem* CQVGuiInGameEquip::GetEquippedServerItem(std::uint32_t slot) const
{
    CClientExoApp* const client = ClientOf(*this);
    const ObjectId id = GetEquippedItemId(slot);
    if (client == nullptr || id == kInvalidObjectId || client->GetItemById(id) == nullptr)
        return nullptr;
    return FindEntryItem(id);
}

// Hands out row entries from a pool that grows by one when the row after the last is asked for, so
// rows must be fetched in ascending order from 0. The entries are held by pointer, which keeps the
// addresses in m_rows valid when the vector grows.
CQVGuiInGameItemEntry& CQVGuiInGameEquip::FetchEntry(std::size_t row)
{
    if (row == m_entries.size()) {
        auto entry = std::make_unique<CQVGuiInGameItemEntry>();
        entry->SetEntryStyleFromList(m_items, true);
        entry->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiInGameEquip::OnTryOn);
        entry->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameEquip::OnCommit);
        m_entries.push_back(std::move(entry));
    }
    CQVGuiInGameItemEntry& entry = *m_entries[row];
    entry.GetBorder().GetStyle().SetAlpha(0.0f);
    return entry;
}

// The state decides both the row's colour and whether OnTryOn will put the item on.
std::uint8_t CQVGuiInGameEquip::RowUsability(CQVSCreature& creature, CQVSItem& item) const
{
    std::uint32_t slot = m_currentSlot;
    std::uint8_t state = creature.CanEquipItem(&item, slot, 1, 0, 0) == 0 ? CQVGuiInGameItemEntry::kFailsEquipRules
                                                                          : CQVGuiInGameItemEntry::kUsable;
    const CQVSItem* other = nullptr;
    // A left-hand item is compared with the right hand's. A right-hand item is compared with the
    // left hand's unless its size is 4: the try-on takes the left item off for such a weapon, so
    // pairing doesn't matter.
    if (m_currentSlot == kLeftHand)
        other = GetEquippedServerItem(kRightHand);
    else if (m_currentSlot == kRightHand && WeaponSizeOf(&item) != kTwoHandedSize)
        other = GetEquippedServerItem(kLeftHand);
    // This overrides a failed rules check, so an item with both problems is refused with the
    // pairing message.
    if (other != nullptr && !PairsWith(item, *other))
        state = CQVGuiInGameItemEntry::kDoesNotPair;
    return state;
}

// Gathers the wanted rows first and touches the list box only when they differ from what it shows.
// Rows come in a fixed order: the empty choice, the worn item, then the fitting items of the
// repository.
void CQVGuiInGameEquip::RebuildItemList(std::size_t slotIndex)
{
    if (slotIndex >= kSlotCount)
        return;
    // Set even when the list turns out unchanged, because the row checks, the try-on and the
    // refusals all go by the current slot.
    m_currentSlot = kSlots[slotIndex].bit;
    struct Row {
        ObjectId item;
        bool equipped;
        std::uint8_t state;
    };
    // The first row has no item and stands for an empty slot; highlighting it unequips. The list
    // thus has at least one row, and a count of 1 means there is nothing to choose.
    std::vector<Row> rows{{kInvalidObjectId, false, CQVGuiInGameItemEntry::kUsable}};
    if (m_slotItemIds[slotIndex] != kInvalidObjectId)
        rows.push_back({m_slotItemIds[slotIndex], true, CQVGuiInGameItemEntry::kCurrentlyEquipped});
    CQVSCreature* const creature = GetServerCreature();
    // With a size 4 weapon in the right hand, no repository items are offered for the left hand.
    const bool leftBlocked = m_currentSlot == kLeftHand && WeaponSizeOf(GetEquippedServerItem(kRightHand)) == kTwoHandedSize;
    if (creature != nullptr && !leftBlocked) {
        const CClientExoApp* const client = ClientOf(*this);
        // Without a client or its options nothing is hidden.
        const bool hideUnequippable = client != nullptr && client->GetOptions() != nullptr &&
                                      client->GetOptions()->IsGameFlagOn(CQVClientOptions::kHideUnequippableBit);
        const std::uint16_t race = creature->GetStatistics().Race;
        const CQVItemRepository& repository = creature->GetItemRepository(1);
        for (std::int32_t position = 0; position < repository.GetCount(); ++position) {
            CQVSItem* const item = repository.GetItemAt(position);
            const CQVBaseItemEntry* const row = BaseItemOf(item);
            // One shared slot bit is enough, so a base item that allows both hands is listed for
            // either. Items for humans only need race 6, items for tinniks only need race 5; any
            // other TinnikOrHuman value puts no limit on race.
            if (row == nullptr || (row->EquipableSlots & m_currentSlot) == 0 ||
                (row->TinnikOrHuman == kHumansOnly && race != kHumanRace) ||
                (row->TinnikOrHuman == kTinniksOnly && race != kTinnikRace))
                continue;
            std::uint32_t slot = m_currentSlot;
            // With the option off, an item that fails CanEquipItem stays in the list and is
            // coloured as unusable. An item that merely doesn't pair is listed either way.
            if (hideUnequippable &&
                (creature->HasItemProficiency(item) == 0 || creature->CanEquipItem(item, slot, 1, 0, 0) == 0))
                continue;
            // The client's copy when it has one: carried items reach the
            // client only as the server sends them.
            const ObjectId id = item->GetClientItem() != nullptr ? item->GetClientItem()->GetId() : item->GetId();
            rows.push_back({id, false, RowUsability(*creature, *item)});
        }
    }

    // Both counts must agree before the loop may index m_rows by the new rows' positions. Leaving
    // an unchanged list alone matters because the focused slot is listed again every frame: a
    // rebuild each time would keep throwing the scroll bar back to the top.
    bool changed = static_cast<std::int32_t>(rows.size()) != m_items.GetItemCount() || rows.size() != m_rows.size();
    for (std::size_t row = 0; !changed && row < rows.size(); ++row) {
        const auto* const entry = static_cast<const CQVGuiInGameItemEntry*>(m_rows[row]);
        changed = entry->GetItemId() != rows[row].item || entry->IsEquipped() != rows[row].equipped ||
                  entry->GetUsabilityState() != rows[row].state;
    }
    if (changed) {
        m_rows.clear();
        for (std::size_t index = 0; index < rows.size(); ++index) {
            CQVGuiInGameItemEntry& entry = FetchEntry(index);
            entry.SetItem(rows[index].item, rows[index].equipped, false);
            entry.SetUsabilityState(rows[index].state);
            entry.SetClickSound(-1);
            if (rows[index].state == CQVGuiInGameItemEntry::kFailsEquipRules ||
                rows[index].state == CQVGuiInGameItemEntry::kDoesNotPair) {
                for (CQVGuiBorder* const border : {&entry.GetBorder(), &entry.GetHilightBorder(),
                                                   &entry.GetParts().GetFrame(), &entry.GetParts().GetSelectedFrame()})
                    border->GetStyle().SetColour(ItemEntryColours::kUnusable);
            }
            m_rows.push_back(&entry);
        }
        m_items.SetItems(m_rows, false, true, false);
        m_items.GetScrollBar().SetCurrentValue(0);
    }
    // Stands outside the rebuild because two slots can have identical rows, for instance just the
    // empty choice, and still need different names.
    const Slot& slot = kSlots[slotIndex];
    m_slotName.GetText().GetStyle().SetStrRef(static_cast<std::int32_t>(IsTinnik() ? slot.tinnikName : slot.name));
}

// When the focus is on something other than a slot button, such as an item row, the list stays as
// it is.
void CQVGuiInGameEquip::RebuildListForFocus()
{
    const std::size_t index = IndexOfSlotButton(GetFocusedControl());
    if (index < kSlotCount)
        RebuildItemList(index);
}

void CQVGuiInGameEquip::OnSlotHighlighted(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    // The pointer over a slot takes the focus there too, as the gamepad's
    // moves do: the figures' refresh lists the focused slot every frame.
    if (GetFocusedControl() != control)
        SetFocusedControl(control, false);
    // Comes after the focus change, so that the per-frame refresh lists this same slot and doesn't
    // switch back to the one focused before.
    RebuildItemList(IndexOfSlotButton(control));
}

// Runs the refusals in order (area, armour in combat, blocked left hand, nothing to choose) and
// starts the selection only when none applies.
void CQVGuiInGameEquip::OnSlotAccepted(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    // A click accepts the slot under the pointer, whichever the list shows.
    const std::size_t index = IndexOfSlotButton(control);
    // Must come before the refusals, since they test m_currentSlot and the number of rows in the
    // list.
    if (index < kSlotCount && kSlots[index].bit != m_currentSlot) {
        SetFocusedControl(control, false);
        RebuildItemList(index);
    }
    CQVSCreature* const creature = GetServerCreature();
    CServerExoApp* const server = GetServerExoApp();
    const CQVSArea* const area =
        server != nullptr && creature != nullptr ? server->FindArea(creature->GetAreaId()) : nullptr;
    if (area != nullptr && area->GetRestrictMode() != 0) {
        ShowRefusal(*this, kAreaForbidsStrRef);
        return;
    }
    // In combat as the server refuses armour changes: against an opponent,
    // not merely with a weapon drawn.
    if (m_currentSlot == kBody && creature != nullptr && creature->IsInDirectCombat()) {
        ShowRefusal(*this, kArmourInCombatStrRef);
        return;
    }
    if (m_currentSlot == kLeftHand && WeaponSizeOf(GetEquippedServerItem(kRightHand)) == kTwoHandedSize) {
        ShowRefusal(*this, kLeftHandBlockedStrRef);
        return;
    }
    // A worn item makes the count 2 even if nothing else fits, so the slot can still be emptied.
    if (m_items.GetItemCount() <= 1) {
        ShowRefusal(*this, kNothingFitsStrRef);
        return;
    }
    m_pressedSlotButton = control;
    EnterItemSelection();
}

// Tries the live item, then the copy of the held item in case that one is gone, then the standard
// "no description" text. The empty choice clears the description.
void CQVGuiInGameEquip::ShowItemDescription(ObjectId item)
{
    const auto describe = [](CQVSItem& source) {
        const CExoText text = source.GetDescriptionText();
        return text.IsEmpty() ? GetTalkTableText(kNoDescriptionStrRef) : text;
    };
    if (item == kInvalidObjectId)
        SetDescription(CExoText());
    else if (CQVSItem* const live = FindEntryItem(item))
        SetDescription(describe(*live));
    else if (m_heldSaved && IsSameItem(item, m_heldItem) && m_heldCopy != nullptr)
        SetDescription(describe(*m_heldCopy));
    else
        SetDescription(GetTalkTableText(kNoDescriptionStrRef));
}

// Requests the highlighted item for the current slot straight away. What the slot held is saved at
// the first change, and a left-hand item that has to give way is saved too, so that Revert can
// restore both.
void CQVGuiInGameEquip::OnTryOn(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    auto* const entry = static_cast<CQVGuiInGameItemEntry*>(control);
    if (!m_description.IsVisible()) {
        entry->SetHighlighted(false);
        return;
    }
    const std::uint32_t slot = m_currentSlot;
    const ObjectId item = entry->GetItemId();
    ShowItemDescription(item);
    CQVSCreature* const creature = GetServerCreature();
    // The description is already updated here, so it follows the highlight even while the list is
    // disabled; only the equipping is skipped.
    if (!m_items.IsEnabled() || creature == nullptr)
        return;
    PlaySound(*this, kSoundHighlight);
    const std::uint8_t state = entry->GetUsabilityState();
    // A refused row requests nothing, so the item tried before it stays on.
    if (state == CQVGuiInGameItemEntry::kFailsEquipRules || state == CQVGuiInGameItemEntry::kDoesNotPair) {
        ShowCannotEquip(true, state == CQVGuiInGameItemEntry::kFailsEquipRules ? kCannotEquipStrRef : kDoesNotPairStrRef);
        return;
    }
    ShowCannotEquip(false, 0);
    // The item the slot shows, or the one already on its way there (a tap
    // highlights a row twice), changes nothing.
    const ObjectId worn = GetEquippedItemId(slot);
    if (IsSameItem(item, worn) || (m_pendingSlot == slot && IsSameItem(item, m_pendingItem)))
        return;
    // Saved once per selection. Going from worn A to B and then to C keeps A as the held item;
    // saving again at C would make the back button restore B.
    if (!m_heldSaved) {
        m_heldItem = m_slotItemIds[IndexOfSlot(slot)];
        m_heldCopy = CopyServerItem(m_heldItem);
        m_heldSaved = true;
    }
    const ObjectId left = GetEquippedItemId(kLeftHand);
    if (item == kInvalidObjectId) {
        PlaySound(*this, kSoundUnequip);
        // Emptying the right hand also takes off the left hand's item, which is remembered as
        // displaced. Only the first of the two requests clears the queue; if the second did, it
        // would drop the first.
        if (slot == kRightHand && left != kInvalidObjectId) {
            m_displacedItem = left;
            m_displacedCopy = CopyServerItem(left);
            UnequipNow(left, true);
            UnequipNow(worn, false);
        } else {
            UnequipNow(worn, true);
        }
    } else {
        const CQVSItem* const live = FindEntryItem(item);
        const bool displaces = slot == kRightHand && WeaponSizeOf(live) == kTwoHandedSize && left != kInvalidObjectId;
        if (displaces) {
            m_displacedItem = left;
            m_displacedCopy = CopyServerItem(left);
        }
        PlaySound(*this, kSoundEquip);
        SwitchPowerOff(worn);
        // The item may have vanished since the list was built. Only the held item can then still
        // be put on, by way of its copy.
        if (live != nullptr)
            EquipNow(item, slot, true);
        else if (IsSameItem(item, m_heldItem) && m_heldCopy != nullptr)
            EquipLiveOrStandIn(item, m_heldCopy.get(), slot, true);
        // The server's hands rules go by how a weapon is wielded, not by its
        // size: the left hand's item comes off here, after the equip that
        // cleared the queue.
        if (displaces)
            UnequipNow(left, false);
        // Brings the displaced left-hand item back once a smaller weapon is chosen. Trying a size
        // 4 weapon takes the left item off; moving on to a size 2 weapon returns it, and a later
        // revert has nothing left to restore there. The queue isn't cleared, so the right hand's
        // request survives.
        if (slot == kRightHand && live != nullptr && WeaponSizeOf(live) <= kSmallestTwoHandFree &&
            m_displacedItem != kInvalidObjectId) {
            EquipLiveOrStandIn(m_displacedItem, m_displacedCopy.get(), kLeftHand, false);
            m_displacedItem = kInvalidObjectId;
            m_displacedCopy.reset();
        }
    }
    // Remembers the request until the creature's slot shows it, so that a second highlight of the
    // same row doesn't send it again.
    m_pendingSlot = slot;
    m_pendingItem = item;
}

// The item is already on through the try-on, so keeping it only means dropping what a revert would
// need and leaving the selection.
void CQVGuiInGameEquip::OnCommit(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || !m_selecting)
        return;
    ForgetHeldItems();
    LeaveItemSelection();
}

void CQVGuiInGameEquip::Revert()
{
    PlaySound(*this, kSoundHighlight);
    const std::uint32_t slot = m_currentSlot;
    // Nothing is requested when the slot already shows the held item, or when no try-on saved one.
    if (m_heldSaved && !IsSameItem(m_heldItem, m_slotItemIds[IndexOfSlot(slot)])) {
        if (m_heldItem == kInvalidObjectId)
            UnequipNow(GetEquippedItemId(slot), true);
        else
            EquipLiveOrStandIn(m_heldItem, m_heldCopy.get(), slot, true);
    }
    // Follows the right hand's request and leaves the queue alone, so both hands are restored.
    if (slot == kRightHand && m_displacedItem != kInvalidObjectId)
        EquipLiveOrStandIn(m_displacedItem, m_displacedCopy.get(), kLeftHand, false);
    ForgetHeldItems();
    LeaveItemSelection();
}

// Clearing m_heldSaved is what lets the next selection's first try-on save the slot's contents
// anew.
void CQVGuiInGameEquip::ForgetHeldItems()
{
    m_heldSaved = false;
    m_heldItem = kInvalidObjectId;
    m_heldCopy.reset();
    m_displacedItem = kInvalidObjectId;
    m_displacedCopy.reset();
}

// Searches only the creature's repository, not its slots, and takes the first match. Null when
// there is no copy to compare with.
CQVSItem* CQVGuiInGameEquip::FindStandIn(const CQVSItem* copy) const
{
    CQVSCreature* const creature = GetServerCreature();
    if (creature == nullptr || copy == nullptr)
        return nullptr;
    const CQVItemRepository& repository = creature->GetItemRepository(1);
    for (std::int32_t position = 0; position < repository.GetCount(); ++position) {
        CQVSItem* const item = repository.GetItemAt(position);
        if (item != nullptr && item->IsStackableWith(*copy) != 0)
            return item;
    }
    return nullptr;
}

void CQVGuiInGameEquip::EquipLiveOrStandIn(ObjectId item, const CQVSItem* copy, std::uint32_t slot, bool clear)
{
    if (FindEntryItem(item) != nullptr) {
        EquipNow(item, slot, clear);
    } else if (const CQVSItem* const standIn = FindStandIn(copy)) {
        EquipNow(standIn->GetId(), slot, clear);
    }
}

// Empties both the action queue and the combat round's schedule. This also drops a queued attack,
// which is why ResumeAttack follows the equip and unequip requests.
void CQVGuiInGameEquip::ClearActions(CQVSCreature& creature) const
{
    creature.ClearActionQueue(0);
    creature.GetCombatRound().FlushScheduledActions();
}

// Asks for the attack again only when the creature is in combat and still has a target.
void CQVGuiInGameEquip::ResumeAttack(CQVSCreature& creature) const
{
    if (creature.inCombat != 0 && creature.attackTarget != kInvalidObjectId)
        creature.RequestAttack(creature.attackTarget, 0, 0, 0, 0, 0, 0, {});
}

void CQVGuiInGameEquip::EquipNow(ObjectId item, std::uint32_t slot, bool clear)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSItem* const live = server != nullptr ? server->FindItem(ServerIdOf(item)) : nullptr;
    const CQVBaseItemEntry* const row = BaseItemOf(live);
    CQVSCreature* const creature = GetServerCreature();
    // All checks come before the queue is cleared, so an item that is gone or doesn't fit the slot
    // costs the creature none of its actions.
    if (row == nullptr || (row->EquipableSlots & slot) == 0 || creature == nullptr)
        return;
    if (clear)
        ClearActions(*creature);
    // Placed between the clearing and the renewed attack: clearing afterwards would remove this
    // request.
    creature->RequestEquipItem(live->GetId(), slot, 0, 1, 1, 0, clear ? 1 : 0);
    ResumeAttack(*creature);
}

// Accepts a client or a server id. An empty slot's invalid id finds no item, so nothing happens.
void CQVGuiInGameEquip::UnequipNow(ObjectId item, bool clear)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSItem* const live = server != nullptr ? server->FindItem(ServerIdOf(item)) : nullptr;
    CQVSCreature* const creature = GetServerCreature();
    if (live == nullptr || creature == nullptr)
        return;
    // Callers pass false for the second of two linked requests, so that it doesn't wipe out the
    // first.
    if (clear)
        ClearActions(*creature);
    creature->RequestUnequipItem(live->GetId(), kInvalidObjectId, 0, 1, 1);
    SwitchPowerOff(item);
    ResumeAttack(*creature);
}
