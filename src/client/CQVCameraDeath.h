// The death camera: it circles slowly high over a fallen creature's model.
#pragma once

#include "client/CQVCameraBehavior.h"
#include "render/scene/SafePointer.h"

class CQVCameraDeath : public CQVCameraBehavior {
public:
    static constexpr int kTypeId = 4210;
    static constexpr float kDistance = 6.0f;
    static constexpr float kPitch = 40.0f;
    static constexpr float kDegreesPerSecond = 12.0f;

    // The camera's gob and the creature's model.
    CQVCameraDeath(Gob* camera, Gob* creatureModel);

    int GetTypeId() const override { return kTypeId; }
    int Update(float seconds) override;
    Gob* GetCreatureModel() const;

private:
    SafePointer<CVorObject> m_creature;
};
