// The effect list handler: every game effect that reaches a server object
// passes through it. It keeps, per effect type, an apply handler that does
// what the effect does and decides whether the object keeps it (0) or not
// (1), and a remove handler that undoes it. The AI master owns the one
// handler of the server.
//
// The handlers are member operations grouped by family, each family in its
// own source: CQVSEffectListHandler.cpp (dispatch, the type table, markers),
// _Statistics.cpp (attack, damage, save, ability, skill and armour class
// modifiers, immunity percentages, spell resistance, speed, extra attacks)
// _Visuals.cpp (visual effects and status icons), _Damage.cpp (damage and
// death), _Healing.cpp (healing, hit points and force points) and
// _Links.cpp (links, dispels, the world pause and creature flags),
// _Summons.cpp (summoned creatures, carried areas of effect, weapon throws
// and disarming), _Conditions.cpp (action limits, conditions and forced
// movement), _Concealment.cpp (concealment, sanctuary and vision) and
// _Afflictions.cpp (disease and poison).
#pragma once

#include <array>
#include <cstdint>

#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "server/rules/CGameEffectApplierRemover.h"

class CQVSCreature;

class CQVSEffectListHandler : public CGameEffectApplierRemover {
public:
    static constexpr int kEffectTypeCount = 110;
    // int 4 of a regeneration and int 1 of a heal: force points, not hit
    // points.
    static constexpr std::int32_t kForcePointsKind = 54;

    // The families the effect types fall into. Each family registers its
    // handlers in FillEffectTables; the types of a family not registered
    // have no handler, so applying them keeps nothing.
    enum class Family : std::uint8_t {
        None,
        Statistics,
        Visuals,
        DamageAndDeath,
        Healing,
        Conditions,
        Concealment,
        Afflictions,
        Summons,
        Special,
    };

    // Effect types the handlers here name.
    enum : std::uint16_t {
        kTypeHaste = 1,
        kTypeResurrection = 4,
        kTypeDamageResistance = 2,
        kTypeSlow = 3,
        kTypeRegeneration = 7,
        kTypeAttackIncrease = 10,
        kTypeAttackDecrease = 11,
        kTypeDamageReduction = 12,
        kTypeDamageIncrease = 13,
        kTypeDamageDecrease = 14,
        kTypeDamageImmunityIncrease = 16,
        kTypeDamageImmunityDecrease = 17,
        kTypeImmunity = 22,
        kTypeStatisticsBonus = 24,
        kTypeSpellFailure = 25,
        kTypeSaveIncrease = 26,
        kTypeSaveDecrease = 27,
        kTypeSpeedIncrease = 28,
        kTypeSpeedDecrease = 29,
        kTypeVisualEffect = 30,
        kTypeBeam = 32,
        kTypeSpellResistanceIncrease = 33,
        kTypeSpellResistanceDecrease = 34,
        kTypeAbilityIncrease = 36,
        kTypeAbilityDecrease = 37,
        kTypeExtraAttacks = 44,
        kTypeArmorClassIncrease = 48,
        kTypeArmorClassDecrease = 49,
        kTypeSpellImmunity = 50,
        kTypeCreatureVisualEffect = 54,
        kTypeSkillIncrease = 55,
        kTypeSkillDecrease = 56,
        kTypeHitPointDrift = 57,
        kTypeClientDisplayByte = 58,
        kTypeDamageShield = 61,
        kTypeStatusIcon = 67,
        kTypeVisualPlaceholder = 69,
        kTypeNonPlayerMarker = 77,
        kTypeSecondNonPlayerMarker = 88,
        kTypeUnused = 85,
        kTypeVisualAndAnimation = 105,
        kTypeSecondVisual = 106,
        kTypeAppearanceVisualEffect = 107,
    };
    // Damage and death.
    enum : std::uint16_t {
        kTypeDeath = 19,
        kTypeDamage = 38,
        kTypeRacialTypeMarker = 68,
    };
    // Healing, hit point and force point effects.
    enum : std::uint16_t {
        kTypeTemporaryHitPoints = 15,
        kTypeHeal = 39,
        kTypeLevelDrain = 82,
        kTypeBleeding = 84,
        kTypeDrainToCreator = 86,
        kTypeForcePointDrain = 90,
        kTypeForcePointBonus = 91,
        kTypeForcePointDamage = 95,
        kTypeForcePointRestore = 96,
    };
    // Links, dispels and special effects.
    enum : std::uint16_t {
        kTypeLink = 40,
        kTypeDispelAll = 51,
        kTypeDispelOne = 52,
        kTypeDisguise = 62,
        kTypeWorldPause = 64,
        kTypeBonusFeat = 83,
        kTypeRefillForce = 98,
        kTypeAssuredHit = 101,
        kTypeSpecialAttack = 104,
        kTypeFirstClassBundle = 108,
        kTypeSecondClassBundle = 109,
    };
    // Summons, areas of effect and weapon effects.
    enum : std::uint16_t {
        kTypeSummonCreature = 6,
        kTypeAreaOfEffect = 31,
        kTypeDisarm = 87,
        kTypeSummonPartyMember = 89,
        kTypeWeaponThrow = 100,
    };
    // Condition, action limit and forced movement effects.
    enum : std::uint16_t {
        kTypeCondition = 8,
        kTypeConditionState = 9,
        kTypeEntangle = 18,
        kTypeKnockdown = 20,
        kTypeSpellFailureHindrance = 21,
        kTypeActionMask = 23,
        kTypeHasteState = 41,
        kTypeSlowState = 42,
        kTypeAbilityCurse = 45,
        kTypeSilence = 46,
        kTypeDodgeHampering = 53,
        kTypeWalkOnly = 59,
        kTypePushBack = 60,
        kTypeRelocation = 79,
        kTypeVanish = 80,
        kTypeReappear = 81,
        kTypePull = 102,
        kTypePulled = 103,
    };
    // Concealment and vision.
    enum : std::uint16_t {
        kTypeConcealment = 47,
        kTypeSanctuary = 63,
        kTypeSeeConcealed = 70,
        kTypeTrueSeeing = 71,
        kTypeSeeAll = 72,
        kTypeSightImpairment = 73,
        kTypeObscured = 74,
        kTypePercentage = 75,
        kTypeSecondPercentage = 76,
    };
    // Disease and poison.
    enum : std::uint16_t {
        kTypeDisease = 5,
        kTypePoison = 35,
    };
    // The damage effect's amounts by damage type, the last the total.
    static constexpr std::int32_t kDamageTypeTableSize = 15;

    // The type's name and family; "unknown" and None outside 0..109.
    static const char* GetEffectTypeName(std::int32_t type);
    static Family GetEffectTypeFamily(std::int32_t type);

    void FillEffectTables() override;
    // Without a handler for the effect's type (types 0 and 85, the types of
    // families not registered, anything outside 1..109) the effect is not
    // kept (1).
    std::int32_t ApplyEffectByType(CQVSObject* object, CGameEffectData* effect, std::int32_t loading) override;
    // Without a handler the effect simply leaves the list (1).
    std::int32_t RemoveEffectByType(CQVSObject* object, CGameEffectData* effect) override;

    // Whether the type has an apply or a remove handler.
    bool HasApplyHandler(std::int32_t type) const;
    bool HasRemoveHandler(std::int32_t type) const;

private:
    using ApplyHandler = std::int32_t (CQVSEffectListHandler::*)(CQVSObject*, CGameEffectData*, std::int32_t);
    using RemoveHandler = std::int32_t (CQVSEffectListHandler::*)(CQVSObject*, CGameEffectData*);

    void SetHandlers(std::uint16_t type, ApplyHandler apply, RemoveHandler remove);
    void RegisterStatisticEffects();
    void RegisterVisualEffects();
    void RegisterMarkers();
    void RegisterDamageAndDeathEffects();
    void RegisterHealingEffects();
    void RegisterSpecialEffects();
    void RegisterSummonEffects();
    void RegisterConditionEffects();
    void RegisterConcealmentEffects();
    void RegisterAfflictionEffects();

    // Markers: kept as they are for the code that looks for them.
    std::int32_t ApplyKeptAsIs(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveTakenOut(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyNonPlayerMarker(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    // Regeneration: notes the current world time as its last tick; kept.
    std::int32_t ApplyRegeneration(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    // Resurrection: a raisable creature stands up with at least one hit
    // point, an emptied queue and its commands back; never kept.
    std::int32_t ApplyResurrection(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);

    // Statistic modifiers.
    std::int32_t ApplyRecompute(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveRecompute(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyAbilityModifier(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplySkillModifier(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplyArmorClassIncrease(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplyArmorClassDecrease(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveArmorClass(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyDamageImmunityIncrease(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplyDamageImmunityDecrease(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveDamageImmunity(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplySpellResistanceIncrease(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplySpellResistanceDecrease(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveSpellResistanceIncrease(CQVSObject* object, CGameEffectData* effect);
    std::int32_t RemoveSpellResistanceDecrease(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplySpeedIncrease(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplySpeedDecrease(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveSpeed(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyExtraAttacks(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveExtraAttacks(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyClientDisplayByte(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveClientDisplayByte(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyStatisticsBonus(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplySpellFailure(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveSpellFailure(CQVSObject* object, CGameEffectData* effect);

    // Damage and death (CQVSEffectListHandler_Damage.cpp).
    std::int32_t ApplyDamage(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplyDeath(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    // Kept on creatures only.
    std::int32_t ApplyRacialTypeMarker(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    // A creature busy casting that took the amount of damage holds its
    // spell with d20 against amount + spell level + 10, else loses it and
    // pays for it all the same.
    static void CheckConcentration(CQVSCreature& creature, std::int32_t amount);
    // A door or placeable destroyed by damage from the creator.
    static void BreakOpen(CQVSObject& object, ObjectId creator, std::int32_t loading);
    // Every effect goes but the equipped, the innate and those whose script
    // type "removefxondeath" lists.
    static void StripEffectsAtDeath(CQVSCreature& creature);

    // Healing, hit point and force point effects
    // (CQVSEffectListHandler_Healing.cpp).
    std::int32_t ApplyHeal(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplyTemporaryHitPoints(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    // A creature that the loss of the hit points kills dies of it.
    std::int32_t RemoveTemporaryHitPoints(CQVSObject* object, CGameEffectData* effect);
    // Kept on player characters; an instant drift starts its first period.
    std::int32_t ApplyHitPointDrift(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    // A period ends: one hit point up or down.
    std::int32_t RemoveHitPointDrift(CQVSObject* object, CGameEffectData* effect);
    // An instant bleeding is kept and starts its first 6-second period.
    std::int32_t ApplyBleeding(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    // A period ends while its bleeding lasts: one hit point lost and the
    // next period, or death.
    std::int32_t RemoveBleeding(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyDrainToCreator(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    // Drain, damage, restore (none kept) and bonus (kept).
    std::int32_t ApplyForcePoints(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveForcePointBonus(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyLevelDrain(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveLevelDrain(CQVSObject* object, CGameEffectData* effect);

    // Links, dispels and special effects (CQVSEffectListHandler_Links.cpp).
    // A link applies its two effects, which stay under its id; the link
    // itself is never kept.
    std::int32_t ApplyLink(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplyDispelAll(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplyDispelOne(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplyDisguise(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveDisguise(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyWorldPause(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveWorldPause(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyBonusFeat(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveBonusFeat(CQVSObject* object, CGameEffectData* effect);
    // Refill force, assured hit and special attack set creature flags.
    std::int32_t ApplyCreatureFlag(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveCreatureFlag(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyClassBundle(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);

    // Summons, areas of effect and weapon effects
    // (CQVSEffectListHandler_Summons.cpp).
    // A creature made from the template, brought into the world by AI
    // event 24 after the effect's delay.
    std::int32_t ApplySummonCreature(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    // A player-controlled creature placed at once; refused beside a full
    // party.
    std::int32_t ApplySummonPartyMember(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    // Both summons: the summoned creature goes.
    std::int32_t RemoveSummon(CQVSObject* object, CGameEffectData* effect);
    // An area of effect that travels with the creature.
    std::int32_t ApplyAreaOfEffect(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveAreaOfEffect(CQVSObject* object, CGameEffectData* effect);
    // The right-hand weapon flies out to each target and back.
    std::int32_t ApplyWeaponThrow(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveWeaponThrow(CQVSObject* object, CGameEffectData* effect);
    // The right-hand weapon leaves the creature; never kept.
    std::int32_t ApplyDisarm(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);

    // Condition, action limit and forced movement effects
    // (CQVSEffectListHandler_Conditions.cpp).
    // The creature's action mask narrows by int 0; a mask that goes is
    // rebuilt from those that stay.
    std::int32_t ApplyActionMask(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveActionMask(CQVSObject* object, CGameEffectData* effect);
    // A condition of kind int 0 keeps the creature's condition state (type
    // 9) at the strongest kind on it.
    std::int32_t ApplyCondition(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveCondition(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyConditionState(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveConditionState(CQVSObject* object, CGameEffectData* effect);
    // Hastes against slows: one haste state (type 41) while hastes
    // outnumber slows, one slow state (type 42) while slows do.
    std::int32_t ApplyHasteOrSlow(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveHasteOrSlow(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplySpeedState(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplyEntangle(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveEntangle(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyKnockdown(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveKnockdown(CQVSObject* object, CGameEffectData* effect);
    // The spell-failure hindrance, ability curse, silence, dodge hampering
    // and walk-only limits.
    std::int32_t ApplyLimit(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveSilence(CQVSObject* object, CGameEffectData* effect);
    std::int32_t RemoveWalkOnly(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyPushBack(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemovePushBack(CQVSObject* object, CGameEffectData* effect);
    // Pull (on the puller, the pulled creature in object 0) and its
    // follow-up 300 ms later that moves the pulled creature.
    std::int32_t ApplyPull(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    // Relocation, vanishing and reappearing through the limbo actions.
    std::int32_t ApplyLimbo(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    // The relocated creature or placeable reappears at the effect's area
    // and point.
    std::int32_t RemoveRelocation(CQVSObject* object, CGameEffectData* effect);

    // Concealment and vision (CQVSEffectListHandler_Concealment.cpp).
    // Concealment and sanctuary keep the module's list of hidden creatures;
    // a sanctuary's watchers each save once against it.
    std::int32_t ApplyConcealment(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveConcealment(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplySanctuary(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveSanctuary(CQVSObject* object, CGameEffectData* effect);
    // The vision effects set their bit of the creature's vision flags and
    // rebuild it from the others as they go; true seeing and seeing all
    // strip sight impairments of their companions, which come back as the
    // vision goes.
    std::int32_t ApplyVision(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveVision(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplySightImpairment(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveSightImpairment(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyObscured(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    // A percentage outside 1..100 is refused.
    std::int32_t ApplyPercentage(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);

    // Disease and poison (CQVSEffectListHandler_Afflictions.cpp): whether
    // the creature catches it, and the timing its ticks follow.
    std::int32_t ApplyDisease(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveDisease(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyPoison(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemovePoison(CQVSObject* object, CGameEffectData* effect);

    // Visual effects and status icons.
    std::int32_t ApplyVisualEffect(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveVisualEffect(CQVSObject* object, CGameEffectData* effect);
    std::int32_t ApplyBeam(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplyCreatureVisualEffect(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplyVisualPlaceholder(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplyVisualAndAnimation(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplySecondVisual(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplyAppearanceVisualEffect(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t ApplyStatusIcon(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveStatusIcon(CQVSObject* object, CGameEffectData* effect);
    // Sends a one-shot visual to the local player when its creature is near
    // enough to see it.
    void SendOneShotVisual(CQVSObject& object, const CGameEffectData& effect, ObjectId target,
                           std::uint8_t missIndicator, const Vector& point);

    std::array<ApplyHandler, kEffectTypeCount> m_apply{};
    std::array<RemoveHandler, kEffectTypeCount> m_remove{};
};
