// What the scene's pixel tests share: a colour target with a depth buffer
// (128 x 128 unless sized) drawn into instead of the small test window, and
// solid images served by name to the texture loader.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "render/gles1/GLTestContext.h"
#include "render/textures/TextureFiles.h"

namespace PixelTest {

constexpr int kTargetSize = 128;

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    OffscreenTarget(int width, int height) : m_width(width), m_height(height) {}

    // Makes the target and draws into it; false when it is incomplete.
    bool Make()
    {
        const OpenGLES::GLES2Functions& gl = OpenGLES::GLES2();
        gl.GenTextures(1, &m_colour);
        gl.BindTexture(GL_TEXTURE_2D, m_colour);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.BindTexture(GL_TEXTURE_2D, 0);
        gl.GenRenderbuffers(1, &m_depth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, m_depth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, m_width, m_height);
        gl.GenFramebuffers(1, &m_framebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        glViewport(0, 0, m_width, m_height);
        return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE);
    }
    // Draws into the window again and frees the target.
    void Release()
    {
        const OpenGLES::GLES2Functions& gl = OpenGLES::GLES2();
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.DeleteFramebuffers(1, &m_framebuffer);
        gl.DeleteRenderbuffers(1, &m_depth);
        gl.DeleteTextures(1, &m_colour);
    }

private:
    int m_width = kTargetSize;
    int m_height = kTargetSize;
    GLuint m_colour = 0;
    GLuint m_depth = 0;
    GLuint m_framebuffer = 0;
};

// Solid images by name, each texel the image's colour; a cube map's six
// faces are stacked.
struct SolidImages {
    static inline std::map<std::string, GLTest::Pixel> colours;
    static inline std::set<std::string> cubeMaps;

    // Serves them through the texture loader's TGA hook while it lives.
    SolidImages() : m_saved(OpenTGAHook) { OpenTGAHook = &Serve; }
    ~SolidImages()
    {
        OpenTGAHook = m_saved;
        colours.clear();
        cubeMaps.clear();
    }
    SolidImages(const SolidImages&) = delete;
    SolidImages& operator=(const SolidImages&) = delete;

    static std::uint8_t* Serve(const char* name, int* width, int* height, int* bytesPerPixel)
    {
        const auto found = colours.find(name);
        if (found == colours.end())
            return nullptr;
        constexpr int kSide = 4;
        const int faces = cubeMaps.count(name) != 0 ? 6 : 1;
        *width = kSide;
        *height = kSide * faces;
        *bytesPerPixel = 4;
        auto* pixels = new std::uint8_t[kSide * kSide * faces * 4];
        for (int texel = 0; texel < kSide * kSide * faces; ++texel)
            for (int channel = 0; channel < 4; ++channel)
                pixels[texel * 4 + channel] = static_cast<std::uint8_t>(found->second[static_cast<std::size_t>(channel)]);
        return pixels;
    }

private:
    OpenTGAFunction m_saved;
};

} // namespace PixelTest
