// Seeds of the movie files' fuzz target: short uncompressed movies of a few
// frames, one in 4:2:0 and one with an alpha plane at a frame rate with a
// divisor.
#include "FuzzSeeds.h"
#include "datatools/MovieBuilder.h"

namespace {

std::vector<std::string> MovieFilesSeeds()
{
    DataTools::RawMovie plain;
    plain.frames = {{16, 128, 128}, {80, 90, 200}, {235, 128, 128}};
    DataTools::RawMovie layered;
    layered.width = 6;
    layered.height = 4;
    layered.frameRate = 30000;
    layered.frameRateDivisor = 1001;
    layered.colourSpace = "444alpha";
    layered.frames = {{60, 100, 150, 255}, {70, 110, 140, 0}};
    return {DataTools::BuildRawMovie(plain), DataTools::BuildRawMovie(layered)};
}

} // namespace

ZEL_FUZZ_SEEDS("movie_files", MovieFilesSeeds);
