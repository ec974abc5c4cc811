/*
 * Turns pointer, focus and input events into calls on handlers bound per event, and ties a control
 * to its parent, its panel and the director. A press goes to the nearest control that accepts
 * input, which captures the pointer; the release then sends accept if the pointer is still over
 * it. Owner and parent are separate: the owner leads to the panel, while the parent chain serves
 * input forwarding and help text.
 */
#include "gui/CQVGuiControl.h"

#include <algorithm>
#include <cstdint>

#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiPanel.h"
#include "gui/GuiLayout.h"

namespace {

// The GUI sound a panel's focus plays when the control was not highlighted.
constexpr std::int32_t kFocusSound = 1;

} // namespace

CQVGuiControl::CQVGuiControl() = default;

CQVGuiControl::~CQVGuiControl()
{
    // Tells the director and the panel that this pointer is about to become invalid. The owner is
    // dereferenced here, so it must still be alive.
    if (CQVGuiDirector* director = GetGlobalGuiDirector())
        director->ForgetObject(this);
    if (CQVGuiPanel* panel = m_owner ? m_owner->AsPanel() : nullptr)
        panel->ForgetControl(this);
}

void CQVGuiControl::OnHover(bool entering)
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director == nullptr)
        return;
    if (entering) {
        director->RestartHoverTimer();
    } else if (IsTooltipShown()) {
        // Hides the tooltip just when this control's own flag says it put it up, so leaving one
        // control does not close another's.
        director->HideTooltip();
        SetTooltipShown(false);
    }
}

void CQVGuiControl::Press(std::uint32_t captureCode, bool alternate)
{
    if (!AcceptsInput()) {
        // A passive control, such as a label within a button, passes the press to its nearest
        // accepting ancestor, which then captures. With no such ancestor the control captures the
        // pointer itself.
        if (CQVGuiControl* ancestor = GetAcceptingAncestor()) {
            if (alternate)
                ancestor->OnAltPress();
            else
                ancestor->OnPress();
            return;
        }
    }
    if (CQVGuiDirector* director = GetGlobalGuiDirector())
        director->SetCapture(this, captureCode);
}

void CQVGuiControl::OnPress()
{
    Press(CQVGuiDirector::kCapturePrimary, false);
}

void CQVGuiControl::OnAltPress()
{
    Press(CQVGuiDirector::kCaptureAlternate, true);
}

bool CQVGuiControl::IsUnderPointer() const
{
    const CQVGuiDirector* director = GetGlobalGuiDirector();
    CQVGuiControl* hovered = director ? director->GetHoveredControl() : nullptr;
    if (hovered == nullptr)
        return false;
    // The second test mirrors the forwarding in Press: a control pressed through a passive child
    // still counts as hovered when the pointer is over that child.
    return hovered == this || hovered->GetAcceptingAncestor() == this;
}

void CQVGuiControl::OnRelease()
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director == nullptr)
        return;
    // Releasing away from the control cancels the click, but the capture is still given up below.
    if (IsUnderPointer()) {
        // The double press comes first and does not ask whether the control is enabled; accept
        // follows it, so a double press delivers both events.
        if ((director->GetStateBits() & CQVGuiDirector::kDoublePressBit) != 0)
            HandleInputEvent(GuiEvent::kDoublePress, true);
        if (IsEnabled())
            HandleInputEvent(GuiEvent::kAccept, true);
    }
    director->ReleaseCapture(this);
}

void CQVGuiControl::OnAltRelease()
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director == nullptr)
        return;
    if (IsUnderPointer() && IsEnabled())
        HandleInputEvent(GuiEvent::kAltClick, true);
    director->ReleaseCapture(this);
}

void CQVGuiControl::HandleInputEvent(std::int32_t event, bool pressed)
{
    // Highlighting reacts to presses, while the handler lookup below runs for releases too.
    if (pressed) {
        if (event == GuiEvent::kUnhighlight && IsHighlighted())
            SetHighlighted(false);
        else if (event == GuiEvent::kHighlight)
            SetHighlighted(true);
    }
    const auto entry = std::find_if(m_handlers.begin(), m_handlers.end(),
                                    [event](const CQVGuiEventHandler& handler) { return handler.event == event; });
    if (entry == m_handlers.end())
        return;
    // Stored before the call, so the handler can read them from the control it is given.
    m_lastEvent = static_cast<std::uint32_t>(event);
    m_lastPressed = pressed ? 1 : 0;
    // A copy: the handler may rebind the table or destroy this control.
    const std::function<void(CQVGuiControl*)> function = entry->function;
    function(this);
}

void CQVGuiControl::SetHighlighted(bool highlighted)
{
    SetFlag(kHighlighted, highlighted);
}

CQVGuiControl* CQVGuiControl::HitTest(std::int32_t x, std::int32_t y)
{
    // Visible and not transparent, in one test: the pointer asks every
    // control of a panel.
    if ((m_flags & (kVisible | kPointerTransparent)) != kVisible)
        return nullptr;
    // 64-bit differences cannot overflow. Both ends count as hits: left 10 with width 100 accepts
    // x from 10 to 110.
    const std::int64_t dx = static_cast<std::int64_t>(x) - m_extent.left;
    const std::int64_t dy = static_cast<std::int64_t>(y) - m_extent.top;
    return dx >= 0 && dx <= m_extent.width && dy >= 0 && dy <= m_extent.height ? this : nullptr;
}

void CQVGuiControl::SetFocus(bool focused)
{
    // Losing focus does nothing here. An owner that is not a panel ends the call just as quietly.
    if (!focused)
        return;
    CQVGuiPanel* panel = m_owner ? m_owner->AsPanel() : nullptr;
    if (panel == nullptr)
        return;
    if (!IsHighlighted()) {
        if (CQVGuiDirector* director = panel->GetDirector())
            director->PlayGuiSound(kFocusSound);
    }
    panel->SelectChild(this, false);
}

bool CQVGuiControl::AcceptsInput()
{
    // Inside an item container the container's enabled state decides and the item's own is
    // ignored. Either way the control must also be navigable.
    CQVGuiControl* container = m_owner ? m_owner->AsItemContainer() : nullptr;
    const bool enabled = container ? container->IsEnabled() : IsEnabled();
    return enabled && AsNavigable() != nullptr;
}

void CQVGuiControl::SetEnabled(bool enabled)
{
    SetFlag(kEnabled, enabled);
}

std::int32_t CQVGuiControl::ShowHelp()
{
    // Without help of its own a control asks its parent, and so on up the chain; 0 means that
    // nothing was shown.
    if (m_helpStrRef == 0 && m_helpText.IsEmpty())
        return m_parent ? m_parent->ShowHelp() : 0;
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director == nullptr)
        return 0;
    // A string reference takes precedence over literal text.
    CExoText text = m_helpStrRef != 0 ? director->GetTalkTableText(m_helpStrRef) : m_helpText;
    if (m_keyAction != 0) {
        const CExoText keyName = director->GetBoundKeyName(m_keyAction);
        // Text "Map" with its action bound to M becomes "Map : M"; an unbound action adds nothing.
        if (!keyName.IsEmpty())
            text = text + CExoText(" : ") + keyName;
    }
    director->ShowTooltip(text);
    // OnHover relies on this flag to know that the tooltip is this control's to hide.
    SetTooltipShown(true);
    return 1;
}

void CQVGuiControl::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct)
{
    CQVGuiExtent extent = m_extent;
    // SetExtent is virtual, so a derived control places its parts here and must have loaded their
    // styles before calling this.
    if (ReadLayoutExtent(layout, controlStruct, extent))
        SetExtent(extent);
    m_id = ReadLayoutInt32(layout, controlStruct, "ID", -1);
    const std::int32_t parentId = ReadLayoutInt32(layout, controlStruct, "Obj_ParentID", -1);
    CQVGuiPanel* panel = m_owner ? m_owner->AsPanel() : nullptr;
    if (parentId == -1 || panel == nullptr)
        return;
    // The parent is looked up in the panel by number, so it has to be there already. A control
    // naming itself is refused, which would otherwise make a loop.
    if (CQVGuiControl* parent = panel->GetControl(parentId); parent != nullptr && parent != this) {
        m_parent = parent;
        parent->AddChild(this);
    }
}

void CQVGuiControl::SetEventHandler(std::int32_t event, const void* target,
                                    std::function<void(CQVGuiControl*)> function)
{
    const auto entry = std::find_if(m_handlers.begin(), m_handlers.end(),
                                    [event](const CQVGuiEventHandler& handler) { return handler.event == event; });
    // An empty function removes the binding. Otherwise an existing entry is replaced in place, so
    // the table holds at most one handler per event.
    if (!function) {
        if (entry != m_handlers.end())
            m_handlers.erase(entry);
        return;
    }
    if (entry != m_handlers.end()) {
        entry->target = target;
        entry->function = std::move(function);
        return;
    }
    m_handlers.push_back(CQVGuiEventHandler{target, std::move(function), event});
}

bool CQVGuiControl::HasEventHandler(std::int32_t event) const
{
    return std::any_of(m_handlers.begin(), m_handlers.end(),
                       [event](const CQVGuiEventHandler& handler) { return handler.event == event; });
}

void CQVGuiControl::AddChild(CQVGuiControl* child)
{
    // A plain append; it does not set the child's m_parent, which LoadFromLayout does itself.
    if (child != nullptr)
        m_children.push_back(child);
}

std::int32_t CQVGuiControl::HasChild(const CQVGuiControl* child) const
{
    return std::find(m_children.begin(), m_children.end(), child) != m_children.end() ? 1 : 0;
}

CQVGuiControl* CQVGuiControl::GetAcceptingAncestor() const
{
    // A parent chain that loops is walked no further than it is long.
    std::size_t steps = 0;
    // Starts at the parent, so the control itself is never returned.
    for (CQVGuiControl* ancestor = m_parent; ancestor != nullptr && steps < kMaxAncestorSteps;
         ancestor = ancestor->m_parent, ++steps) {
        if (ancestor->AcceptsInput())
            return ancestor;
    }
    return nullptr;
}

CQVGuiPanel* CQVGuiControl::GetOwnerPanel() const
{
    if (m_owner == nullptr)
        return nullptr;
    if (CQVGuiPanel* panel = m_owner->AsPanel())
        return panel;
    // An item's owner is its container, so the search climbs from there until it reaches a panel.
    if (CQVGuiControl* container = m_owner->AsItemContainer())
        return container->GetOwnerPanel();
    return nullptr;
}

CQVGuiDirector* CQVGuiControl::GetDirector() const
{
    // Null for a control that leads to no panel, so callers must test the result.
    const CQVGuiPanel* panel = GetOwnerPanel();
    return panel ? panel->GetDirector() : nullptr;
}
