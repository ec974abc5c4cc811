// A texture as the renderer binds it: its GL name and whether it is a cube
// map. The texture cache fills in the rest (names, data, TXI settings).
#pragma once

#include <cstdint>
#include <string>

#include "render/scene/SafePointer.h"

// Safe pointers to a texture are its references: the texture cache releases a
// texture that none refers to.
class CVorTexture : public SafePointerList<CVorTexture> {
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

    // A new reference to the texture of that name; the caller keeps it in a
    // safe pointer and gives it back through ReleaseIfUnused.
    static CVorTexture* Acquire(const char* name, const char* fileName = nullptr);
    // Deletes the texture when no safe pointer refers to it any more.
    static void ReleaseIfUnused(CVorTexture* texture);

    const char* GetName() const { return m_name.c_str(); }

private:
    std::uint32_t m_glName = 0;
    bool m_cubeMap = false;
    std::string m_name;
};

// The shared normalisation cube map; null while the device makes none.
CVorTexture* GetNormalisationCubeMap();
