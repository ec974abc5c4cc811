// How a creature enters and leaves areas.

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaOfEffectObject.h"

namespace {

// Moves a creature between areas and keeps the perception of those around it, its areas of effect
// and its AI level in step with the move. PlaceInArea drives the path: it calls RemoveFromArea
// when the area changes or re-entry is forced, takes the effects along, then attaches the creature
// to the new area. For a player's creature that changes area this can take two calls, with
// pendingAreaId carrying the state between them.
constexpr std::uint16_t kScriptEventPerception = 1;
// The perception event kinds a leaving creature posts to those that heard
// it and to those that saw it.
constexpr std::int32_t kPerceptionEventHeard = 1;
constexpr std::int32_t kPerceptionEventSeen = 3;
constexpr std::int32_t kAiLevelAsleep = 0;
constexpr std::int32_t kAiLevelAwake = 1;

void PostPerceptionEvent(ObjectId from, ObjectId to, std::int32_t kind)
{
    auto* const event = new CScriptEventData();
    event->eventType = kScriptEventPerception;
    event->SetInt(0, kind);
    event->SetObjectId(0, from);
    PostScriptEvent(from, to, event);
}

} // namespace

// A nonzero keepPerception leaves the perception entries on both sides alone and posts no events.
// With no area to leave, the effects are still taken out and the position still goes back to the
// origin.
void CQVSCreature::RemoveFromArea(std::int32_t keepPerception)
{
    CQVSArea* const area = LookUpArea();
    CServerExoApp* const server = GetServerExoApp();
    if (area != nullptr) {
        area->DetachObject(GetId());
    }
    if (keepPerception == 0) {
        ClearPerceptionList();
        if (area != nullptr && server != nullptr) {
            for (const ObjectId id : area->GetObjectIds()) {
                CQVSCreature* const other = server->FindCreature(id);
                const CQVSPerceptionEntry* const entry =
                    other != nullptr ? other->FindPerceptionEntry(GetId()) : nullptr;
                if (entry == nullptr) {
                    continue;
                }
                // The flags are tested apart, so a creature that both heard and saw this one gets
                // kind 1 and then kind 3. They must be read before RemovePerceptionEntries drops
                // what entry points to.
                if ((entry->flags & CQVSPerceptionEntry::kHeard) != 0) {
                    PostPerceptionEvent(GetId(), id, kPerceptionEventHeard);
                }
                if ((entry->flags & CQVSPerceptionEntry::kSeen) != 0) {
                    PostPerceptionEvent(GetId(), id, kPerceptionEventSeen);
                }
                other->RemovePerceptionEntries(GetId());
            }
        }
    }
    if (server != nullptr) {
        for (const ObjectId id : areaOfEffectIds) {
            CQVSObject* const object = server->FindServerObject(id);
            if (CQVSAreaOfEffectObject* const effectArea = object != nullptr ? object->AsServerAreaOfEffect() : nullptr) {
                effectArea->RemoveFromArea();
            }
        }
    }
    AssignArea(nullptr);
    SetPosition(Vector{0.0f, 0.0f, 0.0f});
}

void CQVSCreature::PlaceInArea(CQVSArea* area, std::int32_t forceReenter, std::int32_t updateContacts, float x,
                               float y, float z)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSPlayer* const player = FindPlayerControlling(GetId());
    // Must be read before RemoveFromArea, which unassigns the area.
    const ObjectId currentArea = GetAreaId();
    const ObjectId newArea = area != nullptr ? area->GetId() : kInvalidObjectId;
    const bool areaChanged = newArea != currentArea;
    if (forceReenter == 1 || areaChanged) {
        RemoveFromArea(0);
    }
    const Vector position{x, y, z};
    if (server != nullptr) {
        for (const ObjectId id : areaOfEffectIds) {
            CQVSObject* const object = server->FindServerObject(id);
            if (CQVSAreaOfEffectObject* const effectArea = object != nullptr ? object->AsServerAreaOfEffect() : nullptr) {
                effectArea->AddToArea(area, 1, position);
            }
        }
    }
    if (area == nullptr) {
        return;
    }
    CQVSMessage* const message = server != nullptr ? server->GetCore()->GetMessageObject() : nullptr;
    // The first call for a new area records it as pending and leaves the creature unassigned. A
    // second call for that area still finds areaChanged true, but newArea now equals
    // pendingAreaId, so it falls through and attaches the creature.
    if (areaChanged && player != nullptr && newArea != pendingAreaId && message != nullptr) {
        // The player's client finishes the move once it has the area.
        pendingAreaId = newArea;
        pendingAreaPosition = position;
        pendingAreaDone = 0;
        message->SendAreaDescription(player->GetPlayerId(), newArea, GetOrientation(), position, false);
        AssignArea(nullptr);
        SetPosition(position, 0, 1);
        return;
    }
    SetPosition(position);
    AssignArea(area);
    // A creature that stays in its area without force was not detached above, so it needs just the
    // new position.
    if (forceReenter == 1 || areaChanged) {
        area->AttachObject(GetId(), forceReenter != 1 ? 1 : 0);
    }
    if (server != nullptr) {
        CQVSAIMaster* const master = server->GetAIMaster();
        // An occupied area raises level 0 to 1 and an area without players lowers 1 to 0. Other
        // levels stay as they are.
        if (aiLevel == kAiLevelAsleep && area->GetPlayerCount() > 0) {
            master->ChangeObjectLevel(this, kAiLevelAwake);
        } else if (aiLevel == kAiLevelAwake && area->GetPlayerCount() == 0) {
            master->ChangeObjectLevel(this, kAiLevelAsleep);
        }
    }
    if (updateContacts != 0) {
        RefreshTriggerPresence(server != nullptr && server->GetPlayerPlacementFlag() == 0 ? 1 : 0);
    }
}
