// Compiles and links the small GL programs of the movie layer: the movie
// renderer's colour conversion and the overlay text's glyph shader. The
// renderer asks for its diagnostics on the standard output; the overlay
// builds its program for every draw and stays silent.
#pragma once

#include <initializer_list>

#include "render/gles1/GLEntryPoints.h"

namespace Zel {

enum class ShaderDiagnostics { Silent, Printed };

// Prints "GL Error: <error> @ <where>" for a pending GL error, which it
// clears; true when there was one.
bool ReportGLError(int where);

// One compiled stage, or 0 (the shader is deleted). Printed diagnostics
// report a GL error after the create, source and compile steps, and a failed
// compile's info log and the shading-language version.
GLuint CompileShaderStage(GLenum stage, const char* source, ShaderDiagnostics diagnostics);

// Links the two stages, binding the attribute names to locations 0, 1, ...
// in order, and deletes both stages whatever the outcome. 0 when the link
// fails; with printed diagnostics a GL error after linking also fails it,
// and a failure prints "Couldn't link program.".
GLuint LinkShaderProgram(GLuint vertex, GLuint fragment, std::initializer_list<const char*> attributes,
                         ShaderDiagnostics diagnostics);

} // namespace Zel
