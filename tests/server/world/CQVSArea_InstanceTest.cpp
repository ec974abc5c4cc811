// The area instance file: a module's objects and the area's state loaded as
// the area loads, and the saved file that keeps them through a save and a
// load.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datatools/DoorBuilder.h"
#include "datatools/GffBuilder.h"
#include "datatools/InstanceFileBuilder.h"
#include "datatools/ItemBuilder.h"
#include "datatools/PlaceableBuilder.h"
#include "datatools/TriggerBuilder.h"
#include "datatools/WalkmeshBuilder.h"
#include "datatools/WaypointBuilder.h"
#include "resources/CResGFF.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSAmbientSound.h"
#include "server/world/CQVSAreaMap.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"
#include "server/world/CQVSWaypoint.h"
#include "server/world/CResDZN.h"
#include "support/ScopedRules.h"
#include "support/TestWorld.h"

namespace {

using DataTools::InstanceFile;
using DataTools::WaypointTemplate;
using Zel::Test::Module;

// The resource type used both for the instance files the tests write and for those the area saves.
constexpr std::uint16_t kTypeGit = CQVSArea::kInstanceFileType;
// Differs from the heights given to the waypoints, so a test can tell a floor height from one
// copied out of the file.
constexpr float kDeckHeight = 1.5f;

// The in-game GUI director's cameras, as the client's link keeps them.
class CameraLink final : public CServerClientLink {
public:
    bool IsLoadingModule() const override { return false; }
    bool IsBlocking() const override { return false; }
    void ChangePauseBit(std::uint8_t, bool, const std::vector<ObjectId>&) override {}
    // Resets the list to blank cameras. It has to run before SetStaticCamera, which writes by
    // index without growing the list, and the count must not be negative.
    void SetStaticCameraCount(std::int32_t count) override { cameras.assign(static_cast<std::size_t>(count), {}); }
    void SetStaticCamera(std::int32_t index, const StaticCamera& camera) override
    {
        cameras[static_cast<std::size_t>(index)] = camera;
    }
    std::int32_t GetStaticCameraCount() const override { return static_cast<std::int32_t>(cameras.size()); }
    StaticCamera GetStaticCamera(std::int32_t index) const override { return cameras[static_cast<std::size_t>(index)]; }

    // Public so that tests can put cameras in beforehand and see whether a load replaced them.
    std::vector<StaticCamera> cameras;
};

// Leaving out the id gives an entry without an "ObjectId" field, as in a module's own file.
// Passing one imitates an entry from a saved game.
DataTools::GffStruct WaypointEntry(const char* tag, float x, float y, float z, ObjectId id = kInvalidObjectId)
{
    WaypointTemplate spec;
    spec.tag = tag;
    spec.position[0] = x;
    spec.position[1] = y;
    spec.position[2] = z;
    DataTools::GffStruct entry = DataTools::WaypointTemplateStruct(spec, 5);
    if (id != kInvalidObjectId) {
        entry.fields.push_back(DataTools::GffField::UInt32("ObjectId", id));
    }
    return entry;
}

// Tests load an area, change it, save it under another name, and load that file into an area
// object of its own after the old objects and module have gone. What is then found must have come
// from the file.
class CQVSAreaInstanceTest : public Zel::Test::TestWorldFixture {
protected:
    void SetUp() override
    {
        TestWorldFixture::SetUp();
        Zel::Test::WriteRuleTables(Folder());
        AddFile("tw_deck", CResDZN::kRoomType, DataTools::BuildRoomWalkmeshText(DataTools::FlatSquare(10), "tw_deck"));
        // A default module with one area and one room. Tests that need placed objects build it
        // again under the same name before loading.
        BuildModule(Module("tw_git").Area("tw_dock").Room("tw_deck", 0.0f, 0.0f, kDeckHeight));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        NewModule();
        // The server is given the address of a member of this fixture, so the link has to be
        // withdrawn before the fixture goes.
        SetServerClientLink(&m_link);
    }

    void TearDown() override
    {
        // Withdrawn first, so that nothing in the rest of the teardown can reach m_link through
        // the server.
        SetServerClientLink(nullptr);
        m_rules.reset();
        TestWorldFixture::TearDown();
    }

    // A module of its own, whose map has a grid of resolution 88.
    void NewModule()
    {
        // The assignment destroys the previous module and its map. References and pointers into
        // either end here, which is why tests fetch them again through the accessors.
        Server().GetCore()->module = std::make_unique<CQVSModule>();
        // A new module's map is initialized here by hand, because LoadInstances reads an instance
        // file without loading a module that could set up the grid.
        Map().Initialize(1, CQVSAreaMap::kMaxResolution, 0, 0, 0, 440, 256, 0.0f, 0.0f, 44.0f, 25.6f, 1);
    }

    CQVSModule& TheModule() { return *Server().GetModule(); }
    CQVSAreaMap& Map() { return TheModule().GetAreaMap(); }

    void WriteInstanceFile(const std::string& name, const InstanceFile& file)
    {
        AddFile(name, kTypeGit, DataTools::BuildInstanceFile(file));
    }

    // An area of the name, without a description of its own, read from
    // its instance file.
    std::unique_ptr<CQVSArea> LoadInstances(const char* name, std::int32_t fromSave, std::uint32_t flags = 0)
    {
        // This area has no rooms and therefore no floor, which affects the height at which
        // waypoints are set down.
        auto area = std::make_unique<CQVSArea>(CResName(name), 0, kInvalidObjectId);
        // The flags must be in place before the load, because they decide whether saved weather is
        // accepted.
        area->GetProperties().flags = flags;
        // A failed load is reported but the area is still returned, so callers need no null check.
        EXPECT_EQ(area->LoadInstanceFile(fromSave), 1) << name;
        return area;
    }

    // The area's instance file as a save writes it, put in the world's
    // folder under the name.
    std::vector<ObjectId> Save(CQVSArea& area, const char* name)
    {
        CResGFF file;
        // Receives the ids of the player characters met while building. These are left out of the
        // file and handed back to the caller.
        std::vector<ObjectId> players;
        EXPECT_EQ(area.BuildInstanceFile(file, players), 1);
        EXPECT_TRUE(file.SaveToFile(CExoText("WORLD:") + CExoText(name), kTypeGit));
        // Comes after the file is written, so that a load by this name can find it.
        ServeFolder();
        return players;
    }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    CameraLink m_link;
};

TEST_F(CQVSAreaInstanceTest, AModuleAreaLoadsItsWaypointsOntoTheFloor)
{
    // Replaces the module from SetUp with one that has a waypoint at height 0, below the deck.
    BuildModule(Module("tw_git")
                    .Area("tw_dock")
                    .Room("tw_deck", 0.0f, 0.0f, kDeckHeight)
                    .Object(DataTools::ModuleObjectKind::Waypoint, "WP_Pier", "", 3.0f, 4.0f, 0.0f, 90.0f));
    CQVSArea& dock = LoadArea("tw_dock");
    // The waypoint was placed as "WP_Pier" and is still found when asked for in lower case.
    const ObjectId id = TheModule().FindWaypointByTag("wp_pier");
    CQVSWaypoint* const pier = Server().FindWaypoint(id);
    ASSERT_NE(pier, nullptr);
    EXPECT_EQ(pier->LookUpArea(), &dock);
    // x and y come from the entry, while the height 0 gives way to the deck's 1.5.
    EXPECT_EQ(pier->GetPosition(), (Vector{3.0f, 4.0f, kDeckHeight})) << "set down on the floor";
    // A bearing of 90 degrees turns a waypoint towards +y, so bearings are counted from +x here.
    EXPECT_NEAR(pier->GetOrientation().y, 1.0f, 1e-6f);
    EXPECT_EQ(dock.GetObjectIds(), std::vector<ObjectId>{id});
}

// Carries sound, stealth values, cameras, weather, the explored map and waypoint variables through
// a save. Module, map and camera list are replaced in between, so leftovers cannot pass for loaded
// values.
TEST_F(CQVSAreaInstanceTest, ASavedAreaLoadsBackWithItsObjectsAndState)
{
    InstanceFile module;
    module.useTemplates = true;
    // The first waypoint's height of 9 is far from the floor, which gives the placement something
    // to correct.
    module.lists.push_back({"WaypointList", {WaypointEntry("wp_a", 2.0f, 2.0f, 9.0f), WaypointEntry("wp_b", 6.0f, 1.0f, 0.0f)}});
    // The values differ from one another, so two sound fields exchanged on the way would show up.
    module.sound = DataTools::AreaSoundValues{4000, 12, 13, 7, 5, 6, 60, 40};
    DataTools::AreaStateValues state;
    state.unescapable = 1;
    state.stealthXPMax = 300;
    state.stealthXPCurrent = 120;
    state.stealthXPLoss = 15;
    state.stealthXPEnabled = 1;
    state.transPendNextId = 7;
    state.sunFogColor = 0x102030;
    module.state = state;
    DataTools::InstanceCamera camera;
    camera.id = 4;
    camera.position[2] = 3.0f;
    camera.fieldOfView = 70.0f;
    // The second camera keeps its defaults. Its id reads back as -1, which shows that an unset
    // camera still takes its place in the list.
    module.cameras = {camera, DataTools::InstanceCamera{}};
    // Written over the module's own instance file, so it must happen before LoadArea reads that
    // file.
    WriteInstanceFile("tw_dock", module);

    CQVSArea& dock = LoadArea("tw_dock");
    ASSERT_EQ(dock.GetObjectIds().size(), 2u);
    EXPECT_EQ(dock.GetAmbientSound().musicDay, 12);
    EXPECT_EQ(dock.GetAmbientSound().ambientSndNitVol, 40);
    EXPECT_EQ(dock.IsUnescapable(), 1);
    EXPECT_EQ(dock.GetStealthXPCurrent(), 120u);
    EXPECT_EQ(dock.GetNextTransitionIdValue(), 7);
    EXPECT_EQ(dock.GetProperties().sunFogColor, 0x102030u);
    ASSERT_EQ(m_link.cameras.size(), 2u);
    EXPECT_EQ(m_link.cameras[0].id, 4);
    EXPECT_EQ(m_link.cameras[0].fieldOfView, 70.0f);
    EXPECT_EQ(m_link.cameras[1].id, -1);

    // Play on a little: the map is explored, the weather rolled, a
    // waypoint's variable set.
    Map().Reveal(2, 10.0f, 10.0f);
    std::int32_t words = 0;
    std::int32_t resolutionX = 0;
    std::int32_t resolutionY = 0;
    const std::uint32_t* bits = Map().GetBits(words, resolutionX, resolutionY);
    // GetBits returns a pointer into the map's own storage, which NewModule destroys. The words
    // are copied so they can be compared afterwards.
    const std::vector<std::uint32_t> explored(bits, bits + words);
    dock.SetRolledWeather(CQVSArea::kWeatherRain, 1);
    // The ids are remembered because the saved game must give the waypoints the same ones again.
    const ObjectId a = TheModule().FindWaypointByTag("wp_a");
    const ObjectId b = TheModule().FindWaypointByTag("wp_b");
    Server().FindWaypoint(b)->localVariables.SetInt("visits", 3);
    // Saved under a new name, so the module's original file stays as it was and cannot be mistaken
    // for the save.
    Save(dock, "tw_dock_saved");

    // A new game session: the old objects and map are gone.
    dock.DestroyAllObjects();
    // Brings a fresh map, so explored cells found later can only have come from the file.
    NewModule();
    m_link.cameras.clear();
    const std::unique_ptr<CQVSArea> copy = LoadInstances("tw_dock_saved", 1);
    EXPECT_EQ(copy->GetObjectIds(), (std::vector<ObjectId>{a, b})) << "ids and places kept";
    // The waypoint is set down again on loading, and without rooms the height becomes 0, whatever
    // was saved.
    EXPECT_EQ(Server().FindWaypoint(a)->GetPosition(), (Vector{2.0f, 2.0f, 0.0f})) << "no floor in this area";
    EXPECT_EQ(Server().FindWaypoint(b)->tag, CExoText("wp_b"));
    EXPECT_EQ(Server().FindWaypoint(b)->localVariables.GetInt("visits"), 3) << "the common block is read";
    EXPECT_EQ(copy->GetRolledWeather(), CQVSArea::kWeatherRain);
    EXPECT_EQ(copy->IsWeatherActive(), 1);
    EXPECT_EQ(copy->GetAmbientSound().musicBattle, 7);
    EXPECT_EQ(copy->GetAmbientSound().ambientSndDayVol, 60);
    EXPECT_EQ(copy->GetStealthXPMax(), 300u);
    EXPECT_EQ(copy->GetStealthXPLoss(), 15u);
    EXPECT_EQ(copy->IsStealthXPEnabled(), 1);
    // Fetched again because the earlier pointer belonged to the map that NewModule replaced.
    bits = Map().GetBits(words, resolutionX, resolutionY);
    EXPECT_EQ(std::vector<std::uint32_t>(bits, bits + words), explored);
    ASSERT_EQ(m_link.cameras.size(), 2u);
    EXPECT_EQ(m_link.cameras[0].position, (Vector{0.0f, 0.0f, 3.0f}));
}

// Checks template loading, trap registration, item contents and trigger outlines, then the same
// objects after a save. Two crates marked as remains show which remains the save keeps.
TEST_F(CQVSAreaInstanceTest, DoorsPlaceablesAndTriggersComeBackWithTheirTraps)
{
    using DataTools::ModuleObjectKind;
    constexpr std::uint16_t kTypeUtp = CQVSPlaceable::kTemplateResourceType;
    constexpr std::uint16_t kTypeUtd = 2042;
    constexpr std::uint16_t kTypeUtt = CQVSTrigger::kResourceType;
    constexpr std::uint16_t kTypeUti = 2025;
    // Trapped, like the gate and the mine below, so that the three kinds of object meet in one
    // list of trapped objects.
    AddFile("tw_box", kTypeUtp,
            DataTools::BuildPlaceableTemplate({.tag = "tw_box", .hasInventory = 1, .trapFlag = 1, .trapType = 1}));
    AddFile("tw_crate", kTypeUtp,
            DataTools::BuildPlaceableTemplate({.tag = "tw_crate", .hasInventory = 1, .contents = {"tw_rope"}}));
    AddFile("tw_rope", kTypeUti, DataTools::BuildItemTemplate({.baseItem = 0, .tag = "tw_rope"}));
    AddFile("tw_gate", kTypeUtd, DataTools::BuildDoorTemplate({.tag = "tw_gate", .trapFlag = 1, .trapType = 2}));
    // Type 2 is what makes this trigger a trap. The mark keeps the default type and must stay out
    // of the trapped list.
    DataTools::TriggerTemplate mine;
    mine.tag = "tw_mine";
    mine.type = 2;
    AddFile("tw_mine", kTypeUtt, DataTools::BuildTriggerTemplate(mine));
    DataTools::TriggerTemplate mark;
    mark.tag = "tw_mark";
    AddFile("tw_mark", kTypeUtt, DataTools::BuildTriggerTemplate(mark));
    // Seven objects are placed, but no file exists for "tw_nothing", so six remain. The corners
    // follow the last trigger and are offsets from its position.
    BuildModule(Module("tw_git")
                    .Area("tw_dock")
                    .Room("tw_deck", 0.0f, 0.0f, kDeckHeight)
                    .Object(ModuleObjectKind::Placeable, "tw_box", "tw_box", 2.0f, 3.0f, 0.0f, 90.0f)
                    .Object(ModuleObjectKind::Placeable, "tw_lost", "tw_nothing", 2.0f, 5.0f)
                    .Object(ModuleObjectKind::Placeable, "tw_crate", "tw_crate", 4.0f, 3.0f)
                    .Object(ModuleObjectKind::Placeable, "tw_empty", "tw_crate", 4.0f, 5.0f)
                    .Object(ModuleObjectKind::Door, "tw_gate", "tw_gate", 8.0f, 8.0f)
                    .Object(ModuleObjectKind::Trigger, "tw_mine", "tw_mine", 6.0f, 2.0f)
                    .Object(ModuleObjectKind::Trigger, "tw_mark", "tw_mark", 6.0f, 6.0f)
                    .Corner(-1.0f, -1.0f)
                    .Corner(-1.0f, 1.0f)
                    .Corner(1.0f, 1.0f)
                    .Corner(1.0f, -1.0f));

    CQVSArea& dock = LoadArea("tw_dock");
    ASSERT_EQ(dock.GetObjectIds().size(), 6u) << "the placeable of a missing template alone is dropped";
    // Objects sharing a tag are told apart by nth, counted from 0. The result is dereferenced
    // directly by the callers, so the tag has to exist.
    const auto find = [this](const char* tag, std::int32_t nth = 0) {
        return Server().FindServerObject(TheModule().GetObjectByTag(CExoText(tag), nth));
    };
    CQVSPlaceable* const box = find("tw_box")->AsServerPlaceable();
    CQVSDoor* const gate = find("tw_gate")->AsServerDoor();
    CQVSTrigger* const mineTrigger = find("tw_mine")->AsServerTrigger();
    CQVSTrigger* const markTrigger = find("tw_mark")->AsServerTrigger();
    ASSERT_TRUE(box != nullptr && gate != nullptr && mineTrigger != nullptr && markTrigger != nullptr);
    // Unlike a waypoint, a placeable keeps the height of its entry: it stays at 0 although the
    // deck lies at 1.5.
    EXPECT_EQ(box->GetPosition(), (Vector{2.0f, 3.0f, 0.0f}));
    EXPECT_NEAR(box->bearing, 1.5708f, 1e-4f);
    // For a placeable, bearing 0 faces +y, so 90 degrees, or 1.5708 radians, faces -x.
    EXPECT_NEAR(box->GetOrientation().x, -1.0f, 1e-4f) << "a quarter turn from +y";
    EXPECT_EQ(gate->GetPosition(), (Vector{8.0f, 8.0f, 0.0f}));
    EXPECT_EQ(mineTrigger->isTrap, 1);
    ASSERT_EQ(markTrigger->points.size(), 4u);
    // The third corner (1, 1) added to the trigger's position (6, 6) gives (7, 7).
    EXPECT_EQ(markTrigger->points[2], (Vector{7.0f, 7.0f, 0.0f}));
    EXPECT_EQ(markTrigger->ContainsPoint(Vector{6.5f, 6.5f, 0.0f}), 1);
    // The box was placed first but comes last here, because the list follows the order in which
    // kinds of object are loaded.
    const std::vector<ObjectId> trapped{gate->GetId(), mineTrigger->GetId(), box->GetId()};
    EXPECT_EQ(dock.GetTrappedObjects(), trapped) << "doors, then triggers, then placeables, in list order";

    // The crates become remains: the one that still holds the rope goes
    // with the game, the empty one does not.
    // Both crates carry their template's tag.
    CQVSPlaceable* const crate = find("tw_crate")->AsServerPlaceable();
    // This one was placed as "tw_empty" but bears the tag of its template, so it is found as the
    // second "tw_crate".
    CQVSPlaceable* const empty = find("tw_crate", 1)->AsServerPlaceable();
    ASSERT_TRUE(crate != nullptr && empty != nullptr && crate != empty);
    ASSERT_EQ(crate->GetItemRepository().GetCount(), 1);
    CQVSItem* const rope = crate->GetItemRepository().GetItemAt(0);
    crate->isCorpse = 1;
    empty->isCorpse = 1;
    // Each crate made its own rope from the template, so removing this one leaves the other crate
    // full.
    CQVSItem* const emptied = empty->GetItemRepository().GetItemAt(0);
    ASSERT_NE(emptied, nullptr);
    // Detached before deletion, so the crate's repository does not keep a pointer to a deleted
    // item.
    empty->DetachItem(emptied);
    delete emptied;
    // Taken while the objects are alive, with the emptied crate left out on purpose. The checks
    // after the load use these positions: 0 is the box, 1 the crate, 2 the gate and 4 the mark.
    const std::vector<ObjectId> ids{box->GetId(), crate->GetId(), gate->GetId(), mineTrigger->GetId(),
                                    markTrigger->GetId()};
    const ObjectId ropeId = rope->GetId();
    Save(dock, "tw_dock_saved");

    dock.DestroyAllObjects();
    // Destroying the crate also destroyed the rope in it, so the item counted after the load has
    // to be a new one made from the file.
    ASSERT_EQ(Server().FindServerObject(ropeId), nullptr);
    NewModule();
    const std::unique_ptr<CQVSArea> copy = LoadInstances("tw_dock_saved", 1);
    std::vector<ObjectId> loaded = copy->GetObjectIds();
    // Sorted on both sides because this check is about which objects return, not their order. The
    // trapped list is compared unsorted, since there the order counts.
    std::sort(loaded.begin(), loaded.end());
    std::vector<ObjectId> expected = ids;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(loaded, expected) << "ids kept, the empty remains left out";
    EXPECT_EQ(copy->GetTrappedObjects(), trapped);
    const CQVSPlaceable* const savedBox = Server().FindPlaceable(ids[0]);
    ASSERT_NE(savedBox, nullptr);
    EXPECT_EQ(savedBox->GetPosition(), (Vector{2.0f, 3.0f, 0.0f}));
    EXPECT_NEAR(savedBox->bearing, 1.5708f, 1e-4f);
    const CQVSPlaceable* const savedCrate = Server().FindPlaceable(ids[1]);
    ASSERT_NE(savedCrate, nullptr);
    EXPECT_EQ(savedCrate->isCorpse, 1);
    // The const_cast is needed because GetItemRepository cannot be called on a const placeable.
    // The repository is only counted, not changed.
    ASSERT_EQ(const_cast<CQVSPlaceable*>(savedCrate)->GetItemRepository().GetCount(), 1);
    EXPECT_EQ(Server().FindDoor(ids[2])->GetPosition(), (Vector{8.0f, 8.0f, 0.0f}));
    const CQVSTrigger* const savedMark = Server().FindTrigger(ids[4]);
    ASSERT_NE(savedMark, nullptr);
    // Corners are given as offsets when the module is built but held as area positions. After the
    // save they must be the same positions, not shifted a second time by (6, 6).
    const std::vector<Vector> outline{{5.0f, 5.0f, 0.0f}, {5.0f, 7.0f, 0.0f}, {7.0f, 7.0f, 0.0f}, {7.0f, 5.0f, 0.0f}};
    EXPECT_EQ(savedMark->points, outline);
    EXPECT_EQ(savedMark->tag, CExoText("tw_mark"));
}

// Three guards from one template take different roles: an ordinary one that must return, one
// steered by the player, and the player's own character. The last two must not be loaded back with
// the area.
TEST_F(CQVSAreaInstanceTest, CreaturesComeFromTheirTemplatesAndBackFromASave)
{
    using DataTools::ModuleObjectKind;
    DataTools::CreatureItems guard;
    guard.tag = "tw_guard";
    guard.statistics.isPC = 0;
    // One class entry, class 0 at level 2, which matches the total level of 2 checked after the
    // load.
    guard.statistics.classes = {{0, 2}};
    guard.statistics.hitPoints = 12;
    // Two scripts are named and the others left out, so that the "default" fallback can be checked
    // on the death script.
    guard.scripts = {{"ScriptHeartbeat", "tw_guard_hb"}, {"ScriptSpawn", "tw_guard_spawn"}};
    AddFile("tw_guard", CQVSCreature::kTemplateResourceType, DataTools::BuildCreatureItemsTemplate(guard));
    BuildModule(Module("tw_git")
                    .Area("tw_dock")
                    .Room("tw_deck", 0.0f, 0.0f, kDeckHeight)
                    .Object(ModuleObjectKind::Creature, "tw_guard", "tw_guard", 3.0f, 4.0f, 0.0f, 90.0f)
                    .Object(ModuleObjectKind::Creature, "tw_ghost", "tw_nobody", 6.0f, 6.0f, 0.0f)
                    .Object(ModuleObjectKind::Creature, "tw_guard", "tw_guard", 7.0f, 2.0f, 0.0f)
                    .Object(ModuleObjectKind::Creature, "tw_guard", "tw_guard", 8.0f, 2.0f, 0.0f));

    CQVSArea& dock = LoadArea("tw_dock");
    ASSERT_EQ(dock.GetObjectIds().size(), 3u) << "the creature of a missing template alone is dropped";
    // All three guards share a tag, so they are told apart by placing order. The ghost has no
    // template and does not take up a number.
    const auto guardAt = [this](std::int32_t nth) {
        return Server().FindCreature(TheModule().GetObjectByTag(CExoText("tw_guard"), nth));
    };
    CQVSCreature* const sentry = guardAt(0);
    CQVSCreature* const steered = guardAt(1);
    CQVSCreature* const hero = guardAt(2);
    ASSERT_TRUE(sentry != nullptr && steered != nullptr && hero != nullptr);
    EXPECT_EQ(sentry->LookUpArea(), &dock);
    EXPECT_NEAR(sentry->GetPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(sentry->GetPosition().y, 4.0f, 1e-4f);
    EXPECT_NEAR(sentry->GetOrientation().y, 1.0f, 1e-6f) << "facing the entry's bearing";
    EXPECT_STREQ(sentry->scriptHeartbeat.GetChars(), "tw_guard_hb");
    EXPECT_STREQ(sentry->scriptSpawn.GetChars(), "tw_guard_spawn");
    EXPECT_STREQ(sentry->scriptDeath.GetChars(), "default") << "a script the template leaves out";
    // A reference to the AI master's own list, not a copy. The last check of the test reads
    // through it again and so sees the list as it stands after the load.
    const std::vector<ObjectId>& idle = Server().GetAIMaster()->GetLevelObjects(0);
    EXPECT_NE(std::find(idle.begin(), idle.end(), sentry->GetId()), idle.end()) << "it ticks with the AI";

    // Played on: it has spawned, turned and learnt something; one guard is
    // steered by the player, one is the player's own character.
    sentry->spawnScriptFired = 1;
    // Turned from +y to -x, so the facing found later can be told from the one the module gave.
    sentry->SetOrientation(Vector{-1.0f, 0.0f, 0.0f});
    sentry->localVariables.SetInt("rounds", 4);
    // No longer the template's script. Finding this name after the load shows that the creature
    // was read from the save and not made afresh from its template.
    sentry->scriptHeartbeat = "tw_guard_hb2";
    // Keeps this guard out of the saved area, but also out of the returned player list, which
    // names just the hero.
    steered->playerControlled = 1;
    hero->SetPlayerCharacter(1);
    const ObjectId id = sentry->GetId();
    const Vector position = sentry->GetPosition();
    const std::vector<ObjectId> players = Save(dock, "tw_dock_saved");
    EXPECT_EQ(players, std::vector<ObjectId>{hero->GetId()}) << "the player's character is saved apart";

    dock.DestroyAllObjects();
    ASSERT_EQ(Server().FindCreature(id), nullptr);
    NewModule();
    const std::unique_ptr<CQVSArea> copy = LoadInstances("tw_dock_saved", 1);
    // Compares the whole list, so it proves at once that the id was kept and that the other two
    // guards are absent.
    ASSERT_EQ(copy->GetObjectIds(), std::vector<ObjectId>{id}) << "only the guard no player steers";
    CQVSCreature* const saved = Server().FindCreature(id);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->LookUpArea(), copy.get());
    EXPECT_EQ(saved->GetPosition(), position);
    EXPECT_NEAR(saved->GetOrientation().x, -1.0f, 1e-6f);
    EXPECT_EQ(saved->tag, CExoText("tw_guard"));
    EXPECT_EQ(TheModule().GetObjectByTag(CExoText("tw_guard"), 0), id);
    EXPECT_STREQ(saved->scriptHeartbeat.GetChars(), "tw_guard_hb2");
    EXPECT_STREQ(saved->scriptSpawn.GetChars(), "tw_guard_spawn");
    EXPECT_EQ(saved->spawnScriptFired, 1) << "its spawn script does not run again";
    EXPECT_EQ(saved->localVariables.GetInt("rounds"), 4) << "its common saved state";
    EXPECT_EQ(saved->GetStatistics().GetTotalLevel(0), 2);
    EXPECT_NE(std::find(idle.begin(), idle.end(), id), idle.end());
}

// Creatures, placeables and doors keep the template they were made from
// (their file's own "TemplateResRef", else the name it was read by) through
// a save; a save made before they kept it loads them without one.
TEST_F(CQVSAreaInstanceTest, ObjectsKeepTheTemplateTheyWereMadeFromThroughASave)
{
    using DataTools::GffField;
    using DataTools::ModuleObjectKind;
    constexpr std::uint16_t kTypeUtp = CQVSPlaceable::kTemplateResourceType;
    constexpr std::uint16_t kTypeUtd = 2042;
    // The tag differs from the file name "tw_sentry", so a template name wrongly taken from the
    // tag would be noticed. The barrel and the gate are set up the same way.
    DataTools::CreatureItems sentry;
    sentry.tag = "tw_guard";
    sentry.statistics.isPC = 0;
    sentry.statistics.classes = {{0, 1}};
    sentry.statistics.hitPoints = 8;
    AddFile("tw_sentry", CQVSCreature::kTemplateResourceType, DataTools::BuildCreatureItemsTemplate(sentry));
    AddFile("tw_cask", kTypeUtp, DataTools::BuildPlaceableTemplate({.tag = "tw_barrel"}));
    // The file is named "tw_keg" but contains "tw_keg_oak" in its own field. The field must win
    // over the name the file was read by.
    DataTools::GffStruct named = DataTools::PlaceableTemplateStruct({.tag = "tw_keg"});
    named.fields.push_back(GffField::ResName("TemplateResRef", "tw_keg_oak"));
    AddFile("tw_keg", kTypeUtp, DataTools::BuildGff("UTP ", named));
    AddFile("tw_portal", kTypeUtd, DataTools::BuildDoorTemplate({.tag = "tw_gate"}));
    BuildModule(Module("tw_git")
                    .Area("tw_dock")
                    .Room("tw_deck", 0.0f, 0.0f, kDeckHeight)
                    .Object(ModuleObjectKind::Creature, "tw_guard", "tw_sentry", 3.0f, 4.0f)
                    .Object(ModuleObjectKind::Placeable, "tw_barrel", "tw_cask", 2.0f, 3.0f)
                    .Object(ModuleObjectKind::Placeable, "tw_keg", "tw_keg", 2.0f, 6.0f)
                    .Object(ModuleObjectKind::Door, "tw_gate", "tw_portal", 8.0f, 8.0f));
    // A missing object gives a text of its own, because an empty name is a valid result for the
    // old entries at the end and the two must not be confused.
    const auto templateOf = [this](const char* tag) -> std::string {
        CQVSObject* const object = Server().FindServerObject(TheModule().GetObjectByTag(CExoText(tag), 0));
        if (object == nullptr) {
            return "<no object>";
        }
        if (const CQVSCreature* const creature = object->AsServerCreature()) {
            return creature->templateResRef.GetCString();
        }
        if (const CQVSPlaceable* const placeable = object->AsServerPlaceable()) {
            return placeable->templateResRef.GetCString();
        }
        // Whatever is neither creature nor placeable is taken to be a door, so the lambda may be
        // used just for tags of these three kinds.
        return object->AsServerDoor()->templateResRef.GetCString();
    };
    const std::pair<const char*, const char*> expected[] = {
        {"tw_guard", "tw_sentry"}, {"tw_barrel", "tw_cask"}, {"tw_keg", "tw_keg_oak"}, {"tw_gate", "tw_portal"}};

    CQVSArea& dock = LoadArea("tw_dock");
    ASSERT_EQ(dock.GetObjectIds().size(), 4u);
    for (const auto& [tag, name] : expected)
        EXPECT_EQ(templateOf(tag), name) << tag;
    // The same expectations are run before and after the save, so a name lost while loading the
    // module is not blamed on the save.
    Save(dock, "tw_dock_saved");
    dock.DestroyAllObjects();
    NewModule();
    const std::unique_ptr<CQVSArea> copy = LoadInstances("tw_dock_saved", 1);
    ASSERT_EQ(copy->GetObjectIds().size(), 4u);
    for (const auto& [tag, name] : expected)
        EXPECT_EQ(templateOf(tag), name) << tag << " through the save";
    // Clears the loaded objects, so that the old entries below are looked up among their own
    // objects.
    copy->DestroyAllObjects();

    // A saved game's entries from before: whole objects without the field.
    DataTools::GffStruct oldCreature{4, {GffField::Text("Tag", "tw_old_guard"), GffField::UInt32("ObjectId", 900)}};
    DataTools::AddCreatureStatistics(oldCreature, sentry.statistics);
    DataTools::GffStruct oldPlaceable = DataTools::PlaceableTemplateStruct({.tag = "tw_old_barrel"});
    oldPlaceable.id = 9;
    // With an id of its own the entry looks like one from a save. The template struct is used
    // without adding "TemplateResRef", unlike the keg's above.
    oldPlaceable.fields.push_back(GffField::UInt32("ObjectId", 901));
    DataTools::GffStruct oldDoor = DataTools::DoorTemplateStruct({.tag = "tw_old_gate"});
    oldDoor.id = 8;
    oldDoor.fields.push_back(GffField::UInt32("ObjectId", 902));
    InstanceFile old;
    old.lists = {{"Creature List", {oldCreature}}, {"Door List", {oldDoor}}, {"Placeable List", {oldPlaceable}}};
    WriteInstanceFile("tw_dock_old", old);
    NewModule();
    const std::unique_ptr<CQVSArea> oldArea = LoadInstances("tw_dock_old", 1);
    EXPECT_EQ(oldArea->GetObjectIds().size(), 3u) << "every object loads";
    // An empty name, not "<no object>", proves that the object exists and simply has no known
    // template.
    for (const char* tag : {"tw_old_guard", "tw_old_barrel", "tw_old_gate"})
        EXPECT_EQ(templateOf(tag), "") << tag;
}

// Loads one file three ways. The outcome depends on the area's flags and on whether the load
// counts as a saved game, since the file itself does not change.
TEST_F(CQVSAreaInstanceTest, ASavedGameReadsItsWeatherUnlessTheAreaHasNone)
{
    InstanceFile saved;
    saved.currentWeather = CQVSArea::kWeatherRain;
    saved.weatherStarted = 1;
    WriteInstanceFile("tw_wet", saved);
    const std::unique_ptr<CQVSArea> wet = LoadInstances("tw_wet", 1);
    EXPECT_EQ(wet->GetRolledWeather(), CQVSArea::kWeatherRain);
    EXPECT_EQ(wet->IsWeatherActive(), 1);
    // The third argument sets the area's flags to 1, and with that the saved rain is ignored.
    const std::unique_ptr<CQVSArea> dry = LoadInstances("tw_wet", 1, 1);
    EXPECT_EQ(dry->GetRolledWeather(), CQVSArea::kWeatherNone);
    EXPECT_EQ(dry->IsWeatherActive(), 0);
    // The file still contains rain, but a load that is not from a save does not take it over.
    const std::unique_ptr<CQVSArea> fresh = LoadInstances("tw_wet", 0);
    EXPECT_EQ(fresh->GetRolledWeather(), 0) << "a module's file carries no weather";
}

// A saved entry claims the id of a creature that is still alive. The creature must keep it, and
// the waypoint must load all the same under another id.
TEST_F(CQVSAreaInstanceTest, AnIdHeldByALiveObjectIsNeverTakenFromIt)
{
    CQVSArea& yard = MakeArea();
    // Stands in a separate area, so ids have to be unique across the server and not just within
    // the area being loaded.
    CQVSCreature& keeper = Place<CQVSCreature>(yard, Vector{1.0f, 1.0f, 0.0f});
    InstanceFile saved;
    saved.lists.push_back({"WaypointList", {WaypointEntry("wp_clash", 5.0f, 5.0f, 0.0f, keeper.GetId())}});
    WriteInstanceFile("tw_clash", saved);
    const std::unique_ptr<CQVSArea> area = LoadInstances("tw_clash", 1);
    EXPECT_EQ(Server().FindCreature(keeper.GetId()), &keeper);
    const ObjectId id = TheModule().FindWaypointByTag("wp_clash");
    EXPECT_NE(id, keeper.GetId());
    EXPECT_NE(Server().FindWaypoint(id), nullptr);
}

TEST_F(CQVSAreaInstanceTest, CamerasLoadUpToFifty)
{
    // The limit itself and one more: 50 cameras are taken, while 51 are refused as a whole and not
    // cut down to 50.
    for (const std::size_t count : {std::size_t{50}, std::size_t{51}}) {
        InstanceFile file;
        file.cameras.resize(count);
        const std::string name = "tw_cams" + std::to_string(count);
        WriteInstanceFile(name, file);
        // One camera is put in first. With 51 in the file the count stays at 1, which shows that
        // the link was left alone and not emptied.
        m_link.cameras.assign(1, StaticCamera{});
        // The returned area is dropped at once, which is fine here because the cameras live in the
        // link.
        LoadInstances(name.c_str(), 0);
        EXPECT_EQ(m_link.cameras.size(), count == 50 ? 50u : 1u) << count;
    }
}

TEST_F(CQVSAreaInstanceTest, TheMapGridIsTakenOnlyWhenItFits)
{
    std::int32_t words = 0;
    std::int32_t resolutionX = 0;
    std::int32_t resolutionY = 0;
    Map().GetBits(words, resolutionX, resolutionY);
    // The cases below are written for a grid of 88, so the test stops if the fixture's map is set
    // up differently.
    ASSERT_EQ(resolutionX, 88);
    // Every bit is set, so once the grid is taken over, any point on it must count as explored.
    const std::vector<std::uint32_t> full(static_cast<std::size_t>(words), 0xFFFFFFFFu);
    const std::string data = DataTools::AreaMapWords(full);
    // The claimed size is kept apart from the data, so that a case can make the two disagree.
    struct Case {
        const char* what;
        std::int32_t resolutionX;
        std::uint32_t claimedSize;
        std::string data;
        bool applied;
    };
    // The actual length of the data decides, not the size claimed beside it: four times the true
    // size is still accepted. One word less, one stray byte more or a different resolution is
    // refused.
    const Case cases[] = {
        {"the grid's own size", 88, static_cast<std::uint32_t>(data.size()), data, true},
        {"a size claimed beyond the data", 88, static_cast<std::uint32_t>(data.size()) * 4, data, true},
        {"another resolution", 40, static_cast<std::uint32_t>(data.size()), data, false},
        {"a word short", 88, static_cast<std::uint32_t>(data.size()), data.substr(4), false},
        {"a part word over", 88, static_cast<std::uint32_t>(data.size()), data + "x", false},
    };
    int number = 0;
    for (const Case& c : cases) {
        // Gives each case an unexplored map. Otherwise the cells revealed by an accepted case
        // would make a refused one look accepted.
        NewModule();
        InstanceFile file;
        file.areaMap = DataTools::InstanceAreaMap{c.resolutionX, resolutionY, c.claimedSize, c.data};
        // The running number gives each case a file name of its own, so no case can read the grid
        // of an earlier one.
        const std::string name = "tw_map" + std::to_string(++number);
        WriteInstanceFile(name, file);
        LoadInstances(name.c_str(), 1);
        // A single point is enough, because the grid is either taken as a whole or not at all: the
        // data sets all its bits, and the new map starts with none explored.
        EXPECT_EQ(Map().IsExplored(20.0f, 10.0f), c.applied ? 1 : 0) << c.what;
    }
}

} // namespace
