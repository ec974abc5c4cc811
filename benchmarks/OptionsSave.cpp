// The client options' save: every option written into the player's settings
// file in one rewrite, beside writing the file's bytes once the way the
// engine replaces any file (a temporary copy on the disk, renamed into
// place). Building the entries and keeping the file's other lines must cost
// less than the write itself. A plain write of the bytes into the same file,
// with no copy and no wait for the disk, is shown beside them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BenchmarkSupport.h"
#include "client/CQVClientOptions.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/FileUtilities.h"

namespace {

// The settings file lives in the application's data folder: a private one
// here, so that the player's own file is left alone.
const std::filesystem::path kDataHome =
    std::filesystem::temp_directory_path() / ("zel-bench-options-" + std::to_string(getpid()));
[[maybe_unused]] const int kDataHomeSet = setenv("XDG_DATA_HOME", kDataHome.c_str(), 1);

std::filesystem::path SettingsPath()
{
    char path[Zel::kMaxPathBuffer];
    Zel::TranslateWindowsPathChecked(kSettingsFileName, path, sizeof path);
    return path;
}

// A file as the game leaves it: the start-up's keys beside the options.
void WriteStartingFile()
{
    std::filesystem::create_directories(SettingsPath().parent_path());
    std::ofstream(SettingsPath(), std::ios::binary)
        << "\n[Graphics Options]\nWidth=1600\nHeight=1200\nRefreshRate=60\nEnableHardwareMouse=1\n"
           "\n[Sound Options]\nSound Init=0\nNumber 2D Voices=24\nNumber 3D Voices=16\n"
           "\n[Keymapping]\nCAMERA_LEFT=12\nCAMERA_RIGHT=13\n";
}

void BM_OptionsSave(benchmark::State& state)
{
    WriteStartingFile();
    CQVClientOptions options;
    for (auto _ : state) {
        options.brightness = static_cast<std::uint8_t>(options.brightness ^ 1);
        if (options.Save() != 1) {
            state.SkipWithError("the options were not saved");
            break;
        }
    }
}

// The bytes a save leaves in the file.
std::string SavedBytes()
{
    WriteStartingFile();
    CQVClientOptions().Save();
    std::ifstream saved(SettingsPath(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    const bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return file != nullptr && std::fclose(file) == 0 && written;
}

void BM_WriteBytesOnce(benchmark::State& state)
{
    const std::string bytes = SavedBytes();
    const std::string target = SettingsPath().string() + ".copy";
    const std::string temporary = target + kTemporaryFileSuffix;
    for (auto _ : state) {
        if (!ReplaceWithTemporaryCopy(temporary, target, WriteBytes(temporary, bytes))) {
            state.SkipWithError("the bytes were not written");
            break;
        }
    }
}

void BM_WriteBytesPlain(benchmark::State& state)
{
    const std::string bytes = SavedBytes();
    const std::string target = SettingsPath().string() + ".copy";
    for (auto _ : state) {
        if (!WriteBytes(target, bytes)) {
            state.SkipWithError("the bytes were not written");
            break;
        }
    }
    std::filesystem::remove_all(kDataHome);
}

} // namespace

BENCHMARK(BM_OptionsSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteBytesOnce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteBytesPlain)->Unit(benchmark::kMicrosecond);

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"options save within 2x of writing its bytes once",
     Bench::TimeWithin("BM_WriteBytesOnce", "BM_OptionsSave", 2.0)},
});

ZEL_BENCHMARK_MAIN()
