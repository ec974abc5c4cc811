/*
 * Checks a gob's bookkeeping without drawing: its name, scale, place, event reports, scene
 * membership, behaviour and scene record. A new gob's name depends on which gobs and scenes are
 * alive at that moment, so the order of creation and deletion matters. Several tests turn on
 * lifetime: a report's data must outlive the gob that may still call it, and a gob and its scene
 * record can go in either order.
 */
#include "render/scene/Gob.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "render/models/Model.h"
#include "render/scene/Behavior.h"
#include "render/scene/Scene.h"
#include "render/scene/StaticObjectRecord.h"

namespace {

// A gob holding a bare model of its own, so that scaling applies to it.
struct ModelledGob {
    explicit ModelledGob(const char* name) : gob(name)
    {
        // The model is handed to the gob, and this struct never deletes it.
        model = new Model((std::string("gobtest_model_") + name).c_str());
        gob.SetModel(model);
    }
    Gob gob;
    Model* model = nullptr;
};

TEST(GobTest, NamesAreMadeUniqueWithANumber)
{
    auto door = std::make_unique<Gob>("door");
    {
        // The number is added to the name as asked for, so the capital stays. Leaving this block
        // frees the number 1 for the next gob.
        Gob upper("Door");
        EXPECT_STREQ(upper.GetName(), "Door1") << "names compare without case";
    }
    auto door1 = std::make_unique<Gob>("door");
    auto door2 = std::make_unique<Gob>("door");
    EXPECT_STREQ(door->GetName(), "door");
    EXPECT_STREQ(door1->GetName(), "door1");
    EXPECT_STREQ(door2->GetName(), "door2");
    // With door1 gone, 1 is the lowest free number again, so the next gob takes it although door2
    // still exists.
    door1.reset();
    Gob again("door");
    EXPECT_STREQ(again.GetName(), "door1");
    EXPECT_EQ(FindGobByName("DOOR2"), door2.get());
    EXPECT_EQ(FindGobByName("door9"), nullptr);

    // A scene's name counts as taken.
    std::unique_ptr<Scene> scene(Scene::New("gobtest_scene"));
    Gob named("gobtest_scene");
    EXPECT_STREQ(named.GetName(), "gobtest_scene1");
    Gob unnamed(nullptr);
    EXPECT_STREQ(unnamed.GetName(), "");
}

TEST(GobTest, LongNamesAreCutBeforeTheirNumber)
{
    const std::string longName(50, 'x');
    Gob first(longName.c_str());
    // Names are cut to 35 characters. The second gob gives up one x for its number, 34 + 1 = 35,
    // so it is unique without being longer than the first.
    Gob second(longName.c_str());
    EXPECT_EQ(std::string(first.GetName()), std::string(35, 'x'));
    EXPECT_EQ(std::string(second.GetName()), std::string(34, 'x') + "1");
}

TEST(GobTest, ScaleReplacesTheBaseOrTheMultiplierAndReachesAttachedGobs)
{
    Gob bare("gobtest_bare");
    // Without a model the scale is refused: 0 comes back and the scale stays 1.
    EXPECT_EQ(bare.SetScale(false, 2.0f), 0);
    EXPECT_EQ(bare.GetScale(), 1.0f);

    ModelledGob parent("parent");
    ModelledGob child("child");
    child.gob.SetScale(true, 2.0f);
    parent.gob.AddAttachedGob(&child.gob);
    parent.gob.AddAttachedGob(&child.gob);
    ASSERT_EQ(parent.gob.GetAttachedGobs().size(), 1u);

    // The first argument picks what is replaced: false the multiplier, true the base. The parent
    // goes to 1 * 2 = 2, then to 3 * 2 = 6. The child takes the parent's full 6 as its multiplier
    // over its own base of 2, which gives 12.
    EXPECT_EQ(parent.gob.SetScale(false, 2.0f), 1);
    EXPECT_EQ(parent.gob.GetScale(), 2.0f);
    EXPECT_EQ(parent.gob.GetBaseScale(), 1.0f);
    EXPECT_EQ(parent.gob.SetScale(true, 3.0f), 1);
    EXPECT_EQ(parent.gob.GetBaseScale(), 3.0f);
    EXPECT_EQ(parent.gob.GetScale(), 6.0f);
    EXPECT_EQ(child.gob.GetScale(), 12.0f) << "the child's base times 6";
    parent.gob.RemoveAttachedGob(&child.gob);
    EXPECT_TRUE(parent.gob.GetAttachedGobs().empty());
}

struct Heard {
    std::vector<std::string> events;
    void* data = nullptr;
};

void Record(Gob*, const char* event, void* data)
{
    // The report hands its data over untyped, so Record may only be registered with a Heard.
    auto* heard = static_cast<Heard*>(data);
    heard->events.emplace_back(event);
}

// The place is stored over the word after it, which must come through
// bit for bit: the turn, a turn's negative zero and the last place kept.
TEST(GobTest, SettingThePlaceLeavesTheTurnAsItWas)
{
    Gob gob("gobtest_place");
    const Quaternion turns[] = {Quaternion::FromAxisAngle(Vector{0.0f, 0.0f, 1.0f}, 2.0f),
                                Quaternion{-0.0f, 0.0f, 0.0f, 1.0f}};
    for (const Quaternion& turn : turns) {
        gob.SetOrientation(turn);
        const Vector previous = gob.GetPreviousPosition();
        gob.SetPosition(Vector{1.5f, -2.25f, 3.0f});
        EXPECT_EQ(gob.GetPosition(), (Vector{1.5f, -2.25f, 3.0f}));
        gob.SetPosition(-4.0f, 5.0f, -0.5f);
        EXPECT_EQ(gob.GetPosition(), (Vector{-4.0f, 5.0f, -0.5f}));
        const Quaternion kept = gob.GetOrientation();
        // Comparing floats treats -0.0f and 0.0f as equal, so the bytes are compared to catch a
        // lost sign.
        EXPECT_EQ(std::memcmp(&kept, &turn, sizeof turn), 0) << "the turn's words, sign bits included";
        EXPECT_EQ(gob.GetPreviousPosition(), previous);
    }
}

TEST(GobTest, ReportsHearMatchingEventsNewestFirst)
{
    Heard all;
    Heard named;
    Heard far;
    Gob gob("gobtest_reports");
    // The star hears both events, while HIT hears only hit, matched without case. The last
    // argument is the range: the third report has 0 there and no in-view flag, so it stays silent
    // though its name matches.
    gob.AddKeyEventReport(Record, "*", &all, 0, 10.0f);
    KeyEventReport* onlyHit = gob.AddKeyEventReport(Record, "HIT", &named, 0, 10.0f);
    gob.AddKeyEventReport(Record, "hit", &far, 0, 0.0f);
    gob.ReportEvent("hit");
    gob.ReportEvent("miss");
    EXPECT_EQ(all.events, (std::vector<std::string>{"hit", "miss"}));
    EXPECT_EQ(named.events, std::vector<std::string>{"hit"});
    EXPECT_TRUE(far.events.empty()) << "out of range and not asked for in view";
    gob.RemoveKeyEventReport(onlyHit);
    gob.ReportEvent("hit");
    EXPECT_EQ(named.events.size(), 1u);
}

// A report that removes the one registered before it: that one is not
// called any more, in this report or later.
struct Remover {
    Gob* gob = nullptr;
    KeyEventReport* victim = nullptr;
    int victimCalls = 0;
};

TEST(GobTest, AReportMayRemoveAnotherWhileItRuns)
{
    Remover remover;
    Gob gob("gobtest_remover");
    remover.gob = &gob;
    remover.victim = gob.AddKeyEventReport(
        [](Gob*, const char*, void* data) { ++static_cast<Remover*>(data)->victimCalls; }, "", &remover, 0, 1.0f);
    // Registered last, so called first: it takes the victim out before the victim's turn comes in
    // the same ReportEvent.
    gob.AddKeyEventReport(
        [](Gob* owner, const char*, void* data) {
            auto* r = static_cast<Remover*>(data);
            owner->RemoveKeyEventReport(r->victim);
        },
        "", &remover, 0, 1.0f);
    gob.ReportEvent("x");
    gob.ReportEvent("y");
    EXPECT_EQ(remover.victimCalls, 0);
}

TEST(GobTest, MovingScenesReportsOnceAndDyingComesFirst)
{
    std::unique_ptr<Scene> scene(Scene::New("gobtest_scenes"));
    auto gob = std::make_unique<Gob>("gobtest_mover");
    Heard heard;
    gob->AddKeyEventReport(Record, "*", &heard, 0, 1.0f);
    // The gob is in no scene yet, so moving it to none changes nothing and reports nothing. The
    // repeated move to the same scene below is silent for the same reason.
    gob->MoveToScene(nullptr);
    EXPECT_TRUE(heard.events.empty());
    gob->MoveToScene(scene.get());
    gob->MoveToScene(scene.get());
    EXPECT_EQ(heard.events, std::vector<std::string>{"UpdateScenes"});
    EXPECT_EQ(scene->GetGobCount(), 2) << "the focus gob and this one";
    // heard is declared after the gob and would be destroyed first, so the gob is deleted here,
    // while its last two events still have somewhere to go.
    gob.reset();
    EXPECT_EQ(heard.events, (std::vector<std::string>{"UpdateScenes", "Dying", "UpdateScenes"}));
    EXPECT_EQ(scene->GetGobCount(), 1);
}

TEST(GobTest, BehavioursAreFoundByTypeAndOwned)
{
    Gob camera("gobtest_camera");
    Gob target("gobtest_target");
    camera.SetBehavior(new CVorBehaviorCameraFollow(&camera, &target));
    // -1 asks for the behaviour whatever its type; a type number that does not match finds
    // nothing.
    EXPECT_NE(camera.GetBehavior(-1), nullptr);
    EXPECT_NE(camera.GetBehavior(CVorBehaviorCameraFollow::kTypeId), nullptr);
    EXPECT_EQ(camera.GetBehavior(5), nullptr);
    camera.SetBehaviorSetting("dist 3");
    EXPECT_EQ(camera.GetBehavior()->AsCameraFollow()->distance, 3.0f);
    camera.SetBehavior(nullptr);
    EXPECT_EQ(camera.GetBehavior(), nullptr);
}

// Settings and rates that are not finite leave the follow as it was, so the
// camera stays somewhere.
TEST(GobTest, TheFollowRefusesValuesThatAreNotFinite)
{
    Gob camera("gobtest_nan_camera");
    Gob target("gobtest_nan_target");
    auto* follow = new CVorBehaviorCameraFollow(&camera, &target);
    camera.SetBehavior(follow);
    for (const char* line : {"dist nan", "dist inf", "pitch -inf", "offset nan 0 0"})
        camera.SetBehaviorSetting(line);
    EXPECT_EQ(follow->distance, 8.0f);
    EXPECT_EQ(follow->pitch, 45.0f);
    EXPECT_EQ(follow->offset, (Vector{0.0f, 0.0f, 1.0f}));
    follow->yawRate = std::nanf("");
    follow->pitchRate = INFINITY;
    follow->zoomRate = -INFINITY;
    // Applied as they are, these rates would turn yaw, pitch and distance into NaN or infinity,
    // and the camera's position with them.
    camera.ForceUpdate(0.5f);
    EXPECT_EQ(follow->yaw, 0.0f);
    EXPECT_EQ(follow->pitch, 45.0f);
    EXPECT_EQ(follow->distance, 8.0f);
    EXPECT_TRUE(camera.GetPosition().IsFinite());
    camera.SetBehavior(nullptr);
}

TEST(GobTest, ForceUpdateRunsTwiceInOneSceneFrame)
{
    std::unique_ptr<Scene> scene(Scene::New("gobtest_force"));
    Gob follower("gobtest_follower");
    Gob target("gobtest_followed");
    follower.MoveToScene(scene.get());
    auto* follow = new CVorBehaviorCameraFollow(&follower, &target);
    follower.SetBehavior(follow);
    follow->yawRate = 10.0f;
    follower.Update(1.0f);
    EXPECT_FLOAT_EQ(follow->yaw, 10.0f);
    // The second Update falls in the same scene frame and is skipped, so yaw stays 10 and this
    // rate waits. ForceUpdate runs regardless and adds 10 a second for one second, giving 20.
    follow->yawRate = 10.0f;
    follower.Update(1.0f);
    EXPECT_FLOAT_EQ(follow->yaw, 10.0f) << "once a scene frame";
    follower.ForceUpdate(1.0f);
    EXPECT_FLOAT_EQ(follow->yaw, 20.0f);
}

} // namespace

namespace {

TEST(GobTest, TheSceneRecordOwnsItsGob)
{
    // Goes null when the gob it watches is destroyed, so it can still be asked after the record
    // and its gob are gone.
    SafePointer<CVorObject> watch;
    {
        StaticObjectRecord record;
        EXPECT_EQ(record.fade, 1.0f);
        EXPECT_EQ(record.level, 4);
        EXPECT_EQ(record.extents[5], 1000000.0f);
        record.ownerGob = new Gob("record_owned");
        // The link has to run both ways: the record deletes its ownerGob, and a gob that is
        // deleted first clears that field through its pointer back to the record.
        record.ownerGob->SetSceneRecord(&record);
        watch.Set(record.ownerGob);
    }
    EXPECT_EQ(watch.Get(), nullptr) << "the record deletes its gob";

    // A gob deleted before its record leaves nothing for the record to
    // delete again.
    StaticObjectRecord record;
    record.ownerGob = new Gob("record_first");
    record.ownerGob->SetSceneRecord(&record);
    delete record.ownerGob;
    EXPECT_EQ(record.ownerGob, nullptr);
}

} // namespace
