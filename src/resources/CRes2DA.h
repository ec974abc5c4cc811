// The raw 2DA table resource (type 2017, "2da"): the bytes of one table file,
// accepted only with a text ("V2.0") or binary ("V2.b") table header. C2DA
// binds it by name, pins it and parses the body that follows the header.
#pragma once

#include <cstdint>

#include "resources/CRes.h"

class CRes2DA : public CRes {
public:
    static constexpr std::uint16_t kResourceType = 2017;
    // "2DA " and a four-character version.
    static constexpr int kHeaderSize = 8;

    // Accepts data that starts with "2DA V2.0" or "2DA V2.b" and records the
    // body after the header; anything else is dropped and refused. Data
    // already accepted is accepted again at once.
    bool OnDataLoaded() override;
    // Forgets the header and the body before the manager frees the data.
    bool OnDataFreed() override;

    bool IsLoaded() const { return m_loaded; }
    // The bytes after the header; null and 0 while nothing is accepted.
    std::uint8_t* Get2DAData() const { return m_body; }
    std::int32_t Get2DASize() const { return m_bodySize; }
    const std::uint8_t* GetHeader() const { return m_header; }
    // True for the binary form.
    bool IsBinary() const { return m_binary; }

private:
    bool m_loaded = false;
    std::int32_t m_bodySize = 0;
    std::uint8_t* m_body = nullptr;
    const std::uint8_t* m_header = nullptr;
    bool m_binary = false;
};
