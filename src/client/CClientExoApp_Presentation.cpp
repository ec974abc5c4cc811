/*
 * Forwards presentation requests to the client core, which holds the flags that let the end-game
 * credits start once and the credits panel go up once until cleared.
 */
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCArea.h"
#include "client/CQVCModule.h"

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

void CClientExoApp::ShowEndGameCredits(std::int32_t, const CExoText& text)
{
    if (m_core->endGameStarted != 0)
        return;
    // Set before the core is asked, so a later call returns above even when the core had no GUI
    // director to show the credits on.
    m_core->endGameStarted = 1;
    m_core->ShowCredits(text);
}

std::int32_t CClientExoApp::GetEndGameStarted() const
{
    return m_core->endGameStarted;
}

void CClientExoApp::ShowCredits(const CExoText& music)
{
    m_core->ShowCredits(music);
}

void CClientExoApp::ClearCreditsShown()
{
    m_core->ClearCreditsShown();
}

void CClientAppCore::ShowCredits(const CExoText& music)
{
    // Without a director creditsShown stays 0, so a later request can still bring the credits up.
    if (creditsShown != 0 || guiDirector == nullptr)
        return;
    guiDirector->ShowCredits(music, endMovieMusic != 0);
    if (loadedModule != nullptr) {
        // This fades out the area's ambient loop only; its music settings are not touched.
        if (CQVCArea* const area = loadedModule->GetArea())
            area->GetAmbientSound().PlayAmbient(0);
    }
    creditsShown = 1;
}
