// The client core's services to the window, the server and the panels: the
// input switched on and off, the player's movement stopped, the quit
// confirmation a close of the window asks for, the controlled creature, the
// barks and the death of the party.
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "client/CQVPlayerControlCamRelative.h"
#include "exobase/CExoInput.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// The death sequence's fade: black after twelve seconds, over one.
constexpr float kDeathFadeDelay = 12.0f;
constexpr float kDeathFadeSeconds = 1.0f;

} // namespace

void CClientAppCore::SetInputActive(std::int32_t active, std::int32_t flush)
{
    inputActive = active != 0;
    CExoInput* const input = GetExoInput();
    if (input != nullptr) {
        input->SetAcquired(active != 0);
    }
    if (active == 0) {
        StopPlayerMovement();
    }
    if (flush != 0 && input != nullptr) {
        input->ClearState();
    }
    if (active != 0) {
        UnlockInput(0);
    }
}

void CClientAppCore::StopPlayerMovement()
{
    // The control's inputs go back to rest; a move under way asks the
    // server to stop.
    if (playerControl != nullptr) {
        playerControl->Reset();
    }
}

void CClientAppCore::ShowQuitConfirmation(CClientExoApp& client)
{
    if (inGameGuiDirector == nullptr) {
        return;
    }
    // Without a GUI to ask through the close ends the program at once.
    if (guiDirector == nullptr) {
        ExitImmediately();
        return;
    }
    if (guiDirector->IsClosingPanelShown() || guiDirector->IsMessageBoxShown()) {
        return;
    }
    // Free look gives the camera back first, unless the player's creature
    // is dead or the ending slows the game down.
    const CQVCCreature* const creature = GetPlayerCreature();
    const CQVSCreature* const server = creature != nullptr ? creature->GetServerCreature() : nullptr;
    if (client.IsFreeLookCameraActive() && creature != nullptr && (server == nullptr || server->IsDead() == 0) &&
        endingSlowdown.active == 0) {
        if (loadedModule != nullptr) {
            loadedModule->RestoreSavedCamera();
        }
        client.SetInputMode(kInputModeGame, 1);
    }
    // The game holds while the box is up.
    if (!IsPlayerPaused()) {
        if (ConversationState() == 0 && !IsPauseNotificationPending()) {
            RequestGamePause(1, kQuitPauseReason, 0);
        }
        SetPlayerPaused(1, 0);
    }
    const CQVCArea* const area = loadedModule != nullptr ? loadedModule->GetArea() : nullptr;
    if (area != nullptr && area->GetMiniGame() != nullptr) {
        UnlockInput(kMiniGameInputLock);
    }
    guiDirector->ShowQuitConfirmation(kQuitConfirmationStrRef);
    SetInputActive(1, 0);
    client.SetInputMode(kInputModeGui, 0);
}

void CClientAppCore::HandleQuitConfirmation(bool confirmed)
{
    if (confirmed) {
        ExitImmediately();
    }
}

std::int32_t CClientAppCore::ConversationState() const
{
    return inGameGuiDirector != nullptr ? inGameGuiDirector->GetConversationState() : 0;
}

bool CClientAppCore::IsPlayerCreature(const CQVCObject* object) const
{
    if (object == nullptr) {
        return false;
    }
    if (playerCreatureId != kInvalidObjectId) {
        return object->GetId() == playerCreatureId;
    }
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && object->GetId() == ServerToClientObjectId(server->GetPlayerCreatureId());
}

bool CClientAppCore::SetControlledCreature(ObjectId clientId)
{
    CQVCCreature* const creature = GetCreatureById(clientId);
    if (creature == nullptr) {
        return false;
    }
    SetPlayerCreatureId(clientId);
    cachedPlayerCreatureId = clientId;
    cachedPlayerCreature = creature;
    return true;
}

void CClientAppCore::ShowBarkString(ObjectId clientId, const CExoText& text, const CResName& sound)
{
    // A bark said by an object the client has shows over it; one of no
    // object the client knows shows without a speaker.
    if (inGameGuiDirector == nullptr) {
        return;
    }
    const ObjectId speaker = GetGameObject(clientId) != nullptr ? clientId : kInvalidObjectId;
    inGameGuiDirector->ShowBark(speaker, text, sound);
}

void CClientAppCore::OnPlayerDeath()
{
    // The server says so on every tick while the party is down: the
    // sequence starts at the first of them.
    if (partyDeathStarted) {
        return;
    }
    partyDeathStarted = true;
    if (guiDirector != nullptr) {
        guiDirector->ShowGameOver();
    }
    if (inGameGuiDirector != nullptr) {
        inGameGuiDirector->StartFade(0, Vector{0.0f, 0.0f, 0.0f}, kDeathFadeDelay, kDeathFadeSeconds);
    }
}

void CClientAppCore::SetDeathCameraTarget(ObjectId serverId)
{
    CServerExoApp* const server = GetServerExoApp();
    if (serverId == kInvalidObjectId || server == nullptr || server->FindCreature(serverId) == nullptr) {
        return;
    }
    if (party.IndexOfMember(ServerToClientObjectId(serverId)) >= 0) {
        deathCameraTarget = ServerToClientObjectId(serverId);
    }
}

// The application's side of the services.

void CClientExoApp::OnWindowClose(std::int32_t)
{
    // A close of the window asks first; the box's OK ends the program at
    // the end of the frame, which shuts everything down in order.
    m_core->ShowQuitConfirmation(*this);
}

void CClientExoApp::StopPlayerMovement()
{
    m_core->StopPlayerMovement();
}

void CClientExoApp::SetInputActive(std::int32_t on, std::int32_t flush)
{
    m_core->SetInputActive(on, flush);
}
