// The point-buy screen of the six abilities (layout "ABCHRGEN"). In
// character generation the player spends a pool of points on scores from 8
// to 18, a point costing more the higher the score, and accepting writes the
// scores into the creature's statistics. In level-up every row may rise by a
// point when the new total level is a multiple of 4, never below where it
// opened, and the choice goes to the level-up panel. The plus and minus
// buttons act on the highlighted row.
#pragma once

#include <array>
#include <cstdint>

#include "gui/CQVGuiPanel.h"
#include "gui/frontend/CQVGuiCharGenPointsPage.h"

class CQVCCreature;
class CQVGuiCustomPanel;
class CQVGuiLevelUpPanel;

class CQVGuiAbilitiesCharGen : public CQVGuiPanel {
public:
    // Rows: Strength, Dexterity, Constitution, Wisdom, Intelligence,
    // Charisma.
    static constexpr std::int32_t kRowCount = 6;
    static constexpr std::uint8_t kLowestScore = 8;
    static constexpr std::uint8_t kHighestScore = 18;
    // The row descriptions' strings, in row order from the first.
    static constexpr std::uint32_t kFirstDescriptionStrRef = 222;
    static constexpr std::uint32_t kAtLowestStrRef = 42180;
    static constexpr std::uint32_t kAtHighestStrRef = 42181;
    static constexpr std::uint32_t kPointsLeftStrRef = 48217;
    static constexpr std::int32_t kTutorial = 16;

    // The creature's statistics give the scores and the pool; levelUp
    // chooses level-up mode.
    CQVGuiAbilitiesCharGen(CQVGuiDirector* director, CQVCCreature* creature, bool levelUp);
    ~CQVGuiAbilitiesCharGen() override;

    // The panel the screen returns to: the custom character's steps, or the
    // level-up panel in level-up mode.
    void SetOwner(CQVGuiCustomPanel* owner);
    void SetOwner(CQVGuiLevelUpPanel* owner);

    void OnActivate() override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // Event 0 and 1 of the points buttons.
    void SelectRow(CQVGuiControl* control);
    void UnselectRowText(CQVGuiControl* control);
    void Lower();
    void Raise();
    void ApplyRecommended();
    // Commits when no point is left, else says so.
    void Accept();
    void Commit();
    // Back to the owner with nothing stored.
    void Back();
    void ShowDescription(std::uint32_t stringRef);

    // The cost of raising a score by one in character generation: 1 below
    // 14, 2 below 16, else 3.
    static std::int32_t GetRaiseCost(std::int32_t score);
    // What lowering a score by one gives back: what the raise to it cost.
    static std::int32_t GetLowerRefund(std::int32_t score);

    bool IsLevelUp() const { return m_levelUp; }
    std::int32_t GetPointsRemaining() const { return m_pointsRemaining; }
    std::int32_t GetScore(std::int32_t row) const { return m_scores[static_cast<std::size_t>(row)]; }
    std::int32_t GetSelectedRow() const { return m_selectedRow; }
    CQVGuiCharGenPointsRow& GetRow(std::int32_t row) { return m_rows[static_cast<std::size_t>(row)]; }
    CQVGuiCharGenPointsPage& GetPage() { return m_page; }
    CQVGuiLabel& GetModifier() { return m_modifier; }

private:
    // The lowest score the row may go back to: 8, or where it opened.
    std::int32_t GetFloor(std::int32_t row) const;
    // The row's score, minus and plus buttons after a change of the score.
    void ShowRow(std::int32_t row);

    CQVCCreature* m_creature = nullptr;
    CQVGuiCharGenStepOwner m_owner;
    CQVGuiCharGenPointsPage m_page;
    std::array<CQVGuiCharGenPointsRow, kRowCount> m_rows;
    CQVGuiLabel m_modifier;
    CQVGuiLabel m_modifierCaption;
    std::int32_t m_pointsRemaining = 0;
    std::array<std::int32_t, kRowCount> m_scores{};
    std::array<std::int32_t, kRowCount> m_startScores{};
    std::int32_t m_selectedRow = 0;
    bool m_levelUp = false;
};
