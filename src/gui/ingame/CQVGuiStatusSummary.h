// The status summary: the notice of what the game just gave and took (a
// level, experience, credits, items, standing, quests). It keeps the record
// the in-game director's status-summary events fill. The in-game director
// makes it with the in-game panels and owns it.
#pragma once

#include "gui/CQVGuiPanel.h"
#include "server/app/CQVAutoSaveParams.h"

class CQVGuiMainInterface;

class CQVGuiStatusSummary : public CQVGuiPanel {
public:
    explicit CQVGuiStatusSummary(CQVGuiDirector* director) : CQVGuiPanel(director) {}

    CQVStatusSummary& GetRecord() { return m_record; }

    // The panel can come up once its layout ("statussummary") is read: one
    // without it has nothing to show and nothing that closes it, and its
    // notices go to the heads-up display instead.
    bool CanShow() const { return HasFlags(CQVGuiPanelFlags::kPositioned); }
    // Whether the game was paused before the panel paused it to come up.
    void SetWasPaused(bool paused) { m_wasPaused = paused; }
    bool WasPaused() const { return m_wasPaused; }
    // The notices the record holds go to the heads-up display (when there
    // is one) and the record starts again, its suppress count kept.
    void HandNoticesToHud(CQVGuiMainInterface* hud);

private:
    CQVStatusSummary m_record;
    bool m_wasPaused = false;
};
