// Engine commands that move items between holders, change an item's stack
// size and flags, and give or take credits and experience. What the party
// gains or loses is also reported to the player's status-summary panel.
#include <algorithm>
#include <memory>

#include "resources/CResName.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSObject_ActionSupport.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSPlaceable.h"

using namespace ScriptVm;

namespace {

// Each handler takes its typed arguments off the script machine with PopScriptArguments, turns the
// object ids into server objects, and checks them before it changes anything. An argument list
// that cannot be read returns kCommandArgumentFailed, while an id that finds no object returns 0
// with nothing changed. No handler pushes a value back to the script. News for the panel passes
// through NotifyStatus, whichever command causes it. Only the take command creates an item:
// PayCaller owns the new credits item until a holder accepts it.
constexpr std::int32_t kSetItemStackSize = 150;
constexpr std::int32_t kSetItemNonEquippable = 266;
constexpr std::int32_t kGiveItem = 271;
constexpr std::int32_t kGiveGoldToCreature = 322;
constexpr std::int32_t kSetIdentified = 333;
constexpr std::int32_t kGiveXPToCreature = 393;
constexpr std::int32_t kSetXP = 394;
constexpr std::int32_t kTakeGoldFromCreature = 444;

// Status-summary events: credits, experience, a stack grown or shrunk.
constexpr std::int32_t kStatusCredits = 1;
// Taken from CQVSPartyState so that both places use the same event number.
constexpr std::int32_t kStatusExperience = CQVSPartyState::kStatusExperience;
constexpr std::int32_t kStatusStackGrew = 7;
constexpr std::int32_t kStatusStackShrank = 8;
// Every command here asks for the credit notices.
constexpr std::int32_t kNotice = 1;
constexpr std::int32_t kItemFeedback = 1;
// The item that holds credits given to a placeable or a container.
constexpr const char* kCreditsTemplate = "g_i_credits001";

void NotifyStatus(std::int32_t kind, std::int32_t value)
{
    // Without a client link the event is dropped, and the change it reports still stands.
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->AddStatusSummaryEvent(kind, value);
    }
}

// A credits item holding the amount, possessed by nobody yet; null when its
// template cannot be read.
std::unique_ptr<CQVSItem> MakeCreditsItem(std::int32_t amount)
{
    auto credits = std::make_unique<CQVSItem>();
    // A failed read returns early, and the unique_ptr frees the half-made item.
    if (credits->ReadTemplate(CResName(kCreditsTemplate)) == 0) {
        return nullptr;
    }
    // Set after the template is read, so that nothing in the template can replace the amount.
    credits->stackSize = amount;
    return credits;
}

// The taken credits go to the running script's caller, as the caller can
// hold them: its own credits, or a new credits item in a placeable's
// inventory or a container's repository. Any other caller receives nothing.
void PayCaller(CQVSObject& caller, std::int32_t amount)
{
    // Creatures come first because they hold credits as a plain count, so no item is needed for
    // them.
    if (CQVSCreature* const creature = caller.AsServerCreature()) {
        creature->AddGold(amount, kNotice);
        return;
    }
    CQVSPlaceable* const placeable = caller.AsServerPlaceable();
    CQVSItem* const container = caller.AsServerItem();
    // A placeable counts only with an inventory and an item only when it is a container. For
    // anything else no credits item is made and the null check below ends the call.
    const bool holds = (placeable != nullptr && placeable->hasInventory != 0) ||
                       (container != nullptr && container->IsContainer());
    std::unique_ptr<CQVSItem> credits = holds ? MakeCreditsItem(amount) : nullptr;
    if (credits == nullptr) {
        return;
    }
    CQVSItem* item = credits.get();
    // A credits item exists only if one of the two holders qualified, so when placeable is null,
    // container is known to be non-null here.
    const bool taken = placeable != nullptr
                           ? placeable->TakeItemIntoInventory(item, kInvalidObjectId, kItemFeedback) != 0
                           : container->GetContainer()->StoreItem(item, 1, 1, 0) != 0;
    // If the holder refuses, the unique_ptr still owns the item and destroys it on return. The
    // credits are then gone, since the creature they came from has already paid.
    if (taken) {
        // The holder owns the item now, or merged it into a stack of its
        // own.
        credits.release();
    }
}

} // namespace

void CQVVirtualMachineCommands::RegisterCreditCommands()
{
    Register(kSetItemStackSize, &CQVVirtualMachineCommands::ExecuteCommandSetItemStackSize);
    // This command and kSetIdentified share one handler, which tells them apart by the command
    // number it is passed.
    Register(kSetItemNonEquippable, &CQVVirtualMachineCommands::ExecuteCommandSetItemFlag);
    Register(kSetIdentified, &CQVVirtualMachineCommands::ExecuteCommandSetItemFlag);
    Register(kGiveItem, &CQVVirtualMachineCommands::ExecuteCommandGiveItem);
    Register(kGiveGoldToCreature, &CQVVirtualMachineCommands::ExecuteCommandGiveGoldToCreature);
    Register(kGiveXPToCreature, &CQVVirtualMachineCommands::ExecuteCommandGiveXPToCreature);
    Register(kSetXP, &CQVVirtualMachineCommands::ExecuteCommandSetXP);
    Register(kTakeGoldFromCreature, &CQVVirtualMachineCommands::ExecuteCommandTakeGoldFromCreature);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetItemStackSize(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSItem* const item = FindServerItem(arguments[0].object);
    // The row holds the stacking limit, so an item without one is left alone, just like an id that
    // finds no item.
    const CQVBaseItemEntry* const row = item != nullptr ? item->GetBaseItemRow() : nullptr;
    if (row == nullptr) {
        return 0;
    }
    // The upper limit is applied first and the lower one last, so the result is at least 1 even if
    // Stacking is 0. With a Stacking of 100, a request for 150 gives 100 and a request for 0 or -5
    // gives 1.
    const std::int32_t size = std::max(std::min(arguments[1].integer, static_cast<std::int32_t>(row->Stacking)), 1);
    // An unchanged size ends the call here, so neither the possessor nor the panel hears of it. It
    // also means that "not grew" below can only mean shrunk.
    if (size == item->stackSize) {
        return 0;
    }
    // Must be worked out before the assignment, since afterwards the two sizes are equal and the
    // change would look like a loss.
    const bool grew = size > item->stackSize;
    item->stackSize = size;
    // The feedback message names the item and goes to the possessor only if that is a creature.
    if (CQVSCreature* const possessor = FindServerCreature(item->possessor)) {
        auto data = std::make_unique<CQVMessageData>();
        data->SetObjectId(0, item->GetId());
        data->SetInt(0, 1);
        possessor->NotifyFeedback(grew ? CQVSItem::kFeedbackItemReceived : CQVSItem::kFeedbackItemLost,
                                  std::move(data));
    }
    // The event kind alone tells the direction; the value is 0 and does not carry the new size.
    NotifyStatus(grew ? kStatusStackGrew : kStatusStackShrank, 0);
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetItemFlag(std::int32_t command, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSItem* const item = FindServerItem(arguments[0].object);
    if (item == nullptr) {
        return 0;
    }
    // Only the lowest bit counts: 1 and 3 switch the flag on, 0 and 2 switch it off.
    const std::int32_t on = arguments[1].integer & 1;
    if (command == kSetIdentified) {
        item->MarkIdentified(on);
    } else {
        // Reached for kSetItemNonEquippable, the only other command registered for this handler.
        item->SetFlag(CQVSItem::kFlagNonEquippable, on != 0);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGiveItem(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oo", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSItem* item = FindServerItem(arguments[0].object);
    CQVSObject* const receiver = FindServerObject(arguments[1].object);
    // Both ids must find something, otherwise the item stays where it is.
    if (item != nullptr && receiver != nullptr) {
        ObjectActions::DeliverItem(*receiver, item, kItemFeedback);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGiveGoldToCreature(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSCreature* const creature = FindServerCreature(arguments[0].object);
    // Zero and negative amounts are refused, so this command cannot be used to take credits.
    if (creature == nullptr || arguments[1].integer <= 0) {
        return 0;
    }
    // Read before AddGold, because the difference is what shows how much really arrived. If 50 are
    // given and there is room for 30, added is 30.
    const std::int32_t before = creature->GetGoldHeld();
    creature->AddGold(arguments[1].integer, kNotice);
    // Credits stop at the cap: only what was added is reported.
    const std::int32_t added = creature->GetGoldHeld() - before;
    // At the cap added is 0 and no event is sent.
    if (creature->IsPlayerControlled() && added != 0) {
        NotifyStatus(kStatusCredits, added);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandTakeGoldFromCreature(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "ioi", 3, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSCreature* const creature = FindServerCreature(arguments[1].object);
    // The caller has to exist even if it will receive nothing; without one the creature keeps its
    // credits.
    CQVSObject* const caller = FindServerObject(GetCaller());
    if (arguments[0].integer <= 0 || creature == nullptr || caller == nullptr) {
        return 0;
    }
    // Nobody pays more than they hold: 500 asked of a creature with 120 takes 120. That same
    // figure is removed, paid out and reported.
    const std::int32_t amount = std::min(arguments[0].integer, creature->GetGoldHeld());
    if (amount <= 0) {
        return 0;
    }
    creature->RemoveGold(amount, kNotice);
    // A nonzero third argument destroys the credits: they leave the creature and no one is paid.
    if (arguments[2].integer == 0) {
        PayCaller(*caller, amount);
    }
    if (creature->IsPlayerControlled()) {
        // Negative because the panel shows a loss with the same event kind that GiveGoldToCreature
        // uses for a gain.
        NotifyStatus(kStatusCredits, -amount);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGiveXPToCreature(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const CQVSCreature* const creature = FindServerCreature(arguments[0].object);
    CServerExoApp* const server = GetServerExoApp();
    const std::int32_t amount = arguments[1].integer;
    // The server is checked as well because the party state is reached through it.
    if (creature == nullptr || server == nullptr || amount < 1) {
        return 0;
    }
    // The creature decides only whether the panel is told. The figure sent is the amount
    // requested, and it goes out before the award is made.
    if (creature->IsPlayerControlled()) {
        NotifyStatus(kStatusExperience, amount);
    }
    // Experience goes to the whole party, whoever the creature is.
    server->GetPartyState().AwardPartyExperience(amount, 1);
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetXP(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSCreature* const creature = FindServerCreature(arguments[0].object);
    // Negative values must stop here, because the cast to unsigned would turn -1 into 4294967295,
    // which is above any experience held.
    if (creature != nullptr && arguments[1].integer >= 0) {
        // The statistics refuse a value below the experience held.
        creature->GetStatistics().SetExperience(static_cast<std::uint32_t>(arguments[1].integer), 1);
    }
    return 0;
}
