/*
 * Builds the row of eight page tabs, wires each tab to the in-game director and keeps two labels
 * pulsing while something new waits. The constructor binds labels and buttons from the layout,
 * hooks up their events and spreads the bar over screens wider than the layout. Labels and buttons
 * share one page index, which also indexes the tag, help and key tables. Input reaches the
 * handlers as control events, and these ask the director for the page, so no current page is
 * stored here. Update sets the pulsing again on each call from the server's and client's state.
 */
#include "gui/ingame/CQVGuiInGameMenu.h"

#include "client/CClientExoApp.h"
#include "client/CQVCJournal.h"
#include "exobase/CExoSystem.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/DisplayMetrics.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"

namespace {

constexpr const char* kLayoutName = "top";
constexpr std::int32_t kLayoutWidth = 1024;

// In page order.
constexpr const char* kLabelTags[] = {"LBLH_EQU", "LBLH_INV", "LBLH_CHA", "LBLH_ABI",
                                      "LBLH_MSG", "LBLH_JOU", "LBLH_MAP", "LBLH_OPT"};
constexpr const char* kButtonTags[] = {"BTN_EQU", "BTN_INV", "BTN_CHAR", "BTN_ABI",
                                       "BTN_MSG", "BTN_JOU", "BTN_MAP", "BTN_OPT"};
// Indexed by page like the tags, so a reordered page must move in each of these tables. Page 6,
// the map, takes help string 48221 and key action 215.
constexpr std::uint32_t kHelpStrRefs[] = {48219, 48220, 48225, 48224, 48223, 48218, 48221, 48222};
constexpr std::int32_t kKeyActions[] = {209, 210, 211, 212, 213, 214, 215, 216};

// The order the labels are bound in: equipment, inventory, character, map,
// abilities, journal, options, messages; then the buttons in the same order.
constexpr std::int32_t kBindOrder[] = {0, 1, 2, 6, 3, 5, 7, 4};

// Gives null when the panel has no director or the director no client, so callers must test the
// result before use.
CQVGuiInGameDirector* InGameDirector(CQVGuiDirector* director)
{
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    return client != nullptr ? client->GetInGameGuiDirector() : nullptr;
}

} // namespace

CQVGuiInGameMenu::CQVGuiInGameMenu(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    // Each entry is a page index used for both the control and its tag, so this order changes only
    // the sequence of binding, not which control gets which tag. The list must hold each of 0 to 7
    // once, or a tab stays unbound.
    for (const std::int32_t page : kBindOrder)
        BindControl(&m_labels[static_cast<std::size_t>(page)], CExoText(kLabelTags[page]), true);
    for (const std::int32_t page : kBindOrder)
        BindControl(&m_buttons[static_cast<std::size_t>(page)], CExoText(kButtonTags[page]), true);
    ReleaseLayout();
    m_pageOrderedIds = true;
    // One mismatch turns the result false for good. A failed check only leaves a warning, and the
    // bar is still built.
    for (std::int32_t page = 0; page < CQVGuiInGameDirector::kMenuPageCount; ++page)
        m_pageOrderedIds = m_pageOrderedIds && GetControl(page) == &GetPageLabel(page);
    if (!m_pageOrderedIds)
        ReportExoWarning(__LINE__, __FILE_NAME__,
                         "GUI layout \"top\" does not give its page labels the IDs 0 to 7 in page order");
    // Controls the layout left out, or stored elsewhere, still belong to
    // the bar.
    for (CQVGuiLabelHilight& label : m_labels) {
        AddControl(&label);
        label.SetEventHandler(kPreviousPageEvent, this, &CQVGuiInGameMenu::OnPreviousPage);
        label.SetEventHandler(kNextPageEvent, this, &CQVGuiInGameMenu::OnNextPage);
    }
    for (std::int32_t page = 0; page < CQVGuiInGameDirector::kMenuPageCount; ++page) {
        CQVGuiButton& button = GetPageButton(page);
        AddControl(&button);
        button.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameMenu::OnPageButton);
        button.SetFocusable(false);
        button.SetHelpStrRef(kHelpStrRefs[page]);
        button.SetKeyAction(kKeyActions[page]);
    }
    SelectChild(&GetPageButton(0), false);

    int width = 0;
    int height = 0;
    // Screens of 1024 or less keep the layout's own positions. On wider ones the panel takes the
    // full width and the tabs move right by half the surplus: at 1920 the shift is (1920 - 1024) /
    // 2 = 448, so a tab at 100 lands on 548. Labels and buttons move by the same amount, which
    // keeps each pair aligned.
    if (Zel::GetGameScreenSize(&width, &height) == 1 && width > kLayoutWidth) {
        CQVGuiExtent extent = GetExtent();
        extent.width = width;
        SetExtent(extent);
        const std::int32_t shift = (width - kLayoutWidth) / 2;
        const auto move = [shift](CQVGuiControl& control) {
            CQVGuiExtent moved = control.GetExtent();
            moved.left += shift;
            control.SetExtent(moved);
        };
        for (CQVGuiLabelHilight& label : m_labels)
            move(label);
        for (CQVGuiButton& button : m_buttons)
            move(button);
    }
}

CQVGuiInGameMenu::~CQVGuiInGameMenu() = default;

void CQVGuiInGameMenu::SetLabelPulsing(CQVGuiLabelHilight& label, bool pulsing)
{
    CQVGuiBorderInfo& style = label.GetBorder().GetStyle();
    // The state is read back from the label's own border, so no separate flag has to be kept in
    // step with it.
    const bool already = (style.GetBits() & CQVGuiBorderInfo::kPulsing) != 0;
    if (!pulsing)
        style.SetPulsing(false, false, false);
    else if (!already)
        style.SetPulsing(true, false, true);
}

void CQVGuiInGameMenu::Update(float timeStep)
{
    CQVGuiPanel::Update(timeStep);
    CServerExoApp* const server = GetServerExoApp();
    // Without a server the count is 0, which switches the inventory label's pulsing off.
    const std::int32_t newItems = server != nullptr ? server->GetPartyState().GetPartyInventory().GetNewCount() : 0;
    SetLabelPulsing(GetPageLabel(CQVGuiInGameDirector::kInventoryPage), newItems != 0);
    // The journal's label pulses while an active quest is new or changed.
    const CClientExoApp* const client = GetClientExoApp();
    const CQVCJournal* const journal = client != nullptr ? client->GetJournal() : nullptr;
    SetLabelPulsing(GetPageLabel(CQVGuiInGameDirector::kJournalPage),
                    journal != nullptr && journal->HasUpdatedActiveEntry());
}

void CQVGuiInGameMenu::HandleInputEvent(std::int32_t event, bool pressed)
{
    // A press of 243 reaches the base panel twice, first as event 53 and then as itself; 244 does
    // the same with 54. A release is passed on only in its raw form.
    if (pressed && (event == kPreviousPageKey || event == kNextPageKey))
        CQVGuiPanel::HandleInputEvent(event == kPreviousPageKey ? kPreviousPageEvent : kNextPageEvent, true);
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

void CQVGuiInGameMenu::FocusPageTab(std::int32_t page, bool playSound)
{
    // GetPageLabel indexes its array unchecked, so a page outside 0 to 7 has to be dropped here.
    if (page < 0 || page >= CQVGuiInGameDirector::kMenuPageCount)
        return;
    // With the IDs in page order this is the control at the page's index.
    SelectChild(&GetPageLabel(page), playSound);
}

void CQVGuiInGameMenu::OnPreviousPage(CQVGuiControl* control)
{
    // Switches on the press alone, so a press and its release don't turn two pages.
    if (CQVGuiInGameDirector* const inGame = InGameDirector(m_director); inGame != nullptr && control->GetLastPressed())
        inGame->ShowPreviousMenuPage();
}

void CQVGuiInGameMenu::OnNextPage(CQVGuiControl* control)
{
    if (CQVGuiInGameDirector* const inGame = InGameDirector(m_director); inGame != nullptr && control->GetLastPressed())
        inGame->ShowNextMenuPage();
}

void CQVGuiInGameMenu::OnPageButton(CQVGuiControl* control)
{
    CQVGuiInGameDirector* const inGame = InGameDirector(m_director);
    // The page is found by comparing addresses, as the event carries only the control. A control
    // that is no page button matches nothing, and without a director the loop doesn't start.
    for (std::int32_t page = 0; inGame != nullptr && page < CQVGuiInGameDirector::kMenuPageCount; ++page) {
        if (control == &GetPageButton(page))
            inGame->ShowInGameMenuPage(page);
    }
}
