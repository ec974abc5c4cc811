// A new game played as the player plays it, from the program's entry by the
// mouse alone: the title's New Game, the first ready character tapped twice,
// character generation's quick path (the portrait and its Accept, the name
// and its Accept, Play), and the first module that the game then runs.
#include <gtest/gtest.h>

#include "WinMainFixture.h"
#include "gui/frontend/CQVGuiMainCharGen.h"

namespace {

using namespace Zel::EntryTest;

TEST_F(WinMainTest, TheQuickPathClickedFromTheTitleStartsTheGameOnTheQuay)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.playNewGame = true;
    bool hubOpened = false;
    std::uint64_t clickedThrough = 0;
    bool placed = false;
    bool titleGone = false;
    m_hooks.step = [&] {
        CClientExoApp* const client = GetHostClient();
        if (client == nullptr)
            return;
        hubOpened = hubOpened || FindListedPanel<CQVGuiMainCharGen>(*client) != nullptr;
        if (clickedThrough == 0 && m_hooks.newGame.IsDone())
            clickedThrough = Zel::GetFramesDrawn();
        CServerExoApp* const server = GetAppHost()->GetServer();
        if (clickedThrough != 0 && server != nullptr && server->GetSessionState() == 2 &&
            PlacedPlayerCreature(*server) != nullptr) {
            placed = true;
            titleGone = client->GetCore()->mainMenu == nullptr ||
                        client->GetGuiDirector()->HasPanel(client->GetCore()->mainMenu) == 0;
        }
        if (placed || Zel::GetFramesDrawn() >= 240)
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_TRUE(hubOpened) << "the second tap opens character generation";
    ASSERT_NE(clickedThrough, 0u) << "the quick path was clicked through, stage " << m_hooks.newGame.GetStage();
    EXPECT_LT(clickedThrough, 80u) << "a click a few frames";
    ASSERT_TRUE(placed) << "the first module runs with the player on the quay";
    EXPECT_TRUE(titleGone);
}

} // namespace
