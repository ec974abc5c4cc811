// A new game played as the player plays it, from the program's entry by the
// mouse alone: the title's New Game, the first ready character tapped twice,
// character generation's quick path (the portrait and its Accept, the name
// and its Accept, Play), and the first module that the game then runs with
// the character just built, drawn with the heads-up display over it; and the
// custom path to the end of its feats step.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "WinMainFixture.h"
#include "datatools/GuiHudData.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/CQVGuiAbilitiesCharGen.h"
#include "gui/frontend/CQVGuiCustomPanel.h"
#include "gui/frontend/CQVGuiFeatsCharGen.h"
#include "gui/frontend/CQVGuiMainCharGen.h"
#include "gui/frontend/CQVGuiPortraitCharGen.h"
#include "gui/frontend/CQVGuiSkillsCharGen.h"
#include "gui/ingame/CQVGuiSkillInfoBox.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

using namespace Zel::EntryTest;

TEST_F(WinMainTest, TheQuickPathClickedFromTheTitleStartsTheGameOnTheQuayWithTheBuiltCharacter)
{
    Zel::SetBundleResourceFolder("");
    const GuiDisplay display;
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
    // A tenth of a second a frame: the lights fade in over the frames' time.
    m_hooks.pumpMicroseconds = 100000;
    const std::string shotName = "{kApplicationSupportFolderType}\\chargenshot";
    struct ShownPoint {
        const char* what;
        Vector world;
        float x = 0.0f;
        float y = 0.0f;
    };
    std::vector<ShownPoint> points = {
        {"harbourmaster", {10.0f, 6.0f, 1.0f}},
        {"crates", {7.5f, 3.0f, 0.5f}},
        {"west quay paving", {6.0f, 3.0f, 0.0f}},
    };
    struct HudPicture {
        int x;
        int y;
        std::array<std::uint8_t, 3> colour;
    };
    std::vector<HudPicture> hudPictures;
    std::uint64_t hudFrame = 0;
    std::uint64_t shotAt = 0;
    std::string tga;
    Vector fog;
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
        if (hudShown && shotAt == 0) {
            if (hudFrame == 0)
                hudFrame = Zel::GetFramesDrawn();
            CQVCModule* const module = client->GetModule();
            const CQVCCreature* const shown = client->GetCreatureById(client->GetPlayerCreatureId());
            if (Zel::GetFramesDrawn() < hudFrame + 30 || module == nullptr || module->GetCamera() == nullptr ||
                shown == nullptr)
                return;
            points.push_back({"player", shown->GetPosition() + Vector{0.0f, 0.0f, 0.9f}});
            // The heads-up display's pictures, the first the GUI draws after
            // the class selection's model views.
            CQVGuiMainInterface& hud = *client->GetInGameGuiDirector()->GetMainInterfacePanel();
            for (const CQVGuiButton* control : {&hud.GetQuickSaveButton(), &hud.GetMenuButton(0)}) {
                const CQVGuiExtent panel = hud.GetScreenRect();
                const CQVGuiExtent place = control->GetExtent();
                hudPictures.push_back({panel.left + place.left + place.width / 2, panel.top + place.top + place.height / 2,
                                       DataTools::HudPictureColour(control->GetBorder().GetStyle().GetFill().GetCString())});
            }
            for (ShownPoint& point : points)
                module->GetCamera()->WorldToScreen(false, point.world, point.x, point.y);
            fog = module->GetArea()->GetDayLight().fogColor;
            client->RequestScreenshot(CExoText(shotName.c_str()));
            shotAt = Zel::GetFramesDrawn();
            return;
        }
        if (shotAt != 0 && Zel::GetFramesDrawn() >= shotAt + 2 && tga.empty())
            tga = TakeScreenshotFile(shotName);
        if (!tga.empty() || (placed && Zel::GetFramesDrawn() > placedAt + 120) || Zel::GetFramesDrawn() >= 400)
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
    ASSERT_GT(tga.size(), 18u) << "a screenshot of the quay after Play";
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    ASSERT_EQ(hudPictures.size(), 2u);
    for (const HudPicture& picture : hudPictures) {
        const std::array<int, 3> bgr = TgaPixel(tga, height - 1 - picture.y, picture.x);
        EXPECT_NEAR(bgr[2], picture.colour[0], 12) << "the display's picture at " << picture.x << ", " << picture.y;
        EXPECT_NEAR(bgr[1], picture.colour[1], 12);
        EXPECT_NEAR(bgr[0], picture.colour[2], 12);
    }
    // The quay in its own colours: the harbourmaster's navy coat, the
    // crates' pine, the paving over the fog's clear colour; the character
    // just built in the ochre coat of the demo's player look, in the area's
    // evening light.
    ASSERT_EQ(points.size(), 4u);
    const auto at = [&](const ShownPoint& point) {
        return TgaPixel(tga, static_cast<int>(point.y), static_cast<int>(point.x));
    };
    const std::array<int, 3> coat = at(points[0]);
    EXPECT_GT(coat[0], coat[2] + 40) << "the harbourmaster's navy coat";
    const std::array<int, 3> crates = at(points[1]);
    EXPECT_GT(crates[2], crates[0] + 60) << "the crates' pine";
    EXPECT_GT(crates[1], crates[0] + 40);
    const std::array<int, 3> paving = at(points[2]);
    EXPECT_GT(std::abs(paving[2] - static_cast<int>(fog.x * 255)) + std::abs(paving[1] - static_cast<int>(fog.y * 255)) +
                  std::abs(paving[0] - static_cast<int>(fog.z * 255)),
              60)
        << "the paving drawn over the clear colour";
    const std::array<int, 3> player = at(points[3]);
    EXPECT_GT(player[2], player[0] + 40) << "the built character at " << points[3].x << ", " << points[3].y;
    EXPECT_GT(player[2], player[1] + 20);
}

// The models the player chooses between and the face being chosen, on
// screen: the class selection's six slots each show a ready character, the
// ochre coat in the middle of its view and the head above it; the portrait
// step's head view shows the face with the shoulders below it. The program
// then quits with the portrait step open, which leaves nothing behind.
TEST_F(WinMainTest, TheClassSlotsAndThePortraitStepsHeadViewShowTheirCharacters)
{
    Zel::SetBundleResourceFolder("");
    const GuiDisplay display;
    m_hooks.startTravellersGame = false;
    m_hooks.pumpMicroseconds = 100000;
    const std::string shotName = "{kApplicationSupportFolderType}\\viewsshot";
    NewGameClicks clicks;
    // The class selection's, then the portrait step's.
    std::vector<std::string> shots;
    std::vector<std::array<int, 2>> coats;
    std::vector<std::array<int, 2>> heads;
    std::uint64_t shownFrom = 0;
    std::uint64_t askedAt = 0;
    const auto middleOf = [](const CQVGuiPanel& panel, const CQVGuiControl& view, int fifths) {
        const CQVGuiExtent screen = panel.GetScreenRect();
        const CQVGuiExtent place = view.GetExtent();
        return std::array<int, 2>{screen.left + place.left + place.width / 2,
                                  screen.top + place.top + place.height * fifths / 5};
    };
    m_hooks.step = [&] {
        CClientExoApp* const client = GetHostClient();
        if (client == nullptr || client->GetGuiDirector() == nullptr)
            return;
        if (shots.size() == 2 || Zel::GetFramesDrawn() > 600) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        if (askedAt != 0) {
            if (Zel::GetFramesDrawn() >= askedAt + 2) {
                shots.push_back(TakeScreenshotFile(shotName));
                askedAt = 0;
                shownFrom = 0;
            }
            return;
        }
        CQVGuiClassSelection* const selection =
            shots.empty() ? FindListedPanel<CQVGuiClassSelection>(*client) : nullptr;
        auto* const portrait = shots.size() == 1
                                   ? dynamic_cast<CQVGuiPortraitCharGen*>(client->GetGuiDirector()->GetTopModalPanel())
                                   : nullptr;
        if (selection == nullptr && portrait == nullptr) {
            clicks.Step(*client);
            return;
        }
        // The views settle: the creatures' idle animations start, the
        // lights fade in.
        if (shownFrom == 0)
            shownFrom = Zel::GetFramesDrawn();
        if (Zel::GetFramesDrawn() < shownFrom + 25)
            return;
        if (selection != nullptr) {
            for (std::int32_t slot = 0; slot < CQVGuiClassSelection::kSlots; ++slot) {
                coats.push_back(middleOf(*selection, selection->GetModelView(slot), 3));
                heads.push_back(middleOf(*selection, selection->GetModelView(slot), 1));
            }
        } else {
            heads.push_back(middleOf(*portrait, portrait->GetHeadView(), 2));
            coats.push_back(middleOf(*portrait, portrait->GetHeadView(), 4));
        }
        client->RequestScreenshot(CExoText(shotName.c_str()));
        askedAt = Zel::GetFramesDrawn();
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(shots.size(), 2u) << "the class selection and the portrait step came up";
    ASSERT_EQ(coats.size(), 7u);
    // The skin's warm grey (160, 120, 88): red over green over blue, close.
    const auto expectSkinAt = [](const std::string& tga, const std::array<int, 2>& at, const char* what) {
        SCOPED_TRACE(what);
        const std::array<int, 3> skin = ShotPixel(tga, at[0], at[1]);
        EXPECT_GT(skin[2], skin[1] + 20) << "at " << at[0] << ", " << at[1];
        EXPECT_GT(skin[1], skin[0] + 15);
        EXPECT_LT(skin[2], skin[0] + 110);
    };
    for (std::size_t slot = 0; slot < 6; ++slot) {
        ExpectCoatAt(shots[0], coats[slot], ("the coat of slot " + std::to_string(slot + 1)).c_str());
        expectSkinAt(shots[0], heads[slot], ("the head of slot " + std::to_string(slot + 1)).c_str());
    }
    expectSkinAt(shots[1], heads[6], "the face in the portrait step");
    ExpectCoatAt(shots[1], coats[6], "the shoulders below it");
}

// Character generation's custom path by the mouse, to its feats step: the
// title's New Game, a ready character tapped twice, Custom, the portrait
// step and its Accept, the abilities and the skills each with their
// Recommended and Accept, then the feats step, its Recommended and Accept.
// Every skill information box on the way is read and closed by its OK, a
// tutorial's message box by its OK.
class CustomPathTest : public WinMainTest {
protected:
    struct FeatsStep {
        bool done = false;
        int stage = 0;
        // Each information box's message and its number of rows, in order.
        std::vector<std::pair<std::int32_t, std::int32_t>> boxes;
        std::vector<std::uint16_t> chosen;
    };

    FeatsStep PlayToTheEndOfTheFeatsStep(std::int32_t slot)
    {
        Zel::SetBundleResourceFolder("");
        const GuiDisplay display;
        m_hooks.startTravellersGame = false;
        m_hooks.pumpMicroseconds = 100000;
        ControlClick click;
        int stage = 0;
        std::uint64_t stageFrame = 0;
        FeatsStep result;
        bool& featsDone = result.done;
        int& stageReached = result.stage;
        auto& boxes = result.boxes;
        auto& chosen = result.chosen;
        const auto top = [](CClientExoApp& client) { return client.GetGuiDirector()->GetTopModalPanel(); };
        const auto custom = [&](CClientExoApp& client) -> CQVGuiCustomPanel* {
            return dynamic_cast<CQVGuiCustomPanel*>(top(client));
        };
        m_hooks.step = [&] {
            CClientExoApp* const client = GetHostClient();
            if (featsDone || Zel::GetFramesDrawn() >= 900) {
                m_hooks.action = ScriptedHooks::Action::QuitMessage;
                return;
            }
            if (client == nullptr || client->GetGuiDirector() == nullptr || Zel::GetFramesDrawn() < stageFrame + 4)
                return;
            // A skill information box on top is read and closed first.
            if (auto* const box = dynamic_cast<CQVGuiSkillInfoBox*>(top(*client))) {
                if (click.Step(*box, box->GetOkButton())) {
                    boxes.emplace_back(box->GetMessage().GetText().GetStyle().GetStrRef(), box->GetList().GetItemCount());
                    stageFrame = Zel::GetFramesDrawn();
                }
                return;
            }
            // So is a message box (a tutorial's, a question's).
            if (auto* const message = dynamic_cast<CQVGuiMessageBox*>(top(*client))) {
                if (click.Step(*message, message->GetOkButton()))
                    stageFrame = Zel::GetFramesDrawn();
                return;
            }
            CQVGuiPanel* panel = nullptr;
            const CQVGuiControl* control = nullptr;
            switch (stage) {
            case 0:
                if (auto* const menu = dynamic_cast<CQVGuiMainMenu*>(client->GetCore()->mainMenu);
                    menu != nullptr && menu->IsInputEnabled())
                    panel = menu, control = &menu->GetNewGameButton();
                break;
            case 1:
            case 2:
                if (CQVGuiClassSelection* const selection = FindListedPanel<CQVGuiClassSelection>(*client))
                    panel = selection, control = &selection->GetClassButton(slot);
                break;
            case 3:
                if (auto* const choice = dynamic_cast<CQVGuiQuickOrCustomPanel*>(top(*client)))
                    panel = choice, control = &choice->GetCustomButton();
                break;
            case 4:
            case 6:
            case 9:
            case 12:
                // The custom steps' buttons: portrait, abilities, skills, feats.
                if (CQVGuiCustomPanel* const steps = custom(*client)) {
                    const std::int32_t step = stage == 4 ? 0 : stage == 6 ? 1 : stage == 9 ? 2 : 3;
                    if (steps->GetStep() == step)
                        panel = steps, control = &steps->GetSteps().GetStep(step).button;
                }
                break;
            case 5:
                if (auto* const portrait = dynamic_cast<CQVGuiPortraitCharGen*>(top(*client)))
                    panel = portrait, control = &portrait->GetAcceptButton();
                break;
            case 7:
            case 8:
                if (auto* const abilities = dynamic_cast<CQVGuiAbilitiesCharGen*>(top(*client)))
                    panel = abilities,
                    control = stage == 7 ? &abilities->GetPage().GetRecommended() : &abilities->GetPage().GetAccept();
                break;
            case 10:
            case 11:
                if (auto* const skills = dynamic_cast<CQVGuiSkillsCharGen*>(top(*client)))
                    panel = skills, control = stage == 10 ? &skills->GetPage().GetRecommended() : &skills->GetPage().GetAccept();
                break;
            case 13:
            case 14:
                if (auto* const feats = dynamic_cast<CQVGuiFeatsCharGen*>(top(*client))) {
                    if (stage == 14)
                        chosen = feats->GetChosenFeats();
                    panel = feats, control = stage == 13 ? &feats->GetPage().GetRecommended() : &feats->GetPage().GetAccept();
                }
                break;
            case 15:
                featsDone = custom(*client) != nullptr && custom(*client)->GetStep() == 4;
                return;
            default:
                return;
            }
            if (panel != nullptr && control != nullptr && click.Step(*panel, *control)) {
                ++stage;
                stageReached = stage;
                stageFrame = Zel::GetFramesDrawn();
            }
        };
        RunEntry(ScriptedHooks::Action::None);
        return result;
    }
};

// The first ready character's race and class grant no feat at level 1, so no
// granted-feats box comes up; the feats' Recommended lists what it chose in
// the skill information box with string 42256, and Accept ends the step.
TEST_F(CustomPathTest, TheFeatsStepShowsTheRecommendedFeatsByClicks)
{
    const FeatsStep step = PlayToTheEndOfTheFeatsStep(0);
    ASSERT_TRUE(step.done) << "the custom path stopped at stage " << step.stage;
    ASSERT_EQ(step.boxes.size(), 1u);
    EXPECT_EQ(step.boxes[0].first, 42256) << "the recommended feats";
    EXPECT_EQ(static_cast<std::size_t>(step.boxes[0].second), step.chosen.size());
    EXPECT_FALSE(step.chosen.empty()) << "Recommended chose the class's feats";
}

// The third ready character is a soldier, whose class grants Close Guard at
// level 1: the feats step opens on the granted-feats box (42258) listing it.
TEST_F(CustomPathTest, ASoldiersFeatsStepOpensOnTheBoxOfTheFeatItsClassGrants)
{
    const FeatsStep step = PlayToTheEndOfTheFeatsStep(2);
    ASSERT_TRUE(step.done) << "the custom path stopped at stage " << step.stage;
    ASSERT_FALSE(step.boxes.empty());
    EXPECT_EQ(step.boxes[0], std::make_pair(42258, 1)) << "the granted feat, alone";
}

} // namespace
