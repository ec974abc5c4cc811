/*
 * Each listed object holds an iterator to its own node, so it can leave the list without a search.
 * A pass moves the cursor on before the first update and again after each turn, so a full round
 * ends where it began and the next frame starts one id later. The list stores ids, not pointers,
 * and looks them up in the table at each turn, so a destroyed object shows up as null.
 */
#include "client/CQVCObjectUpdateList.h"

#include <algorithm>

#include "client/CQVCModule.h"
#include "client/CQVCObject.h"
#include "exobase/CExoClock.h"
#include "exobase/CExoSystem.h"
#include "game/CGameObjectTable.h"

namespace {

std::uint64_t NowMicroseconds()
{
    const CExoSystem* const system = GetExoSystem();
    return system != nullptr ? system->GetClock().GetMicroseconds() : 0;
}

float MillisecondsSince(std::uint64_t start)
{
    return static_cast<float>(NowMicroseconds() - start) / 1000.0f;
}

} // namespace

CQVCObjectUpdateList::~CQVCObjectUpdateList()
{
    Clear();
}

std::int32_t CQVCObjectUpdateList::AddObject(CQVCObject& object)
{
    if (std::find(m_ids.begin(), m_ids.end(), object.GetId()) != m_ids.end()) {
        return 0;
    }
    ++m_count;
    const auto node = m_ids.insert(m_ids.end(), object.GetId());
    // Iterators of a std::list survive inserts and the erasing of other nodes, so the object can
    // keep this one until its own removal.
    object.SetUpdateNode(this, node);
    if (m_cursor == m_ids.end()) {
        m_cursor = node;
    }
    return 1;
}

std::int32_t CQVCObjectUpdateList::RemoveObject(CQVCObject& object)
{
    if (!object.GetUpdateNode().has_value()) {
        return 1;
    }
    const auto node = *object.GetUpdateNode();
    if (node == m_cursor) {
        m_cursor = std::next(node);
        // Removing the tail wraps the cursor to the head; removing the sole node leaves it at the
        // end, since the head is the node about to be erased.
        if (m_cursor == m_ids.end()) {
            m_cursor = node == m_ids.begin() ? m_ids.end() : m_ids.begin();
        }
    }
    --m_count;
    m_ids.erase(node);
    object.SetUpdateNode(this, std::nullopt);
    return 0;
}

void CQVCObjectUpdateList::Advance()
{
    if (m_cursor == m_ids.end() || std::next(m_cursor) == m_ids.end()) {
        m_cursor = m_ids.begin();
    } else {
        ++m_cursor;
    }
}

CQVCObject* CQVCObjectUpdateList::FindObject(ObjectId id) const
{
    CGameObject* object = nullptr;
    m_table.GetObject(id, object);
    return object != nullptr ? object->AsClientObject() : nullptr;
}

float CQVCObjectUpdateList::UpdateObjects(CQVCModule* module, float seconds)
{
    CQVCObject* object = nullptr;
    if (!m_ids.empty()) {
        // With ids A, B, C and the cursor on A, this moves to B; the turns then update B, C, A and
        // leave the cursor on B, so the next frame starts with C.
        Advance();
        object = FindObject(*m_cursor);
    }
    const std::uint64_t objectsStart = NowMicroseconds();
    if (object != nullptr) {
        for (std::int32_t turn = 0; turn < m_count && !m_ids.empty(); ++turn) {
            if (object != nullptr) {
                object->Update(seconds);
            }
            Advance();
            object = m_ids.empty() ? nullptr : FindObject(*m_cursor);
        }
    }
    m_objectMilliseconds = MillisecondsSince(objectsStart);
    const std::uint64_t moduleStart = NowMicroseconds();
    if (module != nullptr) {
        module->Update(seconds);
    }
    return MillisecondsSince(moduleStart);
}

void CQVCObjectUpdateList::Clear()
{
    while (!m_ids.empty()) {
        if (CQVCObject* const object = FindObject(m_ids.front()); object != nullptr && object->GetUpdateNode()) {
            RemoveObject(*object);
        } else {
            m_ids.pop_front();
            --m_count;
        }
    }
    m_cursor = m_ids.end();
    m_count = 0;
}
