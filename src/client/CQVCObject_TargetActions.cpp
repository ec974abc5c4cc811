// What a leader can do with a target: the kind of target its choices are
// remembered by, and the actions of each of the target box's three columns
// (the first is also what the pointer's click on the target performs); the
// actions of the leader's own columns; casting a power from a column.
#include <algorithm>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVCMessage.h"
#include "client/CQVCObject.h"
#include "client/CQVCPlaceable.h"
#include "client/CQVCTrigger.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemPropertyEntry.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPlaceable.h"

namespace {

// The skill a mine is disarmed and recovered with.
constexpr std::uint32_t kMineSkill = 1;
// The power kinds of a target: hostile ones on an enemy, friendly ones on
// anyone else (the leader itself included).
constexpr std::int32_t kHostilePowers = 1;
constexpr std::int32_t kFriendlyPowers = 3;
// Power action ids carry this bit over the power's row.
constexpr std::uint32_t kPowerActionBit = 0x20000000;
constexpr std::int32_t kPowerColumn = 1;
// The own columns of items: each lists the usable items whose power is of
// its "Category" (1 area attacks, 4 healing, 2 attacks on one).
constexpr std::uint32_t kItemColumnCategories[] = {0, 1, 4, 2};
// Column 0 lists powers, not items, so the leading 0 of the categories is a filler that keeps the
// column number usable as the index: column 2 reads category 4.
constexpr std::size_t kFirstItemColumn = 1;
constexpr std::size_t kLastItemColumn = 3;
// The property sub-code that says "none".
constexpr std::uint8_t kNoSubCode = 255;

// The area's "RestrictMode" on the server, 0 without one.
std::int32_t RestrictModeOf(const CQVCObject& object)
{
    // Each link may be absent: the object may have no area, or the area no server side. A missing
    // link counts as unrestricted, so callers that test for 0 still offer attacks and bashing.
    const CQVCArea* const area = object.GetArea();
    CGameObject* const server = area != nullptr ? area->GetServerArea() : nullptr;
    const CQVSArea* const serverArea = server != nullptr ? server->AsServerArea() : nullptr;
    return serverArea != nullptr ? serverArea->GetRestrictMode() : 0;
}

template <class Kind>
CQVCActionMenuEntry::Callback CallbackOf(void (Kind::*operation)(CClientExoApp&, std::uint32_t, CQVCCreature*))
{
    // The cast brings methods of different client classes to the one callback type an entry can
    // hold. It checks nothing at run time, so the entry's target must really be of the class whose
    // method is given.
    return static_cast<CQVCActionMenuEntry::Callback>(operation);
}

// The distance stays squared, which saves the root: points 3 and 4 apart on two axes give 25, not
// 5.
float SquaredDistance(const Vector& a, const Vector& b)
{
    const Vector d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The leader's powers of the kind, each cast on the target.
void AppendPowers(CQVCCreature& leader, CQVCObject& target, std::int32_t kind, std::vector<CQVCActionMenuEntry>& list)
{
    // The list may already hold entries of the caller's, so the size is noted first and only those
    // added from here on get the callback and target below.
    const std::size_t first = list.size();
    const CQVCCreatureStats& stats = leader.GetStats();
    // A leader casting on itself is at distance 0; AppendPowerActions otherwise gets the squared
    // distance, not the plain one.
    const float distance = &target == &leader ? 0.0f : SquaredDistance(leader.GetPosition(), target.GetPosition());
    stats.AppendPowerActions(list, kind, stats.CurrentForcePoints, 0, 0, distance);
    for (std::size_t index = first; index < list.size(); ++index) {
        list[index].callback = CallbackOf(&CQVCObject::ActionCastPower);
        list[index].target = target.GetId();
    }
}

// The first use property of the item that casts a power, and the power's
// row; -1 without one.
std::int32_t PowerPropertyOf(CQVSItem& item, const CQVSpellEntry*& power)
{
    // The index returned counts among the item's use properties, and ActionUseItem sends that same
    // index to name the property. The power is handed back through the reference and is null
    // whenever the result is -1.
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const spells = rules != nullptr ? rules->GetSpellTable() : nullptr;
    for (std::int32_t index = 0; spells != nullptr && index < item.GetUsePropertyCount(); ++index) {
        const CQVItemPropertyEntry* const property = item.GetUseProperty(index);
        if (property == nullptr || property->kind != CQVItemPropertyEntry::kKindUse)
            continue;
        // A property whose subtype has no row in the spell table is passed over, and the search
        // goes on to the next one.
        power = spells->GetEntry(property->subtype);
        if (power != nullptr)
            return index;
    }
    power = nullptr;
    return -1;
}

// The usable items the creature carries whose power is of the category,
// each used by the creature on itself.
void AppendItems(CClientExoApp& client, CQVCCreature& creature, std::uint32_t category,
                 std::vector<CQVCActionMenuEntry>& list)
{
    // Carried items are read from the server's creature, so without a server side the column stays
    // empty.
    CQVSCreature* const server = creature.GetServerCreature();
    CServerExoApp* const app = GetServerExoApp();
    if (server == nullptr || app == nullptr)
        return;
    for (const ObjectId id : server->GetItemRepository(1).GetIds()) {
        CQVSItem* const item = app->FindItem(id);
        const CQVSpellEntry* power = nullptr;
        // The order of these tests matters: the item is checked for null before its flags are
        // read, and PowerPropertyOf must succeed before the power's category can be read. Only the
        // first power of an item counts, so an item whose second power matches the category is not
        // listed.
        if (item == nullptr || item->HasFlag(CQVSItem::kFlagDeleting) || PowerPropertyOf(*item, power) < 0 ||
            power->Category != category)
            continue;
        CQVCActionMenuEntry entry;
        item->name.GetString(static_cast<int>(client.GetLanguage()), entry.text, 0);
        entry.actionId = id & CQVCActionMenuEntry::kActionMask;
        entry.callback = CallbackOf(&CQVCCreature::ActionUseItem);
        entry.target = creature.GetId();
        entry.icon = item->GetIconResName();
        // A stack size of 0 or less still shows as one item.
        entry.count = static_cast<std::uint32_t>(std::max(item->stackSize, 1));
        // An item the creature cannot use now is still listed, only without the usable flag.
        entry.flags = creature.CanUseItem(item, 0, kNoSubCode) != 0 ? CQVCActionMenuEntry::kUsable : 0;
        list.push_back(entry);
    }
}

} // namespace

// The kind depends on both sides: the same creature may be hostile to one leader and not to
// another. Objects of a type not named here, and a missing leader or target, give kNoTargetKind.
std::int32_t CQVCObject::GetActionTargetKind(const CQVCCreature* leader, const CQVCObject* target)
{
    if (leader == nullptr || target == nullptr)
        return kNoTargetKind;
    switch (target->GetObjectType()) {
    case kObjectTypeDoor:
        return kTargetKindDoor;
    case kObjectTypeTrigger:
        return kTargetKindTrigger;
    case kObjectTypePlaceable: {
        // A container opens and is bashed as a door is.
        const CQVCPlaceable* const placeable = const_cast<CQVCObject*>(target)->AsClientPlaceable();
        const CQVSPlaceable* const server = placeable != nullptr ? placeable->GetServerPlaceable() : nullptr;
        // A placeable without a server side cannot be known as a container, so it falls in with
        // the other targets.
        return server != nullptr && server->hasInventory != 0 ? kTargetKindDoor : kTargetKindOther;
    }
    case kObjectTypeCreature:
        return leader->GetInteractionKind(target) == CQVCCreature::kInteractHostile ? kTargetKindHostile
                                                                                    : kTargetKindOther;
    default:
        return kNoTargetKind;
    }
}

// Appends to the list without clearing it, so the caller decides whether earlier entries stay.
// Column 1 lists powers, column 0 what the leader's interaction with the target allows, and other
// columns add nothing.
void CQVCObject::GetTargetActions(CClientExoApp& client, CQVCCreature* leader, CQVCObject* target, std::int32_t column,
                                  std::vector<CQVCActionMenuEntry>& list)
{
    if (leader == nullptr || target == nullptr)
        return;
    if (column == kPowerColumn) {
        // Powers are offered on creatures alone; a door or placeable leaves this column empty.
        if (target->GetObjectType() == kObjectTypeCreature) {
            const bool hostile = leader->GetInteractionKind(target) == CQVCCreature::kInteractHostile;
            AppendPowers(*leader, *target, hostile ? kHostilePowers : kFriendlyPowers, list);
        }
        return;
    }
    if (column != 0)
        return;

    // Builds one entry aimed at the target. With reason 0 the entry is usable; with another reason
    // it is still listed, but its flags carry the shifted reason in place of kUsable, so a refused
    // action stays visible along with its cause.
    const auto add = [&](std::uint32_t action, std::uint32_t stringRef, const char* icon,
                         CQVCActionMenuEntry::Callback callback, std::uint32_t reason = 0) {
        CQVCActionMenuEntry entry;
        entry.text = client.GetTlkString(stringRef);
        entry.actionId = action;
        entry.callback = callback;
        entry.target = target->GetId();
        entry.icon = CResName(icon);
        entry.flags = reason == 0 ? CQVCActionMenuEntry::kUsable : reason << CQVCActionMenuEntry::kReasonShift;
        list.push_back(entry);
    };

    switch (leader->GetInteractionKind(target)) {
    case CQVCCreature::kInteractNothing: {
        // This entry is filled by hand because add would give it the target's id and want a
        // callback, and doing nothing needs neither.
        CQVCActionMenuEntry entry;
        entry.text = client.GetTlkString(32236);
        entry.actionId = CClientAppCore::kActionNone;
        entry.icon = CResName("i_noaction");
        entry.flags = CQVCActionMenuEntry::kUsable;
        list.push_back(entry);
        break;
    }
    case CQVCCreature::kInteractTrigger:
        if (CQVCTrigger* const trigger = target->AsClientTrigger()) {
            // Both mine actions need the skill; without it a trigger offers nothing.
            const bool skilled = leader->GetStats().CanUseSkill(kMineSkill);
            if (skilled && trigger->HasDetectedMine())
                add(CClientAppCore::kActionDisableMine, 370, "i_disablemine",
                    CallbackOf(&CQVCTrigger::ActionDisableMine));
            if (skilled)
                add(CClientAppCore::kActionRecoverMine, 1531, "i_recovermine",
                    CallbackOf(&CQVCTrigger::ActionRecoverMine));
        }
        break;
    case CQVCCreature::kInteractHostile:
        // An attack needs a server creature behind the target and an area whose restrict mode is
        // 0.
        if (target->GetServerCreature() != nullptr && RestrictModeOf(*target) == 0)
            add(CClientAppCore::kActionAttack, 375, "i_attack", CallbackOf(&CQVCCreature::ActionAttack));
        break;
    case CQVCCreature::kInteractDoor:
    case CQVCCreature::kInteractOther:
        // Doors and other targets share this branch, and the conversions below tell them apart by
        // class: a creature can be talked to, while a placeable or a door gets its own actions.
        if (target->AsClientCreature() != nullptr)
            add(CClientAppCore::kActionTalk, 371, "i_dialog", CallbackOf(&CQVCCreature::ActionTalk));
        if (CQVCPlaceable* const placeable = target->AsClientPlaceable()) {
            const CQVSPlaceable* const server = placeable->GetServerPlaceable();
            const std::int32_t restrict = RestrictModeOf(*placeable);
            const CQVCPlaceable::Flags& flags = placeable->GetFlags();
            // Without an inventory, or without a server side to ask, the placeable is treated as a
            // plain one. Using it still needs the server side, so a placeable lacking that can be
            // offered for bashing but not for use.
            if (server == nullptr || server->hasInventory == 0) {
                if (server != nullptr && flags.useable && server->isCorpse == 0)
                    add(CClientAppCore::kActionOpenOrUsePlaceable, 366, "i_useplace",
                        CallbackOf(&CQVCPlaceable::ActionOpenOrUse));
                if (!flags.plot&& restrict == 0)
                    add(CClientAppCore::kActionBash, 368, "i_attack", CallbackOf(&CQVCPlaceable::ActionBash));
            } else {
                // A container: refused while the player's own character is
                // down and the container takes no party member's hand.
                const CQVCCreature* const own = client.GetCore()->GetPlayerCreature();
                const CQVSCreature* const ownServer = own != nullptr ? own->GetServerCreature() : nullptr;
                // All the conditions must hold together. A leader who is the player's own
                // character is never refused here, and a container with partyInteract set stays
                // open to the others even while that character is down.
                const bool refused = own != nullptr && own != leader && ownServer != nullptr &&
                                     ownServer->IsPlayerCharacter() &&
                                     CQVSCreature::IsDownedPartyMember(ownServer) != 0 && server->partyInteract == 0;
                const std::uint32_t reason = refused ? CClientAppCore::kReasonOwnCharacterDown : 0;
                if (flags.useable)
                    add(CClientAppCore::kActionOpenOrUsePlaceable, 365, "i_openplace",
                        CallbackOf(&CQVCPlaceable::ActionOpenOrUse), reason);
                // Unlike a plain placeable, a container is offered for bashing only while locked.
                // A refusal covers this action as well as opening, so both entries carry the same
                // reason.
                if (!flags.plot&& restrict == 0 && flags.locked)
                    add(CClientAppCore::kActionBash, 368, "i_attack", CallbackOf(&CQVCPlaceable::ActionBash), reason);
            }
        } else if (CQVCDoor* const door = target->AsClientDoor()) {
            // The two door actions are judged apart: a closed, bashable door that is not plot, in
            // an unrestricted area, lists opening first and bashing second.
            if (!door->IsOpen())
                add(CClientAppCore::kActionOpenDoor, 365, "i_opendoor", CallbackOf(&CQVCDoor::ActionOpenDoor));
            if (!door->GetFlags().plot && RestrictModeOf(*door) == 0 && door->IsBashable())
                add(CClientAppCore::kActionBash, 368, "i_attack", CallbackOf(&CQVCDoor::ActionBashDoor));
        }
        break;
    default:
        break;
    }
}

// Runs on the target of the cast, so GetId below is the target's id; the leader serves only to
// find the class slot.
void CQVCObject::ActionCastPower(CClientExoApp& client, std::uint32_t action, CQVCCreature* leader)
{
    CQVCMessage* const message = client.GetMessage();
    if (message == nullptr || leader == nullptr)
        return;
    // Undoes the marking of power actions: clearing the bit from 0x20000005 leaves 5, the power's
    // row.
    const std::int32_t power = static_cast<std::int32_t>(action & ~kPowerActionBit & CQVCActionMenuEntry::kActionMask);
    // The class slot that knows the power.
    const CQVCCreatureStats& stats = leader->GetStats();
    // Slot 0 is also what is sent when none of the classes lists the power. If several do, the
    // lowest slot wins, because the search stops at the first match.
    std::uint8_t slot = 0;
    for (std::uint8_t index = 0; index < CQVCCreatureStats::kClassSlotCount; ++index) {
        const std::vector<std::int32_t>& known = stats.Classes[index].KnownSpells[0];
        if (std::find(known.begin(), known.end(), power) != known.end()) {
            slot = index;
            break;
        }
    }
    message->SendInputCastSpell(static_cast<std::uint32_t>(power), slot, 0, 0, GetId(), Vector{}, false);
}

// The column is checked against the item range before it indexes the categories, so a negative
// column or one above 3 appends nothing. Column 3, for example, lists the items whose power is of
// category 2.
void CQVCCreature::GetColumnActions(CClientExoApp& client, std::int32_t column, std::vector<CQVCActionMenuEntry>& list)
{
    // Column 0 holds the creature's own powers, cast on itself; columns 1-3
    // its items of their categories.
    if (column == 0)
        AppendPowers(*this, *this, kFriendlyPowers, list);
    else if (column >= 0 && static_cast<std::size_t>(column) >= kFirstItemColumn &&
             static_cast<std::size_t>(column) <= kLastItemColumn)
        AppendItems(client, *this, kItemColumnCategories[column], list);
}

// Runs on the creature that uses the item, which is also the target sent. The item and its
// property are looked up afresh, not taken from the menu entry, so an item that has gone since the
// list was built, or no longer casts a power, sends nothing.
void CQVCCreature::ActionUseItem(CClientExoApp& client, std::uint32_t action, CQVCCreature*)
{
    CServerExoApp* const app = GetServerExoApp();
    CQVSItem* const item = app != nullptr ? app->FindItem(action) : nullptr;
    CQVCMessage* const message = client.GetMessage();
    const CQVSpellEntry* power = nullptr;
    const std::int32_t property = item != nullptr ? PowerPropertyOf(*item, power) : -1;
    if (message != nullptr && property >= 0)
        message->SendInputUseItem(action, static_cast<std::uint8_t>(property), kNoSubCode, GetId(), Vector{});
}
