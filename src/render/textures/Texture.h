// A texture as the renderer binds it: its GL name and whether it is a cube
// map. The texture cache fills in the rest (names, data, TXI settings).
#pragma once

#include <cstdint>

class CVorTexture {
public:
    CVorTexture() = default;
    virtual ~CVorTexture() = default;
    CVorTexture(const CVorTexture&) = delete;
    CVorTexture& operator=(const CVorTexture&) = delete;

    std::uint32_t GetGLName() const { return m_glName; }
    void SetGLName(std::uint32_t name) { m_glName = name; }
    bool IsCubeMap() const { return m_cubeMap; }
    void SetCubeMap(bool cubeMap) { m_cubeMap = cubeMap; }

    // Binds the GL name on the current texture unit (as a cube map for cube
    // textures, with GL_TEXTURE_CUBE_MAP switched to match) and records it
    // in the bound-texture cache.
    void Bind();

    // The GL name; 0 for none.
    static std::uint32_t GetGLTextureId(const CVorTexture* texture);

private:
    std::uint32_t m_glName = 0;
    bool m_cubeMap = false;
};
