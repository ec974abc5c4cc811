// The programs the state front-end binds in place of the engine's ARB
// fragment programs: one object per flag set of the engine's shader set,
// built from a pair of the application's GLSL files ("zerun", "zerunpost1"
// or "zerunbloom", .vert and .frag) behind a block of defines, with the
// values it last received so that unchanged values are not sent again. A
// program whose file is missing or that does not compile or link keeps no
// GL program: it is marked failed (the log printed once) and the context's
// own emulation draws in its place.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "render/gles1/GLES2Functions.h"

namespace OpenGLES {

// One vertex array as the state front-end records it for the shader set.
struct ArrayRecord {
    GLint size = 0;
    GLenum type = 0;
    GLsizei stride = 0;
    // -1 until a pointer call sets it.
    std::intptr_t pointer = -1;
    // The array buffer bound when the pointer was given: the pointer is an
    // offset into it, or an address when it is 0.
    GLuint buffer = 0;
    bool enabled = false;
};

// Variant switches of the shader set.
enum ShaderSetFlag : std::uint32_t {
    kShaderSetSkin = 0x01,
    kShaderSetLightMap = 0x02,
    kShaderSetBumpMap = 0x04,
    kShaderSetCubeMap = 0x08,
    kShaderSetPost = 0x10,
    kShaderSetAlphaTest = 0x20,
    kShaderSetFlatCubeMap = 0x40,
    kShaderSetBloom = 0x80,
};

// The flag set serving an ARB fragment program number, given whether the
// skinning attribute arrays and the alpha test are on. An unknown number
// writes "ERROR SHADER" and gets the plain variant.
std::uint32_t ShaderSetFlagsForProgram(int programNumber, bool skinning, bool alphaTest);

// The GL_ARRAY_BUFFER binding made through the engine's entry points (0
// after a new context).
void NoteArrayBufferBinding(GLuint buffer);
GLuint CurrentArrayBuffer();

// Leaves the context without a program of the shader set.
void ReleaseCurrentProgram();

// The longest shader file read; the rest is cut off.
constexpr std::size_t kShaderSetFileLimit = 131072;

// The text of a shader file of the resource folder, at most
// kShaderSetFileLimit bytes; false when it cannot be opened.
bool ReadShaderSetFile(const char* fileName, std::string* text);
// The defines block of a flag set, as it goes in front of both files.
std::string ShaderSetDefines(std::uint32_t flags);
// The two file names of a flag set.
const char* ShaderSetVertexFile(std::uint32_t flags);
const char* ShaderSetFragmentFile(std::uint32_t flags);

// Attribute slots 0-6 and uniform slots 7-20 of a program.
enum ShaderSetSlot {
    kSlotMatrixIndices,
    kSlotMatrixWeights,
    kSlotPosition,
    kSlotNormal,
    kSlotColour,
    kSlotTexCoord0,
    kSlotTexCoord1,
    kSlotTexture0,
    kSlotTexture1,
    kSlotTexture2,
    kSlotTexture3,
    kSlotMatrices,
    kSlotCameraMatrix,
    kSlotBoneMatrices,
    kSlotLightData,
    kSlotFogColour,
    kSlotFogData,
    kSlotLightMaterial,
    kSlotFragmentParams,
    kSlotVertexParams,
    kSlotPreLitColours,
    kShaderSetSlotCount
};

constexpr int kLightDataFloats = 60;
constexpr int kFogColourFloats = 3;
constexpr int kFogDataFloats = 4;
constexpr int kLightMaterialFloats = 12;
constexpr int kFragmentParamFloats = 12;
constexpr int kVertexParamFloats = 4;

class ShaderSetProgram {
public:
    // A program object for the flag set, made current at once.
    static std::unique_ptr<ShaderSetProgram> Construct(std::uint32_t flags);

    std::uint32_t flags() const { return m_flags; }
    GLuint program() const { return m_program; }
    // True once a build failed; the object is not built again.
    bool failed() const { return m_failed; }
    GLint location(ShaderSetSlot slot) const { return m_locations[slot]; }
    // Makes the program current in the context.
    void Use();

    // The per-draw senders, in the order the front-end calls them. Each
    // compares with the copy of what it last sent where the shader set does.
    void BindArrays(const ArrayRecord* records, bool preLitColours);
    void SendMatrices(const float* modelView, const float* modelViewProjection);
    void SendCameraMatrix(const float* camera);
    void SendBoneMatrices(const float* bones);
    void SendLightData(const float* lights);
    void SendLightMaterial(const float* material);
    void SendFog(const float* range, const float* colour);
    void SendFragmentParams(const float* params);
    void SendVertexParams(const float* params);

    std::int32_t cameraVersion = 0;
    std::int32_t fogVersion = 0;

    const std::array<float, kLightDataFloats>& lightData() const { return m_lightData; }
    const std::array<float, kFogColourFloats>& fogColour() const { return m_fogColour; }
    const std::array<float, kFogDataFloats>& fogData() const { return m_fogData; }
    const std::array<float, kLightMaterialFloats>& lightMaterial() const { return m_lightMaterial; }
    const std::array<float, kFragmentParamFloats>& fragmentParams() const { return m_fragmentParams; }
    const std::array<float, kVertexParamFloats>& vertexParams() const { return m_vertexParams; }

private:
    explicit ShaderSetProgram(std::uint32_t flags);
    void Build();
    // Sends a block when it differs from the copy, and always the first time.
    template <std::size_t Size>
    bool TakeIfChanged(std::array<float, Size>& copy, bool& sent, const float* values);

    std::uint32_t m_flags;
    GLuint m_program = 0;
    bool m_failed = false;
    std::array<GLint, kShaderSetSlotCount> m_locations;
    bool m_lightDataSent = false;
    bool m_fogColourSent = false;
    bool m_fogDataSent = false;
    bool m_lightMaterialSent = false;
    bool m_fragmentParamsSent = false;
    bool m_vertexParamsSent = false;
    std::array<float, kLightDataFloats> m_lightData;
    std::array<float, kFogColourFloats> m_fogColour;
    std::array<float, kFogDataFloats> m_fogData;
    std::array<float, kLightMaterialFloats> m_lightMaterial;
    std::array<float, kFragmentParamFloats> m_fragmentParams;
    std::array<float, kVertexParamFloats> m_vertexParams;
};

} // namespace OpenGLES
