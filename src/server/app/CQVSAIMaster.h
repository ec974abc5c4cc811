// The server's AI master: it keeps every thinking server object at one of
// five AI levels (0 lowest, 4 highest), keeps the server's time-ordered
// event queue, delivers the events that come due to their targets and saves
// the queue with the game. It owns the effect list handler through which
// game effects are applied and removed, and records what the last AI tick
// did for diagnostics: the scripts that started and the action type the
// action runner ran last.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CGameEffectApplierRemover;
class CGameEffectData;
class CGameObject;
class CQVSEvent;
class CItemPropertyApplierRemover;
class CQVSObject;
class CServerAppCore;
class CResGFF;
struct CResGFFStruct;
class CScriptEventData;

class CQVSAIMaster {
public:
    static constexpr std::int32_t kLevelCount = 5;
    // The AI level of an object in no list.
    static constexpr std::int32_t kNoLevel = -1;
    static constexpr std::int32_t kNoLastAction = -1;
    static constexpr std::int32_t kAiStepCount = 5;

    // Builds the effect list handler and fills its tables.
    CQVSAIMaster();
    // Releases every queued event and its payload.
    ~CQVSAIMaster();
    CQVSAIMaster(const CQVSAIMaster&) = delete;
    CQVSAIMaster& operator=(const CQVSAIMaster&) = delete;

    // The core whose main clock dates the events and whose object table
    // finds their targets.
    void SetServerCore(CServerAppCore* core) { m_core = core; }

    // Moves the object into the level's list, out of its previous one; 0 for
    // a null object or a level above 4.
    std::int32_t EnrollObject(CQVSObject* object, std::int32_t level);
    // Takes the object out of its list; 0 when it is in none.
    std::int32_t WithdrawObject(CQVSObject* object);
    // 1 when the object already has the level; otherwise as EnrollObject.
    std::int32_t ChangeObjectLevel(CQVSObject* object, std::uint32_t level);
    // The ids enrolled at a level, in list order.
    const std::vector<ObjectId>& GetLevelObjects(std::int32_t level) const { return m_levels[level]; }
    // The object's in-view flag or its level changed: the level's list of
    // creatures in the player's view follows.
    void NoteInView(CQVSObject& object);
    // The creatures of a level in the player's view, in list order: the
    // ones the walking update visits.
    std::vector<ObjectId> GetInViewCreatures(std::int32_t level) const;

    // Forward to the effect list handler.
    std::int32_t ApplyEffect(CQVSObject* object, CGameEffectData* effect, std::int32_t loading);
    std::int32_t RemoveEffect(CQVSObject* object, CGameEffectData* effect);
    // Puts another handler in place of the effect list handler.
    void SetEffectHandler(std::unique_ptr<CGameEffectApplierRemover> handler);
    // The handler that applies and removes the static properties of
    // equipped items.
    CItemPropertyApplierRemover* GetItemPropertyHandler() const { return m_itemPropertyHandler.get(); }
    // Puts another handler in place of the item property handler and fills
    // its tables.
    void SetItemPropertyHandler(std::unique_ptr<CItemPropertyApplierRemover> handler);

    // One server tick of AI: from level 4 down, each level's objects get
    // their AI tick in turn while the level's share of the tick's real-time
    // budget lasts, with the due events delivered before and between them;
    // last the running module takes its turn (its clock or its area). The
    // client learns of the changes from the object update records.
    void Update();
    // Starts loading an object's own lines (as many bytes as a creature,
    // the largest object that thinks, from its start) without reading them:
    // the pass asks for those of the object three turns ahead, then for
    // what it points to in the next two turns
    // (CQVSObject::PrefetchAiReferences), so that a world larger than the
    // caches waits on memory little more than a small one. Null does
    // nothing.
    static void PrefetchObject(const CGameObject* object);

    // The trace of the current AI tick, for the AI diagnostics: the action
    // type the action runner ran last (kNoLastAction when none), the steps
    // of the tick that ran, and the scripts that started.
    void SetLastActionType(std::int32_t type) { m_lastActionType = type; }
    std::int32_t GetLastActionType() const { return m_lastActionType; }
    // step 0..4; others are ignored.
    void MarkAiStep(std::int32_t step);
    // Bit n set when step n ran.
    std::uint32_t GetAiStepMask() const;

    // The longest the started-scripts text grows. The text is meant for the
    // scripts of one AI tick; the bound keeps it short however many scripts
    // run between two clears.
    static constexpr std::size_t kMaxStartedScriptsLength = 1024;

    // Appends the name and a comma to the started-scripts text; a name that
    // would take the text past kMaxStartedScriptsLength starts it afresh.
    void NoteStartedScript(const CExoText& name);
    void ClearStartedScripts();
    CExoText GetStartedScripts() const { return CExoText(m_startedScripts.c_str()); }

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
    // The queued events in delivery order, for the code that reports what
    // is pending.
    std::vector<const CQVSEvent*> GetQueuedEvents() const;

private:
    // The queue, keyed by (day, time): a multimap keeps the order of the
    // events of one moment as they were added, and adding among many queued
    // events costs no walk along the queue.
    using EventQueue = std::multimap<std::uint64_t, std::unique_ptr<CQVSEvent>>;
    // The queue's key of a moment; times of day the main clock does not
    // accept sort after every moment.
    std::uint64_t MomentKey(std::uint32_t day, std::uint32_t time) const;
    void Enqueue(std::unique_ptr<CQVSEvent> event);
    // Whether the head of the queue is due at the moment (or has a time the
    // clock does not accept).
    bool HasDueEvent(std::uint32_t day, std::uint32_t time) const;
    void DeliverDueEvents(std::uint32_t day, std::uint32_t time);
    // Hands the event's payload to its target's handler; an event whose
    // target is gone is dropped with its payload.
    void Deliver(CQVSEvent& event, std::uint32_t day, std::uint32_t time);

    // The steps of Update.
    // Runs one level's cycle within the slice; answers the real time spent.
    std::uint64_t RunLevel(std::int32_t level, std::uint64_t slice, std::uint32_t day, std::uint32_t time);
    // Moves the level's cursor on, wrapping at the end, and answers the id
    // under it; kInvalidObjectId for an empty level.
    ObjectId AdvanceCursor(std::int32_t level);
    // The entry the level's cursor reaches after `turns` more moves,
    // without moving it; kInvalidObjectId for an empty level.
    ObjectId PeekEntry(std::int32_t level, std::int32_t turns) const;
    // Advances the walk of every creature of the level in view that is
    // walking.
    void UpdateWalkingCreatures(std::int32_t level);
    void ClearAiTrace();
    CGameObject* LookUp(ObjectId id) const;
    // The server object of the id when it is a placed object (not the
    // module or an area); null otherwise.
    CQVSObject* FindPlacedObject(ObjectId id) const;

    CServerAppCore* m_core = nullptr;
    std::array<std::vector<ObjectId>, kLevelCount> m_levels;
    // The ids in each level's list with the number of their enrolment, so
    // that enrolment finds whether an id is listed without walking the
    // list. Entries only ever join a list at its end, so the numbers rise
    // in list order.
    std::array<std::unordered_map<ObjectId, std::uint64_t>, kLevelCount> m_enrolled;
    std::uint64_t m_nextEnrolment = 0;
    // The creatures of each level in the player's view, by enrolment
    // number: the walking update visits them and nothing else, so a tick
    // costs what the walkers cost, not the size of the world.
    using InViewList = std::vector<std::pair<std::uint64_t, ObjectId>>;
    std::array<InViewList, kLevelCount> m_inView;
    // The walking update's copy of a level's list: a walk may change who
    // is in view.
    std::vector<ObjectId> m_walkers;
    // The round-robin cursor of each level; it persists between ticks, so a
    // level whose share runs out goes on where it stopped.
    std::array<std::int32_t, kLevelCount> m_cursors{};
    std::array<std::int32_t, kAiStepCount> m_aiSteps{};
    std::unique_ptr<CGameEffectApplierRemover> m_effectHandler;
    std::unique_ptr<CItemPropertyApplierRemover> m_itemPropertyHandler;
    std::int32_t m_lastActionType = kNoLastAction;
    EventQueue m_events;
    // Reserved at its full length, so that noting a script never allocates.
    std::string m_startedScripts;
};

// Hands the script event from the caller to the target to the running
// server's AI master as a script event due now (AI event 10); the event is
// released when no server runs.
void PostScriptEvent(ObjectId caller, ObjectId target, CScriptEventData* event);
// The same for a script event that carries only its type.
void PostScriptEventOfType(ObjectId caller, ObjectId target, std::uint16_t eventType);
