/*
 * Splits a tap in two: a press highlights, focuses and captures, while a release accepts only as
 * the end of a double press.
 */
#include "gui/CQVGuiRadioButton.h"

#include "gui/CQVGuiDirector.h"

void CQVGuiRadioButton::OnHover(bool entering)
{
    CQVGuiControl::OnHover(entering);
}

void CQVGuiRadioButton::OnPress()
{
    if (!IsEnabled())
        return;
    HandleInputEvent(GuiEvent::kHighlight, true);
    SetFocus(true);
    if (CQVGuiDirector* director = GetGlobalGuiDirector())
        director->SetCapture(this, CQVGuiDirector::kCapturePrimary);
}

void CQVGuiRadioButton::OnRelease()
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director == nullptr)
        return;
    // A release away from the button, or after a single press, sends neither event and just gives
    // up the capture.
    if (IsUnderPointer() && (director->GetStateBits() & CQVGuiDirector::kDoublePressBit) != 0) {
        HandleInputEvent(GuiEvent::kAccept, true);
        HandleInputEvent(GuiEvent::kDoublePress, true);
    }
    director->ReleaseCapture(this);
}
