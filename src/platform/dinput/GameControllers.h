// The controller manager: keeps up to four SDL game controllers open, each
// with its haptic device when it has one, refreshed whenever SDL reports a
// controller added or removed. Every refresh records the kind of controller
// now connected (DeviceServices' controller kind) and raises
// ControllersChangedFlag, on which the engine's input polling enumerates its
// joysticks again. The runner starts and stops it; the event pump feeds it.
//
// Controllers are SDL's own: a device SDL knows a game-controller mapping
// for. The kind is 2 (extended) for a controller with two sticks, 1 for any
// other, 0 when none is connected; with several, the last one open decides.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

constexpr std::size_t kMaxGameControllers = 4;

// Set to 1 by every refresh; the input polling reads and clears it.
extern std::int32_t ControllersChangedFlag;

// Starts SDL's haptic support (controllers without it are kept open
// without haptics) and refreshes.
void GameControllerStart();
void GameControllerRefresh();
void GameControllerShutdown();

namespace Zel {

// The pump's last route: a controller-added or -removed event refreshes.
void GameControllerHandleEvent(const SDL_Event& event);
// The controller in a slot, or null when the slot is free.
SDL_GameController* GetGameControllerInSlot(std::size_t slot);
// Every open controller's motors run at these strengths (0..1, the low
// frequency motor left, the high one right) for the milliseconds, through
// SDL's controller rumble, or the haptic device's left-right effect for a
// controller SDL cannot rumble. Returns the controllers reached.
int GameControllerRumble(float low, float high, std::uint32_t milliseconds);

} // namespace Zel
