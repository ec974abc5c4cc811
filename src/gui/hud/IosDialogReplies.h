// The touch list of conversation replies: one row per reply, dragged to
// scroll, tapped to choose, with a scroll bar and a pulsing hint that the
// list scrolls; the gamepad's up and down move a lit row. The conversation
// panels own one each and take the chosen row every frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "exobase/CExoArray.h"
#include "exobase/CExoText.h"
#include "gui/hud/IosLabel.h"

class CVorGUIImage;

class IosDialogReplies : public IosLabel {
public:
    static constexpr std::int32_t kTopInset = 42;
    static constexpr std::int32_t kVerticalMargin = 36;
    static constexpr std::int32_t kRowHeight = 72;
    static constexpr std::int32_t kRowInset = 30;
    static constexpr std::int32_t kTextInset = 50;
    static constexpr std::int32_t kTextTop = 10;
    static constexpr std::int32_t kTextHeight = 52;
    static constexpr std::int32_t kTextLines = 2;
    static constexpr std::int32_t kDragThreshold = 10;
    // Content that exceeds the visible height by less is not scrolled.
    static constexpr std::int32_t kMinScrollRange = 20;
    static constexpr std::int32_t kDefaultRowGap = 11;
    static constexpr std::int32_t kScrollBarWidth = 8;
    // The hint pulses twice: 1 - cos over two turns of its phase.
    static constexpr float kHintEnd = 12.564f;
    static constexpr float kHintSpeed = 4.0f;
    static constexpr float kHintBrightest = 0.75f;
    static constexpr float kHintGone = 1000.0f;

    IosDialogReplies();
    ~IosDialogReplies() override;

    // Each name (null: none) replaces the matching picture.
    void SetImages(const char* background, const char* scrollBar, const char* row, const char* litRow);
    // The rows, each text as a touch label keeps it; the hint starts again,
    // nothing is chosen, the scroll is at the top and, with a game
    // controller connected, the first row is lit.
    void SetReplies(const CExoArray<CExoText>& texts);
    // The row chosen since the last call, once; -1 when none was.
    std::int32_t TakeChosenReply();

    std::int32_t OnDrag(std::int32_t x, std::int32_t y) override;
    void OnPress() override;
    void OnRelease() override;
    void Draw(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // The geometry of the rows (content height C, visible height V, scroll
    // range R), from the extent and the row count.
    std::int32_t GetContentHeight() const;
    std::int32_t GetVisibleHeight() const { return GetExtent().height - 2 * kVerticalMargin; }
    std::int32_t GetScrollRange() const { return GetContentHeight() + kTopInset - GetVisibleHeight(); }
    bool IsScrollable() const { return GetScrollRange() >= kMinScrollRange; }
    std::int32_t GetRowCount() const { return m_replies.GetCount(); }
    const CExoText& GetReply(std::int32_t row) const { return m_replies[row]; }
    std::int32_t GetScroll() const { return m_scroll; }
    std::int32_t GetHighlightedRow() const { return m_highlighted; }
    float GetHintPhase() const { return m_hintPhase; }
    // The drag hint's alpha now; 0 once it has pulsed or when the list does
    // not scroll.
    float GetHintAlpha() const;
    // The row's top in the list's panel.
    std::int32_t GetRowTop(std::int32_t row) const;

    // Added to the scroll bar's x, its top and its width; the space between
    // rows. The owners set them directly.
    std::int32_t scrollBarX = 0;
    std::int32_t scrollBarY = 0;
    std::int32_t scrollBarExtraWidth = 0;
    std::int32_t rowGap = kDefaultRowGap;

private:
    std::int32_t Pitch() const { return rowGap + kRowHeight; }
    // The row under the point of the list's panel; -1 for none.
    std::int32_t RowAt(std::int32_t x, std::int32_t y) const;
    void ClampScroll();
    void DrawScrollBar();
    void DrawRows();
    void DrawHint();

    CExoArray<CExoText> m_replies;
    std::int32_t m_chosen = -1;
    std::int32_t m_highlighted = -1;
    std::int32_t m_pressX = 0;
    std::int32_t m_pressY = 0;
    std::int32_t m_lastY = 0;
    std::int32_t m_scroll = 0;
    float m_hintPhase = 0.0f;
    // Background, scroll bar, row, lit row.
    std::array<std::unique_ptr<CVorGUIImage>, 4> m_images;
};
