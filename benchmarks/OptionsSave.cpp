// The client options' save: every option written into the player's settings
// file in one rewrite, beside writing the file's bytes once to a file of
// their own. Building the entries, keeping the file's other lines and
// replacing the file through a temporary copy must cost less than twice the
// plain write.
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

void BM_WriteBytesOnce(benchmark::State& state)
{
    WriteStartingFile();
    CQVClientOptions().Save();
    std::ifstream saved(SettingsPath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    const std::filesystem::path copy = SettingsPath().string() + ".copy";
    for (auto _ : state) {
        std::FILE* file = std::fopen(copy.c_str(), "w");
        const bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (file == nullptr || std::fclose(file) != 0 || !written) {
            state.SkipWithError("the bytes were not written");
            break;
        }
    }
    std::filesystem::remove_all(kDataHome);
}

} // namespace

BENCHMARK(BM_OptionsSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteBytesOnce)->Unit(benchmark::kMicrosecond);

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"options save within 2x of writing its bytes once",
     Bench::TimeWithin("BM_WriteBytesOnce", "BM_OptionsSave", 2.0)},
});

ZEL_BENCHMARK_MAIN()
