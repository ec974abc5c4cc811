// The AI master's per-tick pass: due events, the objects' AI ticks level by
// level within the tick's budget, the push of pending changes to the
// client's copies, and the module's own update.
#include <algorithm>

#include "exobase/Prefetch.h"
#include "game/CGameObjectTable.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/world/CQVSQueuedAction.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/ServerTime.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSObject.h"

namespace {

// Real time a tick may spend on AI ticks.
constexpr std::uint64_t kUpdateBudgetMicroseconds = 3000;
// Every level but the lowest gets this share of the budget still left; the
// lowest takes all of it.
constexpr std::uint64_t kLevelSharePercent = 60;

// A creature walks while the head of its queue is one of these actions or
// its movement state is one of the walking states.
constexpr std::int32_t kWalkingActions[] = {kActionMoveToPoint, kActionHoldForPlayerCreature};

bool IsWalking(const CQVSCreature& creature)
{
    const auto& queue = creature.GetActionQueue();
    if (!queue.empty() && std::find(std::begin(kWalkingActions), std::end(kWalkingActions),
                                    queue.front().type) != std::end(kWalkingActions)) {
        return true;
    }
    return creature.moveState >= CQVSCreature::kMovementFirstWalking &&
           creature.moveState <= CQVSCreature::kMovementLastWalking;
}

} // namespace

void CQVSAIMaster::Update()
{
    if (m_core == nullptr) {
        return;
    }
    // The trace names this tick's scripts only: a text kept for the whole
    // game would grow without bound and slow every script start.
    ClearStartedScripts();
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    m_core->mainClock->CurrentDayAndTime(day, time);

    std::uint64_t remaining = kUpdateBudgetMicroseconds;
    for (std::int32_t level = kLevelCount - 1; level >= 0; --level) {
        const std::uint64_t slice = level > 0 ? remaining * kLevelSharePercent / 100 : remaining;
        const std::uint64_t spent = RunLevel(level, slice, day, time);
        remaining -= std::min(spent, slice);
    }
    if (CQVSModule* const module = m_core->module.get()) {
        module->RunAiUpdate();
    }
}

std::uint64_t CQVSAIMaster::RunLevel(std::int32_t level, std::uint64_t slice, std::uint32_t day, std::uint32_t time)
{
    const std::uint64_t start = ServerMicroseconds();
    std::uint64_t now = start;
    bool firstPick = true;
    bool done = false;
    ObjectId cycleFirst = kInvalidObjectId;
    std::size_t turns = 0;
    for (;;) {
        UpdateWalkingCreatures(level);
        DeliverDueEvents(day, time);
        now = ServerMicroseconds();
        if (!done && now - start <= slice) {
            const ObjectId id = AdvanceCursor(level);
            CQVSObject* object = FindPlacedObject(id);
            if (firstPick) {
                cycleFirst = id;
            }
            ClearAiTrace();
            // The cycle ends when the cursor comes back to its first object
            // or stands on an entry that does not think, or once every entry
            // had its turn: the first object may have left the level.
            done = true;
            if (object != nullptr && (firstPick || id != cycleFirst) && turns < m_levels[level].size()) {
                // The next entries are most likely the next to run: their
                // state loads while this one ticks.
                PrefetchObject(LookUp(PeekEntry(level, 3)));
                for (std::int32_t turns = 2; turns >= 1; --turns) {
                    if (const CQVSObject* const next = FindPlacedObject(PeekEntry(level, turns))) {
                        next->PrefetchAiReferences(3 - turns);
                    }
                }
                object->RunAiTick();
                ++turns;
                done = false;
            }
            now = ServerMicroseconds();
            firstPick = false;
        }
        if (now - start > slice || done || HasDueEvent(day, time)) {
            return now - start;
        }
    }
}

ObjectId CQVSAIMaster::AdvanceCursor(std::int32_t level)
{
    const std::vector<ObjectId>& list = m_levels[level];
    std::int32_t& cursor = m_cursors[level];
    cursor = cursor + 1 >= static_cast<std::int32_t>(list.size()) ? 0 : cursor + 1;
    return list.empty() ? kInvalidObjectId : list[cursor];
}

ObjectId CQVSAIMaster::PeekEntry(std::int32_t level, std::int32_t turns) const
{
    const std::vector<ObjectId>& list = m_levels[level];
    if (list.empty()) {
        return kInvalidObjectId;
    }
    // As AdvanceCursor moves it: a cursor past the end wraps to 0.
    std::int32_t cursor = m_cursors[level];
    for (std::int32_t turn = 0; turn < turns; ++turn) {
        cursor = cursor + 1 >= static_cast<std::int32_t>(list.size()) ? 0 : cursor + 1;
    }
    return list[static_cast<std::size_t>(cursor)];
}

void CQVSAIMaster::PrefetchObject(const CGameObject* object)
{
    PrefetchBytes(object, sizeof(CQVSCreature));
}

CGameObject* CQVSAIMaster::LookUp(ObjectId id) const
{
    CGameObject* object = nullptr;
    if (m_core != nullptr && m_core->objectTable != nullptr) {
        m_core->objectTable->GetObject(id, object);
    }
    return object;
}

CQVSObject* CQVSAIMaster::FindPlacedObject(ObjectId id) const
{
    CGameObject* object = LookUp(id);
    return object != nullptr && object->GetObjectType() > kObjectTypeArea ? object->AsServerObject() : nullptr;
}

void CQVSAIMaster::UpdateWalkingCreatures(std::int32_t level)
{
    if (m_inView[level].empty()) {
        return;
    }
    m_walkers.clear();
    for (const auto& entry : m_inView[level]) {
        m_walkers.push_back(entry.second);
    }
    for (const ObjectId id : m_walkers) {
        CQVSObject* object = FindPlacedObject(id);
        if (object == nullptr || object->GetVisibleToPlayer() == 0 || object->aiLevel != level) {
            continue;
        }
        CQVSCreature* creature = object->AsServerCreature();
        if (creature != nullptr && IsWalking(*creature) && creature->UpdateWalkFine(0) == CQVSCreature::kWalkEnded) {
            creature->moveState = CQVSCreature::kMovementStopped;
        }
    }
}

void CQVSAIMaster::ClearAiTrace()
{
    ClearStartedScripts();
    m_aiSteps.fill(0);
    m_lastActionType = kNoLastAction;
}

bool CQVSAIMaster::HasDueEvent(std::uint32_t day, std::uint32_t time) const
{
    if (m_events.empty()) {
        return false;
    }
    const CQVSEvent& head = *m_events.begin()->second;
    return m_core->mainClock->OrderDayTimes(head.day, head.time, day, time) <= 0;
}

void CQVSAIMaster::DeliverDueEvents(std::uint32_t day, std::uint32_t time)
{
    while (HasDueEvent(day, time)) {
        const auto head = m_events.begin();
        const std::unique_ptr<CQVSEvent> event = std::move(head->second);
        m_events.erase(head);
        Deliver(*event, day, time);
    }
}

void CQVSAIMaster::Deliver(CQVSEvent& event, std::uint32_t day, std::uint32_t time)
{
    // An event whose target is gone is dropped; its destructor releases the
    // payload.
    CGameObject* target = LookUp(event.target);
    if (target == nullptr) {
        return;
    }
    const std::uint8_t type = target->GetObjectType();
    if (type > kObjectTypeArea) {
        if (CQVSObject* object = target->AsServerObject()) {
            object->HandleEvent(event.kind, event.caller, event.TakeData(), day, time);
        }
    } else if (type == kObjectTypeArea) {
        if (CQVSArea* area = target->AsServerArea()) {
            area->HandleEvent(event.kind, event.caller, event.TakeData(), day, time);
        }
    } else if (type == kObjectTypeModule) {
        if (CQVSModule* module = target->AsServerModule()) {
            module->HandleEvent(event.kind, event.caller, event.TakeData(), day, time);
        }
    }
}
