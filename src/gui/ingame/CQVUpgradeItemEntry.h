// A row of the upgrade screens' item lists: the item choice's list of the
// party's items of one category and the workbench's choice of crystals. It
// shows a server item as the store's rows do, its count beside the icon's
// full height, and also knows who wears the item and in which slot, and
// which row of "upgrade" (or "upcrystals") the choice stands for.
#pragma once

#include <cstdint>

#include "game/CGameObject.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"

class CQVGuiListBox;

class CQVUpgradeItemEntry : public CQVGuiStoreItemEntry {
public:
    // Flag bits.
    static constexpr std::uint8_t kWorn = 1u << 0;
    // The upgrade row of an entry that stands for none.
    static constexpr std::uint8_t kNoRow = 255;

    void SetExtent(const CQVGuiExtent& extent) override;
    // The list's button prototype, the list's inner width less twice its
    // padding; false when the list has no button prototype.
    bool SetEntryStyleFromList(const CQVGuiListBox& list);

    // Shows the server item: its name, with " (" string 32346 ")" when worn,
    // frame and count by stack size, its icon. The invalid id or a vanished
    // item shows string 363 and "inone".
    void SetItem(ObjectId item, bool worn, ObjectId wearer, std::uint32_t slot);

    ObjectId GetItemId() const { return m_item; }
    ObjectId GetWearer() const { return m_wearer; }
    std::uint32_t GetSlot() const { return m_slot; }
    bool IsWorn() const { return (m_flags & kWorn) != 0; }
    std::uint8_t GetUpgradeRow() const { return m_upgradeRow; }
    void SetUpgradeRow(std::uint8_t row) { m_upgradeRow = row; }

private:
    ObjectId m_item = kInvalidObjectId;
    ObjectId m_wearer = kInvalidObjectId;
    std::uint32_t m_slot = 0;
    std::uint8_t m_flags = 0;
    std::uint8_t m_upgradeRow = kNoRow;
};
