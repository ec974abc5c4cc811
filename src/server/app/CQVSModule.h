// The running module: its areas, its calendar and its tagged objects. The
// server core owns the one module of a game.
//
// The class spans several sources by concern: CQVSModule.cpp (the object
// and its events), _Tags.cpp (the tag table's look-ups).
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "server/app/CQVSTagTable.h"
#include "server/app/QVVarTable.h"

class CQVSModule : public CGameObject {
public:
    CQVSModule() : CGameObject(kObjectTypeModule, kInvalidObjectId) {}

    CQVSModule* AsServerModule() override { return this; }

    // An AI event whose target is the module; the module takes the payload.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day, std::uint32_t time);

    // The tag table. Objects with a tag file themselves as they enter the
    // module and leave as they go.
    std::int32_t AddTaggedObject(const CExoText& tag, ObjectId id);
    // 1 when removed; 0 when the id is not filed under the tag.
    std::int32_t RemoveTaggedObject(const CExoText& tag, ObjectId id);
    // The n-th object of the type filed under the tag, asked in lower case;
    // kInvalidObjectId when none.
    ObjectId FindObjectByTag(const CExoText& tag, std::uint8_t objectType, std::int32_t n) const;
    ObjectId FindWaypointByTag(const CExoText& tag) const;
    // The n-th object of any type filed under exactly this tag.
    ObjectId GetObjectByTag(const CExoText& tag, std::int32_t n) const;

    // The module's fixed script variables.
    QVVarTable fixedVariables;

private:
    CQVSTagTable m_tags;
};
