/*
 * Links a vertex and a fragment shader into a GL program and matches its active attributes and
 * uniforms to the emulation's tables. The constructor does all the work through link: compile,
 * attach, link, query the counts, then bind the names. A failure along the way deletes the program
 * and leaves the name 0. The destructor deletes a program that was built, so the GL context must
 * still be current then.
 */
#include "render/gles1/ShaderProgram.h"

#include <utility>

#include "render/gles1/OpenGLESDiagnostics.h"
#include "render/gles1/Shader.h"
#include "render/gles1/UniformTable.h"

namespace OpenGLES::OpenGLES2 {

namespace {

constexpr GLint kMinimumLogLength = 2;

std::string ActiveName(GLint longest, bool attribute, GLuint program, GLuint index)
{
    // The longest length GL reports includes the terminator, while the length written back does
    // not: for "a_color" alone these are 8 and 7. The buffer keeps at least one character even
    // when the program reports 0.
    std::string name(static_cast<std::size_t>(longest > 0 ? longest : 1), '\0');
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    if (attribute)
        GLES2().GetActiveAttrib(program, index, longest, &length, &size, &type, name.data());
    else
        GLES2().GetActiveUniform(program, index, longest, &length, &size, &type, name.data());
    name.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return name;
}

} // namespace

ShaderProgram::ShaderProgram(std::string name, std::unique_ptr<Shader> vertexShader,
                             std::unique_ptr<Shader> fragmentShader)
    : m_name(std::move(name))
{
    // Assigned in the body, not the initialiser list, because link fills members declared after
    // m_program. Their default initialisers would otherwise run later and wipe the counts.
    m_program = link(*vertexShader, *fragmentShader);
}

ShaderProgram::~ShaderProgram()
{
    if (m_program != 0)
        GLES2().DeleteProgram(m_program);
}

bool ShaderProgram::use() const
{
    GLES2().UseProgram(m_program);
    // GL keeps an error flag until it is read, so an error left by an earlier call also makes this
    // false.
    return GLES2().GetError() == GL_NO_ERROR;
}

GLuint ShaderProgram::link(Shader& vertexShader, Shader& fragmentShader)
{
    const GLES2Functions& gl = GLES2();
    const GLuint vertexId = vertexShader.compile();
    const GLuint fragmentId = fragmentShader.compile();
    // Frees the compiler's resources once both stages are done; GL brings the compiler back if
    // another shader is compiled later.
    gl.ReleaseShaderCompiler();

    const GLuint program = gl.CreateProgram();
    if (program == 0)
        return 0;
    // Attached shaders flagged for deletion go with the program.
    gl.AttachShader(program, vertexId);
    // Must follow the attachment: an attached shader is only flagged, but an unattached one would
    // be destroyed at once.
    gl.DeleteShader(vertexId);
    gl.AttachShader(program, fragmentId);
    gl.DeleteShader(fragmentId);
    gl.LinkProgram(program);

    GLint linked = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        GLint length = 0;
        // The log belongs to the program object, so it is read before the deletion below.
        gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        if (length >= kMinimumLogLength && LogErrors()) {
            std::string log(static_cast<std::size_t>(length), '\0');
            gl.GetProgramInfoLog(program, length, nullptr, log.data());
            LogMessage(__FILE__, __LINE__, appendText("ERROR: Linking failed:\n", log.c_str()));
        }
        gl.DeleteProgram(program);
        return 0;
    }

    // The binding loops run up to these counts and size their name buffers from the longest
    // lengths, so the queries come first.
    gl.GetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &m_activeAttributes);
    gl.GetProgramiv(program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &m_longestAttributeName);
    gl.GetProgramiv(program, GL_ACTIVE_UNIFORMS, &m_activeUniforms);
    gl.GetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &m_longestUniformName);
    gl.GetProgramiv(program, GL_ATTACHED_SHADERS, &m_attachedShaders);

    // A name outside the emulation's tables means the shader files do not
    // fit this program: the build counts as failed.
    if (!bindAttributes(program) || !bindUniforms(program)) {
        // Names matched before the failing one have already been recorded, and their locations
        // mean nothing once the program is gone.
        m_attributeBindings.clear();
        m_uniformBindings.clear();
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

// Pairs each active attribute with its client array index. The first unknown name stops the loop
// and fails the whole build.
bool ShaderProgram::bindAttributes(GLuint program)
{
    for (GLint i = 0; i < m_activeAttributes; ++i) {
        const std::string name = ActiveName(m_longestAttributeName, true, program, static_cast<GLuint>(i));
        const int array = FindAttributeIndex(name);
        if (array < 0) {
            if (LogErrors())
                LogMessage(__FILE__, __LINE__, appendText("ERROR: Missing ", name));
            return false;
        }
        m_attributeBindings.push_back({array, GLES2().GetAttribLocation(program, name.c_str())});
    }
    return true;
}

bool ShaderProgram::bindUniforms(GLuint program)
{
    for (GLint i = 0; i < m_activeUniforms; ++i) {
        const std::string name = ActiveName(m_longestUniformName, false, program, static_cast<GLuint>(i));
        const int index = FindUniformIndex(name);
        if (index < 0) {
            if (LogErrors())
                LogMessage(__FILE__, __LINE__, appendText("ERROR: Missing ", name));
            return false;
        }
        m_uniformBindings.push_back({index, GLES2().GetUniformLocation(program, name.c_str())});
    }
    return true;
}

} // namespace OpenGLES::OpenGLES2
