// Builder of field files ("V3.2"): tests, fuzz seeds and the demo data tool
// describe a tree of structs, fields and lists and get the file's bytes. It
// lays the file out on its own, independently of the engine's writer, so a
// test of the engine's reader does not rest on the writer it may share a
// fault with. Fields are stored exactly as described: a resource name keeps
// its case and length, and GffField::Raw makes fields no writer would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace DataTools {

namespace GffLayout {
inline constexpr std::size_t kHeaderSize = 56;
// The header's (offset, count or size) pairs, in section order, start here.
inline constexpr std::size_t kStructOffsetOffset = 8;
inline constexpr std::size_t kStructCountOffset = 12;
inline constexpr std::size_t kFieldOffsetOffset = 16;
inline constexpr std::size_t kFieldCountOffset = 20;
inline constexpr std::size_t kLabelOffsetOffset = 24;
inline constexpr std::size_t kLabelCountOffset = 28;
inline constexpr std::size_t kFieldDataOffsetOffset = 32;
inline constexpr std::size_t kFieldDataSizeOffset = 36;
inline constexpr std::size_t kFieldIndicesOffsetOffset = 40;
inline constexpr std::size_t kFieldIndicesSizeOffset = 44;
inline constexpr std::size_t kListIndicesOffsetOffset = 48;
inline constexpr std::size_t kListIndicesSizeOffset = 52;
inline constexpr std::size_t kStructEntrySize = 12;
inline constexpr std::size_t kFieldEntrySize = 12;
inline constexpr std::size_t kLabelSize = 16;
inline constexpr std::uint32_t kRootStructId = 0xFFFFFFFF;
} // namespace GffLayout

struct GffField;

struct GffStruct {
    std::uint32_t id = GffLayout::kRootStructId;
    std::vector<GffField> fields;
};

struct GffField {
    std::string label;
    std::uint32_t type = 0;
    // The data word of the types kept in it; unused for the others.
    std::uint32_t word = 0;
    // Stored in the field-data section, the data word giving its offset.
    bool inFieldData = false;
    std::string data{};
    // The nested struct (one) or the list's elements.
    std::vector<GffStruct> structs{};

    static GffField UInt8(std::string label, std::uint8_t value);
    static GffField Int8(std::string label, std::int8_t value);
    static GffField UInt16(std::string label, std::uint16_t value);
    static GffField Int16(std::string label, std::int16_t value);
    static GffField UInt32(std::string label, std::uint32_t value);
    static GffField Int32(std::string label, std::int32_t value);
    static GffField UInt64(std::string label, std::uint64_t value);
    static GffField Float(std::string label, float value);
    static GffField Text(std::string label, const std::string& value);
    // One length byte (the text's length, which may exceed 16), then the
    // characters as given.
    static GffField ResName(std::string label, const std::string& value);
    // Entries of (id = 2 x language + gender, text).
    static GffField LocText(std::string label, std::uint32_t stringRef,
                            const std::vector<std::pair<std::int32_t, std::string>>& entries);
    static GffField Binary(std::string label, const std::string& bytes);
    static GffField Quaternion(std::string label, float w, float x, float y, float z);
    static GffField Vector(std::string label, float x, float y, float z);
    static GffField Struct(std::string label, GffStruct value);
    static GffField List(std::string label, std::vector<GffStruct> elements);
    // Any type with a data word as given.
    static GffField RawWord(std::string label, std::uint32_t type, std::uint32_t word);
    // Any type with field data as given.
    static GffField RawData(std::string label, std::uint32_t type, std::string data);
};

// The file: the root is struct 0, the other structs follow depth first;
// labels are stored once each; structs with two or more fields get a
// field-index array.
std::string BuildGff(const std::string& fileType, const GffStruct& root);

} // namespace DataTools
