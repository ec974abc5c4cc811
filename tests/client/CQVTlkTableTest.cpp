// The game's talk table resolving its tokens from the client's side: the
// attached creature's statistics through the rules, the module's clock, the
// players, and the names of keys and mouse buttons.
#include "resources/CQVTlkTable.h"

#include <gtest/gtest.h>

#include "TalkTableFixture.h"
#include "client/CQVCCreatureStats.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDesc.h"
#include "exobase/InputControls.h"

namespace {

using Lookup = CQVTlkTableHooks::CreatureLookup;

// Expands text holding tokens through the fixture's Expanded and compares the whole result, so
// literal text around a token is checked as well. The game behind the table is played by m_hooks,
// whose creatures, module time, players and mouse setting the tests change between expansions,
// expecting the next expansion to show the change. Creature tokens depend on two pieces of table
// state, the attached object and the selected variant, which Attach sets together.
class CQVTlkTableTokensTest : public Zel::Test::TalkTableFixture {
protected:
    void SetUp() override
    {
        TalkTableFixture::SetUp();
        m_stats.SetFirstName("Ada");
        m_stats.SetLastName("Vale");
        m_stats.SetRace(0);
        m_stats.SetClass(0, 1, 7);
        m_stats.SetGender(1);
        m_stats.SetGoodEvil(75);
        // The hook holds a pointer to m_stats, not a copy, so a test that changes m_stats sees the
        // change in its next expansion without registering the creature again.
        m_hooks.creatures[&m_creature] = {Lookup::Found, &m_stats};
    }

    // The caller's steps before an expansion.
    void Attach(CGameObject* object)
    {
        m_table->SetAttachedObject(object);
        // The gender is read from the attached object, so this must follow SetAttachedObject; in
        // the other order the variant would belong to the object attached before.
        m_table->SetSelectedVariant(m_table->GetAttachedCreatureGender());
    }

    CGameObject m_creature{kObjectTypeCreature, 1};
    CQVCCreatureStats m_stats;
};

TEST_F(CQVTlkTableTokensTest, CreatureTokens)
{
    Attach(&m_creature);
    EXPECT_EQ(m_table->GetSelectedVariant(), 1);
    // The creature tokens fetch in the main variant and leave the caller's
    // variant for the tokens after them.
    EXPECT_EQ(Expanded("<FullName>|<FirstName>|<LastName>|<RaceName>|<racename>|<Race>|"
                       "<Class>|<class>|<Level>|<Default>|<Alignment>|<SirMadam>"),
              "Ada Vale|Ada|Vale|Human|human|Humans|Scout|scout|7|Unknown|kind|madam");
    EXPECT_EQ(Expanded("<Greeting>!"), "Hello, Ada!");

    struct Case {
        std::int16_t goodEvil;
        const char* alignment;
    };
    // The rows sit on both sides of each limit: 60 and above is kind, 41 to 59 is steady, 40 and
    // below is ruthless.
    for (const Case& c : {Case{100, "kind"}, Case{60, "kind"}, Case{59, "steady"},
                          Case{41, "steady"}, Case{40, "ruthless"}, Case{0, "ruthless"}}) {
        m_stats.SetGoodEvil(c.goodEvil);
        EXPECT_EQ(Expanded("<Alignment>"), c.alignment) << c.goodEvil;
    }
    // A subrace takes the place of the race's own text in <Race> only. With race 9 <RaceName>
    // comes out empty instead of falling back to the subrace, which leaves the two commas side by
    // side.
    m_stats.SetSubrace("Cyborg");
    m_stats.SetRace(9);
    EXPECT_EQ(Expanded("<Race>,<RaceName>,<Class>"), "Cyborg,,Scout");
}

// The reset before a feedback line's text: the variant follows the attached
// creature's gender, the main one without a creature.
TEST_F(CQVTlkTableTokensTest, AVariantResetFollowsTheAttachedCreaturesGender)
{
    m_table->SetAttachedObject(&m_creature);
    // The main variant is chosen first, against the creature's gender, so that only the reset can
    // account for the feminine one below.
    m_table->SetSelectedVariant(CTlkTable::kVariantMain);
    m_table->ResetVariant();
    EXPECT_EQ(m_table->GetSelectedVariant(), CTlkTable::kVariantFeminine);
    EXPECT_EQ(Expanded("<SirMadam>"), "madam");
    // Detaching alone is not what is tested: the variant is expected to be main after the next
    // reset, and <SirMadam> then gives "sir" with no creature to ask.
    m_table->SetAttachedObject(nullptr);
    m_table->ResetVariant();
    EXPECT_EQ(m_table->GetSelectedVariant(), CTlkTable::kVariantMain);
    EXPECT_EQ(Expanded("<SirMadam>"), "sir");
}

TEST_F(CQVTlkTableTokensTest, CreaturesThatCannotBeFound)
{
    CGameObject placeable(kObjectTypePlaceable, 2);
    // This one is left out of m_hooks.creatures on purpose: an object the hook does not know is
    // the "not a client object" case.
    CGameObject server(kObjectTypeCreature, 3);
    CGameObject statless(kObjectTypeCreature, 4);
    m_hooks.creatures[&placeable] = {Lookup::NotClientCreature, nullptr};
    m_hooks.creatures[&statless] = {Lookup::NoStatistics, nullptr};
    struct Case {
        const char* what;
        CGameObject* object;
        const char* expanded;
    };
    // Each kind of failure has its own text, and it replaces a number such as <Level> just as it
    // replaces a name. An object that is no creature reads the same as no object at all.
    const Case cases[] = {
        {"no attached object", nullptr, "stranger/stranger"},
        {"not a client object", &server, "NO OBJECT/NO OBJECT"},
        {"not a creature", &placeable, "stranger/stranger"},
        {"no statistics", &statless, "NO STATS/NO STATS"},
    };
    for (const Case& c : cases) {
        Attach(c.object);
        // None of these objects can give a gender, so the variant falls back to 0.
        EXPECT_EQ(m_table->GetSelectedVariant(), 0) << c.what;
        EXPECT_EQ(Expanded("<FirstName>/<Level>"), c.expanded) << c.what;
    }
}

TEST_F(CQVTlkTableTokensTest, ModuleAndPlayerTokens)
{
    // No module time is set yet: the time tokens expand to nothing, while the brackets and bars
    // around them stay.
    EXPECT_EQ(Expanded("[<GameYear>|<GameTime>|<DayNight>]"), "[||]");

    // Hour 0 is the edge of the twelve-hour clock and must show as 12, not 0.
    m_hooks.moduleTime = CTlkModuleTime{.year = 3956, .month = 4, .hour = 0, .dawnHour = 6,
                                        .duskHour = 17};
    EXPECT_EQ(Expanded("<GameYear>-<GameMonth> <GameTime>"), "3956-4 12");
    struct Case {
        std::int32_t hour;
        const char* clock;
        const char* partOfDay;
    };
    // With dawn at 6 and dusk at 17, morning is 6 to 9, afternoon 10 to 13, evening 14 to 17 and
    // the rest night, so the dusk hour itself still counts as evening. The clock wraps after noon:
    // 13 shows as 1 and 23 as 11.
    const Case cases[] = {
        {5, "5", "night"},     {6, "6", "morning"},    {9, "9", "morning"},
        {10, "10", "afternoon"}, {13, "1", "afternoon"}, {14, "2", "evening"},
        {17, "5", "evening"},  {18, "6", "night"},     {23, "11", "night"},
    };
    for (const Case& c : cases) {
        m_hooks.moduleTime->hour = c.hour;
        EXPECT_EQ(Expanded("<GameTime> <DayNight>"), std::string(c.clock) + " " + c.partOfDay)
            << c.hour;
    }

    m_hooks.players[3] = "Lee";
    m_table->SetPlayerId(3);
    EXPECT_EQ(Expanded("<PlayerName>"), "Lee");
    // Player 4 has no entry in m_hooks.players, so the name falls back to the same word as a
    // missing creature.
    m_table->SetPlayerId(4);
    EXPECT_EQ(Expanded("<PlayerName>"), "stranger");
}

TEST_F(CQVTlkTableTokensTest, KeyAndMouseButtonNames)
{
    // Without an input object keys have no names.
    SetExoInput(nullptr);
    EXPECT_EQ(Expanded("<Key>"), "Unknown");

    SetExoInput(std::make_unique<CExoInput>(nullptr, nullptr));
    CExoInput& input = *GetExoInput();
    ASSERT_EQ(
        input.AddEventDesc(200, kInputEventButton, kInputDeviceKeyboard, 30, kNoInputControl), 1);
    // An axis event carries two controls, 31 and 32. <SecondKey> is expected to name the second,
    // Key32, while <UnboundKey> has no event here and gives Unknown.
    ASSERT_EQ(input.AddEventDesc(201, kInputEventTwoButtonAxis, kInputDeviceKeyboard, 31, 32), 1);
    EXPECT_EQ(Expanded("<Key>,<SecondKey>,<UnboundKey>"), "Key30,Key32,Unknown");
    // The input object goes before the mouse cases, which shows that button names do not depend on
    // it.
    SetExoInput(nullptr);

    struct Case {
        bool reversed;
        const char* names;
    };
    // Reversing swaps the buttons in pairs, 0 with 1 and 2 with 3; the fifth has no name either
    // way.
    const Case cases[] = {
        {false, "Button B,Button A,Button D,Button C,Unknown"},
        {true, "Button A,Button B,Button C,Button D,Unknown"},
    };
    for (const Case& c : cases) {
        m_hooks.mouseButtonsReversed = c.reversed;
        EXPECT_EQ(Expanded("<Mouse0>,<Mouse1>,<Mouse2>,<Mouse3>,<Mouse4>"), c.names);
    }
}

} // namespace
