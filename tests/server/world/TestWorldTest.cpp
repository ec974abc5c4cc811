/*
 * Checks the tools that other world tests build on, from a module description to the files and
 * objects it turns into. The fixture tests build a module and read it back through the resource
 * classes, or make an area and place objects in it. The description tests need no world: they hand
 * text to the parser and compare either the error message or the filled structure. The mini-game
 * test goes one step further and passes the parsed module to the file builder, then searches the
 * built bytes.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "resources/CResName.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"

namespace {

using Zel::Test::Module;
using Zel::Test::TestWorldFixture;

// Resource type numbers. The first two go to CResGFF with a four-character file type, padded with
// a space, and the last two sort the built files further down.
constexpr std::uint16_t kTypeIfo = 2014;
constexpr std::uint16_t kTypeGit = 2023;
constexpr std::uint16_t kTypeAre = 2012;
constexpr std::uint16_t kTypeLyt = 3000;

class TestWorldTest : public TestWorldFixture {};

TEST_F(TestWorldTest, TheModuleFolderIsServedByTheResourceManager)
{
    BuildModule(Module("tw_test")
                    .Area("tw_yard")
                    .Room("tw_yard01")
                    .Placeable("tw_barrel", "tw_barrel", 3.0f, 4.0f)
                    .Creature("tw_keeper", "tw_keeper", 6.0f, 1.0f));

    CResGFF info(kTypeIfo, "IFO ", CResName("module"));
    CResGFFStruct root;
    ASSERT_TRUE(info.GetRootStruct(root));
    bool found = false;
    // The fallback passed last is empty and so differs from the expected name, which means a
    // missing field fails here although found is not looked at.
    EXPECT_EQ(info.ReadResName(root, "Mod_Entry_Area", found, CResName()), CResName("tw_yard"));

    CResGFF instances(kTypeGit, "GIT ", CResName("tw_yard"));
    ASSERT_TRUE(instances.GetRootStruct(root));
    CResGFFList placeables;
    ASSERT_TRUE(instances.ReadList(placeables, root, "Placeable List"));
    ASSERT_EQ(instances.GetListSize(placeables), 1u);
    CResGFFStruct barrel;
    ASSERT_TRUE(instances.GetListItem(barrel, placeables, 0));
    EXPECT_EQ(instances.ReadText(barrel, "Tag", found, CExoText()), CExoText("tw_barrel"));
    EXPECT_EQ(instances.ReadFloat(barrel, "X", found, 0.0f), 3.0f);
}

TEST_F(TestWorldTest, TestsPlaceObjectsInAnArea)
{
    CQVSArea& yard = MakeArea();
    CQVSCreature& keeper = Place<CQVSCreature>(yard, Vector{6.0f, 1.0f, 0.0f});
    // Placed second but expected first in the id list below, so a test must not take the list to
    // run from the first placed object to the last.
    CQVSItem& lamp = Place<CQVSItem>(yard, Vector{2.0f, 1.0f, 0.0f});
    EXPECT_EQ(keeper.LookUpArea(), &yard);
    EXPECT_EQ(yard.GetObjectIds(), (std::vector<ObjectId>{lamp.GetId(), keeper.GetId()}));
    // Starts out invalid so that a call which answers 1 without filling in the id is still caught.
    ObjectId first = kInvalidObjectId;
    ASSERT_EQ(yard.GetFirstObjectId(first), 1);
    EXPECT_EQ(first, lamp.GetId());
}

TEST(ModuleDescriptionTest, TheTextFormNamesTheLineOfAMistake)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"module m\narea a\nplaceable p t 1 2\n", "line 3"},
        {"module m\nplaceable p t 1 2 3\n", "line 2"},
        {"module m\narea a\nstatue s t 1 2 3\n", "line 3: unknown statement \"statue\""},
        {"area a\n", "a module needs a name"},
        {"module m\narea a\nplaceable p t 1 2 3\nlink 2 wp m2\n", "line 4: link follows a door"},
        {"module m\narea a\nracer lane car\n", "line 3: racer needs a minigame statement above it"},
        {"module m\narea a\nminigame 1\nset Near_Clip double 0.5\n", "line 4: set needs"},
        {"module m\narea a\nminigame 1\nset Hit_Points byte 300\n", "line 4: set needs"},
        {"module m\narea a\nminigame 1\nguns 0 gun shot 10 1.5 0.3 40 2\n", "line 4: guns needs a racer"},
        {"module m\narea a\nminigame 1\nevent OnCreate s\n", "line 4: event needs a racer"},
        {"module m\narea a\ntrack lane 1 2\n", "line 3: track needs"},
        {"module m\narea a\ncamera 1 0 0 0 90 80\n", "line 3: camera needs"},
    };
    for (const Case& c : cases) {
        DataTools::ModuleDescription module;
        std::string error;
        EXPECT_FALSE(DataTools::ParseModuleDescription(c.text, module, &error)) << c.text;
        // Only a part of the message has to match, so the rest of its wording may change without
        // touching the table.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    DataTools::ModuleDescription module;
    ASSERT_TRUE(DataTools::ParseModuleDescription(
        "module m \"The M\"  # a comment\narea a\nroom r 1 2 3\ndoor d t 1 2 3 90\nlink 2 wp_out m2\n"
        "camera 7 1 2 3 180 80 1.5 40\n",
        module, nullptr));
    EXPECT_EQ(module.displayName, "The M");
    EXPECT_EQ(module.areas[0].objects[0].bearing, 90.0f);
    // The link statement has no door name of its own; it fills in the door on the line above it.
    EXPECT_EQ(module.areas[0].objects[0].linkedToFlags, 2);
    EXPECT_EQ(module.areas[0].objects[0].linkedTo, "wp_out");
    EXPECT_EQ(module.areas[0].objects[0].linkedToModule, "m2");
    EXPECT_EQ(module.areas[0].rooms[0].name, "r");
    ASSERT_EQ(module.areas[0].cameras.size(), 1u);
    const DataTools::InstanceCamera& camera = module.areas[0].cameras[0];
    EXPECT_EQ(camera.id, 7);
    // The quaternion keeps its scalar first and z last: a turn of 180 degrees gives cos 90 = 0 and
    // sin 90 = 1. Float rounding leaves the cosine just off zero, hence the tolerance.
    EXPECT_NEAR(camera.orientation[0], 0.0f, 1e-6f) << "half of a turn of 180 degrees about the vertical";
    EXPECT_NEAR(camera.orientation[3], 1.0f, 1e-6f);
    EXPECT_EQ(camera.pitch, 80.0f);
    EXPECT_EQ(camera.height, 1.5f);
    EXPECT_EQ(camera.fieldOfView, 40.0f);
    // The camera statement ends at its eighth number, 40, so the microphone range keeps its
    // default.
    EXPECT_EQ(camera.micRange, 0.0f);
}

// The mini-game statements fill the area's block: its own fields before a
// racer, then the racer's and each rival's fields, gun banks and scripts,
// an obstacle's scripts by its model; the layout places the tracks and the
// obstacles.
TEST(ModuleDescriptionTest, TheMiniGameStatementsFillTheBlockAndTheLayout)
{
    DataTools::ModuleDescription module;
    std::string error;
    ASSERT_TRUE(DataTools::ParseModuleDescription("module m\narea a\nminigame 1\nset Near_Clip float 0.5\n"
                                                  "racer lane car hull\nset Hit_Points dword 100\n"
                                                  "guns 0 gun shot 10 1.5 0.3 40 2\nevent OnFire fired\n"
                                                  "rival lane2 cutter\nset Num_Loops int -1\n"
                                                  "track lane 0 0 0\ntrack lane2 0 15 0\n"
                                                  "obstacle buoy 5 20 0\nevent OnHitBullet rang\n",
                                                  module, &error))
        << error;
    const DataTools::ModuleArea& area = module.areas[0];
    // Must stop the test when empty, because dereferencing an empty optional is undefined.
    ASSERT_TRUE(area.miniGame.has_value());
    const DataTools::MiniGameBlock& block = *area.miniGame;
    EXPECT_EQ(block.type, 1u);
    ASSERT_EQ(block.fields.size(), 1u);
    EXPECT_EQ(block.fields[0].label, "Near_Clip");
    EXPECT_EQ(block.player.track, "lane");
    EXPECT_EQ(block.player.models, (std::vector<std::pair<std::string, std::uint8_t>>{{"car", 1}, {"hull", 1}}));
    ASSERT_EQ(block.player.fields.size(), 1u);
    EXPECT_EQ(block.player.fields[0].label, "Hit_Points");
    EXPECT_EQ(block.player.gunBanks.size(), 1u);
    EXPECT_EQ(block.player.scripts, (std::vector<std::pair<std::string, std::string>>{{"OnFire", "fired"}}));
    ASSERT_EQ(block.enemies.size(), 1u);
    EXPECT_EQ(block.enemies[0].track, "lane2");
    ASSERT_EQ(block.enemies[0].fields.size(), 1u);
    // The set statement after the rival line goes to the rival, while the player keeps the single
    // field it was given earlier.
    EXPECT_EQ(block.enemies[0].fields[0].label, "Num_Loops");
    ASSERT_EQ(block.obstacles.size(), 1u);
    EXPECT_EQ(block.obstacles[0].first, "buoy");
    EXPECT_EQ(block.obstacles[0].second, (std::vector<std::pair<std::string, std::string>>{{"OnHitBullet", "rang"}}));
    ASSERT_EQ(area.tracks.size(), 2u);
    EXPECT_EQ(area.tracks[1].y, 15.0f);
    ASSERT_EQ(area.obstacles.size(), 1u);

    std::string are;
    std::string layout;
    for (const DataTools::ArchiveEntry& entry : DataTools::BuildModuleFiles(module)) {
        (entry.type == kTypeAre ? are : entry.type == kTypeLyt ? layout : error) = entry.data;
    }
    EXPECT_NE(are.find("MiniGame"), std::string::npos) << "the area file holds the block";
    EXPECT_NE(layout.find("trackcount 2"), std::string::npos) << layout;
    EXPECT_NE(layout.find("obstaclecount 1"), std::string::npos) << layout;
}

} // namespace
