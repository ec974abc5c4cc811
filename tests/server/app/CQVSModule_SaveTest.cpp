// The module's state written into the game in progress and read back: one
// archive of the area's state, the area file and the information file, the
// factions beside it, and a reload that goes on with the calendar, the
// tokens, the journal notes and the player's own creature.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ServerCoreFixture.h"
#include "datatools/RuleTableSet.h"
#include "datatools/Archives.h"
#include "datatools/GffBuilder.h"
#include "datatools/ModuleBuilder.h"
#include "resources/CExoEncapsulatedFileWriter.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "support/ScopedRules.h"
#include "server/world/CQVSArea.h"

namespace {

using namespace DataTools;

constexpr const char* kModule = "tst_harbour";
constexpr const char* kArea = "tst_quayside";
constexpr std::uint16_t kTypeGit = 2023;
constexpr std::uint16_t kTypeAre = 2012;
constexpr std::uint16_t kTypeIfo = 2014;

class ModuleSaveTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        m_system.GetPathAliases().AddAlias("SERVERVAULT", Aliased("\\servervault"));
        std::filesystem::create_directories(m_folder / "gameinprogress");
        std::filesystem::create_directories(m_folder / "hd0" / "temp");
        // The rules, so that characters read back through their statistics.
        Zel::Test::WriteRuleTables(m_folder / "rules", DataTools::BuildRuleTableSet());
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:rules"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        StartServerWithModuleFolders();
        WriteModule();
        Load();
    }

    void TearDown() override
    {
        // The server's creatures go before the rules they were read with.
        if (m_server) {
            Core().module.reset();
        }
        StopServer();
        m_rules.reset();
        ServerCoreFixture::TearDown();
    }

    void WriteModule()
    {
        ModuleDescription description;
        description.name = kModule;
        description.areas.push_back(ModuleArea{kArea, "Quayside", {}, {}, {}, {}});
        std::vector<ArchiveEntry> files = BuildModuleFiles(description);
        GffStruct info;
        info.fields.push_back(GffField::List("Mod_Area_list", {GffStruct{6, {GffField::ResName("Area_Name", kArea)}}}));
        info.fields.push_back(GffField::ResName("Mod_StartMovie", "tst_intro"));
        info.fields.push_back(GffField::ResName("Mod_OnEquipItem", "tst_equip"));
        info.fields.push_back(GffField::UInt8("Mod_MinPerHour", 2));
        info.fields.push_back(GffField::UInt32("Mod_StartYear", 2012));
        info.fields.push_back(GffField::UInt8("Mod_StartHour", 8));
        files.front().data = BuildGff("IFO ", info);
        ErfArchive archive;
        archive.kind = ErfKind::Mod;
        archive.entries = files;
        Write(std::string("modules/") + kModule + ".mod", BuildErf(archive));
    }

    // The module loaded over its ticks and running.
    void Load()
    {
        ASSERT_TRUE(Core().LoadModule(CExoText(kModule), nullptr));
        for (int tick = 0; tick < 3; ++tick) {
            Core().RunTick();
        }
        ASSERT_EQ(m_request.result, 0);
        ASSERT_TRUE(Core().RunModule());
    }

    CQVSModule& Module() { return *Core().module; }
    CQVSPlayer& Player() { return *Core().GetPlayers().front(); }

    // The player's creature, named, set down in the module.
    CQVSCreature& EnterPlayer()
    {
        EXPECT_TRUE(m_server->CreatePlayerCreature(&Player()));
        m_server->PlacePlayer(&Player());
        return *m_server->FindCreature(Player().GetControlledObject());
    }

    // The (name, type) pairs of the module's archive.
    std::vector<std::pair<std::string, std::uint16_t>> ArchiveKeys()
    {
        CExoEncapsulatedFileWriter reader;
        const CExoText archive = CExoText("GAMEINPROGRESS:") + kModule;
        EXPECT_TRUE(reader.LoadExistingHeader(archive));
        EXPECT_TRUE(reader.LoadExistingTables(archive));
        std::vector<std::pair<std::string, std::uint16_t>> keys;
        for (const auto& key : reader.GetKeys()) {
            keys.emplace_back(std::string(key.name.data(), strnlen(key.name.data(), key.name.size())), key.type);
        }
        return keys;
    }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
};

TEST_F(ModuleSaveTest, TheModuleSavesWholeAndAReloadGoesOnFromIt)
{
    CQVSCreature& hero = EnterPlayer();
    hero.SetPlayerCharacter(1);
    hero.GetStatistics().FirstName.SetString(0, CExoText("Wren"), 0);
    Module().AddJournalTextNote(4, CExoText("The ferry"), CExoText("leaves at dusk"), 1, 2);
    GetTlkTable()->StoreCustomToken(5, CExoText("engine"));
    GetTlkTable()->StoreCustomToken(12, CExoText("Saltmarsh"));
    // The world clock stands at 21:00 when the module saves.
    CQVWorldClock& clock = *m_server->GetMainClock();
    clock.Freeze();
    clock.SetFrozenDayAndTime(CQVWorldClock::DayNumber(2012, 6, 1), 21 * 2 * 60000);
    std::filesystem::create_directories(m_folder / "currentgame");
    Write(std::string("gameinprogress/") + kModule + ".rsv", "old");
    // An animation the player's creature is to play an hour on.
    const std::uint32_t eventDay = CQVWorldClock::DayNumber(2012, 6, 1);
    m_server->GetAIMaster()->AddEvent(eventDay, 22 * 2 * 60000, hero.GetId(), hero.GetId(), kEventPlayAnimation,
                                      CQVSEvent::SmallIntegerData(7));

    ASSERT_EQ(Core().SaveModuleState(), 1);
    EXPECT_EQ(ArchiveKeys(), (std::vector<std::pair<std::string, std::uint16_t>>{
                                 {kArea, kTypeGit}, {kArea, kTypeAre}, {"module", kTypeIfo}}));
    EXPECT_TRUE(std::filesystem::is_regular_file(m_folder / "gameinprogress" / "repute.fac"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "gameinprogress" / (std::string(kModule) + ".rsv")))
        << "the single-file copy goes once the archive is in place";

    Core().UnloadModule();
    EXPECT_TRUE(GetTlkTable()->GetCustomTokens().empty());
    Load();
    EXPECT_EQ(Module().IsSaveGame(), 1);
    EXPECT_EQ(Module().GetHour(), 21u);
    EXPECT_EQ(Module().GetStartMovie(), "tst_intro");
    EXPECT_EQ(Module().GetScript(CQVSModule::kOnEquipItem), "tst_equip");
    ASSERT_EQ(Module().GetJournalNotes().size(), 1u);
    EXPECT_EQ(Module().GetJournalNotes()[0].id, 4);
    EXPECT_EQ(Module().GetJournalNotes()[0].second, "leaves at dusk");
    const auto& tokens = GetTlkTable()->GetCustomTokens();
    ASSERT_EQ(tokens.size(), 1u) << "engine tokens up to 9 are not saved";
    EXPECT_EQ(tokens[0].number, 12);
    EXPECT_EQ(tokens[0].value, "Saltmarsh");
    ASSERT_EQ(Module().GetPlayerList().size(), 1u);
    EXPECT_EQ(Module().GetPlayerList()[0].communityName, "Tester");
    // The queued animation comes back beside the events the load queues.
    std::vector<const CQVSEvent*> animations;
    for (const CQVSEvent* event : m_server->GetAIMaster()->GetQueuedEvents()) {
        if (event->kind == kEventPlayAnimation) {
            animations.push_back(event);
        }
    }
    ASSERT_EQ(animations.size(), 1u);
    EXPECT_EQ(animations[0]->day, eventDay);
    EXPECT_EQ(animations[0]->time, 22u * 2 * 60000);
    EXPECT_EQ(CQVSEvent::SmallInteger(animations[0]->GetData()), 7);

    // The player comes back as the creature it was, where it stood.
    CQVSCreature& back = EnterPlayer();
    CExoText first;
    back.GetStatistics().FirstName.GetString(0, first, 0);
    EXPECT_EQ(first, "Wren");
    EXPECT_EQ(Player().restoredPlacement, 1u);
    // Its classes as saved, never more than the caller has room for.
    std::uint8_t count = 9;
    std::int32_t classes[4] = {};
    std::uint8_t levels[4] = {};
    std::uint32_t experience = 0;
    EXPECT_EQ(Player().GetSavedClassInfo(0, count, classes, levels, experience), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Player().GetSavedClassInfo(4, count, classes, levels, experience), 1);
    EXPECT_EQ(count, 1);

    // Saved again without the player present, the entry carries over.
    Player().SetControlledCreature(kInvalidObjectId);
    back.RemoveFromArea(0);
    ASSERT_EQ(Core().SaveModuleState(), 1);
    Core().UnloadModule();
    Load();
    ASSERT_EQ(Module().GetPlayerList().size(), 1u);
    CExoLocText carried = Module().GetPlayerList()[0].firstName;
    carried.GetString(0, first, 0);
    EXPECT_EQ(first, "Wren");
}

TEST_F(ModuleSaveTest, ASingleFileModuleKeepsNoAreaFileAndAFailedSaveKeepsThePreviousArchiveAndModule)
{
    Module().SetZBMFile(CExoText(kModule));
    ASSERT_EQ(Core().SaveModuleState(), 1);
    EXPECT_EQ(ArchiveKeys(), (std::vector<std::pair<std::string, std::uint16_t>>{{kArea, kTypeGit},
                                                                                {"module", kTypeIfo}}));

    // The factions cannot be written: the save fails and the archive
    // already there stays as it was.
    const auto archive = [this] {
        std::ifstream file(m_folder / "gameinprogress" / (std::string(kModule) + ".sav"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const std::string before = archive();
    std::filesystem::remove(m_folder / "gameinprogress" / "repute.fac");
    std::filesystem::create_directories(m_folder / "gameinprogress" / "repute.fac");
    Module().AddJournalTextNote(1, CExoText("changed"), CExoText(), 1, 2);
    EXPECT_EQ(Core().SaveModuleState(), 0);
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(archive(), before);
    // A game saved now is reported as failed.
    m_system.GetPathAliases().AddAlias("SAVES", Aliased("\\saves"));
    std::filesystem::create_directories(m_folder / "saves");
    ASSERT_TRUE(Core().SaveGame(5, CExoText("Harbour"), nullptr));
    Core().RunTick();
    EXPECT_EQ(m_request.finished, 1);
    EXPECT_NE(m_request.result, 0);

    // Nowhere to write: the save fails and the module is not left.
    EnterPlayer();
    std::filesystem::remove_all(m_folder / "gameinprogress");
    Write("gameinprogress", "not a folder");
    EXPECT_EQ(Core().SaveModuleState(), 0);
    EXPECT_FALSE(Core().ChangeModule(CExoText(kModule)));
    EXPECT_EQ(Core().loadingFlag, 0);
    EXPECT_NE(Core().module, nullptr);
}

} // namespace
