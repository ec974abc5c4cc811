// The area message's description block from end to end: a module's area
// loaded from its files by the server, written into the area message and
// built by the client area from the message, every field and every list;
// and a block cut short, which builds nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMapPin.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVCPlaceable.h"
#include "client/CQVCSoundObject.h"
#include "datatools/Archives.h"
#include "datatools/BinaryModelWriter.h"
#include "datatools/MiniGameData.h"
#include "datatools/ModuleBuilder.h"
#include "datatools/PlaceableBuilder.h"
#include "datatools/RuleTableSet.h"
#include "datatools/SoundBuilder.h"
#include "datatools/WalkmeshBuilder.h"
#include "game/CGameObjectTable.h"
#include "minigames/CQVMiniGame.h"
#include "platform/WinRuntime.h"
#include "render/models/ModelCache.h"
#include "render/models/ModelTestSupport.h"
#include "render/scene/Camera.h"
#include "render/scene/GrassPatch.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/ServerCoreFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/LoadScreenTable.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSSoundObject.h"
#include "server/world/CResDZN.h"
#include "support/ScopedRules.h"

namespace {

using namespace DataTools;

constexpr const char* kModule = "zt_harbour";
constexpr const char* kArea = "zt_wharf";
// Rows of the placeables table that SetUp fills in. Both show the same box model, but the lamp's
// row also names a light colour, which is why the crate ends up without a light.
constexpr std::uint8_t kLampRow = 1;
constexpr std::uint8_t kCrateRow = 2;
// The surface of the whole room's walkmesh. The tests look up the grass type by this same number.
constexpr std::int32_t kGrassSurface = 3;
// SetUp adds this many rows, numbered from 0. The server's pick has to be at least 2, so the rows
// it may send are 2, 3 and 4.
constexpr std::int32_t kLoadScreenRows = 5;
// TearDown finds the loaded models by these names, so a model added to SetUp's list needs its name
// here too.
constexpr const char* kModels[] = {"fx_placeable01", "zt_box", "zt_amber", "zt_marker"};

// A client copy has the server's id with the top bit set: 0x51 becomes 0x80000051. Converting an
// id that already has the bit changes nothing.
ObjectId ClientId(ObjectId serverId)
{
    return serverId | 0x80000000u;
}

// Runs a server on a module written for the test, and holds a client area with an object table of
// its own. The server side sends through SendArea, and Load reads the resulting bytes back on the
// client side, so both ends of the format are tested against each other.
class AreaMessageTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        // The wharf holds a mini-game, which the program's maker makes.
        CQVCArea::SetMiniGameFactory(&CQVMiniGame::Create);
        RuleTableSet set = BuildRuleTableSet();
        // LightColor is a row number in the lightcolor table, whose row 1 is filled in two lines
        // below.
        SetCells(set.tables.at("placeables").table, kLampRow, {{"ModelName", "zt_box"}, {"LightColor", "1"}});
        SetCells(set.tables.at("placeables").table, kCrateRow, {{"ModelName", "zt_box"}});
        SetCells(set.tables.at("lightcolor").table, 1, {{"RED", "1.0"}, {"GREEN", "0.5"}, {"BLUE", "0.25"}});
        for (std::int32_t row = 0; row < kLoadScreenRows; ++row) {
            set.tables.at("loadscreens").table.rows.push_back({"zt_screen" + std::to_string(row), {}});
        }
        // The tables have to be on disk, and their folder known to the resource manager, before
        // the rules object is made from them.
        Zel::Test::WriteRuleTables(m_folder / "rules", set);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:rules"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();

        DataTools::ModelSpec light = DataTools::CubeModel("fx_placeable01");
        DataTools::ModelNodeSpec lamp;
        lamp.type = DataTools::kModelNodeLight;
        lamp.name = "placeablelight";
        // The child's index is taken before the lamp is appended, so it is the place the lamp is
        // about to get: with one node in the list it is 1. Appending first would make the index
        // point past the end.
        light.nodes[0].children.push_back(static_cast<int>(light.nodes.size()));
        light.nodes.push_back(lamp);
        for (const ModelSpec& model : {light, CubeModel("zt_box"), AmberRoomModel(), MarkerModel()}) {
            ASSERT_NE(ModelTest::Load(WriteBinaryModel(model)), nullptr);
        }
        WriteModule();
        StartServerWithModuleFolders();
        ASSERT_TRUE(Core().LoadModule(CExoText(kModule), nullptr));
        // The module and its current area are checked after these ticks, not straight after
        // LoadModule returns.
        for (int tick = 0; tick < 3; ++tick) {
            Core().RunTick();
        }
        ASSERT_NE(Core().module, nullptr);
        ASSERT_NE(Core().module->GetCurrentArea(), nullptr);
    }

    void TearDown() override
    {
        // The client area goes first, while the object table, the models and the rules are still
        // there. The server's module and the server follow, and the models are released after
        // both.
        m_clientArea.reset();
        // SetUp can stop at a failed ASSERT before the server starts, and TearDown still runs
        // then.
        if (m_server) {
            Core().module.reset();
        }
        StopServer();
        for (const char* name : kModels) {
            ModelTest::Release(FindCachedModel(name));
        }
        m_rules.reset();
        // The factory is set on the class, not on one area, so it would otherwise stay in place
        // for later tests.
        CQVCArea::SetMiniGameFactory(nullptr);
        ServerCoreFixture::TearDown();
    }

    // The harbour: its wharf with a room and its part sound, a mini-game,
    // fog that comes at 0, a noted waypoint, the harbour bells, a lamp that
    // is lit and static, a static crate and a lit lantern that is not.
    void WriteModule()
    {
        ModuleDescription module;
        module.name = kModule;
        // The fractions tell truncation from other conversions: 12.9 has to arrive as 12, where
        // rounding gives 13, and -3.7 as -3, where rounding down gives -4.
        module.entryX = 12.9f;
        module.entryY = -3.7f;
        module.entryZ = 0.5f;
        module.hasCalendar = true;
        module.startYear = 3140;
        module.startMonth = 6;
        module.startDay = 12;
        module.startHour = 9;
        module.minutesPerHour = 2;
        module.dawnHour = 5;
        module.duskHour = 20;
        ModuleArea area;
        area.name = kArea;
        area.displayName = "Lantern Wharf";
        area.rooms.push_back({"zt_amber", 0.0f, 0.0f, 0.0f});
        AreaDescription& settings = area.settings;
        settings.flags = 4;
        settings.cameraStyle = 2;
        settings.miniGame = true;
        DataTools::MiniGameBlock race;
        race.player.models = {{"zt_box", 1}};
        race.player.track = "zt_box";
        settings.miniGameBlock = DataTools::MakeMiniGameBlock(race);
        // Negative on purpose: the client has to read 0 for it.
        settings.moonFogNear = -3.0f;
        settings.windPower = 1;
        settings.grassTexName = "zt_tufts";
        settings.grassDensity = 2.0f;
        settings.grassQuadSize = 0.5f;
        // The room is matched by its model name with the one in area.rooms above. The test reads
        // these values back as environment audio 4, ambient scale 0.5, and a looping sound
        // zt_creak on the model part zt_rope.
        settings.rooms.push_back({"zt_amber", 4, 0.5f, {{1, "zt_rope", "creak", "zt_creak"}}});
        area.sound.musicDay = 6;
        area.sound.ambientSndNight = 3;
        ModuleObject stair{ModuleObjectKind::Waypoint, "zt_stair", "zt_stair", 2.0f, 3.0f, 0.0f};
        // The token has to reach the client's pin as written; it is not replaced on the way.
        stair.mapNote = "Ferry steps <CUSTOM10>";
        area.objects.push_back(stair);
        area.objects.push_back({ModuleObjectKind::Sound, "zt_bells", "zt_bells", 4.0f, 4.0f, 0.0f});
        // Placeables that come with their ids may be static.
        ModuleObject lamp{ModuleObjectKind::Placeable, "zt_lamp", "zt_lamp", 5.0f, 1.0f, 0.0f};
        lamp.objectId = 0x51;
        // The last number is a bearing in degrees. A quarter turn puts the facing along the x
        // axis, so a lost or default facing would show up in the test.
        ModuleObject crate{ModuleObjectKind::Placeable, "zt_crate", "zt_crate", 6.0f, 2.0f, 0.0f, 90.0f};
        crate.objectId = 0x52;
        area.objects.push_back(lamp);
        area.objects.push_back(crate);
        area.objects.push_back({ModuleObjectKind::Placeable, "zt_lantern", "zt_lantern", 7.0f, 3.0f, 0.0f});
        // The area is copied into the module here, so changes to it have to come before this line.
        module.areas.push_back(area);

        ErfArchive archive;
        archive.kind = ErfKind::Mod;
        archive.entries = BuildModuleFiles(module);
        SoundTemplate bells;
        bells.tag = "zt_bells";
        bells.looping = 1;
        bells.volume = 90;
        bells.sounds = {"zt_bell1", "zt_bell2"};
        PlaceableTemplate lampTemplate;
        lampTemplate.tag = "zt_lamp";
        lampTemplate.appearance = kLampRow;
        lampTemplate.isStatic = 1;
        PlaceableTemplate crateTemplate;
        crateTemplate.tag = "zt_crate";
        crateTemplate.appearance = kCrateRow;
        crateTemplate.isStatic = 1;
        PlaceableTemplate lantern;
        lantern.tag = "zt_lantern";
        lantern.appearance = kLampRow;
        // The resource name is the one the module's object refers to. If the two differed, the
        // object would have no template to load.
        archive.entries.push_back({"zt_bells", CQVSSoundObject::kResourceType, BuildSoundTemplate(bells)});
        // Each template is filed under its own tag, so these tags have to equal the template names
        // given to the module's objects above.
        for (const PlaceableTemplate* placeable : {&lampTemplate, &crateTemplate, &lantern}) {
            archive.entries.push_back(
                {placeable->tag, CQVSPlaceable::kTemplateResourceType, BuildPlaceableTemplate(*placeable)});
        }
        // The room's walkmesh is one flat square of the grassy surface, filed under the room's
        // model name.
        archive.entries.push_back(
            {"zt_amber", CResDZN::kRoomType, BuildRoomWalkmeshText(FlatSquare(10, kGrassSurface), "zt_amber")});
        Write(std::string("modules/") + kModule + ".mod", BuildErf(archive));
    }

    CQVSArea& ServerArea() { return *Core().module->GetCurrentArea(); }
    // Takes the first player without a check, so one has to be connected by the time this is
    // called.
    CQVSPlayer& Player() { return *m_server->GetPlayers().front(); }

    // Gives the server's id. Lookups on the client side need ClientId around it, except through
    // ClientObject, which converts the id itself.
    ObjectId ObjectByTag(const char* tag) { return Core().module->GetObjectByTag(CExoText(tag), 0); }

    // The area message's body for the player's creature entering at the
    // place, facing along x.
    std::vector<std::uint8_t> SendArea(const Vector& place)
    {
        // The result is dropped: this clears out area messages sent earlier, such as those from
        // loading, so that the count of one below is about this send.
        m_client.Take(CQVSMessage::kMajorArea);
        // EXPECT is used because an ASSERT cannot return from a function that gives a value. The
        // empty body returned when nothing was sent stands in for the early exit.
        EXPECT_TRUE(m_server->GetMessageObject()->SendAreaDescription(Player().GetPlayerId(), ServerArea().GetId(),
                                                                      kUnitX, place, false));
        const auto sent = m_client.Take(CQVSMessage::kMajorArea);
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? std::vector<std::uint8_t>{} : sent[0].body;
    }

    // The client area built from the body's block, read after the
    // message's leading fields (screen, place, facing, entry flag).
    bool Load(CQVMessage& m, const std::vector<std::uint8_t>& body, std::size_t length)
    {
        // The length is passed apart from the body so that a test can present the same bytes cut
        // short.
        m.BeginRead(body.data(), static_cast<std::uint32_t>(length), 0, 0);
        // These reads only move the reader forward. They have to follow the order and widths the
        // server writes, 8 bits, four 32-bit floats and a flag, or the block would be read from
        // the wrong place.
        m.ReadUInt8(8);
        for (int field = 0; field < 4; ++field) {
            m.ReadFloat(32);
        }
        m.ReadBool();
        // The new area is constructed before the assignment destroys the one from an earlier call.
        m_clientArea = std::make_unique<CQVCArea>();
        // The table has to be set before loading, since the area registers the objects it builds
        // there and the tests look them up in it.
        m_clientArea->SetObjectTable(&m_table);
        return m_clientArea->LoadFromMessage(m);
    }

    // Finds the client's copy of a server object as the asked-for type. An id that is not in the
    // table, an object that is no client object and one of another type all give null, so a null
    // result alone does not tell which it was.
    template <typename Copy>
    Copy* ClientObject(ObjectId serverId)
    {
        CGameObject* object = nullptr;
        m_table.GetObject(ClientId(serverId), object);
        CQVCObject* const copy = object != nullptr ? object->AsClientObject() : nullptr;
        return dynamic_cast<Copy*>(copy);
    }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    // Declared before the area that points to it: members are destroyed in reverse order, so the
    // table outlives the area.
    CGameObjectTable m_table{1};
    std::unique_ptr<CQVCArea> m_clientArea;
};

TEST_F(AreaMessageTest, TheClientAreaIsBuiltFromEveryFieldAndListTheServerWrites)
{
    auto* hero = new CQVSCreature();
    Player().SetControlledCreature(hero->GetId());
    // The player's own map pins are script variables on the creature: a total, then one group of
    // variables per pin, numbered from 1. The pin's area is given by its server id, and the number
    // 1 is what the client later finds the pin by.
    CQVScriptVarTable& pins = hero->localVariables;
    pins.SetInt(CExoText("ZB_TOTAL_MAP_PINS"), 1);
    pins.SetString(CExoText("ZB_MAP_PIN_NTRY_1"), CExoText("Net lofts"));
    pins.SetObject(CExoText("ZB_MAP_PIN_AREA_1"), ServerArea().GetId());
    pins.SetFloat(CExoText("ZB_MAP_PIN_XPOS_1"), 8.5f);

    // The creature enters far from the module's entry point.
    const std::vector<std::uint8_t> body = SendArea({30.0f, 40.0f, 1.0f});
    // Used only as a reader here; Load takes the common message base.
    CQVSMessage m(nullptr);
    ASSERT_TRUE(Load(m, body, body.size()));
    // The client has to use up exactly what the server wrote. A field added or widened on one side
    // alone leaves bytes over here, or shifts the values checked below.
    EXPECT_FALSE(m.HasUnreadData());
    const CQVCArea& area = *m_clientArea;
    const CQVCAreaDescription& d = area.GetDescription();

    EXPECT_EQ(area.GetId(), ClientId(ServerArea().GetId()));
    EXPECT_EQ(d.resourceName, CResName(kArea));
    EXPECT_EQ(d.name, CExoText("Lantern Wharf"));
    // The message was sent for a creature at 30, 40, 1, so these numbers prove that the entry
    // comes from the module and not from the creature's place.
    EXPECT_EQ(d.entry[0], 12) << "the module's entry toward zero";
    EXPECT_EQ(d.entry[1], -3);
    EXPECT_EQ(d.entry[2], 0);
    const CQVAreaProperties& p = area.GetProperties();
    EXPECT_EQ(p.flags, 4u);
    EXPECT_EQ(p.cameraStyle, 2);
    EXPECT_TRUE(area.HasMiniGame());
    EXPECT_EQ(p.moonFogNear, 0.0f) << "a fog distance below 0 comes as 0";
    // WriteModule sets neither this nor the next two values, so they are the defaults of the area
    // description.
    EXPECT_EQ(p.sunFogFar, 120.0f);
    EXPECT_EQ(p.sunShadows, 1);
    EXPECT_EQ(p.shadowOpacity, 60);
    EXPECT_EQ(p.windPower, 1);
    EXPECT_EQ(d.sound.musicDay, 6);
    EXPECT_EQ(d.sound.ambientSndNight, 3);
    EXPECT_EQ(d.hour, 9);
    EXPECT_EQ(d.day, 12);
    EXPECT_EQ(d.month, 6);
    EXPECT_EQ(d.year, 3140u);
    EXPECT_EQ(d.dawnHour, 5);
    EXPECT_EQ(d.duskHour, 20);
    EXPECT_EQ(p.grassTexName, CResName("zt_tufts"));
    // The grass types are kept by the renderer, not by the area, and are filled while the area
    // loads. That is why the unloading at the end has to clear them as well.
    ASSERT_NE(GLRender::GetGrassAreaType(kGrassSurface), nullptr) << "the rules' grassy surface grows grass";
    EXPECT_EQ(GLRender::GetGrassAreaType(kGrassSurface)->density, 2.0f);
    EXPECT_EQ(GLRender::GetGrassAreaType(1), nullptr);
    // The server rolls the weather, so the expected value is read from its area instead of being a
    // fixed number.
    EXPECT_EQ(d.weather, ServerArea().GetRolledWeather());
    EXPECT_FLOAT_EQ(p.alphaTest, 0.2f);
    EXPECT_EQ(p.layoutValues[0], ServerArea().GetProperties().layoutValues[0]);
    EXPECT_EQ(p.layoutValues[1], ServerArea().GetProperties().layoutValues[1]);

    ASSERT_EQ(area.GetRoomCount(), 1);
    const CQVCRoom& room = *area.GetRoom(0);
    EXPECT_EQ(room.GetEnvAudio(), 4);
    EXPECT_EQ(room.GetAmbientScale(), 0.5f);
    ASSERT_EQ(room.GetPartSounds().size(), 1u);
    EXPECT_TRUE(room.GetPartSounds()[0].looping);
    EXPECT_EQ(room.GetPartSounds()[0].modelPart, CExoText("zt_rope"));
    EXPECT_EQ(room.GetPartSounds()[0].sound, CResName("zt_creak"));

    EXPECT_EQ(d.waypointPins.size(), 1u);
    EXPECT_EQ(d.playerPins.size(), 1u);
    // One waypoint pin and one player pin. They are told apart by the second argument of
    // FindMapPin: a waypoint pin goes by its client object id, a player pin by its number.
    ASSERT_EQ(area.GetMapPinCount(), 2);
    const CQVCMapPin* const stair = area.FindMapPin(ClientId(ObjectByTag("zt_stair")), false);
    ASSERT_NE(stair, nullptr);
    EXPECT_EQ(stair->GetNote(), CExoText("Ferry steps <CUSTOM10>"));
    EXPECT_TRUE(stair->IsEnabled());
    EXPECT_EQ(stair->GetPosition(), (Vector{2.0f, 3.0f, 0.0f}));
    const CQVCMapPin* const loft = area.FindMapPin(1, true);
    ASSERT_NE(loft, nullptr);
    EXPECT_EQ(loft->GetNote(), CExoText("Net lofts"));
    EXPECT_EQ(loft->GetPosition().x, 8.5f);

    const CQVCSoundObject* const bells = ClientObject<CQVCSoundObject>(ObjectByTag("zt_bells"));
    ASSERT_NE(bells, nullptr);
    EXPECT_EQ(bells->GetArea(), &area);
    EXPECT_EQ(bells->GetVolume(), 90);
    EXPECT_TRUE(bells->IsLooping());
    EXPECT_EQ(bells->GetSounds(), (std::vector<CResName>{CResName("zt_bell1"), CResName("zt_bell2")}));
    EXPECT_EQ(bells->GetPosition(), (Vector{4.0f, 4.0f, 0.0f}));

    // Static placeables stand as models; lit ones have their light, the
    // lantern too although its copy comes with the objects.
    const ObjectId lamp = ObjectByTag("zt_lamp");
    const ObjectId crate = ObjectByTag("zt_crate");
    const ObjectId lantern = ObjectByTag("zt_lantern");
    for (const ObjectId id : {lamp, crate}) {
        const CQVCPlaceable* const shown = ClientObject<CQVCPlaceable>(id);
        ASSERT_NE(shown, nullptr) << id;
        EXPECT_NE(shown->GetModelPart(CQVCAnimBase::kPartModel), nullptr);
        EXPECT_EQ(shown->GetScene(), area.GetScene());
    }
    // The client's facing is compared with the server's own, and the size of x is checked
    // separately so that two equally wrong facings do not pass.
    const Vector turned = m_server->FindServerObject(crate)->GetOrientation();
    EXPECT_NEAR(ClientObject<CQVCPlaceable>(crate)->GetOrientation().x, turned.x, 1e-5f);
    EXPECT_NEAR(ClientObject<CQVCPlaceable>(crate)->GetOrientation().y, turned.y, 1e-5f);
    EXPECT_GT(std::fabs(turned.x), 0.99f) << "the bearing of a quarter turn";
    // The lantern is not static, so the area message builds no object for it, yet its light comes
    // from the same message.
    EXPECT_EQ(ClientObject<CQVCPlaceable>(lantern), nullptr);
    EXPECT_NE(area.GetPlaceableLight(ClientId(lamp)), nullptr);
    EXPECT_NE(area.GetPlaceableLight(ClientId(lantern)), nullptr);
    EXPECT_EQ(area.GetPlaceableLight(ClientId(crate)), nullptr);

    // A second area message replaces all of it.
    m_clientArea->UnloadContents();
    EXPECT_EQ(ClientObject<CQVCSoundObject>(ObjectByTag("zt_bells")), nullptr);
    EXPECT_EQ(area.GetMapPinCount(), 0);
    EXPECT_EQ(area.GetPlaceableLight(ClientId(lamp)), nullptr);
    EXPECT_EQ(GLRender::GetGrassAreaType(kGrassSurface), nullptr);
}

TEST_F(AreaMessageTest, ABlockCutShortBuildsNothing)
{
    const std::vector<std::uint8_t> body = SendArea({1.0f, 1.0f, 0.0f});
    // Cut inside the fixed fields, the rooms, the sound object and the last
    // placeable.
    for (const std::size_t cut : {std::size_t{40}, std::size_t{300}, body.size() / 2, body.size() - 1}) {
        // A new reader for each cut, so no reading position or error is carried over from the last
        // one.
        CQVSMessage m(nullptr);
        EXPECT_FALSE(Load(m, body, cut)) << cut;
        EXPECT_EQ(ClientObject<CQVCSoundObject>(ObjectByTag("zt_bells")), nullptr) << cut;
        EXPECT_EQ(m_clientArea->GetMapPinCount(), 0) << cut;
    }
}

// The client's own handling of the area message: it needs a module with
// its camera; it then builds the area the camera shows from the block, and
// sets the player's creature down where the message places it, facing as it
// says. A second message replaces the area; one whose block is cut short
// leaves the client without one. For a screen id of 0 the client draws its
// row as the server draws one, first of all it does. The area shown keeps
// the server's effects at a place and its weather.
TEST_F(AreaMessageTest, TheClientsAreaComesFromTheAreaMessageAndSetsThePlayersCreatureDown)
{
    // The models stay in the cache while areas come and go.
    std::vector<Model*> models;
    for (const char* name : kModels) {
        models.push_back(FindCachedModel(name));
        ASSERT_NE(models.back(), nullptr) << name;
        // Without this extra reference, an area going away could give up the last one and drop the
        // model from the cache. The loop at the end of the test gives the references back.
        models.back()->AddReference();
    }
    auto* hero = new CQVSCreature();
    Player().SetControlledCreature(hero->GetId());
    // HandleServerMessage takes a whole record: three header bytes, then the body, whose first
    // byte is the load screen's row.
    std::vector<std::uint8_t> record{'P', CQVSMessage::kMajorArea, CQVSMessage::kAreaTransition};
    const std::vector<std::uint8_t> body = SendArea({3.0f, 4.0f, 0.5f});
    ASSERT_FALSE(body.empty());
    EXPECT_GE(body[0], 2) << "a row from 2 up";
    EXPECT_LT(body[0], kLoadScreenRows);
    record.insert(record.end(), body.begin(), body.end());

    CClientExoApp app;
    CQVCMessage message(app);
    const auto dispatch = [&](const std::vector<std::uint8_t>& bytes) {
        return message.HandleServerMessage(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    };
    // Looks the object up afresh on each call, because a pointer kept from one area would be stale
    // once the next message replaces it.
    const auto bells = [&] {
        return app.GetGameObject(ClientId(ObjectByTag("zt_bells")));
    };
    EXPECT_FALSE(dispatch(record)) << "no module to show it in";
    app.GetCore()->clientModule = std::make_unique<CQVCModule>();
    CQVCModule& module = *app.GetCore()->clientModule;
    EXPECT_FALSE(dispatch(record)) << "no camera";
    module.CreateCamera();
    auto copy = std::make_unique<CQVCCreature>();
    copy->SetObjectId(ClientId(hero->GetId()));
    ASSERT_TRUE(copy->AddToObjectTable(*app.GetCore()->objectTable));
    // Released only after the table has accepted the copy; if the ASSERT above fails, the
    // unique_ptr still deletes it.
    CQVCCreature* const traveller = copy.release();
    // The server named the player's creature (5/2) before its area came.
    app.SetPlayerCreatureId(ClientId(hero->GetId()));

    // The seed is fixed so that the next random number after the dispatch shows how far the
    // sequence was used. A named row needs no draw for the screen.
    Zel::srand(41);
    ASSERT_TRUE(dispatch(record));
    const int afterNamedRow = Zel::rand();
    ASSERT_NE(module.GetArea(), nullptr);
    EXPECT_EQ(module.GetArea()->GetId(), ClientId(ServerArea().GetId()));
    EXPECT_EQ(module.GetArea()->GetDescription().resourceName, CResName(kArea));
    EXPECT_EQ(module.GetCamera()->GetScene(), module.GetArea()->GetScene());
    EXPECT_EQ(ServerArea().GetClientArea(), module.GetArea());
    EXPECT_NE(bells(), nullptr);
    EXPECT_EQ(traveller->GetPosition(), (Vector{3.0f, 4.0f, 0.5f}));
    EXPECT_NEAR(traveller->GetOrientation().x, 1.0f, 1e-5f);
    EXPECT_NEAR(traveller->GetOrientation().y, 0.0f, 1e-5f);

    // Screen 0: the draw the server would make, then all the rest as for a
    // named row.
    Zel::srand(41);
    // Builds the expected sequence: the server's draw for screen 0, then a dispatch that draws no
    // screen. The number after it is what the client has to reach alone.
    ChooseLoadScreenRow(0, kLoadScreenRows);
    ASSERT_TRUE(dispatch(record));
    const int afterServersDraw = Zel::rand();
    // Proves that the screen draw moves the sequence on. If it did not, the equality below would
    // hold even for a client that draws nothing.
    EXPECT_NE(afterServersDraw, afterNamedRow);
    std::vector<std::uint8_t> drawn = record;
    // The first byte after the header is the screen id. A copy is changed because the unchanged
    // record is needed again at the end.
    drawn[CQVMessage::kHeaderSize] = 0;
    Zel::srand(41);
    ASSERT_TRUE(dispatch(drawn));
    EXPECT_EQ(Zel::rand(), afterServersDraw);
    ASSERT_NE(module.GetArea(), nullptr);
    EXPECT_EQ(module.GetArea()->GetId(), ClientId(ServerArea().GetId()));
    EXPECT_NE(bells(), nullptr);

    // The server's effect at a place and its weather reach the area the
    // client shows; cut short, they change nothing.
    const auto sent = [&](bool written) {
        // The send is an argument of this call, so it has already run when the messages are taken
        // here. Unless exactly one area message was sent, the result is empty, which the callers
        // check for.
        EXPECT_TRUE(written);
        std::vector<std::uint8_t> bytes;
        const auto messages = m_client.Take(CQVSMessage::kMajorArea);
        if (messages.size() == 1) {
            bytes = {'P', CQVSMessage::kMajorArea, messages[0].minor};
            bytes.insert(bytes.end(), messages[0].body.begin(), messages[0].body.end());
        }
        return bytes;
    };
    const auto effect = sent(m_server->GetMessageObject()->SendLocationEffect(Player().GetPlayerId(), 37,
                                                                            {5.0f, 6.0f, 0.25f}));
    ASSERT_FALSE(effect.empty());
    // The short message goes first, while the list is still empty, so an effect added from partial
    // data could not be mistaken for the whole one's.
    EXPECT_FALSE(dispatch(std::vector<std::uint8_t>(effect.begin(), effect.end() - 1)));
    EXPECT_TRUE(module.GetArea()->GetLocationEffects().empty());
    EXPECT_TRUE(dispatch(effect));
    ASSERT_EQ(module.GetArea()->GetLocationEffects().size(), 1u);
    EXPECT_EQ(module.GetArea()->GetLocationEffects()[0].effect, 37);
    EXPECT_EQ(module.GetArea()->GetLocationEffects()[0].position, (Vector{5.0f, 6.0f, 0.25f}));
    const auto weather = sent(m_server->GetMessageObject()->SendAreaWeather(Player().GetPlayerId(), 2, 1));
    ASSERT_FALSE(weather.empty());
    // Kept for comparison because the starting weather was rolled by the server and has no fixed
    // value.
    const std::uint8_t before = module.GetArea()->GetWeather();
    EXPECT_FALSE(dispatch(std::vector<std::uint8_t>(weather.begin(), weather.end() - 1)));
    EXPECT_EQ(module.GetArea()->GetWeather(), before);
    EXPECT_TRUE(dispatch(weather));
    EXPECT_EQ(module.GetArea()->GetWeather(), 2);
    EXPECT_TRUE(module.GetArea()->IsWeatherOn());

    // Cut short: the old area is gone and no new one comes.
    const std::vector<std::uint8_t> cut(record.begin(), record.end() - 1);
    // Unlike a short effect or weather message, a short area message does not leave the old state
    // standing: the area, its objects and the server's pointer to it all go.
    EXPECT_FALSE(dispatch(cut));
    EXPECT_EQ(module.GetArea(), nullptr);
    EXPECT_EQ(bells(), nullptr);
    EXPECT_EQ(ServerArea().GetClientArea(), nullptr);
    for (Model* const model : models) {
        model->ReleaseReference();
    }
}

} // namespace
