// A gob's look-at: a rig's "hturn_g" turning toward a target gob's "hook"
// within its limits, closing its turn a share each update, and falling back
// to the rig's base animation when released.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "render/scene/AnimationPlayRecord.h"
#include "render/scene/GobTestSupport.h"
#include "render/scene/LookAtAnimation.h"

namespace {

// Seconds the look-at is given to turn. An update of 0.05 s closes 0.05 / 0.25, a fifth, of the
// turn that remains, and a release fades out over half this time, 0.125 s.
constexpr float kLength = 0.25f;
constexpr float kDegrees = 3.14159265f / 180.0f;
// The rig stands at the origin; its turning part lies this high.
const Vector kTurningSpot{0.0f, 0.0f, 1.5f};

class LookAtAnimationTest : public GobTest::GobFixture {
protected:
    // The models go into the cache first, because the gobs are then created by model name alone,
    // with no open files given.
    void SetUp() override
    {
        GobFixture::SetUp();
        ASSERT_NE(Cache(DataTools::LookAtRigModel("zt_rig")), nullptr);
        ASSERT_NE(Cache(DataTools::LookAtTargetModel("zt_rig")), nullptr);
        m_rig.reset(CreateModelGob("zt_rig", nullptr, nullptr, nullptr));
        m_target.reset(CreateModelGob("zt_rig_target", nullptr, nullptr, nullptr));
        ASSERT_NE(m_rig, nullptr);
        ASSERT_NE(m_target, nullptr);
    }
    // The gobs are let go before the base fixture is torn down. Left to the members' own
    // destructors they would outlive it, since the test object is destroyed after TearDown.
    void TearDown() override
    {
        m_rig.reset();
        m_target.reset();
        GobFixture::TearDown();
    }

    // Puts the target's hook at the point.
    void PlaceHook(const Vector& point) { m_target->SetPosition(point - Vector{0.0f, 0.0f, 1.0f}); }
    // The hook two units from the turning part, at a heading (degrees,
    // positive toward -x) and an elevation.
    void PlaceHookAt(float heading, float elevation)
    {
        // Straight up or down has no heading at all.
        const float flat = std::fabs(elevation) == 90.0f ? 0.0f : 2.0f * std::cos(elevation * kDegrees);
        // Heading 0 lies along +y, so heading 30 at elevation 0 gives the offset (-1, 1.73, 0).
        // PlaceHook then takes off the hook's height of 1, which puts the target itself at z 0.5.
        PlaceHook(kTurningSpot + Vector{-flat * std::sin(heading * kDegrees), flat * std::cos(heading * kDegrees),
                                        2.0f * std::sin(elevation * kDegrees)});
    }
    // The default yaw limit of 40 leaves room for the heading of 30 degrees, so tests that use
    // both measure the share of the turn and not the limit.
    void Start(float maxYaw = 40.0f, float maxPitch = 30.0f, float length = kLength,
               const char* turning = "hturn_g", const char* hook = "hook")
    {
        m_rig->StartLookAt(m_target.get(), hook, turning, maxYaw, maxPitch, length, 5.0f);
    }
    Quaternion Turn() const { return m_rig->FindPart("hturn_g")->orientation; }

    std::unique_ptr<Gob> m_rig;
    std::unique_ptr<Gob> m_target;
};

TEST_F(LookAtAnimationTest, ALookAtRidesOnTopOfTheStackAndAnyRefusedStartReleasesIt)
{
    PlaceHookAt(30.0f, 0.0f);
    Start();
    ASSERT_NE(m_rig->GetLookAt(), nullptr);
    ASSERT_EQ(m_rig->GetAnimationStack().size(), 1u);
    // The record is read before the next Start, which replaces the look-at it belongs to.
    const AnimationPlayRecord& record = *m_rig->GetAnimationStack().front();
    EXPECT_STREQ(record.GetName(), "LookAtAnimation");
    EXPECT_EQ(record.flags, AnimLayered);
    EXPECT_FLOAT_EQ(record.animation->length, kLength);
    Start();
    EXPECT_EQ(m_rig->GetAnimationStack().size(), 1u) << "a new look-at replaces the old at once";

    struct Case {
        const char* turning;
        const char* hook;
        float length;
        const char* why;
    };
    const Case cases[] = {
        {"hturn_g", "no_hook", kLength, "a missing target node"},
        {"no_neck", "hook", kLength, "a missing turning node"},
        {"hturn_g", "hook", 0.0f, "no length to turn in"},
    };
    // Each case is refused twice. The first time a good look-at is running, so the refusal
    // releases it and it fades; the second time nothing is running, so neither a look-at nor a
    // record may appear.
    for (const Case& c : cases) {
        Start(40.0f, 30.0f, kLength);
        m_rig->Update(0.1f);
        Start(40.0f, 30.0f, c.length, c.turning, c.hook);
        ASSERT_NE(m_rig->GetLookAt(), nullptr) << c.why << ": released, fading out";
        // Half the length is the whole fade. The look-at is expected to be gone only after one
        // more update.
        m_rig->Update(kLength / 2.0f);
        m_rig->Update(0.1f);
        EXPECT_EQ(m_rig->GetLookAt(), nullptr) << c.why;
        EXPECT_TRUE(m_rig->GetAnimationStack().empty()) << c.why;
        Start(40.0f, 30.0f, c.length, c.turning, c.hook);
        EXPECT_EQ(m_rig->GetLookAt(), nullptr) << c.why << ": nothing starts";
    }

    // Clearing the stack takes the look-at with its record.
    Start();
    m_rig->PlayAnimation("NULL", 0, 1.0f, 0.0f);
    EXPECT_EQ(m_rig->GetLookAt(), nullptr);
}

TEST_F(LookAtAnimationTest, TheTurnStaysWithinTheLimitsBySize)
{
    struct Case {
        float maxYaw, maxPitch;
        float heading, elevation;
        float yaw, pitch;
    };
    // The sign of a limit does not count: -40 still allows a yaw of 40 when the heading is 60. A
    // pitch limit of 120 does not let the part look straight up, as the pitch stops at 89.
    const Case cases[] = {
        {40.0f, 30.0f, -20.0f, 10.0f, -20.0f, 10.0f},
        {-40.0f, 30.0f, 60.0f, 0.0f, 40.0f, 0.0f},
        {40.0f, 30.0f, 0.0f, 90.0f, 0.0f, 30.0f},
        {40.0f, 120.0f, 0.0f, 90.0f, 0.0f, 89.0f},
        {40.0f, -30.0f, 10.0f, -60.0f, 10.0f, -30.0f},
    };
    for (const Case& c : cases) {
        // Each case starts unturned, so a turn left by the case before cannot pass for its result.
        m_rig->FindPart("hturn_g")->orientation = {};
        PlaceHookAt(c.heading, c.elevation);
        Start(c.maxYaw, c.maxPitch);
        // A whole key's time turns the part all the way.
        m_rig->Update(LookAtAnimation::kKeyTime);
        const Quaternion turn = Turn();
        EXPECT_NEAR(turn.GetYawDegrees(), c.yaw, 0.05f) << c.heading << " " << c.elevation;
        EXPECT_NEAR(turn.GetPitchDegrees(), c.pitch, 0.05f) << c.heading << " " << c.elevation;
    }
}

TEST_F(LookAtAnimationTest, EachUpdateClosesItsShareOfTheRemainingTurnOverTheBaseAnimation)
{
    ASSERT_EQ(m_rig->PlayAnimation("stand", AnimFullWeight, 1.0f, 0.0f), 1);
    PlaceHookAt(30.0f, 0.0f);
    Start();
    // The first update covers a fifth of 30 degrees, 6. The second covers a fifth of the 24 left,
    // 4.8, and ends at 10.8. That sum needs the turn to go on from the last update's result and
    // not from the pose "stand" gives.
    m_rig->Update(0.05f);
    EXPECT_NEAR(Turn().GetYawDegrees(), 6.0f, 0.05f) << "0.05 s of 0.25 closes a fifth";
    m_rig->Update(0.05f);
    EXPECT_NEAR(Turn().GetYawDegrees(), 6.0f + 0.2f * 24.0f, 0.05f);

    // A target on the part's own spot gives no direction: the turn stays.
    PlaceHookAt(30.0f, 20.0f);
    m_rig->Update(LookAtAnimation::kKeyTime);
    EXPECT_NEAR(Turn().GetPitchDegrees(), 20.0f, 0.05f);
    // The last turn reached, 30 and 20 degrees, must survive an update long enough to have closed
    // any new turn completely.
    PlaceHook(kTurningSpot);
    m_rig->Update(LookAtAnimation::kKeyTime);
    EXPECT_NEAR(Turn().GetYawDegrees(), 30.0f, 0.05f);
    EXPECT_NEAR(Turn().GetPitchDegrees(), 20.0f, 0.05f);
}

TEST_F(LookAtAnimationTest, AReleasedPartReturnsToTheBaseAnimationWithinHalfTheLength)
{
    ASSERT_EQ(m_rig->PlayAnimation("stand", AnimFullWeight, 1.0f, 0.0f), 1);
    // The run that destroys the target comes last, because nothing creates it again and
    // PlaceHookAt needs it.
    for (const bool destroyTarget : {false, true}) {
        PlaceHookAt(30.0f, 0.0f);
        Start();
        m_rig->Update(LookAtAnimation::kKeyTime);
        ASSERT_NEAR(Turn().GetYawDegrees(), 30.0f, 0.05f);
        // The target either goes about ten units away, against two before, or stops existing while
        // the look-at still runs.
        if (destroyTarget)
            m_target.reset();
        else
            m_target->SetPosition(10.0f, 0.0f, 0.0f);
        // A quarter of the length is half of the fade, so 30 degrees drop to 15; the next quarter
        // takes the rest.
        m_rig->Update(kLength / 4.0f);
        EXPECT_NEAR(Turn().GetYawDegrees(), 15.0f, 0.05f) << "half faded";
        m_rig->Update(kLength / 4.0f);
        EXPECT_NEAR(Turn().GetYawDegrees(), 0.0f, 0.05f) << "back on the base animation";
        // One more update is made before the look-at's record must have left the stack, with
        // "stand" still playing.
        m_rig->Update(0.1f);
        EXPECT_EQ(m_rig->GetLookAt(), nullptr);
        ASSERT_EQ(m_rig->GetAnimationStack().size(), 1u);
        EXPECT_STREQ(m_rig->GetAnimationStack().front()->GetName(), "stand");
    }
}

} // namespace
