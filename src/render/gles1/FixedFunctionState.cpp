/*
 * Holds the fixed-function state of OpenGL ES 1.x as one table of entries: flags first, integer
 * settings with define names, and plain values such as matrices, colours and factors. A setter
 * turns a GL name into a table index, converts the value where needed and stores it in the entry;
 * no GL call is made here. The constructor also ties flags and settings to the shader files that
 * depend on them. Vertex array descriptions are kept beside the table, with a mark for pointers
 * still to be sent. Unknown names or values are dropped, in many cases with a logged error.
 */
#include "render/gles1/FixedFunctionState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "render/gles1/GLEnums.h"
#include "render/gles1/OpenGLESConfig.h"
#include "render/gles1/OpenGLESDiagnostics.h"
#include "render/gles1/ShaderFile.h"

namespace OpenGLES::OpenGLES2 {

namespace {

// π as the float the spot cutoff is specified with.
constexpr float kPi = 3.1415927f;
// The limits here only decide whether an error is logged; lightf and materialf store the value in
// either case.
constexpr float kMaxSpotExponent = 128.0f;
constexpr float kMaxSpotCutoff = 90.0f;
// In OpenGL a cutoff of 180 degrees means a light without a cone, so it is exempt from the limit
// of 90.
constexpr float kUniformSpotCutoff = 180.0f;
constexpr float kMaxShininess = 128.0f;
// How far a directional light's direction may be from unit length before
// the diagnostics call it wrong.
constexpr float kUnitLengthTolerance = 0.01f;

// One row of the table below. The slot is the index in m_shaderFiles, so lookups do not depend on
// the order of the rows.
struct ShaderFileSpec {
    int slot;
    const char* name;
    GLenum stage;
};

// In the order the records are made.
constexpr ShaderFileSpec kShaderFiles[] = {
    {kMainVertexFile, "main.vert", GL_VERTEX_SHADER},
    {kLightingFile, "lighting.vert", GL_VERTEX_SHADER},
    {kLightingPerVertexFile, "lightingPerVertex.vert", GL_VERTEX_SHADER},
    {kLightingPerFragmentFile, "lightingPerFragment.vert", GL_VERTEX_SHADER},
    {kFogFile, "fog.glsl", GL_VERTEX_SHADER},
    {kClipPlaneFile, "clipPlane.vert", GL_VERTEX_SHADER},
    {kTextureFile, "texture.vert", GL_VERTEX_SHADER},
    {kTexture0File, "texture0.vert", GL_VERTEX_SHADER},
    {kTexture0File + 1, "texture1.vert", GL_VERTEX_SHADER},
    {kTexture0File + 2, "texture2.vert", GL_VERTEX_SHADER},
    {kMainFragmentFile, "main.frag", GL_FRAGMENT_SHADER},
};

// The default source of combine argument n of a unit: the unit's own
// texture, the previous stage, the constant colour.
int DefaultCombineSource(int unit, int argument)
{
    // Covers the arguments 1 and 2, so the argument must lie in 0 to 2. Unit 1 gets the sources 1,
    // GL_PREVIOUS and GL_CONSTANT.
    static constexpr int kLaterSources[] = {GL_PREVIOUS, GL_CONSTANT};
    return argument == 0 ? unit : kLaterSources[argument - 1];
}

// A texture source given as GL_TEXTURE0 + n or GL_TEXTURE is stored as its
// unit number; every other source as it is.
int CombineSourceValue(GLint param, int activeUnit)
{
    constexpr GLint kTextureUnitNames = 32;
    // GL_TEXTURE0 + 2 becomes 2. The unit numbers stay below 32, far under the values of
    // GL_PREVIOUS and the other source names, so the two kinds cannot be confused in one integer.
    if (param >= static_cast<GLint>(GL_TEXTURE0) && param < static_cast<GLint>(GL_TEXTURE0) + kTextureUnitNames)
        return param - static_cast<GLint>(GL_TEXTURE0);
    if (param == GL_TEXTURE)
        return activeUnit;
    return param;
}

bool IsOneOf(GLint value, std::initializer_list<GLint> accepted)
{
    return std::find(accepted.begin(), accepted.end(), value) != accepted.end();
}

// An integer colour component as OpenGL ES 1.1 converts it: the whole
// integer range mapped linearly onto [-1, 1].
float IntegerColourComponent(GLint value)
{
    // This is 2^32 - 1. The largest int gives (4294967294 + 1) / 4294967295 = 1 and the smallest
    // gives -1. The sum is done in double because 2 * value would overflow an int and a float
    // could not hold it exactly.
    constexpr double kRange = 4294967295.0;
    return static_cast<float>((2.0 * value + 1.0) / kRange);
}

// Reads four floats, so each caller's array must hold that many.
Vector4<float> ToVector4(const GLfloat* params)
{
    return {params[0], params[1], params[2], params[3]};
}

} // namespace

FixedFunctionState::FixedFunctionState() : m_useUberShader(GetBuildSwitches().useUberShader)
{
    // The order matters: registerShaderFiles takes references to the files and state entries that
    // the two calls before it create. The value entries have no parents or files, so they can come
    // last.
    buildShaderFiles();
    buildStateEntries();
    registerShaderFiles();
    buildValueEntries();
}

// Defaulted here, where ShaderFile.h is included, so the owned files are destroyed with their
// complete type in view.
FixedFunctionState::~FixedFunctionState() = default;

void FixedFunctionState::buildShaderFiles()
{
    for (const ShaderFileSpec& spec : kShaderFiles)
        m_shaderFiles[static_cast<std::size_t>(spec.slot)] = std::make_unique<ShaderFile>(spec.name, spec.stage);
}

void FixedFunctionState::buildStateEntries()
{
    // The flags fill the indices from 0 up to kFlagEntryCount. registerShaderFiles relies on this
    // to tell a bool entry from an int one by its index alone.
    for (int index = 0; index < kFlagEntryCount; ++index)
        m_uniforms[static_cast<std::size_t>(index)] =
            std::make_unique<UniformState<bool>>(std::string(DefineName(index)), false);

    const auto makeSetting = [this](int index, int initial) {
        m_uniforms[static_cast<std::size_t>(index)] =
            std::make_unique<UniformState<int>>(std::string(DefineName(index)), initial);
    };
    // Exponential fog and an alpha test that passes everything are the initial values of OpenGL ES
    // 1.1. The two hints start at GL_FASTEST, a value for which registerShaderFiles names files.
    makeSetting(kFogMode, GL_EXP);
    makeSetting(kFogHint, GL_FASTEST);
    makeSetting(kAlphaFunc, GL_ALWAYS);
    for (int unit = 0; unit < kTextureUnitCount; ++unit) {
        makeSetting(kTexture0Format + unit, GL_RGBA);
        makeSetting(kTexture0EnvMode + unit, GL_MODULATE);
        makeSetting(kTexture0EnvCombineRGB + unit, GL_MODULATE);
        makeSetting(kTexture0EnvCombineAlpha + unit, GL_MODULATE);
        for (int argument = 0; argument < kCombineArgumentCount; ++argument) {
            // The argument entries of a unit lie side by side, unit after unit. With three
            // arguments a unit, argument 2 of unit 1 is at offset 3 * 1 + 2 = 5.
            const int offset = kCombineArgumentCount * unit + argument;
            makeSetting(kTexture0EnvSrcRGB + offset, DefaultCombineSource(unit, argument));
            makeSetting(kTexture0EnvOperandRGB + offset, GL_SRC_COLOR);
            makeSetting(kTexture0EnvSrcAlpha + offset, 0);
            makeSetting(kTexture0EnvOperandAlpha + offset, GL_SRC_ALPHA);
        }
    }
    makeSetting(kLightingHint, GL_FASTEST);

    // Ties a setting to the flag it belongs to, such as the fog mode to the fog switch. Both sides
    // are looked up in the table, so this can run only after the entries above exist.
    const auto setParent = [this](int index, int parent) { uniform(index).setParent(&uniform(parent)); };
    for (const int index : {static_cast<int>(kNormalEnabled), static_cast<int>(kLightModelLocalViewerEnabled),
                            static_cast<int>(kLightModelTwoSideEnabled), static_cast<int>(kRescaleNormalEnabled),
                            static_cast<int>(kNormalizeEnabled), static_cast<int>(kLightingHint)})
        setParent(index, kLightingEnabled);
    for (int light = 0; light < kLightCount; ++light)
        setParent(kLight0Enabled + light, kLightingEnabled);
    setParent(kFogMode, kFogEnabled);
    setParent(kFogHint, kFogEnabled);
    setParent(kAlphaFunc, kAlphaTestEnabled);
    for (int unit = 0; unit < kTextureUnitCount; ++unit) {
        const int texture = kTexture0Enabled + unit;
        // These four groups have one entry a unit, so the unit number is the offset; the groups
        // with one entry an argument follow in the inner loop.
        for (const int first : {static_cast<int>(kTexture0Format), static_cast<int>(kTexture0EnvMode),
                                static_cast<int>(kTexture0EnvCombineRGB), static_cast<int>(kTexture0EnvCombineAlpha)})
            setParent(first + unit, texture);
        for (int argument = 0; argument < kCombineArgumentCount; ++argument) {
            const int offset = kCombineArgumentCount * unit + argument;
            for (const int first : {static_cast<int>(kTexture0EnvSrcRGB), static_cast<int>(kTexture0EnvOperandRGB),
                                    static_cast<int>(kTexture0EnvSrcAlpha), static_cast<int>(kTexture0EnvOperandAlpha)})
                setParent(first + offset, texture);
        }
    }
}

// Makes two kinds of links. addDefineFile ties an entry to a file whatever its value, while
// addValueFile ties a file to one particular value of the entry. A new state entry that a shader
// file depends on needs its link here.
void FixedFunctionState::registerShaderFiles()
{
    ShaderFile* const mainVertex = shaderFile(kMainVertexFile);
    ShaderFile* const mainFragment = shaderFile(kMainFragmentFile);
    // addDefineFile is called on the typed entry, not on the base, so the index has to pick the
    // right cast: bool below kFlagEntryCount, int from there on.
    const auto addDefineFile = [this](int index, ShaderFile* file) {
        if (index < kFlagEntryCount)
            flag(index).addDefineFile(file);
        else
            setting(index).addDefineFile(file);
    };

    for (const int index :
         {static_cast<int>(kPositionEnabled), static_cast<int>(kNormalEnabled), static_cast<int>(kColorEnabled),
          static_cast<int>(kLightModelLocalViewerEnabled), static_cast<int>(kRescaleNormalEnabled),
          static_cast<int>(kNormalizeEnabled), static_cast<int>(kFogMode)})
        addDefineFile(index, mainVertex);
    for (int unit = 0; unit < kTextureUnitCount; ++unit) {
        addDefineFile(kTexCoord0Enabled + unit, mainVertex);
        addDefineFile(kTexture0Enabled + unit, mainVertex);
        // An entry can be tied to several files: the texture switch goes to both main files, the
        // matrix switch only to texture.vert.
        addDefineFile(kTexture0Enabled + unit, mainFragment);
        addDefineFile(kTexture0MatrixEnabled + unit, shaderFile(kTextureFile));
    }
    for (const int index : {static_cast<int>(kLightingEnabled), static_cast<int>(kFogEnabled),
                            static_cast<int>(kFogHint), static_cast<int>(kLightingHint)}) {
        addDefineFile(index, mainVertex);
        addDefineFile(index, mainFragment);
    }
    for (int plane = 0; plane < kClipPlaneCount; ++plane) {
        addDefineFile(kClipPlane0Enabled + plane, mainVertex);
        addDefineFile(kClipPlane0Enabled + plane, mainFragment);
        // The planes share one file, each naming it for the value 1, the on state of a flag.
        uniform(kClipPlane0Enabled + plane).addValueFile(1, shaderFile(kClipPlaneFile));
    }
    addDefineFile(kLightModelTwoSideEnabled, shaderFile(kLightingFile));
    for (int light = 0; light < kLightCount; ++light)
        addDefineFile(kLight0Enabled + light, shaderFile(kLightingFile));
    addDefineFile(kAlphaTestEnabled, mainFragment);

    for (int unit = 0; unit < kTextureUnitCount; ++unit) {
        uniform(kTexCoord0Enabled + unit).addValueFile(1, shaderFile(kTextureFile));
        // Unit 2 brings in the shared texture.vert and its own texture2.vert. kShaderFiles has
        // such files for three units, so a higher unit count would need more rows and slots.
        uniform(kTexCoord0Enabled + unit).addValueFile(1, shaderFile(kTexture0File + unit));
    }
    uniform(kLightingEnabled).addValueFile(1, shaderFile(kLightingFile));
    uniform(kFogHint).addValueFile(GL_FASTEST, shaderFile(kFogFile));
    // The lighting hint chooses between two sets: GL_FASTEST names lighting.vert and
    // lightingPerVertex.vert, GL_NICEST names lightingPerFragment.vert.
    uniform(kLightingHint).addValueFile(GL_FASTEST, shaderFile(kLightingFile));
    uniform(kLightingHint).addValueFile(GL_FASTEST, shaderFile(kLightingPerVertexFile));
    uniform(kLightingHint).addValueFile(GL_NICEST, shaderFile(kLightingPerFragmentFile));
}

void FixedFunctionState::buildValueEntries()
{
    // The type of the initial value becomes the type of the entry: 1.0f makes a Uniform<float>, a
    // plain int a Uniform<int>. The accessors below cast without a check, so writing 0 instead of
    // 0.0f for a number would make number() treat an int entry as a float one.
    const auto make = [this](int index, auto initial) {
        m_uniforms[static_cast<std::size_t>(index)] = std::make_unique<Uniform<decltype(initial)>>(initial);
    };
    const Vector4<float> zero4{0, 0, 0, 0};
    const Vector4<float> black{0, 0, 0, 1};
    const Vector4<float> white{1, 1, 1, 1};

    make(kModelViewProjectionMatrix, Matrix4x4<float>{});
    make(kModelViewMatrix, Matrix4x4<float>{});
    make(kTransposeAdjointModelViewMatrix, Matrix3x3<float>{});
    for (int unit = 0; unit < kTextureUnitCount; ++unit) {
        make(kTexture0Matrix + unit, Matrix4x4<float>{});
        // A sampler's value is the number of the texture unit it reads, so the sampler of unit n
        // starts on unit n.
        make(kTexture0Sampler + unit, unit);
        make(kTexture0EnvColor + unit, zero4);
        make(kTexture0EnvRGBScale + unit, 1.0f);
        make(kTexture0EnvAlphaScale + unit, 1.0f);
        make(kTexture0EnvBlurAmount + unit, 0.0f);
    }
    make(kRescaleNormalFactor, 1.0f);
    for (int light = 0; light < kLightCount; ++light) {
        make(kLight0Ambient + light, black);
        // As in OpenGL, only light 0 starts with white diffuse and specular light; turning on
        // another light adds none of either until its colours are set.
        make(kLight0Diffuse + light, light == 0 ? white : zero4);
        make(kLight0Specular + light, light == 0 ? white : zero4);
        // The last component 0 makes the light directional, shining from the positive z axis.
        make(kLight0Position + light, Vector4<float>{0, 0, 1, 0});
        make(kLight0SpotDirection + light, Vector3<float>{0, 0, -1});
        make(kLight0SpotExponent + light, 0.0f);
        // The cosine of 180 degrees, which stands for a light without a cone.
        make(kLight0SpotCutoffAngleCos + light, -1.0f);
        make(kLight0ConstantAttenuation + light, 1.0f);
        make(kLight0LinearAttenuation + light, 0.0f);
        make(kLight0QuadraticAttenuation + light, 0.0f);
    }
    // The material colours and the global ambient colour start at the initial values of OpenGL ES
    // 1.1.
    make(kMaterialAmbient, Vector4<float>{0.2f, 0.2f, 0.2f, 1});
    make(kMaterialDiffuse, Vector4<float>{0.8f, 0.8f, 0.8f, 1});
    make(kMaterialSpecular, black);
    make(kMaterialEmission, black);
    make(kMaterialShininess, 0.0f);
    make(kFogColor, Vector3<float>{0, 0, 0});
    make(kFogDensity, 1.0f);
    make(kFogStart, 0.0f);
    make(kFogEnd, 1.0f);
    make(kAlphaFuncValue, 0.0f);
    for (int plane = 0; plane < kClipPlaneCount; ++plane)
        make(kClipPlane0Equation + plane, zero4);
    make(kGlobalAmbientColor, Vector4<float>{0.2f, 0.2f, 0.2f, 1});
}

// An unchecked downcast, as in the typed accessors after it. The caller must pass an index whose
// entry was built with that type, here one below kFlagEntryCount.
UniformState<bool>& FixedFunctionState::flag(int index)
{
    return static_cast<UniformState<bool>&>(uniform(index));
}

// For the entries made by makeSetting: modes, hints, formats and combine settings.
UniformState<int>& FixedFunctionState::setting(int index)
{
    return static_cast<UniformState<int>&>(uniform(index));
}

Uniform<float>& FixedFunctionState::number(int index)
{
    return static_cast<Uniform<float>&>(uniform(index));
}

Uniform<Vector3<float>>& FixedFunctionState::vector3(int index)
{
    return static_cast<Uniform<Vector3<float>>&>(uniform(index));
}

Uniform<Vector4<float>>& FixedFunctionState::vector4(int index)
{
    return static_cast<Uniform<Vector4<float>>&>(uniform(index));
}

Uniform<Matrix4x4<float>>& FixedFunctionState::matrix4(int index)
{
    return static_cast<Uniform<Matrix4x4<float>>&>(uniform(index));
}

// The application may select a unit that has no emulated state. The answer is then -1, and the
// setters that ask drop the call instead of indexing past the unit's group.
int FixedFunctionState::activeEmulatedUnit() const
{
    return m_activeTexture >= 0 && m_activeTexture < kTextureUnitCount ? m_activeTexture : -1;
}

// The light names are consecutive, so GL_LIGHT0 + 2 gives 2. Anything outside the range gives -1,
// which setCapability also uses to find out whether a capability is a light at all.
int FixedFunctionState::lightNumber(GLenum light)
{
    const int number = static_cast<int>(light) - GL_LIGHT0;
    return number >= 0 && number < kLightCount ? number : -1;
}

void FixedFunctionState::setCapability(GLenum capability, bool enabled)
{
    switch (capability) {
    case GL_LIGHTING:
        flag(kLightingEnabled).set(enabled);
        return;
    case GL_FOG:
        flag(kFogEnabled).set(enabled);
        return;
    case GL_ALPHA_TEST:
        flag(kAlphaTestEnabled).set(enabled);
        return;
    case GL_NORMALIZE:
        flag(kNormalizeEnabled).set(enabled);
        return;
    case GL_RESCALE_NORMAL:
        flag(kRescaleNormalEnabled).set(enabled);
        return;
    case GL_TEXTURE_2D:
        // Units beyond the third have no fixed-function state to switch.
        if (activeEmulatedUnit() >= 0)
            flag(kTexture0Enabled + activeEmulatedUnit()).set(enabled);
        return;
    default:
        break;
    }
    // Planes and lights are ranges of names, so they are tested after the switch: GL_CLIP_PLANE0 +
    // 2 sets the third plane flag. A capability that matches nothing is ignored without a message.
    if (capability >= GL_CLIP_PLANE0 && capability <= GL_CLIP_PLANE5)
        flag(kClipPlane0Enabled + static_cast<int>(capability - GL_CLIP_PLANE0)).set(enabled);
    else if (lightNumber(capability) >= 0)
        flag(kLight0Enabled + lightNumber(capability)).set(enabled);
}

void FixedFunctionState::setClientState(GLenum array, bool enabled)
{
    // Stays -1 for an unknown array, and for texture coordinates when the client unit is not
    // emulated; the call then changes nothing.
    int index = -1;
    switch (array) {
    case GL_VERTEX_ARRAY:
        index = kPositionArray;
        break;
    case GL_NORMAL_ARRAY:
        index = kNormalArray;
        break;
    case GL_COLOR_ARRAY:
        index = kColorArray;
        break;
    case GL_TEXTURE_COORD_ARRAY:
        // Texture coordinates follow the client active unit, which GL keeps apart from the active
        // unit used by the texture environment calls.
        if (m_clientActiveTexture >= 0 && m_clientActiveTexture < kTextureUnitCount)
            index = kTexCoord0Array + m_clientActiveTexture;
        break;
    default:
        break;
    }
    if (index < 0)
        return;
    // Arrays and their enable flags are laid out alike.
    flag(kPositionEnabled + index).set(enabled);
    // The switch is kept twice, in the flag entry and in the array record, and the two have to
    // change together.
    m_clientArrays[static_cast<std::size_t>(index)].enabled = enabled;
}

namespace {

// Records the description without sending it. Clearing pointerSent marks the array as pending,
// even when the new values equal the old ones. The enabled switch and the location are left as
// they are.
void SetPointer(ClientArray& array, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer)
{
    array.size = size;
    array.type = type;
    array.normalized = normalized;
    array.stride = stride;
    array.pointer = pointer;
    array.pointerSent = false;
}

} // namespace

void FixedFunctionState::setVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    // Positions are not normalised: a short of 100 stays 100.
    SetPointer(m_clientArrays[kPositionArray], size, type, GL_FALSE, stride, pointer);
}

void FixedFunctionState::setNormalPointer(GLenum type, GLsizei stride, const void* pointer)
{
    // The normal pointer call has no size argument, because a normal has three components.
    constexpr GLint kNormalComponents = 3;
    SetPointer(m_clientArrays[kNormalArray], kNormalComponents, type, GL_TRUE, stride, pointer);
}

void FixedFunctionState::setColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    // Integer colours are normalised, so an unsigned byte of 255 reads as 1.0.
    SetPointer(m_clientArrays[kColorArray], size, type, GL_TRUE, stride, pointer);
}

void FixedFunctionState::setTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    if (m_clientActiveTexture < 0 || m_clientActiveTexture >= kTextureUnitCount)
        return;
    SetPointer(m_clientArrays[static_cast<std::size_t>(kTexCoord0Array + m_clientActiveTexture)], size, type, GL_TRUE,
               stride, pointer);
}

void FixedFunctionState::alphaFunc(GLenum function, GLfloat reference)
{
    setting(kAlphaFunc).set(static_cast<int>(function));
    // Limits the reference to 0 to 1: 1.5 becomes 1 and -0.2 becomes 0. A NaN fails the comparison
    // and becomes 0 as well.
    number(kAlphaFuncValue).set(reference > 0.0f ? std::min(reference, 1.0f) : 0.0f);
}

// False tells the caller that the target is not one of the two hints kept here. The mode is stored
// unchecked.
bool FixedFunctionState::hint(GLenum target, GLenum mode)
{
    if (target == GL_LIGHTING_HINT) {
        setting(kLightingHint).set(static_cast<int>(mode));
        return true;
    }
    if (target == GL_FOG_HINT) {
        setting(kFogHint).set(static_cast<int>(mode));
        return true;
    }
    return false;
}

void FixedFunctionState::fogf(GLenum name, GLfloat param)
{
    switch (name) {
    case GL_FOG_DENSITY:
        number(kFogDensity).set(param);
        return;
    case GL_FOG_START:
        number(kFogStart).set(param);
        return;
    case GL_FOG_END:
        number(kFogEnd).set(param);
        return;
    case GL_FOG_MODE: {
        // The mode arrives as a float. GL names are small enough for a float to hold exactly, so
        // the cast restores the name unchanged.
        const int mode = static_cast<int>(param);
        // An unknown mode leaves the earlier one in force.
        if (IsOneOf(mode, {GL_EXP, GL_EXP2, GL_LINEAR}))
            setting(kFogMode).set(mode);
        else if (LogErrors())
            LogMessage(__FILE__, __LINE__, appendNumber("ERROR: Unknown fog mode ", mode));
        return;
    }
    default:
        if (LogErrors())
            LogMessage(__FILE__, __LINE__, appendNumber("ERROR: Unknown fog parameter ", name));
        return;
    }
}

void FixedFunctionState::fogfv(GLenum name, const GLfloat* params)
{
    // The entry has three components, so the fourth of the given colour is not read.
    if (name == GL_FOG_COLOR)
        vector3(kFogColor).set({params[0], params[1], params[2]});
    else if (LogErrors())
        LogMessage(__FILE__, __LINE__, appendNumber("ERROR: Unknown fog parameter ", name));
}

void FixedFunctionState::lightModelf(GLenum name, GLfloat param)
{
    // Any value other than zero switches the flag on, as GL reads a boolean given as a number.
    if (name == GL_LIGHT_MODEL_LOCAL_VIEWER)
        flag(kLightModelLocalViewerEnabled).set(param != 0.0f);
    else if (name == GL_LIGHT_MODEL_TWO_SIDE)
        flag(kLightModelTwoSideEnabled).set(param != 0.0f);
    else if (LogErrors())
        LogMessage(__FILE__, __LINE__, appendNumber("ERROR: Unknown light model", name));
}

void FixedFunctionState::lightModelfv(GLenum name, const GLfloat* params)
{
    if (name == GL_LIGHT_MODEL_AMBIENT)
        vector4(kGlobalAmbientColor).set(ToVector4(params));
    else if (LogErrors())
        LogMessage(__FILE__, __LINE__, appendNumber("ERROR: Unknown light model", name));
}

void FixedFunctionState::lightf(GLenum light, GLenum name, GLfloat param)
{
    // A name that is not an emulated light ends the call without a message.
    const int l = lightNumber(light);
    if (l < 0)
        return;
    switch (name) {
    case GL_SPOT_EXPONENT:
        number(kLight0SpotExponent + l).set(param);
        if (param > kMaxSpotExponent && LogErrors())
            LogMessage(__FILE__, __LINE__, "ERROR: Spot exponent cannot be over 128");
        return;
    case GL_SPOT_CUTOFF:
        // The entry holds the cosine of the angle rather than the angle: 60 degrees is stored as
        // about 0.5 and 180 as -1.
        number(kLight0SpotCutoffAngleCos + l).set(std::cos(param * kPi / 180.0f));
        if (param > kMaxSpotCutoff && param != kUniformSpotCutoff && LogErrors())
            LogMessage(__FILE__, __LINE__, "ERROR: Spot cutoff cannot be over 90 and different from 180.");
        return;
    case GL_CONSTANT_ATTENUATION:
        number(kLight0ConstantAttenuation + l).set(param);
        return;
    case GL_LINEAR_ATTENUATION:
        number(kLight0LinearAttenuation + l).set(param);
        return;
    case GL_QUADRATIC_ATTENUATION:
        number(kLight0QuadraticAttenuation + l).set(param);
        return;
    default:
        if (LogErrors())
            LogMessage(__FILE__, __LINE__, appendNumber("ERROR: Unknown light parameter ", name));
        return;
    }
}

void FixedFunctionState::lightfv(GLenum light, GLenum name, const GLfloat* params, const Matrix4x4<float>& modelView)
{
    const int l = lightNumber(light);
    if (l < 0)
        return;
    // Matrices are stored column by column, so row r of column c is element 4 * c + r; the x
    // translation, row 0 of column 3, is element 12.
    const auto at = [&modelView](int row, int column) { return modelView[static_cast<std::size_t>(4 * column + row)]; };
    switch (name) {
    case GL_AMBIENT:
        vector4(kLight0Ambient + l).set(ToVector4(params));
        return;
    case GL_DIFFUSE:
        vector4(kLight0Diffuse + l).set(ToVector4(params));
        return;
    case GL_SPECULAR:
        vector4(kLight0Specular + l).set(ToVector4(params));
        return;
    case GL_POSITION: {
        Vector4<float> eye{};
        // The position is moved to eye space with the matrix given at this call, so a later change
        // of the model-view matrix does not move the light. The fourth component weighs the
        // translation: with a shift of 5 along x, (1, 0, 0, 1) becomes x = 6, while the direction
        // (1, 0, 0, 0) keeps x = 1.
        for (int row = 0; row < 4; ++row)
            eye[static_cast<std::size_t>(row)] =
                at(row, 0) * params[0] + at(row, 1) * params[1] + at(row, 2) * params[2] + at(row, 3) * params[3];
        vector4(kLight0Position + l).set(eye);
        // Measured on the vector as given, because a scaling model-view matrix would change the
        // length after the transform. It only serves the message; the stored position is not
        // normalised.
        const float length = std::sqrt(params[0] * params[0] + params[1] * params[1] + params[2] * params[2]);
        if (params[3] == 0.0f && std::fabs(length - 1.0f) > kUnitLengthTolerance && LogErrors())
            LogMessage(__FILE__, __LINE__, "ERROR: Directional light's position is not unit vector.");
        return;
    }
    case GL_SPOT_DIRECTION: {
        Vector3<float> eye{};
        // Only the upper three by three part is used, since a direction must not pick up the
        // translation. The result keeps the scale of the matrix.
        for (int row = 0; row < 3; ++row)
            eye[static_cast<std::size_t>(row)] =
                at(row, 0) * params[0] + at(row, 1) * params[1] + at(row, 2) * params[2];
        vector3(kLight0SpotDirection + l).set(eye);
        return;
    }
    default:
        // The scalar parameters (spot exponent and cutoff, attenuation)
        // come through the vector form too, as in desktop GL.
        lightf(light, name, params[0]);
        return;
    }
}

void FixedFunctionState::materialf(GLenum name, GLfloat param)
{
    if (name == GL_SHININESS) {
        number(kMaterialShininess).set(param);
        if (param > kMaxShininess && LogErrors())
            LogMessage(__FILE__, __LINE__, "ERROR: Shininess cannot be over 128");
    } else if (LogErrors()) {
        LogMessage(__FILE__, __LINE__, appendNumber("ERROR: Unknown material parameter ", name));
    }
}

void FixedFunctionState::materialfv(GLenum name, const GLfloat* params)
{
    switch (name) {
    case GL_AMBIENT:
        vector4(kMaterialAmbient).set(ToVector4(params));
        return;
    case GL_DIFFUSE:
        vector4(kMaterialDiffuse).set(ToVector4(params));
        return;
    case GL_SPECULAR:
        vector4(kMaterialSpecular).set(ToVector4(params));
        return;
    case GL_EMISSION:
        vector4(kMaterialEmission).set(ToVector4(params));
        return;
    case GL_AMBIENT_AND_DIFFUSE:
        // Both entries get a copy of the same four floats and can be changed separately
        // afterwards.
        vector4(kMaterialAmbient).set(ToVector4(params));
        vector4(kMaterialDiffuse).set(ToVector4(params));
        return;
    default:
        if (LogErrors())
            LogMessage(__FILE__, __LINE__, appendNumber("ERROR: Unknown material parameter ", name));
        return;
    }
}

void FixedFunctionState::getMaterialfv(GLenum name, GLfloat* params)
{
    // The caller's array needs room for four floats for a colour, but only one for the shininess.
    // An unknown name writes nothing.
    const auto copy = [params](const Vector4<float>& colour) { std::copy(colour.begin(), colour.end(), params); };
    switch (name) {
    case GL_AMBIENT:
        copy(vector4(kMaterialAmbient).value());
        return;
    case GL_DIFFUSE:
        copy(vector4(kMaterialDiffuse).value());
        return;
    case GL_SPECULAR:
        copy(vector4(kMaterialSpecular).value());
        return;
    case GL_EMISSION:
        copy(vector4(kMaterialEmission).value());
        return;
    case GL_SHININESS:
        params[0] = number(kMaterialShininess).value();
        return;
    default:
        return;
    }
}

void FixedFunctionState::texEnvi(GLenum name, GLint param)
{
    // The settings go to the unit active at this call. On a unit that is not emulated the call
    // ends here, before the name is checked, so nothing is logged either.
    const int a = activeEmulatedUnit();
    if (a < 0)
        return;
    switch (name) {
    case GL_TEXTURE_ENV_MODE:
        // A value outside the list is logged when error logging is on and the earlier mode stays;
        // the combine cases below work alike.
        if (IsOneOf(param, {GL_ADD, GL_BLEND, GL_REPLACE, GL_MODULATE, GL_DECAL, GL_COMBINE, GL_BLUR}))
            setting(kTexture0EnvMode + a).set(param);
        else if (LogErrors())
            LogMessage(__FILE__, __LINE__, appendNumber("ERROR: Unknown GL_TEXTURE_ENV_MODE parameter ", param));
        return;
    case GL_COMBINE_RGB:
        if (IsOneOf(param, {GL_ADD, GL_REPLACE, GL_MODULATE, GL_SUBTRACT, GL_ADD_SIGNED, GL_INTERPOLATE, GL_DOT3_RGB,
                            GL_DOT3_RGBA}))
            setting(kTexture0EnvCombineRGB + a).set(param);
        else if (LogErrors())
            LogMessage(__FILE__, __LINE__, appendNumber("ERROR: Unknown GL_COMBINE_RGB parameter ", param));
        return;
    case GL_COMBINE_ALPHA:
        // The two dot product modes are missing from this list because OpenGL allows them only for
        // the RGB combiner.
        if (IsOneOf(param, {GL_ADD, GL_REPLACE, GL_MODULATE, GL_SUBTRACT, GL_ADD_SIGNED, GL_INTERPOLATE}))
            setting(kTexture0EnvCombineAlpha + a).set(param);
        else if (LogErrors())
            LogMessage(__FILE__, __LINE__, appendNumber("ERROR: Unknown GL_COMBINE_ALPHA parameter ", param));
        return;
    case GL_RGB_SCALE:
        number(kTexture0EnvRGBScale + a).set(static_cast<float>(param));
        return;
    case GL_ALPHA_SCALE:
        number(kTexture0EnvAlphaScale + a).set(static_cast<float>(param));
        return;
    default:
        break;
    }
    // The source and operand names come in runs of three, so the distance from the first is the
    // argument number. For unit 2 and GL_SRC1_RGB the base is 6 and the offset 7.
    const int argumentBase = kCombineArgumentCount * a;
    // Sources go through CombineSourceValue, so GL_TEXTURE is stored as the number of the present
    // unit. Operands need no such step and are stored as given.
    if (name >= GL_SRC0_RGB && name <= GL_SRC2_RGB)
        setting(kTexture0EnvSrcRGB + argumentBase + static_cast<int>(name - GL_SRC0_RGB))
            .set(CombineSourceValue(param, a));
    else if (name >= GL_SRC0_ALPHA && name <= GL_SRC2_ALPHA)
        setting(kTexture0EnvSrcAlpha + argumentBase + static_cast<int>(name - GL_SRC0_ALPHA))
            .set(CombineSourceValue(param, a));
    else if (name >= GL_OPERAND0_RGB && name <= GL_OPERAND2_RGB)
        setting(kTexture0EnvOperandRGB + argumentBase + static_cast<int>(name - GL_OPERAND0_RGB)).set(param);
    else if (name >= GL_OPERAND0_ALPHA && name <= GL_OPERAND2_ALPHA)
        setting(kTexture0EnvOperandAlpha + argumentBase + static_cast<int>(name - GL_OPERAND0_ALPHA)).set(param);
    else if (LogErrors())
        LogMessage(__FILE__, __LINE__, appendNumber("ERROR: Unknown parameter ", name));
}

void FixedFunctionState::texEnvf(GLenum name, GLfloat param)
{
    // The blur amount is handled before the cast below, which would cut off its fraction.
    if (name == GL_TEXTURE_ENV_BLUR_AMOUNT) {
        if (activeEmulatedUnit() >= 0)
            number(kTexture0EnvBlurAmount + activeEmulatedUnit()).set(param);
        return;
    }
    // Names and the scales 1, 2 and 4 that GL permits survive the cast to an integer unchanged.
    texEnvi(name, static_cast<GLint>(param));
}

void FixedFunctionState::texEnvfv(GLenum name, const GLfloat* params)
{
    // The colour is the only parameter here that reads four values; for another name only the
    // first element counts.
    if (name == GL_TEXTURE_ENV_COLOR) {
        if (activeEmulatedUnit() >= 0)
            vector4(kTexture0EnvColor + activeEmulatedUnit()).set(ToVector4(params));
        return;
    }
    texEnvi(name, static_cast<GLint>(params[0]));
}

void FixedFunctionState::texEnviv(GLenum name, const GLint* params)
{
    if (name == GL_TEXTURE_ENV_COLOR) {
        if (activeEmulatedUnit() >= 0)
            vector4(kTexture0EnvColor + activeEmulatedUnit())
                .set({IntegerColourComponent(params[0]), IntegerColourComponent(params[1]),
                      IntegerColourComponent(params[2]), IntegerColourComponent(params[3])});
        return;
    }
    texEnvi(name, params[0]);
}

void FixedFunctionState::clipPlanef(GLenum plane, const GLfloat* equation, const Matrix4x4<float>& modelView)
{
    const int p = static_cast<int>(plane) - GL_CLIP_PLANE0;
    if (p < 0 || p >= kClipPlaneCount)
        return;
    // A plane is carried to eye space by the inverse of the model-view matrix, taken at this call.
    // With a shift of 5 along x, the plane (1, 0, 0, 0), which keeps x >= 0, becomes (1, 0, 0,
    // -5), which keeps x >= 5.
    float inverse[kMatrixElementCount];
    InvertMatrix(inverse, modelView.data());
    Vector4<float> eye{};
    for (int column = 0; column < 4; ++column) {
        float sum = 0.0f;
        // The equation is a row vector multiplied from the left, so each result sums over one
        // column of the inverse.
        for (int row = 0; row < 4; ++row)
            sum += equation[row] * inverse[4 * column + row];
        eye[static_cast<std::size_t>(column)] = sum;
    }
    vector4(kClipPlane0Equation + p).set(eye);
}

void FixedFunctionState::getClipPlanef(GLenum plane, GLfloat* equation) const
{
    const int p = static_cast<int>(plane) - GL_CLIP_PLANE0;
    if (p < 0 || p >= kClipPlaneCount)
        return;
    // This is the equation in eye space, so it differs from the one passed to clipPlanef unless
    // the model-view matrix was the identity. A plane out of range leaves the caller's array
    // untouched.
    const auto& stored = static_cast<const Uniform<Vector4<float>>&>(uniform(kClipPlane0Equation + p)).value();
    std::copy(stored.begin(), stored.end(), equation);
}

// This can only switch the flag on; loading another matrix with setTextureMatrix does not change
// it.
void FixedFunctionState::markTextureMatrixEnabled(int unit)
{
    if (unit >= 0 && unit < kTextureUnitCount)
        flag(kTexture0MatrixEnabled + unit).set(true);
}

bool FixedFunctionState::normalEnabled() const
{
    // Read through the base entry's stateValue, which needs no cast to the typed entry.
    return uniform(kNormalEnabled).stateValue() != 0;
}

bool FixedFunctionState::rescaleNormalEnabled() const
{
    return uniform(kRescaleNormalEnabled).stateValue() != 0;
}

bool FixedFunctionState::texCoordEnabled(int unit) const
{
    // The range is tested first, so a unit without an entry answers false and never reaches the
    // table.
    return unit >= 0 && unit < kTextureUnitCount && uniform(kTexCoord0Enabled + unit).stateValue() != 0;
}

bool FixedFunctionState::alphaTestEnabled() const
{
    return uniform(kAlphaTestEnabled).stateValue() != 0;
}

bool FixedFunctionState::fogEnabled() const
{
    return uniform(kFogEnabled).stateValue() != 0;
}

// Nothing here derives one matrix from another. The model-view matrix, its product with the
// projection and the normal matrix are separate entries that the caller has to keep in step.
void FixedFunctionState::setModelViewMatrix(const Matrix4x4<float>& matrix)
{
    matrix4(kModelViewMatrix).set(matrix);
}

void FixedFunctionState::setModelViewProjectionMatrix(const Matrix4x4<float>& matrix)
{
    matrix4(kModelViewProjectionMatrix).set(matrix);
}

void FixedFunctionState::setNormalMatrix(const Matrix3x3<float>& matrix)
{
    // The cast is written out because the normal matrix is the one three by three entry in the
    // table; it is unchecked like those of the accessors.
    static_cast<Uniform<Matrix3x3<float>>&>(uniform(kTransposeAdjointModelViewMatrix)).set(matrix);
}

void FixedFunctionState::setRescaleNormalFactor(float factor)
{
    number(kRescaleNormalFactor).set(factor);
}

void FixedFunctionState::setTextureMatrix(int unit, const Matrix4x4<float>& matrix)
{
    // A matrix for a unit that is not emulated is dropped.
    if (unit >= 0 && unit < kTextureUnitCount)
        matrix4(kTexture0Matrix + unit).set(matrix);
}

void FixedFunctionState::invalidateArrayPointer(GLint location)
{
    for (ClientArray& array : m_clientArrays) {
        // Marks the pointer as pending again, as SetPointer does, without touching the
        // description. The loop does not stop at the first match, so arrays that share a location
        // are all marked.
        if (array.location == location)
            array.pointerSent = false;
    }
}

} // namespace OpenGLES::OpenGLES2
