// RIFF WAVE files of a pure tone for the sound tests and the demo data: a
// sine wave of one frequency, in one or two channels of 8 or 16 bits. The
// demo's recipes name these fields one a line, as the image recipes do. The
// same tone also comes as an MP3 file, for the streamed sound's tests.
#pragma once

#include <cstdint>
#include <string>

namespace DataTools {

struct WaveTone {
    std::uint32_t sampleRate = 22050;
    std::uint16_t channels = 1;
    std::uint16_t bitsPerSample = 16;
    std::uint32_t frames = 22050;
    double frequency = 440.0;
    // 0 silent to 1 full scale.
    double amplitude = 0.5;
};

// The offsets of the fields a test corrupts.
struct WaveLayout {
    static constexpr std::size_t kRiffSize = 4;
    static constexpr std::size_t kFormatChunkSize = 16;
    static constexpr std::size_t kFormatTag = 20;
    static constexpr std::size_t kChannels = 22;
    static constexpr std::size_t kSampleRate = 24;
    static constexpr std::size_t kByteRate = 28;
    static constexpr std::size_t kBlockAlign = 32;
    static constexpr std::size_t kBitsPerSample = 34;
    static constexpr std::size_t kDataSize = 40;
    static constexpr std::size_t kSamples = 44;
};

std::string BuildWave(const WaveTone& tone);

// The tone as MPEG audio layer 3 frames (the bits of the tone do not
// matter), encoded by FFmpeg's MP3 encoder at 64 kbit/s; empty when this
// FFmpeg has no MP3 encoder or it refuses the rate.
std::string BuildMp3(const WaveTone& tone);

// A recipe of lines "rate <hz>", "channels <1|2>", "bits <8|16>",
// "seconds <length>", "frequency <hz>" and "amplitude <0..1>"; lines starting
// ';' are comments. Fields left out keep their defaults.
bool ParseWaveRecipe(const std::string& text, WaveTone& tone, std::string& error);

} // namespace DataTools
