/*
 * Builds GL programs in two steps: CompileShaderStage makes each stage, and LinkShaderProgram
 * joins two of them and takes over their deletion. Both return 0 on failure with their own objects
 * released, and ShaderDiagnostics decides whether GL errors are looked for and messages printed.
 */
#include "platform/movie/ShaderBuild.h"

#include <cstdio>

namespace Zel {

namespace {

constexpr GLsizei kInfoLogSize = 1024;

// Where a GL error was seen, as the messages number them.
constexpr int kErrorAfterLink = 270;
constexpr int kErrorAfterCreateShader = 288;
constexpr int kErrorAfterShaderSource = 292;
constexpr int kErrorAfterCompile = 301;

// A GL error at that step: only looked for, and cleared, when printed.
bool ErrorAfterStep(int where, ShaderDiagnostics diagnostics)
{
    return diagnostics == ShaderDiagnostics::Printed && ReportGLError(where);
}

} // namespace

bool ReportGLError(int where)
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return false;
    // Decimal, so GL_INVALID_ENUM (0x0500) prints as 1280.
    std::printf("GL Error: %d @ %d\n", static_cast<int>(error), where);
    return true;
}

GLuint CompileShaderStage(GLenum stage, const char* source, ShaderDiagnostics diagnostics)
{
    const GLuint shader = glCreateShader(stage);
    ErrorAfterStep(kErrorAfterCreateShader, diagnostics);
    glShaderSource(shader, 1, &source, nullptr);
    ErrorAfterStep(kErrorAfterShaderSource, diagnostics);
    glCompileShader(shader);
    ErrorAfterStep(kErrorAfterCompile, diagnostics);
    // Stays 0 if no shader could be created, so that case takes the failure path too; deleting
    // shader 0 does nothing.
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return shader;
    if (diagnostics == ShaderDiagnostics::Printed) {
        char log[kInfoLogSize] = {};
        glGetShaderInfoLog(shader, kInfoLogSize, nullptr, log);
        // Null when GL cannot answer, and null must not reach "%s".
        const GLubyte* version = glGetString(GL_SHADING_LANGUAGE_VERSION);
        std::printf("%s\n%s\n", log, version ? reinterpret_cast<const char*>(version) : "");
    }
    glDeleteShader(shader);
    return 0;
}

GLuint LinkShaderProgram(GLuint vertex, GLuint fragment, std::initializer_list<const char*> attributes,
                         ShaderDiagnostics diagnostics)
{
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    GLuint location = 0;
    // Bound locations take effect at the next link, so this must come before glLinkProgram.
    for (const char* attribute : attributes)
        glBindAttribLocation(program, location++, attribute);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (ErrorAfterStep(kErrorAfterLink, diagnostics))
        linked = 0;
    // Still attached, the stages are only marked here and go when the program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (linked)
        return program;
    glDeleteProgram(program);
    if (diagnostics == ShaderDiagnostics::Printed)
        std::printf("Couldn't link program.\n");
    return 0;
}

} // namespace Zel
