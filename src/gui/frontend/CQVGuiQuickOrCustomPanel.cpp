/*
 * Offers two choices, a quick or a custom character, with one text that follows the highlighted
 * button. Highlighting goes through ShowDescription, which refills a list box with a single label
 * and sizes that label to its text. Accepting a button asks the hub for the matching sub-panel, so
 * a choice has no effect until SetHub has run. Cancelling closes the hub, or this panel alone when
 * it has no hub.
 */
#include "gui/frontend/CQVGuiQuickOrCustomPanel.h"

#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiMainCharGen.h"
#include "gui/ingame/CQVGuiMessageBox.h"

namespace {

constexpr const char* kLayoutName = "QORCPNL";
constexpr std::int8_t kListSound = 1;
constexpr std::int32_t kCloseSound = 0;

} // namespace

CQVGuiQuickOrCustomPanel::CQVGuiQuickOrCustomPanel(CQVGuiDirector* director, CQVCCreature* creature)
    : CQVGuiPanel(director), m_creature(creature)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_quick, "QUICK_CHAR_BTN", true);
    BindControl(&m_custom, "CUST_CHAR_BTN", true);
    BindControl(&m_descriptionList, "LB_DESC", true);
    BindControl(&m_decoration, "LBL_DECORATION", true);
    BindControl(&m_scrollHint, "LBL_RANALOG", true);
    BindControl(&m_background, "LBL_RBG", true);
    BindControl(&m_back, "BTN_BACK", true);
    m_descriptionList.SetListSound(kListSound);
    ReleaseLayout();
    // The description label is not bound to the layout, so it takes its look and extent from the
    // list's prototype. If the prototype is missing or is no label, it keeps its own style.
    if (CQVGuiControl* prototype = m_descriptionList.GetPrototype()) {
        if (CQVGuiLabel* label = prototype->AsLabel())
            m_description.CopyStyleFrom(label->GetExtent(), *label, 1.0f);
    }
    m_quick.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiQuickOrCustomPanel::OnEnterQuickCharacterButton);
    m_custom.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiQuickOrCustomPanel::OnEnterCustomCharacterButton);
    for (std::int32_t event : {GuiEvent::kAccept, GuiEvent::kSecondAccept}) {
        m_quick.SetEventHandler(event, this, &CQVGuiQuickOrCustomPanel::OnQuick);
        m_custom.SetEventHandler(event, this, &CQVGuiQuickOrCustomPanel::OnCustom);
    }
    // The cast makes the object's type match CQVGuiPanel, the class named in the handler's
    // pointer.
    m_back.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    m_quick.GetHilightBorder().GetStyle().SetPulsing(true, true, false);
    m_custom.GetHilightBorder().GetStyle().SetPulsing(true, true, false);
    m_back.SetFocusable(false);
    SetFocusedControl(&m_quick, false);
    ShowDescription(kQuickDescription);
}

CQVGuiQuickOrCustomPanel::~CQVGuiQuickOrCustomPanel()
{
    // m_description is declared after the list and so is destroyed before it; emptying the list
    // first keeps it from referring to a dead label.
    m_descriptionList.ClearItems();
}

void CQVGuiQuickOrCustomPanel::ShowDescription(std::uint32_t stringRef)
{
    const CExoText text = m_director != nullptr ? m_director->GetTalkTableText(stringRef) : CExoText();
    m_description.GetText().GetStyle().SetText(text);
    m_descriptionList.ClearItems();
    const CQVGuiExtent extent = m_description.GetExtent();
    const CQVGuiText& shown = m_description.GetText();
    // The text is set above because its height is measured here. An empty text, as when there is
    // no director, still gets the height of one line.
    const std::int32_t height = text.IsEmpty() ? shown.GetLineHeight() : shown.GetHeight();
    m_description.SetExtent({extent.left, extent.top, extent.width, height});
    CQVGuiControl* items[] = {&m_description};
    m_descriptionList.SetItems(items, 1, false, false, false);
    m_descriptionList.SetSelectedIndex(0, false);
    // The hint shows when the text overflows the list: a description 200 high in a list with 150
    // inside needs scrolling, one of exactly 150 does not.
    m_scrollHint.SetVisible(m_descriptionList.GetItemCount() > 0 &&
                            m_description.GetExtent().height > m_descriptionList.GetInnerExtent().height);
}

void CQVGuiQuickOrCustomPanel::OnEnterQuickCharacterButton(CQVGuiControl* control)
{
    (void)control;
    ShowDescription(kQuickDescription);
}

void CQVGuiQuickOrCustomPanel::OnEnterCustomCharacterButton(CQVGuiControl* control)
{
    (void)control;
    ShowDescription(kCustomDescription);
}

void CQVGuiQuickOrCustomPanel::OnQuick(CQVGuiControl* control)
{
    if (control->GetLastPressed() && m_hub != nullptr)
        m_hub->SetActiveSubPanel(CQVGuiMainCharGen::kQuick);
}

void CQVGuiQuickOrCustomPanel::OnCustom(CQVGuiControl* control)
{
    if (control->GetLastPressed() && m_hub != nullptr)
        m_hub->SetActiveSubPanel(CQVGuiMainCharGen::kCustom);
}

void CQVGuiQuickOrCustomPanel::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        switch (event) {
        case GuiEvent::kCancel:
        case GuiEvent::kBack:
            if (m_director != nullptr)
                m_director->PlayGuiSound(kCloseSound);
            if (m_hub != nullptr) {
                // The hub lets this panel go with the others.
                m_hub->Close();
                // The base class must not handle the event as well once the hub is closing.
                return;
            }
            DeleteLater();
            return;
        case GuiEvent::kSecondAccept:
            if (m_director != nullptr)
                m_director->PlayGuiSound(kCloseSound);
            break;
        // The text keys reach the list as plain up and down, so the description scrolls while the
        // focus stays on a button.
        case GuiEvent::kTextUp:
            m_descriptionList.HandleInputEvent(GuiEvent::kUp, true);
            break;
        case GuiEvent::kTextDown:
            m_descriptionList.HandleInputEvent(GuiEvent::kDown, true);
            break;
        default:
            break;
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
