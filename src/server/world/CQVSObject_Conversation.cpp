// The owner's side of a conversation: starting one from a "DLG " resource,
// running it line by line with waits for speech and for the client, replies,
// skipping and stopping, one-liners; and hearing, through which the objects
// around a speaker match what it says against their listen patterns.
#include <algorithm>
#include <cmath>

#include "exobase/CExoClock.h"
#include "exobase/CExoSystem.h"
#include "resources/CResGFF.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSPerceptionEntry.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSListenExpression.h"
#include "server/world/CQVSObject.h"
#include "server/world/FixedObjectEvents.h"

namespace {

constexpr std::uint16_t kDialogType = 2029;
// The trailing blank is part of the tag: a GFF file type is four characters long.
constexpr const char* kDialogKind = "DLG ";
// The wait flags' client states.
constexpr std::uint32_t kWaitModuleState = 0x1;
constexpr std::uint32_t kWaitSpeech = 0x2;
constexpr std::uint32_t kWaitGuiFirst = 0x4;
constexpr std::uint32_t kWaitGuiSecond = 0x8;
// A whisper from this far (squared) needs the listener to see the speaker.
constexpr float kWhisperSightSquared = 100.0f;

std::unique_ptr<CQVSDialog> MakeDialog()
{
    return std::make_unique<CQVSDialog>();
}

CQVWorldClock* WorldClock()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetMainClock() : nullptr;
}

// Both values are zeroed first, so a caller gets day 0, time 0 instead of leftovers when there is
// no world clock.
void Now(std::uint32_t& day, std::uint32_t& time)
{
    day = 0;
    time = 0;
    if (CQVWorldClock* const clock = WorldClock()) {
        clock->CurrentDayAndTime(day, time);
    }
}

// The line's end: now plus the milliseconds.
void SetLineEnd(CQVSObject::ConversationState& state, std::uint32_t ms)
{
    // The end is kept as a day and a time within that day, so a line may run past midnight. The
    // length goes through seconds: 2500 ms becomes 2.5, which the clock splits into whole days and
    // the milliseconds left over. With no clock the end equals the start and the line holds
    // nothing up. The length is stored as well, because RestartConversationLineTimer reads it
    // back.
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    Now(day, time);
    state.lineStartDay = day;
    state.lineStartTime = time;
    state.lineLengthMs = ms;
    CQVWorldClock* const clock = WorldClock();
    if (clock == nullptr) {
        state.lineEndDay = day;
        state.lineEndTime = time;
        return;
    }
    clock->OffsetDayTime(day, time, clock->SecondsToDays(static_cast<float>(ms) / 1000.0f),
                         clock->SecondsToDayMs(static_cast<float>(ms) / 1000.0f), state.lineEndDay,
                         state.lineEndTime);
}

} // namespace

// StartConversation and SpeakOneLiner both create their dialogues through this pointer, so
// pointing it elsewhere changes the dialogue object for both. A maker may return null, which
// counts as a failed load, but the pointer itself must be set.
std::unique_ptr<CQVSDialog> (*CQVSObject::dialogFactory)() = &MakeDialog;

void CQVSObject::SetConversationLineTimer(float seconds)
{
    // A length that is no finite number of seconds ends the line now.
    const float bounded = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, 86400.0f) : 0.0f;
    // The clamp keeps the cast in range: one day is 86,400,000 ms, which fits in 32 bits, and a
    // negative length becomes 0. A length of 2.5 seconds is passed on as 2500.
    SetLineEnd(conversation, static_cast<std::uint32_t>(bounded * 1000.0f));
}

void CQVSObject::RestartConversationLineTimer()
{
    // The full length counts again from now; time already spent on the line is not deducted.
    SetLineEnd(conversation, conversation.lineLengthMs);
}

namespace {

// Ending keeps the dialogue object alive, since callers are still working with it. The ended mark
// tells a finished dialogue from a running one until StopConversation or DeleteDialog frees it.
// Clearing replyPending keeps UpdateConversation from running another entry.
void EndConversation(CQVSObject& owner, CQVSDialog& dialog)
{
    dialog.RunEndScript(owner.GetId(), 0);
    owner.conversation.lineEndDay = 0;
    owner.conversation.lineEndTime = 0;
    owner.conversation.replyPending = 0;
    owner.conversation.ended = 1;
}

void SetConversationFlag(CQVSObject& object)
{
    if (CQVSCreature* const creature = object.AsServerCreature()) {
        creature->ChangeActivityFlags(CQVSCreature::kActivityConversation, 1, 0);
    }
}

} // namespace

// Returns 1 when a conversation is running or its first entry is queued, and 0 when none came
// about. The object this is called on becomes the owner: it holds the dialogue, and both its own
// conversationPartner and the partner's are set to its id. UpdateConversation and StopConversation
// recognise the owner by that self-reference.
std::int32_t CQVSObject::StartConversation(ObjectId partnerId, const CExoText& dialogName, std::int32_t value)
{
    CServerClientLink* const link = GetServerClientLink();
    if (link != nullptr) {
        link->ClearConversationStates();
    }
    // An object holds one dialogue at a time. While one is held, even a finished one, the call
    // returns 1 without looking at the new name or partner.
    if (m_dialog) {
        if (conversation.ended != 0 && link != nullptr) {
            link->SetConversationPending(false);
        }
        return 1;
    }
    // The pause flag lies outside ConversationState, so the reset below does not cover it.
    conversationPaused = 0;
    conversation = ConversationState{};

    const CExoText name = dialogName.IsEmpty() ? GetConversationResName().GetText() : dialogName;
    if (name.IsEmpty()) {
        return 0;
    }
    CResGFF file(kDialogType, CExoText(kDialogKind), CResName(name));
    std::unique_ptr<CQVSDialog> dialog = dialogFactory();
    if (!dialog || !dialog->Load(file)) {
        return 0;
    }
    // The member is set only once the load has succeeded, so a missing or unreadable resource
    // leaves the object without a dialogue.
    m_dialog = std::move(dialog);
    m_dialog->startValue = value;
    if (link != nullptr) {
        link->SetConversationPending(true);
        if (link->GetCameraMode() == CServerClientLink::kConversationCameraMode) {
            link->PrepareConversationCamera();
        }
    }

    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const partner = server != nullptr ? server->FindServerObject(partnerId) : nullptr;
    if (partner == nullptr) {
        return 0;
    }
    CQVSDialog::Participant participant;
    participant.playerCreature = server->GetPlayerCreatureId();
    participant.partner = partnerId;
    if (CServerAppCore* const core = GetServerAppCore()) {
        if (const CQVSPlayer* const local = core->FindLocalPlayer()) {
            participant.playerKey = static_cast<std::int32_t>(local->GetPlayerId());
        }
    }
    // The gender comes from the player's creature, not from the partner, who may be someone else.
    if (const CQVSCreature* const player = server->FindCreature(participant.playerCreature)) {
        participant.gender = player->GetStatistics().Gender;
    }
    m_dialog->participants.push_back(participant);
    m_dialog->currentSpeaker = partnerId;

    partner->conversationPartner = GetId();
    SetConversationFlag(*partner);
    if (link != nullptr) {
        link->SetConversationOwner(GetId());
    }
    conversationPartner = GetId();
    conversation.waitFlags = 0;
    SetConversationFlag(*this);

    m_dialog->SetOwner(GetId(), value);
    // The state was reset above, so no old line end or wait flag delays the first entry. The
    // client can still refuse it or the conversation be paused; the entry is then queued, the
    // result is 1, and UpdateConversation runs it later.
    const std::int32_t result = RunConversationNode(m_dialog != nullptr ? m_dialog->GetStartingEntry(GetId()) : -1);
    if (result != 0) {
        if (link != nullptr) {
            link->ShowConversationView();
        }
        return result;
    }
    // The first entry ended the conversation at once, so the pending state announced to the client
    // above is withdrawn.
    if (link != nullptr) {
        link->StartFade(1, Vector{0.0f, 0.0f, 0.0f}, 0.0f, 0.5f);
        link->SetConversationPending(false);
    }
    return 0;
}

// Returns 1 while the current line must stay up. The order of the tests matters: a client that
// cannot take a line holds back even a skip, while a granted skip overrides the speech and GUI
// waits and the timer.
std::int32_t CQVSObject::IsConversationLineBusy()
{
    CServerClientLink* const link = GetServerClientLink();
    const ObjectId speaker = m_dialog ? m_dialog->currentSpeaker : kInvalidObjectId;
    const ObjectId listener =
        m_dialog && !m_dialog->participants.empty() ? m_dialog->participants.front().playerCreature : kInvalidObjectId;
    if (link != nullptr && m_dialog &&
        !link->CanTakeConversationLine(ServerToClientObjectId(GetId()), ServerToClientObjectId(speaker),
                                       ServerToClientObjectId(listener), *m_dialog)) {
        return 1;
    }
    bool stateBusy = false;
    if (link != nullptr) {
        // The flags combine, and one state that is still busy is enough to hold the line. With 0x6
        // the line waits until the speech has stopped and the first GUI state is free.
        const std::uint32_t flags = conversation.waitFlags;
        stateBusy = ((flags & kWaitSpeech) != 0 && link->IsSpeechPlaying()) ||
                    ((flags & kWaitGuiFirst) != 0 && link->IsConversationGuiBusy(0)) ||
                    ((flags & kWaitModuleState) != 0 && link->IsModuleConversationBusy()) ||
                    ((flags & kWaitGuiSecond) != 0 && link->IsConversationGuiBusy(1));
    }
    // A request on a dialogue that cannot be skipped has no effect here. It stays set until the
    // next entry or set of replies clears it.
    if (conversation.skipRequested != 0 && m_dialog && m_dialog->skippable != 0) {
        conversation.lineSkipped = 1;
        if (link != nullptr) {
            link->StopConversationLine();
        }
        // The old end may be far off. Moving it to 1 ms from now keeps the timer from holding the
        // line again at the next check.
        SetLineEnd(conversation, 1);
        return 0;
    }
    if (stateBusy) {
        return 1;
    }
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    Now(day, time);
    CQVWorldClock* const clock = WorldClock();
    // The line is busy only while now is strictly before its end. With an end at day 3, time 5000,
    // it is busy at 4999 and free at 5000. Without a clock the timer never holds it.
    return clock != nullptr &&
                   clock->OrderDayTimes(day, time, conversation.lineEndDay, conversation.lineEndTime) < 0
               ? 1
               : 0;
}

// Unlike skipRequested, this acts at once, does not ask whether the dialogue may be skipped, and
// leaves the line timer as it is.
void CQVSObject::SkipConversationLine()
{
    conversation.lineSkipped = 1;
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->StopConversationLine();
    }
}

// Runs the entry now, or queues it for UpdateConversation if the conversation is paused or the
// line is busy. Returns 0 when there is no dialogue or the conversation has ended, otherwise 1. An
// index of -1 is never queued by the busy test, because a pending -1 means "collect the replies"
// to UpdateConversation.
std::int32_t CQVSObject::RunConversationNode(std::int32_t index)
{
    if (!m_dialog) {
        return 0;
    }
    if (index != -1 && (conversationPaused != 0 || IsConversationLineBusy() != 0)) {
        conversation.replyPending = 1;
        conversation.pendingReplyIndex = index;
        return 1;
    }
    conversation.skipRequested = 0;
    std::int32_t outcome = 0;
    const std::int32_t running = m_dialog->RunEntry(GetId(), -1, index, outcome);
    // The dialogue asked to wait, so the same index is stored and tried again. If the entry also
    // reports that nothing is running, EndConversation below drops this again.
    if (outcome == CQVSDialog::kOutcomeWaiting) {
        conversation.replyPending = 1;
        conversation.pendingReplyIndex = index;
    }
    if (running == 0) {
        EndConversation(*this, *m_dialog);
        return 0;
    }
    return 1;
}

// Moves from the spoken entry to its replies. The result is 1 even when there are no replies and
// the conversation ends; 0 means only that no dialogue is held.
std::int32_t CQVSObject::ContinueConversation()
{
    if (!m_dialog) {
        return 0;
    }
    if (conversationPaused != 0 || IsConversationLineBusy() != 0) {
        conversation.replyPending = 1;
        conversation.pendingReplyIndex = -1;
        return 1;
    }
    conversation.skipRequested = 0;
    if (m_dialog->CollectReplies(GetId(), -1) == 0) {
        EndConversation(*this, *m_dialog);
    }
    return 1;
}

std::int32_t CQVSObject::SelectConversationReply(std::int32_t playerKey, std::int32_t reply, std::int32_t force,
                                                std::int32_t entryIndex, std::int32_t noDuration)
{
    if (!m_dialog) {
        return 0;
    }
    // The dialogue is tested a second time because the object may have let go of it during the
    // selection; EndConversation needs a live one.
    if (m_dialog->SelectReply(playerKey, GetId(), reply, force, entryIndex, noDuration) == 0 && m_dialog) {
        EndConversation(*this, *m_dialog);
    }
    return 1;
}

// The regular step of a conversation, which does work only on the owner. It carries out what
// RunConversationNode and ContinueConversation had to put off. The dialogue is refreshed even
// while paused, but nothing advances then.
std::int32_t CQVSObject::UpdateConversation()
{
    if (conversationPartner != GetId() || !m_dialog) {
        return 0;
    }
    CServerClientLink* const link = GetServerClientLink();
    m_dialog->Refresh();
    if (conversationPaused != 0) {
        return 1;
    }
    const bool busy = IsConversationLineBusy() != 0;
    if (!busy && conversation.replyPending != 0) {
        // After a skip the speech may still be sounding. The pending step waits for it to stop,
        // unless a GUI state is blocking.
        if (link != nullptr && !link->HasBlockingGuiState() && conversation.lineSkipped != 0 &&
            link->IsSpeechPlaying()) {
            return 1;
        }
        // Cleared before the step runs, since the step may queue itself or a later one again;
        // clearing afterwards would lose that.
        conversation.replyPending = 0;
        conversation.lineSkipped = 0;
        const std::int32_t index = conversation.pendingReplyIndex;
        // A line written in parts shows each of them before its replies.
        if (index == -1 && link != nullptr && link->GetConversationTextPartsRemaining() > 0 &&
            m_dialog->ShowEntryAgain(GetId()) != 0) {
            return 1;
        }
        return index != -1 ? RunConversationNode(index) : ContinueConversation();
    }
    // With nothing pending, a dialogue marked to stop after its speech is closed as soon as the
    // client is silent, or at once without a client link.
    if (conversation.replyPending == 0 && m_dialog->stopWhenSpeechEnds != 0 &&
        (link == nullptr || !link->IsSpeechPlaying())) {
        StopConversation();
    }
    return 1;
}

// What happens depends on the role. An owner runs the end script and frees the dialogue; a partner
// only leaves, and the owner stops too if RemoveParticipant returns 0. An object in no
// conversation just loses its attention target and gets 0.
std::int32_t CQVSObject::StopConversation()
{
    SetAttentionTargetId(kInvalidObjectId);
    if (conversationPartner == kInvalidObjectId) {
        return 0;
    }
    if (conversationPartner == GetId()) {
        if (!m_dialog) {
            return 0;
        }
        m_dialog->RunEndScript(GetId(), 0);
        conversation.lineEndDay = 0;
        conversation.lineEndTime = 0;
        conversation.replyPending = 0;
        conversationPaused = 0;
        m_dialog.reset();
        return 1;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const owner = server != nullptr ? server->FindServerObject(conversationPartner) : nullptr;
    // The link is cut before the owner is called, so a further stop on this object during that
    // call returns early.
    conversationPartner = kInvalidObjectId;
    if (owner != nullptr && owner != this && owner->m_dialog) {
        CQVSDialog& dialog = *owner->m_dialog;
        const ObjectId leaving = dialog.participants.empty() ? kInvalidObjectId : GetId();
        if (dialog.RemoveParticipant(leaving) == 0) {
            owner->StopConversation();
        }
    }
    return 1;
}

void CQVSObject::DeleteDialog()
{
    m_dialog.reset();
    conversation.ended = 0;
}

void CQVSObject::StampConversationStart()
{
    CExoSystem* const system = GetExoSystem();
    // The clock counts microseconds and the stamp is in milliseconds: 2,500,000 becomes 2500.
    conversation.startStamp = system != nullptr ? system->GetClock().GetMicroseconds() / 1000 : 0;
    conversation.stampState = 0;
}

// The dialogue is a local one, freed on return, so a conversation this object already owns is not
// disturbed. Returns false when there is no name, the load fails or no line is offered.
bool CQVSObject::SpeakOneLiner(const CExoText& dialogName, ObjectId listener)
{
    const CExoText name = dialogName.IsEmpty() ? GetConversationResName().GetText() : dialogName;
    if (name.IsEmpty()) {
        return false;
    }
    CResGFF file(kDialogType, CExoText(kDialogKind), CResName(name));
    std::unique_ptr<CQVSDialog> dialog = dialogFactory();
    CQVSDialog::OneLiner line;
    if (!dialog || !dialog->Load(file) || !dialog->GetOneLiner(GetId(), line)) {
        return false;
    }
    // The line goes as a bark to the players within talking range, in the
    // form the listener's gender reads it.
    CServerExoApp* const server = GetServerExoApp();
    CQVSMessage* const messages = server != nullptr ? server->GetMessageObject() : nullptr;
    if (messages != nullptr) {
        CQVSMessage::Bark bark;
        bark.speaker = GetId();
        bark.owner = GetId();
        const CQVSCreature* const hearer = server->FindCreature(listener);
        bark.gender = hearer != nullptr ? hearer->GetStatistics().Gender : 0;
        bark.line.SetString(0, line.text, bark.gender);
        bark.sound = line.sound;
        bark.soundObject = GetId();
        messages->SendBarkNearby(CQVSMessage::kChatTalkStringRef, bark, {}, 0);
    }
    // The line's script runs even when there was no message object to send the bark through.
    dialog->RunLineScript(line, GetId());
    return true;
}

// Distances are compared squared, which saves the square root. A radius of 0 or less means no
// limit, and when two objects are equally far the later one in the area's list wins.
ObjectId CQVSObject::FindNearestObjectByTag(const CExoText& tag, float radius)
{
    CQVSArea* const area = LookUpArea();
    CServerExoApp* const server = GetServerExoApp();
    if (area == nullptr || server == nullptr || tag.IsEmpty()) {
        return kInvalidObjectId;
    }
    ObjectId best = kInvalidObjectId;
    float bestSquared = 0.0f;
    ObjectId id = kInvalidObjectId;
    for (std::int32_t more = area->GetFirstObjectId(id); more != 0; more = area->GetNextObjectId(id)) {
        const CQVSObject* const object = server->FindServerObject(id);
        if (object == nullptr || object->GetAreaId() != GetAreaId() || !(object->tag == tag)) {
            continue;
        }
        const Vector offset = object->GetPosition() - GetPosition();
        const float squared = DotProduct(offset, offset);
        if (radius > 0.0f && squared > radius * radius) {
            continue;
        }
        if (best == kInvalidObjectId || squared <= bestSquared) {
            best = id;
            bestSquared = squared;
        }
    }
    return best;
}

// Posts at most one heard-speech event to each listener in range, for the first of its patterns
// that matches.
void CQVSObject::HearSpokenText(const CExoText& text, std::int32_t whisper, float range)
{
    CQVSArea* const area = LookUpArea();
    CServerExoApp* const server = GetServerExoApp();
    if (area == nullptr || server == nullptr || !std::isfinite(range) || range < 0.0f) {
        return;
    }
    const CQVSCreature* const speakerCreature = AsServerCreature();
    std::int32_t index = 0;
    // The area's list is ordered by x, so the walk starts at the speaker's x minus the range and
    // stops at the first object beyond x plus the range. With x at 50 and a range of 20, only
    // objects from 30 to 70 are examined. The break below is right only while that order holds.
    area->FindObjectIndexByX(index, GetPosition().x - range);
    const std::vector<ObjectId> ids = area->GetObjectIds();
    for (std::size_t at = static_cast<std::size_t>(std::max(index, 0)); at < ids.size(); ++at) {
        CQVSObject* const listener = server->FindServerObject(ids[at]);
        if (listener == nullptr) {
            continue;
        }
        if (listener->GetPosition().x > GetPosition().x + range) {
            break;
        }
        const Vector offset = listener->GetPosition() - GetPosition();
        const float squared = DotProduct(offset, offset);
        if (listener == this || squared > range * range || listener->listening == 0) {
            continue;
        }
        const CQVSCreature* const listenerCreature = listener->AsServerCreature();
        // Between creatures the listener's perception decides: it must have heard the speaker, and
        // a whisper from 10 units or more also needs sight. At 9 units the square is 81, under
        // 100, so hearing is enough. When the speaker is no creature, the listener's hearing range
        // is used instead; a listener that is no creature needs only to be in range.
        if (listenerCreature != nullptr && speakerCreature != nullptr) {
            const CQVSPerceptionEntry* const entry = listenerCreature->FindPerceptionEntry(GetId());
            if (entry == nullptr || (entry->flags & CQVSPerceptionEntry::kHeard) == 0) {
                continue;
            }
            if (whisper != 0 && squared >= kWhisperSightSquared && (entry->flags & CQVSPerceptionEntry::kSeen) == 0) {
                continue;
            }
        } else if (listenerCreature != nullptr) {
            const float hearing = listenerCreature->perceptionRanges[1];
            if (squared > hearing * hearing) {
                continue;
            }
        }
        for (const auto& pattern : listener->GetListenPatterns()) {
            if (pattern->matcher.Match(text, 1) == 0) {
                continue;
            }
            auto* const event = new CScriptEventData();
            event->eventType = ScriptEventType::kHeardSpeech;
            const std::int32_t pieces = pattern->matcher.GetPieceCount();
            // Integer 0 holds the number of pieces and integer 1 the pattern's id. The texts start
            // at slot 1, so two matched pieces fill texts 1 and 2.
            event->SetInt(0, pieces);
            event->SetInt(1, pattern->id);
            for (std::int32_t piece = 0; piece < pieces; ++piece) {
                event->SetText(piece + 1, pattern->matcher.GetPieces()[piece]);
            }
            PostScriptEvent(GetId(), listener->GetId(), event);
            break;
        }
    }
}
