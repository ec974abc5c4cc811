// The scrolling list: a column of item controls in a frame, with a scroll
// bar beside them. Panels make the items (usually in the style of the
// list's prototype item) and hand them over; the list lays them out in
// rows, keeps one selected, scrolls by keys, controller, wheel and touch
// drag, and reports presses (504), double presses (505) and accepts (39)
// to its bound handlers. A single item taller than the list (a long text)
// scrolls line by line instead of row by row.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/Vector.h"
#include "gui/CQVGuiBorder.h"
#include "gui/CQVGuiImage.h"
#include "gui/CQVGuiNavigable.h"
#include "gui/CQVGuiScrollBar.h"

namespace GuiEvent {
inline constexpr std::int32_t kListPress = 504;
inline constexpr std::int32_t kScrollUp = 507;
inline constexpr std::int32_t kScrollDown = 508;
inline constexpr std::int32_t kPageUp = 509;
inline constexpr std::int32_t kPageDown = 510;
} // namespace GuiEvent

class CQVGuiListBox : public CQVGuiNavigable {
public:
    // List flags.
    static constexpr std::uint32_t kSelectOnly = 1u << 0;
    static constexpr std::uint32_t kOwnsItems = 1u << 1;
    static constexpr std::uint32_t kRestoreExtents = 1u << 2;
    static constexpr std::uint32_t kMeasure = 1u << 3;
    static constexpr std::uint32_t kScrollBarLeft = 1u << 4;
    static constexpr std::uint32_t kDrawScrollBar = 1u << 5;
    static constexpr std::uint32_t kLooping = 1u << 6;
    static constexpr std::uint32_t kAnchorTop = 1u << 7;
    static constexpr std::uint32_t kVariableRows = 1u << 8;
    static constexpr std::uint32_t kScrollOnly = 1u << 9;
    static constexpr std::uint32_t kWholeRowsOnly = 1u << 10;
    static constexpr std::uint32_t kKeepSelectionInView = 1u << 12;
    static constexpr std::uint32_t kPrototypeTypeShift = 13;
    static constexpr std::uint32_t kPrototypeTypeMask = 0xFu << kPrototypeTypeShift;

    // What a press or the pointer is over: the scroll bar, or nothing.
    static constexpr std::int32_t kOnScrollBar = -1;
    static constexpr std::int32_t kNothing = -2;

    CQVGuiListBox();
    // The prototype, then the items (owned ones deleted).
    ~CQVGuiListBox() override;

    void SetExtent(const CQVGuiExtent& extent) override;
    void SelectChild(CQVGuiControl* child, bool playSound) override;
    std::int32_t OnDrag(std::int32_t x, std::int32_t y) override;
    void OnPress() override;
    void OnRelease() override;
    void Draw(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void SetHighlighted(bool highlighted) override;
    bool AcceptsInput() override;
    void RefreshFont() override;
    std::int32_t ShowHelp() override;
    // BORDER, SCROLLBAR, LEFTSCROLLBAR, PADDING, COLOR, LOOPING, the
    // navigable fields, then PROTOITEM.
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct) override;
    CQVGuiListBox* AsListBox() override { return this; }
    CQVGuiControl* AsItemContainer() override { return this; }

    virtual void SetStyle(const CQVGuiExtent& extent, const CQVGuiBorderInfo& frameStyle, std::int32_t padding);
    virtual void CopyStyleFrom(const CQVGuiExtent& extent, const CQVGuiListBox& other);
    virtual void SetScrollBarStyle(const CQVGuiExtent& rectangle, const CQVGuiBorderInfo& frameStyle,
                                   const CResName& directionImage, const CResName& thumbImage, bool left);
    virtual void SetSelectOnly(std::uint32_t flag);

    // Clears the list, then takes the controls in order (a control already
    // taken is skipped): each is owned by the list, gets its index as its ID
    // and has its extent saved.
    void SetItems(const std::vector<CQVGuiControl*>& items, bool own, bool restoreExtents, bool variableRows);
    void SetItems(CQVGuiControl* const* items, std::int32_t count, bool own, bool restoreExtents,
                  bool variableRows);
    void ClearItems();
    CQVGuiControl* GetItem(std::int32_t index) const;
    CQVGuiControl* GetSelectedItem() const { return GetItem(m_selected); }
    std::int32_t GetItemCount() const { return static_cast<std::int32_t>(m_items.size()); }
    void SetSelectedIndex(std::int32_t index, bool playSound);
    // Scrolls so that the row is the first shown (a panel restoring where
    // its list stood); the selection may then be out of view.
    void SetFirstVisibleRow(std::int32_t first) { ScrollRows(first); }
    void SelectItem(CQVGuiControl* control, bool playSound);
    // 0-255; 0 is 6 on a phone-sized screen. Taken only while the padding
    // fits half the inner rectangle.
    void SetPadding(std::int32_t padding);
    void SetScrollBarWidth(std::int32_t width, bool relayout);
    void Relayout();

    // The scroll bar or the item under the pointer (index -1 for the scroll
    // bar); null over empty space. Stores the pointer relative to the inner
    // rectangle.
    CQVGuiControl* ItemAtPointer(std::int32_t* index = nullptr);
    // Follows the pointer for tooltips: a new item under it restarts the
    // hover timer, the old one's tooltip is hidden.
    void UpdateHoverItem();

    std::uint32_t GetListFlags() const { return m_listFlags; }
    void SetListFlag(std::uint32_t flag, bool on)
    {
        m_listFlags = on ? (m_listFlags | flag) : (m_listFlags & ~flag);
    }
    bool IsTallItemMode() const;
    std::int32_t GetSelectedIndex() const { return m_selected; }
    std::int32_t GetFirstVisibleRow() const { return m_firstVisible; }
    std::int32_t GetLastVisibleRow() const { return m_lastVisible; }
    std::int32_t GetRowsPerPage() const { return m_rowsPerPage; }
    std::int32_t GetItemHeight() const { return m_itemHeight; }
    std::int32_t GetPadding() const { return m_padding; }
    float GetLineFactor() const { return m_lineFactor; }
    // A tall item's scroll step as a fraction of the list's height, kept
    // over the factor the list measures from the item's line height.
    void SetLineFactor(float factor)
    {
        m_lineFactor = factor;
        m_lineFactorSet = true;
    }
    std::int32_t GetLinePosition() const { return m_linePosition; }
    // The items wait to be measured: the positions are not known yet.
    bool IsMeasurePending() const { return (m_listFlags & kMeasure) != 0; }
    // The number of line positions of the tall item.
    std::int32_t GetLinePositionCount() const;
    std::int8_t GetListSound() const { return m_listSound; }
    void SetListSound(std::int8_t index) { m_listSound = index; }
    const CQVGuiExtent& GetInnerExtent() const { return m_inner; }
    const Vector& GetBackgroundColour() const { return m_background; }
    CQVGuiControl* GetPrototype() const { return m_prototype.get(); }
    CQVGuiControl* GetHoveredItem() const { return m_hoveredItem; }
    // Where the last press fell, relative to the panel.
    std::int32_t GetPressX() const { return m_pressX; }
    std::int32_t GetPressY() const { return m_pressY; }
    CQVGuiScrollBar& GetScrollBar() { return m_scrollBar; }
    const CQVGuiScrollBar& GetScrollBar() const { return m_scrollBar; }
    CQVGuiBorder& GetFrame() { return m_frame; }
    const CQVGuiImage& GetTouchHint() const { return m_touchHint; }
    float GetTouchHintTime() const { return m_touchHintTime; }
    void SetTouchHintTime(float seconds) { m_touchHintTime = seconds; }

private:
    void LayoutRows(bool measured);
    void LayoutTallItem();
    void LayoutVariableRows();
    void PlaceScrollBar();
    // Maximum, visible amount and the first row as the value.
    void SetScrollValues(std::int32_t maximum, std::int32_t visible);
    // What the pointer is over: an item index, kOnScrollBar or kNothing.
    std::int32_t IndexAtPointer();
    void PlayListSound();
    void PlayItemSound(std::int32_t index);
    void RestartHeldKeyRepeat();
    void MoveSelection(bool down);
    void StepLine(std::int32_t step);
    void ScrollRows(std::int32_t first);
    void DrawTouchHint(float timeStep);

    CQVGuiBorder m_frame;
    CQVGuiScrollBar m_scrollBar;
    CQVGuiExtent m_inner;
    std::vector<CQVGuiControl*> m_items;
    std::vector<CQVGuiExtent> m_savedExtents;
    std::int32_t m_itemHeight = 0;
    float m_lineFactor = 1.0f;
    bool m_lineFactorSet = false;
    std::uint32_t m_listFlags = kOwnsItems | kMeasure | kScrollBarLeft | kDrawScrollBar | kKeepSelectionInView;
    std::uint8_t m_padding = 0;
    std::int8_t m_listSound = -1;
    // Kept in 32 bits: a list or a text long enough wraps 16.
    std::int32_t m_linePosition = 1;
    std::int32_t m_rowsPerPage = 0;
    std::int32_t m_selected = -1;
    std::int32_t m_firstVisible = 0;
    std::int32_t m_lastVisible = 0;
    std::unique_ptr<CQVGuiControl> m_prototype;
    Vector m_background{0.0f, 0.0f, 0.0f};
    CQVGuiControl* m_hoveredItem = nullptr;
    CQVGuiImage m_touchHint;
    float m_touchHintTime = 0.0f;
    std::int32_t m_pressedIndex = kOnScrollBar;
    std::int32_t m_pressX = 0;
    std::int32_t m_pressY = 0;
    std::int32_t m_scrollAtPress = 0;
    std::int32_t m_pointerX = 0;
    std::int32_t m_pointerY = 0;
};
