// Engine commands that make objects speak, start and pause conversations,
// play animations, and open, close, lock, unlock or use doors and
// placeables. Spoken text goes to the players as chat through the server's
// message object, or is shown over the speaker by the client through the
// client link.
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "resources/C2DA.h"
#include "resources/CTlkTable.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSObject_ActionSupport.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSQueuedAction.h"

using namespace ScriptVm;

namespace {

// Carries out speech, animation, door and conversation commands, either at once or by queuing an
// action on the calling object. A handler pops its arguments, finds the caller, translates script
// numbers into engine ones and then acts; a missing caller gives a quiet success, or the answer 0
// from the command that begins a conversation. Most queued actions need the caller's commandable
// field to be 1. The client link's pending-conversation flag is the state shared between handlers:
// it is set when a conversation is queued, cleared when one fails to begin, and holds back barks
// and further conversations meanwhile.
constexpr std::int32_t kActionSpeakStringCommand = 39;
constexpr std::int32_t kActionPlayAnimationCommand = 40;
constexpr std::int32_t kActionOpenDoorCommand = 43;
constexpr std::int32_t kActionCloseDoorCommand = 44;
constexpr std::int32_t kActionStartConversationCommand = 204;
constexpr std::int32_t kPauseConversationCommand = 205;
constexpr std::int32_t kActionResumeConversationCommand = 206;
constexpr std::int32_t kSpeakStringCommand = 221;
constexpr std::int32_t kActionPlayVoiceChatCommand = 240;
constexpr std::int32_t kBeginConversationCommand = 255;
constexpr std::int32_t kPlayAnimationCommand = 300;
constexpr std::int32_t kActionUsePlaceableCommand = 329;
constexpr std::int32_t kDisplayFeedbackTextCommand = 366;
constexpr std::int32_t kActionUnlockObjectCommand = 483;
constexpr std::int32_t kActionLockObjectCommand = 484;
constexpr std::int32_t kBarkStringCommand = 671;
constexpr std::int32_t kActionBarkStringCommand = 700;

// The action a door command queues.
constexpr std::int32_t kActionCloseDoor = 21;

// Script numbers a negative duration plays at once.
constexpr std::int32_t kLastInstantAnimation = 32;
// Kept out of the creature table because its engine number depends on the creature's appearance;
// BoredAnimation works it out.
constexpr std::int32_t kBoredAnimation = 112;
constexpr std::int32_t kBoredAnimationBiped = 10070;

// Shown in place of a feedback line when the feedback table yields no string reference.
constexpr const char* kBadStringRef = "BAD STRREF";

// Pairs the number a script uses for an animation with the engine's number for it.
struct AnimationName {
    std::int32_t script;
    std::int32_t engine;
};

// Several script numbers may share an engine animation: 108, 109 and 110 all give 10044. Numbers
// 111 and 112 have no entry; 112 is dealt with before the table is searched.
constexpr AnimationName kCreatureAnimations[] = {
    {1, 10052},   {2, 10030},   {3, 10032},   {4, 10033},   {5, 10038},   {6, 10039},   {7, 10040},
    {8, 10041},   {9, 10042},   {10, 10059},  {11, 10060},  {12, 10057},  {13, 10058},  {14, 10120},
    {15, 10121},  {16, 10122},  {17, 10123},  {18, 10124},  {19, 10001},  {20, 10118},  {21, 10023},
    {22, 10137},  {23, 10139},  {24, 10151},  {25, 10152},  {26, 10006},  {27, 10154},  {28, 10155},
    {29, 10160},  {30, 10156},  {31, 10163},  {32, 10164},  {100, 10053}, {101, 10054}, {102, 10055},
    {103, 10056}, {104, 10034}, {105, 10035}, {106, 10029}, {107, 10028}, {108, 10044}, {109, 10044},
    {110, 10044}, {113, 10125}, {114, 10126}, {115, 10127}, {116, 10150}, {117, 10129}, {118, 10130},
    {119, 10142}, {120, 10159},
};

// Script numbers of placeables start at 200 and overlap none of the creatures', so a number meant
// for one kind finds nothing in the other's table.
constexpr AnimationName kPlaceableAnimations[] = {
    {200, 10073}, {201, 10074}, {202, 10075}, {203, 10076}, {204, 10106}, {205, 10107}, {206, 10108},
    {207, 10110}, {208, 10111}, {209, 10112}, {210, 10113}, {211, 10114}, {212, 10115}, {213, 10116},
};

// The array's length is deduced from the argument, so entries can be added to either table without
// a count to update. The first match wins: 14 in the creature table gives 10120, while 111 is not
// found and gives the default animation.
template <std::size_t N>
std::int32_t LookUpAnimation(const AnimationName (&names)[N], std::int32_t script)
{
    for (const AnimationName& name : names) {
        if (name.script == script) {
            return name.engine;
        }
    }
    return CQVSObject::kDefaultAnimation;
}

// The bored animation of a creature whose appearance is a biped model
// ("MODELTYPE" "B" or "F").
std::int32_t BoredAnimation(const CQVSCreature& creature)
{
    // A missing table, a failed read or another model type all end in the default animation. The
    // null test has to come first, as the table is used right after it.
    const C2DA* const appearances = GetRulesTable(CQVRulesTableSet::Appearance);
    CExoText model;
    if (appearances != nullptr &&
        appearances->GetStringAt(creature.GetStatistics().Appearance_Type,
                                 GetRulesColumn(RulesColumn::Appearance_MODELTYPE), model) &&
        (model.EqualsNoCase("B") || model.EqualsNoCase("F"))) {
        return kBoredAnimationBiped;
    }
    return CQVSObject::kDefaultAnimation;
}

// A script's animation number as the engine's animation of the object.
std::int32_t TranslateAnimation(CQVSObject& object, std::int32_t script)
{
    // The object's kind decides the table. An object that is neither creature nor placeable keeps
    // the script's number unchanged: 205 gives 10107 on a placeable, the default animation on a
    // creature, and stays 205 on a door.
    if (const CQVSCreature* const creature = object.AsServerCreature()) {
        return script == kBoredAnimation ? BoredAnimation(*creature) : LookUpAnimation(kCreatureAnimations, script);
    }
    if (object.AsServerPlaceable() != nullptr) {
        return LookUpAnimation(kPlaceableAnimations, script);
    }
    return script;
}

// Talk volumes as chat types: talk, whisper, shout and the two heard-only
// kinds; anything else talks.
std::uint8_t ChatTypeOfVolume(std::int32_t volume)
{
    // The order matters, since the volume is the index: 0 talks, 1 whispers, 2 shouts. The range
    // test below keeps -1 or 5 from reading outside the array and makes them talk.
    constexpr std::uint8_t kTypes[] = {CQVSMessage::kChatTalk, CQVSMessage::kChatWhisper, CQVSMessage::kChatShout,
                                       CQVSMessage::kChatHeardNearby, CQVSMessage::kChatHeardFar};
    return volume >= 0 && volume < static_cast<std::int32_t>(std::size(kTypes)) ? kTypes[volume]
                                                                                 : CQVSMessage::kChatTalk;
}

// Without a client link no conversation counts as pending.
bool IsConversationPending()
{
    const CServerClientLink* const link = GetServerClientLink();
    return link != nullptr && link->IsConversationPending();
}

// The talk-table line of the reference; empty when there is none.
CTlkEntry FetchLine(std::int32_t stringRef)
{
    CTlkEntry line;
    CTlkTable* const table = GetTlkTable();
    // Whatever a failed fetch may have left in the line is replaced by an empty entry, so callers
    // can use its text and sound without a test of their own.
    if (table == nullptr || !table->FetchVariant(static_cast<std::uint32_t>(stringRef), line, 0)) {
        line = CTlkEntry();
    }
    return line;
}

} // namespace

void CQVVirtualMachineCommands::RegisterSpeechCommands()
{
    Register(kActionSpeakStringCommand, &CQVVirtualMachineCommands::ExecuteCommandSpeak);
    Register(kSpeakStringCommand, &CQVVirtualMachineCommands::ExecuteCommandSpeak);
    Register(kActionPlayAnimationCommand, &CQVVirtualMachineCommands::ExecuteCommandPlayAnimation);
    Register(kPlayAnimationCommand, &CQVVirtualMachineCommands::ExecuteCommandPlayAnimation);
    // These eight share a handler that branches on the command number. A command added here also
    // needs its argument types and its own case there, or it is treated as the bark command.
    for (const std::int32_t command :
         {kActionOpenDoorCommand, kActionCloseDoorCommand, kActionResumeConversationCommand,
          kActionPlayVoiceChatCommand, kActionUsePlaceableCommand, kActionUnlockObjectCommand,
          kActionLockObjectCommand, kActionBarkStringCommand}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandQueueObjectAction);
    }
    Register(kActionStartConversationCommand, &CQVVirtualMachineCommands::ExecuteCommandActionStartConversation);
    Register(kPauseConversationCommand, &CQVVirtualMachineCommands::ExecuteCommandPauseConversation);
    Register(kBeginConversationCommand, &CQVVirtualMachineCommands::ExecuteCommandBeginConversation);
    Register(kDisplayFeedbackTextCommand, &CQVVirtualMachineCommands::ExecuteCommandDisplayFeedbackText);
    Register(kBarkStringCommand, &CQVVirtualMachineCommands::ExecuteCommandBark);
}

// One handler for speaking now and for queuing the speech. Speaking now does not look at
// commandable; queuing needs it to be 1, and otherwise the text is dropped and the command still
// succeeds.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandSpeak(std::int32_t command, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "si", 2, 0, arguments)) {
        return kCommandArgumentFailed;
    }
    // Looked up after the arguments are popped, so a caller that is gone or not valid leaves a
    // balanced stack.
    CQVSObject* const caller = GetCallerValid() == 1 ? FindServerObject(GetCaller()) : nullptr;
    if (caller == nullptr) {
        return 0;
    }
    const std::uint8_t type = ChatTypeOfVolume(arguments[1].integer);
    if (command == kSpeakStringCommand) {
        if (CQVSMessage* const messages = GetServerMessages()) {
            messages->SendChatMessageByType(type, caller->GetId(), arguments[0].text, -1, CExoText());
        }
    } else if (caller->commandable == 1) {
        // The action stores the chat type already translated, not the script's volume, so nothing
        // may translate it a second time when the action runs.
        caller->QueueAction(kActionSpeakString, CQVSObject::kNewGroup,
                            ActionParameters(CQVSActionParameter::Text(arguments[0].text),
                                             CQVSActionParameter::Int(type)));
    }
    return 0;
}

// The sign of the duration picks the path. A negative one changes the animation at once and
// touches no queue; zero or more queues an action, at the front or at the end depending on the
// command.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandPlayAnimation(std::int32_t command, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "iff", 3, 0, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const caller = GetCallerValid() == 1 ? FindServerObject(GetCaller()) : nullptr;
    if (caller == nullptr) {
        return 0;
    }
    CServerClientLink* const link = GetServerClientLink();
    if (link != nullptr && link->IsConversationPending()) {
        // The link knows objects by their client ids, so the server's id is converted before it is
        // passed.
        link->IdlePendingConversationObject(ServerToClientObjectId(caller->GetId()));
    }
    const std::int32_t script = arguments[0].integer;
    // The script's number is kept beside the translated one, because the test for instant
    // animations below is made on the script's numbering.
    const std::int32_t animation = TranslateAnimation(*caller, script);
    const float duration = arguments[2].real;
    if (duration < 0.0f) {
        // Only the short list plays at once; other numbers do nothing.
        if (script >= 0 && script <= kLastInstantAnimation) {
            // Reached even when the caller is not commandable, as that test comes later. On a
            // creature with a negative duration, script number 32 changes the animation to 10164
            // at once, while 100 does nothing.
            caller->ChangeAnimation(animation);
        }
        return 0;
    }
    // From here on the animation is an action, which only a commandable object takes.
    if (caller->commandable != 1) {
        return 0;
    }
    // Position gives each parameter its meaning: the engine animation, the script's second
    // argument, the duration, then a fixed 1. The action reading them depends on this order.
    std::vector<CQVSActionParameter> parameters =
        ActionParameters(CQVSActionParameter::Int(animation), CQVSActionParameter::Float(arguments[1].real),
                         CQVSActionParameter::Float(duration), CQVSActionParameter::Int(1));
    if (command == kPlayAnimationCommand) {
        // Clearing comes before queuing; the other way round the new action would be in the queue
        // that is being cleared.
        caller->ClearActionQueue(1);
        caller->QueueActionAtFront(kActionPlayAnimation, CQVSObject::kNewGroup, std::move(parameters));
    } else {
        caller->QueueAction(kActionPlayAnimation, CQVSObject::kNewGroup, std::move(parameters));
    }
    return 0;
}

// Eight commands whose work is mostly to queue an action on the caller. The command number first
// picks the argument types, then how the caller is looked up, and last the action.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandQueueObjectAction(std::int32_t command, std::int32_t)
{
    // Resuming takes no argument, voice chat two ints, the bark one int, and the remaining five an
    // object.
    const char* signature = command == kActionResumeConversationCommand ? ""
                            : command == kActionPlayVoiceChatCommand   ? "ii"
                            : command == kActionBarkStringCommand      ? "i"
                                                                       : "o";
    ScriptArguments arguments;
    // One letter stands for one argument, so the length of the list makes all of them compulsory:
    // two for voice chat, none for resuming.
    if (!PopScriptArguments(Machine(), signature, static_cast<std::int32_t>(std::strlen(signature)),
                            0, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    // The lock, placeable and bark commands look the caller up by its id
    // alone; the others need the caller's flag.
    const bool byIdAlone = command == kActionUsePlaceableCommand || command == kActionUnlockObjectCommand ||
                           command == kActionLockObjectCommand || command == kActionBarkStringCommand;
    CQVSObject* const caller = byIdAlone || GetCallerValid() == 1 ? FindServerObject(GetCaller()) : nullptr;
    if (server == nullptr || caller == nullptr) {
        return 0;
    }
    // Means something only for the commands with an object argument; the resume, voice chat and
    // bark cases below leave it alone.
    const ObjectId target = arguments[0].object;
    switch (command) {
    case kActionOpenDoorCommand:
    case kActionCloseDoorCommand:
        // Both the caller's area and the target must exist, otherwise neither door action is
        // queued.
        if (caller->LookUpArea() != nullptr && server->FindServerObject(target) != nullptr) {
            if (command == kActionOpenDoorCommand) {
                // Opening goes through the object's own queuing method without a test of
                // commandable here, whereas closing builds its action in place and tests it first.
                caller->QueueOpenDoorAction(target, 0);
            } else if (caller->commandable == 1) {
                caller->QueueAction(kActionCloseDoor, CQVSObject::kNewGroup,
                                    ActionParameters(CQVSActionParameter::Object(target), CQVSActionParameter::Int(0)));
            }
        }
        break;
    case kActionResumeConversationCommand:
        if (caller->commandable == 1) {
            caller->QueueAction(kActionResumeConversation, CQVSObject::kNewGroup, {});
        }
        break;
    case kActionPlayVoiceChatCommand: {
        // Range 1 is the nearest voice range type, 2 the middle one.
        const std::int32_t range = arguments[1].integer;
        // A range of 1 gives 10 and 2 gives 9; 0, 3 or a negative one falls through to 8.
        const std::int32_t rangeType = range == 1 ? 10 : range == 2 ? 9 : 8;
        if (caller->commandable == 1) {
            caller->QueueAction(kActionSendChannelCode, CQVSObject::kNewGroup,
                                ActionParameters(CQVSActionParameter::Int(arguments[0].integer),
                                                 CQVSActionParameter::Int(rangeType)));
        }
        break;
    }
    case kActionUsePlaceableCommand:
        // The target must be a placeable and the caller a creature; any other pair is ignored
        // without an error.
        if (server->FindPlaceable(target) != nullptr && caller->AsServerCreature() != nullptr) {
            caller->QueueUsePlaceableAction(target);
        }
        break;
    case kActionUnlockObjectCommand:
        // The target is handed on without a check in this handler, unlike the door and placeable
        // cases. The same holds for locking.
        caller->QueueOpenLockAction(target, kInvalidObjectId, 0);
        break;
    case kActionLockObjectCommand:
        caller->QueueLockAction(target);
        break;
    default:
        // Of the registered commands only the bark gets here. It is dropped, not delayed, while a
        // conversation is pending, and the action keeps the string reference, not the text.
        if (!IsConversationPending() && caller->AsServerCreature() != nullptr && caller->commandable == 1) {
            caller->QueueAction(kActionBarkStrRef, CQVSObject::kNewGroup,
                                ActionParameters(CQVSActionParameter::Int(arguments[0].integer)));
        }
        break;
    }
    return 0;
}

// Prepares the client link, then queues the conversation on the caller. The names, the flag and
// the halting of the leader come before the tests on the caller, so they take effect even when no
// action is queued.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionStartConversation(std::int32_t,
                                                                              std::int32_t argumentCount)
{
    // Every argument is taken only when passed; the fourth has no effect
    // and the fifth is always 1.
    ScriptArguments arguments;
    arguments[3].integer = 1;
    if (!PopScriptArguments(Machine(), "osiiissssssi", 1, argumentCount, arguments)) {
        return kCommandResultFailed;
    }
    CServerClientLink* const link = GetServerClientLink();
    CServerExoApp* const server = GetServerExoApp();
    if (link != nullptr) {
        // Arguments 5 to 10, counted from 0, are the six texts of the list; empty ones are skipped
        // so that only real names are added.
        for (std::size_t index = 5; index < 11; ++index) {
            if (!arguments[index].text.IsEmpty()) {
                link->AddConversationName(arguments[index].text);
            }
        }
        link->SetConversationFlag(arguments[11].integer);
        // The party's leader stops where it stands.
        const std::vector<ObjectId> members = link->GetPartyMemberIds();
        // The list has to be tested first, as an empty one has no front element. The leader is its
        // first member, halted both as a client object and in its server action queue.
        if (!members.empty()) {
            link->HaltClientObject(ServerToClientObjectId(members.front()));
            if (CQVSCreature* const leader = FindServerCreature(members.front())) {
                leader->ClearActionQueue(1);
            }
        }
    }
    CQVSObject* const caller = GetCallerValid() == 1 ? FindServerObject(GetCaller()) : nullptr;
    // A pending conversation blocks a second one, and the server is tested here because the AI
    // master is reached through it below.
    if (IsConversationPending() || caller == nullptr || caller->commandable != 1 || server == nullptr) {
        return 0;
    }
    // A caller at level 0 is moved to level 1 before it gets the action; other levels are left as
    // they are.
    if (caller->aiLevel == 0) {
        server->GetAIMaster()->ChangeObjectLevel(caller, 1);
    }
    if (link != nullptr) {
        // Set as the action is queued, not when it runs, so that from now on barks and further
        // conversations are held back.
        link->SetConversationPending(true);
    }
    caller->QueueAction(kActionStartConversation, CQVSObject::kNewGroup,
                        ActionParameters(CQVSActionParameter::Object(arguments[0].object),
                                         CQVSActionParameter::Text(arguments[1].text),
                                         CQVSActionParameter::Int(arguments[2].integer), CQVSActionParameter::Int(1),
                                         CQVSActionParameter::Int(1), CQVSActionParameter::Object(kInvalidObjectId)));
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandPauseConversation(std::int32_t, std::int32_t)
{
    CQVSObject* const caller = GetCallerValid() == 1 ? FindServerObject(GetCaller()) : nullptr;
    if (caller != nullptr && caller->commandable == 1) {
        // At once, as the pause action would do it.
        CQVSQueuedAction pause;
        // The action passed in is an empty one made for this call; nothing is put in the caller's
        // queue.
        ObjectActions::PauseConversation(*caller, pause);
    }
    return 0;
}

// Starts a conversation at once and pushes 1 or 0 for whether it began. It finds both sides, stops
// them, picks which of them starts it, and puts their facings back on failure.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandBeginConversation(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "so", 0, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    CServerClientLink* const link = GetServerClientLink();
    // An object's event handler sets the flag as it runs the script that may
    // begin a conversation; it counts for this one command.
    const bool fromEvent = server != nullptr && server->GetDialogEventFlag() != 0;
    // Cleared as soon as it is read and before any early return, so that the permission cannot
    // carry over to a later command.
    if (server != nullptr) {
        server->SetDialogEventFlag(0);
    }
    // The exits below go through this, so that an answer of 0 also clears the pending flag. A
    // plain return in their place would leave the flag set and keep later conversations and barks
    // blocked.
    const auto answer = [link](std::int32_t started) {
        if (started == 0 && link != nullptr) {
            link->SetConversationPending(false);
        }
        return Machine().PushInt(started) != 0 ? 0 : kCommandResultFailed;
    };
    // A pending conversation stops the command unless an event handler allowed it; the caller must
    // be valid in both cases.
    CQVSObject* const caller =
        (!IsConversationPending() || fromEvent) && GetCallerValid() == 1 ? FindServerObject(GetCaller()) : nullptr;
    if (caller == nullptr) {
        return answer(0);
    }
    // When the second argument holds the invalid id, the partner is the one who last spoke to the
    // caller.
    const ObjectId partnerId = arguments[1].object != kInvalidObjectId ? arguments[1].object : caller->lastSpeaker;
    CQVSObject* const partner = server->FindServerObject(partnerId);
    const ObjectId playerObject = server->GetPlayerCreatureId();
    // This also guarantees the player that is used without a test in the loop below.
    if (partner == nullptr || server->FindPlayerByObjectId(playerObject) == nullptr) {
        return answer(0);
    }

    // Both sides stop and stand idle; their facings are kept to restore.
    struct Side {
        CQVSObject* object;
        Vector facing;
    };
    // The facings are read before anything is stopped or turned. The partner must stay first,
    // since its facing is later taken by index 0.
    const std::array<Side, 2> sides{Side{partner, partner->GetOrientation()}, Side{caller, caller->GetOrientation()}};
    CQVSPlayer* const player = server->FindPlayerByObjectId(playerObject);
    for (const Side& side : sides) {
        // A side that is not a creature, such as a placeable, keeps its queue and its animation.
        if (side.object->AsServerCreature() == nullptr) {
            continue;
        }
        // The player's own creature keeps its queued actions; only the other side's are cleared.
        if (side.object->GetId() != playerObject) {
            side.object->ClearActionQueue(1);
        }
        // The animation is reset only for an object whose state the player has been sent.
        if (player->FindSentObjectState(side.object->GetId()) != nullptr) {
            side.object->ChangeAnimation(CQVSObject::kDefaultAnimation);
        }
    }
    const CExoText& name = arguments[0].text;
    std::int32_t started = 0;
    // The side that is not the player's creature starts the conversation: the caller when the
    // partner is that creature, the partner when the caller is. When neither is, the partner
    // starts it if the caller is a creature under the player's control, and otherwise the caller
    // does.
    if (partner->GetId() == playerObject) {
        started = caller->StartConversation(partner->GetId(), name, 0);
    } else if (caller->GetId() == playerObject) {
        started = partner->StartConversation(caller->GetId(), name, 0);
        if (started == 0) {
            partner->SetOrientation(sides[0].facing);
            // On this path the partner also loses its attention target, which the common restoring
            // below does not touch.
            partner->SetAttentionTargetId(kInvalidObjectId);
        }
    } else if (const CQVSCreature* const creature = caller->AsServerCreature();
               creature != nullptr && creature->IsPlayerControlled()) {
        started = partner->StartConversation(caller->GetId(), name, 0);
    } else {
        started = caller->StartConversation(partner->GetId(), name, 0);
    }
    // Both sides turn back to the facings saved above, whichever of them tried to start.
    if (started == 0) {
        for (const Side& side : sides) {
            side.object->SetOrientation(side.facing);
        }
    }
    // Any nonzero result becomes 1, so scripts see only 0 or 1.
    return answer(started != 0 ? 1 : 0);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandDisplayFeedbackText(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 2, 0, arguments)) {
        return kCommandArgumentFailed;
    }
    const C2DA* const feedback = GetRulesTable(CQVRulesTableSet::FeedBackText);
    std::int32_t stringRef = 0;
    // The second argument is the row of the feedback table. A failed read sets the reference back
    // to 0, which the next step takes as having none.
    if (feedback == nullptr || !feedback->GetInt(arguments[1].integer, "StrRef", stringRef)) {
        stringRef = 0;
    }
    // Two failures look different on screen: a reference of 0 shows the fixed text, while a
    // nonzero one without a talk-table line shows an empty text.
    const CExoText text = stringRef != 0 ? FetchLine(stringRef).text : CExoText(kBadStringRef);
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->SetOverheadText(ServerToClientObjectId(arguments[0].object), text);
    }
    return 0;
}

// Shows the line at once, where the queued bark command only adds an action. The speaker lies on
// top of the stack, so it is popped before the string reference.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandBark(std::int32_t, std::int32_t)
{
    ObjectId speaker = kInvalidObjectId;
    if (!Machine().PopObjectId(speaker)) {
        return kCommandResultFailed;
    }
    std::int32_t stringRef = 0;
    if (!Machine().PopInt(stringRef)) {
        return kCommandArgumentFailed;
    }
    CServerClientLink* const link = GetServerClientLink();
    // Tested after both pops, so a bark dropped during a pending conversation still leaves the
    // stack balanced.
    if (link == nullptr || link->IsConversationPending()) {
        return 0;
    }
    // Over the speaker's client object; without a speaker in the in-game
    // GUI director's bubble.
    const CTlkEntry line = FetchLine(stringRef);
    link->ShowBarkWithSound(ServerToClientObjectId(speaker), line.text, line.soundName);
    return 0;
}
