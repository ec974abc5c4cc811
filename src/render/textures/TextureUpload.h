// Texture upload: the device-side functions that turn a texture's image into
// GL texture objects. The texture binds one GL name per frame and calls one
// of them for each; they choose the GL formats, cut out the frame, build or
// read the mip chain, turn cube faces, set wrap and filter parameters and make
// the normal maps of bump textures. Two textures are generated rather than
// loaded: the normalisation cube map and normal maps made from height images.
//
// Every upload first checks that what it reads lies inside the texture's
// pixel data; one that does not uploads nothing and leaves one warning.
#pragma once

#include <cstddef>
#include <cstdint>

class CVorTexture;

namespace GLRender {

// The size of a face of the shared normalisation cube map.
constexpr int kNormalisationCubeMapSize = 256;

// All take the texture and whether the bound GL texture already has storage
// (update: its level images are replaced in place). The target is bound.

// A 2D texture from an image without stored levels: the frame of the grid.
void UploadTexture(const CVorTexture& texture, bool update, int frame);
// A 2D texture whose data holds each frame's mip levels.
void UploadTextureLevels(const CVorTexture& texture, bool update, int frame);
// A cube map from six faces stacked vertically in the frame.
void UploadCubeMapStrip(const CVorTexture& texture, bool update, int frame);
// A cube map whose data holds six faces, each followed by its levels.
void UploadCubeMapLevels(const CVorTexture& texture, bool update, int frame);

// Uploads a size x otherSize image of 1 to 4 bytes a pixel (2: 16-bit 4-4-4-4
// texels) and its box-filtered levels; a non-square image is first resampled
// to a square of the larger side.
void BuildMipChain(int size, int otherSize, int bytesPerPixel, const std::uint8_t* pixels, bool update);

// A bump texture's normal map and its levels, down to one texel: the pixels
// themselves when they already are one (4 bytes a texel), else made from
// their one-byte heights (sourceWidth bytes a row, wrapping at sourceHeight
// rows) with the bump scale.
void UploadNormalMap(const std::uint8_t* pixels, std::size_t length, int width, int height, int sourceWidth,
                     int sourceHeight, bool update, bool alreadyNormalMap, float bumpScale);

// Fills the bound cube map with the normalisation cube map: each texel the
// direction through it, normalised, as bytes.
void BuildNormalisationCubeMap(int size);

// The names the texture loader calls these by: "Processed" uploads read the
// levels stored with the data.
inline void UploadTextureImage(const CVorTexture& texture, bool replace, int subImage)
{
    UploadTexture(texture, replace, subImage);
}
inline void UploadProcessedTextureImage(const CVorTexture& texture, bool replace, int subImage)
{
    UploadTextureLevels(texture, replace, subImage);
}
inline void UploadCubeMapImage(const CVorTexture& texture, bool replace, int subImage)
{
    UploadCubeMapStrip(texture, replace, subImage);
}
inline void UploadProcessedCubeMapImage(const CVorTexture& texture, bool replace, int subImage)
{
    UploadCubeMapLevels(texture, replace, subImage);
}
inline void UploadBumpMapChain(const std::uint8_t* map, std::size_t length, int width, int height, int rowStride,
                               int wrapRows, bool replace, bool isNormalMap, float scale)
{
    UploadNormalMap(map, length, width, height, rowStride, wrapRows, replace, isNormalMap, scale);
}
inline void GenerateNormalisationCubeMapFaces(int size)
{
    BuildNormalisationCubeMap(size);
}

} // namespace GLRender

// A bump texture's image made ready for its normal map: each side a power of
// two, or one more (that last row or column is then read only as the
// neighbour of the one before); width and height become the power. 1 when
// the normal map was uploaded, 0 (nothing uploaded) for other sizes.
int BuildBumpMap(const std::uint8_t* heightMap, std::size_t length, int& width, int& height, int bytesPerPixel,
                 bool replace, bool isNormalMap, float scale);
