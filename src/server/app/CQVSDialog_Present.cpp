// The hand-over of a conversation to the client's conversation panel:
// animation and stunt participants, the short wait for participants not
// there yet, each node's camera angle, whether a line has a voice, and the
// participants whose items are hidden while it runs. Every id the panel
// gets is a client id.
#include <algorithm>
#include <array>

#include "exobase/CExoDiskFile.h"
#include "exobase/FileUtilities.h"
#include "server/app/CQVSDialog.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSObject.h"

namespace {

// The array is sized by the same constant that NextCameraAngle wraps on, so table and cycle length
// must change together. Fewer values than the length would still compile, with zeros at the end,
// and a node angle of 0 means none is chosen yet.
constexpr std::array<std::uint32_t, CQVSDialog::kCameraCycleLength> kCameraAngles = {
    1, 3, 1, 3, 2, 2, 1, 3, 1, 2, 1, 2, 1, 3, 2, 3, 1, 1, 1};
// The angle of the first entry and the first reply list without one.
constexpr std::uint32_t kFirstAngle = 2;
// The module's archive marks which lines have sound.
constexpr std::uint32_t kModuleMarksSound = 8;
constexpr std::uint16_t kTypeWav = 4;
constexpr std::uint16_t kTypeMp3 = 8;
constexpr int kMaxSoundName = 16;

// Null stands for an invalid id, an unknown object and a server that isn't there, so callers need
// only one test.
CQVSObject* Find(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && id != kInvalidObjectId ? server->FindServerObject(id) : nullptr;
}

// A server object the client shows.
bool IsShown(ObjectId id)
{
    CQVSObject* const object = Find(id);
    return object != nullptr && object->GetClientObject() != nullptr;
}

// Everything of the shot but its animations, which ResolveAnimations fills. The angle comes
// separately because the node's own may be 0, meaning the caller had to choose one.
void FillShot(const CQVSDialogNode& node, std::uint32_t angle, ConversationShotView& shot)
{
    shot.cameraAngle = angle;
    shot.cameraId = node.cameraId;
    shot.cameraAnimation = node.cameraAnimation;
    shot.cameraHeightOffset = node.cameraHeightOffset;
    shot.targetHeightOffset = node.targetHeightOffset;
    shot.fieldOfView = node.fieldOfView;
    shot.waitFlags = node.waitFlags;
    shot.fadeType = node.fadeType;
    shot.videoEffect = node.cameraVideoEffect;
    shot.fadeColour = node.fadeColour;
    shot.fadeDelay = node.fadeDelay;
    shot.fadeLength = node.fadeLength;
}

// Only plain names reach the voice folder: letters, digits and '_', 16 at
// most, so that no name of a file can lead anywhere else.
bool IsPlainSoundName(const CExoText& name)
{
    // The empty name has to be refused here, since all_of is true for an empty range and would let
    // it through.
    if (name.IsEmpty() || name.Length() > kMaxSoundName) {
        return false;
    }
    const char* const chars = name.GetChars();
    // Written as ranges rather than isalnum, whose answer depends on the locale and which is
    // undefined for negative char values.
    return std::all_of(chars, chars + name.Length(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The voice file of the sound, as an mp3 or a wav.
bool VoiceFileExists(const CExoText& name)
{
    if (!IsPlainSoundName(name)) {
        return false;
    }
    const CExoText path = StreamWaveFileName(name);
    for (const std::uint16_t type : {kTypeMp3, kTypeWav}) {
        CExoDiskFile file(path, type, "rb");
        if (file.IsOpen()) {
            return true;
        }
    }
    return false;
}

// The client's call that hides (1) or shows (0) a creature's items.
using HideCall = void (CServerClientLink::*)(ObjectId, std::int32_t);

// A creature the client shows has its items hidden, once: the list keeps
// its client id until the items are shown again.
void HideOnce(ObjectId id, std::vector<ObjectId>& hidden, HideCall hide)
{
    // The same id often comes more than once, for example a speaker who is also animated, and
    // invalid ids come too. Find drops the invalid ones and the search of the list drops the
    // repeats.
    CQVSObject* const object = Find(id);
    const ObjectId clientId = ServerToClientObjectId(id);
    if (object == nullptr || object->AsServerCreature() == nullptr || object->GetClientObject() == nullptr ||
        std::find(hidden.begin(), hidden.end(), clientId) != hidden.end()) {
        return;
    }
    hidden.push_back(clientId);
    if (CServerClientLink* const link = GetServerClientLink()) {
        (link->*hide)(clientId, 1);
    }
}

// Every creature of the list still shown gets its items back.
void ShowAgain(std::vector<ObjectId>& hidden, HideCall hide)
{
    CServerClientLink* const link = GetServerClientLink();
    // The list holds client ids, so each is turned back into a server id for the lookup. Creatures
    // gone in the meantime are skipped, yet the list is emptied all the same, which makes a second
    // call harmless.
    for (const ObjectId clientId : hidden) {
        if (link != nullptr && IsShown(ClientToServerObjectId(clientId))) {
            (link->*hide)(clientId, 0);
        }
    }
    hidden.clear();
}

} // namespace

// Returns the angle at the index, then moves the index for the next call: forwards for direction
// 1, backwards for any other value. With step 1, index 18 going forwards returns the last angle
// and wraps to 0; index 0 going backwards returns the first and wraps to 18.
std::uint32_t CQVSDialog::NextCameraAngle()
{
    // The index is a public member that is set elsewhere too, so it is brought into range before
    // it is used on the table.
    if (cameraCycleIndex < 0 || cameraCycleIndex >= kCameraCycleLength) {
        cameraCycleIndex = 0;
    }
    const std::uint32_t angle = kCameraAngles[static_cast<std::size_t>(cameraCycleIndex)];
    cameraCycleIndex += cameraCycleDirection == 1 ? cameraCycleStep : -cameraCycleStep;
    // Passing an end lands on the opposite end, not on the remainder: index 17 with step 3 gives
    // 20, which becomes 0 and not 1.
    if (cameraCycleIndex < 0) {
        cameraCycleIndex = kCameraCycleLength - 1;
    } else if (cameraCycleIndex >= kCameraCycleLength) {
        cameraCycleIndex = 0;
    }
    return angle;
}

// Turns a word into a server id, trying the fixed words before any tag. NPC1 and NPC2 are special
// for animations only; for a stunt they are looked up as ordinary tags. An empty word is the owner
// for a stunt but nobody for an animation.
ObjectId CQVSDialog::ResolveParticipant(ObjectId ownerId, const CExoText& word, bool animation, bool& waited)
{
    // Reset first, because the fixed words return early and never hold up an entry.
    waited = false;
    if (word == "PLAYER") {
        return participants.empty() ? kInvalidObjectId : currentPlayer;
    }
    if (word == "OWNER" || (!animation && word.IsEmpty())) {
        return ownerId;
    }
    CServerClientLink* const link = GetServerClientLink();
    if (animation && (word == "NPC1" || word == "NPC2")) {
        return link != nullptr ? link->GetConversationPartyMember(word == "NPC1" ? 1 : 2) : kInvalidObjectId;
    }
    CQVSObject* const ownerObject = Find(ownerId);
    if (ownerObject == nullptr || word.IsEmpty()) {
        return kInvalidObjectId;
    }
    // Set before the search and whatever it finds, so it means "worth waiting for if missing". The
    // caller has to check for itself whether the object is there.
    waited = animation && (link == nullptr || !link->IsConversationDirectorTag(word));
    return ownerObject->FindNearestObjectByTag(word, 0.0f);
}

// Returns true when at least one participant worth waiting for isn't shown. It doesn't look at the
// countdown; SendEntry weighs the two against each other.
bool CQVSDialog::ResolveAnimations(ObjectId ownerId, const CQVSDialogNode& node,
                                   std::vector<ConversationAnimationView>& views, std::vector<ObjectId>& serverIds)
{
    bool missing = false;
    for (const CQVSDialogAnimation& animation : node.animations) {
        bool waited = false;
        const ObjectId id = ResolveParticipant(ownerId, animation.participant, true, waited);
        if (!IsShown(id)) {
            // Left out; "Error: dialogue can't find object" is all the
            // engine ever had to say about it.
            missing = missing || waited;
            // An empty view holds the place, so that views stay in step with the node's
            // animations. With the second of three missing, views gets three items and serverIds
            // two.
            views.push_back({kInvalidObjectId, 0});
            continue;
        }
        views.push_back({ServerToClientObjectId(id), animation.animation});
        serverIds.push_back(id);
    }
    return missing;
}

// Gives true only in the call in which a running countdown reaches its end, and false while none
// is running. From 1500, a call 400 ms later leaves 1100; another 1200 ms after that sets 0 and
// returns true.
bool CQVSDialog::CountDown()
{
    CServerExoApp* const server = GetServerExoApp();
    CQVWorldClock* const clock = server != nullptr ? server->GetMainClock() : nullptr;
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    if (clock != nullptr) {
        clock->CurrentDayAndTime(day, time);
    }
    const std::uint64_t elapsed = clock != nullptr ? clock->ElapsedMs(day, time, countdownDay, countdownTime) : 0;
    // The moment is stored even when no countdown runs, so that one started right after this call
    // is measured from now and not from some earlier entry.
    countdownDay = day;
    countdownTime = time;
    if (participantCountdown <= 0) {
        return false;
    }
    const bool expired = elapsed >= static_cast<std::uint64_t>(participantCountdown);
    // The cast is reached only when elapsed is below the countdown, so it fits and the remainder
    // stays above 0.
    participantCountdown = expired ? 0 : participantCountdown - static_cast<std::int32_t>(elapsed);
    return expired;
}

void CQVSDialog::HideItemsOf(const std::vector<ObjectId>& ids)
{
    for (const ObjectId id : ids) {
        if (unequipItems != 0) {
            UnequipItemsOf(id);
        }
        if (unequipHeldItem != 0) {
            UnequipHeldItemOf(id);
        }
    }
}

// All the waiting is decided before anything is changed for the entry: the camera cycle,
// firstEntry and the hidden items are untouched by a kOutcomeWaiting return, so the owner can
// simply call again.
std::int32_t CQVSDialog::SendEntry(std::int32_t playerKey, ObjectId ownerId, ObjectId speaker, ObjectId listener,
                                   ObjectId player, std::int32_t gender, const CQVSDialogNode& entry)
{
    ConversationEntryView view;
    std::vector<ObjectId> animated;
    const bool missing = ResolveAnimations(ownerId, entry, view.shot.animations, animated);
    // An invalid id means nobody holds that role and doesn't block the entry; only an id whose
    // object the client doesn't show does. This wait has no time limit here.
    for (const ObjectId id : {speaker, listener, player}) {
        if (id != kInvalidObjectId && !IsShown(id)) {
            return kOutcomeWaiting;
        }
    }
    const bool expired = CountDown();
    // The first call with someone missing finds the countdown at 0, starts it and waits. Once
    // CountDown reports expiry, the entry goes out with empty places for those still missing.
    if (missing && !expired) {
        if (participantCountdown == 0) {
            participantCountdown = kParticipantWaitMs;
        }
        return kOutcomeWaiting;
    }

    // A step of the cycle is used up even when the entry brings its own angle or is the first, so
    // the position depends only on how many entries and reply lists were sent.
    const std::uint32_t taken = NextCameraAngle();
    const std::uint32_t angle = entry.cameraAngle != 0 ? entry.cameraAngle : (firstEntry != 0 ? kFirstAngle : taken);
    firstEntry = 0;

    // TextOf takes no gender, so the member is set to this participant's for the call and then put
    // back.
    const std::int32_t savedGender = currentGender;
    currentGender = gender;
    view.text = TextOf(entry);
    currentGender = savedGender;

    std::vector<ObjectId> hidden = {speaker, listener, player};
    hidden.insert(hidden.end(), animated.begin(), animated.end());
    HideItemsOf(hidden);

    CServerClientLink* const link = GetServerClientLink();
    const bool soundOff = link != nullptr && link->IsSoundDisabled();
    view.playerKey = playerKey;
    view.owner = ServerToClientObjectId(ownerId);
    view.speaker = ServerToClientObjectId(speaker);
    view.listener = ServerToClientObjectId(listener);
    view.player = ServerToClientObjectId(player);
    view.gender = gender;
    FillShot(entry, angle, view.shot);
    // The entry's own value counts only with bit 1 set, bit 2 clear and sound on; otherwise the
    // line goes out as 1, not a voice. 0x81 keeps the entry's value, while 0x83 and the default
    // 0x80 both give 1.
    view.nonVoice = (entry.soundExists & 1) != 0 && (entry.soundExists & 2) == 0 && !soundOff ? entry.nonVoice : 1;
    if (link != nullptr) {
        link->ShowConversationEntry(view);
    }
    return kOutcomeShown;
}

std::int32_t CQVSDialog::SendReplies(std::int32_t playerKey, ObjectId ownerId, ObjectId player, std::int32_t gender,
                                     std::vector<CQVSDialogNode>& list, std::int32_t activeCount,
                                     std::int32_t inactiveCount, std::uint32_t entry, std::int32_t endedFlag)
{
    CServerClientLink* const link = GetServerClientLink();
    const std::int32_t savedGender = currentGender;
    currentGender = gender;
    std::vector<CExoText> texts;
    for (const CQVSDialogNode& reply : list) {
        texts.push_back(TextOf(reply));
    }
    currentGender = savedGender;
    const bool someEmpty = std::any_of(texts.begin(), texts.end(), [](const CExoText& t) { return t.IsEmpty(); });
    const bool someText = std::any_of(texts.begin(), texts.end(), [](const CExoText& t) { return !t.IsEmpty(); });
    // Lists wholly of empty texts, wholly of real ones, or with no replies pass. A mixed list is
    // refused here, before the camera cycle moves or any items are hidden.
    if (someEmpty && someText) {
        if (link != nullptr) {
            link->ShowConversationError(CExoText(kConversationError));
        }
        return 0;
    }

    // Taken once for the list, so its replies without an angle of their own all share one.
    const std::uint32_t taken = NextCameraAngle();
    ConversationReplyListView view;
    view.playerKey = playerKey;
    view.player = ServerToClientObjectId(player);
    view.gender = gender;
    view.activeCount = activeCount;
    view.inactiveCount = inactiveCount;
    view.entry = entry;
    view.ended = endedFlag;
    std::vector<ObjectId> hidden = {player};
    for (std::size_t index = 0; index < list.size(); ++index) {
        CQVSDialogNode& reply = list[index];
        if (reply.cameraAngle == 0) {
            // Written into the caller's node, so a list sent again keeps the angle it got the
            // first time.
            reply.cameraAngle = firstReply != 0 ? kFirstAngle : taken;
        }
        // Stays invalid for an empty listener or the player; HideItemsOf passes over such an id
        // later.
        ObjectId listener = kInvalidObjectId;
        if (reply.listener.EqualsNoCase("OWNER")) {
            listener = ownerId;
        } else if (!reply.listener.IsEmpty() && !reply.listener.EqualsNoCase("PLAYER")) {
            listener = FindSpeaker(ownerId, reply.listener);
        }
        ConversationReplyView shown;
        shown.text = texts[index];
        shown.linkPosition = reply.shownPosition;
        shown.listener = ServerToClientObjectId(listener);
        std::vector<ObjectId> animated;
        // The result is dropped on purpose of the call: replies never wait for a missing
        // participant, they go out with an empty place.
        ResolveAnimations(ownerId, reply, shown.shot.animations, animated);
        FillShot(reply, reply.cameraAngle, shown.shot);
        hidden.push_back(listener);
        hidden.insert(hidden.end(), animated.begin(), animated.end());
        view.replies.push_back(std::move(shown));
    }
    // Cleared only after the loop, so that every reply of the first list is treated as first.
    firstReply = 0;
    HideItemsOf(hidden);
    if (link != nullptr) {
        link->ShowConversationReplies(view);
    }
    return 1;
}

bool CQVSDialog::HasVoice(ObjectId speaker, const CQVSDialogNode& entry)
{
    CServerClientLink* const link = GetServerClientLink();
    if (link != nullptr && !link->CanSpeakerSaySound(ServerToClientObjectId(speaker), entry.sound)) {
        return false;
    }
    if (!entry.sound.IsSet() || (link != nullptr && link->IsSoundDisabled())) {
        return false;
    }
    // The entry's sound bit is used only if the module says it marks its lines; otherwise the disk
    // is searched for the voice file.
    const bool heard = link != nullptr && link->HasModuleSourceFlag(kModuleMarksSound)
                           ? (entry.soundExists & 1) != 0
                           : VoiceFileExists(entry.sound.GetText());
    // Noted only for a line meant as voice-over; a missing sound effect goes unreported.
    if (!heard && entry.nonVoice == 0 && link != nullptr) {
        link->NoteMissingVoice();
    }
    return heard;
}

void CQVSDialog::UnequipItemsOf(ObjectId id)
{
    HideOnce(id, unequipped, &CServerClientLink::SetEquippedItemsHidden);
}

void CQVSDialog::UnequipHeldItemOf(ObjectId id)
{
    HideOnce(id, heldUnequipped, &CServerClientLink::SetHeldItemHidden);
}

void CQVSDialog::RestoreUnequippedItems()
{
    ShowAgain(unequipped, &CServerClientLink::SetEquippedItemsHidden);
}

void CQVSDialog::RestoreHeldItems()
{
    ShowAgain(heldUnequipped, &CServerClientLink::SetHeldItemHidden);
}

// Works on the conversation's own owner. A bad index or an absent owner gives the invalid id with
// listed at 0.
ObjectId CQVSDialog::GetStuntParticipant(std::int32_t index, std::int32_t& listed)
{
    listed = 0;
    if (index < 0 || static_cast<std::size_t>(index) >= stunts.size() || Find(owner) == nullptr) {
        return kInvalidObjectId;
    }
    const CExoText& word = stunts[static_cast<std::size_t>(index)].participant;
    bool waited = false;
    const ObjectId id = ResolveParticipant(owner, word, false, waited);
    // The words resolved without a tag search, the empty one included, leave listed at 0.
    if (!word.IsEmpty() && word != "PLAYER" && word != "OWNER") {
        const CServerClientLink* const link = GetServerClientLink();
        listed = link != nullptr && link->IsConversationDirectorTag(word) ? 1 : 0;
    }
    return ServerToClientObjectId(id);
}

// Only the conversation's current owner may send them; the player key isn't used.
std::int32_t CQVSDialog::SendStunts(ObjectId ownerId, std::int32_t)
{
    if (ownerId != owner || Find(ownerId) == nullptr) {
        return 0;
    }
    ConversationStuntsView view;
    for (std::size_t index = 0; index < stunts.size(); ++index) {
        std::int32_t listed = 0;
        // Participants and models are matched by position, so a stunt whose participant isn't
        // found still takes its place.
        view.participants.push_back(GetStuntParticipant(static_cast<std::int32_t>(index), listed));
        view.models.push_back(stunts[index].model);
    }
    view.cameraModel = cameraModel;
    view.ambientTrack = ambientTrack;
    CServerClientLink* const link = GetServerClientLink();
    if (link == nullptr || !link->AcceptConversationStunts(view)) {
        return 0;
    }
    // Set only once the panel has taken the stunts, so a refused attempt leaves the flag alone and
    // can be repeated.
    link->SetCutsceneFlag(1);
    return 1;
}
