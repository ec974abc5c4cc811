// The in-game GUI director: switches between the in-game interface and the
// in-game panels.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "client/CClientGuiLink.h"
#include "game/ConversationTextParts.h"
#include "game/StaticCamera.h"
#include "audio/CExoSoundStream.h"
#include "server/app/CQVAutoSaveParams.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/ConversationPanelView.h"

class CClientExoApp;
class CQVCCreature;
class CQVCObject;
class CQVGuiDialog;
class CQVGuiDialogLetterbox;
class CQVGuiDirector;
class CQVGuiFade;
class CQVGuiMainInterface;
class CQVGuiPanel;
class CQVParty;
struct CQVGuiInGamePanels;
struct CQVGuiInGameBoxes;

class CQVGuiInGameDirector {
public:
    CQVGuiInGameDirector() = default;
    ~CQVGuiInGameDirector() { DestroyInGamePanels(); }
    CQVGuiInGameDirector(const CQVGuiInGameDirector&) = delete;
    CQVGuiInGameDirector& operator=(const CQVGuiInGameDirector&) = delete;

    // ---- The in-game panels, each the director's own. CreateInGamePanels
    // (CQVGuiInGameDirector_Panels.cpp, in the GUI library) makes them once a
    // game for the GUI director, moving the load bar on and drawing a frame
    // after each group; it also makes the boxes (message, skill
    // information, tutorial, lost controller) still missing, which stay past
    // the game. Always 1.
    std::int32_t CreateInGamePanels(CQVGuiDirector* director);
    // The boxes still missing, made for the GUI director; the client's
    // start-up makes them once the GUI director exists.
    void CreateMessageBoxes(CQVGuiDirector* director);
    bool ArePanelsCreated() const { return m_panelsCreated; }
    CQVGuiInGamePanels* GetPanels() const { return m_panels.get(); }
    CQVGuiInGameBoxes* GetBoxes() const { return m_boxes.get(); }
    // The game ended: its panels go (each leaves the GUI director as it is
    // deleted) and the pause is forgotten; the boxes, the logs, the
    // tutorials shown and the busy count stay.
    void DestroyInGamePanels()
    {
        if (!m_panelsCreated) {
            return;
        }
        m_gui = nullptr;
        m_mainInterface = nullptr;
        m_hudPanel = nullptr;
        m_pausePanel = nullptr;
        m_statusSummaryRecord = nullptr;
        m_panels.reset();
        m_pauseState = 0;
        m_pauseReason = 0;
        m_pauseBoxWanted = false;
        m_panelsCreated = false;
    }
    // The heads-up display and the menu's pages take the font size again,
    // on screen or not; the GUI director asks after a screen-size or font
    // change.
    void RefreshPanelFonts();
    // The message box, the tutorial box, the solo-mode question and the
    // container, each on screen, are cancelled as by the player's cancel.
    void CancelModalBoxes();
    // The boxes go with the GUI director they were made for.
    void DestroyBoxes() { m_boxes.reset(); }
    // The GUI director the panels were made for (null while none are) and
    // the panels the director's own state puts up and takes down: the
    // heads-up display and the pause panel.
    CClientGuiLink* GetGuiLink() const { return m_gui; }
    CQVGuiPanel* GetHudPanel() const { return m_hudPanel; }
    CQVGuiPanel* GetPausePanel() const { return m_pausePanel; }

    // The interface state: 1 the game with the heads-up display, 2 the
    // mini-game (the display hidden), 3 a panel, menu or conversation
    // covers the game.
    static constexpr std::int32_t kInterfaceGame = 1;
    static constexpr std::int32_t kInterfaceMiniGame = 2;
    static constexpr std::int32_t kInterfaceCovered = 3;
    static constexpr std::int32_t kInterfaceReturn = 4;
    std::int32_t GetMode() const { return m_mode; }
    void SetMode(std::int32_t mode) { m_mode = mode; }
    // A request for a state: 1 keeps a covered game covered, 3 keeps the
    // mini-game, 2 is always taken, and 4 goes back to the game unless the
    // mini-game runs; any other request changes nothing. With the panels
    // made, the game's state shows the heads-up display (and the pause
    // panel while it is wanted) and the others take the display down and,
    // with the pause flag, the pause panel at the end of the frame.
    void SetInterfaceState(std::int32_t request, std::int32_t pauseFlag)
    {
        switch (request) {
        case kInterfaceGame:
            if (m_mode != kInterfaceCovered)
                m_mode = kInterfaceGame;
            break;
        case kInterfaceMiniGame:
            m_mode = kInterfaceMiniGame;
            break;
        case kInterfaceCovered:
            if (m_mode != kInterfaceMiniGame)
                m_mode = kInterfaceCovered;
            break;
        case kInterfaceReturn:
            if (m_mode != kInterfaceMiniGame)
                m_mode = kInterfaceGame;
            break;
        default:
            return;
        }
        if (!m_panelsCreated || m_gui == nullptr)
            return;
        if (m_mode == kInterfaceGame) {
            ShowOverlay(m_hudPanel);
            if (m_pauseBoxWanted)
                ShowOverlay(m_pausePanel);
            return;
        }
        if (m_hudPanel != nullptr && m_gui->HasPanel(m_hudPanel) != 0)
            m_gui->RemovePanel(m_hudPanel);
        if (pauseFlag != 0)
            LeaveAtFrameEnd(m_pausePanel);
    }
    // The module set-up, once the client has built the module the server
    // described, marks the director ready for it; the release at the
    // module's unload clears the mark. Chat is shown only while it is set.
    void SetUpForModule() { m_moduleSetUp = true; }
    void ReleaseModule()
    {
        m_moduleSetUp = false;
        m_lastSpeaker = kInvalidObjectId;
        m_timerDay = 0;
        m_timerTime = 0;
        m_timerDuration = 0;
    }
    bool IsSetUpForModule() const { return m_moduleSetUp; }
    // The object whose voice the player heard last (a client id).
    void SetLastSpeaker(ObjectId speaker) { m_lastSpeaker = speaker; }
    ObjectId GetLastSpeaker() const { return m_lastSpeaker; }

    // The main interface panel (the heads-up display), null until it is
    // made.
    CQVGuiMainInterface* GetMainInterfacePanel() const { return m_mainInterface; }
    void SetMainInterfacePanel(CQVGuiMainInterface* panel) { m_mainInterface = panel; }

    // Set while the GUI has the input (input mode 2): the pointer then acts
    // on no object of the world.
    void SetGuiActive(bool active) { m_guiActive = active; }
    bool IsGuiActive() const { return m_guiActive; }

    // Whether the player's character can gain a level, as the server
    // last said.
    void SetLevelUpAvailable(bool available) { m_levelUpAvailable = available; }
    // The list the abilities page shows (0 skills, 1 powers, 2 feats), kept
    // while the page is closed.
    std::uint8_t GetAbilitiesMode() const { return m_abilitiesMode; }
    void SetAbilitiesMode(std::uint8_t mode) { m_abilitiesMode = mode; }
    bool IsLevelUpAvailable() const { return m_levelUpAvailable; }
    // The level-up's copy of the character from before it, kept from the
    // request until the server's answer (CQVGuiInGameDirector_Switching.cpp):
    // an applied level drops it, a refused one copies it back into the
    // creature, whose client statistics had taken the level.
    void HoldLevelUpBackup(ObjectId creature, std::unique_ptr<CQVCCreature> backup);
    void EndLevelUpRequest(bool applied);
    const CQVCCreature* GetLevelUpBackup() const { return m_levelUpBackup.get(); }

    // The menu's equipment page is on screen, or (with the flag 0) its
    // inventory page is; and the party slot (0-8) of the member whose
    // equipment that page shows while it is on screen, -1 otherwise
    // (CQVGuiInGameDirector_Panels.cpp, in the GUI library; the server asks
    // through the GUI director).
    std::int32_t IsEquipmentOrInventoryShown(std::int32_t equipmentOnly) const;
    std::int32_t GetEquipmentPartySlot() const;
    // 1 while the galaxy map, the party selection, the store or the menu
    // bar is on screen and shown, or while the client keeps a modal screen
    // of its own up.
    std::int32_t IsModalPanelOpen() const;
    // The minimap shows: the options' minimap bit, no mini-game, and the
    // heads-up display's map border visible (or no display).
    std::int32_t IsMinimapShown() const;

    // The status summary: the events of the game (types 0-11 with a value)
    // set the notice flags and add up the totals and counts on the
    // status-summary panel's record. Without the panel an event goes
    // nowhere; while the record's suppress count runs, each event uses one
    // up and is dropped.
    static constexpr std::int32_t kStatusSummaryTypes = 12;
    void AddStatusSummaryEvent(std::int32_t type, std::int32_t value)
    {
        CQVStatusSummary* const record = m_statusSummaryRecord;
        if (record == nullptr) {
            return;
        }
        if (record->suppressed > 0) {
            --record->suppressed;
            return;
        }
        if (type < 0 || type >= kStatusSummaryTypes) {
            return;
        }
        ApplyStatusSummaryEvent(*record, type, value);
    }
    // The panel's record, which the status-summary panel hands the director
    // as it is made (null as it goes). The state kept before the panel
    // exists (SetStatusSummaryState) is copied into it.
    void SetStatusSummaryRecord(CQVStatusSummary* record)
    {
        m_statusSummaryRecord = record;
        if (record != nullptr) {
            *record = m_heldStatusSummary;
            m_heldStatusSummary = CQVStatusSummary{};
        }
    }
    // The state the server saves and gives back: the panel's record, or the
    // held one before the panel is made.
    CQVStatusSummary GetStatusSummaryState() const
    {
        return m_statusSummaryRecord != nullptr ? *m_statusSummaryRecord : m_heldStatusSummary;
    }
    void SetStatusSummaryState(const CQVStatusSummary& state)
    {
        (m_statusSummaryRecord != nullptr ? *m_statusSummaryRecord : m_heldStatusSummary) = state;
    }
    // A negative count is ignored.
    void SetStatusSummarySuppressCount(std::int32_t count)
    {
        if (count >= 0) {
            (m_statusSummaryRecord != nullptr ? *m_statusSummaryRecord : m_heldStatusSummary).suppressed = count;
        }
    }
    // One event on a record: the notice flags it sets and the total or
    // count it moves.
    static void ApplyStatusSummaryEvent(CQVStatusSummary& record, std::int32_t type, std::int32_t value)
    {
        constexpr std::uint16_t kFlagsByType[kStatusSummaryTypes] = {0x11, 0x1, 0x1, 0x1, 0x1, 0x1,
                                                                     0x0,  0x5, 0x9, 0x22, 0x42, 0x82};
        switch (type) {
        case 1:
        case 2:
        case 3: {
            if (value == 0) {
                return;
            }
            std::int32_t& total = type == 1 ? record.credits : type == 2 ? record.experience : record.stealthExperience;
            if (type == 1 && (value < 0) != (total < 0) && total != 0) {
                record.flags |= CQVStatusSummary::kCreditsNet;
            }
            // Totals saturate rather than wrap.
            const std::int64_t sum = static_cast<std::int64_t>(total) + value;
            total = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
            break;
        }
        case 4:
        case 5: {
            const auto shift = static_cast<std::int8_t>(value & 0xFF);
            if (shift == 0) {
                return;
            }
            std::uint8_t& count = shift > 0 ? record.lightShift : record.darkShift;
            // The shifts are saved as bytes: they stop at 255 rather than wrap.
            count = static_cast<std::uint8_t>(std::min(count + (shift > 0 ? shift : -shift), 255));
            break;
        }
        default:
            break;
        }
        record.flags |= kFlagsByType[type];
    }

    // Set while a conversation waits to start or runs; the server's
    // creature code reads it and clears it when the conversation action is
    // dropped. Clearing it also ends the animated cut, clears the server's
    // pending value, gives back the busy count the cut raised, starts a fade
    // in that waited for the conversation and lifts the conversation's input
    // lock (CQVGuiInGameDirector_Conversation.cpp, in the GUI library).
    bool IsConversationPending() const { return m_conversationPending; }
    void SetConversationPending(bool pending);
    // Set while the current conversation is an animated cut scene.
    bool IsAnimatedCut() const { return m_animatedCut; }
    void SetAnimatedCut(bool animated) { m_animatedCut = animated; }

    // The area's static cameras, as its "CameraList" gives them, at most
    // kMaxStaticCameras: a larger count is refused (0) and the count stays.
    // A camera for an index outside the count is ignored, and one whose
    // values are not numbers keeps none of them: a field of view outside
    // (0, 180) degrees is 55. GetStaticCamera answers null outside the
    // count.
    static constexpr std::int32_t kMaxStaticCameras = 50;
    std::int32_t SetStaticCameraCount(std::int32_t count);
    void SetStaticCamera(std::int32_t index, const StaticCamera& camera);
    std::int32_t GetStaticCameraCount() const { return m_staticCameraCount; }
    const StaticCamera* GetStaticCamera(std::int32_t index) const
    {
        return index >= 0 && index < m_staticCameraCount ? &m_staticCameras[static_cast<std::size_t>(index)] : nullptr;
    }
    // The first camera of the id in table order; null when none has it.
    const StaticCamera* FindStaticCamera(std::int32_t id) const;

    // The screen fade (CQVGuiInGameDirector_Boxes.cpp, in the GUI library):
    // StartFade adds the fade panel as an overlay and starts it with its
    // direction (1 from the colour, 0 to it), colour, delay and duration in
    // seconds; nothing without a fade panel. The last fade asked for is kept
    // as it was asked.
    struct Fade {
        std::int32_t type = 0;
        Vector colour;
        float delay = 0.0f;
        float duration = 0.0f;
    };
    void StartFade(std::int32_t type, const Vector& colour, float delay, float duration);
    const Fade& GetFade() const { return m_fade; }
    std::int32_t GetFadesStarted() const { return m_fadesStarted; }
    // The clock fades run by: the client's frame timer, which no time freeze
    // stops. Without one no fade moves.
    void SetFadeClock(const CQVWorldClock* clock);
    const CQVWorldClock* GetFadeClock() const { return m_fadeClock; }
    // A fade panel exists and its fade has not passed its delay and
    // duration.
    bool IsFading() const;
    // The fade is cleared and leaves the screen.
    void ResetFade();
    // Null before the boxes are made.
    CQVGuiFade* GetFadePanel() const;
    // The in-game menu bar, the store, the galaxy map or the party
    // selection is on screen: the fade stands still under them.
    std::int32_t IsFullScreenPanelUp() const;

    // ---- The conversation on screen (CQVGuiInGameDirector_Conversation.cpp,
    // in the GUI library): what the server's conversation hands the
    // director in the same process. A line goes to the current conversation
    // panel one "##" part at a time and into the conversation log; the first
    // line of a conversation brings the letterbox bars and the panel up,
    // takes the dialogue input (mode 3) with the conversation's input lock
    // and covers the heads-up display; the dialogue camera frames speaker and
    // listener. A reply list lifts every input lock and offers its rows, a
    // lone empty reply chosen without being offered. The choice goes back to
    // the conversation's owner once its objects are there, and the end gives
    // the game its display, input and camera back.
    void ShowConversationLine(const ConversationEntryView& entry);
    void SetConversationEntries(const ConversationReplyListView& replies);
    void ShowChosenConversationReply(const CExoText& text) { m_chosenReply = text; }
    const ConversationEntryView& GetConversationEntry() const { return m_conversationEntry; }
    std::int32_t GetConversationEntriesShown() const { return m_conversationEntriesShown; }
    // The text of the line on screen: its current part, tokens expanded.
    const CExoText& GetConversationLineText() const { return m_conversationLineText; }
    const ConversationReplyListView& GetConversationReplies() const { return m_conversationReplies; }
    const CExoText& GetChosenConversationReply() const { return m_chosenReply; }
    // The server object whose conversation is on screen; the client frame
    // runs it each frame while the director names it.
    void SetConversationOwner(ObjectId owner) { m_conversationOwner = owner; }
    ObjectId GetConversationOwner() const { return m_conversationOwner; }
    // The player's choice of a reply row (-3 aborts the conversation, -2
    // leaves it), kept until ProcessSelectedReply hands it over: with the
    // speak flag the player's creature says the row; with the report flag
    // the owner is told at once, else the row is shown as spoken first
    // (SpeakReply).
    void SelectReply(std::int32_t row, std::int32_t speak, std::int32_t report)
    {
        m_chosenRow = row;
        m_speakChoice = speak;
        m_reportChoice = report;
        m_choicePending = true;
        m_choiceWaitStarted = false;
    }
    bool IsReplySelected() const { return m_choicePending; }
    // The row chosen last.
    std::int32_t GetSelectedReplyRow() const { return m_chosenRow; }
    // The kept choice goes to the conversation owner on the server with the
    // reply list's token, once, when the row's listener, the player's
    // creature and the row's animated objects all exist as client objects:
    // until then it waits, each frame asking again, and after
    // kReplyObjectsWaitMs of game time it goes without them. A row outside
    // the list reads nothing of it and is reported with the index -1.
    void ProcessSelectedReply();
    void SpeakReply(std::int32_t row, std::int32_t speak);
    static constexpr std::int32_t kAbortRow = -3;
    static constexpr std::int32_t kExitRow = -2;
    static constexpr std::uint32_t kReplyObjectsWaitMs = 1500;
    // The input lock a spoken line holds until a reply list or the end.
    static constexpr std::uint32_t kConversationInputLock = 0x10;
    static constexpr std::uint32_t kAllInputLocks = 0xFFFF;
    // The next part of a line written in "##" parts (ConversationTextParts).
    CExoText NextTextPart(const CExoText& text) { return m_textParts.Next(text); }
    std::int32_t GetTextPartsRemaining() const { return m_textParts.GetRemaining(); }
    // The participants of the line on screen (client ids): speaker,
    // listener, the pair of the line before and the player's creature of the
    // conversation, taken from its first line.
    ObjectId GetSpeaker() const { return m_speaker; }
    ObjectId GetListener() const { return m_listener; }
    ObjectId GetPreviousSpeaker() const { return m_previousSpeaker; }
    ObjectId GetPreviousListener() const { return m_previousListener; }
    ObjectId GetConversationPlayer() const { return m_conversationPlayer; }

    // The current conversation panel (the cinematic one unless a computer
    // terminal's conversation runs) and the letterbox panels: 0 the top
    // bar, 1 the bottom bar, 2 the fade cover; null without the panels.
    CQVGuiDialog* GetCurrentDialog() const;
    CQVGuiDialogLetterbox* GetLetterbox(std::size_t index) const;
    // The cinematic panel is the current one and on screen.
    std::int32_t IsCinematicConversationShown() const;
    // The bottom bar has arrived: a line that waited for it shows.
    void ShowLetterboxText();
    bool IsLetterboxReady() const { return m_letterboxReady; }
    // Set to show the next line's text whatever the subtitle option says.
    bool IsSubtitleForced() const { return m_subtitleForced; }
    void SetSubtitleForced(bool forced) { m_subtitleForced = forced; }
    // The conversation is over: its panels go, the participants go back to
    // idle, the camera the dialogue camera replaced comes back, the game
    // takes the input again (mode 0) with its display, and a pending
    // conversation error shows in the bark bubble. 0.
    std::int32_t EndConversation();
    // The conversation's voices: the voice-over of the line said by the
    // speaker, played as MP3, else as WAV, and the speaker's lips moved by
    // the lip-sync file of the same name once the voice plays
    // (StartPendingLipSync, each frame); when neither plays, the lips move
    // alone and the answer is 0. The music of the conversation plays in the
    // music group. Names are plain resource names only.
    std::int32_t PlayVoiceOver(ObjectId object, const CResName& name);
    void StartPendingLipSync();
    bool IsVoiceOverPlaying() const;
    // True once after each line shows: the server's first question whether
    // the line's voice plays.
    bool TakeLineStart()
    {
        const bool started = m_lineStarted;
        m_lineStarted = false;
        return started;
    }
    void StopVoiceOver();
    const CExoSoundStream* GetVoiceOverStream() const { return m_voiceOver.get(); }
    ObjectId GetVoiceOverSpeaker() const { return m_voiceOverSpeaker; }
    void PlayConversationMusic(const CResName& track);
    void FadeOutConversationMusic();
    const CExoSoundStream* GetConversationMusic() const { return m_conversationMusic.get(); }
    // A line said by the object goes into the conversation log under its
    // name; nothing for an empty text or an object that does not exist.
    void AddConversationLogLine(const CExoText& text, ObjectId id);
    // The staging of the conversation: the participants' stunt models go on
    // (0 when one cannot), its camera model is loaded by the client module
    // (once a conversation) and its music plays; 1 otherwise.
    std::int32_t SetConversationStaging(const ConversationStuntsView& stunts);
    // The stunt table: SetStuntCount makes n empty entries (0, the table
    // empty, for a count of 0 or less); ApplyStuntModels shows each entry's
    // model on its object (0 when an object with a stunt model has no model
    // to swap); RestoreStuntModels gives each object its own model back and
    // empties the table.
    struct Stunt {
        ObjectId object = kInvalidObjectId;
        CResName model;
    };
    std::int32_t SetStuntCount(std::int32_t count);
    std::int32_t ApplyStuntModels();
    void RestoreStuntModels();
    const std::vector<Stunt>& GetStunts() const { return m_stunts; }
    bool IsCameraModelLoaded() const { return m_cameraModelLoaded; }
    std::int32_t GetCameraAnimation() const { return m_cameraAnimation; }
    float GetCameraAnimationLength() const { return m_cameraAnimationLength; }

    // ---- Dialogue cameras and the participants' animations
    // (CQVGuiInGameDirector_DialogueCamera.cpp, in the GUI library).
    // The shot of a line for its camera angle: the participants face each
    // other, then angles 1-4 go to the module camera's dialogue behaviour
    // with the close-up range of the speaker's animation, angle 5 repeats
    // the pair before and angle 6 stands at the static camera of the id
    // (the origin with a field of view of 55 when the area has none of it).
    // The dialogue camera is pushed once a conversation, before its first
    // shot.
    void SetDialogueCameraShot(std::int32_t angle, std::int32_t cameraId, std::int32_t waitFlags,
                               std::int32_t videoEffect, float cameraHeightOffset, float targetHeightOffset);
    void PushDialogueCamera();
    // A script places the dialogue camera at a static camera of the area;
    // an id the area lacks changes nothing.
    void ShowStaticCameraFromScript(std::int32_t cameraId, std::int32_t videoEffect);
    // A terminal's line seen through a static camera of the area: the camera
    // panel takes the terminal panel's place (nothing when the area has no
    // static cameras), until the next line or reply list
    // (CQVGuiInGameDirector_Overlays.cpp).
    void ShowStaticCameraShot(std::int32_t cameraId, std::int32_t waitFlags, std::int32_t videoEffect);
    static constexpr std::int32_t kStaticCameraAngle = 6;
    static constexpr std::int32_t kRepeatPairAngle = 5;
    static constexpr std::int32_t kCloseUpAngle = 1;
    // Where the sound listener stands while a static camera shows the
    // conversation: its place (height added) and its microphone's range.
    bool IsStaticCameraListenerActive() const { return m_staticListenerActive; }
    const Vector& GetStaticCameraListenerPosition() const { return m_staticListenerPosition; }
    float GetStaticCameraMicRange() const { return m_staticListenerMicRange; }
    std::int32_t GetDialogueWaitFlags() const { return m_dialogueWaitFlags; }
    // The camera model's animation of a number: "cutNNN" for 1000-1127,
    // with "w" for 1200-1327, "l" for 1400-1527 and "wl" for 1600-1727 (the
    // 29th of each group named as the 39th); "none" for any other number.
    static CExoText GetCameraAnimationName(std::int32_t number);
    static std::int32_t IsLoopingCameraAnimation(std::int32_t number) { return number >= 1400 && number <= 1727 ? 1 : 0; }
    // Plays the camera animation on the conversation's camera model: 0
    // outside 1000-1727, without the model or the module.
    std::int32_t PlayCameraAnimation(std::int32_t number, float fieldOfView);
    void SetCameraFieldOfViewPending(float fieldOfView)
    {
        m_fieldOfViewRestore = fieldOfView;
        m_fieldOfViewRestorePending = true;
    }
    // Whether a dialogue animation number plays once ("FireForget") or
    // loops ("Looping"): 10000 and up by its "DialogAnimations" row with
    // "Dialog" set, lower numbers by the "Animations" row, else by the
    // camera-animation ranges (1000-1327 once, 1400-1727 looping).
    static constexpr std::int32_t kDialogAnimationBase = 10000;
    static constexpr std::int32_t kIdleAnimation = 10000;
    static constexpr std::int32_t kTalkAnimation = 10038;
    static constexpr std::int32_t kTalkHurtAnimation = 10154;
    static constexpr std::int32_t kListenAnimation = 10030;
    static constexpr std::int32_t kListenHurtAnimation = 10155;
    std::int32_t IsFireAndForgetAnimation(std::int32_t number) const;
    std::int32_t IsLoopingAnimation(std::int32_t number) const;
    // The line's animations: the objects of the line before that have none
    // now go back to idle, those of the line play theirs, and a speaker or
    // listener with none talks or listens (hurt below 0.2 of its hit
    // points); the party's first three take the conversation mode.
    void ApplyDialogueAnimations();
    void SaveAnimationList() { m_previousAnimations = m_currentAnimations; }
    void ResetParticipantAnimations();
    void ResetPreviousParticipants();
    std::int32_t AreDialogueAnimationsPlaying() const;
    std::int32_t CanAnimateInConversation(ObjectId id) const;
    void ClearParticipantFacing();
    std::int32_t IsConversationParticipant(ObjectId id) const
    {
        return id != kInvalidObjectId && (id == m_speaker || id == m_listener) ? 1 : 0;
    }
    // The creatures a script keeps from turning in conversations, and those
    // that turn their whole body rather than the head: flag 1 adds a client
    // object once, any other flag removes it.
    void SetNoTurnObject(ObjectId id, std::int32_t flag);
    void SetTurnBodyObject(ObjectId id, std::int32_t flag);
    // Before each line and reply list: the static camera's listener, the
    // fade cover and the camera animation's length are reset, and the taps
    // that ended the line before held back for 750 ms; the entries version
    // also forgets the reply list.
    void ResetConversationCamera();
    void ResetConversationEntries();
    const std::vector<ConversationAnimationView>& GetCurrentAnimations() const { return m_currentAnimations; }
    // The conversation's text set (the tags whose objects it does not wait
    // for): AddUnique keeps a copy of a text not yet in it and not empty,
    // ContainsText finds one, both without regard to case; the end of the
    // conversation empties it.
    void AddUnique(const CExoText& text)
    {
        if (!text.IsEmpty() && ContainsText(text) == 0) {
            m_textSet.push_back(text);
        }
    }
    std::int32_t ContainsText(const CExoText& text) const
    {
        if (text.IsEmpty()) {
            return 0;
        }
        return std::any_of(m_textSet.begin(), m_textSet.end(),
                           [&](const CExoText& listed) { return listed.EqualsNoCase(text.GetChars()); })
                   ? 1
                   : 0;
    }
    std::size_t GetTextSetCount() const { return m_textSet.size(); }
    // A terminal's conversation (mode 1) shows in the computer panel, made
    // now when missing and given the terminal's style; any other mode in the
    // cinematic panel.
    void SetComputerDialogMode(std::int32_t mode, std::int32_t type);
    std::int32_t GetComputerMode() const { return m_computerMode; }
    std::int32_t GetComputerType() const { return m_computerType; }
    void SetOldHitCheck(std::int32_t value) { m_oldHitCheck = value; }
    std::int32_t GetOldHitCheck() const { return m_oldHitCheck; }
    // The holds on the interface (loading, an animated cut, the credits):
    // 1 adds one, any other value gives one back, never below none. The
    // count starts at 1, the start-up's own hold.
    void AdjustBusyCount(std::int32_t raise)
    {
        if (raise == 1) {
            ++m_busyCount;
        } else if (m_busyCount > 0) {
            --m_busyCount;
        }
    }
    void LowerBusyCount() { AdjustBusyCount(0); }
    std::int32_t GetBusyCount() const { return m_busyCount; }
    // Set while the director holds back the fade that ends a save (a panel
    // of its own fades the screen).
    bool IsBlocking() const { return m_blocking; }
    void SetBlocking(bool blocking) { m_blocking = blocking; }
    void SetFadePending(bool pending) { m_fadePending = pending; }
    bool IsFadePending() const { return m_fadePending; }
    // Clears the pending fade; true when one was pending.
    bool TakePendingFade()
    {
        const bool pending = m_fadePending;
        m_fadePending = false;
        return pending;
    }
    void SetMissingVoice() { m_missingVoice = true; }
    bool IsMissingVoice() const { return m_missingVoice; }
    void SetConversationErrorText(const CExoText& text) { m_conversationError = text; }
    const CExoText& GetConversationErrorText() const { return m_conversationError; }
    // The bark bubble shows the remark of the speaker (the invalid id for
    // none) with its voice over the game; the flag shows it however far the
    // speaker stands from the party's leader. The last remark asked for is
    // kept.
    void ShowBarkBubble(ObjectId speaker, const CExoText& text, const CResName& sound, std::int32_t alwaysShown);
    // 1 while the bubble is on screen, with its bottom edge; else 0.
    std::int32_t GetBarkBubbleBottom(std::int32_t& bottom) const;
    const CExoText& GetBarkText() const { return m_barkText; }
    ObjectId GetBarkSpeaker() const { return m_barkSpeaker; }
    // The names a queued conversation lists, each once, and the flag it
    // sets.
    void AddConversationName(const CExoText& name)
    {
        if (std::find(m_conversationNames.begin(), m_conversationNames.end(), name) == m_conversationNames.end()) {
            m_conversationNames.push_back(name);
        }
    }
    const std::vector<CExoText>& GetConversationNames() const { return m_conversationNames; }
    void SetConversationFlag(std::int32_t flag) { m_conversationFlag = flag; }
    std::int32_t GetConversationFlag() const { return m_conversationFlag; }

    // The flag one console cheat sets, which scripts read; and the party
    // leader (client id) the director gives the lead back to when the
    // conversation ends, the invalid id for none.
    std::int32_t GetConsoleCheatFlag() const { return m_consoleCheatFlag; }
    void SetConsoleCheatFlag(std::int32_t flag) { m_consoleCheatFlag = flag; }
    ObjectId GetLeaderToRestore() const { return m_leaderToRestore; }
    void SetLeaderToRestore(ObjectId id) { m_leaderToRestore = id; }

    // The feedback log: the last lines the game reported to the player, with
    // each line's category and flag. An empty text is not kept; a line added
    // to a full log drops the oldest.
    struct FeedbackLogEntry {
        CExoText text;
        std::uint32_t category = 0;
        std::uint8_t flag = 0;
    };
    static constexpr std::size_t kFeedbackLogSize = 64;
    void AddFeedbackMessage(const CExoText& text, std::uint32_t category, std::uint8_t flag)
    {
        if (text.IsEmpty()) {
            return;
        }
        if (m_feedbackLog.size() == kFeedbackLogSize) {
            m_feedbackLog.pop_front();
        }
        m_feedbackLog.push_back({text, category, flag});
    }
    const std::deque<FeedbackLogEntry>& GetFeedbackLog() const { return m_feedbackLog; }
    // The conversation log: each line said, with its speaker's name, kept
    // as the feedback log is.
    struct ConversationLogEntry {
        CExoText text;
        CExoText speaker;
    };
    static constexpr std::size_t kConversationLogSize = 64;
    void AddConversationLogEntry(const CExoText& text, const CExoText& speaker)
    {
        if (text.IsEmpty()) {
            return;
        }
        if (m_conversationLog.size() == kConversationLogSize) {
            m_conversationLog.pop_front();
        }
        m_conversationLog.push_back({text, speaker});
    }
    const std::deque<ConversationLogEntry>& GetConversationLog() const { return m_conversationLog; }
    // Which log the messages page shows: 1 the feedback log, 0 the
    // conversation log; the page sets it as it switches, so that it opens on
    // the log it was left on.
    std::int32_t GetMessagesFlag() const { return m_messagesFlag; }
    void SetMessagesFlag(std::int32_t flag) { m_messagesFlag = flag != 0 ? 1 : 0; }
    // Hands the messages page, when it is made, both logs
    // (CQVGuiInGameDirector_Messages.cpp, in the GUI library).
    void RefreshMessagesPanel();

    // ---- What the client frame resets and runs each frame: the object and
    // point the interface focuses on (both reset as a frame starts), the
    // point a conversation's camera frames, the look panel, the heads-up
    // display's focus and combat action, the status summary's notice and
    // the tutorial pop-ups.
    void SetFocusObject(ObjectId id) { m_focusObject = id; }
    ObjectId GetFocusObject() const { return m_focusObject; }
    void SetFocusPoint(const Vector& point) { m_focusPoint = point; }
    const Vector& GetFocusPoint() const { return m_focusPoint; }
    // The conversation's camera frames its owner, where the frame's update
    // finds it; the area's scene focuses there while the conversation runs.
    // Until the first such update of a conversation there is no point.
    void UpdateConversationCamera(const Vector& ownerPosition)
    {
        m_conversationFocusPoint = ownerPosition;
        m_conversationFocusSet = true;
    }
    bool HasConversationFocusPoint() const { return m_conversationFocusSet; }
    const Vector& GetConversationFocusPoint() const { return m_conversationFocusPoint; }
    // A conversation waits to start or runs.
    bool IsConversationRunning() const { return m_conversationPending || m_conversationOwner != kInvalidObjectId; }
    // Set while the look panel is up: the module camera does not turn under
    // it.
    void SetLookPanelShown(bool shown) { m_lookPanelShown = shown; }
    bool IsLookPanelShown() const { return m_lookPanelShown; }
    // The heads-up display focuses on what the interface focuses on.
    void UpdateHudFocus() { m_hudFocusObject = m_focusObject; }
    ObjectId GetHudFocusObject() const { return m_hudFocusObject; }
    // The selected target the heads-up display shows; the invalid id
    // clears its target display.
    void SetHudTarget(ObjectId id)
    {
        m_hudTarget = id;
        if (m_panelsCreated && m_gui != nullptr) {
            m_gui->SetHudTarget(id);
        }
    }
    ObjectId GetHudTarget() const { return m_hudTarget; }
    // The combat action the heads-up display shows for the player's
    // creature (a talk-table reference).
    void SetCombatAction(std::int32_t action) { m_combatAction = action; }
    std::int32_t GetCombatAction() const { return m_combatAction; }
    // The status summary waits to be shown once a notice of a level, an
    // experience, credit or item change was recorded (flag bit 0 or 1).
    bool IsStatusSummaryPending() const
    {
        return m_statusSummaryRecord != nullptr &&
               (m_statusSummaryRecord->flags & (CQVStatusSummary::kDisplayPending | CQVStatusSummary::kSoundPending)) != 0;
    }
    // The notice goes to the player, once the client frame's short wait is
    // over (CQVGuiInGameDirector_Panels.cpp, in the GUI library; the frame
    // asks through the GUI director): with a level or notice recorded, the
    // options' summary on and the panel able to show itself, the
    // status-summary panel comes up modal over the game, which it pauses
    // (reason 6) after noting whether the game was paused already, and the
    // client takes GUI input; otherwise the panel hands its notices to the
    // heads-up display and starts again.
    static constexpr std::int32_t kStatusSummaryPauseReason = 6;
    void UpdateStatusSummary();
    // The heads-up display's notice icon of a status-summary row (0-8) shows
    // for four seconds; nothing without the display
    // (CQVGuiInGameDirector_Messages.cpp, in the GUI library).
    void RaiseHudNotice(std::int32_t row);
    std::int32_t GetStatusSummariesShown() const { return m_statusSummariesShown; }
    // Tutorials 0-42 show once a game; an id above 42 is refused by
    // ShowTutorial. None shows over a conversation.
    static constexpr std::int32_t kLastTutorial = 42;
    bool IsTutorialShown(std::int32_t id) const
    {
        return id >= 0 && id <= kLastTutorial &&
               (m_tutorialsShown[static_cast<std::size_t>(id / 8)] & (1u << (id % 8))) != 0;
    }
    // The box has the tutorial's row, no conversation runs, nothing blocks
    // it, and an id of 0-42 was not shown yet (one above 42 the box alone
    // decides on).
    bool CanShowTutorial(std::int32_t id) const;
    // The tutorials shown, bit N of byte N / 8 for tutorial N, as the party
    // table saves them.
    using TutorialsShown = std::array<std::uint8_t, 6>;
    const TutorialsShown& GetTutorialsShown() const { return m_tutorialsShown; }
    void SetTutorialsShown(const TutorialsShown& shown) { m_tutorialsShown = shown; }
    // The tutorial box shows the tutorial's first message: the result of
    // its Start; false without a box.
    bool PrepareTutorial(std::int32_t id);
    // Marks the tutorial shown, gives the box the command's objects and
    // value and adds it modally unless it is up already: 1, or 0 for an id
    // outside 0-42 or one shown before.
    struct Tutorial {
        std::int32_t id = -1;
        ObjectId first = kInvalidObjectId;
        ObjectId second = kInvalidObjectId;
        std::int32_t value = 0;
    };
    std::int32_t ShowTutorial(std::int32_t id, ObjectId first, ObjectId second, std::int32_t value);
    const Tutorial& GetShownTutorial() const { return m_shownTutorial; }
    std::int32_t GetTutorialsShownCount() const { return m_tutorialsShownCount; }

    // ---- The pause as the client last told it (its pause notification).
    // The conversation's state as the pause requests read it: 0 none; 1 a
    // conversation waits to start or runs with none of its lines shown yet;
    // 2 its lines are on screen.
    std::int32_t GetConversationState() const
    {
        if (m_conversationShown) {
            return 2;
        }
        return IsConversationRunning() ? 1 : 0;
    }
    // The server's player pause (0 or 1) and why it was asked for. The
    // pause panel is wanted while the game is paused for a reason it
    // explains (1, 4, 5, 7, 8, 9, 10, 11) and the interface shows the game or
    // a mini-game; with the panels made it then comes up as an overlay, and
    // it leaves at the end of the frame once the pause ends or another
    // state covers the game. A pause for a reason past 11 is ignored.
    static constexpr std::uint32_t kPauseBoxReasons = 0xFB2;
    static constexpr std::int32_t kMaxPauseReason = 11;
    void SetPauseState(std::int32_t state, std::int32_t reason)
    {
        if (state != 0 && (reason < 0 || reason > kMaxPauseReason)) {
            return;
        }
        const bool shown = m_panelsCreated && m_gui != nullptr;
        m_pauseBoxWanted = false;
        if (state == 0) {
            if (shown)
                LeaveAtFrameEnd(m_pausePanel);
        } else if (((kPauseBoxReasons >> reason) & 1u) != 0) {
            if (shown)
                TellPauseReason(reason);
            m_pauseBoxWanted = m_mode == kInterfaceGame || m_mode == kInterfaceMiniGame;
            if (shown && m_pauseBoxWanted)
                ShowOverlay(m_pausePanel);
            else if (shown)
                LeaveAtFrameEnd(m_pausePanel);
        }
        m_pauseState = state;
        m_pauseReason = reason;
    }
    std::int32_t GetPauseState() const { return m_pauseState; }
    std::int32_t GetPauseReason() const { return m_pauseReason; }
    bool IsPauseBoxWanted() const { return m_pauseBoxWanted; }

    // ---- The area-transition offer: the object (a door or trigger) whose
    // transition the player is offered, where it leads from. Each frame of
    // play (UpdateAreaTransition) puts the transition panel up behind the
    // others with the offer, unless the area's transition is already under
    // way; an invalid object, a covered game or no area takes it down
    // (CQVGuiInGameDirector_Panels.cpp, in the GUI library).
    void SetAreaTransitionTarget(ObjectId object, const Vector& position)
    {
        m_transitionObject = object;
        m_transitionPosition = position;
    }
    ObjectId GetAreaTransitionTarget() const { return m_transitionObject; }
    void UpdateAreaTransition();
    void HideAreaTransition();
    // The panel's offer's position; (0, 0, 0) without the panel.
    Vector GetAreaTransitionPosition() const;

    // The dialogue camera's two flags: pushed, and a camera animation
    // playing (set by the conversation's camera staging).
    void SetDialogueCameraPushed(bool pushed) { m_dialogueCameraPushed = pushed; }
    void SetCameraAnimationPlaying(bool playing) { m_cameraAnimationPlaying = playing; }
    bool IsDialogueCameraActive() const { return m_dialogueCameraPushed || m_cameraAnimationPlaying; }
    // Where the player hears from: the player's creature ((0, 0, 0) without
    // one), or while the dialogue camera is active the module camera, with
    // the ahead flag 5 units ahead along its view.
    static constexpr float kListenerAhead = 5.0f;
    Vector GetListenerPosition(std::int32_t ahead) const;

    // A timer on the game's clock: StartTimer notes the day and time of day
    // and the duration (milliseconds); IsTimerDone is 1 once a day has
    // changed or the duration has passed, 0 before and for a clock that went
    // back. Without the client's world clock no timer runs.
    void SetTimerClock(const CQVWorldClock* clock) { m_timerClock = clock; }
    void StartTimer(std::int32_t duration)
    {
        m_timerDay = 0;
        m_timerTime = 0;
        if (m_timerClock != nullptr) {
            m_timerClock->CurrentDayAndTime(m_timerDay, m_timerTime);
        }
        m_timerDuration = duration;
    }
    std::int32_t IsTimerDone() const
    {
        if (m_timerClock == nullptr) {
            return 0;
        }
        std::uint32_t day = 0;
        std::uint32_t time = 0;
        m_timerClock->CurrentDayAndTime(day, time);
        std::uint32_t days = 0;
        std::uint32_t ms = 0;
        if (m_timerClock->DiffDayTimes(day, time, m_timerDay, m_timerTime, days, ms) == CQVWorldClock::kRefused) {
            return 0;
        }
        return days != 0 || static_cast<std::int64_t>(ms) >= static_cast<std::int64_t>(m_timerDuration) ? 1 : 0;
    }
    // A script's delay of the player's interaction runs on the timer: taps
    // that talk to or use an object do nothing until it is done. A module's
    // release forgets it, so that a game started later is never held by a
    // clock that went back.
    bool IsPlayerInteractionDelayed() const { return m_timerClock != nullptr && IsTimerDone() == 0; }

    // ---- The heads-up display's operations that the game calls through
    // the director; each does nothing (or answers none) without the display
    // (CQVGuiInGameDirector_Panels.cpp, in the GUI library).
    void ShowHudMessage(std::uint32_t stringRef);
    void AddHudFloatingText(ObjectId object, const CExoText& text, const Vector& colour, float seconds);
    void ShowHudNotification(std::int32_t kind);
    void UpdateHudActions();
    void UpdateHudMinimap();
    // The client's party the display shows; null without the display.
    const CQVParty* GetHudParty() const;
    // The pause panel's rectangle, placed by the display (left as it was
    // without one).
    void PlacePausePanel(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height);
    // How far the bark bubble moves down while the display's combat bar
    // shows; 0 without the display.
    std::uint8_t GetHudVerticalOffset() const;
    // After a screen-size change: the heads-up display, the cinematic
    // conversation panel and the message box are made again for the new
    // size (each back on screen when it was), and the debug menus, the
    // container, the skill-information box and the tutorial box are centred
    // on it.
    void RecreatePanelsForScreen();

    // ---- The notices and questions the director puts up through the GUI
    // director (CQVGuiInGameDirector.cpp, in the GUI library: only GUI code
    // calls these).
    // The lost-controller notice, modal with its open sound: the input
    // devices' state is kept and the game paused unless it already was.
    void ShowControllerLossBox();
    // The notice was confirmed: the devices are acquired again when they
    // were, and the game runs again unless it was paused before.
    void ResumeAfterControllerLoss();
    // Each frame: a game controller that went puts the notice up, unless
    // the interface is busy (loading, a cut scene) or the notice is up.
    void CheckControllerLoss();
    bool IsControllerLossBoxUp() const { return m_controllerLossBoxUp; }
    // The solo-mode question (Setup's flag), modal, the game paused and GUI
    // input; refused with GUI sound 2 when the party is the player alone or
    // the question does not apply (CQVGuiInGameSoloModeQuery::Applies).
    void ShowSoloModeQuery(std::int32_t queryFlag);
    // Takes the question down when it is up: the pause it made is lifted, it
    // leaves the modal stack and the client goes back to game input; under a
    // panel put up over it, the input stays that panel's.
    void CloseSoloModeQuery();
    // The closing panel a return to the main menu shows while its delay
    // runs: modal in the GUI director while shown.
    void ShowClosingPanel();
    bool IsClosingPanelShown() const;
    void HideClosingPanel();

    // Whether the in-game menu is open. The party selection clears the flag
    // after a script's choice is applied.
    bool IsInGameMenuOpen() const { return m_menuOpen; }
    void SetInGameMenuOpen(bool open) { m_menuOpen = open; }
    // Set while a script a GUI panel runs (the party selection's exit
    // script, the map's return script, the galaxy map's travel) is running.
    bool IsGuiScriptRunning() const { return m_guiScriptRunning; }
    void SetGuiScriptRunning(bool running) { m_guiScriptRunning = running; }
    // The in-game menu's pages: 0 equipment, 1 inventory, 2 character, 3
    // abilities, 4 messages, 5 journal, 6 map, 7 options.
    static constexpr std::int32_t kMenuPageCount = 8;
    static constexpr std::int32_t kEquipmentPage = 0;
    static constexpr std::int32_t kInventoryPage = 1;
    static constexpr std::int32_t kCharacterPage = 2;
    static constexpr std::int32_t kAbilitiesPage = 3;
    static constexpr std::int32_t kMessagesPage = 4;
    static constexpr std::int32_t kJournalPage = 5;
    static constexpr std::int32_t kMapPage = 6;
    static constexpr std::int32_t kOptionsPage = 7;
    // The page's panel; null before the panels are made and past page 7
    // (CQVGuiInGameDirector_Panels.cpp, in the GUI library).
    CQVGuiPanel* GetMenuPage(std::int32_t index) const;
    // The page the menu shows or opens on; a page outside 0-7 is ignored.
    std::int32_t GetCurrentMenuPage() const { return m_menuPage; }
    void SetCurrentMenuPage(std::int32_t page)
    {
        if (page >= 0 && page < kMenuPageCount)
            m_menuPage = page;
    }
    // ---- Opening and closing the in-game screens
    // (CQVGuiInGameDirector_Switching.cpp, in the GUI library). Each does
    // nothing (ShowInGameMenu answers the menu-open flag, the others 0)
    // before the in-game panels are made. A screen that opens holds the
    // game's sounds (sound mode 4) and plays GUI sound 4; its closing plays
    // GUI sound 5 and gives the sounds back.
    //
    // Opens the in-game menu on the page; past 7 on the current page, or
    // the character page while the party's leader can gain a level. The HUD
    // target is cleared, the interface covered, the scripts
    // "k_sup_guiopen" and "k_pend_screenchg" run, the game paused and the
    // bark bubble held. A menu already open only turns to the page asked
    // for. The menu-open flag.
    std::int32_t ShowInGameMenu(std::int32_t page);
    // Closes the in-game menu: 0 without the GUI director or while a modal
    // panel is up (it holds the menu open), else 1. The game resumes unless
    // the player paused it; then the pause panel comes back, unless the
    // flag asks it to leave at the end of the frame.
    std::int32_t CloseInGameMenu(std::int32_t keepPauseOff);
    // The page becomes the current one; a page past 7 and the current page
    // are ignored. In the open menu the page replaces the one shown, its tab
    // is marked with its sound and "k_pend_screenchg" runs.
    void ShowInGameMenuPage(std::int32_t page);
    // The page after (7 wraps to 0) or before (0 wraps to 7) the current
    // one, as ShowInGameMenuPage, the menu open or not.
    void ShowNextMenuPage();
    void ShowPreviousMenuPage();
    // Pages made on demand: the old page (-1 none) goes at the end of the
    // frame and the new one is made. The pages stay made for the game here,
    // so nothing changes.
    void EnsureMenuPage(std::int32_t oldPage, std::int32_t newPage);
    // The store for the customer, modal over the paused game with GUI input;
    // refused while the menu is open or a conversation runs. Closing it
    // resumes the game and gives the input back.
    void ShowStore(ObjectId store, ObjectId customer);
    void CloseStore();
    // The galaxy map with the planet (0-15) selected in the party's state,
    // full screen over the paused game; refused as the store is.
    void ShowGalaxyMap(std::int32_t planet);
    void CloseGalaxyMap();
    // The examine box for the object, modal with GUI input; mode 1 opened
    // from another screen, whose GUI input its closing keeps.
    void ShowExamine(ObjectId object, std::int32_t mode);
    void CloseExamine();
    // The talk-table string in the examine box, modal with its open sound
    // and GUI input; the flag is ShowExamine's mode.
    void ShowExamineStrRef(std::uint32_t stringRef, std::int32_t flag);
    // The character page's level-up screen: 0 unless a level-up waits, and
    // (not from a script) while the controlled member has just changed.
    // From a script the game pauses and the sounds are held.
    std::int32_t ShowLevelUp(std::int32_t fromScript);
    // The party selection, modal and full screen with GUI input, while the
    // player controls the main character in an area; not from a script in
    // an area marked "Unescapable", nor while it is up.
    void ShowPartySelection(const CExoText& script, std::int32_t fromScript, std::int32_t first,
                            std::int32_t second);
    // The upgrade selection for the workbench (the invalid id or a server
    // item), made for the one showing and deleted at the end of the frame
    // it closes in; a second one is refused while the first is up.
    void ShowUpgradeSelection(ObjectId workbench);
    void CloseUpgradeSelection();
    // The debug menus, modal with GUI input; each close acts only while its
    // menu is up and gives mini-game input back while a mini-game runs,
    // else game input. The item menus' four calls do nothing out of debug
    // mode, which holds while the cheats are enabled (AreCheatsEnabled
    // answers 1); the sub-menu lists the base item type's templates as it
    // is shown and clears its rows as it closes.
    bool IsDebugMode() const;
    void ShowCreateItemMenu();
    void CloseCreateItemMenu();
    void ShowCreateItemSubMenu(std::int32_t baseItem);
    void CloseCreateItemSubMenu();
    void ShowLoadModuleDebugMenu();
    void CloseLoadModuleDebugMenu();
    void ShowPowersFeatsSkillsDebugMenu();
    void ClosePowersFeatsSkillsDebugMenu();
    // The inventory's filter, 0-5, kept here so that it outlives the page:
    // the page-view byte, any other value of which counts as 0.
    std::int32_t GetInventoryFilter() const { return m_pageView <= kLastInventoryFilter ? m_pageView : 0; }
    void SetInventoryFilter(std::int32_t filter) { m_pageView = static_cast<std::uint8_t>(filter); }
    static constexpr std::int32_t kLastInventoryFilter = 5;
    // Whether the journal page shows the completed quests rather than the
    // active ones (bit 0 of the journal's flags), kept here so that the
    // choice outlives the page.
    bool IsJournalShowingDone() const { return (m_journalFlags & kJournalDoneShown) != 0; }
    void SetJournalShowingDone(bool done)
    {
        m_journalFlags = static_cast<std::uint8_t>(done ? (m_journalFlags | kJournalDoneShown)
                                                        : (m_journalFlags & ~kJournalDoneShown));
    }
    static constexpr std::uint8_t kJournalDoneShown = 0x01;
    // The server opened a container: the container panel shows it, modal
    // with its open sound, GUI input and the game paused (reason 3).
    // Nothing before the in-game panels are made (CQVGuiInGameDirector_
    // Panels.cpp, in the GUI library, as the next).
    void ShowContainer(ObjectId container, std::int32_t hasItems);
    // Takes the container panel down; unless the cinematic conversation is
    // on screen, game input and the pause lifted.
    void CloseContainer();
    // The container panel; null before the in-game panels are made.
    CQVGuiPanel* GetContainerPanel() const;
    // The paused reason a container panel gives.
    static constexpr std::int32_t kContainerPauseReason = 3;
    // ---- Quick load and save extraction (CQVGuiInGameDirector_QuickLoad.cpp,
    // in the GUI library).
    //
    // Loads the quick save: the first save folder of "SAVES:" in name order
    // whose number is 0. Its sounds fade, the load screen comes up for the
    // module its save information names last, the save becomes the game in
    // progress, the modal panels and the menu close and the server is asked
    // for the load. A save needing content that is not installed shows the
    // message box (talk-table string 0, token 0 the content's name) and
    // loads nothing. Without a save 0, "TEMP:" is dropped from the
    // resources' sources.
    void QuickLoad();
    // Unpacks the save's archive "SAVEGAME" into "FUTUREGAME:" (emptied
    // first), moving the load bar over stage 0's share and drawing a loading
    // frame after each entry. Number -1 takes the name as the whole folder
    // name, else the folder is "%06d - %s". False, "FUTUREGAME:" left
    // empty, for a name that would leave "SAVES:" and for an archive that is
    // missing, refused or not unpacked whole.
    bool ExtractSaveArchive(std::int32_t number, const CExoText& name);
    // Unpacks the save and makes it the game in progress: the old
    // "GAMEINPROGRESS:" is renamed aside, "FUTUREGAME:" renamed in its
    // place, and only then the old one deleted. False, with a warning, when
    // the unpacking or a rename fails; "GAMEINPROGRESS:" is then as it was.
    bool ExtractSaveToGameInProgress(std::int32_t number, const CExoText& name);
    // Set while the interface waits to refresh itself for a new gamepad;
    // the return to the main menu waits for it.
    bool IsGamepadRefreshPending() const { return m_gamepadRefreshPending; }
    void SetGamepadRefreshPending(bool pending) { m_gamepadRefreshPending = pending; }

private:
    void ClosePausingScreen(CQVGuiPanel* panel);

    // The conversation on the current panel
    // (CQVGuiInGameDirector_Conversation.cpp): a line, the first one with
    // the letterbox bars and the panel brought on screen; a reply list; and
    // the panels taken down as the conversation ends.
    // The client of the GUI director the panels were made for, and its copy
    // of an object (client id); null without them.
    CClientExoApp* GetClient() const;
    CQVCObject* GetClientObject(ObjectId id) const;
    CQVCCreature* GetClientCreature(ObjectId id) const;
    void ShowConversationPanel(const CExoText& text, ObjectId owner, bool first);
    void ShowConversationReplies(std::int32_t secondCount, std::uint32_t token);
    void StartConversationFade(std::int32_t type, const ConversationShotView& shot);
    void FrameConversationShot(const ConversationShotView& shot);
    bool ReplyObjectsExist(const ConversationReplyView& reply);
    // What the owner is told of a choice, taken before the end of the
    // conversation forgets the list.
    struct ReplyReport {
        ObjectId owner = kInvalidObjectId;
        std::int32_t playerKey = 0;
        std::int32_t index = -1;
        std::int32_t abort = 0;
        std::uint32_t token = 0;
    };
    ReplyReport MakeReplyReport(std::int32_t row) const;
    static void ReportReply(const ReplyReport& report, std::int32_t noDuration);
    void StartWaitingFadeIn();
    void HideConversationPanels();
    void ResetParticipant(ObjectId id, bool resetHead);
    void TurnParticipant(ObjectId id, ObjectId partner, const Vector& direction);
    std::int32_t DialogueAnimationOf(ObjectId id, const std::vector<ConversationAnimationView>& list) const;
    std::int32_t DialogueAnimationFlag(std::int32_t number, bool looping) const;
    void PlaceAtStaticCamera(std::int32_t cameraId);
    // The pause panel's line for the reason (CQVGuiInGameDirector_Overlays.cpp).
    void TellPauseReason(std::int32_t reason);
    // The open menu's page, full screen, with the bar over it marking the
    // page; and both taken down (CQVGuiInGameDirector_Panels.cpp).
    void AddMenuPanels();
    void AddMenuPage();
    void RemoveMenuPanels();
    // Puts a debug menu up, modal with GUI input, and takes one that is up
    // down, with the input the game needs (CQVGuiInGameDirector_Switching.cpp).
    void ShowDebugMenu(CQVGuiPanel* menu);
    void CloseDebugMenu(CQVGuiPanel* menu);
    // An overlay not yet on screen comes up behind the other panels.
    void ShowOverlay(CQVGuiPanel* panel)
    {
        if (panel != nullptr && m_gui->HasPanel(panel) == 0) {
            m_gui->AddPanel(panel, kAddOverlay, false);
            m_gui->SendPanelToBack(panel);
        }
    }
    void LeaveAtFrameEnd(CQVGuiPanel* panel)
    {
        if (panel != nullptr && m_gui->HasPanel(panel) != 0)
            m_gui->RemovePanelLater(panel);
    }
    // The GUI director's flag of an overlay.
    static constexpr std::uint32_t kAddOverlay = 0x4;

    // What CreateInGamePanels made (freed by the GUI library's deleters).
    std::unique_ptr<CQVGuiInGamePanels, void (*)(CQVGuiInGamePanels*)> m_panels{nullptr, nullptr};
    std::unique_ptr<CQVGuiInGameBoxes, void (*)(CQVGuiInGameBoxes*)> m_boxes{nullptr, nullptr};
    bool m_panelsCreated = false;
    CClientGuiLink* m_gui = nullptr;
    CQVGuiPanel* m_hudPanel = nullptr;
    CQVGuiPanel* m_pausePanel = nullptr;
    CQVStatusSummary* m_statusSummaryRecord = nullptr;
    CQVStatusSummary m_heldStatusSummary;
    std::deque<ConversationLogEntry> m_conversationLog;
    ObjectId m_focusObject = kInvalidObjectId;
    Vector m_focusPoint;
    Vector m_conversationFocusPoint;
    bool m_conversationFocusSet = false;
    bool m_lookPanelShown = false;
    ObjectId m_hudFocusObject = kInvalidObjectId;
    ObjectId m_hudTarget = kInvalidObjectId;
    std::int32_t m_combatAction = 0;
    std::int32_t m_statusSummariesShown = 0;
    TutorialsShown m_tutorialsShown{};
    Tutorial m_shownTutorial;
    std::int32_t m_tutorialsShownCount = 0;
    bool m_menuOpen = false;
    bool m_guiScriptRunning = false;
    std::int32_t m_menuPage = 0;
    std::int32_t m_messagesFlag = 1;
    std::uint8_t m_pageView = 0;
    std::uint8_t m_journalFlags = 0;
    bool m_gamepadRefreshPending = false;
    bool m_controllerLossBoxUp = false;
    bool m_pausedBeforeControllerLoss = false;
    std::int32_t m_savedDeviceFlags = 0;
    bool m_soloQueryPaused = false;
    std::deque<FeedbackLogEntry> m_feedbackLog;
    Fade m_fade;
    std::int32_t m_fadesStarted = 0;
    const CQVWorldClock* m_fadeClock = nullptr;
    std::array<StaticCamera, kMaxStaticCameras> m_staticCameras{};
    std::int32_t m_staticCameraCount = 0;
    bool m_staticListenerActive = false;
    Vector m_staticListenerPosition;
    float m_staticListenerMicRange = 0.0f;
    std::int32_t m_dialogueWaitFlags = 0;
    float m_closeUpRange = 0.0f;
    float m_cameraAnimationLength = 0.0f;
    std::int32_t m_cameraAnimation = kNoCameraAnimation;
    static constexpr std::int32_t kNoCameraAnimation = 10098;
    bool m_fieldOfViewRestorePending = false;
    float m_fieldOfViewRestore = 0.0f;
    std::vector<ConversationAnimationView> m_currentAnimations;
    std::vector<ConversationAnimationView> m_previousAnimations;
    std::vector<ObjectId> m_noTurnObjects;
    std::vector<ObjectId> m_turnBodyObjects;
    std::array<ObjectId, 3> m_conversationModeMembers{kInvalidObjectId, kInvalidObjectId, kInvalidObjectId};
    ObjectId m_speaker = kInvalidObjectId;
    ObjectId m_listener = kInvalidObjectId;
    ObjectId m_previousSpeaker = kInvalidObjectId;
    ObjectId m_previousListener = kInvalidObjectId;
    ObjectId m_conversationPlayer = kInvalidObjectId;
    ConversationTextParts m_textParts;
    CExoText m_conversationLineText;
    std::int32_t m_speakChoice = 0;
    std::int32_t m_reportChoice = 0;
    bool m_choiceWaitStarted = false;
    std::uint32_t m_choiceWaitDay = 0;
    std::uint32_t m_choiceWaitTime = 0;
    bool m_letterboxReady = false;
    bool m_lineStarted = false;
    std::unique_ptr<CExoSoundStream> m_voiceOver;
    std::unique_ptr<CExoSoundStream> m_conversationMusic;
    ObjectId m_lipSyncObject = kInvalidObjectId;
    CResName m_lipSyncName;
    ObjectId m_voiceOverSpeaker = kInvalidObjectId;
    std::int32_t m_mode = 0;
    bool m_moduleSetUp = false;
    ObjectId m_lastSpeaker = kInvalidObjectId;
    bool m_levelUpAvailable = false;
    std::unique_ptr<CQVCCreature, void (*)(CQVCCreature*)> m_levelUpBackup{nullptr, nullptr};
    ObjectId m_levelUpCreature = kInvalidObjectId;
    std::uint8_t m_abilitiesMode = 0;
    bool m_conversationPending = false;
    bool m_conversationShown = false;
    std::int32_t m_pauseState = 0;
    std::int32_t m_pauseReason = 0;
    bool m_pauseBoxWanted = false;
    bool m_animatedCut = false;
    CQVGuiMainInterface* m_mainInterface = nullptr;
    bool m_guiActive = false;
    ConversationEntryView m_conversationEntry;
    std::int32_t m_conversationEntriesShown = 0;
    ConversationReplyListView m_conversationReplies;
    CExoText m_chosenReply;
    ObjectId m_conversationOwner = kInvalidObjectId;
    std::int32_t m_chosenRow = 0;
    bool m_choicePending = false;
    bool m_subtitleForced = false;
    // A reply list that waits for its line to show.
    bool m_repliesDeferred = false;
    std::vector<Stunt> m_stunts;
    std::vector<CExoText> m_textSet;
    ObjectId m_transitionObject = kInvalidObjectId;
    Vector m_transitionPosition;
    bool m_dialogueCameraPushed = false;
    bool m_cameraAnimationPlaying = false;
    bool m_cameraModelLoaded = false;
    const CQVWorldClock* m_timerClock = nullptr;
    std::uint32_t m_timerDay = 0;
    std::uint32_t m_timerTime = 0;
    std::int32_t m_timerDuration = 0;
    std::int32_t m_computerMode = 0;
    std::int32_t m_computerType = 0;
    std::int32_t m_oldHitCheck = 0;
    std::int32_t m_busyCount = 1;
    bool m_fadePending = false;
    bool m_blocking = false;
    bool m_missingVoice = false;
    CExoText m_conversationError;
    ObjectId m_barkSpeaker = kInvalidObjectId;
    CExoText m_barkText;
    CResName m_barkSound;
    std::int32_t m_consoleCheatFlag = 0;
    ObjectId m_leaderToRestore = kInvalidObjectId;
    std::vector<CExoText> m_conversationNames;
    std::int32_t m_conversationFlag = 0;
};
