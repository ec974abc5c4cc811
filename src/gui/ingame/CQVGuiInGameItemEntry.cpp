/*
 * Draws items as list rows: an icon square with a frame and stack count on the left, and a
 * bordered caption on the right. The inventory entry and the store entry are thin shells over
 * CQVGuiItemEntryParts, which owns the square's pieces and places, styles and draws them together
 * with the button's own caption and borders. An entry is styled first, usually from a list's
 * prototype button, which also gives it its size; SetItem then looks the item up on the server and
 * fills in name, count and icon. Entries can be refilled with another item.
 */
#include "gui/ingame/CQVGuiInGameItemEntry.h"

#include <cstdio>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiListBox.h"
#include "platform/DisplayMetrics.h"
#include "render/gui/CVorGUIString.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"

namespace {

constexpr float kUnscaled = 1.0f;

// The fill starts as the single-item frame and SetFrames swaps it later; the colour is what tells
// the normal frame from the selected one.
CQVGuiBorderInfo FrameStyle(const Vector& colour)
{
    CQVGuiBorderInfo style(CResName(), CResName(), CResName(CQVGuiItemEntryParts::kSingleFrame),
                           CQVGuiBorderInfo::kFillStretched, 0, Vector{1.0f, 1.0f, 1.0f}, 0, 1.0f);
    style.SetColour(colour);
    return style;
}

CExoText TalkText(std::uint32_t stringRef)
{
    CQVGuiDirector* const director = GetGlobalGuiDirector();
    return director != nullptr ? director->GetTalkTableText(stringRef) : CExoText();
}

void SetCaptionText(CQVGuiButton& button, const CExoText& text)
{
    button.GetCaption().GetStyle().SetText(text);
}

// On phone-sized screens the caption is drawn at its own width.
void UnscaleCaptionOnPhones(CQVGuiButton& button)
{
    if (!Zel::IsPhoneSizeScreen())
        return;
    // The caption may have no string to scale, hence the test.
    if (CVorGUIString* const string = button.GetCaption().GetString())
        string->SetScale(kUnscaled);
}

// Null both when the list has no prototype and when the prototype isn't a button; the entry then
// stays unstyled.
CQVGuiButton* ListPrototypeButton(const CQVGuiListBox& list)
{
    CQVGuiControl* const prototype = list.GetPrototype();
    return prototype != nullptr ? prototype->AsButton() : nullptr;
}

// A row spans the list's inner width less its padding on both sides.
std::int32_t ListRowWidth(const CQVGuiListBox& list)
{
    // An inner width of 300 with a padding of 4 gives 292.
    return list.GetInnerExtent().width - 2 * list.GetPadding();
}

} // namespace

// Takes a client id and converts it for the server's lookup. Null is an ordinary answer, for an
// invalid id or without a server, so callers test it at each use.
CQVSItem* FindEntryItem(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    if (id == kInvalidObjectId || server == nullptr)
        return nullptr;
    return server->FindItem(ClientToServerObjectId(id));
}

// The name is asked for in the client's language, or language 0 when there is no client.
CExoText GetItemDisplayName(CQVSItem& item)
{
    CQVGuiDirector* const director = GetGlobalGuiDirector();
    const CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    CExoText name;
    item.name.GetString(client != nullptr ? static_cast<int>(client->GetLanguage()) : 0, name, 0);
    return name;
}

// Copies styles but keeps each piece's own extent, so it can be called before or after a layout.
// The prototype's border colours are replaced by the item entry colours, and only the highlighted
// border and frame pulse.
void CQVGuiItemEntryParts::SetStyle(CQVGuiButton& button, const CQVGuiText& prototypeText,
                                    const CQVGuiBorder& prototypeBorder, const CQVGuiBorder& prototypeHilight,
                                    bool pulse)
{
    button.GetCaption().SetStyle(button.GetCaption().GetExtent(), prototypeText.GetStyle(), kUnscaled);
    CQVGuiBorder& border = button.GetBorder();
    border.SetStyle(border.GetExtent(), prototypeBorder.GetStyle());
    border.GetStyle().SetColour(ItemEntryColours::kNormal);
    CQVGuiBorder& hilight = button.GetHilightBorder();
    hilight.SetStyle(hilight.GetExtent(), prototypeHilight.GetStyle());
    hilight.GetStyle().SetColour(ItemEntryColours::kHighlight);
    hilight.GetStyle().SetPulsing(pulse, true, false);
    m_frame.SetStyle(m_frame.GetExtent(), FrameStyle(ItemEntryColours::kNormal));
    m_selectedFrame.SetStyle(m_selectedFrame.GetExtent(), FrameStyle(ItemEntryColours::kHighlight));
    m_selectedFrame.GetStyle().SetPulsing(pulse, false, true);
}

// Splits the row into a square of kIconSize at the left and the rest at the right. The height
// passed in is ignored, as the square sets it. A row narrower than kLeastWidth is refused and
// nothing moves, which keeps the right part's width from going negative.
bool CQVGuiItemEntryParts::Layout(CQVGuiButton& button, const CQVGuiExtent& extent, bool fullHeightCount)
{
    if (extent.width < kLeastWidth)
        return false;
    const CQVGuiExtent square{extent.left, extent.top, kIconSize, kIconSize};
    m_frame.SetExtent(square);
    m_selectedFrame.SetExtent(square);
    m_icon.SetExtent(square);
    // Two digits fit the narrow box, so "99" gets that and "100" the wide one. Either way the box
    // ends at the square's right edge.
    const std::int32_t countWidth =
        m_count.GetStyle().GetText().Length() > 2 ? kWideCountWidth : kNarrowCountWidth;
    if (fullHeightCount)
        m_count.SetExtent({extent.left + kIconSize - countWidth, extent.top, countWidth, kIconSize});
    else
        m_count.SetExtent({extent.left + kIconSize - countWidth, extent.top + kCountTop, countWidth, kCountHeight});
    const CQVGuiExtent right{extent.left + kIconSize, extent.top, extent.width - kIconSize, kIconSize};
    button.GetBorder().SetExtent(right);
    button.GetHilightBorder().SetExtent(right);
    // The caption keeps to the area inside both borders, so it neither overlaps one nor shifts
    // when the highlight comes and goes.
    button.GetCaption().SetExtent(
        IntersectExtents(button.GetBorder().GetInnerExtent(), button.GetHilightBorder().GetInnerExtent()));
    return true;
}

// Drawn from back to front: the icon covers the frame, and the count comes last so that the icon
// can't hide it. The highlighted pieces replace the normal ones and aren't drawn over them.
void CQVGuiItemEntryParts::Draw(CQVGuiButton& button, float timeStep)
{
    if (button.IsHighlighted()) {
        button.GetHilightBorder().Draw(timeStep);
        m_selectedFrame.Draw(timeStep);
    } else {
        button.GetBorder().Draw(timeStep);
        m_frame.Draw(timeStep);
    }
    m_icon.Draw(timeStep);
    button.GetCaption().Draw(timeStep);
    m_count.Draw(timeStep);
}

// Both frames get the same picture, so highlighting a stack doesn't change its shape.
void CQVGuiItemEntryParts::SetFrames(const char* picture)
{
    m_frame.GetStyle().SetFill(CResName(picture), false);
    m_selectedFrame.GetStyle().SetFill(CResName(picture), false);
}

// Replaces the whole text style but keeps the extent, so a count that grows from two digits to
// three gets its wider box at the next Layout.
void CQVGuiItemEntryParts::SetCount(const CExoText& text)
{
    m_count.SetStyle(m_count.GetExtent(),
                     CQVGuiTextInfo(text, kCountFont, ItemEntryColours::kNormal, kCountAlignment, 1.0f), kUnscaled);
}

// A size of 0 or 1 shows no number, and clears the one a reused entry may still have. From 2 to 99
// the stack frame is used, from 100 the large one.
void CQVGuiItemEntryParts::ShowStack(std::int32_t stackSize)
{
    if (stackSize < 2) {
        SetFrames(kSingleFrame);
        SetCount(CExoText());
        return;
    }
    SetFrames(stackSize < 100 ? kStackFrame : kLargeStackFrame);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(stackSize));
    SetCount(CExoText(digits));
}

void CQVGuiItemEntryParts::SetIcon(const CResName& name)
{
    m_icon.GetStyle().SetFillStyle(CQVGuiBorderInfo::kFillStretched);
    m_icon.GetStyle().SetFill(name, false);
}

CQVGuiInGameItemEntry::CQVGuiInGameItemEntry() = default;

CQVGuiInGameItemEntry::~CQVGuiInGameItemEntry() = default;

// The width is tested before the base class is told, so a refused extent leaves the entry and its
// parts agreeing on the old one.
void CQVGuiInGameItemEntry::SetExtent(const CQVGuiExtent& extent)
{
    if (extent.width < CQVGuiItemEntryParts::kLeastWidth)
        return;
    CQVGuiNavigable::SetExtent(extent);
    m_parts.Layout(*this, extent);
    UnscaleCaptionOnPhones(*this);
}

void CQVGuiInGameItemEntry::Draw(float timeStep)
{
    m_parts.Draw(*this, timeStep);
}

// The style goes first because the caption's place is worked out from the borders' inner extents.
// The entry is laid out at 0, 0, and only its width comes from the caller.
void CQVGuiInGameItemEntry::SetEntryStyle(const CQVGuiText& prototypeText, const CQVGuiBorder& prototypeBorder,
                                          const CQVGuiBorder& prototypeHilight, std::int32_t width, bool pulse)
{
    m_parts.SetStyle(*this, prototypeText, prototypeBorder, prototypeHilight, pulse);
    SetExtent({0, 0, width, CQVGuiItemEntryParts::kIconSize});
    m_entryFlags = static_cast<std::uint8_t>(pulse ? (m_entryFlags | kPulse) : (m_entryFlags & ~kPulse));
}

// The prototype's caption and borders serve as the pattern. False means nothing was changed.
bool CQVGuiInGameItemEntry::SetEntryStyleFromList(const CQVGuiListBox& list, bool pulse)
{
    CQVGuiButton* const button = ListPrototypeButton(list);
    if (button == nullptr)
        return false;
    SetEntryStyle(button->GetCaption(), button->GetBorder(), button->GetHilightBorder(), ListRowWidth(list), pulse);
    return true;
}

// Only the pulse flag outlives a change of item; equipped and new are set afresh. An id that finds
// no item gives a row with the no-item text and icon and no count.
void CQVGuiInGameItemEntry::SetItem(ObjectId id, bool equipped, bool isNew)
{
    m_itemId = id;
    m_entryFlags = static_cast<std::uint8_t>((m_entryFlags & kPulse) | (equipped ? kEquipped : 0) |
                                             (isNew ? kNew : 0));
    CQVSItem* const item = FindEntryItem(id);
    if (item == nullptr) {
        m_parts.SetFrames(CQVGuiItemEntryParts::kSingleFrame);
        SetCaptionText(*this, TalkText(CQVGuiItemEntryParts::kNoItemStrRef));
        m_parts.SetCount(CExoText());
        m_parts.SetIcon(CResName(CQVGuiItemEntryParts::kNoIcon));
        return;
    }
    CExoText name = GetItemDisplayName(*item);
    if (equipped)
        name = name + " (" + TalkText(kEquippedStrRef) + ")";
    CQVGuiBorderInfo& border = GetBorder().GetStyle();
    CQVGuiBorderInfo& frame = m_parts.GetFrame().GetStyle();
    // A pooled entry that last showed a new item gets its full alpha back.
    const float alpha = isNew ? ItemEntryColours::kNewItemAlpha : 1.0f;
    // Set for new and old items alike, since a reused entry still has the colours of its last
    // item.
    border.SetColour(isNew ? ItemEntryColours::kNewItem : ItemEntryColours::kNormal);
    frame.SetColour(isNew ? ItemEntryColours::kNewItem : ItemEntryColours::kNormal);
    border.SetAlpha(alpha);
    frame.SetAlpha(alpha);
    // A new item keeps its own colour when highlighted, so the mark isn't lost under the
    // selection.
    GetHilightBorder().GetStyle().SetColour(isNew ? ItemEntryColours::kNewItem : ItemEntryColours::kHighlight);
    m_parts.GetSelectedFrame().GetStyle().SetColour(isNew ? ItemEntryColours::kNewItem
                                                          : ItemEntryColours::kHighlight);
    SetCaptionText(*this, name);
    m_parts.ShowStack(item->stackSize);
    m_parts.SetIcon(item->GetIconResName());
}

CQVGuiStoreItemEntry::CQVGuiStoreItemEntry() = default;

CQVGuiStoreItemEntry::~CQVGuiStoreItemEntry() = default;

// The same width rule as for the inventory entry, tested ahead of the base class.
void CQVGuiStoreItemEntry::SetExtent(const CQVGuiExtent& extent)
{
    if (extent.width < CQVGuiItemEntryParts::kLeastWidth)
        return;
    CQVGuiNavigable::SetExtent(extent);
    m_parts.Layout(*this, extent);
    UnscaleCaptionOnPhones(*this);
}

void CQVGuiStoreItemEntry::Draw(float timeStep)
{
    m_parts.Draw(*this, timeStep);
}

// Store rows are always styled to pulse, so there is no flag to keep.
void CQVGuiStoreItemEntry::SetEntryStyle(const CQVGuiText& prototypeText, const CQVGuiBorder& prototypeBorder,
                                         const CQVGuiBorder& prototypeHilight, std::int32_t width)
{
    m_parts.SetStyle(*this, prototypeText, prototypeBorder, prototypeHilight, true);
    SetExtent({0, 0, width, CQVGuiItemEntryParts::kIconSize});
}

bool CQVGuiStoreItemEntry::SetEntryStyleFromList(const CQVGuiListBox& list)
{
    CQVGuiButton* const button = ListPrototypeButton(list);
    if (button == nullptr)
        return false;
    SetEntryStyle(button->GetCaption(), button->GetBorder(), button->GetHilightBorder(), ListRowWidth(list));
    return true;
}

// Takes a server id and looks it up as it stands; FindEntryItem would convert it as a client id.
void CQVGuiStoreItemEntry::SetItem(ObjectId serverId)
{
    m_itemId = serverId;
    CServerExoApp* const server = GetServerExoApp();
    CQVSItem* const item =
        server != nullptr && serverId != kInvalidObjectId ? server->FindItem(serverId) : nullptr;
    if (item == nullptr) {
        SetCaptionText(*this, TalkText(CQVGuiItemEntryParts::kNoItemStrRef));
        m_parts.SetIcon(CResName(CQVGuiItemEntryParts::kNoIcon));
        return;
    }
    SetCaptionText(*this, GetItemDisplayName(*item));
    m_parts.ShowStack(item->stackSize);
    m_parts.SetIcon(item->GetIconResName());
}
