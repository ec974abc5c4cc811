// The heads-up display's smaller pieces: the floating texts over the world's
// objects and the minimap with its fog over unexplored ground.
#include "gui/ingame/CQVGuiMainInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCModule.h"
#include "client/CQVCObject.h"
#include "client/CQVClientOptions.h"
#include "exobase/Quaternion.h"
#include "gui/CQVGuiDirector.h"
#include "render/gui/CVorGUIImage.h"
#include "render/gui/GUIDraw.h"
#include "render/scene/Camera.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaMap.h"

namespace {

constexpr const char* kMapPictureFormat = "lbl_map%s";
constexpr const char* kFogPicture = "blackdot";

// Null when there is no server app or when the server has no module, so callers test one pointer
// instead of two.
CQVSModule* ServerModule()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetModule() : nullptr;
}

// The module's area map while it has a grid.
const CQVSAreaMap* LoadedAreaMap()
{
    // A module without a grid counts as having no map, so a non-null result can be asked for
    // markers, headings and bits. The pointer leads into the module itself, which is why each user
    // fetches it afresh rather than storing it.
    const CQVSModule* const module = ServerModule();
    return module != nullptr && module->GetAreaMap().HasGrid() ? &module->GetAreaMap() : nullptr;
}

} // namespace

// ---- Floating texts.

CQVGuiFloatyText::Sight CQVGuiMainInterface::SightOf(ObjectId object) const
{
    // Each step down to the camera passes a null along, so the single test below covers a missing
    // director, client, object, module or camera. Past that test m_director cannot be null, since
    // copy was reached through it.
    CQVGuiFloatyText::Sight sight;
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    CGameObject* const found = client != nullptr ? client->GetGameObject(object) : nullptr;
    const CQVCObject* const copy = found != nullptr ? found->AsClientObject() : nullptr;
    CQVCModule* const module = client != nullptr ? client->GetCore()->loadedModule : nullptr;
    const Camera* const camera = module != nullptr ? module->GetCamera() : nullptr;
    if (copy == nullptr || camera == nullptr)
        return sight;
    const CQVCScreenProjection projection(*camera, m_director->GetScreenHeight());
    Vector point;
    const std::int32_t seen = copy->GetScreenTopPosition(projection, point);
    // Set before the visibility check, so that even a sight returned early says whether the object
    // is a creature.
    sight.creature = copy->GetObjectType() == kObjectTypeCreature;
    if (seen == CQVCObject::kScreenNotVisible)
        return sight;
    sight.inFront = seen == CQVCObject::kScreenInFront;
    sight.known = true;
    if (sight.inFront && std::isfinite(point.x) && std::isfinite(point.y)) {
        const CQVGuiExtent panel = GetScreenRect();
        // The projected point is in screen coordinates and the texts are placed relative to the
        // panel, hence the subtraction. A float outside the integer's range has no defined
        // conversion, so the point is clamped first: 5.0e9 becomes 1000000 before the panel's left
        // edge is taken off.
        sight.x = static_cast<std::int32_t>(std::clamp(point.x, -1.0e6f, 1.0e6f)) - panel.left;
        sight.y = static_cast<std::int32_t>(std::clamp(point.y, -1.0e6f, 1.0e6f)) - panel.top;
    } else {
        // Behind the camera the point is not known: the text keeps where
        // it stood.
        sight.known = sight.creature;
        // This branch also takes a point in front that is not finite, so the flag has to be
        // cleared for the text not to be placed by x and y that were never set.
        sight.inFront = false;
    }
    return sight;
}

void CQVGuiMainInterface::AddFloatyText(ObjectId object, const CExoText& text, const Vector& colour, float seconds)
{
    // The finite test is needed beside the comparison: a NaN is not <= 0 and would otherwise be
    // accepted as a lifetime.
    if (text.IsEmpty() || !std::isfinite(seconds) || seconds <= 0.0f)
        return;
    auto added = std::make_unique<CQVGuiFloatyText>(object, text, colour, seconds);
    added->SetOwner(this);
    // The new text is placed at once if its object is in front of the camera. Otherwise it is
    // still added, and UpdateFloatyTexts hands it a fresh sight on the next update.
    const CQVGuiFloatyText::Sight sight = SightOf(object);
    if (sight.inFront)
        added->PlaceOver(sight);
    // The older texts over the object rise a line; a sixth pushes the
    // oldest out.
    for (auto older = FloatyTexts.rbegin(); older != FloatyTexts.rend();) {
        CQVGuiFloatyText& other = **older;
        if (other.ObjectId != object) {
            ++older;
            continue;
        }
        if (++other.StackCount > CQVGuiFloatyText::kMaxStack) {
            // A reverse iterator's base is one past its element, so next(older).base() is the
            // forward iterator to the text being dropped. Wrapping what erase returns gives the
            // next older text, so the walk goes on without a skip. The reference other is dead
            // from here on.
            older = decltype(older)(FloatyTexts.erase(std::next(older).base()));
            continue;
        }
        other.MoveUp(other.GetExtent().height);
        ++older;
    }
    // Appended only after the loop, so the new text does not raise itself, and the list stays
    // ordered from oldest to newest, which the backward walks rely on.
    FloatyTexts.push_back(std::move(added));
}

void CQVGuiMainInterface::UpdateFloatyTexts(float timeStep)
{
    // Walking from the end keeps the indexes still to be visited valid when a text is erased.
    // Update answers false when its text is to be removed.
    for (std::size_t index = FloatyTexts.size(); index-- > 0;) {
        CQVGuiFloatyText& text = *FloatyTexts[index];
        if (!text.Update(timeStep, SightOf(text.ObjectId)))
            FloatyTexts.erase(FloatyTexts.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void CQVGuiMainInterface::DrawFloatyTexts(float timeStep)
{
    // Newest first, so where texts overlap the older one is drawn later.
    for (auto text = FloatyTexts.rbegin(); text != FloatyTexts.rend(); ++text) {
        if ((*text)->IsVisible())
            (*text)->Draw(timeStep);
    }
}

// ---- The minimap.

bool CQVGuiMainInterface::IsMinimapOptionOn() const
{
    const CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    const CQVClientOptions* const options = client != nullptr ? client->GetOptions() : nullptr;
    // Without options the minimap counts as switched on.
    return options == nullptr || options->IsGameFlagOn(CQVClientOptions::kMiniMapBit);
}

namespace {

// "lbl_map" and the current area's name; empty without an area map.
CResName MinimapPicture()
{
    const CQVSModule* const module = ServerModule();
    const CQVSArea* const area = module != nullptr ? module->GetCurrentArea() : nullptr;
    if (LoadedAreaMap() == nullptr || area == nullptr)
        return CResName();
    // The module's area name takes precedence and the area's own resource name fills in when that
    // is empty. An area named "abc" gives "lbl_mapabc"; snprintf cuts anything beyond 63
    // characters instead of overrunning the buffer.
    const CExoText resource = module->GetAreaName().IsEmpty() ? area->GetResName().GetText() : module->GetAreaName();
    char name[64];
    std::snprintf(name, sizeof name, kMapPictureFormat, resource.GetChars());
    return CResName(name);
}

} // namespace

std::int32_t CQVGuiMainInterface::MinimapLabelWidth() const
{
    // The size of the whole map picture, not of the window it is seen through. Without a positive
    // m_mapWidth the area map's own width is used, which makes the marker scaling in DrawMinimap
    // one to one.
    return m_mapWidth > 0 ? m_mapWidth * kMinimapScale : CQVSAreaMap::kMapWidth;
}

std::int32_t CQVGuiMainInterface::MinimapLabelHeight() const
{
    return m_mapHeight > 0 ? m_mapHeight * kMinimapScale : CQVSAreaMap::kMapHeight;
}

void CQVGuiMainInterface::RefreshMinimap()
{
    const CResName picture = MinimapPicture();
    const bool loaded = picture.IsSet();
    const bool shown = loaded && IsMinimapOptionOn();
    // The picture is set even while the option is off. Without a picture the old fill stays, but
    // nothing draws it because shown is false.
    if (loaded) {
        CQVGuiBorderInfo& fill = m_map.GetBorder().GetStyle();
        fill.SetFill(picture, false);
        fill.SetFillStyle(CQVGuiBorderInfo::kFillStretched);
        m_map.SetExtent({0, 0, MinimapLabelWidth(), MinimapLabelHeight()});
    }
    m_mapBorder.SetVisible(shown && IsBound(m_mapBorder));
    m_arrow.SetVisible(shown && IsBound(m_arrow));
    // DrawMinimap compares this with what should be shown, so it must be written on each refresh
    // or the refresh would repeat every frame.
    m_minimapBorderVisible = shown;
}

void CQVGuiMainInterface::DrawMinimap()
{
    // A new area, or the option switched, refreshes the map first.
    const CResName picture = MinimapPicture();
    const bool shown = picture.IsSet() && IsMinimapOptionOn();
    if (shown != m_minimapBorderVisible || (shown && m_map.GetBorder().GetStyle().GetFill() != picture))
        RefreshMinimap();
    const CQVSAreaMap* const map = LoadedAreaMap();
    if (!shown || map == nullptr || !IsBound(m_map) || m_mapViewRect.width <= 0) {
        m_minimapButton.SetVisible(false);
        return;
    }
    // The leader stays in the middle of the view.
    std::int32_t mx = 0;
    std::int32_t my = 0;
    map->GetMarkerPosition(0, mx, my);
    // The map slides under a fixed centre: the marker is scaled from map units to label pixels,
    // then taken from half the view. With a view 120 wide, a label twice the map's width and mx at
    // 100, left is 60 - 200 = -140, which puts the marker at pixel 60. Multiplying before dividing
    // keeps the integer division from losing the scale.
    const CQVGuiExtent place{m_mapViewRect.width / 2 - mx * MinimapLabelWidth() / CQVSAreaMap::kMapWidth,
                             m_mapViewRect.height / 2 - my * MinimapLabelHeight() / CQVSAreaMap::kMapHeight,
                             MinimapLabelWidth(), MinimapLabelHeight()};
    m_map.SetExtent(place);
    // The arrow turns with the camera's forward direction.
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    CQVCModule* const module = client != nullptr ? client->GetCore()->loadedModule : nullptr;
    if (const Camera* const camera = module != nullptr ? module->GetCamera() : nullptr) {
        // The camera looks down its own negative z axis; turned into the world, only x and y
        // matter for a heading on the map. Without a camera the arrow keeps its last rotation.
        const Vector forward = RotateVector(camera->GetOrientation(), Vector{0.0f, 0.0f, -1.0f});
        m_arrowRotation = map->GetMapHeading(forward.x, forward.y);
    }
    const CQVGuiExtent arrow = m_arrow.GetExtent();
    m_arrow.SetExtent({(m_mapViewRect.width - arrow.width) / 2, (m_mapViewRect.width - arrow.height) / 2,
                       arrow.width, arrow.height});
    m_arrow.GetBorder().GetStyle().SetFillRotation(m_arrowRotation);
    const CQVGuiExtent panel = GetScreenRect();
    BeginGUIDraw();
    if (PushGUIClipRect(panel.left + m_mapViewRect.left, panel.top + m_mapViewRect.top, m_mapViewRect.width,
                        m_mapViewRect.width, Vector{0.0f, 0.0f, 0.0f}, false, m_alpha)) {
        // The order is the layering: the fog covers the map, and the arrow comes after it so that
        // fog cannot hide the leader's place. The clip is popped only if the push succeeded.
        m_map.Draw(0.0f);
        DrawMinimapFog(m_map.GetExtent());
        if (m_arrow.IsVisible())
            m_arrow.Draw(0.0f);
        PopGUIClipRect();
    }
    EndGUIDraw();
    m_minimapButton.SetVisible(IsBound(m_minimapButton));
}

void CQVGuiMainInterface::DrawMinimapFog(const CQVGuiExtent& mapPosition)
{
    const CQVSAreaMap* const map = LoadedAreaMap();
    if (map == nullptr)
        return;
    std::int32_t words = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    const std::uint32_t* const grid = map->GetBits(words, columns, rows);
    // Loaded on first use and kept for later frames. If the image cannot be made the pointer stays
    // null, the fog is left out and the next draw tries again.
    if (m_fogDot == nullptr)
        m_fogDot = CVorGUIImage::New(kFogPicture);
    if (m_fogDot != nullptr)
        DrawFogOver(*m_fogDot, grid, words, columns, rows, mapPosition, m_mapViewRect.width, m_mapViewRect.width);
}

void CQVGuiMainInterface::DrawFogOver(CVorGUIImage& dot, const std::uint32_t* words, std::int32_t wordCount,
                                      std::int32_t columns, std::int32_t rows, const CQVGuiExtent& mapPosition,
                                      std::int32_t viewWidth, std::int32_t viewHeight)
{
    const Vector noTint{kNoColour, kNoColour, kNoColour};
    // The walk calls back with the rectangle of each cell to be covered, and each one is only
    // added to the batch. The flush after it sends them together, before DrawMinimap goes on to
    // the arrow.
    ForEachMinimapFogCell(words, wordCount, columns, rows, mapPosition, viewWidth, viewHeight,
                          [&dot, &noTint](float x, float y, float width, float height) {
                              dot.DrawBatched(0, noTint, x, y, width, height, 0.0f, 1.0f);
                          });
    FlushGUIQuadBatch(1.0f);
}
