// What the script machine tests share: a command implementer whose
// commands the test defines and whose structures are plain counted records,
// a snapshot of the value stack as readable text, and a fixture that serves
// assembled scripts through the resource manager.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "datatools/ScriptAssembler.h"
#include "resources/ResourceManagerFixture.h"
#include "script/CScriptValueStack.h"
#include "script/CScriptVirtualMachine.h"
#include "script/CVirtualMachineCmdImplementer.h"
#include "script/CVirtualMachineInternal.h"
#include "script/ScriptConstants.h"

// A structure of the fake implementer: its type number and one int.
struct FakeStructure {
    std::int32_t type = 0;
    // What equality and the snapshot look at. A new structure holds 0, so a reserved location
    // shows as t2:0.
    std::int32_t value = 0;
};

// The command numbers the fake serves itself.
inline constexpr std::int32_t kSnapshotCommand = 900;

// The values of a stack, bottom first: "i:5", "f:1.5", "s:text",
// "o:0x7f000000", "t2:7" (a structure of type 2 holding 7).
inline std::vector<std::string> DescribeStack(const CScriptValueStack& stack)
{
    std::vector<std::string> values;
    for (std::int32_t i = 0; i < stack.GetCount(); ++i) {
        const ScriptValue& value = stack.GetValue(i);
        char text[64];
        switch (stack.GetType(i)) {
        case ScriptVm::kTypeInt:
            std::snprintf(text, sizeof text, "i:%d", value.intValue);
            break;
        case ScriptVm::kTypeFloat:
            // %g drops trailing zeros and keeps the sign of a zero: 2.5 gives f:2.5, 0 gives f:0
            // and minus zero f:-0.
            std::snprintf(text, sizeof text, "f:%g", static_cast<double>(value.floatValue));
            break;
        case ScriptVm::kTypeString:
            // Strings go straight into the list, as their length has no bound that the 64-byte
            // buffer could meet; the continue then skips the common append below the switch.
            values.push_back(std::string("s:") + value.text->GetChars());
            continue;
        case ScriptVm::kTypeObject:
            std::snprintf(text, sizeof text, "o:%#x", value.objectId);
            break;
        // Whatever is none of the four plain types is taken for a structure made by the fake, so a
        // stack filled through another implementer must not be described here.
        default: {
            const auto* structure = static_cast<const FakeStructure*>(value.structure);
            std::snprintf(text, sizeof text, "t%d:%d", stack.GetType(i) - ScriptVm::kTypeStructureFirst,
                          structure->value);
            break;
        }
        }
        values.emplace_back(text);
    }
    return values;
}

// Counts the structures it hands out and takes back, so a leak shows as a count above zero.
// Commands are looked up by number in handlers, which the test fills, and what the machine calls
// or reports is kept in public fields for the test to read.
class FakeCommandImplementer : public CVirtualMachineCmdImplementer {
public:
    using Handler = std::function<std::int32_t(std::int32_t argumentCount)>;

    // The machine is used just to reach its stack in the snapshot command, so the implementer may
    // outlive it, as it does in TearDown.
    explicit FakeCommandImplementer(CScriptVirtualMachine& machine) : m_machine(machine) {}
    ~FakeCommandImplementer() override { EXPECT_EQ(m_liveStructures, 0); }

    void FillCommandTable() override { ++m_fills; }
    std::int32_t DispatchCommand(std::int32_t command, std::int32_t argumentCount) override
    {
        // Recorded before the lookup, so snapshot commands and unknown numbers are listed too.
        calls.push_back(command);
        // Stands before the handlers, so one registered under 900 would not be called. The stack
        // is read in place and nothing is popped.
        if (command == kSnapshotCommand) {
            snapshot = DescribeStack(m_machine.GetInternal().GetStack());
            return 0;
        }
        const auto it = handlers.find(command);
        return it == handlers.end() ? ScriptVm::kCommandNotFound : it->second(argumentCount);
    }
    void NoteScriptStart(const CExoText& name) override { started.emplace_back(name.GetChars()); }
    void ReportScriptError(const CExoText& name, std::int32_t code) override
    {
        failedScript = name.GetChars();
        // Stays until the next report; a later run that succeeds does not reset it.
        lastError = -code;
    }

    void* CreateStructure(std::int32_t type) override { return CopyStructure(type, nullptr); }
    void DestroyStructure(std::int32_t, void* structure) override
    {
        // A null pointer leaves the count alone, in step with CopyStructure, which does not count
        // the types it refuses.
        if (structure != nullptr) {
            --m_liveStructures;
            delete static_cast<FakeStructure*>(structure);
        }
    }
    std::int32_t StructuresEqual(std::int32_t, const void* first, const void* second) override
    {
        return static_cast<const FakeStructure*>(first)->value ==
               static_cast<const FakeStructure*>(second)->value;
    }
    void* CopyStructure(std::int32_t type, const void* source) override
    {
        // The row that reserves t:20 relies on this null. Accepted types get a record of value 0
        // or a copy of the source.
        if (type < 0 || type > ScriptVm::kStructureTalent) {
            return nullptr;
        }
        ++m_liveStructures;
        auto* copy = new FakeStructure{type, 0};
        if (source != nullptr) {
            *copy = *static_cast<const FakeStructure*>(source);
        }
        return copy;
    }
    std::int32_t SaveStructure(std::int32_t, const void*, CResGFF&, const CResGFFStruct&) override
    {
        return 0;
    }
    // Leaves the reference untouched and returns 0, as SaveStructure does: the fake's structures
    // are not kept in save files.
    std::int32_t LoadStructure(std::int32_t, void*&, const CResGFF&, const CResGFFStruct&) override
    {
        return 0;
    }

    int GetFills() const { return m_fills; }
    int GetLiveStructures() const { return m_liveStructures; }

    std::map<std::int32_t, Handler> handlers;
    std::vector<std::int32_t> calls;
    std::vector<std::string> started;
    std::vector<std::string> snapshot;
    std::string failedScript;
    std::int32_t lastError = 0;

private:
    CScriptVirtualMachine& m_machine;
    int m_fills = 0;
    int m_liveStructures = 0;
};

class ScriptMachineFixture : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        m_machine = std::make_unique<CScriptVirtualMachine>();
        // Needs the machine to exist, as it keeps a reference to it.
        m_implementer = std::make_unique<FakeCommandImplementer>(*m_machine);
        m_machine->SetCommandImplementer(m_implementer.get());
        SetScriptVirtualMachine(m_machine.get());
    }

    void TearDown() override
    {
        SetScriptVirtualMachine(nullptr);
        // The machine goes before the implementer it was given, so the count check in the
        // implementer's destructor runs when no machine is left that could hold a structure.
        m_machine.reset();
        m_implementer.reset();
        ResourceManagerFixture::TearDown();
    }

    // Makes the bytes available as the compiled script of the name.
    void AddScriptFile(const std::string& name, const std::string& bytes)
    {
        Write("scripts/" + name + ".zqp", bytes);
        // The first script adds the directory as a source; later ones have it rebuilt, so that the
        // file just written is found.
        if (m_sourceAdded) {
            ASSERT_TRUE(Manager().RebuildDirectorySource("ARC:scripts"));
        } else {
            ASSERT_TRUE(Manager().AddDirectorySource("ARC:scripts"));
            m_sourceAdded = true;
        }
    }

    void AddScript(const std::string& name, const std::string& source)
    {
        std::string code;
        std::string error;
        // An ASSERT in a helper leaves just the helper: after a failure the test goes on without
        // the script.
        ASSERT_TRUE(DataTools::AssembleScriptCode(source, code, error)) << error;
        AddScriptFile(name, DataTools::CompiledScriptFile(code));
    }

    // By default a script runs for the invalid object id, marked as not valid, which is the state
    // the row about the caller constant without a caller needs.
    std::int32_t Run(const char* name, ObjectId caller = kInvalidObjectId, std::int32_t callerValid = 0)
    {
        return m_machine->RunNamedScript(name, caller, callerValid);
    }

    CScriptVirtualMachine& Machine() { return *m_machine; }
    CVirtualMachineInternal& Internal() { return m_machine->GetInternal(); }
    FakeCommandImplementer& Commands() { return *m_implementer; }

private:
    // Members are destroyed in reverse order, which would take the implementer first; TearDown
    // resets both by hand to get the other order.
    std::unique_ptr<CScriptVirtualMachine> m_machine;
    std::unique_ptr<FakeCommandImplementer> m_implementer;
    bool m_sourceAdded = false;
};
