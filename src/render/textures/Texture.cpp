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
