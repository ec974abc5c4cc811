// One of an area's fixed cameras, as the area's instance file keeps it and
// the in-game GUI director uses it: its id, place and turn, pitch, height,
// field of view and the range of its microphone.
#pragma once

#include <cstdint>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"

struct StaticCamera {
    static constexpr float kDefaultFieldOfView = 55.0f;

    std::int32_t id = -1;
    Vector position{0.0f, 0.0f, 0.0f};
    Quaternion orientation{};
    float pitch = 0.0f;
    float height = 0.0f;
    float fieldOfView = kDefaultFieldOfView;
    float micRange = 0.0f;
};
