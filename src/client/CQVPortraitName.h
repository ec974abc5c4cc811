// The name of a portrait picture as the client builds it: a row of the
// rules' portraits table gives the base name, and a size letter picks one
// of its pictures. The client statistics and the portrait screens use it.
#pragma once

#include <cstdint>

#include "resources/CResName.h"

class CQVPortraitName {
public:
    // Ids from 0xFFFE up name no portrait.
    static constexpr std::uint16_t kFirstInvalidId = 0xFFFE;

    // The base name of the portraits row with the portrait prefix; false,
    // the name unchanged, for an invalid id or a row without a name.
    bool SetFromPortraitId(std::uint16_t id);
    void SetBaseName(const CResName& name) { m_name = name; }
    const CResName& GetBaseName() const { return m_name; }
    // The base name with the letter of a size, 1 "T" to 5 "H"; the base
    // name alone for any other size, and an empty name stays empty.
    CResName GetNameForSize(std::int32_t size) const;

private:
    CResName m_name;
};
