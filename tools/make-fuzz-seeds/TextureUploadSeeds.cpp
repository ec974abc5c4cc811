// Seeds of the texture upload fuzz target: a texture description in the
// target's layout followed by its pixels, for each kind of upload.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

struct Description {
    int kind = 0;
    int frame = 0;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 1;
    int columns = 1;
    int rows = 1;
    std::int32_t compressedSize = 0;
    int format = 7;
    int mipCount = 0;
    int flags = 0;
    float bumpScale = 1.0f;
    std::string pixels;
};

void AppendWord(std::string& out, std::uint32_t value, int bytes)
{
    for (int index = 0; index < bytes; ++index)
        out += static_cast<char>((value >> (8 * index)) & 0xFF);
}

std::string Seed(const Description& d)
{
    std::string out;
    out += static_cast<char>(d.kind);
    out += static_cast<char>(d.frame);
    AppendWord(out, static_cast<std::uint32_t>(d.width), 2);
    AppendWord(out, static_cast<std::uint32_t>(d.height), 2);
    out += static_cast<char>(d.bytesPerPixel + 1);
    out += static_cast<char>(d.columns);
    out += static_cast<char>(d.rows);
    AppendWord(out, static_cast<std::uint32_t>(d.compressedSize), 4);
    out += static_cast<char>(d.format + 1);
    out += static_cast<char>(d.mipCount);
    out += static_cast<char>(d.flags);
    std::uint32_t scale = 0;
    std::memcpy(&scale, &d.bumpScale, sizeof scale);
    AppendWord(out, scale, 4);
    return out + d.pixels;
}

std::vector<std::string> TextureUploadSeeds()
{
    const std::string dxtRed = std::string("\x00\xF8\x00\xF8", 4) + std::string(4, '\0');
    std::string dxtChain;
    for (int block = 0; block < 7; ++block)
        dxtChain += dxtRed;
    return {
        // 8 x 2 frames of 2 x 2 RGBA pixels, frame 11, with mipmaps.
        Seed({.kind = 0, .frame = 11, .width = 16, .height = 4, .bytesPerPixel = 4, .columns = 8, .rows = 2,
              .flags = 1, .pixels = std::string(16 * 4 * 4, 'a')}),
        // A 4 x 4 still of 4-4-4-4 texels built into a mip chain.
        Seed({.kind = 0, .width = 4, .height = 4, .bytesPerPixel = 2, .flags = 1, .pixels = std::string(32, '\x10')}),
        // An 8 x 8 DXT1 chain.
        Seed({.kind = 0, .width = 8, .height = 8, .bytesPerPixel = 3, .compressedSize = 32, .format = 7, .flags = 1,
              .pixels = dxtChain}),
        // Stored levels of two one-byte frames of 2 x 2.
        Seed({.kind = 1, .frame = 1, .width = 4, .height = 2, .columns = 2, .mipCount = 2, .flags = 1,
              .pixels = std::string(10, 'b')}),
        // A strip of six 2 x 2 faces and six faces with a stored level each.
        Seed({.kind = 2, .width = 2, .height = 12, .pixels = "abcdefghijklmnopqrstuvwx"}),
        Seed({.kind = 3, .width = 2, .height = 12, .mipCount = 2, .flags = 1, .pixels = std::string(30, 'c')}),
        // A 5 x 5 height map of a bump texture, drawn as a 4 x 4 normal map.
        Seed({.kind = 0, .width = 5, .height = 5, .flags = 4 | 32, .bumpScale = 2.0f,
              .pixels = "0123456789abcdefghijklmno"}),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("texture_upload", TextureUploadSeeds);
