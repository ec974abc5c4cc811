// The status summary: the notice of what the game just gave and took (a
// level, experience, credits, items, standing, quests). It keeps the record
// the in-game director's status-summary events fill. The in-game director
// makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"
#include "server/app/CQVAutoSaveParams.h"

class CQVGuiStatusSummary : public CQVGuiPanel {
public:
    explicit CQVGuiStatusSummary(CQVGuiDirector* director) : CQVGuiPanel(director) {}

    CQVStatusSummary& GetRecord() { return m_record; }

private:
    CQVStatusSummary m_record;
};
