// The heads-up display on its layout: which layout a screen takes and how
// the touch frame is fitted to it, a layout that lacks tags, the notices,
// the message line, "Hide InGame GUI" and the pause indicator, and the
// party's portraits: their slots, their taps, their bars and tooltip and
// their effect markers.
#include <gtest/gtest.h>

#include <memory>

#include "client/CClientAppCore.h"
#include "client/CQVCCreature.h"
#include "client/CQVClientOptions.h"
#include "datatools/GuiHudData.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "../GuiDrawTestSupport.h"
#include "HudTestFixture.h"

namespace {

using Fit = CQVGuiMainInterface::ScreenFit;
using Edge = CQVGuiMainInterface::EdgeRule;
using Vertical = CQVGuiMainInterface::VerticalRule;

// The layout depends on the height alone, except that a wide screen from 768 to 959 takes the
// variant with a leading y. A wide screen of 767 already falls back to the plain short layout.
TEST(CQVGuiMainInterfaceFit, TheScreenHeightChoosesTheLayout)
{
    struct Case {
        std::int32_t height;
        bool wide;
        const char* layout;
    };
    // The heights sit on both sides of the limits, such as 1200 and 1199, or 768 and 767, so a
    // comparison that is off by one shows up.
    const Case cases[] = {{1536, false, "mipc216x12"}, {1200, false, "mipc216x12"}, {1199, false, "mipc212x10"},
                          {1024, false, "mipc212x10"}, {960, false, "mipc212x9"},   {768, true, "ymipc210x7"},
                          {768, false, "mipc210x7"},   {959, true, "ymipc210x7"},   {767, true, "mipc28x6"},
                          {640, false, "mipc28x6"}};
    for (const Case& c : cases)
        EXPECT_STREQ(CQVGuiMainInterface::ChooseLayoutName(c.height, c.wide), c.layout) << c.height << " " << c.wide;
}

TEST(CQVGuiMainInterfaceFit, TheTouchFrameMovesByTheScreensEdges)
{
    // One rectangle from the top right and one from the lower left, both given in the frame's own
    // 1024 x 768 coordinates.
    const CQVGuiExtent equipment{927, 0, 96, 96};
    const CQVGuiExtent moulding{6, 512, 104, 148};
    struct Case {
        const char* name;
        Fit fit;
        CQVGuiExtent rect;
        Edge edge;
        Vertical vertical;
        CQVGuiExtent fitted;
    };
    // At 960 x 640 each side gives up (1024 - 960) / 2 = 32 and (768 - 640) / 2 = 64, so the right
    // edge goes from 927 to 895 and the lower one from 512 to 448. Wider screens push the right
    // edge out by the whole difference: 1099 - 1024 = 75 gives 1002. With a notch, 50 of the 600
    // extra is held back, giving 1477. Sizes never change.
    const Case cases[] = {
        {"1024 wide moves nothing", Fit{1024, 768, false, false, 768}, equipment, Edge::Right, Vertical::Top,
         equipment},
        {"1024 wide, left", Fit{1024, 768, false, false, 768}, moulding, Edge::Left, Vertical::Bottom, moulding},
        {"960 x 640, right edge 32 left and 64 down", Fit{960, 640, true, false, 640}, equipment, Edge::Right,
         Vertical::Top, {895, 64, 96, 96}},
        {"960 x 640, left edge 32 right and 64 up", Fit{960, 640, true, false, 640}, moulding, Edge::Left,
         Vertical::Bottom, {38, 448, 104, 148}},
        {"wider tablet", Fit{1099, 768, false, false, 768}, equipment, Edge::Right, Vertical::Top, {1002, 0, 96, 96}},
        {"large phone, high on the right", Fit{1334, 750, true, false, 750}, equipment, Edge::Right, Vertical::Top,
         {1237, 39, 96, 96}},
        {"large notched phone", Fit{1624, 750, true, true, 750}, equipment, Edge::Right, Vertical::Top,
         {1477, 39, 96, 96}},
        {"large notched phone, left", Fit{1624, 750, true, true, 750}, moulding, Edge::Left, Vertical::Bottom,
         {106, 453, 104, 148}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQVGuiMainInterface::FitToScreen(c.rect, c.fit, c.edge, c.vertical), c.fitted) << c.name;
    // The three offsets apply to large phones; the signs matter, as the first is positive and the
    // others negative.
    const Fit phone{1334, 750, true, false, 750};
    EXPECT_EQ(phone.OffsetA(), 45);
    EXPECT_EQ(phone.OffsetB(), -21);
    EXPECT_EQ(phone.OffsetC(), -45);
    // The outer parentheses keep the commas inside the braces from splitting the macro's argument.
    EXPECT_EQ((Fit{960, 640, true, false, 640}.OffsetA()), 0) << "a small phone takes no offsets";
}

TEST_F(CQVGuiMainInterfaceTest, EveryTagIsBoundAndALayoutWithoutSomeLeavesThemOut)
{
    {
        // The inner block destroys this display before the screen size changes and a second one is
        // built.
        CQVGuiMainInterface hud(&Director());
        EXPECT_EQ(hud.GetLayoutName(), "mipc210x7");
        for (std::int32_t page = 0; page < CQVGuiMainInterface::kMenuButtons; ++page)
            EXPECT_TRUE(hud.IsBound(hud.GetMenuButton(page))) << page;
        // Party slots are counted from 1, while menu buttons and notifications count from 0.
        for (std::int32_t index = 1; index <= 4; ++index)
            EXPECT_TRUE(hud.IsBound(hud.GetPartySlot(index).portrait)) << index;
        EXPECT_TRUE(hud.IsBound(hud.GetPauseToggle()));
        EXPECT_TRUE(hud.IsBound(hud.GetNotification(8).label));
        // Type 6 is a gap in the numbering, so code that walks the types must expect an unbound
        // entry.
        EXPECT_FALSE(hud.GetNotification(6).bound) << "type 6 has no label";
        // The equipment button is fitted to the frame's top right.
        EXPECT_EQ(hud.GetMenuButton(0).GetExtent(), (CQVGuiExtent{927, 0, 96, 96}));
        EXPECT_EQ(hud.GetQuickSaveButton().GetExtent(), (CQVGuiExtent{807, 5, 69, 46}));
        EXPECT_EQ(hud.GetMenuButton(7).GetExtent().width, 0) << "the options' button takes no room";
        EXPECT_EQ(hud.GetMenuButton(0).GetBorder().GetStyle().GetFill(), CResName("ios_lbl_miequ"));
    }
    // The short screen takes the layout without them: nothing of theirs is
    // drawn, shown or placed, and the frame's work runs.
    Director().SetScreenSize(800, 600);
    CQVGuiMainInterface hud(&Director());
    // The in-game director is lent a display on the stack; it has to be set back to null before
    // the display goes out of scope.
    InGame().SetMainInterfacePanel(&hud);
    Party(3);
    EXPECT_EQ(hud.GetLayoutName(), "mipc28x6");
    EXPECT_FALSE(hud.IsBound(hud.GetMenuButton(0)));
    EXPECT_FALSE(hud.IsBound(hud.GetPartySlot(1).portrait));
    // The vitality bar exists in the short layout although its portrait does not, so each control
    // is bound by itself and not slot by slot.
    EXPECT_TRUE(hud.IsBound(hud.GetPartySlot(1).vitality));
    // Asks for a notice whose label this layout lacks; the check after the frame makes sure it
    // stays hidden.
    hud.ShowNotification(0);
    Director().AddPanel(&hud, 0, false);
    // Drawing has to happen between BeginFrame and EndFrame, and both Update and Draw must get
    // through with controls that were never bound.
    BeginFrame();
    hud.Update(0.1f);
    hud.Draw(0.1f);
    EndFrame();
    EXPECT_FALSE(hud.GetMenuButton(0).IsVisible());
    EXPECT_FALSE(hud.GetPartySlot(1).portrait.IsVisible());
    EXPECT_TRUE(hud.GetPartySlot(1).vitality.IsVisible());
    EXPECT_FALSE(hud.GetNotification(0).label.IsVisible());
    std::int32_t x = 0;
    std::int32_t y = 0;
    hud.PlacePauseIndicator(x, y, 100);
    EXPECT_EQ(y, 3) << "no equipment button to stand under";
    // Taken off the director for the same reason as the pointer below: the display dies at the end
    // of the test.
    Director().RemovePanel(&hud);
    InGame().SetMainInterfacePanel(nullptr);
}

TEST_F(CQVGuiMainInterfaceTest, NoticesShowForFourSecondsAndThePairedOnesHideEachOther)
{
    CQVGuiMainInterface hud(&Director());
    InGame().SetMainInterfacePanel(&hud);
    Party(1);
    const auto shown = [&hud](std::int32_t type) { return hud.GetNotification(type).label.IsVisible(); };
    // One step outside each end of the range, since the type is used as a bit number.
    hud.ShowNotification(-1);
    hud.ShowNotification(9);
    EXPECT_EQ(hud.GetShownNotifications(), 0) << "types outside 0-8 are ignored";
    struct Step {
        std::int32_t type;
        std::uint16_t shownAfter;
    };
    // Journal and credits stack; plot and stealth experience, and dark and
    // light shifts, take each other's place.
    const Step steps[] = {{0, 0x001}, {1, 0x003}, {2, 0x007}, {3, 0x00B}, {2, 0x007},
                          {4, 0x017}, {5, 0x027}, {7, 0x0A7}, {8, 0x1A7}};
    for (const Step& step : steps) {
        hud.ShowNotification(step.type);
        EXPECT_EQ(hud.GetShownNotifications(), step.shownAfter) << step.type;
        // The bit set and the labels are separate state, so all nine labels are compared with the
        // bits after every step.
        for (std::int32_t type = 0; type < 9; ++type)
            EXPECT_EQ(shown(type), (step.shownAfter & (1u << type)) != 0) << step.type << " then " << type;
    }
    BeginFrame();
    // Draw, not Update, runs the clock of the notices: 1.0 + 2.9 = 3.9 is still inside the four
    // seconds, and 0.2 more passes them.
    hud.Draw(1.0f);
    hud.Draw(2.9f);
    EXPECT_TRUE(shown(0)) << "still up after 3.9 s";
    hud.Draw(0.2f);
    EndFrame();
    EXPECT_EQ(hud.GetShownNotifications(), 0);
    EXPECT_FALSE(shown(0));
    InGame().SetMainInterfacePanel(nullptr);
}

TEST_F(CQVGuiMainInterfaceTest, TheMessageLineHoldsATimedMessageAndDropsMovesUnderThePlayersPause)
{
    CQVGuiMainInterface hud(&Director());
    InGame().SetMainInterfacePanel(&hud);
    Party(1);
    // Starts the member on a status other than the default, so the later check for 48208 shows
    // that the display wrote it.
    Core().party.SetMemberStatusStrRef(0, 42477);
    struct Case {
        std::uint32_t reference;
        bool dropped;
    };
    Core().SetPlayerPaused(1, 0);
    ASSERT_TRUE(Client().IsPlayerPaused());
    // The timed message 42478 has to stay last: it holds the line, so a message after it would be
    // refused for that reason and not for the pause.
    const Case underPause[] = {{42476, true}, {42477, true}, {47859, true}, {47915, false}, {42478, false}};
    for (const Case& c : underPause) {
        // Puts a known message on the line first, so a dropped one is recognised by 48208 still
        // being there.
        hud.ShowHudMessage(48208);
        hud.ShowHudMessage(c.reference);
        EXPECT_EQ(hud.GetHudMessageStrRef(), c.dropped ? 48208u : c.reference) << c.reference;
    }
    // Lifted before the next check, because 42476 is also dropped under the pause and the test
    // would not show that the timed message held it off.
    Core().SetPlayerPaused(0, 0);
    EXPECT_EQ(MessageText(hud), "Slipping by");
    EXPECT_FLOAT_EQ(hud.GetHudMessageSeconds(), 2.5f) << "42478 is timed";
    hud.ShowHudMessage(42476);
    EXPECT_EQ(hud.GetHudMessageStrRef(), 42478u) << "a second message waits for the timed one";
    // Half of the 2.5 seconds is left and the text is still opaque. With 0.5 left the alpha is
    // 0.4, which fits 0.5 / 1.25, a fade over the second half.
    hud.Update(1.25f);
    EXPECT_FLOAT_EQ(hud.GetCombatMessageLabel().GetText().GetStyle().GetAlpha(), 1.0f);
    hud.Update(0.75f);
    EXPECT_NEAR(hud.GetCombatMessageLabel().GetText().GetStyle().GetAlpha(), 0.4f, 0.01f) << "fading";
    // Brings the total to 2.6 seconds, just past the end of the message.
    hud.Update(0.6f);
    EXPECT_EQ(hud.GetHudMessageStrRef(), 48208u) << "the default returns after 2.5 s";
    EXPECT_EQ(MessageText(hud), "Standing Ready");
    EXPECT_EQ(Core().party.GetMemberStatusStrRef(0), 48208) << "through the controlled member's status";
    // -1 marks a message without a time limit, which the next message may replace.
    EXPECT_FLOAT_EQ(hud.GetHudMessageSeconds(), -1.0f);
    InGame().SetMainInterfacePanel(nullptr);
}

TEST_F(CQVGuiMainInterfaceTest, HidingTheInGameGuiHidesTheMenuAndRaisesThePauseIndicator)
{
    CQVGuiMainInterface hud(&Director());
    InGame().SetMainInterfacePanel(&hud);
    Party(1);
    std::int32_t x = 0;
    std::int32_t y = 0;
    // An update of no time refreshes what is visible without moving any timer.
    hud.Update(0.0f);
    EXPECT_TRUE(hud.GetMenuButton(2).IsVisible());
    EXPECT_TRUE(hud.GetQuickSaveButton().IsVisible());
    // The indicator is 120 wide and keeps 3 from the right edge: 1024 - 120 - 3 = 901. Below the
    // button, 96 high, it stands at 98.
    hud.PlacePauseIndicator(x, y, 120);
    EXPECT_EQ(y, 3 + 96 - 1) << "under the equipment button";
    EXPECT_EQ(x, 1024 - 120 - 3);
    Options().gameFlags |= CQVClientOptions::kHideInGameGuiBit;
    // The option is read during the update, so changing the flag alone hides nothing.
    hud.Update(0.0f);
    for (std::int32_t page = 0; page < CQVGuiMainInterface::kMenuButtons; ++page)
        EXPECT_FALSE(hud.GetMenuButton(page).IsVisible()) << page;
    EXPECT_FALSE(hud.GetMenuBackground().IsVisible());
    EXPECT_FALSE(hud.GetQuickSaveButton().IsVisible());
    EXPECT_FALSE(hud.GetHelpButton().IsVisible());
    EXPECT_FALSE(hud.GetUpperRightFrame().IsVisible());
    // With the equipment button hidden there is nothing to stay clear of, and the indicator moves
    // up to the margin of 3.
    hud.PlacePauseIndicator(x, y, 120);
    EXPECT_EQ(y, 3);
    // The complement is computed as an int, so it is cast back to the width of the flags.
    Options().gameFlags &= static_cast<std::uint16_t>(~CQVClientOptions::kHideInGameGuiBit);
    InGame().SetMainInterfacePanel(nullptr);
}

TEST_F(CQVGuiMainInterfaceTest, AMenuButtonOpensItsPageWithGuiInput)
{
    // The party is made before the panels here, unlike the tests that build a display of their
    // own.
    Party(1);
    ASSERT_EQ(Client().CreateInGamePanels(), 1);
    CQVGuiMainInterface& hud = *InGame().GetMainInterfacePanel();
    Director().AddPanel(&hud, 0, false);
    const CQVGuiExtent pack = hud.GetMenuButton(1).GetExtent();
    Director().WarpPointer(pack.left + pack.width / 2, pack.top + pack.height / 2);
    // The hover test checks that nothing lying over the button, such as the frame around it,
    // catches the pointer first.
    EXPECT_EQ(Director().HoverAtPointer(), &hud.GetMenuButton(1)) << "the pack's button takes the pointer";
    Director().RemovePanel(&hud);
    Tap(hud.GetMenuButton(1));
    EXPECT_TRUE(InGame().IsInGameMenuOpen());
    // The page number is the number of the button that opened it.
    EXPECT_EQ(InGame().GetCurrentMenuPage(), 1);
    EXPECT_EQ(Client().GetInputMode(), 2);
}

TEST_F(CQVGuiMainInterfaceTest, APartyOfTwoFillsTheFirstAndThirdPortraitsAndTheirTapsChooseOrOpen)
{
    Party(2);
    ASSERT_EQ(Client().CreateInGamePanels(), 1);
    CQVGuiMainInterface& hud = *InGame().GetMainInterfacePanel();
    // Two members take slots 1 and 3 and leave 2 and 4 empty, so a slot's number is not the
    // member's place in the party.
    hud.UpdatePartySlots();
    EXPECT_TRUE(hud.GetPartySlot(1).portrait.IsVisible());
    EXPECT_FALSE(hud.GetPartySlot(2).portrait.IsVisible());
    EXPECT_FALSE(hud.GetPartySlot(2).button.IsVisible());
    EXPECT_TRUE(hud.GetPartySlot(3).portrait.IsVisible());
    EXPECT_FALSE(hud.GetPartySlot(4).portrait.IsVisible());

    // Down, the companion cannot be chosen; up again, a tap on the third
    // portrait makes him the leader.
    m_members[1]->hitPoints = 0;
    Tap(hud.GetPartySlot(3).button);
    EXPECT_EQ(Core().party.GetMemberId(0), m_copies[0]->GetId()) << "a downed member is not chosen";
    m_members[1]->hitPoints = 20;
    Tap(hud.GetPartySlot(3).button);
    EXPECT_EQ(Core().party.GetMemberId(0), m_copies[1]->GetId());
    // Exactly one change: the refused tap before it must not have counted.
    EXPECT_EQ(Core().leaderChanged, 1);

    // The leader's portrait opens the character sheet with a level-up
    // waiting (no rules: every level is reached), else the equipment page
    // (a fallen leader raises no level).
    Party(2);
    ASSERT_TRUE(m_members[0]->GetStatistics().CanLevelUp());
    Tap(hud.GetPartySlot(1).button);
    EXPECT_EQ(InGame().GetCurrentMenuPage(), 2);
    // Closed before the next tap, so that the page found afterwards is the one that tap opened.
    InGame().CloseInGameMenu(0);
    m_members[0]->hitPoints = -5;
    // Checks the precondition, so that a change in the level rules fails here and not as a wrong
    // page below.
    ASSERT_FALSE(m_members[0]->GetStatistics().CanLevelUp());
    Tap(hud.GetPartySlot(1).button);
    EXPECT_EQ(InGame().GetCurrentMenuPage(), 0);
}

TEST_F(CQVGuiMainInterfaceTest, AMemberWithoutForceShowsAnEmptyBarAndNoForceLine)
{
    CQVGuiMainInterface hud(&Director());
    InGame().SetMainInterfacePanel(&hud);
    Party(1);
    m_copies[0]->GetStats().SetFirstName(CExoText("Odo"));
    m_copies[0]->GetStats().SetLastName(CExoText("Marl"));
    // The test depends on a member without Force points, so this is asserted before the bar is
    // looked at.
    ASSERT_EQ(m_members[0]->ComputeMaxForcePoints(), 0);
    hud.UpdatePartySlots();
    CQVGuiPartySlot& slot = hud.GetPartySlot(1);
    // The maximum is 1 and not 0, which gives the bar a range to divide by and still shows it
    // empty.
    EXPECT_EQ(slot.force.GetMaxValue(), 1);
    EXPECT_EQ(slot.force.GetCurrentValue(), 0);
    EXPECT_EQ(slot.vitality.GetCurrentValue(), 20);
    slot.button.BuildTooltipText();
    const std::string tip = slot.button.GetTooltipText().GetChars();
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(tip.rfind("Odo Marl\nVitality: 20/30\n", 0), 0u) << tip;
    EXPECT_EQ(tip.find("Resolve"), std::string::npos) << tip;
    EXPECT_NE(tip.find("\nRank: "), std::string::npos) << tip;
    // With Force points the line comes between vitality and level.
    slot.MaxForce = 8;
    slot.CurrentForce = 5;
    slot.button.BuildTooltipText();
    EXPECT_NE(std::string(slot.button.GetTooltipText().GetChars()).find("\nResolve: 5/8\nRank: "), std::string::npos);
    InGame().SetMainInterfacePanel(nullptr);
}

// The tops depend on the count, on whether the member leads and on the direction. Increases run
// downwards and reductions upwards, and a leader shows up to nine where the others stop at five.
TEST(CQVGuiPartySlotMarkers, TheLeaderShowsNineMarkersAndTheOthersFiveInSteps)
{
    struct Case {
        const char* name;
        std::int32_t count;
        bool leader;
        bool increase;
        std::vector<std::int32_t> tops;
    };
    // Twelve on the leader are cut to nine, from 1 to 1 + 8 * 5 = 41. Seven cover the same 40
    // pixels in six steps of 6, 7, 6, 7, 7 and 7. Small groups are centred on 40: three at 35, 40
    // and 45, two at 35 and 45.
    const Case cases[] = {
        {"twelve on the leader: nine, 5 apart from the top", 12, true, true, {1, 6, 11, 16, 21, 26, 31, 36, 41}},
        {"three on another: centred, 5 apart", 3, false, true, {35, 40, 45}},
        {"three reductions on another: centred, upward", 3, false, false, {45, 40, 35}},
        {"two on the leader: 10 apart", 2, true, true, {35, 45}},
        {"seven on another: five from the bottom", 7, false, false, {87, 82, 77, 72, 67}},
        {"seven on the leader: the steps after the first and third a pixel shorter", 7, true, true, {1, 7, 14, 20, 27, 34, 41}},
        {"none", 0, true, true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQVGuiPartySlot::MarkerTops(c.count, c.leader, c.increase, 40, 96), c.tops) << c.name;
}

} // namespace
