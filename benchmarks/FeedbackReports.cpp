// The client's attack damage reports: 10,000 reports of the client-side
// message family's minor 23 handed to the client's message entry, each
// turned into its line of the feedback log, beside setting the same tokens
// and fetching and expanding the same talk-table strings directly. The
// reports cost at most three times the strings (the goal printed with the
// figures).
//
// The general feedback reports: 10,000 lines of 20 feedback numbers, each
// with its record's names, numbers and texts, beside writing the same
// tokens and expanding the same strings fetched beforehand; within 1.5
// times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "datatools/TlkBuilder.h"
#include "exobase/CExoText.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "resources/CTlkTable.h"
#include "server/commands/CQVMessageData.h"

namespace {

// Measures what the client adds when it turns reports into feedback lines, in two pairs of
// benchmarks. Each benchmark builds its own small talk table on disk, installs it and connects a
// director whose log collects the lines. The baselines store tokens and expand strings by hand,
// while their counterparts go through the client's message entry or its feedback call and then
// compare the log's last line with the expected text. An iteration covers the same number of
// reports in both halves of a pair, so their times can be divided directly.
constexpr int kReports = 10000;

// The report's values: blunt 5, ion 3 and a bolt of 2, 10 in all, with a
// power bonus, a sneak attack and a multiplier.
constexpr std::int32_t kValues[28] = {5, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 2, 0, 10,
                                      0, 1, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0};

// String numbers and their texts, in no particular order. The expected lines in the benchmarks are
// spelled from these texts, so a change of wording here has to be carried over there.
const std::vector<std::pair<std::uint32_t, std::string>> kTexts = {
    {1423, "<CUSTOM0> impact"},        {1441, "<CUSTOM0> ion"},     {1448, "<CUSTOM0> bolt"},
    {42150, "Damage <CUSTOM0>: <CUSTOM1>"}, {42154, "power <CUSTOM0>"}, {42155, "sneak <CUSTOM0>"},
    {42386, "x<CUSTOM0> "},
    {0, "<CUSTOM0> and <CUSTOM1>"},    {1436, "level <CUSTOM0>"},   {1426, "<CUSTOM0> stumbles"},
    {1425, "<CUSTOM0> hides"},          {1424, "<CUSTOM0> waits"},   {1479, "<CUSTOM0> is stunned"},
    {1480, "<CUSTOM0> is slowed"},      {1449, "Got <CUSTOM0>"},     {1450, "Lost <CUSTOM0>"},
    {1454, "<CUSTOM0> heals <CUSTOM1>"}, {1455, "<CUSTOM0> drains <CUSTOM1>"},
    {1456, "<CUSTOM0>: <CUSTOM1> of <CUSTOM2>"}, {1457, "<CUSTOM0>: <CUSTOM1>/<CUSTOM2>"},
    {42438, "<CUSTOM0> credits"},      {1493, "<CUSTOM0> parts"},   {1494, "<CUSTOM0> spikes"},
    {1495, "<CUSTOM0> mends <CUSTOM1>"}, {1031, "<CUSTOM0> pays <CUSTOM1>"},
};

// The 20 feedback numbers of the general reports, each with its string and
// where its tokens come from: the creature's name, integer 0 or 1, text 0.
enum class Piece { Name, Int0, Int1, Text0 };
// The position of a piece in tokens is the token slot it fills: {Int1, Int0} with "<CUSTOM0> and
// <CUSTOM1>" gives "12 and 7". The stringRef serves the baseline; the client is given the number
// alone.
struct GeneralLine {
    std::int32_t number;
    std::uint32_t stringRef;
    std::vector<Piece> tokens;
};
// The order counts: 10,000 reports are an exact multiple of the 20 entries, so the last report
// uses the last entry, whose line BM_GeneralLines checks.
const std::vector<GeneralLine> kGeneralLines = {
    {1, 1436, {Piece::Int0}},   {31, 1426, {Piece::Name}},   {38, 1425, {Piece::Name}},
    {44, 1424, {Piece::Name}},  {125, 1479, {Piece::Name}},  {126, 1480, {Piece::Name}},
    {50, 1449, {Piece::Text0}}, {51, 1450, {Piece::Text0}},  {63, 1454, {Piece::Name, Piece::Int0}},
    {64, 1455, {Piece::Name, Piece::Int0}},
    {66, 1456, {Piece::Name, Piece::Int0, Piece::Int1}},  {67, 1457, {Piece::Name, Piece::Int0, Piece::Int1}},
    {71, 0, {Piece::Int1, Piece::Int0}},  {143, 42438, {Piece::Int0}},  {148, 1493, {Piece::Int0}},
    {149, 1494, {Piece::Int0}}, {151, 1495, {Piece::Name, Piece::Int0}},  {228, 1031, {Piece::Name, Piece::Int0}},
    {5, 0, {Piece::Int0, Piece::Name}},  {4, 0, {Piece::Name, Piece::Text0}},
};
constexpr ObjectId kReporter = 0x80000010u;
// The two integers differ, so a line with its tokens swapped reads differently.
constexpr std::int32_t kFirstInt = 7;
constexpr std::int32_t kSecondInt = 12;
constexpr const char* kReportText = "a coil of rope";

// The talk table of the report's texts, in the benchmark's folder.
class FeedbackTexts {
public:
    // Writes the table file, closes it so that its bytes are on disk, and then opens it through
    // the folder's alias. SetTlkTable replaces the current table and the destructor clears it, so
    // let one of these objects live at a time.
    FeedbackTexts() : m_folder("C:\\zelbench\\feedback")
    {
        DataTools::TlkFileSpec spec;
        for (const auto& [stringRef, text] : kTexts) {
            // Grows the list up to the wanted number and marks the gap as absent. The first text,
            // 1423, makes 1,424 entries of which one is filled; a later, smaller number such as 0
            // finds its slot already there.
            if (spec.entries.size() <= stringRef) {
                spec.entries.resize(stringRef + 1, {.absent = true});
            }
            spec.entries[stringRef] = {.text = text};
        }
        std::filesystem::create_directories(m_folder.Path());
        const std::string bytes = DataTools::BuildTlk(spec);
        std::FILE* const file = std::fopen((m_folder.Path() / "feedback.tlk").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        m_table.OpenFile("BENCH:feedback", 0);
        SetTlkTable(&m_table);
        m_app.GetCore()->inGameGuiDirector = &m_director;
    }
    // Unhooks the pointers before the members go. The director is declared last and so destroyed
    // first, while the app's core would still point to it.
    ~FeedbackTexts()
    {
        m_app.GetCore()->inGameGuiDirector = nullptr;
        SetTlkTable(nullptr);
    }

    Bench::BenchFolder m_folder;
    CTlkTable m_table;
    CClientExoApp m_app;
    CQVGuiInGameDirector m_director;
};

// Three header bytes and 28 values of four bytes make 115 bytes.
std::vector<std::uint8_t> DamageReport()
{
    std::vector<std::uint8_t> record = {'P', 18, 23};
    for (const std::int32_t value : kValues) {
        // Writes the low byte first: 10 becomes 0A 00 00 00. The cast to unsigned keeps the shift
        // well defined and free of sign bits for a negative value.
        for (int shift = 0; shift < 32; shift += 8) {
            record.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
        }
    }
    return record;
}

// Builds by hand the line the client makes of the damage report. A token has to be stored before
// its string is fetched, because GetTlkString expands the placeholders with what the slots hold at
// that moment.
void BM_StringsDirectly(benchmark::State& state)
{
    FeedbackTexts texts;
    CTlkTable& table = texts.m_table;
    std::size_t length = 0;
    for (auto _ : state) {
        for (int report = 0; report < kReports; ++report) {
            table.StoreCustomToken(0, CExoText(5));
            CExoText list = texts.m_app.GetTlkString(1423);
            // Slot 0 is reused for one part after another, which works because the earlier part is
            // already expanded text in list.
            table.StoreCustomToken(0, CExoText(3));
            list = list + " + " + texts.m_app.GetTlkString(1441);
            table.StoreCustomToken(0, CExoText(2));
            // The bolt part goes in front, giving "2 bolt + 5 impact + 3 ion".
            list = texts.m_app.GetTlkString(1448) + " + " + list;
            table.StoreCustomToken(0, CExoText(1));
            list = list + " " + texts.m_app.GetTlkString(42154);
            table.StoreCustomToken(0, CExoText(2));
            list = list + " + " + texts.m_app.GetTlkString(42155);
            table.StoreCustomToken(0, CExoText(1));
            // Gives "x1 10". It must be fetched while slot 0 still holds the multiplier, before
            // the prefix itself is stored there for the outer string.
            const CExoText prefix = texts.m_app.GetTlkString(42386) + "10";
            table.StoreCustomToken(0, prefix);
            table.StoreCustomToken(1, list);
            length += static_cast<std::size_t>(texts.m_app.GetTlkString(42150).Length());
        }
    }
    benchmark::DoNotOptimize(length);
}
BENCHMARK(BM_StringsDirectly)->Unit(benchmark::kMicrosecond);

void BM_DamageReports(benchmark::State& state)
{
    FeedbackTexts texts;
    CQVCMessage message(texts.m_app);
    const std::vector<std::uint8_t> record = DamageReport();
    for (auto _ : state) {
        for (int report = 0; report < kReports; ++report) {
            message.HandleServerMessage(record.data(), static_cast<std::uint32_t>(record.size()));
        }
    }
    const auto& log = texts.m_director.GetFeedbackLog();
    // Checked after timing, so a client that drops or misreads the report yields an error and not
    // a flattering figure. The total of 10 is 2 + 5 + 3.
    if (log.empty() || log.back().text != "Damage x1 10: 2 bolt + 5 impact + 3 ion power 1 + sneak 2") {
        state.SkipWithError("the report's line is not the expected one");
    }
}
BENCHMARK(BM_DamageReports)->Unit(benchmark::kMicrosecond);

// The client's creature the general reports name.
class NamedReporter {
public:
    // Puts a creature named "Ness" in the app's object table under the id the records carry, from
    // which the client gets the name. The creature is a member, so keep this object alive while
    // lines are shown and let it go before the app.
    explicit NamedReporter(CClientExoApp& app)
    {
        m_creature.SetObjectId(kReporter);
        m_creature.GetStats().SetFirstName(CExoText("Ness"));
        m_creature.AddToObjectTable(*app.GetObjectTable());
    }

private:
    CQVCCreature m_creature;
};

// The baseline leaves out the string fetch and the name lookup but still adds its lines to the
// log, as the client does. Report 30 takes entry 10 and becomes "Ness: 7 of 12".
void BM_GeneralLinesFromPrefetchedStrings(benchmark::State& state)
{
    FeedbackTexts texts;
    CTlkTable& table = texts.m_table;
    std::vector<CExoText> prefetched;
    for (const GeneralLine& line : kGeneralLines) {
        prefetched.push_back(table.GetText(line.stringRef));
    }
    const CExoText name("Ness");
    const CExoText text(kReportText);
    for (auto _ : state) {
        for (int report = 0; report < kReports; ++report) {
            const std::size_t index = static_cast<std::size_t>(report) % kGeneralLines.size();
            std::int32_t n = 0;
            for (const Piece piece : kGeneralLines[index].tokens) {
                switch (piece) {
                case Piece::Name: table.StoreCustomToken(n, name); break;
                case Piece::Int0: table.StoreCustomToken(n, CExoText(kFirstInt)); break;
                case Piece::Int1: table.StoreCustomToken(n, CExoText(kSecondInt)); break;
                case Piece::Text0: table.StoreCustomToken(n, text); break;
                }
                ++n;
            }
            // ExpandTokens works in place, so it gets a copy; expanding the prefetched string
            // itself would lose its placeholders for later reports.
            CExoText line = prefetched[index];
            table.ExpandTokens(line);
            texts.m_director.AddFeedbackMessage(line, 128, 0);
        }
    }
    benchmark::DoNotOptimize(texts.m_director.GetFeedbackLog().size());
}
BENCHMARK(BM_GeneralLinesFromPrefetchedStrings)->Unit(benchmark::kMicrosecond);

// Runs the same entries through the client, which has to find the string and the tokens from the
// feedback number and the record.
void BM_GeneralLines(benchmark::State& state)
{
    FeedbackTexts texts;
    const NamedReporter reporter(texts.m_app);
    CQVMessageData record;
    record.SetInt(0, kFirstInt);
    record.SetInt(1, kSecondInt);
    record.SetObjectId(0, kReporter);
    record.SetText(0, CExoText(kReportText));
    // The records are the caller's: each line's is made before the lines
    // are timed.
    std::vector<std::unique_ptr<CQVMessageData>> records(kReports);
    const CExoText noPrefix;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous pass moved these pointers away, so the vector is refilled before each pass;
        // a record is good for one call.
        for (std::unique_ptr<CQVMessageData>& copy : records) {
            copy = std::make_unique<CQVMessageData>();
            record.CopyTo(copy.get());
        }
        state.ResumeTiming();
        for (int report = 0; report < kReports; ++report) {
            const GeneralLine& line = kGeneralLines[static_cast<std::size_t>(report) % kGeneralLines.size()];
            texts.m_app.ShowFeedbackMessage(line.number, std::move(records[static_cast<std::size_t>(report)]),
                                            noPrefix);
        }
    }
    const auto& log = texts.m_director.GetFeedbackLog();
    // Entry 19 is number 4, with the name in slot 0 and the text in slot 1 of string 0.
    if (log.empty() || log.back().text != "Ness and a coil of rope") {
        state.SkipWithError("the last line is not the expected one");
    }
}
BENCHMARK(BM_GeneralLines)->Unit(benchmark::kMicrosecond);

} // namespace

// In TimeWithin the baseline comes first and the measured benchmark second; swapping them would
// turn the limit round.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"10,000 feedback lines of 20 numbers within 1.5x of formatting them from prefetched strings",
     Bench::TimeWithin("BM_GeneralLinesFromPrefetchedStrings", "BM_GeneralLines", 1.5)},
    {"10,000 attack damage reports within 3x of fetching and expanding their strings directly",
     Bench::TimeWithin("BM_StringsDirectly", "BM_DamageReports", 3.0)},
});

ZEL_BENCHMARK_MAIN()
