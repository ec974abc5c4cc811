/*
 * Turns a tree of structs and fields into the bytes of a field file. The field makers encode each
 * value either as one data word or as a block of field data. A layout builder then walks the tree
 * from the root, appending to six section buffers, and joins them behind a header once their sizes
 * are known. Entries refer to each other by index or by an offset within a section, so nothing
 * needs adjusting when the sections are joined.
 */
#include "datatools/GffBuilder.h"

#include <bit>
#include <map>

#include "datatools/ByteWriter.h"

namespace DataTools {

namespace {

// These numbers go into the field entries as they stand. Only kStruct and kList steer the layout
// in AddField; for the rest the maker has already chosen between a data word and field data.
enum FieldType : std::uint32_t {
    kUInt8 = 0,
    kInt8 = 1,
    kUInt16 = 2,
    kInt16 = 3,
    kUInt32 = 4,
    kInt32 = 5,
    kUInt64 = 6,
    kFloat = 8,
    kText = 10,
    kResName = 11,
    kLocText = 12,
    kBinary = 13,
    kStruct = 14,
    kList = 15,
    kQuaternion = 16,
    kVector = 17,
};

std::string Words(std::initializer_list<std::uint32_t> words)
{
    ByteWriter writer;
    for (const std::uint32_t word : words) {
        writer.PutU32(word);
    }
    return writer.Take();
}

std::string Floats(std::initializer_list<float> values)
{
    ByteWriter writer;
    for (const float value : values) {
        // Stores the bit pattern, not a converted number: 1.0f goes out as 0x3F800000.
        writer.PutU32(std::bit_cast<std::uint32_t>(value));
    }
    return writer.Take();
}

// The sections, filled in one walk of the tree.
class GffLayoutBuilder {
public:
    std::string Build(const std::string& fileType, const GffStruct& root)
    {
        // The walk comes first because the header needs the final section sizes, and starting at
        // the root gives it struct index 0.
        AddStruct(root);
        ByteWriter file;
        file.PutFixedText(fileType, 4);
        file.PutBytes("V3.2");
        const std::string* const sections[] = {&m_structs.Bytes(),      &m_fields.Bytes(),
                                               &m_labels.Bytes(),       &m_fieldData.Bytes(),
                                               &m_fieldIndices.Bytes(), &m_listIndices.Bytes()};
        // Runs parallel to the sections above. The first three are counted in entries and the last
        // three in bytes: 36 bytes of structs are written as 3, 36 bytes of list indices as 36.
        const std::size_t entrySizes[] = {GffLayout::kStructEntrySize,
                                          GffLayout::kFieldEntrySize,
                                          GffLayout::kLabelSize,
                                          1,
                                          1,
                                          1};
        // The first section follows the header directly: with 24 bytes of structs, the structs
        // start at 56 and the fields at 80.
        std::size_t offset = GffLayout::kHeaderSize;
        for (std::size_t i = 0; i < std::size(sections); ++i) {
            file.PutU32(static_cast<std::uint32_t>(offset));
            file.PutU32(static_cast<std::uint32_t>(sections[i]->size() / entrySizes[i]));
            offset += sections[i]->size();
        }
        for (const std::string* section : sections) {
            file.PutBytes(*section);
        }
        return file.Take();
    }

private:
    // Reserves the struct's entry, then adds its fields (and the structs
    // they hold) and fills the entry in.
    std::uint32_t AddStruct(const GffStruct& gffStruct)
    {
        // The index is fixed before any field is added, because nested structs append their own
        // entries to the same buffer.
        const std::uint32_t index = m_structs.Size32() / GffLayout::kStructEntrySize;
        m_structs.PutZeros(GffLayout::kStructEntrySize);
        // Collected here rather than written at once: a nested struct may write its own run to
        // m_fieldIndices meanwhile, and a struct's run has to be contiguous.
        std::vector<std::uint32_t> fieldIndices;
        for (const GffField& field : gffStruct.fields) {
            fieldIndices.push_back(AddField(field));
        }
        // The data word depends on the field count: all ones for none, the field's own index for
        // one, and a byte offset into the field indices for more. Fields 3 and 7, added when that
        // section holds 8 bytes, give data 8 and count 2.
        std::uint32_t data = 0xFFFFFFFF;
        if (fieldIndices.size() == 1) {
            data = fieldIndices[0];
        } else if (fieldIndices.size() > 1) {
            data = m_fieldIndices.Size32();
            for (const std::uint32_t fieldIndex : fieldIndices) {
                m_fieldIndices.PutU32(fieldIndex);
            }
        }
        const std::size_t at = index * GffLayout::kStructEntrySize;
        m_structs.PatchU32(at, gffStruct.id);
        m_structs.PatchU32(at + 4, data);
        m_structs.PatchU32(at + 8, static_cast<std::uint32_t>(fieldIndices.size()));
        return index;
    }

    std::uint32_t AddField(const GffField& field)
    {
        const std::uint32_t index = m_fields.Size32() / GffLayout::kFieldEntrySize;
        m_fields.PutZeros(GffLayout::kFieldEntrySize);
        std::uint32_t word = field.word;
        // Tested before the type, so field data given for any type is stored as bytes and never
        // walked. The offset is taken before the bytes are appended.
        if (field.inFieldData) {
            word = m_fieldData.Size32();
            m_fieldData.PutBytes(field.data);
        } else if (field.type == kStruct && !field.structs.empty()) {
            // The word is a struct index here, not an offset. A kStruct field without a nested
            // struct keeps the word it was given.
            word = AddStruct(field.structs.front());
        } else if (field.type == kList) {
            // Elements are added before the list's run is written, since lists inside them write
            // runs of their own. Their indices need not be consecutive: if the first element is
            // struct 1 and holds one struct, the second is struct 3. The run is then 2, 1, 3; an
            // empty list still writes its zero count.
            std::vector<std::uint32_t> elements;
            for (const GffStruct& element : field.structs) {
                elements.push_back(AddStruct(element));
            }
            word = m_listIndices.Size32();
            m_listIndices.PutU32(static_cast<std::uint32_t>(elements.size()));
            for (const std::uint32_t element : elements) {
                m_listIndices.PutU32(element);
            }
        }
        const std::size_t at = index * GffLayout::kFieldEntrySize;
        m_fields.PatchU32(at, field.type);
        m_fields.PatchU32(at + 4, LabelIndex(field.label));
        m_fields.PatchU32(at + 8, word);
        return index;
    }

    std::uint32_t LabelIndex(const std::string& label)
    {
        // Cut before the lookup, so labels that agree in their first 16 characters share one
        // entry.
        const std::string key = label.substr(0, GffLayout::kLabelSize);
        // The index offered is the number of labels so far; emplace ignores it when the label is
        // already known.
        const auto [position, added] =
            m_labelIndices.emplace(key, m_labels.Size32() / GffLayout::kLabelSize);
        if (added) {
            m_labels.PutFixedText(key, GffLayout::kLabelSize);
        }
        return position->second;
    }

    ByteWriter m_structs;
    ByteWriter m_fields;
    ByteWriter m_labels;
    ByteWriter m_fieldData;
    ByteWriter m_fieldIndices;
    ByteWriter m_listIndices;
    std::map<std::string, std::uint32_t> m_labelIndices;
};

} // namespace

GffField GffField::RawWord(std::string label, std::uint32_t type, std::uint32_t word)
{
    return GffField{.label = std::move(label), .type = type, .word = word};
}

GffField GffField::RawData(std::string label, std::uint32_t type, std::string data)
{
    return GffField{
        .label = std::move(label), .type = type, .inFieldData = true, .data = std::move(data)};
}

GffField GffField::UInt8(std::string label, std::uint8_t value)
{
    return RawWord(std::move(label), kUInt8, value);
}

GffField GffField::Int8(std::string label, std::int8_t value)
{
    // Widened with its sign, so -1 fills the whole word as 0xFFFFFFFF rather than 0xFF.
    return RawWord(std::move(label), kInt8, static_cast<std::uint32_t>(std::int32_t{value}));
}

GffField GffField::UInt16(std::string label, std::uint16_t value)
{
    return RawWord(std::move(label), kUInt16, value);
}

GffField GffField::Int16(std::string label, std::int16_t value)
{
    return RawWord(std::move(label), kInt16, static_cast<std::uint32_t>(std::int32_t{value}));
}

GffField GffField::UInt32(std::string label, std::uint32_t value)
{
    return RawWord(std::move(label), kUInt32, value);
}

GffField GffField::Int32(std::string label, std::int32_t value)
{
    return RawWord(std::move(label), kInt32, static_cast<std::uint32_t>(value));
}

GffField GffField::UInt64(std::string label, std::uint64_t value)
{
    // Eight bytes do not fit the data word, so the value goes to field data, low half first:
    // 0x100000002 becomes 2, then 1.
    return RawData(
        std::move(label), kUInt64,
        Words({static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)}));
}

GffField GffField::Float(std::string label, float value)
{
    return RawWord(std::move(label), kFloat, std::bit_cast<std::uint32_t>(value));
}

GffField GffField::Text(std::string label, const std::string& value)
{
    return RawData(std::move(label), kText,
                   Words({static_cast<std::uint32_t>(value.size())}) + value);
}

GffField GffField::ResName(std::string label, const std::string& value)
{
    return RawData(std::move(label), kResName, static_cast<char>(value.size()) + value);
}

GffField GffField::LocText(std::string label, std::uint32_t stringRef,
                           const std::vector<std::pair<std::int32_t, std::string>>& entries)
{
    // The body is built first because its size goes in front of it, and that size leaves out its
    // own four bytes. One entry with the text "Hi" makes a body of 8 + 8 + 2 = 18 bytes and field
    // data of 22.
    std::string body = Words({stringRef, static_cast<std::uint32_t>(entries.size())});
    for (const auto& [id, text] : entries) {
        body += Words({static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(text.size())});
        body += text;
    }
    return RawData(std::move(label), kLocText,
                   Words({static_cast<std::uint32_t>(body.size())}) + body);
}

GffField GffField::Binary(std::string label, const std::string& bytes)
{
    return RawData(std::move(label), kBinary,
                   Words({static_cast<std::uint32_t>(bytes.size())}) + bytes);
}

GffField GffField::Quaternion(std::string label, float w, float x, float y, float z)
{
    return RawData(std::move(label), kQuaternion, Floats({w, x, y, z}));
}

GffField GffField::Vector(std::string label, float x, float y, float z)
{
    return RawData(std::move(label), kVector, Floats({x, y, z}));
}

GffField GffField::Struct(std::string label, GffStruct value)
{
    return GffField{.label = std::move(label), .type = kStruct, .structs = {std::move(value)}};
}

GffField GffField::List(std::string label, std::vector<GffStruct> elements)
{
    return GffField{.label = std::move(label), .type = kList, .structs = std::move(elements)};
}

std::string BuildGff(const std::string& fileType, const GffStruct& root)
{
    // A new builder for each file, as Build appends to its buffers and label map without clearing
    // them.
    return GffLayoutBuilder().Build(fileType, root);
}

} // namespace DataTools
