/*
 * Checks text conversion, encoding lookup, formatting and search-and-replace, mostly with tables
 * that pair an input with the exact bytes expected. StrConv pairs name the source encoding first
 * and the target second, and go to the StrCopy forms for strings and for fixed buffers. Buffers
 * are prefilled with '#' so that a write past the given size shows. One test runs its body in a
 * separate process and judges it by exit code and stderr text.
 */
#include "platform/StrConv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DeviceServices.h"

namespace {

using Zel::StrConv;
using Zel::StrCopy;

constexpr StrConv kUtf8ToCp1252{Zel::kEncodingUTF8, Zel::kEncodingCP1252};
constexpr StrConv kCp1252ToUtf8{Zel::kEncodingCP1252, Zel::kEncodingUTF8};
constexpr StrConv kUtf8ToWide{Zel::kEncodingUTF8, Zel::kEncodingUTF32LE};
constexpr StrConv kWideToUtf8{Zel::kEncodingUTF32LE, Zel::kEncodingUTF8};
// Equal encodings on both sides make StrCopy pass units through unchanged, even bytes that are not
// valid UTF-8.
constexpr StrConv kPlainCopy{Zel::kEncodingUTF8, Zel::kEncodingUTF8};
// Both literals hold the same 14 letters in the same order, so each serves as the expected result
// of converting the other: 14 bytes in CP1252, 28 in UTF-8.
constexpr char kLatinLettersCp1252[] = "\xC0\xC9\xCF\xD1\xD6\xDC\xDF\xE0\xE7\xE9\xF1\xF6\xFC\xFF";
constexpr char kLatinLettersUtf8[] = "ÀÉÏÑÖÜßàçéñöüÿ";

TEST(StrConvTest, EightBitStringConversions)
{
    struct Case {
        const char* name;
        std::string source;
        StrConv conv;
        std::string expected;
    };
    // The split literal "a\xFF" "b" keeps the b out of the hex escape, which would otherwise take
    // it as one more digit. \xC3 opens a two-byte UTF-8 character whose second byte never comes,
    // so "ab\xC3" gives "ab". Transliteration can lengthen the text: one euro sign becomes the
    // three letters EUR.
    const Case cases[] = {
        {"equal encodings copy bytes a converter would drop", "a\xFFz", kPlainCopy, "a\xFFz"},
        {"system code page on both sides is a copy", "a\x81z", {20, 20}, "a\x81z"},
        {"CP1252 to UTF-8", kLatinLettersCp1252, kCp1252ToUtf8, kLatinLettersUtf8},
        {"UTF-8 to CP1252", kLatinLettersUtf8, kUtf8ToCp1252, kLatinLettersCp1252},
        {"invalid input is dropped", "a\xFF" "b", kUtf8ToCp1252, "ab"},
        {"bytes CP1252 leaves undefined are dropped", "a\x81z", kCp1252ToUtf8, "az"},
        {"an incomplete character at the end is left out", "ab\xC3", kUtf8ToCp1252, "ab"},
        {"unrepresentable characters are transliterated", "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D",
         {Zel::kEncodingUTF8, Zel::kEncodingASCII}, "EUR \"q\""},
        {"MacRoman", "\x8E", {Zel::kEncodingMacRoman, Zel::kEncodingUTF8}, "é"},
    };
    for (const Case& c : cases) {
        // Old content in the target shows that StrCopy replaces the string instead of appending to
        // it.
        std::string target = "old content";
        StrCopy(target, c.source.c_str(), c.conv);
        EXPECT_EQ(target, c.expected) << c.name;
    }
}

TEST(StrConvTest, NullSourceEmptiesTheTarget)
{
    std::string target = "old";
    // A null source counts as empty text, so the old content must go. The cast gives the null
    // pointer a definite source type for overload resolution.
    EXPECT_EQ(StrCopy(target, static_cast<const char*>(nullptr), kUtf8ToCp1252), "");
    std::wstring wide = L"old";
    EXPECT_EQ(StrCopy(wide, static_cast<const char*>(nullptr), kUtf8ToWide), L"");
}

TEST(StrConvTest, WideAndSixteenBitConversions)
{
    std::wstring wide;
    // The bytes C3 A9 decode to the single character U+00E9, hence one wide unit. Wide text is
    // passed as UTF-32LE, which fits a four-byte wchar_t.
    EXPECT_EQ(StrCopy(wide, "\xC3\xA9", kUtf8ToWide), std::wstring(1, L'\xE9'));
    EXPECT_EQ(StrCopy(wide, "abcdef", 3, kUtf8ToWide), L"abc");

    std::string narrow;
    EXPECT_EQ(StrCopy(narrow, L"\x20AC\x65E5", kWideToUtf8), "€日");
    // The count is in source units, not bytes: 2 takes the wide units for é and x and leaves out y
    // and z.
    EXPECT_EQ(StrCopy(narrow, L"\xE9xyz", 2, {Zel::kEncodingUTF32LE, Zel::kEncodingCP1252}),
              "\xE9x");

    std::u16string utf16;
    // U+1F600 lies above U+FFFF, so UTF-16 needs the pair D83D DE00 for it and the result has four
    // units for three characters.
    EXPECT_EQ(StrCopy(utf16, "é€\xF0\x9F\x98\x80", {Zel::kEncodingUTF8, Zel::kEncodingUTF16LE}),
              u"é€\U0001F600");
}

// Texts longer than the converter's chunk, with characters whose bytes
// straddle the chunk boundaries on both sides of the conversion.
TEST(StrConvTest, LongTextsCrossChunkBoundaries)
{
    std::string euros;
    // Each euro sign takes three bytes, 9003 in all, so a chunk whose size is not a multiple of
    // three ends inside a character.
    for (int i = 0; i < 3001; ++i)
        euros += "€";
    std::wstring wide;
    StrCopy(wide, euros.c_str(), kUtf8ToWide);
    EXPECT_EQ(wide, std::wstring(3001, L'\x20AC'));

    std::string back;
    StrCopy(back, wide.c_str(), kWideToUtf8);
    EXPECT_EQ(back, euros);

    // Dropped input must not end the conversion at a full chunk.
    std::string withInvalidBytes;
    // Each round adds a two-byte é and one invalid byte: 15000 bytes go in and 5000 come out.
    for (int i = 0; i < 5000; ++i)
        withInvalidBytes += "\xC3\xA9\xFF";
    std::string latin;
    StrCopy(latin, withInvalidBytes.c_str(), kUtf8ToCp1252);
    EXPECT_EQ(latin, std::string(5000, '\xE9'));
}

TEST(StrConvTest, EightBitBuffers)
{
    // Must stay larger than the largest size in the table, 16, because the check reads the byte at
    // index size.
    constexpr std::size_t kGuardSize = 24;
    struct Case {
        const char* name;
        const char* source;
        std::size_t size;
        StrConv conv;
        std::string expected; // the buffer's bytes up to and with the terminator
    };
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    // The explicit length keeps the terminator as the sixteenth byte; without it the string would
    // end before it.
    const std::string fifteenTerminated("ABCDEFGHIJKLMNO\0", 16);
    // Sizes include the terminator, so 16 leaves room for 15 characters. In the split case, size 6
    // leaves five bytes for text: two é fill four, the third needs two more, so the terminator
    // lands at index 4.
    const Case cases[] = {
        {"copy cut to size - 1", twenty.c_str(), 16, kPlainCopy, fifteenTerminated},
        {"conversion cut to size - 1", twenty.c_str(), 16, kCp1252ToUtf8, fifteenTerminated},
        {"copy of size 1", "abc", 1, kPlainCopy, std::string(1, '\0')},
        {"conversion into size 1", "abc", 1, kCp1252ToUtf8, std::string(1, '\0')},
        {"fitting text arrives terminated", "\xE9t\xE9", 16, kCp1252ToUtf8,
         std::string("été\0", 6)},
        {"a cut never splits a character", "\xE9\xE9\xE9", 6, kCp1252ToUtf8,
         std::string("éé\0", 5)},
        {"null source", nullptr, 8, kPlainCopy, std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        char buffer[kGuardSize];
        std::fill(std::begin(buffer), std::end(buffer), '#');
        EXPECT_EQ(StrCopy(buffer, c.size, c.source, c.conv), buffer) << c.name;
        EXPECT_EQ(std::string(buffer, c.expected.size()), c.expected) << c.name;
        EXPECT_EQ(buffer[c.size], '#') << c.name << ": wrote past the buffer";
    }
}

TEST(StrConvTest, WideBuffers)
{
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    struct Case {
        const char* name;
        StrConv conv;
    };
    // The counted form takes the string's terminator as one more unit, so a
    // string that does not fit arrives cut and unterminated.
    for (const Case& c : {Case{"conversion", kUtf8ToWide}, Case{"unit copy", kPlainCopy}}) {
        // Sixteen units for the call and one guard unit behind them.
        wchar_t buffer[17];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        // A std::string source selects the counted form: 20 letters and the terminator make 21
        // units, of which the first 16 arrive, and index 16 keeps its '#'.
        StrCopy(buffer, 16, twenty, c.conv);
        EXPECT_EQ(std::wstring(buffer, 17), L"ABCDEFGHIJKLMNOP#") << c.name;

        std::fill(std::begin(buffer), std::end(buffer), L'#');
        // Three units are written here, and the '#' at index 3 shows that the rest of the buffer
        // is not padded.
        StrCopy(buffer, 16, std::string("ab"), c.conv);
        EXPECT_EQ(std::wstring(buffer, 4), std::wstring(L"ab\0#", 4)) << c.name;

        std::fill(std::begin(buffer), std::end(buffer), L'#');
        // The pointer form does terminate: size 8 gives seven letters and a terminator at index 7.
        StrCopy(buffer, 8, twenty.c_str(), c.conv);
        EXPECT_EQ(std::wstring(buffer, 9), std::wstring(L"ABCDEFG\0#", 9)) << c.name;
    }

    wchar_t untouched[2] = {L'#', L'#'};
    // A size of zero and a null target both make the call do nothing; for the null one, coming
    // back at all is the check.
    StrCopy(untouched, 0, "abc", kUtf8ToWide);
    StrCopy(static_cast<wchar_t*>(nullptr), 8, "abc", kUtf8ToWide);
    EXPECT_EQ(untouched[0], L'#');
}

TEST(StrConvTest, CodePagesAndLanguages)
{
    struct Case {
        std::uint32_t codePage;
        std::uint32_t expected;
    };
    // Pages 0, 1 and 3 follow the system encoding, so their expected value is asked at run time.
    // Page 1200 gets the same 0 as 65001.
    const Case codePages[] = {
        {0, Zel::GetSystemEncoding()}, {1, Zel::GetSystemEncoding()}, {3, Zel::GetSystemEncoding()},
        {2, 18},  {10000, 18}, {932, 11}, {936, 14},  {949, 12}, {950, 13},   {1250, 15},
        {1251, 16}, {1252, 17}, {20127, 10}, {28591, 19}, {65001, 0}, {1200, 0},
    };
    for (const Case& c : codePages)
        EXPECT_EQ(Zel::EncodingForCodePage(c.codePage), c.expected) << "code page " << c.codePage;

    // Indexed by language number; the loop's bound of 12 must match the length of this table.
    const std::uint32_t byLanguage[] = {17, 13, 14, 17, 17, 17, 11, 12, 16, 17, 15, 17};
    for (int language = 0; language < 12; ++language)
        EXPECT_EQ(Zel::EncodingForLanguage(language), byLanguage[language])
            << "language " << language;
    // A number below the range falls back to 17, the value language 0 also has.
    EXPECT_EQ(Zel::EncodingForLanguage(-1), 17u);
}

// Runs in a fresh copy of the test program (the system code page is fixed
// once per process): a German bundle selects CP1252. Reports on stderr and
// removes the copy's private home before leaving.
void ReportSystemCodePageOfGermanBundle()
{
    const std::filesystem::path home = std::getenv("HOME");
    const std::filesystem::path folder = home / "bundle";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // folder is announced.
    std::ofstream(folder / "zelcore.strings") << "LANGUAGE = German\n";
    Zel::SetBundleResourceFolder(folder.string());

    std::string copied;
    // Byte 81 survives only if the system encoding is resolved to CP1252 first, which makes both
    // sides equal and the call a plain copy; a conversion from CP1252 would drop it.
    StrCopy(copied, "a\x81z", {Zel::kEncodingSystem, Zel::kEncodingCP1252});
    std::string converted;
    StrCopy(converted, "é", {Zel::kEncodingUTF8, Zel::kEncodingSystem});
    std::fprintf(stderr, "encoding=%u copied=%s converted=%02X\n", Zel::GetSystemEncoding(),
                 copied == "a\x81z" ? "yes" : "no", static_cast<unsigned char>(converted.at(0)));
    std::filesystem::remove_all(home);
    std::exit(0);
}

TEST(StrConvTest, SystemCodePageComesFromTheLanguage)
{
    // The threadsafe style starts the test program anew instead of only forking it, so the child
    // does not inherit a system code page already chosen by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReportSystemCodePageOfGermanBundle(), testing::ExitedWithCode(0),
                "encoding=17 copied=yes converted=E9");
}

TEST(StrConvTest, FormatCutsAt4095Characters)
{
    EXPECT_EQ(Zel::StrFormat("Joystick %d", 2), "Joystick 2");
    // Exactly 4095 characters pass whole, while 5000 lose their last 905.
    const std::string exact(4095, 'x');
    EXPECT_EQ(Zel::StrFormat("%s", exact.c_str()), exact);
    const std::string longer(5000, 'y');
    EXPECT_EQ(Zel::StrFormat("%s", longer.c_str()), std::string(4095, 'y'));
}

TEST(StrConvTest, ReplaceAll)
{
    struct Case {
        const char* name;
        std::string text;
        std::string find;
        std::string with;
        bool rescan;
        std::string expected;
    };
    // Without rescan the search goes on behind the inserted text: four spaces are two pairs, each
    // becoming one space, so two remain. With rescan these two match again and one remains.
    // Replacing "a" by "aa" with rescan would never run out of matches, so it stops after one
    // pass.
    const Case cases[] = {
        {"replacement holding the search text is not searched again",
         "Welcome to <<<kGameName>>>. <<<kGameName>>> saved.", "<<<kGameName>>>",
         "<<<kGameName>>> II", false, "Welcome to <<<kGameName>>> II. <<<kGameName>>> II saved."},
        {"without rescan", "a    b", "  ", " ", false, "a  b"},
        {"rescan searches the result again", "a    b", "  ", " ", true, "a b"},
        {"rescan ends when the replacement holds the search text", "aXa", "a", "aa", true, "aaXaa"},
        {"occurrence at the end", "xyab", "ab", "", false, "xy"},
        {"empty search text", "abc", "", "x", false, "abc"},
        {"empty text", "", "a", "b", true, ""},
    };
    // Taken by value because Replace edits the text in place and the table is const.
    for (Case c : cases) {
        Zel::Replace<char>(c.text, c.find, c.with, c.rescan);
        EXPECT_EQ(c.text, c.expected) << c.name;
    }
}

} // namespace
