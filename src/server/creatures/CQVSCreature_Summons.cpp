// Summoned creatures: the summoner's event that brings a summoned creature
// into the world, the creature's arrival, and its going when the summoning
// ends.
#include <memory>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSArea.h"
#include "server/world/FixedObjectEvents.h"

namespace {

constexpr std::uint16_t kEffectVisual = 30;
constexpr std::int32_t kUnsummonVisual = 0;

} // namespace

// A missing area or a spot that is not finite leaves the creature unplaced, with its spawn script
// not run.
void CQVSCreature::ArriveAsSummoned(CQVSArea* area, const Vector& spot)
{
    if (area == nullptr || !spot.IsFinite()) {
        return;
    }
    PlaceInArea(area, 0, 1, spot.x, spot.y, spot.z);
    // Placed first, so the spawn script runs with the creature in its area, and marked as fired
    // before the script starts, so the flag already holds while it runs.
    spawnScriptFired = 1;
    FixedObjectEvents::RunScript(*this, scriptSpawn);
}

void CQVSCreature::Unsummon()
{
    ClearActionQueue(1);
    if (playerControlled != 0) {
        SetPlayerControlled(0, 1);
    }
    // The visual is given to the area because the creature itself is about to go. Without an area
    // it is skipped, but the creature is still destroyed.
    if (CQVSArea* const area = LookUpArea()) {
        auto* const visual = new CGameEffectData(1);
        visual->type = kEffectVisual;
        visual->SetDurationType(kDurationInstant);
        visual->SetInt(0, kUnsummonVisual);
        area->ApplyEffectAtPosition(visual, GetPosition(), GetOrientation());
    }
    if (CQVSAIMaster* const master = GetServerAIMaster()) {
        // Destruction goes through an event, so the object outlives this call.
        master->ScheduleEventAfter(0, 0, GetId(), GetId(), kEventDestroyObject, nullptr);
    }
}

void CQVSCreature::HandleSummonEvent(std::unique_ptr<CScriptEventData> event)
{
    CServerExoApp* const server = GetServerExoApp();
    if (event == nullptr || server == nullptr) {
        return;
    }
    CQVSCreature* const summoned = server->FindCreature(event->GetObjectId(0));
    if (summoned == nullptr || summoned == this) {
        return;
    }
    const ObjectId areaId = event->GetObjectId(1);
    // An invalid area id falls back to the summoner's own area.
    CQVSArea* const area = server->FindArea(areaId != kInvalidObjectId ? areaId : GetAreaId());
    summoned->ArriveAsSummoned(area, Vector{event->GetFloat(0), event->GetFloat(1), event->GetFloat(2)});
}
