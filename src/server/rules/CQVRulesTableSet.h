// The rule tables that stay open for as long as the rules object lives: 72
// tables of appearances, effects, sounds, animations, traps, poisons and the
// rest, in slots by name, plus the item-property cost and parameter tables
// that "IPRP_COSTTABLE" and "IPRP_PARAMTABLE" name row by row. Client and
// server code read rows from them through the C2DA operations; the columns
// read most often are looked up once, when their table loads, and read by
// index through GetRulesColumn.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class C2DA;

// The cached column indices, one per (table, column) pair, named
// Table_Column. Columns of the same name in two tables are apart.
enum class RulesColumn : int {
    Appearance_ABORTONPARRY,
    Appearance_BACKUPHEAD,
    Appearance_CameraHeightOffset,
    Appearance_CAMERASPACE,
    Appearance_CREPERSPACE,
    Appearance_DisableInjuredAnim,
    Appearance_DRIVEACCl,
    Appearance_DriveAnimRun,
    Appearance_DriveAnimWalk,
    Appearance_DriveMaxSpeed,
    Appearance_ENVMAP,
    Appearance_FootstepType,
    Appearance_HEAD_ARC_H,
    Appearance_HEAD_ARC_V,
    Appearance_HEADBONE,
    Appearance_HEADTRACK,
    Appearance_HEIGHT,
    Appearance_HITRADIUS,
    Appearance_hitdist,
    Appearance_GROUNDTILT,
    Appearance_MODELTYPE,
    Appearance_NORMALHEAD,
    Appearance_PERSPACE,
    Appearance_RACE,
    Appearance_RUNDIST,
    Appearance_SIZECATEGORY,
    Appearance_SoundAppType,
    Appearance_WALKDIST,
    GENDER_GENDER,
    SURFACEMAT_Name,
    visualeffects_Imp_HeadCon_Node,
    visualeffects_Imp_Impact_Node,
    visualeffects_Imp_Root_H_Node,
    visualeffects_Imp_Root_L_Node,
    visualeffects_Imp_Root_M_Node,
    visualeffects_Imp_Root_S_Node,
    visualeffects_LowQuality,
    visualeffects_OrientWithGround,
    visualeffects_ShakeDelay,
    visualeffects_ShakeDuration,
    visualeffects_ShakeType,
    visualeffects_SoundDuration,
    visualeffects_SoundImpact,
    VFX_Persistent_DurationVFX,
    VFX_Persistent_OrientWithGround,
    VFX_Persistent_SHAPE,
    VFX_Persistent_RADIUS,
    VFX_Persistent_WIDTH,
    VFX_Persistent_LENGTH,
    VFX_Persistent_MODELMIN01,
    VFX_Persistent_MODEL01,
    VFX_Persistent_MODELMIN02,
    VFX_Persistent_MODEL02,
    VFX_Persistent_MODELMIN03,
    VFX_Persistent_MODEL03,
    VFX_Persistent_NUMACT01,
    VFX_Persistent_NUMACT02,
    VFX_Persistent_NUMACT03,
    VFX_Persistent_DURATION01,
    VFX_Persistent_DURATION02,
    VFX_Persistent_DURATION03,
    VFX_Persistent_EDGEWGHT01,
    VFX_Persistent_EDGEWGHT02,
    VFX_Persistent_EDGEWGHT03,
    VFX_Persistent_SoundOneShot,
    VFX_Persistent_SoundOneShotPercentage,
    CreatureSpeed_RUNRATE,
    CreatureSpeed_WALKRATE,
    DoorTypes_SoundAppType,
    GenericDoors_SoundAppType,
    Placeables_SoundAppType,
    Placeables_StrRef,
    Placeables_IgnoreStaticHitcheck,
    FootstepSounds_PitchOffset,
    FootstepSounds_Rolling,
    AppearanceSndSet_ArmorType,
    AppearanceSndSet_FallDirt,
    AppearanceSndSet_FallHard,
    AppearanceSndSet_FallMetal,
    AppearanceSndSet_FallWater,
    AppearanceSndSet_Weapon,
    WeaponSounds_PitchOffset,
    placeableobjsnds_ArmorType,
    placeableobjsnds_Locked,
    placeableobjsnds_Opened,
    placeableobjsnds_Closed,
    placeableobjsnds_Destroyed,
    Regeneration_ForceRegen,
    Regeneration_HealthRegen,
    Animations_Attack,
    Animations_Damage,
    Animations_Dialog,
    Animations_Dodge,
    Animations_FireForget,
    Animations_HideEquippedItems,
    Animations_Looping,
    Animations_Name,
    Animations_Overlay,
    Animations_Parry,
    Animations_Pause,
    Animations_Running,
    Animations_Stationary,
    Animations_Walking,
    ForceAdjust_EvilCost,
    ForceAdjust_GoodCost,
    DialogAnimations_Dialog,
    DialogAnimations_FireForget,
    DialogAnimations_Looping,
    DialogAnimations_Overlay,
    Count
};

// The index of a cached column in its table; -1 before the table loads and
// when the table lacks the column.
std::int32_t GetRulesColumn(RulesColumn column);

class CQVRulesTableSet {
public:
    // The slots, in the order they are declared.
    enum Slot : int {
        Appearance,
        GENDER,
        SURFACEMAT,
        Loadscreens,
        VFX_Persistent,
        CreatureSpeed,
        DoorTypes,
        GenericDoors,
        Placeables,
        IPRP_MeleeCost,
        ItemPropDef,
        Portraits,
        Animations,
        DialogAnimations,
        Heads,
        LightColor,
        cursors,
        AmbientMusic,
        AmbientSound,
        FootstepSounds,
        AppearanceSndSet,
        WeaponSounds,
        AmmunitionTypes,
        keymap,
        BindableKeys,
        placeableobjsnds,
        CameraStyle,
        CombatAnimations,
        difficultyopt,
        gamma,
        StateScripts,
        visualeffects,
        Traps,
        poison,
        disease,
        RepAdjust,
        FractionalCR,
        ExcitedDuration,
        Regeneration,
        EncDifficulty,
        IPRP_MONSTCOST,
        IPRP_DAMAGECOST,
        IPRP_BONUSCOST,
        IPRP_SRCOST,
        IPRP_NEG5COST,
        XPTable,
        Ranges,
        IPRP_ONHIT,
        IPRP_ONHITDUR,
        DamageHitVisual,
        bodybag,
        ForceAdjust,
        GameEffects,
        Repute,
        WeaponDischarge,
        TinnikDischarge,
        Plot,
        NPC,
        Spells,
        Feat,
        Formations,
        GrenadeSND,
        Planetary,
        FeedBackText,
        ForceShields,
        VideoEffects,
        ItemValue,
        tutorial,
        Movies,
        EffectIcon,
        removefxondeath,
        TexPacks,
        kSlotCount
    };

    // Every slot empty, no cost or parameter tables.
    CQVRulesTableSet();
    ~CQVRulesTableSet();
    CQVRulesTableSet(const CQVRulesTableSet&) = delete;
    CQVRulesTableSet& operator=(const CQVRulesTableSet&) = delete;

    // Loads the cost and parameter tables, then every slot's table from the
    // resource of its name, caching its columns as it loads. Every slot gets
    // a table whatever fails: one that cannot be read holds no rows, and the
    // load goes on. False when any table of the set failed.
    bool Load();
    // Frees the parsed rows of every slot's table (the table objects stay)
    // and deletes the cost and parameter tables.
    void Unload();

    // The table of a slot; null before Load.
    C2DA* GetTable(Slot slot) const;
    // The cost or parameter table of an "IPRP_COSTTABLE" or
    // "IPRP_PARAMTABLE" row; null outside the index table or for a table that
    // could not be loaded.
    C2DA* GetCostTable(std::uint32_t index) const;
    C2DA* GetParamTable(std::uint32_t index) const;
    std::uint8_t GetCostTableCount() const
    {
        return static_cast<std::uint8_t>(m_costTables.size());
    }
    std::uint8_t GetParamTableCount() const
    {
        return static_cast<std::uint8_t>(m_paramTables.size());
    }

    // The resource name of a slot's table, as the slots are named.
    static const char* GetSlotName(Slot slot);

private:
    using TableList = std::vector<std::unique_ptr<C2DA>>;

    // Loads the index table and one table per row, named by the row's cell
    // in nameColumn; false when any of them failed.
    static bool LoadIndexedTables(const char* indexName, const char* nameColumn, TableList& tables);

    std::array<std::unique_ptr<C2DA>, kSlotCount> m_slots;
    TableList m_costTables;
    TableList m_paramTables;
};

// The table of a slot in the rules' table set, through the rules pointer;
// null before the rules are made.
const C2DA* GetRulesTable(CQVRulesTableSet::Slot slot);

// The look of a body bag: "Appearance" of its "bodybag" row; without one,
// the row that the column of the dead object's "Appearance" row names, and
// that row's "Appearance"; without that either, 3.
std::uint8_t LookUpBodyBagAppearance(std::int32_t bagRow, std::int32_t appearanceRow,
                                     const char* appearanceColumn);
