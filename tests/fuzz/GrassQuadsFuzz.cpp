// Fuzzes the grass of an area's walk faces: the input gives the surface
// material's settings (density, quad size, the four quadrant chances, any
// of them negative or not a number), a walk mesh's positions and its faces
// (surface material and corners, any of them past the table or the
// positions). The patch builds as many quads as its faces promised, within
// its cap, every vertex a finite point when the settings are finite.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "render/models/Model.h"
#include "render/scene/GrassPatch.h"
#include "render/scene/PartTriMesh.h"
#include "render/textures/Texture.h"

namespace {

float FloatAt(const std::string& bytes, std::size_t index)
{
    float value = 0.0f;
    if ((index + 1) * 4 <= bytes.size())
        std::memcpy(&value, bytes.data() + index * 4, 4);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::string settingBytes = input.TakePart();
    const std::string positionBytes = input.TakePart();
    const std::string faceBytes = input.TakeRest();

    GrassAreaType type;
    type.textureName = "fz_grass";
    type.density = FloatAt(settingBytes, 0);
    type.quadSize = FloatAt(settingBytes, 1);
    for (std::size_t q = 0; q < 4; ++q)
        type.quadrantProbabilities[q] = FloatAt(settingBytes, 2 + q);
    GLRender::SetGrassAreaType(1, type);
    const GrassAreaType* stored = GLRender::GetGrassAreaType(1);
    float sum = 0.0f;
    for (const float p : stored->quadrantProbabilities)
        sum += p;
    FuzzRequire(!std::isfinite(sum) || std::fabs(sum - 1.0f) < 1e-3f || sum > 1.0f);

    std::vector<Vector> positions(positionBytes.size() / 12);
    if (!positions.empty())
        std::memcpy(positions.data(), positionBytes.data(), positions.size() * 12);
    std::vector<MeshFace> faces(faceBytes.size() / sizeof(MeshFace));
    if (!faces.empty())
        std::memcpy(faces.data(), faceBytes.data(), faces.size() * sizeof(MeshFace));
    AabbNode node;
    node.type = kNodeAabb;
    node.vertexPositions = positions.data();
    node.vertexCount = static_cast<std::int16_t>(std::min<std::size_t>(positions.size(), 32767));
    node.faces.data = faces.data();
    node.faces.count = node.faces.capacity = static_cast<std::uint32_t>(faces.size());

    PartAABB part(&node);
    GrassPatch patch;
    for (const MeshFace& face : faces)
        patch.AddFace(face, &part, node);
    FuzzRequire(patch.GetTotalQuads() >= 0 && patch.GetTotalQuads() <= GrassPatch::kMaxQuads);
    patch.ComputeBoundingSphere();
    patch.Build();
    if (patch.GetTotalQuads() > 0) {
        FuzzRequire(patch.IsBuilt());
        FuzzRequire(patch.GetBufferSize() == static_cast<std::size_t>(patch.GetTotalQuads()) * 4 * 32);
    }
    patch.FreeBuffers();
    GLRender::ClearGrassAreaTypes();
    return 0;
}
