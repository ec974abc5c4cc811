/*
 * Turns world points into pixels of a fixed-size area map and keeps one explored bit for each cell
 * laid over that map. Initialize works out a scale and an offset from two pairs of matching points
 * and then allocates the grid, whose existence is the sign that the transform can be used. Reveal,
 * IsExplored and SetMarkerPosition go through WorldToMap first, so before that they change nothing
 * or answer 0. Pixels become bit numbers in CellBit alone, which keeps marking and asking in step.
 */
#include "server/world/CQVSAreaMap.h"

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "exobase/CExoSystem.h"
#include "exobase/Quaternion.h"
#include "exobase/Vector.h"

namespace {

// Heading added for each north axis.
constexpr float kAxisHeadings[] = {0.0f, 180.0f, 90.0f, 270.0f};

// A float pixel as the integer the map uses, truncated toward zero; false
// when it cannot be one (infinite, not a number, far outside any map).
bool ToPixel(float value, std::int32_t& pixel)
{
    // The limit of 1.0e9 lies inside the range of 32 bits, so the cast below is always defined.
    if (!std::isfinite(value) || std::fabs(value) > 1.0e9f) {
        return false;
    }
    pixel = static_cast<std::int32_t>(value);
    return true;
}

bool IsOnMap(std::int32_t mapX, std::int32_t mapY)
{
    // A negative coordinate becomes a huge unsigned value, so one comparison tests both ends.
    // Pixels 440 and 256 themselves still count as on the map.
    return static_cast<std::uint32_t>(mapX) <= static_cast<std::uint32_t>(CQVSAreaMap::kMapWidth) &&
           static_cast<std::uint32_t>(mapY) <= static_cast<std::uint32_t>(CQVSAreaMap::kMapHeight);
}

} // namespace

CQVSAreaMap::CQVSAreaMap()
{
    for (std::int32_t index = 0; index < kMarkerCount; ++index) {
        // WorldToMap never succeeds with a negative pixel, so -1 can mark a marker that was never
        // placed.
        m_markerX[index] = -1;
        m_markerY[index] = -1;
        m_markerHeading[index] = 0.0f;
    }
}

void CQVSAreaMap::Rotate(float x, float y, float& u, float& v) const
{
    // The point (3, 5) becomes (-3, -5) for axis 1, (5, -3) for axis 2 and (-5, 3) for axis 3;
    // other values leave it unturned.
    switch (m_northAxis) {
    case 1:
        u = -x;
        v = -y;
        break;
    case 2:
        u = y;
        v = -x;
        break;
    case 3:
        u = -y;
        v = x;
        break;
    default:
        u = x;
        v = y;
        break;
    }
}

void CQVSAreaMap::Initialize(std::int32_t enabled, std::int32_t resolutionX, std::int32_t northAxis,
                             std::int32_t mapX1, std::int32_t mapY1, std::int32_t mapX2, std::int32_t mapY2,
                             float worldX1, float worldY1, float worldX2, float worldY2, std::int32_t zoom)
{
    if (enabled == 0 || m_grid) {
        return;
    }
    // Without these the transform divides by zero, or a negative resolution
    // would reach negative cells: such a map stays without a grid.
    if (resolutionX < 0 || zoom == 0 || mapX1 == mapX2 || mapY1 == mapY2) {
        ReportExoWarning(__LINE__, __FILE_NAME__,
                         "Area map refused: its map points coincide, or its resolution or zoom is unusable");
        return;
    }
    const std::int32_t cellsX = resolutionX == 0 || resolutionX > kMaxResolution ? kMaxResolution : resolutionX;
    // The rows follow the map's proportions: 88 columns give 88 * 256 / 440 = 51.2, so 51 rows.
    // One column would give 0 rows, hence the minimum below.
    std::int32_t cellsY = static_cast<std::int32_t>(cellsX * static_cast<double>(kMapHeight) / kMapWidth);
    if (cellsY < 1) {
        cellsY = 1;
    }

    // Rotate reads the member, so the new axis must be in place before the reference points are
    // turned; a refusal further down puts the old one back.
    const std::int32_t savedAxis = m_northAxis;
    m_northAxis = northAxis;
    float ua = 0.0f;
    float va = 0.0f;
    float ub = 0.0f;
    float vb = 0.0f;
    Rotate(worldX1, worldY1, ua, va);
    Rotate(worldX2, worldY2, ub, vb);
    // The map points may lie at the ends of their range: their distance
    // needs more than 32 bits.
    const float scaleX = (ub - ua) / static_cast<float>(static_cast<std::int64_t>(mapX2) - mapX1);
    const float scaleY = (vb - va) / static_cast<float>(static_cast<std::int64_t>(mapY2) - mapY1);
    if (scaleX == 0.0f || scaleY == 0.0f || !std::isfinite(scaleX) || !std::isfinite(scaleY)) {
        // Equal world points: every position would divide by zero.
        ReportExoWarning(__LINE__, __FILE_NAME__, "Area map refused: its world points coincide or are not finite");
        m_northAxis = savedAxis;
        return;
    }

    m_resolutionX = cellsX;
    m_resolutionY = cellsY;
    m_inverseZoom = 1.0f / static_cast<float>(zoom);
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    // Scale is world units per pixel and offset the turned coordinate at pixel 0. Pixels 40 and
    // 240 matching 10 and 50 give a scale of 0.2 and an offset of 2, so 30 falls on pixel 140.
    m_offsetX = ua - scaleX * static_cast<float>(mapX1);
    m_offsetY = va - scaleY * static_cast<float>(mapY1);
    // CellBit rounds to the nearest cell, so the far edge needs one more column and row: 89 * 52 =
    // 4628 bits, held in 145 words.
    m_wordCount = static_cast<std::uint32_t>((cellsX + 1) * (cellsY + 1)) / 32 + 1;
    m_grid = std::make_unique<std::uint32_t[]>(m_wordCount);
}

std::int32_t CQVSAreaMap::WorldToMap(float x, float y, std::int32_t& mapX, std::int32_t& mapY) const
{
    mapX = -1;
    mapY = -1;
    // Without a grid both scales are still 0 and the divisions below would be meaningless.
    if (!m_grid) {
        return 0;
    }
    float u = 0.0f;
    float v = 0.0f;
    Rotate(x, y, u, v);
    std::int32_t px = 0;
    std::int32_t py = 0;
    if (!ToPixel((u - m_offsetX) / m_scaleX + 0.5f, px) || !ToPixel((v - m_offsetY) / m_scaleY + 0.5f, py) ||
        !IsOnMap(px, py)) {
        return 0;
    }
    mapX = px;
    mapY = py;
    return 1;
}

std::uint32_t CQVSAreaMap::CellBit(std::int32_t mapX, std::int32_t mapY) const
{
    // At 88 columns a cell is 5 pixels wide: pixel 7 rounds to cell 1, pixel 8 to cell 2 and pixel
    // 440 to cell 88.
    const auto cellX = static_cast<std::int32_t>(mapX / (static_cast<double>(kMapWidth) / m_resolutionX) + 0.5);
    const auto cellY = static_cast<std::int32_t>(mapY / (static_cast<double>(kMapHeight) / m_resolutionY) + 0.5);
    return static_cast<std::uint32_t>((m_resolutionX + 1) * cellY + cellX);
}

void CQVSAreaMap::SetCell(std::int32_t mapX, std::int32_t mapY)
{
    // Reveal comes here only after WorldToMap succeeded, so the grid exists and the resolutions
    // are not 0.
    const std::uint32_t bit = CellBit(mapX, mapY);
    if (bit / 32 < m_wordCount) {
        m_grid[bit / 32] |= 1u << (bit % 32);
    }
}

std::int32_t CQVSAreaMap::IsExplored(float x, float y) const
{
    std::int32_t mapX = 0;
    std::int32_t mapY = 0;
    if (WorldToMap(x, y, mapX, mapY) == 0) {
        return 0;
    }
    const std::uint32_t bit = CellBit(mapX, mapY);
    if (bit / 32 >= m_wordCount) {
        return 0;
    }
    return (m_grid[bit / 32] >> (bit % 32)) & 1u;
}

void CQVSAreaMap::Reveal(std::int32_t radius, float x, float y)
{
    std::int32_t mapX = 0;
    std::int32_t mapY = 0;
    if (WorldToMap(x, y, mapX, mapY) == 0) {
        return;
    }
    const std::int32_t stepX = kMapWidth / m_resolutionX;
    const std::int32_t stepY = kMapHeight / m_resolutionY;
    // A radius beyond the map's cells reveals no more than the whole map.
    const std::int32_t limit = kMaxResolution + kMapHeight;
    radius = radius > limit ? limit : radius;
    for (std::int32_t i = -radius; i <= radius; ++i) {
        // The reach shrinks by one for each column away from the middle: radius 2 covers columns
        // of 1, 3, 5, 3 and 1 cells. A negative radius runs no pass.
        const std::int32_t reach = radius - std::abs(i);
        for (std::int32_t j = -reach; j <= reach; ++j) {
            std::int32_t px = mapX + stepX * i;
            std::int32_t py = mapY + stepY * j;
            // The middle is on the map, so clamping only moves a pixel towards it and never marks
            // a cell outside the diamond.
            px = px < 0 ? 0 : (px > kMapWidth ? kMapWidth : px);
            py = py < 0 ? 0 : (py > kMapHeight ? kMapHeight : py);
            SetCell(px, py);
        }
    }
}

void CQVSAreaMap::RevealAll()
{
    if (m_grid) {
        // This also sets the spare bits after the last cell, which no pixel maps to.
        std::memset(m_grid.get(), 0xFF, m_wordCount * sizeof(std::uint32_t));
    }
}

const std::uint32_t* CQVSAreaMap::GetBits(std::int32_t& wordCount, std::int32_t& resolutionX,
                                          std::int32_t& resolutionY) const
{
    wordCount = static_cast<std::int32_t>(m_wordCount);
    resolutionX = m_resolutionX;
    resolutionY = m_resolutionY;
    // The map keeps ownership; the pointer stays good for the map's life, as Initialize never
    // replaces a grid.
    return m_grid.get();
}

void CQVSAreaMap::LoadBits(const std::uint32_t* words, std::uint32_t wordCount, std::int32_t resolutionX,
                           std::int32_t resolutionY)
{
    if (!m_grid || words == nullptr || wordCount != m_wordCount || resolutionX != m_resolutionX ||
        resolutionY != m_resolutionY) {
        return;
    }
    std::memcpy(m_grid.get(), words, wordCount * sizeof(std::uint32_t));
}

float CQVSAreaMap::GetMapHeading(float dx, float dy) const
{
    const float heading = HeadingDegreesOf(Vector{dx, dy, 0.0f});
    // The sum is not wrapped: a heading of 100 on axis 3 gives 370. An unknown axis adds nothing,
    // matching the default case of Rotate.
    return m_northAxis >= 0 && m_northAxis <= 3 ? heading + kAxisHeadings[m_northAxis] : heading;
}

void CQVSAreaMap::SetMarkerPosition(std::int32_t index, float x, float y)
{
    std::int32_t mapX = 0;
    std::int32_t mapY = 0;
    // A point off the map leaves the marker at its last valid pixel.
    if (index < 0 || index >= kMarkerCount || WorldToMap(x, y, mapX, mapY) == 0) {
        return;
    }
    m_markerX[index] = mapX;
    m_markerY[index] = mapY;
}

void CQVSAreaMap::SetMarkerHeading(std::int32_t index, float dx, float dy)
{
    if (index < 0 || index >= kMarkerCount || !m_grid) {
        return;
    }
    m_markerHeading[index] = GetMapHeading(dx, dy);
}

std::int32_t CQVSAreaMap::GetMarkerPosition(std::int32_t index, std::int32_t& mapX, std::int32_t& mapY) const
{
    // On failure the outputs are left untouched, unlike those of WorldToMap.
    if (index < 0 || index >= kMarkerCount || !m_grid || m_markerX[index] == -1) {
        return 0;
    }
    mapX = m_markerX[index];
    mapY = m_markerY[index];
    return 1;
}

float CQVSAreaMap::GetMarkerHeading(std::int32_t index) const
{
    if (index < 0 || index >= kMarkerCount || !m_grid) {
        return 0.0f;
    }
    return m_markerHeading[index];
}
