// The in-game director's conversation on screen: each line and reply list
// the server's conversation hands it goes to the current conversation
// panel, the first line of a conversation brings the letterbox bars, the
// panel, the dialogue input and camera up, the player's choice goes back to
// the conversation's owner once its objects are there, and the end gives
// the game its display, input and camera back.
#include <cstdio>
#include <vector>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVCObject.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoSystem.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/hud/CQVGuiDialog.h"
#include "gui/hud/CQVGuiDialogLetterbox.h"
#include "gui/hud/ConversationReplies.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSObject.h"

namespace {

// These three index m_panels->letterboxes and are read through GetLetterbox: the two bars go up
// with the cinematic dialog, while the third entry covers the screen for fades.
constexpr std::size_t kTopBar = 0;
constexpr std::size_t kBottomBar = 1;
constexpr std::size_t kFadeCover = 2;
// The reply list's show flag: a lone empty reply (a conversation's end) is
// chosen without being offered.
constexpr std::int32_t kOfferReplies = 1;
// SetReplies gets this in place of kOfferReplies for a lone empty reply, which SelectReply then
// picks without the player.
constexpr std::int32_t kChosenByDirector = 0;
// The fade types that darken the screen; every other fades it in.
constexpr std::uint8_t kFadeOutType = 1;
constexpr std::uint8_t kFadeOutHoldType = 4;
// The input modes the conversation switches between.
constexpr std::int32_t kGameInput = 0;
// EndConversation compares the client's mode with this value and puts game input back only while
// dialogue input is still on.
constexpr std::int32_t kDialogueInput = 3;
// The sound mode stack's pop.
constexpr std::int32_t kPopSoundMode = 0;
// The stream groups of the conversation's voices and music.
constexpr std::int32_t kMusicGroup = 4;
constexpr std::uint32_t kMusicFadeMs = 500;
// The party's next member, as the leadership is handed on.
constexpr std::int32_t kNextPartyMember = -2;

bool IsFadeOut(std::uint8_t type)
{
    return type == kFadeOutType || type == kFadeOutHoldType;
}

} // namespace

// The result is null while there is no gui or the gui is no director, so callers have to test it;
// the object lookups below build on it.
CClientExoApp* CQVGuiInGameDirector::GetClient() const
{
    CQVGuiDirector* const director = m_gui != nullptr ? m_gui->AsGuiDirector() : nullptr;
    return director != nullptr ? director->GetClient() : nullptr;
}

// The invalid id ends in null without a lookup, so an unset speaker or listener can be passed in
// untested.
CQVCObject* CQVGuiInGameDirector::GetClientObject(ObjectId id) const
{
    const CClientExoApp* const client = GetClient();
    CGameObject* const object = client != nullptr && id != kInvalidObjectId ? client->GetGameObject(id) : nullptr;
    return object != nullptr ? object->AsClientObject() : nullptr;
}

// Null also stands for an object that exists but is no creature, so this cannot be used to test
// whether an object is there.
CQVCCreature* CQVGuiInGameDirector::GetClientCreature(ObjectId id) const
{
    CQVCObject* const object = GetClientObject(id);
    return object != nullptr ? object->AsClientCreature() : nullptr;
}

CQVGuiDialog* CQVGuiInGameDirector::GetCurrentDialog() const
{
    return m_panels != nullptr ? m_panels->currentDialog : nullptr;
}

// An index past the array gives null. The returned pointer is only borrowed, as the entry in
// letterboxes keeps ownership.
CQVGuiDialogLetterbox* CQVGuiInGameDirector::GetLetterbox(std::size_t index) const
{
    return m_panels != nullptr && index < m_panels->letterboxes.size() ? m_panels->letterboxes[index].get() : nullptr;
}

// Being the current dialog is not enough: the cinematic dialog must also be on the gui. A computer
// dialog on screen gives 0.
std::int32_t CQVGuiInGameDirector::IsCinematicConversationShown() const
{
    const CQVGuiDialog* const dialog = GetCurrentDialog();
    // A non-null dialog came out of m_panels, so m_panels needs no test of its own here.
    return dialog != nullptr && m_gui != nullptr && dialog == m_panels->dialogCinematic.get() &&
                   m_gui->HasPanel(dialog) != 0
               ? 1
               : 0;
}

// Setting the flag only stores it; all the work is in clearing it, which ends the shown state,
// starts a fade that was waiting and gives the input lock back.
void CQVGuiInGameDirector::SetConversationPending(bool pending)
{
    m_conversationPending = pending;
    if (pending)
        return;
    // With this false, the next ShowConversationLine counts as a first line again and switches the
    // input mode.
    m_conversationShown = false;
    m_animatedCut = false;
    LowerBusyCount();
    StartWaitingFadeIn();
    // This is the lock ShowConversationPanel takes while there are fewer than two replies; without
    // the release the player would stay locked out after the conversation.
    CClientExoApp* const client = GetClient();
    if (client != nullptr)
        client->UnlockInput(kConversationInputLock);
}

void CQVGuiInGameDirector::StartWaitingFadeIn()
{
    // A fade in that waited for the conversation: from black in a second.
    if (!TakePendingFade())
        return;
    ConversationShotView fromBlack;
    fromBlack.fadeLength = 1.0f;
    // Type 0 is never a fade out, so the cover brightens; apart from the length, the view keeps
    // its defaults.
    StartConversationFade(0, fromBlack);
}

// Text and log come first and need no panel. Without a current dialog or gui the method stops
// there and the speaker and listener stay those of the line before. Otherwise the panel goes up,
// the pair moves on, and only then do animations and camera run, because both read the new pair.
void CQVGuiInGameDirector::ShowConversationLine(const ConversationEntryView& entry)
{
    m_conversationEntry = entry;
    ++m_conversationEntriesShown;
    m_lineStarted = true;
    StartWaitingFadeIn();
    // This has to run while m_currentAnimations still holds the line before;
    // ApplyDialogueAnimations later compares m_previousAnimations with the new list to see who
    // drops out and whose animation goes on.
    SaveAnimationList();
    m_currentAnimations = entry.shot.animations;
    m_conversationLineText = NextTextPart(entry.text);
    AddConversationLogLine(m_conversationLineText, entry.speaker);
    // Emptying the replies here matters for ShowConversationPanel below: it counts them, finds
    // fewer than two and locks the input until a list with real answers arrives.
    ResetConversationEntries();

    // The conversation's lines are on screen from its first on.
    const bool first = !m_conversationShown;
    m_conversationShown = true;
    CQVGuiDialog* const dialog = GetCurrentDialog();
    if (dialog == nullptr || m_gui == nullptr)
        return;
    ShowConversationPanel(m_conversationLineText, entry.owner, first);
    ClearParticipantFacing();

    // Who speaks to whom: the first line names the player's creature, and a
    // line without a listener speaks to the speaker before it (or, when that
    // is the speaker again, to the player's creature).
    ObjectId listener = entry.listener;
    // Say the player is P and no line names a listener or offers replies. A first line by A goes
    // to P, a second by B goes to A, since A spoke last, and a third by B again goes to P, since
    // nobody speaks to himself.
    if (m_conversationPlayer == kInvalidObjectId) {
        m_conversationPlayer = entry.player;
        if (listener == kInvalidObjectId)
            listener = m_conversationPlayer;
    } else if (listener == kInvalidObjectId) {
        listener = m_speaker != entry.speaker ? m_speaker : m_conversationPlayer;
    }
    // The old pair is kept for one step: ApplyDialogueAnimations sends those without an animation
    // in the new line back to idle, and SetDialogueCameraShot releases their heads.
    m_previousListener = m_listener;
    m_previousSpeaker = m_speaker;
    m_listener = listener;
    m_speaker = entry.speaker;
    ApplyDialogueAnimations();

    // Zero means the line has no fade. The test has to be here, because StartConversationFade
    // takes zero as a fade in.
    if (entry.shot.fadeType != 0)
        StartConversationFade(entry.shot.fadeType, entry.shot);
    // The shot comes last, as it turns the new speaker and listener to each other and may read a
    // close-up range from the line's animations.
    FrameConversationShot(entry.shot);
}

// The caller must have checked that there is a current dialog and a gui, since both are used
// untested. The first line switches the input over and silences the bark bubble; a later one only
// clears what the dialog showed.
void CQVGuiInGameDirector::ShowConversationPanel(const CExoText& text, ObjectId owner, bool first)
{
    CQVGuiDialog* const dialog = GetCurrentDialog();
    CClientExoApp* const client = GetClient();
    // With fewer than two replies there is nothing to choose between, so the input is locked.
    // ShowConversationReplies lifts the lock for a list with real answers,
    // SetConversationPending(false) at the end.
    if (client != nullptr && m_conversationReplies.replies.size() < 2)
        client->LockInput(kConversationInputLock);
    if (first) {
        if (client != nullptr) {
            client->SetInputMode(kDialogueInput, 0);
            client->ResetPlayerControl();
        }
        if (m_panels->barkBubble != nullptr)
            m_panels->barkBubble->StopSound(1);
    } else {
        dialog->ClearDisplay();
    }
    dialog->SetOwner(owner);
    // This asks the gui and not the first flag, so a dialog that left the screen during the
    // conversation is added again by its next line.
    if (m_gui->HasPanel(dialog) == 0) {
        if (dialog == m_panels->dialogCinematic.get()) {
            // Both bars start their movement whenever the cinematic dialog goes up, but a bar
            // still on the gui is not added a second time.
            for (const std::size_t bar : {kTopBar, kBottomBar}) {
                CQVGuiDialogLetterbox* const letterbox = GetLetterbox(bar);
                if (bar == kTopBar)
                    letterbox->StartTopBar();
                else
                    letterbox->StartBottomBar();
                if (m_gui->HasPanel(letterbox) == 0)
                    m_gui->AddPanel(letterbox, 0, false);
            }
        }
        // The cinematic dialog is added without flags and leaves the scene visible between the
        // bars; any other dialog takes the full screen.
        m_gui->AddPanel(dialog, dialog == m_panels->dialogCinematic.get() ? 0 : CQVGuiDirector::kAddFullScreen, false);
        SetInterfaceState(kInterfaceCovered, 1);
    }
    // The text comes after the bars have started, because the dialog may hold it back with
    // kTextDeferred until ShowLetterboxText releases it.
    dialog->ShowEntry(text);
}

void CQVGuiInGameDirector::SetConversationEntries(const ConversationReplyListView& replies)
{
    m_conversationReplies = replies;
    // Rows past kMaxReplies are dropped from the stored list too, so a chosen row is checked
    // against what the dialog can hold. A shorter list keeps its length.
    m_conversationReplies.replies.resize(std::min<std::size_t>(replies.replies.size(), CQVGuiDialog::kMaxReplies));
    ResetConversationCamera();
    ShowConversationReplies(replies.inactiveCount, replies.entry);
}

// This runs when a list arrives and again from ShowLetterboxText when the list had to wait. It
// ends in one of three ways: put off with m_repliesDeferred set, a lone empty reply chosen at
// once, or the rows offered and the pair turned round for the player's answer.
void CQVGuiInGameDirector::ShowConversationReplies(std::int32_t secondCount, std::uint32_t token)
{
    const std::vector<ConversationReplyView>& rows = m_conversationReplies.replies;
    const bool loneEmpty = rows.size() == 1 && rows.front().text.IsEmpty();
    // A list with real answers lifts all the input locks, not just the conversation's. An empty
    // list or a lone empty reply leaves the input as it is, since the player has nothing to pick.
    if (!rows.empty() && !loneEmpty) {
        if (CClientExoApp* const client = GetClient())
            client->UnlockInput(kAllInputLocks);
    }
    CQVGuiDialog* const dialog = GetCurrentDialog();
    if (dialog == nullptr)
        return;
    // The answers come after the line they answer: while it waits for the
    // bars, so do they.
    m_repliesDeferred = (dialog->GetDialogFlags() & CQVGuiDialog::kTextDeferred) != 0;
    if (m_repliesDeferred)
        return;
    // Both vectors go to SetReplies side by side, one text and one index for each row;
    // MakeReplyReport later asks the dialog for the index of the chosen row.
    std::vector<CExoText> texts;
    std::vector<std::int32_t> indices;
    ConvertConversationReplies(m_conversationReplies, texts, indices);
    const auto count = static_cast<std::int32_t>(texts.size());
    // The token has to be on the dialog before anything is chosen, because the report to the
    // server reads it back from there.
    dialog->SetReplyListToken(token);
    if (loneEmpty) {
        // A continue node: chosen at once, unspoken and unlogged; the client
        // frame hands it over, after the server's conversation has finished
        // sending the list.
        dialog->SetReplies(count, texts.data(), indices.data(), secondCount, kChosenByDirector);
        dialog->ShowEntry(texts.front());
        SelectReply(0, 0, 0);
        dialog->SetFocusedControl(nullptr, false);
        return;
    }
    dialog->SetReplies(count, texts.data(), indices.data(), secondCount, kOfferReplies);
    ClearParticipantFacing();
    // The player is now the one to speak: after a line from A to P the pair becomes P speaking to
    // A. The lone empty reply returned above, so there the line's own pair stays.
    m_previousListener = m_listener;
    m_listener = m_speaker;
    m_previousSpeaker = m_speaker;
    m_speaker = m_conversationPlayer;
    // No reply is chosen yet, so the first row's shot stands for all of them. Other dialogs keep
    // their view while the player reads.
    if (dialog == m_panels->dialogCinematic.get() && !rows.empty())
        FrameConversationShot(rows.front().shot);
}

// This is meant to be called again and again. While a reply's objects are missing it returns with
// m_choicePending still set, so the next call tries the same row again.
void CQVGuiInGameDirector::ProcessSelectedReply()
{
    if (!m_conversationPending && m_conversationOwner == kInvalidObjectId)
        return;
    // The flag is cleared first, so the restore is tried once, even when there is no camera or the
    // stored value is not positive.
    if (m_fieldOfViewRestorePending) {
        m_fieldOfViewRestorePending = false;
        const CClientExoApp* const client = GetClient();
        if (CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
            module != nullptr && module->GetCamera() != nullptr && m_fieldOfViewRestore > 0.0f)
            module->GetCamera()->SetFieldOfView(m_fieldOfViewRestore);
    }
    if (!m_choicePending)
        return;
    const std::vector<ConversationReplyView>& rows = m_conversationReplies.replies;
    const std::int32_t row = m_chosenRow;
    // A row outside the list has no text, listener or animations, so such a choice skips the wait,
    // the log and the animations and is passed on directly.
    const bool inList = row >= 0 && row < static_cast<std::int32_t>(rows.size());
    if (inList && !ReplyObjectsExist(rows[static_cast<std::size_t>(row)]))
        return;
    if (inList)
        AddConversationLogLine(rows[static_cast<std::size_t>(row)].text, m_conversationPlayer);
    // At zero the choice goes through SpeakReply, which can show and stage it and reports it with
    // a duration. Otherwise only the animations change here and the report says there is none.
    if (m_reportChoice == 0) {
        SpeakReply(row, m_speakChoice);
        return;
    }
    if (inList && !m_animatedCut) {
        SaveAnimationList();
        m_currentAnimations = rows[static_cast<std::size_t>(row)].shot.animations;
        ApplyDialogueAnimations();
    }
    // The flag is cleared before the report, so a choice set during the server's call would not be
    // wiped afterwards.
    m_choicePending = false;
    ReportReply(MakeReplyReport(row), 1);
}

// A reply needs its listener (or m_speaker if it names none), the player's creature and every
// participant of its animations. True means go on: all are there, there is no clock to measure a
// wait, or the wait is over.
bool CQVGuiInGameDirector::ReplyObjectsExist(const ConversationReplyView& reply)
{
    std::vector<ObjectId> needed = {reply.listener != kInvalidObjectId ? reply.listener : m_speaker,
                                    m_conversationPlayer};
    for (const ConversationAnimationView& animation : reply.shot.animations)
        needed.push_back(animation.participant);
    bool missing = false;
    // An invalid id stands for nobody and does not hold the reply up.
    for (const ObjectId id : needed)
        missing = missing || (id != kInvalidObjectId && GetClientObject(id) == nullptr);
    if (!missing || m_timerClock == nullptr)
        return true;
    // The objects may be on their way; a reply does not wait for ever.
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    m_timerClock->CurrentDayAndTime(day, time);
    // The first call that misses an object only notes the time; the later ones measure from it.
    if (!m_choiceWaitStarted) {
        m_choiceWaitStarted = true;
        m_choiceWaitDay = day;
        m_choiceWaitTime = time;
        return false;
    }
    std::uint32_t days = 0;
    std::uint32_t ms = 0;
    // A whole day counts as past the limit whatever ms says, so one day and 0 ms ends the wait. A
    // difference the clock refuses keeps it going.
    if (m_timerClock->DiffDayTimes(day, time, m_choiceWaitDay, m_choiceWaitTime, days, ms) == CQVWorldClock::kRefused ||
        (days == 0 && ms < kReplyObjectsWaitMs))
        return false;
    ReportExoWarning(__LINE__, __FILE_NAME__,
                     "CQVGuiInGameDirector::ProcessSelectedReply: the reply's objects did not appear; it goes "
                     "without them");
    return true;
}

// The report is a copy of its own, so it stays usable after EndConversation has cleared the owner
// and the replies.
CQVGuiInGameDirector::ReplyReport CQVGuiInGameDirector::MakeReplyReport(std::int32_t row) const
{
    ReplyReport report;
    report.owner = m_conversationOwner;
    report.playerKey = m_conversationReplies.playerKey;
    report.abort = row == kAbortRow ? 1 : 0;
    const CQVGuiDialog* const dialog = GetCurrentDialog();
    // The server gets the index the dialog keeps for the row, or without a dialog the reply's link
    // position. A row outside the list leaves the report's default index.
    if (row >= 0 && row < static_cast<std::int32_t>(m_conversationReplies.replies.size()))
        report.index = dialog != nullptr ? dialog->GetReplyIndex(row)
                                         : m_conversationReplies.replies[static_cast<std::size_t>(row)].linkPosition;
    report.token = dialog != nullptr ? dialog->GetReplyListToken() : m_conversationReplies.entry;
    return report;
}

// The owner is looked up afresh, since it may have gone or lost its dialog since the choice was
// made; the report is then dropped.
void CQVGuiInGameDirector::ReportReply(const ReplyReport& report, std::int32_t noDuration)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const owner = server != nullptr ? server->FindServerObject(report.owner) : nullptr;
    if (owner != nullptr && owner->GetDialog() != nullptr)
        owner->SelectConversationReply(report.playerKey, report.index, report.abort,
                                       static_cast<std::int32_t>(report.token), noDuration);
}

// An exit row ends the conversation without a report. A row in the list is shown, staged if speak
// is set, and reported. The abort row ends the conversation first and is reported after that.
void CQVGuiInGameDirector::SpeakReply(std::int32_t row, std::int32_t speak)
{
    m_choicePending = false;
    if (row == kExitRow) {
        EndConversation();
        return;
    }
    const std::vector<ConversationReplyView>& rows = m_conversationReplies.replies;
    if (row >= 0 && row < static_cast<std::int32_t>(rows.size())) {
        const ConversationReplyView& reply = rows[static_cast<std::size_t>(row)];
        if (CQVGuiDialog* const dialog = GetCurrentDialog())
            dialog->ShowEntry(reply.text);
        // An unspoken reply still shows its text and its fade, but leaves animations, speaker pair
        // and camera alone.
        if (speak != 0) {
            SaveAnimationList();
            m_currentAnimations = reply.shot.animations;
        }
        if (reply.shot.fadeType != 0)
            StartConversationFade(reply.shot.fadeType, reply.shot);
        // The order is that of a spoken line: the old pair's facing is cleared, the pair moves on,
        // and then animations and shot use the new one.
        if (speak != 0) {
            ClearParticipantFacing();
            m_previousListener = m_listener;
            m_listener = reply.listener != kInvalidObjectId ? reply.listener : m_speaker;
            m_previousSpeaker = m_speaker;
            m_speaker = m_conversationPlayer;
            ApplyDialogueAnimations();
            FrameConversationShot(reply.shot);
        }
    }
    // The report must be built before EndConversation, which resets m_conversationOwner and the
    // reply list; built later it would name no owner.
    const ReplyReport report = MakeReplyReport(row);
    if (row == kAbortRow)
        EndConversation();
    ReportReply(report, 0);
}

void CQVGuiInGameDirector::StartConversationFade(std::int32_t type, const ConversationShotView& shot)
{
    CQVGuiDialogLetterbox* const cover = GetLetterbox(kFadeCover);
    if (cover == nullptr || m_gui == nullptr)
        return;
    cover->StartFadeCover();
    // A cover left on the gui by an earlier fade is used again instead of being added twice.
    if (m_gui->HasPanel(cover) == 0)
        m_gui->AddPanel(cover, kAddOverlay, false);
    cover->StartFade(type != 0 && IsFadeOut(static_cast<std::uint8_t>(type)), shot.fadeColour, shot.fadeDelay,
                     shot.fadeLength);
}

// On the cinematic dialog a camera animation takes precedence over an ordinary shot. Any other
// dialog gives way to the scene only for a static camera and ignores all other angles.
void CQVGuiInGameDirector::FrameConversationShot(const ConversationShotView& shot)
{
    const CQVGuiDialog* const dialog = GetCurrentDialog();
    if (dialog == nullptr)
        return;
    if (dialog == m_panels->dialogCinematic.get()) {
        if (PlayCameraAnimation(shot.cameraAnimation, shot.fieldOfView) != 0)
            return;
        // The push comes before the shot and does nothing when the dialogue camera is already in
        // use, so a run of ordinary shots pushes it once.
        PushDialogueCamera();
        SetDialogueCameraShot(static_cast<std::int32_t>(shot.cameraAngle), shot.cameraId,
                              static_cast<std::int32_t>(shot.waitFlags), shot.videoEffect, shot.cameraHeightOffset,
                              shot.targetHeightOffset);
    } else if (static_cast<std::int32_t>(shot.cameraAngle) == kStaticCameraAngle) {
        PushDialogueCamera();
        ShowStaticCameraShot(shot.cameraId, static_cast<std::int32_t>(shot.waitFlags), shot.videoEffect);
    }
}

// The ready mark is set even when no text is waiting or no dialog is there.
void CQVGuiInGameDirector::ShowLetterboxText()
{
    m_letterboxReady = true;
    CQVGuiDialog* const dialog = GetCurrentDialog();
    if (dialog == nullptr || (dialog->GetDialogFlags() & CQVGuiDialog::kTextDeferred) == 0)
        return;
    // The text has to be released first: while kTextDeferred is set, ShowConversationReplies would
    // only put the answers off again.
    dialog->ShowEntryText();
    if (m_repliesDeferred)
        ShowConversationReplies(m_conversationReplies.inactiveCount, m_conversationReplies.entry);
}

// Empty text, such as a lone empty reply, and a speaker whose display name cannot be found leave
// no entry in the log.
void CQVGuiInGameDirector::AddConversationLogLine(const CExoText& text, ObjectId id)
{
    if (text.IsEmpty())
        return;
    const CClientExoApp* const client = GetClient();
    CExoText name;
    if (client == nullptr || !client->GetObjectDisplayName(id, name))
        return;
    AddConversationLogEntry(text, name);
}

// A stunt model that fails ends the staging with 0 before the camera model is loaded or the music
// changed.
std::int32_t CQVGuiInGameDirector::SetConversationStaging(const ConversationStuntsView& stunts)
{
    // Participants and models belong together by position, and the surplus of the longer list is
    // dropped: three participants with two models make two stunts.
    const std::size_t count = std::min(stunts.participants.size(), stunts.models.size());
    SetStuntCount(static_cast<std::int32_t>(count));
    for (std::size_t index = 0; index < m_stunts.size(); ++index)
        m_stunts[index] = Stunt{stunts.participants[index], stunts.models[index]};
    if (ApplyStuntModels() == 0)
        return 0;
    const CClientExoApp* const client = GetClient();
    CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
    // The model is loaded once and kept until EndConversation deletes it. PlayCameraAnimation
    // refuses to run while m_cameraModelLoaded is false.
    if (stunts.cameraModel.IsSet() && !m_cameraModelLoaded && module != nullptr)
        m_cameraModelLoaded = module->LoadConversationCameraModel(stunts.cameraModel) != 0;
    PlayConversationMusic(stunts.ambientTrack);
    return 1;
}

// Clearing the list gives no object its model back; that is the work of RestoreStuntModels, which
// needs the entries still in place.
std::int32_t CQVGuiInGameDirector::SetStuntCount(std::int32_t count)
{
    m_stunts.clear();
    if (count <= 0)
        return 0;
    m_stunts.resize(static_cast<std::size_t>(count));
    return 1;
}

// A missing object or an unset model is passed over and does not count as failure. An object that
// is there but has no model part, or does not take the stunt model, ends the loop with 0, and
// those before it keep theirs until RestoreStuntModels runs.
std::int32_t CQVGuiInGameDirector::ApplyStuntModels()
{
    for (const Stunt& stunt : m_stunts) {
        CQVCObject* const object = GetClientObject(stunt.object);
        if (object == nullptr || !stunt.model.IsSet())
            continue;
        if (object->GetModelPart(CQVCAnimBase::kPartModel) == nullptr || !object->ShowStuntModel(stunt.model))
            return 0;
    }
    return 1;
}

// Objects that have gone are passed over, and with the list cleared a second call does nothing.
void CQVGuiInGameDirector::RestoreStuntModels()
{
    for (const Stunt& stunt : m_stunts) {
        if (CQVCObject* const object = GetClientObject(stunt.object))
            object->RestoreOwnModel();
    }
    m_stunts.clear();
}

void CQVGuiInGameDirector::PlayConversationMusic(const CResName& track)
{
    // The old music goes before the name is looked at, so a conversation without a usable track
    // name is silent and does not keep the last one's music.
    m_conversationMusic.reset();
    if (!track.IsSet() || !CQVCObject::IsResourceName(track.GetText()))
        return;
    m_conversationMusic = std::make_unique<CExoSoundStream>();
    m_conversationMusic->SetPriorityGroup(kMusicGroup);
    m_conversationMusic->Play(track.GetText(), CExoSoundStream::kTypeMp3, 0, 1);
}

void CQVGuiInGameDirector::FadeOutConversationMusic()
{
    if (m_conversationMusic == nullptr)
        return;
    // The stream fades by the sound system's own updates; it goes once it
    // is silent, when the next one replaces it or the director goes.
    m_conversationMusic->FadeOut(kMusicFadeMs);
}

// The result is 0 when the speaker is missing or the named sound does not start. A line without a
// usable name still gives 1.
std::int32_t CQVGuiInGameDirector::PlayVoiceOver(ObjectId object, const CResName& name)
{
    CQVCObject* const speaker = GetClientObject(m_speaker);
    if (speaker == nullptr)
        return 0;
    if (name.IsSet() && CQVCObject::IsResourceName(name.GetText())) {
        m_voiceOver.reset();
        m_voiceOver = std::make_unique<CExoSoundStream>();
        m_voiceOver->SetPriorityGroup(kPriorityGroupVoiceOver);
        // The wav form is tried only when the mp3 does not start.
        const bool playing = m_voiceOver->Play(name.GetText(), CExoSoundStream::kTypeMp3, 1, 0) != 0 ||
                             m_voiceOver->Play(name.GetText(), CExoSoundStream::kTypeWav, 1, 0) != 0;
        // With no stream there is nothing for StartPendingLipSync to wait on, so the speaker's
        // lips start at once.
        if (!playing) {
            m_voiceOver.reset();
            speaker->PlayLipSync(name);
            return 0;
        }
        // The lip sync is only noted here. It begins in StartPendingLipSync once the stream is
        // heard, which keeps lips and voice together.
        m_lipSyncObject = object != kInvalidObjectId ? object : m_speaker;
        m_lipSyncName = name;
    }
    m_voiceOverSpeaker = m_speaker;
    return 1;
}

// While the stream is not yet playing or the object is missing, the note is kept and a later call
// tries again.
void CQVGuiInGameDirector::StartPendingLipSync()
{
    if (m_lipSyncObject == kInvalidObjectId || m_voiceOver == nullptr || !m_voiceOver->IsPlaying())
        return;
    CQVCObject* const object = GetClientObject(m_lipSyncObject);
    if (object == nullptr)
        return;
    object->PlayLipSync(m_lipSyncName);
    // Clearing the id is what makes the lips start only once for each voice.
    m_lipSyncName = CResName();
    m_lipSyncObject = kInvalidObjectId;
}

// A voice whose speaker no longer exists counts as not playing, even if its stream still runs.
bool CQVGuiInGameDirector::IsVoiceOverPlaying() const
{
    return m_voiceOver != nullptr && m_voiceOver->IsPlaying() &&
           GetClientObject(m_voiceOverSpeaker) != nullptr;
}

// The lips stop even when there is no stream. The stopped stream itself is kept until another
// voice replaces it.
void CQVGuiInGameDirector::StopVoiceOver()
{
    if (CQVCObject* const speaker = GetClientObject(m_voiceOverSpeaker))
        speaker->StopLipSync();
    if (m_voiceOver != nullptr)
        m_voiceOver->Stop();
}

std::int32_t CQVGuiInGameDirector::EndConversation()
{
    m_conversationOwner = kInvalidObjectId;
    m_conversationFocusSet = false;
    m_choicePending = false;
    m_textSet.clear();
    // Without panels only the pending state has to be cleared. The test also protects the code
    // further down, which reads m_panels untested.
    if (!m_panelsCreated) {
        SetConversationPending(false);
        return 0;
    }
    CClientExoApp* const client = GetClient();
    if (client != nullptr)
        client->ClearScreenEffect();
    if (m_leaderToRestore != kInvalidObjectId && client != nullptr) {
        CQVParty& party = client->GetCore()->party;
        // The party is turned one member at a time until the old leader is in front. The count
        // limits this to one round, so with three members there are at most three changes, and a
        // leader who has left cannot keep the loop running.
        for (std::int32_t tries = party.GetMemberCount();
             tries > 0 && party.GetMemberId(0) != CClientExoApp::ServerToClientObjectId(m_leaderToRestore); --tries)
            client->GetCore()->ChangePartyLeader(kNextPartyMember, 0);
        m_leaderToRestore = kInvalidObjectId;
    }
    // The heads are released while m_speaker and m_listener still name the pair.
    for (const ObjectId id : {m_speaker, m_listener}) {
        if (CQVCObject* const object = GetClientObject(id); object != nullptr && object->AsClientCreature())
            object->AsClientCreature()->TurnHeadTowards(kInvalidObjectId, 0.0f);
    }
    // The pair moves into the previous ids because ResetPreviousParticipants works on those; they
    // are cleared for good once the reset is done.
    m_previousSpeaker = m_speaker;
    m_previousListener = m_listener;
    m_speaker = kInvalidObjectId;
    m_listener = kInvalidObjectId;
    ResetParticipantAnimations();
    ResetPreviousParticipants();
    SetConversationPending(false);
    HideConversationPanels();
    m_letterboxReady = false;

    if (CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr; module != nullptr) {
        // The saved camera comes back only if the conversation took the view, by a pushed camera
        // or an animated one. The flags are cleared after this test.
        if (m_dialogueCameraPushed || m_cameraAnimationPlaying)
            module->RestoreSavedCamera();
        // The camera model is the conversation's own.
        module->DeleteConversationCameraModel();
    }
    m_dialogueCameraPushed = false;
    m_cameraAnimationPlaying = false;
    m_cameraModelLoaded = false;
    m_cameraAnimation = kNoCameraAnimation;
    m_closeUpRange = 0.0f;
    m_staticListenerActive = false;
    m_conversationPlayer = kInvalidObjectId;
    m_previousSpeaker = kInvalidObjectId;
    m_previousListener = kInvalidObjectId;

    RestoreStuntModels();
    m_conversationReplies = ConversationReplyListView{};
    m_currentAnimations.clear();
    m_previousAnimations.clear();
    m_textParts.Clear();

    // The sound mode is popped only together with leaving dialogue input, so an end that finds
    // another input mode leaves the stack alone.
    if (client != nullptr && client->GetInputMode() == kDialogueInput) {
        client->SetInputMode(kGameInput, 0);
        if (CExoSoundSystem* const sound = GetSoundSystem())
            sound->SetSoundMode(kPopSoundMode);
    }
    if (client != nullptr) {
        client->ResetPlayerControl();
        client->GetCore()->RememberPressedId(static_cast<std::int32_t>(kInvalidObjectId));
    }
    // The error appears after the conversation's panels are gone, in a bark bubble that belongs to
    // nobody. Its text is cleared even without a bubble, so it cannot turn up at the end of a
    // later conversation.
    if (!m_conversationError.IsEmpty()) {
        if (m_panels->barkBubble != nullptr && m_gui != nullptr) {
            m_panels->barkBubble->SetBark(kInvalidObjectId, m_conversationError);
            m_gui->AddPanel(m_panels->barkBubble.get(), kAddOverlay, false);
        }
        m_conversationError = CExoText();
    }
    return 0;
}

void CQVGuiInGameDirector::HideConversationPanels()
{
    CQVGuiDialog* const dialog = GetCurrentDialog();
    if (dialog == nullptr || m_gui == nullptr)
        return;
    // A terminal's panel stays made; it leaves at the end of the frame.
    const bool computer = dialog != m_panels->dialogCinematic.get();
    if (computer)
        LeaveAtFrameEnd(dialog);
    // A computer dialog's slot is null, as LeaveAtFrameEnd has already taken care of it. The loop
    // passes over nulls and panels that are not on the gui.
    CQVGuiPanel* const panels[] = {computer ? nullptr : dialog, m_panels->dialogComputerCamera.get(),
                                   GetLetterbox(kTopBar), GetLetterbox(kBottomBar), GetLetterbox(kFadeCover)};
    for (CQVGuiPanel* const panel : panels) {
        if (panel != nullptr && m_gui->HasPanel(panel) != 0)
            m_gui->RemovePanel(panel);
    }
    dialog->SetDeferFirstLine();
    m_repliesDeferred = false;
    // The cinematic dialog is the one a conversation starts with unless another is made current.
    m_panels->currentDialog = m_panels->dialogCinematic.get();
}

// This runs before each line, by way of ResetConversationEntries, and before each reply list, so a
// static camera's listener does not carry over. A pushed dialogue camera stays in use;
// EndConversation gives it back.
void CQVGuiInGameDirector::ResetConversationCamera()
{
    m_staticListenerActive = false;
    if (CQVGuiDialogLetterbox* const cover = GetLetterbox(kFadeCover))
        cover->ResetFade();
    // The terminal comes back from the camera's view.
    CQVGuiDialog* const dialog = GetCurrentDialog();
    CQVGuiPanel* const camera = m_panels != nullptr ? m_panels->dialogComputerCamera.get() : nullptr;
    if (dialog != nullptr && m_gui != nullptr && dialog != m_panels->dialogCinematic.get() && camera != nullptr &&
        m_gui->HasPanel(camera) != 0) {
        m_gui->RemovePanel(camera);
        m_gui->AddPanel(dialog, CQVGuiDirector::kAddFullScreen, false);
        if (CClientExoApp* const client = GetClient())
            client->ClearScreenEffect();
    }
    m_cameraAnimationLength = 0.0f;
    // A tap that ended the line before does not skip the next one.
    constexpr std::int32_t kHeldMs = 750;
    if (CExoInput* const input = GetExoInput()) {
        for (const std::int32_t event : {67, 181})
            input->SetEventDelay(event, kHeldMs);
    }
}

// Besides the rows this drops the player key and the entry, so until the next list arrives there
// is no old reply to report.
void CQVGuiInGameDirector::ResetConversationEntries()
{
    ResetConversationCamera();
    m_conversationReplies = ConversationReplyListView{};
}
