// Fuzzes the sound-set reader: an input is a sound set, pinned through a
// holder; whatever loads is asked for every situation, and the two just
// outside them.
#include <cstdint>

#include "FormatReaderFuzzing.h"
#include "resources/CSoundSet.h"

ZEL_FUZZ_SET_UP(FormatReaderFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatReaderFuzzing::UseInput("ssf", data, size);
    CSoundSet soundSet(FormatReaderFuzzing::kInputName);
    if (soundSet.GetRes()->Pin() == nullptr) {
        return 0;
    }
    CTlkEntry entry;
    for (int situation = 0; situation <= CResSSF::kSituationCount + 1; ++situation) {
        soundSet.GetEntry(situation, entry);
    }
    soundSet.GetRes()->Unpin();
    return 0;
}
