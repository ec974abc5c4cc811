// The inventory family (major 12): the client's equip, drop, pick-up,
// unequip, weapon-pair, item-script and notice requests for the player's
// creature, and the answers the server sends about each item.
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/world/CQVInventory.h"

namespace {

// Turns the client's item requests into requests on the controlled creature, after testing them
// against what that creature carries and which slots the item allows. The fields of a request are
// read before anything is acted on, and a message that is too short or too long is turned down
// without a reply. Single equip and unequip clear queued actions, place the item request and then
// renew the attack, in that order. The pair request works as a toggle between putting on and
// taking off. Answers that carry just an item id share one writer, while the equip failure and the
// unequip answer write a further field.
constexpr std::uint8_t kEquip = 1;
constexpr std::uint8_t kEquipFailed = 2;
constexpr std::uint8_t kDrop = 3;
constexpr std::uint8_t kDropFailed = 4;
constexpr std::uint8_t kPickUp = 5;
constexpr std::uint8_t kPickUpFailed = 6;
constexpr std::uint8_t kUnequip = 7;
constexpr std::uint8_t kUnequipFailed = 8;
constexpr std::uint8_t kEquipPair = 11;
constexpr std::uint8_t kItemScript = 12;
constexpr std::uint8_t kAsk = 13;
constexpr std::uint8_t kNotice = 14;
// The drop point is raised this much.
constexpr float kDropLift = 0.1f;
// Only the lowest slot bits of "EquipableSlots" are looked at for a pair.
constexpr std::uint32_t kPairSlotBits = (1u << 14) - 1;
// The item script run by minor 12.
constexpr const char* kItemUseScript = "itemuse";

// An item without a base row gets an empty mask, so no slot test against it can succeed and no
// slot is found for it.
std::uint32_t AllowedSlots(const CQVSItem& item)
{
    const CQVBaseItemEntry* const row = item.GetBaseItemRow();
    return row != nullptr ? row->EquipableSlots : 0;
}

// Without a base row the item counts as no weapon, which leaves the pair request to choose by slot
// mask instead of by hand.
bool IsWeapon(const CQVSItem& item)
{
    const CQVBaseItemEntry* const row = item.GetBaseItemRow();
    return row != nullptr && row->WeaponType != 0;
}

// The complement plus one is the two's-complement negative, so the AND keeps just the lowest set
// bit: 0x30 gives 0x10, and 0 stays 0. Equip uses this to insist on a single slot, the pair
// request to pick one.
std::uint32_t LowestBit(std::uint32_t bits)
{
    return bits & (~bits + 1);
}

// Whether the item sits in one of its own slots (and, when required, that
// slot).
bool IsInPlace(const CQVSCreature& creature, const CQVSItem& item, std::uint32_t requiredSlot)
{
    // Zero is taken as not worn. A slot at bit 14 or above never counts as in place, because the
    // pair mask covers bits 0 to 13.
    const std::uint32_t slot = creature.GetInventory().FindSlotOfItem(&item);
    return slot != 0 && (slot & AllowedSlots(item) & kPairSlotBits) != 0 &&
           (requiredSlot == 0 || slot == requiredSlot);
}

// The creature's queued actions and scheduled round actions go before an
// item changes hands by the player's hand.
void ClearForItemChange(CQVSCreature& creature)
{
    creature.ClearActionQueue(1);
    creature.GetCombatRound().FlushScheduledActions();
}

// The clearing done before an equip or unequip drops the queued actions, so a creature that still
// has an attack target is asked to attack it again. Call this after the item request, or the
// attack would be asked for ahead of the item change.
void RenewAttack(CQVSCreature& creature)
{
    const ObjectId target = creature.GetAttackTarget();
    if (target != kInvalidObjectId)
        creature.RequestAttack(target, 0, 0, 0, 0, 0, 0, {});
}

} // namespace

// The creature may be null throughout. Cases that go through heldItem are covered by its result;
// pick-up, ask and the pair method test the pointer themselves, and a new case must do one or the
// other.
bool CQVSMessage::HandleInventory(CQVSPlayer& player, std::uint8_t minor)
{
    if (IsReadPastEnd())
        return false;
    const std::uint32_t playerId = player.GetPlayerId();
    CQVSCreature* const creature = FindServerCreature(player.GetControlledObject());
    CServerExoApp* const server = GetServerExoApp();
    // Call this only after the last read of a case. Any field not yet read would count as unread
    // data and the message would be refused.
    const auto strict = [this] { return !IsReadPastEnd() && !HasUnreadData(); };
    // A result other than null proves that the item exists, that there is a creature and that it
    // carries the item, so callers may then use the creature without a further test.
    const auto heldItem = [&](ObjectId id) -> CQVSItem* {
        CQVSItem* const item = server != nullptr ? server->FindItem(id) : nullptr;
        return item != nullptr && creature != nullptr && creature->CarriesItem(*item) ? item : nullptr;
    };
    switch (minor) {
    case kEquip: {
        const ObjectId itemId = ReadObjectId();
        const std::uint32_t slot = ReadUInt32(32);
        if (!strict())
            return false;
        CQVSItem* const item = heldItem(itemId);
        // The slot must be exactly one allowed bit. With a mask of 0x30, a slot of 0x10 passes,
        // 0x30 fails because its lowest bit is 0x10, and 0 already fails the mask test.
        if (item == nullptr || (AllowedSlots(*item) & slot) == 0 || LowestBit(slot) != slot) {
            SendInventoryEquipFailed(playerId, itemId, slot);
            return false;
        }
        ClearForItemChange(*creature);
        creature->RequestEquipItem(itemId, slot, 0, 1, 0, 1, 0);
        RenewAttack(*creature);
        return true;
    }
    case kDrop: {
        const ObjectId itemId = ReadObjectId();
        Vector point = ReadInputPoint();
        if (!strict())
            return false;
        if (heldItem(itemId) == nullptr) {
            SendInventoryDropFailed(playerId, itemId);
            return false;
        }
        // The lift is added to the height the client sent, so a z of 2.0 is requested as 2.1.
        point.z += kDropLift;
        creature->PrepareForPlayerCommand(CQVSCreature::kCommandObject);
        creature->RequestDropItem(itemId, point, 0);
        return true;
    }
    case kPickUp: {
        const ObjectId itemId = ReadObjectId();
        const ObjectId container = ReadObjectId();
        const std::uint8_t value = ReadUInt8(8);
        if (!strict())
            return false;
        // The item is not expected to be carried yet, so heldItem would be the wrong test here;
        // only the creature is required.
        if (creature == nullptr) {
            SendInventoryPickUpFailed(playerId, itemId);
            return false;
        }
        creature->PrepareForPlayerCommand(CQVSCreature::kCommandObject);
        creature->RequestPickUpItem(itemId, container, value);
        return true;
    }
    case kUnequip: {
        const ObjectId itemId = ReadObjectId();
        const ObjectId container = ReadObjectId();
        if (!strict())
            return false;
        CQVSItem* const item = heldItem(itemId);
        // Carrying the item is not enough: one that is not equipped is refused too. The null test
        // comes first because it also guards the creature.
        if (item == nullptr || creature->GetInventory().HasItemEquipped(item) == 0) {
            SendInventoryUnequipFailed(playerId, itemId);
            return false;
        }
        ClearForItemChange(*creature);
        creature->RequestUnequipItem(itemId, container, 0, 1, 0);
        RenewAttack(*creature);
        return true;
    }
    case kEquipPair:
        return HandleInventoryEquipPair(creature);
    case kItemScript: {
        const ObjectId itemId = ReadObjectId();
        if (!strict())
            return false;
        if (heldItem(itemId) != nullptr) {
            if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine())
                machine->RunNamedScript(CExoText(kItemUseScript), itemId, 1);
        }
        return false;
    }
    case kAsk: {
        const ObjectId itemId = ReadObjectId();
        if (!strict())
            return false;
        if (creature == nullptr)
            return false;
        // The answer goes out under minor 14, not the 13 it was asked with, and repeats the id
        // without looking the item up.
        SendInventoryNotice(playerId, kNotice, itemId);
        return true;
    }
    default:
        return false;
    }
}

// No failure message is sent from here; a refusal shows only in the false result.
bool CQVSMessage::HandleInventoryEquipPair(CQVSCreature* creature)
{
    const ObjectId firstId = ReadObjectId();
    const bool hasSecond = ReadBool() != 0;
    // The second id is in the message only when the flag is set. Reading it regardless would run
    // past the end of a one-item request.
    const ObjectId secondId = hasSecond ? ReadObjectId() : kInvalidObjectId;
    if (IsReadPastEnd() || HasUnreadData() || creature == nullptr)
        return false;
    CServerExoApp* const server = GetServerExoApp();
    CQVSItem* const first = server->FindItem(firstId);
    CQVSItem* const second = hasSecond ? server->FindItem(secondId) : nullptr;
    if (first == nullptr || !creature->CarriesItem(*first))
        return false;
    const bool secondHeld = second != nullptr && creature->CarriesItem(*second);
    // With two items the first counts as in place only in the right hand; alone, any of its own
    // slots will do. A first item worn in the left hand of a pair is therefore equipped anew, not
    // taken off.
    const bool firstInPlace = IsInPlace(*creature, *first, hasSecond ? CQVInventory::kSlotRightHand : 0);
    const bool secondInPlace = !hasSecond || (second != nullptr && IsInPlace(*creature, *second, 0));
    // Both must be in place for the pair to come off. If just one is, the equip steps below run
    // instead.
    if (firstInPlace && secondInPlace) {
        creature->RequestUnequipItem(firstId, kInvalidObjectId, 1, 0, 0);
        if (hasSecond)
            creature->RequestUnequipItem(secondId, kInvalidObjectId, 1, 0, 0);
        return true;
    }
    // A second item that is not found or not carried is skipped, and the first is still put on.
    if (hasSecond && secondHeld) {
        const std::uint32_t slot =
            IsWeapon(*second) ? CQVInventory::kSlotLeftHand : LowestBit(AllowedSlots(*second) & kPairSlotBits);
        if (slot != 0)
            creature->RequestEquipItem(secondId, slot, 1, 0, 0, 1, 0);
    }
    const std::uint32_t allowed = AllowedSlots(*first) & kPairSlotBits;
    // The right hand is chosen for a weapon only if its mask has that bit. Otherwise the lowest
    // allowed slot is used, and an empty mask gives 0, which makes no request.
    const std::uint32_t firstSlot = IsWeapon(*first) && (allowed & CQVInventory::kSlotRightHand) != 0
                                        ? CQVInventory::kSlotRightHand
                                        : LowestBit(allowed);
    if (firstSlot != 0)
        creature->RequestEquipItem(firstId, firstSlot, 1, 0, 0, 1, 0);
    // For a pair, a hand that holds anything but its intended item is emptied. This looks at the
    // hands after the equip requests, so it must stay below them.
    if (hasSecond) {
        CQVInventory& inventory = creature->GetInventory();
        CQVSItem* const right = inventory.GetEquippedItem(CQVInventory::kSlotRightHand);
        CQVSItem* const left = inventory.GetEquippedItem(CQVInventory::kSlotLeftHand);
        if (right != nullptr && right != first)
            creature->RequestUnequipItem(right->GetId(), kInvalidObjectId, 1, 0, 0);
        if (left != nullptr && left != second)
            creature->RequestUnequipItem(left->GetId(), kInvalidObjectId, 1, 0, 0);
    }
    return true;
}

// The slot has two uses: the equip failure sends it whole, and the unequip answer sends only
// whether it is non-zero. A minor without a case, such as 1 for a finished equip, goes out as a
// plain notice under its own number.
bool CQVSMessage::SendInventoryResult(std::uint32_t playerId, std::uint8_t minor, ObjectId item, std::uint32_t slot)
{
    switch (minor) {
    case kEquipFailed:
        return SendInventoryEquipFailed(playerId, item, slot);
    case kDrop:
        return SendInventoryDropDone(playerId, item);
    case kDropFailed:
        return SendInventoryDropFailed(playerId, item);
    case kPickUp:
        return SendInventoryPickUpDone(playerId, item);
    case kPickUpFailed:
        return SendInventoryPickUpFailed(playerId, item);
    case kUnequip:
        return SendInventoryUnequipDone(playerId, item, slot != 0);
    case kUnequipFailed:
        return SendInventoryUnequipFailed(playerId, item);
    default:
        return SendInventoryNotice(playerId, minor, item);
    }
}

// The result is that of Send. The equip failure and the notice return true whatever Send reports.
bool CQVSMessage::SendInventoryItem(std::uint32_t playerId, std::uint8_t minor, ObjectId item)
{
    BeginWrite(8, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(item);
    return Send(playerId, kMajorItemAction, minor);
}

bool CQVSMessage::SendInventoryEquipFailed(std::uint32_t playerId, ObjectId item, std::uint32_t slot)
{
    BeginWrite(12, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(item);
    WriteUInt32(slot, 32);
    Send(playerId, kMajorItemAction, kEquipFailed);
    return true;
}

bool CQVSMessage::SendInventoryDropDone(std::uint32_t playerId, ObjectId item)
{
    return SendInventoryItem(playerId, kDrop, item);
}

bool CQVSMessage::SendInventoryDropFailed(std::uint32_t playerId, ObjectId item)
{
    return SendInventoryItem(playerId, kDropFailed, item);
}

bool CQVSMessage::SendInventoryPickUpDone(std::uint32_t playerId, ObjectId item)
{
    return SendInventoryItem(playerId, kPickUp, item);
}

bool CQVSMessage::SendInventoryPickUpFailed(std::uint32_t playerId, ObjectId item)
{
    return SendInventoryItem(playerId, kPickUpFailed, item);
}

bool CQVSMessage::SendInventoryUnequipDone(std::uint32_t playerId, ObjectId item, bool slotFlag)
{
    BeginWrite(12, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(item);
    WriteBool(slotFlag ? 1 : 0);
    return Send(playerId, kMajorItemAction, kUnequip);
}

bool CQVSMessage::SendInventoryUnequipFailed(std::uint32_t playerId, ObjectId item)
{
    return SendInventoryItem(playerId, kUnequipFailed, item);
}

bool CQVSMessage::SendInventoryNotice(std::uint32_t playerId, std::uint8_t minor, ObjectId item)
{
    SendInventoryItem(playerId, minor, item);
    return true;
}
