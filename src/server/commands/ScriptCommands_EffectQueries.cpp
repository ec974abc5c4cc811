// Engine commands that look at effects: what a script-held effect says of
// itself (creator, spell, duration type, class, type), the walk over the
// effects an object carries, whether an object carries the effect of a
// spell or feat, whether a creature is immune to an effect, and the three
// commands that set an effect's class.
#include <memory>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSObject.h"

using namespace ScriptVm;

namespace {

// Each handler pops its arguments straight from the script machine, looks up the object or effect,
// and pushes exactly one result. An object that cannot be found still yields a result, either 0 or
// an effect of type 0; only a failed pop or push returns an error code. Effects popped from the
// script are owned by a unique_ptr and freed when the handler returns. The walk keeps its place in
// the object's own effectIterationCursor, so a first-effect call has to come before the
// next-effect calls that follow it.
constexpr std::int32_t kGetFirstEffect = 85;
constexpr std::int32_t kGetNextEffect = 86;
constexpr std::int32_t kGetEffectDurationType = 89;
constexpr std::int32_t kGetEffectClass = 90;
constexpr std::int32_t kGetEffectCreator = 91;
constexpr std::int32_t kSetEffectClass8 = 112;
constexpr std::int32_t kSetEffectClass16 = 113;
constexpr std::int32_t kSetEffectClass24 = 114;
constexpr std::int32_t kGetEffectType = 170;
constexpr std::int32_t kGetHasSpellEffect = 304;
constexpr std::int32_t kGetEffectSpellId = 305;
constexpr std::int32_t kGetIsImmuneToEffect = 390;
constexpr std::int32_t kGetHasFeatEffect = 543;

constexpr std::uint16_t kTypeLink = 40;
// Status icons are kept for the client and never shown to scripts.
constexpr std::uint16_t kTypeStatusIcon = 67;


// Scripts see the lasting effects they could have applied themselves.
bool IsListedToScripts(const CGameEffectData& effect)
{
    const std::int32_t duration = effect.GetDurationType();
    // Instant effects fail the duration test, so a script's walk passes over them.
    return effect.isExposed != 0 && effect.type != kTypeStatusIcon &&
           (duration == kDurationTemporary || duration == kDurationPermanent);
}

// The next listed effect from the object's cursor on, moving the cursor
// past it; at the end the cursor goes back to the start and there is none.
const CGameEffectData* NextListedEffect(CQVSObject& object)
{
    // Unlisted effects are skipped within a single call. With a status icon at index 0 and listed
    // effects at 1 and 2, the first call returns index 1 and sets the cursor to 2, the second
    // returns index 2 and sets it to 3, and the third finds nothing.
    for (std::int32_t index = object.effectIterationCursor; index < object.GetEffectCount(); ++index) {
        const CGameEffectData* const effect = object.GetEffect(index);
        if (IsListedToScripts(*effect)) {
            // There is one cursor per object, so two walks over the same object move each other's
            // place.
            object.effectIterationCursor = static_cast<std::uint16_t>(index + 1);
            return effect;
        }
    }
    // After the end has been reported, another next-effect call starts again from the first listed
    // effect.
    object.effectIterationCursor = 0;
    return nullptr;
}

} // namespace

void CQVVirtualMachineCommands::RegisterEffectQueryCommands()
{
    // First and next share a handler; the command number decides whether the walk is rewound.
    Register(kGetFirstEffect, &CQVVirtualMachineCommands::ExecuteCommandGetEffect);
    Register(kGetNextEffect, &CQVVirtualMachineCommands::ExecuteCommandGetEffect);
    for (const std::int32_t command :
         {kGetEffectDurationType, kGetEffectClass, kGetEffectCreator, kGetEffectType, kGetEffectSpellId}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandGetEffectValue);
    }
    for (const std::int32_t command : {kSetEffectClass8, kSetEffectClass16, kSetEffectClass24}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandSetEffectClass);
    }
    Register(kGetHasSpellEffect, &CQVVirtualMachineCommands::ExecuteCommandGetHasEffectOf);
    Register(kGetHasFeatEffect, &CQVVirtualMachineCommands::ExecuteCommandGetHasEffectOf);
    Register(kGetIsImmuneToEffect, &CQVVirtualMachineCommands::ExecuteCommandGetIsImmuneToEffect);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetEffect(std::int32_t command, std::int32_t)
{
    ObjectId targetId = kInvalidObjectId;
    if (!Machine().PopObjectId(targetId)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const target = server != nullptr ? server->FindServerObject(targetId) : nullptr;
    const CGameEffectData* found = nullptr;
    if (target != nullptr) {
        // Only the first-effect command rewinds. The next-effect command goes on from wherever the
        // cursor was left.
        if (command == kGetFirstEffect) {
            target->effectIterationCursor = 0;
        }
        found = NextListedEffect(*target);
    }
    if (found != nullptr) {
        // The found effect still belongs to the object, so it is pushed through a const pointer
        // and never freed here.
        return Machine().PushStructure(kStructureEffect, found) != 0 ? 0 : kCommandResultFailed;
    }
    // No effect: a fresh one of type 0, which scripts take as none.
    const CGameEffectData none(1);
    return Machine().PushStructure(kStructureEffect, &none) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetEffectValue(std::int32_t command, std::int32_t)
{
    const std::unique_ptr<CGameEffectData> effect = PopEffect();
    if (effect == nullptr) {
        return kCommandArgumentFailed;
    }
    // The machine's push calls return nonzero on success, the reverse of the command's own result,
    // where 0 means success. The last line of the handler converts one into the other.
    std::int32_t pushed = 0;
    switch (command) {
    case kGetEffectDurationType:
        pushed = Machine().PushInt(effect->GetDurationType());
        break;
    case kGetEffectClass:
        pushed = Machine().PushInt(effect->GetCategory());
        break;
    case kGetEffectCreator:
        pushed = Machine().PushObjectId(effect->creatorId);
        break;
    case kGetEffectType:
        pushed = Machine().PushInt(effect->GetScriptEffectType());
        break;
    // Serves kGetEffectSpellId, the one registered command without a case. A command added to the
    // registration list needs its own case, or it will answer with the spell id.
    default:
        pushed = Machine().PushInt(effect->spellId);
        break;
    }
    return pushed != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetEffectClass(std::int32_t command, std::int32_t)
{
    const std::unique_ptr<CGameEffectData> effect = PopEffect();
    if (effect == nullptr) {
        return kCommandResultFailed;
    }
    // The value 24 belongs to kSetEffectClass24, the only command left once the other two are
    // ruled out.
    effect->SetCategory(command == kSetEffectClass8 ? 8 : (command == kSetEffectClass16 ? 16 : 24));
    // A link wraps two other effects, so a class set on the link alone would not reach them. The
    // call has to follow SetCategory to work with the new class.
    if (effect->type == kTypeLink) {
        effect->PropagateToLinked();
    }
    return Machine().PushStructure(kStructureEffect, effect.get()) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetHasEffectOf(std::int32_t command, std::int32_t)
{
    std::int32_t id = 0;
    ObjectId targetId = kInvalidObjectId;
    // The id is popped before the object, and the object is not popped at all if the id fails.
    if (!Machine().PopInt(id) || !Machine().PopObjectId(targetId)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const target = server != nullptr ? server->FindServerObject(targetId) : nullptr;
    // Stays 0 when the object is not found, so the script reads that as not having the effect.
    std::int32_t has = 0;
    if (target != nullptr) {
        has = command == kGetHasSpellEffect ? target->HasEffectOfSpell(id) : target->HasEffectOfFeat(id);
    }
    return Machine().PushInt(has) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetIsImmuneToEffect(std::int32_t, std::int32_t)
{
    ObjectId creatureId = kInvalidObjectId;
    // The creature id lies above the effect on the stack, so these two pops cannot change places.
    if (!Machine().PopObjectId(creatureId)) {
        return kCommandArgumentFailed;
    }
    const std::unique_ptr<CGameEffectData> effect = PopEffect();
    if (effect == nullptr) {
        return kCommandResultFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    // An id that belongs to no creature leaves this null, and the answer is then 0, not immune.
    const CQVSCreature* const creature = server != nullptr ? server->FindCreature(creatureId) : nullptr;
    const std::int32_t immune =
        creature != nullptr && creature->GetStatistics().CheckEffectImmunity(effect.get()) ? 1 : 0;
    return Machine().PushInt(immune) != 0 ? 0 : kCommandResultFailed;
}
