// Seeds of the trigger polygon fuzz target: a flag byte (1: small integer
// points), then the points: a square both ways, a concave L, and points
// repeated and in a line.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

std::string FloatPoints(const std::vector<float>& values)
{
    std::string bytes(1, '\0');
    for (const float value : values) {
        char raw[4];
        std::memcpy(raw, &value, 4);
        bytes.append(raw, 4);
    }
    return bytes;
}

std::vector<std::string> TriggerPolygonSeeds()
{
    return {
        FloatPoints({0, 0, 1, 0, 1, 1, 0, 1}),
        FloatPoints({0, 0, 0, 1, 1, 1, 1, 0}),
        FloatPoints({0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2}),
        std::string("\1\0\0\2\0\2\0\4\0\4\4\0\4", 13),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("trigger_polygon", TriggerPolygonSeeds);
