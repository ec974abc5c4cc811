#include "datatools/ImageBuilder.h"

#include <bit>

#include "datatools/ByteWriter.h"

namespace DataTools {

namespace {

// A packet covers at most 128 pixels.
constexpr std::size_t kMaxPacketPixels = 128;
constexpr std::uint8_t kRunPacketBit = 0x80;

} // namespace

std::string BuildTga(const TgaImage& image)
{
    ByteWriter out;
    out.PutU8(static_cast<std::uint8_t>(image.id.size()));
    out.PutU8(image.colourMapLength > 0 ? 1 : 0);
    out.PutU8(image.imageType);
    out.PutU16(0);
    out.PutU16(image.colourMapLength);
    out.PutU8(image.colourMapEntryBits);
    out.PutU16(0);
    out.PutU16(0);
    out.PutU16(image.width);
    out.PutU16(image.height);
    out.PutU8(image.depth);
    out.PutU8(image.descriptor);
    out.PutBytes(image.id);
    out.PutZeros(std::size_t{image.colourMapLength} * ((image.colourMapEntryBits + 7u) / 8u));
    out.PutBytes(image.imageData);
    return out.Take();
}

std::string PackTgaRunLength(std::string_view pixels, int pixelBytes)
{
    const auto step = static_cast<std::size_t>(pixelBytes);
    const std::size_t count = pixels.size() / step;
    const auto pixel = [&](std::size_t i) { return pixels.substr(i * step, step); };
    std::string packed;
    std::size_t i = 0;
    while (i < count) {
        std::size_t run = 1;
        while (i + run < count && run < kMaxPacketPixels && pixel(i + run) == pixel(i)) {
            ++run;
        }
        if (run > 1) {
            packed.push_back(static_cast<char>(kRunPacketBit | (run - 1)));
            packed.append(pixel(i));
            i += run;
            continue;
        }
        std::size_t literal = 1;
        while (i + literal < count && literal < kMaxPacketPixels &&
               !(i + literal + 1 < count && pixel(i + literal) == pixel(i + literal + 1))) {
            ++literal;
        }
        packed.push_back(static_cast<char>(literal - 1));
        packed.append(pixels.substr(i * step, literal * step));
        i += literal;
    }
    return packed;
}

std::string BuildTpc(const TpcImage& image)
{
    ByteWriter out;
    out.PutU32(image.compressedSize);
    out.PutU32(std::bit_cast<std::uint32_t>(image.headerValue));
    out.PutU16(image.width);
    out.PutU16(image.height);
    out.PutU8(image.flags);
    out.PutU8(image.mipCount);
    out.PutZeros(TpcLayout::kHeaderSize - out.Size());
    out.PutBytes(image.pixelData);
    out.PutBytes(image.trailingText);
    return out.Take();
}

} // namespace DataTools
