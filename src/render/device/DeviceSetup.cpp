/*
 * Turns the extension strings of the current GL context into one capability mask, then sets up
 * from it the shading callbacks, the opening text of two vertex programs and the pool of vertex
 * requests. SetupDevice needs a current context because it asks GL for its strings, and the
 * getters hand out what it stored. Everything lives in one DeviceState, which also remembers the
 * selected texture unit and a texture name for each cached unit. ReleaseDeviceResources drops the
 * pool's buffers, and a later SetupDevice restores them in a pool that was kept.
 */
#include <SDL.h>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/Preferences.h"
#include "platform/win32/GDI.h"
#include "render/device/GLRender.h"
#include "render/device/ShaderStages.h"
#include "render/device/WGL.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/textures/Texture.h"

namespace GLRender {

namespace {

// One name may grant several bits, and two names may grant the same one, as kCapTextureRectangle
// does in the GL and WGL tables.
struct ExtensionBit {
    const char* name;
    std::uint32_t bits;
};

// In table order. The fragment-program name also gives fragment shading.
constexpr ExtensionBit kExtensionBits[] = {
    {"GL_EXT_bgra", kCapBgra},
    {"GL_ARB_multitexture", kCapMultitexture},
    {"GL_ARB_texture_env_combine", kCapTextureEnvCombine},
    {"GL_NV_register_combiners", kCapRegisterCombiners},
    {"GL_ARB_texture_cube_map", kCapTextureCubeMap},
    {"GL_EXT_fog_coord", kCapFogCoord},
    {"GL_EXT_secondary_color", kCapSecondaryColor},
    {"GL_NV_vertex_program", kCapNVVertexProgram},
    {"GL_EXT_texture_filter_anisotropic", kCapAnisotropic},
    {"GL_NV_texture_shader", kCapTextureShader},
    {"GL_ARB_texture_compression", kCapTextureCompression},
    {"GL_EXT_texture_compression_s3tc", kCapS3tc},
    {"GL_ATI_pn_triangles", kCapPNTriangles},
    {"GL_EXT_compiled_vertex_array", kCapCompiledVertexArray},
    {"GL_ARB_framebuffer_object", kCapFramebufferObject},
    {"GL_SGIS_generate_mipmap", kCapGenerateMipmap},
    {"GL_ATI_text_fragment_shader", kCapFragmentShading},
    {"GL_ARB_vertex_program", kCapVertexProgram},
    {"GL_NV_register_combiners2", kCapRegisterCombiners2},
    {"GL_EXT_stencil_two_side", kCapStencilTwoSide},
    {"GL_EXT_texture_rectangle", kCapTextureRectangle},
    {"GL_ARB_multisample", kCapMultisample},
    {"GL_ARB_depth_texture", kCapDepthTexture},
    {"GL_ARB_fragment_program", kCapFragmentProgram | kCapFragmentShading},
};

// Looked up only when varEnable is set; SetupDevice passes the VAREnable preference, which is off
// by default.
constexpr ExtensionBit kVertexArrayBits[] = {
    {"GL_APPLE_vertex_array_range", kCapVertexArrayRange},
    {"GL_APPLE_vertex_array_object", kCapVertexArrayObject},
    {"GL_APPLE_fence", kCapFence},
};

constexpr ExtensionBit kWGLBits[] = {
    {"WGL_NV_render_texture_rectangle", kCapTextureRectangle},
    {"WGL_ARB_buffer_region", kCapBufferRegion},
    {"WGL_EXT_swap_control", kCapSwapControl},
};

// A whole blank-separated token of the string.
bool HasToken(std::string_view text, std::string_view name)
{
    // Whole tokens are compared because some names begin others: a plain search for
    // GL_NV_register_combiners would also hit GL_NV_register_combiners2.
    std::size_t start = 0;
    // The bound includes the size itself, where substr still gives an empty token; one further and
    // it would throw. For "a b" the tokens start at 0 and 2, then start becomes 4, past the size
    // of 3, and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (text.substr(start, end - start) == name)
            return true;
        start = end + 1;
    }
    return false;
}

// Both heads declare vReg10 because either tail reads it. No piece ends in END, which an ARB
// program needs, so the joined text is an opening to be continued, not a whole program.
constexpr const char* kBumpMapHead =
    "!!ARBvp1.0ATTRIB vTex0 = vertex.texcoord[0];\n"
    "ATTRIB vReg10 = vertex.attrib[10];\n"
    "PARAM mvp[4] = { state.matrix.mvp };\n"
    "DP4   result.position.x, mvp[0], vertex.position;\n"
    "DP4   result.position.y, mvp[1], vertex.position;\n"
    "DP4   result.position.z, mvp[2], vertex.position;\n"
    "DP4   result.position.w, mvp[3], vertex.position;\n"
    "MOV   result.texcoord[0], vTex0;\n";
// Unlike kBumpMapHead this leaves result.position unwritten and only declares the two matrices, so
// the text that follows has to compute the position.
constexpr const char* kSkinnedBumpMapHead =
    "!!ARBvp1.0PARAM mvMatrix[4] = { state.matrix.modelview[0] };\n"
    "ATTRIB vReg10 = vertex.attrib[10];\n"
    "PARAM proj[4] = { state.matrix.projection };\n"
    "MOV   result.texcoord[0], vertex.texcoord[0];\n";
// The three dot products fill x, y and z of texture coordinate 4, so one interpolated vector
// carries them all.
constexpr const char* kFragmentShadingTail =
    "DP3   result.texcoord[4].x, vReg10, program.env[92];\n"
    "DP3   result.texcoord[4].y, vReg10, program.env[91];\n"
    "DP3   result.texcoord[4].z, vReg10, program.env[90];\n";
// The same three products, spread over the w components of texture coordinates 1 to 3, for the
// path without fragment shading.
constexpr const char* kTextureUnitTail =
    "DP3   result.texcoord[1].w, vReg10, program.env[92];\n"
    "DP3   result.texcoord[2].w, vReg10, program.env[91];\n"
    "DP3   result.texcoord[3].w, vReg10, program.env[90];\n";

struct DeviceState {
    std::uint32_t capabilities = 0;
    ShadingCallbacks callbacks;
    std::string bumpMapText;
    std::string skinnedBumpMapText;
    std::array<std::uint32_t, kCachedTextureUnits> boundTextures{};
    int currentUnit = 0;
    SDL_GLContext mainContext = nullptr;
    HDC mainDeviceContext = nullptr;
    std::unique_ptr<RequestPoolManager> pool;
};

// Built on first use, so a call made during static initialisation of another source still finds it
// constructed.
DeviceState& State()
{
    static DeviceState state;
    return state;
}

} // namespace

// Works on the strings alone and calls no GL. GL_ARB_fragment_program by itself gives
// kCapFragmentProgram and kCapFragmentShading; empty strings give 0.
std::uint32_t ParseCapabilityMask(std::string_view extensions, std::string_view wglExtensions, bool varEnable,
                                  bool vboDisable)
{
    std::uint32_t mask = 0;
    for (const ExtensionBit& entry : kExtensionBits) {
        if (HasToken(extensions, entry.name))
            mask |= entry.bits;
    }
    if (varEnable) {
        for (const ExtensionBit& entry : kVertexArrayBits) {
            if (HasToken(extensions, entry.name))
                mask |= entry.bits;
        }
    }
    // Kept out of the tables because it has its own switch, which works the other way round: on
    // unless vboDisable is set.
    if (!vboDisable && HasToken(extensions, "GL_ARB_vertex_buffer_object"))
        mask |= kCapVertexBufferObject;
    for (const ExtensionBit& entry : kWGLBits) {
        if (HasToken(wglExtensions, entry.name))
            mask |= entry.bits;
    }
    return mask;
}

std::uint32_t GetCapabilityMask()
{
    return State().capabilities;
}

int SetupDevice()
{
    DeviceState& state = State();
    const GLubyte* extensionText = glGetString(GL_EXTENSIONS);
    // glGetString returns null when no context is current, and a string_view must not be built
    // from null, so that case counts as no extensions.
    const std::string_view extensions = extensionText ? reinterpret_cast<const char*>(extensionText) : "";
    // The bits are added to those already stored, so a second set-up keeps what the first one
    // found.
    state.capabilities |= ParseCapabilityMask(extensions, kWGLExtensions, Zel::GetPrefBool("VAREnable", false),
                                              Zel::GetPrefBool("VBODisable", false));

    // One renderer's write-only buffers were slower than plain ones.
    if (state.capabilities & kCapNVVertexProgram) {
        const GLubyte* renderer = glGetString(GL_RENDERER);
        if (renderer && std::string_view(reinterpret_cast<const char*>(renderer)).find("GeForce3") !=
                            std::string_view::npos)
            DisableWriteOnlyVBO();
    }
    if (HasAnisotropicFiltering()) {
        float maximum = 0.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maximum);
        SetMaxAnisotropyFromDevice(maximum);
    }

    // One bit decides callbacks and program tail together. They must stay a pair, since the tail
    // fixes which texture coordinates carry the products that the fragment stage reads.
    const bool fragmentShading = (state.capabilities & kCapFragmentShading) != 0;
    const char* tail = fragmentShading ? kFragmentShadingTail : kTextureUnitTail;
    if (fragmentShading) {
        state.callbacks = {ShadingStageCallback, SetCombinerConstantFP0, SetCombinerConstantFP1};
    } else {
        state.callbacks = {FixedFunctionStageSetup, SetCombinerConstant0, SetCombinerConstant1};
    }
    state.bumpMapText = std::string(kBumpMapHead) + tail;
    state.skinnedBumpMapText = std::string(kSkinnedBumpMapHead) + tail;
    if (fragmentShading)
        AssignFragmentProgramNumbers();

    // The kind of pool is chosen only when none exists. A pool that outlived
    // ReleaseDeviceResources(false) keeps its kind, even if HasVertexBuffers would now answer
    // differently.
    if (!state.pool) {
        if (HasVertexBuffers())
            state.pool = std::make_unique<RequestPoolManagerVBO>();
        else
            state.pool = std::make_unique<RequestPoolManagerSys>();
    }
    state.pool->RestoreBuffers();
    return 1;
}

int InitDevice()
{
    return SetupDevice();
}

HDC RememberMainContext()
{
    DeviceState& state = State();
    state.mainContext = SDL_GL_GetCurrentContext();
    state.mainDeviceContext = wglGetCurrentDC();
    // A new GL context starts with texture 0 bound on each unit and unit 0 active, so the cache
    // goes back to that state; old names would describe another context.
    state.boundTextures.fill(0);
    state.currentUnit = 0;
    return state.mainDeviceContext;
}

HDC GetMainDeviceContext()
{
    return State().mainDeviceContext;
}

// Pass false when the device will be set up again: the pool object stays and SetupDevice calls
// RestoreBuffers on it. Pass true to destroy it, after which GetRequestPool returns null.
void ReleaseDeviceResources(bool deletePool)
{
    DeviceState& state = State();
    if (state.pool)
        state.pool->DropBuffers();
    if (state.mainDeviceContext) {
        ReleaseDC(nullptr, state.mainDeviceContext);
        // Cleared so that a second call does not release the same device context again.
        state.mainDeviceContext = nullptr;
    }
    if (deletePool)
        state.pool.reset();
}

void ResetDeviceForTest()
{
    DeviceState& state = State();
    state.pool.reset();
    state.capabilities = 0;
    state.callbacks = {};
    ResetCapabilityCachesForTest();
    ResetRenderOptionsForTest();
}

void SetCapabilityMaskForTest(std::uint32_t mask)
{
    State().capabilities = mask;
    // Answers worked out from the previous mask must not outlive it, so the caches are reset with
    // each replacement.
    ResetCapabilityCachesForTest();
}

// Null before the first SetupDevice and after the pool is deleted, so callers have to test it. The
// pool stays owned by the device state.
RequestPoolManager* GetRequestPool()
{
    return State().pool.get();
}

const ShadingCallbacks& GetShadingCallbacks()
{
    return State().callbacks;
}

// Calls the stage callback for stage 0 with no textures. Before SetupDevice the callback is null
// and nothing happens.
void ResetTextureStages()
{
    if (const StageSetupFunction stage = State().callbacks.stageSetup)
        stage(0, nullptr, nullptr, nullptr, nullptr);
}

// These two do nothing, yet they fill the callback slots, so code on the fixed-function path can
// call a constant setter without testing for null.
void SetCombinerConstant0(const Vector&, float) {}

void SetCombinerConstant1(const Vector&, float) {}

// Only the first texture is used. With a null one, unit 0 is still selected but its binding stays
// as it was.
void FixedFunctionStageSetup(int, CVorTexture* texture0, CVorTexture*, CVorTexture*, CVorTexture*)
{
    SelectTextureUnit(0);
    if (texture0)
        texture0->Bind();
}

const std::string& GetBumpMapProgramText()
{
    return State().bumpMapText;
}

const std::string& GetSkinnedBumpMapProgramText()
{
    return State().skinnedBumpMapText;
}

// Records a name without binding anything, so whoever calls glBindTexture directly has to keep
// this in step. Units outside the cache are ignored, and GetBoundTextureCache answers 0 for them.
void SetBoundTextureCache(int unit, std::uint32_t name)
{
    if (unit >= 0 && unit < kCachedTextureUnits)
        State().boundTextures[unit] = name;
}

std::uint32_t GetBoundTextureCache(int unit)
{
    return unit >= 0 && unit < kCachedTextureUnits ? State().boundTextures[unit] : 0;
}

// The unit is recorded even without multitexture, when no GL call is made.
void SelectTextureUnit(int unit)
{
    State().currentUnit = unit;
    if (HasMultitexture())
        glActiveTexture(GL_TEXTURE0 + unit);
}

// Writes the same field as SelectTextureUnit, so GetCurrentTextureUnit tells the unit last passed
// to either of them.
void SelectClientTextureUnit(int unit)
{
    State().currentUnit = unit;
    if (HasMultitexture())
        glClientActiveTextureARB(GL_TEXTURE0 + unit);
}

int GetCurrentTextureUnit()
{
    return State().currentUnit;
}

} // namespace GLRender
