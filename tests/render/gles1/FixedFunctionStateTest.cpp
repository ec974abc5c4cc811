/*
 * Drives the fixed-function state through its GL-style setters and reads back what it recorded, by
 * entry index. Most of the cases sit in one table, where each setter runs on a new state and
 * ExpectValues compares one entry through Values. The remaining tests cover what depends on a
 * sequence of calls: entries that read false while their parent is off, client arrays chosen by
 * the client active unit, and whether an entry still counts as sent after another store.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <vector>

#include "render/gles1/FixedFunctionState.h"
#include "render/gles1/GLEnums.h"
#include "render/gles1/OpenGLESMath.h"

namespace {

using namespace OpenGLES::OpenGLES2;
using OpenGLES::Matrix4x4;
using OpenGLES::Vector3;
using OpenGLES::Vector4;

const Matrix4x4<float> kIdentity = OpenGLES::IdentityMatrix4();

// The stored value of an entry as floats, whatever its kind.
std::vector<float> Values(const UniformBase& entry)
{
    if (const auto* flag = dynamic_cast<const Uniform<bool>*>(&entry))
        return {flag->value() ? 1.0f : 0.0f};
    if (const auto* integer = dynamic_cast<const Uniform<int>*>(&entry))
        return {static_cast<float>(integer->value())};
    if (const auto* number = dynamic_cast<const Uniform<float>*>(&entry))
        return {number->value()};
    if (const auto* vector = dynamic_cast<const Uniform<Vector3<float>>*>(&entry))
        return {vector->value().begin(), vector->value().end()};
    if (const auto* vector = dynamic_cast<const Uniform<Vector4<float>>*>(&entry))
        return {vector->value().begin(), vector->value().end()};
    return {};
}

void ExpectValues(const FixedFunctionState& state, int index, const std::vector<float>& expected, const char* name)
{
    const std::vector<float> actual = Values(state.uniform(index));
    // A size mismatch has to stop here, or the loop would index past the end of the expected
    // values. It leaves just this function, so the table goes on with its next case.
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << name << ", component " << i;
}

Matrix4x4<float> Translation(float x, float y, float z)
{
    Matrix4x4<float> matrix = kIdentity;
    // Matrices are stored column by column, so the translation is the fourth column, elements 12
    // to 14.
    matrix[12] = x;
    matrix[13] = y;
    matrix[14] = z;
    return matrix;
}

// 90 degrees about y: x takes the old z.
Matrix4x4<float> QuarterTurnAboutY()
{
    // Read as columns, the third is (1, 0, 0, 0), so the direction (0, 0, 1, 0) turns into (1, 0,
    // 0, 0).
    return {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
}

TEST(FixedFunctionStateTest, SettersStoreTheirEntries)
{
    // With w = 0 this is a direction: a translation of 5 along x adds 5 * 0, so the light position
    // stays as given.
    const GLfloat upward[] = {0, 0, 1, 0};
    // The plane x + 2y + 3z + 4 = 0. Under a translation by 1 along x, eye x is x + 1, so the
    // constant in eye space becomes 4 - 1 = 3 while the normal stays.
    const GLfloat plane[] = {1, 2, 3, 4};
    struct Case {
        const char* name;
        std::function<void(FixedFunctionState&)> apply;
        int index;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"light 2 on", [](auto& s) { s.setCapability(GL_LIGHT2, true); }, kLight0Enabled + 2, {1}},
        {"light 4 is beyond the lights",
         [](auto& s) { s.setCapability(GL_LIGHT0 + 4, true); },
         kLight0Enabled + 2,
         {0}},
        {"position ignores translation",
         [&](auto& s) { s.lightfv(GL_LIGHT0, GL_POSITION, upward, Translation(5, 0, 0)); },
         kLight0Position,
         {0, 0, 1, 0}},
        {"position turns with the modelview",
         [&](auto& s) { s.lightfv(GL_LIGHT0, GL_POSITION, upward, QuarterTurnAboutY()); },
         kLight0Position,
         {1, 0, 0, 0}},
        {"spot direction turns with the modelview",
         [&](auto& s) { s.lightfv(GL_LIGHT1, GL_SPOT_DIRECTION, upward, QuarterTurnAboutY()); },
         kLight0SpotDirection + 1,
         {1, 0, 0}},
        {"light 3 is ignored",
         [&](auto& s) { s.lightfv(GL_LIGHT0 + 3, GL_POSITION, upward, kIdentity); },
         kLight0Position + 2,
         {0, 0, 1, 0}},
        {"spot cutoff 180 is every direction",
         [](auto& s) { s.lightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180); },
         kLight0SpotCutoffAngleCos,
         {-1}},
        {"spot cutoff 90",
         [](auto& s) { s.lightf(GL_LIGHT0, GL_SPOT_CUTOFF, 90); },
         kLight0SpotCutoffAngleCos,
         {std::cos(90.0f * 3.1415927f / 180.0f)}},
        {"alpha reference above 1", [](auto& s) { s.alphaFunc(GL_GREATER, 1.5f); }, kAlphaFuncValue, {1}},
        {"alpha reference below 0", [](auto& s) { s.alphaFunc(GL_GREATER, -0.5f); }, kAlphaFuncValue, {0}},
        {"texture source on unit 2",
         [](auto& s) {
             s.setActiveTexture(2);
             // Each unit has three RGB sources in a row, so source 0 of unit 2 is entry 2 * 3 + 0
             // = 6. GL_TEXTURE is stored as the number of the active unit, here 2, just as
             // GL_TEXTURE1 is stored as 1.
             s.texEnvi(GL_SRC0_RGB, GL_TEXTURE);
         },
         kTexture0EnvSrcRGB + 6,
         {2}},
        {"named texture source", [](auto& s) { s.texEnvi(GL_SRC1_RGB, GL_TEXTURE1); }, kTexture0EnvSrcRGB + 1, {1}},
        {"constant source",
         [](auto& s) { s.texEnvi(GL_SRC2_ALPHA, GL_CONSTANT); },
         kTexture0EnvSrcAlpha + 2,
         {GL_CONSTANT}},
        {"rgb scale from a float", [](auto& s) { s.texEnvf(GL_RGB_SCALE, 2.0f); }, kTexture0EnvRGBScale, {2}},
        {"blur mode", [](auto& s) { s.texEnvi(GL_TEXTURE_ENV_MODE, GL_BLUR); }, kTexture0EnvMode, {GL_BLUR}},
        {"subtract is no environment mode",
         [](auto& s) { s.texEnvi(GL_TEXTURE_ENV_MODE, GL_SUBTRACT); },
         kTexture0EnvMode,
         {GL_MODULATE}},
        {"integer colour",
         [](auto& s) {
             const GLint colour[] = {INT_MAX, 0, INT_MIN, INT_MAX};
             // Integer colours are scaled so that the int range maps to -1 to 1: INT_MAX reads
             // back as 1 and INT_MIN as -1.
             s.texEnviv(GL_TEXTURE_ENV_COLOR, colour);
         },
         kTexture0EnvColor,
         {1, 0, -1, 1}},
        {"shininess through the vector call is ignored",
         [](auto& s) {
             const GLfloat shininess[] = {5, 0, 0, 0};
             // The vector call leaves shininess at its initial 0; the scalar materialf is what
             // stores it.
             s.materialfv(GL_SHININESS, shininess);
         },
         kMaterialShininess,
         {0}},
        {"shininess", [](auto& s) { s.materialf(GL_SHININESS, 5); }, kMaterialShininess, {5}},
        {"ambient and diffuse",
         [](auto& s) {
             const GLfloat colour[] = {0.1f, 0.2f, 0.3f, 0.4f};
             s.materialfv(GL_AMBIENT_AND_DIFFUSE, colour);
         },
         kMaterialAmbient,
         {0.1f, 0.2f, 0.3f, 0.4f}},
        {"linear fog", [](auto& s) { s.fogf(GL_FOG_MODE, GL_LINEAR); }, kFogMode, {GL_LINEAR}},
        {"fog mode 0 is ignored", [](auto& s) { s.fogf(GL_FOG_MODE, 0); }, kFogMode, {GL_EXP}},
        {"fog colour drops alpha",
         [](auto& s) {
             const GLfloat colour[] = {0.1f, 0.2f, 0.3f, 0.4f};
             // The entry holds three components, so a stored alpha would already fail the size
             // check.
             s.fogfv(GL_FOG_COLOR, colour);
         },
         kFogColor,
         {0.1f, 0.2f, 0.3f}},
        {"lighting hint",
         [](auto& s) { EXPECT_TRUE(s.hint(GL_LIGHTING_HINT, GL_NICEST)); },
         kLightingHint,
         {GL_NICEST}},
        {"clip plane under the identity",
         [&](auto& s) { s.clipPlanef(GL_CLIP_PLANE0 + 3, plane, kIdentity); },
         kClipPlane0Equation + 3,
         {1, 2, 3, 4}},
        {"clip plane into eye space",
         [&](auto& s) { s.clipPlanef(GL_CLIP_PLANE0, plane, Translation(1, 0, 0)); },
         kClipPlane0Equation,
         {1, 2, 3, 3}},
        {"clip plane 6 is beyond the planes",
         [&](auto& s) { s.clipPlanef(GL_CLIP_PLANE0 + 6, plane, kIdentity); },
         kGlobalAmbientColor,
         {0.2f, 0.2f, 0.2f, 1}},
        {"unit 3 has no environment",
         [](auto& s) {
             s.setActiveTexture(3);
             // The units with an environment are 0 to 2. The 4 must not spill into another entry,
             // so the alpha scale is expected to keep its initial 1.
             s.texEnvf(GL_RGB_SCALE, 4.0f);
             s.setCapability(GL_TEXTURE_2D, true);
         },
         kTexture0EnvAlphaScale,
         {1}},
    };
    for (const Case& c : cases) {
        // A new state for each case keeps earlier stores out. Cases about ignored calls rely on
        // this, since they expect initial values such as GL_EXP for the fog mode or GL_MODULATE
        // for the environment mode.
        FixedFunctionState state;
        c.apply(state);
        ExpectValues(state, c.index, c.expected, c.name);
    }
}

TEST(FixedFunctionStateTest, ChildrenReadFalseWhileTheirParentIs)
{
    FixedFunctionState state;
    state.setCapability(GL_LIGHT0, true);
    // The light's own flag is already stored, but it reads 0 until lighting is on. Turning
    // lighting on afterwards is enough, without setting the light again, so the two calls may come
    // in either order.
    EXPECT_EQ(state.uniform(kLight0Enabled).stateValue(), 0);
    state.setCapability(GL_LIGHTING, true);
    EXPECT_EQ(state.uniform(kLight0Enabled).stateValue(), 1);

    state.setClientState(GL_NORMAL_ARRAY, true);
    EXPECT_TRUE(state.normalEnabled());
    // Normals also hang on lighting: the client array stays enabled, yet normalEnabled() turns
    // false.
    state.setCapability(GL_LIGHTING, false);
    EXPECT_FALSE(state.normalEnabled());
    // The define line is the entry's own value all the same.
    EXPECT_EQ(static_cast<UniformState<bool>&>(state.uniform(kNormalEnabled)).defineLine(),
              "#define NORMAL_ENABLED 1\n");
}

TEST(FixedFunctionStateTest, ClientArraysOfTheClientActiveUnit)
{
    FixedFunctionState state;
    // Just the address is compared, so the type and value of this variable do not matter.
    int data = 0;
    state.setClientActiveTexture(1);
    state.setTexCoordPointer(2, GL_FLOAT, 8, &data);
    state.setClientState(GL_TEXTURE_COORD_ARRAY, true);
    EXPECT_EQ(state.clientArray(kTexCoord0Array + 1).pointer, &data);
    EXPECT_TRUE(state.clientArray(kTexCoord0Array + 1).enabled);
    EXPECT_EQ(state.clientArray(kTexCoord0Array).pointer, nullptr);
    EXPECT_TRUE(state.texCoordEnabled(1));

    // A unit beyond the third has no array and leaves every other alone.
    state.setClientActiveTexture(5);
    // Had this call fallen back to unit 1, its null pointer would replace the address checked
    // below.
    state.setTexCoordPointer(2, GL_FLOAT, 8, nullptr);
    state.setClientState(GL_TEXTURE_COORD_ARRAY, false);
    EXPECT_EQ(state.clientArray(kTexCoord0Array + 1).pointer, &data);
    EXPECT_TRUE(state.texCoordEnabled(1));

    state.setColorPointer(3, GL_UNSIGNED_BYTE, 0, &data);
    EXPECT_EQ(state.clientArray(kColorArray).size, 3);
    // Byte colours must be normalized so that 255 reaches the shader as 1.0 and not as 255.
    EXPECT_EQ(state.clientArray(kColorArray).normalized, GL_TRUE);
    // Storing a pointer leaves it marked as not yet sent.
    EXPECT_FALSE(state.clientArray(kColorArray).pointerSent);
}

TEST(FixedFunctionStateTest, VectorsCountAsChangedOnEveryStore)
{
    FixedFunctionState state;
    // Uploading first marks both entries as sent, so a later false can come only from a store.
    for (const int index : {static_cast<int>(kFogDensity), static_cast<int>(kGlobalAmbientColor)})
        state.uniform(index).upload();

    state.fogf(GL_FOG_DENSITY, 1.0f);
    const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1};
    state.lightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Both stores repeat the value already held. The scalar compares equal and stays sent, while
    // the vector has to be sent again even though nothing in it differs.
    EXPECT_TRUE(state.uniform(kFogDensity).sent());
    EXPECT_FALSE(state.uniform(kGlobalAmbientColor).sent());

    // A different scalar does clear the mark.
    state.fogf(GL_FOG_DENSITY, 2.0f);
    EXPECT_FALSE(state.uniform(kFogDensity).sent());
}

} // namespace
