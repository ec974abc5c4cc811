// The AI master's event queue: adding, scheduling, releasing, saving and
// loading events.
#include <limits>
#include <memory>

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "script/CScriptContinuation.h"
#include "server/app/CQVSAIMaster.h"

#include "server/combat/CQVSAttackRecord.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSSpellEventData.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSActionNode.h"

namespace {

// Keeps the AI master's pending events in a multimap ordered by the moment each falls due. Events
// added directly, scheduled by an offset from the clock, or loaded from a file all pass through
// Enqueue, which computes the key once from the event's day and time. The update pass takes events
// from the front, so this order is the delivery order. The queue owns its events and their
// payloads, and FreeEventData picks a payload's type from the event kind alone.
constinit const CResGFFLabel kQueueLabel{"EventQueue"};
constexpr std::uint32_t kEventStructId = 0xABCD;

} // namespace

std::uint64_t CQVSAIMaster::MomentKey(std::uint32_t day, std::uint32_t time) const
{
    // No queued event compares as later than one with an invalid time, so
    // such an event waits behind every other.
    if (m_core != nullptr && m_core->mainClock != nullptr && time >= m_core->mainClock->GetMsPerDay()) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    // The day fills the high 32 bits, so days compare before times: day 2, time 5 gives 2 *
    // 4294967296 + 5 = 8589934597, above any valid time of day 1.
    return (static_cast<std::uint64_t>(day) << 32) | time;
}

void CQVSAIMaster::Enqueue(std::unique_ptr<CQVSEvent> event)
{
    // HasDueEvent tests only the head, so a wrong key here could hold back due events behind a
    // later one.
    const std::uint64_t key = MomentKey(event->day, event->time);
    // A multimap inserts after the events already held under an equal key.
    m_events.emplace(key, std::move(event));
}

// The queue takes over data, which must be of the type FreeEventData deletes for this kind.
std::int32_t CQVSAIMaster::AddEvent(std::uint32_t day, std::uint32_t time, ObjectId caller, ObjectId target,
                                    std::uint32_t kind, void* data)
{
    Enqueue(std::make_unique<CQVSEvent>(day, time, caller, target, kind, data));
    return 1;
}

std::int32_t CQVSAIMaster::ScheduleEventAfter(std::int32_t days, std::int32_t ms, ObjectId caller, ObjectId target,
                                              std::uint32_t kind, void* data)
{
    const CQVWorldClock* clock = m_core != nullptr ? m_core->mainClock.get() : nullptr;
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    std::uint32_t dueDay = 0;
    std::uint32_t dueTime = 0;
    if (clock != nullptr) {
        clock->CurrentDayAndTime(day, time);
    }
    if (clock == nullptr || clock->OffsetDayTime(day, time, static_cast<std::uint32_t>(days),
                                                 static_cast<std::uint32_t>(ms), dueDay,
                                                 dueTime) == CQVWorldClock::kRefused) {
        // Ownership of data passes in on failure too, so a caller must not use or free it after
        // either result.
        FreeEventData(kind, data);
        return 0;
    }
    return AddEvent(dueDay, dueTime, caller, target, kind, data);
}

// The pointers are borrowed, in delivery order, and dangle once their event is delivered or the
// queue is cleared.
std::vector<const CQVSEvent*> CQVSAIMaster::GetQueuedEvents() const
{
    std::vector<const CQVSEvent*> events;
    events.reserve(m_events.size());
    for (const auto& entry : m_events) {
        events.push_back(entry.second.get());
    }
    return events;
}

void CQVSAIMaster::ClearEventQueue()
{
    m_events.clear();
}

void CQVSAIMaster::FreeEventData(std::uint32_t kind, void* data)
{
    if (data == nullptr) {
        return;
    }
    // Deleting needs the real type, which a void pointer has lost. A new kind with a heap payload
    // needs its own case, or the default leaks it.
    switch (kind) {
    case kEventTimedEvent:
        delete static_cast<CScriptContinuation*>(data);
        break;
    case kEventApplyEffect:
    case kEventRemoveEffect:
        delete static_cast<CGameEffectData*>(data);
        break;
    case kEventSpellImpact:
    case kEventItemOnHitSpellImpact:
        delete static_cast<CQVSSpellEventData*>(data);
        break;
    case kEventSignalEvent:
    case kEventSummonCreature:
    case kEventAreaTransition:
        delete static_cast<CScriptEventData*>(data);
        break;
    case kEventOnMeleeAttacked:
    case kEventBroadcastSafeProjectile:
        delete static_cast<CQVSAttackRecord*>(data);
        break;
    case kEventForcedAction:
        delete static_cast<CQVSActionNode*>(data);
        break;
    case kEventFeedbackMessage:
        delete static_cast<CQVMessageData*>(data);
        break;
    case kEventSpawnBodyBag:
        delete static_cast<CQVSBodyBagEventData*>(data);
        break;
    default:
        // The other kinds carry a small integer or nothing.
        break;
    }
}

std::int32_t CQVSAIMaster::SaveEventQueue(CResGFF& file, const CResGFFStruct& parent) const
{
    CResGFFList list;
    if (!file.WriteList(list, parent, kQueueLabel)) {
        return 1;
    }
    // Written in queue order, so that loading, which inserts in list order, keeps events of an
    // equal moment in sequence.
    for (const auto& entry : m_events) {
        CResGFFStruct element;
        if (file.AppendListItem(element, list, kEventStructId)) {
            entry.second->Save(file, element);
        }
    }
    return 1;
}

std::int32_t CQVSAIMaster::LoadEventQueue(const CResGFF& file, const CResGFFStruct& parent)
{
    CResGFFList list;
    // A missing list counts as success and leaves the queue as it was; loaded events join those
    // already queued.
    if (!file.ReadList(list, parent, kQueueLabel)) {
        return 1;
    }
    const std::uint32_t count = file.GetListSize(list);
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        if (!file.GetListItem(element, list, index)) {
            continue;
        }
        auto event = std::make_unique<CQVSEvent>();
        // An event that fails to load is destroyed at the end of this pass, and the rest still
        // load.
        if (event->Load(file, element) != 0) {
            Enqueue(std::move(event));
        }
    }
    return 1;
}

void PostScriptEvent(ObjectId caller, ObjectId target, CScriptEventData* event)
{
    // Owned from the start, so the event is freed when there is no core or master to take it.
    std::unique_ptr<CScriptEventData> owned(event);
    CServerAppCore* const core = GetServerAppCore();
    CQVSAIMaster* const master = core != nullptr ? core->GetAIMaster() : nullptr;
    if (master != nullptr) {
        // With a zero offset the event is due at the current moment, yet still waits behind those
        // already queued for it.
        master->ScheduleEventAfter(0, 0, caller, target, kEventSignalEvent, owned.release());
    }
}

void PostScriptEventOfType(ObjectId caller, ObjectId target, std::uint16_t eventType)
{
    auto event = std::make_unique<CScriptEventData>();
    event->eventType = eventType;
    PostScriptEvent(caller, target, event.release());
}
