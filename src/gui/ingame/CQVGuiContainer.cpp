/*
 * Runs one list box in two modes: a read-only view of a container's contents and a list of party
 * items to give away. Contents are read straight from the server's objects, but changes go out as
 * client messages, so the list is right again only once the server has acted. The kContainerView
 * bit tells which view is up, and input and Update both branch on it. The three buttons forward to
 * HandleInputEvent, so pointer and keys take the same path. Close reports to the server and then
 * has the panel taken down.
 */
#include "gui/ingame/CQVGuiContainer.h"

#include <algorithm>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "platform/CursorPreference.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/world/CQVSPlaceable.h"

namespace {

constexpr const char* kLayoutName = "container";
constexpr std::int8_t kOpenSound = 1;
constexpr std::int8_t kListSound = 1;
constexpr std::int32_t kCloseSound = 0;
// A give of one unit.
constexpr std::int32_t kGiveCount = 1;

} // namespace

CQVGuiContainer::CQVGuiContainer(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    SetOpenSound(kOpenSound);
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_message, "LBL_MESSAGE", true);
    BindControl(&m_buttonLabel, "LBL_BUTTON", true);
    BindControl(&m_okLabel, "LBL_OK", true);
    BindControl(&m_cancelLabel, "LBL_CANCEL", true);
    BindControl(&m_bLabel, "LBL_B", true);
    BindControl(&m_xLabel, "LBL_X", true);
    BindControl(&m_items, "LB_ITEMS", true);
    BindControl(&m_ok, "BTN_OK", true);
    BindControl(&m_cancel, "BTN_CANCEL", true);
    BindControl(&m_giveItems, "BTN_GIVEITEMS", true);
    ReleaseLayout();
    for (CQVGuiControl* control : std::initializer_list<CQVGuiControl*>{
             &m_message, &m_buttonLabel, &m_okLabel, &m_cancelLabel, &m_bLabel, &m_xLabel, &m_items, &m_ok,
             &m_cancel, &m_giveItems})
        AddControl(control);
    m_items.SetListSound(kListSound);
    m_ok.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiContainer::OnOkButton);
    m_cancel.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiContainer::OnCancelButton);
    m_giveItems.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiContainer::OnSwitchButton);
    // The buttons stay out of the focus, which both views give to the list.
    for (CQVGuiButton* button : {&m_ok, &m_cancel, &m_giveItems})
        button->SetFocusable(false);
    CenterOnScreen();
}

CQVGuiContainer::~CQVGuiContainer()
{
    // Empties the list of the entries that the two views made with new and handed to it.
    m_items.ClearItems();
}

CQVItemRepository* CQVGuiContainer::FindContents(ObjectId container)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || container == kInvalidObjectId)
        return nullptr;
    // Callers hold client ids, while the server's lookups take its own form. ShowContainerView and
    // ShowGiveView translate the other way when they fill entries.
    const ObjectId serverId = ClientToServerObjectId(container);
    if (CQVSPlaceable* const placeable = server->FindPlaceable(serverId))
        return &placeable->GetItemRepository();
    CQVSItem* const item = server->FindItem(serverId);
    return item != nullptr ? item->GetContainer() : nullptr;
}

void CQVGuiContainer::SetCaptions(std::uint32_t title, std::uint32_t ok, std::uint32_t other)
{
    // Without a director there is no talk table, and the captions come out empty.
    const auto text = [this](std::uint32_t stringRef) {
        return m_director != nullptr ? m_director->GetTalkTableText(stringRef) : CExoText();
    };
    m_message.GetText().GetStyle().SetText(text(title));
    m_okLabel.GetText().GetStyle().SetText(text(ok));
    m_ok.GetCaption().GetStyle().SetText(text(ok));
    m_giveItems.GetCaption().GetStyle().SetText(text(kSwitchStrRef) + " " + text(other));
    // The glyph goes onto the caption just set, so this must follow SetText, which would replace
    // it.
    AddGamepadGlyphToCaption(m_giveItems, 'x');
}

void CQVGuiContainer::ShowContainerView(ObjectId container, std::int32_t hasItems)
{
    m_container = container;
    // Any value but 1 counts as empty. This reported flag, not the number of entries listed below,
    // decides the title and whether OK takes the items.
    m_hasItems = hasItems == 1 ? 1 : 0;
    std::vector<CQVGuiControl*> entries;
    if (const CQVItemRepository* const contents = FindContents(container)) {
        for (const ObjectId id : contents->GetIds()) {
            auto* const entry = new CQVGuiInGameItemEntry();
            entry->SetEntryStyleFromList(m_items, false);
            entry->SetItem(ServerToClientObjectId(id), false, false);
            entries.push_back(entry);
        }
    }
    m_items.SetItems(entries, true, false, false);
    SetCaptions(m_hasItems == 1 ? kItemsTitleStrRef : kEmptyTitleStrRef, kTakeAllStrRef, kGiveStrRef);
    // A pending kRebuildGiveList survives the switch; Update leaves it alone until the give view
    // is back.
    m_flags = static_cast<std::uint8_t>(m_flags | kContainerView);
    m_items.SetListFlag(CQVGuiListBox::kScrollOnly, true);
    m_items.SetEnabled(false);
    SetFocusedControl(nullptr, false);
    SetFocusedControl(&m_items, false);
}

void CQVGuiContainer::ShowGiveView(bool keepSelection)
{
    // Read before SetItems replaces the entries this index refers to.
    const std::int32_t selected = m_items.GetSelectedIndex();
    std::vector<CQVGuiControl*> entries;
    CServerExoApp* const server = GetServerExoApp();
    if (server != nullptr) {
        for (const ObjectId id : server->GetPartyState().GetPartyInventory().GetIds()) {
            const CQVSItem* const item = server->FindItem(id);
            // Ids that no longer lead to an item are passed over, as are plot items, so list
            // positions can differ from inventory positions.
            if (item == nullptr || item->plot != 0)
                continue;
            auto* const entry = new CQVGuiInGameItemEntry();
            entry->SetEntryStyleFromList(m_items, true);
            entry->SetItem(ServerToClientObjectId(id), false, false);
            entry->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiContainer::OnGiveItem);
            entry->SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiContainer::OnGiveItem);
            entries.push_back(entry);
        }
    }
    SetCaptions(kGiveTitleStrRef, kGiveStrRef, kTakeAllStrRef);
    m_flags = static_cast<std::uint8_t>(m_flags & ~kContainerView);
    m_items.SetListFlag(CQVGuiListBox::kScrollOnly, false);
    m_items.SetEnabled(true);
    m_items.SetItems(entries, true, false, false);
    SetFocusedControl(nullptr, false);
    SetFocusedControl(&m_items, false);
    if (!entries.empty()) {
        const auto last = static_cast<std::int32_t>(entries.size()) - 1;
        // After the last of 5 items is given away, index 4 is clamped to 3, the new last one. A
        // negative index becomes 0, and an empty list is never given a selection.
        m_items.SetSelectedIndex(keepSelection ? std::clamp(selected, 0, last) : 0, false);
    }
}

void CQVGuiContainer::OnGiveItem(CQVGuiControl* control)
{
    // Only the press gives; acting on the release as well would send the request twice.
    if (!control->GetLastPressed() || m_director == nullptr)
        return;
    auto* const entry = dynamic_cast<CQVGuiInGameItemEntry*>(control);
    CClientExoApp* const client = m_director->GetClient();
    if (entry == nullptr || client == nullptr || client->GetMessage() == nullptr)
        return;
    m_director->PlayGuiSound(entry->GetClickSound());
    // The item goes out in the name of party member 0.
    const ObjectId leader = client->GetCore()->party.GetMemberId(0);
    client->GetMessage()->SendInputTransferItem(leader, entry->GetItemId(), m_container, kGiveCount);
    // The item is still in the server's inventory at this point, so rebuilding now would list it
    // again. Leaving it to Update also keeps the list from being replaced while a handler of one
    // of its entries is running.
    m_flags = static_cast<std::uint8_t>(m_flags | kRebuildGiveList | kWaitOneUpdate);
}

void CQVGuiContainer::Update(float timeStep)
{
    CQVGuiPanel::Update(timeStep);
    // After a give, the first update only clears the wait bit and the second rebuilds the list.
    // Another give in between sets the bit again and puts the rebuild off by one more update.
    if ((m_flags & kWaitOneUpdate) != 0) {
        m_flags = static_cast<std::uint8_t>(m_flags & ~kWaitOneUpdate);
        return;
    }
    if ((m_flags & kRebuildGiveList) != 0 && (m_flags & kContainerView) == 0) {
        ShowGiveView(true);
        m_flags = static_cast<std::uint8_t>(m_flags & ~kRebuildGiveList);
    }
}

void CQVGuiContainer::Close(bool takeAll)
{
    // Without a director nothing happens at all, not even the message. Without a client the
    // message is left out but the panel still goes.
    if (m_director == nullptr)
        return;
    m_director->PlayGuiSound(kCloseSound);
    CClientExoApp* const client = m_director->GetClient();
    if (client != nullptr && client->GetMessage() != nullptr)
        client->GetMessage()->SendGuiContainerClose(m_container, takeAll);
    // The in-game director takes its panel down itself; any other director just has it removed.
    // Nothing here touches the panel afterwards, and HandleInputEvent returns right after Close
    // for the same reason.
    if (CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr)
        inGame->CloseContainer();
    else
        m_director->RemovePanel(this);
}

void CQVGuiContainer::HandleInputEvent(std::int32_t event, bool pressed)
{
    const bool containerView = (m_flags & kContainerView) != 0;
    if (pressed) {
        switch (event) {
        case GuiEvent::kAccept:
        case GuiEvent::kSecondAccept:
            if (containerView) {
                // OK asks for the items only if the server reported some; on an empty container it
                // closes just as Cancel does.
                Close(m_hasItems == 1);
                return;
            }
            // In the give view accept does not close. It goes on to the base panel below, with a
            // sound first for the second accept only.
            if (event == GuiEvent::kSecondAccept && m_director != nullptr)
                m_director->PlayGuiSound(kCloseSound);
            break;
        case GuiEvent::kCancel:
        case GuiEvent::kBack:
            Close(false);
            return;
        case GuiEvent::kEvent41:
            if (m_director != nullptr)
                m_director->PlayGuiSound(kCloseSound);
            // The give view opens on its first item. The way back uses the stored container id and
            // flag, since no new report from the server comes with the switch.
            if (containerView)
                ShowGiveView(false);
            else
                ShowContainerView(m_container, m_hasItems);
            return;
        default:
            break;
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

void CQVGuiContainer::OnOkButton(CQVGuiControl* control)
{
    // Releases are forwarded too, with their state, so the base panel sees both halves of a click.
    HandleInputEvent(GuiEvent::kAccept, control->GetLastPressed());
}

void CQVGuiContainer::OnCancelButton(CQVGuiControl* control)
{
    HandleInputEvent(GuiEvent::kCancel, control->GetLastPressed());
}

void CQVGuiContainer::OnSwitchButton(CQVGuiControl* control)
{
    HandleInputEvent(GuiEvent::kEvent41, control->GetLastPressed());
}

void CQVGuiContainer::OnActivate()
{
    // Cleared first, so that OnDeactivate restores only a position saved by this activation.
    m_pointerSaved = false;
    if (!DontMoveCursor && m_director != nullptr) {
        m_director->SavePointerPosition();
        m_pointerSaved = true;
        const CQVGuiExtent ok = m_ok.GetExtent();
        const CQVGuiExtent panel = GetScreenRect();
        // The button's extent counts from the panel's corner: with the panel at 200 and OK at 50
        // and 100 wide, the pointer lands at 200 + 50 + 50 = 300.
        m_director->WarpPointer(panel.left + ok.left + ok.width / 2, panel.top + ok.top + ok.height / 2);
    }
    CQVGuiPanel::OnActivate();
}

void CQVGuiContainer::OnDeactivate()
{
    // If the pointer was not moved on activation, it stays where the player left it.
    if (m_pointerSaved && m_director != nullptr)
        m_director->RestorePointerPosition();
    m_pointerSaved = false;
    CQVGuiPanel::OnDeactivate();
}
