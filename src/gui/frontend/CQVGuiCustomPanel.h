// The custom path of character generation: six steps (portrait, abilities,
// skills, feats, name, play), of which only the next one can be opened. Each
// step panel reports back when it is accepted (the step advances) or backed
// out of (the step is marked again); back goes one step back, and cancel
// returns to the quick-or-custom choice once the player confirms.
#pragma once

#include <cstdint>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/frontend/CQVGuiCharGenSteps.h"

class CQVCCreature;
class CQVGuiMainCharGen;
class CQVGuiMessageBox;

class CQVGuiCustomPanel : public CQVGuiPanel {
public:
    static constexpr std::int32_t kStepCount = 6;
    // The last step: the character is complete and can play.
    static constexpr std::int32_t kPlayStep = 5;

    CQVGuiCustomPanel(CQVGuiDirector* director, CQVCCreature* creature);

    void HandleInputEvent(std::int32_t event, bool pressed) override;

    void SetStep(std::int32_t step);
    std::int32_t GetStep() const { return m_step; }
    // Step completion, called by the step panels as they are accepted.
    void OnPortraitDone();
    void OnAbilitiesDone();
    void OnSkillsDone();
    void OnFeatsDone();
    void OnNameDone();
    // A step panel was backed out of without completing.
    void RemarkCurrentStep();
    CExoText GetCharacterName() const;

    void SetHub(CQVGuiMainCharGen* hub) { m_hub = hub; }
    CQVGuiMainCharGen* GetHub() const { return m_hub; }
    CQVGuiCharGenSteps& GetSteps() { return m_steps; }
    CQVGuiButton& GetBackButton() { return m_back; }
    CQVGuiButton& GetCancelButton() { return m_cancel; }

private:
    void OnStepButton(CQVGuiControl* control);
    void OpenStep(std::int32_t index);
    void OnCancel(CQVGuiControl* control);
    void OnAbandonAnswered(CQVGuiMessageBox& box, void* user);
    // Back to the quick-or-custom choice with a fresh character.
    void Abandon();
    void Back();
    // The character as at the start of the abilities step.
    void ResetToPointBuy();

    CQVCCreature* m_creature = nullptr;
    CQVGuiMainCharGen* m_hub = nullptr;
    CQVGuiCharGenSteps m_steps{kStepCount};
    CQVGuiLabel m_background;
    CQVGuiButton m_back;
    CQVGuiButton m_cancel;
    std::int32_t m_step = 0;
};
