// What the device tests share: a fresh emulated context (GLTest) with the
// device's process-wide state forgotten, and a quad drawn from a request.
#pragma once

#include "render/device/GLRender.h"
#include "render/gles1/GLTestContext.h"

namespace DeviceTest {

class DeviceFixture : public GLTest::GLES1Test {
protected:
    void SetUp() override
    {
        GLTest::GLES1Test::SetUp();
        GLRender::ResetDeviceForTest();
        // Resetting the device may leave a GL error the test did not raise.
        while (OpenGLES::GLES2().GetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override
    {
        GLRender::ResetDeviceForTest();
        GLTest::GLES1Test::TearDown();
    }
};

// A request holding one quad over the whole viewport (identity matrices) in
// the colour given, 24-byte vertices.
inline GLRender::RequestHandle MakeQuadRequest(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    GLRender::RequestPoolManager* pool = GLRender::GetRequestPool();
    const GLRender::RequestHandle handle = pool->Alloc(false, 4 * sizeof(GLRender::ColouredTexturedVertex), 1);
    auto* vertices = static_cast<GLRender::ColouredTexturedVertex*>(pool->Lock(handle, 0, 0, GLRender::kLockWrite));
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int index = 0; index < 4; ++index)
        vertices[index] = {{corners[index][0], corners[index][1], 0}, {red, green, blue, 255}, {0, 0}};
    pool->Unlock(handle);
    return handle;
}

// Plain unlit, untextured drawing of vertex colours under the matrices set.
inline void PlainDrawingStateKeepingMatrices()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

// The same with identity matrices.
inline void PlainDrawingState()
{
    PlainDrawingStateKeepingMatrices();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The colour channels at (x, y) within tolerance, whatever blending wrote
// into alpha.
inline testing::AssertionResult ColourNear(int x, int y, int red, int green, int blue, int tolerance)
{
    GLTest::Pixel pixel = GLTest::ReadPixel(x, y);
    pixel[3] = 255;
    return GLTest::PixelNear(pixel, {red, green, blue, 255}, tolerance);
}

} // namespace DeviceTest
