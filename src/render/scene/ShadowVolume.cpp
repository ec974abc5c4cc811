#include "render/scene/ShadowVolume.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "render/device/ShadowVolumes.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/ImmediateMode.h"
#include "render/models/MeshShadowFaces.h"
#include "render/models/Model.h"
#include "render/scene/Gob.h"
#include "render/scene/PartTriMesh.h"

namespace {

float g_beamAlpha = 0.2f;

// The silhouette search's scratch, reused from mesh to mesh: one byte a
// face for whether it faces the light (facing >= 0) near enough to the
// silhouette to have an edge on it, padded with unlit bytes to whole runs,
// and one for whether it faces away (facing <= 0), with one more past the
// last face; the layout's noFace, which open edges name, reads away. Then
// the lit faces with an edge to add. A face edge-on to the light is both.
struct SilhouetteScratch {
    // Lit faces are looked for a run of this many bytes at a time.
    static constexpr std::uint32_t kRun = 8;

    std::vector<std::uint8_t> lit;
    std::vector<std::uint8_t> away;
    std::vector<std::uint32_t> edgeFaces;
};

SilhouetteScratch& Scratch()
{
    static SilhouetteScratch scratch;
    return scratch;
}

// Every face's sides, in one pass over the planes; a face naming a vertex
// past the mesh faces away only. A lit face facing the light by more than
// its neighbours' facings can differ from its own is marked unlit in lit,
// which only the search for edge faces reads: none of its neighbours faces
// away. The bound is widened by far more than the facings' rounding, so that
// rounding never passes over a face with an edge.
void FindFaceSides(const MeshShadowFaces& layout, const Vector& light, std::uint8_t* __restrict lit,
                   std::uint8_t* __restrict away)
{
    constexpr float kSpreadWidening = 1.0001f;
    constexpr float kRounding = 1e-5f;
    const float* __restrict x = layout.normalX.data();
    const float* __restrict y = layout.normalY.data();
    const float* __restrict z = layout.normalZ.data();
    const float* __restrict distance = layout.distance.data();
    const float* __restrict normalSpread = layout.normalSpread.data();
    const float* __restrict offsetSpread = layout.offsetSpread.data();
    const Vector at = light;
    const float reach = (light - layout.origin).Magnitude() * kSpreadWidening;
    const Vector& o = layout.origin;
    const float rounding =
        kRounding * (layout.longestNormal * (std::fabs(at.x) + std::fabs(at.y) + std::fabs(at.z) + std::fabs(o.x) +
                                             std::fabs(o.y) + std::fabs(o.z)) +
                     layout.largestOffset);
    for (std::uint32_t f = 0; f < layout.faceCount; ++f) {
        const float facing = DotProduct(Vector{x[f], y[f], z[f]}, at) + distance[f];
        const float bound = normalSpread[f] * reach + offsetSpread[f] * kSpreadWidening + rounding;
        lit[f] = ((facing >= 0.0f) & !(facing > bound)) ? 1 : 0;
        away[f] = facing <= 0.0f ? 1 : 0;
    }
    for (const std::uint32_t f : layout.outsideFaces) {
        lit[f] = 0;
        away[f] = 1;
    }
    std::fill_n(lit + layout.faceCount, SilhouetteScratch::kRun, 0);
    // No neighbour names a face from noFace on, so its byte can stand for
    // the open edges.
    away[layout.noFace] = 1;
}

// The edges of a lit face whose neighbour across faces away, one bit an
// edge.
std::uint32_t OpenEdges(const std::array<std::uint16_t, 3>& neighbours, const std::uint8_t* away)
{
    return static_cast<std::uint32_t>(away[neighbours[0]]) | static_cast<std::uint32_t>(away[neighbours[1]]) << 1 |
           static_cast<std::uint32_t>(away[neighbours[2]]) << 2;
}

// Lists, in face order, the lit faces with such an edge. Unlit faces come in
// runs, passed over a run of bytes at a time. Most lit faces have no such
// edge: each is written at the list's end, which moves on only past one
// with an edge, rather than branched on.
std::uint32_t FindEdgeFaces(const MeshShadowFaces& layout, const std::uint8_t* __restrict lit,
                            const std::uint8_t* __restrict away, std::uint32_t* __restrict edgeFaces)
{
    constexpr std::uint32_t kRun = SilhouetteScratch::kRun;
    std::uint32_t count = 0;
    for (std::uint32_t first = 0; first < layout.faceCount; first += kRun) {
        std::uint64_t run = 0;
        std::memcpy(&run, lit + first, kRun);
        if (run == 0)
            continue;
        const std::uint32_t end = std::min(first + kRun, layout.faceCount);
        for (std::uint32_t f = first; f < end; ++f) {
            if (lit[f] == 0)
                continue;
            edgeFaces[count] = f;
            count += OpenEdges(layout.neighbours[f], away) != 0 ? 1 : 0;
        }
    }
    return count;
}

void CarryPlane(Plane& plane, const Vector& position, const Quaternion& orientation)
{
    TransformPlane(plane, position, orientation.Inverse());
}

void RenderPartShadows(Gob* gob, Part* part, Vector light, float range, Plane plane, bool root)
{
    if (part == nullptr || part->hasGeometry == 0)
        return;
    glPushMatrix();
    if (root && gob != nullptr) {
        ApplyPartTransform(gob->GetPosition(), gob->GetOrientation(), 1);
        light = RotateVector(gob->GetOrientation().Inverse(), light - gob->GetPosition());
        CarryPlane(plane, gob->GetPosition(), gob->GetOrientation());
        glScalef(gob->GetScale(), gob->GetScale(), gob->GetScale());
    }
    light = RotateVector(part->orientation.Inverse(), light - part->position);
    CarryPlane(plane, part->position, part->orientation);
    ApplyPartTransform(part->position, part->orientation, 0);
    glScalef(part->scale, part->scale, part->scale);
    if (!(light == Vector{})) {
        if (PartTriMesh* mesh = part->AsTriMesh()) {
            const MeshNode* node = mesh->GetMeshNode();
            if (node != nullptr && node->beaming != 0)
                SetBeamState();
            mesh->RenderShadowVolume(light, plane, nullptr, range);
        }
    }
    for (Part* child : part->GetChildren())
        RenderPartShadows(gob, child, light, range, plane, false);
    glPopMatrix();
}

} // namespace

void ExtrudeShadowVolume(Gob* gob, Part* root, const Vector& lightPosition, float reach, const ShadowCapPlane& cap)
{
    RenderPartShadows(gob, root, lightPosition, reach, cap, true);
}

void SetBeamState()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_LIGHTING);
    const float colour[4] = {1.0f, 1.0f, 1.0f, g_beamAlpha};
    glColor4fv(colour);
    glStencilMask(0);
}

float GetBeamAlpha()
{
    return g_beamAlpha;
}

void SetBeamAlpha(float alpha)
{
    g_beamAlpha = alpha;
}

std::int32_t FindShadowSilhouette(const MeshNode& node, const Vector& light, std::int32_t vertexCount)
{
    std::vector<std::uint32_t>& marks = GLRender::ShadowSilhouetteMarks();
    std::vector<GLRender::ShadowEdge>& edges = GLRender::ShadowSilhouetteEdges();
    const auto vertices = static_cast<std::uint32_t>(std::max<std::int32_t>(vertexCount, 0));
    marks.assign(vertices, 0);
    edges.clear();
    const MeshShadowFaces& layout = GetMeshShadowFaces(node, vertexCount);
    SilhouetteScratch& scratch = Scratch();
    scratch.lit.resize(static_cast<std::size_t>(layout.faceCount) + SilhouetteScratch::kRun);
    scratch.away.resize(static_cast<std::size_t>(layout.faceCount) + 1);
    scratch.edgeFaces.resize(layout.faceCount);
    FindFaceSides(layout, light, scratch.lit.data(), scratch.away.data());
    const std::uint32_t count =
        FindEdgeFaces(layout, scratch.lit.data(), scratch.away.data(), scratch.edgeFaces.data());
    // Each listed face's edges in winding order. A face naming a vertex
    // past the mesh faces away, so none is listed; the corners are checked
    // again all the same, as they index the marks.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t f = scratch.edgeFaces[i];
        const MeshFace& face = node.faces[f];
        if (!HasCornersInside(face, vertexCount))
            continue;
        std::uint32_t open = OpenEdges(layout.neighbours[f], scratch.away.data());
        for (std::uint32_t k = 0; open != 0; ++k, open >>= 1) {
            if ((open & 1) == 0)
                continue;
            const auto first = static_cast<std::uint32_t>(face.vertexIndices[k]);
            const auto second = static_cast<std::uint32_t>(face.vertexIndices[(k + 1) % 3]);
            edges.push_back({first, second});
            marks[first] = marks[second] = 1;
        }
    }
    return static_cast<std::int32_t>(edges.size());
}

void PartTriMesh::RenderShadowVolume(const Vector& light, const Plane& clip, std::int32_t* edgeCount, float range)
{
    const MeshNode* node = GetMeshNode();
    if (node == nullptr || AsGlowbladeNode(const_cast<MeshNode*>(node)) != nullptr ||
        (node->shadow == 0 && node->beaming == 0))
        return;
    if (edgeCount != nullptr)
        *edgeCount = 0;

    // The near cap at the part's origin, the far one at the light's reach
    // beyond it; a shadow (not a beam) stays behind the clip plane.
    Vector nearCap;
    Vector farCap = light + (-light).Normalized() * range;
    if (node->beaming == 0) {
        if (clip.SignedDistance(farCap) > 0.0f) {
            if (clip.SignedDistance(nearCap) > 0.0f)
                return;
            ClipPointToPlane(farCap, nearCap, clip);
        }
        if (clip.SignedDistance(nearCap) > 0.0f)
            ClipPointToPlane(nearCap, farCap, clip);
    }

    // Silhouette: edges of light-facing faces whose neighbour across them
    // faces away (or is missing).
    const std::int32_t vertexCount = std::max<std::int32_t>(node->vertexCount, 0);
    const Vector* positions = node->vertexPositions;
    if (const PartDanglyMesh* dangly = AsDanglyMesh();
        dangly != nullptr && dangly->danglyVertices.size() >= 3 * static_cast<std::size_t>(vertexCount))
        positions = reinterpret_cast<const Vector*>(dangly->danglyVertices.data());
    if (positions == nullptr || vertexCount == 0)
        return;
    const std::int32_t edges = FindShadowSilhouette(*node, light, vertexCount);
    if (edges > 0) {
        const std::int32_t k =
            GLRender::BuildShadowVolumeVertices(light, range, clip, nearCap, farCap, vertexCount, positions);
        GLRender::DrawShadowVolume(k, edges);
    }
    if (edgeCount != nullptr)
        *edgeCount = edges;
}
