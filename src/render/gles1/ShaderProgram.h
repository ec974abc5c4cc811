// A linked program of the fixed-function emulation and what it uses: which
// entries of the state table are its active uniforms and which client
// arrays its active attributes, each with its GL location. The program
// cache of the state block holds one per built state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/gles1/GLES2Functions.h"

namespace OpenGLES::OpenGLES2 {

class Shader;

struct UniformBinding {
    int index;
    GLint location;
};

struct AttributeBinding {
    int array;
    GLint location;
};

class ShaderProgram {
public:
    // Compiles both shaders and links them; both are discarded afterwards.
    // The program name is 0 when any step failed.
    ShaderProgram(std::string name, std::unique_ptr<Shader> vertexShader, std::unique_ptr<Shader> fragmentShader);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    const std::string& name() const { return m_name; }
    GLuint program() const { return m_program; }
    const std::vector<UniformBinding>& uniformBindings() const { return m_uniformBindings; }
    const std::vector<AttributeBinding>& attributeBindings() const { return m_attributeBindings; }
    GLint attachedShaderCount() const { return m_attachedShaders; }

    // Binds the program in GL; true when GL reports no error.
    bool use() const;

private:
    GLuint link(Shader& vertexShader, Shader& fragmentShader);
    bool bindAttributes(GLuint program);
    bool bindUniforms(GLuint program);

    std::string m_name;
    GLuint m_program = 0;
    GLint m_activeUniforms = 0;
    GLint m_longestUniformName = 0;
    std::vector<UniformBinding> m_uniformBindings;
    GLint m_activeAttributes = 0;
    GLint m_longestAttributeName = 0;
    std::vector<AttributeBinding> m_attributeBindings;
    GLint m_attachedShaders = 0;
};

// The number of 32-bit words of the state key a program is built for.
constexpr int kStateKeyWords = 53;

// A program of the cache with the state key it was built for.
struct ProgramCacheEntry {
    std::uint32_t key[kStateKeyWords];
    std::unique_ptr<ShaderProgram> program;
};

} // namespace OpenGLES::OpenGLES2
