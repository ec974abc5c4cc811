// The picture a save takes of the game view: the window's drawing read back,
// resampled to a square and written as a 24-bit TGA, top of the view at the
// top of the image.
#include "render/RendererState.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/WinRuntime.h"
#include "render/gles1/GLTestContext.h"

namespace {

using RendererSnapshotTest = GLTest::GLES1Test;

std::string ReadFile(const char* windowsName)
{
    char path[Zel::kMaxPathBuffer];
    if (!Zel::TranslateWindowsPathChecked(windowsName, path, sizeof path))
        return {};
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Blue, green, red of the pixel of the file's row (the bottom row first).
std::array<int, 3> Pixel(const std::string& tga, int width, int row, int column)
{
    const std::size_t at = 18 + (static_cast<std::size_t>(row) * width + column) * 3;
    return {static_cast<unsigned char>(tga[at]), static_cast<unsigned char>(tga[at + 1]),
            static_cast<unsigned char>(tga[at + 2])};
}

TEST_F(RendererSnapshotTest, TheGameViewIsWrittenAsASquareTrueColourImage)
{
    // Red below, green above.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, GLTest::kWindowSize / 2, GLTest::kWindowSize, GLTest::kWindowSize / 2);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const char* const name = "{kApplicationSupportFolderType}\\snapshots\\view";
    ASSERT_TRUE(Snapshot(name, 16, 1, 1));
    const std::string tga = ReadFile("{kApplicationSupportFolderType}\\snapshots\\view.tga");
    ASSERT_EQ(tga.size(), 18u + 16u * 16u * 3u) << ".tga is added to the name";
    EXPECT_EQ(tga[2], 2) << "uncompressed true colour";
    EXPECT_EQ(tga[12], 16);
    EXPECT_EQ(tga[14], 16);
    EXPECT_EQ(tga[16], 24);
    EXPECT_EQ(Pixel(tga, 16, 0, 0), (std::array<int, 3>{0, 0, 255})) << "the bottom row is red";
    EXPECT_EQ(Pixel(tga, 16, 15, 15), (std::array<int, 3>{0, 255, 0})) << "the top row is green";

    EXPECT_FALSE(Snapshot("", 16, 1, 1));
    EXPECT_FALSE(Snapshot(name, 0, 1, 1));
}

} // namespace
