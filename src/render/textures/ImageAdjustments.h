// Operations the texture loader and the screenshots apply to pixel buffers
// as they come from a file: turning the row order over, gamma correction,
// the mean alpha, flattening alpha onto a colour, and the expansion of
// layered (PLT) pixels through palette rows into RGBA.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/Vector.h"

// The palette rows of a layered texture: at most this many layers.
inline constexpr int kMaxPaletteLayers = 15;
// A palette row: 256 RGBA entries.
inline constexpr int kPaletteRowBytes = 1024;

// Reverses the order of the rows in place.
void FlipImageRows(std::uint8_t* pixels, int width, int height, int bytesPerPixel);
// Every byte, alpha included, becomes int(255 x (byte / 255)^(1 / gamma));
// nothing for a gamma of 1, or one that is no positive finite number.
void ApplyGamma(int width, int height, int bytesPerPixel, std::uint8_t* pixels, float gamma);
// The mean of byte 3 / 255 over the pixels; 1 for fewer than 4 bytes a pixel
// or no pixels.
float GetMeanAlpha(const std::uint8_t* pixels, int width, int height, int bytesPerPixel);
// For 4 bytes a pixel: each colour channel blended over the colour by its
// alpha (int(255 x (channel / 255 x a + colour x (1 - a)))), alpha 255.
void FlattenAlphaOnColour(std::uint8_t* pixels, int width, int height, int bytesPerPixel,
                          const Vector& colour);
// width x height RGBA pixels from layered ones (colour index, layer): layer
// l takes entry index of palette row layerRows[l], the 1024 bytes at
// layerRows[l] x 1024 of the palette image of paletteRows rows. A layer
// without a row (at or past layerCount or 15, or a row past the palette)
// is opaque white.
std::vector<std::uint8_t> ExpandLayeredTexture(const std::uint8_t* pltPixels, int width, int height,
                                               const std::uint8_t* palette, int paletteRows,
                                               const int* layerRows, int layerCount);
