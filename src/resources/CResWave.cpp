/*
 * Checks a sound file chunk by chunk and keeps a private copy of its samples. ReadLayout walks the
 * chunks, has CheckFormat judge the format, and reports either a fault text or where the samples
 * lie. OnDataLoaded copies that range, gives up the file's buffer and redirects the resource's
 * data to the copy, so after loading the data pointer no longer leads to a RIFF header. The length
 * methods work from the stored format and samples and give 0 when nothing is loaded.
 */
#include "resources/CResWave.h"

#include "exobase/CExoText.h"
#include "resources/ByteReader.h"
#include "resources/CExoResourceManager.h"
#include "resources/RefusedResources.h"

namespace {

constexpr std::uint64_t kRiffHeaderSize = 12;
constexpr std::uint64_t kChunkHeaderSize = 8;
constexpr std::uint64_t kFormatChunkSize = 16;
constexpr std::uint16_t kFormatPcm = 1;
// Rates outside these are no sound file but damage: the mixer resamples
// anything between.
constexpr std::uint32_t kMinSampleRate = 1000;
constexpr std::uint32_t kMaxSampleRate = 192000;

struct FormatChunk {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

bool ReadFormatChunk(const ByteReader& file, std::uint64_t at, FormatChunk& chunk)
{
    return file.ReadU16(at, chunk.tag) && file.ReadU16(at + 2, chunk.channels) &&
           file.ReadU32(at + 4, chunk.sampleRate) && file.ReadU32(at + 8, chunk.byteRate) &&
           file.ReadU16(at + 12, chunk.blockAlign) && file.ReadU16(at + 14, chunk.bitsPerSample);
}

const char* CheckFormat(const FormatChunk& chunk)
{
    if (chunk.tag != kFormatPcm) {
        return "the samples are not PCM";
    }
    if (chunk.channels != 1 && chunk.channels != 2) {
        return "only one or two channels are played";
    }
    if (chunk.bitsPerSample != 8 && chunk.bitsPerSample != 16) {
        return "only 8 or 16 bits a sample are played";
    }
    if (chunk.sampleRate < kMinSampleRate || chunk.sampleRate > kMaxSampleRate) {
        return "the sample rate is out of range";
    }
    // The checks above limit a frame to 1, 2 or 4 bytes and the rate to 192000, so the product
    // below cannot overflow. Stereo 16-bit sound at 44100 needs a block size of 4 and a byte rate
    // of 176400.
    const std::uint32_t frameBytes = chunk.channels * (chunk.bitsPerSample / 8u);
    if (chunk.blockAlign != frameBytes || chunk.byteRate != chunk.sampleRate * frameBytes) {
        return "the block size or byte rate disagrees with the format";
    }
    return nullptr;
}

} // namespace

// The layout may be partly filled when a fault is returned, so use it only after a null result.
const char* CResWave::ReadLayout(const std::uint8_t* data, std::uint64_t size, Layout& layout)
{
    const ByteReader file(data, size);
    std::uint32_t riffSize = 0;
    if (!file.HasTag(0, "RIFF") || !file.HasTag(8, "WAVE") || !file.ReadU32(4, riffSize)) {
        return "no RIFF WAVE header";
    }
    // The RIFF chunk bounds every chunk inside it.
    const std::uint64_t end = static_cast<std::uint64_t>(riffSize) + kChunkHeaderSize;
    // The RIFF size leaves out its own 8-byte header but counts the "WAVE" tag, hence at least 4.
    // Bytes after this end are ignored.
    if (riffSize < 4 || end > size) {
        return "the RIFF size runs past the end of the file";
    }
    bool haveFormat = false;
    std::uint64_t at = kRiffHeaderSize;
    // With a 16-byte format chunk at 12, the next chunk starts at 36 and its body at 44. An odd
    // chunk of 5 bytes at 12 has its body at 20 and the next chunk at 26, not 25. Fewer than 8
    // bytes left over end the walk.
    while (at + kChunkHeaderSize <= end) {
        std::uint32_t chunkSize = 0;
        file.ReadU32(at + 4, chunkSize);
        const std::uint64_t body = at + kChunkHeaderSize;
        if (!ByteReader::Fits(body, chunkSize, end)) {
            return "a chunk runs past the end of the file";
        }
        if (file.HasTag(at, "fmt ")) {
            FormatChunk chunk;
            if (chunkSize < kFormatChunkSize || !ReadFormatChunk(file, body, chunk)) {
                return "the format chunk is too short";
            }
            if (const char* fault = CheckFormat(chunk)) {
                return fault;
            }
            layout.format = {chunk.channels, chunk.bitsPerSample, chunk.sampleRate};
            haveFormat = true;
        } else if (file.HasTag(at, "data")) {
            if (!haveFormat) {
                return "the data chunk comes before the format chunk";
            }
            // CheckFormat has passed by now, so the frame size is not 0 and can divide.
            const std::uint32_t frameBytes = layout.format.channels * (layout.format.bitsPerSample / 8u);
            if (chunkSize == 0 || chunkSize % frameBytes != 0) {
                return "the data length is no whole number of frames";
            }
            layout.dataOffset = body;
            layout.dataSize = chunkSize;
            return nullptr;
        }
        // Chunks are padded to an even length.
        at = body + chunkSize + (chunkSize & 1u);
    }
    return haveFormat ? "there is no data chunk" : "there is no format chunk";
}

bool CResWave::OnDataLoaded()
{
    if (GetDataPointer() == nullptr) {
        return false;
    }
    // Parsing again would fail, because the data pointer now leads to bare samples.
    if (m_loaded) {
        return true;
    }
    Layout layout;
    if (const char* fault =
            ReadLayout(GetDataPointer(), static_cast<std::uint64_t>(GetDataSize()), layout)) {
        ReportRefusedResource("CResWave::OnDataLoaded", *this, CExoText(fault));
        return false;
    }
    // The copy has to be made before FreeData, since this pointer leads into the buffer being
    // given back.
    const std::uint8_t* const samples = GetDataPointer() + layout.dataOffset;
    m_samples.assign(samples, samples + layout.dataSize);
    m_format = layout.format;
    m_loaded = true;
    if (CExoResourceManager* manager = GetExoResourceManager()) {
        manager->FreeData(this);
    }
    PointDataAt(m_samples.data(), static_cast<std::int32_t>(m_samples.size()));
    return true;
}

bool CResWave::OnDataFreed()
{
    m_loaded = false;
    m_format = Format();
    // clear alone would keep the capacity; shrink_to_fit asks for the memory back.
    m_samples.clear();
    m_samples.shrink_to_fit();
    return true;
}

std::uint32_t CResWave::GetFrameCount() const
{
    const std::uint32_t frameBytes = m_format.channels * (m_format.bitsPerSample / 8u);
    return frameBytes != 0 ? static_cast<std::uint32_t>(m_samples.size() / frameBytes) : 0;
}

std::uint32_t CResWave::GetLengthMilliseconds() const
{
    if (m_format.sampleRate == 0) {
        return 0;
    }
    // The product needs 64 bits: in 32 it would wrap above 4294967 frames, about 97 seconds at
    // 44100.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(GetFrameCount()) * 1000u / m_format.sampleRate);
}
