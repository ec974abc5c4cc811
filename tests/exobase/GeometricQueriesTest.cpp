/*
 * Pins down the results and edge conventions of the plane, segment, box and sphere queries and of
 * the spatial tree walks. A plane holds the points p where normal * p + distance is 0, so
 * Plane{kUnitZ, -1} is z = 1. Query tests run tables of cases, often presetting outputs to a
 * marker so that a write on a miss is caught. Walk tests build small trees of lettered nodes and
 * pass visitors that append letters to a string, so that one comparison checks both which nodes
 * were visited and in what order.
 */
#include "exobase/GeometricQueries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kTolerance = 1e-5f;

std::string Show(const Vector& v)
{
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// Compares each component on its own, so the allowed error is per axis and not a distance.
void ExpectNear(const Vector& actual, const Vector& expected, const std::string& what = "")
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what << " got " << Show(actual);
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what << " got " << Show(actual);
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what << " got " << Show(actual);
}

// Marks an output that a query must leave alone.
constexpr Vector kUntouched{-99.0f, -99.0f, -99.0f};

// The square of side 1 around the origin in the z = 0 plane, counter-clockwise
// seen from +z.
const std::vector<Vector> kSquare = {
    {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};

TEST(GeometricQueriesTest, PlaneAndPointHelpers)
{
    ExpectNear(LinePlaneIntersection(kUnitZ, {1, 2, 3}, {1, 2, -1}, 0.0f), {1, 2, 0}, "line meets z = 0");
    // A line parallel to the plane has no single crossing, and the first point comes back
    // unchanged.
    ExpectNear(LinePlaneIntersection(kUnitZ, {1, 2, 3}, {4, 2, 3}, 0.0f), {1, 2, 3}, "parallel line");

    // Solves the plane for z at the given x and y. For normal (1, 0, 1) and distance 0 at x = 3, 3
    // + z = 0 gives -3. A vertical plane such as kUnitX has no height, and the result is then 0.
    EXPECT_FLOAT_EQ(PlaneHeightAt(kUnitZ, {7, 8, 0}, -2.0f), 2.0f);
    EXPECT_FLOAT_EQ(PlaneHeightAt({1, 0, 1}, {3, 5, 0}, 0.0f), -3.0f);
    EXPECT_FLOAT_EQ(PlaneHeightAt(kUnitX, {3, 5, 0}, 1.0f), 0.0f);

    ExpectNear(ProjectPointOnPlane(kUnitZ, {4, 5, 9}, -1.0f), {4, 5, 1}, "projection");

    // The line form runs on past b, while the segment form clamps to its ends. When both points
    // coincide there is no direction to project on, and that point is the answer.
    ExpectNear(ClosestPointOnLine({0, 0, 0}, {2, 0, 0}, {5, 3, 0}), {5, 0, 0}, "line beyond b");
    ExpectNear(ClosestPointOnLine({1, 1, 1}, {1, 1, 1}, {5, 3, 0}), {1, 1, 1}, "line of one point");
    ExpectNear(ClosestPointOnSegment({0, 0, 0}, {2, 0, 0}, {5, 3, 0}), {2, 0, 0}, "segment beyond b");
    ExpectNear(ClosestPointOnSegment({0, 0, 0}, {2, 0, 0}, {-1, 1, 0}), {0, 0, 0}, "segment before a");
    ExpectNear(ClosestPointOnSegment({0, 0, 0}, {2, 0, 0}, {1, 1, 0}), {1, 0, 0}, "segment inside");
    ExpectNear(ClosestPointOnSegment({1, 1, 1}, {1, 1, 1}, {5, 3, 0}), {1, 1, 1}, "segment of one point");

    const Vector boxMin{0, 0, 0};
    const Vector boxMax{1, 2, 3};
    // The result is the lowest signed distance of the box's corners. For normal (1, -1, 0) and
    // distance 5 the lowest corner has x = 0 and y = 2, giving 0 - 2 + 5 = 3.
    EXPECT_FLOAT_EQ(BoxPlaneDistance(boxMin, boxMax, Plane{kUnitZ, -1.0f}), -1.0f);
    EXPECT_FLOAT_EQ(BoxPlaneDistance(boxMin, boxMax, Plane{-kUnitZ, 2.0f}), -1.0f);
    EXPECT_FLOAT_EQ(BoxPlaneDistance(boxMin, boxMax, Plane{{1, -1, 0}, 5.0f}), 3.0f);

    // The radius is taken off the centre's signed distance: 5 - 2 = 3.
    EXPECT_FLOAT_EQ(SpherePlaneDistance({0, 0, 5}, Plane{kUnitZ, 0.0f}, 2.0f), 3.0f);
}

TEST(GeometricQueriesTest, SegmentNearPoint)
{
    struct Case {
        const char* what;
        Vector a, b, p;
        float radius;
        bool near;
    };
    // The radius is exclusive, so a distance of exactly 1 is not near. Beyond an end the distance
    // is measured to that end, which makes (4.5, 0, 0) near at 0.5. A segment of no length is near
    // nothing, not even its own point.
    const Case cases[] = {
        {"passes within", {0, 0, 0}, {4, 0, 0}, {2, 0.5f, 0}, 1.0f, true},
        {"passes outside", {0, 0, 0}, {4, 0, 0}, {2, 1.5f, 0}, 1.0f, false},
        {"exactly at the radius", {0, 0, 0}, {4, 0, 0}, {2, 1.0f, 0}, 1.0f, false},
        {"near the line but beyond the end", {0, 0, 0}, {4, 0, 0}, {6, 0.5f, 0}, 1.0f, false},
        {"near the end", {0, 0, 0}, {4, 0, 0}, {4.5f, 0, 0}, 1.0f, true},
        {"a point is near nothing", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentNearPoint(c.a, c.b, c.p, c.radius), c.near) << c.what;
    }
}

// Shared by both polygon tests. The point is read only when hit is true, so misses leave it empty.
struct PolygonCase {
    const char* what;
    std::vector<Vector> polygon;
    Vector start, end;
    bool hit;
    Vector point;
};

TEST(GeometricQueriesTest, SegmentCrossesPlanePolygon)
{
    // Only crossings from the positive to the negative side count. Starting on the plane and going
    // down is a hit, moving along it is not. Off centre, z falls from 3 to -1 and reaches 0 after
    // 3/4 of the way, so 0.4 * 0.75 = 0.3. An empty polygon puts no limit on where the plane may
    // be crossed.
    const PolygonCase cases[] = {
        {"down through the middle", kSquare, {0, 0, 1}, {0, 0, -1}, true, {0, 0, 0}},
        {"up through the middle", kSquare, {0, 0, -1}, {0, 0, 1}, false, {}},
        {"along the plane", kSquare, {0, 0, 0}, {0.25f, 0, 0}, false, {}},
        {"beside the polygon", kSquare, {3, 0, 1}, {3, 0, -1}, false, {}},
        {"through an edge", kSquare, {0.5f, 0, 1}, {0.5f, 0, -1}, true, {0.5f, 0, 0}},
        {"from on the plane downwards", kSquare, {0.1f, 0.2f, 0}, {0.1f, 0.2f, -1}, true, {0.1f, 0.2f, 0}},
        {"ending above the plane", kSquare, {0, 0, 2}, {0, 0, 1}, false, {}},
        {"off centre", kSquare, {0, 0, 3}, {0.4f, 0.4f, -1}, true, {0.3f, 0.3f, 0}},
        {"empty polygon is everywhere", {}, {9, 9, 1}, {9, 9, -3}, true, {9, 9, 0}},
    };
    for (const PolygonCase& c : cases) {
        Vector point = kUntouched;
        EXPECT_EQ(SegmentCrossesPlanePolygon(c.polygon, kUnitZ, 0.0f, c.start, c.end, &point), c.hit) << c.what;
        ExpectNear(point, c.hit ? c.point : kUntouched, c.what);
        // The point is optional, and passing null must not change the answer.
        EXPECT_EQ(SegmentCrossesPlanePolygon(c.polygon, kUnitZ, 0.0f, c.start, c.end, nullptr), c.hit) << c.what;
    }
    // The plane passed in counts, not the polygon's own: at z = 1 the square's
    // outline is taken as lying on that plane.
    Vector point;
    EXPECT_TRUE(SegmentCrossesPlanePolygon(kSquare, kUnitZ, -1.0f, {0, 0, 2}, {0, 0, 0}, &point));
    ExpectNear(point, {0, 0, 1});
}

TEST(GeometricQueriesTest, SegmentIntersectsPolygon)
{
    // Here the polygon's own vertex order gives the plane and its facing, so reversing the square
    // swaps which direction hits.
    const std::vector<Vector> clockwise(kSquare.rbegin(), kSquare.rend());
    const std::vector<Vector> lifted = {{0, 0, 2}, {4, 0, 2}, {0, 4, 2}};
    // Edges belong to the polygon, but 0.0001 outside one is already a miss. Fewer than three
    // vertices, or vertices all on one line, define no plane and cannot be hit.
    const PolygonCase cases[] = {
        {"down through the middle", kSquare, {0, 0, 1}, {0, 0, -1}, true, {0, 0, 0}},
        {"up through the middle", kSquare, {0, 0, -1}, {0, 0, 1}, false, {}},
        {"along the plane", kSquare, {-0.25f, 0, 0}, {0.25f, 0, 0}, false, {}},
        {"exactly on an edge", kSquare, {0.5f, 0, 1}, {0.5f, 0, -1}, true, {0.5f, 0, 0}},
        {"just outside an edge", kSquare, {0.5001f, 0, 1}, {0.5001f, 0, -1}, false, {}},
        {"clockwise faces down: from above", clockwise, {0, 0, 1}, {0, 0, -1}, false, {}},
        {"clockwise faces down: from below", clockwise, {0, 0, -1}, {0, 0, 1}, true, {0, 0, 0}},
        {"plane away from the origin", lifted, {1, 1, 5}, {1, 1, 1}, true, {1, 1, 2}},
        {"two vertices", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 1}, {0, 0, -1}, false, {}},
        {"collinear vertices", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 1}, {0, 0, -1}, false, {}},
    };
    for (const PolygonCase& c : cases) {
        Vector point = kUntouched;
        Vector normal = kUntouched;
        EXPECT_EQ(SegmentIntersectsPolygon(c.polygon, c.start, c.end, &point, &normal), c.hit) << c.what;
        ExpectNear(point, c.hit ? c.point : kUntouched, c.what);
        if (c.hit) {
            // On a hit the normal has unit length and points back towards the start of the
            // segment.
            EXPECT_NEAR(normal.Magnitude(), 1.0f, kTolerance) << c.what;
            EXPECT_GT(DotProduct(normal, c.start - c.end), 0.0f) << c.what;
        } else {
            ExpectNear(normal, kUntouched, c.what);
        }
    }
}

TEST(GeometricQueriesTest, SegmentEntersBox)
{
    struct Case {
        const char* what;
        Vector start, end;
        int face;
        Vector point;
    };
    const Vector boxMin{0, 0, 0};
    const Vector boxMax{1, 1, 1};
    // The box is closed: starting on a face counts as inside. A crossing of a face's plane must
    // also lie within the face. From (-0.5, 2) to (1.5, 0), x = 0 is met at y = 1.5, outside the
    // box, so the entry is found on y = 1 at x = 0.5. Passing the corner, x + y stays 2.5 while
    // the box reaches only 2.
    const Case cases[] = {
        {"start inside", {0.5f, 0.5f, 0.5f}, {5, 5, 5}, kBoxStartInside, {}},
        {"start on a face counts as inside", {0, 0.5f, 0.5f}, {-5, 0.5f, 0.5f}, kBoxStartInside, {}},
        {"wholly beyond max x", {2, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, kBoxMissed, {}},
        {"enters through min x", {-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, kBoxFaceMinX, {0, 0.5f, 0.5f}},
        {"enters through max x", {2, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, kBoxFaceMaxX, {1, 0.5f, 0.5f}},
        {"enters through min y", {0.5f, -1, 0.5f}, {0.5f, 0.5f, 0.5f}, kBoxFaceMinY, {0.5f, 0, 0.5f}},
        {"enters through max z", {0.5f, 0.5f, 3}, {0.5f, 0.5f, -3}, kBoxFaceMaxZ, {0.5f, 0.5f, 1}},
        {"y face after missing the x face", {-0.5f, 2, 0.5f}, {1.5f, 0, 0.5f}, kBoxFaceMaxY, {0.5f, 1, 0.5f}},
        {"passes a corner", {-1, 3.5f, 0.5f}, {3.5f, -1, 0.5f}, kBoxMissed, {}},
        {"grazes an edge", {-1, 1, 0.5f}, {2, 1, 0.5f}, kBoxFaceMinX, {0, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        Vector point = kUntouched;
        EXPECT_EQ(SegmentEntersBox(c.start, c.end, boxMin, boxMax, point), c.face) << c.what;
        // This relies on the face codes being positive and the codes for a miss and a start inside
        // not being so. Neither of those two outcomes writes the point.
        ExpectNear(point, c.face > 0 ? c.point : kUntouched, c.what);
        EXPECT_EQ(SegmentIntersectsBox(c.start, c.end, boxMin, boxMax), c.face) << c.what;
    }
}

TEST(GeometricQueriesTest, SegmentSphereIntersection)
{
    struct Case {
        const char* what;
        Vector a, b;
        int count;
        Vector first, second;
    };
    // With two contacts the exit comes first: from (-2, 0, 0) to (2, 0, 0) the first point is (1,
    // 0, 0) and the second the entry at (-1, 0, 0). With one contact it is stored in first,
    // whether it is an entry or an exit, and second is left alone. A segment wholly inside meets
    // no surface and counts 0.
    const Case cases[] = {
        {"through the centre", {-2, 0, 0}, {2, 0, 0}, 2, {1, 0, 0}, {-1, 0, 0}},
        {"touching", {-2, 1, 0}, {2, 1, 0}, 1, {0, 1, 0}, kUntouched},
        {"touching beyond the end", {-6, 1, 0}, {-2, 1, 0}, 0, kUntouched, kUntouched},
        {"starting inside", {0, 0, 0}, {2, 0, 0}, 1, {1, 0, 0}, kUntouched},
        {"ending inside", {-2, 0, 0}, {0, 0, 0}, 1, {-1, 0, 0}, kUntouched},
        {"wholly inside", {-0.5f, 0, 0}, {0.5f, 0, 0}, 0, kUntouched, kUntouched},
        {"ending short of it", {-3, 0, 0}, {-2, 0, 0}, 0, kUntouched, kUntouched},
        {"passing by", {-2, 2, 0}, {2, 2, 0}, 0, kUntouched, kUntouched},
        {"a point", {1, 0, 0}, {1, 0, 0}, 0, kUntouched, kUntouched},
    };
    for (const Case& c : cases) {
        Vector first = kUntouched;
        Vector second = kUntouched;
        EXPECT_EQ(SegmentSphereIntersection({0, 0, 0}, c.a, c.b, first, second, 1.0f), c.count) << c.what;
        ExpectNear(first, c.first, c.what);
        ExpectNear(second, c.second, c.what);
    }
}

TEST(GeometricQueriesTest, ClosestPointsOfLines)
{
    Vector onA = kUntouched;
    Vector onB = kUntouched;
    // Each line is given as a point and a direction, not as two points. The x axis and the line
    // along y through (3, 5, 2) come closest at x = 3, y = 0, a gap of 2 in z.
    EXPECT_FLOAT_EQ(ClosestPointsOfLines({0, 0, 0}, {1, 0, 0}, {3, 5, 2}, {0, 1, 0}, &onA, &onB), 2.0f);
    ExpectNear(onA, {3, 0, 0}, "on line A");
    ExpectNear(onB, {3, 0, 2}, "on line B");

    // Lines that cross: the distance is 0 and both points are the crossing.
    EXPECT_NEAR(ClosestPointsOfLines({0, 0, 1}, {2, 2, 0}, {4, 0, 1}, {-1, 1, 0}, &onA, &onB), 0.0f, kTolerance);
    ExpectNear(onA, {2, 2, 1}, "crossing on A");
    ExpectNear(onB, {2, 2, 1}, "crossing on B");
    // Both output points are optional; the distance is the same without them.
    EXPECT_FLOAT_EQ(ClosestPointsOfLines({0, 0, 0}, {1, 0, 0}, {3, 5, 2}, {0, 1, 0}, nullptr, nullptr), 2.0f);
}

TEST(GeometricQueriesTest, SegmentsIntersect2D)
{
    struct Case {
        const char* what;
        Vector a, b, c, d;
        bool hit;
        Vector point;
    };
    // Only x and y decide the hit, and the z of the result is interpolated along cd. In the first
    // case the crossing is halfway along cd, so z = (10 + 20) / 2 = 15. For the steep cd, y = 0 is
    // a quarter of the way from -1 to 3, giving x = 1.25 and z = 8 / 4 = 2. Parallel segments miss
    // even where they overlap.
    const Case cases[] = {
        {"crossing, z along cd", {0, 0, 0}, {2, 2, 0}, {0, 2, 10}, {2, 0, 20}, true, {1, 1, 15}},
        {"touching end points", {0, 0, 0}, {1, 1, 0}, {1, 1, 5}, {2, 0, 7}, true, {1, 1, 5}},
        {"parallel, same direction", {0, 0, 0}, {2, 2, 0}, {0, 1, 0}, {2, 3, 0}, false, {}},
        {"overlapping, opposite direction", {0, 0, 0}, {2, 2, 0}, {3, 3, 0}, {1, 1, 0}, false, {}},
        {"lines cross beyond ab", {0, 0, 0}, {1, 1, 0}, {0, 3, 0}, {3, 0, 0}, false, {}},
        {"steep cd measured along y", {0, 0, 0}, {4, 0, 0}, {1, -1, 0}, {2, 3, 8}, true, {1.25f, 0, 2}},
        {"cd vertical", {0, 0, 0}, {4, 2, 0}, {2, -1, 0}, {2, 3, 8}, true, {2, 1, 4}},
        {"cd vertical, short of ab", {0, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, 3, 8}, false, {}},
        {"ab vertical", {1, -1, 0}, {1, 3, 0}, {0, 0, 2}, {4, 4, 6}, true, {1, 1, 3}},
        {"ab vertical, beside cd", {5, -1, 0}, {5, 3, 0}, {0, 0, 2}, {4, 4, 6}, false, {}},
        {"both vertical", {1, 0, 0}, {1, 2, 0}, {1, 3, 0}, {1, 1, 0}, false, {}},
    };
    for (const Case& c : cases) {
        Vector point = kUntouched;
        EXPECT_EQ(SegmentsIntersect2D(c.a, c.b, c.c, c.d, point), c.hit) << c.what;
        ExpectNear(point, c.hit ? c.point : kUntouched, c.what);
    }
}

TEST(GeometricQueriesTest, OutlineContainsPoint)
{
    // A diamond has only steep or flat edges at 45 degrees; the rectangle
    // only vertical and flat ones.
    const Vector diamond[] = {{0, -2, 0}, {2, 0, 0}, {0, 2, 0}, {-2, 0, 0}};
    const Vector rectangle[] = {{-1, -0.1f, 0}, {1, -0.1f, 0}, {1, 0.1f, 0}, {-1, 0.1f, 0}};
    struct Case {
        const char* what;
        const Vector* corners;
        std::size_t count;
        Vector point;
        bool inside;
    };
    // Height is ignored: a point at z = 9 is still in the rectangle. Inside the diamond |x| + |y|
    // stays below 2, so (1.4, 0.3) with 1.7 is in and (1.2, 1.2) with 2.4 is out. No corners
    // contain nothing.
    const Case cases[] = {
        {"diamond centre", diamond, 4, {0, 0, 0}, true},
        {"diamond, near a corner", diamond, 4, {1.4f, 0.3f, 0}, true},
        {"diamond, outside an edge", diamond, 4, {1.2f, 1.2f, 0}, false},
        {"rectangle, in the leaf", rectangle, 4, {0.5f, 0.05f, 9}, true},
        {"rectangle, in front", rectangle, 4, {0.5f, -0.5f, 0}, false},
        {"rectangle, beyond the side", rectangle, 4, {1.5f, 0, 0}, false},
        {"no corners", rectangle, 0, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutlineContainsPoint(c.corners, c.count, c.point), c.inside) << c.what;
    }
}

// A node that carries a letter, so that the walks' visits read as a word.
struct NamedNode : SpatialTreeNode {
    NamedNode(char nodeName, const Plane& plane, std::uint32_t tag) : SpatialTreeNode(plane), name(nodeName)
    {
        leafTag = tag;
    }
    char name;
};

// The cast is unchecked, so a tree passed to these visitors must consist of NamedNode objects
// only.
char NameOf(const SpatialTreeNode* node)
{
    return static_cast<const NamedNode*>(node)->name;
}

// Leaf tags must differ from one another, or a search for one leaf would stop at another.
constexpr std::uint32_t kOpenLeafTag = 2;
// Leaf C's tag, so that the segment visitor can tell it apart.
constexpr std::uint32_t kWallLeafTag = 3;

// The tree the walk tests share:
//   R: x = 0, back A (solid leaf, x < 0), front N
//   N: y = 0, back B (open leaf, y < 0), front C (open leaf with a wall)
class SpatialTreeWalkTest : public testing::Test {
protected:
    SpatialTreeWalkTest() : root(std::make_unique<NamedNode>('R', Plane{kUnitX, 0.0f}, kSplittingNodeTag))
    {
        // Leaves get a default plane, since only splitting nodes need one to choose a side.
        root->back = std::make_unique<NamedNode>('A', Plane{}, kSolidLeafTag);
        root->front = std::make_unique<NamedNode>('N', Plane{kUnitY, 0.0f}, kSplittingNodeTag);
        root->front->back = std::make_unique<NamedNode>('B', Plane{}, kOpenLeafTag);
        root->front->front = std::make_unique<NamedNode>('C', Plane{}, kWallLeafTag);
    }

    std::unique_ptr<NamedNode> root;
};

void AppendName(SpatialTreeNode* node, void* user)
{
    *static_cast<std::string*>(user) += NameOf(node);
}

// Appends the node's letter and how many clip planes came with it.
void AppendNameAndPlanes(SpatialTreeNode* node, void* user, const PlaneList& planes)
{
    *static_cast<std::string*>(user) += NameOf(node) + std::to_string(planes.GetCount());
}

TEST_F(SpatialTreeWalkTest, PreorderAndFarFirstOrders)
{
    std::string visits;
    VisitTreePreorder(root.get(), AppendName, &visits);
    // Preorder visits a node, then its back child, then its front child, and needs no eye point.
    EXPECT_EQ(visits, "RANBC");

    struct Case {
        Vector eye;
        const char* order;
    };
    // The node comes first, then the side away from the eye, then the side holding it. From (5, 5)
    // that is A before N, and B before C below N. The 0 after each letter is the number of clip
    // planes, as this walk passes none.
    const Case cases[] = {
        {{5, 5, 0}, "R0A0N0B0C0"},
        {{-5, -5, 0}, "R0N0C0B0A0"},
        {{5, -5, 0}, "R0A0N0C0B0"},
        // On a plane counts as behind it.
        {{0, 0, 0}, "R0N0C0B0A0"},
    };
    for (const Case& c : cases) {
        visits.clear();
        VisitTreeFarFirst(root.get(), AppendNameAndPlanes, &visits, c.eye);
        EXPECT_EQ(visits, c.order) << Show(c.eye);
    }
}

// The sphere walk's visitor has no user pointer, so its visits go here.
std::string& SphereVisits()
{
    // The string outlives each test, so a walk has to start by clearing it.
    static std::string visits;
    return visits;
}

void AppendSphereVisit(SpatialTreeNode* node, const Vector& centre, float squaredRadius)
{
    // Both values must reach each visitor unchanged: the radius is passed already squared, so 4
    // stands for a reach of 2.
    EXPECT_EQ(squaredRadius, 4.0f);
    EXPECT_EQ(centre.z, 7.0f);
    SphereVisits() += NameOf(node);
}

TEST_F(SpatialTreeWalkTest, SphereVisitsEveryHalfSpaceItReachesFrontFirst)
{
    struct Case {
        Vector centre;
        const char* visits;
    };
    // With a reach of 2, the centre (5, 1) is clear of x = 0 but within reach of y = 0, so it
    // visits C and B and skips A. Where both sides are reached the front goes first, even for a
    // centre on the plane.
    const Case cases[] = {
        {{5, 5, 7}, "RNC"},
        {{5, 1, 7}, "RNCB"},
        {{1, 5, 7}, "RNCA"},
        {{-5, 0, 7}, "RA"},
        {{0, 0, 7}, "RNCBA"},
    };
    for (const Case& c : cases) {
        SphereVisits().clear();
        VisitTreeSphere(root.get(), c.centre, AppendSphereVisit, 4.0f);
        EXPECT_EQ(SphereVisits(), c.visits) << Show(c.centre);
    }
}

struct SearchState {
    std::uint32_t wantedTag;
    std::string visits;
};

// Records each node before deciding, so the string also shows where the search stopped. The
// nonzero result ends the walk and makes this node the one returned.
int AcceptLeafWithTag(SpatialTreeNode* node, void* user)
{
    auto* state = static_cast<SearchState*>(user);
    state->visits += NameOf(node);
    return node->IsLeaf() && node->leafTag == state->wantedTag ? 1 : 0;
}

TEST_F(SpatialTreeWalkTest, FindNodeNearFirstSearchesThePointsSideFirst)
{
    struct Case {
        std::uint32_t wantedTag;
        Vector point;
        char found;
        const char* visits;
    };
    // The side holding the point is searched completely before the other side. Looking for C from
    // (-3, -3) goes through A, N and B first. The tag 99 is on no leaf, so the whole tree is
    // walked and the result is null.
    const Case cases[] = {
        {kOpenLeafTag, {3, -3, 0}, 'B', "RNB"},
        {kSolidLeafTag, {3, -3, 0}, 'A', "RNBCA"},
        {kWallLeafTag, {-3, -3, 0}, 'C', "RANBC"},
        {kWallLeafTag, {3, 3, 0}, 'C', "RNC"},
        {99, {3, 3, 0}, '-', "RNCBA"},
    };
    for (const Case& c : cases) {
        SearchState state{c.wantedTag, ""};
        SpatialTreeNode* found = FindNodeNearFirst(root.get(), AcceptLeafWithTag, &state, c.point);
        EXPECT_EQ(found ? NameOf(found) : '-', c.found) << state.visits;
        EXPECT_EQ(state.visits, c.visits);
    }
}

TEST_F(SpatialTreeWalkTest, LocateSphereAndBox)
{
    struct SphereCase {
        Vector centre;
        float radius;
        char node;
    };
    // A sphere belongs to the deepest node whose half-space holds it whole. At x = 0.5 with radius
    // 1 it straddles R's plane and stays at R. Touching is not straddling: (1, 1) with radius 1
    // gets down to C.
    const SphereCase spheres[] = {
        {{3, 3, 0}, 1, 'C'}, {{3, -3, 0}, 1, 'B'}, {{0.5f, 3, 0}, 1, 'R'},
        {{3, 0.5f, 0}, 1, 'N'}, {{-3, 0, 0}, 1, 'A'}, {{1, 1, 0}, 1, 'C'},
    };
    for (const SphereCase& c : spheres) {
        EXPECT_EQ(NameOf(LocateSphere(root.get(), c.centre, c.radius)), c.node) << Show(c.centre);
    }

    struct BoxCase {
        Vector boxMin, boxMax;
        char node;
    };
    // Boxes get a small slack at each plane: reaching 0.01 past x = 0 still counts as one side,
    // reaching 0.03 past it leaves the box at R.
    const BoxCase boxes[] = {
        {{1, 1, -1}, {2, 2, 1}, 'C'},
        {{-0.5f, 1, 0}, {0.5f, 2, 0}, 'R'},
        {{-0.01f, 1, 0}, {1, 2, 0}, 'C'},
        {{-2, -2, 0}, {0.01f, 2, 0}, 'A'},
        {{-0.03f, 1, 0}, {1, 2, 0}, 'R'},
        {{1, -0.5f, 0}, {2, 0.5f, 0}, 'N'},
    };
    for (const BoxCase& c : boxes) {
        EXPECT_EQ(NameOf(LocateBox(root.get(), c.boxMin, c.boxMax)), c.node)
            << Show(c.boxMin) << " " << Show(c.boxMax);
    }
}

TEST_F(SpatialTreeWalkTest, CollectLeavesInSphereBackFirst)
{
    struct Case {
        Vector centre;
        float radius;
        const char* leaves;
    };
    // Both sides are entered when the sphere straddles a plane, back before front, and only leaves
    // are collected. R and N never appear in the list.
    const Case cases[] = {
        {{0.5f, 0.5f, 0}, 1, "ABC"}, {{3, 3, 0}, 1, "C"}, {{-3, 0.5f, 0}, 1, "A"}, {{3, 0, 0}, 1, "BC"},
        // A sphere that only touches a plane goes to one side, as LocateSphere
        // does; a point on a plane goes behind it.
        {{1, 3, 0}, 1, "C"}, {{-1, 3, 0}, 1, "A"}, {{0, 3, 0}, 0, "A"}, {{3, 0, 0}, 0, "B"},
    };
    for (const Case& c : cases) {
        std::vector<SpatialTreeNode*> leaves;
        CollectLeavesInSphere(root.get(), c.centre, leaves, c.radius);
        std::string names;
        for (const SpatialTreeNode* leaf : leaves) {
            names += NameOf(leaf);
        }
        EXPECT_EQ(names, c.leaves) << Show(c.centre);
    }
}

// Leaf C holds a wall at x = 2 that stops any segment reaching past it.
int StopAtWall(SpatialTreeNode* node, Vector* end)
{
    if (node->leafTag != kWallLeafTag || end->x >= 2.0f) {
        return 0;
    }
    end->x = 2.0f;
    return 1;
}

TEST_F(SpatialTreeWalkTest, IntersectTreeSegmentFindsTheFirstContact)
{
    struct Case {
        const char* what;
        TreeSegmentVisitor visitor;
        Vector start, end;
        int hit;
        Vector point;
    };
    // Without a visitor a solid leaf is the contact: the start itself if it lies there, otherwise
    // the point where the segment crosses into it. With a visitor, solid leaves no longer stop the
    // segment by themselves. Going from x = 5 to x = -3, the wall in C is reported at x = 2 before
    // the solid leaf at x = 0.
    const Case cases[] = {
        {"starting in the solid leaf", nullptr, {-3, 0, 0}, {-1, 0, 0}, 1, {-3, 0, 0}},
        {"only open leaves", nullptr, {3, 3, 0}, {3, -3, 0}, 0, kUntouched},
        {"into the solid leaf", nullptr, {3, 3, 0}, {-3, 3, 0}, 1, {0, 3, 0}},
        {"out of the solid leaf", nullptr, {-3, 3, 0}, {3, 3, 0}, 1, {-3, 3, 0}},
        {"the wall comes first", StopAtWall, {5, 3, 0}, {-3, 3, 0}, 1, {2, 3, 0}},
        {"a visitor decides alone", StopAtWall, {-3, 0, 0}, {-1, 0, 0}, 0, kUntouched},
        {"short of the wall", StopAtWall, {5, 3, 0}, {3, 3, 0}, 0, kUntouched},
    };
    for (const Case& c : cases) {
        Vector point = kUntouched;
        EXPECT_EQ(IntersectTreeSegment(root.get(), point, c.visitor, c.start, c.end), c.hit) << c.what;
        ExpectNear(point, c.point, c.what);
    }
    Vector point = kUntouched;
    // An empty tree has nothing to hit.
    EXPECT_EQ(IntersectTreeSegment(nullptr, point, nullptr, {0, 0, 0}, {1, 1, 1}), 0);
}

TEST(SpatialTreeClippedWalkTest, ClipPlanesShareOutToTheSidesTheyBound)
{
    // R splits at x = 0 with the square x = 0, |y| <= 1, |z| <= 1 on it;
    // A is its back leaf and C its front leaf. A clip plane has the square
    // above it when the square lies on its positive side.
    const Plane straddling{kUnitY, 0.0f};
    // The expected visits fit a kept region on the negative side of each clip plane. This one is x
    // = -1 facing +x, so it keeps x < -1. No point in front of R qualifies and C is skipped, while
    // A is still bounded by the plane.
    const Plane alignedAbove{kUnitX, 1.0f};
    // The mirror image, keeping x > 1, which rules out everything behind R.
    const Plane opposedAbove{-kUnitX, 1.0f};
    // Keeps x < 1. All of the back side satisfies that already, so A is visited without the plane
    // and only C receives it.
    const Plane alignedBelow{kUnitX, -1.0f};
    // Keeps x > -1, which the whole front side satisfies, so only A receives the plane.
    const Plane opposedBelow{-kUnitX, -1.0f};
    const Vector inFront{5, 0, 0};
    const Vector behind{-5, 0, 0};
    struct Case {
        const char* what;
        std::vector<Plane> clipPlanes;
        Vector eye;
        bool withPolygon;
        const char* visits;
    };
    // The digit is the number of planes handed to that node. The side holding the eye is visited
    // first. Planes are sorted from the last added to the first, so in the dropped case
    // alignedAbove closes the front before alignedBelow, which bounds only the front, is looked
    // at: R gets 2 planes and A 1. Without a polygon there is nothing to sort the planes by, so
    // both sides are visited with none.
    const Case cases[] = {
        {"no clip planes", {}, inFront, true, "R0C0A0"},
        {"a plane through the polygon bounds both sides", {straddling}, inFront, true, "R1C1A1"},
        {"aligned, polygon above: front closed", {alignedAbove}, inFront, true, "R1A1"},
        {"opposed, polygon above: back closed", {opposedAbove}, inFront, true, "R1C1"},
        {"aligned, polygon below: front bounded", {alignedBelow}, inFront, true, "R1C1A0"},
        {"opposed, polygon below: back bounded", {opposedBelow}, inFront, true, "R1C0A1"},
        {"back after front (last plane first)", {opposedAbove, alignedAbove}, inFront, true, "R2"},
        {"front after back", {alignedAbove, opposedAbove}, inFront, true, "R2"},
        {"below after closed is dropped", {alignedBelow, alignedAbove}, inFront, true, "R2A1"},
        {"eye behind: back first", {alignedBelow}, behind, true, "R1A0C1"},
        {"eye behind, front closed", {alignedAbove}, behind, true, "R1A1"},
        {"no polygon", {straddling, alignedAbove}, inFront, false, "R2C0A0"},
    };
    for (const Case& c : cases) {
        // The root lives on the stack and owns its children, so each case starts from a fresh
        // tree.
        NamedNode root('R', Plane{kUnitX, 0.0f}, kSplittingNodeTag);
        root.back = std::make_unique<NamedNode>('A', Plane{}, kOpenLeafTag);
        root.front = std::make_unique<NamedNode>('C', Plane{}, kOpenLeafTag);
        if (c.withPolygon) {
            // The polygon must lie on the root's own plane, x = 0, because the clip planes are
            // sorted by where it lies relative to them.
            root.splitPolygon = {{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}};
        }
        PlaneList clipPlanes;
        for (const Plane& plane : c.clipPlanes) {
            clipPlanes.Add(plane);
        }
        std::string visits;
        VisitTreeClipped(&root, c.eye, clipPlanes, AppendNameAndPlanes, &visits);
        EXPECT_EQ(visits, c.visits) << c.what;
    }
}

TEST(SpatialTreeClippedWalkTest, FarSideContinuesDownTheTreeWithItsPlanes)
{
    // R (x = 0) has the leaf C in front and, behind it, S (x = -2) with the
    // leaves D behind and E in front. Seen from the front, a plane through
    // both polygons bounds every node below.
    NamedNode root('R', Plane{kUnitX, 0.0f}, kSplittingNodeTag);
    root.splitPolygon = {{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}};
    root.front = std::make_unique<NamedNode>('C', Plane{}, kOpenLeafTag);
    // A distance of 2 places this plane at x = -2, matching the polygon given to it.
    auto split = std::make_unique<NamedNode>('S', Plane{kUnitX, 2.0f}, kSplittingNodeTag);
    split->splitPolygon = {{-2, -1, -1}, {-2, 1, -1}, {-2, 1, 1}, {-2, -1, 1}};
    split->back = std::make_unique<NamedNode>('D', Plane{}, kOpenLeafTag);
    split->front = std::make_unique<NamedNode>('E', Plane{}, kOpenLeafTag);
    // Ownership moves to the root here, so split is null from now on and must be filled in
    // beforehand.
    root.back = std::move(split);

    PlaneList clipPlanes;
    clipPlanes.Add(Plane{kUnitY, 0.0f});
    std::string visits;
    VisitTreeClipped(&root, {5, 0, 0}, clipPlanes, AppendNameAndPlanes, &visits);
    // The eye at x = 5 is in front of both splits, so C comes before S, and E before D. The plane
    // y = 0 cuts both polygons and is handed on at each step, so the count stays 1.
    EXPECT_EQ(visits, "R1C1S1E1D1");
}

}  // namespace
