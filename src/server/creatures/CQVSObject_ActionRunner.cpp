// The action runner: one server tick of an object's action queue. It runs
// head actions until one asks to go on next tick, the object's time budget
// is spent or an action that ends the tick has run, then guards against
// runaway queue and effect-list sizes.

#include "server/app/CQVSPlayer.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerTime.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSActionHandlerTable.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSObject.h"

namespace {

// Real time an object may spend on its queue in one tick.
constexpr std::uint64_t kTickBudgetMicroseconds = 1000;
// Walks and jumps move the object: nothing more runs after them this tick.
constexpr std::uint64_t kEndOfTickTypes = 0x9000000000022ull;
constexpr std::int32_t kLastEndOfTickType = 51;
// The parameter of an attack action that holds its target.
constexpr std::uint32_t kAttackTargetParameter = 1;

constexpr std::int32_t kQueueWarnLength = 75;
constexpr std::int32_t kQueueTrimLength = 500;
constexpr std::int32_t kQueueClearLength = 1000;
constexpr std::int32_t kEffectWarnCount = 500;
constexpr std::int32_t kEffectTrimCount = 1000;
constexpr std::int32_t kWarningQueueLong = 161;
constexpr std::int32_t kWarningEffectsMany = 162;
constexpr std::int32_t kWarningQueueTrimmed = 164;
constexpr std::int32_t kWarningEffectsTrimmed = 165;

bool EndsTick(std::int32_t type)
{
    return type >= 0 && type <= kLastEndOfTickType && ((kEndOfTickTypes >> type) & 1) != 0;
}

} // namespace

std::int32_t CQVSObject::DispatchAction(CQVSQueuedAction& entry)
{
    using Actors = CQVSActionHandlerTable::Actors;
    const CQVSActionHandlerTable::Entry& handler = GetActionHandlerTable().Get(entry.type);
    CQVSCreature* const creature = AsServerCreature();
    // Holding for the player's creature waits while the client has none.
    if (entry.type == kActionHoldForPlayerCreature) {
        const CServerClientLink* const link = GetServerClientLink();
        if (link != nullptr && link->GetPlayerCreatureClientId() == kInvalidObjectId) {
            return kActionInProgress;
        }
    }
    bool allowed = false;
    switch (handler.actors) {
    case Actors::kNobody:
        break;
    case Actors::kAny:
        allowed = true;
        break;
    case Actors::kCreatures:
        allowed = creature != nullptr;
        break;
    case Actors::kPlaceablesAndCreatures:
        allowed = creature != nullptr || GetObjectType() == kObjectTypePlaceable;
        break;
    case Actors::kControlledCreatures:
        allowed = creature != nullptr && creature->IsPlayerControlled();
        break;
    }
    if (!allowed || handler.handler == nullptr) {
        return kActionFailed;
    }
    if (entry.type != kActionAttackObject) {
        return handler.handler(*this, entry);
    }
    // The combat code reads the target, the attack's second parameter, while
    // the attack handler runs.
    if (!entry.GetObjectId(kAttackTargetParameter, m_attackTarget)) {
        m_attackTarget = kInvalidObjectId;
        return kActionFailed;
    }
    const std::int32_t result = handler.handler(*this, entry);
    m_attackTarget = kInvalidObjectId;
    return result;
}

void CQVSObject::RunActionQueue(std::uint32_t day, std::uint32_t time, std::uint64_t tickStartMicroseconds)
{
    CServerExoApp* const server = GetServerExoApp();
    // The party leader given something to do leaves the free-look camera.
    if (!m_actionQueue.empty()) {
        if (CServerClientLink* const link = GetServerClientLink()) {
            link->RestoreLeaderCamera(ServerToClientObjectId(GetId()));
        }
    }
    if (m_actionQueue.empty()) {
        if (CQVSCreature* const creature = AsServerCreature()) {
            creature->ClearActionTargets();
        }
    }
    while (!m_actionQueue.empty()) {
        CQVSQueuedAction entry = std::move(m_actionQueue.front());
        m_actionQueue.pop_front();
        if (m_actionStartDay == 0 && m_actionStartTime == 0) {
            m_actionStartDay = day;
            m_actionStartTime = time;
        }
        m_currentAction = &entry;
        m_currentActionType = static_cast<std::uint16_t>(entry.type);

        const std::int32_t type = entry.type;
        const std::int32_t result = DispatchAction(entry);

        m_currentAction = nullptr;
        if (server != nullptr) {
            server->GetAIMaster()->SetLastActionType(type);
        }
        m_currentActionType = kNoActionType;
        m_lastActionDay = day;
        m_lastActionTime = time;

        if (result == kActionInProgress) {
            m_actionQueue.push_front(std::move(entry));
            break;
        }
        if (result == kActionRequeue) {
            m_actionQueue.push_back(std::move(entry));
        } else {
            if (type != kActionAttackObject && GetAttentionTargetId() != kInvalidObjectId) {
                SetAttentionTargetId(kInvalidObjectId);
            }
            m_actionStartDay = 0;
            m_actionStartTime = 0;
        }
        if (ServerMicroseconds() - tickStartMicroseconds > kTickBudgetMicroseconds || EndsTick(type)) {
            break;
        }
    }
    GuardQueueAndEffectSizes();
}

void CQVSObject::GuardQueueAndEffectSizes()
{
    std::int32_t length = GetQueuedActionCount();
    if (length > kQueueWarnLength) {
        SendLimitWarning(kWarningQueueLong, length, kQueueWarnLength);
    }
    if (length > kQueueTrimLength) {
        SendLimitWarning(kWarningQueueTrimmed, length, kQueueTrimLength);
        // Offered from the head until the cancel rule keeps one.
        while (!m_actionQueue.empty() && CancelQueuedAction(m_actionQueue.front(), 1) == 1) {
            m_actionQueue.pop_front();
        }
        length = GetQueuedActionCount();
        if (length > kQueueClearLength) {
            m_actionQueue.clear();
        }
    }
    const std::int32_t effects = GetEffectCount();
    if (effects > kEffectWarnCount) {
        SendLimitWarning(kWarningEffectsMany, effects, kEffectWarnCount);
    }
    if (effects > kEffectTrimCount) {
        SendLimitWarning(kWarningEffectsTrimmed, effects, kEffectTrimCount);
        RemoveEffectsByDurationType(kDurationTemporary);
        RemoveEffectsByDurationType(kDurationPermanent);
    }
}

void CQVSObject::SendLimitWarning(std::int32_t message, std::int32_t value, std::int32_t limit) const
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || !server->IsDebugMode()) {
        return;
    }
    // Every player steering a creature hears of it.
    for (const auto& player : server->GetPlayers()) {
        CQVSCreature* const creature = server->FindCreature(player->GetControlledObject());
        if (creature == nullptr) {
            continue;
        }
        auto data = std::make_unique<CQVMessageData>();
        data->SetInt(0, value);
        data->SetInt(1, limit);
        data->SetObjectId(0, kInvalidObjectId);
        data->SetObjectId(1, GetId());
        data->SetText(1, tag);
        creature->NotifyFeedback(message, std::move(data));
    }
}

void CQVSObject::GetActionStartTime(std::uint32_t& day, std::uint32_t& time) const
{
    day = m_actionStartDay;
    time = m_actionStartTime;
}

void CQVSObject::GetLastActionTime(std::uint32_t& day, std::uint32_t& time) const
{
    day = m_lastActionDay;
    time = m_lastActionTime;
}
