// The gl entry points through which the engine sets enables, client arrays,
// fog, alpha test and ARB program parameters, and draws. They keep their own
// record of that state and decide, entry by entry, whether the current
// context hears of it too. While an ARB fragment program is bound, draws go
// to a program of the engine's shader set, which is handed the recorded
// arrays, the matrices and the program registers first; otherwise they go
// to the context's fixed-function emulation.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "render/gles1/GLES2Functions.h"
#include "render/gles1/ShaderSetProgram.h"

extern "C" {

void glEnable(GLenum cap);
void glDisable(GLenum cap);
void glEnableClientState(GLenum array);
void glDisableClientState(GLenum array);
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void glNormalPointer(GLenum type, GLsizei stride, const void* pointer);
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
// Generic attributes 1 (bone weights) and 4 (bone indices) of the skinned
// meshes; other indices are ignored and nothing reaches the context.
void glVertexAttribPointerARB(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                              const void* pointer);
void glEnableVertexAttribArrayARB(GLuint index);
void glDisableVertexAttribArrayARB(GLuint index);
void glFogf(GLenum pname, GLfloat param);
void glFogfv(GLenum pname, const GLfloat* params);
void glFogi(GLenum pname, GLint param);
void glAlphaFunc(GLenum func, GLfloat ref);
void glBindProgramARB(GLenum target, GLuint program);
void glProgramEnvParameter4fARB(GLenum target, GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w);
void glProgramEnvParameter4fvARB(GLenum target, GLuint index, const GLfloat* params);
void glGenProgramsARB(GLsizei n, GLuint* programs);
void glProgramStringARB(GLenum target, GLenum format, GLsizei length, const void* string);
void glDeleteProgramsARB(GLsizei n, const GLuint* programs);
void glDrawArrays(GLenum mode, GLint first, GLsizei count);
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);

} // extern "C"

namespace OpenGLES {

// Records, in order: vertices, normals, colours, eight texture units, and
// the generic attributes 1 and 4.
constexpr int kVertexRecord = 0;
constexpr int kNormalRecord = 1;
constexpr int kColourRecord = 2;
constexpr int kTexCoord0Record = 3;
constexpr int kTexCoordRecords = 8;
constexpr int kWeightsRecord = 11;
constexpr int kIndicesRecord = 12;
constexpr int kArrayRecordCount = 13;

// Vertex-program environment registers, four floats each.
constexpr int kBoneRegisterFirst = 18;
constexpr int kBoneRegisterCount = 51;
constexpr int kLightRegisterFirst = 73;
constexpr int kLightRegisterCount = 15;
constexpr int kCameraRegisterFirst = 89;
constexpr int kCameraRegisterCount = 4;
constexpr int kLightMaterialRegisterFirst = 93;
constexpr int kLightMaterialRegisterCount = 3;
constexpr int kFragmentRegisterCount = 8;
// Fragment registers 0-2 go to the shader set's programs.
constexpr int kSentFragmentRegisters = 3;

// The range fog is moved to while it is off: beyond anything drawn.
constexpr float kFogOffStart = 10000.0f;
constexpr float kFogOffEnd = 10001.0f;

struct StateFrontEndRecord {
    std::array<ArrayRecord, kArrayRecordCount> arrays{};
    bool lightingOff = false;
    bool fogOff = false;
    bool alphaTest = false;
    bool attributeArrays = false;
    // Start, end and two zeros, as the shader set takes them.
    std::array<float, 4> fogRange{};
    std::array<float, 2> savedFogRange{};
    std::array<float, 3> fogColour{};
    std::int32_t fogVersion = 1;
    float alphaReference = -1.0f;
    std::array<float, 4 * kBoneRegisterCount> bones{};
    std::array<float, 4 * kLightRegisterCount> lights{};
    std::array<float, 4 * kLightMaterialRegisterCount> lightMaterial{};
    // Column-major; register 92 is the first column, 89 the last.
    std::array<float, 16> camera{};
    std::int32_t cameraVersion = 1;
    std::array<float, 4 * kFragmentRegisterCount> fragmentRegisters{};
    std::array<float, 4> vertexShaderParams{};
    std::map<std::uint32_t, std::unique_ptr<ShaderSetProgram>> programs;
    ShaderSetProgram* currentProgram = nullptr;
};

// The front-end's record, for the renderer's readers and the tests.
const StateFrontEndRecord& GetStateFrontEnd();

// Sets the first component of the vertex-shader parameter vector.
void SetVertexShaderParam(float value);

// Builds the shader set's program for the fragment program number (without
// skinning or alpha test) ahead of its first bind, so that a frame never
// waits for it to compile; the current program stays current.
void PrepareShaderSetProgram(int programNumber);

// Forgets the arrays, the lighting, alpha-test and attribute flags, the
// program objects (their GL programs died with the old context) and the
// register blocks; fog, fragment registers, alpha reference and vertex
// parameters survive. Run for every new context.
void ResetStateFrontEnd();

} // namespace OpenGLES
