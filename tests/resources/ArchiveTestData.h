// Entries shared by the archive tests: bytes that differ from entry to entry
// and compress to blocks of some size, so that a mix-up of offsets, sizes or
// blocks shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datatools/Archives.h"

inline std::string EntryBytes(std::size_t size, std::uint32_t seed)
{
    std::string data(size, '\0');
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245 + 12345;
        data[i] = (i / 32) % 2 == 0 ? static_cast<char>('a' + (seed + i / 32) % 26)
                                    : static_cast<char>(state >> 24);
    }
    return data;
}

// Four entries, the third empty and the last one the largest.
inline std::vector<DataTools::ArchiveEntry> SampleEntries()
{
    return {{"door_01", 2002, EntryBytes(700, 1)},
            {"Area_Main", 2012, EntryBytes(64, 2)},
            {"empty", 2017, ""},
            {"sky", 3007, EntryBytes(9000, 4)}};
}
