// The powers step of level-up: the player picks new powers for a creature
// of a power-using class. The powers show as flow rows (a base power and
// its higher tiers), marked known, chosen, available or out of reach, with
// the picks left; accepting adds the chosen powers to the creature's last
// class. The level-up panel opens it when the level gives power picks, sets
// itself as the parent and adds it as a modal full-screen panel.
#pragma once

#include <cstdint>
#include <vector>

#include "game/CGameObject.h"
#include "gui/CQVGuiPanel.h"
#include "gui/frontend/CQVGuiChoiceFlowPage.h"

class CQVCCreature;
class CQVCCreatureStats;
class CQVGuiLevelUpPanel;

class CQVGuiPowersLevelUp : public CQVGuiPanel {
public:
    // The current power's state.
    enum PowerState : std::uint8_t { kAvailable = 0, kChosen = 1, kKnown = 2, kOutOfReach = 3 };
    // Powers only the player's own character may learn.
    static constexpr std::int32_t kPlayerOnlyPowers[] = {6, 14};
    static constexpr std::uint32_t kPowersStrRef = 42488;
    static constexpr std::uint32_t kKnownRefusal = 42185;
    static constexpr std::uint32_t kPlayerOnlyRefusal = 42470;
    static constexpr std::uint32_t kNoPickLeft = 42529;
    static constexpr std::uint32_t kOutOfReachRefusal = 42186;
    static constexpr std::uint32_t kPicksLeftRefusal = 48210;
    static constexpr std::int32_t kPowersTutorial = 19;
    static constexpr std::uint32_t kRecommendedMessage = 42257;

    CQVGuiPowersLevelUp(CQVGuiDirector* director, ObjectId creature);
    ~CQVGuiPowersLevelUp() override;

    void Draw(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;

    void SetParent(CQVGuiLevelUpPanel* parent) { m_parent = parent; }
    CQVGuiLevelUpPanel* GetParent() const { return m_parent; }
    CQVCCreature* GetCreature() const { return m_creature; }
    bool IsPlayerCharacter() const { return m_isPC != 0; }

    void OnListPressed(CQVGuiControl* control);
    void OnListDoublePressed(CQVGuiControl* control);

    void PreparePowerLists();
    void BuildAvailablePowers();
    void RefreshPowerFlow();
    void ShowPower(std::int32_t power);
    void TogglePower(std::int32_t power);
    void ChoosePower(std::int32_t power);
    void UnchoosePower(std::int32_t power);
    void ChooseRecommendedPowers();
    void FinishPowers();

    const std::vector<std::int32_t>& GetKnownPowers() const { return m_known; }
    const std::vector<std::int32_t>& GetChosenPowers() const { return m_chosen; }
    const std::vector<std::int32_t>& GetAvailablePowers() const { return m_available; }
    std::int32_t GetCurrentPower() const { return m_current; }
    std::uint8_t GetCurrentState() const { return m_currentState; }
    std::uint8_t GetPicksLeft() const { return m_picksLeft; }
    CQVGuiChoiceFlowPage& GetPage() { return m_page; }

private:
    CQVCCreatureStats* Stats() const;
    std::uint8_t StateOf(std::int32_t power) const;
    bool IsRefusedHere(std::int32_t power) const;
    // Inserted before the first power whose name sorts after its own.
    static void InsertByName(std::vector<std::int32_t>& list, std::int32_t power);
    void Leave();

    CQVCCreature* m_creature = nullptr;
    CQVGuiLevelUpPanel* m_parent = nullptr;
    std::int32_t m_isPC = 0;
    std::vector<std::int32_t> m_known;
    std::vector<std::int32_t> m_chosen;
    std::vector<std::int32_t> m_available;
    std::int32_t m_current = -1;
    std::uint8_t m_currentState = kOutOfReach;
    std::uint8_t m_picksLeft = 0;
    std::uint8_t m_allowance = 0;
    CQVGuiChoiceFlowPage m_page;
};
