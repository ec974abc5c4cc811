#include "exobase/InputControls.h"

#include <iterator>

namespace {

constexpr std::uint32_t kStickMaximum = 32767;

// The code of every control, by control number.
constexpr std::uint32_t kControlCodes[] = {
    // 0-5: mouse buttons, then X, Y and the wheel.
    12, 13, 14, 0, 4, 8,
    // 6: Return; 7-10: Left, Right, Up, Down.
    28, 203, 205, 200, 208,
    // 11-20: keypad 1-9 and 0.
    79, 80, 81, 75, 76, 77, 71, 72, 73, 82,
    // 21-23: keypad decimal, minus, plus.
    83, 74, 78,
    // 24-29: left and right Shift, Alt, Ctrl.
    42, 54, 56, 184, 29, 157,
    // 30, 31: Tab, Escape.
    15, 1,
    // 32-38: Home, End, Page Up, Page Down, Insert, Delete, Print Screen.
    199, 207, 201, 209, 210, 211, 183,
    // 39-50: F1-F12.
    59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88,
    // 51-76: A-Z.
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47,
    17, 45, 21, 44,
    // 77-86: digits 1-9 and 0.
    2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
    // 87-90: Space, keypad Enter, Caps Lock, Pause.
    57, 156, 58, 197,
    // 91-93: F13-F15.
    100, 101, 102,
    // 94-109: - = Backspace [ ] ; ' ` \ , . / keypad * keypad , keypad / and
    // the extra key beside left Shift.
    12, 13, 14, 26, 27, 39, 40, 41, 43, 51, 52, 53, 55, 179, 181, 86,
    // 110, 111: left stick X, Y; 112: point of view; 113, 114: left and
    // right trigger; 115: point of view; 116, 117: right stick X, Y.
    0, 4, 32, 24, 28, 32, 12, 16,
    // 118-126: joystick buttons 2-10.
    50, 51, 52, 53, 54, 55, 56, 57, 58,
    // 127-130: point-of-view up, right, down, left.
    900, 908, 904, 912,
};
static_assert(std::size(kControlCodes) == kInputControlCount);

constexpr std::uint32_t kLeftStickX = 0;
constexpr std::uint32_t kLeftStickY = 4;
constexpr std::uint32_t kLeftTrigger = 24;
constexpr std::uint32_t kRightTrigger = 28;

} // namespace

int InputControlDevice(int control)
{
    if (control >= kFirstMouseControl && control <= kLastMouseControl)
        return kInputDeviceMouse;
    if (control >= kFirstKeyboardControl && control <= kLastKeyboardControl)
        return kInputDeviceKeyboard;
    if (control >= kFirstJoystickControl && control <= kLastJoystickControl)
        return kInputDeviceFirstJoystick;
    return kInputDeviceNone;
}

std::uint32_t InputControlCode(int control)
{
    if (control < 0 || control >= kInputControlCount)
        return kNoControlCode;
    return kControlCodes[static_cast<std::size_t>(control)];
}

int KeyboardControlForCode(std::uint32_t code)
{
    for (int control = kFirstKeyboardControl; control <= kLastKeyboardControl; ++control) {
        if (kControlCodes[static_cast<std::size_t>(control)] == code)
            return control;
    }
    return 0;
}

InputAxisRange JoystickAxisRange(std::uint32_t offset)
{
    switch (offset) {
    case kLeftStickX:
    case kLeftStickY:
    case kLeftTrigger:
    case kRightTrigger:
        return {-static_cast<std::int32_t>(kStickMaximum) - 1,
                static_cast<std::int32_t>(kStickMaximum)};
    default:
        return {0, 0};
    }
}

InputAxisRange InputControlRange(int control)
{
    if (InputControlDevice(control) != kInputDeviceFirstJoystick)
        return {0, 0};
    return JoystickAxisRange(InputControlCode(control));
}
