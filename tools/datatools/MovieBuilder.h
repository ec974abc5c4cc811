// Builder of small movie files: uncompressed YUV4MPEG2 streams, a text header
// and the planes of each frame, which the movie decoder's demuxers read as
// any other movie. Tests and the fuzz seeds give each frame's plane values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace DataTools {

struct RawMovie {
    std::uint32_t width = 16;
    std::uint32_t height = 8;
    std::uint32_t frameRate = 10;
    std::uint32_t frameRateDivisor = 1;
    // The stream's colour space as the header names it ("420jpeg",
    // "444alpha", ...); planes are written at its sizes.
    std::string colourSpace = "420jpeg";
    // Each frame's planes, one value a plane, in the colour space's order
    // (Y, Cb, Cr, then alpha).
    std::vector<std::vector<std::uint8_t>> frames{};
};

std::string BuildRawMovie(const RawMovie& movie);

} // namespace DataTools
