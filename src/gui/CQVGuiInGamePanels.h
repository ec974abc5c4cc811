// The panels the in-game director owns: those it makes once a game
// (CQVGuiInGameDirector::CreateInGamePanels) and the boxes, which outlive
// the game. Only the GUI library reaches into them.
#pragma once

#include <array>
#include <memory>

#include "gui/frontend/CQVGuiCreateItemMenu.h"
#include "gui/frontend/CQVGuiCreateItemSubMenu.h"
#include "gui/frontend/CQVGuiInGameOptions.h"
#include "gui/frontend/CQVGuiLoadModuleDebugMenu.h"
#include "gui/frontend/CQVGuiPowersFeatsSkillsDebugMenu.h"
#include "gui/hud/CQVGuiBarkBubble.h"
#include "gui/hud/CQVGuiDialogCinematic.h"
#include "gui/hud/CQVGuiDialogComputer.h"
#include "gui/hud/CQVGuiDialogComputerCamera.h"
#include "gui/hud/CQVGuiDialogLetterbox.h"
#include "gui/hud/CQVGuiExamine.h"
#include "gui/hud/CQVGuiInGameAreaTransition.h"
#include "gui/hud/CQVGuiInGamePause.h"
#include "gui/ingame/CQVGuiContainer.h"
#include "gui/ingame/CQVGuiFade.h"
#include "gui/ingame/CQVGuiInGameAbilities.h"
#include "gui/ingame/CQVGuiInGameCharacter.h"
#include "gui/ingame/CQVGuiInGameEquip.h"
#include "gui/ingame/CQVGuiInGameGalaxyMap.h"
#include "gui/ingame/CQVGuiInGameInventory.h"
#include "gui/ingame/CQVGuiInGameJournal.h"
#include "gui/ingame/CQVGuiInGameMap.h"
#include "gui/ingame/CQVGuiInGameMenu.h"
#include "gui/ingame/CQVGuiInGameMessages.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "gui/ingame/CQVGuiPartySelection.h"
#include "gui/ingame/CQVGuiSkillInfoBox.h"
#include "gui/ingame/CQVGuiStatusSummary.h"
#include "gui/ingame/CQVGuiStore.h"
#include "gui/ingame/CQVGuiTutorialBox.h"
#include "gui/ingame/CQVGuiUpgradeSelection.h"

struct CQVGuiInGamePanels {
    std::unique_ptr<CQVGuiCreateItemMenu> createItemMenu;
    std::unique_ptr<CQVGuiLoadModuleDebugMenu> loadModuleDebugMenu;
    std::unique_ptr<CQVGuiPowersFeatsSkillsDebugMenu> powersFeatsSkillsDebugMenu;
    std::unique_ptr<CQVGuiCreateItemSubMenu> createItemSubMenu;
    std::unique_ptr<CQVGuiExamine> examine;
    std::unique_ptr<CQVGuiBarkBubble> barkBubble;
    std::unique_ptr<CQVGuiContainer> container;
    std::unique_ptr<CQVGuiDialogCinematic> dialogCinematic;
    std::unique_ptr<CQVGuiDialogComputer> dialogComputer;
    std::unique_ptr<CQVGuiDialogComputerCamera> dialogComputerCamera;
    // The first and second letterbox bars, then the fade's.
    std::array<std::unique_ptr<CQVGuiDialogLetterbox>, 3> letterboxes;
    std::unique_ptr<CQVGuiInGameMenu> menuBar;
    std::unique_ptr<CQVGuiInGamePause> pause;
    std::unique_ptr<CQVGuiInGameAreaTransition> areaTransition;
    std::unique_ptr<CQVGuiPartySelection> partySelection;
    std::unique_ptr<CQVGuiStore> store;
    std::unique_ptr<CQVGuiStatusSummary> statusSummary;
    std::unique_ptr<CQVGuiMainInterface> hud;
    std::unique_ptr<CQVGuiInGameGalaxyMap> galaxyMap;
    // Made for each showing and deleted as it closes.
    std::unique_ptr<CQVGuiUpgradeSelection> upgradeSelection;
    // The menu's pages 0-7.
    std::array<std::unique_ptr<CQVGuiPanel>, 8> pages;
    // The conversation panel lines go to: the cinematic one unless a
    // computer conversation runs.
    CQVGuiDialog* currentDialog = nullptr;
};

struct CQVGuiInGameBoxes {
    std::unique_ptr<CQVGuiSkillInfoBox> skillInfoBox;
    std::unique_ptr<CQVGuiTutorialBox> tutorialBox;
    std::unique_ptr<CQVGuiFade> fade;
};
