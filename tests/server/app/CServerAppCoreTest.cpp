// The server core's start-up and tear-down: the game folders, the talk
// table, the published script machine with every engine command, and the
// client's connection becoming a player.
#include "server/app/CServerAppCore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ServerCoreFixture.h"
#include "datatools/ScriptAssembler.h"
#include "resources/CQVTlkTable.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVServerInfo.h"

namespace {

class CServerAppCoreTest : public ServerCoreFixture {
protected:
    // False for a missing path and also for a plain file, so a stray file with the folder's name
    // does not pass.
    bool IsFolder(const std::string& name) const { return std::filesystem::is_directory(m_folder / name); }
};

TEST_F(CServerAppCoreTest, StartUpMakesTheGameFoldersAndTearDownRemovesThem)
{
    // A plain file stands where the folder belongs, and start-up has to replace it. The temporary
    // stream closes at the end of this statement, so the file is complete before the server
    // starts.
    std::ofstream(m_folder / "hd0" / "temp") << "stray";
    StartServer();
    EXPECT_TRUE(IsFolder("hd0/temp"));
    EXPECT_TRUE(IsFolder("gameinprogress"));
    // The folders are given contents, so tear-down has to remove them with everything inside.
    std::filesystem::create_directories(m_folder / "currentgame" / "sub");
    std::ofstream(m_folder / "gameinprogress" / "module.ifo") << "x";
    EXPECT_EQ(Core().GetServerInfo()->maxPlayers, 16);
    EXPECT_EQ(Core().GetServerInfo()->GetDifficultyLevel(), 2);
    EXPECT_EQ(Core().shutdownDelay, CServerAppCore::kShutdownDelay);
    EXPECT_TRUE(Core().GetNetLayer()->IsAccepting());
    EXPECT_STREQ(Core().GetNetLayer()->GetSessionName().GetChars(), "Server");
    EXPECT_EQ(GetServerAppCore(), &Core());

    StopServer();
    EXPECT_FALSE(std::filesystem::exists(m_folder / "hd0" / "temp"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "gameinprogress"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "currentgame"));
    EXPECT_EQ(GetScriptVirtualMachine(), nullptr);
    EXPECT_EQ(GetServerAppCore(), nullptr);
}

TEST_F(CServerAppCoreTest, AFolderWhoseAliasResolvesToNothingIsLeftAlone)
{
    // This system has no path aliases, so the game folders' names resolve to nothing. It shares
    // the fixture's time source.
    CExoSystem bare;
    bare.GetClock().SetTimeSource(m_time);
    SetExoSystem(&bare);
    StartServer();
    StopServer();
    // The global pointer must go back to the fixture's system before bare goes out of scope, or it
    // would point at a destroyed object.
    SetExoSystem(&m_system);
    EXPECT_TRUE(std::filesystem::is_directory(m_folder));
}

TEST_F(CServerAppCoreTest, StartUpReusesTheClientsTalkTableOrMakesItsOwn)
{
    CQVTlkTable clientTable;
    SetTlkTable(&clientTable);
    StartServer();
    EXPECT_EQ(GetTlkTable(), &clientTable);
    StopServer();
    // The server leaves a table it did not make in place when it stops.
    EXPECT_EQ(GetTlkTable(), &clientTable);
    // Clears the pointer so that the next start finds no table and must make one.
    SetTlkTable(nullptr);

    StartServer();
    EXPECT_NE(GetTlkTable(), nullptr);
    StopServer();
    EXPECT_EQ(GetTlkTable(), nullptr);

    // A server deleted without its tear-down takes its own table with it.
    {
        CServerExoApp server;
        server.StartUp();
        EXPECT_NE(GetTlkTable(), nullptr);
    }
    // StopServer is not called for this server; its destructor alone has to delete the table and
    // clear the global pointer.
    EXPECT_EQ(GetTlkTable(), nullptr);
}

TEST_F(CServerAppCoreTest, AScriptReachesTheEngineCommandsThroughThePublishedMachine)
{
    // AbsInt(-42), then PrintString of the text form is not needed: the
    // result is the command's.
    std::string code;
    std::string error;
    ASSERT_TRUE(DataTools::AssembleScriptCode(R"(
        CONSTANT int -42
        CALL_COMMAND 77 1
        RETURN
    )", code, error)) << error;
    // The script is found by its file name without the extension, in the folder added as a source
    // on the next line.
    Write("scripts/k_abs.zqp", DataTools::CompiledScriptFile(code));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:scripts"));

    StartServer();
    CScriptVirtualMachine* machine = GetScriptVirtualMachine();
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(machine->RunNamedScript("k_abs", kInvalidObjectId, 0), 1);
    std::int32_t type = 0;
    std::int32_t value = 0;
    // The command leaves its result on the machine, and GetIntResult fetches it after the run. The
    // type is filled in too but not checked.
    ASSERT_EQ(machine->GetIntResult(type, value), 1);
    EXPECT_EQ(value, 42);
}

TEST_F(CServerAppCoreTest, TheClientsConnectBecomesAJoinedPlayer)
{
    StartServer();
    EXPECT_TRUE(Core().GetPlayers().empty());
    JoinClient();
    ASSERT_EQ(Core().GetPlayers().size(), 1u);
    EXPECT_TRUE(m_client.net.IsAccepted());
    // The id is copied out first, because the player object is gone after the disconnect below.
    const std::uint32_t playerId = Core().GetPlayers().front()->GetPlayerId();
    EXPECT_EQ(m_server->FindClientByPlayerId(playerId, 0), Core().GetPlayers().front().get());
    // A second argument of 0 reports the connection as closed, which removes the player from the
    // core.
    m_server->HandlePlayerConnection(playerId, 0);
    EXPECT_TRUE(Core().GetPlayers().empty());
}

} // namespace
