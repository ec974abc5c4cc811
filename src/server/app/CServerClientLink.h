// What the server asks of the client application in the same process: the
// client lies above the server's layer, so it installs an implementation of
// this at start-up and the server reaches it through GetServerClientLink.
// Without one installed (a server without a client) every query answers as
// an idle client would.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "game/StaticCamera.h"
#include "server/app/CQVAutoSaveParams.h"
#include "server/app/ConversationPanelView.h"

class CQVParty;
class CQVSDialog;

class CServerClientLink {
public:
    virtual ~CServerClientLink() = default;

    // The client is loading a module.
    virtual bool IsLoadingModule() const = 0;
    // The client holds the game back (a screen that must end first).
    virtual bool IsBlocking() const = 0;
    // The server's pause bit changed; the client applies the same rule to
    // its own timers and the exempt objects (client ids).
    virtual void ChangePauseBit(std::uint8_t bit, bool on, const std::vector<ObjectId>& exemptClientIds) = 0;

    // What an area asks of the client around a delayed module change and
    // its stealth reward: a fade of the screen, client input off (with a
    // flush of what is queued) or on, a movie to queue, a status notice.
    virtual void StartFade(std::int32_t, const Vector&, float, float) {}
    virtual void SetInputActive(std::int32_t, std::int32_t) {}
    virtual void QueueMovie(const CExoText&) {}
    virtual void AddStatusSummaryEvent(std::int32_t, std::int32_t) {}
    // The client's area of the client id, linked back to the server area;
    // null when the client has none.
    virtual CGameObject* FindClientArea(ObjectId, CGameObject*) { return nullptr; }
    // The client's object of the client id, linked back to the server
    // object; null when the client has none. A server object that goes
    // unlinks the copy it kept.
    virtual CGameObject* FindClientObject(ObjectId, CGameObject*) { return nullptr; }
    virtual void UnlinkClientObject(CGameObject*) {}
    // The walking speed (metres a second) of the client creature of the
    // client id; false when the client has no such creature or it has no
    // speed yet.
    virtual bool GetClientCreatureWalkRate(ObjectId, float&) const { return false; }
    // Whether the client creature of the client id runs; false when the
    // client does not move that creature itself.
    virtual bool GetClientCreatureRunning(ObjectId, std::int32_t&) const { return false; }
    // The server ids of the members of the client's party formation, in
    // formation order; empty while the client forms none.
    virtual std::vector<ObjectId> GetPartyMemberIds() const { return {}; }
    // The name of the first active quest the client's journal shows, in
    // the client's language; empty when it shows none.
    virtual CExoText GetFirstActiveQuestName() const { return CExoText(); }
    // The client creature (client id) joins (1) or leaves (0) the party
    // formation; the formation's follow modes go back to their defaults.
    virtual void SetPartyMember(ObjectId, std::int32_t) {}
    virtual void ResetPartyFollowModes() {}
    // The formation is emptied.
    virtual void ClearParty() {}
    // The client object (client id) leaves the scene before its server
    // object is deleted.
    virtual void WithdrawClientObject(ObjectId) {}

    // The in-game GUI director's state that the party table keeps: the
    // record of tutorial windows already shown, the last in-game panel, and
    // the feedback and conversation logs, oldest line first. Restoring
    // appends to the logs as new lines do.
    static constexpr std::size_t kTutorialRecordSize = 6;
    using TutorialRecord = std::array<std::uint8_t, kTutorialRecordSize>;
    struct FeedbackLine {
        CExoText text;
        std::uint32_t type = 0;
        std::uint8_t color = 0;
    };
    struct ConversationLine {
        CExoText speaker;
        CExoText line;
    };
    virtual TutorialRecord GetTutorialWindowsShown() const { return {}; }
    virtual void SetTutorialWindowsShown(const TutorialRecord&) {}
    virtual std::int32_t GetLastGuiPanel() const { return 0; }
    virtual void SetLastGuiPanel(std::int32_t) {}
    virtual std::vector<FeedbackLine> GetFeedbackLog() const { return {}; }
    virtual void AddFeedbackMessage(const CExoText&, std::uint32_t, std::uint8_t) {}
    virtual std::vector<ConversationLine> GetConversationLog() const { return {}; }
    virtual void AddConversationLogLine(const CExoText&, const CExoText&) {}
    // The client's infinite-uses switch: item uses cost nothing while it is
    // on.
    virtual bool IsInfiniteUsesOn() const { return false; }
    // The language of the client's talk table, in which the party's items
    // are sorted by name.
    virtual std::uint32_t GetLanguage() const { return 0; }
    // Talk-table string n through the client's string cache (item
    // descriptions read many); false when the client keeps no cache, and
    // the server reads the talk table itself.
    virtual bool GetTlkString(std::uint32_t, CExoText&) { return false; }

    // What the creature code asks of the client: the follow point of the
    // formation slot the server creature holds (false outside the
    // formation), the camera mode byte (5 is free look), the in-game GUI
    // director's conversation-pending and animated-cut flags, and whether
    // the client shows the animation of the server creature as a loop.
    virtual bool GetFormationFollowPoint(ObjectId, Vector&) const { return false; }
    // The party code places the formation: it restarts following from the
    // leader's position and facing, and records the spot a member's client
    // creature was put at.
    virtual void RestartPartyFollowing(const Vector&, const Vector&) {}
    // The client's party formation itself, for the followers' walk: its
    // trail, follow records and the leader's speed; null without a client.
    virtual CQVParty* GetClientParty() { return nullptr; }
    virtual void SetFormationSpot(ObjectId, const Vector&) {}
    // The spot last recorded for the member (client id); false outside the
    // formation.
    virtual bool GetFormationSpot(ObjectId, Vector&) const { return false; }
    // Every member of the formation is down: the client shows the party's
    // death (its death camera and a long fade). The server says so on each
    // tick while they are down, and that not all are once the party is up
    // again.
    virtual void StartPartyDeath() {}
    virtual void EndPartyDeath() {}
    // The client option "Auto Level Up NPCs": companions level up by
    // themselves when their experience allows.
    virtual bool IsAutoLevelUpOn() const { return false; }
    virtual std::uint8_t GetCameraMode() const { return 0; }
    virtual bool IsConversationPending() const { return false; }
    // The party member (party table index) that the client's equipment
    // panel shows while it is on top; -1 when it is not on top or shows
    // the player's own creature.
    virtual std::int32_t GetShownPartyMember() const { return -1; }
    virtual void SetConversationPending(bool) {}
    virtual bool IsAnimatedCutscene() const { return false; }
    virtual bool IsLoopingAnimation(ObjectId, std::int32_t) const { return false; }

    // What an area transition (a transition door or trigger) asks: whether
    // every member of the party formation stands within 30 m of the
    // player's creature (a client without a formation has its party
    // together), and taking the fade panel away, which calls a started
    // transition off.
    virtual bool IsPartyGatheredAroundPlayer() const { return true; }
    virtual void RemoveFadePanel() {}

    // The client copy of the creature, when there is one, says the entry of
    // its sound set where it stands (a trap action that failed).
    virtual void PlayCreatureSoundSetEntry(ObjectId, std::uint8_t) {}

    // What the object action handlers ask of the client: the length in ms
    // of an animation of the client copy of the server object (0 or less
    // when the client does not know it), whether the client's animation
    // table plays the animation once, fire-and-forget sounds (the placed one
    // answers its length in ms), a bark line over the object, the game's
    // pause and the screen fade, a change of the party's leader, a client
    // object halted in its steps, and a party member's (client id) status
    // text in the HUD.
    virtual float GetAnimationLength(ObjectId, std::int32_t) const { return 0.0f; }
    virtual bool IsOneShotAnimation(ObjectId, std::int32_t) const { return false; }
    virtual void PlaySoundOneShot(const CExoText&, std::int32_t) {}
    virtual std::int32_t PlaySoundOneShot3D(const CExoText&, std::int32_t, const Vector&) { return 0; }
    virtual void ShowBarkString(ObjectId, const CExoText&) {}
    virtual bool IsGamePaused() const { return false; }
    virtual bool IsFading() const { return false; }
    virtual void ChangePartyLeader(std::int32_t, std::int32_t) {}
    virtual void HaltClientObject(ObjectId) {}
    // The client's copy of a sound object (its client id): fade out over
    // the milliseconds, and the volume, pitch variation and fixed variance.
    virtual void FadeOutSoundObject(ObjectId, std::int32_t) {}
    virtual void SetSoundObjectVolume(ObjectId, std::int32_t) {}
    virtual void SetSoundObjectPitchVariation(ObjectId, float) {}
    virtual void SetSoundObjectFixedVariance(ObjectId, float) {}
    virtual void SetPartyMemberStatusStrRef(ObjectId, std::int32_t) {}
    // A script asks the player to choose the party: the exit script run once
    // the choice is made and the two slots that must be in it (-1 none).
    virtual void ShowPartySelection(const CExoText&, std::int32_t, std::int32_t) {}

    // The player's auto-pause: whether an option of the client's
    // "Autopause Options" is on (its bit of the options' flag word), whether
    // the party leader's client creature is in combat, and the pause the
    // client makes for the player with its reason.
    static constexpr std::uint32_t kAutoPauseEndOfRound = 0x800;
    static constexpr std::int32_t kAutoPauseReasonEndOfRound = 5;
    virtual bool IsAutoPauseOptionOn(std::uint32_t) const { return false; }
    virtual bool IsPartyLeaderInCombat() const { return false; }
    virtual void AutoPauseGame(std::int32_t) {}

    // What the action queue and its runner ask of the client: the client id
    // of the client's player creature, the invalid id while it has none (a
    // server without a client answers with its own player's creature); the
    // party leader's free-look camera given up as the leader (client id) is
    // given something to do; a party member (client id) dropping its target
    // when its queue is cleared; and a formation member among the first
    // three giving up its follow state.
    virtual ObjectId GetPlayerCreatureClientId() const;
    virtual void RestoreLeaderCamera(ObjectId) {}
    virtual void ClearPartyMemberTarget(ObjectId) {}
    virtual void ResetPartyMemberFollowState(ObjectId) {}

    // The area's cameras held by the in-game GUI director: an area's
    // instance file hands them over as it loads and reads them back as it
    // is saved.
    virtual void SetStaticCameraCount(std::int32_t) {}
    virtual void SetStaticCamera(std::int32_t, const StaticCamera&) {}
    virtual std::int32_t GetStaticCameraCount() const { return 0; }
    virtual StaticCamera GetStaticCamera(std::int32_t) const { return {}; }
    // The client options' difficulty, a row of "difficultyopt"; -1 without
    // options.
    virtual std::int32_t GetDifficultyOption() const { return -1; }
    // A short text over the client object: kind 0 a damage number, 1
    // healing, 2 a miss, 3 an experience number, 4 a level.
    virtual void ShowFloatingFeedback(ObjectId, std::int32_t, std::int32_t) {}
    // What a strike asks of the client: the melee attack animation the
    // attacker's client copy plays against the target (attacker and target
    // as server ids, the attacker's combat-animation kind, the attack type,
    // the scripted flag and value), and the discharge the client creature
    // picks for a shot's animation. Without a client, animation 1 and
    // discharge 1.
    virtual std::int32_t ChooseMeleeAnimation(ObjectId, ObjectId, std::int32_t, std::int32_t, std::int32_t,
                                              std::int32_t) const
    {
        return 1;
    }
    virtual std::int32_t ChooseRangedDischarge(ObjectId, std::int32_t) const { return 1; }
    // What a creature's death and events ask of the client: a dying party
    // member the player controls (client id) noted, the control switched to
    // another party member as the player's own creature falls, and a
    // rumble pattern started on the game controller.
    virtual void NoteFallenPartyMember(ObjectId) {}
    virtual void CyclePartyLeader() {}
    virtual void StartRumble(std::int32_t) {}

    // What a server object's conversation asks of the client: the client
    // states cleared as one starts; whether the client can take a new line
    // for the owner, speaker and listener (client ids) of the conversation;
    // the states a line may wait on
    // (the speech playing, two in-game GUI states, a module state); cutting
    // the current line short; the owner the in-game GUI director shows; the
    // conversation view coming up; a blocking GUI state; and the camera the
    // conversation view takes (camera option 5).
    static constexpr std::uint8_t kConversationCameraMode = 5;
    virtual void ClearConversationStates() {}
    virtual bool CanTakeConversationLine(ObjectId, ObjectId, ObjectId, CQVSDialog&) { return true; }
    virtual bool IsSpeechPlaying() const { return false; }
    virtual bool IsConversationGuiBusy(std::int32_t) const { return false; }
    virtual bool IsModuleConversationBusy() const { return false; }
    virtual void StopConversationLine() {}
    virtual void SetConversationOwner(ObjectId) {}
    virtual void ShowConversationView() {}
    virtual bool HasBlockingGuiState() const { return false; }
    virtual void PrepareConversationCamera() {}

    // The client's conversation panel and the in-game GUI director around
    // it, as the server's conversation hands it entries and reply lists:
    // the hand-overs (an entry, a reply list, the reply another player
    // chose), whether the speaker (client id) can say a sound, the stunts
    // (true when the panel took them), the director's list of tags whose
    // objects are not waited for, the computer mode with its type, the
    // animated-cut and old-hit-check values of the conversation loaded,
    // the director's busy count, its pending fade (taken: true when one was
    // pending), a line whose voice-over is missing, the conversation error
    // text and a bark with its sound.
    virtual void ShowConversationEntry(const ConversationEntryView&) {}
    // The voice-over of the line the speaker (client id) says, once the
    // line is on screen.
    virtual void PlayConversationVoiceOver(ObjectId, const CResName&) {}
    // The "##" parts of the line on screen still to show.
    virtual std::int32_t GetConversationTextPartsRemaining() const { return 0; }
    virtual void ShowConversationReplies(const ConversationReplyListView&) {}
    virtual void ShowChosenConversationReply(std::int32_t, const CExoText&, ObjectId) {}
    virtual bool CanSpeakerSaySound(ObjectId, const CResName&) const { return true; }
    virtual bool AcceptConversationStunts(const ConversationStuntsView&) { return false; }
    virtual bool IsConversationDirectorTag(const CExoText&) const { return false; }
    virtual void SetConversationComputerMode(std::int32_t, std::int32_t) {}
    virtual void SetConversationCutValues(std::int32_t, std::int32_t) {}
    virtual void AdjustConversationBusyCount(std::int32_t) {}
    virtual bool TakePendingFade() { return false; }
    virtual void NoteMissingVoice() {}
    virtual void ShowConversationError(const CExoText&) {}
    virtual void ShowBarkWithSound(ObjectId, const CExoText&, const CResName&) {}
    // The client creature (client id) hides its equipped items or its held
    // item for a conversation (hidden 1) or shows them again (0).
    virtual void SetEquippedItemsHidden(ObjectId, std::int32_t) {}
    virtual void SetHeldItemHidden(ObjectId, std::int32_t) {}
    // The server id of the client party's member 1 or 2 (the words "NPC1"
    // and "NPC2"); the invalid id when there is none.
    virtual ObjectId GetConversationPartyMember(std::int32_t) const { return kInvalidObjectId; }
    // The flag of the client's record of attached module sources (flag 8:
    // the module's archive tells which lines have sound).
    virtual bool HasModuleSourceFlag(std::uint32_t) const { return false; }
    // The client's cutscene flag, set as the panel takes stunts.
    virtual void SetCutsceneFlag(std::int32_t) {}
    // The settings file's "Sound Options"/"Disable Sound".
    virtual bool IsSoundDisabled() const { return false; }

    // What saves and module changes ask of the client: a sound mode pushed
    // (0 pops the last one), the hint indices of its load screen, the names
    // of the six content slots, a module's load-screen music, the queued
    // movies, the "AutoSave" game option, the in-game GUI director's status
    // summary, and the client readied for a module change (the next load
    // screen hint, the game stopped, a conversation ended, the module's
    // sounds stopped and the queued movies started). As the change goes on
    // to the next module the client lets go of the input held, and its
    // world timer stands still with the server's until the next module has
    // loaded.
    virtual void SetSoundMode(std::int32_t) {}
    virtual std::uint8_t GetGameplayHintIndex() const { return 0; }
    virtual std::uint8_t GetStoryHintIndex() const { return 0; }
    virtual CExoText GetContentSlotName(std::int32_t) const { return CExoText(); }
    virtual CExoText GetLoadScreenMusic(const CExoText&) const { return CExoText(); }
    virtual std::vector<CExoText> GetQueuedMovies() const { return {}; }
    virtual bool IsAutoSaveOptionOn() const { return false; }
    virtual CQVStatusSummary GetStatusSummary() const { return {}; }
    virtual void PrepareModuleChange(const CExoText&) {}
    virtual void ResetForModuleChange() {}
    virtual void ResumeAfterModuleLoad() {}
    // The interface given back to the player after a save (or an autosave
    // that could not be made): the fade in, the game running, the GUI's
    // hold lowered and the area's sounds; with the flag the fade waits on
    // the in-game director's blocking flag. The follow camera brought up to
    // date before the save takes its picture.
    virtual void GiveControlBack(bool) {}
    virtual void UpdateFollowCamera() {}
    // The client's load screen while a save holds the frame loop: the
    // picture of the module, the next hint of a kind (0 or 1 a gameplay
    // hint, 2 a story hint) and the hint shown, the screen put up (fade,
    // music and saving flags) and taken down (fade and pump flags), the
    // progress bar (0-100; the hint flag lets it turn the hints) and the
    // share of the bar a loading stage has (stage 0: 10 without a client).
    virtual void SetLoadScreenImage(const CExoText&) {}
    virtual std::uint32_t GetNextLoadScreenHint(const CExoText&, std::int32_t) { return 0; }
    virtual void SetLoadScreenHint(std::uint32_t) {}
    virtual void ShowLoadScreen(std::int32_t, std::int32_t, std::int32_t) {}
    virtual void HideLoadScreen(std::int32_t, std::int32_t) {}
    virtual void SetLoadBarPosition(std::int32_t, std::int32_t) {}
    virtual void SetLoadBarStageShare(std::int32_t, std::int32_t) {}
    virtual std::int32_t GetLoadBarStageShare(std::int32_t) const { return kDefaultLoadBarStageShare; }
    static constexpr std::int32_t kDefaultLoadBarStageShare = 10;
    // The shares of the load bar (percent) of a game's loading stages 0 to
    // 4, set at start-up and again by every loaded game.
    static constexpr std::int32_t kLoadBarStageShares[] = {kDefaultLoadBarStageShare, 20, 23, 23, 23};

    // What the engine commands ask of the client application and its
    // in-game GUI director: the full-screen effect set to a row (a negative
    // row only clears it) or switched off; the result of the last card game
    // (won, and the wager); the return to the main menu (pending flag, the
    // closing sequence shown, the delay in seconds); whether the director
    // is up, its console cheat flag and deferred fade; and the party leader
    // it restores after a conversation forgotten.
    virtual void SetScreenEffect(std::int32_t) {}
    // The galaxy map, the planet (0-15) selected when it can be, as the
    // in-game GUI director opens it.
    virtual void ShowGalaxyMap(std::int32_t) {}
    // The end credits, rolled once per game with the text as their music;
    // whether they have rolled in this game.
    virtual void ShowEndGameCredits(std::int32_t, const CExoText&) {}
    virtual std::int32_t GetEndGameStarted() const { return 0; }
    virtual void ClearScreenEffect() {}
    // A card game against the opponent's deck row for the wager (the client
    // holds it to the leader's credits), with its tutorial hints or not;
    // the end script runs when it is over.
    virtual void StartCardGame(std::int32_t, const CExoText&, std::int32_t, std::int32_t, ObjectId) {}
    virtual void GetCardGameResult(std::int32_t& won, std::int32_t& wager) const
    {
        won = 0;
        wager = 0;
    }
    virtual void RequestReturnToMainMenu(std::int32_t, std::int32_t, float) {}
    virtual bool HasInGameGuiDirector() const { return false; }
    virtual std::int32_t GetConsoleCheatFlag() const { return 0; }
    virtual bool IsFadeDeferred() const { return false; }
    virtual void CancelLeaderRestore() {}
    // The pitch of the client's copy of a sound object (its client id).
    virtual void SetSoundObjectPitch(ObjectId, float) {}
    // The in-game GUI director's upgrade screens for a server item, or for
    // none with the invalid id; nothing while they are open.
    virtual void ShowUpgradeSelection(ObjectId) {}
    // What the speech and conversation commands ask of the in-game GUI
    // director: the client object (client id) that is one of the two
    // objects of the pending conversation stands idle (animation 10000);
    // a name a queued conversation lists (added when not yet listed) and
    // the conversation flag it sets; a text over a client object for
    // 5000 ms.
    virtual void IdlePendingConversationObject(ObjectId) {}
    virtual void AddConversationName(const CExoText&) {}
    virtual void SetConversationFlag(std::int32_t) {}
    virtual void SetOverheadText(ObjectId, const CExoText&) {}
    // The store panel for the store and the customer (server ids), as the
    // in-game GUI director opens it.
    virtual void ShowStore(ObjectId, ObjectId) {}

    // What the presentation commands ask of the client application and its
    // in-game GUI director. The open in-game menu page plus 1 (0 with the
    // menu closed); the game paused or run on; the character panel opened
    // from a script (1 when shown); a row of the controller's rumble
    // patterns started or its first running entry stopped (1 when done).
    virtual std::int32_t GetOpenInGameMenuPage() const { return 0; }
    virtual void SetGamePaused(std::int32_t) {}
    virtual std::int32_t ShowCharacterPanel() { return 0; }
    virtual std::int32_t StartRumblePattern(std::int32_t) { return 0; }
    virtual std::int32_t StopRumblePattern(std::int32_t) { return 0; }
    // The client creature (client id) keeps the enable flag; when it is
    // set, its held items take the powered state, at once or not.
    virtual void SetCreatureWeaponsPowered(ObjectId, std::int32_t, std::int32_t, std::int32_t) {}
    // While a conversation is pending, its camera moves to the area's placed
    // camera of the id.
    virtual void SetConversationCamera(std::int32_t) {}
    // The client object (client id) joins (lock 1) or leaves the objects kept
    // from turning in conversations (list 0) or turning their whole body
    // (list 1).
    static constexpr std::int32_t kNoTurnList = 0;
    static constexpr std::int32_t kTurnBodyList = 1;
    virtual void SetConversationTurnLock(std::int32_t, ObjectId, std::int32_t) {}
    // The client option "Tutorial Popups"; a tutorial message shown with no
    // objects.
    virtual void SetTutorialPopupsEnabled(bool) {}
    virtual void ShowTutorialMessage(std::int32_t) {}
    // The renderer's full-screen overlay pass on or off, and its grey level
    // (0..1) when one is given.
    virtual void SetRenderOverlayPass(bool, bool, float) {}
    // A movie played at once: the input let go, the player's creature
    // halted and the load screen taken down first.
    virtual void PlayMovieNow(const CExoText&) {}
    // The client area (client id) of the room takes the room's animation.
    virtual void PlayRoomAnimation(const CExoText&, const CExoText&) {}
    // The client area (client id) takes the fog colour, which also clears
    // the screen.
    virtual void SetAreaFogColor(ObjectId, const Vector&) {}
    // Taps that talk to or use an object do nothing for the world
    // milliseconds from now.
    virtual void DelayPlayerInteraction(std::int32_t) {}
    // The next conversation to start or the pending one to end fades in.
    virtual void DeferConversationFade() {}
    // The next count status-summary events are dropped.
    virtual void SetStatusSummarySuppressCount(std::int32_t) {}
    // The music volume, 0..1.
    virtual void SetMusicVolume(float) {}
    virtual bool IsMoviePlaying() const { return false; }
    // The scripts' movie queue: a movie appended with its skip flag (the
    // flag only with a movie newly queued), and the queue played and
    // emptied.
    virtual void QueueScriptMovie(const CExoText&, std::int32_t) {}
    virtual void PlayScriptMovieQueue(std::int32_t) {}
};

CServerClientLink* GetServerClientLink();
void SetServerClientLink(CServerClientLink* link);

// The client's id of a server object: bit 31 set; the invalid id unchanged.
ObjectId ServerToClientObjectId(ObjectId serverId);
// The server's id of a client object: bit 31 cleared; the invalid id
// unchanged.
ObjectId ClientToServerObjectId(ObjectId clientId);
