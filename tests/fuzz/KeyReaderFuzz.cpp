// Fuzzes the key file and DAK data file readers. An input is a flag byte
// (bit 0: the DAK file is the compressed variant), the key file's length as
// a little-endian 32-bit number, the key file, and the DAK file
// "data\models" that the seeds' key files list.
#include <cstdint>
#include <cstring>

#include "ArchiveFuzzing.h"

namespace {

constexpr std::size_t kPrefixSize = 5;
constexpr std::uint8_t kCompressedFlag = 1;

} // namespace

ZEL_FUZZ_SET_UP(ArchiveFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kPrefixSize) {
        return 0;
    }
    std::uint32_t keySize = 0;
    std::memcpy(&keySize, data + 1, sizeof(keySize));
    const std::uint8_t* key = data + kPrefixSize;
    const std::size_t rest = size - kPrefixSize;
    keySize = static_cast<std::uint32_t>(std::min<std::size_t>(keySize, rest));
    ArchiveFuzzing::WriteOnly("input.key", key, keySize);
    const bool compressed = (data[0] & kCompressedFlag) != 0;
    ArchiveFuzzing::Write(compressed ? "data/models.dzk" : "data/models.dak", key + keySize,
                          rest - keySize);

    CExoKeyTable table;
    if (table.BuildTable(kSourceKeyFile, "FUZZ:input", ArchiveFuzzing::kTableNumber)) {
        ArchiveFuzzing::ReadEveryEntry(table);
    }
    return 0;
}
