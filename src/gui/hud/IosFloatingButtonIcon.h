// The gamepad's button glyphs: a 48 x 48 picture of a gamepad button that a
// panel places beside one of its controls, drawn only while a game
// controller is connected, and the glyph characters of the game font that
// go in front of a caption naming the button that does its job.
#pragma once

#include "exobase/CExoText.h"
#include "gui/CQVGuiButton.h"

class CQVGuiPanel;

class IosFloatingButtonIcon : public CQVGuiButton {
public:
    static constexpr std::int32_t kSize = 48;

    // The letter ('a', 'b', 'x' or 'y') picks the picture "ios_button_" +
    // letter, the fill of both borders (any other letter: none); the icon
    // goes to (x + dx, y + dy), not focusable and disabled, and is added to
    // the panel last, so that it draws on top.
    void AttachTo(CQVGuiPanel& panel, char letter, std::int32_t x, std::int32_t y, std::int32_t dx,
                  std::int32_t dy);
    // Nothing without a game controller.
    void Draw(float timeStep) override;
};

// The text with the game font's glyph of the gamepad button in front
// (0x10 a, 0x11 b, 0x12 x, 0x13 y); any other letter adds nothing.
CExoText PrefixGamepadGlyph(const CExoText& text, char letter);
// The button's caption with the glyph in front.
void AddGamepadGlyphToCaption(CQVGuiButton& button, char letter);
