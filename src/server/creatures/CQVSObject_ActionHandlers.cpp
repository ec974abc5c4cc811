// The action handlers every kind of server object runs: timed animations,
// speech, channel codes and barks, waiting, pausing and resuming a
// conversation and starting one. A creature actor walks to its partner
// first: the handler queues its own entry again at the front with the walk
// steps in front of it and answers done, so the walk runs next.
#include <cmath>
#include <utility>

#include "resources/CTlkTable.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/ActionParameterChecks.h"
#include "server/creatures/CQVSActionHandlerTable.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSObject_ActionSupport.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSObject.h"
#include "server/world/FixedObjectEvents.h"

namespace ObjectActions {

namespace {

// Animation action parameters.
constexpr std::uint32_t kAnimationId = 0;
constexpr std::uint32_t kAnimationSpeed = 1;
constexpr std::uint32_t kAnimationDuration = 2;
// The last three slots are notes the handler keeps for itself: PlayAnimation writes them back into
// the entry so that its next pass knows whether the start time is stamped and the sound is dealt
// with.
constexpr std::uint32_t kAnimationFirstRun = 3;
constexpr std::uint32_t kAnimationSoundDone = 4;
constexpr std::uint32_t kAnimationSoundDelay = 5;
// Durations from this many seconds on drop the same animation queued
// behind them.
constexpr float kLongAnimationSeconds = 30.0f;
// Stands in when no positive length is known, so that the animation still comes to an end.
constexpr float kUnknownAnimationMs = 1000.0f;
constexpr std::int32_t kAnimationCombatReady = 10001;
// The sound group the interface's one-shot sounds play in.
constexpr std::int32_t kInterfaceSoundGroup = 22;

// Channel codes reach these squared distances.
constexpr float kChannelNearbySquared = 1000.0f;
// As plain distances the two limits are about 31.6 and 1.7 units.
constexpr float kChannelCloseSquared = 3.0f;
constexpr std::uint8_t kChannelNearby = 8;
constexpr std::uint8_t kChannelEveryone = 9;
constexpr std::uint8_t kChannelClose = 10;
// A reach of 1000 units, still within the speaker's area.
constexpr float kBroadcastSquared = 1000000.0f;

// The activity bit speech and conversations clear, and the activity lock
// bit a paused conversation holds.
constexpr std::uint32_t kActivitySpeechClears = 0x1;
constexpr std::uint32_t kConversationLock = 0x4;
constexpr std::int32_t kInterruptForAction = 2;

// Conversation start parameters.
constexpr std::uint32_t kTalkPartner = 0;
constexpr std::uint32_t kTalkDialog = 1;
constexpr std::uint32_t kTalkValue = 2;
constexpr std::uint32_t kTalkApproach = 3;
constexpr std::uint32_t kTalkStay = 4;
// Filled in by GatherPartyForConversation. An id here that resolves to an object sends
// StartConversation down its second branch, where the two change places. It is also the highest
// index, which the padding of the parameters relies on.
constexpr std::uint32_t kTalkSubstitute = 5;
// Squared, so 10 units; the approach range below is a plain distance and is squared where it is
// compared.
constexpr float kTalkWalkSquared = 100.0f;
constexpr float kTalkApproachRange = 1.0f;
constexpr float kGatherSquared = 900.0f;
constexpr float kTalkFadeSeconds = 0.75f;
constexpr std::uint16_t kScriptEventHeardSpeech = 7;

// The sound a lock or mine animation of the player's creature plays, and
// when into the animation it plays.
const char* AnimationSound(std::int32_t animation)
{
    switch (animation) {
    case 10132:
    case 10134:
    case 10135:
    case 10141:
        return "gui_minedisarm";
    case 10128:
    case 10131:
        return "gui_lockpick";
    case 10140:
        return "gui_minearm";
    default:
        return nullptr;
    }
}

// Milliseconds into the animation, or -1 for one without a sound. The cases must cover the same
// animations as AnimationSound: PlayAnimation takes -1 to mean that there is nothing left to play.
std::int32_t AnimationSoundDelay(std::int32_t animation)
{
    switch (animation) {
    case 10132:
    case 10134:
    case 10135:
    case 10140:
    case 10141:
        return 750;
    case 10128:
    case 10131:
        return 250;
    default:
        return -1;
    }
}

// Creatures and placeables play the fire-and-forget ranges once; other
// objects as the client's animation table says.
bool IsOneShotAnimation(const CQVSObject& object, std::int32_t animation)
{
    const std::uint8_t type = object.GetObjectType();
    if (type == kObjectTypeCreature || type == kObjectTypePlaceable) {
        // Both ends of each range count: 1127 plays once, 1128 does not.
        return (animation >= 1000 && animation <= 1127) || (animation >= 1200 && animation <= 1327);
    }
    const CServerClientLink* const link = GetServerClientLink();
    // Without a client link the animation counts as looping, so a positive duration decides its
    // end.
    return link != nullptr && link->IsOneShotAnimation(object.GetId(), animation);
}

// Speech ends the creature's other activities.
void InterruptForSpeech(CQVSObject& object)
{
    if (CQVSCreature* const creature = object.AsServerCreature()) {
        creature->InterruptActivities(kInterruptForAction);
        creature->ChangeActivityFlags(kActivitySpeechClears, 0, 0);
    }
}

// Calls the sender for each player whose controlled object is in the
// speaker's area within the squared distance.
template <typename Send>
void ForPlayersNear(const CQVSObject& speaker, float squared, Send send)
{
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = GetServerAppCore();
    if (server == nullptr || core == nullptr) {
        return;
    }
    for (const auto& player : core->GetPlayers()) {
        const CQVSObject* const listener = server->FindServerObject(player->GetControlledObject());
        // A speaker in no area reaches nobody. Without the first test, a listener that is also in
        // no area would match it, because both would hold the invalid id.
        if (listener != nullptr && speaker.GetAreaId() != kInvalidObjectId &&
            listener->GetAreaId() == speaker.GetAreaId() &&
            DistanceSquared(listener->GetPosition(), speaker.GetPosition()) <= squared) {
            send(*player);
        }
    }
}

bool IsPartyFormationMember(ObjectId id)
{
    const CServerClientLink* const link = GetServerClientLink();
    if (link == nullptr) {
        return false;
    }
    for (const ObjectId member : link->GetPartyMemberIds()) {
        if (member == id) {
            return true;
        }
    }
    return false;
}

void SetConversationPending(bool pending)
{
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->SetConversationPending(pending);
    }
}

// Each refusal that ends a start for good goes through here, so that the pending flag raised by an
// earlier pass does not stay set.
std::int32_t FailConversation()
{
    SetConversationPending(false);
    return kActionFailed;
}

// The party gathers for a conversation a member was asked into: every
// member stops, those far from the leader are set down at their follow
// points, the screen fades and input goes; the controlled creature then
// starts the conversation with the leader speaking in its place.
void GatherPartyForConversation(CQVSObject& leader, CQVSCreature& controlled, const CQVSQueuedAction& entry)
{
    CServerExoApp* const server = GetServerExoApp();
    CServerClientLink* const link = GetServerClientLink();
    if (server == nullptr || link == nullptr) {
        return;
    }
    for (const ObjectId id : link->GetPartyMemberIds()) {
        CQVSCreature* const member = server->FindCreature(id);
        if (member == nullptr) {
            continue;
        }
        link->HaltClientObject(ServerToClientObjectId(id));
        // This has to come before the conversation is queued at the end of the function: the
        // controlled creature can be one of these members, and clearing later would drop its new
        // entry.
        member->ClearActionQueue(1);
        Vector followPoint;
        Vector spot;
        // 900 is 30 units squared. A member is moved only if a follow point exists and a free spot
        // is found near it; otherwise it stays where it stopped. The leader itself is not moved.
        if (member != &leader && DistanceSquared(member->GetPosition(), leader.GetPosition()) >= kGatherSquared &&
            link->GetFormationFollowPoint(id, followPoint) &&
            server->FindPlacementNear(spot, id, 0, followPoint, 0.0f)) {
            member->SetPosition(spot, 1, 0);
        }
    }
    link->StartFade(0, Vector{0.0f, 0.0f, 0.0f}, 0.0f, kTalkFadeSeconds);
    link->SetInputActive(0, 1);
    std::vector<CQVSActionParameter> parameters = CopyParameters(entry);
    // The entry may have been queued with fewer parameters, so zeros fill it up to six before slot
    // 5 is written. With three parameters, three zeros are added, and the approach and stay slots
    // then hold 0.
    while (parameters.size() <= kTalkSubstitute) {
        parameters.push_back(CQVSActionParameter::Int(0));
    }
    // Despite the parameter's name, this is the party member whose own start was handed over, not
    // the creature the player controls.
    parameters[kTalkSubstitute] = CQVSActionParameter::Object(leader.GetId());
    controlled.QueueActionAtFront(kActionStartConversation, CQVSObject::kNewGroup, std::move(parameters));
}

// The script event that starts the conversation on the partner's side.
void PostConversationStart(const CQVSObject& actor, ObjectId partner, const CQVSQueuedAction& entry)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return;
    }
    CExoText dialog;
    std::int32_t value = 0;
    std::int32_t stay = 0;
    entry.GetText(kTalkDialog, dialog);
    entry.GetInt(kTalkValue, value);
    entry.GetInt(kTalkStay, stay);
    auto* event = new CScriptEventData();
    event->eventType = kScriptEventHeardSpeech;
    // The positions are a fixed layout for the receiver: request kind, -1, the entry's value and
    // the stay flag as integers 0 to 3, and the dialog name as text 0.
    event->SetInt(0, FixedObjectEvents::kTalkRequestPieces);
    event->SetInt(1, -1);
    event->SetInt(2, value);
    event->SetInt(3, stay);
    event->SetText(0, dialog);
    PostScriptEvent(actor.GetId(), partner, event);
}

} // namespace

// A downed party member counts as not alive even though it is not dead, so the handlers that ask
// here refuse it as an actor or a partner.
bool IsAlive(const CQVSObject& object)
{
    return object.IsDead() == 0 && CQVSCreature::IsDownedPartyMember(&object) == 0;
}

// On false the two outputs are left untouched, so callers must test the result before using them.
bool WorldNow(std::uint32_t& day, std::uint32_t& time)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || server->GetMainClock() == nullptr) {
        return false;
    }
    server->GetMainClock()->CurrentDayAndTime(day, time);
    return true;
}

// Answers 0 both when there is no clock and when the clock refuses the difference. A timed action
// then looks as if it had just begun and goes on, rather than ending early.
std::uint32_t MillisecondsSince(std::uint32_t day, std::uint32_t time)
{
    CServerExoApp* const server = GetServerExoApp();
    std::uint32_t nowDay = 0;
    std::uint32_t nowTime = 0;
    std::uint32_t days = 0;
    std::uint32_t ms = 0;
    if (!WorldNow(nowDay, nowTime)) {
        return 0;
    }
    const CQVWorldClock& clock = *server->GetMainClock();
    if (clock.DiffDayTimes(nowDay, nowTime, day, time, days, ms) == CQVWorldClock::kRefused) {
        return 0;
    }
    // The product is formed in 64 bits because days times milliseconds can pass the 32-bit range.
    // Anything above about 49.7 real days of milliseconds is held at the maximum instead of
    // wrapping round to a small number.
    const std::uint64_t total = std::uint64_t{days} * clock.GetMsPerDay() + ms;
    return total > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(total);
}

std::vector<CQVSActionParameter> CopyParameters(const CQVSQueuedAction& entry)
{
    return ActionEntry::Copy(entry);
}

// The new entry is a copy, so changes made to the entry's parameters before this call carry over
// to the next pass and later ones do not. Steps meant to run before it must be queued at the front
// after it.
void Requeue(CQVSObject& object, const CQVSQueuedAction& entry, std::uint16_t group)
{
    object.QueueActionAtFront(entry.type, group, CopyParameters(entry));
}

// The walk stays in the walker's present area; fields not set here keep the defaults of
// MoveRequest.
CQVSCreature::MoveRequest MoveTo(const CQVSObject& walker, const Vector& point, ObjectId goalObject,
                                 std::int32_t run, float range)
{
    CQVSCreature::MoveRequest request;
    request.point = point;
    request.areaId = walker.GetAreaId();
    request.goalObject = goalObject;
    request.run = run;
    request.range = range;
    return request;
}

// Runs once per pass until the time is up. The first pass stamps the start time on the object;
// later passes measure from that stamp, and the entry's own slots carry the rest of the state
// between them.
std::int32_t PlayAnimation(CQVSObject& object, CQVSQueuedAction& entry)
{
    std::int32_t animation = 0;
    float speed = 1.0f;
    float duration = 0.0f;
    std::int32_t firstRun = 0;
    std::int32_t soundDone = 1;
    std::int32_t soundDelay = 0;
    // Animation, speed and duration are required, while the three slots read below are optional.
    // An object that dies midway fails on its next pass.
    if (!entry.GetInt(kAnimationId, animation) || !entry.GetFloat(kAnimationSpeed, speed) ||
        !entry.GetFloat(kAnimationDuration, duration) || !IsAlive(object)) {
        return kActionFailed;
    }
    entry.GetInt(kAnimationFirstRun, firstRun);
    entry.GetInt(kAnimationSoundDone, soundDone);
    entry.GetInt(kAnimationSoundDelay, soundDelay);
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    if (!WorldNow(day, time)) {
        return kActionFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    const bool playerCreature = server->GetPlayerCreatureId() == object.GetId();
    // The flag is used up here. If it stayed 1, each pass would stamp a new start and the elapsed
    // time would never grow.
    if (firstRun == 1) {
        object.SetAnimationStartTime(day, time);
        firstRun = 0;
        soundDone = 0;
        soundDelay = 0;
        if (playerCreature) {
            // For example, 10128 gives 250 and waits for its sound, while an animation missing
            // from the table gives -1 and is marked as done at once. Other objects than the
            // player's creature keep a delay of 0 and play nothing below.
            soundDelay = AnimationSoundDelay(animation);
            if (soundDelay < 0) {
                soundDone = 1;
                soundDelay = 0;
            }
        }
    }
    std::uint32_t startDay = 0;
    std::uint32_t startTime = 0;
    object.GetAnimationStartTime(startDay, startTime);
    const std::uint32_t elapsed = MillisecondsSince(startDay, startTime);

    // Only neighbours are merged: the first entry of another type, animation or speed ends the
    // loop, and equal ones beyond it stay queued. The duration of the dropped entries is not
    // looked at.
    if (duration >= kLongAnimationSeconds) {
        // The same long animation queued again behind this one goes.
        while (true) {
            // The queue is fetched anew each time round because dropping the head leaves the
            // previous reference to it stale.
            const auto& queue = object.GetActionQueue();
            if (queue.empty()) {
                break;
            }
            const CQVSQueuedAction& next = queue.front();
            std::int32_t nextAnimation = 0;
            float nextSpeed = 0.0f;
            if (next.type != kActionPlayAnimation || !next.GetInt(kAnimationId, nextAnimation) ||
                !next.GetFloat(kAnimationSpeed, nextSpeed) || nextAnimation != animation || nextSpeed != speed) {
                break;
            }
            object.DropHeadAction();
        }
    }

    const CServerClientLink* const link = GetServerClientLink();
    float length = link != nullptr ? link->GetAnimationLength(object.GetId(), animation) : 0.0f;
    // Written as a negation so that a length that is not a number also gets the fallback.
    if (!(length > 0.0f)) {
        length = kUnknownAnimationMs;
    }
    float end = 0.0f;
    // A looping animation with a duration of 3 ends at 3000 ms whatever its speed. A one-shot
    // ignores the duration and takes its length over the speed: 1000 ms at speed 2 ends at 500.
    // The absolute value serves animations played backwards, and speed 0 skips the division.
    if (duration > 0.0f && !IsOneShotAnimation(object, animation)) {
        end = duration * 1000.0f;
    } else {
        end = speed != 0.0f ? length / std::fabs(speed) : length;
    }

    // Tested ahead of the end of the animation, so a sound whose moment falls between two passes
    // is still played on the last one. Marking it as done first keeps it to a single play.
    if (soundDone == 0 && elapsed >= static_cast<std::uint32_t>(std::max(soundDelay, 0))) {
        soundDone = 1;
        const char* const sound = AnimationSound(animation);
        if (playerCreature && sound != nullptr) {
            if (CServerClientLink* const sounds = GetServerClientLink()) {
                sounds->PlaySoundOneShot(CExoText(sound), kInterfaceSoundGroup);
            }
        }
    }
    // Must happen before either return below; otherwise the next pass would read the old values
    // and start over.
    entry.SetParameter(kAnimationFirstRun, CQVSActionParameter::Int(firstRun));
    entry.SetParameter(kAnimationSoundDone, CQVSActionParameter::Int(soundDone));
    entry.SetParameter(kAnimationSoundDelay, CQVSActionParameter::Int(soundDelay));

    // The animation is set again on each pass, so a change made by something else in between does
    // not last while this action runs.
    if (static_cast<float>(elapsed) < end) {
        object.animationParameter = speed;
        object.ChangeAnimation(animation);
        return kActionInProgress;
    }
    // Only creatures go back to the ready stance and normal speed; other objects keep the last
    // animation they were given.
    if (object.AsServerCreature() != nullptr) {
        object.animationParameter = 1.0f;
        object.ChangeAnimation(kAnimationCombatReady);
    }
    return kActionDone;
}

// Measures from the start time the object holds for its current action, so nothing is stored in
// the entry. A wait of 2.5 ends once 2500 ms have passed, and one of zero or less is done on its
// first pass.
std::int32_t Wait(CQVSObject& object, CQVSQueuedAction& entry)
{
    float seconds = 0.0f;
    if (!entry.GetFloat(0, seconds) || !IsAlive(object)) {
        return kActionFailed;
    }
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    object.GetActionStartTime(day, time);
    return static_cast<float>(MillisecondsSince(day, time)) < seconds * 1000.0f ? kActionInProgress : kActionDone;
}

std::int32_t SpeakString(CQVSObject& object, CQVSQueuedAction& entry)
{
    CExoText text;
    if (!entry.GetText(0, text)) {
        return kActionFailed;
    }
    // The chat type is the low byte of the second parameter; talk without
    // one.
    std::int32_t chatType = CQVSMessage::kChatTalk;
    entry.GetInt(1, chatType);
    InterruptForSpeech(object);
    if (CQVSMessage* const messages = GetServerMessages()) {
        // Only the low byte counts: 0x102 is sent as type 2.
        messages->SendChatMessageByType(static_cast<std::uint8_t>(chatType & 0xFF), object.GetId(), text, -1,
                                        CExoText());
    }
    return kActionDone;
}

// Sends a string reference rather than text. The speaker's activities are interrupted before the
// channel is looked at, so an unknown channel sends nothing yet still has that effect and answers
// done.
std::int32_t SendChannelCode(CQVSObject& object, CQVSQueuedAction& entry)
{
    std::int32_t code = 0;
    std::int32_t channelWord = 0;
    if (!entry.GetInt(0, code) || !entry.GetInt(1, channelWord)) {
        return kActionFailed;
    }
    InterruptForSpeech(object);
    // The upper bits are dropped: 0x109 becomes 9 and reaches all players, wherever they are.
    const auto channel = static_cast<std::uint8_t>(channelWord & 0xFF);
    CServerAppCore* const core = GetServerAppCore();
    CQVSMessage* const messages = GetServerMessages();
    if (core == nullptr || messages == nullptr) {
        return kActionDone;
    }
    const auto send = [&](const CQVSPlayer& player) {
        messages->SendStringRefChat(player.GetPlayerId(), channel, object.GetId(), static_cast<std::uint32_t>(code));
    };
    if (channel == kChannelEveryone) {
        for (const auto& player : core->GetPlayers()) {
            send(*player);
        }
    } else if (channel == kChannelNearby) {
        ForPlayersNear(object, kChannelNearbySquared, send);
    } else if (channel == kChannelClose) {
        ForPlayersNear(object, kChannelCloseSquared, send);
    }
    return kActionDone;
}

// Unlike SpeakString and SendChannelCode, this leaves the speaker's activities running.
std::int32_t BroadcastTextNearby(CQVSObject& object, CQVSQueuedAction& entry)
{
    CExoText text;
    if (!entry.GetText(0, text)) {
        return kActionFailed;
    }
    CQVSMessage* const messages = GetServerMessages();
    if (messages == nullptr) {
        return kActionDone;
    }
    // The names travel with the line, wrapped as localised text because that is the form the
    // message takes.
    CExoLocText firstName;
    CExoLocText lastName;
    firstName.SetString(0, object.GetFirstNameText(), 0);
    lastName.SetString(0, object.GetLastNameText(), 0);
    ForPlayersNear(object, kBroadcastSquared, [&](const CQVSPlayer& player) {
        messages->SendNamedLine(player.GetPlayerId(), CQVSMessage::kChatParty, object.GetId(), text,
                                object.GetPosition(), firstName, lastName);
    });
    return kActionDone;
}

std::int32_t BarkStrRef(CQVSObject& object, CQVSQueuedAction& entry)
{
    std::int32_t stringRef = 0;
    if (!entry.GetInt(0, stringRef)) {
        return kActionFailed;
    }
    CTlkTable* const talkTable = GetTlkTable();
    CServerClientLink* const link = GetServerClientLink();
    CTlkEntry text;
    // An unknown string reference shows nothing, but the action is still done: only a missing
    // parameter makes it fail.
    if (talkTable != nullptr && link != nullptr &&
        talkTable->FetchVariant(static_cast<std::uint32_t>(stringRef), text, 0)) {
        link->ShowBarkString(ServerToClientObjectId(object.GetId()), text.text);
    }
    return kActionDone;
}

// Sets a flag on the object and, for a creature, a lock bit as well. ResumeConversation undoes
// both, so the two must keep using the same bit.
std::int32_t PauseConversation(CQVSObject& object, CQVSQueuedAction&)
{
    if (!IsAlive(object)) {
        return kActionFailed;
    }
    object.conversationPaused = 1;
    if (CQVSCreature* const creature = object.AsServerCreature()) {
        creature->activityLocks |= kConversationLock;
    }
    return kActionDone;
}

// Besides undoing the pause it interrupts the creature's activities, as speech does. Resuming
// without an earlier pause is accepted and has the same effects.
std::int32_t ResumeConversation(CQVSObject& object, CQVSQueuedAction&)
{
    if (!IsAlive(object)) {
        return kActionFailed;
    }
    object.conversationPaused = 0;
    if (CQVSCreature* const creature = object.AsServerCreature()) {
        creature->InterruptActivities(kInterruptForAction);
        creature->activityLocks &= ~kConversationLock;
        creature->ChangeActivityFlags(kActivitySpeechClears, 0, 0);
    }
    return kActionDone;
}

// May take several passes. An ordinary start checks the partner, perhaps walks closer, and then
// either posts the event or hands over to the creature the player controls. That creature gets an
// entry with a substitute and comes through here again by the second branch.
std::int32_t StartConversation(CQVSObject& object, CQVSQueuedAction& entry)
{
    CServerExoApp* const server = GetServerExoApp();
    CServerClientLink* const link = GetServerClientLink();
    ObjectId partnerId = kInvalidObjectId;
    if (server == nullptr || !IsAlive(object) || !entry.GetObjectId(kTalkPartner, partnerId)) {
        return FailConversation();
    }
    // At least one party member must be alive. Without a client link no member can be found, so
    // the start fails here and the link is present from this point on.
    bool livingMember = false;
    if (link != nullptr) {
        for (const ObjectId id : link->GetPartyMemberIds()) {
            const CQVSCreature* const member = server->FindCreature(id);
            livingMember = livingMember || (member != nullptr && member->IsDead() == 0);
        }
    }
    if (!livingMember) {
        return FailConversation();
    }
    CQVSCreature* const actor = object.AsServerCreature();
    ObjectId substituteId = kInvalidObjectId;
    entry.GetObjectId(kTalkSubstitute, substituteId);
    // An entry without a substitute leaves the id invalid, and the lookup then gives null: the
    // ordinary case.
    CQVSObject* const substitute = server->FindServerObject(substituteId);

    if (substitute == nullptr) {
        CQVSObject* const partner = server->FindServerObject(partnerId);
        if (partner == nullptr || partner->commandable == 0 || !IsAlive(*partner)) {
            return FailConversation();
        }
        CQVSObject* const playerCreature = server->FindServerObject(server->GetPlayerCreatureId());
        // The player's creature has no client side yet, so the entry stays current and is tried
        // again on the next pass.
        if (playerCreature == nullptr || playerCreature->GetClientObject() == nullptr) {
            return kActionInProgress;
        }
        if (link != nullptr && (link->IsLoadingModule() || link->IsGamePaused())) {
            // Put back under its own group, so the start is tried again once loading or the pause
            // is over. The pending flag has not been raised yet at this point.
            Requeue(object, entry, entry.groupId);
            return kActionDone;
        }
        SetConversationPending(true);
        if (actor != nullptr) {
            actor->InterruptActivities(kInterruptForAction);
            actor->ChangeActivityFlags(CQVSCreature::kActivityConversation, 0, 0);
        }
        std::int32_t stay = 0;
        std::int32_t approach = 0;
        entry.GetInt(kTalkStay, stay);
        entry.GetInt(kTalkApproach, approach);
        if (stay == 0 && actor != nullptr) {
            Vector point = partner->GetPosition();
            float range = 0.0f;
            actor->GetApproachPoint(partnerId, point, range, 0);
            // The decision uses the distance to the partner itself, while the walk aims for the
            // approach point. With the approach flag anything beyond 1 unit walks; without it the
            // limit is 10 units.
            const float squared = DistanceSquared(actor->GetPosition(), partner->GetPosition());
            const bool walk = approach != 0 ? squared > kTalkApproachRange * kTalkApproachRange
                                            : squared > kTalkWalkSquared;
            // Cleared before the entry is copied, so the close limit applies once. At 8 units with
            // the flag set the actor walks; on the next pass the 10 unit limit holds and the talk
            // starts from where it stands.
            if (approach != 0) {
                entry.SetParameter(kTalkApproach, CQVSActionParameter::Int(0));
            }
            if (walk) {
                const Vector& from = actor->GetPosition();
                // Only half the way is walked before everything is judged again, so a partner that
                // moves meanwhile is followed. Without the flag, 12 units lead to a walk of about
                // 6, after which the actor is near enough.
                const Vector midpoint{(from.x + point.x) * 0.5f, (from.y + point.y) * 0.5f,
                                      (from.z + point.z) * 0.5f};
                // The order matters: both calls insert at the front, so the walk queued second
                // runs before the conversation queued first.
                Requeue(object, entry, entry.groupId);
                actor->QueueMoveToPointAtFront(entry.groupId,
                                               MoveTo(*actor, midpoint, partnerId, 1, kTalkApproachRange));
                return kActionDone;
            }
        }
        CQVSObject* const controlled = playerCreature;
        // Applies when a party member other than the controlled creature addresses someone outside
        // it who has a dialog of their own and whose partyInteract is 0. Otherwise the actor posts
        // the start itself.
        const bool handOver = actor != nullptr && IsPartyFormationMember(actor->GetId()) &&
                              actor != controlled && partner->partyInteract == 0 &&
                              partner->GetConversationResName().CountChars() > 0 && partner != controlled;
        if (handOver) {
            CQVSCreature* const controlledCreature = controlled->AsServerCreature();
            if (controlledCreature != nullptr && controlledCreature->IsPlayerControlled()) {
                // In this combat state nobody is gathered and the start is dropped, so the pending
                // flag has to be taken back. When the party does gather, the flag stays set for
                // the controlled creature's own start.
                if (controlledCreature->inCombat != 0 && controlledCreature->combatMode == 1) {
                    SetConversationPending(false);
                } else {
                    GatherPartyForConversation(object, *controlledCreature, entry);
                }
                // The actor's own action ends either way; after a gathering the conversation lives
                // on as the new entry in the controlled creature's queue.
                return kActionFailed;
            }
        } else if (partner == controlled && IsPartyFormationMember(partner->GetId()) && link != nullptr) {
            link->ChangePartyLeader(-3, 0);
        }
    } else {
        // GatherPartyForConversation began a fade. While it lasts the entry goes back to the front
        // with its substitute, and nobody is moved yet.
        if (link != nullptr && link->IsFading()) {
            Requeue(object, entry, entry.groupId);
            return kActionFailed;
        }
        // The substitute speaks in the actor's place: the two change places
        // and the actor turns to its partner.
        const Vector actorPosition = object.GetPosition();
        // The actor's position was copied above because this call overwrites it; without the copy
        // both would end up on the substitute's spot.
        object.SetPosition(substitute->GetPosition(), 1, 0);
        substitute->SetPosition(actorPosition, 1, 0);
        if (const CQVSObject* const partner = server->FindServerObject(partnerId)) {
            const Vector toward{partner->GetPosition().x - object.GetPosition().x,
                                partner->GetPosition().y - object.GetPosition().y, 0.0f};
            // The facing is flat and of length one: an offset of 3 and 4 has length 5 and gives
            // 0.6 and 0.8. If both stand on the same spot the length is 0, and the old facing is
            // kept instead of dividing by it.
            const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y);
            if (length > 0.0f) {
                object.SetOrientation(Vector{toward.x / length, toward.y / length, 0.0f});
            }
        }
        if (link != nullptr) {
            link->ChangePartyLeader(-3, 1);
            // Gives back the input that GatherPartyForConversation took away, so each gathering
            // relies on this branch being reached.
            link->SetInputActive(1, 0);
        }
    }
    // Both branches meet here. The event comes from the object running the action, so after a
    // hand-over the partner is addressed by the controlled creature, now standing where the party
    // member stood.
    PostConversationStart(object, partnerId, entry);
    return kActionDone;
}

} // namespace ObjectActions

// Ties each action type to its handler and to the kinds of object that may run it. Most take any
// actor; taking items is limited to placeables and creatures, and opening doors to creatures.
// Handlers registered for any actor must therefore cope with a null AsServerCreature.
void RegisterObjectActionHandlers(CQVSActionHandlerTable& table)
{
    using Actors = CQVSActionHandlerTable::Actors;
    using namespace ObjectActions;
    table.Set(kActionPlayAnimation, {Actors::kAny, &PlayAnimation});
    table.Set(kActionSpeakString, {Actors::kAny, &SpeakString});
    table.Set(kActionBroadcastTextNearby, {Actors::kAny, &BroadcastTextNearby});
    table.Set(kActionStartConversation, {Actors::kAny, &StartConversation});
    table.Set(kActionWait, {Actors::kAny, &Wait});
    table.Set(kActionPauseConversation, {Actors::kAny, &PauseConversation});
    table.Set(kActionResumeConversation, {Actors::kAny, &ResumeConversation});
    table.Set(kActionSendChannelCode, {Actors::kAny, &SendChannelCode});
    table.Set(kActionGiveItem, {Actors::kAny, &GiveItem});
    table.Set(kActionTakeItem, {Actors::kPlaceablesAndCreatures, &TakeItem});
    table.Set(kActionBarkStrRef, {Actors::kAny, &BarkStrRef});
    table.Set(kActionOpenDoor, {Actors::kCreatures, &OpenDoor});
    table.Set(kActionUseObject, {Actors::kAny, &UseObject});
    table.Set(kActionOpenLock, {Actors::kAny, &OpenLock});
    table.Set(kActionLockObject, {Actors::kAny, &LockObject});
    table.Set(kActionUsePlaceable, {Actors::kAny, &UsePlaceable});
}
