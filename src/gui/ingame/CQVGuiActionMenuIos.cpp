/*
 * Builds a column of 32 action buttons over one of two backgrounds, and turns taps and keys into
 * calls on the display. The constructor works out the geometry from the screen size and leaves it
 * in static fields that the later layout reads. LayoutEntries places the buttons, ShowEntries
 * fills them from a list and ShowBackground picks the side. A tap names its entry by the button's
 * user value, while the accept key uses m_lastHighlighted, which pointer and arrow keys both keep
 * up. Column and ActionMenuCount are only read here, so they must match the shown list before
 * input arrives.
 */
#include "gui/ingame/CQVGuiActionMenuIos.h"

#include <algorithm>

#include "gui/CQVGuiDirector.h"
#include "platform/DisplayMetrics.h"

namespace {

constexpr std::int32_t kReferenceWidth = 1024;
constexpr std::int32_t kReferenceHeight = 768;
// Wide screens move the list by the width past this.
constexpr std::int32_t kWideOffsetBase = 1031;
// On a 1136 wide screen the offset is 105, so the background starts at 719. With its plain width
// of 410 it would end at 1129, 7 short of the edge; the extra 20 carries it to 1149, past the
// edge.
constexpr float kWideExtraWidth = 20.0f;
constexpr float kPhoneEntryTop = 90.0f;
constexpr float kPhoneEntryPitch = 50.0f;

// The rectangles of the menu in the reference frame, x before the offset.
constexpr std::int32_t kBackgroundX = 614;
constexpr std::int32_t kBackgroundWidth = 410;
constexpr CQVGuiExtent kCloseButton{720, 700, 230, 47};
constexpr std::int32_t kEntryX = 650;
constexpr std::int32_t kEntryWidth = 360;
constexpr std::int32_t kEntryHeight = 56;
constexpr std::int32_t kIconX = 950;
constexpr std::int32_t kCaptionX = 640;
constexpr std::int32_t kCaptionWidth = 300;
// Caption alignment: right and vertically centred.
constexpr std::uint8_t kCaptionAlignment = 20;

const char* const kBackgroundFills[2] = {"ios_action_bg", "ios_action_bg2"};
const char* const kCloseFills[2] = {"ios_action_x", "ios_action_x2"};

CQVGuiBorderInfo StretchedFill(const char* picture)
{
    return CQVGuiBorderInfo(CResName(), CResName(), CResName(picture), CQVGuiBorderInfo::kFillStretched, 0,
                            Vector{1.0f, 1.0f, 1.0f}, 0, 1.0f);
}

// The right-edge rule with the bottom rule, for the close buttons.
CQVGuiExtent FitToRightBottom(CQVGuiExtent extent, std::int32_t width, std::int32_t height)
{
    // A 1280 wide screen moves the close button from 720 to 976, still 304 from the right edge. An
    // 800 wide one moves it by half the shortfall, to 608.
    if (width < kReferenceWidth)
        extent.left -= (kReferenceWidth - width) / 2;
    else if (width > kReferenceWidth)
        extent.left += width - kReferenceWidth;
    // One rule serves lower and higher screens: a height of 640 moves the top from 700 to 636, and
    // 1080 moves it to 856.
    extent.top -= (kReferenceHeight - height) / 2;
    return extent;
}

} // namespace

CQVGuiMainInterface::CQVGuiActionMenuIos::CQVGuiActionMenuIos(CQVGuiDirector* director, CQVGuiMainInterface& hud)
    : CQVGuiPanel(director), m_hud(hud)
{
    int width = 0;
    int height = 0;
    m_phone = Zel::GetGameScreenSize(&width, &height) == 1;
    const bool wide = width > kReferenceWidth;
    EntryTop = m_phone ? kPhoneEntryTop : 30.0f;
    EntryPitch = m_phone ? kPhoneEntryPitch : 60.0f;
    MenuOffsetX = wide ? static_cast<float>(width - kWideOffsetBase) : -7.0f;
    MenuExtraWidth = wide ? kWideExtraWidth : 0.0f;
    SetExtent({0, 0, wide ? width : kReferenceWidth, kReferenceHeight});
    AddFlags(CQVGuiPanelFlags::kPositioned);

    const auto offset = static_cast<std::int32_t>(MenuOffsetX);
    // Index 0 serves the own columns and 1 the target's, the order ShowBackground and the getters
    // rely on.
    for (std::size_t kind = 0; kind < 2; ++kind) {
        CQVGuiLabel& background = m_backgrounds[kind];
        background.GetBorder().SetStyle({}, StretchedFill(kBackgroundFills[kind]));
        background.SetExtent(
            {kBackgroundX + offset, 0, kBackgroundWidth + static_cast<std::int32_t>(MenuExtraWidth), kReferenceHeight});
        // The background lies under the whole list, so it must leave the pointer to the entries.
        background.SetPointerTransparent(true);
        AddControl(&background);
        CQVGuiButton& close = m_close[kind];
        close.GetBorder().SetStyle({}, StretchedFill(kCloseFills[kind]));
        close.GetHilightBorder().SetStyle({}, StretchedFill(kCloseFills[kind]));
        close.SetExtent(FitToRightBottom(kCloseButton, width, height));
        close.SetFocusable(false);
        close.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiActionMenuIos::OnCloseAccept);
        AddControl(&close);
    }
    for (std::size_t entry = 0; entry < m_entries.size(); ++entry) {
        CQVGuiButton& button = m_entries[entry];
        button.GetBorder().SetStyle({}, StretchedFill(""));
        button.GetHilightBorder().SetStyle({}, StretchedFill(""));
        button.GetCaption().GetStyle().SetAlignment(kCaptionAlignment);
        // Both entry handlers read the index back from this value, so one pair of handlers serves
        // all the buttons.
        button.SetUserValue(static_cast<std::int64_t>(entry));
        button.SetFocusable(false);
        button.SetVisible(false);
        button.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiActionMenuIos::OnEntryAccept);
        button.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiActionMenuIos::OnEntryHighlight);
        AddControl(&button);
    }
    // No list is known yet; a count of 0 gives the full pitch.
    LayoutEntries(0);
}

CQVGuiMainInterface::CQVGuiActionMenuIos::~CQVGuiActionMenuIos()
{
    // The panel may have left the director already, so it is taken out only if still listed;
    // otherwise the director would keep a pointer to a destroyed panel.
    if (m_director != nullptr && m_director->HasPanel(this) != 0)
        m_director->RemovePanel(this);
}

std::int32_t CQVGuiMainInterface::CQVGuiActionMenuIos::EntryTopOf(std::int32_t entry, std::int32_t count) const
{
    // A phone list longer than eleven entries closes up by 4 for each
    // entry past them.
    const float closeUp = m_phone ? static_cast<float>(kPhoneCloseUp * std::max(count - kPhoneRoomyEntries, 0)) : 0.0f;
    // A phone list of 13 is two past the roomy eleven, so the pitch drops from 50 to 42 and entry
    // 12 stands at 90 + 42 * 12 = 594.
    return static_cast<std::int32_t>(EntryTop + (EntryPitch - closeUp) * static_cast<float>(entry));
}

void CQVGuiMainInterface::CQVGuiActionMenuIos::LayoutEntries(std::int32_t count)
{
    const auto offset = static_cast<std::int32_t>(MenuOffsetX);
    for (std::size_t entry = 0; entry < m_entries.size(); ++entry) {
        CQVGuiButton& button = m_entries[entry];
        const std::int32_t y = EntryTopOf(static_cast<std::int32_t>(entry), count);
        button.SetExtent({kEntryX + offset, y, kEntryWidth, kEntryHeight});
        // The icon is a square at the right end of the button, and the caption ends 10 before it.
        // Both carry the same offset and top as the button, so all of these must move together.
        button.GetBorder().SetExtent({kIconX + offset, y, kEntryHeight, kEntryHeight});
        button.GetHilightBorder().SetExtent({kIconX + offset, y, kEntryHeight, kEntryHeight});
        button.GetCaption().SetExtent({kCaptionX + offset, y, kCaptionWidth, kEntryHeight});
    }
}

void CQVGuiMainInterface::CQVGuiActionMenuIos::ShowEntries(const std::vector<CQVCActionMenuEntry>& list)
{
    // Every button is visited, not just those the list needs, so that a shorter list hides what a
    // longer one left. Entries past the 32nd get no button. m_lastHighlighted stays as it was;
    // ForgetHighlight clears it.
    for (std::size_t entry = 0; entry < m_entries.size(); ++entry) {
        CQVGuiButton& button = m_entries[entry];
        button.SetHighlighted(false);
        if (entry >= list.size()) {
            button.SetVisible(false);
            continue;
        }
        button.GetBorder().GetStyle().SetFill(list[entry].icon, false);
        button.GetHilightBorder().GetStyle().SetFill(list[entry].icon, false);
        button.GetCaption().GetStyle().SetText(FormatActionLabel(list[entry]));
        button.SetUserValue(static_cast<std::int64_t>(entry));
        button.SetVisible(true);
    }
}

void CQVGuiMainInterface::CQVGuiActionMenuIos::ShowBackground(bool target)
{
    for (std::size_t kind = 0; kind < 2; ++kind) {
        const bool shown = (kind == 1) == target;
        m_backgrounds[kind].SetVisible(shown);
        m_close[kind].SetVisible(shown);
    }
}

void CQVGuiMainInterface::CQVGuiActionMenuIos::HighlightEntry(std::int32_t entry)
{
    // An index without a button, or a menu without a director, leaves the earlier highlight alone.
    if (entry < 0 || entry >= kEntryButtons || m_director == nullptr)
        return;
    const CQVGuiExtent& extent = m_entries[static_cast<std::size_t>(entry)].GetExtent();
    const CQVGuiExtent panel = GetScreenRect();
    // Entry extents count from the panel's corner and the director takes screen positions, so the
    // two are added; the 1 puts the pointer just inside the button.
    m_director->HandleMouseMove(panel.left + extent.left + 1, panel.top + extent.top + 1);
    m_lastHighlighted = entry;
}

std::int32_t CQVGuiMainInterface::CQVGuiActionMenuIos::GetHighlightedEntry() const
{
    return m_lastHighlighted;
}

void CQVGuiMainInterface::CQVGuiActionMenuIos::ForgetHighlight()
{
    m_lastHighlighted = -1;
}

void CQVGuiMainInterface::CQVGuiActionMenuIos::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (!pressed)
        return;
    switch (event) {
    case GuiEvent::kAccept:
        if (m_lastHighlighted >= 0)
            m_hud.ChooseActionMenuEntry(Column, m_lastHighlighted);
        break;
    case GuiEvent::kCancel:
        m_hud.CloseActionMenu();
        break;
    case GuiEvent::kUp:
    case GuiEvent::kDown: {
        // An empty list has nothing to step to, and the remainder below would divide by zero.
        if (ActionMenuCount == 0)
            break;
        const std::int32_t step = event == GuiEvent::kUp ? -1 : 1;
        // The first key press lands on entry 0 in either direction. Adding the count keeps the
        // remainder from going negative: with 5 entries, up from 0 gives (0 - 1 + 5) % 5 = 4, and
        // down from 4 gives 10 % 5 = 0.
        const std::int32_t next =
            m_lastHighlighted < 0 ? 0 : (m_lastHighlighted + step + ActionMenuCount) % ActionMenuCount;
        HighlightEntry(next);
        break;
    }
    default:
        break;
    }
}

void CQVGuiMainInterface::CQVGuiActionMenuIos::OnEntryAccept(CQVGuiControl* control)
{
    if (control->GetLastPressed())
        m_hud.ChooseActionMenuEntry(Column, static_cast<std::int32_t>(control->GetUserValue()));
}

void CQVGuiMainInterface::CQVGuiActionMenuIos::OnEntryHighlight(CQVGuiControl* control)
{
    // Keys go on from the entry the pointer last touched, because both share this field.
    m_lastHighlighted = static_cast<std::int32_t>(control->GetUserValue());
}

void CQVGuiMainInterface::CQVGuiActionMenuIos::OnCloseAccept(CQVGuiControl* control)
{
    if (control->GetLastPressed())
        m_hud.CloseActionMenu();
}
