/*
 * Writes small area files into a scratch folder, loads them through the real area code and
 * compares what the area and the module then hold. A test builds a description, writes it as an
 * .are file, optionally adds a map image, path points or a layout, and then has the folder indexed
 * before the area loads. Results land in two places: the area keeps its own properties, rooms and
 * path points, while the tag lookup and the area map belong to the module. Tests that load in a
 * loop therefore need a new module as well as a new area for each pass.
 */
#include <gtest/gtest.h>

#include "AreaFixture.h"
#include "datatools/AreaBuilder.h"
#include "datatools/GffBuilder.h"
#include "datatools/SmallFormatBuilders.h"
#include "server/app/CQVSModule.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaMap.h"
#include "server/world/CQVSRoom.h"

namespace {

using namespace DataTools;

class AreaLoadTest : public AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        std::filesystem::create_directories(m_folder / "area");
        // The module has to exist before an area loads, because loading makes the tag findable
        // through it and fills its area map. The name set next matches the default name used by
        // WriteArea and Load.
        Core().module = std::make_unique<CQVSModule>();
        Core().module->SetAreaName("tst_yard");
    }

    void TearDown() override
    {
        // The area goes first, while the module it was registered with still exists; the base
        // fixture is torn down last, mirroring SetUp.
        m_area.reset();
        Core().module.reset();
        AreaFixture::TearDown();
    }

    // The four-character file type is padded with a space, as GFF headers require. The file only
    // becomes loadable at the next IndexFiles, so write everything before calling Load.
    void WriteArea(const GffStruct& root, const char* name = "tst_yard")
    {
        Write(std::string("area/") + name + ".are", BuildGff("ARE ", root));
    }

    void WriteMapImage() { Write("area/lbl_maptst_yard.tga", BuildMapImage()); }

    // The folder's index is taken as it is added: files written since are
    // found once it is added again.
    void IndexFiles() { ASSERT_TRUE(Manager().AddDirectorySource("ARC:area")); }

    // Loads with the expectation of success, so tests of a failing load, or ones that prepare the
    // area beforehand, call MakeArea and LoadArea themselves. The check is an EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value. The reference is
    // good until m_area is reset.
    CQVSArea& Load(const char* name = "tst_yard")
    {
        IndexFiles();
        CQVSArea& area = MakeArea(name);
        EXPECT_EQ(area.LoadArea(0), 1);
        return area;
    }

    CQVSAreaMap& Map() { return Core().module->GetAreaMap(); }
};

TEST_F(AreaLoadTest, ReadsEveryFieldOfTheDescription)
{
    AreaDescription description;
    description.comments = "made for the tests";
    description.expansions = {{"Dunes", 4}};
    description.onHeartbeat = "yard_hb";
    description.onEnter = "yard_in";
    description.tag = "Yard_Tag";
    description.cameraStyle = 2;
    description.chanceRain = 30;
    description.chanceSnow = 10;
    description.chanceFog = 5;
    description.windPower = 2;
    description.unescapable = 1;
    description.lightingScheme = 3;
    description.modSpotCheck = -2;
    description.modListenCheck = 4;
    description.miniGame = true;
    description.loadScreenId = 12;
    description.grassTexName = "grs_dune";
    description.grassDensity = 0.5f;
    description.alphaTest = 0.4f;
    description.stealthXPMax = 300;
    description.stealthXPCurrent = 120;
    description.stealthXPLoss = 5;
    description.stealthXPEnabled = 1;
    description.transPendNextId = 9;
    // A room entry holds its name, environment audio, ambient scale and part sounds; a part sound
    // holds the looping flag, model part, event and sound name.
    description.rooms = {{"yard01", 3, 0.5f, {{1, "fountain", "splash", "snd_water"}}},
                         {"yard02", 7, 0.25f, {{0, "bell", "", "snd_bell"}, {1, "", "", "snd_wind"}}}};
    WriteArea(MakeAreaDescription(description));

    CQVSArea& area = Load();
    EXPECT_EQ(area.GetIdentity().id, 7);
    EXPECT_EQ(area.GetIdentity().creatorId, 3);
    EXPECT_EQ(area.GetIdentity().version, 2u);
    EXPECT_STREQ(area.GetComments().GetChars(), "made for the tests");
    ASSERT_EQ(area.GetExpansions().size(), 1u);
    EXPECT_EQ(area.GetExpansions()[0].id, 4);
    EXPECT_STREQ(area.GetHeartbeatScript().GetChars(), "yard_hb");
    EXPECT_STREQ(area.GetEnterScript().GetChars(), "yard_in");
    // Tags come out in lower case: "Yard_Tag" in the file is stored as "yard_tag", and the module
    // finds the area under that form.
    EXPECT_STREQ(area.GetTag().GetChars(), "yard_tag");
    EXPECT_EQ(Core().module->GetObjectByTag("yard_tag", 0), area.GetId());
    const CQVAreaProperties& base = area.GetProperties();
    EXPECT_EQ(base.cameraStyle, 2);
    EXPECT_EQ(base.chanceRain, 30);
    EXPECT_EQ(base.chanceSnow, 10);
    EXPECT_EQ(area.GetFogChance(), 5);
    EXPECT_EQ(base.windPower, 2);
    EXPECT_EQ(base.sunFogOn, 1);
    // The test does not set this distance, so 120 comes from the builder's description. It cannot
    // be the loader's fallback, which is 10000 for a missing SunFogFar.
    EXPECT_FLOAT_EQ(base.sunFogFar, 120.0f);
    EXPECT_EQ(base.moonAmbientColor, 0x202020u);
    EXPECT_EQ(base.shadowOpacity, 60);
    EXPECT_STREQ(base.grassTexName.GetText().GetChars(), "grs_dune");
    EXPECT_FLOAT_EQ(base.grassDensity, 0.5f);
    EXPECT_FLOAT_EQ(base.alphaTest, 0.4f);
    EXPECT_EQ(base.layoutValues[0], 40);
    EXPECT_EQ(base.layoutValues[1], 40);
    EXPECT_EQ(area.IsUnescapable(), 1);
    EXPECT_EQ(area.GetLightingScheme(), 3);
    EXPECT_EQ(area.GetSpotModifier(), -2);
    EXPECT_EQ(area.GetListenModifier(), 4);
    EXPECT_EQ(area.IsMiniGame(), 1);
    EXPECT_EQ(area.GetLoadScreenId(), 12);
    EXPECT_EQ(area.GetStealthXPMax(), 300u);
    EXPECT_EQ(area.GetStealthXPCurrent(), 120u);
    EXPECT_EQ(area.GetStealthXPLoss(), 5u);
    EXPECT_EQ(area.IsStealthXPEnabled(), 1);
    EXPECT_EQ(area.GetNextTransitionIdValue(), 9);

    ASSERT_EQ(area.GetRoomTableCount(), 2);
    EXPECT_STREQ(area.GetRoomTableNames()[1].GetChars(), "yard02");
    EXPECT_EQ(area.GetRoomTableEnvAudio()[1], 7);
    EXPECT_FLOAT_EQ(area.GetRoomTableAmbientScale()[0], 0.5f);
    // Part sounds of all rooms sit in one flat list in room order, each carrying its room's name:
    // one from yard01 plus two from yard02 makes three, so index 2 is the second sound of yard02.
    ASSERT_EQ(area.GetPartSounds().size(), 3u);
    EXPECT_STREQ(area.GetPartSounds()[0].modelPart.GetChars(), "fountain");
    EXPECT_STREQ(area.GetPartSounds()[0].omenEvent.GetChars(), "splash");
    EXPECT_EQ(area.GetPartSounds()[0].looping, 1);
    EXPECT_STREQ(area.GetPartSounds()[2].roomName.GetChars(), "yard02");
    EXPECT_STREQ(area.GetPartSounds()[2].sound.GetText().GetChars(), "snd_wind");
}

// Covers three ways to reach a fallback: a value out of range (-5 is raised to 0), fields missing
// from the file, and a field that is present but whose replaced value gives way to "grass".
TEST_F(AreaLoadTest, AbsentAndOutOfRangeFieldsTakeTheirDefaults)
{
    GffStruct root = MakeAreaDescription(AreaDescription{.moonFogNear = -5.0f});
    RemoveField(root, "SunFogFar");
    RemoveField(root, "AlphaTest");
    ReplaceField(root, GffField::ResName("Grass_TexName", ""));
    WriteArea(root);
    const CQVAreaProperties& base = Load().GetProperties();
    EXPECT_EQ(base.moonFogNear, 0.0f);
    EXPECT_EQ(base.sunFogFar, 10000.0f);
    EXPECT_FLOAT_EQ(base.alphaTest, 0.2f);
    EXPECT_STREQ(base.grassTexName.GetText().GetChars(), "grass");
}

// With flags at 1 the loader drops the weather values in the file: rain 50, lightning 20, fog 40
// and wind 3 all read back as 0. The first test leaves flags alone and gets its chances back
// unchanged.
TEST_F(AreaLoadTest, AnAreaWithoutWeatherKeepsNoChances)
{
    AreaDescription description;
    description.flags = 1;
    description.chanceRain = 50;
    description.chanceLightning = 20;
    description.chanceFog = 40;
    description.windPower = 3;
    WriteArea(MakeAreaDescription(description));
    CQVSArea& area = Load();
    EXPECT_EQ(area.GetProperties().chanceRain, 0);
    EXPECT_EQ(area.GetProperties().chanceLightning, 0);
    EXPECT_EQ(area.GetProperties().windPower, 0);
    EXPECT_EQ(area.GetFogChance(), 0);
    // Runs an update after the load to show that no weather gets rolled from the zeroed chances.
    area.Update();
    EXPECT_EQ(area.GetRolledWeather(), 0);
}

TEST_F(AreaLoadTest, StealthMaximumBelowTheCurrentValueLowersIt)
{
    GffStruct root = MakeAreaDescription(AreaDescription{.stealthXPMax = 100});
    // With the field gone, the area keeps the current value it had before loading. That 150 is
    // then cut to the file's maximum of 100; a fallback of zero would show up as 0 instead.
    RemoveField(root, "StealthXPCurrent");
    WriteArea(root);
    IndexFiles();
    // Built by hand rather than through Load, since the earlier stealth values must be set between
    // construction and LoadArea.
    CQVSArea& area = MakeArea("tst_yard");
    area.SetStealthXPMax(200);
    area.SetStealthXPCurrent(150);
    ASSERT_EQ(area.LoadArea(0), 1);
    EXPECT_EQ(area.GetStealthXPMax(), 100u);
    EXPECT_EQ(area.GetStealthXPCurrent(), 100u);
}

TEST_F(AreaLoadTest, AMissingDescriptionFails)
{
    IndexFiles();
    CQVSArea& area = MakeArea("tst_none");
    EXPECT_EQ(area.LoadArea(0), 0);
}

TEST_F(AreaLoadTest, MapPointsAsMapUnitsOrPixelsGiveTheSamePixels)
{
    WriteMapImage();
    for (const bool units : {true, false}) {
        AreaMapReference reference;
        reference.pointsAsUnits = units;
        if (units) {
            // Units are fractions of a 440 by 256 pixel map: 0.5 * 440 = 220 and 1.0 * 256 = 256,
            // so these points equal the pixel points of the other branch. World (0, 0) is the
            // first reference point and must land on pixel (220, 0) either way.
            const float points[4] = {0.5f, 0.0f, 1.0f, 1.0f};
            std::copy(points, points + 4, reference.mapPoints);
        } else {
            const float points[4] = {220.0f, 0.0f, 440.0f, 256.0f};
            std::copy(points, points + 4, reference.mapPoints);
        }
        const float world[4] = {0.0f, 0.0f, 22.0f, 25.6f};
        std::copy(world, world + 4, reference.worldPoints);
        WriteArea(MakeAreaDescription(AreaDescription{.map = reference}));
        // The map lives in the module, so a new module keeps the first pass's grid from satisfying
        // the second. Map() is looked up again after this, as a reference taken earlier would
        // dangle.
        Core().module = std::make_unique<CQVSModule>();
        Core().module->SetAreaName("tst_yard");
        Load();
        std::int32_t x = 0;
        std::int32_t y = 0;
        ASSERT_EQ(Map().WorldToMap(0.0f, 0.0f, x, y), 1) << units;
        EXPECT_EQ(x, 220) << units;
        EXPECT_EQ(y, 0) << units;
        EXPECT_EQ(Map().GetResolutionX(), 40);
        // Drops the area before the next pass replaces the module, the same order as in TearDown.
        m_area.reset();
    }
}

// Load also expects success in each case, so an unusable map leaves the module without a grid but
// does not fail the area. Zero and negative values are refused, while a resolution of 200 is
// accepted and reduced to 88 columns.
TEST_F(AreaLoadTest, TheMapNeedsItsImageAndAUsableReference)
{
    struct Case {
        const char* what;
        bool image;
        std::int32_t resolution;
        std::int32_t zoom;
        bool grid;
        // Compared only when a grid is expected; the 0 in the other cases is a filler.
        std::int32_t cellsX;
    };
    const Case cases[] = {
        {"no image", false, 40, 1, false, 0},   {"resolution 0", true, 0, 1, false, 0},
        {"zoom 0", true, 40, 0, false, 0},      {"negative resolution", true, -3, 1, false, 0},
        {"resolution 200", true, 200, 1, true, 88},
    };
    for (const Case& c : cases) {
        // The image outlives a pass, so it is removed first. Removing a file that does not exist
        // is no error, which covers the first pass.
        std::filesystem::remove(m_folder / "area" / "lbl_maptst_yard.tga");
        if (c.image) {
            WriteMapImage();
        }
        AreaMapReference reference;
        reference.resolutionX = c.resolution;
        reference.zoom = c.zoom;
        WriteArea(MakeAreaDescription(AreaDescription{.map = reference}));
        Core().module = std::make_unique<CQVSModule>();
        Core().module->SetAreaName("tst_yard");
        Load();
        EXPECT_EQ(Map().HasGrid(), c.grid) << c.what;
        if (c.grid) {
            EXPECT_EQ(Map().GetResolutionX(), c.cellsX);
            EXPECT_EQ(Map().GetResolutionY(), 51);
            EXPECT_EQ(Map().GetWordCount(), 145u);
        }
        m_area.reset();
    }
}

TEST_F(AreaLoadTest, PathPointsLoadAndBadOnesLeaveNone)
{
    WriteArea(MakeAreaDescription(AreaDescription{}));
    // An entry is x, y, connection count and first connection. The ranges split {1, 0, 2, 1} into
    // 1 for point 0, 0 and 2 for point 1, and 1 for point 2. Loading sorts points by x, and these
    // are already in order, so the indices below match the ones written.
    const std::vector<PathPointEntry> points = {{1.0f, 2.0f, 1, 0}, {5.0f, 2.0f, 2, 1}, {5.0f, 8.0f, 1, 3}};
    Write("area/tst_yard.pth", BuildGff("PTH ", MakePathPoints(points, {1, 0, 2, 1})));
    CQVSArea& area = Load();
    ASSERT_EQ(area.GetPathPoints().size(), 3u);
    EXPECT_FLOAT_EQ(area.GetPathPoints()[1].x, 5.0f);
    EXPECT_EQ(area.GetPathPoints()[1].connectionCount, 2u);
    EXPECT_EQ(area.GetPathPoints()[2].firstConnection, 3u);
    EXPECT_EQ(area.GetPathConnections(), (std::vector<std::uint32_t>{1, 0, 2, 1}));
    EXPECT_EQ(area.LoadPathPoints(), 1);

    struct Case {
        const char* what;
        std::vector<PathPointEntry> points;
        std::vector<std::uint32_t> destinations;
    };
    // Two connections cannot hold a range of three. A start of 0xFFFFFFFF plus a count of 1 wraps
    // to 0 in 32 bits, so a bounds check on the plain sum would let it through. Destination 2 is
    // one past the last of two points. A file with no points fails too, unlike a missing file,
    // which succeeds.
    const std::vector<Case> cases = {
        {"range past the connections", {{1.0f, 2.0f, 3, 0}, {5.0f, 2.0f, 1, 1}}, {1, 0}},
        {"range start far beyond", {{1.0f, 2.0f, 1, 0xFFFFFFFF}, {5.0f, 2.0f, 1, 1}}, {1, 0}},
        {"destination past the points", {{1.0f, 2.0f, 1, 0}, {5.0f, 2.0f, 1, 1}}, {1, 2}},
        {"no points", {}, {}},
    };
    for (const Case& c : cases) {
        Write("area/tst_yard.pth", BuildGff("PTH ", MakePathPoints(c.points, c.destinations)));
        IndexFiles();
        // A new area that loads nothing but path points, so the empty lists checked below cannot
        // be confused with points from the earlier load.
        CQVSArea fresh(CResName("tst_yard"), 0, kInvalidObjectId);
        EXPECT_EQ(fresh.LoadPathPoints(), 0) << c.what;
        EXPECT_TRUE(fresh.GetPathPoints().empty()) << c.what;
        EXPECT_TRUE(fresh.GetPathConnections().empty()) << c.what;
    }

    CQVSArea noFile(CResName("tst_bare"), 0, kInvalidObjectId);
    EXPECT_EQ(noFile.LoadPathPoints(), 1) << "no PTH: an area without path points";
}

TEST_F(AreaLoadTest, LayoutRoomsIncludingOneWithoutAModel)
{
    WriteArea(MakeAreaDescription(AreaDescription{}));
    Layout layout;
    // A room named "****" has no model yet still takes its place in the list, so tst_room02 stays
    // at index 2.
    layout.rooms = {{"tst_room01", 0.0f, 0.0f, 0.0f}, {"****", 10.0f, 0.0f, 0.0f}, {"tst_room02", 20.0f, 5.0f, 0.0f}};
    Write("area/tst_yard.lyt", BuildLayoutText(layout));
    CQVSArea& area = Load();
    ASSERT_EQ(area.GetRoomCount(), 3);
    EXPECT_FALSE(area.GetRoom(0)->HasNoModel());
    EXPECT_TRUE(area.GetRoom(1)->HasNoModel());
    EXPECT_FLOAT_EQ(area.GetRoom(2)->GetPosition().y, 5.0f);
    EXPECT_EQ(area.GetRoom(3), nullptr);
    EXPECT_EQ(area.LoadLayout(), 1);

    // A missing layout makes LoadLayout answer 0, whereas missing path points count as success.
    // LoadArea tolerates it: other tests here write no layout and still expect 1.
    CQVSArea bare(CResName("tst_bare"), 0, kInvalidObjectId);
    EXPECT_EQ(bare.LoadLayout(), 0);
    EXPECT_EQ(bare.GetRoomCount(), 0);
}

} // namespace
