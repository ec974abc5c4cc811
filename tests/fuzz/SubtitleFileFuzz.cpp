// Fuzzes the subtitle file reader: an input is the text file beside a movie,
// loaded and then asked which lines show at a few times. The reader prints
// every line, so the standard output goes nowhere.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/movie/MovieSubtitles.h"

namespace {

std::string& MoviePath()
{
    static std::string path;
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("LANGUAGE", "en", 1);
    std::freopen("/dev/null", "w", stdout);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zerun-subtitle-fuzz";
    std::filesystem::create_directories(folder);
    MoviePath() = (folder / "input.bik").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(MoviePath() + ".sub.txt", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const Zel::SubtitleSet set = Zel::LoadSubtitles(MoviePath().c_str());
    for (const double seconds : {0.5, 5.5, 61.0, 3600.5})
        Zel::SubtitlesAt(set, seconds);
    return 0;
}
