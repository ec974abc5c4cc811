// The client's screen effects and controller rumble: the "VideoEffects"
// rows reaching the renderer, the rumble patterns of "rumblepatterns" with
// their curves, the rumbles started, stopped and mixed each frame, and the
// rumble a footstep or a visual effect starts near the player.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/RumblePatternRecord.h"
#include "datatools/DataFolder.h"
#include "datatools/RuleTableSet.h"
#include "datatools/TwoDABuilder.h"
#include "game/CGameObjectTable.h"
#include "render/device/GLRender.h"
#include "resources/C2DA.h"
#include "resources/ResourceManagerFixture.h"
#include "support/ScopedRules.h"

namespace {

// The curve tests work on hand-made keys, while the fixture sends its data the whole way: rows are
// written as 2DA text to the test folder, served by the resource manager, loaded with the rules
// and turned into pattern records. StartRumble then adds entries to activeRumbles, and
// UpdateRumble advances them and leaves one strength for each motor in the core. Screen effects
// end in GLRender's static options, which outlive the client and so must be cleared after a test.
// The patterns 0, 1 and 2 and the rows written in SetUp are the numbers the later tests use.
RumbleCurve Curve(std::vector<float> keys, std::vector<float> strengths)
{
    RumbleCurve curve;
    curve.keys = std::move(keys);
    curve.strengths = std::move(strengths);
    return curve;
}

TEST(RumbleCurveTest, StrengthsRunBetweenTheKeysAndLoopingRepeatsTheLength)
{
    // Strengths are interpolated between neighbouring keys: at 0.5 halfway from 0.2 to 0.6 is 0.4,
    // and at 1.5 halfway from 0.6 to 0 is 0.3.
    const RumbleCurve curve = Curve({0.0f, 1.0f, 2.0f}, {0.2f, 0.6f, 0.0f});
    struct Case {
        float t;
        bool looping;
        float strength;
    };
    // Looping at 5.5 goes to 3.5 and then 1.5, giving 0.3, while 4.0 stops at 2.0, the last key,
    // and gives 0. Infinity does not get smaller by taking 2 away, so it must be caught before the
    // time is wound back.
    const Case cases[] = {
        {0.0f, false, 0.2f}, {0.5f, false, 0.4f}, {1.5f, false, 0.3f},
        // On the last key no segment starts; past it nothing.
        {2.0f, false, 0.0f}, {2.5f, false, 0.0f}, {-1.0f, false, 0.0f},
        // Looping takes the time back by 2 s until it is not above 2.
        {2.5f, true, 0.4f}, {5.5f, true, 0.3f}, {4.0f, true, 0.0f},
        {std::numeric_limits<float>::infinity(), true, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(curve.StrengthAt(c.t, c.looping), c.strength, 1e-5f) << c.t << (c.looping ? " looping" : "");
    }
    // The segment remembered is tried first, and missed ones found from
    // the start again.
    EXPECT_NEAR(curve.StrengthAt(1.5f, false), 0.3f, 1e-5f);
    // 0.2 + 0.25 x 0.4 is 0.3, on the first segment. The call before left the second segment
    // remembered, and carrying that one on backwards would give 1.05.
    EXPECT_NEAR(curve.StrengthAt(0.25f, false), 0.3f, 1e-5f);

    // A looping curve with no length has nothing to repeat.
    EXPECT_EQ(Curve({0.0f}, {1.0f}).StrengthAt(3.0f, true), 0.0f);
    EXPECT_EQ(Curve({}, {}).StrengthAt(0.0f, false), 0.0f);

    RumblePatternRecord pattern;
    pattern.motors[0] = Curve({0.0f, 1.0f}, {1.0f, 1.0f});
    // Motor 1 has no keys, so motor 0 alone decides when the pattern ends: it runs at 0.5 and is
    // done on reaching its last key at 1.0.
    EXPECT_FALSE(pattern.IsFinished(0.5f));
    EXPECT_TRUE(pattern.IsFinished(1.0f)) << "an empty right curve is done at once";
    pattern.looping = 1;
    EXPECT_FALSE(pattern.IsFinished(100.0f));
}

// The effects table, the footstep and visual-effect rumble columns and a
// "rumblepatterns" table served from the test folder, with the rules.
class ClientEffectsTest : public ResourceManagerFixture {
protected:
    // The order matters: the tables are written first, then the folder becomes a source, then the
    // rules load from it, and the client and its patterns come last because they read those rules.
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::TwoDATable& effects = set.tables.at("videoeffects").table;
        DataTools::SetCells(effects, 1, {{"Label", "static"}, {"EnableScanNoise", "1"}});
        // Blue is written as "nan" on purpose, to show that a cell without a usable number ends up
        // as 0 in the renderer.
        DataTools::SetCells(effects, 2,
                            {{"Label", "dusk"}, {"EnableSaturation", "1"}, {"ModulationRed", "0.8"},
                             {"ModulationGreen", "0.5"}, {"ModulationBlue", "nan"}, {"Saturation", "0.25"}});
        DataTools::TwoDATable& steps = set.tables.at("footstepsounds").table;
        // Row 0 has its own cut-off, row 1 a pattern without one, and row 2 no pattern. Together
        // with the infinite cut-off for visual effect 3 they cover the choices
        // PlayRumbleAtPosition makes.
        DataTools::SetCells(steps, 0, {{"Label", "stone"}, {"RumblePattern", "0"}, {"RumbleCutOff", "4"}});
        DataTools::SetCells(steps, 1, {{"Label", "grass"}, {"RumblePattern", "0"}});
        DataTools::SetCells(steps, 2, {{"Label", "sand"}});
        DataTools::SetCells(set.tables.at("visualeffects").table, 3, {{"RumblePattern", "1"}, {"RumbleCutOff", "inf"}});
        std::filesystem::create_directories(m_folder / "rules");
        Zel::Test::WriteRuleTables(m_folder / "rules", set);

        // Pattern 0: left 0.2 to 0.6 over a second; right 1 at once, then
        // off at 0.5 s. Pattern 1 loops. The last rows break the rules.
        DataTools::TwoDATable patterns;
        // The cells are pattern, motor, looping, time and strength. In pattern 1 the key at 1.5
        // comes after 2 and the one at "nan" has no usable time, and motor 2 does not exist.
        // Patterns 64 and -1 are out of range. Pattern 2 is kept, with strengths 7 and -1 held to
        // 1 and 0.
        for (const auto& row : std::vector<std::vector<std::string>>{
                 {"0", "0", "0", "0", "0.2"},
                 {"0", "0", "0", "1", "0.6"},
                 {"0", "1", "0", "0", "1"},
                 {"0", "1", "0", "0.5", "0"},
                 {"1", "0", "1", "0", "0.5"},
                 {"1", "0", "0", "2", "0.5"},
                 {"1", "0", "0", "1.5", "1"},
                 {"1", "1", "0", "nan", "1"},
                 {"1", "2", "0", "0", "1"},
                 {"64", "0", "0", "0", "1"},
                 {"-1", "0", "0", "0", "1"},
                 {"2", "0", "0", "0", "7"},
                 {"2", "0", "0", "1", "-1"},
             }) {
            // The row's label is the number of rows so far, so the labels run 0, 1, 2 and on.
            patterns.rows.push_back({std::to_string(patterns.rows.size()), row});
        }
        patterns.columns = {"Pattern", "Motor", "Looping", "Time", "Strength"};
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "rules" / "rumblepatterns.2da",
                                             DataTools::BuildTextTwoDA(patterns), &error))
            << error;
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:rules"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        m_client = std::make_unique<CClientExoApp>();
        Core().LoadRumblePatterns();
        // UpdateRumble gives no strength while this is set, so the frame test needs it cleared.
        Core().loadingModule = 0;
    }

    void TearDown() override
    {
        // The render options are static, so a noise or saturation effect left on would reach
        // whatever test runs next. It has to be cleared while the client still exists.
        m_client->ClearScreenEffect();
        m_client.reset();
        m_rules.reset();
        ResourceManagerFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client->GetCore(); }

    // Places the player's creature that rumble distances are measured from. The table owns it
    // after the filing, and the fixed server id 5 means one call per test.
    CQVCCreature& Player(const Vector& position)
    {
        auto creature = std::make_unique<CQVCCreature>();
        creature->SetObjectId(5 | kClientObjectIdBit);
        creature->SetPosition(position);
        EXPECT_TRUE(creature->AddToObjectTable(*Core().objectTable));
        m_client->SetPlayerCreatureId(creature->GetId());
        return *creature.release();
    }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<CClientExoApp> m_client;
};

TEST_F(ClientEffectsTest, ScanNoiseStaysOnAloneAndSaturationBringsItsModulation)
{
    EXPECT_EQ(Core().screenEffect, CClientAppCore::kNoScreenEffect);
    m_client->SetScreenEffect(1);
    EXPECT_EQ(Core().screenEffect, 1);
    EXPECT_EQ(GLRender::GetRenderOptions().scanNoise, 1);
    EXPECT_EQ(GLRender::GetRenderOptions().saturationEffect, 0);

    m_client->SetScreenEffect(2);
    EXPECT_EQ(Core().screenEffect, 2);
    EXPECT_EQ(GLRender::GetRenderOptions().scanNoise, 0) << "the earlier row's noise is cleared first";
    EXPECT_EQ(GLRender::GetRenderOptions().saturationEffect, 1);
    EXPECT_FLOAT_EQ(GLRender::GetRenderOptions().modulation[0], 0.8f);
    EXPECT_FLOAT_EQ(GLRender::GetRenderOptions().modulation[1], 0.5f);
    EXPECT_FLOAT_EQ(GLRender::GetRenderOptions().modulation[2], 0.0f) << "no number reads 0";
    EXPECT_FLOAT_EQ(GLRender::GetRenderOptions().saturation, 0.25f);

    m_client->SetScreenEffect(-1);
    EXPECT_EQ(Core().screenEffect, CClientAppCore::kNoScreenEffect) << "a negative row only clears";
    EXPECT_EQ(GLRender::GetRenderOptions().saturationEffect, 0);
    // Noise is switched on again first, so that the empty row 3 has something to clear.
    m_client->SetScreenEffect(1);
    m_client->SetScreenEffect(3);
    EXPECT_EQ(Core().screenEffect, CClientAppCore::kNoScreenEffect) << "a row of no effect";
    EXPECT_EQ(GLRender::GetRenderOptions().scanNoise, 0);
}

TEST_F(ClientEffectsTest, ThePatternsTableKeepsOnlyRowsOfValidKeys)
{
    // Stops the test here if the count is wrong, because the records are indexed by pattern number
    // below.
    ASSERT_EQ(Core().rumblePatterns.size(), 3u);
    const RumblePatternRecord& first = Core().rumblePatterns[0];
    EXPECT_EQ(first.looping, 0);
    EXPECT_EQ(first.motors[0].keys, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(first.motors[1].strengths, (std::vector<float>{1.0f, 0.0f}));
    const RumblePatternRecord& looping = Core().rumblePatterns[1];
    EXPECT_EQ(looping.looping, 1) << "one row's mark makes the pattern loop";
    EXPECT_EQ(looping.motors[0].keys, (std::vector<float>{0.0f, 2.0f})) << "a key before the last is left out";
    EXPECT_TRUE(looping.motors[1].keys.empty()) << "no finite time, no motor 2";
    EXPECT_EQ(Core().rumblePatterns[2].motors[0].strengths, (std::vector<float>{1.0f, 0.0f})) << "held to 0..1";
}

TEST_F(ClientEffectsTest, StartsAreRefusedForUnknownAndPlayingLoopingPatternsAndStopsFindTheFirst)
{
    EXPECT_EQ(Core().StartRumble(-1), 0);
    // The table gives patterns 0 to 2, so 3 is the first number past the end.
    EXPECT_EQ(Core().StartRumble(3), 0);
    EXPECT_EQ(Core().StopRumble(0), 0) << "an idle pattern";
    EXPECT_EQ(Core().StartRumble(1), 1);
    EXPECT_EQ(Core().StartRumble(1), 0) << "a looping pattern never runs twice";
    // A pattern that does not loop may run several times at once; with the looping one that makes
    // three entries.
    EXPECT_EQ(Core().StartRumble(0), 1);
    EXPECT_EQ(Core().StartRumble(0), 1);
    EXPECT_EQ(Core().activeRumbles.size(), 3u);
    EXPECT_GE(Core().activeRumbles.capacity(), CClientAppCore::kActiveRumbleCapacity);
    EXPECT_EQ(Core().StopRumble(1), 1);
    // The one running copy of pattern 1 was just stopped, so there is nothing left to find.
    EXPECT_EQ(Core().StopRumble(1), 0);
    EXPECT_EQ(Core().StartRumble(1), 1) << "stopped, it may start again";

    Core().rumblePatterns.clear();
    EXPECT_EQ(Core().StartRumble(0), 0) << "without patterns every start is refused";
}

TEST_F(ClientEffectsTest, EachFrameDrivesEachMotorsLargestStrengthAndNoneWhileLoading)
{
    ASSERT_EQ(Core().StartRumble(0), 1);
    ASSERT_EQ(Core().StartRumble(1), 1);
    // Runs one frame and returns the strengths of the left and the right motor.
    const auto frame = [&](float step) {
        Core().UpdateRumble(*m_client, step);
        return std::make_pair(Core().rumbleStrengths[0], Core().rumbleStrengths[1]);
    };
    // The first frame keeps the time at 0.
    auto strengths = frame(0.25f);
    // At time 0 pattern 0 gives 0.2 on the left and pattern 1 gives 0.5. The larger one counts;
    // they are not added to 0.7.
    EXPECT_FLOAT_EQ(strengths.first, 0.5f);
    EXPECT_FLOAT_EQ(strengths.second, 1.0f);
    strengths = frame(0.25f);
    EXPECT_FLOAT_EQ(strengths.first, 0.5f) << "pattern 1's 0.5 over pattern 0's 0.3";
    // Pattern 0's right motor falls from 1 to 0 over 0.5 s, so at 0.25 s it is at half.
    EXPECT_FLOAT_EQ(strengths.second, 0.5f);
    // The time is now 0.75: the left of pattern 0 has risen to 0.2 + 0.75 x 0.4 = 0.5, level with
    // pattern 1, and its right is past the last key and silent.
    strengths = frame(0.5f);
    EXPECT_FLOAT_EQ(strengths.first, 0.5f);
    EXPECT_FLOAT_EQ(strengths.second, 0.0f);

    Core().loadingModule = 1;
    strengths = frame(0.5f);
    EXPECT_EQ(strengths, std::make_pair(0.0f, 0.0f)) << "still while a module loads";
    Core().loadingModule = 0;
    strengths = frame(0.0f);
    EXPECT_EQ(strengths, std::make_pair(0.0f, 0.0f)) << "and for a frame of no time";

    // Pattern 0 reaches its last keys and goes; the looping one stays.
    frame(0.5f);
    ASSERT_EQ(Core().activeRumbles.size(), 1u);
    EXPECT_EQ(Core().activeRumbles[0].pattern, 1);
}

TEST_F(ClientEffectsTest, AFootstepOrVisualEffectRumblesWithinItsCutOffOfThePlayer)
{
    // Row 0 of kind 0 has a valid pattern, so the lack of a player creature is the one reason
    // nothing starts.
    Core().PlayRumbleAtPosition(0, 0, Vector{});
    EXPECT_TRUE(Core().activeRumbles.empty()) << "no player creature";
    Player(Vector{1.0f, 1.0f, 0.0f});
    struct Case {
        std::int32_t row;
        std::int32_t kind;
        Vector position;
        bool rumbles;
    };
    // The player stands at (1, 1, 0). The first position is exactly 4 away and still counts, while
    // the second is the root of 16.01, just over 4. Kind 0 reads the footstep rows and kind 1 the
    // visual effects; kind 2 has no table and starts nothing.
    const Case cases[] = {
        {0, 0, Vector{5.0f, 1.0f, 0.0f}, true},    // exactly at the cut-off of 4
        {0, 0, Vector{5.0f, 1.1f, 0.0f}, false},   // just beyond it
        {1, 0, Vector{1.0f, 11.0f, 0.0f}, true},   // no cut-off: 10
        {1, 0, Vector{1.0f, 11.5f, 0.0f}, false},
        {2, 0, Vector{1.0f, 1.0f, 0.0f}, false},   // no pattern
        {9, 0, Vector{1.0f, 1.0f, 0.0f}, false},   // no row
        {3, 1, Vector{1.0f, 10.0f, 0.0f}, true},   // a cut-off of no finite number: 10
        {0, 2, Vector{1.0f, 1.0f, 0.0f}, false},   // no such source
    };
    for (const Case& c : cases) {
        // The list is emptied before each case so that its size tells about this call alone.
        // Pattern 1 loops and would also be refused if it were still running.
        Core().activeRumbles.clear();
        Core().PlayRumbleAtPosition(c.row, c.kind, c.position);
        EXPECT_EQ(Core().activeRumbles.size(), c.rumbles ? 1u : 0u) << c.row << " of kind " << c.kind;
    }
}

} // namespace
