/*
 * Checks the text class by its characters, its length and the capacity of its buffer together,
 * since the capacity shows whether an operation reused, took, made or freed a buffer. Short texts
 * live in an inner buffer of kInlineSize bytes, longer ones in a buffer of their own, and a text
 * without a buffer reports capacity 0. An empty text thus comes in two forms, with and without a
 * buffer, and some operations tell them apart; MakeText builds both. Most tests are tables whose
 * rows go through MakeText and ExpectText. The formatter's scratch buffer belongs to a thread, so
 * its test uses a thread of its own.
 */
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
        // Constructing from "" gives a text without a buffer, so the terminator-only form has to
        // be made another way: taking zero characters of a text that is not empty.
        return CExoText("x").Left(0);
    }
    return CExoText(chars);
}

// Takes its argument by reference so that a temporary passed in is really copied by the copy
// constructor and not built directly in place.
CExoText CopyOf(const CExoText& source)
{
    return CExoText(source);
}

// The capacity of a buffer made for size bytes: the inner buffer when they
// fit it, else exactly size.
constexpr std::uint32_t Fresh(std::uint32_t size)
{
    // With an inner size of 24, a request for 24 bytes gives 24 and one for 25 gives 25. There is
    // no rounding up.
    return size <= CExoText::kInlineSize ? CExoText::kInlineSize : size;
}

// Most expected capacities are written relative to this value. Rows with spelled-out alphabets are
// not: they count on an inner buffer of 24 bytes, 23 characters and the terminator, and need new
// literals if that size changes.
constexpr std::uint32_t kInner = CExoText::kInlineSize;

// The length is taken with strlen, so the expected text must not contain a zero byte.
void ExpectText(const CExoText& text, const char* chars, std::uint32_t capacity)
{
    EXPECT_STREQ(text.GetChars(), chars);
    EXPECT_EQ(text.Length(), static_cast<int>(std::strlen(chars)));
    EXPECT_EQ(text.Capacity(), capacity);
}

TEST(CExoTextTest, ConstructionAllocatesLengthPlusOneOrNothing)
{
    // The terminator takes one byte, so kInner - 1 characters are the most the inner buffer holds,
    // and kInner characters already need a buffer of kInner + 1.
    const std::string shortest(kInner - 1, 's');
    const std::string longest(kInner, 'l');
    const std::string longer(kInner + 1, 'm');
    const std::string longerCutShort(kInner - 1, 'm');
    const std::string longerCutLong(kInner, 'm');
    struct Case {
        const char* name;
        // Each text is constructed directly in its row, without a copy or move in between, so the
        // capacity checked is the one its constructor chose.
        CExoText text;
        const char* chars;
        std::uint32_t capacity;
    };
    // With a count, the buffer is sized by the count and not by the characters found: "ab" with 40
    // gets 41 bytes, while "ab" with 5 needs 6 and stays in the inner buffer. A count of zero or
    // less gives no buffer, and neither does copying a text that has only a terminator.
    const Case cases[] = {
        {"default", CExoText(), "", 0},
        {"null pointer", CExoText(nullptr), "", 0},
        {"empty string", CExoText(""), "", 0},
        {"string", CExoText("abc"), "abc", kInner},
        {"string filling the inner buffer", CExoText(shortest.c_str()), shortest.c_str(), kInner},
        {"string one past the inner buffer", CExoText(longest.c_str()), longest.c_str(), kInner + 1},
        {"string two past the inner buffer", CExoText(longer.c_str()), longer.c_str(), kInner + 2},
        {"buffer cut at count", CExoText("abcdef", 3), "abc", kInner},
        {"buffer ends before count", CExoText("ab", 5), "ab", kInner},
        {"buffer ends before a long count", CExoText("ab", 40), "ab", 41},
        {"count filling the inner buffer", CExoText(longer.c_str(), kInner - 1),
         longerCutShort.c_str(), kInner},
        {"count one past the inner buffer", CExoText(longer.c_str(), kInner), longerCutLong.c_str(),
         kInner + 1},
        {"zero count", CExoText("abc", 0), "", 0},
        {"negative count", CExoText("abc", -1), "", 0},
        {"integer", CExoText(-42), "-42", kInner},
        {"zero integer", CExoText(0), "0", kInner},
        {"lowest integer", CExoText(INT_MIN), "-2147483648", kInner},
        {"copy of text", CopyOf(CExoText("abc")), "abc", kInner},
        {"copy of a long text", CopyOf(CExoText(longer.c_str())), longer.c_str(), kInner + 2},
        {"copy of terminator-only text", CopyOf(MakeText("")), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectText(c.text, c.chars, c.capacity);
        // Even a text without a buffer must give a readable empty string, as callers pass the
        // pointer straight on.
        EXPECT_NE(c.text.GetChars(), nullptr);
    }
}

TEST(CExoTextTest, MoveConstructionTakesTheBuffer)
{
    // A buffer of its own goes over as it is, a reused larger one included.
    const std::string longText(40, 'q');
    CExoText source(longText.c_str());
    // The assignment keeps the 41-byte buffer made for 40 characters. The capacity 41 expected
    // after the move therefore shows that the buffer itself was handed over and not made anew for
    // "abc".
    source = "abc";
    const char* const buffer = source.GetChars();

    const CExoText moved(std::move(source));

    // The same address means that no characters were copied.
    EXPECT_EQ(moved.GetChars(), buffer);
    ExpectText(moved, "abc", 41);
    // The moved-from text is left empty, not in some unspecified state.
    ExpectText(source, "", 0);

    // Characters in the inner buffer are copied with it.
    CExoText shortSource("abc");
    const CExoText shortMoved(std::move(shortSource));
    ExpectText(shortMoved, "abc", kInner);
    ExpectText(shortSource, "", 0);
    // A moved-from text can be used again and starts from its inner buffer.
    shortSource = "again";
    ExpectText(shortSource, "again", kInner);

    // So is the terminator-only buffer, which stays apart from the empty text.
    CExoText terminatorOnly = MakeText("");
    const CExoText terminatorMoved(std::move(terminatorOnly));
    ExpectText(terminatorMoved, "", kInner);
    // Comparing with a null pointer is true only for a text without a buffer, which makes it a
    // probe for telling the two empty forms apart. The source has lost even its terminator-only
    // buffer.
    EXPECT_FALSE(terminatorMoved.EqualsNoCase(nullptr));
    EXPECT_TRUE(terminatorOnly.EqualsNoCase(nullptr));
}

TEST(CExoTextTest, AssignmentKeepsALargeEnoughBuffer)
{
    // These lengths lie beyond the inner buffer, so the texts start with a buffer of their own, of
    // kInner + 20 bytes in the first case.
    const std::string nineteen(kInner + 19, 'n');
    const std::string thirty(kInner + 30, 't');
    const std::string shortest(kInner - 1, 's');
    const std::string longest(kInner, 'l');
    struct Case {
        const char* name;
        std::string initial;
        const char* source;
        const char* chars;
        std::uint32_t capacity;
    };
    // A buffer that is large enough is kept whatever the length of the new text; otherwise a new
    // one of length plus one is made. With 19 characters beyond kInner the capacity is kInner +
    // 20, and 30 beyond need kInner + 31. An empty or null source is the exception, since it frees
    // the buffer and leaves capacity 0.
    const Case cases[] = {
        {"into empty", "", "abc", "abc", kInner},
        {"filling the inner buffer", "", shortest.c_str(), shortest.c_str(), kInner},
        {"one past the inner buffer", "", longest.c_str(), longest.c_str(), kInner + 1},
        {"short over short", "abc", "defgh", "defgh", kInner},
        {"inner buffer outgrown", "abc", longest.c_str(), longest.c_str(), kInner + 1},
        {"shorter source keeps the buffer", nineteen, "abc", "abc", kInner + 20},
        {"source that just fits", nineteen, nineteen.c_str(), nineteen.c_str(), kInner + 20},
        {"longer source allocates exactly", nineteen, thirty.c_str(), thirty.c_str(), kInner + 31},
        {"empty source frees", "abc", "", "", 0},
        {"empty source frees a buffer of its own", nineteen, "", "", 0},
        {"null source frees", "abc", nullptr, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CExoText source(c.source);

        // Assigning from a text, from plain characters and from a temporary must give the same
        // characters and the same capacity for each row.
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
    // Self-assignment and a tail of the text itself, in the inner buffer and
    // in one of its own.
    const std::string longText(kInner + 6, 'w');
    // The first text lies in the inner buffer and the second in one of its own, and each takes all
    // of the steps below.
    for (const std::string& initial : {std::string("abcdef"), longText}) {
        SCOPED_TRACE(initial.size());
        const std::uint32_t capacity = Fresh(static_cast<std::uint32_t>(initial.size()) + 1);
        CExoText text(initial.c_str());
        // Assigning through a second reference avoids the compiler's warning about plain
        // self-assignment.
        const CExoText& sameText = text;
        text = sameText;
        ExpectText(text, initial.c_str(), capacity);
        CExoText& sameMoved = text;
        text = std::move(sameMoved);
        ExpectText(text, initial.c_str(), capacity);

        // The source points into the buffer being written. The characters must be moved with
        // regard to the overlap and the buffer must not be freed first: "abcdef" becomes "cdef" in
        // the same capacity.
        text = text.GetChars() + 2;
        ExpectText(text, initial.substr(2).c_str(), capacity);
    }

    CExoText text("abcdef");
    // A terminator-only source counts as empty, so the target gives up its buffer and does not
    // take over the other form.
    text = MakeText("");
    ExpectText(text, "", 0);

    // A moved source's buffer is taken only where a copy would allocate.
    CExoText reused(std::string(kInner + 19, 'n').c_str());
    CExoText source(std::string(kInner + 9, 'j').c_str());
    source = "abc";
    // The source brings kInner + 10 bytes, but "abc" already fits the target's kInner + 20, so the
    // target keeps its own buffer. The source is emptied all the same.
    reused = std::move(source);
    ExpectText(reused, "abc", kInner + 20);
    ExpectText(source, "", 0);

    CExoText empty;
    CExoText longSource(longText.c_str());
    const char* const buffer = longSource.GetChars();
    // Here the target has no buffer and a copy would have to allocate, so the source's buffer is
    // taken over, as the equal address shows.
    empty = std::move(longSource);
    EXPECT_EQ(empty.GetChars(), buffer);
    ExpectText(empty, longText.c_str(), kInner + 7);

    CExoText shortInto(longText.c_str());
    CExoText shortSource("xyz");
    // Characters in the inner buffer have to be copied, and the target's larger buffer is kept to
    // hold them.
    shortInto = std::move(shortSource);
    ExpectText(shortInto, "xyz", kInner + 7);
    ExpectText(shortSource, "", 0);

    CExoText intoEmpty;
    CExoText shortAgain("xyz");
    intoEmpty = std::move(shortAgain);
    ExpectText(intoEmpty, "xyz", kInner);
    ExpectText(shortAgain, "", 0);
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
    // The comparison is by unsigned bytes, so "B" sorts before "a" and "\xE9" after "z". A text
    // without a buffer, one with only a terminator and a null pointer all compare equal.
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
        // Building a std::string from a null pointer is undefined, so the trace puts a word in its
        // place.
        SCOPED_TRACE(std::string(c.a ? c.a : "(none)") + " vs " + (c.b ? c.b : "(none)"));
        const CExoText a = MakeText(c.a);
        const CExoText b = MakeText(c.b);
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(a != b, !c.equal);
        // The plain pointer goes in as it is, null included, and must give the same answer as the
        // comparison with a text.
        EXPECT_EQ(a == c.b, c.equal);
        EXPECT_EQ(a != c.b, !c.equal);
        EXPECT_EQ(a < b, c.less);
        EXPECT_EQ(a > b, c.greater);
        // Both combined operators follow from the table's columns, so a row cannot contradict
        // itself between "less" and "less or equal".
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
    // Unlike the operators, this comparison keeps the two empty forms apart. '[' and '{' differ by
    // the same bit as a capital and its small letter, and so do \xC9 and \xE9; folding that bit
    // without first checking for an ASCII letter would make those rows equal.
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
    // A null pointer matches only a text without a buffer, and "" matches only one that has a
    // buffer, although both texts are empty.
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
    // A receiver without a buffer never matches here, not even over zero characters. One with a
    // buffer matches anything over zero characters, and an empty one matches a missing other text
    // because both end at once. "ABCdef" and "abcXYZ" agree over three characters but not over
    // four.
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
    // A position outside the text gives the terminator and is not an error. Position 3 of "abc"
    // and position -1 therefore look the same to a caller.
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
    // Reading stops at the first character that cannot belong to the number: "-7x" gives -7, and
    // "2.5" gives 2 as an integer. Text without a number gives 0, which cannot be told from a real
    // zero.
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
    // The start is the first index at which a match may begin, and the result counts from the
    // beginning of the text: in "abab" the search for "ab" from 1 gives 2. An empty or missing
    // search text is not found, unlike with std::string::find. A negative start or one past the
    // end gives -1.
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
    // The terminator is not part of the text, so searching for it gives -1. A byte above 0x7F is
    // found like any other character.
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
    // The lambdas capture nothing, so each converts to the plain function pointer held in its row.
    struct Case {
        const char* name;
        const char* source;
        Make make;
        const char* chars;
        std::uint32_t capacity;
    };
    // Zero characters from Left or Right give a terminator-only text with a buffer, but a negative
    // count and an empty Mid give none. Mid(1, INT_MAX) must not add start and count, as the sum
    // would overflow; it takes the 3 characters that remain. For the joins, 11 + 12 characters and
    // the terminator make 24 bytes and just fit the inner buffer, while one more character makes
    // it kInner + 1.
    const Case cases[] = {
        {"Left 2", "abc", [](const CExoText& t) { return t.Left(2); }, "ab", kInner},
        {"Left past the end", "abc", [](const CExoText& t) { return t.Left(5); }, "abc", kInner},
        {"Left 0", "abc", [](const CExoText& t) { return t.Left(0); }, "", kInner},
        {"Left negative", "abc", [](const CExoText& t) { return t.Left(-1); }, "", 0},
        {"Left of empty", nullptr, [](const CExoText& t) { return t.Left(0); }, "", 0},
        {"Right 2", "abc", [](const CExoText& t) { return t.Right(2); }, "bc", kInner},
        {"Right past the end", "abc", [](const CExoText& t) { return t.Right(9); }, "abc", kInner},
        {"Right 0", "abc", [](const CExoText& t) { return t.Right(0); }, "", kInner},
        {"Right negative", "abc", [](const CExoText& t) { return t.Right(-1); }, "", 0},
        {"Mid to the end", "abcd", [](const CExoText& t) { return t.Mid(1, -1); }, "bcd", kInner},
        {"Mid inside", "abcd", [](const CExoText& t) { return t.Mid(1, 2); }, "bc", kInner},
        {"Mid past the end takes the rest", "abcd", [](const CExoText& t) { return t.Mid(2, 5); }, "cd", kInner},
        {"Mid with the largest count", "abcd", [](const CExoText& t) { return t.Mid(1, INT_MAX); }, "bcd", kInner},
        {"Mid at the length", "abcd", [](const CExoText& t) { return t.Mid(4, 1); }, "", 0},
        {"Mid of nothing", "abcd", [](const CExoText& t) { return t.Mid(0, 0); }, "", 0},
        {"Mid negative start", "abcd", [](const CExoText& t) { return t.Mid(-1, 2); }, "", 0},
        {"join", "ab", [](const CExoText& t) { return t + CExoText("cd"); }, "abcd", kInner},
        {"join empty other", "ab", [](const CExoText& t) { return t + CExoText(); }, "ab", kInner},
        {"join onto empty", nullptr, [](const CExoText& t) { return t + CExoText("cd"); }, "cd", kInner},
        {"join two empty", "", [](const CExoText& t) { return t + CExoText(); }, "", 0},
        {"join filling the inner buffer", "abcdefghijk",
         [](const CExoText& t) { return t + CExoText("lmnopqrstuvw"); }, "abcdefghijklmnopqrstuvw", kInner},
        {"join one past the inner buffer", "abcdefghijk",
         [](const CExoText& t) { return t + CExoText("lmnopqrstuvwx"); }, "abcdefghijklmnopqrstuvwx",
         kInner + 1},
        {"lower", "AbC\xC9[1", [](const CExoText& t) { return t.ToLower(); }, "abc\xC9[1", kInner},
        {"upper", "aBc\xE9{1", [](const CExoText& t) { return t.ToUpper(); }, "ABC\xE9{1", kInner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CExoText source = MakeText(c.source);
        // Held as a separate string, because a pointer into the source would change along with it
        // and the check at the end could not fail.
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
    // The position must lie inside the text: 3 is already past the end of "abc", so nothing is
    // appended there, and nothing can be put into an empty text. On capacity, 21 + 2 characters
    // and the terminator make 24 and stay in the inner buffer, 21 + 3 make 25, and 26 + 1 make 28,
    // which is kInner + 4.
    const Case cases[] = {
        {"abc", "X", 0, "Xabc", kInner},
        {"abc", "XY", 1, "aXYbc", kInner},
        {"abc", "X", 2, "abXc", kInner},
        {"abc", "X", 3, "abc", kInner},
        {"abc", "X", -1, "abc", kInner},
        {"abc", nullptr, 1, "abc", kInner},
        {nullptr, "X", 0, "", 0},
        {"abcdefghijklmnopqrstu", "XY", 1, "aXYbcdefghijklmnopqrstu", kInner},
        {"abcdefghijklmnopqrstu", "XYZ", 1, "aXYZbcdefghijklmnopqrstu", kInner + 1},
        {"abcdefghijklmnopqrstuvwxyz", "X", 1, "aXbcdefghijklmnopqrstuvwxyz", kInner + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text ? c.text : "(none)") + " + " + (c.other ? c.other : "(none)") +
                     " at " + std::to_string(c.position));
        CExoText text = MakeText(c.text);
        text.InsertAt(MakeText(c.other), c.position);
        ExpectText(text, c.chars, c.capacity);
    }

    CExoText self("abc");
    // The inserted text is the receiver itself, so its characters have to be read before the tail
    // is shifted over them: "a" + "abc" + "bc".
    self.InsertAt(self, 1);
    ExpectText(self, "aabcbc", kInner);
}

TEST(CExoTextTest, FormatReusesTheTextsBuffer)
{
    CExoText text;
    text.Format("%s-%i", "ab", 7);
    ExpectText(text, "ab-7", kInner);

    // Formatting to nothing keeps the buffer and leaves a terminator-only text, whereas assigning
    // an empty text frees it.
    text.Format("%s", "");
    ExpectText(text, "", kInner);

    // A text that had no buffer before gets the inner one, even for an empty result.
    CExoText fresh;
    fresh.Format("%s", "");
    ExpectText(fresh, "", kInner);
    EXPECT_TRUE(fresh.IsEmpty());

    // The number is rounded to "3.142", five characters, and filled up with zeros to the width of
    // 8.
    text.Format("%08.3f", 3.14159);
    ExpectText(text, "0003.142", kInner);

    // Growing out of the inner buffer allocates exactly; a later shorter
    // text keeps that buffer.
    const std::string longText(kInner, 'f');
    text.Format("%s", longText.c_str());
    ExpectText(text, longText.c_str(), kInner + 1);
    text.Format("%d", 12);
    ExpectText(text, "12", kInner + 1);
}

TEST(CExoTextTest, FormatErrorLeavesTheTextUnchanged)
{
    // A wide character the C locale cannot encode makes the formatter fail.
    CExoText text("keep");
    text.Format("%ls", L"\x4E2D");
    // The old contents must be replaced only after formatting has succeeded.
    ExpectText(text, "keep", kInner);
}

TEST(CExoTextTest, FormatScratchGrowsInStepsAndNeverShrinks)
{
    struct Step {
        std::size_t length;
        std::uint32_t scratchSize;
    };
    // The scratch size is the text length rounded up to a multiple of 1024: 1024 stays, 1025
    // becomes 2048, and 3000 becomes 3072, which doubling would have made 4096. The short text at
    // the end must find the size unchanged.
    const Step steps[] = {
        {1024, 1024},
        {1025, 2048},
        {3000, 3072},
        {10, 3072},
    };
    // Remembered so that the check after the thread has ended can show that its formatting did not
    // touch this thread's scratch buffer.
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
            // The text gets a buffer sized for its own characters; the rounding applies to the
            // scratch buffer alone.
            EXPECT_EQ(text.Capacity(), Fresh(static_cast<std::uint32_t>(step.length) + 1));
            EXPECT_EQ(CExoText::FormatScratchSize(), step.scratchSize);
        }
    });
    // The thread refers to the local step table, so it has to finish before this function returns.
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
    // The result tells only whether characters were removed: "ABC" turns into "abc" and still
    // answers false. With lowerCase, digits, '_', '-', the apostrophe and high letters such as
    // \xE9 stay, and \xC9 is kept but not lowered. With no flag set only ASCII letters and digits
    // are left. addressMarks also keeps '@' and '.', while punctuation keeps the space, the comma
    // and high letters but not '@'.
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
        // Read before the call, because the text is stripped in its own buffer and must keep it.
        // Even "!!!", of which nothing is left, ends with its buffer and not without one.
        const std::uint32_t capacity = text.Capacity();
        EXPECT_EQ(text.StripInvalidCharacters(c.lowerCase, c.addressMarks, c.punctuation), c.removed);
        ExpectText(text, c.chars, capacity);
    }

    // With no buffer there is nothing to remove, and the call must not create one.
    CExoText empty;
    EXPECT_FALSE(empty.StripInvalidCharacters(true, true, true));
    ExpectText(empty, "", 0);
}

} // namespace
