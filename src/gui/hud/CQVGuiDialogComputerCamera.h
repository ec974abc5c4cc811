// The computer terminal's camera view: while a terminal shows what one of
// the area's static cameras sees, this full-screen overlay takes the
// terminal panel's place with one outlined label that offers the way back.
// It never offers replies: an accept or a tap skips the line shown. The
// in-game director makes it with the in-game panels and owns it.
#pragma once

#include "gui/hud/CQVGuiBlackenedLabel.h"
#include "gui/hud/CQVGuiDialog.h"

class CQVGuiDialogComputerCamera : public CQVGuiDialog {
public:
    static constexpr const char* kLayoutName = "computercamera";
    // The label's top this far above the screen's bottom.
    static constexpr std::int32_t kReturnFromBottom = 75;

    explicit CQVGuiDialogComputerCamera(CQVGuiDirector* director);
    ~CQVGuiDialogComputerCamera() override;

    CQVGuiBlackenedLabel& GetReturnLabel() { return m_return; }

private:
    CQVGuiBlackenedLabel m_return;
};
