// The talk table: entries by string reference in both record sizes, the
// seven slots and the "F" companions, damaged files, the token table built
// from "StringTokens", custom tokens, token expansion and its depth limit.
#include "resources/CTlkTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResourceManagerFixture.h"
#include "datatools/ByteWriter.h"
#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"
#include "resources/CQVTlkTable.h"

namespace {

using DataTools::BuildTlk;
using DataTools::TlkEntry;
using DataTools::TlkFileSpec;

class CTlkTableTest : public ResourceManagerFixture {
protected:
    void WriteTlk(const std::string& name, const TlkFileSpec& spec)
    {
        Write(name + ".tlk", BuildTlk(spec));
    }

    // Publishes a "StringTokens" table of rows of name, kind, parameter and
    // four string references.
    void WriteTokens(const std::vector<std::vector<std::string>>& tokens)
    {
        // Rows are numbered from 0 in the order given. A failed assertion below leaves only this
        // helper, not the calling test.
        DataTools::TwoDATable table = {
            .columns = {"Name", "Type", "Param", "Str0", "Str1", "Str2", "Str3"}};
        for (const std::vector<std::string>& cells : tokens) {
            table.rows.push_back({std::to_string(table.rows.size()), cells});
        }
        Write("tables/stringtokens.2da", DataTools::BuildTextTwoDA(table));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:tables"));
    }
};

struct Fetched {
    bool found;
    std::string text;
    std::string sound;
    float soundLength;
};

// The text starts as "before" so that a fetch which leaves the caller's text alone can be told
// from one which empties it.
Fetched FetchFrom(CTlkTable& table, std::uint32_t stringRef, std::uint8_t variant = 0)
{
    CTlkEntry entry;
    entry.text = "before";
    const bool found = table.FetchVariant(stringRef, entry, variant);
    return {found, entry.text.GetChars(), entry.soundName.GetCString(), entry.soundLength};
}

// The position in the list is the string reference. Entry 1 has a sound but no text, and entry 2
// has a zero byte inside its nine bytes of text, which is why its length is given.
const TlkFileSpec kMain = {
    .version = "V3.0",
    .languageId = 3,
    .entries =
        {
            {.text = "Hello there", .soundName = "VO_Hello", .soundLength = 1.5f},
            {.soundName = "silent_line"},
            {.text = std::string("Stop\0here", 9)},
            {.text = "Only in the main file"},
            {.text = "Masculine"},
        },
};

TEST_F(CTlkTableTest, EntriesByReference)
{
    // The same entries in the older record form. The expected sound length is 0 there even for
    // entry 0, whose spec says 1.5.
    TlkFileSpec older = kMain;
    older.version = "V2.0";
    WriteTlk("dialog", kMain);
    WriteTlk("older", older);

    struct Case {
        const char* what;
        std::uint32_t stringRef;
        Fetched v30;
        Fetched other;
    };
    // Five entries make 4 the last valid reference. Past it the fetch fails and empties the text,
    // while kTlkNoStringRef succeeds with an empty text. In 0x05000000 the low 24 bits are 0, so
    // entry 0 answers.
    const Case cases[] = {
        {"text and sound", 0, {true, "Hello there", "vo_hello", 1.5f},
         {true, "Hello there", "vo_hello", 0.0f}},
        {"the top byte is ignored", 0x05000000, {true, "Hello there", "vo_hello", 1.5f},
         {true, "Hello there", "vo_hello", 0.0f}},
        {"no text keeps the caller's", 1, {true, "before", "silent_line", 0.0f},
         {true, "before", "silent_line", 0.0f}},
        {"a zero byte ends the text", 2, {true, "Stop", "", 0.0f}, {true, "Stop", "", 0.0f}},
        {"past the string count", 5, {false, "", "", 0.0f}, {false, "", "", 0.0f}},
        {"no reference", kTlkNoStringRef, {true, "", "", 0.0f}, {true, "", "", 0.0f}},
    };
    CTlkTable v30;
    CTlkTable other;
    ASSERT_TRUE(v30.OpenFile("ARC:dialog", 0));
    ASSERT_TRUE(other.OpenFile("ARC:older", 0));
    EXPECT_EQ(v30.GetLanguageId(), 3u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto [table, expected] : {std::pair{&v30, c.v30}, std::pair{&other, c.other}}) {
            const Fetched got = FetchFrom(*table, c.stringRef);
            EXPECT_EQ(got.found, expected.found);
            EXPECT_EQ(got.text, expected.text);
            EXPECT_EQ(got.sound, expected.sound);
            EXPECT_FLOAT_EQ(got.soundLength, expected.soundLength);
        }
    }
    // A variant above 1 names no file.
    EXPECT_EQ(FetchFrom(v30, 0, 2).text, "");

    EXPECT_EQ(std::string(v30.GetText(4).GetChars()), "Masculine");
    // The prefix is added even when no entry is found, so a reference past the end gives the
    // number alone.
    v30.SetShowReferences(true);
    EXPECT_EQ(std::string(v30.GetText(4).GetChars()), "[4]Masculine");
    EXPECT_EQ(std::string(v30.GetText(9).GetChars()), "[9]");
}

TEST_F(CTlkTableTest, SlotsAndFeminineCompanions)
{
    // Entry 3 is missing here and entry 4 differs from the main file, so a lookup shows whether
    // the F file answered or was passed over.
    TlkFileSpec feminine = kMain;
    feminine.entries[3].absent = true;
    feminine.entries[4].text = "Feminine";
    TlkFileSpec patch = {.entries = {{.text = "Patched greeting"},
                                     {},
                                     {},
                                     {.text = "Patched line"},
                                     {},
                                     {.text = "Only in the patch"}}};
    // Entry 3 is also taken out of the main file, so that only the patch in slot 6 can supply it.
    TlkFileSpec mainWithGap = kMain;
    mainWithGap.entries[3].absent = true;
    WriteTlk("dialog", mainWithGap);
    WriteTlk("dialogf", feminine);
    WriteTlk("patch", patch);

    CTlkTable table;
    // Only the main name is given; opening it brings in "dialogf" as the F companion too.
    ASSERT_TRUE(table.OpenFile("ARC:dialog", 0));
    ASSERT_TRUE(table.OpenFile("ARC:patch", 6));
    struct Case {
        const char* what;
        std::uint32_t stringRef;
        std::uint8_t variant;
        const char* text;
        std::uint8_t variantAfter;
    };
    // The last column is the variant that stays selected after the fetch. It is state of the
    // table, and tokens such as <Gender> read it later, so which file answered matters beyond the
    // text returned.
    const Case cases[] = {
        {"the main file", 4, 0, "Masculine", 0},
        {"the F file", 4, 1, "Feminine", 1},
        {"slot 0 comes first", 0, 0, "Hello there", 0},
        {"absent in slot 0, found in slot 6", 3, 0, "Patched line", 0},
        {"beyond slot 0's count", 5, 0, "Only in the patch", 0},
        // Missing from every F file (absent from dialogf, patch has no F file
        // and serves itself): found in the F variant of slot 6 first.
        {"a slot without F serves both", 5, 1, "Only in the patch", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FetchFrom(table, c.stringRef, c.variant).text, c.text);
        EXPECT_EQ(table.GetSelectedVariant(), c.variantAfter);
    }

    // Absent from the only F file and not in the other slot: the main
    // files answer and the main variant stays selected.
    CTlkTable single;
    TlkFileSpec mainOnly = kMain;
    WriteTlk("single", mainOnly);
    WriteTlk("singlef", feminine);
    ASSERT_TRUE(single.OpenFile("ARC:single", 0));
    // The F file lacks entry 3 and no other slot is open, so the search starts over in the main
    // files. Reference 7 lies past the end of both files and fails in either variant.
    EXPECT_EQ(FetchFrom(single, 3, 1).text, "Only in the main file");
    EXPECT_EQ(single.GetSelectedVariant(), 0);
    EXPECT_EQ(FetchFrom(single, 7, 1).found, false);
}

TEST_F(CTlkTableTest, FilesThatDoNotOpen)
{
    std::string badType = BuildTlk(kMain);
    // Overwrites the blank that ends the four-byte type "TLK ".
    badType[3] = 'X';
    WriteTlk("good", kMain);
    Write("badtype.tlk", badType);
    Write("short.tlk", BuildTlk(kMain).substr(0, 19));
    WriteTlk("badcompanion", kMain);
    // The main file is sound here. A companion that exists but is damaged makes the whole open
    // fail, instead of being ignored.
    Write("badcompanionf.tlk", badType);
    // Cut inside its records, cut inside its texts, and a string count far
    // beyond the records the file holds.
    using namespace DataTools::TlkLayout;
    const std::string whole = BuildTlk(kMain);
    // Three of the five records remain: 20 bytes of header and 3 times 40 give 140 bytes, where
    // all five need 220. Both numbers appear in the expected warning.
    Write("cutrecords.tlk", whole.substr(0, DataTools::TlkRecordOffset(kMain, 3)));
    Write("cuttexts.tlk", whole.substr(0, whole.size() - 4));
    std::string counted = whole;
    DataTools::PokeU32(counted, kStringCountOffset, 0x7FFFFFFF);
    Write("counted.tlk", counted);

    CTlkTable table;
    // Slots run from 0 to 6, so 7 and -1 are just outside.
    EXPECT_FALSE(table.OpenFile("ARC:good", 7));
    EXPECT_FALSE(table.OpenFile("ARC:good", -1));
    EXPECT_FALSE(table.OpenFile("", 0));
    for (const char* name : {"ARC:missing", "ARC:badtype", "ARC:short", "ARC:badcompanion", "ARC:cutrecords",
                             "ARC:cuttexts", "ARC:counted"}) {
        // The good file is opened again in each round so that the slot is full when the bad one is
        // tried. Otherwise the check that a failed open closes the slot would pass on an empty
        // table.
        ASSERT_TRUE(table.OpenFile("ARC:good", 0));
        EXPECT_FALSE(table.OpenFile(name, 0)) << name;
        // What the slot held is closed.
        EXPECT_FALSE(FetchFrom(table, 0).found) << name;
        EXPECT_EQ(table.GetLanguageId(), 0u) << name;
    }
    // Each file refused, not missing, is named in the warnings log with
    // what is wrong with it.
    const std::pair<const char*, const char*> refusals[] = {
        {"ARC:badtype.tlk", "it is not a \"TLK \" file"},
        {"ARC:short.tlk", "its header is cut short"},
        {"ARC:badcompanionF.tlk", "it is not a \"TLK \" file"},
        {"ARC:cutrecords.tlk", "its 5 records need 220 bytes, the file has 140"},
        {"ARC:cuttexts.tlk", "its last text ends at byte"},
        {"ARC:counted.tlk", "its 2147483647 records need"},
    };
    for (const auto& [file, problem] : refusals) {
        EXPECT_NE(Warnings().find(std::string("Talk table \"") + file + "\" refused: " + problem), std::string::npos)
            << file << Warnings();
    }
    // A file that is not there fails quietly; the log is kept for files that exist and are
    // refused.
    EXPECT_EQ(Warnings().find("missing"), std::string::npos);
}

TEST_F(CTlkTableTest, DamagedEntries)
{
    using namespace DataTools::TlkLayout;
    // The texts are of different lengths and lie one after another in the file, which makes a read
    // past the end of one visible in the result.
    const TlkFileSpec spec = {
        .entries = {{.text = "first"}, {.text = "second text"}, {.text = "x"}, {.text = "end"}}};
    std::string bytes = BuildTlk(spec);
    const std::size_t secondRecord = DataTools::TlkRecordOffset(spec, 1);
    const std::size_t thirdRecord = DataTools::TlkRecordOffset(spec, 2);
    // The text of entry 1 claims far more bytes than the file has; entry 2's
    // text lies beyond the end.
    DataTools::PokeU32(bytes, secondRecord + kRecordTextLengthOffset, 0x7FFFFFF0);
    DataTools::PokeU32(bytes, thirdRecord + kRecordTextOffsetOffset, 0x10000);
    Write("damaged.tlk", bytes);

    CTlkTable damaged;
    // Damage in middle records does not keep the file from opening. It is dealt with when the
    // entry is fetched, and the sound entry 0 still answers.
    ASSERT_TRUE(damaged.OpenFile("ARC:damaged", 0));
    const Fetched first = FetchFrom(damaged, 0);
    EXPECT_EQ(first.text, "first");
    // Only the bytes the file holds are read.
    const Fetched second = FetchFrom(damaged, 1);
    EXPECT_TRUE(second.found);
    // The text starts where it should and runs to the end of the file, so it takes in the "x" and
    // "end" stored after it.
    EXPECT_EQ(second.text, "second textxend");
    // The top byte is dropped to find entry 2, but the text reports the reference as the caller
    // passed it: 0x01000002 is 16777218.
    const Fetched third = FetchFrom(damaged, 0x01000002);
    EXPECT_FALSE(third.found);
    EXPECT_EQ(third.text, "16777218");
}

// Resolves every named token to its name and kind.
class NamingTlkTable : public CTlkTable {
protected:
    void ResolveToken(const CTlkToken& token, CExoText& value) override
    {
        // Name and kind both go into the result, so an expected string shows which row of the
        // token table was matched.
        value.Format("[%s:%d]", token.name.GetChars(), static_cast<int>(token.kind));
    }
};

// ExpandTokens rewrites its argument in place, so each call works on a text of its own.
std::string Expanded(CTlkTable& table, const char* text)
{
    CExoText value(text);
    table.ExpandTokens(value);
    return value.GetChars();
}

TEST_F(CTlkTableTest, OpenBuildsTheTokenTable)
{
    WriteTlk("dialog", kMain);
    CTlkTable withoutTokens;
    // Open reports false for want of a "StringTokens" table, yet the talk file is open and
    // answers.
    EXPECT_FALSE(withoutTokens.Open("ARC:dialog"));
    EXPECT_EQ(withoutTokens.GetTokenCount(), 0);
    EXPECT_EQ(FetchFrom(withoutTokens, 0).text, "Hello there");

    // Two rows differ only in case, to show that names are matched exactly: <Race> must give kind
    // 5 and <race> kind 6.
    WriteTokens({{"FirstName", "3"}, {"CUSTOM", "7"}, {"Race", "5"}, {"race", "6"}});
    NamingTlkTable table;
    ASSERT_TRUE(table.Open("ARC:dialog"));
    EXPECT_EQ(table.GetTokenCount(), 4);
    // Stored out of order on purpose, as lookup must not depend on the order of storing. The
    // second 10 replaces the first, and a negative number is dropped.
    table.StoreCustomToken(30, "thirty");
    table.StoreCustomToken(10, "ten");
    table.StoreCustomToken(20, "twenty");
    table.StoreCustomToken(10, "TEN");
    table.StoreCustomToken(-1, "ignored");

    struct Case {
        const char* text;
        const char* expanded;
    };
    // A custom token needs digits alone after the word and a number that was stored: 15 falls
    // between 10 and 20 and is not found, and 99999999999 does not fit in 32 bits. With no digits
    // at all, <CUSTOM> is looked up as a named token. A token that is never closed takes in the
    // rest of the text.
    const Case cases[] = {
        {"No tokens at all.", "No tokens at all."},
        {"<FirstName> waves.", "[FirstName:3] waves."},
        {"<Race>/<race>", "[Race:5]/[race:6]"},
        {"<firstname>", "<UNRECOGNIZED TOKEN>"},
        {"a << b", "a < b"},
        {"<CUSTOM10>,<CUSTOM20>,<CUSTOM30>", "TEN,twenty,thirty"},
        {"<CUSTOM-1>", "<UNRECOGNIZED TOKEN>"},
        {"<CUSTOM1x>", "<UNRECOGNIZED TOKEN>"},
        {"<CUSTOM99999999999>", "<UNRECOGNIZED TOKEN>"},
        {"<CUSTOM15>", "<UNRECOGNIZED TOKEN>"},
        {"<CUSTOM>", "[CUSTOM:7]"},
        {"<Nobody> here", "<UNRECOGNIZED TOKEN> here"},
        {"ends with <FirstName", "ends with <UNRECOGNIZED TOKEN>"},
        {"<>", "<UNRECOGNIZED TOKEN>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Expanded(table, c.text), c.expanded) << c.text;
    }
    table.ClearCustomTokens();
    EXPECT_EQ(Expanded(table, "<CUSTOM10>"), "<UNRECOGNIZED TOKEN>");
    // The plain table leaves named tokens unrecognised.
    EXPECT_TRUE(withoutTokens.Open("ARC:dialog"));
    // Open succeeds this time because the token table has been published since, but knowing a name
    // is not enough: without an override of ResolveToken it has no value.
    EXPECT_EQ(Expanded(withoutTokens, "<FirstName>"), "<UNRECOGNIZED TOKEN>");
}

TEST_F(CTlkTableTest, GameTokensWithoutAClient)
{
    TlkFileSpec spec = kMain;
    // Pads the list so that the references 6 to 11 used by the token rows exist.
    spec.entries.resize(12);
    spec.entries[6].text = "[<Gender>]";
    spec.entries[7].text = "x<Loop>";
    spec.entries[8].text = "sir";
    spec.entries[9].text = "madam";
    spec.entries[10].text = "stranger";
    spec.entries[11].text = "<Loop";
    WriteTlk("dialog", spec);
    // Cells are name, kind, parameter, then string references. <Gender> has one reference for each
    // variant, 8 for the main one and 9 for the other. <FirstName> keeps its reference in the
    // parameter, and with no client entry 10, "stranger", stands in. The parameter of <Bang> is a
    // character code, 33 for "!".
    WriteTokens({
        {"Greeting", "0", "0", "0"},
        {"Gender", "1", "0", "8", "9"},
        {"Loop", "0", "0", "7"},
        {"FirstName", "3", "10"},
        {"Open", "0", "0", "11"},
        {"If", "19"},
        {"Nothing", "21"},
        {"EndIf", "22"},
        {"Bang", "24", "33"},
        {"Unknown", "13"},
    });
    CQVTlkTable table;
    ASSERT_TRUE(table.Open("ARC:dialog"));

    struct Case {
        const char* text;
        std::uint8_t variant;
        std::uint8_t condition;
        const char* expanded;
    };
    // With condition byte 1 the plain text between <If> and <EndIf> is dropped, but <Bang> still
    // writes its character, hence "A!B". For <Loop>, eight levels write one "x" each, and the
    // token met at the next level is left as it stands.
    const Case cases[] = {
        {"<Greeting>!", 0, 0, "Hello there!"},
        {"<Gender>", 1, 0, "madam"},
        // A string token's text is expanded again, with the main variant.
        {"<Greeting> <FirstName>", 0, 0, "Hello there stranger"},
        {"A<If> hidden <Bang> gone <EndIf>B", 0, 1, "A!B"},
        {"A<If> shown <Nothing><EndIf>B", 0, 0, "A shown B"},
        {"<Unknown>", 0, 0, "<UNRECOGNIZED TOKEN>"},
        {"<Open>", 0, 0, "<UNRECOGNIZED TOKEN>"},
        // A text whose token leads back to it stops at the depth limit.
        {"<Loop>", 0, 0, "xxxxxxxx<Loop>"},
    };
    for (const Case& c : cases) {
        // Variant and condition are state of the table, so both are set for each row and none
        // depends on what the row before left behind.
        table.SetSelectedVariant(c.variant);
        table.SetConditionByte(c.condition);
        EXPECT_EQ(Expanded(table, c.text), c.expanded) << c.text;
    }
}

// A text whose string token holds itself several times would multiply at
// each level of nesting; one expansion stops at its length and token limits,
// quickly, and says so.
TEST_F(CTlkTableTest, ExpansionStopsAtItsLimits)
{
    TlkFileSpec spec = kMain;
    spec.entries.resize(8);
    spec.entries[5].text = "<Echo><Echo><Echo><Echo><Echo>";
    // One level writes 4000 characters, the next 5 times 4000, then 100,000 and 500,000. The
    // length limit is reached after a small number of tokens, unlike with <Echo>, which writes no
    // text of its own.
    spec.entries[6].text = std::string(4000, 'w') + "<Wide><Wide><Wide><Wide><Wide>";
    spec.entries[7].text = "<Self>";
    WriteTlk("dialog", spec);
    WriteTokens({{"Echo", "0", "0", "5"}, {"Wide", "0", "0", "6"}, {"Self", "0", "0", "7"}});
    CQVTlkTable table;
    ASSERT_TRUE(table.Open("ARC:dialog"));

    struct Case {
        const char* text;
        bool stops;
    };
    const Case cases[] = {
        // 5^8 tokens without the limit.
        {"<Echo>", true},
        // Few tokens, but each level writes five times the last.
        {"<Wide>", true},
        // Deep but narrow: only the depth limit applies.
        {"<Self>", false},
    };
    for (const Case& c : cases) {
        // The log is removed before each row, or the message from <Echo> would still be found when
        // <Self> is checked.
        Zel::remove(kWarningsLogFileName);
        const std::string expanded = Expanded(table, c.text);
        EXPECT_LE(expanded.size(), CTlkTable::kMaxExpandedLength) << c.text;
        EXPECT_EQ(Warnings().find("expansion stopped") != std::string::npos, c.stops)
            << c.text << Warnings();
    }
    // The limits belong to one expansion: the next starts afresh.
    EXPECT_EQ(Expanded(table, "a<Self>b"), "a<Self>b");
}

TEST_F(CTlkTableTest, DemoSourceBuildsATalkTable)
{
    std::string error;
    // A line is a reference, a tab and the text. The doubled backslash puts a backslash and an "n"
    // in the file, which the builder turns into a line break, while the real carriage return at
    // the line's end is dropped. References need not be in order.
    Write("dialog.txt", "# comment\n\n0\tUnknown\n3\tTwo lines:\\nsecond\r\n2\t\n");
    ASSERT_TRUE(DataTools::BuildDemoTalkTable(m_folder / "dialog.txt", m_folder / "dialog.tlk",
                                              &error))
        << error;
    CTlkTable table;
    ASSERT_TRUE(table.OpenFile("ARC:dialog", 0));
    EXPECT_EQ(FetchFrom(table, 0).text, "Unknown");
    EXPECT_EQ(FetchFrom(table, 3).text, "Two lines:\nsecond");
    // A reference without a line is absent; one with an empty text has none.
    EXPECT_FALSE(FetchFrom(table, 1).found);
    // Entry 2 exists without text, so the caller's "before" is kept.
    EXPECT_EQ(FetchFrom(table, 2).text, "before");

    for (const char* source : {"12 no tab\n", "x\ttext\n", "\ttext\n"}) {
        Write("bad.txt", source);
        EXPECT_FALSE(DataTools::BuildDemoTalkTable(m_folder / "bad.txt", m_folder / "bad.tlk",
                                                   &error))
            << source;
        EXPECT_NE(error.find("bad.txt:1"), std::string::npos) << error;
    }
    EXPECT_FALSE(DataTools::BuildDemoTalkTable(m_folder / "none.txt", m_folder / "none.tlk",
                                               &error));
}

} // namespace
