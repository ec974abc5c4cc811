/*
 * Fills a list with the loadable modules while the menu is built, and turns a press on a row into
 * a module change request to the server. A row's caption is its module's name, so the handler
 * needs no table beside the list. Keys go through the shared debug-menu handling first and then on
 * to the panel.
 */
#include "gui/frontend/CQVGuiLoadModuleDebugMenu.h"

#include <string>
#include <vector>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/DebugMenuParts.h"
#include "gui/frontend/ModuleList.h"
#include "server/app/CServerExoApp.h"

CQVGuiLoadModuleDebugMenu::CQVGuiLoadModuleDebugMenu(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    DebugMenuParts::LoadDebugLayout(*this, m_list, m_buildLabel);
    std::vector<CQVGuiControl*> entries;
    for (const std::string& name : ModuleList::ListModulesOnDisk()) {
        // A file name no module could be loaded by (a blank, a path, a long
        // name) is no choice.
        if (ModuleList::IsPlainModuleName(name))
            DebugMenuParts::AddRow(entries, m_list, CExoText(name.c_str()), this,
                                   &CQVGuiLoadModuleDebugMenu::OnModuleChosen);
    }
    m_list.SetItems(entries, true, false, false);
    m_list.SetListFlag(CQVGuiListBox::kLooping, true);
    SetFocusedControl(&m_list, false);
    CenterOnScreen();
}

CQVGuiLoadModuleDebugMenu::~CQVGuiLoadModuleDebugMenu() = default;

void CQVGuiLoadModuleDebugMenu::OnModuleChosen(CQVGuiControl* control)
{
    // A release fails GetLastPressed and changes nothing. AsButton is tested because the name is
    // read through it below.
    if (control == nullptr || !control->GetLastPressed() || control->AsButton() == nullptr)
        return;
    Hide();
    const CExoText module = control->AsButton()->GetCaption().GetStyle().GetText();
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->SetNextModuleName(module);
        // The name is set before the pending mark, so whatever acts on the mark finds the new
        // module.
        server->SetModuleChangePending(1);
    }
}

void CQVGuiLoadModuleDebugMenu::Hide()
{
    if (CQVGuiInGameDirector* const inGame = DebugMenuParts::InGameDirectorOf(*this))
        inGame->CloseLoadModuleDebugMenu();
}

void CQVGuiLoadModuleDebugMenu::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (DebugMenuParts::TakeMenuKey(*this, event, pressed))
        Hide();
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
