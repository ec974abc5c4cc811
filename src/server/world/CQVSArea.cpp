#include "server/world/CQVSArea.h"

#include <algorithm>
#include <utility>

#include "game/CGameObjectTable.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSObject.h"

namespace {

CGameObjectTable* ServerObjectTable()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetObjectTable() : nullptr;
}

const CQVSObject* FindObject(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->FindServerObject(id) : nullptr;
}

} // namespace

CQVSArea::CQVSArea(ObjectId id) : CGameObject(kObjectTypeArea, id)
{
    ResetGrid();
    CGameObjectTable* const table = ServerObjectTable();
    if (table == nullptr) {
        return;
    }
    if (id == kInvalidObjectId || table->InsertAtId(id, this) != CGameObjectTable::kResultOk) {
        ObjectId fresh = kInvalidObjectId;
        if (table->AddObject(fresh, this, 0) == CGameObjectTable::kResultOk) {
            SetId(fresh);
        }
    }
}

CQVSArea::~CQVSArea()
{
    if (CGameObjectTable* const table = ServerObjectTable()) {
        CGameObject* holder = nullptr;
        table->GetObject(GetId(), holder);
        if (holder == this) {
            table->RemoveObject(GetId());
        }
    }
}

void CQVSArea::AssignId(ObjectId id)
{
    SetId(id);
}

std::int32_t CQVSArea::IsInIgnoreList(const CQVSObject* object, const CExoArray<CQVSObject*>* list)
{
    if (object == nullptr || list == nullptr) {
        return 0;
    }
    for (int index = 0; index < list->GetCount(); ++index) {
        if ((*list)[index] == object) {
            return 1;
        }
    }
    return 0;
}

std::int32_t CQVSArea::FindObjectIndexByX(std::int32_t& index, float x) const
{
    // A lower bound by halving: large areas hold thousands of objects, and
    // every placement and move asks.
    std::size_t low = 0;
    std::size_t high = m_objects.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const CQVSObject* const object = FindObject(m_objects[middle]);
        if (object == nullptr) {
            return 0;
        }
        if (object->GetPosition().x < x) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == m_objects.size()) {
        return 0;
    }
    index = static_cast<std::int32_t>(low);
    return 1;
}

std::int32_t CQVSArea::AttachObject(ObjectId id, std::int32_t)
{
    const CQVSObject* const object = FindObject(id);
    if (object == nullptr) {
        return 0;
    }
    if (std::find(m_objects.begin(), m_objects.end(), id) != m_objects.end()) {
        DetachObject(id);
    }
    std::int32_t index = 0;
    if (FindObjectIndexByX(index, object->GetPosition().x) != 0) {
        m_objects.insert(m_objects.begin() + index, id);
    } else {
        m_objects.push_back(id);
    }
    return 1;
}

std::int32_t CQVSArea::DetachObject(ObjectId id)
{
    const auto found = std::find(m_objects.begin(), m_objects.end(), id);
    if (found != m_objects.end()) {
        m_objects.erase(found);
    }
    return 1;
}

void CQVSArea::UpdateObjectPosition(CQVSObject* object)
{
    const auto found = std::find(m_objects.begin(), m_objects.end(), object->GetId());
    if (found == m_objects.end()) {
        return;
    }
    std::size_t index = static_cast<std::size_t>(found - m_objects.begin());
    const float x = object->GetPosition().x;
    // Forward past smaller successors, else backward past larger
    // predecessors; equal neighbours stay where they are.
    while (index + 1 < m_objects.size()) {
        const CQVSObject* const next = FindObject(m_objects[index + 1]);
        if (next == nullptr || next->GetPosition().x >= x) {
            break;
        }
        std::swap(m_objects[index], m_objects[index + 1]);
        ++index;
    }
    while (index > 0) {
        const CQVSObject* const previous = FindObject(m_objects[index - 1]);
        if (previous == nullptr || previous->GetPosition().x <= x) {
            break;
        }
        std::swap(m_objects[index], m_objects[index - 1]);
        --index;
    }
}

std::int32_t CQVSArea::GetFirstObjectId(ObjectId& id)
{
    m_iteration = 0;
    return GetNextObjectId(id);
}

std::int32_t CQVSArea::GetNextObjectId(ObjectId& id)
{
    if (m_iteration >= m_objects.size()) {
        return 0;
    }
    id = m_objects[m_iteration++];
    return 1;
}

void CQVSArea::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    // No event kind acts on an area yet; the payload is released.
    CQVSAIMaster::FreeEventData(kind, data);
}
