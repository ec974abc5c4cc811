/*
 * Turns the shared confirmation box into a one-button box and takes over its closing input. A
 * press of one of the four accept or cancel events plays a sound and asks the in-game director to
 * close the box; other events and releases go to the base class.
 */
#include "gui/hud/CQVGuiExamine.h"

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"

namespace {

constexpr std::int32_t kCloseSound = 0;

} // namespace

CQVGuiExamine::CQVGuiExamine(CQVGuiDirector* director) : CQVGuiMessageBox(director)
{
    SetOkButtonStrRef(kBackStrRef);
    SetAllowCancel(false);
}

void CQVGuiExamine::HandleInputEvent(std::int32_t event, bool pressed)
{
    const bool closes = event == GuiEvent::kAccept || event == GuiEvent::kCancel ||
                        event == GuiEvent::kSecondAccept || event == GuiEvent::kBack;
    if (!pressed || !closes) {
        CQVGuiMessageBox::HandleInputEvent(event, pressed);
        return;
    }
    if (m_director == nullptr)
        return;
    m_director->PlayGuiSound(kCloseSound);
    CClientExoApp* const client = m_director->GetClient();
    if (CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr)
        inGame->CloseExamine();
}
