/*
 * Draws a small gob and checks what its parts see while the draw walks the tree. Probe parts hung
 * among the real ones copy the light colour and fog during their own Render, because the gob puts
 * both back before its Render returns. The light colour, fog state, statistics and deferred list
 * are shared outside the gob, so a test sets or clears what it depends on first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GobTestSupport.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/scene/StaticObjectRecord.h"

namespace {

using namespace DataTools;
using GobTest::Node;

// A part that notes the light colour and fog its draw sees.
class Probe : public Part {
public:
    explicit Probe(ModelNode* node) : Part(node) { hasGeometry = 1; }
    void Render(int drawPass) override
    {
        pass = drawPass;
        colour = CurrentLightColour();
        const OpenGLES::StateFrontEndRecord& state = OpenGLES::GetStateFrontEnd();
        fogStart = state.savedFogRange[0];
        fogEnd = state.savedFogRange[1];
        fogRed = state.fogColour[0];
        ++draws;
    }
    Vector colour;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    float fogRed = 0.0f;
    int draws = 0;
    // -1 means not drawn yet; the passes used here are 0 and 1.
    int pass = -1;
};

class GobRenderTest : public GobTest::GobFixture {
protected:
    void SetUp() override
    {
        GobFixture::SetUp();
        ModelSpec spec;
        spec.name = "gr_lamp";
        // The numbers in the last braces are child indices: the root holds lamp and after, and
        // lamp holds under. Walked in that order, after is drawn once the lamp's subtree is done.
        spec.nodes = {Node(kModelNodePlain, "gr_lamp", {}, {1, 3}), Node(kModelNodeLight, "lamp", {}, {2}),
                      BoxMeshNode("under", {-1, -1, -1}, {1, 1, 1}, "NULL"),
                      BoxMeshNode("after", {-1, -1, -1}, {1, 1, 1}, "NULL")};
        ASSERT_NE(Cache(spec), nullptr);
        gob.reset(CreateModelGob("gr_lamp", nullptr, nullptr, nullptr));
        ASSERT_NE(gob, nullptr);
        lamp = gob->FindPart("lamp");
        ASSERT_NE(lamp, nullptr);
        ASSERT_NE(lamp->AsLight(), nullptr);
        // Each probe borrows the node of a mesh part and hangs beside that part, so the two meshes
        // still draw and are counted while the probes keep their own count.
        under = new Probe(gob->FindPart("under")->GetNode());
        after = new Probe(gob->FindPart("after")->GetNode());
        lamp->AddChild(under);
        gob->GetRootPart()->AddChild(after);
    }
    void TearDown() override
    {
        gob.reset();
        GobFixture::TearDown();
    }

    std::unique_ptr<Gob> gob;
    Part* lamp = nullptr;
    Probe* under = nullptr;
    Probe* after = nullptr;
};

TEST_F(GobRenderTest, PartsUnderALightTakeItsColourAndItsNextSiblingThePreviousOne)
{
    ASSERT_NE(gob->HasMeshes(), 0);
    lamp->AsLight()->color = {1.0f, 0.5f, 0.0f};
    // This is the colour in force before the gob draws. It must be back for after, and again once
    // Render is done.
    CurrentLightColour() = {0.25f, 0.25f, 0.25f};
    ResetRenderStatistics();
    gob->Render(0);
    EXPECT_EQ(GetRenderStatistics().gobsRendered, 1u);
    EXPECT_EQ(GetRenderStatistics().meshDraws, 2u);
    ASSERT_EQ(under->draws, 1);
    ASSERT_EQ(after->draws, 1);
    EXPECT_EQ(under->colour.x, 1.0f);
    EXPECT_EQ(under->colour.y, 0.5f);
    EXPECT_EQ(under->colour.z, 0.0f);
    EXPECT_EQ(after->colour.x, 0.25f);
    EXPECT_EQ(CurrentLightColour().y, 0.25f);
    EXPECT_EQ(gob->AreBonesDirty(), 1);
}

TEST_F(GobRenderTest, AFadedGobDrawsIntoNearerDarkerFog)
{
    std::unique_ptr<Scene> scene(Scene::New("gr_scene"));
    scene->SetFogEnabled(1);
    scene->SetFogRange(10.0f, 50.0f);
    scene->SetFogColor({0.8f, 0.4f, 0.2f});
    gob->SetScene(scene.get());
    StaticObjectRecord record;
    // Half fade brings the fog's start from 10 to 5 and its end from 50 to 25.1, and cuts the red
    // from 0.8 to a quarter of that, 0.2.
    record.fade = 0.5f;
    gob->SetSceneRecord(&record);
    gob->Render(0);
    ASSERT_EQ(after->draws, 1);
    EXPECT_FLOAT_EQ(after->fogStart, 5.0f);
    EXPECT_NEAR(after->fogEnd, 25.1f, 0.001f);
    EXPECT_FLOAT_EQ(after->fogRed, 0.8f * 0.25f);
    const OpenGLES::StateFrontEndRecord& state = OpenGLES::GetStateFrontEnd();
    EXPECT_FLOAT_EQ(state.savedFogRange[0], 10.0f) << "the scene's fog comes back";
    EXPECT_FLOAT_EQ(state.fogColour[0], 0.8f);

    record.fade = 1.0f;
    gob->Render(0);
    EXPECT_FLOAT_EQ(after->fogStart, 10.0f);
    // The record and the scene are locals that die before TearDown deletes the gob, so the gob
    // lets go of them here.
    gob->SetSceneRecord(nullptr);
    gob->SetScene(nullptr);
}

TEST_F(GobRenderTest, ADeferredGobIsQueuedAndItsSecondDrawMovesItsPreviousPlace)
{
    DeferredGobs().clear();
    gob->SetDeferredDraw(1);
    gob->SetPosition(3.0f, 0.0f, 0.0f);
    // A deferred gob draws pass 0 at once and joins the list for pass 1. Only RenderDeferred, its
    // last draw, moves the previous position from 0 to 3; without deferral Render does that
    // itself.
    gob->Render(0);
    ASSERT_EQ(DeferredGobs().size(), 1u);
    EXPECT_EQ(DeferredGobs()[0], gob.get());
    EXPECT_EQ(after->pass, 0);
    EXPECT_EQ(gob->GetPreviousPosition().x, 0.0f) << "the deferred pass still needs the previous place";
    gob->RenderDeferred();
    EXPECT_EQ(after->draws, 2);
    EXPECT_EQ(after->pass, 1);
    EXPECT_EQ(gob->GetPreviousPosition().x, 3.0f);
    DeferredGobs().clear();

    gob->SetDeferredDraw(0);
    gob->SetPosition(4.0f, 0.0f, 0.0f);
    gob->Render(0);
    EXPECT_TRUE(DeferredGobs().empty());
    EXPECT_EQ(gob->GetPreviousPosition().x, 4.0f);
}

TEST_F(GobRenderTest, APartTreeIsDrawnNoDeeperThanAThousandLevels)
{
    // A chain of 1,100 parts below "after", which is one level below the
    // root: the parts down to level 1,000 draw, the rest do not.
    std::vector<Probe*> chain;
    Part* above = after;
    for (int level = 2; level <= 1101; ++level) {
        // chain[i] sits at level i + 2, so index 998 is level 1,000, the last one drawn. Levels 2
        // to 1,000 make the 999 draws expected below.
        chain.push_back(new Probe(after->GetNode()));
        above->AddChild(chain.back());
        above = chain.back();
    }
    gob->Render(0);
    int drawn = 0;
    for (const Probe* probe : chain)
        drawn += probe->draws;
    EXPECT_EQ(drawn, 999);
    EXPECT_EQ(chain[998]->draws, 1) << "level 1,000";
    EXPECT_EQ(chain[999]->draws, 0) << "level 1,001";
}

} // namespace
