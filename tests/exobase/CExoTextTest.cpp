#include "exobase/CExoText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace {

// In the tables of this file a null pointer stands for a text without a
// buffer and "" for a text whose one-byte buffer holds only the terminator.
CExoText MakeText(const char* chars)
{
    if (chars == nullptr) {
        return CExoText();
    }
    if (chars[0] == '\0') {
        return CExoText("x").Left(0);
    }
    return CExoText(chars);
}

CExoText CopyOf(const CExoText& source)
{
    return CExoText(source);
}

void ExpectText(const CExoText& text, const char* chars, std::uint32_t capacity)
{
    EXPECT_STREQ(text.GetChars(), chars);
    EXPECT_EQ(text.Length(), static_cast<int>(std::strlen(chars)));
    EXPECT_EQ(text.Capacity(), capacity);
}

TEST(CExoTextTest, ConstructionAllocatesLengthPlusOneOrNothing)
{
    struct Case {
        const char* name;
        CExoText text;
        const char* chars;
        std::uint32_t capacity;
    };
    const Case cases[] = {
        {"default", CExoText(), "", 0},
        {"null pointer", CExoText(nullptr), "", 0},
        {"empty string", CExoText(""), "", 0},
        {"string", CExoText("abc"), "abc", 4},
        {"buffer cut at count", CExoText("abcdef", 3), "abc", 4},
        {"buffer ends before count", CExoText("ab", 5), "ab", 6},
        {"zero count", CExoText("abc", 0), "", 0},
        {"negative count", CExoText("abc", -1), "", 0},
        {"integer", CExoText(-42), "-42", 4},
        {"zero integer", CExoText(0), "0", 2},
        {"lowest integer", CExoText(INT_MIN), "-2147483648", 12},
        {"copy of text", CopyOf(CExoText("abc")), "abc", 4},
        {"copy of terminator-only text", CopyOf(MakeText("")), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectText(c.text, c.chars, c.capacity);
        EXPECT_NE(c.text.GetChars(), nullptr);
    }
}

TEST(CExoTextTest, MoveConstructionTakesTheBuffer)
{
    CExoText source("abcdefghij");
    source = "abc";
    const char* const buffer = source.GetChars();

    const CExoText moved(std::move(source));

    EXPECT_EQ(moved.GetChars(), buffer);
    ExpectText(moved, "abc", 11);
    // The moved-from text is left empty, not in some unspecified state.
    ExpectText(source, "", 0);
}

TEST(CExoTextTest, AssignmentKeepsALargeEnoughBuffer)
{
    const std::string nineteen(19, 'n');
    const std::string thirty(30, 't');
    struct Case {
        const char* name;
        std::string initial;
        const char* source;
        const char* chars;
        std::uint32_t capacity;
    };
    const Case cases[] = {
        {"into empty", "", "abc", "abc", 4},
        {"shorter source keeps the buffer", nineteen, "abc", "abc", 20},
        {"source that just fits", nineteen, nineteen.c_str(), nineteen.c_str(), 20},
        {"longer source allocates exactly", nineteen, thirty.c_str(), thirty.c_str(), 31},
        {"empty source frees", "abc", "", "", 0},
        {"null source frees", "abc", nullptr, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CExoText source(c.source);

        CExoText fromText(c.initial.c_str());
        fromText = source;
        ExpectText(fromText, c.chars, c.capacity);

        CExoText fromChars(c.initial.c_str());
        fromChars = c.source;
        ExpectText(fromChars, c.chars, c.capacity);

        CExoText fromTemporary(c.initial.c_str());
        fromTemporary = CExoText(c.source);
        ExpectText(fromTemporary, c.chars, c.capacity);
    }
}

TEST(CExoTextTest, AssignmentEdgeCases)
{
    CExoText text("abcdef");
    const CExoText& sameText = text;
    text = sameText;
    ExpectText(text, "abcdef", 7);

    text = text.GetChars() + 2;
    ExpectText(text, "cdef", 7);

    text = MakeText("");
    ExpectText(text, "", 0);

    CExoText reused(std::string(19, 'n').c_str());
    CExoText source("abcdefghij");
    source = "abc";
    reused = std::move(source);
    ExpectText(reused, "abc", 20);
}

TEST(CExoTextTest, ComparisonsTreatEveryEmptyFormAlike)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
        bool less;
        bool greater;
    };
    const Case cases[] = {
        {nullptr, nullptr, true, false, false},
        {nullptr, "", true, false, false},
        {"", "", true, false, false},
        {nullptr, "a", false, true, false},
        {"", "a", false, true, false},
        {"a", nullptr, false, false, true},
        {"abc", "abc", true, false, false},
        {"abc", "abd", false, true, false},
        {"abc", "ab", false, false, true},
        {"B", "a", false, true, false},
        {"\xE9", "z", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "(none)") + " vs " + (c.b ? c.b : "(none)"));
        const CExoText a = MakeText(c.a);
        const CExoText b = MakeText(c.b);
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(a != b, !c.equal);
        EXPECT_EQ(a == c.b, c.equal);
        EXPECT_EQ(a != c.b, !c.equal);
        EXPECT_EQ(a < b, c.less);
        EXPECT_EQ(a > b, c.greater);
        EXPECT_EQ(a <= b, c.less || c.equal);
        EXPECT_EQ(a >= b, c.greater || c.equal);
    }
}

TEST(CExoTextTest, EqualsNoCaseAsciiFoldsOnlyAsciiLetters)
{
    struct Case {
        const char* receiver;
        const char* other;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, true},
        {nullptr, "", false},
        {"", nullptr, false},
        {"", "", true},
        {"ABC", "abc", true},
        {"a1_Z", "A1_z", true},
        {"A[", "a{", false},
        {"\xC9", "\xE9", false},
        {"abc", "abcd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.receiver ? c.receiver : "(none)") + " vs " +
                     (c.other ? c.other : "(none)"));
        EXPECT_EQ(MakeText(c.receiver).EqualsNoCaseAscii(MakeText(c.other)), c.expected);
    }
}

TEST(CExoTextTest, EqualsNoCaseTellsMissingBufferFromNullPointer)
{
    struct Case {
        const char* receiver;
        const char* other; // passed as it is, null included
        bool expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, true},
        {nullptr, "", false},
        {"", nullptr, false},
        {"", "", true},
        {"Abc", "aBC", true},
        {"abc", "abd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.receiver ? c.receiver : "(none)") + " vs " +
                     (c.other ? c.other : "(null)"));
        EXPECT_EQ(MakeText(c.receiver).EqualsNoCase(c.other), c.expected);
    }
}

TEST(CExoTextTest, PrefixEqualsNoCase)
{
    struct Case {
        const char* receiver;
        const char* other;
        int count;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, "abc", 3, false},
        {nullptr, nullptr, 0, false},
        {"ABCdef", "abcXYZ", 3, true},
        {"ABCdef", "abcXYZ", 4, false},
        {"abc", nullptr, 3, false},
        {"abc", nullptr, 0, true},
        {"", nullptr, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.receiver ? c.receiver : "(none)") + " vs " +
                     (c.other ? c.other : "(none)") + " over " + std::to_string(c.count));
        EXPECT_EQ(MakeText(c.receiver).PrefixEqualsNoCase(MakeText(c.other), c.count), c.expected);
    }
}

TEST(CExoTextTest, AccessAndConversion)
{
    const CExoText abc("abc");
    struct CharCase {
        const char* text;
        int position;
        char expected;
    };
    const CharCase chars[] = {
        {"abc", 0, 'a'}, {"abc", 2, 'c'}, {"abc", 3, '\0'},
        {"abc", -1, '\0'}, {nullptr, 0, '\0'}, {"", 0, '\0'},
    };
    for (const CharCase& c : chars) {
        SCOPED_TRACE(std::string(c.text ? c.text : "(none)") + " at " + std::to_string(c.position));
        EXPECT_EQ(MakeText(c.text).GetChar(c.position), c.expected);
    }

    struct NumberCase {
        const char* text;
        int integer;
        float real;
    };
    const NumberCase numbers[] = {
        {"42", 42, 42.0f}, {"-7x", -7, -7.0f}, {"2.5", 2, 2.5f},
        {"abc", 0, 0.0f}, {nullptr, 0, 0.0f}, {"", 0, 0.0f},
    };
    for (const NumberCase& c : numbers) {
        SCOPED_TRACE(c.text ? c.text : "(none)");
        EXPECT_EQ(MakeText(c.text).ToInt(), c.integer);
        EXPECT_FLOAT_EQ(MakeText(c.text).ToFloat(), c.real);
    }

    const CExoText terminatorOnly = MakeText("");
    EXPECT_TRUE(terminatorOnly.IsEmpty());
    EXPECT_EQ(terminatorOnly.Length(), 0);
    EXPECT_TRUE(CExoText().IsEmpty());
    EXPECT_FALSE(abc.IsEmpty());
}

TEST(CExoTextTest, FindSubstring)
{
    struct Case {
        const char* text;
        const char* other;
        int start;
        int expected;
    };
    const Case cases[] = {
        {"abcd", "cd", 2, 2},
        {"abcd", "cd", 3, -1},
        {"abcd", "cd", 5, -1},
        {"abcd", "d", 4, -1},
        {"abcd", "cd", -1, -1},
        {"abab", "ab", 1, 2},
        {"abcd", "abcd", 0, 0},
        {"abcd", "abcde", 0, -1},
        {"abcd", nullptr, 0, -1},
        {"abcd", "", 0, -1},
        {nullptr, "a", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text ? c.text : "(none)") + " / " + (c.other ? c.other : "(none)") +
                     " from " + std::to_string(c.start));
        EXPECT_EQ(MakeText(c.text).FindSubstring(MakeText(c.other), c.start), c.expected);
    }
}

TEST(CExoTextTest, FindCharacter)
{
    struct Case {
        const char* text;
        char character;
        int start;
        int expected;
    };
    const Case cases[] = {
        {"abca", 'a', 1, 3},
        {"abc", 'a', 1, -1},
        {"abc", 'c', 3, -1},
        {"abc", 'c', 4, -1},
        {"abc", 'a', -1, -1},
        {"abc", '\0', 0, -1},
        {"a\xE9", '\xE9', 0, 1},
        {nullptr, 'a', 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text ? c.text : "(none)") + " for " + std::to_string(c.character) +
                     " from " + std::to_string(c.start));
        EXPECT_EQ(MakeText(c.text).FindCharacter(c.character, c.start), c.expected);
    }
}

TEST(CExoTextTest, NewTextsLeaveTheReceiverAlone)
{
    using Make = CExoText (*)(const CExoText&);
    struct Case {
        const char* name;
        const char* source;
        Make make;
        const char* chars;
        std::uint32_t capacity;
    };
    const Case cases[] = {
        {"Left 2", "abc", [](const CExoText& t) { return t.Left(2); }, "ab", 3},
        {"Left past the end", "abc", [](const CExoText& t) { return t.Left(5); }, "abc", 4},
        {"Left 0", "abc", [](const CExoText& t) { return t.Left(0); }, "", 1},
        {"Left negative", "abc", [](const CExoText& t) { return t.Left(-1); }, "", 0},
        {"Left of empty", nullptr, [](const CExoText& t) { return t.Left(0); }, "", 0},
        {"Right 2", "abc", [](const CExoText& t) { return t.Right(2); }, "bc", 3},
        {"Right past the end", "abc", [](const CExoText& t) { return t.Right(9); }, "abc", 4},
        {"Right 0", "abc", [](const CExoText& t) { return t.Right(0); }, "", 1},
        {"Right negative", "abc", [](const CExoText& t) { return t.Right(-1); }, "", 0},
        {"Mid to the end", "abcd", [](const CExoText& t) { return t.Mid(1, -1); }, "bcd", 4},
        {"Mid inside", "abcd", [](const CExoText& t) { return t.Mid(1, 2); }, "bc", 3},
        {"Mid past the end takes the rest", "abcd", [](const CExoText& t) { return t.Mid(2, 5); }, "cd", 3},
        {"Mid with the largest count", "abcd", [](const CExoText& t) { return t.Mid(1, INT_MAX); }, "bcd", 4},
        {"Mid at the length", "abcd", [](const CExoText& t) { return t.Mid(4, 1); }, "", 0},
        {"Mid of nothing", "abcd", [](const CExoText& t) { return t.Mid(0, 0); }, "", 0},
        {"Mid negative start", "abcd", [](const CExoText& t) { return t.Mid(-1, 2); }, "", 0},
        {"join", "ab", [](const CExoText& t) { return t + CExoText("cd"); }, "abcd", 5},
        {"join empty other", "ab", [](const CExoText& t) { return t + CExoText(); }, "ab", 3},
        {"join onto empty", nullptr, [](const CExoText& t) { return t + CExoText("cd"); }, "cd", 3},
        {"join two empty", "", [](const CExoText& t) { return t + CExoText(); }, "", 0},
        {"lower", "AbC\xC9[1", [](const CExoText& t) { return t.ToLower(); }, "abc\xC9[1", 7},
        {"upper", "aBc\xE9{1", [](const CExoText& t) { return t.ToUpper(); }, "ABC\xE9{1", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CExoText source = MakeText(c.source);
        const std::string before = source.GetChars();

        const CExoText result = c.make(source);

        ExpectText(result, c.chars, c.capacity);
        EXPECT_EQ(result.IsEmpty(), c.chars[0] == '\0');
        EXPECT_TRUE(result == CExoText(c.chars));
        EXPECT_EQ(source.GetChars(), before);
    }
}

TEST(CExoTextTest, InsertAt)
{
    struct Case {
        const char* text;
        const char* other;
        int position;
        const char* chars;
        std::uint32_t capacity;
    };
    const Case cases[] = {
        {"abc", "X", 0, "Xabc", 5},
        {"abc", "XY", 1, "aXYbc", 6},
        {"abc", "X", 2, "abXc", 5},
        {"abc", "X", 3, "abc", 4},
        {"abc", "X", -1, "abc", 4},
        {"abc", nullptr, 1, "abc", 4},
        {nullptr, "X", 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text ? c.text : "(none)") + " + " + (c.other ? c.other : "(none)") +
                     " at " + std::to_string(c.position));
        CExoText text = MakeText(c.text);
        text.InsertAt(MakeText(c.other), c.position);
        ExpectText(text, c.chars, c.capacity);
    }

    CExoText self("abc");
    self.InsertAt(self, 1);
    ExpectText(self, "aabcbc", 7);
}

TEST(CExoTextTest, FormatReusesTheTextsBuffer)
{
    CExoText text;
    text.Format("%s-%i", "ab", 7);
    ExpectText(text, "ab-7", 5);

    text.Format("%s", "");
    ExpectText(text, "", 5);

    CExoText fresh;
    fresh.Format("%s", "");
    ExpectText(fresh, "", 1);
    EXPECT_TRUE(fresh.IsEmpty());

    text.Format("%08.3f", 3.14159);
    ExpectText(text, "0003.142", 9);
}

TEST(CExoTextTest, FormatErrorLeavesTheTextUnchanged)
{
    // A wide character the C locale cannot encode makes the formatter fail.
    CExoText text("keep");
    text.Format("%ls", L"\x4E2D");
    ExpectText(text, "keep", 5);
}

TEST(CExoTextTest, FormatScratchGrowsInStepsAndNeverShrinks)
{
    struct Step {
        std::size_t length;
        std::uint32_t scratchSize;
    };
    const Step steps[] = {
        {1024, 1024},
        {1025, 2048},
        {3000, 3072},
        {10, 3072},
    };
    const std::uint32_t mainThreadScratch = CExoText::FormatScratchSize();

    // A thread of its own starts with no scratch buffer, whatever other tests
    // formatted before.
    std::thread worker([&steps] {
        EXPECT_EQ(CExoText::FormatScratchSize(), 0u);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.length);
            const std::string expected(step.length, 'x');
            CExoText text;
            text.Format("%s", expected.c_str());
            EXPECT_EQ(text.GetChars(), expected);
            EXPECT_EQ(text.Capacity(), step.length + 1);
            EXPECT_EQ(CExoText::FormatScratchSize(), step.scratchSize);
        }
    });
    worker.join();

    EXPECT_EQ(CExoText::FormatScratchSize(), mainThreadScratch);
}

TEST(CExoTextTest, StripInvalidCharacters)
{
    struct Case {
        const char* text;
        bool lowerCase;
        bool addressMarks;
        bool punctuation;
        const char* chars;
        bool removed;
    };
    const Case cases[] = {
        {"Big Box!", true, false, false, "bigbox", true},
        {"abc_1-'", true, false, false, "abc_1-'", false},
        {"ABC", true, false, false, "abc", false},
        {"Ren\xE9" "e \xC9\xDF", true, false, false, "ren\xE9" "e\xC9\xDF", true},
        {"a\x7F\x80\xFF" "b", true, false, false, "ab", true},
        {"!!!", true, false, false, "", true},
        {"a_b-c'D9", false, false, false, "abcD9", true},
        {"Ab\xE9", false, false, false, "Ab", true},
        {"me@host.net", false, false, false, "mehostnet", true},
        {"me@host.net", false, true, false, "me@host.net", false},
        {"Hi, it's \xE9t\xE9_-.", false, false, true, "Hi, it's \xE9t\xE9_-.", false},
        {"a@b", false, false, true, "ab", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CExoText text(c.text);
        const std::uint32_t capacity = text.Capacity();
        EXPECT_EQ(text.StripInvalidCharacters(c.lowerCase, c.addressMarks, c.punctuation), c.removed);
        ExpectText(text, c.chars, capacity);
    }

    CExoText empty;
    EXPECT_FALSE(empty.StripInvalidCharacters(true, true, true));
    ExpectText(empty, "", 0);
}

} // namespace
