// The animation stack of a gob and the controllers it applies to the parts:
// play, queue, blend, loop and stop records by name, the events they report,
// key evaluation, key reports and texture scrolling.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "render/device/RequestPool.h"
#include "render/models/Model.h"
#include "render/scene/AnimationPlayRecord.h"
#include "render/scene/GobTestSupport.h"
#include "render/scene/PartAnimation.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"

namespace {

using DataTools::ModelAnimationSpec;
using DataTools::ModelController;
using DataTools::ModelNodeSpec;
using DataTools::ModelSpec;
using GobTest::Node;

// The sine and cosine of 45 degrees, so the quaternion {0, 0, kHalfRoot2, kHalfRoot2} in x, y, z,
// w order is a quarter turn about z.
constexpr float kHalfRoot2 = 0.70710677f;

// The events a gob reports, in order; "ReportKey" steps are summed apart.
struct EventLog {
    std::vector<std::string> events;
    float keySteps = 0.0f;
    int keyReports = 0;

    // Registered under "*", so it also hears "ReportKey". The cast is made before the name is
    // tested, but the pointer may be used only after the test, because for that event it does not
    // point at a log.
    static void Hear(Gob* /*gob*/, const char* event, void* data)
    {
        auto* log = static_cast<EventLog*>(data);
        if (std::string(event) == "ReportKey") {
            // The event's own data is the key's; the log is found through
            // the listener registered under that name alone.
            return;
        }
        log->events.emplace_back(event);
    }
    // Here data is the key's own record, so the log has to come from the gob's user pointer;
    // Listen sets that pointer before any key can be reported.
    static void HearKeys(Gob* gob, const char* /*event*/, void* data)
    {
        auto* key = static_cast<ReportKeyData*>(data);
        auto* log = static_cast<EventLog*>(gob->GetUserPointer());
        log->keySteps += key->timeStep;
        ++log->keyReports;
    }
    // Hands the gob raw pointers to this log, so the log must stay in place and outlive every
    // event the gob may still report. Only one log can count a gob's keys, as the gob has a single
    // user pointer.
    void Listen(Gob& gob)
    {
        gob.AddKeyEventReport(&EventLog::Hear, "*", this, 0, 10000.0f);
        gob.SetUserPointer(this);
        gob.AddKeyEventReport(&EventLog::HearKeys, "ReportKey", nullptr, 0, 10000.0f);
    }
    // Returns what was heard since the last call and empties the log. Tests also call it with the
    // result dropped, to clear start events before the step they check. "UpdateScenes" is left out
    // so that the expected lists hold only animation events.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        for (const std::string& event : events)
            if (event != "UpdateScenes")
                taken.push_back(event);
        events.clear();
        return taken;
    }
};

// Values are flat, one row after another for each time: three per row for a position, four for an
// orientation, and three times the columns for a bezier row. Nothing is checked here, so a caller
// must keep the counts in step.
ModelController Keys(std::uint32_t target, int columns, std::vector<float> times, std::vector<float> values,
                     bool bezier = false)
{
    ModelController controller;
    controller.target = target;
    controller.columns = columns;
    controller.bezier = bezier;
    controller.times = std::move(times);
    controller.values = std::move(values);
    return controller;
}

// Builds a two-node tree, a root with the arm as its only child, and puts the controller on the
// arm. The node names repeat those of the model's parts, and child lists hold indices into the
// node list, so {1} is the arm.
ModelAnimationSpec ArmAnimation(const char* name, float length, float transition, ModelController controller,
                                std::vector<std::pair<float, std::string>> events = {})
{
    ModelAnimationSpec animation;
    animation.name = name;
    animation.length = length;
    animation.transitionTime = transition;
    animation.events = std::move(events);
    animation.nodes = {Node(DataTools::kModelNodePlain, "zt_walker", {}, {1}),
                       Node(DataTools::kModelNodePlain, "zt_arm")};
    animation.nodes[1].controllers.push_back(std::move(controller));
    return animation;
}

// Lifts the arm evenly from z 0 to the given height in one second. The key value replaces the
// arm's rest height of 1 instead of adding to it: ArmRise(3) at 0.5 s gives 1.5, not 2.5.
ModelController ArmRise(float to)
{
    return Keys(DataTools::kControllerPosition, 3, {0.0f, 1.0f}, {0, 0, 0, 0, 0, to});
}

// "zt_walker": a root over an arm and a lamp, with walk (looping, 0.25 s
// transition, a "step" event at 0.5), run, wave (played once, no
// transition, "waved" at 0.9) and a lamp glow; its supermodel holds
// "default".
ModelSpec WalkerModel()
{
    ModelSpec model;
    model.name = "zt_walker";
    model.superModel = "zt_walker_base";
    model.nodes = {Node(DataTools::kModelNodePlain, "zt_walker", {}, {1, 2}),
                   Node(DataTools::kModelNodePlain, "zt_arm", {0, 0, 1}),
                   Node(DataTools::kModelNodeLight, "zt_lamp", {0, 0, 2})};
    model.animations.push_back(ArmAnimation(
        "walk", 1.0f, 0.25f,
        Keys(DataTools::kControllerOrientation, 4, {0.0f, 1.0f}, {0, 0, 0, 1, 0, 0, kHalfRoot2, kHalfRoot2}),
        {{0.5f, "step"}}));
    model.animations.push_back(ArmAnimation("run", 1.0f, 0.25f, ArmRise(2.0f)));
    model.animations.push_back(ArmAnimation("wave", 1.0f, 0.0f, ArmRise(3.0f), {{0.9f, "waved"}}));
    // The lamp is the root's second child in the model but the first one here, so it has to be
    // matched by name and not by position. No length is set; the test that plays it holds the
    // clock still.
    ModelAnimationSpec glow;
    glow.name = "glow";
    glow.nodes = {Node(DataTools::kModelNodePlain, "zt_walker", {}, {1}),
                  Node(DataTools::kModelNodeLight, "zt_lamp")};
    glow.nodes[1].controllers.push_back(
        Keys(DataTools::kControllerLightColor, 3, {0.0f, 1.0f}, {0, 0, 0, 1.0f, 0.5f, 0.25f}));
    model.animations.push_back(glow);
    // Two columns but one value in the row: the whole orientation is packed into a single float.
    model.animations.push_back(ArmAnimation("packed", 1.0f, 0.0f, Keys(DataTools::kControllerOrientation, 2, {0.0f}, {0.0f})));
    // Bezier rows: value, in-tangent, out-tangent.
    model.animations.push_back(ArmAnimation(
        "curve", 1.0f, 0.0f,
        Keys(DataTools::kControllerPosition, 3, {0.0f, 1.0f}, {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 6, 0, 0, -3, 0, 0, 0},
             true)));
    return model;
}

// Holds "default", which the walker itself lacks, so finding it proves that the search climbs to
// the supermodel.
ModelSpec WalkerBaseModel()
{
    ModelSpec model;
    model.name = "zt_walker_base";
    model.nodes = {Node(DataTools::kModelNodePlain, "zt_walker", {}, {1}), Node(DataTools::kModelNodePlain, "zt_arm")};
    model.animations.push_back(ArmAnimation("default", 1.0f, 0.0f, ArmRise(5.0f)));
    return model;
}

class GobAnimationTest : public GobTest::GobFixture {
protected:
    void SetUp() override
    {
        GobFixture::SetUp();
        SetFrameTimeStep(0.1f);
        // The base is cached ahead of the walker, which names it as its supermodel.
        ASSERT_NE(Cache(WalkerBaseModel()), nullptr);
        ASSERT_NE(Cache(WalkerModel()), nullptr);
        m_gob.reset(CreateModelGob("zt_walker", "zt_walker_gob", nullptr, nullptr));
        ASSERT_NE(m_gob, nullptr);
        m_log.Listen(*m_gob);
    }
    void TearDown() override
    {
        // The gob goes first, while the log it points at still exists. Left to the destructor,
        // m_log would be destroyed before m_gob, since members die in reverse order of
        // declaration. The frame step is put back for the tests that follow.
        m_gob.reset();
        SetFrameTimeStep(0.1f);
        GobFixture::TearDown();
    }
    Part* Arm() const { return m_gob->FindPart("zt_arm"); }
    // Index 0 is the top of the stack, the record started last; older ones lie below. Past the end
    // the result is null, so check the stack's size before reading through it where a record may
    // have left.
    const AnimationPlayRecord* Record(std::size_t index) const
    {
        const auto& stack = m_gob->GetAnimationStack();
        return index < stack.size() ? stack[index].get() : nullptr;
    }
    // Relies on the arm being the root's first child, as ArmAnimation builds it. The name must be
    // one the model or its supermodels hold, because the result of the search is used unchecked.
    const ModelNode& AnimationArm(const char* name) const
    {
        const ModelAnimation* animation = FindModelAnimation(m_gob->GetModel(), name);
        return *animation->rootNode->children[0];
    }

    std::unique_ptr<Gob> m_gob;
    EventLog m_log;
};

TEST_F(GobAnimationTest, ABaseAnimationReplacesTheLoopBelowAndBlendsIn)
{
    ASSERT_EQ(m_gob->PlayAnimation("walk", 0, 1.0f, 0.0f), 1);
    EXPECT_EQ(m_log.Take(), std::vector<std::string>{"startwalk"});
    m_gob->Update(0.25f);
    EXPECT_FLOAT_EQ(Record(0)->weight, 1.0f) << "blended in over the transition";
    m_gob->Update(0.5f);
    EXPECT_EQ(m_log.Take(), std::vector<std::string>{"step"});
    // Kept as a copy, since the next animation goes on changing the part.
    const Quaternion posed = Arm()->orientation;

    ASSERT_EQ(m_gob->PlayAnimation("run", 0, 1.0f, 0.0f), 1);
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"donewalk", "startrun"}));
    ASSERT_EQ(m_gob->GetAnimationStack().size(), 1u);
    EXPECT_FLOAT_EQ(Record(0)->weight, 0.0f);
    // Half of run's 0.25 s transition, hence weight 0.5. Walk never moved the arm's position, so
    // it is still at the rest height of 1, while run's own pose is 0.25 by now: 0.5 * 1 + 0.5 *
    // 0.25 = 0.625.
    m_gob->Update(0.125f);
    EXPECT_FLOAT_EQ(Record(0)->weight, 0.5f);
    // Half way in, the arm is half way from the walk's last pose to run's.
    EXPECT_NEAR(Arm()->position.z, 0.5f * 1.0f + 0.5f * 2.0f * 0.125f, 1e-4f);
    EXPECT_FLOAT_EQ(Arm()->orientation.z, posed.z) << "run drives no orientation";

    // Playing it again reuses the record: its clock and weight go on.
    const float time = Record(0)->time;
    // The name is given in capitals to show that case does not matter. Only the speed and flags
    // are taken anew; the start time of 0 is ignored for a record already playing.
    ASSERT_EQ(m_gob->PlayAnimation("RUN", AnimLoopEvents, 2.0f, 0.0f), 1);
    EXPECT_FLOAT_EQ(Record(0)->time, time);
    EXPECT_FLOAT_EQ(Record(0)->weight, 0.5f);
    EXPECT_FLOAT_EQ(Record(0)->speed, 2.0f);
}

TEST_F(GobAnimationTest, AQueuedRecordWaitsForTheOnceRecordBelow)
{
    m_gob->PlayAnimation("wave", AnimOnce | AnimFullWeight, 1.0f, 0.0f);
    m_gob->PlayAnimation("run", AnimQueued | AnimFullWeight, 1.0f, 0.0f);
    m_log.Take();
    ASSERT_EQ(m_gob->GetAnimationStack().size(), 2u);
    m_gob->Update(0.5f);
    EXPECT_NEAR(Record(0)->time, 0.0f, 1e-6f) << "the queued record does not advance";
    EXPECT_TRUE(Record(0)->Has(AnimQueued));
    EXPECT_NEAR(Arm()->position.z, 1.5f, 1e-5f) << "nor pose";

    // The wave ends: the queued record starts in that update and poses
    // over the wave's last pose.
    m_gob->Update(0.6f);
    // The wave's clock goes from 0.5 to 1.1, past both "waved" at 0.9 and its end at 1. The queued
    // record gets the whole step of 0.6 and not just the 0.1 left over, so the arm stands at 2 *
    // 0.6 = 1.2 and not at 0.2.
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"startrun", "waved"}));
    ASSERT_EQ(m_gob->GetAnimationStack().size(), 2u);
    EXPECT_NEAR(Arm()->position.z, 1.2f, 1e-5f);
    // The finished wave is dropped, and "donewave" reported, only in the update after the one in
    // which it ended.
    m_gob->Update(0.1f);
    EXPECT_EQ(m_log.Take(), std::vector<std::string>{"donewave"});
    ASSERT_EQ(m_gob->GetAnimationStack().size(), 1u);
    EXPECT_STREQ(Record(0)->GetName(), "run");
}

TEST_F(GobAnimationTest, AOnceRecordWithoutTransitionPosesOnceMoreThenLeaves)
{
    m_gob->PlayAnimation("wave", AnimOnce, 1.0f, 0.0f);
    m_gob->Update(0.5f);
    m_log.Take();
    // 0.5 + 0.7 runs past the length of 1, so the pose is held at the last key. The record stays
    // on the stack, marked done, for one more update; removing it at once would lose the end pose
    // if a long frame jumped over it.
    m_gob->Update(0.7f);
    ASSERT_EQ(m_gob->GetAnimationStack().size(), 1u);
    EXPECT_EQ(Record(0)->done, 1);
    EXPECT_FLOAT_EQ(Record(0)->weight, 1.0f);
    EXPECT_NEAR(Arm()->position.z, 3.0f, 1e-5f) << "the end pose at full weight";
    EXPECT_EQ(m_log.Take(), std::vector<std::string>{"waved"});
    m_gob->Update(0.1f);
    EXPECT_EQ(m_log.Take(), std::vector<std::string>{"donewave"});
    EXPECT_TRUE(m_gob->GetAnimationStack().empty());
}

TEST_F(GobAnimationTest, BackwardsPlayStartsAtTheEndAndReportsInReverse)
{
    ModelSpec spec = WalkerModel();
    spec.name = "zt_walker_events";
    spec.animations[0].events = {{0.2f, "first"}, {0.6f, "second"}, {0.7f, "third"}};
    ASSERT_NE(Cache(spec), nullptr);
    // Declared before the gob so that it is destroyed after it, as the gob keeps a pointer to the
    // log.
    EventLog log;
    std::unique_ptr<Gob> gob(CreateModelGob("zt_walker_events", nullptr, nullptr, nullptr));
    log.Listen(*gob);
    gob->PlayAnimation("walk", AnimOnce, -1.0f, 0.0f);
    // The clock starts a hair beyond the length, not exactly on it.
    EXPECT_FLOAT_EQ(gob->GetAnimationStack().front()->time, 1.0f + 1e-7f);
    log.Take();
    // The clock falls from 1 to 0.5 and passes 0.7, then 0.6; the next step takes it to 0.1 and
    // passes 0.2. Events are therefore reported in falling order of time.
    gob->Update(0.5f);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"third", "second"}));
    gob->Update(0.4f);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"first"});
}

TEST_F(GobAnimationTest, OneSceneFrameAdvancesOnce)
{
    std::unique_ptr<Scene> scene(Scene::New("zt_animation_scene"));
    m_gob->SetScene(scene.get());
    m_gob->PlayAnimation("run", AnimFullWeight, 1.0f, 0.0f);
    scene->AdvanceFrameCount();
    m_gob->Update(0.1f);
    // The scene's frame count has not moved since the last call, so this update must leave the
    // clock alone. A gob outside a scene has no such count and advances on every update, as the
    // other tests rely on.
    m_gob->Update(0.1f);
    EXPECT_NEAR(Record(0)->time, 0.1f, 1e-6f);
    scene->AdvanceFrameCount();
    m_gob->Update(0.1f);
    EXPECT_NEAR(Record(0)->time, 0.2f, 1e-6f);
    // The gob outlives this local scene, so it has to leave before the scene is destroyed.
    m_gob->SetScene(nullptr);
}

TEST_F(GobAnimationTest, UnknownNamesPlayTheChainsDefault)
{
    ASSERT_EQ(m_gob->PlayAnimation("zt_no_such_animation", AnimFullWeight, 1.0f, 0.0f), 1);
    EXPECT_STREQ(Record(0)->GetName(), "default");
    // A step of exactly the animation's length leaves a looping record on its last key. Wrapping
    // to 0 straight away would put the arm at z 0 instead of 5.
    m_gob->Update(1.0f);
    EXPECT_NEAR(Arm()->position.z, 5.0f, 1e-5f);

    // "current" stands for whichever record is playing, so it can be stopped without knowing that
    // the unknown name became "default".
    EXPECT_EQ(m_gob->PlayAnimation("current", AnimStop, 1.0f, 0.0f), 1);
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"startdefault", "donedefault"}));
    EXPECT_EQ(m_gob->PlayAnimation("current", AnimStop, 1.0f, 0.0f), 0) << "nothing to stop";
    float time = 0.0f;
    float length = 0.0f;
    // Run exists in the model but is not on the stack, so there is no record to return. Both
    // outputs are written all the same, with -1 as the time.
    EXPECT_EQ(m_gob->FindAnimation("run", &time, &length), nullptr);
    EXPECT_FLOAT_EQ(time, -1.0f);
    EXPECT_FLOAT_EQ(length, 1.0f);
}

TEST_F(GobAnimationTest, KeysAreEvaluatedBetweenAndBeyondTheirTimes)
{
    const ModelNode& walkArm = AnimationArm("walk");
    const ModelNode& curveArm = AnimationArm("curve");
    struct Case {
        float time;
        float w;
        float z;
        float curveZ;
    };
    // Times before the first key and after the last hold that key. Half way, the quarter turn is a
    // turn of 45 degrees, with w = cos 22.5 and z = sin 22.5 degrees; a plain average of the two
    // keys would give w 0.854 and no unit quaternion.
    const Case cases[] = {
        {-1.0f, 1.0f, 0.0f, 0.0f},
        {0.5f, 0.9238795f, 0.3826834f, 3.0f},
        {2.0f, kHalfRoot2, kHalfRoot2, 6.0f},
    };
    for (const Case& c : cases) {
        Quaternion q;
        ASSERT_TRUE(EvaluateOrientationController(walkArm.controllers[0], walkArm, c.time, q));
        EXPECT_NEAR(q.w, c.w, 1e-5f) << c.time;
        EXPECT_NEAR(q.z, c.z, 1e-5f) << c.time;
        Vector p;
        ASSERT_TRUE(EvaluatePositionController(curveArm.controllers[0], curveArm, c.time, p));
        EXPECT_NEAR(p.z, c.curveZ, 1e-5f) << c.time;
    }

    const ModelNode& packedArm = AnimationArm("packed");
    Quaternion packed;
    ASSERT_TRUE(EvaluateOrientationController(packedArm.controllers[0], packedArm, 0.0f, packed));
    // Each of the three is -1 / sqrt(3), so x, y and z alone already have unit length and nothing
    // is left for w.
    EXPECT_NEAR(packed.x, -0.57735f, 1e-5f);
    EXPECT_NEAR(packed.y, -0.57735f, 1e-5f);
    EXPECT_NEAR(packed.z, -0.57735f, 1e-5f);
    EXPECT_FLOAT_EQ(packed.w, 0.0f);
    float scalar = 0.0f;
    EXPECT_FALSE(EvaluateScalarController(packedArm.controllers[0], packedArm, 0.0f, scalar)) << "not a scalar";
}

TEST_F(GobAnimationTest, ABinaryLightColourReachesTheLightPart)
{
    // Speed 0 with a start time of 1 freezes the glow on its second key, so the expected colour is
    // that key exactly, however long the update is.
    m_gob->PlayAnimation("glow", AnimFullWeight, 0.0f, 1.0f);
    m_gob->Update(0.1f);
    auto* lamp = m_gob->FindPart("zt_lamp")->AsLight();
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->color, (Vector{1.0f, 0.5f, 0.25f}));
}

TEST_F(GobAnimationTest, KeyReportsOfAFrameAddUpToTheFrameTime)
{
    m_gob->PlayAnimation("walk", AnimReportKeys | AnimFullWeight, 1.0f, 0.0f);
    // Fourteen steps of 0.1 s run over the end of the one-second loop, so the sum is checked in
    // the wrapping frame too. A frame that passes a key is reported in pieces, and the pieces must
    // still add up to 0.1.
    for (int frame = 0; frame < 14; ++frame) {
        m_log.keySteps = 0.0f;
        m_gob->Update(0.1f);
        EXPECT_NEAR(m_log.keySteps, 0.1f, 1e-5f) << "frame " << frame;
    }
    EXPECT_GT(m_log.keyReports, 14) << "the keys passed are reported besides each frame's rest";

    m_log.keyReports = 0;
    m_gob->PlayAnimation("walk", AnimReportKeys, -1.0f, 0.0f);
    m_gob->Update(0.1f);
    m_gob->Update(0.1f);
    EXPECT_EQ(m_log.keyReports, 0) << "a record played backwards reports no keys";
}

TEST_F(GobAnimationTest, ScrollingTexturesMoveInEachGobsOwnBuffer)
{
    ModelSpec spec = DataTools::CubeModel("zt_scroller");
    spec.nodes[1].animateUV = true;
    spec.nodes[1].uvDirection = {0.01f, 0.0f};
    ASSERT_NE(Cache(spec), nullptr);
    std::unique_ptr<Gob> moving(CreateModelGob("zt_scroller", nullptr, nullptr, nullptr));
    std::unique_ptr<Gob> still(CreateModelGob("zt_scroller", nullptr, nullptr, nullptr));
    // Reads the first u coordinate through a read-only lock of 8 bytes, one pair of floats. If the
    // lock fails it yields -100, and as that would be the same before and after an update, the
    // expected movement of 0.01 would not be found.
    const auto firstU = [](Gob& gob) {
        auto* mesh = gob.GetRootPart()->children[0]->AsTriMesh();
        const auto* uv = static_cast<const float*>(RequestPoolLock(mesh->uvBuffer, 0, 8, GLRender::kLockReadOnly));
        const float u = uv != nullptr ? uv[0] : -100.0f;
        RequestPoolUnlock(mesh->uvBuffer);
        return u;
    };
    const float start = firstU(*moving);
    ASSERT_TRUE(moving->IsVertexAnimated());
    // An update of 0.1 s moves u by the full 0.01 of the direction, not by a tenth of it.
    moving->Update(0.1f);
    EXPECT_NEAR(firstU(*moving) - start, 0.01f, 1e-6f);
    moving->Update(0.1f);
    EXPECT_NEAR(firstU(*moving) - start, 0.02f, 1e-6f);
    EXPECT_FLOAT_EQ(firstU(*still), start) << "the other gob's coordinates stay";
}

// A jitter no int can count still scrolls: not a number jitters nothing,
// and one past the range saturates rather than converting badly.
TEST_F(GobAnimationTest, AJitterBeyondAnyCountStillScrolls)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    int made = 0;
    for (const float jitter : {nan, inf, -inf, 1.0e30f, -1.0e30f}) {
        // Each case needs a model name of its own, so that it gets its own jitter and not a model
        // cached by an earlier case.
        const std::string name = "zt_jitterer" + std::to_string(made++);
        ModelSpec spec = DataTools::CubeModel(name);
        spec.nodes[1].animateUV = true;
        spec.nodes[1].uvDirection = {0.01f, 0.0f};
        spec.nodes[1].uvJitter = jitter;
        ASSERT_NE(Cache(spec), nullptr) << jitter;
        std::unique_ptr<Gob> gob(CreateModelGob(name.c_str(), nullptr, nullptr, nullptr));
        auto* mesh = gob->GetRootPart()->children[0]->AsTriMesh();
        const float start = mesh->uvBase[0];
        gob->Update(0.1f);
        EXPECT_NEAR(mesh->uvBase[0] - start, 0.01f, 1e-6f) << jitter;
    }
}

TEST_F(GobAnimationTest, ABladeSamplesItsTrailAndRestartsItAfterAJump)
{
    ASSERT_NE(Cache(DataTools::EveryKindModel("zt_blades")), nullptr);
    std::unique_ptr<Gob> gob(CreateModelGob("zt_blades", nullptr, nullptr, nullptr));
    auto* blade = static_cast<PartGlowblade*>(gob->FindPart("mesh2081"));
    ASSERT_NE(blade, nullptr);
    struct Step {
        float x;
        int samples;
    };
    // Still, a blade adds nothing; moved a little it adds a sample; moved
    // more than a unit it starts over.
    for (const Step step : {Step{0.0f, 0}, Step{0.5f, 1}, Step{0.5f, 1}, Step{1.0f, 2}, Step{5.0f, 1}}) {
        gob->SetPosition(step.x, 0.0f, 0.0f);
        // Ticks the parts directly, with no scene or animation involved. The moves are 0, 0.5, 0,
        // 0.5 and 4 units: two add a sample each, and the last is a jump that clears both and
        // leaves one at the new place.
        gob->GetRootPart()->Tick(0.1f);
        EXPECT_EQ(blade->sampleCount, step.samples) << "at " << step.x;
    }
    EXPECT_EQ(blade->samplePositions[0], (Vector{5.0f, 0.0f, 0.0f}));

    // In a scene, an animated gob ticks its blade each update, and samples
    // older than 0.012 s fall off while two remain.
    std::unique_ptr<Scene> scene(Scene::New("zt_blade_scene"));
    gob->SetScene(scene.get());
    gob->PlayAnimation("wave", 0, 1.0f, 0.0f);
    for (int i = 1; i <= 6; ++i) {
        gob->SetPosition(5.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f);
        // Without a new frame count the gob would not advance again. The moves of 0.1 stay under
        // the jump limit, while each 0.1 s step makes earlier samples older than 0.012 s, so the
        // trail settles at two.
        scene->AdvanceFrameCount();
        scene->Update(0.1f);
        EXPECT_EQ(blade->lastSamplePosition.x, 5.0f + 0.1f * static_cast<float>(i));
    }
    EXPECT_EQ(blade->sampleCount, 2);
    // The gob was declared before the scene and so outlives it; it has to be taken out first.
    gob->SetScene(nullptr);
}

TEST_F(GobAnimationTest, BadKeyedRecordsAndEndlessChainsAreRefused)
{
    const float times[] = {0.0f, 1.0f};
    // An empty key table, a length of zero and a negative length are each refused with 0, and none
    // may leave a record behind.
    EXPECT_EQ(m_gob->PlayKeyedAnimation("run", times, times, 0, 1.0f), 0);
    EXPECT_EQ(m_gob->PlayKeyedAnimation("run", times, times, 2, 0.0f), 0);
    EXPECT_EQ(m_gob->PlayKeyedAnimation("run", times, times, 2, -1.0f), 0);
    EXPECT_TRUE(m_gob->GetAnimationStack().empty());
    // The table's times 0 to 1 are spread over 2 seconds. After 1 s the lookup is at 0.5, which
    // maps to 0.5 of run, and run's rise to 2 is then at 1.
    ASSERT_EQ(m_gob->PlayKeyedAnimation("run", times, times, 2, 2.0f), 1);
    EXPECT_EQ(Record(0)->flags, AnimOnce | AnimLayered | AnimKeyed);
    m_gob->Update(1.0f);
    EXPECT_NEAR(Arm()->position.z, 1.0f, 1e-5f) << "half the key table is half the animation";

    // Two models naming each other: the search gives up after the cap.
    auto* first = new Model("zt_loop_a");
    auto* second = new Model("zt_loop_b");
    first->superModel = second;
    second->superModel = first;
    EXPECT_EQ(FindModelAnimation(first, "zt_missing"), nullptr);
    // The cycle is cut before either model is released, so neither still points at the other while
    // it is torn down.
    first->superModel = nullptr;
    second->superModel = nullptr;
    ModelTest::Release(first);
    ModelTest::Release(second);
}

TEST_F(GobAnimationTest, ControllersThatDoNotFitOrNameNoFieldDriveNothing)
{
    // A light colour under the text numbering, on a plain animation node.
    ModelNode* node = CreateNodeRecord(kNodeHeader);
    const float colour[3] = {0.25f, 0.5f, 0.75f};
    AddRestController(node, DataTools::kControllerLightColor, colour, 3);
    // Swaps the binary controller number for the text one. The animation node has no light kind to
    // give that number a meaning, so the part it is applied to must supply it.
    node->controllers[0].target = 100;
    auto* lamp = m_gob->FindPart("zt_lamp")->AsLight();
    ApplyAnimationNode(node, lamp, -1.0f, 0.0f, 1.0f);
    EXPECT_EQ(lamp->color, (Vector{0.25f, 0.5f, 0.75f})) << "resolved against the part's own kind";
    Part* arm = Arm();
    const Vector armPlace = arm->position;
    ApplyAnimationNode(node, arm, -1.0f, 0.0f, 1.0f);
    EXPECT_EQ(arm->position, armPlace) << "a plain part has no colour";

    // Keys past the node's data.
    node->controllers[0].rowCount = 40;
    // Cleared first, because the colour left by the earlier call would look the same as one
    // applied now.
    lamp->color = {};
    ApplyAnimationNode(node, lamp, -1.0f, 0.0f, 1.0f);
    EXPECT_EQ(lamp->color, Vector{});
    // An animation node without children matches no child part.
    ApplyAnimationTree(m_gob->GetRootPart(), node, true, -1.0f, 0.0f, 1.0f);
    DestroyNodeRecord(node);
}

TEST_F(GobAnimationTest, ListenersMayRemoveThemselvesWhileAnEventIsReported)
{
    struct Counts {
        int older = 0;
        KeyEventReport* self = nullptr;
    } counts;
    Gob* gob = m_gob.get();
    gob->AddKeyEventReport([](Gob*, const char*, void* data) { ++static_cast<Counts*>(data)->older; }, "ping",
                           &counts, 0, 10000.0f);
    // Takes itself off the list in the middle of the report that called it. Its handle is stored
    // before the first event is sent, and the second event no longer reaches it, so the handle is
    // not removed twice.
    counts.self = gob->AddKeyEventReport(
        [](Gob* owner, const char*, void* data) { owner->RemoveKeyEventReport(static_cast<Counts*>(data)->self); },
        "ping", &counts, 0, 10000.0f);
    gob->ReportEvent("ping");
    gob->ReportEvent("PING");
    // One for each event: the removal must not make the report skip the older listener, and "PING"
    // matches "ping" because event names ignore case.
    EXPECT_EQ(counts.older, 2);
}

} // namespace
