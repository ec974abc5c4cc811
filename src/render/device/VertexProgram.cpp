#include "render/device/VertexProgram.h"

#include <algorithm>
#include <array>
#include <memory>

#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"

namespace {

std::vector<VertexProgram*>& Registry()
{
    static std::vector<VertexProgram*> registry;
    return registry;
}

std::array<std::unique_ptr<VertexProgram>, kRendererVertexPrograms>& RendererPrograms()
{
    static std::array<std::unique_ptr<VertexProgram>, kRendererVertexPrograms> programs;
    return programs;
}

// The standard, skinned, shell ("bumped-out") texts. They reach only
// glProgramStringARB, which takes no text here, so they carry their header.
constexpr const char* kStandardText = "!!ARBvp1.0\nATTRIB vReg10 = vertex.position;\n";
constexpr const char* kSkinnedText = "!!ARBvp1.0\nPARAM bones[51] = { program.env[18..68] };\n";
constexpr const char* kSkinnedShellText = "!!ARBvp1.0\nPARAM shell = program.env[12];\n";
constexpr const char* kShellText = "!!ARBvp1.0\nPARAM shell = program.env[12];\nATTRIB vNormal = vertex.normal;\n";

} // namespace

VertexProgram::VertexProgram(std::string text) : m_text(std::move(text))
{
    Registry().push_back(this);
}

VertexProgram::~VertexProgram()
{
    if (m_programId != 0 && glIsProgramARB(m_programId))
        glDeleteProgramsARB(1, &m_programId);
    std::vector<VertexProgram*>& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
}

void VertexProgram::Release()
{
    glDeleteProgramsARB(1, &m_programId);
    m_programId = 0;
    m_loaded = false;
}

const std::vector<VertexProgram*>& GetVertexPrograms()
{
    return Registry();
}

void ReleaseAllVertexPrograms()
{
    for (VertexProgram* program : Registry())
        program->Release();
}

void CreateRendererVertexPrograms()
{
    auto& programs = RendererPrograms();
    const std::string texts[kRendererVertexPrograms] = {
        GLRender::GetSkinnedBumpMapProgramText(), kSkinnedShellText, kSkinnedShellText, kShellText,
        kStandardText,  kStandardText,  kStandardText,  kSkinnedText,
        GLRender::GetBumpMapProgramText(), GLRender::GetBumpMapProgramText(), kSkinnedText,
    };
    for (int index = 0; index < kRendererVertexPrograms; ++index) {
        programs[index].reset();
        programs[index] = std::make_unique<VertexProgram>(texts[index]);
    }
}

void DeleteRendererVertexPrograms()
{
    for (auto& program : RendererPrograms())
        program.reset();
}

VertexProgram* GetRendererVertexProgram(int index)
{
    if (index < 0 || index >= kRendererVertexPrograms)
        return nullptr;
    return RendererPrograms()[index].get();
}

namespace {
std::uint32_t g_bindingGeneration = 0;
}

std::uint32_t GetVertexProgramBindingGeneration()
{
    return g_bindingGeneration;
}

void InvalidateVertexProgramBinding()
{
    ++g_bindingGeneration;
}

void ResetVertexPrograms()
{
    InvalidateVertexProgramBinding();
}
