/*
 * Loads the index of an archive and hands the place and size of its entries to the base class,
 * which reads their bytes later. ReadIndex opens the file for the chosen variant and runs three
 * steps over it: the header, the description texts and the resource list. The later steps take
 * their offsets and counts from m_header, so the header has to be read and checked first. A range
 * taken from the file is checked against the file's size before memory is set aside for it. If a
 * step fails, what the earlier ones stored is cleared again, so a refused archive leaves no
 * half-filled index.
 */
#include "resources/CExoEncapsulatedFile.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "exobase/CExoDiskFile.h"
#include "exobase/CExoSystem.h"
#include "resources/ByteReader.h"
#include "resources/CExoKeyTable.h"

namespace {

// What ties a variant to a file: the resource type it is opened as and the four-character tag its
// header must begin with. Variants 0, 1 and 4 expect the same tag, so the tag alone does not tell
// the variant.
struct Variant {
    std::uint16_t type;
    const char* fileType;
};

// By variant number. Saves and zbm files are modules by their header.
constexpr Variant kVariants[CExoEncapsulatedFile::kVariantCount] = {
    {2011, "MOD "}, {2057, "MOD "}, {9997, "ERF "}, {2061, "HAK "}, {2062, "MOD "},
};

constexpr const char* kVersion = "V1.0";
constexpr std::uint64_t kFileTypeOffset = 0;
constexpr std::uint64_t kVersionOffset = 4;
constexpr std::uint64_t kLanguageCountOffset = 8;
constexpr std::uint64_t kStringSizeOffset = 12;
constexpr std::uint64_t kEntryCountOffset = 16;
constexpr std::uint64_t kStringOffsetOffset = 20;
constexpr std::uint64_t kKeyListOffsetOffset = 24;
constexpr std::uint64_t kResourceListOffsetOffset = 28;
// A description record: language id, text length, the text.
constexpr std::uint64_t kStringRecordHeaderSize = 8;
// Local texts are kept under 2 x language + gender in 32 bits.
constexpr std::uint32_t kMaxLanguage = INT32_MAX / 2 - 1;
// A resource list record: data offset, data size.
constexpr std::uint64_t kResourceRecordSize = 8;

// Texture archives of this name are shipped compressed only; reading one
// plainly means the compressed variant went missing.
constexpr const char* kCompressedTexturePackName = "qvpc_tex_tpb";

// Reads one 32-bit word of the header. The result of ReadU32 can be dropped because the offsets
// passed here end at 28, well inside the 160 header bytes.
std::uint32_t HeaderField(const ByteReader& header, std::uint64_t offset)
{
    std::uint32_t value = 0;
    header.ReadU32(offset, value);
    return value;
}

} // namespace

std::uint16_t CExoEncapsulatedFile::GetTypeOfVariant(int variant)
{
    return variant >= 0 && variant < kVariantCount ? kVariants[variant].type : kResourceTypeNone;
}

CExoEncapsulatedFile::CExoEncapsulatedFile(const CExoText& fileName) : CExoPackedDiskFile(fileName) {}

bool CExoEncapsulatedFile::ReadIndex(int variant)
{
    // An index that is already loaded is kept, whatever variant is asked for this time; m_variant
    // does not change either.
    if (IsIndexLoaded()) {
        return true;
    }
    if (variant < 0 || variant >= kVariantCount) {
        return false;
    }
    // Has to be set before the file is opened, because GetOpenType derives the type from it.
    // ReadHeader also picks the expected tag by it.
    m_variant = variant;
    // The handle is only needed while the index is read; acquires open the
    // file again.
    const std::unique_ptr<CExoDiskFile> file = OpenDiskFile();
    // A file that does not open gets size -1 and ends in false without a warning; the warnings are
    // kept for files that open but do not hold together.
    const std::int64_t fileSize = file->IsOpen() ? file->GetSize() : -1;
    if (fileSize < 0) {
        return false;
    }
    const auto size = static_cast<std::uint64_t>(fileSize);
    if (!ReadHeader(*file, size) || !ReadDescription(*file, size) ||
        !ReadResourceList(*file, size)) {
        m_header = {};
        m_description.ClearStrings();
        ClearEntries();
        return false;
    }
    SetIndexLoaded(true);
    return true;
}

bool CExoEncapsulatedFile::ReadHeader(CExoDiskFile& file, std::uint64_t fileSize)
{
    // The header is read straight into m_header, where the later steps and GetKeyListOffset look
    // their fields up.
    if (file.Read(m_header.data(), 1, m_header.size()) != m_header.size()) {
        ReportRefused("the file is shorter than an archive header", file.IsPackedVariant());
        return false;
    }
    const ByteReader header(m_header.data(), m_header.size());
    const std::uint32_t entryCount = HeaderField(header, kEntryCountOffset);
    const std::uint32_t keyListOffset = HeaderField(header, kKeyListOffsetOffset);
    CExoText problem;
    if (!header.HasTag(kFileTypeOffset, kVariants[m_variant].fileType) ||
        !header.HasTag(kVersionOffset, kVersion)) {
        problem.Format("the header is not that of an archive of type \"%s\" \"%s\"",
                       kVariants[m_variant].fileType, kVersion);
    } else if (entryCount > kMaxResIdEntryIndex + 1) {
        // Entry indices start at 0, so one more entry than the highest index is still allowed. The
        // limit also bounds the two list buffers that ReadResourceList allocates from this count.
        problem.Format("it holds %u entries; resource ids address at most %u", entryCount,
                       kMaxResIdEntryIndex + 1);
    } else if (!ByteReader::FitsRecords(keyListOffset, entryCount, kKeyRecordSize, fileSize)) {
        // Checked here although the key list is read later: ReadResourceList seeks to it without
        // another range check, and GetKeyListOffset passes the offset on to others.
        problem.Format("its key list of %u entries at %u lies past the end of the file",
                       entryCount, keyListOffset);
    }
    if (!problem.IsEmpty()) {
        ReportRefused(problem, file.IsPackedVariant());
        return false;
    }
    return true;
}

bool CExoEncapsulatedFile::ReadDescription(CExoDiskFile& file, std::uint64_t fileSize)
{
    const ByteReader header(m_header.data(), m_header.size());
    const std::uint32_t blockSize = HeaderField(header, kStringSizeOffset);
    const std::uint32_t blockOffset = HeaderField(header, kStringOffsetOffset);
    // An empty block means no texts, and the language count is then not looked at.
    if (blockSize == 0) {
        return true;
    }
    if (!ByteReader::Fits(blockOffset, blockSize, fileSize)) {
        CExoText problem;
        problem.Format("its description block of %u bytes at %u lies past the end of the file",
                       blockSize, blockOffset);
        ReportRefused(problem, file.IsPackedVariant());
        return false;
    }
    // The size comes from the file and may be as large as the file itself, so a failed allocation
    // is turned into a refusal instead of an exception.
    const std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[blockSize]);
    if (!bytes || !file.Seek(blockOffset, SEEK_SET) ||
        file.Read(bytes.get(), 1, blockSize) != blockSize) {
        ReportRefused("its description block cannot be read", file.IsPackedVariant());
        return false;
    }
    return StoreDescriptionTexts(ByteReader(bytes.get(), blockSize),
                                 HeaderField(header, kLanguageCountOffset),
                                 file.IsPackedVariant());
}

// Walks the records one after the other, as they have no table of offsets. A text of 5 bytes at
// offset 0 takes 8 + 5 = 13 bytes, so the next record starts at 13. A language count that is too
// high ends at the first record that no longer fits the block.
bool CExoEncapsulatedFile::StoreDescriptionTexts(const ByteReader& block,
                                                 std::uint32_t languageCount, bool compressed)
{
    std::uint64_t offset = 0;
    for (std::uint32_t i = 0; i < languageCount; ++i) {
        std::uint32_t language = 0;
        std::uint32_t length = 0;
        const bool found = block.ReadU32(offset, language) && block.ReadU32(offset + 4, length);
        const std::uint8_t* text = found ? block.GetBytes(offset + kStringRecordHeaderSize, length)
                                         : nullptr;
        CExoText problem;
        // CExoText takes its length as an int, so a longer text is refused before the cast below.
        if (text == nullptr || length > INT32_MAX) {
            problem.Format("description text %u runs past the end of its block", i);
        } else if (language > kMaxLanguage) {
            // The highest language let through is 1073741822; its key, 2 x 1073741822 + 1 =
            // 2147483645, still fits a signed 32-bit number.
            problem.Format("description text %u is of language %u", i, language);
        }
        if (!problem.IsEmpty()) {
            ReportRefused(problem, compressed);
            return false;
        }
        m_description.SetString(
            static_cast<int>(language),
            CExoText(reinterpret_cast<const char*>(text), static_cast<int>(length)), 0);
        offset += kStringRecordHeaderSize + length;
    }
    return true;
}

// Reads both lists whole, then joins them by index: the resource record gives an entry's offset
// and size, the key record tells whether the slot was ever filled.
bool CExoEncapsulatedFile::ReadResourceList(CExoDiskFile& file, std::uint64_t fileSize)
{
    const ByteReader header(m_header.data(), m_header.size());
    const std::uint32_t entryCount = HeaderField(header, kEntryCountOffset);
    const std::uint32_t listOffset = HeaderField(header, kResourceListOffsetOffset);
    if (!ByteReader::FitsRecords(listOffset, entryCount, kResourceRecordSize, fileSize)) {
        CExoText problem;
        problem.Format("its resource list of %u entries at %u lies past the end of the file",
                       entryCount, listOffset);
        ReportRefused(problem, file.IsPackedVariant());
        return false;
    }
    std::vector<std::uint8_t> listBytes(entryCount * kResourceRecordSize);
    if (!file.Seek(listOffset, SEEK_SET) ||
        file.Read(listBytes.data(), 1, listBytes.size()) != listBytes.size()) {
        ReportRefused("its resource list cannot be read", file.IsPackedVariant());
        return false;
    }
    // The writer reserves a key and a resource record per entry and fills
    // both when the entry is added; a slot never filled keeps the key type
    // 0xFFFF, and its resource record (a marker) points nowhere.
    std::vector<std::uint8_t> keyBytes(entryCount * kKeyRecordSize);
    const std::uint32_t keyListOffset = HeaderField(header, kKeyListOffsetOffset);
    if (!file.Seek(keyListOffset, SEEK_SET) ||
        file.Read(keyBytes.data(), 1, keyBytes.size()) != keyBytes.size()) {
        ReportRefused("its key list cannot be read", file.IsPackedVariant());
        return false;
    }
    // Both buffers hold exactly entryCount records, so the reads in the loop stay inside them and
    // their results need no check.
    const ByteReader list(listBytes);
    const ByteReader keys(keyBytes);
    std::vector<EntryRecord> records(entryCount);
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        std::uint16_t type = 0;
        keys.ReadU16(i * kKeyRecordSize + kKeyRecordTypeOffset, type);
        records[i].reserved = type == kResourceTypeNone;
        list.ReadU32(i * kResourceRecordSize, records[i].offset);
        list.ReadU32(i * kResourceRecordSize + 4, records[i].size);
    }
    return SetEntries(records, fileSize, file.IsPackedVariant());
}

// Clears the header as well, so GetKeyListOffset answers 0 until the index is read again.
// m_variant stays as it was; ResetState is what sets it back.
bool CExoEncapsulatedFile::DropIndex()
{
    if (IsIndexLoaded()) {
        ClearEntries();
        m_description.ClearStrings();
        m_header = {};
    }
    return true;
}

void CExoEncapsulatedFile::ResetState()
{
    CExoPackedDiskFile::ResetState();
    m_variant = kVariantMod;
    m_header = {};
    m_description.ClearStrings();
}

// The notice does not stop the read: the entry is still read by the base class, and the notice is
// printed again for each entry read.
std::uint32_t CExoEncapsulatedFile::ReadEntry(std::int32_t id, void* buffer,
                                              std::uint32_t bufferSize)
{
    if (!IsCompressed() && GetFileName().FindSubstring(kCompressedTexturePackName) >= 0) {
        std::puts("UNCOMPRESSED TEXTURE FILE USED FOR SOME REASON");
    }
    return CExoPackedDiskFile::ReadEntry(id, buffer, bufferSize);
}

std::uint32_t CExoEncapsulatedFile::GetKeyListOffset() const
{
    return HeaderField(ByteReader(m_header.data(), m_header.size()), kKeyListOffsetOffset);
}
