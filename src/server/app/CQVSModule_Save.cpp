// The module's state written into the game in progress: one archive named
// after the module ("MOD V1.0", type sav) holding the area's instance state,
// the area files and the information file with the calendar as it stands,
// the id counters, the tokens, the script variables, the event queue, the
// journal notes and the players' creatures; and the factions' file beside
// it. The archive replaces the previous one only once all of it is in.
#include <algorithm>
#include <memory>
#include <vector>

#include "exobase/CExoPathAliases.h"
#include "exobase/CExoTextList.h"
#include "game/CGameObjectTable.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResARE.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFList.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSModuleSaveState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerLog.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelModCommntyName{"Mod_CommntyName"};
constinit const CResGFFLabel kLabelModJournalNotes{"Mod_JournalNotes"};
constinit const CResGFFLabel kLabelNoteDay{"Note_Day"};
constinit const CResGFFLabel kLabelNoteId{"Note_Id"};
constinit const CResGFFLabel kLabelNoteIsNumber{"Note_IsNumber"};
constinit const CResGFFLabel kLabelNoteNumber{"Note_Number"};
constinit const CResGFFLabel kLabelNoteText1{"Note_Text1"};
constinit const CResGFFLabel kLabelNoteText2{"Note_Text2"};
constinit const CResGFFLabel kLabelNoteTime{"Note_Time"};
constinit const CResGFFLabel kLabelObjectId{"ObjectId"};

constexpr const char* kArchiveType = "MOD V1.0";
// GFF file types are four characters long, so the three-letter names here carry a trailing space.
constexpr const char* kInfoFileType = "IFO ";
constexpr const char* kAreaFileType = "ARE ";
constexpr const char* kInfoName = "Module";
// Shared by WritePlayerList, which writes the list, and CopyAbsentPlayers, which reads it back
// from the loaded information file; both must use the same label or absent players drop out of the
// next save.
constinit const CResGFFLabel kPlayerListLabel{"Mod_PlayerList"};
constexpr std::uint16_t kTypeIfo = 2014;
constexpr std::uint16_t kTypeRsv = 3009;
// The archive holds the area's instance state and the information file
// besides the area files.
constexpr int kFixedEntries = 2;
// Custom tokens up to this number belong to the engine and are not saved.
constexpr std::int32_t kLastEngineToken = 9;
// Struct ids of the information file's lists.
constexpr std::uint32_t kExpansionStructId = 0;
constexpr std::uint32_t kCutSceneStructId = 1;
constexpr std::uint32_t kLimboCreatureStructId = 4;
constexpr std::uint32_t kAreaStructId = 6;
constexpr std::uint32_t kTokenStructId = 7;
constexpr std::uint32_t kJournalNoteStructId = 8;
// Used for entries made from live creatures and for entries copied from the loaded file, so the
// two kinds look the same in the list.
constexpr std::uint32_t kPlayerStructId = 0xBEAD;

// The labels of the module's scripts, in the order the file lists them.
constexpr std::pair<const char*, CQVSModule::Script> kScriptFields[] = {
    {"Mod_OnHeartbeat", CQVSModule::kOnHeartbeat},        {"Mod_OnUsrDefined", CQVSModule::kOnUserDefined},
    {"Mod_OnClientEntr", CQVSModule::kOnClientEnter},     {"Mod_OnClientLeav", CQVSModule::kOnClientLeave},
    {"Mod_OnActvtItem", CQVSModule::kOnActivateItem},     {"Mod_OnAcquirItem", CQVSModule::kOnAcquireItem},
    {"Mod_OnUnAqreItem", CQVSModule::kOnUnacquireItem},   {"Mod_OnModLoad", CQVSModule::kOnModuleLoad},
    {"Mod_OnModStart", CQVSModule::kOnModuleStart},       {"Mod_OnPlrDeath", CQVSModule::kOnPlayerDeath},
    {"Mod_OnPlrDying", CQVSModule::kOnPlayerDying},       {"Mod_OnSpawnBtnDn", CQVSModule::kOnSpawnButtonDown},
    {"Mod_OnPlrRest", CQVSModule::kOnPlayerRest},         {"Mod_OnPlrLvlUp", CQVSModule::kOnPlayerLevelUp},
    {"Mod_OnEquipItem", CQVSModule::kOnEquipItem}};

// The line comes in as an argument because __LINE__ written inside this function would report this
// spot instead of the caller's.
void Warn(int line, const CExoText& text)
{
    ReportServerWarning(line, __FILE__, text);
}

// Collects the results of a run of writes: any false makes it false.
class Writes {
public:
    // The right-hand side is evaluated before the operator runs, so a write is still attempted
    // after an earlier one has failed. Calls chained with && inside one such statement do stop at
    // the first failure.
    void operator&=(bool ok) { m_ok = m_ok && ok; }
    bool Ok() const { return m_ok; }

private:
    bool m_ok = true;
};

// The names of the module's area files, from the source of its
// information file.
std::unique_ptr<CExoTextList> AreaFileNames(const CResIFO* info)
{
    // The result is null without a manager or an information file. Callers take that as no area
    // files: none are reserved and none are added.
    CExoResourceManager* const manager = GetExoResourceManager();
    return manager != nullptr && info != nullptr ? manager->GetNamesOfTypeInSourceOf(CResARE::kResourceType, info)
                                                 : nullptr;
}

} // namespace

// Starts a save whose state lives in m_save until FinishModuleArchive or AbandonSave drops it;
// SaveAreaState belongs in between. False means that the archive could not be opened and no save
// is in progress. True means that the save has begun, not that all went well: later failures are
// kept in the failed flag and decide the outcome in FinishModuleArchive.
bool CQVSModule::SaveModuleArchive(const CExoText& folder, const CExoText& path)
{
    m_isSaveGame = 1;
    // One save at a time: whatever an unfinished earlier save left in m_save goes before a new
    // writer is opened.
    AbandonSave();
    // Built in a local and moved into m_save once the archive is open. If opening fails, the local
    // is destroyed on return, m_save stays empty, and SaveAreaState and FinishModuleArchive answer
    // false.
    auto save = std::make_unique<SaveState>();
    save->archiveName = path;
    // The reservation fits the area files the module has: a single-file
    // module adds none.
    int areaFiles = 0;
    // The count comes from the same list of names that AddResourcesToArchive walks later, under
    // the same m_isZBMFile test, so reservation and entries agree. Three area files give 2 + 3 = 5
    // entries; a single-file module gives 2.
    if (m_isZBMFile == 0) {
        const std::unique_ptr<CExoTextList> names = AreaFileNames(GetRes());
        areaFiles = names != nullptr ? names->GetCount() : 0;
    }
    save->writer.SetFileType(kArchiveType);
    // The steps run from left to right and stop at the first failure: the file is opened, then the
    // header and the localized strings are written, then the entries are reserved, and last the
    // empty information file is created.
    if (!save->writer.OpenForWriting(path) || !save->writer.WriteHeader() || !save->writer.WriteLocalizedStrings() ||
        !save->writer.ReserveEntries(kFixedEntries + areaFiles) ||
        !save->ifo.CreateEmpty(save->root, CExoText(kInfoFileType))) {
        Warn(__LINE__, CExoText("CQVSModule: the module archive ") + path + CExoText(" cannot be opened in ") +
                           folder);
        return false;
    }
    m_save = std::move(save);
    // The fields go into the information file held by m_save, not yet into the archive.
    // FinishModuleArchive still adds the player list to it and then stores it as an entry.
    if (!WriteModuleInfoFields(m_save->ifo, m_save->root)) {
        m_save->failed = true;
    }
    // Runs even when the information fields failed. A missing faction registry counts as a failure
    // too, and either one keeps the archive from being closed later.
    if (!SaveFactions()) {
        m_save->failed = true;
    }
    return true;
}

// Fills the root struct with everything except the player list, which WritePlayerList adds at the
// end of the save. The result is false if one of the collected writes failed, yet the remaining
// fields are still written.
bool CQVSModule::WriteModuleInfoFields(CResGFF& file, const CResGFFStruct& root)
{
    CServerExoApp* const server = GetServerExoApp();
    Writes writes;
    writes &= file.WriteBinary(root, m_identity.id.data(), static_cast<std::uint32_t>(m_identity.id.size()), "Mod_ID");
    writes &= file.WriteInt32(root, m_identity.creatorId, "Mod_Creator_ID");
    writes &= file.WriteUInt32(root, m_identity.version, "Mod_Version");
    writes &= file.WriteLocText(root, m_name, "Mod_Name");
    writes &= file.WriteLocText(root, m_description, "Mod_Description");
    writes &= file.WriteUInt8(root, 1, "Mod_IsSaveGame");
    writes &= file.WriteUInt8(root, static_cast<std::uint8_t>(m_isZBMFile), "Mod_IsZBMFile");
    if (m_isZBMFile == 1) {
        writes &= file.WriteText(root, m_zbmResName, "Mod_ZBMResName");
    }
    writes &= file.WriteText(root, m_hakName.GetText(), "Mod_Hak");
    writes &= file.WriteResName(root, CResName(m_startMovie), "Mod_StartMovie");
    // Gives no result to collect, so it stays outside the writes; the same holds for
    // fixedVariables.Save further down.
    CGameEffectData::SaveNextId(file, root);
    // Zeros are written when there is no server or no object table.
    std::uint32_t counters[4] = {};
    if (server != nullptr && server->GetObjectTable() != nullptr) {
        server->GetObjectTable()->GetIdCounters(counters);
    }
    // The table delivers the two object counters first and the two character counters after them,
    // while the file lists the characters first. Hence the indices 2, 3, 0, 1: reordering them
    // would swap the two id ranges on a reload.
    writes &= file.WriteUInt32(root, counters[2], "Mod_NextCharId0");
    writes &= file.WriteUInt32(root, counters[3], "Mod_NextCharId1");
    writes &= file.WriteUInt32(root, counters[0], "Mod_NextObjId0");
    writes &= file.WriteUInt32(root, counters[1], "Mod_NextObjId1");
    writes &= file.WriteText(root, m_tag, "Mod_Tag");
    writes &= file.WriteResName(root, CResName(m_entry.area), "Mod_Entry_Area");
    writes &= file.WriteFloat(root, m_entry.x, "Mod_Entry_X");
    writes &= file.WriteFloat(root, m_entry.y, "Mod_Entry_Y");
    writes &= file.WriteFloat(root, m_entry.z, "Mod_Entry_Z");
    writes &= file.WriteFloat(root, m_entry.directionX, "Mod_Entry_Dir_X");
    writes &= file.WriteFloat(root, m_entry.directionY, "Mod_Entry_Dir_Y");
    writes &= file.WriteUInt8(root, m_minutesPerHour, "Mod_MinPerHour");
    writes &= file.WriteUInt8(root, m_dawnHour, "Mod_DawnHour");
    writes &= file.WriteUInt8(root, m_duskHour, "Mod_DuskHour");

    // The calendar at the moment of saving, so that a reload goes on from it.
    std::uint32_t year = m_year;
    std::uint32_t month = m_month;
    std::uint32_t day = m_day;
    std::uint32_t hour = m_hour;
    // Without a clock these zeros are written together with the module's stored year, month, day
    // and hour.
    std::uint32_t minute = 0;
    std::uint32_t second = 0;
    std::uint32_t millisecond = 0;
    std::uint32_t pauseDay = 0;
    std::uint32_t pauseTime = 0;
    // The clock gives a day number and a time of day. The first is split into year, month and day,
    // the second into hour, minute, second and millisecond, overwriting the defaults above. The
    // frozen day and time are kept as a separate pair.
    if (CQVWorldClock* const clock = server != nullptr ? server->GetMainClock() : nullptr) {
        std::uint32_t dayNumber = 0;
        std::uint32_t time = 0;
        clock->CurrentDayAndTime(dayNumber, time);
        CQVWorldClock::SplitDayNumber(dayNumber, year, month, day);
        clock->SplitTimeOfDay(time, hour, minute, second, millisecond);
        clock->GetFrozenDayAndTime(pauseDay, pauseTime);
    }
    writes &= file.WriteUInt32(root, year, "Mod_StartYear");
    // Month, day and hour fit in a byte; the year keeps its full 32 bits.
    writes &= file.WriteUInt8(root, static_cast<std::uint8_t>(month), "Mod_StartMonth");
    writes &= file.WriteUInt8(root, static_cast<std::uint8_t>(day), "Mod_StartDay");
    writes &= file.WriteUInt8(root, static_cast<std::uint8_t>(hour), "Mod_StartHour");
    writes &= file.WriteUInt32(root, static_cast<std::uint32_t>(m_transition), "Mod_Transition");
    writes &= file.WriteUInt16(root, static_cast<std::uint16_t>(minute), "Mod_StartMinute");
    writes &= file.WriteUInt16(root, static_cast<std::uint16_t>(second), "Mod_StartSecond");
    // Milliseconds run up to 999 and need the 16-bit field, as a byte ends at 255. GFF labels hold
    // at most sixteen characters, which this one fills exactly; the spelling is part of the file
    // format, so a reader has to use it unchanged.
    writes &= file.WriteUInt16(root, static_cast<std::uint16_t>(millisecond), "Mod_StartMiliSec");
    writes &= file.WriteUInt32(root, pauseDay, "Mod_PauseDay");
    writes &= file.WriteUInt32(root, pauseTime, "Mod_PauseTime");
    writes &= file.WriteUInt8(root, m_xpScale, "Mod_XPScale");
    writes &= WriteLimboCreatures(file, root);
    writes &= WriteModuleLists(file, root);
    for (const auto& [label, script] : kScriptFields) {
        writes &= file.WriteResName(root, CResName(m_scripts[script]), label);
    }
    writes &= WriteJournalNotes(file, root);
    writes &= variables.SaveToGff(file, root);
    fixedVariables.Save(file, root);
    if (server != nullptr && server->GetAIMaster() != nullptr) {
        // SaveEventQueue answers with a number, and a value other than 1 counts as a failed write.
        // Without an AI master the queue is left out and nothing fails.
        writes &= server->GetAIMaster()->SaveEventQueue(file, root) == 1;
    }
    return writes.Ok();
}

// Writes the expansions, cut scenes, area and custom tokens. One list handle serves all four: a
// new WriteList call points it at the next list, so the elements of one list must be appended
// before the next is started.
bool CQVSModule::WriteModuleLists(CResGFF& file, const CResGFFStruct& root)
{
    Writes writes;
    CResGFFList list;
    writes &= file.WriteList(list, root, "Mod_Expan_List");
    for (const Expansion& expansion : m_expansions) {
        CResGFFStruct element;
        // The && chain keeps fields from being written into an element that could not be appended.
        writes &= file.AppendListItem(element, list, kExpansionStructId) &&
                  file.WriteLocText(element, expansion.name, "Expansion_Name") &&
                  file.WriteInt32(element, expansion.id, "Expansion_ID");
    }
    writes &= file.WriteList(list, root, "Mod_CutSceneList");
    for (const CutScene& cutScene : m_cutScenes) {
        CResGFFStruct element;
        writes &= file.AppendListItem(element, list, kCutSceneStructId) &&
                  file.WriteResName(element, CResName(cutScene.name), "CutScene_Name") &&
                  file.WriteUInt32(element, cutScene.id, "CutScene_ID");
    }
    // The module's one area, under the id it runs with.
    writes &= file.WriteList(list, root, "Mod_Area_list");
    CResGFFStruct area;
    // With no area loaded, the id kept in m_areaId stands in, so the list still has its one entry.
    writes &= file.AppendListItem(area, list, kAreaStructId) &&
              file.WriteResName(area, CResName(m_areaName), "Area_Name") &&
              file.WriteUInt32(area, m_currentArea != nullptr ? m_currentArea->GetId() : m_areaId, "ObjectId");
    writes &= file.WriteList(list, root, "Mod_Tokens");
    // The list itself is already written at this point, so without a talk table it stays in the
    // file as an empty one.
    if (const CTlkTable* const talkTable = GetTlkTable()) {
        for (const CTlkCustomToken& token : talkTable->GetCustomTokens()) {
            // Token 9 is skipped and token 10 is the first one saved.
            if (token.number <= kLastEngineToken) {
                continue;
            }
            CResGFFStruct element;
            writes &= file.AppendListItem(element, list, kTokenStructId) &&
                      file.WriteUInt32(element, static_cast<std::uint32_t>(token.number), "Mod_TokensNumber") &&
                      file.WriteText(element, token.value, "Mod_TokensValue");
        }
    }
    return writes.Ok();
}

// The counterpart of ReadJournalNotes: labels and field widths have to stay the same in both. Both
// texts and the number are written whatever isNumber says, so a note comes back with all its
// fields.
bool CQVSModule::WriteJournalNotes(CResGFF& file, const CResGFFStruct& root) const
{
    Writes writes;
    CResGFFList list;
    // Written even when there are no notes. An empty list makes ReadJournalNotes clear the notes,
    // whereas a missing list makes it leave them alone.
    writes &= file.WriteList(list, root, "Mod_JournalNotes");
    for (const JournalNote& note : m_journalNotes) {
        CResGFFStruct element;
        writes &= file.AppendListItem(element, list, kJournalNoteStructId) &&
                  file.WriteInt32(element, note.id, "Note_Id") &&
                  file.WriteUInt8(element, note.isNumber ? 1 : 0, "Note_IsNumber") &&
                  file.WriteText(element, note.first, "Note_Text1") &&
                  file.WriteText(element, note.second, "Note_Text2") &&
                  file.WriteUInt32(element, note.number, "Note_Number") &&
                  file.WriteUInt32(element, note.day, "Note_Day") && file.WriteUInt32(element, note.time, "Note_Time");
    }
    return writes.Ok();
}

void CQVSModule::ReadJournalNotes(const CResGFF& file, const CResGFFStruct& root)
{
    CResGFFList list;
    // A file without the list leaves the present notes untouched; they are cleared further down,
    // once a list has been found to replace them.
    if (!file.ReadList(list, root, kLabelModJournalNotes)) {
        return;
    }
    m_journalNotes.clear();
    // Filled by the reads below but not tested: a missing field takes its default of zero, false
    // or empty text, and the note is still added.
    bool found = false;
    for (std::uint32_t index = 0; index < file.GetListSize(list); ++index) {
        CResGFFStruct element;
        // An element that cannot be fetched is passed over, and the rest are still read.
        if (!file.GetListItem(element, list, index)) {
            continue;
        }
        JournalNote note;
        note.id = file.ReadInt32(element, kLabelNoteId, found, 0);
        note.isNumber = file.ReadUInt8(element, kLabelNoteIsNumber, found, 0) != 0;
        note.first = file.ReadText(element, kLabelNoteText1, found, CExoText());
        note.second = file.ReadText(element, kLabelNoteText2, found, CExoText());
        note.number = file.ReadUInt32(element, kLabelNoteNumber, found, 0);
        note.day = file.ReadUInt32(element, kLabelNoteDay, found, 0);
        note.time = file.ReadUInt32(element, kLabelNoteTime, found, 0);
        m_journalNotes.push_back(note);
    }
}

// Saves the creatures of m_limboCreatures with their object ids and full data. The list is written
// first, so it exists, if empty, when there are none.
bool CQVSModule::WriteLimboCreatures(CResGFF& file, const CResGFFStruct& root)
{
    CResGFFList list;
    if (!file.WriteList(list, root, "Creature List")) {
        return false;
    }
    CServerExoApp* const server = GetServerExoApp();
    Writes writes;
    for (const ObjectId id : m_limboCreatures) {
        CQVSCreature* const creature = server != nullptr ? server->FindCreature(id) : nullptr;
        // An id whose creature no longer exists is left out and does not count as a failure.
        if (creature == nullptr) {
            continue;
        }
        CResGFFStruct element;
        writes &= file.AppendListItem(element, list, kLimboCreatureStructId) &&
                  file.WriteUInt32(element, id, "ObjectId") && creature->SaveToGff(file, element);
    }
    return writes.Ok();
}

// The factions go to their own file instead of the archive. A missing server or registry gives
// false.
bool CQVSModule::SaveFactions()
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSFactionRegistry* const factions = server != nullptr ? server->GetFactionRegistry() : nullptr;
    return factions != nullptr && factions->SaveForModule();
}

// Returns false when no save is in progress. A failed write still gives true: it is logged and
// kept in the failed flag, so that FinishModuleArchive gives up the archive.
bool CQVSModule::SaveAreaState()
{
    if (!m_save) {
        return false;
    }
    // Hands over playerCreatures, which no other code here fills and which FinishModuleArchive
    // passes on as the ids for the player list. Saving the area therefore has to come before
    // finishing the archive. It also accounts for one of the two fixed entries.
    if (m_currentArea == nullptr || m_currentArea->SaveInstanceFile(m_save->writer, m_save->playerCreatures) == 0) {
        Warn(__LINE__, CExoText("CQVSModule: the area state of ") + m_areaName + CExoText(" was not written"));
        m_save->failed = true;
    }
    return true;
}

// Adds the module's files of one type to the archive. One that cannot be found or read makes the
// result false, but the loop goes on to the others.
bool CQVSModule::AddResourcesToArchive(const char* fileType, std::uint16_t type, bool asGff)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    const std::unique_ptr<CExoTextList> names = AreaFileNames(GetRes());
    if (!m_save || manager == nullptr || names == nullptr) {
        // With no manager or no names there is nothing to add, which matches a reservation of zero
        // area files and counts as success as long as a save is in progress.
        return m_save != nullptr;
    }
    bool all = true;
    for (int index = 0; index < names->GetCount(); ++index) {
        const CResName name(*names->GetAt(index));
        // The module's own copy when it has one in use, else one read for
        // the occasion, which lets the file go again as it is deleted.
        CRes* resource = manager->FindResourceObject(name, type);
        std::unique_ptr<CResGFF> made;
        // A resource is made here for GFF types alone; for other types a file that is not already
        // in use is counted as missing.
        if (resource == nullptr && asGff) {
            made = std::make_unique<CResGFF>(type, CExoText(fileType), name);
            resource = made.get();
        }
        if (resource == nullptr) {
            all = false;
            continue;
        }
        // Pinning makes the data available while the writer needs it. The Unpin below matches a
        // successful Pin, and it must come before the made object is deleted at the end of the
        // round.
        if (resource->Pin() == nullptr) {
            Warn(__LINE__, CExoText("CQVSModule: the area file ") + name.GetText() + CExoText(" cannot be read"));
            all = false;
        } else {
            // The call stands to the left of the && so that it is made even after an earlier file
            // has failed.
            all = m_save->writer.AddResource(name, type, resource, asGff) && all;
            resource->Unpin();
        }
        // The share the look-up took goes back.
        if (!made) {
            // An object made above is owned by its unique_ptr and not by the manager, so it is not
            // detached. The look-up's share is returned whether or not the pin succeeded.
            manager->DetachResourceObject(resource);
        }
    }
    return all;
}

// Last step of a save: adds the area files, completes the information file with the players,
// stores it and closes the archive. The result tells whether the new archive is in place. Either
// way the save state is gone afterwards, and a new attempt starts with SaveModuleArchive.
bool CQVSModule::FinishModuleArchive(const CExoText& folder)
{
    if (!m_save) {
        return false;
    }
    SaveState& save = *m_save;
    if (m_isZBMFile == 0 && !AddResourcesToArchive(kAreaFileType, CResARE::kResourceType, true)) {
        save.failed = true;
    }
    // Has to come before the information file is added as an entry, since the player list is
    // written into that same file.
    if (!WritePlayerList(save.ifo, save.root, save.playerCreatures)) {
        save.failed = true;
    }
    if (!save.writer.AddResource(CResName(kInfoName), kTypeIfo, &save.ifo, true)) {
        save.failed = true;
    }
    // Close puts the archive in place only when every reserved entry was
    // filled; a part that failed leaves the previous archive as it was.
    bool written = false;
    // A single recorded failure, from this step or an earlier one, is enough to skip Close.
    if (!save.failed) {
        written = save.writer.Close();
    }
    if (written) {
        // The single-file copy of the module is replaced by the archive
        // only now that the archive is whole.
        if (CExoResourceManager* const manager = GetExoResourceManager()) {
            manager->DeleteAliasedFile(save.archiveName, kTypeRsv);
        }
    } else {
        Warn(__LINE__, CExoText("CQVSModule: the module archive ") + save.archiveName +
                           CExoText(" was not written whole; ") + folder + CExoText(" keeps the previous one"));
    }
    // Ends the life of the writer and the information file; the reference save above must not be
    // used after this.
    m_save.reset();
    return written;
}

// Drops the save without calling Close. With no save in progress it does nothing, so
// SaveModuleArchive can call it unconditionally.
void CQVSModule::AbandonSave()
{
    m_save.reset();
}

// Writes an entry for the creatures in ids that belong to a player, then lets CopyAbsentPlayers
// add those of the loaded list who are not here.
bool CQVSModule::WritePlayerList(CResGFF& file, const CResGFFStruct& root, const std::vector<ObjectId>& ids)
{
    CServerExoApp* const server = GetServerExoApp();
    CResGFFList list;
    if (server == nullptr || !file.WriteList(list, root, kPlayerListLabel)) {
        return false;
    }
    Writes writes;
    std::vector<std::int32_t> present;
    for (const ObjectId id : ids) {
        CQVSCreature* const creature = server->FindCreature(id);
        // A creature without a player is skipped, as is an id without a creature.
        CQVSPlayer* const player = creature != nullptr ? server->FindPlayerByObjectId(id) : nullptr;
        if (player == nullptr) {
            continue;
        }
        player->SaveCharacter();
        const std::int32_t index = FindPlayerListIndex(*player);
        // A player who is new to the module has index -1. There is no old entry to hold back in
        // that case, but the new entry is written all the same.
        if (index >= 0) {
            present.push_back(index);
        }
        CResGFFStruct element;
        writes &= file.AppendListItem(element, list, kPlayerStructId) &&
                  file.WriteText(element, player->GetCommunityName(), "Mod_CommntyName") &&
                  file.WriteUInt8(element, player->primaryPlayer, "Mod_IsPrimaryPlr") &&
                  file.WriteLocText(element, creature->GetStatistics().FirstName, "Mod_FirstName") &&
                  file.WriteLocText(element, creature->GetStatistics().LastName, "Mod_LastName") &&
                  file.WriteUInt32(element, id, "ObjectId") && creature->SaveToGff(file, element);
    }
    // CopyAbsentPlayers stands first so that the absent players are copied even if a present one
    // could not be written.
    return CopyAbsentPlayers(file, list, present, ids) && writes.Ok();
}

bool CQVSModule::CopyAbsentPlayers(CResGFF& file, const CResGFFList& list, const std::vector<std::int32_t>& present,
                                   const std::vector<ObjectId>& ids)
{
    // A module loaded without saved players has nothing to carry over, which counts as success.
    if (m_players.empty()) {
        return true;
    }
    // The list the module was loaded with is still in its information file.
    CResIFO* const info = GetRes();
    // From here on the information file is pinned, so a return further down must unpin it first,
    // as the failure below does.
    if (info == nullptr || info->Pin() == nullptr) {
        return false;
    }
    CResGFFStruct root;
    CResGFFList old;
    if (!info->IsLoaded() || !info->GetRootStruct(root) || !info->ReadList(old, root, kPlayerListLabel)) {
        info->Unpin();
        return false;
    }
    Writes writes;
    bool found = false;
    // The positions in present come from m_players and are used here as positions in the file's
    // list, so the two must keep the same order. The smaller size bounds the loop in case they
    // differ in length.
    const std::uint32_t count = std::min<std::uint32_t>(info->GetListSize(old), static_cast<std::uint32_t>(m_players.size()));
    for (std::uint32_t index = 0; index < count; ++index) {
        // With three saved entries and present holding 1, entries 0 and 2 go on to the checks
        // below, and entry 1 is left to the fresh copy already written.
        if (std::find(present.begin(), present.end(), static_cast<std::int32_t>(index)) != present.end()) {
            continue;
        }
        CResGFFStruct entry;
        if (!info->GetListItem(entry, old, index)) {
            // Leaves the loop instead of returning, so that the file is still unpinned below.
            writes &= false;
            break;
        }
        const ObjectId savedId = info->ReadUInt32(entry, kLabelObjectId, found, kInvalidObjectId);
        // The second guard against duplicates: an entry whose object id is among the ids being
        // saved is left out even when its names no longer matched in FindPlayerListIndex. An entry
        // without an object id is not copied.
        if (savedId == kInvalidObjectId || std::find(ids.begin(), ids.end(), savedId) != ids.end()) {
            continue;
        }
        // The absent player's entry is copied as it stands: no creature is
        // made of it, so none can take a live object's id, and nothing of
        // it is lost on the way. An entry without a community name gets
        // the name of no player.
        CResGFFStruct element;
        writes &= file.AppendListItem(element, list, kPlayerStructId) && file.CopyFields(*info, entry, element);
        // The text itself is not used; the read is made for what it puts in found.
        info->ReadText(entry, kLabelModCommntyName, found, CExoText());
        if (!found) {
            writes &= file.WriteText(element, CExoText("-1"), "Mod_CommntyName");
        }
    }
    info->Unpin();
    return writes.Ok();
}

// Finds the saved entry of a player's present character by community name, first name and last
// name together. The first match wins; -1 means no match or no controlled creature.
std::int32_t CQVSModule::FindPlayerListIndex(const CQVSPlayer& player) const
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSCreature* const creature = server != nullptr ? server->FindCreature(player.GetControlledObject()) : nullptr;
    if (creature == nullptr) {
        return -1;
    }
    const CExoText community = player.GetCommunityName();
    const std::int32_t language = player.GetLanguage();
    // Both sides are turned into text in the player's own language before they are compared, so
    // differences in other languages do not count.
    const auto text = [language](CExoLocText name) {
        CExoText value;
        name.GetString(language, value, 0);
        return value;
    };
    const CExoText first = text(creature->GetStatistics().FirstName);
    const CExoText last = text(creature->GetStatistics().LastName);
    for (std::size_t index = 0; index < m_players.size(); ++index) {
        const PlayerEntry& entry = m_players[index];
        if (entry.communityName == community && text(entry.firstName) == first && text(entry.lastName) == last) {
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

// Looser than FindPlayerListIndex: the community name alone decides, and character names are not
// compared. If one community name has several entries, the first is taken; with no match the
// answer is the primary player's entry.
std::int32_t CQVSModule::FindSavedEntryFor(const CQVSPlayer& player) const
{
    const CExoText community = player.GetCommunityName();
    for (std::size_t index = 0; index < m_players.size(); ++index) {
        if (m_players[index].communityName == community) {
            return static_cast<std::int32_t>(index);
        }
    }
    return GetPrimaryPlayerIndex();
}

// Returns the lowest index that is not in held. With three saved entries, held 0 and 2 gives 1,
// while held 0, 1 and 2 gives -1, as does an empty player list.
std::int32_t CQVSModule::FindFreeSavedEntry(const std::vector<std::int32_t>& held) const
{
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(m_players.size()); ++index) {
        if (std::find(held.begin(), held.end(), index) == held.end()) {
            return index;
        }
    }
    return -1;
}
