/*
 * Edits the mouse sensitivity and the button swap directly in the client options, which are the
 * source of what the controls show. Refresh copies the options into the controls, and the change
 * handlers copy user input back. A reset changes the options first and then calls Refresh. Without
 * client options the panel still opens, but its handlers change nothing.
 */
#include "gui/frontend/CQVGuiOptionsMouse.h"

#include <algorithm>

#include "client/CQVClientOptions.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/CExoSystem.h"
#include "gui/frontend/OptionPanel.h"

namespace {

constexpr const char* kLayoutName = "optmouse";

} // namespace

CQVGuiOptionsMouse::CQVGuiOptionsMouse(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_titleLabel, CExoText("LBL_TITLE"), true);
    BindControl(&m_descriptionList, CExoText("LB_DESC"), true);
    BindControl(&m_backButton, CExoText("BTN_BACK"), true);
    BindControl(&m_defaultButton, CExoText("BTN_DEFAULT"), true);
    BindControl(&m_sensitivitySlider, CExoText("SLI_MOUSESEN"), true);
    BindControl(&m_sensitivityLabel, CExoText("LBL_MOUSESEN"), true);
    BindControl(&m_reverseButtonsBox, CExoText("CB_REVBUTTONS"), true);
    ReleaseLayout();

    OptionPanel::StyleDescription(m_descriptionList, m_descriptionLabel);
    m_reverseButtonsBox.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsMouse::OnReverseButtons);
    m_reverseButtonsBox.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiOptionsMouse::OnReverseButtons);
    m_reverseButtonsBox.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiOptionsMouse::OnHighlight);
    // A slider can be moved by accept, by the left and right events or by the stick, and each has
    // to be registered for the new value to reach the options.
    for (const std::int32_t event :
         {GuiEvent::kAccept, GuiEvent::kLeft, GuiEvent::kRight, GuiEvent::kStickLeft, GuiEvent::kStickRight})
        m_sensitivitySlider.SetEventHandler(event, this, &CQVGuiOptionsMouse::OnSensitivityChanged);
    m_sensitivitySlider.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiOptionsMouse::OnSliderHighlight);
    m_sensitivitySlider.SetEventHandler(GuiEvent::kUnhighlight, this, &CQVGuiOptionsMouse::OnSliderUnhighlight);
    // Slider and label carry the same help string, since they describe one option.
    m_sensitivitySlider.SetHelpStrRef(kSensitivityHelp);
    m_sensitivityLabel.SetHelpStrRef(kSensitivityHelp);
    m_reverseButtonsBox.SetHelpStrRef(kReverseButtonsHelp);
    OptionPanel::BindBack(*this, m_backButton);
    // The button takes no focus, so its reset runs from an accept event on the button itself.
    m_defaultButton.SetFocusable(false);
    m_defaultButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsMouse::OnReset);
    SetFocusedControl(&m_sensitivitySlider, false);
    // Runs last because it writes to controls that must already be bound.
    Refresh();
}

CQVGuiOptionsMouse::~CQVGuiOptionsMouse()
{
    // The description label is a member too, so the list is emptied before either of them is
    // destroyed.
    m_descriptionList.ClearItems();
}

void CQVGuiOptionsMouse::Refresh()
{
    const CQVClientOptions* const options = OptionPanel::GetOptions(*this);
    // With no options to read, the controls keep the values they have.
    if (options == nullptr)
        return;
    m_sensitivitySlider.SetValue(options->mouseSensitivity);
    // Only the lowest bit decides: 1 checks the box, 0 clears it.
    m_reverseButtonsBox.SetSelected((options->reverseMouseButtons & 1) != 0);
}

void CQVGuiOptionsMouse::ShowDescription(std::uint32_t stringRef)
{
    OptionPanel::ShowDescription(m_descriptionList, m_descriptionLabel, stringRef);
}

void CQVGuiOptionsMouse::OnHighlight(CQVGuiControl* control)
{
    if (control != nullptr && control->GetLastPressed())
        ShowDescription(control->GetHelpStrRef());
}

void CQVGuiOptionsMouse::OnSliderHighlight(CQVGuiControl* control)
{
    // The thumb starts to pulse only on a highlight that also shows the help, so the two appear
    // together.
    if (control == nullptr || !control->GetLastPressed())
        return;
    ShowDescription(kSensitivityHelp);
    m_sensitivitySlider.GetThumb().GetStyle().SetPulsing(true);
}

void CQVGuiOptionsMouse::OnSliderUnhighlight(CQVGuiControl*)
{
    // Needs neither the control nor its pressed state, so the pulsing stops on any unhighlight.
    m_sensitivitySlider.GetThumb().GetStyle().SetPulsing(false);
}

void CQVGuiOptionsMouse::OnSensitivityChanged(CQVGuiControl* control)
{
    CQVClientOptions* const options = OptionPanel::GetOptions(*this);
    // Clamps before narrowing to 8 bits: 300 is stored as 255, where a bare cast would wrap it to
    // 44, and -5 becomes 0. Nothing is written to the settings file here.
    if (control != nullptr && control->GetLastPressed() && options != nullptr)
        options->mouseSensitivity = static_cast<std::uint8_t>(std::clamp(m_sensitivitySlider.GetValue(), 0, 255));
}

void CQVGuiOptionsMouse::OnReverseButtons(CQVGuiControl* control)
{
    CQVClientOptions* const options = OptionPanel::GetOptions(*this);
    if (control == nullptr || !control->GetLastPressed() || options == nullptr)
        return;
    // The options change before the file is written, so a failed write still leaves the swap in
    // force. The stored value is 0 or 1, and the file gets it as decimal text.
    options->reverseMouseButtons = options->reverseMouseButtons == 0 ? 1 : 0;
    CExoText value;
    value.Format("%d", options->reverseMouseButtons);
    CExoSettingsFile settings;
    if (!settings.WriteEntry(value, kSettingsFileName, "Game Options", "Reverse Mouse Buttons"))
        ReportExoWarning(__LINE__, __FILE_NAME__,
                         "\"Reverse Mouse Buttons\" could not be written to the settings file; it holds for this run");
}

void CQVGuiOptionsMouse::OnReset(CQVGuiControl* control)
{
    CQVClientOptions* const options = OptionPanel::GetOptions(*this);
    if (control == nullptr || !control->GetLastPressed() || options == nullptr)
        return;
    // The reset touches only the options; without the Refresh after it the slider and the check
    // box would go on showing the old values.
    options->ResetMouseOptions();
    Refresh();
}

void CQVGuiOptionsMouse::HandleInputEvent(std::int32_t event, bool pressed)
{
    // The helpers see the event one after another and their results are not used, so an event that
    // closes the panel still runs through the rest and the base class.
    OptionPanel::CloseOnCancel(*this, event, pressed);
    OptionPanel::ToggleFocused(*this, event, pressed);
    OptionPanel::ScrollDescription(m_descriptionList, event, pressed);
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
