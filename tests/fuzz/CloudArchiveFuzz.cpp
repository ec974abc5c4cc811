// Fuzzes the unpacking of cloud archives. Each input is written as an
// archive and unpacked into an empty folder inside a private work folder;
// whatever is accepted must land inside that folder, and the unpacked bytes
// must stay within the limit. Log lines for refused archives go nowhere.
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ZipArchive.h"

namespace {

namespace fs = std::filesystem;

// Small limits, so an input that packs a large entry is cut off quickly.
constexpr Zel::UnzipLimits kLimits = {1 << 20, 64};

fs::path& WorkFolder()
{
    static fs::path folder;
    return folder;
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void DropLogLine(void*, int, SDL_LogPriority, const char*)
{
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SDL_LogSetOutputFunction(&DropLogLine, nullptr);
    WorkFolder() = fs::temp_directory_path() / ("zerun-cloud-fuzz-" + std::to_string(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path& work = WorkFolder();
    fs::remove_all(work);
    fs::create_directories(work / "out");
    const fs::path archive = work / "cloud.zip";
    std::ofstream(archive, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Zel::UnzipArchive(archive, work / "out", kLimits);

    std::uintmax_t written = 0;
    for (const auto& entry : fs::directory_iterator(work))
        Require(entry.path() == archive || entry.path() == work / "out");
    for (const auto& entry : fs::recursive_directory_iterator(work / "out")) {
        Require(!entry.is_symlink());
        if (entry.is_regular_file())
            written += entry.file_size();
    }
    Require(written <= kLimits.maxTotalBytes);
    fs::remove_all(work);
    return 0;
}
