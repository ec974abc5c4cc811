/*
 * Checks the parsers that turn model text into values, first on single strings, then on lists read
 * from a stream. The single-value tests preload their targets, so a refused text shows as an
 * unchanged value beside the returned count. The list tests put a temporary file on top of the
 * text stream stack and hand the reader the rest of a keyword's line. That rest picks the form: a
 * count, a count with b for raw bytes, or nothing, which reads on to endlist. Several then read
 * one more line to see where the reader stopped.
 */
#include "render/models/TextValueParsers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "exobase/TextStream.h"

namespace {

// The text as a file stream on top of the stack while the object lives.
class ScopedTextStream {
public:
    explicit ScopedTextStream(const std::string& text)
    {
        // The text is written and rewound before the push, as reading would otherwise start at the
        // end of the file.
        std::FILE* file = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), file);
        std::rewind(file);
        m_stream = PushFileTextStream(file);
    }
    ~ScopedTextStream() { CloseTextStream(m_stream, 1); }
    // A copy would close the same stream a second time.
    ScopedTextStream(const ScopedTextStream&) = delete;
    ScopedTextStream& operator=(const ScopedTextStream&) = delete;

private:
    TextStream* m_stream = nullptr;
};

TEST(TextValueParsersTest, WordParsersStoreKnownWordsAndLeaveOthers)
{
    // Each text goes through both parsers, and an expected value of 9 means the target was left
    // alone. The parsers part on 12abc and -7: the integer parser takes the leading number, the
    // bool parser refuses both.
    struct Case {
        const char* text;
        int boolStored;
        std::uint8_t boolValue;
        int intStored;
        std::int32_t intValue;
    };
    const Case cases[] = {
        {" tRuE", 1, 1, 1, 1},
        {"FALSE\n", 1, 0, 1, 0},
        {"1", 1, 1, 1, 1},
        {"0", 1, 0, 1, 0},
        {"12abc", 0, 9, 1, 12},
        {"-7", 0, 9, 1, -7},
        {"yes", 0, 9, 0, 9},
        {"truest", 0, 9, 0, 9},
        // A long word is cut where the scan's buffer ends, never matched.
        {"falsefalsefalsefalsefalsefalsefalsefalsefalsefalsefalsefalsefalsefalse", 0, 9, 0, 9},
        {"", 0, 9, 0, 9},
    };
    for (const Case& c : cases) {
        std::uint8_t byte = 9;
        std::int32_t integer = 9;
        EXPECT_EQ(ParseBoolByte(c.text, byte), c.boolStored) << c.text;
        EXPECT_EQ(byte, c.boolValue) << c.text;
        EXPECT_EQ(ParseIntOrBool(c.text, integer), c.intStored) << c.text;
        EXPECT_EQ(integer, c.intValue) << c.text;
    }
}

TEST(TextValueParsersTest, NumberParsersReadWhatIsThere)
{
    std::int16_t shortValue = 5;
    EXPECT_EQ(ParseShort("none", shortValue), 0);
    EXPECT_EQ(shortValue, 5);
    // 65537 is 65536 + 1, so the low sixteen bits leave 1: a number too large is wrapped, not
    // refused.
    EXPECT_EQ(ParseShort(" 65537", shortValue), 1);
    EXPECT_EQ(shortValue, 1);

    float f = 2.0f;
    EXPECT_EQ(ParseFloat(" nan", f), 0);
    EXPECT_EQ(ParseFloat("inf", f), 0);
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(ParseFloat(" 1.5e1", f), 1);
    EXPECT_EQ(f, 15.0f);

    Vector v{7, 8, 9};
    // Two numbers for three components: the count tells how many were stored, and z keeps its 9.
    EXPECT_EQ(ParseVector3(" 1 2", v), 2);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 9.0f);

    std::string word = "old";
    EXPECT_EQ(ParseString("  name rest", word), 1);
    EXPECT_EQ(word, "name");
    // Unlike the number parsers, a blank text clears the target although it returns 0.
    EXPECT_EQ(ParseString("  \n", word), 0);
    EXPECT_EQ(word, "");
}

TEST(TextValueParsersTest, KeyRowOfFiveBecomesTimeAndQuaternion)
{
    KeyRow row;
    // Time 0, axis (0, 0, 1) and an angle of pi: half the angle gives z = sin(pi/2) = 1 and w =
    // cos(pi/2) = 0, stored after the time as x, y, z, w.
    ASSERT_EQ(ParseKeyRow("0 0 0 1 3.14159265", row), 5);
    EXPECT_EQ(row.values[0], 0.0f);
    EXPECT_NEAR(row.values[1], 0.0f, 1e-6);
    EXPECT_NEAR(row.values[2], 0.0f, 1e-6);
    EXPECT_NEAR(row.values[3], 1.0f, 1e-6);
    EXPECT_NEAR(row.values[4], 0.0f, 1e-6);

    // A row holds ten values, so the 11 is dropped. Only a row of exactly five is converted; this
    // one and the row of three keep their numbers as written.
    ASSERT_EQ(ParseKeyRow("1 2 3 4 5 6 7 8 9 10 11", row), 10);
    EXPECT_EQ(row.values[9], 10.0f);
    ASSERT_EQ(ParseKeyRow("0.5 1 2", row), 3);
    EXPECT_EQ(row.values[2], 2.0f);
}

TEST(TextValueParsersTest, TokenAndKeywordTests)
{
    EXPECT_STREQ(ParseToken("Bitmap\tfoo"), "Bitmap");
    EXPECT_STREQ(ParseToken(" lead"), "");
    EXPECT_EQ(std::string(ParseToken(std::string(2000, 'k').c_str())).size(), kMaxTokenLength);

    const char* line = "MIPMAP 0\n";
    // The result points just past the six letters, at the value, and case is ignored. A longer
    // word such as mipmaps is no match.
    EXPECT_EQ(MatchKeyword(line, "mipmap"), line + 6);
    EXPECT_EQ(MatchKeyword("mipmaps 0", "mipmap"), nullptr);
    EXPECT_TRUE(IsEndListLine("  \tendlist\n"));
    // The end of a list is matched with case, unlike keywords.
    EXPECT_FALSE(IsEndListLine("ENDLIST"));
    EXPECT_STREQ(SkipBlanks(" \t x"), "x");
    EXPECT_EQ(SkipBlanks(nullptr), nullptr);
}

TEST(TextValueParsersTest, ListFormsFollowTheValue)
{
    {
        ScopedTextStream text("1.5\n2.5\n3.5\n  endlist\n9\n");
        std::vector<float> list{4, 4, 4, 4, 4};
        // No count: the three values replace all five old ones, and the endlist line is consumed
        // too, so the next line is 9.
        ReadFloatList("\n", list);
        EXPECT_EQ(list, (std::vector<float>{1.5f, 2.5f, 3.5f}));
        EXPECT_STREQ(ReadTextLine(), "9\n");
    }
    {
        ScopedTextStream text("true\n12\n");
        std::vector<std::int32_t> list{5, 5, 5, 5};
        // Three are asked for and two lines exist: the list is cut from four to three and its last
        // element keeps the old 5.
        ReadIntList(" 3\n", list);
        EXPECT_EQ(list, (std::vector<std::int32_t>{1, 12, 5}));
    }
    {
        ScopedTextStream text("1\n");
        std::vector<std::int32_t> list{5, 5};
        // A count of 0 empties the list without taking a line from the stream.
        ReadIntList(" 0", list);
        EXPECT_TRUE(list.empty());
        EXPECT_STREQ(ReadTextLine(), "1\n");
    }
    {
        // No more elements than were read, and a bounded tail, for a count
        // no file could hold.
        ScopedTextStream text("1\n2\n");
        std::vector<float> list;
        ReadFloatList(" 1000000000", list);
        EXPECT_EQ(list.size(), 2 + kMaxUnreadListElements);
        EXPECT_EQ(list[1], 2.0f);
    }
}

TEST(TextValueParsersTest, BlockListsTakeRawBytesThatAreThere)
{
    const float values[3] = {1.0f, -2.0f, 0.25f};
    const std::string bytes(reinterpret_cast<const char*>(values), sizeof(values));
    {
        ScopedTextStream text(bytes + "after\n");
        std::vector<float> list;
        ReadFloatList("3 b", list);
        EXPECT_EQ(list, (std::vector<float>{1.0f, -2.0f, 0.25f}));
        EXPECT_STREQ(ReadTextLine(), "after\n");
    }
    {
        // Four floats promised, three present: refused.
        ScopedTextStream text(bytes);
        std::vector<float> list{9};
        ReadFloatList("4 b", list);
        EXPECT_EQ(list, (std::vector<float>{9}));
        std::vector<Vector> vectors;
        // A billion vectors of three floats are 12000000000 bytes, more than 32 bits can count, so
        // the size must not wrap to something that seems to fit.
        ReadVectorList("1000000000 b", vectors);
        EXPECT_TRUE(vectors.empty());
    }
}

TEST(TextValueParsersTest, ElementParsersOfTheOtherLists)
{
    // One stream feeds all the readers below in turn, so their order must follow the order of the
    // text.
    ScopedTextStream text(
        "1 2 3\n4 5\nendlist\n"
        "0 0 1 3.14159265\n0 0 0 2\nendlist\n"
        "2\nalpha beta\n" + std::string(200, 'w') + "\n"
        "2\n2\n7\n8\n1\n9\n");
    std::vector<Vector> vectors;
    ReadVectorList("", vectors);
    ASSERT_EQ(vectors.size(), 2u);
    EXPECT_EQ(vectors[1].x, 4.0f);
    EXPECT_EQ(vectors[1].z, 0.0f);

    std::vector<Quaternion> turns;
    ReadQuaternionList("", turns);
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_NEAR(turns[0].w, 0.0f, 1e-6);
    EXPECT_NEAR(turns[0].z, 1.0f, 1e-6);
    // An axis of zero length gives no turn whatever the angle: w is 1, not cos(1).
    EXPECT_EQ(turns[1].w, 1.0f);
    EXPECT_EQ(turns[1].x, 0.0f);

    std::vector<std::string> names{"x"};
    ReadStringList(ReadTextLine(), names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "alpha");
    EXPECT_EQ(names[1], std::string(kMaxStringListEntryLength, 'w'));

    std::vector<std::vector<std::int32_t>> groups;
    // The outer count of 2 comes first, then each group brings its own: 2 for 7 and 8, 1 for 9.
    ReadIntListList(ReadTextLine(), groups);
    EXPECT_EQ(groups, (std::vector<std::vector<std::int32_t>>{{7, 8}, {9}}));

    ReadStringList("", names);
    EXPECT_TRUE(names.empty());
}

} // namespace
