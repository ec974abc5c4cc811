// The action queue of a server object: adding, grouping, finding and
// removing entries, the cancel rule of a clear, and the queue's GFF form.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "exobase/CExoSystem.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSObject.h"

namespace {

// The skill of opening and locking locks, and the refusal a creature
// without it hears.
constexpr std::uint32_t kLockSkill = 6;
constexpr std::int32_t kFeedbackCannotUseSkill = 0;
// These labels are shared by the save and load functions below. A changed string would leave
// queues saved earlier unreadable: without the list label, LoadActionQueue returns before it
// queues anything.
constinit const CResGFFLabel kListLabel{"ActionList"};
constinit const CResGFFLabel kTypeLabel{"ActionId"};
constinit const CResGFFLabel kGroupLabel{"GroupActionId"};
constinit const CResGFFLabel kCountLabel{"NumParams"};
// The saved games' own spelling of the label.
constinit const CResGFFLabel kParametersLabel{"Paramaters"};
constinit const CResGFFLabel kParameterTypeLabel{"Type"};
constinit const CResGFFLabel kValueLabel{"Value"};
constexpr std::uint32_t kActionStructId = 0;
constexpr std::uint32_t kParameterStructId = 1;
constexpr std::uint32_t kContinuationStructId = 2;
// A creature fetching an item runs when the owner stands more than 5 m away.
constexpr float kRunFromSquaredDistance = 25.0f;

// Holds exactly the types that have a row in kSummaryCodes. Extend both together: a type listed
// only here would be picked by FindSummaryAction and then get no code, and one listed only there
// would never be picked.
constexpr std::int32_t kSummaryTypes[] = {1,  7,  9,  12, 15, 20, 21, 24, 25, 26, 27, 28, 29, 30,
                                          38, 39, 40, 41, 42, 43, 46, 50, 54, 55, 56, 61, 63};

struct SummaryCode {
    std::int32_t type;
    std::uint16_t code;
};

// Looked up by type from the front, so each type has one row and the row order carries no meaning.
// The codes jump from 19 to 31; GetActionSummaryCode uses 24 and 27 from that gap for its
// alternate forms.
constexpr SummaryCode kSummaryCodes[] = {
    {1, 0},   {7, 1},   {9, 2},   {12, 3},  {15, 4},  {20, 5},  {21, 6},  {24, 7},  {25, 8},  {26, 9},
    {27, 10}, {28, 11}, {29, 12}, {38, 13}, {39, 14}, {40, 15}, {41, 16}, {42, 17}, {43, 18}, {46, 19},
    {50, 31}, {56, 33}, {54, 34}, {55, 35}, {30, 36}, {61, 38}, {63, 39}};

void ReportRefusedAction(const char* reason, std::uint32_t type)
{
    // The longest text, with a ten-digit type and the float refusal, is 96 characters. A longer
    // reason would be cut off by snprintf, not written past the buffer.
    char comment[128];
    std::snprintf(comment, sizeof(comment), "CQVSObject::LoadActionQueue: action %u refused: %s",
                  static_cast<unsigned>(type), reason);
    // The reported line is this one for every refusal, so the reason text is what tells the cases
    // apart.
    ReportExoWarning(__LINE__, __FILE__, comment);
}

} // namespace

// Turns the two placeholder values into real ids and passes any other id through without touching
// the counters. With the next id at 5, kNewGroup returns 5 and moves the next id to 6; a following
// kCurrentGroup returns 5 again.
std::uint16_t CQVSObject::ResolveGroupId(std::uint16_t groupId)
{
    if (groupId == kNewGroup) {
        m_currentGroupId = m_nextGroupId;
        // Ids run 0 .. 0xFFFE: 0xFFFF itself is never handed out.
        m_nextGroupId = m_nextGroupId >= kCurrentGroup ? 0 : static_cast<std::uint16_t>(m_nextGroupId + 1);
        return m_currentGroupId;
    }
    if (groupId == kCurrentGroup) {
        return m_currentGroupId;
    }
    return groupId;
}

// Building an entry already has a side effect: with kNewGroup it uses up an id and changes what
// kCurrentGroup means for the next call.
CQVSQueuedAction CQVSObject::MakeAction(std::int32_t type, std::uint16_t groupId,
                                        std::vector<CQVSActionParameter> parameters)
{
    CQVSQueuedAction entry;
    entry.type = type;
    entry.groupId = ResolveGroupId(groupId);
    entry.SetParameters(std::move(parameters));
    return entry;
}

// Does not look at commandable; the Queue...Action methods test it before they call.
// LoadActionQueue relies on this to restore entries on an object that takes no commands at the
// moment.
void CQVSObject::QueueAction(std::int32_t type, std::uint16_t groupId, std::vector<CQVSActionParameter> parameters)
{
    m_actionQueue.push_back(MakeAction(type, groupId, std::move(parameters)));
}

// Each call makes its entry the new head, so queueing A and then B this way leaves B before A. A
// sequence has to be added in reverse.
void CQVSObject::QueueActionAtFront(std::int32_t type, std::uint16_t groupId,
                                    std::vector<CQVSActionParameter> parameters)
{
    m_actionQueue.push_front(MakeAction(type, groupId, std::move(parameters)));
}

// An entry leaves only if CancelQueuedAction returns 1 for it, so the queue may still hold entries
// afterwards. Callers must not take it to be empty.
void CQVSObject::ClearActionQueue(std::int32_t clearCombat)
{
    if (commandable != 1) {
        return;
    }
    for (auto entry = m_actionQueue.begin(); entry != m_actionQueue.end();) {
        // Worked out anew on each pass, because erasing the head promotes the next entry. With A,
        // B, C and A removed, B is asked as head; if B stays, C is asked as a non-head entry.
        const bool isHead = entry == m_actionQueue.begin();
        if (CancelQueuedAction(*entry, isHead ? 1 : 0) == 1) {
            entry = m_actionQueue.erase(entry);
        } else {
            ++entry;
        }
    }
    // Runs even if entries stayed or the queue was empty to begin with, but not when the
    // commandable test above ended the call.
    if (CQVSCreature* const creature = AsServerCreature()) {
        creature->ResetWalkAfterQueueClear(clearCombat);
    }
}

void CQVSObject::DropHeadActionIfCancellable()
{
    // The empty test has to come first, since front() on an empty container is undefined. Unlike
    // ClearActionQueue, this works whatever commandable says.
    if (!m_actionQueue.empty() && CancelQueuedAction(m_actionQueue.front(), 1) == 1) {
        m_actionQueue.pop_front();
    }
}

// Reaches every entry with this id, also when other groups stand between them. The id is compared
// as it is, so kNewGroup and kCurrentGroup are not resolved here.
void CQVSObject::SetGroupCancellable(std::uint16_t group, std::int32_t value)
{
    for (CQVSQueuedAction& entry : m_actionQueue) {
        if (entry.groupId == group) {
            entry.cancellable = value;
        }
    }
}

// Drops the entries without asking CancelQueuedAction, the head included. CancelActionGroup is the
// variant that lets an entry refuse.
void CQVSObject::RemoveActionGroup(std::uint16_t group)
{
    m_actionQueue.remove_if([group](const CQVSQueuedAction& entry) { return entry.groupId == group; });
}

// Returns how many entries went, which can be fewer than the group holds: if one of three refuses,
// the result is 2 and that one stays in place.
std::int32_t CQVSObject::CancelActionGroup(std::uint16_t group)
{
    std::int32_t removed = 0;
    for (auto entry = m_actionQueue.begin(); entry != m_actionQueue.end();) {
        // Head means the front of the whole queue, not the first entry of the group. It is also
        // recomputed after each erase, as in ClearActionQueue.
        const bool isHead = entry == m_actionQueue.begin();
        if (entry->groupId == group && CancelQueuedAction(*entry, isHead ? 1 : 0) == 1) {
            entry = m_actionQueue.erase(entry);
            ++removed;
        } else {
            ++entry;
        }
    }
    return removed;
}

// Searches from the head, so the entry nearest to the front wins. The pointer refers to the
// queue's own entry and dies with it when that entry is removed.
const CQVSQueuedAction* CQVSObject::FindQueuedAction(std::int32_t type) const
{
    for (const CQVSQueuedAction& entry : m_actionQueue) {
        if (entry.type == type) {
            return &entry;
        }
    }
    return nullptr;
}

// Counts runs of neighbouring entries with equal ids, not distinct ids: the ids 4, 4, 5, 4 make
// three runs. An empty queue gives 0.
std::int32_t CQVSObject::CountActionGroups() const
{
    std::int32_t runs = 0;
    const CQVSQueuedAction* previous = nullptr;
    for (const CQVSQueuedAction& entry : m_actionQueue) {
        if (previous == nullptr || entry.groupId != previous->groupId) {
            ++runs;
        }
        previous = &entry;
    }
    return runs;
}

// Uses the same runs as CountActionGroups, numbered from 0. For the ids 4, 4, 5, 4, n = 1 gives
// the third entry and n = 2 the fourth; a negative n or one past the last run gives null.
const CQVSQueuedAction* CQVSObject::GetActionGroupStart(std::int32_t n) const
{
    std::int32_t run = -1;
    const CQVSQueuedAction* previous = nullptr;
    for (const CQVSQueuedAction& entry : m_actionQueue) {
        if (previous == nullptr || entry.groupId != previous->groupId) {
            if (++run == n) {
                return &entry;
            }
        }
        previous = &entry;
    }
    return nullptr;
}

// Looks only at the first run of the group and takes its last summary entry. For the types 1, 2, 7
// in one run it returns 7 and sets found to that entry. If there is none, found is null and the
// result is kNoActionType.
std::uint16_t CQVSObject::FindSummaryAction(std::uint16_t group, const CQVSQueuedAction*& found) const
{
    found = nullptr;
    bool inRun = false;
    for (const CQVSQueuedAction& entry : m_actionQueue) {
        if (entry.groupId == group) {
            inRun = true;
            if (IsSummaryActionType(entry.type) != 0) {
                // Overwritten by each later match, which is what makes the last one win.
                found = &entry;
            }
        } else if (inRun) {
            // The run has ended; entries with the same id further back belong to another run and
            // must not replace the result.
            break;
        }
    }
    // The narrowing loses nothing, as found can only point at a type from kSummaryTypes, and the
    // largest there is 63.
    return found != nullptr ? static_cast<std::uint16_t>(found->type) : kNoActionType;
}

std::int32_t CQVSObject::IsSummaryActionType(std::int32_t type)
{
    return std::find(std::begin(kSummaryTypes), std::end(kSummaryTypes), type) != std::end(kSummaryTypes) ? 1 : 0;
}

// A nonzero alternate bypasses the table and knows just two types. With alternate 0, type 30 gives
// 36, and a type without a row, such as 2, gives kNoActionType.
std::uint16_t CQVSObject::GetActionSummaryCode(std::int32_t type, std::int32_t alternate)
{
    if (alternate != 0) {
        return type == kActionWait ? 24 : type == kActionUnequipItem ? 27 : kNoActionType;
    }
    for (const SummaryCode& entry : kSummaryCodes) {
        if (entry.type == type) {
            return entry.code;
        }
    }
    return kNoActionType;
}

// Returns 1 when queued and 0 when refused, like the methods below. The door id is not looked up
// here. The order of the parameters is also their order in a saved queue, so swapping them would
// change the meaning of entries saved before.
std::int32_t CQVSObject::QueueOpenDoorAction(ObjectId door, std::int32_t value)
{
    if (commandable != 1) {
        return 0;
    }
    QueueAction(kActionOpenDoor, kNewGroup, ActionParameters(CQVSActionParameter::Object(door), CQVSActionParameter::Int(value)));
    return 1;
}

std::int32_t CQVSObject::QueueUseObjectAction(ObjectId object, std::int32_t value)
{
    if (commandable != 1) {
        return 0;
    }
    QueueAction(kActionUseObject, kNewGroup, ActionParameters(CQVSActionParameter::Object(object), CQVSActionParameter::Int(value)));
    return 1;
}

std::int32_t CQVSObject::QueueOpenLockAction(ObjectId object, ObjectId item, std::int32_t value)
{
    if (commandable != 1) {
        return 0;
    }
    // A creature that cannot work locks is told so.
    if (CQVSCreature* const creature = AsServerCreature();
        creature != nullptr && !creature->GetStatistics().CanUseSkill(kLockSkill)) {
        creature->NotifyFeedback(kFeedbackCannotUseSkill, nullptr);
        return 0;
    }
    QueueAction(kActionOpenLock, kNewGroup, ActionParameters(CQVSActionParameter::Object(object), CQVSActionParameter::Object(item),
                 CQVSActionParameter::Int(value)));
    return 1;
}

// Applies the same skill rule as QueueOpenLockAction, but a creature refused here gets no
// feedback.
std::int32_t CQVSObject::QueueLockAction(ObjectId object)
{
    if (commandable != 1) {
        return 0;
    }
    if (const CQVSCreature* const creature = AsServerCreature();
        creature != nullptr && !creature->GetStatistics().CanUseSkill(kLockSkill)) {
        return 0;
    }
    QueueAction(kActionLockObject, kNewGroup, ActionParameters(CQVSActionParameter::Object(object)));
    return 1;
}

std::int32_t CQVSObject::QueueUsePlaceableAction(ObjectId object)
{
    if (commandable != 1) {
        return 0;
    }
    QueueAction(kActionUsePlaceable, kNewGroup, ActionParameters(CQVSActionParameter::Object(object)));
    return 1;
}

std::int32_t CQVSObject::QueueGiveItemAction(ObjectId itemId, ObjectId target, std::int32_t count,
                                             std::int32_t value)
{
    CServerExoApp* const server = GetServerExoApp();
    if (commandable != 1 || server == nullptr || server->FindServerObject(target) == nullptr) {
        return 0;
    }
    const CQVSItem* const item = server->FindItem(itemId);
    if (item == nullptr) {
        return 0;
    }
    if (item->possessor != GetId()) {
        // Player-controlled creatures may hand over each other's items.
        const CQVSCreature* const self = const_cast<CQVSObject*>(this)->AsServerCreature();
        const CQVSCreature* const holder = server->FindCreature(item->possessor);
        if (self == nullptr || holder == nullptr || !self->IsPlayerControlled() || !holder->IsPlayerControlled()) {
            return 0;
        }
    }
    // Joins the current group instead of opening one, so the gift shares its id with whatever last
    // took a new group, and group calls treat them together. The count is capped by the stack:
    // asking for 10 of a stack of 3 queues 3.
    QueueAction(kActionGiveItem, kCurrentGroup, ActionParameters(CQVSActionParameter::Object(itemId), CQVSActionParameter::Object(target),
                 CQVSActionParameter::Int(std::min<std::int32_t>(count, item->stackSize)),
                 CQVSActionParameter::Int(value)));
    return 1;
}

std::int32_t CQVSObject::QueueTakeItemAction(ObjectId itemId, ObjectId owner, std::int32_t value)
{
    CServerExoApp* const server = GetServerExoApp();
    if (commandable != 1 || server == nullptr || server->FindServerObject(owner) == nullptr) {
        return 0;
    }
    const CQVSItem* const item = server->FindItem(itemId);
    // Taking an item the object already holds is refused, so no walk is queued for it either.
    if (item == nullptr || item->possessor == GetId()) {
        return 0;
    }
    // The owner was found by the test at the top, so the lookup can be dereferenced here. Any
    // other kind of object gets the take action alone.
    if (CQVSCreature* const creature = AsServerCreature()) {
        // A creature walks over to the owner first, running from afar.
        const CQVSObject& holder = *server->FindServerObject(owner);
        CQVSCreature::MoveRequest walk;
        // The owner's position is taken at queueing time; this request does not follow an owner
        // who moves afterwards.
        walk.point = holder.GetPosition();
        walk.areaId = holder.GetAreaId();
        const Vector gap = walk.point - GetPosition();
        // Comparing squares saves the root. A gap of (3, 4, 0) gives 25, which is not above the
        // limit, so the creature walks; (3, 4, 1) gives 26 and it runs.
        walk.run = gap.x * gap.x + gap.y * gap.y + gap.z * gap.z > kRunFromSquaredDistance ? 1 : 0;
        creature->QueueMoveToPoint(kNewGroup, walk);
    }
    // Must follow the move request, so that the walk stands ahead of it. It asks for a new group
    // of its own and does not join the walk's.
    QueueAction(kActionTakeItem, kNewGroup, ActionParameters(CQVSActionParameter::Object(itemId), CQVSActionParameter::Object(owner),
                 CQVSActionParameter::Int(value)));
    return 1;
}

// Takes ownership of the continuation, which passes on into the parameter of the queued entry.
std::int32_t CQVSObject::QueueRunScriptAction(std::unique_ptr<CScriptContinuation> continuation)
{
    if (commandable != 1) {
        // The refused continuation goes with this call.
        return 0;
    }
    QueueAction(kActionRunStoredScript, kNewGroup, ActionParameters(CQVSActionParameter::Continuation(std::move(continuation))));
    return 1;
}

// Writes type, group, count and parameters only. Other state of an entry, such as cancellable, is
// not stored, so a loaded entry starts with the value of a fresh one.
void SaveActionRecord(const CQVSQueuedAction& entry, CResGFF& file, const CResGFFStruct& element)
{
    file.WriteUInt32(element, static_cast<std::uint32_t>(entry.type), kTypeLabel);
    file.WriteUInt16(element, entry.groupId, kGroupLabel);
    // Written before the list and independent of it. If appending stops halfway, the list is
    // shorter than this count, and LoadActionQueue refuses the entry instead of running it with
    // fewer parameters.
    file.WriteUInt16(element, entry.parameterCount, kCountLabel);
    if (entry.parameterCount == 0) {
        return;
    }
    CResGFFList parameters;
    if (!file.WriteList(parameters, element, kParametersLabel)) {
        return;
    }
    CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
    for (std::uint32_t index = 0; index < entry.parameterCount; ++index) {
        const CQVSActionParameter& parameter = entry.GetParameter(index);
        CResGFFStruct saved;
        if (!file.AppendListItem(saved, parameters, kParameterStructId)) {
            break;
        }
        file.WriteUInt32(saved, parameter.type, kParameterTypeLabel);
        switch (parameter.type) {
        case CQVSActionParameter::kInt:
            // The word is unsigned, so the cast restores the sign: 0xFFFFFFFF is saved as -1.
            file.WriteInt32(saved, static_cast<std::int32_t>(parameter.word), kValueLabel);
            break;
        case CQVSActionParameter::kFloat: {
            float value = 0.0f;
            entry.GetFloat(index, value);
            file.WriteFloat(saved, value, kValueLabel);
            break;
        }
        case CQVSActionParameter::kObject:
            file.WriteUInt32(saved, parameter.word, kValueLabel);
            break;
        case CQVSActionParameter::kText:
            file.WriteText(saved, parameter.text, kValueLabel);
            break;
        case CQVSActionParameter::kContinuation: {
            CResGFFStruct value;
            // The struct is created only when there is a machine and a continuation to fill it.
            // Otherwise the item keeps just its type, and loading refuses an entry whose struct
            // cannot be read.
            if (machine != nullptr && parameter.continuation &&
                file.WriteStruct(value, saved, kValueLabel, kContinuationStructId)) {
                machine->SaveContinuation(*parameter.continuation, file, value);
            }
            break;
        }
        default:
            break;
        }
    }
}

// Writes from head to tail; loading appends in list order, which keeps the sequence.
void CQVSObject::SaveActionQueue(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    CResGFFList list;
    if (!file.WriteList(list, gffStruct, kListLabel)) {
        return;
    }
    for (const CQVSQueuedAction& entry : m_actionQueue) {
        CResGFFStruct element;
        if (!file.AppendListItem(element, list, kActionStructId)) {
            return;
        }
        SaveActionRecord(entry, file, element);
    }
}

// Adds to the queue without clearing it first, so entries already present stay in front. A damaged
// entry is reported and skipped, and the ones after it still load.
void CQVSObject::LoadActionQueue(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    CResGFFList list;
    if (!file.ReadList(list, gffStruct, kListLabel)) {
        return;
    }
    CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
    const std::uint32_t count = file.GetListSize(list);
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        if (!file.GetListItem(element, list, index)) {
            continue;
        }
        bool found = false;
        const std::uint32_t type = file.ReadUInt32(element, kTypeLabel, found, 0);
        const std::uint16_t group = file.ReadUInt16(element, kGroupLabel, found, 0);
        const std::uint16_t parameterCount = file.ReadUInt16(element, kCountLabel, found, 0);
        // An entry with more parameters than an action has slots is damaged:
        // storing part of it would run a handler with the wrong arguments.
        if (parameterCount > CQVSQueuedAction::kParameterSlots) {
            ReportRefusedAction("too many parameters", type);
            continue;
        }
        std::vector<CQVSActionParameter> parameters;
        CResGFFList saved;
        const bool hasList = parameterCount > 0 && file.ReadList(saved, element, kParametersLabel);
        // A list longer than the count is accepted and its surplus ignored: with a count of 2 and
        // three items, the first two are read. Zero parameters need no list, as none is saved for
        // them.
        bool complete = parameterCount == 0 || (hasList && file.GetListSize(saved) >= parameterCount);
        const char* refusal = "parameters missing or unreadable";
        for (std::uint32_t slot = 0; complete && slot < parameterCount; ++slot) {
            CResGFFStruct value;
            if (!file.GetListItem(value, saved, slot)) {
                complete = false;
                break;
            }
            CQVSActionParameter parameter;
            // Read first because it decides how the value is read; the cases then replace the
            // whole parameter, type included.
            parameter.type = file.ReadUInt32(value, kParameterTypeLabel, found, 0);
            switch (parameter.type) {
            case CQVSActionParameter::kInt:
                parameter = CQVSActionParameter::Int(file.ReadInt32(value, kValueLabel, found, 0));
                break;
            case CQVSActionParameter::kFloat: {
                // Handlers bound searches and loops by their float
                // parameters: one that is not a number, or infinite, is
                // damage.
                const float number = file.ReadFloat(value, kValueLabel, found, 0.0f);
                if (!std::isfinite(number)) {
                    refusal = "a float parameter is not a finite number";
                    complete = false;
                    // Leaves only the switch. The parameter is still pushed below, but the loop
                    // then stops on complete and the vector is thrown away with the entry.
                    break;
                }
                parameter = CQVSActionParameter::Float(number);
                break;
            }
            case CQVSActionParameter::kObject:
                parameter = CQVSActionParameter::Object(file.ReadUInt32(value, kValueLabel, found, 0));
                break;
            case CQVSActionParameter::kText:
                parameter = CQVSActionParameter::Text(file.ReadText(value, kValueLabel, found, CExoText()));
                break;
            case CQVSActionParameter::kContinuation: {
                CResGFFStruct stored;
                std::unique_ptr<CScriptContinuation> continuation;
                // The order matters: the machine is tested before it is called, and the struct
                // must be read before it can be passed on.
                if (machine == nullptr || !file.ReadStruct(stored, value, kValueLabel) ||
                    machine->LoadContinuation(continuation, file, stored) == 0) {
                    complete = false;
                    break;
                }
                parameter = CQVSActionParameter::Continuation(std::move(continuation));
                break;
            }
            default:
                break;
            }
            // A parameter of type none would end the list early.
            if (parameter.type == CQVSActionParameter::kNone) {
                complete = false;
            }
            parameters.push_back(std::move(parameter));
        }
        // Nothing has reached the queue up to here, so a refused entry leaves no partial action
        // behind.
        if (!complete) {
            ReportRefusedAction(refusal, type);
            continue;
        }
        // An ordinary saved id passes through ResolveGroupId unchanged, so entries saved as one
        // group are one group again and the id counters do not move.
        QueueAction(static_cast<std::int32_t>(type), group, std::move(parameters));
    }
}
