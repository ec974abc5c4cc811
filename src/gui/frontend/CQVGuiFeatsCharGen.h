// The feats step: character generation's fourth custom step, and
// level-up's feats step. It shows the feats as flow rows (a base feat and
// its follow-ups), marks them owned, granted, chosen, available or out of
// reach, counts the picks left and writes the chosen feats into the
// creature's statistics when accepted. A level can give general and bonus
// picks: the general pass's accept opens a second panel for the bonus pass.
// The opener sets its owner and adds it as a modal full-screen panel;
// accepting reports the step done to the owner, backing out lets the owner
// mark its step again.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/CQVGuiPanel.h"
#include "gui/frontend/CQVGuiCharGenPointsPage.h"
#include "gui/frontend/CQVGuiChoiceFlowPage.h"

class CQVCCreature;
class CQVCCreatureStats;
class CQVGuiMessageBox;

class CQVGuiFeatsCharGen : public CQVGuiPanel {
public:
    static constexpr std::uint16_t kNoFeat = 0xFFFF;
    // The current feat's state.
    enum FeatState : std::uint8_t { kAvailable = 0, kChosen = 1, kGranted = 2, kOwned = 3, kOutOfReach = 4 };
    // Mode bits.
    static constexpr std::uint8_t kLevelUpMode = 0x1;
    static constexpr std::uint8_t kBonusPass = 0x2;
    static constexpr std::uint8_t kGrantedBoxWaiting = 0x4;
    // Strings: the titles, the refusals, the info box's messages.
    static constexpr std::uint32_t kBonusSubtitleStrRef = 1316;
    static constexpr std::uint32_t kFeatsStrRef = 42487;
    static constexpr std::uint32_t kNoPickLeft = 42530;
    static constexpr std::uint32_t kOwnedRefusal = 42182;
    static constexpr std::uint32_t kGrantedRefusal = 42183;
    static constexpr std::uint32_t kOutOfReachRefusal = 42184;
    static constexpr std::uint32_t kPicksLeftRefusal = 48215;
    static constexpr std::int32_t kGrantedTutorial = 18;
    static constexpr std::uint32_t kGrantedMessage = 42258;
    static constexpr std::uint32_t kRecommendedMessage = 42256;

    CQVGuiFeatsCharGen(CQVGuiDirector* director, CQVCCreature* creature, std::int32_t levelUp, std::int32_t bonus);
    ~CQVGuiFeatsCharGen() override;

    void Draw(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;

    // The custom panel in character generation, the level-up panel in
    // level-up.
    void SetOwner(CQVGuiCustomPanel* owner) { m_owner.Set(owner); }
    void SetOwner(CQVGuiLevelUpPanel* owner) { m_owner.Set(owner); }
    CQVGuiPanel* GetOwner() const { return m_owner.panel; }
    CQVCCreature* GetCreature() const { return m_creature; }
    std::int32_t IsLevelUp() const { return (m_mode & kLevelUpMode) != 0 ? 1 : 0; }
    std::int32_t IsBonus() const { return (m_mode & kBonusPass) != 0 ? 1 : 0; }

    void OnListPressed(CQVGuiControl* control);
    void OnListDoublePressed(CQVGuiControl* control);
    void OnTutorialClosed(CQVGuiMessageBox& box, void* user);

    void PrepareFeatLists();
    void BuildAvailableFeats();
    void RefreshFeatFlow();
    void ShowFeat(std::uint16_t feat);
    void ToggleFeat(std::uint16_t feat);
    void ChooseFeat(std::uint16_t feat);
    void UnchooseFeat(std::uint16_t feat);
    void ChooseRecommendedFeats();
    void FinishFeats();

    const std::vector<std::uint16_t>& GetOwnedFeats() const { return m_owned; }
    const std::vector<std::uint16_t>& GetGrantedFeats() const { return m_granted; }
    const std::vector<std::uint16_t>& GetChosenFeats() const { return m_chosen; }
    const std::vector<std::uint16_t>& GetAvailableFeats() const { return m_available; }
    std::uint16_t GetCurrentFeat() const { return m_current; }
    std::uint8_t GetCurrentState() const { return m_currentState; }
    std::uint8_t GetPicksLeft() const { return m_picksLeft; }
    CQVGuiChoiceFlowPage& GetPage() { return m_page; }

private:
    CQVCCreatureStats* Stats() const;
    std::uint8_t StateOf(std::uint16_t feat) const;
    // The feat's name, CExoText order, for the chosen list's order.
    CExoText NameOf(std::uint16_t feat) const;
    void Leave();
    void Cancel();

    CQVCCreature* m_creature = nullptr;
    CQVGuiCharGenStepOwner m_owner;
    std::uint8_t m_mode = 0;
    std::vector<std::uint16_t> m_owned;
    std::vector<std::uint16_t> m_granted;
    std::vector<std::uint16_t> m_chosen;
    std::vector<std::uint16_t> m_available;
    // The feats the level grants that the creature did not have: the
    // granted-feats box's.
    std::vector<std::int32_t> m_newlyGranted;
    std::uint16_t m_current = kNoFeat;
    std::uint8_t m_currentState = kOutOfReach;
    std::uint8_t m_generalPicks = 0;
    std::uint8_t m_bonusPicks = 0;
    std::uint8_t m_generalAllowance = 0;
    std::uint8_t m_bonusAllowance = 0;
    std::uint8_t m_picksLeft = 0;
    CQVGuiChoiceFlowPage m_page;
};
