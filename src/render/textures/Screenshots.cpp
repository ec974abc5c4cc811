/*
 * Writes two kinds of picture as TGA files. SaveScreenshot reads back the frame the GL already
 * holds, while SaveThumbnail clears it, draws the scene again through a camera gob, reads that and
 * resamples it. Both settle the file name and the viewport first and give up before reading pixels
 * when either is unusable. With fullSize false, SaveScreenshot hands the job to SaveThumbnail.
 */
#include "render/textures/Screenshots.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/DisplayMetrics.h"
#include "platform/WinRuntime.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/OpenGLES20Context.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/textures/ImageAdjustments.h"
#include "render/textures/ImageOperations.h"
#include "render/textures/TextureFiles.h"

namespace {

constexpr int kRgbBytes = 3;
constexpr const char* kTgaEnding = ".tga";
constexpr std::size_t kTgaEndingLength = 4;
constexpr const char* kNoName = "NULL";
constexpr const char* kThumbnailCameraName = "camera";
// The doubled phone screens are captured at most this wide.
constexpr int kMaxPhoneCaptureWidth = 1024;
// Thumbnails padded to a square are padded with this grey.
constexpr std::uint8_t kPaddingGrey = 127;

int g_screenshotCounter = 0;
int g_thumbnailCounter = 0;

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The GL viewport; empty without a context to read from.
Viewport ReadViewport()
{
    if (OpenGLES::OpenGLES2::GetCurrentContext() == nullptr)
        return {};
    GLint rect[4] = {};
    glGetIntegerv(GL_VIEWPORT, rect);
    return {rect[0], rect[1], std::max(rect[2], 0), std::max(rect[3], 0)};
}

// A multiple of 4 stays as it is: 1024 gives 1024, while 1366 gives 1369 / 4 = 342 and then 1368.
int RoundUpToFour(int value)
{
    return (value + 3) / 4 * 4;
}

// width x height RGB pixels of the frame from (x, y), top row first.
ImageBuffer CaptureFrame(int x, int y, int width, int height)
{
    ImageBuffer pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kRgbBytes);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // The GL gives the bottom row first.
    FlipImageRows(pixels.data(), width, height, kRgbBytes);
    return pixels;
}

// The capture: the game screen, the doubled phone screens at most 1,024
// wide, never past the viewport (the desktop's screen can be larger than the
// window, and the GL reads nothing sound outside it).
void CaptureSize(const Viewport& viewport, int& width, int& height)
{
    width = viewport.width;
    height = viewport.height;
    int screenWidth = 0;
    int screenHeight = 0;
    // With an answer other than 1 the whole viewport is captured. A 2048 x 1536 screen in a 1024 x
    // 768 viewport gives 1024 x 768, each side being limited by itself.
    if (Zel::GetGameScreenSize(&screenWidth, &screenHeight) == 1) {
        width = std::min(std::min(screenWidth, kMaxPhoneCaptureWidth), viewport.width);
        height = std::min(screenHeight, viewport.height);
    }
}

} // namespace

std::string MakeScreenshotFileName(const char* name, int& counter, std::size_t maxLength)
{
    if (name == nullptr || *name == '\0' || std::strcmp(name, kNoName) == 0)
        return "snap" + std::to_string(++counter) + kTgaEnding;
    const std::size_t length = std::strlen(name);
    if (length > maxLength)
        return {};
    std::string fileName = name;
    // The length test comes first, as a name shorter than the ending would put the pointer before
    // its start. "SHOT.TGA" is kept, "shot" becomes "shot.tga".
    if (length < kTgaEndingLength || _stricmp(name + length - kTgaEndingLength, kTgaEnding) != 0)
        fileName += kTgaEnding;
    return fileName;
}

bool SaveScreenshot(const char* name, bool fullSize)
{
    // The counter goes up even if no file is written afterwards. An unnamed thumbnail asked for
    // here raises both counters, since SaveThumbnail numbers its own file.
    const std::string fileName = MakeScreenshotFileName(name, g_screenshotCounter, kMaxScreenshotNameLength);
    const Viewport viewport = ReadViewport();
    const int width = RoundUpToFour(viewport.width);
    if (fileName.empty())
        return false;
    if (!fullSize)
        return SaveThumbnail(name, width, false, false);
    if (viewport.width == 0 || viewport.height == 0)
        return false;
    const ImageBuffer frame = CaptureFrame(viewport.x, viewport.y, viewport.width, viewport.height);
    // The columns the rounding adds stay black.
    const std::size_t frameRow = static_cast<std::size_t>(viewport.width) * kRgbBytes;
    const std::size_t imageRow = static_cast<std::size_t>(width) * kRgbBytes;
    ImageBuffer image(imageRow * static_cast<std::size_t>(viewport.height));
    // Rows are copied one by one because their lengths differ: 1366 pixels take 4098 bytes in the
    // frame and 4104 in the image, which leaves 6 bytes at the end of each row.
    for (int row = 0; row < viewport.height; ++row)
        std::memcpy(image.data() + row * imageRow, frame.data() + row * frameRow, frameRow);
    return WriteTGAFile(fileName.c_str(), width, viewport.height, kRgbBytes, image.data());
}

bool SaveThumbnail(const char* name, int size, bool square, bool pad)
{
    const std::string fileName = MakeScreenshotFileName(name, g_thumbnailCounter, kMaxThumbnailNameLength);
    const Viewport viewport = ReadViewport();
    const int width = RoundUpToFour(viewport.width);
    if (fileName.empty() || size <= 0 || viewport.width == 0 || viewport.height == 0)
        return false;
    int height = size;
    // The product is taken in 64 bits so a large size cannot overflow it. Size 256 with a 1024 x
    // 768 viewport gives 256 * 768 / 1024 = 192; a tiny size can come out as 0, which is refused
    // below.
    if (width > viewport.height && !square)
        height = static_cast<int>(static_cast<std::int64_t>(size) * viewport.height / width);
    Gob* const gob = FindGobByName(kThumbnailCameraName);
    CVorCamera* const camera = gob ? gob->AsCameraInterface() : nullptr;
    if (height <= 0 || camera == nullptr)
        return false;

    // The checks above draw nothing, so a call refused there leaves the frame as it was.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    camera->Render();

    int captureWidth = 0;
    int captureHeight = 0;
    CaptureSize(viewport, captureWidth, captureHeight);
    if (captureWidth <= 0 || captureHeight <= 0)
        return false;
    const ImageBuffer capture = CaptureFrame(viewport.x, viewport.y, captureWidth, captureHeight);
    ImageBuffer thumbnail = ResampleImage(capture.data(), captureWidth, captureHeight, kRgbBytes, size, height);
    if (thumbnail.empty())
        return false;
    if (pad && !square) {
        // Without square, height is at most size, so side equals size and the rows of both images
        // are equally long. One plain copy then fills the top: 256 x 192 leaves rows 192 to 255
        // grey.
        const int side = std::max(size, height);
        ImageBuffer padded(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * kRgbBytes,
                           kPaddingGrey);
        std::copy(thumbnail.begin(), thumbnail.end(), padded.begin());
        return WriteTGAFile(fileName.c_str(), side, side, kRgbBytes, padded.data());
    }
    return WriteTGAFile(fileName.c_str(), size, height, kRgbBytes, thumbnail.data());
}
