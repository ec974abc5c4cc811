#include "gui/frontend/CQVGuiTitleMovies.h"

#include "gui/frontend/FrontEndOverlay.h"

CQVGuiTitleMovies::CQVGuiTitleMovies(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    FrontEndOverlay::Cover(*this);
}

void CQVGuiTitleMovies::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (!FrontEndOverlay::CloseOnCancel(*this, event, pressed))
        CQVGuiPanel::HandleInputEvent(event, pressed);
}
