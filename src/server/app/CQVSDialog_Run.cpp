// How a conversation runs on the server: the starting entry, the speakers
// and listeners drawn into it, how long a line stays up, the reply list,
// a chosen reply, journal and plot updates, barks, and the end.
#include <algorithm>
#include <cmath>

#include "resources/CResGFF.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSDialog.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSPlaceable.h"

namespace {

// The AI level an owner runs at for its conversation.
constexpr std::int32_t kConversationAiLevel = 3;
// Creatures of this reputation or less toward the player are hostile.
constexpr std::int32_t kHostileReputation = 10;
// A line without a voice length lasts this long per character.
constexpr float kSecondsPerCharacter = 0.15f * 0.75f;
// Floor in seconds that SetNodeDuration puts under an entry's timer outside an animated cut, so
// that such a line never gets a zero timer.
constexpr float kLeastLine = 0.01f;

// Turns an id into an object, or null when there is no server, the id is invalid or the object is
// not found. The methods below keep ids and call this again after scripts have run, because a
// pointer taken earlier may no longer be good.
CQVSObject* Find(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && id != kInvalidObjectId ? server->FindServerObject(id) : nullptr;
}

bool InAnimatedCut()
{
    const CServerClientLink* const link = GetServerClientLink();
    return link != nullptr && link->IsAnimatedCutscene();
}

} // namespace

// Takes the first participant as the current player, whose gender TextOf and the display time
// estimate use. With no participants, currentPlayer and currentGender keep their earlier values.
void CQVSDialog::SetOwner(ObjectId ownerId, std::int32_t value)
{
    owner = ownerId;
    startValue = value;
    if (!participants.empty()) {
        currentPlayer = participants.front().playerCreature;
        currentGender = participants.front().gender;
    }
    // The owner runs at a raised AI level for the conversation; it moves
    // between the AI master's lists so that they stay true, and moves back
    // as the conversation is cleared. An owner in no list stays in none.
    CQVSObject* const object = Find(ownerId);
    CServerExoApp* const server = GetServerExoApp();
    if (object == nullptr || server == nullptr || server->GetAIMaster() == nullptr) {
        return;
    }
    // The level is saved even when it is not raised; raisedAiLevel tells whether the list change
    // was made. An owner at level 1 moves to 3 with 1 saved, while one already at 3 or above stays
    // where it is.
    savedAiLevel = object->aiLevel;
    if (object->aiLevel >= 0 && object->aiLevel < kConversationAiLevel &&
        server->GetAIMaster()->ChangeObjectLevel(object, kConversationAiLevel) != 0) {
        raisedAiLevel = 1;
    }
}

// Returns 0 when the condition fails. An unset condition passes without a script run, but a set
// one fails if there is no script machine.
std::int32_t CQVSDialog::CheckCondition(const CResName& condition, ObjectId self)
{
    if (!condition.IsSet()) {
        return 1;
    }
    CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
    if (machine == nullptr) {
        return 0;
    }
    // The script's own answer is read only after the run reports 1; another result goes back to
    // the caller unchanged. An answer of 7 counts as 1, and a missing answer as 0.
    const std::int32_t result = machine->RunNamedScript(condition.GetText(), self, 1);
    if (result != 1) {
        return result;
    }
    std::int32_t type = 0;
    std::int32_t value = 0;
    return machine->GetIntResult(type, value) != 0 && value != 0 ? 1 : 0;
}

void CQVSDialog::RunScript(const CResName& script, ObjectId self)
{
    CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
    if (machine != nullptr && script.IsSet()) {
        machine->RunNamedScript(script.GetText(), self, 1);
    }
}

void CQVSDialog::RunLineScript(const OneLiner& line, ObjectId self)
{
    RunScript(line.script, self);
}

// Finds the object that speaks under a tag and binds it to this conversation through
// conversationPartner. A successful call therefore has side effects: a newly bound creature is
// prepared for a command and flagged as in conversation.
ObjectId CQVSDialog::FindSpeaker(ObjectId ownerId, const CExoText& tag)
{
    CQVSObject* const ownerObject = Find(ownerId);
    if (ownerObject == nullptr) {
        return kInvalidObjectId;
    }
    ObjectId id = kInvalidObjectId;
    // The search runs once per tag while the cache holds it. A search that found nothing is stored
    // too, so that tag stays unresolved even if a matching object turns up later. Distance, area
    // and partner are still checked on each call.
    const auto cached = std::find_if(speakerCache.begin(), speakerCache.end(),
                                     [&tag](const CachedSpeaker& speaker) { return speaker.tag == tag; });
    if (cached != speakerCache.end()) {
        id = cached->id;
    } else {
        id = tag == ownerObject->tag ? ownerId : ownerObject->FindNearestObjectByTag(tag, kSpeakerRange);
        speakerCache.push_back({id, tag});
    }
    CQVSObject* const speaker = Find(id);
    if (speaker == nullptr) {
        return kInvalidObjectId;
    }
    // The squared distance is compared with the squared range, which saves a square root. A
    // speaker already bound to this owner that has moved out of range or into another area is
    // released here.
    const Vector offset = speaker->GetPosition() - ownerObject->GetPosition();
    if (speaker->GetAreaId() != ownerObject->GetAreaId() || DotProduct(offset, offset) > kSpeakerRange * kSpeakerRange) {
        if (speaker->conversationPartner == ownerId) {
            ReleaseSpeaker(id);
        }
        return kInvalidObjectId;
    }
    // Already bound to this owner, so the creature preparation below is not repeated for each line
    // it speaks.
    if (speaker->conversationPartner == ownerId) {
        return id;
    }
    if (speaker->conversationPartner != kInvalidObjectId) {
        // Talking in another conversation that still runs: busy.
        const CQVSObject* const partner = Find(speaker->conversationPartner);
        // A partner that is gone or has no dialog any more does not hold the speaker; the binding
        // is simply overwritten below.
        if (partner != nullptr && partner->GetDialog() != nullptr) {
            return kInvalidObjectId;
        }
    }
    speaker->conversationPartner = ownerId;
    if (CQVSCreature* const creature = speaker->AsServerCreature()) {
        creature->PrepareForPlayerCommand(CQVSCreature::kCommandObject);
        creature->ChangeActivityFlags(CQVSCreature::kActivityConversation, 1, 0);
    }
    return id;
}

// An empty tag, or the owner's own tag in any ASCII case, means the owner, who needs no range or
// partner check. Other tags go through FindSpeaker, so asking whether a speaker is available also
// binds it.
ObjectId CQVSDialog::AvailableSpeaker(ObjectId ownerId, const CExoText& tag)
{
    const CQVSObject* const ownerObject = Find(ownerId);
    if (tag.IsEmpty() || (ownerObject != nullptr && tag.EqualsNoCaseAscii(ownerObject->tag))) {
        return ownerObject != nullptr ? ownerId : kInvalidObjectId;
    }
    return FindSpeaker(ownerId, tag);
}

// Entries and replies name their listener by the words OWNER or PLAYER in any case, or else by a
// tag. An empty word or an unresolved tag gives the invalid id, which callers pass on and do not
// treat as a failure.
ObjectId CQVSDialog::ResolveListener(ObjectId ownerId, const CExoText& word)
{
    if (word.IsEmpty()) {
        return kInvalidObjectId;
    }
    if (word.EqualsNoCase("OWNER")) {
        return ownerId;
    }
    if (word.EqualsNoCase("PLAYER")) {
        CServerExoApp* const server = GetServerExoApp();
        return server != nullptr ? server->GetPlayerCreatureId() : kInvalidObjectId;
    }
    return FindSpeaker(ownerId, word);
}

// Picks the wording by the client's language, or 0 without a client link, and by currentGender.
// Callers must set currentGender to the right participant first.
CExoText CQVSDialog::TextOf(const CQVSDialogNode& node) const
{
    const CServerClientLink* const link = GetServerClientLink();
    CExoText text;
    node.text.ToLocText().GetStringNoCache(link != nullptr ? static_cast<int>(link->GetLanguage()) : 0, text, currentGender);
    return text;
}

// The returned pointer leads into the participants vector, so it must not be used after that
// vector has been changed. Null means that the key is unknown.
CQVSDialog::Participant* CQVSDialog::FindParticipant(std::int32_t playerKey)
{
    const auto found = std::find_if(participants.begin(), participants.end(),
                                    [playerKey](const Participant& p) { return p.playerKey == playerKey; });
    return found != participants.end() ? &*found : nullptr;
}

// Walks the starting links in order and takes the first entry whose speaker is available and whose
// condition passes. It returns that entry's index for a conversation to be run, or -1 when nothing
// fits or when the line was already played here as a bark.
std::int32_t CQVSDialog::GetStartingEntry(ObjectId ownerId)
{
    for (const CQVSDialogLink& link : startingList) {
        if (link.index >= entries.size()) {
            continue;
        }
        const CQVSDialogNode& entry = entries[link.index];
        if (AvailableSpeaker(ownerId, entry.speaker) == kInvalidObjectId || CheckCondition(link.condition, ownerId) == 0) {
            continue;
        }
        const std::size_t replyLinks = entry.links.size();
        // Two or more reply links make a real conversation without a look at the replies. With
        // noBark set, even an entry without replies is returned as one.
        if (replyLinks >= 2 || noBark != 0) {
            return static_cast<std::int32_t>(link.index);
        }
        // The index is checked before the reply is touched. A single link that points past the
        // replies leaves this null, and the entry is then handled like one with no reply.
        const CQVSDialogNode* const only =
            replyLinks == 1 && entry.links[0].index < replies.size() ? &replies[entry.links[0].index] : nullptr;
        if (only != nullptr && !only->links.empty()) {
            return static_cast<std::int32_t>(link.index);
        }
        // A line with no reply, or one reply that ends, is a bark: nobody
        // stays in the conversation.
        const CResName entryScript = entry.script;
        // Both script names are copied before ShowBark, which runs the end script. The references
        // into the node lists are not needed after that.
        const CResName replyScript = only != nullptr ? only->script : CResName();
        ShowBark(ownerId, entry);
        RunScript(entryScript, ownerId);
        RunScript(replyScript, ownerId);
        // The loop walks a copy, so the list itself may change while speakers are being released.
        // The owner is left out of the release.
        const std::vector<Participant> leaving = participants;
        for (const Participant& participant : leaving) {
            if (participant.playerCreature != ownerId) {
                ReleaseSpeaker(participant.playerCreature);
            }
        }
        participants.clear();
        return -1;
    }
    return -1;
}

// Shows one line over its speaker and closes the conversation at once. The end is marked even when
// no client link exists to show the line.
void CQVSDialog::ShowBark(ObjectId ownerId, const CQVSDialogNode& entry)
{
    if (CServerClientLink* const link = GetServerClientLink()) {
        const ObjectId speaker = AvailableSpeaker(ownerId, entry.speaker);
        link->ShowBarkWithSound(ServerToClientObjectId(speaker), TextOf(entry), entry.sound);
        if (link->TakePendingFade()) {
            link->StartFade(1, Vector{0.0f, 0.0f, 0.0f}, 0.0f, 0.5f);
        }
    }
    // This must come before RunEndScript, which would otherwise take the conversation as broken
    // off and run the abort script.
    ended = 1;
    RunEndScript(ownerId, 1);
}

// Gives the least time in whole seconds that a line stays up. The node's own delay comes first,
// then 0 for a set delayMode, then no timer in an animated cut, and last the display time of the
// text. noTimer tells "no timer" apart from a minimum of 0.
std::uint32_t CQVSDialog::NodeMinimum(const CQVSDialogNode& node, bool hasSound, bool reply, bool& noTimer) const
{
    noTimer = false;
    // For an entry, having a voice is enough to use the delay. For a reply, hasSound is ignored
    // and the kWaitForSound flag decides.
    const bool ownDelay = (node.waitFlags & CQVSDialogNode::kOwnDelay) != 0 ||
                          (reply ? (node.waitFlags & CQVSDialogNode::kWaitForSound) != 0 : hasSound);
    if (ownDelay) {
        return node.delay;
    }
    if (node.delayMode != -1) {
        return 0;
    }
    if (InAnimatedCut()) {
        noTimer = true;
        return 0;
    }
    const CServerClientLink* const link = GetServerClientLink();
    const float display =
        node.text.ToLocText().GetDisplayTime(link != nullptr ? static_cast<int>(link->GetLanguage()) : 0, currentGender);
    // The value is checked and capped before the cast, since converting a NaN, negative or too
    // large float to an unsigned integer is undefined. The fraction is dropped: 7.9 becomes 7.
    return std::isfinite(display) && display > 0.0f ? static_cast<std::uint32_t>(std::min(display, 86400.0f)) : 0;
}

// Sets the owner's line timer to the longer of an estimate and the minimum. With no participants,
// a linked line of 20 characters gives 20 * 0.1125 = 2.25 seconds; a minimum of 4 raises that to
// 4. With participants present the estimate stays 0, so the minimum or the floor decides.
void CQVSDialog::SetNodeDuration(CQVSObject& ownerObject, const CQVSDialogNode& node, std::uint32_t minimum,
                                 std::int32_t hasLinks, std::int32_t reply)
{
    float seconds = 0.0f;
    if (hasLinks != 0 && participants.empty()) {
        // With no one to show it to, the line lasts as long as it would
        // take to say: the estimate of its length in characters, as no
        // voice length is known.
        seconds = static_cast<float>(TextOf(node).Length()) * kSecondsPerCharacter;
    }
    if (!InAnimatedCut() && reply == 0) {
        seconds = std::max(seconds, kLeastLine);
    }
    // The comparison uses whole seconds, so 2.25 against a minimum of 2 stays 2.25 and is not cut
    // back.
    if (static_cast<std::uint32_t>(seconds) < minimum) {
        seconds = static_cast<float>(minimum);
    }
    ownerObject.SetConversationLineTimer(seconds);
}

// Moves a quest forward and stamps it with the world's day and time. Nothing happens without a
// quest name, a journal or a participant who is a creature.
void CQVSDialog::UpdateQuest(const CExoText& quest, std::uint32_t entry, ObjectId participant)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSQuestJournal* const journal = GetServerJournal();
    if (quest.IsEmpty() || server == nullptr || journal == nullptr || server->FindCreature(participant) == nullptr) {
        return;
    }
    // A quest never moves back or repeats a state, so showing an old line again pays no
    // experience. Both sides are widened to 64 bits so that a negative state and a large unsigned
    // entry compare correctly.
    if (static_cast<std::int64_t>(journal->GetQuestState(quest)) >= static_cast<std::int64_t>(entry)) {
        return;
    }
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    if (CQVWorldClock* const clock = server->GetMainClock()) {
        clock->CurrentDayAndTime(day, time);
    }
    // The entry is capped at the largest signed value so that it cannot turn negative: 4000000000
    // is stored as 2147483647.
    const std::int32_t state = static_cast<std::int32_t>(std::min<std::uint32_t>(entry, 0x7FFFFFFF));
    journal->SetQuestState(quest, state, false);
    journal->SetQuestDate(quest, day, false);
    journal->SetQuestTime(quest, time, false);
    const std::int32_t experience = journal->GetQuestXP(quest);
    if (experience > 0) {
        server->GetPartyState().AwardPartyExperience(experience, 1);
        if (CServerClientLink* const link = GetServerClientLink()) {
            link->AddStatusSummaryEvent(CQVSPartyState::kStatusExperience, experience);
        }
    }
}

// Skips nodes with no plot row or no positive share; the negated test also rejects NaN. The share
// becomes a percentage rounded up, so 0.125 gives 12.5 and then 13.
void CQVSDialog::AwardPlotExperience(const CQVSDialogNode& node)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || node.plotIndex == -1 || !(node.plotXPPercentage > 0.0f)) {
        return;
    }
    const float percent = std::ceil(std::min(node.plotXPPercentage, 1.0e6f) * 100.0f);
    server->GetPartyState().AwardPlotXPByRow(node.plotIndex, percent);
}

// Shows one entry to the participants and starts its timer. Returns 0 if the entry cannot be run.
// Otherwise it returns 1, and outcome tells whether the line was shown or is still waiting.
std::int32_t CQVSDialog::RunEntry(ObjectId ownerId, std::int32_t playerKey, std::int32_t index, std::int32_t& outcome)
{
    outcome = 0;
    CQVSObject* ownerObject = Find(ownerId);
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size() || ownerObject == nullptr) {
        return 0;
    }
    // The entry, and the participant list below, are copied so that changes made while sending or
    // by scripts cannot pull them away mid-use.
    const CQVSDialogNode entry = entries[static_cast<std::size_t>(index)];
    const ObjectId speaker = AvailableSpeaker(ownerId, entry.speaker);
    if (speaker == kInvalidObjectId) {
        return 0;
    }
    const ObjectId listener = ResolveListener(ownerId, entry.listener);
    waitingForReply = 0;
    const std::vector<Participant> shownTo = participants;
    for (const Participant& participant : shownTo) {
        // A key of -1 addresses all participants; another key limits the line to that one.
        if (playerKey != -1 && participant.playerKey != playerKey) {
            continue;
        }
        if (SendEntry(participant.playerKey, ownerId, speaker, listener, participant.playerCreature, participant.gender,
                      entry) == kOutcomeWaiting) {
            // Waiting leaves before the plot award, voice, timer and script, so none of these has
            // happened yet and currentEntry still names the earlier entry.
            outcome = kOutcomeWaiting;
            return 1;
        }
        UpdateQuest(entry.quest, entry.questEntry, participant.playerCreature);
    }
    AwardPlotExperience(entry);
    const bool hasSound = HasVoice(speaker, entry);
    if (hasSound) {
        if (CServerClientLink* const link = GetServerClientLink()) {
            link->PlayConversationVoiceOver(ServerToClientObjectId(speaker), entry.sound);
        }
    }
    if (!participants.empty()) {
        currentSpeaker = speaker;
    }
    bool noTimer = false;
    const std::uint32_t minimum = NodeMinimum(entry, hasSound, false, noTimer);
    // The owner is looked up afresh because sending and the journal and plot updates came in
    // between.
    if ((ownerObject = Find(ownerId)) == nullptr) {
        return 0;
    }
    if (noTimer) {
        ownerObject->SetConversationLineTimer(0.0f);
    } else {
        SetNodeDuration(*ownerObject, entry, minimum, entry.links.empty() ? 0 : 1, 0);
    }
    ownerObject->conversation.waitFlags = entry.waitFlags;
    RunScript(entry.script, ownerId);
    // CollectReplies and SelectReply read the links of currentEntry, so it must name this entry
    // before the pending replies are collected.
    currentEntry = static_cast<std::uint32_t>(index);
    // The replies follow once the line is over: the owner's next update
    // collects them.
    if ((ownerObject = Find(ownerId)) != nullptr) {
        ownerObject->conversation.replyPending = 1;
        ownerObject->conversation.pendingReplyIndex = -1;
    }
    outcome = kOutcomeShown;
    return 1;
}

// Sends the current entry again with the speaker already chosen and restarts its timer. It does
// not itself repeat the quest update, plot award, voice or script, which belong to the first
// showing.
std::int32_t CQVSDialog::ShowEntryAgain(ObjectId ownerId)
{
    CQVSObject* const ownerObject = Find(ownerId);
    if (currentEntry >= entries.size() || ownerObject == nullptr) {
        return 0;
    }
    const CQVSDialogNode entry = entries[currentEntry];
    const ObjectId listener = ResolveListener(ownerId, entry.listener);
    for (const Participant& participant : std::vector<Participant>(participants)) {
        SendEntry(participant.playerKey, ownerId, currentSpeaker, listener, participant.playerCreature,
                  participant.gender, entry);
    }
    bool noTimer = false;
    const std::uint32_t minimum = NodeMinimum(entry, false, false, noTimer);
    if (noTimer) {
        ownerObject->SetConversationLineTimer(0.0f);
    } else {
        SetNodeDuration(*ownerObject, entry, minimum, entry.links.empty() ? 0 : 1, 0);
    }
    ownerObject->conversation.replyPending = 1;
    ownerObject->conversation.pendingReplyIndex = -1;
    return 1;
}

// Builds each participant's reply list from the links of the current entry and sends it. Returns 0
// when there is no valid entry or owner, or when a list could not be sent.
std::int32_t CQVSDialog::CollectReplies(ObjectId ownerId, std::int32_t playerKey)
{
    CQVSObject* const ownerObject = Find(ownerId);
    if (currentEntry >= entries.size() || ownerObject == nullptr) {
        return 0;
    }
    const CQVSDialogNode& entry = entries[currentEntry];
    const bool nobody = participants.empty();
    std::vector<Participant> listedTo = participants;
    // With nobody listening, one made-up participant with key -1 lets the same loop test the
    // conditions and build the list.
    if (nobody) {
        listedTo.push_back({currentPlayer, ownerId, currentGender, -1});
    }
    for (const Participant& participant : listedTo) {
        if (!nobody && playerKey != -1 && participant.playerKey != playerKey) {
            continue;
        }
        currentPlayer = participant.playerCreature;
        currentGender = participant.gender;
        std::vector<CQVSDialogNode> active;
        std::vector<CQVSDialogNode> inactive;
        for (std::size_t position = 0; position < entry.links.size(); ++position) {
            const CQVSDialogLink& link = entry.links[position];
            if (link.index >= replies.size()) {
                continue;
            }
            const bool passes = CheckCondition(link.condition, ownerId) != 0;
            if (passes || link.displayInactive != 0) {
                CQVSDialogNode copy = replies[link.index];
                // The position among the entry's links is kept, not the reply's index, because
                // SelectReply finds the reply by link position after the list has been reordered.
                copy.shownPosition = static_cast<std::int32_t>(position);
                (passes ? active : inactive).push_back(std::move(copy));
            }
        }
        const auto activeCount = static_cast<std::int32_t>(active.size());
        const auto inactiveCount = static_cast<std::int32_t>(inactive.size());
        std::vector<CQVSDialogNode> list = std::move(active);
        // Inactive replies follow the active ones in reverse order. With links 0 to 3 where 1 and
        // 3 fail but are displayed, the list reads 0, 2, 3, 1.
        list.insert(list.end(), inactive.rbegin(), inactive.rend());
        if (list.empty()) {
            ended = 1;
            list.emplace_back();
        } else if (activeCount == 1 && list.front().links.empty()) {
            // A single available reply that leads nowhere means this is the last choice, so the
            // end is marked before the list is sent.
            ended = 1;
        }
        if (nobody) {
            // With no one to choose, the first reply is taken at once.
            ownerObject->SelectConversationReply(-1, list.front().shownPosition, 0,
                                                 static_cast<std::int32_t>(currentEntry), 0);
            return 1;
        }
        // Cleared before sending, since SelectReply ignores an unforced choice unless currentReply
        // is -1.
        currentReply = -1;
        if (SendReplies(participant.playerKey, ownerId, participant.playerCreature, participant.gender, list,
                        activeCount, inactiveCount, currentEntry, ended) == 0) {
            return 0;
        }
    }
    waitingForReply = 1;
    currentReply = -1;
    return 1;
}

// Applies a chosen reply and moves on to the next entry. Returns 0 when the conversation is over,
// and 1 when it goes on or the choice was ignored.
std::int32_t CQVSDialog::SelectReply(std::int32_t playerKey, ObjectId ownerId, std::int32_t linkPosition,
                                     std::int32_t force, std::int32_t entryIndex, std::int32_t noDuration)
{
    Participant* chooser = nullptr;
    if (!participants.empty()) {
        chooser = FindParticipant(playerKey);
        if (chooser == nullptr) {
            return 1;
        }
    }
    // Drops a second choice for the same list and a late one for an earlier entry. With
    // currentEntry at 5, a choice made for entry 4 changes nothing.
    if (force == 0 && (currentReply != -1 || entryIndex < 0 || static_cast<std::uint32_t>(entryIndex) != currentEntry)) {
        return 1;
    }
    if (chooser != nullptr) {
        currentPlayer = chooser->playerCreature;
        currentGender = chooser->gender;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (force != 0) {
        // The chooser walks away; the conversation may end (and this
        // object go) with it.
        CQVSCreature* const creature = server != nullptr ? server->FindCreature(currentPlayer) : nullptr;
        if (creature != nullptr) {
            creature->ChangeActivityFlags(CQVSCreature::kActivityConversation, 0, 0);
        }
        return 1;
    }
    // The empty reply (position -1) and a position past the links end the
    // conversation.
    if (linkPosition < 0 || currentEntry >= entries.size() ||
        static_cast<std::size_t>(linkPosition) >= entries[currentEntry].links.size() ||
        (!participants.empty() && Find(currentPlayer) == nullptr)) {
        return 0;
    }
    const CQVSDialogLink link = entries[currentEntry].links[static_cast<std::size_t>(linkPosition)];
    if (link.index >= replies.size()) {
        return 0;
    }
    const CQVSDialogNode reply = replies[link.index];
    // From here on, further unforced choices are ignored until the next reply list resets this.
    currentReply = linkPosition;
    const ObjectId listener = ResolveListener(ownerId, reply.listener);
    CServerClientLink* const client = GetServerClientLink();
    const std::vector<Participant> told = participants;
    for (const Participant& participant : told) {
        // The chooser already knows the reply, so its text goes only to the others; the quest
        // update below runs for each participant.
        if (participant.playerKey != playerKey && client != nullptr) {
            client->ShowChosenConversationReply(participant.playerKey, TextOf(reply),
                                                ServerToClientObjectId(listener));
        }
        UpdateQuest(reply.quest, reply.questEntry, participant.playerCreature);
    }
    AwardPlotExperience(reply);
    lastListener = currentPlayer;
    CQVSObject* ownerObject = Find(ownerId);
    if (noDuration == 0 && ownerObject != nullptr) {
        bool noTimer = false;
        const std::uint32_t minimum = NodeMinimum(reply, false, true, noTimer);
        if (noTimer) {
            ownerObject->SetConversationLineTimer(0.0f);
        } else {
            SetNodeDuration(*ownerObject, reply, minimum, reply.links.empty() ? 0 : 1, 1);
        }
        ownerObject->conversation.waitFlags = InAnimatedCut() ? 0 : reply.waitFlags;
    }
    RunScript(reply.script, ownerId);
    // The first following entry with an available speaker and a passing condition is run. This
    // comes after the reply's script, so its conditions can depend on what that script did.
    for (const CQVSDialogLink& next : reply.links) {
        if (next.index >= entries.size() || AvailableSpeaker(ownerId, entries[next.index].speaker) == kInvalidObjectId ||
            CheckCondition(next.condition, ownerId) == 0) {
            continue;
        }
        if ((ownerObject = Find(ownerId)) != nullptr) {
            ownerObject->RunConversationNode(static_cast<std::int32_t>(next.index));
        }
        return 1;
    }
    ended = 1;
    // No entry can follow, so both flags are set. With ended set, RunEndScript takes the end
    // script and not the abort script.
    finished = 1;
    return 0;
}

void CQVSDialog::RunEndScript(ObjectId ownerId, std::int32_t bark)
{
    if (ended == 0 || endScriptRun != 0) {
        RunScript(abortScript, ownerId);
        return;
    }
    // Set before the script runs, so a call made from inside it does not start the end script a
    // second time.
    endScriptRun = 1;
    RunScript(endScript, ownerId);
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const ownerObject = Find(ownerId);
    if (server == nullptr || ownerObject == nullptr) {
        return;
    }
    const auto runOwnEndScript = [server](ObjectId id) {
        if (CQVSCreature* const creature = server->FindCreature(id)) {
            creature->RunEndDialogueScript();
        } else if (CQVSPlaceable* const placeable = server->FindPlaceable(id)) {
            placeable->EndConversation();
        }
    };
    // A bark concerns only its owner. After a full conversation, the creatures and placeables in
    // the owner's area each get their own end handling.
    if (bark != 0) {
        runOwnEndScript(ownerId);
        return;
    }
    if (const CQVSArea* const area = ownerObject->LookUpArea()) {
        const std::vector<ObjectId> ids = area->GetObjectIds();
        for (const ObjectId id : ids) {
            runOwnEndScript(id);
        }
    }
}

// Returns 1 while the conversation still has participants to go on with, and 0 when it should end.
// The last participant is not erased; 0 is returned with the list unchanged.
std::int32_t CQVSDialog::RemoveParticipant(ObjectId participant)
{
    const auto found = std::find_if(participants.begin(), participants.end(),
                                    [participant](const Participant& p) { return p.playerCreature == participant; });
    if (found == participants.end()) {
        return participants.empty() ? 0 : 1;
    }
    if (participants.size() == 1) {
        return 0;
    }
    // Must be read before the erase, which invalidates the iterator. If the current player left,
    // the first remaining participant takes over together with its gender.
    const bool wasCurrent = found->playerCreature == currentPlayer;
    participants.erase(found);
    if (wasCurrent) {
        currentPlayer = participants.front().playerCreature;
        currentGender = participants.front().gender;
    }
    return 1;
}

// Clears the actions of creatures in the owner's area that are hostile to the player, and halts
// them on the client as well. A reputation of 10 is halted and 11 is not; the player and
// player-controlled creatures are skipped.
void CQVSDialog::HaltHostileCreatures()
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const ownerObject = Find(owner);
    const CQVSArea* const area = ownerObject != nullptr ? ownerObject->LookUpArea() : nullptr;
    if (server == nullptr || area == nullptr) {
        return;
    }
    const ObjectId player = server->GetPlayerCreatureId();
    CServerClientLink* const link = GetServerClientLink();
    const std::vector<ObjectId> ids = area->GetObjectIds();
    for (const ObjectId id : ids) {
        CQVSCreature* const creature = server->FindCreature(id);
        if (creature == nullptr || creature->IsPlayerControlled() || id == player ||
            creature->GetReputationToward(player) > kHostileReputation) {
            continue;
        }
        creature->ClearActionQueue(0);
        if (link != nullptr) {
            link->HaltClientObject(ServerToClientObjectId(id));
        }
    }
}

void CQVSDialog::Refresh()
{
    HaltHostileCreatures();
}

// Finds the first starting entry that the owner can say alone: empty speaker tag, passing
// condition and no replies. Only the line's data is filled in; its script waits for RunLineScript.
// When this returns false, line is left untouched.
bool CQVSDialog::GetOneLiner(ObjectId ownerId, OneLiner& line)
{
    for (const CQVSDialogLink& link : startingList) {
        if (link.index >= entries.size()) {
            continue;
        }
        const CQVSDialogNode& entry = entries[link.index];
        if (!entry.speaker.IsEmpty() || CheckCondition(link.condition, ownerId) == 0 || !entry.links.empty()) {
            continue;
        }
        line.text = TextOf(entry);
        line.sound = entry.sound;
        line.script = entry.script;
        line.entry = static_cast<std::int32_t>(link.index);
        return true;
    }
    return false;
}
