// Placeables casting spells: the queued cast and its release.
#include <gtest/gtest.h>

#include "PlaceableFixture.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"

namespace {

constexpr std::int32_t kCalmMind = 0;
constexpr std::int32_t kDarkGrip = 1;

class PlaceableCastSpellTest : public PlaceableFixture {
protected:
    // Queueing a cast only stores it; the spell is cast when this runs the queue.
    static void Run(CQVSObject& object) { object.RunActionQueue(kDay, kTime, 0); }
};

TEST_F(PlaceableCastSpellTest, TheCastIsQueuedAtATargetOfItsAreaAndReleasedWhenItRuns)
{
    CQVSPlaceable& turret = Placed(Vector{2.0f, 0.0f, 0.0f});
    CQVSCreature& target = Make<CQVSCreature>(6.0f);
    CQVSCreature& elsewhere = Make<CQVSCreature>(7.0f);
    // A target outside the caster's area is refused at once: the call returns 0 and nothing is
    // queued.
    elsewhere.AssignArea(nullptr);
    EXPECT_EQ(turret.QueueCastSpell(kCalmMind, 9, elsewhere.GetId(), Vector{}, 0, 0), 0);
    EXPECT_EQ(turret.GetQueuedActionCount(), 0);

    ASSERT_EQ(turret.QueueCastSpell(kCalmMind, 9, target.GetId(), Vector{}, 0, 0), 1);
    const CQVSQueuedAction& cast = turret.GetActionQueue().front();
    EXPECT_EQ(cast.type, kActionCastSpell);
    float x = 0.0f;
    // The call passed an empty position, yet the action holds 6, the x of the target: with a
    // target object, its position replaces the one given.
    cast.GetFloat(3, x);
    EXPECT_FLOAT_EQ(x, 6.0f) << "the target's position";

    Run(turret);
    EXPECT_EQ(turret.GetQueuedActionCount(), 0);
    EXPECT_EQ(turret.castSpellId, kCalmMind);
    EXPECT_EQ(turret.castTargetId, target.GetId());
    EXPECT_EQ(EventKindsFor(turret.GetId()), std::vector<std::uint32_t>{kEventSpellImpact});
    // kCalmMind is 0, so the field is set to -1 first; a 0 found afterwards can only come from the
    // impact event.
    turret.impactSpellId = -1;
    RunDueEvents();
    EXPECT_EQ(turret.impactSpellId, kCalmMind) << "the impact reached the caster";
    EXPECT_TRUE(EventKindsFor(turret.GetId()).empty());
}

TEST_F(PlaceableCastSpellTest, AnInstantCastShowsItsProjectileAtOnce)
{
    CQVSPlaceable& turret = Placed(Vector{2.0f, 0.0f, 0.0f});
    Hero();
    // Drops earlier messages, so the single projectile counted below belongs to this cast.
    m_client.received.clear();
    ASSERT_EQ(turret.QueueCastSpell(kDarkGrip, 0, kInvalidObjectId, Vector{5.0f, 5.0f, 0.0f}, 0x03, 1), 1);
    Run(turret);
    EXPECT_EQ(m_client.Take(CQVSMessage::kMajorSafeProjectile).size(), 1u);
    EXPECT_EQ(turret.castImpactScheduled, 1);
    EXPECT_EQ(EventKindsFor(turret.GetId()), std::vector<std::uint32_t>{kEventSpellImpact});
}

TEST_F(PlaceableCastSpellTest, AnUnknownSpellOrADeadCasterFails)
{
    CQVSPlaceable& turret = Placed(Vector{2.0f, 0.0f, 0.0f});
    // An unknown spell still leaves the queue when it runs, but schedules no impact.
    turret.QueueCastSpell(99, 0, kInvalidObjectId, Vector{5.0f, 0.0f, 0.0f}, 0, 0);
    Run(turret);
    EXPECT_EQ(turret.GetQueuedActionCount(), 0);
    EXPECT_TRUE(EventKindsFor(turret.GetId()).empty());

    // A caster with no hit points schedules no impact either, even for a spell that exists.
    turret.hitPoints = 0;
    turret.QueueCastSpell(kCalmMind, 0, kInvalidObjectId, Vector{5.0f, 0.0f, 0.0f}, 0, 0);
    Run(turret);
    EXPECT_TRUE(EventKindsFor(turret.GetId()).empty());
}

} // namespace
