// The screen on which the player spends skill points on the eight skills
// (layout "SKCHRGEN"), in character generation and in level-up. Every rank
// is bought through the creature's statistics at once (one point a class
// skill, two a cross-class one, up to the total level + 3 ranks, half that
// across classes); the screen adds the refusals of particular skills, the
// recommended spending, the description and cost and the question asked
// when points are left. The plus and minus buttons act on the highlighted
// skill.
#pragma once

#include <array>
#include <cstdint>

#include "exobase/CExoText.h"
#include "gui/CQVGuiPanel.h"
#include "gui/frontend/CQVGuiCharGenPointsPage.h"
#include "gui/hud/IosFloatingButtonIcon.h"

class CQVCCreature;
class CQVGuiCustomPanel;
class CQVGuiLevelUpPanel;
class CQVGuiMessageBox;

class CQVGuiSkillsCharGen : public CQVGuiPanel {
public:
    static constexpr std::int32_t kSkillCount = 8;
    // The skills the screen refuses for some creatures.
    static constexpr std::int32_t kStealth = 2;
    static constexpr std::int32_t kPersuade = 4;
    static constexpr std::int32_t kTreatInjury = 7;
    // The racial type that cannot learn stealth and treat injury.
    static constexpr std::uint16_t kTinnikRace = 5;
    // Flag bits.
    static constexpr std::uint8_t kLevelUpFlag = 0x01;
    static constexpr std::uint8_t kOwnCharacterFlag = 0x02;
    static constexpr std::uint8_t kTinnikFlag = 0x04;
    // Strings.
    static constexpr std::uint32_t kClassSkillStrRef = 38152;
    static constexpr std::uint32_t kCrossClassSkillStrRef = 38153;
    static constexpr std::uint32_t kPointsLeftStrRef = 41815;
    static constexpr std::uint32_t kClassSkillAtMaximumStrRef = 42178;
    static constexpr std::uint32_t kCrossClassSkillAtMaximumStrRef = 42179;
    static constexpr std::uint32_t kNotEnoughPointsStrRef = 42464;
    static constexpr std::uint32_t kOnlyOwnCharacterStrRef = 42469;
    static constexpr std::uint32_t kRaceCannotStrRef = 42471;
    static constexpr std::int32_t kTutorial = 17;

    CQVGuiSkillsCharGen(CQVGuiDirector* director, CQVCCreature* creature, bool levelUp);
    ~CQVGuiSkillsCharGen() override;

    void SetOwner(CQVGuiCustomPanel* owner);
    void SetOwner(CQVGuiLevelUpPanel* owner);

    void OnActivate() override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // Event 0 and 1 of the points buttons.
    void SelectSkill(CQVGuiControl* control);
    void UnselectSkillText(CQVGuiControl* control);
    void Lower();
    void Raise();
    void ApplyRecommended();
    // Closes when no point is left, else asks first.
    void Accept();
    void Back();
    void ShowDescription(const CExoText& text);

    // Whether the creature may use the skill: the player's own character
    // any it can learn, others only those with "NPCCanUse", and a creature
    // of race 5 only those with "TinnikCanUse".
    bool IsUsable(std::int32_t skill) const;
    // The most ranks the skill can have at the creature's total level.
    std::int32_t GetMaxRank(std::int32_t skill) const;

    std::uint8_t GetFlags() const { return m_flags; }
    std::int32_t GetPointsRemaining() const { return m_pointsRemaining; }
    std::int32_t GetSelectedSkill() const { return m_selectedSkill; }
    std::int32_t GetRank(std::int32_t skill) const;
    CQVGuiCharGenPointsRow& GetRow(std::int32_t skill) { return m_rows[static_cast<std::size_t>(skill)]; }
    CQVGuiCharGenPointsPage& GetPage() { return m_page; }
    CQVGuiLabel& GetClassSkillLabel() { return m_classSkill; }
    IosFloatingButtonIcon& GetXButtonIcon() { return m_xButtonIcon; }

private:
    // A skill the rules' table has.
    bool InTable(std::int32_t skill) const;
    bool IsClassSkill(std::int32_t skill) const;
    // The row's rank caption, its buttons and its colour, as the rank and
    // the creature allow.
    void ShowRow(std::int32_t skill);
    void Close();
    void OnPointsLeftAnswered(CQVGuiMessageBox& box, void* user);

    CQVCCreature* m_creature = nullptr;
    CQVGuiCharGenStepOwner m_owner;
    CQVGuiCharGenPointsPage m_page;
    std::array<CQVGuiCharGenPointsRow, kSkillCount> m_rows;
    CQVGuiLabel m_classSkill;
    std::array<CExoText, kSkillCount> m_descriptions;
    std::int32_t m_pointsRemaining = 0;
    std::int32_t m_selectedSkill = 0;
    std::array<std::uint8_t, kSkillCount> m_startRanks{};
    std::uint8_t m_flags = 0;
    std::int32_t m_startPoints = 0;
    // The gamepad's X beside the description, which it pages.
    IosFloatingButtonIcon m_xButtonIcon;
};
