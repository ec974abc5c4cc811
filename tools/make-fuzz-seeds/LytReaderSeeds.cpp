// Seeds of the room layout reader's fuzz target: layouts with every section.
#include "FuzzSeeds.h"
#include "datatools/SmallFormatBuilders.h"

namespace {

std::vector<std::string> LytReaderSeeds()
{
    DataTools::Layout full;
    full.preamble = {"#MAXLAYOUT ASCII"};
    full.rooms = {{"area01_a", 1.0f, 2.0f, 3.0f}, {"area01_b", -4.5f, 0.0f, 8.25f}};
    full.tracks = std::vector<DataTools::LayoutPlacement>{{"track01", 0.0f, 10.0f, 0.0f}};
    full.third = std::vector<DataTools::LayoutPlacement>{{"rock01", 5.0f, 5.0f, 0.0f}};
    full.hooks = std::vector<DataTools::LayoutHook>{
        {"area01_a", "door01", 1, 1.0f, 2.0f, 3.0f, 1.0f, 0.0f, 0.0f, 0.0f}};
    DataTools::Layout roomsOnly;
    roomsOnly.rooms = {{"room", 0.0f, 0.0f, 0.0f}};
    return {DataTools::BuildLayoutText(full), DataTools::BuildLayoutText(roomsOnly)};
}

} // namespace

ZEL_FUZZ_SEEDS("lyt_reader", LytReaderSeeds);
