// What a creature keeps in step with its effect list: the start positions
// of the indexed effect types that the bonus totals walk from, and the
// figures an ability effect changes (modifiers, hit points with a possible
// death, force points, powers per day). Also its maximum force points, the
// end of concealment when it acts aggressively, and whether an object is a
// downed member of the player's party.
#include <algorithm>

#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

// Effect types lie below this.
constexpr std::uint16_t kEffectTypeCount = 110;
constexpr std::uint16_t kConcealment = 47;
constexpr std::uint16_t kSanctuary = 63;

// A concealment effect whose integer 0 is this ends when the creature acts.
constexpr std::int32_t kConcealmentBrokenByAction = 1;

} // namespace

void CQVSCreature::RebuildEffectIndex()
{
    // Every indexed type gets the position where effects of that type or a
    // higher one begin, also when it has none: a walk from a stale position
    // could pass over effects of its own type or of the next ones.
    CQVSCreatureStatistics& stats = GetStatistics();
    const std::int32_t count = GetEffectCount();
    std::int32_t position = 0;
    for (std::uint16_t type = 0; type < kEffectTypeCount; ++type) {
        while (position < count && GetEffect(position)->type < type) {
            ++position;
        }
        if (CQVSCreatureStatistics::GetEffectIndexEntry(type) != 0) {
            stats.SetEffectListStart(type, static_cast<std::uint16_t>(std::min<std::int32_t>(position, UINT16_MAX)));
        }
    }
}

bool CQVSCreature::HasEffectOfType(std::uint16_t type) const
{
    for (std::int32_t index = 0; index < GetEffectCount(); ++index) {
        if (GetEffect(index)->type == type) {
            return true;
        }
    }
    return false;
}

void CQVSCreature::BreakConcealment()
{
    // Each removal rebuilds the index, so the walk starts over from it: a
    // removal by id may also take effects before the current position.
    std::int32_t index = GetStatistics().GetEffectListStart(kConcealment);
    while (index < GetEffectCount()) {
        CGameEffectData* const effect = GetEffect(index);
        if (effect->type > kSanctuary) {
            break;
        }
        const bool breaks = effect->type == kSanctuary ||
                            (effect->type == kConcealment && effect->GetInt(0) == kConcealmentBrokenByAction);
        if (!breaks) {
            ++index;
            continue;
        }
        // Effects without an id share id 0: those are taken one by one.
        const std::int32_t countBefore = GetEffectCount();
        if (effect->id != 0) {
            RemoveGameEffectById(effect->id);
        } else {
            RemoveEffect(effect);
        }
        index = GetEffectCount() < countBefore ? GetStatistics().GetEffectListStart(kConcealment) : index + 1;
    }
}

CQVCCreature* CQVSCreature::GetClientCreature() const
{
    CGameObject* const clientObject = GetClientObject();
    return clientObject != nullptr ? clientObject->AsClientCreature() : nullptr;
}

std::int32_t CQVSCreature::IsDownedPartyMember(const CQVSObject* object)
{
    if (object == nullptr || object->GetHitPointsLeft(0) > 0) {
        return 0;
    }
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && server->IsPartyMember(object->GetId()) ? 1 : 0;
}
