/*
 * Lays out a mesh's faces in flat arrays: plane components, the neighbour across each edge, the
 * faces with corners outside the vertex range, and two bounds on how far each face's plane differs
 * from its neighbours'. GetMeshShadowFaces is the way in and calls BuildMeshShadowFaces when it
 * has no layout matching the node's face array and vertex count. The build fills the planes and
 * neighbours first, since SpreadFacings reads them back to work out the bounds. A layout is kept
 * in the node's model, or in one shared scratch object when the node has no model.
 */
#include "render/models/MeshShadowFaces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "render/models/Model.h"

bool HasCornersInside(const MeshFace& face, std::int32_t vertexCount)
{
    for (const std::int32_t vertex : face.vertexIndices)
        if (vertex < 0 || vertex >= vertexCount)
            return false;
    return true;
}

namespace {

constexpr float kInfinite = std::numeric_limits<float>::infinity();

// The spreads of the layout's faces, once their neighbours are known.
void SpreadFacings(const MeshNode& node, MeshShadowFaces& layout)
{
    // A centre that is not finite would spoil every offset below, so the zero vector stands in.
    const Vector origin = node.averagePoint.IsFinite() ? node.averagePoint : Vector{};
    layout.origin = origin;
    layout.longestNormal = 0.0f;
    layout.largestOffset = 0.0f;
    // The plane's value at the origin: normal (0, 0, 1) with distance -5 and origin (0, 0, 4)
    // gives -1.
    const auto offset = [&](const MeshFace& face) { return face.distance + DotProduct(face.normal, origin); };
    for (std::uint32_t f = 0; f < layout.faceCount; ++f) {
        const MeshFace& face = node.faces[f];
        if (face.normal.IsFinite() && std::isfinite(face.distance)) {
            layout.longestNormal = std::max(layout.longestNormal, face.normal.Magnitude());
            layout.largestOffset = std::max(layout.largestOffset, std::fabs(face.distance));
        }
        float normalSpread = 0.0f;
        float offsetSpread = 0.0f;
        for (const std::uint16_t across : layout.neighbours[f]) {
            if (across == layout.noFace || !HasCornersInside(node.faces[across], layout.vertexCount)) {
                // Infinity survives the later max calls, so one missing or unusable neighbour
                // leaves the face without a finite bound.
                normalSpread = kInfinite;
                continue;
            }
            const MeshFace& other = node.faces[across];
            normalSpread = std::max(normalSpread, (face.normal - other.normal).Magnitude());
            offsetSpread = std::max(offsetSpread, std::fabs(offset(face) - offset(other)));
        }
        // A spread that is not a number (from planes that are not) makes
        // the face's bound one too, and a bound that is not a number keeps
        // the face searched.
        layout.normalSpread[f] = normalSpread;
        layout.offsetSpread[f] = offsetSpread;
    }
}

} // namespace

void BuildMeshShadowFaces(const MeshNode& node, std::int32_t vertexCount, MeshShadowFaces& layout)
{
    const std::uint32_t faceCount = node.faces.count;
    // Neighbours are named in 16 signed bits: none is 32768 or more.
    constexpr std::uint32_t kNamedFaces = 32768;
    // One past the last nameable face marks "no neighbour": 100 for 100 faces, 32768 for 40000.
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
    // This list grows by push_back, so a reused layout would otherwise keep the previous build's
    // entries.
    layout.outsideFaces.clear();
    layout.normalSpread.resize(faceCount);
    layout.offsetSpread.resize(faceCount);
    for (std::uint32_t f = 0; f < faceCount; ++f) {
        const MeshFace& face = node.faces[f];
        layout.normalX[f] = face.normal.x;
        layout.normalY[f] = face.normal.y;
        layout.normalZ[f] = face.normal.z;
        layout.distance[f] = face.distance;
        for (std::size_t k = 0; k < 3; ++k) {
            // A negative neighbour, read unsigned, is past the faces too.
            const auto across = static_cast<std::uint32_t>(static_cast<std::int32_t>(face.adjacentFaces[k]));
            // With 12 faces, a neighbour of -1 reads as 4294967295 and is stored as 12.
            layout.neighbours[f][k] = static_cast<std::uint16_t>(across < noFace ? across : noFace);
        }
        if (!HasCornersInside(face, vertexCount))
            layout.outsideFaces.push_back(f);
    }
    SpreadFacings(node, layout);
}

const MeshShadowFaces& GetMeshShadowFaces(const MeshNode& node, std::int32_t vertexCount)
{
    // Shared by all nodes without a model: the next such call overwrites what an earlier returned
    // reference shows.
    static MeshShadowFaces scratch;
    MeshShadowFaces* layout = &scratch;
    if (Model* model = GetNodeModel(&node)) {
        std::unique_ptr<MeshShadowFaces>& kept = model->shadowFaces[&node];
        // The first request for a node finds the null entry that the lookup just inserted.
        if (!kept)
            kept = std::make_unique<MeshShadowFaces>();
        else if (kept->faces == node.faces.data && kept->faceCount == node.faces.count &&
                 kept->vertexCount == vertexCount)
            return *kept;
        layout = kept.get();
    }
    // Rebuilds in place, so references returned earlier for this node see the new contents.
    BuildMeshShadowFaces(node, vertexCount, *layout);
    return *layout;
}
