// Builds and unpacks ERF-style archives. The server packs the game in
// progress into a save archive and writes module and area resources into
// archives; the save and load screens and the quick load read an existing
// save archive's tables and extract its files back into a folder.
//
// Writing is one pass: the header and the localized strings, then key and
// resource lists reserved for a known number of entries, then each entry's
// bytes appended at the end with its two records patched in place. The
// archive is written as a temporary file that replaces the target only when
// Close finds every write succeeded and every reserved entry filled, so a
// failed save never destroys the previous one.
//
// Extraction trusts nothing in the archive: counts must fit the file, and
// an archive with a key name outside the resource-name characters or of an
// unknown type is refused before anything is written, because a save may
// come from elsewhere and its names become file names.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "resources/CResName.h"

class CExoDiskFile;
class CRes;
class ReplacingDiskFile;

class CExoEncapsulatedFileWriter {
public:
    static constexpr std::size_t kHeaderSize = 160;
    static constexpr int kKeyNameLength = CResName::kLength;
    // The key and resource records as stored.
    static constexpr std::uint32_t kKeyRecordSize = 24;
    static constexpr std::uint32_t kKeyRecordIdOffset = 16;
    static constexpr std::uint32_t kKeyRecordTypeOffset = 20;
    static constexpr std::uint32_t kResourceRecordSize = 8;
    // A reserved key's type and a reserved resource record's words until
    // the entry is added.
    static constexpr std::uint16_t kReservedKeyType = 0xFFFF;
    static constexpr std::uint32_t kReservedResourceMarker = 0xBAADF00D;
    // Archives are written and read as save files ("sav").
    static constexpr std::uint16_t kArchiveResourceType = 2057;
    // Extraction copies through a buffer of this size.
    static constexpr std::uint32_t kCopyChunkSize = 262144;

    // Header fields.
    static constexpr std::size_t kLanguageCountOffset = 8;
    static constexpr std::size_t kStringSizeOffset = 12;
    static constexpr std::size_t kEntryCountOffset = 16;
    static constexpr std::size_t kStringOffsetOffset = 20;
    static constexpr std::size_t kKeyListOffsetOffset = 24;
    static constexpr std::size_t kResourceListOffsetOffset = 28;
    static constexpr std::size_t kBuildYearOffset = 32;
    static constexpr std::size_t kBuildDayOffset = 36;

    struct LocalizedString {
        std::uint32_t languageId = 0;
        CExoText text;
    };
    struct Key {
        // Zero-padded; not terminated at 16 characters.
        std::array<char, kKeyNameLength> name{};
        std::uint32_t resourceId = 0;
        std::uint16_t type = kReservedKeyType;
        std::uint16_t unused = 0;
    };
    struct Resource {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };

    // Called after each entry with (index, count, first, second), and once
    // more with (count, count, ...) when all are done.
    using ProgressCallback = void (*)(int index, int count, void* first, void* second);

    CExoEncapsulatedFileWriter();
    ~CExoEncapsulatedFileWriter();
    CExoEncapsulatedFileWriter(const CExoEncapsulatedFileWriter&) = delete;
    CExoEncapsulatedFileWriter& operator=(const CExoEncapsulatedFileWriter&) = delete;

    // Zeroes the header and empties the three lists; true.
    bool Clear();
    // The file type and version, such as "MOD V1.0" (8 characters).
    void SetFileType(const char* typeAndVersion);

    // Writing, in this order. Each answers false without an output file.
    //
    // Opens (a temporary copy of) the aliased name as a save file.
    bool OpenForWriting(const CExoText& aliasedName);
    // Stamps the build date (local time) and writes the header.
    bool WriteHeader();
    // Writes the localized strings and records their place in the header.
    bool WriteLocalizedStrings();
    // Reserves key and resource records for count entries.
    bool ReserveEntries(int count);
    // Appends the file (an aliased path with its extension) as the next
    // entry, named by its file name; false when the name is not a resource
    // name, the type is unknown, the file cannot be read or all reserved
    // entries are used.
    bool AddFile(const CExoText& aliasedPath);
    // Appends a resource as the next entry: a field file (CResGFF) written
    // out whole when writeAsGff, else the resource's data as it stands.
    bool AddResource(const CResName& name, std::uint16_t type, CRes* resource, bool writeAsGff);
    // Reserves an entry for every file of the directory and adds each; true
    // when all were added.
    bool PackDirectory(const CExoText& aliasedDirectory, ProgressCallback callback, void* first,
                       void* second);
    // Closes the archive and puts it in place of the target. False, and the
    // target left as it was, when any write failed or a reserved entry was
    // never added.
    bool Close();

    // Reading an existing archive. A missing archive answers true and
    // changes nothing.
    //
    // Reads the header; false when it is cut short.
    bool LoadExistingHeader(const CExoText& aliasedName);
    // Reads the localized strings, keys and resource records that follow
    // the header, with the counts of the header loaded before. False, lists
    // emptied, when the header's offsets do not describe that layout or a
    // count or length does not fit the file.
    bool LoadExistingTables(const CExoText& aliasedName);
    // Copies each loaded entry into the file targetPrefix + its name, with
    // its type. False when the archive does not open, when it is refused
    // (nothing is written then) or when an entry cannot be copied.
    bool ExtractAll(const CExoText& aliasedName, const CExoText& targetPrefix, int unused,
                    ProgressCallback callback, void* first, void* second);

    const std::array<std::uint8_t, kHeaderSize>& GetHeader() const { return m_header; }
    std::uint32_t GetHeaderWord(std::size_t offset) const;
    std::vector<LocalizedString>& GetLocalizedStrings() { return m_localizedStrings; }
    const std::vector<Key>& GetKeys() const { return m_keys; }
    const std::vector<Resource>& GetResources() const { return m_resources; }
    std::int32_t GetExistingFileSize() const { return m_existingFileSize; }
    CExoText& GetWorkingName() { return m_workingName; }

    // True when the key name may become a file name: 1 to 16 letters,
    // digits, '_' or '-'.
    static bool IsValidKeyName(const char* name, int length);

private:
    void SetHeaderWord(std::size_t offset, std::uint32_t value);
    // Writes the bytes at the offset (or at the position) and notes a
    // failure for Close.
    bool WriteAt(std::uint64_t offset, const void* bytes, std::size_t size);
    bool WriteHere(const void* bytes, std::size_t size);
    bool WriteHeaderWordToFile(std::size_t offset);
    // The next entry's records, once its bytes are written at offset.
    bool FinishEntry(const char* name, int nameLength, std::uint16_t type, std::uint32_t offset,
                     std::uint32_t size);
    bool CanAddEntry() const;
    bool ReadTables(CExoDiskFile& file);
    // Why the loaded tables must not be extracted; empty when they may be.
    CExoText FindExtractionFault() const;
    bool ExtractEntry(CExoDiskFile& archive, const Key& key, const Resource& resource,
                      const CExoText& targetPrefix, std::vector<std::uint8_t>& buffer) const;

    std::array<std::uint8_t, kHeaderSize> m_header{};
    std::vector<LocalizedString> m_localizedStrings;
    std::vector<Key> m_keys;
    std::vector<Resource> m_resources;
    std::unique_ptr<ReplacingDiskFile> m_output;
    std::uint32_t m_localizedStringOffset = 0;
    std::uint32_t m_keyListOffset = 0;
    std::uint32_t m_resourceListOffset = 0;
    std::int32_t m_entryLimit = 0;
    std::int32_t m_entriesWritten = 0;
    std::int32_t m_existingFileSize = 0;
    // Set by the first write that fell short; Close then discards the file.
    bool m_writeFailed = false;
    CExoText m_workingName;
};
