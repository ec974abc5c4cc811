// Builders of the engine's resource containers: key files with their DAK
// data files, ERF-style archives (erf, mod, sav, hak, zbm) and resource
// images, plain or with every entry packed as an LZMA block. Tests and the
// demo data describe the entries; the builders lay out headers, tables and
// data in the order the engine's archive writer uses, so every reader of the
// engine accepts what they make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace DataTools {

// One resource: a name of at most 16 characters, its type number and bytes.
struct ArchiveEntry {
    std::string name;
    std::uint16_t type = 0;
    std::string data;
};

// Packed archives hold one LZMA block per entry in place of its bytes; the
// tables still give the unpacked size. The engine opens them in place of the
// plain file of the same name with these extensions.
enum class Packing { Plain, Lzma };
inline constexpr const char* kPackedDakExtension = "dzk";
inline constexpr const char* kPackedErfExtension = "ezf";

// Key files and DAK data files.
namespace KeyLayout {
inline constexpr std::size_t kHeaderSize = 24;
inline constexpr std::size_t kDataFileCountOffset = 8;
inline constexpr std::size_t kKeyCountOffset = 12;
inline constexpr std::size_t kFileTableOffsetOffset = 16;
inline constexpr std::size_t kKeyTableOffsetOffset = 20;
inline constexpr std::size_t kFileRecordSize = 12;
inline constexpr std::size_t kFileRecordNameOffset = 4;
inline constexpr std::size_t kFileRecordNameLengthOffset = 8;
inline constexpr std::size_t kFileRecordDriveFlagsOffset = 10;
inline constexpr std::size_t kKeyRecordSize = 22;
inline constexpr std::size_t kKeyRecordIdOffset = 18;
// Bits 31-20 of a key's id name its DAK file, bits 19-0 the entry in it.
inline constexpr unsigned kDataFileIndexShift = 20;
// The DAK file lies under the key file's own alias.
inline constexpr std::uint16_t kDriveFlagsKeyAlias = 1;

inline constexpr std::size_t kDakHeaderSize = 20;
inline constexpr std::size_t kDakCountOffset = 8;
inline constexpr std::size_t kDakTableOffsetOffset = 16;
inline constexpr std::size_t kDakRecordSize = 16;
inline constexpr std::size_t kDakRecordOffsetOffset = 4;
inline constexpr std::size_t kDakRecordSizeOffset = 8;
inline constexpr std::size_t kDakRecordTypeOffset = 12;
} // namespace KeyLayout

struct KeyDataFile {
    // Where the key file says the DAK file lies, relative to the key file's
    // alias and with its extension: "data\\models.dak".
    std::string path;
    std::vector<ArchiveEntry> entries;
    std::uint16_t driveFlags = KeyLayout::kDriveFlagsKeyAlias;
};

struct KeyFileSet {
    std::string key;
    // The bytes of each DAK file, in the order given.
    std::vector<std::string> dataFiles;
};

// The key file lists every entry of every DAK file, in order.
KeyFileSet BuildKeyFileSet(const std::vector<KeyDataFile>& dataFiles,
                           Packing packing = Packing::Plain);
// One DAK file; dataFileIndex goes into the high bits of its records' ids.
std::string BuildDakFile(const std::vector<ArchiveEntry>& entries, Packing packing = Packing::Plain,
                         std::uint32_t dataFileIndex = 0);

// ERF-style archives.
namespace ErfLayout {
inline constexpr std::size_t kHeaderSize = 160;
inline constexpr std::size_t kLanguageCountOffset = 8;
inline constexpr std::size_t kStringSizeOffset = 12;
inline constexpr std::size_t kEntryCountOffset = 16;
inline constexpr std::size_t kStringOffsetOffset = 20;
inline constexpr std::size_t kKeyListOffsetOffset = 24;
inline constexpr std::size_t kResourceListOffsetOffset = 28;
inline constexpr std::size_t kKeyRecordSize = 24;
inline constexpr std::size_t kKeyRecordIdOffset = 16;
inline constexpr std::size_t kKeyRecordTypeOffset = 20;
inline constexpr std::size_t kResourceRecordSize = 8;
inline constexpr std::size_t kResourceRecordSizeOffset = 4;
} // namespace ErfLayout

// The archive kinds by the extension they are saved under; saves and zbm
// files say "MOD " in their header like modules do.
enum class ErfKind { Erf, Mod, Sav, Hak, Zbm };
const char* ExtensionOf(ErfKind kind);

// A description text of the archive in one language.
struct ErfDescription {
    std::uint32_t language = 0;
    std::string text;
};

// Every member has a default, so a builder call names only those that matter.
struct ErfArchive {
    ErfKind kind = ErfKind::Erf;
    std::vector<ArchiveEntry> entries{};
    std::vector<ErfDescription> descriptions{};
    Packing packing = Packing::Plain;
};

std::string BuildErf(const ErfArchive& archive);

// Resource images (never packed).
namespace RimLayout {
inline constexpr std::size_t kHeaderSize = 120;
inline constexpr std::size_t kEntryCountOffset = 12;
inline constexpr std::size_t kKeyListOffsetOffset = 16;
inline constexpr std::size_t kKeyRecordSize = 32;
inline constexpr std::size_t kKeyRecordTypeOffset = 16;
inline constexpr std::size_t kKeyRecordIdOffset = 20;
inline constexpr std::size_t kKeyRecordDataOffsetOffset = 24;
inline constexpr std::size_t kKeyRecordDataSizeOffset = 28;
} // namespace RimLayout

std::string BuildRim(const std::vector<ArchiveEntry>& entries);

} // namespace DataTools
