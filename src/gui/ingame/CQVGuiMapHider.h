// The drawing over the area map's picture: a field of dark dots over the
// cells the party has not explored (the fog), a target marker on each map
// note of an explored cell (the current note larger), a circle for each
// companion and the player's arrow, turned to the player's facing. The map
// page owns it, draws it inside the map's viewport and lets it answer hit
// tests there; its note markers send their accept to the page.
//
// Everything comes from the server side of the process: the module's area
// map (grid, transform, markers) and the current area's waypoints.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiImage.h"
#include "render/gui/GUIQuadLayer.h"
#include "server/world/CQVSAreaMap.h"

class CQVGuiInGameMap;
class CQVSWaypoint;
class CVorGUIImage;

class CQVGuiMapHider : public CQVGuiControl {
public:
    static constexpr std::int32_t kCurrentNoteSize = 30;
    static constexpr std::int32_t kMarkerSize = 24;
    static constexpr std::int32_t kCircleSize = 16;
    static constexpr std::int32_t kArrowSize = 40;

    explicit CQVGuiMapHider(CQVGuiInGameMap* page);
    ~CQVGuiMapHider() override;

    void Draw(float timeStep) override;
    // A point relative to the map viewport's corner (the hider's origin
    // within the page): the current note's button, then the markers in use.
    CQVGuiControl* HitTest(std::int32_t x, std::int32_t y) override;

    // Where the hider's origin lies in its page, for the page's hit tests.
    void SetOrigin(std::int32_t x, std::int32_t y)
    {
        m_originX = x;
        m_originY = y;
    }

    // Lists the current area's map notes afresh and makes the first shown
    // one current; the text of the current note.
    CExoText BuildNoteList(std::int32_t mapPresent);
    CExoText PreviousNote();
    CExoText NextNote();
    // Empties the note list; no note is current.
    void ClearNotes();
    // The note of the waypoint becomes current when the list holds it.
    void MakeNoteCurrent(ObjectId waypoint);
    // The note's text in the client's language; empty when the waypoint is
    // gone.
    static CExoText NoteText(ObjectId waypoint);

    const std::vector<ObjectId>& GetNotes() const { return m_notes; }
    ObjectId GetCurrentNote() const;
    std::int32_t GetMarkersInUse() const { return m_markersInUse; }
    CQVGuiButton& GetCurrentNoteButton() { return m_currentButton; }
    CQVGuiButton& GetMarker(std::int32_t index) { return *m_markers[static_cast<std::size_t>(index)]; }
    std::int32_t IsMapPresent() const { return m_mapPresent; }
    // Where the last frame drew the companions' circles, in member order,
    // and the leader's arrow (0 wide when it drew none).
    const std::vector<CQVGuiExtent>& GetCirclesDrawn() const { return m_circlesDrawn; }
    const CQVGuiExtent& GetArrowDrawn() const { return m_arrowDrawn; }
    // The fog drawn once into a layer of its own, shown from it while the
    // grid, the dot picture and the map's place stay as they were.
    const GUIQuadLayer& GetFogLayer() const { return m_fogLayer; }

    // The fog's cells: for each cell of the (ResX + 1) x (ResY + 1) grid
    // whose bit is clear (rows of ResX + 1 cells), the dot's rectangle in
    // fractions of a width x height area: 4 x 4 cells centred on the
    // cell's corner. Nothing for a grid too small for its resolutions.
    template <typename Visit>
    static void ForEachFogDot(const std::uint32_t* words, std::uint32_t wordCount, std::int32_t resolutionX,
                              std::int32_t resolutionY, float width, float height, Visit&& visit);

private:
    // A note shown on the map: its waypoint exists, its note is enabled and
    // its cell explored.
    static CQVSWaypoint* ShownWaypoint(ObjectId id);
    // The next shown note going forwards (1) or backwards (-1) becomes
    // current; its text (the current one's when none is shown).
    CExoText StepNote(std::int32_t direction);
    void StyleNoteButton(CQVGuiButton& button, bool current);
    void DrawFog(const CQVSAreaMap& map);
    // The fog's dots as quads of the hider's rectangle.
    std::vector<GUIQuad> FogQuads(const std::uint32_t* grid, std::uint32_t words, std::int32_t resolutionX,
                                  std::int32_t resolutionY) const;
    // Whether the fog layer was drawn from this grid.
    bool FogLayerShows(const std::uint32_t* grid, std::uint32_t words, std::int32_t resolutionX,
                       std::int32_t resolutionY) const;
    void DrawNotes(const CQVSAreaMap& map);
    void DrawParty(const CQVSAreaMap& map);

    CQVGuiInGameMap* m_page = nullptr;
    CQVGuiButton m_currentButton;
    std::vector<std::unique_ptr<CQVGuiButton>> m_markers;
    std::int32_t m_markersInUse = 0;
    std::vector<ObjectId> m_notes;
    // Index into the note list; -1 none.
    std::int32_t m_current = -1;
    std::int32_t m_mapPresent = 0;
    std::unique_ptr<CVorGUIImage> m_dot;
    // The dot picture's material, where the image has one.
    Material* m_dotMaterial = nullptr;
    GUIQuadLayer m_fogLayer;
    // The grid the fog layer was drawn from.
    std::vector<std::uint32_t> m_fogGrid;
    std::int32_t m_fogResolutionX = 0;
    std::int32_t m_fogResolutionY = 0;
    CQVGuiImage m_arrow;
    CQVGuiImage m_circle;
    std::vector<CQVGuiExtent> m_circlesDrawn;
    CQVGuiExtent m_arrowDrawn{};
    std::int32_t m_originX = 0;
    std::int32_t m_originY = 0;
};

template <typename Visit>
void CQVGuiMapHider::ForEachFogDot(const std::uint32_t* words, std::uint32_t wordCount, std::int32_t resolutionX,
                                   std::int32_t resolutionY, float width, float height, Visit&& visit)
{
    if (words == nullptr || resolutionX <= 0 || resolutionY <= 0 || resolutionX > CQVSAreaMap::kMaxResolution ||
        resolutionY > CQVSAreaMap::kMaxResolution || !(width > 0.0f) || !(height > 0.0f))
        return;
    const std::int32_t columns = resolutionX + 1;
    const std::uint64_t cells = static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(resolutionY + 1);
    if ((cells + 31) / 32 > wordCount)
        return;
    const float cellWidth = static_cast<float>(CQVSAreaMap::kMapWidth) / static_cast<float>(resolutionX);
    const float cellHeight = static_cast<float>(CQVSAreaMap::kMapHeight) / static_cast<float>(resolutionY);
    const float dotWidth = 4.0f * cellWidth / width;
    const float dotHeight = 4.0f * cellHeight / height;
    std::uint32_t cell = 0;
    for (std::int32_t row = 0; row <= resolutionY; ++row) {
        const float top = (static_cast<float>(row) * cellHeight - 2.0f * cellHeight) / height;
        for (std::int32_t column = 0; column < columns; ++column, ++cell) {
            if ((words[cell / 32] >> (cell % 32) & 1u) != 0)
                continue;
            visit((static_cast<float>(column) * cellWidth - 2.0f * cellWidth) / width, top, dotWidth, dotHeight);
        }
    }
}
