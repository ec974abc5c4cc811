// The card game through the program: the harbourmaster's card reply starts
// it, and the player's clicks wager, build the side deck from the party's
// cards and play the match to its end, after which the traveller's purse
// has gained or lost the stake.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <optional>
#include <string>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/hud/CQVGuiDialogCinematic.h"
#include "gui/hud/CQVGuiDialogTop.h"
#include "minigames/CQVGuiVossicGame.h"
#include "minigames/CQVGuiVossicStart.h"
#include "minigames/CQVGuiWagerPopup.h"
#include "platform/entry/WinMainFixture.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

using namespace Zel::EntryTest;

namespace {

// A point of a control a little inside its top-left corner, clear of its
// value text.
std::array<int, 2> CornerOf(const CQVGuiPanel& panel, const CQVGuiControl& control)
{
    // A control's extent counts from its panel's corner, so the panel's screen position is added:
    // a panel at x 100 with a control at 30 gives 134.
    const CQVGuiExtent screen = panel.GetScreenRect();
    return {screen.left + control.GetExtent().left + 4, screen.top + control.GetExtent().top + 4};
}

// The step hook works as a chain of early returns, run from the top on each call: an unread
// screenshot comes first, then an unfinished click, then the first stage whose conditions hold.
// Each stage starts at most one input or shot and returns, so the order of the blocks is the order
// of play. The checks on the collected values wait until the program has quit.
TEST_F(WinMainTest, TheHarbourmastersCardTableIsPlayedByClicksFromTheWagerToTheEnd)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 1000000;
    const GuiDisplay display;
    const std::string shotName = "{kApplicationSupportFolderType}\\cardtableshot";
    // Both creatures are looked up once and used again on later frames, so they must stay loaded
    // until the purse is read at the end.
    CQVSCreature* harbourmaster = nullptr;
    CQVSCreature* traveller = nullptr;
    std::int32_t goldBefore = -1;
    std::int32_t goldAfter = -1;
    std::int32_t won = -1;
    std::int32_t wager = -1;
    bool talking = false;
    bool started = false;
    bool ended = false;
    std::int32_t wagerMaximum = -1;
    std::int32_t deckClicks = 0;
    std::int32_t sets = 0;
    std::array<std::string, 3> shots;
    // This count also marks progress: 0 allows the wager shot, 1 the side-deck shot, 2 the table
    // shot, and 3 is needed to finish. Those guards also keep the index within the three shots.
    std::size_t shotsTaken = 0;
    bool shotPending = false;
    std::array<int, 2> wagerPoint{};
    std::array<int, 2> chosenPoint{};
    std::array<int, 2> tablePoint{};
    std::array<int, 2> tapAt{};
    int tapFrames = 0;
    ControlClick click;
    const CQVGuiControl* clicking = nullptr;
    const CQVGuiPanel* clickingOn = nullptr;
    const auto shoot = [&](CClientExoApp& client) {
        client.RequestScreenshot(CExoText(shotName.c_str()));
        shotPending = true;
    };
    m_hooks.step = [&] {
        // The frame limit stops a game that gets stuck; ended then stays false and the assertion
        // after the run reports it.
        if (ended || Zel::GetFramesDrawn() >= 900) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->traveller == nullptr || game->shown == nullptr)
            return;
        CServerExoApp& server = *game->server;
        CClientExoApp& client = *game->client;
        CQVGuiInGameDirector* const director = client.GetInGameGuiDirector();
        CQVGuiDirector* const gui = client.GetGuiDirector();
        // A fatal assertion here leaves only this lambda, so the program runs on and the checks
        // after RunEntry still take place.
        ASSERT_NE(director, nullptr);
        // All shots share one file name, so each is read on the step after its request, before
        // another stage can ask for the next.
        if (shotPending) {
            shots[shotsTaken++] = TakeScreenshotFile(shotName);
            shotPending = false;
            return;
        }
        // A click takes several steps. Until Step returns true nothing below runs, so a stage
        // cannot start a second click over the first.
        if (clicking != nullptr) {
            if (click.Step(*clickingOn, *clicking))
                clicking = nullptr;
            return;
        }
        // The first part of the click is sent at once and the rest by the block above on later
        // frames. Only pointers are kept, so the panel and control must live until the click is
        // done.
        const auto clickOn = [&](const CQVGuiPanel& panel, const CQVGuiControl& control) {
            clicking = &control;
            clickingOn = &panel;
            click.Step(panel, control);
        };
        if (harbourmaster == nullptr) {
            harbourmaster = server.FindCreature(server.GetModule()->GetObjectByTag(CExoText("tw_harbourmaster"), 0));
            ASSERT_NE(harbourmaster, nullptr);
            traveller = server.FindCreature(server.GetPlayerCreatureId());
            ASSERT_NE(traveller, nullptr);
            goldBefore = traveller->GetGoldHeld();
            return;
        }
        // The conversation waits until the client has its copy of the harbourmaster, the module
        // has finished loading and the HUD panel is up.
        if (!talking) {
            if (client.GetCreatureById(CClientExoApp::ServerToClientObjectId(harbourmaster->GetId())) == nullptr ||
                client.GetCore()->loadingModule != 0 || gui->HasPanel(director->GetHudPanel()) == 0)
                return;
            ASSERT_EQ(harbourmaster->StartConversation(server.GetPlayerCreatureId(), CExoText(), 0), 1);
            talking = true;
            return;
        }
        // With tapFrames at 2, the first pass lowers it to 1 and puts the finger down; the next
        // lowers it to 0 and lifts it at the same point.
        if (tapFrames > 0) {
            PushTouch(--tapFrames == 1 ? SDL_FINGERDOWN : SDL_FINGERUP, tapAt[0], tapAt[1]);
            return;
        }
        auto* const start = FindListedPanel<CQVGuiVossicStart>(client);
        auto* const table = FindListedPanel<CQVGuiVossicGame>(client);
        if (!started) {
            if (start != nullptr) {
                started = true;
                return;
            }
            // The card reply, the third of his question's four.
            auto* const cinematic = static_cast<CQVGuiDialogCinematic*>(director->GetCurrentDialog());
            if (cinematic == nullptr)
                return;
            IosDialogReplies& list = cinematic->GetTopPanel().GetTouchList();
            // Rows count from 0, so row 2 is the third reply, and half a row height aims at its
            // middle. Until the list holds four rows nothing is tapped; if the four still show
            // after a tap, they are tapped again.
            if (list.GetRowCount() == 4) {
                const CQVGuiExtent panel = cinematic->GetTopPanel().GetScreenRect();
                tapAt = {panel.left + list.GetExtent().left + list.GetExtent().width / 2,
                         panel.top + list.GetRowTop(2) + IosDialogReplies::kRowHeight / 2};
                tapFrames = 2;
            }
            return;
        }
        // While the side-deck screen is listed this block always returns, so the table is not
        // played before that screen has gone.
        if (start != nullptr) {
            CQVGuiWagerPopup* const wager = start->GetWagerPopup();
            if (wager != nullptr && gui->IsTopPanel(wager) != 0) {
                if (shotsTaken == 0) {
                    wagerMaximum = wager->GetMaximum();
                    wagerPoint = CornerOf(*wager, wager->GetWagerButton());
                    shoot(client);
                    return;
                }
                // No click changes the amount, so the stake checked at the end is the one the
                // popup already holds.
                clickOn(*wager, wager->GetWagerButton());
                return;
            }
            // Halving the count clicks each card twice: clicks 0 and 1 take card 0, and clicks 8
            // and 9 take card 4.
            if (gui->IsTopPanel(start) != 0 && deckClicks < 10) {
                // Two of each of the five kinds a new party owns.
                clickOn(*start, start->GetAvailableCard(deckClicks / 2));
                ++deckClicks;
                return;
            }
            if (gui->IsTopPanel(start) != 0 && shotsTaken == 1) {
                chosenPoint = CornerOf(*start, start->GetChosenCard(0));
                shoot(client);
                return;
            }
            if (gui->IsTopPanel(start) != 0) {
                clickOn(*start, start->GetPlayButton());
                return;
            }
            // Once a message box covers the screen, start is no longer the top panel and control
            // reaches this point. With no modal panel the cast gives null and the step just waits.
            if (auto* const box = dynamic_cast<CQVGuiMessageBox*>(gui->GetTopModalPanel())) {
                clickOn(*box, box->GetOkButton());
                return;
            }
            return;
        }
        if (table != nullptr) {
            // Only the table's own set result box is counted and closed. Counting as the click
            // begins keeps the click's later frames from adding to it.
            if (auto* const box = dynamic_cast<CQVGuiMessageBox*>(gui->GetTopModalPanel());
                box != nullptr && box == &table->GetSetResultBox()) {
                ++sets;
                clickOn(*box, box->GetOkButton());
                return;
            }
            if (gui->IsTopPanel(table) != 0 && table->GetStandButton().IsEnabled()) {
                if (shotsTaken == 2) {
                    tablePoint = CornerOf(*table, table->GetPlayerTableCard(0));
                    shoot(client);
                    return;
                }
                // The player stands on his first card: the sets go quickly.
                clickOn(*table, table->GetStandButton());
            }
            return;
        }
        // The card game is also not running before it begins, so the third shot, taken at the
        // table, proves that this is its end.
        if (shotsTaken == 3 && client.GetCore()->cardGame.running == 0) {
            goldAfter = traveller->GetGoldHeld();
            client.GetCardGameResult(won, wager);
            ended = true;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_TRUE(started) << "the card reply opened the side-deck screen";
    EXPECT_EQ(wagerMaximum, 50) << "his stake, within the traveller's purse";
    ASSERT_EQ(shotsTaken, 3u);
    for (const std::string& shot : shots)
        ASSERT_GT(shot.size(), 18u);
    // The wager button's frame, the first chosen card's blue face, the first
    // table card's green face.
    const std::array<int, 3> wagerButton = ShotPixel(shots[0], wagerPoint[0], wagerPoint[1]);
    // The pixel's channels are read as blue, green, red, so index 0 is blue and index 2 is red.
    EXPECT_GT(wagerButton[0], wagerButton[2]) << "the button's blue-grey";
    const std::array<int, 3> chosen = ShotPixel(shots[1], chosenPoint[0], chosenPoint[1]);
    EXPECT_GT(chosen[0], chosen[2] + 100) << "a plus card's blue face";
    const std::array<int, 3> drawn = ShotPixel(shots[2], tablePoint[0], tablePoint[1]);
    EXPECT_GT(drawn[1], drawn[2] + 80) << "a house card's green face";
    EXPECT_GE(sets, 3) << "three sets at the least";
    ASSERT_TRUE(ended);
    EXPECT_EQ(wager, 50);
    // Either outcome passes, as the cards decide it: a purse of 100 must end at 150 after a win or
    // 50 after a loss.
    EXPECT_EQ(goldAfter, goldBefore + (won != 0 ? 50 : -50)) << "the purse moved by the stake";
}

} // namespace
