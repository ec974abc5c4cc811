// The fixture of the engine-command tests: a published script machine with
// the server's command implementer, a resource manager serving the test
// folder's compiled scripts, and a warnings log.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "datatools/ScriptAssembler.h"
#include "resources/ResourceManagerFixture.h"
#include "script/CScriptVirtualMachine.h"
#include "script/CVirtualMachineInternal.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSAIMaster.h"
#include "server/commands/CQVVirtualMachineCommands.h"

class ScriptCommandsFixture : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        m_machine = std::make_unique<CScriptVirtualMachine>();
        m_commands = std::make_unique<CQVVirtualMachineCommands>(&m_aiMaster);
        m_machine->SetCommandImplementer(m_commands.get());
        SetScriptVirtualMachine(m_machine.get());
    }

    void TearDown() override
    {
        SetScriptVirtualMachine(nullptr);
        m_machine.reset();
        m_commands.reset();
        ResourceManagerFixture::TearDown();
    }

    // Makes the assembled text available as the compiled script of the name.
    void AddScript(const std::string& name, const std::string& source)
    {
        std::string code;
        std::string error;
        ASSERT_TRUE(DataTools::AssembleScriptCode(source, code, error)) << error;
        Write("scripts/" + name + ".zqp", DataTools::CompiledScriptFile(code));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:scripts"));
    }

    CScriptVirtualMachine& Machine() { return *m_machine; }
    CQVVirtualMachineCommands& Commands() { return *m_commands; }
    CQVSAIMaster& AIMaster() { return m_aiMaster; }
    std::int32_t StackCount() { return m_machine->GetInternal().GetStack().GetCount(); }

private:
    CQVSAIMaster m_aiMaster;
    std::unique_ptr<CScriptVirtualMachine> m_machine;
    std::unique_ptr<CQVVirtualMachineCommands> m_commands;
};
