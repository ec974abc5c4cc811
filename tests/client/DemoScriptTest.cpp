// The demo data's compiled script: the client started on the built demo
// data finds it among its resource sources, and the script machine with the
// engine's commands runs it to its result.
#include <gtest/gtest.h>

#include "DemoDataFixture.h"
#include "client/CClientExoApp.h"
#include "resources/CExoKeyTable.h"
#include "resources/CExoResourceManager.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/commands/CQVVirtualMachineCommands.h"

namespace {

constexpr std::uint16_t kTypeCompiledScript = 2010;
constexpr std::int32_t kTypeInt = 3;

using DemoScriptTest = DemoDataFixture;

TEST_F(DemoScriptTest, TheDemoScriptIsFoundAndReturnsItsResult)
{
    CClientExoApp client;
    ASSERT_EQ(client.StartUp(0, CExoText(), CExoText(), CExoText()), 0);
    int kind = 0;
    EXPECT_TRUE(GetExoResourceManager()->HasResource("demo_math", kTypeCompiledScript, &kind));
    EXPECT_EQ(kind, kSourceDirectory);

    CScriptVirtualMachine machine;
    CQVSAIMaster aiMaster;
    CQVVirtualMachineCommands commands(&aiMaster);
    machine.SetCommandImplementer(&commands);
    SetScriptVirtualMachine(&machine);
    const std::int32_t ran = machine.RunNamedScript("demo_math", kInvalidObjectId, 0);
    SetScriptVirtualMachine(nullptr);

    ASSERT_EQ(ran, 1);
    std::int32_t type = 0;
    std::int32_t value = 0;
    ASSERT_EQ(machine.GetIntResult(type, value), 1);
    EXPECT_EQ(type, kTypeInt);
    EXPECT_EQ(value, 1);
    client.Shutdown();
}

} // namespace
