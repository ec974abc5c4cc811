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
    const auto add = [&](std::int16_t first, std::int16_t second) {
        const auto a = static_cast<std::uint32_t>(first);
        const auto b = static_cast<std::uint32_t>(second);
        edges.push_back({a, b});
        marks[a] = marks[b] = 1;
    };
    // One pass: each face's facing, and each edge settled when the later of
    // its two faces is reached, from the side of the face that is lit (in
    // that face's winding). A face with a corner past the vertices faces
    // nowhere; a neighbour past the faces counts as an open edge.
    for (std::uint32_t f = 0; f < faceCount; ++f) {
        const MeshFace& face = node.faces[f];
        const bool inside = face.vertexIndices[0] >= 0 && face.vertexIndices[0] < vertexCount &&
                            face.vertexIndices[1] >= 0 && face.vertexIndices[1] < vertexCount &&
                            face.vertexIndices[2] >= 0 && face.vertexIndices[2] < vertexCount;
        const float facing = inside ? DotProduct(face.normal, light) + face.distance : -1.0f;
        facings[f] = facing;
        for (int k = 0; k < 3; ++k) {
            const std::int32_t across = face.adjacentFaces[k];
            const bool open = across < 0 || static_cast<std::uint32_t>(across) >= faceCount;
            // Selects rather than branches: half the neighbours come later.
            const std::uint32_t neighbour = open ? f : static_cast<std::uint32_t>(across);
            const float other = facings[neighbour];
            const bool earlier = neighbour < f;
            const bool settled = open ? facing >= 0.0f : (earlier & (facing * other <= 0.0f));
            if (!settled)
                continue;
            const std::int16_t first = face.vertexIndices[k];
            const std::int16_t second = face.vertexIndices[(k + 1) % 3];
            if (facing >= 0.0f)
                add(first, second);
            if (!open && inside && other >= 0.0f)
                add(second, first);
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
