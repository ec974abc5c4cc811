/*
 * Reads the current GL drawable back into memory, turns it the right way up, resamples it to a
 * square and writes it as a TGA file. The checks come first, so a bad argument or an absent
 * context returns false before anything is read. It must run on the thread where the window's
 * context is current.
 */
#include "render/RendererState.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/WinRuntime.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/OpenGLES20Context.h"
#include "render/textures/ImageOperations.h"
#include "render/textures/TextureFiles.h"

namespace {

constexpr int kRgbBytes = 3;
constexpr const char* kTgaExtension = "tga";

} // namespace

bool Snapshot(const char* fileName, std::int32_t width, std::int32_t, std::int32_t)
{
    SDL_Window* const window = SDL_GL_GetCurrentWindow();
    if (fileName == nullptr || *fileName == '\0' || width <= 0 || window == nullptr ||
        SDL_GL_GetCurrentContext() == nullptr || OpenGLES::OpenGLES2::GetCurrentContext() == nullptr) {
        return false;
    }
    int viewWidth = 0;
    int viewHeight = 0;
    SDL_GL_GetDrawableSize(window, &viewWidth, &viewHeight);
    if (viewWidth <= 0 || viewHeight <= 0) {
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(viewWidth) * kRgbBytes;
    ImageBuffer view(rowBytes * static_cast<std::size_t>(viewHeight));
    glReadPixels(0, 0, viewWidth, viewHeight, GL_RGB, GL_UNSIGNED_BYTE, view.data());
    // The GL reads the bottom row first; images here start at the top.
    ImageBuffer topFirst(view.size());
    // Output row 0 comes from the last row read: with 480 rows, row 0 copies row 479 and row 479
    // copies row 0.
    for (int row = 0; row < viewHeight; ++row) {
        std::memcpy(topFirst.data() + static_cast<std::size_t>(row) * rowBytes,
                    view.data() + static_cast<std::size_t>(viewHeight - 1 - row) * rowBytes, rowBytes);
    }
    // Both sides become width, so a view that is not square changes its proportions.
    const ImageBuffer picture = ResampleImage(topFirst.data(), viewWidth, viewHeight, kRgbBytes, width, width);
    std::string name = fileName;
    if (!Zel::HasExtension(name.c_str(), kTgaExtension)) {
        name += std::string(".") + kTgaExtension;
    }
    return !picture.empty() && WriteTGAFile(name.c_str(), width, width, kRgbBytes, picture.data());
}
