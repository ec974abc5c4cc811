// Seeds of the save information's fuzz target: a manual save's "savenfo"
// with every field and content slots it needs, and an autosave's with its
// resume parameters and status summary.
#include "FuzzSeeds.h"
#include "datatools/GffBuilder.h"
#include "datatools/GuiSaveLoadData.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

std::vector<std::string> SaveInformationSeeds()
{
    const GffStruct summary{0, {GffField::UInt8("DISPLAYSPENDING", 1), GffField::Int32("CREDITS", 40),
                                GffField::Int32("XP", 300), GffField::Int32("SUPPRESSED", 2)}};
    const GffStruct params{0, {GffField::Text("LOADMUSIC", "mus_tide"), GffField::Text("STARTWAYPOINT", "*"),
                               GffField::Text("MOVIE1", "mv_dock"), GffField::UInt32("TIME_YEAR", 3951),
                               GffField::UInt16("TIME_MINUTE", 30), GffField::UInt32("TIME_PAUSEDAY", 2),
                               GffField::Struct("STATUSSUMMARY", summary)}};
    const GffStruct autosave{0xFFFFFFFF,
                             {GffField::Text("AREANAME", "Harbour - Quay"), GffField::Text("LASTMODULE", "zel_tidewater"),
                              GffField::UInt32("TIMEPLAYED", 3723), GffField::UInt8("PCAUTOSAVE", 1),
                              GffField::Struct("AUTOSAVEPARAMS", params), GffField::ResName("PORTRAIT0", "po_face")}};
    return {DataTools::BuildGff("NFO ", DataTools::ManualSaveInfo("Harbour - Quay", "zel_tidewater", 3723, "Tide", 5)),
            DataTools::BuildGff("NFO ", autosave)};
}

} // namespace

ZEL_FUZZ_SEEDS("save_information", SaveInformationSeeds);
