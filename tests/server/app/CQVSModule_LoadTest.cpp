// Loading a module: the server finds its archive, loads it over three
// ticks (information file, area, end of the load with its load event),
// starts its calendar, restores the state of a saved module and fails with
// the module loader's codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "ServerCoreFixture.h"
#include "datatools/Archives.h"
#include "datatools/GffBuilder.h"
#include "datatools/ModuleBuilder.h"
#include "game/CGameObjectTable.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSArea.h"

namespace {

using namespace DataTools;

// Names both the archive and, through ModuleFiles, the module described inside it. Some tests
// write the same contents under another archive name.
constexpr const char* kModule = "tst_mill";
constexpr const char* kArea = "tst_millyard";

// Each test writes an archive into the server's folders and asks for a load. The request only
// starts the work; the steps run inside Tick, and m_request shows their progress and result.
class ModuleLoadTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        StartServerWithModuleFolders();
    }

    void TearDown() override
    {
        if (m_server) {
            // The module is released while the server still exists, before the base fixture takes
            // the rest down.
            Core().module.reset();
        }
        ServerCoreFixture::TearDown();
    }

    // The module's files with the information file replaced by the one
    // given.
    static std::vector<ArchiveEntry> ModuleFiles(const GffStruct& info)
    {
        // The builder's first entry is the information file and the others belong to the area.
        // Tests that split or shorten the list rely on that order.
        ModuleDescription description;
        description.name = kModule;
        description.areas.push_back(ModuleArea{kArea, "Mill Yard", {}, {}, {}, {}});
        std::vector<ArchiveEntry> files = BuildModuleFiles(description);
        files.front().data = BuildGff("IFO ", info);
        return files;
    }

    // Tests replace fields by position: the name is the first field and the area list is at index
    // 2, so a new field belongs at the end. Start date, dawn and dusk are left out so that the
    // defaults show.
    static GffStruct PlainInfo()
    {
        GffStruct root;
        root.fields.push_back(GffField::LocText("Mod_Name", 0xFFFFFFFF, {{0, "The Old Mill"}}));
        root.fields.push_back(GffField::Text("Mod_Tag", "Old_Mill"));
        root.fields.push_back(GffField::List("Mod_Area_list", {GffStruct{6, {GffField::ResName("Area_Name", kArea)}}}));
        root.fields.push_back(GffField::Float("Mod_Entry_Dir_X", 0.5f));
        root.fields.push_back(GffField::ResName("Mod_OnModLoad", "mill_load"));
        return root;
    }

    void WriteModule(const GffStruct& info, const char* name = kModule)
    {
        ErfArchive archive;
        archive.kind = ErfKind::Mod;
        archive.entries = ModuleFiles(info);
        Write(std::string("modules/") + name + ".mod", BuildErf(archive));
    }

    // Runs one server tick and gives the load result: 0 while the load goes well, the loader's
    // code once it has failed.
    std::int32_t Tick()
    {
        Core().RunTick();
        return m_request.result;
    }

    // Null before the first tick of a load and after a failed one. Every load makes its own
    // module, so call this again after a tick and do not keep the pointer across loads.
    CQVSModule* Module() { return Core().module.get(); }
};

TEST_F(ModuleLoadTest, LoadsInThreeTicksAndQueuesItsLoadEvent)
{
    WriteModule(PlainInfo());
    ASSERT_TRUE(Core().LoadModule(CExoText(kModule), nullptr));
    EXPECT_EQ(m_request.active, 1);
    EXPECT_EQ(m_request.kind, CAppLoadRequest::kLoadModule);
    EXPECT_TRUE(m_server->IsModuleLoadInProgress());

    // The first tick makes the module and reads the information file; its area is still absent.
    EXPECT_EQ(Tick(), 0);
    ASSERT_NE(Module(), nullptr);
    EXPECT_EQ(m_server->GetCurrentModule(), Module());
    EXPECT_EQ(m_server->FindGameObject(Module()->GetId()), Module()) << "the module is a server object";
    EXPECT_EQ(m_request.stepsTotal, 1);
    EXPECT_EQ(Module()->GetCurrentArea(), nullptr);
    // The file says "Old_Mill", so the tag is put into lower case while loading.
    EXPECT_EQ(Module()->GetTag(), "old_mill");
    EXPECT_EQ(m_server->GetModuleName(), kModule);
    EXPECT_EQ(Module()->GetScript(CQVSModule::kOnModuleLoad), "mill_load");
    // No "Mod_Entry_Dir_Y": the entry faces along x whatever "_X" says.
    EXPECT_EQ(Module()->GetEntry().directionX, 1.0f);
    EXPECT_EQ(Module()->GetEntry().directionY, 0.0f);

    // The second tick brings in the area, but the session state stays 0 and no event is queued
    // yet.
    EXPECT_EQ(Tick(), 0);
    ASSERT_NE(Module()->GetCurrentArea(), nullptr);
    EXPECT_EQ(m_server->FindArea(Module()->GetAreaId()), Module()->GetCurrentArea());
    EXPECT_EQ(m_server->GetSessionState(), 0);
    EXPECT_EQ(Core().aiMaster->GetEventCount(), 0u);

    // Only the third tick ends the load: the session state becomes 1, the load event is queued and
    // the administrator is told.
    EXPECT_EQ(Tick(), 0);
    EXPECT_EQ(m_server->GetSessionState(), 1);
    EXPECT_EQ(m_request.finished, 1);
    EXPECT_FALSE(m_server->IsModuleLoadInProgress());
    EXPECT_EQ(Core().aiMaster->GetEventCount(), 1u) << "ON_MODULE_LOAD";
    EXPECT_EQ(m_client.TakeAdminTexts(), (std::vector<std::string>{"ServerStatus.ModuleLoaded tst_mill"}));

    // Run: the load event reaches the module at the next tick.
    EXPECT_TRUE(m_server->RunModule());
    EXPECT_FALSE(m_server->RunModule()) << "only a loaded, waiting module runs";
    EXPECT_EQ(m_client.TakeAdminTexts(), (std::vector<std::string>{"ServerStatus.ModuleRunning tst_mill"}));
    // The clock moves on 10 ms before the tick, which then takes the one waiting event off the
    // queue.
    AdvanceMicroseconds(10000);
    Core().RunTick();
    EXPECT_EQ(Core().aiMaster->GetEventCount(), 0u);
}

TEST_F(ModuleLoadTest, TheModuleAnnouncementSpeaksThePlayersLanguage)
{
    GffStruct info = PlainInfo();
    // Entry 4 is the one that language 2 reads, which fits two entries per language (2 * 2 = 4).
    // Language 1 would need entry 2 or 3, finds neither and gets entry 0.
    info.fields.front() = GffField::LocText("Mod_Name", 0xFFFFFFFF, {{0, "The Old Mill"}, {4, "Die alte Muehle"}});
    info.fields.push_back(GffField::UInt8("Mod_MinPerHour", 3));
    info.fields.push_back(GffField::ResName("Mod_StartMovie", "mill_intro"));
    WriteModule(info);
    ASSERT_TRUE(Core().LoadModule(CExoText(kModule), nullptr));
    // One tick is enough, since the announcement needs only what the information file holds and no
    // area.
    Tick();
    ASSERT_NE(Module(), nullptr);
    ASSERT_EQ(m_server->GetPlayers().size(), 1u);
    CQVSPlayer& player = *m_server->GetPlayers().front();

    // Language 2 has its own name; language 1 falls back to language 0.
    for (const auto& [language, name] : {std::pair{2, "Die alte Muehle"}, std::pair{1, "The Old Mill"}}) {
        player.SetLanguage(language);
        CQVSMessage& message = *m_server->GetMessageObject();
        // The message is opened for this player's id. WriteModuleInfo receives nothing but the
        // message, so the language has to be found through it.
        message.BeginWrite(64, static_cast<std::int32_t>(player.GetPlayerId()), 0);
        Module()->WriteModuleInfo(message);
        std::uint8_t* buffer = nullptr;
        std::uint32_t length = 0;
        ASSERT_TRUE(message.FinishWrite(buffer, length));
        // Drops the message header, because the reader below expects to start at the first byte of
        // the body.
        const std::vector<std::uint8_t> body(buffer + CQVMessage::kHeaderSize, buffer + length);

        CQVMessage reader;
        reader.BeginRead(body.data(), static_cast<std::uint32_t>(body.size()), 0, 0);
        // The fields carry no names, so the reads must match the order and widths of the writes.
        EXPECT_EQ(reader.ReadText(32), CExoText(kModule)) << "the path after its alias";
        EXPECT_FALSE(reader.ReadBool()) << "a text, not a reference";
        EXPECT_EQ(reader.ReadText(32), CExoText(name)) << language;
        EXPECT_EQ(reader.ReadUInt8(8), 3);
        EXPECT_EQ(reader.ReadResName(16), CResName()) << "no hak";
        EXPECT_EQ(reader.ReadResName(16), CResName("mill_intro"));
        EXPECT_FALSE(reader.IsReadPastEnd());
        // Ending exactly at the body's size shows that no field was left unread, just as the check
        // before it shows that none was missing.
        EXPECT_EQ(reader.GetReadPosition(), body.size());
    }
}

TEST_F(ModuleLoadTest, TheAdministrationTextLoadsTheModule)
{
    WriteModule(PlainInfo());
    // The record is an "s" followed by the command and its argument. Its length is passed along,
    // so no terminating zero is counted.
    const std::string record = "sModule.Load tst_mill";
    m_server->HandleMessage(0, reinterpret_cast<const std::uint8_t*>(record.data()),
                            static_cast<std::uint32_t>(record.size()), 0);
    // The text only starts the load; the same three ticks as for a direct call carry it out.
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_EQ(Tick(), 0);
    }
    EXPECT_EQ(m_server->GetSessionState(), 1);
    EXPECT_TRUE(m_server->GetModuleDescription() != nullptr);

    // The status answers name the module, loaded and then running.
    const auto status = [this] {
        const std::string line = "sServerStatus.GetStatus";
        // Empties the client's texts first, so that the returned list holds the answer to this one
        // question and none of the load's own announcements.
        m_client.TakeAdminTexts();
        m_server->HandleMessage(0, reinterpret_cast<const std::uint8_t*>(line.data()),
                                static_cast<std::uint32_t>(line.size()), 0);
        return m_client.TakeAdminTexts();
    };
    EXPECT_EQ(status(), std::vector<std::string>{"ServerStatus.ModuleLoaded tst_mill"});
    // Running the module changes the answer from "ModuleLoaded" to "ModuleRunning" without another
    // tick.
    ASSERT_TRUE(Core().RunModule());
    EXPECT_EQ(status(), std::vector<std::string>{"ServerStatus.ModuleRunning tst_mill"});
}

TEST_F(ModuleLoadTest, TheAdministratorLoadsOnlyTheListedModules)
{
    WriteModule(PlainInfo());
    const auto load = [this](const std::string& name) {
        // A fresh request each time, so that an active one can only come from this call and not
        // from an earlier name.
        m_request = CAppLoadRequest();
        const std::string record = "sModule.Load " + name;
        m_server->HandleMessage(0, reinterpret_cast<const std::uint8_t*>(record.data()),
                                static_cast<std::uint32_t>(record.size()), 0);
        return m_request.active == 1;
    };
    // A saved state in the game in progress is no module of the list.
    Write("gameinprogress/tst_kept.sav", BuildErf(ErfArchive{}));
    // The archive does exist in the folder of the current game, so the refusal comes from the list
    // and not from a missing file.
    EXPECT_FALSE(load("tst_kept"));
    // The path would lead to the module just written, yet it is refused because it is not a listed
    // name.
    EXPECT_FALSE(load("..\\modules\\tst_mill"));
    // The accepted name comes last, as it leaves a load under way that would blur the refusals.
    EXPECT_TRUE(load("TST_MILL")) << "names match as the list shows them, in any case";
}

TEST_F(ModuleLoadTest, AModuleOfAreaImagesLoads)
{
    // The module's "rim" image holds the area; its "_s" image the
    // information file.
    const std::vector<ArchiveEntry> files = ModuleFiles(PlainInfo());
    // The first entry is the information file and goes alone into the "_s" image; the rest, from
    // the second entry on, go into the plain one. Neither image would be enough for a full load.
    Write("modules/tst_mill_s.rim", BuildRim({files.front()}));
    Write("modules/tst_mill.rim", BuildRim({files.begin() + 1, files.end()}));
    ASSERT_TRUE(Core().LoadModule(CExoText(kModule), nullptr));
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_EQ(Tick(), 0);
    }
    ASSERT_NE(Module(), nullptr);
    EXPECT_NE(Module()->GetCurrentArea(), nullptr);
    EXPECT_EQ(m_server->GetSessionState(), 1);
}

TEST_F(ModuleLoadTest, FailuresEndTheLoadWithTheLoadersCode)
{
    // No module of the name, or a name that is no plain resource name.
    EXPECT_FALSE(Core().LoadModule(CExoText("tst_none"), nullptr));
    // Both names are turned down at once: the call returns false and no request becomes active.
    // The failures below differ, as their loads are accepted and only fail in a tick.
    EXPECT_FALSE(Core().LoadModule(CExoText("..\\tst_mill"), nullptr));
    EXPECT_EQ(m_request.active, 0);

    // No information file: 1.
    ErfArchive archive;
    archive.kind = ErfKind::Mod;
    archive.entries = ModuleFiles(PlainInfo());
    // Removes the first entry, the information file, and leaves the area's files in place.
    archive.entries.erase(archive.entries.begin());
    Write("modules/tst_bare.mod", BuildErf(archive));
    ASSERT_TRUE(Core().LoadModule(CExoText("tst_bare"), nullptr));
    // The information file is read in the first tick, so the failure shows there. The module is
    // dropped, the request ends and the session state stays 0.
    EXPECT_EQ(Tick(), CQVSModule::kLoadNoModuleInfo);
    EXPECT_EQ(Module(), nullptr);
    EXPECT_EQ(m_request.active, 0);
    EXPECT_EQ(m_server->GetSessionState(), 0);

    // An area that is not there: 4. Two areas listed still make one step.
    GffStruct info = PlainInfo();
    // The missing area stands first and an existing one second. The load still fails, so the
    // second is not used as a substitute.
    info.fields[2] = GffField::List("Mod_Area_list", {GffStruct{6, {GffField::ResName("Area_Name", "tst_gone")}},
                                                      GffStruct{6, {GffField::ResName("Area_Name", kArea)}}});
    WriteModule(info, "tst_lost");
    ASSERT_TRUE(Core().LoadModule(CExoText("tst_lost"), nullptr));
    // The first tick succeeds because it only reads the information file; the missing area is
    // noticed when the second tick tries to load it.
    EXPECT_EQ(Tick(), 0);
    EXPECT_EQ(m_request.stepsTotal, 1);
    EXPECT_EQ(Tick(), CQVSModule::kLoadNoArea);
    EXPECT_EQ(Module(), nullptr);
    EXPECT_EQ(m_server->GetSessionState(), 0);
    EXPECT_FALSE(m_server->IsModuleLoadInProgress());
}

TEST_F(ModuleLoadTest, TheCalendarStartsAtTheFilesDateOrTheOneCarriedOver)
{
    WriteModule(PlainInfo());
    ASSERT_TRUE(Core().LoadModule(CExoText(kModule), nullptr));
    // The calendar is set along with the information file, so these checks need one tick and no
    // area.
    EXPECT_EQ(Tick(), 0);
    ASSERT_NE(Module(), nullptr);
    // No start fields: 1340, month 6, day 1, hour 23.
    EXPECT_EQ(Module()->GetYear(), 1340u);
    EXPECT_EQ(Module()->GetMonth(), 6u);
    EXPECT_EQ(Module()->GetDay(), 1u);
    EXPECT_EQ(Module()->GetHour(), 23u);
    // The start hour has to reach the server's main clock too, not just the module's own fields.
    EXPECT_EQ(m_server->GetMainClock()->CurrentHour(), 23u);
    EXPECT_EQ(Module()->GetXPScale(), 10);
    EXPECT_EQ(Module()->GetDayNightState(), CQVSModule::kDay) << "dawn = dusk";

    GffStruct info = PlainInfo();
    // Two real minutes make an hour, so start minute 1 lies within the hour. With dawn at 6 and
    // dusk at 19, the start hour of 18 is the last one that still counts as day.
    for (GffField field : {GffField::UInt32("Mod_StartYear", 2012), GffField::UInt8("Mod_StartMonth", 3),
                           GffField::UInt8("Mod_StartDay", 14), GffField::UInt8("Mod_StartHour", 18),
                           GffField::UInt16("Mod_StartMinute", 1), GffField::UInt8("Mod_MinPerHour", 2),
                           GffField::UInt8("Mod_DawnHour", 6), GffField::UInt8("Mod_DuskHour", 19)}) {
        info.fields.push_back(field);
    }
    WriteModule(info, "tst_dated");
    // The earlier load has had only one of its three ticks; the new request is accepted all the
    // same and puts another module in its place.
    ASSERT_TRUE(Core().LoadModule(CExoText("tst_dated"), nullptr));
    EXPECT_EQ(Tick(), 0);
    ASSERT_NE(Module(), nullptr);
    CQVWorldClock& clock = *m_server->GetMainClock();
    EXPECT_EQ(clock.GetMinutesPerHour(), 2u);
    EXPECT_EQ(clock.CurrentHour(), 18u);
    EXPECT_EQ(clock.CurrentMinute(), 1u);
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    clock.CurrentDayAndTime(day, time);
    // The clock reports a running day number, so the expected date is converted the same way
    // before comparing.
    EXPECT_EQ(day, CQVWorldClock::DayNumber(2012, 3, 14));
    EXPECT_EQ(Module()->GetDayNightState(), CQVSModule::kDay);

    // A module change carries the date over: the file's date is not read.
    Core().newGameLoad = 0;
    // The file still says 2012 and hour 18, but 2 July 1999 at hour 6 wins. Dawn and dusk still
    // come from the file, and hour 6 is its dawn hour, hence the dawn state below.
    m_server->SetSavedCalendar(1999, 7, 2, 6, 0, 0, 0);
    WriteModule(info, "tst_next");
    ASSERT_TRUE(Core().LoadModule(CExoText("tst_next"), nullptr));
    EXPECT_EQ(Tick(), 0);
    clock.CurrentDayAndTime(day, time);
    EXPECT_EQ(day, CQVWorldClock::DayNumber(1999, 7, 2));
    EXPECT_EQ(Module()->GetDayNightState(), CQVSModule::kDawn);
}

// Needs no server or fixture, because the state follows from the three hours alone.
TEST(ModuleDayNightTest, TheHourBetweenDawnAndDuskGivesTheState)
{
    struct Case {
        std::uint8_t dawn, dusk, hour, state;
    };
    // States are 1 day, 2 night, 3 dawn and 4 dusk. With dawn 6 and dusk 18, hour 6 gives 3, hour
    // 12 gives 1 and hour 23 gives 2. With dawn 20 and dusk 4 the day runs over midnight: 22 and 2
    // are day, 10 is night. Equal hours mean day all the time, and this comes before the dawn
    // test: 5, 5 at hour 5 gives 1, not 3.
    for (const Case& c : {Case{6, 18, 6, 3}, Case{6, 18, 18, 4}, Case{6, 18, 12, 1}, Case{6, 18, 3, 2},
                          Case{6, 18, 23, 2}, Case{5, 5, 5, 1}, Case{5, 5, 17, 1}, Case{20, 4, 22, 1},
                          Case{20, 4, 2, 1}, Case{20, 4, 10, 2}, Case{20, 4, 20, 3}, Case{20, 4, 4, 4}}) {
        EXPECT_EQ(CQVSModule::DayNightStateAt(c.dawn, c.dusk, c.hour), c.state)
            << int(c.dawn) << "/" << int(c.dusk) << " at " << int(c.hour);
    }
}

// A module written into a save: the ids, players, tokens, variables and
// queued events it was saved with come back; the creatures outside its area
// too, but never over a live object's id.
TEST_F(ModuleLoadTest, ASavedModuleRestoresItsState)
{
    GffStruct info = PlainInfo();
    // The list entry now carries an object id beside the area's name; the last check expects the
    // loaded area to have exactly this id.
    info.fields[2] = GffField::List("Mod_Area_list", {GffStruct{6, {GffField::ResName("Area_Name", kArea),
                                                                     GffField::UInt32("ObjectId", 0x4000)}}});
    // Deliberately 40 bytes, eight more than the identity holds. Byte 31 must be filled, and the
    // surplus must not spill into the creator id.
    info.fields.push_back(GffField::Binary("Mod_ID", std::string(40, 'k')));
    info.fields.push_back(GffField::UInt64("Mod_Effect_NxtId", 9000));
    // The two counters are for different id ranges. The first is used up by one during the load,
    // the second must come back unchanged.
    info.fields.push_back(GffField::UInt32("Mod_NextObjId0", 0x5000));
    info.fields.push_back(GffField::UInt32("Mod_NextObjId1", 0x7FFF0000));
    info.fields.push_back(GffField::List(
        "Mod_PlayerList",
        {GffStruct{0xBEAD,
                   {GffField::Text("Mod_CommntyName", "Tester"),
                    GffField::LocText("Mod_FirstName", 0xFFFFFFFF, {{0, "Wren"}}),
                    GffField::UInt8("Mod_IsPrimaryPlr", 1)}}}));
    // Token 12 is tested through the text table: "<CUSTOM12>" must expand to the saved value.
    info.fields.push_back(GffField::List(
        "Mod_Tokens",
        {GffStruct{0, {GffField::UInt32("Mod_TokensNumber", 12), GffField::Text("Mod_TokensValue", "millstone")}}}));
    info.fields.push_back(GffField::List(
        "VarTable", {GffStruct{0, {GffField::Text("Name", "grain"), GffField::UInt32("Type", 1),
                                   GffField::Int32("Value", 40)}}}));
    // The bit array is made of 32-bit words. 0x80000000 has only its top bit set, so boolean 31 is
    // true, and reading it gives the masked word 0x80000000 and not 1.
    info.fields.push_back(GffField::Struct(
        "QVVarTable",
        GffStruct{0,
                  {GffField::List("BitArray", {GffStruct{0, {GffField::UInt32("Variable", 0x80000000)}}}),
                   GffField::List("ByteArray", {GffStruct{0, {GffField::UInt8("Variable", 44)}}})}}));
    info.fields.push_back(GffField::List(
        "EventQueue",
        {GffStruct{0xABCD,
                   {GffField::UInt32("Day", 9), GffField::UInt32("Time", 500), GffField::UInt32("ObjectId", 0x10),
                    GffField::UInt32("CallerId", 7), GffField::UInt32("EventId", kEventPlayAnimation)}}}));
    // Three cases: a free id to keep, an id of 0 that the module itself already holds, and a
    // struct id of 9 that must be passed over.
    info.fields.push_back(GffField::List(
        "Creature List",
        {GffStruct{4, {GffField::UInt32("ObjectId", 0x3000), GffField::Text("Tag", "mill_keeper"),
                       GffField::Float("XOrientation", 0.0f),
                       GffField::Float("YOrientation", 1.0f)}},
         GffStruct{4, {GffField::UInt32("ObjectId", 0)}},
         GffStruct{9, {GffField::UInt32("ObjectId", 0x3001)}}}));

    ErfArchive archive;
    archive.kind = ErfKind::Sav;
    archive.entries = ModuleFiles(info);
    // No ".mod" is written in this test, so the load can only come from this saved archive of the
    // same name.
    Write("gameinprogress/tst_mill.sav", BuildErf(archive));
    ASSERT_TRUE(Core().LoadModule(CExoText(kModule), nullptr));
    EXPECT_EQ(m_request.kind, CAppLoadRequest::kLoadSavedModule);
    // This one tick restores all the saved state checked below; only the area waits for the next.
    EXPECT_EQ(Tick(), 0);
    ASSERT_NE(Module(), nullptr);
    EXPECT_EQ(Module()->IsSaveGame(), 1) << "a \"sav\" in the current game makes a saved game";

    EXPECT_EQ(Module()->GetIdentity().id[31], 'k');
    EXPECT_EQ(Module()->GetIdentity().creatorId, 0) << "the 32 identity bytes and no more";
    // The next effect id is shared by all effects and not kept in the module, so it is read from
    // the class.
    EXPECT_EQ(CGameEffectData::GetNextId(), 9000u);
    std::uint32_t counters[4];
    m_server->GetObjectTable()->GetIdCounters(counters);
    EXPECT_EQ(counters[0], 0x5001u) << "restored, then one id handed out";
    EXPECT_EQ(counters[1], 0x7FFF0000u);
    ASSERT_EQ(Module()->GetPlayerList().size(), 1u);
    EXPECT_EQ(Module()->GetPlayerList()[0].communityName, "Tester");
    EXPECT_EQ(Module()->GetPrimaryPlayerIndex(), 0);
    // The token is expanded in place, so the same string holds the result afterwards.
    CExoText token("<CUSTOM12>");
    GetTlkTable()->ExpandTokens(token);
    EXPECT_EQ(token, "millstone");
    EXPECT_EQ(Module()->variables.GetInt("grain"), 40);
    EXPECT_EQ(Module()->fixedVariables.GetBoolean(31), 0x80000000u);
    EXPECT_EQ(Module()->fixedVariables.GetNumber(0), 44u);
    // This is the saved event. The load event cannot be counted here, as it is queued only when
    // the load ends.
    EXPECT_EQ(Core().aiMaster->GetEventCount(), 1u);

    // Struct id 4 only; the creature with id 0 keeps an id of its own, as
    // the module holds id 0.
    const std::vector<ObjectId>& limbo = Module()->GetLimboCreatures();
    // The order of the saved list is kept: the keeper first, then the creature that got a new id.
    ASSERT_EQ(limbo.size(), 2u);
    EXPECT_EQ(limbo[0], 0x3000u);
    const CQVSCreature* const restored = m_server->FindCreature(0x3000);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetOrientation().y, 1.0f);
    EXPECT_STREQ(restored->tag.GetChars(), "mill_keeper") << "the creature reads its own fields";
    EXPECT_EQ(restored->spawnScriptFired, 1) << "a restored creature has spawned";
    // The counter was restored before the creatures were read; otherwise this id would not be
    // 0x5000. Handing it out moves the counter to 0x5001, while the creature that kept 0x3000 used
    // none.
    EXPECT_EQ(limbo[1], 0x5000u) << "a fresh id, from the restored counter";
    EXPECT_EQ(m_server->FindGameObject(Module()->GetId()), Module()) << "the live object keeps its id";
    // The creature with struct id 9 was not created at all, not merely left out of the limbo list.
    EXPECT_EQ(m_server->FindGameObject(0x3001), nullptr);

    EXPECT_EQ(Tick(), 0);
    ASSERT_NE(Module()->GetCurrentArea(), nullptr);
    EXPECT_EQ(Module()->GetCurrentArea()->GetId(), 0x4000u) << "the saved area keeps its id";
}

} // namespace
