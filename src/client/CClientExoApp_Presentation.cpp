#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"

void CClientExoApp::SetScreenEffect(std::int32_t row)
{
    m_core->SetScreenEffect(row);
}

void CClientExoApp::ClearScreenEffect()
{
    m_core->ClearScreenEffect();
}

void CClientExoApp::GetCardGameResult(std::int32_t& won, std::int32_t& wager) const
{
    won = m_core->cardGameWon;
    wager = m_core->cardGameWager;
}

void CClientExoApp::RequestReturnToMainMenu(std::int32_t pending, std::int32_t showClosing, float delay)
{
    m_core->mainMenuReturn = CClientAppCore::MainMenuReturn{pending, showClosing, delay};
}

void CClientExoApp::MarkClosingSequence()
{
    m_core->closingSequenceRunning = 1;
    m_core->closingSequenceHold = 1;
}
