/*
 * Samples a wind that varies with place and time. Two grids of random turbulence are cross-faded,
 * and the blended value scales the global wind and decides how far it tilts. Advance moves the
 * blend, swaps the grids and ages the gusts; the samplers only read that state, so calls between
 * two advances agree. Cell lookup wraps, so the pattern repeats across the ground.
 */
#include "render/scene/WindField.h"

#include <cmath>

#include "platform/WinRuntime.h"
#include "render/scene/Scene.h"

namespace {

// Cells hold coordinates this far from the origin at most, so a point at an
// absurd or undefined place still finds a cell.
constexpr float kLargestCellCoordinate = 1.0e6f;

// Drops the fraction, multiplies by 4, removes the sign and wraps to the grid: 5.9 gives 5, 20,
// then cell 4, and -3.7 gives -3, 12, then cell 12. The clamp keeps the cast to an integer
// defined.
int CellIndex(float coordinate)
{
    if (!std::isfinite(coordinate))
        coordinate = 0.0f;
    const float clamped = std::fmax(-kLargestCellCoordinate, std::fmin(kLargestCellCoordinate, coordinate));
    const auto whole = static_cast<std::int64_t>(std::trunc(clamped));
    const std::int64_t scaled = whole * 4 < 0 ? -(whole * 4) : whole * 4;
    return static_cast<int>(scaled % WindField::kGridSize);
}

Scene* WindScene()
{
    Scene* scene = FindScene("mainscene");
    return scene != nullptr ? scene : FindScene("scene");
}

} // namespace

WindField::WindField()
{
    FillTurbulence(m_gridA);
    FillTurbulence(m_gridB);
}

void WindField::FillTurbulence(Grid& grid)
{
    grid.fill(0.0f);
    // Blocks from the whole grid down to single cells, each adding a draw
    // that halves with the block size: coarse swells with fine ripples.
    for (int size = kGridSize; size >= 1; size /= 2) {
        // Block sizes 16, 8, 4, 2 and 1 give moduli 500, 250, 125, 62 and 31. With non-negative
        // draws a cell sums to at most 0.499 + 0.249 + 0.124 + 0.061 + 0.030 = 0.963, so it stays
        // below 1.
        const int modulus = 500 / (kGridSize / size);
        for (int row = 0; row < kGridSize; row += size)
            for (int column = 0; column < kGridSize; column += size) {
                const float value = static_cast<float>(Zel::rand() % modulus) / 1000.0f;
                for (int r = row; r < row + size; ++r)
                    for (int c = column; c < column + size; ++c)
                        grid[static_cast<std::size_t>(r * kGridSize + c)] += value;
            }
    }
}

void WindField::AddGust(float x, float y, float z, float radius, float life, float strength)
{
    if (m_gusts.size() >= kMaxGusts)
        return;
    if (m_gusts.capacity() == 0)
        m_gusts.reserve(8);
    m_gusts.push_back({{x, y, z}, radius, life, strength});
}

void WindField::Advance(float seconds)
{
    m_timer += seconds;
    if (m_timer > m_period) {
        // By now the blend has almost reached the next grid, so making it current keeps the wind
        // continuous, and the old grid can be refilled while its share is zero. The time beyond
        // the period is dropped.
        std::swap(m_current, m_next);
        FillTurbulence(*m_next);
        m_timer = 0.0f;
    }
    m_blend = m_timer / m_period;
    m_frameDrift = m_wind * seconds;
    for (std::size_t i = 0; i < m_gusts.size();) {
        m_gusts[i].life -= seconds;
        // Erasing moves the following gust into slot i, so the index advances only when nothing
        // was removed.
        if (m_gusts[i].life < 0.0f)
            m_gusts.erase(m_gusts.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void WindField::GetCell(float x, float y, int& row, int& column)
{
    row = CellIndex(x);
    column = CellIndex(y);
}

float WindField::GetTurbulence(int row, int column) const
{
    const auto cell = static_cast<std::size_t>(row * kGridSize + column);
    return (1.0f - m_blend) * (*m_current)[cell] + m_blend * (*m_next)[cell];
}

Vector WindField::GetGustAt(const Vector& point) const
{
    Vector push;
    for (const Gust& gust : m_gusts) {
        const Vector d = point - gust.centre;
        // Distance is the largest of the three axis distances, so a gust fills a cube. Its push
        // falls linearly to the edge: radius 10, reach 4 and strength 5 give 6 * 5 / 10 = 3.
        const float reach = std::fmax(std::fabs(d.x), std::fmax(std::fabs(d.y), std::fabs(d.z)));
        // Written as a negation so that a NaN distance is skipped too. Passing it also means the
        // radius is above zero, which the division below relies on.
        if (!(reach < gust.radius))
            continue;
        push += d.Normalized() * ((gust.radius - reach) * gust.strength / gust.radius);
    }
    return push;
}

Vector WindField::Turn(const Vector& v, float x, float y) const
{
    int row = 0;
    int column = 0;
    GetCell(x, y, row, column);
    const float t1 = GetTurbulence(row, column);
    // Swapping row and column reads a different cell off the diagonal, so the two tilts do not
    // simply move together.
    const float t2 = GetTurbulence(column, row);
    // Turbulence centres on 0.5, and these are half angles: a yaw of 0.4 with t1 = 0.75 gives a =
    // 0.1, a turn of 0.2 radians.
    const float a = m_turbulenceYaw != 0.0f ? m_turbulenceYaw * (t1 - 0.5f) : 0.0f;
    const float b = m_turbulencePitch != 0.0f ? m_turbulencePitch * (t2 - 0.5f) : 0.0f;
    // A turn by 2a about z after one by 2b about x, from the table sines.
    const float ca = FastCos(a);
    const float sa = FastSin(a);
    const float cb = FastCos(b);
    const float sb = FastSin(b);
    return RotateVector(Quaternion{ca * cb, ca * sb, sa * sb, sa * cb}, v);
}

Vector WindField::GetWindAt(float x, float y, float z, float scale) const
{
    const Vector gusts = GetGustAt({x, y, z});
    if (m_wind == Vector{} && gusts == Vector{})
        return {};
    int row = 0;
    int column = 0;
    GetCell(x, y, row, column);
    // Scale applies to the global wind only; gusts join at full strength but are turned along with
    // it.
    return Turn(m_wind * (GetTurbulence(row, column) * scale) + gusts, x, y);
}

Vector WindField::GetGroundWindAt(const Vector& point, float scale) const
{
    if (m_wind == Vector{})
        return {};
    int row = 0;
    int column = 0;
    GetCell(point.x, point.y, row, column);
    return Turn(m_wind * (GetTurbulence(row, column) * scale), point.x, point.y);
}

int SetSceneWind(float x, float y, float z)
{
    Scene* scene = WindScene();
    if (scene == nullptr)
        return 0;
    scene->GetWindField().SetWind(x, y, z);
    return 1;
}

int SetSceneTurbulence(float yawDegrees, float pitchDegrees)
{
    Scene* scene = WindScene();
    if (scene == nullptr)
        return 0;
    scene->GetWindField().SetTurbulence(yawDegrees * kDegreesToRadians, pitchDegrees * kDegreesToRadians);
    return 1;
}
