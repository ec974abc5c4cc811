#include "render/textures/Texture.h"

#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"

void CVorTexture::Bind()
{
    const int unit = GLRender::GetCurrentTextureUnit();
    if (m_cubeMap) {
        if (GLRender::HasCubeMapMultitexture())
            glEnable(GL_TEXTURE_CUBE_MAP);
        glBindTexture(GL_TEXTURE_CUBE_MAP, m_glName);
    } else {
        if (GLRender::HasCubeMapMultitexture())
            glDisable(GL_TEXTURE_CUBE_MAP);
        glBindTexture(GL_TEXTURE_2D, m_glName);
    }
    GLRender::SetBoundTextureCache(unit, m_glName);
}

std::uint32_t CVorTexture::GetGLTextureId(const CVorTexture* texture)
{
    return texture ? texture->GetGLName() : 0;
}

CVorTexture* CVorTexture::Acquire(const char* name, const char* /*fileName*/)
{
    auto* texture = new CVorTexture;
    texture->m_name = name != nullptr ? name : "";
    return texture;
}

void CVorTexture::ReleaseIfUnused(CVorTexture* texture)
{
    if (texture != nullptr && texture->GetSafePointerCount() == 0)
        delete texture;
}

CVorTexture* GetNormalisationCubeMap()
{
    return nullptr;
}
