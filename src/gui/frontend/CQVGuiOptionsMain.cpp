/*
 * Builds the options hub, where each button opens another option panel over the shared director.
 * The constructor binds the controls from the layout, moves the option buttons down, hides
 * graphics where the device offers none of its options, and attaches the handlers. From then on
 * events enter through HandleInputEvent, which closes and saves, plays a sound or scrolls the
 * description before the base panel gets the same event. Highlighting a button sends its help
 * string to the description list.
 */
#include "gui/frontend/CQVGuiOptionsMain.h"

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiInGameAutoPause.h"
#include "gui/frontend/CQVGuiInGameGameplay.h"
#include "gui/frontend/CQVGuiOptionsFeedback.h"
#include "gui/frontend/CQVGuiOptionsGraphics.h"
#include "gui/frontend/CQVGuiOptionsSound.h"
#include "gui/frontend/OptionPanel.h"
#include "render/device/GLRender.h"

namespace {

constexpr const char* kLayoutName = "optionsmain";

// One query for the whole program, not one per screen. The constructor asks it once, so changing
// it does not alter a hub that already exists.
CQVGuiOptionsMain::GraphicsQuery g_graphicsQuery = nullptr;

} // namespace

bool CQVGuiOptionsMain::OffersGraphicsOptions()
{
    // A set query replaces the renderer's answer completely: if it returns false, the renderer is
    // not asked.
    if (g_graphicsQuery != nullptr)
        return g_graphicsQuery();
    // One supported feature is enough. A device with gamma alone still gets the graphics button.
    return GLRender::AreShadowsSupported() || GLRender::IsGrassSupported() || GLRender::IsGammaSupported() ||
           GLRender::IsRetinaTabletScreen();
}

void CQVGuiOptionsMain::SetGraphicsQuery(GraphicsQuery query)
{
    g_graphicsQuery = query;
}

CQVGuiOptionsMain::CQVGuiOptionsMain(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    // Controls are bound by their layout names between LoadLayout and ReleaseLayout, so a new
    // control's BindControl belongs in this block.
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_gameplayButton, CExoText("BTN_GAMEPLAY"), true);
    BindControl(&m_feedbackButton, CExoText("BTN_FEEDBACK"), true);
    BindControl(&m_autoPauseButton, CExoText("BTN_AUTOPAUSE"), true);
    BindControl(&m_graphicsButton, CExoText("BTN_GRAPHICS"), true);
    BindControl(&m_soundButton, CExoText("BTN_SOUND"), true);
    BindControl(&m_titleLabel, CExoText("LBL_TITLE"), true);
    BindControl(&m_backButton, CExoText("BTN_BACK"), true);
    BindControl(&m_descriptionList, CExoText("LB_DESC"), true);
    ReleaseLayout();

    // Pairs each option button with its help string. Both loops below run over this table, so a
    // button left out gets no help, no drop and no highlight handler.
    const std::pair<CQVGuiButton*, std::uint32_t> buttons[] = {
        {&m_gameplayButton, kGameplayHelp}, {&m_feedbackButton, kFeedbackHelp}, {&m_autoPauseButton, kAutoPauseHelp},
        {&m_graphicsButton, kGraphicsHelp}, {&m_soundButton, kSoundHelp}};
    for (const auto& [button, help] : buttons) {
        button->SetHelpStrRef(help);
        // Works on a copy of the extent, so it has to be set back. Only the top moves: a button
        // laid out at 100 ends at 120.
        CQVGuiExtent extent = button->GetExtent();
        extent.top += kButtonDrop;
        button->SetExtent(extent);
    }
    OptionPanel::StyleDescription(m_descriptionList, m_descriptionLabel);
    OptionPanel::BindBack(*this, m_backButton);

    if (!OffersGraphicsOptions()) {
        m_graphicsButton.SetEnabled(false);
        m_graphicsButton.SetVisible(false);
        // Sound takes the hidden button's place so that no gap is left. The copied extent already
        // includes the drop, so it must not be added again.
        m_soundButton.SetExtent(m_graphicsButton.GetExtent());
    }

    // Both accept events lead to the same handler, here and for the four buttons below.
    m_gameplayButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsMain::OnGameplay);
    m_gameplayButton.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiOptionsMain::OnGameplay);
    m_feedbackButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsMain::OnFeedback);
    m_feedbackButton.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiOptionsMain::OnFeedback);
    m_autoPauseButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsMain::OnAutoPause);
    m_autoPauseButton.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiOptionsMain::OnAutoPause);
    m_graphicsButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsMain::OnGraphics);
    m_graphicsButton.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiOptionsMain::OnGraphics);
    m_soundButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsMain::OnSound);
    m_soundButton.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiOptionsMain::OnSound);
    for (const auto& [button, help] : buttons) {
        (void)help;
        button->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiOptionsMain::OnHighlight);
        button->GetHilightBorder().GetStyle().SetPulsing(true, true, false);
    }
    SetFocusedControl(&m_gameplayButton, false);
}

CQVGuiOptionsMain::~CQVGuiOptionsMain()
{
    // Empties the list while m_descriptionLabel, which is handed to OptionPanel together with it,
    // still exists; members are destroyed only after this body.
    m_descriptionList.ClearItems();
}

void CQVGuiOptionsMain::ShowDescription(std::uint32_t stringRef)
{
    OptionPanel::ShowDescription(m_descriptionList, m_descriptionLabel, stringRef);
}

void CQVGuiOptionsMain::OnHighlight(CQVGuiControl* control)
{
    // A highlight without the last-pressed flag leaves the current description standing.
    if (control != nullptr && control->GetLastPressed())
        ShowDescription(control->GetHelpStrRef());
}

void CQVGuiOptionsMain::OnGameplay(CQVGuiControl* control)
{
    // The template argument picks the panel to open; the handlers below differ in nothing else.
    OptionPanel::OpenOnPress<CQVGuiInGameGameplay>(m_director, control);
}

void CQVGuiOptionsMain::OnFeedback(CQVGuiControl* control)
{
    OptionPanel::OpenOnPress<CQVGuiOptionsFeedback>(m_director, control);
}

void CQVGuiOptionsMain::OnAutoPause(CQVGuiControl* control)
{
    OptionPanel::OpenOnPress<CQVGuiInGameAutoPause>(m_director, control);
}

void CQVGuiOptionsMain::OnGraphics(CQVGuiControl* control)
{
    OptionPanel::OpenOnPress<CQVGuiOptionsGraphics>(m_director, control);
}

void CQVGuiOptionsMain::OnSound(CQVGuiControl* control)
{
    OptionPanel::OpenOnPress<CQVGuiOptionsSound>(m_director, control);
}

void CQVGuiOptionsMain::HandleInputEvent(std::int32_t event, bool pressed)
{
    // The members are still used after a close, so closing must not destroy the panel at once.
    // Options are saved only when this call reports a close and a client exists.
    if (OptionPanel::CloseOnCancel(*this, event, pressed)) {
        if (CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr)
            client->SaveOptions();
    } else if (pressed && event == GuiEvent::kSecondAccept && m_director != nullptr) {
        m_director->PlayGuiSound(OptionPanel::kCloseSound);
    }
    OptionPanel::ScrollDescription(m_descriptionList, event, pressed);
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
