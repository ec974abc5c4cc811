// Engine commands that read back what objects recorded of their recent
// events before the event's script ran: who entered or left, opened, closed,
// locked, unlocked, used, disarmed or disturbed the caller, who spoke to it
// and what its listen patterns matched, who cast a spell at it, damaged or
// killed it, what it perceived last, who attacked it and who made an area of
// effect. Most read the caller; the caller is looked up by its id whatever
// its flag, except for the entering and exiting objects, which need it.
#include <optional>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSEncounter.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

using namespace ScriptVm;

namespace {

constexpr std::int32_t kGetExitingObject = 26;
constexpr std::int32_t kGetLastAttackedBy = 36;
constexpr std::int32_t kGetMetaMagicFeat = 105;
constexpr std::int32_t kGetMatchedSubstring = 178;
constexpr std::int32_t kGetMatchedSubstringsCount = 179;
constexpr std::int32_t kGetListenPatternNumber = 195;
constexpr std::int32_t kGetLastSpellCaster = 245;
constexpr std::int32_t kGetLastSpell = 246;
constexpr std::int32_t kGetLastSpeaker = 254;
constexpr std::int32_t kGetLastPerceived = 256;
constexpr std::int32_t kGetLastPerceptionSeen = 257;
constexpr std::int32_t kGetLastPerceptionVanished = 258;
constexpr std::int32_t kGetLastPerceptionHeard = 259;
constexpr std::int32_t kGetLastClosedBy = 260;
constexpr std::int32_t kGetLastPerceptionInaudible = 261;
constexpr std::int32_t kGetAreaOfEffectCreator = 264;
constexpr std::int32_t kGetTriggeringObject = 326;
constexpr std::int32_t kGetLastUsedBy = 330;
constexpr std::int32_t kGetLastBlocker = 336;
constexpr std::int32_t kGetDamageDealtByType = 344;
constexpr std::int32_t kGetLastDamager = 346;
constexpr std::int32_t kGetLastDisarmed = 347;
constexpr std::int32_t kGetLastDisturbed = 348;
constexpr std::int32_t kGetLastLocked = 349;
constexpr std::int32_t kGetLastUnlocked = 350;
constexpr std::int32_t kGetInventoryDisturbType = 352;
constexpr std::int32_t kGetInventoryDisturbItem = 353;
constexpr std::int32_t kGetLastOpenedBy = 376;
constexpr std::int32_t kGetLastSpellHarmful = 423;
constexpr std::int32_t kGetLastKiller = 437;
constexpr std::int32_t kGetLastHostileActor = 556;

// The damage types a script may ask about are the ten whose bit lies below
// this.
constexpr std::int32_t kDamageTypeLimit = 1024;
// What a caller that casts nothing answers for its metamagic.
constexpr std::int32_t kNoMetaMagic = 255;

// Door, placeable or creature: the objects that hear of spells cast at them.
const CQVSObject* SpellTarget(CGameObject& object)
{
    if (object.AsServerDoor() != nullptr || object.AsServerPlaceable() != nullptr ||
        object.AsServerCreature() != nullptr) {
        return object.AsServerObject();
    }
    return nullptr;
}

// Readers of one recorded field of the objects of a kind; the invalid id
// (or nothing) for objects of other kinds.
template <auto field>
ObjectId OfServerObject(CGameObject& object)
{
    const CQVSObject* const self = object.AsServerObject();
    return self != nullptr ? self->*field : kInvalidObjectId;
}

template <auto field>
ObjectId OfCreature(CGameObject& object)
{
    const CQVSCreature* const creature = object.AsServerCreature();
    return creature != nullptr ? creature->*field : kInvalidObjectId;
}

template <auto field>
ObjectId OfSpellTarget(CGameObject& object)
{
    const CQVSObject* const target = SpellTarget(object);
    return target != nullptr ? target->*field : kInvalidObjectId;
}

// The door's and the placeable's field of one meaning.
template <auto doorField, auto placeableField>
ObjectId OfDoorOrPlaceable(CGameObject& object)
{
    if (const CQVSDoor* const door = object.AsServerDoor()) {
        return door->*doorField;
    }
    const CQVSPlaceable* const placeable = object.AsServerPlaceable();
    return placeable != nullptr ? placeable->*placeableField : kInvalidObjectId;
}

template <auto field>
std::optional<std::int32_t> IntOfServerObject(CGameObject& object)
{
    const CQVSObject* const self = object.AsServerObject();
    return self != nullptr ? std::optional<std::int32_t>(self->*field) : std::nullopt;
}

template <auto field>
std::optional<std::int32_t> IntOfSpellTarget(CGameObject& object)
{
    const CQVSObject* const target = SpellTarget(object);
    return target != nullptr ? std::optional<std::int32_t>(target->*field) : std::nullopt;
}

// 1 when the creature's flag of the perception kind is set.
template <auto flag>
std::optional<std::int32_t> PerceptionFlag(CGameObject& object)
{
    const CQVSCreature* const creature = object.AsServerCreature();
    return creature != nullptr ? std::optional<std::int32_t>(creature->*flag != 0 ? 1 : 0) : std::nullopt;
}

ObjectId ExitingObjectOf(CGameObject& object)
{
    if (const CQVSModule* const module = object.AsServerModule()) {
        return module->GetEventValues().leavingObject;
    }
    if (const CQVSArea* const area = object.AsServerArea()) {
        return area->GetExitingObject();
    }
    if (const CQVSTrigger* const trigger = object.AsServerTrigger()) {
        return trigger->lastExitedBy;
    }
    if (const CQVSAreaOfEffectObject* const effectArea = object.AsServerAreaOfEffect()) {
        return effectArea->lastLeft;
    }
    const CQVSEncounter* const encounter = object.AsServerEncounter();
    return encounter != nullptr ? encounter->lastLeft : kInvalidObjectId;
}

ObjectId LastDisarmerOf(CGameObject& object)
{
    if (const CQVSTrigger* const trigger = object.AsServerTrigger()) {
        return trigger->lastDisarmedBy;
    }
    return OfDoorOrPlaceable<&CQVSDoor::lastDisarmedBy, &CQVSPlaceable::lastDisarmedBy>(object);
}

ObjectId LastDisturberOf(CGameObject& object)
{
    const bool keepsInventory = object.AsServerCreature() != nullptr || object.AsServerPlaceable() != nullptr;
    return keepsInventory ? OfServerObject<&CQVSObject::lastDisturber>(object) : kInvalidObjectId;
}

ObjectId CreatorOf(CGameObject& object)
{
    const CQVSAreaOfEffectObject* const effectArea = object.AsServerAreaOfEffect();
    return effectArea != nullptr ? effectArea->GetCreatorId() : kInvalidObjectId;
}

// A command that gives an object the caller (or its target argument)
// recorded.
struct RecordedObjectRow {
    std::int32_t command;
    // The caller's flag must be 1.
    bool needsCallerFlag;
    ObjectId (*read)(CGameObject& object);
};

const RecordedObjectRow kRecordedObjectRows[] = {
    {kGetExitingObject, true, ExitingObjectOf},
    {kGetLastSpellCaster, false, OfSpellTarget<&CQVSObject::lastSpellCaster>},
    {kGetLastSpeaker, false, OfCreature<&CQVSCreature::lastSpeaker>},
    {kGetLastPerceived, false, OfCreature<&CQVSCreature::lastPerceivedId>},
    {kGetLastClosedBy, false, OfDoorOrPlaceable<&CQVSDoor::lastClosedBy, &CQVSPlaceable::lastClosedBy>},
    // A door's user is the one who opened it.
    {kGetLastUsedBy, false, OfDoorOrPlaceable<&CQVSDoor::lastOpenedBy, &CQVSPlaceable::lastUsedBy>},
    {kGetLastBlocker, false, OfCreature<&CQVSCreature::blockingObjectId>},
    {kGetLastDamager, false, OfServerObject<&CQVSObject::lastDamager>},
    {kGetLastDisarmed, false, LastDisarmerOf},
    {kGetLastDisturbed, false, LastDisturberOf},
    {kGetLastLocked, false, OfDoorOrPlaceable<&CQVSDoor::lastLockedBy, &CQVSPlaceable::lastLockedBy>},
    {kGetLastUnlocked, false, OfDoorOrPlaceable<&CQVSDoor::lastUnlockedBy, &CQVSPlaceable::lastUnlockedBy>},
    {kGetInventoryDisturbItem, false, OfServerObject<&CQVSObject::lastDisturbedItem>},
    {kGetLastOpenedBy, false, OfDoorOrPlaceable<&CQVSDoor::lastOpenedBy, &CQVSPlaceable::lastOpenedBy>},
    {kGetLastKiller, false, OfServerObject<&CQVSObject::lastKiller>},
    // These two read the object their argument names.
    {kGetLastAttackedBy, false, OfServerObject<&CQVSObject::lastMeleeAttacker>},
    {kGetAreaOfEffectCreator, false, CreatorOf},
};

// A command that gives an int the caller recorded; the row's default stands
// for objects of other kinds.
struct RecordedIntRow {
    std::int32_t command;
    std::int32_t fallback;
    std::optional<std::int32_t> (*read)(CGameObject& object);
};

const RecordedIntRow kRecordedIntRows[] = {
    {kGetMetaMagicFeat, kNoMetaMagic, IntOfServerObject<&CQVSObject::castMetaMagic>},
    {kGetMatchedSubstringsCount, 0,
     [](CGameObject& object) -> std::optional<std::int32_t> {
         const CQVSObject* const self = object.AsServerObject();
         if (self == nullptr) {
             return std::nullopt;
         }
         return static_cast<std::int32_t>(self->GetHeardStrings().size());
     }},
    {kGetListenPatternNumber, 0, IntOfServerObject<&CQVSObject::listenPatternNumber>},
    {kGetLastSpell, -1, IntOfSpellTarget<&CQVSObject::lastSpellId>},
    {kGetLastSpellHarmful, 0, IntOfSpellTarget<&CQVSObject::lastSpellHarmful>},
    {kGetLastPerceptionSeen, 0, PerceptionFlag<&CQVSCreature::lastPerceptionSeen>},
    {kGetLastPerceptionVanished, 0, PerceptionFlag<&CQVSCreature::lastPerceptionVanished>},
    {kGetLastPerceptionHeard, 0, PerceptionFlag<&CQVSCreature::lastPerceptionHeard>},
    {kGetLastPerceptionInaudible, 0, PerceptionFlag<&CQVSCreature::lastPerceptionInaudible>},
    {kGetInventoryDisturbType, 0, IntOfServerObject<&CQVSObject::lastDisturbKind>},
};

template <typename Row, std::size_t count>
const Row* FindRow(const Row (&rows)[count], std::int32_t command)
{
    for (const Row& row : rows) {
        if (row.command == command) {
            return &row;
        }
    }
    return nullptr;
}

CGameObject* FindGameObjectById(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->FindGameObject(id) : nullptr;
}

} // namespace

void CQVVirtualMachineCommands::RegisterRecordedEventCommands()
{
    for (const RecordedObjectRow& row : kRecordedObjectRows) {
        const bool fromArgument = row.command == kGetLastAttackedBy || row.command == kGetAreaOfEffectCreator;
        Register(row.command, fromArgument ? &CQVVirtualMachineCommands::ExecuteCommandGetTargetRecord
                                           : &CQVVirtualMachineCommands::ExecuteCommandGetRecordedObject);
    }
    for (const RecordedIntRow& row : kRecordedIntRows) {
        Register(row.command, &CQVVirtualMachineCommands::ExecuteCommandGetRecordedInt);
    }
    Register(kGetTriggeringObject, &CQVVirtualMachineCommands::ExecuteCommandGetEnteringObject);
    Register(kGetMatchedSubstring, &CQVVirtualMachineCommands::ExecuteCommandGetMatchedSubstring);
    Register(kGetDamageDealtByType, &CQVVirtualMachineCommands::ExecuteCommandGetDamageDealtByType);
    Register(kGetLastHostileActor, &CQVVirtualMachineCommands::ExecuteCommandGetLastHostileActor);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetRecordedObject(std::int32_t command, std::int32_t)
{
    const RecordedObjectRow* const row = FindRow(kRecordedObjectRows, command);
    CGameObject* const caller =
        !row->needsCallerFlag || GetCallerValid() == 1 ? FindGameObjectById(GetCaller()) : nullptr;
    const ObjectId recorded = caller != nullptr ? row->read(*caller) : kInvalidObjectId;
    return Machine().PushObjectId(recorded) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetTargetRecord(std::int32_t command, std::int32_t)
{
    ObjectId targetId = kInvalidObjectId;
    if (!Machine().PopObjectId(targetId)) {
        return kCommandArgumentFailed;
    }
    CGameObject* const target = FindGameObjectById(targetId);
    const ObjectId recorded =
        target != nullptr ? FindRow(kRecordedObjectRows, command)->read(*target) : kInvalidObjectId;
    return Machine().PushObjectId(recorded) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetRecordedInt(std::int32_t command, std::int32_t)
{
    const RecordedIntRow* const row = FindRow(kRecordedIntRows, command);
    CGameObject* const caller = FindGameObjectById(GetCaller());
    const std::optional<std::int32_t> recorded = caller != nullptr ? row->read(*caller) : std::nullopt;
    return Machine().PushInt(recorded.value_or(row->fallback)) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetMatchedSubstring(std::int32_t, std::int32_t)
{
    std::int32_t index = 0;
    if (!Machine().PopInt(index)) {
        return kCommandArgumentFailed;
    }
    // Areas and the module hear nothing: only a server object has matches.
    const CQVSObject* const caller = FindServerObject(GetCaller());
    CExoText matched;
    if (caller != nullptr && index >= 0 && static_cast<std::size_t>(index) < caller->GetHeardStrings().size()) {
        matched = caller->GetHeardStrings()[static_cast<std::size_t>(index)];
    }
    return Machine().PushText(matched) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetDamageDealtByType(std::int32_t, std::int32_t)
{
    std::int32_t damageType = 0;
    if (!Machine().PopInt(damageType)) {
        return kCommandArgumentFailed;
    }
    CGameObject* const caller = FindGameObjectById(GetCaller());
    std::int32_t damage = 0;
    if (caller != nullptr && damageType >= 1 && damageType < kDamageTypeLimit &&
        (caller->AsServerCreature() != nullptr || caller->AsServerPlaceable() != nullptr ||
         caller->AsServerDoor() != nullptr)) {
        // A value of more than one bit names no single type: 0.
        damage = caller->AsServerObject()->GetDamageByType(static_cast<std::uint32_t>(damageType));
    }
    return Machine().PushInt(damage) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetLastHostileActor(std::int32_t, std::int32_t)
{
    ObjectId targetId = kInvalidObjectId;
    if (!Machine().PopObjectId(targetId)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const target = FindServerObject(targetId);
    if (target == nullptr) {
        return Machine().PushObjectId(kInvalidObjectId) != 0 ? 0 : kCommandResultFailed;
    }
    // A plot object keeps no hostile actor; a record that names no live,
    // standing creature is cleared.
    if (target->plot == 0) {
        ObjectId actor = target->GetLastAttacker();
        CQVSObject* const found = FindServerObject(actor);
        // An area of effect stands for the creature that made it.
        if (const CQVSAreaOfEffectObject* const effectArea = found != nullptr ? found->AsServerAreaOfEffect()
                                                                               : nullptr) {
            actor = effectArea->GetCreatorId();
        }
        const CQVSCreature* const creature = found != nullptr ? FindServerCreature(actor) : nullptr;
        if (creature != nullptr && creature->IsDead() == 0 && creature->IsIncapacitatedStub() == 0 &&
            CQVSCreature::IsDownedPartyMember(creature) == 0) {
            return Machine().PushObjectId(actor) != 0 ? 0 : kCommandResultFailed;
        }
    }
    target->RecordLastAttacker(kInvalidObjectId, 1);
    return Machine().PushObjectId(kInvalidObjectId) != 0 ? 0 : kCommandResultFailed;
}
