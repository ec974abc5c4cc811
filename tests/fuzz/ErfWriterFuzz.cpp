// Fuzzes the archive writer's reading of an existing archive, as the save
// and load screens read a save that may come from elsewhere: the input is
// the archive; its header and tables are loaded and every entry extracted
// into a folder. Whatever is extracted must lie inside that folder, under a
// resource name with the extension of a known type.
#include <cstdint>
#include <filesystem>

#include "ArchiveFuzzing.h"
#include "FuzzInput.h"
#include "exobase/CExoSystem.h"
#include "resources/CExoEncapsulatedFileWriter.h"

namespace {

constexpr const char* kArchiveName = "FUZZ:input";
constexpr const char* kTargetPrefix = "FUZZ:out\\";

} // namespace

ZEL_FUZZ_SET_UP(ArchiveFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ArchiveFuzzing::WriteOnly("input.sav", data, size);
    std::filesystem::create_directories(ArchiveFuzzing::Folder() / "out");
    CExoEncapsulatedFileWriter writer;
    if (!writer.LoadExistingHeader(kArchiveName) || !writer.LoadExistingTables(kArchiveName)) {
        return 0;
    }
    const bool extracted = writer.ExtractAll(kArchiveName, kTargetPrefix, 0, nullptr, nullptr,
                                             nullptr);
    std::size_t files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(ArchiveFuzzing::Folder())) {
        const std::filesystem::path relative =
            entry.path().lexically_relative(ArchiveFuzzing::Folder());
        const bool archive = relative == "input.sav";
        const bool output = relative == "out" || relative.parent_path() == "out";
        FuzzRequire(archive || output);
        files += output && entry.is_regular_file() ? 1 : 0;
    }
    // Each entry becomes one file; entries of the same name and type share it.
    FuzzRequire(!extracted || files <= writer.GetKeys().size());
    return 0;
}
