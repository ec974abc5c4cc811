// The navigate camera: a camera that flies free of any model, turned by its
// yaw and pitch rates (the follow state's), rolled by its roll rate and moved
// along its own forward and sideways axes by its rates.
#pragma once

#include "client/CQVCameraBehavior.h"

class CQVCameraNavigate : public CQVCameraBehavior {
public:
    static constexpr int kTypeId = 4209;

    // Starts from where the camera stands, looking where it looks.
    explicit CQVCameraNavigate(Gob* camera);

    int GetTypeId() const override { return kTypeId; }
    int Update(float seconds) override;

    // Units and degrees a second; set by the client each frame and kept.
    float sidewaysRate = 0.0f;
    float forwardRate = 0.0f;
    float rollRate = 0.0f;
    float roll = 0.0f;
};
