// The engine's input controls: the numbers 0-130 that input events are bound
// to, the device each belongs to, the DirectInput key code or state offset
// each stands for, and the axis ranges value normalisation uses. The input
// object, its polling and the key-mapping loader read them.
#pragma once

#include <cstdint>

// Input devices as the input object numbers them.
inline constexpr int kInputDeviceNone = -1;
inline constexpr int kInputDeviceKeyboard = 0;
inline constexpr int kInputDeviceMouse = 1;
inline constexpr int kInputDeviceFirstJoystick = 2;
inline constexpr int kMaxInputJoysticks = 4;
inline constexpr int kMaxInputDevices = kInputDeviceFirstJoystick + kMaxInputJoysticks;

inline constexpr int kInputControlCount = 131;
// Stands for no control.
inline constexpr int kNoInputControl = 132;

// Control ranges by device.
inline constexpr int kFirstMouseControl = 0;
inline constexpr int kLastMouseControl = 5;
inline constexpr int kFirstKeyboardControl = 6;
inline constexpr int kLastKeyboardControl = 109;
inline constexpr int kFirstJoystickControl = 110;
inline constexpr int kLastJoystickControl = 130;

// Controls with a meaning of their own.
inline constexpr int kMouseLeftButtonControl = 0;
inline constexpr int kMouseRightButtonControl = 1;
inline constexpr int kMouseMiddleButtonControl = 2;
inline constexpr int kMouseXControl = 3;
inline constexpr int kMouseYControl = 4;
inline constexpr int kMouseWheelControl = 5;

// Marks a control without a code.
inline constexpr std::uint32_t kNoControlCode = 0xFFFFFFFF;

// The device class a control belongs to: kInputDeviceKeyboard,
// kInputDeviceMouse, kInputDeviceFirstJoystick for every joystick control,
// kInputDeviceNone outside 0-130.
int InputControlDevice(int control);
// The DirectInput key code (keyboard) or state offset (mouse, joystick);
// kNoControlCode outside 0-130.
std::uint32_t InputControlCode(int control);
// The keyboard control whose key code this is; 0 when none.
int KeyboardControlForCode(std::uint32_t code);

struct InputAxisRange {
    std::int32_t minimum;
    std::int32_t maximum;
};
// The range of a joystick state offset: the sticks' X and Y and both
// triggers span -32768..32767; everything else has no range (0, 0).
InputAxisRange JoystickAxisRange(std::uint32_t offset);
// The range of a control: its joystick offset's, or none for the keyboard
// and the mouse.
InputAxisRange InputControlRange(int control);
