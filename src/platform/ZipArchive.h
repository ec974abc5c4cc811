// Zip archives of whole folders, made and unpacked with minizip: the cloud
// saves pack a save folder into one archive and unpack an archive fetched
// from the cloud container into the saves folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Zel {

// An archive comes from outside the device, so what one may unpack is
// bounded: the bytes written over all entries, the number of entries and the
// length of an entry's name. A save folder holds a few files of a few
// megabytes; the bounds leave ample room above that.
constexpr std::uint64_t kMaxUnzipTotalBytes = 512ull * 1024 * 1024;
constexpr std::size_t kMaxUnzipEntries = 10000;
constexpr std::size_t kMaxZipEntryNameLength = 512;

struct UnzipLimits {
    std::uint64_t maxTotalBytes = kMaxUnzipTotalBytes;
    std::size_t maxEntries = kMaxUnzipEntries;
};

// True when an entry name stays inside the folder it is unpacked into: not
// empty, not longer than kMaxZipEntryNameLength, not absolute, and with no
// ':' and no ".." component ('\' counts as a separator, as archives made on
// Windows use it).
bool IsSafeZipEntryName(std::string_view name);

// Packs everything below folder into archivePath, each entry named by its
// path relative to folder; folders get entries of their own so empty ones
// survive, and symbolic links are left out so nothing outside the folder is
// packed. The archive is written to a temporary file beside archivePath and
// renamed over it only when complete, so a failure leaves an earlier archive
// as it was. False, with the reason in the log, on any failure.
bool ZipFolder(const std::filesystem::path& folder, const std::filesystem::path& archivePath);

// Unpacks archivePath into the existing folder destination, replacing files
// of the same names. Every entry is checked before anything is written: an
// archive with an unsafe name, an encrypted entry or more entries than the
// limit is refused whole, and unpacking stops when the bytes written pass
// the limit (declared sizes are not trusted). False, with the reason in the
// log, on refusal or failure; files written before a failure stay, so
// callers unpack into a folder of their own and keep it only on success.
bool UnzipArchive(const std::filesystem::path& archivePath,
                  const std::filesystem::path& destination, const UnzipLimits& limits = {});

} // namespace Zel
