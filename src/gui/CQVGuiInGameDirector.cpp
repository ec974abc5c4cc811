// The in-game director's notices and questions: the lost-controller notice
// and the solo-mode question, which the GUI director owns and shows.
#include "gui/CQVGuiInGameDirector.h"


#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "exobase/CExoInput.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiControllerLossBox.h"
#include "gui/ingame/CQVGuiInGameSoloModeQuery.h"
#include "server/app/CServerExoApp.h"

namespace {

constexpr std::int32_t kRefusedSound = 2;
constexpr std::int32_t kGameInputMode = 0;
constexpr std::int32_t kGuiInputMode = 2;
constexpr std::int32_t kNoSavedMode = -1;

bool IsPlayerPaused(const CServerExoApp& server)
{
    return server.IsPaused(CClientExoApp::kPlayerPauseBit);
}

} // namespace

void CQVGuiInGameDirector::ShowControllerLossBox()
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director == nullptr)
        return;
    if (const CExoInput* input = GetExoInput())
        m_savedDeviceFlags = input->GetDeviceFlags();
    m_controllerLossBoxUp = true;
    director->AddPanel(&director->GetControllerLossBox(), CQVGuiDirector::kAddModal, true);
    if (const CServerExoApp* server = GetServerExoApp()) {
        // Remembered so that ResumeAfterControllerLoss does not lift a pause that was there before
        // the notice.
        m_pausedBeforeControllerLoss = IsPlayerPaused(*server);
        if (!m_pausedBeforeControllerLoss && director->GetClient() != nullptr)
            director->GetClient()->SetGamePaused(1, 0, 0);
    }
}

void CQVGuiInGameDirector::CheckControllerLoss()
{
    CExoInput* const input = GetExoInput();
    // m_controllerLossBoxUp keeps the notice from being added again on every frame while it waits
    // for an answer.
    if (input == nullptr || m_busyCount != 0 || m_controllerLossBoxUp || !input->IsControllerLost())
        return;
    ShowControllerLossBox();
    input->SetAcquired(true);
}

void CQVGuiInGameDirector::ResumeAfterControllerLoss()
{
    m_controllerLossBoxUp = false;
    if (CExoInput* input = GetExoInput())
        input->AcknowledgeControllerLoss();
    if (CExoInput* input = GetExoInput())
        input->SetAcquired(m_savedDeviceFlags == 1);
    CQVGuiDirector* director = GetGlobalGuiDirector();
    CClientExoApp* client = director != nullptr ? director->GetClient() : nullptr;
    if (GetServerExoApp() != nullptr && !m_pausedBeforeControllerLoss && client != nullptr)
        client->SetGamePaused(0, 0, 1);
}

void CQVGuiInGameDirector::ShowSoloModeQuery(std::int32_t queryFlag)
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director == nullptr)
        return;
    CClientExoApp* client = director->GetClient();
    // The member count includes the player, so fewer than two means there is nobody to leave
    // behind.
    if (client == nullptr || client->GetCore()->party.GetMemberCount() < 2 ||
        !CQVGuiInGameSoloModeQuery::Applies(client)) {
        director->PlayGuiSound(kRefusedSound);
        return;
    }
    CQVGuiInGameSoloModeQuery& query = director->GetSoloModeQuery();
    const CServerExoApp* server = GetServerExoApp();
    // The question holds the game while it is up, unless a pause already
    // holds it.
    if (!director->HasPanel(&query) && server != nullptr && m_pauseState == 0 && !IsPlayerPaused(*server)) {
        RequestPauseToggle();
        m_soloQueryPaused = true;
    }
    // Runs even when the question is already up, so a repeated call hands it the new flag.
    query.Setup(queryFlag);
    if (!director->HasPanel(&query))
        director->AddPanel(&query, CQVGuiDirector::kAddModal, true);
    client->SetInputMode(kGuiInputMode, 0);
}

void CQVGuiInGameDirector::CloseSoloModeQuery()
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director == nullptr)
        return;
    CQVGuiInGameSoloModeQuery& query = director->GetSoloModeQuery();
    if (!director->HasPanel(&query))
        return;
    CClientExoApp* client = director->GetClient();
    // The toggle is asked for only if the question made the pause and the server still has it;
    // after a pause lifted elsewhere it would stop the game again.
    if (m_soloQueryPaused && m_pauseState == 0 && GetServerExoApp() != nullptr &&
        IsPlayerPaused(*GetServerExoApp()))
        RequestPauseToggle();
    m_soloQueryPaused = false;
    CQVGuiPanel* const top = director->GetTopModalPanel();
    if (top != &query) {
        // A panel put up over the question (the game-over notice) stays with
        // GUI input; the mode the question would give back goes to it.
        auto* const box = dynamic_cast<CQVGuiMessageBox*>(top);
        // A box that already has a saved mode keeps it. One holding -1 takes over the question's,
        // so closing the box can still lead back to the earlier input.
        if (box != nullptr && box->GetSavedInputMode() == kNoSavedMode)
            box->SetSavedInputMode(query.GetSavedInputMode());
        // The mode now belongs to the panel above, so the question must not hold it any longer
        // when it is removed.
        query.SetSavedInputMode(kNoSavedMode);
        query.RemoveLater();
        return;
    }
    // With the question on top it leaves the modal stack at once, while its removal is put off;
    // game input can then be set directly.
    director->PopModalPanel();
    query.RemoveLater();
    if (client != nullptr)
        client->SetInputMode(kGameInputMode, 0);
}

void CQVGuiInGameDirector::ShowClosingPanel()
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    // The HasPanel test makes repeated calls harmless: the panel goes on the modal stack once.
    if (director != nullptr && !director->HasPanel(&director->GetClosingPanel()))
        director->AddPanel(&director->GetClosingPanel(), CQVGuiDirector::kAddModal, true);
}

bool CQVGuiInGameDirector::IsClosingPanelShown() const
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    return director != nullptr && director->HasPanel(&director->GetClosingPanel()) != 0;
}

void CQVGuiInGameDirector::HideClosingPanel()
{
    // Off the modal stack and out of the director.
    if (CQVGuiDirector* director = GetGlobalGuiDirector())
        director->RemovePanel(&director->GetClosingPanel());
}
