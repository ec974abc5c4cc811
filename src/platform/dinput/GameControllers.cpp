/*
 * Holds the open SDL controllers in a fixed table of slots behind one mutex. Start and SDL's
 * device events lead to a refresh, which closes slots whose controller is gone, fills free ones,
 * and then publishes the controller kind and the change flag. Rumble and slot lookup read the same
 * table. The helpers in the unnamed namespace do not lock: their callers hold the mutex, which is
 * not recursive, so no public function that locks may be called from under it.
 */
#include "platform/dinput/GameControllers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "platform/DeviceServices.h"

std::int32_t ControllersChangedFlag = 0;

namespace {

// A slot counts as free exactly when controller is null. It owns both handles, and CloseSlot gives
// them back.
struct ControllerSlot {
    SDL_GameController* controller = nullptr;
    SDL_Haptic* haptic = nullptr;
    // SDL numbers effects from 0, so a negative value means that no left-right effect is ready.
    int effect = -1;
};

struct ControllerManager {
    std::mutex lock;
    std::array<ControllerSlot, kMaxGameControllers> slots;
};

ControllerManager& Manager()
{
    // Built on the first call, which C++ makes safe between threads.
    static ControllerManager manager;
    return manager;
}

void CloseSlot(ControllerSlot& slot)
{
    // The haptic device was opened from the controller's joystick, so it goes first; closing it
    // also destroys its effect. The reset below then marks the slot free.
    if (slot.haptic)
        SDL_HapticClose(slot.haptic);
    if (slot.controller)
        SDL_GameControllerClose(slot.controller);
    slot = ControllerSlot{};
}

bool IsAlreadyOpen(const ControllerManager& manager, SDL_JoystickID instance)
{
    // Compares instance identifiers, because a device index can pass to another device when one is
    // plugged in or removed, while the instance identifier stays for the whole connection.
    for (const auto& slot : manager.slots) {
        if (slot.controller &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot.controller)) == instance)
            return true;
    }
    return false;
}

// A silent left-right rumble of infinite length, started once, so that
// later rumbles only change its magnitudes; the simple rumble stands in when
// the device cannot make it.
void OpenHaptics(ControllerSlot& slot)
{
    slot.haptic = SDL_HapticOpenFromJoystick(SDL_GameControllerGetJoystick(slot.controller));
    if (!slot.haptic)
        return;
    SDL_HapticEffect effect{};
    effect.type = SDL_HAPTIC_LEFTRIGHT;
    effect.leftright.length = SDL_HAPTIC_INFINITY;
    slot.effect = SDL_HapticNewEffect(slot.haptic, &effect);
    if (slot.effect < 0)
        SDL_HapticRumbleInit(slot.haptic);
    else
        SDL_HapticRunEffect(slot.haptic, slot.effect, 1);
}

ControllerSlot* FirstFreeSlot(ControllerManager& manager)
{
    for (auto& slot : manager.slots) {
        if (!slot.controller)
            return &slot;
    }
    return nullptr;
}

bool HasTwoSticks(SDL_GameController* controller)
{
    constexpr SDL_GameControllerAxis kStickAxes[] = {
        SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX,
        SDL_CONTROLLER_AXIS_RIGHTY};
    for (const SDL_GameControllerAxis axis : kStickAxes) {
        if (!SDL_GameControllerHasAxis(controller, axis))
            return false;
    }
    return true;
}

// Goes by slot order, not by age: with a one-stick controller in slot 1, a two-stick one opened
// later into slot 0 still leaves the kind basic.
int ControllerKind(const ControllerManager& manager)
{
    int kind = Zel::kGameControllerNone;
    for (const auto& slot : manager.slots) {
        if (slot.controller)
            kind = HasTwoSticks(slot.controller) ? Zel::kGameControllerExtended
                                                 : Zel::kGameControllerBasic;
    }
    return kind;
}

} // namespace

void GameControllerStart()
{
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0)
        SDL_InitSubSystem(SDL_INIT_HAPTIC);
    GameControllerRefresh();
}

void GameControllerRefresh()
{
    auto& manager = Manager();
    std::lock_guard lock(manager.lock);
    // Runs before the search for new devices, so that a slot freed here can be filled in the same
    // refresh.
    for (auto& slot : manager.slots) {
        if (slot.controller && !SDL_GameControllerGetAttached(slot.controller))
            CloseSlot(slot);
    }
    // A negative count, SDL's sign of an error, simply skips the loop.
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        // Looked up before opening, so a full table ends the loop with no handle left to close.
        ControllerSlot* slot = FirstFreeSlot(manager);
        if (!slot)
            break;
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (!controller)
            continue;
        if (IsAlreadyOpen(manager,
                          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)))) {
            // SDL counts the opens of a controller. This gives back only the reference just taken;
            // the slot that already holds the controller keeps its own.
            SDL_GameControllerClose(controller);
            continue;
        }
        slot->controller = controller;
        OpenHaptics(*slot);
    }
    // Called with the mutex held, so the setter must not call back into the manager.
    Zel::SetGameControllerType(ControllerKind(manager));
    ControllersChangedFlag = 1;
}

void GameControllerShutdown()
{
    auto& manager = Manager();
    std::lock_guard lock(manager.lock);
    for (auto& slot : manager.slots)
        CloseSlot(slot);
    Zel::SetGameControllerType(Zel::kGameControllerNone);
}

namespace Zel {

void GameControllerHandleEvent(const SDL_Event& event)
{
    if (event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED)
        GameControllerRefresh();
}

int GameControllerRumble(float low, float high, std::uint32_t milliseconds)
{
    auto& manager = Manager();
    std::lock_guard lock(manager.lock);
    const auto magnitude = [](float strength) {
        // Infinite and NaN strengths become 0 before the clamp, since converting NaN to an integer
        // is undefined. The product is truncated: 0.5 gives 32767.
        return static_cast<Uint16>(std::clamp(std::isfinite(strength) ? strength : 0.0f, 0.0f, 1.0f) * 65535.0f);
    };
    const Uint16 lowMagnitude = magnitude(low);
    const Uint16 highMagnitude = magnitude(high);
    int reached = 0;
    for (auto& slot : manager.slots) {
        if (!slot.controller)
            continue;
        if (SDL_GameControllerRumble(slot.controller, lowMagnitude, highMagnitude, milliseconds) == 0) {
            ++reached;
            continue;
        }
        // The effect has been running since the slot was opened, so changing its magnitudes is
        // enough. The large motor takes the low frequency.
        if (slot.haptic && slot.effect >= 0) {
            SDL_HapticEffect effect{};
            effect.type = SDL_HAPTIC_LEFTRIGHT;
            effect.leftright.length = SDL_HAPTIC_INFINITY;
            effect.leftright.large_magnitude = lowMagnitude;
            effect.leftright.small_magnitude = highMagnitude;
            if (SDL_HapticUpdateEffect(slot.haptic, slot.effect, &effect) == 0)
                ++reached;
        }
    }
    return reached;
}

// The pointer stays the manager's: the caller must not close it, and a later refresh or shutdown
// may.
SDL_GameController* GetGameControllerInSlot(std::size_t slot)
{
    auto& manager = Manager();
    std::lock_guard lock(manager.lock);
    return slot < manager.slots.size() ? manager.slots[slot].controller : nullptr;
}

} // namespace Zel
