// The running module's state as scripts read it: a module loaded from its
// archive gives its file name, name, starting location and time of day; the
// module-wide events it received name their objects; areas and encounters
// give their settings; and the fixed boolean and number store of areas, the
// module and server objects reads back by index.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "CommandTable.h"
#include "datatools/Archives.h"
#include "datatools/ModuleBuilder.h"
#include "exobase/CExoPathAliases.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVWorldClock.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSAmbientSound.h"
#include "server/world/CQVSEncounter.h"

namespace {

using namespace ScriptVm;

// Serves as the archive's file name, as the name handed to LoadModule and as the text command 210
// must return.
constexpr const char* kModuleName = "tst_orchard";
// Two minutes of world time make a game hour; dawn at 6, dusk at 19.
constexpr std::uint32_t kMsPerHour = 2 * 60000;

// LoadModule() is for tests that need values read from an archive; the others work on the module
// the base fixture already has. Signal() gives either module an event directly.
class ScriptCommandsModuleStateTest : public CommandCasesFixture {
protected:
    // Loads a module of its own in place of the fixture's, as a game does.
    void LoadModule()
    {
        // The alias and the folder are set up before the archive is written and loaded, since the
        // module is asked for by bare name and not by path.
        CExoPathAliases& aliases = m_system.GetPathAliases();
        aliases.AddAlias("MODULES", Aliased("\\modules"));
        std::filesystem::create_directories(m_folder / "modules");
        DataTools::ModuleDescription description;
        description.name = kModuleName;
        description.displayName = "Quince Orchard";
        description.areas.push_back({"tst_grove", "Grove", {}, {}, {}, {}, {}});
        // The three coordinates differ in size and sign, so command 411 would not match if two
        // axes were swapped or a sign were lost.
        description.entryX = 3.0f;
        description.entryY = -4.5f;
        description.entryZ = 1.0f;
        description.hasEntryDirection = true;
        description.entryDirectionX = 0.0f;
        description.entryDirectionY = 1.0f;
        // The calendar values feed the time-of-day checks: two minutes per hour must agree with
        // kMsPerHour, and dawn 6 and dusk 19 are the hours at which 407 and 408 are expected to
        // hold.
        description.hasCalendar = true;
        description.startYear = 3100;
        description.startMonth = 2;
        description.startDay = 9;
        description.startHour = 12;
        description.minutesPerHour = 2;
        description.dawnHour = 6;
        description.duskHour = 19;
        Write(std::string("modules/") + kModuleName + ".mod", DataTools::BuildModuleArchive(description));
        // The old module goes with every object of its world, the
        // fixture's area among them.
        static_cast<void>(m_area.release());
        ASSERT_TRUE(Core().LoadModule(CExoText(kModuleName), nullptr));
        // The module and its current area are checked after three ticks have run, not straight
        // after the load returns.
        for (int tick = 0; tick < 3; ++tick) {
            Core().RunTick();
        }
        ASSERT_NE(Core().module, nullptr);
        ASSERT_NE(Core().module->GetCurrentArea(), nullptr);
    }

    // Builds a script event and passes it to the module's handler at once, so its effect can be
    // read as soon as this returns. The objects fill slots 0, 1, 2 and so on in list order.
    static void Signal(CQVSModule& module, std::uint16_t type, ObjectId sender,
                       std::initializer_list<ObjectId> objects, std::initializer_list<float> floats = {})
    {
        // Made with new and handed to the module as a raw pointer; the helper neither frees it nor
        // touches it after the hand-over.
        auto* const event = new CScriptEventData();
        event->eventType = type;
        std::int32_t index = 0;
        for (const ObjectId object : objects) {
            event->SetObjectId(index++, object);
        }
        // Object and float slots are counted apart, so the floats start at 0 again however many
        // objects came before.
        index = 0;
        for (const float value : floats) {
            event->SetFloat(index++, value);
        }
        module.HandleEvent(kEventSignalEvent, sender, event, kDay, kTime);
    }
};

TEST_F(ScriptCommandsModuleStateTest, ALoadedModuleGivesItsNamesStartAndTimeOfDay)
{
    LoadModule();
    CQVSModule& module = *Core().module;
    // An invalid caller with its flag at 0 shows that the command needs no calling object.
    EXPECT_EQ(CallForObject(242, {}, kInvalidObjectId, 0), module.GetId());
    ASSERT_EQ(Call(210, {}), 0);
    EXPECT_EQ(PopTextResult(), kModuleName) << "the path without its alias";
    ASSERT_EQ(Call(561, {}), 0);
    EXPECT_EQ(PopTextResult(), "Quince Orchard");
    ASSERT_EQ(Call(411, {}), 0);
    const CQVSLocation start = PopLocationResult();
    EXPECT_EQ(start.position, (Vector{3.0f, -4.5f, 1.0f}));
    EXPECT_EQ(start.orientation, (Vector{0.0f, 1.0f, 0.0f}));

    // Exactly one of the four holds at each hour the calendar moves to.
    struct Case {
        // The hour the calendar is moved to, with the one command of the four that must answer 1
        // there.
        std::uint32_t hour;
        std::int32_t command;
    };
    // Hours 23 and 2 both belong to 406, so that span is checked on either side of midnight. Hours
    // 6 and 19 are the dawn and dusk hours themselves and belong to 407 and 408, not to the spans
    // around them.
    for (const Case& c : {Case{12, 405}, Case{23, 406}, Case{6, 407}, Case{19, 408}, Case{2, 406}}) {
        SCOPED_TRACE(c.hour);
        // Hour 12 is 12 * 120000 = 1440000 ms into the day, and hour 23 is 2760000.
        module.UpdateCalendar(kDay, c.hour * kMsPerHour, 0);
        // Asks all four at each hour, so an overlap fails just as a wrong answer does.
        for (const std::int32_t command : {405, 406, 407, 408}) {
            EXPECT_EQ(CallForInt(command, {}), command == c.command ? 1 : 0) << command;
        }
    }
}

TEST_F(ScriptCommandsModuleStateTest, ModuleEventsNameTheirObjects)
{
    CQVSModule& module = *Core().module;
    CQVSCreature& hero = Hero();
    // Chosen with the aimed point (4, 5) in mind: the difference is (3, 4) with length 5, which
    // gives round direction values.
    hero.SetPosition({1.0f, 1.0f, 0.0f}, 0, 1);
    CQVSItem* const item = NewItem(kCard);
    const ObjectId itemId = item->GetId();
    Signal(module, 19, itemId, {itemId, hero.GetId()});
    Signal(module, 20, itemId, {itemId});
    Signal(module, 38, hero.GetId(), {itemId});
    // The ids 0x501 to 0x503 are sent with no objects in the event, so 291, 410 and 419 can only
    // have taken them from the sender.
    Signal(module, 10, 0x501, {});
    Signal(module, 32, 0x502, {});
    Signal(module, 33, 0x503, {});
    // Fills four object slots and the three coordinates of the point. 0x504 appears in the fourth
    // slot and nowhere else, which ties command 442 to that slot.
    Signal(module, 18, hero.GetId(), {itemId, hero.GetId(), m_area->GetId(), 0x504}, {4.0f, 5.0f, 0.0f});
    struct Case {
        std::int32_t command;
        ObjectId expected;
    };
    const Case cases[] = {
        {282, itemId}, {283, hero.GetId()}, {292, itemId}, {293, itemId} /* the item sent it */, {52, itemId},
        {291, 0x501},  {410, 0x502},        {419, 0x503},  {439, itemId}, {440, hero.GetId()},
        {442, 0x504},
    };
    // Reads begin after all seven events have been handled, so an event that overwrote what an
    // earlier type had stored would show here.
    for (const Case& c : cases) {
        EXPECT_EQ(CallForObject(c.command, {}, kInvalidObjectId, 0), c.expected) << c.command;
    }
    // The aimed point faces away from the activator.
    ASSERT_EQ(Call(441, {}), 0);
    const CQVSLocation aimed = PopLocationResult();
    EXPECT_EQ(aimed.position, (Vector{4.0f, 5.0f, 0.0f}));
    // From (1, 1) to (4, 5) is (3, 4); divided by its length 5 that is (0.6, 0.8). The division
    // rounds, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(aimed.orientation.x, 0.6f);
    EXPECT_FLOAT_EQ(aimed.orientation.y, 0.8f);
    // Standing on the point it faces nowhere.
    hero.SetPosition({4.0f, 5.0f, 0.0f}, 0, 1);
    ASSERT_EQ(Call(441, {}), 0);
    // The hero moved without a new event, so the direction is worked out when the command is
    // called. The difference is now zero, and the result is a zero vector and not a division by
    // zero.
    EXPECT_EQ(PopLocationResult().orientation, Vector{});
}

TEST_F(ScriptCommandsModuleStateTest, AreasAndEncountersGiveTheirSettings)
{
    // The maximum and the current value differ, so 464 and 474 cannot stand in for each other.
    m_area->SetStealthXPMax(40);
    m_area->SetStealthXPCurrent(15);
    m_area->GetAmbientSound().musicDay = 7;
    m_area->GetAmbientSound().musicNight = 8;
    EXPECT_EQ(CallForInt(464, {}), 0) << "no player creature yet";
    // Creates the player creature. The area's values were set before the first call, so the change
    // from 0 to 40 comes from the creature alone.
    Hero();
    EXPECT_EQ(CallForInt(464, {}), 40);
    EXPECT_EQ(CallForInt(474, {}), 15);
    EXPECT_EQ(CallForInt(15, {}), 0);
    // The area is named by argument here, unlike in 464 and 474, which take none.
    EXPECT_EQ(CallForInt(558, {ObjectArg(m_area->GetId())}), 7);
    EXPECT_EQ(CallForInt(559, {ObjectArg(m_area->GetId())}), 8);

    CQVSEncounter& ambush = Make<CQVSEncounter>(2.0f);
    // Starts inactive so that 276 is seen giving 0 for a real encounter; the remaining fields get
    // different values to show a command that reads the wrong one.
    ambush.active = 0;
    ambush.respawns = 3;
    ambush.currentSpawns = 2;
    ambush.difficulty = 5;
    struct Case {
        std::int32_t command;
        std::int32_t expected;
    };
    for (const Case& c : {Case{276, 0}, Case{278, 3}, Case{280, 2}, Case{297, 5}}) {
        EXPECT_EQ(CallForInt(c.command, {ObjectArg(ambush.GetId())}), c.expected) << c.command;
    }
    // Switched on to prove that the earlier 0 was read from the encounter and was not the default.
    ambush.active = 1;
    EXPECT_EQ(CallForInt(276, {ObjectArg(ambush.GetId())}), 1);
    EXPECT_EQ(CallForInt(276, {}), 0) << "no encounter named";

    // This flag lives on the server core and not on the module.
    Core().playerPlacementFlag = 1;
    EXPECT_EQ(CallForInt(251, {}), 1);
}

TEST_F(ScriptCommandsModuleStateTest, TheFixedStoreReadsBackByIndex)
{
    CQVSCreature& creature = Make<CQVSCreature>(1.0f);
    // This list and owners run in parallel: the same position must mean the same object in both,
    // since the loop writes through one and reads by id through the other.
    QVVarTable* const tables[] = {&m_area->fixedVariables, &Core().module->fixedVariables,
                                  &creature.fixedVariables};
    const ObjectId owners[] = {m_area->GetId(), ModuleId(), creature.GetId()};
    for (std::size_t owner = 0; owner < 3; ++owner) {
        SCOPED_TRACE(owner);
        QVVarTable& table = *tables[owner];
        // Index 5 lies in the first 32 bits, 31 is their top bit, and 95 is the top bit of the
        // third group, the last index in range.
        table.SetBoolean(5, 1);
        table.SetBoolean(31, 1);
        table.SetBoolean(95, 1);
        // Gives 200, 201 and 202 for the three owners, so a read from the wrong one shows.
        table.SetNumber(7, 200 + static_cast<std::int32_t>(owner));
        struct Case {
            std::int32_t command;
            std::int32_t index;
            std::int32_t expected;
        };
        // Command 679 gives the bit in its place within its 32-bit word, not 1: index 5 gives 1 <<
        // 5 = 32, and 31 and 95 both give the sign bit, the lowest int. Index 96 is one past the
        // end. The negative indices would hit set bits if merely masked to five bits, since -1
        // becomes 31 and -27 becomes 5, so their 0 shows a real range check.
        const Case cases[] = {
            {679, 5, 32},
            {679, 31, std::numeric_limits<std::int32_t>::min()},
            {679, 95, std::numeric_limits<std::int32_t>::min()},
            {679, 6, 0},
            {679, 96, 0},
            {679, -1, 0},
            {679, -27, 0},
            {681, 7, 200 + static_cast<std::int32_t>(owner)},
            {681, 8, 0},
            {681, -1, 0},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(CallForInt(c.command, {ObjectArg(owners[owner]), IntArg(c.index)}), c.expected)
                << c.command << " " << c.index;
        }
    }
    // An id that belongs to none of the owners reads as 0, even though bit 5 is set in all three
    // tables.
    EXPECT_EQ(CallForInt(679, {ObjectArg(0x7777), IntArg(5)}), 0);
}

TEST_F(ScriptCommandsModuleStateTest, EveryCommandGivesItsDefaultWithoutAModule)
{
    CQVSItem* const item = NewItem(kCard);
    // The id is copied while the module still exists; after the reset the test goes on with this
    // number and no longer uses the item pointer.
    const ObjectId other = item->GetId();
    Core().module.reset();
    // The third field is 0 where the command can be called without its argument, as 276 is in the
    // settings test. The item's id is a deliberate misfit for the encounter and area commands.
    const std::vector<CommandCase> rows = {
        {15, {}, 0, CommandResult::Int(0)},
        {52, {}, 0, CommandResult::Object()},
        {210, {}, 0, CommandResult::Text()},
        {242, {}, 0, CommandResult::Object()},
        {251, {}, 0, CommandResult::Int(0)},
        {276, {ObjectArg(other)}, 0, CommandResult::Int(0)},
        {278, {ObjectArg(other)}, 0, CommandResult::Int(0)},
        {280, {ObjectArg(other)}, 0, CommandResult::Int(0)},
        {282, {}, 0, CommandResult::Object()},
        {283, {}, 0, CommandResult::Object()},
        {291, {}, 0, CommandResult::Object()},
        {292, {}, 0, CommandResult::Object()},
        {293, {}, 0, CommandResult::Object()},
        {297, {ObjectArg(other)}, 0, CommandResult::Int(0)},
        {405, {}, 0, CommandResult::Int(0)},
        {406, {}, 0, CommandResult::Int(0)},
        {407, {}, 0, CommandResult::Int(0)},
        {408, {}, 0, CommandResult::Int(0)},
        {410, {}, 0, CommandResult::Object()},
        {411, {}, 0, CommandResult::Location()},
        {419, {}, 0, CommandResult::Object()},
        {439, {}, 0, CommandResult::Object()},
        {440, {}, 0, CommandResult::Object()},
        {441, {}, 0, CommandResult::Location()},
        {442, {}, 0, CommandResult::Object()},
        {464, {}, 0, CommandResult::Int(0)},
        {474, {}, 0, CommandResult::Int(0)},
        {558, {ObjectArg(other)}, 1, CommandResult::Int(0)},
        {559, {ObjectArg(other)}, 1, CommandResult::Int(0)},
        {561, {}, 0, CommandResult::Text()},
        {679, {ObjectArg(0x7777), IntArg(5)}, 2, CommandResult::Int(0)},
        {681, {ObjectArg(0x7777), IntArg(5)}, 2, CommandResult::Int(0)},
    };
    ExpectCases(rows, other);
}

} // namespace
