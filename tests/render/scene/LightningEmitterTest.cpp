// Lightning emitters: the bolt of a model's lightning node through the
// scene's emitter pass, the point and control-point counts, the zigzag
// offsets under their tent, the branches of each renewal, values that would
// size arrays or convert badly, and the ribbon read back offscreen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "GobTestSupport.h"
#include "EmitterPixelSupport.h"
#include "platform/WinRuntime.h"
#include "render/models/Model.h"
#include "render/scene/LightningEmitter.h"
#include "render/scene/Scene.h"

namespace {

// A lightning node of the test's own, and its emitter aimed at a target
// gob 3 units along x.
struct Bolt {
    // The names written into the node come before CreateEmitterPart, since the static_cast on its
    // result relies on them having selected a lightning emitter. The branch count has to be there
    // too, because the branches are made along with the emitter.
    explicit Bolt(std::int32_t branches = 0)
        : node(static_cast<EmitterNode*>(CreateNodeRecord(kNodeEmitter))), target("zt_bolt_aim")
    {
        std::snprintf(node->update, sizeof node->update, "Lightning");
        std::snprintf(node->render, sizeof node->render, "Linked");
        std::snprintf(node->blend, sizeof node->blend, "Lighten");
        std::snprintf(node->texture, sizeof node->texture, "zt_white");
        node->numBranches = branches;
        emitter.reset(static_cast<LightningEmitter*>(CreateEmitterPart(node, nullptr)));
        target.SetPosition(3.0f, 0.0f, 0.0f);
        emitter->SetTarget(&target);
        float* v = emitter->values;
        // Two points a unit over the 3 units to the target, plus the two ends, make the 8 points
        // most tests expect.
        v[kLightningSubDiv] = 2.0f;
        v[kLightningRadius] = 0.5f;
        v[kLightningScale] = 1.0f;
        v[kControlPtDelay] = 0.5f;
    }
    ~Bolt()
    {
        // The emitter was built from the node record, so it goes first. The target gob is a member
        // and is destroyed after this body, so it outlives the emitter as well.
        emitter.reset();
        DestroyNodeRecord(node);
    }
    // The node is a raw owning pointer, so a copy would destroy the same record twice.
    Bolt(const Bolt&) = delete;
    Bolt& operator=(const Bolt&) = delete;

    EmitterNode* node;
    Gob target;
    std::unique_ptr<LightningEmitter> emitter;
};

class LightningTest : public GobTest::GobFixture {
protected:
    void SetUp() override
    {
        GobFixture::SetUp();
        // A fixed seed makes the random offsets and branch counts repeat from run to run.
        Zel::srand(57);
        SetFrameTimeStep(0.1f);
    }
};

TEST_F(LightningTest, TheModelsBoltRunsFromTheEmitterToItsHookedTarget)
{
    // The target's model is cached first because the bolt's model names it.
    ASSERT_NE(Cache(DataTools::CubeModel("zt_bolt_target", "zt_marker", 0.25f)), nullptr);
    ASSERT_NE(Cache(DataTools::LightningModel("zt_bolt", "zt_bolt_target")), nullptr);
    std::unique_ptr<Scene> scene(Scene::New("zt_bolt_scene"));
    std::unique_ptr<Gob> gob(CreateModelGob("zt_bolt", nullptr, nullptr, nullptr));
    gob->SetScene(scene.get());
    PartEmitter* part = gob->FindPart("bolt")->AsEmitter();
    ASSERT_NE(part, nullptr);
    LightningEmitter* bolt = part->AsLightningEmitter();
    ASSERT_NE(bolt, nullptr);
    ASSERT_NE(bolt->GetTarget(), nullptr) << "the hook's gob is its target";
    EXPECT_EQ(bolt->branches.size(), 2u);

    // The scene's first frame runs its emitters 100 times, then draws them.
    scene->DrawFrame();
    EXPECT_EQ(bolt->live.size(), 8u) << "3 units at 2 points a unit, and the two ends";
    EXPECT_EQ(bolt->controlPoints.size(), 2u) << "no control points between the ends";
    const Vector aim = bolt->GetTarget()->GetPosition();
    EXPECT_NEAR(Distance(bolt->live.front()->position, bolt->worldPosition), 0.0f, 1e-4f);
    EXPECT_NEAR(Distance(bolt->live.back()->position, aim), 0.0f, 1e-4f);
    EXPECT_LE(bolt->GetActiveBranchCount(), 2u);

    // Every renewal chooses 0, 1 or 2 branches, each starting on the bolt.
    std::set<std::size_t> counts;
    for (int renewal = 0; renewal < 40; ++renewal) {
        // A step of 0.6 at a time lets the loop see many renewals, enough for all three branch
        // counts to turn up with the fixed seed.
        bolt->Update(0.6f);
        counts.insert(bolt->GetActiveBranchCount());
        for (std::size_t j = 0; j < bolt->GetActiveBranchCount(); ++j) {
            const LightningEmitter& branch = *bolt->branches[j];
            EXPECT_LE(branch.live.size(), 20u);
            if (branch.live.empty())
                continue;
            // An index into the bolt's own points. A negative one would convert to a huge value
            // and be caught by the assertion that follows.
            const auto start = static_cast<std::size_t>(bolt->branchStarts[j]);
            ASSERT_LT(start, bolt->live.size());
            // The branch starts at the displaced point, position plus offset, so that it meets the
            // bolt where the zigzag puts it and not on the smooth line.
            EXPECT_NEAR(Distance(branch.live.front()->position,
                                 bolt->live[start]->position + bolt->pointOffsets[start]),
                        0.0f, 1e-4f);
        }
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{0, 1, 2}));

    // However high the rate, a bolt has at most 20 points.
    bolt->values[kBirthrate] = 45.0f;
    bolt->Update(0.1f);
    EXPECT_EQ(bolt->live.size(), 20u);
    // The limit is written back into the emitter's values, so 45 does not survive the update.
    EXPECT_FLOAT_EQ(bolt->values[kBirthrate], 20.0f);
    gob->SetScene(nullptr);
    gob.reset();
}

TEST_F(LightningTest, ZigzagOffsetsStayUnderTheTent)
{
    struct Case {
        float zigzag;
        bool keepsSide;
    };
    for (const Case c : {Case{0.0f, true}, Case{90.0f, false}}) {
        Bolt bolt;
        LightningEmitter& emitter = *bolt.emitter;
        emitter.values[kLightningZigzag] = c.zigzag;
        bool turned = false;
        // With no delay every update re-shapes the bolt.
        for (int update = 0; update < 10; ++update) {
            emitter.Update(0.1f);
            const std::size_t n = emitter.live.size();
            ASSERT_EQ(n, 8u);
            const Vector span = emitter.live.front()->position - emitter.live.back()->position;
            const Vector u = span.Normalized();
            // Along the bolt a point may move by at most half the spacing: 3 / 8 x 0.5 = 0.1875.
            const float alongLimit = span.Magnitude() / static_cast<float>(n) * 0.5f;
            // The two end points are left out, since the tent belongs to the points between them.
            for (std::size_t k = 1; k + 1 < n; ++k) {
                const Vector offset = emitter.pointOffsets[k];
                const float along = DotProduct(offset, u);
                const Vector sideways = offset - u * along;
                const float f = static_cast<float>(k) / static_cast<float>(n);
                // The tent rises from 0 at the start to 1 in the middle and falls again. With 8
                // points and a radius of 0.5, point 1 may stray 0.5 x 0.25 = 0.125 sideways and
                // point 4 the full 0.5.
                const float tent = f <= 0.5f ? 2.0f * f : 2.0f * (1.0f - f);
                EXPECT_LE(sideways.Magnitude(), 0.5f * tent + 1e-5f) << "point " << k;
                EXPECT_LE(std::fabs(along), alongLimit + 1e-5f) << "point " << k;
                // A cross product near zero means the offset lies along the side direction, to
                // either side of the bolt. Zigzag 0 must keep it so for every point, while at 90
                // one turned point in ten updates is enough.
                turned = turned || CrossProduct(sideways, emitter.sideDirection).Magnitude() > 1e-4f;
            }
        }
        EXPECT_EQ(turned, !c.keepsSide) << "zigzag " << c.zigzag;
    }
}

TEST_F(LightningTest, BetweenReshapesTheBoltFollowsItsEndsRigidly)
{
    Bolt bolt;
    LightningEmitter& emitter = *bolt.emitter;
    // Both delays far exceed the two steps of 0.1, so the second update may neither re-shape the
    // bolt nor renew its control points.
    emitter.values[kLightningDelay] = 100.0f;
    emitter.values[kControlPtDelay] = 100.0f;
    // A tangent length gives the curve a say in the shape, so that more than a straight line is
    // carried along.
    emitter.values[kTangentLength] = 1.0f;
    emitter.Update(0.1f);
    ASSERT_EQ(emitter.live.size(), 8u);
    std::vector<Vector> shaped;
    for (const auto& point : emitter.live)
        shaped.push_back(point->position);

    // A quarter turn about z and a step along y: every point turns and
    // moves with the bolt, the shape kept.
    emitter.SetLocalTransform({0.0f, 1.0f, 0.0f}, Quaternion{});
    // The target is still 3 units away, now along y instead of x, so the point count and the
    // length do not change. The old end (3, 0, 0) turns to (0, 3, 0) and moves to (0, 4, 0), the
    // target.
    bolt.target.SetPosition(0.0f, 4.0f, 0.0f);
    emitter.Update(0.1f);
    const Quaternion turn = Quaternion::FromAxisAngle(kUnitZ, kPi / 2.0f);
    for (std::size_t i = 0; i < shaped.size(); ++i) {
        const Vector expected = RotateVector(turn, shaped[i]) + Vector{0.0f, 1.0f, 0.0f};
        EXPECT_NEAR(Distance(emitter.live[i]->position, expected), 0.0f, 1e-4f) << i;
    }
    EXPECT_NEAR(Distance(emitter.live.back()->position, bolt.target.GetPosition()), 0.0f, 1e-4f);
}

TEST_F(LightningTest, ValuesThatWouldSizeArraysOrConvertBadlyAreLimited)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1.0e30f;
    // Converting NaN or a number outside an integer's range is undefined in C++, and a huge count
    // would size an array, so the limits must apply before the conversion. One control point a
    // unit gives 3 plus the two ends, 5 in all.
    struct Case {
        const char* what;
        int property;
        float value;
        std::size_t points;
        std::size_t controls;
    };
    const Case cases[] = {
        {"no control points", kNumControlPts, 0.0f, 8, 2},
        {"a control point a unit", kNumControlPts, 1.0f, 8, 5},
        {"NaN control points", kNumControlPts, nan, 8, 2},
        {"negative control points", kNumControlPts, -4.0f, 8, 2},
        {"huge control points", kNumControlPts, huge, 8, LightningEmitter::kMaxControlPoints},
        {"huge subdivision", kLightningSubDiv, huge, 20, 2},
        {"NaN subdivision", kLightningSubDiv, nan, 0, 2},
        {"huge jitter", kControlPtRadius, huge, 8, 2},
        {"huge zigzag", kLightningZigzag, huge, 8, 2},
        {"NaN tangent spread", kTangentSpread, nan, 8, 2},
    };
    for (const Case& c : cases) {
        Bolt bolt;
        bolt.emitter->values[c.property] = c.value;
        // Twelve steps of 0.1 pass the control point delay of 0.5 twice, so the limits are also
        // tried on renewals and not just on the first shape.
        for (int update = 0; update < 12; ++update)
            bolt.emitter->Update(0.1f);
        EXPECT_EQ(bolt.emitter->live.size(), c.points) << c.what;
        EXPECT_EQ(bolt.emitter->controlPoints.size(), c.controls) << c.what;
    }

    // A targetsize below 0.02 truncates its range to nothing: the bolt ends
    // on the target itself.
    Bolt small;
    small.emitter->values[kTargetSize] = 0.01f;
    small.emitter->Update(0.1f);
    EXPECT_EQ(small.emitter->live.back()->position, (Vector{3.0f, 0.0f, 0.0f}));

    // A random first frame of a range past an int is limited before its
    // conversion.
    Bolt framed;
    framed.node->flags = kEmitterRandomFrame;
    framed.emitter->values[kFrameStart] = -5.0e14f;
    framed.emitter->Update(0.1f);
    EXPECT_EQ(framed.emitter->live.size(), 8u);

    // Branch counts are capped, and the emitter walks its own branches when
    // it is destroyed, whatever its node says by then.
    for (const auto& [asked, made] : {std::pair{1000000, LightningEmitter::kMaxBranches}, std::pair{-3, 0}}) {
        Bolt forked(asked);
        EXPECT_EQ(forked.emitter->branches.size(), static_cast<std::size_t>(made)) << asked;
        for (int update = 0; update < 6; ++update)
            forked.emitter->Update(0.3f);
        // Raised after the branches were made. A destructor that counted by the node would run
        // past the end of the emitter's own branches when this Bolt goes out of scope.
        forked.node->numBranches = 2 * LightningEmitter::kMaxBranches;
    }
}

class LightningPixelTest : public EmitterTestSupport::EmitterPixelFixture {};

TEST_F(LightningPixelTest, TheRibbonLiesBetweenTheEndsAndTheCornersStayBlack)
{
    // Its ends at x = -0.5 and 0.5, a quarter of the target in from its sides.
    Bolt bolt;
    LightningEmitter& emitter = *bolt.emitter;
    emitter.SetLocalTransform({-0.5f, 0.0f, 0.0f}, Quaternion{});
    bolt.target.SetPosition(0.5f, 0.0f, 0.0f);
    float* v = emitter.values;
    // No radius and no scale leave the bolt a straight line, so the pixels to sample are known in
    // advance.
    v[kLightningRadius] = 0.0f;
    v[kLightningScale] = 0.0f;
    v[kSizeStart] = v[kSizeEnd] = 0.1f;
    v[kAlphaStart] = v[kAlphaEnd] = 1.0f;
    emitter.colorStart = emitter.colorEnd = {1.0f, 1.0f, 1.0f};
    emitter.Update(0.1f);
    // The bolt is 1 unit long: 2 points for it and the two ends.
    ASSERT_EQ(emitter.live.size(), 4u);
    Draw(emitter);

    constexpr int kSize = PixelTest::kTargetSize;
    // Two pixels inside either end and the middle are white within a tolerance of 3. The samples
    // at an eighth from the sides lie beyond the ends and must be exactly black.
    for (const int x : {kSize / 4 + 2, kCentre, 3 * kSize / 4 - 2})
        EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(x, kCentre), {255, 255, 255, 255}, 3)) << x;
    for (const int x : {kSize / 8, 7 * kSize / 8})
        EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(x, kCentre), {0, 0, 0, 255}, 0)) << x;
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(kCentre, kCentre + 16), {0, 0, 0, 255}, 0)) << "above it";
    for (const int x : {2, kSize - 3})
        for (const int y : {2, kSize - 3})
            EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(x, y), {0, 0, 0, 255}, 0)) << x << ", " << y;
}

TEST_F(LightningPixelTest, TheActiveBranchesAreDrawnBesideTheBolt)
{
    Bolt bolt(2);
    LightningEmitter& emitter = *bolt.emitter;
    emitter.SetLocalTransform({-0.5f, 0.0f, 0.0f}, Quaternion{});
    bolt.target.SetPosition(0.5f, 0.0f, 0.0f);
    emitter.values[kLightningRadius] = 0.0f;
    emitter.values[kLightningScale] = 0.0f;
    // The update comes before the points are replaced by hand, because a later one would shape the
    // bolt again and undo that.
    emitter.Update(0.1f);
    // Each bolt a white ribbon across the target: the main one in the
    // middle, the branches above and below it.
    const auto whiten = [](LightningEmitter& each, float y) {
        float* v = each.values;
        v[kSizeStart] = v[kSizeEnd] = 0.1f;
        v[kAlphaStart] = v[kAlphaEnd] = 1.0f;
        each.colorStart = each.colorEnd = {1.0f, 1.0f, 1.0f};
        each.live.clear();
        for (const float x : {-0.5f, 0.5f}) {
            // A particle is built with the emitter it belongs to, so a branch's points get the
            // branch and not the main bolt.
            each.live.push_back(std::make_unique<Particle>(&each));
            each.live.back()->position = {x, y, 0.0f};
        }
    };
    whiten(emitter, 0.0f);
    whiten(*emitter.branches[0], 0.5f);
    whiten(*emitter.branches[1], -0.5f);

    struct Case {
        std::int32_t active;
        bool upper;
        bool lower;
    };
    constexpr int kQuarter = PixelTest::kTargetSize / 4;
    for (const Case c : {Case{2, true, true}, Case{1, true, false}, Case{0, false, false}}) {
        // Set by hand in place of the random choice. Active branches are taken from the front of
        // the list, so with 1 the upper ribbon is drawn and the lower one is not.
        emitter.activeBranches = c.active;
        Draw(emitter);
        const auto lit = [](int y) { return GLTest::ReadPixel(kCentre, y)[0] > 128; };
        EXPECT_TRUE(lit(kCentre)) << c.active;
        // A ribbon at y = 0.5 lies a quarter of the target from the centre, and GL counts rows
        // from the bottom, so adding the quarter reaches the upper one.
        EXPECT_EQ(lit(kCentre + kQuarter), c.upper) << c.active;
        EXPECT_EQ(lit(kCentre - kQuarter), c.lower) << c.active;
    }
}

} // namespace
