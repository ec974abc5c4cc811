// Reading and writing the bytes of the binary walkmesh form. The view reads
// header fields and checks every array the header names against the data
// (in 64-bit arithmetic, and for the alignment its elements need) before a
// mesh points into it; the writer lays a header and its arrays out one after
// the other.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "resources/ByteReader.h"
#include "server/world/WalkmeshFormat.h"

namespace WalkmeshBinary {

class View {
public:
    // The empty view for null data.
    View(const std::uint8_t* data, std::int64_t size)
        : m_data(data), m_size(data != nullptr && size > 0 ? static_cast<std::uint64_t>(size) : 0)
    {
    }

    bool HasHeader() const { return m_size >= WalkmeshFormat::kHeaderSize; }

    // A header field; 0 when the header is missing.
    std::uint32_t U32(std::size_t field) const
    {
        std::uint32_t value = 0;
        if (HasHeader()) {
            std::memcpy(&value, m_data + field, sizeof(value));
        }
        return value;
    }
    std::int32_t I32(std::size_t field) const { return static_cast<std::int32_t>(U32(field)); }
    Vector VectorAt(std::size_t field) const
    {
        Vector value;
        if (HasHeader()) {
            std::memcpy(&value, m_data + field, sizeof(value));
        }
        return value;
    }

    // The array whose offset stands in the header field; null without a
    // header or elements. Only arrays that passed CheckArray are asked for.
    template <typename Element>
    Element* Array(std::size_t offsetField, std::int64_t count) const
    {
        if (!HasHeader() || count <= 0) {
            return nullptr;
        }
        // The mesh never writes through these: a resource-backed mesh is
        // read-only.
        return reinterpret_cast<Element*>(const_cast<std::uint8_t*>(m_data) + U32(offsetField));
    }

    // True when count elements of the given size, from the offset in the
    // header field, lie inside the data at an address aligned for 4-byte
    // values; otherwise false with the reason.
    bool CheckArray(const char* what, std::size_t offsetField, std::uint64_t count, std::uint64_t elementSize,
                    CExoText& reason) const
    {
        if (count == 0) {
            return true;
        }
        const std::uint64_t offset = U32(offsetField);
        if (!ByteReader::FitsRecords(offset, count, elementSize, m_size)) {
            reason.Format("the %s array runs past the end of the data", what);
            return false;
        }
        if (reinterpret_cast<std::uintptr_t>(m_data + offset) % alignof(std::int32_t) != 0) {
            reason.Format("the %s array is not aligned", what);
            return false;
        }
        return true;
    }

    // The header, the counts every walkmesh has, their arrays and the faces'
    // vertex indices.
    bool CheckCommonArrays(CExoText& reason) const;

private:
    const std::uint8_t* m_data;
    std::uint64_t m_size;
};

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

    // The header, zero but for the magic and the fields given.
    void StartHeader(std::int32_t worldCoordinates, const Vector& usePoint1, const Vector& usePoint2,
                     const Vector& nodePosition);
    void SetU32(std::size_t field, std::uint32_t value) { std::memcpy(m_bytes.data() + field, &value, 4); }
    void SetI32(std::size_t field, std::int32_t value) { std::memcpy(m_bytes.data() + field, &value, 4); }
    void SetVector(std::size_t field, const Vector& value)
    {
        std::memcpy(m_bytes.data() + field, &value, sizeof(value));
    }

    // Appends count elements and records where they start in the field.
    template <typename Element>
    void AppendArray(std::size_t offsetField, const Element* elements, std::int64_t count)
    {
        SetU32(offsetField, static_cast<std::uint32_t>(m_bytes.size()));
        if (elements == nullptr || count <= 0) {
            return;
        }
        const auto* const first = reinterpret_cast<const std::uint8_t*>(elements);
        m_bytes.insert(m_bytes.end(), first, first + static_cast<std::size_t>(count) * sizeof(Element));
    }

private:
    std::vector<std::uint8_t>& m_bytes;
};

} // namespace WalkmeshBinary
