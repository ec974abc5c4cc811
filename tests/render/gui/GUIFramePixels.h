// What the GUI pixel tests share: one GUI frame on the offscreen context, a
// filled rectangle at the window's top left and whatever the test draws
// over it, read back whole.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "exobase/Vector.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/GLTestContext.h"
#include "render/gui/GUIDraw.h"

namespace GUITest {

// The window's pixels (RGBA, bottom row first) after a frame that fills a
// width x height rectangle and calls draw inside it, with alpha testing on
// as the world's drawing leaves it.
template <typename Draw>
std::vector<std::uint8_t> FramePixels(int width, int height, const Vector& fill, Draw&& draw)
{
    glClear(GL_COLOR_BUFFER_BIT);
    BeginGUIDraw();
    glEnable(GL_ALPHA_TEST);
    EXPECT_TRUE(PushGUIClipRect(0, 0, width, height, fill, false, 1.0f));
    draw();
    PopGUIClipRect();
    EndGUIDraw();
    glDisable(GL_ALPHA_TEST);
    OpenGLES::GLES2().Finish();
    constexpr int kSide = GLTest::kWindowSize;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSide * kSide * 4));
    OpenGLES::GLES2().ReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

} // namespace GUITest
