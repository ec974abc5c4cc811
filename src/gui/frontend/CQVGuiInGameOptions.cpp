/*
 * Builds the options page from its layout, gives each menu button an accept handler and feeds the
 * description list from whichever button is highlighted. From there control goes two ways: an
 * accepted button puts another panel or the quit question on top of the page, while
 * HandleInputEvent closes the menu or reacts to a page switch. SaveOptions serves both routes. The
 * client is reached through m_director at each use, and either may be null.
 */
#include "gui/frontend/CQVGuiInGameOptions.h"

#include "client/CClientExoApp.h"
#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/CQVGuiInGameAutoPause.h"
#include "gui/frontend/CQVGuiInGameGameplay.h"
#include "gui/frontend/CQVGuiOptionsFeedback.h"
#include "gui/frontend/CQVGuiOptionsGraphics.h"
#include "gui/frontend/CQVGuiOptionsSound.h"
#include "gui/frontend/CQVGuiSaveLoad.h"
#include "gui/frontend/OptionPanel.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "platform/UsageReports.h"

namespace {

constexpr const char* kLayoutName = "optionsingame";
constexpr const char* kButtonTags[] = {"BTN_LOADGAME",  "BTN_SAVEGAME", "BTN_GAMEPLAY", "BTN_FEEDBACK",
                                       "BTN_AUTOPAUSE", "BTN_GRAPHICS", "BTN_SOUND",    "BTN_QUIT"};
constexpr std::int32_t kCloseMenuEvent = 223;
constexpr std::int32_t kPreviousPageEvent = 53;
constexpr std::int32_t kNextPageEvent = 54;
constexpr std::int32_t kGameInputMode = 0;

// A null control counts as not pressed, so an accept handler called without one does nothing.
bool Pressed(const CQVGuiControl* control)
{
    return control != nullptr && control->GetLastPressed();
}

} // namespace

CQVGuiInGameOptions::CQVGuiInGameOptions(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    // The tags are indexed by the Button enum. The check covers only the length, so the order must
    // be kept in step by hand: index 2 has to be both kGameplay and BTN_GAMEPLAY.
    static_assert(std::size(kButtonTags) == kButtonCount);
    LoadLayout(CExoText(kLayoutName));
    for (std::size_t index = 0; index < m_buttons.size(); ++index)
        BindControl(&m_buttons[index], CExoText(kButtonTags[index]), true);
    BindControl(&m_titleLabel, CExoText("LBL_TITLE"), true);
    BindControl(&m_descriptionList, CExoText("LB_DESC"), true);
    BindControl(&m_exitButton, CExoText("BTN_EXIT"), true);
    ReleaseLayout();
    OptionPanel::StyleDescription(m_descriptionList, m_description);
    GetButton(kLoadGame).SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameOptions::OnLoadGameButton);
    GetButton(kSaveGame).SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameOptions::OnSaveGameButton);
    BindOpener<CQVGuiInGameGameplay>(kGameplay);
    BindOpener<CQVGuiOptionsFeedback>(kFeedback);
    BindOpener<CQVGuiInGameAutoPause>(kAutoPause);
    BindOpener<CQVGuiOptionsGraphics>(kGraphics);
    BindOpener<CQVGuiOptionsSound>(kSound);
    GetButton(kQuit).SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameOptions::OnQuitButton);
    for (CQVGuiButton& button : m_buttons) {
        button.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiInGameOptions::OnButtonHighlight);
        button.GetHilightBorder().GetStyle().SetPulsing(true, true, false);
    }
    m_exitButton.SetFocusable(false);
    // Accept goes to the base panel's cancel handling; the cast makes the object's type match that
    // member function.
    m_exitButton.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    SetFocusedControl(&GetButton(kLoadGame), false);
}

CQVGuiInGameOptions::~CQVGuiInGameOptions()
{
    // The list is given the member label m_description to show, so it is emptied while both still
    // exist.
    m_descriptionList.ClearItems();
}

// Compares addresses, so the result can index m_buttons and kDescriptions directly.
std::int32_t CQVGuiInGameOptions::ButtonIndex(const CQVGuiControl* control) const
{
    for (std::size_t index = 0; index < m_buttons.size(); ++index)
        if (control == &m_buttons[index])
            return static_cast<std::int32_t>(index);
    return -1;
}

void CQVGuiInGameOptions::OnButtonHighlight(CQVGuiControl* control)
{
    const std::int32_t index = ButtonIndex(control);
    // A control outside the column leaves the text already shown in place.
    if (index >= 0)
        ShowDescription(kDescriptions[static_cast<std::size_t>(index)]);
}

void CQVGuiInGameOptions::ShowDescription(std::uint32_t stringRef)
{
    OptionPanel::ShowDescription(m_descriptionList, m_description, stringRef);
}

void CQVGuiInGameOptions::SaveOptions()
{
    if (CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr)
        client->SaveOptions();
}

void CQVGuiInGameOptions::OpenPanel(CQVGuiPanel* panel)
{
    OptionPanel::Open(m_director, panel, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen);
}

template <typename Panel>
void CQVGuiInGameOptions::BindOpener(Button button)
{
    // m_director is read when the button is pressed, not when it is bound. The template can be
    // defined here rather than in the header because it is private and used only in this file.
    GetButton(button).SetEventHandler(GuiEvent::kAccept, this, [this](CQVGuiControl* control) {
        OptionPanel::OpenOnPress<Panel>(m_director, control);
    });
}

void CQVGuiInGameOptions::OpenSaveLoad(bool saveMode)
{
    SaveOptions();
    if (m_director != nullptr)
        OpenPanel(new CQVGuiSaveLoad(m_director, saveMode, false));
}

void CQVGuiInGameOptions::OnLoadGameButton(CQVGuiControl* control)
{
    if (Pressed(control))
        OpenSaveLoad(false);
}

void CQVGuiInGameOptions::OnSaveGameButton(CQVGuiControl* control)
{
    if (!Pressed(control))
        return;
    LogAnalyticsEvent("Options Save");
    OpenSaveLoad(true);
}

void CQVGuiInGameOptions::OnQuitButton(CQVGuiControl* control)
{
    if (!Pressed(control))
        return;
    // Runs before the question goes up, so the options are stored whichever answer is given.
    SaveOptions();
    if (m_director == nullptr)
        return;
    // The box is the director's own, so its cancel setting, callback and text are set afresh
    // before each showing.
    CQVGuiMessageBox& box = m_director->GetMessageBox();
    box.SetAllowCancel(true);
    box.SetCallback(this, &CQVGuiInGameOptions::OnQuitConfirmed, nullptr);
    box.SetMessageStrRef(kQuitQuestion);
    m_director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
}

void CQVGuiInGameOptions::OnQuitConfirmed(CQVGuiMessageBox& box, void* user)
{
    (void)user;
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (box.IsConfirmed() && client != nullptr)
        client->RequestReturnToMainMenu(1, 1, 0.0f);
}

void CQVGuiInGameOptions::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        if (event == GuiEvent::kCancel || event == GuiEvent::kSecondAccept || event == GuiEvent::kBack ||
            event == kCloseMenuEvent) {
            CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
            CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
            // The input mode changes only when CloseInGameMenu reports non-zero; the options are
            // saved in either case.
            if (inGame != nullptr && inGame->CloseInGameMenu(0) != 0)
                client->SetInputMode(kGameInputMode, 1);
            SaveOptions();
        } else if (event == kPreviousPageEvent || event == kNextPageEvent) {
            SaveOptions();
        }
    }
    // Runs even after the menu was closed above, so closing must not delete this page.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

void CQVGuiInGameOptions::OnActivate()
{
    CQVGuiPanel::OnActivate();
    CQVGuiControl* const hovered = m_director != nullptr ? m_director->GetHoveredControl() : nullptr;
    // The exit button is a button too, but ButtonIndex gives -1 for it, so hovering it cannot take
    // the focus.
    if (hovered != nullptr && hovered->AsButton() != nullptr && ButtonIndex(hovered) >= 0)
        SetFocusedControl(hovered, false);
    else if (GetFocusedControl() == nullptr)
        SetFocusedControl(&GetButton(kLoadGame), false);
}

void CQVGuiInGameOptions::OnDeactivate()
{
    // With the focus dropped, the next OnActivate starts from the hovered button or from the first
    // one.
    SetFocusedControl(nullptr, false);
    CQVGuiPanel::OnDeactivate();
}
