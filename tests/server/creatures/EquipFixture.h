// The equipment tests' world: the item tests' world with weapons, worn
// items and a usable grenade among the base items, and a hero whose
// statistics the test sets.
#pragma once

#include "datatools/RuleTableSet.h"
#include "server/combat/ItemFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSQueuedAction.h"

class EquipFixture : public ItemFixture {
protected:
    static constexpr std::int32_t kPistol = 9;
    static constexpr std::int32_t kSword = 10;
    static constexpr std::int32_t kGreatsword = 11;
    static constexpr std::int32_t kHumanHelmet = 12;
    static constexpr std::int32_t kFlashGrenade = 13;
    static constexpr std::int32_t kRing = 14;
    static constexpr std::int32_t kNoRow = 200;

    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::TwoDATable& items = set.tables["baseitems"].table;
        DataTools::SetCells(items, kPistol,
                            {{"label", "pistol"}, {"EquipableSlots", "0x30"}, {"WeaponWield", "4"},
                             {"WeaponType", "4"}, {"RangedWeapon", "1"}, {"WeaponSize", "1"}, {"Stacking", "1"},
                             {"TenthLBS", "20"}, {"ItemType", "2"}});
        DataTools::SetCells(items, kSword,
                            {{"label", "sword"}, {"EquipableSlots", "0x30"}, {"WeaponWield", "1"},
                             {"WeaponType", "2"}, {"WeaponSize", "2"}, {"Stacking", "1"}, {"TenthLBS", "30"},
                             {"ItemType", "1"}});
        DataTools::SetCells(items, kGreatsword,
                            {{"label", "greatsword"}, {"EquipableSlots", "0x10"}, {"WeaponWield", "3"},
                             {"WeaponType", "2"}, {"WeaponSize", "3"}, {"Stacking", "1"}, {"TenthLBS", "60"},
                             {"ItemType", "1"}});
        DataTools::SetCells(items, kHumanHelmet,
                            {{"label", "helmet"}, {"EquipableSlots", "0x1"}, {"TinnikOrHuman", "2"},
                             {"Stacking", "1"}, {"TenthLBS", "10"}, {"ItemType", "31"}});
        DataTools::SetCells(items, kFlashGrenade,
                            {{"label", "flash"}, {"EquipableSlots", "0"}, {"Stacking", "10"}, {"TenthLBS", "3"},
                             {"ItemType", "6"}});
        DataTools::SetCells(items, kRing,
                            {{"label", "ring"}, {"EquipableSlots", "0x4000"}, {"Stacking", "1"},
                             {"TenthLBS", "1"}, {"ItemType", "36"}});
    }

    // A property that counts whatever upgrades the item has.
    static CQVItemPropertyEntry Limitation(std::uint16_t kind, std::uint16_t subtype)
    {
        CQVItemPropertyEntry entry;
        entry.kind = kind;
        entry.subtype = subtype;
        entry.upgradeSlot = CQVItemPropertyEntry::kUnset;
        return entry;
    }

    // An item carried by the hero.
    CQVSItem* Carried(std::int32_t baseItem, std::int32_t stack = 1)
    {
        CQVSItem* item = NewItem(baseItem, stack);
        Hero().ReceiveItem(item, kInvalidObjectId, kInvalidObjectId, 0);
        return item;
    }

    // An item worn by the hero in the slot, straight into the slot.
    CQVSItem* Worn(std::int32_t baseItem, std::uint32_t slot)
    {
        CQVSItem* item = NewItem(baseItem);
        item->possessor = Hero().GetId();
        Hero().GetInventory().SetEquippedItem(slot, *item);
        return item;
    }

    CQVSCreatureStatistics& Stats() { return Hero().GetStatistics(); }

    // An entry of the action with its parameters, as the runner hands it.
    static std::unique_ptr<CQVSQueuedAction> Entry(std::int32_t type, std::vector<CQVSActionParameter> parameters)
    {
        auto entry = std::make_unique<CQVSQueuedAction>();
        entry->type = type;
        entry->groupId = 7;
        entry->SetParameters(std::move(parameters));
        return entry;
    }

    // The animation of the first animation action the hero queued; 0 for
    // none.
    std::int32_t QueuedAnimation() const
    {
        for (const CQVSQueuedAction& entry : m_hero->GetActionQueue()) {
            std::int32_t animation = 0;
            if (entry.type == kActionPlayAnimation && entry.GetInt(0, animation)) {
                return animation;
            }
        }
        return 0;
    }
};
