#include "datatools/WaveBuilder.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include "datatools/ByteWriter.h"

namespace DataTools {

namespace {

// The sample of every channel of one frame, full scale at amplitude 1.
double ToneAt(const WaveTone& tone, std::uint32_t frame)
{
    const double phase = 2.0 * std::numbers::pi * tone.frequency * frame / tone.sampleRate;
    return tone.amplitude * std::sin(phase);
}

} // namespace

std::string BuildWave(const WaveTone& tone)
{
    const std::uint32_t sampleBytes = tone.bitsPerSample / 8u;
    const std::uint32_t frameBytes = tone.channels * sampleBytes;
    const std::uint32_t dataSize = tone.frames * frameBytes;
    ByteWriter out;
    out.PutBytes("RIFF");
    out.PutU32(static_cast<std::uint32_t>(WaveLayout::kSamples - 8 + dataSize));
    out.PutBytes("WAVE");
    out.PutBytes("fmt ");
    out.PutU32(16);
    out.PutU16(1);
    out.PutU16(tone.channels);
    out.PutU32(tone.sampleRate);
    out.PutU32(tone.sampleRate * frameBytes);
    out.PutU16(static_cast<std::uint16_t>(frameBytes));
    out.PutU16(tone.bitsPerSample);
    out.PutBytes("data");
    out.PutU32(dataSize);
    for (std::uint32_t frame = 0; frame < tone.frames; ++frame) {
        const double value = ToneAt(tone, frame);
        for (std::uint16_t channel = 0; channel < tone.channels; ++channel) {
            if (sampleBytes == 1) {
                out.PutU8(static_cast<std::uint8_t>(std::lround(128.0 + value * 127.0)));
            } else {
                out.PutU16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767.0))));
            }
        }
    }
    return out.Take();
}

bool ParseWaveRecipe(const std::string& text, WaveTone& tone, std::string& error)
{
    WaveTone parsed;
    double seconds = static_cast<double>(parsed.frames) / parsed.sampleRate;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == ';') {
            continue;
        }
        bool good = false;
        if (keyword == "rate") {
            good = static_cast<bool>(words >> parsed.sampleRate) && parsed.sampleRate >= 1000 &&
                   parsed.sampleRate <= 192000;
        } else if (keyword == "channels") {
            good = static_cast<bool>(words >> parsed.channels) && (parsed.channels == 1 || parsed.channels == 2);
        } else if (keyword == "bits") {
            good = static_cast<bool>(words >> parsed.bitsPerSample) &&
                   (parsed.bitsPerSample == 8 || parsed.bitsPerSample == 16);
        } else if (keyword == "seconds") {
            good = static_cast<bool>(words >> seconds) && seconds > 0.0 && seconds <= 60.0;
        } else if (keyword == "frequency") {
            good = static_cast<bool>(words >> parsed.frequency) && parsed.frequency > 0.0;
        } else if (keyword == "amplitude") {
            good = static_cast<bool>(words >> parsed.amplitude) && parsed.amplitude >= 0.0 && parsed.amplitude <= 1.0;
        }
        if (!good) {
            error = "line " + std::to_string(number) + ": \"" + line + "\" is not a recipe line";
            return false;
        }
    }
    parsed.frames = static_cast<std::uint32_t>(std::lround(seconds * parsed.sampleRate));
    tone = parsed;
    return true;
}

} // namespace DataTools
