// The client's attack damage reports: 10,000 reports of the client-side
// message family's minor 23 handed to the client's message entry, each
// turned into its line of the feedback log, beside setting the same tokens
// and fetching and expanding the same talk-table strings directly. The
// reports cost at most three times the strings (the goal printed with the
// figures).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "datatools/TlkBuilder.h"
#include "exobase/CExoText.h"
#include "gui/CQVGuiInGameDirector.h"
#include "resources/CTlkTable.h"

namespace {

constexpr int kReports = 10000;

// The report's values: blunt 5, ion 3 and a bolt of 2, 10 in all, with a
// power bonus, a sneak attack and a multiplier.
constexpr std::int32_t kValues[28] = {5, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 2, 0, 10,
                                      0, 1, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0};

const std::vector<std::pair<std::uint32_t, std::string>> kTexts = {
    {1423, "<CUSTOM0> impact"},        {1441, "<CUSTOM0> ion"},     {1448, "<CUSTOM0> bolt"},
    {42150, "Damage <CUSTOM0>: <CUSTOM1>"}, {42154, "power <CUSTOM0>"}, {42155, "sneak <CUSTOM0>"},
    {42386, "x<CUSTOM0> "},
};

// The talk table of the report's texts, in the benchmark's folder.
class FeedbackTexts {
public:
    FeedbackTexts() : m_folder("C:\\zelbench\\feedback")
    {
        DataTools::TlkFileSpec spec;
        for (const auto& [stringRef, text] : kTexts) {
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

std::vector<std::uint8_t> DamageReport()
{
    std::vector<std::uint8_t> record = {'P', 18, 23};
    for (const std::int32_t value : kValues) {
        for (int shift = 0; shift < 32; shift += 8) {
            record.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
        }
    }
    return record;
}

void BM_StringsDirectly(benchmark::State& state)
{
    FeedbackTexts texts;
    CTlkTable& table = texts.m_table;
    std::size_t length = 0;
    for (auto _ : state) {
        for (int report = 0; report < kReports; ++report) {
            table.StoreCustomToken(0, CExoText(5));
            CExoText list = texts.m_app.GetTlkString(1423);
            table.StoreCustomToken(0, CExoText(3));
            list = list + " + " + texts.m_app.GetTlkString(1441);
            table.StoreCustomToken(0, CExoText(2));
            list = texts.m_app.GetTlkString(1448) + " + " + list;
            table.StoreCustomToken(0, CExoText(1));
            list = list + " " + texts.m_app.GetTlkString(42154);
            table.StoreCustomToken(0, CExoText(2));
            list = list + " + " + texts.m_app.GetTlkString(42155);
            table.StoreCustomToken(0, CExoText(1));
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
    if (log.empty() || log.back().text != "Damage x1 10: 2 bolt + 5 impact + 3 ion power 1 + sneak 2") {
        state.SkipWithError("the report's line is not the expected one");
    }
}
BENCHMARK(BM_DamageReports)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"10,000 attack damage reports within 3x of fetching and expanding their strings directly",
     Bench::TimeWithin("BM_StringsDirectly", "BM_DamageReports", 3.0)},
});

ZEL_BENCHMARK_MAIN()
