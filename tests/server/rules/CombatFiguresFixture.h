// The combat figure tests' world: the creature effects world with weapons,
// a shield and a gun among the base items, creatures of medium size and
// items the test equips straight into their slots.
#pragma once

#include <memory>
#include <vector>

#include "server/combat/CQVItemPropertyEntry.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CreatureEffectsFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"

class CombatFiguresFixture : public CreatureEffectsFixture {
protected:
    // A finesse blade: base items 8 to 10 are the finesse weapons.
    static constexpr std::int32_t kRapier = 9;
    static constexpr std::int32_t kLongsword = 20;
    static constexpr std::int32_t kDagger = 21;
    static constexpr std::int32_t kStaff = 22;
    static constexpr std::int32_t kShield = 23;
    static constexpr std::int32_t kGreataxe = 24;
    static constexpr std::int32_t kRifle = 25;
    static constexpr std::int32_t kClaw = 26;
    static constexpr std::uint32_t kOnHand = 0x10;
    static constexpr std::uint32_t kOffHand = 0x20;
    static constexpr std::int32_t kMedium = 3;

    void SetUp() override
    {
        CreatureEffectsFixture::SetUp();
        DataTools::TwoDATable& items = Table("baseitems");
        auto weapon = [&](std::int32_t row, const char* label, const char* wield, const char* size,
                          const char* dice, const char* threat, const char* multiplier) {
            DataTools::SetCells(items, static_cast<std::size_t>(row),
                                {{"label", label}, {"WeaponWield", wield}, {"WeaponType", "2"},
                                 {"WeaponSize", size}, {"NumDice", "1"}, {"DieToRoll", dice},
                                 {"CritThreat", threat}, {"CritHitMult", multiplier}, {"DamageFlags", "2"},
                                 {"ItemType", "1"}, {"Stacking", "1"}});
        };
        weapon(kRapier, "rapier", "1", "3", "6", "1", "2");
        weapon(kLongsword, "longsword", "1", "3", "1", "2", "3");
        weapon(kDagger, "dagger", "1", "2", "4", "1", "2");
        weapon(kStaff, "staff", "3", "3", "6", "1", "4");
        weapon(kGreataxe, "greataxe", "1", "4", "12", "1", "3");
        weapon(kClaw, "claw", "1", "3", "1", "1", "2");
        DataTools::SetCells(items, kLongsword, {{"SpecFeat", "50"}, {"FocFeat", "51"}});
        DataTools::SetCells(items, kShield,
                            {{"label", "shield"}, {"ItemType", "5"}, {"Stacking", "1"}, {"CritHitMult", "2"}});
        DataTools::SetCells(items, kRifle,
                            {{"label", "rifle"}, {"WeaponWield", "5"}, {"WeaponType", "4"}, {"RangedWeapon", "1"},
                             {"WeaponSize", "3"}, {"NumDice", "1"}, {"DieToRoll", "8"}, {"CritThreat", "1"},
                             {"CritHitMult", "2"}, {"ItemType", "2"}, {"Stacking", "1"}});
    }

    void TearDown() override
    {
        m_creatures.clear();
        m_items.clear();
        CreatureEffectsFixture::TearDown();
    }

    // A creature of medium size without a class: no base attack bonus.
    CQVSCreature& Fighter()
    {
        CQVSCreature& creature = MakeCreature();
        creature.creatureSize = kMedium;
        creature.GetStatistics().ClassCount = 0;
        return creature;
    }

    // An item of the base item, straight into the creature's slot.
    CQVSItem& Equip(CQVSCreature& creature, std::int32_t baseItem, std::uint32_t slot)
    {
        auto item = std::make_unique<CQVSItem>();
        item->baseItem = baseItem;
        creature.GetInventory().SetEquippedItem(slot, *item);
        m_items.push_back(std::move(item));
        return *m_items.back();
    }

    // An item property that counts whatever upgrades the item has.
    static void AddProperty(CQVSItem& item, std::uint16_t kind, std::uint16_t costValue)
    {
        CQVItemPropertyEntry entry;
        entry.kind = kind;
        entry.costValue = costValue;
        entry.upgradeSlot = CQVItemPropertyEntry::kUnset;
        item.staticProperties.push_back(entry);
    }

    std::vector<std::unique_ptr<CQVSItem>> m_items;
};
