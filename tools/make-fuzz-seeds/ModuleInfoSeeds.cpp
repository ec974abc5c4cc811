// Seeds of the module information file's fuzz target: the module's file as
// the module builder makes it, with its calendar and scripts, and a saved
// module's file with its players, tokens, variables, event queue and a
// creature in limbo.
#include "FuzzSeeds.h"
#include "WorldFuzzFiles.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

std::vector<std::string> ModuleInfoSeeds()
{
    DataTools::ModuleDescription module = WorldFuzzFiles::Module();
    module.hasCalendar = true;
    module.startYear = 3950;
    module.startMonth = 2;
    module.startDay = 9;
    module.startHour = 13;
    module.minutesPerHour = 2;
    module.dawnHour = 6;
    module.duskHour = 18;
    module.scripts = {{"Mod_OnModLoad", "fz_load"}};
    const std::string fresh = DataTools::BuildModuleFiles(module).front().data;

    const GffStruct event{0, {GffField::UInt32("Day", 1), GffField::UInt32("Time", 10), GffField::UInt32("EventId", 10),
                              GffField::UInt32("CallerId", 0x7F000000), GffField::UInt32("ObjectId", 0x7F000000)}};
    const GffStruct saved{
        0xFFFFFFFF,
        {GffField::UInt8("Mod_IsSaveGame", 1), GffField::Text("Mod_Tag", "fz_module"),
         GffField::List("Mod_Area_list", {GffStruct{6, {GffField::ResName("Area_Name", WorldFuzzFiles::kAreaName),
                                                         GffField::UInt32("ObjectId", 0x200)}}}),
         GffField::List("Mod_Expan_List", {GffStruct{0, {GffField::Int32("Expansion_ID", 2)}}}),
         GffField::List("Mod_CutSceneList", {GffStruct{0, {GffField::ResName("CutScene_Name", "fz_cut")}}}),
         GffField::UInt32("Mod_NextObjId0", 0x400), GffField::UInt32("Mod_NextCharId0", 0x7F000100),
         GffField::List("Mod_PlayerList", {GffStruct{0, {GffField::Text("Mod_CommntyName", "Tester"),
                                                         GffField::UInt8("Mod_IsPrimaryPlr", 1)}}}),
         GffField::List("Mod_Tokens", {GffStruct{0, {GffField::UInt32("Mod_TokensNumber", 3),
                                                     GffField::Text("Mod_TokensValue", "Quay")}}}),
         GffField::List("VarTable", {GffStruct{0, {GffField::Text("Name", "fz_var"), GffField::UInt32("Type", 1),
                                                   GffField::Int32("Value", 4)}}}),
         GffField::List("EventQueue", {event}),
         GffField::List("Creature List", {GffStruct{4, {GffField::UInt32("ObjectId", 0x300),
                                                        GffField::Text("Tag", "fz_limbo"),
                                                        GffField::Int16("CurrentHitPoints", 5)}}})}};
    return {std::string(1, '\1') + fresh, std::string(1, '\0') + DataTools::BuildGff("IFO ", saved)};
}

} // namespace

ZEL_FUZZ_SEEDS("module_info", ModuleInfoSeeds);
