// Seeds of the status summary target: an autosave's information whose
// summary has every row's news (credits won and lost, experience, stealth,
// both shifts, items in and out, the journal), one whose numbers sit at the
// ends of their range, and one without a summary.
#include <cstdint>
#include <limits>

#include "FuzzSeeds.h"
#include "datatools/GffBuilder.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

std::string Autosave(const std::vector<GffField>& summaryFields)
{
    std::vector<GffField> params{GffField::Text("LOADMUSIC", "mus_tide"), GffField::Text("STARTWAYPOINT", "*")};
    if (!summaryFields.empty())
        params.push_back(GffField::Struct("STATUSSUMMARY", GffStruct{0, summaryFields}));
    const GffStruct root{0xFFFFFFFF, {GffField::Text("AREANAME", "Harbour - Quay"), GffField::UInt8("PCAUTOSAVE", 1),
                                      GffField::Struct("AUTOSAVEPARAMS", GffStruct{0, params})}};
    return DataTools::BuildGff("NFO ", root);
}

std::vector<std::string> StatusSummarySeeds()
{
    constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
    return {
        Autosave({GffField::UInt8("DISPLAYSPENDING", 1), GffField::UInt8("ITEMRECEIVED", 1),
                  GffField::UInt8("ITEMLOST", 1), GffField::UInt8("JOURNAL", 1), GffField::UInt8("LIGHTSHIFT", 3),
                  GffField::UInt8("DARKSHIFT", 1), GffField::Int32("CREDITS", -40), GffField::UInt8("CREDITSNET", 1),
                  GffField::Int32("XP", 300), GffField::Int32("STEALTHXP", 25), GffField::UInt8("SOUNDPENDING", 1),
                  GffField::UInt8("LEVELUPSOUND", 1), GffField::Int32("SUPPRESSED", 2)}),
        Autosave({GffField::UInt8("DISPLAYSPENDING", 1), GffField::UInt8("LIGHTSHIFT", 255),
                  GffField::UInt8("DARKSHIFT", 255), GffField::Int32("CREDITS", kLowest), GffField::Int32("XP", kHighest),
                  GffField::Int32("STEALTHXP", kLowest), GffField::Int32("SUPPRESSED", kHighest)}),
        Autosave({}),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("status_summary", StatusSummarySeeds);
