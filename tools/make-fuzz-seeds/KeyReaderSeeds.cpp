// Seeds of the key file reader's fuzz target: a flag byte (bit i: DAK file i
// is compressed), the key file and the first two DAK files (each with its
// 16-bit length) and the third DAK file. The key files list "data\models",
// "data\sounds" and "data\textures".
#include "FuzzSeeds.h"
#include "datatools/Archives.h"
#include "datatools/ByteWriter.h"

namespace {

std::string KeySeed(const std::vector<DataTools::KeyDataFile>& dataFiles,
                    DataTools::Packing packing)
{
    const DataTools::KeyFileSet set = DataTools::BuildKeyFileSet(dataFiles, packing);
    DataTools::ByteWriter seed;
    seed.PutU8(packing == DataTools::Packing::Lzma ? 0x7 : 0);
    seed.PutU16(static_cast<std::uint16_t>(set.key.size()));
    seed.PutBytes(set.key);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string bytes = i < set.dataFiles.size() ? set.dataFiles[i] : std::string();
        if (i < 2) {
            seed.PutU16(static_cast<std::uint16_t>(bytes.size()));
        }
        seed.PutBytes(bytes);
    }
    return seed.Take();
}

std::vector<std::string> KeyReaderSeeds()
{
    const std::vector<DataTools::KeyDataFile> dataFiles = {
        {"data\\models.dak",
         {{"door_01", 2002, "model bytes of the door"},
          {"empty", 2017, ""},
          {"area_main", 2012, std::string(300, 'a') + "area"}}},
        {"data\\sounds.dak", {{"door_01", 4, "creak"}, {"wind", 4, std::string(200, 'w')}}},
        {"data\\textures.dak", {{"sky", 3007, "blue"}}},
    };
    return {KeySeed(dataFiles, DataTools::Packing::Plain),
            KeySeed(dataFiles, DataTools::Packing::Lzma),
            KeySeed({{"data\\models.dak", {{"one", 10, "x"}}}}, DataTools::Packing::Plain)};
}

} // namespace

ZEL_FUZZ_SEEDS("key_reader", KeyReaderSeeds);
