// Fuzzes the sound file reader: an input is a wave file, pinned through a
// holder; whatever loads has every sample read, and its frame count must fit
// the samples kept.
#include <cstdint>

#include "FormatReaderFuzzing.h"
#include "resources/CResHelper.h"
#include "resources/CResWave.h"

ZEL_FUZZ_SET_UP(FormatReaderFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatReaderFuzzing::UseInput("wav", data, size);
    CResHelper<CResWave, CResWave::kResourceType> holder;
    holder.SetResName(FormatReaderFuzzing::kInputName);
    CResWave* const wave = holder.GetRes();
    if (wave->Pin() == nullptr) {
        return 0;
    }
    const CResWave::Format& format = wave->GetFormat();
    const std::uint64_t frameBytes = format.channels * (format.bitsPerSample / 8u);
    if (frameBytes == 0 || static_cast<std::uint64_t>(wave->GetFrameCount()) * frameBytes != wave->GetSamples().size()) {
        __builtin_trap();
    }
    FormatReaderFuzzing::Touch(wave->GetSamples().data(), static_cast<std::int64_t>(wave->GetSamples().size()));
    wave->GetLengthMilliseconds();
    wave->Unpin();
    return 0;
}
