// Entries shared by the archive tests: bytes that differ from entry to entry
// and compress to blocks of some size, so that a mix-up of offsets, sizes or
// blocks shows.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "datatools/Archives.h"
#include "datatools/ByteWriter.h"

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

// Turns entry 1 of an archive into a slot a writer reserved and
// never filled: an empty name, type 0xFFFF, id 0 and a resource record that
// points nowhere.
inline void ReserveErfEntry(std::string& b)
{
    namespace Erf = DataTools::ErfLayout;
    const std::uint32_t key = DataTools::PeekU32(b, Erf::kKeyListOffsetOffset) + Erf::kKeyRecordSize;
    std::memset(b.data() + key, 0, Erf::kKeyRecordSize);
    DataTools::PokeU16(b, key + Erf::kKeyRecordTypeOffset, 0xFFFF);
    const std::uint32_t resource =
        DataTools::PeekU32(b, Erf::kResourceListOffsetOffset) + Erf::kResourceRecordSize;
    DataTools::PokeU32(b, resource, 0xBAADF00D);
    DataTools::PokeU32(b, resource + Erf::kResourceRecordSizeOffset, 0xBAADF00D);
}
