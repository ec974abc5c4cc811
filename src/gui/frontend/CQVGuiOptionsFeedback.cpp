/*
 * Keeps a list of check boxes in step with the bits of the options' gameFlags. The table kRows
 * drives it all: BuildOptionList makes one box per row, Refresh copies the bits into the boxes,
 * and OnRowToggled uses a box's id as the row index to find the bit to flip. The options hold the
 * real state and the boxes only show it, so code that changes bits sets the boxes afterwards.
 * Building, refreshing, toggling and resetting each ask for the options anew and do nothing
 * without them.
 */
#include "gui/frontend/CQVGuiOptionsFeedback.h"

#include <vector>

#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiOptionsCheckbox.h"
#include "gui/frontend/OptionPanel.h"

namespace {

constexpr const char* kLayoutName = "optfeedback";

} // namespace

// A row's index here is also its place in the list and the id OnRowToggled expects. Moving rows
// therefore means checking kMiniMapRow: index 3 must stay the row with kMiniMapBit.
const std::array<CQVGuiOptionsFeedback::Row, CQVGuiOptionsFeedback::kRowCount> CQVGuiOptionsFeedback::kRows = {{
    {42279, 42286, CQVClientOptions::kHideUnequippableBit},
    {42280, 42287, CQVClientOptions::kTutorialPopupsBit},
    {42281, 42288, CQVClientOptions::kSubtitlesBit},
    {42283, 42289, CQVClientOptions::kMiniMapBit},
    {42285, 42291, CQVClientOptions::kFloatingNumbersBit},
    {42450, 42451, CQVClientOptions::kStatusSummaryBit},
    {49061, 49065, CQVClientOptions::kHideInGameGuiBit},
}};

CQVGuiOptionsFeedback::CQVGuiOptionsFeedback(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_optionList, CExoText("LB_OPTIONS"), true);
    BindControl(&m_titleLabel, CExoText("LBL_TITLE"), true);
    BindControl(&m_descriptionList, CExoText("LB_DESC"), true);
    BindControl(&m_backButton, CExoText("BTN_BACK"), true);
    BindControl(&m_defaultButton, CExoText("BTN_DEFAULT"), true);
    ReleaseLayout();
    BuildOptionList();

    OptionPanel::StyleDescription(m_descriptionList, m_descriptionLabel);
    OptionPanel::PrepareDefaultButton(m_defaultButton);
    m_defaultButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsFeedback::OnReset);
    m_defaultButton.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiOptionsFeedback::OnReset);
    OptionPanel::BindBack(*this, m_backButton);

    SetFocusedControl(&m_optionList, false);
    m_optionList.SelectItem(m_optionList.GetItem(0), false);
    // The boxes are new and carry no state from the options until this call.
    Refresh();
}

// The description label is a member of this panel, so the description list is emptied while both
// still exist.
CQVGuiOptionsFeedback::~CQVGuiOptionsFeedback()
{
    m_descriptionList.ClearItems();
}

void CQVGuiOptionsFeedback::BuildOptionList()
{
    // Leaving here keeps the list as the layout made it, since ClearItems has not run yet.
    if (OptionPanel::GetOptions(*this) == nullptr)
        return;
    std::vector<CQVGuiControl*> boxes;
    boxes.reserve(kRows.size());
    CQVGuiControl* const prototype = m_optionList.GetPrototype();
    // Without a prototype, or with one that is not a toggle button, the boxes keep their default
    // look.
    const CQVGuiButtonToggle* const style = prototype != nullptr ? prototype->AsButtonToggle() : nullptr;
    for (const Row& row : kRows) {
        auto* const box = new CQVGuiOptionsCheckbox();
        if (style != nullptr)
            box->CopyToggleStyleFrom(style->GetExtent(), *style);
        box->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiOptionsFeedback::OnHighlight);
        box->GetCaption().GetStyle().SetStrRef(static_cast<std::int32_t>(row.caption));
        box->SetHelpStrRef(row.help);
        box->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsFeedback::OnRowToggled);
        box->SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiOptionsFeedback::OnRowToggled);
        // Event 42 on any box resets all the rows, just as the defaults button does, because
        // OnReset does not look at which control sent it.
        box->SetEventHandler(GuiEvent::kEvent42, this, &CQVGuiOptionsFeedback::OnReset);
        boxes.push_back(box);
    }
    m_optionList.ClearItems();
    // The list owns the boxes from here on; the vector only carried the pointers, in row order.
    m_optionList.SetItems(boxes, true, true, false);
    m_optionList.SetListFlag(CQVGuiListBox::kLooping, false);
}

void CQVGuiOptionsFeedback::Refresh()
{
    const CQVClientOptions* const options = OptionPanel::GetOptions(*this);
    if (options == nullptr)
        return;
    // Both limits are needed: the list may hold fewer items than the table has rows, for instance
    // when it was never filled.
    for (std::int32_t row = 0; row < kRowCount && row < m_optionList.GetItemCount(); ++row) {
        if (CQVGuiButtonToggle* const box = m_optionList.GetItem(row)->AsButtonToggle())
            box->SetSelected(options->IsGameFlagOn(kRows[static_cast<std::size_t>(row)].bit));
    }
}

void CQVGuiOptionsFeedback::ShowDescription(std::uint32_t stringRef)
{
    OptionPanel::ShowDescription(m_descriptionList, m_descriptionLabel, stringRef);
}

void CQVGuiOptionsFeedback::OnHighlight(CQVGuiControl* control)
{
    if (control != nullptr && control->GetLastPressed())
        ShowDescription(control->GetHelpStrRef());
}

void CQVGuiOptionsFeedback::OnRowToggled(CQVGuiControl* control)
{
    CQVClientOptions* const options = OptionPanel::GetOptions(*this);
    if (control == nullptr || !control->GetLastPressed() || options == nullptr)
        return;
    const std::int32_t row = control->GetId();
    // The id indexes kRows below, so anything outside 0 to 6 is turned away first.
    if (row < 0 || row >= kRowCount)
        return;
    const std::uint16_t bit = kRows[static_cast<std::size_t>(row)].bit;
    // The exclusive or flips this one bit and keeps the rest: with a bit of 4, flags of 5 become
    // 1, and the next toggle makes them 5 again.
    options->gameFlags = static_cast<std::uint16_t>(options->gameFlags ^ bit);
    // A tap has flipped the box already; the second accept reaches it
    // through the list and leaves it as it was, so the box follows the bit.
    if (CQVGuiButtonToggle* const box = control->AsButtonToggle())
        box->SetSelected(options->IsGameFlagOn(bit));
    // The minimap is the one row whose change is passed on to the HUD here; for the others the
    // work ends with the flag and the box.
    if (row != kMiniMapRow)
        return;
    // The director, the client or the in-game director may be absent. The flag is already stored
    // by then, so only the HUD update is skipped.
    const CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr)
        inGame->UpdateHudMinimap();
}

void CQVGuiOptionsFeedback::OnReset(CQVGuiControl* control)
{
    CQVClientOptions* const options = OptionPanel::GetOptions(*this);
    if (control == nullptr || !control->GetLastPressed() || options == nullptr)
        return;
    options->ResetFeedbackOptions();
    // The reset changes the options alone, so the boxes have to be set from them again.
    Refresh();
}

void CQVGuiOptionsFeedback::HandleInputEvent(std::int32_t event, bool pressed)
{
    // Each helper sees every event and picks out its own. The calls after CloseOnCancel still use
    // this panel, so closing must not destroy it.
    OptionPanel::CloseOnCancel(*this, event, pressed);
    OptionPanel::ToggleFocused(*this, event, pressed);
    OptionPanel::ScrollDescription(m_descriptionList, event, pressed);
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
