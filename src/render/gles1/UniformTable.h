// The layout of the fixed-function state as uniforms of the emulation's
// shader program: the index of every entry of the 149-entry table, the
// uniform and define names, and the vertex attribute names of the six client
// arrays. The state block builds its entries from it and the program link
// finds entries by the names GL reports.
#pragma once

#include <string_view>

namespace OpenGLES::OpenGLES2 {

constexpr int kUniformCount = 149;
// Entries 0-79 are state entries with a define name; 0-27 are flags.
constexpr int kStateEntryCount = 80;
constexpr int kFlagEntryCount = 28;

constexpr int kLightCount = 3;
constexpr int kTextureUnitCount = 3;
constexpr int kClipPlaneCount = 6;
constexpr int kClientArrayCount = 6;
// Source, operand: three of each per unit and channel.
constexpr int kCombineArgumentCount = 3;

// Index of the first entry of each group; groups of lights, units, planes
// and combine arguments hold one entry per member, in order.
enum UniformIndex : int {
    kPositionEnabled = 0,
    kNormalEnabled = 1,
    kColorEnabled = 2,
    kTexCoord0Enabled = 3,
    kLightingEnabled = 6,
    kLightModelLocalViewerEnabled = 7,
    kLightModelTwoSideEnabled = 8,
    kLight0Enabled = 9,
    kTexture0Enabled = 12,
    kTexture0MatrixEnabled = 15,
    kFogEnabled = 18,
    kAlphaTestEnabled = 19,
    kClipPlane0Enabled = 20,
    kRescaleNormalEnabled = 26,
    kNormalizeEnabled = 27,
    kFogMode = 28,
    kFogHint = 29,
    kAlphaFunc = 30,
    kTexture0Format = 31,
    kTexture0EnvMode = 34,
    kTexture0EnvCombineRGB = 37,
    kTexture0EnvCombineAlpha = 40,
    kTexture0EnvSrcRGB = 43,
    kTexture0EnvOperandRGB = 52,
    kTexture0EnvSrcAlpha = 61,
    kTexture0EnvOperandAlpha = 70,
    kLightingHint = 79,
    kModelViewProjectionMatrix = 80,
    kModelViewMatrix = 81,
    kTransposeAdjointModelViewMatrix = 82,
    kTexture0Matrix = 83,
    kTexture0Sampler = 86,
    kTexture0EnvColor = 89,
    kTexture0EnvRGBScale = 92,
    kTexture0EnvAlphaScale = 95,
    kTexture0EnvBlurAmount = 98,
    kRescaleNormalFactor = 101,
    kLight0Ambient = 102,
    kLight0Diffuse = 105,
    kLight0Specular = 108,
    kLight0Position = 111,
    kLight0SpotDirection = 114,
    kLight0SpotExponent = 117,
    kLight0SpotCutoffAngleCos = 120,
    kLight0ConstantAttenuation = 123,
    kLight0LinearAttenuation = 126,
    kLight0QuadraticAttenuation = 129,
    kMaterialAmbient = 132,
    kMaterialDiffuse = 133,
    kMaterialSpecular = 134,
    kMaterialEmission = 135,
    kMaterialShininess = 136,
    kFogColor = 137,
    kFogDensity = 138,
    kFogStart = 139,
    kFogEnd = 140,
    kAlphaFuncValue = 141,
    kClipPlane0Equation = 142,
    kGlobalAmbientColor = 148,
};

// Client arrays, which are also the vertex attributes of the program.
enum ClientArrayIndex : int {
    kPositionArray = 0,
    kNormalArray = 1,
    kColorArray = 2,
    kTexCoord0Array = 3,
};

// The uniform name of an entry; empty for the combine entries, which are
// defines only.
std::string_view UniformName(int index);
// The define name of a state entry (0-79).
std::string_view DefineName(int index);
// The entry with that uniform name, or -1.
int FindUniformIndex(std::string_view name);

// The attribute name of a client array ("a_position" ... "a_texCoord2").
std::string_view AttributeName(int array);
// The client array with that attribute name, or -1.
int FindAttributeIndex(std::string_view name);

} // namespace OpenGLES::OpenGLES2
