// Pause requests: the player's own pause and the game's pause asked for by
// the panels, the keys and the sightings. A request arms the pause
// notification; the frame after it toggles the server's pause when it
// differs from the state asked for and tells the in-game director. A request
// during the short delay waits a second, and the frame counts the timers
// down.
#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "exobase/CExoInput.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSArea.h"

namespace {

// The sound mode the pause holds the game's sounds in.
constexpr std::int32_t kPauseSoundMode = 2;

} // namespace

bool CClientAppCore::IsServerPaused()
{
    const CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && server->IsPaused(CClientExoApp::kPlayerPauseBit);
}

void CClientAppCore::ArmPauseNotification(std::int32_t state, std::int32_t reason)
{
    frameFlags |= kFramePauseNotification;
    desiredPauseState = state;
    pauseReason = static_cast<std::uint8_t>(reason);
}

void CClientAppCore::HoldForPause(bool on)
{
    if (CExoInput* const input = GetExoInput()) {
        input->SetPauseHold(on);
    }
    if (CExoSoundSystem* const sound = GetSoundSystem()) {
        sound->SetSoundMode(on ? kPauseSoundMode : 0);
    }
    pausedByPlayer = on ? 1 : 0;
}

void CClientAppCore::SetPlayerPaused(std::int32_t on, std::int32_t reason)
{
    if (on == 0) {
        playerPause &= static_cast<std::uint8_t>(~kPlayerPauseOn);
        ReleaseServerPause();
        return;
    }
    if (IsPlayerPaused() || IsServerPaused()) {
        return;
    }
    if (pauseShortDelayTimer > 0.0f) {
        pauseDeferralTimer = kPauseDeferralSeconds;
        deferredPauseReason = static_cast<std::uint8_t>(reason);
        return;
    }
    if (ConversationState() != 0) {
        return;
    }
    if (reason == kRateLimitedPauseReason) {
        if (pauseRateLimitTimer > 0.0f) {
            return;
        }
        pauseRateLimitTimer = kPauseRateLimitSeconds;
    }
    playerPause |= kPlayerPauseOn;
    if (!IsPauseNotificationPending()) {
        ArmPauseNotification(1, reason);
        HoldForPause(true);
    }
}

void CClientAppCore::RequestGamePause(std::int32_t on, std::int32_t reason, std::int32_t force)
{
    const std::int32_t conversation = ConversationState();
    if (!((on == 0 && conversation == 1) || force == 1 || conversation == 0)) {
        return;
    }
    const bool pause = on != 0;
    if (pause == IsServerPaused() || IsPauseNotificationPending()) {
        return;
    }
    ArmPauseNotification(pause ? 1 : 0, reason);
    HoldForPause(pause);
}

float CClientAppCore::StartPauseLockout()
{
    if (pauseDeferralTimer <= 0.0f) {
        pauseShortDelayTimer = kPauseLockoutSeconds;
    }
    return pauseDeferralTimer;
}

void CClientAppCore::UpdateDeferredPause(float delta)
{
    bool due = false;
    if (pauseDeferralTimer > 0.0f) {
        pauseDeferralTimer -= delta;
        due = pauseDeferralTimer <= 0.0f && combatCameraOn == 0;
    }
    // The short delay runs on while a request waits, so that the waiting
    // request is taken once the delay is over rather than deferred again
    // for ever.
    if (pauseShortDelayTimer > 0.0f) {
        pauseShortDelayTimer -= delta;
    }
    if (due) {
        const std::uint8_t reason = deferredPauseReason;
        deferredPauseReason = kNoDeferredPause;
        SetPlayerPaused(1, reason);
    }
    if (pauseRateLimitTimer > 0.0f) {
        pauseRateLimitTimer -= delta;
    }
}

void CClientAppCore::PerformPauseNotification()
{
    if (!IsPauseNotificationPending()) {
        return;
    }
    frameFlags &= static_cast<std::uint8_t>(~kFramePauseNotification);
    CServerExoApp* const server = GetServerExoApp();
    const CQVCArea* const area = loadedModule != nullptr ? loadedModule->GetArea() : nullptr;
    const CQVSArea* const serverArea =
        server != nullptr && area != nullptr ? server->FindArea(ClientToServerObjectId(area->GetId())) : nullptr;
    if (serverArea != nullptr && serverArea->GetNoPauseFlag() != 0) {
        return;
    }
    if (IsServerPaused() != (desiredPauseState != 0)) {
        RequestPauseToggle();
    }
    if (inGameGuiDirector != nullptr) {
        inGameGuiDirector->SetPauseState(IsServerPaused() ? 1 : 0, pauseReason);
    }
}

void CClientAppCore::ReleaseServerPause()
{
    if (ConversationState() < 2 && IsServerPaused() && !IsPauseNotificationPending()) {
        ArmPauseNotification(0, 0);
        HoldForPause(false);
    }
}

void CClientAppCore::ResetPauseForUnload()
{
    pauseDeferralTimer = 0.0f;
    pauseShortDelayTimer = 0.0f;
    hostileSightedTimer = -1.0f;
    mineSightedTimer = 0.0f;
    mineSighted = 0;
    enemySighted = 0;
    deferredPauseReason = kNoDeferredPause;
    playerPause &= static_cast<std::uint8_t>(~kPlayerPauseOn);
    combatCameraOn = 0;
    hostilePresent = 0;
}

// The application's side of the pause.

void CClientExoApp::SetPlayerPaused(std::int32_t on, std::int32_t reason)
{
    m_core->SetPlayerPaused(on, reason);
}

bool CClientExoApp::IsPlayerPaused() const
{
    return m_core->IsPlayerPaused();
}

void CClientExoApp::SetGamePaused(std::int32_t on, std::int32_t reason, std::int32_t force)
{
    m_core->RequestGamePause(on, reason, force);
}

std::int32_t CClientExoApp::GetPlayerPauseReason() const
{
    return m_core->pauseReason;
}
