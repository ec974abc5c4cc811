// Seed inputs for the fuzz targets. Each file format registers a function
// that builds a few valid files of its kind with the shared file builders;
// make-fuzz-seeds writes them into the corpus folder of the target.
#pragma once

#include <string>
#include <vector>

namespace FuzzSeeds {

using SeedMaker = std::vector<std::string> (*)();

// Returns true so that registrations can initialise a static.
bool Register(const char* target, SeedMaker maker);

} // namespace FuzzSeeds

// Registers the seeds of one fuzz target from a source of this program.
#define ZEL_FUZZ_SEEDS(target, maker) \
    static const bool zelFuzzSeeds_##maker = FuzzSeeds::Register(target, maker)
