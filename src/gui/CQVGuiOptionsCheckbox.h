// The check box of every option panel: a toggle drawn as a 25-pixel square
// with its caption beside it, in the option panels' blue, their yellow when
// highlighted (the caption then pulses) and a dim blue when disabled. Its
// owner styles it from a list's prototype item or loads it from a layout.
#pragma once

#include "gui/CQVGuiButtonToggle.h"
#include "exobase/Vector.h"

class CQVGuiOptionsCheckbox : public CQVGuiButtonToggle {
public:
    static constexpr Vector kNormalColour{0.0f, 0.66f, 0.98f};
    static constexpr Vector kHighlightColour{0.98f, 1.0f, 0.0f};
    static constexpr Vector kDisabledColour{0.0f, 0.33f, 0.49f};
    // The square's side and the caption's gap from the box's left edge.
    static constexpr std::int32_t kSquareSize = 25;
    static constexpr std::int32_t kCaptionOffset = 30;

    // The four borders take the square, centred down the box's height two
    // pixels low; the caption the rest of the width beside it.
    void SetExtent(const CQVGuiExtent& extent) override;
    // The caption's colour by the state, then the toggle's drawing. A
    // disabled box keeps whatever pulsing its caption had.
    void Draw(float timeStep) override;
    // The toggle's loading, then the normal and selected borders in the
    // normal colour, the two highlighted ones in the highlight colour.
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct) override;
};
