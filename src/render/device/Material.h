// What a mesh part, an emitter or a GUI image draws with: up to seven
// texture references, the blending of each pass, and the few settings the
// base texture's TXI text gives it (bump and environment maps, blending,
// decal, bump-map lightmap type, water alpha). Blending keywords become GL
// blend factors with depth writes and alpha testing to match; an unusable
// bump map is reported to the user once and dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/gles1/GLES2Functions.h"
#include "render/scene/SafePointer.h"

class CVorTexture;
class Part;

class Material {
public:
    enum TextureSlot {
        kBaseTexture,
        kSecondTexture,
        kThirdTexture,
        kFourthTexture,
        kBumpMap,
        // Named by "bumpyshinytexture" or "envmaptexture".
        kEnvironmentMap,
        // Set by callers; bound in place of the base while the alternate
        // texture switch is on.
        kAlternateBaseTexture,
        kTextureSlotCount
    };

    // Indices into the blend-factor table.
    static constexpr std::uint32_t kBlendSourceAlpha = 0;
    static constexpr std::uint32_t kBlendOneMinusSourceAlpha = 1;
    static constexpr std::uint32_t kBlendOne = 2;
    static constexpr std::uint32_t kBlendZero = 3;
    // Punch-through draws opaque where alpha passes this reference.
    static constexpr float kPunchThroughAlphaReference = 0.35f;

    // One pass of ordinary alpha blending, lightmap type 1, water alpha 1.
    Material();
    ~Material();
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // Unlinks every reference and lets each texture go that nothing else
    // refers to.
    void ReleaseTextures();
    // The four textures by name (absent, empty or "NULL": the null
    // texture), with the base texture's TXI read between the base and the
    // others; bump and environment maps named there replace theirs.
    void SetTextures(const char* baseName, const char* secondName, const char* thirdName, const char* fourthName);
    // A mesh part's first and second texture names (its node's "texture0"
    // and "texture1"), an emitter's texture as the base; any other part
    // changes nothing.
    void SetTexturesFromPart(Part* part);
    void SetFromPart(Part* part) { SetTexturesFromPart(part); }

    // Binds the base texture (the alternate while the switch is on and it
    // is set) on the current unit and answers the base texture's GL name.
    std::uint32_t BindBaseTexture();
    std::uint32_t BindSecondTexture();
    std::uint32_t GetBaseTextureId() const;

    // The pass's blend factors, depth writes off for additive blending, and
    // the alpha test on (GL_GREATER 0.35) only for punch-through.
    void ApplyPassBlend(int pass);
    void ApplyPassState(int pass) { ApplyPassBlend(pass); }
    // Pass 0's factors and alpha reference alone, for GUI images.
    void ApplyBlend();

    // 1 while the bump map is not read yet or is usable; an unusable one is
    // reported in a message box, dropped, and 0 answered; 0 without one.
    int ValidateBumpMap();
    int IsSpecularBumpMap() const;
    int IsEnvMapCube() const;
    int HasUsableEnvMap() const;
    int AlwaysFalseQuery() const { return 0; }

    // A layered base texture: the base named baseName when the material has
    // none, then the layer values when the layer name is empty or the base
    // could be pointed at it.
    void ApplyLayeredTexture(const char* data, const char* layerName, const char* baseName,
                             const std::int32_t* values, int count);
    // Points the base texture at another name and data.
    void ReplaceBaseTexture(const char* name, const char* data);
    void SetDownsampleMax(int maximum);

    // The material keywords of the base texture's TXI text (kept with the
    // texture, else read from "name.txi").
    void ReadTxi(const char* name);
    void ParseTxiLine(const char* line);

    CVorTexture* GetTexture(int slot) const;
    void SetTexture(int slot, CVorTexture* texture);
    int GetPassCount() const { return static_cast<int>(m_sourceBlend.size()); }
    // Exactly two passes, the first kept and the second blending with the
    // indices given (an overlay drawn over the material).
    void SetSecondPass(std::uint32_t source, std::uint32_t destination);
    std::uint32_t GetSourceBlend(int pass) const;
    std::uint32_t GetDestinationBlend(int pass) const;
    bool IsDecal() const { return m_decal != 0; }
    std::int32_t GetBumpMapLightmapType() const { return m_bumpMapLightmapType; }
    float GetWaterAlpha() const { return m_waterAlpha; }

private:
    // Replaces a reference, letting the earlier texture go when nothing
    // else refers to it.
    void Replace(int slot, CVorTexture* texture);
    void SetPassZero(std::uint32_t source, std::uint32_t destination);
    void TakePendingNames();
    void ParseTxiText(std::string_view text);
    std::uint32_t BindSlot(int slot, bool allowAlternate);

    SafePointer<CVorTexture> m_textures[kTextureSlotCount];
    std::string m_pendingBumpMap;
    std::string m_pendingBumpyShiny;
    std::string m_pendingEnvironmentMap;
    std::vector<std::uint32_t> m_sourceBlend;
    std::vector<std::uint32_t> m_destinationBlend;
    std::uint8_t m_decal = 0;
    std::int32_t m_bumpMapLightmapType = 1;
    float m_waterAlpha = 1.0f;
};

// The GL factor of a blend index (GL_ONE for an index past the table).
GLenum MaterialBlendFactor(std::uint32_t index);

// The mesh renderer's alternate-texture switch (initially on).
void SetAlternateTextureSwitch(bool on);
bool GetAlternateTextureSwitch();

// Base texture names containing one of these fragments draw punch-through
// whatever their TXI says; the settings file's "Graphics Options" key
// "Punch-Through Textures" lists them, separated by commas (none by
// default).
void SetPunchThroughNameFragments(std::string_view commaSeparated);
const std::vector<std::string>& GetPunchThroughNameFragments();
