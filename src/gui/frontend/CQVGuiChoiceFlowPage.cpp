/*
 * Runs the page on which feats or powers are picked from rows of linked nodes. Bind comes first,
 * while the layout is held; Arrange follows its release and builds the two captions that
 * ShowSelectLook switches between. Once the flow is filled, ShowRows hands its rows to the list,
 * SelectNode keeps flow and list on the same entry, and the press methods turn the pointer's place
 * into a node id. Strings and sounds come through the director that Bind stores; without one the
 * texts are empty and the sounds are skipped.
 */
#include "gui/frontend/CQVGuiChoiceFlowPage.h"

#include <cstdio>
#include <vector>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/CQVGuiPanel.h"
#include "gui/frontend/CQVGuiCharGenSteps.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "gui/ingame/CQVGuiMessageBox.h"

namespace {

// The select button's caption colour and border colour, by look.
const Vector kNormalCaption{0.0f, 0.66f, 0.98f};
const Vector kNormalBorder{1.0f, 1.0f, 1.0f};
// The normal caption colour at half strength: 0.66 becomes 0.33 and 0.98 becomes 0.49.
const Vector kDimmedCaption{0.0f, 0.33f, 0.49f};
const Vector kDimmedBorder{0.35f, 0.35f, 0.35f};

} // namespace

CQVGuiChoiceFlowPage::~CQVGuiChoiceFlowPage()
{
    // Members are destroyed in reverse order of declaration, so m_flow and m_descriptionItem go
    // before the lists that point at their controls. Emptying the lists here keeps them from
    // holding pointers to destroyed items.
    m_description.ClearItems();
    m_flowList.ClearItems();
}

void CQVGuiChoiceFlowPage::Bind(CQVGuiPanel& panel, const Tags& tags)
{
    m_director = panel.GetDirector();
    // The literal tags are the same in both layouts; the eight that differ come from the caller.
    const std::pair<CQVGuiControl*, const char*> controls[] = {
        {&m_title, "MAIN_TITLE_LBL"},
        {&m_subtitle, "SUB_TITLE_LBL"},
        {&m_remainingBox, "REMAINING_BOX_LBL"},
        {&m_remaining, tags.remaining},
        {&m_remainingCaption, tags.remainingCaption},
        {&m_descriptionCaption, "DESC_LBL"},
        {&m_description, "LB_DESC"},
        {&m_flowList, tags.flowList},
        {&m_name, tags.name},
        {&m_accept, tags.accept},
        {&m_recommended, tags.recommended},
        {&m_back, tags.back},
        {&m_select, tags.select},
    };
    for (const auto& [control, tag] : controls)
        panel.BindControl(control, CExoText(tag), true);
    m_description.SetListSound(static_cast<std::int8_t>(kListSound));
}

void CQVGuiChoiceFlowPage::Arrange(CQVGuiPanel& panel, std::uint32_t removeStrRef, char glyph)
{
    // Only the rectangles trade places, each button keeping its caption and handler. A second call
    // of Arrange would swap them back, so it should run once for each Bind.
    SwapButtonPlaces(m_back, m_accept);
    if (CQVGuiControl* prototype = m_description.GetPrototype(); prototype != nullptr) {
        if (const CQVGuiLabel* label = prototype->AsLabel(); label != nullptr)
            m_descriptionItem.CopyStyleFrom(prototype->GetExtent(), *label, 1.0f);
    }
    const CExoText blank(" ");
    const CExoText add = m_director != nullptr ? m_director->GetTalkTableText(kAddStrRef) : CExoText();
    const CExoText remove = m_director != nullptr ? m_director->GetTalkTableText(kRemoveStrRef) : CExoText();
    // With the texts A for add, R for remove and S for the choice's own string, the captions
    // become "A S" and "R S". Without a director both are a single blank.
    const CExoText own = m_director != nullptr ? m_director->GetTalkTableText(removeStrRef) : CExoText();
    m_addCaption = add + blank + own;
    m_removeCaption = remove + blank + own;
    // A glyph of 0 means no gamepad prefix, and the captions stay plain text.
    if (glyph != 0) {
        m_addCaption = PrefixGamepadGlyph(m_addCaption, glyph);
        m_removeCaption = PrefixGamepadGlyph(m_removeCaption, glyph);
    }
    m_flowList.SetSelectOnly(CQVGuiListBox::kSelectOnly);
    m_accept.SetEventHandler(GuiEvent::kAccept, &panel, &CQVGuiPanel::HandleControlAccept);
    m_recommended.SetEventHandler(GuiEvent::kAccept, &panel, &CQVGuiPanel::HandleControlEvent42);
    m_back.SetEventHandler(GuiEvent::kAccept, &panel, &CQVGuiPanel::HandleControlCancel);
    m_select.SetEventHandler(GuiEvent::kAccept, &panel, &CQVGuiPanel::HandleControlEvent41);
    for (CQVGuiButton* button : {&m_accept, &m_recommended, &m_back, &m_select})
        button->SetFocusable(false);
    panel.SetFocusedControl(&m_flowList, false);
}

// The list receives bare pointers into the flow, so call this again whenever the flow's rows have
// been rebuilt, and empty the list before rows are destroyed.
void CQVGuiChoiceFlowPage::ShowRows()
{
    std::vector<CQVGuiControl*> rows;
    for (std::size_t index = 0; index < m_flow.GetRowCount(); ++index)
        rows.push_back(m_flow.GetRow(index));
    m_flowList.SetItems(rows, false, true, false);
}

void CQVGuiChoiceFlowPage::SelectNode(std::int32_t id)
{
    m_flow.SelectNode(id);
    // The flow works out which row holds the node and the list follows it. An empty flow has no
    // row to point at, so the list is then left alone.
    if (m_flow.GetRowCount() != 0)
        m_flowList.SetSelectedIndex(static_cast<std::int32_t>(m_flow.GetSelectedRow()), false);
}

std::int32_t CQVGuiChoiceFlowPage::NodeUnderPointer(const CQVGuiPanel& panel) const
{
    // Only the selected row is tested, so a pointer over a different row finds a node only after
    // the list has selected that row.
    const CQVGuiControl* const row = m_flowList.GetSelectedItem();
    // The cast drops const just for the AsSkillFlow call; the result is held as const again.
    const CQVGuiSkillFlow* const flow = row != nullptr ? const_cast<CQVGuiControl*>(row)->AsSkillFlow() : nullptr;
    if (flow == nullptr)
        return CQVGuiSkillFlow::kEmptyNode;
    std::int32_t x = 0;
    std::int32_t y = 0;
    panel.GetPointerPosition(x, y);
    return flow->NodeAtPoint(x, y);
}

std::int32_t CQVGuiChoiceFlowPage::PressedNode(const CQVGuiPanel& panel, const CQVGuiControl& list)
{
    const std::int32_t node = list.GetLastPressed() ? NodeUnderPointer(panel) : CQVGuiSkillFlow::kEmptyNode;
    // A negative id means no node was hit; it leaves the selection as it was and is returned to
    // the caller unchanged.
    if (node >= 0)
        SelectNode(node);
    return node;
}

std::int32_t CQVGuiChoiceFlowPage::DoublePressedNode(const CQVGuiPanel& panel, const CQVGuiControl& list) const
{
    const std::int32_t node = list.GetLastPressed() ? NodeUnderPointer(panel) : CQVGuiSkillFlow::kEmptyNode;
    // Comparing with the selected id makes both presses hit the same node: with node 12 selected,
    // a double press over node 15 gives kEmptyNode and one over 12 gives 12.
    return node >= 0 && node == m_flow.GetSelectedId() ? node : CQVGuiSkillFlow::kEmptyNode;
}

bool CQVGuiChoiceFlowPage::IsNavigation(std::int32_t event)
{
    // Both tests rely on the direction events being numbered in unbroken runs. With kLeft 47 and
    // kDown 50, events 48 and 49 count as well; renumbering GuiEvent would change what passes.
    return (event >= GuiEvent::kLeft && event <= GuiEvent::kDown) ||
           (event >= GuiEvent::kStickUp && event <= GuiEvent::kStickRight);
}

void CQVGuiChoiceFlowPage::ShowRemaining(std::int32_t picks)
{
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 are
    // enough.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", picks);
    m_remaining.GetText().GetStyle().SetText(CExoText(text));
}

void CQVGuiChoiceFlowPage::ShowName(std::uint32_t stringRef)
{
    m_name.GetText().GetStyle().SetText(m_director != nullptr ? m_director->GetTalkTableText(stringRef) : CExoText());
}

void CQVGuiChoiceFlowPage::ShowDescription(std::uint32_t stringRef)
{
    ShowDescriptionItem(m_description, m_descriptionItem,
                        m_director != nullptr ? m_director->GetTalkTableText(stringRef) : CExoText());
}

void CQVGuiChoiceFlowPage::ShowSelectLook(SelectLook look)
{
    // Each look combines two independent choices, the caption text and the dimming: DimmedRemove,
    // for example, shows the remove caption in the dimmed colours.
    const bool remove = look == SelectLook::Remove || look == SelectLook::DimmedRemove;
    const bool dimmed = look == SelectLook::DimmedRemove || look == SelectLook::DimmedAdd;
    CQVGuiTextInfo& caption = m_select.GetCaption().GetStyle();
    caption.SetText(remove ? m_removeCaption : m_addCaption);
    caption.SetColor(dimmed ? kDimmedCaption : kNormalCaption);
    caption.SetBaseColor(dimmed ? kDimmedCaption : kNormalCaption);
    m_select.GetBorder().GetStyle().SetColour(dimmed ? kDimmedBorder : kNormalBorder);
}

void CQVGuiChoiceFlowPage::ScrollDescription(std::int32_t event)
{
    // The list is sent its own up or down key as if pressed, so it scrolls by its usual rules.
    // Other events fall through, so a caller may pass on whatever it receives.
    if (event == GuiEvent::kTextUp)
        m_description.HandleInputEvent(GuiEvent::kUp, true);
    else if (event == GuiEvent::kTextDown)
        m_description.HandleInputEvent(GuiEvent::kDown, true);
}

void CQVGuiChoiceFlowPage::PlaySound(std::int32_t index) const
{
    if (m_director != nullptr)
        m_director->PlayGuiSound(index);
}

void CQVGuiChoiceFlowPage::ShowInfoBox(const std::vector<std::int32_t>& ids, std::int32_t kind,
                                       std::uint32_t message) const
{
    ShowSkillInfoBox(m_director, ids, kind, message);
}

void ShowSkillInfoBox(CQVGuiDirector* director, const std::vector<std::int32_t>& ids, std::int32_t kind,
                      std::uint32_t message)
{
    // Each link may be absent, and the first null carries through to box. A box that is found
    // therefore proves that director is not null, which the AddPanel call below relies on.
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    CQVGuiInGameBoxes* const boxes = inGame != nullptr ? inGame->GetBoxes() : nullptr;
    CQVGuiSkillInfoBox* const box = boxes != nullptr ? boxes->skillInfoBox.get() : nullptr;
    if (box == nullptr)
        return;
    // The ids and the message go in before the box is added, so it opens with its new contents and
    // not those of its last use.
    box->SetAbilities(ids, kind);
    box->GetMessage().GetText().GetStyle().SetStrRef(static_cast<std::int32_t>(message));
    director->AddPanel(box, CQVGuiDirector::kAddModal, true);
}

void CQVGuiChoiceFlowPage::Clear()
{
    // The list goes first because it points at the rows that the flow is about to drop. After
    // refilling the flow, call ShowRows to fill the list again.
    m_flowList.ClearItems();
    m_flow.Clear();
}
