// What the debug menus' tests share: the rules with powers and feats of
// their own (a power without a name, one of another user type, two powers
// and two feats that need each other, a feat needing two others), the
// "debug" layout, a module folder of abc.mod, abc.rim, abc_s.rim and
// def.rim, a server whose local player controls a creature, and the in-game
// director with its panels, the menus among them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../GuiFixture.h"
#include "client/CClientAppCore.h"
#include "datatools/GuiDebugMenusData.h"
#include "datatools/RuleTableSet.h"
#include "datatools/TlkBuilder.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "support/ScopedRules.h"

namespace Zel::Test {

// SetUp builds the menus' world from the bottom up: a director that records sounds, rule tables
// extended by AddPowersAndFeats, a talk table made from the same set, the rules, the module files,
// a server with a connected local player, and last the in-game director with its panels. Tests
// then work on the live objects through the short accessors. These dereference without a check, so
// they hold only after a completed SetUp and before TearDown.
class DebugMenuFixture : public GuiFixture {
protected:
    // Powers beyond the shared set's four: 4 has no name, 5 is of user type
    // 2, 6 and 7 need each other.
    static constexpr std::int32_t kNamelessPower = 4;
    static constexpr std::int32_t kOtherUserPower = 5;
    static constexpr std::int32_t kTideCall = 6;
    static constexpr std::int32_t kTideTurn = 7;
    // Feats beyond the shared set's six (4, Iron Grip, needs 1): 6 and 7
    // need each other, 8 needs 4 and 0.
    static constexpr std::uint16_t kSteadyAim = 1;
    static constexpr std::uint16_t kIronGrip = 4;
    static constexpr std::uint16_t kTideGrip = 6;
    static constexpr std::uint16_t kTideHold = 7;
    static constexpr std::uint16_t kDeepGrip = 8;
    // Number of the first added name in the talk table. AddPowersAndFeats counts up from here, so
    // its six names take 9000 to 9005.
    static constexpr std::uint32_t kFirstText = 9000;

    void SetUp() override
    {
        GuiFixture::SetUp();
        // The base fixture's director is destroyed before its replacement is built, so the two
        // never exist side by side.
        m_director.reset();
        auto director = std::make_unique<SoundRecordingDirector>(&m_client);
        // Taken while the pointer still has the recording type; m_director owns the object from
        // the next line on.
        m_sounds = director.get();
        m_director = std::move(director);
        m_director->SetScreenSize(1024, 768);

        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        // The additions go into the set before anything is written from it, so the tables and the
        // talk table agree on the names' numbers.
        AddPowersAndFeats(set);
        WriteRuleTables(m_folder, set);
        std::string error;
        ASSERT_TRUE(DataTools::WriteDebugMenuLayout(m_folder, &error)) << error;
        const DataTools::TlkFileSpec talk = DataTools::RuleTableTexts(set);
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "debugtalk.tlk", DataTools::BuildTlk(talk), &error)) << error;
        ASSERT_TRUE(m_resources->AddDirectorySource(CExoText(kAlias) + CExoText(":")));
        ASSERT_TRUE(m_talk.OpenFile(CExoText(kAlias) + CExoText(":debugtalk"), 0));
        SetTlkTable(&m_talk);
        // Made only once the tables are served and the talk table is set, so both are in place
        // when the rules are built.
        m_rules = std::make_unique<ScopedRules>();
        MakeFiles("modules", {"abc.mod", "abc.rim", "abc_s.rim", "def.rim"});
        m_system.GetPathAliases().AddAlias("MODULES", CExoText(kFolderName) + CExoText("\\modules"));

        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_creature = std::make_unique<CQVSCreature>();
        ASSERT_TRUE(m_client.ConnectLocalPlayer());
        m_server->RunTick();
        // front() needs a player to be there, so SetUp stops here if the tick left none. A failed
        // ASSERT only returns from SetUp: the test body is skipped, but TearDown still runs.
        ASSERT_FALSE(m_server->GetPlayers().empty());
        m_server->GetPlayers().front()->SetControlledCreature(m_creature->GetId());
        Core().guiDirector = m_director.get();
        Core().StartInGameGuiDirector();
        ASSERT_EQ(m_client.CreateInGamePanels(), 1);
        // Drops what was recorded while the panels were made, so a test starts with no sounds but
        // its own.
        m_sounds->TakeSounds();
    }

    void TearDown() override
    {
        // The in-game director goes while the core still has its guiDirector. The pointer is
        // cleared afterwards because m_director, not the core, owns that object.
        Core().DeleteInGameGuiDirector();
        Core().guiDirector = nullptr;
        m_creature.reset();
        m_server.reset();
        m_rules.reset();
        // m_talk dies with the fixture, so the shared table pointer must not go on pointing at it.
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    static void AddPowersAndFeats(DataTools::RuleTableSet& set)
    {
        std::uint32_t text = kFirstText;
        // Stores the caption under the current number and returns that number as cell text; the
        // postfix increment then moves on. The first call returns "9000", the second "9001".
        const auto name = [&](const char* caption) {
            set.texts[text] = caption;
            return std::to_string(text++);
        };
        DataTools::TwoDATable& spells = set.tables.at("spells").table;
        // Written without name(), so no text is added for this row.
        DataTools::SetCells(spells, kNamelessPower, {{"Label", "Nameless"}, {"Name", "0"}, {"UserType", "1"}});
        DataTools::SetCells(spells, kOtherUserPower,
                            {{"Label", "Hidden"}, {"Name", name("Hidden Power")}, {"UserType", "2"}});
        // A circle of two: row 6 names 7 as its prerequisite and row 7 names 6. Code that follows
        // prerequisites without noting where it has been would not come to an end here.
        DataTools::SetCells(spells, kTideCall,
                            {{"Label", "TideCall"}, {"Name", name("Tide Call")}, {"UserType", "1"},
                             {"Prerequisites", std::to_string(kTideTurn)}});
        DataTools::SetCells(spells, kTideTurn,
                            {{"Label", "TideTurn"}, {"Name", name("Tide Turn")}, {"UserType", "1"},
                             {"Prerequisites", std::to_string(kTideCall)}});
        DataTools::TwoDATable& feats = set.tables.at("feat").table;
        DataTools::SetCells(feats, kTideGrip,
                            {{"Label", "TideGrip"}, {"Name", name("Tide Grip")},
                             {"PrereqFeat1", std::to_string(kTideHold)}});
        DataTools::SetCells(feats, kTideHold,
                            {{"Label", "TideHold"}, {"Name", name("Tide Hold")},
                             {"PrereqFeat1", std::to_string(kTideGrip)}});
        // Two needs at once, one with a need of its own: feat 8 leads to 4, from there to 1, and
        // also to 0. The "0" is feat row 0, not a blank.
        DataTools::SetCells(feats, kDeepGrip,
                            {{"Label", "DeepGrip"}, {"Name", name("Deep Grip")},
                             {"PrereqFeat1", std::to_string(kIronGrip)}, {"PrereqFeat2", "0"}});
    }

    // Empty files under the test folder's subfolder.
    void MakeFiles(const std::string& folder, const std::vector<std::string>& names)
    {
        std::filesystem::create_directories(m_folder / folder);
        // Each file holds one newline byte. The temporary stream closes at the end of its
        // statement, so a file is complete before the next is begun.
        for (const std::string& name : names)
            std::ofstream(m_folder / folder / name).put('\n');
    }

    CClientAppCore& Core() { return *m_client.GetCore(); }
    CQVGuiInGameDirector& InGame() { return *m_client.GetInGameGuiDirector(); }
    CQVGuiInGamePanels& Panels() { return *InGame().GetPanels(); }
    CQVSCreatureStatistics& Statistics() { return m_creature->GetStatistics(); }
    bool OnScreen(CQVGuiPanel* panel) { return m_director->HasPanel(panel) != 0; }
    // The captions in row order. Each row is taken as a button, so the list must hold nothing
    // else.
    static std::vector<std::string> Captions(const CQVGuiListBox& list)
    {
        std::vector<std::string> captions;
        for (std::int32_t index = 0; index < list.GetItemCount(); ++index)
            captions.emplace_back(list.GetItem(index)->AsButton()->GetCaption().GetStyle().GetText().GetChars());
        return captions;
    }

    SoundRecordingDirector* m_sounds = nullptr;
    CTlkTable m_talk;
    std::unique_ptr<ScopedRules> m_rules;
    // Declared before m_creature, so the members' reverse destruction also ends the creature
    // before the server, as TearDown does.
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSCreature> m_creature;
};

} // namespace Zel::Test
