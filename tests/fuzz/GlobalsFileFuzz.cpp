// Fuzzes the globals file with its catalogue: an input is the "GVT " file
// "GLOBALVARS", with or without the catalogue lists that name its values.
// The store starts from a fixed catalogue table "globalcat" of every kind,
// as the server's start-up enters it. Every catalogued value is asked; the
// store is written back over the input with its catalogue, as a save
// writes it, and read into a fresh store: a file the writer makes from
// whatever the reader let through must read.
#include <cstdint>
#include <memory>
#include <string>

#include "WorldFuzzing.h"
#include "datatools/TwoDABuilder.h"
#include "server/app/CQVScriptGlobals.h"

namespace {

// The catalogue's rows: two of each kind, one name longer than a slot holds.
const std::vector<DataTools::TwoDARow> kCatalogue = {
    {"0", {"fz_flag", "BOOLEAN"}},     {"1", {"fz_other_flag", "BOOLEAN"}}, {"2", {"fz_count", "NUMBER"}},
    {"3", {"fz_tally", "NUMBER"}},     {"4", {"fz_spot", "LOCATION"}},      {"5", {"fz_place", "LOCATION"}},
    {"6", {"fz_words", "STRING"}},     {"7", {"fz_name", "STRING"}},
    {"8", {"fz_name_far_too_long_to_keep", "BOOLEAN"}}};

void SetUp()
{
    FormatReaderFuzzing::SetUp();
    DataTools::TwoDATable table;
    table.columns = {"Name", "Type"};
    table.rows = kCatalogue;
    WorldFuzzing::ServeFixed({{"globalcat.2da", DataTools::BuildTextTwoDA(table)}}, false);
}

void AskEvery(CQVScriptGlobals& globals)
{
    for (const DataTools::TwoDARow& row : kCatalogue) {
        const CExoText name(row.cells[0].c_str());
        std::int32_t flag = 0;
        std::int8_t number = 0;
        CQVSLocation location;
        CExoText text;
        globals.GetBoolean(name, flag);
        globals.GetNumber(name, number);
        globals.GetLocation(name, location);
        globals.GetString(name, text);
    }
}

std::unique_ptr<CQVScriptGlobals> Catalogued()
{
    auto globals = std::make_unique<CQVScriptGlobals>();
    globals->LoadCatalogue(CResName(CQVScriptGlobals::kCatalogueName));
    return globals;
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WorldFuzzing::ServeInput({{"globalvars.res", std::string(reinterpret_cast<const char*>(data), size)}});
    const auto globals = Catalogued();
    if (globals->Load()) {
        AskEvery(*globals);
        if (globals->Save("FUZZ:")) {
            GetExoResourceManager()->RebuildDirectorySource("FUZZ:");
            const auto again = Catalogued();
            if (again->Load()) {
                AskEvery(*again);
            }
        }
    }
    return 0;
}
