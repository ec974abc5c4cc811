// The screens the client and the server's commands ask for: the load screen
// the client drives while a module or a saved game loads and while a game
// saves, the galaxy map and the credits.
#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiInGameCredits.h"
#include "gui/ingame/CQVGuiLoadScreen.h"

void CQVGuiDirector::ShowLoadScreen(const CExoText& image, std::uint32_t caption)
{
    if (m_loadScreen == nullptr)
        m_loadScreen = std::make_unique<CQVGuiLoadScreen>(this);
    m_loadScreen->SetLoadImage(image);
    m_loadScreen->SetCaption(caption);
    if (HasPanel(m_loadScreen.get()) == 0)
        AddPanel(m_loadScreen.get(), kAddModal, true);
}

void CQVGuiDirector::SetLoadScreenHint(std::uint32_t stringRef)
{
    if (m_loadScreen != nullptr)
        m_loadScreen->SetHint(stringRef);
}

void CQVGuiDirector::SetLoadScreenProgress(std::int32_t position)
{
    if (m_loadScreen != nullptr)
        m_loadScreen->SetProgress(position);
}

void CQVGuiDirector::HideLoadScreen()
{
    if (m_loadScreen == nullptr)
        return;
    if (HasPanel(m_loadScreen.get()) != 0 && RemovePanel(m_loadScreen.get()) != 0)
        m_loadScreen->RecordHint();
    m_loadScreen->Reset();
}

void CQVGuiDirector::ShowGalaxyMap(std::int32_t planet)
{
    if (CQVGuiInGameDirector* const inGame = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr)
        inGame->ShowGalaxyMap(planet);
}

void CQVGuiDirector::ShowCredits(const CExoText& music, bool overEndGame)
{
    // The panel deletes itself through DeleteLater; the director deletes
    // it when the GUI goes with the credits still up.
    auto* const credits = new CQVGuiInGameCredits(this, music);
    credits->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
    AddPanel(credits, overEndGame ? kAddModal : kAddModal | kAddFullScreen, true);
}
