// Seeds of the object templates' fuzz target: a creature, a placeable with
// an inventory, a door, a trigger with its outline and a waypoint with a map
// note, each behind the selector byte of its kind.
#include "FuzzSeeds.h"
#include "WorldFuzzFiles.h"

namespace {

std::vector<std::string> ObjectTemplatesSeeds()
{
    std::vector<std::string> seeds;
    for (const auto& [extension, bytes] : WorldFuzzFiles::Templates()) {
        // The target's kinds are the first five templates, in its order.
        if (seeds.size() < 5) {
            seeds.push_back(std::string(1, static_cast<char>(seeds.size())) + bytes);
        }
    }
    return seeds;
}

} // namespace

ZEL_FUZZ_SEEDS("object_templates", ObjectTemplatesSeeds);
