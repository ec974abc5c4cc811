// The level-up step panel: up to five steps (abilities, skills, feats,
// powers, finish), of which only those this level gives are shown and
// numbered. It leads the player through them one at a time, opening for
// each the step screen character generation uses, in its level-up mode;
// entering a step resets its choices from the summary's copy. Back returns
// to the previous step; the first step is as far back as it goes. The
// summary makes it, sets itself as its owner and adds it above itself.
#pragma once

#include <array>
#include <cstdint>

#include "game/CGameObject.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/frontend/CQVGuiCharGenSteps.h"

class CQVCCreature;
class CQVGuiLevelUpCharGen;

class CQVGuiLevelUpPanel : public CQVGuiPanel {
public:
    enum Step : std::int32_t { kAbilities, kSkills, kFeats, kPowers, kFinish, kStepCount };
    // The layout is made for this width; a wider drawing area moves the
    // panel right by half the difference.
    static constexpr std::int32_t kLayoutWidth = 1024;
    // The message over the feats a level grants without a choice.
    static constexpr std::uint32_t kGrantedFeatsStrRef = 42258;
    static constexpr std::int32_t kSkillInfoFeats = 1;

    // Decides the level's steps for the creature (already raised a level).
    CQVGuiLevelUpPanel(CQVGuiDirector* director, ObjectId creature);
    // The summary forgets it.
    ~CQVGuiLevelUpPanel() override;

    void OnActivate() override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // What the step screens call: the abilities chosen (handed on to the
    // summary), each step done, or the step backed out of (the step starts
    // over).
    virtual void SetAbilities(std::uint8_t strength, std::uint8_t charisma, std::uint8_t intelligence,
                              std::uint8_t wisdom, std::uint8_t constitution, std::uint8_t dexterity,
                              std::int32_t pointsLeft);
    virtual void OnAbilitiesDone();
    virtual void OnSkillsDone();
    virtual void OnFeatsDone();
    virtual void OnPowersDone();
    virtual void OnStepCancelled();

    // To the next (or, back, the previous) step that applies, reset from
    // the copy; back from the first step does nothing.
    void MoveToStep(bool back);
    // BTN_CANCEL goes: a level-up is not abandoned from here.
    void UpdateBackButton();

    void OnAbilitiesButton(CQVGuiControl* control);
    void OnSkillsButton(CQVGuiControl* control);
    void OnFeatsButton(CQVGuiControl* control);
    void OnPowersButton(CQVGuiControl* control);
    void OnFinishButton(CQVGuiControl* control);

    CQVGuiLevelUpCharGen* GetOwner() const { return m_owner; }
    void SetOwner(CQVGuiLevelUpCharGen* owner) { m_owner = owner; }
    CQVCCreature* GetCreature() const { return m_creature; }
    std::int32_t GetCurrentStep() const { return m_currentStep; }
    std::int32_t GetFirstStep() const { return m_firstStep; }
    bool StepApplies(std::int32_t step) const;
    CQVGuiCharGenSteps::Step& GetStep(std::int32_t step) { return m_steps.GetStep(step); }
    CQVGuiButton& GetBackButton() { return m_back; }
    CQVGuiButton& GetCancelButton() { return m_cancel; }

private:
    // The summary shown again and the next step.
    void StepDone();
    void ResetStep(std::int32_t step);
    void OpenStepPanel(CQVGuiPanel* panel);
    void OnNothing(CQVGuiControl* control);

    CQVCCreature* m_creature = nullptr;
    CQVGuiLevelUpCharGen* m_owner = nullptr;
    CQVGuiLabel m_background;
    CQVGuiCharGenSteps m_steps{kStepCount};
    CQVGuiButton m_back;
    CQVGuiButton m_cancel;
    std::int32_t m_currentStep = -1;
    std::int32_t m_firstStep = -1;
    std::array<std::int32_t, kStepCount> m_stepApplies{};
};
