// The sound resource (type 4, "wav"): a RIFF WAVE file of PCM samples, one
// or two channels of 8 or 16 bits. Loading checks every chunk against the
// file, keeps a copy of the samples, gives the file's buffer back to the
// manager's budget and points the resource's data at the samples, so that a
// parked sound keeps only what the sound sources play. CExoSoundSource binds
// it by name.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/CRes.h"

class CResWave : public CRes {
public:
    static constexpr std::uint16_t kResourceType = 4;

    struct Format {
        std::uint16_t channels = 0;
        std::uint16_t bitsPerSample = 0;
        std::uint32_t sampleRate = 0;
    };

    // Where the samples of a checked file lie.
    struct Layout {
        Format format;
        std::uint64_t dataOffset = 0;
        std::uint64_t dataSize = 0;
    };

    // Checks a whole file: the RIFF and chunk sizes inside the file, a PCM
    // "fmt " chunk of 1 or 2 channels, 8 or 16 bits, a rate in range and a
    // byte rate and block size that agree with them, then a "data" chunk of
    // whole frames. Null and the layout on success; otherwise what is wrong.
    static const char* ReadLayout(const std::uint8_t* file, std::uint64_t size, Layout& layout);

    // Refuses a bad file with a warning; a good one is taken as above.
    bool OnDataLoaded() override;
    bool OnDataFreed() override;

    bool IsLoaded() const { return m_loaded; }
    const Format& GetFormat() const { return m_format; }
    // Interleaved frames: unsigned bytes for 8 bits, signed little-endian
    // words for 16.
    const std::vector<std::uint8_t>& GetSamples() const { return m_samples; }
    std::uint32_t GetFrameCount() const;
    // The length at the file's rate, rounded down.
    std::uint32_t GetLengthMilliseconds() const;

private:
    bool m_loaded = false;
    Format m_format;
    std::vector<std::uint8_t> m_samples;
};
