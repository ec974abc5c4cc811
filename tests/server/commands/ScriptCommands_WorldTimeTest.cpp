// The time of day, area settings, module travel, the explored map, a visual
// effect at a place, encounters, map pins, doors and placeable lights, as
// scripts change them.
#include <gtest/gtest.h>

#include "CommandFamilyFixture.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVWorldClock.h"
#include "server/world/CQVSAreaMap.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSEncounter.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSWaypoint.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Five minutes an hour, and a time of day of 4 hours, 0 minutes, 34
// seconds and 567 ms.
constexpr std::uint32_t kMinutesPerHour = 5;
// An hour here is 5 * 60,000 = 300,000 ms, so 1,234,567 ms is four whole hours with 34,567 ms
// over. That is less than a minute, hence 0 minutes, 34 seconds and 567 ms.
constexpr std::uint32_t kTimeOfDay = 1234567;

class ScriptCommandsWorldTimeTest : public CommandFamilyFixture {
protected:
    // These rows are what the encounter and light tests look up. Command 296 takes a row number of
    // encdifficulty and stores its VALUE, so row 1 gives 9, and of the placeables only row 1 has a
    // LightColor.
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::SetCells(set.tables["encdifficulty"].table, 0, {{"Label", "easy"}, {"VALUE", "3"}});
        DataTools::SetCells(set.tables["encdifficulty"].table, 1, {{"Label", "hard"}, {"VALUE", "9"}});
        DataTools::SetCells(set.tables["placeables"].table, 0, {{"Label", "crate"}});
        DataTools::SetCells(set.tables["placeables"].table, 1, {{"Label", "lamp"}, {"LightColor", "1"}});
    }

    void SetUp() override
    {
        // The base set-up has to come first, because the lines below already use the server and
        // the area.
        CommandFamilyFixture::SetUp();
        // The length of an hour decides how a time in ms splits into hours and minutes. With
        // another length, kTimeOfDay would no longer read as four hours.
        m_server->GetMainClock()->ChangeMinutesPerHour(kMinutesPerHour);
        SetWorldTime(kDay, kTimeOfDay);
        m_server->GetModule()->SetCurrentArea(m_area.get());
    }

    void TearDown() override
    {
        // The module holds a bare pointer to an area that the fixture owns, so the pointer is
        // cleared while module and area both still exist.
        m_server->GetModule()->SetCurrentArea(nullptr);
        CommandFamilyFixture::TearDown();
    }
};

// A row holds the command number, its arguments, a count and the expected result. The count can be
// lower than the number of arguments given: 1 for the encounter commands and 4 for command 509,
// which other tests here call with just that many.
TEST_F(ScriptCommandsWorldTimeTest, EveryCommandKeepsTheStackBalanced)
{
    // The id belongs to a real object of the wrong kind. The commands that want a creature,
    // waypoint, door, placeable or encounter must therefore do nothing or answer 0, and still take
    // their arguments off the stack.
    const ObjectId wrong = m_area->GetId();
    // Command 12 gets a negative hour and so leaves the clock alone, which is why 16 to 19 below
    // still read the time from SetUp.
    std::vector<CommandCase> rows = {
        {12, {IntArg(-1), IntArg(0), IntArg(0), IntArg(0)}, 4, R::None()},
        {14, {IntArg(0)}, 1, R::None()},
        {16, {}, 0, R::Int(4)},
        {17, {}, 0, R::Int(0)},
        {18, {}, 0, R::Int(34)},
        {19, {}, 0, R::Int(567)},
        {58, {IntArg(0)}, 1, R::None()},
        {83, {ObjectArg(wrong)}, 1, R::Int(0)},
        {238, {}, 0, R::Object()},
        {386, {ObjectArg(wrong), IntArg(1)}, 2, R::None()},
        {468, {IntArg(0)}, 1, R::None()},
        {478, {IntArg(0)}, 1, R::None()},
        {481, {}, 0, R::Int(0)},
        {482, {IntArg(0)}, 1, R::None()},
        {498, {}, 0, R::Int(0)},
        {499, {IntArg(0)}, 1, R::None()},
        {509, {TextArg("../away"), TextArg(""), TextArg("m1"), TextArg("m2"), TextArg("m3"), TextArg("m4"),
               TextArg("m5"), TextArg("m6")},
         4, R::None()},
        {515, {VectorArg({0, 0, 0}), IntArg(1)}, 2, R::None()},
        {544, {ObjectArg(wrong), IntArg(1)}, 2, R::None()},
        {545, {ObjectArg(wrong)}, 1, R::Int(0)},
        {677, {IntArg(0), LocationArg({0, 0, 0})}, 2, R::None()},
        {771, {ObjectArg(wrong)}, 1, R::None()},
    };
    // The four encounter commands share one argument list, a value and then the encounter, so one
    // loop adds their rows.
    for (const std::int32_t command : {277, 279, 281, 296}) {
        rows.push_back({command, {IntArg(1), ObjectArg(wrong)}, 1, R::None()});
    }
    ExpectCases(rows, kInvalidObjectId, 0);
    // The name "../away" holds path characters. The command takes its eight arguments and
    // succeeds, but marks no module change.
    EXPECT_EQ(m_server->IsModuleChangePending(), 0) << "a module name that is no resource name";
}

TEST_F(ScriptCommandsWorldTimeTest, TheTimeOfDayIsReadAndSet)
{
    // A script hands the seconds on as the server's script value.
    AddScriptText("k_clock", R"(
        CALL_COMMAND 18 0
        CALL_COMMAND 268 1
        RETURN
    )");
    // Command 18 leaves the seconds on the stack and 268 takes them as its one argument, so a
    // script value of 34 shows that a result can feed the next command.
    ASSERT_EQ(Machine().RunNamedScript("k_clock", kInvalidObjectId, 0), 1);
    EXPECT_EQ(m_server->GetScriptValue(), 34);
    EXPECT_EQ(CallInt(16), 4);
    EXPECT_EQ(CallInt(17), 0);
    EXPECT_EQ(CallInt(18), 34);
    EXPECT_EQ(CallInt(19), 567);

    // Any negative part changes nothing. (A frozen clock keeps its frozen
    // time: the time set shows once it runs.)
    CQVWorldClock& clock = *m_server->GetMainClock();
    clock.Thaw();
    // Each round makes another of the four parts negative and leaves the rest at 1. The time those
    // parts give is earlier than the present one, so if it were accepted both the day and the time
    // would differ.
    for (std::size_t negative = 0; negative < 4; ++negative) {
        std::vector<CommandArgument> parts = {IntArg(1), IntArg(1), IntArg(1), IntArg(1)};
        parts[negative] = IntArg(-1);
        // A refused time is no script error: the command still returns 0, and only the clock shows
        // that nothing was set.
        ASSERT_EQ(Call(12, parts), 0);
        std::uint32_t day = 0;
        std::uint32_t time = 0;
        clock.CurrentDayAndTime(day, time);
        EXPECT_EQ(day, kDay);
        EXPECT_EQ(time, kTimeOfDay);
    }
    // An earlier time is the next day's, and the module's calendar follows.
    ASSERT_EQ(Call(12, {IntArg(2), IntArg(1), IntArg(0), IntArg(0)}), 0);
    // Two hours and one minute are 2 * 300,000 + 60,000 = 660,000 ms. That lies before 1,234,567,
    // and the clock doesn't run backwards, so the day goes up by one.
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    clock.CurrentDayAndTime(day, time);
    EXPECT_EQ(day, kDay + 1);
    EXPECT_EQ(time, (2 * kMinutesPerHour + 1) * 60000);
    EXPECT_EQ(m_server->GetModule()->GetHour(), 2u);
}

TEST_F(ScriptCommandsWorldTimeTest, AreaSettingsGoToTheirAreas)
{
    CQVSCreature& hero = Hero();
    CQVSArea& area = *m_area;
    // Neither 14 nor 58 names an area and the call has no caller. The area that changes is the one
    // SetUp made the module's current area.
    ASSERT_EQ(Call(14, {IntArg(1)}), 0);
    EXPECT_EQ(area.IsUnescapable(), 1);
    ASSERT_EQ(Call(58, {IntArg(3)}), 0);
    EXPECT_EQ(area.GetRestrictMode(), 3);
    // Command 83 takes a creature, not an area. It gives the area's mode while a player controls
    // the creature, and 0 for the same creature once that flag is cleared.
    EXPECT_EQ(CallInt(83, {ObjectArg(hero.GetId())}), 3);
    hero.playerControlled = 0;
    EXPECT_EQ(CallInt(83, {ObjectArg(hero.GetId())}), 0);

    // The stealth reward's ceiling lowers the current value with it.
    ASSERT_EQ(Call(468, {IntArg(100)}), 0);
    // The ceiling is set before the value, since 478 never stores more than the ceiling in force.
    // 80 fits under 100 and is kept as it is.
    ASSERT_EQ(Call(478, {IntArg(80)}), 0);
    EXPECT_EQ(area.GetStealthXPCurrent(), 80u);
    ASSERT_EQ(Call(468, {IntArg(50)}), 0);
    EXPECT_EQ(area.GetStealthXPMax(), 50u);
    EXPECT_EQ(area.GetStealthXPCurrent(), 50u);
    // With the ceiling now at 50, a request for 70 is cut to 50 and not refused.
    ASSERT_EQ(Call(478, {IntArg(70)}), 0);
    EXPECT_EQ(area.GetStealthXPCurrent(), 50u);
    // 482 and 499 write the two settings that 481 and 498 read back. The table test reads both as
    // 0 after writing 0.
    ASSERT_EQ(Call(482, {IntArg(1)}), 0);
    ASSERT_EQ(Call(499, {IntArg(15)}), 0);
    EXPECT_EQ(CallInt(481), 1);
    EXPECT_EQ(CallInt(498), 15);

    // Command 238 answers with the player's own creature field, so it is set by hand here. In the
    // table test the same command gives the invalid id.
    Player().playerCreature = hero.GetId();
    ASSERT_EQ(Call(238, {}), 0);
    EXPECT_EQ(PopObjectResult(), hero.GetId());
}

TEST_F(ScriptCommandsWorldTimeTest, EncountersChangeOnlyWhenNamed)
{
    CQVSEncounter& encounter = Make<CQVSEncounter>(2.0f);
    const ObjectId id = encounter.GetId();
    // The flag is cleared by hand, so the 1 read further down can only come from the command.
    encounter.active = 0;
    ASSERT_EQ(Call(277, {IntArg(1)}), 0);
    EXPECT_EQ(encounter.active, 0) << "one argument names no encounter";
    ASSERT_EQ(Call(277, {IntArg(1), ObjectArg(id)}), 0);
    EXPECT_EQ(encounter.active, 1);
    // 279 sets whether the encounter respawns and 281 its current spawn count. Both are checked
    // after both calls, so a mix-up of the two fields would show.
    ASSERT_EQ(Call(279, {IntArg(1), ObjectArg(id)}), 0);
    ASSERT_EQ(Call(281, {IntArg(6), ObjectArg(id)}), 0);
    EXPECT_EQ(encounter.respawns, 1);
    EXPECT_EQ(encounter.currentSpawns, 6);
    ASSERT_EQ(Call(296, {IntArg(1), ObjectArg(id)}), 0);
    EXPECT_EQ(encounter.difficulty, 9);
    // The table has rows 0 and 1 only. Row 5 has no VALUE to give, so the difficulty keeps the 9
    // from the call before.
    ASSERT_EQ(Call(296, {IntArg(5), ObjectArg(id)}), 0);
    EXPECT_EQ(encounter.difficulty, 9) << "a row outside the table";
}

TEST_F(ScriptCommandsWorldTimeTest, MapPinsDoorsAndLights)
{
    Hero();
    CQVSWaypoint& noted = Make<CQVSWaypoint>(1.0f);
    CQVSWaypoint& plain = Make<CQVSWaypoint>(1.0f);
    noted.hasMapNote = 1;
    // Taking the messages empties the client's list, so the pins counted below come from the two
    // calls that follow.
    m_client.Take(CQVSMessage::kMajorMapPin);
    // A waypoint without a map note is left alone: its flag stays 0 and no message goes out, which
    // is why just one pin message is expected for two calls.
    ASSERT_EQ(Call(386, {ObjectArg(plain.GetId()), IntArg(1)}), 0);
    ASSERT_EQ(Call(386, {ObjectArg(noted.GetId()), IntArg(7)}), 0);
    EXPECT_EQ(plain.mapNoteEnabled, 0);
    // The server keeps the number as given, here 7, while the message carries it as a single true
    // or false.
    EXPECT_EQ(noted.mapNoteEnabled, 7);
    const auto pins = m_client.Take(CQVSMessage::kMajorMapPin);
    ASSERT_EQ(pins.size(), 1u);
    BodyReader pin(pins[0]);
    EXPECT_EQ(pins[0].minor, CQVSMessage::kMapPinEnabled);
    // The id travels in the client's form, so it is converted before comparing. The fields must be
    // read in the order they were written, the id before the flag.
    EXPECT_EQ(pin->ReadUInt64(), ServerToClientObjectId(noted.GetId()));
    EXPECT_TRUE(pin->ReadBool());

    CQVSDoor& door = Make<CQVSDoor>(2.0f);
    CQVSDoor& hidden = Make<CQVSDoor>(2.0f);
    // The door is opened first, as a door that was closed all along would pass without the command
    // doing anything.
    door.SetOpenState(1, 0);
    hidden.visibleModel = 0;
    for (CQVSDoor* closing : {&door, &hidden}) {
        ASSERT_EQ(Call(771, {ObjectArg(closing->GetId())}), 0);
    }
    EXPECT_EQ(door.GetOpenState(), CQVSDoor::kStateClosed);
    EXPECT_EQ(hidden.GetOpenState(), 3) << "a door without open states";

    CQVSPlaceable& crate = Make<CQVSPlaceable>(3.0f);
    CQVSPlaceable& lamp = Make<CQVSPlaceable>(3.0f);
    // Row 1 is the lamp. The crate keeps its starting appearance, and its light is only ever
    // switched off here.
    lamp.appearance = 1;
    // Both lights are switched off first, so the 1 read from the lamp at the end comes from the
    // last call and not from its starting state.
    for (CQVSPlaceable* placeable : {&crate, &lamp}) {
        ASSERT_EQ(Call(544, {ObjectArg(placeable->GetId()), IntArg(0)}), 0);
    }
    EXPECT_EQ(CallInt(545, {ObjectArg(crate.GetId())}), 0);
    EXPECT_EQ(CallInt(545, {ObjectArg(lamp.GetId())}), 0);
    ASSERT_EQ(Call(544, {ObjectArg(lamp.GetId()), IntArg(1)}), 0);
    EXPECT_EQ(CallInt(545, {ObjectArg(lamp.GetId())}), 1);
}

TEST_F(ScriptCommandsWorldTimeTest, TheMapIsRevealedRoundAPointOrWhole)
{
    CQVSAreaMap& map = m_server->GetModule()->GetAreaMap();
    map.Initialize(1, 40, 0, 0, 0, 440, 256, 0.0f, 0.0f, 440.0f, 256.0f, 1);
    // A radius of 0 still reveals the spot the point lies in, but nothing as far off as (400, 20).
    ASSERT_EQ(Call(515, {VectorArg({100, 100, 0}), IntArg(0)}), 0);
    EXPECT_EQ(map.IsExplored(100, 100), 1);
    EXPECT_EQ(map.IsExplored(400, 20), 0);
    // A radius of -1 reveals the whole map whatever the point is. The three places checked lie far
    // apart, two of them close to an edge of the 440 by 256 map.
    ASSERT_EQ(Call(515, {VectorArg({0, 0, 0}), IntArg(-1)}), 0);
    for (const auto& [x, y] : {std::pair{400.0f, 20.0f}, {5.0f, 250.0f}, {439.0f, 255.0f}}) {
        EXPECT_EQ(map.IsExplored(x, y), 1) << x << "," << y;
    }
}

TEST_F(ScriptCommandsWorldTimeTest, ANewModuleIsMarkedWithItsMovies)
{
    // Four arguments leave movies 3 to 6 empty.
    ASSERT_EQ(Call(509, {TextArg("mod_spire"), TextArg("wp_dock"), TextArg("intro_a"), TextArg("intro_b")}), 0);
    EXPECT_EQ(m_server->IsModuleChangePending(), 1);
    EXPECT_STREQ(m_server->GetNextModuleName().GetChars(), "mod_spire");
    EXPECT_STREQ(m_server->GetNextModuleWaypoint().GetChars(), "wp_dock");
    EXPECT_EQ(m_familyLink.movies, (std::vector<std::string>{"intro_a", "intro_b", "", "", "", ""}));
    EXPECT_TRUE(m_familyLink.fades.empty()) << "no conversation pending";

    // Five to seven arguments take what was passed; a pending conversation
    // fades out at once.
    m_server->SetModuleChangePending(0);
    // The link's record and the pending flag are both reset, so the checks below can't pass on
    // what the first call left behind.
    m_familyLink.movies.clear();
    m_familyLink.director = true;
    m_familyLink.conversationPending = true;
    // Seven arguments are the module, the waypoint and five movies, so a to e fill the first five
    // places and the sixth stays empty. The stack check then shows that all seven were taken off.
    ASSERT_EQ(Call(509, {TextArg("mod_spire"), TextArg(""), TextArg("a"), TextArg("b"), TextArg("c"),
                         TextArg("d"), TextArg("e")}),
              0);
    EXPECT_EQ(StackCount(), 0);
    EXPECT_EQ(m_familyLink.movies, (std::vector<std::string>{"a", "b", "c", "d", "e", ""}));
    EXPECT_EQ(m_familyLink.fades, std::vector<float>{0.0f});

    // Names that are no resource names change nothing.
    m_server->SetModuleChangePending(0);
    // The module name is good in these two calls, so the waypoint alone must be enough to refuse
    // the change. The call after the loop turns that round with a colon in the module name.
    for (const char* waypoint : {"wp\\..\\x", "wp:dock"}) {
        ASSERT_EQ(Call(509, {TextArg("mod_spire"), TextArg(waypoint), TextArg("a"), TextArg("b")}), 0);
    }
    ASSERT_EQ(Call(509, {TextArg("SAVES:x"), TextArg(""), TextArg("a"), TextArg("b")}), 0);
    // One check serves all three calls: the flag was cleared before them, and any call that got
    // through would have left it at 1.
    EXPECT_EQ(m_server->IsModuleChangePending(), 0);
}

TEST_F(ScriptCommandsWorldTimeTest, AVisualEffectReachesPlayersNearIt)
{
    CQVSCreature& hero = Hero();
    // The effect goes to players whose creature is in the area, so the hero has to be attached
    // before the calls.
    ASSERT_EQ(m_area->AttachObject(hero.GetId(), 0), 1);
    m_client.Take(CQVSMessage::kMajorArea);
    ASSERT_EQ(Call(677, {IntArg(3), LocationArg({2, 0, 0})}), 0);
    // This place is about 900 units from the hero, too far for a message, so only the first call's
    // effect arrives.
    ASSERT_EQ(Call(677, {IntArg(3), LocationArg({900, 0, 0})}), 0);
    const auto effects = m_client.Take(CQVSMessage::kMajorArea);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].minor, CQVSMessage::kAreaVisualEffect);
    BodyReader body(effects[0]);
    // The effect's number is sent in 16 bits, and the x of the position follows it as a full
    // float.
    EXPECT_EQ(body->ReadUInt16(16), 3);
    EXPECT_EQ(body->ReadFloat(32), 2.0f);
    m_area->DetachObject(hero.GetId());
}

} // namespace
