/*
 * Builds shader programs chosen by a set of flag bits and feeds them their arrays and uniforms.
 * The flags select the file pair and the defines put before its text; Build compiles and links
 * these and looks up a location for each named slot. Use builds on first need and makes the
 * program current through the context. The Send methods and BindArrays then work on the current
 * program, so Use has to come before them. Light, material, fog and parameter values are compared
 * with a stored copy and sent only when they differ, while matrices go out on each call.
 */
#include "render/gles1/ShaderSetProgram.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "render/gles1/BundleResource.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/OpenGLES20Context.h"

namespace OpenGLES {

namespace {

// Copies start here so that the first draw sends everything else.
constexpr float kUnsent = -1.0f;

// Ties a program number to the flag bits it adds. Numbers that add none are listed too, because a
// number absent from the table is reported as an error.
struct ProgramFlags {
    int number;
    std::uint32_t flags;
};

constexpr ProgramFlags kProgramFlags[] = {
    {0, 0},     {2, 0},     {3, 0},     {7, 0},     {13, 0},    {21, 0},    {28, 0},
    {32, 0},    {37, 0},    {38, 0},    {6, 0x04},  {19, 0x08}, {20, 0x08}, {22, 0x0A},
    {39, 0x0A}, {24, 0x0C}, {29, 0x0C}, {26, 0x02}, {40, 0x10}, {41, 0x80}, {43, 0x48},
};

// Indexed by slot, so the order must follow the slot enumeration. Build looks up entries before
// kSlotTexture0 as attributes and the rest as uniforms; a name in the wrong part would not be
// found.
constexpr const char* kSlotNames[kShaderSetSlotCount] = {
    "a_matrixIndices",   "a_matrixWeights",   "a_position",        "a_normal",          "a_color",
    "a_texCoord0",       "a_texCoord1",       "u_texture0Sampler", "u_texture1Sampler", "u_texture2Sampler",
    "u_texture3Sampler", "u_matrices",        "u_cameraMatrix",    "u_boneMatrices",    "u_lightData",
    "u_fogColor",        "u_fogData",         "u_lightMaterialData", "u_fragmentShaderParams",
    "u_vertexShaderParams", "u_preLitColors",
};
constexpr int kFirstUniformSlot = kSlotTexture0;
// Counted in four-float registers, the unit Uniform4fv takes.
constexpr int kBoneRegisters = 51;

struct DefineLine {
    const char* name;
    std::uint32_t flag;
};
// In the order they are written.
constexpr DefineLine kDefines[] = {
    {"USE_SKIN", kShaderSetSkin},           {"USE_ALPHATEST", kShaderSetAlphaTest},
    {"USE_LIGHTMAP", kShaderSetLightMap},   {"USE_FLAT_CUBEMAP", kShaderSetFlatCubeMap},
    {"USE_CUBEMAP", kShaderSetCubeMap},     {"USE_BUMPMAP", kShaderSetBumpMap},
};

// Programs and shaders have separate log queries in GL, hence the switch. A length of 1 is the
// terminator alone and counts as no log.
std::string InfoLog(GLuint object, bool program)
{
    const GLES2Functions& gl = GLES2();
    GLint length = 0;
    if (program)
        gl.GetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        gl.GetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return {};
    std::string log(static_cast<std::size_t>(length), '\0');
    if (program)
        gl.GetProgramInfoLog(object, length, nullptr, log.data());
    else
        gl.GetShaderInfoLog(object, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

// A compiled shader of the stage from the defines and the file; 0 when the
// file is missing or does not compile.
GLuint LoadShaderFile(const char* fileName, GLenum stage, const std::string& defines)
{
    std::string text;
    if (!ReadShaderSetFile(fileName, &text)) {
        std::printf("Zerun shader error: cannot open %s\n", fileName);
        return 0;
    }
    const GLES2Functions& gl = GLES2();
    const GLuint shader = gl.CreateShader(stage);
    // GL joins the two strings in order, so the defines are in force before the first line of the
    // file. A #version directive has to precede them and therefore cannot stand in the file.
    const GLchar* sources[2] = {defines.c_str(), text.c_str()};
    gl.ShaderSource(shader, 2, sources, nullptr);
    gl.CompileShader(shader);
    GLint compiled = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // Read whether or not the compile succeeded, so warnings are printed too, and before a failed
    // shader is deleted.
    const std::string log = InfoLog(shader, false);
    if (!log.empty())
        std::printf("Zerun shader error: %s\n", log.c_str());
    if (!compiled) {
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

namespace {

// The array buffer binding as last reported through NoteArrayBufferBinding. It spares a GL query
// but is only right while code that changes the binding reports it or, like BindArrays, puts the
// old one back.
GLuint g_arrayBuffer = 0;

} // namespace

void NoteArrayBufferBinding(GLuint buffer)
{
    g_arrayBuffer = buffer;
}

GLuint CurrentArrayBuffer()
{
    return g_arrayBuffer;
}

// Joins the two caller choices with the table's bits: program 20 with skinning and no alpha test
// gives kShaderSetSkin | 0x08. An unknown number keeps just the caller's bits.
std::uint32_t ShaderSetFlagsForProgram(int programNumber, bool skinning, bool alphaTest)
{
    std::uint32_t flags = (skinning ? kShaderSetSkin : 0u) | (alphaTest ? kShaderSetAlphaTest : 0u);
    const auto known =
        std::find_if(std::begin(kProgramFlags), std::end(kProgramFlags),
                     [programNumber](const ProgramFlags& entry) { return entry.number == programNumber; });
    if (known == std::end(kProgramFlags)) {
        std::printf("ERROR SHADER\n");
        return flags;
    }
    return flags | known->flags;
}

void ReleaseCurrentProgram()
{
    if (auto* context = OpenGLES2::GetCurrentContext())
        context->glUseProgram(0);
}

bool ReadShaderSetFile(const char* fileName, std::string* text)
{
    PlainTextFile file(GetBundleResourcePath(fileName));
    if (!file.Open())
        return false;
    // Room for the limit is made first and then cut to the bytes read, so text beyond
    // kShaderSetFileLimit is dropped. When the file cannot be opened, the caller's string stays
    // untouched.
    text->assign(kShaderSetFileLimit, '\0');
    text->resize(file.Read(text->data(), 1, kShaderSetFileLimit));
    return true;
}

// Each name is defined every time, as 1 or 0, so shader text must test the value with #if; #ifdef
// would hold in both cases.
std::string ShaderSetDefines(std::uint32_t flags)
{
    std::string block;
    for (const DefineLine& line : kDefines) {
        block += "#define ";
        block += line.name;
        block += (flags & line.flag) ? " 1\n" : " 0\n";
    }
    return block;
}

// Bloom is tested first and wins when the post flag is set as well. ShaderSetFragmentFile uses the
// same order, which keeps the two stages a matching pair.
const char* ShaderSetVertexFile(std::uint32_t flags)
{
    if (flags & kShaderSetBloom)
        return "zerunbloom.vert";
    return (flags & kShaderSetPost) ? "zerunpost1.vert" : "zerun.vert";
}

const char* ShaderSetFragmentFile(std::uint32_t flags)
{
    if (flags & kShaderSetBloom)
        return "zerunbloom.frag";
    return (flags & kShaderSetPost) ? "zerunpost1.frag" : "zerun.frag";
}

ShaderSetProgram::ShaderSetProgram(std::uint32_t flags) : m_flags(flags)
{
    m_lightData.fill(kUnsent);
    m_fogColour.fill(kUnsent);
    m_fogData.fill(kUnsent);
    m_lightMaterial.fill(kUnsent);
    m_fragmentParams.fill(kUnsent);
    m_vertexParams.fill(kUnsent);
    // GL's own answer for a name that is not found. Until Build fills in the slots, they all count
    // as absent and the sending methods skip them.
    m_locations.fill(-1);
}

// Use triggers the build, so a successful program is already current on return. A failed build
// still yields an object, not null.
std::unique_ptr<ShaderSetProgram> ShaderSetProgram::Construct(std::uint32_t flags)
{
    std::unique_ptr<ShaderSetProgram> program(new ShaderSetProgram(flags));
    program->Use();
    return program;
}

void ShaderSetProgram::Build()
{
    const std::string defines = ShaderSetDefines(m_flags);
    const GLES2Functions& gl = GLES2();
    const GLuint vertexShader = LoadShaderFile(ShaderSetVertexFile(m_flags), GL_VERTEX_SHADER, defines);
    // The fragment stage is tried only once the vertex stage has compiled, so on failure at most
    // the vertex shader is left to delete.
    const GLuint fragmentShader = vertexShader ? LoadShaderFile(ShaderSetFragmentFile(m_flags), GL_FRAGMENT_SHADER,
                                                                defines)
                                               : 0;
    if (!vertexShader || !fragmentShader) {
        if (vertexShader)
            gl.DeleteShader(vertexShader);
        // Remembered so that Use does not read and compile the same files again on each call.
        m_failed = true;
        return;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertexShader);
    gl.AttachShader(program, fragmentShader);
    gl.LinkProgram(program);
    // The program keeps what it needs of the shaders.
    gl.DeleteShader(vertexShader);
    gl.DeleteShader(fragmentShader);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    const std::string log = InfoLog(program, true);
    if (!log.empty())
        std::printf("Zerun shader link error: %s\n", log.c_str());
    if (!linked) {
        gl.DeleteProgram(program);
        m_failed = true;
        return;
    }
    m_program = program;
    // Uniform1i below acts on the current program, so this one is bound before its samplers are
    // set.
    gl.UseProgram(program);
    for (int slot = 0; slot < kShaderSetSlotCount; ++slot) {
        m_locations[slot] = slot < kFirstUniformSlot ? gl.GetAttribLocation(program, kSlotNames[slot])
                                                     : gl.GetUniformLocation(program, kSlotNames[slot]);
    }
    // Sampler values stay with the program, so setting them once is enough. u_texture2Sampler gets
    // 2 and reads texture unit 2; the four sampler slots must be consecutive for this indexing.
    for (int unit = 0; unit < 4; ++unit) {
        if (m_locations[kSlotTexture0 + unit] >= 0)
            gl.Uniform1i(m_locations[kSlotTexture0 + unit], unit);
    }
}

void ShaderSetProgram::Use()
{
    if (m_program == 0 && !m_failed)
        Build();
    // A failed program leaves the emulation's own to draw.
    if (auto* context = OpenGLES2::GetCurrentContext()) {
        // A program name of 0 is passed on explicitly, so a program used earlier does not stay
        // current after a failed build.
        if (m_program == 0)
            context->glUseProgram(0);
        else
            context->glUseProgram(m_program);
    }
}

// Stores the values and returns true when they need sending. While sent is false they count as
// changed, even if they equal the filler in the copy. A NaN never compares equal and is therefore
// sent each time. The pointer must offer Size floats.
template <std::size_t Size>
bool ShaderSetProgram::TakeIfChanged(std::array<float, Size>& copy, bool& sent, const float* values)
{
    if (sent && std::equal(copy.begin(), copy.end(), values))
        return false;
    std::copy(values, values + Size, copy.begin());
    sent = true;
    return true;
}

void ShaderSetProgram::BindArrays(const ArrayRecord* records, bool preLitColours)
{
    if (m_program == 0 || !records)
        return;
    // Feeds one attribute slot from its record: from the array when it is enabled and has a
    // pointer, otherwise from a constant. A slot the linked program does not use has a negative
    // location and is skipped.
    const auto bind = [this](ShaderSetSlot slot, const ArrayRecord& record, bool normalised) {
        const GLint location = m_locations[slot];
        if (location < 0)
            return;
        const auto index = static_cast<GLuint>(location);
        if (record.enabled && record.pointer != -1) {
            // The pointer means what it meant when it was given: an offset
            // into the buffer bound then, or an address.
            const GLuint bound = CurrentArrayBuffer();
            if (record.buffer != bound)
                GLES2().BindBuffer(GL_ARRAY_BUFFER, record.buffer);
            // Through the context, which forgets what it sent at this index.
            glVertexAttribPointer(index, record.size, record.type, normalised ? GL_TRUE : GL_FALSE, record.stride,
                                  reinterpret_cast<const void*>(record.pointer));
            // GL took the buffer into the attribute at the pointer call, so the old binding can
            // return now. With record.buffer 5 and bound 3, the calls bind 5, set the pointer and
            // bind 3, which keeps the noted binding true.
            if (record.buffer != bound)
                GLES2().BindBuffer(GL_ARRAY_BUFFER, bound);
            glEnableVertexAttribArray(index);
            return;
        }
        // Without an array the attribute reads as ones, which leaves a multiplied colour
        // unchanged. GL fills components not given with 0, 0 and 1 for y, z and w, so size 2
        // yields (1, 1, 0, 1).
        switch (record.size) {
        case 1:
            glVertexAttrib1f(index, 1.0f);
            break;
        case 2:
            glVertexAttrib2f(index, 1.0f, 1.0f);
            break;
        case 3:
            glVertexAttrib3f(index, 1.0f, 1.0f, 1.0f);
            break;
        default:
            glVertexAttrib4f(index, 1.0f, 1.0f, 1.0f, 1.0f);
            break;
        }
        // The constant is read only while the array at this index is disabled.
        glDisableVertexAttribArray(index);
    };
    bind(kSlotPosition, records[kVertexRecord], false);
    bind(kSlotNormal, records[kNormalRecord], false);
    // Colours alone are normalised, so an unsigned byte of 255 arrives in the shader as 1.0.
    bind(kSlotColour, records[kColourRecord], true);
    if (m_locations[kSlotPreLitColours] >= 0)
        GLES2().Uniform1f(m_locations[kSlotPreLitColours], preLitColours ? 1.0f : 0.0f);
    bind(kSlotTexCoord0, records[kTexCoord0Record], false);
    // The second set's record lies directly after the first. Without the light map flag this
    // attribute is left as it was.
    if (m_flags & kShaderSetLightMap)
        bind(kSlotTexCoord1, records[kTexCoord0Record + 1], false);
    if (m_flags & kShaderSetSkin) {
        bind(kSlotMatrixWeights, records[kWeightsRecord], false);
        bind(kSlotMatrixIndices, records[kIndicesRecord], false);
    }
}

void ShaderSetProgram::SendMatrices(const float* modelView, const float* modelViewProjection)
{
    if (m_locations[kSlotMatrices] < 0)
        return;
    // One call uploads both elements of the uniform array, which needs 32 floats in a row, whereas
    // the two inputs may lie apart. Element 0 is the model-view matrix and element 1 the product
    // with the projection.
    float matrices[32];
    std::copy(modelView, modelView + 16, matrices);
    std::copy(modelViewProjection, modelViewProjection + 16, matrices + 16);
    GLES2().UniformMatrix4fv(m_locations[kSlotMatrices], 2, GL_FALSE, matrices);
}

void ShaderSetProgram::SendCameraMatrix(const float* camera)
{
    if (m_locations[kSlotCameraMatrix] >= 0)
        GLES2().UniformMatrix4fv(m_locations[kSlotCameraMatrix], 1, GL_FALSE, camera);
}

// Reads 51 * 4 = 204 floats from bones, however many bones are in use, so the caller's array must
// be that long.
void ShaderSetProgram::SendBoneMatrices(const float* bones)
{
    if ((m_flags & kShaderSetSkin) && m_locations[kSlotBoneMatrices] >= 0)
        GLES2().Uniform4fv(m_locations[kSlotBoneMatrices], kBoneRegisters, bones);
}

// The copy is updated before the location is tested, so it follows the caller's values even when
// the shader has no such uniform. The count is in four-float vectors, hence the division by 4.
void ShaderSetProgram::SendLightData(const float* lights)
{
    if (TakeIfChanged(m_lightData, m_lightDataSent, lights) && m_locations[kSlotLightData] >= 0)
        GLES2().Uniform4fv(m_locations[kSlotLightData], kLightDataFloats / 4, lights);
}

void ShaderSetProgram::SendLightMaterial(const float* material)
{
    if (TakeIfChanged(m_lightMaterial, m_lightMaterialSent, material) && m_locations[kSlotLightMaterial] >= 0)
        GLES2().Uniform4fv(m_locations[kSlotLightMaterial], kLightMaterialFloats / 4, material);
}

// Colour and range have separate copies, so a change in one does not resend the other. The colour
// goes out as three floats and the range as four.
void ShaderSetProgram::SendFog(const float* range, const float* colour)
{
    if (TakeIfChanged(m_fogColour, m_fogColourSent, colour) && m_locations[kSlotFogColour] >= 0)
        GLES2().Uniform3fv(m_locations[kSlotFogColour], 1, colour);
    if (TakeIfChanged(m_fogData, m_fogDataSent, range) && m_locations[kSlotFogData] >= 0)
        GLES2().Uniform4fv(m_locations[kSlotFogData], 1, range);
}

void ShaderSetProgram::SendFragmentParams(const float* params)
{
    if (TakeIfChanged(m_fragmentParams, m_fragmentParamsSent, params) && m_locations[kSlotFragmentParams] >= 0)
        GLES2().Uniform4fv(m_locations[kSlotFragmentParams], kFragmentParamFloats / 4, params);
}

void ShaderSetProgram::SendVertexParams(const float* params)
{
    if (TakeIfChanged(m_vertexParams, m_vertexParamsSent, params) && m_locations[kSlotVertexParams] >= 0)
        GLES2().Uniform4fv(m_locations[kSlotVertexParams], 1, params);
}

} // namespace OpenGLES
