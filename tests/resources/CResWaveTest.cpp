/*
 * Checks CResWave along two routes. The fixture tests put wave files in a folder, pin them through
 * a CResHelper, and look at the samples, the manager's budget and the warnings log. The last test
 * hands raw bytes to CResWave::ReadLayout with no manager involved. Files come from
 * DataTools::BuildWave and are then damaged at WaveLayout offsets, so a change to the header built
 * there moves the offsets that these tests poke.
 */
#include "resources/CResWave.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ResourceManagerFixture.h"
#include "datatools/ByteWriter.h"
#include "datatools/WaveBuilder.h"

namespace {

using DataTools::WaveLayout;
using WaveHolder = CResHelper<CResWave, CResWave::kResourceType>;

class CResWaveTest : public ResourceManagerFixture {
protected:
    // Takes pairs of resource name without extension and file bytes. The name must equal the one
    // later given to SetResName.
    void AddFiles(const std::vector<std::pair<std::string, std::string>>& files)
    {
        AddFolderFiles("wav", ".wav", files);
    }
};

TEST_F(CResWaveTest, KeepsTheSamplesAndGivesTheFileBufferBack)
{
    const DataTools::WaveTone stereo8{.sampleRate = 8000, .channels = 2, .bitsPerSample = 8, .frames = 4000};
    const DataTools::WaveTone mono16{.sampleRate = 22050, .channels = 1, .bitsPerSample = 16, .frames = 11025};
    // A chunk the reader skips, of odd length and so padded, before the data.
    std::string withListChunk = DataTools::BuildWave(mono16);
    // The data chunk's four-byte id sits just before its size, so kDataSize - 4 is where that
    // chunk begins. The insert is 4 bytes of id, 4 of size (3), 3 of content and 1 of padding, 12
    // in all. The length is passed because the literal holds zero bytes, and the literal is split
    // because "abc" would otherwise be read as more hex digits of the last \x00.
    withListChunk.insert(WaveLayout::kDataSize - 4, std::string("LIST\x03\x00\x00\x00" "abc\x00", 12));
    // The RIFF size has to grow by the 12 inserted bytes to go on covering the whole file.
    DataTools::PokeU32(withListChunk, WaveLayout::kRiffSize, DataTools::PeekU32(withListChunk, 4) + 12);
    AddFiles({{"stereo8", DataTools::BuildWave(stereo8)}, {"mono16", withListChunk}});
    struct Case {
        const char* name;
        CResWave::Format format;
        std::uint32_t frames;
        std::uint32_t milliseconds;
    };
    // Length is frames over sample rate: 4000 / 8000 and 11025 / 22050 are both half a second, so
    // 500 ms whatever the channels and sample width.
    const Case cases[] = {
        {"stereo8", {2, 8, 8000}, 4000, 500},
        {"mono16", {1, 16, 22050}, 11025, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before the pin, so that the later comparison covers the whole load.
        const std::int64_t budget = Manager().GetBudgetRemaining();
        WaveHolder holder;
        holder.SetResName(c.name);
        CResWave* const wave = holder.GetRes();
        ASSERT_NE(wave->Pin(), nullptr);
        EXPECT_EQ(wave->GetFormat().channels, c.format.channels);
        EXPECT_EQ(wave->GetFormat().bitsPerSample, c.format.bitsPerSample);
        EXPECT_EQ(wave->GetFormat().sampleRate, c.format.sampleRate);
        EXPECT_EQ(wave->GetFrameCount(), c.frames);
        EXPECT_EQ(wave->GetLengthMilliseconds(), c.milliseconds);
        EXPECT_EQ(wave->GetDataPointer(), wave->GetSamples().data()) << "the data is the samples";
        EXPECT_EQ(Manager().GetBudgetRemaining(), budget) << "the file's buffer went back to the budget";
        wave->Unpin();
        // Parked, it still answers from its samples without reading the file.
        ASSERT_NE(wave->Pin(), nullptr);
        EXPECT_EQ(wave->GetFrameCount(), c.frames);
        wave->Unpin();
        // Unpinning alone keeps the samples, as the second pin showed. Freeing the released
        // resources is what empties them.
        Manager().FreeReleasedResources();
        EXPECT_FALSE(wave->IsLoaded());
        EXPECT_TRUE(wave->GetSamples().empty());
    }
}

TEST_F(CResWaveTest, RefusesFilesWhoseChunksOrFormatDoNotHoldTogether)
{
    // With the builder's defaults a frame takes two bytes, so 100 frames are 200 bytes of data.
    // The sizes 1000 and 199 below are chosen against that.
    const std::string good = DataTools::BuildWave({.frames = 100});
    // Each call damages a fresh copy of the good file, so a case differs from it in one field.
    const auto poke32 = [&](std::size_t offset, std::uint32_t value) {
        std::string bytes = good;
        DataTools::PokeU32(bytes, offset, value);
        return bytes;
    };
    const auto poke16 = [&](std::size_t offset, std::uint16_t value) {
        std::string bytes = good;
        DataTools::PokeU16(bytes, offset, value);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* warning;
    };
    // Some rows break more than one rule, and the expected text then fixes the order of the
    // checks. Three channels also contradict the stored block size, yet the channel count must be
    // reported. A file cut by 10 bytes also has a data chunk that is too long, yet the RIFF size
    // is named first.
    const std::vector<Case> cases = {
        {"no_header", "RIFX" + good.substr(4), "no RIFF WAVE header"},
        {"riff_past_end", poke32(WaveLayout::kRiffSize, 0xFFFFFFF0), "the RIFF size runs past the end"},
        {"cut_short", good.substr(0, good.size() - 10), "the RIFF size runs past the end"},
        {"chunk_past_end", poke32(WaveLayout::kFormatChunkSize, 0x7FFFFFFF), "a chunk runs past the end"},
        {"data_past_end", poke32(WaveLayout::kDataSize, 1000), "a chunk runs past the end"},
        {"short_format", poke32(WaveLayout::kFormatChunkSize, 8), "the format chunk is too short"},
        {"compressed", poke16(WaveLayout::kFormatTag, 2), "the samples are not PCM"},
        {"three_channels", poke16(WaveLayout::kChannels, 3), "only one or two channels"},
        {"no_channels", poke16(WaveLayout::kChannels, 0), "only one or two channels"},
        {"twelve_bits", poke16(WaveLayout::kBitsPerSample, 12), "only 8 or 16 bits"},
        {"zero_rate", poke32(WaveLayout::kSampleRate, 0), "the sample rate is out of range"},
        {"huge_rate", poke32(WaveLayout::kSampleRate, 0xFFFFFFFF), "the sample rate is out of range"},
        {"rate_disagrees", poke32(WaveLayout::kSampleRate, 44100), "the block size or byte rate disagrees"},
        {"block_disagrees", poke16(WaveLayout::kBlockAlign, 4), "the block size or byte rate disagrees"},
        {"half_frame", poke32(WaveLayout::kDataSize, 199), "the data length is no whole number of frames"},
        {"empty_data", poke32(WaveLayout::kDataSize, 0), "the data length is no whole number of frames"},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const Case& c : cases) {
        files.emplace_back(c.name, c.bytes);
    }
    AddFiles(files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveHolder holder;
        holder.SetResName(c.name);
        EXPECT_EQ(holder.GetRes()->Pin(), nullptr);
        EXPECT_FALSE(holder.GetRes()->IsLoaded());
        EXPECT_EQ(holder.GetRes()->GetLengthMilliseconds(), 0u);
        // The file name is part of the searched text because several cases share a warning, and
        // one case's line must not satisfy another.
        EXPECT_NE(Warnings().find(std::string("CResWave::OnDataLoaded: refused ") + c.name + ".wav: " + c.warning),
                  std::string::npos)
            << Warnings();
    }
}

TEST(CResWaveLayout, FindsTheDataAfterTheFormatOnly)
{
    std::string file = DataTools::BuildWave({.frames = 10});
    CResWave::Layout layout;
    // ReadLayout returns null on success and otherwise the text of the problem.
    ASSERT_EQ(CResWave::ReadLayout(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), layout), nullptr);
    EXPECT_EQ(layout.dataOffset, WaveLayout::kSamples);
    EXPECT_EQ(layout.dataSize, 20u);
    // The data chunk named first.
    std::string swapped = file;
    // Only the two ids change places. The sizes stay, so the chunks still fit the file and their
    // order is the one thing wrong.
    swapped.replace(12, 4, "data");
    swapped.replace(WaveLayout::kDataSize - 4, 4, "fmt ");
    EXPECT_STREQ(CResWave::ReadLayout(reinterpret_cast<const std::uint8_t*>(swapped.data()), swapped.size(), layout),
                 "the data chunk comes before the format chunk");
    // Only a format chunk.
    std::string formatOnly = file.substr(0, WaveLayout::kDataSize - 4);
    // The RIFF size leaves out its own id and size field, hence the 8. Without this the shortened
    // file would fail the RIFF size check before the missing chunk was noticed.
    DataTools::PokeU32(formatOnly, WaveLayout::kRiffSize, static_cast<std::uint32_t>(formatOnly.size() - 8));
    EXPECT_STREQ(
        CResWave::ReadLayout(reinterpret_cast<const std::uint8_t*>(formatOnly.data()), formatOnly.size(), layout),
        "there is no data chunk");
}

} // namespace
