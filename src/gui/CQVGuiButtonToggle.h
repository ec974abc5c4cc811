// A check button: every accept flips its selected state, and it draws one
// of four borders by selected and highlighted. The option pages use it for
// their on/off settings; a list box builds toggle items from its prototype.
// Its click is GUI sound 3.
#pragma once

#include <cstdint>

#include "gui/CQVGuiButton.h"

class CQVGuiButtonToggle : public CQVGuiButton {
public:
    CQVGuiButtonToggle();
    // The two added borders go before the button.
    ~CQVGuiButtonToggle() override;

    // All four borders take the extent; the caption the overlap of their
    // inner rectangles.
    void SetExtent(const CQVGuiExtent& extent) override;
    void Draw(float timeStep) override;
    // A pressed toggle event flips the state first, so the bound handler
    // sees the new one; then the button's handling.
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    CQVGuiButtonToggle* AsButtonToggle() override { return this; }
    // SELECTED, HILIGHTSELECTED and ISSELECTED, then the button's fields.
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct) override;

    virtual void SetToggleStyle(const CQVGuiExtent& extent, const CQVGuiTextInfo& textStyle,
                                const CQVGuiBorderInfo& borderStyle, const CQVGuiBorderInfo& hilightStyle,
                                const CQVGuiBorderInfo& selectedStyle, const CQVGuiBorderInfo& hilightSelectedStyle);
    virtual void CopyToggleStyleFrom(const CQVGuiExtent& extent, const CQVGuiButtonToggle& other);

    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    std::int32_t GetToggleEvent() const { return m_toggleEvent; }
    void SetToggleEvent(std::int32_t event) { m_toggleEvent = event; }
    CQVGuiBorder& GetSelectedBorder() { return m_selectedBorder; }
    CQVGuiBorder& GetHilightSelectedBorder() { return m_hilightSelectedBorder; }

private:
    CQVGuiExtent CaptionExtent() const;

    std::int32_t m_toggleEvent = GuiEvent::kAccept;
    bool m_selected = false;
    CQVGuiBorder m_selectedBorder;
    CQVGuiBorder m_hilightSelectedBorder;
};
