// Emitters and their particles: the kind and modes a node's words choose,
// the reach, target and detonate events, spawning, frames, the look over a
// particle's life, the kinds' birth rules, bouncing on a room's floor, the
// wind field, and the particles drawn offscreen and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GobTestSupport.h"
#include "EmitterPixelSupport.h"
#include "PixelTargetSupport.h"
#include "RoomTestSupport.h"
#include "platform/WinRuntime.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/models/Model.h"
#include "render/scene/FrameLists.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/Scene.h"
#include "render/scene/WindField.h"
#include "render/textures/TextureLoading.h"

namespace {

using GLTest::Pixel;

// An emitter node of the words given, owned by the test.
struct EmitterNodeRecord {
    // The defaults describe a plain fountain, so a test spells out just the words it cares about.
    // The flags go in here, before Make, because the point-to-point tests expect the part to have
    // its target listener as soon as it is built.
    explicit EmitterNodeRecord(const char* update = "Fountain", const char* render = "Normal",
                               const char* blend = "Normal", std::uint32_t flags = 0)
        : node(static_cast<EmitterNode*>(CreateNodeRecord(kNodeEmitter)))
    {
        // Each word is cut to the size of its field in the node and stays terminated, so an
        // overlong word cannot run into the next field.
        std::snprintf(node->update, sizeof node->update, "%s", update);
        std::snprintf(node->render, sizeof node->render, "%s", render);
        std::snprintf(node->blend, sizeof node->blend, "%s", blend);
        node->flags = flags;
    }
    ~EmitterNodeRecord() { DestroyNodeRecord(node); }
    // The destructor destroys the node, so a copy would destroy the same node a second time.
    EmitterNodeRecord(const EmitterNodeRecord&) = delete;
    EmitterNodeRecord& operator=(const EmitterNodeRecord&) = delete;

    // The caller owns the part, but the part goes on reading this record's node: the explosion
    // test changes the blast radius after Make and the next burst uses it. Declare the record
    // before the emitter, so that the emitter is destroyed first. One record may serve several
    // emitters.
    std::unique_ptr<PartEmitter> Make(Gob* gob = nullptr) const
    {
        return std::unique_ptr<PartEmitter>(CreateEmitterPart(node, gob));
    }
    // Open to the tests for fields the constructor does not take, such as the dead space, the
    // spawn type, the texture and its grid.
    EmitterNode* node;
};

class EmitterTest : public GobTest::GobFixture {
protected:
    // The base fixture is set up first. The fixed seed then makes the random draws of each test
    // repeat from run to run, whatever ran before it, and the frame step matches the 0.1 s that
    // many tests pass to Update.
    void SetUp() override
    {
        GobFixture::SetUp();
        Zel::srand(55);
        SetFrameTimeStep(0.1f);
    }
};

TEST_F(EmitterTest, TheNodesWordsChooseKindRenderAndBlend)
{
    struct Case {
        const char* update;
        const char* render;
        const char* blend;
        bool lightning;
        std::int32_t renderMode;
        std::int32_t blendMode;
    };
    // The rows pin how strictly each word is matched. Kind and render words need their exact case:
    // "fountain" falls through to lightning, as the empty word does, and "normal" leaves
    // kRenderUnset. Punch-through is found in either case and with or without its hyphen, while an
    // empty blend word gives additive, the same as "Lighten".
    const Case cases[] = {
        {"Fountain", "Normal", "Normal", false, kRenderNormal, kBlendNormal},
        {"fountain", "normal", "punchthrough", true, kRenderUnset, kBlendPunchThrough},
        {"", "Motion_Blur", "PUNCH-THROUGH", true, kRenderMotionBlur, kBlendPunchThrough},
        {"Explosion", "Linked", "Lighten", false, kRenderLinked, kBlendAdditive},
        {"Single", "Billboard_to_World_Z", "", false, kRenderWorldZ, kBlendAdditive},
    };
    for (const Case& c : cases) {
        const EmitterNodeRecord record(c.update, c.render, c.blend);
        const auto emitter = record.Make();
        EXPECT_EQ(emitter->AsLightningEmitter() != nullptr, c.lightning) << '"' << c.update << '"';
        EXPECT_EQ(emitter->renderMode, c.renderMode) << c.render;
        EXPECT_EQ(emitter->blendMode, c.blendMode) << c.blend;
        // The tag separates lightning from the rest and no further: fountain, explosion and single
        // emitters share 7.
        EXPECT_EQ(emitter->kindTag, c.lightning ? 6 : 7);
    }
}

TEST_F(EmitterTest, TheReachFollowsLifeSpeedAndFall)
{
    const EmitterNodeRecord record;
    const auto emitter = record.Make();
    emitter->values[kLifeExp] = 2.0f;
    emitter->values[kVelocity] = 1.0f;
    emitter->values[kMass] = 1.0f;
    // The values are written straight into the array, so the reach is worked out again before it
    // is read. A speed of 1 over a life of 2 covers just 2 units; the rest of the 24.863 comes
    // mostly from the fall.
    emitter->UpdateRadius();
    EXPECT_NEAR(emitter->GetExtent(), 24.863f, 1e-3f);
}

TEST_F(EmitterTest, ATargetEventWithoutAReferenceDropsItsListener)
{
    // The gob is declared before the emitters that listen to it, so it outlives them and their
    // listeners.
    Gob gob("zt_emitter_owner");
    const EmitterNodeRecord record("Fountain", "Normal", "Normal", kEmitterP2P);
    const auto emitter = record.Make(&gob);
    ASSERT_NE(emitter->targetReport, nullptr);
    gob.ReportEvent("_EmitterTarget");
    EXPECT_EQ(emitter->targetReport, nullptr);
    EXPECT_EQ(emitter->GetTarget(), nullptr);
    // Raised again with the listener gone, to show that the gob no longer calls into it.
    gob.ReportEvent("_EmitterTarget");

    // An explosion hears "Detonate" from its gob.
    const EmitterNodeRecord blast("Explosion");
    const auto explosion = blast.Make(&gob);
    gob.ReportEvent("Detonate");
    // The event merely sets the flag. The burst itself waits for the next Update, which this test
    // does not run.
    EXPECT_EQ(explosion->detonate, 1);
}

TEST_F(EmitterTest, SpawnsStartAboveTheEmitterAtItsSpeed)
{
    const EmitterNodeRecord record;
    const auto emitter = record.Make();
    // The quarter turn about x separates the two rules tested. The velocity follows the emitter's
    // own z axis, which now points along -y, while the start offset of 0.06 stays on the world's
    // z: 3 becomes 3.06.
    emitter->SetLocalTransform({1.0f, 2.0f, 3.0f}, Quaternion::FromAxisAngle(kUnitX, kPi / 2.0f));
    emitter->values[kBirthrate] = 10.0f;
    emitter->values[kLifeExp] = 1.0f;
    emitter->values[kVelocity] = 2.0f;
    emitter->values[kRandVel] = 0.01f;
    emitter->Update(0.1f);
    // Ten a second for 0.1 s is one birth. Its position still has no movement in it, so a particle
    // is not moved by the update that births it.
    ASSERT_EQ(emitter->live.size(), 1u);
    const Particle& particle = *emitter->live[0];
    EXPECT_EQ(particle.position, (Vector{1.0f, 2.0f, 3.06f}));
    // A random speed of 0.01 is too small to add anything, so the speed is exactly 2 and can be
    // compared without a tolerance.
    EXPECT_EQ(particle.velocity, RotateVector(emitter->worldOrientation, kUnitZ) * 2.0f) << "no random speed";
}

TEST_F(EmitterTest, DegenerateRangesSpawnSafely)
{
    // A spawn rectangle of 1.5 hundredths truncates its half-range to 0:
    // the draws are made and the offset is 0, not the draw itself.
    EmitterNodeRecord record;
    record.node->deadSpace = kPi / 2.0f;
    const auto emitter = record.Make();
    emitter->values[kBirthrate] = 10.0f;
    emitter->values[kLifeExp] = 2.0f;
    emitter->values[kXSize] = 0.015f;
    emitter->values[kYSize] = 0.015f;
    // A dead space of pi/2 never lets its turning test fail.
    emitter->values[kSpread] = 1.0f;
    for (int i = 0; i < 5; ++i)
        emitter->Update(0.1f);
    // Without this check an emitter that births nothing would pass the loop below unseen.
    ASSERT_FALSE(emitter->live.empty());
    for (const auto& particle : emitter->live) {
        // No velocity or mass is given, so after five updates the particles still stand where they
        // were born, and an offset from the spawn rectangle would show here.
        EXPECT_EQ(particle->position, (Vector{0.0f, 0.0f, 0.06f}));
        EXPECT_TRUE(std::isfinite(particle->orientation.w));
    }

    // A curve to a target with no life: the particles stay finite.
    Gob owner("zt_curve_owner");
    Gob aim("zt_curve_aim");
    aim.SetPosition(4.0f, 0.0f, 0.0f);
    const EmitterNodeRecord curveRecord("Fountain", "Normal", "Normal", kEmitterP2P | kEmitterP2PCurve);
    const auto curve = curveRecord.Make(&owner);
    curve->SetTarget(&aim);
    curve->values[kBirthrate] = 10.0f;
    curve->values[kVelocity] = 1.0f;
    // Put in by hand, so that the first Update has a particle to carry along the curve whatever
    // the birth rule makes of a life that was never set.
    curve->live.push_back(std::make_unique<Particle>(curve.get()));
    curve->Update(0.1f);
    curve->Update(0.1f);
    for (const auto& particle : curve->live)
        EXPECT_TRUE(std::isfinite(particle->position.x) && std::isfinite(particle->position.z));

    // An endless fountain never retires a particle; it stops at the cap.
    const EmitterNodeRecord endlessRecord;
    const auto endless = endlessRecord.Make();
    endless->values[kBirthrate] = 15.0f;
    // A negative life means endless. Nothing makes room by retiring, so the count must reach the
    // cap exactly and stay there through the remaining steps.
    endless->values[kLifeExp] = -1.0f;
    for (int i = 0; i < 600; ++i)
        endless->Update(1.0f);
    EXPECT_EQ(endless->live.size(), PartEmitter::kMaxLiveParticles);
}

TEST_F(EmitterTest, RatesFarOutOfRangeBirthNoMoreThanTheCap)
{
    // Rates from a model file that no integer holds, or that are not
    // numbers: each kind births within its cap, or nothing.
    struct Case {
        const char* kind;
        float birthrate;
        float randomBirthrate;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // C++ leaves the conversion to an integer undefined for a float such as 1.0e30, -1.0e38 or
    // NaN, so a rate has to be bounded while it is still a float. A comparison with NaN is false,
    // so a simple upper limit alone may let it through.
    for (const Case& c : {Case{"Fountain", 10.0f, 1.0e30f}, Case{"Fountain", 10.0f, nan},
                          Case{"Explosion", -1.0e38f, 0.0f}, Case{"Explosion", nan, 0.0f},
                          Case{"Single", -1.0e38f, 0.0f}, Case{"Single", nan, 0.0f}}) {
        const EmitterNodeRecord record(c.kind);
        const auto emitter = record.Make();
        emitter->values[kBirthrate] = c.birthrate;
        emitter->values[kRandomBirthRate] = c.randomBirthrate;
        emitter->values[kLifeExp] = 2.0f;
        for (int i = 0; i < 3; ++i) {
            // The explosion spends this flag in its update, so it is set again for each pass; the
            // other kinds are run with it too, to keep the loop the same.
            emitter->detonate = 1;
            emitter->Update(1.0f);
        }
        EXPECT_LE(emitter->live.size(), PartEmitter::kMaxLiveParticles) << c.kind << " " << c.birthrate;
    }
}

TEST_F(EmitterTest, PointToPointParticlesArriveAtTheirTarget)
{
    Gob owner("zt_p2p_owner");
    Gob aim("zt_p2p_aim");
    // Attraction: a particle born within the threshold of the target
    // expires at the next retirement without moving.
    aim.SetPosition(0.0f, 0.0f, 0.1f);
    const EmitterNodeRecord pull("Fountain", "Normal", "Normal", kEmitterP2P);
    const auto attracted = pull.Make(&owner);
    attracted->SetTarget(&aim);
    attracted->values[kBirthrate] = 10.0f;
    attracted->values[kLifeExp] = 2.0f;
    attracted->values[kThreshold] = 0.5f;
    attracted->values[kVelocity] = 1.0f;
    // One particle is born, at z = 0.06. The target at 0.1 is 0.04 away, well within the threshold
    // of 0.5.
    attracted->Update(0.1f);
    ASSERT_EQ(attracted->live.size(), 1u);
    const Vector born = attracted->live[0]->position;
    // With the rate at 0 the later updates birth nothing, so the counts below follow this one
    // particle.
    attracted->values[kBirthrate] = 0.0f;
    attracted->Update(0.1f);
    EXPECT_EQ(attracted->live[0]->position, born);
    // Arrival is recorded by setting the age to the full life of 2. Retirement comes before this
    // step within an update, so the particle is still listed now and leaves in the next one.
    EXPECT_FLOAT_EQ(attracted->live[0]->age, 2.0f);
    attracted->Update(0.1f);
    EXPECT_TRUE(attracted->live.empty());
    // A retired fountain particle moves to the pool for reuse, unlike that of a single emitter,
    // which is destroyed.
    EXPECT_EQ(attracted->pool.size(), 1u);

    // The curve: at the end of its life a particle stands on the target.
    aim.SetPosition(4.0f, 0.0f, 0.0f);
    const EmitterNodeRecord curveRecord("Fountain", "Normal", "Normal", kEmitterP2P | kEmitterP2PCurve);
    const auto curve = curveRecord.Make(&owner);
    curve->SetTarget(&aim);
    curve->values[kBirthrate] = 10.0f;
    curve->values[kLifeExp] = 1.0f;
    curve->values[kVelocity] = 1.0f;
    curve->Update(0.1f);
    ASSERT_EQ(curve->live.size(), 1u);
    curve->values[kBirthrate] = 0.0f;
    // 0.95 + 0.1 passes the life of 1, so the fraction along the curve must be held at its end.
    // Left at 1.05 it would carry the particle beyond the target.
    curve->live[0]->age = 0.95f;
    curve->Update(0.1f);
    EXPECT_EQ(curve->live[0]->position, (Vector{4.0f, 0.0f, 0.0f}));
}

TEST_F(EmitterTest, FramesStepWithAgeAndStopAtTheLast)
{
    const EmitterNodeRecord record;
    const auto emitter = record.Make();
    emitter->values[kFrameEnd] = 3.0f;
    emitter->values[kLifeExp] = 5.0f;
    // Added by hand, so no Update runs and the ages set below are the only ones AdvanceFrames
    // sees.
    emitter->live.push_back(std::make_unique<Particle>(emitter.get()));
    Particle& particle = *emitter->live[0];
    // With 0.25 s a frame, 0.1 / 0.25 truncates to frame 0 and 0.75 gives frame 3. An age of 1.5
    // would give 6, and is held at the last frame, 3. The quarters are exact in binary, so the
    // boundaries need no tolerance.
    for (const auto& [age, frame] : std::vector<std::pair<float, int>>{{0.1f, 0}, {0.25f, 1}, {0.5f, 2}, {0.75f, 3}, {1.5f, 3}}) {
        particle.age = age;
        emitter->AdvanceFrames(0.25f);
        EXPECT_EQ(particle.frame, frame) << "age " << age;
    }
}

TEST_F(EmitterTest, ThreeKeysInterpolateBetweenMiddleAndEnd)
{
    const EmitterNodeRecord record;
    const auto emitter = record.Make();
    emitter->values[kLifeExp] = 1.0f;
    emitter->values[kPercentStart] = 0.2f;
    emitter->values[kPercentMid] = 0.5f;
    emitter->values[kPercentEnd] = 0.8f;
    emitter->values[kAlphaMid] = 0.2f;
    emitter->values[kAlphaEnd] = 0.6f;
    emitter->values[kSizeMid] = 1.0f;
    emitter->values[kSizeEnd] = 3.0f;
    emitter->colorMid = {0.0f, 1.0f, 0.0f};
    emitter->colorEnd = {1.0f, 0.0f, 0.0f};
    // 0.65 lies halfway between the middle key at 0.5 and the end key at 0.8: 0.15 / 0.3 = 0.5.
    // Alpha is then 0.2 + 0.5 * 0.4 = 0.4, and size 1 + 0.5 * 2 = 2. The start values are left
    // unset, as they have no part in this stretch.
    const ParticleLook look = emitter->LookAt(0.65f);
    EXPECT_NEAR(look.alpha, 0.4f, 1e-5f);
    EXPECT_NEAR(look.width, 2.0f, 1e-5f);
    EXPECT_NEAR(look.height, 2.0f, 1e-5f) << "no heights: as wide as high";
    EXPECT_NEAR(look.colour.x, 0.5f, 1e-5f);
    EXPECT_NEAR(look.colour.y, 0.5f, 1e-5f);
}

TEST_F(EmitterTest, FountainsCapTheirRateAndSpawnByTimeOrDistance)
{
    const EmitterNodeRecord record;
    const auto fountain = record.Make();
    // The capped rate is written back into the values, so 40 has to be set again for each life. A
    // longer life lowers the cap, from 15 at 2 s to 3 at 5 s.
    for (const auto& [life, cap] : std::vector<std::pair<float, float>>{{2.0f, 15.0f}, {5.0f, 3.0f}}) {
        fountain->values[kBirthrate] = 40.0f;
        fountain->values[kLifeExp] = life;
        fountain->Update(0.01f);
        EXPECT_FLOAT_EQ(fountain->values[kBirthrate], cap) << "life " << life;
    }

    const auto slow = record.Make();
    slow->values[kBirthrate] = 10.0f;
    slow->values[kLifeExp] = 2.0f;
    slow->Update(1.5f);
    // 10 a second for 1.5 s is 15, and the remainder after 11 is 4. A long step therefore births
    // fewer particles than the product suggests.
    EXPECT_EQ(slow->live.size(), 4u) << "trunc(15) mod 11";

    EmitterNodeRecord travelling;
    // Spawn type 1 counts the rate per unit travelled instead of per second, so the first update,
    // which has no movement, births nothing.
    travelling.node->spawnType = 1;
    const auto trail = travelling.Make();
    trail->values[kBirthrate] = 4.0f;
    trail->values[kLifeExp] = 2.0f;
    trail->Update(0.1f);
    ASSERT_TRUE(trail->live.empty());
    trail->SetLocalTransform({1.1f, 0.0f, 0.0f}, Quaternion{});
    trail->Update(0.1f);
    ASSERT_EQ(trail->live.size(), 4u);
    // A rate of 4 a unit spaces births 0.25 apart, and 1.1 units hold four of them. The first
    // stands at the start and the second already at 0.5, so the spacing is even from there on, not
    // from the beginning.
    const float expected[] = {0.0f, 0.5f, 0.75f, 1.0f};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(trail->live[i]->position.x, expected[i], 1e-5f) << i;
    // Four births use up 4 * 0.25 = 1.0 of the 1.1 units. The remaining 0.1 is carried into the
    // next update, so that slow movement still adds up to births.
    EXPECT_NEAR(trail->trailCarry.x, 0.1f, 1e-5f);

    // Moved a long way in one update, it stops at the live cap.
    trail->values[kBirthrate] = 15.0f;
    trail->SetLocalTransform({1.0e6f, 0.0f, 0.0f}, Quaternion{});
    trail->Update(0.1f);
    EXPECT_EQ(trail->live.size(), PartEmitter::kMaxLiveParticles);
    // On reaching the cap the rest of the distance is dropped. Were it carried, the trail would go
    // on birthing for it in later updates.
    EXPECT_EQ(trail->trailCarry, Vector{});
}

TEST_F(EmitterTest, AnExplosionHeldOverTwoUpdatesBurstsOnce)
{
    std::unique_ptr<Scene> scene(Scene::New("zt_blast_scene"));
    Gob gob("zt_blast_gob");
    gob.SetScene(scene.get());
    EmitterNodeRecord record("Explosion");
    const auto explosion = record.Make(&gob);
    explosion->values[kBirthrate] = 5.0f;
    explosion->values[kLifeExp] = 10.0f;
    // Raises the flag, runs one update and returns the live count. The life of 10 s outlasts the
    // whole test, so a rise in the count is a burst.
    const auto detonated = [&]() {
        explosion->detonate = 1;
        explosion->Update(0.1f);
        return explosion->live.size();
    };
    EXPECT_EQ(detonated(), 5u);
    EXPECT_EQ(detonated(), 5u);
    EXPECT_TRUE(scene->GetWindField().GetGusts().empty()) << "no blast radius, no gust";
    // An update with the flag down ends the held detonation. Without it the next call would count
    // as the same one and the size would stay at 5.
    explosion->Update(0.1f);
    record.node->blastRadius = 2.0f;
    record.node->blastLength = 0.5f;
    EXPECT_EQ(detonated(), 10u);
    ASSERT_EQ(scene->GetWindField().GetGusts().size(), 1u);
    EXPECT_FLOAT_EQ(scene->GetWindField().GetGusts()[0].radius, 2.0f);
    gob.SetScene(nullptr);
}

TEST_F(EmitterTest, ASingleEmitterKeepsOneParticleAndLoopsItsAge)
{
    EmitterNodeRecord record("Single");
    record.node->loop = 1;
    const auto single = record.Make();
    single->values[kBirthrate] = 1.0f;
    single->values[kLifeExp] = 2.0f;
    single->Update(0.1f);
    ASSERT_EQ(single->live.size(), 1u);
    single->Update(1.5f);
    EXPECT_NEAR(single->live[0]->age, 1.5f, 1e-5f);
    // 1.5 + 1.0 = 2.5 passes the life of 2. The age goes back to 0, not to the 0.5 left over.
    single->Update(1.0f);
    EXPECT_FLOAT_EQ(single->live[0]->age, 0.0f) << "past its life it starts again";
    single->values[kBirthrate] = 0.0f;
    single->Update(0.1f);
    EXPECT_TRUE(single->live.empty());
    EXPECT_TRUE(single->pool.empty()) << "its particle is destroyed, not pooled";
}

TEST_F(EmitterTest, TheFirstFrameFillsTheModelsEmitters)
{
    // The models for the seeker's target and the chunks are cached before the gob is built, so
    // both can be found when they are needed.
    ASSERT_NE(Cache(DataTools::CubeModel("zt_seek_target")), nullptr);
    ASSERT_NE(Cache(DataTools::CubeModel("zt_chunk")), nullptr);
    ASSERT_NE(Cache(DataTools::EmitterKindsModel("zt_sparks")), nullptr);
    std::unique_ptr<Scene> scene(Scene::New("zt_sparks_scene"));
    std::unique_ptr<Gob> gob(CreateModelGob("zt_sparks", nullptr, nullptr, nullptr));
    gob->SetScene(scene.get());
    ASSERT_EQ(scene->GetEmitters().size(), 7u);
    // For names the model holds: the part found is used without a null check.
    const auto emitter = [&gob](const char* name) { return gob->FindPart(name)->AsEmitter(); };
    PartEmitter* fountain = emitter("fountain");
    EXPECT_FLOAT_EQ(fountain->values[kBirthrate], 10.0f) << "the node's controllers at rest";
    EXPECT_EQ(fountain->colorStart, (Vector{1.0f, 0.8f, 0.4f}));
    EXPECT_EQ(fountain->blendMode, kBlendAdditive);
    EXPECT_NE(dynamic_cast<ExplosionEmitter*>(emitter("blast")), nullptr);
    EXPECT_NE(dynamic_cast<SingleEmitter*>(emitter("single")), nullptr);
    ASSERT_NE(emitter("seeker")->GetTarget(), nullptr) << "its reference child is its target";
    EXPECT_NEAR(emitter("seeker")->GetExtent(), 3.0f, 1e-5f);

    scene->DrawFrame();
    EXPECT_EQ(fountain->live.size(), 11u);
    EXPECT_EQ(emitter("single")->live.size(), 1u);
    EXPECT_TRUE(emitter("trail")->live.empty()) << "it has not moved";
    EXPECT_TRUE(emitter("blast")->live.empty()) << "nothing set it off";

    // A "Detonate" event sets off both explosions, the chunks as gobs.
    gob->ReportEvent("Detonate");
    scene->Update(0.1f);
    emitter("chunks")->Update(0.1f);
    ASSERT_EQ(emitter("chunks")->live.size(), 3u);
    ChunkyParticle* chunk = emitter("chunks")->live[0]->AsChunky();
    ASSERT_NE(chunk, nullptr);
    ASSERT_NE(chunk->instance, nullptr);
    EXPECT_EQ(chunk->instance->GetScene(), scene.get());
    // The gob leaves the scene and is destroyed while the scene still exists, since the chunk
    // instances stand in that scene as well.
    gob->SetScene(nullptr);
    gob.reset();
}

TEST_F(EmitterTest, AnEmitterLeavesTheFrameListsWithOrWithoutAGob)
{
    const EmitterNodeRecord record;
    auto loose = record.Make();
    // Listed by hand as a raw pointer. With no gob to take it off the list, the emitter's own
    // destructor has to, or the list would keep a pointer to freed memory.
    FrameEmitters().push_back(loose.get());
    loose.reset();
    for (const PartEmitter* listed : FrameEmitters())
        EXPECT_NE(listed, nullptr);
    EXPECT_TRUE(FrameEmitters().empty());
}

class EmitterRoomTest : public RoomTest::RoomFixture {};

TEST_F(EmitterRoomTest, WithoutBounceAParticleSticksJustAboveTheFloor)
{
    m_scene->BuildRooms("zt_amber", {}, Quaternion{});
    Gob gob("zt_bouncer");
    gob.SetScene(m_scene.get());
    // The flag turns on the floor test, but no bounce strength is set among the values below, so a
    // hit ends the movement.
    const EmitterNodeRecord record("Fountain", "Normal", "Normal", kEmitterBounce);
    const auto emitter = record.Make(&gob);
    // Pointing down from a unit above the floor.
    emitter->SetLocalTransform({5.0f, 5.0f, 1.0f}, Quaternion::FromAxisAngle(kUnitX, kPi));
    emitter->values[kBirthrate] = 10.0f;
    emitter->values[kLifeExp] = 2.0f;
    emitter->values[kVelocity] = 10.0f;
    emitter->Update(0.1f);
    ASSERT_EQ(emitter->live.size(), 1u);
    // At 10 units a second, 0.2 s would carry the particle 2 units down from 1.06 to -0.94. The
    // crossing is caught on the way, and it comes to rest 0.02 above the floor at 0.
    emitter->Update(0.2f);
    const Particle& particle = *emitter->live[0];
    EXPECT_EQ(particle.stuck, 1);
    EXPECT_NEAR(particle.position.z, 0.02f, 1e-4f);
    EXPECT_EQ(particle.velocity, Vector{});
    gob.SetScene(nullptr);
}

TEST(WindFieldTest, GustsPushOutwardAndCellsFollowWholeUnits)
{
    WindField field;
    EXPECT_EQ(field.GetWindAt(1.0f, 2.0f, 3.0f, 1.0f), Vector{}) << "no wind, no gusts";
    field.AddGust(0.0f, 0.0f, 0.0f, 2.0f, 1.0f, 1.0f);
    // The push falls off evenly with distance: at 1 unit of a radius of 2 half of it is left, and
    // at the edge none.
    const Vector near = field.GetGustAt({1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(near.x, 0.5f, 1e-6f);
    EXPECT_EQ(field.GetGustAt({2.0f, 0.0f, 0.0f}), Vector{});
    EXPECT_NEAR(field.GetWindAt(1.0f, 0.0f, 0.0f, 1.0f).x, 0.5f, 1e-6f) << "no turbulence, no turn";

    struct Case {
        float x;
        int row;
    };
    // The coordinate is cut to whole units towards zero, so 0.9 and -0.9 share row 0, and each
    // unit is four rows: 1 gives 4, and 4 wraps round to 0. -3.5 becomes 3 units without its sign,
    // row 12. NaN and values too large for an integer go to row 0.
    for (const Case c : {Case{0.0f, 0}, Case{0.9f, 0}, Case{-0.9f, 0}, Case{1.0f, 4}, Case{4.0f, 0}, Case{-3.5f, 12},
                         Case{NAN, 0}, Case{1.0e30f, 0}}) {
        // Starting at -1 exposes a call that leaves either output unwritten.
        int row = -1;
        int column = -1;
        WindField::GetCell(c.x, 1.0e30f, row, column);
        EXPECT_EQ(row, c.row) << c.x;
        EXPECT_GE(column, 0);
        EXPECT_LT(column, WindField::kGridSize);
    }
    for (int i = 0; i < 300; ++i)
        field.AddGust(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(field.GetGusts().size(), WindField::kMaxGusts);
    // Each gust was added with 1.0 for its last two numbers, so 1.5 s outlasts them all.
    field.Advance(1.5f);
    EXPECT_TRUE(field.GetGusts().empty()) << "gusts run out";
}

TEST(WindFieldTest, TheGridsSwapOnlyOnceThePeriodIsPassed)
{
    WindField field;
    Zel::srand(42);
    // Four steps of 0.5 add up to exactly 2.0, which brings the blend to 1 without passing the
    // period, so the refill waits for a fifth step.
    for (int i = 0; i < 4; ++i)
        field.Advance(0.5f);
    EXPECT_FLOAT_EQ(field.GetBlend(), 1.0f);
    // The random sequence serves as a counter: if this draw equals the first one after the same
    // seed, the field has drawn nothing in between.
    const int afterTwoSeconds = Zel::rand();
    Zel::srand(42);
    EXPECT_EQ(afterTwoSeconds, Zel::rand()) << "2.0 s refill nothing";

    Zel::srand(42);
    field.Advance(0.5f);
    EXPECT_FLOAT_EQ(field.GetBlend(), 0.0f);
    const int afterRefill = Zel::rand();
    Zel::srand(42);
    // Skipping 341 draws from the same seed and landing on the same number shows that the refill
    // took exactly that many.
    Zel::SkipRand(341);
    EXPECT_EQ(afterRefill, Zel::rand()) << "one grid of 341 draws";

    EXPECT_EQ(field.GetGroundWindAt({0.0f, 0.0f, 0.0f}, 1.0f), Vector{}) << "no wind";
    field.SetWind(1.0f, 0.0f, 0.0f);
    field.AddGust(0.0f, 0.0f, 0.0f, 2.0f, 1.0f, 1.0f);
    // Taken at the gust's own centre, where there is no outward direction to push in; the field
    // uses x there instead of dividing by a zero distance.
    const Vector straight = field.GetWindAt(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(straight.y, 0.0f) << "no turbulence angles, no tilt";
    const Vector ground = field.GetGroundWindAt({0.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_FLOAT_EQ(ground.x, field.GetTurbulence(0, 0)) << "the wind scaled by its cell, without the gust";
    EXPECT_FLOAT_EQ(straight.x, ground.x + 1.0f) << "the gust at its centre pushes along x";
    field.Advance(0.5f);
    // The drift is the plain wind of 1 times 0.5 s, with neither the cell's turbulence nor the
    // gust in it.
    EXPECT_EQ(field.GetFrameDrift(), (Vector{0.5f, 0.0f, 0.0f})) << "the wind times the frame";
    EXPECT_EQ(SetSceneWind(1.0f, 0.0f, 0.0f), 0) << "no scene to blow through";
}

class EmitterPixelTest : public EmitterTestSupport::EmitterPixelFixture {};

TEST_F(EmitterPixelTest, ASingleEmitterShowsEachFrameOfItsGrid)
{
    EmitterNodeRecord record("Single", "Normal", "Normal");
    std::snprintf(record.node->texture, sizeof record.node->texture, "zt_grid");
    record.node->xGrid = 2;
    record.node->yGrid = 2;
    const auto single = record.Make();
    single->values[kBirthrate] = 1.0f;
    single->values[kLifeExp] = 5.0f;
    single->values[kFps] = 4.0f;
    single->values[kFrameEnd] = 3.0f;
    single->values[kSizeStart] = single->values[kSizeEnd] = 1.0f;
    single->values[kAlphaStart] = single->values[kAlphaEnd] = 1.0f;
    single->colorStart = single->colorEnd = {1.0f, 1.0f, 1.0f};
    single->Update(0.1f);
    ASSERT_EQ(single->live.size(), 1u);
    Particle& particle = *single->live[0];
    // Undoes the 0.06 spawn offset, so that the particle sits over the centre pixel that is read
    // back.
    particle.position = {};
    // Colours of frames 1 to 3, hence the index frame - 1. At 4 frames a second the ages 0.25, 0.5
    // and 0.75 fall on those frames, and drawing picks the frame from the age without an Update
    // between.
    const Pixel colours[] = {{255, 0, 128, 255}, {0, 255, 128, 255}, {255, 255, 128, 255}};
    int frame = 1;
    for (const float age : {0.25f, 0.5f, 0.75f}) {
        particle.age = age;
        Draw(*single);
        EXPECT_EQ(particle.frame, frame);
        EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(kCentre, kCentre), colours[frame - 1], 3)) << "frame " << frame;
        ++frame;
    }
}

TEST_F(EmitterPixelTest, AnAdditiveFountainIsWhiteAtTheEmitterAndBlackAtTheCorners)
{
    EmitterNodeRecord record("Fountain", "Normal", "Lighten");
    std::snprintf(record.node->texture, sizeof record.node->texture, "zt_white");
    const auto fountain = record.Make();
    fountain->values[kBirthrate] = 10.0f;
    fountain->values[kLifeExp] = 1.0f;
    fountain->values[kSizeStart] = fountain->values[kSizeEnd] = 0.5f;
    fountain->values[kAlphaStart] = fountain->values[kAlphaEnd] = 1.0f;
    fountain->colorStart = fountain->colorEnd = {1.0f, 1.0f, 1.0f};
    // Set 0.06 down, so that the spawn offset puts the particle at the origin.
    fountain->SetLocalTransform({0.0f, 0.0f, -0.06f}, Quaternion{});
    fountain->Update(0.1f);
    ASSERT_EQ(fountain->live.size(), 1u);
    Draw(*fountain);
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(kCentre, kCentre), {255, 255, 255, 255}, 3));
    for (const int x : {2, PixelTest::kTargetSize - 3})
        for (const int y : {2, PixelTest::kTargetSize - 3})
            EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(x, y), {0, 0, 0, 255}, 0)) << x << ", " << y;

    // Colours far outside 0..1 are held to it, and one that is not a
    // number is none.
    fountain->colorStart = fountain->colorEnd = {std::numeric_limits<float>::quiet_NaN(), 1.0e30f, -1.0e30f};
    // NaN red counts as 0, 1.0e30 green is held to 1 and -1.0e30 blue to 0, which leaves pure
    // green. With additive blending this also needs a cleared target, as the white from the first
    // draw would hide it.
    Draw(*fountain);
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(kCentre, kCentre), {0, 255, 0, 255}, 3));
}

TEST_F(EmitterPixelTest, APunchThroughParticleLeavesItsCutOutToTheFloor)
{
    EmitterNodeRecord record("Single", "Normal", "PunchThrough");
    std::snprintf(record.node->texture, sizeof record.node->texture, "zt_cutout");
    const auto single = record.Make();
    single->values[kBirthrate] = 1.0f;
    single->values[kLifeExp] = 5.0f;
    single->values[kSizeStart] = single->values[kSizeEnd] = 1.0f;
    single->values[kAlphaStart] = single->values[kAlphaEnd] = 1.0f;
    single->colorStart = single->colorEnd = {1.0f, 1.0f, 1.0f};
    single->Update(0.1f);
    single->live.at(0)->position = {};
    // With the alpha test on, fragments pass when their alpha is above 0.5, which is what cuts the
    // hole in the texture.
    glAlphaFunc(GL_GREATER, 0.5f);
    Draw(*single);
    // The floor is the cleared target; the particle spans its middle half.
    const int quarter = PixelTest::kTargetSize / 4;
    // An eighth of the target either side of the centre lies in the middle of each half of the
    // particle, away from its edges and from the border of the cut-out.
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(kCentre - quarter / 2, kCentre), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(kCentre + quarter / 2, kCentre), {255, 255, 255, 255}, 3));
}

TEST_F(EmitterPixelTest, FrameBlendingOfOneFrameDrawsItOnceAtHalfWeight)
{
    EmitterNodeRecord record("Fountain", "Normal", "Normal");
    std::snprintf(record.node->texture, sizeof record.node->texture, "zt_white");
    record.node->frameBlending = 1;
    const auto fountain = record.Make();
    fountain->values[kBirthrate] = 10.0f;
    fountain->values[kLifeExp] = 1.0f;
    fountain->values[kFps] = 4.0f;
    fountain->values[kSizeStart] = fountain->values[kSizeEnd] = 0.5f;
    fountain->values[kAlphaStart] = fountain->values[kAlphaEnd] = 1.0f;
    fountain->colorStart = fountain->colorEnd = {1.0f, 1.0f, 1.0f};
    fountain->Update(0.1f);
    fountain->live.at(0)->position = {};
    Draw(*fountain);
    // White at a weight of 0.5 over black gives 128. Alpha is blended by the same factors: 0.5 *
    // 0.5 + 1 * 0.5 = 0.75, or 191. Drawing the frame twice would come out brighter.
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(kCentre, kCentre), {128, 128, 128, 191}, 3));
}

TEST_F(EmitterPixelTest, AStuckSplatIsTwiceAsWideAsAParticleAtItsEnd)
{
    // Builds a fresh emitter for each call, puts its one particle flat at the origin at the end of
    // its life and returns the lit width. Start and end sizes are equal, so a difference between
    // calls comes from the flags and the stuck state.
    const auto width = [this](std::uint32_t flags, bool stuck) {
        EmitterNodeRecord record("Fountain", "Billboard_to_World_Z", "Normal", flags);
        std::snprintf(record.node->texture, sizeof record.node->texture, "zt_white");
        const auto fountain = record.Make();
        fountain->values[kBirthrate] = 10.0f;
        fountain->values[kLifeExp] = 1.0f;
        fountain->values[kSizeStart] = fountain->values[kSizeEnd] = 0.25f;
        fountain->values[kAlphaStart] = fountain->values[kAlphaEnd] = 1.0f;
        fountain->colorStart = fountain->colorEnd = {1.0f, 1.0f, 1.0f};
        fountain->Update(0.1f);
        Particle& particle = *fountain->live.at(0);
        particle.position = {};
        particle.age = 1.0f;
        particle.stuck = stuck ? 1 : 0;
        particle.direction = kUnitZ;
        particle.orientation = {};
        Draw(*fountain);
        return LitWidth();
    };
    const int plain = width(0, false);
    EXPECT_NEAR(plain, 16, 1);
    EXPECT_NEAR(width(kEmitterSplat, true), 2 * plain, 1);
}

} // namespace
