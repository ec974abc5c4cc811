// The client objects that take a per-frame update, run once per client frame
// starting one object further along each frame, so that the order rotates;
// the client module's update runs after them. The client core owns one; the
// objects join as they are made and leave as they go.
#pragma once

#include <cstdint>
#include <list>

#include "game/CGameObject.h"

class CGameObjectTable;
class CQVCModule;
class CQVCObject;

class CQVCObjectUpdateList {
public:
    // Looks the listed ids up in the table; the module runs after the
    // objects (none while no module is loaded).
    explicit CQVCObjectUpdateList(const CGameObjectTable& table) : m_table(table) {}
    ~CQVCObjectUpdateList();
    CQVCObjectUpdateList(const CQVCObjectUpdateList&) = delete;
    CQVCObjectUpdateList& operator=(const CQVCObjectUpdateList&) = delete;

    // 1 when added at the tail, 0 when its id is listed already.
    std::int32_t AddObject(CQVCObject& object);
    // 0 when removed, 1 when the object was not listed. The object under the
    // cursor moves the cursor on.
    std::int32_t RemoveObject(CQVCObject& object);
    std::int32_t Unlink(CQVCObject& object) { return RemoveObject(object); }
    // Moves the cursor on, updates count objects from there (an id whose
    // object is gone takes its turn and is skipped), then runs the module's
    // update with the step; the milliseconds the module took.
    float UpdateObjects(CQVCModule* module, float seconds);
    // Empties the list, clearing the listed objects' nodes.
    void Clear();

    std::int32_t GetCount() const { return m_count; }
    // The id under the cursor; the invalid id without one.
    ObjectId GetCursorId() const { return m_cursor != m_ids.end() ? *m_cursor : kInvalidObjectId; }
    // The milliseconds the last pass spent on the objects.
    float GetObjectMilliseconds() const { return m_objectMilliseconds; }

private:
    CQVCObject* FindObject(ObjectId id) const;
    void Advance();

    const CGameObjectTable& m_table;
    std::int32_t m_count = 0;
    std::list<ObjectId> m_ids;
    std::list<ObjectId>::iterator m_cursor = m_ids.end();
    float m_objectMilliseconds = 0.0f;
};
