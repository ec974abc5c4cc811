/*
 * Checks a name generator that draws letters from probability tables: a start block gives the
 * first three letters, a middle block adds further ones and an end block closes the name. Tables
 * come from .ltr files in the "names" folder, and an optional filter table lists names that must
 * not come out. All chance comes from the runtime's rand, so reseeding it repeats the same draws.
 * A generator with no usable table, or whose attempts all fail, answers an empty name.
 */
#include "resources/CQVNameGen.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ResourceManagerFixture.h"
#include "datatools/SmallFormatBuilders.h"
#include "datatools/TwoDABuilder.h"
#include "platform/WinRuntime.h"

namespace {

using DataTools::LetterTable;
namespace Letters = DataTools;

// Names invented for these tests.
const std::vector<std::string> kHumanFirstNames = {
    "brisol", "cavetta", "dromil",   "esquen",  "falvio",    "gorrunt", "hepsa",
    "ivrel",  "juntava", "kolmer",   "lusipe",  "mavrodd",   "nettiqua", "obrell",
    "pessandor", "quilmar", "rovisk", "sannevi", "tobbrin",  "ulvessa"};
// Changing, adding or removing a word here or above alters the tables, and with them the fixed
// names expected further down.
const std::vector<std::string> kHumanLastNames = {
    "ambervole", "brackmoss", "coldtharrow", "dimbleton", "eastwhittle", "fennimark",
    "gallowsby", "harrowgill", "inchcombe",  "juddlewick", "knapperly",  "loamsworth",
    "mossingdale", "nettlecrop"};

// Every start, middle and end leads to one letter: names are "abc",
// followed by "d"s, ended by "e".
LetterTable OneWayTable()
{
    LetterTable table = Letters::MakeEmptyLetterTable(5);
    const auto set = [](std::vector<float>& run, std::size_t start, int letter) {
        // Each run is cumulative: the letter chosen is the first whose value lies above the draw.
        // Zeros before the letter are never above a draw, and 1.5 is above all draws from 0 to 1,
        // so the choice is certain.
        for (int k = letter; k < 5; ++k) {
            run[start + static_cast<std::size_t>(k)] = 1.5f;
        }
    };
    set(table.single[Letters::kLetterStart], 0, 0);
    set(table.pairs[Letters::kLetterStart], 0 * 5, 1);
    set(table.triples[Letters::kLetterStart], (0 * 5 + 1) * 5, 2);
    // A pair is numbered first * 5 + second, so these 25 rounds cover every pair: whatever came
    // last, a middle letter is "d" and an end letter is "e".
    for (std::size_t pair = 0; pair < 25; ++pair) {
        set(table.triples[Letters::kLetterMiddle], pair * 5, 3);
        set(table.triples[Letters::kLetterEnd], pair * 5, 4);
    }
    return table;
}

class CQVNameGenTest : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        // Each test starts from the same point in the rand sequence, whichever tests ran before
        // it.
        Zel::srand(20261217);
    }

    // Writes the tables and the filter, then makes their folder a source.
    void AddTables(const std::vector<std::pair<std::string, std::string>>& files,
                   const std::vector<std::string>& filtered = {})
    {
        for (const auto& [name, bytes] : files) {
            Write("names/" + name, bytes);
        }
        // Without names to filter no filter file is written, so most tests run with none at all.
        if (!filtered.empty()) {
            DataTools::TwoDATable filter;
            filter.columns = {"Name"};
            for (std::size_t i = 0; i < filtered.size(); ++i) {
                filter.rows.push_back({std::to_string(i), {filtered[i]}});
            }
            Write("names/namefilter.2da", DataTools::BuildTextTwoDA(filter));
        }
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:names"));
    }

    void AddHumanTables(const std::vector<std::string>& filtered = {})
    {
        // Male and female first names share one table here; only the last names have their own.
        const std::string first =
            DataTools::BuildLetterTable(Letters::MakeLetterTableFromWords(kHumanFirstNames));
        AddTables({{"humanm.ltr", first},
                   {"humanf.ltr", first},
                   {"humanl.ltr", DataTools::BuildLetterTable(
                                      Letters::MakeLetterTableFromWords(kHumanLastNames))}},
                  filtered);
    }
};

// The names follow from the tables and the runtime's rand sequence alone.
TEST_F(CQVNameGenTest, SeededGeneratorGivesFixedNames)
{
    AddHumanTables();
    CQVNameGen generator;
    ASSERT_TRUE(generator.LoadTable("humanm"));
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        names.push_back(generator.GenerateName(0).GetChars());
    }
    // These names depend on the seed in SetUp, on the word lists, and on how many draws each step
    // makes and in what order. One draw more or less shifts all that follow, including the full
    // names below.
    EXPECT_EQ(names, (std::vector<std::string>{"Esqua", "Rovisk", "Netta", "Hepsa"}));
    constexpr std::uint8_t kMaleFullName =
        CQVNameGen::kKindMaleFirstName | CQVNameGen::kKindLastName;
    constexpr std::uint8_t kFemaleFullName =
        CQVNameGen::kKindFemaleFirstName | CQVNameGen::kKindLastName;
    EXPECT_STREQ(generator.GenerateRandomName(6, kMaleFullName, 15).GetChars(), "Cavrel Hark");
    // A full name needs two tables in turn, and neither is kept afterwards, unlike the table of a
    // single-table request.
    EXPECT_FALSE(generator.IsTableHeld());
    EXPECT_STREQ(generator.GenerateRandomName(6, kFemaleFullName, 0).GetChars(), "Rovisk Ambe");
}

TEST_F(CQVNameGenTest, FilterRejectsAListedName)
{
    AddHumanTables();
    CQVNameGen generator;
    ASSERT_TRUE(generator.LoadTable("humanm"));
    // The seed is set after loading, here and in the second round, so that both rounds make their
    // names from the same draws.
    Zel::srand(7);
    const CExoText first = generator.GenerateName(0);
    ASSERT_FALSE(first.IsEmpty());
    // The folder is added again below with the filter file in it, and the generator gives up its
    // table so that the second round loads afresh.
    ASSERT_TRUE(Manager().DeleteDirectorySource("ARC:names"));
    generator.ReleaseTable();

    // The same draws again, with the name listed in capitals.
    AddHumanTables({first.ToUpper().GetChars()});
    ASSERT_TRUE(generator.LoadTable("humanm"));
    Zel::srand(7);
    const CExoText replaced = generator.GenerateName(0);
    EXPECT_FALSE(replaced.IsEmpty());
    // The same draws first lead to the same name, so a different one shows that the filter
    // rejected it and that the generator tried again. The listed capitals show that case is
    // ignored.
    EXPECT_FALSE(replaced.EqualsNoCaseAscii(first)) << replaced.GetChars();
}

TEST_F(CQVNameGenTest, DegenerateTablesAndFiltersGiveUp)
{
    // Starts and middles still work in this table, so names begin and grow but can never close.
    LetterTable noEnds = OneWayTable();
    noEnds.triples[Letters::kLetterEnd].assign(noEnds.triples[Letters::kLetterEnd].size(), 0.0f);
    struct Case {
        const char* table;
        LetterTable letters;
    };
    const std::vector<Case> cases = {
        // No end is ever chosen: every attempt restarts until the fifth.
        {"noends", noEnds},
        // No first letter is ever chosen: the redraws are capped.
        {"nostarts", Letters::MakeEmptyLetterTable(5)},
        {"noletters", Letters::MakeEmptyLetterTable(0)},
        // Every name it makes is listed in the filter.
        {"oneway", OneWayTable()},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const Case& c : cases) {
        files.emplace_back(std::string(c.table) + ".ltr", DataTools::BuildLetterTable(c.letters));
    }
    std::vector<std::string> filtered;
    // The one-way table makes "Abc", some "d"s and "e". From "ABCE" with 4 letters to 3 + 8 + 1 =
    // 12, this lists every length a name may have, so no retry can succeed.
    for (int ds = 0; ds <= 8; ++ds) {
        filtered.push_back("ABC" + std::string(static_cast<std::size_t>(ds), 'D') + "E");
    }
    AddTables(files, filtered);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        CQVNameGen generator;
        ASSERT_TRUE(generator.LoadTable(c.table));
        EXPECT_EQ(generator.GenerateName(0), CExoText(""));
    }
}

// A table from which no name can ever start gives up before drawing at all,
// however its start blocks fail: no first letter, no second after any first,
// no third after any pair, or values that no draw in [0, 1] falls under.
TEST_F(CQVNameGenTest, ATableThatCannotStartANameGivesUpAtOnce)
{
    // Each case begins with a table that works and breaks one thing in it, so a failure points to
    // that start block.
    const auto startless = [](const std::function<void(LetterTable&)>& change) {
        LetterTable table = OneWayTable();
        change(table);
        return DataTools::BuildLetterTable(table);
    };
    // The size has to stay the same, because the number of letters fixes the length of each block.
    const auto clear = [](std::vector<float>& values) { values.assign(values.size(), 0.0f); };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"nofirst", startless([&](LetterTable& t) { clear(t.single[Letters::kLetterStart]); })},
        {"nosecond", startless([&](LetterTable& t) { clear(t.pairs[Letters::kLetterStart]); })},
        {"nothird", startless([&](LetterTable& t) { clear(t.triples[Letters::kLetterStart]); })},
        {"negative", startless([](LetterTable& t) {
             t.single[Letters::kLetterStart].assign(5, -1.0f);
         })},
        {"overone", startless([&](LetterTable& t) {
             // "a" takes every draw and nothing follows it; "b", which "a"
             // and "a" would follow, is left only the draws above 1.
             t.single[Letters::kLetterStart] = {1.5f, 3.0f, 3.0f, 3.0f, 3.0f};
             clear(t.pairs[Letters::kLetterStart]);
             clear(t.triples[Letters::kLetterStart]);
             // Index 5 is the pair "ba" and index 25 the triple "baa". A check that only looked
             // for values above zero would find this path and begin to draw, though no draw ever
             // reaches "b".
             t.pairs[Letters::kLetterStart][1 * 5 + 0] = 1.5f;
             t.triples[Letters::kLetterStart][(1 * 5 + 0) * 5 + 0] = 1.5f;
         })},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const Case& c : cases) {
        files.emplace_back(std::string(c.name) + ".ltr", c.bytes);
    }
    AddTables(files);
    // The first number after seeding serves as a probe. Each case seeds again after loading its
    // table, and if the generator took even one number, the next one would no longer match.
    Zel::srand(5);
    const int firstDraw = Zel::rand();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQVNameGen generator;
        ASSERT_TRUE(generator.LoadTable(c.name));
        Zel::srand(5);
        EXPECT_EQ(generator.GenerateName(0), CExoText(""));
        EXPECT_EQ(Zel::rand(), firstDraw) << "the generator drew";
    }
}

TEST_F(CQVNameGenTest, TargetLengthEndsTheNameEarly)
{
    AddTables({{"oneway.ltr", DataTools::BuildLetterTable(OneWayTable())}});
    CQVNameGen generator;
    ASSERT_TRUE(generator.LoadTable("oneway"));
    std::set<int> aimed;
    std::set<int> free;
    // Many rounds are needed because the exact extremes are checked: the set is sorted, so its
    // ends are the shortest and longest names seen.
    for (int i = 0; i < 200; ++i) {
        const CExoText name = generator.GenerateName(6);
        ASSERT_FALSE(name.IsEmpty());
        EXPECT_EQ(name.Left(3), CExoText("Abc"));
        aimed.insert(name.Length());
        free.insert(generator.GenerateName(0).Length());
    }
    // An end is tried at five letters, so six is the longest an aimed name gets.
    EXPECT_EQ(*aimed.rbegin(), 6);
    // The shortest free name is "Abce", with no middle letter; the longest must go past the aimed
    // length but not past 12.
    EXPECT_EQ(*free.begin(), 4);
    EXPECT_GT(*free.rbegin(), 6);
    EXPECT_LE(*free.rbegin(), 12);
}

TEST_F(CQVNameGenTest, RacesAndKindsPickTheTables)
{
    const auto table = [](const std::vector<std::string>& words) {
        return DataTools::BuildLetterTable(Letters::MakeLetterTableFromWords(words));
    };
    // Elf names use only these letters; human names none of them.
    AddTables({{"elfm.ltr", table({"ailen", "ilena", "nalia", "eliana"})},
               {"humanm.ltr", table({"borok", "dorbo", "kordo", "drobo"})}});
    CQVNameGen generator;
    std::set<std::string> racesSeen;
    // Race 4 draws on both the elf and the human table. With the seed fixed in SetUp, forty names
    // are a repeatable sample that has to contain both.
    for (int i = 0; i < 40; ++i) {
        const std::string name =
            generator.GenerateRandomName(4, CQVNameGen::kKindMaleFirstName, 0).GetChars();
        ASSERT_FALSE(name.empty());
        // One letter from the human words is enough to tell the table, and capitals are listed
        // because the first letter of a name is one.
        racesSeen.insert(name.find_first_of("bdkorBDKOR") == std::string::npos ? "elf" : "human");
    }
    EXPECT_EQ(racesSeen, (std::set<std::string>{"elf", "human"}));

    // A single-table request keeps its table; the next one of the same table uses it again.
    EXPECT_FALSE(generator.GenerateRandomName(1, CQVNameGen::kKindMaleFirstName, 0).IsEmpty());
    EXPECT_TRUE(generator.IsTableHeld());
    EXPECT_EQ(generator.GetRes()->GetPinCount(), 1);
    EXPECT_FALSE(generator.GenerateRandomName(1, CQVNameGen::kKindMaleFirstName, 0).IsEmpty());
    // Using the held table again must not add a second pin.
    EXPECT_EQ(generator.GetRes()->GetPinCount(), 1);

    struct Case {
        std::uint16_t race;
        std::uint8_t kinds;
    };
    // Two first names at once, or no kind at all, cannot be served. In the last entry the male
    // table is there but the last-name table is not, and the answer is empty, not half a name.
    const std::vector<Case> empty = {
        {6, CQVNameGen::kKindMaleFirstName | CQVNameGen::kKindFemaleFirstName},
        {6, 0},
        {6, 7},
        {7, CQVNameGen::kKindMaleFirstName},
        {CQVNameGen::kRaceAnimal, CQVNameGen::kKindMaleFirstName},
        // Tables that are not there.
        {1, CQVNameGen::kKindFemaleFirstName},
        {6, CQVNameGen::kKindMaleFirstName | CQVNameGen::kKindLastName},
    };
    for (const Case& c : empty) {
        // The kinds are turned into an int because a byte would be printed as a character.
        SCOPED_TRACE(testing::Message() << c.race << " " << int{c.kinds});
        EXPECT_EQ(generator.GenerateRandomName(c.race, c.kinds, 15), CExoText(""));
    }
}

TEST_F(CQVNameGenTest, RefusesTablesThatDoNotHoldTogether)
{
    // Two letters take 9 bytes of header and three blocks each of 2, 4 and 8 floats: 9 + 42 * 4 =
    // 177 bytes. One byte less has to be refused.
    const std::string good = DataTools::BuildLetterTable(Letters::MakeEmptyLetterTable(2));
    std::string badVersion = good;
    // Byte 7 is the last digit of the tag, so "V1.0" becomes "V1.1".
    badVersion[7] = '1';
    struct Case {
        const char* name;
        std::string bytes;
        const char* warning;
    };
    // The second file holds the whole tag but ends before the letter count, and gets the same
    // warning as a wrong tag.
    const std::vector<Case> cases = {
        {"badversion", badVersion, "no \"LTR V1.0\" header"},
        {"noheader", good.substr(0, 8), "no \"LTR V1.0\" header"},
        {"toomany", DataTools::BuildLetterTable(Letters::MakeEmptyLetterTable(29)),
         "29 letters, at most 28 are read"},
        {"cutshort", good.substr(0, good.size() - 1),
         "2 letters need 177 bytes, the file holds 176"},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const Case& c : cases) {
        files.emplace_back(std::string(c.name) + ".ltr", c.bytes);
    }
    AddTables(files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQVNameGen generator;
        EXPECT_FALSE(generator.LoadTable(c.name));
        // After a refusal the generator has no table and answers an empty name.
        EXPECT_EQ(generator.GenerateName(0), CExoText(""));
        EXPECT_NE(Warnings().find(std::string("CResLTR::OnDataLoaded: refused ") + c.name +
                                  ".ltr: " + c.warning),
                  std::string::npos)
            << Warnings();
    }
}

} // namespace
