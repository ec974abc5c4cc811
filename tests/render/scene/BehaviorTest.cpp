/*
 * Attaches gobs to each other and checks what passes from parent to child: scene, looks, place,
 * draws and the end of the parent's life. The gobs are instances of one cached cube model, joined
 * by AttachToPart or, for the camera, by a behaviour set directly. Some effects reach the child at
 * once and others wait for its next Update, so the order of calls in each test is part of what is
 * checked. Where a gob may delete itself, a SafePointer watches it.
 */
#include "render/scene/Behavior.h"

#include <gtest/gtest.h>

#include <memory>

#include "GobTestSupport.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"

namespace {

using namespace DataTools;

class BehaviorTest : public GobTest::GobFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, since the model is cached and
        // released while it stands.
        GobFixture::SetUp();
        m_cube = Cache(CubeModel("beh_cube"));
        ASSERT_NE(m_cube, nullptr);
        // Held through the test, so that it outlives every gob of it.
        m_cube->AddReference();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp failed its assertion, and then there is no model to
        // release.
        if (m_cube != nullptr)
            m_cube->ReleaseReference();
        GobFixture::TearDown();
    }
    Model* m_cube = nullptr;
    static Gob* Make() { return CreateModelGob("beh_cube", "beh_gob", nullptr, nullptr); }
};

TEST_F(BehaviorTest, DieWithoutParentGoesWithItsParent)
{
    // Both values of the setting are tried, in different spellings: names ignore case, and false
    // works like 0.
    for (const int die : {1, 0}) {
        Gob* parent = Make();
        Gob* child = Make();
        ASSERT_NE(child->AttachToPart(parent, "beh_cube_mesh", Gob::kAttach), nullptr);
        child->SetBehaviorSetting(die != 0 ? "diewithoutparent 1" : "DieWithoutParent false");
        ASSERT_EQ(parent->GetAttachedGobs(), std::vector<Gob*>{child});
        // The watch turns null when the child is deleted, so it can be asked after the raw pointer
        // has gone stale.
        const SafePointer<CVorObject> watch(child);
        delete parent;
        if (die != 0) {
            EXPECT_EQ(watch.Get(), nullptr) << "deleted with its parent";
            continue;
        }
        ASSERT_EQ(watch.Get(), child);
        EXPECT_NE(child->GetBehavior(), nullptr);
        // The surviving child keeps its behaviour until this update finds the parent gone. Nothing
        // else deletes the child then, so the test must.
        child->Update(0.1f);
        EXPECT_EQ(child->GetBehavior(), nullptr) << "free at the next update";
        delete child;
    }
}

TEST_F(BehaviorTest, AChildWhoseParentWentIsDeletedAfterItsOwnUpdate)
{
    auto parent = std::unique_ptr<Gob>(Make());
    // A raw pointer, because the child deletes itself in Update and an owner would delete it
    // again.
    Gob* child = Make();
    child->AttachToPart(parent.get(), "root", Gob::kAttach);
    const SafePointer<CVorObject> watch(child);
    // The parent goes without the child hearing of it first.
    child->SetBehaviorSetting("diewithoutparent 0");
    parent.reset();
    child->SetBehaviorSetting("diewithoutparent 1");
    child->Update(0.1f);
    EXPECT_EQ(watch.Get(), nullptr);
}

TEST_F(BehaviorTest, AttachedGobsFollowTheirParentsPartAndLooks)
{
    std::unique_ptr<Scene> first(Scene::New("beh_first"));
    std::unique_ptr<Scene> second(Scene::New("beh_second"));
    auto a = std::unique_ptr<Gob>(Make());
    auto b = std::unique_ptr<Gob>(Make());
    auto c = std::unique_ptr<Gob>(Make());
    a->MoveToScene(first.get());
    b->AttachToPart(a.get(), "root", Gob::kAttach);
    // The chain runs a, b, c. c is tied only to b, so whatever it gets from a has come through two
    // links.
    c->AttachToPart(b.get(), "root", Gob::kAttach);
    EXPECT_EQ(c->GetScene(), first.get());

    a->SetColorShift(1, 0.5f, 0.25f, 1.0f, 0.75f);
    EXPECT_TRUE(c->HasColorShift());
    EXPECT_FLOAT_EQ(c->GetColorShift()[1], 0.25f);
    a->SetIllumination(1, 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(c->GetIllumination().z, 1.0f);

    a->MoveToScene(second.get());
    EXPECT_EQ(b->GetScene(), second.get());
    EXPECT_EQ(c->GetScene(), second.get());

    a->SetPosition(3, 4, 5);
    // The event moves the whole chain without an Update.
    a->ReportEvent("UpdateDependentPosition");
    EXPECT_FLOAT_EQ(c->GetPosition().y, 4.0f) << "chains follow at once";
    a->SetPosition(6, 0, 0);
    // Only c is updated and no event is sent, yet it ends at a's new place.
    c->Update(0.1f);
    EXPECT_FLOAT_EQ(c->GetPosition().x, 6.0f) << "an update copies the part's place";

    a->SetScale(true, 2.0f);
    EXPECT_FLOAT_EQ(c->GetScale(), 2.0f);

    ResetRenderStatistics();
    a->Render(0);
    EXPECT_EQ(GetRenderStatistics().gobsRendered, 1u) << "a plain draw stays with its gob";
    a->Render(1);
    // The statistics were not reset in between: 1 from the plain draw and 3 for a, b and c.
    EXPECT_EQ(GetRenderStatistics().gobsRendered, 4u) << "a passed-on draw goes down the chain";
    c->ClearViewVolumeFlag();
    a->SetViewVolumeFlag();
    EXPECT_EQ(c->GetViewVolumeFlag(), 1);
}

TEST_F(BehaviorTest, TranslateAndRotateAddToTheAttachedPlace)
{
    auto parent = std::unique_ptr<Gob>(Make());
    auto child = std::unique_ptr<Gob>(Make());
    CVorBehavior* behavior = child->AttachToPart(parent.get(), "root", Gob::kAttachTranslate);
    ASSERT_NE(behavior, nullptr);
    EXPECT_EQ(behavior->GetTypeId(), 1002);
    EXPECT_NE(behavior->AsAttach(), nullptr);
    EXPECT_EQ(behavior->AsCameraFollow(), nullptr);
    child->SetBehaviorSetting("m_vTranslation 0 0 2");
    parent->SetPosition(1, 0, 0);
    // The parent's (1, 0, 0) plus the translation (0, 0, 2) gives (1, 0, 2).
    child->Update(0.1f);
    EXPECT_FLOAT_EQ(child->GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(child->GetPosition().z, 2.0f);

    // A failed attach still removes the translate behaviour set before.
    EXPECT_EQ(child->AttachToPart(parent.get(), "nowhere", Gob::kAttach), nullptr);
    EXPECT_EQ(child->GetBehavior(), nullptr) << "no part: no behaviour";
    EXPECT_EQ(child->AttachToPart(parent.get(), "root", Gob::kAttachRotate)->GetTypeId(), 1003);
    EXPECT_EQ(child->AttachToPart(parent.get(), "root", Gob::kAttachNoOrientation)->GetTypeId(), 1008);
    EXPECT_EQ(parent->GetAttachedGobs().size(), 1u) << "one entry whatever the attach behaviours in turn";
    // A turn of 1 radian has w = cos(0.5), about 0.878; a w of 1 would mean that the parent's
    // orientation was copied.
    child->SetOrientation(Quaternion::FromAxisAngle({0, 0, 1}, 1.0f));
    parent->SetOrientation({});
    child->Update(0.1f);
    EXPECT_NE(child->GetOrientation().w, 1.0f) << "the orientation is kept";
}

TEST_F(BehaviorTest, TheFollowCameraSpringsAndClampsTowardItsTarget)
{
    auto camera = std::unique_ptr<Gob>(Make());
    auto target = std::unique_ptr<Gob>(Make());
    auto* follow = new CVorBehaviorCameraFollow(camera.get(), target.get());
    // The gob holds the behaviour from here on; the test keeps the pointer only to read its
    // fields, and not after the last update.
    camera->SetBehavior(follow);
    for (const char* line : {"offset 0 0 0", "spring 1", "clampdist 1", "mindist 2", "maxdist 5", "speed -10"})
        camera->SetBehaviorSetting(line);
    target->SetPosition(10, 0, 0);
    // The point starts at 0 and covers half of the 10, then half of the remaining 5: 5, then 7.5.
    // The distance is held at maxdist.
    camera->Update(1.0f);
    EXPECT_FLOAT_EQ(follow->smoothedPoint.x, 5.0f) << "half way at spring 1 in one second";
    EXPECT_FLOAT_EQ(follow->distance, 5.0f);
    EXPECT_EQ(follow->zoomRate, 0.0f) << "used once";
    camera->Update(1.0f);
    EXPECT_FLOAT_EQ(follow->smoothedPoint.x, 7.5f);
    // The camera itself sits at that distance from the smoothed point, not from the target.
    const Vector away = camera->GetPosition() - follow->smoothedPoint;
    EXPECT_NEAR(std::sqrt(DotProduct(away, away)), 5.0f, 1e-4f);

    target.reset();
    camera->Update(1.0f);
    EXPECT_EQ(camera->GetBehavior(), nullptr) << "the followed gob is gone";
}

} // namespace
