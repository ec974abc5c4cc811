// The client's copy of a door: the model of its door type ("DoorTypes"
// "Model" for a type row other than 0, else the "GenericDoors" "ModelName"
// of its generic row) and its state: 0 closed, 1 and 2 open one way or the
// other, 3 destroyed.
#pragma once

#include <cstdint>

#include "client/CQVCObject.h"

class CQVCDoor : public CQVCObject {
public:
    // Door models are loaded as objects of this kind.
    static constexpr std::int32_t kModelKind = 5;
    static constexpr std::int32_t kMaxState = 3;

    CQVCDoor();

    CQVCDoor* AsClientDoor() override { return this; }

    // Loads the model of the rows; a missing row or model leaves the door
    // without one, logged.
    bool LoadDoorModel(std::uint8_t doorType, std::uint8_t genericType);

    // States outside 0 to 3 are refused.
    void SetState(std::int32_t state);
    std::int32_t GetState() const { return m_state; }

private:
    std::int32_t m_state = 0;
};
