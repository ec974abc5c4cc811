// A conversation on the server: a graph of entries (the lines non-player
// objects speak) and replies (the lines the player may choose) read from a
// "DLG " file, with its starting list and conversation-wide settings, and
// the state of one running conversation. The object that owns a
// conversation makes one as the conversation starts, drives it line by line
// and deletes it as it stops; a temporary one picks a one-line bark.
// Entries and reply lists are handed to the client's conversation panel in
// the same process through the server's client link.
//
// The class spans three sources: CQVSDialog.cpp (the resource and its
// loader), _Run.cpp (how a conversation runs), _Present.cpp (the hand-over
// to the panel: participants, cameras, voices, hidden items, stunts). The
// operations the owner calls are virtual so that the owner's side can be
// run against a small stand-in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <type_traits>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "resources/CExoLocText.h"
#include "resources/CResName.h"

class CResGFF;
class CResGFFFieldView;
class CResGFFFieldViewer;
class CQVSObject;
struct ConversationAnimationView;

// The allocator of a node's lists: the conversation's arena for the nodes
// it loads, the heap for a node made by hand or copied, so that a copy
// outlives the conversation.
template <typename T>
struct CQVSDialogAllocator {
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    CQVSDialogAllocator() = default;
    explicit CQVSDialogAllocator(std::pmr::monotonic_buffer_resource* from) : arena(from) {}
    template <typename U>
    CQVSDialogAllocator(const CQVSDialogAllocator<U>& other) : arena(other.arena)
    {
    }

    CQVSDialogAllocator select_on_container_copy_construction() const { return {}; }
    T* allocate(std::size_t count)
    {
        return arena != nullptr ? static_cast<T*>(arena->allocate(count * sizeof(T), alignof(T)))
                                : std::allocator<T>().allocate(count);
    }
    // The arena gives its blocks back only all at once.
    void deallocate(T* values, std::size_t count)
    {
        if (arena == nullptr) {
            std::allocator<T>().deallocate(values, count);
        }
    }
    template <typename U>
    bool operator==(const CQVSDialogAllocator<U>& other) const
    {
        return arena == other.arena;
    }

    // Null: the heap.
    std::pmr::monotonic_buffer_resource* arena = nullptr;
};

template <typename T>
using CQVSDialogList = std::vector<T, CQVSDialogAllocator<T>>;

// A link to a node: its condition script (empty: always true), the index
// of the node in the list it points into and, for links of entries to
// replies, whether a reply whose condition fails is still shown.
struct CQVSDialogLink {
    CResName condition;
    std::uint32_t index = 0;
    std::int32_t displayInactive = 0;
};

struct CQVSDialogAnimation {
    CExoText participant;
    std::uint16_t animation = 0;
};

struct CQVSDialogStunt {
    CExoText participant;
    CResName model;
};

// A node's text as its file gives it: the talk-table reference and the
// local forms, whose characters the conversation keeps in one arena. It
// points into its conversation, valid until the conversation is cleared or
// loaded again.
struct CQVSDialogText {
    struct Form {
        // 2 x language + gender, as stored.
        std::int32_t id = 0;
        const char* chars = nullptr;
        std::uint32_t length = 0;
    };

    // The localised text of the forms, as reading the field gives it.
    CExoLocText ToLocText() const;

    std::uint32_t stringRef = CExoLocText::kNoStringRef;
    const Form* forms = nullptr;
    std::uint32_t formCount = 0;
};

// An entry or a reply.
struct CQVSDialogNode {
    // Wait flags: the node has its own delay; the node waits for its sound.
    static constexpr std::uint32_t kOwnDelay = 0x10;
    static constexpr std::uint32_t kWaitForSound = 0x02;
    // "Delay" asking for the conversation's default delay.
    static constexpr std::uint32_t kDefaultDelay = 0xFFFFFFFF;

    // User-provided, so that a node a list makes is not zero-filled before
    // its members are set.
    CQVSDialogNode() {}

    CExoText speaker;
    CQVSDialogText text;
    CResName script;
    std::uint32_t waitFlags = 0;
    std::uint32_t delay = 0;
    // -1 after loading; 0 when the node waits with the default delay.
    std::int32_t delayMode = -1;
    // 1 when the sound is no voice-over (or there is none).
    std::int32_t nonVoice = 0;
    CResName sound;
    CExoText quest;
    std::uint32_t questEntry = 0;
    // -1: no plot experience.
    std::int32_t plotIndex = 0;
    float plotXPPercentage = 0.0f;
    CQVSDialogList<CQVSDialogAnimation> animations;
    std::uint8_t fadeType = 0;
    Vector fadeColour{0.0f, 0.0f, 0.0f};
    float fadeLength = 0.0f;
    float fadeDelay = 0.0f;
    std::uint8_t soundExists = 0x80;
    CExoText listener;
    // 0: chosen as the node is shown.
    std::uint32_t cameraAngle = 0;
    std::int32_t cameraId = 0;
    float cameraHeightOffset = 0.0f;
    float targetHeightOffset = 0.0f;
    std::uint16_t cameraAnimation = 0x7FFF;
    float fieldOfView = -1.0f;
    std::int32_t cameraVideoEffect = -1;
    CQVSDialogList<CQVSDialogLink> links;
    // Replies only: the reply's position among the links of the entry whose
    // list shows it; -1 until then.
    std::int32_t shownPosition = -1;

    // The node's fields of the file's struct, viewed with the loader's
    // node labels, its animations walked with the viewer of their labels,
    // its text and lists kept in the arena; the default delay stands in for
    // a "Delay" of kDefaultDelay.
    void Load(const CResGFFFieldViewer& animationViewer, const CResGFFFieldView& fields,
              std::pmr::monotonic_buffer_resource& arena, std::uint32_t defaultDelay);
    void LoadCamera(const CResGFFFieldView& fields);
};

class CQVSDialog {
public:
    // RunEntry's outcome while the participants are not ready: the owner
    // tries the entry again later.
    static constexpr std::int32_t kOutcomeWaiting = 10;
    static constexpr std::int32_t kOutcomeShown = 1;
    static constexpr std::int32_t kCameraCycleLength = 19;
    // The wait for missing animation participants, in ms of game time.
    static constexpr std::int32_t kParticipantWaitMs = 1500;
    // Speakers count within this distance of the owner.
    static constexpr float kSpeakerRange = 1000.0f;
    static constexpr const char* kConversationError =
        "CONVERSATION ERROR: Last Conversation Node Contains Either an END NODE or CONTINUE NODE.  Please contact "
        "a Designer!";

    // One player taking part: the player's key (its player id), its
    // creature, the creature's gender, and the object it talks with.
    struct Participant {
        ObjectId playerCreature = kInvalidObjectId;
        ObjectId partner = kInvalidObjectId;
        std::int32_t gender = 0;
        std::int32_t playerKey = 0;
    };

    // A one-liner picked for an owner: its text, sound and script.
    struct OneLiner {
        CExoText text;
        CResName sound;
        CResName script;
        std::int32_t entry = -1;
    };

    CQVSDialog();
    // Shows hidden items again and gives the owner back its AI level.
    virtual ~CQVSDialog();
    CQVSDialog(const CQVSDialog&) = delete;
    CQVSDialog& operator=(const CQVSDialog&) = delete;

    // ---- The resource (CQVSDialog.cpp).
    // Reads the conversation of a loaded "DLG " file; without replies the
    // entries keep their reply links but no reply is read. False, with the
    // conversation left empty, for no file or a link pointing past its
    // list.
    virtual bool Load(const CResGFF& file, std::int32_t withReplies = 1);
    // Back to empty: the owner, participants and speakers are released.
    void Clear();
    // The camera-angle cycle's index, step and direction from the file's
    // resource name.
    void SeedCameraCycle(const CResGFF& file);
    void SeedCameraCycle(const CExoText& name);
    // An object that talks with this conversation's owner no longer does.
    void ReleaseSpeaker(ObjectId id);

    // ---- Running (CQVSDialog_Run.cpp).
    // Starts it for the owner: the first participant becomes the current
    // player and the owner's AI level is raised to 3 for the conversation;
    // value is what the starter passed.
    virtual void SetOwner(ObjectId owner, std::int32_t value);
    // The first starting entry whose speaker is there and whose condition
    // passes; -1 when none, or when it was played as a bark.
    virtual std::int32_t GetStartingEntry(ObjectId owner);
    // Shows the entry to the participants (playerKey -1: all): 0 when it
    // cannot run (the conversation then ends), else 1 with the outcome
    // kOutcomeWaiting while participants are missing.
    virtual std::int32_t RunEntry(ObjectId owner, std::int32_t playerKey, std::int32_t index, std::int32_t& outcome);
    // Lists the current entry's replies to the participants: 0 when the
    // conversation ends.
    virtual std::int32_t CollectReplies(ObjectId owner, std::int32_t playerKey);
    // The current entry written in "##" parts shows again for its next
    // part, for the entry's time once more: 0 when there is no entry.
    std::int32_t ShowEntryAgain(ObjectId owner);
    // The player's choice of the reply at the link position of the entry
    // shown: 0 when the conversation ends with it.
    virtual std::int32_t SelectReply(std::int32_t playerKey, ObjectId owner, std::int32_t linkPosition,
                                     std::int32_t force, std::int32_t entryIndex, std::int32_t noDuration);
    // Once a tick while the owner runs the conversation.
    virtual void Refresh();
    // Drops the participant: 0 when it cannot (it is the last).
    virtual std::int32_t RemoveParticipant(ObjectId participant);
    // The end script once after a normal end (bark: the owner's own end
    // script too), else the abort script.
    virtual void RunEndScript(ObjectId owner, std::int32_t bark = 0);
    // A one-liner for the owner; false when the conversation has none.
    virtual bool GetOneLiner(ObjectId owner, OneLiner& line);
    // Runs the script of a line with the owner as self.
    virtual void RunLineScript(const OneLiner& line, ObjectId owner);
    void HaltHostileCreatures();
    // The object a speaker or listener tag names near the owner: drawn into
    // the conversation; the invalid id when none can take part.
    ObjectId FindSpeaker(ObjectId owner, const CExoText& tag);
    // An empty name is true; else the script's int result.
    static std::int32_t CheckCondition(const CResName& condition, ObjectId self);
    static void RunScript(const CResName& script, ObjectId self);

    // ---- Presentation (CQVSDialog_Present.cpp).
    // Hands an entry to the participant's panel: kOutcomeShown, or
    // kOutcomeWaiting while a speaker, listener, player or waited-for
    // animation participant is missing.
    std::int32_t SendEntry(std::int32_t playerKey, ObjectId owner, ObjectId speaker, ObjectId listener,
                           ObjectId player, std::int32_t gender, const CQVSDialogNode& entry);
    // Hands the reply list to the panel: 0 for a list that mixes empty and
    // non-empty texts.
    std::int32_t SendReplies(std::int32_t playerKey, ObjectId owner, ObjectId player, std::int32_t gender,
                             std::vector<CQVSDialogNode>& replies, std::int32_t activeCount,
                             std::int32_t inactiveCount, std::uint32_t entry, std::int32_t ended);
    void UnequipItemsOf(ObjectId id);
    void UnequipHeldItemOf(ObjectId id);
    void RestoreUnequippedItems();
    void RestoreHeldItems();
    // The stunts to the panel; 1 when it took them.
    std::int32_t SendStunts(ObjectId owner, std::int32_t playerKey);
    // The client id of a stunt's participant; listed tells whether its tag
    // is in the GUI director's tag list.
    ObjectId GetStuntParticipant(std::int32_t index, std::int32_t& listed);
    // The next angle of the camera cycle.
    std::uint32_t NextCameraAngle();
    // Whether the entry can be heard: the panel and the voice files.
    bool HasVoice(ObjectId speaker, const CQVSDialogNode& entry);

    // The resource.
    std::vector<CQVSDialogNode> entries;
    std::vector<CQVSDialogNode> replies;
    std::vector<CQVSDialogLink> startingList;
    CResName endScript;
    CResName abortScript;
    // Whether the player may cut a line short.
    std::int32_t skippable = 1;
    std::int32_t unequipItems = 0;
    std::int32_t unequipHeldItem = 0;
    std::vector<CQVSDialogStunt> stunts;
    CResName cameraModel;
    CResName ambientTrack;
    // Whether the client has what the conversation shows (its speaker,
    // listener and stunt participants with their models) and has taken its
    // staging; once ready it stays so. While not, it is asked at most once a
    // second of game time, from the last check on.
    struct ClientReadiness {
        bool ready = false;
        bool checked = false;
        std::uint32_t day = 0;
        std::uint32_t time = 0;
    };
    ClientReadiness clientReadiness;
    // Set by "ConversationType" 2: a starting entry without replies opens a
    // conversation rather than playing as a bark.
    std::int32_t noBark = 0;
    std::int32_t cameraCycleIndex = 0;
    std::int32_t cameraCycleStep = 1;
    std::int32_t cameraCycleDirection = 0;
    std::int32_t firstEntry = 1;
    std::int32_t firstReply = 1;
    // The nodes' texts and lists, released as the conversation is cleared.
    std::pmr::monotonic_buffer_resource arena;

    // The run.
    std::vector<Participant> participants;
    ObjectId currentPlayer = kInvalidObjectId;
    std::int32_t currentGender = 0;
    ObjectId owner = kInvalidObjectId;
    std::int32_t startValue = 0;
    // The owner's AI level before the conversation, and whether the
    // conversation raised it.
    std::int32_t savedAiLevel = 2;
    std::int32_t raisedAiLevel = 0;
    struct CachedSpeaker {
        ObjectId id = kInvalidObjectId;
        CExoText tag;
    };
    std::vector<CachedSpeaker> speakerCache;
    std::uint32_t currentEntry = 0;
    std::int32_t currentReply = -1;
    std::int32_t waitingForReply = 0;
    std::int32_t ended = 0;
    std::int32_t endScriptRun = 0;
    std::int32_t finished = 0;
    // The speaker of the last entry (the owner's side waits on it) and the
    // player who chose the last reply.
    ObjectId currentSpeaker = kInvalidObjectId;
    ObjectId lastListener = kInvalidObjectId;
    // Ends the conversation once the speech ends.
    std::int32_t stopWhenSpeechEnds = 0;

    // The presentation: the wait for missing animation participants (ms,
    // with the main clock's moment of its last update) and the objects
    // (client ids) whose items are hidden.
    std::int32_t participantCountdown = 0;
    std::uint32_t countdownDay = 0;
    std::uint32_t countdownTime = 0;
    std::vector<ObjectId> unequipped;
    std::vector<ObjectId> heldUnequipped;

private:
    // ---- Running.
    // The speaker's id when the entry can be spoken: the owner for an empty
    // tag or the owner's own, else FindSpeaker's; the invalid id when not.
    ObjectId AvailableSpeaker(ObjectId owner, const CExoText& tag);
    ObjectId ResolveListener(ObjectId owner, const CExoText& word);
    void SetNodeDuration(CQVSObject& owner, const CQVSDialogNode& node, std::uint32_t minimum, std::int32_t hasLinks,
                         std::int32_t reply);
    // The minimum seconds a node stays up.
    std::uint32_t NodeMinimum(const CQVSDialogNode& node, bool hasSound, bool reply, bool& noTimer) const;
    void UpdateQuest(const CExoText& quest, std::uint32_t entry, ObjectId participant);
    void AwardPlotExperience(const CQVSDialogNode& node);
    void ShowBark(ObjectId owner, const CQVSDialogNode& entry);
    CExoText TextOf(const CQVSDialogNode& node) const;
    Participant* FindParticipant(std::int32_t playerKey);

    // ---- Presentation.
    // The participant word of an animation or stunt; waited tells whether a
    // missing one holds the entry.
    ObjectId ResolveParticipant(ObjectId owner, const CExoText& word, bool animation, bool& waited);
    // Animation participants as client ids; false while a waited-for one is
    // missing and the countdown runs.
    bool ResolveAnimations(ObjectId owner, const CQVSDialogNode& node, std::vector<ConversationAnimationView>& views,
                           std::vector<ObjectId>& serverIds);
    // Lowers the countdown by the main clock's time since its last update;
    // true once it has run out.
    bool CountDown();
    void HideItemsOf(const std::vector<ObjectId>& ids);
};
