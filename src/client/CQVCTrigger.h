// The client's copy of a trigger: a plain trigger, an area transition or a
// trap, with its name, its cursor, its outline on the ground and, for a
// transition or a revealed trap, the marker mesh drawn over that outline in
// the area's scene.
#pragma once

#include <cstdint>
#include <vector>

#include "client/CQVCObject.h"
#include "exobase/CExoText.h"
#include "exobase/Vector.h"

class CClientExoApp;
class CQVCCreature;
class PartTrigger;

class CQVCTrigger : public CQVCObject {
public:
    // Trigger models are loaded as objects of this kind.
    static constexpr std::int32_t kModelKind = 9;
    // The outline stands this far above the points the server sends.
    static constexpr float kOutlineLift = 0.05f;
    static constexpr std::uint8_t kNoTrap = 255;

    CQVCTrigger();
    ~CQVCTrigger() override;

    CQVCTrigger* AsClientTrigger() override { return this; }

    void SetName(const CExoText& name) { m_name = name; }
    const CExoText& GetName() const { return m_name; }
    void SetTrap(bool trap, std::uint8_t trapType)
    {
        m_trap = trap;
        m_trapType = trapType;
    }
    bool IsTrap() const { return m_trap; }
    std::uint8_t GetTrapType() const { return m_trapType; }
    void SetAreaTransition(bool transition) { m_areaTransition = transition; }
    bool IsAreaTransition() const { return m_areaTransition; }
    // A mine the player has found: the server shows the client a trap only
    // once it is detected.
    bool HasDetectedMine() const { return m_trap; }
    // The trigger's state flag: an area transition, which the pointer takes
    // only while the trigger plays kAnimationPickable.
    static constexpr std::int32_t kAnimationPickable = 10144;
    bool HasStateFlag() const { return m_areaTransition; }
    // The target actions performed on a mine, for the party leader: disarm
    // it (skill 1, sub-code 0) or recover it (sub-code 101).
    static constexpr std::uint8_t kMineSkill = 1;
    static constexpr std::uint8_t kDisarmSubCode = 0;
    static constexpr std::uint8_t kRecoverSubCode = 101;
    void ActionDisableMine(CClientExoApp& client, std::uint32_t action, CQVCCreature* leader);
    void ActionRecoverMine(CClientExoApp& client, std::uint32_t action, CQVCCreature* leader);
    void SetHostile(bool hostile) { m_hostile = hostile; }
    bool IsHostile() const { return m_hostile; }
    // The "cursors" row's "CursorID"; 0 for a row the table lacks.
    void SetCursor(std::uint8_t row);
    std::int32_t GetCursor() const { return m_cursor; }
    void SetHighlightHeight(float height) { m_highlightHeight = height; }
    float GetHighlightHeight() const { return m_highlightHeight; }
    void SetTransitionDestination(const CExoText& text) { m_destination = text; }
    const CExoText& GetTransitionDestination() const { return m_destination; }

    // The outline's points, as the server sent them lifted by kOutlineLift.
    std::vector<Vector>& GetVertices() { return m_vertices; }
    const std::vector<Vector>& GetVertices() const { return m_vertices; }

    // The trigger joins its area's list of triggers with a marker mesh (and
    // leaves it as it goes).
    void AddToAreaTraps();
    void RemoveFromAreaTraps();
    bool IsInAreaTraps() const { return m_inAreaTraps; }
    void SetMeshVisible(bool visible) { m_meshVisible = visible; }
    bool IsMeshVisible() const { return m_meshVisible; }
    // Builds or recolours the marker mesh over the outline in the scene:
    // seen only while the mesh is visible and the client shows trigger
    // meshes (showAll).
    void ColourMesh(bool showAll);
    PartTrigger* GetMesh() const { return m_mesh; }

private:
    void DropMesh();

    CExoText m_name;
    bool m_trap = false;
    std::uint8_t m_trapType = kNoTrap;
    bool m_areaTransition = false;
    bool m_hostile = false;
    std::int32_t m_cursor = 0;
    float m_highlightHeight = 0.0f;
    CExoText m_destination;
    std::vector<Vector> m_vertices;
    bool m_inAreaTraps = false;
    bool m_meshVisible = false;
    PartTrigger* m_mesh = nullptr;
    Scene* m_meshScene = nullptr;
};
