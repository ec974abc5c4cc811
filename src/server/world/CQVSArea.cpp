/*
 * Runs one area on the server: it keeps the ids of the objects in it sorted by x, rolls its
 * weather, runs its scripts, places effects and carries out a change of module. AttachObject and
 * DetachObject keep the list and the player count, which wakes the objects' AI with the first
 * player and puts creatures to sleep after the last. They also queue entered and exited events,
 * which return through HandleEvent and only then run the scripts. Searches by x rely on
 * UpdateObjectPosition after a move. Objects are held by id, so code here looks them up and allows
 * for null.
 */
#include "server/world/CQVSArea.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "game/CGameObjectTable.h"
#include "platform/WinRuntime.h"
#include "script/CScriptContinuation.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerLog.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "resources/C2DA.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSAmbientSound.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVPlaceableSurfaceMesh.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSRoom.h"
#include "server/world/CQVSTrigger.h"

namespace {

// Script event types the area runs scripts for.
constexpr std::uint16_t kScriptEventHeartbeat = 0;
constexpr std::uint16_t kScriptEventUserDefined = 11;
constexpr std::uint16_t kScriptEventEntered = 12;
constexpr std::uint16_t kScriptEventExited = 13;
// Effect types placed at a location.
constexpr std::uint16_t kEffectDamageAtLocation = 6;
constexpr std::uint16_t kEffectVisualEffect = 30;
constexpr std::uint16_t kEffectAreaOfEffect = 31;
constexpr std::uint16_t kEffectLink = 40;
// The area-of-effect effect's subtype bits that tie the object to its
// creator, and those of its duration type.
constexpr std::uint16_t kSubTypeCreatorMask = 0x18;
// For example, a subtype of 0x0A is bound to its creator (0x0A & 0x18 is 0x08) and has duration
// type 2 (0x0A & 0x07).
constexpr std::uint16_t kSubTypeCreatorBound = 0x08;
constexpr std::uint16_t kSubTypeDurationMask = 0x07;
// A delayed module change waits this long for its fade.
constexpr std::int32_t kModuleChangeDelayMs = 500;
// The same length as kModuleChangeDelayMs, in seconds: change both together, or the module changes
// before or after the fade has ended.
constexpr float kModuleChangeFadeSeconds = 0.5f;
// Texts of a delayed module change: module, waypoint, then six movies.
constexpr std::int32_t kModuleChangeTextCount = 8;
constexpr std::int32_t kFirstMovieText = 2;
// A broadcast visual effect reaches players this far beyond its radius.
constexpr float kVisualEffectReach = 250.0f;

CGameObjectTable* ServerObjectTable()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetObjectTable() : nullptr;
}

} // namespace

CQVSArea::CQVSArea(const CResName& areaName, std::int32_t prefetch, ObjectId id)
    : CGameObject(kObjectTypeArea, id)
{
    ResetGrid();
    SetResName(areaName, prefetch != 0);
    if (CGameObjectTable* const table = ServerObjectTable()) {
        // The given id is kept only if the table accepts it; an invalid or refused one is replaced
        // by a fresh id from the table. Code that creates an area should therefore ask GetId()
        // afterwards and not rely on the id it passed in.
        if (id == kInvalidObjectId || table->InsertAtId(id, this) != CGameObjectTable::kResultOk) {
            ObjectId fresh = kInvalidObjectId;
            if (table->AddObject(fresh, this, 0) == CGameObjectTable::kResultOk) {
                SetId(fresh);
            }
        }
    }
    // Made only once the id is settled, because the sound object takes a copy of it and finds its
    // players by that copy.
    m_ambientSound = std::make_unique<CQVSAmbientSound>(GetId());
    if (CQVWorldClock* const clock = GetServerExoApp() != nullptr ? GetServerExoApp()->GetMainClock() : nullptr) {
        // Starting from the current time keeps the first Update from counting all the time before
        // the area existed as elapsed weather time.
        clock->CurrentDayAndTime(m_lastWeatherDay, m_lastWeatherTime);
    }
}

CQVSArea::~CQVSArea()
{
    if (CServerExoApp* const server = GetServerExoApp()) {
        // The server's look-up keeps the last area it found.
        server->ResetAreaCache();
        if (CQVSModule* const module = server->GetModule()) {
            module->RemoveTaggedObject(m_tag, GetId());
            module->ForgetArea(this);
        }
    }
    m_rooms.clear();
    if (CGameObjectTable* const table = ServerObjectTable()) {
        CGameObject* holder = nullptr;
        table->GetObject(GetId(), holder);
        // The entry is removed only if it still leads to this area; if the id now belongs to
        // another object, that object must stay registered.
        if (holder == this) {
            table->RemoveObject(GetId());
        }
    }
    // The client area of the same id forgets its link back to this one.
    if (m_clientArea != nullptr) {
        if (CServerClientLink* const link = GetServerClientLink()) {
            link->UnlinkClientObject(m_clientArea);
        }
    }
}

// The ambient sound holds its own copy of the id. If only the area's id changed, sound changes
// would go on being sent to players in the area of the old id.
void CQVSArea::AssignId(ObjectId id)
{
    SetId(id);
    if (m_ambientSound) {
        m_ambientSound->areaId = id;
    }
}

// Compares by pointer identity. A null object or a missing list counts as not ignored, so callers
// may pass no list at all.
std::int32_t CQVSArea::IsInIgnoreList(const CQVSObject* object, const CExoArray<CQVSObject*>* list)
{
    if (object == nullptr || list == nullptr) {
        return 0;
    }
    for (int index = 0; index < list->GetCount(); ++index) {
        if ((*list)[index] == object) {
            return 1;
        }
    }
    return 0;
}

// Both ends are checked before the cast to an unsigned index, so -1 gives null. The pointer stays
// owned by the area.
CQVSRoom* CQVSArea::GetRoom(std::int32_t index) const
{
    return index >= 0 && index < GetRoomCount() ? m_rooms[static_cast<std::size_t>(index)].get() : nullptr;
}

// Object list ---------------------------------------------------------------

namespace {

bool HoldsTraps(std::uint8_t type)
{
    return type == kObjectTypeTrigger || type == kObjectTypeDoor || type == kObjectTypePlaceable;
}

} // namespace

// Finds the first object whose x is not below the given one. With objects at 1, 4, 4 and 9, an x
// of 4 halves the range from 0..4 to 0..2, 0..1 and 1..1 and gives index 1. The result is 0, with
// the index left untouched, for an empty list, an id that does not resolve, or an x above them
// all. The answer means something only while the list is sorted.
std::int32_t CQVSArea::FindObjectIndexByX(std::int32_t& index, float x) const
{
    if (m_objects.empty()) {
        return 0;
    }
    // A lower bound by halving; an id that no longer resolves ends it.
    std::size_t low = 0;
    std::size_t high = m_objects.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const CQVSObject* const object = FindServerObject(m_objects[middle]);
        if (object == nullptr) {
            return 0;
        }
        if (object->GetPosition().x < x) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == m_objects.size()) {
        return 0;
    }
    index = static_cast<std::int32_t>(low);
    return 1;
}

// Tries the sorted search first and falls back to reading the whole list, so an object is found
// even when its position changed before its place did. The result is -1 when the id is not listed.
// Several objects can share an x, so the search by x gives only the start of their run.
std::int32_t CQVSArea::FindObjectIndex(ObjectId id) const
{
    const CQVSObject* const object = FindServerObject(id);
    std::int32_t first = 0;
    if (object != nullptr && FindObjectIndexByX(first, object->GetPosition().x) != 0) {
        // Past the others of the same x.
        for (auto index = static_cast<std::size_t>(first); index < m_objects.size(); ++index) {
            if (m_objects[index] == id) {
                return static_cast<std::int32_t>(index);
            }
            const CQVSObject* const other = FindServerObject(m_objects[index]);
            if (other == nullptr || other->GetPosition().x != object->GetPosition().x) {
                break;
            }
        }
    }
    // An object moved without its place in the list kept up.
    const auto found = std::find(m_objects.begin(), m_objects.end(), id);
    return found != m_objects.end() ? static_cast<std::int32_t>(found - m_objects.begin()) : -1;
}

void CQVSArea::PostEnterOrExit(ObjectId object, std::uint16_t eventType)
{
    CQVSAIMaster* const master = GetServerAIMaster();
    // Tested before the event is created, since without a master nobody would take ownership of
    // it.
    if (master == nullptr) {
        return;
    }
    auto* const event = new CScriptEventData();
    event->eventType = eventType;
    if (eventType == kScriptEventEntered) {
        // The flag travels with the event because it may have changed by the time the event is
        // handled; HandleScriptEvent sets it again around the enter script.
        event->SetInt(0, GetServerExoApp()->GetPlayerPlacementFlag());
    }
    // The moving object is the caller and the area the target. Even with no delay the script does
    // not run inside AttachObject or DetachObject, but when the queued event is handled.
    master->ScheduleEventAfter(0, 0, object, GetId(), kEventSignalEvent, event);
}

std::int32_t CQVSArea::AttachObject(ObjectId id, std::int32_t notify)
{
    CQVSObject* const object = FindServerObject(id);
    if (object == nullptr) {
        return 0;
    }
    // An id already listed is taken out first, so it never stands in the list twice. For a living
    // creature this also lowers the player count, if a player controls it, and posts an exited
    // event whatever notify says; without that the same player would be counted twice below.
    if (std::find(m_objects.begin(), m_objects.end(), id) != m_objects.end()) {
        DetachObject(id);
    }
    std::int32_t index = 0;
    // The new id goes in front of others with the same x: with objects at 2, 5 and 5, one attached
    // at 5 takes index 1. A search that yields no index, as for an empty list or an x above all
    // others, appends. The type list gets its entry at the same index, as the two lists run in
    // parallel.
    if (FindObjectIndexByX(index, object->GetPosition().x) != 0) {
        m_objects.insert(m_objects.begin() + index, id);
        m_objectTypes.insert(m_objectTypes.begin() + index, object->GetObjectType());
    } else {
        m_objects.push_back(id);
        m_objectTypes.push_back(object->GetObjectType());
    }
    if (HoldsTraps(object->GetObjectType())) {
        m_trapHolders.push_back(id);
    }
    if (object->AsServerCreature() == nullptr) {
        return 1;
    }
    // The count follows the player whatever notify says; notify decides only about the entered
    // event. The creature is already in the list here, so the Wake that a first player causes
    // reaches it too.
    if (FindPlayerControlling(id) != nullptr) {
        AddPlayer();
    }
    if (notify == 1) {
        PostEnterOrExit(id, kScriptEventEntered);
    }
    return 1;
}

std::int32_t CQVSArea::DetachObject(ObjectId id)
{
    const auto found = std::find(m_objects.begin(), m_objects.end(), id);
    if (found != m_objects.end()) {
        // The type goes first because its index is worked out from the iterator into m_objects,
        // which the erase on the next line invalidates.
        m_objectTypes.erase(m_objectTypes.begin() + (found - m_objects.begin()));
        m_objects.erase(found);
    }
    std::erase(m_trapHolders, id);
    CQVSObject* const object = FindServerObject(id);
    if (object == nullptr || object->IsDead() != 0 || object->AsServerCreature() == nullptr) {
        return 1;
    }
    if (FindPlayerControlling(id) != nullptr) {
        // The id has left the list by now, so if this was the last player, Sleep does not touch
        // the creature that is leaving.
        RemovePlayer();
    }
    PostEnterOrExit(id, kScriptEventExited);
    return 1;
}

// Restores the order after one object has moved, by swapping it with its neighbours until it fits.
// With objects at 1, 3, 5 and 8, moving the one at 3 to 6 swaps it once with 5 and stops before 8.
// This assumes the other entries are in order, so it has to be called after each move and not once
// for several.
void CQVSArea::UpdateObjectPosition(CQVSObject* object)
{
    // A plain search by id, because the object's new x no longer tells where it stands in the
    // list.
    const auto found = std::find(m_objects.begin(), m_objects.end(), object->GetId());
    if (found == m_objects.end()) {
        return;
    }
    std::size_t index = static_cast<std::size_t>(found - m_objects.begin());
    const float x = object->GetPosition().x;
    const CQVSObject* const next = index + 1 < m_objects.size() ? FindServerObject(m_objects[index + 1]) : nullptr;
    if (next != nullptr && next->GetPosition().x < x) {
        // Forward past smaller successors; an equal one stays after it.
        while (index + 1 < m_objects.size()) {
            const CQVSObject* const successor = FindServerObject(m_objects[index + 1]);
            if (successor == nullptr || successor->GetPosition().x >= x) {
                break;
            }
            std::swap(m_objects[index], m_objects[index + 1]);
            std::swap(m_objectTypes[index], m_objectTypes[index + 1]);
            ++index;
        }
        return;
    }
    // Backward past larger predecessors; an equal one stays before it.
    while (index > 0) {
        const CQVSObject* const previous = FindServerObject(m_objects[index - 1]);
        if (previous == nullptr || previous->GetPosition().x <= x) {
            break;
        }
        std::swap(m_objects[index], m_objects[index - 1]);
        std::swap(m_objectTypes[index], m_objectTypes[index - 1]);
        --index;
    }
}

// The area has a single cursor. Starting a second walk before the first has ended restarts both,
// and attaching or detaching objects between calls shifts what the cursor points at.
std::int32_t CQVSArea::GetFirstObjectId(ObjectId& id)
{
    m_iteration = 0;
    return GetNextObjectId(id);
}

std::int32_t CQVSArea::GetNextObjectId(ObjectId& id)
{
    // At the end the caller's id is left as it was, so only the result tells that the walk is
    // over.
    if (m_iteration >= m_objects.size()) {
        return 0;
    }
    id = m_objects[m_iteration++];
    return 1;
}

void CQVSArea::DestroyAllObjects()
{
    // Each object's destructor may detach itself: work on a copy.
    const std::vector<ObjectId> ids = m_objects;
    // An object that went away together with an earlier one no longer resolves, and deleting null
    // does nothing. The lists are cleared afterwards for entries whose objects did not detach
    // themselves.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        delete FindServerObject(*it);
    }
    m_objects.clear();
    m_objectTypes.clear();
    m_trapHolders.clear();
}

// Players and AI levels -------------------------------------------------------

void CQVSArea::Wake()
{
    CQVSAIMaster* const master = GetServerAIMaster();
    if (master == nullptr) {
        return;
    }
    for (const ObjectId id : m_objects) {
        CQVSObject* const object = FindServerObject(id);
        // Only objects at level 0 are considered, so one that already runs at a higher level keeps
        // it.
        if (object == nullptr || object->aiLevel != 0) {
            continue;
        }
        bool raise = false;
        switch (object->GetObjectType()) {
        case kObjectTypeCreature:
        case kObjectTypeAreaOfEffect:
        case kObjectTypeTrigger:
            raise = true;
            break;
        case kObjectTypeDoor: {
            const CQVSDoor* const door = object->AsServerDoor();
            // A door needs both a heartbeat script and not to be static; otherwise it stays at
            // level 0 while players are about. A placeable below only has to be not static.
            raise = door != nullptr && !door->scripts[CQVSDoor::kOnHeartbeat].IsEmpty() && door->isStatic == 0;
            break;
        }
        case kObjectTypePlaceable: {
            const CQVSPlaceable* const placeable = object->AsServerPlaceable();
            raise = placeable != nullptr && placeable->isStatic == 0;
            break;
        }
        default:
            break;
        }
        if (raise) {
            master->ChangeObjectLevel(object, 1);
        }
    }
}

// Not the mirror image of Wake: only creatures go back to level 0, and only from level 1.
// Triggers, doors, placeables and areas of effect keep the level Wake gave them, and a creature at
// a higher level keeps its own.
void CQVSArea::Sleep()
{
    CQVSAIMaster* const master = GetServerAIMaster();
    if (master == nullptr) {
        return;
    }
    for (const ObjectId id : m_objects) {
        CQVSObject* const object = FindServerObject(id);
        if (object != nullptr && object->AsServerCreature() != nullptr && object->aiLevel == 1) {
            master->ChangeObjectLevel(object, 0);
        }
    }
}

void CQVSArea::AddPlayer()
{
    if (m_playerCount == 0) {
        Wake();
    }
    ++m_playerCount;
}

// Each call has to answer an earlier AddPlayer: the objects are put to sleep only when the count
// lands exactly on 0.
void CQVSArea::RemovePlayer()
{
    --m_playerCount;
    if (m_playerCount == 0) {
        Sleep();
    }
}

// Update and events -----------------------------------------------------------

void CQVSArea::RunScript(const CExoText& name)
{
    if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine(); machine != nullptr && !name.IsEmpty()) {
        machine->RunNamedScript(name, GetId(), 1);
    }
}

// Counts the timer down by the elapsed time and rolls only on a call that finds it at 0. The call
// that brings it to 0 still returns, so the roll comes with the next Update.
void CQVSArea::RollWeather(std::uint32_t elapsed)
{
    if (m_weatherTimer != 0) {
        // Comparing first keeps the unsigned subtraction from wrapping: with 100 left and 250
        // elapsed the timer becomes 0, not a huge number.
        if (m_weatherTimer <= elapsed) {
            m_weatherTimer = 0;
        } else {
            m_weatherTimer -= elapsed;
        }
        return;
    }
    const std::int32_t roll = Zel::rand() % 100;
    const CQVAreaProperties& properties = GetProperties();
    const auto apply = [&](std::uint8_t type, std::uint8_t chance) {
        // Acts only when the state changes. With a chance of 30, a roll of 29 starts the weather
        // if none is active, a roll of 30 stops it if it is, and otherwise players are sent
        // nothing.
        if (roll < chance && m_weatherActive == 0) {
            m_rolledWeather = type;
            m_weatherActive = 1;
            SetWeather(type, 1);
        } else if (roll >= chance && m_weatherActive != 0) {
            m_rolledWeather = type;
            m_weatherActive = 0;
            SetWeather(type, 0);
        }
    };
    // Rain takes precedence: snow is rolled only in an area whose chance of rain is 0. With
    // neither, the timer is still set again.
    if (properties.chanceRain != 0) {
        apply(kWeatherRain, properties.chanceRain);
    } else if (properties.chanceSnow != 0) {
        apply(kWeatherSnow, properties.chanceSnow);
    }
    m_weatherTimer = kWeatherInterval;
}

std::int32_t CQVSArea::Update()
{
    CServerExoApp* const server = GetServerExoApp();
    CQVWorldClock* const clock = server != nullptr ? server->GetMainClock() : nullptr;
    if (clock == nullptr) {
        return 0;
    }
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    clock->CurrentDayAndTime(day, time);
    // Whole days count too: a long gap is long, not a few milliseconds.
    const std::uint64_t elapsed = clock->ElapsedMs(day, time, m_lastWeatherDay, m_lastWeatherTime);
    m_lastWeatherDay = day;
    m_lastWeatherTime = time;
    // Bit 0 of the area's flags turns the weather rolls off, and the timer stands still with them.
    // The last weather time is updated above regardless, so clearing the bit later does not bring
    // one huge step.
    if ((GetProperties().flags & 1u) == 0) {
        // Limited rather than cut to 32 bits: a gap of 4294967297 ms would otherwise turn into 1
        // ms.
        RollWeather(static_cast<std::uint32_t>(std::min<std::uint64_t>(elapsed, std::numeric_limits<std::uint32_t>::max())));
    }

    if (clock->ElapsedMs(day, time, m_lastHeartbeatDay, m_lastHeartbeatTime) < kHeartbeatInterval) {
        return 0;
    }
    if (m_lastHeartbeatTime != 0) {
        RunScript(m_heartbeatScript);
    }
    m_lastHeartbeatDay = day;
    m_lastHeartbeatTime = time;
    return 1;
}

// Only tells the players whose controlled object is in the area; it stores nothing. RollWeather
// records the state itself before it calls this.
void CQVSArea::SetWeather(std::uint8_t type, std::int32_t on)
{
    CServerAppCore* const core = GetServerAppCore();
    CQVSMessage* const message = core != nullptr ? core->GetMessageObject() : nullptr;
    if (message == nullptr) {
        return;
    }
    for (const auto& player : core->GetPlayers()) {
        const CQVSObject* const object = FindServerObject(player->GetControlledObject());
        if (object != nullptr && object->GetAreaId() == GetId()) {
            message->SendAreaWeather(player->GetPlayerId(), type, on);
        }
    }
}

void CQVSArea::HandleScriptEvent(ObjectId caller, void* data, std::uint32_t day, std::uint32_t time)
{
    // The event is owned from here on, so it is freed on every path, including for types the
    // switch does not know.
    std::unique_ptr<CScriptEventData> event(static_cast<CScriptEventData*>(data));
    if (!event) {
        return;
    }
    switch (event->eventType) {
    case kScriptEventHeartbeat:
        // A heartbeat that arrives as an event also restarts the interval that Update measures.
        m_lastHeartbeatDay = day;
        m_lastHeartbeatTime = time;
        RunScript(m_heartbeatScript);
        break;
    case kScriptEventUserDefined:
        m_userDefinedEventNumber = event->GetInt(0);
        RunScript(m_userDefinedScript);
        break;
    case kScriptEventEntered: {
        m_enteringObject = caller;
        CServerExoApp* const server = GetServerExoApp();
        // The server-wide placement flag is replaced by the value it had when the object entered,
        // for the length of the enter script only, and then put back so that other code sees no
        // difference.
        const std::int32_t saved = server->GetPlayerPlacementFlag();
        server->SetPlayerPlacementFlag(event->GetInt(0));
        RunScript(m_enterScript);
        server->SetPlayerPlacementFlag(saved);
        break;
    }
    case kScriptEventExited:
        m_exitingObject = caller;
        RunScript(m_exitScript);
        break;
    default:
        break;
    }
}

// Works in two passes. The first request copies the event's texts into a new event with a fresh
// transition id, schedules it behind the fade and shuts off input. When that copy comes back, its
// id matches the current one and the module change is handed to the server. While a transition is
// pending, an event with any other id is dropped, so a second request cannot replace the first.
void CQVSArea::HandleModuleChange(void* data)
{
    std::unique_ptr<CScriptEventData> event(static_cast<CScriptEventData*>(data));
    if (!event) {
        return;
    }
    CServerClientLink* const client = GetServerClientLink();
    if (m_transitionPending == 0) {
        auto copy = std::make_unique<CScriptEventData>();
        copy->eventType = event->eventType;
        copy->SetInt(0, NextTransitionId());
        for (std::int32_t text = 0; text < kModuleChangeTextCount; ++text) {
            copy->SetText(text, event->GetText(text));
        }
        // Read before the copy is released to the master, as the pointer is null after that. The
        // narrowing loses nothing, since NextTransitionId stays within 1 to 255. Without a master
        // the copy is freed here.
        const std::uint8_t id = static_cast<std::uint8_t>(copy->GetInt(0));
        if (CQVSAIMaster* const master = GetServerAIMaster()) {
            master->ScheduleEventAfter(0, kModuleChangeDelayMs, GetId(), GetId(), kEventAreaTransition,
                                       copy.release());
        }
        if (client != nullptr) {
            client->StartFade(0, Vector{0.0f, 0.0f, 0.0f}, 0.0f, kModuleChangeFadeSeconds);
        }
        m_transitionPending = 1;
        m_currentTransitionId = id;
        if (client != nullptr) {
            client->SetInputActive(0, 1);
        }
        return;
    }
    if (event->GetInt(0) != m_currentTransitionId) {
        return;
    }
    // The names come from scripts and saves and become file names: only
    // resource names are taken. A change to a module that is not one is
    // dropped, but the transition still ends so the player is not stuck.
    const CExoText module = event->GetText(0);
    const CExoText waypoint = event->GetText(1);
    CServerExoApp* const server = GetServerExoApp();
    if (!module.IsEmpty() && CResName::IsPlainName(module) && CResName::IsPlainName(waypoint)) {
        server->SetModuleChangePending(1);
        server->SetNextModuleName(module);
        server->SetNextModuleWaypoint(waypoint);
    } else {
        CExoText text;
        text.Format("CQVSArea: the change to module \"%s\" at waypoint \"%s\" is refused: not a resource name",
                    module.GetChars(), waypoint.GetChars());
        ReportServerWarning(__LINE__, __FILE__, text);
    }
    if (client != nullptr) {
        // The movies are checked and queued one by one, independently of whether the module name
        // was accepted.
        for (std::int32_t text = kFirstMovieText; text < kModuleChangeTextCount; ++text) {
            const CExoText movie = event->GetText(text);
            if (CResName::IsPlainName(movie)) {
                client->QueueMovie(movie);
            }
        }
    }
    // Reached after an accepted and a refused change alike; with the pending mark cleared, the
    // next request starts again with the first pass.
    m_transitionPending = 0;
    m_currentTransitionId = 0;
    if (client != nullptr) {
        client->SetInputActive(1, 0);
    }
}

// The kind alone says what the data points to, so each cast is right only if the sender paired the
// two correctly. Ownership of the data arrives with the call: every branch has to free it or pass
// it on.
void CQVSArea::HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day, std::uint32_t time)
{
    switch (kind) {
    case kEventTimedEvent: {
        std::unique_ptr<CScriptContinuation> continuation(static_cast<CScriptContinuation*>(data));
        if (continuation) {
            if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine()) {
                machine->RunContinuation(std::move(continuation), GetId(), 1);
            }
        }
        break;
    }
    case kEventApplyEffect: {
        auto* const effect = static_cast<CGameEffectData*>(data);
        // The place travels in the effect's first three floats. ApplyEffectAtPosition takes over
        // the effect, so only the other branch deletes it.
        if (effect != nullptr && effect->type == kEffectVisualEffect) {
            ApplyEffectAtPosition(effect, Vector{effect->GetFloat(0), effect->GetFloat(1), effect->GetFloat(2)},
                                  Vector{});
        } else {
            delete effect;
        }
        break;
    }
    case kEventSignalEvent:
        HandleScriptEvent(caller, data, day, time);
        break;
    case kEventAreaTransition:
        HandleModuleChange(data);
        break;
    case kEventSpawnBodyBag: {
        // A body bag is set down where its object died; a corpse pushes the
        // creatures standing in its way aside.
        const std::unique_ptr<CQVSBodyBagEventData> placement(static_cast<CQVSBodyBagEventData*>(data));
        CServerExoApp* const server = GetServerExoApp();
        CQVSPlaceable* const bag =
            placement != nullptr && server != nullptr ? server->FindPlaceable(placement->bodyBagId) : nullptr;
        if (bag != nullptr) {
            bag->AddToArea(this, placement->position);
            Vector minimum;
            Vector maximum;
            if (bag->isCorpse != 0 && bag->GetWalkmesh().GetBoundingBox(minimum, maximum)) {
                MoveCreaturesOutOfBox(placement->position, minimum, maximum, kInvalidObjectId, 0);
            }
        }
        break;
    }
    default:
        // The area frees what it does not handle.
        CQVSAIMaster::FreeEventData(kind, data);
        break;
    }
}

// Only 1 and 0 touch the player's input; any other value is stored without switching it.
void CQVSArea::SetTransitionPending(std::int32_t pending, std::uint8_t id)
{
    m_transitionPending = pending;
    m_currentTransitionId = id;
    if (CServerClientLink* const client = GetServerClientLink()) {
        if (pending == 1) {
            client->SetInputActive(0, 1);
        } else if (pending == 0) {
            client->SetInputActive(1, 0);
        }
    }
}

std::uint8_t CQVSArea::NextTransitionId()
{
    // The ids run 254, 255, 1 and skip 0, which stands for no transition once one has ended.
    m_nextTransitionId = m_nextTransitionId == 255 ? 1 : static_cast<std::uint8_t>(m_nextTransitionId + 1);
    return m_nextTransitionId;
}

// Effects at a place ------------------------------------------------------------

void CQVSArea::ApplyEffectAtPosition(CGameEffectData* effect, const Vector& position, const Vector& orientation)
{
    // Takes ownership: whatever is not released below is destroyed on return, which includes
    // effect types that have no case here.
    std::unique_ptr<CGameEffectData> owned(effect);
    if (!owned) {
        return;
    }
    switch (owned->type) {
    case kEffectAreaOfEffect: {
        auto* const object = new CQVSAreaOfEffectObject(kInvalidObjectId);
        object->SetCreator(owned->creatorId);
        // For a creator-bound effect the new object's id is noted on its creator, once, if the
        // creator still exists. Other effects leave the creator's list alone.
        if ((owned->subType & kSubTypeCreatorMask) == kSubTypeCreatorBound) {
            if (CQVSObject* const creator = FindServerObject(owned->creatorId)) {
                auto& list = creator->areaOfEffectIds;
                if (std::find(list.begin(), list.end(), object->GetId()) == list.end()) {
                    list.push_back(object->GetId());
                }
            }
        }
        object->SetAreaEffectId(owned->GetInt(0));
        object->SetDuration(owned->subType & kSubTypeDurationMask, owned->duration);
        object->SetOrientation(orientation);
        object->SetCastSpellId(owned->spellId);
        object->TakeScriptsOf(*owned);
        // Comes last, so the object has its creator, duration, spell and scripts before it enters
        // the area.
        object->AddToArea(this, 1, position);
        break;
    }
    case kEffectDamageAtLocation: {
        CQVSCreature* const creature = GetServerExoApp() != nullptr ? GetServerExoApp()->FindCreature(owned->creatorId) : nullptr;
        if (creature != nullptr) {
            // The damage is not dealt here: the effect is given this area and point and applied to
            // the creature that created it, which takes ownership. The values must be set before
            // the release, as the pointer is null afterwards. If the creator is no creature, or is
            // gone, the effect is dropped.
            owned->SetObjectId(0, GetId());
            owned->SetFloat(0, position.x);
            owned->SetFloat(1, position.y);
            owned->SetFloat(2, position.z);
            creature->ApplyGameEffect(owned.release(), 0, 0);
        }
        break;
    }
    case kEffectVisualEffect:
        BroadcastVisualEffect(owned->GetInt(0) & 0xFFFF, position);
        break;
    case kEffectLink: {
        // A link carries its effects: each takes the link's creator,
        // duration and spell and is placed here in its own right.
        owned->PropagateToLinked();
        CGameEffectData* const first = owned->GetLinkedEffect(0);
        CGameEffectData* const second = owned->GetLinkedEffect(1);
        // Cut from the link so that each recursive call is the sole owner of the effect it frees.
        // A linked effect that is itself a link is unpacked in the same way.
        owned->SetLinkedEffects(nullptr, nullptr);
        for (CGameEffectData* const linked : {first, second}) {
            if (linked != nullptr) {
                ApplyEffectAtPosition(linked, position, orientation);
            }
        }
        break;
    }
    default:
        break;
    }
}

// Uses the order by x to look only at a band of the list. With a radius of 10 the reach is 260, so
// for an effect at x 1000 the walk starts at the first object at 740 or beyond and ends after
// 1260. The distance test then drops objects inside the band that are too far off in y or z.
void CQVSArea::BroadcastVisualEffect(std::int32_t visualEffect, const Vector& position)
{
    CServerAppCore* const core = GetServerAppCore();
    CQVSMessage* const message = core != nullptr ? core->GetMessageObject() : nullptr;
    if (message == nullptr) {
        return;
    }
    const float reach = VisualEffectRadius(visualEffect) + kVisualEffectReach;
    std::int32_t index = 0;
    if (FindObjectIndexByX(index, position.x - reach) == 0) {
        return;
    }
    for (std::size_t at = static_cast<std::size_t>(index); at < m_objects.size(); ++at) {
        const CQVSObject* const object = FindServerObject(m_objects[at]);
        if (object == nullptr || object->GetPosition().x > position.x + reach) {
            break;
        }
        CQVSPlayer* const player = FindPlayerControlling(object->GetId());
        Vector offset = object->GetPosition();
        offset -= position;
        if (player != nullptr && offset.Magnitude() <= reach) {
            message->SendLocationEffect(player->GetPlayerId(), static_cast<std::uint16_t>(visualEffect), position);
        }
    }
}

// Small settings ----------------------------------------------------------------

void CQVSArea::SetRestrictMode(std::int32_t mode)
{
    // The party's stealth is cleared only on a change to a different mode other than 0. Setting
    // the same mode again, or going back to 0, just stores the value.
    if (mode != 0 && mode != m_restrictMode) {
        if (CServerAppCore* const core = GetServerAppCore()) {
            core->GetPartyState().ClearPartyStealth(0);
        }
    }
    m_restrictMode = mode;
}

void CQVSArea::SetStealthXPMax(std::uint32_t maximum)
{
    // Keeps the current amount within the maximum: with 50 left, a new maximum of 30 brings it
    // down to 30. Raising the maximum does not raise the current amount.
    if (maximum < m_stealthXPCurrent) {
        m_stealthXPCurrent = maximum;
    }
    m_stealthXPMax = maximum;
}

void CQVSArea::SetStealthXPCurrent(std::uint32_t current)
{
    m_stealthXPCurrent = std::min(m_stealthXPMax, current);
}

void CQVSArea::SetSunFogColor(const Vector& rgb)
{
    // Packs x into the lowest byte, then y, then z, cutting fractions off: (1.0, 0.5, 0.0) gives
    // 255, 127 and 0, or 0x007FFF. The components are expected within 0 to 1; the mask wraps
    // instead of limiting, so 2.0 becomes 510 and ends up as 254.
    const auto channel = [](float value) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(value * 255.0f)) & 0xFFu;
    };
    GetProperties().sunFogColor = channel(rgb.x) | channel(rgb.y) << 8 | channel(rgb.z) << 16;
}

// Pays out once: the amount and the enabled mark are both cleared at the end, so a second call
// gives nothing until both are set again. The creature only has to exist; the experience goes to
// the party as a whole.
void CQVSArea::AwardStealthXP(ObjectId creature)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || server->FindCreature(creature) == nullptr || m_stealthXPEnabled == 0 ||
        m_stealthXPCurrent == 0) {
        return;
    }
    server->GetCore()->GetPartyState().AwardPartyExperience(m_stealthXPCurrent, 1);
    if (CServerClientLink* const client = GetServerClientLink()) {
        client->AddStatusSummaryEvent(3, static_cast<std::int32_t>(m_stealthXPCurrent));
    }
    m_stealthXPCurrent = 0;
    m_stealthXPEnabled = 0;
}

// False means that the table is missing or the cell gave no number; callers should use the head
// only when the result is true.
bool CQVSArea::GetAppearanceHead(std::uint16_t appearance, std::int32_t& head)
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Appearance);
    return table != nullptr && table->GetIntAt(appearance, GetRulesColumn(RulesColumn::Appearance_NORMALHEAD), head);
}

void CQVSArea::MarkCreaturesWithHead(std::int32_t head)
{
    for (const ObjectId id : m_objects) {
        CQVSCreature* const creature = FindServerCreature(id);
        if (creature == nullptr) {
            continue;
        }
        // A disguised creature is matched by the head of its disguise, not by that of its own
        // appearance.
        const std::uint16_t row = creature->isDisguised != 0 ? creature->disguiseAppearance
                                                             : creature->GetStatistics().Appearance_Type;
        std::int32_t normalHead = 0;
        if (GetAppearanceHead(row, normalHead) && normalHead == head) {
            creature->headUpdateFlag = 1;
        }
    }
}

std::int32_t CQVSArea::CanPlaceMoreTraps() const
{
    std::int32_t count = 0;
    for (const ObjectId id : m_trappedObjects) {
        CQVSObject* const object = FindServerObject(id);
        const CQVSTrigger* const trigger = object != nullptr ? object->AsServerTrigger() : nullptr;
        // Only triggers set by the player's party count towards the limit. Other trapped objects,
        // and ids that no longer resolve, use up none of it.
        if (trigger != nullptr && trigger->setByPlayerParty != 0) {
            ++count;
        }
    }
    return count < kMaxPlayerTraps ? 1 : 0;
}

void CQVSArea::RemoveTrappedObject(ObjectId id)
{
    if (std::count(m_trappedObjects.begin(), m_trappedObjects.end(), id) == 1) {
        m_trappedObjects.erase(std::find(m_trappedObjects.begin(), m_trappedObjects.end(), id));
    }
}

CGameObject* CQVSArea::GetClientArea()
{
    // Looked up on first use and then kept. A failed look-up leaves the member null, so the next
    // call tries again. The destructor uses the kept pointer to undo the link from the other side.
    if (m_clientArea == nullptr) {
        if (CServerClientLink* const client = GetServerClientLink()) {
            m_clientArea = client->FindClientArea(ServerToClientObjectId(GetId()), this);
        }
    }
    return m_clientArea;
}

const C2DA* CQVSArea::SurfaceMaterialTable()
{
    return GetRulesTable(CQVRulesTableSet::SURFACEMAT);
}

// A missing table or an unreadable cell counts as radius 0, which leaves BroadcastVisualEffect
// with its fixed reach of 250.
float CQVSArea::VisualEffectRadius(std::int32_t visualEffect)
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::visualeffects);
    float radius = 0.0f;
    if (table == nullptr || !table->GetFloat(visualEffect, "RADIUS", radius)) {
        return 0.0f;
    }
    return radius;
}
