#include "server/app/CQVSModule.h"

#include <string>
#include <utility>

#include "exobase/CExoPathAliases.h"
#include "game/CGameObjectTable.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "script/CScriptVirtualMachine.h"
#include "server/commands/CScriptEventData.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaMap.h"

namespace {

constexpr std::uint16_t kScriptEventHeartbeat = 0;

// The module script each script event type runs.
constexpr std::pair<std::uint16_t, CQVSModule::Script> kScriptOfEventType[] = {
    {0, CQVSModule::kOnHeartbeat},       {10, CQVSModule::kOnPlayerDeath},   {11, CQVSModule::kOnUserDefined},
    {14, CQVSModule::kOnClientEnter},    {15, CQVSModule::kOnClientLeave},   {16, CQVSModule::kOnModuleStart},
    {17, CQVSModule::kOnModuleLoad},     {18, CQVSModule::kOnActivateItem},  {19, CQVSModule::kOnAcquireItem},
    {20, CQVSModule::kOnUnacquireItem},  {32, CQVSModule::kOnPlayerDying},   {33, CQVSModule::kOnSpawnButtonDown},
    {35, CQVSModule::kOnPlayerRest},     {37, CQVSModule::kOnPlayerLevelUp}, {38, CQVSModule::kOnEquipItem}};

} // namespace

CQVSModule::CQVSModule()
    : CGameObject(kObjectTypeModule, kInvalidObjectId), m_areaMap(std::make_unique<CQVSAreaMap>())
{
    RegisterInObjectTable();
}

CQVSModule::~CQVSModule()
{
    UnpinIfo();
    if (m_ownsArea && m_currentArea != nullptr) {
        CQVSArea* const area = m_currentArea;
        m_currentArea = nullptr;
        delete area;
    }
    if (!m_path.IsEmpty()) {
        RemoveModuleSources(m_path);
        m_path = CExoText();
    }
    // The core, not the server application: the core deletes the module
    // as the application goes away.
    if (CServerAppCore* const core = GetServerAppCore(); core != nullptr && core->objectTable) {
        CGameObject* holder = nullptr;
        core->objectTable->GetObject(GetId(), holder);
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
        SetId(id);
    }
}

void CQVSModule::ForgetArea(const CQVSArea* area)
{
    if (m_currentArea == area) {
        m_currentArea = nullptr;
        m_ownsArea = false;
    }
}

void CQVSModule::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t day, std::uint32_t time)
{
    if (kind == kEventSignalEvent && data != nullptr) {
        const auto* const event = static_cast<const CScriptEventData*>(data);
        // A signalled heartbeat counts as one: the next falls due six game
        // seconds after it.
        if (event->eventType == kScriptEventHeartbeat) {
            m_lastHeartbeatDay = day;
            m_lastHeartbeatTime = time;
        }
        const CExoText* script = nullptr;
        for (const auto& [type, index] : kScriptOfEventType) {
            if (type == event->eventType) {
                script = &m_scripts[index];
            }
        }
        CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
        if (script != nullptr && !script->IsEmpty() && machine != nullptr) {
            machine->RunNamedScript(*script, GetId(), 1);
        }
    }
    CQVSAIMaster::FreeEventData(kind, data);
}

std::int32_t CQVSModule::GetPrimaryPlayerIndex() const
{
    for (std::size_t index = 0; index < m_players.size(); ++index) {
        if (m_players[index].primary == 1) {
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

CExoText CQVSModule::GetNameWithoutAlias() const
{
    const std::string path = m_path.GetChars();
    const std::size_t colon = path.rfind(':');
    return colon == std::string::npos ? m_path : CExoText(path.substr(colon + 1).c_str());
}

void CQVSModule::WriteModuleInfo(CQVSMessage& message) const
{
    message.WriteText(AfterFirstColon(m_path), 32);
    message.WriteLocStringForPlayer(m_name, 0);
    message.WriteUInt8(m_minutesPerHour, 8);
    message.WriteResName(m_hakName, 16);
    message.WriteResName(CResName(m_startMovie), 16);
}

std::uint8_t CQVSModule::DayNightStateAt(std::uint8_t dawn, std::uint8_t dusk, std::uint8_t hour)
{
    if (dawn == dusk) {
        return kDay;
    }
    if (hour == dawn) {
        return kDawn;
    }
    if (hour == dusk) {
        return kDusk;
    }
    if (dawn < dusk) {
        return dawn < hour && hour < dusk ? kDay : kNight;
    }
    return hour > dawn || hour < dusk ? kDay : kNight;
}
