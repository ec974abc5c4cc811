// A label whose text has a black outline: the text is drawn four times in
// black, a pixel off diagonally each way, then once in its own colour. The
// character sheet puts it at the two ends of its alignment slider; the
// heads-up display's floating texts are made of it.
#pragma once

#include "gui/CQVGuiLabel.h"

class CQVGuiBlackenedLabel : public CQVGuiLabel {
public:
    ~CQVGuiBlackenedLabel() override = default;
    void Draw(float timeStep) override;
};
