// The quick load: the save numbered 0 becomes the game in progress and is
// loaded; without one nothing changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/app/ServerCoreFixture.h"

namespace {

class QuickLoadTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        m_system.GetPathAliases().AddAlias("SAVES", Aliased("\\saves"));
        m_system.GetPathAliases().AddAlias("FUTUREGAME", Aliased("\\futuregame"));
        StartServerWithModuleFolders();
        m_app.GetCore()->StartInGameGuiDirector();
        m_director = std::make_unique<CQVGuiDirector>(&m_app);
    }

    void TearDown() override
    {
        m_director.reset();
        m_app.GetCore()->DeleteInGameGuiDirector();
        ServerCoreFixture::TearDown();
    }

    bool InProgress(const char* file) const
    {
        return std::filesystem::exists(m_folder / "gameinprogress" / file);
    }

    void Save(std::int32_t number, const char* name)
    {
        ASSERT_TRUE(Core().SaveGame(number, CExoText(name), nullptr));
        Core().RunTick();
        ASSERT_EQ(m_request.result, 0);
    }

    CClientExoApp m_app;
    std::unique_ptr<CQVGuiDirector> m_director;
};

TEST_F(QuickLoadTest, TheSaveNumberedZeroBecomesTheGameInProgress)
{
    Write("gameinprogress/tst_harbour.res", "the harbour at save 1");
    Save(1, "Harbour");
    Write("gameinprogress/tst_later.res", "played after the save");
    m_director->QuickLoad();
    EXPECT_TRUE(InProgress("tst_later.res")) << "no save 0: nothing loads";

    std::filesystem::remove(m_folder / "gameinprogress" / "tst_later.res");
    Write("gameinprogress/tst_quick.res", "the harbour at the quick save");
    Save(0, CClientAppCore::kQuickSaveName);
    std::filesystem::remove(m_folder / "gameinprogress" / "tst_quick.res");
    Write("gameinprogress/tst_later.res", "played after the quick save");
    ASSERT_EQ(m_director->ShowInGameMenu(7), 1);
    m_director->QuickLoad();
    EXPECT_TRUE(InProgress("tst_quick.res"));
    EXPECT_FALSE(InProgress("tst_later.res"));
    EXPECT_FALSE(m_app.GetInGameGuiDirector()->IsInGameMenuOpen());
}

} // namespace
