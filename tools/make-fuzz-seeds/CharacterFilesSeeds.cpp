// Seeds of the character files' fuzz target: a player character with its
// names, portrait, classes, abilities and a carried item, uploaded and in
// the vault.
#include "FuzzSeeds.h"
#include "datatools/GffBuilder.h"
#include "datatools/ItemBuilder.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

std::vector<std::string> CharacterFilesSeeds()
{
    GffStruct character;
    DataTools::CreatureStatisticsSpec statistics;
    statistics.firstName = "Tamsin";
    statistics.lastName = "Orrow";
    statistics.isPC = 1;
    statistics.portraitId = 3;
    statistics.abilities = {{12, 14, 13, 10, 11, 15}};
    statistics.classes = {{1, 2}, {4, 1}};
    statistics.hitPoints = 18;
    statistics.currentHitPoints = 11;
    statistics.experience = 2400;
    DataTools::AddCreatureStatistics(character, statistics);
    character.fields.push_back(GffField::ResName("Portrait", "po_tamsin"));
    character.fields.push_back(GffField::List(
        "ItemList", {GffStruct{0, {GffField::ResName("InventoryRes", "fz_obj"), GffField::UInt8("Dropable", 1)}}}));
    const std::string file = DataTools::BuildGff("BIC ", character);
    return {std::string(1, '\0') + file, std::string(1, '\1') + file};
}

} // namespace

ZEL_FUZZ_SEEDS("character_files", CharacterFilesSeeds);
