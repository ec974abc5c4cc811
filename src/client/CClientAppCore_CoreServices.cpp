// The client core's services to the window, the server and the panels: the
// input switched on and off, the player's movement stopped, the quit
// confirmation a close of the window asks for, the controlled creature, the
// barks, the death of the party and the card game's start and end.
#include <algorithm>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "audio/CExoSoundSystem.h"
#include "client/CQVPlayerControlCamRelative.h"
#include "exobase/CExoInput.h"
#include "script/CScriptVirtualMachine.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// The death sequence's fade: black after twelve seconds, over one.
constexpr float kDeathFadeDelay = 12.0f;
constexpr float kDeathFadeSeconds = 1.0f;
// The card game holds the world's sounds in sound mode 4 while it runs; the
// GUI sounds of its start and end.
constexpr std::int32_t kCardGameSoundMode = 4;
constexpr std::int32_t kCardGameStartSound = 4;
constexpr std::int32_t kCardGameEndSound = 5;
// The status summary's credits event.
constexpr std::int32_t kCreditsSummaryEvent = 1;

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
    // Without the interfaces to ask through the close ends the program at
    // once.
    if (inGameGuiDirector == nullptr || guiDirector == nullptr) {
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
    inGameGuiDirector->ShowBarkBubble(speaker, text, sound, 0);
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
    // The camera watches the member named to be watched.
    CQVCCreature* const watched = GetCreatureById(deathCameraTarget);
    if (watched != nullptr && loadedModule != nullptr) {
        loadedModule->StartDeathCamera(*watched);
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

CQVSCreature* CClientAppCore::GetPlayerServerCreature() const
{
    const CQVCCreature* const creature = GetPlayerCreature();
    return creature != nullptr ? creature->GetServerCreature() : nullptr;
}

void CClientAppCore::StartVossicGame(CClientExoApp& client, std::int32_t deckRow, const CExoText& endScript, std::int32_t wager,
                                     std::int32_t firstValue, std::int32_t secondValue)
{
    if (cardGame.running != 0) {
        return;
    }
    cardGame.running = 1;
    const CQVSCreature* const creature = GetPlayerServerCreature();
    if (creature != nullptr) {
        wager = std::min(wager, creature->GetGoldHeld());
    }
    cardGameWager = wager;
    cardGameWon = 0;
    cardGame.endScript = endScript;
    cardGame.deckRow = deckRow;
    if (CExoSoundSystem* const sound = GetSoundSystem()) {
        sound->SetSoundMode(kCardGameSoundMode);
    }
    if (guiDirector != nullptr) {
        guiDirector->ShowVossicStart(wager, deckRow, firstValue, secondValue);
    }
    client.SetInputMode(kInputModeGui, 0);
    if (guiDirector != nullptr) {
        guiDirector->PlayGuiSound(kCardGameStartSound);
    }
}

void CClientAppCore::EndVossicGame(CClientExoApp& client, std::int32_t won, std::int32_t amount, std::int32_t restart, std::int32_t)
{
    cardGameWager = amount;
    cardGameWon = won;
    client.SetInputMode(kInputModeGame, 0);
    cardGame.running = 0;
    CQVSCreature* const creature = GetPlayerServerCreature();
    if (amount > 0 && creature != nullptr) {
        // Summed wide, so that a large win cannot wrap, and held to what a
        // purse can hold.
        const std::int64_t before = creature->GetGoldHeld();
        const std::int64_t after = std::clamp<std::int64_t>(won != 0 ? before + amount : before - amount, 0,
                                                             CQVSCreature::kMaxGold);
        if (after != before) {
            creature->SetGoldHeld(static_cast<std::int32_t>(after));
            if (inGameGuiDirector != nullptr) {
                inGameGuiDirector->AddStatusSummaryEvent(kCreditsSummaryEvent,
                                                         static_cast<std::int32_t>(after - before));
            }
        }
    }
    if (restart != 0) {
        StartVossicGame(client, cardGame.deckRow, cardGame.endScript, 0, 1, 0);
        return;
    }
    if (!cardGame.endScript.IsEmpty()) {
        if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine()) {
            machine->RunNamedScript(cardGame.endScript, kInvalidObjectId, 0);
        }
    }
    if (guiDirector != nullptr) {
        guiDirector->PlayGuiSound(kCardGameEndSound);
    }
    if (CExoSoundSystem* const sound = GetSoundSystem()) {
        sound->SetSoundMode(0);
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

void CClientExoApp::StartVossicGame(std::int32_t deckRow, const CExoText& endScript, std::int32_t wager,
                                    std::int32_t firstValue, std::int32_t secondValue)
{
    m_core->StartVossicGame(*this, deckRow, endScript, wager, firstValue, secondValue);
}

void CClientExoApp::EndVossicGame(std::int32_t won, std::int32_t amount, std::int32_t restart, std::int32_t value)
{
    m_core->EndVossicGame(*this, won, amount, restart, value);
}
