// How a placed model looks without touching the shared model: the gob's
// operations that swap, layer, reload and limit its meshes' textures, set
// the override texture the meshes take as their environment map, and lay an
// overlay over every material as a second pass.
#include <algorithm>
#include <cstring>
#include <string>

#include "exobase/TextStream.h"
#include "platform/WinRuntime.h"
#include "render/device/Material.h"
#include "render/models/Model.h"
#include "render/models/TextValueParsers.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/PartTriMesh.h"
#include "render/textures/Texture.h"

namespace {

// The operations walk the part tree from the gob's root, or from a named part, and apply one
// change to each material or mesh found. Replacing or layering base textures then marks them
// pending if an override texture is set, and marks the summary dirty. Textures are acquired by
// name, handed to their holders and then offered to ReleaseIfUnused, so that order matters.
// SetOverlayTexture raises the flag that ClearOverlayTexture checks.
constexpr int kMaxLayerValues = 256;

std::vector<std::int32_t> LayerTable(int count, const std::uint16_t* values)
{
    // A null pointer keeps 0 values, which makes the range below empty; a count of -5 also keeps
    // 0, and 300 keeps 256.
    const int kept = values != nullptr ? std::clamp(count, 0, kMaxLayerValues) : 0;
    return std::vector<std::int32_t>(values, values + kept);
}

// Lists every mesh part in visiting order. Meshes that share a material are each listed, unlike in
// CollectMaterials.
std::vector<PartTriMesh*> CollectMeshParts(Part* root)
{
    std::vector<PartTriMesh*> meshes;
    VisitPartTree(root, [&meshes](Part* part) {
        if (PartTriMesh* mesh = part->AsTriMesh())
            meshes.push_back(mesh);
    });
    return meshes;
}

// The overlay's blending from its texture info: the last "blending" line's
// word, when it is one of the two the overlay knows.
void ScanOverlayBlending(const std::string& text, std::uint32_t& source, std::uint32_t& destination)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text; start then passes the size
        // and ends the loop.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const char* value = MatchKeyword(SkipBlanks(line.c_str()), "blending");
        if (value == nullptr)
            continue;
        std::string word;
        ParseString(value, word);
        // An unknown word leaves the pair as it stands, so "additive" followed by a line with
        // another word stays additive.
        if (word == "additive") {
            source = Material::kBlendSourceAlpha;
            destination = Material::kBlendOne;
        } else if (word == "punchthrough") {
            source = Material::kBlendOne;
            destination = Material::kBlendZero;
        }
    }
}

// The texture's info text: kept with it, else read from "name.txi" and
// kept. False when it has none (a kept empty text included: the texture
// cache keeps what it found, nothing at all among it).
bool ReadTextureInfo(CVorTexture* texture, const char* name, std::string& text)
{
    if (texture->HasTXIText()) {
        // A negative length becomes 0 before the cast, which would otherwise turn it into a huge
        // size.
        text.assign(texture->GetTXIText(), static_cast<std::size_t>(std::max(texture->GetTXITextLength(), 0)));
        return !text.empty();
    }
    int sizeValue = 0;
    TextStream* stream = OpenTextStream(name, ".txi", &sizeValue, 0);
    if (stream == nullptr)
        return false;
    while (const char* line = ReadTextLineFrom(stream))
        text += line;
    CloseTextStream(stream, sizeValue);
    // Stored on the texture, so the next call takes the branch above and opens no file. When no
    // file is found nothing is stored, and the next call looks again.
    texture->SetTXIText(text.c_str(), static_cast<int>(text.size()));
    texture->SetTXITextStored(true);
    return true;
}

} // namespace

std::vector<Material*> Gob::CollectMaterials(Part* from) const
{
    std::vector<Material*> materials;
    VisitPartTree(from, [&materials](Part* part) {
        Material* material = part->material.get();
        // Each material is kept once, in the order first met, so parts sharing one do not have a
        // change applied twice. The pointers are borrowed from the parts.
        if (material != nullptr && std::find(materials.begin(), materials.end(), material) == materials.end())
            materials.push_back(material);
    });
    return materials;
}

void Gob::MarkBaseTexturesPending(const std::vector<Material*>& materials) const
{
    if (m_overrideTexture.Get() == nullptr)
        return;
    for (Material* material : materials)
        CVorTexture::SetPendingLoad(material->GetTexture(Material::kBaseTexture), true);
}

int Gob::ReplaceTexture(const char* name, const char* data)
{
    const std::vector<Material*> materials = CollectMaterials(m_root);
    const bool named = name != nullptr && name[0] != '\0';
    for (Material* material : materials)
        material->ReplaceBaseTexture(named ? name : nullptr, data);
    // Without a name the materials have still been given the data, but the result is 0 and neither
    // the pending mark nor the summary changes.
    if (!named)
        return 0;
    MarkBaseTexturesPending(materials);
    m_summaryDirty = 1;
    return 1;
}

int Gob::ApplyLayeredTexture(const char* name, const char* layeredName, int count, const std::uint16_t* values)
{
    const std::vector<std::int32_t> table = LayerTable(count, values);
    const char* data = name != nullptr && name[0] != '\0' ? name : nullptr;
    std::vector<Material*> materials;
    // Goes by mesh rather than by distinct material because each call needs the name of the mesh's
    // own node.
    for (PartTriMesh* mesh : CollectMeshParts(m_root)) {
        mesh->material->ApplyLayeredTexture(data, layeredName, GetNodeName(mesh->node), table.data(),
                                            static_cast<int>(table.size()));
        materials.push_back(mesh->material.get());
    }
    MarkBaseTexturesPending(materials);
    m_summaryDirty = 1;
    return 1;
}

int Gob::ApplyLayeredTextureToPart(const char* partName, const char* layeredName, int count,
                                   const std::uint16_t* values)
{
    Part* part = FindPartInTree(m_root, partName);
    if (part == nullptr)
        return 0;
    const std::vector<std::int32_t> table = LayerTable(count, values);
    // Covers the named part and everything below it; all these materials are given partName, not
    // their own nodes' names.
    const std::vector<Material*> materials = CollectMaterials(part);
    for (Material* material : materials)
        material->ApplyLayeredTexture(nullptr, layeredName, partName, table.data(), static_cast<int>(table.size()));
    MarkBaseTexturesPending(materials);
    m_summaryDirty = 1;
    return 1;
}

int Gob::ReloadMaterials()
{
    // Gives each mesh's material its node's own texture0 through the nameless form of
    // ReplaceBaseTexture; meshes without a node are left alone.
    for (PartTriMesh* mesh : CollectMeshParts(m_root))
        if (const MeshNode* node = mesh->GetMeshNode())
            mesh->material->ReplaceBaseTexture(nullptr, node->texture0);
    return 1;
}

int Gob::SetTextureDownsampleMax(int n)
{
    if (n == m_downsampleMax)
        return 0;
    m_downsampleMax = static_cast<std::uint8_t>(n);
    int changed = 0;
    for (PartTriMesh* mesh : CollectMeshParts(m_root)) {
        const MeshNode* node = mesh->GetMeshNode();
        // An empty name or "NULL" means the mesh has no texture of its own, so it is neither
        // limited nor counted. The comparison is bounded by the array's size.
        if (node == nullptr || node->texture0[0] == '\0' || std::strncmp(node->texture0, "NULL", sizeof node->texture0) == 0)
            continue;
        mesh->material->SetDownsampleMax(n);
        // Counts meshes, not materials: two meshes sharing one material add 2.
        ++changed;
    }
    return changed;
}

int Gob::ReloadTexture(const char* name, const char* data)
{
    if (name == nullptr)
        return 0;
    std::vector<CVorTexture*> found;
    for (PartTriMesh* mesh : CollectMeshParts(m_root)) {
        CVorTexture* base = mesh->material->GetTexture(Material::kBaseTexture);
        const CVorTextureBasic* image = base != nullptr ? base->Resolve()->GetData() : nullptr;
        // Only a texture whose pixel data is present can match; the names are compared without
        // regard to case.
        if (image == nullptr || image->GetPixelData() == nullptr || _stricmp(image->GetName(), name) != 0)
            continue;
        // Textures are compared by what they resolve to, so two that lead to the same one are
        // reloaded once.
        if (std::none_of(found.begin(), found.end(),
                         [base](CVorTexture* listed) { return listed->Resolve() == base->Resolve(); }))
            found.push_back(base);
    }
    // Reloading waits until the walk is over, so it cannot affect which names match.
    for (CVorTexture* texture : found)
        CVorTexture::ReloadTXI(texture, data != nullptr ? data : name);
    return found.empty() ? 0 : 1;
}

int Gob::SetOverrideTexture(const char* name)
{
    CVorTexture* texture = CVorTexture::Acquire(name != nullptr && name[0] != '\0' ? name : "NULL");
    if (texture == nullptr)
        return 0;
    // A missing texture is turned down before the gob is touched, so the old override stays in
    // place.
    if (texture->IsMissing()) {
        CVorTexture::ReleaseIfUnused(texture);
        return 0;
    }
    CVorTexture* previous = m_overrideTexture.Get();
    m_overrideTexture.Set(texture);
    // The old texture is offered for release only after Set has replaced it, and not at all when
    // the same one was set again.
    if (previous != texture)
        CVorTexture::ReleaseIfUnused(previous);
    // Must follow Set, since marking does nothing while there is no override texture.
    MarkBaseTexturesPending(CollectMaterials(m_root));
    return 1;
}

void Gob::SetOverlayTexture(const char* name, float value)
{
    // Raised before anything can fail, so ClearOverlayTexture does its work even after an overlay
    // that was not applied.
    m_overlayActive = 1;
    CVorTexture* texture = CVorTexture::Acquire(name);
    if (texture == nullptr)
        return;
    std::string text;
    if (!ReadTextureInfo(texture, name, text)) {
        // Nothing to lay over: the reference is not kept.
        CVorTexture::ReleaseIfUnused(texture);
        return;
    }
    // Ordinary alpha blending holds unless the info text names another kind.
    std::uint32_t source = Material::kBlendSourceAlpha;
    std::uint32_t destination = Material::kBlendOneMinusSourceAlpha;
    ScanOverlayBlending(text, source, destination);
    for (Material* material : CollectMaterials(m_root)) {
        material->SetTexture(Material::kFourthTexture, texture);
        material->SetSecondPass(source, destination);
    }
    // Comes after the materials have been given the texture; with no materials in the tree,
    // nothing here has taken it.
    CVorTexture::ReleaseIfUnused(texture);
    m_overlayValue = value;
}

void Gob::ClearOverlayTexture()
{
    if (m_overlayActive == 0)
        return;
    m_overlayActive = 0;
    for (Material* material : CollectMaterials(m_root))
        material->SetTexture(Material::kFourthTexture, nullptr);
    m_overlayValue = 0.0f;
}
