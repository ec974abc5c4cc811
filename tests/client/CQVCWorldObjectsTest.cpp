// The client's copies of world objects: the models their table rows name,
// with what a bad row, a bad name or a missing model leaves (no model, a
// warning naming the object by its tag and template), the creature's camera
// distance and height with their defaults, the placeable's light, the door's
// state, and the area's rooms and light.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCModule.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "server/world/CQVSDoor.h"
#include "client/CQVCItem.h"
#include "client/CQVCPlaceable.h"
#include "render/scene/SceneTreeNode.h"
#include "datatools/BinaryModelWriter.h"
#include "datatools/RuleTableSet.h"
#include "game/CGameObjectTable.h"
#include "render/models/ModelTestSupport.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/Scene.h"
#include "server/app/ServerCoreFixture.h"
#include "support/ScopedRules.h"
#include "support/ManualTimeSource.h"
#include "support/WarningsLog.h"

namespace {

using DataTools::SetCells;

constexpr std::int32_t kStandAnimation = 10000;
constexpr std::int32_t kWalkAnimation = 10004;

constexpr const char* kModels[] = {"zt_body", "zt_box", "zt_gate", "fx_placeable01", "zt_amber", "zt_cobalt", "zt_marker"};

class ClientWorldObjectsTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::TwoDATable& appearance = set.tables["appearance"].table;
        appearance.rows.clear();
        // Row 0 good; then a missing model, a cell that is no resource name,
        // a model that does not exist, and camera values out of range.
        SetCells(appearance, 0, {{"ModelName", "zt_body"}, {"HEIGHT", "1.6"}, {"CameraHeightOffset", "0.2"},
                                 {"CameraDistance", "6.5"}});
        SetCells(appearance, 1, {{"HEIGHT", "1.2"}});
        SetCells(appearance, 2, {{"ModelName", "..\\zt_body"}});
        SetCells(appearance, 3, {{"ModelName", "zt_nobody"}});
        SetCells(appearance, 4, {{"ModelName", "zt_body"}, {"HEIGHT", "-2"}, {"CameraDistance", "-3"}});
        SetCells(appearance, 5, {{"ModelName", "zt_body"}, {"HEIGHT", "1e30"}, {"CameraDistance", "1e30"}});
        SetCells(appearance, 6, {{"ModelName", "zt_body"}, {"HEIGHT", "nan"}, {"CameraDistance", "nan"}});
        DataTools::TwoDATable& placeables = set.tables["placeables"].table;
        placeables.rows.clear();
        SetCells(placeables, 0, {{"ModelName", "zt_box"}, {"HitCheck", "1"}, {"NonCull", "1"}});
        SetCells(placeables, 1, {{"LightColor", "1"}});
        DataTools::TwoDATable& colours = set.tables["lightcolor"].table;
        SetCells(colours, 1, {{"RED", "1.0"}, {"GREEN", "0.5"}, {"BLUE", "2.0"}});
        SetCells(set.tables["genericdoors"].table, 0, {{"ModelName", "zt_gate"}});
        Zel::Test::WriteRuleTables(m_folder / "tables", set);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:tables"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();

        for (const char* name : {"zt_body", "zt_box", "zt_gate"})
            ASSERT_NE(ModelTest::Load(DataTools::WriteBinaryModel(DataTools::CubeModel(name))), nullptr);
        DataTools::ModelSpec light = DataTools::CubeModel("fx_placeable01");
        DataTools::ModelNodeSpec lamp;
        lamp.type = DataTools::kModelNodeLight;
        lamp.name = "placeablelight";
        light.nodes[0].children.push_back(static_cast<int>(light.nodes.size()));
        light.nodes.push_back(lamp);
        ASSERT_NE(ModelTest::Load(DataTools::WriteBinaryModel(light)), nullptr);
        for (const DataTools::ModelSpec& room :
             {DataTools::MarkerModel(), DataTools::AmberRoomModel(), DataTools::CobaltRoomModel()})
            ASSERT_NE(ModelTest::Load(DataTools::WriteBinaryModel(room)), nullptr);
        m_scene.reset(Scene::New("zt_objects"));
    }

    void TearDown() override
    {
        m_objects.clear();
        m_scene.reset();
        for (const char* name : kModels)
            ModelTest::Release(FindCachedModel(name));
        m_rules.reset();
        ServerCoreFixture::TearDown();
    }

    template <typename Object>
    Object& Make()
    {
        auto object = std::make_unique<Object>();
        object->SetObjectId(kClientObjectIdBit | static_cast<ObjectId>(m_objects.size() + 1));
        object->AttachToScene(m_scene.get());
        Object& made = *object;
        m_objects.push_back(std::move(object));
        return made;
    }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<Scene> m_scene;
    std::vector<std::unique_ptr<CQVCObject>> m_objects;
};

TEST_F(ClientWorldObjectsTest, ACreatureWearsItsAppearanceRowsModelAndKeepsItsCameraPlace)
{
    struct Case {
        std::uint16_t row;
        bool model;
        float distance;
        float height;
        const char* warning;
    };
    const Case cases[] = {
        {0, true, 6.5f, 1.8f, nullptr},
        {1, false, 8.0f, 1.5f, "the appearance row 1 names no model"},
        {2, false, 6.5f, 1.5f, "has no usable model name \"..\\zt_body\""},
        {3, false, 6.5f, 1.5f, "the model \"zt_nobody\" cannot be loaded"},
        {4, true, CQVCCreature::kDefaultCameraDistance, CQVCCreature::kDefaultCameraHeight, nullptr},
        {5, true, CQVCCreature::kDefaultCameraDistance, CQVCCreature::kDefaultCameraHeight, nullptr},
        {6, true, CQVCCreature::kDefaultCameraDistance, CQVCCreature::kDefaultCameraHeight, nullptr},
        {200, false, 8.0f, 1.5f, "the appearance row 200 names no model"},
    };
    for (const Case& c : cases) {
        CQVCCreature& creature = Make<CQVCCreature>();
        creature.SetPosition(Vector{2.0f, 3.0f, 0.0f});
        creature.SetOrientation(Vector{-1.0f, 0.0f, 0.0f});
        EXPECT_EQ(creature.LoadAppearance(c.row), c.model) << c.row;
        Gob* const body = creature.GetModelPart(CQVCAnimBase::kPartModel);
        EXPECT_EQ(body != nullptr, c.model) << c.row;
        EXPECT_EQ(creature.GetAnimationDriver() != nullptr, c.model) << c.row;
        if (c.model) {
            EXPECT_STREQ(body->GetModelName(), "zt_body");
            EXPECT_EQ(body->GetScene(), m_scene.get());
            EXPECT_EQ(body->GetPosition(), (Vector{2.0f, 3.0f, 0.0f})) << "placed where the creature stands";
            const Vector facing = RotateVector(body->GetOrientation(), Vector{0.0f, 1.0f, 0.0f});
            EXPECT_NEAR(facing.x, -1.0f, 1e-5f) << "turned to its facing";
            EXPECT_FLOAT_EQ(creature.GetCameraDistance(), c.distance) << c.row;
            EXPECT_FLOAT_EQ(creature.GetCameraHeight(), c.height) << c.row;
        }
        if (c.warning != nullptr)
            EXPECT_NE(Zel::Test::ReadWarningsLog().find(c.warning), std::string::npos) << c.warning;
    }
}

// A warning about a copy's model names the object by id, tag and template,

// A move places the model alone, so the copy's place must follow the model
// through a turn and survive the model going or being replaced.
TEST_F(ClientWorldObjectsTest, ACreatureKeepsItsPlaceThroughTurnsAndModelChanges)
{
    CQVCCreature& creature = Make<CQVCCreature>();
    ASSERT_TRUE(creature.LoadAppearance(0));
    const Vector moved{7.0f, -2.0f, 0.5f};
    creature.ClientMove(moved, creature.GetCurrentAnimation(), 1.0f);
    creature.SetOrientation(Vector{0.0f, -1.0f, 0.0f});
    EXPECT_EQ(creature.GetModelPart(CQVCAnimBase::kPartModel)->GetPosition(), moved) << "a turn leaves the model";
    EXPECT_EQ(creature.GetPosition(), moved);
    // A move bringing another animation places the model too, and the
    // animation becomes the creature's.
    const Vector walked{7.5f, -2.0f, 0.5f};
    creature.ClientMove(walked, kWalkAnimation, 1.0f);
    EXPECT_EQ(creature.GetCurrentAnimation(), kWalkAnimation);
    EXPECT_EQ(creature.GetModelPart(CQVCAnimBase::kPartModel)->GetPosition(), walked);
    creature.ClientMove(moved, kWalkAnimation, 1.0f);

    ASSERT_TRUE(creature.LoadModel(CExoText("zt_box"), CQVCAnimBase::kPartModel, CQVCCreature::kBodyModelKind));
    EXPECT_EQ(creature.GetModelPart(CQVCAnimBase::kPartModel)->GetPosition(), moved) << "the new model stands there";

    EXPECT_FALSE(creature.LoadModel(CExoText("zt_nobody"), CQVCAnimBase::kPartModel, CQVCCreature::kBodyModelKind));
    EXPECT_EQ(creature.GetModelPart(CQVCAnimBase::kPartModel), nullptr);
    EXPECT_EQ(creature.GetPosition(), moved) << "the place outlives the model";
    const Vector later{1.0f, 1.0f, 0.0f};
    creature.ClientMove(later, kStandAnimation, 1.0f);
    EXPECT_EQ(creature.GetPosition(), later) << "a copy without a model moves too";
    EXPECT_EQ(creature.GetCurrentAnimation(), kStandAnimation);
}
// "none" for what the copy was not given, bytes that do not print escaped.
TEST_F(ClientWorldObjectsTest, AWarningAboutACopysModelNamesItsTagAndTemplate)
{
    struct Case {
        const char* tag;
        const char* templateName;
        const char* names;
    };
    const Case cases[] = {
        {"tw_watch", "tw_sentry", "(tag \"tw_watch\", template \"tw_sentry\")"},
        {"", "", "(tag none, template none)"},
        {"tw\x1b[2Jwatch", "tw_sentry", "(tag \"tw\\x1B[2Jwatch\", template \"tw_sentry\")"},
    };
    for (const Case& c : cases) {
        CQVCCreature& creature = Make<CQVCCreature>();
        creature.SetTag(CExoText(c.tag));
        creature.SetTemplateResRef(CResName(c.templateName));
        EXPECT_FALSE(creature.LoadAppearance(1));
        const std::string line =
            "Creature " + std::to_string(creature.GetId()) + " " + c.names + ": the appearance row 1 names no model";
        EXPECT_NE(Zel::Test::ReadWarningsLog().find(line), std::string::npos) << line;
    }
    // Every kind's warnings name it so, the model's own among them.
    CQVCPlaceable& crates = Make<CQVCPlaceable>();
    crates.SetTag(CExoText("tw_stack"));
    crates.SetTemplateResRef(CResName("tw_crates"));
    EXPECT_FALSE(crates.SetAppearance(9));
    CQVCDoor& gate = Make<CQVCDoor>();
    gate.SetTag(CExoText("tw_gate"));
    gate.SetTemplateResRef(CResName("tw_portal"));
    EXPECT_FALSE(gate.LoadDoorModel(7, 0));
    EXPECT_FALSE(gate.LoadModel(CExoText("zt_nogate"), CQVCAnimBase::kPartModel, 5));
    const std::string lines[] = {
        "Placeable " + std::to_string(crates.GetId()) +
            " (tag \"tw_stack\", template \"tw_crates\"): the appearance row 9 names no model",
        "Door " + std::to_string(gate.GetId()) +
            " (tag \"tw_gate\", template \"tw_portal\"): the door type row 7 names no model",
        "Object " + std::to_string(gate.GetId()) +
            " (tag \"tw_gate\", template \"tw_portal\") of kind 5: the model \"zt_nogate\" cannot be loaded",
    };
    for (const std::string& line : lines)
        EXPECT_NE(Zel::Test::ReadWarningsLog().find(line), std::string::npos) << line;
}

TEST_F(ClientWorldObjectsTest, OnlyPlainResourceNamesLoadAsModels)
{
    CQVCPlaceable& placeable = Make<CQVCPlaceable>();
    for (const char* name : {"", "zt_box/zt_box", "zt box", "zt_box_of_the_harbour", "..", "c:zt_box"})
        EXPECT_FALSE(placeable.LoadModel(CExoText(name), CQVCAnimBase::kPartModel, 10)) << name;
    EXPECT_EQ(placeable.GetModelPart(CQVCAnimBase::kPartModel), nullptr);
    EXPECT_TRUE(placeable.LoadModel(CExoText("zt_box"), CQVCAnimBase::kPartModel, 10));
    // A head needs a "headhook" on the model; the cube has none.
    EXPECT_FALSE(placeable.LoadModel(CExoText("zt_body"), CQVCAnimBase::kPartHead, 10));
    EXPECT_NE(placeable.GetModelPart(CQVCAnimBase::kPartModel), nullptr) << "the model stays";
    EXPECT_EQ(placeable.GetModelPart(CQVCAnimBase::kPartHead), nullptr);
}

TEST_F(ClientWorldObjectsTest, APlaceableShowsItsRowsModelAndAColouredLightWhenTheRowHasOne)
{
    CQVCPlaceable& box = Make<CQVCPlaceable>();
    EXPECT_TRUE(box.SetAppearance(0));
    EXPECT_EQ(box.GetHitCheck(), 1);
    EXPECT_EQ(box.GetNonCull(), 1);
    EXPECT_FALSE(box.SetupLight()) << "no LightColor cell";
    EXPECT_EQ(box.GetLightGob(), nullptr);

    // The lamp post names no model, and its light stands where it does,
    // coloured by its row of the colour table (each channel held to 0..1).
    CQVCPlaceable& lamp = Make<CQVCPlaceable>();
    lamp.SetPosition(Vector{4.0f, 5.0f, 0.0f});
    EXPECT_FALSE(lamp.SetAppearance(1));
    ASSERT_TRUE(lamp.SetupLight());
    Gob* const light = lamp.GetLightGob();
    ASSERT_NE(light, nullptr);
    EXPECT_STREQ(light->GetModelName(), "fx_placeable01");
    EXPECT_EQ(light->GetScene(), m_scene.get());
    EXPECT_EQ(light->GetPosition(), (Vector{4.0f, 5.0f, 0.0f}));
    EXPECT_EQ(lamp.GetLightColor(), (Vector{1.0f, 0.5f, 1.0f}));
    const Part* const part = light->FindPart(CQVCPlaceable::kLightPart);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(const_cast<Part*>(part)->AsLight()->color, (Vector{1.0f, 0.5f, 1.0f}));
    lamp.AttachToScene(nullptr);
    EXPECT_EQ(light->GetScene(), nullptr) << "the light leaves the scene with the placeable";
}

TEST_F(ClientWorldObjectsTest, ADoorShowsItsGenericRowsModelKeepsOnlyKnownStatesAndTakesItsServerDoorAlong)
{
    CQVCDoor& gate = Make<CQVCDoor>();
    EXPECT_TRUE(gate.LoadDoorModel(0, 0));
    EXPECT_STREQ(gate.GetModelPart(CQVCAnimBase::kPartModel)->GetModelName(), "zt_gate");
    CQVCDoor& typed = Make<CQVCDoor>();
    EXPECT_FALSE(typed.LoadDoorModel(7, 0)) << "no door type rows";
    for (const std::int32_t state : {2, 3, 4, -1}) {
        gate.SetState(state);
    }
    EXPECT_EQ(gate.GetState(), 3);
    // The copy shows a new state at once: its server door, opening, is open
    // with it and lets walkers through.
    CQVSDoor original;
    original.SetOpenState(1, 1);
    ASSERT_EQ(original.GetOpenState(), 0) << "opening, not yet open";
    typed.SetServerObject(&original);
    typed.SetState(1);
    EXPECT_EQ(original.GetOpenState(), 1);
    typed.SetServerObject(nullptr);
}

// Rooms side by side: a point finds the first room whose rectangle holds
// it, and becomes the scene's focus with its room current. The light set of
// the time of day gives the scene its ambient and fog. Unloading takes the
// area's objects out of the table with their models.
// The point the listener follows walks from one room into another: the
// second room becomes the scene's current one and the sound takes its
// environment, once; within a room or outside every room nothing changes.
TEST_F(ClientWorldObjectsTest, WalkingIntoAnotherRoomChangesTheSoundEnvironmentOnce)
{
    CClientExoApp client;
    CClientAppCore& core = *client.GetCore();
    auto made = std::make_unique<CQVCArea>();
    CQVCArea& area = *made;
    area.SetObjectTable(client.GetObjectTable());
    CQVCAreaDescription description;
    description.resourceName = CResName("zt_nolayout");
    area.LoadFromDescription(description);
    ASSERT_EQ(area.BuildRoom(CResName("zt_amber"), Vector{}), 0);
    ASSERT_EQ(area.BuildRoom(CResName("zt_cobalt"), Vector{10.0f, 0.0f, 0.0f}), 1);
    const CExoText names[] = {CExoText("zt_amber"), CExoText("zt_cobalt")};
    const std::int32_t presets[] = {5, 10};
    const float mixes[] = {0.25f, 0.75f};
    for (std::int32_t room = 0; room < 2; ++room)
        area.GetRoom(room)->ApplyRoomTableValues(2, names, presets, mixes);
    core.CreateModule().SetArea(std::move(made));
    Zel::Test::ManualTimeSource clock;
    CExoSoundSystem sound(nullptr, clock);
    SetSoundSystem(&sound);

    core.UpdateAreaSoundForPoint(Vector{5.0f, 5.0f, 0.0f});
    EXPECT_EQ(sound.GetEnvironmentPreset(), 5);
    EXPECT_FLOAT_EQ(sound.GetEnvironmentMix(), 0.25f);
    // The scene's focus may already stand in the next room: the sound
    // follows its own point.
    area.SetFocusPoint(Vector{15.0f, 2.0f, 0.0f});
    core.UpdateAreaSoundForPoint(Vector{15.0f, 2.0f, 0.0f});
    EXPECT_EQ(sound.GetEnvironmentPreset(), 10);
    EXPECT_FLOAT_EQ(sound.GetEnvironmentMix(), 0.75f);
    EXPECT_EQ(area.GetScene()->GetCurrentRoom(), area.GetScene()->GetRoom(1));
    // Within the room, or outside every room, the environment is not set
    // again.
    sound.SetEnvironment(0, 0.0f);
    for (const Vector point : {Vector{16.0f, 3.0f, 0.0f}, Vector{40.0f, 3.0f, 0.0f}}) {
        core.UpdateAreaSoundForPoint(point);
        EXPECT_EQ(sound.GetEnvironmentPreset(), 0) << point.x;
    }
    core.UpdateAreaSoundForPoint(Vector{5.0f, 5.0f, 0.0f});
    EXPECT_EQ(sound.GetEnvironmentPreset(), 5) << "back in the first room";
    SetSoundSystem(nullptr);
    core.DeleteModule();
}

TEST_F(ClientWorldObjectsTest, AnAreaFindsItsRoomsByPointAndTakesItsLightByTimeOfDay)
{
    CGameObjectTable table(1);
    CQVCAreaDescription description;
    description.properties.sunAmbientColor = 0x00408000;
    description.properties.sunFogOn = 1;
    description.properties.sunFogColor = 0x000000FF;
    description.properties.sunFogNear = 5.0f;
    description.properties.sunFogFar = 50.0f;
    description.properties.moonAmbientColor = 0x00100000;
    CQVCArea area;
    area.SetObjectTable(&table);
    // No layout of that name: no room, and the area says so.
    description.resourceName = CResName("zt_nolayout");
    EXPECT_FALSE(area.LoadFromDescription(description));
    ASSERT_NE(area.GetScene(), nullptr);
    EXPECT_STREQ(area.GetScene()->GetName(), CQVCArea::kSceneName);
    ASSERT_EQ(area.BuildRoom(CResName("zt_amber"), Vector{}), 0);
    ASSERT_EQ(area.BuildRoom(CResName("zt_cobalt"), Vector{10.0f, 0.0f, 0.0f}), 1);
    EXPECT_EQ(area.BuildRoom(CResName("zt_nowhere"), Vector{}), -1);
    struct Case {
        Vector point;
        int room;
    };
    for (const Case& c : {Case{{5.0f, 5.0f, 0.0f}, 0}, Case{{15.0f, 2.0f, 0.0f}, 1}, Case{{10.0f, 5.0f, 0.0f}, 0},
                          Case{{25.0f, 5.0f, 0.0f}, -1}}) {
        const CQVCRoom* const room = area.GetRoomAt(c.point);
        EXPECT_EQ(room != nullptr ? room->GetSceneRoomIndex() : -1, c.room) << c.point.x;
    }
    area.SetFocusPoint(Vector{15.0f, 2.0f, 0.0f});
    EXPECT_EQ(area.GetScene()->GetCurrentRoom(), area.GetScene()->GetRoom(1));
    area.SetFocusPoint(Vector{40.0f, 2.0f, 0.0f});
    EXPECT_EQ(area.GetScene()->GetCurrentRoom(), area.GetScene()->GetRoom(1)) << "outside every room it stays";

    area.ApplyLighting();
    EXPECT_NEAR(area.GetScene()->GetAmbientColor().y, 128.0f / 255.0f, 1e-5f);
    EXPECT_EQ(area.GetScene()->GetFogEnabled(), 1);
    EXPECT_EQ(area.GetScene()->GetFogColor(), (Vector{1.0f, 0.0f, 0.0f}));
    float near = 0.0f;
    float far = 0.0f;
    area.GetScene()->GetFogRange(near, far);
    EXPECT_EQ(near, 5.0f);
    EXPECT_EQ(far, 50.0f);
    area.SetNight(true);
    EXPECT_NEAR(area.GetScene()->GetAmbientColor().z, 16.0f / 255.0f, 1e-5f);
    EXPECT_EQ(area.GetScene()->GetFogEnabled(), 0) << "the moon's light has no fog";

    auto* const copy = new CQVCPlaceable();
    copy->SetObjectId(0x80000009);
    ASSERT_TRUE(copy->AddToObjectTable(table));
    copy->SetArea(&area);
    copy->AttachToScene(area.GetScene());
    ASSERT_TRUE(copy->SetAppearance(0));
    EXPECT_EQ(area.GetObjectIds(), std::vector<ObjectId>{0x80000009});
    area.UnloadContents();
    CGameObject* left = nullptr;
    table.GetObject(0x80000009, left);
    EXPECT_EQ(left, nullptr);
    EXPECT_TRUE(area.GetObjectIds().empty());
    EXPECT_EQ(area.GetScene(), nullptr);
    EXPECT_EQ(area.GetRoomCount(), 0);
}

} // namespace

namespace {

// The pointer picks an object by the model parts the client core collects:
// a creature's body (and head) and its hands' items, any other object's
// model; what an object does not have (here the head) is left out.
TEST_F(ClientWorldObjectsTest, ThePointerPicksAmongTheModelPartsOfFlaggedObjectsAndTheirHandItems)
{
    CClientAppCore core;
    const auto file = [&](std::unique_ptr<CQVCObject> object, ObjectId id) {
        object->SetObjectId(kClientObjectIdBit | id);
        object->AttachToScene(m_scene.get());
        EXPECT_TRUE(object->AddToObjectTable(*core.objectTable));
        return object.release();
    };
    auto* const creature = static_cast<CQVCCreature*>(file(std::make_unique<CQVCCreature>(), 1));
    auto* const sword = static_cast<CQVCItem*>(file(std::make_unique<CQVCItem>(0), 2));
    auto* const gate = static_cast<CQVCDoor*>(file(std::make_unique<CQVCDoor>(), 3));
    auto* const bare = static_cast<CQVCDoor*>(file(std::make_unique<CQVCDoor>(), 4));
    ASSERT_TRUE(creature->LoadModel(CExoText("zt_body"), CQVCAnimBase::kPartModel, CQVCCreature::kBodyModelKind));
    creature->SetEquippedItem(CQVCCreature::kSlotRightHand, sword);
    ASSERT_TRUE(sword->LoadModel(CExoText("zt_box"), CQVCAnimBase::kPartModel, CQVCItem::kModelKind));
    ASSERT_TRUE(gate->LoadModel(CExoText("zt_gate"), CQVCAnimBase::kPartModel, 5));
    Gob* const body = creature->GetModelPart(CQVCAnimBase::kPartModel);
    Gob* const blade = sword->GetModelPart(CQVCAnimBase::kPartModel);
    Gob* const door = gate->GetModelPart(CQVCAnimBase::kPartModel);

    for (const ObjectId id : {creature->GetId(), 99u | kClientObjectIdBit, gate->GetId(), bare->GetId()})
        core.AddFlaggedObjectId(id);
    std::vector<Gob*> models;
    core.CollectFlaggedModels(models);
    EXPECT_EQ(models, (std::vector<Gob*>{body, blade, door}));

    const std::vector<std::pair<ObjectId, std::vector<Gob*>>> cases = {
        {creature->GetId(), {body, blade}},
        {sword->GetId(), {blade}},
        {gate->GetId(), {door}},
        {bare->GetId(), {}},
        {99u | kClientObjectIdBit, {}},
    };
    for (const auto& [id, expected] : cases) {
        models.clear();
        core.CollectObjectModels(id, models);
        EXPECT_EQ(models, expected) << std::hex << id;
    }
}

} // namespace
