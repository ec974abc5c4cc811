// The five predefined DirectInput data formats with their published object
// lists. A device accepts a format by identity: the caller passes one of
// these objects itself, and the emulation never reads their contents. The
// engine's input layer hands them to the devices.
#pragma once

#include "platform/dinput/DirectInputRecords.h"

// 16-byte mouse state; the eight-button mouse's 11 objects.
extern const DIDATAFORMAT c_dfDIMouse;
// 20-byte mouse state; the same 11 objects.
extern const DIDATAFORMAT c_dfDIMouse2;
// 256-byte key state, one object per key code.
extern const DIDATAFORMAT c_dfDIKeyboard;
// 80-byte joystick state, 44 objects.
extern const DIDATAFORMAT c_dfDIJoystick;
// 272-byte joystick state, 164 objects.
extern const DIDATAFORMAT c_dfDIJoystick2;
