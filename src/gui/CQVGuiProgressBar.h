// A passive bar whose fill grows with its value: load progress, experience
// and similar read-outs. The fill starts at the left (or top) edge, or,
// with start-from-left clear, ends at the right (or bottom) one. Taller
// than wide, it is vertical.
#pragma once

#include <cstdint>

#include "gui/CQVGuiBorder.h"
#include "gui/CQVGuiControl.h"

class CQVGuiProgressBar : public CQVGuiControl {
public:
    CQVGuiProgressBar();
    // The fill and the frame go before the control.
    ~CQVGuiProgressBar() override;

    // The frame takes the extent, the fill its share of the inner area.
    void SetExtent(const CQVGuiExtent& extent) override;
    // Frame, then fill.
    void Draw(float timeStep) override;
    CQVGuiProgressBar* AsProgressBar() override { return this; }
    // BORDER, PROGRESS, MAXVALUE, CURVALUE and STARTFROMLEFT, then the
    // control's fields.
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct) override;

    virtual void SetStyle(const CQVGuiExtent& extent, const CQVGuiBorderInfo& frameStyle,
                          const CQVGuiBorderInfo& fillStyle);
    virtual void CopyStyleFrom(const CQVGuiExtent& extent, const CQVGuiProgressBar& other);

    // Not negative and new, or ignored; the value is left as it is.
    void SetMaxValue(std::int32_t maximum);
    // Kept in 0..maximum.
    void SetCurrentValue(std::int32_t value);
    void SetStartFromLeft(bool fromLeft);

    std::int32_t GetMaxValue() const { return m_maxValue; }
    std::int32_t GetCurrentValue() const { return m_value; }
    bool GetStartFromLeft() const { return m_startFromLeft; }
    bool IsVertical() const { return m_extent.height > m_extent.width; }
    CQVGuiBorder& GetFrame() { return m_frame; }
    CQVGuiBorder& GetFill() { return m_fill; }
    const CQVGuiBorder& GetFill() const { return m_fill; }

private:
    void Relayout() { SetExtent(m_extent); }

    std::int32_t m_maxValue = 0;
    std::int32_t m_value = 0;
    bool m_startFromLeft = true;
    CQVGuiBorder m_frame;
    CQVGuiBorder m_fill;
};
