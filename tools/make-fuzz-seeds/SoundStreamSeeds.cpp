// Seeds of the streamed sounds' fuzz target: a short mono WAV, a stereo WAV
// of 8 bits and, when this FFmpeg can encode one, a short MP3.
#include "FuzzSeeds.h"
#include "datatools/WaveBuilder.h"

namespace {

std::vector<std::string> SoundStreamSeeds()
{
    std::vector<std::string> seeds = {
        DataTools::BuildWave({.sampleRate = 22050, .channels = 1, .frames = 2205}),
        DataTools::BuildWave({.sampleRate = 11025, .channels = 2, .bitsPerSample = 8, .frames = 1000}),
    };
    const std::string mp3 = DataTools::BuildMp3({.sampleRate = 22050, .channels = 1, .frames = 2205});
    if (!mp3.empty()) {
        seeds.push_back(mp3);
    }
    return seeds;
}

} // namespace

ZEL_FUZZ_SEEDS("sound_stream", SoundStreamSeeds);
