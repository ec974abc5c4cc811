// The renderer's device side: free functions over process-wide state that
// every drawing part of the engine goes through. The set-up run after each
// new GL context turns the extension string into a capability mask, installs
// the shading callbacks, assembles the two vertex-program texts and makes or
// refills the one buffer pool; the capability queries and render options
// answer from the mask; the draw helpers submit vertices from pool requests
// or client memory; the device-class tests say what the device can afford.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "platform/WinTypes.h"
#include "render/device/RequestPool.h"

class CExoTimeSource;
class CVorTexture;
struct MEMORYSTATUS;

namespace GLRender {

// One bit per recognised extension.
enum CapabilityBit : std::uint32_t {
    kCapBgra = 0x1,
    kCapMultitexture = 0x2,
    kCapTextureEnvCombine = 0x4,
    kCapRegisterCombiners = 0x8,
    kCapTextureCubeMap = 0x10,
    kCapFogCoord = 0x20,
    kCapSecondaryColor = 0x40,
    kCapNVVertexProgram = 0x80,
    kCapAnisotropic = 0x100,
    kCapTextureShader = 0x400,
    kCapVertexArrayRange = 0x800,
    kCapVertexArrayObject = 0x1000,
    kCapFence = 0x2000,
    kCapTextureCompression = 0x4000,
    kCapS3tc = 0x8000,
    kCapPNTriangles = 0x10000,
    kCapCompiledVertexArray = 0x20000,
    kCapFramebufferObject = 0x40000,
    kCapGenerateMipmap = 0x80000,
    kCapFragmentShading = 0x100000,
    kCapVertexProgram = 0x200000,
    kCapVertexBufferObject = 0x400000,
    kCapRegisterCombiners2 = 0x800000,
    kCapStencilTwoSide = 0x01000000,
    kCapTextureRectangle = 0x02000000,
    kCapBufferRegion = 0x04000000,
    kCapMultisample = 0x08000000,
    kCapSwapControl = 0x10000000,
    kCapDepthTexture = 0x20000000,
    kCapFragmentProgram = 0x40000000,
};

// The window-system extension string this platform reports.
constexpr const char* kWGLExtensions = "WGL_EXT_swap_control";

// The mask the extension strings give: names match whole blank-separated
// tokens only; the three vertex-array names count only with varEnable, the
// buffer-object name not with vboDisable.
std::uint32_t ParseCapabilityMask(std::string_view extensions, std::string_view wglExtensions, bool varEnable,
                                  bool vboDisable);
// The mask so far: bits are only ever added, across every set-up.
std::uint32_t GetCapabilityMask();

// ---------------------------------------------------------------------------
// Set-up and teardown

// Run after every new window context: capabilities, shading path, program
// texts, the pool (made once, its buffers restored). Answers 1.
int SetupDevice();
// Records the current GL context and device context as the main ones,
// clears the bound-texture cache and selects unit 0; answers the device
// context.
HDC RememberMainContext();
HDC GetMainDeviceContext();
// Forgets the mask, the pool and the cached answers (tests only).
void ResetDeviceForTest();
// The mask as given, the cached answers forgotten (tests only: a device with
// or without a capability).
void SetCapabilityMaskForTest(std::uint32_t mask);
// Drops the pool's buffers, releases the main device context and, with
// deletePool, the pool itself.
void ReleaseDeviceResources(bool deletePool);
// The set-up's own name as the options layer calls it.
int InitDevice();

// The shading callbacks the mesh renderers and render passes call.
using StageSetupFunction = void (*)(int kind, CVorTexture* texture0, CVorTexture* texture1, CVorTexture* texture2,
                                    CVorTexture* texture3);
using CombinerConstantFunction = void (*)(const Vector& colour, float alpha);
struct ShadingCallbacks {
    StageSetupFunction stageSetup = nullptr;
    CombinerConstantFunction combinerConstant0 = nullptr;
    CombinerConstantFunction combinerConstant1 = nullptr;
};
const ShadingCallbacks& GetShadingCallbacks();

// The fixed-function path's combiner constants: they do nothing here.
void SetCombinerConstant0(const Vector& colour, float alpha);
void SetCombinerConstant1(const Vector& colour, float alpha);
// Back to the plain texture stages: stage 0 of the installed callback.
void ResetTextureStages();
// The fixed-function path's stage set-up: binds texture 0 on unit 0.
void FixedFunctionStageSetup(int kind, CVorTexture* texture0, CVorTexture* texture1, CVorTexture* texture2,
                             CVorTexture* texture3);

// The bump-map and skinned bump-map vertex-program texts of the last set-up
// (empty before it).
const std::string& GetBumpMapProgramText();
const std::string& GetSkinnedBumpMapProgramText();

// ---------------------------------------------------------------------------
// Bound-texture cache and texture units

constexpr int kCachedTextureUnits = 6;
void SetBoundTextureCache(int unit, std::uint32_t name);
std::uint32_t GetBoundTextureCache(int unit);
// Selects a unit for glActiveTexture or glClientActiveTexture: stores its
// index and calls the GL only with multitexture.
void SelectTextureUnit(int unit);
void SelectClientTextureUnit(int unit);
int GetCurrentTextureUnit();

// The engine's enumeration tables: primitive kinds 0-9 and render states
// 0-11 (0 for an index outside them).
GLenum PrimitiveEnum(int kind);
GLenum RenderStateEnum(int index);
void EnableRenderState(int index);
void DisableRenderState(int index);

// ---------------------------------------------------------------------------
// Drawing

// Vertices of 24 bytes: position, colour bytes, texture coordinate.
struct ColouredTexturedVertex {
    float position[3];
    std::uint8_t colour[4];
    float texCoord[2];
};
static_assert(sizeof(ColouredTexturedVertex) == 24);
// Vertices of 20 bytes: position, texture coordinate.
struct TexturedVertex {
    float position[3];
    float texCoord[2];
};
static_assert(sizeof(TexturedVertex) == 20);
// Vertices of 16 bytes: position, colour bytes.
struct ColouredVertex {
    float position[3];
    std::uint8_t colour[4];
};
static_assert(sizeof(ColouredVertex) == 16);
// A walkmesh face as the face list draws it.
struct WalkFace {
    Vector normal;
    std::int32_t material = 0;
    std::int16_t vertices[3] = {0, 0, 0};
};

void DrawRequestVertices(int primitiveKind, RequestHandle request, std::int32_t count);
void DrawRequestQuads(RequestHandle request, std::int32_t vertexCount);
void DrawTexturedQuads(const TexturedVertex* vertices, std::int32_t vertexCount);
// Quads of four coloured, textured vertices each (the GUI's batched images).
void DrawQuadVertices(const ColouredTexturedVertex* vertices, std::int32_t vertexCount);
void DrawColouredVertices(int primitiveKind, const ColouredVertex* vertices, std::int32_t count);
// Faces whose indices pass the positions or whose material passes the
// colour table are skipped.
void DrawFaceList(const WalkFace* faces, std::int32_t faceCount, const float* positions, std::int32_t positionCount,
                  const std::uint32_t* colours, std::int32_t colourCount);
void DrawDebugCircle(const float* centre, const float* colour, bool billboard, float radius, float scale);
void DrawIndexed(int primitiveKind, std::int32_t indexCount, std::int32_t firstIndex, RequestHandle indices);
void SetVertexPointer(GLsizei stride, std::uint32_t offset, RequestHandle request);
void SetNormalPointer(GLsizei stride, std::uint32_t offset, RequestHandle request);
void SetTexCoordPointer(GLsizei stride, std::uint32_t offset, RequestHandle request);
void SetColorPointer(GLsizei stride, std::uint32_t offset, RequestHandle request);

// What the mesh arrays read of a mesh's vertex layout.
struct MeshLayout {
    std::int32_t stride = 0;
    std::int32_t positionOffset = 0;
    std::int32_t normalOffset = 0;
    std::int32_t colourOffset = 0;
    std::int32_t texCoordOffsets[4] = {0, 0, 0, 0};
    std::int32_t tangentOffset = 0;
    // Skinned meshes only.
    bool skinned = false;
    std::int32_t weightOffset = 0;
    std::int32_t boneIndexOffset = 0;
};
void SetTexCoordPointers(RequestHandle request, const MeshLayout& layout, std::uint32_t base);
void SetTexCoordPointersSwapped(RequestHandle request, const MeshLayout& layout, std::uint32_t base);
// Every array the flags ask for; answers 4.
int SetMeshArrays(std::uint32_t flags, RequestHandle request, const MeshLayout& layout, std::uint32_t base);
RequestHandle CreateEmptyVertexRequest();
void SetCameraView(const Vector& position, const Quaternion& orientation);
void Begin2D();
void End2D();
// A copy of count RGB triples in a free record; answers its index.
std::int32_t RegisterColorTable(std::int32_t count, const float* triples);
std::int32_t GetColorTableCapacity();
// Draws every listed outline quad as a line loop.
void DrawOutlineQuads();
const std::vector<RequestHandle>& GetOutlineQuads();

// ---------------------------------------------------------------------------
// Capability queries

bool HasMultitexture();
bool HasNVVertexProgram();
bool HasVertexBuffers();
bool HasVertexPrograms();
bool HasFragmentProgram();
bool HasFragmentShading();
bool HasFragmentPrograms();
bool CanDoBumpMapping();
bool HasShaderPath();
bool HasAdvancedShading();
bool HasAdvancedShaderPath();
bool HasDepthTexturePath();
bool HasShadowTexturePath();
bool HasFramebufferShading();
bool HasFourUnitShading();
bool HasCubeMapMultitexture();
bool HasAnisotropicFiltering();
bool HasAutoMipmap();
bool HasTextureCompression();
bool HasStencilTwoSide();
bool HasMultisample();
bool HasSwapControl();
std::int32_t GetStencilBits();
std::int32_t GetStencilMask();
bool IsFrameBufferEffectsSupported();
bool QueryAlwaysFalse();
bool HasPbufferEffects();
bool HasSoftShadowPbuffer();
bool HasTextureRectangleTarget();
bool MarkPbufferQueries();
// Compressed (DXT) textures upload: the entry points decode them.
inline bool HasCompressedTextures()
{
    return true;
}
// The scene's names for the same services.
inline void DrawDebugLines()
{
    DrawOutlineQuads();
}
inline std::int32_t GetShadowStencilRef()
{
    // The scene clears the stencil to this value before its shadow volumes.
    return GetStencilMask();
}
// Forgets every cached answer (tests only: the engine computes each once).
void ResetCapabilityCachesForTest();
// Answers the advanced-shading query (and the advanced shader path with it)
// as given until the caches are reset (tests only).
void SetAdvancedShadingForTest(bool on);

// ---------------------------------------------------------------------------
// Render options

struct RenderOptions {
    std::int32_t shadows = 1;
    std::int32_t softShadows = 1;
    std::int32_t softShadowsAllowed = 1;
    std::int32_t grass = 1;
    std::int32_t frameBuffer = 1;
    std::uint8_t screenOverlay = 0;
    float screenOverlayStrength = 0.98f;
    std::uint8_t saturationEffect = 0;
    std::uint8_t scanNoise = 0;
    float modulation[3] = {1.0f, 1.0f, 1.0f};
    float saturation = 0.0f;
    std::uint8_t verticalSync = 1;
    std::int32_t antialiasSamples = 0;
    std::int32_t previousAntialiasSamples = -1;
    std::int32_t anisotropy = 1;
    std::int32_t acceptedAnisotropy = 0;
    float maxAnisotropy = 16.0f;
    std::uint8_t writeOnlyVBO = 1;
    std::uint32_t packedColour = 0;
};
const RenderOptions& GetRenderOptions();
// The set-up's reading of the device's anisotropy limit.
void SetMaxAnisotropyFromDevice(float maximum);
// Back to the start values (tests only).
void ResetRenderOptionsForTest();

void EnableShadows();
void DisableShadows();
void EnableSoftShadows();
void DisableSoftShadows();
void AllowSoftShadows();
void EnableGrass();
void DisableGrass();
void EnableFrameBufferEffects();
void DisableFrameBufferEffects();
void EnableScreenOverlay();
void DisableScreenOverlay();
void SetScreenOverlayStrength(float strength);
void EnableSaturationEffect();
void DisableSaturationEffect();
void EnableScanNoise();
void DisableScanNoise();
void SetColourModulation(float red, float green, float blue, float saturation);
std::int32_t GetMaxAnisotropy();
std::int32_t SetAnisotropy(std::int32_t level);
void SetVSync(bool on);
std::int32_t SetAntialiasSamples(std::int32_t samples);
bool IsAntialiasSampleCountValid(std::int32_t samples);
const char* GetRendererIdText();
// Clamped to 0..1, then 255 x value truncated, red in the low byte.
void SetPackedColour(float red, float green, float blue, float alpha);
// Applies the "Graphics Options" keys of the settings file.
void ApplyGraphicsSettings();

// The available physical memory in KB, as the frame's housekeeping last
// read it (at most a second ago while frames run).
float GetAvailableMemoryKB();
// Where the housekeeping reads the time and the memory status: the
// platform's clock and query, or a test's own. Either way the next
// housekeeping reads the memory again.
using MemoryStatusQuery = SIZE_T (*)(MEMORYSTATUS*);
void SetHousekeepingSources(const CExoTimeSource& clock, MemoryStatusQuery query);
void UseSystemHousekeepingSources();

// ---------------------------------------------------------------------------
// Device-class tests

bool IsRetinaTabletScreen();
bool IsGammaSupported();
bool AreShadowsSupported();
// Soft shadows need a pixel-buffer path this renderer does not have.
bool AreSoftShadowsSupported();
// Whether the device draws grass: the same rule, with a cache of its own.
bool IsGrassSupported();
bool IsSaturationEffectOn();
void ScaleToRetinaTabletSize(std::int32_t& width, std::int32_t& height);
void ResetDeviceClassCacheForTest();

} // namespace GLRender

void DisableWriteOnlyVBO();
void EnableWriteOnlyVBO();

// Once per frame (main loop, client frame, GUI screens): memory statistics
// and the texture cache's service, whose answer it returns.
int RenderFrameHousekeeping();

// Outline quads: rectangles drawn as lines over the scene. Corners are four
// 3-float points; the handle is listed until released.
GLRender::RequestHandle CreateQuadVertexRequest(const float* corners, std::uint32_t colour);
void ReleaseQuadVertexRequest(GLRender::RequestHandle handle);
