// One attack of a combat round: its outcome and animation timings, the
// damage per damage type, what lands on the target with it (effects, the
// attacker's own events, feedback records) and the strikes still to be
// played. The round keeps seven; the client is told of them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CGameEffectData;
class CQVMessageData;
class CResGFF;
class CScriptEventData;
struct CResGFFStruct;

// Attack outcomes of AttackResult.
enum AttackResult : std::uint8_t {
    kAttackHit = 1,
    kAttackCritical = 2,
    kAttackAutomaticHit = 3,
    kAttackMiss = 4,
    kAttackDeflected = 8,
    kAttackDeflectedWide = 9,
    kAttackDeflectedByShield = 10,
};

// The roll breakdown of the strike being resolved, in the order the
// feedback reports it; the statistics code fills it.
struct CQVSStrikeDetails {
    static constexpr int kModifierCount = 19;
    static constexpr int kArmourBreakdownCount = 8;
    static constexpr int kDamageBreakdownCount = 16;

    // The places of the attack terms in modifiers, of the defence terms in
    // armourBreakdown and of the damage terms in damageBreakdown, in the
    // order the attack report sends them.
    enum AttackTerm : int {
        kAtkStrengthModifier,
        kAtkDexterityModifier,
        kAtkSpecialModifier,
        kAtkBaseAttackBonus,
        kAtkOffHand,
        kAtkTwoWeaponBasePenalty,
        kAtkLightWeaponReduction,
        kAtkFeatReduction,
        kAtkTwoWeaponFeat,
        kAtkDuelingBonus,
        kAtkDuelingFeat,
        kAtkGoodAim,
        kAtkTrainingBonus,
        kAtkWeaponFocus,
        kAtkEffectBonus,
    };
    enum DefenceTerm : int {
        kDefArmorAC,
        kDefDexterityUsed,
        kDefDexterityModifier,
        kDefClassAC,
        kDefNaturalAC,
        kDefDodgeAC,
        kDefDuelingAC,
        kDefDisabledPenalty,
    };
    enum DamageTerm : int {
        kDmgBaseRoll,
        kDmgBonus,
        kDmgUnused,
        kDmgSneakAttack,
        kDmgStrength,
        kDmgSpecialization,
        kDmgEffectBonus,
    };

    // Zero, except the save result (none) and the breakdowns (-1).
    void Reset();

    std::uint8_t d20Roll = 0;
    std::int8_t attackBonus = 0;
    std::array<std::uint8_t, kModifierCount> modifiers{};
    std::int32_t natural20 = 0;
    std::int32_t natural1 = 0;
    std::uint8_t threatRangeStart = 0;
    std::int32_t threatened = 0;
    std::uint8_t confirmationRoll = 0;
    std::int32_t confirmed = 0;
    std::uint8_t criticalReported = 0;
    std::uint8_t criticalMultiplier = 0;
    std::int8_t armourClass = 0;
    std::array<std::int8_t, kArmourBreakdownCount> armourBreakdown{};
    std::array<std::int16_t, kDamageBreakdownCount> damageBreakdown{};
    std::uint8_t saveType = 0;
    std::uint8_t specialEffectKind = 0;
    std::uint8_t saveKind = 0;
    std::uint8_t saveRoll = 0;
    std::uint8_t saveEffectBonus = 0;
    std::uint8_t baseSave = 0;
    std::uint8_t saveTotal = 0;
    std::uint8_t saveDifficulty = 0;
    // -1 (255) when no save was rolled.
    std::int8_t saveResult = 0;
    std::int32_t specialEffectResisted = 0;
    std::int32_t saveRecordPresent = 0;
    std::uint8_t deflectRoll = 0;
    std::uint8_t deflectAttackerTotal = 0;
    std::uint8_t deflectFeat = 0;
    std::uint8_t deflectFeatBonus = 0;
    std::uint8_t deflectEffectBonus = 0;
    std::uint8_t deflectResult = 0;
    std::uint8_t defenderBaseAttack = 0;
    std::uint8_t defenderAbilityBonus = 0;
    std::uint8_t defenderTotal = 0;
};

// Damage per damage type: entry n for the type with flag bit n (0-13),
// entry 14 untyped base damage; -1 means none.
inline constexpr int kDamageListSize = 15;
using DamageList = std::array<std::int16_t, kDamageListSize>;

// One strike of a melee attack or one shot of a ranged burst, waiting for
// its moment in the attack animation.
struct CQVSStrikeEntry {
    std::int32_t strikeIndex = 0;
    std::uint8_t attackResult = 0;
    std::uint16_t attackType = 0;
    std::uint8_t weaponAttackType = 0;
    std::int32_t timeOffset = 0;
    std::int32_t isAttack = 0;
    std::int32_t hitOrDeflected = 0;
    std::int32_t ranged = 0;
    std::int32_t reactionDelay = 0;
    float rangedTargetX = 0.0f;
    float rangedTargetY = 0.0f;
    float rangedTargetZ = 0.0f;
    std::int32_t switchMask = 0;
    DamageList damage{};
    CQVSStrikeDetails details;
};

// A term of the damage reduction noted while an attack resolves with its
// details asked for: the points taken off, the kind of reduction (2 for a
// resistance feat) and the damage flags it applied to.
struct CQVSDamageNote {
    std::int32_t value = 0;
    std::int32_t kind = 0;
    std::uint32_t damageFlags = 0;
};

class CQVSAttackRecord {
public:
    CQVSAttackRecord();
    ~CQVSAttackRecord();
    CQVSAttackRecord(const CQVSAttackRecord&) = delete;
    CQVSAttackRecord& operator=(const CQVSAttackRecord&) = delete;

    // Ready for a new round: no outcome, no damage, nothing pending.
    void Reset();
    // Adds damage of one type (a one-bit flag) to the type's entry: an entry
    // with no damage yet takes the amount (0 for a negative one), one with
    // damage keeps at least 1. With addToTotal the untyped total entry grows
    // by the amount too. A flag outside the damage types changes no typed
    // entry.
    void AddDamage(std::int32_t damageFlag, std::int32_t amount, std::int32_t addToTotal);
    // The damage of the first flag present, in the order 4, 5, 6, 7, 8, 3,
    // 9, 10, 11, 12, 0, 1, 2, 13 of their bits; 0 when none is.
    std::int32_t GetDamageOfFlags(std::uint32_t flags) const;
    // The untyped entry takes a negative amount as it is, else adds it.
    void AddBaseDamage(std::int32_t amount);
    // The type's entry becomes the amount (0 when negative).
    void SetDamageOfType(std::uint32_t damageFlag, std::int32_t amount);
    // The sum of the positive typed entries (the untyped one not counted).
    std::int32_t GetTotalDamage() const;
    void Save(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // Every field defaults to 0; damage entries past the fifteenth are
    // ignored.
    void Load(const CResGFF& file, const CResGFFStruct& gffStruct);

    // ---- The strikes still to be played, in the order of their moments in
    // the attack animation. Pushing moves the record's damage list into the
    // entry (the record's entries become -1).
    void PushMeleeStrike(std::int32_t index, std::int32_t timeOffset);
    void PushRangedShot(std::int32_t index, std::int32_t timeOffset, std::int32_t isAttack, std::int32_t hit,
                        std::int32_t switchMask);
    // A copy of the first entry; an entry of defaults (damage all -1) when
    // none is queued.
    CQVSStrikeEntry PeekStrike() const;
    void PopStrike();
    bool HasStrikes() const { return !strikeQueue.empty(); }
    // The first entry's outcome, attack type, weapon kind, ranged point,
    // reaction delay, is-attack flag, damage and roll details back into the
    // record (the defaults when none is queued).
    void RestoreStrike();
    // The first strike is due with the remaining pause: its moment lies
    // before the animation's length less the pause (moment 0 when none is
    // queued).
    bool IsStrikeDue(std::int32_t remainingPause) const;

    std::uint8_t attackGroup = 0;
    std::int32_t strikeIsAttack = 0;
    std::uint16_t animationLength = 0;
    ObjectId reactObject = 0;
    std::uint16_t reactionDelay = 0;
    std::uint16_t reactionAnimation = 0;
    std::uint16_t reactionAnimLength = 0;
    std::uint32_t missedBy = 0;
    DamageList damage{};
    std::uint8_t weaponAttackType = 0;
    std::uint8_t attackMode = 0;
    std::uint8_t concealment = 0;
    std::int32_t rangedAttack = 0;
    std::int32_t sneakAttack = 0;
    std::int32_t killingBlow = 0;
    std::int32_t coupDeGrace = 0;
    std::int32_t criticalThreat = 0;
    std::int32_t attackDeflected = 0;
    // Set when the attack held its target in a condition (the kind is the
    // strike details' special effect kind).
    std::int32_t conditionInflicted = 0;
    std::uint8_t attackResult = 0;
    std::uint16_t attackType = 0;
    float rangedTargetX = 0.0f;
    float rangedTargetY = 0.0f;
    float rangedTargetZ = 0.0f;
    ObjectId ammoItem = 0;
    CExoText attackDebugText;
    CExoText damageDebugText;
    std::vector<std::unique_ptr<CGameEffectData>> effectsOnTarget;
    std::vector<std::unique_ptr<CScriptEventData>> selfEvents;
    std::vector<std::unique_ptr<CQVMessageData>> pendingMessages;
    std::vector<CQVSStrikeEntry> strikeQueue;
    CQVSStrikeDetails strikeDetails;
    // Reduction terms noted for the attack's detail report; emptied with
    // the record.
    std::vector<CQVSDamageNote> damageNotes;
};
