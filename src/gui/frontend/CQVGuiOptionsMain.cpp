#include "gui/frontend/CQVGuiOptionsMain.h"

#include "gui/frontend/FrontEndOverlay.h"

CQVGuiOptionsMain::CQVGuiOptionsMain(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    FrontEndOverlay::Cover(*this);
}

void CQVGuiOptionsMain::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (!FrontEndOverlay::CloseOnCancel(*this, event, pressed))
        CQVGuiPanel::HandleInputEvent(event, pressed);
}
