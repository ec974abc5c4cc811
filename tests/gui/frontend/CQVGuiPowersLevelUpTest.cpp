// The powers step of level-up: the picks left as powers are chosen, the
// higher tier that goes with the lower one, the powers only the player's
// own character learns, and accept and back with what they write.
#include "gui/frontend/CQVGuiPowersLevelUp.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CharGenStatsFixture.h"
#include "datatools/AbilityChainsData.h"
#include "datatools/ChoicePanelsData.h"
#include "gui/frontend/CQVGuiLevelUpPanel.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace Zel::Test {
namespace {

namespace Chain = DataTools::PowerChain;
namespace Strings = DataTools::ChoiceStrings;
// Runs the powers step of level-up on a warden whose client creature is tied to a server creature,
// with a recording panel as the step's parent. Choices go in through TogglePower and stay in the
// panel until accept writes them to the creature's statistics, while cancel drops them. The tables
// must be complete before the rules are loaded, and the creature registered before the panel
// opens, as the panel is given only its id.
constexpr std::uint8_t kWarden = 3;
constexpr ObjectId kCreatureId = 0x80000042u;
constexpr std::int32_t kPlayerOnly[] = {6, 14};

// Takes the place of the level-up panel and counts how the step ended. The overrides do not call
// the base, so nothing further of level-up runs.
class RecordingLevelUp : public CQVGuiLevelUpPanel {
public:
    using CQVGuiLevelUpPanel::CQVGuiLevelUpPanel;
    void OnPowersDone() override { ++done; }
    void OnStepCancelled() override { ++cancelled; }
    int done = 0;
    int cancelled = 0;
};

class CQVGuiPowersLevelUpTest : public CharGenStatsFixture {
protected:
    void SetUp() override
    {
        CharGenStatsFixture::SetUp();
        DataTools::AddPowerChains(m_set);
        DataTools::SetCells(Table("spells"), Chain::kMendImproved, {{"Prerequisites", "20"}});
        // Fills rows 6 and 14 so that the warden is offered both; the second test needs them
        // listed before it can see them refused.
        for (const std::int32_t power : kPlayerOnly) {
            DataTools::SetCells(Table("spells"), static_cast<std::size_t>(power),
                                {{"Label", "Rare" + std::to_string(power)},
                                 {"Name", "1"},
                                 {"Warden", "1"},
                                 {"UserType", "1"},
                                 {"FORCEFRIENDLY", std::to_string(power)}});
        }
        std::string error;
        EXPECT_TRUE(DataTools::WriteChoiceLayouts(m_folder, &error)) << error;
        // The rules are read from the tables here, so every change to a cell has to come before
        // this.
        LoadRules();
        m_server.StartUp();
        m_creature->GetStats().ChangeClass(0, kWarden);
        m_creature->GetStats().ChangeClassLevel(0, 2);
        m_creature->SetObjectId(kCreatureId);
        // The panel receives kCreatureId and not the creature, so the client's object table must
        // hold the creature under that id.
        ASSERT_TRUE(m_creature->AddToObjectTable(*m_client.GetObjectTable()));
        m_serverCreature = std::make_unique<CQVSCreature>();
        m_creature->SetServerObject(m_serverCreature.get());
        m_owner = std::make_unique<RecordingLevelUp>(m_director.get(), kInvalidObjectId);
    }
    void TearDown() override
    {
        // The client creature holds a plain pointer to the server creature, so it is cleared
        // before the server creature is freed. The base comes last because m_creature is still
        // used here.
        m_owner.reset();
        m_creature->SetServerObject(nullptr);
        m_serverCreature.reset();
        m_server.TearDown();
        CharGenStatsFixture::TearDown();
    }
    CQVGuiPowersLevelUp& OpenPowers(bool playerCharacter)
    {
        // Whether this is the player's own character is a flag on the server creature, set before
        // the panel that depends on it is opened.
        m_serverCreature->GetStatistics().IsPC = playerCharacter ? 1 : 0;
        auto* powers = new CQVGuiPowersLevelUp(m_director.get(), kCreatureId);
        // The parent is what gets OnPowersDone or OnStepCancelled, so it is set before the panel
        // can receive any event.
        powers->SetParent(m_owner.get());
        m_director->AddPanel(powers, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, true);
        m_screens.push_back(powers);
        return *powers;
    }
    bool Available(const CQVGuiPowersLevelUp& powers, std::int32_t power) const
    {
        // Exactly one, so a power listed twice fails as well as one not listed.
        return std::ranges::count(powers.GetAvailablePowers(), power) == 1;
    }

    CServerExoApp m_server;
    std::unique_ptr<CQVSCreature> m_serverCreature;
    std::unique_ptr<RecordingLevelUp> m_owner;
};

TEST_F(CQVGuiPowersLevelUpTest, TwoPicksCountDownAndAHigherTierGoesWithItsBase)
{
    CQVGuiPowersLevelUp& powers = OpenPowers(true);
    EXPECT_EQ(TextOf(powers.GetPage().GetRemaining()), CExoText("2"));
    ASSERT_TRUE(Available(powers, Chain::kMend));
    EXPECT_FALSE(Available(powers, Chain::kMendImproved)) << "needs Mend Wounds";
    powers.TogglePower(Chain::kMend);
    // Choosing the base is enough to offer the higher tier; nothing has been written to the
    // creature yet.
    ASSERT_TRUE(Available(powers, Chain::kMendImproved));
    powers.TogglePower(Chain::kMendImproved);
    EXPECT_EQ(TextOf(powers.GetPage().GetRemaining()), CExoText("0"));
    EXPECT_TRUE(Available(powers, Chain::kStun)) << "still listed with every pick used";
    // A third power with 0 picks left is refused with a notice, which is answered before the test
    // goes on.
    powers.TogglePower(Chain::kStun);
    EXPECT_EQ(std::string(Notice().GetChars()), std::string(Text(Strings::kNoPowerPickLeft).GetChars()));
    AnswerNotice(true);

    // A second toggle takes the base back. The higher tier has then lost what it needs and goes
    // too, so the picks rise from 0 to 2, not to 1.
    powers.TogglePower(Chain::kMend);
    EXPECT_TRUE(powers.GetChosenPowers().empty()) << "the higher tier goes with it";
    EXPECT_EQ(powers.GetPicksLeft(), 2);

    // Stun was refused earlier, so this toggle chooses it and does not take it back.
    powers.TogglePower(Chain::kStun);
    powers.TogglePower(Chain::kStillMind);
    powers.HandleInputEvent(GuiEvent::kAccept, true);
    const CQVCCreatureStats& stats = m_creature->GetStats();
    EXPECT_EQ(stats.GetKnownSpellCount(0, 0), 2);
    EXPECT_EQ(m_owner->done, 1);
}

TEST_F(CQVGuiPowersLevelUpTest, OnlyThePlayersOwnCharacterLearnsPowersSixAndFourteen)
{
    struct Case {
        bool playerCharacter;
        bool refused;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        CQVGuiPowersLevelUp& powers = OpenPowers(c.playerCharacter);
        for (const std::int32_t power : kPlayerOnly) {
            // Both powers are listed for either kind of character; the refusal comes only when one
            // is chosen.
            ASSERT_TRUE(Available(powers, power)) << power;
            powers.TogglePower(power);
            const bool chosen = std::ranges::count(powers.GetChosenPowers(), power) == 1;
            EXPECT_EQ(chosen, !c.refused) << power;
            if (c.refused) {
                EXPECT_EQ(std::string(Notice().GetChars()),
                          std::string(Text(Strings::kPlayerOnlyPower).GetChars()));
                AnswerNotice(true);
            }
        }
        // Cancel ends each pass, so the second starts from a creature that has learnt nothing in
        // the first.
        powers.HandleInputEvent(GuiEvent::kCancel, true);
        Frame();
    }
    // In the second pass both powers were chosen before the cancel, so a count of 0 shows that
    // they were dropped.
    EXPECT_EQ(m_creature->GetStats().GetKnownSpellCount(0, 0), 0) << "backing out writes nothing";
    EXPECT_EQ(m_owner->cancelled, 2);
}

} // namespace
} // namespace Zel::Test
