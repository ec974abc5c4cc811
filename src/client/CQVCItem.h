// The client's copy of an item: what the player sees of it on the ground, in
// a creature's hands and on the inventory screens. It knows its base item
// (through the part it shares with the server item), the icon and model
// names built from the base item's row, the name, cost, stack, flags and use
// properties the server's item blocks bring, the upgrade slots, and who
// holds it. The client's object table keeps it, as every client object.
#pragma once

#include <memory>

#include <array>
#include <cstdint>
#include <vector>

#include "client/CQVCObject.h"
#include "exobase/CExoText.h"
#include "resources/CResName.h"
#include "server/combat/CQVItem.h"

class CQVCCreature;
class CExoSoundSource;

class CQVCItem : public CQVItem, public CQVCObject {
public:
    // Item models are loaded as objects of this kind.
    static constexpr std::int32_t kModelKind = kObjectTypeItem;
    static constexpr int kUpgradeSlots = 8;
    // No property: the active upgrade and the default use property.
    static constexpr std::uint8_t kNoProperty = 255;
    // The property code of the properties an upgrade slot makes active.
    static constexpr std::uint16_t kUpgradePropertyCode = 10;
    // A slot or a slot index that holds nothing.
    static constexpr std::int32_t kNoSlot = -1;

    // One use property as the server's detail block brings it, with what
    // the client keeps beside it.
    struct Property {
        std::uint16_t property = 0;
        std::uint16_t subtype = 0;
        std::uint16_t costValue = 0;
        std::uint8_t parameterValue = 0;
        // Whether the property can be used now, and its uses left today.
        std::int32_t ready = 1;
        std::uint8_t usesLeft = 0;
        std::uint8_t upgradeSlot = kNoProperty;
        // The upgrade flag of the property's slot.
        bool upgradeFlag = false;
    };

    explicit CQVCItem(std::int32_t baseItemIndex);
    ~CQVCItem() override;

    CQVCItem* AsClientItem() override { return this; }

    // The names built from the base item's row: the icon the inventory
    // screens show and the model shown on the ground or in a hand.
    void SetIconName(const CResName& name) { m_iconName = name; }
    const CResName& GetIconName() const { return m_iconName; }
    void SetModelName(const CResName& name) { m_modelName = name; }
    const CResName& GetModelName() const { return m_modelName; }
    void SetVariation(std::uint8_t variation) { m_variation = variation; }
    std::uint8_t GetVariation() const { return m_variation; }
    // 'M' or 'F' for a gender-specific item; the letter it was built with.
    void SetGender(char letter) { m_gender = letter; }
    char GetGender() const { return m_gender; }
    // Loads the model name into the part (255 the whole model); false,
    // logged, as CQVCObject::LoadModel.
    bool LoadWorldModel(std::uint8_t part);

    // What the detail block brings.
    void SetBaseArmourClass(std::int16_t value) { m_baseArmourClass = value; }
    std::int16_t GetBaseArmourClass() const { return m_baseArmourClass; }
    void SetDisplayName(const CExoText& name) { m_displayName = name; }
    const CExoText& GetDisplayName() const { return m_displayName; }
    void SetIdentified(bool identified) { m_identified = identified; }
    bool IsIdentified() const { return m_identified; }
    void SetCost(std::uint32_t cost) { m_cost = cost; }
    std::uint32_t GetCost() const { return m_cost; }
    void SetStackSize(std::uint32_t size) { m_stackSize = size; }
    std::uint32_t GetStackSize() const { return m_stackSize; }
    // Whether the player's creature may use the item.
    void SetUsable(bool usable) { m_usable = usable; }
    bool IsUsable() const { return m_usable; }
    void SetStolen(bool stolen) { m_stolen = stolen; }
    bool IsStolen() const { return m_stolen; }

    // The use properties: re-made with count fresh entries.
    void SetPropertyCount(std::size_t count);
    std::size_t GetPropertyCount() const { return m_properties.size(); }
    // Null past the last property.
    Property* GetProperty(std::size_t index);
    const Property* GetProperty(std::size_t index) const;

    // The upgrade slots 0 to 7; other slots are refused. Each change
    // chooses the active upgrade property again: the first property of code
    // 10 whose slot value is set, else none.
    void SetUpgradeSlot(std::int32_t slot, std::uint8_t value);
    std::uint8_t GetUpgradeSlot(std::int32_t slot) const;
    void SetUpgradeFlags(std::uint8_t flags) { m_upgradeFlags = flags; }
    std::uint8_t GetUpgradeFlags() const { return m_upgradeFlags; }
    std::uint8_t GetActiveUpgradeProperty() const { return m_activeUpgrade; }

    // The creature holding the item; none stores the invalid id. The holder
    // is looked up by its id, so a holder that went is none.
    void SetPossessor(CQVCCreature* creature);
    CQVCCreature* GetPossessor() const;
    ObjectId GetPossessorId() const { return m_possessor; }
    // The creature whose hand shows the item; the invalid id for none.
    void SetWielderId(ObjectId id) { m_wielder = id; }
    ObjectId GetWielderId() const { return m_wielder; }
    // A powered weapon's hum.
    void SetPoweredState(bool powered) { m_powered = powered; }
    bool IsPowered() const { return m_powered; }

    // The inventory screens: the open container's list holds the item, at
    // its place in the container's grid; the equipment slot it was shown
    // in, with its index there.
    void SetContainerListed(bool listed) { m_containerListed = listed; }
    bool IsContainerListed() const { return m_containerListed; }
    void SetGridPlace(std::uint8_t x, std::uint8_t y)
    {
        m_gridX = x;
        m_gridY = y;
    }
    std::uint8_t GetGridX() const { return m_gridX; }
    std::uint8_t GetGridY() const { return m_gridY; }
    void SetEquipmentSlot(std::int64_t slot) { m_equipmentSlot = slot; }
    std::int64_t GetEquipmentSlot() const { return m_equipmentSlot; }
    void SetSlotIndex(std::int32_t index) { m_slotIndex = index; }
    std::int32_t GetSlotIndex() const { return m_slotIndex; }

    // A request about the item is on its way to the server (the screens set
    // it, every answer clears it); a pick-up meant for a hand names the slot
    // to equip into once it is done (kNoSlot: none).
    void SetRequestPending(bool pending) { m_requestPending = pending; }
    bool IsRequestPending() const { return m_requestPending; }
    void SetSlotToEquip(std::int32_t slot) { m_slotToEquip = slot; }
    std::int32_t GetSlotToEquip() const { return m_slotToEquip; }
    // The base item's "InvSoundType" row of the inventory sounds, once.
    void PlayInventorySound();
    // The uses left of a use property (nothing past the last); 0 uses left
    // of the default property choose another: the first of the first eight
    // use properties of code 10 with uses left, else none.
    void SetPropertyUsesLeft(std::size_t index, std::uint8_t uses);
    void SetDefaultProperty(std::uint8_t index) { m_defaultProperty = index; }
    std::uint8_t GetDefaultProperty() const { return m_defaultProperty; }

private:
    void ChooseActiveUpgrade();

    CResName m_iconName;
    CResName m_modelName;
    std::uint8_t m_variation = 0;
    char m_gender = 0;
    std::int16_t m_baseArmourClass = 0;
    CExoText m_displayName;
    bool m_identified = false;
    std::uint32_t m_cost = 0;
    std::uint32_t m_stackSize = 1;
    bool m_usable = false;
    bool m_stolen = false;
    std::vector<Property> m_properties;
    std::array<std::uint8_t, kUpgradeSlots> m_upgradeSlots{};
    std::uint8_t m_upgradeFlags = 0;
    std::uint8_t m_activeUpgrade = kNoProperty;
    ObjectId m_possessor = kInvalidObjectId;
    ObjectId m_wielder = kInvalidObjectId;
    bool m_powered = false;
    bool m_containerListed = false;
    std::uint8_t m_gridX = 0;
    std::uint8_t m_gridY = 0;
    std::int64_t m_equipmentSlot = kNoSlot;
    std::int32_t m_slotIndex = kNoSlot;
    bool m_requestPending = false;
    std::int32_t m_slotToEquip = kNoSlot;
    std::uint8_t m_defaultProperty = kNoProperty;
    std::unique_ptr<CExoSoundSource> m_inventorySound;
};
