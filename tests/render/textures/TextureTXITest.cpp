/*
 * Checks how TXI text is fetched, stored and turned into the fields of a texture's data. The
 * fixture points the text stream hooks at a map, Make() enters a text there before acquiring the
 * texture, and the fields can be read as soon as Make() returns. Further lines go in through
 * ParseTXILine, one at a time. No test here uploads anything, so a plain fixture without a device
 * is enough.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "exobase/TextStream.h"
#include "render/device/GLRender.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureTestSupport.h"

namespace {

// Serves TXI texts by name as the resource provider does; a name starting
// with "trail" answers as the text trailing a processed texture.
std::map<std::string, std::string>& Texts()
{
    static std::map<std::string, std::string> texts;
    return texts;
}

// Returns a pointer into the map's own string, so a text must stay unchanged in the map while a
// reader uses it. An unknown name or another extension gives null and leaves the size untouched.
char* OpenText(const char* baseName, const char* extension, int* sizeValue, int /*flags*/)
{
    const auto found = Texts().find(baseName);
    if (std::strcmp(extension, "txi") != 0 || found == Texts().end())
        return nullptr;
    // The complement marks a trailing text and still carries its length: 9 becomes -10, and even 0
    // becomes -1, so the sign alone tells the two kinds apart.
    const int length = static_cast<int>(found->second.size());
    *sizeValue = std::strncmp(baseName, "trail", 5) == 0 ? ~length : length;
    return found->second.data();
}

// Nothing to free, because the buffer belongs to the map.
void CloseText(char*, int) {}

class TextureTXITest : public testing::Test {
protected:
    void SetUp() override
    {
        TextStreamOpenHook = OpenText;
        TextStreamCloseHook = CloseText;
    }
    void TearDown() override
    {
        TextStreamOpenHook = nullptr;
        TextStreamCloseHook = nullptr;
        Texts().clear();
    }

    // The data of a new texture whose TXI is text, or that has none.
    CVorTextureBasic* Make(const char* name, const std::string& text, bool present = true)
    {
        // Has to happen before Acquire, since the text is read while the texture is being made.
        // With present false the provider answers null, which is different from an empty text.
        if (present)
            Texts()[name] = text;
        m_holders.emplace_back(std::make_unique<TextureHolder>(CVorTexture::Acquire(name)));
        return m_holders.back()->pointer->Resolve()->GetData();
    }

private:
    // Not cleared in TearDown, so the references are let go when the fixture is destroyed, after
    // the hooks are null and the texts are gone.
    std::vector<std::unique_ptr<TextureHolder>> m_holders;
};

TEST_F(TextureTXITest, KeywordsIgnoreCaseAndSetTheirFields)
{
    // Mixes upper and lower case, leading blanks and a tab, a colour with two of its three parts,
    // a value that is no number and an unknown keyword. None of these stops the lines after it
    // from being read.
    CVorTextureBasic* data = Make("tx_dock", "MIPMAP 0\n  Filter false\n\tclamp 3\ngamma 2.2\nalphamean 0.5\n"
                                             "specularcolor 0.25 0.5\nbumpintensity 3\ntemporary 1\n"
                                             "useglobalalpha TRUE\nmaptexelstopixels 1\nisbumpmap true\n"
                                             "downsamplemax 4\nenvmapalpha nan\nunknownword 7\n");
    EXPECT_FALSE(data->mipmap);
    EXPECT_FALSE(data->filter);
    EXPECT_EQ(data->clamp, 3);
    EXPECT_FLOAT_EQ(data->gamma, 2.2f);
    EXPECT_FLOAT_EQ(data->alphaMean, 0.5f);
    EXPECT_FLOAT_EQ(data->specularColor[0], 0.25f);
    EXPECT_FLOAT_EQ(data->specularColor[1], 0.5f);
    EXPECT_FLOAT_EQ(data->specularColor[2], 1.0f) << "a colour keeps what is not given";
    EXPECT_FLOAT_EQ(data->bumpIntensity, 3.0f);
    EXPECT_TRUE(data->temporary);
    EXPECT_TRUE(data->useGlobalAlpha);
    EXPECT_TRUE(data->mapTexelsToPixels);
    EXPECT_EQ(data->bumpMapKind, 1);
    EXPECT_EQ(data->downsampleMax, 4);
    EXPECT_FLOAT_EQ(data->envMapAlpha, 1.0f) << "a value that is no number is not read";
    EXPECT_TRUE(data->HasTXIText());
    EXPECT_EQ(data->GetTXITextLength(), static_cast<int>(Texts()["tx_dock"].size()));
}

TEST_F(TextureTXITest, DownsampleMinimumAlsoSetsTheLevel)
{
    CVorTextureBasic* data = Make("tx_pier", "downsamplemin 2\n");
    EXPECT_EQ(data->downsampleMin, 2);
    EXPECT_EQ(data->downsampleLevel, 2);
}

TEST_F(TextureTXITest, NumbersAreHeldToWhatTheLoaderCanUse)
{
    struct Case {
        const char* line;
        int CVorTextureBasic::*field;
        int expected;
    };
    // Values are held to a range, not refused: numx to 1 through 64, filerange to 0 through 256.
    // The last case gives 1 and not 64, which fits a number cut to 16 bits before it is clamped:
    // 65537 - 65536 = 1.
    const Case cases[] = {
        {"numx 0", &CVorTextureBasic::numX, 1},
        {"numx 1000", &CVorTextureBasic::numX, 64},
        {"numy -3", &CVorTextureBasic::numY, 1},
        {"numy 8", &CVorTextureBasic::numY, 8},
        {"filerange 70000", &CVorTextureBasic::fileRange, 256},
        {"filerange -2", &CVorTextureBasic::fileRange, 0},
        {"defaultwidth 0", &CVorTextureBasic::defaultWidth, 1},
        {"defaultheight 9000", &CVorTextureBasic::defaultHeight, 4096},
        {"numx 65537", &CVorTextureBasic::numX, 1},
    };
    for (const Case& c : cases) {
        // Fresh data for each line, so a field set by one case cannot satisfy the next.
        CVorTextureBasic data("tx_clamp", nullptr);
        data.ParseTXILine(c.line);
        EXPECT_EQ(data.*c.field, c.expected) << c.line;
    }
}

TEST_F(TextureTXITest, ProcedureTypesMakeOrDropTheController)
{
    CVorTextureBasic* data = Make("tx_pool", "proceduretype water\n");
    ASSERT_NE(data->controller, nullptr);
    EXPECT_NE(dynamic_cast<WaterTextureController*>(data->controller.get()), nullptr);
    EXPECT_EQ(data->controller->GetOwner(), data);
    data->ParseTXILine("proceduretype Water");
    // The keyword ignores case but its argument does not. An unknown type still counts as a type
    // given, so it removes the water controller.
    EXPECT_EQ(data->controller, nullptr) << "the type word has case: no controller, the old one gone";
    data->ParseTXILine("proceduretype ringtexdistort");
    EXPECT_NE(dynamic_cast<RingDistortTextureController*>(data->controller.get()), nullptr);
    data->ParseTXILine("proceduretype");
    EXPECT_NE(data->controller, nullptr) << "no word changes nothing";
}

TEST_F(TextureTXITest, CubeMapsNeedTheDevicesCubeMaps)
{
    CVorTextureBasic* data = Make("tx_sky", "cube 1\n");
    // The expected value is asked of GLRender, so the test holds with or without cube map support.
    EXPECT_EQ(data->cube, GLRender::HasCubeMapMultitexture());
}

TEST_F(TextureTXITest, AMissingTextIsReadOnceAndATrailerIsText)
{
    CVorTextureBasic* none = Make("tx_none", "", false);
    // The flag means that the read was done, not that there is text, so a user of the text must
    // check the pointer as well.
    EXPECT_TRUE(none->HasTXIText()) << "flagged as read";
    EXPECT_EQ(none->GetTXIText(), nullptr);

    CVorTextureBasic* trailer = Make("trail_sail", "mipmap 0\n");
    EXPECT_FALSE(trailer->mipmap);
    // The provider reported ~9 = -10; the stored length is the plain 9 again.
    EXPECT_EQ(trailer->GetTXITextLength(), 9);

    // The stored copy serves a second read; no provider is asked.
    Texts()["trail_sail"] = "mipmap 1\n";
    // Set by hand to the opposite of the stored text. A read that did nothing, or that fetched the
    // changed text, would leave it true.
    trailer->mipmap = true;
    trailer->ReadTXI("trail_sail");
    EXPECT_FALSE(trailer->mipmap);
}

TEST_F(TextureTXITest, OnlyAFontKeepsItsMetrics)
{
    // The two lists end in different ways: upperleftcoords gives a count of 3 and takes three
    // rows, while lowerrightcoords gives none and runs until endlist.
    CVorTextureBasic* counted = Make("tx_font_a", "numchars 3\nfontheight 0.5\nupperleftcoords 3\n0 0 0\n"
                                                  "0.25 0 0\n0.5 0 0\nlowerrightcoords\n0.25 1 0\n0.5 1 0\n"
                                                  "endlist\nmipmap 0\n");
    ASSERT_NE(counted->fontMetrics, nullptr);
    EXPECT_EQ(counted->fontMetrics->numChars, 3);
    EXPECT_FLOAT_EQ(counted->fontMetrics->fontHeight, 0.5f);
    ASSERT_EQ(counted->fontMetrics->upperLeft.size(), 3u);
    EXPECT_FLOAT_EQ(counted->fontMetrics->upperLeft[2].x, 0.5f);
    EXPECT_EQ(counted->fontMetrics->lowerRight.size(), 2u) << "up to endlist";
    EXPECT_FALSE(counted->mipmap) << "lines after a list are read as lines";

    // A font height without numchars does not make a font, so no metrics are kept.
    EXPECT_EQ(Make("tx_plain", "fontheight 2\nmipmap 0\n")->fontMetrics, nullptr);
    EXPECT_EQ(Make("tx_absent", "", false)->fontMetrics, nullptr);
}

TEST_F(TextureTXITest, OverlongLinesAreSkippedWhole)
{
    // 9007 characters with the newline. A reader that cut the line short and parsed the start
    // would set numX to 4.
    const std::string longLine = "numx 4" + std::string(9000, ' ') + "\n";
    CVorTextureBasic* data = Make("tx_long", longLine + "numy 2\n" + "x" + std::string(8190, 'y') + "numx 9\n");
    EXPECT_EQ(data->numX, 1);
    EXPECT_EQ(data->numY, 2);
    data->ParseTXILine(longLine.c_str());
    EXPECT_EQ(data->numX, 1) << "nor applied as one line";
}

} // namespace
