// Fuzzes the script interpreter. An input is the code of a compiled script;
// it runs with the machine's instruction budget, with a few commands that
// take and give values, start a nested run of the same script and capture a
// continuation. A captured continuation is then saved, loaded back and
// resumed, so the continuation paths see the same code.
#include <cstdint>
#include <memory>
#include <string>

#include "ArchiveFuzzing.h"
#include "datatools/ScriptAssembler.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "script/CScriptContinuation.h"
#include "script/CScriptVirtualMachine.h"
#include "script/CVirtualMachineCmdImplementer.h"

namespace {

// Commands 0-3 take an int, a float, a string and an object and give them
// back changed; 4 runs the script again; 5 captures a continuation.
class FuzzCommands : public CVirtualMachineCmdImplementer {
public:
    explicit FuzzCommands(CScriptVirtualMachine& machine) : m_machine(machine) {}

    void FillCommandTable() override {}
    std::int32_t DispatchCommand(std::int32_t command, std::int32_t) override
    {
        switch (command) {
        case 0: {
            std::int32_t value = 0;
            return m_machine.PopInt(value) && m_machine.PushInt(value + 1) ? 0 : -2001;
        }
        case 1: {
            float value = 0.0f;
            return m_machine.PopFloat(value) && m_machine.PushFloat(value * 2.0f) ? 0 : -2001;
        }
        case 2: {
            CExoText value;
            return m_machine.PopText(value) && m_machine.PushText(value + value) ? 0 : -2001;
        }
        case 3: {
            ObjectId value = 0;
            return m_machine.PopObjectId(value) && m_machine.PushObjectId(value) ? 0 : -2001;
        }
        case 4:
            return m_machine.PushInt(m_machine.RunNamedScript("fuzz", 1, 1)) ? 0 : -2000;
        case 5:
            if (captured == nullptr) {
                m_machine.CaptureContinuation(captured);
            }
            return 0;
        default:
            return -2002;
        }
    }
    void NoteScriptStart(const CExoText&) override {}
    void ReportScriptError(const CExoText&, std::int32_t) override {}
    void* CreateStructure(std::int32_t type) override { return CopyStructure(type, nullptr); }
    void DestroyStructure(std::int32_t, void* structure) override
    {
        delete static_cast<std::int32_t*>(structure);
    }
    std::int32_t StructuresEqual(std::int32_t, const void* first, const void* second) override
    {
        return *static_cast<const std::int32_t*>(first) == *static_cast<const std::int32_t*>(second);
    }
    void* CopyStructure(std::int32_t type, const void* source) override
    {
        if (type < 0 || type > 3) {
            return nullptr;
        }
        return new std::int32_t(source ? *static_cast<const std::int32_t*>(source) : type);
    }
    std::int32_t SaveStructure(std::int32_t type, const void* structure, CResGFF& file,
                               const CResGFFStruct& parent) override
    {
        CResGFFStruct saved;
        return file.WriteStruct(saved, parent, "GameDefinedStrct", static_cast<std::uint32_t>(type)) &&
               file.WriteInt32(saved, *static_cast<const std::int32_t*>(structure), "Value");
    }
    std::int32_t LoadStructure(std::int32_t type, void*& structure, const CResGFF& file,
                               const CResGFFStruct& parent) override
    {
        CResGFFStruct saved;
        bool found = false;
        if (type < 0 || type > 3 || !file.ReadStruct(saved, parent, "GameDefinedStrct")) {
            return 0;
        }
        structure = new std::int32_t(file.ReadInt32(saved, "Value", found, 0));
        return 1;
    }

    std::unique_ptr<CScriptContinuation> captured;

private:
    CScriptVirtualMachine& m_machine;
};

std::unique_ptr<CExoResourceManager> g_manager;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ArchiveFuzzing::SetUp();
    g_manager = std::make_unique<CExoResourceManager>(64 * 1024 * 1024);
    SetExoResourceManager(g_manager.get());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file =
        DataTools::CompiledScriptFile(std::string_view(reinterpret_cast<const char*>(data), size));
    ArchiveFuzzing::WriteOnly("fuzz.zqp", reinterpret_cast<const std::uint8_t*>(file.data()),
                              file.size());
    if (!g_manager->RebuildDirectorySource("FUZZ:") && !g_manager->AddDirectorySource("FUZZ:")) {
        return 0;
    }
    // Continuations go before the machine whose implementer frees their
    // structures, and the machine before its implementer.
    auto machine = std::make_unique<CScriptVirtualMachine>();
    FuzzCommands commands(*machine);
    machine->SetCommandImplementer(&commands);
    machine->RunNamedScript("fuzz", 7, 1);
    if (commands.captured != nullptr) {
        CResGFF saved;
        CResGFFStruct root;
        saved.CreateEmpty(root, "TEST");
        machine->SaveContinuation(*commands.captured, saved, root);
        std::unique_ptr<CScriptContinuation> loaded;
        if (machine->LoadContinuation(loaded, saved, root)) {
            machine->RunContinuation(std::move(loaded), 7, 1);
        }
        machine->RunContinuation(std::move(commands.captured), 7, 1);
    }
    commands.captured.reset();
    machine.reset();
    return 0;
}
