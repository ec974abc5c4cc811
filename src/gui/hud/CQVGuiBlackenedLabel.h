// A label the character sheet puts at the two ends of its alignment slider;
// it draws as any label does.
#pragma once

#include "gui/CQVGuiLabel.h"

class CQVGuiBlackenedLabel : public CQVGuiLabel {};
