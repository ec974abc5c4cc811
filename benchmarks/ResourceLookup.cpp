// Finding a resource by name and type in a key file source of 1,000, 10,000
// and 100,000 keys: each source is a hash table kept at most half full, so
// the time of a look-up should not grow with the number of keys beyond what a
// larger table costs in cache misses. A name that is absent walks the run of
// occupied slots from its start slot to the next free one. Both benchmarks
// look up as many names as there are keys, in the same scattered order, as
// one name alone measures only its own run and a few names stay in the
// cache.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "datatools/Archives.h"
#include "datatools/DataFolder.h"
#include "resources/CExoResourceManager.h"

namespace {

constexpr const char* kFolder = "{kTemporaryFolderType}\\zel-bench-lookup";
constexpr std::uint16_t kTypeTxt = 10;
// A DAK file's entries are addressed by 14 bits of a resource id.
constexpr int kEntriesPerDataFile = 16000;
// Look-ups step through the names by a prime, so that consecutive look-ups
// land in unrelated slots.
constexpr int kNameStride = 7919;

std::string NameOf(const char* prefix, int index)
{
    char name[16];
    std::snprintf(name, sizeof name, "%s%06d", prefix, index);
    return name;
}

// A manager with one key file source of keyCount keys, made once per count.
class KeyFileSource {
public:
    explicit KeyFileSource(int keyCount)
    {
        std::vector<DataTools::KeyDataFile> dataFiles;
        for (int first = 0; first < keyCount; first += kEntriesPerDataFile) {
            DataTools::KeyDataFile dataFile;
            dataFile.path = "data" + std::to_string(dataFiles.size()) + ".dak";
            for (int i = first; i < keyCount && i < first + kEntriesPerDataFile; ++i) {
                dataFile.entries.push_back({NameOf("res", i), kTypeTxt, "x"});
            }
            dataFiles.push_back(std::move(dataFile));
        }
        const DataTools::KeyFileSet set = DataTools::BuildKeyFileSet(dataFiles);
        std::string error;
        DataTools::WriteDataFile(m_folder.Path() / "chitin.key", set.key, &error);
        for (std::size_t i = 0; i < dataFiles.size(); ++i) {
            DataTools::WriteDataFile(m_folder.Path() / dataFiles[i].path, set.dataFiles[i],
                                     &error);
        }
        m_manager = std::make_unique<CExoResourceManager>(std::int64_t{64} * 1024 * 1024);
        m_loaded = m_manager->AddKeyFileSource("BENCH:chitin");
        for (int i = 0; i < keyCount; ++i) {
            m_names.emplace_back(NameOf("res", i).c_str());
        }
        for (int i = 0; i < keyCount; ++i) {
            m_absentNames.emplace_back(NameOf("gone", i).c_str());
        }
    }

    bool IsLoaded() const { return m_loaded; }
    const CExoResourceManager& Manager() const { return *m_manager; }
    const std::vector<CResName>& Names() const { return m_names; }
    const std::vector<CResName>& AbsentNames() const { return m_absentNames; }

private:
    Bench::BenchFolder m_folder{kFolder};
    std::unique_ptr<CExoResourceManager> m_manager;
    std::vector<CResName> m_names;
    std::vector<CResName> m_absentNames;
    bool m_loaded = false;
};

void BM_LookUpKey(benchmark::State& state)
{
    const int keyCount = static_cast<int>(state.range(0));
    const KeyFileSource source(keyCount);
    if (!source.IsLoaded()) {
        state.SkipWithError("the key file source could not be added");
        return;
    }
    const std::vector<CResName>& names = source.Names();
    int index = 0;
    for (auto _ : state) {
        const bool found = source.Manager().HasResource(names[index], kTypeTxt);
        benchmark::DoNotOptimize(found);
        index = (index + kNameStride) % keyCount;
    }
    state.SetItemsProcessed(state.iterations());
}

// A name no source holds is the longest search: every table is probed.
void BM_LookUpMissingKey(benchmark::State& state)
{
    const int keyCount = static_cast<int>(state.range(0));
    const KeyFileSource source(keyCount);
    if (!source.IsLoaded()) {
        state.SkipWithError("the key file source could not be added");
        return;
    }
    const std::vector<CResName>& names = source.AbsentNames();
    int index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(source.Manager().HasResource(names[index], kTypeTxt));
        index = (index + kNameStride) % keyCount;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_LookUpKey)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_LookUpMissingKey)->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace

// The goals, printed beside the figures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a present name among 100,000 keys within 2x of among 1,000",
     Bench::TimeWithin("BM_LookUpKey/1000", "BM_LookUpKey/100000", 2.0)},
    {"an absent name among 100,000 keys within 2x of among 1,000",
     Bench::TimeWithin("BM_LookUpMissingKey/1000", "BM_LookUpMissingKey/100000", 2.0)},
});

ZEL_BENCHMARK_MAIN()
