// What the player has explored of the module's area, and how world points
// fall on the area's map image of 440 x 256 pixels. The area file gives two
// reference points in map pixels with the world points that match them, a
// north axis (one of four quarter turns) and a zoom; the explored state is a
// grid of cells, one bit each, revealed around the party members as they
// walk. Three markers hold where the party members stand on the map and
// which way they face. The module owns the one map for its whole life; the
// area's description initialises it once, the area's instance file saves
// and restores its bits, and the client's map panel reads it.
#pragma once

#include <cstdint>
#include <memory>

class CQVSAreaMap {
public:
    static constexpr std::int32_t kMapWidth = 440;
    static constexpr std::int32_t kMapHeight = 256;
    static constexpr std::int32_t kMaxResolution = 88;
    static constexpr std::int32_t kMarkerCount = 3;

    CQVSAreaMap();

    // Sets the grid up once: with enabled 0, or when a grid already exists,
    // nothing changes. A map whose transform cannot be made (zoom 0, equal
    // reference points along an axis, a negative resolution) gets no grid.
    void Initialize(std::int32_t enabled, std::int32_t resolutionX, std::int32_t northAxis, std::int32_t mapX1,
                    std::int32_t mapY1, std::int32_t mapX2, std::int32_t mapY2, float worldX1, float worldY1,
                    float worldX2, float worldY2, std::int32_t zoom);

    // 1 with the map pixel of the world point when it lies on the map; else
    // 0 with both outputs -1.
    std::int32_t WorldToMap(float x, float y, std::int32_t& mapX, std::int32_t& mapY) const;
    std::int32_t IsExplored(float x, float y) const;
    // Reveals the cells of a diamond of the radius (in cells) round the
    // point; nothing for a point off the map.
    void Reveal(std::int32_t radius, float x, float y);
    void RevealAll();

    // The grid's words; null without a grid.
    const std::uint32_t* GetBits(std::int32_t& wordCount, std::int32_t& resolutionX,
                                 std::int32_t& resolutionY) const;
    // Copies saved words only into a grid of the same size and resolutions.
    void LoadBits(const std::uint32_t* words, std::uint32_t wordCount, std::int32_t resolutionX,
                  std::int32_t resolutionY);

    // The heading on the map, in degrees, of a world direction.
    float GetMapHeading(float dx, float dy) const;
    void SetMarkerPosition(std::int32_t index, float x, float y);
    void SetMarkerHeading(std::int32_t index, float dx, float dy);
    std::int32_t GetMarkerPosition(std::int32_t index, std::int32_t& mapX, std::int32_t& mapY) const;
    float GetMarkerHeading(std::int32_t index) const;

    bool HasGrid() const { return m_wordCount != 0; }
    std::int32_t GetNorthAxis() const { return m_northAxis; }
    std::int32_t GetResolutionX() const { return m_resolutionX; }
    std::int32_t GetResolutionY() const { return m_resolutionY; }
    std::uint32_t GetWordCount() const { return m_wordCount; }

private:
    // The world point turned by the north axis.
    void Rotate(float x, float y, float& u, float& v) const;
    // The bit index of a pixel's cell.
    std::uint32_t CellBit(std::int32_t mapX, std::int32_t mapY) const;
    void SetCell(std::int32_t mapX, std::int32_t mapY);

    std::unique_ptr<std::uint32_t[]> m_grid;
    std::uint32_t m_wordCount = 0;
    std::int32_t m_resolutionX = 0;
    std::int32_t m_resolutionY = 0;
    std::int32_t m_northAxis = 0;
    float m_inverseZoom = 0.0f;
    float m_scaleX = 0.0f;
    float m_scaleY = 0.0f;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    std::int32_t m_markerX[kMarkerCount];
    std::int32_t m_markerY[kMarkerCount];
    float m_markerHeading[kMarkerCount];
};
