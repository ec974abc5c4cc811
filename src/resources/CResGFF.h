// The generic field file ("V3.2"): a tree of structs holding typed, labelled
// fields, some of which hold nested structs or lists of structs. Object
// templates, areas, modules, dialogues, journals, save-game records and GUI
// layouts are all field files, read and written through this one class.
//
// Opened on a resource, it reads in place: the sections are used where they
// lie in the pinned data, which is checked once at load so that no read can
// leave it. The first write turns it into an owned, growable copy; a new file
// starts from CreateEmpty. Writing only appends (structs, fields, labels and
// data blocks go to the end of their sections), so struct and list handles
// stay valid while the file grows. SaveToFile, or the archive writer through
// Compact and WriteToFile, puts the finished file on disk.
//
// Every read takes a default and a found flag: an absent field, one of
// another type, or one whose data does not fit its section reads as the
// default with found false. Types never convert into each other. Reads take
// the label as a plain text or as a CResGFFLabel kept by a loop, so that
// the text is looked up once per file.
//
// Reads remember what they looked up (the labels asked for, the fields of
// the struct being read, a list handle's field), so that a loader reading
// struct after struct pays for each look-up once. That memory makes reads
// write: one object must not be read from two threads at once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "resources/ByteReader.h"
#include "resources/CExoLocText.h"
#include "resources/CRes.h"
#include "resources/CResGFFFieldTable.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFLabelIndex.h"
#include "resources/CResGFFLabelSet.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "resources/CResName.h"

class CExoDiskFile;
class CResGFFFieldView;

class CResGFF : public CRes {
public:
    // Field type numbers as stored in the file; 7 and 9 are unused.
    static constexpr std::uint32_t kTypeUInt8 = 0;
    static constexpr std::uint32_t kTypeInt8 = 1;
    static constexpr std::uint32_t kTypeUInt16 = 2;
    static constexpr std::uint32_t kTypeInt16 = 3;
    static constexpr std::uint32_t kTypeUInt32 = 4;
    static constexpr std::uint32_t kTypeInt32 = 5;
    static constexpr std::uint32_t kTypeUInt64 = 6;
    static constexpr std::uint32_t kTypeFloat = 8;
    static constexpr std::uint32_t kTypeText = 10;
    static constexpr std::uint32_t kTypeResName = 11;
    static constexpr std::uint32_t kTypeLocText = 12;
    static constexpr std::uint32_t kTypeBinary = 13;
    static constexpr std::uint32_t kTypeStruct = 14;
    static constexpr std::uint32_t kTypeList = 15;
    static constexpr std::uint32_t kTypeQuaternion = 16;
    static constexpr std::uint32_t kTypeVector = 17;

    // The answer of GetStructId and GetFieldType when there is no such
    // struct or field; also the id of the root this class writes.
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    static constexpr std::uint32_t kRootStructId = 0xFFFFFFFF;
    static constexpr int kLabelLength = CResGFFList::kLabelLength;
    static constexpr int kFileTypeLength = 4;
    static constexpr char kVersion[] = "V3.2";
    static constexpr std::uint32_t kHeaderSize = 56;

    // An empty object for writing; CreateEmpty must come first.
    CResGFF();
    // Attaches to the resource manager as the resource of (name, type) and
    // pins its data, which is loaded when its first four bytes equal the
    // first four characters of fileType. Test IsLoaded afterwards. When
    // another object already serves that resource, this one gets no data.
    CResGFF(std::uint16_t resourceType, const CExoText& fileType, const CResName& name);
    ~CResGFF() override;

    bool OnDataLoaded() override;
    bool OnDataFreed() override;

    // True after a successful load; callers test it after opening.
    bool IsLoaded() const { return m_loaded; }

    // Structure.
    bool GetRootStruct(CResGFFStruct& root) const;
    // kNone for an invalid handle.
    std::uint32_t GetStructId(const CResGFFStruct& gffStruct) const;
    // -1 for an invalid handle.
    std::int32_t GetFieldCount(const CResGFFStruct& gffStruct) const;
    // The type of the field of the label or, with a null label, of the field
    // at the position; kNone when there is no such field.
    std::uint32_t GetFieldType(const CResGFFStruct& gffStruct, CResGFFLabelRef label,
                               std::uint32_t position) const;
    // The label of the field at the position; empty when there is none.
    CExoText GetFieldLabel(const CResGFFStruct& gffStruct, std::uint32_t position) const;
    bool ReadStruct(CResGFFStruct& result, const CResGFFStruct& gffStruct, CResGFFLabelRef label) const;
    bool ReadList(CResGFFList& result, const CResGFFStruct& gffStruct, CResGFFLabelRef label) const;
    // 0 when the handle no longer names a readable list.
    std::uint32_t GetListSize(const CResGFFList& list) const;
    bool GetListItem(CResGFFStruct& result, const CResGFFList& list, std::uint32_t index) const;
    // Walks the struct's fields once into the view, which then reads the
    // fields of the set's labels by slot. False, with a view that finds
    // nothing, for an invalid handle.
    bool ViewFields(const CResGFFStruct& gffStruct, const CResGFFLabelSet& labels, CResGFFFieldView& view) const;

    // Typed reads.
    std::uint8_t ReadUInt8(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                           std::uint8_t defaultValue) const;
    std::int8_t ReadInt8(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                         std::int8_t defaultValue) const;
    std::uint16_t ReadUInt16(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                             std::uint16_t defaultValue) const;
    std::int16_t ReadInt16(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                           std::int16_t defaultValue) const;
    std::uint32_t ReadUInt32(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                             std::uint32_t defaultValue) const;
    std::int32_t ReadInt32(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                           std::int32_t defaultValue) const;
    std::uint64_t ReadUInt64(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                             std::uint64_t defaultValue) const;
    float ReadFloat(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                    float defaultValue) const;
    // The stored characters, stopping early at a zero byte.
    CExoText ReadText(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                      const CExoText& defaultValue) const;
    // The first 16 stored bytes at most, copied without case change.
    CResName ReadResName(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                         const CResName& defaultValue) const;
    CExoLocText ReadLocText(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                            const CExoLocText& defaultValue) const;
    // Copies min(stored length, destinationLength) bytes and returns the
    // destination; returns defaultValue, copying nothing, when not found.
    void* ReadBinary(const CResGFFStruct& gffStruct, void* destination,
                     std::uint32_t destinationLength, CResGFFLabelRef label, bool& found,
                     void* defaultValue) const;
    // The stored length of a binary field whose bytes lie in the file; 0
    // with found false otherwise.
    std::uint32_t ReadBinaryLength(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found) const;
    Quaternion ReadQuaternion(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                              const Quaternion& defaultValue) const;
    Vector ReadVector(const CResGFFStruct& gffStruct, CResGFFLabelRef label, bool& found,
                      const Vector& defaultValue) const;

    // Writing. Each write appends and answers false, changing nothing, for an
    // invalid handle, a null label or an object with nothing to write into.
    //
    // Starts a new file of the type (its first four characters) with a root
    // struct; false when the type is shorter than four characters.
    bool CreateEmpty(CResGFFStruct& root, const CExoText& fileType);
    bool WriteStruct(CResGFFStruct& result, const CResGFFStruct& parent, CResGFFLabelRef label,
                     std::uint32_t structId);
    bool WriteList(CResGFFList& result, const CResGFFStruct& gffStruct, CResGFFLabelRef label);
    bool AppendListItem(CResGFFStruct& result, const CResGFFList& list, std::uint32_t structId);
    bool WriteUInt8(const CResGFFStruct& gffStruct, std::uint8_t value, CResGFFLabelRef label);
    bool WriteInt8(const CResGFFStruct& gffStruct, std::int8_t value, CResGFFLabelRef label);
    bool WriteUInt16(const CResGFFStruct& gffStruct, std::uint16_t value, CResGFFLabelRef label);
    bool WriteInt16(const CResGFFStruct& gffStruct, std::int16_t value, CResGFFLabelRef label);
    bool WriteUInt32(const CResGFFStruct& gffStruct, std::uint32_t value, CResGFFLabelRef label);
    bool WriteInt32(const CResGFFStruct& gffStruct, std::int32_t value, CResGFFLabelRef label);
    bool WriteUInt64(const CResGFFStruct& gffStruct, std::uint64_t value, CResGFFLabelRef label);
    bool WriteFloat(const CResGFFStruct& gffStruct, float value, CResGFFLabelRef label);
    bool WriteText(const CResGFFStruct& gffStruct, const CExoText& value, CResGFFLabelRef label);
    // Stores the characters before the first zero byte, lower-cased.
    bool WriteResName(const CResGFFStruct& gffStruct, const CResName& value, CResGFFLabelRef label);
    bool WriteLocText(const CResGFFStruct& gffStruct, const CExoLocText& value, CResGFFLabelRef label);
    bool WriteBinary(const CResGFFStruct& gffStruct, const void* bytes, std::uint32_t length,
                     CResGFFLabelRef label);
    bool WriteQuaternion(const CResGFFStruct& gffStruct, const Quaternion& value,
                         CResGFFLabelRef label);
    bool WriteVector(const CResGFFStruct& gffStruct, const Vector& value, CResGFFLabelRef label);

    // Appends to the target struct a copy of every field of the struct of
    // another file, its structs and lists whole with their struct ids (a
    // struct's fields copied by label). False when a field cannot be read
    // or written, or the copy would hold more fields than the source file
    // has (a struct reached twice); the fields copied so far stay.
    bool CopyFields(const CResGFF& source, const CResGFFStruct& from, const CResGFFStruct& to);

    // Compacts with (0, 0) and writes the file under the aliased name and
    // type. The bytes go to a temporary file beside the target, which
    // replaces the target only once all were written: a failed save leaves
    // the previous file as it was and answers false.
    bool SaveToFile(const CExoText& aliasedName, std::uint16_t resourceType);
    // Drops the bytes left behind by moved field-index arrays and lists when
    // they are more than minimumBytes and more than minimumPercent of the
    // file.
    void Compact(std::uint32_t minimumPercent, std::uint32_t minimumBytes);
    // Writes the whole file at the file's position; totalSize receives its
    // size. True when every byte was written.
    bool WriteToFile(CExoDiskFile& file, std::uint32_t& totalSize);
    // The size of the file as it would be written now; 0 without a header.
    std::uint32_t GetTotalSize() const;

protected:
    // For the classes that open one file type only through a resource
    // holder: the type a load expects.
    explicit CResGFF(const char* expectedFileType);

private:
    friend class CResGFFFieldView;
    friend class CResGFFFieldViewer;

    // The six sections in file order.
    enum Section : int {
        kStructs,
        kFields,
        kLabels,
        kFieldData,
        kFieldIndices,
        kListIndices,
        kSectionCount
    };

    // The header in host order. sizes holds the entry count of the struct,
    // field and label sections and the byte size of the other three.
    struct Header {
        std::array<char, kFileTypeLength> fileType{};
        std::array<char, kFileTypeLength> version{};
        std::array<std::uint32_t, kSectionCount> offsets{};
        std::array<std::uint32_t, kSectionCount> sizes{};
    };

    // The three words of a struct entry.
    struct StructEntry {
        std::uint32_t id = 0;
        std::uint32_t data = 0;
        std::uint32_t fieldCount = 0;
    };

    // A field entry and its index.
    struct FieldEntry {
        std::uint32_t index = 0;
        std::uint32_t type = 0;
        std::uint32_t labelIndex = 0;
        std::uint32_t data = 0;
    };

    using LabelKey = std::array<std::uint8_t, kLabelLength>;

    // Loading: checks the header and that every section lies in the data.
    bool ParseHeader(const std::uint8_t* data, std::uint64_t size, Header& header,
                     CExoText& reason) const;

    // Sections.
    static std::uint32_t GetEntrySize(Section section);
    std::uint64_t GetSectionByteSize(Section section) const;
    ByteReader GetSectionReader(Section section) const;
    // The label's first 16 characters, zero-padded; the label need not be
    // terminated after those.
    static LabelKey MakeLabelKey(const char* label);
    // The same into the kLabelLength bytes at key.
    static void StoreLabelKey(const char* label, void* key);

    // Reading.
    bool IsValidStruct(const CResGFFStruct& gffStruct) const;
    // The address of an entry of the struct, field or label section; null
    // when the index is not below the count.
    const std::uint8_t* GetEntry(Section section, std::uint32_t index) const;
    bool ReadStructEntry(std::uint32_t index, StructEntry& entry) const;
    bool ReadFieldEntry(std::uint32_t index, FieldEntry& field) const;
    // The field entry of the index from its 12 bytes.
    static FieldEntry DecodeFieldEntry(std::uint32_t index, const std::uint8_t* bytes);
    // How many of the struct's positions can be read, and the address of
    // its field-index array (null for a struct of one field).
    std::uint32_t GetReadablePositions(const StructEntry& entry,
                                       const std::uint8_t*& indices) const;
    bool GetFieldAt(const StructEntry& entry, std::uint32_t position, FieldEntry& field) const;
    // The first field of the struct with the label. The label is resolved
    // to its first index in the label section once; the struct's fields are
    // then matched by label index, any copy of the label counting as it.
    // The struct being read keeps a table of the fields its searches
    // walked past, so that each of its fields is walked once.
    bool FindField(const CResGFFStruct& gffStruct, CResGFFLabelRef label,
                   FieldEntry& field) const;
    // FindField's search where the kept label and the table do not answer
    // at once: the field index, kNone when the struct has no such field.
    // Out of line, so that the reads' common path stays short.
    [[gnu::noinline]] std::uint32_t SearchField(const CResGFFStruct& gffStruct,
                                                CResGFFLabelRef label) const;
    // The label's first index in the label section: as a kept label
    // remembers it when it was resolved in this file as it is, else by its
    // text; kNone when no label of the section has its text.
    std::uint32_t ResolveLabel(CResGFFLabelRef label) const;
    // Starts the field table of the struct, a valid one.
    void BeginFieldTable(const CResGFFStruct& gffStruct) const;
    // Walks the table's struct on from where its table stopped, adding each
    // field, until the field of the first label index or, with toTheEnd,
    // through the last field: the field index of that label, kNone when the
    // struct has none. The walk stops for good at the first position that
    // cannot be read, as the fields after it cannot be reached either.
    std::uint32_t WalkFieldTable(std::uint32_t wanted, bool toTheEnd) const;
    bool FindTypedField(const CResGFFStruct& gffStruct, CResGFFLabelRef label,
                        std::uint32_t type, FieldEntry& field) const;
    bool FindDataWord(const CResGFFStruct& gffStruct, CResGFFLabelRef label,
                      std::uint32_t type, bool& found, std::uint32_t& word) const;
    // The address of length bytes of the typed field's data; null when they
    // do not all lie in the field-data section.
    const std::uint8_t* FindFieldData(const CResGFFStruct& gffStruct, CResGFFLabelRef label,
                                      std::uint32_t type, std::uint64_t length) const;
    // The same for a value stored after a length of prefixSize bytes (1 or
    // 4): the address of the stored bytes and their count.
    const std::uint8_t* FindSizedFieldData(const CResGFFStruct& gffStruct,
                                           CResGFFLabelRef label,
                                           std::uint32_t type, std::uint32_t prefixSize,
                                           std::uint32_t& length) const;
    // The address of the bytes of a value stored at the offset of the
    // field-data section after a length of prefixSize bytes (1 or 4), and
    // their count; null when they do not all lie in the section.
    static const std::uint8_t* GetSizedData(const ByteReader& fieldData, std::uint32_t offset,
                                            std::uint32_t prefixSize, std::uint32_t& length)
    {
        const std::uint8_t* const prefix = fieldData.GetBytes(offset, prefixSize);
        if (prefix == nullptr) {
            return nullptr;
        }
        length = prefixSize == 1 ? prefix[0] : ByteReader::LoadU32(prefix);
        return fieldData.GetBytes(std::uint64_t{offset} + prefixSize, length);
    }
    // Builds the value from the size bytes after a localised text's size
    // word; false when the entries do not fill them exactly.
    static bool ParseLocText(const std::uint8_t* bytes, std::uint32_t size, CExoLocText& value);
    // The handle's list field and its element count, when its whole block
    // lies in the list-indices section.
    bool FindListBlock(const CResGFFList& list, FieldEntry& field, std::uint32_t& count) const;
    // The list field's element count, when its whole block lies in the
    // list-indices section.
    bool GetListBlock(const FieldEntry& field, std::uint32_t& count) const;
    // The element count of the list block at the offset, when the whole
    // block lies in the list-indices section.
    static bool GetListBlock(const ByteReader& listIndices, std::uint32_t offset, std::uint32_t& count)
    {
        const std::uint8_t* const block = listIndices.GetBytes(offset, 4);
        if (block == nullptr) {
            return false;
        }
        count = ByteReader::LoadU32(block);
        // The count word and the count struct indices after it; a 32-bit
        // count of words cannot overflow 64 bits.
        return listIndices.Contains(offset, (std::uint64_t{count} + 1) * 4);
    }
    // The slot of each label index of this file as it is for the set's
    // labels, made when the set was last used with another file.
    const std::uint8_t* GetLabelSlots(const CResGFFLabelSet& labels) const
    {
        return labels.m_fileSerial == m_serial && labels.m_labelCount == m_header->sizes[kLabels]
                   ? labels.m_slots.data()
                   : MakeLabelSlots(labels);
    }
    [[gnu::noinline]] const std::uint8_t* MakeLabelSlots(const CResGFFLabelSet& labels) const;
    // The handle's list field: the one it remembers when it was made from
    // this file as it is, else the one its label finds.
    bool FindListField(const CResGFFList& list, FieldEntry& field) const;
    // Makes the handle remember its list field, when the first field of its
    // label in its struct is a list.
    void RememberListField(CResGFFList& list) const;

    // The owned state.
    // Forgets what reads remembered and gives the file a new serial, so
    // that no handle made before trusts what it remembers: for a load, a
    // release, a new file or the change from reading in place to an owned
    // copy.
    void ForgetReads();
    // Forgets the sections in the resource data and lets the data go.
    void DropLoadedData();
    void FreeOwnedSections();
    // Copies the present sections into owned arrays with room to grow.
    void AllocateOwnedSections(const Header& header);
    // The first write's conversion from reading in place; false when there
    // is nothing to write into.
    bool MakeOwned();
    // Makes room for newSize entries or bytes of the section.
    void Reserve(Section section, std::uint64_t newSize);
    void PutSectionWord(Section section, std::uint64_t offset, std::uint32_t value);
    std::uint32_t AddStruct(std::uint32_t structId);
    std::uint32_t FindOrAddLabel(const char* label);
    // Grows or moves a field-index or list-index block to newLength bytes;
    // answers its (possibly new) offset.
    std::uint32_t ExtendBlock(Section section, std::uint32_t offset, std::uint32_t length,
                              std::uint32_t newLength);
    // Appends a block to the field-data section; answers its offset.
    std::uint32_t AppendFieldData(const void* bytes, std::uint32_t length);
    std::uint64_t GetTotalSize64() const;
    // Checks a write to the struct before anything changes: the object can
    // be written, the struct and its field-index array are sound and the
    // file stays within 32-bit offsets with extraBytes more field data.
    bool CanWrite(const CResGFFStruct& gffStruct, const char* label, std::uint64_t extraBytes,
                  StructEntry& entry);
    // Adds a field to the struct checked by CanWrite; answers its index.
    std::uint32_t AddField(const CResGFFStruct& gffStruct, const StructEntry& entry,
                           std::uint32_t type, const char* label);
    void SetFieldData(std::uint32_t fieldIndex, std::uint32_t data);
    bool WriteDataWordField(const CResGFFStruct& gffStruct, std::uint32_t type, std::uint32_t value,
                            const char* label);
    bool WriteFieldDataField(const CResGFFStruct& gffStruct, std::uint32_t type, const void* bytes,
                             std::uint64_t length, const char* label);

    // Compacting and saving.
    void ReplaceSection(Section section, const std::vector<std::uint8_t>& bytes);
    void CompactFieldIndices();
    void CompactListIndices();
    // The header, offsets filled in, as the 56 bytes of the file.
    std::array<std::uint8_t, kHeaderSize> BuildFileHeader();

    // Growth steps (entries for structs, fields and labels, bytes for the
    // other sections); each doubles whenever its section grows.
    std::array<std::uint32_t, kSectionCount> m_growthSteps{};
    // Present when a file is loaded or being written.
    std::unique_ptr<Header> m_header;
    // Each section's first byte: inside the resource data while reading in
    // place, inside m_ownedSections while writing. Null for an empty section
    // of a loaded file.
    std::array<std::uint8_t*, kSectionCount> m_sections{};
    std::array<std::unique_ptr<std::uint8_t[]>, kSectionCount> m_ownedSections;
    // In the units of the growth steps.
    std::array<std::uint64_t, kSectionCount> m_capacities{};
    // The label section's index: built at load, extended by every label a
    // write adds, emptied with the header.
    CResGFFLabelIndex m_labelIndex;
    mutable CResGFFFieldTable m_fieldTable;
    // Unique to this object and its current contents; list handles made
    // from it carry it. 0 is never given out.
    std::uint64_t m_serial = 0;
    // Bytes of the field-index and list-index sections left behind by
    // blocks that moved to the end.
    std::uint32_t m_fieldIndicesWaste = 0;
    std::uint32_t m_listIndicesWaste = 0;
    bool m_loaded = false;
    // The sections point into the resource's data.
    bool m_inData = false;
    // This object holds a pin on its own data.
    bool m_pinned = false;
    std::array<char, kFileTypeLength> m_expectedFileType{};
};
