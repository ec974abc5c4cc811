// The item families from the server: the answers to the inventory requests
// (major 12), whether the inventory is shown (13), and which use properties
// of an item are ready with their uses left (24).
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "client/CQVCMessage.h"
#include "net/MessageMajor.h"

namespace {

// Applies the server's item messages to the client's items and to what the player's creature has
// equipped. Inventory answers start with an item id, and their remaining fields depend on the
// minor; each is read and checked for exact length before anything changes, so a malformed answer
// leaves no half-applied state. An id with no client item is not an error. The request-pending
// mark on an item ties requests to answers: most answers clear it, but a pick-up bound for a slot
// sends an equip request and leaves the mark to that answer.
constexpr std::uint8_t kEquipped = 1;
constexpr std::uint8_t kEquipFailed = 2;
constexpr std::uint8_t kDropped = 3;
constexpr std::uint8_t kDropFailed = 4;
constexpr std::uint8_t kPickedUp = 5;
constexpr std::uint8_t kPickUpFailed = 6;
constexpr std::uint8_t kUnequipped = 7;
constexpr std::uint8_t kUnequipFailed = 8;
constexpr std::uint8_t kNotice = 14;
constexpr std::uint8_t kSound = 15;
// Equipment slot 1 (the head) is never emptied or filled by these answers.
constexpr std::uint32_t kUntouchedSlot = 1;
constexpr std::uint8_t kItemUsesUpdate = 1;
// Uses left are kept for the first eight use properties.
constexpr int kCountedProperties = 8;

} // namespace

bool CQVCMessage::HandleInventory(std::uint8_t minor)
{
    const auto id = static_cast<ObjectId>(ReadUInt64());
    if (IsReadPastEnd() || m_app.GetObjectTable() == nullptr)
        return false;
    // Fails on a record that is too short or too long. It has to run after the last field of the
    // minor is read, or the rest would count as unread data.
    const auto strict = [this] { return !IsReadPastEnd() && !HasUnreadData(); };
    CQVCItem* const item = m_app.GetItemById(id);
    CQVCCreature* const player = m_app.GetPlayerCreature();
    // The player's creature shows the item in the item's own slot.
    const auto shown = [&] {
        return item != nullptr && player != nullptr && item->GetEquipmentSlot() >= 0 &&
               player->GetEquippedItemId(static_cast<std::uint32_t>(item->GetEquipmentSlot())) == id;
    };
    switch (minor) {
    case kEquipped: {
        const std::uint32_t slot = ReadUInt32(32);
        const bool flag = ReadBool();
        if (!strict())
            return false;
        // The flag is stored even when the item is unknown or the slot is the untouched one; only
        // the item placement below is restricted.
        if (player != nullptr)
            player->SetSlotFlag(slot, flag);
        if (item != nullptr && slot != kUntouchedSlot && player != nullptr && !shown())
            player->SetEquippedItem(slot, item);
        if (item != nullptr)
            item->SetRequestPending(false);
        return true;
    }
    case kEquipFailed:
        // The slot is read only to consume it, since the length check would otherwise reject the
        // answer.
        ReadUInt32(32);
        if (!strict())
            return false;
        if (item != nullptr)
            item->SetRequestPending(false);
        return true;
    case kDropped:
        if (!strict())
            return false;
        if (item == nullptr)
            return true;
        item->PlayInventorySound();
        item->SetRequestPending(false);
        if (shown() && item->GetEquipmentSlot() != kUntouchedSlot)
            player->SetEquippedItem(static_cast<std::uint32_t>(item->GetEquipmentSlot()), nullptr);
        return true;
    case kPickedUp:
        if (!strict())
            return false;
        if (item == nullptr)
            return true;
        item->PlayInventorySound();
        item->AttachToScene(nullptr);
        // A pick-up meant for a hand goes on into the hand.
        if (item->GetSlotToEquip() != CQVCItem::kNoSlot)
            SendInventoryEquip(id, static_cast<std::uint32_t>(item->GetSlotToEquip()));
        else
            item->SetRequestPending(false);
        item->SetSlotToEquip(CQVCItem::kNoSlot);
        return true;
    case kUnequipped: {
        const bool flag = ReadBool();
        if (!strict())
            return false;
        if (item == nullptr)
            return true;
        // A set flag silences the sound and is also stored on the slot further down.
        if (!flag)
            item->PlayInventorySound();
        item->SetRequestPending(false);
        if (shown()) {
            // Copied first because the item's own slot is reset at the end of this block, and that
            // reset happens for the untouched slot too.
            const auto slot = static_cast<std::uint32_t>(item->GetEquipmentSlot());
            if (slot != kUntouchedSlot) {
                player->SetSlotFlag(slot, flag);
                player->SetEquippedItem(slot, nullptr);
            }
            item->SetEquipmentSlot(CQVCItem::kNoSlot);
        }
        return true;
    }
    // These answers carry nothing beyond the id and merely release the item for further requests.
    case kDropFailed:
    case kPickUpFailed:
    case kUnequipFailed:
    case kNotice:
        if (!strict())
            return false;
        if (item != nullptr)
            item->SetRequestPending(false);
        return true;
    case kSound:
        if (!strict())
            return false;
        if (item != nullptr)
            item->PlayInventorySound();
        return true;
    default:
        return false;
    }
}

bool CQVCMessage::HandleGuiInventory(std::uint8_t minor)
{
    // Other minors are accepted without reading anything; for minor 1 the byte is consumed just to
    // check the length.
    if (minor != 1)
        return true;
    ReadUInt8(8);
    return !IsReadPastEnd() && !HasUnreadData();
}

bool CQVCMessage::HandleItemProperties(std::uint8_t minor)
{
    const auto id = static_cast<ObjectId>(ReadUInt64());
    const std::uint8_t ready = ReadUInt8(8);
    const std::uint8_t changed = ReadUInt8(8);
    if (IsReadPastEnd())
        return false;
    // Values are collected before the item is looked up, so a short record changes nothing and one
    // for an unknown item is still read through.
    std::uint8_t values[kCountedProperties] = {};
    if (minor == kItemUsesUpdate) {
        for (int bit = 0; bit < kCountedProperties; ++bit) {
            // Only set bits have a byte in the record: with changed at 5, two bytes follow and
            // land in entries 0 and 2.
            if ((changed & (1u << bit)) != 0)
                values[bit] = ReadUInt8(8);
        }
        if (IsReadPastEnd())
            return false;
    }
    CQVCItem* const item = m_app.GetItemById(id);
    if (minor != kItemUsesUpdate || item == nullptr)
        return true;
    // Uses go only to properties the item has.
    for (std::size_t index = 0; index < item->GetPropertyCount(); ++index) {
        // The bit number wraps every 32 properties and only bits 0 to 7 can be ready. With ready
        // at 2, properties 1 and 33 become ready, while 8 to 31 are set to 0.
        const std::size_t bit = index % 32;
        item->GetProperty(index)->ready = bit < kCountedProperties ? (ready >> bit) & 1 : 0;
    }
    for (int bit = 0; bit < kCountedProperties; ++bit) {
        if ((changed & (1u << bit)) != 0)
            item->SetPropertyUsesLeft(static_cast<std::size_t>(bit), values[bit]);
    }
    return true;
}

bool CQVCMessage::SendInventoryEquip(ObjectId item, std::uint32_t slot)
{
    // Request and answer share the same minor number, so kEquipped serves here for sending as
    // well.
    BeginWrite(12, 0, 0);
    WriteUInt64(item);
    WriteUInt32(slot, 32);
    return Send(MessageMajor::Inventory, kEquipped);
}
