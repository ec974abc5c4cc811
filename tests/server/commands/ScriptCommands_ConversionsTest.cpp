// Number conversions and substring search: float text, ints and metres from
// floats, and where one string lies in another.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "CommandTable.h"
#include "exobase/CExoSystem.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

using ScriptCommandsConversionsTest = CommandCasesFixture;

// Command arguments are pushed, a conversion or search runs, and the popped value is compared with
// a literal or a product worked out in the test. The tables concentrate on the edges, such as
// clamped widths, saturated integers, NaN and empty strings. One test chains three of the commands
// in an assembled script and reads the outcome from the log, which shows that each result can be
// used by the next instructions. The tests share no state of their own, so each one can be changed
// alone.
TEST_F(ScriptCommandsConversionsTest, FloatTextKeepsItsFieldAndLineFeed)
{
    struct Case {
        float value;
        std::int32_t width;
        std::int32_t decimals;
        const char* text;
    };
    // Width is limited to 18 and decimals to 9. For 1.5 the digits take 11 characters, so 7 spaces
    // fill the field even when 40 is asked for. A negative width pads nothing, 12 decimals shrink
    // to 9, and 3.14159 is rounded to 3.142. The minus sign survives rounding to zero, and the
    // line feed is not counted in the width.
    const Case cases[] = {
        {1.5f, 18, 9, "       1.500000000\n"},
        {1.5f, 40, 9, "       1.500000000\n"},
        {2.0f, -3, 12, "2.000000000\n"},
        {3.14159f, 7, 3, "  3.142\n"},
        {-0.25f, 0, 0, "-0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(Call(3, {FloatArg(c.value), IntArg(c.width), IntArg(c.decimals)}), 0);
        CExoText text;
        ASSERT_EQ(Machine().PopText(text), 1);
        EXPECT_STREQ(text.GetChars(), c.text);
    }
}

TEST_F(ScriptCommandsConversionsTest, AnAssembledScriptPrintsTheConversions)
{
    // FloatToString 1.5 (18, 9), followed by the name of each of
    // FindSubString "abcabc" for "ca" and FloatToInt -2.7 that gives 2 and
    // -2, is printed.
    AddScriptText("k_convert",
                  "    CONSTANT int 9\n"
                  "    CONSTANT int 18\n"
                  "    CONSTANT float 1.5\n"
                  "    CALL_COMMAND 3 3\n"
                  "    CONSTANT string \"ca\"\n"
                  "    CONSTANT string \"abcabc\"\n"
                  "    CALL_COMMAND 66 2\n"
                  "    CONSTANT int 2\n"
                  "    EQUAL ii\n"
                  "    JUMP_IF_ZERO truncate\n"
                  "    CONSTANT string \"found\"\n"
                  "    ADD ss\n"
                  "truncate:\n"
                  "    CONSTANT float -2.7\n"
                  "    CALL_COMMAND 231 1\n"
                  "    CONSTANT int -2\n"
                  "    EQUAL ii\n"
                  "    JUMP_IF_ZERO done\n"
                  "    CONSTANT string \" truncated\"\n"
                  "    ADD ss\n"
                  "done:\n"
                  "    CALL_COMMAND 1 1\n"
                  "    RETURN\n");
    CExoText& log = GetExoSystem()->GetLog().GetTextBuffer();
    // The buffer is emptied before the run because the comparison below covers the whole log, not
    // just its end.
    log = "";
    // Arguments are pushed last to first, so 9, 18 and then 1.5 leave the float on top. The
    // formatted text stays at the bottom of the stack while each comparison is made and consumed
    // above it, and a match appends its word. A failed conversion would therefore show as a
    // missing word. The final line feed is not part of the script's text but comes with the
    // printing.
    ASSERT_EQ(Machine().RunNamedScript("k_convert", kInvalidObjectId, 0), 1);
    EXPECT_STREQ(log.GetChars(), "       1.500000000\nfound truncated\n");
}

TEST_F(ScriptCommandsConversionsTest, SubstringsAreFoundByExactBytes)
{
    struct Case {
        const char* text;
        const char* search;
        std::int32_t at;
    };
    // The first match counts, so "abc" in "abcabc" gives 0. An empty search text gives -1, unlike
    // std::string::find, which would give 0. In "aab" the search for "ab" fails at 0 after one
    // matching letter and must resume at 1.
    const Case cases[] = {
        {"abcabc", "ca", 2}, {"abcabc", "abc", 0}, {"abcabc", "", -1},
        {"", "a", -1},       {"ABC", "b", -1},     {"aab", "ab", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.search);
        ASSERT_EQ(Call(66, {TextArg(c.text), TextArg(c.search)}), 0);
        EXPECT_EQ(PopIntResult(), c.at);
    }
}

TEST_F(ScriptCommandsConversionsTest, FloatsBecomeIntsAndMetres)
{
    struct IntCase {
        float value;
        std::int32_t expected;
    };
    // Fractions are cut toward zero, so -2.7 gives -2 and not -3. Values beyond the int range stop
    // at its ends and NaN gives 0. A bare C++ cast is undefined for those three inputs, so the
    // command has to test for them first.
    for (const IntCase& c : {IntCase{-2.7f, -2}, IntCase{2.7f, 2}, IntCase{3e10f, INT_MAX}, IntCase{-3e10f, INT_MIN},
                             IntCase{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(Call(231, {FloatArg(c.value)}), 0);
        EXPECT_EQ(PopIntResult(), c.expected);
    }
    struct MetreCase {
        std::int32_t command;
        float value;
        float metres;
    };
    for (const MetreCase& c : {MetreCase{218, 10.0f, 10.0f * 0.3048f}, MetreCase{219, 2.0f, 2.0f * 0.9144f}}) {
        ASSERT_EQ(Call(c.command, {FloatArg(c.value)}), 0);
        float metres = 0.0f;
        ASSERT_EQ(Machine().PopFloat(metres), 1);
        // Exact equality works because the expected value is the same single precision product.
        EXPECT_EQ(metres, c.metres);
    }
}

TEST_F(ScriptCommandsConversionsTest, EveryCallLeavesTheStackBalanced)
{
    // The width of 2 is narrower than the three characters of "1.0" and cuts nothing off, so width
    // is a minimum and not a limit.
    ExpectCases({{3, {FloatArg(1.0f), IntArg(2), IntArg(1)}, 3, R::Text("1.0\n")},
                 {66, {TextArg("ab"), TextArg("b")}, 2, R::Int(1)},
                 {218, {FloatArg(1.0f)}, 1, R::Float(0.3048f)},
                 {219, {FloatArg(1.0f)}, 1, R::Float(0.9144f)},
                 {231, {FloatArg(1.5f)}, 1, R::Int(1)}},
                kInvalidObjectId);
}

} // namespace
