/*
 * Bars cancelling the notice before it comes up, then resumes the game through the in-game
 * director when the box reports that it closed.
 */
#include "gui/ingame/CQVGuiControllerLossBox.h"

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"

void CQVGuiControllerLossBox::OnActivate()
{
    SetAllowCancel(false);
    SetMessageStrRef(kMessageStrRef);
    SetCallback(this, &CQVGuiControllerLossBox::OnClosed, nullptr);
    CQVGuiMessageBox::OnActivate();
}

void CQVGuiControllerLossBox::OnClosed(CQVGuiMessageBox& box, void* user)
{
    (void)box;
    (void)user;
    // With no director, client or in-game director to reach, closing resumes nothing.
    CClientExoApp* client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (CQVGuiInGameDirector* inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr)
        inGame->ResumeAfterControllerLoss();
}
