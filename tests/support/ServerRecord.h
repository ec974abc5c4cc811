// A server-to-client game message ('P') built field by field as the tests
// write them by hand, header first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zel::Test {

class ServerRecord {
public:
    ServerRecord(std::uint8_t major, std::uint8_t minor) : m_bytes{'P', major, minor} {}
    ServerRecord& U8(std::uint8_t value) { return Bytes(&value, 1); }
    ServerRecord& U16(std::uint16_t value) { return Bytes(&value, 2); }
    ServerRecord& U32(std::uint32_t value) { return Bytes(&value, 4); }
    // An id of 8 bytes, in the form the client files it.
    ServerRecord& Id(std::uint32_t id) { return U32(id).U32(0); }
    ServerRecord& Float(float value) { return Bytes(&value, 4); }
    ServerRecord& Text(const std::string& text)
    {
        U32(static_cast<std::uint32_t>(text.size()));
        return Bytes(text.data(), text.size());
    }
    const std::vector<std::uint8_t>& Get() const { return m_bytes; }

private:
    ServerRecord& Bytes(const void* value, std::size_t size)
    {
        const auto* const bytes = static_cast<const std::uint8_t*>(value);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        return *this;
    }
    std::vector<std::uint8_t> m_bytes;
};

} // namespace Zel::Test
