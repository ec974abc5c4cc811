/*
 * Gives the server a single front door: free functions reach the registered CServerExoApp through
 * g_server, and its methods pass the work on to the CServerAppCore held in m_core. Session,
 * module, pause and player state lives in that core, so many getters and setters here are plain
 * reads and writes of its fields. Object lookups go from an id through the object table to a type
 * check and then a conversion, with null as the answer for a miss. On top of these lookups sit a
 * few operations with logic of their own, such as party leadership, faction lookup, creature
 * placement and floor queries on the current area. Some methods take client ids and convert them
 * first, while others expect server ids, so check which kind a caller holds.
 */
#include "server/app/CServerExoApp.h"

#include <algorithm>
#include <vector>

#include "game/CGameObjectTable.h"
#include "game/CQVParty.h"
#include "resources/CExoLocText.h"
#include "server/app/CAppLoadRequest.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerHostLink.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVSSysAdmin.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSEncounter.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSRoom.h"

namespace {

// Not an owner: the constructor stores the instance here and the destructor takes it out again. It
// is null outside that lifetime, which is why the free functions below test it before each use.
CServerExoApp* g_server = nullptr;

// The object of the id when its type code is the one asked for.
CGameObject* FindOfType(const CServerExoApp& server, ObjectId id, std::uint8_t type)
{
    CGameObject* const object = server.FindGameObject(id);
    // The type code is compared before a caller converts the object, so the id of a door handed to
    // FindCreature gives null even though the object exists. An unknown id gives the same null,
    // and callers can't tell the two cases apart.
    return object != nullptr && object->GetObjectType() == type ? object : nullptr;
}

} // namespace

// Null until a server has been constructed and again after it is destroyed, so callers must test
// the result.
CServerExoApp* GetServerExoApp()
{
    return g_server;
}

// These free finders let code without a server pointer look up objects by server id. Null means
// either that no server is registered or that the lookup failed.
CQVSObject* FindServerObject(ObjectId id)
{
    return g_server != nullptr ? g_server->FindServerObject(id) : nullptr;
}

CQVSCreature* FindServerCreature(ObjectId id)
{
    return g_server != nullptr ? g_server->FindCreature(id) : nullptr;
}

CQVSItem* FindServerItem(ObjectId id)
{
    return g_server != nullptr ? g_server->FindItem(id) : nullptr;
}

CQVSArea* FindServerArea(ObjectId id)
{
    return g_server != nullptr ? g_server->FindArea(id) : nullptr;
}

CQVSAIMaster* GetServerAIMaster()
{
    return g_server != nullptr ? g_server->GetAIMaster() : nullptr;
}

CQVSModule* GetServerModule()
{
    return g_server != nullptr ? g_server->GetModule() : nullptr;
}

CQVSMessage* GetServerMessages()
{
    return g_server != nullptr ? g_server->GetMessageObject() : nullptr;
}

// m_core is built in the initializer list, before the body registers the instance. Code that runs
// inside the core's constructor therefore can't reach this object through GetServerExoApp yet.
CServerExoApp::CServerExoApp() : m_core(std::make_unique<CServerAppCore>())
{
    g_server = this;
}

// Members are destroyed after this body has run, so g_server is already cleared by the time m_core
// goes. The comparison leaves the pointer alone when a later instance has registered itself in the
// meantime.
CServerExoApp::~CServerExoApp()
{
    // Objects deleted with the core find no server to unregister from.
    if (g_server == this) {
        g_server = nullptr;
    }
}

void CServerExoApp::StartUp()
{
    // The core receives this object as an argument here, since its constructor was given no link
    // back to it.
    m_core->StartUp(this);
}

std::int32_t CServerExoApp::LoadGlobalCatalogue()
{
    return m_core->LoadGlobalsCatalogue();
}

void CServerExoApp::PrepareStop()
{
    m_core->PrepareShutdown();
}

void CServerExoApp::TearDown()
{
    m_core->TearDown();
}

std::int32_t CServerExoApp::RunTick()
{
    // Counted before the core runs, so the tick in progress is already included: during the first
    // call the counter stands one above its starting value.
    ++m_ticks;
    return m_core->RunTick();
}

std::int32_t CServerExoApp::SaveGame(std::int32_t slot, const CExoText& name, CQVSClient* player, std::int32_t)
{
    // Must come before the cast below: a slot of -1 would turn into 4294967295 as an unsigned
    // number and reach the core as a huge slot index.
    if (slot < 0) {
        return 0;
    }
    return m_core->SaveGame(static_cast<std::uint32_t>(slot), name, player != nullptr ? player->AsPlayer() : nullptr)
               ? 1
               : 0;
}

bool CServerExoApp::LoadGame(std::int32_t number, const CExoText& saveName, const CExoText& moduleName,
                             CQVSClient* player)
{
    // Unlike SaveGame, the number is passed on signed and unchecked, so negative values reach the
    // core. A null player is passed on as null.
    return m_core->LoadGame(number, saveName, moduleName, player != nullptr ? player->AsPlayer() : nullptr);
}

bool CServerExoApp::EndGameAndLoadModule(const CExoText& name)
{
    return m_core->ResumeModuleChange(name);
}

bool CServerExoApp::ChangeModule(const CExoText& name)
{
    return m_core->ChangeModule(name);
}

void CServerExoApp::SetLoadingFromSave(std::int32_t flag)
{
    // Stored as given. The core field is shared state, so the value stays until something writes
    // it again.
    m_core->loadingFromSave = flag;
}

bool CServerExoApp::LoadGlobalVariables()
{
    return m_core->globals.Load();
}

bool CServerExoApp::CreatePlayerCreature(CQVSPlayer* player)
{
    // The null test comes first because the core takes the player by reference. A null player
    // counts as a failed entry.
    return player != nullptr && m_core->EnterArea(*player);
}

void CServerExoApp::PlacePlayer(CQVSPlayer* player)
{
    if (player != nullptr) {
        m_core->PlacePlayer(*player);
    }
}

std::int32_t CServerExoApp::StartPlayerCharacter(CQVSPlayer* player, std::int32_t reload)
{
    // With no player the answer is 0 and the core isn't called; otherwise the result is the core's
    // own.
    return player != nullptr ? m_core->EnterPlayerIntoGame(*player, reload) : 0;
}

void CServerExoApp::DropPlayers(std::int32_t notify, std::int32_t recordAll)
{
    // Any nonzero value counts as true, so 2 and -1 act like 1 for both switches.
    m_core->StartShutdown(notify != 0, recordAll != 0);
}

bool CServerExoApp::SaveCharacter(CQVSPlayer* player)
{
    // Goes straight to the player object and doesn't pass through the core. A null player reports
    // false, the same as a save that failed.
    return player != nullptr && player->SaveCharacter();
}

CNetLayer* CServerExoApp::GetNetLayer() const
{
    return m_core->GetNetLayer();
}

std::int32_t CServerExoApp::HandleMessage(std::uint32_t playerId, const std::uint8_t* payload, std::uint32_t length,
                                          std::int32_t sessionFlag)
{
    return m_core->HandleNetMessage(playerId, payload, length, sessionFlag);
}

void CServerExoApp::HandlePlayerConnection(std::uint32_t playerId, std::int32_t event)
{
    m_core->HandlePlayerConnection(playerId, event);
}

bool CServerExoApp::IsReady() const
{
    // Ready here means that the core reports an active request; no flag of its own is kept for it.
    return m_core->IsRequestActive();
}

std::uint32_t CServerExoApp::GetStartTicks() const
{
    const CServerHostLink* const host = GetServerHostLink();
    // Without a host link the answer is 0, so a caller computing elapsed time from it should allow
    // for that case.
    return host != nullptr ? host->GetStartTicks() : 0;
}

const CExoLocText* CServerExoApp::GetModuleDescription() const
{
    const CQVSModule* const module = GetModule();
    // The pointer refers to text reached through the current module, so fetch it again after a
    // module change instead of storing it.
    return module != nullptr ? &module->GetDescription() : nullptr;
}

CGameObjectTable* CServerExoApp::GetObjectTable() const
{
    // Borrowed pointer: the core keeps ownership, so callers must not delete it.
    return m_core->objectTable.get();
}

CQVSAIMaster* CServerExoApp::GetAIMaster() const
{
    return m_core->aiMaster.get();
}

CQVSMessage* CServerExoApp::GetMessageObject() const
{
    return m_core->GetMessageObject();
}

CQVServerInfo* CServerExoApp::GetServerOptions() const
{
    return m_core->GetServerInfo();
}

CQVSFactionRegistry* CServerExoApp::GetFactionRegistry() const
{
    return m_core->GetFactionRegistry();
}

CQVScriptGlobals* CServerExoApp::GetScriptGlobals() const
{
    return &m_core->globals;
}

CQVWorldClock* CServerExoApp::GetMainClock() const
{
    return m_core->mainClock.get();
}

CQVWorldClock* CServerExoApp::GetPauseClock1() const
{
    // The numbering is shifted by one against the core: pause clock 1 is the core's clock 2, and
    // pause clock 2 is its clock 3.
    return m_core->GetClock2();
}

CQVWorldClock* CServerExoApp::GetPauseClock2() const
{
    return m_core->GetClock3();
}

const std::list<std::unique_ptr<CQVSPlayer>>& CServerExoApp::GetPlayers() const
{
    return m_core->GetPlayers();
}

const std::list<std::unique_ptr<CQVSSysAdmin>>& CServerExoApp::GetSysAdmins() const
{
    return m_core->GetSysAdmins();
}

CGameObject* CServerExoApp::FindGameObject(ObjectId id) const
{
    // Starts as null so that a lookup that writes nothing, or a missing table, reads as not found.
    // The table's return value is not consulted; the pointer alone carries the answer.
    CGameObject* object = nullptr;
    if (CGameObjectTable* const table = GetObjectTable()) {
        table->GetObject(id, object);
    }
    return object;
}

CQVSObject* CServerExoApp::FindServerObject(ObjectId id) const
{
    CGameObject* const object = FindGameObject(id);
    // No type code is compared here, in contrast to the typed finders: the object's own conversion
    // decides whether it counts as a server object.
    return object != nullptr ? object->AsServerObject() : nullptr;
}

void CServerExoApp::RequestConversationSkip(ObjectId serverId)
{
    // The id is used as a server id without conversion. Nothing happens when the object is unknown
    // or has no dialog, so a late skip request after a conversation has ended has no effect.
    CQVSObject* const object = FindServerObject(serverId);
    if (object != nullptr && object->GetDialog() != nullptr)
        object->SkipConversationLine();
}

CQVSArea* CServerExoApp::FindArea(ObjectId id) const
{
    return m_core->FindArea(id);
}

void CServerExoApp::ResetAreaCache()
{
    m_core->ResetAreaCache();
}

CQVSCreature* CServerExoApp::FindCreature(ObjectId id) const
{
    CGameObject* const object = FindOfType(*this, id, kObjectTypeCreature);
    // Two checks stack up here: the type code has to match and the conversion has to succeed. The
    // other typed finders below follow the same pattern with their own type code.
    return object != nullptr ? object->AsServerCreature() : nullptr;
}

CQVSItem* CServerExoApp::FindItem(ObjectId id) const
{
    CGameObject* const object = FindOfType(*this, id, kObjectTypeItem);
    return object != nullptr ? object->AsServerItem() : nullptr;
}

CQVSTrigger* CServerExoApp::FindTrigger(ObjectId id) const
{
    CGameObject* const object = FindOfType(*this, id, kObjectTypeTrigger);
    return object != nullptr ? object->AsServerTrigger() : nullptr;
}

CQVSPlaceable* CServerExoApp::FindPlaceable(ObjectId id) const
{
    CGameObject* const object = FindOfType(*this, id, kObjectTypePlaceable);
    return object != nullptr ? object->AsServerPlaceable() : nullptr;
}

CQVSDoor* CServerExoApp::FindDoor(ObjectId id) const
{
    CGameObject* const object = FindOfType(*this, id, kObjectTypeDoor);
    return object != nullptr ? object->AsServerDoor() : nullptr;
}

CQVSAreaOfEffectObject* CServerExoApp::FindAreaOfEffect(ObjectId id) const
{
    CGameObject* const object = FindOfType(*this, id, kObjectTypeAreaOfEffect);
    return object != nullptr ? object->AsServerAreaOfEffect() : nullptr;
}

CQVSWaypoint* CServerExoApp::FindWaypoint(ObjectId id) const
{
    CGameObject* const object = FindOfType(*this, id, kObjectTypeWaypoint);
    return object != nullptr ? object->AsServerWaypoint() : nullptr;
}

CQVSEncounter* CServerExoApp::FindEncounter(ObjectId id) const
{
    CGameObject* const object = FindOfType(*this, id, kObjectTypeEncounter);
    return object != nullptr ? object->AsServerEncounter() : nullptr;
}

CQVSStore* CServerExoApp::FindStore(ObjectId id) const
{
    CGameObject* const object = FindOfType(*this, id, kObjectTypeStore);
    return object != nullptr ? object->AsServerStore() : nullptr;
}

CQVSSoundObject* CServerExoApp::FindSoundObject(ObjectId id) const
{
    CGameObject* const object = FindOfType(*this, id, kObjectTypeSoundObject);
    return object != nullptr ? object->AsServerSoundObject() : nullptr;
}

CQVSPlayer* CServerExoApp::FindPlayerByObjectId(ObjectId id) const
{
    return m_core->FindPlayerByObjectId(id);
}

CQVSClient* CServerExoApp::FindClientByPlayerId(std::uint32_t playerId, std::int32_t selector)
{
    // The selector is handed on untouched; its meaning is settled in the core.
    return m_core->FindClientByPlayerId(playerId, selector);
}

ObjectId CServerExoApp::GetPlayerCreatureId()
{
    return m_core->GetPlayerCreatureId();
}

std::int32_t CServerExoApp::GetPlayerLanguage(std::uint32_t playerId) const
{
    return m_core->GetPlayerLanguage(playerId);
}

ObjectId CServerExoApp::GetFirstPlayerObjectId()
{
    return m_core->GetFirstPlayerObjectId();
}

// No position is passed in, so the caller doesn't hold the place in the walk. Begin with
// GetFirstPlayerObjectId, and avoid starting a second walk inside a running one.
ObjectId CServerExoApp::GetNextPlayerObjectId()
{
    return m_core->GetNextPlayerObjectId();
}

ObjectId CServerExoApp::GetFirstPlayerCharacter()
{
    return m_core->GetFirstPlayerCharacter();
}

ObjectId CServerExoApp::GetNextPlayerCharacter()
{
    return m_core->GetNextPlayerCharacter();
}

void CServerExoApp::AddPendingPlayerId(std::uint32_t playerId)
{
    m_core->AddWaitingPlayer(playerId);
}

void CServerExoApp::RequestCharacterSave()
{
    // Only raises the request; the characters are not saved during this call. Asking twice before
    // it is handled leaves the field at 1, so repeated requests merge into one.
    m_core->saveCharactersRequested = 1;
}

CExoText CServerExoApp::GetConnectionStatusText() const
{
    return m_core->GetStatusText();
}

bool CServerExoApp::IsPartyMember(ObjectId id)
{
    // Rejected first so that an invalid id can't match an equally invalid one returned by the
    // lookups below.
    if (id == kInvalidObjectId) {
        return false;
    }
    // Server-side knowledge is asked first: the player's own creature, then the party state. The
    // client link's list is fetched only when both say no.
    if (id == GetPlayerCreatureId() || GetPartyState().IsNPCPartyMember(id)) {
        return true;
    }
    const CServerClientLink* const link = GetServerClientLink();
    // Without a link the list is empty, the search ends at once and the answer is false.
    const std::vector<ObjectId> members = link != nullptr ? link->GetPartyMemberIds() : std::vector<ObjectId>();
    return std::find(members.begin(), members.end(), id) != members.end();
}

CQVSPartyState& CServerExoApp::GetPartyState() const
{
    return m_core->GetPartyState();
}

std::int32_t CServerExoApp::FirstPlayerCharacterMember(const CQVParty& formation)
{
    // The lead goes to the first player character among the leader and the
    // next two members.
    constexpr std::int32_t kLeadCandidates = 3;
    const CServerExoApp* const server = GetServerExoApp();
    // Stops at three members or at the end of a smaller formation, whichever comes first. With a
    // companion at 0 and player characters at 1 and 2, the result is 1. With the first player
    // character at index 3, it is never looked at and the result is -1.
    for (std::int32_t index = 0; server != nullptr && index < kLeadCandidates && index < formation.GetMemberCount();
         ++index) {
        // Formations hold client ids, while FindCreature works on server ids, so each member is
        // converted before the lookup.
        const CQVSCreature* const creature = server->FindCreature(ClientToServerObjectId(formation.GetMemberId(index)));
        if (creature != nullptr && creature->IsPlayerCharacter()) {
            return index;
        }
    }
    return -1;
}

// Changes the formation first and then brings the server's party state and the player's controlled
// creature into line with whoever stands at index 0. The selector is either one of the two named
// constants or a plain member index.
bool CServerExoApp::HandFormationLeadership(CQVParty& formation, std::int32_t selector)
{
    // Taken before any change, as the return value compares it with the leader afterwards. Both
    // are client ids, so they can be compared directly.
    const ObjectId before = formation.GetMemberId(0);
    if (selector == kNextFormationMember) {
        formation.HandLeadershipToNext();
    } else {
        const std::int32_t index =
            selector == kFirstPlayerCharacterMember ? FirstPlayerCharacterMember(formation) : selector;
        // The index can be -1 here when the search found no player character among the candidates.
        formation.HandLeadership(index);
    }
    // Read again after the handover, since index 0 may now hold another member. The code below
    // runs even when the leader stayed the same, so the server side is synchronised either way.
    const ObjectId serverId = ClientToServerObjectId(formation.GetMemberId(0));
    if (FindCreature(serverId) != nullptr) {
        GetPartyState().SetLeaderByCreature(serverId);
        if (CQVSPlayer* const player = FindPlayerByObjectId(GetPlayerCreatureId())) {
            player->SetControlledCreature(serverId);
        }
    }
    // True only if index 0 really holds a different id now. Choosing the member who already leads
    // gives false, although the party state was still updated.
    return formation.GetMemberId(0) != before;
}

CQVSModule* CServerExoApp::GetModule() const
{
    // Null when the core holds no module, so callers test it. The pointer is borrowed and
    // shouldn't be kept across an unload.
    return m_core->module.get();
}

CExoText CServerExoApp::GetModuleName() const
{
    return m_core->GetModuleName();
}

std::int32_t CServerExoApp::GetSessionState() const
{
    return m_core->gameState;
}

std::int32_t CServerExoApp::GetCheatsEnabled() const
{
    return m_core->cheatsEnabled;
}

void CServerExoApp::SetCheatsEnabled(std::int32_t enabled)
{
    m_core->cheatsEnabled = enabled;
}

bool CServerExoApp::LoadModule(const CExoText& name)
{
    return m_core->LoadModule(name, nullptr);
}

std::int32_t CServerExoApp::LookUpModuleFile(const CExoText& name) const
{
    return m_core->LookUpModuleFile(name);
}

std::int32_t CServerExoApp::UnloadModule()
{
    return m_core->UnloadModule();
}

bool CServerExoApp::RunModule()
{
    return m_core->RunModule();
}

bool CServerExoApp::IsModuleLoadInProgress() const
{
    // Any nonzero flag counts as in progress; SetModuleLoadInProgress writes the raw value to the
    // same field.
    return m_core->loadingFlag != 0;
}

void CServerExoApp::SetModuleLoadInProgress(std::int32_t flag)
{
    m_core->loadingFlag = flag;
}

std::int32_t CServerExoApp::GetPlayerPlacementFlag() const
{
    return m_core->playerPlacementFlag;
}

void CServerExoApp::SetPlayerPlacementFlag(std::int32_t flag)
{
    m_core->playerPlacementFlag = flag;
}

void CServerExoApp::SetModuleChangePending(std::int32_t pending)
{
    m_core->moduleChangePending = pending;
}

std::int32_t CServerExoApp::IsModuleChangePending() const
{
    return m_core->moduleChangePending;
}

void CServerExoApp::SetNextModuleName(const CExoText& name)
{
    m_core->nextModuleName = name;
}

const CExoText& CServerExoApp::GetNextModuleName() const
{
    // Returns a reference to the core's own text, not a copy. A later SetNextModuleName changes
    // what a held reference shows, so copy it if the old name is still needed.
    return m_core->nextModuleName;
}

void CServerExoApp::SetNextModuleWaypoint(const CExoText& waypoint)
{
    m_core->nextModuleWaypoint = waypoint;
}

const CExoText& CServerExoApp::GetNextModuleWaypoint() const
{
    return m_core->nextModuleWaypoint;
}

void CServerExoApp::SetSavedCalendar(std::uint32_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour,
                                     std::uint16_t minute, std::uint16_t second, std::uint16_t millisecond)
{
    // The values are assigned by position, so this order has to match the field order of
    // ModuleDate. Month, day and hour share one type, and swapping them would still compile.
    m_core->nextModuleDate = {year, month, day, hour, minute, second, millisecond};
}

void CServerExoApp::GetSavedCalendar(std::uint32_t& year, std::uint8_t& month, std::uint8_t& day, std::uint8_t& hour,
                                     std::uint16_t& minute, std::uint16_t& second, std::uint16_t& millisecond) const
{
    const CServerAppCore::ModuleDate& date = m_core->nextModuleDate;
    // Read back by field name, so the getter doesn't depend on the order of the fields. All seven
    // outputs are overwritten on each call.
    year = date.year;
    month = date.month;
    day = date.day;
    hour = date.hour;
    minute = date.minute;
    second = date.second;
    millisecond = date.millisecond;
}

void CServerExoApp::SetSavedPauseDay(std::uint32_t day)
{
    // The day and the time of day are kept in separate fields from the saved calendar, so setting
    // one leaves the other as it was. Code that carries time over to the next module has to set
    // each of them.
    m_core->nextModuleDay = day;
}

std::uint32_t CServerExoApp::GetSavedPauseDay() const
{
    return m_core->nextModuleDay;
}

void CServerExoApp::SetSavedPauseTime(std::uint32_t time)
{
    m_core->nextModuleTimeOfDay = time;
}

std::uint32_t CServerExoApp::GetSavedPauseTime() const
{
    return m_core->nextModuleTimeOfDay;
}

void CServerExoApp::RequestAutoSave()
{
    // Sets a request that IsAutoSaveRequested can read; no save runs inside this call.
    m_core->autoSaveRequested = 1;
}

bool CServerExoApp::IsAutoSaveRequested() const
{
    return m_core->autoSaveRequested != 0;
}

void CServerExoApp::SetSaveGameName(const CExoText& name)
{
    m_core->saveGameName = name;
}

void CServerExoApp::SetModuleTransitionFlag(std::int32_t flag)
{
    m_core->transitionNoticePending = flag;
}

void CServerExoApp::SetPendingDialogName(const CExoText& name)
{
    m_core->pendingDialogName = name;
}

const CExoText& CServerExoApp::GetPendingDialogName() const
{
    return m_core->pendingDialogName;
}

void CServerExoApp::SetDialogEventFlag(std::int32_t value)
{
    m_core->dialogEventFlag = value;
}

std::int32_t CServerExoApp::GetDialogEventFlag() const
{
    return m_core->dialogEventFlag;
}

void CServerExoApp::SetDialogEventValue(std::int32_t value)
{
    m_core->dialogEventValue = value;
}

std::int32_t CServerExoApp::GetDialogEventValue() const
{
    return m_core->dialogEventValue;
}

std::int32_t CServerExoApp::GetScriptValue() const
{
    return m_core->scriptValue;
}

void CServerExoApp::SetScriptValue(std::int32_t value)
{
    m_core->scriptValue = value;
}

std::int32_t CServerExoApp::GetDebugOptions() const
{
    return m_core->debugMode;
}

void CServerExoApp::SetDebugOptions(std::int32_t value)
{
    m_core->debugMode = value;
}

bool CServerExoApp::IsDebugMode() const
{
    // Shares its field with GetDebugOptions and SetDebugOptions. After SetDebugOptions(4), the
    // options read back as 4 and this returns true; a value of 0 turns it off.
    return m_core->debugMode != 0;
}

bool CServerExoApp::IsNoDamageOn() const
{
    return m_core->noDamage != 0;
}

void CServerExoApp::SetNoDamage(std::int32_t value)
{
    m_core->noDamage = value;
}

bool CServerExoApp::IsPaused(std::uint8_t bit) const
{
    return m_core->IsPaused(bit);
}

void CServerExoApp::ChangePauseBit(std::uint8_t bit, bool on)
{
    m_core->ChangePauseBit(bit, on);
}

void CServerExoApp::TogglePause(std::uint8_t bit)
{
    // Reads the current state and asks for the opposite, going through ChangePauseBit so that a
    // toggle takes the same route as an explicit change.
    ChangePauseBit(bit, !IsPaused(bit));
}

std::int32_t CServerExoApp::GetActivePauseKind() const
{
    return m_core->GetPauseMode();
}

// Flags containing neither the player nor the effect bit change nothing and give no sign of it to
// the caller.
void CServerExoApp::AddToPauseList(ObjectId id, std::uint8_t flags)
{
    if ((flags & CServerAppCore::kPlayerPause) != 0) {
        m_core->AddPauseExemptObject(id, CServerAppCore::kPlayerPause);
    } else if ((flags & CServerAppCore::kEffectPause) != 0) {
        m_core->AddPauseExemptObject(id, CServerAppCore::kEffectPause);
    }
}

void CServerExoApp::RemoveFromPauseList(ObjectId id, std::uint8_t flags)
{
    if ((flags & CServerAppCore::kEffectPause) != 0) {
        m_core->RemovePauseExemptObject(id, CServerAppCore::kEffectPause);
    } else if ((flags & CServerAppCore::kPlayerPause) != 0) {
        m_core->RemovePauseExemptObject(id, CServerAppCore::kPlayerPause);
    }
}

const std::vector<ObjectId>* CServerExoApp::GetActivePauseList() const
{
    return m_core->GetActivePauseExemptList();
}

CQVWorldClock* CServerExoApp::GetClockForObject(const CQVSObject* object) const
{
    // A null object is turned into the invalid id, which leaves the choice of clock for that case
    // to the core.
    return m_core->GetClockForObject(object != nullptr ? object->GetId() : kInvalidObjectId);
}

CQVWorldClock* CServerExoApp::GetClockForObject(ObjectId id) const
{
    return m_core->GetClockForObject(id);
}

bool CServerExoApp::GetObjectFactionId(ObjectId id, std::int32_t& faction) const
{
    // Creatures carry their faction in their statistics; doors, encounters,
    // placeables and triggers their own field, tried in that order. Other
    // objects (items, waypoints, areas, ...) have no faction: they answer
    // false and leave the out value as it was, as an unknown id does.
    CQVSObject* const object = FindServerObject(id);
    if (object == nullptr) {
        return false;
    }
    // Creatures go through FindCreature, which looks the id up again and checks the type code. The
    // branches after it use the conversions on the object already found, each falling through on
    // null.
    if (const CQVSCreature* const creature = FindCreature(id)) {
        faction = creature->GetStatistics().FactionID;
    } else if (const CQVSDoor* const door = object->AsServerDoor()) {
        faction = static_cast<std::int32_t>(door->faction);
    } else if (const CQVSEncounter* const encounter = object->AsServerEncounter()) {
        faction = static_cast<std::int32_t>(encounter->faction);
    } else if (const CQVSPlaceable* const placeable = object->AsServerPlaceable()) {
        faction = static_cast<std::int32_t>(placeable->faction);
    } else if (const CQVSTrigger* const trigger = object->AsServerTrigger()) {
        faction = static_cast<std::int32_t>(trigger->faction);
    } else {
        return false;
    }
    return true;
}

bool CServerExoApp::HasQueuedActions(ObjectId clientId) const
{
    // Takes a client id and converts it first. False covers both an empty queue and an id that
    // belongs to no creature.
    const CQVSCreature* const creature = FindCreature(ServerIdFromClientId(clientId));
    return creature != nullptr && !creature->GetActionQueue().empty();
}

void CServerExoApp::SetCreaturePosition(ObjectId clientId, const Vector& position, const Vector& orientation)
{
    CQVSCreature* const creature = FindCreature(ServerIdFromClientId(clientId));
    if (creature == nullptr) {
        return;
    }
    // Also addressed by client id. Position is set before orientation, and an unknown creature was
    // already turned away above, so neither is applied in that case.
    creature->SetPosition(position, 1, 0);
    creature->SetOrientation(orientation);
}

bool CServerExoApp::CanCreatureStandAt(ObjectId id, const Vector& point)
{
    CQVSCreature* const creature = FindCreature(id);
    // The area is the creature's own, not the module's current one. It can be non-null only if the
    // creature was found, so testing the area alone also protects the use of creature in the next
    // line.
    CQVSArea* const area = creature != nullptr ? FindArea(creature->GetAreaId()) : nullptr;
    return area != nullptr && area->CanStandAt(point, &creature->GetPathSearch()) != 0;
}

bool CServerExoApp::FindPlacementNear(Vector& out, ObjectId id, std::int32_t reachable, const Vector& point,
                                      float radius)
{
    CQVSCreature* const creature = FindCreature(id);
    CQVSArea* const area = creature != nullptr ? FindArea(creature->GetAreaId()) : nullptr;
    // The area takes these arguments in another order: the point first and the output fourth.
    // Without a creature or an area the call is skipped and out keeps its old contents, so read it
    // only after a true result.
    return area != nullptr &&
           area->FindStandingSpotNear(point, &creature->GetPathSearch(), reachable, out, radius) != 0;
}

Vector CServerExoApp::QueryAreaPoint(const Vector& point) const
{
    const CQVSModule* const module = GetModule();
    const CQVSArea* const area = module != nullptr ? module->GetCurrentArea() : nullptr;
    if (area == nullptr) {
        // The origin stands for no current area. It can't be told apart from a real point at zero,
        // so callers that care should check the module first.
        return Vector{0.0f, 0.0f, 0.0f};
    }
    // Keeps x and y and replaces z with the area's height. For a point (3, 4, 9) over ground at
    // 1.5, the result is (3, 4, 1.5).
    return Vector{point.x, point.y, area->GetHeightAt(point, 0)};
}

std::int32_t CServerExoApp::FindRoomAt(const Vector& point) const
{
    const CQVSModule* const module = GetModule();
    const CQVSArea* const area = module != nullptr ? module->GetCurrentArea() : nullptr;
    // Here -1 reports that there is no module or no current area, so test the index before using
    // it.
    return area != nullptr ? area->FindRoomIndexUnder(point, 0) : -1;
}

Vector CServerExoApp::GetFloorNormal(const Vector& point) const
{
    const CQVSModule* const module = GetModule();
    const CQVSArea* const area = module != nullptr ? module->GetCurrentArea() : nullptr;
    // Starts at -1 so that a room found without a face can be recognised below.
    std::int32_t face = -1;
    const CQVSRoom* const room = area != nullptr ? area->FindRoomUnder(point, &face) : nullptr;
    // Needs both a room and a valid face index; otherwise the answer is straight up, (0, 0, 1).
    // Callers thus get a usable unit vector when there is no floor to ask.
    return room != nullptr && face >= 0 ? room->GetFaceNormal(face) : Vector{0.0f, 0.0f, 1.0f};
}

std::int32_t CServerExoApp::GetDifficultyRuleValue(std::int32_t column) const
{
    const CQVRules* const rules = GetRules();
    const CQVServerInfo* const info = m_core->GetServerInfo();
    if (rules == nullptr || info == nullptr) {
        return 0;
    }
    // The caller picks the column and the server info supplies the difficulty level. The 0
    // returned above, when rules or info are absent, looks the same as a setting whose value is 0.
    return rules->GetDifficultySetting(column, info->GetDifficultyLevel());
}

bool CServerExoApp::IsStopRequested() const
{
    return m_core->IsStopRequested();
}
