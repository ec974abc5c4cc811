// A text on a border that never takes focus: captions, headings, values and
// the tooltip's box. Its style comes from the layout's TEXT and BORDER
// structs or is copied from another label, so that panels can make labels
// at run time that look like a layout's.
#pragma once

#include "gui/CQVGuiBorder.h"
#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiText.h"

// The caption colours every control shares: a disabled control's text and a
// highlighted button's caption.
const Vector& GetGuiDisabledTextColour();
const Vector& GetGuiHighlightTextColour();

class CQVGuiLabel : public CQVGuiControl {
public:
    CQVGuiLabel();

    // The border takes the extent, the text the border's inner rectangle.
    void SetExtent(const CQVGuiExtent& extent) override;
    // The border, then the text.
    void Draw(float timeStep) override;
    CQVGuiLabel* AsLabel() override { return this; }
    // Enabled restores the text's own colour; disabled greys it.
    void SetEnabled(bool enabled) override;
    void RefreshFont() override;
    // TEXT, BORDER, then the control's fields, which apply the extent.
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct) override;

    virtual void SetStyle(const CQVGuiExtent& extent, const CQVGuiTextInfo& textStyle,
                          const CQVGuiBorderInfo& borderStyle, float fontScale);
    virtual void CopyStyleFrom(const CQVGuiExtent& extent, const CQVGuiLabel& other, float fontScale);

    CQVGuiBorder& GetBorder() { return m_border; }
    const CQVGuiBorder& GetBorder() const { return m_border; }
    CQVGuiText& GetText() { return m_text; }
    const CQVGuiText& GetText() const { return m_text; }

protected:
    CQVGuiBorder m_border;
    CQVGuiText m_text;
};
