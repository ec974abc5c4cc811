// A scroll position shown as a frame with a thumb: the thumb's length is
// the visible share of the content, its place the current value. It takes
// no pointer input of its own; every list box embeds one and keeps its
// values in step as it scrolls, and a panel may load one as a control of
// its own. Taller than wide, it is vertical.
#pragma once

#include <cstdint>

#include "gui/CQVGuiBorder.h"
#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiImage.h"

class CQVGuiScrollBar : public CQVGuiControl {
public:
    CQVGuiScrollBar();
    // The direction image, the thumb and the frame go before the control.
    ~CQVGuiScrollBar() override;

    // Places the end spaces, the frame and the thumb.
    void SetExtent(const CQVGuiExtent& extent) override;
    // Frame, then the thumb at half alpha; nothing in draw mode 1.
    void Draw(float timeStep) override;
    CQVGuiScrollBar* AsScrollBar() override { return this; }
    // BORDER, DIR, THUMB, MAXVALUE, CURVALUE, VISIBLEVALUE and DRAWMODE,
    // then the control's fields.
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct) override;

    virtual void SetStyle(const CQVGuiExtent& extent, const CQVGuiBorderInfo& frameStyle,
                          const CResName& directionImage, const CResName& thumbImage);
    virtual void CopyStyleFrom(const CQVGuiExtent& extent, const CQVGuiScrollBar& other);

    // The value clamped to 0..maximum, then laid out again.
    void SetCurrentValue(std::int32_t value);
    // What a list box does as it scrolls: the three values as they are,
    // then the layout at the bar's own extent.
    void SetValues(std::int32_t maximum, std::int32_t value, std::int32_t visible);

    std::int32_t GetMaxValue() const { return m_maxValue; }
    std::int32_t GetCurrentValue() const { return m_value; }
    std::int32_t GetVisibleValue() const { return m_visibleValue; }
    bool GetDrawMode() const { return m_drawMode; }
    void SetDrawMode(bool hidden) { m_drawMode = hidden; }
    bool IsVertical() const { return m_extent.height > m_extent.width; }

    CQVGuiBorder& GetFrame() { return m_frame; }
    const CQVGuiBorder& GetFrame() const { return m_frame; }
    CQVGuiImage& GetThumb() { return m_thumb; }
    const CQVGuiImage& GetThumb() const { return m_thumb; }
    const CQVGuiImage& GetDirectionImage() const { return m_direction; }

private:
    void Relayout() { SetExtent(m_extent); }

    std::int32_t m_maxValue = 0;
    std::int32_t m_value = 0;
    std::int32_t m_visibleValue = 0;
    bool m_drawMode = false;
    CQVGuiBorder m_frame;
    CQVGuiImage m_thumb;
    CQVGuiImage m_direction;
};
