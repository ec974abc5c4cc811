// Intersection and proximity tests on vectors, planes, polygons, boxes and
// spheres, and the walks of the scene's spatial tree. Picking, collision, the
// walkmesh and the cameras use them. Everything is single precision; a
// plane's signed distance is n . p + d, "front" is the side the normal points
// to (distance > 0) and "back" the other.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "exobase/Plane.h"
#include "exobase/SpatialTreeNode.h"
#include "exobase/Vector.h"

// Box face numbers answered by the box queries, and their other answers.
inline constexpr int kBoxFaceMinX = 1;
inline constexpr int kBoxFaceMaxX = 2;
inline constexpr int kBoxFaceMinY = 3;
inline constexpr int kBoxFaceMaxY = 4;
inline constexpr int kBoxFaceMinZ = 5;
inline constexpr int kBoxFaceMaxZ = 6;
inline constexpr int kBoxMissed = 0;
inline constexpr int kBoxStartInside = -1;

// ---- Plane and point helpers ----

// p0 + t (p1 - p0) where that line meets the plane; p0 when the line runs
// parallel to it.
Vector LinePlaneIntersection(const Vector& normal, const Vector& p0, const Vector& p1, float distance);
// The z of the plane above (point.x, point.y); 0 for a vertical plane.
float PlaneHeightAt(const Vector& normal, const Vector& point, float distance);
// The foot of the point on the plane; the normal must be of unit length.
Vector ProjectPointOnPlane(const Vector& unitNormal, const Vector& point, float distance);
// The point of the line through a and b nearest to p; a when a and b coincide.
Vector ClosestPointOnLine(const Vector& a, const Vector& b, const Vector& p);
// The point of the segment ab nearest to p.
Vector ClosestPointOnSegment(const Vector& a, const Vector& b, const Vector& p);
// The smallest signed distance of the box with minimum c0 and maximum c1.
float BoxPlaneDistance(const Vector& c0, const Vector& c1, const Plane& plane);
float SpherePlaneDistance(const Vector& centre, const Plane& plane, float radius);
// True when the segment ab passes within less than the radius of p; a
// segment whose squared length is below 1e-9 never does.
bool SegmentNearPoint(const Vector& a, const Vector& b, const Vector& p, float radius);

// ---- Segment queries ----

// True when the segment goes from the front of the plane (or from on it) to
// the back through the polygon, whose vertices wind counter-clockwise seen
// from the front; the crossing point is written only then. The edge test
// allows 1e-5 of slack, and an empty polygon counts as everywhere.
bool SegmentCrossesPlanePolygon(std::span<const Vector> polygon, const Vector& normal, float distance,
                                const Vector& start, const Vector& end, Vector* point);
// The same against the polygon's own plane, with no slack at the edges; on a
// hit also gives the polygon's unit normal.
bool SegmentIntersectsPolygon(std::span<const Vector> polygon, const Vector& start, const Vector& end,
                              Vector* point, Vector* normal);
// The face (kBoxFaceMinX ... kBoxFaceMaxZ) through which the segment enters
// the box and the entry point; kBoxStartInside or kBoxMissed otherwise.
int SegmentEntersBox(const Vector& start, const Vector& end, const Vector& boxMin, const Vector& boxMax,
                     Vector& point);
int SegmentIntersectsBox(const Vector& start, const Vector& end, const Vector& boxMin, const Vector& boxMax);
// True when the segment passes through the triangle from either side; the
// end then becomes the crossing point (so that later tests only find nearer
// ones). A degenerate triangle is never crossed.
bool SegmentHitsTriangle(const Vector& start, Vector& end, const Vector& a, const Vector& b, const Vector& c);
// The number of points (0, 1 or 2) where the segment ab crosses the sphere's
// surface. With two, first is the one nearer b; with one, it is in first.
int SegmentSphereIntersection(const Vector& centre, const Vector& a, const Vector& b, Vector& first,
                              Vector& second, float radius);
// The distance between two lines, each a point and a direction, and the
// point of each line nearest to the other.
float ClosestPointsOfLines(const Vector& pointA, const Vector& directionA, const Vector& pointB,
                           const Vector& directionB, Vector* closestA, Vector* closestB);
// The number of points (0, 1 or 2) where the segment from start to end
// meets the circle of the radius around the centre in the x-y plane; with
// two, first is the one nearer the start. The points' z runs along the
// segment.
int SegmentCircleCrossings(const Vector& centre, const Vector& start, const Vector& end, Vector& first,
                           Vector& second, float radius);
// True when the segments ab and cd cross in the x-y plane (touching ends
// count); the point's z is taken along cd.
bool SegmentsIntersect2D(const Vector& a, const Vector& b, const Vector& c, const Vector& d, Vector& point);
// Whether the point lies inside the closed outline of count corners in the
// x-y plane: an odd number of outline edges cross the ray from the point
// toward +y. A corner straight above the point counts as a crossing.
bool OutlineContainsPoint(const Vector* corners, std::size_t count, const Vector& point);

// ---- Spatial tree walks ----

using TreeNodeVisitor = void (*)(SpatialTreeNode* node, void* user);
// Answers non-zero to end a search at the node.
using TreeSearchVisitor = int (*)(SpatialTreeNode* node, void* user);
// Receives the clip planes that bound the view at the node.
using TreeViewVisitor = void (*)(SpatialTreeNode* node, void* user, const PlaneList& clipPlanes);
using TreeSphereVisitor = void (*)(SpatialTreeNode* node, const Vector& centre, float squaredRadius);
// May move the segment's end nearer (to a contact) and then answers non-zero.
using TreeSegmentVisitor = int (*)(SpatialTreeNode* node, Vector* end);

// Every node: the node, then its back subtree, then its front subtree.
void VisitTreePreorder(SpatialTreeNode* node, TreeNodeVisitor visitor, void* user);
// Every node, each with no clip planes, the subtree away from the eye first.
void VisitTreeFarFirst(SpatialTreeNode* node, TreeViewVisitor visitor, void* user, const Vector& eye);
// The nodes the view bounded by the clip planes can reach, each with the
// planes that still bound it there. Keeps its working lists in the nodes.
void VisitTreeClipped(SpatialTreeNode* node, const Vector& eye, const PlaneList& clipPlanes,
                      TreeViewVisitor visitor, void* user);
// Every node whose half-space the sphere reaches, front subtree first.
void VisitTreeSphere(SpatialTreeNode* node, const Vector& centre, TreeSphereVisitor visitor,
                     float squaredRadius);
// The first node the visitor accepts, searching the point's side of each
// plane before the other; null when none.
SpatialTreeNode* FindNodeNearFirst(SpatialTreeNode* node, TreeSearchVisitor visitor, void* user,
                                   const Vector& point);
// The deepest node that holds the whole sphere on one side of every plane
// above it.
SpatialTreeNode* LocateSphere(SpatialTreeNode* node, const Vector& centre, float radius);
// The same for the box with minimum c0 and maximum c1, allowing it to reach
// kLocateBoxSlack over a plane.
SpatialTreeNode* LocateBox(SpatialTreeNode* node, const Vector& c0, const Vector& c1);
inline constexpr float kLocateBoxSlack = 0.02f;
// Appends every leaf the sphere reaches to the list, back subtrees first.
void CollectLeavesInSphere(SpatialTreeNode* node, const Vector& centre, std::vector<SpatialTreeNode*>& leaves,
                           float radius);
// 1 when the segment meets something solid: a contact the visitor reports
// (which may move the end) or, without a visitor, a solid leaf the segment
// starts in. The contact point goes to the out point.
int IntersectTreeSegment(SpatialTreeNode* node, Vector& point, TreeSegmentVisitor visitor, const Vector& start,
                         Vector end);
