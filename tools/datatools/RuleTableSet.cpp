/*
 * Builds a set of 2DA rule tables in memory, together with the texts their cells refer to, and
 * writes the tables as ".2da" files. BuildRuleTableSet first creates the listed tables with
 * columns alone; the Make functions then fill them through a SetMaker, which hands out string
 * references as it stores texts. A second group of functions works on the finished RuleTableSet
 * and adds rows and columns that need no new text. Most rows go in through SetCells, which finds
 * columns by name and creates missing rows and columns. Order matters: SetMaker::Table replaces a
 * table's column list, and references follow the order of the Text calls.
 */
#include "datatools/RuleTableSet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <vector>

#include "datatools/DataFolder.h"
#include "datatools/KeymapTable.h"
#include "datatools/WalkmeshBuilder.h"

namespace DataTools {

namespace {

using Columns = std::vector<std::string>;
using Cells = std::map<std::string, std::string>;

// "GameEffects": a label, then the immunity kinds 0 to 32 in columns 1 to 33.
Columns GameEffectsColumns()
{
    Columns columns = {"Label"};
    for (int kind = 0; kind <= 32; ++kind) {
        char label[16];
        // Two digits with a leading zero, so kind 5 gives "Immunity05". The longest label takes 11
        // of the 16 bytes, terminator included.
        std::snprintf(label, sizeof label, "Immunity%02d", kind);
        columns.push_back(label);
    }
    return columns;
}

// The open set's tables, with the columns the engine reads of them. Those
// the rules also read into records ("ranges", "feat", "spells") get their
// content below.
const std::map<std::string, Columns>& SetTableColumns()
{
    // Built on the first call and shared afterwards. The names are in lower case because they
    // become file names and because later steps look tables up by lower-case names; a key in
    // another case would end up as a second table. A table that no later step fills is written
    // with its columns and no rows.
    static const std::map<std::string, Columns> columns = {
        {"appearance", {"LABEL",        "ABORTONPARRY",  "BACKUPHEAD",         "CameraHeightOffset",
                        "CAMERASPACE",  "CREPERSPACE",   "DisableInjuredAnim", "DRIVEACCl",
                        "DriveAnimRun", "DriveAnimWalk", "DriveMaxSpeed",      "ENVMAP",
                        "FootstepType", "HEAD_ARC_H",    "HEAD_ARC_V",         "HEADBONE",
                        "HEADTRACK",    "HEIGHT",        "HITRADIUS",          "hitdist",
                        "GROUNDTILT",   "MODELTYPE",     "NORMALHEAD",         "PERSPACE",
                        "RACE",         "RUNDIST",       "SIZECATEGORY",       "SoundAppType",
                        "WALKDIST",     "MOVERATE",
                        // How long a corpse stays, and fades, after death.
                        "DestroyObjectDelay", "FadeDelayOnDeath"}},
        {"gender", {"NAME", "GENDER"}},
        {"loadscreens", {"Label", "BMPResRef", "MusicResRef"}},
        {"vfx_persistent",
         {"LABEL",      "DurationVFX", "OrientWithGround", "SHAPE",
          "RADIUS",     "WIDTH",       "LENGTH",           "MODELMIN01",
          "MODEL01",    "MODELMIN02",  "MODEL02",          "MODELMIN03",
          "MODEL03",    "NUMACT01",    "NUMACT02",         "NUMACT03",
          "DURATION01", "DURATION02",  "DURATION03",       "EDGEWGHT01",
          "EDGEWGHT02", "EDGEWGHT03",  "SoundOneShot",     "SoundOneShotPercentage"}},
        {"creaturespeed", {"Label", "2DAName", "RUNRATE", "WALKRATE"}},
        {"doortypes", {"Label", "SoundAppType"}},
        {"genericdoors", {"Label", "SoundAppType"}},
        {"placeables", {"Label", "SoundAppType", "StrRef", "IgnoreStaticHitcheck", "LightColor"}},
        {"iprp_meleecost", {"Name", "Cost", "Value"}},
        {"itempropdef", {"Name", "Label", "SubTypeResRef", "CostTableResRef", "Param1ResRef"}},
        // The darker pictures by alignment: "E" for GoodEvil 31-40 down to
        // "VVVE" for 10 or less.
        {"portraits", {"BaseResRef", "LowGore", "BaseResRefE", "BaseResRefVE", "BaseResRefVVE", "BaseResRefVVVE"}},
        {"animations",
         {"Name", "Attack", "Damage", "Dialog", "Dodge", "FireForget", "HideEquippedItems",
          "Looping", "Overlay", "Parry", "Pause", "Running", "Stationary", "Walking"}},
        {"dialoganimations", {"Name", "Dialog", "FireForget", "Looping", "Overlay"}},
        {"heads", {"Head"}},
        {"lightcolor", {"Label", "RED", "GREEN", "BLUE"}},
        {"cursors", {"Label", "ResRef"}},
        {"ambientmusic", {"Description", "Resource"}},
        {"ambientsound", {"Description", "Resource"}},
        {"footstepsounds", {"Label", "PitchOffset", "Rolling"}},
        {"appearancesndset",
         {"Label", "ArmorType", "FallDirt", "FallHard", "FallMetal", "FallWater", "Looping", "Weapon"}},
        {"weaponsounds", {"Label", "PitchOffset"}},
        {"ammunitiontypes", {"Label", "ShieldHit"}},
        {"bindablekeys", {"Label"}},
        {"placeableobjsnds", {"Label", "ArmorType", "Locked", "Opened", "Closed", "Destroyed"}},
        {"camerastyle", {"Name", "Distance", "Pitch", "Height"}},
        {"combatanimations", {"Label", "Strike0", "Strike1", "Strike2", "Strike3"}},
        {"difficultyopt", {"Label", "MULTIPLIER"}},
        {"gamma", {"Label"}},
        {"statescripts", {"Label", "SCRIPTNAME"}},
        {"visualeffects",
         {"Label", "Imp_HeadCon_Node", "Imp_Impact_Node", "Imp_Root_H_Node", "Imp_Root_L_Node",
          "Imp_Root_M_Node", "Imp_Root_S_Node", "LowQuality", "OrientWithGround", "ShakeDelay",
          "ShakeDuration", "ShakeType", "SoundDuration", "SoundImpact", "RADIUS", "Type_FD"}},
        {"traps", {"Label", "DisarmDCMod", "DetectDCMod"}},
        {"poison",
         {"Label", "Name", "Save_DC", "Handle_DC", "DURATION", "PERIOD", "DAM_HP", "DAM_FP",
          "DAM_STR", "DAM_DEX", "DAM_CON", "DAM_INT", "DAM_WIS", "DAM_CHR"}},
        {"disease",
         {"Label", "Name", "Subs_Save", "Type_1", "Dice_1", "Dam_1", "End_Incu_Script",
          "24_Hour_Script", "Type_2", "Dice_2", "Dam_2", "Type_3", "Dice_3", "Dam_3"}},
        {"repadjust", {"Label", "VALUE"}},
        {"fractionalcr", {"Label", "DisplayStrRef"}},
        {"regeneration", {"Label", "ForceRegen", "HealthRegen"}},
        {"encdifficulty", {"Label", "VALUE"}},
        {"iprp_monstcost", {"Label", "NumDice", "Die"}},
        {"iprp_damagecost", {"Label", "Rank", "NumDice", "Die"}},
        {"iprp_bonuscost", {"Label", "Value"}},
        {"iprp_srcost", {"Label", "Value"}},
        {"iprp_neg5cost", {"Label", "Value"}},
        {"xptable", {"Level", "C0", "C1", "C2", "C3", "C4", "C5"}},
        {"iprp_onhit", {"Name", "Param1ResRef"}},
        {"iprp_onhitdur", {"Label", "EffectChance", "DurationRounds"}},
        {"damagehitvisual", {"Label", "RangedEffect", "VisualEffect"}},
        {"bodybag", {"Label", "Appearance", "Body_Bag"}},
        {"gameeffects", GameEffectsColumns()},
        {"weapondischarge", {"Shots", "Hits", "SwitchMask", "Tinnik", "Shot0", "Shot1", "Shot2", "Shot3", "Shot4",
                             "Shot5"}},
        {"tinnikdischarge", {"Label", "Shots", "Hits", "SwitchMask"}},
        {"plot", {"Label", "XP"}},
        {"npc", {"Label", "PercentXP"}},
        {"formations", {"Label"}},
        {"grenadesnd", {"Label"}},
        {"planetary", {"Label"}},
        {"feedbacktext", {"Label"}},
        {"forceshields",
         {"Label", "VisualEffectDef", "Appearance_01", "Appearance_02", "Appearance_03", "Appearance_04",
          "VisualEffect_01", "VisualEffect_02", "VisualEffect_03", "VisualEffect_04", "DamageFlags",
          "VulnerFlags", "Resistance", "Amount", "Permanent"}},
        {"videoeffects", {"Label"}},
        {"itemvalue", {"Label", "Value", "MAXSINGLEITEMVALUE"}},
        {"tutorial", {"Label"}},
        {"movies", {"Label"}},
        {"effecticon", {"Label", "IconResRef", "Priority", "Good"}},
        // The script effect types that outlive a creature's death.
        {"removefxondeath", {"Label", "EffectType"}},
        {"texpacks", {"Label"}},
        {"excitedduration", {"Label", "DURATION"}},
    };
    return columns;
}

// The tables the tests read in the binary form, so both forms are loaded.
const char* const kBinaryTables[] = {"racialtypes", "skills",     "forceadjust", "baseitems",
                                     "exptable",    "appearance", "cls_atk_1",   "masterfeats"};

// Collects tables and texts while the Make functions run. Callers hold the reference Table returns
// while they add more tables, as MakeClassProgressions does with "levels" and "gain", so the table
// container must be one whose element references survive an insertion.
class SetMaker {
public:
    explicit SetMaker(std::uint32_t firstTextRef) : m_nextRef(firstTextRef) {}

    // A new string reference of a text.
    std::string Text(const std::string& text)
    {
        // Texts are not shared: the human race stores "Humans" twice, for "Name" and "NamePlural",
        // under two references. The cell gets the reference as decimal text, and the
        // post-increment moves on to the next one, so a maker started at 1000 returns "1000", then
        // "1001".
        m_set.texts[m_nextRef] = text;
        return std::to_string(m_nextRef++);
    }

    // Finds or creates the table and replaces its column list, but leaves rows that are already
    // there. Cells are stored by position, so new columns on a filled table would change what its
    // old cells mean. "gender", "movies" and "texpacks" are asked for a second time while still
    // empty, where this does no harm.
    TwoDATable& Table(const std::string& name, const Columns& columns)
    {
        TwoDATable& table = m_set.tables[name].table;
        table.columns = columns;
        return table;
    }

    // Moves the set out, so this comes after the last Text or Table call. Steps that run later
    // work on the returned set and cannot add texts.
    RuleTableSet Take() { return std::move(m_set); }

private:
    RuleTableSet m_set;
    std::uint32_t m_nextRef;
};

// A class of the set and the tables its row names.
struct ClassSpec {
    const char* label;
    const char* name;
    // Used in three ways: as the start of column names such as "SOLD_List", as a whole column name
    // in "acbonus" and "classpowergain", and in lower case at the end of a table name such as
    // "cls_spkn_ward".
    const char* prefix;
    // This and the save table must name tables that MakeClassProgressions creates: "cls_atk_1" to
    // "cls_atk_3", and "cls_st_1" or "cls_st_2".
    const char* attackTable;
    const char* saveTable;
    const char* primary;
    int hitDie;
    int forceDie;
    // Gives the class a column in "classpowergain", a "cls_spkn_" table of its own, and the spell
    // cells of its "classes" row.
    bool powers;
};

// The position is the class's row in "classes". MakeClasses treats the first three as player
// classes and MakeSkills picks trained skills by index, so reordering changes both. MakeSpells
// spells out "Warden", "Envoy" and "Watcher" as columns by hand; a new class with powers has to be
// added there as well.
const ClassSpec kClasses[] = {
    {"Soldier", "Soldier", "SOLD", "cls_atk_1", "cls_st_1", "STR", 10, 4, false},
    {"Scout", "Scout", "SCOU", "cls_atk_2", "cls_st_2", "DEX", 8, 4, false},
    {"Scholar", "Scholar", "SCHO", "cls_atk_3", "cls_st_2", "INT", 6, 4, false},
    {"Warden", "Warden", "WARD", "cls_atk_2", "cls_st_1", "WIS", 8, 6, true},
    {"Envoy", "Envoy", "ENVO", "cls_atk_3", "cls_st_2", "CHA", 6, 8, true},
    {"Watcher", "Watcher", "WATC", "cls_atk_2", "cls_st_1", "DEX", 8, 6, true},
};

std::string Lower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Number(double value)
{
    char text[32];
    // "%g" keeps six significant digits and drops trailing zeros: 2.5 gives "2.5" and 5.0 gives
    // "5".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void MakeRangesExperienceAndDifficulty(SetMaker& maker)
{
    // Both ranges grow by a fixed step: row 0 holds 2.5 and 1.25, row 3 holds 10 and 5, and row 19
    // holds 50 and 25.
    TwoDATable& ranges = maker.Table("ranges", {"Label", "PrimaryRange", "SecondaryRange"});
    for (int row = 0; row < 20; ++row) {
        SetCells(ranges, static_cast<std::size_t>(row),
                 {{"Label", "Range" + std::to_string(row)},
                  {"PrimaryRange", Number(2.5 * (row + 1))},
                  {"SecondaryRange", Number(1.25 * (row + 1))}});
    }
    TwoDATable& experience = maker.Table("exptable", {"Level", "XP"});
    for (int level = 0; level <= 20; ++level) {
        // The total is 500 * level * (level - 1): 0 for levels 0 and 1, 1000 for level 2, 3000 for
        // level 3 and 190000 for level 20. The table starts at level 0, so the row number equals
        // the level.
        SetCells(
            experience, static_cast<std::size_t>(level),
            {{"Level", std::to_string(level)}, {"XP", std::to_string(500 * level * (level - 1))}});
    }
    // Settings rows 0-5 by difficulty level, in columns 1-5.
    TwoDATable& difficulty =
        maker.Table("diffsettings", {"Setting", "VeryEasy", "Easy", "Normal", "Hard", "VeryHard"});
    const char* const settings[] = {"Unused",      "Unused",      "Unused",
                                    "DamageRaise", "DamageLower", "Downed"};
    for (int row = 0; row < 6; ++row) {
        Cells cells = {{"Setting", settings[row]}};
        for (int level = 0; level < 5; ++level) {
            // The + 1 steps over the "Setting" column. Each cell is ten times the row plus the
            // level, so no two cells are equal and a value tells where it came from: row 4 under
            // "Hard" (level 3) holds 43.
            cells[difficulty.columns[static_cast<std::size_t>(level) + 1]] =
                std::to_string(10 * row + level);
        }
        SetCells(difficulty, static_cast<std::size_t>(row), cells);
    }
}

// A feat's number is its position in the array below. Other cells use these numbers: IronGrip's
// "PrereqFeat1" of 1 is SteadyAim, and the Android's feat table lists 2 and 5. Add new feats at
// the end, or those references point at other feats.
void MakeFeats(SetMaker& maker)
{
    Columns columns = {"Label",       "Name",         "Description",    "Icon",
                       "Category",    "MaxCR",        "MinAttackBonus", "MinCharLevel",
                       "MinSTR",      "MinDEX",       "MinINT",         "MinWIS",
                       "PrereqFeat1", "PrereqFeat2",  "OrReqFeat0",     "OrReqFeat1",
                       "OrReqFeat2",  "OrReqFeat3",   "OrReqFeat4",     "REQSKILL",
                       "SUCCESSOR",   "GainMultiple", "MinSpellLvl",    "AllClassesCanUse",
                       "SpellId",     "UsesPerDay",   "MASTERFEAT",     "TargetSelf",
                       "HostileFeat", "Exclusion"};
    // Gives each class three columns, such as "SOLD_List", "SOLD_Granted" and "SOLD_Recom". The
    // feat rows below spell these names out, and a misspelt one would add a column rather than
    // fail.
    for (const ClassSpec& spec : kClasses) {
        for (const char* suffix : {"_List", "_Granted", "_Recom"}) {
            columns.push_back(std::string(spec.prefix) + suffix);
        }
    }
    TwoDATable& feats = maker.Table("feat", columns);
    struct FeatRow {
        const char* label;
        const char* name;
        Cells cells;
    };
    const FeatRow rows[] = {
        {"CloseGuard",
         "Close Guard",
         {{"Category", "1"}, {"SOLD_List", "3"}, {"SOLD_Granted", "1"}}},
        {"SteadyAim", "Steady Aim", {{"MinDEX", "13"}, {"SOLD_Recom", "1"}, {"SCOU_List", "1"}}},
        {"SwiftStep", "Swift Step", {{"AllClassesCanUse", "1"}, {"UsesPerDay", "3"}}},
        {"Unused", "", {{"Description", "7"}}},
        {"IronGrip", "Iron Grip", {{"PrereqFeat1", "1"}, {"MASTERFEAT", "0"}, {"MinSTR", "15"}}},
        {"KeenMind", "Keen Mind", {{"MASTERFEAT", "1"}, {"TargetSelf", "1"}, {"REQSKILL", "1"}}},
    };
    for (std::size_t row = 0; row < std::size(rows); ++row) {
        Cells cells = rows[row].cells;
        cells["Label"] = rows[row].label;
        // A feat with an empty name takes no text references and gets no icon. Row 3 therefore has
        // an empty "Name" cell and keeps the "Description" of 7 from its own cells; AddFeatRows
        // counts such a row as unnamed.
        if (*rows[row].name != '\0') {
            cells["Name"] = maker.Text(rows[row].name);
            cells["Description"] = maker.Text(std::string("About ") + rows[row].name);
            cells["Icon"] = "if_" + Lower(rows[row].label);
        }
        SetCells(feats, row, cells);
    }

    // The "MASTERFEAT" cells above hold row numbers of this table: IronGrip's 0 is Strength and
    // KeenMind's 1 is Mind.
    TwoDATable& master = maker.Table("masterfeats", {"LABEL", "STRREF", "DESCRIPTION", "ICON"});
    SetCells(master, 0,
             {{"LABEL", "Strength"},
              {"STRREF", maker.Text("Strength Feats")},
              {"DESCRIPTION", maker.Text("Feats of strength")},
              {"ICON", "ifm_strength"}});
    SetCells(master, 1,
             {{"LABEL", "Mind"},
              {"STRREF", maker.Text("Mind Feats")},
              {"DESCRIPTION", maker.Text("Feats of the mind")},
              {"ICON", "ifm_mind"}});
}

void MakeSkills(SetMaker& maker)
{
    Columns columns = {"Label",       "Name",       "Description",       "Icon",
                       "Untrained",   "KeyAbility", "ArmorCheckPenalty", "AllClassesCanUse",
                       "Category",    "MaxCR",      "HostileSkill",      "NPCCanUse",
                       "TinnikCanUse"};
    // Two columns a class, such as "SOLD_Class" and "SOLD_Reco". The loop that fills the rows
    // builds the same names again, so both places must change together.
    for (const ClassSpec& spec : kClasses) {
        columns.push_back(std::string(spec.prefix) + "_Class");
        columns.push_back(std::string(spec.prefix) + "_Reco");
    }
    TwoDATable& skills = maker.Table("skills", columns);
    const char* const names[][2] = {
        {"Insight", "WIS"},    {"Tinkering", "INT"},      {"Sneaking", "DEX"}, {"Awareness", "WIS"},
        {"Persuasion", "CHA"}, {"Field Medicine", "WIS"}, {"Lockwork", "DEX"}, {"Salvage", "INT"}};
    for (std::size_t row = 0; row < std::size(names); ++row) {
        // Rows 0 to 5 are open to all classes, rows 6 and 7 are not. The category cycles through
        // 0, 1 and 2, so Persuasion in row 4 gets 1.
        Cells cells = {{"Label", Lower(names[row][0])},
                       {"Name", maker.Text(names[row][0])},
                       {"Description", maker.Text(std::string("Using ") + names[row][0])},
                       {"Icon", "isk_" + std::to_string(row)},
                       {"Untrained", "1"},
                       {"KeyAbility", names[row][1]},
                       {"AllClassesCanUse", row < 6 ? "1" : "0"},
                       {"NPCCanUse", "1"},
                       {"TinnikCanUse", "1"},
                       {"Category", std::to_string(row % 3)}};
        // Each class trains every other skill and recommends its first two.
        for (std::size_t index = 0; index < std::size(kClasses); ++index) {
            const std::string prefix = kClasses[index].prefix;
            // One character built in place: GCC 12 misreads assigning a
            // literal here as an overlapping copy and warns (-Wrestrict).
            cells[prefix + "_Class"] = std::string(1, (row + index) % 2 == 0 ? '1' : '0');
            // A class trains the rows whose parity matches its index, and row / 2 + 1 ranks the
            // first two of them. Class 0 gets 1 for row 0 and 2 for row 2; class 1 gets 1 for row
            // 1 and 2 for row 3. Other rows are given no recommendation cell.
            if ((row + index) % 2 == 0 && row < 4) {
                cells[prefix + "_Reco"] = std::to_string(row / 2 + 1);
            }
        }
        SetCells(skills, row, cells);
    }
}

// Makes the tables that the "classes" rows refer to by name or by column. The link is plain text
// on both sides, so a table renamed here must be renamed in kClasses or MakeClasses too.
void MakeClassProgressions(SetMaker& maker)
{
    // Full, three-quarter and half attack bonus progressions.
    const int attackRates[][2] = {{1, 1}, {3, 4}, {1, 2}};
    for (int table = 0; table < 3; ++table) {
        TwoDATable& attack = maker.Table("cls_atk_" + std::to_string(table + 1), {"Level", "BAB"});
        for (int row = 0; row < 60; ++row) {
            // The product comes before the integer division, which rounds down. The three-quarter
            // table gives 0 at level 1, 1 at level 2 (6 / 4), 3 at level 4 and 45 at level 60;
            // dividing first would give 0 throughout.
            SetCells(attack, static_cast<std::size_t>(row),
                     {{"Level", std::to_string(row + 1)},
                      {"BAB",
                       std::to_string((row + 1) * attackRates[table][0] / attackRates[table][1])}});
        }
    }
    for (int table = 0; table < 2; ++table) {
        TwoDATable& saves = maker.Table("cls_st_" + std::to_string(table + 1),
                                        {"Level", "FortSave", "RefSave", "WillSave"});
        for (int row = 0; row < 60; ++row) {
            // With level = row + 1, the good save is 2 + level / 2 and the poor one level / 3,
            // both rounded down: 2 and 0 at level 1, 4 and 1 at level 5, 12 and 6 at level 20.
            // "cls_st_1" is good in "FortSave" alone, "cls_st_2" in the other two.
            const int good = 2 + (row + 1) / 2;
            const int poor = (row + 1) / 3;
            SetCells(saves, static_cast<std::size_t>(row),
                     {{"Level", std::to_string(row + 1)},
                      {"FortSave", std::to_string(table == 0 ? good : poor)},
                      {"RefSave", std::to_string(table == 0 ? poor : good)},
                      {"WillSave", std::to_string(table == 0 ? poor : good)}});
        }
    }

    Columns gainColumns = {"Level"};
    Columns armorColumns = {"Level"};
    for (const ClassSpec& spec : kClasses) {
        gainColumns.push_back(std::string(spec.prefix) + "_REG");
        gainColumns.push_back(std::string(spec.prefix) + "_BON");
        armorColumns.push_back(spec.prefix);
    }
    TwoDATable& featGain = maker.Table("featgain", gainColumns);
    for (int row = 0; row < 20; ++row) {
        Cells cells = {{"Level", std::to_string(row + 1)}};
        for (const ClassSpec& spec : kClasses) {
            // The "_REG" cells start at 1 and rise every third row: 1 for levels 1 to 3, 2 from
            // level 4, 7 at levels 19 and 20. The "_BON" cells are half the level rounded down: 0
            // at level 1, 1 at level 2 and 10 at level 20.
            cells[std::string(spec.prefix) + "_REG"] = std::to_string(1 + row / 3);
            cells[std::string(spec.prefix) + "_BON"] = std::to_string((row + 1) / 2);
        }
        SetCells(featGain, static_cast<std::size_t>(row), cells);
    }
    TwoDATable& armor = maker.Table("acbonus", armorColumns);
    // Unlike "featgain", this table starts at level 0 and has 21 rows, so the row number is the
    // level. The bonus is 0 up to level 3, 1 from level 4 and 5 at level 20. All classes get a
    // column, though only the first three name theirs in "classes".
    for (int row = 0; row <= 20; ++row) {
        Cells cells = {{"Level", std::to_string(row)}};
        for (const ClassSpec& spec : kClasses) {
            cells[spec.prefix] = std::to_string(row / 4);
        }
        SetCells(armor, static_cast<std::size_t>(row), cells);
    }

    // Powers: spell levels by level, the power classes' gain and what they
    // know at each spell level.
    TwoDATable& levels = maker.Table("cls_spgn_vesk", {"Level", "NumSpellLevels"});
    Columns powerColumns = {"Level"};
    for (const ClassSpec& spec : kClasses) {
        if (spec.powers) {
            powerColumns.push_back(spec.prefix);
        }
    }
    TwoDATable& gain = maker.Table("classpowergain", powerColumns);
    for (int row = 0; row < 20; ++row) {
        // One spell level for levels 1 to 5, two from level 6, three from 11 and four from 16.
        // Four is also the number of "SpellLevel" columns in the known-power tables below.
        SetCells(
            levels, static_cast<std::size_t>(row),
            {{"Level", std::to_string(row + 1)}, {"NumSpellLevels", std::to_string(1 + row / 5)}});
        Cells cells = {{"Level", std::to_string(row + 1)}};
        for (const ClassSpec& spec : kClasses) {
            if (spec.powers) {
                // Odd levels give 1 and even levels 2, which adds up to 30 over the twenty levels.
                cells[spec.prefix] = std::to_string(row % 2 == 0 ? 1 : 2);
            }
        }
        SetCells(gain, static_cast<std::size_t>(row), cells);
    }
    for (const ClassSpec& spec : kClasses) {
        if (!spec.powers) {
            continue;
        }
        TwoDATable& known =
            maker.Table("cls_spkn_" + Lower(spec.prefix),
                        {"Level", "SpellLevel0", "SpellLevel1", "SpellLevel2", "SpellLevel3"});
        for (int row = 0; row < 20; ++row) {
            Cells cells = {{"Level", std::to_string(row + 1)}};
            for (int spellLevel = 0; spellLevel < 4; ++spellLevel) {
                // Each spell level trails the one before it by five. Level 1 gets 2, -3, -8 and
                // -13; level 20 gets 21, 16, 11 and 6. Nothing is cut off at zero, so negative
                // cells are part of the table.
                cells["SpellLevel" + std::to_string(spellLevel)] =
                    std::to_string(row + 2 - spellLevel * 5);
            }
            SetCells(known, static_cast<std::size_t>(row), cells);
        }
    }
}

// Writes a row for each entry of kClasses, then has MakeClassProgressions make the tables those
// rows name. The rows take their text references first, as the progressions need none.
void MakeClasses(SetMaker& maker)
{
    Columns columns = {"Label",
                       "Name",
                       "Lower",
                       "Plural",
                       "Description",
                       "Icon",
                       "HitDie",
                       "ForceDie",
                       "SkillPointBase",
                       "AttackBonusTable",
                       "FeatsTable",
                       "SavingThrowTable",
                       "SkillsTable",
                       "SpellGainTable",
                       "SpellKnownTable",
                       "FeatGain",
                       "ArmorClassColumn",
                       "PlayerClass",
                       "SpellCaster",
                       "AlignRestrict",
                       "AlignRstrctType",
                       "PrimaryAbil",
                       "Str",
                       "Dex",
                       "Con",
                       "Int",
                       "Wis",
                       "Cha"};
    for (int level = 1; level <= 20; ++level) {
        char label[16];
        std::snprintf(label, sizeof label, "EffCRLvl%02d", level);
        columns.push_back(label);
    }
    TwoDATable& classes = maker.Table("classes", columns);
    for (std::size_t row = 0; row < std::size(kClasses); ++row) {
        const ClassSpec& spec = kClasses[row];
        // Braced lists are evaluated from left to right, so each class takes four references in a
        // row: name, lower-case name, plural and description. Rows 0 to 2 are player classes with
        // an armour column; rows 3 to 5 get an empty "ArmorClassColumn". "SkillPointBase" runs 1,
        // 2, 3 and starts over.
        Cells cells = {{"Label", spec.label},
                       {"Name", maker.Text(spec.name)},
                       {"Lower", maker.Text(Lower(spec.name))},
                       {"Plural", maker.Text(std::string(spec.name) + "s")},
                       {"Description", maker.Text(std::string("The ") + spec.name + " class")},
                       {"Icon", "ic_" + Lower(spec.prefix)},
                       {"HitDie", std::to_string(spec.hitDie)},
                       {"ForceDie", std::to_string(spec.forceDie)},
                       {"SkillPointBase", std::to_string(1 + row % 3)},
                       {"AttackBonusTable", spec.attackTable},
                       {"FeatsTable", spec.prefix},
                       {"SavingThrowTable", spec.saveTable},
                       {"SkillsTable", spec.prefix},
                       {"FeatGain", spec.prefix},
                       {"ArmorClassColumn", row < 3 ? spec.prefix : ""},
                       {"PlayerClass", row < 3 ? "1" : "0"},
                       {"SpellCaster", spec.powers ? "1" : "0"},
                       {"PrimaryAbil", spec.primary},
                       {"Str", "14"},
                       {"Dex", "14"},
                       {"Con", "12"},
                       {"Int", "12"},
                       {"Wis", "10"},
                       {"Cha", "10"}};
        // The gain cell names a column of "classpowergain", while the known cell names a whole
        // table. Classes without powers leave both empty.
        if (spec.powers) {
            cells["SpellGainTable"] = spec.prefix;
            cells["SpellKnownTable"] = "cls_spkn_" + Lower(spec.prefix);
        }
        for (int level = 1; level <= 20; ++level) {
            char label[16];
            // The format has to match the one that built the columns above, or SetCells would
            // append twenty more. Each level's cell holds the level itself, so "EffCRLvl07" is 7.
            std::snprintf(label, sizeof label, "EffCRLvl%02d", level);
            cells[label] = std::to_string(level);
        }
        SetCells(classes, row, cells);
    }
    MakeClassProgressions(maker);
}

void MakeRaces(SetMaker& maker)
{
    TwoDATable& races =
        maker.Table("racialtypes", {"Label", "Name", "ConverName", "ConverNameLower", "NamePlural",
                                    "Description", "Biography", "Favored", "PlayerRace",
                                    "STRAdjust", "DEXAdjust", "INTAdjust", "CHAAdjust", "WISAdjust",
                                    "CONAdjust", "Endurance", "Age", "Appearance", "FeatsTable"});
    // The adjustments, "Biography" and "Favored" are not set and read as empty cells. "FeatsTable"
    // lies beyond the last cell set, so this row ends up with 18 cells under 19 columns.
    SetCells(races, 0,
             {{"Label", "Human"},
              {"Name", maker.Text("Humans")},
              {"ConverName", maker.Text("Human")},
              {"ConverNameLower", maker.Text("human")},
              {"NamePlural", maker.Text("Humans")},
              {"Description", maker.Text("People of many worlds")},
              {"PlayerRace", "1"},
              {"Age", "30"},
              {"Appearance", "0"}});
    // Sets what the human row leaves out: a biography, a favoured class, a bonus and a penalty,
    // and a feat table. "STRAdjust" and "INTAdjust" cover both signs; the other four adjustments
    // stay empty here too.
    SetCells(races, 1,
             {{"Label", "Android"},
              {"Name", maker.Text("Androids")},
              {"ConverName", maker.Text("Android")},
              {"ConverNameLower", maker.Text("android")},
              {"NamePlural", maker.Text("Androids")},
              {"Description", maker.Text("Built, not born")},
              {"Biography", maker.Text("Assembled")},
              {"Favored", "1"},
              {"PlayerRace", "0"},
              {"STRAdjust", "2"},
              {"INTAdjust", "-2"},
              {"Endurance", "4"},
              {"Age", "3"},
              {"Appearance", "1"},
              {"FeatsTable", "race_feat_andr"}});
    // The table name must equal the "FeatsTable" cell above. "FeatIndex" holds row numbers of
    // "feat": 2 is SwiftStep and 5 is KeenMind. The labels are there for the reader, and nothing
    // here checks them against the numbers.
    TwoDATable& feats = maker.Table("race_feat_andr", {"Label", "FeatIndex"});
    SetCells(feats, 0, {{"Label", "SwiftStep"}, {"FeatIndex", "2"}});
    SetCells(feats, 1, {{"Label", "KeenMind"}, {"FeatIndex", "5"}});
}

// Five items, numbered by row. Each sets just the cells it needs, so weapon cells are empty for
// the vest, the medpack and the satchel. Cells are text: flag cells may be written in hexadecimal,
// such as "0x80", beside decimal ones.
void MakeBaseItems(SetMaker& maker)
{
    Columns columns = {
        "label",          "Name",           "EquipableSlots", "WeaponWield",    "WeaponType",
        "DamageFlags",    "MinRange",       "MaxRange",       "ModelType",      "ChargesStarting",
        "RangedWeapon",   "WeaponSize",     "NumDice",        "DieToRoll",      "CritThreat",
        "CritHitMult",    "BaseCost",       "Stacking",       "Description",    "MinProps",
        "MaxProps",       "PropColumn",     "StorePanel",     "StorePanelSort", "MaxAttackRange",
        "PrefAttackDist", "ItemClass",      "PartEnvMap",     "DefaultIcon",    "DefaultModel",
        "CanRotateIcon",  "Container",      "GenderSpecific", "InvSoundType",   "ReqFeat0",
        "ReqFeat1",       "ReqFeat2",       "ReqFeat3",       "ReqFeat4",       "BaseItemStatRef",
        "RotateOnGround", "TenthLBS",       "BaseAC",         "AC_Enchant",     "WeaponMatType",
        "ArmorCheckPen",  "AmmunitionType", "PoweredItem",    "PoweredSnd",     "PowerUpSnd",
        "PowerDownSnd",   "ItemType",       "DEXBONUS",       "BodyVar",        "SpecFeat",
        "FocFeat",        "TinnikOrHuman",  "DenySubrace",    "ArmorType"};
    TwoDATable& items = maker.Table("baseitems", columns);
    SetCells(items, 0, {{"label", "baton"},         {"Name", maker.Text("Baton")},
                        {"EquipableSlots", "0x30"}, {"WeaponWield", "1"},
                        {"WeaponType", "2"},        {"DamageFlags", "2"},
                        {"MaxRange", "2"},          {"NumDice", "1"},
                        {"DieToRoll", "6"},         {"CritThreat", "2"},
                        {"CritHitMult", "2"},       {"BaseCost", "40"},
                        {"Stacking", "1"},          {"MaxAttackRange", "2.5"},
                        {"PrefAttackDist", "1.2"},  {"ItemClass", "w_baton"},
                        {"ReqFeat0", "1"},          {"TenthLBS", "20"},
                        {"ItemType", "1"},          {"InvSoundType", "3"}});
    // "ReqFeat0" and "ReqFeat2" are set with "ReqFeat1" empty between them, so the required feats
    // of this row are not a run without gaps.
    SetCells(items, 1, {{"label", "carbine"},       {"Name", maker.Text("Carbine")},
                        {"EquipableSlots", "0x10"}, {"WeaponWield", "5"},
                        {"WeaponType", "4"},        {"DamageFlags", "0x80"},
                        {"MaxRange", "25"},         {"RangedWeapon", "1"},
                        {"NumDice", "1"},           {"DieToRoll", "8"},
                        {"CritThreat", "1"},        {"CritHitMult", "3"},
                        {"BaseCost", "300"},        {"Stacking", "1"},
                        {"MaxAttackRange", "25"},   {"PrefAttackDist", "12"},
                        {"ItemClass", "w_carbine"}, {"ReqFeat0", "1"},
                        {"ReqFeat2", "4"},          {"AmmunitionType", "2"},
                        {"PoweredItem", "1"},       {"PoweredSnd", "wpn_hum"},
                        {"TenthLBS", "60"},         {"ItemType", "2"},
                        {"BaseItemStatRef", "12"}});
    // The one row with "GenderSpecific" set; the letters for it are in the "gender" table that
    // BuildRuleTableSet fills.
    SetCells(items, 2,
             {{"label", "vest"},
              {"Name", maker.Text("Padded Vest")},
              {"EquipableSlots", "0x2"},
              {"BaseCost", "80"},
              {"Stacking", "1"},
              {"ItemClass", "a_vest"},
              {"GenderSpecific", "1"},
              {"BaseAC", "3"},
              {"AC_Enchant", "1"},
              {"ArmorCheckPen", "1"},
              {"DEXBONUS", "4"},
              {"BodyVar", "B"},
              {"TenthLBS", "90"},
              {"ItemType", "3"},
              {"ArmorType", "light"}});
    SetCells(items, 3,
             {{"label", "medpack"},
              {"Name", maker.Text("Medpack")},
              {"BaseCost", "25"},
              {"Stacking", "10"},
              {"ItemClass", "i_medpack"},
              {"ChargesStarting", "1"},
              {"TenthLBS", "5"},
              {"ItemType", "4"},
              {"BodyVar", "J"}});
    // Has no "Name" cell, unlike the four rows above, so it also takes no text reference.
    SetCells(items, 4,
             {{"label", "satchel"},
              {"BaseCost", "15"},
              {"Stacking", "1"},
              {"ItemClass", "i_satchel"},
              {"Container", "1"},
              {"TenthLBS", "10"},
              {"ItemType", "30"}});
}

// Powers are numbered by row, and "Prerequisites" and "MasterSpell" use those numbers. DarkGrip's
// "0" is CalmMind, and Mend's "0_2" lists CalmMind and SenseDanger with an underscore between
// them. The columns "Warden", "Envoy" and "Watcher" are the names of the classes with powers in
// kClasses.
void MakeSpells(SetMaker& maker)
{
    Columns columns = {"Label",           "Name",           "SpellDesc",       "IconResRef",
                       "Range",           "TargetType",     "ImpactScript",    "Warden",
                       "Envoy",           "Watcher",        "Inate",           "ConjTime",
                       "ConjHeadVisual",  "ConjHandVisual", "ConjGrndVisual",  "ConjSoundMale",
                       "ConjSoundFemale", "ConjSoundVFX",   "CastAnim",        "CastTime",
                       "CastHeadVisual",  "CastHandVisual", "CastGrndVisual",  "CastSound",
                       "CatchTime",       "Proj",           "ProjModel",       "ProjType",
                       "ProjSpwnPoint",   "ProjSound",      "ProjOrientation", "Category",
                       "MaxCR",           "FORCEFRIENDLY",  "FORCEHOSTILE",    "FORCEPASSIVE",
                       "FORCEPRIORITY",   "Counter2",       "UserType",        "AltMessage",
                       "HostileSetting",  "FeatID",         "ForcePoints",     "GoodEvil",
                       "Prerequisites",   "MasterSpell",    "Exclusion",       "ForbidItemMask",
                       "RequireItemMask", "ItemTargeting",  "Light_Recom",     "Dark_Recom"};
    TwoDATable& spells = maker.Table("spells", columns);
    SetCells(spells, 0,
             {{"Label", "CalmMind"},
              {"Name", maker.Text("Calm Mind")},
              {"SpellDesc", maker.Text("Steadies the mind")},
              {"IconResRef", "ip_calmmind"},
              {"Range", "Self"},
              {"TargetType", "1"},
              {"ImpactScript", "pw_calmmind"},
              {"Warden", "1"},
              {"Envoy", "1"},
              {"ConjTime", "1500"},
              {"CastAnim", "self"},
              {"CastTime", "1000"},
              {"FORCEFRIENDLY", "4"},
              {"FORCEPRIORITY", "2"},
              {"UserType", "1"},
              {"ForcePoints", "10"},
              {"GoodEvil", "G"},
              {"Light_Recom", "1"}});
    // The one power with projectile cells ("Proj" to "ProjOrientation") and with "Inate",
    // "FORCEHOSTILE" and "HostileSetting" set.
    SetCells(spells, 1,
             {{"Label", "DarkGrip"},
              {"Name", maker.Text("Dark Grip")},
              {"SpellDesc", maker.Text("Holds a foe fast")},
              {"IconResRef", "ip_darkgrip"},
              {"Range", "Long"},
              {"TargetType", "2"},
              {"ImpactScript", "pw_darkgrip"},
              {"Envoy", "2"},
              {"Watcher", "3"},
              {"Inate", "4"},
              {"ConjTime", "2000"},
              {"CastAnim", "throw"},
              {"CastTime", "800"},
              {"Proj", "1"},
              {"ProjModel", "vfx_grip"},
              {"ProjType", "homing"},
              {"ProjSpwnPoint", "hand"},
              {"ProjSound", "snd_grip"},
              {"ProjOrientation", "path"},
              {"FORCEHOSTILE", "2"},
              {"FORCEPRIORITY", "5"},
              {"UserType", "1"},
              {"HostileSetting", "1"},
              {"ForcePoints", "10"},
              {"GoodEvil", "E"},
              {"Prerequisites", "0"},
              {"Dark_Recom", "1"}});
    // Has a name but no description, icon, impact script or times. It is also the one row that
    // sets "FORCEPASSIVE".
    SetCells(spells, 2,
             {{"Label", "SenseDanger"},
              {"Name", maker.Text("Sense Danger")},
              {"Range", "Self"},
              {"Warden", "1"},
              {"Watcher", "1"},
              {"CastAnim", "up"},
              {"FORCEPASSIVE", "1"},
              {"UserType", "1"},
              {"ForcePoints", "4"},
              {"GoodEvil", "N"}});
    SetCells(spells, 3,
             {{"Label", "Mend"},
              {"Name", maker.Text("Mend")},
              {"Range", "Touch"},
              {"Warden", "2"},
              {"CastAnim", "touch"},
              {"FORCEFRIENDLY", "1"},
              {"FORCEPRIORITY", "3"},
              {"UserType", "1"},
              {"ForcePoints", "6"},
              {"GoodEvil", "G"},
              {"Prerequisites", "0_2"},
              {"MasterSpell", "0"},
              {"Light_Recom", "2"}});

    // Power cost factors by the caster's GoodEvil, a row per ten points:
    // evil powers cost less to evil casters, good ones less to good casters.
    TwoDATable& adjust = maker.Table("forceadjust", {"Label", "EvilCost", "GoodCost"});
    for (int row = 0; row <= 10; ++row) {
        // The two factors mirror each other in steps of 0.125. Row 0 has 0.5 for evil and 1.75 for
        // good powers, row 5 has 1.125 for both, and row 10 has 1.75 and 0.5.
        SetCells(adjust, static_cast<std::size_t>(row),
                 {{"Label", std::to_string(row * 10)},
                  {"EvilCost", Number(0.5 + row * 0.125)},
                  {"GoodCost", Number(1.75 - row * 0.125)}});
    }
}

// In "iprp_costtable" the row number is the cost table's number, so rows must stay where they are.
// This function fills rows 0 to 25; MakeItemPropertyAmounts later puts other names over some of
// them and so has to run afterwards.
void MakeItemPropertyTables(SetMaker& maker)
{
    TwoDATable& costs = maker.Table("iprp_costtable", {"Name", "Label", "ClientLoad"});
    const char* const costTables[] = {"IPRP_BASE1", "IPRP_MELEECOST", "IPRP_DAMAGECOST",
                                      "IPRP_BONUSCOST"};
    for (std::size_t row = 0; row < std::size(costTables); ++row) {
        SetCells(
            costs, row,
            {{"Name", costTables[row]}, {"Label", Lower(costTables[row])}, {"ClientLoad", "0"}});
    }
    // The on-hit saving throws' difficulty is cost table 25; the rows up to
    // it repeat the base table.
    constexpr std::size_t kOnHitDifficultyTable = 25;
    // Covers rows 4 to 24. SetCells would create these rows on its own when row 25 is set, but
    // with no cells, and a number in the gap would then name no table.
    for (std::size_t row = std::size(costTables); row < kOnHitDifficultyTable; ++row) {
        SetCells(costs, row, {{"Name", "IPRP_BASE1"}, {"Label", "iprp_base1"}, {"ClientLoad", "0"}});
    }
    SetCells(costs, kOnHitDifficultyTable,
             {{"Name", "IPRP_ONHITDC"}, {"Label", "iprp_onhitdc"}, {"ClientLoad", "0"}});
    TwoDATable& onHitDifficulty = maker.Table("iprp_onhitdc", {"Label", "Value"});
    for (int row = 0; row < 4; ++row) {
        // Rows 0 to 3 hold difficulties 14, 16, 18 and 20, labelled "DC14" to "DC20".
        SetCells(onHitDifficulty, static_cast<std::size_t>(row),
                 {{"Label", "DC" + std::to_string(14 + 2 * row)}, {"Value", std::to_string(14 + 2 * row)}});
    }
    TwoDATable& base = maker.Table("iprp_base1", {"Name", "Cost"});
    SetCells(base, 0, {{"Name", "Base"}, {"Cost", "0"}});

    // The cells below must use the column names exactly as listed here, "Lable" included: SetCells
    // adds a column for a name it doesn't find.
    TwoDATable& params = maker.Table("iprp_paramtable", {"Name", "Lable", "TableResRef"});
    SetCells(params, 0,
             {{"Name", maker.Text("Damage Type")},
              {"Lable", "DamageType"},
              {"TableResRef", "IPRP_DAMAGETYPE"}});
    // Names a table that comes from SetTableColumns with its columns and gets no rows here, while
    // the damage types of row 0 are filled below.
    SetCells(params, 1,
             {{"Name", maker.Text("Duration")},
              {"Lable", "OnHitDuration"},
              {"TableResRef", "IPRP_ONHITDUR"}});
    TwoDATable& damageTypes = maker.Table("iprp_damagetype", {"Name", "Label"});
    SetCells(damageTypes, 0, {{"Name", maker.Text("Kinetic")}, {"Label", "Kinetic"}});
    SetCells(damageTypes, 1, {{"Name", maker.Text("Energy")}, {"Label", "Energy"}});
}

void MakeCardDecks(SetMaker& maker)
{
    // Cells are cards by column index: a sign and a digit, "*" for the
    // plus/minus cards.
    TwoDATable& decks = maker.Table("vossicdecks", {"Card0", "Card1", "Card2", "Card3", "Card4",
                                                    "Card5", "Card6", "Card7", "Card8", "Card9"});
    // Each inner list is one deck with ten cells in column order. A card may appear twice, as "+1"
    // does in the last deck.
    const std::vector<std::vector<std::string>> rows = {
        {"+1", "+2", "+3", "+4", "+5", "-1", "-2", "-3", "*1", "*2"},
        {"+2", "+3", "+4", "-2", "-3", "-4", "*3", "*4", "+6", "-6"},
        {"+1", "+1", "+2", "+2", "-1", "-1", "-2", "-2", "*5", "*6"},
    };
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Adds label and cells directly, without SetCells, so nothing pads or checks them: a deck
        // must list as many cards as there are columns.
        decks.rows.push_back({std::to_string(row), rows[row]});
    }
}

void MakeMoviesAndTexturePacks(SetMaker& maker)
{
    TwoDATable& movies = maker.Table("movies", {"Label"});
    for (std::size_t row = 0; row < kMovieRowCount; ++row) {
        // The row label is the movie's name as well, where SetCells would have used the row
        // number. MovieRowName gives both, so they stay the same.
        movies.rows.push_back({MovieRowName(row), {MovieRowName(row)}});
    }
    // "StrrefName" names the pack on the advanced graphics screen.
    TwoDATable& packs = maker.Table("texpacks", {"Label", "Texture", "Gui", "DynMemRatio", "Mem", "StrrefName"});
    // The last cell is a fixed string reference. It does not come from maker.Text, so no text is
    // stored for it here.
    packs.rows.push_back({"0", {"Low", "tpc", "guic", "0.5", "32", "49140"}});
    packs.rows.push_back({"1", {"Medium", "tpb", "guib", "0.6", "64", "49141"}});
    packs.rows.push_back({"2", {"High", "tpa", "guia", "0.7", "128", "49142"}});
}

// The sounds an item makes as it goes into a pack, by its kind.
void MakeInventorySounds(SetMaker& maker)
{
    TwoDATable& sounds = maker.Table("inventorysnds", {"Label", "InventorySound"});
    sounds.rows.push_back({"0", {"Cloth", "it_cloth_rustle"}});
    // "****" is the 2DA mark for an empty cell, so this kind has no sound.
    sounds.rows.push_back({"1", {"Nothing", "****"}});
    sounds.rows.push_back({"2", {"Metal", "it_metal_clink"}});
}

} // namespace

std::string MovieRowName(std::size_t row)
{
    char name[16];
    // At least two digits: row 3 gives "reel03" and row 100 gives "reel100". snprintf cuts a name
    // that is too long for the buffer instead of writing past it.
    std::snprintf(name, sizeof name, "reel%02zu", row);
    return name;
}

// Sets the given cells of one row and creates what is missing, so callers may fill rows in
// whatever order they like. Cells that are already there and not named keep their values. A second
// call on the same row overwrites the named cells, which is how MakeItemPropertyAmounts renames
// cost tables.
void SetCells(TwoDATable& table, std::size_t row, const std::map<std::string, std::string>& cells)
{
    // Rows up to the wanted one are added with no cells and their number as label. Setting row 10
    // of a table with six rows adds rows 6 to 10, of which 6 to 9 stay blank.
    while (table.rows.size() <= row) {
        table.rows.push_back({std::to_string(table.rows.size()), {}});
    }
    TwoDARow& target = table.rows[row];
    // The map is walked in sorted order, so new columns are appended alphabetically, whatever the
    // order in the caller's braces. Two keys that differ only in case reach the same column, and
    // the later one in that order wins.
    for (const auto& [column, value] : cells) {
        // The engine finds columns whatever their case: a label differing
        // only in case names the same column.
        const std::string wanted = Lower(column);
        auto found = std::find_if(table.columns.begin(), table.columns.end(),
                                  [&wanted](const std::string& label) { return Lower(label) == wanted; });
        if (found == table.columns.end()) {
            // New columns go at the end, so the positions of the cells already stored stay right.
            // The iterator is taken again because push_back may move the vector's storage.
            table.columns.push_back(column);
            found = table.columns.end() - 1;
        }
        const auto index = static_cast<std::size_t>(found - table.columns.begin());
        // A row is as long as its last cell that was set, and skipped cells become empty strings.
        // Growing only when needed keeps cells further right, which a plain resize would cut off.
        if (target.cells.size() <= index) {
            target.cells.resize(index + 1);
        }
        target.cells[index] = value;
    }
}

// Makes sure that each id has a named feat row. In the built set, id 2 keeps SwiftStep; id 3 has a
// row without a name and becomes "Feat3"; id 10 is added, with blank rows 6 to 9 before it. The
// set must already hold "feat", since at() throws std::out_of_range otherwise.
void AddFeatRows(RuleTableSet& set, std::initializer_list<std::uint16_t> ids)
{
    TwoDATable& feats = set.tables.at("feat").table;
    // If there is no "Name" column, the index equals the number of columns. The size check below
    // then fails for rows no longer than the column list, and they count as unnamed.
    const auto nameColumn = static_cast<std::size_t>(
        std::find(feats.columns.begin(), feats.columns.end(), "Name") - feats.columns.begin());
    for (const std::uint16_t id : ids) {
        // The sizes are tested before the cells are read, because a row can be missing or can end
        // before the name column. rows.size() is read anew for each id, so rows added for an
        // earlier id are seen.
        const bool named = id < feats.rows.size() && nameColumn < feats.rows[id].cells.size() &&
                           !feats.rows[id].cells[nameColumn].empty();
        if (!named) {
            // "Name" gets a fixed reference of 1, and no text is added to the set for it.
            SetCells(feats, id, {{"Label", "Feat" + std::to_string(id)}, {"Name", "1"}});
        }
    }
}

namespace {

// The standard factions, one row each with how it regards factions 1..6
// (faction 0, the player's, has no column).
void MakeFactions(SetMaker& maker)
{
    TwoDATable& repute = maker.Table(
        "repute", {"LABEL", "hostile_1", "friendly_1", "hostile_2", "friendly_2", "neutral", "insane"});
    // A row tells how its faction regards those in the columns: hostile_1 has 100 for both hostile
    // factions and 0 for both friendly ones. The table need not be symmetric: neutral gives insane
    // 50, while insane gives 0 to all, itself included.
    const char* const rows[][7] = {
        {"player", "0", "100", "0", "100", "50", "0"},      {"hostile_1", "100", "0", "100", "0", "50", "0"},
        {"friendly_1", "0", "100", "0", "100", "50", "0"},  {"hostile_2", "100", "0", "100", "0", "50", "0"},
        {"friendly_2", "0", "100", "0", "100", "50", "0"},  {"neutral", "50", "50", "50", "50", "100", "50"},
        {"insane", "0", "0", "0", "0", "0", "0"}};
    for (std::size_t row = 0; row < std::size(rows); ++row) {
        std::map<std::string, std::string> cells;
        // The 7 covers the label and six factions and must match both the column list and the
        // width of the array above.
        for (std::size_t column = 0; column < 7; ++column) {
            cells[repute.columns[column]] = rows[row][column];
        }
        SetCells(repute, row, cells);
    }
}

// The lingering areas of effect (a ring and a strip), the encounters'
// difficulties and the challenge-rating fractions.
void MakeRegionTables(RuleTableSet& set)
{
    // operator[] would create an empty table for a misspelt name instead of failing, so these
    // names must match the keys of SetTableColumns.
    TwoDATable& persistent = set.tables["vfx_persistent"].table;
    // "ONENTER", "HEARTBEAT" and "ONEXIT" are not among the listed columns; SetCells appends them
    // with this row. The ring is described by a radius and the strip below by width and length.
    SetCells(persistent, 0, {{"LABEL", "VFX_MIST_RING"}, {"SHAPE", "C"}, {"RADIUS", "5"}, {"ONENTER", "mist_in"},
                             {"HEARTBEAT", "mist_beat"}, {"ONEXIT", "mist_out"}});
    SetCells(persistent, 1, {{"LABEL", "VFX_WARD_STRIP"}, {"SHAPE", "R"}, {"WIDTH", "4"}, {"LENGTH", "10"}});
    TwoDATable& difficulty = set.tables["encdifficulty"].table;
    const char* const levels[][2] = {{"VeryEasy", "-2"}, {"Easy", "-1"}, {"Normal", "0"}, {"Hard", "1"}};
    for (std::size_t row = 0; row < std::size(levels); ++row) {
        SetCells(difficulty, row, {{"Label", levels[row][0]}, {"VALUE", levels[row][1]}});
    }
    TwoDATable& fractions = set.tables["fractionalcr"].table;
    const char* const minimums[] = {"0.75", "0.5", "0.3", "0.2", "0.1"};
    for (std::size_t row = 0; row < std::size(minimums); ++row) {
        // "Min" is a new column too, added after "DisplayStrRef", which stays empty. The minimums
        // run from the largest down, 0.75 in row 0 to 0.1 in row 4.
        SetCells(fractions, row, {{"Label", "Fraction" + std::to_string(row)}, {"Min", minimums[row]}});
    }
}

// The amounts item properties read, by cost value row: the bonus and
// enhancement amounts (cost table 1 is the same file as "IPRP_MeleeCost"),
// and the cost tables of damage reduction (6) and resistance (7), spell
// resistance (11), the penalties (20 and 21, negative numbers) and damage
// vulnerability (22).
void MakeItemPropertyAmounts(RuleTableSet& set)
{
    struct AmountTable {
        // The row that the table's name takes in "iprp_costtable".
        std::size_t costTable;
        const char* name;
        const char* column;
        // Indexed by cost value: entry 2 of "IPRP_REDCOST" is 10, and entry 3 of "IPRP_NEG5COST"
        // is -3. Inserting an amount in the middle changes what the later cost values mean.
        std::vector<int> amounts;
    };
    const AmountTable tables[] = {
        {6, "IPRP_REDCOST", "Amount", {0, 5, 10, 15, 20}},
        {7, "IPRP_RESISTCOST", "Amount", {0, 5, 10, 15, 20}},
        {11, "IPRP_SRCOST", "Value", {0, 10, 12, 14, 16}},
        {20, "IPRP_NEG5COST", "Value", {0, -1, -2, -3, -4, -5}},
        {21, "IPRP_NEG10COST", "Value", {0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10}},
        {22, "IPRP_VULNCOST", "Value", {0, 10, 25, 50, 100}},
    };
    // Held across the loop while other tables are added to the same set.
    TwoDATable& costs = set.tables["iprp_costtable"].table;
    for (const AmountTable& spec : tables) {
        // Writes over the "IPRP_BASE1" entry that MakeItemPropertyTables left in this row. The
        // name stays in upper case, while the table itself is stored under the lower-case form.
        SetCells(costs, spec.costTable, {{"Name", spec.name}, {"Label", Lower(spec.name)}, {"ClientLoad", "0"}});
        TwoDATable& table = set.tables[Lower(spec.name)].table;
        // "iprp_srcost" and "iprp_neg5cost" exist already with these same columns; the other four
        // tables are created here.
        table.columns = {"Label", spec.column};
        for (std::size_t row = 0; row < spec.amounts.size(); ++row) {
            SetCells(table, row, {{"Label", std::to_string(spec.amounts[row])},
                                  {spec.column, std::to_string(spec.amounts[row])}});
        }
    }
    TwoDATable& bonuses = set.tables["iprp_meleecost"].table;
    for (int row = 0; row <= 5; ++row) {
        // The value equals the row, so row 3 is "Plus3" with 3. The "Cost" column between the two
        // gets no value.
        SetCells(bonuses, static_cast<std::size_t>(row),
                 {{"Name", "Plus" + std::to_string(row)}, {"Value", std::to_string(row)}});
    }
}

// The columns the blood and body-bag looks of an appearance, and the saves
// and incubation of diseases and poisons, are read from.
void AddAfflictionAndBodyBagColumns(RuleTableSet& set)
{
    const std::pair<const char*, Columns> added[] = {
        {"appearance", {"BLOODCOLR", "Body_Bag"}},
        {"disease", {"First_Save", "Incu_Hours"}},
        {"poison", {"DC_SAVE"}},
    };
    for (const auto& [name, columns] : added) {
        Columns& existing = set.tables[name].table.columns;
        for (const std::string& column : columns) {
            // Compares names exactly, where SetCells ignores case. A column that is already listed
            // is skipped, so it is not added twice; today all five are new and go to the end of
            // their tables, with no cells.
            if (std::find(existing.begin(), existing.end(), column) == existing.end()) {
                existing.push_back(column);
            }
        }
    }
}

} // namespace

// Runs in three stages: column lists, Make functions with the maker, then steps on the finished
// set. References count up from firstTextRef in calling order. With 1000, "Close Guard" is 1000
// and "About Close Guard" 1001, so a text added early shifts those after it. Look references up in
// the result rather than writing them into a test.
RuleTableSet BuildRuleTableSet(std::uint32_t firstTextRef)
{
    SetMaker maker(firstTextRef);
    // Comes first because Table replaces the column list; run later, it would cut "texpacks" back
    // to one column and drop the per-class columns of no table but undo those that SetCells had
    // appended.
    for (const auto& [name, columns] : SetTableColumns()) {
        maker.Table(name, columns);
    }
    // The walkmeshes' surfaces, with the rows the shared walkmesh shapes use.
    maker.Table("surfacemat", {}) = SurfaceMaterialTable();
    // The key actions with their default controls.
    maker.Table("keymap", {}) = KeymapTable();
    MakeRangesExperienceAndDifficulty(maker);
    MakeFeats(maker);
    MakeSkills(maker);
    MakeClasses(maker);
    MakeRaces(maker);
    MakeBaseItems(maker);
    // The letters gender-specific item icons and models carry.
    TwoDATable& genders = maker.Table("gender", {"NAME", "GENDER"});
    SetCells(genders, 0, {{"NAME", "male"}, {"GENDER", "M"}});
    SetCells(genders, 1, {{"NAME", "female"}, {"GENDER", "F"}});
    MakeSpells(maker);
    MakeItemPropertyTables(maker);
    MakeCardDecks(maker);
    MakeMoviesAndTexturePacks(maker);
    MakeInventorySounds(maker);
    MakeFactions(maker);
    // From here on the maker is empty and no more texts can be added. MakeItemPropertyAmounts
    // needs the cost table list that MakeItemPropertyTables filled before this point.
    RuleTableSet set = maker.Take();
    MakeRegionTables(set);
    MakeItemPropertyAmounts(set);
    AddAfflictionAndBodyBagColumns(set);
    for (const char* name : kBinaryTables) {
        // Changes only the form the file is written in, not its cells. The names must be ones
        // created above, as operator[] would otherwise add an empty table under the misspelt name.
        set.tables[name].binary = true;
    }
    return set;
}

// Lays the texts out as a talk table in which an entry's index is its string reference, so the
// references in the cells resolve without translation.
TlkFileSpec RuleTableTexts(const RuleTableSet& set)
{
    TlkFileSpec spec;
    // Without texts there is no last key, and rbegin() must not be dereferenced.
    if (set.texts.empty()) {
        return spec;
    }
    // Sized by the highest reference, with the unused entries marked absent. Texts at 1000 to 1002
    // give 1003 entries, of which the first 1000 are absent, so a high firstTextRef makes a large
    // table.
    spec.entries.resize(set.texts.rbegin()->first + 1, TlkEntry{.absent = true});
    for (const auto& [reference, text] : set.texts) {
        spec.entries[reference] = TlkEntry{.text = text};
    }
    return spec;
}

std::string BuildRuleTableFile(const RuleTableFile& file)
{
    return file.binary ? BuildBinaryTwoDA(file.table) : BuildTextTwoDA(file.table);
}

// Writes one file a table, named after its key, and stops at the first failure; files written
// before it stay in the folder. The texts are not written here: the caller gets them from
// RuleTableTexts.
bool WriteRuleTableSet(const RuleTableSet& set, const std::filesystem::path& folder,
                       std::string* error)
{
    for (const auto& [name, file] : set.tables) {
        if (!WriteDataFile(folder / (name + ".2da"), BuildRuleTableFile(file), error)) {
            return false;
        }
    }
    return true;
}

} // namespace DataTools
