/*
 * Routes numbered script commands to handler methods and manages the engine structures that
 * scripts hold as untyped pointers. FillCommandTable first points each number at a fallback and
 * then lets the registration passes overwrite entries; DispatchCommand later indexes that table
 * and calls the handler on this object. The structure methods switch on a type number to recover
 * the real class behind a void pointer, so type and pointer must stay paired from creation to
 * destruction. Handlers reach the script's stack through the globally published script machine.
 */
#include "server/commands/CQVVirtualMachineCommands.h"

#include "exobase/CExoSystem.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/rules/CGameEffectData.h"
#include "server/app/CQVSAIMaster.h"
#include "server/commands/CQVSLocation.h"
#include "server/commands/CScriptEventData.h"
#include "server/commands/CScriptTalentData.h"
#include "server/commands/ScriptCommandNames.h"

using namespace ScriptVm;

namespace {

// The struct field that holds a saved engine structure.
constinit const CResGFFLabel kStructureLabel{"GameDefinedStrct"};

// Serves record classes that have a default constructor and a CopyFrom taking one pointer. The
// void pointer must really point to a Record, as the cast cannot check it. The caller owns the
// result.
template <typename Record>
Record* NewCopy(const void* source)
{
    // The record is built with its defaults before copying, so a null location source yields a
    // default location instead of no object.
    auto* copy = new Record();
    copy->CopyFrom(static_cast<const Record*>(source));
    return copy;
}

} // namespace

// The table stays null here. Until FillCommandTable has run, DispatchCommand answers
// kCommandNotFound for every number.
CQVVirtualMachineCommands::CQVVirtualMachineCommands(CQVSAIMaster* aiMaster) : m_aiMaster(aiMaster) {}

CQVVirtualMachineCommands::~CQVVirtualMachineCommands() = default;

// Dereferences the published machine without a test, so a machine must exist. DispatchCommand
// establishes that before it enters a handler.
CScriptVirtualMachine& CQVVirtualMachineCommands::Machine()
{
    return *GetScriptVirtualMachine();
}

// Asks the machine for a structure of the effect type, which is what makes the cast valid. The
// pointer starts as null, and a unique_ptr holding null deletes nothing, so callers can test the
// result and return early without cleaning up.
std::unique_ptr<CGameEffectData> CQVVirtualMachineCommands::PopEffect()
{
    void* structure = nullptr;
    Machine().PopStructure(kStructureEffect, structure);
    return std::unique_ptr<CGameEffectData>(static_cast<CGameEffectData*>(structure));
}

// Plain assignment with no range or null check: the table must already be allocated and the number
// must lie in 0 to kCommandCount - 1. A second registration for the same number replaces the
// first.
void CQVVirtualMachineCommands::Register(std::int32_t command, ScriptCommandHandler handler)
{
    m_table[static_cast<std::size_t>(command)] = handler;
}

// The fallback goes in before the passes run. In the opposite order it would overwrite the real
// handlers, and without it the numbers no pass claims would hold null.
void CQVVirtualMachineCommands::FillCommandTable()
{
    // A repeated call frees the previous table and starts from a new one, so no earlier
    // registration carries over.
    m_table = std::make_unique<ScriptCommandHandler[]>(kCommandCount);
    for (std::int32_t command = 0; command < kCommandCount; ++command) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandUnbuilt);
    }
    // From here each pass replaces fallback entries with its own handlers. Where two passes name
    // the same number, the one called later wins.
    RegisterMathCommands();
    RegisterPrintCommands();
    RegisterEffectCommands();
    RegisterEffectQueryCommands();
    RegisterActionCommands();
    RegisterEventCommands();
    RegisterMovementCommands();
    RegisterConversionCommands();
    RegisterFightingCommands();
    RegisterItemActionCommands();
    RegisterItemCommands();
    RegisterRecordedEventCommands();
    RegisterModuleStateCommands();
    RegisterFactionCommands();
    RegisterLockCommands();
    RegisterPartyCommands();
    RegisterGlobalCommands();
    RegisterWorldTimeCommands();
    RegisterGameFlowCommands();
    RegisterScreenCommands();
    RegisterAmbientSoundCommands();
    RegisterMusicCommands();
    RegisterCombatStateCommands();
    RegisterLastEventCommands();
    RegisterCombatCheckCommands();
    RegisterStringCommands();
    RegisterCreditCommands();
    RegisterFindingCommands();
    RegisterWalkingCommands();
    RegisterObjectQueryCommands();
    RegisterObjectStateCommands();
    RegisterTrapCommands();
    RegisterSpeechCommands();
    RegisterStandingCommands();
    RegisterStatisticsCommands();
    RegisterTalentCommands();
    RegisterPositionCommands();
    RegisterStoreCommands();
    RegisterUpgradeCommands();
    RegisterMiniGameCommands();
    RegisterPresentationCommands();
}

// Recognizes an unbuilt command by comparing its entry with the fallback handler, and walks the
// numbers upward, so the result is in ascending order.
std::vector<std::int32_t> CQVVirtualMachineCommands::GetUnbuiltCommands() const
{
    std::vector<std::int32_t> unbuilt;
    for (std::int32_t command = 0; command < kCommandCount; ++command) {
        // The null test must come first, because it keeps the index from touching a missing table.
        // Before the table is filled, every number counts as unbuilt.
        if (m_table == nullptr || m_table[static_cast<std::size_t>(command)] ==
                                      &CQVVirtualMachineCommands::ExecuteCommandUnbuilt) {
            unbuilt.push_back(command);
        }
    }
    return unbuilt;
}

// Checks the number and table before indexing, then the entry, then the machine. The handler's
// answer is returned unchanged.
std::int32_t CQVVirtualMachineCommands::DispatchCommand(std::int32_t command, std::int32_t argumentCount)
{
    // With 772 commands, 771 is the last number accepted; 772 and -1 are both refused here, before
    // they could index outside the table.
    if (command < 0 || command >= kCommandCount || m_table == nullptr) {
        return kCommandNotFound;
    }
    const ScriptCommandHandler handler = m_table[static_cast<std::size_t>(command)];
    if (handler == nullptr) {
        return kCommandNotFound;
    }
    // Handlers take their arguments from the published machine; without one
    // there is nothing to take them from.
    if (GetScriptVirtualMachine() == nullptr) {
        return kCommandArgumentFailed;
    }
    return (this->*handler)(command, argumentCount);
}

// Takes nothing from the script's stack and pushes nothing; it logs the number with its name and
// answers with the same code as an unknown number.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandUnbuilt(std::int32_t command, std::int32_t)
{
    CExoText message;
    message.Format("Script command %d (%s) is not available", command, GetScriptCommandName(command));
    ReportExoWarning(__LINE__, __FILE__, message.GetChars());
    return kCommandNotFound;
}

// An unnamed script start is not passed on, and neither is any start when the implementer was made
// without an AI master.
void CQVVirtualMachineCommands::NoteScriptStart(const CExoText& name)
{
    if (m_aiMaster != nullptr && !name.IsEmpty()) {
        m_aiMaster->NoteStartedScript(name);
    }
}

// The machine has already written the failure to the warnings log; nothing
// is shown to the player.
void CQVVirtualMachineCommands::ReportScriptError(const CExoText&, std::int32_t) {}

// The caller owns the new object and has to return it to DestroyStructure with the same type
// number, since the void pointer says nothing about its class. An unknown type gives null.
void* CQVVirtualMachineCommands::CreateStructure(std::int32_t type)
{
    switch (type) {
    case kStructureEffect:
        // Passes 0 where LoadStructure passes 1; it is the 1 that makes an effect take a fresh id.
        return new CGameEffectData(0);
    case kStructureEvent:
        return new CScriptEventData();
    case kStructureLocation:
        return new CQVSLocation();
    case kStructureTalent:
        return new CScriptTalentData();
    default:
        return nullptr;
    }
}

// The cast back to the real class is needed for the right destructor to run. Deleting null has no
// effect, and a pointer of an unknown type is left alone.
void CQVVirtualMachineCommands::DestroyStructure(std::int32_t type, void* structure)
{
    switch (type) {
    case kStructureEffect:
        delete static_cast<CGameEffectData*>(structure);
        break;
    case kStructureEvent:
        delete static_cast<CScriptEventData*>(structure);
        break;
    case kStructureLocation:
        delete static_cast<CQVSLocation*>(structure);
        break;
    case kStructureTalent:
        delete static_cast<CScriptTalentData*>(structure);
        break;
    default:
        break;
    }
}

std::int32_t CQVVirtualMachineCommands::StructuresEqual(std::int32_t type, const void* first,
                                                        const void* second)
{
    // No structure of an unknown type equals another, not even two missing
    // ones; two missing structures of a known type are the same.
    if (type < kStructureEffect || type > kStructureTalent) {
        return 0;
    }
    // Settles null before the casts below dereference anything: two nulls give 1, and one null
    // against an object gives 0.
    if (first == nullptr || second == nullptr) {
        return first == second ? 1 : 0;
    }
    switch (type) {
    case kStructureEffect:
        // Effects are equal when their ids match, whatever their other fields hold. The other
        // three types leave the decision to their own Equals.
        return static_cast<const CGameEffectData*>(first)->id ==
               static_cast<const CGameEffectData*>(second)->id;
    case kStructureEvent:
        return static_cast<const CScriptEventData*>(first)->Equals(
            *static_cast<const CScriptEventData*>(second));
    case kStructureLocation:
        return static_cast<const CQVSLocation*>(first)->Equals(
            *static_cast<const CQVSLocation*>(second));
    case kStructureTalent:
        return static_cast<const CScriptTalentData*>(first)->Equals(
            *static_cast<const CScriptTalentData*>(second));
    default:
        return 0;
    }
}

// Returns a separate object that the caller owns, or null for an unknown type.
void* CQVVirtualMachineCommands::CopyStructure(std::int32_t type, const void* source)
{
    switch (type) {
    case kStructureEffect: {
        // Effects cannot go through NewCopy, because their CopyFrom takes a second argument.
        auto* copy = new CGameEffectData(0);
        copy->CopyFrom(static_cast<const CGameEffectData*>(source), false);
        return copy;
    }
    case kStructureEvent:
        return NewCopy<CScriptEventData>(source);
    case kStructureLocation:
        return NewCopy<CQVSLocation>(source);
    case kStructureTalent:
        return NewCopy<CScriptTalentData>(source);
    default:
        return nullptr;
    }
}

// Wraps the structure in a struct of its own under the parent, with the type number as struct id.
// Returns 1 when saved and 0 otherwise, except that an event returns whatever its own Save
// answers.
std::int32_t CQVVirtualMachineCommands::SaveStructure(std::int32_t type, const void* structure,
                                                      CResGFF& file, const CResGFFStruct& parent)
{
    CResGFFStruct saved;
    // The wrapper is written before the null test is reached, so a null structure still leaves an
    // empty, typed wrapper in the file while the result is 0.
    if (!file.WriteStruct(saved, parent, kStructureLabel, static_cast<std::uint32_t>(type)) ||
        structure == nullptr) {
        return 0;
    }
    switch (type) {
    case kStructureEffect:
        static_cast<const CGameEffectData*>(structure)->Save(file, saved);
        return 1;
    case kStructureEvent:
        return static_cast<const CScriptEventData*>(structure)->Save(file, saved);
    case kStructureLocation:
        static_cast<const CQVSLocation*>(structure)->Save(file, saved);
        return 1;
    case kStructureTalent:
        static_cast<const CScriptTalentData*>(structure)->Save(file, saved);
        return 1;
    default:
        return 0;
    }
}

// Allocates the object for the given type and fills it from the wrapper SaveStructure wrote. The
// type is the caller's; the saved struct id is not consulted.
std::int32_t CQVVirtualMachineCommands::LoadStructure(std::int32_t type, void*& structure,
                                                      const CResGFF& file, const CResGFFStruct& parent)
{
    // Cleared before anything can fail, so an unknown type or a missing wrapper leaves the caller
    // with null and not a stale pointer.
    structure = nullptr;
    CResGFFStruct saved;
    if (type < kStructureEffect || type > kStructureTalent ||
        !file.ReadStruct(saved, parent, kStructureLabel)) {
        return 0;
    }
    std::int32_t result = 1;
    switch (type) {
    case kStructureEffect: {
        // A loaded effect takes a fresh id first, which the saved one then
        // replaces, so the counter moves on as for any script-made effect.
        auto* effect = new CGameEffectData(1);
        effect->Load(file, saved);
        structure = effect;
        break;
    }
    case kStructureEvent: {
        auto* event = new CScriptEventData();
        // The event's own answer becomes the result, but the object is handed out either way. The
        // caller must therefore free a non-null structure even when the result is 0.
        result = event->Load(file, saved);
        structure = event;
        break;
    }
    case kStructureLocation: {
        auto* location = new CQVSLocation();
        location->Load(file, saved);
        structure = location;
        break;
    }
    // Stands for the talent type: the range test above has already turned away the numbers outside
    // the four types.
    default: {
        auto* talent = new CScriptTalentData();
        talent->Load(file, saved);
        structure = talent;
        break;
    }
    }
    return result;
}
