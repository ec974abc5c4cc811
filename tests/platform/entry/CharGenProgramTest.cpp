// A new game played as the player plays it, from the program's entry by the
// mouse alone: the title's New Game, the first ready character tapped twice,
// character generation's quick path (the portrait and its Accept, the name
// and its Accept, Play), and the first module that the game then runs with
// the character just built.
#include <gtest/gtest.h>

#include "WinMainFixture.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/CQVGuiMainCharGen.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

using namespace Zel::EntryTest;

TEST_F(WinMainTest, TheQuickPathClickedFromTheTitleStartsTheGameOnTheQuayWithTheBuiltCharacter)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.playNewGame = true;
    bool hubOpened = false;
    std::uint64_t clickedThrough = 0;
    bool placed = false;
    bool titleGone = false;
    std::string builtName;
    std::uint16_t builtPortrait = 0;
    std::string playedName;
    std::uint16_t playedPortrait = 0;
    std::uint8_t playedClass = 0;
    std::uint64_t placedAt = 0;
    bool hudShown = false;
    m_hooks.step = [&] {
        CClientExoApp* const client = GetHostClient();
        if (client == nullptr)
            return;
        if (CQVGuiMainCharGen* const hub = FindListedPanel<CQVGuiMainCharGen>(*client)) {
            hubOpened = true;
            builtName = hub->GetCharacterName().GetChars();
            builtPortrait = hub->GetCreature()->GetStats().PortraitId;
        }
        if (clickedThrough == 0 && m_hooks.newGame.IsDone())
            clickedThrough = Zel::GetFramesDrawn();
        CServerExoApp* const server = GetAppHost()->GetServer();
        if (!placed && clickedThrough != 0 && server != nullptr && server->GetSessionState() == 2 &&
            PlacedPlayerCreature(*server) != nullptr) {
            placed = true;
            placedAt = Zel::GetFramesDrawn();
            const CQVSCreature& player = *PlacedPlayerCreature(*server);
            playedName = player.GetStatistics().GetFullName().GetChars();
            playedPortrait = player.GetPortraitId();
            playedClass = player.GetStatistics().GetClassId(0);
            titleGone = client->GetCore()->mainMenu == nullptr ||
                        client->GetGuiDirector()->HasPanel(client->GetCore()->mainMenu) == 0;
        }
        // Once the client has the player's creature the game is handed over
        // and the heads-up display comes up.
        if (placed && !hudShown) {
            const CQVGuiInGameDirector* const director = client->GetInGameGuiDirector();
            hudShown = director->GetHudPanel() != nullptr &&
                       client->GetGuiDirector()->HasPanel(director->GetHudPanel()) != 0;
        }
        if (hudShown || (placed && Zel::GetFramesDrawn() > placedAt + 80) || Zel::GetFramesDrawn() >= 300)
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_TRUE(hubOpened) << "the second tap opens character generation";
    ASSERT_NE(clickedThrough, 0u) << "the quick path was clicked through, stage " << m_hooks.newGame.GetStage();
    EXPECT_LT(clickedThrough, 80u) << "a click a few frames";
    ASSERT_TRUE(placed) << "the first module runs with the player on the quay";
    EXPECT_TRUE(titleGone);
    EXPECT_TRUE(hudShown) << "the heads-up display is on the GUI director after Play";
    // The first ready character is of class 2; the name is the generated one
    // the name step accepted.
    EXPECT_FALSE(builtName.empty());
    EXPECT_EQ(playedName, builtName);
    EXPECT_EQ(playedPortrait, builtPortrait);
    EXPECT_EQ(playedClass, 2);
}

} // namespace
