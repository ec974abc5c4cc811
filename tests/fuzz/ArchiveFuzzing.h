// What the fuzz targets of the archive readers share. Each input becomes a
// file in a private folder (alias "FUZZ") that a key table is built from, as
// the resource manager would; whatever the table accepts is then read back,
// entry by entry, so that every offset and size the reader let through is
// used. Warnings for refused files go nowhere: the program's home is a
// private folder (in memory where the system allows) whose warnings log is
// the null device, and the standard output is closed.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "exobase/CExoLog.h"
#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"
#include "resources/CExoKeyTable.h"
#include "resources/CExoPackedDiskFile.h"
#include "resources/CExoResourceImageFile.h"

namespace ArchiveFuzzing {

inline constexpr const char* kFolder = "{kApplicationSupportFolderType}\\fuzz";
// The table number every input's table is built under.
inline constexpr std::uint32_t kTableNumber = 1;
// Entries are read up to this size; a compressed entry may claim any size.
inline constexpr std::uint32_t kMaxReadSize = 1 << 20;

inline std::filesystem::path& Folder()
{
    static std::filesystem::path folder;
    return folder;
}

inline std::filesystem::path DevicePath(const char* name)
{
    char path[Zel::kMaxPathBuffer];
    return Zel::TranslateWindowsPathChecked(name, path, sizeof(path)) ? path : "";
}

// Where a run's home is made: the temporary folder that TMPDIR names, else
// the system's memory-backed folder where there is one, else the temporary
// folder. Targets write every input's files afresh; on a disk busy with
// other work, a world target waited on its writes for most of an input.
inline std::filesystem::path HomeParent()
{
    if (std::getenv("TMPDIR") == nullptr && access("/dev/shm", W_OK | X_OK) == 0) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

inline void RemoveHome()
{
    std::error_code ignored;
    std::filesystem::remove_all(std::getenv("HOME"), ignored);
}

// A home of its own made anew, removed at exit: a run that ended without
// its exit handlers (a crash, a time-out) leaves its folder behind, and a
// later process given the same id must not find that one's files.
inline void UsePrivateHome()
{
    std::string pattern = (HomeParent() / "zerun-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("fuzz set-up");
        std::abort();
    }
    const std::filesystem::path home = pattern;
    std::filesystem::create_directories(home / "data");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    std::atexit(RemoveHome);
}

// Call from LLVMFuzzerInitialize, before anything else of the engine.
inline void SetUp()
{
    UsePrivateHome();
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::perror("fuzz set-up");
    }

    static CExoSystem system;
    SetExoSystem(&system);
    system.GetPathAliases().AddAlias("FUZZ", kFolder);
    Folder() = DevicePath(kFolder);
    std::filesystem::create_directories(Folder());
    const std::filesystem::path log = DevicePath(kWarningsLogFileName);
    std::filesystem::create_directories(log.parent_path());
    std::filesystem::create_symlink("/dev/null", log);
}

// Replaces the folder's files by this one; name is relative to the folder.
inline void WriteOnly(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        std::filesystem::remove_all(entry.path());
    }
    std::filesystem::create_directories((Folder() / name).parent_path());
    std::ofstream(Folder() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void Write(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    std::filesystem::create_directories((Folder() / name).parent_path());
    std::ofstream(Folder() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void ReadEntries(CExoPackedFile& file, std::uint32_t count)
{
    std::vector<std::uint8_t> buffer;
    file.AcquireFile();
    for (std::uint32_t index = 0; index < count; ++index) {
        const auto id = static_cast<std::int32_t>(index);
        buffer.resize(std::min(file.GetEntrySize(id), kMaxReadSize));
        file.ReadEntry(id, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
    }
    file.ReleaseFile();
}

// Reads the start of every entry of every packed file of the table.
inline void ReadEveryEntry(const CExoKeyTable& table)
{
    for (int i = 0; i < table.GetPackedFileCount(); ++i) {
        CExoPackedFile* file = table.GetPackedFile(i);
        if (const auto* disk = dynamic_cast<const CExoPackedDiskFile*>(file)) {
            ReadEntries(*file, disk->GetEntryCount());
        } else if (const auto* image = dynamic_cast<const CExoResourceImageFile*>(file)) {
            for (const CExoResourceImageFile::KeyRecord& record : image->GetKeyRecords()) {
                table.LookUpKey(record.name, static_cast<std::uint16_t>(record.type));
            }
            ReadEntries(*file, static_cast<std::uint32_t>(image->GetKeyRecords().size()));
        }
    }
}

} // namespace ArchiveFuzzing

// Defines the target's libFuzzer start-up as a call of setUp, the shared
// set-up it needs (ArchiveFuzzing::SetUp or FormatReaderFuzzing::SetUp).
#define ZEL_FUZZ_SET_UP(setUp)                                                                     \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                                             \
    {                                                                                              \
        setUp();                                                                                   \
        return 0;                                                                                  \
    }
