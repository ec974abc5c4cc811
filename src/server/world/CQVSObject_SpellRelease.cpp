// The release of a cast spell: its visual is shown and its impact
// scheduled, once per cast; and a spell cast at once, with no cast action.
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSSpellEventData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVSObject.h"

// Reads castDelayMs for both the projectile message and the event, so the delay has to be worked
// out before the call.
void CQVSObject::ScheduleSpellImpact(std::int32_t spellId, ObjectId target, const Vector& position, ObjectId item,
                                     std::uint32_t flags)
{
    CServerExoApp* const server = GetServerExoApp();
    // A missing server or AI master returns before the flag is set, so a later call for the same
    // cast can still go through.
    if (castImpactScheduled != 0 || server == nullptr || server->GetAIMaster() == nullptr) {
        return;
    }
    castImpactScheduled = 1;
    ReportCastToCaster(spellId, target, item);
    BroadcastSpellVisual(GetPosition(), target, position, spellId, flags);
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const spells = rules != nullptr ? rules->GetSpellTable() : nullptr;
    const CQVSpellEntry* const spell = spells != nullptr ? spells->GetEntry(spellId) : nullptr;
    auto* const impact = new CQVSSpellEventData();
    impact->spellId = spellId;
    impact->casterId = GetId();
    impact->targetId = target;
    impact->areaId = GetAreaId();
    impact->itemId = item;
    impact->targetPosition = position;
    // A spell with no table entry still gets its impact event, with the script left as
    // constructed.
    if (spell != nullptr) {
        impact->script = spell->ImpactScript;
    }
    // The caster's id is passed twice; the spell's own target travels in the impact data.
    server->GetAIMaster()->ScheduleEventAfter(0, castDelayMs, GetId(), GetId(), kEventSpellImpact, impact);
}

void CQVSObject::CastSpellAt(std::int32_t spellId, const Vector& location, ObjectId target, ObjectId item)
{
    castSpellId = spellId;
    castTargetId = target;
    castTargetLocation = location;
    // Left at 1 by an earlier cast, the flag would make ScheduleSpellImpact return with nothing
    // shown or scheduled.
    castImpactScheduled = 0;
    ComputeSpellImpactDelay(0);
    ScheduleSpellImpact(spellId, target, location, item, 0);
}
