// The conversation resource: the "DLG " fields of entries, replies, links,
// the starting list and the conversation-wide settings, read into memory,
// and the conversation's return to empty.
#include "server/app/CQVSDialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>

#include "resources/CResGFF.h"
#include "resources/CResGFFFieldView.h"
#include "resources/CResGFFLabelSet.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSObject.h"

namespace {

// The labels of each kind of struct, read by one walk of the struct; the
// slots name their positions.
enum RootField : std::uint32_t {
    kRootDelayEntry, kRootDelayReply, kRootEndConversation, kRootEndConverAbort, kRootSkippable, kRootUnequipItems,
    kRootUnequipHItem, kRootCameraModel, kRootAmbientTrack, kRootConversationType, kRootComputerType,
    kRootAnimatedCut, kRootOldHitCheck, kRootEntryList, kRootReplyList, kRootStartingList, kRootStuntList,
    kRootFieldCount
};
constexpr const char* kRootLabels[] = {
    "DelayEntry", "DelayReply", "EndConversation", "EndConverAbort", "Skippable", "UnequipItems", "UnequipHItem",
    "CameraModel", "AmbientTrack", "ConversationType", "ComputerType", "AnimatedCut", "OldHitCheck", "EntryList",
    "ReplyList", "StartingList", "StuntList"};
static_assert(std::size(kRootLabels) == kRootFieldCount);

enum NodeField : std::uint32_t {
    kNodeSpeaker, kNodeText, kNodeScript, kNodeWaitFlags, kNodeDelay, kNodeSound, kNodeQuest, kNodeQuestEntry,
    kNodePlotIndex, kNodePlotXPPercentage, kNodeSoundExists, kNodeAnimList, kNodeFadeType, kNodeFadeColor,
    kNodeFadeLength, kNodeFadeDelay, kNodeVOResRef, kNodeListener, kNodeCameraAngle, kNodeCameraID,
    kNodeCamHeightOffset, kNodeTarHeightOffset, kNodeCameraAnimation, kNodeCamVidEffect, kNodeCamFieldOfView,
    kNodeRepliesList, kNodeEntriesList, kNodeFieldCount
};
constexpr const char* kNodeLabels[] = {
    "Speaker", "Text", "Script", "WaitFlags", "Delay", "Sound", "Quest", "QuestEntry", "PlotIndex",
    "PlotXPPercentage", "SoundExists", "AnimList", "FadeType", "FadeColor", "FadeLength", "FadeDelay", "VO_ResRef",
    "Listener", "CameraAngle", "CameraID", "CamHeightOffset", "TarHeightOffset", "CameraAnimation", "CamVidEffect",
    "CamFieldOfView", "RepliesList", "EntriesList"};
static_assert(std::size(kNodeLabels) == kNodeFieldCount);

enum LinkField : std::uint32_t { kLinkActive, kLinkIndex, kLinkDisplayInactive, kLinkFieldCount };
constexpr const char* kLinkLabels[] = {"Active", "Index", "DisplayInactive"};
static_assert(std::size(kLinkLabels) == kLinkFieldCount);

// The elements of an animation list and of the stunt list.
enum ParticipantField : std::uint32_t { kAnimationParticipant, kAnimationAnimation, kAnimationFieldCount };
constexpr const char* kAnimationLabels[] = {"Participant", "Animation"};
static_assert(std::size(kAnimationLabels) == kAnimationFieldCount);
enum StuntField : std::uint32_t { kStuntParticipant, kStuntModel, kStuntFieldCount };
constexpr const char* kStuntLabels[] = {"Participant", "StuntModel"};
static_assert(std::size(kStuntLabels) == kStuntFieldCount);

constinit const CResGFFLabelSet kRootSet{kRootLabels};
constinit const CResGFFLabelSet kNodeSet{kNodeLabels};
constinit const CResGFFLabelSet kLinkSet{kLinkLabels};
constinit const CResGFFLabelSet kAnimationSet{kAnimationLabels};
constinit const CResGFFLabelSet kStuntSet{kStuntLabels};

constexpr std::uint32_t kComputerConversation = 1;
constexpr std::int32_t kNoBarkConversation = 2;
// The only camera angle that keeps the node's "CameraID".
constexpr std::uint32_t kPlacedCameraAngle = 6;
// The names of scripts and sounds are read as assigning them folds them;
// a stunt's model is kept as stored.
constexpr bool kFoldedName = true;

// A float of the file, 0 when it is no finite number.
float ReadFiniteFloat(const CResGFFFieldView& fields, std::uint32_t slot)
{
    bool found = false;
    const float value = fields.ReadFloat(slot, found, 0.0f);
    return std::isfinite(value) ? value : 0.0f;
}

// Calls read with the index and the view of each element of the list that
// can be read.
template <typename Read>
void ForEachElement(const CResGFFFieldViewer& viewer, const CResGFFListView& list, Read read)
{
    CResGFFFieldView fields;
    for (std::uint32_t index = 0; index < list.GetCount(); ++index) {
        CResGFFStruct element;
        if (list.GetItem(index, element) && viewer.View(element.index, fields)) {
            read(index, fields);
        }
    }
}

// Sizes the values to the struct's list of the slot (none without one) and
// reads each element that can be read into its place; the list is bounded
// by the file, whose reader checked every list against its data.
template <typename Values, typename Read>
void ReadElements(const CResGFFFieldViewer& viewer, const CResGFFFieldView& parent, std::uint32_t slot,
                  Values& values, Read read)
{
    CResGFFListView list;
    parent.ReadList(slot, list);
    values.clear();
    values.resize(list.GetCount());
    ForEachElement(viewer, list,
                   [&](std::uint32_t index, const CResGFFFieldView& fields) { read(values[index], fields); });
}
template <typename Links>
void ReadLinks(const CResGFFFieldViewer& viewer, const CResGFFFieldView& parent, std::uint32_t slot,
               bool displayFlag, Links& links)
{
    bool found = false;
    ReadElements(viewer, parent, slot, links, [&](CQVSDialogLink& link, const CResGFFFieldView& fields) {
        fields.ReadResName(kLinkActive, link.condition, kFoldedName);
        link.index = fields.ReadUInt32(kLinkIndex, found, 0);
        if (displayFlag) {
            link.displayInactive = fields.ReadUInt8(kLinkDisplayInactive, found, 0) != 0 ? 1 : 0;
        }
    });
}

template <typename Links>
bool LinksWithin(const Links& links, std::size_t count)
{
    for (const CQVSDialogLink& link : links) {
        if (link.index >= count) {
            return false;
        }
    }
    return true;
}

// The walks of the conversation's kinds of struct over its file.
struct DialogViewers {
    explicit DialogViewers(const CResGFF& file)
        : nodes(file, kNodeSet), links(file, kLinkSet), animations(file, kAnimationSet), stunts(file, kStuntSet)
    {
    }

    CResGFFFieldViewer nodes;
    CResGFFFieldViewer links;
    CResGFFFieldViewer animations;
    CResGFFFieldViewer stunts;
};

// Reads the nodes of the list with their links.
void ReadNodes(const DialogViewers& viewers, const CResGFFFieldView& root, std::uint32_t slot,
               std::uint32_t linksSlot, bool entryNodes, std::uint32_t defaultDelay,
               std::pmr::monotonic_buffer_resource& arena, std::vector<CQVSDialogNode>& nodes)
{
    ReadElements(viewers.nodes, root, slot, nodes, [&](CQVSDialogNode& node, const CResGFFFieldView& fields) {
        node.Load(viewers.animations, fields, arena, defaultDelay);
        node.LoadCamera(fields);
        node.links = CQVSDialogList<CQVSDialogLink>(CQVSDialogAllocator<CQVSDialogLink>(&arena));
        ReadLinks(viewers.links, fields, linksSlot, entryNodes, node.links);
    });
}

// Copies the characters without a library call for the short lengths
// of a line of conversation: blocks of 16, the last one overlapping the one
// before it, neither side touched outside its length.
void CopyChars(char* to, const char* from, std::uint32_t length)
{
    constexpr std::uint32_t kBlock = 16;
    if (length < kBlock) {
        std::memcpy(to, from, length);
        return;
    }
    for (std::uint32_t offset = 0; offset + kBlock < length; offset += kBlock) {
        std::memcpy(to + offset, from + offset, kBlock);
    }
    std::memcpy(to + length - kBlock, from + length - kBlock, kBlock);
}

// The node's text with its forms and their characters in one block of the
// arena; the text without forms when the field is missing or its forms do
// not fill it. Set member by member: a text made aside and copied in whole
// would wait on its own stores.
void ReadNodeText(const CResGFFFieldView& fields, std::pmr::monotonic_buffer_resource& arena, CQVSDialogText& text)
{
    // A text of the file usually has one form: up to this many are taken in
    // one walk of the field, more in a second.
    constexpr std::uint32_t kFormsAtOnce = 4;
    // Left unset until a form fills it: no time spent clearing what the
    // walk overwrites.
    struct StoredForm {
        std::int32_t id;
        const char* chars;
        std::uint32_t length;
    };
    StoredForm stored[kFormsAtOnce];
    text.forms = nullptr;
    text.formCount = 0;
    std::uint32_t formCount = 0;
    std::size_t charCount = 0;
    if (!fields.ReadLocTextForms(kNodeText, text.stringRef, [&](std::int32_t id, const char* chars,
                                                                 std::uint32_t length) {
            if (formCount < kFormsAtOnce) {
                stored[formCount] = {id, chars, length};
            }
            ++formCount;
            charCount += length;
        })) {
        text.stringRef = CExoLocText::kNoStringRef;
        return;
    }
    if (formCount == 0) {
        return;
    }
    const std::size_t formBytes = formCount * sizeof(CQVSDialogText::Form);
    auto* const block = static_cast<std::uint8_t*>(arena.allocate(formBytes + charCount, alignof(CQVSDialogText::Form)));
    auto* const forms = reinterpret_cast<CQVSDialogText::Form*>(block);
    char* chars = reinterpret_cast<char*>(block + formBytes);
    std::uint32_t index = 0;
    const auto keep = [&](std::int32_t id, const char* from, std::uint32_t length) {
        CopyChars(chars, from, length);
        forms[index++] = {id, chars, length};
        chars += length;
    };
    if (formCount <= kFormsAtOnce) {
        for (const StoredForm& form : std::span(stored, formCount)) {
            keep(form.id, form.chars, form.length);
        }
    } else {
        fields.ReadLocTextForms(kNodeText, text.stringRef, keep);
    }
    text.forms = forms;
    text.formCount = formCount;
}

} // namespace

CExoLocText CQVSDialogText::ToLocText() const
{
    CExoLocText value;
    value.SetStringRef(stringRef);
    for (std::uint32_t index = 0; index < formCount; ++index) {
        const Form& form = forms[index];
        value.SetString(form.id / 2, CExoText(form.chars, static_cast<int>(form.length)), form.id % 2);
    }
    return value;
}

void CQVSDialogNode::Load(const CResGFFFieldViewer& animationViewer, const CResGFFFieldView& fields,
                          std::pmr::monotonic_buffer_resource& arena, std::uint32_t defaultDelay)
{
    bool found = false;
    fields.ReadText(kNodeSpeaker, speaker);
    ReadNodeText(fields, arena, text);
    fields.ReadResName(kNodeScript, script, kFoldedName);
    waitFlags = fields.ReadUInt32(kNodeWaitFlags, found, 0);
    delay = fields.ReadUInt32(kNodeDelay, found, 0);
    delayMode = -1;
    fields.ReadResName(kNodeSound, sound, kFoldedName);
    fields.ReadText(kNodeQuest, quest);
    questEntry = fields.ReadUInt32(kNodeQuestEntry, found, 0);
    plotIndex = fields.ReadInt32(kNodePlotIndex, found, 0);
    plotXPPercentage = ReadFiniteFloat(fields, kNodePlotXPPercentage);
    soundExists = fields.ReadUInt8(kNodeSoundExists, found, 0x80);
    CResGFFListView animationList;
    fields.ReadList(kNodeAnimList, animationList);
    animations = CQVSDialogList<CQVSDialogAnimation>(CQVSDialogAllocator<CQVSDialogAnimation>(&arena));
    animations.reserve(animationList.GetCount());
    ForEachElement(animationViewer, animationList, [&](std::uint32_t, const CResGFFFieldView& element) {
        CQVSDialogAnimation& animation = animations.emplace_back();
        element.ReadText(kAnimationParticipant, animation.participant);
        animation.animation = element.ReadUInt16(kAnimationAnimation, found, 0);
    });
    bool hasFade = false;
    fadeType = fields.ReadUInt8(kNodeFadeType, hasFade, 0);
    fadeColour = fields.ReadVector(kNodeFadeColor, found, Vector{0.0f, 0.0f, 0.0f});
    if (!fadeColour.IsFinite()) {
        fadeColour = Vector{0.0f, 0.0f, 0.0f};
    }
    fadeLength = ReadFiniteFloat(fields, kNodeFadeLength);
    fadeDelay = ReadFiniteFloat(fields, kNodeFadeDelay);

    // A sound of its own is no voice-over; without one the voice-over is
    // the sound, and with neither the node has no sound at all.
    nonVoice = 0;
    if (sound.IsSet()) {
        nonVoice = 1;
    } else {
        fields.ReadResName(kNodeVOResRef, sound, kFoldedName);
        if (!sound.IsSet()) {
            nonVoice = 1;
            soundExists = 0;
        }
    }

    if (delay != kDefaultDelay) {
        waitFlags |= kOwnDelay;
    } else if (sound.IsSet()) {
        delay = defaultDelay;
        if (waitFlags == 0) {
            waitFlags = kWaitForSound;
        }
    } else if (waitFlags != 0) {
        delayMode = 0;
        delay = defaultDelay;
    } else {
        sound = CResName();
    }

    if (fadeType == 1 || fadeType == 2) {
        fadeLength = 0.0f;
    }
    if (!hasFade || fadeType == 0) {
        fadeType = 0;
        fadeColour = Vector{0.0f, 0.0f, 0.0f};
        fadeLength = 0.0f;
        fadeDelay = 0.0f;
    }
}

void CQVSDialogNode::LoadCamera(const CResGFFFieldView& fields)
{
    bool found = false;
    fields.ReadText(kNodeListener, listener);
    cameraAngle = fields.ReadUInt32(kNodeCameraAngle, found, 0);
    cameraId = fields.ReadInt32(kNodeCameraID, found, 0);
    cameraHeightOffset = ReadFiniteFloat(fields, kNodeCamHeightOffset);
    targetHeightOffset = ReadFiniteFloat(fields, kNodeTarHeightOffset);
    cameraAnimation = fields.ReadUInt16(kNodeCameraAnimation, found, 0);
    cameraVideoEffect = fields.ReadInt32(kNodeCamVidEffect, found, -1);
    fieldOfView = fields.ReadFloat(kNodeCamFieldOfView, found, -1.0f);
    if (!found || !(fieldOfView > 0.0f) || !std::isfinite(fieldOfView)) {
        fieldOfView = -1.0f;
    }
    if (cameraAngle != kPlacedCameraAngle) {
        cameraId = -1;
    }
}

CQVSDialog::CQVSDialog() = default;

CQVSDialog::~CQVSDialog()
{
    RestoreUnequippedItems();
    RestoreHeldItems();
    Clear();
}

void CQVSDialog::SeedCameraCycle(const CResGFF& file)
{
    CResName name;
    std::uint16_t type = 0;
    SeedCameraCycle(file.GetNameAndType(name, type) ? name.GetText() : CExoText());
}

void CQVSDialog::SeedCameraCycle(const CExoText& name)
{
    // Sum of c x 10^i + c over the name's characters, the power held at
    // the int range from the tenth character on, in wrapping arithmetic.
    std::uint32_t sum = 0;
    std::uint32_t power = 1;
    const char* const chars = name.GetChars();
    for (int index = 0; index < name.Length(); ++index) {
        const std::uint32_t c = static_cast<unsigned char>(chars[index]);
        sum += c * power + c;
        power = index + 1 >= 10 ? static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) : power * 10;
    }
    cameraCycleIndex = static_cast<std::int32_t>(sum % kCameraCycleLength);
    cameraCycleStep = static_cast<std::int32_t>(sum % 5 + 1);
    cameraCycleDirection = static_cast<std::int32_t>(sum & 1);
}

bool CQVSDialog::Load(const CResGFF& file, std::int32_t withReplies)
{
    SeedCameraCycle(file);
    firstEntry = 1;
    firstReply = 1;
    Clear();
    CResGFFStruct rootStruct;
    if (!file.IsLoaded() || !file.GetRootStruct(rootStruct)) {
        return false;
    }
    // A file without a root struct reads as a conversation of defaults.
    CResGFFFieldView root;
    file.ViewFields(rootStruct, kRootSet, root);
    bool found = false;
    const std::uint32_t delayEntry = root.ReadUInt32(kRootDelayEntry, found, 0);
    const std::uint32_t delayReply = root.ReadUInt32(kRootDelayReply, found, 0);
    root.ReadResName(kRootEndConversation, endScript, kFoldedName);
    root.ReadResName(kRootEndConverAbort, abortScript, kFoldedName);
    skippable = root.ReadUInt8(kRootSkippable, found, 1);
    unequipItems = root.ReadUInt8(kRootUnequipItems, found, 0);
    unequipHeldItem = root.ReadUInt8(kRootUnequipHItem, found, 0);
    root.ReadResName(kRootCameraModel, cameraModel, kFoldedName);
    root.ReadResName(kRootAmbientTrack, ambientTrack, kFoldedName);
    const std::int32_t type = root.ReadInt32(kRootConversationType, found, 0);
    const std::uint8_t computerType = root.ReadUInt8(kRootComputerType, found, 0);
    const std::uint8_t animatedCut = root.ReadUInt8(kRootAnimatedCut, found, 0);
    const std::uint8_t oldHitCheck = root.ReadUInt8(kRootOldHitCheck, found, 0);

    CServerClientLink* const link = GetServerClientLink();
    if (link != nullptr) {
        link->SetConversationCutValues(animatedCut, oldHitCheck);
    }
    noBark = type == kNoBarkConversation ? 1 : 0;
    if (static_cast<std::uint32_t>(type) == kComputerConversation) {
        if (link != nullptr) {
            link->SetConversationComputerMode(1, computerType);
        }
    } else {
        if (link != nullptr) {
            link->SetConversationComputerMode(0, computerType);
        }
        if (CServerExoApp* const server = GetServerExoApp()) {
            server->GetPartyState().ClearPartyStealth(0);
        }
    }
    if (animatedCut != 0 && link != nullptr) {
        link->AdjustConversationBusyCount(1);
    }

    const DialogViewers viewers(file);
    ReadNodes(viewers, root, kRootEntryList, kNodeRepliesList, true, delayEntry, arena, entries);
    if (withReplies != 0) {
        ReadNodes(viewers, root, kRootReplyList, kNodeEntriesList, false, delayReply, arena, replies);
    }
    ReadLinks(viewers.links, root, kRootStartingList, false, startingList);
    CResGFFListView stuntList;
    root.ReadList(kRootStuntList, stuntList);
    ForEachElement(viewers.stunts, stuntList, [&](std::uint32_t, const CResGFFFieldView& element) {
        CQVSDialogStunt& stunt = stunts.emplace_back();
        element.ReadText(kStuntParticipant, stunt.participant);
        element.ReadResName(kStuntModel, stunt.model, !kFoldedName);
    });

    // Every link must point into its list; one that does not fails the
    // whole conversation.
    bool valid = LinksWithin(startingList, entries.size());
    for (const CQVSDialogNode& entry : entries) {
        valid = valid && (withReplies == 0 || LinksWithin(entry.links, replies.size()));
    }
    for (const CQVSDialogNode& reply : replies) {
        valid = valid && LinksWithin(reply.links, entries.size());
    }
    if (!valid) {
        Clear();
        return false;
    }
    return true;
}

void CQVSDialog::Clear()
{
    // The owner gets back the AI level it had before the conversation.
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const ownerObject = server != nullptr ? server->FindServerObject(owner) : nullptr;
    if (raisedAiLevel != 0 && ownerObject != nullptr) {
        CQVSAIMaster* const master = server->GetAIMaster();
        if (master != nullptr && ownerObject->aiLevel == 3) {
            if (savedAiLevel < 0) {
                master->WithdrawObject(ownerObject);
            } else {
                master->ChangeObjectLevel(ownerObject, static_cast<std::uint32_t>(savedAiLevel));
            }
        }
    }
    raisedAiLevel = 0;
    savedAiLevel = 2;
    ReleaseSpeaker(owner);
    // Released from copies: releasing a speaker may stop its conversation.
    const std::vector<Participant> leaving = participants;
    const std::vector<CachedSpeaker> cached = speakerCache;
    participants.clear();
    speakerCache.clear();
    for (const Participant& participant : leaving) {
        ReleaseSpeaker(participant.playerCreature);
    }
    for (const CachedSpeaker& speaker : cached) {
        ReleaseSpeaker(speaker.id);
    }
    entries.clear();
    replies.clear();
    startingList.clear();
    stunts.clear();
    arena.release();
    currentEntry = 0;
    currentReply = -1;
    currentPlayer = kInvalidObjectId;
    owner = kInvalidObjectId;
    currentSpeaker = kInvalidObjectId;
    lastListener = kInvalidObjectId;
    waitingForReply = 0;
    ended = 0;
    endScriptRun = 0;
    finished = 0;
}

void CQVSDialog::ReleaseSpeaker(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const object = server != nullptr && id != kInvalidObjectId ? server->FindServerObject(id) : nullptr;
    if (object == nullptr || owner == kInvalidObjectId || object->conversationPartner != owner) {
        return;
    }
    object->conversationPartner = kInvalidObjectId;
    if (CQVSCreature* const creature = object->AsServerCreature()) {
        creature->ChangeActivityFlags(CQVSCreature::kActivityConversation, 0, 0);
    }
}
