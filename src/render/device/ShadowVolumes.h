// Stencil shadow volumes: the silhouette vertices of a mesh as seen from a
// light, each paired with a copy pushed away from it, joined edge by edge
// into one triangle strip with near and far caps, and counted into the
// stencil by the depth-fail rule in two passes. The mesh's shadow operation
// fills the shared silhouette tables; the scene's shadow pass sets the
// stencil state around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exobase/Plane.h"
#include "exobase/Vector.h"

namespace GLRender {

// A volume's indices are 16-bit: 2k + 1 must fit for k silhouette vertices.
constexpr std::int32_t kMaxShadowSilhouetteVertices = 32767;

// A silhouette edge: its two vertex indices in the winding order of the
// light-facing face it comes from.
struct ShadowEdge {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

// One mark per mesh vertex: 1 for a silhouette vertex, 0 otherwise; the
// build replaces each mark that is not 0 by the vertex's number in the
// volume (1, 2, 3 ...), so building twice numbers the same.
// Both tables grow with the mesh.
std::vector<std::uint32_t>& ShadowSilhouetteMarks();
std::vector<ShadowEdge>& ShadowSilhouetteEdges();

// Grow-only scratch of at least size bytes; a larger size frees the old
// storage (its contents are not kept).
void* GetShadowVertexBuffer(std::size_t size);
std::size_t GetShadowVertexBufferCapacity();

// Numbers the marked vertices and writes each with its copy pushed to the
// extrusion length from the light along its ray (never back towards it),
// both clipped to the plane's negative side, then the near and far cap
// points. Answers k, the number of silhouette vertices.
std::int32_t BuildShadowVolumeVertices(const Vector& light, float extrusion, const Plane& clip, const Vector& nearCap,
                                       const Vector& farCap, std::int32_t vertexCount, const Vector* positions);
// The volume's 2k + 2 vertices of the last build.
const Vector* GetShadowVolumeVertices();
// The strip of the first edgeCount edges: six indices an edge, the odd
// edges' reversed; none past the 16-bit indices (one warning). Answers the
// index count.
std::size_t BuildShadowVolumeIndices(std::int32_t silhouetteVertices, std::int32_t edgeCount);
// Counts the volume of the first edgeCount edges into the stencil: back
// faces (clockwise) increment and front faces decrement where the depth
// test fails. A volume past the 16-bit indices draws nothing, with one
// warning.
void DrawShadowVolume(std::int32_t silhouetteVertices, std::int32_t edgeCount);
// The strip of the last draw.
const std::vector<std::uint16_t>& GetShadowVolumeIndices();

} // namespace GLRender

// Moves a point on the plane's positive side onto the plane along the line
// from start through it; a line parallel to the plane leaves it at start.
void ClipPointToPlane(Vector& point, const Vector& start, const Plane& plane);
