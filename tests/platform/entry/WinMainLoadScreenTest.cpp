// The load screen as the player sees it: a new game clicked from the title
// loads the quay behind the demo module's picture, with the "loading"
// caption, a bar that fills as the load goes on and one of the demo's story
// hints, and then the quay itself comes up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WinMainFixture.h"
#include "datatools/GuiScreensData.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiLoadScreen.h"

namespace {

using namespace Zel::EntryTest;

constexpr std::uint32_t kLoadingCaption = 42493;
constexpr std::uint32_t kFirstStoryHint = 49383;
constexpr std::uint32_t kLastStoryHint = 49384;

TEST_F(WinMainTest, ANewGamesLoadShowsTheQuaysPictureCaptionFillingBarAndHintThenTheQuay)
{
    Zel::SetBundleResourceFolder("");
    const GuiDisplay display;
    m_hooks.playNewGame = true;
    const std::string loadShot = "{kApplicationSupportFolderType}\\loadscreenshot";
    const std::string quayShot = "{kApplicationSupportFolderType}\\loadquayshot";
    std::vector<std::int32_t> bars;
    bool loadShotAsked = false;
    std::string image;
    std::int32_t caption = 0;
    std::uint32_t hint = 0;
    std::string hintText;
    std::string hintTalkText;
    // Every pump, those of the load's own frames too: the screen is read
    // while it is up, and its picture taken by the next of those frames.
    m_hooks.observe = [&] {
        CClientExoApp* const client = GetAppHost() ? GetAppHost()->GetClient() : nullptr;
        const CQVGuiLoadScreen* const screen =
            client != nullptr && client->GetGuiDirector() != nullptr ? client->GetGuiDirector()->GetLoadScreen()
                                                                     : nullptr;
        if (screen == nullptr || !client->IsLoadScreenShown())
            return;
        const std::int32_t bar = screen->GetProgressBar().GetCurrentValue();
        if (bars.empty() || bars.back() != bar)
            bars.push_back(bar);
        if (loadShotAsked || bar < 40 || screen->GetHint() == 0)
            return;
        image = client->GetLoadScreen().image.GetChars();
        caption = screen->GetCaptionLabel().GetText().GetStyle().GetStrRef();
        hint = screen->GetHint();
        hintText = screen->GetHintLabel().GetText().GetStyle().GetText().GetChars();
        hintTalkText = client->GetTlkString(hint).GetChars();
        client->RequestScreenshot(CExoText(loadShot.c_str()));
        loadShotAsked = true;
    };
    std::string loadTga;
    std::string quayTga;
    bool screenGoneOnQuay = false;
    std::uint64_t placedAt = 0;
    std::uint64_t quayShotAt = 0;
    m_hooks.step = [&] {
        CClientExoApp* const client = GetHostClient();
        CServerExoApp* const server = GetAppHost() ? GetAppHost()->GetServer() : nullptr;
        if (loadShotAsked && loadTga.empty())
            loadTga = TakeScreenshotFile(loadShot);
        if (client != nullptr && server != nullptr && placedAt == 0 && server->GetSessionState() == 2 &&
            PlacedPlayerCreature(*server) != nullptr)
            placedAt = Zel::GetFramesDrawn();
        // A second after the traveller stands on the quay, the quay shows.
        if (placedAt != 0 && quayShotAt == 0 && Zel::GetFramesDrawn() >= placedAt + 30) {
            screenGoneOnQuay = !client->IsLoadScreenShown();
            client->RequestScreenshot(CExoText(quayShot.c_str()));
            quayShotAt = Zel::GetFramesDrawn();
        }
        if (quayShotAt != 0 && Zel::GetFramesDrawn() >= quayShotAt + 2 && quayTga.empty())
            quayTga = TakeScreenshotFile(quayShot);
        if (!quayTga.empty() || Zel::GetFramesDrawn() >= 500)
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);

    ASSERT_TRUE(loadShotAsked) << "the load screen came up with its bar past 40 and a hint";
    EXPECT_EQ(image, "tw_quay_stone") << "the demo module's row of the load-screen table";
    EXPECT_EQ(caption, static_cast<std::int32_t>(kLoadingCaption));
    EXPECT_GE(hint, kFirstStoryHint) << "a story hint: the module loaded is found";
    EXPECT_LE(hint, kLastStoryHint);
    EXPECT_FALSE(hintText.empty());
    EXPECT_EQ(hintText, hintTalkText);
    ASSERT_GE(bars.size(), 3u) << "the bar moved through the load";
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end())) << "and only forward";
    EXPECT_GE(bars.back(), 90);

    ASSERT_GT(loadTga.size(), 18u + 1024u * 768u * 3u - 1u) << "a screenshot of the load screen";
    // The paving's grey setts at the centre; the bar's green fill at its
    // left end.
    const std::array<int, 3> centre = TgaPixel(loadTga, 767 - 384, 512);
    EXPECT_NEAR(centre[0], centre[2], 12) << "grey";
    EXPECT_GE(centre[1], 80);
    EXPECT_LE(centre[1], 165);
    const std::array<int, 3> bar = TgaPixel(loadTga, 767 - (DataTools::kLoadProgressBar.top + 12),
                                           DataTools::kLoadProgressBar.left + 20);
    EXPECT_NEAR(bar[1], 230, 12) << "green";
    EXPECT_LT(bar[0], 100);
    EXPECT_LT(bar[2], 100);

    ASSERT_NE(placedAt, 0u) << "the traveller stands on the quay";
    EXPECT_TRUE(screenGoneOnQuay);
    ASSERT_GT(quayTga.size(), 18u) << "a screenshot of the quay";
    const std::array<int, 3> quayCentre = TgaPixel(quayTga, 767 - 384, 512);
    EXPECT_NE(quayCentre, centre) << "the load screen's picture is gone";
}

} // namespace
