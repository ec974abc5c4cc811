/*
 * Builds a new archive, and separately loads and extracts an existing one. Writing runs in a fixed
 * order: OpenForWriting, WriteHeader, WriteLocalizedStrings, ReserveEntries, then AddFile or
 * AddResource per entry, and Close; PackDirectory does the reserving and adding itself. Offsets
 * become known only as the parts are written, so header words and list records are patched in
 * place and the file is then set back to its end for the next data. m_writeFailed and the count of
 * filled slots decide in Close whether the result is committed. Extraction needs the header loaded
 * first, then the tables, then ExtractAll.
 */
#include "resources/CExoEncapsulatedFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

#include "exobase/ByteOrder.h"
#include "exobase/CExoArray.h"
#include "exobase/CExoDiskFile.h"
#include "exobase/CExoSystem.h"
#include "resources/ArchiveWarnings.h"
#include "resources/ByteReader.h"
#include "resources/CExoKeyTable.h"
#include "resources/CResGFF.h"
#include "resources/ReplacingDiskFile.h"

namespace {

constexpr std::size_t kFileTypeLength = 8;
constexpr std::uint32_t kWordSize = 4;
constexpr std::uint32_t kStringRecordHeaderSize = 8;
// Archive offsets and sizes are 32-bit.
constexpr std::uint64_t kMaxArchiveSize = std::numeric_limits<std::uint32_t>::max();

// The byte order is fixed in the parameter's own copy, so the caller's value is untouched. The
// copy goes through memcpy because the target may lie at an unaligned address inside a record.
void StoreHalfWord(std::uint8_t* bytes, std::uint16_t value)
{
    std::memcpy(bytes, FixByteOrderUInt16(&value), sizeof(value));
}

void StoreWord(std::uint8_t* bytes, std::uint32_t value)
{
    std::memcpy(bytes, FixByteOrderUInt32(&value), sizeof(value));
}

// The reverse of StoreWord, with the same freedom about alignment.
std::uint32_t LoadWord(const std::uint8_t* bytes)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return *FixByteOrderUInt32(&value);
}

// Plain ASCII ranges, so the answer does not change with the locale. Neither '.' nor a path
// separator passes, so a checked name adds no folder and no second extension when ExtractEntry
// appends it to the target prefix.
bool IsKeyNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// A name that fills the whole array has no terminating zero, so the search stops at the array's
// end.
int KeyNameLength(const CExoEncapsulatedFileWriter::Key& key)
{
    return static_cast<int>(strnlen(key.name.data(), key.name.size()));
}

// The key name AddFile takes from a path: after the first ':' up to the
// first '.' that follows; the type from the whole text after that '.'. The
// whole text, not its first three characters, so that a left-over
// "module.ifo.tmp" is no second "module.ifo" that could overwrite the real
// one when the archive is extracted.
void SplitFilePath(const CExoText& path, CExoText& name, std::uint16_t& type)
{
    // For "TEMP:module.ifo.tmp" the name becomes "module" and the extension looked up is
    // "ifo.tmp".
    const CExoSystem* const system = GetExoSystem();
    const int colon = path.FindCharacter(':');
    const CExoText fileName = colon >= 0 ? path.Right(path.Length() - colon - 1) : path;
    const int dot = fileName.FindCharacter('.');
    // A folder separator after the ':' stays in the name, so "TEMP:sub/item.uti" gives "sub/item",
    // which IsValidKeyName then refuses.
    name = dot >= 0 ? fileName.Left(dot) : fileName;
    // A path without a dot gets kResourceTypeNone, which both AddFile and PackDirectory take to
    // mean that the file cannot be an entry.
    type = dot >= 0 && system != nullptr
               ? system->GetTypeOfExtension(fileName.Right(fileName.Length() - dot - 1))
               : kResourceTypeNone;
}

} // namespace

CExoEncapsulatedFileWriter::CExoEncapsulatedFileWriter() = default;

CExoEncapsulatedFileWriter::~CExoEncapsulatedFileWriter()
{
    Clear();
}

// Empties the header and the tables. The output file and the counters of a write in progress are
// not touched; OpenForWriting resets those.
bool CExoEncapsulatedFileWriter::Clear()
{
    m_header.fill(0);
    m_localizedStrings.clear();
    m_keys.clear();
    m_resources.clear();
    return true;
}

// Sets tag and version together: "ERF V1.0" fills the eight bytes exactly, "ERF" leaves five
// zeros. Call it before WriteHeader, since these bytes are not patched in the file afterwards.
void CExoEncapsulatedFileWriter::SetFileType(const char* typeAndVersion)
{
    // A shorter text is zero-padded rather than read past its end.
    std::fill_n(m_header.begin(), kFileTypeLength, std::uint8_t{0});
    if (typeAndVersion != nullptr) {
        std::memcpy(m_header.data(), typeAndVersion, strnlen(typeAndVersion, kFileTypeLength));
    }
}

std::uint32_t CExoEncapsulatedFileWriter::GetHeaderWord(std::size_t offset) const
{
    // The limit is the header size less one word, compared directly, so a very large offset cannot
    // wrap round and pass.
    if (offset > kHeaderSize - kWordSize) {
        return 0;
    }
    return LoadWord(m_header.data() + offset);
}

// Changes the header in memory; WriteHeaderWordToFile carries the word into the file. The offset
// must leave room for a whole word, as the offset constants passed here do.
void CExoEncapsulatedFileWriter::SetHeaderWord(std::size_t offset, std::uint32_t value)
{
    StoreWord(m_header.data() + offset, value);
}

// The length is passed in, so the name needs no terminating zero. An empty name is refused.
bool CExoEncapsulatedFileWriter::IsValidKeyName(const char* name, int length)
{
    if (name == nullptr || length < 1 || length > kKeyNameLength) {
        return false;
    }
    for (int i = 0; i < length; ++i) {
        if (!IsKeyNameCharacter(name[i])) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Writing

bool CExoEncapsulatedFileWriter::WriteHere(const void* bytes, std::size_t size)
{
    if (!m_output) {
        return false;
    }
    // Writing nothing counts as success, so an empty text, list or resource needs no special case,
    // even with a null pointer. A short write is remembered in m_writeFailed, and Close then does
    // not commit the archive, whatever the caller does with the false returned here.
    if (size != 0 && m_output->GetFile().Write(bytes, 1, size) != size) {
        m_writeFailed = true;
        return false;
    }
    return true;
}

// Leaves the file position behind the bytes written, so whoever appends data next must go back
// with SeekEnd first.
bool CExoEncapsulatedFileWriter::WriteAt(std::uint64_t offset, const void* bytes, std::size_t size)
{
    if (!m_output) {
        return false;
    }
    if (!m_output->GetFile().Seek(static_cast<std::int64_t>(offset), SEEK_SET)) {
        m_writeFailed = true;
        return false;
    }
    return WriteHere(bytes, size);
}

// The header lies at the start of the file, so one offset serves both the copy in memory and the
// file.
bool CExoEncapsulatedFileWriter::WriteHeaderWordToFile(std::size_t offset)
{
    return WriteAt(offset, m_header.data() + offset, kWordSize);
}

bool CExoEncapsulatedFileWriter::OpenForWriting(const CExoText& aliasedName)
{
    m_output = std::make_unique<ReplacingDiskFile>(aliasedName, kArchiveResourceType);
    if (!m_output->IsOpen()) {
        // Without an output the writing methods answer false, so a caller that goes on after a
        // failed open does no harm.
        m_output.reset();
        return false;
    }
    m_localizedStringOffset = 0;
    // Zero stands for "strings not written yet"; ReserveEntries refuses to run while it is zero.
    m_keyListOffset = 0;
    m_resourceListOffset = 0;
    m_entryLimit = 0;
    m_entriesWritten = 0;
    m_writeFailed = false;
    return true;
}

// Writes at the current position, so it has to be the first write after opening. Counts and
// offsets go out as they stand in memory and are patched by the later steps.
bool CExoEncapsulatedFileWriter::WriteHeader()
{
    if (!m_output) {
        return false;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_yday from 0, so 1 February 2024 is stored as year 124, day
    // 31.
    SetHeaderWord(kBuildYearOffset, static_cast<std::uint32_t>(local.tm_year));
    SetHeaderWord(kBuildDayOffset, static_cast<std::uint32_t>(local.tm_yday));
    return WriteHere(m_header.data(), m_header.size());
}

// Needed even when there are no texts, because it sets m_keyListOffset. Texts of 5 and 0 bytes
// take 13 + 8 = 21 bytes, and the key list then starts 21 bytes after the strings.
bool CExoEncapsulatedFileWriter::WriteLocalizedStrings()
{
    if (!m_output) {
        return false;
    }
    CExoDiskFile& file = m_output->GetFile();
    m_localizedStringOffset = static_cast<std::uint32_t>(file.GetOffset());
    std::uint64_t stringSize = 0;
    for (const LocalizedString& string : m_localizedStrings) {
        const auto length = static_cast<std::uint32_t>(string.text.Length());
        std::uint8_t record[kStringRecordHeaderSize];
        StoreWord(record, string.languageId);
        StoreWord(record + kWordSize, length);
        if (!WriteHere(record, sizeof(record)) || !WriteHere(string.text.GetChars(), length)) {
            return false;
        }
        stringSize += kStringRecordHeaderSize + length;
    }
    // The sum is kept in 64 bits so that it can be compared before it is cut down to the 32-bit
    // header words. The texts are already in the file by now, so the write is marked as failed.
    if (m_localizedStringOffset + stringSize > kMaxArchiveSize) {
        m_writeFailed = true;
        return false;
    }
    m_keyListOffset = static_cast<std::uint32_t>(m_localizedStringOffset + stringSize);
    SetHeaderWord(kLanguageCountOffset, static_cast<std::uint32_t>(m_localizedStrings.size()));
    SetHeaderWord(kStringSizeOffset, static_cast<std::uint32_t>(stringSize));
    SetHeaderWord(kStringOffsetOffset, m_localizedStringOffset);
    SetHeaderWord(kKeyListOffsetOffset, m_keyListOffset);
    return WriteHeaderWordToFile(kLanguageCountOffset) &&
           WriteHeaderWordToFile(kStringSizeOffset) && WriteHeaderWordToFile(kStringOffsetOffset) &&
           WriteHeaderWordToFile(kKeyListOffsetOffset) && file.SeekEnd();
}

// Writes the entry count and placeholder records for both lists, so that their size is fixed and
// entry data can follow directly. A count of 0 is allowed and gives an archive without entries.
bool CExoEncapsulatedFileWriter::ReserveEntries(int count)
{
    // The key list's place is known only once the strings are written. An
    // archive of more entries than resource ids can address would be written
    // whole and then refused by every reader.
    if (!m_output || count < 0 || m_keyListOffset == 0 ||
        static_cast<std::uint32_t>(count) > kMaxResIdEntryIndex + 1) {
        return false;
    }
    // With key records of 24 bytes and resource records of 8, three entries and a key list at 160
    // put the resource list at 160 + 3 x 24 = 232 and the first entry's data at 232 + 3 x 8 = 256.
    const std::uint64_t resourceListOffset =
        m_keyListOffset + std::uint64_t{kKeyRecordSize} * static_cast<std::uint64_t>(count);
    if (resourceListOffset + std::uint64_t{kResourceRecordSize} * count > kMaxArchiveSize) {
        return false;
    }
    m_entryLimit = count;
    m_entriesWritten = 0;
    SetHeaderWord(kEntryCountOffset, static_cast<std::uint32_t>(count));
    if (!WriteHeaderWordToFile(kEntryCountOffset)) {
        return false;
    }

    std::vector<std::uint8_t> keys(std::size_t{kKeyRecordSize} * count, 0);
    for (int entry = 0; entry < count; ++entry) {
        std::uint8_t* const record = keys.data() + std::size_t{kKeyRecordSize} * entry;
        // This type marks a slot as not filled. The reader treats such an entry as reserved, and
        // extraction skips it.
        StoreHalfWord(record + kKeyRecordTypeOffset, kReservedKeyType);
    }
    if (!WriteAt(m_keyListOffset, keys.data(), keys.size())) {
        return false;
    }
    m_resourceListOffset = static_cast<std::uint32_t>(resourceListOffset);
    SetHeaderWord(kResourceListOffsetOffset, m_resourceListOffset);
    // The resource records are appended at the end of the file. That end is the offset just stored
    // because the key list was written right behind the strings, so the two lists have to be
    // written in this order.
    if (!WriteHeaderWordToFile(kResourceListOffsetOffset) || !m_output->GetFile().SeekEnd()) {
        return false;
    }
    std::vector<std::uint8_t> resources(std::size_t{kResourceRecordSize} * count);
    for (std::size_t at = 0; at < resources.size(); at += kWordSize) {
        StoreWord(resources.data() + at, kReservedResourceMarker);
    }
    return WriteHere(resources.data(), resources.size());
}

// m_entriesWritten is also the index of the next free slot. Keeping it below the limit stops
// FinishEntry from writing past the reserved lists into entry data.
bool CExoEncapsulatedFileWriter::CanAddEntry() const
{
    return m_output && m_entriesWritten < m_entryLimit;
}

// Fills the next reserved slot once the entry's data is in the file. The name must have passed
// IsValidKeyName, which bounds the copy into the key; the rest of the name field stays zero. The
// entry's index doubles as its resource id.
bool CExoEncapsulatedFileWriter::FinishEntry(const char* name, int nameLength, std::uint16_t type,
                                             std::uint32_t offset, std::uint32_t size)
{
    std::uint8_t resource[kResourceRecordSize];
    StoreWord(resource, offset);
    StoreWord(resource + kWordSize, size);
    std::uint8_t key[kKeyRecordSize] = {};
    std::memcpy(key, name, static_cast<std::size_t>(nameLength));
    StoreWord(key + kKeyRecordIdOffset, static_cast<std::uint32_t>(m_entriesWritten));
    StoreHalfWord(key + kKeyRecordTypeOffset, type);

    const std::uint64_t entry = static_cast<std::uint64_t>(m_entriesWritten);
    // Fourth entry, index 3: its resource record goes 3 x 8 = 24 bytes into the resource list and
    // its key 3 x 24 = 72 bytes into the key list. The key is written last, so the slot counts as
    // reserved until its resource record is in place. The return to the end matters because the
    // next entry takes its offset from the file position.
    if (!WriteAt(m_resourceListOffset + kResourceRecordSize * entry, resource, sizeof(resource)) ||
        !WriteAt(m_keyListOffset + kKeyRecordSize * entry, key, sizeof(key)) ||
        !m_output->GetFile().SeekEnd()) {
        m_writeFailed = true;
        return false;
    }
    // Counted only when both records are written, so an entry that failed leaves the count short
    // and Close does not commit.
    ++m_entriesWritten;
    return true;
}

// Adds one file as an entry named after its path. A refusal before the data is written leaves the
// output unchanged, and the slot stays free for another entry.
bool CExoEncapsulatedFileWriter::AddFile(const CExoText& aliasedPath)
{
    if (!CanAddEntry()) {
        return false;
    }
    CExoText name;
    std::uint16_t type = kResourceTypeNone;
    SplitFilePath(aliasedPath, name, type);
    if (!IsValidKeyName(name.GetChars(), name.Length()) || type == kResourceTypeNone) {
        return false;
    }
    // The input is read whole before anything is written, so a file that cannot be read leaves no
    // stray bytes in the archive.
    std::vector<std::uint8_t> bytes;
    {
        CExoDiskFile input(aliasedPath, kResourceTypeNone, "rb");
        const std::int64_t size = input.GetSize();
        if (!input.IsOpen() || size < 0 || static_cast<std::uint64_t>(size) > kMaxArchiveSize) {
            return false;
        }
        bytes.resize(static_cast<std::size_t>(size));
        if (input.Read(bytes.data(), 1, bytes.size()) != bytes.size()) {
            return false;
        }
    }
    // The position is the end of the file here, as each earlier step either appended or returned
    // to the end. It has to be taken before the data is written, since it becomes the entry's
    // offset.
    const std::int64_t offset = m_output->GetFile().GetOffset();
    if (static_cast<std::uint64_t>(offset) + bytes.size() > kMaxArchiveSize) {
        m_writeFailed = true;
        return false;
    }
    return WriteHere(bytes.data(), bytes.size()) &&
           FinishEntry(name.GetChars(), name.Length(), type, static_cast<std::uint32_t>(offset),
                       static_cast<std::uint32_t>(bytes.size()));
}

// Adds a resource held in memory, either as its raw bytes or, with writeAsGff, through the GFF
// writer. In the GFF case the resource itself is compacted, so the caller's object changes.
bool CExoEncapsulatedFileWriter::AddResource(const CResName& name, std::uint16_t type,
                                             CRes* resource, bool writeAsGff)
{
    if (!CanAddEntry() || resource == nullptr ||
        !IsValidKeyName(name.GetBytes(), name.CountChars())) {
        return false;
    }
    CExoDiskFile& file = m_output->GetFile();
    const std::int64_t offset = file.GetOffset();
    std::uint32_t size = 0;
    if (writeAsGff) {
        auto* const gff = dynamic_cast<CResGFF*>(resource);
        if (gff == nullptr) {
            return false;
        }
        // Compacting comes before the size check, so that the check measures what is about to be
        // written.
        gff->Compact(0, 0);
        if (static_cast<std::uint64_t>(offset) + gff->GetTotalSize() > kMaxArchiveSize ||
            !gff->WriteToFile(file, size)) {
            // WriteToFile may have stopped midway and left part of the resource in the file, so
            // the whole archive is given up.
            m_writeFailed = true;
            return false;
        }
    } else {
        const std::uint8_t* const data = resource->GetDataPointer();
        const std::int32_t dataSize = resource->GetDataSize();
        // No data with size 0 is accepted and becomes an empty entry. A negative size is caught
        // before the cast to unsigned, which would turn it into a huge number.
        if ((data == nullptr && dataSize != 0) || dataSize < 0 ||
            static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(dataSize) >
                kMaxArchiveSize) {
            return false;
        }
        size = static_cast<std::uint32_t>(dataSize);
        if (!WriteHere(data, size)) {
            return false;
        }
    }
    return FinishEntry(name.GetBytes(), name.CountChars(), type, static_cast<std::uint32_t>(offset),
                       size);
}

// Expects the header and strings to be written already, and leaves Close to the caller. It first
// collects the files that can be entries, then reserves exactly that many slots, because Close
// does not commit an archive with a slot left unfilled.
bool CExoEncapsulatedFileWriter::PackDirectory(const CExoText& aliasedDirectory,
                                               ProgressCallback callback, void* first, void* second)
{
    const CExoSystem* const system = GetExoSystem();
    if (!m_output || system == nullptr) {
        return false;
    }
    // A folder the search cannot list (an empty one among them) packs as an
    // archive of no entries.
    CExoArray<CExoText> found;
    system->GetDirectoryContents(found, aliasedDirectory, kResourceTypeNone, false,
                                 kDirectoryOrderFound);
    // Files that cannot be entries (a stray temporary file, a name that is
    // not a resource name) are left out rather than written as keys that
    // would later be refused.
    std::vector<CExoText> paths;
    for (int index = 0; index < found.GetCount(); ++index) {
        // The two are joined as they are, so the directory must already end in ':' or a separator.
        const CExoText path = aliasedDirectory + found[index];
        CExoText name;
        std::uint16_t type = kResourceTypeNone;
        SplitFilePath(path, name, type);
        if (IsValidKeyName(name.GetChars(), name.Length()) && type != kResourceTypeNone) {
            paths.push_back(path);
        } else {
            CExoText warning;
            warning.Format("Left %s out of the archive: not a resource file", path.GetChars());
            ReportExoWarning(__LINE__, __FILE_NAME__, warning.GetChars());
        }
    }
    const int count = static_cast<int>(paths.size());
    if (!ReserveEntries(count)) {
        return false;
    }
    bool allAdded = true;
    for (int index = 0; index < count; ++index) {
        // AddFile stands on the left of the && so that it still runs after an earlier failure; the
        // other way round, the first failure would skip the remaining files.
        allAdded = AddFile(paths[static_cast<std::size_t>(index)]) && allAdded;
        if (callback != nullptr) {
            callback(index, count, first, second);
        }
    }
    // The closing call passes count as the index to tell that the work is done. With no files it
    // is the one call made, with 0 and 0.
    if (callback != nullptr) {
        callback(count, count, first, second);
    }
    return allAdded;
}

// Ends the write and answers whether the new archive took its place. With five slots reserved and
// four filled, complete is false.
bool CExoEncapsulatedFileWriter::Close()
{
    if (!m_output) {
        return false;
    }
    // An entry reserved but never added would keep its placeholder records:
    // such an archive is incomplete and must not replace the previous one.
    const bool complete = !m_writeFailed && m_entriesWritten == m_entryLimit;
    const bool replaced = m_output->Commit(complete);
    // The output is released whether or not the commit worked, so a second Close answers false and
    // a new write has to start with OpenForWriting.
    m_output.reset();
    return replaced;
}

// ---------------------------------------------------------------------------
// Reading an existing archive

bool CExoEncapsulatedFileWriter::LoadExistingHeader(const CExoText& aliasedName)
{
    CExoDiskFile file(aliasedName, kArchiveResourceType, "rb");
    if (!file.IsOpen()) {
        // An archive that does not exist yet is no error: true is returned, and the header in
        // memory stays as it was.
        return true;
    }
    const std::int64_t size = file.GetSize();
    std::array<std::uint8_t, kHeaderSize> header{};
    // The upper limit is there because the size is kept in a signed 32-bit member. The header is
    // read into a local array, so a failed read does not damage m_header.
    if (size < static_cast<std::int64_t>(kHeaderSize) ||
        size > std::numeric_limits<std::int32_t>::max() ||
        file.Read(header.data(), 1, header.size()) != header.size()) {
        ReportRefusedArchive(aliasedName, kArchiveResourceType, "the header is cut short");
        return false;
    }
    m_existingFileSize = static_cast<std::int32_t>(size);
    m_header = header;
    return true;
}

// Relies on LoadExistingHeader having filled m_header from the same archive. The lists are
// appended to, so they should be empty beforehand; Clear empties them.
bool CExoEncapsulatedFileWriter::LoadExistingTables(const CExoText& aliasedName)
{
    CExoDiskFile file(aliasedName, kArchiveResourceType, "rb");
    if (!file.IsOpen()) {
        return true;
    }
    if (!ReadTables(file)) {
        // ReadTables may stop after filling part of the lists. Emptied, they no longer match an
        // entry count above 0 in the header, and ExtractAll then refuses the archive.
        m_localizedStrings.clear();
        m_keys.clear();
        m_resources.clear();
        ReportRefusedArchive(aliasedName, kArchiveResourceType,
                             "its tables do not follow the header or do not fit the file");
        return false;
    }
    return true;
}

bool CExoEncapsulatedFileWriter::ReadTables(CExoDiskFile& file)
{
    const std::int64_t fileSize = file.GetSize();
    const std::uint32_t languageCount = GetHeaderWord(kLanguageCountOffset);
    const std::uint32_t stringSize = GetHeaderWord(kStringSizeOffset);
    const std::uint32_t entryCount = GetHeaderWord(kEntryCountOffset);
    // The tables are read back to back after the header, so the header's
    // offsets must describe exactly that layout, and everything must fit.
    const std::uint64_t keyListOffset = std::uint64_t{kHeaderSize} + stringSize;
    const std::uint64_t resourceListOffset =
        keyListOffset + std::uint64_t{kKeyRecordSize} * entryCount;
    const std::uint64_t tablesEnd =
        resourceListOffset + std::uint64_t{kResourceRecordSize} * entryCount;
    // These tests run before the buffers are allocated, so counts from the header cannot ask for
    // more memory than the file has bytes. A string record takes at least 8 bytes, so three
    // languages need a block of 24 or more.
    if (fileSize < 0 || tablesEnd > static_cast<std::uint64_t>(fileSize) ||
        GetHeaderWord(kStringOffsetOffset) != kHeaderSize ||
        GetHeaderWord(kKeyListOffsetOffset) != keyListOffset ||
        GetHeaderWord(kResourceListOffsetOffset) != resourceListOffset ||
        std::uint64_t{languageCount} * kStringRecordHeaderSize > stringSize ||
        !file.Seek(kHeaderSize, SEEK_SET)) {
        return false;
    }

    std::vector<std::uint8_t> strings(stringSize);
    if (file.Read(strings.data(), 1, strings.size()) != strings.size()) {
        return false;
    }
    const ByteReader stringBlock(strings);
    std::uint64_t at = 0;
    // The strings can only be found by walking them, each starting where the one before ended. A
    // length that runs past the block ends the load.
    for (std::uint32_t index = 0; index < languageCount; ++index) {
        LocalizedString string;
        std::uint32_t length = 0;
        const std::uint8_t* text = nullptr;
        if (!stringBlock.ReadU32(at, string.languageId) ||
            !stringBlock.ReadU32(at + kWordSize, length) ||
            (text = stringBlock.GetBytes(at + kStringRecordHeaderSize, length)) == nullptr) {
            return false;
        }
        string.text = CExoText(reinterpret_cast<const char*>(text), static_cast<int>(length));
        m_localizedStrings.push_back(std::move(string));
        at += kStringRecordHeaderSize + length;
    }

    // Both lists lie back to back, so one read fetches them; the resource records start right
    // behind the last key record.
    std::vector<std::uint8_t> records(tablesEnd - keyListOffset);
    if (file.Read(records.data(), 1, records.size()) != records.size()) {
        return false;
    }
    for (std::uint32_t index = 0; index < entryCount; ++index) {
        const std::uint8_t* const record = records.data() + std::size_t{kKeyRecordSize} * index;
        Key key;
        // The name is copied raw and may have no terminating zero, so its length is taken through
        // KeyNameLength. Whether it is a usable name is checked before extraction, not here.
        std::memcpy(key.name.data(), record, kKeyNameLength);
        key.resourceId = LoadWord(record + kKeyRecordIdOffset);
        std::memcpy(&key.type, record + kKeyRecordTypeOffset, sizeof(key.type));
        FixByteOrderUInt16(&key.type);
        m_keys.push_back(key);
    }
    const std::uint8_t* const resourceRecords =
        records.data() + std::size_t{kKeyRecordSize} * entryCount;
    for (std::uint32_t index = 0; index < entryCount; ++index) {
        const std::uint8_t* const record =
            resourceRecords + std::size_t{kResourceRecordSize} * index;
        m_resources.push_back(Resource{LoadWord(record), LoadWord(record + kWordSize)});
    }
    return true;
}

// Looks through the whole archive before ExtractAll writes its first file, so a bad entry near the
// end does not leave a partly filled target folder. Returns the first fault found, or an empty
// text when there is none.
CExoText CExoEncapsulatedFileWriter::FindExtractionFault() const
{
    const CExoSystem* const system = GetExoSystem();
    CExoText fault;
    // Tables that failed to load leave the lists empty: they must not pass
    // for an archive of no entries.
    if (system == nullptr || m_keys.size() != m_resources.size() ||
        m_keys.size() != GetHeaderWord(kEntryCountOffset)) {
        fault = "its tables were not loaded";
        return fault;
    }
    for (std::size_t index = 0; index < m_keys.size(); ++index) {
        const Key& key = m_keys[index];
        const Resource& resource = m_resources[index];
        // Has to come before the other tests: a reserved slot has an empty name and a placeholder
        // for its range, and would fail them.
        if (key.type == kReservedKeyType) {
            continue;
        }
        if (!IsValidKeyName(key.name.data(), KeyNameLength(key))) {
            fault.Format("entry %zu has a name that is not a resource name", index);
        } else if (system->GetExtensionOfType(key.type).IsEmpty()) {
            // The type decides the extension of the extracted file, so an entry whose type has
            // none could not be given a proper file name.
            fault.Format("entry %zu has the unknown type %u", index, key.type);
        } else if (!ByteReader::Fits(resource.offset, resource.size,
                                     static_cast<std::uint64_t>(std::max(m_existingFileSize, 0)))) {
            fault.Format("entry %zu lies outside the file", index);
        }
        if (!fault.IsEmpty()) {
            return fault;
        }
    }
    return fault;
}

// Copies one entry into a file of its own, named by the prefix followed directly by the key name.
// The buffer must hold at least kCopyChunkSize bytes; ExtractAll shares one among the entries.
bool CExoEncapsulatedFileWriter::ExtractEntry(CExoDiskFile& archive, const Key& key,
                                              const Resource& resource,
                                              const CExoText& targetPrefix,
                                              std::vector<std::uint8_t>& buffer) const
{
    const CExoText target = targetPrefix + CExoText(key.name.data(), KeyNameLength(key));
    ReplacingDiskFile output(target, key.type);
    if (!output.IsOpen() || !archive.Seek(resource.offset, SEEK_SET)) {
        return false;
    }
    bool complete = true;
    // An entry of two and a half chunks takes three rounds, the last one copying the half. An
    // entry of size 0 skips the loop and is committed as an empty file.
    for (std::uint32_t left = resource.size; left > 0 && complete;) {
        const std::uint32_t chunk = std::min(left, kCopyChunkSize);
        complete = archive.Read(buffer.data(), 1, chunk) == chunk &&
                   output.GetFile().Write(buffer.data(), 1, chunk) == chunk;
        left -= chunk;
    }
    // A copy that broke off is passed on as incomplete, so that it is not committed as the target
    // file.
    return output.Commit(complete);
}

// Needs the header and tables loaded beforehand. The unnamed int parameter is not used. An entry
// that fails does not stop the rest, but makes the result false.
bool CExoEncapsulatedFileWriter::ExtractAll(const CExoText& aliasedName,
                                            const CExoText& targetPrefix, int,
                                            ProgressCallback callback, void* first, void* second)
{
    CExoDiskFile archive(aliasedName, kArchiveResourceType, "rb");
    if (!archive.IsOpen()) {
        return false;
    }
    // Checked against the archive as it is now, not as its header was read.
    m_existingFileSize = static_cast<std::int32_t>(
        std::min<std::int64_t>(archive.GetSize(), std::numeric_limits<std::int32_t>::max()));
    // The size just stored is what the entry ranges are tested against. It is capped at the
    // largest signed 32-bit number, so an entry reaching beyond that point counts as outside the
    // file.
    const CExoText fault = FindExtractionFault();
    if (!fault.IsEmpty()) {
        ReportRefusedArchive(aliasedName, kArchiveResourceType, fault);
        return false;
    }
    std::vector<std::uint8_t> buffer(kCopyChunkSize);
    const int count = static_cast<int>(m_keys.size());
    bool allExtracted = true;
    for (int index = 0; index < count; ++index) {
        const auto entry = static_cast<std::size_t>(index);
        // A slot a writer reserved and never filled holds nothing to extract.
        if (m_keys[entry].type != kReservedKeyType) {
            // ExtractEntry comes first in the && so that it runs even when an earlier entry has
            // failed.
            allExtracted =
                ExtractEntry(archive, m_keys[entry], m_resources[entry], targetPrefix, buffer) &&
                allExtracted;
        }
        // Called for skipped slots as well, so the progress index rises evenly from 0 to count.
        if (callback != nullptr) {
            callback(index, count, first, second);
        }
    }
    if (callback != nullptr) {
        callback(count, count, first, second);
    }
    return allExtracted;
}
