/*
 * Reads entries of a packed file through two independent handles, one immediate and one for
 * background reads, each with its own open flag and reference count. A subclass acquires the
 * immediate handle, parses its index and passes the records to SetEntries, which checks them and
 * fills the entry table that the size and read methods consult through FindEntry. Whether that
 * index came from the compressed variant decides how an entry is read: plain bytes are copied from
 * its offset, a compressed block is read whole and unpacked. A handle has to be acquired before it
 * is read through, and both read paths give up when theirs is not open.
 */
#include "resources/CExoPackedDiskFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>

#include "exobase/CExoAsyncFileReader.h"
#include "exobase/CExoDiskFile.h"
#include "resources/ArchiveWarnings.h"
#include "resources/ByteReader.h"
#include "resources/CExoKeyTable.h"
#include "resources/UnpackLzma.h"

namespace {

// A compressed block starts with the coder properties, so a block of a
// non-empty entry is never shorter.
constexpr std::uint32_t kLzmaPropertiesSize = 5;

} // namespace

CExoPackedDiskFile::CExoPackedDiskFile(const CExoText& fileName) : m_fileName(fileName) {}

CExoPackedDiskFile::~CExoPackedDiskFile() = default;

// The count becomes 1 even when the open fails, so every acquire still needs its release. While
// the count stays above 0, further acquires only count and do not try the open again.
void CExoPackedDiskFile::AcquireFile()
{
    if (m_fileReferences > 0) {
        ++m_fileReferences;
        return;
    }
    OpenForReading();
    m_fileReferences = 1;
}

void CExoPackedDiskFile::AcquireAsyncFile()
{
    if (m_asyncReferences > 0) {
        ++m_asyncReferences;
        return;
    }
    OpenForAsyncReading();
    m_asyncReferences = 1;
}

void CExoPackedDiskFile::ShutFile()
{
    if (m_fileOpen) {
        m_file.reset();
        m_fileOpen = false;
    }
}

void CExoPackedDiskFile::ShutAsyncFile()
{
    if (m_asyncOpen) {
        m_asyncFile.reset();
        m_asyncOpen = false;
    }
}

// An unmatched release leaves the count at 0 instead of taking it negative, and still shuts the
// file.
void CExoPackedDiskFile::ReleaseFile()
{
    if (m_fileReferences <= 1) {
        m_fileReferences = 0;
        ShutFile();
    } else {
        --m_fileReferences;
    }
}

void CExoPackedDiskFile::ReleaseAsyncFile()
{
    if (m_asyncReferences <= 1) {
        m_asyncReferences = 0;
        ShutAsyncFile();
    } else {
        --m_asyncReferences;
    }
}

std::uint32_t CExoPackedDiskFile::GetEntrySize(std::int32_t id) const
{
    const Entry* entry = FindEntry(id);
    return entry != nullptr ? entry->record.size : 0;
}

// Closes both handles whatever references are outstanding, then drops the table, so holders of a
// reference lose their handle here.
void CExoPackedDiskFile::ResetState()
{
    m_file.reset();
    m_asyncFile.reset();
    m_fileReferences = 0;
    m_asyncReferences = 0;
    m_fileOpen = false;
    m_asyncOpen = false;
    ClearEntries();
}

bool CExoPackedDiskFile::OpenForReading()
{
    return OpenHandle(m_file, m_fileOpen);
}

bool CExoPackedDiskFile::OpenForAsyncReading()
{
    return OpenHandle(m_asyncFile, m_asyncOpen);
}

// The open flag is set only after both checks pass. Before an index is loaded either variant is
// accepted, since m_compressed does not yet describe anything.
bool CExoPackedDiskFile::OpenHandle(std::unique_ptr<CExoDiskFile>& handle, bool& open)
{
    if (open) {
        return true;
    }
    handle = OpenDiskFile();
    // An index read from one variant does not describe the other.
    if (!handle->IsOpen() || (m_indexLoaded && handle->IsPackedVariant() != m_compressed)) {
        // Dropping the handle makes GetFileHandle answer null, which is how a caller of
        // AcquireFile learns of the failure.
        handle.reset();
        return false;
    }
    open = true;
    return true;
}

std::unique_ptr<CExoDiskFile> CExoPackedDiskFile::OpenDiskFile() const
{
    return std::make_unique<CExoDiskFile>(m_fileName, GetOpenType(), "rb");
}

std::uint32_t CExoPackedDiskFile::ReadEntry(std::int32_t id, void* buffer, std::uint32_t bufferSize)
{
    if (buffer == nullptr || !m_fileOpen) {
        return 0;
    }
    const Entry* entry = FindEntry(id);
    // A seek makes the stream read the block it lands in before the entry's
    // bytes, so entries read in order, one after the other, skip it.
    if (entry == nullptr || (m_file->GetOffset() != entry->record.offset &&
                             !m_file->Seek(entry->record.offset, SEEK_SET))) {
        return 0;
    }
    // An entry of 100 bytes read into a 40-byte buffer gives a count of 40; into a 200-byte
    // buffer, 100.
    const std::uint32_t count = std::min(bufferSize, entry->record.size);
    if (m_compressed) {
        return ReadCompressed(*entry, buffer, count);
    }
    return static_cast<std::uint32_t>(m_file->Read(buffer, 1, count));
}

// Expects the file to stand at the start of the block, where ReadEntry has put it. The whole block
// is read even when count asks for only part of the entry, which leaves the file at the next
// unreserved entry's offset, so reading in order needs no seek.
std::uint32_t CExoPackedDiskFile::ReadCompressed(const Entry& entry, void* buffer,
                                                 std::uint32_t count)
{
    if (count == 0) {
        return 0;
    }
    // The block's length was checked against the file when the index was
    // read, so it is never more than the file holds.
    const std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[entry.packedSize]);
    if (!block || m_file->Read(block.get(), 1, entry.packedSize) != entry.packedSize) {
        return 0;
    }
    return UnpackLzma(buffer, count, block.get(), entry.packedSize, entry.record.size) ? count : 0;
}

bool CExoPackedDiskFile::ReadEntryAsync(std::int32_t id, void* buffer, std::uint32_t bufferSize)
{
    const Entry* entry = FindEntry(id);
    if (buffer == nullptr || !m_asyncOpen || entry == nullptr) {
        return false;
    }
    const std::uint32_t count = std::min(bufferSize, entry->record.size);
    if (m_compressed) {
        // ReadEntry works on the immediate handle, which may not be open when only the
        // asynchronous one was acquired. The reference taken here opens it if needed and is given
        // back before the result is looked at, so no path leaks it.
        AcquireFile();
        const bool unpacked = ReadEntry(id, buffer, bufferSize) == count;
        ReleaseFile();
        if (!unpacked) {
            return false;
        }
        // The caller learns of completion from the background reader; without
        // one the read is known done already.
        if (CExoAsyncFileReader* reader = GetExoAsyncFileReader()) {
            reader->CompleteAsync(count);
        }
        return true;
    }
    if (!m_asyncFile->Seek(entry->record.offset, SEEK_SET)) {
        return false;
    }
    // The buffer has to stay valid after this returns, until the background reader has reported
    // the read done.
    m_asyncFile->ReadAsync(buffer, 1, count);
    return true;
}

// The one place where an id is turned into a table position. Reserved slots and indexes past the
// table give null, and so does every id while the table is empty.
const CExoPackedDiskFile::Entry* CExoPackedDiskFile::FindEntry(std::int32_t id) const
{
    const std::uint32_t index = GetResIdEntryIndex(id);
    return index < m_entries.size() && !m_entries[index].record.reserved ? &m_entries[index]
                                                                        : nullptr;
}

// Works on a local table and moves it into place only when all records pass, so a refused file
// leaves the current entries and variant untouched. The caller marks the index as loaded.
bool CExoPackedDiskFile::SetEntries(const std::vector<EntryRecord>& records, std::uint64_t fileSize,
                                    bool compressed)
{
    std::vector<Entry> entries(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const EntryRecord& record = records[i];
        entries[i].record = record;
        CExoText problem;
        // The reserved record keeps its slot, because an entry's position is its index and later
        // entries must not shift.
        if (record.reserved) {
            continue;
        }
        if (!compressed) {
            if (!ByteReader::Fits(record.offset, record.size, fileSize)) {
                problem.Format("entry %zu (%u bytes at %u) lies past the end of the file (%llu bytes)",
                               i, record.size, record.offset,
                               static_cast<unsigned long long>(fileSize));
            }
        } else {
            // Each block ends where the next entry's begins.
            std::size_t next = i + 1;
            // A reserved record's offset is unchecked, so it cannot mark where a block ends. With
            // offsets 100, reserved and 250 in a file of 400 bytes, the first block runs from 100
            // to 250 and the last from 250 to 400, 150 bytes each.
            while (next < records.size() && records[next].reserved) {
                ++next;
            }
            const std::uint64_t end = next < records.size() ? records[next].offset : fileSize;
            const std::uint64_t minimum = record.size != 0 ? kLzmaPropertiesSize : 0;
            // The offset is compared with the end before the unsigned subtraction, which would
            // otherwise wrap to a huge length. Offsets must therefore not decrease: an entry at
            // 300 followed by one at 200 is refused.
            if (end > fileSize || record.offset > end || end - record.offset < minimum ||
                end - record.offset > UINT32_MAX) {
                problem.Format("the compressed block of entry %zu (%u to %llu) does not fit the "
                               "file (%llu bytes)",
                               i, record.offset, static_cast<unsigned long long>(end),
                               static_cast<unsigned long long>(fileSize));
            } else {
                entries[i].packedSize = static_cast<std::uint32_t>(end - record.offset);
            }
        }
        if (!problem.IsEmpty()) {
            ReportRefused(problem, compressed);
            return false;
        }
    }
    m_entries = std::move(entries);
    m_compressed = compressed;
    return true;
}

// Resetting both flags lets the next open accept either variant of the file. The handles and their
// counts are not touched.
void CExoPackedDiskFile::ClearEntries()
{
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_compressed = false;
    m_indexLoaded = false;
}

void CExoPackedDiskFile::ReportRefused(const CExoText& reason, bool compressed) const
{
    ReportRefusedArchive(m_fileName, GetOpenType(), reason, compressed);
}
