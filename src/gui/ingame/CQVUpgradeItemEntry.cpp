/*
 * Fills and sizes one item row from server data. The style comes from the list's button prototype,
 * while SetItem looks the object up in the server app and drives the inherited caption and the
 * parts object for frame, count and icon. The row keeps ids, not the item, so a shown name or
 * stack size stays as it was until SetItem runs again.
 */
#include "gui/ingame/CQVUpgradeItemEntry.h"

#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiListBox.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"

namespace {

// The suffix of a worn item's name: " (" string ")".
constexpr std::uint32_t kWornStrRef = 32346;

CExoText TalkText(std::uint32_t stringRef)
{
    CQVGuiDirector* const director = GetGlobalGuiDirector();
    return director != nullptr ? director->GetTalkTableText(stringRef) : CExoText();
}

} // namespace

void CQVUpgradeItemEntry::SetExtent(const CQVGuiExtent& extent)
{
    // Too narrow an extent is dropped whole, so the row keeps its earlier extent and parts layout.
    if (extent.width < CQVGuiItemEntryParts::kLeastWidth)
        return;
    CQVGuiNavigable::SetExtent(extent);
    GetParts().Layout(*this, extent, true);
}

bool CQVUpgradeItemEntry::SetEntryStyleFromList(const CQVGuiListBox& list)
{
    CQVGuiControl* const prototype = list.GetPrototype();
    CQVGuiButton* const button = prototype != nullptr ? prototype->AsButton() : nullptr;
    if (button == nullptr)
        return false;
    SetEntryStyle(button->GetCaption(), button->GetBorder(), button->GetHilightBorder(),
                  list.GetInnerExtent().width - 2 * list.GetPadding());
    return true;
}

void CQVUpgradeItemEntry::SetItem(ObjectId item, bool worn, ObjectId wearer, std::uint32_t slot)
{
    // The ids are stored before the lookup, so the getters answer with them even when the item is
    // not found; the upgrade row is left as it was.
    m_item = item;
    m_wearer = wearer;
    m_slot = slot;
    m_flags = static_cast<std::uint8_t>(worn ? (m_flags | kWorn) : (m_flags & ~kWorn));
    CServerExoApp* const server = GetServerExoApp();
    CQVSItem* const shown = server != nullptr && item != kInvalidObjectId ? server->FindItem(item) : nullptr;
    if (shown == nullptr) {
        // Each part is reset, since a reused row may still carry an earlier item's stack frame,
        // count and icon.
        GetParts().SetFrames(CQVGuiItemEntryParts::kSingleFrame);
        GetCaption().GetStyle().SetText(TalkText(CQVGuiItemEntryParts::kNoItemStrRef));
        GetParts().SetCount(CExoText());
        GetParts().SetIcon(CResName(CQVGuiItemEntryParts::kNoIcon));
        return;
    }
    CExoText name = GetItemDisplayName(*shown);
    if (worn)
        name = name + " (" + TalkText(kWornStrRef) + ")";
    GetCaption().GetStyle().SetText(name);
    GetParts().ShowStack(shown->stackSize);
    GetParts().SetIcon(shown->GetIconResName());
}
