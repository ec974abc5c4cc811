// The client's answers to the server in the same process: whether it is
// loading a module or holding the game back, and the server's pause changes,
// which it applies to its own pause bits; the input switch and the movies
// of an area's delayed module change, and the party formation. The client application installs
// one for its whole life.
#pragma once

#include "server/app/CServerClientLink.h"

class CClientExoApp;

class ClientServerLink final : public CServerClientLink {
public:
    explicit ClientServerLink(CClientExoApp& app) : m_app(app) {}

    bool IsLoadingModule() const override;
    bool IsBlocking() const override;
    void ChangePauseBit(std::uint8_t bit, bool on, const std::vector<ObjectId>& exemptClientIds) override;
    void SetInputActive(std::int32_t on, std::int32_t flush) override;
    void QueueMovie(const CExoText& name) override;
    // The sound mode pushed or popped on the sound system; the movie queue;
    // the client readied for a module change (its queued movies start) and
    // reset as the change goes on to the next module.
    void SetSoundMode(std::int32_t mode) override;
    std::vector<CExoText> GetQueuedMovies() const override;
    void PrepareModuleChange(const CExoText& module) override;
    void ResetForModuleChange() override;
    void ResumeAfterModuleLoad() override;
    void GiveControlBack(bool consultBlocking) override;
    // The in-game director's feedback log, which the party table saves and
    // restores; empty without a director.
    std::vector<FeedbackLine> GetFeedbackLog() const override;
    void AddFeedbackMessage(const CExoText& text, std::uint32_t category, std::uint8_t flag) override;
    // The rest of the in-game director's state the party table keeps: the
    // conversation log, the tutorials shown and the menu page (a page
    // outside 0-7 restores as page 0).
    std::vector<ConversationLine> GetConversationLog() const override;
    void AddConversationLogLine(const CExoText& line, const CExoText& speaker) override;
    TutorialRecord GetTutorialWindowsShown() const override;
    void SetTutorialWindowsShown(const TutorialRecord& record) override;
    std::int32_t GetLastGuiPanel() const override;
    void SetLastGuiPanel(std::int32_t page) override;
    // The in-game director's status summary, which the module's autosave
    // keeps.
    CQVStatusSummary GetStatusSummary() const override;
    void UpdateFollowCamera() override;
    // The client's load screen and its hint rows, and the load bar's stage
    // shares.
    void SetLoadScreenImage(const CExoText& module) override;
    std::uint32_t GetNextLoadScreenHint(const CExoText& module, std::int32_t kind) override;
    void SetLoadScreenHint(std::uint32_t stringRef) override;
    void ShowLoadScreen(std::int32_t fade, std::int32_t music, std::int32_t saving) override;
    void ShowPartySelection(const CExoText& script, std::int32_t first, std::int32_t second) override;
    void HideLoadScreen(std::int32_t fadeIn, std::int32_t pump) override;
    void SetLoadBarPosition(std::int32_t position, std::int32_t turnHints) override;
    void SetLoadBarStageShare(std::int32_t stage, std::int32_t percent) override;
    std::int32_t GetLoadBarStageShare(std::int32_t stage) const override;
    std::uint8_t GetGameplayHintIndex() const override;
    std::uint8_t GetStoryHintIndex() const override;
    CExoText GetLoadScreenMusic(const CExoText& module) const override;
    // The client's party formation.
    std::vector<ObjectId> GetPartyMemberIds() const override;
    void SetPartyMember(ObjectId clientId, std::int32_t flag) override;
    void ResetPartyFollowModes() override;
    // The formation restarts from the leader's position and facing; a
    // member's spot is recorded and read back; the formation point of the
    // place a member's server creature holds.
    void RestartPartyFollowing(const Vector& position, const Vector& facing) override;
    CQVParty* GetClientParty() override;
    void SetFormationSpot(ObjectId clientId, const Vector& spot) override;
    bool GetFormationSpot(ObjectId clientId, Vector& spot) const override;
    bool GetFormationFollowPoint(ObjectId serverId, Vector& point) const override;
    // The player's auto-pause: the game's pause bits, the options' flag
    // word, the combat stance of the party leader's client creature and the
    // player's own pause.
    bool IsGamePaused() const override;
    bool IsAutoPauseOptionOn(std::uint32_t mask) const override;
    bool IsPartyLeaderInCombat() const override;
    void AutoPauseGame(std::int32_t reason) override;
    // The option "Auto Level Up NPCs".
    bool IsAutoLevelUpOn() const override;
    // The game option "AutoSave", which a module's "yes" autosave on entry
    // asks.
    bool IsAutoSaveOptionOn() const override;
    void StartPartyDeath() override;
    void EndPartyDeath() override;
    // The lead handed over as the server's actions and scripts ask
    // (CClientAppCore::ChangePartyLeader), and passed on to the next member
    // standing as the player's own creature falls (CycleLeader, once, with
    // the new leader's selection voice).
    void ChangePartyLeader(std::int32_t selector, std::int32_t voice) override;
    void CyclePartyLeader() override;
    // The fallen member the player controls is the one the death camera
    // watches (CClientAppCore::SetDeathCameraTarget).
    void NoteFallenPartyMember(ObjectId clientId) override;
    // A bark line over the client object (CClientAppCore::ShowBarkString),
    // and an entry of a client creature's sound set said where it stands.
    void ShowBarkString(ObjectId clientId, const CExoText& text) override;
    void PlayCreatureSoundSetEntry(ObjectId serverId, std::uint8_t entry) override;
    // Recorded in the in-game GUI director's status summary.
    void AddStatusSummaryEvent(std::int32_t type, std::int32_t value) override;
    bool IsInfiniteUsesOn() const override;
    std::uint32_t GetLanguage() const override;
    bool GetTlkString(std::uint32_t stringRef, CExoText& text) override;
    CExoText GetFirstActiveQuestName() const override;
    void ClearParty() override;
    bool IsConversationPending() const override;
    std::int32_t GetShownPartyMember() const override;
    void SetConversationPending(bool pending) override;
    bool IsAnimatedCutscene() const override;
    // Every formation member within 30 m of the player's creature.
    bool IsPartyGatheredAroundPlayer() const override;
    // The area cameras of the in-game GUI director.
    void SetStaticCameraCount(std::int32_t count) override;
    void SetStaticCamera(std::int32_t index, const StaticCamera& camera) override;
    std::int32_t GetStaticCameraCount() const override;
    StaticCamera GetStaticCamera(std::int32_t index) const override;

    // The player's creature; the party leader's actions take the camera
    // back from free look; a member's target and follow state.
    ObjectId GetPlayerCreatureClientId() const override;
    void RestoreLeaderCamera(ObjectId clientId) override;
    void ClearPartyMemberTarget(ObjectId clientId) override;
    void ResetPartyMemberFollowState(ObjectId clientId) override;
    // The client's objects by their client ids (CClientExoApp::GetGameObject
    // and GetCreatureById).
    CGameObject* FindClientObject(ObjectId clientId, CGameObject* serverObject) override;
    // A server object that goes leaves its copy without its link (the
    // server's delete record ends the copy); a server area that goes leaves
    // the client area of its id without its link.
    void UnlinkClientObject(CGameObject* clientObject) override;
    // The client module's area when it has the client id, linked back to
    // the server area.
    CGameObject* FindClientArea(ObjectId clientId, CGameObject* serverArea) override;
    // The copy leaves the scene before its server object is deleted.
    void WithdrawClientObject(ObjectId clientId) override;
    bool GetClientCreatureWalkRate(ObjectId clientId, float& rate) const override;
    // Kept in the member's record of the party formation.
    void SetPartyMemberStatusStrRef(ObjectId clientId, std::int32_t stringRef) override;
    std::uint8_t GetCameraMode() const override;
    std::int32_t GetDifficultyOption() const override;
    void ShowFloatingFeedback(ObjectId clientId, std::int32_t kind, std::int32_t number) override;

    // The conversation panel of the in-game GUI director; the client
    // creatures' hidden items; the party's members 1 and 2; the client's
    // cutscene flag; the settings file's "Disable Sound".
    void ShowConversationEntry(const ConversationEntryView& entry) override;
    // The conversation's readiness, as the client core answers it.
    bool CanTakeConversationLine(ObjectId owner, ObjectId speaker, ObjectId listener, CQVSDialog& dialog) override;
    bool IsSpeechPlaying() const override;
    void StopConversationLine() override;
    void PlayConversationVoiceOver(ObjectId speaker, const CResName& sound) override;
    std::int32_t GetConversationTextPartsRemaining() const override;
    void ShowConversationReplies(const ConversationReplyListView& replies) override;
    void ShowChosenConversationReply(std::int32_t playerKey, const CExoText& text, ObjectId listener) override;
    bool AcceptConversationStunts(const ConversationStuntsView& stunts) override;
    bool IsConversationDirectorTag(const CExoText& tag) const override;
    void SetConversationComputerMode(std::int32_t on, std::int32_t type) override;
    void SetConversationCutValues(std::int32_t animatedCut, std::int32_t oldHitCheck) override;
    void AdjustConversationBusyCount(std::int32_t delta) override;
    bool TakePendingFade() override;
    void NoteMissingVoice() override;
    void ShowConversationError(const CExoText& text) override;
    void ShowBarkWithSound(ObjectId speaker, const CExoText& text, const CResName& sound) override;
    // The conversation names and flag a queued conversation gives the
    // in-game GUI director.
    void AddConversationName(const CExoText& name) override;
    void SetConversationFlag(std::int32_t flag) override;
    void SetEquippedItemsHidden(ObjectId clientId, std::int32_t hidden) override;
    void SetHeldItemHidden(ObjectId clientId, std::int32_t hidden) override;
    ObjectId GetConversationPartyMember(std::int32_t number) const override;
    void SetCutsceneFlag(std::int32_t on) override;
    // The conversation's owner, named to the in-game GUI director.
    void SetConversationOwner(ObjectId owner) override;
    // A script's text over the client object of the id (none: nothing).
    void SetOverheadText(ObjectId clientId, const CExoText& text) override;
    void ShowStore(ObjectId store, ObjectId customer) override;
    bool IsSoundDisabled() const override;
    // Fire-and-forget sounds of the server's objects through the client's
    // sound system; the placed one answers its length in ms.
    void PlaySoundOneShot(const CExoText& name, std::int32_t group) override;
    std::int32_t PlaySoundOneShot3D(const CExoText& name, std::int32_t group, const Vector& position) override;
    // The client's copies of sound objects.
    void FadeOutSoundObject(ObjectId clientId, std::int32_t milliseconds) override;
    void SetSoundObjectVolume(ObjectId clientId, std::int32_t volume) override;
    void SetSoundObjectPitchVariation(ObjectId clientId, float value) override;
    void SetSoundObjectFixedVariance(ObjectId clientId, float value) override;
    // What the engine commands ask (ClientServerLink_Commands.cpp): the
    // client application's screen effect, card-game outcome and return to
    // the main menu (the closing sequence marked as running when it shows),
    // and the in-game GUI director's fades, cheat flag and leader to
    // restore.
    void StartFade(std::int32_t type, const Vector& colour, float delay, float duration) override;
    void StartRumble(std::int32_t pattern) override;
    void SetScreenEffect(std::int32_t row) override;
    void ShowGalaxyMap(std::int32_t planet) override;
    void ShowEndGameCredits(std::int32_t showCredits, const CExoText& text) override;
    std::int32_t GetEndGameStarted() const override;
    void ClearScreenEffect() override;
    void GetCardGameResult(std::int32_t& won, std::int32_t& wager) const override;
    void StartCardGame(std::int32_t deckRow, const CExoText& endScript, std::int32_t wager, std::int32_t tutorial,
                       ObjectId opponent) override;
    void RequestReturnToMainMenu(std::int32_t pending, std::int32_t showClosing, float delay) override;
    bool HasInGameGuiDirector() const override;
    std::int32_t GetConsoleCheatFlag() const override;
    bool IsFadeDeferred() const override;
    bool IsFading() const override;
    void CancelLeaderRestore() override;
    void SetSoundObjectPitch(ObjectId clientId, float pitch) override;
    void ShowUpgradeSelection(ObjectId item) override;
    // The presentation commands: the in-game menu's page, the pause, the
    // character panel, rumble, held weapons, the conversation's camera and
    // turning, the tutorial option and messages, the overlay pass, movies,
    // room animations, the fog colour, the interaction delay, the deferred
    // fade, the status summary's suppression and the music volume.
    std::int32_t GetOpenInGameMenuPage() const override;
    void SetGamePaused(std::int32_t paused) override;
    std::int32_t ShowCharacterPanel() override;
    std::int32_t StartRumblePattern(std::int32_t pattern) override;
    std::int32_t StopRumblePattern(std::int32_t pattern) override;
    void SetCreatureWeaponsPowered(ObjectId clientId, std::int32_t enable, std::int32_t powered,
                                   std::int32_t instant) override;
    void SetConversationCamera(std::int32_t camera) override;
    void SetConversationTurnLock(std::int32_t list, ObjectId clientId, std::int32_t lock) override;
    void SetTutorialPopupsEnabled(bool enabled) override;
    void ShowTutorialMessage(std::int32_t tutorial) override;
    void SetRenderOverlayPass(bool enabled, bool hasStrength, float strength) override;
    void PlayMovieNow(const CExoText& movie) override;
    void PlayRoomAnimation(const CExoText& room, const CExoText& animation) override;
    void SetAreaFogColor(ObjectId clientAreaId, const Vector& colour) override;
    void DelayPlayerInteraction(std::int32_t milliseconds) override;
    void DeferConversationFade() override;
    void SetStatusSummarySuppressCount(std::int32_t count) override;
    void SetMusicVolume(float volume) override;
    bool IsMoviePlaying() const override;
    void QueueScriptMovie(const CExoText& movie, std::int32_t skippable) override;
    void PlayScriptMovieQueue(std::int32_t allowSkip) override;

private:
    CClientExoApp& m_app;
};
