/*
 * Loads the tables listed in kLoadOrder, plus two groups whose names come from index tables, and
 * hands out pointers to them. Load files each listed table under its slot and records chosen
 * column indices in a process-wide array, so GetRulesColumn works without a set object while
 * GetTable needs one. GetRulesTable finds the current set through the global rules pointer, and
 * LookUpBodyBagAppearance reads its rows that way. The set owns its tables, so a pointer taken
 * from it must not outlive it.
 */
#include "server/rules/CQVRulesTableSet.h"

#include <algorithm>
#include <initializer_list>

#include "resources/C2DA.h"
#include "server/rules/CQVRules.h"

namespace {

using Slot = CQVRulesTableSet::Slot;

// An index table holds at most this many rows: its count is 8 bits wide.
constexpr std::size_t kMaxIndexedTables = 255;

// Ties a position in g_rulesColumns to the heading looked up for it. The enumerator is specific to
// one table while the heading need not be: "SoundAppType" appears under four tables, each with its
// own cached index.
struct CachedColumn {
    RulesColumn column;
    const char* label;
};

// One table of the set: its slot, its resource name and the columns cached
// when it loads.
struct SlotLoad {
    // Decides where the table is stored. The row's place in kLoadOrder decides only when it loads,
    // so rows can be in a different order from the enum.
    Slot slot;
    // Serves both as the resource to load and as the text GetSlotName returns.
    const char* name;
    // Empty for a table whose columns are not cached; those have to be found by heading. The list
    // does not own its elements: they live as long as the static kLoadOrder entry they initialize,
    // so a SlotLoad copied from a shorter-lived one would be left pointing at nothing.
    std::initializer_list<CachedColumn> columns;
};

using C = RulesColumn;

// The set in the order it loads.
const SlotLoad kLoadOrder[] = {
    {Slot::Appearance,
     "Appearance",
     {{C::Appearance_ABORTONPARRY, "ABORTONPARRY"},
      {C::Appearance_BACKUPHEAD, "BACKUPHEAD"},
      {C::Appearance_CameraHeightOffset, "CameraHeightOffset"},
      {C::Appearance_CAMERASPACE, "CAMERASPACE"},
      {C::Appearance_CREPERSPACE, "CREPERSPACE"},
      {C::Appearance_DisableInjuredAnim, "DisableInjuredAnim"},
      {C::Appearance_DRIVEACCl, "DRIVEACCl"},
      {C::Appearance_DriveAnimRun, "DriveAnimRun"},
      {C::Appearance_DriveAnimWalk, "DriveAnimWalk"},
      {C::Appearance_DriveMaxSpeed, "DriveMaxSpeed"},
      {C::Appearance_ENVMAP, "ENVMAP"},
      {C::Appearance_FootstepType, "FootstepType"},
      {C::Appearance_HEAD_ARC_H, "HEAD_ARC_H"},
      {C::Appearance_HEAD_ARC_V, "HEAD_ARC_V"},
      {C::Appearance_HEADBONE, "HEADBONE"},
      {C::Appearance_HEADTRACK, "HEADTRACK"},
      {C::Appearance_HEIGHT, "HEIGHT"},
      {C::Appearance_HITRADIUS, "HITRADIUS"},
      {C::Appearance_hitdist, "hitdist"},
      {C::Appearance_GROUNDTILT, "GROUNDTILT"},
      {C::Appearance_MODELTYPE, "MODELTYPE"},
      {C::Appearance_NORMALHEAD, "NORMALHEAD"},
      {C::Appearance_PERSPACE, "PERSPACE"},
      {C::Appearance_RACE, "RACE"},
      {C::Appearance_RUNDIST, "RUNDIST"},
      {C::Appearance_SIZECATEGORY, "SIZECATEGORY"},
      {C::Appearance_SoundAppType, "SoundAppType"},
      {C::Appearance_WALKDIST, "WALKDIST"}}},
    {Slot::GENDER, "GENDER", {{C::GENDER_GENDER, "GENDER"}}},
    {Slot::SURFACEMAT, "SURFACEMAT", {{C::SURFACEMAT_Name, "Name"}}},
    {Slot::visualeffects,
     "visualeffects",
     {{C::visualeffects_Imp_HeadCon_Node, "Imp_HeadCon_Node"},
      {C::visualeffects_Imp_Impact_Node, "Imp_Impact_Node"},
      {C::visualeffects_Imp_Root_H_Node, "Imp_Root_H_Node"},
      {C::visualeffects_Imp_Root_L_Node, "Imp_Root_L_Node"},
      {C::visualeffects_Imp_Root_M_Node, "Imp_Root_M_Node"},
      {C::visualeffects_Imp_Root_S_Node, "Imp_Root_S_Node"},
      {C::visualeffects_LowQuality, "LowQuality"},
      {C::visualeffects_OrientWithGround, "OrientWithGround"},
      {C::visualeffects_ShakeDelay, "ShakeDelay"},
      {C::visualeffects_ShakeDuration, "ShakeDuration"},
      {C::visualeffects_ShakeType, "ShakeType"},
      {C::visualeffects_SoundDuration, "SoundDuration"},
      {C::visualeffects_SoundImpact, "SoundImpact"}}},
    {Slot::VFX_Persistent,
     "VFX_Persistent",
     {{C::VFX_Persistent_DurationVFX, "DurationVFX"},
      {C::VFX_Persistent_OrientWithGround, "OrientWithGround"},
      {C::VFX_Persistent_SHAPE, "SHAPE"},
      {C::VFX_Persistent_RADIUS, "RADIUS"},
      {C::VFX_Persistent_WIDTH, "WIDTH"},
      {C::VFX_Persistent_LENGTH, "LENGTH"},
      {C::VFX_Persistent_MODELMIN01, "MODELMIN01"},
      {C::VFX_Persistent_MODEL01, "MODEL01"},
      {C::VFX_Persistent_MODELMIN02, "MODELMIN02"},
      {C::VFX_Persistent_MODEL02, "MODEL02"},
      {C::VFX_Persistent_MODELMIN03, "MODELMIN03"},
      {C::VFX_Persistent_MODEL03, "MODEL03"},
      {C::VFX_Persistent_NUMACT01, "NUMACT01"},
      {C::VFX_Persistent_NUMACT02, "NUMACT02"},
      {C::VFX_Persistent_NUMACT03, "NUMACT03"},
      {C::VFX_Persistent_DURATION01, "DURATION01"},
      {C::VFX_Persistent_DURATION02, "DURATION02"},
      {C::VFX_Persistent_DURATION03, "DURATION03"},
      {C::VFX_Persistent_EDGEWGHT01, "EDGEWGHT01"},
      {C::VFX_Persistent_EDGEWGHT02, "EDGEWGHT02"},
      {C::VFX_Persistent_EDGEWGHT03, "EDGEWGHT03"},
      {C::VFX_Persistent_SoundOneShot, "SoundOneShot"},
      {C::VFX_Persistent_SoundOneShotPercentage, "SoundOneShotPercentage"}}},
    {Slot::CreatureSpeed,
     "CreatureSpeed",
     {{C::CreatureSpeed_RUNRATE, "RUNRATE"}, {C::CreatureSpeed_WALKRATE, "WALKRATE"}}},
    {Slot::DoorTypes, "DoorTypes", {{C::DoorTypes_SoundAppType, "SoundAppType"}}},
    {Slot::GenericDoors, "GenericDoors", {{C::GenericDoors_SoundAppType, "SoundAppType"}}},
    {Slot::Placeables,
     "Placeables",
     {{C::Placeables_SoundAppType, "SoundAppType"},
      {C::Placeables_StrRef, "StrRef"},
      {C::Placeables_IgnoreStaticHitcheck, "IgnoreStaticHitcheck"}}},
    {Slot::Loadscreens, "Loadscreens", {}},
    {Slot::IPRP_MeleeCost, "IPRP_MeleeCost", {}},
    {Slot::ItemPropDef, "ItemPropDef", {}},
    {Slot::Portraits, "Portraits", {}},
    {Slot::IPRP_DAMAGECOST, "IPRP_DAMAGECOST", {}},
    {Slot::Traps, "Traps", {}},
    {Slot::LightColor, "LightColor", {}},
    {Slot::cursors, "cursors", {}},
    {Slot::AmbientMusic, "AmbientMusic", {}},
    {Slot::AmbientSound, "AmbientSound", {}},
    {Slot::FootstepSounds,
     "FootstepSounds",
     {{C::FootstepSounds_PitchOffset, "PitchOffset"}, {C::FootstepSounds_Rolling, "Rolling"}}},
    {Slot::AppearanceSndSet,
     "AppearanceSndSet",
     {{C::AppearanceSndSet_ArmorType, "ArmorType"},
      {C::AppearanceSndSet_FallDirt, "FallDirt"},
      {C::AppearanceSndSet_FallHard, "FallHard"},
      {C::AppearanceSndSet_FallMetal, "FallMetal"},
      {C::AppearanceSndSet_FallWater, "FallWater"},
      {C::AppearanceSndSet_Weapon, "Weapon"}}},
    {Slot::WeaponSounds, "WeaponSounds", {{C::WeaponSounds_PitchOffset, "PitchOffset"}}},
    {Slot::AmmunitionTypes, "AmmunitionTypes", {}},
    {Slot::keymap, "keymap", {}},
    {Slot::BindableKeys, "BindableKeys", {}},
    {Slot::placeableobjsnds,
     "placeableobjsnds",
     {{C::placeableobjsnds_ArmorType, "ArmorType"},
      {C::placeableobjsnds_Locked, "Locked"},
      {C::placeableobjsnds_Opened, "Opened"},
      {C::placeableobjsnds_Closed, "Closed"},
      {C::placeableobjsnds_Destroyed, "Destroyed"}}},
    {Slot::CameraStyle, "CameraStyle", {}},
    {Slot::tutorial, "tutorial", {}},
    {Slot::difficultyopt, "difficultyopt", {}},
    {Slot::gamma, "gamma", {}},
    {Slot::StateScripts, "StateScripts", {}},
    {Slot::poison, "poison", {}},
    {Slot::disease, "disease", {}},
    {Slot::RepAdjust, "RepAdjust", {}},
    {Slot::FractionalCR, "FractionalCR", {}},
    {Slot::EncDifficulty, "EncDifficulty", {}},
    {Slot::ExcitedDuration, "ExcitedDuration", {}},
    {Slot::Regeneration,
     "Regeneration",
     {{C::Regeneration_ForceRegen, "ForceRegen"}, {C::Regeneration_HealthRegen, "HealthRegen"}}},
    {Slot::XPTable, "XPTable", {}},
    {Slot::IPRP_MONSTCOST, "IPRP_MONSTCOST", {}},
    {Slot::IPRP_BONUSCOST, "IPRP_BONUSCOST", {}},
    {Slot::IPRP_SRCOST, "IPRP_SRCOST", {}},
    {Slot::IPRP_NEG5COST, "IPRP_NEG5COST", {}},
    {Slot::Ranges, "Ranges", {}},
    {Slot::IPRP_ONHIT, "IPRP_ONHIT", {}},
    {Slot::IPRP_ONHITDUR, "IPRP_ONHITDUR", {}},
    {Slot::DamageHitVisual, "DamageHitVisual", {}},
    {Slot::Animations,
     "Animations",
     {{C::Animations_Attack, "Attack"},
      {C::Animations_Damage, "Damage"},
      {C::Animations_Dialog, "Dialog"},
      {C::Animations_Dodge, "Dodge"},
      {C::Animations_FireForget, "FireForget"},
      {C::Animations_HideEquippedItems, "HideEquippedItems"},
      {C::Animations_Looping, "Looping"},
      {C::Animations_Name, "Name"},
      {C::Animations_Overlay, "Overlay"},
      {C::Animations_Parry, "Parry"},
      {C::Animations_Pause, "Pause"},
      {C::Animations_Running, "Running"},
      {C::Animations_Stationary, "Stationary"},
      {C::Animations_Walking, "Walking"}}},
    {Slot::bodybag, "bodybag", {}},
    {Slot::ForceAdjust,
     "ForceAdjust",
     {{C::ForceAdjust_EvilCost, "EvilCost"}, {C::ForceAdjust_GoodCost, "GoodCost"}}},
    {Slot::GameEffects, "GameEffects", {}},
    {Slot::Repute, "Repute", {}},
    {Slot::WeaponDischarge, "WeaponDischarge", {}},
    {Slot::TinnikDischarge, "TinnikDischarge", {}},
    {Slot::Plot, "Plot", {}},
    {Slot::CombatAnimations, "CombatAnimations", {}},
    {Slot::DialogAnimations,
     "DialogAnimations",
     {{C::DialogAnimations_Dialog, "Dialog"},
      {C::DialogAnimations_FireForget, "FireForget"},
      {C::DialogAnimations_Looping, "Looping"},
      {C::DialogAnimations_Overlay, "Overlay"}}},
    {Slot::NPC, "NPC", {}},
    {Slot::Spells, "Spells", {}},
    {Slot::Feat, "Feat", {}},
    {Slot::Formations, "Formations", {}},
    {Slot::GrenadeSND, "GrenadeSND", {}},
    {Slot::Planetary, "Planetary", {}},
    {Slot::FeedBackText, "FeedBackText", {}},
    {Slot::ForceShields, "ForceShields", {}},
    {Slot::Heads, "Heads", {}},
    {Slot::ItemValue, "ItemValue", {}},
    {Slot::VideoEffects, "VideoEffects", {}},
    {Slot::Movies, "Movies", {}},
    {Slot::EffectIcon, "EffectIcon", {}},
    {Slot::removefxondeath, "removefxondeath", {}},
    {Slot::TexPacks, "TexPacks", {}},
};

// A slot added to the count without a row here stops the build. Only the totals are compared, so
// keeping each slot to a single row is up to whoever edits the list.
static_assert(std::size(kLoadOrder) == CQVRulesTableSet::kSlotCount,
              "every slot loads exactly once");

// Fills with -1 because a zero could be taken for a real column index. Used as the initializer of
// g_rulesColumns, it makes lookups made before any Load report a missing column.
std::array<std::int32_t, static_cast<std::size_t>(RulesColumn::Count)> MakeUncachedColumns()
{
    std::array<std::int32_t, static_cast<std::size_t>(RulesColumn::Count)> columns{};
    columns.fill(-1);
    return columns;
}

// The process-wide column indices.
std::array<std::int32_t, static_cast<std::size_t>(RulesColumn::Count)> g_rulesColumns =
    MakeUncachedColumns();

// Searches by value, since a slot's number is not its position in kLoadOrder. The result points
// into that static table and is null for a slot without a row.
const SlotLoad* FindSlotLoad(Slot slot)
{
    const auto* const found =
        std::find_if(std::begin(kLoadOrder), std::end(kLoadOrder),
                     [slot](const SlotLoad& load) { return load.slot == slot; });
    return found != std::end(kLoadOrder) ? found : nullptr;
}

// Returns the table object even when reading it fails and reports the outcome in loaded, leaving
// the choice to the caller: LoadIndexedTables drops a failed table, while Load keeps it in its
// slot.
std::unique_ptr<C2DA> LoadedTable(const CResName& name, bool& loaded)
{
    auto table = std::make_unique<C2DA>(name, false);
    loaded = table->LoadTable();
    return table;
}

} // namespace

// Gives -1 before the first Load, for a column its table lacks, and for Count or anything beyond
// it. Unload does not reset the indices, so a column other than -1 does not show that its table is
// still loaded.
std::int32_t GetRulesColumn(RulesColumn column)
{
    const auto index = static_cast<std::size_t>(column);
    return index < g_rulesColumns.size() ? g_rulesColumns[index] : -1;
}

CQVRulesTableSet::CQVRulesTableSet() = default;

// Defined where C2DA.h is included, because destroying the owned tables needs the complete type.
CQVRulesTableSet::~CQVRulesTableSet() = default;

// The text is static, so the caller never frees it, and an unknown slot gives an empty string, not
// null.
const char* CQVRulesTableSet::GetSlotName(Slot slot)
{
    const SlotLoad* const load = FindSlotLoad(slot);
    return load != nullptr ? load->name : "";
}

// Loads one table for each row of an index table and stores it under that row's number. The result
// is true only when the index and every table it names were read. If the second of three fails,
// the list holds a table, a null and a table, and the result is false.
bool CQVRulesTableSet::LoadIndexedTables(const char* indexName, const char* nameColumn,
                                         TableList& tables)
{
    tables.clear();
    C2DA index(CResName(indexName), false);
    bool allLoaded = index.LoadTable();
    // A negative row count is raised to 0 before the cast, which would otherwise turn it into a
    // huge number. An index of 300 rows is cut to 255.
    const auto count =
        std::min(static_cast<std::size_t>(std::max(index.GetRowCount(), 0)), kMaxIndexedTables);
    // Sizing the list up front makes every entry null, so a failed row keeps its place and the
    // tables after it keep their row numbers as indices.
    tables.resize(count);
    const int column = index.FindColumn(nameColumn);
    for (std::size_t row = 0; row < count; ++row) {
        CExoText name;
        index.GetStringAt(static_cast<int>(row), column, name);
        bool loaded = false;
        std::unique_ptr<C2DA> table = LoadedTable(CResName(name), loaded);
        // A table that cannot be read leaves only its own entry empty.
        if (loaded) {
            tables[row] = std::move(table);
        } else {
            allLoaded = false;
        }
    }
    return allLoaded;
}

// Goes on past any failure, so one unreadable table does not cost the others. The result says only
// whether everything loaded; the CQVRules constructor does not look at it and works with what is
// there.
bool CQVRulesTableSet::Load()
{
    bool allLoaded = LoadIndexedTables("IPRP_COSTTABLE", "Name", m_costTables);
    // The call stands to the left of && so that it runs even when the cost tables failed; the
    // other way round, it would be skipped.
    allLoaded = LoadIndexedTables("IPRP_PARAMTABLE", "TableResRef", m_paramTables) && allLoaded;
    for (const SlotLoad& load : kLoadOrder) {
        bool loaded = false;
        // Taken by reference, so the assignment below fills the set itself and frees a table left
        // there by an earlier Load.
        std::unique_ptr<C2DA>& slot = m_slots[static_cast<std::size_t>(load.slot)];
        slot = LoadedTable(CResName(load.name), loaded);
        allLoaded = allLoaded && loaded;
        // A table that did not load has no columns: its cached indices are
        // -1, as for a column it lacks.
        for (const CachedColumn& cached : load.columns) {
            // The array is shared by the whole process, so loading a second set overwrites the
            // indices the first one recorded.
            g_rulesColumns[static_cast<std::size_t>(cached.column)] =
                slot->FindColumn(cached.label);
        }
    }
    return allLoaded;
}

// Treats the two kinds of table differently. Slot tables are unloaded but their objects stay, so
// pointers from GetTable still point at an object. Cost and parameter tables are destroyed, so
// pointers from GetCostTable and GetParamTable must not be used afterwards.
void CQVRulesTableSet::Unload()
{
    for (const std::unique_ptr<C2DA>& table : m_slots) {
        // The slots are null when Load has not run.
        if (table) {
            table->UnloadTable();
        }
    }
    m_costTables.clear();
    m_paramTables.clear();
}

// The set keeps ownership. A non-null result does not prove that the table was read, as Load
// leaves a failed table's object in its slot; callers still have to check each read.
C2DA* CQVRulesTableSet::GetTable(Slot slot) const
{
    const auto index = static_cast<std::size_t>(slot);
    return index < m_slots.size() ? m_slots[index].get() : nullptr;
}

// Gives null at whichever step is missing: no rules set, rules without a table set yet, or an
// empty slot. Callers can therefore ask at any time but must test the result.
const C2DA* GetRulesTable(CQVRulesTableSet::Slot slot)
{
    const CQVRules* const rules = GetRules();
    const CQVRulesTableSet* const tables = rules != nullptr ? rules->GetTableSet() : nullptr;
    return tables != nullptr ? tables->GetTable(slot) : nullptr;
}

// Tries the bag row's own "Appearance" cell first. If that cannot be read, it takes a bodybag row
// number from the given column of the appearance row and tries that row: a 2 there makes bodybag
// row 2 decide. When both fail, the default of 3 is returned.
std::uint8_t LookUpBodyBagAppearance(std::int32_t bagRow, std::int32_t appearanceRow,
                                     const char* appearanceColumn)
{
    constexpr std::uint8_t kDefaultBagAppearance = 3;
    const C2DA* const bags = GetRulesTable(CQVRulesTableSet::bodybag);
    const CExoText column("Appearance");
    std::int32_t look = 0;
    if (bags != nullptr && bags->GetInt(bagRow, column, look)) {
        // Cells are cut to 8 bits, so a value of 256 or more wraps.
        return static_cast<std::uint8_t>(look);
    }
    // Starts at 0, so without an appearance table the second attempt reads bodybag row 0.
    std::int32_t fallbackRow = 0;
    if (const C2DA* const appearances = GetRulesTable(CQVRulesTableSet::Appearance)) {
        appearances->GetInt(appearanceRow, CExoText(appearanceColumn), fallbackRow);
    }
    if (bags != nullptr && bags->GetInt(fallbackRow, column, look)) {
        return static_cast<std::uint8_t>(look);
    }
    return kDefaultBagAppearance;
}

// The index is a row number of "IPRP_COSTTABLE". Null means either an index past the list or a row
// whose table could not be read.
C2DA* CQVRulesTableSet::GetCostTable(std::uint32_t index) const
{
    return index < m_costTables.size() ? m_costTables[index].get() : nullptr;
}

// Works like GetCostTable, for the rows of "IPRP_PARAMTABLE". Once Unload has emptied the lists,
// both give null for every index.
C2DA* CQVRulesTableSet::GetParamTable(std::uint32_t index) const
{
    return index < m_paramTables.size() ? m_paramTables[index].get() : nullptr;
}
