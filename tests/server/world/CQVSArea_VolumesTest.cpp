// The volumes a step crosses or a point lies in (triggers, areas of effect,
// doors) and the area transitions that lead out of an area.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "WalkWorld.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSTrigger.h"
#include "server/world/CQVSWaypoint.h"

namespace {

class AreaVolumesTest : public WalkWorldFixture {
protected:
    void SetUp() override
    {
        WalkWorldFixture::SetUp();
        m_yard = &Yard();
    }

    // A door of the yard leading to the target door.
    CQVSDoor& TransitionTo(const Vector& position, const CQVSDoor& target)
    {
        CQVSDoor& door = Door(*m_yard, position, true);
        door.linkedToFlags = CQVSDoor::kLinkedToDoor;
        door.transitionTargetId = target.GetId();
        return door;
    }

    static bool Holds(const std::vector<ObjectId>& ids, ObjectId id)
    {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    CQVSArea* m_yard = nullptr;
};

TEST_F(AreaVolumesTest, ExitTransitionsCountEachTargetAreaOnceAndMarkItOnlyWhenCollected)
{
    CQVSArea& hall = LoadArea("tw_hall");
    const CQVSDoor& hallDoor = Door(hall, {1.0f, 1.0f, 0.0f}, true);
    const CQVSDoor& otherHallDoor = Door(hall, {3.0f, 1.0f, 0.0f}, true);
    const CQVSDoor& west = TransitionTo({1.0f, 0.5f, 0.0f}, hallDoor);
    const CQVSDoor& east = TransitionTo({6.0f, 0.5f, 0.0f}, otherHallDoor);
    Door(*m_yard, {7.0f, 3.5f, 0.0f}, true);
    // A door leading to a place that is not there, and one leading nowhere.
    CQVSDoor& lost = Door(*m_yard, {5.0f, 3.5f, 0.0f}, true);
    lost.linkedToFlags = CQVSDoor::kLinkedToDoor;
    lost.linkedTo = "tw_no_such_place";

    // Without an out list nothing is marked: both doors count, every time.
    EXPECT_EQ(m_yard->CollectExitTransitions(nullptr, {}), 2);
    EXPECT_EQ(m_yard->CollectExitTransitions(nullptr, {}), 2);
    EXPECT_EQ(hall.GetCrossAreaMark(), 0);

    // Collected, the first door marks the hall and the second is passed
    // over.
    std::vector<ObjectId> exits;
    EXPECT_EQ(m_yard->CollectExitTransitions(&exits, {}), 1);
    EXPECT_EQ(exits, std::vector<ObjectId>{west.GetId()});
    EXPECT_NE(hall.GetCrossAreaMark(), 0);
    EXPECT_EQ(m_yard->CollectExitTransitions(nullptr, {}), 0);

    // An excluded door leaves the way to the other.
    hall.SetCrossAreaMark(0);
    exits.clear();
    const ObjectId excluded[] = {west.GetId()};
    EXPECT_EQ(m_yard->CollectExitTransitions(&exits, excluded), 1);
    EXPECT_EQ(exits, std::vector<ObjectId>{east.GetId()});
    hall.SetCrossAreaMark(0);
}

TEST_F(AreaVolumesTest, ATransitionTriggerLeadsToTheAreaOfTheWaypointItNames)
{
    Server().GetCore()->module = std::make_unique<CQVSModule>();
    CQVSArea& hall = LoadArea("tw_hall");
    CQVSWaypoint& landing = Place<CQVSWaypoint>(hall, {1.0f, 1.0f, 0.0f});
    landing.tag = "tw_landing";
    Server().GetModule()->AddTaggedObject(landing.tag, landing.GetId());

    CQVSTrigger& steps = Place<CQVSTrigger>(*m_yard, {2.0f, 0.5f, 0.0f});
    steps.linkedTo = "tw_landing";
    // A trigger that is no transition leads nowhere, whatever it names.
    EXPECT_EQ(m_yard->CollectExitTransitions(nullptr, {}), 0);

    steps.isTransition = 1;
    std::vector<ObjectId> exits;
    EXPECT_EQ(m_yard->CollectExitTransitions(&exits, {}), 1);
    EXPECT_EQ(exits, std::vector<ObjectId>{steps.GetId()});
    EXPECT_NE(hall.GetCrossAreaMark(), 0);
    hall.SetCrossAreaMark(0);

    // Naming a waypoint that is not there, it leads nowhere again.
    steps.linkedTo = "tw_no_such_place";
    EXPECT_EQ(m_yard->CollectExitTransitions(nullptr, {}), 0);
}

TEST_F(AreaVolumesTest, AreasOfEffectAreCircleOrRectangleAndLeaveTheRegionListWithTheirArea)
{
    CQVSAreaOfEffectObject& circle = Place<CQVSAreaOfEffectObject>(*m_yard, {6.0f, 2.0f, 0.0f});
    circle.SetCircle(1.0f);
    circle.AddToArea(m_yard, 0, {6.0f, 2.0f, 0.0f});
    ASSERT_TRUE(Holds(m_yard->GetRegionObjects(), circle.GetId()));

    std::vector<ObjectId> ids;
    EXPECT_TRUE(m_yard->CollectVolumesContainingPoint({6.5f, 2.0f, 0.0f}, ids));
    EXPECT_EQ(ids, std::vector<ObjectId>{circle.GetId()});
    EXPECT_FALSE(m_yard->CollectVolumesContainingPoint({6.5f, 2.0f, 0.0f}, ids)) << "a listed one is not tested again";
    ids.clear();
    EXPECT_FALSE(m_yard->CollectVolumesContainingPoint({7.1f, 2.0f, 0.0f}, ids));
    EXPECT_EQ(circle.ContainsPoint(7.0f, 2.0f, 0.0f), 1) << "on the radius is inside";

    EXPECT_TRUE(m_yard->CollectVolumesCrossedBySegment({4.5f, 2.0f, 0.0f}, {7.5f, 2.0f, 0.0f}, ids));
    EXPECT_EQ(circle.SegmentCrossesShape(5.8f, 2.0f, 6.2f, 2.1f), 0) << "a step wholly inside crosses nothing";
    EXPECT_EQ(circle.SegmentCrossesShape(6.5f, 0.5f, 6.5f, 1.5f), 1) << "a step along y";
    EXPECT_EQ(circle.SegmentCrossesShape(7.5f, 0.5f, 7.5f, 3.5f), 0);

    // A rectangle 3 long along x and 1 wide, bounded by the circle of its
    // half diagonal.
    circle.RemoveFromArea();
    EXPECT_FALSE(Holds(m_yard->GetRegionObjects(), circle.GetId()));
    CQVSAreaOfEffectObject& strip = Place<CQVSAreaOfEffectObject>(*m_yard, {6.0f, 2.0f, 0.0f});
    strip.SetOrientation(kUnitX);
    strip.SetRectangle(1.0f, 3.0f);
    strip.AddToArea(m_yard, 0, {6.0f, 2.0f, 0.0f});
    EXPECT_NEAR(strip.GetRadius(), 1.5811f, 1e-4f);
    const struct {
        Vector point;
        std::int32_t inside;
    } cases[] = {{{7.2f, 2.4f, 0.0f}, 1}, {{6.0f, 2.7f, 0.0f}, 0}, {{4.6f, 1.6f, 0.0f}, 1}, {{7.6f, 2.0f, 0.0f}, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(strip.ContainsPoint(c.point.x, c.point.y, c.point.z), c.inside) << c.point.x << ", " << c.point.y;
    }
    EXPECT_EQ(strip.SegmentCrossesShape(6.0f, 1.0f, 6.0f, 3.0f), 1);
    EXPECT_EQ(strip.SegmentCrossesShape(5.0f, 2.0f, 7.0f, 2.1f), 0);
    ids.clear();
    EXPECT_TRUE(m_yard->CollectVolumesCrossedBySegment({6.0f, 1.0f, 0.0f}, {6.0f, 3.0f, 0.0f}, ids));
    EXPECT_EQ(ids, std::vector<ObjectId>{strip.GetId()});
    strip.RemoveFromArea();
}

TEST_F(AreaVolumesTest, ADoorHoldsThePointsOfItsFootprint)
{
    CQVSDoor& gate = Door(*m_yard, {6.0f, 2.0f, 0.0f}, true);
    ASSERT_TRUE(Holds(m_yard->GetRegionObjects(), gate.GetId()));
    ASSERT_EQ(gate.ContainsPoint(6.0f, 2.0f), 1);
    std::vector<ObjectId> ids;
    EXPECT_TRUE(m_yard->CollectVolumesContainingPoint({6.0f, 2.0f, 0.0f}, ids));
    EXPECT_EQ(ids, std::vector<ObjectId>{gate.GetId()});
    ids.clear();
    EXPECT_FALSE(m_yard->CollectVolumesContainingPoint({4.5f, 3.5f, 0.0f}, ids));
    // Doors have no outline to cross.
    EXPECT_FALSE(m_yard->CollectVolumesCrossedBySegment({4.5f, 2.0f, 0.0f}, {7.5f, 2.0f, 0.0f}, ids));
}

} // namespace
