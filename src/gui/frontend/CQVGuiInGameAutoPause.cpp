/*
 * Shows the auto-pause options as six check boxes and moves their states to and from the client
 * options. Refresh copies options into boxes and StoreOptions copies boxes into options; the
 * constructor does the first, and a close key does the second before the panel closes. Between the
 * two, ticking a box changes only the box, while a reset writes the options at once and then reads
 * them back. Boxes, kWordBits and kHelp are matched by index, so their orders must agree.
 */
#include "gui/frontend/CQVGuiInGameAutoPause.h"

#include "client/CQVClientOptions.h"
#include "gui/frontend/OptionPanel.h"
#include "gui/ingame/CQVGuiMessageBox.h"

namespace {

constexpr const char* kLayoutName = "optautopause";

// The flag-word bits of the first five boxes; the sixth is a bit of the
// byte after the word.
constexpr std::array<std::uint16_t, 5> kWordBits = {
    CQVClientOptions::kAutoPauseEndOfRoundBit, CQVClientOptions::kAutoPauseEnemySightedBit,
    CQVClientOptions::kAutoPauseMineSightedBit, CQVClientOptions::kAutoPausePartyKilledBit,
    CQVClientOptions::kAutoPauseActionMenuBit};

} // namespace

CQVGuiInGameAutoPause::CQVGuiInGameAutoPause(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_endOfRound, CExoText("CB_ENDROUND"), true);
    BindControl(&m_enemySighted, CExoText("CB_ENEMYSIGHTED"), true);
    BindControl(&m_mineSighted, CExoText("CB_MINESIGHTED"), true);
    BindControl(&m_partyKilled, CExoText("CB_PARTYKILLED"), true);
    BindControl(&m_actionMenu, CExoText("CB_ACTIONMENU"), true);
    BindControl(&m_newTarget, CExoText("CB_TRIGGERS"), true);
    BindControl(&m_titleLabel, CExoText("LBL_TITLE"), true);
    BindControl(&m_backButton, CExoText("BTN_BACK"), true);
    BindControl(&m_defaultButton, CExoText("BTN_DEFAULT"), true);
    BindControl(&m_descriptionList, CExoText("LB_DETAILS"), true);
    ReleaseLayout();

    // Handler and help string are set per box by index; OnHighlight later takes the string from
    // the box itself and needs no table.
    const std::array<CQVGuiOptionsCheckbox*, kBoxCount> boxes = Boxes();
    for (std::size_t index = 0; index < kBoxCount; ++index) {
        boxes[index]->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiInGameAutoPause::OnHighlight);
        boxes[index]->SetHelpStrRef(kHelp[index]);
    }
    OptionPanel::StyleDescription(m_descriptionList, m_descriptionLabel);
    OptionPanel::PrepareDefaultButton(m_defaultButton);
    m_defaultButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameAutoPause::OnReset);
    // Fills the boxes after they are bound to the layout, so the panel opens with the current
    // options.
    Refresh();
    OptionPanel::BindBack(*this, m_backButton);
    SetFocusedControl(&m_endOfRound, false);
    // These links fix the up and down path around the mine box: down from enemy sighted reaches
    // it, up from party killed reaches it, and up from it returns to enemy sighted.
    m_enemySighted.SetNeighbor(CQVGuiNavigable::kDown, &m_mineSighted);
    m_partyKilled.SetNeighbor(CQVGuiNavigable::kUp, &m_mineSighted);
    m_mineSighted.SetNeighbor(CQVGuiNavigable::kUp, &m_enemySighted);
    // The same reset as the default button, reachable by key while a check box has the focus.
    for (CQVGuiOptionsCheckbox* const box : boxes)
        box->SetEventHandler(GuiEvent::kEvent42, this, &CQVGuiInGameAutoPause::OnReset);
}

CQVGuiInGameAutoPause::~CQVGuiInGameAutoPause()
{
    // Runs before the members are destroyed, so the list has let go of its rows by the time the
    // description label goes.
    m_descriptionList.ClearItems();
}

std::array<CQVGuiOptionsCheckbox*, CQVGuiInGameAutoPause::kBoxCount> CQVGuiInGameAutoPause::Boxes()
{
    // The first five must stand in the order of kWordBits, and new target must stay last. Swapping
    // two entries would load and store each one's option under the other's box.
    return {&m_endOfRound, &m_enemySighted, &m_mineSighted, &m_partyKilled, &m_actionMenu, &m_newTarget};
}

void CQVGuiInGameAutoPause::Refresh()
{
    const CQVClientOptions* const options = OptionPanel::GetOptions(*this);
    // Without options the boxes keep the states they had.
    if (options == nullptr)
        return;
    const std::array<CQVGuiOptionsCheckbox*, kBoxCount> boxes = Boxes();
    // Covers indexes 0 to 4 only. The sixth box has no entry in kWordBits, because its bit lies in
    // autoPauseFlags and not in the game flag word.
    for (std::size_t index = 0; index < kWordBits.size(); ++index)
        boxes[index]->SetSelected(options->IsGameFlagOn(kWordBits[index]));
    m_newTarget.SetSelected((options->autoPauseFlags & CQVClientOptions::kAutoPauseNewTargetBit) != 0);
}

void CQVGuiInGameAutoPause::StoreOptions()
{
    CQVClientOptions* const options = OptionPanel::GetOptions(*this);
    if (options == nullptr)
        return;
    const std::array<CQVGuiOptionsCheckbox*, kBoxCount> boxes = Boxes();
    for (std::size_t index = 0; index < kWordBits.size(); ++index) {
        const std::uint16_t bit = kWordBits[index];
        // Sets or clears one bit and leaves the others, which belong to other options, as they
        // were. With a bit of 0x0004, a word of 0x0011 becomes 0x0015 when ticked and 0x0011 again
        // when not. The cast is needed because the operators work on int.
        options->gameFlags = static_cast<std::uint16_t>(boxes[index]->IsSelected() ? options->gameFlags | bit
                                                                                    : options->gameFlags & ~bit);
    }
    const std::uint8_t newTarget = CQVClientOptions::kAutoPauseNewTargetBit;
    options->autoPauseFlags = static_cast<std::uint8_t>(m_newTarget.IsSelected() ? options->autoPauseFlags | newTarget
                                                                                  : options->autoPauseFlags & ~newTarget);
}

void CQVGuiInGameAutoPause::ShowDescription(std::uint32_t stringRef)
{
    OptionPanel::ShowDescription(m_descriptionList, m_descriptionLabel, stringRef);
}

void CQVGuiInGameAutoPause::OnHighlight(CQVGuiControl* control)
{
    // Only the start of a highlight counts; when it ends, the last description stays in view.
    if (control != nullptr && control->GetLastPressed())
        ShowDescription(control->GetHelpStrRef());
}

void CQVGuiInGameAutoPause::OnReset(CQVGuiControl* control)
{
    CQVClientOptions* const options = OptionPanel::GetOptions(*this);
    if (control == nullptr || !control->GetLastPressed() || options == nullptr)
        return;
    options->ResetAutopauseOptions();
    // Without this the boxes would keep their old states, and StoreOptions would write those back
    // over the defaults when the panel closes.
    Refresh();
}

void CQVGuiInGameAutoPause::HandleInputEvent(std::int32_t event, bool pressed)
{
    // The boxes are read before CloseOnCancel acts on the same event. Ticked changes reach the
    // options here, so closing first would risk losing them.
    if (pressed && OptionPanel::IsCloseEvent(event))
        StoreOptions();
    OptionPanel::CloseOnCancel(*this, event, pressed);
    OptionPanel::ToggleFocused(*this, event, pressed);
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
