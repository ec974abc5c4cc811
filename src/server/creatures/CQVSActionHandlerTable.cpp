/*
 * Maps each action type to the function that runs it and to the kinds of object allowed to. The
 * constructor enters the types handled here, then lets the creature code and the general object
 * code add theirs to the same table. Most handlers are thin adapters that narrow the object to a
 * creature or placeable and pass the queue entry on, failing when the object is neither. The
 * allowed kinds are only stored here; the handlers do not read them. One shared table is built on
 * first use, so a replaced entry shows in later lookups.
 */
#include "server/creatures/CQVSActionHandlerTable.h"

#include "script/CScriptVirtualMachine.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSPlaceable.h"

namespace {

using Actors = CQVSActionHandlerTable::Actors;

// Dead objects and downed party members do nothing more.
bool CanStillAct(CQVSObject& object)
{
    // Only RunStoredScript and SetCommandable ask this, the two handlers here that are open to any
    // object.
    return object.IsDead() == 0 && CQVSCreature::IsDownedPartyMember(object.AsServerCreature()) == 0;
}

// Resumes the stored script with the object as self; the continuation is
// used up. A dead object's continuation goes with its entry.
std::int32_t RunStoredScript(CQVSObject& object, CQVSQueuedAction& entry)
{
    CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
    // All checks come before the continuation is taken, so a failed run leaves it in the entry.
    if (!CanStillAct(object) || machine == nullptr || entry.GetContinuation(0) == nullptr) {
        return kActionFailed;
    }
    machine->RunContinuation(entry.TakeContinuation(0), object.GetId(), 1);
    return kActionDone;
}

std::int32_t SetCommandable(CQVSObject& object, CQVSQueuedAction& entry)
{
    std::int32_t value = 0;
    // An entry without an integer in place 0 fails and leaves the flag as it was.
    if (!entry.GetInt(0, value) || !CanStillAct(object)) {
        return kActionFailed;
    }
    object.commandable = value;
    return kActionDone;
}

std::int32_t MoveToPoint(CQVSObject& object, CQVSQueuedAction& entry)
{
    CQVSCreature* const creature = object.AsServerCreature();
    return creature != nullptr ? creature->HandleMoveToPoint(entry) : kActionFailed;
}

// The creature's item and trap actions.
template <std::int32_t (CQVSCreature::*Run)(CQVSQueuedAction&)>
std::int32_t RunItemAction(CQVSObject& object, CQVSQueuedAction& entry)
{
    // The method is a template argument, so each one yields a plain function. The table stores
    // plain function pointers, which cannot hold a pointer to a member.
    CQVSCreature* const creature = object.AsServerCreature();
    return creature != nullptr ? (creature->*Run)(entry) : kActionFailed;
}

// Creatures and placeables cast spells, each in its own way.
std::int32_t CastSpell(CQVSObject& object, CQVSQueuedAction& entry)
{
    if (CQVSPlaceable* const placeable = object.AsServerPlaceable()) {
        return placeable->RunCastSpellAction(entry);
    }
    CQVSCreature* const creature = object.AsServerCreature();
    return creature != nullptr ? creature->RunCastSpellAction(entry) : kActionFailed;
}

} // namespace

CQVSActionHandlerTable::CQVSActionHandlerTable()
{
    // Types that nobody registers keep the default entry: no actors and a null handler.
    m_entries[kActionPickUpItem] = {Actors::kCreatures, &RunItemAction<&CQVSCreature::RunPickUpItemAction>};
    m_entries[kActionEquipItem] = {Actors::kCreatures, &RunItemAction<&CQVSCreature::RunEquipItemAction>};
    m_entries[kActionDropItem] = {Actors::kCreatures, &RunItemAction<&CQVSCreature::RunDropItemAction>};
    m_entries[kActionUnequipItem] = {Actors::kCreatures, &RunItemAction<&CQVSCreature::RunUnequipItemAction>};
    m_entries[kActionUseItemOrTalent] = {Actors::kCreatures, &RunItemAction<&CQVSCreature::RunUseItemAction>};
    m_entries[kActionUseItemOnCreature] = {Actors::kCreatures,
                                           &RunItemAction<&CQVSCreature::RunUseItemOnCreatureAction>};
    m_entries[kActionMoveToPoint] = {Actors::kCreatures, &MoveToPoint};
    m_entries[kActionRunStoredScript] = {Actors::kAny, &RunStoredScript};
    m_entries[kActionSetCommandable] = {Actors::kAny, &SetCommandable};
    m_entries[kActionCastSpell] = {Actors::kPlaceablesAndCreatures, &CastSpell};
    m_entries[kActionDisarmTrap] = {Actors::kCreatures, &RunItemAction<&CQVSCreature::RunDisarmTrapAction>};
    m_entries[kActionRecoverTrap] = {Actors::kCreatures, &RunItemAction<&CQVSCreature::RunRecoverTrapAction>};
    m_entries[kActionFlagTrap] = {Actors::kCreatures, &RunItemAction<&CQVSCreature::RunFlagTrapAction>};
    m_entries[kActionExamineTrap] = {Actors::kCreatures, &RunItemAction<&CQVSCreature::RunExamineTrapAction>};
    m_entries[kActionSetTrap] = {Actors::kCreatures, &RunItemAction<&CQVSCreature::RunSetTrapAction>};
    // Both calls run after the entries above, so a type they also set would replace one of those.
    // They must use the table passed to them: GetActionHandlerTable would re-enter the
    // initialisation of its own static.
    CQVSCreature::RegisterActionHandlers(*this);
    RegisterObjectActionHandlers(*this);
}

const CQVSActionHandlerTable::Entry& CQVSActionHandlerTable::Get(std::int32_t type) const
{
    // Static, because a reference to it is returned and must outlive the call.
    static const Entry none;
    // Valid types run from 1 to 65; type 0 gets the empty entry although the array has a slot for
    // it.
    return type > 0 && type < kTypeCount ? m_entries[type] : none;
}

CQVSActionHandlerTable::Entry CQVSActionHandlerTable::Set(std::int32_t type, Entry entry)
{
    if (type <= 0 || type >= kTypeCount) {
        return {};
    }
    // Copied before it is overwritten, so a caller can restore it with a second Set.
    Entry previous = m_entries[type];
    m_entries[type] = entry;
    return previous;
}

CQVSActionHandlerTable& GetActionHandlerTable()
{
    static CQVSActionHandlerTable table;
    return table;
}
