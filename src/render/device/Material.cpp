/*
 * Keeps one surface's textures by slot and its one or two blend passes, and turns them into GL
 * binds and blend state. SetTextures fills the first four slots, then reads the base texture's TXI
 * text, which can change pass 0 and note names for the bump and environment maps; those names
 * become textures in a last step. Slot changes go through Replace, which also offers the old
 * texture for release. At draw time the bind and blend methods only read this state, apart from
 * the process-wide alternate-texture switch. The punch-through name fragments are shared by all
 * materials too, and take effect when a base texture is set.
 */
#include "render/device/Material.h"

#include <cstdio>
#include <cstring>

#include "exobase/TextStream.h"
#include "platform/WinRuntime.h"
#include "platform/win32/MessageBoxes.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/models/Model.h"
#include "render/scene/Part.h"
#include "render/textures/SettingLineParsers.h"
#include "render/textures/Texture.h"

namespace {

// A blend code is a position in this table, so reordering the entries changes what stored codes
// mean.
constexpr GLenum kBlendFactors[] = {
    GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,           GL_ZERO,
    GL_SRC_COLOR, GL_DST_COLOR,           GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA,
};
constexpr std::uint32_t kBlendFactorCount = sizeof kBlendFactors / sizeof kBlendFactors[0];

constexpr UINT kSystemModal = 0x1000; // MB_SYSTEMMODAL

bool g_alternateTextures = true;

std::vector<std::string>& PunchThroughFragments()
{
    // Built on the first call, so the list is ready even if another file's static initialiser uses
    // it.
    static std::vector<std::string> fragments;
    return fragments;
}

// The comparison is case-sensitive: "NULL" counts as no name, while "null" is looked up as a
// texture.
bool IsUsableName(const char* name)
{
    return name != nullptr && *name != '\0' && std::strcmp(name, "NULL") != 0;
}

// The texture a name stands for: the shared null texture for no name, or
// for one the cache refuses.
CVorTexture* TextureFor(const char* name)
{
    CVorTexture* texture = IsUsableName(name) ? CVorTexture::Acquire(name) : nullptr;
    return texture ? texture : CVorTexture::GetNullTexture();
}

// Matches a fragment anywhere in the name, with case: "leaf" matches "oakleaf01" but not
// "OakLeaf01". The name must not be null.
bool IsPunchThroughName(const char* name)
{
    for (const std::string& fragment : PunchThroughFragments())
        if (std::strstr(name, fragment.c_str()) != nullptr)
            return true;
    return false;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsAdditive(std::uint32_t source, std::uint32_t destination)
{
    return source == Material::kBlendSourceAlpha && destination == Material::kBlendOne;
}

bool IsPunchThrough(std::uint32_t source, std::uint32_t destination)
{
    return source == Material::kBlendOne && destination == Material::kBlendZero;
}

} // namespace

// A code of 8 or more gives GL_ONE instead of reading past the table.
GLenum MaterialBlendFactor(std::uint32_t index)
{
    return index < kBlendFactorCount ? kBlendFactors[index] : GL_ONE;
}

void SetAlternateTextureSwitch(bool on)
{
    g_alternateTextures = on;
}

bool GetAlternateTextureSwitch()
{
    return g_alternateTextures;
}

// Replaces the whole list. " a, ,b" gives "a" and "b": blanks are trimmed at both ends and the
// middle piece, empty after trimming, is dropped. Materials already set up keep their blending,
// since the list is read only in ReadTxi.
void SetPunchThroughNameFragments(std::string_view commaSeparated)
{
    std::vector<std::string>& fragments = PunchThroughFragments();
    fragments.clear();
    while (!commaSeparated.empty()) {
        const std::size_t comma = commaSeparated.find(',');
        // Without a comma, find answers npos and substr takes the whole rest, so the last fragment
        // needs no comma after it.
        std::string_view fragment = commaSeparated.substr(0, comma);
        while (!fragment.empty() && IsBlank(fragment.front()))
            fragment.remove_prefix(1);
        while (!fragment.empty() && IsBlank(fragment.back()))
            fragment.remove_suffix(1);
        // An empty fragment would match every name.
        if (!fragment.empty())
            fragments.emplace_back(fragment);
        commaSeparated = comma == std::string_view::npos ? std::string_view() : commaSeparated.substr(comma + 1);
    }
}

const std::vector<std::string>& GetPunchThroughNameFragments()
{
    return PunchThroughFragments();
}

// Both lists start with one entry, and nothing here shrinks them below that, so pass 0 can be
// indexed without a check. The reserve lets SetSecondPass add its entry without a reallocation.
Material::Material() : m_sourceBlend{kBlendSourceAlpha}, m_destinationBlend{kBlendOneMinusSourceAlpha}
{
    m_sourceBlend.reserve(2);
    m_destinationBlend.reserve(2);
}

Material::~Material()
{
    ReleaseTextures();
}

void Material::ReleaseTextures()
{
    for (int slot = 0; slot < kTextureSlotCount; ++slot)
        Replace(slot, nullptr);
}

// Does no range check: callers pass a slot constant or an index they have tested. Setting the
// texture already held returns early, so a texture still in use here is not offered for release.
void Material::Replace(int slot, CVorTexture* texture)
{
    CVorTexture* previous = m_textures[slot].Get();
    if (previous == texture)
        return;
    // The slot must let go of the old texture first; otherwise the release test below would still
    // count this slot as a user.
    m_textures[slot].Set(texture);
    CVorTexture::ReleaseIfUnused(previous);
}

CVorTexture* Material::GetTexture(int slot) const
{
    return slot >= 0 && slot < kTextureSlotCount ? m_textures[slot].Get() : nullptr;
}

void Material::SetTexture(int slot, CVorTexture* texture)
{
    if (slot >= 0 && slot < kTextureSlotCount)
        Replace(slot, texture);
}

// Resizing both lists to 2 keeps pass 0 as it is. A repeated call overwrites pass 1 and adds no
// third pass.
void Material::SetSecondPass(std::uint32_t source, std::uint32_t destination)
{
    m_sourceBlend.resize(2, kBlendSourceAlpha);
    m_destinationBlend.resize(2, kBlendOneMinusSourceAlpha);
    m_sourceBlend[1] = source;
    m_destinationBlend[1] = destination;
}

std::uint32_t Material::GetSourceBlend(int pass) const
{
    return pass >= 0 && pass < GetPassCount() ? m_sourceBlend[pass] : kBlendSourceAlpha;
}

std::uint32_t Material::GetDestinationBlend(int pass) const
{
    return pass >= 0 && pass < GetPassCount() ? m_destinationBlend[pass] : kBlendOneMinusSourceAlpha;
}

void Material::SetPassZero(std::uint32_t source, std::uint32_t destination)
{
    m_sourceBlend[0] = source;
    m_destinationBlend[0] = destination;
}

void Material::SetTextures(const char* baseName, const char* secondName, const char* thirdName,
                           const char* fourthName)
{
    Replace(kBaseTexture, TextureFor(baseName));
    // The base texture must already be in its slot, because ReadTxi works on the slot. The shared
    // null texture is left out so that one material's TXI text is not attached to a texture others
    // share.
    if (IsUsableName(baseName) && !CVorTexture::IsNullTexture(GetTexture(kBaseTexture)))
        ReadTxi(baseName);
    Replace(kSecondTexture, TextureFor(secondName));
    Replace(kThirdTexture, TextureFor(thirdName));
    Replace(kFourthTexture, TextureFor(fourthName));
    // Comes last because the names it takes are only known once the TXI text has been parsed.
    TakePendingNames();
}

// Turns the names noted by ParseTxiLine into textures, then clears them so they don't carry over
// to the next SetTextures. An unusable name leaves its slot as it was.
void Material::TakePendingNames()
{
    const bool environmentMapPending = !m_pendingEnvironmentMap.empty();
    if (IsUsableName(m_pendingBumpMap.c_str()))
        Replace(kBumpMap, TextureFor(m_pendingBumpMap.c_str()));
    // The environment map's name wins over the bumpy-shiny one.
    for (const std::string* name : {&m_pendingBumpyShiny, &m_pendingEnvironmentMap}) {
        // The later list entry wins: with bumpy-shiny "a" and environment map "b", the slot holds
        // "a" briefly and ends with "b".
        if (!IsUsableName(name->c_str()))
            continue;
        Replace(kEnvironmentMap, TextureFor(name->c_str()));
        CVorTexture::SetPendingLoad(GetTexture(kEnvironmentMap), true);
    }
    m_pendingBumpMap.clear();
    m_pendingBumpyShiny.clear();
    m_pendingEnvironmentMap.clear();
    // Uses the flag taken before the names were cleared. It tests only for a non-empty name, so an
    // environment map named "NULL" still marks the base texture.
    if (environmentMapPending)
        CVorTexture::SetPendingLoad(GetTexture(kBaseTexture), true);
}

void Material::SetTexturesFromPart(Part* part)
{
    const ModelNode* node = part ? part->GetNode() : nullptr;
    if (node == nullptr)
        return;
    // The node's name fields need not end inside their bytes.
    const auto name = [](const char (&field)[32]) { return std::string(field, strnlen(field, sizeof field)); };
    if (node->IsKind(kNodeTriMesh)) {
        const auto& mesh = static_cast<const MeshNode&>(*node);
        // The temporary strings live until the call ends, so the pointers stay valid throughout
        // it. A node that is neither mesh nor emitter leaves the textures alone.
        SetTextures(name(mesh.texture0).c_str(), name(mesh.texture1).c_str(), nullptr, nullptr);
    } else if (node->IsKind(kNodeEmitter)) {
        SetTextures(name(static_cast<const EmitterNode&>(*node).texture).c_str(), nullptr, nullptr, nullptr);
    }
}

void Material::ReadTxi(const char* name)
{
    // Runs before the TXI text is parsed, so a "blending" line in the text overrides the choice
    // made from the name.
    if (IsPunchThroughName(name))
        SetPassZero(kBlendOne, kBlendZero);
    CVorTexture* base = GetTexture(kBaseTexture);
    // Text already held by the texture is parsed from there, and the txi resource is not opened
    // again.
    if (base->HasTXIText()) {
        const char* text = base->GetTXIText();
        const int length = base->GetTXITextLength();
        if (text != nullptr && length > 0)
            ParseTxiText(std::string_view(text, static_cast<std::size_t>(length)));
        return;
    }
    int sizeValue = 0;
    if (TextStream* stream = OpenTextStream(name, "txi", &sizeValue, 0)) {
        std::string text;
        while (const char* line = ReadTextLineFrom(stream))
            text += line;
        CloseTextStream(stream, sizeValue);
        if (!text.empty())
            base->SetTXIText(text.data(), static_cast<int>(text.size()));
        ParseTxiText(text);
    }
    // Reached whether or not a txi resource was opened, so a texture without one is marked as
    // well.
    base->SetTXITextStored(true);
}

// Splits at line feeds and drops leading blanks: "decal 1\n  blending additive" gives "decal 1"
// and "blending additive". A last line without a line feed is still parsed. Each line is copied
// because ParseTxiLine needs a terminated string.
void Material::ParseTxiText(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::size_t start = 0;
        while (start < line.size() && IsBlank(line[start]))
            ++start;
        ParseTxiLine(line.c_str() + start);
    }
}

// The first matching key ends the chain, and a line with no known key is ignored. Texture keys
// only note a name; no slot changes until TakePendingNames. An unknown blending word leaves pass 0
// unchanged.
void Material::ParseTxiLine(const char* line)
{
    using SettingLine::ValueAfter;
    const char* value = nullptr;
    if ((value = ValueAfter(line, "bumpmaptexture"))) {
        SettingLine::ParseWord(value, m_pendingBumpMap, kMaxTextureNameLength);
    } else if ((value = ValueAfter(line, "bumpyshinytexture"))) {
        SettingLine::ParseWord(value, m_pendingBumpyShiny, kMaxTextureNameLength);
    } else if ((value = ValueAfter(line, "envmaptexture"))) {
        SettingLine::ParseWord(value, m_pendingEnvironmentMap, kMaxTextureNameLength);
    } else if ((value = ValueAfter(line, "blending"))) {
        // The blending word compares with case.
        std::string word;
        if (!SettingLine::ParseWord(value, word, kMaxTextureNameLength))
            return;
        if (word == "additive")
            SetPassZero(kBlendSourceAlpha, kBlendOne);
        else if (word == "punchthrough")
            SetPassZero(kBlendOne, kBlendZero);
    } else if ((value = ValueAfter(line, "decal"))) {
        bool decal = m_decal != 0;
        SettingLine::ParseBool(value, decal);
        m_decal = decal ? 1 : 0;
    } else if ((value = ValueAfter(line, "renderbmlmtype"))) {
        SettingLine::ParseIntOrBool(value, m_bumpMapLightmapType);
    } else if ((value = ValueAfter(line, "wateralpha"))) {
        SettingLine::ParseFloat(value, m_waterAlpha);
    }
}

std::uint32_t Material::BindSlot(int slot, bool allowAlternate)
{
    // The null texture stands in for a missing one, so it must exist.
    CVorTexture::GetNullTexture();
    CVorTexture* alternate = GetTexture(kAlternateBaseTexture);
    // The alternate replaces the slot's texture only if the caller allows it, the switch is on and
    // the alternate slot is filled.
    CVorTexture* bound = allowAlternate && g_alternateTextures && alternate ? alternate : GetTexture(slot);
    if (bound == nullptr)
        bound = CVorTexture::GetNullTexture();
    bound->Bind();
    // Answers the id of the slot's own texture, even when the alternate was the one bound.
    return CVorTexture::GetGLTextureId(GetTexture(slot));
}

std::uint32_t Material::BindBaseTexture()
{
    return BindSlot(kBaseTexture, true);
}

std::uint32_t Material::BindSecondTexture()
{
    return BindSlot(kSecondTexture, false);
}

std::uint32_t Material::GetBaseTextureId() const
{
    return CVorTexture::GetGLTextureId(GetTexture(kBaseTexture));
}

// A pass out of range changes no GL state. The alpha test is switched off first and comes back on
// only for punch-through.
void Material::ApplyPassBlend(int pass)
{
    if (pass < 0 || pass >= GetPassCount())
        return;
    const std::uint32_t source = m_sourceBlend[pass];
    const std::uint32_t destination = m_destinationBlend[pass];
    glDisable(GL_ALPHA_TEST);
    glBlendFunc(MaterialBlendFactor(source), MaterialBlendFactor(destination));
    // Additive surfaces must not write depth, or they would hide things behind them that are drawn
    // later. The mask is set either way, so an earlier additive pass doesn't leave depth writes
    // off.
    glDepthMask(IsAdditive(source, destination) ? GL_FALSE : GL_TRUE);
    if (IsPunchThrough(source, destination)) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, kPunchThroughAlphaReference);
    } else {
        glAlphaFunc(GL_GREATER, 0.0f);
    }
}

// Sets the factors and alpha reference of pass 0 only; the depth mask and the alpha-test switch
// stay as the caller left them.
void Material::ApplyBlend()
{
    const std::uint32_t source = m_sourceBlend[0];
    const std::uint32_t destination = m_destinationBlend[0];
    glBlendFunc(MaterialBlendFactor(source), MaterialBlendFactor(destination));
    glAlphaFunc(GL_GREATER, IsPunchThrough(source, destination) ? kPunchThroughAlphaReference : 0.0f);
}

// Answers 1 when the bump map may stay and 0 when there is none or it was rejected. Rejecting
// empties the slot, so the next call answers 0 without showing the message again.
int Material::ValidateBumpMap()
{
    CVorTexture* bumpMap = GetTexture(kBumpMap);
    if (bumpMap == nullptr)
        return 0;
    // A texture that isn't loaded yet can't be judged, so it passes for now and a later call tests
    // it.
    if (!bumpMap->IsLoaded() || bumpMap->IsBumpMap())
        return 1;
    char text[96];
    const char* name = bumpMap->GetName();
    std::snprintf(text, sizeof text, "Invalid bumpmap: %s.tga", name ? name : "");
    MessageBoxA(nullptr, text, "Invalid Bumpmap!", MB_OK | MB_ICONEXCLAMATION | kSystemModal);
    Replace(kBumpMap, nullptr);
    return 0;
}

int Material::IsSpecularBumpMap() const
{
    const CVorTexture* bumpMap = GetTexture(kBumpMap);
    return bumpMap != nullptr && bumpMap->IsSpecularBumpMap() ? 1 : 0;
}

int Material::IsEnvMapCube() const
{
    const CVorTexture* environment = GetTexture(kEnvironmentMap);
    return environment != nullptr && environment->IsCubeMap() ? 1 : 0;
}

// Testing for null alone isn't enough: TextureFor puts the shared null texture in the slot when
// the cache refuses a name.
int Material::HasUsableEnvMap() const
{
    const CVorTexture* environment = GetTexture(kEnvironmentMap);
    return environment != nullptr && !CVorTexture::IsNullTexture(environment) && !environment->IsMissing() ? 1 : 0;
}

// An empty or null-texture base slot is first filled from baseName; without that name, or if
// acquiring fails, nothing changes.
void Material::ApplyLayeredTexture(const char* data, const char* layerName, const char* baseName,
                                   const std::int32_t* values, int count)
{
    CVorTexture* base = GetTexture(kBaseTexture);
    if (base == nullptr || CVorTexture::IsNullTexture(base)) {
        if (baseName == nullptr)
            return;
        CVorTexture* acquired = CVorTexture::Acquire(baseName, data);
        if (acquired == nullptr)
            return;
        Replace(kBaseTexture, acquired);
        base = acquired;
    }
    const bool noLayer = layerName == nullptr || *layerName == '\0';
    // With no layer name only the values are set. Otherwise the file is changed first, and the
    // values follow only if that answers non-zero.
    if (noLayer || CVorTexture::ChangeFile(base, nullptr, layerName, data, values, count) != 0)
        CVorTexture::SetLayerValues(base, layerName, values, count);
}

// A real base texture stays in its slot and is changed in place. Otherwise a new one is acquired,
// which needs data; if that fails, the slot keeps what it had.
void Material::ReplaceBaseTexture(const char* name, const char* data)
{
    CVorTexture* base = GetTexture(kBaseTexture);
    if (base != nullptr && !CVorTexture::IsNullTexture(base)) {
        CVorTexture::ChangeFile(base, name, data, nullptr, nullptr, 0);
        return;
    }
    if (data == nullptr)
        return;
    if (CVorTexture* acquired = CVorTexture::Acquire(name, data))
        Replace(kBaseTexture, acquired);
}

void Material::SetDownsampleMax(int maximum)
{
    // The longest text fits: 14 characters of key and blank, up to 11 for the number and the
    // terminator make 26 of 32 bytes.
    char line[32];
    std::snprintf(line, sizeof line, "downsamplemax %d", maximum);
    CVorTexture::ApplyTXILine(GetTexture(kBaseTexture), line);
}
