// The server's area: the place in which server objects stand. It keeps the
// ids of its objects sorted by the x of their positions, so that range
// queries walk a slice of the list, and answers the line tests' question
// whether an object is one they were told to ignore.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoArray.h"
#include "game/CGameObject.h"
#include "game/CQVArea.h"
#include "server/app/QVVarTable.h"

class CQVSArea : public CQVArea, public CGameObject {
public:
    // kInvalidObjectId when the area is to be given a fresh id from the
    // server's object table; otherwise it is filed under the given id.
    explicit CQVSArea(ObjectId id);
    ~CQVSArea() override;

    // 1 when the object is one of the list's entries; 0 for a null object,
    // a null or empty list, or no match.
    std::int32_t IsInIgnoreList(const CQVSObject* object, const CExoArray<CQVSObject*>* list) override;

    CQVSArea* AsServerArea() override { return this; }
    void AssignId(ObjectId id) override;

    // Object list. Attach answers 0 when the id names no object.
    std::int32_t AttachObject(ObjectId id, std::int32_t notify);
    std::int32_t DetachObject(ObjectId id);
    // Moves the object to its place after its x changed.
    void UpdateObjectPosition(CQVSObject* object);
    // The index of the first object whose x is at least x; 0 when there is
    // none or an id does not resolve.
    std::int32_t FindObjectIndexByX(std::int32_t& index, float x) const;
    // One iteration at a time per area; 0 at the end.
    std::int32_t GetFirstObjectId(ObjectId& id);
    std::int32_t GetNextObjectId(ObjectId& id);
    const std::vector<ObjectId>& GetObjectIds() const { return m_objects; }

    // An AI event whose target is the area; the area takes the payload.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day, std::uint32_t time);

    // The area's fixed script variables.
    QVVarTable fixedVariables;

private:
    std::vector<ObjectId> m_objects;
    std::size_t m_iteration = 0;
};
