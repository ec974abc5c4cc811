// The programs the state front-end binds in place of the engine's ARB
// fragment programs: one object per flag set of the engine's shader set,
// with the values it last received so that unchanged values are not sent
// again. The shader set's source files and program build come with the
// renderer's device layer; until then a program object has no GL program
// and no locations, so its senders keep their copies and send nothing, and
// the context's own emulation draws in its place.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "render/gles1/GLES2Functions.h"

namespace OpenGLES {

// One vertex array as the state front-end records it for the shader set.
struct ArrayRecord {
    GLint size = 0;
    GLenum type = 0;
    GLsizei stride = 0;
    // -1 until a pointer call sets it.
    std::intptr_t pointer = -1;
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

// Leaves the context without a program of the shader set.
void ReleaseCurrentProgram();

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

    std::uint32_t m_flags;
    GLuint m_program = 0;
    std::array<float, kLightDataFloats> m_lightData;
    std::array<float, kFogColourFloats> m_fogColour;
    std::array<float, kFogDataFloats> m_fogData;
    std::array<float, kLightMaterialFloats> m_lightMaterial;
    std::array<float, kFragmentParamFloats> m_fragmentParams;
    std::array<float, kVertexParamFloats> m_vertexParams;
};

} // namespace OpenGLES
