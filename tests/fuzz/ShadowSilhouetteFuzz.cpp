// Fuzzes the silhouette search and the shadow volume's vertices and strip:
// the input gives a mesh (a vertex count, positions, then 32-byte face
// records of plane, surface, neighbours and corners, any of them out of
// range) and the light's place. Every edge must join two vertices of the
// mesh and every index of the strip name a vertex of the volume.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "render/device/ShadowVolumes.h"
#include "render/models/Model.h"
#include "render/scene/ShadowVolume.h"

namespace {

float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) && std::fabs(value) < 1e6f ? value : fallback;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::int32_t vertexCount = input.TakeByte();
    const std::string positionBytes = input.TakePart();
    const std::string lightBytes = input.TakePart();
    const std::string faceBytes = input.TakeRest();

    std::vector<Vector> positions(static_cast<std::size_t>(vertexCount));
    for (std::size_t i = 0; i < positions.size() && (i + 1) * 12 <= positionBytes.size(); ++i) {
        float xyz[3];
        std::memcpy(xyz, positionBytes.data() + i * 12, 12);
        positions[i] = {FiniteOr(xyz[0], 0), FiniteOr(xyz[1], 0), FiniteOr(xyz[2], 0)};
    }
    float light[3] = {0, 0, 10};
    if (lightBytes.size() >= 12)
        std::memcpy(light, lightBytes.data(), 12);
    const Vector lightPosition{FiniteOr(light[0], 0), FiniteOr(light[1], 0), FiniteOr(light[2], 10)};

    std::vector<MeshFace> faces(faceBytes.size() / sizeof(MeshFace));
    if (!faces.empty())
        std::memcpy(faces.data(), faceBytes.data(), faces.size() * sizeof(MeshFace));
    MeshNode node;
    node.faces.data = faces.data();
    node.faces.count = node.faces.capacity = static_cast<std::uint32_t>(faces.size());
    node.vertexCount = static_cast<std::int16_t>(vertexCount);

    const std::int32_t edges = FindShadowSilhouette(node, lightPosition, vertexCount);
    for (const GLRender::ShadowEdge& edge : GLRender::ShadowSilhouetteEdges())
        FuzzRequire(edge.first < static_cast<std::uint32_t>(vertexCount) &&
                    edge.second < static_cast<std::uint32_t>(vertexCount));
    if (edges == 0)
        return 0;
    const Plane clip{{0, 0, 1}, -1.0f};
    const std::int32_t k = GLRender::BuildShadowVolumeVertices(lightPosition, 20.0f, clip, {}, lightPosition * 2.0f,
                                                               vertexCount, positions.data());
    FuzzRequire(k >= 1 && k <= vertexCount);
    const std::size_t indices = GLRender::BuildShadowVolumeIndices(k, edges);
    FuzzRequire(indices == 6 * static_cast<std::size_t>(edges));
    for (const std::uint16_t index : GLRender::GetShadowVolumeIndices())
        FuzzRequire(index < 2 * k + 2);
    return 0;
}
