// One action column of the heads-up display: a frame, the icon of the one
// action it shows, and two expanders that open the touch action menu. The
// display binds six for the leader's own actions ("ACTION"), the target's
// box three for the target's ("TARGET"); both show an entry of their lists
// in it every drawn frame, and a run of the action flashes the icon.
#pragma once

#include <cstdint>

#include "gui/CQVGuiButton.h"
#include "resources/CResName.h"

struct CQVCActionMenuEntry;
class CQVGuiMainInterface;

class CQVGuiActionColumn {
public:
    // The user value of target column n is n + this, so that one handler
    // tells the two kinds apart.
    static constexpr std::int32_t kFirstTargetColumn = 4;
    // The two halves of a run's flash, each this long.
    static constexpr float kFlashHalfSeconds = 0.1f;
    static constexpr std::uint8_t kFlashHalves = 2;

    CQVGuiActionColumn();

    // Binds "BTN_%s%d", "LBL_%s%d", "BTN_%sUP%d" and "BTN_%sDOWN%d" with
    // "TARGET" or "ACTION" and the index from the display's layout (own
    // columns into its control array), places the expanders, gives the
    // buttons their fills, help texts and the display's handlers.
    void Bind(CQVGuiMainInterface& hud, std::int32_t index, bool isTarget);

    // Shows nothing: the icon's fills go with the flash, the frame is half
    // clear and the expanders hidden (showArrows keeps them).
    void SetEmpty(bool empty, bool showArrows);
    // Shows the entry of a list of count entries: the frame whole, both
    // expanders for more than one, the icon at full strength when usable.
    void ShowEntry(const CQVCActionMenuEntry& entry, std::size_t count, bool usable);
    // Starts the flash of a run.
    void Flash();
    // Advances the flash by the frame time.
    void AdvanceFlash(float timeStep);
    // Picked with the gamepad: the frame shows "ios_self_box2" in place of
    // its own fill ("ios_self_box" for own columns, the target's style for
    // the box's).
    void SetMarked(bool marked);
    void SetFrameFill(const CResName& fill);

    // Any of the four is highlighted.
    bool IsHighlighted() const;
    bool Holds(const CQVGuiControl* control) const;
    // The target box's drawing and hit test, in the box's coordinates: the
    // frame, the expanders and the icon.
    void Draw(float timeStep);
    CQVGuiControl* HitTest(std::int32_t x, std::int32_t y);
    // Every button moves by the offset.
    void Move(std::int32_t dx, std::int32_t dy);

    CQVGuiButton& GetMainButton() { return m_main; }
    const CQVGuiButton& GetMainButton() const { return m_main; }
    CQVGuiButton& GetIcon() { return m_icon; }
    const CQVGuiButton& GetIcon() const { return m_icon; }
    CQVGuiButton& GetUpExpander() { return m_up; }
    const CQVGuiButton& GetUpExpander() const { return m_up; }
    CQVGuiButton& GetDownExpander() { return m_down; }
    const CQVGuiButton& GetDownExpander() const { return m_down; }

    float FlashSeconds = 0.0f;
    std::uint8_t FlashCount = 0;
    std::int32_t IsTarget = 0;
    std::uint8_t Marked = 0;
    std::uint8_t Empty = 1;

private:
    void SetIconAlpha(float alpha);
    void SetFrameAlpha(float alpha);
    void SetIconFill(const CResName& icon);

    CResName m_frameFill;
    CQVGuiButton m_main;
    CQVGuiButton m_icon;
    CQVGuiButton m_up;
    CQVGuiButton m_down;
};
