/*
 * Draws the fog, the map notes and the party over the area map, in that order, inside one clip
 * rectangle. BuildNoteList collects waypoint ids and picks a current index, while each frame tests
 * those ids again through ShownWaypoint, so a note appears once its cell is explored without the
 * list being rebuilt. DrawNotes places the buttons and records how many markers it used; HitTest
 * relies on those placements and so answers for the last frame drawn. Until BuildNoteList has been
 * given a nonzero map flag, nothing is drawn or hit.
 */
#include "gui/ingame/CQVGuiMapHider.h"

#include <algorithm>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "game/CQVParty.h"
#include "gui/ingame/CQVGuiInGameMap.h"
#include "render/device/Material.h"
#include "render/gui/CVorGUIImage.h"
#include "render/gui/GUIDraw.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSWaypoint.h"

namespace {

constexpr const char* kDotPicture = "blackdot";
constexpr const char* kArrowPicture = "mm_barrow";
constexpr const char* kCirclePicture = "lbl_mapcircle";
constexpr const char* kNotePicture = "whitetarget";
constexpr std::size_t kInitialMarkers = 16;
// Without a client party, members 1 and 2 are drawn where they stand.
constexpr std::int32_t kMembersWithoutParty = 3;

const Vector kNoTint{kNoColour, kNoColour, kNoColour};
const Vector kWhite{1.0f, 1.0f, 1.0f};
const Vector kCurrentColour{0.98f, 1.0f, 0.0f};
const Vector kMarkerColour{0.0f, 0.66f, 0.98f};
const Vector kCircleColour{0.98f, 0.45f, 0.0f};

CQVSModule* ServerModule()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetModule() : nullptr;
}

// The module's area map while it has a grid.
const CQVSAreaMap* UsableMap()
{
    // Callers ask for the map again on each use and keep no pointer to it between frames, so a
    // missing module shows up here as null.
    const CQVSModule* const module = ServerModule();
    return module != nullptr && module->GetAreaMap().HasGrid() ? &module->GetAreaMap() : nullptr;
}

CQVGuiImageInfo ImageStyle(const char* picture, const Vector& colour, bool pulsing)
{
    CQVGuiImageInfo style;
    style.SetPicture(CResName(picture), true);
    style.SetAlignment(CQVGuiImageInfo::kDefaultAlignment);
    style.SetColour(colour);
    style.SetAlpha(1.0f);
    style.SetPulsing(pulsing);
    return style;
}

} // namespace

CQVGuiMapHider::CQVGuiMapHider(CQVGuiInGameMap* page) : m_page(page)
{
    SetExtent(CQVGuiExtent{0, 0, CQVSAreaMap::kMapWidth, CQVSAreaMap::kMapHeight});
    SetOwner(page);
    StyleNoteButton(m_currentButton, true);
    m_currentButton.SetExtent(CQVGuiExtent{0, 0, kCurrentNoteSize, kCurrentNoteSize});
    // Room is made for the pointers only; DrawNotes creates a button when it first needs one. As
    // the vector holds unique_ptrs, a button keeps its address when the vector grows, so a pointer
    // handed out by HitTest stays good.
    m_markers.reserve(kInitialMarkers);
    m_dot = CVorGUIImage::New(kDotPicture);
    // The cast also gives null when no image was made. m_dotMaterial then stays null and DrawFog
    // draws no fog at all.
    if (auto* const image = dynamic_cast<CVorGUIImageInternal*>(m_dot.get()))
        m_dotMaterial = &image->GetMaterial();
    m_arrow.SetStyle(CQVGuiExtent{0, 0, kArrowSize, kArrowSize}, ImageStyle(kArrowPicture, kWhite, true));
    m_circle.SetStyle(CQVGuiExtent{0, 0, kCircleSize, kCircleSize}, ImageStyle(kCirclePicture, kCircleColour, false));
}

CQVGuiMapHider::~CQVGuiMapHider() = default;

void CQVGuiMapHider::StyleNoteButton(CQVGuiButton& button, bool current)
{
    // Both borders take the same picture, so highlighting an ordinary marker changes its colour
    // and not its shape.
    for (CQVGuiBorder* const border : {&button.GetBorder(), &button.GetHilightBorder()}) {
        CQVGuiBorderInfo& style = border->GetStyle();
        style.SetFill(CResName(kNotePicture), true);
        style.SetFillStyle(2);
        style.SetAlpha(1.0f);
    }
    button.GetBorder().GetStyle().SetColour(current ? kCurrentColour : kMarkerColour);
    button.GetHilightBorder().GetStyle().SetColour(kCurrentColour);
    button.SetOwner(m_page);
    // Only the ordinary markers report to the page: accepting one is how another note gets picked.
    // The handler is a member of the page, so without a page none is bound.
    if (!current) {
        button.SetFocusable(false);
        if (m_page != nullptr)
            button.SetEventHandler(GuiEvent::kAccept, m_page, &CQVGuiInGameMap::OnNoteMarker);
    }
}

CQVSWaypoint* CQVGuiMapHider::ShownWaypoint(ObjectId id)
{
    // The object is looked up by id every time, because the list may still name a waypoint that
    // has since been removed.
    CQVSObject* const object = FindServerObject(id);
    CQVSWaypoint* const waypoint = object != nullptr ? object->AsServerWaypoint() : nullptr;
    const CQVSAreaMap* const map = UsableMap();
    if (waypoint == nullptr || map == nullptr || waypoint->mapNoteEnabled == 0)
        return nullptr;
    const Vector& position = waypoint->GetPosition();
    return map->IsExplored(position.x, position.y) != 0 ? waypoint : nullptr;
}

CExoText CQVGuiMapHider::NoteText(ObjectId waypointId)
{
    CQVSObject* const object = FindServerObject(waypointId);
    CQVSWaypoint* const waypoint = object != nullptr ? object->AsServerWaypoint() : nullptr;
    CExoText text;
    if (waypoint != nullptr) {
        const CClientExoApp* const client = GetClientExoApp();
        waypoint->mapNote.GetString(client != nullptr ? static_cast<int>(client->GetLanguage()) : 0, text, 0);
    }
    return text;
}

ObjectId CQVGuiMapHider::GetCurrentNote() const
{
    // m_current is either -1 or a valid index into m_notes. ClearNotes resets both together, and
    // the other writers take their index from the list itself.
    return m_current >= 0 ? m_notes[static_cast<std::size_t>(m_current)] : kInvalidObjectId;
}

CExoText CQVGuiMapHider::BuildNoteList(std::int32_t mapPresent)
{
    // A page added again while its removal is pending is activated without
    // a deactivation in between: the list starts afresh.
    ClearNotes();
    // Stored before the early return below, so a module without a current area still records the
    // flag and merely has no notes.
    m_mapPresent = mapPresent;
    CExoText text;
    const CQVSModule* const module = ServerModule();
    const CQVSArea* const area = module != nullptr ? module->GetCurrentArea() : nullptr;
    if (area == nullptr)
        return text;
    for (const ObjectId id : area->GetObjectIds()) {
        CQVSObject* const object = FindServerObject(id);
        const CQVSWaypoint* const waypoint = object != nullptr ? object->AsServerWaypoint() : nullptr;
        // Only the presence of a note is tested. Notes that are disabled or lie in unexplored
        // cells are listed too, so that they can show up later.
        if (waypoint == nullptr || waypoint->hasMapNote == 0)
            continue;
        m_notes.push_back(id);
        // The first shown note wins. If none is shown yet, m_current stays -1 even when cells are
        // explored later, until MakeNoteCurrent or a new BuildNoteList sets it.
        if (m_current < 0 && ShownWaypoint(id) != nullptr) {
            m_current = static_cast<std::int32_t>(m_notes.size()) - 1;
            text = NoteText(id);
        }
    }
    return text;
}

CExoText CQVGuiMapHider::StepNote(std::int32_t direction)
{
    // There is no position to step from, so the previous and next commands give an empty text.
    if (m_current < 0)
        return CExoText();
    // From the next note that way round the list to the one before the
    // current: the first shown becomes current.
    const auto count = static_cast<std::int32_t>(m_notes.size());
    for (std::int32_t step = 1; step < count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count and second
        // remainder. With 4 notes, current 0 and direction -1, the steps give -1, -2 and -3, which
        // become 3, 2 and 1. The loop ends before step 4, which would be the current note again.
        const std::int32_t index = ((m_current + direction * step) % count + count) % count;
        if (ShownWaypoint(m_notes[static_cast<std::size_t>(index)]) != nullptr) {
            m_current = index;
            break;
        }
    }
    return NoteText(GetCurrentNote());
}

CExoText CQVGuiMapHider::PreviousNote()
{
    return StepNote(-1);
}

CExoText CQVGuiMapHider::NextNote()
{
    return StepNote(1);
}

void CQVGuiMapHider::ClearNotes()
{
    m_notes.clear();
    m_current = -1;
}

void CQVGuiMapHider::MakeNoteCurrent(ObjectId waypoint)
{
    // An id that is not listed leaves the current note as it was. Whether the note is shown is not
    // tested here; DrawNotes does that.
    for (std::size_t index = 0; index < m_notes.size(); ++index) {
        if (m_notes[index] == waypoint) {
            m_current = static_cast<std::int32_t>(index);
            return;
        }
    }
}

std::vector<GUIQuad> CQVGuiMapHider::FogQuads(const std::uint32_t* grid, std::uint32_t words,
                                              std::int32_t resolutionX, std::int32_t resolutionY) const
{
    std::vector<GUIQuad> quads;
    // Positions come out as fractions of the hider's extent, and the outer dots reach past its
    // edges. With the constructor's extent and a resolution of 20, the dot of column 0 runs from
    // -2/20 to 2/20, that is from -0.1 to 0.1.
    ForEachFogDot(grid, words, resolutionX, resolutionY, static_cast<float>(m_extent.width),
                  static_cast<float>(m_extent.height), [&quads](float x, float y, float width, float height) {
                      quads.push_back(MakeGUIQuad(0, x, y, width, height, GUIBatchQuarterTurns(0.0f)));
                  });
    return quads;
}

bool CQVGuiMapHider::FogLayerShows(const std::uint32_t* grid, std::uint32_t words, std::int32_t resolutionX,
                                   std::int32_t resolutionY) const
{
    // The sizes must be compared before the words, since std::equal reads as many words from the
    // grid as m_fogGrid holds. The resolutions count as well: grids of different shape can fill
    // the same number of words.
    return resolutionX == m_fogResolutionX && resolutionY == m_fogResolutionY && words == m_fogGrid.size() &&
           std::equal(m_fogGrid.begin(), m_fogGrid.end(), grid);
}

void CQVGuiMapHider::DrawFog(const CQVSAreaMap& map)
{
    const CClientExoApp* const client = GetClientExoApp();
    std::int32_t count = 0;
    std::int32_t resolutionX = 0;
    std::int32_t resolutionY = 0;
    const std::uint32_t* const grid = map.GetBits(count, resolutionX, resolutionY);
    // Without a client the fog is drawn. A count of zero or less has to be turned away before the
    // cast below, where -1 would become 4294967295 words.
    if (grid == nullptr || m_dotMaterial == nullptr || (client != nullptr && !client->GetMapFogEnabled()) ||
        count <= 0)
        return;
    const auto words = static_cast<std::uint32_t>(count);
    // Some four thousand soft dots blend over every pixel many times: they
    // are drawn once into the fog layer, again only when a cell is explored
    // or the map's place or picture changes.
    if (m_fogLayer.IsCurrent(*m_dotMaterial, 1.0f) && FogLayerShows(grid, words, resolutionX, resolutionY)) {
        m_fogLayer.Draw();
        return;
    }
    const std::vector<GUIQuad> quads = FogQuads(grid, words, resolutionX, resolutionY);
    if (m_fogLayer.Build(*m_dotMaterial, quads, 1.0f)) {
        // The words are copied, because a kept pointer would compare the live grid with itself and
        // never notice a newly explored cell. They are recorded only after a successful build, so
        // they describe what the layer really holds.
        m_fogGrid.assign(grid, grid + words);
        m_fogResolutionX = resolutionX;
        m_fogResolutionY = resolutionY;
        m_fogLayer.Draw();
        return;
    }
    // Without the layer (a picture it cannot stand for, no framebuffer
    // objects) the dots are drawn one by one.
    for (const GUIQuad& quad : quads)
        AddGUIBatchQuad(m_dotMaterial->GetBaseTextureId(), m_dotMaterial, quad, kNoTint, 1.0f);
    // Flushed here so that the dots are on screen before the notes and the party are drawn over
    // them.
    FlushGUIQuadBatch(1.0f);
}

void CQVGuiMapHider::DrawNotes(const CQVSAreaMap& map)
{
    // Markers are a pool that grows and never shrinks. A button belongs to no particular waypoint:
    // the same one may stand for another note in the next frame, so its user value and extent are
    // set anew each time.
    std::int32_t used = 0;
    for (std::size_t index = 0; index < m_notes.size(); ++index) {
        const ObjectId id = m_notes[index];
        const CQVSWaypoint* const waypoint = ShownWaypoint(id);
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (waypoint == nullptr || map.WorldToMap(waypoint->GetPosition().x, waypoint->GetPosition().y, x, y) == 0)
            continue;
        // The current note has its own larger button and takes no marker from the pool. At x = 100
        // it spans 85 to 115, an ordinary marker 88 to 112.
        if (static_cast<std::int32_t>(index) == m_current) {
            m_currentButton.SetUserValue(id);
            m_currentButton.SetExtent(CQVGuiExtent{x - kCurrentNoteSize / 2, y - kCurrentNoteSize / 2,
                                                   kCurrentNoteSize, kCurrentNoteSize});
            m_currentButton.Draw(0.0f);
            continue;
        }
        if (used == static_cast<std::int32_t>(m_markers.size())) {
            m_markers.push_back(std::make_unique<CQVGuiButton>());
            StyleNoteButton(*m_markers.back(), false);
        }
        CQVGuiButton& marker = *m_markers[static_cast<std::size_t>(used)];
        marker.SetUserValue(id);
        marker.SetExtent(CQVGuiExtent{x - kMarkerSize / 2, y - kMarkerSize / 2, kMarkerSize, kMarkerSize});
        marker.Draw(0.0f);
        ++used;
    }
    // Buttons beyond this count keep the place and id of an earlier frame, so HitTest must stop
    // here.
    m_markersInUse = used;
}

void CQVGuiMapHider::DrawParty(const CQVSAreaMap& map)
{
    const CClientExoApp* const client = GetClientExoApp();
    const std::int32_t members = client != nullptr ? client->GetCore()->party.GetMemberCount() : kMembersWithoutParty;
    m_circlesDrawn.clear();
    m_arrowDrawn = CQVGuiExtent{};
    // Member 0 is the leader, drawn last as the arrow so that it lies over the circles. The second
    // bound keeps a larger party within the markers the map has.
    for (std::int32_t member = 1; member < members && member < CQVSAreaMap::kMarkerCount; ++member) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (map.GetMarkerPosition(member, x, y) == 0)
            continue;
        m_circle.SetExtent(CQVGuiExtent{x - kCircleSize / 2, y - kCircleSize / 2, kCircleSize, kCircleSize});
        m_circle.Draw(0.0f);
        m_circlesDrawn.push_back(m_circle.GetExtent());
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The position is tested first, so no rectangle is pushed for a leader off the map; a failed
    // push must not be popped either.
    if (map.GetMarkerPosition(0, x, y) == 0 ||
        !PushGUIClipRect(x - kArrowSize / 2, y - kArrowSize / 2, kArrowSize, kArrowSize, kNoTint, false, 1.0f))
        return;
    m_arrow.GetStyle().SetRotation(map.GetMarkerHeading(0));
    // Placed at 0, 0 because the clip rectangle pushed above already starts at the arrow's corner.
    // m_arrowDrawn records the place on the map instead.
    m_arrow.SetExtent(CQVGuiExtent{0, 0, kArrowSize, kArrowSize});
    m_arrow.Draw(0.0f);
    m_arrowDrawn = CQVGuiExtent{x - kArrowSize / 2, y - kArrowSize / 2, kArrowSize, kArrowSize};
    PopGUIClipRect();
}

void CQVGuiMapHider::Draw(float timeStep)
{
    (void)timeStep;
    if (m_mapPresent == 0)
        return;
    // Each successful push needs its pop, so the missing-map case below falls through to
    // PopGUIClipRect instead of returning.
    if (!PushGUIClipRect(m_extent.left, m_extent.top, m_extent.width, m_extent.height, kNoTint, false, 1.0f))
        return;
    if (const CQVSAreaMap* const map = UsableMap()) {
        DrawFog(*map);
        DrawNotes(*map);
        DrawParty(*map);
    }
    PopGUIClipRect();
}

CQVGuiControl* CQVGuiMapHider::HitTest(std::int32_t x, std::int32_t y)
{
    // Worked out in 64 bits so that extreme coordinates cannot overflow in the subtraction. After
    // the range check the values lie between 0 and the extent, and narrowing them loses nothing.
    const std::int64_t localX = static_cast<std::int64_t>(x) - m_originX - m_extent.left;
    const std::int64_t localY = static_cast<std::int64_t>(y) - m_originY - m_extent.top;
    if (m_mapPresent == 0 || localX < 0 || localY < 0 || localX > m_extent.width || localY > m_extent.height)
        return nullptr;
    const auto px = static_cast<std::int32_t>(localX);
    const auto py = static_cast<std::int32_t>(localY);
    // Tested first, so where the larger current button overlaps a marker, the current note gets
    // the hit.
    if (GetCurrentNote() != kInvalidObjectId) {
        if (CQVGuiControl* const hit = m_currentButton.HitTest(px, py))
            return hit;
    }
    for (std::int32_t index = 0; index < m_markersInUse; ++index) {
        if (CQVGuiControl* const hit = m_markers[static_cast<std::size_t>(index)]->HitTest(px, py))
            return hit;
    }
    return nullptr;
}
