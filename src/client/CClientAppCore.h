// The client application's core: the state behind CClientExoApp that the
// client frame, the entry and the lifecycle handlers read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "client/CQVCCreatureStats.h"
#include "client/CQVCJournal.h"
#include "client/CQVCJournalNotes.h"
#include "client/CQVCObjectUpdateList.h"
#include "client/CQVCPlayer.h"
#include "client/CQVClientOptions.h"
#include "client/ClientLoadScreen.h"
#include "client/RumblePatternRecord.h"
#include "client/CQVCMessage.h"
#include "client/CQVCTextMessage.h"
#include "game/CQVParty.h"
#include "exobase/CExoArray.h"
#include "exobase/CExoText.h"
#include "resources/CResName.h"
#include "exobase/Vector.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CQVWorldClock.h"

class CExoMovieHost;
class CExoSoundStream;
class CExoSoundSystem;
class CExoMoviePlayer;
class CExoResourceManager;
class CQVRules;
class CQVSoundSetTable;
class CQVTlkTable;
class CQVTlkTableHooks;
class CQVCModule;
class CQVPlayerControlCamRelative;
class CQVMiniGame;
class CQVGuiDirector;
class CQVGuiInGameDirector;
class CQVGuiPanel;
class CNetLayer;
class CGameObjectTable;
class CClientExoApp;
class CGameObject;
class CQVCArea;
class CQVCAreaOfEffectObject;
class CQVCCreature;
class CQVCDoor;
class CQVCItem;
class CQVCObject;
class CQVCPlaceable;
class CQVCProjectile;
class CQVCSoundObject;
class CQVCTrigger;
class CQVSCreature;
class CQVSDialog;
class Gob;

class CClientGuiLink;

// Makes the GUI director for the client. The GUI layer sits above the
// client, so the program installs its maker before the client starts.
using GuiDirectorMaker = std::unique_ptr<CClientGuiLink> (*)(CClientExoApp& client);
void SetGuiDirectorMaker(GuiDirectorMaker maker);
GuiDirectorMaker GetGuiDirectorMaker();

class CClientAppCore {
public:
    CClientAppCore();
    ~CClientAppCore();

    // Makes and publishes the program's resource manager, unless one is
    // published already, and adds the sources every session reads from, in
    // their order: the loose-file folders, the key file "HD0:CHITIN", the
    // patch and texture archives and the global resource image; the talk
    // table is made after the override folders and the texture providers
    // installed after the resource images' folder. A source that is absent
    // is left out.
    void AddResourceSources(CClientExoApp& client);
    // Removes those sources again and deletes the manager when it made it.
    void RemoveResourceSources();

    // Makes the game's talk table with the hooks it resolves tokens through
    // and publishes it as the engine's talk table; OpenTalkTable then opens
    // the dialogue file of the device's language. A dialogue file that does
    // not open leaves the table empty: every text reads as empty.
    void MakeTalkTable(std::unique_ptr<CQVTlkTableHooks> hooks);
    void OpenTalkTable();
    // Downloaded content: each of the folders "LIVE1" to "LIVE6" that has a
    // path gives what it holds, "live<N>" as a text pack (the talk table's
    // slot N), a key file, a resource image (also its "dx" one, both under
    // "RIMSXBOX") and a module archive, and its "OVERRIDE\textures" archive.
    void AddLiveContent();
    // Unpublishes and deletes the talk table and forgets the cached texts.
    void DeleteTalkTable();
    CQVTlkTable* GetTalkTable() const { return talkTable.get(); }

    // Makes and publishes the rules object unless one is published already.
    void CreateRules();
    // Deletes the rules object the core made and clears the rules pointer.
    void DeleteRules();

    // Makes the movie player and installs the client's answers to it.
    void StartMoviePlayer(std::unique_ptr<CExoMovieHost> host);
    // Stops a list that is playing, then deletes the player and removes the
    // client's answers.
    void DeleteMoviePlayer();
    CExoMoviePlayer* GetMoviePlayer() const { return moviePlayer.get(); }

    // Makes the sound system with the voice counts of the settings file's
    // "Sound Options" and publishes it, unless one is published already.
    // "Sound Init" is "1" while it is made, so that a start that never
    // finished is seen the next time ("Force Software"); the counts are
    // written back.
    void InitSound();
    // Unpublishes and deletes the sound system the core made.
    void DeleteSoundSystem();

    // The texture pack in use: 255 while none is chosen. Every row of
    // "texpacks" chooses the settings of row 2, the one pack this engine
    // ships.
    static constexpr std::int32_t kNoTexturePack = 255;
    static constexpr std::int32_t kShippedTexturePack = 2;
    std::int32_t texturePack = kNoTexturePack;
    std::int32_t SetTexturePack(std::int32_t index);

    // The loaded client module, null when none is loaded.
    CQVCModule* loadedModule = nullptr;
    // The game's ending: set once the start-up list holds the end-game movie
    // "55.bik" (from whichever folder it was found) and cleared as the end
    // credits close. While it is set, display changes use 640 x 480 x 32,
    // movie lists play silent under the ending's own music stream
    // ("evil_ending"), and the credits come up over the movie's screen.
    std::int32_t endMovieMusic = 0;
    std::unique_ptr<CExoSoundStream> endingMusic;
    // The credits panel is up: one at a time.
    std::int32_t creditsShown = 0;
    // The end credits have rolled in this game; a new game or a load clears
    // it.
    std::int32_t endGameStarted = 0;
    // Puts the credits up with the music stream's name, unless they already
    // are: modal over the end-game movie's screen, else modal and full
    // screen; the area's ambient sound falls silent.
    void ShowCredits(const CExoText& music);
    // The credits panel closes.
    void ClearCreditsShown() { creditsShown = 0; }
    // The ending's music flag (0 also ends the ending's own music).
    void SetEndingMusic(std::int32_t flag);

    // The server's pause bits as it mirrors them into the client.
    std::uint8_t pauseBits = 0;
    // The input class whose events each frame takes (0 = in-game play).
    std::int32_t inputMode = 0;
    // Set as the conversation panel takes a conversation's stunts.
    std::int32_t cutscene = 0;
    // Set while the game runs for the player: off from a module change to
    // the end of the next save or load.
    bool gameRunning = false;
    // The area map hides what the party has not explored yet; set at start
    // (read through CClientExoApp::GetMapFogEnabled).
    bool mapFogEnabled = true;
    std::uint32_t inputLockReasons = 0;
    bool inputActive = false;
    bool textEntryActive = false;
    bool inputMappingsLoaded = false;
    std::int32_t loadBarShares[5] = {0, 0, 0, 0, 0};
    ClientLoadScreen loadScreen;
    // The look-held flag of the in-game controls (the mouse-look mark): 1
    // while the player holds the look button or key. The render window
    // clears it when the window's modes are cancelled and when the console
    // key acts.
    std::int32_t lookHeld = 0;
    // Set while a screen of the client's own, not one of the in-game
    // director's, holds the game modally (the director's modal check reads
    // it).
    std::int32_t modalScreenOpen = 0;

    // What scripts set and read of the client: the full-screen effect row
    // (kNoScreenEffect while none is on); the outcome of the last card game (won 1) and
    // its wager; the return to the main menu asked for (pending, with the
    // closing sequence, after the delay in seconds); and the two flags that
    // hold that return back while the closing sequence runs.
    static constexpr std::int32_t kNoScreenEffect = -2;
    std::int32_t screenEffect = kNoScreenEffect;
    std::int32_t cardGameWon = 0;
    std::int32_t cardGameWager = 0;
    struct MainMenuReturn {
        std::int32_t pending = 0;
        std::int32_t showClosing = 0;
        float delay = 0.0f;
    };
    MainMenuReturn mainMenuReturn;
    std::int32_t closingSequenceRunning = 0;
    std::int32_t closingSequenceHold = 0;

    // Quit: the program ends once the end is reached and the client is to
    // quit after ending; each frame answers QuitResult.
    std::int32_t endReached = 0;
    std::int32_t quitAfterEnding = 0;
    std::int32_t QuitResult() const { return endReached != 0 && quitAfterEnding != 0 ? 1 : 0; }
    // Both quit flags: the current frame ends the program, which then shuts
    // down in order.
    void ExitImmediately()
    {
        endReached = 1;
        quitAfterEnding = 1;
    }

    // The client's main world timer; advanced once per client frame.
    CQVWorldClock worldTimer;

    // ---- The client frame and its timers (CClientAppCore_Frame.cpp) ----
    // One client frame of the client: 1 once the program is to end (the end
    // of the game reached with quit after ending asked for), else 0.
    std::int32_t RunFrame(CClientExoApp& client);
    // The other three client timers: the one that keeps running under freeze
    // bit 1, the one that keeps running under both freeze bits (the GUI's)
    // and a spare one.
    CQVWorldClock partialFreezeTimer;
    CQVWorldClock frameTimer;
    CQVWorldClock spareTimer;
    // Time freeze bits: 1 freezes the world but for the exempt objects,
    // which run on the partial-freeze timer; 2 freezes the world and that
    // timer too, the exempt objects running on the frame timer.
    static constexpr std::uint8_t kFreezeBit1 = 1;
    static constexpr std::uint8_t kFreezeBit2 = 2;
    std::uint8_t timeFreezeMode = 0;
    std::vector<ObjectId> timeFreezeExempt;
    // The timer that runs the object (the world timer for the invalid id).
    CQVWorldClock* GetTimerForObject(ObjectId id);
    // Sets or clears a freeze bit, re-basing the timers so that none jumps,
    // and makes the given ids the exemption list (the objects of the old
    // list take the world timer's time again). Nothing happens when the bit
    // is already as asked.
    void SetTimeFreeze(std::uint8_t bit, bool on, std::vector<ObjectId> exempt);
    // Empties the exemption list, the objects on it taking the world
    // timer's time again.
    void ReleaseTimeFreezeExemptions();
    // Every client timer and the server's main and second clocks run at the
    // factor (1.0 real time).
    void SetTimerSpeed(float factor);
    // While set, every timer runs at a quarter of real time.
    std::int32_t slowMotion = 0;
    // The console's fixed frame rate: N fixed steps a second for the client
    // timers and the server's two clocks, 0 real time again. A rate outside
    // 0-240 or no number is refused with a message and changes nothing.
    static constexpr std::int32_t kMaxFixedFrameRate = 240;
    CExoText SetFixedFrameRate(const CExoText& text);
    // The slow-down at the end of the game: the timers slow along a curve
    // from real time to a fifth of it over four seconds, until the return
    // to the main menu is due; then real time comes back and that return
    // is asked for with the closing panel.
    struct EndingSlowdown {
        std::int32_t active = 0;
        std::int32_t firstFrame = 1;
        float elapsed = 0.0f;
        float curve = 0.0f;
        std::uint64_t lastMs = 0;
    };
    EndingSlowdown endingSlowdown;
    void StartEndingSlowdown(std::int32_t on);
    // Run every frame with the frame's clock reading (ServerMicroseconds).
    void UpdateEndingSlowdown(std::uint64_t nowMicroseconds);
    // The return to the main menu asked for: its delay runs down by the
    // frame's time; once it has run out and no ending slow-down holds it
    // back, the server stops, the module goes, the main menu and its music
    // come back and the request is reset.
    void UpdateMainMenuReturn(CClientExoApp& client);
    // Set until the frame that hands control of a new module to the player
    // ends; the server asks it before it autosaves or recovers a party.
    std::int32_t loadingModule = 1;
    // The client's copy of the server's cheat switch, which the server sets
    // (cheat minor 21); off at start.
    std::int32_t cheatsEnabled = 0;
    bool controlHandedThisFrame = false;
    // The module started, at this frame timer time in seconds.
    std::int32_t moduleStarted = 0;
    float moduleStartSeconds = 0.0f;
    // Requests other code leaves for the next frame: a script to run by name
    // and a party member to lead.
    CExoText pendingScript;
    bool pendingScriptArmed = false;
    void SetPendingScript(const CExoText& name);
    ObjectId pendingLeaderSwitch = kInvalidObjectId;
    void SetPendingLeaderSwitch(ObjectId id) { pendingLeaderSwitch = id; }
    void ApplyPendingLeaderSwitch(CClientExoApp& client);
    // The length of the world's frame in seconds.
    float frameDelta = 0.0f;
    // Flips every frame.
    bool frameParity = false;
    // The area's sound room follows the point: when the point has left it,
    // the room that holds it becomes the scene's current room and the sound
    // system takes its environment preset and mix.
    void UpdateAreaSoundForPoint(const Vector& point);
    // The sound listener stands 0.75 of the way from the camera toward the
    // point it follows, facing where the camera looks.
    static constexpr float kListenerShare = 0.75f;
    void UpdateListener(CClientExoApp& client);
    // The log of file failures stops growing at this size.
    static constexpr std::uint64_t kMaxFileErrorLogBytes = 1024 * 1024;
    // ---- end of the client frame ----

    // ---- The frame's per-frame services (CClientAppCore_Services.cpp) ----
    // Each frame starts with the in-game interface focused on nothing.
    void ResetInGameFocus();
    // The area's sounds wait while the area-wait count is above 0 (the flag
    // marks that they waited) and start once when it has dropped to 0.
    std::int32_t areaSoundWaiting = 0;
    std::int32_t areaWaitCount = 0;
    void StartWaitingAreaSounds();
    // The point the area's scene judges its lights and rooms from, and the
    // one its sound room follows: the conversation's focus during a
    // conversation, else the party leader's position.
    Vector GetSceneFocusPoint(const CQVCCreature& leader) const;
    // The in-game interface after the conversation's frame: its camera and
    // the heads-up display's focus.
    void UpdateInGameFocus();
    // Combat mode of the party's members from what their server creatures
    // fight. The leader keeps it while the target keep timer runs (the
    // target selection sets that timer; 0 has run out). A member leaving
    // combat mode stops the hostile-sighted countdown (-1).
    void UpdatePartyCombatFlags(CClientExoApp& client);
    float targetKeepTimer = 0.0f;
    float hostileSightedTimer = -1.0f;
    // The combat action the HUD shows for the player's creature is the
    // status its party slot names, unless that is the attack status.
    static constexpr std::int32_t kAttackingStatus = 48208;
    // Timed entries: creatures whose timed state (the combat marker of a
    // recent combat target) ends once their seconds have run out. Marking
    // a target again gives it its full time back.
    struct CreatureTimer {
        ObjectId id = kInvalidObjectId;
        float seconds = 0.0f;
    };
    static constexpr float kCombatTargetSeconds = 0.25f;
    std::vector<CreatureTimer> creatureTimers;
    void MarkCombatTarget(ObjectId clientId);
    void UpdateCreatureTimers(float seconds);
    // The level-up or status-summary notice waits a quarter second of play
    // (frames of less than that counting) before the in-game interface
    // shows it; any other state resets the wait.
    static constexpr float kStatusSummaryDelay = 0.25f;
    float statusSummaryDelay = 0.0f;
    void UpdateStatusSummaryDelay();
    // The area transition the party's leader stands at is offered to the
    // in-game interface: a transition trigger whose outline holds the
    // leader, else the nearest transition door within kDoorOfferRange; the
    // invalid id when there is none.
    static constexpr float kDoorOfferRange = 2.5f;
    void UpdateAreaTransitionOffer();
    // After the input locks are lifted the cursor waits out this grace (in
    // seconds of the frame timer); -1 while none runs.
    float unlockGraceTimer = -1.0f;
    void UpdateUnlockGrace(CClientExoApp& client, float seconds);
    // A countdown in milliseconds the frames run down to 0.
    float millisecondCountdown = 0.0f;
    // The game controller's motors, set each frame for this long (in
    // microseconds) to the largest strength each motor's running rumbles
    // give (rumbleStrengths, left and right); still while a module loads,
    // a fade runs or the load screen is up.
    static constexpr std::int32_t kRumbleDuration = 600000;
    void UpdateRumble(CClientExoApp& client, float step);
    float rumbleStrengths[RumblePatternRecord::kMotorCount] = {0.0f, 0.0f};

    // Screen effects, rumble and solo mode (CClientAppCore_Effects.cpp).
    // A "VideoEffects" row: its scan noise, then its saturation with the
    // colour modulation; a negative row, or a row of neither, only clears.
    void SetScreenEffect(std::int32_t row);
    void ClearScreenEffect();
    // The patterns of the optional table "rumblepatterns" (none without
    // it, and every start is refused), read as the rules are made.
    void LoadRumblePatterns();
    std::vector<RumblePatternRecord> rumblePatterns;
    static constexpr std::size_t kActiveRumbleCapacity = 16;
    std::vector<ActiveRumble> activeRumbles;
    // 0 for an unknown pattern, or a looping one already playing.
    std::int32_t StartRumble(std::int32_t pattern);
    // The first rumble of the pattern ends: 1, or 0 when none plays it.
    std::int32_t StopRumble(std::int32_t pattern);
    // A footstep's row of "FootstepSounds" (kind 0) or a visual effect's of
    // "visualeffects" (kind 1, by its number as the row label) rumbles its
    // "RumblePattern" when the listener (the player creature, or the sound
    // listener during a conversation) is within its "RumbleCutOff" (10
    // without one) of the position.
    void PlayRumbleAtPosition(std::int32_t row, std::int32_t kind, const Vector& position);
    // The server party's solo mode flips and "k_sup_solo" runs.
    void ToggleSoloMode();
    // A tutorial pop-up asked for, shown by the next frame with its objects
    // and value; 255 while none waits.
    static constexpr std::int32_t kNoTutorial = 255;
    struct PendingTutorial {
        std::int32_t tutorial = kNoTutorial;
        ObjectId first = kInvalidObjectId;
        ObjectId second = kInvalidObjectId;
        std::int32_t value = 0;
    };
    PendingTutorial pendingTutorial;
    // True when the in-game interface may show the tutorial (the tutorial
    // pop-ups option on, not shown in this game, no conversation): it is
    // then kept for the next frame.
    bool ShowTutorialPopup(std::int32_t tutorial, ObjectId first, ObjectId second, std::int32_t value);
    void ShowPendingTutorial();
    // The host's session that ends with the connection ends the game once
    // (the value is taken); a game ended so clears the host's session.
    std::int32_t endOnDisconnect = 0;
    std::int32_t gameEnded = 0;
    // A screen fade of the in-game interface runs: the status summary and
    // the party's combat modes wait for it.
    bool IsFadeRunning() const;
    // ---- end of the frame's per-frame services ----
    // ---- Pause requests and the pause notification (CClientAppCore_Pause.cpp) ----
    // The player's own pause (bit 0). A request arms the pause notification
    // (bit 2 of the frame flags; bit 0 marks a target the player chose) with
    // the state the game is to take and why; the next frame toggles the
    // server's pause when it differs and tells the in-game director.
    static constexpr std::uint8_t kPlayerPauseOn = 1;
    static constexpr std::uint8_t kFramePlayerChoseTarget = 1;
    static constexpr std::uint8_t kFramePauseNotification = 4;
    std::uint8_t playerPause = 0;
    std::uint8_t frameFlags = 0;
    std::int32_t desiredPauseState = 0;
    std::uint8_t pauseReason = 0;
    // A request during the short delay waits for the deferral timer; the
    // deferred reason is 255 while none waits. Reason 9 pauses at most once
    // every two seconds.
    static constexpr float kPauseDeferralSeconds = 1.0f;
    static constexpr float kPauseLockoutSeconds = 5.0f;
    static constexpr std::uint8_t kNoDeferredPause = 255;
    static constexpr std::uint8_t kRateLimitedPauseReason = 9;
    static constexpr float kPauseRateLimitSeconds = 2.0f;
    float pauseDeferralTimer = 0.0f;
    float pauseShortDelayTimer = 0.0f;
    std::uint8_t deferredPauseReason = kNoDeferredPause;
    float pauseRateLimitTimer = 0.0f;
    // Set while the game holds for a pause the client asked for (the input
    // hold and sound mode 2 with it).
    std::int32_t pausedByPlayer = 0;
    // The combat camera (the in-combat flag, set through SetCombatCamera):
    // no deferred pause comes while it is on.
    std::int32_t combatCameraOn = 0;
    // Switches the combat camera: a change refreshes the display's actions
    // and has the module push the combat camera or give the saved one back;
    // off also forgets the recent combat targets.
    void SetCombatCamera(std::int32_t on);
    // The player's creature's combat mode as the combat flags last saw it.
    std::int32_t playerCombatModeSeen = 0;
    // The sightings of target selection: a hostile creature present, the
    // enemy-sighted flag (its timer is hostileSightedTimer) and the
    // mine-sighted flag with its timer.
    std::int32_t hostilePresent = 0;
    std::int32_t enemySighted = 0;
    std::int32_t mineSighted = 0;
    float mineSightedTimer = 0.0f;
    bool IsPlayerPaused() const { return (playerPause & kPlayerPauseOn) != 0; }
    // The server holds the player's pause (its bit 2).
    static bool IsServerPaused();
    bool IsPauseNotificationPending() const { return (frameFlags & kFramePauseNotification) != 0; }
    // The player's pause on or off for the reason (1 enemy sighted, 11 mine
    // sighted, others from the panels and keys).
    void SetPlayerPaused(std::int32_t on, std::int32_t reason);
    // The game's pause asked for; during a conversation only with force, or
    // to lift it before the conversation shows its lines.
    void RequestGamePause(std::int32_t on, std::int32_t reason, std::int32_t force);
    // The deferral timer; when none runs, the short delay becomes 5 s.
    float StartPauseLockout();
    // The frame's deferred pause and timers, then its pause notification.
    void UpdateDeferredPause(float delta);
    void PerformPauseNotification();
    // The resume of the pause the server holds for the player, unless a
    // conversation shows its lines or a notification is pending already (a
    // lifted player's pause and the unload ask for it); at the unload the
    // pause and sighting state go with the module.
    void ReleaseServerPause();
    void ResetPauseForUnload();
    // ---- end of pause requests ----

    // ---- Input, the pointer and targets ----
    // Input modes, which are also the input classes whose events a frame
    // reads.
    static constexpr std::int32_t kInputModeGame = 0;
    static constexpr std::int32_t kInputModeMiniGame = 1;
    static constexpr std::int32_t kInputModeGui = 2;
    static constexpr std::int32_t kInputModeDialogue = 3;
    static constexpr std::int32_t kInputModeFreeLook = 4;
    static constexpr std::int32_t kInputModeMovie = 5;

    // Input dispatch (CClientAppCore_Input.cpp): once a frame, the events of
    // the input mode's class go to the GUI director or to the key actions,
    // the GUI pointer follows, the object under the pointer is picked and
    // the continuous inputs move the player, a camera or the mini-game.
    void DispatchInput(CClientExoApp& client, float elapsed);
    // The pointer looks around instead of pointing: the look-held flag,
    // inverted by the "Mouse Look" option outside the GUI and dialogue
    // modes.
    std::int32_t GetPointerLook() const;
    // 1 between a primary press and its release.
    std::int32_t pointerDown = 0;
    // The heads-up display shows; cleared while free look runs.
    std::int32_t hudVisible = 1;
    // While set, the frames dispatch no input.
    std::int32_t inputDispatchDisabled = 0;
    void DisableInputDispatch() { inputDispatchDisabled = 1; }
    void EnableInputDispatch() { inputDispatchDisabled = 0; }
    // The ids of the last pressed events, oldest first; a new one beyond
    // the ring's size pushes the oldest out.
    static constexpr std::size_t kRecentPressCount = 10;
    std::int32_t recentPressedIds[kRecentPressCount] = {};
    std::uint8_t recentPressedCount = 0;
    void RememberPressedId(std::int32_t id);
    // The input mode changes until it is the one asked for, each change
    // clearing the input state and taking the new mode's entry steps: the
    // game takes the player's creature back (a saved creature id restored),
    // activates the player's control and, unless locked, the cursor;
    // the mini-game, when the area has one, locks the cursor away and
    // starts (without one the mode falls back to the previous one); the GUI
    // covers the game and, unless locked, resumes the cursor; the dialogue
    // clears the heads-up display's target. The flag asks the GUI mode to
    // cover the game.
    void SetInputMode(CClientExoApp& client, std::int32_t mode, std::int32_t flag);
    // The player's creature kept while a conversation or the mini-game
    // takes control, restored as the game's mode is entered; the invalid id
    // while none is kept.
    ObjectId savedPlayerCreatureId = kInvalidObjectId;
    // Input-lock reasons: while any is set the cursor's handling is
    // suspended. Lifting the last of them resumes it at once, or after a
    // grace of half a second when a reason of kGraceLocks went (none when
    // one of kNoGraceLocks went too).
    static constexpr std::uint32_t kGraceLocks = 0x4A;
    static constexpr std::uint32_t kNoGraceLocks = 0x14;
    // Held while the pointer switches between drawn and platform.
    static constexpr std::uint32_t kInputLockCursorChange = 4;
    static constexpr float kUnlockGraceSeconds = 0.5f;
    void LockInput(std::uint32_t reasons);
    void UnlockInput(std::uint32_t reasons);
    // The GUI draws its own pointer (1) or the platform's pointer is used
    // (0): the input library learns which, and the GUI director makes or
    // removes the drawn pointer.
    void SetSoftwareCursor(bool software);
    // The cursor's handling resumes in the input object and (unless the
    // options use the platform's pointer) the GUI director, and the
    // platform cursor shows while a pointer is down.
    void ResumeCursor();
    // Closes the in-game menu; when it closed, the game takes the input.
    // 1 when it closed.
    std::int32_t CloseInGameMenuToGame(CClientExoApp& client);

    // The sticks, the two-button axes and the touch drags, after the events
    // (CClientAppCore_Movement.cpp): the player walks, the free-look or
    // navigate camera turns, or the mini-game steers.
    void UpdateContinuousInputs(CClientExoApp& client, float elapsed);
    // ---- The player's steering (CClientAppCore_Movement.cpp) ----
    // The camera-relative player control: made by the first attach for the
    // player's creature and the module camera, bound to them again by each
    // later one; it goes at shutdown.
    std::unique_ptr<CQVPlayerControlCamRelative> playerControl;
    void AttachPlayerControl(CClientExoApp& client);
    // While the party leader is busy (its control state 1), steering waits
    // this long before it may take over, and looks again this often after.
    static constexpr float kMoveStartSeconds = 0.3f;
    static constexpr float kMoveRetrySeconds = 0.1f;
    // Steering faster than this interrupts the busy leader; this fast for
    // kTargetReleaseSeconds drops the target.
    static constexpr float kInterruptSpeed = 0.25f;
    static constexpr float kTargetReleaseSeconds = 0.5f;
    // The leader's status while it moves in combat, and after.
    static constexpr std::int32_t kMovingInCombatStatus = 42476;
    float moveStartTimer = -1.0f;
    float targetReleaseTimer = 0.0f;
    // The area the steering last saw: a new one starts the touch drag over.
    const CQVCArea* steeringArea = nullptr;
    // The touch scale of a racing mini-game, worked out once a run; 0 until
    // then.
    float miniGameTouchScale = 0.0f;
    // The leader stops what it is about: the server creature halts, the
    // client one forgets its animations, facing target and path, it is no
    // longer busy and the follow camera lets go of its look.
    void InterruptLeader(CQVCCreature& leader);
    // The steering steps while the player has the game, and the frame's
    // last step: the player control moves the creature, or a mini-game
    // without one takes the input.
    void SteerPlayer(CClientExoApp& client, float elapsed);
    void UpdatePlayerMovement(CClientExoApp& client, float elapsed);
    void FeedMiniGame(CClientExoApp& client, CQVMiniGame& miniGame, float elapsed);
    // ---- end of the player's steering ----

    // Key actions (CClientAppCore_KeyActions.cpp): one event outside the
    // GUI keys; 1 only when a pointer axis moved the pointer.
    std::int32_t HandleKeyAction(CClientExoApp& client, std::int32_t id, std::int32_t value);
    // Free look ends: the heads-up display comes back, the camera takes its
    // saved state and the game takes the input.
    void LeaveFreeLook(CClientExoApp& client);
    // The screenshot key: the next picture is asked for under
    // "Zerun%04i.tga" of the counter, or under the first of
    // "Zerun%04i%c.tga" with a letter a-z whose file is not there yet; with
    // all 26 taken none is. The counter moves on with every press.
    void NameScreenshot();
    std::int32_t screenshotCounter = 0;
    // The value of the last gamepad-menu modifier (221, 222): while it is
    // held the column keys choose their column's next action instead of
    // running it.
    std::int32_t gamepadMenuHeld = 0;
    // At 1 the next free-look press switches to the navigate camera and the
    // count moves on.
    std::int32_t navigateCameraCounter = 0;
    // The main world timer's time of the last primary press (microseconds).
    std::uint64_t primaryPressMicroseconds = 0;
    // A press released within this long ends free look first.
    static constexpr std::uint64_t kFreeLookTapMicroseconds = 200000;
    // The pointer axes' mapping onto the display, worked out from the
    // game's drawing area the first time each axis is seen: its size, the
    // display's size beyond it and half of that, truncated.
    struct PointerAxisMapping {
        bool ready = false;
        float drawing = 0.0f;
        float offset = 0.0f;
        float half = 0.0f;
    };
    PointerAxisMapping pointerMappingX;
    PointerAxisMapping pointerMappingY;
    // The pause key: the game's pause is asked the other way round (reason
    // 4) and the player's own pause lifted; a pause shows tutorial 6 once,
    // else GUI sound 6 plays.
    void TogglePause(CClientExoApp& client);
    // The default action key: the current target's first action runs, on
    // the target's client object for the party leader.
    void RunDefaultTargetAction(CClientExoApp& client, CQVCCreature* leader);
    // The menu key (11, 223) and the menu page keys (page 0-7).
    void HandleMenuKey(CClientExoApp& client, std::int32_t id, std::int32_t value);
    void HandleMenuPageKey(CClientExoApp& client, std::int32_t page);
    // The in-game menu's page the menu key opens (the options).
    static constexpr std::int32_t kMenuKeyPage = 7;
    // Talk-table text of the notice that the party is down.
    static constexpr std::uint32_t kPartyDownStrRef = 42628;
    // Tutorials the keys show: the pause and the in-game menu.
    static constexpr std::int32_t kPauseTutorial = 6;
    static constexpr std::int32_t kMenuTutorial = 7;
    // The pause reasons of the pause key and of a target chosen in combat.
    static constexpr std::int32_t kPauseKeyReason = 4;
    static constexpr std::int32_t kNewTargetPauseReason = 8;
    // The quick save the quick-save key asks the server for: save number
    // 0, named and described "QUICKSAVE".
    static constexpr std::uint32_t kQuickSaveNumber = 0;
    static constexpr const char* kQuickSaveName = "QUICKSAVE";
    void QuickSave();
    // The quick load's key is held back this long after a quick save.
    static constexpr std::int32_t kQuickLoadEvent = 263;
    static constexpr std::int32_t kQuickLoadHoldMilliseconds = 1000;
    // The party leader's services the keys reach. The leader is down when
    // its server creature is dead or a downed party member.
    bool IsLeaderDown() const;
    // The lead passes to a member (a place, -2 the next member, -3 the
    // first player character; CServerExoApp::HandFormationLeadership, which
    // the server follows): the formation starts following the new leader
    // afresh, the new leader drops what it attended to and, with voice and
    // unless it is down, says one of its selection lines; the player's
    // control is reset and leaderChanged set. Nothing when the lead stays.
    void ChangePartyLeader(std::int32_t selector, std::int32_t voice);
    std::int32_t leaderChanged = 0;
    // The selection lines of the sound set, picked by a random number: 8
    // for r mod 3 = 1, 9 for 2 and 7 for 0.
    static constexpr std::uint8_t kSelectionVoiceFirst = 8;
    static constexpr std::uint8_t kSelectionVoiceSecond = 9;
    static constexpr std::uint8_t kSelectionVoiceThird = 7;
    static std::uint8_t SelectionVoiceEntry(std::int32_t random);
    // The leader says a selection line picked by the runtime's rand.
    void PlaySelectionVoice();
    // The party's next members take the lead in turn, a dead or downed one
    // using up a try of the three a count has: true, with the new leader's
    // selection voice when asked, when count of them led and the lead ends
    // on another than it began with; otherwise whoever leads then stays.
    bool CycleLeader(std::int32_t mode, std::int32_t voice, std::int32_t count);
    // The leader readies its weapons and plays the animation of it: over a
    // second and a half standing, once on the move.
    void DrawLeaderWeapons();
    // The screen fades to black over half a second.
    void ShowPartyDownPanel();
    // While hidden the GUI draws fully transparent and the heads-up
    // display's message line gives way to its alternate label.
    void SetInterfaceHidden(std::int32_t hidden);

    // The pointer, the hover and the target's actions
    // (CClientAppCore_Pointer.cpp).
    // The object under the pointer this frame, with its cursor.
    void UpdateHoverPick(CClientExoApp& client);
    void SetHoverTarget(CClientExoApp& client, ObjectId id, const Vector& point, std::int32_t keepActionCursor);
    void OnPointerPress(CClientExoApp& client, bool touch);
    void OnPointerRelease(CClientExoApp& client);
    // A completed click in the world: the first action on the target, or
    // the hovered object becomes the target.
    void ClickHoverTarget(CClientExoApp& client);
    // The actions the heads-up display offers for the current target.
    void BuildTargetActions(CClientExoApp& client);
    void SetCursorShape(std::int32_t shape, bool centred, bool pressed);
    ObjectId hoverId = kInvalidObjectId;
    Vector hoverPoint{0.0f, 0.0f, 0.0f};
    // The heads-up display's hover: the object it names under the pointer.
    ObjectId hudHoverId = kInvalidObjectId;
    // The current target when the primary button went down.
    ObjectId pressedTarget = kInvalidObjectId;
    std::vector<CQVCActionMenuEntry> targetActions;
    // The pointer's own state (CClientAppCore_Pointer.cpp): a press that
    // went down over the world (no modal panel up).
    std::int32_t pointerOverWorld = 0;
    // Objects farther than this from the player (on the ground plane) are
    // never the hover.
    static constexpr float kHoverRange = 30.0f;
    // A pick passes through at most this many placeables that let the ray
    // through before it gives up.
    static constexpr std::int32_t kMaxPassThroughPicks = 16;
    // The action kinds the target's actions are built of, and the cursor
    // shapes (rows of the GUI's cursor pictures) that show them.
    static constexpr std::uint32_t kActionNone = 1028;
    static constexpr std::uint32_t kActionTalk = 1002;
    static constexpr std::uint32_t kActionAttack = 1003;
    static constexpr std::uint32_t kActionOpenDoor = 1010;
    static constexpr std::uint32_t kActionDisableMine = 1012;
    static constexpr std::uint32_t kActionBash = 1013;
    static constexpr std::uint32_t kActionOpenOrUsePlaceable = 1015;
    static constexpr std::uint32_t kActionRecoverMine = 1026;
    static constexpr std::uint32_t kActionUseObject = 1001;
    static constexpr std::int32_t kCursorDefault = 1;
    static constexpr std::int32_t kCursorInvalid = 5;
    static constexpr std::int32_t kCursorBash = 7;
    static constexpr std::int32_t kCursorTalk = 11;
    static constexpr std::int32_t kCursorDoor = 23;
    static constexpr std::int32_t kCursorUse = 25;
    static constexpr std::int32_t kCursorDisableMine = 33;
    static constexpr std::int32_t kCursorRecoverMine = 37;
    static constexpr std::int32_t kCursorSelect = 45;
    static constexpr std::int32_t kCursorKill = 51;
    static std::int32_t CursorShapeOfAction(std::uint32_t action);
    // The reason a container's actions are refused while the player's own
    // character is down and the container takes no party member's hand.
    static constexpr std::uint32_t kReasonOwnCharacterDown = 6;

    // Target selection (CClientAppCore_Targets.cpp): every second frame the
    // target follows what the party leader sees, and a hostile or a mine
    // coming into view pauses the game. The frame hands it the time since
    // its last pass.
    void UpdateTargetSelection(CClientExoApp& client, float delta);
    // The selected target (the heads-up display's), 0x7F000000 for none.
    ObjectId selectedTarget = kInvalidObjectId;
    // The objects within 30 units of the party leader, as the last target
    // selection found them: the client id, whether the leader sees it (255
    // while not tested yet) and bit 0 set when it is in the leader's seen
    // list.
    struct NearbyObject {
        static constexpr std::uint8_t kSeenUntested = 255;
        static constexpr std::uint8_t kInSeenList = 1;
        ObjectId id = kInvalidObjectId;
        std::uint8_t seen = kSeenUntested;
        std::uint8_t flags = 0;
    };
    std::vector<NearbyObject> nearbyObjects;
    // Whether the party leader sees the nearby object, tested once a pass
    // (the entry keeps the answer); false for an object that is gone.
    bool IsNearbyObjectSeen(NearbyObject& entry, CQVCCreature& leader);
    // The target becomes the object; with the mark flag a change of target
    // is noted (targetChanged).
    void SetCurrentTarget(CClientExoApp& client, ObjectId id, std::int32_t flag);
    // The heads-up display's target becomes the object (none for null).
    void ClearHudTarget(CClientExoApp& client, CQVCObject* object = nullptr);
    // The object is handed to the target display: the heads-up display
    // shows it, the leader turns its head toward it (turn) and the camera's
    // look-at behaviour points at it (camera, or the combat camera on); a
    // creature fighting under the combat camera shows its combat marker.
    // Null clears the display and releases the leader's head.
    void SelectTarget(CClientExoApp& client, CQVCObject* object, std::int32_t turn, std::int32_t camera);
    // The next (direction 1) or previous (-1) selectable nearby object
    // becomes the target and is the result (null when none is left);
    // filter 2 takes hostile creatures only while any is left.
    CQVCObject* CycleTarget(CClientExoApp& client, std::int32_t direction, std::int32_t filter);
    // The selection's radius and timers: a target kept out of reach under
    // the combat camera, a sighting that does not pause again, and a
    // target no longer seen that stays shown.
    static constexpr float kNearbyRadius = 30.0f;
    static constexpr float kTargetKeepSeconds = 1.5f;
    static constexpr float kSightingSeconds = 10.0f;
    static constexpr float kTargetRecheckSeconds = 1.0f;
    static constexpr std::int32_t kEnemySightedTutorial = 21;
    static constexpr std::int32_t kCycleTargetTutorial = 8;
    static constexpr std::int32_t kEnemySightedReason = 1;
    static constexpr std::int32_t kMineSightedReason = 11;
    static constexpr std::int32_t kHostileOnlyFilter = 2;
    float targetRecheckTimer = 0.0f;
    // The time the frames ran since the last pass of the target selection.
    float targetSelectionElapsed = 0.0f;
    // Set when a marked target change chose another target.
    std::int32_t targetChanged = 0;
    // The module goes: no target, no nearby objects, no timers running.
    void ResetTargetSelection();
    // The last pass's lists: the server ids of the objects within reach and
    // the client ids of those the leader sees ahead, nearest first.
    std::vector<ObjectId> nearbyCandidateIds;
    std::vector<ObjectId> nearbySeenIds;
    // ---- end of input, the pointer and targets ----
    // Key recording: while the switch is on and the file is open, the render
    // window writes each handled key and character to it. The core closes
    // the file.
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    bool keyRecording = false;
    std::unique_ptr<std::FILE, FileCloser> keyRecorder;

    std::unique_ptr<CQVClientOptions> options;
    // The client's objects by client id; it owns those still in it.
    std::unique_ptr<CGameObjectTable> objectTable;
    // The objects that take a per-frame update; declared after the table
    // and before the module, whose area's objects leave it as they go.
    std::unique_ptr<CQVCObjectUpdateList> updateList;
    // The module the client made for the server's running module (its
    // area and camera); loadedModule points at it while it exists.
    std::unique_ptr<CQVCModule> clientModule;
    // A screenshot the frame writes once it has drawn the world: its name
    // ("NULL" numbers it), while requested.
    bool screenshotRequested = false;
    CExoText screenshotName;
    // The client module for the server's module: made when there is none,
    // and deleted with its area and camera.
    CQVCModule& CreateModule();
    void DeleteModule();
    // The zoom the frame hands the camera's distance update: 0 at the start
    // of every frame, what the update leaves going to the follow state.
    float carriedZoom = 0.0f;
    // The party formation the player's party walks in.
    CQVParty party;
    // The creature the player controls, as the server last named it; the
    // invalid id while there is none.
    ObjectId playerCreatureId = kInvalidObjectId;

    // ---- Objects, the player and the incoming records.
    // The client object under the id; null for an unknown id. The typed
    // look-ups also give null for an object of another type; the area
    // look-up also finds the area the module shows.
    CGameObject* GetGameObject(ObjectId clientId) const;
    CQVCArea* GetAreaById(ObjectId clientId) const;
    CQVCCreature* GetCreatureById(ObjectId clientId) const;
    CQVCItem* GetItemById(ObjectId clientId) const;
    CQVCTrigger* GetTriggerById(ObjectId clientId) const;
    CQVCProjectile* GetProjectileById(ObjectId clientId) const;
    CQVCPlaceable* GetPlaceableById(ObjectId clientId) const;
    CQVCDoor* GetDoorById(ObjectId clientId) const;
    CQVCAreaOfEffectObject* GetAreaOfEffectById(ObjectId clientId) const;
    CQVCSoundObject* GetSoundObjectById(ObjectId clientId) const;
    // The player's client creature: kept from the last look-up that found
    // it, and looked up again whenever the player creature id differs from
    // the one it was looked up for or the creature was destroyed.
    CQVCCreature* GetPlayerCreature() const;
    // The player creature id, which the party formation is told of too.
    void SetPlayerCreatureId(ObjectId clientId);
    // The creature goes: the player creature kept for it is forgotten.
    void ForgetCreature(const CQVCCreature* creature);
    // Client creature destruction: every client core forgets the creature.
    static void ForgetCreatureEverywhere(const CQVCCreature* creature);
    // The player record of the player id, or of the one whose creature the
    // id names; null when none.
    CQVCPlayer* FindPlayerById(std::uint32_t playerId) const;
    CQVCPlayer* FindPlayerByCreatureId(ObjectId clientId) const;
    // A record from the server: with the flag set it is ignored; 'P' game
    // messages go to the message object, 'S' session records to the session
    // handler, any other kind is ignored. Always 1 (handled).
    std::int32_t HandleMessage(std::uint32_t playerId, const std::uint8_t* data, std::uint32_t size,
                               std::int32_t flag);
    // The flagged objects (the pointer passes over them): each id once.
    void AddFlaggedObjectId(ObjectId clientId);
    // Only the first box holding the id goes.
    void RemoveFlaggedObjectId(ObjectId clientId);
    void ClearFlaggedObjectIds() { flaggedObjectIds.clear(); }
    bool IsFlaggedObjectId(ObjectId clientId) const;
    // Set by the first notice of a death of the whole party, so that the
    // death sequence starts once; cleared once the party is up again or the
    // module goes.
    bool partyDeathStarted = false;
    void OnPartyRecovered() { partyDeathStarted = false; }

    // ---- The module, the end of a game, saved games and model picking.
    // The module the server unloads goes from the client: the screen clears
    // to black, the player has no creature, the next frame lifts the pause
    // the server holds for the player and, when a module was loaded, it goes with its area and every client
    // object (a new empty table takes their place), the in-game interface
    // lets go of it and the player's control is reset.
    void UnloadModule(CClientExoApp& client);
    // The end of a game: the server stops and the module goes. With quit
    // after ending asked for, the end is reached (both quit flags: the
    // program ends); otherwise the main menu comes back and the sound mode
    // the game pushed is popped.
    void EndGame(CClientExoApp& client);
    // What a game's end brings back: the main menu, the sound mode the game
    // pushed popped, and the title music started again from its beginning.
    void RestoreMainMenu(CClientExoApp& client);
    // A block a message hands over: a copy of the bytes (when given) with a
    // terminating zero, its length and the value that came with it; a new
    // one frees the old.
    void StoreMessageBlock(std::uint32_t length, const std::uint8_t* bytes, std::uint32_t value);
    // The value the program hands the client (CBaseExoApp::SetClientFlag).
    std::uint32_t clientFlag = 0;
    std::vector<std::uint8_t> storedMessageBlock;
    std::uint32_t storedMessageLength = 0;
    std::uint32_t storedMessageValue = 0;
    // A saved game's load or a save under the slot, through the message
    // object; 0 without one or when it is not sent.
    std::int32_t SendLoadGameRequest(std::uint32_t slot, const CExoText& name, const CExoText& module);
    std::int32_t SendSaveGameRequest(std::uint32_t slot, const CExoText& name, const CExoText& description);
    // The model parts the pointer picks among. For each flagged object the
    // client has: its main part; for a creature also its second part and
    // the main parts of the items in its hands (slots 16 and 32).
    void CollectFlaggedModels(std::vector<Gob*>& models) const;
    // The parts of one object: an item's parts 255 down to 251; a
    // creature's main and second parts, the main part of its slot 1 item and
    // parts 255 down to 251 of its hand items; any other object's main part.
    // Absent parts are left out.
    void CollectObjectModels(ObjectId clientId, std::vector<Gob*>& models) const;
    // Set while the client waits for the server to confirm a change of the
    // party's leader.
    bool leaderChangePending = false;
    // The objects that cannot be used (static doors, unusable placeables,
    // the dead): the pointer passes over them.
    std::vector<ObjectId> flaggedObjectIds;
    // Whether the client shows the marker meshes of triggers.
    bool showTriggerMeshes = false;
    // ---- The core's services (CClientAppCore_CoreServices.cpp) ----
    // Every member of the party is down: the notice of the game's end shows
    // (its OK returns to the main menu) and the in-game screen fades to
    // black after twelve seconds. The server says so on every tick while
    // the party is down; the sequence starts at the first of them only.
    void OnPlayerDeath();
    // The party member (server id) the camera is to watch after the
    // player's death; kept as its client id when the creature is a member
    // of the party formation.
    void SetDeathCameraTarget(ObjectId serverId);
    ObjectId deathCameraTarget = kInvalidObjectId;
    // The input devices acquired (1) or released (0): switching off stops
    // the player's movement, flush clears the devices' state, switching on
    // lifts the input locks' hold on the cursor.
    void SetInputActive(std::int32_t active, std::int32_t flush);
    // The player's control back at rest; a move under way asks the server
    // to stop.
    void StopPlayerMovement();
    // A close of the window asks the player to confirm the quit (talk-table
    // string 42348): free look gives the camera back, the game pauses
    // (reason 4) unless the player's pause holds it, a mini-game lets go of
    // the input and the box comes up modal with GUI input; its OK ends the
    // program (HandleQuitConfirmation), Cancel leaves the game paused. Not
    // while the return to the main menu shows its closing panel or the
    // shared message box is up with a question or notice of its own;
    // without the GUI or the in-game director the close ends the program
    // at once.
    static constexpr std::uint32_t kQuitConfirmationStrRef = 42348;
    static constexpr std::int32_t kQuitPauseReason = 4;
    static constexpr std::uint32_t kMiniGameInputLock = 1;
    void ShowQuitConfirmation(CClientExoApp& client);
    void HandleQuitConfirmation(bool confirmed);
    // The in-game director's conversation state; 0 without the director.
    std::int32_t ConversationState() const;
    // The object is the creature the player controls (or, while the client
    // names none, the server's player creature).
    bool IsPlayerCreature(const CQVCObject* object) const;
    // The client creature becomes the one the player controls; false for
    // an id that names no client creature.
    bool SetControlledCreature(ObjectId clientId);
    // A bark line over the client object of the id, or without a speaker
    // when the client has no such object.
    void ShowBarkString(ObjectId clientId, const CExoText& text, const CResName& sound);
    // The server creature of the player's client creature; null when either
    // is missing.
    CQVSCreature* GetPlayerServerCreature() const;
    // The card game: its start, unless one runs, takes the wager (capped at
    // the player's gold), the deck row and the end script, holds the
    // world's sounds (mode 4) and puts the side-deck screen up with GUI
    // input. Its end stores the amount and the outcome (what
    // GetCardGameResult reads), gives the game its input back, settles the
    // gold (won: plus the amount, lost: less it, never below 0 nor above
    // the purse's limit) with a credits event of the change, and either
    // starts again (restart: no wager) or runs the end script, plays GUI
    // sound 5 and pops the sound mode.
    struct CardGame {
        std::int32_t running = 0;
        std::int32_t deckRow = 0;
        CExoText endScript;
    };
    CardGame cardGame;
    void StartVossicGame(CClientExoApp& client, std::int32_t deckRow, const CExoText& endScript,
                         std::int32_t wager, std::int32_t firstValue, std::int32_t secondValue);
    void EndVossicGame(CClientExoApp& client, std::int32_t won, std::int32_t amount, std::int32_t restart,
                       std::int32_t value);
    // ---- end of the core's services ----
    // The GUI director, made at start-up right after the options (when the
    // program installed a maker) and deleted at shutdown.
    CClientGuiLink* guiDirector = nullptr;
    void StartGuiDirector(CClientExoApp& client);
    void DeleteGuiDirector();
    // The client's own record of the pointer, in GUI pixels; -1 while no
    // pointer is down.
    std::int32_t pointerX = -1;
    std::int32_t pointerY = -1;
    void SetPointerRecord(std::int32_t x, std::int32_t y)
    {
        pointerX = x;
        pointerY = y;
    }
    // Key mapping: empties the input object's classes and files its events
    // again: the client's fixed events, then the "keymap" table's actions
    // with the player's "Keymapping" choices. The descriptors stay, so a
    // second load binds nothing anew. Nothing without an input object.
    void LoadKeyMapping();
    // The in-game GUI director, which the client makes at start-up and owns
    // to its shutdown: the server's conversations, fades and status events
    // reach the player through it.
    CQVGuiInGameDirector* inGameGuiDirector = nullptr;
    void StartInGameGuiDirector();
    void DeleteInGameGuiDirector();
    // One frame of the conversation the in-game director shows: the choice
    // the player made goes to the owner, the owner runs its conversation on
    // (a line whose time is up gives way to the next or to the replies) and
    // a conversation that has ended is released.
    void UpdateConversation();
    // What the server's conversation asks before and while a line runs:
    // whether the client is ready for it (not while the player's pause or
    // a pause request holds the game; once the speaker and listener (client
    // ids), every stunt participant that has a client copy and the player's
    // party member are there with their models, the conversation's staging
    // is handed over and the conversation stays ready; until then it looks
    // again at most once a second of game time); whether the line's voice
    // still plays (the first question after a line started answers yes, so
    // that the voice has a frame to start); and the voice stopped as the
    // line is cut short.
    static constexpr std::uint32_t kConversationReadyRecheckMs = 1000;
    bool CheckConversationReady(ObjectId speaker, ObjectId listener, CQVSDialog& conversation);
    bool IsConversationVoiceReady();
    void StopConversationVoice();
    std::unique_ptr<CNetLayer> netLayer;
    // The game messages from and to the server, and the server's status
    // lines, with what they tell of the server; made at start-up.
    std::unique_ptr<CQVCMessage> message;
    std::unique_ptr<CQVCTextMessage> textMessage;
    // The party's quest journal and the journal notes as the server's
    // journal messages keep them; emptied as a module is unloaded. The
    // journal notices that came during a conversation wait for its end;
    // journalNews makes the journal page open sorted newest first.
    CQVCJournal journal;
    CQVCJournalNotes journalNotes;
    struct JournalNotice {
        CExoText name;
        bool done = false;
    };
    std::vector<JournalNotice> queuedJournalNotices;
    bool journalNews = false;
    CQVServerInfo serverInfo;
    // The game start as the messages carry it: the server's state (0 idle,
    // 1 a module loaded, 2 running) as the server last said; the login
    // accepted (for the whole run of the program); a module change under
    // way; and the character to send once the module runs, unless the
    // next upload is to be skipped once.
    std::int32_t serverState = 0;
    bool loginAccepted = false;
    // The client's count of the server's load bar messages: the kind, step
    // and total of the load under way.
    struct LoadBarCount {
        std::uint32_t kind = 0;
        std::uint32_t step = 0;
        std::uint32_t total = 0;
        bool active = false;
    };
    LoadBarCount loadBarCount;
    // Set while the player's character is being exported to the device.
    bool exportPending = false;
    // Set from the start of a game's load until its first area is shown or
    // the server refuses the load.
    bool loadPending = false;
    // Set by the frame that builds a new client area: that frame prepares
    // the area's draws and shows none of them.
    bool areaBuilt = false;
    // The connected players as the server's player list tells them,
    // newest first.
    std::list<std::unique_ptr<CQVCPlayer>> players;
    // The character the server handed back: a copy of the file's bytes (or
    // of the vault file's name) with a terminating zero, and its flag (1: a
    // vault file of the player's own folder). A new one frees the old.
    void SetDownloadedCharacter(const std::uint8_t* bytes, std::uint32_t count, std::int32_t flag);
    std::vector<std::uint8_t> downloadedCharacter;
    std::int32_t downloadedCharacterFlag = 0;
    // The client's numbered events, in the order posted, for the interface
    // to take.
    std::vector<std::int32_t> postedEvents;
    // The object each posted event names, in step with postedEvents (the
    // invalid id for an event of no object).
    std::vector<ObjectId> postedEventObjects;
    // The creatures' voices by sound-set row, read when a creature first
    // takes one.
    std::unique_ptr<CQVSoundSetTable> soundSets;
    bool moduleChange = false;
    CExoText pendingCharacter;
    bool sendPendingCharacter = false;
    bool skipCharacterUpload = false;
    // The resource manager the core made; null when it found one published.
    std::unique_ptr<CExoResourceManager> resourceManager;

    // Texts fetched from the talk table, before their tokens are expanded,
    // sorted by string reference (CClientExoApp::GetTlkString).
    std::vector<std::pair<std::uint32_t, CExoText>> tlkStringCache;

    // ---- Start-up and shutdown (CClientAppCore_StartUp.cpp) ----
    // The client comes up in a fixed order: the settings file's keys, the
    // resource sources, the sound system, the talk table of the device's
    // language, the texture pack, the options, the display mode, the
    // tables, the GUI directors and last the movie player. 0 on success.
    // With loadMusic set, loadMusicName plays while the rest loads.
    std::int32_t StartUp(CClientExoApp& client, std::int32_t loadMusic, const CExoText& loadMusicName);
    // The session's objects: the rules, the walkable-surface mask of their
    // surface materials and the key mapping. 1.
    std::int32_t CreateSessionObjects(CClientExoApp& client);
    // Undoes CreateSessionObjects; the texture pack goes back to none (the
    // result of SetTexturePack(255)).
    std::int32_t ReleaseSession(CClientExoApp& client);
    // Undoes StartUp, in the reverse of the order things depend on.
    void Shutdown();
    // The screen: the settings' "Width" and "Height" when the platform lists
    // that mode, else 1600 x 1200 x 32 at 60 Hz when listed, else the
    // largest listed mode, always full screen at start-up.
    void InitDisplayMode();
    struct DisplaySettings {
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t depth = 32;
        std::int32_t refreshRate = 60;
        // "Width" was in the settings file.
        bool widthFound = false;
    };
    // "RefreshRate" above this, or not above 0, is left out.
    static constexpr std::int32_t kMaxRefreshRate = 1000;
    static DisplaySettings ReadDisplaySettings();
    // Platform mode index, type 1 a window, 2 full screen, other values the
    // renderer's present mode: 1 when applied or unchanged, 0 when the
    // platform lists no such mode.
    std::int32_t SetDisplayMode(std::int32_t modeIndex, std::int32_t type);
    // The size the game lays itself out in: always 768 high; as wide as the
    // game's screen when that is wider than 1024, as the mode when it is
    // 1024 wide, else 1024.
    static void GetLogicalScreenSize(std::int32_t gameScreenWidth, std::int32_t modeWidth, std::int32_t& width,
                                     std::int32_t& height);
    static bool IsStandardResolution(std::int32_t width, std::int32_t height);
    static constexpr std::int32_t kNoDisplayMode = -1;
    std::int32_t displayMode = kNoDisplayMode;
    std::int32_t logicalWidth = 1024;
    std::int32_t logicalHeight = 768;
    // "AllowHighMonitorFrequency".
    std::int32_t highRefreshAllowed = 0;
    // "Disable Movies", and whether the start-up movies have played.
    std::int32_t moviesDisabled = 0;
    std::int32_t startupMoviesPlayed = 0;
    // The inventory sounds by "inventorysnds" row (LoadInventorySounds); the
    // empty name for a row without one or past the table.
    void LoadInventorySounds();
    CResName GetInventorySound(std::int32_t row) const;
    std::unique_ptr<std::vector<CResName>> inventorySounds;
    // "TooltipDelay Sec" and "EnableHardwareMouse".
    void ReadInterfaceSettings();
    // The talk table's language, its character types and its record.
    void ApplyLanguage();
    // The talk table's language; a language above 999 is a special language,
    // with its record.
    std::uint32_t language = 0;
    struct SpecialLanguage {
        CExoText texts[3];
        std::int32_t numbers[2] = {0, 0};
    };
    bool specialLanguage = false;
    std::unique_ptr<SpecialLanguage> specialLanguageRecord;
    // The talk table's text of string reference 0, kept from start-up.
    CExoText unknownText;
    // Each walkable surface material's bit (row i of the surface table is
    // bit i).
    std::uint32_t walkableSurfaceMask = 0;
    bool sessionObjectsCreated = false;
    // Start-up movies: the list the next PlayQueuedStartupMovies plays, each
    // with its skippable flag.
    void PlayStartupMovies();
    void QueueMovieWithFlag(const CExoText& name, std::int32_t flag);
    // Finds the movie ("MOVIES:" first, then each live-content folder's
    // movies) and appends its file path to the list once, recording it as
    // shown; a name with an alias goes on as it stands. 0 when not found.
    // Names come from scripts, saves and modules: only a plain resource
    // name is looked for, and an alias name only as a registered alias and
    // a plain name after it, so that no name leads out of the folders.
    std::int32_t LocateAndQueueMovie(const CExoText& name, CExoArray<CExoText>& list);
    // The movies queued for the next list (scripts, saves, area entry).
    CExoArray<CExoText> movieQueue;
    void PlayQueuedStartupMovies(std::int32_t flag);
    CExoArray<CExoText> startupMovies;
    CExoArray<std::int32_t> startupMovieFlags;
    // The title screen's main menu (CQVGuiMainMenu), which the client keeps;
    // the menu before it, while the director still shows it.
    void ShowMainMenu();
    // The game starts: the menu leaves the director and is deleted.
    void CloseMainMenu();
    CQVGuiPanel* mainMenu = nullptr;
    CQVGuiPanel* previousMainMenu = nullptr;
    void DestroyMainMenus();
    // A main menu waits for the module to come up before it goes.
    std::int32_t pendingMenu = 0;
    // Title music: variant 1 the menu's ("ziv_izize_diri"), 0 the quiet one
    // ("vov_ovori_doz"), looping at the volume (0-127) in the priority
    // group. The same music already playing goes on unless the restart flag
    // is set (which each call clears); another is faded out first.
    void PlayTitleMusic(std::int32_t variant, std::int32_t volume, std::int32_t group);
    // Fades the title music out over half a second, then deletes it.
    void StopTitleMusic();
    // Fades the stream out over the time, servicing the sound system until
    // it has passed.
    static void FadeStream(CExoSoundStream& stream, std::uint32_t milliseconds);
    // The load music (loadMusicName) loops while the client loads; an empty
    // name holds the other sounds (sound mode 3) instead. Nothing without a
    // sound system or while movies are queued.
    void PlayLoadMusic();
    void StopLoadMusic();
    std::int32_t titleMusicRestart = 0;
    CExoText loadMusicName;
    std::unique_ptr<CExoSoundStream> titleMusic;
    std::unique_ptr<CExoSoundStream> loadMusic;
    // ---- end of start-up and shutdown ----

    // ---- Movies and the load screen in the frame (CClientAppCore_Presentation.cpp) ----
    // The load screen goes: the input it locked and the pause icon it hid
    // come back; with fade in the screen fades in from black at once, else
    // with pump one loading frame shows the game. The devices are acquired
    // again and the load music stops and goes.
    void HideLoadScreen(CClientExoApp& client, std::int32_t fadeIn, std::int32_t pump);
    // Plays the movie list the player has started to its end, with the
    // input acquired; every kMovieWaitPumpPasses passes the window's
    // messages are pumped. A quit asked for meanwhile stops the rest of
    // the list. With thaw, the module is handed to the player again next
    // frame, and what a list started for a load held back (the busy
    // count, the sound, the world's and the server's clocks) is let go.
    void WaitForMovieEnd(CClientExoApp& client, std::int32_t thaw);
    static constexpr std::int32_t kMovieWaitPumpPasses = 501;
    // Plays the list the movie player was started on, if any, waiting for
    // its end with the input locked for it.
    void PlayPendingMovies(CClientExoApp& client);
    // Starts the queued movies before a module load, without waiting: the
    // world's and the server's clocks stop, the in-game interface is busy
    // and the other sounds are held (the movie-wait flag) until the new
    // module's first frame has played them. The queue is taken; 0 when
    // nothing was started.
    std::int32_t PlayQueuedMoviesForLoad(CClientExoApp& client, CExoArray<CExoText> movies);
    std::int32_t movieWait = 0;
    // Plays the list to its end (the movie wait with thaw when asked) with
    // the interface busy, the other sounds held and the input locked for
    // movies, then empties it and the skip flags. 0, nothing done, while
    // movies are disabled or without a movie player.
    // While the ending runs, the list plays under the ending's own music.
    std::int32_t PlayMovieList(CClientExoApp& client, CExoArray<CExoText>& list, std::int32_t wait,
                               std::int32_t listFlag, CExoArray<std::int32_t>* skipFlags);
    // The ending's music stream made anew (an older one stopped) at the
    // movie volume, the conversation's music silenced.
    void StartEndingMusic();
    // Set while movies started for a module load may hold the input; the
    // end of the first frame after them lets it go (EndFrame).
    std::int32_t loadMoviesStarted = 0;
    // ---- end of movies and the load screen ----
private:
    // The frame's own steps (CClientAppCore_Frame.cpp).
    void StartModule(CClientExoApp& client);
    void SetObjectTimeFrom(ObjectId id, const CQVWorldClock& timer);
    // The area's scene stops posing its models while time stands (but the
    // models that keep animating), and goes on again.
    void SetSceneTimeStopped(bool stopped);
    // The object's model keeps animating while the scene's time stands, or
    // goes with the scene again.
    void SetModelKeepsAnimating(ObjectId id, bool keep);
    void UpdatePartyLeader(CClientExoApp& client);
    // The frame's camera step (CClientAppCore_Camera.cpp).
    void SteerCamera(CClientExoApp& client);
    void DrawWorld();
    void PrepareAreaDraws();
    void WriteRequestedScreenshot();
    // The pause requests' own steps (CClientAppCore_Pause.cpp): the
    // notification armed, and the input hold, the sound mode and the
    // paused-by-player flag that go with the state asked for.
    void ArmPauseNotification(std::int32_t state, std::int32_t reason);
    void HoldForPause(bool on);

private:
    // The player creature last looked up and the id it was looked up for.
    mutable ObjectId cachedPlayerCreatureId = kInvalidObjectId;
    mutable CQVCCreature* cachedPlayerCreature = nullptr;

    // Declared before the table so that they outlive it.
    std::unique_ptr<CQVTlkTableHooks> talkTableHooks;
    std::unique_ptr<CQVTlkTable> talkTable;
    // The rules object the core made; null when it found one published.
    std::unique_ptr<CQVRules> rules;
    std::unique_ptr<CExoMovieHost> movieHost;
    std::unique_ptr<CExoMoviePlayer> moviePlayer;
    std::unique_ptr<CExoSoundSystem> soundSystem;
    std::unique_ptr<CQVGuiInGameDirector> ownInGameGuiDirector;
    std::unique_ptr<CClientGuiLink> ownGuiDirector;

    // A pointer axis value in GUI pixels, held to the display; y counts
    // from the bottom. False, nothing mapped, while the drawing area or the
    // display has no size on the axis.
    bool MapPointerAxis(PointerAxisMapping& mapping, bool vertical, std::int32_t value, std::int32_t& mapped);
};
