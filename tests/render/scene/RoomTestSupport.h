// What the room tests share: layout and visibility texts served by name; the
// test rooms "zt_amber" and "zt_cobalt" and the marker model read into the
// model cache, and a scene whose own gobs (reference and room gobs) it
// deletes itself; the test deletes the rest.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GobTestSupport.h"
#include "support/StreamText.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneTreeNode.h"

namespace RoomTest {

// Layout and visibility texts handed out by the resource provider, by
// "base.extension".
struct AreaTexts {
    static inline std::map<std::string, std::string> texts;

    static char* Open(const char* base, const char* extension, int* sizeValue, int)
    {
        const auto found = texts.find(std::string(base) + "." + extension);
        if (found == texts.end())
            return nullptr;
        return Zel::Test::CopyStreamText(found->second, sizeValue);
    }
    static void Close(char* data, int sizeValue) { Zel::Test::DeleteStreamText(data, sizeValue); }
};

class RoomFixture : public GobTest::GobFixture {
protected:
    void SetUp() override
    {
        GobTest::GobFixture::SetUp();
        ASSERT_NE(Cache(DataTools::MarkerModel()), nullptr);
        ASSERT_NE(Cache(DataTools::AmberRoomModel()), nullptr);
        ASSERT_NE(Cache(DataTools::CobaltRoomModel()), nullptr);
        m_scene.reset(Scene::New("roomscene"));
    }
    void TearDown() override
    {
        DestroyScene();
        GobTest::GobFixture::TearDown();
    }

    // Deletes the gobs the rooms do not own, then the scene.
    void DestroyScene()
    {
        if (m_scene == nullptr)
            return;
        std::vector<Gob*> owned;
        for (int i = 0; i < m_scene->GetRoomCount(); ++i) {
            const RoomNode* room = m_scene->GetRoom(i);
            owned.insert(owned.end(), room->ownGobs.begin(), room->ownGobs.end());
            owned.push_back(room->roomGob);
        }
        // One at a time: a gob with references takes their gobs with it.
        const auto other = [&] {
            const auto& gobs = m_scene->GetGobs();
            return std::find_if(gobs.begin(), gobs.end(), [&](const Gob* gob) {
                return gob != &m_scene->GetFocusGob() && std::find(owned.begin(), owned.end(), gob) == owned.end();
            });
        };
        for (auto found = other(); found != m_scene->GetGobs().end(); found = other())
            delete *found;
        m_scene.reset();
    }

    // Amber at the origin, cobalt beside it at x 10.
    void BuildTwoRooms()
    {
        m_scene->BuildRooms("zt_amber", {0.0f, 0.0f, 0.0f}, Quaternion{});
        m_scene->BuildRooms("zt_cobalt", {10.0f, 0.0f, 0.0f}, Quaternion{});
        ASSERT_EQ(m_scene->GetRoomCount(), 2);
    }

    std::unique_ptr<Scene> m_scene;
};

} // namespace RoomTest
