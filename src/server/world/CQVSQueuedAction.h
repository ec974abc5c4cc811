// One entry of a server object's action queue: an action type, up to 13
// typed parameters, the group the entry belongs to and whether the
// creature's cancel rule may drop it. The queue owns its entries; an entry
// owns its text and continuation parameters (a continuation must go while
// the script machine that made it exists, which outlives the objects).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "script/CScriptContinuation.h"

class CResGFF;
struct CResGFFStruct;

// Action types: the runner's dispatch table names the handler of each.
enum : std::int32_t {
    kActionMoveToPoint = 1,
    kActionMoveToObject = 2,
    kActionMoveAwayFromObject = 3,
    kActionFollowStoredPath = 4,
    kActionJumpToPoint = 5,
    kActionPlayAnimation = 6,
    kActionPickUpItem = 7,
    kActionEquipItem = 8,
    kActionDropItem = 9,
    kActionMoveToLocation = 10,
    kActionUnequipItem = 11,
    kActionAttackObject = 12,
    kActionSpeakString = 14,
    kActionCastSpell = 15,
    kActionWaitForCombatRound = 16,
    kActionMoveToObjectInRange = 17,
    kActionMoveToLocationInRange = 18,
    kActionFaceObject = 19,
    kActionOpenDoor = 20,
    kActionUseObject = 21,
    kActionSendPlayerMessage = 22,
    kActionBroadcastTextNearby = 23,
    kActionStartConversation = 24,
    kActionDisarmTrap = 25,
    kActionRecoverTrap = 26,
    kActionFlagTrap = 27,
    kActionExamineTrap = 28,
    kActionSetTrap = 29,
    kActionWait = 30,
    kActionPauseConversation = 31,
    kActionResumeConversation = 32,
    kActionSendChannelCode = 33,
    kActionGiveItem = 34,
    kActionTakeItem = 35,
    kActionScheduleCorpseDecay = 36,
    kActionRunStoredScript = 37,
    kActionOpenLock = 38,
    kActionLockObject = 39,
    kActionUsePlaceable = 40,
    kActionAlwaysFail41 = 41,
    kActionAlwaysSucceed42 = 42,
    kActionAlwaysFail43 = 43,
    kActionMoveAwayFromPoint = 44,
    kActionRandomWalk = 45,
    kActionUseItemOrTalent = 46,
    kActionSetCommandable = 47,
    kActionJumpToObject = 48,
    kActionFacePoint = 49,
    kActionApproachCreature = 50,
    kActionMoveInDirection = 51,
    kActionHoldAnimation10063 = 52,
    kActionHoldAnimation10062 = 53,
    kActionAlwaysFail54 = 54,
    kActionFollowPartyLeader = 55,
    kActionUseItemOnCreature = 56,
    kActionStartFollowing = 58,
    kActionWaitForAreaEntry = 60,
    kActionHoldForPlayerCreature = 61,
    kActionBarkStrRef = 62,
    kActionRunCombatStep = 63,
    kActionMoveNearLocation = 64,
    kActionResetCreatureState = 65,
    kActionTypeLast = 65,
};

// One typed parameter of an action.
struct CQVSActionParameter {
    // Type codes.
    static constexpr std::uint32_t kNone = 0;
    static constexpr std::uint32_t kInt = 1;
    static constexpr std::uint32_t kFloat = 2;
    static constexpr std::uint32_t kObject = 3;
    static constexpr std::uint32_t kText = 4;
    static constexpr std::uint32_t kContinuation = 5;

    static CQVSActionParameter Int(std::int32_t value);
    static CQVSActionParameter Float(float value);
    static CQVSActionParameter Object(ObjectId value);
    static CQVSActionParameter Text(const CExoText& value);
    static CQVSActionParameter Continuation(std::unique_ptr<CScriptContinuation> value);

    std::uint32_t type = kNone;
    // Codes 1-3 keep their 32 bits here (a float its bit pattern).
    std::uint32_t word = 0;
    CExoText text;
    std::unique_ptr<CScriptContinuation> continuation;
};

// The parameter list of an action, built from parameters moved in (a
// continuation cannot be copied).
template <typename... Parameters>
std::vector<CQVSActionParameter> ActionParameters(Parameters&&... parameters)
{
    std::vector<CQVSActionParameter> list;
    list.reserve(sizeof...(parameters));
    (list.push_back(std::forward<Parameters>(parameters)), ...);
    return list;
}

class CQVSQueuedAction {
public:
    static constexpr std::uint32_t kParameterSlots = 13;

    // Stores the parameter at index (count becomes index + 1); an index past
    // the slots is refused.
    bool SetParameter(std::uint32_t index, CQVSActionParameter parameter);
    // Takes the list up to its first parameter of type none, at most the
    // slots; the count is the number taken.
    void SetParameters(std::vector<CQVSActionParameter> parameters);

    // Each read is true only for an index within the count whose parameter
    // has the type asked for; handlers refuse an entry otherwise, so a
    // parameter is never read as another type.
    bool GetInt(std::uint32_t index, std::int32_t& value) const;
    bool GetFloat(std::uint32_t index, float& value) const;
    bool GetObjectId(std::uint32_t index, ObjectId& value) const;
    bool GetText(std::uint32_t index, CExoText& value) const;
    CScriptContinuation* GetContinuation(std::uint32_t index) const;
    // Hands the continuation over; the slot keeps its type and is empty.
    std::unique_ptr<CScriptContinuation> TakeContinuation(std::uint32_t index);
    const CQVSActionParameter& GetParameter(std::uint32_t index) const { return m_parameters[index]; }

    std::int32_t type = 0;
    std::uint16_t groupId = 0;
    std::uint16_t parameterCount = 0;
    // 0 makes the creature's cancel rule keep the entry.
    std::int32_t cancellable = 1;

private:
    bool Has(std::uint32_t index, std::uint32_t type) const;

    // Only the slots in use: most actions have a few parameters, and a
    // queue entry is made and freed every time something is queued.
    std::vector<CQVSActionParameter> m_parameters;
};

// Writes the entry's "ActionId", "GroupActionId", "NumParams" and its
// parameters into the struct: one element of an object's saved action list.
void SaveActionRecord(const CQVSQueuedAction& entry, CResGFF& file, const CResGFFStruct& element);
