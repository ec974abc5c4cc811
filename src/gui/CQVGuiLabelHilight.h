// A label with a second border shown while it is highlighted: list entries
// and the rows a panel highlights itself.
#pragma once

#include "gui/CQVGuiLabel.h"

class CQVGuiLabelHilight : public CQVGuiLabel {
public:
    // Both borders take the extent; the text the overlap of their inner
    // rectangles.
    void SetExtent(const CQVGuiExtent& extent) override;
    // The highlight border while highlighted, else the normal one; then the
    // text.
    void Draw(float timeStep) override;
    CQVGuiLabelHilight* AsLabelHilight() override { return this; }
    // HILIGHT, then everything a label reads.
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct) override;

    virtual void SetStyle(const CQVGuiExtent& extent, const CQVGuiTextInfo& textStyle,
                          const CQVGuiBorderInfo& borderStyle, const CQVGuiBorderInfo& hilightStyle);
    virtual void CopyStyleFrom(const CQVGuiExtent& extent, const CQVGuiLabelHilight& other);
    using CQVGuiLabel::CopyStyleFrom;
    using CQVGuiLabel::SetStyle;

    CQVGuiBorder& GetHilightBorder() { return m_hilight; }
    const CQVGuiBorder& GetHilightBorder() const { return m_hilight; }

private:
    CQVGuiBorder m_hilight;
};
