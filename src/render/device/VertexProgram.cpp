#include "render/device/VertexProgram.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "render/device/GLRender.h"
#include "render/device/ShaderStages.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/scene/LightManager.h"
#include "render/scene/Part.h"
#include "render/scene/Scene.h"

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

// The ARB texts and entry points are used; the NV ones never are.
constexpr bool kUseArbPrograms = true;
constexpr GLenum kProgramFormatAscii = 0x8875; // GL_PROGRAM_FORMAT_ASCII_ARB
constexpr const char* kEnd = "END";
constexpr std::size_t kEndLength = 3;

// What the last full bind went through: the object, its lighting argument
// and the binding generation of the moment.
struct LastBind {
    const VertexProgram* program = nullptr;
    int withLights = 0;
    std::uint32_t generation = 0;
};

LastBind g_lastBind;
std::int32_t g_lightVersion = 0;
std::uint32_t g_bindingGeneration = 0;

// Appends text to the terminated text in buffer, cut so that keep bytes
// and the terminator still fit.
void AppendCut(char* buffer, std::size_t size, const char* text, std::size_t keep)
{
    const std::size_t used = std::strlen(buffer);
    const std::size_t room = size - 1 - keep > used ? size - 1 - keep - used : 0;
    const std::size_t length = std::strlen(text);
    const std::size_t copied = std::min(length, room);
    std::memcpy(buffer + used, text, copied);
    buffer[used + copied] = '\0';
}

LightManager* CurrentLightManager()
{
    Scene* scene = CurrentScene();
    return scene ? &scene->GetLightManager() : nullptr;
}

} // namespace

VertexProgram::VertexProgram(std::string text) : m_text(std::move(text))
{
    Registry().push_back(this);
}

VertexProgram::~VertexProgram()
{
    if (kUseArbPrograms && glIsProgramARB(m_programId))
        glDeleteProgramsARB(1, &m_programId);
    // A later object at this address must not pass for the last bound one.
    if (g_lastBind.program == this)
        g_lastBind.program = nullptr;
    std::vector<VertexProgram*>& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
}

void VertexProgram::Bind(Part* mesh, int withLights)
{
    Bind(CurrentLightManager(), mesh, withLights);
}

bool VertexProgram::IsLastBound(int withLights) const
{
    return g_lastBind.program == this && GetLightsChanged() == 0 && g_lastBind.withLights == withLights &&
           g_lastBind.generation == g_bindingGeneration && GLRender::HasDepthTexturePath();
}

void VertexProgram::SetUpLights(LightManager* lights, Part* mesh, int withLights) const
{
    // Room geometry belongs to no gob and is lit by the dynamic list.
    if (lights && mesh && withLights != 0)
        lights->LoadLightProgramConstants(m_lightCount, mesh->GetGob() == nullptr ? 1 : 0);
}

void VertexProgram::Bind(LightManager* lights, Part* mesh, int withLights)
{
    if (!IsLastBound(withLights)) {
        g_lastBind = {this, withLights, g_bindingGeneration};
        SetLightsChanged(0);
        SetUpLights(lights, mesh, withLights);
        const bool current = m_lightVersionSeen == g_lightVersion;
        const bool knownWithoutLights = kUseArbPrograms && glIsProgramARB(m_programId) && withLights == 0;
        const bool loadedWithLight0Off = m_loaded && GetLight0State() == 0;
        if (!current && !knownWithoutLights && !loadedWithLight0Off) {
            Rebuild(lights, withLights);
            SetUpLights(lights, mesh, withLights);
            m_loaded = true;
            return;
        }
    }
    if (kUseArbPrograms)
        glBindProgramARB(GL_VERTEX_PROGRAM_ARB, m_programId);
}

void VertexProgram::Rebuild(LightManager* lights, int withLights)
{
    m_lightVersionSeen = g_lightVersion;
    m_assembled[0] = '\0';
    // A text too long for the buffer is cut, keeping room for the end.
    AppendCut(m_assembled.data(), m_assembled.size(), m_text.c_str(), kEndLength);
    if (withLights != 0 && m_lightCount >= 1 && lights) {
        std::array<char, kLightCodeSize> lightCode{};
        lights->AppendLightProgramText(lightCode.data(), lightCode.size(), m_lightCount);
        lightCode.back() = '\0';
        AppendCut(m_assembled.data(), m_assembled.size(), lightCode.data(), kEndLength);
    }
    AppendCut(m_assembled.data(), m_assembled.size(), kEnd, 0);
    if (!kUseArbPrograms)
        return;
    if (m_programId == 0)
        glGenProgramsARB(1, &m_programId);
    glBindProgramARB(GL_VERTEX_PROGRAM_ARB, m_programId);
    glProgramStringARB(GL_VERTEX_PROGRAM_ARB, kProgramFormatAscii,
                       static_cast<GLsizei>(std::strlen(m_assembled.data())), m_assembled.data());
    GLRender::CheckProgramError();
}

void VertexProgram::Release()
{
    glDeleteProgramsARB(1, &m_programId);
    m_programId = 0;
    m_loaded = false;
    // The next bind rebuilds it, even with the lights unchanged since it
    // was built: a bind that took the program for current would bind no
    // program at all, and the meshes drawn with it would not show.
    m_lightVersionSeen = -1;
    if (g_lastBind.program == this)
        g_lastBind.program = nullptr;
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

void InvalidateVertexPrograms()
{
    ++g_lightVersion;
}

std::int32_t GetLightVersion()
{
    return g_lightVersion;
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

std::uint32_t GetVertexProgramBindingGeneration()
{
    return g_bindingGeneration;
}

void InvalidateVertexProgramBinding()
{
    ++g_bindingGeneration;
}
