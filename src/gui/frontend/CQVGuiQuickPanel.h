// The quick path of character generation: three steps (portrait, name,
// play), of which only the current one is lit and can be chosen. Each time
// it comes on screen the class's recommended abilities, feats and skills are
// applied to the character, so that the player only picks a face and a name.
#pragma once

#include <cstdint>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/frontend/CQVGuiCharGenSteps.h"

class CQVCCreature;
class CQVGuiMainCharGen;
class CQVGuiMessageBox;

class CQVGuiQuickPanel : public CQVGuiPanel {
public:
    static constexpr std::int32_t kStepCount = 3;
    static constexpr std::int32_t kPlayStep = 2;

    CQVGuiQuickPanel(CQVGuiDirector* director, CQVCCreature* creature);

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    // Applies the class defaults, then the panel activation.
    void OnActivate() override;

    void SetStep(std::int32_t step);
    std::int32_t GetStep() const { return m_step; }
    void OnPortraitChosen();
    void OnNameChosen();
    // A step panel went back without a choice.
    void RelightCurrentStep();
    CExoText GetCharacterName() const;

    void SetHub(CQVGuiMainCharGen* hub) { m_hub = hub; }
    CQVGuiCharGenSteps& GetSteps() { return m_steps; }
    CQVGuiButton& GetBackButton() { return m_back; }
    CQVGuiButton& GetCancelButton() { return m_cancel; }

private:
    void OnPortraitStep(CQVGuiControl* control);
    void OnNameStep(CQVGuiControl* control);
    void OnPlayStep(CQVGuiControl* control);
    void OnCancel(CQVGuiControl* control);
    void OnAbandonAnswered(CQVGuiMessageBox& box, void* user);
    void Cancel();
    // Back to the quick-or-custom choice with a fresh character.
    void Abandon();
    void ApplyClassDefaults();

    CQVCCreature* m_creature = nullptr;
    CQVGuiMainCharGen* m_hub = nullptr;
    CQVGuiLabel m_decoration;
    CQVGuiCharGenSteps m_steps{kStepCount};
    CQVGuiButton m_back;
    CQVGuiButton m_cancel;
    std::int32_t m_step = 0;
};
