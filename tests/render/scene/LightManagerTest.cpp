// The scene's light manager: the light order, choosing lights for a point,
// the GL lights it sends (at once, per object with fades, and in the faded
// sets), and the point-light vertex program's text and registers, on an
// offscreen context with GL light 0 off as the main loop leaves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/gles1/Uniform.h"
#include "render/gles1/UniformTable.h"
#include "render/models/Model.h"
#include "render/scene/CVorObjectLightContainer.h"
#include "render/scene/Camera.h"
#include "render/scene/LightManager.h"
#include "render/scene/Part.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneTreeNode.h"
#include "../device/DeviceTestSupport.h"

namespace {

using OpenGLES::OpenGLES2::Uniform;
using OpenGLES::Vector4;

// Seconds per frame, set in SetUp. Expected weights are multiples of it: an object light that
// fades at 3 a second gains 3 x 0.1 = 0.3 with an application.
constexpr float kStep = 0.1f;

// A light part on its own light node, placed in the world (it has no gob).
struct TestLight {
    // The defaults give a red light of radius 5 at the origin, so two default lights differ in
    // nothing the light order compares except their addresses.
    explicit TestLight(Vector colour = {1.0f, 0.0f, 0.0f}, float radius = 5.0f, Vector at = {})
    {
        node.type = kNodeLight;
        node.fadingLight = 0;
        part = std::make_unique<PartLight>(&node);
        part->color = colour;
        part->radius = radius;
        part->SetLocalTransform(at, Quaternion{});
        // With no gob there is no carrier transform to work the world position out from, so it is
        // set by hand to the local one.
        part->worldPosition = at;
    }
    // Declared before the part so that it outlives it: members are destroyed in reverse order, and
    // the part was built with this node's address.
    LightNode node;
    std::unique_ptr<PartLight> part;
};

// A scene whose frame runs a test's code while its camera renders.
class CallbackScene : public Scene {
public:
    CallbackScene() : Scene("light_test") {}
    void DrawFrame() override
    {
        // The callback is empty outside WhileRendering, and calling an empty std::function throws.
        if (frame)
            frame();
    }
    std::function<void()> frame;
};

// Gives a test its own manager on a live GL context. What the manager sent is read back from the
// uniform table, where a light's entry sits at the base index plus the GL light number.
class LightManagerTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        SetFrameTimeStep(kStep);
        // The remembered headlight state is dropped before the headlight is switched off, so the
        // starting point does not hang on what an earlier test left.
        ForgetLight0State();
        DisableLight0();
        // As the scene's frame leaves it: light enables count under lighting.
        glEnable(GL_LIGHTING);
    }
    void TearDown() override
    {
        // The time step and the lights-changed flag outlive the fixture and are changed by these
        // tests, so both are put back for whatever runs next.
        SetFrameTimeStep(0.1f);
        SetLightsChanged(1);
        DeviceTest::DeviceFixture::TearDown();
    }

    Vector4<float> LightVector(int base, int light)
    {
        // The cast is to a reference, so a base index whose uniform has another type throws
        // std::bad_cast and fails the test instead of giving a wrong value.
        return dynamic_cast<Uniform<Vector4<float>>&>(State().uniform(base + light)).value();
    }
    bool LightOn(int light) { return State().uniform(OpenGLES::OpenGLES2::kLight0Enabled + light).stateValue() != 0; }
    float LightNumber(int base, int light)
    {
        return dynamic_cast<Uniform<float>&>(State().uniform(base + light)).value();
    }
    // Makes the lights the active ones for the origin.
    void Choose(std::initializer_list<PartLight*> lights, std::int32_t flags = 1)
    {
        // Clearing first makes a call replace the previous choice. The lights stay registered with
        // the manager, so the same light may be added again by a later call.
        m_lights.ClearCandidates();
        for (PartLight* light : lights) {
            m_lights.AddLight(light);
            m_lights.AddCandidate(light);
        }
        // Flag 1, the default, keeps lights whose score is above 1. With flag 0 they are dropped,
        // so tests that place a light beyond its radius depend on the default.
        m_lights.ChooseLights({}, flags);
    }

    // Tests hold their lights as locals of the test body, so the lights are destroyed while this
    // manager still exists.
    LightManager m_lights;
};

TEST_F(LightManagerTest, CompareLightsIsAStrictOrderEitherWayRound)
{
    // A case changes one or two fields on two otherwise equal lights, so the rule it names is what
    // decides. The priority cases also place a default light's effective priority above 2 and
    // below 7.
    struct Case {
        const char* name;
        std::function<void(PartLight&, PartLight&)> setUp;
    };
    // In each case the first light sorts first.
    const Case cases[] = {
        {"black last", [](PartLight&, PartLight& b) { b.color = {}; }},
        {"lower priority", [](PartLight& a, PartLight&) { a.priority = 2; }},
        {"node priority when 0", [](PartLight&, PartLight& b) { b.priority = 7; }},
        {"type 1 before 2", [](PartLight& a, PartLight& b) { a.dynamicType = 1, b.dynamicType = 2; }},
        {"type 2 before 0", [](PartLight& a, PartLight& b) { a.dynamicType = 2, b.dynamicType = 0; }},
        {"smaller key", [](PartLight& a, PartLight& b) { a.sortKey = 0.25f, b.sortKey = 0.5f; }},
        {"number before NaN",
         [](PartLight& a, PartLight& b) { a.sortKey = 3.0f, b.sortKey = std::numeric_limits<float>::quiet_NaN(); }},
    };
    // Both directions are checked because a sort needs a strict order: if neither or both of two
    // lights came first, std::sort would have undefined behaviour. A NaN key is the risky case, as
    // every < comparison with it is false.
    for (const Case& c : cases) {
        TestLight a, b;
        c.setUp(*a.part, *b.part);
        EXPECT_EQ(LightManager::CompareLights(a.part.get(), b.part.get()), -1) << c.name;
        EXPECT_EQ(LightManager::CompareLights(b.part.get(), a.part.get()), 1) << c.name;
    }
    // Equal lights, and two black ones, go by address.
    for (const bool black : {false, true}) {
        TestLight pair[2];
        // With both lights black the rule that puts black last cannot part them, so the address
        // has to.
        if (black)
            pair[0].part->color = pair[1].part->color = {};
        // The parts are separate heap objects, so their place in the array does not tell which has
        // the lower address.
        PartLight* low = std::min(pair[0].part.get(), pair[1].part.get());
        PartLight* high = std::max(pair[0].part.get(), pair[1].part.get());
        EXPECT_EQ(LightManager::CompareLights(low, high), -1);
        EXPECT_EQ(LightManager::CompareLights(high, low), 1);
        EXPECT_EQ(LightManager::CompareLights(low, low), 1) << "never before itself";
    }
}

TEST_F(LightManagerTest, ChoosingScoresHorizontalDistanceOverRadius)
{
    // The far light is 10 away horizontally, and 10 / 5 = 2. Its height of 40 must not count: with
    // it the score would be about 8.2. The other light is straight below the point and scores 0.
    TestLight far({1, 0, 0}, 5.0f, {10, 0, 40}), here({0, 1, 0}, 5.0f, {0, 0, -3});
    Choose({far.part.get(), here.part.get()}, 0);
    EXPECT_FLOAT_EQ(far.part->sortKey, 2.0f);
    EXPECT_FLOAT_EQ(here.part->sortKey, 0.0f);
    EXPECT_EQ(m_lights.GetActiveLights(), LightList{here.part.get()}) << "a score above 1 is dropped";
    // The candidates are still in place, so choosing again with flag 1 brings the far light back.
    // Priority and type are equal, so the key orders them: 0 before 2.
    m_lights.ChooseLights({}, 1);
    EXPECT_EQ(m_lights.GetActiveLights(), (LightList{here.part.get(), far.part.get()}));
    // The main dynamic list is narrower than the active one: the light scoring 2 is active here
    // but not in it.
    ASSERT_EQ(m_lights.GetMainDynamicLights().size(), 1u);
    EXPECT_EQ(m_lights.GetMainDynamicLights()[0], here.part.get());
}

TEST_F(LightManagerTest, GatheringSkipsLightsThatCannotLight)
{
    // With range 1.5 and radius 1 the limit is 1 + 2 x 1.5 = 4, so the light at 3 is gathered and
    // the one at 6 is not. The point lies 100 up to show that height is ignored.
    TestLight nearLight({1, 1, 1}, 1.0f, {3, 0, 0}), tooFar({1, 1, 1}, 1.0f, {6, 0, 0}), black({}, 1.0f),
        noRadius({1, 1, 1}, 0.0f), still({1, 1, 1}, 1.0f);
    // Both fields have to be 0 for this light to count as one that lights nothing movable.
    still.part->dynamicType = still.part->affectDynamic = 0;
    const LightList source{nearLight.part.get(), tooFar.part.get(), black.part.get(), noRadius.part.get(),
                           still.part.get(),     nearLight.part.get()};
    // Within 2 x range beyond the radius, horizontally; once however often
    // the source lists it.
    m_lights.GatherLightsNear({0, 0, 100}, source, 1.5f);
    EXPECT_EQ(m_lights.GetCandidates(), LightList{nearLight.part.get()});
    std::vector<std::unique_ptr<TestLight>> many;
    LightList twice;
    LightList once;
    for (int i = 0; i < 40; ++i) {
        // The x positions cycle through 0, 1 and 2, all inside the limit of 4, so a light missing
        // from the result can only have been lost by the duplicate handling.
        many.push_back(std::make_unique<TestLight>(Vector{1, 1, 1}, 1.0f, Vector{static_cast<float>(i % 3), 0, 0}));
        once.push_back(many.back()->part.get());
    }
    twice = once;
    // The second half repeats the 40 lights backwards. The result must keep the order of first
    // appearance, and it must not hold the near light of the earlier call, since gathering starts
    // a new candidate list.
    twice.insert(twice.end(), once.rbegin(), once.rend());
    m_lights.GatherLightsNear({0, 0, 100}, twice, 1.5f);
    EXPECT_EQ(m_lights.GetCandidates(), once);
    for (PartLight* light : source)
        m_lights.AddLight(light);
    // This gathers from the lights registered with the manager. The range is not doubled here: 1 +
    // 2 x 3 = 7 would have let in the light at 6. A black light passes, while the ones without a
    // radius or without dynamic lighting still do not.
    m_lights.GatherAllLightsNear({0, 0, 0}, 3.0f);
    EXPECT_EQ(m_lights.GetCandidates(), (LightList{nearLight.part.get(), black.part.get()}));
}

TEST_F(LightManagerTest, GLLightsGetColourPositionAndAttenuation)
{
    TestLight plain({0.5f, 0.25f, 1.0f}, 0.05f, {1, 2, 3}), ambient({0.2f, 0.4f, 0.6f}, 3.0f, {0, 0, 0});
    ambient.part->ambientOnly = 1;
    // Priority 9 sorts the ambient light second, which makes it GL light 2. GL light 0 is the
    // headlight's, so the active lights are numbered from 1.
    ambient.part->priority = 9;
    plain.part->multiplier = 2.0f;
    // The plain light is about 2.2 away with a radius of 0.05, a score far above 1, so it is
    // chosen thanks to the default flag.
    Choose({plain.part.get(), ambient.part.get()});
    m_lights.ApplyLights(3);
    EXPECT_TRUE(LightOn(1));
    EXPECT_TRUE(LightOn(2));
    // Colour times multiplier, not clamped: 0.5 x 2, 0.25 x 2 and 1 x 2, with alpha left at 1.
    EXPECT_EQ(LightVector(OpenGLES::OpenGLES2::kLight0Diffuse, 1), (Vector4<float>{1.0f, 0.5f, 2.0f, 1.0f}));
    EXPECT_EQ(LightVector(OpenGLES::OpenGLES2::kLight0Ambient, 1), (Vector4<float>{0, 0, 0, 1}));
    // A radius below 0.1 attenuates as 0.1 does: 9 / (2 x 0.01).
    EXPECT_FLOAT_EQ(LightNumber(OpenGLES::OpenGLES2::kLight0QuadraticAttenuation, 1), 450.0f);
    // An ambient-only light sends its colour as the ambient term and black as the diffuse one, the
    // reverse of the plain light.
    EXPECT_EQ(LightVector(OpenGLES::OpenGLES2::kLight0Ambient, 2), (Vector4<float>{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(LightVector(OpenGLES::OpenGLES2::kLight0Diffuse, 2), (Vector4<float>{0, 0, 0, 1}));
    // The same formula without the lower limit on the radius: 9 / (2 x 3 x 3) = 0.5.
    EXPECT_FLOAT_EQ(LightNumber(OpenGLES::OpenGLES2::kLight0QuadraticAttenuation, 2), 0.5f);

    // One light left: GL light 2 goes off; none left: GL keeps its lights.
    Choose({plain.part.get()});
    m_lights.ApplyLights(3);
    EXPECT_TRUE(LightOn(1));
    EXPECT_FALSE(LightOn(2));
    m_lights.ClearCandidates();
    m_lights.ChooseLights({}, 1);
    m_lights.ApplyLights(3);
    EXPECT_TRUE(LightOn(1));
}

TEST_F(LightManagerTest, ObjectLightsFadeInPerGobAndRepeatNothing)
{
    TestLight steady({1, 0, 0}, 5.0f), fading({0, 1, 0}, 5.0f);
    fading.node.fadingLight = 1;
    // Priority 6 keeps the fading light behind the steady one, so the indices into the weights and
    // the GL light numbers are fixed.
    fading.part->priority = 6;
    CVorObjectLightContainer first, second;
    ObjectLightSet& a = first.GetLightSet();
    ObjectLightSet& b = second.GetLightSet();

    // One pass over two gobs. The choice is made anew for each gob because applying object lights
    // rewrites the active list with the gob's own set, as the check on the active lights below
    // shows.
    const auto frame = [&] {
        m_lights.ForgetLastObjectLights();
        for (ObjectLightSet* set : {&a, &b}) {
            Choose({steady.part.get(), fading.part.get()});
            m_lights.ApplyObjectLights(3, *set);
        }
    };
    frame();
    EXPECT_EQ(a.weights, (std::vector<float>{0.0f, 0.0f})) << "new lights start dark";
    frame();
    ASSERT_EQ(a.lights, (LightList{steady.part.get(), fading.part.get()}));
    EXPECT_FLOAT_EQ(a.weights[0], 1.0f);
    // The fading light climbs by 3 x 0.1 in its second application, while the steady light, whose
    // node is not marked as fading, goes from 0 straight to 1.
    EXPECT_FLOAT_EQ(a.weights[1], 3.0f * kStep);
    EXPECT_EQ(m_lights.GetActiveLights(), a.lights);

    // The second gob, lit alike, sends nothing: no glLightfv call, a value
    // put into GL light 1 stays, and the vertex programs keep their
    // registers. The first gob of the pass sent its two lights.
    m_lights.ForgetLastObjectLights();
    Choose({steady.part.get(), fading.part.get()});
    const std::uint32_t callsBefore = GetLightfvCallCount();
    // This is the third application to the first gob, which takes its fading weight from 0.3 to
    // 0.6. Nothing was sent yet in this pass, so both lights go out in full.
    m_lights.ApplyObjectLights(3, a);
    EXPECT_EQ(GetLightfvCallCount() - callsBefore, 2u * 5u) << "ambient, diffuse, specular, position, attenuation";
    const GLfloat marker[4] = {0.125f, 0.125f, 0.125f, 1.0f};
    // Written past the manager, so sending light 1 again would replace the marker with red. The
    // call itself uses glLightfv, which is why the next count is taken after it.
    glLightfv(GL_LIGHT1, GL_DIFFUSE, marker);
    // Cleared so that a later 1 could only come from the second gob's application.
    SetLightsChanged(0);
    Choose({steady.part.get(), fading.part.get()});
    const std::uint32_t callsBetween = GetLightfvCallCount();
    m_lights.ApplyObjectLights(3, b);
    EXPECT_EQ(GetLightfvCallCount(), callsBetween) << "a second gob lit alike sends no glLightfv";
    EXPECT_EQ(b.weights, a.weights);
    EXPECT_EQ(LightVector(OpenGLES::OpenGLES2::kLight0Diffuse, 1), (Vector4<float>{0.125f, 0.125f, 0.125f, 1.0f}));
    EXPECT_EQ(GetLightsChanged(), 0);

    // Leaving the selection: the steady light goes at once, the fading one
    // fades out.
    Choose({});
    // The active list is empty now, so what remains comes from the gob's own set: its fading
    // light, down from 0.6 to 0.3.
    m_lights.ApplyObjectLights(3, a);
    EXPECT_EQ(a.lights, LightList{fading.part.get()});
    EXPECT_NEAR(a.weights[0], 6.0f * kStep - 3.0f * kStep, 1e-6f);
    // The light still fading moves up to GL light 1, which leaves GL light 2 without a light.
    EXPECT_FALSE(LightOn(2));
}

TEST_F(LightManagerTest, AGobsShadowLightChangesOnceFadedOut)
{
    TestLight old({1, 1, 1}, 5.0f), next({1, 1, 1}, 5.0f);
    old.part->castsShadow = 1;
    next.part->castsShadow = 1;
    CVorObjectLightContainer container;
    ObjectLightSet& set = container.GetLightSet();
    // Two applications bring the shadow fade to 2 x 0.3 = 0.6. Unlike the weight of a new light,
    // it already rises in the first one.
    for (int frame = 0; frame < 2; ++frame) {
        Choose({old.part.get()});
        m_lights.ApplyObjectLights(3, set);
    }
    EXPECT_EQ(set.shadowLight, old.part.get());
    EXPECT_FLOAT_EQ(set.shadowFade, 0.6f);
    Choose({next.part.get()});
    m_lights.ApplyObjectLights(3, set);
    EXPECT_EQ(set.shadowLight, old.part.get()) << "kept while it fades";
    Choose({next.part.get()});
    // The old light went from 0.6 to 0.3 in the previous application and reaches 0 in this one.
    // The new light takes over in the same call and gets its first step of 0.3.
    m_lights.ApplyObjectLights(3, set);
    EXPECT_EQ(set.shadowLight, next.part.get());
    EXPECT_FLOAT_EQ(set.shadowFade, 0.3f);
    // A destroyed light leaves every gob's set.
    next.part.reset();
    // The set keeps plain pointers to lights it does not own, so a light's destruction has to
    // clear them or the next application would follow a dangling pointer.
    EXPECT_EQ(set.shadowLight, nullptr);
    EXPECT_TRUE(set.lights.empty());
}

TEST_F(LightManagerTest, EnableLightForFindsTheSlotOfTheListLastSent)
{
    TestLight first({1, 0, 0}, 5.0f), second({0, 1, 0}, 5.0f), other({0, 0, 1}, 5.0f);
    second.part->priority = 6;
    Choose({first.part.get(), second.part.get()});
    m_lights.ApplyFadedLights();
    EXPECT_EQ(m_lights.GetMode(), 0);
    // Switched off behind the manager's back, so finding GL light 2 on again proves that
    // EnableLightFor enabled the slot itself.
    glDisable(GL_LIGHT2);
    EXPECT_TRUE(m_lights.EnableLightFor(second.part.get()));
    EXPECT_TRUE(LightOn(2));
    // This light was never chosen, so it has no slot in the list last sent and the call reports
    // false.
    EXPECT_FALSE(m_lights.EnableLightFor(other.part.get()));
}

TEST_F(LightManagerTest, FadedSetsBringLightsInAndOutOverASecond)
{
    TestLight steady({1, 0, 0}, 5.0f), fading({0, 1, 0}, 5.0f), still({0, 0, 1}, 5.0f);
    fading.node.fadingLight = 1;
    fading.part->priority = 6;
    still.part->dynamicType = 2;
    Choose({steady.part.get(), fading.part.get(), still.part.get()});
    m_lights.ApplyFadedDynamicLights();
    EXPECT_EQ(m_lights.GetMode(), 1);
    EXPECT_EQ(m_lights.GetFadedDynamicLights(), (LightList{steady.part.get(), fading.part.get()}))
        << "only dynamic type 1";
    // A light that does not fade enters at full weight, while the fading one gains 1 x 0.1 in its
    // first application, a rate that takes a second to reach 1.
    EXPECT_FLOAT_EQ(steady.part->dynamicFadeWeight, 1.0f);
    EXPECT_FLOAT_EQ(fading.part->dynamicFadeWeight, kStep);
    EXPECT_EQ(GetLight0State(), 0) << "the headlight stays off";

    Choose({fading.part.get()});
    m_lights.ApplyFadedDynamicLights();
    // Leaving is gradual here even for a light that entered at once: 1 - 0.1 = 0.9. It therefore
    // keeps GL light 1, and its red diffuse value is scaled by that weight.
    EXPECT_FLOAT_EQ(steady.part->dynamicFadeWeight, 1.0f - kStep);
    // Raised as a wanted light of the set, and once more as a light of the
    // input already in it.
    EXPECT_FLOAT_EQ(fading.part->dynamicFadeWeight, 3.0f * kStep);
    EXPECT_EQ(LightVector(OpenGLES::OpenGLES2::kLight0Diffuse, 1)[0], 1.0f - kStep);

    // With a vision effect on, another owner's lights enter no set.
    Gob seer("light_test_seer");
    // The fading light is still the candidate, so the active list is not empty and the empty set
    // below is the vision effect's doing. The light has no gob, so its owner cannot be the seer.
    m_lights.ChooseLights({}, 1);
    Scene scene("light_test_vision");
    scene.SetVisionEffect(&seer);
    m_lights.ApplyFadedLights();
    // Taken back before the scene and the gob are destroyed, so that nothing is left pointing at
    // either.
    scene.SetVisionEffect(nullptr);
    EXPECT_TRUE(m_lights.GetFadedLights().empty());
}

TEST_F(LightManagerTest, RemovedLightsLeaveEveryList)
{
    Gob owner("light_test_owner");
    TestLight light({1, 1, 1}, 5.0f);
    light.part->SetGob(&owner);
    light.part->castsShadow = 1;
    // A room's light with a flare: a room light and a flare light too.
    float size = 1.0f;
    Vector shift{};
    // Both arrays point at locals declared after the light, which are destroyed before it. The end
    // of the test empties the arrays again for that reason.
    light.node.flareSizes = {&size, 1, 1};
    light.node.flareColorShifts = {&shift, 1, 1};
    SceneTreeNode room;
    room.contents = new RoomContents;
    room.contents->lights = {light.part.get()};
    m_lights.CollectRoomLights(&room, {});
    EXPECT_EQ(m_lights.GetRoomLights(), LightList{light.part.get()});
    EXPECT_EQ(m_lights.GetFlareLights(), LightList{light.part.get()});
    Choose({light.part.get()});
    EXPECT_EQ(m_lights.GetMovableLights(), LightList{light.part.get()});
    // Together with the choice above, these calls put the light into the remaining lists and into
    // a gob's set, so that the removal has something to take out of each.
    m_lights.BuildShadowCandidates();
    m_lights.ApplyFadedLights();
    m_lights.ApplyFadedDynamicLights();
    CVorObjectLightContainer container;
    m_lights.ApplyObjectLights(3, container.GetLightSet());
    // Its settings changed since it came: it still leaves the movable list.
    light.part->dynamicType = light.part->affectDynamic = 0;
    m_lights.RemoveLight(light.part.get());
    for (const LightList* list :
         {&m_lights.GetAllLights(), &m_lights.GetMovableLights(), &m_lights.GetCandidates(),
          &m_lights.GetRoomLights(), &m_lights.GetActiveLights(), &m_lights.GetShadowCandidates(),
          &m_lights.GetMainDynamicLights(), &m_lights.GetFadedLights(), &m_lights.GetFadedDynamicLights(),
          &m_lights.GetFlareLights()})
        EXPECT_TRUE(list->empty());
    room.contents->lights.clear();
    light.node.flareSizes = {};
    light.node.flareColorShifts = {};
}

TEST_F(LightManagerTest, LightPositionsFollowTheirGob)
{
    Gob owner("light_test_carrier");
    owner.SetPosition(10.0f, 20.0f, 0.0f);
    owner.SetOrientation(Quaternion::FromAxisAngle({0, 0, 1}, kPi / 2.0f));
    TestLight light({1, 1, 1}, 5.0f, {1, 0, 2});
    light.part->SetGob(&owner);
    m_lights.AddLight(light.part.get());
    // The quarter turn takes the local offset (1, 0, 2) to (0, 1, 2), and adding the gob's (10,
    // 20, 0) gives (10, 21, 2). Adding the light is enough to work this out.
    EXPECT_NEAR(light.part->worldPosition.x, 10.0f, 1e-5f);
    EXPECT_NEAR(light.part->worldPosition.y, 21.0f, 1e-5f);
    EXPECT_NEAR(light.part->worldPosition.z, 2.0f, 1e-5f);
    owner.SetPosition(0.0f, 0.0f, 0.0f);
    // Moving the gob does not count until this call. The turn is kept, so the light ends at (0, 1,
    // 2).
    m_lights.UpdateLightPositions();
    EXPECT_NEAR(light.part->worldPosition.y, 1.0f, 1e-5f);
}

// The point-light program: text and registers while a camera renders.
class LightProgramTest : public LightManagerTest {
protected:
    void SetUp() override
    {
        LightManagerTest::SetUp();
        m_camera.reset(Camera::Create("light_test_eye"));
        m_camera->SetScene(&m_scene);
    }
    void TearDown() override
    {
        // The camera goes before the base class takes the device down, and while the scene it
        // points at still exists.
        m_camera.reset();
        LightManagerTest::TearDown();
    }
    // Runs the code while the camera renders the scene.
    void WhileRendering(std::function<void()> code)
    {
        m_scene.frame = std::move(code);
        m_camera->Render();
        // The callback usually captures the test's locals by reference, so it must not stay behind
        // in the scene.
        m_scene.frame = nullptr;
    }
    Vector4<float> Register(int index)
    {
        const auto& lights = OpenGLES::GetStateFrontEnd().lights;
        // The record stores four floats a register, starting at kLightRegisterFirst. An index
        // below that would wrap to a huge offset once converted to size_t.
        const std::size_t at = static_cast<std::size_t>(4 * (index - OpenGLES::kLightRegisterFirst));
        return {lights[at], lights[at + 1], lights[at + 2], lights[at + 3]};
    }

    CallbackScene m_scene;
    std::unique_ptr<Camera> m_camera;
};

TEST_F(LightProgramTest, TheTextForThreeLightsDarkensTheirRegisters)
{
    std::vector<char> buffer(4096, '\0');
    // A marker in a register that the three-light text darkens: asking for no lights must leave it
    // alone.
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 80, 5, 5, 5, 5);
    EXPECT_STREQ(m_lights.AppendLightProgramText(buffer.data(), buffer.size(), 0), "");
    EXPECT_EQ(Register(80), (Vector4<float>{5, 5, 5, 5})) << "no register for no lights";

    WhileRendering([&] { m_lights.AppendLightProgramText(buffer.data(), buffer.size(), 3); });
    const std::string text = buffer.data();
    // The exact length pins the whole text, so any edit to the generated program has to update
    // this number as well.
    EXPECT_EQ(text.size(), 1914u);
    EXPECT_TRUE(text.starts_with("MOV vFinalColour, program.env[89].xxxw;\n"));
    EXPECT_TRUE(text.ends_with("MOV vFinalColour.w, program.env[94];\nMOV result.color, vFinalColour;\n"));
    // Slots of five registers start at 87, 82 and 77 and hold position, ambient, diffuse, specular
    // and attenuation. The third slot therefore takes its position from 77 and its attenuation
    // from 73.
    EXPECT_NE(text.find("ADD vReg0, -vReg10, program.env[77];\nDP3 vReg0.w, vReg0, vReg0;\n"), std::string::npos);
    EXPECT_NE(text.find("DP3 vReg3.w, vReg3, program.env[73];"), std::string::npos);
    EXPECT_EQ(Register(82), (Vector4<float>{0, 0, 0, 0}));
    EXPECT_EQ(Register(80), (Vector4<float>{0, 0, 0, 1}));
    // A dark slot has black colours but an attenuation of all ones, so its constant term never
    // becomes 0.
    EXPECT_EQ(Register(78), (Vector4<float>{1, 1, 1, 1}));

    // A buffer too small keeps what fits, terminated.
    std::vector<char> small(400, '\0');
    // The full text needs 1914 characters, so 400 cuts it well short.
    m_lights.AppendLightProgramText(small.data(), small.size(), 3);
    EXPECT_LT(std::strlen(small.data()), small.size());
}

TEST_F(LightProgramTest, RegistersHoldTheHeadlightAndTheLights)
{
    TestLight plain({0.5f, 0.5f, 0.5f}, 3.0f, {1, 2, 3}), ambient({0.25f, 0, 0}, 3.0f, {4, 5, 6});
    ambient.part->ambientOnly = 1;
    ambient.part->priority = 9;
    ambient.part->fadeWeight = 1.0f;
    plain.part->fadeWeight = 0.5f;
    m_camera->SetPosition(7.0f, 8.0f, 9.0f);
    // Headlight on: it takes 87-83 and the two lights fill 82-73.
    EnableLight0();
    WhileRendering([&] {
        Choose({plain.part.get(), ambient.part.get()});
        m_lights.LoadLightProgramConstants(3, 0);
    });
    // The headlight sits at the camera, so its position register holds the camera's.
    EXPECT_EQ(Register(87), (Vector4<float>{7, 8, 9, 0}));
    EXPECT_EQ(Register(86), (Vector4<float>{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(Register(85), (Vector4<float>{0.8f, 0.8f, 0.8f, 1}));
    EXPECT_EQ(Register(84), (Vector4<float>{0, 0, 0, 1}));
    EXPECT_EQ(Register(83), (Vector4<float>{1, 1, 1, 1}));
    EXPECT_EQ(Register(82), (Vector4<float>{1, 2, 3, 0}));
    EXPECT_EQ(Register(81), (Vector4<float>{0, 0, 0, 1}));
    // Diffuse colour times fade weight: 0.5 x 0.5 = 0.25.
    EXPECT_EQ(Register(80), (Vector4<float>{0.25f, 0.25f, 0.25f, 1})) << "weighed by its fade";
    EXPECT_EQ(Register(79), (Vector4<float>{0, 0, 0, 1}));
    // The factors stand in the order constant, linear, quadratic, and the last is 9 / (2 x 3 x 3)
    // = 0.5 again.
    EXPECT_EQ(Register(78), (Vector4<float>{1, 0, 0.5f, 1}));
    EXPECT_EQ(Register(77), (Vector4<float>{4, 5, 6, 0}));
    EXPECT_EQ(Register(76), (Vector4<float>{0.25f, 0, 0, 1})) << "ambient only";
    EXPECT_EQ(Register(75), (Vector4<float>{0, 0, 0, 1}));
    EXPECT_EQ(Register(74), (Vector4<float>{0, 0, 0, 1}));
    EXPECT_EQ(Register(73), (Vector4<float>{1, 0, 0.5f, 1}));

    // Headlight off: the lights start at 87, and the slot no light fills is
    // dark. A radius animated down to 0 after the choice still gives a
    // finite attenuation.
    DisableLight0();
    WhileRendering([&] {
        Choose({plain.part.get(), ambient.part.get()});
        ambient.part->radius = 0.0f;
        m_lights.LoadLightProgramConstants(3, 0);
    });
    EXPECT_EQ(Register(87), (Vector4<float>{1, 2, 3, 0}));
    EXPECT_EQ(Register(82), (Vector4<float>{4, 5, 6, 0}));
    EXPECT_EQ(Register(81), (Vector4<float>{0.25f, 0, 0, 1})) << "ambient only";
    EXPECT_EQ(Register(80), (Vector4<float>{0, 0, 0, 1}));
    // The radius of 0 is treated as 0.1, giving 9 / (2 x 0.01) = 450 instead of a division by
    // zero.
    EXPECT_FLOAT_EQ(Register(78)[2], 450.0f);
    EXPECT_EQ(Register(77), (Vector4<float>{0, 0, 0, 0}));
    EXPECT_EQ(Register(76), (Vector4<float>{0, 0, 0, 1}));
    EXPECT_EQ(Register(75), (Vector4<float>{0, 0, 0, 1}));
    EXPECT_EQ(Register(74), (Vector4<float>{0, 0, 0, 1}));
    EXPECT_EQ(Register(73), (Vector4<float>{1, 1, 1, 1}));
}

TEST_F(LightProgramTest, ATurningCameraKeepsTheTransformRows)
{
    m_camera->SetPosition(31.0f, -4.0f, 2.0f);
    WhileRendering([&] { m_lights.LoadLightProgramConstants(3, 1); });
    // A reference to the live record, so the later checks see its new values. The version is
    // copied by value to have something to compare with.
    const auto& record = OpenGLES::GetStateFrontEnd();
    EXPECT_FLOAT_EQ(record.camera[3], 31.0f);
    const std::int32_t version = record.cameraVersion;
    m_camera->SetOrientation(Quaternion::FromAxisAngle({0, 0, 1}, 1.0f));
    WhileRendering([&] { m_lights.LoadLightProgramConstants(3, 1); });
    // A turn alone leaves the version as it was. Only the move further down changes it, along with
    // the stored x position.
    EXPECT_EQ(record.cameraVersion, version);
    m_camera->SetPosition(32.0f, -4.0f, 2.0f);
    WhileRendering([&] { m_lights.LoadLightProgramConstants(3, 1); });
    EXPECT_NE(record.cameraVersion, version);
    EXPECT_FLOAT_EQ(record.camera[3], 32.0f);
}

} // namespace
