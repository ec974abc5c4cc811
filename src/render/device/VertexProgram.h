// Vertex-program objects: a program text loaded under a GL program id, kept
// in one registry so that a lost context can drop them together. On this
// platform the ARB program entry points take no text, so an object holds
// its text and id for the light set-up that still has effect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VertexProgram {
public:
    explicit VertexProgram(std::string text);
    ~VertexProgram();
    VertexProgram(const VertexProgram&) = delete;
    VertexProgram& operator=(const VertexProgram&) = delete;

    const std::string& GetText() const { return m_text; }
    std::uint32_t GetProgramId() const { return m_programId; }
    bool IsLoaded() const { return m_loaded; }
    // Forgets the GL id; the next bind loads it again.
    void Release();

private:
    std::string m_text;
    std::uint32_t m_programId = 0;
    bool m_loaded = false;
};

// Every live object, in creation order.
const std::vector<VertexProgram*>& GetVertexPrograms();
// Drops every object's GL program (before a context goes).
void ReleaseAllVertexPrograms();

// The eleven objects the renderer object makes with its window context:
// skinned bump, two skinned shell, shell and seven further programs.
constexpr int kRendererVertexPrograms = 11;
void CreateRendererVertexPrograms();
void DeleteRendererVertexPrograms();
// The objects made, null before CreateRendererVertexPrograms.
VertexProgram* GetRendererVertexProgram(int index);

// The binding generation: a draw binds its vertex program again when the
// generation moved since its last bind.
std::uint32_t GetVertexProgramBindingGeneration();
void InvalidateVertexProgramBinding();
// Forgets the registered programs' cached binding state (a new scene starts
// from unbound programs).
void ResetVertexPrograms();
