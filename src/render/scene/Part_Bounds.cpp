// The parts' share of bounds and segment tests: each part takes the segment
// into its own space, tests its kind's geometry (triangles, boxes, the walk
// mesh's face tree, animated vertices) and hands the segment to its
// children. One convention serves every scale: a part's position is scaled
// by its ancestors' (and the gob's) scales, its vertices and children also
// by its own.
#include <cmath>
#include <string>

#include "exobase/GeometricQueries.h"
#include "render/models/Model.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/SceneHitTest.h"
#include "render/scene/VertexPrimitive.h"

namespace {

// Added after scaling, in a part's own axes, so the margin keeps its width however large or small
// the part is drawn.
Vector g_meshPickMargin;
// Written by Part::IntersectSegment on each accepted hit. The pointer that GetLastHitPartName
// returns points into this string, so the next hit may change or free what it refers to; copy the
// text to keep it.
std::string g_lastHitPartName;

constexpr int kLockRead = 8;

// The larger of two spheres when one holds the other, else the smallest
// sphere holding both.
void MergeSphere(Vector& centre, float& radius, const Vector& otherCentre, float otherRadius)
{
    const float d = Distance(centre, otherCentre);
    // One sphere holds the other when the larger radius reaches past the far side of the smaller:
    // radii 3 and 1 at distance 2 pass, since 3 >= 1 + 2. This case must be taken out first,
    // because the formula below would then give a sphere smaller than the larger one or divide by
    // a zero distance.
    if (d == 0.0f || std::max(radius, otherRadius) >= std::min(radius, otherRadius) + d) {
        if (otherRadius > radius) {
            centre = otherCentre;
            radius = otherRadius;
        }
        return;
    }
    // Radii 2 and 4 at distance 10 give (10 + 2 + 4) / 2 = 8. The new centre then lies (8 - 4) /
    // 10 = 0.4 of the way from the other centre, so both far sides are exactly 8 away.
    const float merged = (d + radius + otherRadius) / 2.0f;
    centre = otherCentre + (centre - otherCentre) * ((merged - otherRadius) / d);
    radius = merged;
}

Vector Scaled(const Vector& v, float s)
{
    return v * s;
}

} // namespace

const Vector& GetMeshPickMargin()
{
    return g_meshPickMargin;
}

void SetMeshPickMargin(const Vector& margin)
{
    g_meshPickMargin = margin;
}

const char* GetLastHitPartName()
{
    return g_lastHitPartName.c_str();
}

// ---- Segment tests ----

Part* Part::IntersectSegment(Vector& end, SceneHitTest& record, const Vector& start, float parentScale)
{
    // The offset below takes parentScale while the geometry and children take ownScale. With a
    // position of (2, 0, 0), a parent scale of 3 and an own scale of 0.5, the part sits at 6 and
    // its vertices are scaled by 1.5.
    const float ownScale = scale * parentScale;
    const Quaternion inverse = orientation.Inverse();
    const Vector offset = position * parentScale;
    const Vector localStart = RotateVector(inverse, start - offset);
    Vector localEnd = RotateVector(inverse, end - offset);

    Part* result = nullptr;
    Vector point;
    const int hit = IntersectLocalSegment(localStart, localEnd, &point, record, ownScale);
    // A start inside the box does not count as this part's hit when skipInsideStart is set. The
    // local test has left localEnd alone in that case, so the children still get the whole
    // segment.
    if (hit != 0 && (hit != kBoxStartInside || record.skipInsideStart == 0)) {
        result = this;
        record.hitPart = this;
        g_lastHitPartName = GetName();
    }
    // Each child receives the end as already shortened by this part and by earlier children, so a
    // later hit has to be nearer and may replace the earlier result.
    for (Part* child : children)
        if (Part* childHit = child->IntersectSegment(localEnd, record, localStart, ownScale))
            result = childHit;
    // On a miss the caller's end stays untouched, which spares it the rounding of a turn into
    // local space and back.
    if (result != nullptr) {
        end = RotateVector(orientation, localEnd) + offset;
        // Each level turns the normal by its own orientation, so a hit deep in the tree reaches
        // the caller's space one parent at a time. meshHitPoint is not converted here and stays in
        // the space of the part that was hit.
        record.hitNormal = RotateVector(orientation, record.hitNormal);
        record.hitPoint = end;
    }
    return result;
}

// A plain part has no geometry of its own; reporting no hit leaves the work to its children.
int Part::IntersectLocalSegment(const Vector&, Vector&, Vector*, SceneHitTest&, float)
{
    return 0;
}

int PartTriMesh::IntersectLocalSegment(const Vector& start, Vector& end, Vector* outPoint, SceneHitTest& record,
                                       float partScale)
{
    const MeshNode* mesh = GetMeshNode();
    if (mesh == nullptr || mesh->vertexCount <= 0 || mesh->vertexPositions == nullptr)
        return 0;
    // With callerFlags at zero the triangles decide; any other value settles for the box.
    if (record.callerFlags == 0)
        return IntersectFaces(start, end, outPoint, record, partScale);

    // Box mode: the node's box, widened by the client's pick margin.
    const Vector boxMin = Scaled(mesh->boundsMin, partScale) - g_meshPickMargin;
    const Vector boxMax = Scaled(mesh->boundsMax, partScale) + g_meshPickMargin;
    Vector point;
    const int face = SegmentEntersBox(start, end, boxMin, boxMax, point);
    if (face == kBoxMissed)
        return 0;
    if (face == kBoxStartInside) {
        // Returns before end or the record changes, which Part::IntersectSegment relies on when it
        // passes over this part.
        if (record.skipInsideStart != 0)
            return face;
        record.ClearResult();
        point = start;
    } else {
        record.ClearResult();
        // Faces count from 1 in pairs per axis, the odd one facing the negative side. Face 4 gives
        // axis (4 - 1) / 2 = 1 and an even number, so the normal is +y.
        const int axis = (face - 1) / 2;
        const float sign = face % 2 == 1 ? -1.0f : 1.0f;
        (axis == 0 ? record.hitNormal.x : axis == 1 ? record.hitNormal.y : record.hitNormal.z) = sign;
    }
    end = point;
    record.hitPoint = point;
    if (outPoint != nullptr)
        *outPoint = point;
    return face;
}

// Relies on IntersectLocalSegment having checked the mesh and its vertex positions. The box test
// rejects most of the work cheaply before the faces are walked, and end carries the hit point out.
int PartTriMesh::IntersectFaces(const Vector& start, Vector& end, Vector* outPoint, SceneHitTest& record,
                                float partScale) const
{
    const MeshNode* mesh = GetMeshNode();
    if (SegmentIntersectsBox(start, end, Scaled(mesh->boundsMin, partScale), Scaled(mesh->boundsMax, partScale)) ==
        kBoxMissed)
        return 0;
    bool hit = false;
    for (const MeshFace& face : mesh->faces) {
        const Vector a = Scaled(mesh->vertexPositions[face.vertexIndices[0]], partScale);
        const Vector b = Scaled(mesh->vertexPositions[face.vertexIndices[1]], partScale);
        const Vector c = Scaled(mesh->vertexPositions[face.vertexIndices[2]], partScale);
        // The call stands to the left of || so that it runs even after a hit; swapped, the
        // remaining triangles would be skipped and a nearer one missed.
        hit = SegmentHitsTriangle(start, end, a, b, c) || hit;
    }
    if (!hit)
        return 0;
    if (outPoint != nullptr) {
        record.ClearResult();
        record.hitPoint = end;
        record.meshHitPoint = end;
        *outPoint = end;
    }
    return 1;
}

int PartAnimMesh::IntersectLocalSegment(const Vector& start, Vector& end, Vector* outPoint, SceneHitTest& /*record*/,
                                        float partScale)
{
    const MeshNode* mesh = GetMeshNode();
    const VertexPrimitiveAnim* primitive = vertexPrimitive != nullptr ? vertexPrimitive->AsAnim() : nullptr;
    if (mesh == nullptr || primitive == nullptr || mesh->vertexCount <= 0)
        return 0;
    const GLRender::RequestHandle request = primitive->GetPositionRequest();
    const auto count = static_cast<std::uint32_t>(mesh->vertexCount);
    // Twelve bytes per vertex are three floats, matching Vector. A failed lock returns with
    // nothing to release, and past this check no path leaves the function before the unlock.
    const auto* positions = static_cast<const Vector*>(RequestPoolLock(request, 0, count * 12, kLockRead));
    if (positions == nullptr)
        return 0;
    bool hit = false;
    for (const MeshFace& face : mesh->faces) {
        const Vector corners[3] = {Scaled(positions[face.vertexIndices[0]], partScale),
                                   Scaled(positions[face.vertexIndices[1]], partScale),
                                   Scaled(positions[face.vertexIndices[2]], partScale)};
        Vector point;
        // Crossed from the front only, as the animated surface is drawn.
        if (SegmentIntersectsPolygon(corners, start, end, &point, nullptr)) {
            end = point;
            hit = true;
        }
    }
    RequestPoolUnlock(request);
    if (hit && outPoint != nullptr)
        *outPoint = end;
    return hit ? 1 : 0;
}

namespace {

// The direction bits of a walk: which side of each axis the segment runs
// toward, as the face tree's split bits name them.
int DirectionMask(const Vector& start, const Vector& end)
{
    // One bit of each pair is set, and equal coordinates count as running downward. From (0, 5, 2)
    // to (4, 1, 2) the bits are 0x01, 0x10 and 0x20, together 0x31.
    int mask = start.x < end.x ? 0x01 : 0x08;
    mask |= start.y < end.y ? 0x02 : 0x10;
    mask |= start.z < end.z ? 0x04 : 0x20;
    return mask;
}

// Returns the number of accepted hits below this node, not a face. All calls share end and the
// record, so a hit shortens the segment for whatever is tested afterwards.
int WalkFaceTree(const AabbNode& mesh, const AabbTreeNode* node, const Vector& start, Vector& end,
                 SceneHitTest& record, float partScale, int direction)
{
    if (node == nullptr ||
        SegmentIntersectsBox(start, end, Scaled(node->boxMin, partScale), Scaled(node->boxMax, partScale)) ==
            kBoxMissed)
        return 0;
    if (node->faceIndex != -1) {
        const MeshFace& face = mesh.faces[static_cast<std::uint32_t>(node->faceIndex)];
        // Surface ids share 32 bits: id 35 falls on bit 3, the same as id 3. A face whose bit is
        // absent from the mask lets the segment through before its triangle is tested.
        const std::uint32_t surfaceBit = 1u << (static_cast<std::uint32_t>(face.surfaceId) % 32u);
        if ((record.surfaceMask & surfaceBit) == 0)
            return 0;
        const Vector a = Scaled(mesh.vertexPositions[face.vertexIndices[0]], partScale);
        const Vector b = Scaled(mesh.vertexPositions[face.vertexIndices[1]], partScale);
        const Vector c = Scaled(mesh.vertexPositions[face.vertexIndices[2]], partScale);
        if (!SegmentHitsTriangle(start, end, a, b, c))
            return 0;
        record.ClearResult();
        // The stored normal is in the part's own axes and needs no scaling, as the scale is the
        // same on all axes.
        record.hitNormal = face.normal;
        record.surfaceBit = surfaceBit;
        record.faceIndex = node->faceIndex;
        record.meshHitPoint = end;
        record.hitPoint = end;
        return 1;
    }
    // The child on the side the segment comes from goes first.
    const AabbTreeNode* first = (direction & node->plane) == 0 ? node->secondChild : node->firstChild;
    const AabbTreeNode* second = first == node->firstChild ? node->secondChild : node->firstChild;
    return WalkFaceTree(mesh, first, start, end, record, partScale, direction) +
           WalkFaceTree(mesh, second, start, end, record, partScale, direction);
}

} // namespace

int PartAABB::IntersectLocalSegment(const Vector& start, Vector& end, Vector* outPoint, SceneHitTest& record,
                                    float partScale)
{
    const AabbNode* mesh = AsAABBNode(node);
    if (mesh == nullptr || mesh->vertexPositions == nullptr)
        return 0;
    const int hits = WalkFaceTree(*mesh, mesh->treeRoot, start, end, record, partScale, DirectionMask(start, end));
    if (hits != 0 && outPoint != nullptr)
        *outPoint = end;
    return hits != 0 ? 1 : 0;
}

// ---- Bounds ----

void Part::AccumulateBoundingBox(Vector& boxMin, Vector& boxMax, float parentScale) const
{
    // Only widens the box it is given and sets no starting values, so the caller must supply them.
    const float ownScale = scale * parentScale;
    for (const Part* child : children)
        child->AccumulateBoundingBox(boxMin, boxMax, ownScale);
}

void PartTriMesh::AccumulateBoundingBox(Vector& boxMin, Vector& boxMax, float parentScale) const
{
    const float ownScale = scale * parentScale;
    const MeshNode* mesh = GetMeshNode();
    if (mesh != nullptr && mesh->vertexCount > 0 && mesh->vertexPositions != nullptr) {
        Vector p;
        Quaternion q;
        GetWorldTransform(p, q);
        const Quaternion toGob = gob != nullptr ? gob->GetOrientation().Inverse() : Quaternion{};
        const Vector gobPosition = gob != nullptr ? gob->GetPosition() : Vector{};
        for (const MeshFace& face : mesh->faces) {
            for (const std::int16_t index : face.vertexIndices) {
                // Vertices go out to world space and back into the gob's axes, so the box does not
                // depend on where the gob stands. Without a gob it is a world box. Vertices that
                // no face uses have no effect.
                const Vector world = RotateVector(q, mesh->vertexPositions[index] * ownScale) + p;
                const Vector local = RotateVector(toGob, world - gobPosition);
                boxMin = MinVector(boxMin, local);
                boxMax = MaxVector(boxMax, local);
            }
        }
    }
    // Takes parentScale, since the base method multiplies by this part's scale itself; ownScale
    // here would apply it twice.
    Part::AccumulateBoundingBox(boxMin, boxMax, parentScale);
}

void PartGlowblade::AccumulateBoundingBox(Vector& boxMin, Vector& boxMax, float parentScale) const
{
    // A blade's extent is its trail's, not its mesh's.
    Part::AccumulateBoundingBox(boxMin, boxMax, parentScale);
}

void Part::AccumulateBoundingSphere(Vector& centre, float& radius) const
{
    centre = {};
    // Unlike the box, the sphere starts afresh at each part, as a point at the part's origin.
    // Merging keeps that point inside, so the origin is covered even when the geometry lies
    // elsewhere.
    radius = 0.0f;
    const Model* model = GetNodeModel(node);
    if (const PartEmitter* emitter = const_cast<Part*>(this)->AsEmitter();
        emitter != nullptr && model != nullptr && (model->classification & Model::kClassEmitterBounds) != 0)
        radius = emitter->GetExtent();
    if (hasGeometry == 0)
        return;
    for (const Part* child : children) {
        Vector childCentre;
        float childRadius = 0.0f;
        child->AccumulateBoundingSphere(childCentre, childRadius);
        // The child's sphere comes back in the child's space and is turned and moved into this
        // one. No scale is applied to it here.
        MergeSphere(centre, radius, RotateVector(child->orientation, childCentre) + child->position, childRadius);
    }
}

void PartTriMesh::AccumulateBoundingSphere(Vector& centre, float& radius) const
{
    // Must run before the merge, because it resets both outputs and would wipe out the mesh's
    // sphere.
    Part::AccumulateBoundingSphere(centre, radius);
    if (const MeshNode* mesh = GetMeshNode())
        MergeSphere(centre, radius, mesh->averagePoint, mesh->radius);
}
