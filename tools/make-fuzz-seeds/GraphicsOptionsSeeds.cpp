// Seeds of the graphics options target: the demo's three packs with the
// settings' own values stepped through every row and Back; a fourth pack
// and stored values outside their sets (anisotropy 3, 0 samples as 5, a
// brightness of 200) on a device with multisampling and filtering; a pack
// caption that is no number, Cancel and the defaults; no settings at all.
#include <cstdint>
#include <string>

#include "FuzzSeeds.h"
#include "WorldFuzzFiles.h"

namespace {

using WorldFuzzFiles::Part;

std::string Stored(std::uint32_t anisotropy, std::uint8_t antiAliasing, std::uint8_t brightness,
                   std::uint8_t capabilities)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(anisotropy >> shift));
    return bytes + std::string{static_cast<char>(antiAliasing), static_cast<char>(brightness),
                               static_cast<char>(capabilities)};
}

std::vector<std::string> GraphicsOptionsSeeds()
{
    const std::string settings = "[Graphics Options]\nBrightness=80\nTexture Quality=1\nShadows=0\nGrass=1\n";
    // The graphics screen: the advanced screen opened; there the texture's
    // arrows, both anisotropy steps, the samples up, V-sync, Back.
    const std::string stepped{0, 3, 3, 2, 2, 4, 5, 5, 1, 1, 8, 10};
    const std::string edit = std::string{3, 1} + Part("49143");
    return {
        std::string{0} + Part(settings) + Stored(2, 2, 80, 3) + stepped,
        std::string{1} + edit + Part(settings) + Stored(3, 5, 200, 3) + std::string{4, 5, 1, 2, 0} + stepped,
        std::string{1, 1, 1} + Part("High") + Part("") + Stored(0, 9, 57, 1) + std::string{0, 9, 0, 2, 3, 11, 3, 1, 4},
        std::string{0} + Part("") + Stored(16, 8, 0, 0) + std::string{0, 1, 0, 5, 6, 7, 10},
    };
}

} // namespace

ZEL_FUZZ_SEEDS("graphics_options", GraphicsOptionsSeeds);
