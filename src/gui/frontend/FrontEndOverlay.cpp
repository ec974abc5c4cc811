/*
 * Stretches a panel over the screen and takes it down again on a pressed cancel, reaching the
 * director through the panel each time.
 */
#include "gui/frontend/FrontEndOverlay.h"

#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiPanel.h"
#include "gui/ingame/CQVGuiMessageBox.h"

namespace FrontEndOverlay {

void Cover(CQVGuiPanel& panel)
{
    panel.AddFlags(CQVGuiPanelFlags::kPositioned);
    if (const CQVGuiDirector* const director = panel.GetDirector())
        panel.SetExtent(CQVGuiExtent{0, 0, director->GetScreenWidth(), director->GetScreenHeight()});
}

bool CloseOnCancel(CQVGuiPanel& panel, std::int32_t event, bool pressed)
{
    if (!pressed || (event != GuiEvent::kCancel && event != GuiEvent::kBack))
        return false;
    if (CQVGuiDirector* const director = panel.GetDirector()) {
        // A panel that is not on top is still deleted, but the stack stays as it is.
        if (director->GetTopModalPanel() == &panel)
            director->PopModalPanel();
        director->PlayGuiSound(0);
    }
    // Happens without a director too; after true the caller should leave the event alone.
    panel.DeleteLater();
    return true;
}

} // namespace FrontEndOverlay
