// Seeds of the bump-map fuzz target: height maps of usable and unusable
// sizes (a power of two, one more, neither), a normal map to be cut, and a
// map whose bytes fall short of its size.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

std::string Seed(int width, int height, int bytesPerPixel, int flags, float scale, std::size_t pixelBytes)
{
    std::string out;
    out += static_cast<char>(width & 0xFF);
    out += static_cast<char>(width >> 8);
    out += static_cast<char>(height & 0xFF);
    out += static_cast<char>(height >> 8);
    out += static_cast<char>(bytesPerPixel);
    out += static_cast<char>(flags);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &scale, sizeof bits);
    for (int index = 0; index < 4; ++index)
        out += static_cast<char>((bits >> (8 * index)) & 0xFF);
    for (std::size_t index = 0; index < pixelBytes; ++index)
        out += static_cast<char>((index * 37) & 0xFF);
    return out;
}

std::vector<std::string> BumpMapSeeds()
{
    return {
        Seed(16, 16, 1, 0, 1.0f, 16 * 16),    Seed(17, 9, 1, 1, 4.0f, 17 * 9),  Seed(18, 16, 1, 0, 1.0f, 18 * 16),
        Seed(9, 5, 4, 2, 1.0f, 9 * 5 * 4),    Seed(33, 33, 1, 0, 2.0f, 100), Seed(1, 2, 1, 0, -3.5f, 2),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("bump_map", BumpMapSeeds);
