// Seeds of the saved game's fuzz target: a save's party table and globals
// beside a saved module of the fixed area with its players and variables.
#include "FuzzSeeds.h"
#include "WorldFuzzFiles.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;
using WorldFuzzFiles::Part;

std::vector<std::string> SavedGameSeeds()
{
    const std::string partyTable = DataTools::BuildGff(
        "PT  ", GffStruct{0xFFFFFFFF, {GffField::UInt32("PT_GOLD", 75), GffField::UInt32("PT_XP_POOL", 12)}});
    const std::string globals = DataTools::BuildGff(
        "GVT ", GffStruct{0xFFFFFFFF, {GffField::Binary("ValBoolean", "\x03"), GffField::Binary("ValNumber", "\x07")}});
    // The next object id past the low range (0x01000000) leaves none for the
    // area's objects, which are kept out of play and must still go.
    const auto saved = [](std::uint32_t nextObjectId) {
        return GffStruct{
            0xFFFFFFFF,
            {GffField::UInt8("Mod_IsSaveGame", 1), GffField::Text("Mod_Tag", "fz_saved"),
             GffField::List("Mod_Area_list", {GffStruct{6, {GffField::ResName("Area_Name", WorldFuzzFiles::kAreaName),
                                                             GffField::UInt32("ObjectId", 0x200)}}}),
             GffField::UInt32("Mod_NextObjId0", nextObjectId),
             GffField::List("Mod_PlayerList", {GffStruct{0, {GffField::Text("Mod_CommntyName", "Tester"),
                                                             GffField::UInt8("Mod_IsPrimaryPlr", 1)}}}),
             GffField::List("VarTable", {GffStruct{0, {GffField::Text("Name", "fz_tide"), GffField::UInt32("Type", 1),
                                                       GffField::Int32("Value", 2)}}})}};
    };
    DataTools::ModuleDescription module = WorldFuzzFiles::Module();
    const std::string fresh = DataTools::BuildModuleFiles(module).front().data;
    const std::string save = Part(partyTable) + Part(globals);
    return {std::string(1, '\1') + save + Part(DataTools::BuildGff("IFO ", saved(0x400))),
            std::string(1, '\1') + save + Part(DataTools::BuildGff("IFO ", saved(0x01000000))),
            std::string(1, '\x2a') + save + Part(fresh)};
}

} // namespace

ZEL_FUZZ_SEEDS("saved_game", SavedGameSeeds);
