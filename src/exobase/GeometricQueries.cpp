/*
 * Answers single-precision questions about crossings, nearest points and containment, and walks a
 * binary tree of splitting planes with the same arithmetic. The segment tests share one pattern:
 * signed distances to a plane give a fraction t along the segment, and the point at t is then
 * checked against the bounds of the shape. The tree walks choose between a node's front and back
 * child by the signed distance to the node's plane, and differ in order, in pruning and in how
 * they treat a point on the plane. They are stateless except for VisitTreeClipped, which keeps
 * clip plane lists inside the nodes, so two such walks must not overlap on one tree.
 */
#include "exobase/GeometricQueries.h"

#include <algorithm>
#include <cmath>

namespace {

// Slack of the edge test of SegmentCrossesPlanePolygon, so that a segment
// through a shared edge of two polygons hits at least one of them.
constexpr float kPolygonEdgeSlack = 1e-5f;
// Below this length the polygon's summed edge normal has no direction.
constexpr float kMinPolygonNormalLength = 1e-8f;
// Below this squared length a segment is taken for a point that nothing is
// near.
constexpr float kMinSegmentLengthSquared = 1e-9f;

// Outcode bits of a point against a box, one per side it lies beyond.
constexpr int kOutsideMinX = 32;
constexpr int kOutsideMaxX = 16;
constexpr int kOutsideMinY = 8;
constexpr int kOutsideMaxY = 4;
constexpr int kOutsideMinZ = 2;
constexpr int kOutsideMaxZ = 1;

// Axis 0 is x and axis 1 is y; every other value reads z.
float Component(const Vector& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Weighting both ends gives exactly the end point at t = 1, where adding a rounded difference to
// the start could miss it slightly.
Vector Lerp(const Vector& from, const Vector& to, float t)
{
    return from * (1.0f - t) + to * t;
}

// The two bounds may come in either order and both count as inside, so callers need not sort the
// ends of a segment.
bool WithinRange(float value, float first, float second)
{
    return value >= std::min(first, second) && value <= std::max(first, second);
}

// True when p lies on the inner side of every edge of the polygon, with the
// given slack; an empty polygon holds every point.
bool PointInsidePolygon(std::span<const Vector> polygon, const Vector& normal, const Vector& p, float slack)
{
    // The cross product points along the normal when p is to the left of the edge, so the vertices
    // must wind counter-clockwise seen from the normal's side. The slack is compared with edge
    // length times distance, not with a distance: with a unit normal and an edge 10 long, 1e-5
    // lets p lie 1e-6 outside.
    const std::size_t count = polygon.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector& from = polygon[i];
        const Vector& to = polygon[(i + 1) % count];
        if (DotProduct(normal, CrossProduct(to - from, p - from)) < -slack) {
            return false;
        }
    }
    return true;
}

// The crossing of a segment whose ends lie at signed distances a (start) and
// b (end): only from the front or the plane to the back, never along it.
bool CrossesFrontToBack(float a, float b, float& t)
{
    // Past this test a is at least 0, b at most 0 and the two differ, so a - b is positive and t
    // lies from 0 to 1. For a = 3 and b = -1, t = 3 / 4 = 0.75.
    if (a == b || a < 0.0f || b > 0.0f) {
        return false;
    }
    t = a / (a - b);
    return true;
}

// Each side has its own bit, so the AND of two codes is non-zero exactly when both points lie
// beyond the same side. The comparisons are strict: a point on a face has code 0 for that axis.
int BoxOutcode(const Vector& p, const Vector& boxMin, const Vector& boxMax)
{
    int code = 0;
    if (p.x < boxMin.x) {
        code |= kOutsideMinX;
    } else if (p.x > boxMax.x) {
        code |= kOutsideMaxX;
    }
    if (p.y < boxMin.y) {
        code |= kOutsideMinY;
    } else if (p.y > boxMax.y) {
        code |= kOutsideMaxY;
    }
    if (p.z < boxMin.z) {
        code |= kOutsideMinZ;
    } else if (p.z > boxMax.z) {
        code |= kOutsideMaxZ;
    }
    return code;
}

// Where the segment reaches the box face on the given axis, and whether that
// point lies on the face (bounds included).
bool SegmentMeetsBoxFace(const Vector& start, const Vector& end, int axis, float faceValue,
                         const Vector& boxMin, const Vector& boxMax, Vector& point)
{
    // The ends must differ on this axis, or the division has no meaning; the caller's outcodes see
    // to that. From x = -2 to x = 6 with the face at 0, t = 2 / 8 = 0.25.
    const float from = Component(start, axis);
    const float t = (faceValue - from) / (Component(end, axis) - from);
    point = start + (end - start) * t;
    // The face's own axis is left out, since rounding may put the computed point a hair off the
    // face value and fail a hit.
    for (int other = 0; other < 3; ++other) {
        if (other == axis) {
            continue;
        }
        const float value = Component(point, other);
        if (value < Component(boxMin, other) || value > Component(boxMax, other)) {
            return false;
        }
    }
    return true;
}

// The same plane facing the other way, so every signed distance changes sign. LocateBox uses it to
// measure how far a box lies behind a plane.
Plane Negated(const Plane& plane)
{
    return Plane{-plane.normal, -plane.distance};
}

}  // namespace

Vector LinePlaneIntersection(const Vector& normal, const Vector& p0, const Vector& p1, float distance)
{
    // t is not clamped, so the result may lie outside p0 and p1. With the normal (0, 0, 1),
    // distance -2 and heights 5 and 1, the denominator is -4, t = 0.75 and the height is 2.
    const float denominator = DotProduct(normal, p1 - p0);
    const float t = denominator == 0.0f ? 0.0f : -(DotProduct(normal, p0) + distance) / denominator;
    return p0 + (p1 - p0) * t;
}

float PlaneHeightAt(const Vector& normal, const Vector& point, float distance)
{
    if (normal.z == 0.0f) {
        return 0.0f;
    }
    // Solves n . p + d = 0 for z. The normal need not be of unit length as long as the distance
    // has the same scale.
    return -(normal.x * point.x + normal.y * point.y + distance) / normal.z;
}

Vector ProjectPointOnPlane(const Vector& unitNormal, const Vector& point, float distance)
{
    return point - unitNormal * (DotProduct(unitNormal, point) + distance);
}

Vector ClosestPointOnLine(const Vector& a, const Vector& b, const Vector& p)
{
    const Vector direction = b - a;
    const float lengthSquared = DotProduct(direction, direction);
    if (lengthSquared == 0.0f) {
        return a;
    }
    // Dividing by the squared length makes up for the direction not being of unit length. The
    // factor is not clamped, so the foot may lie beyond either end.
    return a + direction * (DotProduct(direction, p - a) / lengthSquared);
}

Vector ClosestPointOnSegment(const Vector& a, const Vector& b, const Vector& p)
{
    // Equal ends would make the division below 0 / 0.
    if (a == b) {
        return a;
    }
    const Vector direction = b - a;
    const float t = DotProduct(direction, p - a) / DotProduct(direction, direction);
    // Clamping turns a foot beyond an end into that end. For a = (0, 0, 0), b = (4, 0, 0) and p =
    // (6, 3, 0), t = 24 / 16 = 1.5 becomes 1 and the answer is b.
    return a + direction * std::clamp(t, 0.0f, 1.0f);
}

float BoxPlaneDistance(const Vector& c0, const Vector& c1, const Plane& plane)
{
    // Only the corner lying furthest against the normal is measured: the minimum on axes where the
    // normal is positive, the maximum elsewhere. For the normal (1, 0, 0), distance -2 and a box
    // from x = 3 to 5, the result is 3 - 2 = 1, so the whole box is in front.
    float result = plane.distance;
    for (int axis = 0; axis < 3; ++axis) {
        const float n = Component(plane.normal, axis);
        result += n * (n > 0.0f ? Component(c0, axis) : Component(c1, axis));
    }
    return result;
}

float SpherePlaneDistance(const Vector& centre, const Plane& plane, float radius)
{
    // With a unit normal, a positive result means the sphere is wholly in front, and a result from
    // minus twice the radius to 0 means that it touches or straddles the plane.
    return plane.SignedDistance(centre) - radius;
}

bool SegmentNearPoint(const Vector& a, const Vector& b, const Vector& p, float radius)
{
    const Vector direction = b - a;
    const float lengthSquared = DotProduct(direction, direction);
    if (lengthSquared < kMinSegmentLengthSquared) {
        return false;
    }
    const float t = std::clamp(DotProduct(direction, p - a) / lengthSquared, 0.0f, 1.0f);
    const Vector offset = a + direction * t - p;
    // Comparing squares saves a root. The test is strict, so a segment that only grazes the radius
    // is not near, and a radius of 0 matches nothing.
    return DotProduct(offset, offset) < radius * radius;
}

bool SegmentCrossesPlanePolygon(std::span<const Vector> polygon, const Vector& normal, float distance,
                                const Vector& start, const Vector& end, Vector* point)
{
    float t = 0.0f;
    // The plane is taken as given and not checked against the vertices, so the polygon must lie in
    // it and wind to suit its normal.
    if (!CrossesFrontToBack(distance + DotProduct(normal, start), distance + DotProduct(normal, end), t)) {
        return false;
    }
    const Vector crossing = Lerp(start, end, t);
    if (!PointInsidePolygon(polygon, normal, crossing, kPolygonEdgeSlack)) {
        return false;
    }
    if (point) {
        *point = crossing;
    }
    return true;
}

bool SegmentIntersectsPolygon(std::span<const Vector> polygon, const Vector& start, const Vector& end,
                              Vector* point, Vector* normal)
{
    Vector sum;
    // Summing the cross products of successive edges lets a polygon with some collinear corners
    // still yield a normal. Writing i + 2 on the left avoids size() - 2, which would wrap round
    // for fewer than two vertices.
    for (std::size_t i = 0; i + 2 < polygon.size(); ++i) {
        sum += CrossProduct(polygon[i + 1] - polygon[i], polygon[i + 2] - polygon[i + 1]);
    }
    const float length = sum.Magnitude();
    if (length < kMinPolygonNormalLength) {
        return false;
    }
    const Vector unitNormal = sum * (1.0f / length);
    // This is n . p for a point of the plane, the negative of a Plane's distance, and is therefore
    // subtracted below.
    const float planeOffset = DotProduct(unitNormal, polygon[0]);
    float t = 0.0f;
    if (!CrossesFrontToBack(DotProduct(unitNormal, start) - planeOffset, DotProduct(unitNormal, end) - planeOffset,
                            t)) {
        return false;
    }
    const Vector crossing = Lerp(start, end, t);
    if (!PointInsidePolygon(polygon, unitNormal, crossing, 0.0f)) {
        return false;
    }
    if (normal) {
        *normal = unitNormal;
    }
    if (point) {
        *point = crossing;
    }
    return true;
}

int SegmentEntersBox(const Vector& start, const Vector& end, const Vector& boxMin, const Vector& boxMax,
                     Vector& point)
{
    // Code 0 includes a start on the surface of the box. The out point is not written in this
    // case, nor on a miss.
    const int startCode = BoxOutcode(start, boxMin, boxMax);
    if (startCode == 0) {
        return kBoxStartInside;
    }
    // Only a quick rejection; passing it proves no hit. In a box from 0 to 1 on every axis, the
    // segment from (-1, -3, 0.5) to (3, 1, 0.5) passes it, but meets the plane x = 0 at y = -2 and
    // the plane y = 0 at x = 2, so both face tests fail.
    if ((startCode & BoxOutcode(end, boxMin, boxMax)) != 0) {
        return kBoxMissed;
    }
    struct Side {
        int outsideBit;
        int axis;
        bool atMinimum;
        int face;
    };
    // The order of the table decides ties: a segment entering exactly through an edge shared by an
    // x and a y face reports the x face.
    static constexpr Side kSides[] = {
        {kOutsideMinX, 0, true, kBoxFaceMinX}, {kOutsideMaxX, 0, false, kBoxFaceMaxX},
        {kOutsideMinY, 1, true, kBoxFaceMinY}, {kOutsideMaxY, 1, false, kBoxFaceMaxY},
        {kOutsideMinZ, 2, true, kBoxFaceMinZ}, {kOutsideMaxZ, 2, false, kBoxFaceMaxZ},
    };
    // The start lies beyond at most one face per axis, so at most one face of
    // each axis is tried; since the end is not beyond that face as well, the
    // segment is never parallel to it.
    for (const Side& side : kSides) {
        if ((startCode & side.outsideBit) == 0) {
            continue;
        }
        const float faceValue = Component(side.atMinimum ? boxMin : boxMax, side.axis);
        // SegmentMeetsBoxFace writes its point even when it answers false, so a local one keeps
        // failed tries away from the caller's point.
        Vector onFace;
        if (SegmentMeetsBoxFace(start, end, side.axis, faceValue, boxMin, boxMax, onFace)) {
            point = onFace;
            return side.face;
        }
    }
    return kBoxMissed;
}

// A start inside the box gives -1, which also passes a plain non-zero test as a hit.
int SegmentIntersectsBox(const Vector& start, const Vector& end, const Vector& boxMin, const Vector& boxMax)
{
    Vector unused;
    return SegmentEntersBox(start, end, boxMin, boxMax, unused);
}

bool SegmentHitsTriangle(const Vector& start, Vector& end, const Vector& a, const Vector& b, const Vector& c)
{
    // Barycentric coordinates of the crossing (Moller and Trumbore).
    constexpr float kParallel = 1e-12f;
    const Vector direction = end - start;
    const Vector edge1 = b - a;
    const Vector edge2 = c - a;
    const Vector p = CrossProduct(direction, edge2);
    // The sign tells which side the segment comes from, and only the magnitude is tested, so both
    // sides count. It grows with the segment and the triangle, which makes the limit an absolute
    // one, not an angle.
    const float determinant = DotProduct(edge1, p);
    if (std::fabs(determinant) < kParallel)
        return false;
    const float inverse = 1.0f / determinant;
    const Vector t = start - a;
    // u and v are the weights of b and c, so the crossing is a + u * edge1 + v * edge2. For a =
    // (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) and a segment from (0.25, 0.25, 1) to (0.25, 0.25,
    // -1), the determinant is 2, u = v = 0.25 and along = 0.5.
    const float u = DotProduct(t, p) * inverse;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector q = CrossProduct(t, edge1);
    const float v = DotProduct(direction, q) * inverse;
    // u + v above 1 lies beyond the edge from b to c.
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float along = DotProduct(edge2, q) * inverse;
    // The negated form also rejects NaN, which every plain comparison would let through.
    if (!(along >= 0.0f && along <= 1.0f))
        return false;
    end = start + direction * along;
    return true;
}

int SegmentSphereIntersection(const Vector& centre, const Vector& a, const Vector& b, Vector& first,
                              Vector& second, float radius)
{
    const Vector u = b - a;
    const Vector w = a - centre;
    const float uu = DotProduct(u, u);
    if (uu == 0.0f) {
        return 0;
    }
    const float uw = DotProduct(u, w);
    // Solves |w + t u| = radius as a quadratic in t. For a unit sphere at the origin and a segment
    // from x = -2 to x = 2, uu = 16 and uw = -8, so the discriminant is 64 and t is 0.75 and 0.25,
    // at x = 1 and x = -1.
    const float discriminant = 4.0f * uw * uw - 4.0f * uu * (DotProduct(w, w) - radius * radius);
    if (discriminant < 0.0f) {
        return 0;
    }
    const auto onSegment = [](float t) { return t >= 0.0f && t <= 1.0f; };
    // A tangent has two equal roots; handling it apart counts the point once.
    if (discriminant == 0.0f) {
        const float t = -uw / uu;
        if (!onSegment(t)) {
            return 0;
        }
        first = a + u * t;
        return 1;
    }
    const float root = std::sqrt(discriminant);
    const float far = (-2.0f * uw + root) / (2.0f * uu);
    const float near = (-2.0f * uw - root) / (2.0f * uu);
    int found = 0;
    // The root nearer b is tried first to fill the first point. A segment that starts inside and
    // ends outside has only this one, and a segment wholly inside has none.
    if (onSegment(far)) {
        first = a + u * far;
        found = 1;
    }
    if (onSegment(near)) {
        (found == 0 ? first : second) = a + u * near;
        ++found;
    }
    return found;
}

float ClosestPointsOfLines(const Vector& pointA, const Vector& directionA, const Vector& pointB,
                           const Vector& directionB, Vector* closestA, Vector* closestB)
{
    // The common perpendicular has to be of unit length for the projection returned at the end to
    // be a distance. For the x axis and a line along y through (0, 0, 3) it is (0, 0, 1), and the
    // distance is 3.
    const Vector common = CrossProduct(directionA, directionB).Normalized();
    if (closestA) {
        // This plane holds line B and the common perpendicular, so line A pierces it at its point
        // nearest to B. The other branch swaps the roles; either out pointer may be null.
        const Vector planeNormal = CrossProduct(common, directionB).Normalized();
        *closestA = LinePlaneIntersection(planeNormal, pointA, pointA + directionA, -DotProduct(planeNormal, pointB));
    }
    if (closestB) {
        const Vector planeNormal = CrossProduct(common, directionA).Normalized();
        *closestB = LinePlaneIntersection(planeNormal, pointB, pointB + directionB, -DotProduct(planeNormal, pointA));
    }
    return std::fabs(DotProduct(common, pointB - pointA));
}

int SegmentCircleCrossings(const Vector& centre, const Vector& start, const Vector& end, Vector& first,
                           Vector& second, float radius)
{
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float fx = start.x - centre.x;
    const float fy = start.y - centre.y;
    const float a = dx * dx + dy * dy;
    // A segment that runs only along z is a single point in the x-y plane and reports no crossing.
    if (a == 0.0f) {
        return 0;
    }
    const float b = 2.0f * (fx * dx + fy * dy);
    const float c = fx * fx + fy * fy - radius * radius;
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) {
        return 0;
    }
    const float root = std::sqrt(discriminant);
    // Interpolates all three coordinates, although only x and y decide t.
    const auto at = [&](float t) { return start + (end - start) * t; };
    int count = 0;
    // As a is positive the smaller root comes first. For radius 5 around the origin and a segment
    // from (-10, 3) to (10, 3), the roots are 0.3 and 0.7, giving x = -4 and x = 4.
    for (const float t : {(-b - root) / (2.0f * a), (-b + root) / (2.0f * a)}) {
        if (t < 0.0f || t > 1.0f || (count == 1 && discriminant == 0.0f)) {
            continue;
        }
        (count == 0 ? first : second) = at(t);
        ++count;
    }
    return count;
}

bool SegmentsIntersect2D(const Vector& a, const Vector& b, const Vector& c, const Vector& d, Vector& point)
{
    const float abX = b.x - a.x;
    const float abY = b.y - a.y;
    const float cdX = d.x - c.x;
    const float cdY = d.y - c.y;
    const float lengths = std::sqrt(abX * abX + abY * abY) * std::sqrt(cdX * cdX + cdY * cdY);
    // Catches segments that run in the same direction. Opposite ones give -1 and are left to the
    // slope and vertical tests below. Collinear segments that overlap are also answered with
    // false, as they share no single point.
    if (lengths != 0.0f && (abX * cdX + abY * cdY) / lengths == 1.0f) {
        return false;
    }
    const bool abVertical = a.x == b.x;
    const bool cdVertical = c.x == d.x;
    Vector p;
    if (!abVertical && !cdVertical) {
        const float abSlope = abY / abX;
        const float cdSlope = cdY / cdX;
        if (abSlope == cdSlope) {
            return false;
        }
        // (mX, mY) is the unit normal of ab, and v the fraction along cd at which the line of ab
        // is reached. For a = (0, 0), b = (4, 0), c = (1, -1) and d = (3, 1), the normal is (0,
        // 1), v = 1 / 2 and the crossing is (2, 0).
        const float abLength = std::sqrt(abX * abX + abY * abY);
        const float mX = -abY / abLength;
        const float mY = abX / abLength;
        const float denominator = mX * cdX + mY * cdY;
        const float v = denominator == 0.0f ? 0.0f : (mX * (a.x - c.x) + mY * (a.y - c.y)) / denominator;
        p = Vector{c.x + v * cdX, c.y + v * cdY, 0.0f};
        // Each segment is checked along the axis on which it is longer. A nearly flat segment has
        // almost no range in y, so a rounding error there would reject a true crossing.
        const bool onCd = std::fabs(cdSlope) > 1.0f ? WithinRange(p.y, c.y, d.y) : WithinRange(p.x, c.x, d.x);
        const bool onAb = std::fabs(abSlope) > 1.0f ? WithinRange(p.y, a.y, b.y) : WithinRange(p.x, a.x, b.x);
        if (!onCd || !onAb) {
            return false;
        }
    } else if (abVertical && cdVertical) {
        // Parallel vertical lines have no single crossing point.
        return false;
    } else if (cdVertical) {
        p = Vector{c.x, a.y + (c.x - a.x) * abY / abX, 0.0f};
        if (!WithinRange(p.y, a.y, b.y) || !WithinRange(p.y, c.y, d.y) || !WithinRange(c.x, a.x, b.x)) {
            return false;
        }
    } else {
        p = Vector{a.x, c.y + (a.x - c.x) * cdY / cdX, 0.0f};
        if (!WithinRange(p.y, c.y, d.y) || !WithinRange(p.y, a.y, b.y) || !WithinRange(a.x, c.x, d.x)) {
            return false;
        }
    }
    float s = 0.0f;
    // Dividing by the larger component keeps s accurate. When both are 0, cd is a point in the
    // plane and its z is that of c.
    if (std::fabs(cdX) >= std::fabs(cdY)) {
        s = cdX == 0.0f ? 0.0f : (p.x - c.x) / cdX;
    } else {
        s = (p.y - c.y) / cdY;
    }
    p.z = c.z + s * (d.z - c.z);
    point = p;
    return true;
}

bool OutlineContainsPoint(const Vector* corners, std::size_t count, const Vector& p)
{
    std::size_t crossings = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const Vector& a = corners[index];
        const Vector& b = corners[(index + 1) % count];
        // A vertical edge has no single height at p.x, so it is kept out of the division.
        if (b.x != a.x) {
            // The height at which the edge's line passes p.x; only lines above the point can meet
            // the ray toward +y.
            const float y = a.y - ((b.y - a.y) / (b.x - a.x)) * (a.x - p.x);
            if (y > p.y) {
                // A steep edge is bounded along y, a flat one along x.
                if (std::abs(b.y - a.y) > std::abs(b.x - a.x)) {
                    // The ranges are half open: they take in the edge's starting corner a and
                    // leave out its end b.
                    if ((b.y > a.y && a.y <= y && y < b.y) || (b.y < a.y && b.y < y && y <= a.y)) {
                        ++crossings;
                    }
                } else if ((b.x > a.x && a.x <= p.x && p.x < b.x) || (b.x < a.x && b.x < p.x && p.x <= a.x)) {
                    ++crossings;
                }
            }
        }
        if (b.x == p.x && (p.y < b.y || p.y <= a.y)) {
            ++crossings;
        }
    }
    return crossings % 2 != 0;
}

// The child links are read after the visitor returns, so the visitor must not destroy the node.
void VisitTreePreorder(SpatialTreeNode* node, TreeNodeVisitor visitor, void* user)
{
    if (!node) {
        return;
    }
    visitor(node, user);
    VisitTreePreorder(node->back.get(), visitor, user);
    VisitTreePreorder(node->front.get(), visitor, user);
}

void VisitTreeFarFirst(SpatialTreeNode* node, TreeViewVisitor visitor, void* user, const Vector& eye)
{
    static const PlaneList kNoClipPlanes;
    if (!node) {
        return;
    }
    visitor(node, user, kNoClipPlanes);
    // An eye exactly on the plane counts as behind it, which makes the front subtree the far one.
    const bool eyeInFront = node->plane.SignedDistance(eye) > 0.0f;
    SpatialTreeNode* far = eyeInFront ? node->back.get() : node->front.get();
    SpatialTreeNode* near = eyeInFront ? node->front.get() : node->back.get();
    VisitTreeFarFirst(far, visitor, user, eye);
    VisitTreeFarFirst(near, visitor, user, eye);
}

namespace {

struct PolygonSides {
    bool above = false;
    bool below = false;
};

// A vertex on the plane counts as above. An empty polygon sets neither flag, and SplitClipPlanes
// then hands that plane to neither side.
PolygonSides ClassifyPolygon(const std::vector<Vector>& polygon, const Plane& plane)
{
    PolygonSides sides;
    for (const Vector& vertex : polygon) {
        if (plane.SignedDistance(vertex) >= 0.0f) {
            sides.above = true;
        } else {
            sides.below = true;
        }
    }
    return sides;
}

// Shares the clip planes out to the node's two sides and tells which sides
// the view can no longer reach. False when the node ends the traversal: a
// plane would close the side that is still open. (A plane closes a side only
// while the other is open, so the two never end up closed together.)
bool SplitClipPlanes(SpatialTreeNode& node, const PlaneList& clipPlanes, bool& frontClosed, bool& backClosed)
{
    // The lists still hold the planes of an earlier walk. The incoming list must not be one of
    // this node's own, or clearing would empty it before it is read.
    node.backClipPlanes.Clear();
    node.frontClipPlanes.Clear();
    frontClosed = false;
    backClosed = false;
    // The test comes before the decrement, so the unsigned index ends at 0 without wrapping into
    // the loop.
    for (std::uint32_t index = clipPlanes.GetCount(); index-- > 0;) {
        const Plane& clip = clipPlanes[index];
        const PolygonSides sides = ClassifyPolygon(node.splitPolygon, clip);
        // The view lies below its clip planes. For a split plane x = 0 facing +x, a clip plane x =
        // -1 facing +x has the split polygon above it: the front is out of view and the back keeps
        // the plane. A clip plane x = 2 has the polygon below it: only the front is cut by it, and
        // the back needs no such plane.
        const bool aligned = DotProduct(clip.normal, node.plane.normal) > 0.0f;
        // The side that takes a clip plane with the whole polygon above it:
        // the back for a plane aligned with the split plane, else the front.
        PlaneList& keepList = aligned ? node.backClipPlanes : node.frontClipPlanes;
        PlaneList& otherList = aligned ? node.frontClipPlanes : node.backClipPlanes;
        bool& keepClosed = aligned ? backClosed : frontClosed;
        bool& otherClosed = aligned ? frontClosed : backClosed;
        // A clip plane that cuts the split polygon can bound both halves, so both lists receive
        // it.
        if (sides.above && sides.below) {
            node.backClipPlanes.Add(clip);
            node.frontClipPlanes.Add(clip);
        } else if (sides.above) {
            if (keepClosed) {
                return false;
            }
            keepList.Add(clip);
            otherClosed = true;
        } else if (sides.below && !otherClosed) {
            otherList.Add(clip);
        }
    }
    return true;
}

}  // namespace

void VisitTreeClipped(SpatialTreeNode* node, const Vector& eye, const PlaneList& clipPlanes,
                      TreeViewVisitor visitor, void* user)
{
    // The near child is handled by recursion and the far child by this loop. The pointer then
    // refers to a list stored in the parent node, which stays intact because a child clears only
    // its own lists.
    const PlaneList* planes = &clipPlanes;
    while (node) {
        visitor(node, user, *planes);
        if (node->IsLeaf()) {
            return;
        }
        bool frontClosed = false;
        bool backClosed = false;
        // The node itself has been visited by now; only its subtrees are given up.
        if (!SplitClipPlanes(*node, *planes, frontClosed, backClosed)) {
            return;
        }
        const bool eyeInFront = node->plane.SignedDistance(eye) > 0.0f;
        SpatialTreeNode* nearChild = eyeInFront ? node->front.get() : node->back.get();
        SpatialTreeNode* farChild = eyeInFront ? node->back.get() : node->front.get();
        const PlaneList& nearPlanes = eyeInFront ? node->frontClipPlanes : node->backClipPlanes;
        const PlaneList& farPlanes = eyeInFront ? node->backClipPlanes : node->frontClipPlanes;
        const bool nearClosed = eyeInFront ? frontClosed : backClosed;
        const bool farClosed = eyeInFront ? backClosed : frontClosed;
        if (!nearClosed) {
            // No planes left means that the subtree is wholly in view. From there on
            // VisitTreeFarFirst takes over, so the order turns from near first to far first.
            if (nearPlanes.IsEmpty()) {
                VisitTreeFarFirst(nearChild, visitor, user, eye);
            } else {
                VisitTreeClipped(nearChild, eye, nearPlanes, visitor, user);
            }
        }
        if (farClosed) {
            return;
        }
        if (farPlanes.IsEmpty()) {
            VisitTreeFarFirst(farChild, visitor, user, eye);
            return;
        }
        node = farChild;
        planes = &farPlanes;
    }
}

void VisitTreeSphere(SpatialTreeNode* node, const Vector& centre, TreeSphereVisitor visitor, float squaredRadius)
{
    if (!node) {
        return;
    }
    visitor(node, centre, squaredRadius);
    // The visitor gets the radius squared, while the plane tests need the radius itself.
    const float radius = std::sqrt(squaredRadius);
    const float s = node->plane.SignedDistance(centre);
    // A sphere that straddles the plane passes both tests. With radius 2 and the centre 2 in
    // front, it only touches the plane and the front alone is walked.
    if (s > -radius) {
        VisitTreeSphere(node->front.get(), centre, visitor, squaredRadius);
    }
    if (s < radius) {
        VisitTreeSphere(node->back.get(), centre, visitor, squaredRadius);
    }
}

SpatialTreeNode* FindNodeNearFirst(SpatialTreeNode* node, TreeSearchVisitor visitor, void* user,
                                   const Vector& point)
{
    if (!node) {
        return nullptr;
    }
    // The node is asked before its children, so an accepted node wins over all its descendants.
    if (visitor(node, user) != 0) {
        return node;
    }
    if (node->IsLeaf()) {
        return nullptr;
    }
    // A point on the plane is searched from the front here, unlike in the eye and locate walks,
    // which count it as behind.
    const bool pointBehind = node->plane.SignedDistance(point) < 0.0f;
    SpatialTreeNode* nearChild = pointBehind ? node->back.get() : node->front.get();
    SpatialTreeNode* farChild = pointBehind ? node->front.get() : node->back.get();
    if (SpatialTreeNode* found = FindNodeNearFirst(nearChild, visitor, user, point)) {
        return found;
    }
    return FindNodeNearFirst(farChild, visitor, user, point);
}

// The locate walks stop at a splitting node whose chosen side has no
// subtree, so a tree with a missing child never leads them to nothing.
SpatialTreeNode* LocateSphere(SpatialTreeNode* node, const Vector& centre, float radius)
{
    while (node && !node->IsLeaf()) {
        const float s = node->plane.SignedDistance(centre);
        SpatialTreeNode* next = nullptr;
        // Touching the plane still counts as lying on one side, and the back is tested first, so a
        // point on the plane goes behind. With radius 1, s = -3 goes to the back, while s = 0.5
        // leaves next null and the walk ends at this node.
        if (s <= -radius) {
            next = node->back.get();
        } else if (s >= radius) {
            next = node->front.get();
        }
        if (!next) {
            break;
        }
        node = next;
    }
    return node;
}

SpatialTreeNode* LocateBox(SpatialTreeNode* node, const Vector& c0, const Vector& c1)
{
    while (node && !node->IsLeaf()) {
        SpatialTreeNode* next = nullptr;
        // Against the negated plane the result is the clearance behind the plane. A box reaching
        // 0.01 in front gives -0.01, which is within the slack of 0.02, so it goes to the back. A
        // thin box that fits both sides goes there too.
        if (BoxPlaneDistance(c0, c1, Negated(node->plane)) >= -kLocateBoxSlack) {
            next = node->back.get();
        } else if (BoxPlaneDistance(c0, c1, node->plane) >= -kLocateBoxSlack) {
            next = node->front.get();
        }
        if (!next) {
            break;
        }
        node = next;
    }
    return node;
}

void CollectLeavesInSphere(SpatialTreeNode* node, const Vector& centre, std::vector<SpatialTreeNode*>& leaves,
                           float radius)
{
    if (!node) {
        return;
    }
    if (node->IsLeaf()) {
        // Growing by doubling keeps the number of reallocations low over the whole recursion.
        if (leaves.size() == leaves.capacity()) {
            leaves.reserve(leaves.empty() ? kTreeListFirstCapacity : leaves.capacity() * 2);
        }
        leaves.push_back(node);
        return;
    }
    // The sides are chosen as LocateSphere chooses them, so a point (radius
    // 0) on the plane still goes behind it rather than nowhere.
    const float s = node->plane.SignedDistance(centre);
    // When neither flag is set the sphere straddles the plane and both subtrees are collected.
    const bool onlyBack = s <= -radius;
    const bool onlyFront = !onlyBack && s >= radius;
    if (!onlyFront) {
        CollectLeavesInSphere(node->back.get(), centre, leaves, radius);
    }
    if (!onlyBack) {
        CollectLeavesInSphere(node->front.get(), centre, leaves, radius);
    }
}

int IntersectTreeSegment(SpatialTreeNode* node, Vector& point, TreeSegmentVisitor visitor, const Vector& start,
                         Vector end)
{
    if (!node) {
        return 0;
    }
    int found = 0;
    // end is this call's own copy, so a contact shortens the segment for the subtree below without
    // touching the caller's. The side tests that follow use the shortened end.
    if (visitor && visitor(node, &end) != 0) {
        point = end;
        found = 1;
    }
    if (node->IsLeaf()) {
        if (!visitor && node->leafTag == kSolidLeafTag) {
            // The start here is that of the piece handed down, so it is where the whole segment
            // enters the leaf. From z = 5 to z = -5 across the plane z = 0 with a solid leaf
            // behind, the second piece starts at z = 0 and that is the contact.
            point = start;
            found = 1;
        }
        return found;
    }
    const float s = node->plane.SignedDistance(start);
    const float e = node->plane.SignedDistance(end);
    if (s > 0.0f && e > 0.0f) {
        // found keeps a contact already made at this node; a deeper contact overwrites the point.
        return found | IntersectTreeSegment(node->front.get(), point, visitor, start, end);
    }
    if (s <= 0.0f && e <= 0.0f) {
        return found | IntersectTreeSegment(node->back.get(), point, visitor, start, end);
    }
    // The ends lie on different sides here, so the segment is not parallel to the plane.
    const Vector split = LinePlaneIntersection(node->plane.normal, start, end, node->plane.distance);
    SpatialTreeNode* startSide = s > 0.0f ? node->front.get() : node->back.get();
    SpatialTreeNode* endSide = s > 0.0f ? node->back.get() : node->front.get();
    // A contact in the piece next to the start is nearer than any in the other piece, so the far
    // side is not searched after it.
    if (IntersectTreeSegment(startSide, point, visitor, start, split) != 0) {
        return 1;
    }
    return found | IntersectTreeSegment(endSide, point, visitor, split, end);
}
