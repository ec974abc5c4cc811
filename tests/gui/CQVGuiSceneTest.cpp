// The GUI's small 3D scene: its scene and camera, and the order of its
// models as they are inserted and removed.
#include "gui/CQVGuiScene.h"

#include <gtest/gtest.h>

#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "exobase/CExoSystem.h"
#include "render/scene/Scene.h"
#include "resources/CExoResourceManager.h"
#include "resources/ImageSourceRelease.h"

namespace {

// Checks where a GUI scene puts models on insertion, who keeps them on removal, and what becomes
// of two pending image releases when a scene ends. The first test takes one scene through a chain
// of inserts and removals, so each expected index rests on the steps before it. The second
// installs its own exo system and resource manager as globals, ends a scene under them, and clears
// both pointers in reverse order.
TEST(CQVGuiSceneTest, ModelsGoBeforeTheirIndexOrAtTheEnd)
{
    CQVGuiScene scene;
    ASSERT_NE(scene.GetScene(), nullptr);
    ASSERT_NE(scene.GetCamera(), nullptr);
    float nearClip = 0.0f;
    float farClip = 0.0f;
    scene.GetCamera()->GetNearFar(nearClip, farClip);
    EXPECT_EQ(nearClip, 0.1f);
    EXPECT_EQ(farClip, 10000.0f);
    EXPECT_EQ(scene.GetCamera()->GetScene(), scene.GetScene());

    Gob* const quay = new Gob("gs_quay");
    Gob* const crane = new Gob("gs_crane");
    Gob* const barge = new Gob("gs_barge");
    Gob* const buoy = new Gob("gs_buoy");
    EXPECT_EQ(scene.InsertModel(quay, 0, true), 1);
    EXPECT_EQ(scene.InsertModel(crane, 0, false), 1);
    EXPECT_EQ(quay->GetScene(), scene.GetScene());
    // The false puts the crane in the model list, as the count of four shows later, but not in the
    // render scene.
    EXPECT_EQ(crane->GetScene(), nullptr);
    // Index 5 of two models appends; -1 too.
    EXPECT_EQ(scene.InsertModel(barge, 5, true), 1);
    EXPECT_EQ(scene.InsertModel(buoy, -1, true), 1);
    EXPECT_EQ(scene.InsertModel(nullptr, 0, true), 0);
    const Gob* expected[] = {crane, quay, barge, buoy};
    ASSERT_EQ(scene.GetModelCount(), 4);
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(scene.GetModel(index), expected[index]) << index;
    }

    EXPECT_EQ(scene.RemoveModel(4, true), 0);
    // With false the quay leaves the list but stays with the caller, hence the delete below; the
    // barge moves down from index 2 to 1.
    EXPECT_EQ(scene.RemoveModel(1, false), 1);
    EXPECT_EQ(scene.GetModel(1), barge);
    delete quay;
    EXPECT_EQ(scene.RemoveModel(0, true), 1);
    EXPECT_EQ(scene.GetModelCount(), 2);
    EXPECT_EQ(scene.GetModel(2), nullptr);

    // A model that cannot be made leaves the scene as it was.
    EXPECT_EQ(scene.AddModel("gs_nosuchmodel", 0), nullptr);
    EXPECT_EQ(scene.GetModelCount(), 2);
}

TEST(CQVGuiSceneTest, AGoingSceneLetsGoOfTheImagesTheGuiLeft)
{
    CExoSystem system;
    SetExoSystem(&system);
    {
        CExoResourceManager resources(1024 * 1024);
        SetExoResourceManager(&resources);
        // The inner braces end the scene while the resource manager is still set, so the checks
        // below read both flags after its destructor has run.
        SetMainMenuReleasePending(true);
        SetCharGenReleasePending(true);
        { CQVGuiScene scene; }
        EXPECT_FALSE(IsMainMenuReleasePending());
        EXPECT_FALSE(IsCharGenReleasePending());
        SetExoResourceManager(nullptr);
    }
    SetExoSystem(nullptr);
}

} // namespace
