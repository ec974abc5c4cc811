/*
 * Keeps a trigger's cursor, its entry in the area's trap list and its coloured marker mesh.
 * ColourMesh builds the mesh in the area's scene, recolours it while that scene stays the same,
 * and drops it when there is no scene or outline. The destructor undoes both the trap entry and
 * the mesh.
 */
#include "client/CQVCTrigger.h"

#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCMessage.h"
#include "resources/C2DA.h"
#include "render/scene/PartTrigger.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// The marker's colours: a transition's blue, a hostile trap's red, any
// other trap's amber.
constexpr float kTransitionColour[4] = {0.2f, 0.4f, 1.0f, 0.35f};
constexpr float kHostileTrapColour[4] = {1.0f, 0.15f, 0.1f, 0.35f};
constexpr float kTrapColour[4] = {1.0f, 0.7f, 0.1f, 0.35f};

} // namespace

CQVCTrigger::CQVCTrigger() : CQVCObject(kObjectTypeTrigger) {}

CQVCTrigger::~CQVCTrigger()
{
    RemoveFromAreaTraps();
    DropMesh();
}

void CQVCTrigger::SetCursor(std::uint8_t row)
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::cursors);
    // Stays 0 when the table is missing.
    std::int32_t cursor = 0;
    if (table != nullptr) {
        table->GetInt(row, "CursorID", cursor);
    }
    m_cursor = cursor;
}

void CQVCTrigger::AddToAreaTraps()
{
    // The flag keeps a repeated call from listing the same id twice.
    if (CQVCArea* const area = GetArea(); area != nullptr && !m_inAreaTraps) {
        area->AddTrap(GetId());
        m_inAreaTraps = true;
    }
}

void CQVCTrigger::RemoveFromAreaTraps()
{
    if (CQVCArea* const area = GetArea(); area != nullptr && m_inAreaTraps) {
        area->RemoveTrap(GetId());
    }
    // Cleared even without an area, so the trigger can be listed again later.
    m_inAreaTraps = false;
}

void CQVCTrigger::DropMesh()
{
    if (m_mesh != nullptr) {
        // The mesh is removed from the scene it was created in, which may no longer be the area's
        // current one.
        PartTrigger::Remove(m_meshScene, m_mesh, 1);
        m_mesh = nullptr;
        m_meshScene = nullptr;
    }
}

void CQVCTrigger::ColourMesh(bool showAll)
{
    CQVCArea* const area = GetArea();
    Scene* const scene = area != nullptr ? area->GetScene() : nullptr;
    // Fewer than three points enclose no surface, so there is nothing to draw.
    if (scene == nullptr || m_vertices.size() < 3) {
        DropMesh();
        return;
    }
    const float* base = m_trap ? (m_hostile ? kHostileTrapColour : kTrapColour) : kTransitionColour;
    // Hiding sets only the alpha to 0 and keeps the mesh: a hidden hostile trap gets {1.0, 0.15,
    // 0.1, 0}.
    float colour[4] = {base[0], base[1], base[2], m_meshVisible && showAll ? base[3] : 0.0f};
    if (m_mesh != nullptr && m_meshScene == scene) {
        // Only the colour is renewed here; the points stay those the mesh was built with.
        std::copy(colour, colour + 4, m_mesh->colour);
        return;
    }
    DropMesh();
    std::vector<float> points;
    // Three floats for each vertex, so four corners take 12.
    points.reserve(m_vertices.size() * 3);
    for (const Vector& vertex : m_vertices) {
        points.insert(points.end(), {vertex.x, vertex.y, vertex.z});
    }
    m_mesh = PartTrigger::Create(scene, points.data(), static_cast<int>(m_vertices.size()), 1, colour, nullptr);
    m_meshScene = scene;
}

void CQVCTrigger::ActionDisableMine(CClientExoApp& client, std::uint32_t, CQVCCreature*)
{
    if (CQVCMessage* const message = client.GetMessage())
        message->SendInputUseSkill(kMineSkill, kDisarmSubCode, GetId());
}

void CQVCTrigger::ActionRecoverMine(CClientExoApp& client, std::uint32_t, CQVCCreature*)
{
    if (CQVCMessage* const message = client.GetMessage())
        message->SendInputUseSkill(kMineSkill, kRecoverSubCode, GetId());
}
