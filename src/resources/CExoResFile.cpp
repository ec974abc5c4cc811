/*
 * Reads the header and resource table of a DAK file and turns them into the entry table of the
 * base class, which then serves the reads. ReadIndex takes one file reference and keeps it for as
 * long as the index is loaded; DropIndex gives that reference back. The table is validated in
 * stages, header first, then table position, then each entry, and each refusal is reported with
 * its reason.
 */
#include "resources/CExoResFile.h"

#include <array>
#include <cstdio>
#include <vector>

#include "exobase/CExoDiskFile.h"
#include "resources/ByteReader.h"
#include "resources/CExoKeyTable.h"

namespace {

// The DAK header; the fixed resource count at offset 12 is not used.
constexpr std::size_t kHeaderSize = 20;
constexpr const char* kFileType = "DAKF";
constexpr const char* kVersion = "V1  ";
constexpr std::uint64_t kFileTypeOffset = 0;
constexpr std::uint64_t kVersionOffset = 4;
constexpr std::uint64_t kCountOffset = 8;
constexpr std::uint64_t kTableOffsetOffset = 16;
// A variable resource record: id (not used: the position is the index),
// data offset, data size, type.
constexpr std::uint64_t kRecordSize = 16;
constexpr std::uint64_t kRecordOffsetOffset = 4;
constexpr std::uint64_t kRecordSizeOffset = 8;

} // namespace

CExoResFile::CExoResFile(const CExoText& fileName) : CExoPackedDiskFile(fileName) {}

// A repeated call succeeds without acquiring again, so the index holds one reference however often
// it is asked for.
bool CExoResFile::ReadIndex(int)
{
    if (IsIndexLoaded()) {
        return true;
    }
    AcquireFile();
    CExoDiskFile* file = GetFileHandle();
    if (file == nullptr || !ReadTable(*file)) {
        // AcquireFile counted a reference even if nothing opened, so both failures must release
        // it.
        ReleaseFile();
        return false;
    }
    SetIndexLoaded(true);
    return true;
}

bool CExoResFile::ReadTable(CExoDiskFile& file)
{
    const std::int64_t fileSize = file.GetSize();
    std::array<std::uint8_t, kHeaderSize> headerBytes{};
    if (fileSize < 0 || !file.SeekBeginning() ||
        file.Read(headerBytes.data(), 1, headerBytes.size()) != headerBytes.size()) {
        ReportRefused("the file is shorter than a DAK header", file.IsPackedVariant());
        return false;
    }
    const ByteReader header(headerBytes.data(), headerBytes.size());
    std::uint32_t count = 0;
    std::uint32_t tableOffset = 0;
    // These results need no check: the later field ends at 16 + 4 = 20, exactly the header size
    // already read.
    header.ReadU32(kCountOffset, count);
    header.ReadU32(kTableOffsetOffset, tableOffset);
    CExoText problem;
    if (!header.HasTag(kFileTypeOffset, kFileType) || !header.HasTag(kVersionOffset, kVersion)) {
        problem = "the header is not that of a DAK data file \"DAKF\" \"V1  \"";
    } else if (count == 0) {
        problem = "it holds no resources";
    } else if (count > kMaxResIdEntryIndex + 1) {
        problem.Format("it holds %u resources; resource ids address at most %u", count,
                       kMaxResIdEntryIndex + 1);
    } else if (!ByteReader::FitsRecords(tableOffset, count, kRecordSize,
                                        static_cast<std::uint64_t>(fileSize))) {
        problem.Format("its table of %u resources at %u lies past the end of the file", count,
                       tableOffset);
    }
    if (!problem.IsEmpty()) {
        ReportRefused(problem, file.IsPackedVariant());
        return false;
    }

    // The count and the table's extent have been checked by now, so a corrupt header cannot cause
    // an allocation larger than the file.
    std::vector<std::uint8_t> tableBytes(count * kRecordSize);
    if (!file.Seek(tableOffset, SEEK_SET) ||
        file.Read(tableBytes.data(), 1, tableBytes.size()) != tableBytes.size()) {
        ReportRefused("its resource table cannot be read", file.IsPackedVariant());
        return false;
    }
    const ByteReader table(tableBytes);
    std::vector<EntryRecord> records(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // For i = 2 the record starts at 32, so the offset is read at 36 and the size at 40.
        table.ReadU32(i * kRecordSize + kRecordOffsetOffset, records[i].offset);
        table.ReadU32(i * kRecordSize + kRecordSizeOffset, records[i].size);
    }
    return SetEntries(records, static_cast<std::uint64_t>(fileSize), file.IsPackedVariant());
}

// ClearEntries also clears the loaded flag, so a second call releases nothing. The file closes
// here only if no one else holds a reference.
bool CExoResFile::DropIndex()
{
    if (IsIndexLoaded()) {
        ClearEntries();
        ReleaseFile();
    }
    return true;
}
