// The in-game director's small overlays and the terminal's panel: the pause
// panel's reason, the bark bubble, and which conversation panel a
// conversation shows in.
#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"

void CQVGuiInGameDirector::TellPauseReason(std::int32_t reason)
{
    if (m_panels != nullptr && m_panels->pause != nullptr)
        m_panels->pause->SetReason(reason);
}

void CQVGuiInGameDirector::ShowBarkBubble(ObjectId speaker, const CExoText& text, const CResName& sound,
                                          std::int32_t alwaysShown)
{
    // The bark is stored before the panel checks, so the director still holds the latest speaker,
    // text and sound when there is no bubble to show them in.
    m_barkSpeaker = speaker;
    m_barkText = text;
    m_barkSound = sound;
    CQVGuiBarkBubble* const bubble = m_panels != nullptr ? m_panels->barkBubble.get() : nullptr;
    if (bubble == nullptr || m_gui == nullptr)
        return;
    bubble->SetBark(speaker, text, sound, alwaysShown != 0);
    m_gui->AddPanel(bubble, kAddOverlay, false);
}

// Returns 1 and writes the bottom edge only while the bubble is in the GUI; on 0 the caller's
// value is left as it was.
std::int32_t CQVGuiInGameDirector::GetBarkBubbleBottom(std::int32_t& bottom) const
{
    const CQVGuiBarkBubble* const bubble = m_panels != nullptr ? m_panels->barkBubble.get() : nullptr;
    if (bubble == nullptr || m_gui == nullptr || m_gui->HasPanel(bubble) == 0)
        return 0;
    // Top plus height: a bubble at top 40 with height 60 gives 100.
    bottom = bubble->GetExtent().top + bubble->GetExtent().height;
    return 1;
}

void CQVGuiInGameDirector::SetComputerDialogMode(std::int32_t mode, std::int32_t type)
{
    m_computerMode = mode;
    m_computerType = type;
    if (m_panels == nullptr)
        return;
    // Any mode but 1 falls back to the cinematic panel, so 0 and 2 act alike. The computer panel
    // is kept for the next switch.
    if (mode != 1) {
        m_panels->currentDialog = m_panels->dialogCinematic.get();
        return;
    }
    if (m_panels->dialogComputer == nullptr) {
        CQVGuiDirector* const director = m_gui != nullptr ? m_gui->AsGuiDirector() : nullptr;
        m_panels->dialogComputer = std::make_unique<CQVGuiDialogComputer>(director);
    }
    m_panels->currentDialog = m_panels->dialogComputer.get();
    m_panels->dialogComputer->SetComputerType(type);
}

void CQVGuiInGameDirector::ShowStaticCameraShot(std::int32_t cameraId, std::int32_t waitFlags,
                                                std::int32_t videoEffect)
{
    // The effect a line keeps, and the one a line without any asks for.
    constexpr std::int32_t kKeepVideoEffect = -2;
    constexpr std::int32_t kNoVideoEffect = -1;
    if (m_staticCameraCount <= 0 || m_panels == nullptr || m_gui == nullptr)
        return;
    CQVGuiDialog* const dialog = GetCurrentDialog();
    CQVGuiDialogComputerCamera* const camera = m_panels->dialogComputerCamera.get();
    // The dialogue panel leaves the screen, but the pointer stays valid because the panel set
    // still owns it; its owner is read below for the camera panel.
    if (dialog != nullptr && m_gui->HasPanel(dialog) != 0)
        m_gui->RemovePanel(dialog);
    if (camera != nullptr) {
        if (m_gui->HasPanel(camera) == 0)
            m_gui->AddPanel(camera, 0, false);
        camera->SetOwner(dialog != nullptr ? dialog->GetOwner() : kInvalidObjectId);
    }
    PlaceAtStaticCamera(cameraId);
    // -2 leaves the client's present effect alone, -1 is sent as 0, and any other value, such as
    // 3, is sent unchanged.
    if (videoEffect != kKeepVideoEffect) {
        if (CClientExoApp* const client = GetClient())
            client->SetScreenEffect(videoEffect == kNoVideoEffect ? 0 : videoEffect);
    }
    // Reached only once the shot has been placed; the early return above leaves the previous wait
    // flags standing.
    m_dialogueWaitFlags = waitFlags;
}
