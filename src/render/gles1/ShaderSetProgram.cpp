#include "render/gles1/ShaderSetProgram.h"

#include <algorithm>
#include <cstdio>

#include "render/gles1/OpenGLES20Context.h"

namespace OpenGLES {

namespace {

// Copies start here so that the first draw sends everything else.
constexpr float kUnsent = -1.0f;

struct ProgramFlags {
    int number;
    std::uint32_t flags;
};

constexpr ProgramFlags kProgramFlags[] = {
    {0, 0},     {2, 0},     {3, 0},     {7, 0},     {13, 0},    {21, 0},    {28, 0},
    {32, 0},    {37, 0},    {38, 0},    {6, 0x04},  {19, 0x08}, {20, 0x08}, {22, 0x0A},
    {39, 0x0A}, {24, 0x0C}, {29, 0x0C}, {26, 0x02}, {40, 0x10}, {41, 0x80}, {43, 0x48},
};

// Copies values into the copy and answers whether any differed.
template <std::size_t Size>
bool TakeIfChanged(std::array<float, Size>& copy, const float* values)
{
    if (std::equal(copy.begin(), copy.end(), values))
        return false;
    std::copy(values, values + Size, copy.begin());
    return true;
}

} // namespace

std::uint32_t ShaderSetFlagsForProgram(int programNumber, bool skinning, bool alphaTest)
{
    std::uint32_t flags = (skinning ? kShaderSetSkin : 0u) | (alphaTest ? kShaderSetAlphaTest : 0u);
    const auto known =
        std::find_if(std::begin(kProgramFlags), std::end(kProgramFlags),
                     [programNumber](const ProgramFlags& entry) { return entry.number == programNumber; });
    if (known == std::end(kProgramFlags)) {
        std::printf("ERROR SHADER\n");
        return flags;
    }
    return flags | known->flags;
}

void ReleaseCurrentProgram()
{
    if (auto* context = OpenGLES2::GetCurrentContext())
        context->glUseProgram(0);
}

ShaderSetProgram::ShaderSetProgram(std::uint32_t flags) : m_flags(flags)
{
    m_lightData.fill(kUnsent);
    m_fogColour.fill(kUnsent);
    m_fogData.fill(kUnsent);
    m_lightMaterial.fill(kUnsent);
    m_fragmentParams.fill(kUnsent);
    m_vertexParams.fill(kUnsent);
}

std::unique_ptr<ShaderSetProgram> ShaderSetProgram::Construct(std::uint32_t flags)
{
    std::unique_ptr<ShaderSetProgram> program(new ShaderSetProgram(flags));
    program->Use();
    return program;
}

void ShaderSetProgram::Use()
{
    if (auto* context = OpenGLES2::GetCurrentContext())
        context->glUseProgram(m_program);
}

void ShaderSetProgram::BindArrays(const ArrayRecord*, bool) {}

void ShaderSetProgram::SendMatrices(const float*, const float*) {}

void ShaderSetProgram::SendCameraMatrix(const float*) {}

void ShaderSetProgram::SendBoneMatrices(const float*) {}

void ShaderSetProgram::SendLightData(const float* lights)
{
    TakeIfChanged(m_lightData, lights);
}

void ShaderSetProgram::SendLightMaterial(const float* material)
{
    TakeIfChanged(m_lightMaterial, material);
}

void ShaderSetProgram::SendFog(const float* range, const float* colour)
{
    TakeIfChanged(m_fogColour, colour);
    TakeIfChanged(m_fogData, range);
}

void ShaderSetProgram::SendFragmentParams(const float* params)
{
    TakeIfChanged(m_fragmentParams, params);
}

void ShaderSetProgram::SendVertexParams(const float* params)
{
    TakeIfChanged(m_vertexParams, params);
}

} // namespace OpenGLES
