// The demo data's compiled script: the client started on the built demo
// data finds it among its resource sources, and the script machine with the
// engine's commands runs it to its result.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "client/CClientExoApp.h"
#include "exobase/CExoSystem.h"
#include "platform/DeviceServices.h"
#include "platform/PlatformCore.h"
#include "resources/CExoKeyTable.h"
#include "resources/CExoResourceManager.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/commands/CQVVirtualMachineCommands.h"

namespace {

constexpr std::uint16_t kTypeCompiledScript = 2010;
constexpr std::int32_t kTypeInt = 3;

class DemoScriptTest : public testing::Test {
protected:
    void SetUp() override
    {
        Zel::StartPlatform(nullptr);
        m_previousFolder = std::filesystem::current_path();
        // The engine's standard aliases name folders below the current one,
        // as when the entry runs in the resource folder.
        ASSERT_TRUE(Zel::ChangeToResourceFolder()) << Zel::GetBundleResourceFolder();
        m_system = std::make_unique<CExoSystem>();
        m_system->SetUpAliases("");
        SetExoSystem(m_system.get());
    }

    void TearDown() override
    {
        SetExoSystem(nullptr);
        m_system.reset();
        std::filesystem::current_path(m_previousFolder);
    }

    std::filesystem::path m_previousFolder;
    std::unique_ptr<CExoSystem> m_system;
};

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
