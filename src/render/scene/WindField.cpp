#include "render/scene/WindField.h"

#include <algorithm>
#include <cmath>

void WindField::AddGust(const Vector& centre, float radius, float life, float strength)
{
    m_gusts.push_back({centre, radius, life, strength});
}

Vector WindField::GetGustAt(const Vector& point) const
{
    Vector push;
    for (const Gust& gust : m_gusts) {
        const Vector d = point - gust.centre;
        const float reach = std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
        if (!(reach < gust.radius))
            continue;
        push += d.Normalized() * ((gust.radius - reach) * gust.strength / gust.radius);
    }
    return push;
}

Vector WindField::GetGroundWindAt(const Vector& /*point*/, float scale) const
{
    return m_wind * scale;
}
