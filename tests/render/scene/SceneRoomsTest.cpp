/*
 * Checks how a scene builds rooms and placed gobs from a layout text, links the rooms from a
 * visibility text and writes those links back to a file. Input texts are held in memory and reach
 * the scene through the text stream hooks, while written files go to a real folder that is removed
 * before and after each test. Rooms have to be built before visibility is read, because the links
 * are made between rooms already in the scene. A room is built only if its model is found, so the
 * fixture creates the models before the scene and releases them after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RoomTestSupport.h"
#include "support/WarningsLog.h"
#include "exobase/CExoSystem.h"
#include "exobase/TextStream.h"
#include "platform/WinRuntime.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/Gob.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneTreeNode.h"

namespace {

using RoomTest::AreaTexts;

// The folder the visibility files are written to, in the application's
// folder.
constexpr const char* kVisFolder = "{kApplicationSupportFolderType}\\vistest";

// Turns a Windows-style name, as the scene takes it, into the path that std::filesystem needs to
// look at the same file. It uses EXPECT because an ASSERT cannot be used in a function that
// returns a value.
std::filesystem::path DevicePath(const std::string& name)
{
    char path[Zel::kMaxPathBuffer];
    EXPECT_TRUE(Zel::TranslateWindowsPathChecked(name.c_str(), path, sizeof path));
    return path;
}

class SceneRoomsTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetExoSystem(&m_system);
        // Warnings left by an earlier run could otherwise satisfy a test that searches the log.
        Zel::remove(kWarningsLogFileName);
        AreaTexts::texts.clear();
        TextStreamOpenHook = &AreaTexts::Open;
        TextStreamCloseHook = &AreaTexts::Close;
        // The room models as the model cache holds them once read.
        for (const char* name : {"zt_amber", "zt_cobalt", "zt_track"})
            AddModel(name);
        // Also cleared here and not only in TearDown: a run that was cut short may have left
        // files, and one test counts the entries of this folder.
        std::filesystem::remove_all(DevicePath(kVisFolder));
        m_scene.reset(Scene::New("roomscene"));
    }
    void TearDown() override
    {
        // A copy is walked, since deleting a gob can change the scene's own list during the loop.
        std::vector<Gob*> gobs(m_scene->GetGobs().begin(), m_scene->GetGobs().end());
        // A destroyed scene leaves its gobs alive, so the ones that the layout placed, such as
        // tracks, are deleted here. The focus gob belongs to the scene and a room's gob to its
        // room, and deleting either would free it twice.
        for (Gob* gob : gobs)
            if (gob != &m_scene->GetFocusGob() && !IsRoomGob(gob))
                delete gob;
        m_scene.reset();
        // Released only after the gobs and the scene are gone, as those may still use the models.
        for (Model* model : m_models)
            model->ReleaseReference();
        TextStreamOpenHook = nullptr;
        TextStreamCloseHook = nullptr;
        std::filesystem::remove_all(DevicePath(kVisFolder));
        Zel::remove(kWarningsLogFileName);
        // The system is a member of this fixture, so the global pointer to it is dropped before
        // the fixture is destroyed.
        SetExoSystem(nullptr);
    }

    // Compares the gob with the one each room owns. Most rooms here have none, and their null
    // pointer matches no listed gob.
    bool IsRoomGob(const Gob* gob) const
    {
        for (int i = 0; i < m_scene->GetRoomCount(); ++i)
            if (m_scene->GetRoom(i)->roomGob == gob)
                return true;
        return false;
    }

    // A cached model the test holds a reference to.
    void AddModel(const char* name)
    {
        m_models.push_back(new Model(name));
        m_models.back()->AddReference();
    }

    // Two rooms, amber then cobalt.
    void BuildTwoRooms()
    {
        m_scene->BuildRooms("zt_amber", {0.0f, 0.0f, 0.0f}, Quaternion{});
        m_scene->BuildRooms("zt_cobalt", {10.0f, 0.0f, 0.0f}, Quaternion{});
        ASSERT_EQ(m_scene->GetRoomCount(), 2);
    }

    // The names come in list order with duplicates kept, so a comparison also checks order and
    // repeats. The room must exist, as the result of FindRoom is used unchecked.
    std::vector<std::string> VisibleNames(const char* room) const
    {
        std::vector<std::string> names;
        for (const RoomNode* visible : m_scene->FindRoom(room)->visibleRooms)
            names.push_back(visible->name);
        return names;
    }

    CExoSystem m_system;
    // In the order they were added: 0 is zt_amber, 1 is zt_cobalt and 2 is zt_track. The tests
    // index it by these numbers.
    std::vector<Model*> m_models;
    std::unique_ptr<Scene> m_scene;
};

using Names = std::vector<std::string>;

TEST_F(SceneRoomsTest, LayoutBuildsTheCountedRoomsAndPlacesTracks)
{
    // Three room lines follow a count of 2, so the third must be left unread. Tabs, spaces and the
    // mixed case of the keyword must make no difference.
    AreaTexts::texts["zt_area.lyt"] = "beginlayout\n"
                                      "  RoomCount 2\n"
                                      "\tzt_amber 0 0 0\n"
                                      "    zt_cobalt 10.0 0.0 0.0\n"
                                      "    zt_amber 20 0 0\n"
                                      "  trackcount 1\n"
                                      "    zt_track 3.5 -2 1\n"
                                      "  obstaclecount 0\n"
                                      "donelayout\n";
    EXPECT_EQ(m_scene->ReadLayout("zt_area"), 2);
    ASSERT_NE(m_scene->GetRoom(0), nullptr);
    EXPECT_STREQ(m_scene->GetRoom(0)->name, "zt_amber");
    EXPECT_STREQ(m_scene->GetRoom(1)->name, "zt_cobalt");
    // The lookup ignores case, whereas the room keeps the name it was built with.
    EXPECT_EQ(m_scene->FindRoom("ZT_COBALT"), m_scene->GetRoom(1));
    EXPECT_EQ(m_scene->FindRoom("zt_slate"), nullptr);
    // Building a room from the model marks the model as a room.
    EXPECT_NE(m_models[0]->classification & Model::kClassRoom, 0);

    // A room without a walk mesh keeps an empty box and has no walk mesh.
    const RoomNode* amber = m_scene->GetRoom(0);
    ASSERT_NE(amber->contents, nullptr);
    EXPECT_EQ(amber->contents->walkMesh, nullptr);
    EXPECT_TRUE(amber->HasEmptyBox());
    // The model has no node named zt_ambera, so the room gets no gob of its own.
    EXPECT_EQ(amber->roomGob, nullptr);

    Gob* track = m_scene->FindGob("zt_track");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetModel(), m_models[2]);
    EXPECT_EQ(track->GetPosition().x, 3.5f);
    EXPECT_EQ(track->GetPosition().y, -2.0f);
    EXPECT_EQ(track->GetPosition().z, 1.0f);
}

TEST_F(SceneRoomsTest, LayoutSkipsMissingModelsBadLinesAndLongNames)
{
    // One character over the limit of 63. A model of that name is added, so the length is the only
    // reason left for skipping the room.
    const std::string longName(64, 'r');
    AddModel(longName.c_str());
    AreaTexts::texts["zt_bad.lyt"] = "roomcount 5\n"
                                     "zt_missing 0 0 0\n"
                                     "zt_amber 0 0\n"
                                     "zt_amber nan 0 0\n" +
                                     longName + " 0 0 0\n"
                                                "zt_cobalt 1 1 1\n"
                                                "trackcount 2\n"
                                                "zt_missing 1 1 1\n"
                                                "zt_track\n";
    // Of the five counted lines, the first names no model, the second lacks a coordinate, the
    // third holds nan and the fourth has the long name. That leaves zt_cobalt, and the result is
    // the number of rooms built, not of lines read.
    EXPECT_EQ(m_scene->ReadLayout("zt_bad"), 1);
    EXPECT_STREQ(m_scene->GetRoom(0)->name, "zt_cobalt");
    // Only the focus gob is left: one track line names no model and the other has no position.
    EXPECT_EQ(m_scene->GetGobCount(), 1);
    const std::string warnings = Zel::Test::ReadWarningsLog();
    EXPECT_NE(warnings.find("The room name " + longName + " of zt_bad.lyt is longer than 63"), std::string::npos)
        << warnings;

    EXPECT_EQ(m_scene->ReadLayout("zt_none"), 0);
    EXPECT_EQ(m_scene->BuildRooms("zt_missing", {}, Quaternion{}), nullptr);
    EXPECT_EQ(m_scene->BuildRooms(longName.c_str(), {}, Quaternion{}), nullptr);
    // A null result alone does not prove that nothing was built, since a room without animation
    // gives null too. The unchanged count does.
    EXPECT_EQ(m_scene->GetRoomCount(), 1);
}

TEST_F(SceneRoomsTest, AnAnimatedRoomGetsItsGobAndARepeatedRoomIsBuiltTwice)
{
    // The node named after the model with "a" appended, in this case only.
    m_models[1]->nodeNames = {"zt_cobalt", "zt_cobalta"};
    // The upper-case node does not match zt_ambera, so this model must count as having no
    // animation.
    m_models[0]->nodeNames = {"zt_amber", "ZT_AMBERA"};
    const Quaternion turned{0.70710677f, 0.0f, 0.0f, 0.70710677f};
    EXPECT_EQ(m_scene->BuildRooms("zt_amber", {}, Quaternion{}), nullptr);
    // The room owns its gob.
    Gob* gob = m_scene->BuildRooms("zt_cobalt", {4.0f, 5.0f, 6.0f}, turned);
    // The model is found whatever the case of the name. The null means only that there is no gob:
    // the room is built, as the count of 3 below shows.
    EXPECT_EQ(m_scene->BuildRooms("ZT_AMBER", {}, Quaternion{}), nullptr);
    ASSERT_NE(gob, nullptr);
    EXPECT_EQ(gob->GetScene(), m_scene.get());
    EXPECT_EQ(gob->GetModel(), m_models[1]);
    EXPECT_EQ(gob->GetPosition().y, 5.0f);
    EXPECT_EQ(gob->GetOrientation().z, turned.z);
    EXPECT_EQ(m_scene->GetRoom(1)->roomGob, gob);
    ASSERT_EQ(m_scene->GetRoomCount(), 3);
    // Two rooms now answer to this name, and the lookup gives the one built first.
    EXPECT_EQ(m_scene->FindRoom("zt_amber"), m_scene->GetRoom(0));
    // The repeated room keeps the spelling it was asked for, not that of its model.
    EXPECT_STREQ(m_scene->GetRoom(2)->name, "ZT_AMBER");
}

TEST_F(SceneRoomsTest, VisibilityLinksRoomsBothWays)
{
    BuildTwoRooms();
    struct Case {
        const char* vis;
        Names amber, cobalt;
    };
    // All rows run on the same two rooms, so each read must first empty the lists that the row
    // before left. The rows that expect empty lists would otherwise still show older links.
    const Case cases[] = {
        // B under A links both ways; A under B afterwards adds nothing.
        {"zt_amber 1\n  zt_cobalt\nzt_cobalt 1\n  zt_amber\n", {"zt_cobalt"}, {"zt_amber"}},
        // A room that lists itself is entered twice in its own list.
        {"ZT_AMBER 1\n  zt_amber\n", {"zt_amber", "zt_amber"}, {}},
        // Amber sees nothing.
        {"zt_amber 0\nzt_cobalt 0\n", {}, {}},
        // An entry without its count is no entry: its listed line is
        // skipped too.
        {"zt_amber 1\n  zt_cobalt\n  zt_cobalt\n", {"zt_cobalt"}, {"zt_amber"}},
        {"  zt_cobalt\n  zt_amber\n", {}, {}},
        // Unknown rooms are skipped, as entries and as listed names; a count
        // past the end stops there.
        {"zt_slate 1\n  zt_cobalt\nzt_amber 3\n  zt_slate\n  zt_cobalt", {"zt_cobalt"}, {"zt_amber"}},
    };
    for (const Case& c : cases) {
        AreaTexts::texts["zt_area.vis"] = c.vis;
        EXPECT_EQ(m_scene->ReadVisibility("zt_area"), 1) << c.vis;
        EXPECT_EQ(VisibleNames("zt_amber"), c.amber) << c.vis;
        EXPECT_EQ(VisibleNames("zt_cobalt"), c.cobalt) << c.vis;
    }
    // A missing file empties every list.
    EXPECT_EQ(m_scene->ReadVisibility("zt_gone"), 0);
    // The last row left both rooms linked, so the empty lists are the work of the read that
    // failed.
    EXPECT_EQ(VisibleNames("zt_amber"), Names{});
    EXPECT_EQ(VisibleNames("zt_cobalt"), Names{});
}

TEST_F(SceneRoomsTest, LongVisibilityWordsAreReadInPieces)
{
    BuildTwoRooms();
    // A word far past the scan's width neither overruns it nor names a
    // room.
    AreaTexts::texts["zt_long.vis"] = std::string(5000, 'x') + " 1\n  zt_cobalt\nzt_amber 1\n  " +
                                      std::string(3000, 'y') + "\n";
    EXPECT_EQ(m_scene->ReadVisibility("zt_long"), 1);
    // The entry for zt_amber is a real one with a count of 1. Its list stays empty only because no
    // piece of the long word under it names a room.
    EXPECT_EQ(VisibleNames("zt_amber"), Names{});
}

TEST_F(SceneRoomsTest, WrittenVisibilityReadsBackTheSameLists)
{
    // No rooms: an empty file.
    ASSERT_EQ(m_scene->WriteVisibility(kVisFolder, "zt_empty"), 1);
    EXPECT_EQ(std::filesystem::file_size(DevicePath(std::string(kVisFolder) + "\\zt_empty.VIS")), 0u);

    BuildTwoRooms();
    m_scene->BuildRooms("zt_track", {20.0f, 0.0f, 0.0f}, Quaternion{});
    // Traced through: the first entry gives amber cobalt, and cobalt amber. Amber listing itself
    // then adds two more ambers to its own list. Track listing cobalt links that pair both ways,
    // so cobalt ends with amber and track. The counts written below are therefore 3, 2 and 1.
    AreaTexts::texts["zt_area.vis"] = "zt_amber 2\n  zt_cobalt\n  zt_amber\nzt_track 1\n  zt_cobalt\n";
    ASSERT_EQ(m_scene->ReadVisibility("zt_area"), 1);
    const Names amber = VisibleNames("zt_amber"), cobalt = VisibleNames("zt_cobalt"),
                track = VisibleNames("zt_track");

    // The folder does not exist at the start of the test, so the first write above had to create
    // it.
    ASSERT_EQ(m_scene->WriteVisibility(kVisFolder, "zt_area"), 1);
    std::ifstream file(DevicePath(std::string(kVisFolder) + "\\zt_area.VIS"));
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "zt_amber 3\n  zt_cobalt\n  zt_amber\n  zt_amber\n"
                          "zt_cobalt 2\n  zt_amber\n  zt_track\n"
                          "zt_track 1\n  zt_cobalt\n");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DevicePath(kVisFolder)),
                            std::filesystem::directory_iterator()),
              2);

    // Read back from the file (the provider has none of that name).
    AreaTexts::texts.clear();
    // The file lists amber under itself twice. The second line must add nothing, or the list would
    // grow each time it is written and read again.
    ASSERT_EQ(m_scene->ReadVisibility((std::string(kVisFolder) + "\\zt_area").c_str()), 1);
    EXPECT_EQ(VisibleNames("zt_amber"), amber);
    EXPECT_EQ(VisibleNames("zt_cobalt"), cobalt);
    EXPECT_EQ(VisibleNames("zt_track"), track);
}

TEST_F(SceneRoomsTest, AFailedVisibilityWriteGivesZeroAndKeepsTheOldFile)
{
    BuildTwoRooms();
    // The directory is a file: nothing can be opened below it.
    const std::filesystem::path folder = DevicePath(kVisFolder);
    // Created by the test itself, since SetUp removed it and no write has succeeded yet.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "blocked") << "a file\n";
    EXPECT_EQ(m_scene->WriteVisibility((std::string(kVisFolder) + "\\blocked").c_str(), "zt_area"), 0);

    // The target is a directory: the temporary file cannot replace it, and
    // is not left behind.
    std::filesystem::create_directories(folder / "zt_area.vis");
    // The write gets as far as its temporary file and fails at the last step, when that file
    // should take the name of an existing directory.
    EXPECT_EQ(m_scene->WriteVisibility(kVisFolder, "zt_area"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "zt_area.vis"));
    EXPECT_FALSE(std::filesystem::exists(folder / "zt_area.vis.tmp"));
}

} // namespace
