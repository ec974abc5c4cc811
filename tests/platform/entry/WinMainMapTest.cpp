// The area map and the party selection through the program: the menu bar's
// map tab shows the quay's chart with the traveller's arrow and the fog
// over the unexplored landing; the map's party button opens the party
// selection, where the player drops Wenna and picks Hobb the rope-maker,
// who then stands beside the traveller.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "game/CQVParty.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiInGameMap.h"
#include "gui/ingame/CQVGuiInGameMenu.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/CQVGuiPartySelection.h"
#include "platform/entry/WinMainFixture.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSPerceptionEntry.h"
#include "server/world/CQVSAreaMap.h"

using namespace Zel::EntryTest;

namespace {

// A world point of the north landing, which nobody has walked yet.
constexpr float kLandingX = 4.0f;
constexpr float kLandingY = 19.0f;

// The step hook is a state machine that handles at most one stage per call, and the locals it
// fills are checked only after RunEntry returns. The path runs from Quay to Refused, where the
// party button is turned down, then through WreckerGone and Reopen back to OpenMenu and MapTab,
// and from Read on to the party selection and Finished.
TEST_F(WinMainTest, TheMapTabShowsTheQuaysChartAndItsPartyButtonTradesWennaForHobb)
{
    Zel::SetBundleResourceFolder("");
    const GuiDisplay display;
    const std::string shotName = "{kApplicationSupportFolderType}\\mapshot";
    enum class Stage {
        Quay, OpenMenu, MapTab, Shoot, Read, Refused, WreckerGone, Reopen, PartyButton, Panel, Toggle, Done, Placed, Finished
    };
    Stage stage = Stage::Quay;
    std::uint64_t stageFrame = 0;
    // Every change of stage goes through here, so the frame waits in the stages count from the
    // moment the stage was entered.
    const auto next = [&](Stage to) {
        stage = to;
        stageFrame = Zel::GetFramesDrawn();
    };
    // A click as a player makes it: the pointer there, the press two frames
    // later, the release on the next.
    TimedMouse mouse;
    // A control's extent is relative to its panel, so the two offsets add up: a panel at left 100
    // with a control at left 20 and width 50 is clicked at x = 145.
    const auto click = [&mouse](const CQVGuiPanel& panel, const CQVGuiControl& control) {
        const CQVGuiExtent place = panel.GetScreenRect();
        const CQVGuiExtent extent = control.GetExtent();
        mouse.MoveAndPress(place.left + extent.left + extent.width / 2, place.top + extent.top + extent.height / 2);
    };
    std::string shot;
    // Both points are window pixels counted from the top, taken when the screenshot is requested
    // and looked up in the image after the run.
    std::array<int, 2> arrowAt{};
    std::array<int, 2> landingAt{};
    bool landingExplored = true;
    std::string areaName;
    std::string refusal;
    bool reopened = false;
    std::string countAtOpen;
    std::vector<std::string> counts;
    bool wennaSelected = false;
    bool hobbAvailable = false;
    int toggles = 0;
    bool wennaInParty = true;
    bool wennaGone = false;
    bool hobbInParty = false;
    // Stays negative unless Hobb is found with a place in the formation, which the lower bound at
    // the end tells apart from a real distance.
    float hobbFromFormation = -1.0f;
    // Starts non-empty so that the final check for an empty string cannot pass without the value
    // having been read.
    std::string exitScriptLeft = "unset";
    m_hooks.step = [&] {
        // The frame limit ends a run that is stuck in some stage; the stage then isn't Finished,
        // and the assertion after RunEntry reports it.
        if (stage == Stage::Finished || Zel::GetFramesDrawn() >= 700) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        // While a click still has events to send, no stage runs. The stage's frame count goes on
        // meanwhile, because next() was called in the same step as the click.
        if (mouse.PushDue())
            return;
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->traveller == nullptr || game->shown == nullptr)
            return;
        CServerExoApp& server = *game->server;
        CClientExoApp& client = *game->client;
        CQVGuiInGameDirector* const inGame = client.GetInGameGuiDirector();
        CQVGuiDirector* const director = client.GetGuiDirector();
        if (inGame == nullptr || director == nullptr)
            return;
        CQVSPartyState& party = server.GetPartyState();
        auto* const map = dynamic_cast<CQVGuiInGameMap*>(inGame->GetMenuPage(CQVGuiInGameDirector::kMapPage));
        // Null when no modal panel is up or when the top one is of another kind, such as the
        // refusal's message box. PartyButton, Panel and Toggle wait for it to appear, Done for it
        // to go.
        auto* const selection = dynamic_cast<CQVGuiPartySelection*>(director->GetTopModalPanel());
        const std::uint64_t inStage = Zel::GetFramesDrawn() - stageFrame;
        switch (stage) {
        case Stage::Quay: {
            // Once the module's fade-in has run and the wrecker by the ferry
            // gate has caught sight of the traveller.
            const CQVSCreature* const wrecker =
                server.FindCreature(server.GetModule()->GetObjectByTag(CExoText("tw_wrecker"), 0));
            const CQVSCreature* const traveller = PlacedPlayerCreature(server);
            const CQVSPerceptionEntry* const sighting =
                wrecker != nullptr && traveller != nullptr ? wrecker->FindPerceptionEntry(traveller->GetId()) : nullptr;
            if (sighting == nullptr || (sighting->flags & CQVSPerceptionEntry::kSeen) == 0)
                return;
            // The duration shows that a fade was set at all; without that test, the frames before
            // the fade starts would also count as not fading. The party must start with Wenna in
            // slot 0 and with Hobb, NPC 1, available.
            if (inGame->GetMode() == 1 && inGame->GetFade().duration > 0.0f && !inGame->IsFading() &&
                party.IsSlotInParty(0) && party.GetNPCAvailability(1) != 0) {
                PushKey(SDLK_i, "i");
                next(Stage::OpenMenu);
            }
            return;
        }
        case Stage::OpenMenu:
            // This stage serves both visits to the map, as Reopen leads back to it.
            if (CQVGuiInGameMenu* const bar = FindListedPanel<CQVGuiInGameMenu>(client);
                bar != nullptr && inGame->IsInGameMenuOpen() && inStage > 1) {
                click(*bar, bar->GetPageButton(CQVGuiInGameDirector::kMapPage));
                next(Stage::MapTab);
            }
            return;
        case Stage::MapTab: {
            if (map == nullptr || director->HasPanel(map) == 0 || inStage < 3)
                return;
            // The chart is captured on the first visit only; the second goes straight on to the
            // party button.
            if (reopened) {
                next(Stage::Read);
                return;
            }
            const CQVSAreaMap& areaMap = server.GetModule()->GetAreaMap();
            const CQVGuiExtent viewport = map->GetViewport();
            std::int32_t x = 0;
            std::int32_t y = 0;
            // A failed assertion leaves only this hook call, not the test, so the stage stays
            // MapTab and is tried again on the next step.
            ASSERT_EQ(areaMap.GetMarkerPosition(0, x, y), 1) << "the traveller stands on the chart";
            // Map positions count from the viewport's corner: with the viewport at left 200 and
            // the marker at x = 30, the arrow is at window x = 230.
            arrowAt = {viewport.left + x, viewport.top + y};
            ASSERT_EQ(areaMap.WorldToMap(kLandingX, kLandingY, x, y), 1);
            landingAt = {viewport.left + x, viewport.top + y};
            // Read in the same step that requests the screenshot, so the flag and the picture
            // describe the same moment.
            landingExplored = areaMap.IsExplored(kLandingX, kLandingY) != 0;
            areaName = LabelText(map->GetAreaLabel());
            client.RequestScreenshot(CExoText(shotName.c_str()));
            next(Stage::Shoot);
            return;
        }
        case Stage::Shoot:
            if (inStage >= 2) {
                shot = TakeScreenshotFile(shotName);
                next(Stage::Read);
            }
            return;
        case Stage::Read:
            click(*map, map->GetPartyButton());
            // The same button has two outcomes: the first press is answered by the refusal, the
            // second by the party selection.
            next(reopened ? Stage::PartyButton : Stage::Refused);
            return;
        case Stage::Refused: {
            // The wrecker by the ferry gate watches the traveller: the party
            // may not be chosen under his eyes.
            auto* const box = dynamic_cast<CQVGuiMessageBox*>(director->GetTopModalPanel());
            if (box == nullptr || inStage < 2)
                return;
            refusal = LabelText(box->GetMessageLabel());
            click(*box, box->GetOkButton());
            // He slinks off beyond the ferry landing, out of sight.
            CQVSCreature* const wrecker =
                server.FindCreature(server.GetModule()->GetObjectByTag(CExoText("tw_wrecker"), 0));
            ASSERT_NE(wrecker, nullptr);
            wrecker->SetPosition(Vector{60.0f, 60.0f, 0.0f});
            // Drops the sighting that the Quay stage waited for, so the next time the map asks, it
            // does not rest on an old entry.
            wrecker->ClearPerceptionList();
            next(Stage::WreckerGone);
            return;
        }
        case Stage::WreckerGone:
            if (director->GetTopModalPanel() != nullptr && dynamic_cast<CQVGuiMessageBox*>(director->GetTopModalPanel()))
                return;
            if (inStage < 3)
                return;
            // The map asks again as it opens: the player leaves the menu
            // and comes back to the map.
            click(*map, map->GetExitButton());
            next(Stage::Reopen);
            return;
        case Stage::Reopen:
            // The menu has to be seen closed first, since OpenMenu takes an open menu as the sign
            // that the key has worked.
            if (inGame->IsInGameMenuOpen() || inStage < 2)
                return;
            reopened = true;
            PushKey(SDLK_i, "i");
            next(Stage::OpenMenu);
            return;
        case Stage::PartyButton:
            if (selection == nullptr || inStage < 2)
                return;
            // Taken before any entry is clicked, as the starting point for the count read after
            // the trade.
            countAtOpen = LabelText(selection->GetCountLabel());
            wennaSelected = selection->GetEntry(0).selected != 0;
            hobbAvailable = selection->GetEntry(1).portrait.IsVisible();
            next(Stage::Panel);
            return;
        case Stage::Panel:
            // Wenna's entry, then Accept (drops her); Hobb's, then Accept
            // (picks him).
            if (selection == nullptr || inStage < 2)
                return;
            // Even steps pick an entry and odd ones accept it: 0 clicks entry 0, 1 Accept, 2 entry
            // 1, 3 Accept.
            if (toggles % 2 == 0) {
                click(*selection, selection->GetEntry(toggles / 2));
            } else {
                click(*selection, selection->GetAcceptButton());
            }
            // Entering Panel again restarts its frame count, so each click gets its own wait. The
            // fourth click raises the counter to 4 and moves on to Toggle.
            next(++toggles == 4 ? Stage::Toggle : Stage::Panel);
            return;
        case Stage::Toggle:
            // The last click's release is taken a frame after it is sent.
            if (selection == nullptr || inStage < 5)
                return;
            counts.push_back(LabelText(selection->GetCountLabel()));
            click(*selection, selection->GetDoneButton());
            next(Stage::Done);
            return;
        case Stage::Done:
            if (selection != nullptr || inStage < 5)
                return;
            exitScriptLeft = client.GetCore()->pendingScript.GetChars();
            next(Stage::Placed);
            return;
        case Stage::Placed: {
            wennaInParty = party.IsSlotInParty(0);
            // An invalid id for slot 0 means that no creature stands for Wenna any more, which is
            // more than her being out of the party.
            wennaGone = party.FetchNPCCreature(0, 0, 0) == kInvalidObjectId;
            hobbInParty = party.IsSlotInParty(1);
            const CQVSCreature* const hobb = server.FindCreature(party.FetchNPCCreature(1, 0, 0));
            const CQVParty& formation = client.GetCore()->party;
            // The formation is kept on the client's side, so Hobb's server id is converted before
            // the lookup.
            const std::int32_t place = formation.IndexOfMember(
                hobb != nullptr ? CClientExoApp::ServerToClientObjectId(hobb->GetId()) : kInvalidObjectId);
            if (hobb != nullptr && place > 0) {
                const Vector point = formation.GetFormationPosition(game->traveller->GetPosition(),
                                                                    game->traveller->GetOrientation(), place);
                // Distance on the ground only; height is left out.
                hobbFromFormation = std::hypot(hobb->GetPosition().x - point.x, hobb->GetPosition().y - point.y);
            }
            next(Stage::Finished);
            return;
        }
        case Stage::Finished:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    // Stops here if the frame limit cut the run short, as the values below would then be partly
    // unset.
    ASSERT_EQ(stage, Stage::Finished);

    // The chart under the area's name: the arrow's green at the traveller's
    // map pixel, the fog's black over the landing.
    EXPECT_EQ(areaName, "The Quay");
    // A TGA header is 18 bytes long, so this also guards the reads of bytes 12 to 15 below.
    ASSERT_GT(shot.size(), 18u);
    // The size is stored low byte first: 0 and 4 give 0 | 4 << 8 = 1024. The casts keep bytes
    // above 127 from turning negative.
    const int width = static_cast<unsigned char>(shot[12]) | static_cast<unsigned char>(shot[13]) << 8;
    const int height = static_cast<unsigned char>(shot[14]) | static_cast<unsigned char>(shot[15]) << 8;
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    // Rows are counted from the bottom of the image, so window y = 100 in a 768-pixel picture is
    // row 667. The channels come as blue, green, red.
    const std::array<int, 3> arrow = TgaPixel(shot, height - 1 - arrowAt[1], arrowAt[0]);
    EXPECT_GT(arrow[1], arrow[2] + 60) << "the arrow's green, not the chart's slate";
    EXPECT_GT(arrow[1], arrow[0] + 60);
    EXPECT_FALSE(landingExplored);
    const std::array<int, 3> landing = TgaPixel(shot, height - 1 - landingAt[1], landingAt[0]);
    // All three channels must be dark, since a single one could also be low in a coloured part of
    // the chart.
    for (const int channel : landing)
        EXPECT_LT(channel, 24) << "the fog over the landing";

    // The party selection: Wenna chosen, one pick open; she goes, Hobb comes
    // to his formation place.
    EXPECT_EQ(refusal, "Not while an enemy is watching you.");
    EXPECT_TRUE(wennaSelected);
    EXPECT_TRUE(hobbAvailable);
    EXPECT_EQ(countAtOpen, "1");
    // One member left and one joined, so the count is back at its opening value.
    EXPECT_EQ(counts, std::vector<std::string>{"1"});
    EXPECT_FALSE(wennaInParty);
    EXPECT_TRUE(wennaGone) << "she left the quay with the party";
    EXPECT_TRUE(hobbInParty);
    EXPECT_GE(hobbFromFormation, 0.0f);
    EXPECT_LT(hobbFromFormation, 5.0f);
    EXPECT_EQ(exitScriptLeft, "") << "no exit script waits for the next frame";
}

} // namespace
