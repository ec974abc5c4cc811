// The translation of SDL's scancodes and keycodes into the codes the engine's
// Windows-shaped input expects: PC scan codes for key messages, Windows
// virtual keys and DirectInput key codes. The window-message translation and
// the DirectInput keyboard read the lookups; the platform core builds them
// once SDL video runs.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>

namespace Zel {

// Marks a virtual key that yields to any plain mapping of the same keycode
// (keypad Enter standing in for Return, spare codes for unknown keys).
constexpr std::uint16_t kWeakVirtualKey = 0x8000;
// Marks an extended key (E0 prefix) in a PC scan code.
constexpr std::uint16_t kExtendedScanCode = 0x100;

struct KeyTableRow {
    SDL_Scancode scancode;
    // The keycode SDL gives the scancode on a US layout; 0 when SDL has none.
    SDL_Keycode keycode;
    // A PC scan code that replaces the one derived from the set-1 table; 0 none.
    std::uint16_t pcScanCodeOverride;
    // Windows virtual key, possibly weak; 0 none.
    std::uint16_t virtualKey;
    // DirectInput key code; 0 none.
    std::uint8_t directInputKey;
};

// One row per SDL scancode from A to right GUI and from mode switch to the
// second application key, in scancode order.
std::span<const KeyTableRow> GetKeyTable();
// Virtual keys that no key uses, handed out to keys the table cannot name.
std::span<const std::uint16_t> GetSpareVirtualKeys();

// Builds every lookup below. The virtual keys follow SDL's current keyboard
// layout, so SDL video must be initialised; later layout changes are not
// followed.
void BuildKeyTables();

// PC scan code with kExtendedScanCode for extended keys; 0 when unknown.
std::uint16_t ScancodeToPCScanCode(SDL_Scancode scancode);
// Windows virtual key (without the weak mark); 0 when unknown.
std::uint16_t KeycodeToVirtualKey(SDL_Keycode keycode);
// The keycode that produces a virtual key; 0 when none does.
SDL_Keycode VirtualKeyToKeycode(std::uint16_t virtualKey);
// Folds the left and right shift, control and alt keys (160-165) into the
// generic shift, control and alt codes (16, 17, 18); others unchanged.
std::uint16_t GenericVirtualKey(std::uint16_t virtualKey);
// DirectInput key code; 0 when the key has none.
std::uint8_t ScancodeToDIK(SDL_Scancode scancode);

} // namespace Zel
