// Engine commands through which the combat scripts ask what a creature is
// doing and has just done: whether it fights, whom it was told to attack and
// whom it attacked, its spell target, the kind of round it fought last, the
// weapon it used, who blocked its path, its current queued action and
// whether an encounter spawned it. The values are those the action runner,
// the combat round and the path search record on the creature.
#include <array>
#include <utility>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSQueuedAction.h"

using namespace ScriptVm;

namespace {

constexpr std::int32_t kGetLastAttackRequester = 211;
constexpr std::int32_t kGetAttackTarget = 316;
constexpr std::int32_t kGetLastAttackType = 317;
constexpr std::int32_t kGetLastAttackMode = 318;
constexpr std::int32_t kGetIsInCombat = 320;
constexpr std::int32_t kGetLastWeaponUsed = 328;
constexpr std::int32_t kGetAttemptedAttackTarget = 361;
constexpr std::int32_t kGetAttemptedSpellTarget = 375;
constexpr std::int32_t kGetIsEncounterCreature = 409;
constexpr std::int32_t kGetUnrecordedCreatureObject = 486;
constexpr std::int32_t kGetAttemptedMovementTarget = 489;
constexpr std::int32_t kGetBlockingCreature = 490;
constexpr std::int32_t kGetBlockingHostile = 495;
constexpr std::int32_t kGetCurrentAction = 522;
constexpr std::int32_t kGetLastAttackTarget = 721;
constexpr std::int32_t kGetLastCombatActionKind = 722;
constexpr std::int32_t kGetLastCombatSpellId = 723;
constexpr std::int32_t kGetPreviousSpecialAttack = 724;
constexpr std::int32_t kGetUnrecordedCreatureValue = 725;

// GetCurrentAction's answers for an empty queue, and for a current group
// without a scripted action (or an id that is no server object).
constexpr std::int32_t kActionQueueEmpty = 65534;
constexpr std::int32_t kNoScriptAction = 65535;

// The attack types and modes the last attack against a creature is told
// by, as the scripts number them.
constexpr std::uint16_t kAttackTypeMeleeSpecial = 11;
constexpr std::uint16_t kAttackTypeRangedSpecial = 30;
constexpr std::int32_t kScriptMeleeSpecial = 9;
constexpr std::int32_t kScriptRangedSpecial = 10;
constexpr std::array<std::int32_t, 6> kScriptAttackModes = {1, 2, 3, 0, 4, 5};

// One query: whether it names the creature or reads the caller, whether it
// gives an object or an int, and what it reads of the creature (an id as
// its 32 bits). Without a creature an object query gives the invalid
// object and an int query 0.
struct CombatStateRow {
    std::int32_t command;
    bool onCaller;
    bool object;
    std::int32_t (*read)(const CQVSCreature&);
};

std::int32_t AsInt(ObjectId id)
{
    return static_cast<std::int32_t>(id);
}

std::int32_t LastAttackType(const CQVSCreature& creature)
{
    if (creature.inCombat == 0) {
        return 0;
    }
    return creature.lastAttackType == kAttackTypeMeleeSpecial    ? kScriptMeleeSpecial
           : creature.lastAttackType == kAttackTypeRangedSpecial ? kScriptRangedSpecial
                                                                 : 0;
}

std::int32_t LastAttackMode(const CQVSCreature& creature)
{
    const std::size_t mode = creature.lastAttackMode;
    if (creature.inCombat == 0 || mode < 1 || mode > kScriptAttackModes.size()) {
        return 0;
    }
    return kScriptAttackModes[mode - 1];
}

// The creature keeps no value for the two unrecorded queries.
std::int32_t Unrecorded(const CQVSCreature&)
{
    return 0;
}

const CombatStateRow kCombatStateRows[] = {
    {kGetLastAttackRequester, false, true, [](const CQVSCreature& c) { return AsInt(c.lastAttackerId); }},
    {kGetAttackTarget, false, true, [](const CQVSCreature& c) { return AsInt(c.currentAttackTarget); }},
    {kGetLastAttackType, false, false, LastAttackType},
    {kGetLastAttackMode, false, false, LastAttackMode},
    {kGetIsInCombat, false, false, [](const CQVSCreature& c) { return c.inCombat; }},
    {kGetLastWeaponUsed, false, true, [](const CQVSCreature& c) { return AsInt(c.lastWeaponUsed); }},
    {kGetAttemptedAttackTarget, true, true, [](const CQVSCreature& c) { return AsInt(c.attackTarget); }},
    {kGetAttemptedSpellTarget, true, true, [](const CQVSCreature& c) { return AsInt(c.spellTarget); }},
    {kGetIsEncounterCreature, false, false,
     [](const CQVSCreature& c) { return c.encounterId != kInvalidObjectId ? 1 : 0; }},
    {kGetUnrecordedCreatureObject, false, true, [](const CQVSCreature&) { return AsInt(kInvalidObjectId); }},
    // The goal object of the current walk, which the walk sets and a
    // cleared queue forgets.
    {kGetAttemptedMovementTarget, true, true, [](const CQVSCreature& c) { return AsInt(c.combatTargetIds[1]); }},
    {kGetBlockingCreature, false, true,
     [](const CQVSCreature& c) { return AsInt(c.GetPathSearch().lastBlockerId); }},
    // The hostile creature the detour around a blocker found in the way.
    {kGetBlockingHostile, false, true,
     [](const CQVSCreature& c) { return AsInt(c.GetPathSearch().pathFailObjectId); }},
    {kGetLastAttackTarget, false, true, [](const CQVSCreature& c) { return AsInt(c.lastAttackTarget); }},
    {kGetLastCombatActionKind, false, false, [](const CQVSCreature& c) { return c.lastCombatActionKind; }},
    {kGetLastCombatSpellId, false, false, [](const CQVSCreature& c) { return c.lastCombatSpellId; }},
    {kGetPreviousSpecialAttack, false, false, [](const CQVSCreature& c) { return c.previousSpecialAttack; }},
    {kGetUnrecordedCreatureValue, false, false, Unrecorded},
};

const CombatStateRow* FindCombatStateRow(std::int32_t command)
{
    for (const CombatStateRow& row : kCombatStateRows) {
        if (row.command == command) {
            return &row;
        }
    }
    return nullptr;
}

// The number scripts know an engine action type by; kNoScriptAction for
// the types they do not know.
std::int32_t ScriptActionNumber(std::int32_t actionType)
{
    static constexpr std::pair<std::int32_t, std::int32_t> kNumbers[] = {
        {kActionMoveToPoint, 0},          {kActionPickUpItem, 1},         {kActionDropItem, 2},
        {kActionAttackObject, 3},         {kActionCastSpell, 4},          {kActionOpenDoor, 5},
        {kActionUseObject, 6},            {kActionStartConversation, 7},  {kActionDisarmTrap, 8},
        {kActionRecoverTrap, 9},          {kActionFlagTrap, 10},          {kActionExamineTrap, 11},
        {kActionSetTrap, 12},             {kActionWait, 36},              {kActionOpenLock, 13},
        {kActionLockObject, 14},          {kActionUsePlaceable, 15},      {kActionAlwaysFail41, 16},
        {kActionAlwaysSucceed42, 17},     {kActionAlwaysFail43, 18},      {kActionUseItemOrTalent, 19},
        {kActionApproachCreature, 31},    {kActionAlwaysFail54, 34},      {kActionFollowPartyLeader, 35},
        {kActionUseItemOnCreature, 33},   {kActionHoldForPlayerCreature, 38}, {kActionRunCombatStep, 39},
    };
    for (const auto& [type, number] : kNumbers) {
        if (type == actionType) {
            return number;
        }
    }
    return kNoScriptAction;
}

} // namespace

void CQVVirtualMachineCommands::RegisterCombatStateCommands()
{
    for (const CombatStateRow& row : kCombatStateRows) {
        Register(row.command, &CQVVirtualMachineCommands::ExecuteCommandCombatState);
    }
    Register(kGetCurrentAction, &CQVVirtualMachineCommands::ExecuteCommandGetCurrentAction);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandCombatState(std::int32_t command, std::int32_t)
{
    const CombatStateRow* const row = FindCombatStateRow(command);
    // The last attack requester has always answered a failed pop with the
    // push failure's code and the other way round; both stop the script.
    const bool swapped = command == kGetLastAttackRequester;
    ObjectId id = GetCaller();
    if (!row->onCaller && !Machine().PopObjectId(id)) {
        return swapped ? kCommandResultFailed : kCommandArgumentFailed;
    }
    const CQVSCreature* const creature = FindServerCreature(id);
    bool pushed = false;
    if (row->object) {
        pushed = Machine().PushObjectId(creature != nullptr ? static_cast<ObjectId>(row->read(*creature))
                                                            : kInvalidObjectId) != 0;
    } else {
        pushed = Machine().PushInt(creature != nullptr ? row->read(*creature) : 0) != 0;
    }
    if (!pushed) {
        return swapped ? kCommandArgumentFailed : kCommandResultFailed;
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetCurrentAction(std::int32_t, std::int32_t)
{
    ObjectId id = kInvalidObjectId;
    if (!Machine().PopObjectId(id)) {
        return kCommandArgumentFailed;
    }
    const CQVSObject* const object = FindServerObject(id);
    std::int32_t number = kNoScriptAction;
    if (object != nullptr && object->GetActionQueue().empty()) {
        number = kActionQueueEmpty;
    } else if (object != nullptr) {
        // The last action of the head's group that scripts know decides.
        const CQVSActionQueue& queue = object->GetActionQueue();
        const std::uint16_t group = queue.front().groupId;
        for (const CQVSQueuedAction& entry : queue) {
            if (entry.groupId != group) {
                continue;
            }
            const std::int32_t scripted = ScriptActionNumber(entry.type);
            if (scripted != kNoScriptAction) {
                number = scripted;
            }
        }
    }
    return Machine().PushInt(number) != 0 ? 0 : kCommandResultFailed;
}
