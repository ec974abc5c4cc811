/*
 * Reads and writes field files: structs whose fields carry a label, a type and a data word that is
 * either the value or an offset or index into another section. A loaded file is read in place
 * through pointers into the resource's data; the first write copies all sections into owned
 * arrays, which then grow. Reads go from label to label index to field index, helped by a table of
 * the struct last searched and by a serial that tells whether kept labels and list handles still
 * match. Writes check their size limit first, then append. Saving compacts, then lays the sections
 * out anew.
 */
#include "resources/CResGFF.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "exobase/ByteOrder.h"
#include "exobase/CExoDiskFile.h"
#include "exobase/PrintableBytes.h"
#include "resources/ByteReader.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFFFieldView.h"
#include "resources/GffLocTextForms.h"
#include "resources/RefusedResources.h"
#include "resources/ReplacingDiskFile.h"

namespace {

// Initial capacities, which are also the first growth steps: entries for
// structs, fields and labels, bytes for field data, field indices and list
// indices.
constexpr std::array<std::uint32_t, 6> kInitialGrowthSteps = {110, 646, 98, 1836, 4052, 4052};
// Growth steps double until they reach this, so that they never wrap.
constexpr std::uint32_t kMaxGrowthStep = 0x40000000;

constexpr std::uint32_t kStructEntrySize = 12;
constexpr std::uint32_t kFieldEntrySize = 12;
constexpr std::uint32_t kWordSize = 4;
// A written file must be addressable by the 32-bit offsets of its header.
constexpr std::uint64_t kMaxFileSize = std::numeric_limits<std::uint32_t>::max();

// The most a single write adds to the file besides its field data: a field,
// a label, a struct and a field-index array moved to the end. The array's
// part is added by the caller, as it depends on the struct.
constexpr std::uint64_t kWriteOverhead =
    kFieldEntrySize + CResGFF::kLabelLength + kStructEntrySize + 2 * kWordSize;

// The bytes may lie at any alignment, as blocks of text and binary data leave odd offsets behind
// them.
std::uint32_t LoadWord(const std::uint8_t* bytes)
{
    return ByteReader::LoadU32(bytes);
}

// Converts to the file's byte order and copies bytewise, so the target needs no alignment. The
// value is a by-value parameter, so the conversion cannot touch the caller's variable.
void StoreWord(std::uint8_t* bytes, std::uint32_t value)
{
    std::memcpy(bytes, FixByteOrderUInt32(&value), sizeof(value));
}

void AppendWord(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    // The position is kept as an offset because the resize may move the vector's bytes.
    const std::size_t at = bytes.size();
    bytes.resize(at + kWordSize);
    StoreWord(bytes.data() + at, value);
}

float LoadFloat(const std::uint8_t* bytes)
{
    return std::bit_cast<float>(LoadWord(bytes));
}

// A struct of at most this many fields is walked whole by its first search:
// a loader reads most of a struct's fields, and one walk costs less than two.
constexpr std::uint32_t kWholeWalkPositions = 64;

// The serials of field files, unique in the process.
std::atomic<std::uint64_t> g_nextSerial{1};

} // namespace

// Only the growth steps are set here; no section is allocated until a file is created or a loaded
// one is first written to. Both other constructors run this one first.
CResGFF::CResGFF()
{
    std::copy(kInitialGrowthSteps.begin(), kInitialGrowthSteps.end(), m_growthSteps.begin());
}

// The expected type is what ParseHeader later compares with the first four bytes of the data, so
// it has to be in place before any load.
CResGFF::CResGFF(const char* expectedFileType) : CResGFF()
{
    // The type is four characters without a terminator; a shorter name
    // leaves the rest zero.
    std::copy_n(expectedFileType, strnlen(expectedFileType, kFileTypeLength),
                m_expectedFileType.begin());
}

// Attaches this object to the manager under the given name and type and pins it at once, so that
// the data is there when the constructor returns. A failed pin leaves the object detached and
// without a header; the reads then report nothing found.
CResGFF::CResGFF(std::uint16_t resourceType, const CExoText& fileType, const CResName& name)
    : CResGFF(fileType.GetChars())
{
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr) {
        return;
    }
    // Another object already serving the key keeps it: this one is then not
    // attached and its pin finds no data.
    manager->AttachResourceObject(name, resourceType, this);
    // The flag records that this object took the pin and the attachment itself, so that
    // DropLoadedData gives back both, and gives them back once.
    if (Pin() != nullptr) {
        m_pinned = true;
    } else {
        manager->DetachResourceObject(this);
    }
}

// Owned sections free themselves with their members; only a pin and an attachment need to be given
// back here.
CResGFF::~CResGFF()
{
    DropLoadedData();
}

// ---------------------------------------------------------------------------
// Loading

bool CResGFF::OnDataLoaded()
{
    // Parses the header in place and points each section into the resource's data, without copying
    // any of it. Everything known from earlier contents goes first, including owned arrays, so a
    // refused file leaves no header, and without a header every section counts as zero bytes long.
    const std::uint8_t* const data = GetDataPointer();
    if (data == nullptr) {
        return false;
    }
    FreeOwnedSections();
    m_header.reset();
    m_labelIndex.Clear();
    // The new serial makes list handles and kept labels from the earlier contents search again
    // instead of using an index that now means something else.
    ForgetReads();

    Header header;
    CExoText reason;
    // A negative size would turn into a huge unsigned one in the cast, so it is raised to 0 and
    // the file is refused as too short.
    if (!ParseHeader(data, static_cast<std::uint64_t>(std::max(GetDataSize(), 0)), header,
                     reason)) {
        ReportRefusedResource("CResGFF::OnDataLoaded", *this, reason);
        return false;
    }
    m_header = std::make_unique<Header>(header);
    for (int section = 0; section < kSectionCount; ++section) {
        // An empty section may carry any offset, as ParseHeader does not check it, so no pointer
        // is formed from it.
        m_sections[section] =
            header.sizes[section] != 0 ? GetDataPointer() + header.offsets[section] : nullptr;
    }
    m_labelIndex.Build(m_sections[kLabels], header.sizes[kLabels]);
    m_loaded = true;
    // From here on the sections belong to the resource and must not be written through; MakeOwned
    // looks at this flag to decide whether a copy is needed.
    m_inData = true;
    return true;
}

bool CResGFF::OnDataFreed()
{
    // Once MakeOwned or CreateEmpty has given the object its own arrays, the flag is false and
    // freeing the resource's data leaves header, sections and label index as they are.
    if (m_inData) {
        m_header.reset();
        m_sections.fill(nullptr);
        m_labelIndex.Clear();
        ForgetReads();
        m_inData = false;
    }
    m_loaded = false;
    return true;
}

// Checks everything the in-place reads rely on: the length, type and version, and that every
// section that is not empty lies wholly in the data. What the entries themselves point to is not
// checked here; each read tests those indices and offsets when it follows them.
bool CResGFF::ParseHeader(const std::uint8_t* data, std::uint64_t size, Header& header,
                          CExoText& reason) const
{
    const ByteReader reader(data, size);
    if (!reader.Contains(0, kHeaderSize)) {
        reason = "shorter than a field-file header";
        return false;
    }
    std::memcpy(header.fileType.data(), data, kFileTypeLength);
    std::memcpy(header.version.data(), data + kFileTypeLength, kFileTypeLength);
    // The header's bytes are shown escaped: a file that is no field file
    // may hold anything there.
    if (header.fileType != m_expectedFileType) {
        reason.Format("file type \"%s\" where \"%s\" was expected",
                      PrintableBytes(header.fileType.data(), kFileTypeLength).GetChars(),
                      PrintableBytes(m_expectedFileType.data(), kFileTypeLength).GetChars());
        return false;
    }
    if (std::memcmp(header.version.data(), kVersion, kFileTypeLength) != 0) {
        reason.Format("version \"%s\" is not %s",
                      PrintableBytes(header.version.data(), kFileTypeLength).GetChars(), kVersion);
        return false;
    }
    // An offset and a size for each section follow the type and version, so section 0 is at byte
    // 8, section 1 at 16 and section 2 at 24. The results of these reads need no test, as the
    // whole header was found to be present.
    std::uint64_t at = 2 * kFileTypeLength;
    for (int section = 0; section < kSectionCount; ++section) {
        reader.ReadU32(at, header.offsets[section]);
        reader.ReadU32(at + kWordSize, header.sizes[section]);
        at += 2 * kWordSize;
        const Section which = static_cast<Section>(section);
        // Sizes count entries for structs, fields and labels and bytes for the rest: 3 structs at
        // offset 56 take 3 x 12 = 36 bytes and need a file of at least 92.
        if (header.sizes[section] != 0 &&
            !ByteReader::FitsRecords(header.offsets[section], header.sizes[section],
                                     GetEntrySize(which), size)) {
            reason.Format("section %d (offset %u, %u x %u bytes) lies outside the %llu bytes "
                          "of the file",
                          section, header.offsets[section], header.sizes[section],
                          GetEntrySize(which), static_cast<unsigned long long>(size));
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Sections

std::uint32_t CResGFF::GetEntrySize(Section section)
{
    switch (section) {
    case kStructs:
        return kStructEntrySize;
    case kFields:
        return kFieldEntrySize;
    case kLabels:
        return kLabelLength;
    default:
        return 1;
    }
}

// Computed in 64 bits, because a 32-bit entry count times the entry size can pass 32 bits. Without
// a header the result is 0, which makes every reader built on it empty.
std::uint64_t CResGFF::GetSectionByteSize(Section section) const
{
    return m_header ? std::uint64_t{m_header->sizes[section]} * GetEntrySize(section) : 0;
}

ByteReader CResGFF::GetSectionReader(Section section) const
{
    return ByteReader(m_sections[section], GetSectionByteSize(section));
}

// Keys are padded with zeros to the full label length, so that two equal labels have equal bytes.
CResGFF::LabelKey CResGFF::MakeLabelKey(const char* label)
{
    LabelKey key{};
    StoreLabelKey(label, key.data());
    return key;
}

void CResGFF::StoreLabelKey(const char* label, void* key)
{
    // A label longer than the key is cut, and one that fills it has no terminator, which is why
    // readers of a key bound its length.
    const std::size_t length = strnlen(label, kLabelLength);
    std::memset(key, 0, kLabelLength);
    std::memcpy(key, label, length);
}

// ---------------------------------------------------------------------------
// Structs and fields

bool CResGFF::IsValidStruct(const CResGFFStruct& gffStruct) const
{
    // Struct indices come from callers and from the file's own data, so they pass through this
    // test before an entry is read without a further check.
    return m_header && m_sections[kStructs] != nullptr &&
           gffStruct.index < m_header->sizes[kStructs];
}

const std::uint8_t* CResGFF::GetEntry(Section section, std::uint32_t index) const
{
    // The load checked that count entries lie in the data, and an owned
    // array holds at least count entries, so any index below it is safe.
    if (!m_header || index >= m_header->sizes[section] || m_sections[section] == nullptr) {
        return nullptr;
    }
    return m_sections[section] + std::uint64_t{index} * GetEntrySize(section);
}

bool CResGFF::ReadStructEntry(std::uint32_t index, StructEntry& entry) const
{
    const std::uint8_t* const bytes = GetEntry(kStructs, index);
    if (bytes == nullptr) {
        return false;
    }
    // The meaning of the data word depends on the field count: a field index for one field, a byte
    // offset into the field-indices section for more.
    entry.id = LoadWord(bytes);
    entry.data = LoadWord(bytes + kWordSize);
    entry.fieldCount = LoadWord(bytes + 2 * kWordSize);
    return true;
}

// Takes bytes the caller has already found to be a whole field entry. The index is kept in the
// result so that writers and list handles can name the field again later.
CResGFF::FieldEntry CResGFF::DecodeFieldEntry(std::uint32_t index, const std::uint8_t* bytes)
{
    FieldEntry field;
    field.index = index;
    field.type = LoadWord(bytes);
    field.labelIndex = LoadWord(bytes + kWordSize);
    field.data = LoadWord(bytes + 2 * kWordSize);
    return field;
}

bool CResGFF::ReadFieldEntry(std::uint32_t index, FieldEntry& field) const
{
    const std::uint8_t* const bytes = GetEntry(kFields, index);
    if (bytes == nullptr) {
        return false;
    }
    field = DecodeFieldEntry(index, bytes);
    return true;
}

// Tells how many of a struct's fields can be looked up and where their index array starts; a null
// array means the struct's data word is itself the field index. With 5 fields, an offset of 8 and
// a section of 20 bytes, (20 - 8) / 4 = 3 positions are readable and the last two are left out.
std::uint32_t CResGFF::GetReadablePositions(const StructEntry& entry,
                                            const std::uint8_t*& indices) const
{
    indices = nullptr;
    // A struct of one field holds that field's index itself; only larger
    // structs have an array in the field-indices section, of which only the
    // part inside the section can be read.
    if (entry.fieldCount <= 1) {
        return entry.fieldCount;
    }
    const std::uint64_t size = GetSectionByteSize(kFieldIndices);
    if (entry.data >= size) {
        return 0;
    }
    indices = m_sections[kFieldIndices] + entry.data;
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(entry.fieldCount, (size - entry.data) / kWordSize));
}

// Finds a field by its position in the struct. It goes past the field table, so walking a struct
// by position does not disturb a search by label.
bool CResGFF::GetFieldAt(const StructEntry& entry, std::uint32_t position, FieldEntry& field) const
{
    const std::uint8_t* indices = nullptr;
    if (position >= GetReadablePositions(entry, indices)) {
        return false;
    }
    const std::uint32_t fieldIndex =
        indices != nullptr ? LoadWord(indices + std::uint64_t{position} * kWordSize) : entry.data;
    return ReadFieldEntry(fieldIndex, field);
}

// Turns a label into its index in this file's label section. A kept label remembers the answer
// with the file's serial and label count, and the search is skipped while both match. The caller
// must have made sure that a header exists.
std::uint32_t CResGFF::ResolveLabel(CResGFFLabelRef label) const
{
    const CResGFFLabel* const kept = label.GetKept();
    if (kept == nullptr) {
        return m_labelIndex.FindText(m_sections[kLabels], label.GetText());
    }
    const std::uint32_t labelCount = m_header->sizes[kLabels];
    // The label count matters because adding a label does not change the serial: a label not found
    // among 5 labels may be the sixth one, so at a count of 6 it is searched for again.
    if (kept->m_fileSerial == m_serial && kept->m_labelCount == labelCount) {
        return kept->m_index;
    }
    // A failed search is remembered too, so asking again for a label the file lacks costs only the
    // comparison above.
    const std::uint32_t index = m_labelIndex.FindText(m_sections[kLabels], kept->m_text);
    kept->m_fileSerial = m_serial;
    kept->m_labelCount = labelCount;
    kept->m_index = index;
    return index;
}

// Starts an empty table for one struct; no field is visited until WalkFieldTable runs. The struct
// must be valid, which SearchField has checked, so the result of the read is not tested. The array
// is kept as an offset and a flag, not as a pointer.
void CResGFF::BeginFieldTable(const CResGFFStruct& gffStruct) const
{
    StructEntry entry;
    ReadStructEntry(gffStruct.index, entry);
    const std::uint8_t* indices = nullptr;
    CResGFFFieldTable::Fields fields;
    fields.readable = GetReadablePositions(entry, indices);
    fields.data = entry.data;
    fields.indexArray = indices != nullptr;
    m_fieldTable.Begin(gffStruct.index, m_header->sizes[kLabels], fields);
}

// Continues the table's walk over the struct's fields in search of one label, stopping at it or
// going on to the end as asked. The section pointers are taken afresh on each call, because a
// write between two searches may have moved the arrays.
std::uint32_t CResGFF::WalkFieldTable(std::uint32_t wanted, bool toTheEnd) const
{
    const CResGFFFieldTable::Fields& fields = m_fieldTable.GetFields();
    const std::uint8_t* const indices =
        fields.indexArray ? m_sections[kFieldIndices] + fields.data : nullptr;
    const std::uint8_t* const entries = m_sections[kFields];
    const std::uint32_t fieldCount = m_header->sizes[kFields];
    const std::uint32_t labelCount = m_header->sizes[kLabels];
    const std::uint32_t oneField = fields.data;
    const CResGFFLabelIndex& labelIndex = m_labelIndex;
    return m_fieldTable.Walk(wanted, toTheEnd,
                             [&](std::uint32_t position, std::uint32_t& fieldIndex,
                                 std::uint32_t& first) {
                                 fieldIndex =
                                     indices != nullptr
                                         ? LoadWord(indices + std::uint64_t{position} * kWordSize)
                                         : oneField;
                                 // Field and label indices come from the file and may be out of
                                 // range. Such a position is reported as unusable, so every field
                                 // index the table returns can be decoded without another check.
                                 if (fieldIndex >= fieldCount) {
                                     return false;
                                 }
                                 const std::uint32_t label = LoadWord(
                                     entries + std::uint64_t{fieldIndex} * kFieldEntrySize +
                                     kWordSize);
                                 if (label >= labelCount) {
                                     return false;
                                 }
                                 // A file may hold the same label twice. Comparing by the first
                                 // index of its text makes fields with either copy match, as
                                 // ResolveLabel also searches by text.
                                 first = labelIndex.GetFirst(label);
                                 return true;
                             });
}

// Finds a struct's field by label, whatever its type. The short way uses what a kept label and the
// field table already know; anything they cannot answer goes to SearchField.
bool CResGFF::FindField(const CResGFFStruct& gffStruct, CResGFFLabelRef label,
                        FieldEntry& field) const
{
    // A loader reading a struct field after field with kept labels: the
    // label was resolved in this file as it is and the struct's table is
    // up. The table holds a valid struct only, and the file forgets it before
    // a label or a field is added, so the kept index and the table answer
    // without another check.
    const CResGFFLabel* const kept = label.GetKept();
    std::uint32_t fieldIndex = CResGFFFieldTable::kNone;
    if (kept != nullptr && m_fieldTable.GetStruct() == gffStruct.index &&
        kept->m_fileSerial == m_serial && kept->m_labelCount == m_fieldTable.GetLabelCount()) {
        if (kept->m_index == CResGFFLabelIndex::kNone) {
            return false;
        }
        fieldIndex = m_fieldTable.Find(kept->m_index);
        // The table has seen every field of this struct, so a label it does not have is not there.
        // Before the walk is complete, a miss proves nothing and the search goes on below.
        if (fieldIndex == CResGFFFieldTable::kNone && m_fieldTable.IsWalked()) {
            return false;
        }
    }
    if (fieldIndex == CResGFFFieldTable::kNone) {
        fieldIndex = SearchField(gffStruct, label);
        if (fieldIndex == CResGFFFieldTable::kNone) {
            return false;
        }
    }
    // No range check is needed: the index came through the walk, which drops those past the field
    // count.
    field = DecodeFieldEntry(fieldIndex,
                             m_sections[kFields] + std::uint64_t{fieldIndex} * kFieldEntrySize);
    return true;
}

// The full search, with all the checks the short way leaves out. Only one struct's table is kept
// at a time, so reading two structs in turn starts a new table at every change, while reading one
// struct to the end and then the next costs one table each.
std::uint32_t CResGFF::SearchField(const CResGFFStruct& gffStruct, CResGFFLabelRef label) const
{
    if (label.GetText() == nullptr || !IsValidStruct(gffStruct)) {
        return CResGFFFieldTable::kNone;
    }
    // No field can carry a label the section does not hold.
    const std::uint32_t wanted = ResolveLabel(label);
    if (wanted == CResGFFLabelIndex::kNone) {
        return CResGFFFieldTable::kNone;
    }
    if (m_fieldTable.GetStruct() != gffStruct.index) {
        BeginFieldTable(gffStruct);
    }
    const std::uint32_t fieldIndex = m_fieldTable.Find(wanted);
    if (fieldIndex != CResGFFFieldTable::kNone || m_fieldTable.IsWalked()) {
        return fieldIndex;
    }
    // The first search of a large struct walks only as far as its field, as
    // a struct may be asked for one field only; a second one walks on to the
    // end, so that a struct read field after field is walked in one go. A
    // small struct is walked whole at once.
    return WalkFieldTable(wanted, m_fieldTable.GetNextPosition() != 0 ||
                                      m_fieldTable.GetFields().readable <= kWholeWalkPositions);
}

// A field with the right label but another type counts as not found; no read converts between
// types.
bool CResGFF::FindTypedField(const CResGFFStruct& gffStruct, CResGFFLabelRef label, std::uint32_t type,
                             FieldEntry& field) const
{
    return FindField(gffStruct, label, field) && field.type == type;
}

// Serves types of a fixed length. The field's data word is an offset into the field-data section,
// and the result is null when the block does not lie wholly inside it.
const std::uint8_t* CResGFF::FindFieldData(const CResGFFStruct& gffStruct, CResGFFLabelRef label,
                                           std::uint32_t type, std::uint64_t length) const
{
    FieldEntry field;
    if (!FindTypedField(gffStruct, label, type, field)) {
        return nullptr;
    }
    return GetSectionReader(kFieldData).GetBytes(field.data, length);
}

// Serves types that store their own length ahead of their bytes, in four bytes or, for resource
// names, in one. The returned pointer is past that prefix.
const std::uint8_t* CResGFF::FindSizedFieldData(const CResGFFStruct& gffStruct, CResGFFLabelRef label,
                                                std::uint32_t type, std::uint32_t prefixSize,
                                                std::uint32_t& length) const
{
    FieldEntry field;
    if (!FindTypedField(gffStruct, label, type, field)) {
        return nullptr;
    }
    return GetSizedData(GetSectionReader(kFieldData), field.data, prefixSize, length);
}

bool CResGFF::FindListBlock(const CResGFFList& list, FieldEntry& field, std::uint32_t& count) const
{
    return FindListField(list, field) && GetListBlock(field, count);
}

bool CResGFF::GetListBlock(const FieldEntry& field, std::uint32_t& count) const
{
    return GetListBlock(GetSectionReader(kListIndices), field.data, count);
}

// Finds the field a list handle stands for: directly by its remembered index while the serial
// matches, otherwise by the struct index and label the handle carries. The handle names the field
// and not its block, so it stays good when AppendListItem moves the block.
bool CResGFF::FindListField(const CResGFFList& list, FieldEntry& field) const
{
    // Fields are never removed or moved while the serial stays, so the
    // remembered index still names the handle's field.
    if (list.fileSerial != 0 && list.fileSerial == m_serial) {
        return ReadFieldEntry(list.fieldIndex, field) && field.type == kTypeList;
    }
    return FindTypedField(CResGFFStruct{list.structIndex}, list.label, kTypeList, field);
}

void CResGFF::RememberListField(CResGFFList& list) const
{
    // Clearing the serial first forces the search by label; otherwise an index left in a reused
    // handle could be taken for the answer. When the search fails, the serial stays 0 and later
    // uses search again.
    list.fileSerial = 0;
    FieldEntry field;
    if (FindListField(list, field)) {
        list.fieldIndex = field.index;
        list.fileSerial = m_serial;
    }
}

bool CResGFF::GetRootStruct(CResGFFStruct& root) const
{
    // The root is the first struct by rule, so the answer does not depend on a file being loaded.
    // Without one, the reads that take this handle fail on their own check.
    root.index = 0;
    return true;
}

std::uint32_t CResGFF::GetStructId(const CResGFFStruct& gffStruct) const
{
    StructEntry entry;
    return ReadStructEntry(gffStruct.index, entry) ? entry.id : kNone;
}

// The count as the entry states it, or -1 for an invalid struct. In a damaged file it may be
// larger than the number of positions GetFieldAt can reach.
std::int32_t CResGFF::GetFieldCount(const CResGFFStruct& gffStruct) const
{
    StructEntry entry;
    return ReadStructEntry(gffStruct.index, entry) ? static_cast<std::int32_t>(entry.fieldCount)
                                                   : -1;
}

std::uint32_t CResGFF::GetFieldType(const CResGFFStruct& gffStruct, CResGFFLabelRef label,
                                    std::uint32_t position) const
{
    FieldEntry field;
    // A label, when given, decides alone; the position is used only when the label has no text.
    if (label.GetText() != nullptr) {
        return FindField(gffStruct, label, field) ? field.type : kNone;
    }
    StructEntry entry;
    return ReadStructEntry(gffStruct.index, entry) && GetFieldAt(entry, position, field)
               ? field.type
               : kNone;
}

CExoText CResGFF::GetFieldLabel(const CResGFFStruct& gffStruct, std::uint32_t position) const
{
    StructEntry entry;
    FieldEntry field;
    const std::uint8_t* const label =
        ReadStructEntry(gffStruct.index, entry) && GetFieldAt(entry, position, field)
            ? GetEntry(kLabels, field.labelIndex)
            : nullptr;
    if (label == nullptr) {
        return CExoText();
    }
    const char* const characters = reinterpret_cast<const char*>(label);
    // A label that fills its entry has no terminator, so the length is bounded.
    return CExoText(characters, static_cast<int>(strnlen(characters, kLabelLength)));
}

// The field's data word is the index of the child struct and is checked before it is handed on.
// The result is written last, so a failed read leaves it unchanged and the same handle may serve
// as both parent and result.
bool CResGFF::ReadStruct(CResGFFStruct& result, const CResGFFStruct& gffStruct,
                         CResGFFLabelRef label) const
{
    FieldEntry field;
    if (!FindTypedField(gffStruct, label, kTypeStruct, field) ||
        !IsValidStruct(CResGFFStruct{field.data})) {
        return false;
    }
    result.index = field.data;
    return true;
}

bool CResGFF::ReadList(CResGFFList& result, const CResGFFStruct& gffStruct, CResGFFLabelRef label) const
{
    if (label.GetText() == nullptr) {
        return false;
    }
    // The field is found through the label as given, so that a kept label
    // answers without its text; the handle remembers it from the start.
    FieldEntry field;
    std::uint32_t count = 0;
    if (!FindTypedField(gffStruct, label, kTypeList, field) || !GetListBlock(field, count)) {
        return false;
    }
    result.structIndex = gffStruct.index;
    StoreLabelKey(label.GetText(), result.label);
    // Field index and serial are stored together: the index means something only in the contents
    // the serial names.
    result.fieldIndex = field.index;
    result.fileSerial = m_serial;
    return true;
}

// An empty list and a missing one both give 0; ReadList tells them apart.
std::uint32_t CResGFF::GetListSize(const CResGFFList& list) const
{
    FieldEntry field;
    std::uint32_t count = 0;
    return FindListBlock(list, field, count) ? count : 0;
}

// A list block is a count word followed by that many struct indices, so item 2 is three words, or
// 12 bytes, past the block's start. An item that names no existing struct fails like an index past
// the end.
bool CResGFF::GetListItem(CResGFFStruct& result, const CResGFFList& list, std::uint32_t index) const
{
    FieldEntry field;
    std::uint32_t count = 0;
    if (!FindListBlock(list, field, count) || index >= count) {
        return false;
    }
    // The block's count entries lie in the section.
    const std::uint32_t structIndex =
        LoadWord(m_sections[kListIndices] + field.data + (std::uint64_t{index} + 1) * kWordSize);
    if (!IsValidStruct(CResGFFStruct{structIndex})) {
        return false;
    }
    result.index = structIndex;
    return true;
}

// Gives every label of the file the slot of the matching label in the set, or kNoSlot, so that a
// field's slot is one lookup by its label index. The table lives in the set, with the serial and
// label count it was made for, and the returned pointer lasts until it is made again.
const std::uint8_t* CResGFF::MakeLabelSlots(const CResGFFLabelSet& labels) const
{
    const std::uint32_t labelCount = m_header->sizes[kLabels];
    // Each of the set's labels marks its first index; every copy of a label
    // then takes the slot of its first index, which comes before it.
    std::vector<std::uint8_t>& slots = labels.m_slots;
    slots.assign(labelCount, CResGFFLabelSet::kNoSlot);
    // Counting down lets the lowest slot win when the set holds a text twice: with A, B, A, slot 2
    // is written first and slot 0 then replaces it.
    for (std::uint32_t slot = labels.m_count; slot-- > 0;) {
        const std::uint32_t first = m_labelIndex.FindText(m_sections[kLabels], labels.m_texts[slot]);
        if (first != CResGFFLabelIndex::kNone) {
            slots[first] = static_cast<std::uint8_t>(slot);
        }
    }
    for (std::uint32_t label = 0; label < labelCount; ++label) {
        slots[label] = slots[m_labelIndex.GetFirst(label)];
    }
    labels.m_fileSerial = m_serial;
    labels.m_labelCount = labelCount;
    return slots.data();
}

// For a single struct. The viewer's setup is the same for every struct of the file, so a loop over
// many can keep one viewer instead.
bool CResGFF::ViewFields(const CResGFFStruct& gffStruct, const CResGFFLabelSet& labels,
                         CResGFFFieldView& view) const
{
    return CResGFFFieldViewer(*this, labels).View(gffStruct.index, view);
}

// Copies the section pointers and sizes that viewing a struct needs. They are not refreshed, so a
// viewer must not be used after the file has been written to or its data freed. Without a header
// or structs the members keep their defaults.
CResGFFFieldViewer::CResGFFFieldViewer(const CResGFF& file, const CResGFFLabelSet& labels)
{
    if (!file.m_header || file.m_sections[CResGFF::kStructs] == nullptr) {
        return;
    }
    const auto& sizes = file.m_header->sizes;
    m_structs = file.m_sections[CResGFF::kStructs];
    m_structCount = sizes[CResGFF::kStructs];
    m_fields = file.m_sections[CResGFF::kFields];
    m_fieldCount = sizes[CResGFF::kFields];
    m_fieldIndices = file.m_sections[CResGFF::kFieldIndices];
    m_fieldIndicesSize = file.GetSectionByteSize(CResGFF::kFieldIndices);
    m_slots = file.GetLabelSlots(labels);
    m_labelCount = sizes[CResGFF::kLabels];
    const std::uint32_t slotCount = labels.GetCount();
    // One bit for each slot: 3 labels give (1 << 3) - 1 = 7. A full set takes the other branch,
    // because shifting a 64-bit one by 64 places is undefined.
    m_everySlot = slotCount >= CResGFFLabelSet::kMaxLabels ? ~std::uint64_t{0} : (std::uint64_t{1} << slotCount) - 1;
    m_fieldData = file.GetSectionReader(CResGFF::kFieldData);
    m_listIndices = file.GetSectionReader(CResGFF::kListIndices);
}

// ---------------------------------------------------------------------------
// Typed reads

bool CResGFF::FindDataWord(const CResGFFStruct& gffStruct, CResGFFLabelRef label, std::uint32_t type,
                           bool& found, std::uint32_t& word) const
{
    // Shared by all types whose value fits the field entry itself. The typed reads below take the
    // low bits of this word and ignore the rest, and return their default when the label is
    // missing or its type differs.
    FieldEntry field;
    found = FindTypedField(gffStruct, label, type, field);
    word = field.data;
    return found;
}

std::uint8_t CResGFF::ReadUInt8(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                                std::uint8_t defaultValue) const
{
    std::uint32_t word = 0;
    return FindDataWord(gffStruct, label, kTypeUInt8, found, word) ? static_cast<std::uint8_t>(word)
                                                                   : defaultValue;
}

std::int8_t CResGFF::ReadInt8(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                              std::int8_t defaultValue) const
{
    std::uint32_t word = 0;
    // Going through the unsigned byte keeps just the low eight bits: both 0x000000FF and
    // 0xFFFFFFFF read as -1.
    return FindDataWord(gffStruct, label, kTypeInt8, found, word)
               ? static_cast<std::int8_t>(static_cast<std::uint8_t>(word))
               : defaultValue;
}

std::uint16_t CResGFF::ReadUInt16(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                                  std::uint16_t defaultValue) const
{
    std::uint32_t word = 0;
    return FindDataWord(gffStruct, label, kTypeUInt16, found, word)
               ? static_cast<std::uint16_t>(word)
               : defaultValue;
}

std::int16_t CResGFF::ReadInt16(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                                std::int16_t defaultValue) const
{
    std::uint32_t word = 0;
    // The low 16 bits carry the sign, so 0x0000FFFE and 0xFFFFFFFE both read as -2.
    return FindDataWord(gffStruct, label, kTypeInt16, found, word)
               ? static_cast<std::int16_t>(static_cast<std::uint16_t>(word))
               : defaultValue;
}

std::uint32_t CResGFF::ReadUInt32(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                                  std::uint32_t defaultValue) const
{
    std::uint32_t word = 0;
    return FindDataWord(gffStruct, label, kTypeUInt32, found, word) ? word : defaultValue;
}

std::int32_t CResGFF::ReadInt32(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                                std::int32_t defaultValue) const
{
    std::uint32_t word = 0;
    return FindDataWord(gffStruct, label, kTypeInt32, found, word) ? static_cast<std::int32_t>(word)
                                                                   : defaultValue;
}

float CResGFF::ReadFloat(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                         float defaultValue) const
{
    std::uint32_t word = 0;
    // The word holds the bits of the float, not a number to convert: 0x3F800000 reads as 1.0.
    return FindDataWord(gffStruct, label, kTypeFloat, found, word) ? std::bit_cast<float>(word)
                                                                   : defaultValue;
}

std::uint64_t CResGFF::ReadUInt64(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                                  std::uint64_t defaultValue) const
{
    const std::uint8_t* const bytes =
        FindFieldData(gffStruct, label, kTypeUInt64, sizeof(std::uint64_t));
    found = bytes != nullptr;
    if (!found) {
        return defaultValue;
    }
    std::uint64_t value = 0;
    // Copied out before use, because the block may start at any offset and a direct 64-bit read
    // would need alignment.
    std::memcpy(&value, bytes, sizeof(value));
    return *FixByteOrderUInt64(&value);
}

CExoText CResGFF::ReadText(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                           const CExoText& defaultValue) const
{
    std::uint32_t length = 0;
    const std::uint8_t* const chars =
        FindSizedFieldData(gffStruct, label, kTypeText, kWordSize, length);
    // The loaded data is below 2 GiB, so a length that fits it fits an int.
    found = chars != nullptr && length <= std::numeric_limits<std::int32_t>::max();
    return found ? CExoText(reinterpret_cast<const char*>(chars), static_cast<int>(length))
                 : defaultValue;
}

CResName CResGFF::ReadResName(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                              const CResName& defaultValue) const
{
    std::uint32_t length = 0;
    const std::uint8_t* const chars = FindSizedFieldData(gffStruct, label, kTypeResName, 1, length);
    found = chars != nullptr;
    return found ? CResName(chars, static_cast<int>(length)) : defaultValue;
}

// Reads the string reference and the language forms into the value. A failed parse may leave some
// forms behind, so the caller must discard the value when the result is false.
bool CResGFF::ParseLocText(const std::uint8_t* bytes, std::uint32_t size, CExoLocText& value)
{
    std::uint32_t stringRef = CExoLocText::kNoStringRef;
    const bool parsed = ForEachGffLocTextForm(bytes, size, stringRef, [&](std::int32_t id, const char* chars,
                                                                           std::uint32_t length) {
        // The reference first: a form its talk-table text gives is not kept.
        value.SetStringRef(stringRef);
        // An identifier joins language and gender: 9 is language 9 / 2 = 4 with gender 9 % 2 = 1.
        // WriteLocText joins them the same way.
        value.SetString(id / 2, CExoText(chars, static_cast<int>(length)), id % 2);
    });
    // Set again after the walk, as a text without any form never reaches the function above.
    value.SetStringRef(stringRef);
    return parsed;
}

CExoLocText CResGFF::ReadLocText(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                                 const CExoLocText& defaultValue) const
{
    // One named result, so that it is returned without a copy.
    CExoLocText value;
    std::uint32_t size = 0;
    const std::uint8_t* const bytes =
        FindSizedFieldData(gffStruct, label, kTypeLocText, kWordSize, size);
    found = bytes != nullptr && ParseLocText(bytes, size, value);
    if (!found) {
        // Replaces whatever a failed parse had already put into the value.
        value = defaultValue;
    }
    return value;
}

// Copies at most destinationLength bytes: of a 10-byte block, a 4-byte destination gets the first
// 4 and found is still true. ReadBinaryLength gives the full length to size the buffer by. When
// the field is missing, the default pointer is returned and the destination is not touched.
void* CResGFF::ReadBinary(const CResGFFStruct& gffStruct, void* destination,
                          std::uint32_t destinationLength, CResGFFLabelRef label, bool& found,
                          void* defaultValue) const
{
    std::uint32_t length = 0;
    const std::uint8_t* const bytes =
        FindSizedFieldData(gffStruct, label, kTypeBinary, kWordSize, length);
    found = bytes != nullptr;
    if (!found) {
        return defaultValue;
    }
    // A null destination is allowed and copies nothing; found still tells whether the field
    // exists.
    if (destination != nullptr) {
        std::memcpy(destination, bytes, std::min(length, destinationLength));
    }
    return destination;
}

std::uint32_t CResGFF::ReadBinaryLength(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found) const
{
    std::uint32_t length = 0;
    found = FindSizedFieldData(gffStruct, label, kTypeBinary, kWordSize, length) != nullptr;
    return found ? length : 0;
}

Quaternion CResGFF::ReadQuaternion(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                                   const Quaternion& defaultValue) const
{
    const std::uint8_t* const bytes = FindFieldData(gffStruct, label, kTypeQuaternion, 4 * kWordSize);
    found = bytes != nullptr;
    if (!found) {
        return defaultValue;
    }
    Quaternion value;
    // The file stores w first, and WriteQuaternion keeps the same order.
    value.w = LoadFloat(bytes);
    value.x = LoadFloat(bytes + kWordSize);
    value.y = LoadFloat(bytes + 2 * kWordSize);
    value.z = LoadFloat(bytes + 3 * kWordSize);
    return value;
}

Vector CResGFF::ReadVector(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                           const Vector& defaultValue) const
{
    const std::uint8_t* const bytes = FindFieldData(gffStruct, label, kTypeVector, 3 * kWordSize);
    found = bytes != nullptr;
    if (!found) {
        return defaultValue;
    }
    Vector value;
    value.x = LoadFloat(bytes);
    value.y = LoadFloat(bytes + kWordSize);
    value.z = LoadFloat(bytes + 2 * kWordSize);
    return value;
}

// ---------------------------------------------------------------------------
// The owned state

void CResGFF::ForgetReads()
{
    // Called whenever the contents are replaced or dropped. The table goes because it describes a
    // struct of the old contents, and the serial changes because kept labels and list handles lie
    // outside this object and cannot be reached to be cleared.
    m_fieldTable.Forget();
    // Relaxed order is enough, as only the uniqueness of the number matters. The count starts at
    // 1, which leaves 0 to mean a handle that remembers nothing.
    m_serial = g_nextSerial.fetch_add(1, std::memory_order_relaxed);
}

void CResGFF::DropLoadedData()
{
    // Lets go of the resource's data without touching owned arrays, the label index or the serial.
    // MakeOwned relies on that: its copy has the same labels and fields at the same indices, so
    // what was remembered stays true.
    if (!m_inData && !m_pinned) {
        return;
    }
    // Forget the pointers first: releasing the pin may free the data.
    if (m_inData) {
        m_header.reset();
        m_sections.fill(nullptr);
        m_inData = false;
    }
    if (m_pinned) {
        // Cleared before the release, so that the pin is given back only once even if this is
        // reached again.
        m_pinned = false;
        Unpin();
        if (CExoResourceManager* const manager = GetExoResourceManager()) {
            manager->DetachResourceObject(this);
        }
    }
}

void CResGFF::FreeOwnedSections()
{
    // While the sections point into the resource's data there are no owned arrays, and clearing
    // the pointers here would lose the loaded file. A caller that wants it gone calls
    // DropLoadedData first.
    if (m_inData) {
        return;
    }
    for (int section = 0; section < kSectionCount; ++section) {
        m_ownedSections[section].reset();
        m_sections[section] = nullptr;
    }
    m_capacities.fill(0);
    m_fieldIndicesWaste = 0;
    m_listIndicesWaste = 0;
}

// Allocates each section with room for its present entries plus one growth step, and copies what
// m_sections now points to. It leaves those pointers alone, because the caller may still have to
// release the loaded data they refer to. Bytes past the copied part are uninitialized until a
// write fills them.
void CResGFF::AllocateOwnedSections(const Header& header)
{
    for (int section = 0; section < kSectionCount; ++section) {
        const Section which = static_cast<Section>(section);
        const std::uint64_t capacity =
            std::uint64_t{header.sizes[section]} + m_growthSteps[section];
        auto owned = std::make_unique_for_overwrite<std::uint8_t[]>(capacity * GetEntrySize(which));
        if (m_sections[section] != nullptr) {
            std::memcpy(owned.get(), m_sections[section], GetSectionByteSize(which));
        }
        m_ownedSections[section] = std::move(owned);
        m_capacities[section] = capacity;
    }
}

// Turns a loaded file into one that can be changed; every write comes through here first. It does
// nothing for a file already owned and fails when there is none.
bool CResGFF::MakeOwned()
{
    if (!m_header) {
        return false;
    }
    if (!m_inData) {
        return true;
    }
    // A local copy, because DropLoadedData below discards the member.
    Header header = *m_header;
    // Owned arrays have no place in a file yet; WriteToFile sets the offsets when it lays them
    // out.
    header.offsets.fill(0);
    // The order matters: the copy is made while the loaded data is still held, and the section
    // pointers are set only after DropLoadedData has cleared them.
    AllocateOwnedSections(header);
    DropLoadedData();
    m_header = std::make_unique<Header>(header);
    for (int section = 0; section < kSectionCount; ++section) {
        m_sections[section] = m_ownedSections[section].get();
    }
    m_fieldIndicesWaste = 0;
    m_listIndicesWaste = 0;
    return true;
}

// Starts a new file with no fields and only a root struct, dropping whatever the object held. The
// type must have at least four characters, of which the first four are used; a shorter one fails
// before anything is dropped.
bool CResGFF::CreateEmpty(CResGFFStruct& root, const CExoText& fileType)
{
    if (fileType.Length() < kFileTypeLength) {
        return false;
    }
    // This must come before FreeOwnedSections, which does nothing while the sections still point
    // into loaded data. With all pointers null, the allocation below finds nothing to copy.
    DropLoadedData();
    FreeOwnedSections();
    std::copy(kInitialGrowthSteps.begin(), kInitialGrowthSteps.end(), m_growthSteps.begin());
    Header header;
    std::memcpy(header.fileType.data(), fileType.GetChars(), kFileTypeLength);
    std::memcpy(header.version.data(), kVersion, kFileTypeLength);
    AllocateOwnedSections(header);
    m_header = std::make_unique<Header>(header);
    for (int section = 0; section < kSectionCount; ++section) {
        m_sections[section] = m_ownedSections[section].get();
    }
    m_labelIndex.Clear();
    ForgetReads();
    // The first struct of an empty file gets index 0, the index GetRootStruct gives.
    root.index = AddStruct(kRootStructId);
    return true;
}

// Makes room before a section's size is raised. The header must still hold the old size, since
// that is how much is copied, and entry sections may ask for only one entry more at a time. Growth
// moves the array, so pointers into the section taken earlier are no longer valid.
void CResGFF::Reserve(Section section, std::uint64_t newSize)
{
    const bool entries = GetEntrySize(section) != 1;
    // An entry section grows when it is full; a byte section when the new
    // end reaches its capacity.
    if (entries ? newSize <= m_capacities[section] : newSize < m_capacities[section]) {
        return;
    }
    // With the first step, a full struct section of 110 entries grows to 110 + 110 = 220 and the
    // step becomes 220; the next growth gives 440.
    const std::uint64_t capacity =
        (entries ? std::uint64_t{m_header->sizes[section]} : newSize) + m_growthSteps[section];
    auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(capacity * GetEntrySize(section));
    std::memcpy(grown.get(), m_sections[section], GetSectionByteSize(section));
    m_ownedSections[section] = std::move(grown);
    m_sections[section] = m_ownedSections[section].get();
    m_capacities[section] = capacity;
    // The largest step doubled is 0x80000000, which still fits 32 bits before the limit brings it
    // back.
    m_growthSteps[section] = std::min(m_growthSteps[section] * 2, kMaxGrowthStep);
}

void CResGFF::PutSectionWord(Section section, std::uint64_t offset, std::uint32_t value)
{
    StoreWord(m_sections[section] + offset, value);
}

// Appends a struct with no fields; structs are never removed, so indices given out stay valid. The
// data word of kNone is replaced when AddField gives the struct its first field.
std::uint32_t CResGFF::AddStruct(std::uint32_t structId)
{
    const std::uint32_t index = m_header->sizes[kStructs];
    Reserve(kStructs, std::uint64_t{index} + 1);
    const std::uint64_t at = std::uint64_t{index} * kStructEntrySize;
    PutSectionWord(kStructs, at, structId);
    PutSectionWord(kStructs, at + kWordSize, kNone);
    PutSectionWord(kStructs, at + 2 * kWordSize, 0);
    ++m_header->sizes[kStructs];
    return index;
}

// Fields with the same label share one entry. A new label is written and counted before the index
// is told of it, as Append reads it from the section. The changed label count is also what makes
// kept labels search again.
std::uint32_t CResGFF::FindOrAddLabel(const char* label)
{
    const std::uint32_t found =
        m_labelIndex.Find(m_sections[kLabels], CResGFFLabelIndex::Label::FromText(label));
    if (found != CResGFFLabelIndex::kNone) {
        return found;
    }
    const LabelKey key = MakeLabelKey(label);
    const std::uint32_t index = m_header->sizes[kLabels];
    Reserve(kLabels, std::uint64_t{index} + 1);
    std::memcpy(m_sections[kLabels] + std::uint64_t{index} * kLabelLength, key.data(),
                kLabelLength);
    ++m_header->sizes[kLabels];
    m_labelIndex.Append(m_sections[kLabels]);
    return index;
}

// Gives a block in the field-indices or list-indices section a new length and returns where it now
// starts. In a section of 40 bytes, a 12-byte block at 28 grows to 16 bytes in place and the size
// becomes 44. The same block at 8 moves to 40, the size becomes 56 and 12 bytes are waste. The
// caller fills the added bytes and stores the new offset.
std::uint32_t CResGFF::ExtendBlock(Section section, std::uint32_t offset, std::uint32_t length,
                                   std::uint32_t newLength)
{
    const std::uint32_t size = m_header->sizes[section];
    // A block that ends the section grows where it is; any other moves to
    // the end and leaves its old bytes behind as waste.
    const bool inPlace = std::uint64_t{offset} + length == size;
    // A new block is asked for with the section's size as its offset and a length of 0, which
    // counts as in place.
    const std::uint32_t place = inPlace ? offset : size;
    const std::uint64_t newSize = std::uint64_t{place} + newLength;
    Reserve(section, newSize);
    if (!inPlace && length != 0) {
        std::memmove(m_sections[section] + place, m_sections[section] + offset, length);
        (section == kFieldIndices ? m_fieldIndicesWaste : m_listIndicesWaste) += length;
    }
    m_header->sizes[section] = static_cast<std::uint32_t>(newSize);
    return place;
}

// Adds a block at the end and returns its offset. The bytes must not lie in the field-data section
// itself, as Reserve may free the array they are in. Blocks are not shared or reused.
std::uint32_t CResGFF::AppendFieldData(const void* bytes, std::uint32_t length)
{
    const std::uint32_t offset = m_header->sizes[kFieldData];
    const std::uint64_t newSize = std::uint64_t{offset} + length;
    Reserve(kFieldData, newSize);
    if (length != 0) {
        std::memcpy(m_sections[kFieldData] + offset, bytes, length);
    }
    m_header->sizes[kFieldData] = static_cast<std::uint32_t>(newSize);
    return offset;
}

std::uint64_t CResGFF::GetTotalSize64() const
{
    if (!m_header) {
        return 0;
    }
    std::uint64_t total = kHeaderSize;
    for (int section = 0; section < kSectionCount; ++section) {
        total += GetSectionByteSize(static_cast<Section>(section));
    }
    return total;
}

std::uint32_t CResGFF::GetTotalSize() const
{
    // A file too large to be written is reported as the largest size, not as a wrapped small one.
    return static_cast<std::uint32_t>(std::min(GetTotalSize64(), kMaxFileSize));
}

// The one gate for adding a field. It makes the file owned, reads the struct's entry and checks
// the size for the worst case, before anything is added. The steps after it therefore cannot run
// out of 32-bit offsets halfway. A write refused for its size still leaves the file owned.
bool CResGFF::CanWrite(const CResGFFStruct& gffStruct, const char* label, std::uint64_t extraBytes,
                       StructEntry& entry)
{
    if (label == nullptr || !MakeOwned() || !ReadStructEntry(gffStruct.index, entry)) {
        return false;
    }
    // A struct's field-index array is copied when it moves; one that does
    // not lie in its section (from a damaged loaded file) cannot be.
    const std::uint64_t arrayLength =
        entry.fieldCount > 1 ? entry.fieldCount * std::uint64_t{kWordSize} : 0;
    if (arrayLength != 0 &&
        !ByteReader::Fits(entry.data, arrayLength, GetSectionByteSize(kFieldIndices))) {
        return false;
    }
    // The array is counted in full, as it may move and leave its old copy behind: for a struct of
    // 10 fields that is 40 bytes more.
    return GetTotalSize64() + kWriteOverhead + arrayLength + extraBytes <= kMaxFileSize;
}

std::uint32_t CResGFF::AddField(const CResGFFStruct& gffStruct, const StructEntry& entry,
                                std::uint32_t type, const char* label)
{
    // The struct gains a field: a table of its fields would miss it.
    m_fieldTable.Forget();
    // Appends a field entry, links it to the struct and returns its index, with the data word
    // still unset; the caller stores it through SetFieldData. The entry must be the one CanWrite
    // just read. A label the struct already has is not looked for, so writing it again adds
    // another field.
    const std::uint32_t fieldIndex = m_header->sizes[kFields];
    Reserve(kFields, std::uint64_t{fieldIndex} + 1);
    ++m_header->sizes[kFields];

    // A struct's first field needs no array: the struct's data word is the field index itself.
    std::uint32_t data = fieldIndex;
    const std::uint32_t count = entry.fieldCount;
    // The second field is where the array starts. If the struct held field 5 and the new one is 9,
    // two words, 5 and 9, go to the end of the section, and the struct's data word changes from
    // the index 5 to the array's offset.
    if (count == 1) {
        data = ExtendBlock(kFieldIndices, m_header->sizes[kFieldIndices], 0, 2 * kWordSize);
        PutSectionWord(kFieldIndices, data, entry.data);
        PutSectionWord(kFieldIndices, std::uint64_t{data} + kWordSize, fieldIndex);
    } else if (count > 1) {
        // From the third field on the array grows by one word: with 2 fields it goes from 8 to 12
        // bytes and the new index is stored at byte 8.
        data = ExtendBlock(kFieldIndices, entry.data, count * kWordSize, (count + 1) * kWordSize);
        PutSectionWord(kFieldIndices, std::uint64_t{data} + std::uint64_t{count} * kWordSize,
                       fieldIndex);
    }
    const std::uint64_t structAt = std::uint64_t{gffStruct.index} * kStructEntrySize;
    PutSectionWord(kStructs, structAt + kWordSize, data);
    PutSectionWord(kStructs, structAt + 2 * kWordSize, count + 1);

    const std::uint32_t labelIndex = FindOrAddLabel(label);
    const std::uint64_t fieldAt = std::uint64_t{fieldIndex} * kFieldEntrySize;
    PutSectionWord(kFields, fieldAt, type);
    PutSectionWord(kFields, fieldAt + kWordSize, labelIndex);
    PutSectionWord(kFields, fieldAt + 2 * kWordSize, kNone);
    return fieldIndex;
}

// Kept apart from AddField because the value is often an index or offset known only once the child
// struct or data block has been added.
void CResGFF::SetFieldData(std::uint32_t fieldIndex, std::uint32_t data)
{
    PutSectionWord(kFields, std::uint64_t{fieldIndex} * kFieldEntrySize + 2 * kWordSize, data);
}

// For values that fit the entry's own data word, so no extra bytes are asked for.
bool CResGFF::WriteDataWordField(const CResGFFStruct& gffStruct, std::uint32_t type,
                                 std::uint32_t value, const char* label)
{
    StructEntry entry;
    if (!CanWrite(gffStruct, label, 0, entry)) {
        return false;
    }
    SetFieldData(AddField(gffStruct, entry, type, label), value);
    return true;
}

bool CResGFF::WriteFieldDataField(const CResGFFStruct& gffStruct, std::uint32_t type,
                                  const void* bytes, std::uint64_t length, const char* label)
{
    StructEntry entry;
    if (!CanWrite(gffStruct, label, length, entry)) {
        return false;
    }
    const std::uint32_t fieldIndex = AddField(gffStruct, entry, type, label);
    // The cast loses nothing, as CanWrite has already refused a length that would take the file
    // past 32 bits.
    SetFieldData(fieldIndex, AppendFieldData(bytes, static_cast<std::uint32_t>(length)));
    return true;
}

// ---------------------------------------------------------------------------
// Writes

bool CResGFF::WriteStruct(CResGFFStruct& result, const CResGFFStruct& parent, CResGFFLabelRef label,
                          std::uint32_t structId)
{
    // The parent's field is added first and then pointed at the new child struct. Both are named
    // by index, so the growth of either section does no harm. As the result is set after the
    // parent's last use, one handle may serve as both.
    StructEntry entry;
    if (!CanWrite(parent, label.GetText(), 0, entry)) {
        return false;
    }
    const std::uint32_t fieldIndex = AddField(parent, entry, kTypeStruct, label.GetText());
    result.index = AddStruct(structId);
    SetFieldData(fieldIndex, result.index);
    return true;
}

bool CResGFF::WriteList(CResGFFList& result, const CResGFFStruct& gffStruct, CResGFFLabelRef label)
{
    StructEntry entry;
    if (!CanWrite(gffStruct, label.GetText(), kWordSize, entry)) {
        return false;
    }
    const std::uint32_t fieldIndex = AddField(gffStruct, entry, kTypeList, label.GetText());
    // A new list is a single count word of 0; AppendListItem extends it from there.
    const std::uint32_t offset =
        ExtendBlock(kListIndices, m_header->sizes[kListIndices], 0, kWordSize);
    PutSectionWord(kListIndices, offset, 0);
    SetFieldData(fieldIndex, offset);
    result.structIndex = gffStruct.index;
    StoreLabelKey(label.GetText(), result.label);
    RememberListField(result);
    return true;
}

bool CResGFF::AppendListItem(CResGFFStruct& result, const CResGFFList& list, std::uint32_t structId)
{
    FieldEntry field;
    std::uint32_t count = 0;
    // The file is made owned before the list is looked up, but handles from before stay good, as
    // the copy keeps indices and serial.
    if (!MakeOwned() || !FindListBlock(list, field, count)) {
        return false;
    }
    // The count word and the items: a list of 2 takes (2 + 1) x 4 = 12 bytes and grows to 16. The
    // new item goes to byte 12 and the count becomes 3.
    const std::uint64_t blockLength = (std::uint64_t{count} + 1) * kWordSize;
    // Both limits are tested before the block is touched, so a refused item leaves the list as it
    // was. The sum counts the block twice over, as it may have to be copied to the end.
    if (count == std::numeric_limits<std::uint32_t>::max() ||
        GetTotalSize64() + kStructEntrySize + blockLength + kWordSize > kMaxFileSize) {
        return false;
    }
    const std::uint32_t offset =
        ExtendBlock(kListIndices, field.data, static_cast<std::uint32_t>(blockLength),
                    static_cast<std::uint32_t>(blockLength + kWordSize));
    // Stored on every append, since the block may have moved. The list handle needs no update,
    // because it holds the field's index and not this offset.
    SetFieldData(field.index, offset);
    result.index = AddStruct(structId);
    PutSectionWord(kListIndices, offset + blockLength, result.index);
    PutSectionWord(kListIndices, offset, count + 1);
    return true;
}

bool CResGFF::WriteUInt8(const CResGFFStruct& gffStruct, std::uint8_t value, CResGFFLabelRef label)
{
    return WriteDataWordField(gffStruct, kTypeUInt8, value, label.GetText());
}

bool CResGFF::WriteInt8(const CResGFFStruct& gffStruct, std::int8_t value, CResGFFLabelRef label)
{
    // Widened with its sign, so -1 is stored as 0xFFFFFFFF; ReadInt8 looks only at the low byte.
    return WriteDataWordField(gffStruct, kTypeInt8,
                              static_cast<std::uint32_t>(static_cast<std::int32_t>(value)), label.GetText());
}

bool CResGFF::WriteUInt16(const CResGFFStruct& gffStruct, std::uint16_t value, CResGFFLabelRef label)
{
    return WriteDataWordField(gffStruct, kTypeUInt16, value, label.GetText());
}

bool CResGFF::WriteInt16(const CResGFFStruct& gffStruct, std::int16_t value, CResGFFLabelRef label)
{
    return WriteDataWordField(gffStruct, kTypeInt16,
                              static_cast<std::uint32_t>(static_cast<std::int32_t>(value)), label.GetText());
}

bool CResGFF::WriteUInt32(const CResGFFStruct& gffStruct, std::uint32_t value, CResGFFLabelRef label)
{
    return WriteDataWordField(gffStruct, kTypeUInt32, value, label.GetText());
}

bool CResGFF::WriteInt32(const CResGFFStruct& gffStruct, std::int32_t value, CResGFFLabelRef label)
{
    return WriteDataWordField(gffStruct, kTypeInt32, static_cast<std::uint32_t>(value), label.GetText());
}

bool CResGFF::WriteFloat(const CResGFFStruct& gffStruct, float value, CResGFFLabelRef label)
{
    return WriteDataWordField(gffStruct, kTypeFloat, std::bit_cast<std::uint32_t>(value), label.GetText());
}

bool CResGFF::WriteUInt64(const CResGFFStruct& gffStruct, std::uint64_t value, CResGFFLabelRef label)
{
    // Goes to the field-data section, as eight bytes do not fit the entry's data word.
    std::uint8_t bytes[sizeof(value)];
    std::memcpy(bytes, FixByteOrderUInt64(&value), sizeof(value));
    return WriteFieldDataField(gffStruct, kTypeUInt64, bytes, sizeof(bytes), label.GetText());
}

bool CResGFF::WriteText(const CResGFFStruct& gffStruct, const CExoText& value, CResGFFLabelRef label)
{
    // The stored block is the length and then the characters without a terminator: "abc" takes 4 +
    // 3 = 7 bytes.
    const auto length = static_cast<std::uint32_t>(value.Length());
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kWordSize + length);
    AppendWord(bytes, length);
    bytes.insert(bytes.end(), value.GetChars(), value.GetChars() + length);
    return WriteFieldDataField(gffStruct, kTypeText, bytes.data(), bytes.size(), label.GetText());
}

bool CResGFF::WriteResName(const CResGFFStruct& gffStruct, const CResName& value, CResGFFLabelRef label)
{
    const int length = value.CountChars();
    std::uint8_t bytes[1 + CResName::kLength];
    bytes[0] = static_cast<std::uint8_t>(length);
    for (int i = 0; i < length; ++i) {
        const char c = value.GetBytes()[i];
        // Names are stored in lower case, so the name read back may differ in case from the one
        // passed in.
        bytes[1 + i] = static_cast<std::uint8_t>(AsciiLower(c));
    }
    return WriteFieldDataField(gffStruct, kTypeResName, bytes, 1 + length, label.GetText());
}

bool CResGFF::WriteLocText(const CResGFFStruct& gffStruct, const CExoLocText& value,
                           CResGFFLabelRef label)
{
    const int entryCount = value.GetStringCount();
    std::vector<std::uint8_t> bytes;
    // Room for the block's size, which is known only when all forms have been added and is stored
    // over this word at the end.
    AppendWord(bytes, 0);
    AppendWord(bytes, value.GetStringRef());
    AppendWord(bytes, static_cast<std::uint32_t>(entryCount));
    for (int index = 0; index < entryCount; ++index) {
        int language = 0;
        int gender = 0;
        CExoText text;
        value.GetStringByIndex(index, language, text, gender);
        const auto length = static_cast<std::uint32_t>(text.Length());
        AppendWord(bytes, static_cast<std::uint32_t>(language * 2 + gender));
        AppendWord(bytes, length);
        bytes.insert(bytes.end(), text.GetChars(), text.GetChars() + length);
    }
    if (bytes.size() - kWordSize > kMaxFileSize) {
        return false;
    }
    // The size does not count its own word. One form of 5 characters gives 4 for the reference, 4
    // for the count, 8 for identifier and length and 5 for the text: 21 is stored and the whole
    // block takes 25 bytes.
    StoreWord(bytes.data(), static_cast<std::uint32_t>(bytes.size() - kWordSize));
    return WriteFieldDataField(gffStruct, kTypeLocText, bytes.data(), bytes.size(), label.GetText());
}

bool CResGFF::WriteBinary(const CResGFFStruct& gffStruct, const void* bytes, std::uint32_t length,
                          CResGFFLabelRef label)
{
    // Null is accepted for an empty block, which stores just the length 0.
    if (bytes == nullptr && length != 0) {
        return false;
    }
    std::vector<std::uint8_t> block;
    block.reserve(kWordSize + std::uint64_t{length});
    AppendWord(block, length);
    const auto* const first = static_cast<const std::uint8_t*>(bytes);
    block.insert(block.end(), first, first + length);
    return WriteFieldDataField(gffStruct, kTypeBinary, block.data(), block.size(), label.GetText());
}

bool CResGFF::WriteQuaternion(const CResGFFStruct& gffStruct, const Quaternion& value,
                              CResGFFLabelRef label)
{
    std::vector<std::uint8_t> bytes;
    // The order has to match ReadQuaternion, which takes the first word as w.
    for (const float component : {value.w, value.x, value.y, value.z}) {
        AppendWord(bytes, std::bit_cast<std::uint32_t>(component));
    }
    return WriteFieldDataField(gffStruct, kTypeQuaternion, bytes.data(), bytes.size(), label.GetText());
}

bool CResGFF::WriteVector(const CResGFFStruct& gffStruct, const Vector& value, CResGFFLabelRef label)
{
    std::vector<std::uint8_t> bytes;
    for (const float component : {value.x, value.y, value.z}) {
        AppendWord(bytes, std::bit_cast<std::uint32_t>(component));
    }
    return WriteFieldDataField(gffStruct, kTypeVector, bytes.data(), bytes.size(), label.GetText());
}

// ---------------------------------------------------------------------------
// Compacting and saving

void CResGFF::Compact(std::uint32_t minimumPercent, std::uint32_t minimumBytes)
{
    // Rewrites the index sections without the blocks that moves left behind, when the waste
    // exceeds both limits. Loaded data is skipped: it cannot be written to, and its waste is not
    // counted.
    if ((m_fieldIndicesWaste == 0 && m_listIndicesWaste == 0) || !m_header || m_inData) {
        return;
    }
    const std::uint64_t waste = std::uint64_t{m_fieldIndicesWaste} + m_listIndicesWaste;
    const std::uint64_t total = GetTotalSize64();
    // The share is a whole percentage: 40 wasted bytes in a file of 10,000 give 4000 / 10000 = 0,
    // so even a limit of 0 percent leaves them in place. The total includes the header and is
    // never 0.
    if (waste <= minimumBytes || waste * 100 / total <= minimumPercent) {
        return;
    }
    if (m_fieldIndicesWaste != 0) {
        CompactFieldIndices();
    }
    if (m_listIndicesWaste != 0) {
        CompactListIndices();
    }
}

void CResGFF::ReplaceSection(Section section, const std::vector<std::uint8_t>& bytes)
{
    // The capacity becomes the size, so the next write grows the section.
    auto owned = std::make_unique_for_overwrite<std::uint8_t[]>(bytes.size());
    std::memcpy(owned.get(), bytes.data(), bytes.size());
    m_ownedSections[section] = std::move(owned);
    m_sections[section] = m_ownedSections[section].get();
    m_capacities[section] = bytes.size();
    m_header->sizes[section] = static_cast<std::uint32_t>(bytes.size());
}

// Collects the arrays still in use in the order of their structs and points each struct at its new
// offset. Structs of fewer than two fields have no array and are passed over. The old section
// stays in place until the loop ends, because the arrays are copied out of it.
void CResGFF::CompactFieldIndices()
{
    const std::uint64_t oldSize = GetSectionByteSize(kFieldIndices);
    std::vector<std::uint8_t> live;
    live.reserve(oldSize - std::min<std::uint64_t>(m_fieldIndicesWaste, oldSize));
    for (std::uint32_t index = 0; index < m_header->sizes[kStructs]; ++index) {
        StructEntry entry;
        ReadStructEntry(index, entry);
        if (entry.fieldCount < 2) {
            continue;
        }
        const std::uint64_t length = std::uint64_t{entry.fieldCount} * kWordSize;
        const std::uint64_t at = std::uint64_t{index} * kStructEntrySize;
        if (ByteReader::Fits(entry.data, length, oldSize)) {
            // The bytes collected so far are the offset at which this array will start.
            PutSectionWord(kStructs, at + kWordSize, static_cast<std::uint32_t>(live.size()));
            const std::uint8_t* const block = m_sections[kFieldIndices] + entry.data;
            live.insert(live.end(), block, block + length);
        } else {
            // An array that does not fit its section cannot be copied, so the struct is left with
            // no fields instead of an offset into other structs' arrays.
            PutSectionWord(kStructs, at + kWordSize, kNone);
            PutSectionWord(kStructs, at + 2 * kWordSize, 0);
        }
    }
    ReplaceSection(kFieldIndices, live);
    m_fieldIndicesWaste = 0;
    // A struct whose field list did not fit has no fields now.
    m_fieldTable.Forget();
}

// Does the same for list blocks, going through the fields since each list is owned by one field.
// Field indices do not change, so list handles stay valid and find the new offsets through their
// field.
void CResGFF::CompactListIndices()
{
    const ByteReader old = GetSectionReader(kListIndices);
    std::vector<std::uint8_t> live;
    live.reserve(old.GetSize() - std::min<std::uint64_t>(m_listIndicesWaste, old.GetSize()));
    for (std::uint32_t index = 0; index < m_header->sizes[kFields]; ++index) {
        FieldEntry field;
        ReadFieldEntry(index, field);
        if (field.type != kTypeList) {
            continue;
        }
        std::uint32_t count = 0;
        // The count is read first, then the count word and all items are checked to lie in the old
        // section, as the copy below trusts that length.
        if (old.ReadU32(field.data, count) &&
            ByteReader::FitsRecords(field.data, std::uint64_t{count} + 1, kWordSize,
                                    old.GetSize())) {
            SetFieldData(index, static_cast<std::uint32_t>(live.size()));
            // The length of 0 only asks for the address; the block's extent was checked just
            // above.
            const std::uint8_t* const block = old.GetBytes(field.data, 0);
            live.insert(live.end(), block, block + (std::uint64_t{count} + 1) * kWordSize);
        } else {
            // A list whose block does not fit keeps its field entry but loses its offset, so that
            // it cannot point into blocks moved there by the compaction.
            SetFieldData(index, kNone);
        }
    }
    ReplaceSection(kListIndices, live);
    m_listIndicesWaste = 0;
}

// Mirrors the layout ParseHeader reads: type, version, then an offset and a size for each section.
// The offsets must already be set, which WriteToFile does just before.
std::array<std::uint8_t, CResGFF::kHeaderSize> CResGFF::BuildFileHeader()
{
    std::array<std::uint8_t, kHeaderSize> bytes{};
    std::memcpy(bytes.data(), m_header->fileType.data(), kFileTypeLength);
    std::memcpy(bytes.data() + kFileTypeLength, m_header->version.data(), kFileTypeLength);
    std::uint8_t* at = bytes.data() + 2 * kFileTypeLength;
    for (int section = 0; section < kSectionCount; ++section) {
        StoreWord(at, m_header->offsets[section]);
        StoreWord(at + kWordSize, m_header->sizes[section]);
        at += 2 * kWordSize;
    }
    return bytes;
}

bool CResGFF::WriteToFile(CExoDiskFile& file, std::uint32_t& totalSize)
{
    // Checked before the offsets are narrowed to 32 bits, so none of the casts below loses
    // anything.
    if (!m_header || GetTotalSize64() > kMaxFileSize) {
        return false;
    }
    // The sections follow the header back to back, in their order.
    std::uint64_t offset = kHeaderSize;
    for (int section = 0; section < kSectionCount; ++section) {
        // Changing the offsets does not disturb reading, which goes through the section pointers,
        // so this works for loaded files as well as owned ones.
        m_header->offsets[section] = static_cast<std::uint32_t>(offset);
        offset += GetSectionByteSize(static_cast<Section>(section));
    }
    // Set before the first write, so it holds the intended size even when a write fails.
    totalSize = static_cast<std::uint32_t>(offset);

    const std::array<std::uint8_t, kHeaderSize> header = BuildFileHeader();
    if (file.Write(header.data(), 1, header.size()) != header.size()) {
        return false;
    }
    for (int section = 0; section < kSectionCount; ++section) {
        const std::uint64_t size = GetSectionByteSize(static_cast<Section>(section));
        // An empty section is skipped, as its pointer may be null and there is nothing to write.
        if (size != 0 && file.Write(m_sections[section], 1, size) != size) {
            return false;
        }
    }
    return true;
}

bool CResGFF::SaveToFile(const CExoText& aliasedName, std::uint16_t resourceType)
{
    if (!m_header) {
        return false;
    }
    // The output is opened before compacting, so a file that cannot be opened leaves the sections
    // as they are.
    ReplacingDiskFile output(aliasedName, resourceType);
    if (!output.IsOpen()) {
        return false;
    }
    Compact(0, 0);
    std::uint32_t totalSize = 0;
    // The write runs first and Commit receives its outcome, so the result is true only if Commit
    // reports success.
    return output.Commit(WriteToFile(output.GetFile(), totalSize));
}
