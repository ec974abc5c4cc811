// The OpenGL ES limits of the driver, read once when a fixed-function context
// is made. The context owns it; the matrix stacks and the draw preparation
// use the texture unit count, and the other limits are kept for callers.
#pragma once

#include <vector>

#include "render/gles1/GLES2Functions.h"

namespace OpenGLES {

// The emulation keeps fixed-function state for three texture units.
constexpr int kMaxEmulatedTextureUnits = 3;
// At most this many shader binary formats are counted.
constexpr int kMaxShaderBinaryFormats = 16;

class OpenGLESImplementation {
public:
    virtual ~OpenGLESImplementation() = default;
    // Issues the limit queries; called once, with the GL context current.
    virtual void queryLimits() = 0;

    int combinedTextureUnits() const { return m_combinedTextureUnits; }
    int cubeMapSize() const { return m_cubeMapSize; }
    int fragmentUniformVectors() const { return m_fragmentUniformVectors; }
    int renderbufferSize() const { return m_renderbufferSize; }
    int textureUnitCount() const { return m_textureUnitCount; }
    int textureSize() const { return m_textureSize; }
    int varyingVectors() const { return m_varyingVectors; }
    int vertexAttributes() const { return m_vertexAttributes; }
    int vertexTextureUnits() const { return m_vertexTextureUnits; }
    int vertexUniformVectors() const { return m_vertexUniformVectors; }
    const GLint* viewportSize() const { return m_viewportSize; }
    int compressedFormatCount() const { return m_compressedFormatCount; }
    int shaderBinaryFormatCount() const { return m_shaderBinaryFormatCount; }
    const std::vector<GLint>& shaderBinaryFormats() const { return m_shaderBinaryFormats; }
    bool noShaderCompiler() const { return m_noShaderCompiler; }
    int depthBits() const { return m_depthBits; }
    int stencilBits() const { return m_stencilBits; }

protected:
    GLint m_combinedTextureUnits = 0;
    GLint m_cubeMapSize = 0;
    GLint m_fragmentUniformVectors = 0;
    GLint m_renderbufferSize = 0;
    GLint m_textureUnitCount = 0;
    GLint m_textureSize = 0;
    GLint m_varyingVectors = 0;
    GLint m_vertexAttributes = 0;
    GLint m_vertexTextureUnits = 0;
    GLint m_vertexUniformVectors = 0;
    GLint m_viewportSize[2] = {0, 0};
    GLint m_compressedFormatCount = 0;
    GLint m_shaderBinaryFormatCount = 0;
    std::vector<GLint> m_shaderBinaryFormats;
    bool m_noShaderCompiler = false;
    GLint m_depthBits = 0;
    GLint m_stencilBits = 0;
};

} // namespace OpenGLES
