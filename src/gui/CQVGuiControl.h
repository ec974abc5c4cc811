// The base of every element placed on a panel: labels, buttons, sliders,
// list boxes, edit boxes, scene views and the panels' own entries. It keeps
// a rectangle relative to its panel, a parent and children, help text shown
// as a tooltip, the table of event handlers its panel binds, and answers the
// director's pointer protocol: a press captures the control, the release
// over it sends the accept event.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "exobase/CExoText.h"
#include "gui/CQVGuiEventHandler.h"
#include "gui/CQVGuiObject.h"

class CQVGuiButton;
class CQVGuiButtonToggle;
class CQVGuiDirector;
class CQVGuiEditbox;
class CQVGuiLabel;
class CQVGuiLabelHilight;
class CQVGuiListBox;
class CQVGuiNavigable;
class CQVGuiProgressBar;
class CQVGuiRadioButton;
class CQVGuiScrollBar;
class CQVGuiSkillFlow;
class CQVGuiSlider;
class CResGFF;
struct CResGFFStruct;

// GUI events a control or panel is sent; every number may have a handler.
namespace GuiEvent {
inline constexpr std::int32_t kHighlight = 0;
inline constexpr std::int32_t kUnhighlight = 1;
inline constexpr std::int32_t kAccept = 39;
inline constexpr std::int32_t kCancel = 40;
inline constexpr std::int32_t kEvent41 = 41;
inline constexpr std::int32_t kEvent42 = 42;
inline constexpr std::int32_t kEvent43 = 43;
// The second accept key, passed through from key action 45.
inline constexpr std::int32_t kSecondAccept = 45;
inline constexpr std::int32_t kLeft = 47;
inline constexpr std::int32_t kRight = 48;
inline constexpr std::int32_t kUp = 49;
inline constexpr std::int32_t kDown = 50;
inline constexpr std::int32_t kStickUp = 61;
inline constexpr std::int32_t kStickDown = 62;
inline constexpr std::int32_t kStickLeft = 63;
inline constexpr std::int32_t kStickRight = 64;
inline constexpr std::int32_t kAltClick = 68;
inline constexpr std::int32_t kWheelAway = 500;
inline constexpr std::int32_t kWheelToward = 501;
inline constexpr std::int32_t kDoublePress = 505;
} // namespace GuiEvent

class CQVGuiControl : public CQVGuiObject {
public:
    // Flags byte.
    static constexpr std::uint8_t kHighlighted = 0x01;
    static constexpr std::uint8_t kVisible = 0x02;
    static constexpr std::uint8_t kFocusable = 0x04;
    static constexpr std::uint8_t kEnabled = 0x08;
    static constexpr std::uint8_t kPointerTransparent = 0x20;
    static constexpr std::uint8_t kTooltipShown = 0x40;

    CQVGuiControl();
    // Leaves no director pointer into the control behind.
    ~CQVGuiControl() override;

    // Shared operations.
    void OnHover(bool entering) override;
    void OnPress() override;
    void OnRelease() override;
    void OnAltRelease() override;
    CQVGuiControl* AsControl() override { return this; }

    // The control's own operations, in the order subclasses extend them.
    virtual std::int32_t GetHeight() const { return m_extent.height; }
    virtual void Draw(float timeStep) { (void)timeStep; }
    virtual void HandleInputEvent(std::int32_t event, bool pressed);
    virtual void SetHighlighted(bool highlighted);
    // The control itself when it is visible, not transparent to the pointer
    // and the point (relative to its panel) lies on it; null otherwise.
    virtual CQVGuiControl* HitTest(std::int32_t x, std::int32_t y);
    virtual CQVGuiNavigable* AsNavigable() { return nullptr; }
    virtual CQVGuiLabel* AsLabel() { return nullptr; }
    virtual CQVGuiLabelHilight* AsLabelHilight() { return nullptr; }
    virtual CQVGuiButton* AsButton() { return nullptr; }
    virtual CQVGuiButtonToggle* AsButtonToggle() { return nullptr; }
    virtual CQVGuiRadioButton* AsRadioButton() { return nullptr; }
    virtual CQVGuiSlider* AsSlider() { return nullptr; }
    virtual CQVGuiProgressBar* AsProgressBar() { return nullptr; }
    virtual CQVGuiScrollBar* AsScrollBar() { return nullptr; }
    virtual CQVGuiListBox* AsListBox() { return nullptr; }
    virtual CQVGuiSkillFlow* AsSkillFlow() { return nullptr; }
    virtual CQVGuiEditbox* AsEditbox() { return nullptr; }
    virtual void SetFocus(bool focused);
    // Enabled (the item container's bit for its items) and navigable.
    virtual bool AcceptsInput();
    virtual void OnAltPress();
    virtual void SetEnabled(bool enabled);
    virtual void RefreshFont() {}
    // 1 when the help text (or a parent's) went to the tooltip.
    virtual std::int32_t ShowHelp();
    virtual void DrawAtPoint(std::int32_t x, std::int32_t y)
    {
        (void)x;
        (void)y;
    }
    // EXTENT (applied through SetExtent), ID and Obj_ParentID.
    virtual void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct);

    // Binds the handler of an event number: a second binding replaces the
    // first, a null function removes it.
    template <typename Target>
    void SetEventHandler(std::int32_t event, Target* target, void (Target::*function)(CQVGuiControl*))
    {
        if (function == nullptr || target == nullptr) {
            SetEventHandler(event, target, std::function<void(CQVGuiControl*)>());
            return;
        }
        SetEventHandler(event, target,
                        std::function<void(CQVGuiControl*)>(
                            [target, function](CQVGuiControl* control) { (target->*function)(control); }));
    }
    void SetEventHandler(std::int32_t event, const void* target, std::function<void(CQVGuiControl*)> function);
    bool HasEventHandler(std::int32_t event) const;

    void AddChild(CQVGuiControl* child);
    std::int32_t HasChild(const CQVGuiControl* child) const;
    const std::vector<CQVGuiControl*>& GetChildren() const { return m_children; }
    // The parent, grandparent and so on: the first that accepts input.
    CQVGuiControl* GetAcceptingAncestor() const;
    CQVGuiControl* GetParent() const { return m_parent; }
    void SetParent(CQVGuiControl* parent) { m_parent = parent; }

    // The panel, or the item container (a list box) holding this control.
    CQVGuiObject* GetOwner() const { return m_owner; }
    void SetOwner(CQVGuiObject* owner) { m_owner = owner; }
    // The owner when it is a panel, or the item container's panel.
    CQVGuiPanel* GetOwnerPanel() const;
    // The owner panel's director; null without one.
    CQVGuiDirector* GetDirector() const;

    std::uint8_t GetFlags() const { return m_flags; }
    bool IsHighlighted() const { return (m_flags & kHighlighted) != 0; }
    bool IsVisible() const { return (m_flags & kVisible) != 0; }
    void SetVisible(bool visible) { SetFlag(kVisible, visible); }
    bool IsFocusable() const { return (m_flags & kFocusable) != 0; }
    void SetFocusable(bool focusable) { SetFlag(kFocusable, focusable); }
    bool IsEnabled() const { return (m_flags & kEnabled) != 0; }
    bool IsPointerTransparent() const { return (m_flags & kPointerTransparent) != 0; }
    void SetPointerTransparent(bool transparent) { SetFlag(kPointerTransparent, transparent); }
    bool IsTooltipShown() const { return (m_flags & kTooltipShown) != 0; }
    void SetTooltipShown(bool shown) { SetFlag(kTooltipShown, shown); }

    std::int32_t GetId() const { return m_id; }
    void SetId(std::int32_t id) { m_id = id; }

    std::uint32_t GetHelpStrRef() const { return m_helpStrRef; }
    void SetHelpStrRef(std::uint32_t stringRef) { m_helpStrRef = stringRef; }
    const CExoText& GetHelpText() const { return m_helpText; }
    void SetHelpText(const CExoText& text) { m_helpText = text; }
    // The key action whose bound key the help names; 0 none.
    std::int32_t GetKeyAction() const { return m_keyAction; }
    void SetKeyAction(std::int32_t action) { m_keyAction = action; }

    // The event that last found a handler and whether it was a press;
    // handlers read them to act only on presses.
    std::uint32_t GetLastEvent() const { return m_lastEvent; }
    bool GetLastPressed() const { return m_lastPressed != 0; }

    std::int8_t GetClickSound() const { return m_clickSound; }
    void SetClickSound(std::int8_t index) { m_clickSound = index; }
    std::int8_t GetFocusSound() const { return m_focusSound; }
    void SetFocusSound(std::int8_t index) { m_focusSound = index; }

    // Free for the owning panel; the library never reads it.
    std::int64_t GetUserValue() const { return m_userValue; }
    void SetUserValue(std::int64_t value) { m_userValue = value; }

protected:
    // Parent chains are walked at most this far, so that a chain a layout
    // made loop ends.
    static constexpr std::size_t kMaxAncestorSteps = 1024;

    void SetFlag(std::uint8_t flag, bool on)
    {
        m_flags = static_cast<std::uint8_t>(on ? (m_flags | flag) : (m_flags & ~flag));
    }
    // The capture step shared by the primary and alternate presses.
    void Press(std::uint32_t captureCode, bool alternate);
    // True when the director's hovered control is this one or has this one
    // as its nearest accepting ancestor.
    bool IsUnderPointer() const;

    CQVGuiControl* m_parent = nullptr;
    std::vector<CQVGuiControl*> m_children;
    std::uint32_t m_helpStrRef = 0;
    CExoText m_helpText;
    std::int32_t m_keyAction = 0;
    CQVGuiObject* m_owner = nullptr;
    std::vector<CQVGuiEventHandler> m_handlers;
    std::uint8_t m_flags = kVisible | kEnabled;
    std::uint32_t m_lastEvent = 0;
    std::uint32_t m_lastPressed = 0;
    std::int32_t m_id = -1;
    std::int8_t m_clickSound = 0;
    std::int8_t m_focusSound = 1;
    std::int64_t m_userValue = 0;
};
