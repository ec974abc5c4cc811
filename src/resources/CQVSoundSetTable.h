// The client's table of creature voices, built once at start-up from the 2DA
// "SoundSet": for each sound-set number, the name of its sound-set file, its
// gender and a string reference. A client creature turns its sound-set
// number into a file name here and binds a CSoundSet to it.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/CResName.h"

class CQVSoundSetTable {
public:
    // Loads "SoundSet", then "SoundSetType"; the table is filled only when
    // both load, and stays empty otherwise.
    CQVSoundSetTable();

    std::uint16_t GetCount() const { return static_cast<std::uint16_t>(m_entries.size()); }
    // The empty name, gender 0 and reference 0 for an index at or beyond the
    // count.
    CResName GetResName(int index) const;
    std::uint8_t GetGender(int index) const;
    std::int32_t GetStringRef(int index) const;

private:
    struct Entry {
        CResName fileName;
        std::uint8_t gender = 0;
        std::int32_t stringRef = 0;
    };

    const Entry* EntryAt(int index) const;

    std::vector<Entry> m_entries;
};
