// The in-game director's screen fade and tutorial box: both are made with
// the message boxes once the GUI director exists and outlive each game.
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"

// Drives the fade and the tutorial box through panels that may be absent: a clock, fade or
// tutorial request is recorded in this object first, then passed to the panel if it can be
// reached. A panel joins its GUI director only when not already held there, so repeated requests
// reuse it. ResetFade undoes what StartFade set up on the panel, while shown tutorials stay marked
// as one bit per id.
CQVGuiFade* CQVGuiInGameDirector::GetFadePanel() const
{
    return m_boxes != nullptr ? m_boxes->fade.get() : nullptr;
}

void CQVGuiInGameDirector::SetFadeClock(const CQVWorldClock* clock)
{
    m_fadeClock = clock;
    if (CQVGuiFade* const fade = GetFadePanel())
        fade->SetClock(clock);
}

void CQVGuiInGameDirector::StartFade(std::int32_t type, const Vector& colour, float delay, float duration)
{
    // Stored and counted ahead of the panel checks, so both change even when nothing can be drawn.
    m_fade = Fade{type, colour, delay, duration};
    ++m_fadesStarted;
    CQVGuiFade* const fade = GetFadePanel();
    CQVGuiDirector* const director = fade != nullptr ? fade->GetDirector() : nullptr;
    if (director == nullptr)
        return;
    if (director->HasPanel(fade) == 0)
        director->AddPanel(fade, CQVGuiDirector::kAddOverlay, true);
    fade->SetShown(true);
    fade->Start(type, colour, delay, duration);
}

bool CQVGuiInGameDirector::IsFading() const
{
    const CQVGuiFade* const fade = GetFadePanel();
    // With no panel the answer is false, even if StartFade has recorded a fade.
    return fade != nullptr && !fade->IsDone();
}

void CQVGuiInGameDirector::ResetFade()
{
    CQVGuiFade* const fade = GetFadePanel();
    if (fade == nullptr)
        return;
    // Needs no director, unlike the removal below; m_fade and m_fadesStarted keep their values.
    fade->Reset();
    if (CQVGuiDirector* const director = fade->GetDirector(); director != nullptr && director->HasPanel(fade) != 0)
        director->RemovePanel(fade);
}

std::int32_t CQVGuiInGameDirector::IsFullScreenPanelUp() const
{
    if (!m_panelsCreated || m_gui == nullptr || m_panels == nullptr)
        return 0;
    const CQVGuiPanel* const panels[] = {m_panels->menuBar.get(), m_panels->store.get(), m_panels->galaxyMap.get(),
                                         m_panels->partySelection.get()};
    for (const CQVGuiPanel* const panel : panels) {
        // Both tests must pass: a panel that is hidden but still held, or shown but no longer
        // held, does not count.
        if (panel != nullptr && panel->IsShown() && m_gui->HasPanel(panel) != 0)
            return 1;
    }
    return 0;
}

bool CQVGuiInGameDirector::CanShowTutorial(std::int32_t id) const
{
    // Ids above kLastTutorial skip the shown check, as ShowTutorial refuses them and never sets a
    // bit for them.
    if (id < 0 || (id <= kLastTutorial && IsTutorialShown(id)) || IsConversationRunning() || m_blocking)
        return false;
    return m_boxes != nullptr && m_boxes->tutorialBox != nullptr && CQVGuiTutorialBox::HasTutorial(id);
}

bool CQVGuiInGameDirector::PrepareTutorial(std::int32_t id)
{
    CQVGuiTutorialBox* const box = m_boxes != nullptr ? m_boxes->tutorialBox.get() : nullptr;
    return box != nullptr && box->Start(id);
}

std::int32_t CQVGuiInGameDirector::ShowTutorial(std::int32_t id, ObjectId first, ObjectId second, std::int32_t value)
{
    if (id < 0 || id > kLastTutorial || IsTutorialShown(id))
        return 0;
    std::uint8_t& bits = m_tutorialsShown[static_cast<std::size_t>(id / 8)];
    // Id 13, for example, sets bit 5 (mask 0x20) of byte 1.
    bits = static_cast<std::uint8_t>(bits | (1u << (id % 8)));
    m_shownTutorial = Tutorial{id, first, second, value};
    ++m_tutorialsShownCount;
    CQVGuiTutorialBox* const box = m_boxes != nullptr ? m_boxes->tutorialBox.get() : nullptr;
    CQVGuiDirector* const director = box != nullptr ? box->GetDirector() : nullptr;
    if (director != nullptr) {
        // Set before the box is added, and also refreshed when it is already up.
        box->SetContext(first, second, value);
        if (director->HasPanel(box) == 0)
            director->AddPanel(box, CQVGuiDirector::kAddModal, true);
    }
    return 1;
}
