// The facade's path queries: the walking state of a creature, its straight
// walks and moves in the current module's area, and segments clipped at the
// creatures standing in them.
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"

// The result points at the creature's own walking state, not at a copy, so changes through it act
// on the creature and the caller must not delete it.
CQVSPathSearch* CServerExoApp::GetCreaturePathState(ObjectId clientId) const
{
    CQVSCreature* const creature = FindCreature(ServerIdFromClientId(clientId));
    return creature != nullptr ? &creature->GetPathSearch() : nullptr;
}

std::int32_t CServerExoApp::FindPathForCreature(ObjectId clientId, const Vector& from, const Vector& to)
{
    CQVSCreature* const creature = FindCreature(ServerIdFromClientId(clientId));
    const CQVSModule* const module = GetModule();
    // This is the module's current area, which is not checked against the area the creature is in.
    CQVSArea* const area = module != nullptr ? module->GetCurrentArea() : nullptr;
    if (creature == nullptr || area == nullptr) {
        return 0;
    }
    CQVSPathSearch& walker = creature->GetPathSearch();
    // The area is told whose walk is tested before the check runs, and this walker remains set
    // after the return.
    area->SetCurrentWalker(&walker);
    return area->CheckStraightWalk(from, to, &walker.personalSpace, 0, nullptr, walker.height);
}

Vector CServerExoApp::ClipSegmentByCreatures(const Vector& from, const Vector& to) const
{
    const CQVSModule* const module = GetModule();
    CQVSArea* const area = module != nullptr ? module->GetCurrentArea() : nullptr;
    // Starting from the wanted end gives the no-area case its answer.
    Vector end = to;
    if (area != nullptr) {
        area->ClipSegmentAtCreatures(from, to, end);
    }
    return end;
}

bool CServerExoApp::QueueCreatureMove(ObjectId clientId, const Vector& from, const Vector& to)
{
    CQVSCreature* const creature = FindCreature(ServerIdFromClientId(clientId));
    // Unlike the two queries above, this uses the creature's own area, so no module look-up is
    // needed.
    CQVSArea* const area = creature != nullptr ? creature->LookUpArea() : nullptr;
    if (area == nullptr) {
        return false;
    }
    Vector end = to;
    area->ClipSegmentAtCreatures(from, to, end);
    CQVSCreature::MoveRequest move;
    move.point = end;
    move.areaId = area->GetId();
    creature->QueueMoveToPoint(CQVSObject::kNewGroup, move);
    // True means that the move was handed to the queue, not that the creature has arrived.
    return true;
}
