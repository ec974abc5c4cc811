// The base of every screen and dialog. A panel takes its rectangle,
// background and controls from a GUI layout resource: its constructor loads
// the layout by name, binds its member controls to the layout's structs by
// tag, releases the layout (which links the controls' focus neighbours) and
// wires the controls' events to its own handlers. The GUI director lists,
// draws, updates, hit-tests and activates it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "gui/CQVGuiObject.h"
#include "resources/CResGFFList.h"
#include "resources/CResName.h"

class CQVGuiBorder;
class CQVGuiControl;
class CQVGuiDirector;
class CResGFF;

// The panel's flag word.
struct CQVGuiPanelFlags {
    // The extent is in screen pixels; when clear, hit tests and pointer
    // positions treat the panel as lying on a 640 x 480 frame centred on the
    // screen (drawing does not).
    static constexpr std::uint16_t kPositioned = 0x0001;
    static constexpr std::uint16_t kLayoutHeld = 0x0002;
    static constexpr std::uint16_t kShown = 0x0004;
    // Centred on the screen; hides the panels below and names the background.
    static constexpr std::uint16_t kFullScreen = 0x0008;
    // Not counted among the non-overlay panels.
    static constexpr std::uint16_t kOverlay = 0x0010;
    static constexpr std::uint16_t kCentredHorizontally = 0x0020;
    static constexpr std::uint16_t kCentredVertically = 0x0040;
    // Computed by the director's visibility pass; drawing needs it.
    static constexpr std::uint16_t kVisible = 0x0080;
    static constexpr std::uint16_t kRemoveAfterDraw = 0x0100;
    static constexpr std::uint16_t kRemovePending = 0x0200;
    static constexpr std::uint16_t kDeletePending = 0x0400;
    static constexpr std::uint16_t kRemovalBits = kRemovePending | kDeletePending;
    // Made on the heap and handed to the director, which deletes it when it
    // closes, and at the latest as the GUI shuts down.
    static constexpr std::uint16_t kOwnedByDirector = 0x0800;
};

// The frame that unpositioned panels and the centring bits are laid out on.
inline constexpr std::int32_t kGuiFrameWidth = 640;
inline constexpr std::int32_t kGuiFrameHeight = 480;

class CQVGuiPanel : public CQVGuiObject {
public:
    // Background names by background index, after the resolution name.
    static constexpr std::int32_t kBackgroundKinds = 5;

    explicit CQVGuiPanel(CQVGuiDirector* director);
    // Releases a held layout and leaves the director's list; never deletes
    // the controls.
    ~CQVGuiPanel() override;

    // Shared operations.
    void SetExtent(const CQVGuiExtent& extent) override;
    void SelectChild(CQVGuiControl* child, bool playSound) override;
    CQVGuiPanel* AsPanel() override { return this; }

    // The panel's own operations.
    virtual void Draw(float timeStep);
    virtual void Update(float timeStep) { (void)timeStep; }
    // Passed to the focused control.
    virtual void HandleInputEvent(std::int32_t event, bool pressed);
    // The control at the point (screen pixels), topmost first; null off the
    // panel.
    virtual CQVGuiControl* HitTest(std::int32_t x, std::int32_t y);
    virtual CQVGuiControl* GetFocusedControl() { return m_focused; }
    virtual void OnActivate();
    virtual void OnDeactivate();
    // Handlers for buttons that stand for a key: each sends its event (39,
    // 40, 41, 42, 43, pressed) to the panel's own HandleInputEvent.
    virtual void HandleControlAccept(CQVGuiControl* control);
    virtual void HandleControlCancel(CQVGuiControl* control);
    virtual void HandleControlEvent41(CQVGuiControl* control);
    virtual void HandleControlEvent42(CQVGuiControl* control);
    virtual void HandleControlEvent43(CQVGuiControl* control);
    // The resolution name of the drawing height followed by the name of the
    // background index ("1024x768back").
    virtual CExoText GetBackgroundName();
    virtual void RefreshFonts(std::int32_t argument);

    // Loads the named layout ("x" + name first on a phone-sized drawing
    // area); a missing layout leaves the panel as constructed.
    void LoadLayout(const CExoText& name);
    // The control loads the first CONTROLS struct whose TAG equals the tag;
    // with store set it goes into the controls array at its ID.
    void BindControl(CQVGuiControl* control, const CExoText& tag, bool store);
    // The held layout has a CONTROLS struct of the tag.
    bool HasControlTag(const CExoText& tag) const;
    // Lets the layout go and links every bound control's neighbours.
    void ReleaseLayout();
    void AddControl(CQVGuiControl* control);
    void BringControlToFront(CQVGuiControl* control);
    void SendControlToBack(CQVGuiControl* control);
    // Null at or past the count and for IDs without a control.
    CQVGuiControl* GetControl(std::int32_t index) const;
    std::int32_t GetControlCount() const { return static_cast<std::int32_t>(m_controls.size()); }
    const std::vector<CQVGuiControl*>& GetControls() const { return m_controls; }
    // Forgets the control (the director calls this as a control goes).
    void ForgetControl(const CQVGuiControl* control);
    void SetFocusedControl(CQVGuiControl* control, bool playSound);

    void CenterOnScreen();
    // The extent moved by the full-screen and centring bits.
    CQVGuiExtent GetScreenRect() const;
    // The director's pointer relative to the panel's top-left.
    void GetPointerPosition(std::int32_t& x, std::int32_t& y) const;
    // The fill texture of the panel's background border.
    void SetBackground(const CResName& texture);
    CQVGuiBorder& GetBorder() const { return *m_border; }
    void SetShown(bool shown);
    bool IsShown() const { return (m_flags & CQVGuiPanelFlags::kShown) != 0; }

    // Deferred removal, acted on by the director at its next safe point;
    // afterDraw waits for the next draw pass.
    void DeleteLater(bool afterDraw = false);
    void RemoveLater(bool afterDraw = false);

    static CExoText GetResolutionName(std::int32_t height);

    CQVGuiDirector* GetDirector() const { return m_director; }
    // The director is going away before the panel.
    void DetachDirector() { m_director = nullptr; }
    std::uint16_t GetFlags() const { return m_flags; }
    void SetFlags(std::uint16_t flags) { m_flags = flags; }
    void AddFlags(std::uint16_t flags) { m_flags = static_cast<std::uint16_t>(m_flags | flags); }
    void ClearFlags(std::uint16_t flags) { m_flags = static_cast<std::uint16_t>(m_flags & ~flags); }
    bool HasFlags(std::uint16_t flags) const { return (m_flags & flags) == flags; }
    std::uint32_t GetFontRefresh() const { return m_fontRefresh; }
    void SetFontRefresh(std::uint32_t refresh) { m_fontRefresh = refresh; }
    std::uint8_t GetBackgroundIndex() const { return m_backgroundIndex; }
    void SetBackgroundIndex(std::uint8_t index) { m_backgroundIndex = index; }
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    const Vector& GetColour() const { return m_colour; }
    void SetColour(const Vector& colour) { m_colour = colour; }
    std::int8_t GetOpenSound() const { return m_openSound; }
    void SetOpenSound(std::int8_t index) { m_openSound = index; }
    // The layout while it is held, with its CONTROLS list.
    const CResGFF* GetLayout() const { return m_layout.get(); }

protected:
    // The border, then the controls in array order (lowest ID first).
    void DrawContents(float timeStep);

    CQVGuiDirector* m_director = nullptr;
    std::uint32_t m_fontRefresh = 1;
    CQVGuiControl* m_focused = nullptr;
    std::vector<CQVGuiControl*> m_controls;
    std::unique_ptr<CResGFF> m_layout;
    CResGFFList m_controlsList;
    bool m_hasControlsList = false;
    std::uint16_t m_flags = CQVGuiPanelFlags::kShown | CQVGuiPanelFlags::kVisible;
    std::uint8_t m_backgroundIndex = 0;
    float m_alpha = 1.0f;
    Vector m_colour;
    std::int8_t m_openSound = -1;
    std::unique_ptr<CQVGuiBorder> m_border;
};
