// The base of the touch interface's own controls (the dialog-font label and
// the touch reply list): a GUI control with nothing added, so that the touch
// controls are told apart from the control library's.
#pragma once

#include "gui/CQVGuiControl.h"

class IosControl : public CQVGuiControl {};
