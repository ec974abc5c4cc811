#include "platform/GamepadSticks.h"

namespace {

// Written and read on the main thread: the polling and the touch hooks both
// run in the frame.
float g_basicGamepadHorizontal = 0.0f;
float g_extendedGamepadHorizontal = 0.0f;
float g_extendedGamepadVertical = 0.0f;

} // namespace

void SetBasicGamepadHorizontal(float value)
{
    g_basicGamepadHorizontal = value;
}

void SetExtendedGamepadStick(float horizontal, float vertical)
{
    g_extendedGamepadHorizontal = horizontal;
    g_extendedGamepadVertical = vertical;
}

float GetBasicGamepadHorizontal()
{
    return g_basicGamepadHorizontal;
}

float GetExtendedGamepadHorizontal()
{
    return g_extendedGamepadHorizontal;
}

float GetExtendedGamepadVertical()
{
    return g_extendedGamepadVertical;
}
