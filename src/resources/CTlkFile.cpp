/*
 * Reads a talk-table file from disk piece by piece: the header once, then single records and texts
 * on request. ReadHeader must succeed first, because it sets the record size, string count and
 * file size that ReadRecord and ReadText calculate with. CheckExtent, its last step, refuses files
 * too short for what their header promises. Records and texts share one file position, and both
 * readers seek to an absolute place before reading, so their calls can follow in any order.
 */
#include "resources/CTlkFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "resources/ByteReader.h"

namespace {

constexpr const char* kFileType = "TLK ";
constexpr const char* kVersionV30 = "V3.0";

// Header fields.
constexpr std::uint64_t kFileTypeOffset = 0;
constexpr std::uint64_t kVersionOffset = 4;
constexpr std::uint64_t kLanguageIdOffset = 8;
constexpr std::uint64_t kStringCountOffset = 12;
constexpr std::uint64_t kStringDataOffsetOffset = 16;
constexpr std::size_t kTagLength = 4;

// Entry record fields.
constexpr std::uint64_t kRecordFlagsOffset = 0;
constexpr std::uint64_t kRecordSoundNameOffset = 4;
constexpr std::uint64_t kRecordTextOffsetOffset = 28;
constexpr std::uint64_t kRecordTextLengthOffset = 32;
constexpr std::uint64_t kRecordSoundLengthOffset = 36;

} // namespace

CTlkFile::CTlkFile(const CExoText& aliasedName)
    : m_file(std::make_unique<CExoDiskFile>(aliasedName, kResourceType, "rb"))
{
}

bool CTlkFile::ReadHeader(CExoText& problem)
{
    std::uint8_t bytes[kHeaderSize];
    if (!m_file->SeekBeginning() || m_file->Read(bytes, 1, sizeof bytes) != sizeof bytes) {
        problem = CExoText("its header is cut short");
        return false;
    }
    const ByteReader reader(bytes, sizeof bytes);
    if (!reader.HasTag(kFileTypeOffset, kFileType)) {
        problem = CExoText("it is not a \"TLK \" file");
        return false;
    }
    std::memcpy(m_header.fileType, bytes + kFileTypeOffset, kTagLength);
    std::memcpy(m_header.version, bytes + kVersionOffset, kTagLength);
    reader.ReadU32(kLanguageIdOffset, m_header.languageId);
    reader.ReadU32(kStringCountOffset, m_header.stringCount);
    reader.ReadU32(kStringDataOffsetOffset, m_header.stringDataOffset);
    // Versions other than V3.0 are not refused; they are read with the other record size.
    m_recordSize = reader.HasTag(kVersionOffset, kVersionV30) ? kRecordSizeV30 : kRecordSizeOther;
    m_fileSize = m_file->GetSize();
    // The extent check comes last because it reads a record, which needs the header fields, record
    // size and file size set above.
    return CheckExtent(problem);
}

bool CTlkFile::CheckExtent(CExoText& problem)
{
    // A file cut short, or whose count promises more records than it holds,
    // is refused whole rather than answering part of its entries.
    const auto fileSize = static_cast<std::uint64_t>(std::max<std::int64_t>(m_fileSize, 0));
    // Widening before the multiplication keeps a huge count from wrapping round to a small size
    // that would pass.
    const std::uint64_t recordsEnd =
        kHeaderSize + static_cast<std::uint64_t>(m_header.stringCount) * static_cast<std::uint64_t>(m_recordSize);
    if (recordsEnd > fileSize) {
        problem.Format("its %u records need %llu bytes, the file has %llu", m_header.stringCount,
                       static_cast<unsigned long long>(recordsEnd), static_cast<unsigned long long>(fileSize));
        return false;
    }
    // A start exactly at the end of the file is allowed, as in a table without texts.
    if (m_header.stringDataOffset > fileSize) {
        problem.Format("its texts start at byte %u, past the file's %llu", m_header.stringDataOffset,
                       static_cast<unsigned long long>(fileSize));
        return false;
    }
    // The texts follow their records in order: a file cut inside its texts
    // loses the last one's end.
    Record last;
    // Testing the count first keeps count - 1 from wrapping at 0. With texts starting at 1000, a
    // last text at offset 200 of length 50 ends at 1250, so a file of 1240 bytes is refused.
    if (m_header.stringCount > 0 && ReadRecord(m_header.stringCount - 1, last) && (last.flags & kFlagText) != 0) {
        const std::uint64_t textEnd =
            static_cast<std::uint64_t>(m_header.stringDataOffset) + last.textOffset + last.textLength;
        if (textEnd > fileSize) {
            problem.Format("its last text ends at byte %llu, the file has %llu",
                           static_cast<unsigned long long>(textEnd), static_cast<unsigned long long>(fileSize));
            return false;
        }
    }
    return true;
}

bool CTlkFile::ReadRecord(std::uint32_t index, Record& record)
{
    if (index >= m_header.stringCount) {
        return false;
    }
    const std::uint64_t start =
        kHeaderSize + static_cast<std::uint64_t>(index) * static_cast<std::uint64_t>(m_recordSize);
    if (start >= static_cast<std::uint64_t>(m_fileSize) ||
        !m_file->Seek(static_cast<std::int64_t>(start), SEEK_SET)) {
        return false;
    }
    // The buffer has the V3.0 record's size, so the other record size must not be larger.
    std::uint8_t bytes[kRecordSizeV30];
    const auto size = static_cast<std::size_t>(m_recordSize);
    if (m_file->Read(bytes, 1, size) != size) {
        return false;
    }
    const ByteReader reader(bytes, size);
    reader.ReadU32(kRecordFlagsOffset, record.flags);
    std::memcpy(record.soundName, bytes + kRecordSoundNameOffset, sizeof record.soundName);
    reader.ReadU32(kRecordTextOffsetOffset, record.textOffset);
    reader.ReadU32(kRecordTextLengthOffset, record.textLength);
    // Stays 0 when the record is too short to hold a sound length. Otherwise the value is read as
    // an integer, which settles the byte order, and its bits are then copied into the float.
    record.soundLength = 0.0f;
    std::uint32_t soundLengthBits = 0;
    if (reader.ReadU32(kRecordSoundLengthOffset, soundLengthBits)) {
        std::memcpy(&record.soundLength, &soundLengthBits, sizeof record.soundLength);
    }
    return true;
}

// record.flags is not looked at here; whether the record has a text is for the caller to test.
CTlkFile::TextResult CTlkFile::ReadText(const Record& record, CExoText& text)
{
    const std::uint64_t position =
        static_cast<std::uint64_t>(m_header.stringDataOffset) + record.textOffset;
    const auto fileSize = static_cast<std::uint64_t>(m_fileSize);
    // A position equal to the file size passes and gives an empty text. The test also keeps the
    // subtraction below from wrapping.
    if (position > fileSize) {
        return TextResult::BeyondEnd;
    }
    if (!m_file->Seek(static_cast<std::int64_t>(position), SEEK_SET)) {
        return TextResult::SeekFailed;
    }
    // The recorded length never sizes the buffer beyond the file's bytes.
    const std::uint64_t length =
        std::min<std::uint64_t>({record.textLength, fileSize - position, INT_MAX});
    std::string bytes(static_cast<std::size_t>(length), '\0');
    const std::size_t got = m_file->Read(bytes.data(), 1, bytes.size());
    // A short read is no failure: the text then holds the bytes that did arrive.
    text = got > 0 ? CExoText(bytes.data(), static_cast<int>(got)) : CExoText();
    return TextResult::Read;
}
