// The gamepad stick values the engine's input polling stores every frame and
// the touch-axis helpers and the client read: the left stick of an extended
// gamepad (horizontal and vertical) and the horizontal value read for a
// basic gamepad (the right stick's X). Each is the axis divided by 32767.
#pragma once

void SetBasicGamepadHorizontal(float value);
void SetExtendedGamepadStick(float horizontal, float vertical);

float GetBasicGamepadHorizontal();
float GetExtendedGamepadHorizontal();
float GetExtendedGamepadVertical();
