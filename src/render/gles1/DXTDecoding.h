// Software decoding of the S3TC block formats DXT1, DXT3 and DXT5 into 8-bit
// RGBA. The compressed texture upload never hands DXT data to the GL: every
// level is decoded here and uploaded as RGBA.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace OpenGLES {

// Each decoder reads a level of width by height texels from data (dataSize
// bytes), whose block rows lie rowStride bytes apart (0: packed, one block
// row after the other), and answers width × height × 4 bytes, rows in the
// order of the data, texels as R, G, B, A. The answer is empty when a size
// is not positive, the stride is shorter than a block row or the data holds
// fewer bytes than its blocks need.
std::vector<std::uint8_t> DecodeDXT1(const std::uint8_t* data, std::size_t dataSize, int width, int height,
                                     int rowStride);
std::vector<std::uint8_t> DecodeDXT3(const std::uint8_t* data, std::size_t dataSize, int width, int height,
                                     int rowStride);
std::vector<std::uint8_t> DecodeDXT5(const std::uint8_t* data, std::size_t dataSize, int width, int height,
                                     int rowStride);

constexpr std::size_t kDXT1BlockSize = 8;
constexpr std::size_t kDXT3BlockSize = 16;
constexpr std::size_t kDXT5BlockSize = 16;

} // namespace OpenGLES
