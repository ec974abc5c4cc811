/*
 * Holds what the point-spending screens have in common: the titles, the remaining and cost
 * numbers, the description list, the foot buttons and the look of a row. A panel calls Bind and
 * BindRow while its layout is loaded, then ArrangeFoot, and then WireFoot and WireSteps, which
 * turn clicks into calls on that panel. The scores and the rules for spending stay with the panel;
 * the page shows the numbers and texts it is given.
 */
#include "gui/frontend/CQVGuiCharGenPointsPage.h"

#include <utility>

#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiPanel.h"
#include "gui/frontend/CQVGuiCharGenSteps.h"
#include "gui/frontend/CQVGuiCustomPanel.h"
#include "gui/frontend/CQVGuiLevelUpPanel.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "gui/ingame/CQVGuiMessageBox.h"

const Vector CQVGuiCharGenPointsPage::kSelectedColour{0.98f, 1.0f, 0.0f};
const Vector CQVGuiCharGenPointsPage::kNormalColour{0.0f, 0.66f, 0.98f};
const Vector CQVGuiCharGenPointsPage::kUnusableColour{0.0f, 0.33f, 0.49f};

namespace {

// How far a press of the page-down key moves the description.
constexpr std::int32_t kDescriptionPageSteps = 10;

void SetTextLook(CQVGuiTextInfo& style, const Vector& colour, bool pulsing)
{
    style.SetColor(colour);
    style.SetBaseColor(colour);
    style.SetPulsing(pulsing);
}

} // namespace

CExoText CharGenNumberText(std::int32_t number)
{
    CExoText text;
    text.Format("%d", number);
    return text;
}

// Setting one kind of owner clears the other, so a test of levelUp or custom finds one of them at
// most. The panel pointer holds the same owner for code that does not care which kind it is.
void CQVGuiCharGenStepOwner::Set(CQVGuiCustomPanel* owner)
{
    panel = owner;
    custom = owner;
    levelUp = nullptr;
}

void CQVGuiCharGenStepOwner::Set(CQVGuiLevelUpPanel* owner)
{
    panel = owner;
    custom = nullptr;
    levelUp = owner;
}

void CQVGuiCharGenPointsRow::SetLook(const Vector& colour, bool pulsing)
{
    SetTextLook(name.GetText().GetStyle(), colour, pulsing);
    SetTextLook(points.GetCaption().GetStyle(), colour, pulsing);
}

// Leaves the colours alone, so a row coloured by SetLook can start or stop pulsing and keep its
// colour.
void CQVGuiCharGenPointsRow::SetPulsing(bool pulsing)
{
    name.GetText().GetStyle().SetPulsing(pulsing);
    points.GetCaption().GetStyle().SetPulsing(pulsing);
}

void CQVGuiCharGenPointsRow::ShowPoints(std::int32_t value)
{
    points.GetCaption().GetStyle().SetText(CharGenNumberText(value));
}

// A button can vanish while it is highlighted, as the minus button does when a click brings the
// score down to its floor. The highlight is taken off so that it does not stay on a hidden button.
void CQVGuiCharGenPointsRow::Show(CQVGuiButton& button, bool shown)
{
    button.SetVisible(shown);
    if (!shown && button.IsHighlighted())
        button.SetHighlighted(false);
}

// This body runs before the members are destroyed, so the list gives up its items while
// m_descriptionItem, which ShowDescription passes along with it, still exists.
CQVGuiCharGenPointsPage::~CQVGuiCharGenPointsPage()
{
    m_description.ClearItems();
}

void CQVGuiCharGenPointsPage::PlaySound(std::int32_t index)
{
    if (m_director != nullptr)
        m_director->PlayGuiSound(index);
}

void CQVGuiCharGenPointsPage::Bind(CQVGuiPanel& panel, bool levelUp)
{
    m_director = panel.GetDirector();
    // The table holds base-class pointers, so labels, buttons and the list can be bound in one
    // loop. The tags are fixed, and a layout used with this page has to use the same ones.
    const std::pair<CQVGuiControl*, const char*> controls[] = {
        {&m_title, "MAIN_TITLE_LBL"},
        {&m_subtitle, "SUB_TITLE_LBL"},
        {&m_remainingBox, "REMAINING_BOX_LBL"},
        {&m_remaining, "REMAINING_SELECTIONS_LBL"},
        {&m_remainingCaption, "SELECTIONS_REMAINING_LBL"},
        {&m_descriptionCaption, "DESC_LBL"},
        {&m_costCaption, "COST_LBL"},
        {&m_cost, "COST_POINTS_LBL"},
        {&m_description, "LB_DESC"},
        {&m_accept, "BTN_ACCEPT"},
        {&m_recommended, "BTN_RECOMMENDED"},
        {&m_back, "BTN_BACK"},
    };
    for (const auto& [control, tag] : controls)
        panel.BindControl(control, CExoText(tag), true);
    // Character generation keeps the title that the layout gives.
    if (levelUp)
        m_title.GetText().GetStyle().SetStrRef(static_cast<std::int32_t>(kLevelUpTitleStrRef));
    m_description.SetListSound(static_cast<std::int8_t>(kStepSound));
}

// The caller supplies the tags, since they differ by row: the Strength row of the abilities screen
// passes STR_LBL, STR_POINTS_BTN, STR_MINUS_BTN and STR_PLUS_BTN.
void CQVGuiCharGenPointsPage::BindRow(CQVGuiPanel& panel, CQVGuiCharGenPointsRow& row, const char* name,
                                      const char* points, const char* minus, const char* plus)
{
    panel.BindControl(&row.points, CExoText(points), true);
    panel.BindControl(&row.name, CExoText(name), true);
    panel.BindControl(&row.minus, CExoText(minus), true);
    panel.BindControl(&row.plus, CExoText(plus), true);
}

// Needs Bind to have run, as it works on the bound buttons and on the list's prototype. If the
// prototype is missing or is not a label, the description item keeps the style it has.
void CQVGuiCharGenPointsPage::ArrangeFoot()
{
    SwapButtonPlaces(m_accept, m_back);
    if (CQVGuiControl* prototype = m_description.GetPrototype(); prototype != nullptr) {
        if (const CQVGuiLabel* label = prototype->AsLabel(); label != nullptr)
            m_descriptionItem.CopyStyleFrom(prototype->GetExtent(), *label, 1.0f);
    }
}

void CQVGuiCharGenPointsPage::WireFoot(CQVGuiPanel& panel)
{
    // The handlers are the base panel's own functions, so the page needs no knowledge of the
    // screen it serves.
    m_accept.SetEventHandler(GuiEvent::kAccept, &panel, &CQVGuiPanel::HandleControlAccept);
    m_recommended.SetEventHandler(GuiEvent::kAccept, &panel, &CQVGuiPanel::HandleControlEvent42);
    m_back.SetEventHandler(GuiEvent::kAccept, &panel, &CQVGuiPanel::HandleControlCancel);
    // Not focusable, so the focus stays with the rows.
    for (CQVGuiButton* button : {&m_accept, &m_recommended, &m_back})
        button->SetFocusable(false);
    AddGamepadGlyphToCaption(m_recommended, 'y');
}

// A click is sent on as a left or right press, so buttons and keys share one path through the
// panel's HandleInputEvent.
void CQVGuiCharGenPointsPage::WireSteps(CQVGuiPanel& panel, CQVGuiCharGenPointsRow& row)
{
    const std::pair<CQVGuiButton*, std::int32_t> steps[] = {{&row.minus, GuiEvent::kLeft},
                                                           {&row.plus, GuiEvent::kRight}};
    for (const auto& [button, event] : steps) {
        button->SetFocusable(false);
        // The event is copied into the handler because the steps array is gone when this function
        // returns. The panel is held by reference and must outlive the button's handler.
        button->SetEventHandler(GuiEvent::kAccept, &panel,
                                [&panel, event = event](CQVGuiControl*) { panel.HandleInputEvent(event, true); });
    }
}

void CQVGuiCharGenPointsPage::ShowRemaining(std::int32_t points)
{
    m_remaining.GetText().GetStyle().SetText(CharGenNumberText(points));
}

void CQVGuiCharGenPointsPage::ShowCost(std::int32_t cost)
{
    m_cost.GetText().GetStyle().SetText(CharGenNumberText(cost));
}

void CQVGuiCharGenPointsPage::ShowDescription(const CExoText& text)
{
    ShowDescriptionItem(m_description, m_descriptionItem, text);
}

// Translates the page's own scroll events into ones for the list; an event that matches none of
// the three is ignored.
void CQVGuiCharGenPointsPage::ScrollDescription(std::int32_t event)
{
    if (event == kDescriptionUp) {
        m_description.HandleInputEvent(GuiEvent::kUp, true);
    } else if (event == kDescriptionDown) {
        m_description.HandleInputEvent(GuiEvent::kDown, true);
    } else if (event == GuiEvent::kEvent41) {
        // In tall item mode, at line position 12 of 30 the list gets ten kScrollDown events, and
        // at 30 of 30 a single kPageUp. Outside that mode it gets kPageUp every time.
        if (!m_description.IsTallItemMode() ||
            m_description.GetLinePosition() >= m_description.GetLinePositionCount()) {
            m_description.HandleInputEvent(GuiEvent::kPageUp, true);
        } else {
            for (std::int32_t step = 0; step < kDescriptionPageSteps; ++step)
                m_description.HandleInputEvent(GuiEvent::kScrollDown, true);
        }
    }
}

void CQVGuiCharGenPointsPage::ShowNotice(CQVGuiDirector* director, std::uint32_t stringRef)
{
    if (director != nullptr)
        director->ShowMessageBox(stringRef);
}

void CQVGuiCharGenPointsPage::ShowNoticeText(CQVGuiDirector* director, const CExoText& text)
{
    if (director == nullptr)
        return;
    CQVGuiMessageBox& box = director->GetMessageBox();
    // The box belongs to the director and may have served another caller, so the cancel setting
    // and the callbacks are reset before it is shown; a callback left behind could otherwise run
    // for this notice.
    box.SetAllowCancel(false);
    // The type is spelled out because it cannot be deduced from null pointers.
    box.SetCallback<CQVGuiMessageBox>(nullptr, nullptr, nullptr);
    box.SetMessageText(text);
    director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
}
