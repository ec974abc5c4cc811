// Reading every field of a field file of about 10 MB in place, and building
// and saving one, each beside the plain handling of the same bytes in the
// same run: copying or summing them, and writing them to a file the same
// safe way. Reading should stay within a small factor of the copy, since it
// uses the sections where they lie and allocates only for the values it
// returns.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "TouchBytes.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "resources/ReplacingDiskFile.h"

namespace {

constexpr const char* kFolder = "{kTemporaryFolderType}\\zel-bench-gff";
constexpr std::uint16_t kTypeUtc = 2027;
// About 270 bytes each: 40,000 items make a file of about 10 MB.
constexpr std::uint32_t kItemCount = 40000;

void WriteItems(CResGFF& gff)
{
    CResGFFStruct root;
    gff.CreateEmpty(root, "UTC ");
    CResGFFList items;
    gff.WriteList(items, root, "Items");
    CExoLocText name;
    name.SetString(0, "Lantern", 0);
    for (std::uint32_t i = 0; i < kItemCount; ++i) {
        CResGFFStruct item;
        gff.AppendListItem(item, items, i);
        gff.WriteUInt32(item, i, "Id");
        gff.WriteUInt8(item, static_cast<std::uint8_t>(i), "Kind");
        gff.WriteInt16(item, static_cast<std::int16_t>(i), "Hp");
        gff.WriteFloat(item, static_cast<float>(i) * 0.5f, "X");
        gff.WriteText(item, "item_tag_abc", "Tag");
        gff.WriteResName(item, CResName("lantern1"), "Res");
        gff.WriteVector(item, Vector{1.0f, 2.0f, 3.0f}, "Pos");
        gff.WriteQuaternion(item, Quaternion{}, "Turn");
        gff.WriteUInt64(item, std::uint64_t{i} << 20, "Stamp");
        gff.WriteLocText(item, name, "Name");
    }
}

// The saved file, its bytes and the engine objects that read it, made once.
class GffBenchFile {
public:
    GffBenchFile()
    {
        std::filesystem::create_directories(m_folder.Path());
        m_manager = std::make_unique<CExoResourceManager>(std::int64_t{256} * 1024 * 1024);
        SetExoResourceManager(m_manager.get());

        CResGFF written;
        WriteItems(written);
        written.SaveToFile("BENCH:items", kTypeUtc);
        std::ifstream file(m_folder.Path() / "items.utc", std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(file), {});
        m_manager->AddDirectorySource("BENCH:");
        m_gff = std::make_unique<CResGFF>(kTypeUtc, "UTC ", CResName("items"));
    }

    ~GffBenchFile()
    {
        m_gff.reset();
        SetExoResourceManager(nullptr);
    }

    const CResGFF& Gff() const { return *m_gff; }
    const std::vector<char>& Bytes() const { return m_bytes; }

    static GffBenchFile& Get()
    {
        static GffBenchFile file;
        return file;
    }

private:
    Bench::BenchFolder m_folder{kFolder};
    std::unique_ptr<CExoResourceManager> m_manager;
    std::vector<char> m_bytes;
    std::unique_ptr<CResGFF> m_gff;
};

// The labels of an item, as a loader reading item after item keeps them:
// each is looked up once per file. Made from plain texts, every read looks
// its text up (remembered by the label index, but each time).
template <typename Label>
struct ItemLabels {
    Label id{"Id"};
    Label kind{"Kind"};
    Label hp{"Hp"};
    Label x{"X"};
    Label tag{"Tag"};
    Label res{"Res"};
    Label pos{"Pos"};
    Label turn{"Turn"};
    Label stamp{"Stamp"};
    Label name{"Name"};
    Label missing{"Missing"};
};

template <typename Label>
void ReadEveryField(benchmark::State& state)
{
    const GffBenchFile& file = GffBenchFile::Get();
    const CResGFF& gff = file.Gff();
    if (!gff.IsLoaded()) {
        state.SkipWithError("the field file did not load");
        return;
    }
    char binary[4];
    for (auto _ : state) {
        const ItemLabels<Label> labels;
        CResGFFStruct root;
        gff.GetRootStruct(root);
        CResGFFList items;
        gff.ReadList(items, root, "Items");
        const std::uint32_t count = gff.GetListSize(items);
        std::uint64_t sum = 0;
        bool found = false;
        for (std::uint32_t i = 0; i < count; ++i) {
            CResGFFStruct item;
            gff.GetListItem(item, items, i);
            sum += gff.ReadUInt32(item, labels.id, found, 0);
            sum += gff.ReadUInt8(item, labels.kind, found, 0);
            sum += static_cast<std::uint64_t>(gff.ReadInt16(item, labels.hp, found, 0));
            sum += static_cast<std::uint64_t>(gff.ReadFloat(item, labels.x, found, 0.0f));
            sum += static_cast<std::uint64_t>(
                gff.ReadText(item, labels.tag, found, CExoText()).Length());
            sum += static_cast<std::uint64_t>(
                gff.ReadResName(item, labels.res, found, CResName()).CountChars());
            sum += static_cast<std::uint64_t>(gff.ReadVector(item, labels.pos, found, Vector()).z);
            sum += static_cast<std::uint64_t>(
                gff.ReadQuaternion(item, labels.turn, found, Quaternion()).w);
            sum += gff.ReadUInt64(item, labels.stamp, found, 0);
            sum += static_cast<std::uint64_t>(
                gff.ReadLocText(item, labels.name, found, CExoLocText()).GetStringCount());
            gff.ReadBinary(item, binary, sizeof binary, labels.missing, found, nullptr);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(file.Bytes().size()));
}

void BM_ReadEveryField(benchmark::State& state)
{
    ReadEveryField<CResGFFLabel>(state);
}

void BM_ReadEveryFieldByText(benchmark::State& state)
{
    ReadEveryField<const char*>(state);
}

// The baselines of reading: one pass over the same bytes, copying them or
// summing them as 32-bit words.
void BM_TouchBytes(benchmark::State& state)
{
    Bench::TouchBytes(state, GffBenchFile::Get().Bytes());
}

void BM_CopyBytes(benchmark::State& state)
{
    const std::vector<char>& bytes = GffBenchFile::Get().Bytes();
    std::vector<char> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

void BM_BuildAndSave(benchmark::State& state)
{
    const std::size_t size = GffBenchFile::Get().Bytes().size();
    for (auto _ : state) {
        CResGFF gff;
        WriteItems(gff);
        benchmark::DoNotOptimize(gff.SaveToFile("BENCH:built", kTypeUtc));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(size));
}

// The baseline of saving: the same bytes written through the same temporary
// file, sync and rename.
void BM_SaveBytes(benchmark::State& state)
{
    const std::vector<char>& bytes = GffBenchFile::Get().Bytes();
    for (auto _ : state) {
        ReplacingDiskFile output("BENCH:copied", kTypeUtc);
        const bool written = output.IsOpen() &&
                             output.GetFile().Write(bytes.data(), 1, bytes.size()) == bytes.size();
        benchmark::DoNotOptimize(output.Commit(written));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

BENCHMARK(BM_CopyBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TouchBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryFieldByText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndSave)->Unit(benchmark::kMillisecond);

} // namespace

// The goals, printed beside the figures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"reading every field within 20x of touching the bytes (a small factor: the reads use the file in place)",
     Bench::TimeWithin("BM_TouchBytes", "BM_ReadEveryField", 20.0)},
});

ZEL_BENCHMARK_MAIN()
