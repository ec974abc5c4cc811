// Texture names with special meaning. Fragments of a texture's name give the
// device's GUI textures their sampling (no mip levels, clamped edges) whatever
// their TXI says; fragments of a file name mark lightmaps for the memory
// estimates; one name is the shared normalisation cube map. The fragments are
// compared with case: "Boxline" is not "boxline".
#pragma once

// The name and file name of the normalisation cube map.
inline constexpr const char* kNormCubeMapName = "NormCubeMap";

// The clamp mode that clamps both texture coordinates.
inline constexpr int kClampBothDirections = 3;

// The device's full-screen GUI textures: drawn without mip levels.
bool HasUnmippedTextureName(const char* name);
// Those and the framed GUI boxes: clamped in both directions.
bool HasClampedTextureName(const char* name);
// Lightmaps count apart in the texture memory estimates.
bool IsLightmapFileName(const char* fileName);
