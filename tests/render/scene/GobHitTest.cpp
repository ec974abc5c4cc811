/*
 * Builds small models by hand, makes gobs from them and sends segments through, checking the hit
 * point, part, normal and face against values worked out on paper. Much of the geometry is flat
 * floors at known heights, so a segment straight down from z = 5 to z = -5 tells by the z of its
 * hit which face it met. A model has to go through Cache before a gob can be made from its name.
 * SceneHitTest carries the filters in and the hit details out. The pick margin and pick scale live
 * outside the gob, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GobTestSupport.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/SceneHitTest.h"

namespace {

using namespace DataTools;
using GobTest::Node;

constexpr float kTolerance = 1e-4f;

class GobHitTest : public GobTest::GobFixture {};

std::unique_ptr<Gob> Instance(const char* model)
{
    return std::unique_ptr<Gob>(CreateModelGob(model, nullptr, nullptr, nullptr));
}

// A mesh of one triangle a face, each spanning x and y from -1 to 1 at the
// height given.
ModelNodeSpec Floors(std::uint16_t type, const char* name, std::initializer_list<float> heights)
{
    ModelNodeSpec mesh = Node(type, name);
    for (const float z : heights) {
        const auto first = static_cast<std::int16_t>(mesh.vertices.size());
        // The long edge of these corners lies on x + y = 2, so the square from -1 to 1 is covered
        // right up to (1, 1). The mesh's bounds, though, reach 3 in x and y.
        for (const ModelPoint& corner : {ModelPoint{-1, -1, z}, ModelPoint{3, -1, z}, ModelPoint{-1, 3, z}})
            mesh.vertices.push_back({corner, {0, 0, 1}, {0, 0}});
        mesh.faces.push_back({first, static_cast<std::int16_t>(first + 1), static_cast<std::int16_t>(first + 2)});
    }
    return mesh;
}

void ExpectNear(const Vector& actual, const Vector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

TEST_F(GobHitTest, PartsArePlacedThroughTheirParentsAndTheGob)
{
    ModelSpec spec;
    spec.name = "hit_arm";
    spec.nodes = {Node(kModelNodePlain, "hit_arm", {}, {1}), Node(kModelNodePlain, "hand", {1, 0, 0})};
    ASSERT_NE(Cache(spec), nullptr);
    auto gob = Instance("hit_arm");
    gob->SetPosition(10, 0, 0);
    // The quarter turn about z carries the hand's offset (1, 0, 0) to (0, 1, 0); adding the gob's
    // place gives (10, 1, 0).
    gob->SetOrientation(Quaternion::FromAxisAngle({0, 0, 1}, kPi / 2));
    Vector position;
    Quaternion orientation;
    ASSERT_EQ(gob->GetPartWorldTransform("hand", &position, &orientation), 1);
    ExpectNear(position, {10, 1, 0});
    EXPECT_EQ(gob->GetPartWorldTransform("elbow", &position, nullptr), 0);

    // Back into the part's space, and a placement that lands where asked.
    Vector point = position;
    // ToLocalSpace rewrites both arguments in place, so it is given copies. The part's own place
    // must come back as its origin.
    Quaternion turn = orientation;
    gob->FindPart("hand")->ToLocalSpace(point, turn);
    ExpectNear(point, {0, 0, 0});
    const Quaternion wanted = Quaternion::FromAxisAngle({1, 0, 0}, 0.5f);
    ASSERT_EQ(gob->SetPartWorldTransform("hand", {3, 4, 5}, wanted), 1);
    gob->GetPartWorldTransform("hand", &position, &orientation);
    ExpectNear(position, {3, 4, 5});
    // A quaternion and its negative are the same turn, so only the size of w is compared.
    EXPECT_NEAR(std::fabs(orientation.w), std::fabs(wanted.w), kTolerance);
    EXPECT_EQ(gob->FindPart("hand")->transformSet, 1);

    // Gob scale doubles offsets, not turns.
    gob->SetOrientation({});
    gob->SetPartLocalTransform("hand", {1, 0, 0}, {});
    // The gob still stands at x = 10, so the hand lands at 10 + 2 * 1 = 12.
    gob->SetScale(false, 2.0f);
    gob->GetPartWorldTransform("hand", &position, &orientation);
    ExpectNear(position, {12, 0, 0});
    EXPECT_FLOAT_EQ(orientation.w, 1.0f);

    Part loose(nullptr);
    loose.SetLocalTransform({1, 2, 3}, wanted);
    loose.GetWorldTransform(position, orientation);
    ExpectNear(position, {1, 2, 3});
}

TEST_F(GobHitTest, BoundsFollowTheMeshesAndTheScale)
{
    ASSERT_NE(Cache(CubeModel("hit_cube", "cube_tex", 2.0f)), nullptr);
    auto gob = Instance("hit_cube");
    Vector low;
    Vector high;
    gob->GetUpdatedBoundingBox(low, high);
    ExpectNear(low, {-1, -1, -1});
    ExpectNear(high, {1, 1, 1});
    // Moving the gob leaves the box alone, since the box is given around the gob's own origin. The
    // scale does count, so 1 becomes 2.
    gob->SetPosition(5, 5, 5);
    gob->SetScale(false, 2.0f);
    gob->GetUpdatedBoundingBox(low, high);
    ExpectNear(low, {-2, -2, -2});
    ExpectNear(high, {2, 2, 2});

    ModelSpec empty;
    empty.name = "hit_empty";
    // A mesh node with no vertices adds nothing, so the box stays inside out, low at 10000 and
    // high at -10000. Code that reads the box must expect low above high for such a gob.
    empty.nodes = {Node(kModelNodePlain, "hit_empty", {}, {1}), Node(kModelNodeTriMesh, "nothing")};
    ASSERT_NE(Cache(empty), nullptr);
    auto none = Instance("hit_empty");
    none->GetUpdatedBoundingBox(low, high);
    ExpectNear(low, {10000, 10000, 10000});
    ExpectNear(high, {-10000, -10000, -10000});
}

TEST_F(GobHitTest, ChildSpheresMergeIntoTheSmallestHoldingBoth)
{
    struct Case {
        Vector secondCentre;
        float secondRadius;
        Vector centre;
        float radius;
    };
    // Unit spheres at x = 0 and x = 4 reach from -1 to 5, hence centre 2 and radius 3. In the
    // second case the small sphere reaches only 0.5 + 0.25 = 0.75 from the origin, inside the
    // first, which must come back unchanged.
    const Case cases[] = {{{4, 0, 0}, 1.0f, {2, 0, 0}, 3.0f}, {{0.5f, 0, 0}, 0.25f, {0, 0, 0}, 1.0f}};
    for (const Case& c : cases) {
        // Declared before the root, so the nodes outlive the parts made from them.
        MeshNode nodes[2];
        nodes[0].type = nodes[1].type = kNodeTriMesh;
        nodes[0].radius = 1.0f;
        nodes[1].radius = c.secondRadius;
        Part root(nullptr);
        auto* first = new PartTriMesh(&nodes[0]);
        auto* second = new PartTriMesh(&nodes[1]);
        second->position = c.secondCentre;
        root.AddChild(first);
        root.AddChild(second);
        root.hasGeometry = 1;
        Vector centre;
        float radius = 0.0f;
        root.AccumulateBoundingSphere(centre, radius);
        ExpectNear(centre, c.centre);
        EXPECT_NEAR(radius, c.radius, kTolerance);
    }
}

class GobSegmentTest : public GobHitTest {
protected:
    void SetUp() override
    {
        GobHitTest::SetUp();
        ModelSpec spec;
        spec.name = "hit_floors";
        spec.nodes = {Node(kModelNodePlain, "hit_floors", {}, {1}), Floors(kModelNodeTriMesh, "floors", {1, 2})};
        spec.nodes[1].texture0 = "floor_tex";
        ASSERT_NE(Cache(spec), nullptr);
        gob = Instance("hit_floors");
        ASSERT_NE(gob, nullptr);
    }
    void TearDown() override
    {
        gob.reset();
        GobHitTest::TearDown();
    }

    Gob* Hit(SceneHitTest& record, Vector from, Vector to) { return gob->IntersectSegment(&point, &record, from, to); }

    std::unique_ptr<Gob> gob;
    Vector point;
};

TEST_F(GobSegmentTest, TheNearerOfTwoTrianglesIsHit)
{
    SceneHitTest record;
    ASSERT_EQ(Hit(record, {0, 0, 5}, {0, 0, -5}), gob.get());
    ExpectNear(point, {0, 0, 2});
    ExpectNear(record.hitPoint, {0, 0, 2});
    EXPECT_EQ(record.hitPart, gob->FindPart("floors"));
    EXPECT_STREQ(GetLastHitPartName(), "floors");
    EXPECT_EQ(Hit(record, {0, 0, 5}, {0, 0, 3}), nullptr) << "the segment ends short of both";
    EXPECT_EQ(Hit(record, {0, 0, 1.5f}, {0, 0, -5}), gob.get()) << "from between them";
    ExpectNear(point, {0, 0, 1});

    // Moved and turned, the gob is hit where it now is.
    gob->SetPosition(100, 0, 0);
    // Half a turn about x sends the floors from z = 1 and 2 to z = -1 and -2, so the one that was
    // lower is now met first. The segment also reaches it from behind, as its normal now points
    // down.
    gob->SetOrientation(Quaternion::FromAxisAngle({1, 0, 0}, kPi));
    EXPECT_EQ(Hit(record, {100, 0, 5}, {100, 0, -5}), gob.get());
    ExpectNear(point, {100, 0, -1});
}

TEST_F(GobSegmentTest, FadedAndUnpickableGobsArePassedThrough)
{
    SceneHitTest record;
    // Opacity 0.25 is still passed through and 0.26 is hit, which pins the limit. A new record
    // skips faded gobs by default; with skipFaded cleared even opacity 0 is hit.
    gob->SetColorShift(0, 1, 1, 1, 0.25f);
    EXPECT_EQ(Hit(record, {0, 0, 5}, {0, 0, -5}), nullptr);
    gob->SetColorShift(0, 1, 1, 1, 0.26f);
    EXPECT_EQ(Hit(record, {0, 0, 5}, {0, 0, -5}), gob.get());
    record.skipFaded = 0;
    gob->SetColorShift(0, 1, 1, 1, 0.0f);
    EXPECT_EQ(Hit(record, {0, 0, 5}, {0, 0, -5}), gob.get());

    gob->SetNoPick(1);
    EXPECT_EQ(Hit(record, {0, 0, 5}, {0, 0, -5}), gob.get()) << "only when the test asks";
    record.skipFlaggedGobs = 1;
    EXPECT_EQ(Hit(record, {0, 0, 5}, {0, 0, -5}), nullptr);
    record.skipFlaggedGobs = 0;
    // The room bit blocks the hit even with skipFlaggedGobs off. It is taken off again so that the
    // next check can fail by distance alone.
    gob->GetModel()->classification |= Model::kClassRoom;
    EXPECT_EQ(Hit(record, {0, 0, 5}, {0, 0, -5}), nullptr) << "rooms are never picked";
    gob->GetModel()->classification &= ~Model::kClassRoom;
    EXPECT_EQ(Hit(record, {50, 0, 5}, {50, 0, -5}), nullptr) << "far from the bounding sphere";
}

TEST_F(GobSegmentTest, BoxModeAnswersTheFaceEntered)
{
    // The third argument turns on box mode, where the mesh's box stands in for its triangles. That
    // box runs from z = 1 to z = 2, so a segment from above enters by the top face at 2, and a
    // start at 1.5 is inside.
    SceneHitTest record(0, SceneHitTest::kDefaultSurfaceMask, 1);
    ASSERT_EQ(Hit(record, {0, 0, 5}, {0, 0, -5}), gob.get());
    ExpectNear(point, {0, 0, 2});
    ExpectNear(record.hitNormal, {0, 0, 1});
    record.skipInsideStart = 1;
    EXPECT_EQ(Hit(record, {0, 0, 1.5f}, {0, 0, -5}), nullptr) << "a start inside the box";
    // A margin of 1 in z lifts the top of the box from 2 to 3. The margin outlives this gob, hence
    // the reset at the end.
    SetMeshPickMargin({0, 0, 1});
    record.skipInsideStart = 0;
    EXPECT_EQ(Hit(record, {0, 0, 5}, {0, 0, -5}), gob.get());
    ExpectNear(point, {0, 0, 3});
    SetMeshPickMargin({});
}

TEST_F(GobHitTest, WalkMeshFacesOutsideTheSurfaceMaskAreNeverHit)
{
    ModelSpec spec;
    spec.name = "hit_walk";
    spec.nodes = {Node(kModelNodePlain, "hit_walk", {}, {1}), Floors(kModelNodeAabb, "walk", {1, 2})};
    // One surface number a face: the floor at z = 1 has surface 1, the floor at z = 2 has surface
    // 30. The default mask lacks bit 30, so the segment goes through the upper floor and hits face
    // 0 below it.
    spec.nodes[1].faceSurfaces = {1, 30};
    ASSERT_NE(Cache(spec), nullptr);
    auto gob = Instance("hit_walk");
    SceneHitTest record;
    ASSERT_EQ(gob->IntersectSegment(nullptr, &record, {0, 0, 5}, {0, 0, -5}), gob.get());
    EXPECT_EQ(record.faceIndex, 0) << "surface 30 is not in 0xBFFFFFFF";
    EXPECT_EQ(record.surfaceBit, 1u << 1);
    ExpectNear(record.hitPoint, {0, 0, 1});
    ExpectNear(record.hitNormal, {0, 0, 1});

    // With bit 30 in the mask the upper floor, face 1, is met first; a mask of 0 matches no face.
    SceneHitTest every(0, 0xFFFFFFFFu);
    ASSERT_EQ(gob->IntersectSegment(nullptr, &every, {0, 0, 5}, {0, 0, -5}), gob.get());
    EXPECT_EQ(every.faceIndex, 1);
    EXPECT_EQ(every.surfaceBit, 1u << 30);
    SceneHitTest none(0, 0);
    EXPECT_EQ(gob->IntersectSegment(nullptr, &none, {0, 0, 5}, {0, 0, -5}), nullptr);
}

TEST_F(GobHitTest, APartTestCoversOnlyThatSubtree)
{
    ModelSpec spec;
    spec.name = "hit_pair";
    spec.nodes = {Node(kModelNodePlain, "hit_pair", {}, {1, 2}), Floors(kModelNodeTriMesh, "low", {1}),
                  Floors(kModelNodeTriMesh, "high", {2})};
    ASSERT_NE(Cache(spec), nullptr);
    auto gob = Instance("hit_pair");
    SceneHitTest record;
    Vector point;
    // The high floor lies in the way at z = 2 but belongs to a sibling, so the segment goes on to
    // z = 1. A null part means no hit, not a test of the whole gob.
    ASSERT_EQ(gob->IntersectPartSegment(gob->FindPart("low"), &point, &record, {0, 0, 5}, {0, 0, -5}), gob.get());
    ExpectNear(point, {0, 0, 1});
    EXPECT_EQ(gob->IntersectPartSegment(nullptr, &point, &record, {0, 0, 5}, {0, 0, -5}), nullptr);
    EXPECT_EQ(gob->IntersectSegment(&point, &record, {0, 0, 5}, {0, 0, -5}), gob.get());
    ExpectNear(point, {0, 0, 2});
}

TEST_F(GobHitTest, ThePickScaleWidensPartTestsOnly)
{
    ModelSpec spec;
    spec.name = "hit_pick";
    spec.nodes = {Node(kModelNodePlain, "hit_pick", {}, {1}), Floors(kModelNodeTriMesh, "low", {1})};
    ASSERT_NE(Cache(spec), nullptr);
    auto gob = Instance("hit_pick");
    Vector centre;
    float radius = 0.0f;
    gob->GetUpdatedBoundingSphere(centre, radius);
    // Three times as far from the centre as a corner of the floor: pulled a
    // third of the way back it lands on that corner.
    const float x = centre.x + 3.0f * (-0.8f - centre.x);
    const float y = centre.y + 3.0f * (-0.8f - centre.y);
    // The floor's edges are x = -1, y = -1 and x + y = 2, so being past one of them is enough for
    // a miss. With a sphere centre of (1, 1), for example, x and y would be 1 + 3 * -1.8 = -4.4,
    // and a third of that way out is -0.8 again.
    ASSERT_TRUE(x < -1.0f || y < -1.0f || x + y > 2.0f) << "the segment passes beside the floor";
    Part* low = gob->FindPart("low");
    SceneHitTest record;
    EXPECT_EQ(gob->IntersectPartSegment(low, nullptr, &record, {x, y, 5}, {x, y, -5}), nullptr);
    SetPickScale(3.0f);
    EXPECT_EQ(gob->IntersectPartSegment(low, nullptr, &record, {x, y, 5}, {x, y, -5}), gob.get());
    EXPECT_EQ(gob->IntersectSegment(nullptr, &record, {x, y, 5}, {x, y, -5}), nullptr) << "whole-gob tests stay unscaled";
    // A scale of 0 is turned into 1, which also puts the shared scale back for later tests.
    SetPickScale(0.0f);
    EXPECT_EQ(GetPickScale(), 1.0f) << "a scale that cannot divide leaves tests unscaled";
}

} // namespace
