// The demo quay's rooms: its layout and visibility come from the module
// archive, its room models from the override folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/DemoDataFixture.h"
#include "exobase/TextStream.h"
#include "render/models/ModelCache.h"
#include "render/models/ModelTestSupport.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneTreeNode.h"
#include "resources/CExoResourceManager.h"
#include "resources/CRes.h"
#include "resources/CResHelper.h"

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

} // namespace
