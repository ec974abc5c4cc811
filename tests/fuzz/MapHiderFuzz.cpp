// Fuzzes what the area map's hider reads: an area file's Map block (the
// resolution, north axis, zoom and the two reference points) sets the map
// up, saved grid words are loaded into it, and the hider's fog pass walks
// the grid. The input is 11 little-endian 32-bit values (resolution, north
// axis, zoom, four map points as integers, four world points as floats),
// then the grid's resolutions and words. Every dot the fog draws is finite,
// lies round the map (its corner at most two cells outside) and stands for
// one unexplored cell; world points land on the map or are refused.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "gui/ingame/CQVGuiMapHider.h"
#include "server/world/CQVSAreaMap.h"

namespace {

std::uint32_t TakeWord(FuzzInput& input)
{
    std::uint32_t word = 0;
    for (int shift = 0; shift < 32; shift += 8)
        word |= static_cast<std::uint32_t>(input.TakeByte()) << shift;
    return word;
}

float TakeFloat(FuzzInput& input)
{
    const std::uint32_t word = TakeWord(input);
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    std::int32_t block[7];
    for (std::int32_t& value : block)
        value = static_cast<std::int32_t>(TakeWord(input));
    float world[4];
    for (float& value : world)
        value = TakeFloat(input);
    CQVSAreaMap map;
    map.Initialize(1, block[0], block[1], block[3], block[4], block[5], block[6], world[0], world[1], world[2],
                   world[3], block[2]);
    const auto savedX = static_cast<std::int32_t>(TakeWord(input));
    const auto savedY = static_cast<std::int32_t>(TakeWord(input));
    std::vector<std::uint32_t> saved;
    while (!input.IsEmpty() && saved.size() < 4096)
        saved.push_back(TakeWord(input));
    map.LoadBits(saved.data(), static_cast<std::uint32_t>(saved.size()), savedX, savedY);

    std::int32_t words = 0;
    std::int32_t resolutionX = 0;
    std::int32_t resolutionY = 0;
    const std::uint32_t* const grid = map.GetBits(words, resolutionX, resolutionY);
    FuzzRequire((grid == nullptr) == (words == 0));
    std::uint64_t dots = 0;
    CQVGuiMapHider::ForEachFogDot(
        grid, static_cast<std::uint32_t>(words), resolutionX, resolutionY, CQVSAreaMap::kMapWidth,
        CQVSAreaMap::kMapHeight, [&dots, resolutionX, resolutionY](float x, float y, float width, float height) {
            FuzzRequire(std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height));
            FuzzRequire(width > 0.0f && height > 0.0f);
            FuzzRequire(x >= -2.0f * width && x <= 1.0f + width && y >= -2.0f * height && y <= 1.0f + height);
            FuzzRequire(resolutionX > 0 && resolutionY > 0);
            ++dots;
        });
    if (grid != nullptr) {
        const std::uint64_t cells = static_cast<std::uint64_t>(resolutionX + 1) * static_cast<std::uint64_t>(resolutionY + 1);
        FuzzRequire(dots <= cells);
    }
    // The reference points themselves, and a point between them.
    const float points[3][2] = {{world[0], world[1]}, {world[2], world[3]},
                                {(world[0] + world[2]) / 2.0f, (world[1] + world[3]) / 2.0f}};
    for (const auto& point : points) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (map.WorldToMap(point[0], point[1], x, y) != 0) {
            FuzzRequire(x >= 0 && x <= CQVSAreaMap::kMapWidth && y >= 0 && y <= CQVSAreaMap::kMapHeight);
        } else {
            FuzzRequire(x == -1 && y == -1);
        }
        map.IsExplored(point[0], point[1]);
    }
    return 0;
}
