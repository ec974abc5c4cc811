// The use points creatures walk to: a door's walkable use point nearest a
// position, with the closed walkmesh's tried for a door that is not closed,
// and a placeable's nearer use point, turned and placed with it.
#include <gtest/gtest.h>

#include "WalkWorld.h"

namespace {

constexpr std::uint8_t kStateClosed = 0;
constexpr std::uint8_t kStateDestroyed = 3;

using UsePointsTest = WalkWorldFixture;

// The yard's floor covers [0, 8] x [0, 4] but for its pillar over
// [2, 3] x [2, 3]; a door is used from a metre before and behind its leaf.
TEST_F(UsePointsTest, ADoorAnswersItsWalkableUsePointNearestThePosition)
{
    CQVSArea& yard = Yard();
    constexpr float kQuarter = 1.5707964f;
    constexpr float kHalf = 3.1415927f;
    // Turned half round, a door's first point lies behind its leaf.
    const struct {
        const char* what;
        Vector door;
        float turn;
        Vector from;
        Vector expected;
    } cases[] = {
        {"the nearer of two walkable points", {6.0f, 2.0f, 0.0f}, 0.0f, {6.0f, 0.2f, 0.0f}, {6.0f, 1.0f, 0.0f}},
        {"the other side's", {6.0f, 2.0f, 0.0f}, 0.0f, {6.5f, 3.8f, 0.0f}, {6.0f, 3.0f, 0.0f}},
        {"a tie takes the second", {6.0f, 2.0f, 0.0f}, 0.0f, {7.5f, 2.0f, 0.0f}, {6.0f, 3.0f, 0.0f}},
        {"the nearer lies off the floor", {6.0f, 0.5f, 0.0f}, 0.0f, {6.0f, -2.0f, 0.0f}, {6.0f, 1.5f, 0.0f}},
        {"the nearer stands in the pillar", {2.5f, 1.5f, 0.0f}, kHalf, {2.5f, 3.5f, 0.0f}, {2.5f, 0.5f, 0.0f}},
        {"a door turned a quarter is used from its sides", {6.0f, 2.0f, 0.0f}, kQuarter, {7.8f, 2.1f, 0.0f},
         {7.0f, 2.0f, 0.0f}},
        {"no point on the floor", {20.0f, 20.0f, 0.0f}, 0.0f, {20.0f, 18.0f, 0.0f}, Vector()},
    };
    for (const auto& c : cases) {
        CQVSDoor& door = Door(yard, c.door, true, kStateClosed, Quaternion::FromAxisAngle(kUnitZ, c.turn));
        const Vector use = door.GetNearestUsePoint(c.from, 0);
        EXPECT_NEAR(use.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(use.y, c.expected.y, 1e-4f) << c.what;
        door.RemoveFromArea();
    }
}

// A destroyed door has no walkmesh of its state: the closed walkmesh's
// points are tried, the first before the second, within 1000 m^2 (about
// 31.6 m).
TEST_F(UsePointsTest, AGoneDoorFallsBackToTheClosedPointsNearby)
{
    CQVSArea& yard = Yard();
    CQVSDoor& door = Door(yard, {6.0f, 2.0f, 0.0f}, true, kStateDestroyed);
    ASSERT_NE(door.GetAnimation(), CQVSDoor::kAnimationClosed);
    EXPECT_EQ(door.GetNearestUsePoint({6.0f, 0.0f, 0.0f}, 0), (Vector{6.0f, 1.0f, 0.0f}));
    EXPECT_EQ(door.GetNearestUsePoint({6.0f, 30.0f, 0.0f}, 0), (Vector{6.0f, 1.0f, 0.0f}))
        << "the first point is taken when it lies within reach, though the second is nearer";
    EXPECT_EQ(door.GetNearestUsePoint({6.0f, 33.0f, 0.0f}, 0), (Vector{6.0f, 3.0f, 0.0f}))
        << "the first lies 32 m away, the second 30 m";
    EXPECT_EQ(door.GetNearestUsePoint({6.0f, 40.0f, 0.0f}, 0), Vector()) << "both lie farther than 1000 m^2";
    EXPECT_EQ(door.GetNearestUsePoint({6.0f, 40.0f, 0.0f}, 1), (Vector{6.0f, 3.0f, 0.0f}))
        << "asked for the closed door's points, the nearest walkable one";
}

// The seat's use points lie 1.5 m along its local x either way, the
// stool's only along it; the crate has none. Facing +y, a placeable's
// local axes are the area's.
TEST_F(UsePointsTest, APlaceableAnswersItsNearerUsePointPlacedAndTurned)
{
    CQVSArea& yard = Yard();
    const Vector at{5.0f, 2.0f, 0.0f};
    const struct {
        const char* what;
        std::uint8_t row;
        Vector facing;
        Vector from;
        Vector expected;
    } cases[] = {
        {"the nearer of the two", kSeatRow, kUnitY, {7.0f, 1.0f, 0.0f}, {6.5f, 2.0f, 0.0f}},
        {"the other", kSeatRow, kUnitY, {3.0f, 3.0f, 0.0f}, {3.5f, 2.0f, 0.0f}},
        {"a tie takes the second", kSeatRow, kUnitY, {5.0f, 0.0f, 0.0f}, {3.5f, 2.0f, 0.0f}},
        {"only the first: it, however far", kStoolRow, kUnitY, {0.0f, 2.0f, 0.0f}, {6.5f, 2.0f, 0.0f}},
        {"turned round, the point turns with it", kStoolRow, Vector{0.0f, -1.0f, 0.0f}, {7.0f, 1.0f, 0.0f},
         {3.5f, 2.0f, 0.0f}},
        {"facing +x, a quarter turn clockwise", kStoolRow, kUnitX, {7.0f, 3.0f, 0.0f}, {5.0f, 0.5f, 0.0f}},
        {"none: the placeable's own position", kCrateRow, kUnitY, {0.0f, 2.0f, 0.0f}, at},
    };
    for (const auto& c : cases) {
        CQVSPlaceable& placed = Crate(yard, at, c.row, c.facing);
        const Vector use = placed.GetNearestUsePoint(c.from);
        EXPECT_NEAR(use.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(use.y, c.expected.y, 1e-4f) << c.what;
        EXPECT_NEAR(use.z, c.expected.z, 1e-4f) << c.what;
        placed.RemoveFromArea();
    }
}

} // namespace
