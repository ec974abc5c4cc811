// The demo quay's rooms: its layout and visibility come from the module
// archive, its room models from the override folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/DemoDataFixture.h"
#include "exobase/TextStream.h"
#include "render/models/ModelCache.h"
#include "render/models/ModelTestSupport.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneHitTest.h"
#include "render/scene/SceneTreeNode.h"
#include "resources/CExoResourceManager.h"
#include "resources/CRes.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFStruct.h"
#include "resources/CResHelper.h"
#include "render/scene/GrassPatch.h"

namespace {

// The module's texts by resource, as a resource-backed provider serves them.
template <std::uint16_t Type>
char* CopyResource(const char* base, int* sizeValue)
{
    CResHelper<CRes, Type> helper;
    helper.SetResName(CResName(base));
    CRes* resource = helper.GetRes();
    if (resource == nullptr || resource->Pin() == nullptr)
        return nullptr;
    const std::int32_t size = resource->GetDataSize();
    char* data = new char[static_cast<std::size_t>(size) + 1];
    std::memcpy(data, resource->GetDataPointer(), static_cast<std::size_t>(size));
    data[size] = '\0';
    resource->Unpin();
    *sizeValue = size;
    return data;
}

char* OpenModuleText(const char* base, const char* extension, int* sizeValue, int)
{
    if (std::strcmp(extension, "lyt") == 0)
        return CopyResource<3000>(base, sizeValue);
    if (std::strcmp(extension, "vis") == 0)
        return CopyResource<3001>(base, sizeValue);
    return nullptr;
}

void CloseModuleText(char* data, int)
{
    delete[] data;
}

class DemoRoomsTest : public DemoDataFixture {
protected:
    void SetUp() override
    {
        DemoDataFixture::SetUp();
        m_resources = std::make_unique<CExoResourceManager>(8 * 1024 * 1024);
        SetExoResourceManager(m_resources.get());
        ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
        ASSERT_TRUE(m_resources->AddArchiveSource("MODULES:zel_tidewater", 1));
        TextStreamOpenHook = &OpenModuleText;
        TextStreamCloseHook = &CloseModuleText;
    }
    void TearDown() override
    {
        TextStreamOpenHook = nullptr;
        TextStreamCloseHook = nullptr;
        SetExoResourceManager(nullptr);
        m_resources.reset();
        DemoDataFixture::TearDown();
    }

    std::unique_ptr<CExoResourceManager> m_resources;
};

TEST_F(DemoRoomsTest, EachQuayRoomSeesTheOtherTwo)
{
    std::unique_ptr<Scene> scene(Scene::New("demoquay"));
    ASSERT_EQ(scene->ReadLayout("tw_quay"), 3);
    const std::vector<std::vector<std::string>> expected = {
        {"tw_quay02", "tw_quay03"}, {"tw_quay01", "tw_quay03"}, {"tw_quay01", "tw_quay02"}};
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string> seen;
        for (const RoomNode* room : scene->GetRoom(i)->visibleRooms)
            seen.emplace_back(room->name);
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, expected[static_cast<std::size_t>(i)]) << scene->GetRoom(i)->name;
    }
    scene.reset();
    for (const char* name : {"tw_quay01", "tw_quay02", "tw_quay03"})
        ModelTest::Release(FindCachedModel(name));
}

TEST_F(DemoRoomsTest, TheWestQuaysFlameBurnsInItsRoom)
{
    std::unique_ptr<Scene> scene(Scene::New("demoquay"));
    ASSERT_EQ(scene->ReadLayout("tw_quay"), 3);
    RoomNode* west = scene->FindRoom("tw_quay01");
    ASSERT_NE(west, nullptr);
    ASSERT_EQ(west->contents->emitters.size(), 1u);
    PartEmitter* flame = west->contents->emitters[0];
    for (int i = 0; i < 10; ++i)
        flame->Update(0.1f);
    ASSERT_FALSE(flame->live.empty());
    EXPECT_NEAR(flame->worldPosition.x, 2.0f, 1e-5f);
    EXPECT_NEAR(flame->worldPosition.y, 9.5f, 1e-5f);
    for (const auto& particle : flame->live)
        EXPECT_GT(particle->position.z, 2.4f) << "the flame licks upward";
    scene.reset();
    for (const char* name : {"tw_quay01", "tw_quay02", "tw_quay03"})
        ModelTest::Release(FindCachedModel(name));
}

// Each quay room walks its whole floor, so its box holds every mesh of it
// and the point lookup (the first room whose rectangle holds the point, as
// the client's area asks it) finds the room a traveller stands in: the
// west end's start included.
TEST_F(DemoRoomsTest, EachQuayRoomsBoxHoldsItsMeshesAndTakesThePointsOnIt)
{
    std::unique_ptr<Scene> scene(Scene::New("demoquay"));
    ASSERT_EQ(scene->ReadLayout("tw_quay"), 3);
    const auto roomAt = [&](const Vector& point) -> const RoomNode* {
        for (const RoomNode* room : scene->GetRooms())
            if (!room->HasEmptyBox() && room->RectangleContains(point))
                return room;
        return nullptr;
    };
    struct Case {
        const char* name;
        Vector inside;
    };
    // The module's entry (4, 6), and a point well inside each other room.
    for (const Case& c : {Case{"tw_quay01", {4.0f, 6.0f, 0.0f}}, Case{"tw_quay02", {15.0f, 5.0f, 0.0f}},
                          Case{"tw_quay03", {15.0f, 15.0f, 0.0f}}}) {
        const RoomNode* room = scene->FindRoom(c.name);
        ASSERT_NE(room, nullptr) << c.name;
        ASSERT_NE(room->contents->walkMesh, nullptr) << c.name;
        ASSERT_FALSE(room->HasEmptyBox()) << c.name;
        for (Part* part : room->contents->meshes) {
            const PartTriMesh* mesh = part->AsTriMesh();
            ASSERT_NE(mesh, nullptr);
            for (const auto& [low, high] : {std::pair{room->boxMin, mesh->worldBoxMin},
                                            std::pair{mesh->worldBoxMax, room->boxMax}}) {
                EXPECT_LE(low.x, high.x) << part->GetName();
                EXPECT_LE(low.y, high.y) << part->GetName();
                EXPECT_LE(low.z, high.z) << part->GetName();
            }
        }
        EXPECT_EQ(roomAt(c.inside), room) << c.name;
    }
    scene.reset();
    for (const char* name : {"tw_quay01", "tw_quay02", "tw_quay03"})
        ModelTest::Release(FindCachedModel(name));
}

// The customs arch's pillar on the middle quay is a wall to the camera: its
// sides are rampart faces of the room's walk mesh, which the camera's rooms
// only test meets; a view past its end is clear.
TEST_F(DemoRoomsTest, TheCustomsPillarStandsBetweenAPlayerEastOfItAndACameraBehindHim)
{
    std::unique_ptr<Scene> scene(Scene::New("demoquay"));
    ASSERT_EQ(scene->ReadLayout("tw_quay"), 3);
    constexpr std::int32_t kRoomsOnly = 1;
    constexpr std::uint32_t kRampartBit = 1u << 7;
    struct Case {
        Vector from;
        Vector to;
        bool hit;
    };
    // From the player's look-at point east of the pillar toward a camera
    // eight metres behind him, and the same a metre north of the pillar.
    for (const Case& c : {Case{{19.5f, 5.0f, 1.0f}, {12.25f, 5.0f, 4.4f}, true},
                          Case{{19.5f, 8.0f, 1.0f}, {12.25f, 8.0f, 4.4f}, false}}) {
        SceneHitTest test(kRoomsOnly, SceneHitTest::kDefaultSurfaceMask, 0);
        Vector hit;
        const int result = scene->IntersectSegment(&hit, &test, c.from.x, c.from.y, c.from.z, c.to.x, c.to.y, c.to.z);
        EXPECT_EQ(result != SceneHitTest::kNoHit, c.hit) << c.from.y;
        if (c.hit) {
            EXPECT_NEAR(hit.x, 16.0f, 1e-4f) << "the pillar's east face";
            EXPECT_EQ(test.surfaceBit, kRampartBit);
        }
    }
    scene.reset();
    for (const char* name : {"tw_quay01", "tw_quay02", "tw_quay03"})
        ModelTest::Release(FindCachedModel(name));
}

constexpr std::uint16_t kTypeAre = 2012;

// A colour of the area file, red in its low byte, as 0 to 1.
Vector UnpackColour(std::uint32_t packed)
{
    return {static_cast<float>(packed & 0xFF) / 255.0f, static_cast<float>((packed >> 8) & 0xFF) / 255.0f,
            static_cast<float>((packed >> 16) & 0xFF) / 255.0f};
}

TEST_F(DemoRoomsTest, TheNorthLandingsVergeGrowsTheAreasGrass)
{
    // The area's grass settings for the grass surface (3), as the client's
    // area hands them on.
    CResGFF file(kTypeAre, "ARE ", CResName("tw_quay"));
    CResGFFStruct root;
    ASSERT_TRUE(file.GetRootStruct(root));
    bool found = false;
    GrassAreaType grass;
    grass.textureName = file.ReadResName(root, "Grass_TexName", found, CResName()).GetCString();
    grass.density = file.ReadFloat(root, "Grass_Density", found, 0.0f);
    grass.quadSize = file.ReadFloat(root, "Grass_QuadSize", found, 0.0f);
    grass.diffuse = UnpackColour(file.ReadUInt32(root, "Grass_Diffuse", found, 0));
    grass.ambient = UnpackColour(file.ReadUInt32(root, "Grass_Ambient", found, 0));
    const char* chances[4] = {"Grass_Prob_LL", "Grass_Prob_LR", "Grass_Prob_UL", "Grass_Prob_UR"};
    for (std::size_t quarter = 0; quarter < 4; ++quarter)
        grass.quadrantProbabilities[quarter] = file.ReadFloat(root, chances[quarter], found, 0.0f);
    EXPECT_EQ(grass.textureName, "tw_grass");
    EXPECT_FLOAT_EQ(grass.density, 3.0f);
    EXPECT_FLOAT_EQ(grass.quadSize, 0.5f);
    EXPECT_NEAR(grass.diffuse.y, 0.7f, 1.0f / 255);
    EXPECT_FLOAT_EQ(grass.quadrantProbabilities[0], 0.3f);
    GLRender::SetGrassAreaType(3, grass);

    std::unique_ptr<Scene> scene(Scene::New("demoquay"));
    ASSERT_EQ(scene->ReadLayout("tw_quay"), 3);
    EXPECT_EQ(scene->HasGrass(), 1);
    EXPECT_TRUE(scene->FindRoom("tw_quay01")->contents->grassCells.empty());
    // The verge's two faces, ten square metres each, at three quads a square
    // metre; every quad stands on the verge, in the room's place.
    std::int32_t quads = 0;
    for (GrassPatch* patch : scene->FindRoom("tw_quay03")->contents->grassCells) {
        EXPECT_EQ(patch->GetAreaType(), 3);
        patch->Build();
        ASSERT_TRUE(patch->IsBuilt());
        const auto* corners = reinterpret_cast<const Vector*>(patch->GetBuffer());
        for (std::int32_t quad = 0; quad < patch->GetTotalQuads(); ++quad) {
            const Vector foot = (corners[4 * quad] + corners[4 * quad + 1]) * 0.5f;
            EXPECT_GE(foot.y, 18.0f);
            EXPECT_LE(foot.y, 20.0f);
            EXPECT_GE(foot.x, 10.0f);
            EXPECT_LE(foot.x, 20.0f);
            EXPECT_FLOAT_EQ(foot.z, 0.0f);
        }
        quads += patch->GetTotalQuads();
    }
    EXPECT_EQ(quads, 60);
    scene.reset();
    GLRender::ClearGrassAreaTypes();
    for (const char* name : {"tw_quay01", "tw_quay02", "tw_quay03"})
        ModelTest::Release(FindCachedModel(name));
}

} // namespace
