// The renderer's texture and plain-file resources: headers held to their
// data, run-length PLT pixels, refusals by name, and the parsed state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResourceManagerFixture.h"
#include "datatools/ByteWriter.h"
#include "datatools/TextureFileBuilder.h"
#include "resources/CRes4PC.h"
#include "resources/CResDDS.h"
#include "resources/CResMDX.h"
#include "resources/CResPLT.h"
#include "resources/CResTXI.h"
#include "resources/CResVIS.h"
#include "resources/TextureFileFormats.h"

namespace {

using namespace std::string_literals;
namespace Layout = DataTools::TextureFileLayout;

class TextureResourcesTest : public ResourceManagerFixture {
protected:
    // Each file by its name, in one directory source.
    void AddFiles(const std::vector<std::pair<std::string, std::string>>& files)
    {
        // The names bring their own extensions, so none is added. Call this before binding
        // holders, as it also makes the folder a source.
        AddFolderFiles("tex", "", files);
    }

    // Pins the named file as a Res and expects null plus a warning that names the function, the
    // file and the reason. The text is searched for, not compared whole, so reason may be just the
    // start of a longer message.
    template <typename Res>
    void ExpectRefused(const char* name, const char* extension, const char* function,
                       const std::string& reason)
    {
        SCOPED_TRACE(name);
        CResHelper<Res, Res::kResourceType> holder;
        holder.SetResName(name);
        EXPECT_EQ(holder.GetRes()->Pin(), nullptr);
        // Warnings of earlier refusals may be in the same text; the file name in the searched
        // string ties the match to this file.
        EXPECT_NE(Warnings().find(std::string(function) + ": refused " + name + "." + extension +
                                  ": " + reason),
                  std::string::npos)
            << Warnings();
    }
};

TEST(TextureFileFormatsTest, CompressedChainSizes)
{
    struct Case {
        int width;
        int height;
        std::uint32_t format;
        std::uint64_t size;
    };
    // Sizes count 4x4 blocks, 8 bytes each in format 3 and 16 in format 4, with at least one block
    // a level. So 8x2 in format 4 takes 32 + 16 + 16 + 16 = 80, even where a side has shrunk to 0.
    // A negative side or two zero sides give 0.
    const Case cases[] = {
        {4, 4, 3, 24},          // 4x4, 2x2, 1x1
        {8, 2, 4, 80},          // 8x2, 4x1, 2x0, 1x0
        {0, 0, 3, 0},
        {1, 0, 3, 8},
        {-4, 4, 3, 0},
        {16384, 16384, 4, 357913968},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextureFiles::GetCompressedMipChainSize(c.width, c.height, c.format), c.size)
            << c.width << "x" << c.height;
    }
}

TEST_F(TextureResourcesTest, DdsAndFourPcExposeTheirHeadersAndData)
{
    const std::string levels = DataTools::SolidDxtLevels(8, 4, Layout::kFormatDxt5, 255, 0, 0);
    // The s suffix keeps the zero byte inside the literal; a plain C string would end there. The
    // eight bytes are 2x2 pixels of two bytes.
    const std::string pixels = "\x0F\xF0\x00\xFF\x12\x34\x56\x78"s;
    // Both files are called "crate", so only the resource type tells the two holders' data apart.
    AddFiles({{"crate.dds", DataTools::BuildDds({8, 4, Layout::kFormatDxt5, 0, 0.5f, levels})},
              {"crate.4pc", DataTools::BuildFourPc({2, 2, 0.25f, 7, pixels})}});

    CResHelper<CResDDS, CResDDS::kResourceType> dds;
    dds.SetResName("crate");
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t format = 0;
    std::uint32_t topLevel = 0;
    float alpha = 0;
    // Binding a name loads nothing: until Pin has brought the data in and parsed it, there is no
    // header to report.
    EXPECT_FALSE(dds.GetRes()->GetImageInfo(width, height, format, topLevel, alpha));
    const std::uint8_t* const ddsData = dds.GetRes()->Pin();
    ASSERT_NE(ddsData, nullptr);
    ASSERT_TRUE(dds.GetRes()->GetImageInfo(width, height, format, topLevel, alpha));
    EXPECT_EQ(width, 8u);
    EXPECT_EQ(height, 4u);
    EXPECT_EQ(format, 4);
    // The file was built with 0 in this place, yet 32 is answered: 8x4 pixels are two blocks of 16
    // bytes.
    EXPECT_EQ(topLevel, 32u);
    EXPECT_EQ(alpha, 0.5f);
    // The pixels are a pointer into the pinned data just past the header, not a copy, so they last
    // no longer than that data.
    EXPECT_EQ(dds.GetRes()->GetData(), ddsData + Layout::kDdsHeaderSize);

    CResHelper<CRes4PC, CRes4PC::kResourceType> fourPc;
    fourPc.SetResName("crate");
    const std::uint8_t* const fourPcData = fourPc.GetRes()->Pin();
    ASSERT_NE(fourPcData, nullptr);
    std::uint32_t code = 0;
    ASSERT_TRUE(fourPc.GetRes()->GetImageInfo(width, height, alpha, code));
    // width and alpha still hold 8 and 0.5 from the DDS file, so these values show that the call
    // wrote them.
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(alpha, 0.25f);
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(fourPc.GetRes()->GetData(), fourPcData + Layout::kFourPcHeaderSize);

    // A second parse keeps what the first found; freeing forgets it.
    EXPECT_TRUE(fourPc.GetRes()->OnDataLoaded());
    EXPECT_EQ(fourPc.GetRes()->GetData(), fourPcData + Layout::kFourPcHeaderSize);
    // Called directly while the resource is still pinned, to see the parsed state go without
    // waiting for the manager to free the data.
    EXPECT_TRUE(dds.GetRes()->OnDataFreed());
    EXPECT_EQ(dds.GetRes()->GetData(), nullptr);
    EXPECT_FALSE(dds.GetRes()->GetImageInfo(width, height, format, topLevel, alpha));
    dds.GetRes()->Unpin();
    fourPc.GetRes()->Unpin();
}

TEST_F(TextureResourcesTest, HeadersTheirDataCannotHoldAreRefused)
{
    const std::string dxt1 = DataTools::SolidDxtLevels(4, 4, Layout::kFormatDxt1, 0, 0, 255);
    // All levels of 8x2 in format 4 take 80 bytes; short_chain.dds drops one of them and so holds
    // 79.
    const std::string chain84 = DataTools::SolidDxtLevels(8, 2, Layout::kFormatDxt5, 0, 0, 255);
    // Each file is meant to fail at one check, named by its reason below. The width of 16385 is
    // one more than the largest side in the size test above.
    AddFiles({
        {"format5.dds", DataTools::BuildDds({4, 4, 5, 8, -1, dxt1})},
        {"zero_side.dds", DataTools::BuildDds({0, 4, 3, 8, -1, dxt1})},
        {"wide.dds", DataTools::BuildDds({16385, 4, 3, 8, -1, dxt1})},
        {"top_level.dds", DataTools::BuildDds({4, 4, 3, 16, -1, dxt1})},
        {"short_chain.dds", DataTools::BuildDds({8, 2, 4, 0, -1, chain84.substr(1)})},
        {"cut.dds", "\x04\x00\x00\x00"s},
        // 65536 x 65536 x 2 overflows 32 bits to 0.
        {"overflow.4pc", DataTools::BuildFourPc({65536, 65536, 1, 0, ""})},
        {"short.4pc", DataTools::BuildFourPc({4, 4, 1, 0, std::string(31, 'p')})},
    });
    const char* dds = "CResDDS::OnDataLoaded";
    ExpectRefused<CResDDS>("format5", "dds", dds, "format 5 is no block format (3 or 4)");
    ExpectRefused<CResDDS>("zero_side", "dds", dds, "a texture of 0x4 pixels is not read");
    ExpectRefused<CResDDS>("wide", "dds", dds, "a texture of 16385x4 pixels is not read");
    // A 4x4 level in format 3 is a single 8-byte block, so the 16 in the header contradicts the
    // sides.
    ExpectRefused<CResDDS>("top_level", "dds", dds,
                           "a top level of 16 bytes, where 4x4 pixels take 8");
    ExpectRefused<CResDDS>("short_chain", "dds", dds, "the pixels need 80 bytes, the file holds 79");
    ExpectRefused<CResDDS>("cut", "dds", dds, "the file is shorter than its header");
    const char* fourPc = "CRes4PC::OnDataLoaded";
    // The sides themselves must be refused: with the product wrapped to 0, a file without pixels
    // would seem long enough.
    ExpectRefused<CRes4PC>("overflow", "4pc", fourPc, "a texture of 65536x65536 pixels");
    // 4 x 4 pixels of two bytes need 32, and the file was given 31.
    ExpectRefused<CRes4PC>("short", "4pc", fourPc, "the pixels need 32 bytes, the file holds 31");
}

TEST_F(TextureResourcesTest, PltPixelsPlainAndRunLength)
{
    const std::string plain = "\x01\x00\x02\x01\x03\x02\x04\x03"s;
    // A run-length file holding exactly the packed bytes given.
    const auto coded = [](std::uint32_t width, std::uint32_t height, const std::string& packed) {
        // With false the builder stores the bytes unpacked; setting the word at offset 12 to 1
        // then makes the parser read them as runs. That allows packed data the builder would not
        // produce, such as runs that end early.
        std::string bytes = DataTools::BuildPlt({width, height, 0, packed, false});
        DataTools::PokeU32(bytes, 12, 1);
        return bytes;
    };
    // A control byte with the top bit set repeats the next byte, otherwise it copies bytes; the
    // low seven bits plus one are the count. In packed_short, 0x85 gives six bytes where 2x2
    // pixels need eight. In packed_huge, two packed bytes give at most 128.
    AddFiles({
        {"plain.plt", DataTools::BuildPlt({2, 2, 9, plain, false})},
        // 0x82 0x07 gives three 0x07; 0x01 0x0A 0x0B copies two bytes.
        {"coded.plt", coded(3, 1, "\x82\x07\x01\x0A\x0B\x00\x0C"s)},
        {"built.plt", DataTools::BuildPlt({4, 2, 0, std::string(12, '\x05') + "abcd", true})},
        {"magic.plt", "PLX " + DataTools::BuildPlt({1, 1, 0, "ab", false}).substr(4)},
        {"packed_short.plt", coded(2, 2, "\x85\x01"s)},
        {"packed_huge.plt", coded(16384, 16384, "\xFF\x01"s)},
        {"plain_short.plt", DataTools::BuildPlt({2, 2, 0, "abcdefg", false})},
    });
    struct Case {
        const char* name;
        std::string pixels;
        bool runLength;
    };
    const Case cases[] = {
        {"plain", plain, false},
        {"coded", "\x07\x07\x07\x0A\x0B\x0C"s, true},
        {"built", std::string(12, '\x05') + "abcd", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CResHelper<CResPLT, CResPLT::kResourceType> holder;
        holder.SetResName(c.name);
        CResPLT* const plt = holder.GetRes();
        const std::uint8_t* const data = plt->Pin();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(plt->IsRunLength(), c.runLength);
        // Must hold before the comparison below, which reads that many bytes from GetPixels.
        ASSERT_EQ(plt->GetDecodedSize(), c.pixels.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(plt->GetPixels()), c.pixels.size()),
                  c.pixels);
        // Plain pixels are served straight from the file data, so the pointer lies just past the
        // header and both sizes agree. The 9 checked here was given to plain.plt, the one case
        // that gets here.
        if (!c.runLength) {
            EXPECT_EQ(plt->GetPixels(), data + Layout::kPltHeaderSize);
            EXPECT_EQ(plt->GetPackedSize(), plt->GetDecodedSize());
            std::uint32_t width = 0;
            std::uint32_t height = 0;
            std::uint32_t value = 0;
            ASSERT_TRUE(plt->GetImageInfo(width, height, value));
            EXPECT_EQ(value, 9u);
        }
        plt->Unpin();
    }
    const char* function = "CResPLT::OnDataLoaded";
    ExpectRefused<CResPLT>("magic", "plt", function, "the file does not start with \"PLT \"");
    ExpectRefused<CResPLT>("packed_short", "plt", function,
                           "the run-length data ends before the image is complete");
    ExpectRefused<CResPLT>("packed_huge", "plt", function,
                           "2 bytes of run-length data cannot hold 16384x16384 pixels");
    ExpectRefused<CResPLT>("plain_short", "plt", function,
                           "the pixels need 8 bytes, the file holds 7");
}

TEST_F(TextureResourcesTest, PlainFilesExposeTheirBytes)
{
    AddFiles({{"room.vis", "room01 2\r\n"}, {"chest.mdx", "\x01\x02\x03"s}, {"glow.txi", "mipmap 0\r\n"}});
    // Generic over the holder, as the three resource classes share the same calls but no common
    // type is needed. An ASSERT that fails leaves just the lambda, so the other files are still
    // checked.
    const auto expectBytes = [](auto& holder, const char* name, const std::string& bytes) {
        SCOPED_TRACE(name);
        holder.SetResName(name);
        auto* const res = holder.GetRes();
        // Before the first Pin there is no data, which has to read as null and size 0.
        EXPECT_EQ(res->GetData(), nullptr);
        EXPECT_EQ(res->GetSize(), 0);
        ASSERT_NE(res->Pin(), nullptr);
        // Built from pointer and size, because file bytes carry no terminating zero.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(res->GetData()),
                              static_cast<std::size_t>(res->GetSize())),
                  bytes);
        res->Unpin();
    };
    CResHelper<CResVIS, CResVIS::kResourceType> vis;
    CResHelper<CResMDX, CResMDX::kResourceType> mdx;
    CResHelper<CResTXI, CResTXI::kResourceType> txi;
    expectBytes(vis, "room", "room01 2\r\n");
    expectBytes(mdx, "chest", "\x01\x02\x03"s);
    expectBytes(txi, "glow", "mipmap 0\r\n");
}

} // namespace
