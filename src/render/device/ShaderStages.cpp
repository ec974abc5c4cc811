/*
 * Switches the fixed-function and ARB fragment-program state to one of several numbered shading
 * stages. The stage callback takes a kind, puts up to four textures on their units and binds the
 * matching program; other kinds switch programs or units off again. Two marks, shared between
 * calls, record that extra units or texture generation were turned on, and kind 32 reads them to
 * decide what to turn off. GL state persists between calls, so the order in which kinds are issued
 * matters.
 */
#include "render/device/ShaderStages.h"

#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/textures/Texture.h"

#ifndef GL_TEXTURE_GEN_S
// Standard GL token values, defined only where the included GL headers do not supply them.
#define GL_TEXTURE_GEN_S 0x0C60
#define GL_TEXTURE_GEN_T 0x0C61
#define GL_TEXTURE_GEN_R 0x0C62
#endif
#ifndef GL_TEXTURE_GEN_MODE
#define GL_S 0x2000
#define GL_T 0x2001
#define GL_R 0x2002
#define GL_TEXTURE_GEN_MODE 0x2500
#define GL_SPHERE_MAP 0x2402
#endif
#ifndef GL_REFLECTION_MAP
#define GL_REFLECTION_MAP 0x8512
#endif

namespace GLRender {

namespace {

// Program numbers of the stages with their own programs; stage 2 uses 0.
struct StageNumbers {
    // The defaults equal the kinds that bind them: kind 6 binds program 6 and kind 22 binds
    // program 22.
    GLuint lit = 3;
    GLuint bump = 6;
    GLuint bumpCube = 7;
    GLuint environmentLightMap = 22;
    GLuint lightMap = 26;
};

constexpr GLuint kPlainProgram = 38;
constexpr GLuint kCubeEnvironmentProgram = 19;
constexpr GLuint kFlatEnvironmentProgram = 43;

StageNumbers g_numbers;
// Kinds 6, 7, 21, 22 and 26 set unitsInUse, kinds 21 and 22 also set textureGeneration, and only
// kind 32 clears them.
StageMarks g_marks;

void BindProgram(GLuint number)
{
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, number);
}

// Selects the unit, switches the target on and binds the texture through
// its own bind.
void BindOnUnit(int unit, GLenum target, CVorTexture* texture)
{
    SelectTextureUnit(unit);
    // Enabled even for a null texture; the unit then keeps whatever was bound to it.
    glEnable(target);
    if (texture)
        texture->Bind();
}

// Units selected with glActiveTexture alone; the GL name goes to the cube
// map or the 2D target by the texture's kind.
void BindByKind(int unit, CVorTexture* texture)
{
    SelectTextureUnit(unit);
    glEnable(GL_TEXTURE_2D);
    const GLuint name = CVorTexture::GetGLTextureId(texture);
    glBindTexture(texture && texture->IsCubeMap() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, name);
    // The bind above goes to GL directly instead of through the texture's Bind, so the cache entry
    // is written by hand to match.
    SetBoundTextureCache(unit, name);
}

// Works on the unit selected at the time, so it has to follow the bind of the environment texture
// before another unit is selected. Cube maps get reflection coordinates in S, T and R; anything
// else, null included, gets sphere mapping in S and T.
void EnableGeneration(CVorTexture* texture)
{
    if (texture && texture->IsCubeMap()) {
        for (const GLenum coordinate : {GL_S, GL_T, GL_R})
            glTexGeni(coordinate, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        glEnable(GL_TEXTURE_GEN_R);
    } else {
        glEnable(GL_TEXTURE_2D);
        for (const GLenum coordinate : {GL_S, GL_T})
            glTexGeni(coordinate, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    }
}

// Leaves the given unit selected, which callers rely on or undo. The GL binding itself is not
// changed, only the enables and the cache entry.
void UnitOff(int unit)
{
    SelectTextureUnit(unit);
    glDisable(GL_TEXTURE_CUBE_MAP);
    glDisable(GL_TEXTURE_2D);
    SetBoundTextureCache(unit, 0);
}

void ProgramOff()
{
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
}

} // namespace

void ShadingStageCallback(int kind, CVorTexture* texture0, CVorTexture* texture1, CVorTexture* texture2,
                          CVorTexture* texture3)
{
    // Common start for every kind: programs on and the plain one bound. Kinds 0, 13, 32, 37 and 42
    // switch programs off again below.
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    BindProgram(kPlainProgram);
    switch (kind) {
    case 0:
        BindProgram(kPlainProgram);
        ProgramOff();
        glEnable(GL_LIGHTING);
        // Clears the 2D binding of units 0 to 3 and their cache entries together, then returns to
        // unit 0 for the code that follows.
        for (int unit = 0; unit < 4; ++unit) {
            SelectTextureUnit(unit);
            glBindTexture(GL_TEXTURE_2D, 0);
            SetBoundTextureCache(unit, 0);
        }
        SelectTextureUnit(0);
        return;
    case 2:
        BindProgram(0);
        return;
    case 3:
        BindOnUnit(0, GL_TEXTURE_2D, texture0);
        BindProgram(g_numbers.lit);
        return;
    case 6:
    case 7:
        g_marks.unitsInUse = true;
        glDisable(GL_LIGHTING);
        BindOnUnit(0, GL_TEXTURE_2D, texture0);
        // Kinds 6 and 7 differ in units 1 and 3: kind 6 has a cube map on 1 and a 2D texture on 3,
        // kind 7 the reverse. Unit 2 takes a cube map in both. Unit 3 is left selected.
        BindOnUnit(1, kind == 6 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, texture1);
        BindOnUnit(2, GL_TEXTURE_CUBE_MAP, texture2);
        BindOnUnit(3, kind == 6 ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP, texture3);
        BindProgram(kind == 6 ? g_numbers.bump : g_numbers.bumpCube);
        return;
    case 13:
        ProgramOff();
        // Unit 0 keeps its texture and enables; only units 1 to 3 are turned off.
        for (int unit = 1; unit < 4; ++unit)
            UnitOff(unit);
        glEnable(GL_LIGHTING);
        SelectTextureUnit(0);
        return;
    case 19:
    case 20:
        BindByKind(0, texture0);
        // The second texture goes to unit 2, and unit 1 is not touched. It also picks the program:
        // 19 for a cube map, 43 for a 2D or null texture.
        BindByKind(2, texture1);
        BindProgram(texture1 && texture1->IsCubeMap() ? kCubeEnvironmentProgram : kFlatEnvironmentProgram);
        return;
    case 21:
        g_marks.unitsInUse = true;
        g_marks.textureGeneration = true;
        BindOnUnit(0, GL_TEXTURE_2D, texture0);
        BindOnUnit(1, texture1 && texture1->IsCubeMap() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, texture1);
        EnableGeneration(texture1);
        BindProgram(kPlainProgram);
        return;
    case 22:
        g_marks.unitsInUse = true;
        g_marks.textureGeneration = true;
        BindOnUnit(0, GL_TEXTURE_2D, texture0);
        BindOnUnit(2, texture1 && texture1->IsCubeMap() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, texture1);
        // Must come before the light map is bound, because that bind selects unit 1 and generation
        // would then be set up there.
        EnableGeneration(texture1);
        BindOnUnit(1, GL_TEXTURE_2D, texture2);
        BindProgram(g_numbers.environmentLightMap);
        return;
    case 24:
        BindProgram(24);
        return;
    case 26:
        BindOnUnit(0, GL_TEXTURE_2D, texture0);
        BindOnUnit(1, GL_TEXTURE_2D, texture1);
        g_marks.unitsInUse = true;
        BindProgram(g_numbers.lightMap);
        return;
    case 29:
        BindByKind(0, texture0);
        // Takes the fourth texture argument for unit 2; the second and third are ignored.
        BindByKind(2, texture3);
        BindProgram(kPlainProgram);
        return;
    case 32:
        // The marks make repeated calls cheap: with neither set, only the unit selection and the
        // program switch are done.
        if (g_marks.unitsInUse) {
            SelectTextureUnit(1);
            if (g_marks.textureGeneration) {
                glDisable(GL_TEXTURE_CUBE_MAP);
                glDisable(GL_TEXTURE_GEN_S);
                glDisable(GL_TEXTURE_GEN_T);
                glDisable(GL_TEXTURE_GEN_R);
                SetBoundTextureCache(1, 0);
                g_marks.textureGeneration = false;
            }
            glDisable(GL_TEXTURE_2D);
            g_marks.unitsInUse = false;
        }
        SelectTextureUnit(0);
        ProgramOff();
        return;
    case 37:
        UnitOff(1);
        UnitOff(2);
        // Applies to unit 2, which the UnitOff call just before left selected. Unlike kind 32,
        // this kind neither consults nor clears the marks.
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        ProgramOff();
        SelectTextureUnit(0);
        return;
    case 38:
        // A null texture leaves unit 0 and the unit selection as they were, so only the program
        // changes.
        if (texture0)
            BindOnUnit(0, GL_TEXTURE_2D, texture0);
        BindProgram(kPlainProgram);
        return;
    // Returns to lit fixed-function drawing without touching textures, units or marks.
    case 42:
        BindProgram(0);
        ProgramOff();
        glEnable(GL_LIGHTING);
        return;
    // Kinds without a case, such as 1, draw with the plain program.
    default:
        BindProgram(kPlainProgram);
        return;
    }
}

// Writes environment parameter 0, which fragment programs share, so the value survives a change of
// program until it is set again. Does nothing without fragment-program support.
void SetCombinerConstantFP0(const Vector& colour, float alpha)
{
    if (!HasFragmentProgram())
        return;
    const GLfloat values[4] = {colour.x, colour.y, colour.z, alpha};
    glProgramEnvParameter4fvARB(GL_FRAGMENT_PROGRAM_ARB, 0, values);
}

// Same as above for environment parameter 1; the two constants are independent.
void SetCombinerConstantFP1(const Vector& colour, float alpha)
{
    if (!HasFragmentProgram())
        return;
    const GLfloat values[4] = {colour.x, colour.y, colour.z, alpha};
    glProgramEnvParameter4fvARB(GL_FRAGMENT_PROGRAM_ARB, 1, values);
}

// Puts the defaults 3, 6, 7, 22 and 26 back in place. The fixed constants such as kPlainProgram
// are not affected.
void AssignFragmentProgramNumbers()
{
    if (HasFragmentProgram())
        g_numbers = StageNumbers{};
}

void CheckProgramError()
{
    // The ARB program entry points take no text on this platform, so there
    // is never an error string to read.
}

// The reference is to the live marks, so its values change with later stage calls.
const StageMarks& GetStageMarks()
{
    return g_marks;
}

} // namespace GLRender
