/*
 * Creates and tears down the module object and answers the events aimed at it. Construction files
 * the module in the object table; the destructor takes it out again and gives up the area it owns
 * and its resource sources. HandleEvent either resumes a script continuation, or copies a signal's
 * values into m_eventValues and then runs the script listed for the signal's type, which can read
 * them through GetEventValues. The remaining methods only answer from stored state or, for the
 * phase of day, from their arguments.
 */
#include "server/app/CQVSModule.h"

#include <string>
#include <utility>

#include "exobase/CExoPathAliases.h"
#include "game/CGameObjectTable.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModuleSaveState.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "script/CScriptContinuation.h"
#include "script/CScriptVirtualMachine.h"
#include "server/commands/CScriptEventData.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaMap.h"

namespace {

// The script event types the module keeps values of.
constexpr std::uint16_t kScriptEventHeartbeat = 0;
// The table below repeats these numbers as literals, so a changed number has to change in both
// places.
constexpr std::uint16_t kScriptEventDeath = 10;
constexpr std::uint16_t kScriptEventUserDefined = 11;
constexpr std::uint16_t kScriptEventPlayerEnter = 14;
constexpr std::uint16_t kScriptEventPlayerExit = 15;
constexpr std::uint16_t kScriptEventActivateItem = 18;
constexpr std::uint16_t kScriptEventAcquireItem = 19;
constexpr std::uint16_t kScriptEventLoseItem = 20;
constexpr std::uint16_t kScriptEventPlayerDying = 32;
constexpr std::uint16_t kScriptEventRespawnButton = 33;
constexpr std::uint16_t kScriptEventPlayerRest = 35;
constexpr std::uint16_t kScriptEventDestroyPlayerCreature = 36;
constexpr std::uint16_t kScriptEventPlayerLevelUp = 37;
constexpr std::uint16_t kScriptEventEquipItem = 38;

// The module script each script event type runs.
constexpr std::pair<std::uint16_t, CQVSModule::Script> kScriptOfEventType[] = {
    {0, CQVSModule::kOnHeartbeat},       {10, CQVSModule::kOnPlayerDeath},   {11, CQVSModule::kOnUserDefined},
    {14, CQVSModule::kOnClientEnter},    {15, CQVSModule::kOnClientLeave},   {16, CQVSModule::kOnModuleStart},
    {17, CQVSModule::kOnModuleLoad},     {18, CQVSModule::kOnActivateItem},  {19, CQVSModule::kOnAcquireItem},
    {20, CQVSModule::kOnUnacquireItem},  {32, CQVSModule::kOnPlayerDying},   {33, CQVSModule::kOnSpawnButtonDown},
    {35, CQVSModule::kOnPlayerRest},     {37, CQVSModule::kOnPlayerLevelUp}, {38, CQVSModule::kOnEquipItem}};

} // namespace

// The base starts with kInvalidObjectId because the real id comes from the object table. The area
// map is made here because GetAreaMap dereferences it without a check.
CQVSModule::CQVSModule()
    : CGameObject(kObjectTypeModule, kInvalidObjectId), m_areaMap(std::make_unique<CQVSAreaMap>())
{
    RegisterInObjectTable();
}

CQVSModule::~CQVSModule()
{
    // The pin a load may still hold goes first, before the sources and the binding of the
    // information file are released.
    UnpinIfo();
    if (m_ownsArea && m_currentArea != nullptr) {
        CQVSArea* const area = m_currentArea;
        // Cleared before the delete, so a ForgetArea call made while the area is being destroyed
        // finds no match and the module never points at a half-destroyed area.
        m_currentArea = nullptr;
        delete area;
    }
    // A module built outside a load has an empty path and so has no sources to remove.
    if (!m_path.IsEmpty()) {
        RemoveModuleSources(m_path);
        m_path = CExoText();
    }
    // The core, not the server application: the core deletes the module
    // as the application goes away.
    if (CServerAppCore* const core = GetServerAppCore(); core != nullptr && core->objectTable) {
        CGameObject* holder = nullptr;
        core->objectTable->GetObject(GetId(), holder);
        // The entry is removed only if it is this module's own. When registration failed, the id
        // is still kInvalidObjectId and another object's entry must not be taken out.
        if (holder == this) {
            core->objectTable->RemoveObject(GetId());
        }
    }
    SetIfoResName(CExoText(), 0);
}

void CQVSModule::RegisterInObjectTable()
{
    CServerExoApp* const server = GetServerExoApp();
    CGameObjectTable* const table = server != nullptr ? server->GetObjectTable() : nullptr;
    ObjectId id = kInvalidObjectId;
    if (table != nullptr && table->AddObject(id, this, 0) == CGameObjectTable::kResultOk) {
        // The id is taken only after a successful add; with no server, no table or a refused add
        // the module keeps kInvalidObjectId.
        SetId(id);
    }
}

void CQVSModule::ForgetArea(const CQVSArea* area)
{
    // A call about some other area leaves the current one and its ownership alone.
    if (m_currentArea == area) {
        m_currentArea = nullptr;
        // Ownership goes with the pointer, otherwise an area set later through SetCurrentArea
        // would be deleted by the destructor.
        m_ownsArea = false;
    }
}

void CQVSModule::HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day, std::uint32_t time)
{
    CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
    if (kind == kEventTimedEvent) {
        // A delayed or assigned command resumes with the module as self.
        std::unique_ptr<CScriptContinuation> continuation(static_cast<CScriptContinuation*>(data));
        // Without a script machine the continuation is dropped, and the unique_ptr deletes it on
        // return.
        if (continuation != nullptr && machine != nullptr) {
            machine->RunContinuation(std::move(continuation), GetId(), 1);
        }
        // The payload already belongs to the unique_ptr or to the machine, so it must not reach
        // FreeEventData below.
        return;
    }
    if (kind == kEventSignalEvent && data != nullptr) {
        const auto* const event = static_cast<const CScriptEventData*>(data);
        // Stored before the script runs, so the script reads this event's values and not those of
        // the previous one.
        StoreEventValues(*event, caller, day, time);
        const CExoText* script = nullptr;
        // Each type is listed once, so at most one script matches. Type 36 is not listed: it has
        // an effect in StoreEventValues but runs no script.
        for (const auto& [type, index] : kScriptOfEventType) {
            if (type == event->eventType) {
                script = &m_scripts[index];
            }
        }
        if (script != nullptr && !script->IsEmpty() && machine != nullptr) {
            machine->RunNamedScript(*script, GetId(), 1);
        }
    }
    // Freed last, since event points into the payload until here. Kinds other than the two handled
    // above also have their payload freed here.
    CQVSAIMaster::FreeEventData(kind, data);
}

// Values stay until the next event of the same type overwrites them; nothing here resets them.
// Some come from the event's data, others are the caller itself.
void CQVSModule::StoreEventValues(const CScriptEventData& event, ObjectId caller, std::uint32_t day,
                                  std::uint32_t time)
{
    EventValues& values = m_eventValues;
    switch (event.eventType) {
    case kScriptEventHeartbeat:
        // A signalled heartbeat counts as one: the next falls due six game
        // seconds after it.
        m_lastHeartbeatDay = day;
        m_lastHeartbeatTime = time;
        break;
    case kScriptEventDeath:
        values.deadPlayer = caller;
        break;
    case kScriptEventUserDefined:
        values.userDefinedNumber = event.GetInt(0);
        break;
    case kScriptEventPlayerEnter:
        values.enteringObject = event.GetObjectId(0);
        break;
    case kScriptEventPlayerExit:
        values.leavingObject = event.GetObjectId(0);
        break;
    case kScriptEventActivateItem:
        // The array sizes set how much is read: object ids 0 to 3 and floats 0 to 2.
        for (std::size_t index = 0; index < values.activationObjects.size(); ++index) {
            values.activationObjects[index] = event.GetObjectId(static_cast<std::int32_t>(index));
        }
        for (std::size_t index = 0; index < values.activationFloats.size(); ++index) {
            values.activationFloats[index] = event.GetFloat(static_cast<std::int32_t>(index));
        }
        break;
    case kScriptEventAcquireItem:
        values.acquisitionObjects = {event.GetObjectId(0), event.GetObjectId(1)};
        break;
    case kScriptEventLoseItem:
        // The item comes from the event's data, while its loser is the caller.
        values.lostItem = event.GetObjectId(0);
        values.itemLoser = caller;
        break;
    case kScriptEventPlayerDying:
        values.dyingPlayer = caller;
        break;
    case kScriptEventRespawnButton:
        values.respawnObject = caller;
        break;
    case kScriptEventPlayerRest:
        values.restingObject = caller;
        values.restValue = static_cast<std::uint8_t>(event.GetInt(0));
        break;
    case kScriptEventDestroyPlayerCreature:
        // The player's creature leaves the object table; whoever holds it
        // deletes it.
        if (CServerExoApp* const server = GetServerExoApp();
            server != nullptr && server->FindCreature(caller) != nullptr) {
            server->GetObjectTable()->RemoveObject(caller);
        }
        break;
    case kScriptEventPlayerLevelUp:
        values.levelledObject = caller;
        break;
    case kScriptEventEquipItem:
        values.equippedItem = event.GetObjectId(0);
        break;
    // Types 16 and 17 end here: their scripts run, but they leave no values.
    default:
        break;
    }
}

std::int32_t CQVSModule::GetPrimaryPlayerIndex() const
{
    for (std::size_t index = 0; index < m_players.size(); ++index) {
        // Only the exact value 1 counts, and the first such entry wins.
        if (m_players[index].primary == 1) {
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

CExoText CQVSModule::GetNameWithoutAlias() const
{
    const std::string path = m_path.GetChars();
    // The last colon decides: "A:B:town" gives "town", whereas WriteModuleInfo cuts after the
    // first colon. A path without a colon is returned whole.
    const std::size_t colon = path.rfind(':');
    return colon == std::string::npos ? m_path : CExoText(path.substr(colon + 1).c_str());
}

void CQVSModule::WriteModuleInfo(CQVSMessage& message) const
{
    // The order and widths of these writes are the message's layout, so whatever reads the
    // announcement must change together with them.
    message.WriteText(AfterFirstColon(m_path), 32);
    message.WriteLocStringForPlayer(m_name, 0);
    message.WriteUInt8(m_minutesPerHour, 8);
    message.WriteResName(m_hakName, 16);
    message.WriteResName(CResName(m_startMovie), 16);
}

std::uint8_t CQVSModule::DayNightStateAt(std::uint8_t dawn, std::uint8_t dusk, std::uint8_t hour)
{
    // Tested first, so equal hours give day even at that very hour; the member defaults, both 0,
    // fall here.
    if (dawn == dusk) {
        return kDay;
    }
    if (hour == dawn) {
        return kDawn;
    }
    if (hour == dusk) {
        return kDusk;
    }
    // The boundary hours are already answered, so strict comparisons suffice. With dawn 6 and dusk
    // 18, hour 12 is day and hour 3 is night.
    if (dawn < dusk) {
        return dawn < hour && hour < dusk ? kDay : kNight;
    }
    // Here the day wraps past midnight, so one side is enough. With dawn 20 and dusk 4, hours 23
    // and 2 are day and hour 12 is night.
    return hour > dawn || hour < dusk ? kDay : kNight;
}
