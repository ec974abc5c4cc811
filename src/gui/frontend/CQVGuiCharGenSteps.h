// The numbered step list that the quick and the custom character panels
// share: a highlight frame, a step button and a number label for each step,
// of which only the current step's are lit and can be chosen, and a back
// button that is only offered past the first step.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiLabelHilight.h"
#include "gui/CQVGuiListBox.h"
#include "gui/ingame/CQVGuiMessageBox.h"

class CQVGuiCustomPanel;
class CQVGuiDirector;
class CQVGuiPanel;

class CQVGuiCharGenSteps {
public:
    struct Step {
        CQVGuiLabelHilight frame;
        CQVGuiButton button;
        CQVGuiLabel number;
    };

    explicit CQVGuiCharGenSteps(std::int32_t count) : m_steps(static_cast<std::size_t>(count)) {}
    CQVGuiCharGenSteps(const CQVGuiCharGenSteps&) = delete;
    CQVGuiCharGenSteps& operator=(const CQVGuiCharGenSteps&) = delete;

    // Binds "LBL_k", "BTN_STEPNAMEk" and "LBL_NUMk" for k = 1 to the count,
    // each frame's highlight border pulsing its fill.
    void Bind(CQVGuiPanel& panel);
    // A step panel's layout: its background, the steps and its back and
    // cancel buttons, neither of which takes the focus; back raises the
    // panel's cancel.
    void BindPanel(CQVGuiPanel& panel, const char* layout, CQVGuiLabel& background, CQVGuiButton& back,
                   CQVGuiButton& cancel);
    // Lights the step (0-based) and greys the others; the back button is
    // enabled past step 0; the current step's button takes the focus
    // without a sound. A step beyond the list lights none.
    void Show(CQVGuiPanel& panel, CQVGuiButton& back, std::int32_t step);
    // The same, the back button enabled as asked.
    void Show(CQVGuiPanel& panel, CQVGuiButton& back, std::int32_t step, bool backOffered);
    // The current step's caption yellow and pulsing again.
    void Remark(std::int32_t step);

    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_steps.size()); }
    Step& GetStep(std::int32_t index) { return m_steps[static_cast<std::size_t>(index)]; }

private:
    std::vector<Step> m_steps;
};

// The step panels show their accept button where the layout puts their
// back button and the other way round: each takes the other's rectangle.
void SwapButtonPlaces(CQVGuiButton& first, CQVGuiButton& second);

// A description list's text: the item takes it and becomes the list's only
// item, as tall as its lines (one line when empty), selected without a
// sound.
void ShowDescriptionItem(CQVGuiListBox& list, CQVGuiLabel& item, const CExoText& text);

// A step panel closing itself: off the modal stack, its owner shown again,
// marked for removal and deletion.
void LeaveStepPanel(CQVGuiPanel& panel, CQVGuiPanel* owner);

// The question before a started character is abandoned (48541), in the
// director's message box with Cancel offered; the answer goes to the
// target's handler.
inline constexpr std::uint32_t kStartOverQuestion = 48541;
template <typename Target>
void AskToStartOver(CQVGuiDirector& director, Target* target, void (Target::*answered)(CQVGuiMessageBox&, void*))
{
    CQVGuiMessageBox& box = director.GetMessageBox();
    box.SetAllowCancel(true);
    box.SetMessageStrRef(kStartOverQuestion);
    box.SetCallback(target, answered, nullptr);
    director.AddPanel(&box, CQVGuiDirector::kAddModal, true);
}

// The keys of a custom step that only reports back: accept tells the custom
// panel the step is done, back lets it mark the step again. True when the
// event was one of them.
bool ReportStepKeys(CQVGuiPanel& panel, CQVGuiPanel* owner, std::int32_t event, bool pressed,
                    void (CQVGuiCustomPanel::*done)());
