/*
 * Runs the numbered step list of the character creation panels, and the small jobs their step
 * panels have in common. BindPanel loads a layout, binds every control while it is held and then
 * releases it; after that Show moves the light to another step as often as needed. A step panel
 * closes through LeaveStepPanel, and ReportStepKeys calls that before it tells the owner whether
 * the step was done or only left.
 */
#include "gui/frontend/CQVGuiCharGenSteps.h"

#include "exobase/Vector.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiPanel.h"
#include "gui/frontend/CQVGuiCustomPanel.h"

namespace {

const Vector kCurrentColour{0.98f, 1.0f, 0.0f};
const Vector kBackEnabledColour{0.0f, 0.66f, 0.98f};
const Vector kBackGreyedColour{0.0f, 0.33f, 0.49f};

CExoText NumberedTag(const char* prefix, std::int32_t number)
{
    CExoText tag;
    tag.Format("%s%d", prefix, number);
    return tag;
}

} // namespace

void CQVGuiCharGenSteps::Bind(CQVGuiPanel& panel)
{
    // Steps count from 0 but the layout's tags from 1, so index 0 binds LBL_1, BTN_STEPNAME1 and
    // LBL_NUM1.
    for (std::int32_t index = 0; index < GetCount(); ++index) {
        Step& step = GetStep(index);
        panel.BindControl(&step.frame, NumberedTag("LBL_", index + 1), true);
        step.frame.GetHilightBorder().GetStyle().SetPulsing(true, false, true);
        panel.BindControl(&step.button, NumberedTag("BTN_STEPNAME", index + 1), true);
        panel.BindControl(&step.number, NumberedTag("LBL_NUM", index + 1), true);
    }
}

void CQVGuiCharGenSteps::BindPanel(CQVGuiPanel& panel, const char* layout, CQVGuiLabel& background,
                                   CQVGuiButton& back, CQVGuiButton& cancel)
{
    panel.LoadLayout(CExoText(layout));
    panel.BindControl(&background, "LBL_BG", true);
    Bind(panel);
    panel.BindControl(&back, "BTN_BACK", true);
    panel.BindControl(&cancel, "BTN_CANCEL", true);
    // Binding looks the tags up in the held layout, so any further control must be bound above
    // this call.
    panel.ReleaseLayout();
    back.SetFocusable(false);
    back.SetEventHandler(GuiEvent::kAccept, &panel, &CQVGuiPanel::HandleControlCancel);
    cancel.SetFocusable(false);
}

void CQVGuiCharGenSteps::Show(CQVGuiPanel& panel, CQVGuiButton& back, std::int32_t step)
{
    // Any step but 0 offers back, a negative one included; callers that need another rule use the
    // overload below.
    Show(panel, back, step, step != 0);
}

void CQVGuiCharGenSteps::Show(CQVGuiPanel& panel, CQVGuiButton& back, std::int32_t step, bool backOffered)
{
    back.SetEnabled(backOffered);
    back.GetCaption().GetStyle().SetColor(backOffered ? kBackEnabledColour : kBackGreyedColour);
    for (std::int32_t index = 0; index < GetCount(); ++index) {
        Step& entry = GetStep(index);
        const bool current = index == step;
        entry.frame.SetHighlighted(current);
        entry.number.SetEnabled(current);
        entry.button.SetEnabled(current);
        CQVGuiTextInfo& number = entry.number.GetText().GetStyle();
        CQVGuiTextInfo& caption = entry.button.GetCaption().GetStyle();
        // Yellow is set for the current step only; for the others the loop disables the controls
        // and stops the pulse without setting a colour itself.
        if (current) {
            number.SetColor(kCurrentColour);
            caption.SetColor(kCurrentColour);
        }
        number.SetPulsing(current);
        caption.SetPulsing(current);
    }
    // A step outside the list, such as 6 of 6, leaves the focus where it was, and the test keeps
    // GetStep from indexing past the vector.
    if (step >= 0 && step < GetCount())
        panel.SetFocusedControl(&GetStep(step).button, false);
}

void CQVGuiCharGenSteps::Remark(std::int32_t step)
{
    if (step < 0 || step >= GetCount())
        return;
    CQVGuiTextInfo& caption = GetStep(step).button.GetCaption().GetStyle();
    caption.SetColor(kCurrentColour);
    caption.SetPulsing(true);
}

void SwapButtonPlaces(CQVGuiButton& first, CQVGuiButton& second)
{
    // A copy, because first's rectangle is overwritten before second takes it.
    const CQVGuiExtent place = first.GetExtent();
    first.SetExtent(second.GetExtent());
    second.SetExtent(place);
}

void ShowDescriptionItem(CQVGuiListBox& list, CQVGuiLabel& item, const CExoText& text)
{
    item.GetText().GetStyle().SetText(text);
    list.ClearItems();
    const CQVGuiExtent extent = item.GetExtent();
    const CQVGuiText& laidOut = item.GetText();
    // The item already holds the new text here, so the height measured is that of the new lines
    // and not of the previous description.
    const std::int32_t height = text.IsEmpty() ? laidOut.GetLineHeight() : laidOut.GetHeight();
    item.SetExtent({extent.left, extent.top, extent.width, height});
    CQVGuiControl* items[] = {&item};
    list.SetItems(items, 1, false, false, false);
    list.SetSelectedIndex(0, false);
}

void LeaveStepPanel(CQVGuiPanel& panel, CQVGuiPanel* owner)
{
    // The pop names no panel, so the closing panel must be on top of the modal stack when this is
    // called.
    if (CQVGuiDirector* director = panel.GetDirector())
        director->PopModalPanel();
    if (owner != nullptr)
        owner->SetShown(true);
    panel.DeleteLater();
}

bool ReportStepKeys(CQVGuiPanel& panel, CQVGuiPanel* owner, std::int32_t event, bool pressed,
                    void (CQVGuiCustomPanel::*done)())
{
    const bool accepted = event == GuiEvent::kAccept || event == GuiEvent::kSecondAccept;
    const bool backed = event == GuiEvent::kCancel || event == GuiEvent::kBack;
    // A key release or an unrelated key leaves the panel open and goes back to the caller as not
    // handled.
    if (!pressed || (!accepted && !backed))
        return false;
    LeaveStepPanel(panel, owner);
    // The cast gives null for a missing owner or one of another type; the panel has then still
    // closed and the key still counts as handled.
    if (auto* custom = dynamic_cast<CQVGuiCustomPanel*>(owner))
        accepted ? (custom->*done)() : custom->RemarkCurrentStep();
    return true;
}
