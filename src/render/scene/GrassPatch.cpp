#include "render/scene/GrassPatch.h"

#include <cmath>
#include <numeric>

#include "render/models/Model.h"
#include "render/scene/PartTriMesh.h"
#include "render/textures/Texture.h"

namespace {

std::vector<GrassAreaType>& AreaTypes()
{
    static std::vector<GrassAreaType> types;
    return types;
}

// Surface materials are 0 .. 31: the walk-mesh surface mask has a bit each.
constexpr int kMaxAreaTypes = 32;

} // namespace

namespace GLRender {

void SetGrassAreaType(int index, const GrassAreaType& settings)
{
    if (index < 0 || index >= kMaxAreaTypes)
        return;
    auto& types = AreaTypes();
    if (static_cast<int>(types.size()) <= index)
        types.resize(static_cast<std::size_t>(index) + 1);
    GrassAreaType& type = types[static_cast<std::size_t>(index)];
    type = settings;
    const float sum = std::accumulate(type.quadrantProbabilities.begin(), type.quadrantProbabilities.end(), 0.0f);
    if (sum != 1.0f && sum > 0.0f && std::isfinite(sum))
        for (float& p : type.quadrantProbabilities)
            p /= sum;
    type.inUse = true;
}

void ClearGrassAreaTypes()
{
    AreaTypes().clear();
}

bool IsGrassAreaType(int index)
{
    return GetGrassAreaType(index) != nullptr;
}

const GrassAreaType* GetGrassAreaType(int index)
{
    const auto& types = AreaTypes();
    if (index < 0 || index >= static_cast<int>(types.size()) || !types[static_cast<std::size_t>(index)].inUse)
        return nullptr;
    return &types[static_cast<std::size_t>(index)];
}

} // namespace GLRender

GrassPatch::~GrassPatch()
{
    CVorTexture* texture = m_texture.Get();
    m_texture.Clear();
    CVorTexture::ReleaseIfUnused(texture);
}

void GrassPatch::AddFace(const MeshFace& face, PartTriMesh* part, const MeshNode& node)
{
    const GrassAreaType* type = GLRender::GetGrassAreaType(face.surfaceId);
    if (type == nullptr || part == nullptr || node.vertexPositions == nullptr)
        return;
    if (m_areaType == -1) {
        m_areaType = face.surfaceId;
        CVorTexture* previous = m_texture.Get();
        m_texture.Set(CVorTexture::Acquire(type->textureName.c_str()));
        if (previous != m_texture.Get())
            CVorTexture::ReleaseIfUnused(previous);
    }

    Vector position;
    Quaternion orientation;
    part->GetWorldTransform(position, orientation);
    FaceEntry entry;
    for (int k = 0; k < 3; ++k) {
        const std::int16_t index = face.vertexIndices[k];
        if (index < 0 || index >= node.vertexCount)
            return;
        entry.corners[static_cast<std::size_t>(k)] = RotateVector(orientation, node.vertexPositions[index]) + position;
    }
    const auto& [p0, p1, p2] = entry.corners;
    const float area = CrossProduct(p1 - p0, p2 - p1).Magnitude() * 0.5f;
    const float quads = area * type->density;
    // A face too small for one quad adds nothing; a huge one is not grown.
    if (!(quads >= 1.0f) || quads > static_cast<float>(1 << 20))
        return;
    entry.quads = static_cast<std::int32_t>(quads);
    entry.face = &face;
    entry.part = part;

    if (node.lightMapped != 0)
        m_flags |= kLightmapped;
    else if (part->extraBuffer != GLRender::kNoRequest && (m_flags & kLightmapped) == 0)
        m_flags |= kVertexColoured;

    m_faces.push_back(entry);
    m_totalQuads += entry.quads;
    if ((m_flags & kBoundsStarted) == 0) {
        m_boundsMin = m_boundsMax = p0;
        m_flags |= kBoundsStarted;
    }
    for (const Vector& corner : entry.corners) {
        m_boundsMin = MinVector(m_boundsMin, corner);
        m_boundsMax = MaxVector(m_boundsMax, corner);
    }
    m_centre = (m_boundsMin + m_boundsMax) * 0.5f;
}

void GrassPatch::ComputeBoundingSphere()
{
    m_centre = (m_boundsMin + m_boundsMax) * 0.5f;
    m_radius = Distance(m_boundsMax, m_boundsMin) * 0.5f;
}

namespace {

float g_grassRange = 900.0f;

} // namespace

float GetGrassRange()
{
    return g_grassRange;
}

void SetGrassRange(float squaredRange)
{
    g_grassRange = squaredRange;
}
