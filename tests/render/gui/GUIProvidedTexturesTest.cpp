// GUI images and text drawn on an offscreen context from textures the
// resource-backed providers serve, as the client's start-up installs them:
// a plain image of four coloured quarters, a block-compressed, a 16-bit and
// a processed texture, and a bitmap font of solid glyph boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "datatools/DataFolder.h"
#include "datatools/ImageBuilder.h"
#include "datatools/TextureFileBuilder.h"
#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gui/CVorGUIImage.h"
#include "render/gui/CVorGUIString.h"
#include "render/gui/GUIDraw.h"
#include "render/textures/ResourceProviders.h"
#include "render/textures/TextureLoading.h"
#include "resources/CExoResourceManager.h"
#include "../device/DeviceTestSupport.h"
#include "GUITextTestSupport.h"
#include "../textures/ServedTextureFolder.h"

namespace {

// Passed as the colour of each image draw below, so the pixels expected are the texels' own
// colours.
constexpr Vector kNone{kNoColour, kNoColour, kNoColour};
constexpr const char* kFolder = "{kApplicationSupportFolderType}\\guitextures";

// Texel bytes as files store them: blue, green, red.
const std::string kRed("\x00\x00\xff", 3);
// The explicit length keeps the zero bytes. Built from the literal alone, the string would end at
// its first zero and green would be empty.
const std::string kGreen("\x00\xff\x00", 3);
const std::string kBlue("\xff\x00\x00", 3);
const std::string kWhite("\xff\xff\xff", 3);

std::string Repeat(const std::string& texel, int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += texel;
    return bytes;
}

// 64 x 64, rows stored bottom first: blue and white below, red and green
// above.
std::string QuarteredTga()
{
    // The depth keeps its default, so the rows below must hold three bytes a texel: 64 * 64 * 3 =
    // 12,288 bytes in all.
    DataTools::TgaImage image;
    image.width = 64;
    image.height = 64;
    for (int row = 0; row < 64; ++row)
        image.imageData += row < 32 ? Repeat(kBlue, 32) + Repeat(kWhite, 32) : Repeat(kRed, 32) + Repeat(kGreen, 32);
    return DataTools::BuildTga(image);
}

class GUIProvidedTexturesTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        m_served = std::make_unique<TextureTest::ServedTextureFolder>(kFolder);
        // The batch outlives a test and tells textures by their GL names, which GL may hand out
        // again; letting go of its texture keeps an earlier test's name from matching a new one.
        ReleaseGUIBatchTexture(GetGUIBatchTexture());
        BeginGUIDraw();
        glEnable(GL_TEXTURE_2D);
    }
    void TearDown() override
    {
        // Clip rectangles are shared state, so what a test leaves pushed is popped here before the
        // GUI drawing ends. The steps of SetUp are then undone in reverse order.
        while (GetGUIClipDepth() > 0)
            PopGUIClipRect();
        EndGUIDraw();
        m_served.reset();
        DeviceTest::DeviceFixture::TearDown();
    }

    // Each test writes its whole set of files first, publishes once, and only then makes images or
    // texts that ask for them by name.
    void Write(const std::string& fileName, const std::string& bytes) { m_served->Write(fileName, bytes); }
    void Publish() { m_served->Publish(); }

    // Counts y from the bottom of the window, as GL does, and allows 8 steps of difference, so 250
    // still passes for an expected 255.
    static testing::AssertionResult ColourAt(int x, int y, int red, int green, int blue)
    {
        return DeviceTest::ColourNear(x, y, red, green, blue, 8);
    }

    std::unique_ptr<TextureTest::ServedTextureFolder> m_served;
};

TEST_F(GUIProvidedTexturesTest, ImagesOfEveryFormatShowTheirColours)
{
    using namespace DataTools;
    Write("gp_quarters.tga", QuarteredTga());
    Write("gp_quarters.txi", BuildTxi({"filter 0", "mipmap 0"}));
    Write("gp_hull.dds", BuildDds({.width = 8, .height = 8,
                                   .levels = SolidDxtLevels(8, 8, TextureFileLayout::kFormatDxt1, 255, 255, 0)}));
    // 4-4-4-4 texels, red in the top nibble: opaque green.
    Write("gp_flag.4pc", BuildFourPc({.width = 4, .height = 4, .pixels = Repeat(std::string("\x0f\x0f", 2), 16)}));
    TpcImage processed;
    processed.width = 4;
    processed.height = 4;
    processed.flags = TpcLayout::kFlagThreeBytes;
    processed.pixelData = Repeat(std::string("\xff\x00\xff", 3), 16);
    // A processed texture carries its TXI text inside the file, so this one needs no separate .txi
    // as the plain image does.
    processed.trailingText = "mipmap 0\nfilter 0\n";
    Write("gp_sign.tpc", BuildTpc(processed));
    Publish();

    const auto quarters = CVorGUIImage::New("gp_quarters");
    quarters->DrawPixels(0, 0, 64, 64, 0, kNone, 0.0f, 1.0f);
    EXPECT_EQ(quarters->GetWidth(), 64);
    // The probes sit in the middle of the 32-pixel quarters. A vertical flip and a red-blue swap
    // would both trade the two left quarters; the right ones tell them apart, since a flip also
    // trades green and white.
    EXPECT_TRUE(ColourAt(16, 48, 255, 0, 0));
    EXPECT_TRUE(ColourAt(48, 48, 0, 255, 0));
    EXPECT_TRUE(ColourAt(16, 16, 0, 0, 255));
    EXPECT_TRUE(ColourAt(48, 16, 255, 255, 255));

    const struct {
        const char* name;
        int red, green, blue;
    } cases[] = {{"gp_hull", 255, 255, 0}, {"gp_flag", 0, 255, 0}, {"gp_sign", 255, 0, 255}};
    // Nothing is cleared between draws. Each expected colour differs from what the draw before
    // left at (32, 32), starting with the green quarter, so an image that draws nothing fails.
    for (const auto& c : cases) {
        const auto image = CVorGUIImage::New(c.name);
        image->Draw(0, kNone, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
        EXPECT_TRUE(ColourAt(32, 32, c.red, c.green, c.blue)) << c.name;
    }
}

TEST_F(GUIProvidedTexturesTest, TextObjectsDrawTheirFontsGlyphBoxes)
{
    const DataTools::BitmapFontFiles font = DataTools::BuildBitmapFont({16, 8, 16, 0.02f, 0.0f});
    Write("gp_font.tga", font.tga);
    Write("gp_font.txi", font.txi + DataTools::BuildTxi({"filter 0", "mipmap 0"}));
    Publish();

    const auto text = CVorGUIString::New("AA", "gp_font", {0, 1, 0}, 1.0f);
    EXPECT_STREQ(text->GetFontName(), "gp_font");
    EXPECT_EQ(text->GetFontHeight(), 16);
    EXPECT_EQ(text->GetLineCount(), 1) << "the whole text until laid out";
    // The box comes before Layout, which breaks the text to fit it. Both glyphs fit 64 pixels,
    // leaving one line of 16.
    text->SetSize(64, 64);
    text->Layout(-1);
    EXPECT_EQ(text->MeasureHeight(-1), 16);
    // Loads the font's texture before its glyphs are batched, because the batch goes by the GL
    // name.
    ServiceTextureCache();
    text->Draw(1.0f);
    GUITextTest::ExpectGreenGlyphBoxesOfAA();

    // Without a font nothing is measured or drawn.
    text->SetFont(nullptr);
    EXPECT_EQ(text->GetFontName(), nullptr);
    // The text is still "AA" here; the missing font alone brings the height down to 0.
    EXPECT_EQ(text->MeasureHeight(-1), 0);
    EXPECT_EQ(text->GetFontHeight(), 0);
}

// Runs without the device fixture, so nothing here may depend on a texture or a font, not even the
// closing Draw.
TEST(CVorGUIStringTest, TextAlignmentMarkerAndBoxAreKept)
{
    const auto text = CVorGUIString::New("harbour", nullptr, {1, 1, 1}, 1.0f);
    EXPECT_EQ(text->GetAlignment(), kGUIAlignLeft | kGUIAlignTop);
    text->SetVerticalAlignment(kGUIAlignBottom);
    EXPECT_EQ(text->GetAlignment(), kGUIAlignLeft | kGUIAlignBottom) << "the horizontal bits kept";
    text->SetAlignment(kGUIAlignLeft | kGUIAlignTop);
    text->SetHorizontalAlignment(kGUIAlignRight);
    EXPECT_EQ(text->GetHorizontalAlignment(), kGUIAlignRight);
    EXPECT_EQ(text->GetVerticalAlignment(), kGUIAlignTop);

    EXPECT_EQ(text->GetMarker(), -1);
    text->SetMarker(3);
    EXPECT_EQ(text->GetMarker(), 3);
    text->ClearMarker();
    EXPECT_EQ(text->GetMarker(), -1);

    EXPECT_EQ(text->GetLength(), 7);
    text->Resize(20);
    EXPECT_STREQ(text->GetText(), "harbour");
    // The size counts the characters kept, without a terminator: 4 leaves "harb", while the 20
    // above added nothing to the text.
    text->Resize(4);
    EXPECT_STREQ(text->GetText(), "harb");
    text->SetText("quay");
    EXPECT_EQ(text->GetLength(), 4);
    EXPECT_EQ(text->GetLineCount(), 1) << "setting the text lays nothing out";

    text->SetPosition(12, 34);
    text->SetSize(56, 78);
    int x = 0;
    int y = 0;
    text->GetPosition(x, y);
    EXPECT_EQ(x + y, 46);
    text->GetSize(x, y);
    // 56 * 100 + 78 = 5678; swapped sides would give 7856.
    EXPECT_EQ(x * 100 + y, 5678);
    EXPECT_EQ(text->GetFontName(), nullptr);
    text->Draw(1.0f);
}

} // namespace
