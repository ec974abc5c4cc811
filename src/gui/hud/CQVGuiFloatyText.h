// A floating text of the heads-up display: a combat number or a short notice
// over an object, outlined in black, fading as its time runs out. Texts over
// the same object stack: each new one pushes the older ones up a line and a
// sixth pushes the oldest out. Over a creature a text follows the creature's
// top on the screen, and hides while it is behind the camera.
#pragma once

#include <cstdint>

#include "game/CGameObject.h"
#include "gui/hud/CQVGuiBlackenedLabel.h"

class CQVGuiFloatyText : public CQVGuiBlackenedLabel {
public:
    static constexpr std::int32_t kWidth = 200;
    static constexpr std::int32_t kRise = 32;
    static constexpr std::uint8_t kMaxStack = 5;
    static constexpr const char* kFont = "fnt_d16x16";
    // The line's height when the font cannot be measured.
    static constexpr std::int32_t kNominalLineHeight = 16;
    // Centred both ways.
    static constexpr std::uint8_t kAlignment = 18;

    // Where an object stands on the GUI's screen this frame.
    struct Sight {
        bool known = false;
        bool creature = false;
        bool inFront = false;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    CQVGuiFloatyText(::ObjectId object, const CExoText& text, const Vector& colour, float seconds);
    ~CQVGuiFloatyText() override = default;

    // Placed above where the object is first seen; a creature's point is
    // remembered for the moves that follow.
    void PlaceOver(const Sight& sight);
    // Counts the time down: false once it has run out. Over a creature in
    // front of the camera the text moves with it and shows, behind it the
    // text hides; the text fades with the time left.
    bool Update(float timeStep, const Sight& sight);
    void MoveUp(std::int32_t pixels);
    // The font's line height.
    std::int32_t LineHeight() const;

    float SecondsLeft = 0.0f;
    float Duration = 0.0f;
    ::ObjectId ObjectId = kInvalidObjectId;
    std::uint8_t StackCount = 1;
    std::int16_t LastScreenX = 0;
    std::int16_t LastScreenY = 0;
};
