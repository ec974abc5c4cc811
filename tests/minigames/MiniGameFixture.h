// What the mini-game tests share: a GL device and the model cache with the
// race's invented models, a resource manager over a folder into which a
// test writes its area's layout and "MiniGame" block, the controller maker
// the program installs, and a client area loaded from a description that
// marks it a mini-game.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/CQVCArea.h"
#include "client/CQVCAreaDescription.h"
#include "datatools/DataFolder.h"
#include "datatools/MiniGameData.h"
#include "datatools/SmallFormatBuilders.h"
#include "exobase/CExoPathAliases.h"
#include "minigames/CQVMiniGame.h"
#include "minigames/CQVMiniGameObject.h"
#include "minigames/CQVTrackFollower.h"
#include "platform/WinRuntime.h"
#include "render/scene/GobTestSupport.h"
#include "render/scene/Scene.h"
#include "resources/CExoResourceManager.h"

namespace MiniGameTest {

inline constexpr const char* kArea = "zt_race";
inline constexpr const char* kTrack = "zt_lane";
inline constexpr const char* kEnemyTrack = "zt_lane2";
inline constexpr const char* kCar = "zt_car";
inline constexpr const char* kRival = "zt_rival";
inline constexpr const char* kGun = "zt_gun";
inline constexpr const char* kShot = "zt_shot";
inline constexpr const char* kRock = "zt_rock";
inline constexpr const char* kTurret = "zt_turret";

// A block with the player on its track in the car.
inline DataTools::MiniGameBlock RaceBlock(std::uint32_t type = 1)
{
    DataTools::MiniGameBlock block;
    block.type = type;
    block.player.models = {{kCar, 1}};
    block.player.track = kTrack;
    return block;
}

inline DataTools::MiniGameFollower Rival(std::vector<DataTools::GffField> fields = {})
{
    DataTools::MiniGameFollower rival;
    rival.models = {{kRival, 1}};
    rival.track = kEnemyTrack;
    rival.fields = std::move(fields);
    return rival;
}

class MiniGameFixture : public GobTest::GobFixture {
protected:
    void SetUp() override
    {
        GobTest::GobFixture::SetUp();
        m_system.GetPathAliases().AddAlias("MGT", kFolder);
        char path[Zel::kMaxPathBuffer];
        ASSERT_TRUE(Zel::TranslateWindowsPathChecked(kFolder, path, sizeof(path)));
        m_folder = path;
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_manager = std::make_unique<CExoResourceManager>(4 * 1024 * 1024);
        SetExoResourceManager(m_manager.get());
        for (const DataTools::ModelSpec& model :
             {DataTools::AmberRoomModel(), DataTools::MiniGameTrackModel(kTrack, 20.0f, 2.0f),
              DataTools::MiniGameTrackModel(kEnemyTrack, 20.0f, 2.0f),
              DataTools::MiniGameVehicleModel(kCar, "zt_red", 1.0f, true),
              DataTools::MiniGameVehicleModel(kRival, "zt_blue", 1.0f, true),
              DataTools::MiniGameVehicleModel(kTurret, "zt_grey", 1.0f, false),
              DataTools::MiniGameGunModel(kGun), DataTools::MiniGameBulletModel(kShot, "zt_yellow"),
              DataTools::MiniGameObstacleModel(kRock), DataTools::MarkerModel()}) {
            Model* const cached = Cache(model);
            ASSERT_NE(cached, nullptr) << model.name;
            // Held for the whole test: the last gob of a model would
            // otherwise take it out of the cache, and an area loaded after
            // an earlier one's end would find nothing.
            cached->AddReference();
            m_held.push_back(cached);
        }
        CQVCArea::SetMiniGameFactory(&CQVMiniGame::Create);
    }

    void TearDown() override
    {
        m_area.reset();
        for (Model* const model : m_held) {
            model->ReleaseReference();
        }
        CQVCArea::SetMiniGameFactory(nullptr);
        for (std::int32_t index = 0; index < CQVMiniGameObjectTable::kSize; ++index) {
            EXPECT_EQ(GetMiniGameObjectTable().GetObject(index), nullptr) << index << " is still in the table";
        }
        SetExoResourceManager(nullptr);
        m_manager.reset();
        std::filesystem::remove_all(m_folder);
        GobTest::GobFixture::TearDown();
    }

    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / name, bytes, &error)) << error;
    }

    // The area's layout: one room, the tracks and the obstacles.
    void WriteLayout(std::vector<DataTools::LayoutPlacement> tracks = {{kTrack, 0, 0, 0}, {kEnemyTrack, 2, 0, 0}},
                     std::vector<DataTools::LayoutPlacement> obstacles = {})
    {
        DataTools::Layout layout;
        layout.rooms = {{"zt_amber", -5, -5, 0}};
        layout.tracks = std::move(tracks);
        layout.third = std::move(obstacles);
        WriteFile(std::string(kArea) + ".lyt", DataTools::BuildLayoutText(layout));
    }

    // Writes the block (and the default layout unless one was written) and
    // loads the area from a description that marks it a mini-game.
    bool LoadArea(const DataTools::MiniGameBlock& block, bool writeLayout = true)
    {
        if (writeLayout) {
            WriteLayout();
        }
        WriteFile(std::string(kArea) + ".are", DataTools::BuildMiniGameAreaFile(block));
        m_area.reset();
        // The folder's files are listed as it is added.
        m_manager->DeleteDirectorySource(CExoText("MGT:"));
        if (!m_manager->AddDirectorySource(CExoText("MGT:"))) {
            ADD_FAILURE() << "the test folder cannot be added";
            return false;
        }
        m_area = std::make_unique<CQVCArea>();
        CQVCAreaDescription description;
        description.resourceName = kArea;
        description.miniGame = 1;
        return m_area->LoadFromDescription(description);
    }

    CQVMiniGame& Game() const { return *m_area->GetMiniGame(); }
    CQVMiniPlayer& Player() const { return *Game().GetPlayer(); }

    // Frames of the area: the input's step, the player's move, the scene
    // and the controller.
    void RunFrames(int count, float seconds = 1.0f / 30.0f, const Vector& input = {})
    {
        for (int frame = 0; frame < count; ++frame) {
            if (m_area->GetMiniGame() != nullptr) {
                Game().ApplyMovementInput(input, seconds);
                Game().UpdatePlayerMovement(seconds);
            }
            Step(seconds);
        }
    }
    // The area's update of a frame, the frame's count moved on as its draw
    // would.
    void Step(float seconds) const
    {
        if (m_area->GetScene() != nullptr) {
            m_area->GetScene()->AdvanceFrameCount();
        }
        m_area->Update(seconds);
    }

    static constexpr const char* kFolder = "{kApplicationSupportFolderType}\\minigametest";
    std::filesystem::path m_folder;
    std::unique_ptr<CExoResourceManager> m_manager;
    std::unique_ptr<CQVCArea> m_area;
    std::vector<Model*> m_held;
};

} // namespace MiniGameTest
