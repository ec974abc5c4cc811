// The client's debug dumps (major 33): a creature's, an item's and a
// placeable's lines in the feedback log (category 0x10000000), framed by
// asterisks, from the message's body and what the client knows of the
// object; nothing for an area, an unknown id or a body cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientItemsFixture.h"
#include "client/CQVCMessage.h"
#include "client/CQVCPlaceable.h"
#include "datatools/TlkBuilder.h"
#include "gui/CQVGuiInGameDirector.h"
#include "resources/CQVTlkTable.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "support/MessageBytes.h"

using namespace Zel::Test;

namespace {

// Server ids; the client files its objects under the client form.
constexpr ObjectId kWarden = 0x10;
constexpr ObjectId kCharm = 0x11;
constexpr ObjectId kCrate = 0x12;
// No test registers an object under this id, so a dump that names it has nothing to describe.
constexpr ObjectId kNobody = 0x99;
// Message bodies carry the plain server id, while the client's objects are registered with this
// bit set: 0x10 in a body stands for the creature made under 0x80000010.
constexpr ObjectId kClientBit = 0x80000000u;

constexpr std::uint32_t kScoutText = 60001;
constexpr std::uint32_t kMysticText = 60002;
constexpr std::uint32_t kGlowText = 60003;
constexpr std::uint32_t kKeenText = 60004;
constexpr std::uint32_t kWardText = 60005;
// The highest of the six references. SetUp sizes the talk table from it, so a larger one added
// later must take its place there.
constexpr std::uint32_t kHushText = 60006;

const std::string kFrame = "******************";

// A dump mixes two sources: some values come from the message body, others from the client's own
// object or the rule tables. A test therefore has to prepare both sides before it calls Show.
class ClientDebugInfoTest : public ClientItemsFixture {
protected:
    void AddRules(DataTools::RuleTableSet& set) override
    {
        // The base runs first because the at() lookups below throw when a table does not exist
        // yet.
        ClientItemsFixture::AddRules(set);
        DataTools::SetCells(set.tables.at("classes").table, 0, {{"Name", std::to_string(kScoutText)}});
        DataTools::SetCells(set.tables.at("classes").table, 3, {{"Name", std::to_string(kMysticText)}});
        DataTools::SetCells(set.tables.at("spells").table, 1, {{"Name", std::to_string(kWardText)}});
        DataTools::SetCells(set.tables.at("appearance").table, 0, {{"LABEL", "Dockhand"}});
        // Unlike at(), operator[] creates the table if the base did not.
        DataTools::SetCells(set.tables["placeables"].table, 2, {{"LABEL", "FishCrate"}});
        // The item test uses all three rows: 10 sits on the client's item and shows as active, 14
        // and 3 arrive in the body and show as passive.
        DataTools::TwoDATable& properties = set.tables["itemprops"].table;
        DataTools::SetCells(properties, 3, {{"STRINGREF", std::to_string(kGlowText)}});
        DataTools::SetCells(properties, 14, {{"STRINGREF", std::to_string(kKeenText)}});
        DataTools::SetCells(properties, 10, {{"STRINGREF", std::to_string(kHushText)}});
    }

    void SetUp() override
    {
        ClientItemsFixture::SetUp();
        DataTools::TlkFileSpec spec;
        // The index of an entry is its string reference, so 60007 entries are needed to reach
        // 60006. All but the six filled below stay absent.
        spec.entries.resize(kHushText + 1, {.absent = true});
        spec.entries[kScoutText] = {.text = "Scout"};
        spec.entries[kMysticText] = {.text = "Mystic"};
        spec.entries[kGlowText] = {.text = "Glow"};
        spec.entries[kKeenText] = {.text = "Keen"};
        spec.entries[kWardText] = {.text = "Ward"};
        spec.entries[kHushText] = {.text = "Hush"};
        Write("debug.tlk", DataTools::BuildTlk(spec));
        ASSERT_TRUE(m_table.OpenFile("ARC:debug", 0));
        m_previousTable = GetTlkTable();
        // The global now points at a member of this fixture, so TearDown has to put the old table
        // back before the fixture is destroyed.
        SetTlkTable(&m_table);
        m_app->GetCore()->inGameGuiDirector = &m_director;

        CQVCArea& area = ShowArea();
        CQVCCreature& warden = ClientCreature(kWarden | kClientBit);
        warden.SetArea(&area);
        // The dump takes the position from the creature, as the body has none. Both fractions are
        // exact in binary, so two decimals print them without rounding.
        warden.SetPosition(Vector{1.5f, -2.25f, 0.0f});
        CQVCCreatureStats& stats = warden.GetStats();
        stats.SetFirstName(CExoText("Ilka"));
        stats.SetLastName(CExoText("Brine"));
        m_warden = &warden;
    }

    void TearDown() override
    {
        // The objects are freed here by id. In tests that never made the charm or the crate the
        // lookup has to give null, which delete accepts.
        for (const ObjectId id : {kWarden, kCharm, kCrate}) {
            delete m_app->GetGameObject(id | kClientBit);
        }
        m_app->GetCore()->inGameGuiDirector = nullptr;
        SetTlkTable(m_previousTable);
        ClientItemsFixture::TearDown();
    }

    // The lines a DebugInfo message added to the log.
    std::vector<std::string> Show(std::uint8_t minor, const std::string& body)
    {
        // The log keeps growing within a test, so only the lines past this mark belong to the
        // message being shown.
        const std::size_t before = m_director.GetFeedbackLog().size();
        std::string record = {'P', 33, static_cast<char>(minor)};
        record += body;
        m_message->HandleServerMessage(reinterpret_cast<const std::uint8_t*>(record.data()),
                                       static_cast<std::uint32_t>(record.size()));
        std::vector<std::string> lines;
        const auto& log = m_director.GetFeedbackLog();
        for (std::size_t line = before; line < log.size(); ++line) {
            EXPECT_EQ(log[line].category, 0x10000000u);
            EXPECT_EQ(log[line].flag, 0);
            lines.emplace_back(log[line].text.GetChars());
        }
        return lines;
    }

    // The creature's body up to its equipment mask.
    static std::string CreatureHead()
    {
        // In order: id, tag, faction, conversation file, current and maximum hit points, armour
        // class, AI level, challenge rating and area tag. The armour class goes out as 0xFFFF and
        // must show as -1, which proves a signed 16-bit read. The caller still has to add the
        // equipment mask, one tag for each set bit, the repository count and its tags.
        return Id(kWarden) + Text("WARDEN_ILKA") + Text("tide_wardens") + Name16("WardenChat") + U16(7) + U16(12) +
               U16(static_cast<std::uint16_t>(-1)) + U32(2) + F32(3.5f) + Text("QUAY_NORTH");
    }

    // Cuts one section out of a dump: from the first line that begins with first up to, but not
    // including, the line that begins with next. rfind with position 0 is a plain prefix test.
    static std::vector<std::string> Between(const std::vector<std::string>& lines, const std::string& first,
                                            const std::string& next)
    {
        std::vector<std::string> part;
        bool inside = false;
        for (const std::string& line : lines) {
            // The end is tested before the start, so the line that opens the next section is never
            // taken.
            if (line.rfind(next, 0) == 0) {
                break;
            }
            inside = inside || line.rfind(first, 0) == 0;
            if (inside) {
                part.push_back(line);
            }
        }
        return part;
    }

    CQVTlkTable m_table;
    CTlkTable* m_previousTable = nullptr;
    CQVGuiInGameDirector m_director;
    CQVCCreature* m_warden = nullptr;
};

TEST_F(ClientDebugInfoTest, ACreatureDumpShowsItsLinesInOrder)
{
    CQVCCreatureStats& stats = m_warden->GetStats();
    stats.ClassCount = 2;
    // The arguments are position, class row and level: position 0 becomes Scout (2), position 1
    // Mystic (1).
    stats.SetClass(0, 0, 2);
    stats.SetClass(1, 3, 1);
    stats.AddKnownSpell(1, 1);
    stats.AddKnownSpell(1, 77);  // not in the spell table
    stats.Classes[1].SpellsPerDayLeft = 4;
    // The mask 0x4811 is 0x1 + 0x10 + 0x800 + 0x4000, and the tags follow from the lowest bit up:
    // head, right hand, 0x800 and first creature weapon. SHADOW belongs to 0x800, which is counted
    // among the 4 but has no line of its own.
    const std::string body = CreatureHead() + U32(0x4811) + Text("OILSKIN_CAP") + Text("GULL_BLADE") +
                             Text("SHADOW") + Text("HOOK") + U32(1) + Text("TARRED_ROPE");
    const std::vector<std::string> expected = {
        kFrame,
        "FirstName: Ilka    LastName: Brine    Tag: WARDEN_ILKA",
        "Conversation File: wardenchat",
        "Appearance: Dockhand    Race: " + std::string(stats.GetRaceText().GetChars()) +
            "    Class: Scout (2) Mystic (1)",
        "Faction: tide_wardens    AI Level: 2",
        "CurrentHP: 7    MaxHP: 12    AC: -1",
        "Area Name:     Area Tag: QUAY_NORTH    Pos: 1.50, -2.25, 0.00",
        "EquippedItems: 4",
        "    Head: OILSKIN_CAP",
        "    RightHand: GULL_BLADE",
        "    CWeapon1: HOOK",
        "RepositoryItems: 1",
        "    TARRED_ROPE",
        "KnownSpells: ",
        "    Class: Scout",
        "    Class: Mystic",
        "        Level: 0",
        "        SpellsPerDayLeft: 4",
        "            Ward",
        "ChallengeRating: 3.50",
        kFrame,
    };
    EXPECT_EQ(Show(1, body), expected);
}

TEST_F(ClientDebugInfoTest, EquipmentMasksCountEverySlotAndShowOnlyNamedOnes)
{
    struct Case {
        const char* what;
        std::uint32_t mask;
        std::vector<std::string> tags;
        std::vector<std::string> lines;
    };
    // The mask 0x180 is 0x80 + 0x100. The body gives the left tag first, as its bit is lower, yet
    // the dump prints the right one first, so tags have to be collected before lines are made.
    const Case cases[] = {
        {"nothing equipped", 0, {}, {"EquippedItems: 0"}},
        {"only slot 0x800", 0x800, {"SHADOW"}, {"EquippedItems: 1"}},
        {"fore arms right before left", 0x180, {"LEFT", "RIGHT"},
         {"EquippedItems: 2", "    RightForeArm: RIGHT", "    LeftForeArm: LEFT"}},
    };
    for (const Case& test : cases) {
        std::string body = CreatureHead() + U32(test.mask);
        for (const std::string& tag : test.tags) {
            body += Text(tag);
        }
        // An empty repository completes the body; without this count it would end too early and no
        // line would show.
        body += U32(0);
        EXPECT_EQ(Between(Show(1, body), "EquippedItems: ", "RepositoryItems: "), test.lines) << test.what;
    }
}

TEST_F(ClientDebugInfoTest, AnItemDumpShowsItsActiveAndPassiveProperties)
{
    CQVCItem* const charm = new CQVCItem(kGrenade);
    charm->SetObjectId(kCharm | kClientBit);
    ASSERT_TRUE(charm->AddToObjectTable(*m_app->GetObjectTable()));
    charm->SetDisplayName(CExoText("Salt charm"));
    charm->SetBaseArmourClass(2);
    charm->SetPropertyCount(1);
    charm->GetProperty(0)->property = 10;
    // The name is taken from the rules the fixture loaded instead of being written out, and is
    // empty when the item has no base row.
    const std::string baseType = charm->GetBaseItemRow() != nullptr
                                     ? std::string(charm->GetBaseItemRow()->GetNameText().GetChars())
                                     : std::string();
    const std::vector<std::string> expected = {
        kFrame,
        "Name: Salt charm    Tag: SALT_CHARM    BaseType: " + baseType,
        "Weight: 0    AC: 2",
        "ActiveProperties: 1",
        "    Hush",
        "PassiveProperties: 2",
        "    Keen",
        "    Glow",
        kFrame,
    };
    // After the tag come a 32-bit count and that many 16-bit property rows: 14 gives Keen and 3
    // gives Glow, in body order. Hush comes from the item itself.
    EXPECT_EQ(Show(2, Id(kCharm) + Text("SALT_CHARM") + U32(2) + U16(14) + U16(3)), expected);

    const std::vector<std::string> lines = Show(2, Id(kCharm) + Text("SALT_CHARM") + U32(0));
    // Stops the test before the indexing below could run past the end of a shorter dump.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5], "PassiveProperties: 0") << "no static property, no line under it";
    EXPECT_EQ(lines[6], kFrame);
}

TEST_F(ClientDebugInfoTest, APlaceableDumpShowsItsSavesTemplateAndFaction)
{
    CQVCPlaceable* const crate = new CQVCPlaceable();
    crate->SetObjectId(kCrate | kClientBit);
    ASSERT_TRUE(crate->AddToObjectTable(*m_app->GetObjectTable()));
    crate->SetAppearanceRow(2);
    // The 32-bit 0 after the id leaves no trace in the expected lines but must be present for the
    // name to be read from the right place. The three saves differ, so a swapped order would show.
    const std::string body = Id(kCrate) + U32(0) + Text("Fish crate") + Text("CRATE_3") + U8(5) + U16(9) + U8(4) +
                             U8(1) + U8(2) + Name16("FishCrate") + Text("tide_wardens");
    const std::vector<std::string> expected = {
        kFrame,
        "Name: Fish crate    Tag: CRATE_3    Appearance: FishCrate",
        "Hardness: 5    HP: 9",
        "FortitudeSave: 4    ReflexSave: 1    WillSave: 2",
        "TemplateResRef: fishcrate",
        "Faction: tide_wardens",
        kFrame,
    };
    EXPECT_EQ(Show(3, body), expected);
}

TEST_F(ClientDebugInfoTest, NothingShowsForAnAreaAnUnknownIdOrABodyCutShort)
{
    EXPECT_TRUE(Show(4, Id(0x100) + Text("QUAY_NORTH")).empty()) << "an area";
    EXPECT_TRUE(Show(2, Id(kNobody) + Text("X") + U32(0)).empty()) << "no client object";
    EXPECT_TRUE(Show(1, Id(kWarden).substr(0, 5)).empty()) << "the id cut short";
    // Counts far past the body stop at the first read past its end.
    EXPECT_TRUE(Show(1, CreatureHead() + U32(0) + U32(0xFFFFFFFFu) + Text("ONE")).empty());
    // The mask sets eighteen bits but only one tag follows. Nothing at all may show, so the frame
    // cannot be logged before the whole body is read.
    EXPECT_TRUE(Show(1, CreatureHead() + U32(0x3FFFF) + Text("ONE")).empty());
}

} // namespace
