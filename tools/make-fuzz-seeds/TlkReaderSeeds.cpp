// Seeds of the talk-table reader's fuzz target: a selector byte (bit 0 also
// publishes the file as its "F" companion) and a talk table of either record
// size, with sounds, absent entries and tokens in the texts.
#include "FuzzSeeds.h"
#include "datatools/TlkBuilder.h"

namespace {

std::vector<std::string> TlkReaderSeeds()
{
    DataTools::TlkFileSpec spec = {
        .entries = {{.text = "Hello <CUSTOM1>", .soundName = "vo_hello", .soundLength = 1.25f},
                    {.absent = true},
                    {.text = "<<not a token> and <open"},
                    {.soundName = "no_text"}},
    };
    std::vector<std::string> seeds = {'\0' + DataTools::BuildTlk(spec),
                                      '\1' + DataTools::BuildTlk(spec)};
    spec.version = "V2.0";
    seeds.push_back('\0' + DataTools::BuildTlk(spec));
    return seeds;
}

} // namespace

ZEL_FUZZ_SEEDS("tlk_reader", TlkReaderSeeds);
