// What the fuzz targets of the file-format readers share: each input becomes
// the one file "input.<extension>" of the fuzz folder, which is a directory
// source of a resource manager, so that a holder bound to "input" reads it
// as the engine reads its resources. The holder is made afresh for every
// input; its resource is deleted with it, so the next input is read anew.
#pragma once

#include <cstdint>
#include <string>

#include "ArchiveFuzzing.h"
#include "resources/CExoResourceManager.h"

namespace FormatReaderFuzzing {

// The manager's budget is far above any input.
inline constexpr std::int64_t kBudget = 256 * 1024 * 1024;
inline constexpr const char* kInputName = "input";

// Call from LLVMFuzzerInitialize.
inline void SetUp()
{
    ArchiveFuzzing::SetUp();
    static CExoResourceManager manager(kBudget);
    SetExoResourceManager(&manager);
}

// Replaces the folder's files by the input (alone, unless replaceAll is
// clear); the folder becomes a source the first time, so a target that
// writes files of its own beside the input writes them every time.
inline void UseInput(const char* extension, const std::uint8_t* data, std::size_t size,
                     bool replaceAll = true)
{
    const std::string name = std::string(kInputName) + "." + extension;
    if (replaceAll) {
        ArchiveFuzzing::WriteOnly(name, data, size);
    } else {
        ArchiveFuzzing::Write(name, data, size);
    }
    static const bool added = GetExoResourceManager()->AddDirectorySource("FUZZ:");
    (void)added;
}

// Every byte of a region the reader handed out is read.
inline void Touch(const std::uint8_t* bytes, std::int64_t size)
{
    volatile std::uint8_t sum = 0;
    for (std::int64_t i = 0; bytes != nullptr && i < size; ++i) {
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    }
}

} // namespace FormatReaderFuzzing
