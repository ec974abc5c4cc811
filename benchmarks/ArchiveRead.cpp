// Reading every entry of a 64 MB ERF archive through the resource manager,
// beside reading the same bytes, in the same pieces, from a plain file: the
// archive's bookkeeping (look-up, buffer, file handling) should cost little
// next to the reading itself, within 1.5 times the plain reads.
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
#include "resources/CRes.h"
#include "resources/CResHelper.h"

namespace {

constexpr const char* kFolder = "{kTemporaryFolderType}\\zel-bench-archive";
constexpr std::uint16_t kTypeTxt = 10;
constexpr int kEntryCount = 1024;
constexpr std::size_t kEntrySize = 64 * 1024;
constexpr std::int64_t kBudget = std::int64_t{256} * 1024 * 1024;

std::string NameOf(int index)
{
    char name[16];
    std::snprintf(name, sizeof name, "entry%04d", index);
    return name;
}

using Holder = CResHelper<CRes, kTypeTxt>;

// The archive "BENCH:big.erf" and the plain file "big.bin" holding the same
// entry bytes one after the other, made once for the run.
class ArchiveFiles {
public:
    ArchiveFiles()
    {
        std::vector<DataTools::ArchiveEntry> entries;
        std::string plain;
        std::uint32_t seed = 1;
        for (int i = 0; i < kEntryCount; ++i) {
            std::string data(kEntrySize, '\0');
            for (char& byte : data) {
                seed = seed * 1103515245 + 12345;
                byte = static_cast<char>(seed >> 24);
            }
            plain += data;
            entries.push_back({NameOf(i), kTypeTxt, std::move(data)});
        }
        std::string error;
        DataTools::WriteDataFile(m_folder.Path() / "big.erf",
                                 DataTools::BuildErf({.entries = entries}), &error);
        DataTools::WriteDataFile(m_folder.Path() / "big.bin", plain, &error);
    }

    std::filesystem::path PlainFile() const { return m_folder.Path() / "big.bin"; }

private:
    Bench::BenchFolder m_folder{kFolder};
};

const ArchiveFiles& Files()
{
    static const ArchiveFiles files;
    return files;
}

void BM_ReadEveryArchiveEntry(benchmark::State& state)
{
    Files();
    CExoResourceManager manager(kBudget);
    SetExoResourceManager(&manager);
    if (!manager.AddArchiveSource("BENCH:big", CExoResourceManager::kPriorityAfterImages)) {
        state.SkipWithError("the archive could not be added");
        return;
    }
    std::vector<std::unique_ptr<Holder>> holders;
    for (int i = 0; i < kEntryCount; ++i) {
        holders.push_back(std::make_unique<Holder>());
        holders.back()->SetResName(NameOf(i).c_str());
    }
    for (auto _ : state) {
        for (const auto& holder : holders) {
            CRes* const resource = holder->GetRes();
            benchmark::DoNotOptimize(resource->Pin());
            resource->Unpin();
        }
        // Every read of the next pass starts from the archive again.
        while (manager.FreeReleasedResources()) {
        }
    }
    state.SetBytesProcessed(state.iterations() * kEntryCount * std::int64_t{kEntrySize});
    holders.clear();
    SetExoResourceManager(nullptr);
}

void BM_ReadThePlainFile(benchmark::State& state)
{
    std::FILE* const file = std::fopen(Files().PlainFile().c_str(), "rb");
    if (file == nullptr) {
        state.SkipWithError("the plain file could not be opened");
        return;
    }
    for (auto _ : state) {
        std::fseek(file, 0, SEEK_SET);
        // A buffer for each piece, kept until the pass ends, as the manager
        // keeps each released resource until the pass frees them.
        std::vector<std::unique_ptr<char[]>> pieces(kEntryCount);
        for (auto& piece : pieces) {
            piece.reset(new char[kEntrySize]);
            benchmark::DoNotOptimize(std::fread(piece.get(), 1, kEntrySize, file));
        }
    }
    std::fclose(file);
    state.SetBytesProcessed(state.iterations() * kEntryCount * std::int64_t{kEntrySize});
}

BENCHMARK(BM_ReadEveryArchiveEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThePlainFile)->Unit(benchmark::kMillisecond);

} // namespace

// The goals, printed beside the figures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"reading every archive entry within 1.5x of the plain file's reads",
     Bench::TimeWithin("BM_ReadThePlainFile", "BM_ReadEveryArchiveEntry", 1.5)},
});

ZEL_BENCHMARK_MAIN()
