// The powers, feats and skills debug menu: its pages (only the player's
// named powers), the powers and feats it gives with those they need (each
// once, so chains that come back to themselves end), the rank it sets, and
// its way back from a page and off the screen.
#include "gui/frontend/CQVGuiPowersFeatsSkillsDebugMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DebugMenuFixture.h"
#include "client/CheatConsoleCommands.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/ConsoleCommands.h"
#include "support/AliasedFolderFixture.h"

namespace Zel::Test {
namespace {

class PowersFeatsSkillsDebugMenuTest : public DebugMenuFixture {
protected:
    static constexpr std::uint8_t kWarden = 3;

    void SetUp() override
    {
        DebugMenuFixture::SetUp();
        // A warden with force enough for any power he knows.
        Statistics().Classes[0].ClassId = kWarden;
        Statistics().CurrentForce = 100;
    }

    CQVGuiPowersFeatsSkillsDebugMenu& Menu() { return *Panels().powersFeatsSkillsDebugMenu; }
    // The entry of the caption on the menu's page chosen by the accept key.
    void Choose(const std::string& caption)
    {
        const std::vector<std::string> captions = Captions(Menu().GetList());
        const auto at = std::find(captions.begin(), captions.end(), caption);
        ASSERT_NE(at, captions.end()) << caption;
        Menu().GetList().SetSelectedIndex(static_cast<std::int32_t>(at - captions.begin()), false);
        Menu().HandleInputEvent(GuiEvent::kAccept, true);
    }
    void Open(const std::string& page)
    {
        InGame().ShowPowersFeatsSkillsDebugMenu();
        ASSERT_EQ(m_director->GetTopModalPanel(), &Menu());
        Choose(page);
    }
    std::vector<std::uint32_t> KnownPowers() { return Statistics().Classes[0].KnownSpells[0]; }
};

TEST_F(PowersFeatsSkillsDebugMenuTest, PagesListThePlayersNamedPowersEverySkillAndEveryPresentFeat)
{
    ASSERT_EQ(Menu().GetPage(), CQVGuiPowersFeatsSkillsDebugMenu::kMainPage);
    EXPECT_EQ(Captions(Menu().GetList()), (std::vector<std::string>{"Add Power", "Add Skill", "Add Feat"}));
    EXPECT_EQ(Menu().GetList().GetSelectedIndex(), 0);
    EXPECT_EQ(std::string(Menu().GetBuildLabel().GetText().GetStyle().GetText().GetChars()).rfind("Build: ", 0), 0u);

    struct Case {
        const char* page;
        std::int32_t number;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        // The nameless power and the one of user type 2 are left out.
        {"Add Power", CQVGuiPowersFeatsSkillsDebugMenu::kPowersPage,
         {"Add Calm Mind", "Add Dark Grip", "Add Sense Danger", "Add Mend", "Add Tide Call", "Add Tide Turn"}},
        {"Add Skill", CQVGuiPowersFeatsSkillsDebugMenu::kSkillsPage,
         {"Add Insight", "Add Tinkering", "Add Sneaking", "Add Awareness", "Add Persuasion", "Add Field Medicine",
          "Add Lockwork", "Add Salvage"}},
        // Row 3 has no name and is no feat.
        {"Add Feat", CQVGuiPowersFeatsSkillsDebugMenu::kFeatsPage,
         {"Add Close Guard", "Add Steady Aim", "Add Swift Step", "Add Iron Grip", "Add Keen Mind", "Add Tide Grip",
          "Add Tide Hold", "Add Deep Grip"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.page);
        Open(test.page);
        EXPECT_EQ(Menu().GetPage(), test.number);
        EXPECT_EQ(Captions(Menu().GetList()), test.entries);
        EXPECT_EQ(Menu().GetList().GetSelectedIndex(), 0);
        EXPECT_NE(Menu().GetList().GetListFlags() & CQVGuiListBox::kLooping, 0u);
        Menu().HandleInputEvent(GuiEvent::kCancel, true);
        Menu().HandleInputEvent(GuiEvent::kCancel, true);
        EXPECT_FALSE(OnScreen(&Menu()));
    }
}

TEST_F(PowersFeatsSkillsDebugMenuTest, APowerComesAfterThoseItNeedsThatTheCreatureCannotUse)
{
    Statistics().AddKnownSpell(0, 2);
    Open("Add Power");
    Choose("Add Mend");
    // Mend needs Calm Mind and Sense Danger; Sense Danger is known.
    EXPECT_EQ(KnownPowers(), (std::vector<std::uint32_t>{2, 0, 3}));
    EXPECT_FALSE(OnScreen(&Menu()));
    EXPECT_EQ(Menu().GetPage(), CQVGuiPowersFeatsSkillsDebugMenu::kMainPage);
    EXPECT_EQ(m_client.GetInputMode(), CClientAppCore::kInputModeGame);

    // Two powers that need each other are both learnt, once.
    Open("Add Power");
    Choose("Add Tide Call");
    EXPECT_EQ(KnownPowers(), (std::vector<std::uint32_t>{2, 0, 3, kTideTurn, kTideCall}));
}

TEST_F(PowersFeatsSkillsDebugMenuTest, AFeatComesAfterTheFeatsItNeedsThatTheCreatureLacks)
{
    struct Case {
        const char* name;
        const char* entry;
        std::vector<std::uint16_t> bonus;
        std::vector<std::uint16_t> learnt;
    };
    const Case cases[] = {
        {"the missing first prerequisite first", "Add Iron Grip", {}, {kSteadyAim, kIronGrip}},
        {"a held prerequisite is not added again", "Add Iron Grip", {kSteadyAim}, {kIronGrip}},
        {"both prerequisites, depth first", "Add Deep Grip", {}, {kSteadyAim, kIronGrip, 0, kDeepGrip}},
        {"feats that need each other end", "Add Tide Grip", {}, {kTideHold, kTideGrip}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Statistics().FeatList.clear();
        Statistics().BonusFeatList = test.bonus;
        Open("Add Feat");
        Choose(test.entry);
        EXPECT_EQ(Statistics().FeatList, test.learnt);
        EXPECT_FALSE(OnScreen(&Menu()));
    }
}

TEST_F(PowersFeatsSkillsDebugMenuTest, ASkillTakesTheTotalLevelPlusThreeHeldToTheHighestRank)
{
    struct Case {
        std::uint8_t classes;
        std::uint8_t firstLevel;
        std::uint8_t secondLevel;
        std::int8_t rank;
    };
    for (const Case& test : {Case{1, 5, 0, 8}, Case{2, 3, 2, 8}, Case{2, 100, 100, 127}}) {
        SCOPED_TRACE(testing::Message() << int{test.firstLevel} << " and " << int{test.secondLevel});
        Statistics().ClassCount = test.classes;
        Statistics().Classes[0].ClassLevel = test.firstLevel;
        Statistics().Classes[1].ClassLevel = test.secondLevel;
        Statistics().SetSkillRank(2, 20);
        Open("Add Skill");
        Choose("Add Sneaking");
        EXPECT_EQ(Statistics().GetSkillRank(2, nullptr, 1), test.rank);
    }
}

TEST_F(PowersFeatsSkillsDebugMenuTest, CancelLeavesAPageThenTheMenuAndMovesSound)
{
    Open("Add Power");
    m_sounds->TakeSounds();
    for (const std::int32_t event : {GuiEvent::kDown, GuiEvent::kStickDown, GuiEvent::kUp, GuiEvent::kStickUp})
        Menu().HandleInputEvent(event, true);
    Menu().HandleInputEvent(GuiEvent::kDown, false);
    // The menu's sound, then the focus sound of the entry the list moves to.
    EXPECT_EQ(m_sounds->TakeSounds(), std::vector<std::int32_t>(8, 1));

    Menu().HandleInputEvent(GuiEvent::kCancel, true);
    EXPECT_EQ(Menu().GetPage(), CQVGuiPowersFeatsSkillsDebugMenu::kMainPage);
    EXPECT_TRUE(OnScreen(&Menu()));
    EXPECT_EQ(m_client.GetInputMode(), CClientAppCore::kInputModeGui);
    Menu().HandleInputEvent(GuiEvent::kBack, true);
    EXPECT_FALSE(OnScreen(&Menu()));
    EXPECT_EQ(m_client.GetInputMode(), CClientAppCore::kInputModeGame);

    // Without the player's creature a choice changes nothing but still
    // closes the menu.
    m_server->GetPlayers().front()->SetControlledCreature(kInvalidObjectId);
    Open("Add Feat");
    Choose("Add Close Guard");
    EXPECT_TRUE(Statistics().FeatList.empty());
    EXPECT_FALSE(OnScreen(&Menu()));
    EXPECT_EQ(Menu().GetPage(), CQVGuiPowersFeatsSkillsDebugMenu::kMainPage);
}

// The console's commands show the menus only while cheats are on.
TEST_F(PowersFeatsSkillsDebugMenuTest, TheConsoleCommandsShowTheMenusOnlyWithCheatsOn)
{
    InstallCheatConsoleCommands();
    CQVGuiPanel* const modules = Panels().loadModuleDebugMenu.get();
    for (const char* cheats : {"0", "2", "1"}) {
        SCOPED_TRACE(cheats);
        ASSERT_TRUE(CExoSettingsFile().WriteEntry(CExoText(cheats), CExoText(kSettingsFileName),
                                                  CExoText("Game Options"), CExoText("EnableCheats")));
        ExecuteCommandLine("powermenu");
        ExecuteCommandLine("modulemenu");
        const bool on = std::string(cheats) == "1";
        EXPECT_EQ(OnScreen(&Menu()), on);
        EXPECT_EQ(OnScreen(modules), on);
        EXPECT_EQ(m_director->GetTopModalPanel() == modules, on);
    }
    EXPECT_EQ(m_client.GetInputMode(), CClientAppCore::kInputModeGui);
    RemoveCheatConsoleCommands();
    std::filesystem::remove(DevicePath(kSettingsFileName));
}

} // namespace
} // namespace Zel::Test
