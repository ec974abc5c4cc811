// The fields of one struct of a field file (CResGFF) for the labels of a
// CResGFFLabelSet, found by one walk of the struct (CResGFF::ViewFields) and
// read by slot, the label's position in the set: a loader that reads most
// of a struct's fields, struct after struct, walks each struct once instead
// of searching it per field.
//
// A read answers as the file's read of the same label would: the first field
// of the label counts, a field of another type or whose data does not lie in
// its section is not found, and the walk stops at the first position that
// cannot be read. Texts and names are read into the caller's members, so
// that a text that fits a member's buffer costs no allocation. The view
// points into the file's sections: it is read before the file changes or
// lets its data go.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "resources/ByteReader.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabelSet.h"
#include "resources/CResGFFStruct.h"
#include "resources/CResName.h"
#include "resources/GffLocTextForms.h"

// The elements of a list field read through a view: the struct indices the
// file holds for it, each checked as it is taken.
class CResGFFListView {
public:
    std::uint32_t GetCount() const { return m_count; }
    // False when the index is not below the count or the element names no
    // struct of the file.
    bool GetItem(std::uint32_t index, CResGFFStruct& item) const
    {
        if (index >= m_count) {
            return false;
        }
        const std::uint32_t structIndex = ByteReader::LoadU32(m_indices + std::uint64_t{index} * kWordSize);
        if (structIndex >= m_structCount) {
            return false;
        }
        item.index = structIndex;
        return true;
    }

private:
    friend class CResGFFFieldView;

    static constexpr std::uint32_t kWordSize = 4;

    // The count words after the list's count word.
    const std::uint8_t* m_indices = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_structCount = 0;
};

// The reads are inline: a loader makes several for every struct it walks.
class CResGFFFieldView {
public:
    CResGFFFieldView() = default;
    CResGFFFieldView(const CResGFFFieldView&) = delete;
    CResGFFFieldView& operator=(const CResGFFFieldView&) = delete;

    // Whether the struct has a field of the slot's label, of any type.
    bool Has(std::uint32_t slot) const { return ((m_present >> slot) & 1) != 0; }

    std::uint8_t ReadUInt8(std::uint32_t slot, bool& found, std::uint8_t defaultValue) const
    {
        std::uint32_t word = 0;
        return FindWord(slot, CResGFF::kTypeUInt8, found, word) ? static_cast<std::uint8_t>(word) : defaultValue;
    }
    std::uint16_t ReadUInt16(std::uint32_t slot, bool& found, std::uint16_t defaultValue) const
    {
        std::uint32_t word = 0;
        return FindWord(slot, CResGFF::kTypeUInt16, found, word) ? static_cast<std::uint16_t>(word) : defaultValue;
    }
    std::uint32_t ReadUInt32(std::uint32_t slot, bool& found, std::uint32_t defaultValue) const
    {
        std::uint32_t word = 0;
        return FindWord(slot, CResGFF::kTypeUInt32, found, word) ? word : defaultValue;
    }
    std::int32_t ReadInt32(std::uint32_t slot, bool& found, std::int32_t defaultValue) const
    {
        std::uint32_t word = 0;
        return FindWord(slot, CResGFF::kTypeInt32, found, word) ? static_cast<std::int32_t>(word) : defaultValue;
    }
    float ReadFloat(std::uint32_t slot, bool& found, float defaultValue) const
    {
        std::uint32_t word = 0;
        return FindWord(slot, CResGFF::kTypeFloat, found, word) ? std::bit_cast<float>(word) : defaultValue;
    }
    Vector ReadVector(std::uint32_t slot, bool& found, const Vector& defaultValue) const
    {
        const std::uint8_t* const bytes = FindFixedData(slot, CResGFF::kTypeVector, 3 * kWordSize);
        found = bytes != nullptr;
        if (!found) {
            return defaultValue;
        }
        return Vector{LoadFloat(bytes), LoadFloat(bytes + kWordSize), LoadFloat(bytes + 2 * kWordSize)};
    }
    // The stored characters, stopping early at a zero byte; the empty text
    // when not found. False when not found.
    bool ReadText(std::uint32_t slot, CExoText& value) const
    {
        std::uint32_t length = 0;
        const std::uint8_t* const chars = FindSizedData(slot, CResGFF::kTypeText, kWordSize, length);
        // The loaded data is below 2 GiB, so a length that fits it fits an
        // int.
        if (chars == nullptr || length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
            value.Assign(nullptr, 0);
            return false;
        }
        value.Assign(reinterpret_cast<const char*>(chars), length);
        return true;
    }
    // The first 16 stored bytes at most, the rest zero, lower-cased with
    // lowerCase (as assigning a stored name folds it); the empty name when
    // not found. False when not found.
    bool ReadResName(std::uint32_t slot, CResName& value, bool lowerCase) const
    {
        std::uint32_t length = 0;
        const std::uint8_t* const chars = FindSizedData(slot, CResGFF::kTypeResName, 1, length);
        value.SetStoredBytes(chars, chars != nullptr ? static_cast<int>(length) : 0, lowerCase);
        return chars != nullptr;
    }
    // The string reference and the forms of a localised text, each given as
    // form(id, chars, length), checked as the file's read checks them; false
    // when it is not found or its forms do not fill it (the forms before the
    // fault were given).
    template <typename Form>
    bool ReadLocTextForms(std::uint32_t slot, std::uint32_t& stringRef, Form form) const
    {
        std::uint32_t size = 0;
        const std::uint8_t* const bytes = FindSizedData(slot, CResGFF::kTypeLocText, kWordSize, size);
        return bytes != nullptr && ForEachGffLocTextForm(bytes, size, stringRef, form);
    }
    // The list, empty when not found. False when not found.
    bool ReadList(std::uint32_t slot, CResGFFListView& list) const
    {
        list = CResGFFListView();
        std::uint32_t count = 0;
        if (!Has(slot) || m_fields[slot].type != CResGFF::kTypeList ||
            !CResGFF::GetListBlock(m_listIndices, m_fields[slot].data, count)) {
            return false;
        }
        // The block's count words lie in the section.
        list.m_indices = m_listIndices.GetBytes(std::uint64_t{m_fields[slot].data} + kWordSize,
                                                std::uint64_t{count} * kWordSize);
        list.m_count = count;
        list.m_structCount = m_structCount;
        return true;
    }

private:
    friend class CResGFFFieldViewer;

    static constexpr std::uint32_t kWordSize = 4;

    // The type and data word of a field entry.
    struct Field {
        std::uint32_t type;
        std::uint32_t data;
    };

    static float LoadFloat(const std::uint8_t* bytes) { return std::bit_cast<float>(ByteReader::LoadU32(bytes)); }
    bool FindWord(std::uint32_t slot, std::uint32_t type, bool& found, std::uint32_t& word) const
    {
        found = Has(slot) && m_fields[slot].type == type;
        word = found ? m_fields[slot].data : 0;
        return found;
    }
    // The address of length bytes of the typed field's data; null when the
    // field is not found or they do not all lie in the field-data section.
    const std::uint8_t* FindFixedData(std::uint32_t slot, std::uint32_t type, std::uint64_t length) const
    {
        if (!Has(slot) || m_fields[slot].type != type) {
            return nullptr;
        }
        return m_fieldData.GetBytes(m_fields[slot].data, length);
    }
    // The address of the bytes of a value stored after a length of
    // prefixSize bytes (1 or 4), and their count; null when the field is not
    // found or its bytes do not all lie in the field-data section.
    const std::uint8_t* FindSizedData(std::uint32_t slot, std::uint32_t type, std::uint32_t prefixSize,
                                      std::uint32_t& length) const
    {
        if (!Has(slot) || m_fields[slot].type != type) {
            return nullptr;
        }
        return CResGFF::GetSizedData(m_fieldData, m_fields[slot].data, prefixSize, length);
    }

    // Only the slots whose bit is set in m_present are filled.
    Field m_fields[CResGFFLabelSet::kMaxLabels];
    std::uint64_t m_present = 0;
    ByteReader m_fieldData;
    ByteReader m_listIndices;
    std::uint32_t m_structCount = 0;
};

// One label set's walk over one file, set up once for struct after struct:
// a loader viewing every element of its lists makes one per set and views
// each struct with it (CResGFF::ViewFields makes one for a single struct).
// It points into the file's sections and the set's slots: it is used before
// the file changes and while the set is used with no other file.
class CResGFFFieldViewer {
public:
    CResGFFFieldViewer(const CResGFF& file, const CResGFFLabelSet& labels);
    CResGFFFieldViewer(const CResGFFFieldViewer&) = delete;
    CResGFFFieldViewer& operator=(const CResGFFFieldViewer&) = delete;

    // Walks the struct's fields once into the view, which then reads the
    // fields of the set's labels by slot. False, with a view that finds
    // nothing, for an index that names no struct.
    bool View(std::uint32_t structIndex, CResGFFFieldView& view) const
    {
        view.m_present = 0;
        if (structIndex >= m_structCount) {
            view.m_fieldData = ByteReader();
            view.m_listIndices = ByteReader();
            view.m_structCount = 0;
            return false;
        }
        view.m_fieldData = m_fieldData;
        view.m_listIndices = m_listIndices;
        view.m_structCount = m_structCount;
        const std::uint8_t* const entry = m_structs + std::uint64_t{structIndex} * kStructEntrySize;
        const std::uint32_t data = ByteReader::LoadU32(entry + kWordSize);
        const std::uint32_t fieldCount = ByteReader::LoadU32(entry + 2 * kWordSize);
        std::uint64_t present = 0;
        // A struct of one field holds that field's index itself; only larger
        // structs have an array in the field-indices section, of which only
        // the part inside the section can be read.
        if (fieldCount == 1) {
            Take(data, present, view);
        } else if (fieldCount > 1 && data < m_fieldIndicesSize) {
            const std::uint8_t* const indices = m_fieldIndices + data;
            const std::uint64_t inSection = (m_fieldIndicesSize - data) / kWordSize;
            const auto readable = static_cast<std::uint32_t>(std::min<std::uint64_t>(fieldCount, inSection));
            // Once every label has its field, no later field can change the
            // view.
            for (std::uint32_t position = 0; position < readable && present != m_everySlot; ++position) {
                if (!Take(ByteReader::LoadU32(indices + std::uint64_t{position} * kWordSize), present, view)) {
                    break;
                }
            }
        }
        view.m_present = present;
        return true;
    }

private:
    static constexpr std::uint32_t kWordSize = 4;
    static constexpr std::uint32_t kStructEntrySize = 12;
    static constexpr std::uint32_t kFieldEntrySize = 12;

    // Puts the field into the view when it is the first of a label of the
    // set; false when it cannot be read, which ends the walk, as a search
    // ends there: no field after it can be reached.
    bool Take(std::uint32_t fieldIndex, std::uint64_t& present, CResGFFFieldView& view) const
    {
        if (fieldIndex >= m_fieldCount) {
            return false;
        }
        const std::uint8_t* const field = m_fields + std::uint64_t{fieldIndex} * kFieldEntrySize;
        const std::uint32_t label = ByteReader::LoadU32(field + kWordSize);
        if (label >= m_labelCount) {
            return false;
        }
        const std::uint32_t slot = m_slots[label];
        // The first field of a label is the one a read finds.
        if (slot != CResGFFLabelSet::kNoSlot && ((present >> slot) & 1) == 0) {
            present |= std::uint64_t{1} << slot;
            view.m_fields[slot] = {ByteReader::LoadU32(field), ByteReader::LoadU32(field + 2 * kWordSize)};
        }
        return true;
    }

    // Null with a count of 0 when the file holds no such section.
    const std::uint8_t* m_structs = nullptr;
    std::uint32_t m_structCount = 0;
    const std::uint8_t* m_fields = nullptr;
    std::uint32_t m_fieldCount = 0;
    const std::uint8_t* m_fieldIndices = nullptr;
    std::uint64_t m_fieldIndicesSize = 0;
    // Per label index of the file, its slot in the set.
    const std::uint8_t* m_slots = nullptr;
    std::uint32_t m_labelCount = 0;
    // The bits of the set's slots.
    std::uint64_t m_everySlot = 0;
    ByteReader m_fieldData;
    ByteReader m_listIndices;
};
