// Operations on texture pixel buffers that the uploads, the texture loader and
// the screenshot writers share: cutting a rectangle, resampling, turning a
// cube face, and the height-to-normal conversion with its mip reduction that
// bump mapping uses. Each checks its input and answers an empty buffer when
// it cannot do its job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using ImageBuffer = std::vector<std::uint8_t>;

// The width x height pixels whose row r is source row y + r from column x;
// empty unless the rectangle lies inside the source width x height.
ImageBuffer CopyImageRect(const std::uint8_t* source, int sourceWidth, int sourceHeight, int bytesPerPixel, int x,
                          int y, int width, int height);

// The source resized to width x height, each channel the exact area average
// rounded half up (for enlarging and reducing alike); empty when a size is 0.
ImageBuffer ResampleImage(const std::uint8_t* source, int sourceWidth, int sourceHeight, int bytesPerPixel, int width,
                          int height);

// The image turned by quarter turns (taken modulo 4); one and three turns
// need a square image and answer empty otherwise.
ImageBuffer RotateImage(const std::uint8_t* image, int width, int height, int bytesPerPixel, int turns);

// A normal map of width x height 4-byte texels from one-byte heights laid out
// stride bytes a row: each texel's slopes reach the next row (wrapping at
// wrapRows) and the next column (wrapping at stride), scaled by scale. The
// first byte holds the component along the surface normal, the next two the
// slopes, each int(127 x component + 128), the fourth 255. Empty unless the
// length holds stride x wrapRows heights, stride >= width, wrapRows >= height
// and the scale is finite.
ImageBuffer HeightMapToNormalMap(const std::uint8_t* heights, std::size_t length, int width, int height, int stride,
                                 int wrapRows, float scale);

// The next smaller level of a normal map: each texel the weighted, normalised
// sum of the 2 x 2 block above it (wrapping at the last row and column), its
// fourth byte the length of that sum over 4. Levels of 1 texel across or 2 x 2
// point straight along the normal, and a 4 x 4 level's slopes are halved.
// Empty unless the new size is at least 1 and fits the blocks of the source.
ImageBuffer ReduceNormalMap(const std::uint8_t* source, int width, int height, int newWidth, int newHeight);
