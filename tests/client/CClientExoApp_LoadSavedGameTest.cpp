// The client's load of a saved game: the save's archive is unpacked into
// "FUTUREGAME:", which becomes the game in progress only once the whole
// archive is out, before the server is asked for the load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/CClientExoApp.h"
#include "server/app/ServerCoreFixture.h"

namespace {

class ClientLoadSavedGameTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        m_system.GetPathAliases().AddAlias("SAVES", Aliased("\\saves"));
        m_system.GetPathAliases().AddAlias("FUTUREGAME", Aliased("\\futuregame"));
        StartServerWithModuleFolders();
    }

    bool InProgress(const char* file) const
    {
        return std::filesystem::exists(m_folder / "gameinprogress" / file);
    }

    CClientExoApp m_app;
};

TEST_F(ClientLoadSavedGameTest, TheGameInProgressIsReplacedOnlyByAWholeSave)
{
    Write("gameinprogress/tst_harbour.res", "the harbour as saved");
    ASSERT_TRUE(Core().SaveGame(3, CExoText("Harbour"), nullptr));
    Core().RunTick();
    ASSERT_EQ(m_request.result, 0);
    std::filesystem::remove(m_folder / "gameinprogress" / "tst_harbour.res");
    Write("gameinprogress/tst_later.res", "played after the save");

    // The client, never started, has no message to ask the server for the
    // load with; the save is the game in progress all the same.
    EXPECT_FALSE(m_app.LoadSavedGame(3, CExoText("Harbour"), CExoText("tst_harbour")));
    EXPECT_TRUE(InProgress("tst_harbour.res"));
    EXPECT_FALSE(InProgress("tst_later.res"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "futuregame"));

    // A save cut short unpacks nothing: the game in progress stays.
    const std::filesystem::path archive = m_folder / "saves" / "000003 - harbour" / "savegame.sav";
    std::filesystem::resize_file(archive, std::filesystem::file_size(archive) / 2);
    Write("gameinprogress/tst_later.res", "played after the save");
    EXPECT_FALSE(m_app.LoadSavedGame(3, CExoText("Harbour"), CExoText("tst_harbour")));
    EXPECT_TRUE(InProgress("tst_later.res"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "futuregame"));
    EXPECT_FALSE(m_app.LoadSavedGame(-1, CExoText("..\\hd0"), CExoText("tst_harbour")));
}

} // namespace
