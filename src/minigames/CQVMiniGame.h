// The mini-game controller of one client area: the racing (type 1) or
// turret (type 2) game a mini-game area runs. The client area owns it; the
// client's input dispatch hands it the frame's steering, mouse and stick
// input and then lets it move the player along its track.
//
// Until the controller loads its game from the area file it keeps the input
// it is handed as it came (the last steering vector, mouse pair and axis
// pair); the player's movement needs the loaded game.
#pragma once

#include <cstdint>

#include "exobase/Vector.h"

class CQVMiniGame {
public:
    static constexpr std::int32_t kTypeNone = 0;
    static constexpr std::int32_t kTypeRacing = 1;
    static constexpr std::int32_t kTypeTurret = 2;

    virtual ~CQVMiniGame() = default;

    // 1 racing, 2 turret, 0 until loaded.
    std::int32_t GetType() const { return m_type; }
    void SetType(std::int32_t type) { m_type = type; }

    // The frame's steering vector, the mouse's (or right stick's) pair and
    // the touch aim's pair, each with the frame's seconds.
    void ApplyMovementInput(const Vector& input, float) { m_movementInput = input; }
    void ApplyMouseInput(float a, float b, float)
    {
        m_mouseInput[0] = a;
        m_mouseInput[1] = b;
    }
    void ApplyAxisInput(float x, float y, float)
    {
        m_axisInput[0] = x;
        m_axisInput[1] = y;
    }
    // The player follows its track by the input applied.
    void UpdatePlayerMovement(float) {}

    const Vector& GetMovementInput() const { return m_movementInput; }
    float GetMouseInput(std::int32_t index) const { return m_mouseInput[index & 1]; }
    float GetAxisInput(std::int32_t index) const { return m_axisInput[index & 1]; }

private:
    std::int32_t m_type = kTypeNone;
    Vector m_movementInput{0.0f, 0.0f, 0.0f};
    float m_mouseInput[2] = {0.0f, 0.0f};
    float m_axisInput[2] = {0.0f, 0.0f};
};
