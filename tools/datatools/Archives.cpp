/*
 * Lays out resource containers byte by byte in memory and returns them as strings: DAK files with
 * their key file, ERF-style archives and resource images. Entries are first turned into stored
 * bytes, packed or plain, while the tables keep the unpacked size. Where an offset is not known
 * yet, zeros are written and patched once the writer has reached that place. Offsets count from
 * the start of the file, so each file needs a ByteWriter of its own. The order of entries matters,
 * since ids and table positions come from their indices.
 */
#include "datatools/Archives.h"

#include "datatools/ByteWriter.h"
#include "datatools/LzmaPacking.h"

namespace DataTools {

namespace {

constexpr std::size_t kNameSize = 16;
// The build date written into archive headers: fixed, so that builds of the
// same entries give the same bytes.
constexpr std::uint32_t kBuildYear = 125;
constexpr std::uint32_t kBuildDay = 0;
constexpr std::uint32_t kNoStringReference = 0xFFFFFFFF;

// The bytes stored for each entry and the unpacked size the tables give.
struct StoredEntry {
    // May be an LZMA block, so its length can differ from size.
    std::string bytes;
    std::uint32_t size = 0;
};

std::vector<StoredEntry> StoreEntries(const std::vector<ArchiveEntry>& entries, Packing packing)
{
    std::vector<StoredEntry> stored;
    stored.reserve(entries.size());
    for (const ArchiveEntry& entry : entries) {
        // The size is taken from the entry's own data, never from the packed bytes.
        stored.push_back({packing == Packing::Lzma ? PackLzma(entry.data) : entry.data,
                          static_cast<std::uint32_t>(entry.data.size())});
    }
    return stored;
}

// Appends the bytes of every entry; the offset of each lands in offsets.
std::vector<std::uint32_t> PutEntryData(ByteWriter& out, const std::vector<StoredEntry>& stored)
{
    std::vector<std::uint32_t> offsets;
    offsets.reserve(stored.size());
    for (const StoredEntry& entry : stored) {
        // Read before the bytes are added, so it is where the entry starts. An empty entry gets
        // the same offset as the one after it.
        offsets.push_back(out.Size32());
        out.PutBytes(entry.bytes);
    }
    return offsets;
}

// Each tag is padded to four characters, because the version text follows it directly in the
// header.
const char* FileTypeOf(ErfKind kind)
{
    switch (kind) {
    case ErfKind::Erf:
        return "ERF ";
    case ErfKind::Hak:
        return "HAK ";
    case ErfKind::Mod:
    case ErfKind::Sav:
    case ErfKind::Zbm:
        break;
    }
    return "MOD ";
}

} // namespace

std::string BuildDakFile(const std::vector<ArchiveEntry>& entries, Packing packing,
                         std::uint32_t dataFileIndex)
{
    using namespace KeyLayout;
    const std::vector<StoredEntry> stored = StoreEntries(entries, packing);
    ByteWriter out;
    out.PutBytes("DAKFV1  ");
    out.PutU32(static_cast<std::uint32_t>(entries.size()));
    out.PutU32(0);
    out.PutU32(kDakHeaderSize);
    const std::size_t table = out.Size();
    // Reserves the table so that the data can follow it; the records are filled in below, once the
    // offsets are known.
    out.PutZeros(kDakRecordSize * entries.size());
    const std::vector<std::uint32_t> offsets = PutEntryData(out, stored);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t record = table + i * kDakRecordSize;
        // File 2, entry 5 gives (2 << 20) | 5 = 2097157. An index of 1048576 or more would run
        // into the file bits.
        out.PatchU32(record, (dataFileIndex << kDataFileIndexShift) | static_cast<std::uint32_t>(i));
        out.PatchU32(record + kDakRecordOffsetOffset, offsets[i]);
        out.PatchU32(record + kDakRecordSizeOffset, stored[i].size);
        out.PatchU32(record + kDakRecordTypeOffset, entries[i].type);
    }
    return out.Take();
}

KeyFileSet BuildKeyFileSet(const std::vector<KeyDataFile>& dataFiles, Packing packing)
{
    using namespace KeyLayout;
    KeyFileSet set;
    std::uint32_t keyCount = 0;
    for (std::size_t i = 0; i < dataFiles.size(); ++i) {
        // The DAK files are built first because the key file's records state their sizes.
        set.dataFiles.push_back(
            BuildDakFile(dataFiles[i].entries, packing, static_cast<std::uint32_t>(i)));
        keyCount += static_cast<std::uint32_t>(dataFiles[i].entries.size());
    }

    ByteWriter out;
    out.PutBytes("KEY V1  ");
    out.PutU32(static_cast<std::uint32_t>(dataFiles.size()));
    out.PutU32(keyCount);
    out.PutU32(kHeaderSize);
    // Holds the place of the key table's offset, at byte 20, until the paths are written.
    out.PutU32(0);
    const std::size_t fileTable = out.Size();
    out.PutZeros(kFileRecordSize * dataFiles.size());
    for (std::size_t i = 0; i < dataFiles.size(); ++i) {
        const std::size_t record = fileTable + i * kFileRecordSize;
        const std::string& path = dataFiles[i].path;
        out.PatchU32(record, static_cast<std::uint32_t>(set.dataFiles[i].size()));
        // The path is appended right after this record is patched, so the current size is where it
        // will start.
        out.PatchU32(record + kFileRecordNameOffset, out.Size32());
        // The length counts the terminator, which is stored with the path.
        const std::size_t length = path.size() + 1;
        // "data\models.dak" has 15 characters and is stored with length 16. The field has 16 bits.
        out.PatchU16(record + kFileRecordNameLengthOffset, static_cast<std::uint16_t>(length));
        out.PatchU16(record + kFileRecordDriveFlagsOffset, dataFiles[i].driveFlags);
        out.PutBytes(path);
        out.PutU8(0);
    }
    // The key table starts after the last path: one file with that path gives 24 + 12 + 16 = 52.
    out.PatchU32(kKeyTableOffsetOffset, out.Size32());
    for (std::size_t file = 0; file < dataFiles.size(); ++file) {
        const std::vector<ArchiveEntry>& entries = dataFiles[file].entries;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            out.PutFixedText(entries[i].name, kNameSize);
            out.PutU16(entries[i].type);
            // Must equal the id BuildDakFile gave the same entry, so both use the file's position
            // in dataFiles.
            out.PutU32(static_cast<std::uint32_t>(file << kDataFileIndexShift) |
                       static_cast<std::uint32_t>(i));
        }
    }
    set.key = out.Take();
    return set;
}

const char* ExtensionOf(ErfKind kind)
{
    // Saves and zbm files keep extensions of their own here, though FileTypeOf gives them the same
    // tag as modules.
    switch (kind) {
    case ErfKind::Mod:
        return "mod";
    case ErfKind::Sav:
        return "sav";
    case ErfKind::Hak:
        return "hak";
    case ErfKind::Zbm:
        return "zbm";
    case ErfKind::Erf:
        break;
    }
    return "erf";
}

std::string BuildErf(const ErfArchive& archive)
{
    using namespace ErfLayout;
    const std::vector<StoredEntry> stored = StoreEntries(archive.entries, archive.packing);
    const auto entryCount = static_cast<std::uint32_t>(archive.entries.size());

    ByteWriter out;
    out.PutBytes(FileTypeOf(archive.kind));
    out.PutBytes("V1.0");
    out.PutU32(static_cast<std::uint32_t>(archive.descriptions.size()));
    // Place of the string size at byte 12, patched after the descriptions.
    out.PutU32(0);
    out.PutU32(entryCount);
    out.PutU32(kHeaderSize);
    // These eight bytes are the offsets of the key list and the resource list, at 24 and 28,
    // patched below.
    out.PutZeros(8);
    out.PutU32(kBuildYear);
    out.PutU32(kBuildDay);
    out.PutU32(kNoStringReference);
    // 44 bytes are written by now, so 116 zeros fill the header up to 160.
    out.PutZeros(kHeaderSize - out.Size());

    for (const ErfDescription& description : archive.descriptions) {
        out.PutU32(description.language);
        out.PutU32(static_cast<std::uint32_t>(description.text.size()));
        out.PutBytes(description.text);
    }
    // Counts the language and length fields too: one description of 5 bytes gives 13, none gives
    // 0.
    out.PatchU32(kStringSizeOffset, out.Size32() - static_cast<std::uint32_t>(kHeaderSize));

    out.PatchU32(kKeyListOffsetOffset, out.Size32());
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        out.PutFixedText(archive.entries[i].name, kNameSize);
        // The id is the index into the resource list, so both lists must keep the same order.
        out.PutU32(i);
        out.PutU16(archive.entries[i].type);
        out.PutU16(0);
    }
    // With two entries and no descriptions the list starts at 160 + 2 * 24 = 208 and the data at
    // 224.
    const std::size_t resourceList = out.Size();
    out.PatchU32(kResourceListOffsetOffset, out.Size32());
    out.PutZeros(kResourceRecordSize * entryCount);
    const std::vector<std::uint32_t> offsets = PutEntryData(out, stored);
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        out.PatchU32(resourceList + i * kResourceRecordSize, offsets[i]);
        out.PatchU32(resourceList + i * kResourceRecordSize + kResourceRecordSizeOffset,
                     stored[i].size);
    }
    return out.Take();
}

std::string BuildRim(const std::vector<ArchiveEntry>& entries)
{
    using namespace RimLayout;
    ByteWriter out;
    out.PutBytes("RIM V1.0");
    out.PutU32(0);
    out.PutU32(static_cast<std::uint32_t>(entries.size()));
    out.PutU32(kHeaderSize);
    out.PutZeros(kHeaderSize - out.Size());
    // The data follows the key records back to back, so every offset is
    // known before the records are written.
    auto offset = static_cast<std::uint32_t>(kHeaderSize + kKeyRecordSize * entries.size());
    // Two entries put the first data at 120 + 2 * 32 = 184; if it has 10 bytes, the second starts
    // at 194.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto size = static_cast<std::uint32_t>(entries[i].data.size());
        out.PutFixedText(entries[i].name, kNameSize);
        out.PutU32(entries[i].type);
        out.PutU32(static_cast<std::uint32_t>(i));
        out.PutU32(offset);
        out.PutU32(size);
        offset += size;
    }
    // Must run in the same order as the records, or their offsets would point at other entries'
    // data.
    for (const ArchiveEntry& entry : entries) {
        out.PutBytes(entry.data);
    }
    return out.Take();
}

} // namespace DataTools
