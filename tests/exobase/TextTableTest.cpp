/*
 * Checks a table of text lines holding one equal-sized block per language, in the order English,
 * French, Italian, German, Spanish. Reading splits bytes into entries, and a lookup then picks the
 * block from the LANGUAGE variable, which each check sets for its own scope. The last test takes
 * the same path from a real file.
 */
#include "exobase/TextTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "../support/ScopedEnvironment.h"
#include "platform/WinRuntime.h"

namespace {

// Five language blocks of two rows, the French block's first line with a
// byte-order mark.
const std::string kFiveLanguages = "Hello\r\nGoodbye\r\n\xEF\xBB\xBF"
                                   "Bonjour\r\nAu revoir\r\nCiao\r\nArrivederci\r\nHallo\r\nTsch\xC3\xBCss\r\n"
                                   "Hola\r\nAdi\xC3\xB3s\r\n";

TEST(TextTable, AnEntryComesFromTheDevicesLanguageBlock)
{
    const TextTable table = ReadTextTable(kFiveLanguages, true);
    ASSERT_EQ(table.size(), 10u);
    struct Case {
        const char* language;
        std::int32_t row;
        const char* line;
    };
    // With two rows a block, the index is block * 2 + row: Italian row 1 is 2 * 2 + 1 = 5,
    // "Arrivederci". Only the table's ends are bounds, so French row 2 runs on into index 4,
    // "Ciao", while Spanish row 2 is index 10 of 10 and gives an empty text. Regions are ignored,
    // and Japanese falls back to English.
    const Case cases[] = {
        {"en", 0, "Hello"},       {"fr_FR", 0, "Bonjour"},   {"it", 1, "Arrivederci"},
        {"de", 1, "Tsch\xFCss"},  {"es", 1, "Adi\xF3s"},     {"es_MX", 0, "Hola"},
        {"ja_JP", 1, "Goodbye"},  {"fr", 2, "Ciao"},         {"es", 2, ""},
        {"en", -1, ""},
    };
    for (const Case& c : cases) {
        const Zel::Test::ScopedEnvironment language("LANGUAGE", c.language);
        EXPECT_EQ(GetTextTableLine(table, c.row, 2), c.line) << c.language << " row " << c.row;
    }
    const Zel::Test::ScopedEnvironment english("LANGUAGE", "en");
    EXPECT_STREQ(GetTextTableEntry(table, 0, 2), "Hello\r\n") << "an entry keeps its line end";
    // An empty table gives an empty string, not null.
    EXPECT_STREQ(GetTextTableEntry(TextTable(), 0, 2), "");
}

TEST(TextTable, LinesAreReadInPiecesWithTheMarkSkippedAndUtf8Folded)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool convert;
        TextTable entries;
    };
    const std::string longLine(600, 'w');
    // Folding joins two bytes into one, so C3 A9 becomes E9 and C2 A3 becomes A3.
    const Case cases[] = {
        {"a 600-character line takes two entries and shifts the next", longLine + "\nnext\n", false,
         {std::string(kTextTableLineBytes, 'w'), std::string(600 - kTextTableLineBytes, 'w') + "\n", "next\n"}},
        {"each byte of the mark only when present", "\xBB\xBFone\n\xEF\xBFtwo\n\xEF\xBB\xBF", false,
         {"one\n", "two\n", ""}},
        {"two-byte sequences folded", "caf\xC3\xA9 \xC2\xA3", true, {"caf\xE9 \xA3"}},
        {"kept as written without convert", "caf\xC3\xA9", false, {"caf\xC3\xA9"}},
        {"a lead byte at a line's end stays", "end\xC3\nlast\xC3", true, {"end\xC3\n", "last\xC3"}},
        {"no final line end", "only", false, {"only"}},
        {"nothing", "", true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadTextTable(c.bytes, c.convert), c.entries) << c.name;
}

TEST(TextTable, AFileIsReadThroughThePlatformsFileLayer)
{
    // The process id keeps runs at the same time apart.
    const std::string folder = "texttabletest" + std::to_string(getpid());
    const std::string path = folder + "\\data\\gamepad.txt";
    {
        std::FILE* const file = Zel::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::string rows = "A\nB\nC\nD:\xC3\xA0\nE\nF\n";
        std::fwrite(rows.data(), 1, rows.size(), file);
        std::fclose(file);
    }
    const TextTable table = LoadTextTable(path.c_str(), true);
    // The file must go first, because rmdir removes only empty folders.
    Zel::remove(path.c_str());
    const Zel::Test::ScopedEnvironment japanese("LANGUAGE", "ja");
    EXPECT_EQ(GetTextTableLine(table, 3, 6), "D:\xE0") << "any other language reads the English block";
    EXPECT_TRUE(LoadTextTable((folder + "\\data\\none.txt").c_str(), true).empty());
    rmdir((folder + "/data").c_str());
    rmdir(folder.c_str());
}

} // namespace
