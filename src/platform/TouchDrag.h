// The touch drag: what the platform's event hook keeps of the primary
// finger's drag, in the 1024 x 768 game space, and the axis values the
// client's input dispatch reads from it. Axis 0 is the horizontal drag
// (right positive), axis 1 the vertical one (down positive): the player
// walks by the vertical drag, a racing mini-game steers by the horizontal
// one and a turret aims by both. The hook writes and the client reads on the
// main thread.
#pragma once

#include <SDL.h>

#include <cstdint>

inline constexpr std::int32_t kTouchDragHorizontal = 0;
inline constexpr std::int32_t kTouchDragVertical = 1;

// A finger goes down, moves and lifts; the point is the fraction of the
// screen. With auto run active (the option on and no mini-game running) the
// vertical drag is kept after the lift and a new drag adds to it; with the
// option on a tap that did not drag stops the run.
void TouchDragFingerDown(SDL_FingerID finger, float x, float y, bool autoRunActive);
void TouchDragFingerUp(SDL_FingerID finger, bool autoRunOn, bool autoRunActive);
void TouchDragFingerMotion(SDL_FingerID finger, float x, float y, bool autoRunActive);

// The drag on the axis divided by the scale, with the connected gamepad's
// stick on that axis added, less the dead zone: -1..1. A drag that reaches
// the scale pulls the finger's anchor along from then on. A scale of 0 or
// less, or an axis other than 0 and 1, reads 0.
float ReadTouchDragAxis(std::int32_t axis, float scale, float deadZone);
// The same, the stick added only when asked.
float ReadTouchDragAxisScaled(std::int32_t axis, float scale, bool useStick, float deadZone);
// The camera's turn value: the right stick's x while an extended gamepad is
// connected, else the horizontal drag over the scale in game units (a scale
// of 0 or less reads 0).
float ReadTouchTurnValue(float scale);
// The drag on the axis starts again from nothing.
void ResetTouchDragAxis(std::int32_t axis);
