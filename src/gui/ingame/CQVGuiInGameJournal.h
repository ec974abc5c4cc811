// The journal page of the in-game menu (page 5): the party's quests. The
// in-game director makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"

class CQVGuiInGameJournal : public CQVGuiPanel {
public:
    explicit CQVGuiInGameJournal(CQVGuiDirector* director) : CQVGuiPanel(director) {}
};
