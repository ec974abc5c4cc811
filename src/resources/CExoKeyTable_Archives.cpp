// The builders of the key tables whose sources are packed files: key files
// with their DAK data files, ERF-style archives and resource images. Every
// number read from a source is checked against the bytes the file really
// holds before it is used: a table must never serve one entry's key with
// another entry's bytes. A key file is the index of a whole installation, so
// its keys that cannot be served (their DAK file is missing, damaged or not
// listed, or holds no such entry) are left out with one warning and the rest
// is served; an archive or image whose key names an entry it does not hold
// is refused whole. Entries an archive writer reserved but never filled
// (type 0xFFFF) are passed over.
#include "resources/CExoKeyTable.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

#include "exobase/CExoDiskFile.h"
#include "exobase/CExoSystem.h"
#include "resources/ArchiveWarnings.h"
#include "resources/ByteReader.h"
#include "resources/CExoEncapsulatedFile.h"
#include "resources/CExoResFile.h"
#include "resources/CExoResourceImageFile.h"

namespace {

// The key file (extension "key").
constexpr std::uint16_t kKeyFileType = 9999;
constexpr std::uint64_t kKeyHeaderSize = 24;
constexpr const char* kKeyFileTypeTag = "KEY ";
constexpr const char* kKeyVersionTag = "V1  ";
constexpr std::uint64_t kFileTypeOffset = 0;
constexpr std::uint64_t kVersionOffset = 4;
constexpr std::uint64_t kDataFileCountOffset = 8;
constexpr std::uint64_t kKeyCountOffset = 12;
constexpr std::uint64_t kFileTableOffsetOffset = 16;
constexpr std::uint64_t kKeyTableOffsetOffset = 20;
// A file table record: DAK file size, name offset (from the start of the
// key file), 16-bit name length, 16-bit drive flags.
constexpr std::uint64_t kFileRecordSize = 12;
constexpr std::uint64_t kFileRecordNameOffset = 4;
constexpr std::uint64_t kFileRecordNameLength = 8;
constexpr std::uint64_t kFileRecordDriveFlags = 10;
// A key table record: 16 bytes of name, 16-bit type, 32-bit id whose bits
// 31-20 name the DAK file and bits 19-0 the entry in it.
constexpr std::uint64_t kKeyRecordSize = 22;
constexpr std::uint64_t kKeyRecordTypeOffset = 16;
constexpr std::uint64_t kKeyRecordIdOffset = 18;
constexpr int kKeyIdDataFileShift = 20;
constexpr std::uint32_t kKeyIdEntryMask = 0xFFFFF;
// Ids keep bits 29-0 of a key file's id; the kind bits 31-30 are 00.
constexpr std::uint32_t kKeyFileIdMask = 0x3FFFFFFF;
// A DAK file index fills the ten bits 29-20 of an id.
constexpr std::uint32_t kMaxDataFiles = kResIdDataFileMask + 1;
// The DAK file lies under the key file's own alias; otherwise, when it is
// not there, on the disc.
constexpr std::uint16_t kDriveFlagsKeyAlias = 1;
constexpr const char* kDiscAlias = "CD0:";

// Archive and image ids: the kind's bits, the table number in bits 29-20
// (AddKey puts it into bits 19-14 as well) and the entry's index.
constexpr int kPackedIdNumberShift = 20;
constexpr std::uint32_t kPackedIdNumberMask = 0x3FFFFFFF;
constexpr std::uint32_t kPackedIdEntryMask = 0xFFFFF;

// The types an archive source opens as, in the order they are tried.
constexpr int kArchiveVariantOrder[] = {
    CExoEncapsulatedFile::kVariantZbm, CExoEncapsulatedFile::kVariantMod,
    CExoEncapsulatedFile::kVariantSav, CExoEncapsulatedFile::kVariantErf,
    CExoEncapsulatedFile::kVariantHak,
};

struct KeyFileHeader {
    std::uint32_t dataFileCount = 0;
    std::uint32_t keyCount = 0;
    std::uint32_t fileTableOffset = 0;
    std::uint32_t keyTableOffset = 0;
};

// Answers the empty text when the header holds together.
CExoText CheckKeyFileHeader(const ByteReader& header, std::uint64_t fileSize,
                            KeyFileHeader& fields)
{
    CExoText problem;
    if (!header.HasTag(kFileTypeOffset, kKeyFileTypeTag) ||
        !header.HasTag(kVersionOffset, kKeyVersionTag)) {
        return "the header is not that of a key file \"KEY \" \"V1  \"";
    }
    header.ReadU32(kDataFileCountOffset, fields.dataFileCount);
    header.ReadU32(kKeyCountOffset, fields.keyCount);
    header.ReadU32(kFileTableOffsetOffset, fields.fileTableOffset);
    header.ReadU32(kKeyTableOffsetOffset, fields.keyTableOffset);
    if (fields.dataFileCount == 0 && fields.keyCount == 0) {
        problem = "it lists neither DAK files nor keys";
    } else if (fields.dataFileCount > kMaxDataFiles) {
        problem.Format("it lists %u DAK files; resource ids address at most %u",
                       fields.dataFileCount, kMaxDataFiles);
    } else if (fields.keyTableOffset > fileSize ||
               !ByteReader::FitsRecords(fields.fileTableOffset, fields.dataFileCount,
                                        kFileRecordSize, fields.keyTableOffset)) {
        // The DAK file names lie between the file table and the key table.
        problem.Format("its file table of %u DAK files at %u does not end before its key table "
                       "at %u inside the file",
                       fields.dataFileCount, fields.fileTableOffset, fields.keyTableOffset);
    } else if (!ByteReader::FitsRecords(fields.keyTableOffset, fields.keyCount, kKeyRecordSize,
                                        fileSize)) {
        problem.Format("its key table of %u keys at %u lies past the end of the file",
                       fields.keyCount, fields.keyTableOffset);
    }
    return problem;
}

bool ReadBlock(CExoDiskFile& file, std::uint64_t offset, std::uint64_t length,
               std::vector<std::uint8_t>& bytes)
{
    bytes.resize(length);
    return file.Seek(static_cast<std::int64_t>(offset), SEEK_SET) &&
           file.Read(bytes.data(), 1, length) == length;
}

// A DAK file's path, relative to the key file's alias, up to its first
// ".". Only plain relative paths are taken: letters, digits, '_', '-' and
// folder separators, so that a name in the file cannot lead elsewhere.
bool IsPlainRelativePath(const CExoText& path)
{
    if (path.IsEmpty()) {
        return false;
    }
    for (int i = 0; i < path.Length(); ++i) {
        const auto character = static_cast<unsigned char>(path.GetChar(i));
        if (!std::isalnum(character) && character != '_' && character != '-' &&
            character != '\\' && character != '/') {
            return false;
        }
    }
    return true;
}

// The file table record of DAK file index, read from the bytes between the
// file table and the key table (scratch, which starts at the file table).
CExoText ReadDataFilePath(const ByteReader& scratch, std::uint32_t fileTableOffset,
                          std::uint32_t index, CExoText& path, std::uint16_t& driveFlags)
{
    const std::uint64_t record = index * kFileRecordSize;
    std::uint32_t nameOffset = 0;
    std::uint16_t nameLength = 0;
    scratch.ReadU32(record + kFileRecordNameOffset, nameOffset);
    scratch.ReadU16(record + kFileRecordNameLength, nameLength);
    scratch.ReadU16(record + kFileRecordDriveFlags, driveFlags);
    CExoText problem;
    const std::uint8_t* name =
        nameOffset >= fileTableOffset ? scratch.GetBytes(nameOffset - fileTableOffset, nameLength)
                                      : nullptr;
    if (name == nullptr) {
        problem.Format("the name of DAK file %u (%u bytes at %u) lies outside the file table",
                       index, nameLength, nameOffset);
        return problem;
    }
    const CExoText stored(reinterpret_cast<const char*>(name), nameLength);
    const int dot = stored.FindCharacter('.');
    path = dot > 0 ? stored.Left(dot) : CExoText();
    if (dot <= 0 || !IsPlainRelativePath(path)) {
        problem.Format("DAK file %u is named \"%s\", which is not a relative path with an "
                       "extension",
                       index, stored.GetChars());
    }
    return problem;
}

bool DataFileExists(const CExoText& name)
{
    return CExoDiskFile(name, CExoResFile::kResourceType, "rb").IsOpen();
}

// Reads and checks the header, then reads the file table (with the DAK file
// names stored after it) and the key table.
CExoText ReadKeyFileTables(CExoDiskFile& file, KeyFileHeader& header,
                           std::vector<std::uint8_t>& fileTable,
                           std::vector<std::uint8_t>& keyTable)
{
    const std::int64_t size = file.GetSize();
    std::vector<std::uint8_t> headerBytes;
    if (size < 0 || !ReadBlock(file, 0, kKeyHeaderSize, headerBytes)) {
        return "the file is shorter than a key file header";
    }
    CExoText problem =
        CheckKeyFileHeader(ByteReader(headerBytes), static_cast<std::uint64_t>(size), header);
    if (problem.IsEmpty() &&
        (!ReadBlock(file, header.fileTableOffset, header.keyTableOffset - header.fileTableOffset,
                    fileTable) ||
         !ReadBlock(file, header.keyTableOffset, header.keyCount * kKeyRecordSize, keyTable))) {
        problem = "its tables cannot be read";
    }
    return problem;
}

// Makes the DAK files of the file table, each reading its index at once. One
// that cannot be used costs only its own keys, which AddKeyFileKeys leaves
// out; a name that is not a plain relative path refuses the key file.
CExoText OpenDataFiles(const CExoText& keyFileName, const KeyFileHeader& header,
                       const ByteReader& fileTable,
                       std::vector<std::unique_ptr<CExoResFile>>& dataFiles)
{
    const CExoText alias = keyFileName.Left(keyFileName.FindCharacter(':'));
    for (std::uint32_t i = 0; i < header.dataFileCount; ++i) {
        CExoText path;
        std::uint16_t driveFlags = 0;
        const CExoText problem =
            ReadDataFilePath(fileTable, header.fileTableOffset, i, path, driveFlags);
        if (!problem.IsEmpty()) {
            return problem;
        }
        CExoText name = alias + ":" + path;
        if (driveFlags != kDriveFlagsKeyAlias && !DataFileExists(name)) {
            name = CExoText(kDiscAlias) + path;
        }
        auto dataFile = std::make_unique<CExoResFile>(name);
        dataFile->ReadIndex(0);
        dataFiles.push_back(std::move(dataFile));
    }
    return {};
}

// What AddKeyFileKeys left out, for the one warning that says so.
struct SkippedKeys {
    std::uint32_t count = 0;
    // Keys whose DAK file is listed but missing or damaged, by DAK file.
    std::vector<std::uint32_t> byDataFile;
    // Keys naming a DAK file the key file does not list.
    std::uint32_t unlisted = 0;
    // Keys naming an entry their DAK file does not hold.
    std::uint32_t outOfRange = 0;
};

// Adds the keys that can be served: their DAK file is listed and in use and
// holds the entry. The others are counted and left out, so that a read of
// one fails as for any resource no source holds.
SkippedKeys AddKeyFileKeys(CExoKeyTable& table, const KeyFileHeader& header,
                           const ByteReader& keys,
                           const std::vector<std::unique_ptr<CExoResFile>>& dataFiles)
{
    SkippedKeys skipped;
    skipped.byDataFile.resize(dataFiles.size());
    for (std::uint32_t i = 0; i < header.keyCount; ++i) {
        const std::uint64_t record = i * kKeyRecordSize;
        CResName name;
        std::uint16_t type = 0;
        std::uint32_t id = 0;
        name.SetFromRawBytes(keys.GetBytes(record, CResName::kLength));
        keys.ReadU16(record + kKeyRecordTypeOffset, type);
        keys.ReadU32(record + kKeyRecordIdOffset, id);
        const std::uint32_t dataFile = id >> kKeyIdDataFileShift;
        const std::uint32_t entry = id & kKeyIdEntryMask;
        if (dataFile >= dataFiles.size()) {
            ++skipped.unlisted;
        } else if (!dataFiles[dataFile]->IsIndexLoaded()) {
            ++skipped.byDataFile[dataFile];
        } else if (entry > kMaxResIdEntryIndex || entry >= dataFiles[dataFile]->GetEntryCount()) {
            ++skipped.outOfRange;
        } else {
            table.AddKey(name, type, static_cast<std::int32_t>(id & kKeyFileIdMask));
            continue;
        }
        ++skipped.count;
    }
    return skipped;
}

// The one warning for a key file some of whose keys were left out: how
// many, and why.
void ReportSkippedKeys(const CExoText& keyFileName, std::uint32_t keyCount,
                       const SkippedKeys& skipped,
                       const std::vector<std::unique_ptr<CExoResFile>>& dataFiles)
{
    CExoText reasons;
    const auto addReason = [&reasons](const CExoText& reason) {
        reasons = reasons.IsEmpty() ? reason : reasons + "; " + reason;
    };
    for (std::size_t i = 0; i < dataFiles.size(); ++i) {
        if (skipped.byDataFile[i] != 0) {
            CExoText reason;
            reason.Format("%u of DAK file %s, which %s", skipped.byDataFile[i],
                          dataFiles[i]->GetFileName().GetChars(),
                          DataFileExists(dataFiles[i]->GetFileName()) ? "is damaged"
                                                                       : "does not open");
            addReason(reason);
        }
    }
    if (skipped.unlisted != 0) {
        CExoText reason;
        reason.Format("%u naming a DAK file beyond the %zu listed", skipped.unlisted,
                      dataFiles.size());
        addReason(reason);
    }
    if (skipped.outOfRange != 0) {
        CExoText reason;
        reason.Format("%u naming an entry their DAK file does not hold", skipped.outOfRange);
        addReason(reason);
    }
    CExoText message;
    message.Format("Left out %u of the %u keys of %s.key, which cannot be served: %s",
                   skipped.count, keyCount, keyFileName.GetChars(), reasons.GetChars());
    ReportExoWarning(__LINE__, __FILE_NAME__, message.GetChars());
}

std::int32_t PackedSourceId(std::uint32_t kindBits, std::uint32_t number, std::uint32_t entry)
{
    return static_cast<std::int32_t>(kindBits |
                                     ((number << kPackedIdNumberShift) & kPackedIdNumberMask) |
                                     (entry & kPackedIdEntryMask));
}

// Adds the keys of an archive's key list, passing over the slots a writer
// reserved and never filled. A key naming a resource the archive does not
// list, or a reserved slot, refuses the archive.
CExoText AddArchiveKeys(CExoKeyTable& table, const ByteReader& keys,
                        const CExoEncapsulatedFile& archive)
{
    const std::uint32_t count = archive.GetEntryCount();
    CExoText problem;
    for (std::uint32_t i = 0; i < count && problem.IsEmpty(); ++i) {
        const std::uint64_t record = i * CExoEncapsulatedFile::kKeyRecordSize;
        CResName name;
        std::uint32_t resourceId = 0;
        std::uint16_t type = 0;
        name.SetFromRawBytes(keys.GetBytes(record, CResName::kLength));
        keys.ReadU32(record + CExoEncapsulatedFile::kKeyRecordIdOffset, resourceId);
        keys.ReadU16(record + CExoEncapsulatedFile::kKeyRecordTypeOffset, type);
        if (type == kResourceTypeNone) {
            continue;
        }
        if (resourceId >= count || archive.IsReservedEntry(resourceId)) {
            problem.Format("key %u (%s) names resource %u of %u, %s", i, name.GetCString(),
                           resourceId, count,
                           resourceId >= count ? "which it does not list"
                                               : "a slot reserved and never filled");
        } else {
            table.AddKey(name, type,
                         PackedSourceId(kResIdKindArchive, table.GetNumber(), resourceId));
        }
    }
    return problem;
}

} // namespace

bool CExoKeyTable::BuildFromKeyFile()
{
    if (m_name.FindCharacter(':') < 1) {
        return false;
    }
    CExoDiskFile file(m_name, kKeyFileType, "rb");
    if (!file.IsOpen()) {
        return false;
    }
    KeyFileHeader header;
    std::vector<std::uint8_t> fileTable;
    std::vector<std::uint8_t> keyTable;
    std::vector<std::unique_ptr<CExoResFile>> dataFiles;
    CExoText problem = ReadKeyFileTables(file, header, fileTable, keyTable);
    if (problem.IsEmpty()) {
        problem = OpenDataFiles(m_name, header, ByteReader(fileTable), dataFiles);
    }
    if (!problem.IsEmpty()) {
        ReportRefusedArchive(m_name, kKeyFileType, problem);
        Clear();
        return false;
    }
    if (!AllocateEntries(GetCapacityForKeys(header.keyCount))) {
        return false;
    }
    const SkippedKeys skipped = AddKeyFileKeys(*this, header, ByteReader(keyTable), dataFiles);
    if (skipped.count != 0) {
        ReportSkippedKeys(m_name, header.keyCount, skipped, dataFiles);
    }
    for (auto& dataFile : dataFiles) {
        AddPackedFile(std::move(dataFile));
    }
    return true;
}

bool CExoKeyTable::BuildFromEncapsulatedFile()
{
    std::unique_ptr<CExoDiskFile> file;
    int variant = -1;
    for (const int candidate : kArchiveVariantOrder) {
        file = std::make_unique<CExoDiskFile>(
            m_name, CExoEncapsulatedFile::GetTypeOfVariant(candidate), "rb");
        if (file->IsOpen()) {
            variant = candidate;
            break;
        }
    }
    if (variant < 0) {
        return false;
    }
    auto archive = std::make_unique<CExoEncapsulatedFile>(m_name);
    archive->ResetState();
    if (!archive->ReadIndex(variant)) {
        return false;
    }
    // An archive without entries is a valid file (the writer makes one for
    // an empty folder) that serves nothing.
    const std::uint32_t count = archive->GetEntryCount();
    if (count == 0 || !AllocateEntries(GetCapacityForKeys(count))) {
        return false;
    }
    std::vector<std::uint8_t> keyList;
    // The index checked that the key list lies inside the file.
    const CExoText problem =
        ReadBlock(*file, archive->GetKeyListOffset(), count * CExoEncapsulatedFile::kKeyRecordSize,
                  keyList)
            ? AddArchiveKeys(*this, ByteReader(keyList), *archive)
            : CExoText("its key list cannot be read");
    if (!problem.IsEmpty()) {
        ReportRefusedArchive(m_name, CExoEncapsulatedFile::GetTypeOfVariant(variant), problem,
                             file->IsPackedVariant());
        Clear();
        return false;
    }
    AddPackedFile(std::move(archive));
    return true;
}

bool CExoKeyTable::BuildFromResourceImage()
{
    auto image = std::make_unique<CExoResourceImageFile>(m_name);
    image->ResetState();
    if (!image->OpenForReading()) {
        return false;
    }
    const std::vector<CExoResourceImageFile::KeyRecord>& records = image->GetKeyRecords();
    const auto count = static_cast<std::uint32_t>(records.size());
    if (count == 0 || !AllocateEntries(GetCapacityForKeys(count))) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const CExoResourceImageFile::KeyRecord& record = records[i];
        if (record.IsReserved()) {
            continue;
        }
        if (record.resourceId >= count || records[record.resourceId].IsReserved()) {
            CExoText problem;
            problem.Format("key %u (%s) names entry %u of %u, %s", i, record.name.GetCString(),
                           record.resourceId, count,
                           record.resourceId >= count ? "which it does not list"
                                                      : "a slot reserved and never filled");
            ReportRefusedArchive(m_name, image->GetOpenType(), problem);
            Clear();
            return false;
        }
        AddKey(record.name, static_cast<std::uint16_t>(record.type),
               PackedSourceId(kResIdKindImage, m_number, record.resourceId));
    }
    AddPackedFile(std::move(image));
    return true;
}
