// Loading a module over several server ticks: its resource sources, its
// information file with the calendar and, for a saved module, the state it
// was saved with; then its area; then the end of the load, which queues the
// module's load event.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "exobase/CExoPathAliases.h"
#include "game/CGameObjectTable.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/GffFloatTriple.h"
#include "resources/CResGFFList.h"
#include "resources/CTlkTable.h"
#include "server/app/CAppLoadRequest.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSModuleSaveState.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerLog.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaMap.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelAreaName{"Area_Name"};
constinit const CResGFFLabel kLabelCreatureList{"Creature List"};
constinit const CResGFFLabel kLabelCutSceneID{"CutScene_ID"};
constinit const CResGFFLabel kLabelCutSceneName{"CutScene_Name"};
constinit const CResGFFLabel kLabelExpansionID{"Expansion_ID"};
constinit const CResGFFLabel kLabelExpansionName{"Expansion_Name"};
constinit const CResGFFLabel kLabelModAreaList{"Mod_Area_list"};
constinit const CResGFFLabel kLabelModCommntyName{"Mod_CommntyName"};
constinit const CResGFFLabel kLabelModCreatorID{"Mod_Creator_ID"};
constinit const CResGFFLabel kLabelModCutSceneList{"Mod_CutSceneList"};
constinit const CResGFFLabel kLabelModDawnHour{"Mod_DawnHour"};
constinit const CResGFFLabel kLabelModDescription{"Mod_Description"};
constinit const CResGFFLabel kLabelModDuskHour{"Mod_DuskHour"};
constinit const CResGFFLabel kLabelModEntryArea{"Mod_Entry_Area"};
constinit const CResGFFLabel kLabelModEntryDirX{"Mod_Entry_Dir_X"};
constinit const CResGFFLabel kLabelModEntryDirY{"Mod_Entry_Dir_Y"};
constinit const CResGFFLabel kLabelModEntryX{"Mod_Entry_X"};
constinit const CResGFFLabel kLabelModEntryY{"Mod_Entry_Y"};
constinit const CResGFFLabel kLabelModEntryZ{"Mod_Entry_Z"};
constinit const CResGFFLabel kLabelModExpanList{"Mod_Expan_List"};
constinit const CResGFFLabel kLabelModFirstName{"Mod_FirstName"};
constinit const CResGFFLabel kLabelModID{"Mod_ID"};
constinit const CResGFFLabel kLabelModIsPrimaryPlr{"Mod_IsPrimaryPlr"};
constinit const CResGFFLabel kLabelModIsSaveGame{"Mod_IsSaveGame"};
constinit const CResGFFLabel kLabelModIsZBMFile{"Mod_IsZBMFile"};
constinit const CResGFFLabel kLabelModLastName{"Mod_LastName"};
constinit const CResGFFLabel kLabelModMinPerHour{"Mod_MinPerHour"};
constinit const CResGFFLabel kLabelModName{"Mod_Name"};
constinit const CResGFFLabel kLabelModNextCharId0{"Mod_NextCharId0"};
constinit const CResGFFLabel kLabelModNextCharId1{"Mod_NextCharId1"};
constinit const CResGFFLabel kLabelModNextObjId0{"Mod_NextObjId0"};
constinit const CResGFFLabel kLabelModNextObjId1{"Mod_NextObjId1"};
constinit const CResGFFLabel kLabelModPauseDay{"Mod_PauseDay"};
constinit const CResGFFLabel kLabelModPauseTime{"Mod_PauseTime"};
constinit const CResGFFLabel kLabelModPlayerList{"Mod_PlayerList"};
constinit const CResGFFLabel kLabelModStartDay{"Mod_StartDay"};
constinit const CResGFFLabel kLabelModStartHour{"Mod_StartHour"};
constinit const CResGFFLabel kLabelModStartMiliSec{"Mod_StartMiliSec"};
constinit const CResGFFLabel kLabelModStartMinute{"Mod_StartMinute"};
constinit const CResGFFLabel kLabelModStartMonth{"Mod_StartMonth"};
constinit const CResGFFLabel kLabelModStartMovie{"Mod_StartMovie"};
constinit const CResGFFLabel kLabelModStartSecond{"Mod_StartSecond"};
constinit const CResGFFLabel kLabelModStartYear{"Mod_StartYear"};
constinit const CResGFFLabel kLabelModTag{"Mod_Tag"};
constinit const CResGFFLabel kLabelModTokens{"Mod_Tokens"};
constinit const CResGFFLabel kLabelModTokensNumber{"Mod_TokensNumber"};
constinit const CResGFFLabel kLabelModTokensValue{"Mod_TokensValue"};
constinit const CResGFFLabel kLabelModTransition{"Mod_Transition"};
constinit const CResGFFLabel kLabelModVersion{"Mod_Version"};
constinit const CResGFFLabel kLabelModXPScale{"Mod_XPScale"};
constinit const CResGFFLabel kLabelModZBMResName{"Mod_ZBMResName"};
constinit const CResGFFLabel kLabelObjectId{"ObjectId"};

// The aliases end in their colon, so a name is appended directly: "CURRENTGAME:" and "abc" make
// "CURRENTGAME:abc". AfterFirstColon is used on such a path to get the bare name back.
constexpr const char* kCurrentGameAlias = "CURRENTGAME:";
constexpr const char* kModulesAlias = "MODULES:";
constexpr const char* kPlayersArchive = "HD0:players";
constexpr const char* kLipsAlias = "LIPS:";
constexpr const char* kLipsLocalization = "LIPS:localization";
constexpr const char* kRimsAlias = "RIMS:";
constexpr const char* kInfoFileName = "MODULE";
constexpr std::uint16_t kTypeSavedModule = 2057;
constexpr std::uint16_t kTypeModuleArchive = 2011;
constexpr std::uint16_t kTypeResourceImage = 3002;
// ReadCreatureList skips list elements whose struct id differs from this one.
constexpr std::uint32_t kCreatureStructId = 4;
// The script event the module's load raises.
constexpr std::uint16_t kScriptEventModuleLoad = 17;
// The background attach polls every 10 ms; a minute without an answer is
// taken as a failure rather than a hang.
constexpr std::uint32_t kAttachPollMs = 10;
constexpr std::uint32_t kAttachTimeoutPolls = 6000;

// The labels of the module's scripts, in the order of its script table.
constexpr const char* kScriptLabels[CQVSModule::kScriptCount] = {
    "Mod_OnHeartbeat", "Mod_OnUsrDefined", "Mod_OnModLoad",    "Mod_OnModStart",   "Mod_OnClientEntr",
    "Mod_OnClientLeav", "Mod_OnActvtItem", "Mod_OnAcquirItem", "Mod_OnUnAqreItem", "Mod_OnPlrDeath",
    "Mod_OnPlrDying",   "Mod_OnSpawnBtnDn", "Mod_OnPlrRest",   "Mod_OnPlrLvlUp",   "Mod_OnEquipItem"};
// The order the file lists them in.
constexpr CQVSModule::Script kScriptReadOrder[CQVSModule::kScriptCount] = {
    CQVSModule::kOnHeartbeat,   CQVSModule::kOnUserDefined,   CQVSModule::kOnClientEnter,
    CQVSModule::kOnClientLeave, CQVSModule::kOnActivateItem,  CQVSModule::kOnAcquireItem,
    CQVSModule::kOnUnacquireItem, CQVSModule::kOnModuleLoad,  CQVSModule::kOnModuleStart,
    CQVSModule::kOnPlayerDeath, CQVSModule::kOnPlayerDying,   CQVSModule::kOnSpawnButtonDown,
    CQVSModule::kOnPlayerRest,  CQVSModule::kOnPlayerLevelUp, CQVSModule::kOnEquipItem};

// The format is given the text first and the number second, so its placeholders must come in that
// order. A format that has no place for the number may leave it out, as surplus arguments are
// ignored.
void Warn(int line, const char* format, const char* argument, std::uint32_t number = 0)
{
    CExoText warning;
    warning.Format(format, argument, number);
    ReportServerWarning(line, __FILE__, warning);
}

} // namespace

// Attaches the module's sources at once and keeps the outcome in m_sourcesAttached. LoadModuleInfo
// tests that flag later, because a constructor has no result to return. With the same name there,
// the path matches m_path and the sources are not attached a second time.
CQVSModule::CQVSModule(const CExoText& name, std::int32_t requestFlag)
    : CGameObject(kObjectTypeModule, kInvalidObjectId), m_areaMap(std::make_unique<CQVSAreaMap>())
{
    m_path = CExoText(kCurrentGameAlias) + name;
    // The sources are attached before the information file is named, since that file is looked for
    // under the fixed name MODULE and which module it belongs to depends on what is attached.
    m_sourcesAttached = AddModuleSources(m_path);
    SetIfoResName(CExoText(), 0);
    SetIfoResName(CExoText(kInfoFileName), requestFlag);
    RegisterInObjectTable();
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->GetMainClock()->CurrentDayAndTime(m_lastCalendarDay, m_lastCalendarTime);
    }
}

void CQVSModule::SetIfoResName(const CExoText& name, std::int32_t requestFlag)
{
    SetResName(CResName(name), requestFlag != 0);
}

// Gives back the pin LoadModuleInfo took on the information file. m_ifoUnpinned makes this a
// one-time step: both FinishLoad and a failed LoadArea call it, and a second call must not release
// a pin that is no longer held. A successful LoadModuleInfo sets the flag back to 0.
void CQVSModule::UnpinIfo()
{
    if (m_ifoUnpinned == 0) {
        if (CResIFO* const file = GetRes()) {
            file->Unpin();
        }
        m_ifoUnpinned = 1;
    }
}

// Adds the sources a module reads from and waits, blocking the calling thread, until the
// background attach has an answer. It also sets m_isSaveGame when the current game holds a saved
// copy, which must be known before the prefetch is requested. On false, m_sourcesAttached stops
// LoadModuleInfo before it touches the information file.
bool CQVSModule::AddModuleSources(const CExoText& path)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr) {
        return false;
    }
    manager->AddArchiveSource(CExoText(kPlayersArchive), CExoResourceManager::kPriorityAfterImages);
    const CExoText name = AfterFirstColon(path);

    // A saved copy of the module in the current game makes it a saved game.
    if (manager->AddDirectorySource(CExoText(kCurrentGameAlias))) {
        if (manager->HasResource(CResName(name), kTypeSavedModule)) {
            m_isSaveGame = 1;
        }
        // The directory was added for the look-up alone and is taken out again before the lasting
        // sources follow.
        manager->DeleteDirectorySource(CExoText(kCurrentGameAlias));
    }
    manager->AddArchiveSource(CExoText(kLipsAlias) + name + "_loc", CExoResourceManager::kPriorityAfterImages);
    manager->AddArchiveSource(CExoText(kLipsLocalization), CExoResourceManager::kPriorityAfterImages);

    // The module's archives are attached on the resource manager's
    // background thread; its state is read until it leaves pending, and a
    // failure or a wait past the time-out fails the load.
    manager->RequestModulePrefetch(name, true, m_isSaveGame != 0);
    std::uint32_t polls = 0;
    while (manager->GetPrefetchState() == CExoResourceManager::kPrefetchPending) {
        // The count is raised before the test, so the wait ends on the 6001st look that still
        // finds the attach pending, after 6000 sleeps of 10 ms. That is at least 60 seconds, and
        // longer if the sleeps overrun.
        if (++polls > kAttachTimeoutPolls) {
            Warn(__LINE__, "CQVSModule: attaching the archives of %s timed out", name.GetChars());
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kAttachPollMs));
    }
    if (manager->GetPrefetchState() == CExoResourceManager::kPrefetchFailed) {
        Warn(__LINE__, "CQVSModule: the archives of %s could not be attached", name.GetChars());
        return false;
    }
    return true;
}

// Takes away what AddModuleSources and the background attach may have put in place for the path.
// It does not depend on a record of what was attached: it rebuilds the names from the path and
// asks the manager which kind of file exists where the name alone does not tell. A source added in
// AddModuleSources needs its counterpart here.
void CQVSModule::RemoveModuleSources(const CExoText& path)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr) {
        return;
    }
    manager->RemoveArchiveSource(path);
    const CExoText name = AfterFirstColon(path);
    if (manager->AddDirectorySource(CExoText(kCurrentGameAlias))) {
        manager->RemoveImageSource(CExoText(kCurrentGameAlias) + name);
        manager->RemoveArchiveSource(CExoText(kCurrentGameAlias) + name);
        manager->DeleteDirectorySource(CExoText(kCurrentGameAlias));
    }
    if (manager->AddDirectorySource(CExoText(kModulesAlias))) {
        // A module comes either as one archive or as a resource image with the suffix _s, and the
        // archive wins when both exist. For "abc" this removes "MODULES:abc", or else
        // "MODULES:abc_s". The directory has to be added first for the look-ups to see these
        // files.
        if (manager->HasResource(CResName(name), kTypeModuleArchive)) {
            manager->RemoveArchiveSource(CExoText(kModulesAlias) + name);
        } else if (manager->HasResource(CResName(name + "_s"), kTypeResourceImage)) {
            manager->RemoveImageSource(CExoText(kModulesAlias) + name + "_s");
        }
        manager->DeleteDirectorySource(CExoText(kModulesAlias));
    }
    manager->RemoveArchiveSource(CExoText(kLipsAlias) + name + "_loc");
    manager->RemoveArchiveSource(CExoText(kLipsLocalization));
    // For "abc" the images looked for are "abc_a" and "abc_adx", and those found are removed as
    // "RIMS:abc_a" and "RIMS:abc_adx".
    for (const char* suffix : {"_a", "_adx"}) {
        if (manager->HasResource(CResName(name + suffix), kTypeResourceImage)) {
            manager->RemoveImageSource(CExoText(kRimsAlias) + name + suffix);
        }
    }
    manager->RemoveArchiveSource(CExoText(kPlayersArchive));
}

// First step of the load. It switches sources if the name differs from the current one, pins the
// information file and copies its fields into the module. On success the pin stays held across the
// following ticks until UnpinIfo. LoadArea relies on the area name, area id and saved-game flag
// read here, so it must run afterwards.
std::int32_t CQVSModule::LoadModuleInfo(const CExoText& name, std::int32_t calendarFlag)
{
    if (CExoResourceManager* const manager = GetExoResourceManager()) {
        manager->FreeReleasedResources();
    }
    const CExoText path = CExoText(kCurrentGameAlias) + name;
    // The old sources are removed while m_path still names them. Once the new path is stored, the
    // names needed for the removal would be lost.
    if (!(path == m_path)) {
        if (!m_path.IsEmpty()) {
            RemoveModuleSources(m_path);
        }
        m_path = path;
        m_sourcesAttached = AddModuleSources(path);
    }
    if (!m_sourcesAttached) {
        return kLoadNoModuleInfo;
    }
    CResIFO* const file = GetRes();
    if (file == nullptr || file->Pin() == nullptr) {
        return kLoadNoModuleInfo;
    }
    CResGFFStruct root;
    // The pin has succeeded by this point, so this failure must give it back itself. m_ifoUnpinned
    // is not yet reset, and a later UnpinIfo could not be relied on to do it.
    if (!file->IsLoaded() || !file->GetRootStruct(root)) {
        file->Unpin();
        return kLoadNoModuleInfo;
    }
    // The root fields go first because they restore a saved module's id counters, and the
    // creatures read next may need fresh ids.
    ReadRootFields(*file, root, calendarFlag);
    ReadCreatureList(*file, root);

    if (CAppLoadRequest* const request = GetAppLoadRequest()) {
        // LoadArea and FinishLoad move stepsDone on from here. With a total of 1, LoadArea(0) sets
        // it to 0 + 1, which completes the count.
        request->stepsDone = 0;
        // The module has one area, whatever the list holds.
        request->stepsTotal = 1;
    }
    // Marks the pin as held, so that the next UnpinIfo releases it. It is set on the successful
    // path alone, after the returns that have no pin to leave behind.
    m_ifoUnpinned = 0;
    return kLoadOk;
}

// Copies the root fields into the module. The order matters in places: the saved-game flag decides
// later branches, and the hours and minutes per hour must be in place before StartCalendar uses
// them. A field the file lacks takes the default given in its read.
void CQVSModule::ReadRootFields(const CResGFF& file, const CResGFFStruct& root, std::int32_t calendarFlag)
{
    bool found = false;
    // The default is the value already held, so a file without the field keeps what
    // AddModuleSources found out about a saved copy. A value in the file overrides that finding.
    m_isSaveGame = file.ReadUInt8(root, kLabelModIsSaveGame, found, static_cast<std::uint8_t>(m_isSaveGame));
    m_isZBMFile = file.ReadUInt8(root, kLabelModIsZBMFile, found, static_cast<std::uint8_t>(m_isZBMFile));
    if (m_isZBMFile == 1) {
        m_zbmResName = file.ReadText(root, kLabelModZBMResName, found, m_zbmResName);
    }
    // At most the identity's 32 bytes are taken, whatever the field holds.
    file.ReadBinary(root, m_identity.id.data(), static_cast<std::uint32_t>(m_identity.id.size()), kLabelModID, found,
                    nullptr);
    m_identity.creatorId = file.ReadInt32(root, kLabelModCreatorID, found, 0);
    m_identity.version = file.ReadUInt32(root, kLabelModVersion, found, 0);
    m_name = file.ReadLocText(root, kLabelModName, found, CExoLocText());
    // The server information gets the name from the path, such as "abc" from "CURRENTGAME:abc",
    // and not the display name just read into m_name.
    if (CServerAppCore* const core = GetServerAppCore(); core != nullptr && core->GetServerInfo() != nullptr) {
        core->GetServerInfo()->SetModuleName(AfterFirstColon(m_path));
    }
    m_description = file.ReadLocText(root, kLabelModDescription, found, CExoLocText());
    m_startMovie = file.ReadResName(root, kLabelModStartMovie, found, CResName()).GetText();
    // The tag is kept in lower case, so code comparing against m_tag must use lower case or ignore
    // case.
    m_tag = file.ReadText(root, kLabelModTag, found, CExoText()).ToLower();

    m_entry.area = file.ReadResName(root, kLabelModEntryArea, found, CResName()).GetText();
    m_entry.x = file.ReadFloat(root, kLabelModEntryX, found, 0.0f);
    m_entry.y = file.ReadFloat(root, kLabelModEntryY, found, 0.0f);
    m_entry.z = file.ReadFloat(root, kLabelModEntryZ, found, 0.0f);
    m_entry.directionX = file.ReadFloat(root, kLabelModEntryDirX, found, 0.0f);
    m_entry.directionY = file.ReadFloat(root, kLabelModEntryDirY, found, 0.0f);
    // Each read overwrites found, so this tests the last one, the Y direction. A file without it
    // gets the direction (1, 0), whatever X held, which avoids a zero-length direction when both
    // fields are missing.
    if (!found) {
        m_entry.directionX = 1.0f;
        m_entry.directionY = 0.0f;
    }
    m_minutesPerHour = file.ReadUInt8(root, kLabelModMinPerHour, found, 0);
    m_dawnHour = file.ReadUInt8(root, kLabelModDawnHour, found, 0);
    m_duskHour = file.ReadUInt8(root, kLabelModDuskHour, found, 0);
    StartCalendar(file, root, calendarFlag);
    m_xpScale = file.ReadUInt8(root, kLabelModXPScale, found, 10);

    CResGFFList list;
    if (file.ReadList(list, root, kLabelModExpanList)) {
        for (std::uint32_t index = 0; index < file.GetListSize(list); ++index) {
            CResGFFStruct element;
            // An element that cannot be fetched is skipped, so m_expansions may hold fewer entries
            // than the list.
            if (file.GetListItem(element, list, index)) {
                m_expansions.push_back({file.ReadLocText(element, kLabelExpansionName, found, CExoLocText()),
                                        file.ReadInt32(element, kLabelExpansionID, found, 0)});
            }
        }
    }
    if (file.ReadList(list, root, kLabelModCutSceneList)) {
        for (std::uint32_t index = 0; index < file.GetListSize(list); ++index) {
            CResGFFStruct element;
            if (file.GetListItem(element, list, index)) {
                m_cutScenes.push_back({file.ReadResName(element, kLabelCutSceneName, found, CResName()).GetText(),
                                       file.ReadUInt32(element, kLabelCutSceneID, found, 0)});
            }
        }
    }
    // The same script value picks both the slot and the label, so the read order cannot put a
    // script in the wrong slot. On the third pass the value is kOnClientEnter: its label is read
    // from kScriptLabels at that position and stored in m_scripts at the same position. Changing
    // the enumeration therefore means reordering kScriptLabels too.
    for (std::size_t index = 0; index < kScriptCount; ++index) {
        m_scripts[kScriptReadOrder[index]] =
            file.ReadResName(root, kScriptLabels[kScriptReadOrder[index]], found, CResName()).GetText();
    }
    if (file.ReadList(list, root, kLabelModAreaList)) {
        const std::uint32_t count = file.GetListSize(list);
        CResGFFStruct element;
        if (count > 0 && file.GetListItem(element, list, 0)) {
            m_areaName = file.ReadResName(element, kLabelAreaName, found, CResName()).GetText();
            // An object id has meaning only for a saved area. For a module started afresh LoadArea
            // passes kInvalidObjectId instead of m_areaId and stores the id the new area received.
            if (m_isSaveGame == 1) {
                m_areaId = file.ReadUInt32(element, kLabelObjectId, found, kInvalidObjectId);
            }
        }
        // A module has one area: further elements are not loaded.
        if (count > 1) {
            Warn(__LINE__, "CQVSModule: %s lists %u areas; only the first is loaded", m_path.GetChars(), count);
        }
    }
    if (m_isSaveGame == 1) {
        ReadSaveGameFields(file, root);
    }
}

// Sets the module's calendar and the server's clocks. With calendarFlag 1 the date, time and pause
// point come from the file; with any other value they come from the server's saved calendar, and
// m_transition keeps its value. With neither source the date stays all zero and no clock is
// touched.
void CQVSModule::StartCalendar(const CResGFF& file, const CResGFFStruct& root, std::int32_t calendarFlag)
{
    bool found = false;
    std::uint32_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;
    std::uint32_t pauseDay = 0;
    std::uint32_t pauseTime = 0;
    CServerExoApp* const server = GetServerExoApp();
    if (calendarFlag == 1) {
        // These defaults apply field by field: a file that gives just the year 1350 starts on day
        // 1 of month 6 at hour 23 of that year.
        year = file.ReadUInt32(root, kLabelModStartYear, found, 1340);
        month = file.ReadUInt8(root, kLabelModStartMonth, found, 6);
        day = file.ReadUInt8(root, kLabelModStartDay, found, 1);
        hour = file.ReadUInt8(root, kLabelModStartHour, found, 23);
        m_transition = static_cast<std::int32_t>(file.ReadUInt32(root, kLabelModTransition, found, 0));
        minute = file.ReadUInt16(root, kLabelModStartMinute, found, 0);
        second = file.ReadUInt16(root, kLabelModStartSecond, found, 0);
        millisecond = file.ReadUInt16(root, kLabelModStartMiliSec, found, 0);
        pauseTime = file.ReadUInt32(root, kLabelModPauseTime, found, 0);
        pauseDay = file.ReadUInt32(root, kLabelModPauseDay, found, 0);
    } else if (server != nullptr) {
        server->GetSavedCalendar(year, month, day, hour, minute, second, millisecond);
        pauseDay = server->GetSavedPauseDay();
        pauseTime = server->GetSavedPauseTime();
    }
    m_year = year;
    m_startMonth = month;
    m_startDay = day;
    m_startHour = hour;
    m_month = month;
    m_day = day;
    m_hour = hour;

    if (server != nullptr) {
        CQVWorldClock* const clock = server->GetMainClock();
        // The length of an hour is set before the date, so that the start time is worked out with
        // this module's hours and not with those of the module before it.
        clock->ChangeMinutesPerHour(m_minutesPerHour);
        clock->StartAtCalendarDate(year, month, day, hour, minute, second, millisecond, 0);
        clock->SetFrozenDayAndTime(pauseDay, pauseTime);
        // The pause clocks are copied after the main clock has its rate, date and frozen time, so
        // all of them start from the same state. An earlier copy would miss whatever is set after
        // it.
        for (CQVWorldClock* const pauseClock : {server->GetPauseClock1(), server->GetPauseClock2()}) {
            if (pauseClock != nullptr) {
                pauseClock->CopyFrom(*clock);
            }
        }
        // Replaces the reading the constructor took, which was made before the clock was moved to
        // this calendar.
        clock->CurrentDayAndTime(m_lastCalendarDay, m_lastCalendarTime);
    }
    m_dayNightState = DayNightStateAt(m_dawnHour, m_duskHour, m_startHour);
}

// Restores what a saved module has beyond its plain fields: the effect and object id counters,
// players, talk table tokens, journal notes, variables and the event queue. ReadRootFields calls
// it last, and before ReadCreatureList and LoadArea create objects, so ids handed out from then on
// follow the restored counters.
void CQVSModule::ReadSaveGameFields(const CResGFF& file, const CResGFFStruct& root)
{
    bool found = false;
    CGameEffectData::LoadNextId(file, root);
    CServerExoApp* const server = GetServerExoApp();
    if (server != nullptr && server->GetObjectTable() != nullptr) {
        CGameObjectTable* const table = server->GetObjectTable();
        std::uint32_t counters[4];
        table->GetIdCounters(counters);
        counters[0] = file.ReadUInt32(root, kLabelModNextObjId0, found, 0);
        counters[1] = file.ReadUInt32(root, kLabelModNextObjId1, found, 0);
        counters[2] = file.ReadUInt32(root, kLabelModNextCharId0, found, 0);
        counters[3] = file.ReadUInt32(root, kLabelModNextCharId1, found, 0);
        table->SetIdCounters(counters);
    }

    CResGFFList list;
    if (file.ReadList(list, root, kLabelModPlayerList)) {
        for (std::uint32_t index = 0; index < file.GetListSize(list); ++index) {
            CResGFFStruct element;
            if (!file.GetListItem(element, list, index)) {
                continue;
            }
            PlayerEntry entry;
            entry.communityName = file.ReadText(element, kLabelModCommntyName, found, CExoText());
            entry.firstName = file.ReadLocText(element, kLabelModFirstName, found, CExoLocText());
            entry.lastName = file.ReadLocText(element, kLabelModLastName, found, CExoLocText());
            entry.primary = file.ReadUInt8(element, kLabelModIsPrimaryPlr, found, 0);
            m_players.push_back(std::move(entry));
        }
    }
    if (file.ReadList(list, root, kLabelModTokens)) {
        CTlkTable* const talkTable = GetTlkTable();
        for (std::uint32_t index = 0; index < file.GetListSize(list); ++index) {
            CResGFFStruct element;
            if (talkTable == nullptr || !file.GetListItem(element, list, index)) {
                continue;
            }
            const std::uint32_t number = file.ReadUInt32(element, kLabelModTokensNumber, found, 0);
            // The file holds the token number unsigned and the talk table takes it signed, hence
            // the cast.
            talkTable->StoreCustomToken(static_cast<std::int32_t>(number),
                                        file.ReadText(element, kLabelModTokensValue, found, CExoText()));
        }
    }
    ReadJournalNotes(file, root);
    variables.LoadFromGff(file, root);
    fixedVariables.Load(file, root);
    if (server != nullptr && server->GetAIMaster() != nullptr) {
        server->GetAIMaster()->LoadEventQueue(file, root);
    }
}

// Rebuilds the creatures that stand in no area and lists their ids through AddLimboCreature. It
// runs for modules that are not saved games as well; a file without the list leaves the limbo list
// as it is.
void CQVSModule::ReadCreatureList(const CResGFF& file, const CResGFFStruct& root)
{
    CResGFFList list;
    if (!file.ReadList(list, root, kLabelCreatureList)) {
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    CGameObjectTable* const table = server != nullptr ? server->GetObjectTable() : nullptr;
    bool found = false;
    for (std::uint32_t index = 0; index < file.GetListSize(list); ++index) {
        CResGFFStruct element;
        if (!file.GetListItem(element, list, index) || file.GetStructId(element) != kCreatureStructId) {
            continue;
        }
        ObjectId id = file.ReadUInt32(element, kLabelObjectId, found, kInvalidObjectId);
        // A saved id never displaces a live object: the creature takes a
        // fresh one.
        CGameObject* holder = nullptr;
        // An invalid id is not looked up. The holder then stays null and the constructor is given
        // the invalid id, the same value used below to ask for a fresh one.
        if (id != kInvalidObjectId && table != nullptr) {
            table->GetObject(id, holder);
        }
        if (holder != nullptr) {
            // The warning must come before the id is overwritten, or it would report the invalid
            // id instead of the one in conflict.
            Warn(__LINE__, "CQVSModule: %s has a creature whose id %08x is in use; it gets a fresh id",
                 m_path.GetChars(), id);
            id = kInvalidObjectId;
        }
        // The creature reads its own fields and the part every object
        // saves; one that cannot load is dropped.
        auto* const creature = new CQVSCreature(id);
        if (creature->LoadInstance(file, element, 1) == 0) {
            Warn(__LINE__, "CQVSModule: %s has a creature that cannot be loaded; it is dropped", m_path.GetChars());
            delete creature;
            continue;
        }
        // A creature saved without an orientation faces along the X axis, the default passed here.
        const Vector orientation = ReadFloatTriple(file, element, kGffOrientation, Vector{1.0f, 0.0f, 0.0f});
        creature->SetOrientation(orientation);
        // The limbo list keeps ids alone, so without an object table nothing could find the
        // creature by its id again. It is deleted here instead of being left without an owner.
        if (table == nullptr) {
            delete creature;
            continue;
        }
        AddLimboCreature(creature->GetId());
    }
}

// Second step of the load, run after LoadModuleInfo. The first call builds the area; a later call
// finds m_currentArea set and just moves the progress on, so repeating a step does no harm. On
// failure the module is left without an area and without its sources.
std::int32_t CQVSModule::LoadArea(std::int32_t index)
{
    // Every step builds the module's one area; there is never a second.
    if (m_currentArea != nullptr) {
        if (CAppLoadRequest* const request = GetAppLoadRequest()) {
            request->stepsDone = index + 1;
        }
        return kLoadOk;
    }
    const ObjectId id = m_isSaveGame == 1 ? m_areaId : kInvalidObjectId;
    auto* const area = new CQVSArea(CResName(m_areaName), 0, id);
    // The module points to the area before the area loads, so a failure must undo both fields
    // before the object is deleted. Otherwise m_currentArea would dangle and the next call would
    // take it for a loaded area.
    m_currentArea = area;
    m_ownsArea = true;
    // An empty area name fails at once, without trying to load the area.
    if (m_areaName.IsEmpty() || area->LoadArea(m_isSaveGame) == 0) {
        Warn(__LINE__, "CQVSModule: the area \"%s\" could not be loaded", m_areaName.GetChars());
        m_currentArea = nullptr;
        m_ownsArea = false;
        // The information file is released before the sources it was read from are removed.
        UnpinIfo();
        RemoveModuleSources(m_path);
        delete area;
        return kLoadNoArea;
    }
    // For a fresh module this records the id the area was given on construction.
    m_areaId = area->GetId();
    if (CAppLoadRequest* const request = GetAppLoadRequest()) {
        request->stepsDone = index + 1;
    }
    return kLoadOk;
}

// Last step, for use once the area is in place. The module is both ids passed with the event. The
// information file can be released here because its fields, script names included, were copied
// into the module by LoadModuleInfo.
std::int32_t CQVSModule::FinishLoad()
{
    if (CAppLoadRequest* const request = GetAppLoadRequest()) {
        request->stepsDone = request->stepsTotal;
    }
    PostScriptEventOfType(GetId(), GetId(), kScriptEventModuleLoad);
    UnpinIfo();
    return kLoadOk;
}
