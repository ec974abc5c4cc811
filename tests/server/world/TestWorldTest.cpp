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

constexpr std::uint16_t kTypeIfo = 2014;
constexpr std::uint16_t kTypeGit = 2023;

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
    CQVSItem& lamp = Place<CQVSItem>(yard, Vector{2.0f, 1.0f, 0.0f});
    EXPECT_EQ(keeper.LookUpArea(), &yard);
    EXPECT_EQ(yard.GetObjectIds(), (std::vector<ObjectId>{lamp.GetId(), keeper.GetId()}));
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
    };
    for (const Case& c : cases) {
        DataTools::ModuleDescription module;
        std::string error;
        EXPECT_FALSE(DataTools::ParseModuleDescription(c.text, module, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    DataTools::ModuleDescription module;
    ASSERT_TRUE(DataTools::ParseModuleDescription(
        "module m \"The M\"  # a comment\narea a\nroom r 1 2 3\ndoor d t 1 2 3 90\nlink 2 wp_out m2\n", module,
        nullptr));
    EXPECT_EQ(module.displayName, "The M");
    EXPECT_EQ(module.areas[0].objects[0].bearing, 90.0f);
    EXPECT_EQ(module.areas[0].objects[0].linkedToFlags, 2);
    EXPECT_EQ(module.areas[0].objects[0].linkedTo, "wp_out");
    EXPECT_EQ(module.areas[0].objects[0].linkedToModule, "m2");
    EXPECT_EQ(module.areas[0].rooms[0].name, "r");
}

} // namespace
