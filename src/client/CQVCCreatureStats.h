// The client's copy of a creature's statistics: names, race, alignment,
// abilities, classes and levels, hit points, armour class, saves, skills,
// feats, known powers, portrait and combat information. The server's
// updates fill it; the character sheet, character generation, level-up, the
// action menu and the talk table's creature tokens read it. While the
// player builds or levels a character the screens edit it here, and the
// recomputing setters derive what depends on an edit with the rules the
// server uses, so the screens show the result before anything is sent.
//
// The class spans three sources: CQVCCreatureStats.cpp (the sheet's values
// and their recomputation), _LevelUp.cpp (the skill, feat and power choices
// of character generation and level-up) and _Powers.cpp (the action menu's
// powers).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "resources/CQVTlkTableHooks.h"
#include "resources/CResName.h"
#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVRules.h"

class CClientExoApp;
class CQVCCreature;
class CQVCObject;
class CQVClass;
class CQVFeatEntry;
class CQVRace;
class CQVSpellEntry;

// Uses of a feat counted today.
struct CQVCFeatUses {
    std::uint16_t featId = 0;
    std::uint16_t uses = 0;
};

// One action offered for an object: by the creature's action menu, the
// heads-up display's columns and the pointer's click on the target.
struct CQVCActionMenuEntry {
    // Bit 0 of flags: the entry can be used; bits 1-4: why not.
    static constexpr std::uint32_t kUsable = 0x01;
    static constexpr std::uint32_t kReasonShift = 1;
    static constexpr std::uint32_t kReasonMask = 0x1E;
    // Readers of the action id mask it with this.
    static constexpr std::uint32_t kActionMask = 0x0FFFFFFF;

    // What performs the action: called on the target's client object with
    // the client, the action id and the party leader. The target's class
    // gives it (a creature's talk, a door's open, ...), so that it is only
    // ever called on an object of that class.
    using Callback = void (CQVCObject::*)(CClientExoApp& client, std::uint32_t action, CQVCCreature* leader);

    CExoText text;
    std::uint32_t actionId = 0;
    Callback callback = nullptr;
    ObjectId target = kInvalidObjectId;
    CResName icon;
    std::uint32_t flags = 0;
    // The repeat count the heads-up display shows.
    std::uint32_t count = 0;

    std::uint32_t GetReason() const { return (flags & kReasonMask) >> kReasonShift; }
    // Back to an empty entry: no text, action, callback, target or icon.
    void Clear() { *this = CQVCActionMenuEntry(); }
};

class CQVCCreatureStats : public CTlkCreature {
public:
    static constexpr std::uint8_t kClassSlotCount = 2;
    static constexpr std::uint16_t kDefaultRace = 6;
    static constexpr std::uint16_t kNoFeat = 0xFFFF;
    static constexpr std::uint16_t kNoPortrait = 0xFFFF;

    // One class slot, as the server's.
    struct ClassSlot {
        // Only the level-0 list is used by the client.
        std::array<std::vector<std::int32_t>, 2> KnownSpells{};
        std::uint8_t SpellsPerDayLeft = 0;
        std::uint8_t ClassId = CQVRules::kNoClass;
        std::uint8_t ClassLevel = 0;
    };

    // Sizes the skill arrays by the rules' skill count (none without rules).
    CQVCCreatureStats();
    ~CQVCCreatureStats() override;
    CQVCCreatureStats(const CQVCCreatureStats&) = delete;
    CQVCCreatureStats& operator=(const CQVCCreatureStats&) = delete;

    // The talk table's creature tokens.
    // First and last name joined by one space, or whichever of the two is
    // set.
    CExoText GetFullName() const override;
    CExoText GetFirstName() const override { return FirstName; }
    CExoText GetLastName() const override { return LastName; }
    // The race text, or the name of the racial type when it is empty.
    CExoText GetRaceText() const override;
    CExoText GetRaceConverNameText() const override;
    CExoText GetRaceConverNameLowerText() const override;
    // The class in slot 0 or 1; 255 for any other slot.
    std::uint8_t GetClassId(std::uint8_t slot) const;
    // The level in slot 0 or 1; 0 for any other slot.
    std::uint8_t GetClassLevel(std::uint8_t slot) const override;
    CExoText GetClassNameText(std::uint8_t slot) const override;
    CExoText GetClassLowerText(std::uint8_t slot) const override;
    // The main-variant text of string reference 0, whatever the slot.
    CExoText GetDefaultTokenText(std::uint8_t slot) const override;
    CExoText GetPlaceholderText() const;
    std::int16_t GetGoodEvil() const override { return GoodEvil; }
    std::uint8_t GetGender() const override { return Gender; }

    // The sheet's values.
    // The sum of the used slots' levels; a slot beyond 1 counts none.
    std::uint8_t GetTotalLevel() const;
    // The class of the last used slot; 255 without one.
    std::uint8_t GetCurrentClass() const;
    std::uint8_t GetTotalAttackBonus() const;
    // The base hit points and the hit die of the class in the last used
    // slot, before Constitution: a new character's hit points.
    std::int32_t GetHitDiceTotal() const;
    std::int16_t GetArmorClass() const { return ArmorClass; }
    std::int16_t GetMaxHitPoints() const { return MaxHitPoints; }
    static std::int8_t GetAbilityModifier(std::uint8_t score);
    // 0 for a skill not below the skill count.
    std::int32_t GetSkillRank(std::uint32_t skill) const;
    std::uint16_t GetFeatAt(std::uint32_t index) const;
    bool HasFeatInList(std::uint16_t feat) const;
    // In FeatList, BonusFeatList or the pending feats; never 0xFFFF.
    bool HasFeat(std::uint16_t feat, const std::vector<std::uint16_t>* pending) const;
    std::int32_t GetKnownSpellAt(std::uint8_t slot, std::int32_t level, std::uint32_t index) const;
    std::int32_t GetKnownSpellCount(std::uint8_t slot, std::int32_t level) const;
    std::uint8_t GetSpellsPerDayLeft(std::uint8_t slot, std::int32_t level) const;
    // Each used slot's class name with its level in brackets, slots after
    // the first preceded by the separator.
    CExoText GetClassDescription(char separator) const;

    // Plain setters of what the server's updates bring.
    void SetFirstName(const CExoText& name) { FirstName = name; }
    void SetLastName(const CExoText& name) { LastName = name; }
    // The race text shown in place of the racial type's name.
    void SetSubrace(const CExoText& subrace) { RaceText = subrace; }
    const CExoText& GetSubrace() const { return RaceText; }
    void SetRace(std::uint16_t race) { Race = race; }
    std::uint16_t GetRace() const { return Race; }
    void SetGender(std::uint8_t gender) { Gender = gender; }
    void SetGoodEvil(std::int16_t goodEvil) { GoodEvil = goodEvil; }
    // The hit points and force points a creature update brings, and its
    // health band (0-5).
    void SetHitPoints(std::int16_t current, std::int16_t base, std::int16_t baseCurrent, std::int16_t maximum);
    void SetForcePoints(std::int16_t current, std::int16_t base, std::int16_t bonus, std::int16_t maximum);
    // A slot's class and level; ignored for a slot other than 0 or 1.
    void SetClass(std::uint8_t slot, std::uint8_t classId, std::uint8_t level);
    void SetClassId(std::uint8_t slot, std::uint8_t classId);
    void SetClassLevel(std::uint8_t slot, std::uint8_t level);
    void SetFeatUses(std::uint16_t feat, std::uint16_t uses);
    // Powers the spell table knows, in slot 0 or 1's level-0 list.
    void AddKnownSpell(std::uint8_t slot, std::int32_t power);
    void RemoveKnownSpell(std::uint8_t slot, std::int32_t power);
    void ClearKnownSpells(std::uint8_t slot);
    void ClearAllKnownSpells();
    void ClearFeatLists();
    void ClearSkills();
    // Takes the server's record in place of the one held.
    void SetCombatInfo(std::unique_ptr<CQVCombatInfoData> record);

    // Setters that recompute what depends on them.
    void SetBaseStrength(std::uint8_t value);
    // With keepOtherArmorClass the armour class keeps what is not
    // Dexterity's; without it the armour class is 10 plus Dexterity's part.
    void SetBaseDexterity(std::uint8_t value, std::int32_t keepOtherArmorClass);
    // A new character of total level 1 gets its first level's hit points.
    void SetBaseConstitution(std::uint8_t value);
    void SetBaseIntelligence(std::uint8_t value);
    void SetBaseWisdom(std::uint8_t value);
    void SetBaseCharisma(std::uint8_t value);
    void ChangeClass(std::uint8_t slot, std::uint8_t classId);
    void ChangeClassLevel(std::uint8_t slot, std::uint8_t level);
    void RecomputeReflex();
    void RecomputeFortitude();
    void RecomputeWill();
    void RecomputeSkillValues();
    // The rank, and the value shown: rank plus the key ability's modifier
    // when the skill is usable untrained or ranked, else 0.
    void SetSkillRank(std::uint32_t skill, std::uint8_t rank);
    void UpdateCombatInfo();
    void SetPortraitId(std::uint16_t id);
    // With alignmentVariant, the portraits row's darker picture for a
    // GoodEvil of 40 or below; Portrait otherwise.
    CResName GetPortraitResName(std::int32_t alignmentVariant) const;
    // Whether the portrait's medium picture exists; if not, the name
    // becomes the stand-in portrait of the gender.
    static bool EnsurePortraitExists(CResName& name, std::int32_t female);

    // Skills as the level-up screens price them (_LevelUp.cpp): 1 a class
    // skill, 2 cross-class, 0 not buyable (negated without positive).
    std::int32_t GetSkillCost(std::uint32_t skill, std::int32_t positive) const;
    bool CanUseSkill(std::uint32_t skill) const;
    void RecomputeSkillPoints();
    bool IncreaseSkillRank(std::uint32_t skill);
    void DecreaseSkillRank(std::uint32_t skill, std::uint8_t lowestRank);
    void AutoAssignSkills(std::uint8_t classId, std::int32_t anySkill);
    // The feats of the race (a new character) or of the current class at
    // its level, into FeatList and the output.
    void GrantLevelFeats(std::vector<std::int32_t>* output);
    void GetFeatsGainedThisLevel(std::int32_t& ordinary, std::int32_t& bonus) const;
    bool MeetsFeatPrerequisites(std::uint16_t feat, const std::vector<std::uint16_t>* pending) const;
    bool HasRequiredFeats(const CQVFeatEntry& feat, const std::vector<std::uint16_t>* pending) const;
    bool CanSelectFeat(std::uint16_t feat, std::int32_t ordinary, std::int32_t bonus,
                       const std::vector<std::uint16_t>* pending) const;
    // The choices of this level left unused.
    std::int32_t AutoSelectFeats(std::uint8_t classId, std::vector<std::uint16_t>& output, std::int32_t useOrdinary,
                                 std::int32_t useBonus) const;
    std::int32_t GetPowersGainedThisLevel() const;
    bool MeetsPowerPrerequisites(const CQVSpellEntry& power, const std::vector<std::int32_t>* pending) const;
    bool CanSelectPower(std::int32_t power, std::int32_t allowed, const std::vector<std::int32_t>* pending) const;
    // The number of powers of this level.
    std::int32_t AutoSelectPowers(std::vector<std::int32_t>& output) const;

    // The action menu's powers (_Powers.cpp): the best power of each group
    // of the kind (1 hostile, 2 passive, 3 friendly), marked usable or with
    // the reason it is not.
    void AppendPowerActions(std::vector<CQVCActionMenuEntry>& entries, std::int32_t kind, std::int32_t currentPoints,
                            std::uint32_t exclusionMask, std::uint32_t itemMask, float squaredDistance) const;
    void AppendSlotPowerActions(std::uint8_t slot, std::vector<CQVCActionMenuEntry>& entries, std::int32_t kind,
                                std::int32_t currentPoints, std::int16_t alignment, std::uint32_t exclusionMask,
                                std::uint32_t itemMask, float squaredDistance) const;
    // The rules' secondary range of a power's range letter; 0 for an
    // unknown letter.
    static float GetRangeForLetter(char letter);

    CExoText FirstName;
    CExoText LastName;
    std::uint16_t Race = kDefaultRace;
    CExoText RaceText;
    std::uint8_t Gender = 0;
    std::uint8_t ClassCount = 1;
    std::uint8_t AdjustedStr = 8;
    std::uint8_t AdjustedDex = 8;
    std::uint8_t AdjustedCon = 8;
    std::uint8_t AdjustedInt = 8;
    std::uint8_t AdjustedWis = 8;
    std::uint8_t AdjustedCha = 8;
    std::uint8_t Str = 0;
    std::uint8_t Dex = 0;
    std::uint8_t Con = 0;
    std::uint8_t Int = 0;
    std::uint8_t Wis = 0;
    std::uint8_t Cha = 0;
    std::uint8_t DexModBonus = 0;
    // What effects add to each ability (Str to Cha), and how much less the
    // worn armour lets Dexterity count, as the character sheet shows them.
    std::array<std::int8_t, 6> AbilityEffectBonuses{};
    std::int8_t DexterityArmourCut = 0;
    std::uint32_t Experience = 0;
    std::uint8_t BaseAttackBonus = 0;
    std::int32_t BaseAttackFlag = 0;
    // The first class's hit die, before Constitution.
    std::uint16_t BaseHitPoints = 0;
    std::int16_t CurrentHitPoints = 0;
    std::int16_t MaxHitPoints = 0;
    std::int16_t BaseCurrentHitPoints = 0;
    std::int16_t CurrentForcePoints = 0;
    std::int16_t BaseForcePoints = 0;
    std::int16_t BonusForcePoints = 0;
    std::int16_t MaxForcePoints = 0;
    std::uint8_t HealthBand = 0;
    // The subrace's row beside its text.
    std::uint8_t SubraceIndex = 0;
    std::int16_t ArmorClass = 0;
    // Set once a character of total level 1 is no longer being made.
    std::int32_t NotNewCharacter = 0;
    std::int8_t Fortitude = 0;
    std::int8_t Will = 0;
    std::int8_t Reflex = 0;
    std::unique_ptr<CQVCombatInfoData> CombatInfo = std::make_unique<CQVCombatInfoData>();
    std::int32_t CombatInfoReceived = 0;
    CResName Portrait;
    std::int16_t GoodEvil = 50;
    // Rank plus the key ability's modifier, as shown.
    std::vector<std::int8_t> SkillValues;
    std::vector<std::uint8_t> SkillRanks;
    // The ranks bought, without what items and effects add.
    std::vector<std::uint8_t> BaseSkillRanks;
    std::uint8_t StartingPackage = 0;
    std::uint16_t AbilityPoints = 0;
    std::uint16_t SkillPoints = 0;
    std::vector<std::uint16_t> FeatList;
    std::vector<std::uint16_t> BonusFeatList;
    std::vector<std::unique_ptr<CQVCFeatUses>> FeatUses;
    std::array<ClassSlot, kClassSlotCount> Classes{};
    std::uint16_t PortraitId = kNoPortrait;
    // The appearance row character generation chose with the portrait.
    std::uint16_t AppearanceType = 0;

protected:
    // The entries of the rules, each null outside its table.
    static const CQVClass* ClassEntry(std::uint8_t classId);
    const CQVRace* RaceEntry() const;
    std::uint8_t GetCurrentClassLevel() const;
    // The modifier of a skill's key ability, Dexterity's with its bonus.
    std::int32_t KeyAbilityModifier(std::int32_t ability) const;
    // Whether a used slot's class can use the skill.
    bool SomeClassCanUseSkill(std::uint32_t skill) const;
    // The race's adjustment of an ability score, 0 without a race.
    std::int8_t RaceAdjustment(std::int8_t CQVRace::*adjustment) const;

private:
    std::uint8_t UsedSlotCount() const;
    std::int8_t DexterityPart() const;
    std::int8_t SumClassSave(std::uint8_t (CQVClass::*save)(int) const) const;
};
