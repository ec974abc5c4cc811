// 2DA tables in both forms: the same look-ups by index and label, the text
// form's default line, short rows, quoted tokens and empty cells, the binary
// form's "%i" numbers, and tables that are refused, including binary tables
// whose counts and offsets point outside their data.
#include "resources/C2DA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ResourceManagerFixture.h"
#include "datatools/ByteWriter.h"
#include "datatools/TwoDABuilder.h"

namespace {

using DataTools::BuildBinaryTwoDA;
using DataTools::BuildTextTwoDA;
using DataTools::TwoDATable;

class C2DATest : public ResourceManagerFixture {
protected:
    // Writes the files, named without extension, and adds their folder as a
    // source.
    void Publish(const std::vector<std::pair<std::string, std::string>>& files)
    {
        // All tables of a test are written before the folder is added, so one call publishes
        // everything that the test loads. A failed ASSERT_TRUE returns from this method only, not
        // from the calling test.
        for (const auto& [name, bytes] : files) {
            Write("dir/" + name + ".2da", bytes);
        }
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    }

    // Returns the table even when loading fails, so that tests can look into a refused one. It
    // checks with EXPECT_EQ because the ASSERT macros cannot be used in a function that returns a
    // value.
    static std::unique_ptr<C2DA> Load(const char* name, bool expectLoaded = true)
    {
        auto table = std::make_unique<C2DA>(CResName(name), false);
        EXPECT_EQ(table->LoadTable(), expectLoaded) << name;
        return table;
    }
};

// Puts the result and the text into one string: a leading "!" means that the look-up reported
// false. "!0" is thus a cell that was not found but still gave the default text "0", and "!" one
// that gave no text at all.
std::string Text(const C2DA& table, int row, const char* column)
{
    CExoText value;
    const bool found = table.GetString(row, column, value);
    return std::string(found ? "" : "!") + value.GetChars();
}

// The cells cover the cases that matter for numbers: hexadecimal, a leading zero, a bare "0x", a
// fraction, text and an empty cell. The third row is labelled "Guard", not "2", so looking up by
// label and by index cannot be confused.
const TwoDATable kClasses = {
    .columns = {"Name", "StrRef", "HitDie", "Flags", "Scale"},
    .rows =
        {
            {"0", {"Soldier", "1100", "10", "0x1F", "1.5"}},
            {"1", {"Scout", "1101", "", "010", "-0.25"}},
            {"Guard", {"Guard Captain", "1102", "8", "0x", "junk"}},
        },
};

TEST_F(C2DATest, BothFormsAnswerTheSameLookUps)
{
    Publish({{"text", BuildTextTwoDA(kClasses)}, {"binary", BuildBinaryTwoDA(kClasses)}});
    const std::unique_ptr<C2DA> tables[] = {Load("text"), Load("binary")};

    struct Case {
        const char* what;
        int row;
        int column;
        bool found;
        const char* text;
        std::int32_t integer;
        float number;
    };
    // `found` tells whether the cell has content, not whether it is a number: "junk" is found and
    // reads as 0. "-0.25" reads as the integer 0, while 0x1F gives 31 both as an integer and as a
    // float.
    const Case cases[] = {
        {"a plain cell", 0, 0, true, "Soldier", 0, 0.0f},
        {"a number", 0, 1, true, "1100", 1100, 1100.0f},
        {"a hexadecimal cell", 0, 3, true, "0x1F", 31, 31.0f},
        {"a float", 1, 4, true, "-0.25", 0, -0.25f},
        {"an empty cell", 1, 2, false, "", 0, 0.0f},
        {"a quoted cell with a blank", 2, 0, true, "Guard Captain", 0, 0.0f},
        {"not a number", 2, 4, true, "junk", 0, 0.0f},
        {"a row past the end", 3, 0, false, "", 0, 0.0f},
        {"a negative row", -1, 0, false, "", 0, 0.0f},
        {"a column past the end", 0, 5, false, "", 0, 0.0f},
        {"a negative column", 0, -1, false, "", 0, 0.0f},
    };
    for (const auto& table : tables) {
        SCOPED_TRACE(table->IsBinary() ? "binary" : "text");
        EXPECT_EQ(table->GetRowCount(), 3);
        EXPECT_EQ(table->GetColumnCount(), 5);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The outputs start with values that no case expects, so a getter that fails without
            // resetting its output is caught.
            CExoText text("stale");
            std::int32_t integer = -7;
            float number = -7.0f;
            EXPECT_EQ(table->GetStringAt(c.row, c.column, text), c.found);
            EXPECT_STREQ(text.GetChars(), c.text);
            EXPECT_EQ(table->GetIntAt(c.row, c.column, integer), c.found);
            EXPECT_EQ(integer, c.integer);
            EXPECT_EQ(table->GetFloatAt(c.row, c.column, number), c.found);
            EXPECT_FLOAT_EQ(number, c.number);
        }

        // Labels are found whatever their case; every addressing meets the
        // same cell.
        EXPECT_EQ(table->FindColumn("hitdie"), 2);
        EXPECT_EQ(table->FindColumn("HITDIE"), 2);
        EXPECT_EQ(table->FindColumn("Missing"), -1);
        EXPECT_EQ(table->FindRow("GUARD"), 2);
        // A label has to match in full; a prefix of "Guard" finds nothing.
        EXPECT_EQ(table->FindRow("guar"), -1);
        std::int32_t value = 0;
        EXPECT_TRUE(table->GetIntByLabels("guard", "HitDie", value));
        EXPECT_EQ(value, 8);
        EXPECT_TRUE(table->GetInt(2, "hitdie", value));
        EXPECT_EQ(value, 8);
        EXPECT_TRUE(table->GetIntByRowLabel("Guard", 2, value));
        EXPECT_EQ(value, 8);
        EXPECT_FALSE(table->GetIntByLabels("Nobody", "HitDie", value));
        EXPECT_EQ(Text(*table, 2, "NAME"), "Guard Captain");
        EXPECT_EQ(Text(*table, 2, "Nothing"), "!");
        CExoText text;
        EXPECT_TRUE(table->GetStringByLabels("1", "name", text));
        EXPECT_STREQ(text.GetChars(), "Scout");
        EXPECT_TRUE(table->GetStringByRowLabel("0", 0, text));
        EXPECT_STREQ(text.GetChars(), "Soldier");
        float number = 0.0f;
        EXPECT_TRUE(table->GetFloat(0, "scale", number));
        EXPECT_FLOAT_EQ(number, 1.5f);
        EXPECT_TRUE(table->GetFloatByLabels("1", "Scale", number));
        EXPECT_FLOAT_EQ(number, -0.25f);
        EXPECT_TRUE(table->GetFloatByRowLabel("1", 4, number));
        EXPECT_FLOAT_EQ(number, -0.25f);

        // The key-mapping loader reads the table through its interface.
        const CExoInputKeymapTable& keymap = *table;
        EXPECT_TRUE(keymap.GetIntByLabels("0", "Name", value));
        EXPECT_EQ(value, 0);
        EXPECT_TRUE(keymap.GetIntByLabels("0", "StrRef", value));
        EXPECT_EQ(value, 1100);
    }
}

TEST_F(C2DATest, NumbersDifferBetweenTheForms)
{
    Publish({{"text", BuildTextTwoDA(kClasses)}, {"binary", BuildBinaryTwoDA(kClasses)}});
    const auto text = Load("text");
    const auto binary = Load("binary");
    struct Case {
        int row;
        int column;
        std::int32_t text;
        std::int32_t binary;
    };
    // The binary form reads "%i": a leading 0 is octal.
    const Case cases[] = {{1, 3, 10, 8}, {0, 3, 31, 31}, {2, 3, 0, 0}};
    for (const Case& c : cases) {
        std::int32_t value = -1;
        EXPECT_TRUE(text->GetIntAt(c.row, c.column, value));
        EXPECT_EQ(value, c.text) << c.row;
        EXPECT_TRUE(binary->GetIntAt(c.row, c.column, value));
        EXPECT_EQ(value, c.binary) << c.row;
    }
}

TEST_F(C2DATest, DefaultLines)
{
    struct Case {
        const char* line;
        const char* defaultText;
    };
    // The colon may touch the word, stand alone, touch the value or be absent. Only the first
    // token after it counts, so "5 extra" gives "5", and quotes are needed to keep a blank inside
    // the default.
    const Case cases[] = {
        {"DEFAULT: 5", "5"},      {"default:\t5", "5"}, {"DEFAULT : 5", "5"},
        {"DEFAULT :5", "5"},      {"DEFAULT", ""},      {"DEFAULT:", ""},
        {"DEFAULT 5 extra", "5"}, {"Default: \"a b\"", "a b"},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        // A blank line precedes the default line, so each case also checks that blank lines before
        // it are skipped. The names carry the index because the second loop finds each file by
        // position.
        files.emplace_back("default" + std::to_string(index),
                           std::string("2DA V2.0\n\n") + cases[index].line + "\nA B\n0 x\n");
    }
    Publish(files);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(cases[index].line);
        const auto table = Load(files[index].first.c_str());
        EXPECT_STREQ(table->GetDefaultText().GetChars(), cases[index].defaultText);
        // Two columns and one row show that the default line was consumed as such and not taken
        // for the column labels, even when it holds the bare word.
        EXPECT_EQ(table->GetColumnCount(), 2);
        EXPECT_EQ(table->GetRowCount(), 1);
    }
}

TEST_F(C2DATest, TextFormRules)
{
    Publish({
        {"zero", "2DA V2.0\nDEFAULT: 0\nA B\n0 1 2\n"},
        {"short", "2DA V2.0\nDEFAULT: dflt\nA B C\n\n   \n0 x\n1 **** y\n2 a b c extra tokens\n"},
        {"shortnodefault", "2DA V2.0\nA B\n0 x\n"},
        {"cases", "2DA V2.0\nName NAME name\nRow1 a b c\n"},
        {"quotes", "2DA V2.0\nA B\nr0 \"spans\nthe line\" b0\nr1 a1 \"open to the end"},
        {"noterminator", "2DA V2.0\nA\nr0 last"},
        {"cut", "2DA V2.0\nA B C\nr0 a b c\nr1 d e f\nr2 g h"},
        {"cutinlabel", "2DA V2.0\nA B C\nr0 a b c\nr"},
    });

    const auto zero = Load("zero");
    std::int32_t value = -1;
    // The table has one row, so row 5 does not exist. The look-up reports false but still hands
    // out the default, here "0", as both number and text.
    EXPECT_FALSE(zero->GetInt(5, "A", value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Text(*zero, 5, "A"), "!0");
    // Tokens after the last column are ignored.
    EXPECT_EQ(Text(*zero, 0, "B"), "2");

    const auto shortRows = Load("short");
    // Of the lines after the labels, the empty one and the one with only blanks make no rows,
    // which leaves three.
    EXPECT_EQ(shortRows->GetRowCount(), 3);
    EXPECT_EQ(Text(*shortRows, 0, "A"), "x");
    // The row "0 x" ends after its first cell, so the cells for B and C take the default text.
    EXPECT_EQ(Text(*shortRows, 0, "C"), "dflt");
    // "****" marks a cell as empty on purpose, so it does not take the default; in the same row, C
    // is simply missing and does.
    EXPECT_EQ(Text(*shortRows, 1, "A"), "!");
    EXPECT_EQ(Text(*shortRows, 1, "C"), "dflt");
    EXPECT_EQ(Text(*shortRows, 2, "C"), "c");
    const auto noDefault = Load("shortnodefault");
    // With no default line, a cell missing from a short row is empty and reported as not found.
    EXPECT_EQ(Text(*noDefault, 0, "B"), "!");

    const auto cases = Load("cases");
    // The three labels are equal when case is ignored, and the first one wins, so any spelling
    // leads to column 0 and the cell "a".
    EXPECT_EQ(cases->FindColumn("Name"), 0);
    EXPECT_EQ(Text(*cases, 0, "nAmE"), "a");
    EXPECT_EQ(cases->FindRow("row1"), 0);

    // A quoted token runs to the next quote, past the line's end; an open
    // quote runs to the end of the data.
    const auto quotes = Load("quotes");
    // The line break inside the quoted token does not end the row, so the four lines after the
    // header still make only two rows.
    EXPECT_EQ(quotes->GetRowCount(), 2);
    EXPECT_EQ(Text(*quotes, 0, "A"), "spans\nthe line");
    EXPECT_EQ(Text(*quotes, 0, "B"), "b0");
    EXPECT_EQ(Text(*quotes, 1, "B"), "open to the end");

    const auto last = Load("noterminator");
    EXPECT_EQ(Text(*last, 0, "A"), "last");
    // The last row of "noterminator" has all its cells, so the missing line end is no reason for a
    // warning. This check has to come before the cut tables are loaded, because their warnings do
    // contain "refused".
    EXPECT_EQ(Warnings().find("refused"), std::string::npos) << Warnings();

    // A table cut inside a row keeps the rows before it, and says so: the
    // cut row's missing cells are no defaults.
    struct Cut {
        const char* name;
        int rows;
        const char* warning;
    };
    // "cut" ends after "r2 g h", which is 2 of 3 cells, so r0 and r1 remain and the last C is "f".
    // "cutinlabel" ends in the label "r" with 0 of 3 cells, so only r0 remains, with "c". Unlike a
    // short row closed by a line end, such a row is dropped and not filled with defaults, yet
    // LoadTable still succeeds.
    for (const Cut& c : {Cut{"cut", 2, "refused cut.2da: the text ends inside row \"r2\" (2 of 3 cells)"},
                         Cut{"cutinlabel", 1, "refused cutinlabel.2da: the text ends inside row \"r\" (0 of 3"}}) {
        SCOPED_TRACE(c.name);
        const auto cut = Load(c.name);
        EXPECT_EQ(cut->GetRowCount(), c.rows);
        EXPECT_EQ(Text(*cut, c.rows - 1, "C"), c.rows == 2 ? "f" : "c");
        EXPECT_NE(Warnings().find(c.warning), std::string::npos) << Warnings();
    }
}

TEST_F(C2DATest, EveryLineEndEndsALine)
{
    struct Case {
        const char* name;
        const char* lineEnd;
    };
    // A lone "\r" must end a line too. If it did not, skipping the extra token after the default
    // would swallow the rest of the file.
    const Case cases[] = {{"lf", "\n"}, {"crlf", "\r\n"}, {"cr", "\r"}};
    std::vector<std::pair<std::string, std::string>> files;
    for (const Case& c : cases) {
        const std::string end = c.lineEnd;
        files.emplace_back(c.name, "2DA V2.0" + end + "DEFAULT: d extra" + end + "A B" + end + "0 x y extra" +
                                       end + end + "1 z" + end);
    }
    Publish(files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = Load(c.name);
        EXPECT_STREQ(table->GetDefaultText().GetChars(), "d");
        EXPECT_EQ(table->GetColumnCount(), 2);
        // The blank line between the rows adds no row in any of the three forms; with "\r\n"
        // neither half of the pair counts as a line with content.
        EXPECT_EQ(table->GetRowCount(), 2);
        EXPECT_EQ(Text(*table, 0, "B"), "y");
        EXPECT_EQ(Text(*table, 1, "A"), "z");
        EXPECT_EQ(Text(*table, 1, "B"), "d");
    }
}

TEST_F(C2DATest, TablesThatDoNotLoad)
{
    // The second row has one cell for two columns, so the intact table also shows what the binary
    // form makes of a missing cell.
    const TwoDATable small = {.columns = {"A", "B"}, .rows = {{"0", {"x", "y"}}, {"1", {"z"}}}};
    const std::string good = BuildBinaryTwoDA(small);
    const DataTools::BinaryTwoDALayout layout = DataTools::LayOutBinaryTwoDA(small);

    std::string hugeRowCount = good;
    // The file claims 1,073,741,824 rows but holds two, so the count has to be checked against the
    // size of the data before it is used.
    DataTools::PokeU32(hugeRowCount, layout.rowCountOffset, 0x40000000);
    std::string offsetPastPool = good;
    // Only the first byte of the first cell offset is changed. 0xF0 is 240, well past a pool that
    // holds just a few one-letter strings.
    offsetPastPool[layout.cellOffsetsOffset] = static_cast<char>(0xF0);
    // Dropping the last byte takes away the terminator of the last string, so reading that string
    // would run past the data.
    std::string unterminatedPool = good.substr(0, good.size() - 1);
    std::string cutInOffsets = good.substr(0, layout.cellOffsetsOffset + 3);
    // Five bytes on from the row count are its own four bytes and one byte of the row labels, so
    // the data ends inside the labels.
    std::string cutInRowLabels = good.substr(0, layout.rowCountOffset + 5);

    // More cells than a text table may hold, from a file of a few kilobytes.
    std::string wide = "2DA V2.0\n";
    // 1025 columns by 1025 rows make 1,050,625 cells, yet the file has only 9 + 2050 + 2050 = 4109
    // bytes, because each row is a bare label. The limit thus has to apply to the cells of the
    // table, not to the size of the file.
    for (int column = 0; column < 1025; ++column) {
        wide += "c ";
    }
    for (int row = 0; row < 1025; ++row) {
        wide += "\nr";
    }

    // The binary header without labels contains zero bytes, so its string is built with an
    // explicit length of 14: nine characters and five zeros. Without it, the string would end at
    // the first zero.
    Publish({
        {"version", "2DA V2.1\nA\n0 x\n"},
        {"toomanycells", wide},
        {"filetype", "2DB V2.0\nA\n0 x\n"},
        {"headeronly", "2DA V2.0"},
        {"nolabels", "2DA V2.0\n\n   \n"},
        {"binarynolabels", std::string("2DA V2.b\n\0\0\0\0\0", 14)},
        {"hugerowcount", hugeRowCount},
        {"offsetpastpool", offsetPastPool},
        {"unterminatedpool", unterminatedPool},
        {"cutinoffsets", cutInOffsets},
        {"cutinrowlabels", cutInRowLabels},
        {"good", good},
    });
    // "missing" is never published. It covers a name without a file, which must fail to load just
    // like a damaged table.
    for (const char* name : {"version", "toomanycells", "filetype", "headeronly", "nolabels", "binarynolabels",
                             "hugerowcount", "offsetpastpool", "unterminatedpool", "cutinoffsets",
                             "cutinrowlabels", "missing"}) {
        SCOPED_TRACE(name);
        const auto table = Load(name, false);
        EXPECT_FALSE(table->IsLoaded());
        EXPECT_EQ(table->GetRowCount(), 0);
        EXPECT_EQ(Text(*table, 0, "A"), "!");
        if (table->GetRes() != nullptr) {
            // A refused table must not keep its resource pinned, or the data could never be freed.
            EXPECT_EQ(table->GetRes()->GetPinCount(), 0);
        }
        // Each refused table is named, with what was wrong.
        if (std::string_view(name) != "missing") {
            EXPECT_NE(Warnings().find(std::string("refused ") + name + ".2da: "), std::string::npos) << Warnings();
        }
    }
    // The unchanged bytes load, so the binary tables above fail because of the damage done to them
    // and not because of the way they were built.
    const auto table = Load("good");
    EXPECT_EQ(Text(*table, 1, "A"), "z");
    EXPECT_EQ(Text(*table, 1, "B"), "!");
}

TEST_F(C2DATest, PinsAndReloads)
{
    Publish({{"text", BuildTextTwoDA(kClasses)}, {"binary", BuildBinaryTwoDA(kClasses)}});
    const auto text = Load("text");
    // The text form is parsed into the table's own storage, so once loaded it no longer needs the
    // pin.
    EXPECT_EQ(text->GetRes()->GetPinCount(), 0);

    // The binary form is read in place: it keeps its pin while loaded, and a
    // second table over the same resource, or a reload, reads it as well.
    const auto binary = Load("binary");
    const auto second = Load("binary");
    EXPECT_EQ(binary->GetRes(), second->GetRes());
    // Each loaded table holds one pin of its own on the shared resource, hence 2.
    EXPECT_EQ(binary->GetRes()->GetPinCount(), 2);
    ASSERT_TRUE(binary->LoadTable());
    // A reload gives up the old pin as it takes the new one. With 3 here, one pin would be left
    // over after both tables are unloaded.
    EXPECT_EQ(binary->GetRes()->GetPinCount(), 2);
    for (const C2DA* table : {binary.get(), second.get()}) {
        EXPECT_EQ(table->FindColumn("Scale"), 4);
        EXPECT_EQ(table->FindRow("Guard"), 2);
        EXPECT_EQ(Text(*table, 2, "Name"), "Guard Captain");
    }
    // Each unload gives back one pin, and only after both is the count 0.
    binary->UnloadTable();
    second->UnloadTable();
    EXPECT_EQ(binary->GetRes()->GetPinCount(), 0);
    EXPECT_FALSE(binary->IsLoaded());
    // After unloading, a look-up fails quietly with empty text and does not reach into data that
    // is no longer pinned.
    EXPECT_EQ(Text(*binary, 0, "Name"), "!");
}

} // namespace
