/*
 * Compiles one shader stage from its list of sources and reports the outcome through the
 * diagnostics. compile creates the GL object, setSource hands over the texts, and the info log is
 * fetched only when compilation failed or logging is on. A shader that fails is deleted here; one
 * that succeeds is left to the caller, who gets its name.
 */
#include "render/gles1/Shader.h"

#include <string>
#include <utility>

#include "render/gles1/OpenGLESDiagnostics.h"

namespace OpenGLES::OpenGLES2 {

namespace {

// Logs shorter than this hold nothing but the terminator.
constexpr GLint kMinimumLogLength = 2;

// GL's length includes the terminator, so the text is cut at the first zero character to keep it
// out of the string.
std::string ShaderInfoLog(GLuint id)
{
    GLint length = 0;
    GLES2().GetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    if (length < kMinimumLogLength)
        return {};
    std::string log(static_cast<std::size_t>(length), '\0');
    GLES2().GetShaderInfoLog(id, length, nullptr, log.data());
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

} // namespace

const char* StageName(GLenum stage)
{
    return stage == GL_VERTEX_SHADER ? "Vertex shader" : "Fragment shader";
}

Shader::Shader(GLenum stage, std::vector<std::unique_ptr<ShaderSource>> sources)
    : m_stage(stage), m_sources(std::move(sources))
{
}

void Shader::setSource(GLuint id)
{
    // These strings own the characters that the pointer list refers to, so they must stay
    // unchanged until ShaderSource has copied them. The null length array makes GL read each one
    // up to its terminator.
    std::vector<std::string> texts;
    texts.reserve(m_sources.size());
    for (const auto& source : m_sources)
        texts.push_back(source->text());
    std::vector<const GLchar*> strings;
    strings.reserve(texts.size());
    for (const std::string& text : texts)
        strings.push_back(text.c_str());
    GLES2().ShaderSource(id, static_cast<GLsizei>(strings.size()), strings.data(), nullptr);
}

GLuint Shader::compile()
{
    const GLES2Functions& gl = GLES2();
    const GLuint id = gl.CreateShader(m_stage);
    if (id == 0) {
        if (LogErrors())
            LogMessage(__FILE__, __LINE__, appendText("ERROR: Could not create ", StageName(m_stage)));
        return 0;
    }
    setSource(id);
    gl.CompileShader(id);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(id, GL_COMPILE_STATUS, &compiled);

    // Quick way out: with logging off, a good compile never asks for its log.
    if (compiled && !LogErrors()) {
        m_id = id;
        return id;
    }
    const std::string log = ShaderInfoLog(id);
    if (LogErrors() && !log.empty()) {
        const std::string stage = StageName(m_stage);
        LogMessage(__FILE__, __LINE__,
                   compiled ? "WARNING: Compiled " + stage + " with warnings:\n" + log
                            : "ERROR: Compiling " + stage + " failed:\n" + log);
    }
    if (!compiled) {
        gl.DeleteShader(id);
        return 0;
    }
    if (LogErrors())
        LogText(appendText(appendText("Compiled ", StageName(m_stage)), " successfully."));
    m_id = id;
    return id;
}

} // namespace OpenGLES::OpenGLES2
