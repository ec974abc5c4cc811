// Seeds of the cloud-archive fuzz target: small save-folder archives, one
// with a folder entry and one with a name from Windows.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "datatools/ZipBuilder.h"

namespace {

std::string ArchiveBytes(const std::vector<DataTools::ZipEntry>& entries)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("zerun-cloud-seed-" + std::to_string(getpid()) + ".zip");
    if (!DataTools::BuildZip(path.string(), entries))
        return std::string();
    std::ifstream input(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(input), {});
    input.close();
    std::filesystem::remove(path);
    return bytes;
}

std::vector<std::string> CloudArchiveSeeds()
{
    return {
        ArchiveBytes({{"savegame.sav", "GFF V3.2 save game"},
                      {"screen.tga", std::string(64, '\0')}}),
        ArchiveBytes({{"sub/", ""}, {"sub/partytable.res", "party"}}),
        ArchiveBytes({{"sub\\globalvars.res", "globals"}}),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("cloud_archive", CloudArchiveSeeds);
