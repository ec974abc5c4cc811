// A scene's wind field: the global wind made to vary over space and time,
// with gusts left by moving gobs and emitters. Emitters hold safe pointers
// to it.
#pragma once

#include <vector>

#include "exobase/Vector.h"
#include "render/scene/SafePointer.h"

class WindField : public SafePointerList<WindField> {
public:
    // Moves the field's clock on by one frame.
    void Advance(float seconds) { m_time += seconds; }
    float GetTime() const { return m_time; }

    // The global wind vector.
    void SetWind(float x, float y, float z) { m_wind = {x, y, z}; }
    const Vector& GetWind() const { return m_wind; }
    // A gust pushing outwards from its centre over its radius.
    void AddGust(const Vector& centre, float radius, float life, float strength);
    // The sum of the gusts' pushes at a point: each gust whose box of half
    // side radius holds the point pushes along the point's direction from
    // its centre by (radius - the largest coordinate distance) x strength /
    // radius.
    Vector GetGustAt(const Vector& point) const;
    // The wind on the ground at a point, scaled, without the gusts.
    Vector GetGroundWindAt(const Vector& point, float scale) const;

private:
    struct Gust {
        Vector centre;
        float radius = 0.0f;
        float life = 0.0f;
        float strength = 0.0f;
    };

    float m_time = 0.0f;
    Vector m_wind;
    std::vector<Gust> m_gusts;
};
