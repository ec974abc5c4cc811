/*
 * Mirrors the engine's fixed-function and ARB program calls into one record, passing many of them
 * on to the current context as well. Binding a fragment program number combines it with the
 * recorded skinning and alpha-test switches into a flag set, which selects a program object or
 * builds it. A draw first flushes the record to that program, then goes to the context or the quad
 * helpers. The flag set is chosen at the bind and not at the draw, so a switch changed after a
 * bind counts from the next bind on. Version counters spare the camera and fog blocks a resend.
 */
#include "render/gles1/StateFrontEnd.h"

#include <algorithm>

#include "render/gles1/GLEnums.h"
#include "render/gles1/ImmediateMode.h"
#include "render/gles1/OpenGLES20Context.h"

using OpenGLES::ArrayRecord;
using OpenGLES::StateFrontEndRecord;
using OpenGLES::OpenGLES2::GetCurrentContext;
using OpenGLES::OpenGLES2::OpenGLES20Context;

namespace {

// A fog end given by the engine is moved a little further, so that an end
// equal to the start never divides by zero in the shaders.
constexpr float kFogEndMargin = 0.0001f;
constexpr int kFloatsPerRegister = 4;
// The generic attribute index that switches both skinning arrays.
constexpr GLuint kWeightsAttribute = 1;
constexpr GLuint kIndicesAttribute = 4;

// The camera starts as the identity: steps of 5 reach floats 0, 5, 10 and 15, the diagonal of a
// 4x4 matrix. The vertex array counts as enabled before any client-state call.
StateFrontEndRecord MakeInitialRecord()
{
    StateFrontEndRecord record;
    record.arrays[OpenGLES::kVertexRecord].enabled = true;
    for (int column = 0; column < 4; ++column)
        record.camera[static_cast<std::size_t>(5 * column)] = 1.0f;
    return record;
}

// Built on first use and not keyed by context, so what was recorded stays when another context
// becomes current, until ResetStateFrontEnd() clears it.
StateFrontEndRecord& Record()
{
    static StateFrontEndRecord record = MakeInitialRecord();
    return record;
}

// The texture-coordinate record of the context's client-active unit, or
// null outside the eight units.
ArrayRecord* TexCoordRecord()
{
    const OpenGLES20Context* const context = GetCurrentContext();
    // Without a context unit 0 is assumed, so pointers given that early are still recorded.
    const int unit = context ? context->state().clientActiveTexture() : 0;
    if (unit < 0 || unit >= OpenGLES::kTexCoordRecords)
        return nullptr;
    return &Record().arrays[static_cast<std::size_t>(OpenGLES::kTexCoord0Record + unit)];
}

ArrayRecord* ClientStateRecord(GLenum array)
{
    switch (array) {
    case GL_VERTEX_ARRAY:
        return &Record().arrays[OpenGLES::kVertexRecord];
    case GL_NORMAL_ARRAY:
        return &Record().arrays[OpenGLES::kNormalRecord];
    case GL_COLOR_ARRAY:
        return &Record().arrays[OpenGLES::kColourRecord];
    case GL_TEXTURE_COORD_ARRAY:
        return TexCoordRecord();
    default:
        return nullptr;
    }
}

void RecordPointer(ArrayRecord* record, GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    if (!record)
        return;
    record->size = size;
    record->type = type;
    record->stride = stride;
    record->pointer = reinterpret_cast<std::intptr_t>(pointer);
    // The binding at the time of the pointer call is the one that counts, as in GL. Read at draw
    // time, it would pair the offset with whichever buffer was bound last.
    record->buffer = OpenGLES::CurrentArrayBuffer();
}

// The register of a block of count registers from first, or null when
// index lies outside it.
float* RegisterOf(float* block, int first, int count, int index)
{
    if (index < first || index >= first + count)
        return nullptr;
    // With first 10 and count 4, index 12 gives block + 8, while 14 gives null.
    return block + static_cast<std::ptrdiff_t>(kFloatsPerRegister) * (index - first);
}

// Fog is turned off by swapping in the off range, and turned on by copying the saved range back.
// glFogf() writes the saved range, so its values survive while fog is off. A call that changes
// nothing returns early and leaves the version alone, which avoids a needless resend.
void SetFogOff(bool off)
{
    StateFrontEndRecord& record = Record();
    if (record.fogOff == off)
        return;
    record.fogOff = off;
    if (off) {
        record.fogRange[0] = OpenGLES::kFogOffStart;
        record.fogRange[1] = OpenGLES::kFogOffEnd;
    } else {
        record.fogRange[0] = record.savedFogRange[0];
        record.fogRange[1] = record.savedFogRange[1];
    }
    ++record.fogVersion;
}

// The object stays in the program map, so a later bind finds it without building again. With no
// program selected nothing is released, which leaves a program bound by the emulation in place.
void ForgetCurrentProgram()
{
    StateFrontEndRecord& record = Record();
    if (!record.currentProgram)
        return;
    OpenGLES::ReleaseCurrentProgram();
    record.currentProgram = nullptr;
}

// Hands the current program of the shader set everything it reads before a
// draw: arrays, matrices, then the register blocks that changed.
void FlushProgramState()
{
    StateFrontEndRecord& record = Record();
    OpenGLES::ShaderSetProgram* const program = record.currentProgram;
    OpenGLES20Context* const context = GetCurrentContext();
    // With no program selected the emulation draws from the context's own state and needs nothing
    // from here.
    if (!program || !context)
        return;

    const bool preLitColours = record.arrays[OpenGLES::kColourRecord].enabled && record.lightingOff;
    program->BindArrays(record.arrays.data(), preLitColours);

    const auto& matrices = context->matrixStack();
    OpenGLES::Matrix4x4<float> modelViewProjection;
    // Worked out at every draw, because no version is kept for the matrix stack as it is for the
    // camera and fog.
    OpenGLES::MultiplyMatrix4(modelViewProjection.data(), matrices.modelViewMatrix().data(),
                              matrices.projectionMatrix().data());
    program->SendMatrices(matrices.modelViewMatrix().data(), modelViewProjection.data());

    // Testing for a difference lets a program catch up after any number of changes made while
    // another was bound: one at version 3 with the record at 7 sends once and then holds 7.
    if (program->cameraVersion != record.cameraVersion) {
        program->SendCameraMatrix(record.camera.data());
        program->cameraVersion = record.cameraVersion;
    }
    if (program->flags() & OpenGLES::kShaderSetSkin)
        program->SendBoneMatrices(record.bones.data());
    program->SendLightData(record.lights.data());
    if (!record.lightingOff)
        program->SendLightMaterial(record.lightMaterial.data());
    if (program->fogVersion != record.fogVersion) {
        program->SendFog(record.fogRange.data(), record.fogColour.data());
        program->fogVersion = record.fogVersion;
    }
    constexpr std::size_t kAlphaReferenceSlot = 2 * kFloatsPerRegister + 3;
    // Slot 2 * 4 + 3 = 11 is the last float of fragment register 2. It is overwritten before every
    // flush, so a value the engine put there gives way to the alpha reference.
    record.fragmentRegisters[kAlphaReferenceSlot] = record.alphaReference;
    program->SendFragmentParams(record.fragmentRegisters.data());
    program->SendVertexParams(record.vertexShaderParams.data());
}

} // namespace

namespace OpenGLES {

const StateFrontEndRecord& GetStateFrontEnd()
{
    return Record();
}

void SetVertexShaderParam(float value)
{
    Record().vertexShaderParams[0] = value;
}

// Builds a program ahead of its first bind. Only the variant without skinning and alpha test is
// prepared; the others are still built when first bound.
void PrepareShaderSetProgram(int programNumber)
{
    StateFrontEndRecord& record = Record();
    const std::uint32_t flags = ShaderSetFlagsForProgram(programNumber, false, false);
    if (record.programs.find(flags) != record.programs.end())
        return;
    record.programs.emplace(flags, ShaderSetProgram::Construct(flags));
    // Building made the new program current.
    if (record.currentProgram)
        record.currentProgram->Use();
    else
        ReleaseCurrentProgram();
}

void ResetStateFrontEnd()
{
    StateFrontEndRecord& record = Record();
    for (ArrayRecord& array : record.arrays)
        array = ArrayRecord{};
    record.lightingOff = false;
    record.alphaTest = false;
    record.attributeArrays = false;
    // Cleared along with the map, which owns the object this points to; left set, it would dangle
    // and the next flush would use it.
    record.currentProgram = nullptr;
    record.programs.clear();
    record.bones.fill(0.0f);
    record.lights.fill(0.0f);
    record.lightMaterial.fill(0.0f);
    record.camera.fill(0.0f);
    // New programs start at version 0. Counting on instead of returning to 0 makes them differ
    // from the record and so receive the camera on their first flush.
    ++record.cameraVersion;
}

} // namespace OpenGLES

extern "C" {

void glEnable(GLenum cap)
{
    StateFrontEndRecord& record = Record();
    if (cap == GL_ALPHA_TEST)
        record.alphaTest = true;
    if (cap == GL_FOG)
        SetFogOff(false);
    if (cap == GL_LIGHTING)
        record.lightingOff = false;
    // The context hears of it too, since its emulation draws whenever no program of the shader set
    // is selected.
    if (OpenGLES20Context* context = GetCurrentContext())
        context->glEnable(cap);
}

void glDisable(GLenum cap)
{
    StateFrontEndRecord& record = Record();
    if (cap == GL_ALPHA_TEST)
        record.alphaTest = false;
    if (cap == GL_FOG)
        SetFogOff(true);
    // Drops the selected program and returns before the context is told, so later draws fall to
    // the emulation until the next bind.
    if (cap == GL_FRAGMENT_PROGRAM_ARB) {
        ForgetCurrentProgram();
        return;
    }
    if (cap == GL_LIGHTING)
        record.lightingOff = true;
    if (OpenGLES20Context* context = GetCurrentContext())
        context->glDisable(cap);
}

void glEnableClientState(GLenum array)
{
    // These sixteen names are ignored here; the skinning arrays are switched through
    // glEnableVertexAttribArrayARB() instead.
    if (array >= GL_VERTEX_ATTRIB_ARRAY0_NV && array <= GL_VERTEX_ATTRIB_ARRAY15_NV)
        return;
    if (ArrayRecord* record = ClientStateRecord(array))
        record->enabled = true;
    if (OpenGLES20Context* context = GetCurrentContext())
        context->glEnableClientState(array);
}

void glDisableClientState(GLenum array)
{
    if (array >= GL_VERTEX_ATTRIB_ARRAY0_NV && array <= GL_VERTEX_ATTRIB_ARRAY15_NV)
        return;
    if (ArrayRecord* record = ClientStateRecord(array))
        record->enabled = false;
    if (OpenGLES20Context* context = GetCurrentContext())
        context->glDisableClientState(array);
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    RecordPointer(&Record().arrays[OpenGLES::kVertexRecord], size, type, stride, pointer);
    if (OpenGLES20Context* context = GetCurrentContext())
        context->glVertexPointer(size, type, stride, pointer);
}

void glNormalPointer(GLenum type, GLsizei stride, const void* pointer)
{
    // The call carries no size because GL normals have three components, but the record needs one.
    constexpr GLint kNormalComponents = 3;
    RecordPointer(&Record().arrays[OpenGLES::kNormalRecord], kNormalComponents, type, stride, pointer);
    if (OpenGLES20Context* context = GetCurrentContext())
        context->glNormalPointer(type, stride, pointer);
}

void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    // Goes to the client-active unit. For a unit outside the range the record is null and nothing
    // is noted, yet the context still gets the call.
    RecordPointer(TexCoordRecord(), size, type, stride, pointer);
    if (OpenGLES20Context* context = GetCurrentContext())
        context->glTexCoordPointer(size, type, stride, pointer);
}

void glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    // The size given is kept: a three-component array read as four would
    // take wrong colours and read past its end.
    RecordPointer(&Record().arrays[OpenGLES::kColourRecord], size, type, stride, pointer);
    if (OpenGLES20Context* context = GetCurrentContext())
        context->glColorPointer(size, type, stride, pointer);
}

// Keeps the pointers of indices 1 and 4 and drops other indices and the normalised flag. Nothing
// is passed to the context.
void glVertexAttribPointerARB(GLuint index, GLint size, GLenum type, GLboolean, GLsizei stride, const void* pointer)
{
    if (index == kWeightsAttribute)
        RecordPointer(&Record().arrays[OpenGLES::kWeightsRecord], size, type, stride, pointer);
    else if (index == kIndicesAttribute)
        RecordPointer(&Record().arrays[OpenGLES::kIndicesRecord], size, type, stride, pointer);
}

// Index 1 switches weights and indices together, and a call for index 4 alone has no effect. The
// switch must be on before the program is bound for the bind to choose a skinned variant.
void glEnableVertexAttribArrayARB(GLuint index)
{
    if (index != kWeightsAttribute)
        return;
    StateFrontEndRecord& record = Record();
    record.attributeArrays = true;
    record.arrays[OpenGLES::kWeightsRecord].enabled = true;
    record.arrays[OpenGLES::kIndicesRecord].enabled = true;
}

void glDisableVertexAttribArrayARB(GLuint index)
{
    if (index != kWeightsAttribute)
        return;
    StateFrontEndRecord& record = Record();
    record.attributeArrays = false;
    record.arrays[OpenGLES::kWeightsRecord].enabled = false;
    record.arrays[OpenGLES::kIndicesRecord].enabled = false;
}

void glFogf(GLenum pname, GLfloat param)
{
    // The margin is added for the context and the record alike, so both fade over the same range:
    // an end of 50 becomes about 50.0001 in each.
    if (OpenGLES20Context* context = GetCurrentContext())
        context->glFogf(pname, pname == GL_FOG_END ? param + kFogEndMargin : param);
    StateFrontEndRecord& record = Record();
    if (pname == GL_FOG_START)
        record.savedFogRange[0] = param;
    else if (pname == GL_FOG_END)
        record.savedFogRange[1] = param + kFogEndMargin;
    else
        return;
    ++record.fogVersion;
}

void glFogfv(GLenum pname, const GLfloat* params)
{
    if (OpenGLES20Context* context = GetCurrentContext())
        context->glFogfv(pname, params);
    if (pname != GL_FOG_COLOR)
        return;
    StateFrontEndRecord& record = Record();
    // Only red, green and blue are kept; the fourth component goes to the context alone.
    std::copy(params, params + 3, record.fogColour.begin());
    ++record.fogVersion;
}

// Only the emulation's programs take the fog mode; the shader set's
// programs have one of their own.
void glFogi(GLenum pname, GLint param)
{
    if (OpenGLES20Context* context = GetCurrentContext())
        context->glFogf(pname, static_cast<GLfloat>(param));
}

void glAlphaFunc(GLenum func, GLfloat ref)
{
    // A reference is kept only for the two greater-than tests: GL_GREATER with 0.5 records 0.5,
    // while GL_LESS with 0.5 records 0.
    Record().alphaReference = (func == GL_GREATER || func == GL_GEQUAL) ? ref : 0.0f;
    if (OpenGLES20Context* context = GetCurrentContext())
        context->glAlphaFunc(func, ref);
}

void glBindProgramARB(GLenum target, GLuint program)
{
    if (target != GL_FRAGMENT_PROGRAM_ARB)
        return;
    StateFrontEndRecord& record = Record();
    // Program 0 hands drawing back to the emulation.
    if (program == 0) {
        ForgetCurrentProgram();
        return;
    }
    const std::uint32_t flags =
        OpenGLES::ShaderSetFlagsForProgram(static_cast<int>(program), record.attributeArrays, record.alphaTest);
    const OpenGLES20Context* const context = GetCurrentContext();
    if (record.currentProgram && record.currentProgram->flags() == flags) {
        // Other code may have bound a program of its own since; the draws
        // that follow must run with this one.
        if (context && static_cast<int>(record.currentProgram->program()) != context->currentProgram())
            record.currentProgram->Use();
        return;
    }
    // Each flag set is built once, at its first bind. A failed build is kept in the map as well,
    // so it is not compiled again at every bind.
    auto found = record.programs.find(flags);
    if (found == record.programs.end())
        found = record.programs.emplace(flags, OpenGLES::ShaderSetProgram::Construct(flags)).first;
    OpenGLES::ShaderSetProgram* const selected = found->second.get();
    record.currentProgram = selected;
    // Use() is skipped when the context already reports this program as current. A failed program
    // has number 0, which would also match a context with nothing bound, so Use() is called for it
    // regardless.
    if (selected->program() == 0 || !context || static_cast<int>(selected->program()) != context->currentProgram())
        selected->Use();
}

// Sorts a vertex program register into the bone, light, material or camera block, trying them in
// that order. Values are only stored here and reach the program at the next flush; registers
// outside the four blocks are ignored.
void glProgramEnvParameter4fARB(GLenum target, GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    if (target != GL_VERTEX_PROGRAM_ARB)
        return;
    StateFrontEndRecord& record = Record();
    const int i = static_cast<int>(index);
    float* registerStart =
        RegisterOf(record.bones.data(), OpenGLES::kBoneRegisterFirst, OpenGLES::kBoneRegisterCount, i);
    if (!registerStart)
        registerStart =
            RegisterOf(record.lights.data(), OpenGLES::kLightRegisterFirst, OpenGLES::kLightRegisterCount, i);
    if (!registerStart)
        registerStart = RegisterOf(record.lightMaterial.data(), OpenGLES::kLightMaterialRegisterFirst,
                                   OpenGLES::kLightMaterialRegisterCount, i);
    if (!registerStart && i >= OpenGLES::kCameraRegisterFirst &&
        i < OpenGLES::kCameraRegisterFirst + OpenGLES::kCameraRegisterCount) {
        // The engine writes the camera's columns from the last register down.
        const int column = OpenGLES::kCameraRegisterFirst + OpenGLES::kCameraRegisterCount - 1 - i;
        registerStart = &record.camera[static_cast<std::size_t>(kFloatsPerRegister * column)];
        // Four register writes raise the version by 4, yet the next flush sends the matrix once.
        ++record.cameraVersion;
    }
    if (!registerStart)
        return;
    const GLfloat values[kFloatsPerRegister] = {x, y, z, w};
    std::copy(values, values + kFloatsPerRegister, registerStart);
}

// Unlike the vertex registers, these go to the selected program at once as well as at the next
// flush. Index 1 fills floats 4 to 7; an index past the block is dropped before anything is
// written.
void glProgramEnvParameter4fvARB(GLenum target, GLuint index, const GLfloat* params)
{
    if (target != GL_FRAGMENT_PROGRAM_ARB || index >= static_cast<GLuint>(OpenGLES::kFragmentRegisterCount))
        return;
    StateFrontEndRecord& record = Record();
    std::copy(params, params + kFloatsPerRegister,
              &record.fragmentRegisters[static_cast<std::size_t>(kFloatsPerRegister) * index]);
    if (record.currentProgram)
        record.currentProgram->SendFragmentParams(record.fragmentRegisters.data());
}

// The shader set takes its programs from its own files, so the engine's program strings are not
// used. The caller's array of names is left unwritten, and binding goes by the number passed to
// glBindProgramARB().
void glGenProgramsARB(GLsizei, GLuint*) {}

void glProgramStringARB(GLenum, GLenum, GLsizei, const void*) {}

void glDeleteProgramsARB(GLsizei, const GLuint*) {}

void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    FlushProgramState();
    // OpenGL ES has no quad primitive, so quads go to helpers of their own, and the start vertex
    // is passed only when it is not 0.
    if (mode == GL_QUADS) {
        if (first == 0)
            OpenGLES::DrawQuads(count);
        else
            OpenGLES::DrawQuadsIndexed(count, first);
        return;
    }
    if (OpenGLES20Context* context = GetCurrentContext())
        context->glDrawArrays(mode, first, count);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    // Indexed draws need the same flush first; without it the selected program would run with the
    // arrays and matrices of an earlier draw.
    FlushProgramState();
    if (OpenGLES20Context* context = GetCurrentContext())
        context->glDrawElements(mode, count, type, indices);
}

} // extern "C"
