/*
 * Runs the loose-file texture readers and the TGA writer on small files that the tests build in
 * memory and write to a folder of their own. A reader takes a name, gives sizes and format through
 * its out-parameters and returns a pixel array that the caller frees with delete[], or null when
 * there is nothing to read or the file is refused. Refusals also go to a warnings log, which the
 * fixture deletes before each test, so a test sees only its own messages. The hooks are checked
 * for their starting values.
 */
#include "render/textures/TextureFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "datatools/ImageBuilder.h"
#include "datatools/TextureFileBuilder.h"
#include "platform/WinRuntime.h"
#include "support/AliasedFolderFixture.h"
#include "support/WarningsLog.h"

namespace {

using namespace std::string_literals;
namespace Tga = DataTools::TgaLayout;

// The folder the fixture sets up, written with a closing separator so that a file name can be
// appended directly.
constexpr const char* kFolder = "{kApplicationSupportFolderType}\\texturefiles\\";

std::string InFolder(const std::string& name)
{
    return kFolder + name;
}

std::string Bytes(const std::uint8_t* pixels, std::size_t size)
{
    // The size comes from what the test expects, not from the reader, so the width, height and
    // bytes per pixel should be checked first. The explicit length keeps zero bytes.
    return std::string(reinterpret_cast<const char*>(pixels), size);
}

// A base system object takes the warnings; the folder starts empty.
class TextureFilesTest : public Zel::Test::AliasedFolderFixture {
protected:
    TextureFilesTest() : AliasedFolderFixture("TEXFILES", "{kApplicationSupportFolderType}\\texturefiles") {}
    void SetUp() override
    {
        AliasedFolderFixture::SetUp();
        // Tests compare the log with an empty string or search it, so messages of an earlier test
        // must be gone.
        Zel::remove(kWarningsLogFileName);
    }
    static std::string Warnings() { return Zel::Test::ReadWarningsLog(); }
};

// Holds only as long as whatever ran earlier in the same process has put back the hooks it
// changed.
TEST_F(TextureFilesTest, HooksStartWithTheLooseFileReaders)
{
    EXPECT_EQ(OpenTGAHook, &ReadTGAFile);
    EXPECT_EQ(OpenDDSHook, &ReadDDSFile);
    EXPECT_EQ(Open4PCHook, &Read4PCFile);
    EXPECT_EQ(ReleaseTextureHook, nullptr);
    EXPECT_EQ(ReleasePLTHook, nullptr);
    int value = 0;
    float alpha = 0;
    // The TPC hook starts with a function that finds nothing, so it can be called without a null
    // check, unlike the two release hooks.
    EXPECT_EQ(OpenTPCHook("a", &value, &value, &value, &value, &value, &value, &alpha, &value),
              nullptr);
}

TEST_F(TextureFilesTest, TgaFilesComeBackRedFirst)
{
    // Two pixels stored as BGR and bgr must come back as RGB and rgb; grey pixels have a single
    // byte and stay as they are.
    WriteFile("a.tga", DataTools::BuildTga({Tga::kTypeTrueColour, 2, 1, 24, "", 0, 0, "BGRbgr"}));
    WriteFile("grey.tga", DataTools::BuildTga({Tga::kTypeGrey, 2, 1, 8, "", 0, 0, "xy"}));
    // Opened as named first, before the name with ".tga".
    WriteFile("plain", DataTools::BuildTga({Tga::kTypeTrueColour, 1, 1, 32, "", 0, 0, "BGRA"}));
    // Differs in depth from the file without an ending, so the 4 bytes a pixel expected below show
    // which of the two was opened.
    WriteFile("plain.tga", DataTools::BuildTga({Tga::kTypeGrey, 1, 1, 8, "", 0, 0, "z"}));
    struct Case {
        const char* name;
        int width;
        int bytesPerPixel;
        std::string pixels;
    };
    const Case cases[] = {
        {"a", 2, 3, "RGBrgb"},
        {"grey", 2, 1, "xy"},
        {"plain", 1, 4, "RGBA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 0;
        int height = 0;
        int bytesPerPixel = 0;
        std::unique_ptr<std::uint8_t[]> pixels(
            ReadTGAFile(InFolder(c.name).c_str(), &width, &height, &bytesPerPixel));
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, 1);
        EXPECT_EQ(bytesPerPixel, c.bytesPerPixel);
        EXPECT_EQ(Bytes(pixels.get(), c.pixels.size()), c.pixels);
    }
    int value = 0;
    // No name, an empty name and a missing file all give null without a warning, which the empty
    // log at the end confirms. Only a file that exists and cannot be used is reported.
    EXPECT_EQ(ReadTGAFile(nullptr, &value, &value, &value), nullptr);
    EXPECT_EQ(ReadTGAFile("", &value, &value, &value), nullptr);
    EXPECT_EQ(ReadTGAFile(InFolder("missing").c_str(), &value, &value, &value), nullptr);
    EXPECT_EQ(Warnings(), "");
}

TEST_F(TextureFilesTest, BadFilesAreRefusedByName)
{
    // 64 * 64 pixels of 3 bytes need 12288 bytes, and the file holds 3.
    WriteFile("short.tga", DataTools::BuildTga({Tga::kTypeTrueColour, 64, 64, 24, "", 0, 0, "BGR"}));
    // The literal is split after the escape because B is a hexadecimal digit and would be read as
    // part of it. The byte 0x80 starts a run of one pixel, whose colour follows.
    WriteFile("packed.tga", DataTools::BuildTga({Tga::kTypeRunLengthTrueColour, 1, 1, 24, "", 0, 0,
                                                 "\x80" "BGR"}));
    WriteFile("depth.tga", DataTools::BuildTga({Tga::kTypeTrueColour, 1, 1, 12, "", 0, 0, "BG"}));
    // The suffix keeps the zero bytes, giving a file of three bytes where a TGA header takes 18.
    WriteFile("cut.tga", "\x00\x00\x02"s);
    WriteFile("format.dds", DataTools::BuildDds({4, 4, 7, 8, -1, std::string(8, 'b')}));
    // 4 x 4 pixels of 2 bytes need 32 bytes, one more than the file has.
    WriteFile("short.4pc", DataTools::BuildFourPc({4, 4, 1, 0, std::string(31, 'p')}));
    // 2 x 2 pixels of 2 bytes need 8 bytes, and the file has 7.
    WriteFile("short.plt", DataTools::BuildPltFile({2, 2, 0, "abcdefg"}));
    int value = 0;
    float alpha = 0;
    const auto path = [](const char* name) { return InFolder(name); };
    // Three files share the name "short"; each reader adds its own ending and so finds its own
    // file.
    EXPECT_EQ(ReadTGAFile(path("short").c_str(), &value, &value, &value), nullptr);
    EXPECT_EQ(ReadTGAFile(path("packed").c_str(), &value, &value, &value), nullptr);
    EXPECT_EQ(ReadTGAFile(path("depth").c_str(), &value, &value, &value), nullptr);
    EXPECT_EQ(ReadTGAFile(path("cut").c_str(), &value, &value, &value), nullptr);
    EXPECT_EQ(ReadDDSFile(path("format").c_str(), &value, &value, &value, &value, &alpha), nullptr);
    EXPECT_EQ(Read4PCFile(path("short").c_str(), &value, &value, &alpha, &value), nullptr);
    EXPECT_EQ(ReadPLTFile(path("short").c_str(), &value, &value), nullptr);
    const std::string warnings = Warnings();
    // Each message is searched for on its own, so their order in the log does not matter.
    for (const char* expected : {
             "ReadTGAFile: refused " "{kApplicationSupportFolderType}\\texturefiles\\short.tga: the pixels need 12288 bytes, the file holds 3",
             "texturefiles\\packed.tga: run-length images are not read from loose files",
             "texturefiles\\depth.tga: a depth of 12 bits a pixel is not read",
             "texturefiles\\cut.tga: the file is shorter than its header",
             "ReadDDSFile: refused {kApplicationSupportFolderType}\\texturefiles\\format.dds: format 7",
             "Read4PCFile: refused {kApplicationSupportFolderType}\\texturefiles\\short.4pc: the pixels need 32 bytes",
             "ReadPLTFile: refused {kApplicationSupportFolderType}\\texturefiles\\short.plt: the pixels need 8 bytes",
         }) {
        EXPECT_NE(warnings.find(expected), std::string::npos) << expected << "\n" << warnings;
    }
}

TEST_F(TextureFilesTest, DdsFourPcAndPltFiles)
{
    const std::string chain = DataTools::SolidDxtLevels(8, 2, 4, 10, 20, 30);
    // The top level of 8 x 2 takes two blocks of 4 x 4 pixels at 16 bytes each, 32 bytes. The
    // levels 4 x 1, 2 x 1 and 1 x 1 take one block each, and 32 + 3 * 16 = 80.
    ASSERT_EQ(chain.size(), 80u);
    WriteFile("chain.dds", DataTools::BuildDds({8, 2, 4, 0, 0.5f, chain}));
    WriteFile("wall.4pc", DataTools::BuildFourPc({2, 1, 0.75f, 3, "abcd"}));
    WriteFile("cloth.plt", DataTools::BuildPltFile({1, 2, 0, "\x01\x02\x03\x04"s}));
    // The PLT reader takes the name with ".plt" only.
    WriteFile("cloth", DataTools::BuildPltFile({1, 1, 0, "zz"}));

    int width = 0;
    int height = 0;
    int format = 0;
    int topLevel = 0;
    float alpha = 0;
    std::unique_ptr<std::uint8_t[]> dds(
        ReadDDSFile(InFolder("chain.dds").c_str(), &width, &height, &format, &topLevel, &alpha));
    ASSERT_NE(dds, nullptr);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(format, 4);
    // The size of the largest level alone, not of the whole chain, although the returned array
    // holds all 80 bytes.
    EXPECT_EQ(topLevel, 32);
    EXPECT_EQ(alpha, 0.5f);
    EXPECT_EQ(Bytes(dds.get(), chain.size()), chain);

    std::unique_ptr<std::uint8_t[]> fourPc(
        Read4PCFile(InFolder("wall").c_str(), &width, &height, &alpha, &format));
    ASSERT_NE(fourPc, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(alpha, 0.75f);
    // The variable is used again for the fourth value given to BuildFourPc, which the reader hands
    // back unchanged.
    EXPECT_EQ(format, 3);
    EXPECT_EQ(Bytes(fourPc.get(), 4), "abcd");

    std::unique_ptr<std::uint8_t[]> plt(ReadPLTFile(InFolder("cloth").c_str(), &width, &height));
    ASSERT_NE(plt, nullptr);
    EXPECT_EQ(width, 1);
    // The file without an ending is 1 x 1, so a height of 2 shows that "cloth.plt" was read.
    EXPECT_EQ(height, 2);
    EXPECT_EQ(Bytes(plt.get(), 4), "\x01\x02\x03\x04"s);
    // The PLT hook has one out-parameter more than ReadPLTFile and leaves it untouched, so the 7
    // must still be there after the call.
    int value = 7;
    std::unique_ptr<std::uint8_t[]> hooked(OpenPLTHook(InFolder("cloth").c_str(), &width, &height, &value));
    EXPECT_NE(hooked, nullptr);
    EXPECT_EQ(value, 7);
}

TEST_F(TextureFilesTest, WrittenTgaHasItsRowsBottomFirstAndReplacesTheOldFile)
{
    const std::string target = InFolder("snap1.tga");
    WriteFile("snap1.tga", "old");
    // Two rows of two red-green-blue pixels: the top row red, the bottom blue.
    const std::string image = "\xFF\x00\x00\xFF\x00\x00\x00\x00\xFF\x00\x00\xFF"s;
    // An existing file of that name is no obstacle: the "old" written above must be gone
    // completely afterwards.
    ASSERT_TRUE(WriteTGAFile(target.c_str(), 2, 2, 3,
                             reinterpret_cast<const std::uint8_t*>(image.data())));
    // The bottom row comes first, and its blue pixel 00 00 FF is stored blue first as FF 00 00.
    // The red pixel FF 00 00 of the top row follows as 00 00 FF. Both changes together give the
    // same byte sequence as the image above.
    const std::string expected =
        DataTools::BuildTga({Tga::kTypeTrueColour, 2, 2, 24, "", 0, 0,
                             "\xFF\x00\x00\xFF\x00\x00\x00\x00\xFF\x00\x00\xFF"s});
    EXPECT_EQ(ReadFile("snap1.tga"), expected);
    // Nothing may be left under the temporary name once the file has been written.
    EXPECT_EQ(ReadFile("snap1.tga.tmp"), "");

    // A name without "{" goes to the application's folder.
    ASSERT_TRUE(WriteTGAFile("texturefiles\\snap2.tga", 1, 1, 1,
                             reinterpret_cast<const std::uint8_t*>("g")));
    // Skips the 18 bytes of the TGA header; one byte a pixel is written as it is.
    EXPECT_EQ(ReadFile("snap2.tga").substr(18), "g");

    // A path that climbs out of the folder with ".." is refused: the call returns false and leaves
    // a warning.
    EXPECT_FALSE(WriteTGAFile("{kApplicationSupportFolderType}\\..\\escape.tga", 1, 1, 1,
                              reinterpret_cast<const std::uint8_t*>("g")));
    EXPECT_NE(Warnings().find("WriteTGAFile: could not write"), std::string::npos) << Warnings();
}

} // namespace
