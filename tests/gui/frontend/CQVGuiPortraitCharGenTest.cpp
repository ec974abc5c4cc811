// The portrait step: the faces offered for the character's sex to players,
// browsing that wraps both ways, accepting, and backing out to the face the
// panel opened with, also when that face was not among the choices.
#include "gui/frontend/CQVGuiPortraitCharGen.h"

#include <gtest/gtest.h>

#include <vector>

#include "CharGenFixture.h"

namespace {

using Zel::Test::CharGenFixture;

// Walks the portrait step as a player does, from the hub through the custom path to its first
// step, and reads each result from the creature's statistics. Browsing changes the creature at
// once, so accepting keeps what is already on, while backing out has to put the opening face back.
// Progress shows in the custom panel's step, which goes from 0 to 1 on accept alone.
class CQVGuiPortraitCharGenTest : public CharGenFixture {
protected:
    // The custom path's portrait step, opened by its button.
    CQVGuiPortraitCharGen& OpenPortraitStep()
    {
        CQVGuiMainCharGen& hub = OpenHub();
        Press(hub.GetQuickOrCustomPanel()->GetCustomButton());
        Press(hub.GetCustomPanel()->GetSteps().GetStep(0).button);
        auto* portrait = dynamic_cast<CQVGuiPortraitCharGen*>(TopPanel());
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a reference.
        EXPECT_NE(portrait, nullptr);
        return *portrait;
    }
};

TEST_F(CQVGuiPortraitCharGenTest, TheChoicesAreThePlayerFacesOfTheCharactersSex)
{
    struct Case {
        std::uint8_t gender;
        std::vector<std::int32_t> rows;
    };
    for (const Case& test : {Case{0, {0, 1, 2}}, Case{1, {4, 5, 6}}, Case{2, {}}}) {
        SCOPED_TRACE(static_cast<int>(test.gender));
        Stats().SetGender(test.gender);
        // The sex is set first, as the rows are chosen while the panel is constructed.
        CQVGuiPortraitCharGen panel(m_director.get(), m_creature.get());
        EXPECT_EQ(panel.GetPortraitRows(), test.rows);
        // Each row offered has one appearance number beside it.
        EXPECT_EQ(panel.GetAppearanceNumbers().size(), test.rows.size());
    }
}

TEST_F(CQVGuiPortraitCharGenTest, BrowsingWrapsAndBackRestoresTheOpeningFace)
{
    Stats().SetPortraitId(1);
    CQVGuiPortraitCharGen& panel = OpenPortraitStep();
    EXPECT_EQ(panel.GetCurrentIndex(), 1);
    struct Step {
        // A pointer to the getter lets one loop press either button.
        CQVGuiButton& (CQVGuiPortraitCharGen::*button)();
        std::uint16_t portrait;
    };
    // From face 1 this goes 2, wraps to 0, wraps back to 2, then 1 and 0. It ends away from 1 so
    // that Back has something to restore.
    const Step steps[] = {{&CQVGuiPortraitCharGen::GetNextButton, 2},
                          {&CQVGuiPortraitCharGen::GetNextButton, 0},
                          {&CQVGuiPortraitCharGen::GetPreviousButton, 2},
                          {&CQVGuiPortraitCharGen::GetPreviousButton, 1},
                          {&CQVGuiPortraitCharGen::GetPreviousButton, 0}};
    for (const Step& step : steps) {
        Press((panel.*step.button)());
        EXPECT_EQ(Stats().PortraitId, step.portrait);
        // The picture on the panel must follow the creature's portrait at every step.
        EXPECT_EQ(panel.GetPortraitLabel().GetBorder().GetStyle().GetFill(), Stats().GetPortraitResName(0));
    }
    EXPECT_EQ(Stats().GetPortraitResName(0), CResName("po_m1"));
    Press(panel.GetBackButton());
    EXPECT_EQ(Stats().PortraitId, 1);
    EXPECT_EQ(m_hub->GetCustomPanel()->GetStep(), 0) << "backing out completes no step";
    EXPECT_EQ(TopPanel(), m_hub->GetCustomPanel());
}

TEST_F(CQVGuiPortraitCharGenTest, AcceptingKeepsTheFaceAndItsAppearanceAndCompletesTheStep)
{
    CQVGuiPortraitCharGen& panel = OpenPortraitStep();
    Press(panel.GetNextButton());
    Press(panel.GetAcceptButton());
    EXPECT_EQ(Stats().PortraitId, 1);
    EXPECT_EQ(Stats().AppearanceType, 2);
    EXPECT_EQ(m_hub->GetCustomPanel()->GetStep(), 1);
    // Accepting also has to bring the new face to the hub's own label.
    EXPECT_EQ(m_hub->GetLabel(CQVGuiMainCharGen::kPortrait).GetBorder().GetStyle().GetFill(), CResName("po_m2"));
}

TEST_F(CQVGuiPortraitCharGenTest, AnOpeningFaceNotOfferedIsRestoredByItsId)
{
    // Row 3 is a male face not for players.
    Stats().SetPortraitId(3);
    // Opening already replaces face 3, so the panel must have noted its id before that. A position
    // among the choices would not do, since 3 has none.
    CQVGuiPortraitCharGen& panel = OpenPortraitStep();
    EXPECT_EQ(Stats().PortraitId, 0) << "the first choice is put on at once";
    Press(panel.GetNextButton());
    Press(panel.GetBackButton());
    EXPECT_EQ(Stats().PortraitId, 3);
}

TEST_F(CQVGuiPortraitCharGenTest, WithoutAMatchingRowTheFaceStays)
{
    // No row matches this sex, and face 3 differs from the first row, so a fall back to row 0
    // would show.
    Stats().SetGender(2);
    Stats().SetPortraitId(3);
    CQVGuiPortraitCharGen& panel = OpenPortraitStep();
    // With no choices there is no count to wrap around, and both buttons must leave the face
    // alone.
    Press(panel.GetNextButton());
    Press(panel.GetPreviousButton());
    EXPECT_EQ(Stats().PortraitId, 3);
    Press(panel.GetAcceptButton());
    EXPECT_EQ(Stats().PortraitId, 3);
    // Accepting completes the step even when there was nothing to choose.
    EXPECT_EQ(m_hub->GetCustomPanel()->GetStep(), 1);
}

} // namespace
