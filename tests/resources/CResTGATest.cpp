/*
 * Checks that TGA files of several encodings are decoded to the expected pixel bytes and that
 * unusable ones are refused with a precise warning. Images are built in memory, written to a test
 * directory or a resource image, registered with the manager and then loaded by pinning a resource
 * through its holder. Decoding happens during that load, so size and pixels can be asked for only
 * after a successful Pin. The last test loads the same resource twice to show that decoding leaves
 * the source bytes unchanged.
 */
#include "resources/CResTGA.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResourceManagerFixture.h"
#include "datatools/Archives.h"
#include "datatools/ImageBuilder.h"

namespace {

using namespace std::string_literals;
using DataTools::TgaImage;
namespace Tga = DataTools::TgaLayout;
using ImageHolder = CResHelper<CResTGA, CResTGA::kResourceType>;

// Adds to the shared resource fixture a way to publish a batch of images and to read decoded
// pixels back as a string that can be compared.
class CResTGATest : public ResourceManagerFixture {
protected:
    void AddImages(const std::vector<std::pair<std::string, std::string>>& files)
    {
        for (const auto& [name, bytes] : files) {
            Write("tga/" + name + ".tga", bytes);
        }
        // A fatal assertion needs a function returning void, which is why this helper returns
        // nothing. A failure here ends the helper but does not by itself end the test that called
        // it.
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:tga"));
    }

    static std::string Pixels(const CResTGA& image)
    {
        // The length comes from the image and not from a terminator, since colour indices such as
        // 0 are valid pixel bytes and would otherwise end the string early.
        return std::string(reinterpret_cast<const char*>(image.GetPixels()),
                           static_cast<std::size_t>(image.GetPixelDataSize()));
    }
};

TEST_F(CResTGATest, DecodesEachImageType)
{
    struct Case {
        const char* name;
        TgaImage image;
        std::string pixels;
        bool runLength;
    };
    // In each image the values after the depth are the ID text, the number of colour map entries
    // and the bits per entry, followed by the pixel data. For "bgra_after_map" that puts 5 ID
    // bytes and 3 x 3 map bytes before the pixels, and the decoder has to step over all 14 to find
    // the first 'B'.
    const std::vector<Case> cases = {
        {"bgr_to_rgb",
         {Tga::kTypeTrueColour, 2, 2, 24, "", 0, 0, "BGRbgr123456"},
         "RGBrgb321654",
         false},
        {"bgra_after_map",
         {Tga::kTypeTrueColour, 2, 1, 32, "an id", 3, 24, "BGRAbgra"},
         "RGBArgba",
         false},
        {"grey_as_stored", {Tga::kTypeGrey, 3, 1, 8, "", 0, 0, "abc"}, "abc", false},
        // The descriptor's origin bits are not read: a top-left origin leaves
        // the rows in the order the file stores them.
        {"top_left_origin",
         {Tga::kTypeTrueColour, 1, 2, 24, "", 0, 0, "BGRbgr", 0x20},
         "RGBrgb",
         false},
        // Colour maps are skipped, not applied: the indices stay.
        {"indices_stay",
         {Tga::kTypeColourMapped, 2, 2, 8, "", 2, 15, "\001\000\001\001"s},
         "\001\000\001\001"s,
         false},
        // 0x81: the next pixel twice; 0x00: one literal pixel.
        {"repeat_packet",
         {Tga::kTypeRunLengthTrueColour, 3, 1, 24, "", 0, 0,
          "\201BGR\000xyz"s},
         "RGBRGBzyx",
         true},
        {"packed_32_bits",
         {Tga::kTypeRunLengthTrueColour, 4, 2, 32, "", 0, 0,
          DataTools::PackTgaRunLength("BGRABGRABGRAbgraBGRA1234abcd5678", 4)},
         "RGBARGBARGBArgbaRGBA3214cbad7658",
         true},
        {"packed_indices",
         {Tga::kTypeRunLengthColourMapped, 5, 1, 8, "", 0, 0,
          "\202a\001bc"},
         "aaabc",
         true},
        // A 16-bit index is one pixel of two bytes, repeated whole.
        {"wide_indices",
         {Tga::kTypeRunLengthColourMapped, 3, 1, 16, "", 0, 0, "\202ab"},
         "ababab",
         true},
        // A packet that runs past the image is cut at its end.
        {"run_past_image",
         {Tga::kTypeRunLengthTrueColour, 2, 1, 24, "", 0, 0,
          "\205BGR"},
         "RGBRGB",
         true},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const Case& c : cases) {
        files.emplace_back(c.name, DataTools::BuildTga(c.image));
    }
    AddImages(files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageHolder holder;
        holder.SetResName(c.name);
        CResTGA* const image = holder.GetRes();
        int width = 0;
        int height = 0;
        int depth = 0;
        // Before the first Pin nothing is loaded, so there is no header to take a size from and
        // the call has to report failure.
        EXPECT_FALSE(image->GetImageSize(width, height, depth));
        ASSERT_NE(image->Pin(), nullptr);
        ASSERT_TRUE(image->GetImageSize(width, height, depth));
        EXPECT_EQ(width, c.image.width);
        EXPECT_EQ(height, c.image.height);
        EXPECT_EQ(depth, c.image.depth);
        EXPECT_EQ(image->IsRunLength(), c.runLength);
        EXPECT_EQ(Pixels(*image), c.pixels);
        image->Unpin();
    }
    // Checked once after the loop: no case may warn, including the packet that is cut at the end
    // of its image.
    EXPECT_EQ(Warnings(), "");
}

TEST_F(CResTGATest, RefusesImagesWhosePixelsAreNotThere)
{
    std::string cutHeader = DataTools::BuildTga({Tga::kTypeGrey, 1, 1, 8, "", 0, 0, "a"});
    // A TGA header has 18 bytes, so this cuts the file one byte short of it.
    cutHeader.resize(17);
    std::string mapPastEnd =
        DataTools::BuildTga({Tga::kTypeColourMapped, 1, 1, 8, "", 1000, 24, "a"});
    // The map of 1000 entries at 3 bytes each claims 3000 bytes, far more than the 100 that are
    // left.
    mapPastEnd.resize(100);
    struct Case {
        const char* name;
        TgaImage image;
        const char* warning;
    };
    // A packet byte with its top bit set repeats one pixel, otherwise it announces literal ones;
    // the low seven bits plus one give the count. So 0x81 yields two of the four pixels
    // "packed_too_few" needs, and 0x01 in "literal_cut" asks for 6 bytes where 5 follow. In
    // "packed_huge" one packet can give at most 128 pixels, which rules out 65535 x 65535 before
    // decoding.
    const std::vector<Case> cases = {
        {"packed_16_bits",
         {Tga::kTypeRunLengthTrueColour, 1, 1, 16, "", 0, 0,
          "\000ab"s},
         "run-length true colour of 16 bits a pixel is not read"},
        {"unknown_type", {11, 1, 1, 8, "", 0, 0, "a"}, "image type 11 is not read"},
        {"odd_depth",
         {Tga::kTypeTrueColour, 1, 1, 12, "", 0, 0, "ab"},
         "a depth of 12 bits a pixel is not read"},
        // Swapping width x height pixels in place would write past the data.
        {"pixels_missing",
         {Tga::kTypeTrueColour, 64, 64, 24, "", 0, 0, "BGRBGR"},
         "64x64 pixels of 24 bits need 12288 bytes, the file holds 6"},
        {"packed_too_few",
         {Tga::kTypeRunLengthTrueColour, 4, 1, 24, "", 0, 0,
          "\201BGR"},
         "the run-length data ends before the image is complete"},
        {"literal_cut",
         {Tga::kTypeRunLengthTrueColour, 2, 1, 24, "", 0, 0,
          "\001BGRbg"},
         "the run-length data ends before the image is complete"},
        // Refused before a buffer of about 17 GB is asked for.
        {"packed_huge",
         {Tga::kTypeRunLengthTrueColour, 65535, 65535, 32, "", 0, 0,
          "\377BGRA"},
         "5 bytes of run-length data cannot hold 65535x65535 pixels of 32 bits"},
    };
    std::vector<std::pair<std::string, std::string>> files = {{"cut_header", cutHeader},
                                                              {"map_past_end", mapPastEnd}};
    for (const Case& c : cases) {
        files.emplace_back(c.name, DataTools::BuildTga(c.image));
    }
    AddImages(files);
    const auto expectRefused = [&](const std::string& name, const std::string& warning) {
        SCOPED_TRACE(name);
        ImageHolder holder;
        holder.SetResName(name.c_str());
        EXPECT_EQ(holder.GetRes()->Pin(), nullptr);
        EXPECT_EQ(holder.GetRes()->GetPixels(), nullptr);
        // The message is searched for inside the collected warnings, so other text around it does
        // not matter, but the resource name and the reason must match.
        EXPECT_NE(Warnings().find("CResTGA::OnDataLoaded: refused " + name + ".tga: " + warning),
                  std::string::npos)
            << Warnings();
    };
    expectRefused("cut_header", "the file is shorter than its header");
    expectRefused("map_past_end", "the image ID and colour map run past the end of the file");
    for (const Case& c : cases) {
        expectRefused(c.name, c.warning);
    }
}

// A resource image stays in memory between loads: the colour swap must not
// be made in its bytes, or the next load would swap them back.
TEST_F(CResTGATest, ReloadFromAResourceImageGivesTheSamePixels)
{
    const std::string tga = DataTools::BuildTga({Tga::kTypeTrueColour, 1, 1, 24, "", 0, 0, "BGR"});
    Write("textures.rim", DataTools::BuildRim({{"t_stone", CResTGA::kResourceType, tga}}));
    ASSERT_TRUE(Manager().AddImageSource("ARC:textures"));
    ImageHolder holder;
    holder.SetResName("t_stone");
    CResTGA* const image = holder.GetRes();
    // The second round is the real check: a swap made in the stored bytes would give "RGB" on the
    // first load and "BGR" on this one.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_NE(image->Pin(), nullptr);
        EXPECT_EQ(Pixels(*image), "RGB");
        EXPECT_EQ(image->Unpin(), 0);
        // The pin count has to be zero before this, as a pinned resource is not on the release
        // list. The null pixels afterwards prove that the next Pin loads again instead of reusing
        // the decoded data.
        ASSERT_TRUE(Manager().FreeReleasedResources());
        EXPECT_EQ(image->GetPixels(), nullptr);
    }
}

} // namespace
