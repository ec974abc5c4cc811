// Seeds of the sound file reader's fuzz target.
#include "FuzzSeeds.h"
#include "datatools/WaveBuilder.h"

namespace {

std::vector<std::string> WaveReaderSeeds()
{
    return {DataTools::BuildWave({.sampleRate = 8000, .channels = 1, .bitsPerSample = 8, .frames = 64}),
            DataTools::BuildWave({.sampleRate = 22050, .channels = 2, .bitsPerSample = 16, .frames = 32})};
}

} // namespace

ZEL_FUZZ_SEEDS("wave_reader", WaveReaderSeeds);
