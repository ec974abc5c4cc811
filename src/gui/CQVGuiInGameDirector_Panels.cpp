// The in-game director's panels: made once a game, in groups with the load
// bar moved on and a frame drawn after each, so the load screen keeps moving
// while they load.
#include <cmath>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/ingame/CQVGuiControllerLossBox.h"
#include "gui/ingame/CQVGuiInGameSoloModeQuery.h"
#include "server/app/CServerHostLink.h"

namespace {

// Every page and large panel is made with the others and only taken off the
// screen when closed.
constexpr bool kKeepInGamePanelsResident = true;
// The load bar's stages the panels' share is counted over, and the frame
// time of the frame drawn after each group.
constexpr std::int32_t kPanelsStage = 3;
constexpr float kPanelFrameSeconds = 0.0f;

void DeletePanels(CQVGuiInGamePanels* panels)
{
    delete panels;
}

void DeleteBoxes(CQVGuiInGameBoxes* boxes)
{
    delete boxes;
}

// The load bar at the fraction of the panels' stage, after the server's
// stages 0 and 1, then a frame.
void StepLoadBar(CClientExoApp* client, double fraction)
{
    if (client != nullptr) {
        const double share = static_cast<double>(client->GetLoadBarStageShare(kPanelsStage));
        const auto position = static_cast<std::int32_t>(std::trunc(share * fraction)) +
                              client->GetLoadBarStageShare(1) + client->GetLoadBarStageShare(0);
        client->SetLoadBarPosition(position, 1);
    }
    if (CServerHostLink* const host = GetServerHostLink())
        host->PumpLoadingFrame(kPanelFrameSeconds);
}

} // namespace

std::int32_t CQVGuiInGameDirector::CreateInGamePanels(CQVGuiDirector* director)
{
    if (m_panelsCreated)
        return 1;
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    m_panels = {new CQVGuiInGamePanels, &DeletePanels};
    CQVGuiInGamePanels& panels = *m_panels;

    panels.createItemMenu = std::make_unique<CQVGuiCreateItemMenu>(director);
    panels.loadModuleDebugMenu = std::make_unique<CQVGuiLoadModuleDebugMenu>(director);
    panels.powersFeatsSkillsDebugMenu = std::make_unique<CQVGuiPowersFeatsSkillsDebugMenu>(director);
    StepLoadBar(client, 0.2);

    panels.createItemSubMenu = std::make_unique<CQVGuiCreateItemSubMenu>(director);
    panels.examine = std::make_unique<CQVGuiExamine>(director);
    panels.barkBubble = std::make_unique<CQVGuiBarkBubble>(director);
    panels.container = std::make_unique<CQVGuiContainer>(director);
    panels.dialogCinematic = std::make_unique<CQVGuiDialogCinematic>(director);
    if (kKeepInGamePanelsResident)
        panels.dialogComputer = std::make_unique<CQVGuiDialogComputer>(director);
    panels.dialogComputerCamera = std::make_unique<CQVGuiDialogComputerCamera>(director);
    panels.letterboxes[0] = std::make_unique<CQVGuiDialogLetterbox>(director);
    CreateMessageBoxes(director);
    StepLoadBar(client, 0.4);

    panels.letterboxes[1] = std::make_unique<CQVGuiDialogLetterbox>(director);
    panels.letterboxes[2] = std::make_unique<CQVGuiDialogLetterbox>(director);
    panels.fade = std::make_unique<CQVGuiFade>(director);
    panels.menuBar = std::make_unique<CQVGuiInGameMenu>(director);
    panels.pause = std::make_unique<CQVGuiInGamePause>(director);
    if (director != nullptr)
        director->GetSoloModeQuery();
    panels.areaTransition = std::make_unique<CQVGuiInGameAreaTransition>(director);
    if (kKeepInGamePanelsResident) {
        panels.partySelection = std::make_unique<CQVGuiPartySelection>(director);
        panels.store = std::make_unique<CQVGuiStore>(director);
        panels.pages[kEquipmentPage] = std::make_unique<CQVGuiInGameEquip>(director);
        panels.pages[kInventoryPage] = std::make_unique<CQVGuiInGameInventory>(director);
    }
    StepLoadBar(client, 0.6);

    if (kKeepInGamePanelsResident)
        panels.pages[kCharacterPage] = std::make_unique<CQVGuiInGameCharacter>(director);
    panels.statusSummary = std::make_unique<CQVGuiStatusSummary>(director);
    SetStatusSummaryRecord(&panels.statusSummary->GetRecord());
    panels.hud = std::make_unique<CQVGuiMainInterface>(director);
    StepLoadBar(client, 0.8);

    if (kKeepInGamePanelsResident) {
        panels.pages[kMapPage] = std::make_unique<CQVGuiInGameMap>(director);
        panels.pages[kAbilitiesPage] = std::make_unique<CQVGuiInGameAbilities>(director);
        panels.pages[kJournalPage] = std::make_unique<CQVGuiInGameJournal>(director);
        panels.pages[kOptionsPage] = std::make_unique<CQVGuiInGameOptions>(director);
        panels.pages[kMessagesPage] = std::make_unique<CQVGuiInGameMessages>(director);
        panels.galaxyMap = std::make_unique<CQVGuiInGameGalaxyMap>(director);
    }
    StepLoadBar(client, 1.0);

    panels.currentDialog = panels.dialogCinematic.get();
    m_gui = director;
    m_mainInterface = panels.hud.get();
    m_hudPanel = panels.hud.get();
    m_pausePanel = panels.pause.get();
    m_panelsCreated = true;
    return 1;
}

void CQVGuiInGameDirector::CreateMessageBoxes(CQVGuiDirector* director)
{
    // The message and lost-controller boxes are the GUI director's, made at
    // their first use.
    if (director != nullptr) {
        director->GetMessageBox();
        director->GetControllerLossBox();
    }
    if (m_boxes == nullptr)
        m_boxes = {new CQVGuiInGameBoxes, &DeleteBoxes};
    if (m_boxes->skillInfoBox == nullptr)
        m_boxes->skillInfoBox = std::make_unique<CQVGuiSkillInfoBox>(director);
    if (m_boxes->tutorialBox == nullptr)
        m_boxes->tutorialBox = std::make_unique<CQVGuiTutorialBox>(director);
}

void CQVGuiInGameDirector::RefreshPanelFonts()
{
    if (m_panels == nullptr)
        return;
    if (m_panels->hud != nullptr)
        m_panels->hud->RefreshFonts(0);
    for (const std::unique_ptr<CQVGuiPanel>& page : m_panels->pages) {
        if (page != nullptr)
            page->RefreshFonts(0);
    }
}

void CQVGuiInGameDirector::CancelModalBoxes()
{
    CQVGuiDirector* const director = GetGlobalGuiDirector();
    if (director == nullptr)
        return;
    CQVGuiPanel* const boxes[] = {
        &director->GetMessageBox(),
        m_boxes != nullptr ? m_boxes->tutorialBox.get() : nullptr,
        &director->GetSoloModeQuery(),
        m_panels != nullptr ? m_panels->container.get() : nullptr,
    };
    for (CQVGuiPanel* const box : boxes) {
        if (box != nullptr && director->HasPanel(box) != 0)
            box->HandleInputEvent(GuiEvent::kCancel, true);
    }
}

CQVGuiPanel* CQVGuiInGameDirector::GetMenuPage(std::int32_t index) const
{
    if (m_panels == nullptr || index < 0 || index >= kMenuPageCount)
        return nullptr;
    return m_panels->pages[static_cast<std::size_t>(index)].get();
}
