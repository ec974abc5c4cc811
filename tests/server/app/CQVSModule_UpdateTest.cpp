// The running module's part of each server tick: its clock and its area
// take turns, each heartbeat comes six game seconds after the last, and the
// calendar follows the world clock, telling the players what changed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ServerCoreFixture.h"
#include "datatools/Archives.h"
#include "datatools/GffBuilder.h"
#include "datatools/ModuleBuilder.h"
#include "datatools/ScriptAssembler.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVWorldClock.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

using namespace DataTools;

constexpr const char* kModule = "tst_ferry";
constexpr const char* kArea = "tst_landing";
constexpr std::uint32_t kYear = 2012;
constexpr std::uint32_t kMonth = 3;
constexpr std::uint32_t kDayOfMonth = 14;
// Two minutes of world time make a game hour; day from 6 to 19.
constexpr std::uint32_t kMsPerHour = 2 * 60000;

// Loads a module of one area with a fixed start date and a heartbeat script for both module and
// area. Tests then choose the world time of each tick themselves.
class ModuleUpdateTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        StartServerWithModuleFolders();
        // The scripts return at once, as the tests only look for their names among those started.
        // The names must match the ones WriteModule puts in the module information and the area
        // settings.
        for (const char* script : {"mod_beat", "area_beat"}) {
            Write(std::string("scripts/") + script + ".zqp", AssembleScript("RETURN"));
        }
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:scripts"));
        WriteModule();
        ASSERT_TRUE(Core().LoadModule(CExoText(kModule), nullptr));
        // LoadModule only begins the load, which goes on over the ticks that follow. The two
        // assertions after the loop make sure that it finished before the module is run.
        for (int tick = 0; tick < 3; ++tick) {
            Core().RunTick();
        }
        ASSERT_NE(Module(), nullptr);
        ASSERT_NE(Module()->GetCurrentArea(), nullptr);
        ASSERT_TRUE(m_server->RunModule());
        // Throws away the module messages sent during the start, so that the calendar test counts
        // only those its own updates cause.
        m_client.Take(CQVSMessage::kMajorModule);
    }

    void TearDown() override
    {
        // SetUp can stop at a failed assertion, so the server may not be there.
        if (m_server) {
            Core().module.reset();
        }
        ServerCoreFixture::TearDown();
    }

    void WriteModule()
    {
        ModuleDescription description;
        description.name = kModule;
        ModuleArea area{kArea, "Ferry Landing", {}, {}, {}, {}};
        area.settings.onHeartbeat = "area_beat";
        description.areas.push_back(area);
        std::vector<ArchiveEntry> files = BuildModuleFiles(description);
        GffStruct info;
        // This information replaces the generated one whole, so it has to list the area again or
        // the module would have none.
        info.fields.push_back(GffField::List("Mod_Area_list", {GffStruct{6, {GffField::ResName("Area_Name", kArea)}}}));
        info.fields.push_back(GffField::ResName("Mod_OnHeartbeat", "mod_beat"));
        // Must agree with kMsPerHour, from which the tests work out their times.
        info.fields.push_back(GffField::UInt8("Mod_MinPerHour", 2));
        info.fields.push_back(GffField::UInt8("Mod_DawnHour", 6));
        info.fields.push_back(GffField::UInt8("Mod_DuskHour", 19));
        info.fields.push_back(GffField::UInt32("Mod_StartYear", kYear));
        info.fields.push_back(GffField::UInt8("Mod_StartMonth", kMonth));
        info.fields.push_back(GffField::UInt8("Mod_StartDay", kDayOfMonth));
        info.fields.push_back(GffField::UInt8("Mod_StartHour", 18));
        // Relies on BuildModuleFiles putting the module information first in its list.
        files.front().data = BuildGff("IFO ", info);
        ErfArchive archive;
        archive.kind = ErfKind::Mod;
        archive.entries = files;
        Write(std::string("modules/") + kModule + ".mod", BuildErf(archive));
    }

    CQVSModule* Module() { return Core().module.get(); }
    CQVWorldClock& Clock() { return *m_server->GetMainClock(); }
    static std::uint32_t StartDay() { return CQVWorldClock::DayNumber(kYear, kMonth, kDayOfMonth); }

    // Holds the world clock at the moment.
    void SetWorldTime(std::uint32_t day, std::uint32_t time)
    {
        // Frozen before it is set, so the time stays where the test puts it until the next call.
        Clock().Freeze();
        Clock().SetFrozenDayAndTime(day, time);
    }

    // One server tick at the moment; the scripts it started.
    std::string TickAt(std::uint32_t day, std::uint32_t time)
    {
        SetWorldTime(day, time);
        // The world clock stands still, so these 10 milliseconds pass only on the fixture's own
        // clock.
        AdvanceMicroseconds(10000);
        Core().RunTick();
        return Core().aiMaster->GetStartedScripts().GetChars();
    }
};

TEST_F(ModuleUpdateTest, TheClockAndTheAreaTakeTurnsAndEachBeatsEverySixGameSeconds)
{
    // A tick a game second: the module's clock on even ticks, its area on
    // odd ones. Each only records the time at its first turn.
    std::vector<int> moduleBeats;
    std::vector<int> areaBeats;
    const std::uint32_t start = 18 * kMsPerHour;
    for (int tick = 0; tick < 40; ++tick) {
        const std::string started = TickAt(StartDay(), start + 1000 * tick);
        if (started.find("mod_beat") != std::string::npos) {
            moduleBeats.push_back(tick);
        }
        if (started.find("area_beat") != std::string::npos) {
            areaBeats.push_back(tick);
        }
    }
    // The module's first turn is tick 0, which only records the time. Tick 6 is 6000 milliseconds
    // later and beats. The area starts at tick 1 and so beats at 7. The next beats would be 42 and
    // 43, past the end of the loop.
    EXPECT_EQ(moduleBeats, (std::vector<int>{6, 12, 18, 24, 30, 36}));
    EXPECT_EQ(areaBeats, (std::vector<int>{7, 13, 19, 25, 31, 37}));
    // The next day at the time of day of the last beat: a whole day has
    // passed since, not no time at all.
    EXPECT_NE(TickAt(StartDay() + 1, start + 36000).find("mod_beat"), std::string::npos);
}

TEST_F(ModuleUpdateTest, TheCalendarFollowsTheClockAndSendsWhatChanged)
{
    // The module starts at 18:00, a day hour.
    ASSERT_EQ(Module()->GetHour(), 18u);
    ASSERT_EQ(Module()->GetDayNightState(), CQVSModule::kDay);

    struct Case {
        const char* what;
        std::uint32_t day;
        std::uint32_t time;
        std::uint32_t elapsed;
        // The message's flags (none: 0) and, for each, its value in order.
        std::uint8_t flags;
        // The rows show the bits: 0x01 is the state, 0x02 the hour and 0x04 the day. 0x1C is day,
        // month and year together, without the hour, which stays at 8 in that row.
        std::vector<std::uint32_t> values;
        // Milliseconds spent so far in the present dawn or dusk.
        std::int32_t transition;
    };
    const std::uint32_t nextYear = CQVWorldClock::DayNumber(kYear + 1, 1, 1);
    // Each row goes on from the calendar the row before left, so their order matters. The dusk
    // shows how the time adds up: the 5000 of the update that begins it are not counted, then
    // 30000 and 90000 make 120000. The next dawn starts again from 0.
    const Case cases[] = {
        {"dusk begins: its time starts counting at the next update", StartDay(), 19 * kMsPerHour, 5000, 0x03,
         {CQVSModule::kDusk, 0, 19}, 0},
        {"within the dusk nothing is sent", StartDay(), 19 * kMsPerHour + 30000, 30000, 0, {}, 30000},
        {"the update that ends the dusk still counts it", StartDay(), 20 * kMsPerHour, 90000, 0x03,
         {CQVSModule::kNight, 20}, 120000},
        {"dawn begins the next day", StartDay() + 1, 6 * kMsPerHour, 5000, 0x07,
         {CQVSModule::kDawn, 0, 6, kDayOfMonth + 1}, 0},
        {"the update that turns dawn to day still counts it", StartDay() + 1, 7 * kMsPerHour, 90000, 0x03,
         {CQVSModule::kDay, 7}, 90000},
        {"an hour alone", StartDay() + 1, 8 * kMsPerHour, 120000, 0x02, {8}, 0},
        {"a new year sets the day, month and year", nextYear, 8 * kMsPerHour, 1000, 0x1C, {1, 1, kYear + 1}, 0},
    };
    for (const Case& c : cases) {
        // The elapsed time is passed in separately and need not equal the step between the rows'
        // times.
        Module()->UpdateCalendar(c.day, c.time, c.elapsed);
        EXPECT_EQ(Module()->GetTransition(), c.transition) << c.what;
        const auto sent = m_client.Take(CQVSMessage::kMajorModule);
        if (c.flags == 0) {
            EXPECT_TRUE(sent.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(sent[0].minor, CQVSMessage::kModuleWorldTime);
        BodyReader body(sent[0]);
        EXPECT_EQ(body->ReadUInt8(8), c.flags) << c.what;
        std::vector<std::uint32_t> values;
        // A dawn or dusk sends its time spent; the year is 32 bits.
        for (std::size_t index = 0; index < c.values.size(); ++index) {
            // The position alone does not give the width of a value; the flags and the state do.
            // The dawn row is read as 8, 32, 8 and 8 bits: state, time spent, hour and day.
            const bool wide = (index == 1 && (c.flags & CQVSModule::kCalendarState) != 0 &&
                               (c.values[0] == CQVSModule::kDawn || c.values[0] == CQVSModule::kDusk)) ||
                              (index + 1 == c.values.size() && (c.flags & CQVSModule::kCalendarYear) != 0);
            values.push_back(wide ? body->ReadUInt32(32) : body->ReadUInt8(8));
        }
        EXPECT_EQ(values, c.values) << c.what;
        // The whole body has been read, so the message carries nothing beyond the flagged values.
        EXPECT_EQ(body->GetReadPosition(), sent[0].body.size()) << c.what;
    }
    EXPECT_EQ(Module()->GetYear(), kYear + 1);
    EXPECT_EQ(Module()->GetHour(), 8u);
}

TEST_F(ModuleUpdateTest, TheEffectPauseEndsOnceNoCreatureOfItsListWaitsOnAForcedMove)
{
    CQVSCreature walker;
    m_server->AddToPauseList(walker.GetId(), 1);
    m_server->ChangePauseBit(1, true);
    ASSERT_EQ(m_server->GetActivePauseKind(), 1);

    // Queued before the first check, since a check that finds no creature with a forced move ends
    // the pause at once.
    walker.QueueAction(kActionMoveNearLocation, CQVSObject::kNewGroup, {});
    Module()->CheckPauseKind1();
    EXPECT_EQ(m_server->GetActivePauseKind(), 1) << "the forced move still runs";

    walker.RemoveAllActions();
    // The walker is still on the pause list here. The pause ends because its move is gone, and 0
    // means that no pause is active.
    Module()->CheckPauseKind1();
    EXPECT_EQ(m_server->GetActivePauseKind(), 0);
}

} // namespace
