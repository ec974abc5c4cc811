/*
 * Checks how a resource name turns its input into 16 stored bytes and how those bytes come back
 * out as text and in comparisons. Construction, assignment and appending are judged through Bytes,
 * which shows the whole buffer, so leftovers behind the terminator are seen too. Strings and texts
 * are folded to lower case, while the buffer form keeps its case until the name is assigned to
 * another one. That difference is what the comparison test relies on. The last test covers a
 * separate check that decides whether a text can serve as a plain name.
 */
#include "resources/CResName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

// The 16 bytes of a name, zero bytes shown as '.'.
std::string Bytes(const CResName& name)
{
    std::string bytes;
    // Runs over the full length instead of stopping at the first zero, because a stale byte after
    // the end of a shorter name has to show up in the comparison.
    for (int i = 0; i < CResName::kLength; ++i) {
        const char character = name.GetBytes()[i];
        bytes += character == 0 ? '.' : character;
    }
    return bytes;
}

TEST(CResNameTest, ConstructionStoresLowerCaseZeroPadded)
{
    struct Case {
        const char* what;
        CResName name;
        std::string bytes;
        int chars;
    };
    // The zero at index 3 ends the name, and the twelve bytes behind it are non-zero on purpose:
    // the expected "abc" followed by thirteen dots proves they were cleared and not copied.
    const std::uint8_t raw[16] = {'A', 'b', 'C', 0, 'x', 'y', 'z', 'w', 'v',
                                  'u', 't', 's', 'r', 'q', 'p', 'o'};
    const Case cases[] = {
        {"empty", CResName(), "................", 0},
        {"string", CResName("Door_01"), "door_01.........", 7},
        {"20 upper-case letters", CResName("ABCDEFGHIJKLMNOPQRST"), "abcdefghijklmnop", 16},
        {"null string", CResName(static_cast<const char*>(nullptr)), "................", 0},
        {"empty string", CResName(""), "................", 0},
        {"text", CResName(CExoText("MixedCase")), "mixedcase.......", 9},
        {"long text", CResName(CExoText("0123456789ABCDEFGH")), "0123456789abcdef", 16},
        {"raw bytes clear after the first zero", CResName(raw), "abc.............", 3},
        {"buffer keeps case", CResName("AB", 2), "AB..............", 2},
        {"buffer cut to 16", CResName("ABCDEFGHIJKLMNOPQRST", 20), "ABCDEFGHIJKLMNOP", 16},
        {"null buffer", CResName(static_cast<const void*>(nullptr), 4), "................", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Bytes(c.name), c.bytes);
        EXPECT_EQ(c.name.CountChars(), c.chars);
        EXPECT_EQ(c.name.IsSet(), c.chars > 0);
    }
}

TEST(CResNameTest, AssignmentLowerCasesAndClears)
{
    // This name fills all 16 bytes, so an assignment that failed to clear the rest would leave
    // "_name_here" behind "short".
    CResName name("longer_name_here");
    name = "Short";
    EXPECT_EQ(Bytes(name), "short...........");
    name = CExoText("TEXT");
    EXPECT_EQ(Bytes(name), "text............");
    // Assigning a name lower-cases what the buffer form kept.
    name = CResName("UP", 2);
    EXPECT_EQ(Bytes(name), "up..............");
    name = static_cast<const char*>(nullptr);
    EXPECT_FALSE(name.IsSet());
}

TEST(CResNameTest, TextFormsOfSixteenCharacterNames)
{
    const CResName name("abcdefghijklmnopqrst");
    EXPECT_STREQ(name.GetCString(), "abcdefghijklmnop");
    EXPECT_STREQ(name.GetText().GetChars(), "abcdefghijklmnop");
    char buffer[CResName::kLength + 1];
    // The buffer has one byte more than a name, and filling it with 'x' makes a missing terminator
    // after the sixteenth character visible.
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    name.CopyToBuffer(buffer);
    EXPECT_STREQ(buffer, "abcdefghijklmnop");
}

TEST(CResNameTest, GetCStringRotatesFourBuffers)
{
    const CResName first("first");
    const char* const firstBuffer = first.GetCString();
    std::set<const char*> buffers{firstBuffer};
    for (const char* other : {"second", "third", "fourth"}) {
        buffers.insert(CResName(other).GetCString());
    }
    EXPECT_EQ(buffers.size(), 4u);
    EXPECT_STREQ(firstBuffer, "first");
    // The temporary name is gone at the end of this statement, yet the text is read on the next
    // line: it lives in the rotating buffers, not in the name. The fifth call reuses the first
    // buffer, so a pointer holds its text for three further calls.
    EXPECT_EQ(CResName("fifth").GetCString(), firstBuffer);
    EXPECT_STREQ(firstBuffer, "fifth");
}

TEST(CResNameTest, AppendTextCutsToSixteen)
{
    struct Case {
        const char* name;
        const char* suffix;
        std::string bytes;
    };
    const Case cases[] = {
        {"abcdefghijklmn", "WXYZ", "abcdefghijklmnwx"},
        {"area", "_S", "area_s.........."},
        {"", "Only", "only............"},
    };
    for (const Case& c : cases) {
        CResName name(c.name);
        // With 14 characters in place there is room for two more, so "WXYZ" adds "wx" and the rest
        // is dropped.
        name.AppendText(c.suffix);
        EXPECT_EQ(Bytes(name), c.bytes) << c.name << " + " << c.suffix;
    }
}

TEST(CResNameTest, Comparisons)
{
    const CResName lower("ab");
    const CResName kept("AB", 2);
    // Names compare all 16 bytes without folding case.
    EXPECT_TRUE(lower == CResName("AB"));
    EXPECT_TRUE(lower != kept);
    EXPECT_FALSE(lower == kept);

    struct StringCase {
        const char* text;
        bool equal;
    };
    const CResName name("door_01");
    const StringCase strings[] = {
        {"door_01", true},
        {"DOOR_01", true},
        {"door_0", false},
        {"door_011", false},
        {"", false},
    };
    for (const StringCase& c : strings) {
        EXPECT_EQ(name == c.text, c.equal) << c.text;
        EXPECT_EQ(name != c.text, !c.equal) << c.text;
    }
    // Strings of 16 or more characters compare on their first 16.
    EXPECT_TRUE(CResName("abcdefghijklmnop") == "ABCDEFGHIJKLMNOPQRS");
    EXPECT_TRUE(CResName() == "");

    // The text comparison does not fold case, and the terminator takes part.
    EXPECT_TRUE(lower != CExoText("AB"));
    EXPECT_FALSE(lower != CExoText("ab"));
    EXPECT_TRUE(lower != CExoText("abc"));
    // The text has 17 characters and the name kept 16, but they do not count as different, so the
    // seventeenth is not looked at.
    EXPECT_FALSE(CResName("abcdefghijklmnopq") != CExoText("abcdefghijklmnopq"));
}

} // namespace

TEST(CResNameTest, PlainNamesHaveNoFoldersAndFitSixteenCharacters)
{
    const struct {
        const char* text;
        bool plain;
    } cases[] = {
        {"", true},
        {"tw_quay", true},
        {"sixteen_chars_ok", true},
        {"seventeen_chars_x", false},
        {"../tw_quay", false},
        {"a..b", false},
        {"mods/tw", false},
        {"mods\\tw", false},
        {"c:tw", false},
    };
    // The length limit is met exactly by "sixteen_chars_ok", and "a..b" is refused although it
    // holds no separator.
    for (const auto& c : cases) {
        EXPECT_EQ(CResName::IsPlainName(CExoText(c.text)), c.plain) << c.text;
    }
}
