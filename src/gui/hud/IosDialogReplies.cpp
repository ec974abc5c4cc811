/*
 * Lets the player scroll a column of replies and pick one by touch or by the up and down events.
 * SetReplies starts a fresh list; OnPress lights the row under the finger, OnDrag scrolls and puts
 * the light out once the finger has moved too far, and OnRelease turns the lit row into the
 * choice. The owner collects that choice with TakeChosenReply. m_scroll is zero at the top and
 * negative further down, and is clamped after a drag or a key moves it.
 */
#include "gui/hud/IosDialogReplies.h"

#include <algorithm>
#include <cmath>

#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiPanel.h"
#include "platform/DeviceServices.h"
#include "render/gui/CVorGUIImage.h"
#include "render/gui/GUIDraw.h"

namespace {

constexpr const char* kDefaultImages[] = {"ipho_responsebg", "ipho_scrollbar", "ipho_resup", "ipho_resdown"};
constexpr const char* kHintImage = "ios_touch_cursor";
constexpr std::int32_t kHintSize = 160;
// The scroll bar's track: from 46 below the list's top, 90 shorter than it,
// and 15 in from its right edge.
constexpr std::int32_t kScrollTrackTop = 46;
constexpr std::int32_t kScrollTrackShorter = 90;
constexpr std::int32_t kScrollBarFromRight = 15;
constexpr std::int32_t kChooseSound = 0;

// This order is shared by kDefaultImages and the names array in SetImages, so the three change
// together.
enum ImageSlot : std::size_t { kBackground, kScrollBar, kRow, kLitRow };

const Vector kUntinted{kNoColour, kNoColour, kNoColour};

void DrawStretched(CVorGUIImage* image, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   float alpha)
{
    if (image != nullptr)
        image->DrawPixels(x, y, width, height, 0, kUntinted, 0.0f, alpha);
}

// Made at the first list's first draw and shared by every list for the rest
// of the run.
CVorGUIImage* HintImage()
{
    static CVorGUIImage* const image = CVorGUIImage::New(kHintImage).release();
    return image;
}

} // namespace

IosDialogReplies::IosDialogReplies()
{
    SetImages(kDefaultImages[kBackground], kDefaultImages[kScrollBar], kDefaultImages[kRow], kDefaultImages[kLitRow]);
}

IosDialogReplies::~IosDialogReplies() = default;

void IosDialogReplies::SetImages(const char* background, const char* scrollBar, const char* row, const char* litRow)
{
    const char* const names[] = {background, scrollBar, row, litRow};
    for (std::size_t slot = 0; slot < m_images.size(); ++slot)
        m_images[slot] = names[slot] != nullptr ? CVorGUIImage::New(names[slot]) : nullptr;
}

void IosDialogReplies::SetReplies(const CExoArray<CExoText>& texts)
{
    m_hintPhase = 0.0f;
    m_chosen = -1;
    // With a game controller the first row starts lit, so there is a row to move from; otherwise
    // none is lit until a press or a key.
    m_highlighted = Zel::IsGameControllerConnected() ? 0 : -1;
    m_replies.RemoveAll();
    for (int row = 0; row < texts.GetCount(); ++row)
        m_replies.Add(ConvertTouchText(texts[row], AreLineFeedsSpaces()));
    m_scroll = 0;
}

std::int32_t IosDialogReplies::TakeChosenReply()
{
    if (m_chosen < 0)
        return -1;
    const std::int32_t row = m_chosen;
    // Taking the choice clears it, so one tap is reported once.
    m_chosen = -1;
    m_highlighted = -1;
    return row;
}

std::int32_t IosDialogReplies::GetContentHeight() const
{
    return Pitch() * GetRowCount() - kVerticalMargin;
}

std::int32_t IosDialogReplies::GetRowTop(std::int32_t row) const
{
    return GetExtent().top + kTopInset + m_scroll + row * Pitch();
}

float IosDialogReplies::GetHintAlpha() const
{
    if (m_hintPhase >= kHintEnd || !IsScrollable())
        return 0.0f;
    // One soft swell: phase 0 gives 0, pi gives kHintBrightest and two pi gives 0 again.
    return (1.0f - std::cos(m_hintPhase)) * 0.5f * kHintBrightest;
}

std::int32_t IosDialogReplies::RowAt(std::int32_t x, std::int32_t y) const
{
    const CQVGuiExtent& extent = GetExtent();
    if (x < extent.left + kRowInset || x > extent.left + extent.width - kRowInset)
        return -1;
    for (std::int32_t row = 0; row < GetRowCount(); ++row) {
        const std::int32_t top = GetRowTop(row);
        if (y >= top && y < top + kRowHeight)
            return row;
    }
    return -1;
}

void IosDialogReplies::ClampScroll()
{
    // The range is raised to 0 first because std::clamp needs a lower bound that is not above the
    // upper: a range of 120 allows -120 to 0, and a range of -40 allows just 0.
    m_scroll = std::clamp(m_scroll, -std::max(GetScrollRange(), 0), 0);
}

void IosDialogReplies::OnPress()
{
    CQVGuiPanel* const panel = GetOwnerPanel();
    CQVGuiDirector* const director = GetDirector();
    if (panel == nullptr || director == nullptr)
        return;
    std::int32_t x = 0;
    std::int32_t y = 0;
    panel->GetPointerPosition(x, y);
    m_pressX = x;
    m_pressY = y;
    m_lastY = y;
    if (const std::int32_t row = RowAt(x, y); row >= 0)
        m_highlighted = row;
    // Capture keeps the drag and the release coming here when the finger leaves the list, and
    // makes HandleInputEvent ignore up and down meanwhile.
    director->SetCapture(this, CQVGuiDirector::kCapturePrimary);
}

std::int32_t IosDialogReplies::OnDrag(std::int32_t screenX, std::int32_t screenY)
{
    (void)screenX;
    (void)screenY;
    CQVGuiPanel* const panel = GetOwnerPanel();
    if (panel == nullptr)
        return 1;
    std::int32_t x = 0;
    std::int32_t y = 0;
    panel->GetPointerPosition(x, y);
    const std::int32_t dy = y - m_lastY;
    m_lastY = y;
    // Measured from where the press began and not from the last drag, so many small steps add up.
    // With the light out, the release chooses nothing.
    if (std::abs(y - m_pressY) > kDragThreshold)
        m_highlighted = -1;
    if (IsScrollable()) {
        const std::int32_t before = m_scroll;
        m_scroll += dy;
        ClampScroll();
        if (m_scroll != before)
            m_hintPhase = kHintGone;
    }
    return 1;
}

void IosDialogReplies::OnRelease()
{
    m_chosen = m_highlighted;
    CQVGuiDirector* const director = GetDirector();
    if (director == nullptr)
        return;
    if (m_chosen >= 0)
        director->PlayGuiSound(kChooseSound);
    director->ReleaseCapture(this);
}

void IosDialogReplies::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (!pressed || (event != GuiEvent::kUp && event != GuiEvent::kDown) || GetRowCount() == 0)
        return;
    const CQVGuiDirector* const director = GetDirector();
    if (director != nullptr && director->GetCapturedControl() != nullptr &&
        director->GetCaptureCode() == CQVGuiDirector::kCapturePrimary)
        return;
    // Holds at both ends without wrapping: from -1, up and down both give row 0. An empty list has
    // returned above, so the upper bound is not negative.
    m_highlighted = std::clamp(m_highlighted + (event == GuiEvent::kUp ? -1 : 1), 0, GetRowCount() - 1);
    const std::int32_t bandTop = GetExtent().top + kTopInset;
    const std::int32_t top = GetRowTop(m_highlighted);
    // Brings a row below the band up until its lower edge meets the band's: with a visible height
    // of 300, rows of 80 and a pitch of 90, row 4 needs 300 - 80 - 360 = -140.
    if (top + kRowHeight > bandTop + GetVisibleHeight())
        m_scroll = GetVisibleHeight() - kRowHeight - m_highlighted * Pitch();
    else if (top < bandTop)
        m_scroll = -m_highlighted * Pitch();
    ClampScroll();
}

void IosDialogReplies::Draw(float timeStep)
{
    m_hintPhase = std::min(m_hintPhase + kHintSpeed * timeStep, kHintEnd);
    const CQVGuiExtent& extent = GetExtent();
    DrawStretched(m_images[kBackground].get(), extent.left, extent.top, extent.width, extent.height, 1.0f);
    DrawScrollBar();
    DrawRows();
    DrawHint();
}

void IosDialogReplies::DrawScrollBar()
{
    const CQVGuiExtent& extent = GetExtent();
    const std::int32_t track = extent.height - kScrollTrackShorter;
    const std::int32_t range = GetScrollRange();
    const bool scrollable = IsScrollable();
    // The bar's length is the visible share of the track: a track of 210 and a ratio of 0.5 give
    // 105, and at full scroll it starts 105 down and ends at the track's end. A list that does not
    // scroll fills the track and skips the division by the range.
    const float ratio =
        scrollable ? std::min(1.0f, static_cast<float>(GetVisibleHeight()) / static_cast<float>(GetContentHeight() + kTopInset))
                   : 1.0f;
    const float along = scrollable ? static_cast<float>(-m_scroll) / static_cast<float>(range) : 0.0f;
    const auto top = static_cast<std::int32_t>(static_cast<float>(extent.top + scrollBarY + kScrollTrackTop) +
                                               along * (1.0f - ratio) * static_cast<float>(track));
    DrawStretched(m_images[kScrollBar].get(), extent.left + extent.width + scrollBarX - kScrollBarFromRight, top,
                  kScrollBarWidth + scrollBarExtraWidth, static_cast<std::int32_t>(ratio * static_cast<float>(track)),
                  1.0f);
}

void IosDialogReplies::DrawRows()
{
    const CQVGuiExtent& extent = GetExtent();
    const std::int32_t bandTop = extent.top + kTopInset;
    if (GetRowCount() == 0 ||
        !PushGUIClipRect(extent.left, bandTop, extent.width, GetVisibleHeight(), kUntinted, false, 1.0f))
        return;
    for (std::int32_t row = 0; row < GetRowCount(); ++row) {
        // Positions inside the clip rectangle count from its corner, so the band's top is taken
        // off and extent.left is not added below.
        const std::int32_t top = GetRowTop(row) - bandTop;
        if (top + kRowHeight < 0 || top > GetVisibleHeight())
            continue;
        CVorGUIImage* const image = m_images[row == m_highlighted ? kLitRow : kRow].get();
        DrawStretched(image, kRowInset, top, extent.width - 2 * kRowInset, kRowHeight, 1.0f);
        DrawTextInBox(m_replies[row], kTextInset, top + kTextTop, extent.width - 2 * kTextInset, kTextHeight,
                      kTextLines);
    }
    // Batched quads are flushed while the clip is still in force; after the pop they would be
    // drawn without it.
    FlushGUIQuadBatch(GetGUIBatchAlpha());
    PopGUIClipRect();
}

void IosDialogReplies::DrawHint()
{
    const float alpha = GetHintAlpha();
    if (alpha <= 0.0f)
        return;
    const CQVGuiExtent& extent = GetExtent();
    DrawStretched(HintImage(), extent.left + extent.width / 2 - kHintSize / 2,
                  extent.top + extent.height / 2 - kHintSize / 2, kHintSize, kHintSize, alpha);
}
