// The fixture of the engine-command tests: a started server, whose start-up
// publishes the script machine with the server's command implementer, a
// resource manager serving the test folder's compiled scripts, and a
// warnings log.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "datatools/ScriptAssembler.h"
#include "resources/ResourceManagerFixture.h"
#include "script/CScriptVirtualMachine.h"
#include "script/CVirtualMachineInternal.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"

class ScriptCommandsFixture : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_machine = GetScriptVirtualMachine();
    }

    void TearDown() override
    {
        m_server->TearDown();
        m_server.reset();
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
    CQVVirtualMachineCommands& Commands() { return *m_server->GetCore()->GetCommandSet(); }
    CQVSAIMaster& AIMaster() { return *m_server->GetCore()->GetAIMaster(); }
    std::int32_t StackCount() { return Machine().GetInternal().GetStack().GetCount(); }

private:
    std::unique_ptr<CServerExoApp> m_server;
    CScriptVirtualMachine* m_machine = nullptr;
};
