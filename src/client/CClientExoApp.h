// The client application: everything the player sees and touches. Created by
// the application host for the life of the program; the entry's frame loop
// runs one client frame per frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "exobase/CExoArray.h"
#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "net/CBaseExoApp.h"
#include "resources/CResName.h"

class CClientAppCore;
struct CQVCPlayer;
struct ClientLoadScreen;
class CGameObjectTable;
class CQVCArea;
class CQVCAreaOfEffectObject;
class CQVCCreature;
class CQVCDoor;
class CQVCItem;
class CQVCPlaceable;
class CQVPlayerControlCamRelative;
class CQVCProjectile;
class CQVCSoundObject;
class CQVCTrigger;
class Gob;
class CQVWorldClock;
class CQVClientOptions;
class CQVCModule;
class CQVMiniGame;
class CQVMiniGameObjectTable;
class CQVMiniGameScriptLink;
class CQVCObjectUpdateList;
class CQVSArea;
class CQVSModule;
class CQVGuiDirector;
class CQVGuiInGameDirector;
class CQVCJournal;
class CQVCJournalNotes;
class CNetLayer;
class ClientServerLink;
class CQVCMessage;
class CQVMessage;
class CQVMessageData;

class CClientExoApp : public CBaseExoApp {
public:
    // Bit of the pause byte that the player's own pause sets.
    static constexpr std::uint8_t kPlayerPauseBit = 2;
    // Input-lock reason used while the display is re-created.
    static constexpr std::uint32_t kDisplayChangeLock = 64;

    CClientExoApp();
    ~CClientExoApp() override;
    CClientExoApp(const CClientExoApp&) = delete;
    CClientExoApp& operator=(const CClientExoApp&) = delete;

    // Start-up and shutdown (CClientAppCore_StartUp.cpp). StartUp is run
    // once; non-zero means failure. With loadMusic set, loadMusicName plays
    // while the client loads.
    std::int32_t StartUp(std::int32_t loadMusic, const CExoText& loadMusicName, const CExoText& save,
                         const CExoText& player);
    void Shutdown();
    void CreateSessionObjects();
    // The texture pack goes back to none: SetTexturePack(255)'s result.
    std::int32_t ReleaseSession();
    void PlayStartupMovies();
    void QueueStartupMovie(const CExoText& name, std::int32_t flag);
    void PlayStartupMovieQueue(std::int32_t flag);
    void ShowMainMenu();
    // The title music by variant (1 the menu's), volume 0-127 and priority
    // group; its half-second fade out; the load music's stop.
    void PlayTitleMusic(std::int32_t variant, std::int32_t volume, std::int32_t group);
    void StopTitleMusic();
    // The next PlayTitleMusic starts the theme again even when it plays.
    void SetRestartTitleMusic(std::int32_t restart);
    void StopLoadMusic();
    // A platform display mode by index, type 1 a window, 2 full screen: 1
    // when applied or unchanged, 0 when the platform has no such mode.
    std::int32_t SetDisplayMode(std::int32_t modeIndex, std::int32_t type);
    bool IsStandardResolution(std::int32_t width, std::int32_t height) const;
    // The sound of an "inventorysnds" row; the empty name without one.
    CResName GetInventorySound(std::int32_t row) const;
    // Bit i set when row i of the surface materials is walkable.
    std::uint32_t GetWalkableSurfaceMask() const;
    void SetLoadBarStageShare(std::int32_t stage, std::int32_t percent);
    // 0 for a stage outside 0-4.
    std::int32_t GetLoadBarStageShare(std::int32_t stage) const;

    // The load screen (CClientExoApp_LoadScreen.cpp). Its panel comes with
    // the GUI; until then the client keeps what the panel would show.
    // The picture for the module: the load-screen table's, else the
    // module's own "load_" image, else the table's default; an empty module
    // name clears it.
    void SetLoadScreenImage(const CExoText& module);
    // The music the load screen plays for the module.
    CExoText GetLoadScreenMusic(const CExoText& module) const;
    // The music the next load plays (a resumed autosave's); empty holds the
    // other sounds instead.
    void SetLoadScreenMusic(const CExoText& music);
    // The next hint of the kind (0 or 1 a gameplay hint, 2 a story hint)
    // from the "loadscreenhints" table, moving that kind's row on and
    // wrapping to row 0 after the last; 0 without the table.
    std::uint32_t GetNextLoadScreenHint(const CExoText& module, std::int32_t kind);
    void SetLoadScreenHint(std::uint32_t stringRef);
    // The next rows of the gameplay and the story hints, as a save names
    // them; and the hint clock started again.
    void SetLoadScreenHintRows(std::uint8_t gameplay, std::uint8_t story);
    void ResetLoadScreenHintTime();
    // Puts the screen up when a picture is chosen, with the saving or the
    // loading caption, and locks input while it is up; fade and music come
    // with the panel.
    void ShowLoadScreen(std::int32_t fade, std::int32_t music, std::int32_t saving);
    // Takes the screen down: its bar back to 0, no hint, input unlocked;
    // with pump a loading frame then shows the game.
    void HideLoadScreen(std::int32_t fadeIn, std::int32_t pump);
    // The bar at the position (held to 0-100). Below 80, with turnHints, the
    // hint shown changes to the next story hint every 10,000 ms of loading.
    void SetLoadBarPosition(std::int32_t position, std::int32_t turnHints);
    const ClientLoadScreen& GetLoadScreen() const;
    bool IsLoadScreenShown() const;

    // One client frame; non-zero asks the program to quit.
    std::int32_t RunFrame();
    // After the frame is drawn: whether a movie plays; once movies started
    // for a load are done, the input they locked is let go.
    std::int32_t EndFrame();
    // The client timers (CClientAppCore_Frame.cpp): the frame timer, which
    // no time freeze stops, the spare one, and the one that runs an object
    // (an object exempt from the freeze runs on the frame timer under freeze
    // bit 2, on the partial-freeze timer under bit 1 alone; every other
    // object on the world timer).
    CQVWorldClock* GetFrameTimer() const;
    CQVWorldClock* GetSpareTimer() const;
    CQVWorldClock* GetTimerForObject(ObjectId id) const;
    // Sets or clears time freeze bit 1 or 2; the ids become the objects that
    // keep running.
    void SetTimeFreeze(std::uint8_t bit, std::int32_t on, std::vector<ObjectId> exempt);
    bool IsTimeFreezeMode() const;
    std::uint8_t GetTimeFreezeMode() const;
    // While on, every timer runs at a quarter of real time.
    void SetSlowMotion(std::int32_t on);
    // The slow-down that ends the game and returns to the main menu.
    void StartEndingSlowdown(std::int32_t on);
    // A script the next frame runs by name.
    void SetPendingScript(const CExoText& name);
    // A party member the next frame makes the party's leader.
    void SetPendingLeaderSwitch(ObjectId id);
    // Set from the start of the program and of every module load until the
    // frame that hands the new module to the player ends.
    bool IsLoadingModule() const;
    void SetLoadingModule(std::int32_t loading);
    // The server's cheat switch as the server last told it.
    std::int32_t GetCheatsEnabled() const;
    void SetCheatsEnabled(std::int32_t enabled);

    bool IsMoviePlaying() const;
    // Plays the queued movies one after another and empties the queue.
    void PlayQueuedMovies();
    // The movies queued so far, taken off the queue.
    CExoArray<CExoText> TakeQueuedMovies();
    // Plays the list the movie player was started on (CClientAppCore).
    void PlayPendingMovies();
    // Finds the movie and appends it to the queue the next movie break
    // plays, once (CClientAppCore::LocateAndQueueMovie); 0 when the name is
    // empty, refused or found nowhere.
    std::int32_t QueueMovie(const CExoText& name);
    std::vector<CExoText> GetQueuedMovies() const;
    // Queues the movie and plays the whole queue at once; 0 while movies
    // are disabled or when it is found nowhere.
    std::int32_t PlayMovie(const CExoText& name);
    // The movie player stops the current movie when it may be skipped, and
    // the rest of its list.
    void SkipMovie();

    // Presentation that scripts drive (CClientExoApp_Presentation.cpp): the
    // full-screen effect of a row (a negative row only clears it) and its
    // switch off; the card game's last outcome; the return to the main menu
    // with the pending flag, whether the closing sequence shows and the
    // delay in seconds; and the closing sequence marked as running, which
    // holds that return back until it ends.
    void SetScreenEffect(std::int32_t row);
    void ClearScreenEffect();
    void GetCardGameResult(std::int32_t& won, std::int32_t& wager) const;
    // The card game's start (CQVGuiVossicStart's screen over the game) and
    // its end, which settles the wager (CClientAppCore_CoreServices.cpp).
    void StartVossicGame(std::int32_t deckRow, const CExoText& endScript, std::int32_t wager,
                         std::int32_t firstValue, std::int32_t secondValue);
    void EndVossicGame(std::int32_t won, std::int32_t amount, std::int32_t restart, std::int32_t value);
    void RequestReturnToMainMenu(std::int32_t pending, std::int32_t showClosing, float delay);
    void MarkClosingSequence();

    void OnWindowClose(std::int32_t reason);
    // Ends the program at the end of the current frame: both quit flags are
    // set, so the frame's result ends the loop, which shuts the client down
    // and exits with 0.
    void ExitImmediately();
    void StopPlayerMovement();
    void SetInputActive(std::int32_t on, std::int32_t unused);
    // The input class the frames take events for: 0 game, 1 mini-game, 2
    // GUI, 3 dialogue.
    std::int32_t GetInputMode() const;
    void SetInputMode(std::int32_t mode, std::int32_t flag);
    // While disabled the frames dispatch no input.
    void DisableInputDispatch();
    void EnableInputDispatch();
    // Closes the in-game menu, the game then taking the input; 1 when it
    // closed.
    std::int32_t CloseInGameMenuToGame();
    // The lead passes steps members on through the party (the members who
    // are down not counted); false when nothing changed.
    bool CyclePartyLeader(std::int32_t mode, std::int32_t voice, std::int32_t steps);
    // The client id of the creature the player controls, as the server
    // last named it; the invalid id while there is none. The party
    // formation follows it.
    ObjectId GetPlayerCreatureId() const;
    // The client creature of that id, kept from the last look-up while the
    // id stays the same; null while there is none.
    CQVCCreature* GetPlayerCreature() const;
    // Also tells the party formation.
    void SetPlayerCreatureId(ObjectId clientId);
    // A client creature goes: the player creature kept for it is forgotten.
    void ForgetCreature(const CQVCCreature* creature);
    void SetLeaderChangePending(bool pending);
    // The client's record of the player of the id, or of the player whose
    // creature this is; null when none.
    CQVCPlayer* FindPlayerById(std::uint32_t playerId) const;
    CQVCPlayer* FindPlayerByCreatureId(ObjectId clientId) const;
    // The name the player knows an object by: a creature's full name, an
    // item's shown name, a trigger's, placeable's or door's own name (a
    // trigger without one: talk-table string 1421; a placeable without one:
    // its "Placeables" row's "StrRef"), or, for an id the client has no
    // object of, the name of the player whose creature it is. False and the
    // empty text for any other object or id.
    static constexpr std::uint32_t kUnnamedTriggerStrRef = 1421;
    bool GetObjectDisplayName(ObjectId clientId, CExoText& name) const;
    // The objects the pointer passes over (kept once each).
    void AddFlaggedObjectId(ObjectId clientId);
    void RemoveFlaggedObjectId(ObjectId clientId);
    void ClearFlaggedObjectIds();
    bool IsFlaggedObjectId(ObjectId clientId) const;
    void LockInput(std::uint32_t reasons);
    void SetSoftwareCursor(bool software);
    void UnlockInput(std::uint32_t reasons);
    std::uint32_t GetInputLockReasons() const;

    std::uint8_t GetPauseBits(std::uint8_t mask) const;
    // Sets or clears a pause bit as the server's pause or the program's
    // background pause asks; the world clocks freeze with it, like the
    // server's, the listed client objects running on.
    void SetPauseBit(std::uint8_t bit, std::int32_t on, const std::vector<ObjectId>* exemptClientIds);
    // Whether any pause holds the game.
    bool IsGamePaused() const { return GetPauseBits(0xFF) != 0; }
    // The player's own pause, set or lifted with its reason, and the game's
    // pause asked for (force: also during a conversation): the next frame
    // pauses or resumes the server (CClientAppCore_Pause.cpp).
    void SetPlayerPaused(std::int32_t on, std::int32_t reason);
    bool IsPlayerPaused() const;
    void SetGamePaused(std::int32_t on, std::int32_t reason, std::int32_t force);
    // The reason of the pause last asked for; 0 for a resume.
    std::int32_t GetPlayerPauseReason() const;
    // The target the player's party leader has selected (the target
    // selection keeps it, CClientAppCore_Targets.cpp); 0x7F000000 for none.
    ObjectId GetSelectedTargetId() const;
    // Solo mode on or off: the server's party state flips it (switching it
    // off updates the party first) and the script "k_sup_solo" runs; nothing
    // without a server.
    void ToggleSoloMode();

    bool IsTextEntryActive() const;
    // Key mapping (CClientAppCore_KeyMapping.cpp): the session loads it once
    // its rules are made; a new input object (a display change) has the
    // loaded mappings registered on it again.
    void LoadKeyMapping();
    bool AreInputMappingsLoaded() const;
    void RegisterInputMappings();

    // The text of a string reference with its tokens expanded. Texts are
    // fetched from the engine's talk table once and kept; the expansion runs
    // on every call, since token values change with the game.
    CExoText GetTlkString(std::uint32_t stringRef);
    // A general feedback report by its id, with the fields read for it (none
    // for an id without fields; CClientExoApp_Feedback.cpp): the call takes
    // the bundle over.
    void ShowFeedbackMessage(std::int32_t id, std::unique_ptr<CQVMessageData> data, const CExoText& prefix);
    // A short coloured text over the object for a second and a half or
    // three: kind 0 damage, 1 healing, 2 a miss, 3 experience, 4 a level, 5
    // and 6 fixed words. Nothing for another kind or while the options turn
    // "Floating Numbers" off.
    void ShowFloatingFeedback(ObjectId object, std::int32_t kind, std::int32_t number);
    // The input object's name for key codes 6-109; for any other code, or
    // without an input object, the talk table's text for an unknown key.
    CExoText GetKeyName(std::int32_t keyCode);
    // The loaded talk table's language id; 0 without one.
    std::uint32_t GetLanguage() const;
    // The client's main world timer.
    CQVWorldClock* GetWorldTimer() const;
    // The key-recording switch and file (null when none is open).
    bool IsKeyRecording() const;
    std::FILE* GetConsoleKeyRecorder() const;
    // Clears the in-game interface's mouse-look mark (the look-held flag).
    void ClearMouseLook();
    // A module change goes on to the next module: the input devices' state
    // and the look held are let go, the combat camera asked of the old
    // module is dropped, and the world timer is frozen and stepped once, so
    // that nothing carried over acts in the next module and no time passes
    // while it loads.
    void ResetForModuleChange();
    // The world timer runs on from where it was frozen.
    void ResumeWorldTimer();
    // Clears the camera-relative control of the player's creature: the look
    // held, the combat camera asked for and the control's inputs (a move
    // under way stops).
    void ResetPlayerControl();
    // The camera-relative control steers the player's creature from the
    // module camera: made by the first call, bound again by later ones.
    void AttachPlayerControl();
    // Null until the first attach.
    CQVPlayerControlCamRelative* GetPlayerControl() const;
    // Readies the client for a change to the module: its next load-screen
    // hint from the start of the hint clock, the game stopped, the
    // conversation on screen ended and the queued movies started.
    void PrepareModuleChange(const CExoText& module);
    // The interface comes back to the player at the end of a save: the
    // screen fades in from black after half a second over one (deferred
    // while a conversation is pending; with consultBlocking not while the
    // in-game director blocks it), the game runs, the director's hold is
    // lowered and the area's sounds start again.
    void GiveControlBack(bool consultBlocking);
    void SetGameRunning(bool running);
    bool IsGameRunning() const;
    // The follow camera turns to the player's creature, so that a picture
    // of the game view shows it.
    void UpdateFollowCamera();

    CQVClientOptions* GetOptions() const;
    // Writes the options to the settings file; 0 when it cannot be written.
    std::int32_t SaveOptions();
    // The texture pack of a "texpacks" row; 1 when applied or unchanged, 0
    // without the table or past its rows.
    std::int32_t SetTexturePack(std::int32_t index);
    // True while the camera is the free-look one.
    bool IsFreeLookCameraActive() const;
    // The combat camera on or off (the in-combat flag): the module's camera
    // switches to the combat camera or back to the one it kept.
    void SetCombatCamera(std::int32_t on);
    bool IsInCombat() const;
    CQVCModule* GetModule() const;
    // The mini-game of the module's current area; null when there is none.
    CQVMiniGame* GetMiniGame() const;
    // The one table that numbers the mini-game's objects.
    CQVMiniGameObjectTable& GetMiniGameObjectTable() const;
    // The client module for the server's module, made when there is none.
    CQVCModule* CreateModule();
    // The module the server unloads goes from the client with every client
    // object; the player has no creature and no pause of its own.
    void UnloadModule();
    // The end of a game: the server stops and the module goes; with quit
    // after ending asked for the program then ends, otherwise the main menu
    // comes back.
    void EndGame() override;
    // A block a message hands over, kept as a zero-terminated copy.
    void StoreMessageBlock(std::uint32_t length, const std::uint8_t* bytes, std::uint32_t value);
    // A saved game's load or a save through the message object: 1 when
    // sent.
    std::int32_t SendLoadGameRequest(std::uint32_t slot, const CExoText& name, const CExoText& module);
    std::int32_t SendSaveGameRequest(std::uint32_t slot, const CExoText& name, const CExoText& description);
    // The model parts the pointer picks an object by.
    void CollectObjectModels(ObjectId clientId, std::vector<Gob*>& models) const;
    CQVGuiDirector* GetGuiDirector() const;
    CQVGuiInGameDirector* GetInGameGuiDirector() const;
    // The party's quest journal and the journal notes.
    CQVCJournal* GetJournal() const;
    CQVCJournalNotes* GetJournalNotes() const;
    // The server's notice of a journal change: while a conversation runs
    // and the notice may wait, it waits for the conversation's end; else
    // feedback 184 names the quest, the status summary counts a journal
    // change (events 0, then 10, or 11 for a done quest) and the journal
    // page is to open newest first.
    void ShowJournalNotice(bool queueable, bool done, const CExoText& name);
    // The notices that waited, once no conversation runs.
    void ShowQueuedJournalNotices();
    // The client's party got its leader: the server is told that the
    // client shows the inventory and the journal (13/1, then 28/10).
    void NotifyPartyLeaderSet();
    // The in-game director's panels for the module just loaded, made once a
    // game through the GUI director; 0 without one.
    std::int32_t CreateInGamePanels();
    CNetLayer* GetNetLayer() const override;
    // A numbered client event for the interface (216 a character stored on
    // the device, 217 one that could not be).
    void PostClientEvent(std::int32_t event);
    // An event about an object: a creature's stealth, detect or combat mode
    // switching on or off.
    void PostClientEvent(std::int32_t event, ObjectId object);
    // A tutorial pop-up (0-42) with its objects and value, which the next
    // frame shows: true when the tutorial pop-ups option is on, it was not
    // shown in this game, no conversation runs and the tutorial box showed
    // the tutorial's first message.
    bool ShowTutorialPopup(std::int32_t tutorial, ObjectId first = kInvalidObjectId,
                           ObjectId second = kInvalidObjectId, std::int32_t value = 0);
    // The leader readies its weapons, as key action 242 does.
    void EnterCombatMode();
    // The server refused the load the client waits for: the load screen
    // goes.
    void EndPendingLoad();
    // The client's game messages; null before start-up.
    CQVCMessage* GetMessage() const;
    // The character the client sends once the module runs: a new game's
    // "temp" from "TEMP:", a saved game's "test" from "LOCALVAULT:".
    void SetPendingCharacter(const CExoText& name);
    // The next upload is skipped once (an autosave resumes the character
    // the save holds).
    void SetSkipCharacterUpload(bool skip);
    // Every record from the server: game messages ('P') go to the client's
    // message object, status lines ('S') to its text reader; other kinds
    // and flagged records are ignored. Always 1 (handled).
    std::int32_t HandleMessage(std::uint32_t playerId, const std::uint8_t* payload,
                               std::uint32_t length, std::int32_t sessionFlag) override;
    // The client's transport never reports players.
    void HandlePlayerConnection(std::uint32_t playerId, std::int32_t event) override;
    // The client updates once a second as the transport counts, is always
    // ready, has no auxiliary object or module description, answers the
    // host's start time and keeps the value the program hands it.
    float GetUpdateRate() const override { return 1.0f; }
    bool IsReady() const override { return true; }
    std::uint32_t GetStartTicks() const override;
    void SetClientFlag(std::uint32_t flag) override;
    std::uint32_t GetClientFlag() const;

    // Joins the client's side of the transport to the running server's and
    // connects the local player; false when the server does not accept it.
    bool ConnectLocalPlayer();
    // A new server for a game, made by the program that hosts the client
    // (a running one stops first); nothing without a host.
    void StartServer();
    // The client's world timer and the server's main clock stand still
    // until the module runs.
    void FreezeWorldClocks();
    // Starts a game on the server just started: the local player connects,
    // the server's state is asked for and the server is told to load the
    // module ("sModule.Load <module>"); the character of the name is sent
    // once the module runs ("temp" from "TEMP:", "test" from
    // "LOCALVAULT:"). False when the connection or a message fails.
    bool StartNewGame(const CExoText& module, const CExoText& character);
    // The end credits with the text as their music, once per game; the
    // colour flag has no bearing on them. 1 once they have rolled.
    void ShowEndGameCredits(std::int32_t showCredits, const CExoText& text);
    std::int32_t GetEndGameStarted() const;
    // The credits with the music stream's name, one panel at a time; the
    // panel clears the flag as it closes.
    void ShowCredits(const CExoText& music);
    void ClearCreditsShown();
    // Ends the program after the frame with the exit code: the quit message
    // carries it.
    void ExitProgram(std::int32_t code);
    // Sends the server a line of administration text ("Module.Load <name>"
    // ...); false without a connection.
    bool SendAdminText(const CExoText& text);

    CClientAppCore* GetCore() const { return m_core.get(); }
    // Whether the area map covers the unexplored cells with its fog.
    // One item of the "UTI " template into the inventory of the creature
    // behind the client id, made by the server; 0 when it could not be.
    std::int32_t GiveItemToCreature(ObjectId clientId, const CResName& templateName);
    bool GetMapFogEnabled() const;
    void SetMapFogEnabled(bool enabled);

    // The client's objects: the copies of server objects, filed under their
    // client ids (the server's id with bit 31 set).
    static ObjectId ServerToClientObjectId(ObjectId serverId);
    CGameObjectTable* GetObjectTable() const;
    // Null for an unknown id.
    CGameObject* GetGameObject(ObjectId clientId) const;
    // Each typed look-up gives null for an unknown id and for an object of
    // another type.
    CQVCArea* GetAreaById(ObjectId clientId) const;
    CQVCCreature* GetCreatureById(ObjectId clientId) const;
    CQVCItem* GetItemById(ObjectId clientId) const;
    CQVCTrigger* GetTriggerById(ObjectId clientId) const;
    CQVCProjectile* GetProjectileById(ObjectId clientId) const;
    CQVCPlaceable* GetPlaceableById(ObjectId clientId) const;
    CQVCDoor* GetDoorById(ObjectId clientId) const;
    CQVCAreaOfEffectObject* GetAreaOfEffectById(ObjectId clientId) const;
    CQVCSoundObject* GetSoundObjectById(ObjectId clientId) const;
    // The objects that take a per-frame update.
    CQVCObjectUpdateList* GetObjectUpdateList() const;

    // The frame writes a screenshot of the world it drew under the name
    // ("NULL" or empty numbers it "snap%d.tga").
    void RequestScreenshot(const CExoText& name);

    // The area message's area, from the description block at the message's
    // read position, replaces the client module's area; the module camera
    // shows its scene and its sounds start. The camera takes the facing at
    // the module's entry while no creature of the player's stands there.
    // False when the block is cut short or the area has no room: the client
    // then has no area until another area message comes.
    bool LoadClientArea(CQVMessage& message, const Vector& facing);

private:
    std::unique_ptr<CClientAppCore> m_core;
    std::unique_ptr<ClientServerLink> m_serverLink;
    // What the server's mini-game commands reach the mini-game through.
    std::unique_ptr<CQVMiniGameScriptLink> m_miniGameLink;
};

// 0 when the current area has no mini-game, else its type plus one.
std::int32_t GetMiniGameKind();
// The program's client application, while one exists.
CClientExoApp* GetClientExoApp();
