// The rule figures of one server creature, as opposed to its place in the
// world: names and description, race and gender, two class slots with their
// levels and known powers, the six abilities with their cached modifiers,
// feats, skill ranks, force points, alignment, experience, appearance
// numbers, the armour-class and resistance totals that generic effects keep,
// the start positions of the effect types in the creature's effect list and
// the combat information the character sheet shows. The creature makes it
// with itself as owner and deletes it with itself; combat, scripts, messages
// and the GUI's server look-ups reach it through the creature.
//
// The class spans several sources by concern: CQVSCreatureStatistics.cpp
// (members and plain accessors), _Abilities.cpp (effective abilities,
// modifiers and saving throws), _Immunities.cpp (immunities and class
// saves), _Movement.cpp (movement rate, regeneration, force resistance and
// sheet values), _Powers.cpp (force uses per day), _Weapons.cpp (critical
// multiplier and damage range), _Combat.cpp (armour class, attack and
// damage of one attack), _CombatInfo.cpp (the combat information summary),
// _File.cpp (creature file fields).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "resources/CExoLocText.h"
#include "resources/CResName.h"

class CGameEffectData;
class CQVClass;
class CQVCombatInfoData;
class CQVFeatEntry;
class CQVSpellEntry;
class CScriptTalentData;
class CResGFF;
struct CResGFFStruct;
class CQVSCreature;
class CQVSItem;
class CQVSLevelStats;
class CQVSObject;

// A feat with uses per day and the uses made of it today.
struct CQVSFeatUse {
    std::uint16_t featId = 0;
    std::uint8_t usesMade = 0;
};

// One class slot: the class, its level and the powers it knows.
class CQVSClassSlot {
public:
    static constexpr int kSpellLevels = 2;

    // Appends a power to the level-0 list unless it is there; any other
    // spell level takes nothing.
    void InsertKnownSpell(std::uint8_t spellLevel, std::uint32_t spellId);
    // Takes the first occurrence of a power out of the level-0 list.
    void RemoveKnownSpell(std::uint32_t spellId);

    // Only the level-0 list is ever filled.
    std::array<std::vector<std::uint32_t>, kSpellLevels> KnownSpells{};
    std::uint8_t SpellsPerDayLeft = 0;
    std::uint8_t SpellsPerDayMax = 0;
    // 255 for an empty slot.
    std::uint8_t ClassId = 255;
    std::uint8_t ClassLevel = 0;
    // Levels lost to level drain.
    std::uint8_t LostLevels = 0;
};

// A power the creature can use without knowing it.
struct CQVSSpecialAbility {
    std::uint32_t spellId = 0;
    // 1 when ready.
    std::int32_t ready = 1;
    std::uint8_t casterLevel = 0;
};

class CQVSCreatureStatistics {
public:
    static constexpr std::uint8_t kNoClass = 255;
    static constexpr int kClassSlots = 2;
    static constexpr std::uint16_t kNoFeat = 0xFFFF;
    // The racial type of a new creature.
    static constexpr std::uint16_t kDefaultRace = 6;
    // Ability numbers, as ability effects and level records name them.
    enum Ability : std::uint8_t {
        kStrength = 0,
        kDexterity = 1,
        kConstitution = 2,
        kIntelligence = 3,
        kWisdom = 4,
        kCharisma = 5,
        kAbilityCount = 6,
    };
    // Entries 1 to 27 of the effect index.
    static constexpr int kEffectIndexEntries = 28;
    // Alignment groups, as effects restricted to one name them.
    static constexpr std::int32_t kAlignmentNeutral = 1;
    static constexpr std::int32_t kAlignmentGood = 2;
    static constexpr std::int32_t kAlignmentEvil = 3;

    // Needs the rules published: the skill ranks are sized by their skill
    // count.
    explicit CQVSCreatureStatistics(CQVSCreature* creature);
    ~CQVSCreatureStatistics();
    CQVSCreatureStatistics(const CQVSCreatureStatistics&) = delete;
    CQVSCreatureStatistics& operator=(const CQVSCreatureStatistics&) = delete;

    CQVSCreature* GetCreature() const { return Creature; }

    // Names and classes.
    CExoText GetFullName() const;
    // 255 for a slot not below ClassCount.
    std::uint8_t GetClassId(std::int32_t slot) const;
    // Never below 0; 0 for a slot not below ClassCount.
    std::uint8_t GetClassLevel(std::int32_t slot, std::int32_t subtractLost) const;
    std::uint8_t GetLostLevels(std::int32_t slot) const;
    // The sum of the used slots' levels, wrapping at 256.
    std::uint8_t GetTotalLevel(std::int32_t subtractLost) const;
    bool HasSpellcasterClass() const;
    CExoText GetClassNameText(std::int32_t slot) const;

    // Alignment: 3 at 40 or below, 1 below 60, else 2.
    std::int32_t GetAlignmentGroup() const;
    // Clamped to 0..100; the creature then refreshes its alignment bonus
    // and the combat information is rebuilt.
    void AdjustGoodEvil(std::int32_t amount);

    // Feats: held when in FeatList or BonusFeatList.
    bool HasFeat(std::uint16_t feat) const;
    // A feat the "feat" table lacks is refused.
    void AddFeat(std::uint16_t feat);
    // Takes the feat out of FeatList and its use record away.
    void RemoveFeat(std::uint16_t feat);
    // 0xFFFF outside the list.
    std::uint16_t GetFeatAt(std::int32_t index) const;
    std::uint16_t GetSecondaryFeatAt(std::int32_t index) const;
    // Uses of the feat left today: 0 when the rules have no such feat or
    // the creature does not hold it; 100 for a feat without a daily limit,
    // and never above 100.
    std::uint8_t GetRemainingFeatUses(std::uint16_t feat) const;
    // Counts one more use of the feat today.
    void UseFeat(std::uint16_t feat);

    // The skill figure of every skill check: the stored rank with the skill
    // effects, the key ability's modifier and the feat chain's bonus, in
    // -127..127; the stored rank alone with baseOnly. 0 for an unknown skill
    // and for an untrained one that needs training.
    std::int8_t GetSkillRank(std::uint8_t skill, CQVSObject* versus, std::int32_t baseOnly) const;
    // The bonus of the placeable the creature talks with; 0 when it talks
    // with none.
    std::int32_t PlaceableSkillBonus() const;

    // Level records exist only for a player character; null otherwise and
    // outside the list.
    CQVSLevelStats* GetLevelStats(std::int32_t index) const;

    // Abilities, modifiers and saving throws.
    static std::int8_t GetAbilityModifier(std::uint8_t value);
    // Effective scores: base, ability effects and the race's adjustment; at
    // least 3.
    std::uint8_t GetStrength() const;
    std::uint8_t GetDexterity() const;
    std::uint8_t GetConstitution() const;
    std::uint8_t GetIntelligence() const;
    std::uint8_t GetWisdom() const;
    std::uint8_t GetCharisma() const;
    std::uint8_t GetAbility(std::uint8_t ability) const;
    std::int8_t GetStrengthEffectBonus() const;
    std::int8_t GetDexterityEffectBonus() const;
    std::int8_t GetConstitutionEffectBonus() const;
    std::int8_t GetIntelligenceEffectBonus() const;
    std::int8_t GetWisdomEffectBonus() const;
    std::int8_t GetCharismaEffectBonus() const;
    std::int8_t GetAbilityEffectBonus(std::uint8_t ability) const;
    // The Dexterity modifier armour class and attacks use: capped by the
    // body armour's "DEXBONUS" when asked, never positive while disabled.
    std::int8_t GetDexterityModifier(std::int32_t applyArmorCap) const;
    std::int8_t GetFortitudeSave(std::int32_t baseOnly) const;
    std::int8_t GetWillSave(std::int32_t baseOnly) const;
    std::int8_t GetReflexSave(std::int32_t baseOnly) const;
    // Recomputes the cached modifier of one ability from its effective
    // score.
    void RefreshAbilityModifier(std::uint8_t ability);

    // Immunities and class saves.
    // Whether an immunity effect (type 22) holds the kind against the versus
    // creature; without one only immunities against every race and
    // alignment group count.
    bool IsImmuneTo(std::int32_t kind, const CQVSCreature* versus) const;
    static std::int32_t GetImmunityRow(std::int32_t effectType, std::int32_t parameter);
    bool CheckEffectImmunity(CGameEffectData* effect) const;
    std::int8_t GetClassFortitudeSave() const;
    std::int8_t GetClassWillSave() const;
    std::int8_t GetClassReflexSave() const;

    // Movement, regeneration and effect-set values.
    void SetMovementRate(std::uint32_t row);
    std::int32_t TakeWholeHitPointRegen(float amount);
    std::int32_t TakeWholeForceRegen(float amount);
    void SetForceResistanceBonus(std::uint8_t value);
    void SetForceResistancePenalty(std::uint8_t value);
    // Keeps no value: spell failure stays 0.
    void SetSpellFailure(std::uint32_t value);
    // ForceResistanceBonus less the penalty; 0 when negative.
    std::int32_t GetForceResistance() const;
    std::int32_t GetNaturalAC() const;
    // The damage the character sheet shows for a weapon, or unarmed.
    static void GetDamageRange(CQVSCreature* creature, CQVSItem* weapon, std::int32_t& least,
                               std::int32_t& greatest, std::int32_t offHand, std::int32_t withEffects);

    // Force powers.
    // The per-day maxima of the force-using slots from their classes.
    void RecomputeSpellsPerDay();
    // Known powers (_Powers.cpp). A power joins a used slot's level-0 list
    // when the spell table has it; a player character learns powers only in
    // a force-using class.
    void AddKnownSpell(std::int32_t slot, std::uint32_t spellId);
    // Whether the rules' spell table has the id.
    static bool SpellTableHas(std::uint32_t spellId);
    // 0 for a slot not below ClassCount.
    std::int32_t GetKnownSpellCount(std::int32_t slot, std::int32_t spellLevel) const;
    // -1 for a slot not below ClassCount, a level other than 0 or an index
    // past the list.
    std::int32_t GetKnownSpell(std::int32_t slot, std::int32_t spellLevel, std::int32_t index) const;
    // Known in the level's list of a used slot; with payable, the spendable
    // force points must reach its cost too.
    bool HasKnownSpell(std::int32_t spellLevel, std::uint32_t spellId, std::int32_t payable) const;
    // The uses left today of a used slot when the flag is 0; 0 otherwise.
    std::uint8_t GetSpellsPerDayLeft(std::int32_t slot, std::int32_t flag) const;
    // Special abilities, in the order added.
    void AddSpecialAbility(std::uint32_t spellId, std::uint8_t ready, std::uint8_t casterLevel);
    bool HasReadySpecialAbility(std::uint32_t spellId) const;
    // The first entry of the spell and caster level whose ready value
    // differs takes the new one.
    void SetSpecialAbilityReady(std::uint32_t spellId, std::int32_t ready, std::uint8_t casterLevel);
    // 255 when the creature has no such ability.
    std::uint8_t GetSpecialAbilityCasterLevel(std::uint32_t spellId) const;
    // The critical multiplier of the on-hand or off-hand weapon; 2 without
    // one.
    std::uint8_t GetCriticalMultiplier(std::int32_t offHand) const;

    // Creature files (_File.cpp): the statistics' fields of the
    // creature's struct. Load answers kLoadOk or the code of the first
    // failure, keeping what it read before it; a file's "Race" and
    // "Class" must name rows of the rules.
    static constexpr std::int32_t kLoadOk = 0;
    static constexpr std::int32_t kLoadBadRace = 1524;
    static constexpr std::int32_t kLoadBadPerception = 1525;
    static constexpr std::int32_t kLoadEmptyClassList = 1526;
    static constexpr std::int32_t kLoadBadClass = 1527;
    static constexpr std::int32_t kLoadNoClass = 1528;
    std::int32_t Load(const CResGFF& file, const CResGFFStruct& gffStruct);
    // False when a field could not be written.
    bool Save(CResGFF& file, const CResGFFStruct& gffStruct) const;
    bool SaveLists(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // The powers the class slots know ("KnownList0" of each "ClassList"
    // element); read after Load from the same struct. Powers the spell
    // table lacks are left out.
    void ReadKnownSpells(const CResGFF& file, const CResGFFStruct& gffStruct);

    // Experience and levels (_Experience.cpp).
    // A value below the experience held is refused; with apply, level
    // records kept beyond the level are replayed while the experience
    // allows, and a player steering the creature hears that it can level
    // up.
    void SetExperience(std::uint32_t value, std::int32_t apply);
    void AddExperience(std::uint32_t amount);
    // Below the highest level, with the experience of the next level, and
    // neither dead nor down.
    bool CanLevelUp() const;
    std::uint32_t GetExperienceForNextLevel() const;
    // The first threshold of the table above the experience held; 0 when
    // none is.
    std::uint32_t GetNextLevelThreshold() const;
    // Applies the record when the creature can level up; false otherwise,
    // the caller keeping the record.
    bool LevelUp(std::unique_ptr<CQVSLevelStats> record);
    // Applies a level record already among the level records; a record of
    // a third class, with both slots taken, is refused: false, nothing
    // changed.
    bool ApplyLevelUp(CQVSLevelStats& record);
    // Takes back the level the record (one of LevelStats) gave and deletes
    // the record; the damage taken stays, and a slot at level 0 keeps it.
    void RemoveLevel(CQVSLevelStats* record);
    // A further class slot (the second overwritten once both are used) of
    // the class at the level.
    void AddClass(std::uint8_t classId, std::uint8_t level);
    // Ignored for a slot not below ClassCount.
    void SetLostLevels(std::int32_t slot, std::uint8_t count);
    // The base abilities with their modifiers; Intelligence, Wisdom and
    // Charisma recompute the uses per day. SetCon with hitPoints keeps the
    // damage taken as the maximum moves.
    void SetStr(std::uint8_t value);
    void SetDex(std::uint8_t value);
    void SetInt(std::uint8_t value);
    void SetWis(std::uint8_t value);
    void SetCha(std::uint8_t value);
    void SetCon(std::uint8_t value, std::int32_t hitPoints);
    // Levels the creature up in its last class while its experience
    // allows: the class's ability, hit and force dice, skill points, granted
    // feats and the recommended ranks, feats and powers; with show the
    // player sees the total level over the creature.
    void AutoLevelUp(std::int32_t show);
    // The choice rules of a level in the last used class: chosen holds what
    // was already picked at this level. All answer false without a used
    // class slot.
    bool CanChooseFeat(std::uint16_t feat, std::int32_t regular, std::int32_t bonus,
                       const std::vector<std::uint16_t>& chosen) const;
    bool MeetsFeatRequirements(std::uint16_t feat, const std::vector<std::uint16_t>* chosen) const;
    bool HasPrerequisiteFeats(const CQVFeatEntry& feat, const std::vector<std::uint16_t>* chosen) const;
    bool CanChoosePower(std::uint32_t spell, std::int32_t number, const std::vector<std::uint32_t>& chosen) const;
    bool MeetsPowerRequirements(const CQVSpellEntry& spell, const std::vector<std::uint32_t>& chosen) const;

    // Talents (_Talents.cpp): a power (kind 0), feat (1) or skill (2) the
    // creature can use now.
    bool CanUseTalent(std::int32_t kind, std::int32_t id) const;
    // The first usable, active use power of the spell among the equipped
    // items, then among the carried items that cannot be worn.
    bool HasItemSpell(std::int32_t spellId, std::int32_t& propertyIndex) const;
    bool FindItemWithSpell(std::int32_t spellId, ObjectId& item, std::int32_t& propertyIndex) const;
    // A usable talent of the category into talent: at random among all with
    // best -1, else among those of the highest "MaxCR". Exclusion kind 0
    // keeps the excluded spell out, 1 the excluded feat (with id -1: every
    // spell); the inclusion value changes no choice.
    bool PickTalent(std::uint16_t category, std::int32_t best, CScriptTalentData& talent, std::int32_t inclusion,
                    std::int32_t exclusionKind, std::int32_t excludedId) const;

    // The figures of one attack (_Combat.cpp). Each term goes into the
    // attacker's current attack record, and while the server's combat
    // debug flag is on a line of it into the record's breakdown text.
    // The armour class against the attacker, with the touch flag without
    // what is worn; without an attacker the terms that need none, nothing
    // recorded.
    std::int16_t ComputeArmorClass(CQVSCreature* attacker, std::int32_t touch) const;
    // 1 to 3 by the dueling feats while one weapon is held in one hand and
    // nothing in the other; the feat that gave it into feat.
    std::int32_t GetDuelingBonus(std::uint16_t* feat) const;
    // Over the used class slots, lost levels not subtracted.
    std::int32_t GetBaseAttackBonus() const;
    // The character sheet's second attack flag; this game has none.
    std::int32_t GetAltAttackFlag() const { return 0; }
    std::int32_t GetClassArmorClass() const;
    std::int32_t GetSpecialAttackToHitModifier() const;
    // The attack modifier of the current attack against the target (may
    // be null).
    std::int32_t GetAttackModifierVersus(CQVSCreature* target) const;
    // Power attack and special attack damage; records the Strength and
    // specialization terms.
    std::int8_t GetDamageBonus(CQVSCreature* target, std::int32_t offHand) const;
    // The damage of a hit on the target (may be null), through its
    // immunity, resistance and reduction; never below 0.
    std::int16_t GetDamageRoll(CQVSObject* target, std::int32_t offHand, std::int32_t critical, std::int32_t sneak,
                               std::int32_t maximise, std::int32_t record) const;
    std::int32_t RollUnarmedDamage(const CQVSObject* target) const;
    // +1 for a weapon of the creature's focus feat, +2 of its
    // specialization feat.
    std::int32_t GetWeaponFocusBonus(const CQVSItem* weapon) const;
    std::int32_t GetWeaponSpecializationBonus(const CQVSItem* weapon) const;
    // One size below the creature's, or a weapon that fills both hands.
    bool IsLightWeapon(const CQVSItem* weapon) const;

    // The combat information summary (_CombatInfo.cpp): rebuilds the
    // record from the equipment and the attack and damage effects.
    void UpdateCombatInformation();
    // The modifiers of a hand without an opponent.
    std::int32_t GetMeleeAttackModifier(std::int32_t hand, std::int32_t includeBase, std::int32_t skipTwoWeapon,
                                        std::int32_t useOnHand) const;
    std::int32_t GetMeleeDamageModifier(std::int32_t hand) const;
    std::int32_t GetRangedAttackModifier(std::int32_t offHandPenalty, std::int32_t includeBase) const;
    // The whole attack bonus of a melee or a ranged attack with what is
    // held, without an opponent.
    std::int32_t GetMeleeAttackBonus() const { return GetMeleeAttackModifier(0, 1, 0, 0); }
    std::int32_t GetRangedAttackBonus() const { return GetRangedAttackModifier(0, 1); }
    std::int32_t GetRangedDamageModifier() const;
    // The lowest d20 roll that threatens a critical hit.
    std::int32_t GetCriticalThreatRoll(std::int32_t hand) const;

    // Fixed answers the combat round, hearing test and update writer read.
    std::int32_t GetBaseAttackCount() const { return 1; }
    std::int32_t GetHearingModifierVersus(CQVSObject*) const { return 0; }
    std::int32_t GetUnarmedStyleFlag() const { return 0; }

    // The effect index: for an indexed effect type, the position in the
    // creature's type-sorted effect list where walks over that type begin.
    // Entry 0 for a type without one.
    static std::int32_t GetEffectIndexEntry(std::int32_t effectType);
    // 0 for a type without an entry.
    std::uint16_t GetEffectListStart(std::int32_t effectType) const;
    // Ignored for a type without an entry.
    void SetEffectListStart(std::int32_t effectType, std::uint16_t position);

    // The members, named as creature files and rules name them.
    std::vector<std::uint16_t> FeatList;
    std::vector<std::unique_ptr<CQVSFeatUse>> FeatUses;
    // Feats granted by effects of type 83.
    std::vector<std::uint16_t> BonusFeatList;
    CQVSCreature* Creature;
    // One record per level gained; the first is made with the statistics.
    std::vector<std::unique_ptr<CQVSLevelStats>> LevelStats;
    CExoLocText FirstName;
    CExoLocText LastName;
    CResName Conversation;
    std::int32_t Interruptable = 1;
    CExoLocText Description;
    std::int32_t Age = 0;
    // 0-4.
    std::uint8_t Gender = 0;
    std::uint32_t Experience = 0;
    // The creature's own field (CQVSCreature::statisticsIsPC), which its AI
    // tick reads without reaching the statistics; statistics made without a
    // creature keep it in m_detachedIsPC.
    std::int32_t& IsPC;
    std::int32_t FactionID = -1;
    // The faction the creature joined as it loaded: the player faction, its
    // saved faction, or faction 1 when the saved one is gone.
    std::int32_t StartingFactionID = -1;
    float ChallengeRating = 0.0f;
    std::uint8_t StartingPackage = 0;
    // Used class slots, 0 to 2.
    std::uint8_t ClassCount = 1;
    std::array<CQVSClassSlot, kClassSlots> Classes{};
    // A row of the racial type table; read only below its row count.
    std::uint16_t Race = kDefaultRace;
    CExoText Subrace;
    std::uint8_t SubraceIndex = 0;
    std::uint8_t Str = 0;
    std::int8_t StrMod = 0;
    std::uint8_t Dex = 0;
    std::int8_t DexMod = 0;
    std::uint8_t Con = 0;
    std::int8_t ConMod = 0;
    std::uint8_t Int = 0;
    std::int8_t IntMod = 0;
    std::uint8_t Wis = 0;
    std::int8_t WisMod = 0;
    std::uint8_t Cha = 0;
    std::int8_t ChaMod = 0;
    std::uint8_t NaturalAC = 0;
    // The armour value of the equipped body armour.
    std::uint8_t ArmorBaseAC = 0;
    // The strongest generic increase and decrease of each armour-class kind
    // from effects of types 48 and 49; dodge increases add up.
    std::int8_t ACArmorBonus = 0;
    std::int8_t ACArmorPenalty = 0;
    std::int8_t ACDeflectionBonus = 0;
    std::int8_t ACDeflectionPenalty = 0;
    std::int8_t ACShieldBonus = 0;
    std::int8_t ACShieldPenalty = 0;
    std::int8_t ACNaturalBonus = 0;
    std::int8_t ACNaturalPenalty = 0;
    std::int8_t ACDodgeBonus = 0;
    std::int8_t ACDodgePenalty = 0;
    // The sum of the amounts of effects of type 24.
    std::uint8_t EffectStatBonus = 0;
    std::unique_ptr<CQVCombatInfoData> CombatInfo;
    std::uint32_t SpellFailure = 0;
    std::uint8_t ForceResistanceBonus = 0;
    std::uint8_t ForceResistancePenalty = 0;
    std::int16_t ForcePointsBase = 0;
    std::int16_t CurrentForce = 0;
    // Spent before CurrentForce.
    std::int16_t ForcePointsBonus = 0;
    std::vector<CQVSSpecialAbility> SpecialAbilities;
    // Entry n for the type GetEffectIndexEntry maps to n; entry 0 unused.
    std::array<std::uint16_t, kEffectIndexEntries> EffectIndex{};
    std::uint16_t AIState = 0;
    std::uint16_t SkillPoints = 0;
    // One base rank per skill of the rules.
    std::vector<std::int8_t> SkillRanks;
    CResName Portrait;
    // 0 evil to 100 good.
    std::int16_t GoodEvil = 0;
    std::uint8_t Color_Skin = 0;
    std::uint8_t Color_Hair = 0;
    std::uint8_t Color_Tattoo1 = 0;
    std::uint8_t Color_Tattoo2 = 0;
    std::uint16_t Appearance_Type = 0;
    std::uint8_t Phenotype = 0;
    std::uint8_t Appearance_Head = 0;
    std::uint8_t DuplicatingHead = 255;
    std::int32_t UseBackupHead = 0;
    std::uint8_t Tail = 0;
    std::uint8_t Wings = 0;
    // A row of "CreatureSpeed" with its two speeds.
    std::uint32_t MovementRate = 0;
    float RunRate = 0.0f;
    float WalkRate = 0.0f;
    std::int8_t fortbonus = 0;
    std::int8_t willbonus = 0;
    std::int8_t refbonus = 0;
    CExoText Deity;
    // Fractions of a point carried to the next regeneration.
    float HitPointRegenRemainder = 0.0f;
    float ForceRegenRemainder = 0.0f;

    // Who may use a skill, and force point spending
    // (CQVSCreatureStatistics_Uses.cpp).
    // A skill usable untrained needs a class that can use it; any other
    // needs ranks. Skills 100 to 102 are forms of skill 1.
    bool CanUseSkill(std::uint32_t skill) const;
    void SetSkillRank(std::uint8_t skill, std::int8_t rank);
    // The spendable force points reach the spell's cost.
    bool HasPointsForSpell(std::int32_t spellId, std::int32_t slot) const;
    // Takes the cost from the bonus points first; false for an unknown
    // spell.
    bool SpendForcePoints(std::int32_t spellId);
    std::int32_t GetForcePointCost(std::int32_t spellId) const;

private:
    // The talent pickers, each filling talent from its own source.
    bool PickSpecialAbilityTalent(std::uint16_t category, std::int32_t best, CScriptTalentData& talent) const;
    bool PickKnownSpellTalent(std::int32_t slot, std::uint16_t category, std::int32_t best, std::int32_t excludedId,
                              CScriptTalentData& talent) const;
    bool PickItemTalent(std::uint16_t category, std::int32_t best, CScriptTalentData& talent) const;
    bool PickFeatTalent(std::uint16_t category, std::int32_t best, std::int32_t excludedId,
                        CScriptTalentData& talent) const;
    // Bit 3 of the allowed-action mask: powers, of the creature or of its
    // items, can be used.
    bool MayUsePowers() const;
    // The category is tested only while the creature stands in an area.
    bool InAreaCategoryMatches(std::uint16_t category, std::uint32_t entry) const;
    // Every use power an item may cast for the creature: the equipped
    // items' (flag set) in slot order, then those of the carried items.
    void ForEachItemPower(const std::function<void(CQVSItem&, std::int32_t, bool)>& visit) const;

    std::int32_t ReadClassList(const CResGFF& file, const CResGFFStruct& gffStruct);
    // The creature's two perception ranges from their "Ranges" row: 12 for
    // a player character, else "PerceptionRange" (11: the appearance's
    // "PERCEPTIONDIST").
    std::int32_t ReadPerceptionRanges(const CResGFF& file, const CResGFFStruct& gffStruct);
    // Hit points and force points with the feats that raise them.
    void ReadPoints(const CResGFF& file, const CResGFFStruct& gffStruct);
    // "LvlStatList": one level record per level held.
    void ReadLevelStats(const CResGFF& file, const CResGFFStruct& gffStruct);
    bool SaveLevelStats(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // The class slot, or null when the slot is not below ClassCount.
    const CQVSClassSlot* UsedSlot(std::int32_t slot) const;
    // A base ability with its modifier and, for Intelligence, Wisdom and
    // Charisma, the uses per day; ability 6 (none) changes nothing.
    void SetBaseAbility(std::uint8_t ability, std::uint8_t value);
    void ChangeBaseAbility(std::uint8_t ability, std::int32_t step);
    // The automatic level-up's picks for a level of the class: ranks of the
    // recommended skills bought from points (the points left returned),
    // recommended feats and powers into the record.
    std::int32_t ChooseSkillRanks(const CQVClass& entry, std::int32_t before, std::int32_t points,
                                  CQVSLevelStats& record) const;
    void ChooseFeats(const CQVClass& entry, std::int32_t gained, CQVSLevelStats& record) const;
    void ChoosePowers(const CQVClass& entry, const CQVSClassSlot& slot, CQVSLevelStats& record) const;
    // The class of the last used slot; null without one.
    const CQVClass* LevelClass() const;
    // The module hears of a player character's level-up (script event 37).
    void SignalPlayerLevelUp() const;
    // The base score and cached modifier of an ability.
    std::uint8_t BaseAbility(std::uint8_t ability) const;
    std::int8_t* CachedModifier(std::uint8_t ability);
    // The race's adjustment of an ability; 0 when Race names no racial type.
    std::int8_t RaceAdjustment(std::uint8_t ability) const;
    // The saving-throw effect bonus of a save type (1 Fortitude, 2 Reflex,
    // 3 Will).
    std::int32_t SaveEffectBonus(std::int32_t saveType) const;
    // The denied form of the cached Dexterity modifier.
    std::int8_t EffectiveDexterityModifier() const;
    // A damage die adjusted for the difficulty between this creature and
    // the target.
    std::int32_t AdjustDamageForDifficulty(std::int32_t roll, std::int32_t greatest, const CQVSObject* target) const;
    // The base attack bonus and the attack effects of a hand.
    std::int32_t BaseAttackTerms(std::int32_t offHand) const;
    // The bonus the save feats give, the best of them.
    std::int32_t SaveFeatBonus() const;
    std::int8_t ClassSave(std::uint8_t (CQVClass::*save)(int) const) const;
    // The feedback of an immunity kind to the creator and the immune
    // creature.
    void SendImmunityFeedback(const CGameEffectData& effect, std::int32_t kind) const;

    // IsPC of statistics made without a creature.
    std::int32_t m_detachedIsPC = 1;
};
