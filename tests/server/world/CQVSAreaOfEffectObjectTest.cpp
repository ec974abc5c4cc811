// Areas of effect that follow their creature, count down, and tell the
// creatures they pass over that they entered and left.
#include "server/world/CQVSAreaOfEffectObject.h"

#include <gtest/gtest.h>

#include "resources/CResGFF.h"
#include "server/app/CQVSEvent.h"
#include "server/combat/ItemFixture.h"

namespace {

// Builds creatures and effects in one area and reads back the script events they cause. In those
// events 12 means a creature entered an effect and 13 that it left.
class AreaOfEffectTest : public ItemFixture {
protected:
    static constexpr std::int32_t kRing = 0;   // a circle of radius 5
    static constexpr std::int32_t kStrip = 1;  // a rectangle 4 by 10

    // Attaches without notice, so the creature's arrival posts no enter event for the area.
    CQVSCreature& Standing(float x)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        m_area->AttachObject(creature.GetId(), 0);
        return creature;
    }

    // Link and row are set before the effect joins the area, because joining already tells
    // creatures standing inside that they entered. The fixture's list owns the object, and the
    // returned reference outlives the move of the pointer.
    CQVSAreaOfEffectObject& Effect(std::int32_t row, ObjectId linked, const Vector& at)
    {
        auto object = std::make_unique<CQVSAreaOfEffectObject>();
        CQVSAreaOfEffectObject& made = *object;
        m_objects.push_back(std::move(object));
        made.SetLinkedToObject(linked);
        made.SetAreaEffectId(row);
        made.AddToArea(m_area.get(), 1, at);
        return made;
    }

    // Keeps the order of posting, which the enter and exit checks depend on.
    std::vector<PostedEvent> EventsFor(ObjectId target)
    {
        std::vector<PostedEvent> events;
        for (const PostedEvent& event : ScriptEvents()) {
            if (event.target == target) {
                events.push_back(event);
            }
        }
        return events;
    }
};

TEST_F(AreaOfEffectTest, ALinkedCircleFollowsItsCreatureAndARectangleNever)
{
    CQVSCreature& carrier = Standing(0.0f);
    CQVSAreaOfEffectObject& ring = Effect(kRing, carrier.GetId(), carrier.GetPosition());
    CQVSAreaOfEffectObject& strip = Effect(kStrip, carrier.GetId(), carrier.GetPosition());
    EXPECT_EQ(ring.GetShape(), CQVSAreaOfEffectObject::kShapeCircle);
    EXPECT_FLOAT_EQ(ring.GetRadius(), 5.0f);
    EXPECT_EQ(ring.enterScript, CExoText("mist_in"));
    EXPECT_EQ(ring.tag, CExoText("vfx_mist_ring"));
    EXPECT_EQ(strip.GetShape(), CQVSAreaOfEffectObject::kShapeRectangle);
    // Effect did set this link; a rectangle has lost it by the time it is placed.
    EXPECT_EQ(strip.linkedToObject, kInvalidObjectId);

    carrier.SetPosition(Vector{12.0f, 3.0f, 0.0f});
    // The centre of a linked circle reads the carrier's position even before a tick, while the
    // circle's own position is checked only after one.
    EXPECT_FLOAT_EQ(ring.GetCenter().x, 12.0f);
    ring.RunAiTick();
    strip.RunAiTick();
    EXPECT_FLOAT_EQ(ring.GetPosition().x, 12.0f);
    EXPECT_FLOAT_EQ(ring.GetPosition().y, 3.0f);
    EXPECT_FLOAT_EQ(strip.GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(strip.GetCenter().x, 0.0f);
    EXPECT_EQ(ring.ContainsPoint(17.0f, 3.0f, 0.0f), 1) << "exactly at the radius is inside";
}

// A jump takes the carried circle along at once: the creature the circle
// reaches at its new place enters it before the circle's next tick, and the
// carrier gets neither event.
TEST_F(AreaOfEffectTest, ACarriedCircleJumpsWithItsCreature)
{
    CQVSCreature& carrier = Standing(0.0f);
    CQVSAreaOfEffectObject& ring = Effect(kRing, carrier.GetId(), carrier.GetPosition());
    CQVSCreature& bystander = Standing(30.0f);
    // Placing the ring already let the carrier enter, so that event is cleared to leave just what
    // the jump causes.
    ClearEvents();
    // The new place is 2 units from the bystander at 30, well within the radius of 5.
    carrier.SetPosition(Vector{28.0f, 0.0f, 0.0f});
    // This call, not a tick, brings the ring along and updates who stands inside.
    carrier.RefreshTriggerPresence(carrier.GetPosition(), m_area->GetId(), 1);
    EXPECT_FLOAT_EQ(ring.GetPosition().x, 28.0f);
    EXPECT_EQ(EventsFor(ring.GetId()),
              (std::vector<PostedEvent>{{bystander.GetId(), ring.GetId(), 12, bystander.GetId()}}));
    EXPECT_EQ(bystander.standingInAreaEffects, std::vector<ObjectId>{ring.GetId()});
    EXPECT_EQ(carrier.standingInAreaEffects, std::vector<ObjectId>{ring.GetId()});
}

TEST_F(AreaOfEffectTest, ATemporaryEffectWithNoTimeLeftEndsOnItsFirstTick)
{
    CQVSAreaOfEffectObject& ring = Effect(kRing, kInvalidObjectId, Vector{40.0f, 0.0f, 0.0f});
    ring.SetDuration(kDurationTemporary, 0.0f);
    // A waiting action makes it visible whether the tick ran the queue: it must still be there
    // afterwards.
    ring.QueueAction(kActionWait, 0xFFFF, ActionParameters(CQVSActionParameter::Float(0.0f)));
    ClearEvents();
    ring.RunAiTick();
    EXPECT_EQ(EventKindsFor(ring.GetId()), std::vector<std::uint32_t>{kEventDestroyObject});
    EXPECT_EQ(ring.GetActionQueue().size(), 1u) << "the queue does not run";

    CQVSAreaOfEffectObject& lasting = Effect(kRing, kInvalidObjectId, Vector{60.0f, 0.0f, 0.0f});
    lasting.SetDuration(kDurationTemporary, 2.0f);
    ClearEvents();
    // Of the 2 seconds, 1500 ms have passed, so 500 ms must remain and no destroy event may be
    // posted.
    SetWorldTime(kDay, kTime + 1500);
    lasting.RunAiTick();
    EXPECT_EQ(lasting.GetDuration(), 500u);
    EXPECT_TRUE(EventKindsFor(lasting.GetId()).empty());
}

TEST_F(AreaOfEffectTest, ACirclePassingOverACreatureInOneTickGivesEnterThenExit)
{
    CQVSCreature& carrier = Standing(0.0f);
    // The bystander is 10 units from both the start and the end of the ring's move, outside the
    // radius of 5 each time. Only a check along the whole path from 0 to 20 can find it.
    CQVSCreature& bystander = Standing(10.0f);
    CQVSCreature& faraway = Standing(30.0f);
    CQVSAreaOfEffectObject& ring = Effect(kRing, carrier.GetId(), carrier.GetPosition());
    EXPECT_EQ(EventsFor(ring.GetId()),
              (std::vector<PostedEvent>{{carrier.GetId(), ring.GetId(), 12, carrier.GetId()}}));
    ClearEvents();

    carrier.SetPosition(Vector{20.0f, 0.0f, 0.0f});
    ring.RunAiTick();
    EXPECT_EQ(EventsFor(ring.GetId()), (std::vector<PostedEvent>{{bystander.GetId(), ring.GetId(), 12, bystander.GetId()},
                                                                 {bystander.GetId(), ring.GetId(), 13, bystander.GetId()}}));
    // Enter and exit came in the same tick, so the list of effects the creature stands in must end
    // without the ring.
    EXPECT_TRUE(bystander.standingInAreaEffects.empty());
    EXPECT_EQ(carrier.standingInAreaEffects, std::vector<ObjectId>{ring.GetId()}) << "the carrier stays inside";
    EXPECT_TRUE(faraway.standingInAreaEffects.empty());

    // Leaving the area lets everyone inside out at once.
    ClearEvents();
    // No tick follows. The removal itself clears the carrier's list and records it as the last to
    // leave.
    ring.RemoveFromArea();
    EXPECT_TRUE(carrier.standingInAreaEffects.empty());
    EXPECT_EQ(ring.lastLeft, carrier.GetId());
}

TEST_F(AreaOfEffectTest, TheInstanceEntryKeepsScriptsTimeAndShape)
{
    CQVSAreaOfEffectObject& strip = Effect(kStrip, kInvalidObjectId, Vector{5.0f, 5.0f, 0.0f});
    // Durations are given in seconds and kept in milliseconds, so 12.5 is read back as 12500.
    strip.SetDuration(kDurationTemporary, 12.5f);
    strip.heartbeatScript = "ward_beat";
    strip.lastHeartbeatDay = kDay;
    strip.lastHeartbeatTime = 1234;
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "GIT "));
    strip.SaveToGff(file, root);

    // This object gets no row and joins no area, so the shape, radius and tag checked below can
    // only come from the saved entry.
    CQVSAreaOfEffectObject loaded;
    EXPECT_EQ(loaded.LoadFromGff(file, root), 1);
    EXPECT_EQ(loaded.GetShape(), CQVSAreaOfEffectObject::kShapeRectangle);
    EXPECT_FLOAT_EQ(loaded.GetRadius(), strip.GetRadius());
    EXPECT_EQ(loaded.GetDuration(), 12500u);
    EXPECT_EQ(loaded.GetDurationType(), kDurationTemporary);
    EXPECT_EQ(loaded.heartbeatScript, CExoText("ward_beat"));
    EXPECT_EQ(loaded.lastHeartbeatTime, 1234u);
    EXPECT_EQ(loaded.tag, CExoText("vfx_ward_strip"));
}

} // namespace
