// Seeds of the key file reader's fuzz target: a flag byte (bit 0: the DAK
// file is compressed), the key file's length (32-bit, little-endian), the
// key file and its one DAK file "data\models".
#include "FuzzSeeds.h"
#include "datatools/Archives.h"
#include "datatools/ByteWriter.h"

namespace {

std::string KeySeed(const std::vector<DataTools::ArchiveEntry>& entries, DataTools::Packing packing)
{
    const DataTools::KeyFileSet set =
        DataTools::BuildKeyFileSet({{"data\\models.dak", entries}}, packing);
    DataTools::ByteWriter seed;
    seed.PutU8(packing == DataTools::Packing::Lzma ? 1 : 0);
    seed.PutU32(static_cast<std::uint32_t>(set.key.size()));
    seed.PutBytes(set.key);
    seed.PutBytes(set.dataFiles[0]);
    return seed.Take();
}

std::vector<std::string> KeyReaderSeeds()
{
    const std::vector<DataTools::ArchiveEntry> entries = {
        {"door_01", 2002, "model bytes of the door"},
        {"empty", 2017, ""},
        {"area_main", 2012, std::string(300, 'a') + "area"},
    };
    return {KeySeed(entries, DataTools::Packing::Plain),
            KeySeed(entries, DataTools::Packing::Lzma),
            KeySeed({{"one", 10, "x"}}, DataTools::Packing::Plain)};
}

} // namespace

ZEL_FUZZ_SEEDS("key_reader", KeyReaderSeeds);
