/*
 * Builds a raw YUV4MPEG2 stream in memory: one text header line, then for each frame a marker line
 * and its planes, each filled with a single value.
 */
#include "datatools/MovieBuilder.h"

namespace DataTools {

std::string BuildRawMovie(const RawMovie& movie)
{
    std::string file = "YUV4MPEG2 W" + std::to_string(movie.width) + " H" + std::to_string(movie.height) + " F" +
                       std::to_string(movie.frameRate) + ":" + std::to_string(movie.frameRateDivisor) +
                       " Ip A1:1 C" + movie.colourSpace + "\n";
    const bool halfChroma = movie.colourSpace.rfind("420", 0) == 0;
    const std::size_t luma = static_cast<std::size_t>(movie.width) * movie.height;
    // Half sizes round up, so a 5 by 3 picture gets chroma planes of 3 by 2 bytes.
    const std::size_t chroma =
        halfChroma ? static_cast<std::size_t>((movie.width + 1) / 2) * ((movie.height + 1) / 2) : luma;
    for (const std::vector<std::uint8_t>& planes : movie.frames) {
        file += "FRAME\n";
        for (std::size_t plane = 0; plane < planes.size(); ++plane) {
            file.append(plane == 0 || plane == 3 ? luma : chroma, static_cast<char>(planes[plane]));
        }
    }
    return file;
}

} // namespace DataTools
