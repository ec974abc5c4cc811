#include "gui/frontend/CQVGuiMainMenu.h"

CQVGuiMainMenu::CQVGuiMainMenu(CQVGuiDirector* director) : CQVGuiPanel(director) {}
