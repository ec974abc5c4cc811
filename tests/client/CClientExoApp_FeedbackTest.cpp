// The general feedback reports as lines of the feedback log, the cache of
// talk-table texts behind them and the floating feedback over objects, read
// off a talk table whose every text shows its reference and custom tokens
// 0 to 3.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/CExoSoundSystem.h"
#include "audio/SoundTestSupport.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVClientOptions.h"
#include "datatools/RuleTableSet.h"
#include "datatools/TlkBuilder.h"
#include "datatools/WaveBuilder.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/hud/CQVGuiFloatyText.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "resources/CQVTlkTable.h"
#include "resources/ResourceManagerFixture.h"
#include "server/commands/CQVMessageData.h"
#include "support/ManualTimeSource.h"
#include "support/ScopedRules.h"

namespace {

// Sends numbered message records to a client and compares the log lines that come out, spelled as
// reference[token 0|token 1|token 2|token 3]. The fixture wires a talk table, a rule set, a GUI
// director, a creature and a door into the client; Show then clears the tokens, sends one report
// and returns just the lines it added. Tokens live in the shared talk table and the log keeps
// growing, so the comparisons rest on that clearing and on the remembered log size. The later
// tests use the same wiring for a door's overhead word and lock sound, the text cache and floating
// texts.
constexpr ObjectId kNess = 0x80000010u;
constexpr ObjectId kGate = 0x80000020u;
// No client object has this id.
constexpr ObjectId kGone = 0x80000099u;
// The talk table's texts end below this reference.
constexpr std::uint32_t kTextCount = 42600;

class ClientFeedbackMessageTest : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        // Row 0 of the doors points at sound row 1, whose third cell names zt_locked. Sound row 0
        // names no lock sound, so using the door's row number directly as a sound row would leave
        // the door silent.
        set.tables["genericdoors"].table.rows = {{"0", {"Plain", "1"}}};
        set.tables["placeableobjsnds"].table.rows = {{"0", {"none", "0", "****", "****", "****", "****"}},
                                                     {"1", {"wood", "0", "zt_locked", "****", "****", "****"}}};
        Zel::Test::WriteRuleTables(m_folder / "rules", set);
        Write("feedback.tlk", DataTools::BuildTlk(DataTools::TokenPrintingTlk(kTextCount)));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:rules"));
        // The tables have to be written and their folder added as a source before the rules are
        // set up from them.
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        ASSERT_TRUE(m_table.OpenFile("ARC:feedback", 0));
        SetTlkTable(&m_table);
        m_app.GetCore()->inGameGuiDirector = &m_director;

        auto ness = std::make_unique<CQVCCreature>();
        ness->SetObjectId(kNess);
        ness->GetStats().SetFirstName(CExoText("Ness"));
        ASSERT_TRUE(ness->AddToObjectTable(*m_app.GetObjectTable()));
        // Ownership passes to the fixture only after the object is in the table: until then a
        // failed assertion lets the unique_ptr free it, afterwards TearDown deletes it. A pointer
        // never set stays null, which delete accepts.
        m_ness = ness.release();
        auto gate = std::make_unique<CQVCDoor>();
        gate->SetObjectId(kGate);
        gate->SetName(CExoText("Gate"));
        ASSERT_TRUE(gate->AddToObjectTable(*m_app.GetObjectTable()));
        m_gate = gate.release();
    }

    // Undoes the wiring while all members still exist. m_director is declared after m_app and is
    // therefore destroyed first, so the core must let go of it here; the same goes for the global
    // talk table pointer, which would otherwise outlive m_table.
    void TearDown() override
    {
        delete m_ness;
        delete m_gate;
        m_app.GetCore()->inGameGuiDirector = nullptr;
        SetTlkTable(nullptr);
        m_rules.reset();
        ResourceManagerFixture::TearDown();
    }

    // The lines the report adds to the log, each report starting from
    // empty tokens.
    std::vector<std::string> Show(std::int32_t number, std::unique_ptr<CQVMessageData> record,
                                  const char* prefix = "")
    {
        // A token keeps its value in the table until it is overwritten. Without this, the 12 that
        // report 63 leaves in token 1 would turn up in the line of report 31, which expects that
        // token empty.
        ResetTokens();
        const std::size_t before = m_director.GetFeedbackLog().size();
        m_app.ShowFeedbackMessage(number, std::move(record), CExoText(prefix));
        std::vector<std::string> lines;
        const auto& log = m_director.GetFeedbackLog();
        for (std::size_t k = before; k < log.size(); ++k) {
            EXPECT_EQ(log[k].category, 128u);
            EXPECT_EQ(log[k].flag, 0);
            lines.push_back(log[k].text.GetChars());
        }
        return lines;
    }

    void ResetTokens()
    {
        for (std::int32_t n = 0; n < 4; ++n)
            m_table.StoreCustomToken(n, CExoText());
    }

    // The values of a record by type. The position within a list is the field's index, and each
    // type counts from 0 on its own, so the first integer and the first object are both field 0.
    struct Fields {
        std::vector<std::int32_t> ints;
        std::vector<ObjectId> objects;
        std::vector<const char*> texts;
        std::vector<float> floats;
    };
    static std::unique_ptr<CQVMessageData> Record(const Fields& fields)
    {
        auto record = std::make_unique<CQVMessageData>();
        for (std::size_t k = 0; k < fields.ints.size(); ++k)
            record->SetInt(static_cast<std::int32_t>(k), fields.ints[k]);
        for (std::size_t k = 0; k < fields.objects.size(); ++k)
            record->SetObjectId(static_cast<std::int32_t>(k), fields.objects[k]);
        for (std::size_t k = 0; k < fields.texts.size(); ++k)
            record->SetText(static_cast<std::int32_t>(k), CExoText(fields.texts[k]));
        for (std::size_t k = 0; k < fields.floats.size(); ++k)
            record->SetFloat(static_cast<std::int32_t>(k), fields.floats[k]);
        return record;
    }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    CQVTlkTable m_table;
    CClientExoApp m_app;
    CQVGuiInGameDirector m_director;
    CQVCCreature* m_ness = nullptr;
    CQVCDoor* m_gate = nullptr;
};

// Nested brackets reveal the order of work: in 1458[Ness|1422[|||]||] the inner text was expanded
// while token 0 was still empty, so it was fetched before the name was stored for the outer text.
TEST_F(ClientFeedbackMessageTest, EachNumberPutsItsRecordIntoItsTokensBeforeItsString)
{
    struct Case {
        std::int32_t number;
        Fields fields;
        const char* line;
    };
    // The number decides which field goes into which token: 71 with the integers 5 and 1 gives
    // 0[1|5||], the second first. For 108 the records {1, 10} and {1, 4} differ in token 0 alone,
    // so the second integer picks that text. For 142 the float loses its fraction, 3.9 becoming 3,
    // and 1e30, too large for an integer, gives 0. Percent signs in a record's text must come out
    // unchanged, which they would not if the text were used as a format.
    const Case cases[] = {
        {71, {.ints = {5, 1}}, "0[1|5||]"},
        {1, {.ints = {4}}, "1436[4|||]"},
        {0, {}, "1435[|||]"},
        {63, {.ints = {12}, .objects = {kNess}}, "1454[Ness|12||]"},
        {31, {.objects = {kGone}}, "1426[0[|||]|||]"},
        {4, {.objects = {kGate}, .texts = {"a rope"}}, "0[Gate|a rope||]"},
        // 0x8 is tested before 0x10; the reason's own text sees token 0 empty.
        {62, {.ints = {0, 0x18}, .objects = {kNess}}, "1458[Ness|1422[|||]||]"},
        {62, {.ints = {0, 0x4000}, .objects = {kNess}}, "1458[Ness|||]"},
        {108, {.ints = {2, 5}}, "1471[41922[|||]|41924[|||]||]"},
        {108, {.ints = {1, 10}}, "1471[41921[|||]|41925[|||]||]"},
        {108, {.ints = {1, 4}}, "1471[41923[|||]|41925[|||]||]"},
        {142, {.ints = {6, 7}, .objects = {kNess}, .floats = {3.9f}}, "42408[Ness|0[|||]|7|3]"},
        {142, {.ints = {3, 7}, .objects = {kNess}, .floats = {1e30f}}, "42408[Ness|215[|||]|7|0]"},
        {93, {.ints = {1450}}, "1450[|||]"},
        {94, {.texts = {"%s%n %d"}}, "%s%n %d"},
        {160, {.ints = {5}, .objects = {kNess}, .texts = {"x", "%s tag"}},
         "1496[OID: 80000010, Tag: %s tag, 5[|||]|x||]"},
        {182, {.ints = {9}}, "1536[|||] 9"},
        {184, {.texts = {"%n"}}, "32296[|||] %n"},
        {72, {}, "0[0[|||]|||]"},
        {228, {.ints = {3}, .objects = {kNess}}, "1031[Ness|3||]"},
        // A record without the fields a number reads gives 0, the invalid
        // object and empty texts.
        {66, {}, "1456[0[|||]|0|0|]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Show(c.number, Record(c.fields)), std::vector<std::string>{c.line}) << c.number;
    }
    // A null record reads like an empty one, so token 0 becomes 0, and the prefix goes in front of
    // the finished line.
    EXPECT_EQ(Show(1, nullptr, "[Ness] "), std::vector<std::string>{"[Ness] 1436[0|||]"}) << "no record, a prefix";
    // The record carries an integer and a known object, so the silence comes from the number and
    // not from missing fields.
    for (const std::int32_t silent : {10, 73, 161, 162, 163, 164, 165, 203, 229, 255, -1}) {
        EXPECT_TRUE(Show(silent, Record({.ints = {1}, .objects = {kNess}})).empty()) << silent;
    }
}

TEST_F(ClientFeedbackMessageTest, ALockedDoorShowsItsWordOverItAndSoundsItsLock)
{
    // The wave is written after the folder became a source, so the source has to be rebuilt before
    // the name can be found.
    Write("rules/zt_locked.wav",
          DataTools::BuildWave({.sampleRate = 22050, .channels = 1, .frames = 11025, .amplitude = 0.5}));
    ASSERT_TRUE(Manager().RebuildDirectorySource("ARC:rules"));
    Zel::Test::LoopbackDevice loopback;
    ASSERT_TRUE(loopback.IsReady());
    Zel::Test::ManualTimeSource clock;
    CExoSoundSystem sound(loopback.GetContext(), clock);
    SetSoundSystem(&sound);
    sound.SetListener(Vector{0.0f, -2.0f, 1.5f}, Vector{0.0f, 1.0f, 0.0f}, Vector{0.0f, 0.0f, 1.0f});
    // Rendered before the report, as proof that the level measured afterwards comes from the lock
    // sound.
    const double before = loopback.Render(50).left;

    m_gate->SetRows(0, 0);
    EXPECT_EQ(Show(13, Record({.objects = {kGate}})), std::vector<std::string>{"1437[|||]"});
    EXPECT_STREQ(m_gate->GetOverheadText().GetChars(), "1439[|||]");
    sound.Update();
    EXPECT_LT(before, Zel::Test::kSilence);
    EXPECT_GT(loopback.Render(100).left, 0.01) << "the generic door's lock sound plays";
    // The sound system is a local of this test and must not stay registered once it is destroyed.
    // The report below needs only the log.
    SetSoundSystem(nullptr);

    EXPECT_EQ(Show(13, Record({.objects = {kGone}})), std::vector<std::string>{"1437[|||]"})
        << "an object the client does not know still gives the line";
}

// The cache grows by one entry for two reads of 1500, yet the second read shows the new token.
// What is kept is therefore the text before expansion; keeping the expanded one would show "first"
// again.
TEST_F(ClientFeedbackMessageTest, ATextIsReadOnceAndExpandedAfreshWhileOnlyTheTablesOwnAreKept)
{
    ResetTokens();
    const auto& cache = m_app.GetCore()->tlkStringCache;
    const std::size_t before = cache.size();
    m_table.StoreCustomToken(0, CExoText("first"));
    EXPECT_STREQ(m_app.GetTlkString(1500).GetChars(), "1500[first|||]");
    m_table.StoreCustomToken(0, CExoText("second"));
    EXPECT_STREQ(m_app.GetTlkString(1500).GetChars(), "1500[second|||]");
    EXPECT_EQ(cache.size(), before + 1);
    // 42607 lies past the last text and gives an empty string. Were such misses cached, each bad
    // reference would add an entry.
    EXPECT_STREQ(m_app.GetTlkString(kTextCount + 7).GetChars(), "");
    EXPECT_STREQ(m_app.GetTlkString(0x00FFFFF0u).GetChars(), "");
    EXPECT_EQ(cache.size(), before + 1) << "references the table lacks are not kept";
}

TEST_F(ClientFeedbackMessageTest, FloatingFeedbackTakesItsKindsTextColourAndTime)
{
    ResetTokens();
    CQVGuiMainInterface hud(nullptr);
    m_director.SetMainInterfacePanel(&hud);
    struct Case {
        std::int32_t kind;
        const char* text;
        float red;
        float seconds;
    };
    // With an amount of 12, kinds 0 and 1 show the bare number and differ in colour, kinds 3 and 4
    // put it behind their text, and kinds 2, 5 and 6 leave it out.
    const Case cases[] = {
        {0, "12", 0.74f, 1.5f},           {1, "12", 0.28f, 1.5f},     {2, "1373[|||]", 1.0f, 1.5f},
        {3, "38551[|||] 12", 0.95f, 3.0f}, {4, "32154[|||] 12", 0.98f, 3.0f},
        {5, "1391[|||]", 1.0f, 1.5f},     {6, "42403[|||]", 1.0f, 1.5f},
    };
    for (const Case& c : cases) {
        m_app.ShowFloatingFeedback(kNess, c.kind, 12);
        ASSERT_FALSE(hud.GetFloatyTexts().empty());
        // Each call appends its text, so the newest one is at the back.
        const CQVGuiFloatyText& shown = *hud.GetFloatyTexts().back();
        EXPECT_EQ(shown.ObjectId, kNess);
        EXPECT_STREQ(shown.GetText().GetStyle().GetText().GetChars(), c.text) << c.kind;
        EXPECT_FLOAT_EQ(shown.GetText().GetStyle().GetBaseColor().x, c.red) << c.kind;
        EXPECT_FLOAT_EQ(shown.Duration, c.seconds) << c.kind;
    }
    const std::size_t shownCount = hud.GetFloatyTexts().size();
    m_app.ShowFloatingFeedback(kNess, 7, 12);
    m_app.ShowFloatingFeedback(kNess, -1, 12);
    m_app.GetCore()->options = std::make_unique<CQVClientOptions>();
    // Kind 0 did show its number in the loop above, so only the cleared bit can hold it back here.
    // The complement is an int, hence the cast back to the width of the flags.
    m_app.GetCore()->options->gameFlags &= static_cast<std::uint16_t>(~CQVClientOptions::kFloatingNumbersBit);
    m_app.ShowFloatingFeedback(kNess, 0, 12);
    EXPECT_EQ(hud.GetFloatyTexts().size(), shownCount) << "kind 7, or Floating Numbers off: nothing";
    m_app.GetCore()->options.reset();
    // The panel is a local, while the director lives on into TearDown.
    m_director.SetMainInterfacePanel(nullptr);
}

} // namespace
