/*
 * Lays out, scrolls and draws a column of controls, owned or borrowed, and turns keys, wheel,
 * presses and drags into selection or scrolling. New items, extents or padding set kMeasure and
 * call Relayout, which leads to one of three layouts: rows of one height, rows of their own
 * heights, or a single item taller than the view that moves by text lines. The scroll position
 * lives in m_firstVisible, or in m_linePosition for the tall item, and the layouts pass it on to
 * the scroll bar. Item extents are relative to m_inner.
 */
#include "gui/CQVGuiListBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "exobase/CExoInput.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiButtonToggle.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiLabelHilight.h"
#include "gui/CQVGuiPanel.h"
#include "gui/CQVGuiSlider.h"
#include "gui/GuiLayout.h"
#include "gui/GuiValueRange.h"
#include "platform/DisplayMetrics.h"
#include "render/gui/DebugText.h"
#include "render/gui/GUIDraw.h"

namespace {

constexpr std::int32_t kPhonePadding = 6;
constexpr std::int32_t kMaxPadding = 255;
constexpr std::int32_t kDragThreshold = 2;
constexpr std::int32_t kPhoneDragThreshold = 4;
// Added before truncating, this rounds a part line up and leaves a whole count alone: 14.2 becomes
// 15.1999 and so 15, while 15.0 becomes 15.9999 and stays 15.
constexpr float kTallPositionRounding = 0.9999f;

// The touch hint: lists made early in a run show it longer and stronger.
constexpr const char* kTouchHintImage = "ios_touch_cursor";
constexpr std::int32_t kFewListBoxes = 10;
constexpr float kLongHintSeconds = 3.0f;
constexpr float kShortHintSeconds = 2.0f;
constexpr float kStrongHintAlpha = 0.5f;
constexpr float kWeakHintAlpha = 0.35f;
constexpr float kHintPulseRate = 3.141f;
constexpr std::int32_t kLargestHint = 238;

// Prototype item kinds.
enum : std::int32_t {
    kProtoLabel = 4,
    kProtoLabelHilight = 5,
    kProtoButton = 6,
    kProtoToggle = 7,
    kProtoSlider = 8,
};

std::int32_t g_listBoxesMade = 0;
// The hint's side: the smallest list that has shown it, for the whole run.
std::int32_t g_hintSide = kLargestHint;

// An unknown type gives null, on which LoadFromLayout keeps the prototype it already has.
std::unique_ptr<CQVGuiControl> MakePrototype(std::int32_t type)
{
    switch (type) {
    case kProtoLabel:
        return std::make_unique<CQVGuiLabel>();
    case kProtoLabelHilight:
        return std::make_unique<CQVGuiLabelHilight>();
    case kProtoButton:
        return std::make_unique<CQVGuiButton>();
    case kProtoToggle: {
        auto toggle = std::make_unique<CQVGuiButtonToggle>();
        toggle->SetToggleEvent(GuiEvent::kAccept);
        toggle->SetClickSound(3);
        toggle->SetSelected(false);
        return toggle;
    }
    case kProtoSlider:
        return std::make_unique<CQVGuiSlider>();
    default:
        return nullptr;
    }
}

} // namespace

// The hint picture starts with an empty rectangle because DrawTouchHint sizes and centres it on
// each draw.
CQVGuiListBox::CQVGuiListBox()
{
    m_scrollBar.SetOwner(this);
    SetPlainPicture(m_touchHint, {0, 0, 0, 0}, CResName(kTouchHintImage));
    ++g_listBoxesMade;
}

// Owned items are deleted here, and borrowed ones, which live on, stop naming this list as their
// owner.
CQVGuiListBox::~CQVGuiListBox()
{
    m_prototype.reset();
    ClearItems();
}

// True when not even one row with its padding fits, which is when Relayout finds 0 rows per page:
// in a view 100 high, an item of 300 with padding 6 needs 306. It rests on m_itemHeight, so it is
// current only once the items are measured.
bool CQVGuiListBox::IsTallItemMode() const
{
    return !m_items.empty() && (m_listFlags & kVariableRows) == 0 &&
           static_cast<std::int64_t>(m_itemHeight) + m_padding > m_inner.height;
}

void CQVGuiListBox::SetExtent(const CQVGuiExtent& extent)
{
    CQVGuiControl::SetExtent(extent);
    const std::int32_t barWidth = m_scrollBar.GetExtent().width;
    const bool left = (m_listFlags & kScrollBarLeft) != 0;
    m_frame.SetExtent({left ? extent.left + barWidth : extent.left, extent.top, extent.width - barWidth,
                       extent.height});
    m_inner = m_frame.GetInnerExtent();
    // PlaceScrollBar narrows the bar to the list's width, so a width of 0 would wipe out the bar's
    // own width and leave none for the next extent.
    if (extent.width != 0)
        PlaceScrollBar();
    // A new height changes how many rows fit. Measuring again also takes the view back to the
    // first row, unless the selection is being kept in view.
    m_listFlags |= kMeasure;
    Relayout();
}

void CQVGuiListBox::PlaceScrollBar()
{
    const std::int32_t width = std::min(m_extent.width, m_scrollBar.GetExtent().width);
    const bool left = (m_listFlags & kScrollBarLeft) != 0;
    m_scrollBar.SetExtent({left ? m_extent.left : m_extent.left + m_extent.width - width, m_extent.top, width,
                           m_extent.height});
}

// Does nothing while the list has no width. Without relayout only the bar changes, and the frame
// keeps its old rectangle until the next SetExtent.
void CQVGuiListBox::SetScrollBarWidth(std::int32_t width, bool relayout)
{
    if (m_extent.width == 0)
        return;
    const std::int32_t taken = std::min(m_extent.width, width);
    const bool left = (m_listFlags & kScrollBarLeft) != 0;
    m_scrollBar.SetExtent({left ? m_extent.left : m_extent.left + m_extent.width - taken, m_extent.top, taken,
                           m_extent.height});
    if (relayout)
        SetExtent(m_extent);
}

void CQVGuiListBox::SetStyle(const CQVGuiExtent& extent, const CQVGuiBorderInfo& frameStyle, std::int32_t padding)
{
    CQVGuiControl::SetExtent(extent);
    const std::int32_t barWidth = m_scrollBar.GetExtent().width;
    const bool left = (m_listFlags & kScrollBarLeft) != 0;
    m_frame.SetStyle({left ? extent.left + barWidth : extent.left, extent.top, extent.width - barWidth,
                      extent.height},
                     frameStyle);
    m_inner = m_frame.GetInnerExtent();
    SetPadding(padding);
}

void CQVGuiListBox::CopyStyleFrom(const CQVGuiExtent& extent, const CQVGuiListBox& other)
{
    SetStyle(extent, other.m_frame.GetStyle(), other.m_padding);
    m_scrollBar.CopyStyleFrom(other.m_scrollBar.GetExtent(), other.m_scrollBar);
}

void CQVGuiListBox::SetScrollBarStyle(const CQVGuiExtent& rectangle, const CQVGuiBorderInfo& frameStyle,
                                      const CResName& directionImage, const CResName& thumbImage, bool left)
{
    SetListFlag(kScrollBarLeft, left);
    const std::int32_t width = std::min(rectangle.width, m_extent.width);
    const CQVGuiExtent placed{left ? m_extent.left : m_extent.left + m_extent.width - width, m_extent.top, width,
                              m_extent.height};
    m_scrollBar.SetStyle(placed, frameStyle, directionImage, thumbImage);
    // A scroll position is the index of the first row shown, so 20 items at 8 rows give 20 - 8 + 1
    // = 13 positions, rows 0 to 12.
    const std::int32_t maximum = GetItemCount() - std::max(m_rowsPerPage, 1) + 1;
    m_scrollBar.SetValues(maximum > 0 ? maximum : 1, m_scrollBar.GetCurrentValue(), m_scrollBar.GetVisibleValue());
    SetExtent(m_extent);
}

void CQVGuiListBox::SetSelectOnly(std::uint32_t flag)
{
    // Just the lowest bit counts: 3 switches this on and 2 switches it off.
    SetListFlag(kSelectOnly, (flag & 1) != 0);
}

void CQVGuiListBox::SetPadding(std::int32_t padding)
{
    if (m_padding > m_inner.width / 2 || m_padding > m_inner.height / 2)
        return;
    // The padding is a byte: a layout's larger value is held at its end.
    padding = std::clamp(padding, 0, kMaxPadding);
    // On a phone-sized screen a padding of 0 becomes 6; other values stand.
    if (padding == 0 && Zel::IsPhoneSizeScreen())
        padding = kPhonePadding;
    m_padding = static_cast<std::uint8_t>(padding);
    m_listFlags |= kMeasure;
    Relayout();
}

void CQVGuiListBox::SetItems(const std::vector<CQVGuiControl*>& items, bool own, bool restoreExtents,
                             bool variableRows)
{
    SetItems(items.data(), static_cast<std::int32_t>(items.size()), own, restoreExtents, variableRows);
}

void CQVGuiListBox::SetItems(CQVGuiControl* const* items, std::int32_t count, bool own, bool restoreExtents,
                             bool variableRows)
{
    // Must come before the flags change, since it reads them to decide what happens to the old
    // items. With the new values it could delete controls the list had only borrowed.
    ClearItems();
    SetListFlag(kOwnsItems, own);
    SetListFlag(kRestoreExtents, restoreExtents);
    SetListFlag(kVariableRows, variableRows);
    for (std::int32_t index = 0; items != nullptr && index < count; ++index) {
        CQVGuiControl* item = items[index];
        // Skipping repeats keeps an owned control from being deleted twice. Ids follow the places
        // in m_items, not in the caller's array: A, null, A, B gives A the id 0 and B the id 1.
        if (item == nullptr || std::find(m_items.begin(), m_items.end(), item) != m_items.end())
            continue;
        item->SetOwner(this);
        item->SetId(static_cast<std::int32_t>(m_items.size()));
        m_items.push_back(item);
        // Kept at the same index as the item: Relayout measures from these, and ClearItems can
        // give them back.
        m_savedExtents.push_back(item->GetExtent());
    }
    m_listFlags |= kMeasure;
    Relayout();
}

void CQVGuiListBox::ClearItems()
{
    const bool own = (m_listFlags & kOwnsItems) != 0;
    const bool restore = (m_listFlags & kRestoreExtents) != 0;
    // Taken first: a deleted item's destructor must find no list holding it.
    std::vector<CQVGuiControl*> items = std::move(m_items);
    std::vector<CQVGuiExtent> saved = std::move(m_savedExtents);
    m_items.clear();
    m_savedExtents.clear();
    // UpdateHoverItem calls into this control, so it must not outlast the items.
    m_hoveredItem = nullptr;
    // Last first: the items' fonts and pictures were taken in list order,
    // and a texture finds the newest of the pointers it knows at once, so a
    // long list goes in a time that grows only with its length.
    for (std::size_t index = items.size(); index-- > 0;) {
        if (own) {
            delete items[index];
            continue;
        }
        if (restore)
            items[index]->SetExtent(saved[index]);
        items[index]->SetOwner(nullptr);
    }
    m_selected = -1;
    m_linePosition = 1;
}

CQVGuiControl* CQVGuiListBox::GetItem(std::int32_t index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

// A control that is not in the list, null included, clears the selection.
void CQVGuiListBox::SelectItem(CQVGuiControl* control, bool playSound)
{
    const auto entry = std::find(m_items.begin(), m_items.end(), control);
    SetSelectedIndex(entry == m_items.end() ? -1 : static_cast<std::int32_t>(entry - m_items.begin()), playSound);
}

void CQVGuiListBox::SelectChild(CQVGuiControl* child, bool playSound)
{
    SelectItem(child, playSound);
}

// The old item is told before the new one, so selecting the same item again leaves it highlighted.
// An index out of range, such as -1, clears the selection. Later layouts keep the selected item in
// view until ScrollRows drops the flag.
void CQVGuiListBox::SetSelectedIndex(std::int32_t index, bool playSound)
{
    if (CQVGuiControl* old = GetItem(m_selected))
        old->HandleInputEvent(GuiEvent::kUnhighlight, true);
    if (index < 0 || index >= GetItemCount()) {
        m_selected = -1;
    } else {
        m_selected = index;
        m_items[static_cast<std::size_t>(index)]->HandleInputEvent(GuiEvent::kHighlight, true);
        if (playSound)
            PlayItemSound(index);
    }
    m_listFlags |= kKeepSelectionInView;
    Relayout();
}

void CQVGuiListBox::SetScrollValues(std::int32_t maximum, std::int32_t visible)
{
    // A visible part of 0 is let through only together with a maximum of 0.
    if (visible < 0 || (visible == 0 && maximum != 0))
        visible = 1;
    m_scrollBar.SetValues(maximum, m_scrollBar.GetCurrentValue(), visible);
}

// Places the items from the current scroll position and selection. For rows of one height, the row
// height, the rows per page and the bar's range are worked out only while kMeasure is set, so
// plain scrolling skips that work.
void CQVGuiListBox::Relayout()
{
    if (m_items.empty()) {
        if ((m_listFlags & kMeasure) != 0) {
            m_scrollBar.SetValues(1, 1, 1);
            m_listFlags &= ~kMeasure;
        }
        return;
    }
    if ((m_listFlags & kVariableRows) != 0) {
        LayoutVariableRows();
        return;
    }
    bool measured = false;
    if ((m_listFlags & kMeasure) != 0) {
        std::int32_t tallest = 0;
        for (std::size_t index = 0; index < m_items.size(); ++index) {
            // LayoutRows stretches the rows it shows, so measuring starts from the saved extents.
            // Otherwise each pass would add the spare space to the row height again.
            m_items[index]->SetExtent(m_savedExtents[index]);
            tallest = std::max(tallest, m_items[index]->GetHeight());
        }
        m_itemHeight = tallest;
        m_firstVisible = 0;
        // No item has a height yet. kMeasure stays set, so the next Relayout measures again.
        if (tallest == 0) {
            m_scrollBar.SetValues(1, 1, 1);
            return;
        }
        const std::int32_t pitch = m_itemHeight + m_padding;
        // In a view of 100, rows of 20 with padding 5 have a pitch of 25, and 4 fit. When none
        // fits the bar counts pixels instead: an item of 300 gives a maximum of 201 and a visible
        // part of 100.
        m_rowsPerPage = m_inner.height / pitch;
        if (m_rowsPerPage == 0) {
            const std::int32_t maximum = m_itemHeight - m_inner.height + 1;
            SetScrollValues(maximum >= 0 ? maximum : m_scrollBar.GetMaxValue(), m_inner.height);
        } else {
            const std::int32_t maximum = GetItemCount() - m_rowsPerPage + 1;
            // Page up steps by the bar's visible value, so a scroll-only list goes back one row at
            // a time.
            const std::int32_t visible =
                (m_listFlags & kScrollOnly) != 0 ? 1 : std::min(m_rowsPerPage, GetItemCount());
            SetScrollValues(maximum > 0 ? maximum : 1, visible);
        }
        measured = true;
    }
    LayoutRows(measured);
}

void CQVGuiListBox::LayoutRows(bool measured)
{
    const bool tall = IsTallItemMode();
    // For a label the factor is the number of text lines in the view: a height of 100 with lines
    // of 20 gives 5. Other items leave the factor as it was.
    if (measured && tall && !m_lineFactorSet) {
        if (CQVGuiLabel* label = m_items.front()->AsLabel()) {
            if (const std::int32_t lineHeight = label->GetText().GetLineHeight(); lineHeight != 0)
                m_lineFactor = static_cast<float>(m_inner.height) / static_cast<float>(lineHeight);
        }
    }
    m_listFlags &= ~kMeasure;
    if (tall) {
        LayoutTallItem();
        return;
    }
    const std::int32_t count = GetItemCount();
    const std::int32_t rows = std::max(m_rowsPerPage, 1);
    // Moves the view just far enough. With 4 rows shown from row 2, selecting 9 gives 9 - 4 + 1 =
    // 6 and so rows 6 to 9, while selecting 1 makes 1 the first row.
    if ((m_listFlags & kKeepSelectionInView) != 0 && m_selected >= 0) {
        if (m_selected < m_firstVisible)
            m_firstVisible = m_selected;
        else if (m_selected >= m_firstVisible + rows)
            m_firstVisible = std::max(m_selected - rows + 1, 0);
    }
    m_scrollBar.SetCurrentValue(m_firstVisible);

    const std::int32_t pitch = m_itemHeight + m_padding;
    const std::int32_t x = m_padding;
    const std::int32_t width = m_inner.width - 2 * m_padding;
    const std::int32_t first = std::clamp(m_firstVisible, 0, count);
    // Rows above the view get negative tops. The one just above ends at 0, and Draw asks for a
    // bottom of at least 1, so it stays hidden.
    for (std::int32_t index = 0; index < first; ++index) {
        m_items[static_cast<std::size_t>(index)]->SetExtent(
            {x, m_padding - pitch * (first - index), width, m_itemHeight});
    }
    // Leftover height goes to the rows of the page so that they fill it. In a view of 110, four
    // rows of 20 with padding 5 leave 110 - 5 - 100 = 5: a share of 1 each and 1 extra for the
    // first, so 22, 21, 21 and 21.
    const std::int64_t spare = static_cast<std::int64_t>(m_inner.height) - m_padding -
                               static_cast<std::int64_t>(pitch) * m_rowsPerPage;
    const auto share = static_cast<std::int32_t>(std::max<std::int64_t>(spare, 0) / rows);
    const auto extra = static_cast<std::int32_t>(std::max<std::int64_t>(spare, 0) % rows);
    const std::int32_t end = std::min(first + m_rowsPerPage, count);
    std::int32_t y = m_padding;
    for (std::int32_t index = first; index < end; ++index) {
        const std::int32_t height = m_itemHeight + share + (index - first < extra ? 1 : 0);
        m_items[static_cast<std::size_t>(index)]->SetExtent({x, y, width, height});
        y += height + m_padding;
    }
    for (std::int32_t index = end; index < count; ++index) {
        m_items[static_cast<std::size_t>(index)]->SetExtent({x, y, width, m_itemHeight});
        y += pitch;
    }
}

// Counts the places a tall item can stop at, one text line apart. With a factor of 5, an item of
// 300 in a view of 100 has 15 lines and 15 - 5 + 1 = 11 positions. The result is at least 1, which
// the callers need for the upper bound of std::clamp.
std::int32_t CQVGuiListBox::GetLinePositionCount() const
{
    if (m_inner.height == 0)
        return 1;
    const float pages = m_lineFactor * static_cast<float>(m_itemHeight) / static_cast<float>(m_inner.height);
    return std::max(TruncateToInt32(pages + kTallPositionRounding) - TruncateToInt32(m_lineFactor) + 1, 1);
}

void CQVGuiListBox::LayoutTallItem()
{
    const std::int32_t positions = GetLinePositionCount();
    m_linePosition = std::clamp(m_linePosition, 1, positions);
    std::int32_t y = 0;
    // Steps of a line need not land on the item's end, so the last position lines it up with the
    // view's, less the padding: 100 - 6 - 300 = -206.
    if (m_linePosition == positions && positions > 1) {
        y = m_inner.height - m_padding - m_itemHeight;
    } else {
        // One position moves the item by the view's height over the factor. At position 6 with a
        // factor of 5 the offset is -100 * 5 / 5 = -100, and padding 6 makes y -94.
        const float offset =
            -static_cast<float>(m_inner.height) * static_cast<float>(m_linePosition - 1) / m_lineFactor;
        y = m_padding + TruncateToInt32(offset);
    }
    m_items.front()->SetExtent({m_padding, y, m_inner.width - 2 * m_padding, m_itemHeight});

    std::int32_t value = 0;
    if (m_linePosition == 1) {
        value = 0;
    } else if (m_linePosition == positions) {
        value = std::min(m_scrollBar.GetMaxValue(), m_itemHeight);
    } else {
        // Scales the line position to the pixels the bar counts: position 6 of 11 gives 5 / 10 *
        // (300 - 100) = 100.
        value = TruncateToInt32(static_cast<float>(m_linePosition - 1) / static_cast<float>(positions - 1) *
                         static_cast<float>(m_itemHeight - m_inner.height));
    }
    m_scrollBar.SetCurrentValue(value);
}

// With rows of different heights, how many fit depends on where the view stands. One anchor row is
// put at the top or bottom edge, the others are stacked outward from it, and the far end of the
// visible range is read off the result.
void CQVGuiListBox::LayoutVariableRows()
{
    const std::int32_t count = GetItemCount();
    if ((m_listFlags & kMeasure) != 0) {
        std::int32_t tallest = 0;
        for (CQVGuiControl* item : m_items)
            tallest = std::max(tallest, item->GetHeight());
        m_itemHeight = tallest;
        m_firstVisible = 0;
        m_lastVisible = -1;
        m_listFlags |= kAnchorTop;
        if (tallest == 0)
            return;
        m_listFlags &= ~kMeasure;
    }
    // A selection below the view becomes the bottom anchor, one above it the top anchor. The end
    // set to -1 is found again further down.
    if ((m_listFlags & kKeepSelectionInView) != 0 && m_selected >= 0) {
        if ((m_firstVisible < 0 || m_selected >= m_firstVisible) && m_lastVisible >= 0 &&
            m_lastVisible < m_selected) {
            m_listFlags &= ~kAnchorTop;
            m_lastVisible = m_selected;
            m_firstVisible = -1;
        } else if (m_selected < m_firstVisible) {
            m_listFlags |= kAnchorTop;
            m_firstVisible = m_selected;
            m_lastVisible = -1;
        }
    }
    const bool top = (m_listFlags & kAnchorTop) != 0;
    const std::int32_t anchor = std::clamp(top ? m_firstVisible : m_lastVisible, 0, count - 1);
    std::vector<std::int32_t> tops(static_cast<std::size_t>(count));
    const auto heightOf = [this](std::int32_t index) { return m_items[static_cast<std::size_t>(index)]->GetHeight(); };
    // Take rows of 30, 50 and 40 with padding 5 in a view of 100. With row 0 at the top the tops
    // are 5, 40 and 95, so rows 0 and 1 fit. With row 2 at the bottom its top is 100 - 5 - 40 = 55
    // and row 1 starts at 0, so rows 1 and 2 fit.
    tops[static_cast<std::size_t>(anchor)] = top ? m_padding : m_inner.height - m_padding - heightOf(anchor);
    for (std::int32_t index = anchor - 1; index >= 0; --index)
        tops[static_cast<std::size_t>(index)] = tops[static_cast<std::size_t>(index) + 1] - m_padding - heightOf(index);
    for (std::int32_t index = anchor + 1; index < count; ++index)
        tops[static_cast<std::size_t>(index)] =
            tops[static_cast<std::size_t>(index) - 1] + heightOf(index - 1) + m_padding;
    for (std::int32_t index = 0; index < count; ++index) {
        m_items[static_cast<std::size_t>(index)]->SetExtent(
            {m_padding, tops[static_cast<std::size_t>(index)], m_inner.width - 2 * m_padding, heightOf(index)});
    }
    if (top) {
        m_firstVisible = anchor;
        m_lastVisible = count - 1;
        for (std::int32_t index = anchor; index < count; ++index) {
            if (tops[static_cast<std::size_t>(index)] + heightOf(index) > m_inner.height) {
                // The anchor counts as visible even when it is taller than the view, so the range
                // holds at least one row.
                m_lastVisible = std::max(index - 1, anchor);
                break;
            }
        }
    } else {
        m_lastVisible = anchor;
        m_firstVisible = 0;
        for (std::int32_t index = anchor - 1; index >= 0; --index) {
            if (tops[static_cast<std::size_t>(index)] < 0) {
                m_firstVisible = index + 1;
                break;
            }
        }
        // Bottom anchoring lasts for one pass. The next layout starts from the m_firstVisible just
        // found, which is the value that scrolling changes.
        m_listFlags |= kAnchorTop;
    }
    m_rowsPerPage = m_lastVisible - m_firstVisible + 1;
    const std::int32_t maximum = count - m_rowsPerPage + 1;
    SetScrollValues(maximum > 0 ? maximum : 1, m_rowsPerPage);
    m_scrollBar.SetCurrentValue(m_firstVisible);
}

// Gaining the highlight selects the first item if none is selected, except in a scroll-only list.
// Losing it leaves the selection alone.
void CQVGuiListBox::SetHighlighted(bool highlighted)
{
    SetFlag(kHighlighted, highlighted);
    if (!highlighted)
        return;
    if (m_selected < 0 && (m_listFlags & kScrollOnly) == 0 && !m_items.empty()) {
        m_selected = 0;
        m_items.front()->HandleInputEvent(GuiEvent::kHighlight, true);
        m_listFlags |= kKeepSelectionInView;
    }
    Relayout();
}

void CQVGuiListBox::PlayListSound()
{
    if (m_listSound == -1)
        return;
    if (CQVGuiDirector* director = GetDirector())
        director->PlayGuiSound(m_listSound);
}

void CQVGuiListBox::PlayItemSound(std::int32_t index)
{
    CQVGuiControl* item = GetItem(index);
    CQVGuiDirector* director = GetDirector();
    if (item != nullptr && director != nullptr)
        director->PlayGuiSound(item->GetFocusSound());
}

void CQVGuiListBox::RestartHeldKeyRepeat()
{
    const CQVGuiDirector* director = GetDirector();
    CExoInput* input = GetExoInput();
    if (director != nullptr && input != nullptr)
        input->ResetEventRepeat(static_cast<std::int32_t>(director->GetLastInputEvent()));
}

void CQVGuiListBox::MoveSelection(bool down)
{
    const std::int32_t count = GetItemCount();
    if (count == 0)
        return;
    if (m_selected < 0) {
        if ((m_listFlags & kScrollOnly) != 0) {
            // The furthest first row still shows a full page: 10 items at 4 rows stop at row 6.
            const std::int32_t last = std::max(count - m_rowsPerPage, 0);
            const std::int32_t first = down ? std::min(m_firstVisible + 1, last) : std::max(m_firstVisible - 1, 0);
            const bool moved = first != m_firstVisible;
            m_firstVisible = first;
            Relayout();
            if (moved)
                PlayListSound();
            return;
        }
        // With nothing selected, either direction picks the first item, but the item's own sound
        // plays only on the way down.
        SetSelectedIndex(0, down);
        PlayListSound();
        return;
    }
    const std::int32_t end = down ? count - 1 : 0;
    if (m_selected == end) {
        if ((m_listFlags & kLooping) == 0)
            return;
        // Wrapping also restarts the repeat of the key being held, so the selection does not run
        // on round the list at the old pace.
        SetSelectedIndex(down ? 0 : count - 1, true);
        RestartHeldKeyRepeat();
        PlayListSound();
        return;
    }
    SetSelectedIndex(m_selected + (down ? 1 : -1), true);
    PlayListSound();
}

void CQVGuiListBox::StepLine(std::int32_t step)
{
    const std::int32_t positions = GetLinePositionCount();
    // The 64-bit sum cannot overflow before the clamp, and a step past either end stops there.
    const auto moved = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(m_linePosition) + step, 1, positions));
    m_linePosition = moved;
    LayoutTallItem();
}

void CQVGuiListBox::ScrollRows(std::int32_t first)
{
    m_firstVisible = first;
    // With the flag still set, Relayout would pull the view straight back to the selection.
    m_listFlags &= ~kKeepSelectionInView;
    m_scrollBar.SetCurrentValue(first);
    Relayout();
}

// A press acts on the list first. The event, pressed or released, then goes to the selected item,
// which may be the one just selected, and to the control's own handling. Arrows go through
// MoveSelection, while wheel and page events move the view and leave the selection where it is.
void CQVGuiListBox::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        const bool tall = IsTallItemMode();
        const std::int32_t maximum = m_scrollBar.GetMaxValue();
        switch (event) {
        case GuiEvent::kUp:
        case GuiEvent::kStickUp:
        case GuiEvent::kDown:
        case GuiEvent::kStickDown: {
            const bool down = event == GuiEvent::kDown || event == GuiEvent::kStickDown;
            if (tall) {
                const std::int32_t before = m_linePosition;
                StepLine(down ? 1 : -1);
                if (m_linePosition != before)
                    PlayListSound();
            } else {
                MoveSelection(down);
            }
            break;
        }
        case GuiEvent::kWheelAway:
        case GuiEvent::kScrollUp:
            if (tall)
                StepLine(-1);
            else if (m_firstVisible > 0)
                ScrollRows(m_firstVisible - 1);
            break;
        case GuiEvent::kWheelToward:
        case GuiEvent::kScrollDown:
            if (tall)
                StepLine(1);
            else if (m_firstVisible < maximum - 1 && m_lastVisible < maximum + m_rowsPerPage - 1)
                ScrollRows(m_firstVisible + 1);
            break;
        case GuiEvent::kPageUp:
            // A page is the number of whole lines in the view, so a factor of 5.4 steps by 5.
            if (tall)
                StepLine(-TruncateToInt32(m_lineFactor));
            else if (m_firstVisible > 0)
                ScrollRows(std::max(m_firstVisible - m_scrollBar.GetVisibleValue(), 0));
            break;
        case GuiEvent::kPageDown:
            if (tall) {
                StepLine(TruncateToInt32(m_lineFactor));
            } else if (m_firstVisible < maximum - 1 && m_lastVisible < maximum - 1 + m_rowsPerPage) {
                const std::int32_t visible = m_scrollBar.GetVisibleValue();
                std::int32_t first = m_firstVisible;
                if ((maximum - 1) - m_lastVisible >= visible)
                    first += visible;
                else if (m_lastVisible < maximum - 1)
                    first += maximum - m_lastVisible - 1;
                // The furthest first row is maximum - 1: with 13 positions, row 12.
                ScrollRows(std::min(first, maximum - 1));
            }
            break;
        default:
            break;
        }
    }
    if (CQVGuiControl* selected = GetSelectedItem())
        selected->HandleInputEvent(event, pressed);
    // The plain control's handling: a direction never moves the focus out.
    CQVGuiControl::HandleInputEvent(event, pressed);
}

// Gives the item count when the pointer is on nothing and kOnScrollBar when it is on the bar, so
// the result is not by itself a valid item index.
std::int32_t CQVGuiListBox::IndexAtPointer()
{
    std::int32_t index = GetItemCount();
    ItemAtPointer(&index);
    return index;
}

// The bar is tested first, in the panel's coordinates, and the items after it with the pointer
// shifted by m_inner. A miss leaves *index untouched, so callers set it beforehand to the value
// they want for that case.
CQVGuiControl* CQVGuiListBox::ItemAtPointer(std::int32_t* index)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (const CQVGuiPanel* panel = GetOwnerPanel())
        panel->GetPointerPosition(x, y);
    m_pointerX = x - m_inner.left;
    m_pointerY = y - m_inner.top;
    const CQVGuiExtent& bar = m_scrollBar.GetExtent();
    if (x >= bar.left && x <= bar.left + bar.width && y >= bar.top && y <= bar.top + bar.height) {
        if (index != nullptr)
            *index = kOnScrollBar;
        return &m_scrollBar;
    }
    for (std::size_t item = 0; item < m_items.size(); ++item) {
        if (m_items[item]->HitTest(m_pointerX, m_pointerY) != nullptr) {
            if (index != nullptr)
                *index = static_cast<std::int32_t>(item);
            return m_items[item];
        }
    }
    return nullptr;
}

// Only a change of hovered control has an effect: the old one's tooltip is hidden, and the hover
// timer starts again for the new one.
void CQVGuiListBox::UpdateHoverItem()
{
    if (!IsEnabled())
        return;
    CQVGuiControl* hovered = ItemAtPointer();
    if (hovered == m_hoveredItem)
        return;
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (m_hoveredItem != nullptr && director != nullptr) {
        director->HideTooltip();
        m_hoveredItem->SetTooltipShown(false);
    }
    m_hoveredItem = hovered;
    if (hovered != nullptr && director != nullptr)
        director->RestartHoverTimer();
}

std::int32_t CQVGuiListBox::ShowHelp()
{
    CQVGuiControl* item = ItemAtPointer();
    return item != nullptr ? item->ShowHelp() : 0;
}

bool CQVGuiListBox::AcceptsInput()
{
    if (!IsEnabled())
        return false;
    CQVGuiControl* item = ItemAtPointer();
    return item != nullptr && item->AcceptsInput();
}

void CQVGuiListBox::RefreshFont()
{
    for (CQVGuiControl* item : m_items)
        item->RefreshFont();
    if (m_prototype != nullptr)
        m_prototype->RefreshFont();
}

void CQVGuiListBox::OnPress()
{
    if (const CQVGuiPanel* panel = GetOwnerPanel())
        panel->GetPointerPosition(m_pressX, m_pressY);
    // Kept in the unit OnDrag works in: the line position for a tall item, otherwise the bar's
    // value.
    m_scrollAtPress = IsTallItemMode() ? m_linePosition : m_scrollBar.GetCurrentValue();
    // A press moves a hint that is still in its first second on by one second, so it ends sooner:
    // 0.4 becomes 1.4.
    if (m_touchHintTime < 1.0f)
        m_touchHintTime += 1.0f;
    const std::int32_t index = IndexAtPointer();
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (IsEnabled()) {
        if (IsUnderPointer() && director != nullptr &&
            (director->GetStateBits() & CQVGuiDirector::kDoublePressBit) != 0)
            HandleInputEvent(GuiEvent::kDoublePress, true);
        m_pressedIndex = index;
        HandleInputEvent(GuiEvent::kListPress, true);
    }
    if (director != nullptr)
        director->SetCapture(this, CQVGuiDirector::kCapturePrimary);
}

// A click counts for an item when it ends on the one it began on. The first click selects, and a
// click on the item already selected accepts it, unless the list is select-only.
void CQVGuiListBox::OnRelease()
{
    std::int32_t index = kOnScrollBar;
    const bool over = ItemAtPointer(&index) != nullptr;
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (over && IsEnabled()) {
        // This is also the value left after each release, so it covers a press on the bar as well
        // as no noted press at all.
        if (m_pressedIndex == kOnScrollBar) {
            const CQVGuiControl* first = GetItem(0);
            const bool radio = first != nullptr && const_cast<CQVGuiControl*>(first)->AsRadioButton() != nullptr;
            const bool doublePress =
                director != nullptr && (director->GetStateBits() & CQVGuiDirector::kDoublePressBit) != 0;
            if (((m_listFlags & kSelectOnly) != 0 || radio) && doublePress && index != kOnScrollBar)
                HandleInputEvent(GuiEvent::kAccept, true);
        } else if (index == m_pressedIndex) {
            if (index == m_selected) {
                if ((m_listFlags & kSelectOnly) == 0)
                    HandleInputEvent(GuiEvent::kAccept, true);
            } else {
                SetSelectedIndex(index, true);
                HandleInputEvent(GuiEvent::kListPress, true);
            }
        }
    }
    m_pressedIndex = kOnScrollBar;
    if (director != nullptr)
        director->ReleaseCapture(this);
}

// Works from the distance since the press, not since the last call, so rounding errors do not add
// up. The pointer is read from the panel, as in OnPress, to keep both points in the same
// coordinates.
std::int32_t CQVGuiListBox::OnDrag(std::int32_t x, std::int32_t y)
{
    (void)x;
    (void)y;
    std::int32_t pointerX = 0;
    std::int32_t pointerY = 0;
    if (const CQVGuiPanel* panel = GetOwnerPanel())
        panel->GetPointerPosition(pointerX, pointerY);
    const std::int32_t threshold = Zel::IsPhoneSizeScreen() ? kPhoneDragThreshold : kDragThreshold;
    const CQVGuiDirector* director = GetGlobalGuiDirector();
    if (std::abs(pointerX - m_pressX) < threshold || std::abs(pointerY - m_pressY) < threshold ||
        director == nullptr || director->GetCaptureCode() != CQVGuiDirector::kCapturePrimary ||
        !m_scrollBar.IsVertical())
        return 1;
    // Half the pointer's movement with its sign turned, so the rows go the same way as the
    // pointer: 50 upward gives 25 and scrolls toward the end.
    const std::int32_t dY = -((pointerY - m_pressY) / 2);
    const std::int32_t travel =
        m_scrollBar.GetFrame().GetInnerExtent().height - m_scrollBar.GetThumb().GetExtent().height;
    // A thumb that fills its track has nowhere to go.
    if (travel == 0)
        return 1;
    const float share = static_cast<float>(dY) / static_cast<float>(travel);
    if (IsTallItemMode()) {
        const std::int32_t positions = GetLinePositionCount();
        m_linePosition = std::clamp(
            TruncateToInt32(share * static_cast<float>(positions - 1) + static_cast<float>(m_scrollAtPress) + 0.5f), 1,
            positions);
        LayoutTallItem();
        DebugPrintf("pos %d/%d, dY %d (%d-%d)", m_linePosition, positions, dY, pointerY, m_pressY);
        return 1;
    }
    const std::int32_t maximum = m_scrollBar.GetMaxValue();
    // The added half rounds to the nearest row. With 13 positions, a travel of 100 and row 3 at
    // the press, a dY of 25 gives 0.25 * 12 + 3 + 0.5 = 6.5 and so row 6.
    const std::int32_t first =
        TruncateToInt32(share * static_cast<float>(maximum - 1) + static_cast<float>(m_scrollAtPress) + 0.5f);
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    ScrollRows(std::clamp(first, 0, std::max(maximum - 1, 0)));
    return 1;
}

void CQVGuiListBox::Draw(float timeStep)
{
    if ((m_listFlags & kDrawScrollBar) != 0 && !m_scrollBar.GetDrawMode())
        m_scrollBar.Draw(timeStep);
    m_frame.Draw(timeStep);
    // Items are drawn relative to m_inner and cut off at its edges. The pop belongs to a push that
    // succeeded, so it stays inside this branch.
    if (PushGUIClipRect(m_inner.left, m_inner.top, m_inner.width, m_inner.height, m_background, false, 1.0f)) {
        if (IsTallItemMode()) {
            m_items.front()->Draw(timeStep);
        } else {
            const bool wholeOnly = (m_listFlags & kWholeRowsOnly) != 0;
            for (CQVGuiControl* item : m_items) {
                const CQVGuiExtent& rect = item->GetExtent();
                const std::int64_t bottom = static_cast<std::int64_t>(rect.top) + rect.height;
                // In a view of 100, a row from 90 to 110 is left out of a whole-rows list and
                // drawn cut off in others.
                const bool shown = wholeOnly ? rect.top >= 0 && bottom < m_inner.height
                                             : bottom >= 1 && rect.top <= m_inner.height;
                if (shown)
                    item->Draw(timeStep);
            }
        }
        PopGUIClipRect();
    }
    DrawTouchHint(timeStep);
}

void CQVGuiListBox::DrawTouchHint(float timeStep)
{
    const CQVGuiPanel* panel = GetOwnerPanel();
    const CQVGuiDirector* director = panel ? panel->GetDirector() : nullptr;
    // This counts the lists made so far and is tested on each draw, so once an eleventh list
    // exists the earlier ones change to the short, weak hint too.
    const bool few = g_listBoxesMade <= kFewListBoxes;
    const float duration = few ? kLongHintSeconds : kShortHintSeconds;
    if (director == nullptr || director->IsTopPanel(panel) == 0 || m_rowsPerPage >= GetItemCount() ||
        m_touchHintTime >= duration)
        return;
    g_hintSide = std::min({g_hintSide, m_extent.width, m_extent.height});
    m_touchHint.SetExtent({m_extent.left + (m_extent.width - g_hintSide) / 2,
                           m_extent.top + (m_extent.height - g_hintSide) / 2, g_hintSide, g_hintSide});
    const float strength = few ? kStrongHintAlpha : kWeakHintAlpha;
    // The sine's size rises from 0 to full strength in about half a second and falls back in the
    // next, one pulse a second.
    m_touchHint.GetStyle().SetAlpha(strength * std::fabs(std::sin(m_touchHintTime * kHintPulseRate)));
    m_touchHint.Draw(timeStep);
    m_touchHintTime += timeStep;
}

// The frame, bar, side and padding are read before the control's own fields, so that they are in
// place when an extent is applied.
void CQVGuiListBox::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct)
{
    m_frame.LoadFromLayout(layout, controlStruct, "BORDER");
    CResGFFStruct barStruct;
    if (ReadLayoutStruct(layout, controlStruct, "SCROLLBAR", barStruct))
        m_scrollBar.LoadFromLayout(layout, barStruct);
    m_scrollBar.SetOwner(this);
    // Without this field the bar goes on the left. A list that already has a width is laid out
    // again if the side changes.
    const bool left = ReadLayoutUInt8(layout, controlStruct, "LEFTSCROLLBAR", 1) != 0;
    if (left != ((m_listFlags & kScrollBarLeft) != 0)) {
        SetListFlag(kScrollBarLeft, left);
        if (m_extent.width != 0)
            SetExtent(m_extent);
    }
    SetPadding(ReadLayoutInt32(layout, controlStruct, "PADDING", 0));
    m_background = ReadLayoutVector(layout, controlStruct, "COLOR", Vector{0.0f, 0.0f, 0.0f});
    SetListFlag(kLooping, ReadLayoutUInt8(layout, controlStruct, "LOOPING", 0) != 0);
    CQVGuiNavigable::LoadFromLayout(layout, controlStruct);

    CResGFFStruct protoStruct;
    if (!ReadLayoutStruct(layout, controlStruct, "PROTOITEM", protoStruct))
        return;
    const std::int32_t type = ReadLayoutInt32(layout, protoStruct, "CONTROLTYPE", 0);
    // The type shares a word with the list's flags, and the mask keeps a large value from spilling
    // into them.
    m_listFlags = (m_listFlags & ~kPrototypeTypeMask) |
                  ((static_cast<std::uint32_t>(type) << kPrototypeTypeShift) & kPrototypeTypeMask);
    // An unknown type leaves an earlier prototype in place, and that one is then loaded from the
    // new struct.
    if (std::unique_ptr<CQVGuiControl> made = MakePrototype(type))
        m_prototype = std::move(made);
    if (m_prototype == nullptr)
        return;
    m_prototype->SetOwner(this);
    m_prototype->LoadFromLayout(layout, protoStruct);
}
