// Conversions of texel data into the layouts OpenGL ES 2.0 takes, shared by
// the texture uploads of the gl entry points and the mipmap builder.
#pragma once

#include <cstdint>
#include <vector>

namespace OpenGLES {

// 16-bit 5:5:5:1 texels (in memory order) to RGBA bytes: each colour field
// moved to the top of its byte, the low three bits 0; alpha 255 when bit 15
// is set or keepAlpha is false, else 0.
std::vector<std::uint8_t> ConvertRGB5ToRGBA(const void* pixels, int width, int height, bool keepAlpha);

// BGRA bytes to RGBA bytes.
std::vector<std::uint8_t> ReorderBGRAToRGBA(const void* pixels, int width, int height);

} // namespace OpenGLES
