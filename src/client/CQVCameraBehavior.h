// What every behaviour of the module camera shares: the follow state of a
// camera (distance, yaw, pitch, their rates and limits, the look-at offset)
// and the two shake angles the module's camera shake writes each frame.
// Yaw is the heading the camera looks along, pitch the tilt of its axis from
// straight down (90 looks level), and the camera stands the distance back
// along its own axis from the point it looks at.
#pragma once

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "render/scene/Behavior.h"

class CQVCameraBehavior : public CVorBehaviorCameraFollow {
public:
    // The camera's gob; the follow behaviour's own target stays empty, so
    // the followed models are not updated a second time by the camera.
    explicit CQVCameraBehavior(Gob* camera);

    // Radians about the camera's side and up axes; 0, 0 is still.
    void SetShake(float x, float y)
    {
        shakeX = x;
        shakeY = y;
    }
    float shakeX = 0.0f;
    float shakeY = 0.0f;

    // The heading of a model's facing (models face +y in their own frame).
    static float HeadingOf(const Gob& model);
    // The orientation of a yaw and pitch in degrees.
    static Quaternion OrientationOf(float yawDegrees, float pitchDegrees, float rollDegrees = 0.0f);

protected:
    // Adds the rates of the follow state for the time and clears them, then
    // keeps yaw, pitch and distance within the limits that are on; values
    // that are not finite are dropped.
    void IntegrateRates(float seconds);
    // The camera looks at the point from the follow state's yaw, pitch and
    // distance, its orientation turned by the shake.
    void PlaceLookingAt(const Vector& point);
    // The camera stands at the point with the orientation, turned by the
    // shake.
    void PlaceAt(const Vector& point, const Quaternion& orientation);
};

// Degrees brought into [-180, 180].
float WrapDegrees(float degrees);
