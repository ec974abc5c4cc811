// The conversation resource: the "DLG " fields of entries, replies, links,
// the starting list and the conversation-wide settings, read into memory,
// and the conversation's return to empty.
#include "server/app/CQVSDialog.h"

#include <cmath>
#include <limits>

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSObject.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelActive{"Active"};
constinit const CResGFFLabel kLabelAmbientTrack{"AmbientTrack"};
constinit const CResGFFLabel kLabelAnimList{"AnimList"};
constinit const CResGFFLabel kLabelAnimatedCut{"AnimatedCut"};
constinit const CResGFFLabel kLabelAnimation{"Animation"};
constinit const CResGFFLabel kLabelCamFieldOfView{"CamFieldOfView"};
constinit const CResGFFLabel kLabelCamHeightOffset{"CamHeightOffset"};
constinit const CResGFFLabel kLabelCamVidEffect{"CamVidEffect"};
constinit const CResGFFLabel kLabelCameraAngle{"CameraAngle"};
constinit const CResGFFLabel kLabelCameraAnimation{"CameraAnimation"};
constinit const CResGFFLabel kLabelCameraID{"CameraID"};
constinit const CResGFFLabel kLabelCameraModel{"CameraModel"};
constinit const CResGFFLabel kLabelComputerType{"ComputerType"};
constinit const CResGFFLabel kLabelConversationType{"ConversationType"};
constinit const CResGFFLabel kLabelDelay{"Delay"};
constinit const CResGFFLabel kLabelDelayEntry{"DelayEntry"};
constinit const CResGFFLabel kLabelDelayReply{"DelayReply"};
constinit const CResGFFLabel kLabelDisplayInactive{"DisplayInactive"};
constinit const CResGFFLabel kLabelEndConverAbort{"EndConverAbort"};
constinit const CResGFFLabel kLabelEndConversation{"EndConversation"};
constinit const CResGFFLabel kLabelEntriesList{"EntriesList"};
constinit const CResGFFLabel kLabelEntryList{"EntryList"};
constinit const CResGFFLabel kLabelFadeColor{"FadeColor"};
constinit const CResGFFLabel kLabelFadeDelay{"FadeDelay"};
constinit const CResGFFLabel kLabelFadeLength{"FadeLength"};
constinit const CResGFFLabel kLabelFadeType{"FadeType"};
constinit const CResGFFLabel kLabelIndex{"Index"};
constinit const CResGFFLabel kLabelListener{"Listener"};
constinit const CResGFFLabel kLabelOldHitCheck{"OldHitCheck"};
constinit const CResGFFLabel kLabelParticipant{"Participant"};
constinit const CResGFFLabel kLabelPlotIndex{"PlotIndex"};
constinit const CResGFFLabel kLabelPlotXPPercentage{"PlotXPPercentage"};
constinit const CResGFFLabel kLabelQuest{"Quest"};
constinit const CResGFFLabel kLabelQuestEntry{"QuestEntry"};
constinit const CResGFFLabel kLabelRepliesList{"RepliesList"};
constinit const CResGFFLabel kLabelReplyList{"ReplyList"};
constinit const CResGFFLabel kLabelScript{"Script"};
constinit const CResGFFLabel kLabelSkippable{"Skippable"};
constinit const CResGFFLabel kLabelSound{"Sound"};
constinit const CResGFFLabel kLabelSoundExists{"SoundExists"};
constinit const CResGFFLabel kLabelSpeaker{"Speaker"};
constinit const CResGFFLabel kLabelStartingList{"StartingList"};
constinit const CResGFFLabel kLabelStuntList{"StuntList"};
constinit const CResGFFLabel kLabelStuntModel{"StuntModel"};
constinit const CResGFFLabel kLabelTarHeightOffset{"TarHeightOffset"};
constinit const CResGFFLabel kLabelText{"Text"};
constinit const CResGFFLabel kLabelUnequipHItem{"UnequipHItem"};
constinit const CResGFFLabel kLabelUnequipItems{"UnequipItems"};
constinit const CResGFFLabel kLabelVOResRef{"VO_ResRef"};
constinit const CResGFFLabel kLabelWaitFlags{"WaitFlags"};

constexpr std::uint32_t kComputerConversation = 1;
constexpr std::int32_t kNoBarkConversation = 2;
// The only camera angle that keeps the node's "CameraID".
constexpr std::uint32_t kPlacedCameraAngle = 6;

// A float of the file, 0 when it is no finite number.
float ReadFiniteFloat(const CResGFF& file, const CResGFFStruct& node, CResGFFLabelRef label, float fallback)
{
    bool found = false;
    const float value = file.ReadFloat(node, label, found, fallback);
    return std::isfinite(value) ? value : 0.0f;
}

// Calls read with each element of the struct's list of the label that can
// be read, and its index.
template <typename Read>
void ForEachElement(const CResGFF& file, const CResGFFStruct& parent, CResGFFLabelRef label, Read read)
{
    CResGFFList list;
    if (!file.ReadList(list, parent, label)) {
        return;
    }
    const std::uint32_t count = file.GetListSize(list);
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        if (file.GetListItem(element, list, index)) {
            read(index, element);
        }
    }
}

// Sizes the values to the struct's list of the label (none without one)
// and reads each element that can be read into its place; the list is
// bounded by the file, whose reader checked every list against its data.
template <typename Value, typename Read>
void ReadElements(const CResGFF& file, const CResGFFStruct& parent, CResGFFLabelRef label,
                  std::vector<Value>& values, Read read)
{
    CResGFFList list;
    const std::uint32_t count = file.ReadList(list, parent, label) ? file.GetListSize(list) : 0;
    values.clear();
    values.resize(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        if (file.GetListItem(element, list, index)) {
            read(values[index], element);
        }
    }
}

void ReadLinks(const CResGFF& file, const CResGFFStruct& node, CResGFFLabelRef label, bool displayFlag,
               std::vector<CQVSDialogLink>& links)
{
    bool found = false;
    ReadElements(file, node, label, links, [&](CQVSDialogLink& link, const CResGFFStruct& element) {
        link.condition = file.ReadResName(element, kLabelActive, found, CResName());
        link.index = file.ReadUInt32(element, kLabelIndex, found, 0);
        if (displayFlag) {
            link.displayInactive = file.ReadUInt8(element, kLabelDisplayInactive, found, 0) != 0 ? 1 : 0;
        }
    });
}

bool LinksWithin(const std::vector<CQVSDialogLink>& links, std::size_t count)
{
    for (const CQVSDialogLink& link : links) {
        if (link.index >= count) {
            return false;
        }
    }
    return true;
}

// Reads the nodes of the list with their links.
void ReadNodes(const CResGFF& file, const CResGFFStruct& root, CResGFFLabelRef label, CResGFFLabelRef linksLabel,
               bool entryNodes, std::uint32_t defaultDelay, std::vector<CQVSDialogNode>& nodes)
{
    ReadElements(file, root, label, nodes, [&](CQVSDialogNode& node, const CResGFFStruct& element) {
        node.Load(file, element, defaultDelay);
        node.LoadCamera(file, element);
        ReadLinks(file, element, linksLabel, entryNodes, node.links);
    });
}

} // namespace

void CQVSDialogNode::Load(const CResGFF& file, const CResGFFStruct& node, std::uint32_t defaultDelay)
{
    bool found = false;
    speaker = file.ReadText(node, kLabelSpeaker, found, CExoText());
    text = file.ReadLocText(node, kLabelText, found, CExoLocText());
    script = file.ReadResName(node, kLabelScript, found, CResName());
    waitFlags = file.ReadUInt32(node, kLabelWaitFlags, found, 0);
    delay = file.ReadUInt32(node, kLabelDelay, found, 0);
    delayMode = -1;
    sound = file.ReadResName(node, kLabelSound, found, CResName());
    quest = file.ReadText(node, kLabelQuest, found, CExoText());
    questEntry = file.ReadUInt32(node, kLabelQuestEntry, found, 0);
    plotIndex = file.ReadInt32(node, kLabelPlotIndex, found, 0);
    plotXPPercentage = ReadFiniteFloat(file, node, kLabelPlotXPPercentage, 0.0f);
    soundExists = file.ReadUInt8(node, kLabelSoundExists, found, 0x80);
    animations.clear();
    ForEachElement(file, node, kLabelAnimList, [&](std::uint32_t, const CResGFFStruct& element) {
        animations.push_back({file.ReadText(element, kLabelParticipant, found, CExoText()),
                              file.ReadUInt16(element, kLabelAnimation, found, 0)});
    });
    bool hasFade = false;
    fadeType = file.ReadUInt8(node, kLabelFadeType, hasFade, 0);
    fadeColour = file.ReadVector(node, kLabelFadeColor, found, Vector{0.0f, 0.0f, 0.0f});
    if (!fadeColour.IsFinite()) {
        fadeColour = Vector{0.0f, 0.0f, 0.0f};
    }
    fadeLength = ReadFiniteFloat(file, node, kLabelFadeLength, 0.0f);
    fadeDelay = ReadFiniteFloat(file, node, kLabelFadeDelay, 0.0f);

    // A sound of its own is no voice-over; without one the voice-over is
    // the sound, and with neither the node has no sound at all.
    nonVoice = 0;
    if (sound.IsSet()) {
        nonVoice = 1;
    } else {
        sound = file.ReadResName(node, kLabelVOResRef, found, CResName());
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

void CQVSDialogNode::LoadCamera(const CResGFF& file, const CResGFFStruct& node)
{
    bool found = false;
    listener = file.ReadText(node, kLabelListener, found, CExoText());
    cameraAngle = file.ReadUInt32(node, kLabelCameraAngle, found, 0);
    cameraId = file.ReadInt32(node, kLabelCameraID, found, 0);
    cameraHeightOffset = ReadFiniteFloat(file, node, kLabelCamHeightOffset, 0.0f);
    targetHeightOffset = ReadFiniteFloat(file, node, kLabelTarHeightOffset, 0.0f);
    cameraAnimation = file.ReadUInt16(node, kLabelCameraAnimation, found, 0);
    cameraVideoEffect = file.ReadInt32(node, kLabelCamVidEffect, found, -1);
    fieldOfView = file.ReadFloat(node, kLabelCamFieldOfView, found, -1.0f);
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
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root)) {
        return false;
    }
    bool found = false;
    const std::uint32_t delayEntry = file.ReadUInt32(root, kLabelDelayEntry, found, 0);
    const std::uint32_t delayReply = file.ReadUInt32(root, kLabelDelayReply, found, 0);
    endScript = file.ReadResName(root, kLabelEndConversation, found, CResName());
    abortScript = file.ReadResName(root, kLabelEndConverAbort, found, CResName());
    skippable = file.ReadUInt8(root, kLabelSkippable, found, 1);
    unequipItems = file.ReadUInt8(root, kLabelUnequipItems, found, 0);
    unequipHeldItem = file.ReadUInt8(root, kLabelUnequipHItem, found, 0);
    cameraModel = file.ReadResName(root, kLabelCameraModel, found, CResName());
    ambientTrack = file.ReadResName(root, kLabelAmbientTrack, found, CResName());
    const std::int32_t type = file.ReadInt32(root, kLabelConversationType, found, 0);
    const std::uint8_t computerType = file.ReadUInt8(root, kLabelComputerType, found, 0);
    const std::uint8_t animatedCut = file.ReadUInt8(root, kLabelAnimatedCut, found, 0);
    const std::uint8_t oldHitCheck = file.ReadUInt8(root, kLabelOldHitCheck, found, 0);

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

    ReadNodes(file, root, kLabelEntryList, kLabelRepliesList, true, delayEntry, entries);
    if (withReplies != 0) {
        ReadNodes(file, root, kLabelReplyList, kLabelEntriesList, false, delayReply, replies);
    }
    ReadLinks(file, root, kLabelStartingList, false, startingList);
    ForEachElement(file, root, kLabelStuntList, [&](std::uint32_t, const CResGFFStruct& element) {
        stunts.push_back({file.ReadText(element, kLabelParticipant, found, CExoText()),
                          file.ReadResName(element, kLabelStuntModel, found, CResName())});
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
