// The heads-up display's extras: the gamepad menu's rows and what they run,
// its captions by language, the help tour and the tutorial pages, the
// reticles' sizes, pulse and arrows, the minimap's fog and the floating
// texts' stacking and hiding.
#include <gtest/gtest.h>

#include <vector>

#include "client/CQVClientOptions.h"
#include "gui/frontend/CQVGuiOptionsFeedback.h"
#include "gui/frontend/OptionPanel.h"
#include "gui/ingame/CQVGamepadMenuIos.h"
#include "gui/ingame/CQVGuiHelpPanel.h"
#include "platform/DeviceServices.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/world/CQVSAreaMap.h"
#include "../../support/ScopedEnvironment.h"
#include "HudTestFixture.h"

namespace {

using Menu = CQVGuiMainInterface::CQVGamepadMenuIos;

// The fixture adds to CQVGuiMainInterfaceTest what these tests share: a HUD opened over a party of
// a given size, input sent straight to a panel, and the name of the help page on show. Tests that
// touch only static functions or a lone floating text use plain TEST below and need none of it.
class CQVGuiHudExtrasTest : public CQVGuiMainInterfaceTest {
protected:
    // The controller type and MapPageCountdown are not members of the fixture, so they would
    // outlive it. A test that stopped early with a countdown of 2 would leave the next test's HUD
    // refusing to open its menu. Both are put back before the base class takes its own part down.
    void TearDown() override
    {
        Zel::SetGameControllerType(Zel::kGameControllerNone);
        CQVGuiMainInterface::MapPageCountdown = 0;
        CQVGuiMainInterfaceTest::TearDown();
    }
    // The party has to exist before the panels are created, and CreateInGamePanels has to report 1
    // before the main interface panel can be fetched. The HUD is then added to the director, and
    // the tests that call this remove it again as their last step.
    CQVGuiMainInterface& StartHud(int members)
    {
        Party(members);
        EXPECT_EQ(Client().CreateInGamePanels(), 1);
        CQVGuiMainInterface& hud = *InGame().GetMainInterfacePanel();
        Director().AddPanel(&hud, 0, false);
        return hud;
    }
    // The event goes to the given panel directly, not through the director. A test that cares
    // which panel would really receive it checks GetTopModalPanel first.
    static void Press(CQVGuiPanel& panel, std::int32_t event) { panel.HandleInputEvent(event, true); }
    std::string PageImage(CQVGuiMainInterface& hud)
    {
        // A help page is told apart by the resource name that fills its image's border, so
        // comparing this string is enough to know which page is open.
        return hud.GetHelpPanel().GetPageImage().GetBorder().GetStyle().GetFill().GetText().GetChars();
    }
};

TEST_F(CQVGuiHudExtrasTest, TheGamepadMenuMovesPastStealthWrapsAndKeepsAPartyOfOnesLeader)
{
    CQVGuiMainInterface& hud = StartHud(1);
    Press(hud, GuiEvent::kEvent42);
    Menu& menu = hud.GetGamepadMenu();
    ASSERT_EQ(Director().GetTopModalPanel(), &menu) << "the menu button opens the menu";
    EXPECT_EQ(menu.SelectedRow, Menu::kMapRow);
    // With stealth not allowed, row 3 stays in the menu under its own image but cannot be
    // selected. The steps below rely on that when they go from row 2 to row 4.
    EXPECT_EQ(menu.StealthAllowed, 0);
    EXPECT_TRUE(menu.GetRowButton(0).IsHighlighted());
    EXPECT_EQ(menu.GetRowButton(3).GetBorder().GetStyle().GetFill(), CResName("ios_gpad_ste3"));
    EXPECT_FALSE(menu.GetFrame(1).IsVisible()) << "a party of one shows one portrait";
    struct Step {
        std::int32_t event;
        std::int32_t row;
    };
    // Up from the map row wraps to help; down from solo skips stealth.
    const Step steps[] = {{GuiEvent::kUp, 5}, {GuiEvent::kDown, 0}, {GuiEvent::kDown, 1}, {GuiEvent::kDown, 2},
                          {GuiEvent::kDown, 4}, {GuiEvent::kUp, 2},   {GuiEvent::kDown, 4}, {GuiEvent::kDown, 5},
                          {GuiEvent::kDown, 0}};
    // Each step starts from the row the one before it left, so the order of the table matters. The
    // selection runs 0, 5, 0, 1, 2, 4, 2, 4, 5, 0: row 3 is skipped in both directions, and both
    // ends wrap.
    for (const Step& step : steps) {
        Press(menu, step.event);
        EXPECT_EQ(menu.SelectedRow, step.row) << step.event;
    }
    // On the party row, left and right keep the only member leading.
    Press(menu, GuiEvent::kDown);
    ASSERT_EQ(menu.SelectedRow, Menu::kPartyRow);
    EXPECT_TRUE(menu.GetFrame(0).IsHighlighted());
    // With one member there is no other index to move to, so both directions leave index 0
    // selected and the same creature in party slot 0. The leaderChanged check after the loop makes
    // sure that no change of leader was recorded either.
    for (std::int32_t event : {GuiEvent::kRight, GuiEvent::kLeft}) {
        Press(menu, event);
        EXPECT_EQ(menu.PartyIndex, 0);
        EXPECT_EQ(Core().party.GetMemberId(0), m_copies[0]->GetId());
    }
    EXPECT_EQ(Core().leaderChanged, 0);
    // Cancel closes it.
    Press(menu, GuiEvent::kCancel);
    EXPECT_EQ(Director().HasPanel(&menu), 0);
    Director().RemovePanel(&hud);
}

TEST_F(CQVGuiHudExtrasTest, TheMenuButtonAgainOpensTheMapPageTwoUpdatesLaterAndTheRightArrowHandsTheLead)
{
    CQVGuiMainInterface& hud = StartHud(3);
    Press(hud, GuiEvent::kEvent42);
    Menu& menu = hud.GetGamepadMenu();
    // The last index is the member count less one, here 3 - 1 = 2. That is also why the third
    // portrait is visible.
    EXPECT_EQ(menu.LastPartyIndex, 2);
    EXPECT_TRUE(menu.GetPortrait(2).IsVisible());
    // One step down from the map row reaches the party row, where left and right choose a member
    // instead of a row.
    Press(menu, GuiEvent::kDown);
    Press(menu, GuiEvent::kRight);
    EXPECT_EQ(menu.PartyIndex, 1);
    // Slot 0 of the party is the leader. Moving the selection to index 1 puts the second creature
    // there without waiting for an accept.
    EXPECT_EQ(Core().party.GetMemberId(0), m_copies[1]->GetId()) << "the lead goes at once";
    EXPECT_TRUE(menu.GetFrame(1).IsHighlighted());

    // The same event means different things by receiver: the HUD opens the menu with it, while the
    // open menu closes itself and starts the countdown to the map page.
    Press(menu, GuiEvent::kEvent42);
    EXPECT_EQ(Director().HasPanel(&menu), 0);
    EXPECT_EQ(CQVGuiMainInterface::MapPageCountdown, 2);
    Press(hud, GuiEvent::kEvent42);
    EXPECT_EQ(Director().HasPanel(&menu), 0) << "no menu while the map page is on its way";
    // The countdown is in updates, not seconds: the first call takes it from 2 to 1 and nothing
    // opens, the second takes it to 0 and the in-game menu appears on page 6. Both halves are
    // checked, so opening an update early would fail as well.
    hud.Update(0.1f);
    EXPECT_FALSE(InGame().IsInGameMenuOpen());
    hud.Update(0.1f);
    EXPECT_TRUE(InGame().IsInGameMenuOpen());
    EXPECT_EQ(InGame().GetCurrentMenuPage(), 6);
    EXPECT_EQ(Client().GetInputMode(), 2);
    Director().RemovePanel(&hud);
}

TEST_F(CQVGuiHudExtrasTest, TheHelpRowOpensTheTourWhichTheMenuHandsItsPauseTo)
{
    CQVGuiMainInterface& hud = StartHud(1);
    // A known input mode is set before anything opens, because the end of the test expects exactly
    // this mode back after the help panel has switched it to 2.
    Client().SetInputMode(0, 1);
    Press(hud, GuiEvent::kEvent42);
    Menu& menu = hud.GetGamepadMenu();
    // The value is written by hand after the menu has opened, so that the 1 found in
    // HelpPausedBefore further down can be traced to the menu's field.
    menu.PausedBefore = 1;
    // From the map row, one step up wraps round to the help row, which saves walking down the
    // whole menu.
    Press(menu, GuiEvent::kUp);
    ASSERT_EQ(menu.SelectedRow, Menu::kHelpRow);
    Press(menu, GuiEvent::kAccept);
    EXPECT_EQ(Director().HasPanel(&menu), 0);
    ASSERT_EQ(Director().GetTopModalPanel(), &hud.GetHelpPanel());
    EXPECT_EQ(CQVGuiMainInterface::HelpPage, 0);
    EXPECT_EQ(CQVGuiMainInterface::HelpPausedBefore, 1) << "the menu's pause state goes to the help panel";
    EXPECT_EQ(Client().GetInputMode(), 2);
    // Without a controller the tour is three pages; accept turns them.
    const std::vector<std::string> tour = {"ios_help_1", "ios_help_2", "ios_help_3"};
    // The panel is checked to be on top before each page, then accept is pressed. The first two
    // presses turn the page and the third, on the last page, closes the panel, so the check after
    // the loop finds it gone.
    for (const std::string& page : tour) {
        ASSERT_EQ(Director().GetTopModalPanel(), &hud.GetHelpPanel());
        EXPECT_EQ(PageImage(hud), page);
        EXPECT_FALSE(hud.GetHelpPanel().GetHintImage().IsVisible());
        Press(hud.GetHelpPanel(), GuiEvent::kAccept);
    }
    EXPECT_EQ(Director().HasPanel(&hud.GetHelpPanel()), 0);
    EXPECT_EQ(Client().GetInputMode(), 0) << "the input mode comes back";
    Director().RemovePanel(&hud);
}

TEST_F(CQVGuiHudExtrasTest, AControllersTourHasAFourthPageAndTutorialPagesWaitForTheirOption)
{
    CQVGuiMainInterface& hud = StartHud(1);
    struct Case {
        int controller;
        const char* fourth;
    };
    // OpenHelp(0) starts at the first page and three turns lead to the fourth, whose image depends
    // on the kind of controller. One more turn closes the tour, so the next pass of the loop
    // starts with no help panel open.
    for (const Case& c : {Case{Zel::kGameControllerBasic, "ios_help_4"}, Case{Zel::kGameControllerExtended,
                                                                               "ios_help_4x"}}) {
        Zel::SetGameControllerType(c.controller);
        hud.OpenHelp(0);
        for (int page = 0; page < 3; ++page)
            hud.NextHelpPage();
        EXPECT_EQ(PageImage(hud), c.fourth);
        hud.NextHelpPage();
        EXPECT_EQ(Director().HasPanel(&hud.GetHelpPanel()), 0) << c.fourth;
    }
    // The operator ~ widens the bit to int, so the mask is cast back to the 16 bits of gameFlags
    // before it is applied. The other options keep their bits.
    Options().gameFlags &= static_cast<std::uint16_t>(~CQVClientOptions::kTutorialPopupsBit);
    hud.OpenHelp(5);
    EXPECT_EQ(Director().HasPanel(&hud.GetHelpPanel()), 0) << "no tutorial page with the option off";
    Options().gameFlags |= CQVClientOptions::kTutorialPopupsBit;
    // Page 5 lies past the four tour pages, numbered 0 to 3, and is the second tutorial page,
    // hence ios_tut_2. It stands alone: it shows the hint image, which the tour hides, and the
    // next turn closes it instead of going on to page 6.
    hud.OpenHelp(5);
    EXPECT_EQ(PageImage(hud), "ios_tut_2");
    EXPECT_TRUE(hud.GetHelpPanel().GetHintImage().IsVisible());
    hud.NextHelpPage();
    EXPECT_EQ(Director().HasPanel(&hud.GetHelpPanel()), 0) << "a tutorial page closes on the first tap";
    Director().RemovePanel(&hud);
}

TEST(CQVGuiHudExtras, CaptionsAndPageNamesFollowTheLanguageAndTheScreen)
{
    std::string file;
    for (const char* language : {"en", "fr", "it", "de", "es"}) {
        for (int row = 0; row < 6; ++row)
            file += std::string(language) + std::to_string(row) + "\r\n";
    }
    const TextTable table = ReadTextTable(file, true);
    {
        // The braces around this block end the French setting before the English one is made, so
        // the two never overlap.
        const Zel::Test::ScopedEnvironment french("LANGUAGE", "fr");
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(Menu::CaptionOf(table, row), CExoText(("fr" + std::to_string(row)).c_str()));
        EXPECT_EQ(CQVGuiMainInterface::HelpImageName(1, false, 1024), "ios_help_2fr");
    }
    const Zel::Test::ScopedEnvironment english("LANGUAGE", "en");
    EXPECT_EQ(Menu::CaptionOf(table, 5), CExoText("en5"));
    // A table of one line has no row 3. The answer is an empty text rather than a read past the
    // last line.
    EXPECT_EQ(Menu::CaptionOf(ReadTextTable("one\n", true), 3), CExoText()) << "past the end";
    struct Case {
        std::int32_t page;
        bool phone;
        std::int32_t width;
        const char* name;
    };
    // The width picks a suffix only on a phone, and only for some pages: page 1 gets z at 1334, w
    // at 1136 and n at 960 but none at 1024, while page 0 keeps its plain name even at 1334. Page
    // 7 is the last with an image, so page 8 gives an empty name.
    const Case cases[] = {{1, true, 1334, "ios_help_2z"}, {1, true, 1136, "ios_help_2w"}, {1, true, 1024, "ios_help_2"},
                          {1, true, 960, "ios_help_2n"},  {0, true, 1334, "ios_help_1"},  {1, false, 1334, "ios_help_2"},
                          {7, false, 1024, "ios_tut_4"},  {8, false, 1024, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(CQVGuiMainInterface::HelpImageName(c.page, c.phone, c.width), c.name) << c.page << " " << c.width;
}

TEST(CQVGuiHudExtras, ReticlesShrinkWithDistancePulseInCombatAndPointFromTheMargin)
{
    struct Size {
        bool creature;
        float metres;
        std::int32_t size;
    };
    // ReticleSize takes the squared distance, so 10 metres goes in as 100. Near by, both kinds are
    // 64; farther off a creature's reticle shrinks faster, to 55 against 58 at 10 metres and 16
    // against 32 at 30. The case at 45 metres shows that 16 is the floor for creatures.
    for (const Size& c : {Size{true, 4.0f, 64}, Size{false, 4.0f, 64}, Size{true, 10.0f, 55}, Size{false, 10.0f, 58},
                          Size{true, 30.0f, 16}, Size{false, 30.0f, 32}, Size{true, 45.0f, 16}})
        EXPECT_EQ(CQVGuiMainInterface::ReticleSize(c.creature, c.metres * c.metres), c.size) << c.metres;

    // A negative value stands for a pulse that has not begun. The first call starts it at the full
    // 64 and uses up none of its 0.1 seconds; after that the extra size falls evenly over half a
    // second, so 0.25 seconds leaves 32 and another 0.25 leaves 0. The caller keeps the value
    // between calls.
    float pulse = -1.0f;
    EXPECT_EQ(CQVGuiMainInterface::AdvanceCombatPulse(pulse, 0.1f), 64) << "starts 64 larger";
    EXPECT_EQ(CQVGuiMainInterface::AdvanceCombatPulse(pulse, 0.25f), 32);
    EXPECT_EQ(CQVGuiMainInterface::AdvanceCombatPulse(pulse, 0.25f), 0);
    EXPECT_EQ(pulse, 0.0f);
    EXPECT_EQ(CQVGuiMainInterface::AdvanceCombatPulse(pulse, 0.1f), 0) << "normal after half a second";

    // The extent is left, top, width and height, so its right edge is at 900 and its bottom at
    // 680. The expected places below are worked out from these edges.
    const CQVGuiExtent m{100, 80, 800, 600};
    struct Place {
        const char* name;
        std::int32_t sx;
        std::int32_t sy;
        bool behind;
        CQVGuiExtent rect;
        float rotation;
        bool arrow;
    };
    // Inside, the 56 wide reticle is centred on the point: 500 - 28 = 472. Near an edge, a 32 wide
    // arrow is pinned to it: 900 - 32 = 868 on the right, 680 - 32 = 648 at the bottom. A point
    // out on two sides points sideways. Behind the camera the point is mirrored on the 1024 x 768
    // screen and sent to a side edge: (700, 200) becomes (324, 568), so the arrow sits on the left
    // at 568 - 16 = 552.
    const Place places[] = {
        {"inside", 500, 400, false, {472, 372, 56, 56}, 0.0f, false},
        {"left of the band", 110, 400, false, {100, 384, 32, 32}, 0.0f, true},
        {"right and above", 890, 90, false, {868, 80, 32, 32}, 180.0f, true},
        {"above", 500, 90, false, {484, 80, 32, 32}, 270.0f, true},
        {"below", 500, 670, false, {484, 648, 32, 32}, 90.0f, true},
        {"behind on the right", 700, 200, true, {100, 552, 32, 32}, 0.0f, true},
        {"behind, left, above the band", 100, 90, true, {868, 648, 32, 32}, 180.0f, true},
    };
    for (const Place& c : places) {
        const CQVGuiMainInterface::ReticlePlace place =
            CQVGuiMainInterface::PlaceInMargin(m, c.sx, c.sy, c.behind, 56, 1024, 768);
        EXPECT_EQ(place.rect, c.rect) << c.name;
        EXPECT_EQ(place.rotation, c.rotation) << c.name;
        EXPECT_EQ(place.arrow, c.arrow) << c.name;
    }
}

// The dots the fog draws: one per unexplored cell of the view's reach.
struct Dot {
    // Positions are fractions of the view's size, not pixels, and can be negative for a dot that
    // begins left of the view or above it.
    float x;
    float y;
    bool operator==(const Dot&) const = default;
};

std::vector<Dot> FogDots(const std::vector<std::uint32_t>& words, std::int32_t columns, std::int32_t rows,
                         const CQVGuiExtent& map, std::int32_t view)
{
    std::vector<Dot> dots;
    // The word count is passed with the pointer so that the walk knows where the grid's data ends.
    // The view is square here, and the two sizes handed to the callback are ignored because the
    // tests look at positions only.
    CQVGuiMainInterface::ForEachMinimapFogCell(words.data(), static_cast<std::int32_t>(words.size()), columns, rows,
                                               map, view, view, [&dots](float x, float y, float, float) {
                                                   dots.push_back({x, y});
                                               });
    return dots;
}

TEST(CQVGuiHudExtras, TheFogCoversOnlyUnexploredCellsWithinTheGridsWords)
{
    // An 8 x 2 grid (rows of nine bits) of 55 x 128 cells, all explored but
    // the cell at column 1, row 1 (bit 10).
    const std::vector<std::uint32_t> words = {0x7FFFFFFu & ~(1u << 10)};
    // Column 1 starts at pixel 55 and row 1 at pixel 128. The dot is set back by two cells each
    // way, 110 and 256 pixels, and the result is divided by the view's 440.
    const std::vector<Dot> one = FogDots(words, 8, 2, {0, 0, 440, 256}, 440);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(one[0].x, (55.0f - 110.0f) / 440.0f);
    EXPECT_FLOAT_EQ(one[0].y, (128.0f - 256.0f) / 440.0f);
    // The map moved so that only its last 55 pixels are in the view: the
    // dot's column lies beyond the two cells of margin.
    EXPECT_TRUE(FogDots(words, 8, 2, {-385, 0, 440, 256}, 55).empty());
    // Here the cell starts at 55 - 165 = -110, exactly two cells left of the view, and still
    // counts. In the case before it starts at 55 - 385 = -330, six cells away, and is dropped.
    EXPECT_EQ(FogDots(words, 8, 2, {-165, 0, 440, 256}, 55).size(), 1u) << "within the margin";
    // No rows, or no columns: nothing, whatever the words.
    EXPECT_TRUE(FogDots({0u}, 440, 0, {0, 0, 440, 256}, 128).empty());
    // A word of 0 marks its cells as unexplored, so these two calls would draw dots if a zero
    // count did not stop them first.
    EXPECT_TRUE(FogDots({0u}, 0, 256, {0, 0, 440, 256}, 128).empty());
    // A grid shorter than its cells: the bits past its one word are not
    // read, their cells fogged.
    const std::vector<Dot> short_ = FogDots({0xFFFFFFFFu}, 8, 8, {0, 0, 440, 256}, 440);
    // An 8 x 8 grid is walked as 9 x 9 = 81 cells. The single word accounts for 32 of them, all
    // explored, which leaves 49 dots.
    EXPECT_EQ(short_.size(), 9u * 9u - 32u);
}

TEST_F(CQVGuiHudExtrasTest, TheMinimapTakesTheAreasChartAndFollowsItsOptionAtOnceFromTheFeedbackPanel)
{
    CQVGuiMainInterface& hud = StartHud(1);
    m_server->GetCore()->module = std::make_unique<CQVSModule>();
    CQVSModule& module = *m_server->GetModule();
    module.GetAreaMap().Initialize(1, 40, 0, 0, 0, 440, 256, 0.0f, 24.0f, 24.0f, 0.0f, 1);
    // The area is a local object and the module is given its address. That is why the test clears
    // the current area and resets the module before it returns. The area's name is also what the
    // chart's name is built from: lbl_map followed by tw_test.
    CQVSArea area(CResName("tw_test"), 0, kInvalidObjectId);
    module.SetCurrentArea(&area);
    BeginFrame();
    hud.Draw(0.1f);
    EndFrame();
    EXPECT_EQ(hud.GetMinimapLabel().GetBorder().GetStyle().GetFill(), CResName("lbl_maptw_test"));
    EXPECT_TRUE(hud.IsMinimapBorderVisible());
    EXPECT_TRUE(hud.GetMinimapButton().IsVisible());
    // Changing the flag alone does nothing to the HUD until its next Draw, which reads the option.
    // The feedback panel further down has to work without that draw.
    Options().gameFlags &= static_cast<std::uint16_t>(~CQVClientOptions::kMiniMapBit);
    BeginFrame();
    hud.Draw(0.1f);
    EndFrame();
    EXPECT_FALSE(hud.IsMinimapBorderVisible()) << "the option off hides the border";
    EXPECT_FALSE(hud.GetMinimapButton().IsVisible());
    // The feedback panel's minimap box shows and hides it at once, before
    // any frame is drawn.
    CQVGuiOptionsFeedback* const feedback = OptionPanel::Open<CQVGuiOptionsFeedback>(&Director());
    ASSERT_NE(feedback, nullptr);
    CQVGuiControl& miniMap = *feedback->GetOptionList().GetItem(CQVGuiOptionsFeedback::kMiniMapRow);
    // The option is off at this point, so the first accept turns the box on and the second turns
    // it off again. No Draw comes between the presses and the checks, so the panel itself must
    // have updated the HUD.
    miniMap.HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_TRUE(hud.IsMinimapBorderVisible());
    miniMap.HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_FALSE(hud.IsMinimapBorderVisible());
    Director().DeletePanel(feedback, false);
    Options().gameFlags |= CQVClientOptions::kMiniMapBit;
    module.SetCurrentArea(nullptr);
    m_server->GetCore()->module.reset();
    Director().RemovePanel(&hud);
}

TEST(CQVGuiHudExtras, ASixthTextPushesOutTheOldestAndACreatureBehindTheCameraHidesItsTexts)
{
    // A Sight says where the text's owner is on the screen and whether it is in front of the
    // camera. The test fills it in by hand, so no camera or creature is needed.
    CQVGuiFloatyText::Sight front;
    front.known = true;
    front.creature = true;
    front.inFront = true;
    front.x = 300;
    front.y = 200;
    CQVGuiFloatyText text(0x21, CExoText("12"), Vector{1.0f, 0.0f, 0.0f}, 2.0f);
    text.PlaceOver(front);
    // The owner's point (300, 200) puts the box's left edge 100 to its left and its bottom 32
    // above it. The later positions are compared with this one.
    const CQVGuiExtent placed = text.GetExtent();
    EXPECT_EQ(placed.left, 200);
    EXPECT_EQ(placed.top + placed.height, 168);
    CQVGuiFloatyText::Sight moved = front;
    moved.x += 10;
    moved.y -= 4;
    // The text moves by as much as its owner did, 10 right and 4 up. Half a second of its two has
    // passed, so its alpha is 1.5 / 2 = 0.75.
    ASSERT_TRUE(text.Update(0.5f, moved));
    EXPECT_EQ(text.GetExtent().left, 210);
    EXPECT_EQ(text.GetExtent().top, placed.top - 4);
    EXPECT_FLOAT_EQ(text.GetText().GetStyle().GetAlpha(), 0.75f);
    CQVGuiFloatyText::Sight behind = moved;
    behind.inFront = false;
    // A hidden text keeps its last position, but its time goes on. The four updates of 0.5
    // seconds, this one included, add up to the 2 seconds after which Update returns false.
    ASSERT_TRUE(text.Update(0.5f, behind)) << "behind the camera it hides, not ends";
    EXPECT_FALSE(text.IsVisible());
    EXPECT_EQ(text.GetExtent().left, 210);
    ASSERT_TRUE(text.Update(0.5f, moved));
    EXPECT_TRUE(text.IsVisible());
    EXPECT_FALSE(text.Update(0.5f, moved)) << "its time is up";
}

TEST_F(CQVGuiHudExtrasTest, FloatingTextsOverOneObjectStackFiveHigh)
{
    CQVGuiMainInterface& hud = StartHud(1);
    // The limit of five counts per object. Texts 2 to 6 stay over the first object and the one
    // over the second is added to them, which makes six in the list, oldest first.
    for (int n = 1; n <= 6; ++n)
        hud.AddFloatyText(0x21, CExoText(std::to_string(n).c_str()), Vector{1.0f, 1.0f, 1.0f}, 3.0f);
    hud.AddFloatyText(0x22, CExoText("other"), Vector{1.0f, 1.0f, 1.0f}, 3.0f);
    const auto& texts = hud.GetFloatyTexts();
    ASSERT_EQ(texts.size(), 6u) << "the sixth pushes the first out";
    EXPECT_EQ(texts[0]->GetText().GetStyle().GetText(), CExoText("2"));
    const std::int32_t line = texts[4]->GetExtent().height;
    ASSERT_GT(line, 0);
    // StackCount is a text's place in its stack counted from the newest: 5 for the oldest, 2 for
    // the one next to the newest. Each older text sits one text height above the one that followed
    // it, and the text over the other object starts its own stack at 1.
    for (std::size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(texts[index]->StackCount, 5 - index);
        EXPECT_EQ(texts[index]->GetExtent().top, texts[index + 1]->GetExtent().top - line) << "a line above";
    }
    EXPECT_EQ(texts[5]->StackCount, 1);
    // One long update is enough to end them all, since 3.5 seconds is more than the 3 each was
    // given.
    hud.Update(3.5f);
    EXPECT_TRUE(hud.GetFloatyTexts().empty()) << "their time runs out";
    Director().RemovePanel(&hud);
}

} // namespace
