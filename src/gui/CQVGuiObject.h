// The common base of panels and controls: an extent and the pointer protocol
// the GUI director drives (hover, press, release, drag, end of capture),
// with the type queries that tell a panel from a control.
#pragma once

#include <cstdint>

#include "gui/CQVGuiExtent.h"

class CQVGuiControl;
class CQVGuiPanel;

class CQVGuiObject {
public:
    CQVGuiObject() = default;
    virtual ~CQVGuiObject() = default;
    CQVGuiObject(const CQVGuiObject&) = delete;
    CQVGuiObject& operator=(const CQVGuiObject&) = delete;

    virtual void SetExtent(const CQVGuiExtent& extent) { m_extent = extent; }
    // A panel focuses the child; controls ignore it.
    virtual void SelectChild(CQVGuiControl* child, bool playSound)
    {
        (void)child;
        (void)playSound;
    }
    virtual void OnHover(bool entering) { (void)entering; }
    // Non-zero when the drag was taken and the pointer needs no hit test.
    virtual std::int32_t OnDrag(std::int32_t x, std::int32_t y)
    {
        (void)x;
        (void)y;
        return 0;
    }
    virtual void OnCaptureEnd() {}
    virtual void OnPress() {}
    virtual void OnRelease() {}
    virtual void OnAltRelease() {}
    virtual CQVGuiPanel* AsPanel() { return nullptr; }
    // A control that holds other controls as its items (a list box).
    virtual CQVGuiControl* AsItemContainer() { return nullptr; }
    virtual CQVGuiControl* AsControl() { return nullptr; }

    const CQVGuiExtent& GetExtent() const { return m_extent; }

protected:
    CQVGuiExtent m_extent;
};
