#include "render/scene/ShadowVolume.h"

#include <algorithm>
#include <vector>

#include "render/device/ShadowVolumes.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/ImmediateMode.h"
#include "render/models/Model.h"
#include "render/scene/Gob.h"
#include "render/scene/PartTriMesh.h"

namespace {

float g_beamAlpha = 0.2f;

// Each face's facing towards the light, reused from mesh to mesh.
std::vector<float>& FaceFacings()
{
    static std::vector<float> facings;
    return facings;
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
    std::vector<float>& facings = FaceFacings();
    marks.assign(static_cast<std::size_t>(std::max<std::int32_t>(vertexCount, 0)), 0);
    edges.clear();
    const std::uint32_t faceCount = node.faces.count;
    facings.resize(faceCount);
    // First every face's facing: a face with a corner past the vertices
    // faces nowhere. Such faces are rare, so they are put right after the
    // pass that finds whether there are any.
    const auto vertices = static_cast<std::uint32_t>(std::max<std::int32_t>(vertexCount, 0));
    // A negative index turns into one past every vertex.
    const auto outside = [vertices](const MeshFace& face) {
        return (static_cast<std::uint32_t>(face.vertexIndices[0]) >= vertices) |
               (static_cast<std::uint32_t>(face.vertexIndices[1]) >= vertices) |
               (static_cast<std::uint32_t>(face.vertexIndices[2]) >= vertices);
    };
    bool anyOutside = false;
    for (std::uint32_t f = 0; f < faceCount; ++f) {
        const MeshFace& face = node.faces[f];
        facings[f] = DotProduct(face.normal, light) + face.distance;
        anyOutside |= outside(face);
    }
    for (std::uint32_t f = 0; anyOutside && f < faceCount; ++f)
        if (outside(node.faces[f]))
            facings[f] = -1.0f;
    // Then the edges of each lit face, in face order, whose neighbour across
    // faces away; a neighbour past the faces counts as an open edge.
    for (std::uint32_t f = 0; f < faceCount; ++f) {
        if (!(facings[f] >= 0.0f))
            continue;
        const MeshFace& face = node.faces[f];
        for (int k = 0; k < 3; ++k) {
            const auto across = static_cast<std::uint32_t>(static_cast<std::int32_t>(face.adjacentFaces[k]));
            if (across < faceCount && !(facings[across] <= 0.0f))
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
