/*
 * Fills the limit fields inherited from OpenGLESImplementation by asking the driver through the
 * GLES2 function table, then caps three of them at fixed constants. The queries need a current GL
 * context, and the caps come last because each query overwrites its field.
 */
#include "render/gles1/OpenGLES20Implementation.h"

#include <algorithm>

namespace OpenGLES::OpenGLES2 {

void OpenGLES20Implementation::queryLimits()
{
    const GLES2Functions& gl = GLES2();
    gl.GetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &m_combinedTextureUnits);
    gl.GetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE, &m_cubeMapSize);
    gl.GetIntegerv(GL_MAX_FRAGMENT_UNIFORM_VECTORS, &m_fragmentUniformVectors);
    gl.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &m_renderbufferSize);
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &m_textureSize);
    gl.GetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &m_textureUnitCount);
    gl.GetIntegerv(GL_MAX_VARYING_VECTORS, &m_varyingVectors);
    gl.GetIntegerv(GL_MAX_VERTEX_ATTRIBS, &m_vertexAttributes);
    gl.GetIntegerv(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, &m_vertexTextureUnits);
    gl.GetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &m_vertexUniformVectors);
    // GL writes two values here, the largest width and the largest height.
    gl.GetIntegerv(GL_MAX_VIEWPORT_DIMS, m_viewportSize);
    gl.GetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &m_compressedFormatCount);
    gl.GetIntegerv(GL_NUM_SHADER_BINARY_FORMATS, &m_shaderBinaryFormatCount);
    // Sized from the uncapped count, because the driver writes every format it has: capping first
    // could let that query run past the end. A negative count becomes 0 instead of a huge size.
    m_shaderBinaryFormats.assign(static_cast<std::size_t>(std::max(m_shaderBinaryFormatCount, 0)), 0);
    if (!m_shaderBinaryFormats.empty())
        gl.GetIntegerv(GL_SHADER_BINARY_FORMATS, m_shaderBinaryFormats.data());
    GLboolean compiler = GL_FALSE;
    gl.GetBooleanv(GL_SHADER_COMPILER, &compiler);
    m_noShaderCompiler = compiler == GL_FALSE;
    gl.GetIntegerv(GL_DEPTH_BITS, &m_depthBits);
    gl.GetIntegerv(GL_STENCIL_BITS, &m_stencilBits);

    m_combinedTextureUnits = std::min(m_combinedTextureUnits, kMaxEmulatedTextureUnits);
    m_textureUnitCount = std::min(m_textureUnitCount, kMaxEmulatedTextureUnits);
    m_shaderBinaryFormatCount = std::min(m_shaderBinaryFormatCount, kMaxShaderBinaryFormats);
}

} // namespace OpenGLES::OpenGLES2
