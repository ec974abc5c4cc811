// The galaxy map on its layout and the "Planetary" rows: which planets show
// and can be chosen by the party state, the stepping between them, taps on
// their buttons, and accepting, which runs the travel script and closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/GuiFixture.h"
#include "client/CClientAppCore.h"
#include "datatools/GuiScreensData.h"
#include "datatools/InGameScreensData.h"
#include "datatools/TwoDABuilder.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/ingame/CQVGuiInGameGalaxyMap.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVScriptGlobals.h"
#include "server/app/CServerExoApp.h"
#include "support/ScopedRules.h"

namespace Zel::Test {
namespace {

// Checks the galaxy map panel against the planets held in the server's party state. The fixture
// writes a 16-row planet table with its strings, a travel script and a layout with a button for
// each tagged row, then starts the server and the in-game panels on them. The tests set planets
// with Offer, open the map with ShowGalaxyMap, send it input and compare the party's selected
// planet with what the panel shows. The global named here is counted up by the script, so Travels
// tells how often accepting ran it.
constexpr const char* kTravelsGlobal = "Travels";

class GalaxyMapTest : public GuiFixture {
protected:
    // The order matters: tables, strings, script, catalogue and layout are files that have to lie
    // in the folder before the rules, the server and the panels come up.
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Rows 0-15: a button for every row but 5; row 5 keeps its texts.
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::TwoDATable& planets = set.tables["planetary"].table;
        std::vector<std::string> tags;
        for (std::size_t row = 0; row < 16; ++row) {
            // Button names follow the row and not the place in the list: with row 5 left out, the
            // sixth tag is BTN_PLANET6.
            const std::string tag = row == 5 ? "" : "BTN_PLANET" + std::to_string(row);
            if (!tag.empty())
                tags.push_back(tag);
            // Four stars are the 2DA form of an empty cell. Row 7 refers to the strings 907 and
            // 957, while row 2 has the description reference 0.
            DataTools::SetCells(planets, row,
                                {{"GUITag", tag.empty() ? "****" : tag},
                                 {"Icon", "planet_icon"},
                                 {"Model", "****"},
                                 {"Name", std::to_string(900 + row)},
                                 {"Description", row == 2 ? "0" : std::to_string(950 + row)}});
        }
        WriteRuleTables(m_folder, set);
        DataTools::TlkFileSpec talk;
        // String 952 is written too although row 2 does not refer to it, so an empty description
        // for planet 2 comes from its reference 0 and not from a missing string.
        for (std::uint32_t row = 0; row < 16; ++row) {
            DataTools::SetTlkString(talk, 900 + row, "World " + std::to_string(row));
            DataTools::SetTlkString(talk, 950 + row, "About world " + std::to_string(row));
        }
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "galaxytalk.tlk", DataTools::BuildTlk(talk), &error)) << error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "k_sup_galaxymap.zqp",
                                             DataTools::CountingScript(kTravelsGlobal), &error))
            << error;
        DataTools::TwoDATable catalogue{{"Name", "Type"}, {}, {}};
        // The catalogue, the script and Travels have to use the same name and the number type, or
        // the count would not be found.
        catalogue.rows.push_back({"0", {kTravelsGlobal, "NUMBER"}});
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "globalcat.2da", DataTools::BuildTextTwoDA(catalogue), &error))
            << error;
        AddLayout("galaxymap", DataTools::GalaxyMapLayout(tags));
        ASSERT_TRUE(m_talk.OpenFile(CExoText(kAlias) + CExoText(":galaxytalk"), 0));
        SetTlkTable(&m_talk);
        // Made after the strings and before the server. TearDown takes the three down in the
        // opposite order.
        m_rules = std::make_unique<ScopedRules>();

        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_server->GetScriptGlobals()->LoadCatalogue(CResName("globalcat"));
        // The core only borrows the fixture's director, so TearDown has to clear this pointer
        // before the fixture goes.
        Core().guiDirector = m_director.get();
        Core().StartInGameGuiDirector();
        ASSERT_EQ(m_client.CreateInGamePanels(), 1);
    }
    void TearDown() override
    {
        // The in-game director goes while the server still exists, because its map panel works on
        // the server's party state.
        Core().DeleteInGameGuiDirector();
        Core().guiDirector = nullptr;
        m_server.reset();
        m_rules.reset();
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client.GetCore(); }
    CQVGuiInGameDirector& InGame() { return *m_client.GetInGameGuiDirector(); }
    CQVGuiInGameGalaxyMap& Map() { return *InGame().GetPanels()->galaxyMap; }
    CQVSPartyState& Party() { return m_server->GetPartyState(); }
    // Available decides whether the button shows, selectable whether the planet can be chosen.
    // Both are set on each call, so Offer(7, false) gives a planet that is seen but refused.
    void Offer(std::int32_t planet, bool selectable)
    {
        Party().SetPlanetAvailable(planet, 1);
        Party().SetPlanetSelectable(planet, selectable ? 1 : 0);
    }
    std::int32_t Travels() const
    {
        // Starts at 0, so a global that was never written reads as no travel.
        std::int8_t value = 0;
        m_server->GetScriptGlobals()->GetNumber(CExoText(kTravelsGlobal), value);
        return value;
    }
    static std::string Text(const CQVGuiLabel& label) { return label.GetText().GetStyle().GetText().GetChars(); }
    // Only for planets that have a button. Planet 5 has none, and its null pointer would be
    // dereferenced.
    bool Lit(std::int32_t planet) { return Map().GetPlanetButton(planet)->IsHighlighted(); }

    CTlkTable m_talk;
    std::unique_ptr<ScopedRules> m_rules;
    std::unique_ptr<CServerExoApp> m_server;
};

TEST_F(GalaxyMapTest, WithoutAPlanetToChooseNothingIsSelectedAndTheKeysDoNothing)
{
    // Planet 4 is available but not selectable, so opening with -1 finds no candidate and leaves
    // both the party's and the panel's planet at -1.
    Offer(4, false);
    InGame().ShowGalaxyMap(-1);
    ASSERT_TRUE(m_director->HasPanel(&Map()));
    EXPECT_EQ(Party().GetSelectedPlanet(), -1);
    EXPECT_EQ(Map().GetShownPlanet(), -1);
    EXPECT_TRUE(Map().GetPlanetButton(4)->IsVisible()) << "available: shown";
    EXPECT_FALSE(Map().GetPlanetButton(3)->IsVisible());
    EXPECT_EQ(Map().GetPlanetButton(5), nullptr) << "an empty GUITag has no button";
    // Tried in both directions, since a search without any candidate has to end by itself and
    // leave -1 in place.
    Map().HandleInputEvent(GuiEvent::kDown, true);
    Map().HandleInputEvent(GuiEvent::kUp, true);
    EXPECT_EQ(Party().GetSelectedPlanet(), -1);
    EXPECT_FALSE(Lit(4));
}

TEST_F(GalaxyMapTest, TheKeysStepRoundThePlanetsThatCanBeChosen)
{
    // The candidates are the two ends of the table, so each step has to pass the 14 rows between
    // them or wrap. Planet 7 lies on the way, visible, and must be skipped.
    Offer(0, true);
    Offer(15, true);
    Offer(7, false);
    InGame().ShowGalaxyMap(-1);
    EXPECT_EQ(Party().GetSelectedPlanet(), 0) << "the first planet that can be chosen";
    EXPECT_TRUE(Lit(0));
    EXPECT_EQ(Text(Map().GetNameLabel()), "World 0");
    EXPECT_EQ(Text(Map().GetDescriptionLabel()), "About world 0");
    Map().HandleInputEvent(GuiEvent::kLeft, true);
    EXPECT_EQ(Party().GetSelectedPlanet(), 15) << "down from 0 wraps to 15";
    EXPECT_TRUE(Lit(15));
    EXPECT_FALSE(Lit(0));
    Map().HandleInputEvent(GuiEvent::kStickRight, true);
    EXPECT_EQ(Party().GetSelectedPlanet(), 0) << "up from 15 wraps to 0";

    // Only the selected planet qualifies: it stays, and is not shown again.
    Party().SetPlanetSelectable(15, 0);
    Map().HandleInputEvent(GuiEvent::kDown, true);
    EXPECT_EQ(Party().GetSelectedPlanet(), 0);
    EXPECT_EQ(Map().GetShownPlanet(), 0);

    // A tap on a planet that cannot be chosen changes nothing on the screen.
    CQVGuiButton& refused = *Map().GetPlanetButton(7);
    refused.HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(Party().GetSelectedPlanet(), 0);
    // The highlight is checked only after a draw, since the frame lights the selected planet again
    // after the tap on another button. The name must not have changed to World 7.
    Map().Draw(0.0f);
    EXPECT_TRUE(Lit(0)) << "the selected planet lights again";
    EXPECT_EQ(Text(Map().GetNameLabel()), "World 0");
}

TEST_F(GalaxyMapTest, ATapChoosesAPlanetAndAcceptingTravelsAndCloses)
{
    Offer(1, true);
    Offer(2, true);
    // Names the planet to start on, where -1 in the other tests leaves the choice to the map.
    InGame().ShowGalaxyMap(1);
    ASSERT_EQ(Party().GetSelectedPlanet(), 1);
    Map().GetPlanetButton(2)->HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(Party().GetSelectedPlanet(), 2);
    EXPECT_EQ(Text(Map().GetNameLabel()), "World 2");
    EXPECT_EQ(Text(Map().GetDescriptionLabel()), "") << "a description of 0 is empty";
    EXPECT_FALSE(Lit(1));

    Map().GetAcceptButton().HandleInputEvent(GuiEvent::kAccept, true);
    // The script runs within the accept event: its count is already up when the call returns, and
    // the running mark is off again.
    EXPECT_EQ(Travels(), 1) << "k_sup_galaxymap ran";
    EXPECT_FALSE(InGame().IsGuiScriptRunning());
    EXPECT_FALSE(m_director->HasPanel(&Map()));
    // The shown planet belongs to the panel and is cleared on closing. The selected planet belongs
    // to the party and outlives the panel.
    EXPECT_EQ(Map().GetShownPlanet(), -1);
    EXPECT_EQ(Party().GetSelectedPlanet(), 2) << "kept in the party state";

    // Opened a second time to leave by the other button. The count of 1 is from the accept above
    // and must not rise.
    InGame().ShowGalaxyMap(-1);
    Map().GetBackButton().HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_FALSE(m_director->HasPanel(&Map()));
    EXPECT_EQ(Travels(), 1) << "back does not travel";
}

} // namespace
} // namespace Zel::Test
