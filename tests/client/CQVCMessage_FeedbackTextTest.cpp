// The client's feedback lines: each report of the client-side message family
// read from its body and turned into lines of the in-game director's log
// (category 128), from talk-table texts whose words show the custom tokens
// the report fills in.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ClientItemsFixture.h"
#include "client/CQVCMessage.h"
#include "client/CQVCObject.h"
#include "datatools/TlkBuilder.h"
#include "gui/CQVGuiInGameDirector.h"
#include "resources/CQVTlkTable.h"
#include "server/commands/CQVMessageData.h"

namespace {

// These are client ids already. The hand-made bodies carry them unchanged, and the last test
// reaches the same creatures from the server ids 0x10 and 0x11.
constexpr ObjectId kNess = 0x80000010u;
constexpr ObjectId kVell = 0x80000011u;
// No client object has this id.
constexpr ObjectId kGone = 0x80000099u;

// The texts of the rules' names the reports show.
constexpr std::uint32_t kCalmMindText = 50001;
// A message with a token of its own, not a name: it replaces the usual casting line for spell row
// 1.
constexpr std::uint32_t kGripsText = 50002;
constexpr std::uint32_t kSteadyAimText = 50003;
constexpr std::uint32_t kDarkGripText = 50004;

// Maps string references to short made-up texts. Reference 0 is what shows for an object the
// client lacks and for a weapon kind outside the table.
std::map<std::uint32_t, std::string> FeedbackTexts()
{
    // Each token sits beside a telling word, so a value put in the wrong token changes the line.
    // Some texts take tokens out of order: 1407 gives "Ness earns 120 for Vell" with the
    // experience in token 2. Leading and trailing blanks matter too, because lines are built by
    // appending such pieces.
    std::map<std::uint32_t, std::string> texts = {
        {0, "Someone"},
        {329, "Search"},
        {1529, "Lockpicking"},
        {1531, "Trap-setting"},
        {1370, "seen"},
        {1519, "found"},
        {1392, "met"},
        {1393, "missed"},
        {1400, "tied"},
        {1374, "Reflex"},
        {1375, "Fortitude"},
        {1376, "Will"},
        {1401, "<CUSTOM0> uses <CUSTOM1>"},
        {1402, "<CUSTOM0> takes <CUSTOM1>"},
        {1403, "<CUSTOM0> hits <CUSTOM1> for <CUSTOM2>"},
        {1405, "<CUSTOM0> <CUSTOM1> <CUSTOM2>: <CUSTOM3> <CUSTOM4><CUSTOM5><CUSTOM6>=<CUSTOM7><CUSTOM8>"},
        {1406, "<CUSTOM0> <CUSTOM1> <CUSTOM2>: <CUSTOM3> (<CUSTOM4><CUSTOM5>) vs <CUSTOM6>"},
        {1407, "<CUSTOM0> earns <CUSTOM2> for <CUSTOM1>"},
        {1408, "<CUSTOM0> <CUSTOM1> <CUSTOM2> <CUSTOM3> (<CUSTOM4><CUSTOM5><CUSTOM7>) <CUSTOM6> vs <CUSTOM8>"},
        {1410, "touches"},
        {1411, "brushes"},
        {1371, "hit"},
        {1390, "miss"},
        {1373, "glance"},
        {1418, "keen <CUSTOM0>"},
        {1419, "threat <CUSTOM0>"},
        {1412, "<CUSTOM0> rolls <CUSTOM1>: <CUSTOM2><CUSTOM3><CUSTOM4>=<CUSTOM5>"},
        {1422, "<CUSTOM0> cold"},
        {1423, "<CUSTOM0> blunt"},
        {1440, "<CUSTOM0> heat"},
        {1441, "<CUSTOM0> ion"},
        {1442, "<CUSTOM0> acid"},
        {1443, "<CUSTOM0> sonic"},
        {1444, "<CUSTOM0> shock"},
        {1445, "<CUSTOM0> glare"},
        {1446, "<CUSTOM0> gloom"},
        {1447, "<CUSTOM0> mind"},
        {1448, "<CUSTOM0> soul"},
        {41902, "<CUSTOM0> rust"},
        {1459, "B"},
        {1511, "A"},
        {32292, "<CUSTOM0> casts <CUSTOM1>"},
        {38023, "<CUSTOM0> seeks <CUSTOM1>: <CUSTOM2> vs <CUSTOM3>"},
        {38597, "<CUSTOM0> <CUSTOM1>"},
        {38598, "<CUSTOM0> prevails"},
        {42006, "Roll<CUSTOM0>"},
        {42008, "/<CUSTOM1>"},
        {42019, "<CUSTOM0> <CUSTOM1>/<CUSTOM2> <CUSTOM3> <CUSTOM4>"},
        {42030, "<CUSTOM0> by <CUSTOM1>"},
        {42042, "<CUSTOM0> <CUSTOM1> <CUSTOM2>"},
        {42043, "strikes"},
        {42044, "misses"},
        {42046, "using <CUSTOM0>"},
        {42119, "<CUSTOM0> <CUSTOM1>/<CUSTOM2>/<CUSTOM3>"},
        {42122, "<CUSTOM0> hides <CUSTOM1> = <CUSTOM2> + <CUSTOM3>"},
        {42123, "<CUSTOM0> <CUSTOM1> = <CUSTOM2> + <CUSTOM3>"},
        {42125, "near <CUSTOM0>"},
        {42126, "far <CUSTOM0>"},
        {42127, "back <CUSTOM0>"},
        {42128, "dim <CUSTOM0>"},
        {42129, "loud <CUSTOM0>"},
        {42132, "<CUSTOM0> finds <CUSTOM1>: <CUSTOM2> vs <CUSTOM3>"},
        {42133, "hit"},
        {42134, "miss"},
        {42146, "<CUSTOM0> <CUSTOM1>"},
        {42148, "<CUSTOM0> <CUSTOM1> <CUSTOM2> <CUSTOM3> <CUSTOM4>"},
        {42149, "<CUSTOM0>:"},
        {42150, "<CUSTOM0> = <CUSTOM1>"},
        {42154, "pow <CUSTOM0>"},
        {42155, "sneak <CUSTOM0>"},
        {42156, "edge <CUSTOM0>"},
        {42157, "Note: "},
        {42158, "<CUSTOM0> <CUSTOM1>"},
        {42160, "<CUSTOM0> dodges"},
        {42303, "C"},
        {42314, "Roll"},
        {42315, "Offhand"},
        {42316, " d<CUSTOM0>"},
        {42317, " high <CUSTOM0>"},
        {42318, " <CUSTOM0> <CUSTOM1>"},
        {42330, " flank <CUSTOM0>"},
        {42331, " tired <CUSTOM0>"},
        {42332, " blind <CUSTOM0>"},
        {42333, " range <CUSTOM0>"},
        {42334, " aim <CUSTOM0>"},
        {42338, " a<CUSTOM0>"},
        {42339, " b<CUSTOM0>"},
        {42340, " c<CUSTOM0>"},
        {42341, " e<CUSTOM0>"},
        {42342, " f<CUSTOM0>"},
        {42343, " g<CUSTOM0>"},
        {42427, " h<CUSTOM0>"},
        {42363, "crit <CUSTOM0>"},
        {42375, " buff <CUSTOM0>"},
        {42386, "x<CUSTOM0> "},
        {42387, " base <CUSTOM0>"},
        {42388, " luck <CUSTOM0>"},
        {42390, "D"},
        {42391, "E"},
        {42392, " base <CUSTOM0>"},
        {42411, "eight"},
        {42417, "<CUSTOM0> <CUSTOM1> [<CUSTOM2>] <CUSTOM3>"},
        {42419, " x<CUSTOM0>"},
        {42420, " y<CUSTOM0>"},
        {42421, "nine"},
        {42433, "soak <CUSTOM0>"},
        {42434, "ward <CUSTOM0>"},
        {42620, " z<CUSTOM0>"},
        {47873, "<CUSTOM0> suffers <CUSTOM1>"},
        {kCalmMindText, "Calm Mind"},
        {kGripsText, "<CUSTOM0> grips"},
        {kSteadyAimText, "Steady Aim"},
        {kDarkGripText, "Dark Grip"},
    };
    // The weapon words: the first column swings, the second blows.
    const std::uint32_t first[] = {42072, 42076, 42077, 42073, 42078, 42079, 42074, 42081, 42075, 42080};
    const std::uint32_t second[] = {42031, 42035, 42036, 42032, 42037, 42038, 42033, 42040, 42034, 42039};
    // The references do not rise with the kind, so the two arrays set the order: kind 3 finds
    // "swing3" at 42077 and "blow3" at 42036. Kinds run from 1 to 10, which makes 11 a kind
    // without words.
    for (int kind = 1; kind <= 10; ++kind) {
        texts[first[kind - 1]] = "swing" + std::to_string(kind);
        texts[second[kind - 1]] = "blow" + std::to_string(kind);
    }
    return texts;
}

// A report's body as the server lays it out.
class Body {
public:
    // The writers return the body itself so that a report can be written as one chain. Values are
    // copied as they lie in memory, so the byte order is that of the machine running the test.
    Body& U8(std::uint8_t value) { return Bytes(&value, 1); }
    Body& I8(std::int8_t value) { return Bytes(&value, 1); }
    Body& U16(std::uint16_t value) { return Bytes(&value, 2); }
    Body& I16(std::int16_t value) { return Bytes(&value, 2); }
    Body& U32(std::uint32_t value) { return Bytes(&value, 4); }
    Body& I32(std::int32_t value) { return Bytes(&value, 4); }
    Body& Id(ObjectId id)
    {
        // Ids take 8 bytes in a body although the constants fit in 32 bits; the upper half is
        // zero.
        const std::uint64_t value = id;
        return Bytes(&value, 8);
    }
    // A flag fills four bytes, not one. With a narrower one every later field would be read from
    // the wrong place.
    Body& Bool(bool value) { return U32(value ? 1 : 0); }
    Body& Text(const std::string& text)
    {
        // The length goes first as 32 bits and no terminator follows the characters.
        U32(static_cast<std::uint32_t>(text.size()));
        return Bytes(text.data(), text.size());
    }
    // The amount list of a damage report: entry k present when amounts[k]
    // is 0 or more.
    Body& Amounts(const std::map<int, std::uint16_t>& present)
    {
        // All fifteen entries are written, present or not: a flag for each, then 16 bits only for
        // those present. With {5, 7} alone that makes 15 x 4 + 2 = 62 bytes. Entry 14 is the total
        // shown in the line.
        for (int entry = 0; entry < 15; ++entry) {
            const auto found = present.find(entry);
            Bool(found != present.end());
            if (found != present.end()) {
                U16(found->second);
            }
        }
        return *this;
    }
    // Int32 values, position by position (unlisted ones 0).
    Body& Values(int count, const std::map<int, std::int32_t>& values)
    {
        // Positions at or above count are silently dropped, so count has to cover the largest key
        // used.
        for (int k = 0; k < count; ++k) {
            const auto found = values.find(k);
            I32(found != values.end() ? found->second : 0);
        }
        return *this;
    }
    const std::string& Get() const { return m_bytes; }

private:
    Body& Bytes(const void* value, std::size_t size)
    {
        m_bytes.append(static_cast<const char*>(value), size);
        return *this;
    }
    std::string m_bytes;
};

// Each test sends a finished body through the client's message entry and compares the resulting
// log lines. Two creatures with a first name only, Ness and Vell, stand in for the two sides of a
// report.
class ClientFeedbackTextTest : public ClientItemsFixture {
protected:
    void AddRules(DataTools::RuleTableSet& set) override
    {
        ClientItemsFixture::AddRules(set);
        DataTools::TwoDATable& spells = set.tables.at("spells").table;
        // Row 0 has an alternative message of 0 and takes the general casting line; row 1 names
        // its own message. The tests need both paths.
        DataTools::SetCells(spells, 0, {{"Name", std::to_string(kCalmMindText)}, {"AltMessage", "0"}});
        DataTools::SetCells(spells, 1,
                            {{"Name", std::to_string(kDarkGripText)}, {"AltMessage", std::to_string(kGripsText)}});
        DataTools::SetCells(set.tables.at("feat").table, 1, {{"Name", std::to_string(kSteadyAimText)}});
    }

    void SetUp() override
    {
        ClientItemsFixture::SetUp();
        DataTools::TlkFileSpec spec;
        for (const auto& [stringRef, text] : FeedbackTexts()) {
            // Grows the table to hold this reference and fills the gap with absent entries. Taking
            // the maximum keeps entries already set, whatever order the references come in.
            spec.entries.resize(std::max<std::size_t>(spec.entries.size(), stringRef + 1), {.absent = true});
            spec.entries[stringRef] = {.text = text};
        }
        Write("feedback.tlk", DataTools::BuildTlk(spec));
        ASSERT_TRUE(m_table.OpenFile("ARC:feedback", 0));
        m_previousTable = GetTlkTable();
        // The talk table and the director are members of this fixture but are reached through
        // global state, so TearDown must detach both.
        SetTlkTable(&m_table);
        m_app->GetCore()->inGameGuiDirector = &m_director;
        for (const auto& [id, name] : {std::pair{kNess, "Ness"}, std::pair{kVell, "Vell"}}) {
            ClientCreature(id).GetStats().SetFirstName(CExoText(name));
        }
    }

    void TearDown() override
    {
        // Only the two creatures from SetUp are freed; kGone was never created.
        for (const ObjectId id : {kNess, kVell}) {
            delete m_app->GetGameObject(id);
        }
        m_app->GetCore()->inGameGuiDirector = nullptr;
        SetTlkTable(m_previousTable);
        ClientItemsFixture::TearDown();
    }

    // The report goes through the client's message entry; the lines it
    // added to the log come back.
    struct Shown {
        bool result = false;
        std::vector<std::string> lines;
        // Runs parallel to lines: flags[0] belongs to lines[0].
        std::vector<std::uint8_t> flags;
    };
    Shown Show(std::uint8_t minor, const Body& body)
    {
        // Counting first lets many reports share one log, each returning only its own lines.
        const std::size_t before = m_director.GetFeedbackLog().size();
        std::string record = {'P', 18, static_cast<char>(minor)};
        record += body.Get();
        Shown shown;
        shown.result = m_message->HandleServerMessage(reinterpret_cast<const std::uint8_t*>(record.data()),
                                                      static_cast<std::uint32_t>(record.size()));
        const auto& log = m_director.GetFeedbackLog();
        for (std::size_t line = before; line < log.size(); ++line) {
            // Checked for each line from any report, so a line in another category fails the test
            // that caused it.
            EXPECT_EQ(log[line].category, 128u);
            shown.lines.emplace_back(log[line].text.GetChars());
            shown.flags.push_back(log[line].flag);
        }
        return shown;
    }

    std::string Overhead(ObjectId id) { return m_app->GetGameObject(id)->AsClientObject()->GetOverheadText().GetChars(); }

    CQVTlkTable m_table;
    CTlkTable* m_previousTable = nullptr;
    CQVGuiInGameDirector m_director;
};

struct LineCase {
    const char* what;
    // Picks the report; the major number 18 is added by Show.
    std::uint8_t minor;
    Body body;
    // The complete output in order. An empty list means that the report must leave the log
    // untouched.
    std::vector<std::string> lines;
    // What the message entry returns, false for a body cut short or an unknown minor number. It
    // comes last so that the cases expecting true can leave it out.
    bool result = true;
};

// The result and the lines are separate matters. A report can be read whole and show nothing, as
// the attack rolls of minor 5 and 6 do. It can also fail and still leave lines: damage whose debug
// flag is cut off keeps its first line, and a short attack roll of minor 20 goes on with zeros.
// Other reports cut short show nothing.
TEST_F(ClientFeedbackTextTest, EachReportShowsItsLinesFromItsBody)
{
    // Some sums behind the lines: the saving throw adds 12 + 2 + 3 = 17 against 18; the spell
    // shows 10 - 2 = 8; damage entries 0 and 2 merge into 3 + 4 = 7 blunt. In minor 23 the entries
    // 1, -3 and 2 also give 3 blunt, as the negative one counts for nothing. Stealth adds 32767 +
    // 1 and shows -32768, because its totals are kept in 16 bits. The item name with %s checks
    // that names are never used as a format.
    const LineCase cases[] = {
        {"an object used something", 1, Body().Id(kNess).U32(1374), {"Ness uses Reflex"}},
        {"damage of one type alone: no blank before it, an absent total -1",
         2,
         Body().Id(kVell).Amounts({{5, 7}}),
         {"Vell takes -1 (7 ion)"}},
        {"entries 0 and 2 are one piece of their sum",
         2,
         Body().Id(kVell).Amounts({{0, 3}, {2, 4}, {8, 2}, {14, 9}}),
         {"Vell takes 9 (7 blunt 2 shock)"}},
        {"a damaged object the client lacks has the fallback name, the debug text a line of its own",
         3,
         Body().Id(kNess).Id(kGone).Amounts({{4, 5}, {14, 5}}).Bool(true).Text("roll 5"),
         {"Ness hits Someone for 5 (5 heat)", "roll 5"}},
        {"the damage line stays when the debug flag is cut off",
         3,
         Body().Id(kNess).Id(kVell).Amounts({{4, 5}, {14, 5}}),
         {"Ness hits Vell for 5 (5 heat)"},
         false},
        {"damage cut short shows nothing", 2, Body().Id(kVell).Bool(true), {}, false},
        {"experience", 4, Body().Id(kVell).Id(kNess).I32(120), {"Ness earns 120 for Vell"}},
        {"an attack roll is read whole and not shown",
         5,
         Body().Id(kNess).Id(kVell).I8(-2).U8(14).U8(16).U8(0).Bool(false).Bool(false).Bool(false).Bool(false)
             .Bool(true).U8(19).U8(18).Bool(true).Text("debug"),
         {}},
        {"the second attack roll has a feat and three flags",
         6,
         Body().Id(kNess).Id(kVell).I8(3).U8(9).U8(2).U16(1).U8(0).Bool(false).Bool(true).Bool(false).Bool(false),
         {}},
        {"the bare header the server sends for an attack roll", 5, Body(), {}, false},
        {"and for the second attack roll", 6, Body(), {}, false},
        {"a saving throw missed with both bonuses",
         7,
         Body().U8(2).U8(0).U8(12).I8(2).I8(3).U8(18).Id(kNess),
         {"Ness Reflex missed: 17 (12 base 3 luck 2) vs 18"}},
        {"a saving throw met without bonuses",
         7,
         Body().U8(3).U8(0).U8(12).I8(0).I8(0).U8(12).Id(kGone),
         {"Someone Will met: 12 (12) vs 12"}},
        {"a spell with its sum: the sum's texts stay raw, no text is a format",
         8,
         Body().Id(kNess).Id(kVell).I32(0).Bool(false).I32(10).I32(8).I32(99),
         {"Ness casts Calm Mind Roll<CUSTOM0> 8 (10 - 2 /<CUSTOM1>)"}},
        {"a spell from an item",
         8,
         Body().Id(kNess).Id(kVell).I32(0).Bool(true).Bool(false).Text("Cinder %s Flask").I32(4).I32(0).I32(0),
         {"Ness casts Cinder %s Flask"}},
        {"a spell with its own message", 8, Body().Id(kNess).Id(kVell).I32(1).Bool(false).Values(3, {}),
         {"Ness grips"}},
        {"a spell the table lacks", 8, Body().Id(kNess).Id(kVell).I32(77).Bool(false).Values(3, {{1, 5}}), {}},
        {"a skill check met",
         9,
         Body().Id(kNess).Id(kVell).U32(329).U8(14).I8(-2).U8(10).Bool(false).U8(1).U32(1519),
         {"Ness met Search 12 (14-2) found vs 10"}},
        {"a skill check of kind 5 has no line", 9,
         Body().Id(kNess).Id(kVell).U32(329).U8(14).I8(-2).U8(10).Bool(false).U8(5).U32(1519), {}},
        {"an opposed check won", 10, Body().Id(kVell).U8(1), {"Vell prevails"}},
        {"an opposed check lost", 10, Body().Id(kVell).U8(0), {"Vell missed"}},
        {"an opposed check tied", 10, Body().Id(kVell).U8(7), {"Vell tied"}},
        {"a general report shows its number's line", 11, Body().U16(71).I32(1).I32(2), {"Someone"}},
        {"a general report without fields", 11, Body().U16(300), {}},
        {"a general report cut short", 11, Body().U16(62).Id(kVell).I32(1), {}, false},
        {"a value beside its base", 12, Body().Text("caption").I32(4).I32(9).I32(0),
         {"Roll<CUSTOM0> 9 (4 + 5 /<CUSTOM1>)"}},
        {"a value cut short shows nothing", 12, Body().Text("caption"), {}, false},
        {"a touch attack with its threat range",
         13,
         Body().Id(kNess).Id(kVell).I8(-1).U8(15).U8(16).Bool(true).Bool(true).U8(19),
         {"Ness touches Vell: threat 19 15-1=14"}},
        {"a touch attack of an unknown kind",
         13,
         Body().Id(kNess).Id(kVell).I8(2).U8(3).U8(9).Bool(false).Bool(false),
         {"Ness brushes Vell:  3+2=5"}},
        {"a plain roll", 14, Body().Id(kVell).U8(9).I8(3), {"Vell rolls 12: 9+3=12"}},
        {"the spells of the effects removed", 15, Body().Id(kVell).U8(2).U16(0).U16(1),
         {"Someone : Vell : Calm Mind, Dark Grip"}},
        {"no spells", 15, Body().Id(kVell).U8(0), {"Someone : Vell : "}},
        {"spells cut short show nothing", 15, Body().Id(kVell).U8(2).U16(0), {}, false},
        {"stealth: the hider's bonus on the hider's line only",
         16,
         Body().Id(kNess).Id(kVell).Bool(true).I16(10).I16(8).I16(2).I16(1).I16(0).I16(3).I16(0).I16(0).I16(0)
             .I16(0),
         {"Ness seeks Vell: 12 vs 12", "Ness 12 = 10 + 2", "Vell hides 12 = 8 + 1 + near 3"}},
        {"stealth: the perceiver's bonuses, in order",
         16,
         Body().Id(kNess).Id(kVell).Bool(true).I16(10).I16(0).I16(2).I16(0).I16(5).I16(0).I16(-1).I16(-5)
             .I16(-5).I16(-10),
         {"Ness seeks Vell: -4 vs 0", "Ness -4 = 10 + 2 + near 5 + far -1 + back -5 + dim -5 + loud -10",
          "Vell hides 0 = 0 + 0"}},
        {"stealth totals wrap at 16 bits; plain names stay empty",
         16,
         Body().Id(kGone).Id(kVell).Bool(true).I16(32767).I16(0).I16(1).I16(0).I16(0).I16(0)
             .I16(0).I16(0).I16(0).I16(0),
         {" seeks Vell: -32768 vs 0", " -32768 = 32767 + 1", "Vell hides 0 = 0 + 0"}},
        {"stealth not shown", 16, Body().Id(kNess).Id(kVell).Bool(false).Values(5, {}), {}},
        {"opposed check values", 17, Body().Id(kNess).Id(kVell).U8(3).U8(4).U8(5), {"Vell 3/4 Ness 5"}},
        {"a hidden trap found", 19, Body().Id(kNess).Id(kGone).I16(11).I16(4).I16(15),
         {"Ness finds : 15 vs 15", "Ness 15 = 11 + 4"}},
        {"an effect took hold: its name raw", 27, Body().Id(kNess).I32(1401),
         {"Ness suffers <CUSTOM0> uses <CUSTOM1>"}},
        {"an attack hit, nothing more",
         18,
         Body().Id(kNess).Id(kVell).I32(2).U16(0).Values(7, {}).Bool(false).Bool(false).Bool(false),
         {"Ness strikes Vell. hit 0/0/0"}},
        {"an attack with D and E shows D only, a negative third value 0",
         18,
         Body().Id(kNess).Id(kVell).I32(2).U16(0).Values(7, {{0, 5}, {1, 3}, {2, -4}}).Bool(false).Bool(true)
             .Bool(true),
         {"Ness strikes Vell. hit 5/3/0D "}},
        {"an attack missed with a feat, every note and the weapon's first word",
         18,
         Body().Id(kNess).Id(kVell).I32(9).U16(1).Values(7, {{3, 1}, {4, 1}, {5, 1}, {6, 3}}).Bool(true)
             .Bool(false).Bool(true),
         {"Ness misses Vell. using Steady Aim. miss 0/0/0A B C E nine Vell by swing3"}},
        {"a result of 8 and a weapon kind outside the table",
         18,
         Body().Id(kNess).Id(kGone).I32(8).U16(0).Values(7, {{6, 11}}).Bool(false).Bool(false).Bool(false),
         {"Ness misses Someone. miss 0/0/0eight Someone by Someone"}},
        {"an attack result cut short", 18, Body().Id(kNess).Id(kVell).I32(2), {}, false},
        {"an attack roll whose r19 hides r3 to r18",
         20,
         Body().Values(21, {{0, 17}, {1, 12}, {3, 1}, {4, 2}, {8, 3}, {13, 4}, {17, 5}, {18, 6}, {19, 1}}),
         {"Roll 17 d12 D"}},
        {"an attack roll whose r20 ends it", 20, Body().Values(21, {{0, 17}, {1, 12}, {13, 4}, {20, 1}}),
         {"Roll 17 d12 E"}},
        {"an attack roll with its modifiers in order",
         20,
         Body().Values(21, {{0, 20}, {1, 14}, {3, 5}, {5, 1}, {6, 2}, {7, 1}, {8, 1}, {9, 3}, {11, 3}, {12, 1},
                            {13, 1}, {14, 2}, {15, -1}, {16, -2}, {17, 2}, {18, 1}}),
         {"Offhand 20 d14 base 2 range 4 aim 1 Steady Aim 2 Steady Aim 3 flank 1 high 2pow 5 tired -1 blind -2"}},
        {"r4 takes the place of r3", 20, Body().Values(21, {{0, 9}, {1, 9}, {3, 5}, {4, 2}}),
         {"Roll 9 d9 base 0 buff 2"}},
        {"a short attack roll reads zeros", 20, Body().I32(6), {"Roll 6 d0 base 0"}, false},
        {"a second check not made", 21, Body().Values(7, {{0, 3}, {1, 4}}), {}},
        {"a second check", 21, Body().Values(7, {{0, 3}, {1, 4}, {2, 1}, {3, 5}, {4, 6}, {6, 1}}),
         {"3 4 met 5 6"}},
        {"a value of 0 is not shown", 22, Body().Values(9, {{1, 4}}), {}},
        {"a value and the addends that are not 0", 22, Body().Values(9, {{0, 7}, {1, 1}, {2, 2}, {3, 9}, {8, 3}}),
         {"7: a1 b2 h3"}},
        {"entries 12 and 5: 12 leads", 23, Body().Values(28, {{5, 2}, {12, 4}, {14, 6}}), {"6 = 4 soul + 2 ion"}},
        {"a total of 0 shows nothing", 23, Body().Values(28, {{5, 2}, {12, 4}}), {}},
        {"the physical sum, the extras and the prefix",
         23,
         Body().Values(28, {{0, 1}, {1, -3}, {2, 2}, {4, 1}, {14, 9}, {16, 2}, {18, 3}, {20, -1}, {21, 1}, {22, 2},
                            {23, 1}}),
         {"x2 9 = 3 blunt + 1 heat pow 2 crit 1 + sneak 3 - soak 1"}},
        {"a detail ending 42160 for r8 2", 25, Body().Id(kVell).Values(9, {{8, 2}}), {"Note: Vell dodges"}},
        {"a detail ending 42158 for r8 3", 25, Body().Id(kVell).Values(9, {{1, 2}, {8, 3}}), {"Note: Vell blow2"}},
        {"no detail for r8 1", 25, Body().Id(kVell).Values(9, {{8, 1}}), {}},
        {"no detail for r8 -1", 25, Body().Id(kVell).Values(9, {{8, -1}}), {}},
        {"a special result", 26, Body().Id(kNess).Values(9, {{1, 7}, {2, 4}, {3, 2}, {4, 1}, {5, 1}, {7, 5}}),
         {"Ness 4 [ d2 Steady Aim 1 y5] 7"}},
        {"no special result for r2 0", 26, Body().Id(kNess).Values(9, {{1, 7}, {3, 2}}), {}},
        {"minor 0 is not of the family", 0, Body().Id(kNess), {}, false},
        {"nor is 24", 24, Body().Id(kNess), {}, false},
        {"nor anything above 27", 28, Body().Id(kNess), {}, false},
    };
    // The cases share one message reader, one log and the same two creatures, so a body cut short
    // must not disturb the report that follows it.
    for (const LineCase& c : cases) {
        const Shown shown = Show(c.minor, c.body);
        // The text of the case is printed on failure, since the loop hides which entry was
        // running.
        EXPECT_EQ(shown.result, c.result) << c.what;
        EXPECT_EQ(shown.lines, c.lines) << c.what;
    }
}

// Compares the flag of each line rather than its text. Where a report logs several lines, only the
// first carries 1.
TEST_F(ClientFeedbackTextTest, SpellsAttackResultsStealthAndTrapsFlagTheirFirstLines)
{
    // Spell row 1 has its own message; the line made from it is flagged like any other casting
    // line.
    EXPECT_EQ(Show(8, Body().Id(kNess).Id(kVell).I32(1).Bool(false).Values(3, {})).flags,
              std::vector<std::uint8_t>{1});
    EXPECT_EQ(Show(18, Body().Id(kNess).Id(kVell).I32(1).U16(0).Values(7, {}).Bool(false).Bool(false).Bool(false))
                  .flags,
              std::vector<std::uint8_t>{1});
    // Five 32-bit zeros take the place of the ten 16-bit stealth values, as only the 20 bytes
    // matter here. The three lines are the comparison, the seeker's sum and the hider's sum.
    EXPECT_EQ(Show(16, Body().Id(kNess).Id(kVell).Bool(true).Values(5, {})).flags,
              (std::vector<std::uint8_t>{1, 0, 0}));
    // One 32-bit zero and one 16-bit zero make up the three 16-bit values of the trap report.
    EXPECT_EQ(Show(19, Body().Id(kNess).Id(kVell).Values(1, {}).I16(0)).flags, (std::vector<std::uint8_t>{1, 0}));
    // The counterexample: an attack roll logs its line without the flag.
    EXPECT_EQ(Show(20, Body().Values(21, {})).flags, std::vector<std::uint8_t>{0});
}

// The text over an object depends on both the skill and the kind of check, and is separate from
// the log line. Skill 329 with kind 1 logs a line but sets no text, while kind 5 sets a text and
// logs no line.
TEST_F(ClientFeedbackTextTest, ASkillCheckPutsItsOutcomeOverTheObjectForSomeSkillsAndKinds)
{
    struct Case {
        std::uint32_t skill;
        std::uint8_t kind;
        std::string overhead;
    };
    // The limit counts the whole text: "Lockpicking *missed*" is 11 + 1 + 8 = 20 characters and
    // stays, "Trap-setting *missed*" is 12 + 1 + 8 = 21 and shrinks to the outcome alone. Skill
    // 330 has no entry that sets a text.
    const Case cases[] = {
        {329, 5, "Search *seen*"},
        {329, 1, ""},
        {1529, 1, "Lockpicking *met*"},
        {329, 3, "Search *found*"},
        {1531, 3, "Trap-setting *found*"},
        // 20 characters keep the skill, 21 drop it.
        {1529, 0, "Lockpicking *missed*"},
        {1531, 0, "*missed*"},
        {1529, 2, ""},
        {1531, 4, ""},
        {329, 6, ""},
        {330, 0, ""},
    };
    for (const Case& c : cases) {
        // Clears what the case before left, or an expected empty text would fail on old words.
        m_app->GetGameObject(kVell)->AsClientObject()->SetOverheadText(CExoText());
        // The roll is 10 + 0 against 10 in every case, so the differing words come from the kind
        // and not from comparing numbers.
        Show(9, Body().Id(kNess).Id(kVell).U32(c.skill).U8(10).I8(0).U8(10).Bool(false).U8(c.kind).U32(1519));
        EXPECT_EQ(Overhead(kVell), c.overhead) << c.skill << " kind " << static_cast<int>(c.kind);
    }
    // The last text set is the last line shown over the object, for 5 s.
    const CQVCObject& shown = *m_app->GetGameObject(kVell)->AsClientObject();
    EXPECT_EQ(shown.GetOverheadTextMs(), CQVCObject::kOverheadTextMs);
    // back() on an empty list is undefined, so the test has to stop here if nothing was added.
    ASSERT_FALSE(shown.GetFloatingTexts().empty());
    // The last case that sets a text is skill 1531 with kind 0. The four after it add none, and
    // clearing the overhead text leaves this list alone.
    EXPECT_STREQ(shown.GetFloatingTexts().back().text.GetChars(), "*missed*");
    EXPECT_FLOAT_EQ(shown.GetFloatingTexts().back().duration, 5.0f);
    // An object the client lacks gets nothing, and nothing breaks.
    EXPECT_TRUE(Show(9, Body().Id(kNess).Id(kGone).U32(329).U8(10).I8(0).U8(10).Bool(false).U8(5).U32(0)).result);
}

// The return value tells the caller whether anything was added, which matters where a line is put
// together from optional parts.
TEST_F(ClientFeedbackTextTest, AValueTextIsAppendedOnlyForAValue)
{
    CExoText text("Hits:");
    // Zero counts as no value: the result is false and the text stays as it was.
    EXPECT_FALSE(m_message->AppendValueText(0, 42338, text));
    EXPECT_STREQ(text.GetChars(), "Hits:");
    // Negative numbers are values like any other. Text 42338 is " a<CUSTOM0>", so " a-3" is added,
    // and the blank that separates the parts comes from the text itself.
    EXPECT_TRUE(m_message->AppendValueText(-3, 42338, text));
    EXPECT_TRUE(m_message->AppendValueText(12, 42339, text));
    EXPECT_STREQ(text.GetChars(), "Hits: a-3 b12");
}

// The other tests write the bodies by hand. This one takes them from the server's own sender, so a
// change of layout on one side only is caught here.
TEST_F(ClientFeedbackTextTest, TheServersAttackReportsReachTheLogWithTheValuesItSent)
{
    CQVMessageData data;
    // Server ids; by the time the line is made they have to be the client ids of Ness and Vell.
    data.SetObjectId(0, 0x10);
    data.SetObjectId(1, 0x11);
    // Slot 0 holds the result, where 2 is a hit, and slots 2 to 4 the three numbers shown as
    // 6/4/1. Slot 1 is not set, and no feat appears in the line.
    data.SetInt(0, 2);
    data.SetInt(2, 6);
    data.SetInt(3, 4);
    data.SetInt(4, 1);
    ASSERT_TRUE(Core().GetMessageObject()->SendFeedbackMessage(Player().GetPlayerId(), 18, &data, 0));
    CQVMessageData damage;
    // The slots have the numbers of the entries in the report: 5 gives 2 ion, 12 gives 4 soul and
    // 14 the total of 6.
    damage.SetInt(5, 2);
    damage.SetInt(12, 4);
    damage.SetInt(14, 6);
    ASSERT_TRUE(Core().GetMessageObject()->SendFeedbackMessage(Player().GetPlayerId(), 23, &damage, 0));
    std::vector<std::string> lines;
    // Both reports were queued before the first is taken, so the expected lines also check that
    // they arrive in the order sent.
    for (const auto& message : m_client.Take(CQVSMessage::kMajorClientSideMessage)) {
        Body body;
        // Copies the body byte by byte without reading it, since Show only needs the raw bytes and
        // adds the record's head again.
        for (const std::uint8_t byte : message.body) {
            body.U8(byte);
        }
        const Shown shown = Show(message.minor, body);
        EXPECT_TRUE(shown.result);
        lines.insert(lines.end(), shown.lines.begin(), shown.lines.end());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Ness strikes Vell. hit 6/4/1", "6 = 4 soul + 2 ion"}));
}

} // namespace
