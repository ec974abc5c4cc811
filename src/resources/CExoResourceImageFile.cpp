/*
 * Loads a whole resource image into memory and answers entry reads by copying from it or by
 * pointing into it. Opening reads the file and then parses its key list, and either both succeed
 * or nothing is kept. The image and its records live and die together, and FindRecord is the gate
 * through which the entry look-ups pass. Reference counts only decide whether an acquire tries to
 * open: the last release keeps the image, which goes when the file is shut or reset.
 */
#include "resources/CExoResourceImageFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "exobase/CExoDiskFile.h"
#include "resources/ArchiveWarnings.h"
#include "resources/ByteReader.h"
#include "resources/CExoKeyTable.h"

namespace {

// The file type and version ("RIM ", "V1.0") are not checked.
constexpr std::uint64_t kEntryCountOffset = 12;
constexpr std::uint64_t kKeyListOffsetOffset = 16;
// A key record: 16 bytes of name, type (its low 16 bits are used), resource
// id, data offset and data size, all 32-bit.
constexpr std::uint64_t kKeyRecordSize = 32;
constexpr std::uint64_t kKeyRecordTypeOffset = 16;
constexpr std::uint64_t kKeyRecordIdOffset = 20;
constexpr std::uint64_t kKeyRecordDataOffsetOffset = 24;
constexpr std::uint64_t kKeyRecordDataSizeOffset = 28;
// Offsets in an image are 32-bit, so no image is larger.
constexpr std::uint64_t kMaxImageSize = UINT32_MAX;

} // namespace

CExoResourceImageFile::CExoResourceImageFile(const CExoText& fileName) : m_fileName(fileName) {}

CExoResourceImageFile::~CExoResourceImageFile() = default;

// The count becomes 1 even when loading fails. After a full release the image may still be in
// memory, and OpenForReading then returns at once without touching the disk.
void CExoResourceImageFile::AcquireFile()
{
    if (m_fileReferences > 0) {
        ++m_fileReferences;
        return;
    }
    OpenForReading();
    m_fileReferences = 1;
}

void CExoResourceImageFile::ShutFile()
{
    FreeImage();
}

// Does not free the image, so pointers from GetEntryPointer outlast the last release; they end
// with ShutFile or ResetState. Surplus releases stop at 0.
void CExoResourceImageFile::ReleaseFile()
{
    m_fileReferences = std::max(0, m_fileReferences - 1);
}

std::uint32_t CExoResourceImageFile::GetEntrySize(std::int32_t id) const
{
    const KeyRecord* record = FindRecord(id);
    return record != nullptr ? record->size : 0;
}

void CExoResourceImageFile::ResetState()
{
    FreeImage();
    m_fileReferences = 0;
    m_openType = kImageType;
}

bool CExoResourceImageFile::OpenForReading()
{
    if (m_image) {
        return true;
    }
    if (!LoadImage()) {
        // LoadImage may fail with the buffer already allocated. Left in place, it would make the
        // next call take the image for loaded.
        FreeImage();
        return false;
    }
    if (!ReadKeyRecords()) {
        FreeImage();
        return false;
    }
    return true;
}

// Tries the saved image type first and falls back to the other. m_openType keeps the type last
// tried, so that warnings name the right file. When neither opens, this fails without a warning.
bool CExoResourceImageFile::LoadImage()
{
    m_openType = kSavedImageType;
    auto file = std::make_unique<CExoDiskFile>(m_fileName, m_openType, "rb");
    if (!file->IsOpen()) {
        m_openType = kImageType;
        file = std::make_unique<CExoDiskFile>(m_fileName, m_openType, "rb");
    }
    const std::int64_t size = file->IsOpen() ? file->GetSize() : -1;
    if (size < 0) {
        return false;
    }
    if (static_cast<std::uint64_t>(size) > kMaxImageSize) {
        ReportRefusedArchive(m_fileName, m_openType, "the image is larger than its offsets reach");
        return false;
    }
    m_imageSize = static_cast<std::uint64_t>(size);
    m_image.reset(new (std::nothrow) std::uint8_t[m_imageSize]);
    if (!m_image || file->Read(m_image.get(), 1, m_imageSize) != m_imageSize) {
        ReportRefusedArchive(m_fileName, m_openType, "the image cannot be read whole");
        return false;
    }
    return true;
}

bool CExoResourceImageFile::ReadKeyRecords()
{
    const ByteReader image(m_image.get(), m_imageSize);
    std::uint32_t count = 0;
    std::uint32_t keyListOffset = 0;
    CExoText problem;
    // The checks run in order: the count is bounded before it is multiplied by the record size,
    // and the key list must lie inside the image before any record is read.
    if (!image.ReadU32(kEntryCountOffset, count) ||
        !image.ReadU32(kKeyListOffsetOffset, keyListOffset)) {
        problem = "the file is shorter than an image header";
    } else if (count > kMaxResIdEntryIndex + 1) {
        problem.Format("it holds %u entries; resource ids address at most %u", count,
                       kMaxResIdEntryIndex + 1);
    } else if (!image.Contains(keyListOffset, count * kKeyRecordSize)) {
        problem.Format("its key list of %u entries at %u lies past the end of the image", count,
                       keyListOffset);
    }
    std::vector<KeyRecord> records(problem.IsEmpty() ? count : 0);
    for (std::uint32_t i = 0; i < records.size() && problem.IsEmpty(); ++i) {
        // With the key list at 160, record 3 starts at 160 + 3 x 32 = 256, its type is at 272 and
        // its data offset at 280.
        const std::uint64_t at = keyListOffset + i * kKeyRecordSize;
        KeyRecord& record = records[i];
        record.name.SetFromRawBytes(image.GetBytes(at, CResName::kLength));
        image.ReadU32(at + kKeyRecordTypeOffset, record.type);
        image.ReadU32(at + kKeyRecordIdOffset, record.resourceId);
        image.ReadU32(at + kKeyRecordDataOffsetOffset, record.offset);
        image.ReadU32(at + kKeyRecordDataSizeOffset, record.size);
        // GetEntryPointer and ReadEntry rely on this check and do no bounds check against the
        // image themselves. In an image of 1000 bytes, an entry of 200 bytes at 900 is refused,
        // and the loop stops there.
        if (!record.IsReserved() && !image.Contains(record.offset, record.size)) {
            problem.Format("entry %u (%u bytes at %u) lies past the end of the image", i,
                           record.size, record.offset);
        }
    }
    if (!problem.IsEmpty()) {
        ReportRefusedArchive(m_fileName, m_openType, problem);
        return false;
    }
    // Reached only when every record passed, so m_records never holds part of a key list.
    m_records = std::move(records);
    return true;
}

std::uint32_t CExoResourceImageFile::ReadEntry(std::int32_t id, void* buffer,
                                               std::uint32_t bufferSize)
{
    const std::uint8_t* data = GetEntryPointer(id);
    if (buffer == nullptr || data == nullptr) {
        return 0;
    }
    // FindRecord cannot give null here, as GetEntryPointer has just found the same record.
    const std::uint32_t count = std::min(bufferSize, FindRecord(id)->size);
    std::memcpy(buffer, data, count);
    return count;
}

// The bytes are already in memory, so the copy is complete when this returns and no background
// read is started.
bool CExoResourceImageFile::ReadEntryAsync(std::int32_t id, void* buffer, std::uint32_t bufferSize)
{
    const KeyRecord* record = FindRecord(id);
    return record != nullptr && buffer != nullptr &&
           ReadEntry(id, buffer, bufferSize) == std::min(bufferSize, record->size);
}

// There is no separate index step: the key list is parsed when the image is opened.
bool CExoResourceImageFile::ReadIndex(int)
{
    return false;
}

// The pointer lies inside the image, which this object owns; the caller must not free it or use it
// once the image is freed.
std::uint8_t* CExoResourceImageFile::GetEntryPointer(std::int32_t id) const
{
    const KeyRecord* record = FindRecord(id);
    return record != nullptr ? m_image.get() + record->offset : nullptr;
}

const CExoResourceImageFile::KeyRecord* CExoResourceImageFile::FindRecord(std::int32_t id) const
{
    const std::uint32_t index = GetResIdEntryIndex(id);
    return m_image && index < m_records.size() && !m_records[index].IsReserved() ? &m_records[index]
                                                                                  : nullptr;
}

// The records go with the image because their offsets mean nothing without its bytes. The
// reference count is left as it is.
void CExoResourceImageFile::FreeImage()
{
    m_image.reset();
    m_imageSize = 0;
    m_records.clear();
}
