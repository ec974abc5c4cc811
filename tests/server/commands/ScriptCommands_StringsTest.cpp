// The value commands: random numbers, string slicing and case, conversions,
// vectors, locations, time conversions, talk-table look-ups, patterns and
// random names.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <limits>
#include <cmath>
#include <memory>
#include <string>

#include "CommandTable.h"
#include "datatools/SmallFormatBuilders.h"
#include "datatools/TlkBuilder.h"
#include "platform/WinRuntime.h"
#include "resources/CQVNameGen.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVWorldClock.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Calls the value commands by number and checks the result each leaves on the virtual machine's
// stack. Tables of cases are either popped by hand, which also shows that nothing is left behind,
// or handed to ExpectCases. Tests of random results seed the runtime's generator and replay the
// same seed to learn what to expect. The talk-table test swaps the process-wide table for its own,
// and TearDown puts the earlier one back.
class ScriptCommandsStringsTest : public CommandCasesFixture {
protected:
    void TearDown() override
    {
        // m_table is set only by UseTalkTable, so tests that never swapped the table leave the
        // shared one alone. The earlier table has to go back while m_table still lives, or the
        // shared pointer would outlast the table it names.
        if (m_table != nullptr) {
            SetTlkTable(m_previousTable);
        }
        CommandCasesFixture::TearDown();
    }

    // A talk table of its own: entry 1 with a sound of 2.5 s.
    void UseTalkTable()
    {
        DataTools::TlkFileSpec spec;
        // The first entry is filler that pushes the tested text to index 1. It sets no sound
        // length, so only entry 1 can account for 2.5.
        spec.entries = {{.text = "unused"}, {.text = "Tide turns.", .soundLength = 2.5f}};
        Write("strings.tlk", DataTools::BuildTlk(spec));
        m_table = std::make_unique<CTlkTable>();
        ASSERT_TRUE(m_table->OpenFile("ARC:strings", 0));
        // The current table has to be read before SetTlkTable replaces it, since TearDown has no
        // other way to get it back.
        m_previousTable = GetTlkTable();
        SetTlkTable(m_table.get());
    }

    // Owns the table while the process holds a plain pointer to it, so it must not be reset during
    // a test.
    std::unique_ptr<CTlkTable> m_table;
    CTlkTable* m_previousTable = nullptr;
};

TEST_F(ScriptCommandsStringsTest, RandomStaysWithinItsRange)
{
    // A fixed seed makes the fifty draws the same in each run.
    Zel::srand(11);
    for (int draw = 0; draw < 50; ++draw) {
        // A range of 1 leaves 0 as the one possible draw. A negative range keeps its sign, so -5
        // gives -4 to 0.
        ASSERT_EQ(Call(0, {IntArg(1)}), 0);
        EXPECT_EQ(PopIntResult(), 0);
        ASSERT_EQ(Call(0, {IntArg(-5)}), 0);
        const std::int32_t negative = PopIntResult();
        EXPECT_LE(negative, 0);
        EXPECT_GT(negative, -5);
    }
    // Zero cannot serve as a divisor, so the command has to answer 0 without dividing. For -1 the
    // remainder is 0 whatever number is drawn.
    for (const std::int32_t range : {0, -1}) {
        ASSERT_EQ(Call(0, {IntArg(range)}), 0);
        EXPECT_EQ(PopIntResult(), 0);
    }
    // The runtime's sequence decides the draw.
    Zel::srand(3);
    const std::int32_t expected = Zel::rand() % 1000;
    // Seeding with 3 again replays the sequence, so the command's draw meets the number that
    // expected was made from. A command that drew an extra number first would no longer match.
    Zel::srand(3);
    ASSERT_EQ(Call(0, {IntArg(1000)}), 0);
    EXPECT_EQ(PopIntResult(), expected);
}

TEST_F(ScriptCommandsStringsTest, StringsSliceAtTheirEdges)
{
    struct Case {
        std::int32_t command;
        std::vector<CommandArgument> arguments;
        std::string expected;
    };
    // Case changes touch only ASCII letters, so the bytes e9 and c9 come through unchanged. For 62
    // and 63 a negative count gives an empty text, and 62 with a count above the length gives the
    // whole text. Inserting with 64 works at 0 to length - 1: position 3 of "abc" returns it
    // unchanged. For 65 a count of -1 means the rest, and INT_MAX from position 4 must be cut to
    // "ef" without the sum overflowing. 396 pads to eight hex digits after 0x, while 272 writes
    // bare digits.
    const Case cases[] = {
        {60, {TextArg("Ab9z\xe9")}, "AB9Z\xe9"},
        {61, {TextArg("Ab9Z\xc9")}, "ab9z\xc9"},
        {62, {TextArg("abc"), IntArg(5)}, "abc"},
        {62, {TextArg("abc"), IntArg(2)}, "bc"},
        {62, {TextArg("abc"), IntArg(-1)}, ""},
        {63, {TextArg("abc"), IntArg(-1)}, ""},
        {63, {TextArg("abc"), IntArg(2)}, "ab"},
        {63, {TextArg(""), IntArg(2)}, ""},
        {64, {TextArg("abc"), TextArg("XY"), IntArg(3)}, "abc"},
        {64, {TextArg("abc"), TextArg("XY"), IntArg(0)}, "XYabc"},
        {64, {TextArg("abc"), TextArg("XY"), IntArg(1)}, "aXYbc"},
        {64, {TextArg("abc"), TextArg("XY"), IntArg(-1)}, "abc"},
        {65, {TextArg("abcdef"), IntArg(2), IntArg(-1)}, "cdef"},
        {65, {TextArg("abcdef"), IntArg(2), IntArg(2)}, "cd"},
        {65, {TextArg("abcdef"), IntArg(4), IntArg(INT_MAX)}, "ef"},
        {65, {TextArg("abc"), IntArg(3), IntArg(1)}, ""},
        {65, {TextArg("abc"), IntArg(0), IntArg(0)}, ""},
        {92, {IntArg(-42)}, "-42"},
        {396, {IntArg(255)}, "0x000000ff"},
        {396, {IntArg(-1)}, "0xffffffff"},
        {272, {ObjectArg(kInvalidObjectId)}, "7f000000"},
        {272, {ObjectArg(0x1a)}, "1a"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Call(c.command, c.arguments), 0) << c.command;
        EXPECT_EQ(PopTextResult(), c.expected) << c.command;
        // An empty stack shows that the command took all its arguments and left a single result.
        EXPECT_EQ(StackCount(), 0);
    }
    // The accented letter is the two UTF-8 bytes c3 a9, so f, c3, a9 and t make 4.
    ASSERT_EQ(Call(59, {TextArg("f\xc3\xa9t")}), 0);
    EXPECT_EQ(PopIntResult(), 4) << "bytes, not letters";
}

TEST_F(ScriptCommandsStringsTest, TextsBecomeNumbers)
{
    struct Case {
        std::string text;
        std::int32_t integer;
        float real;
    };
    // Reading skips leading blanks, takes a sign and stops at the first character that does not
    // fit, so "  -17abc" gives -17 and text without a number gives 0. Integers out of range are
    // held to INT_MAX or INT_MIN. "1e39" shows the two readings part: the integer stops at the e
    // and gives 1, while the float passes its largest value, about 3.4e38, and becomes infinity.
    const Case cases[] = {
        {"  -17abc", -17, -17.0f},
        {"+8", 8, 8.0f},
        {"2.75", 2, 2.75f},
        {"none", 0, 0.0f},
        {"", 0, 0.0f},
        {"99999999999", INT_MAX, 99999999999.0f},
        {"-99999999999999999999999", INT_MIN, -1e23f},
        {"1e39", 1, std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Call(232, {TextArg(c.text)}), 0);
        EXPECT_EQ(PopIntResult(), c.integer) << c.text;
        ASSERT_EQ(Call(233, {TextArg(c.text)}), 0);
        float real = -1.0f;
        ASSERT_EQ(Machine().PopFloat(real), 1);
        EXPECT_FLOAT_EQ(real, c.real) << c.text;
    }
}

TEST_F(ScriptCommandsStringsTest, NumbersVectorsAndLocations)
{
    // Command 122 depends on the clock: with 2 minutes per hour, one hour becomes 2 * 60 = 120
    // seconds. Commands 121 and 123 use fixed factors here, 2 * 3 = 6 and 2 * 30 = 60.
    Core().GetMainClock()->ChangeMinutesPerHour(2);
    // Command 137 scales a vector to length 1. The zero vector has to stay zero instead of being
    // divided by its length, yet one as short as 1e-10 is still scaled up to 1. In the patterns **
    // stands for any rest, and case does not count.
    const std::vector<CommandCase> calls = {
        {230, {IntArg(-3)}, 1, R::Float(-3.0f)},
        {121, {IntArg(2)}, 1, R::Float(6.0f)},
        {123, {IntArg(2)}, 1, R::Float(60.0f)},
        {122, {IntArg(1)}, 1, R::Float(120.0f)},
        {104, {VectorArg({3.0f, 0.0f, 4.0f})}, 1, R::Float(5.0f)},
        {142, {FloatArg(1.0f), FloatArg(-2.0f), FloatArg(3.5f)}, 3, R::Vector({1.0f, -2.0f, 3.5f})},
        {137, {VectorArg({0.0f, 0.0f, 0.0f})}, 1, R::Vector({0.0f, 0.0f, 0.0f})},
        {137, {VectorArg({1e-10f, 0.0f, 0.0f})}, 1, R::Vector({1.0f, 0.0f, 0.0f})},
        {137, {VectorArg({0.0f, 0.0f, -2.0f})}, 1, R::Vector({0.0f, 0.0f, -1.0f})},
        {177, {TextArg("hail **"), TextArg("HAIL the ship")}, 2, R::Int(1)},
        {177, {TextArg("hail **"), TextArg("farewell")}, 2, R::Int(0)},
    };
    ExpectCases(calls, kInvalidObjectId, 0);

    // A facing of 90 degrees becomes the direction (cos 90, sin 90) = (0, 1). The checks allow
    // 1e-6 because 90 degrees has no exact value in radians.
    ASSERT_EQ(Call(215, {VectorArg({1.0f, 2.0f, 3.0f}), FloatArg(90.0f)}), 0);
    void* structure = nullptr;
    ASSERT_EQ(Machine().PopStructure(kStructureLocation, structure), 1);
    // The popped structure is now the test's to delete, and the cast must match the kind asked for
    // in PopStructure.
    const std::unique_ptr<CQVSLocation> location(static_cast<CQVSLocation*>(structure));
    EXPECT_EQ(location->position, (Vector{1.0f, 2.0f, 3.0f}));
    EXPECT_NEAR(location->orientation.x, 0.0f, 1e-6f);
    EXPECT_NEAR(location->orientation.y, 1.0f, 1e-6f);
    EXPECT_EQ(location->orientation.z, 0.0f);
}

TEST_F(ScriptCommandsStringsTest, TalkTableEntriesAndTheirSounds)
{
    UseTalkTable();
    // The table holds entries 0 and 1, so 77 lies past its end and -1 before its start. Both give
    // an empty text or a length of 0 instead of an error.
    const std::vector<CommandCase> calls = {
        {239, {IntArg(1)}, 1, R::Text("Tide turns.")},
        {239, {IntArg(77)}, 1, R::Text("")},
        {571, {IntArg(1)}, 1, R::Float(2.5f)},
        {571, {IntArg(-1)}, 1, R::Float(0.0f)},
        {571, {IntArg(77)}, 1, R::Float(0.0f)},
    };
    ExpectCases(calls, kInvalidObjectId, 0);
}

TEST_F(ScriptCommandsStringsTest, RandomNamesComeFromTheNamesTable)
{
    // This has to run before the table is written. It also shows that a missing table is not
    // remembered, since the same command succeeds further down.
    ASSERT_EQ(Call(249, {}), 0);
    EXPECT_EQ(PopTextResult(), "") << "no table, no name";

    const std::vector<std::string> words = {"marro", "tesh", "ilvan", "orrit", "sable", "quen"};
    std::filesystem::create_directories(m_folder / "names");
    Write("names/names.ltr", DataTools::BuildLetterTable(DataTools::MakeLetterTableFromWords(words)));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:names"));
    // The test's own generator predicts the name. Seeding with 21 again before the command replays
    // the same draws, so both must build the same name.
    Zel::srand(21);
    CQVNameGen generator;
    ASSERT_TRUE(generator.LoadTable("names"));
    const std::string expected = generator.GenerateName(0).GetChars();
    generator.ReleaseTable();
    // An empty name would equal the answer given without a table, and the comparison below would
    // then prove nothing.
    ASSERT_FALSE(expected.empty());
    Zel::srand(21);
    ASSERT_EQ(Call(249, {}), 0);
    EXPECT_EQ(PopTextResult(), expected);
}

TEST_F(ScriptCommandsStringsTest, EveryCommandLeavesOneValue)
{
    // Its length of 2 differs from 1, so 104 must give 2 and 137 must really scale it to (0, 1,
    // 0).
    const CommandArgument vector = VectorArg({0.0f, 2.0f, 0.0f});
    const std::vector<CommandCase> calls = {
        {0, {IntArg(1)}, 1, R::Int(0)},
        {59, {TextArg("abc")}, 1, R::Int(3)},
        {60, {TextArg("a")}, 1, R::Text("A")},
        {61, {TextArg("A")}, 1, R::Text("a")},
        {62, {TextArg("abc"), IntArg(1)}, 2, R::Text("c")},
        {63, {TextArg("abc"), IntArg(1)}, 2, R::Text("a")},
        {64, {TextArg("bc"), TextArg("a"), IntArg(0)}, 3, R::Text("abc")},
        {65, {TextArg("abc"), IntArg(1), IntArg(1)}, 3, R::Text("b")},
        {92, {IntArg(7)}, 1, R::Text("7")},
        {104, {vector}, 1, R::Float(2.0f)},
        {121, {IntArg(1)}, 1, R::Float(3.0f)},
        {122, {IntArg(1)}, 1, R::Float(60.0f * static_cast<float>(Core().GetMainClock()->GetMinutesPerHour()))},
        {123, {IntArg(1)}, 1, R::Float(30.0f)},
        {137, {vector}, 1, R::Vector({0.0f, 1.0f, 0.0f})},
        {142, {FloatArg(1.0f), FloatArg(2.0f), FloatArg(3.0f)}, 3, R::Vector({1.0f, 2.0f, 3.0f})},
        {177, {TextArg("a"), TextArg("a")}, 2, R::Int(1)},
        {215, {vector, FloatArg(0.0f)}, 2, R::Structure(kStructureLocation)},
        {230, {IntArg(2)}, 1, R::Float(2.0f)},
        {232, {TextArg("12")}, 1, R::Int(12)},
        {233, {TextArg("1.5")}, 1, R::Float(1.5f)},
        {239, {IntArg(-1)}, 1, R::Text("")},
        {249, {}, 0, R::Text("")},
        {272, {ObjectArg(0xabc)}, 1, R::Text("abc")},
        {396, {IntArg(0)}, 1, R::Text("0x00000000")},
        {571, {IntArg(-1)}, 1, R::Float(0.0f)},
    };
    ExpectCases(calls, ModuleId());
}

TEST_F(ScriptCommandsStringsTest, AnArgumentOfAnotherTypeStopsTheCommand)
{
    // Three object ids give even 142, which takes three floats, enough values on the stack, so it
    // is the type that stops it. 272 does accept an object id and therefore gets a float on top.
    for (const std::int32_t command : {0, 59, 62, 92, 104, 142, 215, 232, 272}) {
        Machine().PushObjectId(kInvalidObjectId);
        Machine().PushObjectId(kInvalidObjectId);
        Machine().PushObjectId(kInvalidObjectId);
        if (command == 272) {
            Machine().PushFloat(1.0f);
        }
        EXPECT_EQ(Commands().DispatchCommand(command, 1), kCommandArgumentFailed) << command;
        // A command that stops early may leave values behind, which the next command would
        // otherwise take for its own.
        Machine().GetInternal().GetStack().Clear();
    }
}

} // namespace
