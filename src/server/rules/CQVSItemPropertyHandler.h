// The item property handler: turns an item's static properties into effects
// on the creature that equips the item, and takes them off again when the
// item comes off. It keeps, per property type, an apply and a remove
// handler; the types of one family share a pair and tell themselves apart
// by the property's type. The AI master owns the one handler; items call it
// as they are equipped and unequipped.
//
// Every effect made here has its own id, the equipped duration type (never
// saved: the restored equipment makes it again) and the item as its
// creator, so whatever a remover misses goes with the item's sweep by
// creator.
#pragma once

#include <array>
#include <cstdint>

#include "server/rules/CItemPropertyApplierRemover.h"

class CQVSItemPropertyHandler : public CItemPropertyApplierRemover {
public:
    static constexpr std::int32_t kPropertyTypeCount = 60;

    // Property types the handlers serve.
    enum : std::uint16_t {
        kAbilityBonus = 0,
        kArmorClassBonus = 1,
        kArmorClassVsAlignment = 2,
        kArmorClassVsDamageType = 3,
        kArmorClassVsRace = 4,
        kEnhancementBonus = 5,
        kEnhancementVsAlignment = 6,
        kEnhancementVsRace = 7,
        kAttackPenalty = 8,
        kBonusFeat = 9,
        kDamageBonus = 11,
        kDamageVsAlignment = 12,
        kDamageVsRace = 13,
        kDamageImmunity = 14,
        kDamagePenalty = 15,
        kDamageReduction = 16,
        kDamageResistance = 17,
        kDamageVulnerability = 18,
        kAbilityPenalty = 19,
        kArmorClassPenalty = 20,
        kSkillPenalty = 21,
        kImmunity = 24,
        kSpellResistance = 25,
        kSavingThrowBonus = 26,
        kSavingThrowBonusSecond = 27,
        kWearerVisualEffect = 29,
        kSavingThrowPenalty = 33,
        kSavingThrowPenaltySecond = 34,
        kRegeneration = 35,
        kSkillBonus = 36,
        kAttackBonus = 38,
        kAttackVsAlignment = 39,
        kAttackVsRace = 40,
        kSeeInvisible = 47,
        kMovementImmunities = 50,
        kStance = 52,
        kForcePointRegeneration = 54,
        kFirstMarker = 55,
        kSecondMarker = 56,
        kFormChange = 59,
    };

    // Makes both tables, with the handlers of every type that has effects.
    void FillPropertyTables() override;
    // Without a handler for the property's type (types above 59, use
    // properties, use limitations, unused numbers) nothing happens and the
    // answer is 0; else the handler's answer: 0, or the result of the last
    // effect operation it made.
    std::int32_t ApplyPropertyByType(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                     std::int32_t slot, std::int32_t loading) override;
    std::int32_t RemovePropertyByType(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                      std::int32_t slot) override;

    bool HasApplyHandler(std::int32_t type) const;
    bool HasRemoveHandler(std::int32_t type) const;

    // A saving throw increase of the value, or a decrease of its size when
    // it is negative, for the property's saving throw (1-3; any other
    // subtype: every saving throw) against every race.
    std::int32_t ApplySavingThrowEffect(CQVSItem* item, std::int32_t value, CQVItemPropertyEntry* property,
                                        CQVSCreature* creature, std::int32_t loading);
    // Takes off the first such effect from the item; a property for every
    // saving throw is left to the item's sweep by creator.
    std::int32_t RemoveSavingThrowEffect(CQVSItem* item, std::int32_t value, CQVItemPropertyEntry* property,
                                         CQVSCreature* creature);

private:
    using ApplyHandler = std::int32_t (CQVSItemPropertyHandler::*)(CQVSItem*, CQVItemPropertyEntry*, CQVSCreature*,
                                                                     std::int32_t, std::int32_t);
    using RemoveHandler = std::int32_t (CQVSItemPropertyHandler::*)(CQVSItem*, CQVItemPropertyEntry*,
                                                                      CQVSCreature*, std::int32_t);

    void SetHandlers(std::uint16_t type, ApplyHandler apply, RemoveHandler remove);

    // One effect whose amount comes from a cost table or the cost value:
    // ability, damage immunity, reduction, resistance and vulnerability,
    // the penalties, spell resistance, regeneration and skills.
    std::int32_t ApplyCostTableBonus(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                     std::int32_t slot, std::int32_t loading);
    std::int32_t RemoveCostTableBonus(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                      std::int32_t slot);
    // Armour class of the base item's kind, plain or against an alignment
    // group, a damage type or a racial type.
    std::int32_t ApplyArmorClassBonus(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                      std::int32_t slot, std::int32_t loading);
    std::int32_t RemoveArmorClassBonus(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                       std::int32_t slot);
    // Attack and damage changes for the attack kind of the slot, copied for
    // the off hand by weapons held in both hands alike.
    std::int32_t ApplyWeaponBonus(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                  std::int32_t slot, std::int32_t loading);
    std::int32_t RemoveWeaponBonus(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                   std::int32_t slot);
    std::int32_t ApplySavingThrow(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                  std::int32_t slot, std::int32_t loading);
    std::int32_t RemoveSavingThrow(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                   std::int32_t slot);
    std::int32_t ApplyImmunity(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                               std::int32_t slot, std::int32_t loading);
    std::int32_t RemoveImmunity(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                std::int32_t slot);
    // Bonus feat, see invisible, the two markers and the form change: one
    // effect of fixed shape.
    std::int32_t ApplyFixedEffect(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                  std::int32_t slot, std::int32_t loading);
    std::int32_t RemoveFixedEffect(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                   std::int32_t slot);
    // The wearer's visual effect; its remover leaves it to the sweep.
    std::int32_t ApplyWearerVisualEffect(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                         std::int32_t slot, std::int32_t loading);
    std::int32_t RemoveWearerVisualEffect(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                                          std::int32_t slot);
    std::int32_t ApplyStance(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                             std::int32_t slot, std::int32_t loading);
    std::int32_t RemoveStance(CQVSItem* item, CQVItemPropertyEntry* property, CQVSCreature* creature,
                              std::int32_t slot);

    std::array<ApplyHandler, kPropertyTypeCount> m_apply{};
    std::array<RemoveHandler, kPropertyTypeCount> m_remove{};
};
