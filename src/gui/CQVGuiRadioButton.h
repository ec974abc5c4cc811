// A button that one tap only highlights and focuses; a double tap, or an
// accept from the keyboard or game controller on the focused button,
// accepts it. Hovering does not highlight it.
#pragma once

#include "gui/CQVGuiButton.h"

class CQVGuiRadioButton : public CQVGuiButton {
public:
    // Entering restarts the tooltip's hover time, leaving hides this
    // control's tooltip; no highlight.
    void OnHover(bool entering) override;
    // Highlights and focuses an enabled button and captures the pointer.
    void OnPress() override;
    // The second press of a double press, released over the button, sends
    // it the accept and the double-press event; the capture ends always.
    void OnRelease() override;
    CQVGuiRadioButton* AsRadioButton() override { return this; }
};
