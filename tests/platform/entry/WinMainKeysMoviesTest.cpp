// The title's movie theatre by the player's own clicks: the demo's movie is
// listed after the credits, plays when its row is chosen, the credits row
// rolls the credits, and Back brings the title music back.
#include <gtest/gtest.h>

#include "WinMainFixture.h"
#include "client/CQVClientOptions.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiListBox.h"
#include "gui/frontend/CQVGuiTitleMovies.h"
#include "gui/ingame/CQVGuiInGameCredits.h"

namespace {

using namespace Zel::EntryTest;

class WinMainKeysMoviesTest : public WinMainTest {
protected:
    void SetUp() override
    {
        WinMainTest::SetUp();
        Zel::SetBundleResourceFolder("");
    }

    static CQVGuiMainMenu* Menu(CClientExoApp& client)
    {
        return dynamic_cast<CQVGuiMainMenu*>(client.GetCore()->mainMenu);
    }
};

// Clicks the control until the condition holds, a click every few frames:
// a list's first click on a row selects it, the next chooses it.
class ClickUntil {
public:
    // True once the condition held after a click.
    bool Step(const CQVGuiPanel& panel, const CQVGuiControl& control, bool condition)
    {
        const CQVGuiExtent screen = panel.GetScreenRect();
        const CQVGuiExtent extent = control.GetExtent();
        return Step(screen.left + extent.left + extent.width / 2, screen.top + extent.top + extent.height / 2,
                    condition);
    }
    // A row of a list: its extent is within the list's inner rectangle.
    bool StepRow(const CQVGuiPanel& panel, CQVGuiListBox& list, std::int32_t row, bool condition)
    {
        if (condition)
            return true;
        const CQVGuiControl* const item = list.GetItem(row);
        if (item == nullptr)
            return false;
        const CQVGuiExtent screen = panel.GetScreenRect();
        const CQVGuiExtent inner = list.GetInnerExtent();
        const CQVGuiExtent extent = item->GetExtent();
        return Step(screen.left + inner.left + extent.left + extent.width / 2,
                    screen.top + inner.top + extent.top + extent.height / 2, condition);
    }

private:
    // The pointer moves there, rests two frames, presses and lets go; ten
    // frames later, while the condition still fails, again.
    bool Step(int x, int y, bool condition)
    {
        if (condition)
            return true;
        if (m_mouse.PushDue())
            return false;
        if (m_wait > 0) {
            --m_wait;
            return false;
        }
        m_mouse.MoveAndPress(x, y);
        m_mouse.PushDue();
        m_wait = 10;
        return false;
    }

    TimedMouse m_mouse;
    int m_wait = 0;
};

TEST_F(WinMainKeysMoviesTest, TheTitlesMoviesListTheDemosMovieAfterTheCreditsPlayItAndBackRestartsTheMusic)
{
    m_hooks.startTravellersGame = false;
    enum class Stage { Title, Movies, PlayMovie, Back, Again, Credits, Done };
    Stage stage = Stage::Title;
    ClickUntil click;
    std::vector<std::string> rows;
    std::vector<std::string> captions;
    bool musicStoppedForMovies = false;
    bool seenBefore = true;
    bool moviePlayed = false;
    bool musicBack = false;
    bool creditsRolled = false;
    const auto next = [&](Stage to) {
        stage = to;
        click = ClickUntil();
    };
    m_hooks.step = [&] {
        CClientExoApp* const client = GetHostClient();
        if (client == nullptr)
            return;
        if (Zel::GetFramesDrawn() > 300)
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
        CQVGuiMainMenu* const menu = Menu(*client);
        CQVGuiTitleMovies* const movies = FindListedPanel<CQVGuiTitleMovies>(*client);
        switch (stage) {
        case Stage::Title:
            if (menu != nullptr && menu->IsInputEnabled() &&
                click.Step(*menu, menu->GetMoviesButton(), movies != nullptr)) {
                musicStoppedForMovies = client->GetCore()->titleMusic == nullptr;
                seenBefore = client->GetOptions()->IsMovieShown(CExoText("harbourdawn"));
                for (const CExoText& name : movies->GetRowNames())
                    rows.emplace_back(name.GetChars());
                CQVGuiListBox& list = movies->GetMovieList();
                for (std::int32_t row = 0; row < list.GetItemCount(); ++row)
                    captions.emplace_back(list.GetItem(row)->AsButton()->GetCaption().GetStyle().GetText().GetChars());
                next(Stage::Movies);
            }
            return;
        case Stage::Movies:
            ASSERT_NE(movies, nullptr);
            if (movies->GetMovieList().GetItemCount() < 2) {
                m_hooks.action = ScriptedHooks::Action::QuitMessage;
                return;
            }
            next(Stage::PlayMovie);
            return;
        case Stage::PlayMovie:
            ASSERT_NE(movies, nullptr);
            // A movie played is marked seen.
            moviePlayed = client->GetOptions()->IsMovieShown(CExoText("harbourdawn"));
            if (click.StepRow(*movies, movies->GetMovieList(), 1, moviePlayed))
                next(Stage::Back);
            return;
        case Stage::Back:
            if (movies != nullptr) {
                click.Step(*movies, movies->GetBackButton(), false);
                return;
            }
            musicBack = client->GetCore()->titleMusic != nullptr;
            next(Stage::Again);
            return;
        case Stage::Again:
            if (menu != nullptr && click.Step(*menu, menu->GetMoviesButton(), movies != nullptr))
                next(Stage::Credits);
            return;
        case Stage::Credits:
            ASSERT_NE(movies, nullptr);
            if (click.StepRow(*movies, movies->GetMovieList(), 0,
                              FindListedPanel<CQVGuiInGameCredits>(*client) != nullptr)) {
                creditsRolled = true;
                next(Stage::Done);
                m_hooks.action = ScriptedHooks::Action::QuitMessage;
            }
            return;
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_EQ(rows, (std::vector<std::string>{"credits", "harbourdawn"}));
    EXPECT_EQ(captions, (std::vector<std::string>{"Credits", "Dawn over the harbour"}));
    EXPECT_TRUE(musicStoppedForMovies) << "the title music makes way for the movies";
    EXPECT_FALSE(seenBefore);
    EXPECT_TRUE(moviePlayed) << "the movie's row plays it";
    EXPECT_TRUE(musicBack) << "Back starts the title music again";
    EXPECT_TRUE(creditsRolled) << "the credits row rolls the credits";
}

} // namespace
