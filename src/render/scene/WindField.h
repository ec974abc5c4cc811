// A scene's wind field: the global wind made to vary over space and time by
// a 16 x 16 grid of turbulence, regenerated every two seconds and blended
// over time, which scales the wind and tilts it; and short-lived gusts, left
// by moving gobs and exploding emitters, that push outward from their
// centres. Emitters ask it for the wind at their particles, the grass for
// the wind on the ground.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "exobase/Vector.h"
#include "render/scene/SafePointer.h"

class WindField : public SafePointerList<WindField> {
public:
    static constexpr int kGridSize = 16;
    // Gusts past this many are not added: each costs every wind sample.
    static constexpr std::size_t kMaxGusts = 256;

    struct Gust {
        Vector centre;
        float radius = 0.0f;
        float life = 0.0f;
        float strength = 0.0f;
    };

    // Both grids filled with turbulence (341 draws of rand each).
    WindField();

    void SetWind(float x, float y, float z) { m_wind = {x, y, z}; }
    const Vector& GetWind() const { return m_wind; }
    // Amplitudes in radians of the tilt about the vertical and the x axis.
    void SetTurbulence(float yaw, float pitch)
    {
        m_turbulenceYaw = yaw;
        m_turbulencePitch = pitch;
    }
    void AddGust(float x, float y, float z, float radius, float life, float strength);
    const std::vector<Gust>& GetGusts() const { return m_gusts; }
    // One frame: the grids swap (and the new one refills) once more than
    // the period has passed, the blend follows the clock and gusts age.
    void Advance(float seconds);
    float GetBlend() const { return m_blend; }
    const Vector& GetFrameDrift() const { return m_frameDrift; }

    // The wind at a point, the global part scaled by `scale` (emitters pass
    // the frame time), gusts added, turned by the turbulence.
    Vector GetWindAt(float x, float y, float z, float scale) const;
    Vector GetGustAt(const Vector& point) const;
    // The turbulent wind on the ground, without gusts.
    Vector GetGroundWindAt(const Vector& point, float scale) const;
    // The turbulence grid cell of a point: row from x, column from y.
    static void GetCell(float x, float y, int& row, int& column);
    float GetTurbulence(int row, int column) const;

private:
    using Grid = std::array<float, kGridSize * kGridSize>;
    static void FillTurbulence(Grid& grid);
    Vector Turn(const Vector& v, float x, float y) const;

    std::vector<Gust> m_gusts;
    Vector m_wind;
    Vector m_frameDrift;
    Grid m_gridA{};
    Grid m_gridB{};
    Grid* m_current = &m_gridA;
    Grid* m_next = &m_gridB;
    float m_turbulenceYaw = 0.0f;
    float m_turbulencePitch = 0.0f;
    float m_blend = 0.0f;
    float m_timer = 0.0f;
    float m_period = 2.0f;
};

// The wind and turbulence (degrees) of the scene "mainscene", else "scene":
// 1, or 0 when neither is registered.
int SetSceneWind(float x, float y, float z);
int SetSceneTurbulence(float yawDegrees, float pitchDegrees);
