/*
 * Cuts, resizes, turns and converts pixel buffers without changing their input: a call checks its
 * arguments, allocates a result of the final size and fills it. Nothing is kept between calls. The
 * two normal-map functions form a chain: HeightMapToNormalMap makes the top level with a full
 * fourth byte, and ReduceNormalMap uses that byte as the texel's weight and writes a new one, so
 * its output can be fed back in for the next level.
 */
#include "render/textures/ImageOperations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kMaxBytesPerPixel = 4;
constexpr int kNormalMapBytes = 4;

bool IsPixelSize(int bytesPerPixel)
{
    return bytesPerPixel >= 1 && bytesPerPixel <= kMaxBytesPerPixel;
}

// Widens before multiplying, so a large image does not overflow int. Negative sizes must be
// refused before the call, since they would turn into huge counts.
std::size_t PixelCount(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// One byte of a normal map for a component in -1..1.
std::uint8_t EncodeComponent(float component)
{
    // -1 becomes 1, 0 becomes 128 and 1 becomes 255, so a component in range stays within the
    // byte; the cast drops the fraction.
    return static_cast<std::uint8_t>(static_cast<int>(127.0f * component + 128.0f));
}

// A normal map byte back to its component.
float DecodeComponent(std::uint8_t value)
{
    // Not the exact inverse of EncodeComponent: 128 gives about 0.008 and 255 about 1.008, so a
    // decoded vector can be slightly longer than 1.
    return static_cast<float>(value) / 127.0f - 1.0f;
}

// For each destination index along one axis, the source indices it overlaps
// and by how many units: a source pixel is destinationCount units long, a
// destination pixel sourceCount units.
struct Overlap {
    int source;
    std::uint64_t units;
};

// Whole units keep the overlaps exact. For 3 source and 2 destination pixels, a source pixel is 2
// units long and a destination pixel 3: destination 0 takes 2 units of source 0 and 1 of source 1,
// destination 1 takes 1 of source 1 and 2 of source 2. The units of one destination add up to
// sourceCount, which ResampleImage relies on when it divides.
std::vector<std::vector<Overlap>> Overlaps(int sourceCount, int destinationCount)
{
    std::vector<std::vector<Overlap>> overlaps(static_cast<std::size_t>(destinationCount));
    const auto sourceUnits = static_cast<std::uint64_t>(destinationCount);
    const auto destinationUnits = static_cast<std::uint64_t>(sourceCount);
    for (int index = 0; index < destinationCount; ++index) {
        const std::uint64_t start = static_cast<std::uint64_t>(index) * destinationUnits;
        const std::uint64_t end = start + destinationUnits;
        for (auto source = static_cast<int>(start / sourceUnits); source < sourceCount; ++source) {
            const std::uint64_t sourceStart = static_cast<std::uint64_t>(source) * sourceUnits;
            if (sourceStart >= end)
                break;
            const std::uint64_t units = std::min(end, sourceStart + sourceUnits) - std::max(start, sourceStart);
            if (units > 0)
                overlaps[static_cast<std::size_t>(index)].push_back({source, units});
        }
    }
    return overlaps;
}

} // namespace

ImageBuffer CopyImageRect(const std::uint8_t* source, int sourceWidth, int sourceHeight, int bytesPerPixel, int x,
                          int y, int width, int height)
{
    // Compared with sourceWidth - width because x + width could overflow; a rectangle wider than
    // the source makes that difference negative and is refused too.
    if (!source || !IsPixelSize(bytesPerPixel) || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        x > sourceWidth - width || y > sourceHeight - height)
        return {};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytesPerPixel;
    const std::size_t sourceRowBytes = static_cast<std::size_t>(sourceWidth) * bytesPerPixel;
    ImageBuffer result(rowBytes * static_cast<std::size_t>(height));
    const std::uint8_t* row = source + static_cast<std::size_t>(y) * sourceRowBytes +
                              static_cast<std::size_t>(x) * bytesPerPixel;
    for (int r = 0; r < height; ++r, row += sourceRowBytes)
        std::memcpy(result.data() + static_cast<std::size_t>(r) * rowBytes, row, rowBytes);
    return result;
}

ImageBuffer ResampleImage(const std::uint8_t* source, int sourceWidth, int sourceHeight, int bytesPerPixel, int width,
                          int height)
{
    if (!source || !IsPixelSize(bytesPerPixel) || sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0)
        return {};
    const auto columns = Overlaps(sourceWidth, width);
    const auto rows = Overlaps(sourceHeight, height);
    // The weights of one result pixel add up to this: its column units sum to sourceWidth and its
    // row units to sourceHeight.
    const std::uint64_t total = static_cast<std::uint64_t>(sourceWidth) * static_cast<std::uint64_t>(sourceHeight);
    ImageBuffer result(PixelCount(width, height) * bytesPerPixel);
    // Running sums for one result row, cleared for the next. A sum can reach 255 x total, which is
    // already too much for 32 bits at 8192 x 4096.
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(width) * bytesPerPixel);
    for (int row = 0; row < height; ++row) {
        std::fill(sums.begin(), sums.end(), 0);
        for (const Overlap& vertical : rows[static_cast<std::size_t>(row)]) {
            const std::uint8_t* sourceRow = source + static_cast<std::size_t>(vertical.source) *
                                                         static_cast<std::size_t>(sourceWidth) * bytesPerPixel;
            for (int column = 0; column < width; ++column) {
                std::uint64_t* sum = &sums[static_cast<std::size_t>(column) * bytesPerPixel];
                for (const Overlap& horizontal : columns[static_cast<std::size_t>(column)]) {
                    const std::uint64_t weight = horizontal.units * vertical.units;
                    const std::uint8_t* pixel = sourceRow + static_cast<std::size_t>(horizontal.source) * bytesPerPixel;
                    for (int channel = 0; channel < bytesPerPixel; ++channel)
                        sum[channel] += weight * pixel[channel];
                }
            }
        }
        std::uint8_t* out =
            result.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * bytesPerPixel;
        // Adding half the divisor first rounds to nearest: with a total of 4, a sum of 6 gives (2
        // + 6) / 4 = 2 and a sum of 5 gives 7 / 4 = 1.
        for (std::size_t index = 0; index < sums.size(); ++index)
            out[index] = static_cast<std::uint8_t>((total / 2 + sums[index]) / total);
    }
    return result;
}

ImageBuffer RotateImage(const std::uint8_t* image, int width, int height, int bytesPerPixel, int turns)
{
    // Brings negative turns into 0..3, as % keeps the sign: -1 gives -1 + 4 = 3.
    const int quarter = ((turns % 4) + 4) % 4;
    if (!image || !IsPixelSize(bytesPerPixel) || width <= 0 || height <= 0 || (quarter % 2 == 1 && width != height))
        return {};
    ImageBuffer result(PixelCount(width, height) * bytesPerPixel);
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            int row = i;
            int column = j;
            // Pixel (i, j) goes to (row, column). One turn sends the first row to the last column,
            // three send it to the first column in reverse. Both swap the roles of the sides, so
            // with unequal sides the target would not fit the result's rows.
            switch (quarter) {
            case 1:
                row = j;
                column = height - 1 - i;
                break;
            case 2:
                row = height - 1 - i;
                column = width - 1 - j;
                break;
            case 3:
                row = width - 1 - j;
                column = i;
                break;
            default:
                break;
            }
            std::memcpy(result.data() + (static_cast<std::size_t>(row) * width + column) * bytesPerPixel,
                        image + (static_cast<std::size_t>(i) * width + j) * bytesPerPixel,
                        static_cast<std::size_t>(bytesPerPixel));
        }
    }
    return result;
}

ImageBuffer HeightMapToNormalMap(const std::uint8_t* heights, std::size_t length, int width, int height, int stride,
                                 int wrapRows, float scale)
{
    // The whole stride x wrapRows area is checked, not just width x height, because the neighbour
    // reads can reach column width or row height. PixelCount comes last, after negative values
    // have been refused.
    if (!heights || width <= 0 || height <= 0 || stride < width || wrapRows < height || !std::isfinite(scale) ||
        PixelCount(stride, wrapRows) > length)
        return {};
    ImageBuffer result(PixelCount(width, height) * kNormalMapBytes);
    std::uint8_t* out = result.data();
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* row = heights + static_cast<std::size_t>(i) * stride;
        const std::uint8_t* next = heights + static_cast<std::size_t>((i + 1) % wrapRows) * stride;
        for (int j = 0; j < width; ++j, out += kNormalMapBytes) {
            // In double: a huge finite scale must not overflow the squares.
            const double c = row[j] / 255.0;
            const double d = next[j] / 255.0;
            const double e = row[(j + 1) % stride] / 255.0;
            // With scale 1, a height of 255 beside 0 in the next column and 255 in the next row
            // gives u = 1, v = 0, f = 0.707 and the bytes 217, 38, 128, 255. Level ground gives
            // 255, 128, 128, 255.
            const double v = (c - d) * scale;
            const double u = (c - e) * scale;
            const double f = 1.0 / std::sqrt(u * u + v * v + 1.0);
            out[0] = EncodeComponent(static_cast<float>(f));
            out[1] = static_cast<std::uint8_t>(static_cast<int>(128.0 - 127.0 * (u * f)));
            out[2] = EncodeComponent(static_cast<float>(v * f));
            out[3] = 255;
        }
    }
    return result;
}

ImageBuffer ReduceNormalMap(const std::uint8_t* source, int width, int height, int newWidth, int newHeight)
{
    // Each block must start inside the source, at column 2 x (newWidth - 1) at the furthest. Its
    // second column may lie past the edge and wraps: a width of 5 reduced to 3 pairs column 4 with
    // column 0, and a width of 1 uses its column twice.
    if (!source || width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0 || 2 * (newWidth - 1) >= width ||
        2 * (newHeight - 1) >= height)
        return {};
    const bool flat = newWidth == 1 || newHeight == 1 || (newWidth == 2 && newHeight == 2);
    const bool halveSlopes = newWidth == 4 && newHeight == 4;
    ImageBuffer result(PixelCount(newWidth, newHeight) * kNormalMapBytes);
    std::uint8_t* out = result.data();
    for (int oi = 0; oi < newHeight; ++oi) {
        for (int oj = 0; oj < newWidth; ++oj, out += kNormalMapBytes) {
            const int rows[2] = {2 * oi, (2 * oi + 1) % height};
            const int columns[2] = {2 * oj, (2 * oj + 1) % width};
            float a = 0.0f;
            float b = 0.0f;
            float c = 0.0f;
            for (const int row : rows) {
                for (const int column : columns) {
                    const std::uint8_t* texel =
                        source + (static_cast<std::size_t>(row) * width + column) * kNormalMapBytes;
                    const float weight = texel[3] / 255.0f;
                    a += weight * DecodeComponent(texel[0]);
                    b += weight * DecodeComponent(texel[1]);
                    c += weight * DecodeComponent(texel[2]);
                }
            }
            // Done before the length is taken, so the result is still normalised and the fourth
            // byte follows the changed vector; a flat level has length 1 and stores int(63.75) =
            // 63.
            if (flat) {
                a = 1.0f;
                b = 0.0f;
                c = 0.0f;
            } else if (halveSlopes) {
                b *= 0.5f;
                c *= 0.5f;
            }
            const float length = std::sqrt(a * a + b * b + c * c);
            // A sum of zero, as when all four weights are 0, has no direction and cannot be
            // divided by; it points along the normal with a fourth byte of 0.
            if (length == 0.0f) {
                a = 1.0f;
                b = 0.0f;
                c = 0.0f;
            } else {
                a /= length;
                b /= length;
                c /= length;
            }
            out[0] = EncodeComponent(a);
            out[1] = EncodeComponent(b);
            out[2] = EncodeComponent(c);
            // Four agreeing texels of full weight give a length near 4 and a byte near 255;
            // differing or light ones give less. Decoded components can exceed 1, so the ratio is
            // capped before the cast.
            out[3] = length / 4.0f > 1.0f ? 255 : static_cast<std::uint8_t>(static_cast<int>(length / 4.0f * 255.0f));
        }
    }
    return result;
}
