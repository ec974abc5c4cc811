// The screenshot writers: their file names, the full-size frame as the GL
// reads it, and the thumbnail drawn through the camera gob "camera", scaled,
// padded and captured within the viewport.
#include "render/textures/Screenshots.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayMetrics.h"
#include "platform/WinRuntime.h"
#include "render/scene/Camera.h"
#include "render/scene/Scene.h"
#include "../device/DeviceTestSupport.h"

namespace {

// The length of a TGA header; the pixels follow directly because these files carry no image id or
// colour map.
constexpr int kHeader = 18;

std::string FilePath(const std::string& windowsName)
{
    char path[Zel::kMaxPathBuffer];
    // An untranslatable name gives an empty path, which TakeFile then reads as no file.
    if (!Zel::TranslateWindowsPathChecked(windowsName.c_str(), path, sizeof path))
        return {};
    return path;
}

// The file's bytes; empty when there is none (and then removed for the next
// run either way).
std::string TakeFile(const std::string& windowsName)
{
    const std::string path = FilePath(windowsName);
    std::ifstream file(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(file), {});
    // Closed before the removal, since some platforms do not delete an open file.
    file.close();
    // With an error code the removal of a file that is not there does not throw.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return bytes;
}

int Word(const std::string& tga, int at)
{
    // TGA words are little endian. The casts keep a byte above 127 from being sign extended and
    // spoiling the result.
    return static_cast<unsigned char>(tga[at]) | static_cast<unsigned char>(tga[at + 1]) << 8;
}

// Blue, green, red of a pixel of the file's row (the bottom row first).
std::array<int, 3> FilePixel(const std::string& tga, int row, int column)
{
    // The row width comes from the header's word at 12, so the padded width counts and not the
    // viewport's.
    const std::size_t at = kHeader + (static_cast<std::size_t>(row) * Word(tga, 12) + column) * 3;
    return {static_cast<unsigned char>(tga[at]), static_cast<unsigned char>(tga[at + 1]),
            static_cast<unsigned char>(tga[at + 2])};
}

// Paints the top half of the viewport green over whatever the frame holds.
class TopHalfGob : public Gob {
public:
    TopHalfGob() : Gob("shot_top_half") {}
    void Render(int flag) override
    {
        Gob::Render(flag);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        glEnable(GL_SCISSOR_TEST);
        // The scissor box confines glClear to the upper half. Heights run upwards in GL, so the
        // box starts halfway up, and for an odd height the spare row goes to the top half.
        glScissor(viewport[0], viewport[1] + viewport[3] / 2, viewport[2], viewport[3] - viewport[3] / 2);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        ++draws;
    }
    // Lets a test tell a thumbnail refused before drawing from one refused after it.
    int draws = 0;
};

class ScreenshotsTest : public DeviceTest::DeviceFixture {
protected:
    void TearDown() override
    {
        // The gob and the camera go before the scene they were put in, and all three go while the
        // base fixture still has the device up.
        m_half.reset();
        m_camera.reset();
        m_scene.reset();
        // The device profile is global, so one set by a test would otherwise reach the next.
        Zel::ResetDeviceProfile();
        DeviceTest::DeviceFixture::TearDown();
    }

    // The camera gob "camera" looking at a scene that paints its top half
    // green; the frame is cleared to red first.
    void MakeCamera()
    {
        m_scene.reset(Scene::New("shot_scene"));
        // SaveThumbnail looks for a gob of this very name; without it the thumbnail is refused.
        m_camera.reset(Camera::Create("camera"));
        m_camera->SetScene(m_scene.get());
        m_half = std::make_unique<TopHalfGob>();
        m_half->SetScene(m_scene.get());
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    }

    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<Camera> m_camera;
    std::unique_ptr<TopHalfGob> m_half;
};

TEST(ScreenshotNameTest, UnnamedShotsAreNumberedAndOthersEndInTga)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    // Only the three unnamed forms use up a number. "tga" has no dot and so no extension, and
    // "quay.tgx" keeps its foreign one in front of the new one.
    const Case cases[] = {
        {nullptr, "snap1.tga"}, {"NULL", "snap2.tga"}, {"", "snap3.tga"}, {"a", "a.tga"},
        {"A.TGA", "A.TGA"},     {"tga", "tga.tga"},    {"quay.tgx", "quay.tgx.tga"},
    };
    int counter = 0;
    for (const Case& c : cases)
        EXPECT_EQ(MakeScreenshotFileName(c.name, counter, kMaxScreenshotNameLength), c.expected)
            << (c.name ? c.name : "(none)");
    const std::string longest(kMaxScreenshotNameLength, 'q');
    // The limit applies to the name without the added extension.
    EXPECT_EQ(MakeScreenshotFileName(longest.c_str(), counter, kMaxScreenshotNameLength), longest + ".tga");
    EXPECT_EQ(MakeScreenshotFileName((longest + "q").c_str(), counter, kMaxScreenshotNameLength), "")
        << "an over-long name is refused";
    // Neither the named shots nor the refused one moved the counter.
    EXPECT_EQ(counter, 3);
}

TEST_F(ScreenshotsTest, AFullSizeShotIsTheFrameAsReadWithItsWidthRoundedToFour)
{
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // The yellow patch covers columns 5 to 13 and rows 12 to 15. It is off centre, so a mirrored
    // or upside-down file would not match.
    glScissor(5, 12, 9, 4);
    glClearColor(1.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, 30, 20);
    // The reference is read back from the GL, so the comparison does not depend on how the device
    // rounds colours.
    std::vector<std::uint8_t> read(30 * 20 * 4);
    glReadPixels(0, 0, 30, 20, GL_RGBA, GL_UNSIGNED_BYTE, read.data());

    const std::string name = "{kApplicationSupportFolderType}\\shots\\full";
    ASSERT_TRUE(SaveScreenshot(name.c_str(), true));
    const std::string tga = TakeFile(name + ".tga");
    ASSERT_EQ(tga.size(), static_cast<std::size_t>(kHeader + 32 * 20 * 3));
    // Type 2 is an uncompressed true-colour image.
    EXPECT_EQ(tga[2], 2);
    EXPECT_EQ(Word(tga, 12), 32) << "30 rounded up to a multiple of 4";
    EXPECT_EQ(Word(tga, 14), 20);
    EXPECT_EQ(tga[16], 24);
    int differing = 0;
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 32; ++column) {
            const std::uint8_t* rgba = &read[(static_cast<std::size_t>(row) * 30 + column) * 4];
            // The GL gives red first and the file holds blue first; columns 30 and 31 are the
            // padding and are black.
            const std::array<int, 3> expected =
                column < 30 ? std::array<int, 3>{rgba[2], rgba[1], rgba[0]} : std::array<int, 3>{0, 0, 0};
            differing += FilePixel(tga, row, column) != expected;
        }
    }
    EXPECT_EQ(differing, 0) << "the file holds the frame bottom row first, as the GL reads it";
    // Row 13, column 6 lies inside the patch, and yellow in the file's order is 0, 255, 255.
    EXPECT_EQ(FilePixel(tga, 13, 6), (std::array<int, 3>{0, 255, 255})) << "the yellow patch";

    glViewport(0, 0, 0, 20);
    EXPECT_FALSE(SaveScreenshot(name.c_str(), true)) << "an empty viewport";
    const std::string tooLong = name + std::string(kMaxScreenshotNameLength, 'q');
    EXPECT_FALSE(SaveScreenshot(tooLong.c_str(), true));
    // With a usable viewport again, the length of the name is the one reason left to refuse.
    glViewport(0, 0, 30, 20);
    EXPECT_FALSE(SaveScreenshot(tooLong.c_str(), true)) << "an over-long name is refused";
    EXPECT_TRUE(TakeFile(name + ".tga").empty());
    EXPECT_TRUE(TakeFile(tooLong + ".tga").empty());
}

TEST_F(ScreenshotsTest, AThumbnailDrawsTheSceneThroughTheCameraAndScalesIt)
{
    const std::string name = "{kApplicationSupportFolderType}\\shots\\thumb";
    EXPECT_FALSE(SaveThumbnail(name.c_str(), 16, true, true)) << "no camera gob";
    EXPECT_TRUE(TakeFile(name + ".tga").empty());

    MakeCamera();
    ASSERT_TRUE(SaveThumbnail(name.c_str(), 16, true, true));
    EXPECT_EQ(m_half->draws, 1);
    const std::string tga = TakeFile(name + ".tga");
    ASSERT_EQ(tga.size(), static_cast<std::size_t>(kHeader + 16 * 16 * 3));
    EXPECT_EQ(Word(tga, 12), 16);
    EXPECT_EQ(Word(tga, 14), 16);
    // The file starts with the bottom row, so row 15 is the top one.
    EXPECT_EQ(FilePixel(tga, 15, 8), (std::array<int, 3>{0, 255, 0})) << "the top row is green";
    EXPECT_EQ(FilePixel(tga, 0, 8), (std::array<int, 3>{0, 0, 255})) << "the bottom row is the cleared red";

    EXPECT_FALSE(SaveThumbnail(name.c_str(), 0, true, true)) << "zero size";
    glViewport(0, 0, 64, 0);
    EXPECT_FALSE(SaveThumbnail(name.c_str(), 16, true, true)) << "an empty viewport";
    glViewport(0, 0, 64, 1);
    // 16 * 1 / 64 is 0.25, which leaves a picture without rows.
    EXPECT_FALSE(SaveThumbnail(name.c_str(), 16, false, false)) << "16 x 1 / 64 rounds to no rows";
    glViewport(0, 0, 64, 64);
    const std::string tooLong = name + std::string(kMaxThumbnailNameLength, 'q');
    EXPECT_FALSE(SaveThumbnail(tooLong.c_str(), 16, true, true)) << "an over-long name is refused";
    EXPECT_EQ(m_half->draws, 1) << "nothing drawn for a thumbnail that is refused";
    EXPECT_TRUE(TakeFile(name + ".tga").empty());

    // A screenshot that is not full size is a thumbnail as wide as the
    // viewport rounded up to a multiple of 4, and as high as its shape gives.
    glViewport(0, 0, 30, 20);
    ASSERT_TRUE(SaveScreenshot(name.c_str(), false));
    const std::string small = TakeFile(name + ".tga");
    ASSERT_EQ(small.size(), static_cast<std::size_t>(kHeader + 32 * 20 * 3));
    EXPECT_EQ(Word(small, 12), 32);
    // The height stays at 20 and does not grow with the rounded width; 32 * 20 / 30 would be 21.
    EXPECT_EQ(Word(small, 14), 20);
    EXPECT_FALSE(SaveScreenshot((name + std::string(kMaxScreenshotNameLength, 'q')).c_str(), false));
}

TEST_F(ScreenshotsTest, AWideThumbnailKeepsItsShapeAndIsPaddedWithGrey)
{
    MakeCamera();
    glViewport(0, 0, 1024, 768);
    const std::string name = "{kApplicationSupportFolderType}\\shots\\wide.tga";
    ASSERT_TRUE(SaveThumbnail(name.c_str(), 256, false, false));
    std::string tga = TakeFile(name);
    EXPECT_EQ(Word(tga, 12), 256);
    // 256 * 768 / 1024 is 192, the viewport's shape kept.
    EXPECT_EQ(Word(tga, 14), 192);

    // The last argument asks for a square, so the 192 rows are filled up to 256.
    ASSERT_TRUE(SaveThumbnail(name.c_str(), 256, false, true));
    tga = TakeFile(name);
    ASSERT_EQ(tga.size(), static_cast<std::size_t>(kHeader + 256 * 256 * 3));
    EXPECT_EQ(Word(tga, 14), 256);
    // The picture is the square's top 192 rows; the file starts at the bottom.
    const std::string bottom = tga.substr(kHeader, 64 * 256 * 3);
    EXPECT_EQ(bottom, std::string(bottom.size(), static_cast<char>(127)));
    // Row 64 is the first one above the padding and already belongs to the picture.
    EXPECT_NE(FilePixel(tga, 64, 0), (std::array<int, 3>{127, 127, 127}));
}

TEST_F(ScreenshotsTest, TheCaptureStaysInsideTheViewport)
{
    MakeCamera();
    std::vector<std::array<int, 2>> reads;
    // Records the size of each glReadPixels call, since the saved thumbnail is 64 wide in any case
    // and would not show how much was captured.
    GLTest::CallWatch<&OpenGLES::GLES2Functions::ReadPixels> watch(
        [&](GLint, GLint, GLsizei width, GLsizei height, GLenum, GLenum, void*) { reads.push_back({width, height}); });
    // A doubled phone screen of 1,136 x 640 is captured at most 1,024 wide.
    Zel::SetDeviceProfile({Zel::DeviceKind::Phone, 5, 568, 320, 2.0});
    glViewport(0, 0, 1024, 768);
    ASSERT_TRUE(SaveThumbnail("{kApplicationSupportFolderType}\\shots\\phone", 64, true, false));
    glViewport(0, 0, 64, 48);
    ASSERT_TRUE(SaveThumbnail("{kApplicationSupportFolderType}\\shots\\phone", 64, true, false));
    // The desktop's screen is larger than this viewport.
    Zel::SetDeviceProfile({Zel::DeviceKind::Desktop, 0, 1920, 1080, 1.0});
    ASSERT_TRUE(SaveThumbnail("{kApplicationSupportFolderType}\\shots\\phone", 64, true, false));
    // First the phone limits both sides: 1136 is cut to 1024, and 640 is below the viewport's 768.
    // In the other two the viewport is smaller than the screen and decides.
    EXPECT_EQ(reads, (std::vector<std::array<int, 2>>{{1024, 640}, {64, 48}, {64, 48}}));
    // Called for its removal of the file; the bytes are not looked at.
    TakeFile("{kApplicationSupportFolderType}\\shots\\phone.tga");
}

} // namespace
