// The harbourmaster's chart through the program: his ferry reply opens the
// galaxy map on the delta's harbours, the player's click picks Orrin Bay
// and Travel books the ferry there, after which the end credits roll until
// the player's tap.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/hud/CQVGuiDialogCinematic.h"
#include "gui/hud/CQVGuiDialogTop.h"
#include "gui/ingame/CQVGuiInGameCredits.h"
#include "gui/ingame/CQVGuiInGameGalaxyMap.h"
#include "platform/entry/WinMainFixture.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVScriptGlobals.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

using namespace Zel::EntryTest;

namespace {

constexpr std::int32_t kOrrinBay = 1;
constexpr std::int32_t kFarShore = 2;

// A point of a planet button's caption, the name's second line in the
// button's middle.
std::array<int, 2> CaptionOf(const CQVGuiPanel& panel, const CQVGuiControl& control)
{
    const CQVGuiExtent screen = panel.GetScreenRect();
    const CQVGuiExtent extent = control.GetExtent();
    return {screen.left + extent.left + extent.width / 2, screen.top + extent.top + extent.height / 2 + 2};
}

TEST_F(WinMainTest, TheHarbourmastersChartOpensTheGalaxyMapAndTravelBooksThePickedHarbour)
{
    Zel::SetBundleResourceFolder("");
    const GuiDisplay display;
    const std::string shotName = "{kApplicationSupportFolderType}\\galaxyshot";
    enum class Stage { Quay, Replies, Map, Pick, Shoot, Read, Travel, Credits, ReadCredits, Closed, Finished };
    Stage stage = Stage::Quay;
    std::uint64_t stageFrame = 0;
    const auto next = [&](Stage to) {
        stage = to;
        stageFrame = Zel::GetFramesDrawn();
    };
    // The finger's events still to come, one a frame.
    std::vector<std::pair<Uint32, std::array<int, 2>>> touches;
    TimedMouse mouse;
    const auto click = [&mouse](const CQVGuiPanel& panel, const CQVGuiControl& control) {
        const CQVGuiExtent place = panel.GetScreenRect();
        const CQVGuiExtent extent = control.GetExtent();
        mouse.MoveAndPress(place.left + extent.left + extent.width / 2, place.top + extent.top + extent.height / 2);
    };
    std::int32_t shownAtOpen = -2;
    bool farShoreShown = false;
    bool farShoreRefused = false;
    std::string name;
    std::string shot;
    std::array<int, 2> pickedAt{};
    std::array<int, 2> homeAt{};
    std::array<int, 2> emptyAt{};
    std::int8_t harbour = -1;
    std::string creditsShot;
    bool creditsRolling = false;
    bool pageStillShown = false;
    bool creditsClosed = false;
    std::int32_t selected = -1;
    m_hooks.step = [&] {
        if (stage == Stage::Finished || Zel::GetFramesDrawn() >= 700) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        if (!touches.empty()) {
            PushTouch(touches.front().first, touches.front().second[0], touches.front().second[1]);
            touches.erase(touches.begin());
            return;
        }
        if (mouse.PushDue())
            return;
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->traveller == nullptr || game->shown == nullptr)
            return;
        CServerExoApp& server = *game->server;
        CClientExoApp& client = *game->client;
        CQVGuiInGameDirector* const inGame = client.GetInGameGuiDirector();
        CQVGuiDirector* const gui = client.GetGuiDirector();
        if (inGame == nullptr || gui == nullptr)
            return;
        CQVSPartyState& party = server.GetPartyState();
        auto* const map = FindListedPanel<CQVGuiInGameGalaxyMap>(client);
        const std::uint64_t inStage = Zel::GetFramesDrawn() - stageFrame;
        switch (stage) {
        case Stage::Quay: {
            CQVSCreature* const harbourmaster =
                server.FindCreature(server.GetModule()->GetObjectByTag(CExoText("tw_harbourmaster"), 0));
            ASSERT_NE(harbourmaster, nullptr);
            if (client.GetCreatureById(CClientExoApp::ServerToClientObjectId(harbourmaster->GetId())) == nullptr ||
                client.GetCore()->loadingModule != 0 || gui->HasPanel(inGame->GetHudPanel()) == 0)
                return;
            ASSERT_EQ(harbourmaster->StartConversation(server.GetPlayerCreatureId(), CExoText(), 0), 1);
            next(Stage::Replies);
            return;
        }
        case Stage::Replies: {
            // The ferry reply, the last of his question's four.
            auto* const cinematic = static_cast<CQVGuiDialogCinematic*>(inGame->GetCurrentDialog());
            if (cinematic == nullptr)
                return;
            IosDialogReplies& list = cinematic->GetTopPanel().GetTouchList();
            if (list.GetRowCount() != 4)
                return;
            const CQVGuiExtent panel = cinematic->GetTopPanel().GetScreenRect();
            const int x = panel.left + list.GetExtent().left + list.GetExtent().width / 2;
            const int rowMiddle = panel.top + list.GetRowTop(3) + IosDialogReplies::kRowHeight / 2;
            int height = 0;
            SDL_GetWindowSize(Zel::FindWindowRecord(Zel::GetMainWindow())->sdlWindow, nullptr, &height);
            if (rowMiddle >= height - IosDialogReplies::kRowHeight / 2) {
                // Below the screen's edge: the player's finger pushes the
                // list up first.
                const int from = panel.top + list.GetRowTop(0) + IosDialogReplies::kRowHeight / 2;
                touches = {{SDL_FINGERDOWN, {x, from}},
                           {SDL_FINGERMOTION, {x, from - 50}},
                           {SDL_FINGERMOTION, {x, from - 100}},
                           {SDL_FINGERMOTION, {x, from - 150}},
                           {SDL_FINGERUP, {x, from - 150}}};
                return;
            }
            touches = {{SDL_FINGERDOWN, {x, rowMiddle}}, {SDL_FINGERUP, {x, rowMiddle}}};
            next(Stage::Map);
            return;
        }
        case Stage::Map:
            // A tap while the entry's text still comes in shows it whole:
            // the player taps the reply again.
            if (map == nullptr && inStage > 20) {
                auto* const cinematic = static_cast<CQVGuiDialogCinematic*>(inGame->GetCurrentDialog());
                if (cinematic != nullptr && cinematic->GetTopPanel().GetTouchList().GetRowCount() == 4) {
                    next(Stage::Replies);
                    return;
                }
            }
            if (map == nullptr || gui->IsTopPanel(map) == 0 || inStage < 3)
                return;
            shownAtOpen = map->GetShownPlanet();
            farShoreShown = map->GetPlanetButton(kFarShore) != nullptr && map->GetPlanetButton(kFarShore)->IsVisible();
            // The Far Shore shows, but no ferry goes there: a click on it
            // selects nothing.
            click(*map, *map->GetPlanetButton(kFarShore));
            next(Stage::Pick);
            return;
        case Stage::Pick:
            // The release is taken a frame or two after it is pushed.
            if (inStage < 6)
                return;
            farShoreRefused = party.GetSelectedPlanet() != kFarShore;
            click(*map, *map->GetPlanetButton(kOrrinBay));
            next(Stage::Shoot);
            return;
        case Stage::Shoot:
            if (inStage < 6)
                return;
            name = LabelText(map->GetNameLabel());
            pickedAt = CaptionOf(*map, *map->GetPlanetButton(kOrrinBay));
            homeAt = CaptionOf(*map, *map->GetPlanetButton(0));
            // Where a fourth harbour's button would be, as far on again.
            emptyAt = {pickedAt[0] + 2 * (pickedAt[0] - homeAt[0]), pickedAt[1]};
            client.RequestScreenshot(CExoText(shotName.c_str()));
            next(Stage::Read);
            return;
        case Stage::Read:
            if (inStage < 2)
                return;
            shot = TakeScreenshotFile(shotName);
            selected = party.GetSelectedPlanet();
            click(*map, map->GetAcceptButton());
            next(Stage::Travel);
            return;
        case Stage::Travel:
            if (map != nullptr || inStage < 3)
                return;
            server.GetScriptGlobals()->GetNumber(CExoText("Ferry_Harbour"), harbour);
            next(Stage::Credits);
            return;
        case Stage::Credits: {
            // The first page over the black screen.
            // Taken once the page has faded in whole.
            auto* const credits = FindListedPanel<CQVGuiInGameCredits>(client);
            if (credits == nullptr || gui->IsTopPanel(credits) == 0 || inStage < 3 ||
                credits->GetTextLabel().GetText().GetStyle().GetAlpha() < 1.0f)
                return;
            client.RequestScreenshot(CExoText(shotName.c_str()));
            next(Stage::ReadCredits);
            return;
        }
        case Stage::ReadCredits:
            if (inStage < 2)
                return;
            creditsShot = TakeScreenshotFile(shotName);
            creditsRolling = FindListedPanel<CQVGuiInGameCredits>(client) != nullptr;
            // The page's alpha only rises to 1, stays, then falls: still 1
            // now, it was 1 in the frame the screenshot took.
            if (auto* const credits = FindListedPanel<CQVGuiInGameCredits>(client))
                pageStillShown = credits->IsPageMode() &&
                                 credits->GetTextLabel().GetText().GetStyle().GetAlpha() >= 1.0f;
            touches = {{SDL_FINGERDOWN, {512, 384}}, {SDL_FINGERUP, {512, 384}}};
            next(Stage::Closed);
            return;
        case Stage::Closed:
            if (inStage < 4)
                return;
            creditsClosed = FindListedPanel<CQVGuiInGameCredits>(client) == nullptr;
            next(Stage::Finished);
            return;
        case Stage::Finished:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(stage, Stage::Finished);

    EXPECT_EQ(shownAtOpen, 0) << "the chart opens on Tidewater";
    EXPECT_TRUE(farShoreShown) << "an available harbour has its button";
    EXPECT_TRUE(farShoreRefused) << "one no ferry calls at is not selected";
    EXPECT_EQ(selected, kOrrinBay);
    EXPECT_EQ(name, "Orrin Bay");
    EXPECT_EQ(harbour, kOrrinBay) << "Travel ran the chart's script with the pick";

    // On the screen: the picked harbour's name lit yellow, Tidewater's in
    // the page's blue, and nothing where the chart has no fourth harbour.
    ASSERT_GT(shot.size(), 18u);
    const std::array<int, 3> picked = ShotPixel(shot, pickedAt[0], pickedAt[1]);
    EXPECT_GT(picked[2], picked[0] + 60) << "yellow: more red than blue";
    EXPECT_GT(picked[1], picked[0] + 60) << "yellow: more green than blue";
    const std::array<int, 3> home = ShotPixel(shot, homeAt[0], homeAt[1]);
    EXPECT_GT(home[0], home[2] + 60) << "the unpicked harbour's blue";
    for (const int channel : ShotPixel(shot, emptyAt[0], emptyAt[1]))
        EXPECT_LT(channel, 24);

    // The end credits: their first page over black, gone at the tap.
    ASSERT_GT(creditsShot.size(), 18u);
    for (const int channel : ShotPixel(creditsShot, 20, 20))
        EXPECT_LT(channel, 24) << "the credits' black";
    // The page's line, centred in the credits' own font.
    int lit = 0;
    for (int y = 364; y < 404; ++y)
        for (int x = 256; x < 768; ++x)
            lit += ShotPixel(creditsShot, x, y)[1] > 128 ? 1 : 0;
    // A machine slow enough to take seconds a frame may have faded the page
    // out by the screenshot's frame; then its text is not looked for.
    if (pageStillShown)
        EXPECT_GT(lit, 40) << "the first page's text is drawn";
    ASSERT_TRUE(creditsRolling) << "the credits still roll before the tap";
    EXPECT_TRUE(creditsClosed) << "a tap closes the credits";
}

} // namespace
