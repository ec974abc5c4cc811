// A gob's part transforms, its bounding box and sphere, and its segment
// tests: the segment is brought into the gob's space, checked against the
// bounding sphere, and handed down the part tree.
#include <cmath>
#include <string>

#include "exobase/GeometricQueries.h"
#include "render/models/Model.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/SceneHitTest.h"

namespace {

// Bounding spheres are widened by this much, so that the sphere test never
// cuts off a part a little outside the merged spheres.
constexpr float kSphereMargin = 1.35f;
// Gobs this faded are passed through by tests that skip faded gobs.
constexpr float kFadeFloor = 0.25f;
constexpr float kEmptyBox = 10000.0f;

float g_pickScale = 1.0f;

} // namespace

float GetPickScale()
{
    return g_pickScale;
}

void SetPickScale(float scale)
{
    // A scale that cannot divide leaves the test unscaled.
    g_pickScale = std::isfinite(scale) && scale != 0.0f ? scale : 1.0f;
}

SceneHitTest& GetDefaultSceneHitTest()
{
    static SceneHitTest record;
    return record;
}

// ---- Part transforms ----

int Gob::SetPartWorldTransform(const char* partName, const Vector& position, const Quaternion& orientation)
{
    Part* part = FindPart(partName);
    if (part == nullptr)
        return 0;
    part->position = {};
    part->orientation = {};
    Vector p;
    Quaternion q;
    part->GetWorldTransform(p, q);
    const Quaternion inverse = q.Inverse();
    part->position = RotateVector(inverse, position - p);
    const Quaternion local = inverse * orientation;
    part->orientation = NormalizeQuaternion(local.w, local.x, local.y, local.z);
    part->transformSet = 1;
    return 1;
}

int Gob::GetPartWorldTransform(const char* partName, Vector* position, Quaternion* orientation) const
{
    const Part* part = FindPart(partName);
    if (part == nullptr)
        return 0;
    Vector p;
    Quaternion q;
    part->GetWorldTransform(p, q);
    if (position != nullptr)
        *position = p;
    if (orientation != nullptr)
        *orientation = q;
    return 1;
}

int Gob::SetPartLocalTransform(const char* partName, const Vector& position, const Quaternion& orientation)
{
    Part* part = FindPart(partName);
    if (part == nullptr)
        return 0;
    part->position = position;
    part->orientation = orientation;
    part->transformSet = 1;
    return 1;
}

int Gob::GetPartLocalTransform(const char* partName, Vector* position, Quaternion* orientation) const
{
    const Part* part = FindPart(partName);
    if (part == nullptr)
        return 0;
    if (position != nullptr)
        *position = part->position;
    if (orientation != nullptr)
        *orientation = part->orientation;
    return 1;
}

Vector Gob::GetCutsceneDummyPosition() const
{
    Vector position;
    GetPartWorldTransform("cutscenedummy", &position, nullptr);
    return position;
}

// ---- Bounds ----

void Gob::ComputeBoundingBox()
{
    m_boundsMin = {kEmptyBox, kEmptyBox, kEmptyBox};
    m_boundsMax = {-kEmptyBox, -kEmptyBox, -kEmptyBox};
    if (m_root != nullptr)
        m_root->AccumulateBoundingBox(m_boundsMin, m_boundsMax, m_scale);
    m_frameTurnsStale = 1;
}

void Gob::ComputeBoundingSphere()
{
    if (m_root == nullptr)
        return;
    Vector centre;
    float radius = 0.0f;
    m_root->AccumulateBoundingSphere(centre, radius);
    m_boundsCentre = (centre + m_root->position) * m_scale;
    m_boundsRadius = m_scale * radius * kSphereMargin;
    m_frameTurnsStale = 1;
}

Vector Gob::GetWorldCentre() const
{
    return m_position + RotateVector(m_orientation, m_boundsCentre);
}

void Gob::GetUpdatedBoundingBox(Vector& boxMin, Vector& boxMax)
{
    ComputeBoundingBox();
    GetBoundingBox(boxMin, boxMax);
}

void Gob::GetUpdatedBoundingSphere(Vector& centre, float& radius)
{
    ComputeBoundingSphere();
    centre = m_boundsCentre;
    radius = m_boundsRadius;
}

// ---- Segment tests ----

Gob* Gob::IntersectSegment(Vector* outPoint, SceneHitTest* record, const Vector& start, const Vector& end)
{
    return IntersectFrom(m_root, true, outPoint, record, start, end);
}

Gob* Gob::IntersectPartSegment(Part* part, Vector* outPoint, SceneHitTest* record, const Vector& start,
                               const Vector& end)
{
    return IntersectFrom(part, false, outPoint, record, start, end);
}

Gob* Gob::IntersectFrom(Part* part, bool wholeTree, Vector* outPoint, SceneHitTest* record, const Vector& start,
                        const Vector& end)
{
    if (m_model == nullptr || part == nullptr || (m_model->classification & Model::kClassRoom) != 0)
        return nullptr;
    SceneHitTest& test = record != nullptr ? *record : GetDefaultSceneHitTest();
    if (test.skipFlaggedGobs != 0 && m_noPick != 0)
        return nullptr;
    if (test.skipFaded != 0 && GetEffectiveAlpha() <= kFadeFloor)
        return nullptr;

    // The pick scale is applied in gob space, about the sphere's centre,
    // where the two agree whatever the gob's placement.
    const Quaternion inverse = m_orientation.Inverse();
    Vector localStart = RotateVector(inverse, start - m_position);
    Vector localEnd = RotateVector(inverse, end - m_position);
    if (!wholeTree && g_pickScale != 1.0f) {
        localStart = m_boundsCentre + (localStart - m_boundsCentre) * (1.0f / g_pickScale);
        localEnd = m_boundsCentre + (localEnd - m_boundsCentre) * (1.0f / g_pickScale);
    }
    if (!SegmentNearPoint(localStart, localEnd, m_boundsCentre, m_boundsRadius))
        return nullptr;

    // The part takes the segment in its parent's space: the gob's for the
    // root, else the parent part's.
    Vector testStart = localStart;
    Vector testEnd = localEnd;
    Vector frame;
    Quaternion frameOrientation = m_orientation;
    frame = m_position;
    if (part->parent != nullptr) {
        Quaternion unused;
        testStart = RotateVector(m_orientation, localStart) + m_position;
        testEnd = RotateVector(m_orientation, localEnd) + m_position;
        part->parent->ToLocalSpace(testStart, unused);
        part->parent->ToLocalSpace(testEnd, unused);
        part->parent->GetWorldTransform(frame, frameOrientation);
    }
    if (part->IntersectSegment(testEnd, test, testStart, wholeTree ? m_scale : 1.0f) == nullptr)
        return nullptr;
    const Vector hit = RotateVector(frameOrientation, testEnd) + frame;
    test.hitPoint = hit;
    test.hitNormal = RotateVector(frameOrientation, test.hitNormal);
    if (outPoint != nullptr)
        *outPoint = hit;
    return this;
}
