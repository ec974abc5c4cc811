// The pointer in the world: the press and release reach the GUI director.
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"

void CClientAppCore::UpdateHoverPick(CClientExoApp&) {}

void CClientAppCore::SetHoverTarget(CClientExoApp&, ObjectId id, const Vector& point, std::int32_t)
{
    hoverId = id;
    hoverPoint = point;
}

void CClientAppCore::OnPointerPress(CClientExoApp&, bool touch)
{
    pointerDown = 1;
    if (guiDirector != nullptr)
        guiDirector->HandlePointerPress(touch);
}

void CClientAppCore::OnPointerRelease(CClientExoApp&)
{
    pointerDown = 0;
    if (guiDirector != nullptr)
        guiDirector->HandlePointerRelease();
}

void CClientAppCore::ClickHoverTarget(CClientExoApp&) {}

void CClientAppCore::BuildTargetActions(CClientExoApp&)
{
    targetActions.clear();
}

void CClientAppCore::SetCursorShape(std::int32_t shape, bool centred, bool pressed)
{
    if (guiDirector != nullptr)
        guiDirector->SetCursor(shape, centred, pressed);
}
