/*
 * Picks a layout by screen height, binds its one label, then sizes that label to its text and
 * places it near the pointer. SetText has to come before PlaceAtPointer, which measures the text
 * the label holds at that moment. The two axes are placed separately, so a tooltip in a corner is
 * pulled back on both.
 */
#include "gui/ingame/CQVGuiToolTipPanel.h"

#include "gui/CQVGuiDirector.h"
#include "render/gui/CVorGUIString.h"

namespace {

constexpr const char* kLabelTag = "tooltip";

struct LayoutByHeight {
    std::int32_t minimumHeight;
    const char* layout;
};

// The first row the height reaches wins, so rows must stay in falling order: 1080 fails 1200 and
// takes "tooltip12x10".
constexpr LayoutByHeight kLayouts[] = {
    {1200, "tooltip16X12"}, {1024, "tooltip12x10"}, {960, "tooltip12X9"}, {768, "tooltip10X8"}, {0, "tooltip8X6"},
};

// Where the tooltip starts along one axis: past the pointer while the whole
// box fits, else pulled back inside the screen's far edge.
std::int32_t PlaceAlong(std::int32_t pointer, std::int32_t textSize, std::int32_t screenSize)
{
    // On a screen 800 wide with a text of 100, a pointer at 600 gives 723 and the box starts at
    // 615; at 750 it gives 873 and the box starts at 690. The 64-bit sum cannot overflow.
    const std::int64_t farEdge = static_cast<std::int64_t>(pointer) + textSize + CQVGuiToolTipPanel::kPointerOffset +
                                 CQVGuiToolTipPanel::kPadding;
    if (farEdge < screenSize) {
        return pointer + CQVGuiToolTipPanel::kPointerOffset;
    }
    return screenSize - textSize - CQVGuiToolTipPanel::kPadding - CQVGuiToolTipPanel::kEdgeGap;
}

} // namespace

const char* CQVGuiToolTipPanel::GetLayoutName(std::int32_t screenHeight)
{
    for (const LayoutByHeight& entry : kLayouts) {
        if (screenHeight >= entry.minimumHeight) {
            return entry.layout;
        }
    }
    return kLayouts[std::size(kLayouts) - 1].layout;
}

CQVGuiToolTipPanel::CQVGuiToolTipPanel(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(GetLayoutName(director != nullptr ? director->GetScreenHeight() : 0));
    AddFlags(CQVGuiPanelFlags::kPositioned);
    BindControl(&m_label, kLabelTag, true);
    ReleaseLayout();
}

CQVGuiToolTipPanel::~CQVGuiToolTipPanel() = default;

void CQVGuiToolTipPanel::SetText(const CExoText& text)
{
    m_label.GetText().GetStyle().SetText(text);
}

void CQVGuiToolTipPanel::PlaceAtPointer()
{
    const CVorGUIString* string = m_label.GetText().GetString();
    // With no text to measure, the label keeps its earlier extent.
    if (string == nullptr || *string->GetText() == '\0' || m_director == nullptr) {
        return;
    }
    std::int32_t textWidth = 0;
    std::int32_t textHeight = 0;
    m_label.GetText().GetFittedSize(textWidth, textHeight);
    std::int32_t pointerX = 0;
    std::int32_t pointerY = 0;
    m_director->GetPointerPosition(pointerX, pointerY);
    m_label.SetExtent({PlaceAlong(pointerX, textWidth, m_director->GetScreenWidth()),
                       PlaceAlong(pointerY, textHeight, m_director->GetScreenHeight()), textWidth + kPadding,
                       textHeight + kPadding});
}
