// A value 0..maximum the player sets by pressing and dragging along a
// track, by direction keys or by the game controller: the option pages'
// volumes and brightness, and list items built from a slider prototype.
// Taller than wide, it is vertical and its value grows downwards. The
// read-only slider takes no presses; key steps still move it.
#pragma once

#include <array>
#include <cstdint>

#include "gui/CQVGuiBorder.h"
#include "gui/CQVGuiImage.h"
#include "gui/CQVGuiNavigable.h"

class CQVGuiSlider : public CQVGuiNavigable {
public:
    // Where a point lies against the thumb (GetZoneAt).
    static constexpr std::int32_t kZoneNone = 0;
    static constexpr std::int32_t kZoneThumb = 1;
    static constexpr std::int32_t kZoneBefore = 2;
    static constexpr std::int32_t kZoneAfter = 3;

    CQVGuiSlider();
    ~CQVGuiSlider() override;

    // Both borders take the extent; the thumb is placed by the value.
    void SetExtent(const CQVGuiExtent& extent) override;
    // The thumb follows the finger: every move presses again.
    std::int32_t OnDrag(std::int32_t x, std::int32_t y) override;
    // A press before or after the thumb steps by one; inside the track the
    // value jumps to the point, silently. Disabled, nothing is captured.
    void OnPress() override;
    // The highlight border while highlighted and enabled, then the thumb.
    void Draw(float timeStep) override;
    // Steps on the direction events of its axis and on 500 and 501, with
    // the change sound; a disabled slider ignores every event.
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    CQVGuiSlider* AsSlider() override { return this; }
    // BORDER, HILIGHT, THUMB, MAXVALUE and CURVALUE, then MOVETO and the
    // control's fields.
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct) override;

    virtual void SetStyle(const CQVGuiExtent& extent, const CQVGuiBorderInfo& borderStyle,
                          const CQVGuiBorderInfo& hilightStyle, const CResName& thumbImage);
    virtual void CopyStyleFrom(const CQVGuiExtent& extent, const CQVGuiSlider& other);

    // The zone of a point in panel coordinates.
    std::int32_t GetZoneAt(std::int32_t x, std::int32_t y) const;
    // The value kept in 0..maximum, without sound or event.
    void SetValue(std::int32_t value);
    // Not negative and new, or ignored.
    void SetMaxValue(std::int32_t maximum);

    std::int32_t GetValue() const { return m_value; }
    std::int32_t GetMaxValue() const { return m_maxValue; }
    std::int32_t GetPressZone() const { return m_pressZone; }
    std::int32_t GetChangeSound() const { return m_changeSound; }
    void SetChangeSound(std::int32_t index) { m_changeSound = index; }
    bool IsVertical() const { return m_extent.height > m_extent.width; }
    CQVGuiBorder& GetBorder() { return m_border; }
    CQVGuiBorder& GetHilightBorder() { return m_hilight; }
    CQVGuiImage& GetThumb() { return m_thumb; }
    const CQVGuiImage& GetThumb() const { return m_thumb; }

private:
    void Relayout() { SetExtent(m_extent); }
    void Step(bool up);

    std::int32_t m_pressZone = kZoneNone;
    std::int32_t m_maxValue = 0;
    std::int32_t m_value = 0;
    std::int32_t m_changeSound = 1;
    // The thumb picture's width and height when the thumb was last placed.
    std::array<std::int32_t, 2> m_placedPictureSize{};
    CQVGuiBorder m_border;
    CQVGuiBorder m_hilight;
    CQVGuiImage m_thumb;
};

class CQVGuiSliderReadOnly : public CQVGuiSlider {
public:
    void OnPress() override {}
};
