// The running module: its area, its entry point, its calendar, its scripts,
// the players that played it and its tagged objects. The server core owns
// the one module of a game; the module binds its information file
// ("MODULE", type ifo) by name.
//
// The class spans several sources by concern: CQVSModule.cpp (the object
// and its events), _Load.cpp (the resource sources, the information file,
// the area and the end of a load), _Tags.cpp (the tag table's look-ups),
// _Path.cpp (the path requests of walking creatures), _Update.cpp (the
// per-tick update: heartbeat, calendar, the area's turn), _Journal.cpp (the
// journal notes, the limbo creatures and the calendar state), _Save.cpp (the
// module's state written into the game in progress).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "resources/CExoLocText.h"
#include "resources/CResHelper.h"
#include "resources/CResIFO.h"
#include "server/app/CQVSTagTable.h"
#include "server/app/CQVScriptVarTable.h"
#include "server/app/CQVCharacterListEntry.h"
#include "server/app/QVVarTable.h"

class CQVSArea;
class CQVSAreaMap;
class CQVSPathSearch;
class CQVSPlayer;
class CQVSMessage;
class CResGFF;
struct CResGFFList;
class CScriptEventData;
struct CResGFFStruct;

class CQVSModule : public CResHelper<CResIFO, CResIFO::kResourceType>, public CGameObject {
public:
    // Answers of the load steps.
    static constexpr std::int32_t kLoadOk = 0;
    static constexpr std::int32_t kLoadNoModuleInfo = 1;
    static constexpr std::int32_t kLoadNoArea = 4;
    // Day and night states.
    static constexpr std::uint8_t kDay = 1;
    static constexpr std::uint8_t kNight = 2;
    static constexpr std::uint8_t kDawn = 3;
    static constexpr std::uint8_t kDusk = 4;
    // The module's scripts, in the order of scripts.
    enum Script : std::size_t {
        kOnHeartbeat,
        kOnUserDefined,
        kOnModuleLoad,
        kOnModuleStart,
        kOnClientEnter,
        kOnClientLeave,
        kOnActivateItem,
        kOnAcquireItem,
        kOnUnacquireItem,
        kOnPlayerDeath,
        kOnPlayerDying,
        kOnSpawnButtonDown,
        kOnPlayerRest,
        kOnPlayerLevelUp,
        kOnEquipItem,
        kScriptCount
    };

    struct Identity {
        std::array<std::uint8_t, 32> id{};
        std::int32_t creatorId = 0;
        std::uint32_t version = 0;
    };
    struct Entry {
        CExoText area;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float directionX = 0.0f;
        float directionY = 0.0f;
    };
    struct Expansion {
        CExoLocText name;
        std::int32_t id = 0;
    };
    struct CutScene {
        CExoText name;
        std::uint32_t id = 0;
    };
    struct PlayerEntry {
        CExoText communityName;
        CExoLocText firstName;
        CExoLocText lastName;
        std::int32_t primary = 0;
    };

    // A module outside any load (tests, tools): no sources, no binding;
    // it files itself in the server's object table.
    CQVSModule();
    // The module of a load: adds the module's resource sources, binds its
    // information file and files itself in the server's object table.
    // requestFlag asks the resource manager to read the file ahead.
    CQVSModule(const CExoText& name, std::int32_t requestFlag);
    ~CQVSModule() override;

    CQVSModule* AsServerModule() override { return this; }

    // An AI event whose target is the module; the module takes the payload.
    // A timed event resumes its script continuation; a signal event keeps
    // its values for the scripts and runs the module's script of its type.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day, std::uint32_t time);

    // The load steps, one a server tick. The first reads the information
    // file (calendarFlag 1: the calendar starts at the file's date, 0: at
    // the date the server carried over); 1 when the file cannot be read.
    std::int32_t LoadModuleInfo(const CExoText& name, std::int32_t calendarFlag);
    // Loads the module's area; 4 when it cannot be loaded.
    std::int32_t LoadArea(std::int32_t index);
    // Ends the load: the module's load event is queued; 0.
    std::int32_t FinishLoad();
    // The resource sources of the module at the aliased path, attached by
    // the resource manager's background thread; false when that failed or
    // did not finish in time.
    bool AddModuleSources(const CExoText& path);
    void RemoveModuleSources(const CExoText& path);
    // Binds the information file; the empty name releases it.
    void SetIfoResName(const CExoText& name, std::int32_t requestFlag);

    // The tag table. Objects with a tag file themselves as they enter the
    // module and leave as they go.
    std::int32_t AddTaggedObject(const CExoText& tag, ObjectId id);
    // 1 when removed; 0 when the id is not filed under the tag.
    std::int32_t RemoveTaggedObject(const CExoText& tag, ObjectId id);
    // The n-th object of the type filed under the tag, asked in lower case;
    // kInvalidObjectId when none.
    ObjectId FindObjectByTag(const CExoText& tag, std::uint8_t objectType, std::int32_t n) const;
    ObjectId FindWaypointByTag(const CExoText& tag) const;
    // The n-th object of any type filed under exactly this tag.
    ObjectId GetObjectByTag(const CExoText& tag, std::int32_t n) const;

    // The module's fixed script variables.
    QVVarTable fixedVariables;
    // The module's script variables.
    CQVScriptVarTable variables;

    // The module's one area: its name ("Area_Name"), which also names the
    // map image, and the area itself while it exists.
    const CExoText& GetAreaName() const { return m_areaName; }
    void SetAreaName(const CExoText& name) { m_areaName = name; }
    ObjectId GetAreaId() const { return m_areaId; }
    CQVSArea* GetCurrentArea() const { return m_currentArea; }
    // The byte a player's cheat minor 25 stores; nothing reads it yet.
    std::uint8_t cheatByte = 0;
    void SetCurrentArea(CQVSArea* area) { m_currentArea = area; }
    // The area is going: the module forgets it.
    void ForgetArea(const CQVSArea* area);
    CQVSAreaMap& GetAreaMap() const { return *m_areaMap; }

    // What the information file said.
    const CExoText& GetPath() const { return m_path; }
    // The path without its alias: everything up to the last colon cut.
    CExoText GetNameWithoutAlias() const;
    const CExoLocText& GetName() const { return m_name; }
    const CExoLocText& GetDescription() const { return m_description; }
    const CExoText& GetTag() const { return m_tag; }
    const Identity& GetIdentity() const { return m_identity; }
    const Entry& GetEntry() const { return m_entry; }
    const CExoText& GetStartMovie() const { return m_startMovie; }
    // The hak archive's name: no information file gives one, so it stays
    // empty; saves and the module announcement write it.
    const CResName& GetHakName() const { return m_hakName; }
    // The module announcement's body for the message's player: the path
    // after its first colon, the module's name in the player's language,
    // the minutes per hour, the hak name and the start movie.
    void WriteModuleInfo(CQVSMessage& message) const;
    const CExoText& GetScript(Script script) const { return m_scripts[script]; }
    const std::vector<Expansion>& GetExpansions() const { return m_expansions; }
    const std::vector<CutScene>& GetCutScenes() const { return m_cutScenes; }
    const std::vector<PlayerEntry>& GetPlayerList() const { return m_players; }
    // The first player entry marked primary; -1 when none.
    std::int32_t GetPrimaryPlayerIndex() const;
    // The characters of the player list a joining player may choose, by
    // their index; an entry whose first and last names (in the player's
    // language) repeat an earlier one's is left out.
    void BuildCharacterList(const CQVSPlayer& player, std::vector<CQVCharacterListEntry>& list) const;
    // Creatures of the module that stand in no area.
    const std::vector<ObjectId>& GetLimboCreatures() const { return m_limboCreatures; }
    // Takes the creature out of the creatures kept outside every area.
    void RemoveFromLimbo(ObjectId creature)
    {
        std::erase(m_limboCreatures, creature);
    }
    // Creatures that carry concealment or sanctuary, each once.
    const std::vector<ObjectId>& GetHiddenCreatures() const { return m_hiddenCreatures; }
    void AddHiddenCreature(ObjectId creature)
    {
        if (std::find(m_hiddenCreatures.begin(), m_hiddenCreatures.end(), creature) == m_hiddenCreatures.end()) {
            m_hiddenCreatures.push_back(creature);
        }
    }
    void RemoveHiddenCreature(ObjectId creature) { std::erase(m_hiddenCreatures, creature); }
    std::uint8_t GetMinutesPerHour() const { return m_minutesPerHour; }
    std::uint8_t GetDawnHour() const { return m_dawnHour; }
    std::uint8_t GetDuskHour() const { return m_duskHour; }
    std::uint8_t GetXPScale() const { return m_xpScale; }
    std::uint32_t GetYear() const { return m_year; }
    std::uint32_t GetMonth() const { return m_month; }
    std::uint32_t GetDay() const { return m_day; }
    std::uint32_t GetHour() const { return m_hour; }
    std::int32_t GetTransition() const { return m_transition; }
    std::uint8_t GetDayNightState() const { return m_dayNightState; }
    void GetLastCalendarUpdate(std::uint32_t& day, std::uint32_t& time) const
    {
        day = m_lastCalendarDay;
        time = m_lastCalendarTime;
    }
    std::int32_t IsSaveGame() const { return m_isSaveGame; }
    std::uint32_t IsZBMFile() const { return m_isZBMFile; }
    const CExoText& GetZBMResName() const { return m_zbmResName; }
    // The core sets both for a module of a single-file archive.
    void SetZBMFile(const CExoText& name)
    {
        m_isZBMFile = 1;
        m_zbmResName = name;
    }

    // The day and night state of an hour between dawn and dusk: day, night,
    // dawn at the dawn hour, dusk at the dusk hour; always day when the two
    // hours are the same.
    static std::uint8_t DayNightStateAt(std::uint8_t dawn, std::uint8_t dusk, std::uint8_t hour);

    // ---- Per-tick update (CQVSModule_Update.cpp) ----
    // The game time between two heartbeats.
    static constexpr std::uint32_t kHeartbeatIntervalMs = 6000;
    // The flags of a calendar change, as the calendar message sends them.
    static constexpr std::uint8_t kCalendarState = 0x01;
    static constexpr std::uint8_t kCalendarHour = 0x02;
    static constexpr std::uint8_t kCalendarDay = 0x04;
    static constexpr std::uint8_t kCalendarMonth = 0x08;
    static constexpr std::uint8_t kCalendarYear = 0x10;

    // The AI master's call once a server tick: the module's clock and its
    // area's update take turns, the clock first.
    void RunAiUpdate();
    // The module heartbeat once six game seconds have passed since the last
    // (the first check only records the time), else the calendar; 1 when
    // the heartbeat fell due.
    std::int32_t UpdateClock();
    // Moves the calendar to the moment; elapsed (game ms since the last
    // update) counts toward a dawn or dusk under way. Every player learns
    // what changed.
    void UpdateCalendar(std::uint32_t day, std::uint32_t time, std::uint32_t elapsed);
    // The clock was set to a new day and time: the calendar and its day
    // phase move there (no dawn or dusk time passes) and the next update
    // counts from it.
    void UpdateTimeOfDay(std::uint32_t day, std::uint32_t time);
    // Ends the pause that waits on forced actions once no object of its
    // list still has one queued.
    void CheckPauseKind1();
    void GetLastHeartbeat(std::uint32_t& day, std::uint32_t& time) const
    {
        day = m_lastHeartbeatDay;
        time = m_lastHeartbeatTime;
    }

    // What the last script event of each type left for the module's
    // scripts to read (the script commands' event queries).
    struct EventValues {
        std::int32_t userDefinedNumber = 0;
        ObjectId enteringObject = kInvalidObjectId;
        ObjectId leavingObject = kInvalidObjectId;
        std::array<ObjectId, 2> acquisitionObjects{kInvalidObjectId, kInvalidObjectId};
        ObjectId lostItem = kInvalidObjectId;
        ObjectId itemLoser = kInvalidObjectId;
        ObjectId restingObject = kInvalidObjectId;
        std::uint8_t restValue = 0;
        ObjectId deadPlayer = kInvalidObjectId;
        ObjectId dyingPlayer = kInvalidObjectId;
        ObjectId respawnObject = kInvalidObjectId;
        std::array<ObjectId, 4> activationObjects{kInvalidObjectId, kInvalidObjectId, kInvalidObjectId,
                                                   kInvalidObjectId};
        std::array<float, 3> activationFloats{};
        ObjectId levelledObject = kInvalidObjectId;
        ObjectId equippedItem = kInvalidObjectId;
    };
    const EventValues& GetEventValues() const { return m_eventValues; }

    // ---- Journal notes, limbo creatures, calendar (CQVSModule_Journal.cpp) ----
    // A note scripts post to every player's text journal: two texts, or a
    // number, with the world moment it was posted.
    struct JournalNote {
        CExoText first;
        CExoText second;
        std::uint32_t day = 0;
        std::uint32_t time = 0;
        std::uint32_t number = 0;
        std::int32_t id = 0;
        bool isNumber = false;
    };
    // Each change is applied, then sent to every player that controls an
    // object.
    void AddJournalTextNote(std::int32_t id, const CExoText& first, const CExoText& second, std::uint32_t day,
                            std::uint32_t time);
    void AddJournalNumberNote(std::int32_t id, std::uint32_t number, std::uint32_t day, std::uint32_t time);
    // Removes the last note of the kind with the id; nothing when none.
    void RemoveJournalTextNote(std::int32_t id);
    void RemoveJournalNumberNote(std::int32_t id);
    void ClearJournalNotes();
    // The smallest id from 1 up that no text note uses.
    std::int32_t GetFreeJournalNoteId() const;
    const std::vector<JournalNote>& GetJournalNotes() const { return m_journalNotes; }

    // Creatures of the module kept in no area: no duplicates, in the order
    // they came.
    void AddLimboCreature(ObjectId id);
    bool IsLimboCreature(ObjectId id) const;

    // The calendar as it stands.
    void GetCalendarState(std::uint32_t& year, std::uint32_t& month, std::uint32_t& day, std::uint32_t& hour,
                          std::uint8_t& state, std::int32_t& transition) const;

    // ---- Path requests (CQVSModule_Path.cpp) ----
    // The answers: call again next frame, the walker's smoothed path is
    // ready, or there is none.
    static constexpr std::int32_t kPathSearching = 1;
    static constexpr std::int32_t kPathReady = 2;
    static constexpr std::int32_t kPathFailed = 3;
    // Planning calls of one request that may still answer "searching".
    static constexpr std::uint32_t kMaxPlanningCalls = 100;

    // A walker's request for a path to its goal. A new request (the
    // walker's newRequest set) is cleared and planned; an answered one
    // answers kPathReady at once until the next new request. The budget,
    // in microseconds, goes to the area's searches.
    std::int32_t FindPath(CQVSPathSearch* walker, std::uint32_t budget);
    // Chooses the area leg the request plans and plans it.
    std::int32_t PlanPathStep(CQVSPathSearch& walker, std::uint32_t budget);
    // Plans inside the module's area: a straight walk to the goal (pulled
    // in by the arrival distance), else the farthest point of it that can
    // be reached, else the area's searches, else a partial straight path.
    std::int32_t PlanPathInArea(CQVSPathSearch& walker, std::uint32_t budget);
    // A chain of areas from the walker's area to its goal's, found with
    // deepening depth limits up to kMaxRouteAreas - 1 transitions: 1 found,
    // and the walker then heads for the first transition.
    std::int32_t FindAreaRoute(CQVSPathSearch& walker);
    // Depth first from route area depth: 1 once the goal's area is reached
    // within the limit.
    std::int32_t SearchAreaRoute(std::int32_t depth, std::int32_t limit, CQVSPathSearch& walker);
    // The goal becomes the first transition's exit point (the trigger's
    // edge, the door's use point) in the start area; the request's goal is
    // kept as the saved goal.
    void SetRouteExitPoint(CQVSPathSearch& walker);
    // The transitions of the module's area not excluded for the walker,
    // appended to out; their count.
    std::int32_t GetAreaTransitions(std::int32_t depth, CQVSPathSearch& walker, std::vector<ObjectId>& out);
    // Areas a route may cross, start and goal included.
    static constexpr std::int32_t kMaxRouteAreas = 10;

    // ---- Save write (CQVSModule_Save.cpp) ----
    // The module's state goes into the game in progress as the archive
    // "<folder><module>" (type sav): the area's instance state, the area
    // files (none for a single-file module) and the information file. The
    // archive replaces the old one only once all three are in, and the
    // module's "rsv" goes after that.
    //
    // Opens the archive and writes the information file's fields and the
    // factions; false when nothing could be opened.
    bool SaveModuleArchive(const CExoText& folder, const CExoText& path);
    // The information file's fields but the player list; false when one
    // could not be written.
    bool WriteModuleInfoFields(CResGFF& file, const CResGFFStruct& root);
    // "GAMEINPROGRESS:REPUTE"; false when not written.
    bool SaveFactions();
    // The area's instance state into the open archive; the ids of the
    // players' creatures it leaves out are kept for the player list.
    bool SaveAreaState();
    // The area files, the player list and the information file, then the
    // archive closed; true only when the whole archive was put in place.
    bool FinishModuleArchive(const CExoText& folder);
    // Copies the module's resources of the type into the archive; false
    // when one could not be read or added.
    bool AddResourcesToArchive(const char* fileType, std::uint16_t type, bool asGff);
    // "Creature List": each limbo creature the object table knows.
    bool WriteLimboCreatures(CResGFF& file, const CResGFFStruct& root);
    // "Mod_PlayerList": the players' creatures of the ids, each with its
    // player's character file written to the vault, then the entries of the
    // players not present, copied from the list the module was loaded with.
    bool WritePlayerList(CResGFF& file, const CResGFFStruct& root, const std::vector<ObjectId>& ids);
    // The entry of the loaded player list with the player's community name
    // and its creature's first and last names; -1 when none.
    std::int32_t FindPlayerListIndex(const CQVSPlayer& player) const;
    // The entry a joining player takes in a saved module: the one with its
    // community name, else the primary one; -1 when none.
    std::int32_t FindSavedEntryFor(const CQVSPlayer& player) const;
    // The first entry of the saved player list that none of the held
    // entries is; -1 when there is none.
    std::int32_t FindFreeSavedEntry(const std::vector<std::int32_t>& held) const;

private:
    void RegisterInObjectTable();
    void ReadRootFields(const CResGFF& file, const CResGFFStruct& root, std::int32_t calendarFlag);
    void StartCalendar(const CResGFF& file, const CResGFFStruct& root, std::int32_t calendarFlag);
    void ReadSaveGameFields(const CResGFF& file, const CResGFFStruct& root);
    void ReadCreatureList(const CResGFF& file, const CResGFFStruct& root);
    void StoreEventValues(const CScriptEventData& event, ObjectId caller, std::uint32_t day, std::uint32_t time);
    void UnpinIfo();
    void ReadJournalNotes(const CResGFF& file, const CResGFFStruct& root);
    bool WriteJournalNotes(CResGFF& file, const CResGFFStruct& root) const;
    bool WriteModuleLists(CResGFF& file, const CResGFFStruct& root);
    bool CopyAbsentPlayers(CResGFF& file, const CResGFFList& list, const std::vector<std::int32_t>& present,
                           const std::vector<ObjectId>& ids);
    void AbandonSave();
    // The farthest point from the start toward the end that a straight
    // walk reaches, by halving the remaining fraction: six walk tests.
    static bool FindFarthestStraightPoint(CQVSArea& area, CQVSPathSearch& walker, const Vector& start,
                                          const Vector& end, Vector& farthest);

    CQVSTagTable m_tags;
    std::vector<Expansion> m_expansions;
    std::vector<CutScene> m_cutScenes;
    CExoText m_areaName;
    ObjectId m_areaId = kInvalidObjectId;
    CQVSArea* m_currentArea = nullptr;
    // Set when the area was made by this module's load, which then deletes
    // it with the module.
    bool m_ownsArea = false;
    std::vector<PlayerEntry> m_players;
    CExoLocText m_description;
    Identity m_identity;
    Entry m_entry;
    CExoText m_path;
    CExoLocText m_name;
    CExoText m_startMovie;
    CResName m_hakName;
    std::array<CExoText, kScriptCount> m_scripts;
    std::uint8_t m_minutesPerHour = 5;
    std::uint8_t m_dawnHour = 0;
    std::uint8_t m_duskHour = 0;
    std::uint8_t m_startMonth = 1;
    std::uint8_t m_startDay = 1;
    std::uint8_t m_startHour = 0;
    std::uint8_t m_xpScale = 10;
    std::uint32_t m_year = 1340;
    std::uint32_t m_month = 1;
    std::uint32_t m_day = 1;
    std::uint32_t m_hour = 0;
    std::int32_t m_transition = 0;
    std::uint8_t m_dayNightState = 0;
    std::uint32_t m_lastCalendarDay = 0;
    std::uint32_t m_lastCalendarTime = 0;
    std::uint32_t m_lastHeartbeatDay = 0;
    std::uint32_t m_lastHeartbeatTime = 0;
    // 1: the next update runs the clock; 0: the area.
    std::int32_t m_updateAlternation = 1;
    std::int32_t m_isSaveGame = 0;
    // False when the module's archives could not be attached.
    bool m_sourcesAttached = true;
    // 0 while the load holds a pin on the information file.
    std::int32_t m_ifoUnpinned = 1;
    std::vector<ObjectId> m_limboCreatures;
    std::vector<ObjectId> m_hiddenCreatures;
    std::vector<JournalNote> m_journalNotes;
    EventValues m_eventValues;
    CExoText m_tag;
    std::uint32_t m_isZBMFile = 0;
    CExoText m_zbmResName;
    std::unique_ptr<CQVSAreaMap> m_areaMap;
    // What a save under way holds between its opening and its end.
    struct SaveState;
    std::unique_ptr<SaveState> m_save;
};
