// The client's options as read from the settings file's "Game Options",
// "Graphics Options" and "Sound Options" sections.
#pragma once

#include <cstdint>

class CQVClientOptions {
public:
    // Bit 5 of the second flag byte: the touch drag keeps running after the
    // finger lifts.
    static constexpr std::uint8_t kAutoRunBit = 1u << 5;
    // Bit 0 of the same byte: "Auto Level Up NPCs", companions level up by
    // themselves when their experience allows.
    static constexpr std::uint8_t kAutoLevelUpBit = 1u << 0;

    bool IsAutoRunOn() const { return (m_flags2 & kAutoRunBit) != 0; }
    void SetAutoRun(bool on);
    bool IsAutoLevelUpOn() const { return (m_flags2 & kAutoLevelUpBit) != 0; }
    void SetAutoLevelUp(bool on);

    // The game options' flag word. Its bits 11-15 are the "Autopause
    // Options": the game pauses itself at the end of a combat round (11),
    // when an enemy (12) or a mine (13) comes into sight, when a party member
    // is killed (14) and when the action menu opens (15).
    static constexpr std::uint16_t kAutoPauseEndOfRoundBit = 1u << 11;
    // Bit 10, "Enable Tooltips": a control's help shows after the pointer
    // rests on it for the tooltip delay.
    static constexpr std::uint16_t kEnableTooltipsBit = 1u << 10;
    std::uint16_t gameFlags = 0;
    bool IsGameFlagOn(std::uint32_t mask) const { return (gameFlags & mask) != 0; }

    // The camera: 5 is the free-look camera.
    static constexpr std::uint8_t kCameraFreeLook = 5;
    std::uint8_t cameraMode = 0;
    // The gore setting: 0 shows placeables' low-gore models.
    std::uint8_t gore = 2;
    // The difficulty the player chose: a row of "difficultyopt".
    std::uint8_t difficulty = 0;

    // Seconds the pointer rests on a control before its help shows.
    float tooltipDelay = 1.0f;
    // "Use Small Fonts": 1 small, 2 large; the GUI picks font names by it.
    std::uint8_t fontSize = 2;

    std::int32_t reverseMouseButtons = 0;
    float gamma[2] = {1.0f, 1.0f};
    std::uint8_t movieVolume = 100;
    // The console's "infiniteuses" switch: using an item costs nothing.
    std::int32_t infiniteUses = 0;

private:
    std::uint8_t m_flags2 = 0;
};
