// The controller manager: keeps up to four SDL game controllers open, each
// with its haptic device when it has one, refreshed whenever SDL reports a
// controller added or removed. The DirectInput joystick reads them.
#pragma once

#include <SDL.h>

#include <cstddef>

constexpr std::size_t kMaxGameControllers = 4;

void GameControllerStart();
void GameControllerRefresh();
void GameControllerShutdown();

namespace Zel {

// The pump's last route: a controller-added or -removed event refreshes.
void GameControllerHandleEvent(const SDL_Event& event);
// The controller in a slot, or null when the slot is free.
SDL_GameController* GetGameControllerInSlot(std::size_t slot);

} // namespace Zel
