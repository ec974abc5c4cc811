// The camera-relative player control: its inputs as the dispatch hands them
// over and as they ease out, and the player's server creature walking where
// the camera looks or back toward it, walking instead of running, a new
// direction taking over from the move under way, and the stop the client
// asks for at rest.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "client/CQVPlayerControlCamRelative.h"
#include "exobase/Quaternion.h"
#include "game/CGameObjectTable.h"
#include "net/CNetLayer.h"
#include "render/scene/Camera.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/WalkWorld.h"
#include "support/CapturingServer.h"

namespace {

using Control = CQVPlayerControlCamRelative;

// The control and the client copy share this id; it is how the control finds the creature it
// moves.
constexpr ObjectId kHero = 0x80000040u;
constexpr float kFrameSeconds = 0.05f;
// These two follow the letter 'p' as the second and third bytes of the stop message checked below.
constexpr std::uint8_t kInputMajor = 6;
constexpr std::uint8_t kStopMoving = 33;

// The lane: floor [0, 10] x [0, 3] and [0, 3] x [3, 10].
class PlayerControlTest : public WalkWorldFixture {
protected:
    void SetUp() override
    {
        WalkWorldFixture::SetUp();
        // The capturing side and the client each have a network layer, so what the client sends
        // ends up in m_capture, where a test can read it.
        m_capture.net.Attach(&m_capture);
        Core().netLayer = std::make_unique<CNetLayer>();
        Core().netLayer->Attach(&m_client);
        Core().message = std::make_unique<CQVCMessage>(m_client);
    }

    void TearDown() override
    {
        // Taken down in the reverse order of SetUp. The client copy refers to the server creature,
        // so it is dropped before the base fixture takes the world down.
        Core().message.reset();
        Core().netLayer.reset();
        m_capture.net.Detach();
        m_copy.reset();
        WalkWorldFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client.GetCore(); }

    // The hero in the lane, 1.75 m/s walking and 4 m/s running, with its
    // client copy; the camera behind it looks along the facing.
    CQVSCreature& Hero(const Vector& position, const Vector& facing)
    {
        CQVSCreature& hero = Creature(LoadArea("tw_lane"), position, 0.3f);
        hero.GetStatistics().WalkRate = 1.75f;
        hero.GetStatistics().RunRate = 4.0f;
        m_copy = std::make_unique<CQVCCreature>();
        m_copy->SetObjectId(kHero);
        EXPECT_TRUE(m_copy->AddToObjectTable(*m_client.GetObjectTable()));
        // This link lets the control put moves straight on the server creature's queue. That is
        // why the tests look for moves there and not among the captured messages.
        m_copy->SetServerObject(&hero);
        Look(facing);
        return hero;
    }

    // The camera stands back and a little up, looking along the direction.
    void Look(const Vector& direction)
    {
        // The heading follows the direction and the tilt is fixed, so the view is not level and
        // the control has to take a ground heading from it.
        m_camera.SetOrientation(QuaternionFromEulerDegrees(HeadingDegreesOf(direction), 65.0f, 0.0f));
    }

    // Frames of the control, each followed by a server tick of the hero.
    void Frames(Control& control, CQVSCreature& hero, int count)
    {
        for (int frame = 0; frame < count; ++frame) {
            // The control goes first, so that a move it queues is carried out in the same frame.
            // The time is then advanced before the server clock and the creature read it: 0.05
            // seconds is 50000 microseconds, and ten frames make half a second.
            control.Update(kFrameSeconds);
            m_time.microseconds += static_cast<std::uint64_t>(kFrameSeconds * 1000000.0f);
            Server().GetMainClock()->Advance();
            hero.RunActionQueue(0, 0, m_time.microseconds);
        }
    }

    // The direct moves on the hero's queue: their headings.
    static std::vector<std::int32_t> QueuedHeadings(const CQVSCreature& hero)
    {
        std::vector<std::int32_t> headings;
        for (const CQVSQueuedAction& entry : hero.GetActionQueue()) {
            std::int32_t heading = -1;
            // Parameter 2 of a direct move is its heading in tenths of a degree, counted from +x
            // toward +y: 900 is +y and 1800 is -x. Other actions are skipped, so an empty result
            // does not mean an empty queue.
            if (entry.type == kActionMoveInDirection && entry.GetInt(2, heading)) {
                headings.push_back(heading);
            }
        }
        return headings;
    }

    CClientExoApp m_client;
    Zel::Test::CapturingServer m_capture;
    Camera m_camera{"camera"};
    std::unique_ptr<CQVCCreature> m_copy;
};

TEST_F(PlayerControlTest, InputsAreClampedAndEaseOutWhileAPushTakesEffectAtOnce)
{
    // No hero is created in this test; the inputs have to be worked out even when the id leads to
    // no creature.
    Control control(m_client, kHero, &m_camera);
    struct Case {
        const char* what;
        float primary;
        float secondary;
        float speed;
    };
    // The speed is the larger of the two magnitudes after each input is held to -1..1: 2.0 counts
    // as 1, and 0.25 against -0.75 gives 0.75. NaN and infinity both count as 0.
    const Case cases[] = {
        {"clamped", 2.0f, -0.5f, 1.0f},
        {"the larger magnitude", 0.25f, -0.75f, 0.75f},
        {"not finite is nothing", std::numeric_limits<float>::quiet_NaN(),
         std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const Case& c : cases) {
        // Without the reset, an input from the case before would still be easing out and could
        // raise the speed of this one.
        control.Reset();
        control.SetPrimaryInput(c.primary);
        control.SetSecondaryInput(c.secondary);
        control.Update(kFrameSeconds);
        EXPECT_FLOAT_EQ(control.GetSpeed(), c.speed) << c.what;
    }
    control.Reset();
    control.SetSecondaryInput(1.0f);
    control.Update(kFrameSeconds);
    control.SetSecondaryInput(0.0f);
    control.Update(0.1f);
    EXPECT_FLOAT_EQ(control.GetSpeed(), 1.0f - Control::kFallPerSecond * 0.1f) << "a release eases out";
    // A full second is long enough to use up the rest, and the speed stops at 0 instead of going
    // below it.
    control.Update(1.0f);
    EXPECT_FLOAT_EQ(control.GetSpeed(), 0.0f);
}

TEST_F(PlayerControlTest, TheHeroWalksWhereTheCameraLooksAndRunsUnlessWalking)
{
    struct Case {
        const char* what;
        Vector start;
        Vector look;
        float pull;
        float push;
        std::int32_t walk;
        std::int32_t heading;
        std::int32_t bits;
        Vector way;
    };
    // A negative pull goes the way the camera looks and a positive one comes back toward it, so
    // pulling with the camera looking along -x gives heading 0. Bits 3 mean forward and running, 1
    // forward alone. Either a push as small as 0.4 or the walk switch drops the running bit.
    const Case cases[] = {
        {"pushed along +x", {2.0f, 1.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 0, 0, 3, {1, 0, 0}},
        {"a drag up along +y", {1.5f, 2.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, -1.0f, 0.0f, 0, 900, 3, {0, 1, 0}},
        {"pulled back toward a camera looking along -x", {2.0f, 1.5f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 1.0f, 0.0f, 0, 0, 3,
         {1, 0, 0}},
        {"a small push walks", {2.0f, 1.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f, 0.4f, 0, 0, 1, {1, 0, 0}},
        {"a walk", {2.0f, 1.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 1, 0, 1, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        CQVSCreature& hero = Hero(c.start, c.look);
        Control control(m_client, kHero, &m_camera);
        control.SetWalk(c.walk);
        control.SetPrimaryInput(c.pull);
        control.SetSecondaryInput(c.push);
        Frames(control, hero, 10);
        EXPECT_TRUE(control.IsMoving()) << c.what;
        EXPECT_EQ(control.GetHeading(), c.heading) << c.what;
        EXPECT_EQ(control.GetBits(), c.bits) << c.what;
        const Vector moved = hero.GetPosition() - c.start;
        // At most half a second of a 4 m/s run, or of a 1.75 m/s walk.
        const bool walks = c.bits == Control::kBitForward;
        const float along = moved.x * c.way.x + moved.y * c.way.y;
        // Half a second covers at most 4 * 0.5 = 2.0 running and 1.75 * 0.5 = 0.875 walking, which
        // the upper bounds just allow. The lower bounds leave room for the start of the move.
        EXPECT_GT(along, walks ? 0.4f : 1.0f) << c.what;
        EXPECT_LT(along, walks ? 0.9f : 2.05f) << c.what;
        // The cross product with the expected way is the sideways drift, which has to be nil for a
        // straight move.
        EXPECT_NEAR(std::abs(moved.x * c.way.y - moved.y * c.way.x), 0.0f, 1e-3f) << c.what;
        EXPECT_EQ(hero.GetAnimation(), walks ? 10002 : 10004) << c.what;
        control.Reset();
        // The copy is dropped here so that the next case can register a new one under the same id.
        m_copy.reset();
    }
}

TEST_F(PlayerControlTest, ANewDirectionTakesOverAndRestAsksTheServerToStop)
{
    CQVSCreature& hero = Hero({2.0f, 1.5f, 0.0f}, {1.0f, 0.0f, 0.0f});
    Control control(m_client, kHero, &m_camera);
    control.SetSecondaryInput(1.0f);
    Frames(control, hero, 4);
    // Four frames of the same push leave one move on the queue, not one per frame.
    EXPECT_EQ(QueuedHeadings(hero), (std::vector<std::int32_t>{0}));
    // The camera swings round as the hero goes; the move keeps the view it
    // started with, and a pull back replaces it at once.
    Look({0.0f, 1.0f, 0.0f});
    control.SetSecondaryInput(0.0f);
    control.SetPrimaryInput(1.0f);
    Frames(control, hero, 1);
    // The pull is taken against the view the move began with: back from +x is 1800. Measured from
    // the turned camera it would be 2700. The single entry also shows that the new move replaced
    // the old one and did not line up behind it.
    EXPECT_EQ(QueuedHeadings(hero), (std::vector<std::int32_t>{1800}));
    EXPECT_TRUE(m_capture.Take().empty()) << "nothing is sent while moving";

    control.SetPrimaryInput(0.0f);
    // Half a second of frames lets the input ease out to rest. The stop is sent once on reaching
    // rest, not again in each frame after it.
    Frames(control, hero, 10);
    EXPECT_FALSE(control.IsMoving());
    const std::vector<std::vector<std::uint8_t>> sent = m_capture.Take();
    // The assertion ends the test here if nothing was sent, since the next line reads the first
    // message.
    ASSERT_EQ(sent.size(), 1u) << "one stop";
    EXPECT_EQ(std::string(sent[0].begin(), sent[0].begin() + 3),
              (std::string{'p', static_cast<char>(kInputMajor), static_cast<char>(kStopMoving)}));
}

TEST_F(PlayerControlTest, AMoveWaitingBehindTheCreaturesOwnActionGoesAtRest)
{
    CQVSCreature& hero = Hero({2.0f, 1.5f, 0.0f}, {1.0f, 0.0f, 0.0f});
    // The long wait holds the front of the queue, and Update is called directly instead of through
    // Frames, so the creature does not run and the move stays queued behind the wait.
    hero.QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(CQVSActionParameter::Float(10.0f)));
    Control control(m_client, kHero, &m_camera);
    control.SetSecondaryInput(1.0f);
    control.Update(kFrameSeconds);
    EXPECT_EQ(QueuedHeadings(hero), (std::vector<std::int32_t>{0})) << "behind the wait";
    control.SetSecondaryInput(0.0f);
    // One update of a full second brings the input to rest. The control then withdraws its own
    // move and leaves the wait, which it did not queue, in place.
    control.Update(1.0f);
    EXPECT_TRUE(QueuedHeadings(hero).empty());
    ASSERT_EQ(hero.GetQueuedActionCount(), 1);
    EXPECT_EQ(hero.GetActionQueue().front().type, kActionWait);
}

TEST_F(PlayerControlTest, InputThatIsNotFiniteQueuesNothing)
{
    CQVSCreature& hero = Hero({2.0f, 1.5f, 0.0f}, {1.0f, 0.0f, 0.0f});
    Control control(m_client, kHero, &m_camera);
    control.SetPrimaryInput(std::numeric_limits<float>::quiet_NaN());
    control.SetSecondaryInput(-std::numeric_limits<float>::infinity());
    // The creature is run as well, so the unchanged position confirms that no bad number reached
    // its movement.
    Frames(control, hero, 3);
    EXPECT_EQ(hero.GetQueuedActionCount(), 0);
    EXPECT_FALSE(control.IsMoving());
    EXPECT_FLOAT_EQ(hero.GetPosition().x, 2.0f);
}

} // namespace
