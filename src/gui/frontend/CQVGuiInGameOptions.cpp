#include "gui/frontend/CQVGuiInGameOptions.h"

#include "client/CClientExoApp.h"
#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/CQVGuiSaveLoad.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "platform/UsageReports.h"

namespace {

constexpr const char* kLayoutName = "optionsingame";
constexpr std::int32_t kCloseMenuEvent = 223;
constexpr std::int32_t kPreviousPageEvent = 53;
constexpr std::int32_t kNextPageEvent = 54;
constexpr std::int32_t kGameInputMode = 0;

} // namespace

CQVGuiInGameOptions::CQVGuiInGameOptions(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_loadGameButton, CExoText("BTN_LOADGAME"), true);
    BindControl(&m_saveGameButton, CExoText("BTN_SAVEGAME"), true);
    BindControl(&m_titleLabel, CExoText("LBL_TITLE"), true);
    BindControl(&m_exitButton, CExoText("BTN_EXIT"), true);
    ReleaseLayout();
    m_loadGameButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameOptions::OnLoadGameButton);
    m_saveGameButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameOptions::OnSaveGameButton);
    for (CQVGuiButton* button : {&m_loadGameButton, &m_saveGameButton})
        button->GetHilightBorder().GetStyle().SetPulsing(true, true, false);
    m_exitButton.SetFocusable(false);
    m_exitButton.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    SetFocusedControl(&m_loadGameButton, false);
}

CQVGuiInGameOptions::~CQVGuiInGameOptions() = default;

void CQVGuiInGameOptions::SaveOptions()
{
    if (CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr)
        client->SaveOptions();
}

void CQVGuiInGameOptions::OpenSaveLoad(bool saveMode)
{
    SaveOptions();
    if (m_director == nullptr)
        return;
    auto* const panel = new CQVGuiSaveLoad(m_director, saveMode, false);
    panel->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
    m_director->AddPanel(panel, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, true);
}

void CQVGuiInGameOptions::OnLoadGameButton(CQVGuiControl* control)
{
    if (control != nullptr && control->GetLastPressed())
        OpenSaveLoad(false);
}

void CQVGuiInGameOptions::OnSaveGameButton(CQVGuiControl* control)
{
    if (control == nullptr || !control->GetLastPressed())
        return;
    LogAnalyticsEvent("Options Save");
    OpenSaveLoad(true);
}

void CQVGuiInGameOptions::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        if (event == GuiEvent::kCancel || event == GuiEvent::kSecondAccept || event == GuiEvent::kBack ||
            event == kCloseMenuEvent) {
            CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
            CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
            if (inGame != nullptr && inGame->CloseInGameMenu(0) != 0)
                client->SetInputMode(kGameInputMode, 1);
            SaveOptions();
        } else if (event == kPreviousPageEvent || event == kNextPageEvent) {
            SaveOptions();
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

void CQVGuiInGameOptions::OnActivate()
{
    CQVGuiPanel::OnActivate();
    if (GetFocusedControl() == nullptr)
        SetFocusedControl(&m_loadGameButton, false);
}

void CQVGuiInGameOptions::OnDeactivate()
{
    SetFocusedControl(nullptr, false);
    CQVGuiPanel::OnDeactivate();
}
