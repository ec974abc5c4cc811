// A class of the rules (the character's profession): one row of the
// "CLASSES" table, by class id, with the per-level progressions read from
// the tables the row names: attack bonus, saving throws, feats gained, the
// feats the class grants or offers, class skills, power gain and powers
// known, armour class bonus and recommended powers. Creature statistics,
// level-up, character generation, the character sheet and the talk table's
// class tokens ask it for these values by class level.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"

class CQVRules;

// A skill as the class sees it: its class-skill value and the order in
// which the class recommends it (-1 when it does not).
struct CQVClassSkill {
    std::uint16_t skillId = 0;
    std::int32_t classSkillValue = 0;
    std::int32_t recommendedOrder = -1;
};

// A feat of the class's list. List kind 0: the class grants the feat at the
// granted level; bit 0: it may be taken with an ordinary feat choice; bit 1:
// as a class bonus feat.
struct CQVClassFeat {
    std::uint16_t featId = 0;
    std::uint8_t grantedLevel = 0;
    std::uint8_t listKind = 0;
    std::int32_t recommendedOrder = 0;
};

// A power the class may recommend, in its order for good and for evil
// alignment.
struct CQVClassSpell {
    std::uint16_t spellId = 0;
    std::int32_t goodOrder = 0;
    std::int32_t evilOrder = 0;
    std::uint8_t userType = 0;
};

class CQVClass {
public:
    // Class levels with a progression, and the levels with armour class and
    // power rows.
    static constexpr int kMaxLevels = 60;
    static constexpr int kPowerLevels = 20;
    static constexpr int kArmorClassLevels = 21;
    static constexpr std::uint8_t kNotGranted = 255;
    static constexpr std::uint8_t kNoSpellGain = 255;

    // The loaders: each reads a temporary table and replaces what an earlier
    // run of it stored. A table that cannot be read leaves zeros.
    void LoadAttackBonusTable(const CExoText& tableName);
    void LoadFeatTable(const CExoText& prefix, const CQVRules& rules);
    void LoadSavingThrowTable(const CExoText& tableName);
    void LoadSkillsTable(const CExoText& prefix);
    void LoadSpellGainTable(const CExoText& column);
    // Relies on the spell levels the spell-gain loader filled.
    void LoadSpellKnownTable(const CExoText& tableName);
    void LoadFeatGain(const CExoText& prefix);
    void LoadArmorClassTable(const CExoText& column);
    void LoadSpellsTable();

    // By class level, 1-based: 0 outside 1-60.
    std::uint8_t GetAttackBonus(int level) const;
    std::uint8_t GetFortitudeSave(int level) const;
    std::uint8_t GetReflexSave(int level) const;
    std::uint8_t GetWillSave(int level) const;
    // For levels 1-20 and a spell level below the level's spell levels; 255
    // (gain) and 0 (known) otherwise.
    std::uint8_t GetSpellGain(int level, int spellLevel) const;
    std::uint8_t GetSpellsKnown(int level, int spellLevel) const;
    // Levels 0-20; 0 outside them and for a class without the array.
    std::int8_t GetArmorClassBonus(int level) const;

    // Skills and feats. The skill and feat queries that depend on the rules
    // read them through the rules pointer.
    std::int32_t GetClassSkillValue(std::uint32_t skillId) const;
    bool CanUseSkill(std::uint32_t skillId) const;
    std::uint8_t GetFeatGrantedLevel(std::uint32_t featId) const;
    bool FindGrantedFeat(std::uint32_t featId, std::uint8_t& level) const;
    bool IsNormalFeatChoice(std::uint32_t featId) const;
    bool IsBonusFeatChoice(std::uint32_t featId) const;
    bool HasFeatInList(std::uint32_t featId) const;
    // Whether a feat the class offers as a choice still fits a level's
    // regular and bonus choices beside the feats chosen before it: feats
    // of one kind take a choice of that kind, those of either kind
    // whatever is left.
    bool FitsFeatChoices(std::uint32_t featId, std::int32_t regular, std::int32_t bonus,
                         const std::vector<std::uint16_t>& chosen) const;

    // The id of the entry the class recommends in place n; -1 when none.
    std::int32_t GetRecommendedFeat(std::int32_t n) const;
    std::int32_t GetRecommendedSkill(std::int32_t n) const;
    std::int32_t GetRecommendedSpell(bool goodSide, std::int32_t n) const;

    // The talk-table texts (main variant) of the name and lower-case name.
    CExoText GetNameText() const;
    CExoText GetLowerNameText() const;

    std::uint16_t GetClassSkillCount() const
    {
        return static_cast<std::uint16_t>(classSkills.size());
    }
    std::uint16_t GetClassFeatCount() const
    {
        return static_cast<std::uint16_t>(classFeats.size());
    }
    std::uint16_t GetClassSpellCount() const
    {
        return static_cast<std::uint16_t>(classSpells.size());
    }

    std::int32_t name = -1;
    std::int32_t lowerName = 0;
    std::int32_t pluralName = -1;
    std::int32_t description = -1;
    CExoText icon;
    std::array<std::uint8_t, kMaxLevels> attackBonus{};
    std::uint8_t hitDie = 0;
    std::uint8_t forceDie = 0;
    std::uint8_t skillPointBase = 0;
    std::array<std::uint8_t, kMaxLevels> fortitudeSave{};
    std::array<std::uint8_t, kMaxLevels> willSave{};
    std::array<std::uint8_t, kMaxLevels> reflexSave{};
    // Null for a class whose row names no armour class column.
    std::unique_ptr<std::array<std::int8_t, kArmorClassLevels>> armorClassBonus;
    // One row per level of powers known by spell level; empty before the
    // table loads.
    std::vector<std::vector<std::uint8_t>> spellsKnown;
    std::array<std::uint8_t, kPowerLevels> spellLevels{};
    std::array<std::uint8_t, kPowerLevels> spellGain{};
    std::array<std::uint8_t, kPowerLevels> bonusFeats{};
    std::array<std::uint8_t, kPowerLevels> regularFeats{};
    std::vector<CQVClassSkill> classSkills;
    std::vector<CQVClassFeat> classFeats;
    std::vector<CQVClassSpell> classSpells;
    // An ability number, 0 strength to 5 charisma.
    std::uint8_t primaryAbility = 0;
    std::array<std::uint8_t, 6> abilityValues{};
    std::uint8_t alignRestrict = 0;
    std::uint8_t alignRestrictType = 0;
    std::array<std::uint8_t, kPowerLevels> effectiveChallengeRating{};
    bool playerClass = false;
    bool spellCaster = false;

private:
    const CQVClassFeat* FindClassFeat(std::uint32_t featId) const;
};

// True for the three power-using class ids, 3, 4 and 5.
bool IsSpellcasterClassId(std::uint32_t classId);
