// The notice that the game controller was lost: an OK-only message box that
// the in-game director shows modally, pausing the game, and that resumes the
// game when the player confirms.
#pragma once

#include "gui/ingame/CQVGuiMessageBox.h"

class CQVGuiControllerLossBox : public CQVGuiMessageBox {
public:
    static constexpr std::uint32_t kMessageStrRef = 48398;

    explicit CQVGuiControllerLossBox(CQVGuiDirector* director) : CQVGuiMessageBox(director) {}

    void OnActivate() override;
    void OnClosed(CQVGuiMessageBox& box, void* user);
};
