// Fuzzes the key file and DAK data file readers with a key file that lists
// several DAK files. An input is a flag byte (bit i: DAK file i is the
// compressed variant), the key file and the first two DAK files (each a part
// with its 16-bit length), and the third DAK file. The seeds' key files list
// "data\models", "data\sounds" and "data\textures"; every entry the table
// serves is read back.
#include <cstdint>
#include <string>

#include "ArchiveFuzzing.h"
#include "FuzzInput.h"

namespace {

constexpr const char* kDataFiles[] = {"data/models", "data/sounds", "data/textures"};

void Write(const std::string& name, const std::string& bytes)
{
    ArchiveFuzzing::Write(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

ZEL_FUZZ_SET_UP(ArchiveFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t flags = input.TakeByte();
    const std::string key = input.TakePart();
    ArchiveFuzzing::WriteOnly("input.key", reinterpret_cast<const std::uint8_t*>(key.data()),
                              key.size());
    for (std::size_t i = 0; i < std::size(kDataFiles); ++i) {
        const bool compressed = (flags >> i & 1) != 0;
        const std::string bytes = i + 1 < std::size(kDataFiles) ? input.TakePart()
                                                                 : input.TakeRest();
        Write(std::string(kDataFiles[i]) + (compressed ? ".dzk" : ".dak"), bytes);
    }
    CExoKeyTable table;
    if (table.BuildTable(kSourceKeyFile, "FUZZ:input", ArchiveFuzzing::kTableNumber)) {
        ArchiveFuzzing::ReadEveryEntry(table);
    }
    return 0;
}
