/*
 * Passes commands to the client and answers queries about it, by way of the client application and
 * the objects reached through it: the in-game director, the options, areas, creatures and sound
 * objects. A target that may be absent is looked up on each call and tested for null; without it a
 * command is dropped, not kept for later, and a query answers 0 or false. The core is the
 * exception: it is used untested, so the rumble and galaxy map calls need it to exist. Some calls
 * work in pairs, such as queueing movies and then playing the queue, or deferring a fade and then
 * asking whether one is deferred.
 */
#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "client/CQVCModule.h"
#include "client/CQVCSoundObject.h"
#include "client/CQVClientOptions.h"
#include "client/ClientServerLink.h"
#include "exobase/CExoInput.h"
#include "gui/CQVGuiInGameDirector.h"
#include "render/device/GLRender.h"
#include "render/scene/Gob.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneTreeNode.h"

namespace {

// The sound mode a movie plays in: the game's sounds stopped.
constexpr std::int32_t kMovieSoundMode = 3;
// The sound mode that gives back the one before.
constexpr std::int32_t kPopSoundMode = 0;
// The conversation camera a script picks moves without a screen effect.
constexpr std::int32_t kNoCameraEffect = -2;
// The two hands of a creature's equipment.
constexpr std::uint32_t kHandSlots[] = {16, 32};

} // namespace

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

// The galaxy map is reached through the core's own GUI link, not through the in-game director that
// serves the fades, stores and menus, so having one of the two says nothing about the other.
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
    // The request above goes out whatever showClosing is; only the mark depends on it, and it
    // follows the request.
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

// Reads the director's pending mark, which DeferConversationFade sets. IsFading puts a separate
// question to the director, so the two answers must not be used for each other.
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

// Overwrites the stored leader with the invalid id, so the director no longer holds the id of a
// leader to restore.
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

std::int32_t ClientServerLink::GetOpenInGameMenuPage() const
{
    const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    // Pages count from 0 in the director, so the answer is shifted by one to leave 0 free for "no
    // menu open": page 0 is reported as 1 and page 3 as 4. A caller that wants the director's page
    // must subtract 1 again.
    return director != nullptr && director->IsInGameMenuOpen() ? director->GetCurrentMenuPage() + 1 : 0;
}

void ClientServerLink::SetGamePaused(std::int32_t paused)
{
    m_app.SetGamePaused(paused, 0, 0);
}

std::int32_t ClientServerLink::ShowCharacterPanel()
{
    CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    // The panels must have been created before the menu is asked for; until then the answer is 0
    // and nothing is opened.
    if (director == nullptr || !director->ArePanelsCreated()) {
        return 0;
    }
    // Success takes both tests: the menu must report that it was shown, and the page it stands on
    // must be the character page. A menu that opens on another page therefore gives 0. The page is
    // read after the call, since the call may change it.
    return director->ShowInGameMenu(CQVGuiInGameDirector::kCharacterPage) != 0 &&
                   director->GetCurrentMenuPage() == CQVGuiInGameDirector::kCharacterPage
               ? 1
               : 0;
}

// Makes the same core call as StartRumble, but hands the core's result back to the caller.
std::int32_t ClientServerLink::StartRumblePattern(std::int32_t pattern)
{
    return m_app.GetCore()->StartRumble(pattern);
}

std::int32_t ClientServerLink::StopRumblePattern(std::int32_t pattern)
{
    return m_app.GetCore()->StopRumble(pattern);
}

void ClientServerLink::SetCreatureWeaponsPowered(ObjectId clientId, std::int32_t enable, std::int32_t powered,
                                                 std::int32_t)
{
    CQVCCreature* const creature = m_app.GetCreatureById(clientId);
    if (creature == nullptr) {
        return;
    }
    creature->SetWeaponsPowered(enable);
    // With enable at 0 the work ends here: powered is ignored, and this method leaves the items
    // and the hand states as they are.
    if (enable == 0) {
        return;
    }
    // The items change their state at once: they have no powering-up of
    // their own to run.
    for (const std::uint32_t slot : kHandSlots) {
        // An empty hand is skipped, and the creature's state for that hand is then not touched
        // either. For a filled hand the item and the creature get the same value, which keeps the
        // two in step.
        if (CQVCItem* const item = creature->GetEquippedItem(slot)) {
            item->SetPoweredState(powered != 0);
            creature->SetHandPowered(slot, powered != 0);
        }
    }
}

void ClientServerLink::SetConversationCamera(std::int32_t camera)
{
    CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    // A script's camera is accepted only while the director reports a conversation pending; at
    // other times the call changes nothing.
    if (director != nullptr && director->IsConversationPending()) {
        director->ShowStaticCameraFromScript(camera, kNoCameraEffect);
    }
}

void ClientServerLink::SetConversationTurnLock(std::int32_t list, ObjectId clientId, std::int32_t lock)
{
    CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
    if (director == nullptr) {
        return;
    }
    // Only kNoTurnList selects the first list. Any other value, not just one particular number,
    // lands in the turn-body list. The lock value is passed on unchanged in both cases.
    if (list == kNoTurnList) {
        director->SetNoTurnObject(clientId, lock);
    } else {
        director->SetTurnBodyObject(clientId, lock);
    }
}

void ClientServerLink::SetTutorialPopupsEnabled(bool enabled)
{
    if (CQVClientOptions* const options = m_app.GetOptions()) {
        options->SetTutorialPopups(enabled);
    }
}

void ClientServerLink::ShowTutorialMessage(std::int32_t tutorial)
{
    m_app.ShowTutorialPopup(tutorial);
}

// The switch and the strength are independent. With enabled false, hasStrength true and strength
// 0.5, the pass is turned off and the strength is still set to 0.5. With hasStrength false the
// strength argument is ignored.
void ClientServerLink::SetRenderOverlayPass(bool enabled, bool hasStrength, float strength)
{
    if (enabled) {
        GLRender::EnableScreenOverlay();
    } else {
        GLRender::DisableScreenOverlay();
    }
    if (hasStrength) {
        GLRender::SetScreenOverlayStrength(strength);
    }
}

void ClientServerLink::PlayMovieNow(const CExoText& movie)
{
    // A request made during a movie is dropped, not queued. This return also stands before the
    // sound mode is changed, so it leaves no mode to give back.
    if (m_app.IsMoviePlaying()) {
        return;
    }
    // Input and movement are reset before the movie starts, so that what the player was doing does
    // not carry on from the state held before it.
    if (CExoInput* const input = GetExoInput()) {
        input->ClearState();
    }
    m_app.StopPlayerMovement();
    // This call and the kPopSoundMode call below must bracket the movie. A return added between
    // them would leave the movie's sound mode in force.
    SetSoundMode(kMovieSoundMode);
    m_app.HideLoadScreen(0, 0);
    m_app.PlayMovie(movie);
    SetSoundMode(kPopSoundMode);
}

void ClientServerLink::PlayRoomAnimation(const CExoText& room, const CExoText& animation)
{
    // Each step passes null on when the one before it found nothing, so the single test at the end
    // covers a missing module, area, scene or room, as well as a room without a Gob.
    const CQVCModule* const module = m_app.GetModule();
    const CQVCArea* const area = module != nullptr ? module->GetArea() : nullptr;
    const Scene* const scene = area != nullptr ? area->GetScene() : nullptr;
    const RoomNode* const node = scene != nullptr ? scene->FindRoom(room.GetChars()) : nullptr;
    if (node != nullptr && node->roomGob != nullptr) {
        node->roomGob->PlayAnimation(animation.GetChars(), 0, 1.0f, 0.0f);
    }
}

// The area is found by its id, unlike in PlayRoomAnimation, which works on the current module's
// area.
void ClientServerLink::SetAreaFogColor(ObjectId clientAreaId, const Vector& colour)
{
    if (CQVCArea* const area = m_app.GetAreaById(clientAreaId)) {
        area->SetFogColor(colour);
    }
}

void ClientServerLink::DelayPlayerInteraction(std::int32_t milliseconds)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->StartTimer(milliseconds);
    }
}

// This can only set the mark: it passes true and offers no way to clear it.
void ClientServerLink::DeferConversationFade()
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->SetFadePending(true);
    }
}

void ClientServerLink::SetStatusSummarySuppressCount(std::int32_t count)
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->SetStatusSummarySuppressCount(count);
    }
}

void ClientServerLink::SetMusicVolume(float volume)
{
    if (CExoSoundSystem* const sound = GetSoundSystem()) {
        sound->SetMusicVolume(volume, 1);
    }
}

bool ClientServerLink::IsMoviePlaying() const
{
    return m_app.IsMoviePlaying();
}

// Adds the movie to the application's startup queue without playing it; PlayScriptMovieQueue
// starts that queue, so all wanted movies should be queued first.
void ClientServerLink::QueueScriptMovie(const CExoText& movie, std::int32_t skippable)
{
    m_app.QueueStartupMovie(movie, skippable);
}

// Unlike PlayMovieNow, this makes no test for a running movie and does not itself clear input or
// change the sound mode.
void ClientServerLink::PlayScriptMovieQueue(std::int32_t allowSkip)
{
    m_app.PlayStartupMovieQueue(allowSkip);
}
