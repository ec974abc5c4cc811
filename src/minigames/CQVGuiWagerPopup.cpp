/*
 * Lets the player pick a stake from 1 up to a given maximum and reports it to the start screen
 * that owns the panel. Buttons, keys, pad and stick all end in HandleInputEvent, which changes
 * m_wager, redraws it, and either confirms or asks to quit. The start screen must outlive the
 * panel, since it is reached through a plain pointer.
 */
#include "minigames/CQVGuiWagerPopup.h"

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "minigames/CQVGuiVossicStart.h"
#include "server/creatures/CQVSCreature.h"

namespace {

constexpr const char* kLayoutName = "vossicwager";
constexpr std::int32_t kClickSound = 0;
constexpr std::int32_t kStepSound = 1;
// The shoulder steps between the stick's.
constexpr std::int32_t kShoulderLess = 59;
constexpr std::int32_t kShoulderMore = 60;

// Groups the inputs that lower the stake, so keys, shoulder and stick share one branch in
// HandleInputEvent. IsMore is its mirror, and no event appears in both.
bool IsLess(std::int32_t event)
{
    switch (event) {
    case GuiEvent::kLeft:
    case GuiEvent::kDown:
    case GuiEvent::kTextDown:
    case kShoulderLess:
    case GuiEvent::kStickDown:
    case GuiEvent::kStickLeft:
        return true;
    default:
        return false;
    }
}

bool IsMore(std::int32_t event)
{
    switch (event) {
    case GuiEvent::kRight:
    case GuiEvent::kUp:
    case GuiEvent::kTextUp:
    case kShoulderMore:
    case GuiEvent::kStickUp:
    case GuiEvent::kStickRight:
        return true;
    default:
        return false;
    }
}

// Gives 0 when any link from the director to the player's creature is absent, so the label can be
// built without a running game.
std::int32_t PlayerGold(const CQVGuiDirector* director)
{
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    const CQVSCreature* const creature =
        client != nullptr && client->GetCore() != nullptr ? client->GetCore()->GetPlayerServerCreature() : nullptr;
    return creature != nullptr ? creature->GetGoldHeld() : 0;
}

} // namespace

// The stake starts at the maximum, not at 1. The start screen creates the panel only for a maximum
// above zero, which keeps the starting value inside the allowed range.
CQVGuiWagerPopup::CQVGuiWagerPopup(CQVGuiDirector* director, CQVGuiVossicStart* start, std::int32_t maximum)
    : CQVGuiPanel(director), m_wager(maximum), m_maximum(maximum), m_start(start)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_title, "LBL_TITLE", true);
    BindControl(&m_maximumLabel, "LBL_MAXIMUM", true);
    BindControl(&m_value, "LBL_WAGERVAL", true);
    BindControl(&m_less, "BTN_LESS", true);
    BindControl(&m_more, "BTN_MORE", true);
    BindControl(&m_wagerButton, "BTN_WAGER", true);
    BindControl(&m_quit, "BTN_QUIT", true);
    BindControl(&m_background, "LBL_BG", true);
    ReleaseLayout();
    // The step buttons answer the speed press instead of accept, so holding one down goes on
    // stepping at the interval set below.
    m_less.SetEventHandler(GuiEvent::kSpeedPress, this, &CQVGuiWagerPopup::HandleButtonLess);
    m_more.SetEventHandler(GuiEvent::kSpeedPress, this, &CQVGuiWagerPopup::HandleButtonMore);
    m_wagerButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiWagerPopup::HandleButtonWager);
    m_quit.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiWagerPopup::HandleButtonQuit);
    // These buttons never hold the focus; keys and pad reach the same actions through the panel's
    // own input handler. The casts give the braced list a single pointer type.
    for (CQVGuiButton* button : {static_cast<CQVGuiButton*>(&m_less), static_cast<CQVGuiButton*>(&m_more),
                                 &m_wagerButton, &m_quit})
        button->SetFocusable(false);
    for (CQVGuiSpeedButton* button : {&m_less, &m_more}) {
        button->SetRepeatInterval(kRepeatInterval);
        button->SetInitialDelay(kInitialDelay);
    }
    ShowWager();
    const CExoText maximumText = director != nullptr ? director->GetTalkTableText(kMaximumStrRef) : CExoText();
    const CExoText creditsText = director != nullptr ? director->GetTalkTableText(kCreditsStrRef) : CExoText();
    CExoText text;
    // Two lines, each a talk table text followed by a number: the maximum stake, then the gold
    // held. It is built once, as neither figure is changed by this panel.
    text.Format("%s %d\n%s %d", maximumText.GetChars(), m_maximum, creditsText.GetChars(), PlayerGold(director));
    m_maximumLabel.GetText().GetStyle().SetText(text);
    // Laid out on the 640 x 480 frame, centred on the screen.
    AddFlags(CQVGuiPanelFlags::kPositioned | CQVGuiPanelFlags::kCentredHorizontally |
             CQVGuiPanelFlags::kCentredVertically);
}

// Has to follow every change to m_wager, as the label keeps its own text.
void CQVGuiWagerPopup::ShowWager()
{
    CExoText text;
    text.Format("%d", m_wager);
    m_value.GetText().GetStyle().SetText(text);
}

// The four button handlers replay a matching input event, so limits, sounds and closing are
// decided in one place.
void CQVGuiWagerPopup::HandleButtonLess(CQVGuiControl*)
{
    HandleInputEvent(GuiEvent::kLeft, true);
}

void CQVGuiWagerPopup::HandleButtonMore(CQVGuiControl*)
{
    HandleInputEvent(GuiEvent::kRight, true);
}

void CQVGuiWagerPopup::HandleButtonWager(CQVGuiControl*)
{
    HandleInputEvent(GuiEvent::kSecondAccept, true);
}

void CQVGuiWagerPopup::HandleButtonQuit(CQVGuiControl*)
{
    HandleInputEvent(GuiEvent::kCancel, true);
}

// Each press takes at most one of the branches, and releases skip them all; the base panel gets
// the event in either case.
void CQVGuiWagerPopup::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        if (event == GuiEvent::kAccept || event == GuiEvent::kSecondAccept) {
            // The stake is handed over before the panel leaves the director. The start screen's
            // unique_ptr still owns the object, so the base call at the end works on a live panel.
            if (m_start != nullptr)
                m_start->OnWagerChosen(m_wager);
            if (m_director != nullptr) {
                m_director->PlayGuiSound(kClickSound);
                m_director->PopModalPanel();
                m_director->RemovePanel(this);
            }
        } else if (event == GuiEvent::kCancel || event == GuiEvent::kBack) {
            if (m_director != nullptr) {
                m_director->PlayGuiSound(kClickSound);
                // The panel stays up behind the question, so a refusal returns to the wager; on a
                // yes, the start screen removes it.
                if (m_start != nullptr)
                    m_start->AskToQuit();
            }
        } else if (IsLess(event)) {
            // Stepping down stops at 1 and stepping up at m_maximum. With a maximum of 1 neither
            // direction changes anything or makes a sound.
            if (m_wager >= 2) {
                if (m_director != nullptr)
                    m_director->PlayGuiSound(kStepSound);
                --m_wager;
                ShowWager();
            }
        } else if (IsMore(event)) {
            if (m_wager < m_maximum) {
                if (m_director != nullptr)
                    m_director->PlayGuiSound(kStepSound);
                ++m_wager;
                ShowWager();
            }
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
