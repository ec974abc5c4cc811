// The abilities page of the in-game menu (page 3): one party member's skills,
// force powers or feats, one list at a time by three tabs, with the
// highlighted entry's name, numbers and description. Skills are rows of an
// icon and a name; powers and feats are chains of up to three nodes. The
// list shown survives closing the page (the in-game director keeps it). The
// in-game director makes the page with the in-game panels and owns it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "gui/ingame/CQVGuiInGameSkillEntry.h"
#include "gui/ingame/CQVGuiSkillFlow.h"
#include "gui/ingame/PartyPortraitButtons.h"

class CQVCCreature;
class CQVSkillEntry;

class CQVGuiInGameAbilities : public CQVGuiPanel {
public:
    static constexpr std::int32_t kSkillRows = 10;
    enum Mode : std::uint8_t { kSkills = 0, kPowers = 1, kFeats = 2 };
    // Captions and texts of the talk table.
    static constexpr std::uint32_t kRankStrRef = 1579;
    static constexpr std::uint32_t kBonusStrRef = 32129;
    static constexpr std::uint32_t kTotalStrRef = 41904;
    static constexpr std::uint32_t kCostStrRef = 37655;
    static constexpr std::uint32_t kPowerTotalStrRef = 41905;
    static constexpr std::uint32_t kDarkSideStrRef = 41890;
    static constexpr std::uint32_t kLightSideStrRef = 41891;
    static constexpr std::uint32_t kAdjustmentStrRef = 47888;
    static constexpr std::uint32_t kChangeHelpStrRef = 38693;
    static constexpr std::int32_t kSkillsTutorial = 36;
    static constexpr std::int32_t kFeatsTutorial = 37;
    static constexpr std::int32_t kPowersTutorial = 38;

    // One skill of the rules with the shown creature's ranks.
    struct SkillRecord {
        const CQVSkillEntry* entry;
        std::int32_t baseRank;
        std::int32_t bonus;
    };

    explicit CQVGuiInGameAbilities(CQVGuiDirector* director);
    ~CQVGuiInGameAbilities() override;

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;
    void OnDeactivate() override;

    // The member whose abilities the page shows; null keeps the old views.
    void SetCreature(CQVCCreature* creature);
    // The view of the current mode.
    void ShowMode();
    void ShowPower(std::int32_t spellId);
    void ShowFeat(std::int32_t featId);
    void RefreshMemberButtons();
    // The cost adjustment of a power of the cost and side ('G', 'E') for an
    // alignment (0-100), from the "ForceAdjust" table: 0 without a side, or
    // for a factor that is no number or a cost beyond the integers.
    static std::int32_t GetCostAdjustment(char side, std::int32_t cost, std::int32_t alignment);

    std::uint8_t GetMode() const;
    void SetMode(std::uint8_t mode);
    const std::vector<SkillRecord>& GetSkillRecords() const { return m_records; }
    CQVGuiInGameSkillEntry& GetSkillRow(std::int32_t index) { return m_skillRows[static_cast<std::size_t>(index)]; }
    CQVGuiSkillFlowList& GetPowerRows() { return m_powers; }
    CQVGuiSkillFlowList& GetFeatRows() { return m_feats; }
    CQVGuiListBox& GetAbilityList() { return m_abilities; }
    CQVGuiListBox& GetDescriptionList() { return m_descriptionList; }
    const CQVGuiLabel& GetDescriptionLabel() const { return m_descriptionLabel; }
    CQVGuiLabel& GetNameLabel() { return m_name; }
    CQVGuiLabel& GetRankValue() { return m_rankValue; }
    CQVGuiLabel& GetBonusValue() { return m_bonusValue; }
    CQVGuiLabel& GetTotalValue() { return m_totalValue; }
    CQVGuiLabel& GetBonusCaption() { return m_bonusCaption; }
    CQVGuiButton& GetTab(std::uint8_t mode) { return mode == kSkills ? m_skillsTab : (mode == kPowers ? m_powersTab : m_featsTab); }
    CQVCCreature* GetCreature() const { return m_creature; }

private:
    void BuildSkills();
    bool IsForceUser() const;
    void ShowDescriptionText(const CExoText& text);
    void OnSkillHighlighted(CQVGuiControl* control);
    void OnAbilityListPressed(CQVGuiControl* control);
    void OnTab(CQVGuiControl* control);
    void OnTabUnhighlighted(CQVGuiControl* control);
    void OnChangeMemberButton(CQVGuiControl* control);
    void OnCharLeftButton(CQVGuiControl* control);
    void OnCharRightButton(CQVGuiControl* control);
    void ShowNextMember();
    void ColourTabs();
    void SetNumbersVisible(bool visible);

    CQVGuiLabel m_portrait;
    CQVGuiListBox m_abilities;
    CQVGuiListBox m_descriptionList;
    CQVGuiLabel m_name;
    CQVGuiLabel m_rankCaption;
    CQVGuiLabel m_bonusCaption;
    CQVGuiLabel m_totalCaption;
    CQVGuiLabel m_rankValue;
    CQVGuiLabel m_bonusValue;
    CQVGuiLabel m_totalValue;
    CQVGuiLabel m_infoBackground;
    CQVGuiButton m_skillsTab;
    CQVGuiButton m_powersTab;
    CQVGuiButton m_featsTab;
    CQVGuiButton m_exit;
    CQVGuiButton m_change1;
    CQVGuiButton m_change2;
    CQVGuiButton m_charLeft;
    CQVGuiButton m_charRight;
    CQVGuiLabel m_descriptionLabel;
    IosFloatingButtonIcon m_leaderGlyph;
    IosFloatingButtonIcon m_scrollGlyph;
    PartyMemberSwitcher m_switcher{*this, m_change1, m_change2, m_charLeft, m_charRight, m_leaderGlyph};

    std::array<CQVGuiInGameSkillEntry, kSkillRows> m_skillRows;
    std::vector<SkillRecord> m_records;
    std::uint8_t m_skillIndex = 0;
    CQVCCreature* m_creature = nullptr;
    CQVGuiSkillFlowList m_powers;
    CQVGuiSkillFlowList m_feats;
    // The mode when no in-game director keeps it.
    std::uint8_t m_ownMode = kSkills;
};
