/*
 * Checks that a TPC texture's header is read correctly and that the sizes derived from it locate
 * both the pixels and the text behind them. Tables of small built textures are written to a
 * directory, registered and pinned one by one through a holder. Loading works out how many bytes
 * the levels and faces take, and that single figure decides where the text starts and whether the
 * file is long enough. The accepted cases therefore test it through the text, the refused ones
 * through the warning.
 */
#include "resources/CResTPC.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ResourceManagerFixture.h"
#include "datatools/ImageBuilder.h"

namespace {

namespace Tpc = DataTools::TpcLayout;
using TextureHolder = CResHelper<CResTPC, CResTPC::kResourceType>;

// The marker text contains no 'p', the byte used to fill the pixel data, so a start that is off by
// even one byte changes the compared string.
constexpr const char* kInfo = "envmaptexture cm_sky\r\n";

class CResTPCTest : public ResourceManagerFixture {
protected:
    // One texture per case of a table, named by the case, with the bytes
    // bytesOf makes of it.
    template <typename Case, typename BytesOf>
    void AddTextures(const std::vector<Case>& cases, BytesOf bytesOf)
    {
        for (const Case& c : cases) {
            // A case name becomes both the file name and the resource name, so it must be unique
            // in its table and fit the 16 characters of a name.
            Write(std::string("tpc/") + c.name + ".tpc", bytesOf(c));
        }
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:tpc"));
    }
};

// The information text starts where the pixel data of every level and face
// ends: finding it checks the sizes the reader worked out.
TEST_F(CResTPCTest, FindsThePixelsOfEveryLevelAndTheText)
{
    struct Case {
        const char* name;
        std::uint32_t compressedSize;
        std::uint16_t width;
        std::uint16_t height;
        std::uint8_t flags;
        std::uint8_t mipCount;
        std::size_t pixelBytes;
        std::int32_t dataSize;
    };
    // The last two columns differ for block-compressed textures: pixelBytes is what the file
    // stores for all levels and faces, while dataSize is what GetPixelDataSize reports, which is
    // then the size field of the header. For "blocks_16x16" these are 72 and 32. Without
    // compression both are the sum over the levels.
    const std::vector<Case> cases = {
        // 4 x (64 + 16 + 4 + 1)
        {"rgba_8x8_4_mips", 0, 8, 8, Tpc::kFlagFourBytes, 4, 340, 340},
        // Halving has no minimum: the 1 x 0 level holds nothing.
        {"rgb_2x1_3_mips", 0, 2, 1, Tpc::kFlagThreeBytes, 3, 6, 6},
        {"grey_4x4", 0, 4, 4, Tpc::kFlagOneByte, 1, 16, 16},
        // 8-byte blocks: 32 + 8 x (2 x 2) + 8 x (1 x 1)
        {"blocks_16x16", 32, 16, 16, Tpc::kFlagThreeBytes, 3, 72, 32},
        // Six faces of 8 x 8, 16-byte blocks: 6 x 64 + 6 x 16 x (1 x 1)
        {"cube_8x48", 64, 8, 48, Tpc::kFlagFourBytes, 2, 480, 64},
        // The compressed encodings' text follows the first level's data.
        {"encoded_16x16", 128, 16, 16, Tpc::kFlagCompressed | Tpc::kFlagFourBytes, 5, 128, 128},
    };
    AddTextures(cases, [](const Case& c) {
        // The pixel string is made exactly pixelBytes long, so the text begins at the header size
        // plus that number.
        return DataTools::BuildTpc({c.compressedSize, 0.75f, c.width, c.height, c.flags,
                                    c.mipCount, std::string(c.pixelBytes, 'p'), kInfo});
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureHolder holder;
        holder.SetResName(c.name);
        CResTPC* const texture = holder.GetRes();
        const std::uint8_t* const data = texture->Pin();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(texture->GetPixels(), data + Tpc::kHeaderSize);
        EXPECT_EQ(texture->IsCompressed(), c.compressedSize != 0);
        EXPECT_EQ(texture->GetPixelDataSize(), c.dataSize);
        // The whole file, whichever type the resource is reached through.
        EXPECT_EQ(static_cast<CRes*>(texture)->GetDataSize(), texture->GetDataSize());
        EXPECT_EQ(texture->GetDataSize(), static_cast<std::int32_t>(Tpc::kHeaderSize + c.pixelBytes +
                                                                    std::strlen(kInfo)));
        // A fatal check, because the next statement reads that many bytes from the text pointer
        // and must not run if the text is missing or shorter.
        ASSERT_EQ(texture->GetTrailingTextSize(), static_cast<std::int32_t>(std::strlen(kInfo)));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(texture->GetTrailingText()),
                              std::strlen(kInfo)),
                  kInfo);
        texture->Unpin();
    }
    EXPECT_EQ(Warnings(), "");
}

TEST_F(CResTPCTest, HeaderNamesTheFormat)
{
    struct Case {
        const char* name;
        std::uint8_t flags;
        int format;
    };
    const std::vector<Case> cases = {
        {"grey", Tpc::kFlagOneByte, CResTPC::kFormatGrey},
        {"rgb", Tpc::kFlagThreeBytes, CResTPC::kFormatRgb},
        {"rgba", Tpc::kFlagFourBytes, CResTPC::kFormatRgba},
        {"encoded_rgb", Tpc::kFlagCompressed | Tpc::kFlagThreeBytes, CResTPC::kFormatCompressedRgb},
        {"encoded_rgba", Tpc::kFlagCompressed | Tpc::kFlagFourBytes,
         CResTPC::kFormatCompressedRgba},
        // No format bit: the caller's value stays.
        {"no_format", 0, -1},
    };
    AddTextures(cases, [](const Case& c) {
        // Two levels of 2 x 2 hold 4 + 1 = 5 pixels. Twenty bytes are enough for the widest
        // format, and whatever a narrower one does not use counts as text: 15 bytes for grey, 5
        // for RGB, none for RGBA.
        return DataTools::BuildTpc({0, 2.5f, 2, 2, c.flags, 2, std::string(20, 'p'), ""});
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureHolder holder;
        holder.SetResName(c.name);
        ASSERT_NE(holder.GetRes()->Pin(), nullptr);
        int width = 0;
        int height = 0;
        // Starts at a value that is no format, so the case without a format bit can show that
        // GetHeader left it alone. The sizes below start at -1 to show that they were written.
        int format = -1;
        std::int32_t compressedSize = -1;
        std::int32_t pixelDataSize = -1;
        std::int32_t textSize = -1;
        float value = 0.0f;
        int mipCount = 0;
        ASSERT_TRUE(holder.GetRes()->GetHeader(width, height, format, compressedSize, pixelDataSize,
                                               textSize, value, mipCount));
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(width, 2);
        EXPECT_EQ(height, 2);
        EXPECT_EQ(compressedSize, 0);
        EXPECT_EQ(mipCount, 2);
        EXPECT_FLOAT_EQ(value, 2.5f);
        // Mirrors the size rule being tested: a texture without any format bit is counted at four
        // bytes a pixel.
        const std::int32_t bytesPerPixel = c.flags & Tpc::kFlagOneByte      ? 1
                                           : c.flags & Tpc::kFlagThreeBytes ? 3
                                                                            : 4;
        EXPECT_EQ(pixelDataSize, bytesPerPixel * 5);
        EXPECT_EQ(textSize, 20 - bytesPerPixel * 5);
        holder.GetRes()->Unpin();
    }
}

TEST_F(CResTPCTest, RefusesSizesPastTheEndOfTheFile)
{
    const std::string header = DataTools::BuildTpc({0, 0.0f, 1, 1, Tpc::kFlagOneByte, 1, "", ""});
    struct Case {
        const char* name;
        std::string bytes;
        const char* warning;
    };
    // The sizes in the warnings include the 128-byte header. Nine levels from 256 x 256 hold 87381
    // pixels, so 349524 + 128 = 349652 bytes are needed, and 128 + 6 are there. The largest size
    // field gives 4294967295 + 128 = 4294967423; in 32 bits that sum would wrap to 127 and the
    // file would seem long enough.
    const std::vector<Case> cases = {
        {"short", header.substr(0, 100), "the file is shorter than its header"},
        {"levels_missing",
         DataTools::BuildTpc({0, 0.0f, 256, 256, Tpc::kFlagFourBytes, 9, "pixels", ""}),
         "256x256 with 9 levels needs 349652 bytes, the file holds 134"},
        {"blocks_missing",
         DataTools::BuildTpc({0xFFFFFFFF, 0.0f, 4, 4, Tpc::kFlagCompressed, 1, "", ""}),
         "4x4 with 1 levels needs 4294967423 bytes"},
    };
    AddTextures(cases, [](const Case& c) { return c.bytes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureHolder holder;
        holder.SetResName(c.name);
        EXPECT_EQ(holder.GetRes()->Pin(), nullptr);
        // A refused texture must not leave a text pointer behind, as it would point into data that
        // was not kept.
        EXPECT_EQ(holder.GetRes()->GetTrailingText(), nullptr);
        EXPECT_NE(Warnings().find(std::string("CResTPC::OnDataLoaded: refused ") + c.name +
                                  ".tpc: " + c.warning),
                  std::string::npos)
            << Warnings();
    }
}

} // namespace
