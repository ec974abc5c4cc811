// What the GUI text drawing tests share: the probes of "AA" drawn in green
// at the top left of the window with a font of solid 8 x 16 glyph boxes
// (spacing 0.02), the second glyph 16 pixels on.
#pragma once

#include <gtest/gtest.h>

#include "render/gles1/GLTestContext.h"

namespace GUITextTest {

inline void ExpectGreenGlyphBoxesOfAA()
{
    struct Probe {
        int x, y;
        bool green;
    };
    for (const Probe& probe : {Probe{4, 56, true}, Probe{12, 56, false}, Probe{20, 56, true}, Probe{4, 44, false},
                               Probe{20, 49, true}}) {
        const GLTest::Pixel pixel = GLTest::ReadPixel(probe.x, probe.y);
        EXPECT_EQ(pixel[1] > 200, probe.green) << probe.x << "," << probe.y << ": " << pixel[1];
        EXPECT_LT(pixel[0], 30);
    }
}

} // namespace GUITextTest
