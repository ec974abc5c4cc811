#include "platform/TouchDrag.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/DeviceServices.h"
#include "platform/GamepadSticks.h"

namespace {

// Touch positions are kept in the 1024 x 768 game space.
constexpr float kGameWidth = 1024.0f;
constexpr float kGameHeight = 768.0f;
// Without a vertical leash the auto-run axis holds within this many units.
constexpr float kAutoRunBound = 150.0f;
// Movement beyond this many units makes a touch a drag rather than a tap.
constexpr int kDragThreshold = 15;

constexpr SDL_FingerID kNoFinger = -1;

struct Finger {
    int startX = 0;
    int startY = 0;
    int x = 0;
    int y = 0;
};

struct TouchAxes {
    std::map<SDL_FingerID, Finger> fingers;
    SDL_FingerID primary = kNoFinger;
    float deltaX = 0.0f;
    float deltaY = 0.0f;
    float leashX = 0.0f;
    float leashY = 0.0f;
    // The vertical drag when the finger went down, which a new drag adds to.
    float autoRunAccumulator = 0.0f;
    bool dragged = false;
};

TouchAxes g_touch;

int ScaledX(float touchX)
{
    return static_cast<int>(touchX * kGameWidth);
}

int ScaledY(float touchY)
{
    return static_cast<int>(touchY * kGameHeight);
}

// Pulls the anchor along so that it stays within the leash of the finger.
void ApplyLeash(int& start, int current, float leash)
{
    if (leash == 0.0f || std::abs(current - start) <= leash)
        return;
    const float direction = current > start ? 1.0f : -1.0f;
    start = static_cast<int>(static_cast<float>(current) - leash * direction);
}

bool IsAxis(std::int32_t axis)
{
    return axis == kTouchDragVertical || axis == kTouchDragHorizontal;
}

} // namespace

void TouchDragFingerDown(SDL_FingerID finger, float x, float y, bool autoRunActive)
{
    const bool becamePrimary = g_touch.primary == kNoFinger;
    if (becamePrimary)
        g_touch.primary = finger;
    if (!g_touch.fingers.contains(finger)) {
        const int scaledX = ScaledX(x);
        const int scaledY = ScaledY(y);
        g_touch.fingers.emplace(finger, Finger{scaledX, scaledY, scaledX, scaledY});
    }
    // Only the primary finger drives the axes: a second finger neither
    // restarts them nor folds the running drag into the auto-run value.
    if (!becamePrimary)
        return;
    if (autoRunActive) {
        g_touch.autoRunAccumulator = g_touch.deltaY;
        g_touch.dragged = false;
    } else {
        g_touch.deltaY = 0.0f;
    }
    g_touch.deltaX = 0.0f;
    g_touch.leashX = 0.0f;
    g_touch.leashY = 0.0f;
}

void TouchDragFingerUp(SDL_FingerID finger, bool autoRunOn, bool autoRunActive)
{
    if (g_touch.fingers.erase(finger) == 0 || finger != g_touch.primary)
        return;
    g_touch.primary = kNoFinger;
    if (!autoRunActive)
        g_touch.deltaY = 0.0f;
    if (autoRunOn && !g_touch.dragged) {
        // A tap stops the run.
        g_touch.deltaY = 0.0f;
        g_touch.autoRunAccumulator = 0.0f;
    }
    g_touch.deltaX = 0.0f;
}

void TouchDragFingerMotion(SDL_FingerID finger, float x, float y, bool autoRunActive)
{
    const auto found = g_touch.fingers.find(finger);
    if (found == g_touch.fingers.end())
        return;
    Finger& moved = found->second;
    moved.x = ScaledX(x);
    moved.y = ScaledY(y);
    if (finger != g_touch.primary)
        return;
    ApplyLeash(moved.startX, moved.x, g_touch.leashX);
    ApplyLeash(moved.startY, moved.y, g_touch.leashY);
    const int dragX = moved.x - moved.startX;
    const int dragY = moved.y - moved.startY;
    g_touch.deltaX = static_cast<float>(dragX);
    if (!autoRunActive) {
        g_touch.deltaY = static_cast<float>(dragY);
        return;
    }
    const float bound = g_touch.leashY != 0.0f ? g_touch.leashY : kAutoRunBound;
    g_touch.deltaY = std::clamp(g_touch.autoRunAccumulator + static_cast<float>(dragY), -bound, bound);
    if (std::abs(dragX) > kDragThreshold || std::abs(dragY) > kDragThreshold)
        g_touch.dragged = true;
}

float ReadTouchDragAxisScaled(std::int32_t axis, float scale, bool useStick, float deadZone)
{
    // A scale of zero or less has no meaningful ratio.
    if (!(scale > 0.0f) || !IsAxis(axis))
        return 0.0f;
    const bool vertical = axis == kTouchDragVertical;
    float value = (vertical ? g_touch.deltaY : g_touch.deltaX) / scale;
    if (std::abs(value) >= 1.0f) {
        float& leash = vertical ? g_touch.leashY : g_touch.leashX;
        leash = std::max(leash, scale);
    }
    if (useStick) {
        if (Zel::GetGameControllerType() == Zel::kGameControllerExtended)
            value += vertical ? GetExtendedGamepadVertical() : GetExtendedGamepadHorizontal();
        else if (!vertical)
            value += GetBasicGamepadHorizontal();
    }
    if (value > deadZone)
        return std::min(value - deadZone, 1.0f);
    if (value < -deadZone)
        return std::max(value + deadZone, -1.0f);
    return 0.0f;
}

float ReadTouchDragAxis(std::int32_t axis, float scale, float deadZone)
{
    return ReadTouchDragAxisScaled(axis, scale, true, deadZone);
}

float ReadTouchTurnValue(float scale)
{
    if (Zel::GetGameControllerType() == Zel::kGameControllerExtended)
        return GetBasicGamepadHorizontal();
    return scale > 0.0f ? g_touch.deltaX / scale : 0.0f;
}

void ResetTouchDragAxis(std::int32_t axis)
{
    if (axis == kTouchDragVertical)
        g_touch.deltaY = 0.0f;
    else if (axis == kTouchDragHorizontal)
        g_touch.deltaX = 0.0f;
}
