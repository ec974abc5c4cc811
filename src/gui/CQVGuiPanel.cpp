/*
 * Builds a panel from a GUI layout, then draws its controls and routes focus, input and the
 * pointer to them. LoadLayout opens the layout and keeps it, BindControl fills each control from
 * it, and ReleaseLayout drops it and turns neighbour IDs into pointers, so controls must be bound
 * before that. The control array serves several purposes: a bound control sits at the index of its
 * ID, later entries draw over earlier ones, and hit tests run from the end. It can hold nulls, and
 * the panel does not delete the controls in it.
 */
#include "gui/CQVGuiPanel.h"

#include <algorithm>
#include <array>

#include "exobase/CExoSystem.h"
#include "gui/CQVGuiBorder.h"
#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiEditbox.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiNavigable.h"
#include "gui/GuiLayout.h"
#include "platform/DisplayMetrics.h"
#include "render/gui/GUIDraw.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"

namespace {

// Picked by position through m_backgroundIndex, so the order matters.
constexpr std::array<const char*, CQVGuiPanel::kBackgroundKinds> kBackgroundNames = {"back", "store", "vossic", "map",
                                                                                     "comp"};
// Layouts are made for a 1024-pixel-wide screen; a phone-sized drawing area
// looks for "x" + the name first.
constexpr const char* kPhoneLayoutPrefix = "x";
// A layout's ID places the control in the panel's array; IDs past this are
// not stored, so that one field cannot make the array grow without bound.
constexpr std::int32_t kMaxControlId = 1023;
constexpr float kNoFill = -1.0f;

// Widened before adding: a left of 2,000,000,000 plus an equal width is past the 32-bit range, and
// a wrapped negative sum would pass the bounds test in Draw.
std::int64_t RightOf(const CQVGuiExtent& extent)
{
    return static_cast<std::int64_t>(extent.left) + extent.width;
}

std::int64_t BottomOf(const CQVGuiExtent& extent)
{
    return static_cast<std::int64_t>(extent.top) + extent.height;
}

bool IsPhoneDrawingArea()
{
    int width = 0;
    int height = 0;
    return Zel::GetGameScreenSize(&width, &height) == 1;
}

std::int32_t DrawingHeight()
{
    int width = 0;
    int height = 0;
    Zel::GetGameScreenSize(&width, &height);
    return height;
}

bool HasLayout(const CResName& name)
{
    // Without a resource manager the answer is no, and LoadLayout keeps the plain name.
    const CExoResourceManager* manager = GetExoResourceManager();
    return manager != nullptr && manager->HasResource(name, kGuiLayoutResourceType);
}

} // namespace

CQVGuiPanel::CQVGuiPanel(CQVGuiDirector* director)
    : m_director(director), m_border(std::make_unique<CQVGuiBorder>())
{
    m_colour = Vector{0.0f, 0.0f, 0.0f};
}

CQVGuiPanel::~CQVGuiPanel()
{
    // This walks the control array and so does the loop below, so a control destroyed before its
    // panel must already have been taken out with ForgetControl.
    ReleaseLayout();
    m_layout.reset();
    if (m_director != nullptr) {
        m_director->RemovePanel(this);
        m_director->ForgetObject(this);
    }
    // Controls that outlive the panel no longer name it.
    for (CQVGuiControl* control : m_controls) {
        // A control since given to another panel keeps its new owner.
        if (control != nullptr && control->GetOwner() == this)
            control->SetOwner(nullptr);
    }
}

void CQVGuiPanel::SetExtent(const CQVGuiExtent& extent)
{
    m_extent = extent;
    // The border starts at 0, 0 because the panel's contents are placed relative to its own
    // corner.
    m_border->SetExtent({0, 0, extent.width, extent.height});
}

void CQVGuiPanel::SetBackground(const CResName& texture)
{
    m_border->GetStyle().SetFill(texture, false);
}

void CQVGuiPanel::SelectChild(CQVGuiControl* child, bool playSound)
{
    SetFocusedControl(child, playSound);
}

void CQVGuiPanel::LoadLayout(const CExoText& name)
{
    // A layout already held is not read again; ReleaseLayout has to come first.
    if ((m_flags & CQVGuiPanelFlags::kLayoutHeld) != 0) {
        AddFlags(CQVGuiPanelFlags::kPositioned);
        return;
    }
    CResName resourceName(name);
    if (IsPhoneDrawingArea()) {
        const CResName phoneName(CExoText(kPhoneLayoutPrefix) + name);
        if (HasLayout(phoneName))
            resourceName = phoneName;
    }
    auto layout = std::make_unique<CResGFF>(kGuiLayoutResourceType, CExoText(kGuiLayoutFileType), resourceName);
    CResGFFStruct root;
    // If loading fails, the extent, colour and alpha stay as they were and kLayoutHeld stays
    // clear, yet the panel still counts as positioned.
    if (layout->IsLoaded() && layout->GetRootStruct(root)) {
        // Read into a copy, so a failed read cannot leave m_extent half changed.
        CQVGuiExtent extent = m_extent;
        if (ReadLayoutExtent(*layout, root, extent))
            m_extent = extent;
        m_colour = ReadLayoutVector(*layout, root, "COLOR", Vector{kNoFill, kNoFill, kNoFill});
        CResGFFStruct border;
        // The struct is fetched only to learn whether it exists, as the border finds it again by
        // name. BACKGROUND is read only when there is no BORDER.
        if (ReadLayoutStruct(*layout, root, "BORDER", border))
            m_border->LoadFromLayout(*layout, root, "BORDER");
        else
            SetBackground(ReadLayoutResName(*layout, root, "BACKGROUND", CResName()));
        m_alpha = std::clamp(ReadLayoutFloat(*layout, root, "ALPHA", 1.0f), 0.0f, 1.0f);
        // The list belongs to this layout object. Moving the unique_ptr afterwards does not move
        // the object, so the list stays usable until ReleaseLayout.
        m_hasControlsList = layout->ReadList(m_controlsList, root, "CONTROLS");
        m_layout = std::move(layout);
        AddFlags(CQVGuiPanelFlags::kLayoutHeld);
        // Called even when the layout gave no extent, so that the border gets its size.
        SetExtent(m_extent);
    }
    AddFlags(CQVGuiPanelFlags::kPositioned);
}

// Takes ownership in name, loads the control from the first layout entry with its tag, then stores
// it under its ID. If no entry matches, the control keeps the fields it had and is stored by the
// ID it already carries. Two controls with the same ID share one slot, and the later one replaces
// the earlier.
void CQVGuiPanel::BindControl(CQVGuiControl* control, const CExoText& tag, bool store)
{
    if (control == nullptr)
        return;
    control->SetOwner(this);
    if (m_layout == nullptr || !m_hasControlsList)
        return;
    const std::uint32_t count = m_layout->GetListSize(m_controlsList);
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct controlStruct;
        if (!m_layout->GetListItem(controlStruct, m_controlsList, index))
            continue;
        if (ReadLayoutText(*m_layout, controlStruct, "TAG", CExoText()) != tag)
            continue;
        control->LoadFromLayout(*m_layout, controlStruct);
        break;
    }
    // A control that is not stored still has its owner and loaded fields, but this panel does not
    // draw it, hit test it or refresh its font.
    if (!store || control->GetId() < 0)
        return;
    if (control->GetId() > kMaxControlId) {
        ReportExoWarning(__LINE__, __FILE_NAME__, "GUI layout control ID past 1023 not stored");
        return;
    }
    const auto id = static_cast<std::size_t>(control->GetId());
    // Storing ID 5 in an array of two grows it to six; entries 2 to 4 stay null until their
    // controls are bound, which is why the loops over the array test for null.
    if (m_controls.size() <= id)
        m_controls.resize(id + 1, nullptr);
    m_controls[id] = control;
}

// Answers only while the layout is held; after ReleaseLayout it is false for every tag.
bool CQVGuiPanel::HasControlTag(const CExoText& tag) const
{
    if (m_layout == nullptr || !m_hasControlsList)
        return false;
    const std::uint32_t count = m_layout->GetListSize(m_controlsList);
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct controlStruct;
        if (m_layout->GetListItem(controlStruct, m_controlsList, index) &&
            ReadLayoutText(*m_layout, controlStruct, "TAG", CExoText()) == tag)
            return true;
    }
    return false;
}

void CQVGuiPanel::ReleaseLayout()
{
    if ((m_flags & CQVGuiPanelFlags::kLayoutHeld) == 0)
        return;
    m_layout.reset();
    m_hasControlsList = false;
    ClearFlags(CQVGuiPanelFlags::kLayoutHeld);
    // The ID is used as an array index, so the controls must not have been reordered since
    // binding. An ID outside the array, or one whose slot is empty, links to null.
    const auto lookup = [this](std::int32_t id) { return GetControl(id); };
    for (CQVGuiControl* control : m_controls) {
        CQVGuiNavigable* navigable = control ? control->AsNavigable() : nullptr;
        // Linking clears the pending mark, so a control linked once keeps its neighbours when
        // another layout is released, unless it was loaded again.
        if (navigable != nullptr && navigable->HasPendingNeighborIds())
            navigable->LinkNeighbors(lookup);
    }
}

void CQVGuiPanel::AddControl(CQVGuiControl* control)
{
    // A second entry for the same control would draw it twice. The control goes at the end
    // whatever its ID, so GetControl with that ID need not find it.
    if (control == nullptr || std::find(m_controls.begin(), m_controls.end(), control) != m_controls.end())
        return;
    m_controls.push_back(control);
    control->SetOwner(this);
}

void CQVGuiPanel::BringControlToFront(CQVGuiControl* control)
{
    const auto entry = std::find(m_controls.begin(), m_controls.end(), control);
    // Bringing B forward in A, B, C, D gives A, C, D, B. The indices of C and D change, so a
    // lookup by ID no longer fits them.
    if (control != nullptr && entry != m_controls.end())
        std::rotate(entry, entry + 1, m_controls.end());
}

void CQVGuiPanel::SendControlToBack(CQVGuiControl* control)
{
    const auto entry = std::find(m_controls.begin(), m_controls.end(), control);
    // Sending C back in A, B, C, D gives C, A, B, D; the entries before it move up by one.
    if (control != nullptr && entry != m_controls.end())
        std::rotate(m_controls.begin(), entry, entry + 1);
}

CQVGuiControl* CQVGuiPanel::GetControl(std::int32_t index) const
{
    // The sign is tested first, since a negative index would turn into a huge unsigned one.
    if (index < 0 || static_cast<std::size_t>(index) >= m_controls.size())
        return nullptr;
    return m_controls[static_cast<std::size_t>(index)];
}

void CQVGuiPanel::ForgetControl(const CQVGuiControl* control)
{
    if (control == nullptr)
        return;
    // The slot is emptied rather than erased, so the other controls keep their indices and a loop
    // over the array stays valid.
    std::replace(m_controls.begin(), m_controls.end(), const_cast<CQVGuiControl*>(control),
                 static_cast<CQVGuiControl*>(nullptr));
    if (m_focused == control)
        m_focused = nullptr;
}

void CQVGuiPanel::SetFocusedControl(CQVGuiControl* control, bool playSound)
{
    // Focusing the control that already has focus does nothing, so it sends no second highlight
    // and plays no sound.
    if (control == m_focused)
        return;
    if (m_focused != nullptr)
        m_focused->HandleInputEvent(GuiEvent::kUnhighlight, true);
    // Changed between the two events: the old control loses its highlight first, and the new one
    // is already the focus when it handles its own.
    m_focused = control;
    if (control == nullptr)
        return;
    control->HandleInputEvent(GuiEvent::kHighlight, true);
    if (playSound && m_director != nullptr)
        m_director->PlayGuiSound(control->GetFocusSound());
}

void CQVGuiPanel::CenterOnScreen()
{
    if (m_director != nullptr) {
        // Writes the extent directly, which is enough because the border depends only on the size.
        // A panel 800 wide on a 1920 screen gets left 560.
        m_extent.left = (m_director->GetScreenWidth() - m_extent.width) / 2;
        m_extent.top = (m_director->GetScreenHeight() - m_extent.height) / 2;
    }
    AddFlags(CQVGuiPanelFlags::kPositioned);
}

// Gives the panel's place on the screen, which drawing, hit testing and the pointer all share. A
// full-screen panel is centred by its own size and the other two flags are ignored. Otherwise each
// centring flag shifts the panel by the margin around the standard frame, so panels keep their
// places relative to each other.
CQVGuiExtent CQVGuiPanel::GetScreenRect() const
{
    CQVGuiExtent rect = m_extent;
    if (m_director == nullptr)
        return rect;
    const std::int32_t width = m_director->GetScreenWidth();
    const std::int32_t height = m_director->GetScreenHeight();
    if ((m_flags & CQVGuiPanelFlags::kFullScreen) != 0) {
        rect.left += (width - rect.width) / 2;
        rect.top += (height - rect.height) / 2;
        return rect;
    }
    if ((m_flags & CQVGuiPanelFlags::kCentredHorizontally) != 0)
        rect.left += (width - kGuiFrameWidth) / 2;
    if ((m_flags & CQVGuiPanelFlags::kCentredVertically) != 0)
        rect.top += (height - kGuiFrameHeight) / 2;
    return rect;
}

void CQVGuiPanel::GetPointerPosition(std::int32_t& x, std::int32_t& y) const
{
    x = 0;
    y = 0;
    if (m_director == nullptr)
        return;
    m_director->GetPointerPosition(x, y);
    const CQVGuiExtent rect = GetScreenRect();
    x -= rect.left;
    y -= rect.top;
    // A panel not yet positioned is offset by the frame's margin as well. HitTest makes the same
    // correction, and the two must stay in step.
    if ((m_flags & CQVGuiPanelFlags::kPositioned) == 0) {
        x -= (m_director->GetScreenWidth() - kGuiFrameWidth) / 2;
        y -= (m_director->GetScreenHeight() - kGuiFrameHeight) / 2;
    }
}

void CQVGuiPanel::SetShown(bool shown)
{
    if (shown)
        AddFlags(CQVGuiPanelFlags::kShown);
    else
        ClearFlags(CQVGuiPanelFlags::kShown);
    // Comes after the flag change, so the director works from the new state.
    if (m_director != nullptr)
        m_director->UpdateVisibility();
}

void CQVGuiPanel::DeleteLater(bool afterDraw)
{
    // Clearing both flags first lets this call win: a pending removal becomes a deletion, and the
    // earlier timing is dropped.
    ClearFlags(CQVGuiPanelFlags::kRemoveAfterDraw | CQVGuiPanelFlags::kRemovePending);
    AddFlags(CQVGuiPanelFlags::kDeletePending);
    if (afterDraw)
        AddFlags(CQVGuiPanelFlags::kRemoveAfterDraw);
}

// Asks for removal without deletion, but cannot undo a pending deletion; it then changes only the
// timing. DeleteLater(true) followed by RemoveLater(false) leaves the deletion pending without the
// wait for drawing.
void CQVGuiPanel::RemoveLater(bool afterDraw)
{
    if ((m_flags & CQVGuiPanelFlags::kDeletePending) != 0 && (m_flags & CQVGuiPanelFlags::kRemovePending) == 0) {
        // A deletion already pending stays one.
        ClearFlags(CQVGuiPanelFlags::kRemoveAfterDraw);
    } else {
        AddFlags(CQVGuiPanelFlags::kRemovePending);
        ClearFlags(CQVGuiPanelFlags::kRemoveAfterDraw | CQVGuiPanelFlags::kDeletePending);
    }
    if (afterDraw)
        AddFlags(CQVGuiPanelFlags::kRemoveAfterDraw);
}

void CQVGuiPanel::Draw(float timeStep)
{
    if ((m_flags & CQVGuiPanelFlags::kVisible) == 0 || m_director == nullptr)
        return;
    // A panel that does not fit the screen whole is not drawn at all: left 600 and width 500 reach
    // 1100, too far for a 1024 screen. The test uses the stored extent, before any centring.
    if (m_extent.left < 0 || m_extent.top < 0 || m_extent.width < 1 || m_extent.height < 1 ||
        RightOf(m_extent) > m_director->GetScreenWidth() || BottomOf(m_extent) > m_director->GetScreenHeight())
        return;
    const CQVGuiExtent rect = GetScreenRect();
    BeginGUIDraw();
    // The clip rectangle is popped only if it was pushed, while the begin and end calls pair up
    // either way.
    if (PushGUIClipRect(rect.left, rect.top, rect.width, rect.height, m_colour, false, m_alpha)) {
        DrawContents(timeStep);
        PopGUIClipRect();
    }
    EndGUIDraw();
}

void CQVGuiPanel::DrawContents(float timeStep)
{
    m_border->Draw(timeStep);
    // Goes by index and reads the size anew each time, so a control may add to the array while
    // drawing without invalidating the loop.
    for (std::size_t index = 0; index < m_controls.size(); ++index) {
        CQVGuiControl* control = m_controls[index];
        if (control != nullptr && control->IsVisible())
            control->Draw(timeStep);
    }
}

CQVGuiControl* CQVGuiPanel::HitTest(std::int32_t x, std::int32_t y)
{
    if (m_director == nullptr)
        return nullptr;
    std::int64_t pointX = x;
    std::int64_t pointY = y;
    if ((m_flags & CQVGuiPanelFlags::kPositioned) == 0) {
        pointX -= (m_director->GetScreenWidth() - kGuiFrameWidth) / 2;
        pointY -= (m_director->GetScreenHeight() - kGuiFrameHeight) / 2;
    }
    const CQVGuiExtent rect = GetScreenRect();
    // Both edges count as inside: left 100 and width 50 take x from 100 to 150.
    if (pointX < rect.left || pointX > RightOf(rect) || pointY < rect.top || pointY > BottomOf(rect))
        return nullptr;
    const auto localX = static_cast<std::int32_t>(pointX - rect.left);
    const auto localY = static_cast<std::int32_t>(pointY - rect.top);
    CQVGuiControl* const* const controls = m_controls.data();
    // Runs from the last entry, so the control drawn on top is hit first. The index is tested
    // before it is lowered, which lets entry 0 be reached without the unsigned value wrapping.
    for (std::size_t index = m_controls.size(); index-- > 0;) {
        CQVGuiControl* const control = controls[index];
        if (control == nullptr)
            continue;
        if (CQVGuiControl* hit = control->HitTest(localX, localY))
            return hit;
    }
    return nullptr;
}

void CQVGuiPanel::HandleInputEvent(std::int32_t event, bool pressed)
{
    // Without a focused control the event is dropped.
    if (m_focused != nullptr)
        m_focused->HandleInputEvent(event, pressed);
}

void CQVGuiPanel::OnActivate()
{
    RefreshFonts(0);
    if (m_director == nullptr)
        return;
    // The pointer may already rest on a control when the panel becomes active. It is told of the
    // hover here, provided it is enabled and belongs to this panel.
    CQVGuiControl* hovered = m_director->HoverAtPointer();
    if (hovered == nullptr || !hovered->IsEnabled() ||
        std::find(m_controls.begin(), m_controls.end(), hovered) == m_controls.end())
        return;
    hovered->OnHover(true);
    // Only the highlight is taken from the focused control. m_focused is unchanged, so key events
    // still go to it.
    if (m_focused != nullptr && m_focused != hovered && hovered->AsButton() != nullptr && hovered->IsFocusable())
        m_focused->HandleInputEvent(GuiEvent::kUnhighlight, true);
}

void CQVGuiPanel::OnDeactivate()
{
    if (m_director == nullptr)
        return;
    m_director->ClearStateBits(CQVGuiDirector::kTooltipShownBit);
    m_director->HideTooltip();
    // An edit box still taking text gives that up before the panel loses input.
    if (m_focused != nullptr && m_director->GetActiveEditbox() == m_focused)
        m_focused->SetFocus(false);
    CQVGuiControl* hovered = m_director->GetHoveredControl();
    if (hovered != nullptr && std::find(m_controls.begin(), m_controls.end(), hovered) != m_controls.end()) {
        // Cleared before the control is told, so the director no longer names it while it handles
        // the pointer leaving.
        m_director->SetHoveredControl(nullptr);
        hovered->OnHover(false);
    }
}

// The control that raised the event is not used: here the accept goes to whichever control has the
// focus. The four handlers below work the same way.
void CQVGuiPanel::HandleControlAccept(CQVGuiControl*)
{
    HandleInputEvent(GuiEvent::kAccept, true);
}

void CQVGuiPanel::HandleControlCancel(CQVGuiControl*)
{
    HandleInputEvent(GuiEvent::kCancel, true);
}

void CQVGuiPanel::HandleControlEvent41(CQVGuiControl*)
{
    HandleInputEvent(GuiEvent::kEvent41, true);
}

void CQVGuiPanel::HandleControlEvent42(CQVGuiControl*)
{
    HandleInputEvent(GuiEvent::kEvent42, true);
}

void CQVGuiPanel::HandleControlEvent43(CQVGuiControl*)
{
    HandleInputEvent(GuiEvent::kEvent43, true);
}

CExoText CQVGuiPanel::GetResolutionName(std::int32_t height)
{
    // Picks the largest listed size whose height fits: 900 gives 1024x768 and 1080 gives
    // 1280x1024. Heights below 768 all get the smallest.
    if (height < 768)
        return "800x600";
    if (height < 960)
        return "1024x768";
    if (height < 1024)
        return "1280x960";
    if (height < 1200)
        return "1280x1024";
    return "1600x1200";
}

CExoText CQVGuiPanel::GetBackgroundName()
{
    // An index outside the table falls back to the first name. At height 1080, index 2 gives
    // "1280x1024vossic".
    const std::size_t index = m_backgroundIndex < kBackgroundNames.size() ? m_backgroundIndex : 0;
    return GetResolutionName(DrawingHeight()) + CExoText(kBackgroundNames[index]);
}

void CQVGuiPanel::RefreshFonts(std::int32_t)
{
    if (m_fontRefresh == 0)
        return;
    for (CQVGuiControl* control : m_controls) {
        if (control != nullptr)
            control->RefreshFont();
    }
}
