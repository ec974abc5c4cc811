/*
 * Generates the uniform and define names of the state table and answers lookups from index to name
 * and back. The names are built once, on the first lookup, by filling single entries, numbered
 * groups and the combine entries at the indices of the UniformIndex enum. Later lookups read that
 * one shared table, so the views handed out stay valid until static destruction. Attribute names
 * live in a separate constant array, in client array order.
 */
#include "render/gles1/UniformTable.h"

#include <array>
#include <string>

namespace OpenGLES::OpenGLES2 {

namespace {

// Both arrays are indexed by table entry, but defines stops at the 80 state entries, so an index
// must be checked against kStateEntryCount before it is used there. A slot that no fill touches
// stays an empty string, which stands for "no name".
struct Names {
    std::array<std::string, kUniformCount> uniforms;
    std::array<std::string, kStateEntryCount> defines;
};

// Fills count entries from first: uniform and define names with the member
// number put between prefix and suffix.
void FillGroup(Names& names, int first, int count, const std::string& uniformPrefix, const std::string& uniformSuffix,
               const std::string& definePrefix, const std::string& defineSuffix)
{
    for (int i = 0; i < count; ++i) {
        // The number restarts at 0 in each group, whatever its first index. With first 15 and
        // count 3, i = 1 fills entry 16 with "u_texture1MatrixEnabled" and
        // "TEXTURE1_MATRIX_ENABLED".
        const std::string number = std::to_string(i);
        const int index = first + i;
        if (!uniformPrefix.empty())
            names.uniforms[static_cast<std::size_t>(index)] = uniformPrefix + number + uniformSuffix;
        // Groups from entry 80 on have no define slot; without this test they would write past the
        // end of the array. Their define arguments are not used.
        if (index < kStateEntryCount)
            names.defines[static_cast<std::size_t>(index)] = definePrefix + number + defineSuffix;
    }
}

// Names a single entry. The define is stored only below entry 80, so the later entries can leave
// the argument out.
void Fill(Names& names, int index, const std::string& uniform, const std::string& define = {})
{
    names.uniforms[static_cast<std::size_t>(index)] = uniform;
    if (index < kStateEntryCount)
        names.defines[static_cast<std::size_t>(index)] = define;
}

// The combine entries of one kind: three per unit, defines only.
void FillCombine(Names& names, int first, const std::string& what, const std::string& channel)
{
    for (int unit = 0; unit < kTextureUnitCount; ++unit) {
        for (int argument = 0; argument < kCombineArgumentCount; ++argument) {
            // Arguments vary fastest, then units: the second RGB operand group member of unit 1 is
            // 52 + 3 * 1 + 1 = 56, named "TEXTURE1_ENV_OPERAND1_RGB". The highest index reached is
            // 70 + 3 * 2 + 2 = 78, so no bounds test is needed.
            const int index = first + kCombineArgumentCount * unit + argument;
            names.defines[static_cast<std::size_t>(index)] =
                "TEXTURE" + std::to_string(unit) + "_ENV_" + what + std::to_string(argument) + "_" + channel;
        }
    }
}

// Goes through the table in enum order. Each first index and count must agree with the enum: a
// group that is too long would have its tail overwritten by the next fill, and one that is too
// short would leave entries nameless. The uniform names must match the shaders' declarations
// letter for letter, because entries are found by the names GL reports.
Names BuildNames()
{
    Names names;
    Fill(names, kPositionEnabled, "u_positionEnabled", "POSITION_ENABLED");
    Fill(names, kNormalEnabled, "u_normalEnabled", "NORMAL_ENABLED");
    Fill(names, kColorEnabled, "u_colorEnabled", "COLOR_ENABLED");
    FillGroup(names, kTexCoord0Enabled, kTextureUnitCount, "u_texCoord", "Enabled", "TEXCOORD", "_ENABLED");
    Fill(names, kLightingEnabled, "u_lightingEnabled", "LIGHTING_ENABLED");
    Fill(names, kLightModelLocalViewerEnabled, "u_lightModelLocalViewerEnabled", "LIGHT_MODEL_LOCAL_VIEWER_ENABLED");
    Fill(names, kLightModelTwoSideEnabled, "u_lightModelTwoSideEnabled", "LIGHT_MODEL_TWO_SIDE_ENABLED");
    FillGroup(names, kLight0Enabled, kLightCount, "u_light", "Enabled", "LIGHT", "_ENABLED");
    FillGroup(names, kTexture0Enabled, kTextureUnitCount, "u_texture", "Enabled", "TEXTURE", "_ENABLED");
    FillGroup(names, kTexture0MatrixEnabled, kTextureUnitCount, "u_texture", "MatrixEnabled", "TEXTURE",
              "_MATRIX_ENABLED");
    Fill(names, kFogEnabled, "u_fogEnabled", "FOG_ENABLED");
    Fill(names, kAlphaTestEnabled, "u_alphaTestEnabled", "ALPHA_TEST_ENABLED");
    FillGroup(names, kClipPlane0Enabled, kClipPlaneCount, "u_clipPlane", "Enabled", "CLIP_PLANE", "_ENABLED");
    Fill(names, kRescaleNormalEnabled, "u_rescaleNormalEnabled", "RESCALE_NORMAL_ENABLED");
    Fill(names, kNormalizeEnabled, "u_normalizeEnabled", "NORMALIZE_ENABLED");
    Fill(names, kFogMode, "u_fogMode", "FOG_MODE");
    Fill(names, kFogHint, "u_fogHint", "FOG_HINT");
    Fill(names, kAlphaFunc, "u_alphaFunc", "ALPHA_FUNC");
    FillGroup(names, kTexture0Format, kTextureUnitCount, "u_texture", "Format", "TEXTURE", "_FORMAT");
    FillGroup(names, kTexture0EnvMode, kTextureUnitCount, "u_texture", "EnvMode", "TEXTURE", "_ENV_MODE");
    FillGroup(names, kTexture0EnvCombineRGB, kTextureUnitCount, "u_texture", "EnvCombineRGB", "TEXTURE",
              "_ENV_COMBINE_RGB");
    FillGroup(names, kTexture0EnvCombineAlpha, kTextureUnitCount, "u_texture", "EnvCombineAlpha", "TEXTURE",
              "_ENV_COMBINE_ALPHA");
    // These four calls cover entries 43 to 78 and leave their uniform names empty, so UniformName
    // returns an empty view for them and FindUniformIndex cannot find them.
    FillCombine(names, kTexture0EnvSrcRGB, "SRC", "RGB");
    FillCombine(names, kTexture0EnvOperandRGB, "OPERAND", "RGB");
    FillCombine(names, kTexture0EnvSrcAlpha, "SRC", "ALPHA");
    FillCombine(names, kTexture0EnvOperandAlpha, "OPERAND", "ALPHA");
    Fill(names, kLightingHint, "u_lightingHint", "LIGHTING_HINT");

    // From here on the entries lie at 80 or above and carry a uniform name only.
    Fill(names, kModelViewProjectionMatrix, "u_modelViewProjectionMatrix");
    Fill(names, kModelViewMatrix, "u_modelViewMatrix");
    Fill(names, kTransposeAdjointModelViewMatrix, "u_transposeAdjointModelViewMatrix");
    FillGroup(names, kTexture0Matrix, kTextureUnitCount, "u_texture", "Matrix", "", "");
    FillGroup(names, kTexture0Sampler, kTextureUnitCount, "u_texture", "Sampler", "", "");
    FillGroup(names, kTexture0EnvColor, kTextureUnitCount, "u_texture", "EnvColor", "", "");
    FillGroup(names, kTexture0EnvRGBScale, kTextureUnitCount, "u_texture", "EnvRGBScale", "", "");
    FillGroup(names, kTexture0EnvAlphaScale, kTextureUnitCount, "u_texture", "EnvAlphaScale", "", "");
    FillGroup(names, kTexture0EnvBlurAmount, kTextureUnitCount, "u_texture", "EnvBlurAmount", "", "");
    Fill(names, kRescaleNormalFactor, "u_rescaleNormalFactor");
    // The suffix starts with a dot because GL reports each member of a struct uniform under its
    // own dotted name. The groups run by property, then by light: "u_light1.diffuse" is entry 105
    // + 1 = 106.
    FillGroup(names, kLight0Ambient, kLightCount, "u_light", ".ambient", "", "");
    FillGroup(names, kLight0Diffuse, kLightCount, "u_light", ".diffuse", "", "");
    FillGroup(names, kLight0Specular, kLightCount, "u_light", ".specular", "", "");
    FillGroup(names, kLight0Position, kLightCount, "u_light", ".position", "", "");
    FillGroup(names, kLight0SpotDirection, kLightCount, "u_light", ".spotDirection", "", "");
    FillGroup(names, kLight0SpotExponent, kLightCount, "u_light", ".spotExponent", "", "");
    FillGroup(names, kLight0SpotCutoffAngleCos, kLightCount, "u_light", ".spotCutoffAngleCos", "", "");
    FillGroup(names, kLight0ConstantAttenuation, kLightCount, "u_light", ".constantAttenuation", "", "");
    FillGroup(names, kLight0LinearAttenuation, kLightCount, "u_light", ".linearAttenuation", "", "");
    FillGroup(names, kLight0QuadraticAttenuation, kLightCount, "u_light", ".quadraticAttenuation", "", "");
    Fill(names, kMaterialAmbient, "u_material.ambient");
    Fill(names, kMaterialDiffuse, "u_material.diffuse");
    Fill(names, kMaterialSpecular, "u_material.specular");
    Fill(names, kMaterialEmission, "u_material.emission");
    Fill(names, kMaterialShininess, "u_material.shininess");
    Fill(names, kFogColor, "u_fogColor");
    Fill(names, kFogDensity, "u_fogDensity");
    Fill(names, kFogStart, "u_fogStart");
    Fill(names, kFogEnd, "u_fogEnd");
    Fill(names, kAlphaFuncValue, "u_alphaFuncValue");
    FillGroup(names, kClipPlane0Equation, kClipPlaneCount, "u_clipPlane", "Equation", "", "");
    Fill(names, kGlobalAmbientColor, "u_globalAmbientColor");
    return names;
}

const Names& TableNames()
{
    // A function-local static is built on the first call, exactly once even with several threads,
    // and does not depend on the order in which other static objects are initialised.
    static const Names names = BuildNames();
    return names;
}

// The order must follow ClientArrayIndex, since the position here is the array's number: texture
// unit 2 is array 3 + 2 = 5, "a_texCoord2".
constexpr std::array<std::string_view, kClientArrayCount> kAttributeNames = {
    "a_position", "a_normal", "a_color", "a_texCoord0", "a_texCoord1", "a_texCoord2",
};

} // namespace

std::string_view UniformName(int index)
{
    // The test comes before the cast, which would turn a negative index into a huge one. An index
    // out of range gives the same empty view as a combine entry, so callers cannot tell the two
    // apart.
    if (index < 0 || index >= kUniformCount)
        return {};
    return TableNames().uniforms[static_cast<std::size_t>(index)];
}

std::string_view DefineName(int index)
{
    if (index < 0 || index >= kStateEntryCount)
        return {};
    return TableNames().defines[static_cast<std::size_t>(index)];
}

int FindUniformIndex(std::string_view name)
{
    // An empty name would otherwise match entry 43, the first combine entry, whose uniform name is
    // empty.
    if (name.empty())
        return -1;
    const auto& uniforms = TableNames().uniforms;
    // A linear scan with exact comparison, at most 149 steps; the lowest matching index wins.
    for (int index = 0; index < kUniformCount; ++index) {
        if (uniforms[static_cast<std::size_t>(index)] == name)
            return index;
    }
    return -1;
}

std::string_view AttributeName(int array)
{
    if (array < 0 || array >= kClientArrayCount)
        return {};
    return kAttributeNames[static_cast<std::size_t>(array)];
}

int FindAttributeIndex(std::string_view name)
{
    // No test for an empty name is needed as in FindUniformIndex, because every attribute has a
    // name.
    for (int array = 0; array < kClientArrayCount; ++array) {
        if (kAttributeNames[static_cast<std::size_t>(array)] == name)
            return array;
    }
    return -1;
}

} // namespace OpenGLES::OpenGLES2
