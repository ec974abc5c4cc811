#include "render/models/MeshShadowFaces.h"

#include <algorithm>
#include <memory>

#include "render/models/Model.h"

bool HasCornersInside(const MeshFace& face, std::int32_t vertexCount)
{
    for (const std::int32_t vertex : face.vertexIndices)
        if (vertex < 0 || vertex >= vertexCount)
            return false;
    return true;
}

void BuildMeshShadowFaces(const MeshNode& node, std::int32_t vertexCount, MeshShadowFaces& layout)
{
    const std::uint32_t faceCount = node.faces.count;
    // Neighbours are named in 16 signed bits: none is 32768 or more.
    constexpr std::uint32_t kNamedFaces = 32768;
    const std::uint32_t noFace = std::min(faceCount, kNamedFaces);
    layout.noFace = static_cast<std::uint16_t>(noFace);
    layout.faces = node.faces.data;
    layout.faceCount = faceCount;
    layout.vertexCount = vertexCount;
    layout.normalX.resize(faceCount);
    layout.normalY.resize(faceCount);
    layout.normalZ.resize(faceCount);
    layout.distance.resize(faceCount);
    layout.neighbours.resize(faceCount);
    layout.outsideFaces.clear();
    for (std::uint32_t f = 0; f < faceCount; ++f) {
        const MeshFace& face = node.faces[f];
        layout.normalX[f] = face.normal.x;
        layout.normalY[f] = face.normal.y;
        layout.normalZ[f] = face.normal.z;
        layout.distance[f] = face.distance;
        for (std::size_t k = 0; k < 3; ++k) {
            // A negative neighbour, read unsigned, is past the faces too.
            const auto across = static_cast<std::uint32_t>(static_cast<std::int32_t>(face.adjacentFaces[k]));
            layout.neighbours[f][k] = static_cast<std::uint16_t>(across < noFace ? across : noFace);
        }
        if (!HasCornersInside(face, vertexCount))
            layout.outsideFaces.push_back(f);
    }
}

const MeshShadowFaces& GetMeshShadowFaces(const MeshNode& node, std::int32_t vertexCount)
{
    static MeshShadowFaces scratch;
    MeshShadowFaces* layout = &scratch;
    if (Model* model = GetNodeModel(&node)) {
        std::unique_ptr<MeshShadowFaces>& kept = model->shadowFaces[&node];
        if (!kept)
            kept = std::make_unique<MeshShadowFaces>();
        else if (kept->faces == node.faces.data && kept->faceCount == node.faces.count &&
                 kept->vertexCount == vertexCount)
            return *kept;
        layout = kept.get();
    }
    BuildMeshShadowFaces(node, vertexCount, *layout);
    return *layout;
}
