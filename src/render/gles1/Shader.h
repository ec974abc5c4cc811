// One shader stage of the emulation's program, compiled from its ordered
// list of sources, one GL source string each.
#pragma once

#include <memory>
#include <vector>

#include "render/gles1/GLES2Functions.h"
#include "render/gles1/ShaderSource.h"

namespace OpenGLES::OpenGLES2 {

class Shader {
public:
    Shader(GLenum stage, std::vector<std::unique_ptr<ShaderSource>> sources);

    GLenum stage() const { return m_stage; }
    const std::vector<std::unique_ptr<ShaderSource>>& sources() const { return m_sources; }
    GLuint id() const { return m_id; }

    // Compiles the sources; the GL shader name, or 0 when it could not be
    // created, its text could not be handed over or it did not compile.
    GLuint compile();

private:
    void setSource(GLuint id);

    GLenum m_stage;
    std::vector<std::unique_ptr<ShaderSource>> m_sources;
    GLuint m_id = 0;
};

// "Vertex shader" or "Fragment shader", for the messages.
const char* StageName(GLenum stage);

} // namespace OpenGLES::OpenGLES2
