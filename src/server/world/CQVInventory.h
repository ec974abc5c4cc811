// The equipment slots of a creature: which item it wears in each of its
// eighteen slots, named by single-bit values (slot n is 1 << n). Three of
// them (0x800, 0x1000, 0x2000) never hold anything. Only item ids are kept:
// the items live in the object table and the creature's carried items.
#pragma once

#include <array>
#include <cstdint>

#include "game/CGameObject.h"

class CQVSItem;

class CQVInventory {
public:
    static constexpr std::int32_t kSlotCount = 18;
    static constexpr std::uint32_t kSlotHead = 0x1;
    static constexpr std::uint32_t kSlotBody = 0x2;
    static constexpr std::uint32_t kSlotRightHand = 0x10;
    static constexpr std::uint32_t kSlotLeftHand = 0x20;

    CQVInventory() = default;
    virtual ~CQVInventory() = default;

    // The item of one of the fifteen item slots; null for any other value or
    // an id that names no item.
    CQVSItem* GetEquippedItem(std::uint32_t slot) const;
    // Stores the item's id in one of the fifteen item slots; nothing for any
    // other value.
    void SetEquippedItem(std::uint32_t slot, const CQVSItem& item);
    // Empties the first slot holding the item; 1 when one did. A null item
    // is never equipped.
    std::int32_t RemoveItem(const CQVSItem* item);
    std::int32_t HasItemEquipped(const CQVSItem* item) const;
    // The slot value of the first slot holding the item; 0 when none.
    std::uint32_t FindSlotOfItem(const CQVSItem* item) const;
    // The id a slot holds, for one of the eighteen slot values.
    ObjectId GetSlotId(std::int32_t index) const { return m_slots[index]; }

private:
    // The index of a slot value that carries items; -1 otherwise.
    static std::int32_t ItemSlotIndex(std::uint32_t slot);
    static constexpr std::array<ObjectId, kSlotCount> MakeEmptySlots()
    {
        std::array<ObjectId, kSlotCount> slots{};
        slots.fill(kInvalidObjectId);
        return slots;
    }

    // Empty slots hold the invalid id: id 0 names a real object, so a slot
    // holding 0 would wear whatever item got that id.
    std::array<ObjectId, kSlotCount> m_slots = MakeEmptySlots();
};
