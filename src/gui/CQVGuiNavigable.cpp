/*
 * Moves keyboard and controller focus from a control to a linked neighbour. A direction event
 * becomes an index into the neighbour array, the walk along that direction finds an enabled
 * control, and the owner's SelectChild gives it the focus. Loading only records neighbour IDs and
 * marks them pending. The pointers the walk follows come from SetNeighbor or from the later
 * LinkNeighbors.
 */
#include "gui/CQVGuiNavigable.h"

#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiPanel.h"
#include "gui/GuiLayout.h"

namespace {

// The neighbour direction of a direction event; -1 for other events.
std::int32_t DirectionOf(std::int32_t event)
{
    switch (event) {
    case GuiEvent::kLeft:
    case GuiEvent::kStickLeft:
        return CQVGuiNavigable::kLeft;
    case GuiEvent::kRight:
    case GuiEvent::kStickRight:
        return CQVGuiNavigable::kRight;
    case GuiEvent::kUp:
    case GuiEvent::kStickUp:
        return CQVGuiNavigable::kUp;
    case GuiEvent::kDown:
    case GuiEvent::kStickDown:
        return CQVGuiNavigable::kDown;
    default:
        return -1;
    }
}

bool IsDirection(std::int32_t direction)
{
    return direction >= 0 && direction < CQVGuiNavigable::kDirections;
}

} // namespace

CQVGuiNavigable::CQVGuiNavigable()
{
    // Assigned rather than added, so any flags the base constructor set are replaced.
    m_flags = kVisible | kFocusable | kEnabled;
}

void CQVGuiNavigable::OnHover(bool entering)
{
    if (entering) {
        if (!IsHighlighted())
            HandleInputEvent(GuiEvent::kHighlight, true);
        // The timer restarts even when the control was already highlighted; only the highlight
        // event is held back.
        if (CQVGuiDirector* director = GetGlobalGuiDirector())
            director->RestartHoverTimer();
        return;
    }
    HandleInputEvent(GuiEvent::kUnhighlight, true);
    CQVGuiControl::OnHover(false);
}

CQVGuiControl* CQVGuiNavigable::FindNeighborToFocus(std::int32_t direction)
{
    // Every control of the panel at most once: a ring of disabled controls
    // that does not lead back here ends too.
    const CQVGuiPanel* panel = GetOwnerPanel();
    // Without an owner panel there is no control count to go by, so a fixed number bounds the
    // walk.
    const std::size_t limit = panel ? panel->GetControls().size() : kMaxAncestorSteps;
    CQVGuiControl* current = this;
    for (std::size_t step = 0; step <= limit; ++step) {
        CQVGuiNavigable* navigable = current->AsNavigable();
        CQVGuiControl* next = navigable ? navigable->GetNeighbor(direction) : nullptr;
        // Coming back to the start, or reaching a control that is not navigable or has no
        // neighbour this way, gives null and focus stays put. With A, B, C in a row and B
        // disabled, a walk from A looks at B, moves on, and returns C.
        if (next == nullptr || next == this)
            return nullptr;
        if (next->IsEnabled())
            return next;
        current = next;
    }
    return nullptr;
}

void CQVGuiNavigable::HandleInputEvent(std::int32_t event, bool pressed)
{
    const std::int32_t direction = DirectionOf(event);
    if (pressed && direction >= 0) {
        if (CQVGuiControl* target = FindNeighborToFocus(direction); target != nullptr && m_owner != nullptr)
            m_owner->SelectChild(target, true);
    }
    // The base gets the event whether or not focus moved.
    CQVGuiControl::HandleInputEvent(event, pressed);
}

void CQVGuiNavigable::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct)
{
    CResGFFStruct moveTo;
    if (ReadLayoutStruct(layout, controlStruct, "MOVETO", moveTo)) {
        m_neighborIds[kLeft] = ReadLayoutInt32(layout, moveTo, "LEFT", 0);
        m_neighborIds[kRight] = ReadLayoutInt32(layout, moveTo, "RIGHT", 0);
        m_neighborIds[kUp] = ReadLayoutInt32(layout, moveTo, "UP", 0);
        m_neighborIds[kDown] = ReadLayoutInt32(layout, moveTo, "DOWN", 0);
    }
    // Set even without MOVETO, so linking then overwrites all four pointers, including those given
    // earlier through SetNeighbor.
    m_pendingIds = true;
    CQVGuiControl::LoadFromLayout(layout, controlStruct);
}

void CQVGuiNavigable::SetNeighbor(std::int32_t direction, CQVGuiControl* control)
{
    if (IsDirection(direction))
        m_neighbors[static_cast<std::size_t>(direction)] = control;
}

CQVGuiControl* CQVGuiNavigable::GetNeighbor(std::int32_t direction) const
{
    return IsDirection(direction) ? m_neighbors[static_cast<std::size_t>(direction)] : nullptr;
}

std::int32_t CQVGuiNavigable::GetNeighborId(std::int32_t direction) const
{
    return IsDirection(direction) ? m_neighborIds[static_cast<std::size_t>(direction)] : -1;
}
