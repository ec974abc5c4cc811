// The light manager of a scene: knows every light part put into the scene
// and picks, for each drawn object and for the frame's focus point, the few
// lights that light it and how strongly. Chosen lights go to GL lights 1-3
// (GL light 0 is the camera headlight) and to the point-light vertex
// program's registers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exobase/Vector.h"

class PartLight;
struct ObjectLightSet;
struct SceneTreeNode;

using LightList = std::vector<PartLight*>;

class LightManager {
public:
    LightManager() = default;
    virtual ~LightManager() = default;
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    // Scores the candidates from the point and builds the active list; flags
    // bit 0 keeps lights whose score is above 1.
    virtual void ChooseLights(const Vector& point, std::int32_t flags);
    // The fade-managed set of all active lights to GL lights 1-3, then the
    // headlight while it is on.
    virtual void ApplyFadedLights();
    // The same for the active lights of dynamic type 1 (room geometry); the
    // headlight also while its state is unknown.
    virtual void ApplyFadedDynamicLights();
    virtual void AddLight(PartLight* light);
    // Takes the light out of every list (a light that is not listed is
    // ignored).
    virtual void RemoveLight(PartLight* light);
    virtual void AddCandidate(PartLight* light);
    virtual void ClearCandidates() { m_candidates.clear(); }
    virtual void UpdateLightPositions();
    // The first count active lights to GL lights 1..count at once.
    virtual void ApplyLights(std::int32_t count);
    // The fade-managed lights of one object, kept in its set between frames.
    virtual void ApplyObjectLights(std::int32_t count, ObjectLightSet& set);
    virtual void ApplyFocusLights(std::int32_t /*count*/, float /*x*/, float /*y*/, float /*z*/) {}
    virtual void BeginLightPass(std::int32_t /*pass*/) {}
    // Enables the main dynamic light's GL slot again after a one-light pass.
    virtual void EndLightPass();
    // Rebuilds the room lights and the flare lights from the rooms drawn:
    // those the room sees and the room itself, or every room of sceneRooms
    // for none. Each room gives its own lights, then those filed into it
    // this frame.
    virtual void CollectRoomLights(SceneTreeNode* room, const std::vector<SceneTreeNode*>& sceneRooms);
    virtual void GatherObjectLights(const Vector& point, float range);
    virtual void GatherRoomLightsNear(const Vector& point, float range);
    // Candidates of the source horizontally within 2 x range (beyond each
    // light's radius) of the point: dynamic, coloured, with a radius.
    virtual void GatherLightsNear(const Vector& point, const LightList& source, float range);
    // The same over every registered light, within range, black ones too.
    virtual void GatherAllLightsNear(const Vector& point, float range);
    virtual LightManager* Idle() { return this; }
    virtual void BuildActiveList(std::int32_t flags);
    virtual void BuildShadowCandidates();
    virtual void ChooseMainDynamicLight();
    virtual void BeginSelection(const Vector& /*point*/) {}
    // Keeps a fade-managed set in step with the input and sends it to GL
    // lights 1-3; the weights are the lights' dynamicFadeWeight when
    // useDynamicWeight is set, else their fadeWeight.
    virtual void UpdateFadedSet(LightList& set, const LightList& input, std::int32_t useDynamicWeight);
    // GL light 0 at the rendering camera, enabled.
    virtual void ApplyHeadlight();

    const LightList& GetMainDynamicLights() const { return m_mainDynamicLights; }
    const LightList& GetFlareLights() const { return m_flareLights; }
    // Enables the GL slot the light holds in the list last sent to GL;
    // false when it holds none.
    bool EnableLightFor(const PartLight* light) const;
    // Called for each gob of the scene's passes without rooms: chooses
    // nothing.
    std::int32_t ApplyLightsNearPoint(const Vector& /*point*/) { return 0; }

    // Vertex-program lighting. Appends the light code for lightCount lights
    // to the terminated text in buffer (never past size bytes), darkens the
    // registers it reads and answers the buffer; nothing for a count below 1.
    virtual char* AppendLightProgramText(char* buffer, std::size_t size, int lightCount);
    // Loads the program registers the light code reads for lightCount light
    // slots; useDynamicList is 1 for meshes of no gob.
    virtual void LoadLightProgramConstants(int lightCount, int useDynamicList);

    // The light order: -1 when a sorts first, else 1; a strict order, black
    // lights last.
    static int CompareLights(const PartLight* a, const PartLight* b);
    // Sets GL light n + 1 as a point light of the colour and radius.
    static void SetGLLight(std::int32_t n, const Vector& position, const Vector& colour, const float* radius,
                           const std::int32_t* ambientOnly);
    static void CopyLightList(LightList& destination, const LightList& source) { destination = source; }

    std::int32_t GetMode() const { return m_mode; }
    const LightList& GetAllLights() const { return m_allLights; }
    const LightList& GetMovableLights() const { return m_movableLights; }
    const LightList& GetCandidates() const { return m_candidates; }
    const LightList& GetRoomLights() const { return m_roomLights; }
    const LightList& GetActiveLights() const { return m_activeLights; }
    const LightList& GetShadowCandidates() const { return m_shadowCandidates; }
    const LightList& GetFadedLights() const { return m_fadedLights; }
    const LightList& GetFadedDynamicLights() const { return m_fadedDynamicLights; }
    int GetLightCount() const { return static_cast<int>(m_allLights.size()); }
    // The scene empties these before its gob pass, so that its first gob
    // always reaches GL.
    void ForgetLastObjectLights()
    {
        m_lastObjectLights.clear();
        m_lastObjectWeights.clear();
    }

private:
    // Candidates of the source horizontally within reach of the point beyond
    // each light's radius: dynamic lights with a radius.
    void GatherWithin(const Vector& point, const LightList& source, float reach, bool skipBlack);
    void ApplyHeadlightRule(bool onWhenUnknown);
    std::int32_t FadedSetLimit(const LightList& input) const;

    std::int32_t m_mode = 0;
    LightList m_allLights;
    LightList m_movableLights;
    LightList m_candidates;
    LightList m_roomLights;
    LightList m_activeLights;
    LightList m_shadowCandidates;
    LightList m_mainDynamicLights;
    LightList m_fadedLights;
    LightList m_fadedDynamicLights;
    LightList m_flareLights;
    LightList m_lastObjectLights;
    std::vector<float> m_lastObjectWeights;
    // The object's selection of ApplyObjectLights, kept between calls.
    LightList m_objectSelection;
};

// Set whenever the GL light state changes or a frame is prepared; the
// vertex-program bind reloads the light registers when it finds it set, and
// clears it.
std::int32_t GetLightsChanged();
void SetLightsChanged(std::int32_t changed);

// Vertex-program registers 92-90: the rendering camera's rotation rows,
// each with a component of its position; 89: (0, 0, 0, 1). The identity at
// the origin without a camera.
void LoadCameraProgramRegisters();
