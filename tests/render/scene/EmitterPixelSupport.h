// What the emitter pixel tests share: an offscreen target, three images
// served by name ("zt_grid" of four coloured quarters, "zt_white", and
// "zt_cutout", white with a clear left half), and an emitter drawn in the
// emitter pass with identity matrices.
#pragma once

#include <cstdint>
#include <string>

#include "GobTestSupport.h"
#include "PixelTargetSupport.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/GLTestContext.h"
#include "render/scene/PartEmitter.h"
#include "render/textures/TextureFiles.h"
#include "render/textures/TextureLoading.h"

namespace EmitterTestSupport {

// Particles drawn with identity matrices into the offscreen target: a
// quad of width w covers w / 2 of it.
class EmitterPixelFixture : public GobTest::GobFixture {
protected:
    // "zt_grid": a 4 x 4 image of four quarters, red by column and green
    // by row, so that frame k of a 2 x 2 grid shows its own colour.
    static std::uint8_t* ServeImages(const char* name, int* width, int* height, int* bytesPerPixel)
    {
        const std::string image(name);
        if (image != "zt_grid" && image != "zt_white" && image != "zt_cutout")
            return nullptr;
        *width = 4;
        *height = 4;
        *bytesPerPixel = 4;
        auto* pixels = new std::uint8_t[64];
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                std::uint8_t* texel = pixels + 4 * (4 * y + x);
                const bool white = image != "zt_grid";
                texel[0] = white || x >= 2 ? 255 : 0;
                texel[1] = white || y < 2 ? 255 : 0;
                texel[2] = white ? 255 : 128;
                texel[3] = image == "zt_cutout" && x < 2 ? 0 : 255;
            }
        return pixels;
    }
    void SetUp() override
    {
        GobFixture::SetUp();
        ASSERT_TRUE(m_target.Make());
        m_saved = OpenTGAHook;
        OpenTGAHook = &ServeImages;
    }
    void TearDown() override
    {
        OpenTGAHook = m_saved;
        ServiceTextureCache();
        m_target.Release();
        GobFixture::TearDown();
    }
    void Draw(PartEmitter& emitter)
    {
        ServiceTextureCache();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_TEXTURE_2D);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        BeginEmitterPass();
        emitter.Render();
        EndEmitterPass();
    }
    // The lit pixels along the middle row.
    static int LitWidth()
    {
        int lit = 0;
        for (int x = 0; x < PixelTest::kTargetSize; ++x)
            if (GLTest::ReadPixel(x, PixelTest::kTargetSize / 2)[0] > 128)
                ++lit;
        return lit;
    }

    static constexpr int kCentre = PixelTest::kTargetSize / 2;
    PixelTest::OffscreenTarget m_target;
    OpenTGAFunction m_saved = nullptr;
};

} // namespace EmitterTestSupport
