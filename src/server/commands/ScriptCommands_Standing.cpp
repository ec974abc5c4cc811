// Engine commands that change who belongs to the party and to which faction
// creatures belong, shift alignment and reputation, grant experience and
// class levels, record quest progress and the module's journal notes, and
// destroy objects. They act at once: nothing is queued.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "exobase/FloatConversions.h"
#include "resources/C2DA.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSPlaceable.h"

using namespace ScriptVm;

namespace {

// RegisterStandingCommands binds a handler to each of these ids. A handler that serves several ids
// receives the id as its first parameter and compares it with these constants to pick the argument
// types and the action.
constexpr std::int32_t kChangeFaction = 173;
constexpr std::int32_t kAdjustAlignment = 201;
constexpr std::int32_t kAdjustReputation = 209;
constexpr std::int32_t kDestroyObject = 241;
constexpr std::int32_t kAddJournalQuestEntry = 367;
constexpr std::int32_t kAddClassToCreature = 389;
constexpr std::int32_t kChangeToFactionId = 412;
constexpr std::int32_t kGrantAreaExperience = 480;
constexpr std::int32_t kCopyHeadAppearance = 500;
constexpr std::int32_t kChangeFactionToCreature = 572;
constexpr std::int32_t kAddPartyMember = 574;
constexpr std::int32_t kAddJournalTextEntry = 669;
constexpr std::int32_t kAddJournalValueEntry = 670;
constexpr std::int32_t kClearJournalEntries = 672;
constexpr std::int32_t kRemoveJournalTextEntry = 673;
constexpr std::int32_t kRemoveJournalValueEntry = 674;
constexpr std::int32_t kAddAvailableNPCByObject = 694;
constexpr std::int32_t kAddAvailableNPCByTemplate = 697;
constexpr std::int32_t kMoveAreaFactionMembersStoppingCombat = 736;
constexpr std::int32_t kMoveAreaFactionMembers = 737;

// Alignment directions and the neutral point they move toward.
constexpr std::int32_t kTowardNeutral = 1;
constexpr std::int32_t kTowardGood = 2;
constexpr std::int32_t kTowardEvil = 3;
constexpr std::int32_t kNeutralAlignment = 50;
constexpr std::int32_t kFeedbackAlignmentShift = 108;
constexpr std::int32_t kStatusAlignment = 4;

constexpr float kMillisecondsPerSecond = 1000.0f;
constexpr std::int32_t kChangeLeaderToNext = -2;

// The negated amount; the least int, which has no negation, gives the most.
std::int32_t Negated(std::int32_t amount)
{
    // Plain negation of INT_MIN overflows a signed int, which is undefined in C++, so that one
    // value is caught before the minus sign is applied.
    return amount == INT_MIN ? INT_MAX : -amount;
}

// The result is never negative, because INT_MIN goes through Negated and comes out as INT_MAX.
std::int32_t Magnitude(std::int32_t amount)
{
    return amount < 0 ? Negated(amount) : amount;
}

// Turns a direction and an amount into the signed number to add to the creature's GoodEvil value,
// where higher is more good. The current value matters only for a move toward neutral, which must
// not carry the creature past the middle.
std::int32_t AlignmentChange(std::int32_t direction, std::int32_t amount, std::int32_t value)
{
    switch (direction) {
    case kTowardEvil:
        return Negated(amount);
    case kTowardGood:
        return amount;
    case kTowardNeutral:
        // The distance to 50 limits the step. At 40 with an amount of 20 the result is min(20, 10)
        // = 10, at 70 with 30 it is max(-30, -20) = -20, and at 70 with 5 the full -5 is kept. A
        // creature at exactly 50 takes the first branch and a positive amount gives 0.
        return value <= kNeutralAlignment ? std::min(amount, kNeutralAlignment - value)
                                          : std::max(Negated(amount), kNeutralAlignment - value);
    default:
        return 0;
    }
}

// The world moment now on the main clock; zeros without a server.
void WorldNow(std::uint32_t& day, std::uint32_t& time)
{
    day = 0;
    time = 0;
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->GetMainClock()->CurrentDayAndTime(day, time);
    }
}

// Puts the target in the faction: a placeable takes the id, a creature is
// enrolled with its members told.
void MoveToFaction(ObjectId target, std::int32_t faction)
{
    // The caller must already have checked that the server and the faction registry exist; neither
    // is tested again here.
    CServerExoApp* const server = GetServerExoApp();
    CQVSFactionRegistry* const table = server->GetFactionRegistry();
    // A placeable has its faction id written directly, without a lookup in the registry, so an id
    // that comes from a script must be validated before this call.
    if (CQVSPlaceable* const placeable = server->FindPlaceable(target)) {
        placeable->faction = static_cast<std::uint32_t>(faction);
    } else if (CQVSFaction* const joined = table->GetFactionById(faction)) {
        joined->EnrollMember(target, 0);
    }
}

// While the target leads the client's formation, leadership passes on
// until a player's creature leads; then the target leaves the formation.
void HandOverLeadership(ObjectId target)
{
    CServerClientLink* const link = GetServerClientLink();
    CServerExoApp* const server = GetServerExoApp();
    // An empty list stands in for a missing link, so the one test below covers no link, an empty
    // party and a target that is not the leader. Past that test the link is known to exist.
    std::vector<ObjectId> members = link != nullptr ? link->GetPartyMemberIds() : std::vector<ObjectId>();
    if (members.empty() || members.front() != target) {
        return;
    }
    // The size of the party bounds the search: with three members leadership passes at most three
    // times, so the loop ends even if none of them is a player's creature.
    for (std::size_t tries = 0; tries < members.size(); ++tries) {
        link->ChangePartyLeader(kChangeLeaderToNext, 1);
        // The list is fetched again after each handover because the leader stands at its front.
        // The earlier copy only supplies the number of tries.
        const std::vector<ObjectId> now = link->GetPartyMemberIds();
        if (!now.empty() && server->FindPlayerByObjectId(now.front()) != nullptr) {
            break;
        }
    }
    // This comes after the handover, so the target has been offered up as leader before it is
    // taken out. The list above is compared with server ids, but this call works on the client's
    // side and needs the id converted.
    link->SetPartyMember(ServerToClientObjectId(target), 0);
}

} // namespace

// A command id has an effect only once it is bound here. Where ids share a handler, the handler
// tells them apart by the id it is passed.
void CQVVirtualMachineCommands::RegisterStandingCommands()
{
    Register(kChangeFaction, &CQVVirtualMachineCommands::ExecuteCommandChangeFaction);
    Register(kChangeToFactionId, &CQVVirtualMachineCommands::ExecuteCommandChangeFaction);
    Register(kAdjustAlignment, &CQVVirtualMachineCommands::ExecuteCommandAdjustAlignment);
    Register(kAdjustReputation, &CQVVirtualMachineCommands::ExecuteCommandAdjustReputation);
    Register(kDestroyObject, &CQVVirtualMachineCommands::ExecuteCommandDestroyObject);
    Register(kAddJournalQuestEntry, &CQVVirtualMachineCommands::ExecuteCommandAddJournalQuestEntry);
    Register(kAddClassToCreature, &CQVVirtualMachineCommands::ExecuteCommandAddClassToCreature);
    Register(kGrantAreaExperience, &CQVVirtualMachineCommands::ExecuteCommandGrantAreaExperience);
    Register(kCopyHeadAppearance, &CQVVirtualMachineCommands::ExecuteCommandCopyHeadAppearance);
    Register(kChangeFactionToCreature, &CQVVirtualMachineCommands::ExecuteCommandChangeFactionToCreature);
    // The shared handler tests for the two NPC commands and treats any other id as
    // kAddPartyMember, so an id added to this list also needs its own branch there.
    for (const std::int32_t command : {kAddPartyMember, kAddAvailableNPCByObject, kAddAvailableNPCByTemplate}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandStandingPartySlot);
    }
    // The shared handler falls back to removing a number note for an id it does not name, so a new
    // id here needs both a signature and a case of its own.
    for (const std::int32_t command : {kAddJournalTextEntry, kAddJournalValueEntry, kClearJournalEntries,
                                       kRemoveJournalTextEntry, kRemoveJournalValueEntry}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandJournalNote);
    }
    Register(kMoveAreaFactionMembersStoppingCombat, &CQVVirtualMachineCommands::ExecuteCommandMoveAreaFactionMembers);
    Register(kMoveAreaFactionMembers, &CQVVirtualMachineCommands::ExecuteCommandMoveAreaFactionMembers);
}

// Handles both ways of naming the new faction: by a creature that belongs to it or by its number.
// A refused change returns 0, just as a completed one does; only arguments that cannot be popped
// give an error code.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandChangeFaction(std::int32_t command, std::int32_t)
{
    ScriptArguments arguments;
    // Each letter is the type of one argument, in order: o for an object, i for an integer, f for
    // a float, s for text. The arguments are popped before anything else is tested, so the early
    // returns below do not leave them on the stack.
    if (!PopScriptArguments(Machine(), command == kChangeFaction ? "oo" : "oi", 2, 0, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSFactionRegistry* const table = server != nullptr ? server->GetFactionRegistry() : nullptr;
    if (table == nullptr) {
        return 0;
    }
    const ObjectId target = arguments[0].object;
    std::int32_t faction = 0;
    if (command == kChangeFaction) {
        // Both sides are creatures that no player plays.
        const CQVSCreature* const moved = server->FindCreature(target);
        const CQVSCreature* const source = server->FindCreature(arguments[1].object);
        // The order of these tests matters: the source is known to exist before its id is asked
        // for, and the faction is filled in by the last test, once all the others have passed.
        if (moved == nullptr || moved->IsPlayerCharacter() || source == nullptr || source->IsPlayerCharacter() ||
            !server->GetObjectFactionId(source->GetId(), faction)) {
            return 0;
        }
    } else {
        faction = arguments[1].integer;
        // The target need not be a creature here, since a placeable can also be moved by faction
        // number. A null result is therefore accepted and only a player character is refused.
        const CQVSCreature* const moved = server->FindCreature(target);
        if (table->IsValidFactionId(faction) == 0 || (moved != nullptr && moved->IsPlayerCharacter())) {
            return 0;
        }
    }
    MoveToFaction(target, faction);
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandAdjustAlignment(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oii", 3, 0, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSCreature* const creature = FindServerCreature(arguments[0].object);
    if (creature == nullptr) {
        return 0;
    }
    const std::int32_t direction = arguments[1].integer;
    const std::int32_t amount = arguments[2].integer;
    CQVSCreatureStatistics& statistics = creature->GetStatistics();
    // The value is kept from before the change because the feedback below depends on which side of
    // neutral the creature started.
    const std::int32_t value = statistics.GoodEvil;
    const std::int32_t change = AlignmentChange(direction, amount, value);
    statistics.AdjustGoodEvil(change);

    // The player hears which way the creature moved and by how much.
    auto feedback = std::make_unique<CQVMessageData>();
    const bool towardNeutral = direction == kTowardNeutral;
    // A move toward neutral is reported as a move toward good or evil, depending on the starting
    // side: from 30 it is toward good, from 70 toward evil. Other directions are passed on as
    // given.
    feedback->SetInt(0, towardNeutral ? (value <= kNeutralAlignment ? kTowardGood : kTowardEvil) : direction);
    // This is the amount the script asked for, not the limited change: at 45 with 20 asked toward
    // neutral, the creature moves by 5 and the message carries 20.
    feedback->SetInt(1, towardNeutral ? Magnitude(amount) : amount);
    creature->NotifyFeedback(kFeedbackAlignmentShift, std::move(feedback));
    CServerClientLink* const link = GetServerClientLink();
    // The status summary gets the signed change after limiting, and only when there is one. A
    // creature already at neutral that is moved toward neutral adds no entry.
    if (change != 0 && creature->IsPlayerControlled() && link != nullptr) {
        link->AddStatusSummaryEvent(kStatusAlignment, change);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandAdjustReputation(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "ooi", 3, 0, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSCreature* const target = FindServerCreature(arguments[0].object);
    const CQVSCreature* const sourceCreature = FindServerCreature(arguments[1].object);
    std::int32_t sourceFaction = 0;
    // The source need not be a creature, as long as it has a faction. If it is one, a nonzero plot
    // value rules it out.
    if (target == nullptr || (sourceCreature != nullptr && sourceCreature->plot != 0) ||
        !server->GetObjectFactionId(arguments[1].object, sourceFaction)) {
        return 0;
    }
    // The adjustment is made against the source's whole faction, not against the single source
    // object.
    target->AdjustFactionReputation(sourceFaction, arguments[2].integer);
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandDestroyObject(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // Only the object is required. The argument count tells how many of the rest were passed, in
    // this order: delay in seconds, fade flag, fade delay in seconds.
    if (!PopScriptArguments(Machine(), "ofif", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return 0;
    }
    const ObjectId target = arguments[0].object;
    // Leadership and the place in the formation are given up now, even when the destruction itself
    // is set for later.
    HandOverLeadership(target);
    // The fade settings are stored on the object before the destroy event is scheduled, so they
    // are in place when it arrives.
    if (CQVSObject* const object = server->FindServerObject(target)) {
        object->SetDestroyFadeFlag(arguments[2].integer);
        object->SetFadeDelay(SaturatingInt32(arguments[3].real * kMillisecondsPerSecond));
    }
    CQVSPartyState& party = server->GetPartyState();
    // A negative slot means the target fills no NPC slot in the party; slot 0 is a real one.
    const std::int32_t slot = party.GetNPCSlotOfCreature(target);
    if (slot >= 0) {
        // The slot lets go of the creature's id now, so it does not go on naming an object that is
        // about to disappear.
        party.ClearNPCCreatureId(slot);
    }
    // A delay too long for an int saturates; the AI master refuses one of a
    // day or more.
    const std::int32_t delay = SaturatingInt32(arguments[1].real * kMillisecondsPerSecond);
    // The object is not deleted here even when the delay is zero: it remains until the event is
    // handled, so the rest of this call never works on a destroyed object.
    server->GetAIMaster()->ScheduleEventAfter(0, delay, GetCaller(), target, kEventDestroyObject,
                                              CQVSEvent::SmallIntegerData(1));
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandAddJournalQuestEntry(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "sii", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const CExoText& plot = arguments[0].text;
    // The sign of the state is dropped, so -20 records the same state as 20.
    const std::int32_t state = Magnitude(arguments[1].integer);
    const bool allowLower = arguments[2].integer != 0;
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = GetServerAppCore();
    CQVSQuestJournal* const journal = GetServerJournal();
    if (server == nullptr || core == nullptr || journal == nullptr) {
        return 1;
    }
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    WorldNow(day, time);
    std::int32_t experience = 0;
    // All players share one journal. Once the first accepted pass has recorded the state, later
    // players fail the test below unless lower states are allowed. In that case the same values
    // are written again, and the experience is assigned rather than added up, so the party is
    // still rewarded once.
    for (const auto& player : core->GetPlayers()) {
        // A player whose controlled object is no creature is passed over. Without the allowance
        // for lower states, an equal state is refused too: with 30 recorded, both 20 and 30 are
        // skipped and only something like 40 goes in, so repeating an entry earns nothing.
        if (server->FindCreature(player->GetControlledObject()) == nullptr ||
            (!allowLower && journal->GetQuestState(plot) >= state)) {
            continue;
        }
        journal->SetQuestDate(plot, day, false);
        journal->SetQuestTime(plot, time, false);
        journal->SetQuestState(plot, state, false);
        experience = journal->GetQuestXP(plot);
    }
    // Zero means either that no entry was accepted or that the quest gives no experience; both
    // cases skip the award.
    if (experience != 0) {
        server->GetPartyState().AwardPartyExperience(experience, 1);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandAddClassToCreature(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    // The class comes first and the creature second, the reverse of most commands here that take
    // an object.
    if (!PopScriptArguments(Machine(), "io", 2, 0, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSCreature* const creature = FindServerCreature(arguments[1].object);
    if (creature == nullptr) {
        return 0;
    }
    CQVSCreatureStatistics& statistics = creature->GetStatistics();
    statistics.AddClass(static_cast<std::uint8_t>(arguments[0].integer), 0);
    // The party gets exactly what the creature lacks for its next level;
    // nothing when it has that already.
    const std::uint32_t next = statistics.GetExperienceForNextLevel();
    // Both numbers are unsigned, so the comparison has to come before the subtraction. With 3000
    // needed and 2200 held, 800 is lacking; with 3200 held, subtracting would wrap round to more
    // than four billion.
    if (next > statistics.Experience) {
        // The award takes a signed int, so the difference is capped at the largest one before the
        // cast.
        const std::uint32_t lacking = std::min<std::uint32_t>(next - statistics.Experience, INT32_MAX);
        GetServerExoApp()->GetPartyState().AwardPartyExperience(static_cast<std::int32_t>(lacking), 1);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGrantAreaExperience(std::int32_t, std::int32_t)
{
    ObjectId id = kInvalidObjectId;
    if (!Machine().PopObjectId(id)) {
        return kCommandArgumentFailed;
    }
    const CQVSCreature* const creature = FindServerCreature(id);
    // The award comes from the area the creature stands in, through that area's stealth
    // experience. A missing creature or one without an area earns nothing and raises no error.
    if (CQVSArea* const area = creature != nullptr ? creature->LookUpArea() : nullptr) {
        area->AwardStealthXP(id);
    }
    return 0;
}

// The head is not taken from the source's own head field. It is looked up in the appearance table,
// in the row of the source's appearance type, and written to the target, whose appearance type
// stays as it was.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandCopyHeadAppearance(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oo", 2, 0, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSCreature* const target = FindServerCreature(arguments[0].object);
    const CQVSCreature* const source = FindServerCreature(arguments[1].object);
    const C2DA* const appearances = GetRulesTable(CQVRulesTableSet::Appearance);
    if (target == nullptr || source == nullptr || appearances == nullptr) {
        return 0;
    }
    const CQVSCreatureStatistics& from = source->GetStatistics();
    // The source's backup flag decides which of the two head columns is read.
    const RulesColumn column = from.UseBackupHead != 0 ? RulesColumn::Appearance_BACKUPHEAD
                                                       : RulesColumn::Appearance_NORMALHEAD;
    std::int32_t head = 0;
    // The target keeps its present head when the table has no readable number in that cell.
    if (appearances->GetIntAt(from.Appearance_Type, GetRulesColumn(column), head)) {
        target->GetStatistics().Appearance_Head = static_cast<std::uint8_t>(head);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandChangeFactionToCreature(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oo", 2, 0, arguments)) {
        return kCommandArgumentFailed;
    }
    const CQVSCreature* const member = FindServerCreature(arguments[0].object);
    const CQVSCreature* const leader = FindServerCreature(arguments[1].object);
    // Both creatures must be marked as PCs. ExecuteCommandChangeFaction is the counterpart that
    // turns player characters away.
    if (member == nullptr || leader == nullptr || member->GetStatistics().IsPC == 0 ||
        leader->GetStatistics().IsPC == 0) {
        return 0;
    }
    // The faction is taken straight from the leader, so no id has to be looked up or validated. A
    // leader without one leaves the member where it was.
    if (CQVSFaction* const faction = leader->LookUpFaction()) {
        faction->EnrollMember(member->GetId(), 0);
    }
    return 0;
}

// Unlike the other handlers here, this one gives the script a result. Once the arguments are
// popped every path reaches the push at the end, and without a server the value pushed is 0.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandStandingPartySlot(std::int32_t command, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), command == kAddAvailableNPCByTemplate ? "is" : "io", 2, 0, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    std::int32_t result = 0;
    if (server != nullptr) {
        CQVSPartyState& party = server->GetPartyState();
        const std::int32_t slot = arguments[0].integer;
        // This matters only to the two commands that take an object. The template command has text
        // as its second argument and does not use the creature.
        CQVSCreature* const creature = FindServerCreature(arguments[1].object);
        if (command == kAddAvailableNPCByTemplate) {
            result = party.MakeNPCAvailableFromTemplate(slot, CResName(arguments[1].text.GetChars()));
        } else if (command == kAddAvailableNPCByObject) {
            result = party.MakeNPCAvailable(slot, creature);
        } else {
            result = party.AddPartyMember(slot, arguments[1].object);
            // A member joins the client's formation and the player steers it.
            if (result == 1 && creature != nullptr) {
                if (CServerClientLink* const link = GetServerClientLink()) {
                    link->SetPartyMember(ServerToClientObjectId(creature->GetId()), 1);
                }
                // Control is set even when there is no client link; only the formation entry
                // depends on one.
                creature->SetPlayerControlled(1, 1);
            }
        }
    }
    return Machine().PushInt(result) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandJournalNote(std::int32_t command, std::int32_t)
{
    // The signature also fixes what each argument index holds further down: the note id is at 0
    // for every command except the clearing one, which takes nothing from the stack.
    const char* signature = command == kAddJournalTextEntry    ? "iss"
                            : command == kAddJournalValueEntry ? "ii"
                            : command == kClearJournalEntries  ? ""
                                                               : "i";
    ScriptArguments arguments;
    // Each letter stands for one argument, so the length of the signature is the number required:
    // 3 for "iss", 0 for the empty one. No argument of these commands is optional.
    if (!PopScriptArguments(Machine(), signature, static_cast<std::int32_t>(std::strlen(signature)), 0, arguments)) {
        return kCommandArgumentFailed;
    }
    // The module sends each change to every player once.
    CQVSModule* const module = GetServerModule();
    if (module == nullptr) {
        return 0;
    }
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    WorldNow(day, time);
    // For the clearing command nothing was popped into this place, and its case does not use the
    // id.
    const std::int32_t id = arguments[0].integer;
    switch (command) {
    case kAddJournalTextEntry:
        module->AddJournalTextNote(id, arguments[1].text, arguments[2].text, day, time);
        break;
    case kAddJournalValueEntry:
        // The value is stored as unsigned, so a script's -1 is passed on as 4294967295.
        module->AddJournalNumberNote(id, static_cast<std::uint32_t>(arguments[1].integer), day, time);
        break;
    case kClearJournalEntries:
        module->ClearJournalNotes();
        break;
    case kRemoveJournalTextEntry:
        module->RemoveJournalTextNote(id);
        break;
    // Of the ids registered for this handler, only kRemoveJournalValueEntry gets here.
    default:
        module->RemoveJournalNumberNote(id);
        break;
    }
    return 0;
}

// Moves the creatures of one faction in the caller's area to another faction. The first argument
// is the faction they must belong to now, the second the one they are to join.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandMoveAreaFactionMembers(std::int32_t command, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "ii", 2, 0, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (GetCallerValid() == 0 || server == nullptr) {
        return 0;
    }
    // The caller may be an area itself, so its id is tried as one first. Otherwise the area is the
    // one the calling object stands in.
    CQVSArea* area = server->FindArea(GetCaller());
    if (area == nullptr) {
        const CQVSObject* const caller = server->FindServerObject(GetCaller());
        area = caller != nullptr ? caller->LookUpArea() : nullptr;
    }
    // An unknown destination does not end the command. The matching creatures then keep their
    // faction but still go through the combat or perception step below.
    CQVSFaction* const destination =
        server->GetFactionRegistry() != nullptr ? server->GetFactionRegistry()->GetFactionById(arguments[1].integer)
                                                : nullptr;
    if (area == nullptr) {
        return 0;
    }
    // A copy: enrolling and stopping combat must not disturb the walk.
    const std::vector<ObjectId> objects = area->GetObjectIds();
    for (const ObjectId id : objects) {
        // Each id is looked up again when its turn comes, so an object that has gone since the
        // copy was made is skipped, as is anything that is not a creature.
        CQVSCreature* const creature = server->FindCreature(id);
        if (creature == nullptr || creature->GetFactionId() != arguments[0].integer) {
            continue;
        }
        if (destination != nullptr) {
            destination->EnrollMember(id, 0);
        }
        // One command makes the creature drop its fight: combat state, queued actions and
        // targeting in the area are all cleared, after the change of faction. The other leaves
        // those alone and only updates what the creature perceives.
        if (command == kMoveAreaFactionMembersStoppingCombat) {
            creature->SetCombatState(0, 0);
            creature->ClearActionQueue(1);
            creature->ClearTargetingInArea();
        } else {
            creature->UpdatePerceptionList(0);
        }
    }
    return 0;
}
