// What the tick does for saves, module changes and players: a save made
// whole in one tick, a script's autosave once the player's creature stands
// in the world, a pending module change that carries the players' creatures
// to the next module, the character-save request, and a player's creature
// entering and set down in the running module.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ServerCoreFixture.h"
#include "datatools/Archives.h"
#include "datatools/GffBuilder.h"
#include "datatools/ModuleBuilder.h"
#include "datatools/RuleTableSet.h"
#include "datatools/TwoDABuilder.h"
#include "game/CGameObjectTable.h"
#include "platform/EntryState.h"
#include "platform/LocalNotifications.h"
#include "platform/WinRuntime.h"
#include "resources/CResGFF.h"
#include "resources/C2DA.h"
#include "server/app/CQVJournalEntry.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerHostLink.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaMap.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedRules.h"
#include "support/WarningsLog.h"

namespace {

using namespace DataTools;

// WriteModule gives this same area to each module it builds. Tests that ask where a creature
// stands compare the id of the running module's current area, since the name alone could not tell
// one module's area from the next one's.
constexpr const char* kArea = "tst_quayside";

// What a save shows, in order: the client's load screen and the host's
// picture and frames.
using PresentationLog = std::vector<std::string>;

// A client that may hold the game back behind a screen, and whose load
// screen notes each call.
class BlockingClientLink : public CountingClientLink {
public:
    // The log is borrowed, not copied, and the fixture hands the same one to RecordingHostLink.
    // Client and host calls therefore land in one list in the order they happen, which lets tests
    // compare whole sequences. The log has to outlive the link.
    explicit BlockingClientLink(PresentationLog& log) : m_log(log) {}
    // While this is true, a tick leaves a pending module change pending.
    bool IsBlocking() const override { return blocking; }
    // Sound modes go to a list of their own rather than into the log, so that they do not upset
    // the exact sequences the screen tests compare.
    void SetSoundMode(std::int32_t mode) override { soundModes.push_back(mode); }
    bool IsAutoSaveOptionOn() const override { return autoSaveOption; }
    void SetLoadScreenImage(const CExoText& module) override { m_log.push_back(std::string("image ") + module.GetChars()); }
    // The hint handed out is 700 plus the kind asked for. A later "hint 700" in the log thus shows
    // two things: the server asked for kind 0, and it passed the answer on to SetLoadScreenHint.
    std::uint32_t GetNextLoadScreenHint(const CExoText&, std::int32_t kind) override { return 700u + static_cast<std::uint32_t>(kind); }
    void SetLoadScreenHint(std::uint32_t hint) override { m_log.push_back("hint " + std::to_string(hint)); }
    // The three values are written without separators: "show 011" reads as fade 0, music 1 and
    // saving 1.
    void ShowLoadScreen(std::int32_t fade, std::int32_t music, std::int32_t saving) override
    {
        m_log.push_back("show " + std::to_string(fade) + std::to_string(music) + std::to_string(saving));
    }
    void HideLoadScreen(std::int32_t, std::int32_t) override { m_log.push_back("hide"); }
    // The two texts tell the two ways of giving control back apart. A finished save logs "give
    // back"; an autosave that could not be started passes false and logs the other text.
    void GiveControlBack(bool consultBlocking) override
    {
        m_log.push_back(consultBlocking ? "give back" : "give back past the director");
    }
    void UpdateFollowCamera() override { m_log.push_back("camera"); }
    // BarSteps cuts the number out from behind the four characters "bar ", so this text and that
    // helper have to change together. The second argument is dropped.
    void SetLoadBarPosition(std::int32_t position, std::int32_t) override { m_log.push_back("bar " + std::to_string(position)); }
    void SetLoadBarStageShare(std::int32_t stage, std::int32_t percent) override
    {
        m_log.push_back("share " + std::to_string(stage) + " " + std::to_string(percent));
    }
    // Stage 0 alone has a share here, 10 unless a test changes it. The entry autosave scales its
    // bar positions by this value: with 40, the point at 30 percent of the save shows as 12.
    std::int32_t GetLoadBarStageShare(std::int32_t stage) const override { return stage == 0 ? stageShare : 0; }
    CExoText GetFirstActiveQuestName() const override { return firstQuest; }
    bool blocking = false;
    // The first active quest the client's journal shows.
    CExoText firstQuest;
    // Off at first, so a module whose table row says "yes" gets no entry autosave until a test
    // turns the option on.
    bool autoSaveOption = false;
    std::int32_t stageShare = 10;
    std::vector<std::int32_t> soundModes;

private:
    PresentationLog& m_log;
};

// The program around the server: notes each picture and frame.
class RecordingHostLink : public CServerHostLink {
public:
    // Takes the same log as the client link, which is how a picture or a frame can be placed
    // between two load screen calls.
    explicit RecordingHostLink(PresentationLog& log) : m_log(log) {}
    void SaveScreenshot(const CExoText& path) override { m_log.push_back(std::string("shot ") + path.GetChars()); }
    // The step is compared exactly, which holds as long as the server passes the very same float
    // expression. A step of another length logs a different text and so fails the sequence
    // comparison instead of passing unnoticed.
    void DrawGui(float timeStep) override { m_log.push_back(timeStep == 1.0f / 30.0f ? "gui" : "gui at another rate"); }
    void PumpLoadingFrame(float timeStep) override
    {
        m_log.push_back(timeStep == 1.0f / 30.0f ? "frame" : "frame at another rate");
    }

private:
    PresentationLog& m_log;
};

// Each test starts with a running server and one player but no module. RunModule and EnterPlayer
// then build up the state a test needs, in that order, because a creature can be set down only in
// a running module. What a load or save did is read from m_request, from the shared log and from
// the messages the client captured.
class ServerSaveTest : public ServerCoreFixture {
protected:
    // The base comes first because it sets up m_system, which the alias needs. The links and the
    // "SAVES" alias are in place before the server starts, so nothing the server does can miss
    // them.
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        SetServerClientLink(&m_blockingLink);
        SetServerHostLink(&m_hostLink);
        m_system.GetPathAliases().AddAlias("SAVES", Aliased("\\saves"));
        StartServerWithModuleFolders();
    }

    // The module is destroyed while the server and both links still exist. The test of m_server
    // lets a derived fixture stop the server itself before it calls this method.
    void TearDown() override
    {
        if (m_server) {
            Core().module.reset();
        }
        // The host link is a member of this fixture, so the global pointer to it is cleared before
        // the member goes.
        SetServerHostLink(nullptr);
        ServerCoreFixture::TearDown();
    }

    // A module of one area, entered at (4, 6) facing along y; with players
    // a saved module in the game in progress that lists them.
    void WriteModule(const char* name, const std::vector<GffStruct>& players = {})
    {
        ModuleDescription description;
        description.name = name;
        description.areas.push_back(ModuleArea{kArea, "Quayside", {}, {}, {}, {}});
        // The generated files serve as a base; the module information among them is replaced
        // further down by one with a known entry point and, where asked for, a player list.
        std::vector<ArchiveEntry> files = BuildModuleFiles(description);
        GffStruct info;
        info.fields.push_back(GffField::Text("Mod_Tag", name));
        info.fields.push_back(GffField::List("Mod_Area_list", {GffStruct{6, {GffField::ResName("Area_Name", kArea)}}}));
        // The entry coordinates differ from each other and from zero, so a test that finds (4, 6)
        // rules out swapped axes and a creature left at the origin.
        info.fields.push_back(GffField::Float("Mod_Entry_X", 4.0f));
        info.fields.push_back(GffField::Float("Mod_Entry_Y", 6.0f));
        info.fields.push_back(GffField::Float("Mod_Entry_Dir_X", 0.0f));
        info.fields.push_back(GffField::Float("Mod_Entry_Dir_Y", 1.0f));
        // Without players the field is left out altogether, so a plain module has no player list
        // at all rather than an empty one.
        if (!players.empty()) {
            info.fields.push_back(GffField::List("Mod_PlayerList", players));
        }
        // This relies on BuildModuleFiles putting the module information first. If that order
        // changed, another file would be overwritten and the entry point set above would be lost.
        files.front().data = BuildGff("IFO ", info);
        ErfArchive archive;
        // The archive kind and the folder chosen below depend on the same condition and have to
        // agree: a plain module is a Mod in "modules", one with players a Sav in "gameinprogress".
        archive.kind = players.empty() ? ErfKind::Mod : ErfKind::Sav;
        archive.entries = files;
        Write(players.empty() ? std::string("modules/") + name + ".mod" : std::string("gameinprogress/") + name + ".sav",
              BuildErf(archive));
    }

    // The module loaded over its ticks and running.
    void RunModule(const char* name)
    {
        WriteModule(name);
        // LoadModule only records the request in m_request; the ticks that follow carry it out. A
        // failed ASSERT leaves just this helper: the test is marked as failed but goes on with its
        // next line.
        ASSERT_TRUE(Core().LoadModule(CExoText(name), nullptr));
        for (int tick = 0; tick < 3; ++tick) {
            Core().RunTick();
        }
        // A result of 0 means the load ended without an error. It is checked before RunModule so
        // that a failed load is reported as such and not as a module that would not run.
        ASSERT_EQ(m_request.result, 0);
        ASSERT_TRUE(Core().RunModule());
    }

    // Needs at least one player in the list. Once the player has been disconnected the list is
    // empty and this must not be called.
    CQVSPlayer& Player() { return *Core().GetPlayers().front(); }

    // The creature is looked up anew by the id the player controls now, so the result follows when
    // the server replaces the creature. It is null when the id names no creature.
    CQVSCreature* PlayersCreature()
    {
        return m_server->FindCreature(Player().GetControlledObject());
    }

    // The player's creature made, entered and set down in the module.
    CQVSCreature& EnterPlayer()
    {
        // Creating comes before placing, since PlacePlayer sets down the creature the player
        // controls. Telling the module that the player has entered is a separate step,
        // StartPlayerCharacter, which tests call when they need it.
        EXPECT_TRUE(m_server->CreatePlayerCreature(&Player()));
        m_server->PlacePlayer(&Player());
        return *PlayersCreature();
    }

    // The "modulesave" table of the module changes.
    void WriteModuleSaveTable(const std::vector<TwoDARow>& rows)
    {
        TwoDATable table;
        // The cells of a row follow this order. The row {"1", "", "no", "3", "3", "tst_ferry"}
        // therefore reads: kept in saves, no area name, no autosave on entering, entering deletes
        // group 3, member of group 3.
        table.columns = {"IncludeInSave", "AreaName", "AutoSaveOnEnter", "DeleteSaveGroupOnEnter", "SaveGroup",
                         "ModuleName"};
        table.rows = rows;
        Write("tables/modulesave.2da", BuildTextTwoDA(table));
        // The folder stays a resource source after this call; the test that asked for the table
        // removes it at its end.
        ASSERT_TRUE(Manager().AddDirectorySource(CExoText("ARC:tables")));
    }

    // Calls read with the save information of the save folder below "saves".
    template <typename Read>
    void ReadSaveInfo(const char* folder, Read read)
    {
        // The save folder becomes a resource source for the time of the reading, which lets
        // "savenfo" be opened by its resource name like any other file.
        const CExoText source = CExoText("SAVES:") + CExoText(folder);
        ASSERT_TRUE(Manager().AddDirectorySource(source));
        {
            // The inner block ends the life of the opened file before its folder stops being a
            // source. The structs that read gets refer to this file and must not be kept after the
            // call.
            CResGFF info(0, CExoText("NFO "), CResName("savenfo"));
            ASSERT_TRUE(info.IsLoaded());
            CResGFFStruct root;
            ASSERT_TRUE(info.GetRootStruct(root));
            read(info, root);
        }
        Manager().DeleteDirectorySource(source);
    }

    // The names of the entries of the folder below the test folder.
    std::vector<std::string> Entries(const std::filesystem::path& below) const
    {
        // The folder is not searched deeper, and subfolders are listed beside files. That lets the
        // same helper show both what a save holds and whether staging folders are left next to it.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder / below)) {
            names.push_back(entry.path().filename().string());
        }
        // The order a directory is walked in is unspecified; sorting makes the list comparable
        // with a fixed one.
        std::sort(names.begin(), names.end());
        return names;
    }

    // A save asked for and made by the next tick.
    void Save(std::uint32_t number, const char* name)
    {
        // Only the asking is asserted. The outcome is left in m_request.result for the caller,
        // because one test needs a save that is accepted and then fails while it is written.
        ASSERT_TRUE(Core().SaveGame(number, CExoText(name), nullptr));
        Core().RunTick();
    }

    // Declared before the links because both take a reference to it when they are built. Members
    // are destroyed in reverse order, so the log also outlives them.
    PresentationLog m_shown;
    BlockingClientLink m_blockingLink{m_shown};
    RecordingHostLink m_hostLink{m_shown};
};

// No module is loaded here, which shows that a save needs none. The test goes through the two
// halves of a save: SaveGame files the request, and the next tick does the whole of the writing.
TEST_F(ServerSaveTest, ASaveIsWrittenWholeInOneTickWithTheClocksStill)
{
    // Set so that the clearing can be seen: the flag is already 0 after the request, before
    // anything has been written.
    Core().autoSaveDue = 1;
    ASSERT_TRUE(Core().SaveGame(3, CExoText("Harbour"), nullptr));
    EXPECT_EQ(Core().autoSaveDue, 0);
    EXPECT_EQ(m_request.active, 1);
    EXPECT_EQ(m_request.kind, CAppLoadRequest::kSaveGame);
    // The folder name is the number filled up to six digits, a separator and the name as given, so
    // 3 and "Harbour" become "000003 - Harbour".
    EXPECT_EQ(m_request.name, "SAVES:000003 - Harbour");

    std::uint32_t day = 0;
    std::uint32_t time = 0;
    Core().GetClock3()->CurrentDayAndTime(day, time);
    // Fifty milliseconds pass before the tick, so there is time for a clock to pick up. An
    // unchanged reading then comes from the save tick holding it still.
    AdvanceMicroseconds(50000);
    Core().RunTick();
    std::uint32_t dayAfter = 0;
    std::uint32_t timeAfter = 0;
    Core().GetClock3()->CurrentDayAndTime(dayAfter, timeAfter);
    EXPECT_EQ(timeAfter, time) << "a save tick advances no clock";
    EXPECT_EQ(m_request.finished, 1);
    EXPECT_EQ(m_request.result, 0);
    // Files and folders are made with lower-case names.
    const std::filesystem::path folder = m_folder / "saves" / "000003 - harbour";
    for (const char* file : {"savegame.sav", "savenfo.res", "partytable.res", "globalvars.res"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / file)) << file;
    }

    // A save without a name, or without a place for it, is not asked for.
    m_request = CAppLoadRequest();
    // The request was reset just before, so its active flag staying 0 comes from this refusal and
    // is not left over from the finished save.
    EXPECT_FALSE(Core().SaveGame(4, CExoText(), nullptr));
    EXPECT_EQ(m_request.active, 0);
}

TEST_F(ServerSaveTest, AScriptsAutosaveWaitsForThePlayersCreatureInTheWorld)
{
    RunModule("tst_harbour");
    // The request is a flag that outlives a tick. The first tick finds no creature and leaves it
    // at 1; after EnterPlayer the next tick clears it and files a save under number 1.
    m_server->RequestAutoSave();
    Core().RunTick();
    EXPECT_EQ(Core().autoSaveRequested, 1) << "no creature of the player yet";
    EXPECT_EQ(m_request.active, 0);

    EnterPlayer();
    Core().RunTick();
    EXPECT_EQ(Core().autoSaveRequested, 0);
    EXPECT_EQ(m_request.active, 1);
    EXPECT_EQ(m_request.name, "SAVES:000001 - AUTOSAVE");
}

TEST_F(ServerSaveTest, AnAutosaveThatCannotBeMadeGivesTheGameBackAtOnce)
{
    RunModule("tst_harbour");
    EnterPlayer();
    // A module loaded but not running takes no save.
    Core().gameState = 1;
    m_server->RequestAutoSave();
    // Cleared after the request and just before the tick, so the comparison below covers this one
    // tick and nothing from loading the module.
    m_shown.clear();
    Core().RunTick();
    // The request is dropped, not kept for a later tick as it is when the player has no creature
    // yet. A flag left standing would bring the autosave back once the module runs.
    EXPECT_EQ(Core().autoSaveRequested, 0);
    EXPECT_EQ(m_request.active, 0);
    // The whole log is one entry: no picture was taken and no load screen went up for a save that
    // could not start.
    EXPECT_EQ(m_shown, PresentationLog{"give back past the director"});
}

TEST_F(ServerSaveTest, APendingModuleChangeCarriesThePlayersCreatureToTheNextModule)
{
    RunModule("tst_harbour");
    // The target has to exist before the change is made, because a change looks the module up at
    // once and is refused when it is not found.
    WriteModule("tst_ferry");
    EnterPlayer();
    m_server->SetNextModuleName(CExoText("tst_ferry"));
    m_server->SetModuleChangePending(1);

    m_blockingLink.blocking = true;
    // The tick is run with the change pending and the client blocking, and the flag is still 1
    // after it. The same tick with blocking off carries the change out.
    Core().RunTick();
    EXPECT_EQ(m_server->IsModuleChangePending(), 1) << "a screen holds the change back";

    m_blockingLink.blocking = false;
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    // No time is added between this reading and the tick, so the day and time kept for the next
    // module must match it exactly.
    Core().GetMainClock()->CurrentDayAndTime(day, time);
    Core().RunTick();
    EXPECT_EQ(m_server->IsModuleChangePending(), 0);
    EXPECT_EQ(Core().nextModuleDay, day);
    EXPECT_EQ(Core().nextModuleTimeOfDay, time);
    EXPECT_EQ(Core().nextModuleDate.year, 1340u);
    EXPECT_EQ(m_request.active, 1);
    EXPECT_EQ(m_request.name, "tst_ferry");
    EXPECT_EQ(Core().transitionNoticePending, 1);
    // Index 0 ties the player to the first entry of the player list written below, from which the
    // creature can be made again in the next module.
    EXPECT_EQ(Player().playerListIndex, 0);

    // The creature waits in "TEMP:pifo", one entry of the player list.
    ASSERT_TRUE(Manager().AddDirectorySource(CExoText("TEMP:")));
    {
        // Opened in a block of its own, so the file is let go before "TEMP:" is removed as a
        // source.
        CResGFF pifo(2014, CExoText("IFO "), CResName("pifo"));
        ASSERT_TRUE(pifo.IsLoaded());
        CResGFFStruct root;
        ASSERT_TRUE(pifo.GetRootStruct(root));
        CResGFFList list;
        ASSERT_TRUE(pifo.ReadList(list, root, "Mod_PlayerList"));
        ASSERT_EQ(pifo.GetListSize(list), 1u);
        CResGFFStruct entry;
        ASSERT_TRUE(pifo.GetListItem(entry, list, 0));
        // Player entries carry this struct id. Tests that write a player list by hand use the same
        // one.
        EXPECT_EQ(pifo.GetStructId(entry), 0xBEADu);
    }
    Manager().DeleteDirectorySource(CExoText("TEMP:"));

    // A change to a module that is not there is dropped.
    for (int tick = 0; tick < 3; ++tick) {
        Core().RunTick();
    }
    ASSERT_TRUE(Core().RunModule());
    EXPECT_EQ(Core().transitionNoticePending, 0);
    // A refused change must leave loadingFlag at 0; with the flag up, ChangeModule turns down each
    // later change too.
    EXPECT_FALSE(Core().ChangeModule(CExoText("tst_nowhere")));
    EXPECT_EQ(Core().loadingFlag, 0);
}

TEST_F(ServerSaveTest, ThePlayersCreatureEntersAtTheEntryOrTheNextModulesWaypoint)
{
    RunModule("tst_harbour");
    CQVSCreature& creature = EnterPlayer();
    EXPECT_EQ(creature.GetAreaId(), Core().module->GetCurrentArea()->GetId());
    // WriteModule put 4 and 6 into the module's entry fields, and the creature has no place of its
    // own from a save, so these are the values it takes.
    EXPECT_FLOAT_EQ(creature.savedPosition.x, 4.0f);
    EXPECT_FLOAT_EQ(creature.savedPosition.y, 6.0f);
    EXPECT_FLOAT_EQ(creature.GetOrientation().y, 1.0f) << "the module's entry facing";

    // A waypoint tag that names no waypoint is cleared and the saved place
    // used.
    m_server->SetNextModuleWaypoint(CExoText("wp_nowhere"));
    // The creature already stands in the area. Placing it a second time must neither fail on the
    // unknown tag nor take it out of the area.
    m_server->PlacePlayer(&Player());
    EXPECT_TRUE(m_server->GetNextModuleWaypoint().IsEmpty());
    EXPECT_EQ(creature.GetAreaId(), Core().module->GetCurrentArea()->GetId());

    // Entering the game tells the module.
    const std::size_t before = Core().aiMaster->GetEventCount();
    EXPECT_EQ(m_server->StartPlayerCharacter(&Player(), 0), 1);
    EXPECT_EQ(Player().playerState, 1);
    // Exactly one event is added for the entry. The count was read just before the call, so events
    // queued while the module loaded do not matter.
    EXPECT_EQ(Core().aiMaster->GetEventCount(), before + 1);
}

TEST_F(ServerSaveTest, ASavedModuleListsItsCharactersOnceByName)
{
    // Builds one player list entry with both name parts stored in the entry itself under language
    // 0, the language the test reads back at its end.
    const auto entry = [](const char* first, const char* last) {
        return GffStruct{0xBEAD,
                         {GffField::LocText("Mod_FirstName", 0xFFFFFFFF, {{0, first}}),
                          GffField::LocText("Mod_LastName", 0xFFFFFFFF, {{0, last}})}};
    };
    // The third entry repeats the first by both name parts, so three entries give a list of two.
    // Having players also makes WriteModule store this as a saved module, the kind whose entries
    // are listed here.
    WriteModule("tst_inn", {entry("Wren", "Ashby"), entry("Tamsin", "Reed"), entry("Wren", "Ashby")});
    ASSERT_TRUE(Core().LoadModule(CExoText("tst_inn"), nullptr));
    // One tick is enough for the module object to exist. The list can be read without running the
    // module.
    Core().RunTick();
    ASSERT_NE(Core().module, nullptr);
    std::vector<CQVCharacterListEntry> list;
    Core().module->BuildCharacterList(Player(), list);
    ASSERT_EQ(list.size(), 2u);
    // The resource name of a listed character is its entry number written as text, the same text
    // that ReceiveCharacter accepts to pick an entry.
    EXPECT_EQ(list[0].resName, "0");
    EXPECT_EQ(list[1].resName, "1");
    // This is the number the tests pass to ReceiveCharacter when a character is to come from an
    // entry of the player list.
    EXPECT_EQ(list[1].kind, 14);
    EXPECT_EQ(list[1].portraitId, CQVCharacterListEntry::kNamedPortrait);
    CExoText first;
    list[1].firstName.GetString(0, first, 0);
    EXPECT_EQ(first, "Tamsin");
}

TEST_F(ServerSaveTest, EachTickRevealsTheMapRoundThePlayersCreatureAndMovesItsMarker)
{
    RunModule("tst_harbour");
    CQVSAreaMap& map = Core().module->GetAreaMap();
    // The same 440 by 256 stands for the size of the map and for the extent of the world, so one
    // map unit is one world unit. That is why the marker of a creature at (4, 6) is expected at
    // exactly 4 and 6.
    map.Initialize(1, 0, 0, 0, 0, 440, 256, 0.0f, 0.0f, 440.0f, 256.0f, 1);
    // Checked before the creature enters, so that the later result cannot come from a map that
    // began explored.
    EXPECT_EQ(map.IsExplored(4.0f, 6.0f), 0);
    EnterPlayer();
    Core().RunTick();
    EXPECT_NE(map.IsExplored(4.0f, 6.0f), 0);
    std::int32_t x = 0;
    std::int32_t y = 0;
    ASSERT_EQ(map.GetMarkerPosition(0, x, y), 1);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 6);
}

TEST_F(ServerSaveTest, TheCharacterSaveRequestIsHandledOnce)
{
    // There is neither a module nor a player's creature here. The tick still clears the request,
    // and the direct call still returns 1, so having nothing to save is not a failure.
    m_server->RequestCharacterSave();
    Core().RunTick();
    EXPECT_EQ(Core().saveCharactersRequested, 0);
    EXPECT_EQ(Core().SavePlayerCharacters(), 1);
}

// With the rules published, so that companions can be read back from their
// files.
class ModuleChangePartyTest : public ServerSaveTest {
protected:
    // The tables are written and their folder made a source before the rules are published,
    // because the rules are read from them. RuleTables is called from here and not from a
    // constructor, so a derived fixture's version is the one used.
    void SetUp() override
    {
        ServerSaveTest::SetUp();
        Zel::Test::WriteRuleTables(m_folder / "rules", RuleTables());
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:rules"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
    }

    void TearDown() override
    {
        // The rules go after the server's creatures and before the
        // resources their tables were read from.
        if (m_server) {
            // The base does the same, but it comes too late for this fixture: the server has to be
            // stopped before the rules go, and the module before the server.
            Core().module.reset();
        }
        StopServer();
        m_rules.reset();
        ServerSaveTest::TearDown();
    }

    // The place where a derived fixture changes cells before the tables are written. A change made
    // after SetUp would not reach the files.
    virtual DataTools::RuleTableSet RuleTables() const { return DataTools::BuildRuleTableSet(); }

    // A pointer, so that the rules can be published after their tables exist and withdrawn before
    // the base takes the resources down. A plain member would live too long on both sides.
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
};

// Appearance rows 1 and 2 wear head 12, row 3 head 30.
class EnteringHeadsTest : public ModuleChangePartyTest {
protected:
    DataTools::RuleTableSet RuleTables() const override
    {
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        // Edited in place inside the set that is returned. The lookup with at throws when the
        // table is missing instead of quietly adding an empty one.
        TwoDATable& appearance = set.tables.at("appearance").table;
        SetCells(appearance, 1, {{"NORMALHEAD", "12"}});
        SetCells(appearance, 2, {{"NORMALHEAD", "12"}});
        SetCells(appearance, 3, {{"NORMALHEAD", "30"}});
        return set;
    }
};

TEST_F(EnteringHeadsTest, EnteringMarksTheCreaturesOfTheAreaThatWearTheSameHead)
{
    RunModule("tst_harbour");
    CQVSCreature& entering = EnterPlayer();
    // Appearance 1 leads to head 12. Heads are compared, not appearances: the twin's appearance 2
    // leads to 12 as well and is marked, while appearance 3 leads to 30 and is not.
    entering.GetStatistics().Appearance_Type = 1;
    CQVSArea& area = *Core().module->GetCurrentArea();
    const auto place = [&area](std::uint16_t appearance, float x) -> CQVSCreature& {
        // The object table takes the creature.
        auto* const creature = new CQVSCreature();
        creature->GetStatistics().Appearance_Type = appearance;
        // All creatures stand on the line y = 6 in the entering creature's own area, at different
        // x, so that they do not share a spot.
        creature->PlaceInArea(&area, 0, 0, x, 6.0f, 0.0f);
        return *creature;
    };
    const CQVSCreature& twin = place(2, 6.0f);
    const CQVSCreature& other = place(3, 8.0f);
    // Shows that being placed does not set the flag; the 1 found later comes from
    // StartPlayerCharacter.
    ASSERT_EQ(twin.headUpdateFlag, 0);

    ASSERT_EQ(m_server->StartPlayerCharacter(&Player(), 0), 1);
    EXPECT_EQ(twin.headUpdateFlag, 1) << "another appearance, the same head";
    EXPECT_EQ(other.headUpdateFlag, 0);
    // The entering creature is marked along with those that share its head.
    EXPECT_EQ(entering.headUpdateFlag, 1);
}

// Follows a companion and an item through the three stages of a change: put away when the change
// is made, absent while the next module starts, and brought back when the client sends its
// character.
TEST_F(ModuleChangePartyTest, AModuleChangeKeepsThePartysItemsAndBringsItsCompanionsBack)
{
    RunModule("tst_harbour");
    WriteModule("tst_ferry");
    EnterPlayer();
    CQVSPartyState& party = Core().GetPartyState();
    {
        // The recruit is a local object and is gone at the end of this block. What
        // FetchNPCCreature returns afterwards is thus a creature made from what the party stored
        // in slot 2, not this one.
        CQVSCreature recruit;
        recruit.tag = "deckhand";
        ASSERT_EQ(party.MakeNPCAvailable(2, &recruit), 1);
    }
    const ObjectId companion = party.FetchNPCCreature(2, 1, 0);
    ASSERT_NE(companion, kInvalidObjectId);
    ASSERT_EQ(party.AddPartyMember(2, companion), 1);
    // Handed to the party's inventory by plain pointer; the test does not delete it. After the
    // change it is looked up by id and known by its tag, so this pointer must not be used again.
    auto* lantern = new CQVSItem();
    lantern->tag = "lantern";
    party.GetPartyInventory().StoreItem(lantern, 0, 0, 0);

    m_server->SetNextModuleName(CExoText("tst_ferry"));
    m_server->SetModuleChangePending(1);
    // This tick makes the change and files the load of the next module; the three that follow
    // carry out the load.
    Core().RunTick();
    ASSERT_EQ(m_request.name, "tst_ferry");
    for (int tick = 0; tick < 3; ++tick) {
        Core().RunTick();
    }
    ASSERT_EQ(m_request.result, 0);
    ASSERT_TRUE(Core().RunModule());
    EXPECT_EQ(party.GetPartyInventory().GetCount(), 0) << "the party waits for its player";
    // Told the change is complete, the client rejoins with the character
    // carried over.
    const auto module = m_client.Take(CQVSMessage::kMajorModule);
    const auto running = std::find_if(module.begin(), module.end(), [](const CapturingClient::Received& message) {
        return message.minor == CQVSMessage::kModuleRunning;
    });
    ASSERT_NE(running, module.end());
    // The flag in the message tells the client that a module change has been completed, and the
    // client answers it with the login made in the next step.
    EXPECT_TRUE(BodyReader(*running)->ReadBool());
    ASSERT_TRUE(Core().ReceiveCharacter(15, Player(), CExoText(), nullptr, 0));

    // The count goes from 0 to 1 across ReceiveCharacter alone, which shows that the carried
    // character brings the party's items back with it.
    ASSERT_EQ(party.GetPartyInventory().GetCount(), 1);
    const CQVSItem* const item = m_server->FindItem(party.GetPartyInventory().GetItemIdAt(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->tag, "lantern");
    // Asked for by party slot, since the companion gets a new object in the new module and its old
    // id is of no use.
    const CQVSCreature* const back = m_server->FindCreature(party.GetNPCCreatureId(2));
    ASSERT_NE(back, nullptr) << "the companion is spawned again in the new module";
    EXPECT_EQ(back->tag, "deckhand");
    EXPECT_TRUE(back->IsPlayerControlled());
    EXPECT_EQ(back->GetAreaId(), Core().module->GetCurrentArea()->GetId());
}

// Counts what a module change asks of the client.
class ModuleChangeClientLink : public BlockingClientLink {
public:
    using BlockingClientLink::BlockingClientLink;
    // Each of these calls is counted and not logged, because a test wants to know that it came
    // exactly once, wherever it falls among the screen calls.
    void ResetForModuleChange() override { ++resets; }
    void ResumeAfterModuleLoad() override { ++resumes; }
    void ClearParty() override { ++partyClears; }
    int resets = 0;
    int resumes = 0;
    int partyClears = 0;
};

TEST_F(ServerSaveTest, AModuleChangeTellsThePlayersAndHoldsTheClocksUntilTheNextModuleHasLoaded)
{
    // This link lives in the test, not in the fixture, so the fixture's own link has to be put
    // back before the test ends or the server would be left with a dangling pointer.
    ModuleChangeClientLink link{m_shown};
    SetServerClientLink(&link);
    RunModule("tst_harbour");
    WriteModule("tst_ferry");
    // Only the id is kept. The creature does not survive the change, and a reference to it would
    // dangle when its sent state is looked up afterwards.
    const ObjectId creature = EnterPlayer().GetId();
    // The states that follow are set by hand to values other than their defaults. Each one has to
    // be seen to return to its default, and a field that was never set would pass without any
    // reset.
    Player().playerState = 2;
    Player().enteredArea = 1;
    CQVSPlayer::SetSheetWatchTarget(Player().sheetWatch, creature);
    Player().AddSentObjectState(creature);
    // One ordinary tick lets the server send what it owes for the entered creature. The lines
    // after it throw those messages away, and the resume counted for the first module too, so that
    // what is checked below belongs to the change.
    Core().RunTick();
    m_client.Take(CQVSMessage::kMajorGameObject);
    m_client.received.clear();
    link.resumes = 0;

    m_server->SetNextModuleName(CExoText("tst_ferry"));
    m_server->SetModuleChangePending(1);
    Core().RunTick();
    ASSERT_EQ(m_request.name, "tst_ferry");
    std::vector<std::uint8_t> minors;
    for (const auto& message : m_client.Take(CQVSMessage::kMajorModule)) {
        // Progress messages are left out because the entry autosave sends them in between; the
        // order of the two remaining messages is what counts.
        if (message.minor != CQVSMessage::kModuleSaveProgress) {
            EXPECT_TRUE(message.body.empty());
            minors.push_back(message.minor);
        }
    }
    EXPECT_EQ(minors, (std::vector<std::uint8_t>{CQVSMessage::kModuleChangeStarted, CQVSMessage::kModuleUnloaded}));
    const auto controlled = m_client.Take(CQVSMessage::kMajorGameObject);
    ASSERT_EQ(controlled.size(), 1u);
    EXPECT_EQ(controlled[0].minor, CQVSMessage::kGameObjectControlled);
    // Ids are converted on their way to the client, so the expected value goes through the same
    // conversion. Being given control of the invalid object tells the client that it controls
    // nothing.
    EXPECT_EQ(BodyReader(controlled[0])->ReadUInt64(), ServerToClientObjectId(kInvalidObjectId));

    // The player is out of the game with nothing of the old module sent.
    EXPECT_EQ(Player().playerState, 0);
    EXPECT_EQ(Player().enteredArea, 0);
    EXPECT_EQ(Player().GetControlledObject(), kInvalidObjectId);
    EXPECT_EQ(Player().sheetWatch.watchedCreature, kInvalidObjectId);
    EXPECT_EQ(Player().FindSentObjectState(creature), nullptr);
    EXPECT_EQ(link.resets, 1);
    EXPECT_EQ(link.partyClears, 1);

    // The clocks stand still through the load and run on from the moment of
    // the change, not the next module's own date, once it has loaded.
    CQVWorldClock& clock = *Core().GetMainClock();
    EXPECT_TRUE(clock.IsFrozen());
    for (int tick = 0; tick < 3; ++tick) {
        // Six seconds pass over the three ticks of the load. The clock must not show them
        // afterwards, so its reading has to equal the day and time kept at the change.
        AdvanceMicroseconds(2000000);
        Core().RunTick();
    }
    ASSERT_EQ(m_request.result, 0);
    EXPECT_FALSE(clock.IsFrozen());
    EXPECT_EQ(link.resumes, 1);
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    clock.CurrentDayAndTime(day, time);
    EXPECT_EQ(day, Core().nextModuleDay);
    EXPECT_EQ(time, Core().nextModuleTimeOfDay);
    // A million microseconds must add 1000 to the time of day, which counts milliseconds. This
    // shows that the clock really runs again and does not make up for the time it stood still.
    AdvanceMicroseconds(1000000);
    clock.Advance();
    clock.CurrentDayAndTime(day, time);
    EXPECT_EQ(time, Core().nextModuleTimeOfDay + 1000);
    // The local link goes out of scope at the end of the test while the server lives on until
    // TearDown.
    SetServerClientLink(&m_blockingLink);
}

std::vector<std::pair<std::string, std::int32_t>> ScheduledReminders()
{
    std::vector<std::pair<std::string, std::int32_t>> entries;
    // Body and delay are taken in the order in which the platform keeps the notifications, so the
    // comparisons check the order of the reminders as well.
    for (const LocalNotification& notification : GetScheduledLocalNotifications()) {
        entries.emplace_back(notification.body, notification.delaySeconds);
    }
    return entries;
}

TEST_F(ModuleChangePartyTest, ASaveRemindsThePlayerOfTheGameInTheDevicesLanguage)
{
    // English first, then French, whose member line reads more than it is
    // given.
    Write("hd0/data/localnot.txt", "The voyage is %d%% charted.\r\n"
                                   "The %s still waits.\n"
                                   "%s is %d points from level %d.\n"
                                   "Le voyage est a %d%%.\n"
                                   "La quete %s attend.\n"
                                   "%s manque %d points %n\n");
    RunModule("tst_harbour");
    CQVSCreature& hero = EnterPlayer();
    CQVSCreatureStatistics& stats = hero.GetStatistics();
    // At 1200 points the hero's line names 1800 points still to go, which puts level 4 at 3000 in
    // these rules.
    stats.Classes[0].ClassLevel = 3;
    stats.Experience = 1200;
    stats.FirstName.SetString(0, CExoText("Wren"), 0);
    // The quest named is the one the client's journal shows first, not the
    // server's first entry.
    CQVJournalEntry quest;
    // Given a name other than the client's first quest, so that taking the server's entry by
    // mistake would show up in the journal line.
    quest.tag = "tst_chapel";
    quest.name.SetString(0, CExoText("Sunken Chapel"), 0);
    Core().GetPartyState().GetQuestJournal().AppendEntry(quest);
    m_blockingLink.firstQuest = "Drowned Bell";
    const std::string progress = "The voyage is 14% charted.";
    const std::string journal = "The Drowned Bell still waits.";
    const std::string member = std::string(stats.GetFullName().GetChars()) + " is 1800 points from level 4.";

    // Seed 1 runs 41 (the party's only member), 18467 (texts 0 and 1
    // change places), 6334 (1 and 2 stay) and 26500 (0 and 2 change).
    {
        const Zel::Test::ScopedEnvironment english("LANGUAGE", "en");
        // The seed is set right before the save, since the expected order rests on the first four
        // draws. A further draw anywhere on the way to the reminders would change it.
        Zel::srand(1);
        ASSERT_TRUE(Core().SaveGame(4, CExoText("Bell"), nullptr));
        Core().RunTick();
    }
    // The delays are 1, 3, 7 and 30 days. The texts start as progress, journal, member. Swapping 0
    // and 1 gives journal, progress, member; swapping 0 and 2 then gives member, progress,
    // journal. The first of them is used again for the 30th day.
    const std::vector<std::pair<std::string, std::int32_t>> reminders{
        {member, 86400}, {progress, 259200}, {journal, 604800}, {member, 2592000}};
    EXPECT_EQ(ScheduledReminders(), reminders);

    // The refused French line leaves its text empty: nothing goes out on
    // its day.
    {
        // The country part of the setting does not matter: "fr_FR" picks the French lines. The
        // same seed gives the same order as before, so the empty member text falls on days 1 and
        // 30.
        const Zel::Test::ScopedEnvironment french("LANGUAGE", "fr_FR");
        Zel::srand(1);
        ASSERT_TRUE(Core().SaveGame(4, CExoText("Bell"), nullptr));
        Core().RunTick();
    }
    const std::vector<std::pair<std::string, std::int32_t>> french{{"Le voyage est a 14%.", 259200},
                                                                   {"La quete Drowned Bell attend.", 604800}};
    // The English reminders are gone, so a save replaces the whole schedule and does not add to
    // it.
    EXPECT_EQ(ScheduledReminders(), french);

    // Past level 14 the reminders already scheduled stay.
    stats.Classes[0].ClassLevel = 15;
    {
        const Zel::Test::ScopedEnvironment english("LANGUAGE", "en");
        // The save itself still succeeds at this level; just its reminders are left out, which
        // neither adds to the schedule nor clears it.
        ASSERT_TRUE(Core().SaveGame(4, CExoText("Bell"), nullptr));
        Core().RunTick();
    }
    EXPECT_EQ(ScheduledReminders(), french);
}

// The format comes from a text file and goes to a printf-style call, so one that asks for other
// values than it is given would read past them. The cases fix what passes: the listed conversions,
// each once, in that order.
TEST(SaveReminders, AReminderLineIsAFormatOnlyWithItsOwnConversions)
{
    struct Case {
        const char* format;
        // One letter for each expected value, in order: "sdd" stands for a text followed by two
        // numbers.
        const char* conversions;
        bool taken;
    };
    // Sign, small width and precision are allowed, "%i" counts as a "d", and "%%" uses up no
    // value. Refused are missing, extra or reordered conversions, length modifiers, a width taken
    // from the arguments, very large widths or precisions, and a lone percent sign at the end.
    const Case cases[] = {
        {"%d%% of the way", "d", true},   {"%-5.3d", "d", true},      {"%i", "d", true},
        {"%s %d %d", "sdd", true},        {"plain text", "d", false}, {"%s", "d", false},
        {"%d and %d", "d", false},        {"%n", "d", false},         {"%ld", "d", false},
        {"%*d", "d", false},              {"%9999d", "d", false},     {"%.9999s", "s", false},
        {"%d %", "d", false},             {"%s %d", "sdd", false},    {"%d %s %d", "sdd", false},
        {"%s %d %d %s", "sdd", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CServerAppCore::IsReminderFormat(c.format, c.conversions), c.taken) << c.format;
    }
    // "Hello " takes 6 characters, so 249 of the 300 letters fit before the text is cut at 255.
    const std::string longName(300, 'w');
    EXPECT_EQ(CServerAppCore::FormatReminder("Hello %s", "s", longName.c_str(), 0, 0).Length(), 255);
    EXPECT_EQ(CServerAppCore::FormatReminder("%s is %d from %d", "sdd", "Wren", 50, 4), "Wren is 50 from 4");
    // The format wants a text while a single number is announced. The result is empty and the null
    // name is not read.
    EXPECT_EQ(CServerAppCore::FormatReminder("%s is %d", "d", nullptr, 7, 0), "");
    // Here the format and its conversions do agree, yet the result is still empty: FormatReminder
    // has no call for two numbers alone.
    EXPECT_EQ(CServerAppCore::FormatReminder("%d and %d", "dd", nullptr, 7, 8), "") << "not a reminder's kind";
}

TEST_F(ServerSaveTest, ARefusedModuleChangeIsLogged)
{
    RunModule("tst_harbour");
    // Raised by hand to stand for a load in progress. No module "tst_ferry" has been written, and
    // the log still gives the running load as the reason, so the flag is checked before the module
    // is looked up.
    Core().loadingFlag = 1;
    EXPECT_FALSE(Core().ChangeModule(CExoText("tst_ferry")));
    // Lowered again so that the second change gets as far as the lookup and fails for its own
    // reason.
    Core().loadingFlag = 0;
    EXPECT_FALSE(Core().ChangeModule(CExoText("tst_nowhere")));
    const std::string log = Zel::Test::ReadWarningsLog();
    EXPECT_NE(log.find("tst_ferry is refused while a module loads"), std::string::npos) << log;
    EXPECT_NE(log.find("no module tst_nowhere to change to"), std::string::npos) << log;
}

// The bar positions of the log from the entry at first on, each followed
// by the frame that shows it.
std::vector<int> BarSteps(const PresentationLog& log, std::size_t first)
{
    std::vector<int> bars;
    // Steps over pairs of a bar and its frame and stops at the first entry that is not a bar, such
    // as "hide". The rfind from position 0 asks whether the entry begins with "bar ".
    for (std::size_t at = first; at < log.size() && log[at].rfind("bar ", 0) == 0; at += 2) {
        EXPECT_TRUE(at + 1 < log.size() && log[at + 1] == "frame") << "bar " << log[at] << " has its frame";
        bars.push_back(std::stoi(log[at].substr(4)));
    }
    return bars;
}

TEST_F(ServerSaveTest, ASaveTakesItsPictureAndShowsItsLoadScreenThroughEveryStage)
{
    RunModule("tst_harbour");
    // The alias gives the folder without a separator at its end, so one is added before the folder
    // of the save.
    const std::string saves = std::string("shot ") + Aliased("\\saves").GetChars() + "\\";
    m_shown.clear();
    ASSERT_TRUE(Core().SaveGame(3, CExoText("Harbour"), nullptr));
    // The picture is taken when the save is asked for, before the tick puts up the load screen, or
    // else it would show that screen. It goes into the "~new" folder the save is built in, so it
    // moves into place together with the other files.
    EXPECT_EQ(m_shown, (PresentationLog{"camera", saves + "~new 000003 - Harbour\\Screen", "gui", "frame"}))
        << "the camera turns to the player's creature; the picture goes with the rest of the new save";

    m_shown.clear();
    Core().RunTick();
    ASSERT_EQ(m_request.result, 0);
    // For a save made while a module runs, the image is that of the running module. The bar stands
    // at 0 and one frame is drawn before the first stage begins.
    const PresentationLog opening{"image tst_harbour", "hint 700", "show 011", "bar 0", "gui", "frame"};
    ASSERT_GT(m_shown.size(), opening.size());
    EXPECT_EQ(PresentationLog(m_shown.begin(), m_shown.begin() + 6), opening);
    const std::vector<int> bars = BarSteps(m_shown, opening.size());
    ASSERT_GE(bars.size(), 9u);
    EXPECT_EQ(std::vector<int>(bars.begin(), bars.begin() + 6), (std::vector<int>{5, 10, 15, 20, 25, 30}));
    // The number of steps between 30 and 90 depends on how many files the archive has, so the test
    // asks only for at least nine positions, none of them going backwards.
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
    EXPECT_EQ(bars[bars.size() - 2], 90) << "the archive's files fill 30 to 90";
    EXPECT_EQ(bars.back(), 100);
    // Accounts for the whole log: six opening entries, two for each bar position, and the closing
    // pair. With nine positions that makes 26, and a single unexpected call would break the sum.
    ASSERT_EQ(m_shown.size(), opening.size() + 2 * bars.size() + 2);
    EXPECT_EQ(m_shown[m_shown.size() - 2], "hide");
    EXPECT_EQ(m_shown.back(), "give back") << "the player has the game again";

    // The quick save draws no frame of its own; while screenshots are off
    // (the background quick save) it takes no picture either.
    m_shown.clear();
    ASSERT_TRUE(Core().SaveGame(0, CExoText("QUICKSAVE"), nullptr));
    EXPECT_EQ(m_shown, (PresentationLog{"camera", saves + "~new 000000 - QUICKSAVE\\Screen"}));
    Core().RunTick();
    m_shown.clear();
    // This switch belongs to the program, not to the fixture. It is put back before the result is
    // asserted, since a failing ASSERT would otherwise leave it off for later tests.
    Zel::GetEntryState().snapshotSwitch = false;
    const bool raised = Core().SaveGame(0, CExoText("QUICKSAVE"), nullptr);
    Zel::GetEntryState().snapshotSwitch = true;
    ASSERT_TRUE(raised);
    EXPECT_TRUE(m_shown.empty());
}

TEST_F(ServerSaveTest, TheEntryAutosaveFillsOnlyTheFirstStageOfTheLoadBar)
{
    RunModule("tst_harbour");
    WriteModule("tst_ferry");
    EnterPlayer();
    // A share other than the default and below 100 makes the scaling visible: each position of an
    // ordinary save is multiplied by 0.4.
    m_blockingLink.stageShare = 40;
    m_server->SetNextModuleName(CExoText("tst_ferry"));
    m_server->SetModuleChangePending(1);
    m_shown.clear();
    // This one tick both writes the autosave and files the load of the next module. The log
    // therefore holds the autosave's screen first, which already shows the image of the module
    // being entered.
    Core().RunTick();
    ASSERT_TRUE(std::filesystem::is_directory(m_folder / "saves" / "000001 - autosave"));
    const PresentationLog opening{"image tst_ferry", "hint 700", "show 011", "bar 0", "gui", "frame"};
    ASSERT_GT(m_shown.size(), opening.size());
    EXPECT_EQ(PresentationLog(m_shown.begin(), m_shown.begin() + 6), opening);
    const std::vector<int> bars = BarSteps(m_shown, opening.size());
    ASSERT_GE(bars.size(), 9u);
    // A twentieth, a tenth and 15 % of the share for the party and the
    // globals, a fifth and a quarter through the save information, then
    // the archive from 30 % over 60 %.
    EXPECT_EQ(std::vector<int>(bars.begin(), bars.begin() + 6), (std::vector<int>{2, 4, 6, 8, 10, 12}));
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
    // 90 percent of the share of 40 is 36, and the finished save stands at 40. The rest of the bar
    // is left to the load that follows, so the save must not fill it.
    EXPECT_EQ(bars[bars.size() - 2], 36);
    EXPECT_EQ(bars.back(), 40);
}

// Apart from an empty game in progress, the estimate is the size of its files, plus a fixed amount
// where another module's state will be added, times 10 and divided by 9 in whole numbers.
TEST_F(ServerSaveTest, TheSpaceASaveNeedsCountsTheGameInProgressInSixtyFourBits)
{
    // EstimateSaveSize leaves its result in saveSpaceNeeded, the value SaveGame later holds
    // against the free space.
    const auto needed = [this](std::uint16_t type) {
        Core().EstimateSaveSize(type);
        return Core().saveSpaceNeeded;
    };
    EXPECT_EQ(needed(2011), 3750000u) << "an empty game in progress";
    Write("gameinprogress/tst_harbour.sav", std::string(900, 'x'));
    // 900 bytes times 10 divided by 9 is exactly 1000, so nothing was added for this type.
    EXPECT_EQ(needed(2057), 1000u) << "a saved module's load adds nothing";
    // 2,500,900 times 10 divided by 9 is 2,778,777 after the fraction is dropped.
    EXPECT_EQ(needed(2011), (900u + 2500000u) * 10 / 9) << "another load adds one module's state";
    // A game in progress past 4 GiB (a sparse file) is not wrapped round.
    std::filesystem::resize_file(m_folder / "gameinprogress" / "tst_harbour.sav", 5000000000ull);
    // The expected 5,555,555,555 does not fit in 32 bits, so a narrower type at any step of the
    // sum would give a different number.
    EXPECT_EQ(needed(3009), 5000000000ull * 10 / 9);
}

TEST_F(ServerSaveTest, AResaveKeepsOnlyItsFilesAndAFailedOneLeavesTheOldSaveWhole)
{
    Save(3, "Harbour");
    ASSERT_EQ(m_request.result, 0);
    // Put into the finished save. The next save with the same number and name is built in a folder
    // of its own and then takes the old one's place, so a file that only the old folder had goes
    // with it.
    Write("saves/000003 - harbour/stray.res", "left over");
    Save(3, "Harbour");
    ASSERT_EQ(m_request.result, 0);
    const std::vector<std::string> files{"globalvars.res", "partytable.res", "savegame.sav", "savenfo.res"};
    EXPECT_EQ(Entries("saves/000003 - harbour"), files);
    EXPECT_EQ(Entries("saves"), std::vector<std::string>{"000003 - harbour"}) << "no staging folder is left";
    // Throws away the load bar messages of the two good saves, so that the count further down
    // covers the failed one alone.
    m_client.Take(CQVSMessage::kMajorLoadBar);

    // A file where the old save would go aside keeps the new one from
    // taking its place: the save fails.
    const auto bytes = [this] {
        std::ifstream file(m_folder / "saves" / "000003 - harbour" / "savenfo.res", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string before = bytes();
    // Changes what the next save information would say. Had the failed save replaced the file, the
    // byte comparison would show it.
    Core().saveGameName = "Another name";
    Write("saves/~old 000003 - harbour", "in the way");
    Save(3, "Harbour");
    EXPECT_NE(m_request.result, 0);
    EXPECT_EQ(Entries("saves/000003 - harbour"), files);
    EXPECT_EQ(bytes(), before) << "the old save is untouched";
    // The file that stood in the way is left alone; the clean-up covers what the failed save made
    // itself.
    EXPECT_EQ(Entries("saves"), (std::vector<std::string>{"000003 - harbour", "~old 000003 - harbour"}))
        << "the staging folder is gone";
    const std::vector<CapturingClient::Received> bar = m_client.Take(CQVSMessage::kMajorLoadBar);
    // A failed save still ends its bar. Without the second message the client would be left with a
    // load bar that does not close.
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(bar[0].minor, CQVSMessage::kLoadBarStart);
    EXPECT_EQ(bar[1].minor, CQVSMessage::kLoadBarEnd);
    // The end message holds the kind of request first and the result second, so the two reads
    // below have to stay in this order.
    BodyReader end(bar[1]);
    EXPECT_EQ(end->ReadUInt32(32), static_cast<std::uint32_t>(CAppLoadRequest::kSaveGame));
    EXPECT_NE(end->ReadUInt32(32), 0u) << "the failure is reported";
}

TEST_F(ServerSaveTest, NamesFromOutsideNeverLeaveTheSavesFolder)
{
    const std::string longName(65, 'a');
    // Besides the empty and the overlong name, these hold a parent folder, a separator of either
    // kind, a drive or alias colon, or a control character. Each is turned down when asked for, so
    // no tick is needed.
    for (const char* name : {"", "..", "..\\hd0", "a\\b", "a/b", "C:x", "tab\tname", "bell\x07", longName.c_str()}) {
        EXPECT_FALSE(Core().SaveGame(5, CExoText(name), nullptr)) << name;
        EXPECT_FALSE(Core().LoadGame(-1, CExoText(name), CExoText("tst_harbour"), nullptr)) << name;
    }
    EXPECT_EQ(m_request.active, 0);
    EXPECT_TRUE(m_blockingLink.soundModes.empty()) << "a refused name pushes no sound mode";
    // Module names follow a stricter rule than save names: a space is refused here too, and so is
    // a name of seventeen characters. The flag is checked each time, since a refused load must not
    // block the next one.
    for (const char* module : {"..\\x", "a:b", "tst harbour", "seventeen_letters"}) {
        EXPECT_FALSE(Core().LoadModule(CExoText(module), nullptr)) << module;
        EXPECT_EQ(Core().loadingFlag, 0) << module;
    }
}

TEST_F(ServerSaveTest, ASaveRefusedForSpaceTellsThePlayerAndPopsItsSoundMode)
{
    // Two to the power of 62 bytes is more than any disk has free, so the refusal does not depend
    // on the machine. SaveGame goes by this stored estimate.
    Core().saveSpaceNeeded = std::uint64_t{1} << 62;
    EXPECT_FALSE(Core().SaveGame(5, CExoText("Quay"), &Player()));
    // Mode 3 is set when the save is asked for and 0 when it is over. A refusal has to do both at
    // once, since no tick will follow to end the mode.
    EXPECT_EQ(m_blockingLink.soundModes, (std::vector<std::int32_t>{3, 0}));
    const std::vector<CapturingClient::Received> refusals = m_client.Take(CQVSMessage::kMajorSaveLoad);
    ASSERT_EQ(refusals.size(), 1u);
    BodyReader refusal(refusals[0]);
    EXPECT_EQ(refusal->ReadUInt8(8), 2) << "a save";
    EXPECT_EQ(refusal->ReadUInt32(32), 1u) << "no disk space";

    Core().saveSpaceNeeded = 0;
    m_blockingLink.soundModes.clear();
    ASSERT_TRUE(Core().SaveGame(5, CExoText("Quay"), &Player()));
    // After an accepted request the second mode is still outstanding; it comes with the tick that
    // writes the save.
    EXPECT_EQ(m_blockingLink.soundModes, std::vector<std::int32_t>{3});
    Core().RunTick();
    EXPECT_EQ(m_blockingLink.soundModes, (std::vector<std::int32_t>{3, 0})) << "the save's tick pops it";
}

TEST_F(ServerSaveTest, AnEntryAutosaveThatCannotBeWrittenIsReportedAndTheChangeGoesOn)
{
    RunModule("tst_harbour");
    WriteModule("tst_ferry");
    EnterPlayer();
    // A file where the autosave is staged keeps it from being made.
    Write("saves/~new 000001 - autosave", "in the way");
    // The module loaded by RunModule has sent load bar messages of its own, and the search below
    // must not find their end.
    m_client.Take(CQVSMessage::kMajorLoadBar);
    m_server->SetNextModuleName(CExoText("tst_ferry"));
    m_server->SetModuleChangePending(1);
    Core().RunTick();
    EXPECT_EQ(m_request.name, "tst_ferry") << "the module change goes on";
    EXPECT_FALSE(std::filesystem::exists(m_folder / "saves" / "000001 - autosave"));
    // The save's end with its failure, before the next module's load begins.
    const std::vector<CapturingClient::Received> bar = m_client.Take(CQVSMessage::kMajorLoadBar);
    // The first end message is the one wanted. The autosave runs before the next module's load, so
    // its end comes earlier than any end of that load.
    const auto end = std::find_if(bar.begin(), bar.end(), [](const CapturingClient::Received& message) {
        return message.minor == CQVSMessage::kLoadBarEnd;
    });
    ASSERT_NE(end, bar.end());
    BodyReader body(*end);
    EXPECT_EQ(body->ReadUInt32(32), static_cast<std::uint32_t>(CAppLoadRequest::kSaveGame));
    // A result other than 0 is how the client learns that the autosave failed, although the change
    // itself went through.
    EXPECT_NE(body->ReadUInt32(32), 0u);
    const std::string log = Zel::Test::ReadWarningsLog();
    EXPECT_NE(log.find("the autosave on entering tst_ferry could not be written"), std::string::npos) << log;
}

TEST_F(ServerSaveTest, AModuleChangeWritesTheEntryAutosaveToResumeAtTheNewModule)
{
    RunModule("tst_harbour");
    WriteModule("tst_ferry");
    EnterPlayer();
    m_server->SetNextModuleName(CExoText("tst_ferry"));
    // The waypoint belongs to the module being entered. The autosave has to store it, because
    // resuming starts from there and not from a place in the old module.
    m_server->SetNextModuleWaypoint(CExoText("wp_ferry_deck"));
    m_server->SetModuleChangePending(1);
    Core().RunTick();
    ASSERT_EQ(m_request.name, "tst_ferry");
    // Compared with an ordinary save there is one more file, "pifo.ifo", the players' creatures
    // carried over. Resuming needs it, since the new module has not been loaded yet and holds no
    // creature of theirs.
    const std::vector<std::string> files{"globalvars.res", "partytable.res", "pifo.ifo", "savegame.sav",
                                         "savenfo.res"};
    EXPECT_EQ(Entries("saves/000001 - autosave"), files);
    // The folder is named in capitals here but stands on disk in lower case; the aliased path
    // finds it either way.
    ReadSaveInfo("000001 - AUTOSAVE", [](const CResGFF& info, const CResGFFStruct& root) {
        // Each read overwrites this flag. It is looked at right after the one read where a field
        // has to be absent.
        bool found = false;
        EXPECT_EQ(info.ReadUInt8(root, "PCAUTOSAVE", found, 0), 1);
        EXPECT_EQ(info.ReadText(root, "LASTMODULE", found, CExoText()), "tst_ferry");
        info.ReadText(root, "SAVEGAMENAME", found, CExoText());
        EXPECT_FALSE(found) << "an autosave has no save name";
        CResGFFStruct resume;
        ASSERT_TRUE(info.ReadStruct(resume, root, "AUTOSAVEPARAMS"));
        EXPECT_EQ(info.ReadText(resume, "STARTWAYPOINT", found, CExoText()), "wp_ferry_deck");
        // The year of the moment of the change, the same one that the pending change keeps in
        // nextModuleDate.
        EXPECT_EQ(info.ReadUInt32(resume, "TIME_YEAR", found, 0), 1340u);
        CResGFFStruct summary;
        EXPECT_TRUE(info.ReadStruct(summary, resume, "STATUSSUMMARY"));
    });
}

TEST_F(ServerSaveTest, AResumedAutosaveChangesAFreshServerToItsModuleWithTheCreaturesItCarriedOver)
{
    // A fresh server: no module, and the autosave's carried-over players
    // in "TEMP:pifo".
    WriteModule("tst_ferry");
    // The same kind of entry that a module change writes, reduced to the first name by which the
    // test knows the creature again.
    const GffStruct wren{0xBEAD, {GffField::LocText("FirstName", 0xFFFFFFFF, {{0, "Wren"}})}};
    GffStruct carried;
    carried.fields.push_back(GffField::List("Mod_PlayerList", {wren}));
    // "TEMP:" stands for this folder, so the file lies where a change would have left its carried
    // creatures.
    Write("hd0/temp/pifo.ifo", BuildGff("IFO ", carried));

    m_server->SetLoadingFromSave(1);
    ASSERT_TRUE(m_server->ChangeModule(CExoText("tst_ferry")));
    EXPECT_EQ(Core().loadingFromSave, 0) << "the flag is for one change";
    // The player has its entry before the module is loaded, so the creature can be made as soon as
    // the client joins again.
    EXPECT_EQ(Player().playerListIndex, 0);
    EXPECT_EQ(Core().transitionNoticePending, 1);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "saves" / "000001 - autosave")) << "a resume writes no autosave";
    for (int tick = 0; tick < 3; ++tick) {
        Core().RunTick();
    }
    ASSERT_EQ(m_request.result, 0);
    ASSERT_TRUE(Core().RunModule());

    // The client rejoins and its player comes back as the save carried it.
    ASSERT_TRUE(Core().ReceiveCharacter(15, Player(), CExoText(), nullptr, 0));
    const CQVSCreature* const creature = PlayersCreature();
    ASSERT_NE(creature, nullptr);
    CExoText first;
    creature->GetStatistics().FirstName.GetString(0, first, 0);
    EXPECT_EQ(first, "Wren");
    // Receiving the character goes all the way: the creature is made from the entry and the player
    // enters the game.
    EXPECT_EQ(Player().playerState, 1);
    EXPECT_EQ(Core().carriedEntries, 0) << "once the module runs, no one else takes an entry";

    // Without a carried player the resume is refused, and leaves no load
    // running.
    std::filesystem::remove(m_folder / "hd0" / "temp" / "pifo.ifo");
    m_server->SetLoadingFromSave(1);
    // A module is running by now, but a resume takes its players from the file and nowhere else.
    // Each of the flags below has to be back at 0, or the next ordinary change would be refused or
    // treated as a resume.
    EXPECT_FALSE(m_server->ChangeModule(CExoText("tst_ferry")));
    EXPECT_EQ(Core().loadingFlag, 0);
    EXPECT_EQ(Core().transitionNoticePending, 0);
    EXPECT_EQ(Core().loadingFromSave, 0);
}

TEST_F(ServerSaveTest, TheModuleSaveTableSteersWhatAChangeKeepsAndWhenItAutosaves)
{
    WriteModuleSaveTable({{"tst_harbour", {"1", "", "no", "", "3", "tst_harbour"}},
                          {"tst_ferry", {"1", "", "no", "3", "3", "tst_ferry"}},
                          {"tst_reef", {"0", "", "YES", "", "4", "tst_reef"}}});
    EXPECT_TRUE(Core().IsModuleIncludedInSave(CExoText("tst_harbour")));
    EXPECT_FALSE(Core().IsModuleIncludedInSave(CExoText("tst_reef")));
    EXPECT_TRUE(Core().IsModuleIncludedInSave(CExoText("tst_unlisted"))) << "a missing row counts as included";

    // "YES" is "yes": it needs the due flag and the client's option.
    C2DA table(CResName("modulesave"), false);
    ASSERT_TRUE(table.LoadTable());
    Core().autoSaveDue = 1;
    // The due flag is up but the client's option is off. The refusal does not use the flag up, or
    // the same question could not be answered with yes after the option is turned on.
    EXPECT_FALSE(Core().ShouldAutoSaveOnEnter(CExoText("tst_reef"), &table));
    m_blockingLink.autoSaveOption = true;
    EXPECT_TRUE(Core().ShouldAutoSaveOnEnter(CExoText("tst_reef"), &table));
    // The answer yes spends the flag, so asking counts as making the autosave. Asking twice for
    // one entry would give a different second answer.
    EXPECT_EQ(Core().autoSaveDue, 0);
    // The flag is already 0, so a module without a row needs no due flag to get its autosave.
    EXPECT_TRUE(Core().ShouldAutoSaveOnEnter(CExoText("tst_unlisted"), &table));

    // A module kept out of saves is never looked up in the game in
    // progress nor written there.
    Write("gameinprogress/tst_reef.sav", "not an archive");
    WriteModule("tst_reef");
    // The unreadable file put in the game in progress would make the load fail if it were opened.
    // The load gets through because the table keeps this module out of saves, and its plain
    // archive is used.
    ASSERT_TRUE(Core().LoadModule(CExoText("tst_reef"), nullptr));
    EXPECT_EQ(m_request.kind, CAppLoadRequest::kLoadModule);
    for (int tick = 0; tick < 3; ++tick) {
        Core().RunTick();
    }
    ASSERT_EQ(m_request.result, 0);
    std::filesystem::remove(m_folder / "gameinprogress" / "tst_reef.sav");
    // Having nothing to write counts as success here, so callers need not treat a module kept out
    // of saves as an error.
    EXPECT_EQ(Core().SaveModuleState(), 1);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "gameinprogress" / "tst_reef.sav"));

    // Entering the ferry deletes the saved state of save group 3, its own
    // included; "no" makes no autosave.
    Write("gameinprogress/tst_harbour.sav", "x");
    Write("gameinprogress/tst_ferry.sav", "x");
    // The group to delete comes from the ferry's own row, here 3; each module whose SaveGroup is 3
    // then loses its saved file. The harbour and the ferry belong to it, the reef with group 4
    // does not.
    Core().DeleteSaveGroup(CExoText("tst_ferry"), &table);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "gameinprogress" / "tst_harbour.sav"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "gameinprogress" / "tst_ferry.sav"));
    EXPECT_FALSE(Core().ShouldAutoSaveOnEnter(CExoText("tst_ferry"), &table));
    Manager().DeleteDirectorySource(CExoText("ARC:tables"));
}

TEST_F(ServerSaveTest, AModuleIsFoundInItsSavedStateThenTheSingleFileThenTheModulesThenTheContentSlots)
{
    // Gives the server a content slot to look in. It lies outside "modules", so the last case can
    // be found there and nowhere else.
    m_system.GetPathAliases().AddAlias("LIVE2", Aliased("\\live2"));
    struct Case {
        std::vector<std::string> files;
        std::uint16_t type;
        const char* archive;
    };
    // The places are tried in order, and a case with several files shows which one wins. A saved
    // state beats the single file, that beats "modules", and there a ".mod" beats a ".rim". With a
    // ".rsv" beside it, a saved state is given another type than alone.
    const Case cases[] = {
        {{"gameinprogress/tst_x.sav", "gameinprogress/tst_x.rsv", "modules/tst_x.mod"}, 3009, "gameinprogress"},
        {{"gameinprogress/tst_x.sav", "zbmfiles/tst_x.zbm"}, 2057, "gameinprogress"},
        {{"zbmfiles/tst_x.zbm", "modules/tst_x.mod"}, 2062, "zbmfiles"},
        {{"modules/tst_x.rim", "modules/tst_x.mod"}, 2011, "modules"},
        {{"modules/tst_x.rim"}, 3002, "modules"},
        {{"live2/modules/tst_x.mod"}, 2011, "live2"},
    };
    for (const Case& test : cases) {
        for (const std::string& file : test.files) {
            // The contents are no real archive. That is enough, because LoadModule only finds the
            // file; reading it would be the work of a tick, and none is run.
            Write(file, "archive");
        }
        m_request = CAppLoadRequest();
        EXPECT_TRUE(Core().LoadModule(CExoText("tst_x"), nullptr)) << test.type;
        EXPECT_EQ(m_request.resourceType, test.type);
        EXPECT_NE(std::string(m_request.archivePath.GetChars()).find(test.archive), std::string::npos)
            << m_request.archivePath.GetChars();
        // Removed after each case, or a file from an earlier place would win in the next one.
        for (const std::string& file : test.files) {
            std::filesystem::remove(m_folder / file);
        }
    }
    // Not found: the player hears of it, and no load stays marked as
    // running, so a later change still runs.
    m_request = CAppLoadRequest();
    EXPECT_FALSE(Core().LoadModule(CExoText("tst_x"), &Player()));
    EXPECT_EQ(m_request.active, 0);
    EXPECT_EQ(Core().loadingFlag, 0);
    // One message for the one failed request. The earlier calls passed no player and were not
    // refusals.
    ASSERT_EQ(m_client.Take(CQVSMessage::kMajorSaveLoad).size(), 1u);
    RunModule("tst_harbour");
    WriteModule("tst_ferry");
    EnterPlayer();
    // This is the proof by use: a load still marked as running would make ChangeModule refuse.
    EXPECT_TRUE(Core().ChangeModule(CExoText("tst_ferry")));
}

TEST_F(ServerSaveTest, AModuleArchiveLargerThanTheFreeSpaceIsRefusedAndNoLoadStaysMarked)
{
    // A sparse archive far past what the disk holds.
    Write("modules/tst_vast.mod", "archive");
    std::error_code error;
    std::filesystem::resize_file(m_folder / "modules" / "tst_vast.mod", std::uint64_t{1} << 42, error);
    // Some file systems limit the size of a file well below the 4 TiB asked for. The case cannot
    // be set up there, so it is skipped rather than failed.
    if (error) {
        GTEST_SKIP() << "the file system holds no file that large";
    }
    // The size is checked when the load is asked for, so the refusal comes without a tick and
    // before any copying starts.
    EXPECT_FALSE(Core().LoadModule(CExoText("tst_vast"), &Player()));
    EXPECT_EQ(m_request.active, 0);
    EXPECT_EQ(Core().loadingFlag, 0);
    const std::vector<CapturingClient::Received> refusals = m_client.Take(CQVSMessage::kMajorSaveLoad);
    ASSERT_EQ(refusals.size(), 1u);
    BodyReader refusal(refusals[0]);
    // The first value tells a load (1) from a save (2), and the second gives the reason, in the
    // same form as a refused save.
    EXPECT_EQ(refusal->ReadUInt8(8), 1) << "a load";
    EXPECT_EQ(refusal->ReadUInt32(32), 1u) << "no disk space";
}

TEST_F(ServerSaveTest, AModuleArchiveCopiedOnlyInPartFailsTheLoadWithCodeFive)
{
    WriteModule("tst_harbour");
    // On Linux each write to this device fails as on a full disk. The link makes the copy's target
    // open normally and then fail while it is written, the case a mere check for the file's
    // existence would miss.
    std::filesystem::create_symlink("/dev/full", m_folder / "currentgame" / "tst_harbour.mod");
    EXPECT_FALSE(CServerAppCore::CopyFile(CExoText("MODULES:tst_harbour.mod"), CExoText("CURRENTGAME:tst_harbour.mod")));
    std::filesystem::remove(m_folder / "currentgame" / "tst_harbour.mod");
    // The load empties the current game first; a full disk in its place is
    // the same failure as any short copy.
    ASSERT_TRUE(Core().LoadModule(CExoText("tst_harbour"), nullptr));
    // Placed after LoadModule, which clears the folder, and before the tick, which does the
    // copying. Set up earlier it would be deleted; later it would have no effect.
    std::filesystem::create_symlink("/dev/full", m_folder / "currentgame" / "tst_harbour.mod");
    Core().RunTick();
    EXPECT_EQ(m_request.result, 5);
    // The failure has to clear the flag just as a success does, and no half-loaded module may stay
    // behind.
    EXPECT_EQ(Core().loadingFlag, 0);
    EXPECT_EQ(Core().module, nullptr);
}

TEST_F(ServerSaveTest, LoadingAGameRestoresThePartyAndTheGlobalsBeforeItsModule)
{
    // A catalogue with one global, a number. It is loaded before the value is set, since it is
    // what declares the name and its type.
    Write("tables/globalcat.2da", BuildTextTwoDA(TwoDATable{{"Name", "Type"}, {{"0", {"Gate_Count", "NUMBER"}}}, {}}));
    ASSERT_TRUE(Manager().AddDirectorySource(CExoText("ARC:tables")));
    Core().globals.LoadCatalogue(CResName("globalcat"));
    RunModule("tst_harbour");
    Core().GetPartyState().SetGold(250);
    Core().globals.SetNumber(CExoText("Gate_Count"), 7);
    Save(4, "Quay");
    ASSERT_EQ(m_request.result, 0);

    // Both values are changed after the save, so finding 250 and 7 again can only come from
    // reading the save and not from what was still in memory.
    Core().GetPartyState().SetGold(3);
    Core().globals.SetNumber(CExoText("Gate_Count"), 1);
    Core().autoSaveDue = 1;
    m_request = CAppLoadRequest();
    m_shown.clear();
    // No tick follows in this test: the party and the globals are back when LoadGame returns, and
    // the module alone is left to the ticks. The module's scripts can thus count on them from the
    // start.
    ASSERT_TRUE(Core().LoadGame(4, CExoText("Quay"), CExoText("tst_harbour"), nullptr));
    // The load bar starts a tenth along with each stage's share of a load.
    ASSERT_GE(m_shown.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(m_shown.begin(), m_shown.begin() + 6),
              (std::vector<std::string>{"bar 10", "share 0 10", "share 1 20", "share 2 23", "share 3 23",
                                        "share 4 23"}));
    // The party will stand where the save left it.
    EXPECT_EQ(Core().GetPartyState().GetKeepLoadedPositions(), 1);
    EXPECT_EQ(Core().GetPartyState().GetGold(), 250u);
    // Numbers among the globals are read as signed 8-bit values, so the test value stays well
    // inside that range.
    std::int8_t count = 0;
    Core().globals.GetNumber(CExoText("Gate_Count"), count);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(Core().autoSaveDue, 0);
    EXPECT_EQ(m_request.resourceType, 2057) << "the module comes back from its saved state";
    Manager().DeleteDirectorySource(CExoText("ARC:tables"));
}

TEST_F(ServerSaveTest, ThePrimaryPlayerLeavingStartsTheShutdown)
{
    ASSERT_EQ(Player().primaryPlayer, 1) << "the first player to join";
    // Read first, because after the call the list is empty and Player() has nothing to refer to.
    const std::uint32_t id = Player().GetPlayerId();
    EXPECT_EQ(Core().shutdownRemaining, 0u);
    // The 0 says that the connection has ended. The player is removed at once, without waiting for
    // a tick.
    Core().HandlePlayerConnection(id, 0);
    EXPECT_TRUE(Core().GetPlayers().empty());
    EXPECT_GT(Core().shutdownRemaining, 0u) << "nobody is left to tell: a quick shutdown";
}

TEST_F(ModuleChangePartyTest, ACharacterReachesTheServerByItsLoginKind)
{
    RunModule("tst_harbour");
    GffStruct character;
    character.fields.push_back(GffField::LocText("FirstName", 0xFFFFFFFF, {{0, "Wren"}}));
    const std::string file = BuildGff("BIC ", character);
    // Points into the string above without copying it, so the string has to stay unchanged for as
    // long as the bytes are passed on.
    const auto* const bytes = reinterpret_cast<const std::uint8_t*>(file.data());

    // A first upload with no bytes is refused and leaves the player without a creature. The same
    // kind with bytes is accepted in the next step, so the refusal is about the contents and not
    // the kind.
    EXPECT_FALSE(Core().ReceiveCharacter(1, Player(), CExoText(), nullptr, 0)) << "nothing to keep";
    EXPECT_EQ(Player().GetControlledObject(), kInvalidObjectId);
    ASSERT_TRUE(Core().ReceiveCharacter(1, Player(), CExoText(), bytes, static_cast<std::uint32_t>(file.size())));
    const CQVSCreature* const creature = PlayersCreature();
    ASSERT_NE(creature, nullptr);
    EXPECT_EQ(Player().characterKind, CQVSPlayer::kCharacterUploaded);
    EXPECT_EQ(Player().playerState, 1) << "the player enters the game";
    EXPECT_FALSE(std::filesystem::exists(m_folder / "hd0" / "temp" / "temp_char.bic")) << "the upload goes again";
    // Players are found by the first name of the creature they control. A name nobody has gives
    // the invalid object id cut to 32 bits, so callers compare with that and not with 0.
    EXPECT_EQ(Core().FindPlayerIdByName(CExoText("Wren")), Player().GetPlayerId());
    EXPECT_EQ(Core().FindPlayerIdByName(CExoText("Tamsin")), static_cast<std::uint32_t>(kInvalidObjectId));

    // A second upload leaves the creature the player has.
    const ObjectId kept = Player().GetControlledObject();
    // The call succeeds all the same: a client that sends its character again is no error, but its
    // creature is not exchanged for a new one.
    ASSERT_TRUE(Core().ReceiveCharacter(19, Player(), CExoText(), bytes, static_cast<std::uint32_t>(file.size())));
    EXPECT_EQ(Player().GetControlledObject(), kept);
}

TEST_F(ServerSaveTest, ASavedModuleGivesItsFirstPlayerTheFirstFreeEntryAsItRuns)
{
    // The stored place (7, 3) differs from the module's entry at (4, 6), so the test can tell a
    // restored position from the default one.
    const GffStruct entry{0xBEAD,
                          {GffField::LocText("FirstName", 0xFFFFFFFF, {{0, "Wren"}}),
                           GffField::Float("XPosition", 7.0f), GffField::Float("YPosition", 3.0f)}};
    WriteModule("tst_inn", {entry});
    ASSERT_TRUE(Core().LoadModule(CExoText("tst_inn"), nullptr));
    for (int tick = 0; tick < 3; ++tick) {
        Core().RunTick();
    }
    ASSERT_EQ(m_request.result, 0);
    // The creature the player had is made again from the entry.
    ASSERT_TRUE(Core().ReceiveCharacter(14, Player(), CExoText("0"), nullptr, 0));
    // Kept as an id, since the creature is expected to be destroyed when the module starts to run.
    const ObjectId before = Player().GetControlledObject();
    ASSERT_NE(before, kInvalidObjectId);
    const std::size_t events = Core().aiMaster->GetEventCount();

    // Running the module does the exchange: it gives the player entry 0, removes the creature made
    // earlier, makes a new one from the entry and lets the player enter.
    ASSERT_TRUE(Core().RunModule());
    EXPECT_EQ(Player().savedListIndex, 0);
    EXPECT_EQ(m_server->FindCreature(before), nullptr) << "the creature it had is gone";
    const CQVSCreature* const creature = PlayersCreature();
    ASSERT_NE(creature, nullptr);
    CExoText first;
    creature->GetStatistics().FirstName.GetString(0, first, 0);
    EXPECT_EQ(first, "Wren");
    // Marks the creature as one with a place from the save, so setting it down uses that place
    // instead of the module's entry.
    EXPECT_EQ(Player().restoredPlacement, 1u);
    EXPECT_FLOAT_EQ(creature->savedPosition.x, 7.0f) << "to be set down where it was saved";
    EXPECT_EQ(Player().playerState, 1);
    EXPECT_EQ(Core().aiMaster->GetEventCount(), events + 1) << "the module hears the player enter";
}

TEST_F(ServerSaveTest, APlayerListEntryIsTakenOnlyByAPlainNumberInsideTheList)
{
    const GffStruct entry{0xBEAD, {GffField::LocText("FirstName", 0xFFFFFFFF, {{0, "Wren"}})}};
    WriteModule("tst_inn", {entry});
    ASSERT_TRUE(Core().LoadModule(CExoText("tst_inn"), nullptr));
    Core().RunTick();
    ASSERT_NE(Core().module, nullptr);
    // The list has one entry, so "1" is the first number past its end. The others are negative,
    // hexadecimal, led by a space, too large for the number type, a word and empty; a lenient
    // conversion would turn several of them into 0 and hand out the entry.
    for (const char* refused : {"1", "-1", "0x0", " 0", "99999999999", "zero", ""}) {
        // The call still returns true for a refused number. A caller has to look at the player's
        // controlled object to see whether a character was taken.
        EXPECT_TRUE(Core().ReceiveCharacter(14, Player(), CExoText(refused), nullptr, 0)) << refused;
        EXPECT_EQ(Player().GetControlledObject(), kInvalidObjectId) << refused;
    }
    // The plain "0" is accepted after all the refusals, so none of them used up the entry or
    // blocked the player.
    EXPECT_TRUE(Core().ReceiveCharacter(14, Player(), CExoText("0"), nullptr, 0));
    EXPECT_NE(PlayersCreature(), nullptr);
}

} // namespace
