// Seeds of the globals file's fuzz target: a file with its catalogue of
// every kind, and a bare file whose values follow the catalogue table.
#include "FuzzSeeds.h"
#include "datatools/GffBuilder.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

GffStruct Named(const char* name)
{
    return GffStruct{0, {GffField::Text("Name", name)}};
}

std::vector<std::string> GlobalsFileSeeds()
{
    std::string location;
    for (int index = 0; index < 12; ++index) {
        location += std::string("\x00\x00\x80\x3F", 4);
    }
    const GffStruct catalogued{
        0xFFFFFFFF,
        {GffField::List("CatBoolean", {Named("fz_flag"), Named("fz_other_flag")}),
         GffField::List("CatNumber", {Named("fz_count"), Named("fz_tally")}),
         GffField::List("CatLocation", {Named("fz_spot"), Named("fz_place")}),
         GffField::List("CatString", {Named("fz_words")}), GffField::Binary("ValBoolean", "\x80"),
         GffField::Binary("ValNumber", std::string("\x07\xF9", 2)), GffField::Binary("ValLocation", location),
         GffField::List("ValString", {GffStruct{0, {GffField::Text("String", "Tidings")}}})}};
    const GffStruct bare{0xFFFFFFFF, {GffField::Binary("ValBoolean", "\xC0"), GffField::Binary("ValNumber", "\x05")}};
    return {DataTools::BuildGff("GVT ", catalogued), DataTools::BuildGff("GVT ", bare)};
}

} // namespace

ZEL_FUZZ_SEEDS("globals_file", GlobalsFileSeeds);
