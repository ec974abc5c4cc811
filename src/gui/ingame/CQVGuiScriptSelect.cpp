/*
 * Fills a list with one toggle per row of a 2DA table and writes the chosen row's number into a
 * server creature. The constructor builds two vectors in step, the toggles and their description
 * and AI state, and a toggle's id later serves as the index into the second. SetCreature has to
 * name a creature before a choice can take effect, since Apply writes nothing without one.
 * Highlighting a row only changes the description; a row click or an accept event goes through
 * Apply and then Close, while a cancel event goes to Close alone.
 */
#include "gui/ingame/CQVGuiScriptSelect.h"

#include "client/CClientExoApp.h"
#include "gui/CQVGuiButtonToggle.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/DescriptionList.h"
#include "resources/C2DA.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

constexpr const char* kLayoutName = "ScriptSelect";
constexpr const char* kTableName = "aiscripts";
constexpr std::int8_t kDescriptionSound = 1;
constexpr std::int32_t kCloseSound = 0;

} // namespace

CQVGuiScriptSelect::CQVGuiScriptSelect(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(kLayoutName);
    BindControl(&m_rows, "LST_AIState", true);
    BindControl(&m_descriptionList, "LB_DESC", true);
    BindControl(&m_title, "LBL_TITLE", true);
    BindControl(&m_back, "BTN_Back", true);
    BindControl(&m_accept, "BTN_Accept", true);
    ReleaseLayout();
    StyleDescriptionLabel(m_descriptionLabel, m_descriptionList);
    m_descriptionList.SetListSound(kDescriptionSound);

    C2DA table{CResName(kTableName), false};
    // A table that fails to load leaves both vectors empty; the controls are still set up, and
    // SetCreature then finds no row to match.
    if (table.LoadTable()) {
        for (std::int32_t row = 0; row < table.GetRowCount(); ++row) {
            std::int32_t name = 0;
            std::int32_t description = 0;
            std::int32_t aiState = 0;
            table.GetInt(row, "NAME_STRREF", name);
            table.GetInt(row, "DESCRIPTION_STRREF", description);
            table.GetInt(row, "AISTATE", aiState);
            // No table row is skipped, so entry N of m_toggles and entry N of m_scripts both stand
            // for row N. Leaving a row out of one vector would give the later rows the wrong
            // description and AI state.
            AddScriptRow(static_cast<std::uint32_t>(name));
            m_scripts.push_back({static_cast<std::uint32_t>(description), aiState});
        }
    }
    m_rows.SetItems(m_toggles, true, false, false);
    m_rows.SetSelectOnly(1);
    for (CQVGuiButton* const button : {&m_back, &m_accept})
        button->SetFocusable(false);
    m_back.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    m_accept.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlAccept);
    SetFocusedControl(&m_rows, false);
}

CQVGuiScriptSelect::~CQVGuiScriptSelect()
{
    // The label is declared after the list and so is destroyed before it; emptying the list first
    // keeps it from holding an item that is gone.
    m_descriptionList.ClearItems();
}

void CQVGuiScriptSelect::AddScriptRow(std::uint32_t nameStrRef)
{
    auto* const toggle = new CQVGuiButtonToggle();
    CQVGuiControl* const prototype = m_rows.GetPrototype();
    // The look is copied only when the layout's prototype is itself a toggle; otherwise the new
    // toggle keeps its default style.
    if (const CQVGuiButtonToggle* const style = prototype != nullptr ? prototype->AsButtonToggle() : nullptr)
        toggle->CopyToggleStyleFrom(style->GetExtent(), *style);
    toggle->GetCaption().GetStyle().SetStrRef(static_cast<std::int32_t>(nameStrRef));
    toggle->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiScriptSelect::OnRowHighlighted);
    toggle->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiScriptSelect::OnRowClicked);
    m_toggles.push_back(toggle);
}

// The creature is looked up by id on every call instead of being kept as a pointer, so one that
// has left the server gives null here.
CQVSCreature* CQVGuiScriptSelect::FindCreature() const
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && m_creature != kInvalidObjectId ? server->FindCreature(m_creature) : nullptr;
}

void CQVGuiScriptSelect::SetCreature(ObjectId serverId)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSCreature* const creature = server != nullptr ? server->FindCreature(serverId) : nullptr;
    if (creature == nullptr) {
        m_creature = kInvalidObjectId;
        return;
    }
    // The id is kept even when no row carries the creature's AI state. The rows then stay as they
    // were, and a later accept writes whichever row is selected.
    m_creature = serverId;
    const std::int32_t aiState = creature->GetStatistics().AIState;
    std::int32_t matching = -1;
    for (std::size_t row = 0; row < m_scripts.size(); ++row) {
        if (m_scripts[row].aiState == aiState) {
            matching = static_cast<std::int32_t>(row);
            // When several rows share an AI state, the first one stands for it.
            break;
        }
    }
    if (matching < 0)
        return;
    m_rows.SetSelectedIndex(matching, false);
    // The list's selection and a toggle's switched-on state are set separately. Every row is
    // visited so that the toggle of an earlier creature is switched off.
    for (std::int32_t row = 0; row < m_rows.GetItemCount(); ++row) {
        if (CQVGuiButtonToggle* const toggle = m_rows.GetItem(row)->AsButtonToggle())
            toggle->SetSelected(row == matching);
    }
}

void CQVGuiScriptSelect::ShowDescription(std::uint32_t stringRef)
{
    ShowInDescriptionList(m_descriptionList, m_descriptionLabel, GetRulesText(static_cast<std::int32_t>(stringRef)));
}

void CQVGuiScriptSelect::OnRowHighlighted(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    const std::int32_t row = control->GetId();
    if (row >= 0 && static_cast<std::size_t>(row) < m_scripts.size())
        ShowDescription(m_scripts[static_cast<std::size_t>(row)].description);
}

// The row to write comes from the list's selection, not from the clicked control. This path closes
// without the sound that the input events play.
void CQVGuiScriptSelect::OnRowClicked(CQVGuiControl* control)
{
    (void)control;
    Apply();
    Close(false);
}

void CQVGuiScriptSelect::Apply()
{
    CQVSCreature* const creature = FindCreature();
    const CQVGuiControl* const selected = m_rows.GetSelectedItem();
    if (creature == nullptr || selected == nullptr)
        return;
    const std::int32_t row = selected->GetId();
    // The value is cut to 16 bits, so the table's AI states have to lie between 0 and 65535.
    if (row >= 0 && static_cast<std::size_t>(row) < m_scripts.size())
        creature->GetStatistics().AIState = static_cast<std::uint16_t>(m_scripts[static_cast<std::size_t>(row)].aiState);
}

void CQVGuiScriptSelect::Close(bool playSound)
{
    CQVGuiDirector* const director = GetDirector();
    if (director == nullptr)
        return;
    if (playSound)
        director->PlayGuiSound(kCloseSound);
    // Popping only when this panel is on top keeps another modal panel from being popped in its
    // place.
    if (director->GetTopModalPanel() == this)
        director->PopModalPanel();
    // HandleInputEvent still calls the base class after Close, so the panel must outlive this
    // call.
    director->RemovePanelLater(this);
}

void CQVGuiScriptSelect::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        switch (event) {
        case GuiEvent::kAccept:
        case GuiEvent::kSecondAccept:
            Apply();
            Close(true);
            break;
        case GuiEvent::kCancel:
        case GuiEvent::kBack:
            Close(true);
            break;
        default:
            break;
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

void CQVGuiScriptSelect::OnActivate()
{
    CQVGuiPanel::OnActivate();
    CQVGuiDirector* const director = GetDirector();
    if (CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr)
        client->ShowTutorialPopup(kTutorial);
}
