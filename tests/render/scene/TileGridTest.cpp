// Tiles placed on the scene's grid: a tile's gob keeps its model's "<name>a"
// subtree, stands at its point in quarter turns, and turns the textures of
// its marked meshes with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GobTestSupport.h"
#include "render/models/ModelTestSupport.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"

namespace {

// Loads two small models from text, places them as tiles in a scene and checks which gobs result
// and how they stand. In the first model the subtree under "tq_tilea" holds one mesh marked to
// turn its texture and one unmarked, while "tq_skirt" hangs outside it and must be dropped. The
// fixture loads both models before making the scene, since AddTile finds them by name. Gob counts
// are taken before each step and compared, because the scene is not empty to begin with.
const char* const kTileText = "model tq_tile\nnode dummy tq_tile\nparent NULL\nendnode\n"
                              "node dummy tq_tilea\nparent tq_tile\nendnode\n"
                              "node trimesh tq_floor\nparent tq_tilea\nrotatetexture 1\nverts 3\n0 0 0\n1 0 0\n0 1 0\n"
                              "faces 1\n0 1 2 1 0 0 0 0\nendnode\n"
                              "node trimesh tq_plain\nparent tq_tilea\nverts 3\n0 0 0\n1 0 0\n0 1 0\n"
                              "faces 1\n0 1 2 1 0 0 0 0\nendnode\n"
                              "node trimesh tq_skirt\nparent tq_tile\nverts 3\n0 0 0\n1 0 0\n0 1 0\n"
                              "faces 1\n0 1 2 1 0 0 0 0\nendnode\nendmodel\n";
// The child's name merely begins with "tq_barea", so a tile is refused unless the node name
// matches in full.
const char* const kBareText = "model tq_bare\nnode dummy tq_bare\nparent NULL\nendnode\n"
                              "node dummy tq_barea_not\nparent tq_bare\nendnode\nendmodel\n";

class TileGridTest : public GobTest::GobFixture {
protected:
    void SetUp() override
    {
        GobFixture::SetUp();
        for (const char* text : {kTileText, kBareText}) {
            // The text is copied because the memory file reads from a string that must live until
            // loading is done.
            std::string bytes = text;
            ASSERT_NE(LoadModelStream(ModelTest::MemoryFile(bytes), nullptr), nullptr);
        }
        m_names = {"tq_tile", "tq_bare"};
        scene.reset(Scene::New("tq_grid"));
    }
    void TearDown() override
    {
        // The loop runs over a copy of the list, since deleting a gob takes it out of the scene's
        // own. The focus gob is part of the scene and must not be deleted here.
        for (Gob* gob : std::vector<Gob*>(scene->GetGobs()))
            if (gob != &scene->GetFocusGob())
                delete gob;
        scene.reset();
        GobFixture::TearDown();
    }

    std::unique_ptr<Scene> scene;
};

TEST_F(TileGridTest, ATileKeepsItsSubtreeAndTurnsItsMarkedTextures)
{
    const int gobs = scene->GetGobCount();
    // The third argument counts quarter turns: 3 gives 3 * 90 = 270 degrees, for the gob and for
    // the marked texture alike.
    Gob* tile = scene->AddTile("tq_tile", {10.0f, 20.0f, 0.0f}, 3, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(scene->GetGobCount(), gobs + 1);
    EXPECT_EQ(tile->GetScene(), scene.get());
    EXPECT_FLOAT_EQ(tile->GetPosition().y, 20.0f);
    const Quaternion turn = QuaternionFromEulerDegrees(270.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(tile->GetOrientation().w, turn.w);
    EXPECT_FLOAT_EQ(tile->GetOrientation().z, turn.z);
    ASSERT_NE(tile->FindPart("tq_floor"), nullptr);
    EXPECT_FLOAT_EQ(tile->FindPart("tq_floor")->AsTriMesh()->GetTextureRotation(), 270.0f);
    EXPECT_FLOAT_EQ(tile->FindPart("tq_plain")->AsTriMesh()->GetTextureRotation(), 0.0f);
    // Only the "<name>a" subtree stays with the gob.
    EXPECT_EQ(tile->FindPart("tq_skirt"), nullptr);

    // The light, texture and remove calls find no tile at its point.
    scene->SetTileLightColors({10.0f, 20.0f, 0.0f}, {1, 0, 0}, {0, 1, 0});
    scene->SetTileLightGobs({10.0f, 20.0f, 0.0f}, tile, nullptr);
    scene->RemoveTile({10.0f, 20.0f, 0.0f});
    EXPECT_FALSE(scene->SetTileTexture({10.0f, 20.0f, 0.0f}, "tq_new", "tq_old"));
    EXPECT_EQ(scene->GetGobCount(), gobs + 1);
    EXPECT_EQ(tile->FindPart("tq_floor")->AsTriMesh()->GetTextureRotation(), 270.0f);
}

TEST_F(TileGridTest, TilesWithoutTheirNodeOrWithTheFlagAddNothing)
{
    const int gobs = scene->GetGobCount();
    struct Case {
        const char* name;
        int flag;
    };
    // In order: no node of the exact name, a non-zero flag, a model that does not exist, and a
    // name with a path in it.
    for (const Case c : {Case{"tq_bare", 0}, Case{"tq_tile", 1}, Case{"tq_missing", 0}, Case{"../tq_tile", 0}})
        EXPECT_EQ(scene->AddTile(c.name, {}, 1, c.flag), nullptr) << c.name;
    EXPECT_EQ(scene->GetGobCount(), gobs);
}

TEST_F(TileGridTest, ReplacingATileGobKeepsTheSameAndDestroysTheHeld)
{
    Gob* held = scene->AddTile("tq_tile", {}, 0, 0);
    ASSERT_NE(held, nullptr);
    Gob* slot = held;
    const Vector place{3.0f, 4.0f, 0.0f};
    const Quaternion turn = QuaternionFromEulerDegrees(90.0f, 0.0f, 0.0f);
    // The slot already holds this gob, so the call changes nothing, not even the position: x stays
    // 0 rather than becoming 3.
    scene->ReplaceTileGob(held, &slot, &place, &turn);
    EXPECT_EQ(slot, held);
    EXPECT_FLOAT_EQ(held->GetPosition().x, 0.0f);

    Gob* next = CreateModelGob("tq_tile", nullptr, nullptr, nullptr);
    // Counted while the old gob is in the scene and the new one is not. One enters and one is
    // destroyed, so the count must stay equal; "held" dangles after the call.
    const int gobs = scene->GetGobCount();
    scene->ReplaceTileGob(next, &slot, &place, &turn);
    EXPECT_EQ(slot, next);
    EXPECT_EQ(next->GetScene(), scene.get());
    EXPECT_FLOAT_EQ(next->GetPosition().x, 3.0f);
    EXPECT_EQ(scene->GetGobCount(), gobs);

    // A null gob empties the slot and destroys what it held. Place and turn may then be null too.
    scene->ReplaceTileGob(nullptr, &slot, nullptr, nullptr);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(scene->GetGobCount(), gobs - 1);
}

} // namespace
