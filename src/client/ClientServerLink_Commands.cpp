#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCSoundObject.h"
#include "client/ClientServerLink.h"
#include "gui/CQVGuiInGameDirector.h"

void ClientServerLink::StartFade(std::int32_t type, const Vector& colour, float delay, float duration)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->StartFade(type, colour, delay, duration);
    }
}

void ClientServerLink::StartRumble(std::int32_t pattern)
{
    m_app.GetCore()->StartRumble(pattern);
}

void ClientServerLink::SetScreenEffect(std::int32_t row)
{
    m_app.SetScreenEffect(row);
}

void ClientServerLink::ShowGalaxyMap(std::int32_t planet)
{
    if (CClientGuiLink* const gui = m_app.GetCore()->guiDirector) {
        gui->ShowGalaxyMap(planet);
    }
}

void ClientServerLink::ShowEndGameCredits(std::int32_t showCredits, const CExoText& text)
{
    m_app.ShowEndGameCredits(showCredits, text);
}

std::int32_t ClientServerLink::GetEndGameStarted() const
{
    return m_app.GetEndGameStarted();
}

void ClientServerLink::ClearScreenEffect()
{
    m_app.ClearScreenEffect();
}

void ClientServerLink::StartCardGame(std::int32_t deckRow, const CExoText& endScript, std::int32_t wager,
                                     std::int32_t tutorial, ObjectId opponent)
{
    m_app.StartVossicGame(deckRow, endScript, wager, tutorial, static_cast<std::int32_t>(opponent));
}

void ClientServerLink::GetCardGameResult(std::int32_t& won, std::int32_t& wager) const
{
    m_app.GetCardGameResult(won, wager);
}

void ClientServerLink::RequestReturnToMainMenu(std::int32_t pending, std::int32_t showClosing, float delay)
{
    m_app.RequestReturnToMainMenu(pending, showClosing, delay);
    if (showClosing != 0) {
        m_app.MarkClosingSequence();
    }
}

bool ClientServerLink::HasInGameGuiDirector() const
{
    return m_app.GetInGameGuiDirector() != nullptr;
}

std::int32_t ClientServerLink::GetConsoleCheatFlag() const
{
    const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    return director != nullptr ? director->GetConsoleCheatFlag() : 0;
}

bool ClientServerLink::IsFadeDeferred() const
{
    const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    return director != nullptr && director->IsFadePending();
}

bool ClientServerLink::IsFading() const
{
    const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    return director != nullptr && director->IsFading();
}

void ClientServerLink::CancelLeaderRestore()
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->SetLeaderToRestore(kInvalidObjectId);
    }
}

void ClientServerLink::SetSoundObjectPitch(ObjectId clientId, float pitch)
{
    if (CQVCSoundObject* const sound = m_app.GetSoundObjectById(clientId)) {
        sound->SetPitch(pitch);
    }
}

void ClientServerLink::ShowStore(ObjectId store, ObjectId customer)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->ShowStore(store, customer);
    }
}

void ClientServerLink::ShowUpgradeSelection(ObjectId item)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->ShowUpgradeSelection(item);
    }
}
