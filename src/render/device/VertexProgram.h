// Vertex-program objects: a program text, with the light manager's light
// code appended for lit meshes, loaded under a GL program id and bound for a
// mesh draw. Every object sits in one registry so that a lost context can
// drop them together. On this platform the ARB program entry points take no
// text, so what still has effect is the light set-up a bind triggers; an
// object rebuilds only when the lights or the context changed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class LightManager;
class Part;

class VertexProgram {
public:
    // The assembled text: base text, light code and "END" with its
    // terminator; the light code is generated into its own buffer first.
    static constexpr std::size_t kAssembledTextSize = 8192;
    static constexpr std::size_t kLightCodeSize = 4096;
    // Every object is built for three lights.
    static constexpr int kLightCount = 3;

    explicit VertexProgram(std::string text);
    ~VertexProgram();
    VertexProgram(const VertexProgram&) = delete;
    VertexProgram& operator=(const VertexProgram&) = delete;

    // Binds the program for a draw of mesh (may be null), with the current
    // scene's light manager setting up the lights when withLights is set.
    void Bind(Part* mesh, int withLights);
    // The same with the light manager given (null for none).
    void Bind(LightManager* lights, Part* mesh, int withLights);

    const std::string& GetText() const { return m_text; }
    // The text of the last rebuild; empty before the first.
    const char* GetAssembledText() const { return m_assembled.data(); }
    std::uint32_t GetProgramId() const { return m_programId; }
    bool IsLoaded() const { return m_loaded; }
    std::int32_t GetLightVersionSeen() const { return m_lightVersionSeen; }
    // Forgets the GL id; the next bind loads it again.
    void Release();

private:
    bool IsLastBound(int withLights) const;
    void Rebuild(LightManager* lights, int withLights);
    void SetUpLights(LightManager* lights, Part* mesh, int withLights) const;

    std::string m_text;
    std::array<char, kAssembledTextSize> m_assembled{};
    std::uint32_t m_programId = 0;
    std::int32_t m_lightCount = kLightCount;
    std::int32_t m_lightVersionSeen = -1;
    bool m_loaded = false;
};

// Every live object, in creation order.
const std::vector<VertexProgram*>& GetVertexPrograms();
// Drops every object's GL program and loaded flag (before a context goes,
// or when a new scene starts): the next bind of each rebuilds it.
void ReleaseAllVertexPrograms();
inline void ResetVertexPrograms()
{
    ReleaseAllVertexPrograms();
}
// The scene rebuilt its lights: every object rebuilds at its next bind.
void InvalidateVertexPrograms();
std::int32_t GetLightVersion();

// The eleven objects the renderer object makes with its window context:
// skinned bump, two skinned shell, shell and seven further programs.
constexpr int kRendererVertexPrograms = 11;
void CreateRendererVertexPrograms();
void DeleteRendererVertexPrograms();
// The objects made, null before CreateRendererVertexPrograms.
VertexProgram* GetRendererVertexProgram(int index);

// The binding generation: a draw binds its vertex program again (the full
// path, lights included) when the generation moved since the last bind.
std::uint32_t GetVertexProgramBindingGeneration();
void InvalidateVertexProgramBinding();
