// An output file that replaces its target only once it is complete: the
// field-file writer and the archive writer put saves, character files and
// module archives on disk through it. The bytes go to a temporary file
// beside the target; Commit syncs it and renames it over the target, so the
// target is only ever the old file or the whole new one, and a failed write
// leaves the previous save as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "exobase/CExoDiskFile.h"
#include "exobase/CExoText.h"

class ReplacingDiskFile {
public:
    // Opens the temporary copy of the aliased name with the type for
    // writing; test IsOpen.
    ReplacingDiskFile(const CExoText& aliasedName, std::uint16_t type);
    // A copy never committed is removed; the target stays as it was.
    ~ReplacingDiskFile();
    ReplacingDiskFile(const ReplacingDiskFile&) = delete;
    ReplacingDiskFile& operator=(const ReplacingDiskFile&) = delete;

    bool IsOpen() const;
    // The temporary copy; only valid while IsOpen.
    CExoDiskFile& GetFile() { return *m_file; }
    // Flushes and closes the copy and, when the caller wrote it completely,
    // puts it in place of the target. False, with the copy removed, when it
    // was not complete or could not be flushed, synced or renamed.
    bool Commit(bool complete);

private:
    std::unique_ptr<CExoDiskFile> m_file;
    std::string m_temporaryPath;
    std::string m_targetPath;
};
