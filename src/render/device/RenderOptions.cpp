/*
 * Answers what the graphics device can do and holds the user's graphics options. Capability
 * questions test bits of the device's capability mask, and most of them keep their first answer in
 * a cache inside one shared state object. The same object holds the render options, which the
 * small setters change and ApplyGraphicsSettings fills from the settings file. Some setters
 * consult the capabilities first and refuse what the device lacks. The per-frame housekeeping at
 * the end refreshes a free-memory figure and then services the texture cache.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "exobase/CExoClock.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/CExoText.h"
#include "platform/win32/KernelServices.h"
#include "render/device/GLRender.h"
#include "render/device/Material.h"
#include "render/device/WGL.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/textures/TextureLoading.h"

namespace GLRender {

namespace {

// Fixed settings of this engine: vertex and fragment programs on, shader
// level 2.
constexpr bool kVertexProgramsEnabled = true;
constexpr bool kFragmentProgramsAllowed = true;
// Level 0 or below closes the shader path, level 1 closes it where fragment shading exists, and
// level 2 is the least that opens the advanced path.
constexpr int kShaderLevel = 2;

constexpr const char* kGraphicsSection = "Graphics Options";

// The free-memory query is a system call that costs more than drawing a
// whole menu, and its figure only feeds a statistics line: the frame's
// housekeeping reads it again once a second.
constexpr std::uint32_t kMemoryFigureMilliseconds = 1000;

// Each entry is an index into OptionState::cache, so kCachedQueryCount must stay last to size the
// array. Most slots hold 0 or 1; kStencilBits and kStencilMask hold numbers.
enum CachedQuery {
    kMultitexture,
    kNVVertexProgram,
    kVertexBuffers,
    kVertexPrograms,
    kFragmentPrograms,
    kVertexProgramBump,
    kAdvancedShading,
    kDepthTexturePath,
    kShadowTexturePath,
    kFramebufferShading,
    kFourUnitShading,
    kCubeMapMultitexture,
    kAnisotropic,
    kAutoMipmap,
    kTextureCompression,
    kStencilTwoSide,
    kMultisample,
    kStencilBits,
    kStencilMask,
    kCachedQueryCount
};

struct OptionState {
    RenderOptions options;
    std::int32_t cache[kCachedQueryCount];
    bool pbufferEffectsAsked = false;
    bool softShadowPbufferAsked = false;
    bool textureRectangleAsked = false;
    float availableMemoryKB = 0.0f;
    bool memoryFigureRead = false;
    std::uint32_t memoryFigureTick = 0;
    const CExoTimeSource* housekeepingClock = &GetPlatformTimeSource();
    MemoryStatusQuery memoryStatusQuery = &GlobalMemoryStatus;
    char idText[10] = {};

    // -1 means not asked yet. Zero could not serve, because it is a valid cached "no" and a valid
    // stencil bit count.
    OptionState() { std::fill(std::begin(cache), std::end(cache), -1); }
};

OptionState& Options()
{
    // Built on the first call, so code that runs during static initialisation can use it too.
    static OptionState state;
    return state;
}

bool Has(std::uint32_t bits)
{
    // Several bits may be passed at once, and the answer is yes only if the mask holds them all;
    // one missing bit makes it no.
    return (GetCapabilityMask() & bits) == bits;
}

// Computes the answer once and keeps it for the rest of the run.
template <typename Formula>
bool Cached(CachedQuery query, Formula formula)
{
    // A formula may ask other cached questions, as the shadow path does with the depth texture
    // path. The reference stays good because the array never moves and each formula fills a
    // different slot. An answer taken before a capability bit is set stays "no" until the cache is
    // reset.
    std::int32_t& slot = Options().cache[query];
    if (slot == -1)
        slot = formula() ? 1 : 0;
    return slot == 1;
}

bool Basics()
{
    return Has(kCapBgra | kCapMultitexture | kCapRegisterCombiners | kCapTextureCubeMap | kCapVertexProgram);
}

bool VertexProgramCached()
{
    return Cached(kVertexProgramBump, [] { return Has(kCapVertexProgram); });
}

// The engine's enumeration entry 12 holds 0, which every integer query
// answers 0 for.
GLint QueryEntryTwelve()
{
    return 0;
}

} // namespace

bool HasMultitexture()
{
    return Cached(kMultitexture, [] { return Has(kCapMultitexture); });
}

bool HasNVVertexProgram()
{
    return Cached(kNVVertexProgram, [] { return Has(kCapNVVertexProgram); });
}

bool HasVertexBuffers()
{
    return Cached(kVertexBuffers, [] { return Has(kCapVertexBufferObject); });
}

bool HasVertexPrograms()
{
    return Cached(kVertexPrograms, [] { return Has(kCapVertexProgram) && kVertexProgramsEnabled; });
}

bool HasFragmentProgram()
{
    return Has(kCapFragmentProgram);
}

bool HasFragmentShading()
{
    // Not cached, unlike HasFragmentPrograms, which freezes this same answer at its first call.
    return Has(kCapFragmentShading) && kFragmentProgramsAllowed;
}

bool HasFragmentPrograms()
{
    return Cached(kFragmentPrograms, [] { return HasFragmentShading(); });
}

bool CanDoBumpMapping()
{
    // Two routes lead to yes: the full basic set with register combiners, or vertex programs
    // together with fragment shading.
    return Basics() ||
           (VertexProgramCached() && kVertexProgramsEnabled && Has(kCapFragmentShading) && kFragmentProgramsAllowed);
}

bool HasShaderPath()
{
    // At shader level 2 neither test holds, so the answer is that of CanDoBumpMapping.
    if (kShaderLevel <= 0 || (kShaderLevel == 1 && HasFragmentShading()))
        return false;
    return CanDoBumpMapping();
}

bool HasAdvancedShading()
{
    return Cached(kAdvancedShading, [] {
        return (Basics() && Has(kCapTextureShader)) ||
               (kVertexProgramsEnabled && kFragmentProgramsAllowed &&
                Has(kCapBgra | kCapMultitexture | kCapTextureCubeMap | kCapVertexProgram | kCapFragmentShading));
    });
}

bool HasAdvancedShaderPath()
{
    return kShaderLevel >= 2 && HasAdvancedShading();
}

bool HasDepthTexturePath()
{
    // Depth textures matter only to devices with fragment shading: without it the answer is yes,
    // with it the depth texture bit decides.
    return Cached(kDepthTexturePath,
                  [] { return !Has(kCapFragmentShading) || !kFragmentProgramsAllowed || Has(kCapDepthTexture); });
}

bool HasShadowTexturePath()
{
    return Cached(kShadowTexturePath, [] {
        if (kShaderLevel <= 0 || (kShaderLevel == 1 && HasFragmentShading()))
            return false;
        if (!Basics() && !(Has(kCapVertexProgram) && HasFragmentShading()))
            return false;
        // The enumeration entry answers 0, and 0 > 1 is false, so a device without fragment
        // shading gets no shadow texture path.
        return HasFragmentShading() ? HasDepthTexturePath() : QueryEntryTwelve() > 1;
    });
}

bool HasFramebufferShading()
{
    return Cached(kFramebufferShading, [] {
        return Has(kCapFramebufferObject | kCapFragmentShading | kCapVertexProgram) && HasDepthTexturePath();
    });
}

bool HasFourUnitShading()
{
    return Cached(kFourUnitShading, [] {
        if (!HasShaderPath())
            return HasFragmentShading();
        if (HasFragmentShading())
            return true;
        // Reached only with a shader path but no fragment shading; 0 >= 8 is false, so the whole
        // formula comes out equal to HasFragmentShading.
        return QueryEntryTwelve() >= 8;
    });
}

bool HasCubeMapMultitexture()
{
    return Cached(kCubeMapMultitexture, [] { return Has(kCapTextureCubeMap | kCapMultitexture); });
}

bool HasAnisotropicFiltering()
{
    return Cached(kAnisotropic, [] { return Has(kCapAnisotropic); });
}

bool HasAutoMipmap()
{
    // Automatic mipmaps are used only on devices that lack fragment shading, even if the
    // generate-mipmap bit is set.
    return Cached(kAutoMipmap, [] { return Has(kCapGenerateMipmap) && !Has(kCapFragmentShading); });
}

bool HasTextureCompression()
{
    return Cached(kTextureCompression, [] { return Has(kCapTextureCompression | kCapS3tc); });
}

bool HasStencilTwoSide()
{
    return Cached(kStencilTwoSide, [] { return Has(kCapStencilTwoSide); });
}

bool HasMultisample()
{
    return Cached(kMultisample, [] { return Has(kCapMultisample); });
}

bool HasSwapControl()
{
    return Has(kCapSwapControl);
}

std::int32_t GetStencilBits()
{
    std::int32_t& slot = Options().cache[kStencilBits];
    if (slot == -1) {
        // Starts at 0 so that a query that writes nothing is cached as no stencil. The first call
        // needs a current GL context.
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        slot = bits;
    }
    return slot;
}

std::int32_t GetStencilMask()
{
    const std::int32_t bits = GetStencilBits();
    // Leaves before the shift below, which with 0 bits would shift by -1 and be undefined.
    if (bits <= 0)
        return 0;
    std::int32_t& slot = Options().cache[kStencilMask];
    // Sets all bits below the top one: 8 stencil bits give (1 << 7) - 1 = 127, and 1 bit gives 0.
    // The cap at 31 keeps the shift inside a signed 32-bit value.
    if (slot == -1)
        slot = (1 << (std::min(bits, 31) - 1)) - 1;
    return slot;
}

bool IsFrameBufferEffectsSupported()
{
    return false;
}

bool QueryAlwaysFalse()
{
    return false;
}

bool HasPbufferEffects()
{
    // The answer is fixed; the call only records that the question was asked.
    Options().pbufferEffectsAsked = true;
    return false;
}

bool HasSoftShadowPbuffer()
{
    Options().softShadowPbufferAsked = true;
    return false;
}

bool HasTextureRectangleTarget()
{
    Options().textureRectangleAsked = true;
    return false;
}

bool MarkPbufferQueries()
{
    Options().pbufferEffectsAsked = true;
    Options().softShadowPbufferAsked = true;
    return false;
}

void ResetCapabilityCachesForTest()
{
    std::fill(std::begin(Options().cache), std::end(Options().cache), -1);
}

void SetAdvancedShadingForTest(bool on)
{
    Options().cache[kAdvancedShading] = on ? 1 : 0;
}

const RenderOptions& GetRenderOptions()
{
    return Options().options;
}

void ResetRenderOptionsForTest()
{
    Options().options = RenderOptions{};
}

void SetMaxAnisotropyFromDevice(float maximum)
{
    // Infinity, NaN and values below 1 are ignored, and the earlier maximum stays.
    if (std::isfinite(maximum) && maximum >= 1.0f)
        Options().options.maxAnisotropy = maximum;
}

void EnableShadows()
{
    Options().options.shadows = 1;
}

void DisableShadows()
{
    Options().options.shadows = 0;
    // Soft shadows never stay on without shadows: this switches both off, and EnableSoftShadows
    // switches both on.
    Options().options.softShadows = 0;
}

void EnableSoftShadows()
{
    Options().options.softShadows = 1;
    Options().options.shadows = 1;
}

void DisableSoftShadows()
{
    Options().options.softShadows = 0;
}

void AllowSoftShadows()
{
    Options().options.softShadowsAllowed = 1;
    // Allowing soft shadows also turns them off, so they must be enabled after this call, not
    // before.
    Options().options.softShadows = 0;
}

void EnableGrass()
{
    Options().options.grass = 1;
}

void DisableGrass()
{
    Options().options.grass = 0;
}

void EnableFrameBufferEffects()
{
    Options().options.frameBuffer = 1;
}

void DisableFrameBufferEffects()
{
    Options().options.frameBuffer = 0;
}

void EnableScreenOverlay()
{
    Options().options.screenOverlay = 1;
}

void DisableScreenOverlay()
{
    Options().options.screenOverlay = 0;
}

void SetScreenOverlayStrength(float strength)
{
    Options().options.screenOverlayStrength = strength;
}

void EnableSaturationEffect()
{
    Options().options.saturationEffect = 1;
}

void DisableSaturationEffect()
{
    Options().options.saturationEffect = 0;
}

void EnableScanNoise()
{
    Options().options.scanNoise = 1;
}

void DisableScanNoise()
{
    Options().options.scanNoise = 0;
}

void SetColourModulation(float red, float green, float blue, float saturation)
{
    RenderOptions& options = Options().options;
    options.modulation[0] = red;
    options.modulation[1] = green;
    options.modulation[2] = blue;
    options.saturation = saturation;
}

std::int32_t GetMaxAnisotropy()
{
    return static_cast<std::int32_t>(Options().options.maxAnisotropy);
}

std::int32_t SetAnisotropy(std::int32_t level)
{
    RenderOptions& options = Options().options;
    // A refused level changes nothing, and the caller gets back the last accepted one. With a
    // maximum of 8, asking for 16 after 4 answers 4.
    if (HasAnisotropicFiltering() && options.maxAnisotropy >= static_cast<float>(level)) {
        options.anisotropy = level;
        options.acceptedAnisotropy = level;
    }
    return options.acceptedAnisotropy;
}

void SetVSync(bool on)
{
    if (!HasSwapControl())
        return;
    wglSwapIntervalEXT(on ? 1 : 0);
    Options().options.verticalSync = on ? 1 : 0;
}

std::int32_t SetAntialiasSamples(std::int32_t samples)
{
    if (samples < 0)
        return 0;
    // Zero samples is accepted on every device; 1 to 7 need multisampling. The result is 1 for
    // accepted and 0 for refused, not a sample count.
    if (samples > 0 && (samples > 7 || !HasMultisample()))
        return 0;
    RenderOptions& options = Options().options;
    options.previousAntialiasSamples = options.antialiasSamples;
    options.antialiasSamples = samples;
    return 1;
}

bool IsAntialiasSampleCountValid(std::int32_t samples)
{
    return samples >= 0 && (samples == 0 || (HasMultisample() && samples < 8));
}

const char* GetRendererIdText()
{
    char* text = Options().idText;
    // Nine characters and the terminating zero fill the ten-byte buffer exactly. The pointer
    // returned refers to shared state, so callers must not free it.
    std::memcpy(text, "QVPC 0027", 10);
    return text;
}

void SetPackedColour(float red, float green, float blue, float alpha)
{
    const auto channel = [](float value) {
        // NaN is caught first because clamp would pass it through, and converting it to an integer
        // is undefined. The conversion truncates, so 0.5 becomes 127.
        const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
        return static_cast<std::uint32_t>(255.0f * clamped);
    };
    // Red takes the lowest byte and alpha the highest: red 1, green 0.5, blue 0, alpha 1 gives
    // 0xFF007FFF.
    Options().options.packedColour =
        channel(red) | (channel(green) << 8) | (channel(blue) << 16) | (channel(alpha) << 24);
}

void ApplyGraphicsSettings()
{
    CExoSettingsFile settings;
    const auto read = [&settings](const char* key, std::int32_t* value) {
        CExoText text;
        if (!settings.ReadEntry(text, kSettingsFileName, kGraphicsSection, key))
            return false;
        *value = text.ToInt();
        return true;
    };
    // Shared by all the reads below. A missing key returns false before the value is looked at, so
    // the option keeps its setting and no number left from an earlier key is used.
    std::int32_t value = 0;
    if (read("Shadows", &value))
        value != 0 ? EnableShadows() : DisableShadows();
    // Must come before "Soft Shadows", since allowing them clears the switch that key sets. Only
    // the value 1 counts here.
    if (read("AllowSoftShadows", &value) && value == 1)
        AllowSoftShadows();
    // A nonzero value here turns shadows back on even when "Shadows" was 0.
    if (read("Soft Shadows", &value))
        value != 0 ? EnableSoftShadows() : DisableSoftShadows();
    if (read("Grass", &value))
        value != 0 ? EnableGrass() : DisableGrass();
    if (read("Frame Buffer", &value))
        value != 0 ? EnableFrameBufferEffects() : DisableFrameBufferEffects();
    if (read("V-Sync", &value)) {
        // Recorded first because SetVSync returns without storing anything when the device has no
        // swap control.
        Options().options.verticalSync = value != 0 ? 1 : 0;
        SetVSync(value != 0);
    }
    // Only 1 disables; any other number, 2 included, enables.
    if (read("Disable Write-Only VBO", &value))
        value == 1 ? DisableWriteOnlyVBO() : EnableWriteOnlyVBO();
    CExoText fragments;
    if (settings.ReadEntry(fragments, kSettingsFileName, kGraphicsSection, "Punch-Through Textures"))
        SetPunchThroughNameFragments(fragments.GetChars());
}

float GetAvailableMemoryKB()
{
    return Options().availableMemoryKB;
}

void SetHousekeepingSources(const CExoTimeSource& clock, MemoryStatusQuery query)
{
    // Only the address is kept, so the clock must outlive its use here.
    Options().housekeepingClock = &clock;
    Options().memoryStatusQuery = query;
    // Forces a fresh reading next time, since a tick from the earlier clock cannot be compared
    // with the new one.
    Options().memoryFigureRead = false;
}

void UseSystemHousekeepingSources()
{
    SetHousekeepingSources(GetPlatformTimeSource(), &GlobalMemoryStatus);
}

namespace {

// Reads the free memory at the first housekeeping and then once its
// interval has passed; the tick count wraps, the difference does not.
void RefreshAvailableMemory()
{
    OptionState& state = Options();
    const std::uint32_t now = state.housekeepingClock->GetTickCount();
    // With a last reading at 0xFFFFFF00 and now at 0x100, the unsigned difference is 512, so the
    // figure is kept for this frame.
    if (state.memoryFigureRead && now - state.memoryFigureTick < kMemoryFigureMilliseconds)
        return;
    MEMORYSTATUS status{};
    state.memoryStatusQuery(&status);
    state.availableMemoryKB = static_cast<float>(status.dwAvailPhys) / 1024.0f;
    state.memoryFigureRead = true;
    state.memoryFigureTick = now;
}

} // namespace

} // namespace GLRender

void DisableWriteOnlyVBO()
{
    // The switch is kept for the settings; no buffer operation reads it.
    GLRender::Options().options.writeOnlyVBO = 0;
}

void EnableWriteOnlyVBO()
{
    GLRender::Options().options.writeOnlyVBO = 1;
}

int RenderFrameHousekeeping()
{
    // Kept for the main loop's statistics line.
    GLRender::RefreshAvailableMemory();
    // The result is the texture cache's own; the memory figure is fetched separately through
    // GetAvailableMemoryKB.
    return ServiceTextureCache();
}
