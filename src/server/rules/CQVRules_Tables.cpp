// The rules object's record tables: feats and master feats, skills, classes
// and racial types, each read once into plain records when the rules are
// built.
#include <limits>

#include "resources/C2DA.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRace.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSkillEntry.h"
#include "server/rules/RuleTableReads.h"

using RuleTableReads::IntAlways;
using RuleTableReads::LoadedTable;
using RuleTableReads::RowReader;
using RuleTableReads::RowsThatFit;

namespace {

// The most rows each count can hold: a longer table loads the rows that fit.
constexpr int kMaxFeats = std::numeric_limits<std::uint16_t>::max();
// LoadMasterFeats keeps its count in a signed byte, so 127 rows is the top. A count of 128 would
// become -128 there, and the size_t made from it would ask for lists of an enormous length.
constexpr int kMaxMasterFeats = std::numeric_limits<std::int8_t>::max();
// Skills, classes and racial types count their rows in one byte. With 255 rows at most the highest
// row is 254, so class id 255 stays free to mark an empty class slot.
constexpr int kMaxEntries8 = std::numeric_limits<std::uint8_t>::max();

// Ability names in ability-number order, as key abilities and primary
// abilities name them, and the class table's columns of ability values.
constexpr const char* kAbilityNames[] = {"STR", "DEX", "CON", "INT", "WIS", "CHA"};
// The position in this list is the index into a class's abilityValues, so "Con" at 2 must stay in
// step with "CON" above. The two lists are kept apart because AbilityNumberOf compares upper-case
// cell text while these are column labels.
constexpr const char* kAbilityColumns[] = {"Str", "Dex", "Con", "Int", "Wis", "Cha"};

// The ability number of an exact, upper-case ability name; -1 for any other
// text.
int AbilityNumberOf(const CExoText& text)
{
    // The position found is the ability number: "WIS" gives 4.
    for (int ability = 0; ability < static_cast<int>(std::size(kAbilityNames)); ++ability) {
        if (text == kAbilityNames[ability]) {
            return ability;
        }
    }
    // Each caller picks its own fallback for -1: LoadSkillRow turns it into 0, LoadClassTable
    // leaves the class's primary ability as it was.
    return -1;
}

// Runs only for rows whose name could be read, on an entry still holding the values it was made
// with. LoadFeatTables relies on this to leave unnamed rows at those values.
void LoadFeatRow(const RowReader& cells, CQVFeatEntry& feat)
{
    feat.description = cells.Int("Description");
    const CExoText icon = cells.Text("Icon");
    // A row without an icon keeps the one the entry was made with.
    if (!icon.IsEmpty()) {
        feat.icon = icon;
    }
    feat.category = cells.Int("Category");
    feat.maxChallengeRating = cells.Int("MaxCR");
    // The minimums are cut to one byte: a cell of -1 would be held as 255 and one of 256 as 0, so
    // the table has to stay within 0 to 255.
    feat.minAttackBonus = static_cast<std::uint8_t>(cells.Int("MinAttackBonus"));
    feat.minCharacterLevel = static_cast<std::uint8_t>(cells.Int("MinCharLevel"));
    feat.minStrength = static_cast<std::uint8_t>(cells.Int("MinSTR"));
    feat.minDexterity = static_cast<std::uint8_t>(cells.Int("MinDEX"));
    feat.minIntelligence = static_cast<std::uint8_t>(cells.Int("MinINT"));
    feat.minWisdom = static_cast<std::uint8_t>(cells.Int("MinWIS"));
    cells.IntWhenRead("PrereqFeat1", feat.prereqFeat1);
    cells.IntWhenRead("PrereqFeat2", feat.prereqFeat2);
    // These columns count from 0, so the first is "OrReqFeat0" and the label's number is the array
    // index itself.
    for (int index = 0; index < CQVFeatEntry::kAlternativePrereqCount; ++index) {
        CExoText label;
        label.Format("OrReqFeat%d", index);
        cells.IntWhenRead(label.GetChars(), feat.orReqFeats[index]);
    }
    cells.IntWhenRead("REQSKILL", feat.requiredSkill);
    cells.IntWhenRead("SUCCESSOR", feat.successor);
    // Only the row-present bit is carried over; every other bit is built afresh from the cells and
    // stored in one go at the end. A new flag must be added to this local, since a bit set
    // directly in feat.flags would be overwritten.
    std::uint8_t flags = feat.flags & CQVFeatEntry::kRowPresent;
    // This column must be exactly 1, while the other flags look at bit 0 alone: a cell of 3 sets
    // kAllClassesCanUse but would not set kGainMultiple.
    if (cells.Int("GainMultiple") == 1) {
        flags |= CQVFeatEntry::kGainMultiple;
    }
    // "MinSpellLvl" is read for its place in the row but sets nothing.
    if ((cells.Int("AllClassesCanUse") & 1) != 0) {
        flags |= CQVFeatEntry::kAllClassesCanUse;
    }
    cells.IntWhenRead("SpellId", feat.spellId);
    cells.IntWhenRead("UsesPerDay", feat.usesPerDay);
    // Row 0 is a real master feat, so a cell that gives no number needs its own mark instead of 0.
    if (!cells.IntWhenRead("MASTERFEAT", feat.masterFeat)) {
        feat.masterFeat = CQVFeatEntry::kNoMasterFeat;
    }
    std::int32_t targetSelf = 0;
    if (cells.IntWhenRead("TargetSelf", targetSelf) && (targetSelf & 1) != 0) {
        flags |= CQVFeatEntry::kTargetSelf;
    }
    if ((cells.Int("HostileFeat") & 1) != 0) {
        flags |= CQVFeatEntry::kHostileFeat;
    }
    feat.flags = flags;
}

void LoadSkillRow(const RowReader& cells, CQVSkillEntry& skill)
{
    skill.name = cells.Int("Name");
    skill.description = cells.Int("Description");
    skill.icon = cells.Text("Icon");
    // Bit 0 of each flag column's value.
    const auto flag = [&cells](const char* label, std::uint8_t bit) {
        return (cells.Int(label) & 1) != 0 ? bit : std::uint8_t{0};
    };
    std::uint8_t flags = flag("Untrained", CQVSkillEntry::kUntrained);
    // A name that is no ability gives -1, which is raised to 0, so such a skill is keyed to
    // Strength. "DEX" gives 1 and passes unchanged.
    skill.keyAbility = std::max(AbilityNumberOf(cells.Text("KeyAbility")), 0);
    flags |= flag("ArmorCheckPenalty", CQVSkillEntry::kArmorCheckPenalty);
    flags |= flag("AllClassesCanUse", CQVSkillEntry::kAllClassesCanUse);
    skill.category = cells.Int("Category");
    skill.maxChallengeRating = cells.Int("MaxCR");
    flags |= flag("HostileSkill", CQVSkillEntry::kHostileSkill);
    flags |= flag("NPCCanUse", CQVSkillEntry::kNPCCanUse);
    flags |= flag("TinnikCanUse", CQVSkillEntry::kTinnikCanUse);
    skill.flags = flags;
}

void LoadRaceRow(const RowReader& cells, CQVRace& race)
{
    race.name = cells.Int("Name");
    race.converName = cells.Int("ConverName");
    race.converNameLower = cells.Int("ConverNameLower");
    race.pluralName = cells.Int("NamePlural");
    race.description = cells.Int("Description");
    cells.IntWhenRead("Biography", race.biography);
    cells.IntWhenRead("Favored", race.favoredClass);
    // Read into a local first because the record holds a yes or no: any value but 0 counts as yes,
    // and a cell that cannot be read leaves the record's own setting.
    std::int32_t playerRace = 0;
    if (cells.IntWhenRead("PlayerRace", playerRace)) {
        race.playerRace = playerRace != 0;
    }
    // The adjustments are signed bytes, so a penalty such as -2 survives the cast; endurance below
    // is unsigned and could not hold one.
    race.strengthAdjust = static_cast<std::int8_t>(cells.Int("STRAdjust"));
    race.dexterityAdjust = static_cast<std::int8_t>(cells.Int("DEXAdjust"));
    race.intelligenceAdjust = static_cast<std::int8_t>(cells.Int("INTAdjust"));
    race.charismaAdjust = static_cast<std::int8_t>(cells.Int("CHAAdjust"));
    race.wisdomAdjust = static_cast<std::int8_t>(cells.Int("WISAdjust"));
    race.constitutionAdjust = static_cast<std::int8_t>(cells.Int("CONAdjust"));
    race.endurance = static_cast<std::uint8_t>(cells.Int("Endurance"));
    race.age = cells.Int("Age");
    race.appearance = static_cast<std::uint16_t>(cells.Int("Appearance"));
    const CExoText featsTable = cells.Text("FeatsTable");
    if (!featsTable.IsEmpty()) {
        race.LoadFeatTable(featsTable);
    }
}

} // namespace

// A feat's id is its row number, both in m_feats and in the creatures' feat lists. Rows are
// therefore never packed together, and m_validFeats lists the ones that hold a feat.
void CQVRules::LoadFeatTables()
{
    {
        // The braces end this table's life before LoadMasterFeats opens its own.
        const LoadedTable table{CResName("Feat")};
        // The limit of 65535 rows makes 65534 the highest feat id, which keeps 0xFFFF free as the
        // "no feat" answer of the creature statistics.
        m_featCount = static_cast<std::uint16_t>(RowsThatFit(*table, kMaxFeats));
        m_feats = std::make_unique<CQVFeatEntry[]>(m_featCount);
        // The list is appended to below, so without this a second load would list each feat twice.
        m_validFeats.clear();
        m_validFeats.reserve(m_featCount);
        // Older tables name their feats in a "Feat" column.
        int nameColumn = table->FindColumn("Name");
        if (nameColumn < 0) {
            nameColumn = table->FindColumn("Feat");
        }
        for (int row = 0; row < m_featCount; ++row) {
            CQVFeatEntry& feat = m_feats[row];
            // The name decides whether a row is a feat at all. With rows 0, 1 and 2 and no name in
            // row 1, m_validFeats becomes 0, 2 and m_feats[1] stays as a gap with its row-present
            // bit cleared.
            if (!RuleTableReads::IntWhenRead(*table, row, nameColumn, feat.name)) {
                feat.flags &= static_cast<std::uint8_t>(~CQVFeatEntry::kRowPresent);
                continue;
            }
            m_validFeats.push_back(static_cast<std::uint16_t>(row));
            LoadFeatRow(RowReader(*table, row), feat);
        }
    }
    LoadMasterFeats();
}

void CQVRules::LoadMasterFeats()
{
    const LoadedTable table{CResName("MasterFeats")};
    m_masterFeatCount = static_cast<std::int8_t>(RowsThatFit(*table, kMaxMasterFeats));
    const auto count = static_cast<std::size_t>(m_masterFeatCount);
    // The three lists run in parallel under one master feat number, so they must share one length.
    // Assigning replaces old contents, so a reload keeps no earlier rows.
    m_masterFeatNames.assign(count, 0);
    m_masterFeatDescriptions.assign(count, 0);
    m_masterFeatIcons.assign(count, CResName());
    // The columns are looked up once here, so that the loop reads by index and does not search for
    // a label in every row.
    const int name = table->FindColumn("STRREF");
    const int description = table->FindColumn("DESCRIPTION");
    const int icon = table->FindColumn("ICON");
    for (int row = 0; row < m_masterFeatCount; ++row) {
        m_masterFeatNames[row] = IntAlways(*table, row, name);
        m_masterFeatDescriptions[row] = IntAlways(*table, row, description);
        m_masterFeatIcons[row] = RuleTableReads::TextAlways(*table, row, icon);
    }
}

void CQVRules::LoadSkillTable()
{
    const LoadedTable table{CResName("Skills")};
    m_skillCount = static_cast<std::uint8_t>(RowsThatFit(*table, kMaxEntries8));
    // Every entry is value-initialized, so whatever a row does not set keeps the default of its
    // type.
    m_skills = std::make_unique<CQVSkillEntry[]>(m_skillCount);
    for (int row = 0; row < m_skillCount; ++row) {
        LoadSkillRow(RowReader(*table, row), m_skills[row]);
    }
}

void CQVRules::LoadClassTable()
{
    const LoadedTable table{CResName("CLASSES")};
    m_classCount = static_cast<std::uint8_t>(RowsThatFit(*table, kMaxEntries8));
    m_classes = std::make_unique<CQVClass[]>(m_classCount);
    for (int row = 0; row < m_classCount; ++row) {
        const RowReader cells(*table, row);
        CQVClass& entry = m_classes[row];
        entry.name = cells.Int("Name");
        entry.skillPointBase = static_cast<std::uint8_t>(cells.Int("SkillPointBase"));
        entry.lowerName = cells.Int("Lower");
        entry.pluralName = cells.Int("Plural");
        entry.description = cells.Int("Description");
        entry.icon = cells.Text("Icon");
        entry.hitDie = static_cast<std::uint8_t>(cells.Int("HitDie"));
        entry.forceDie = static_cast<std::uint8_t>(cells.Int("ForceDie"));

        // Each named table loads in this order: the powers known need the
        // spell levels the power gain fills.
        const auto named = [&cells](const char* label, auto load) {
            // A class that names no table skips that load, and the entry keeps what it was made
            // with.
            const CExoText text = cells.Text(label);
            if (!text.IsEmpty()) {
                load(text);
            }
        };
        named("AttackBonusTable",
              [&entry](const CExoText& text) { entry.LoadAttackBonusTable(text); });
        // This load also gets the rules object, which is still being filled at this point:
        // anything it reads from there has to be loaded before the class table.
        named("FeatsTable",
              [&entry, this](const CExoText& text) { entry.LoadFeatTable(text, *this); });
        named("SavingThrowTable",
              [&entry](const CExoText& text) { entry.LoadSavingThrowTable(text); });
        named("SkillsTable", [&entry](const CExoText& text) { entry.LoadSkillsTable(text); });
        named("SpellGainTable", [&entry](const CExoText& text) { entry.LoadSpellGainTable(text); });
        named("SpellKnownTable",
              [&entry](const CExoText& text) { entry.LoadSpellKnownTable(text); });
        named("FeatGain", [&entry](const CExoText& text) { entry.LoadFeatGain(text); });
        named("ArmorClassColumn",
              [&entry](const CExoText& text) { entry.LoadArmorClassTable(text); });
        // Takes no name from the row and so runs for every class, after all the named tables.
        entry.LoadSpellsTable();

        // One local serves both flags; each is looked at only after its own read succeeded, so the
        // first value cannot pass into the second.
        std::int32_t flag = 0;
        if (cells.IntWhenRead("PlayerClass", flag)) {
            entry.playerClass = flag != 0;
        }
        if (cells.IntWhenRead("SpellCaster", flag)) {
            entry.spellCaster = flag != 0;
        }
        cells.IntWhenRead("AlignRestrict", entry.alignRestrict);
        cells.IntWhenRead("AlignRstrctType", entry.alignRestrictType);
        const int primary = AbilityNumberOf(cells.Text("PrimaryAbil"));
        if (primary >= 0) {
            entry.primaryAbility = static_cast<std::uint8_t>(primary);
        }
        for (int ability = 0; ability < static_cast<int>(std::size(kAbilityColumns)); ++ability) {
            entry.abilityValues[ability] =
                static_cast<std::uint8_t>(cells.Int(kAbilityColumns[ability]));
        }
        // The columns count levels from 01 with two digits, the array from 0: index 0 reads
        // "EffCRLvl01" and index 9 reads "EffCRLvl10".
        for (int level = 0; level < CQVClass::kPowerLevels; ++level) {
            CExoText label;
            label.Format("EffCRLvl%02d", level + 1);
            entry.effectiveChallengeRating[level] =
                static_cast<std::uint8_t>(cells.Int(label.GetChars()));
        }
    }
}

// The row number is the racial type that a creature's Race names, so rows keep their places here
// too.
void CQVRules::LoadRacialTypeTable()
{
    const LoadedTable table{CResName("RacialTypes")};
    m_racialTypeCount = static_cast<std::uint8_t>(RowsThatFit(*table, kMaxEntries8));
    m_racialTypes = std::make_unique<CQVRace[]>(m_racialTypeCount);
    for (int row = 0; row < m_racialTypeCount; ++row) {
        LoadRaceRow(RowReader(*table, row), m_racialTypes[row]);
    }
}
