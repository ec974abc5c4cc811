// The server's AI master: it keeps the server's time-ordered event queue,
// delivers the events that come due to their targets and saves the queue
// with the game. It also hears from the script machine which scripts have
// started, for the AI diagnostics.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CQVSEvent;
class CServerAppCore;
class CResGFF;
struct CResGFFStruct;

class CQVSAIMaster {
public:
    CQVSAIMaster();
    // Releases every queued event and its payload.
    ~CQVSAIMaster();
    CQVSAIMaster(const CQVSAIMaster&) = delete;
    CQVSAIMaster& operator=(const CQVSAIMaster&) = delete;

    // The core whose main clock dates the events and whose object table
    // finds their targets.
    void SetServerCore(CServerAppCore* core) { m_core = core; }

    // Appends the name and a comma to the started-scripts text.
    void NoteStartedScript(const CExoText& name);
    const CExoText& GetStartedScripts() const { return m_startedScripts; }

    // The event queue. The queue owns each event's payload until the event
    // is delivered, which hands the payload to the target.
    //
    // Queues an event at an absolute moment, after every event due at the
    // same moment or earlier; always 1. An event whose time of day is not a
    // valid one goes to the end of the queue.
    std::int32_t AddEvent(std::uint32_t day, std::uint32_t time, ObjectId caller, ObjectId target,
                          std::uint32_t kind, void* data);
    // Queues an event at the main clock's moment plus the delay; 1 when
    // queued, 0 when the delay's milliseconds are a day or more (the payload
    // is then released).
    std::int32_t ScheduleEventAfter(std::int32_t days, std::int32_t ms, ObjectId caller, ObjectId target,
                                    std::uint32_t kind, void* data);
    // Removes every event, releasing its payload.
    void ClearEventQueue();
    // Releases the payload of an event that is dropped; nothing for null.
    static void FreeEventData(std::uint32_t kind, void* data);
    // Writes the "EventQueue" list into the parent struct, also when the
    // queue is empty; returns 1.
    std::int32_t SaveEventQueue(CResGFF& file, const CResGFFStruct& parent) const;
    // Adds the events of the parent's "EventQueue" list, when it has one;
    // forced actions are not restored. Returns 1.
    std::int32_t LoadEventQueue(const CResGFF& file, const CResGFFStruct& parent);
    std::size_t GetEventCount() const { return m_events.size(); }
    // The events in delivery order, for the save writer and diagnostics.
    template <typename Visit>
    void ForEachEvent(Visit visit) const
    {
        for (const auto& entry : m_events) {
            visit(*entry.second);
        }
    }

private:
    // The queue, keyed by (day, time): a multimap keeps the order of the
    // events of one moment as they were added, and adding among many queued
    // events costs no walk along the queue.
    using EventQueue = std::multimap<std::uint64_t, std::unique_ptr<CQVSEvent>>;
    // The queue's key of a moment; times of day the main clock does not
    // accept sort after every moment.
    std::uint64_t MomentKey(std::uint32_t day, std::uint32_t time) const;
    void Enqueue(std::unique_ptr<CQVSEvent> event);

    CServerAppCore* m_core = nullptr;
    EventQueue m_events;
    CExoText m_startedScripts;
};
