// The game's rule book: the one rules object, shared by client and server
// through the rules pointer (GetRules). The client makes it when its session
// objects are made. Built once, it reads the rule tables into plain records
// (ranges, experience, feats, master feats, skills, classes, racial types,
// difficulty, base items, powers), keeps the set of open rule tables every
// subsystem reads rows from, and answers the small rule queries: dice, the
// difficulty adjustment of rolls and metamagic costs. Nothing in it changes
// after it is built.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "resources/CResName.h"

class CQVBaseItemTable;
class C2DA;
class CQVClass;
class CQVFeatEntry;
class CQVRace;
class CQVRulesTableSet;
class CQVSkillEntry;
class CQVSpellEntry;
class CQVSpellTable;

class CQVRules {
public:
    // The class id that stands for no class.
    static constexpr std::uint8_t kNoClass = 255;
    // Ranges 0-4 come from rows 0-4 of "Ranges", range 5 from row 19.
    static constexpr int kRangeCount = 6;
    // Experience thresholds of levels 0-20.
    static constexpr int kExperienceLevels = 21;
    // "DiffSettings": setting rows 0-5 for difficulty levels 0-4.
    static constexpr int kDifficultyLevels = 5;
    static constexpr int kDifficultyRows = 6;

    // Reads every rule table; a table that cannot be read leaves what it
    // would have filled at zero or its defaults.
    CQVRules();
    virtual ~CQVRules();
    CQVRules(const CQVRules&) = delete;
    CQVRules& operator=(const CQVRules&) = delete;

    // The sum of count rolls of (Zel::rand() mod sides) + 1, as a 16-bit
    // value that wraps past 65,535. No dice, or dice without sides, give 0.
    // Counts come from data: one that is negative as a signed number rolls
    // nothing, and more than 65,535 dice roll 65,535.
    static std::uint16_t RollDice(std::uint32_t count, std::int32_t sides);
    // The spell-level cost of one metamagic flag; 0 for any other value.
    static std::uint8_t GetMetaMagicLevelCost(std::uint32_t flag);
    // Raises (raise flag 1) or lowers (lower flag 1) a roll towards its
    // maximum by a percentage of the maximum, as a difficulty setting says.
    static std::int32_t AdjustRollForDifficulty(std::int32_t roll, std::int32_t maximum,
                                                std::int32_t raise, std::int32_t lower,
                                                std::int32_t percent);
    // "DiffSettings" cell of a setting row (0-5) at a difficulty level
    // (0-4); 0 outside them, as levels come from options and saves.
    std::uint8_t GetDifficultySetting(std::int32_t row, std::int32_t level) const;

    // Null for an id outside its table and for a feat whose row is absent.
    const CQVFeatEntry* GetFeat(std::uint32_t featId) const;
    const CQVClass* GetClass(std::uint32_t classId) const;
    const CQVRace* GetRace(std::uint32_t raceId) const;
    const CQVSkillEntry* GetSkill(std::uint32_t skillId) const;

    // Rows 0-4 and 19 of "Ranges"; 0.0 outside them.
    float GetPrimaryRange(int index) const;
    float GetSecondaryRange(int index) const;
    // The secondary range a power's range letter names: "T" and "P" row 1,
    // "S" 2, "M" 3, "L" 4, "W" 19; 0.0 for any other letter.
    float GetRangeForLetter(char letter) const;
    // The experience a level needs; 0 outside levels 0-20.
    std::uint32_t GetExperienceForLevel(int level) const;

    std::uint16_t GetFeatCount() const { return m_featCount; }
    // The ids of the present feats, in row order.
    std::uint16_t GetValidFeatCount() const
    {
        return static_cast<std::uint16_t>(m_validFeats.size());
    }
    std::uint16_t GetValidFeat(std::uint32_t index) const;
    std::int8_t GetMasterFeatCount() const { return m_masterFeatCount; }
    // The name and description references and the icon of a "MasterFeats"
    // row; -1 and the empty name outside the table.
    std::int32_t GetMasterFeatName(std::uint32_t index) const;
    std::int32_t GetMasterFeatDescription(std::uint32_t index) const;
    CResName GetMasterFeatIcon(std::uint32_t index) const;
    std::uint8_t GetClassCount() const { return m_classCount; }
    std::uint8_t GetRacialTypeCount() const { return m_racialTypeCount; }
    std::uint8_t GetSkillCount() const { return m_skillCount; }

    CQVBaseItemTable* GetBaseItemTable() const { return m_baseItems.get(); }
    CQVSpellTable* GetSpellTable() const { return m_spells.get(); }
    CQVRulesTableSet* GetTableSet() const { return m_tableSet.get(); }

    // The "Plot" table of the table set (column "XP", a row per plot
    // index); null before the set exists.
    const C2DA* GetPlotTable() const;

private:
    void LoadRanges();
    void LoadFeatTables();
    void LoadMasterFeats();
    void LoadExperienceTable();
    void LoadSkillTable();
    void LoadClassTable();
    void LoadRacialTypeTable();
    void LoadDifficultySettings();

    std::array<float, kRangeCount> m_primaryRanges{};
    std::array<float, kRangeCount> m_secondaryRanges{};
    std::unique_ptr<CQVBaseItemTable> m_baseItems;
    std::array<std::uint32_t, kExperienceLevels> m_experience{};
    std::unique_ptr<CQVSpellTable> m_spells;
    std::unique_ptr<CQVFeatEntry[]> m_feats;
    std::vector<std::int32_t> m_masterFeatNames;
    std::vector<std::int32_t> m_masterFeatDescriptions;
    std::vector<CResName> m_masterFeatIcons;
    std::vector<std::uint16_t> m_validFeats;
    // The counts are the tables' row counts, at most what each can hold.
    std::uint16_t m_featCount = 0;
    std::int8_t m_masterFeatCount = 0;
    std::uint8_t m_classCount = 0;
    std::uint8_t m_racialTypeCount = 0;
    std::uint8_t m_skillCount = 0;
    std::unique_ptr<CQVClass[]> m_classes;
    std::unique_ptr<CQVRace[]> m_racialTypes;
    std::unique_ptr<CQVSkillEntry[]> m_skills;
    std::unique_ptr<CQVRulesTableSet> m_tableSet;
    // Element [level][row].
    std::array<std::array<std::uint8_t, kDifficultyRows>, kDifficultyLevels> m_difficulty{};
};

// The rules pointer: null until the client makes the rules.
CQVRules* GetRules();
void SetRules(CQVRules* rules);

// The rules' skill or power entry of an id; null without rules or past the
// tables.
const CQVSkillEntry* FindSkillEntry(std::uint32_t skill);
const CQVSpellEntry* FindSpellEntry(std::int32_t spellId);

// The main-variant text of a string reference in the engine's talk table,
// as the rules' entries show their names; empty when there is no talk table.
CExoText GetRulesText(std::int32_t stringRef);
