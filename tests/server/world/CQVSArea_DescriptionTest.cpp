// The area's description in the area-transition message: read back field
// by field in the message's order.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../app/ServerCoreFixture.h"
#include "datatools/RuleTableSet.h"
#include "platform/WinRuntime.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/LoadScreenTable.h"
#include "server/world/CQVSAmbientSound.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSSoundObject.h"
#include "server/world/CQVSWaypoint.h"
#include "support/ScopedRules.h"

namespace {

// SetUp gives this row a light colour. The crate in the first test uses row 2 instead, so the lamp
// is the one lit object there.
constexpr std::uint8_t kLampRow = 1;
// SetUp appends this many rows to the load-screen table. The transition test also uses it as the
// exclusive upper limit of a valid screen, which holds as long as the built table starts without
// rows of its own.
constexpr std::int32_t kLoadScreenRows = 6;

// Reads the transition's leading fields, up to the area's description.
void ReadToDescription(CQVSMessage& m, const std::vector<std::uint8_t>& body)
{
    // These reads skip one byte for the screen, four floats for the place and the facing angle,
    // and one bool. The next read then yields the area's id. Widths must match the writer, or
    // later fields come out shifted.
    m.BeginRead(body.data(), static_cast<std::uint32_t>(body.size()), 0, 0);
    m.ReadUInt8(8);
    for (int field = 0; field < 4; ++field) {
        m.ReadFloat(32);
    }
    m.ReadBool();
}

// Runs a server with one joined client and an area that has no instance file behind it, so what a
// test puts into the area is what the message can describe.
class AreaDescriptionTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        // The base goes first because the steps below use its folder and resource manager.
        ServerCoreFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::SetCells(set.tables.at("placeables").table, kLampRow, {{"LightColor", "1"}});
        for (std::int32_t row = 0; row < kLoadScreenRows; ++row) {
            set.tables.at("loadscreens").table.rows.push_back({"tst_screen" + std::to_string(row), {}});
        }
        // The edited tables are written and their folder registered before ScopedRules is made, so
        // the light colour and the added screens are in place by then.
        Zel::Test::WriteRuleTables(m_folder / "rules", set);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:rules"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        StartServer();
        JoinClient();
        m_area = std::make_unique<CQVSArea>(CResName("tw_pier"), 0, kInvalidObjectId);
    }

    void TearDown() override
    {
        // The tests create waypoints, sounds and placeables with new and hand them to the area
        // without deleting them. They are destroyed here, while the area and the server still
        // exist.
        m_area->DestroyAllObjects();
        m_area.reset();
        StopServer();
        m_rules.reset();
        ServerCoreFixture::TearDown();
    }

    // Valid only after SetUp has joined the client, since front() needs a non-empty list.
    CQVSPlayer& Player() { return *m_server->GetPlayers().front(); }

    // The transition message's body, facing along the vector.
    std::vector<std::uint8_t> Describe(const Vector& facing = kUnitX, const Vector& place = {3.7f, 4.2f, -0.5f})
    {
        // Takes whatever area messages are already waiting, so that the count of one below is
        // about this send alone.
        m_client.Take(CQVSMessage::kMajorArea);
        EXPECT_TRUE(m_server->GetMessageObject()->SendAreaDescription(Player().GetPlayerId(), m_area->GetId(),
                                                                     facing, place, false));
        const auto sent = m_client.Take(CQVSMessage::kMajorArea);
        // EXPECT is used because ASSERT cannot be used in a function that returns a value. A
        // failed send therefore yields an empty body, and the caller's reads run on nothing.
        EXPECT_EQ(sent.size(), 1u);
        if (sent.empty()) {
            return {};
        }
        EXPECT_EQ(sent[0].minor, CQVSMessage::kAreaTransition);
        return sent[0].body;
    }

    // TearDown empties both pointers by hand. Left to the destructors, they would go after the
    // base class's TearDown, when the server has already stopped.
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<CQVSArea> m_area;
};

// Gives some properties recognisable values, fills the area with objects that should and should
// not be listed, then reads the whole message. The numbers at the line ends count the
// description's fields.
TEST_F(AreaDescriptionTest, TheDescriptionCarriesTheAreaAndItsNotedAndLitObjects)
{
    CQVAreaProperties& p = m_area->GetProperties();
    p.flags = 4;
    p.cameraStyle = 2;
    p.moonFogNear = 5.0f;
    p.sunShadows = 1;
    p.shadowOpacity = 70;
    p.grassDensity = 0.5f;
    p.windPower = 2;
    p.alphaTest = 0.25f;
    p.layoutValues[0] = 6;
    p.layoutValues[1] = 9;
    // Weather 2 is rolled but not active. The two facts travel as separate fields, 45 and 46.
    m_area->SetRolledWeather(2, 0);

    auto* noted = new CQVSWaypoint();
    noted->hasMapNote = 1;
    noted->mapNote.SetString(0, CExoText("Ferry"), 0);
    noted->AddToArea(m_area.get(), 0, 1.0f, 2.0f, 0.0f);
    // Has no map note, so the waypoint count must stay at 1 although two waypoints stand in the
    // area.
    auto* plain = new CQVSWaypoint();
    plain->AddToArea(m_area.get(), 0, 5.0f, 5.0f, 0.0f);
    auto* gulls = new CQVSSoundObject();
    gulls->sounds = {CResName("tw_gull")};
    gulls->AddToArea(m_area.get(), 0);
    // Both lit and static, so the same object has to appear in two lists: fields 60 and 61, then
    // 62 and 63.
    auto* lamp = new CQVSPlaceable();
    lamp->appearance = kLampRow;
    lamp->isStatic = 1;
    lamp->AddToArea(m_area.get(), {7.0f, 1.0f, 0.0f});
    // Neither made static nor given a lit row, so it must be missing from both of those lists.
    auto* crate = new CQVSPlaceable();
    crate->appearance = 2;
    crate->AddToArea(m_area.get(), {8.0f, 1.0f, 0.0f});

    // The player's pins: 0 of another area, 1 and 2 (the total) here, 2
    // without a text is no pin.
    auto* hero = new CQVSCreature();
    // The pins are read from the variables of the creature the player controls, so this link has
    // to stand before the description is asked for.
    Player().SetControlledCreature(hero->GetId());
    CQVScriptVarTable& pins = hero->localVariables;
    // The total is inclusive, so numbers 0 to 3 are looked at. Pin 0 names another area, 1 is
    // sent, 2 was not written, and 3 is sent, which makes a count of 2.
    pins.SetInt(CExoText("ZB_TOTAL_MAP_PINS"), 3);
    // Sets the x position to the pin's number and leaves y unset. Pin 1 therefore reads back as
    // (1, 0, 0), which shows that a missing coordinate counts as zero.
    const auto pin = [&](int n, const char* text, ObjectId area) {
        const std::string i = std::to_string(n);
        pins.SetString(CExoText(("ZB_MAP_PIN_NTRY_" + i).c_str()), CExoText(text));
        pins.SetObject(CExoText(("ZB_MAP_PIN_AREA_" + i).c_str()), area);
        pins.SetFloat(CExoText(("ZB_MAP_PIN_XPOS_" + i).c_str()), static_cast<float>(n));
    };
    pin(0, "Elsewhere", 0x1234);
    pin(1, "Nets", m_area->GetId());
    pin(3, "Bell", m_area->GetId());

    const std::vector<std::uint8_t> body = Describe();
    CQVSMessage m(nullptr);
    ReadToDescription(m, body);
    EXPECT_EQ(m.ReadObjectId(), m_area->GetId());                 // 1
    EXPECT_EQ(m.ReadResName(16), CResName("tw_pier"));             // 2
    EXPECT_FALSE(m.ReadBool());                                    // 3
    EXPECT_EQ(m.ReadText(32), CExoText());
    EXPECT_EQ(m.ReadInt32(32), 0) << "the module's entry";         // 4
    EXPECT_EQ(m.ReadInt32(32), 0);
    EXPECT_EQ(m.ReadInt32(32), 0);
    EXPECT_EQ(m.ReadUInt32(32), 4u);                               // 5
    EXPECT_EQ(m.ReadInt32(32), 2);                                 // 6
    // Reads without a check still matter: they move the read position past the field, and dropping
    // one or changing its width would misplace what follows.
    m.ReadResName(16);                                             // 7
    EXPECT_EQ(m.ReadUInt8(8), 0);                                  // 8
    m.ReadUInt32(32);                                              // 9, 10
    m.ReadUInt32(32);
    m.ReadUInt8(8);                                                // 11, 12
    m.ReadUInt32(32);
    EXPECT_FLOAT_EQ(m.ReadFloat(32), 5.0f);                        // 13
    m.ReadFloat(32);                                               // 14, 15
    m.ReadBool();
    m.ReadUInt32(32);                                              // 16-21
    m.ReadUInt32(32);
    m.ReadUInt8(8);
    m.ReadUInt32(32);
    m.ReadFloat(32);
    m.ReadFloat(32);
    EXPECT_TRUE(m.ReadBool());                                     // 22
    EXPECT_EQ(m.ReadUInt8(8), 1);                                  // 23
    m.ReadUInt8(8);                                                // 24-26
    m.ReadUInt32(32);
    m.ReadUInt8(8);
    EXPECT_EQ(m.ReadUInt8(8), 70);                                 // 27
    for (int i = 0; i < 3; ++i) {                                  // 28
        m.ReadBool();
    }
    for (int i = 0; i < 6; ++i) {
        m.ReadInt32(32);
    }
    m.ReadUInt8(8);
    m.ReadUInt8(8);
    m.ReadUInt8(8);                                                // 29-36
    m.ReadUInt32(32);
    for (int i = 0; i < 3; ++i) {
        m.ReadUInt8(8);
    }
    m.ReadUInt32(32);
    m.ReadUInt8(8);
    m.ReadUInt8(8);
    m.ReadResName(16);                                             // 37
    EXPECT_FLOAT_EQ(m.ReadFloat(32), 0.5f);                        // 38
    m.ReadFloat(32);                                               // 39-42
    m.ReadUInt32(32);
    m.ReadUInt32(32);
    for (int i = 0; i < 4; ++i) {
        m.ReadFloat(32);
    }
    m.ReadUInt8(8);                                                // 43
    EXPECT_EQ(m.ReadUInt8(8), 2);                                  // 44
    EXPECT_EQ(m.ReadUInt8(8), 2) << "snow";                        // 45
    EXPECT_FALSE(m.ReadBool()) << "turned off";                    // 46
    EXPECT_FLOAT_EQ(m.ReadFloat(32), 0.25f);                       // 47
    // A count of zero means no entries follow, so the next count comes directly after it.
    EXPECT_EQ(m.ReadInt32(32), 0) << "no rooms in the ARE";        // 48, 49
    EXPECT_EQ(m.ReadInt32(32), 0) << "no part sounds";             // 50, 51
    m.ReadUInt32(32);                                              // 52
    EXPECT_EQ(m.ReadInt32(32), 6);                                 // 53
    EXPECT_EQ(m.ReadInt32(32), 9);
    // Counts are asserted, not just expected, because they decide how many entries come next.
    // Reading on after a wrong count would produce a run of meaningless failures.
    ASSERT_EQ(m.ReadInt32(32), 1) << "the noted waypoint only";    // 54, 55
    EXPECT_EQ(m.ReadObjectId(), noted->GetId());
    EXPECT_EQ(m.ReadVector(), (Vector{1.0f, 2.0f, 0.0f}));
    EXPECT_FALSE(m.ReadBool()) << "noted but not enabled";
    EXPECT_FALSE(m.ReadBool());
    EXPECT_EQ(m.ReadText(32), CExoText("Ferry"));
    ASSERT_EQ(m.ReadInt32(32), 2);                                 // 56, 57
    // A pin travels as its number, its text and its position. The number is the original one, so
    // the list reads 1, 3 and is not renumbered to 1, 2.
    EXPECT_EQ(m.ReadInt32(32), 1);
    EXPECT_EQ(m.ReadText(32), CExoText("Nets"));
    EXPECT_EQ(m.ReadVector(), (Vector{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(m.ReadInt32(32), 3) << "the pin numbered the total is sent";
    EXPECT_EQ(m.ReadText(32), CExoText("Bell"));
    m.ReadVector();
    // This count and those after it are 16 bits wide, unlike the 32-bit counts of waypoints and
    // pins.
    ASSERT_EQ(m.ReadUInt16(16), 1);                                // 58, 59
    EXPECT_EQ(m.ReadObjectId(), gulls->GetId());
    for (int i = 0; i < 3; ++i) {
        m.ReadBool();
    }
    // The test fills just the sound list, so this 127 and the 10 and 20 further down are values
    // the object has without being given them.
    EXPECT_EQ(m.ReadUInt8(8), 127);
    m.ReadUInt8(8);
    m.ReadUInt8(8);
    m.ReadFloat(32);
    m.ReadFloat(32);
    m.ReadUInt32(32);
    m.ReadUInt8(8);
    m.ReadUInt32(32);
    m.ReadUInt32(32);
    EXPECT_FLOAT_EQ(m.ReadFloat(32), 10.0f);
    EXPECT_FLOAT_EQ(m.ReadFloat(32), 20.0f);
    for (int i = 0; i < 3; ++i) {
        m.ReadBool();
    }
    m.ReadFloat(32);
    m.ReadFloat(32);
    m.ReadVector();
    ASSERT_EQ(m.ReadUInt16(16), 1);
    EXPECT_EQ(m.ReadResName(16), CResName("tw_gull"));
    ASSERT_EQ(m.ReadUInt16(16), 1) << "the lit lamp";              // 60, 61
    EXPECT_EQ(m.ReadObjectId(), lamp->GetId());
    EXPECT_EQ(m.ReadUInt8(8), kLampRow);
    EXPECT_EQ(m.ReadVector(), (Vector{7.0f, 1.0f, 0.0f}));
    ASSERT_EQ(m.ReadUInt16(16), 1) << "the static lamp";           // 62, 63
    EXPECT_EQ(m.ReadObjectId(), lamp->GetId());
    EXPECT_EQ(m.ReadUInt8(8), kLampRow);
    m.ReadVector();
    m.ReadVector();
    // Together these two checks pin the length exactly: nothing is left over, and no read went
    // beyond the end.
    EXPECT_FALSE(m.HasUnreadData());
    EXPECT_FALSE(m.IsReadPastEnd());
}

TEST_F(AreaDescriptionTest, TheTransitionLeadsWithTheLoadingScreenThePlaceAndTheFacingAngle)
{
    // The area's own screen is 0, so a screen that does not stand is a
    // random row of the table from 2 up.
    constexpr std::int32_t kRandom = -1;
    struct Case {
        std::uint16_t playerScreen;
        std::int32_t expected;
    };
    const Case cases[] = {
        {4, 4},        // a door's screen for the player
        {0, kRandom},  // none set: the area's own
        {1, kRandom},  // the custom-named screen, whose name does not travel
        {9, kRandom},  // past the table's rows
    };
    // A fixed seed makes the random rows repeat from run to run, although the checks below accept
    // any row from 2 to 5.
    Zel::srand(7);
    for (const Case& c : cases) {
        // Has to be set again for each case, because sending the transition resets it to 0.
        Player().SetAreaTransitionScreen(c.playerScreen, CExoText());
        // The facing vector has length 2, so it also shows that the angle does not depend on
        // length: atan2(-2, 0) is -1.5707964.
        const std::vector<std::uint8_t> body = Describe({0.0f, -2.0f, 0.0f});
        EXPECT_EQ(Player().transitionLoadScreenId, 0) << "spent by the transition";
        CQVSMessage m(nullptr);
        m.BeginRead(body.data(), static_cast<std::uint32_t>(body.size()), 0, 0);
        const std::uint8_t screen = m.ReadUInt8(8);
        if (c.expected == kRandom) {
            EXPECT_GE(screen, 2) << c.playerScreen;
            EXPECT_LT(screen, kLoadScreenRows) << c.playerScreen;
        } else {
            EXPECT_EQ(screen, c.expected) << c.playerScreen;
        }
        EXPECT_FLOAT_EQ(m.ReadFloat(32), 3.7f);
        EXPECT_FLOAT_EQ(m.ReadFloat(32), 4.2f);
        EXPECT_FLOAT_EQ(m.ReadFloat(32), -0.5f);
        EXPECT_FLOAT_EQ(m.ReadFloat(32), -1.5707964f) << "facing down the y axis";
        EXPECT_FALSE(m.ReadBool()) << "not set at the module's entry point";
        EXPECT_EQ(m.ReadObjectId(), m_area->GetId()) << "the description follows";
    }

    // No area of that id: nothing to describe, nothing sent.
    EXPECT_FALSE(m_server->GetMessageObject()->SendAreaDescription(Player().GetPlayerId(), 0x1234, kUnitX,
                                                                  {0.0f, 0.0f, 0.0f}, true));
    // Describe has already taken the messages of the loop, so an empty result here speaks for the
    // refused call alone.
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorArea).empty());
}

// Needs no server, since the choice depends on the two arguments and the random generator. Tables
// of three rows leave row 2 as the single candidate, which makes even the random cases
// predictable.
TEST(LoadScreenRowTest, AStandingScreenIsKeptAndAnyOtherIsARandomRowFromTwoUp)
{
    struct Case {
        std::int32_t screen;
        std::int32_t rows;
        std::int32_t expected;
    };
    const Case cases[] = {
        {5, 6, 5},
        {3, 3, 2},   // past the rows, of a table whose only random row is 2
        {0, 3, 2},
        {-1, 3, 2},
        {1, 3, 2},   // the custom-named screen is never sent
        {2, 3, 2},
        {0, 2, 0},   // no row from 2 up to choose: row 0 at both ends
        {1, 2, 0},
        {0, 0, 0},   // no table
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseLoadScreenRow(c.screen, c.rows), c.expected) << c.screen << " of " << c.rows;
    }
}

// The entry fields are the module's entry point wherever the creature
// enters: a place read from a save beyond any int, or not a number, does
// not reach them.
TEST_F(AreaDescriptionTest, TheEntryIsTheModulesWhereverTheCreatureStands)
{
    // None of these values can be converted to an int with a defined result, so an entry field
    // taken from the creature's place would be unreliable. The three fields must read 0 instead.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::uint8_t> body = Describe(kUnitX, {1.0e30f, -inf, nan});
    CQVSMessage m(nullptr);
    ReadToDescription(m, body);
    EXPECT_EQ(m.ReadObjectId(), m_area->GetId());
    m.ReadResName(16);
    m.ReadBool();
    m.ReadText(32);
    for (int coordinate = 0; coordinate < 3; ++coordinate) {
        EXPECT_EQ(m.ReadInt32(32), 0) << "no module, no entry point";
    }
}

TEST_F(AreaDescriptionTest, AHugeOrNegativePinTotalIsHeldToItsBound)
{
    auto* hero = new CQVSCreature();
    Player().SetControlledCreature(hero->GetId());
    // Pin 0 is complete and belongs to this area, so the negative total is the sole reason it is
    // not sent.
    hero->localVariables.SetInt(CExoText("ZB_TOTAL_MAP_PINS"), -7);
    hero->localVariables.SetString(CExoText("ZB_MAP_PIN_NTRY_0"), CExoText("Nets"));
    hero->localVariables.SetObject(CExoText("ZB_MAP_PIN_AREA_0"), m_area->GetId());
    const std::vector<std::uint8_t> negative = Describe();
    // The total is the largest int, and an inclusive count up to it would not end without a bound.
    // Pin 2000 is complete as well, so its absence shows that the bound lies below it.
    hero->localVariables.SetInt(CExoText("ZB_TOTAL_MAP_PINS"), 0x7FFFFFFF);
    hero->localVariables.SetString(CExoText("ZB_MAP_PIN_NTRY_2000"), CExoText("Far"));
    hero->localVariables.SetObject(CExoText("ZB_MAP_PIN_AREA_2000"), m_area->GetId());
    const std::vector<std::uint8_t> huge = Describe();
    // The pin list is the only difference: none, then pin 0 alone (2000
    // lies past the bound).
    const std::size_t pinEntry = 4 + 4 + 4 + 12;
    // The 24 bytes are the pin's number, the text's length, the four letters of "Nets" and three
    // floats. The list's count is in both messages and cancels out. Had pin 2000 been sent too,
    // "Far" would have added another 23.
    EXPECT_EQ(huge.size(), negative.size() + pinEntry);
}

} // namespace
