/*
 * Ties the controls of one options panel to the client options, with no accept step: what a
 * handler changes is written at once. The constructor binds the layout's controls, attaches
 * handlers and help texts, and then fills the controls through RefreshFromOptions. After that,
 * control events write single options, while a reset writes the options first and reads them all
 * back. The difficulty is the one value also held here, in m_difficulty, which drives the caption
 * and the arrows. Options() is asked anew each time and may give null, in which case no option is
 * written.
 */
#include "gui/frontend/CQVGuiInGameGameplay.h"

#include <algorithm>

#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "exobase/Vector.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiInGameOptKeyMappings.h"
#include "gui/frontend/CQVGuiOptionsMouse.h"
#include "gui/frontend/OptionPanel.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "resources/C2DA.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

constexpr const char* kLayoutName = "optgameplay";
constexpr std::int32_t kChangeSound = OptionPanel::kStepSound;
constexpr Vector kCaptionHighlight{0.98f, 1.0f, 0.0f};
constexpr Vector kCaptionNormal{0.0f, 0.66f, 0.98f};

// A null control counts as not pressed, so a handler that tests this first may use the control
// freely afterwards.
bool Pressed(const CQVGuiControl* control)
{
    return control != nullptr && control->GetLastPressed();
}

} // namespace

CQVGuiInGameGameplay::CQVGuiInGameGameplay(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    // All binding happens between LoadLayout and ReleaseLayout, so the BindControl call for a new
    // control belongs inside this span.
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_titleLabel, CExoText("LBL_TITLE"), true);
    BindControl(&m_descriptionList, CExoText("LB_DESC"), true);
    BindControl(&m_difficultyButton, CExoText("BTN_DIFFICULTY"), true);
    BindControl(&m_difficultyLeft, CExoText("BTN_DIFFLEFT"), true);
    BindControl(&m_difficultyRight, CExoText("BTN_DIFFRIGHT"), true);
    BindControl(&m_autoLevelUpBox, CExoText("CB_LEVELUP"), true);
    BindControl(&m_mouseLookBox, CExoText("CB_INVERTCAM"), true);
    BindControl(&m_autoSaveBox, CExoText("CB_AUTOSAVE"), true);
    BindControl(&m_reverseBox, CExoText("CB_REVERSE"), true);
    BindControl(&m_combatMovementBox, CExoText("CB_DISABLEMOVE"), true);
    BindControl(&m_autoRunBox, CExoText("CB_AUTORUN"), true);
    BindControl(&m_sensitivitySlider, CExoText("SLI_MOUSESEN"), true);
    BindControl(&m_sensitivityLabel, CExoText("LBL_MOUSESEN"), true);
    BindControl(&m_backButton, CExoText("BTN_BACK"), true);
    BindControl(&m_defaultButton, CExoText("BTN_DEFAULT"), true);
    BindControl(&m_keyMapButton, CExoText("BTN_KEYMAP"), true);
    BindControl(&m_mouseButton, CExoText("BTN_MOUSE"), true);
    ReleaseLayout();
    OptionPanel::StyleDescription(m_descriptionList, m_description);

    // The difficulty steps with the direction keys and its arrows.
    m_difficultyButton.SetEventHandler(GuiEvent::kLeft, this, &CQVGuiInGameGameplay::OnDifficultyLeft);
    m_difficultyButton.SetEventHandler(GuiEvent::kRight, this, &CQVGuiInGameGameplay::OnDifficultyRight);
    m_difficultyButton.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiInGameGameplay::OnDifficultyHighlight);
    m_difficultyButton.SetEventHandler(GuiEvent::kUnhighlight, this,
                                       &CQVGuiInGameGameplay::OnDifficultyUnhighlight);
    // Event 42 runs the same handler as the Default button, so the options can be reset without
    // leaving the focused control.
    m_difficultyButton.SetEventHandler(GuiEvent::kEvent42, this, &CQVGuiInGameGameplay::OnDefaultButton);
    m_difficultyButton.SetHelpStrRef(kDifficultyHelp);
    m_difficultyLeft.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameGameplay::OnDifficultyLeft);
    m_difficultyRight.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameGameplay::OnDifficultyRight);

    // Each box mirrors one bit of the gameplay byte, kept in its user value.
    struct Box {
        // A reference, not a copy: the loop below compares addresses to recognise single boxes,
        // and the handlers must land on the members themselves.
        CQVGuiOptionsCheckbox& box;
        std::uint8_t bit;
        std::uint32_t help;
    };
    // A new switch needs a row here, its own BindControl call above and a line in
    // RefreshFromOptions; without the last it would not show the stored state.
    const Box boxes[] = {
        {m_autoLevelUpBox, CQVClientOptions::kAutoLevelUpBit, kAutoLevelUpHelp},
        {m_mouseLookBox, CQVClientOptions::kMouseLookBit, kMouseLookHelp},
        {m_autoSaveBox, CQVClientOptions::kAutoSaveBit, kAutoSaveHelp},
        {m_reverseBox, CQVClientOptions::kReverseMinigameYAxisBit, kReverseMinigameHelp},
        {m_combatMovementBox, CQVClientOptions::kCombatMovementBit, kCombatMovementHelp},
        {m_autoRunBox, CQVClientOptions::kAutoRunBit, kAutoRunHelp},
    };
    for (const Box& entry : boxes) {
        entry.box.SetUserValue(entry.bit);
        entry.box.SetHelpStrRef(entry.help);
        // Both accept events flip a box. Auto level-up has its own handler because it is switched
        // through a dedicated setter; the other five share OnFlagBox, which finds the bit in the
        // user value.
        for (const std::int32_t event : {GuiEvent::kAccept, GuiEvent::kSecondAccept})
            entry.box.SetEventHandler(event, this,
                                      &entry.box == &m_autoLevelUpBox ? &CQVGuiInGameGameplay::OnAutoLevelUpBox
                                                                      : &CQVGuiInGameGameplay::OnFlagBox);
        entry.box.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiInGameGameplay::OnBoxHighlight);
        // The mouse look's box alone keeps its state on Default's key.
        if (&entry.box != &m_mouseLookBox)
            entry.box.SetEventHandler(GuiEvent::kEvent42, this, &CQVGuiInGameGameplay::OnDefaultButton);
    }

    // Each way of moving the slider ends in the same handler, which stores the slider's present
    // value rather than a step, so a repeated call does no more than store the same number again.
    for (const std::int32_t event :
         {GuiEvent::kAccept, GuiEvent::kLeft, GuiEvent::kRight, GuiEvent::kStickLeft, GuiEvent::kStickRight})
        m_sensitivitySlider.SetEventHandler(event, this, &CQVGuiInGameGameplay::OnSliderChange);
    m_sensitivitySlider.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiInGameGameplay::OnSliderHighlight);
    m_sensitivitySlider.SetEventHandler(GuiEvent::kUnhighlight, this, &CQVGuiInGameGameplay::OnSliderUnhighlight);
    m_sensitivitySlider.SetEventHandler(GuiEvent::kEvent42, this, &CQVGuiInGameGameplay::OnDefaultButton);
    m_sensitivitySlider.SetHelpStrRef(kSensitivityHelp);
    m_sensitivityLabel.SetHelpStrRef(kSensitivityHelp);

    OptionPanel::BindBack(*this, m_backButton);
    OptionPanel::PrepareDefaultButton(m_defaultButton);
    m_defaultButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameGameplay::OnDefaultButton);
    m_keyMapButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameGameplay::OnKeyMapButton);
    m_keyMapButton.SetHelpStrRef(kKeyMapHelp);
    m_mouseButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameGameplay::OnMouseButton);
    m_mouseButton.SetHelpStrRef(kMouseHelp);
    // These four cannot hold the focus, and none of them is in the ring built below; they act
    // through their accept event alone.
    for (CQVGuiButton* button : {&m_difficultyLeft, &m_difficultyRight, &m_keyMapButton, &m_mouseButton})
        button->SetFocusable(false);

    // Without options this returns early: m_difficulty keeps its initial 1 and the controls stay
    // as the layout left them.
    RefreshFromOptions();
    SetFocusedControl(&m_difficultyButton, false);

    for (CQVGuiControl* control : {static_cast<CQVGuiControl*>(&m_sensitivitySlider),
                                   static_cast<CQVGuiControl*>(&m_sensitivityLabel)}) {
        // The drop is added to the top that the layout gave, so this must run once only and after
        // binding. A top of 100 becomes 430; a second pass would make it 760. The other edges are
        // left alone.
        CQVGuiExtent extent = control->GetExtent();
        extent.top += kSensitivityDrop;
        control->SetExtent(extent);
    }

    // The ring the up and down keys walk; the mouse look's box is off it.
    CQVGuiNavigable* const ring[] = {&m_difficultyButton, &m_autoLevelUpBox,    &m_autoSaveBox,      &m_reverseBox,
                                     &m_combatMovementBox, &m_autoRunBox,       &m_sensitivitySlider};
    constexpr std::size_t kRing = std::size(ring);
    for (std::size_t index = 0; index < kRing; ++index) {
        // The modulo closes the ring. With seven controls, index 6 (the slider) gets (6 + 1) % 7 =
        // 0 as its next, so down from the slider leads to the difficulty and up from the
        // difficulty leads to the slider. Setting both directions here keeps them mirror images
        // when the list is changed.
        CQVGuiNavigable* const next = ring[(index + 1) % kRing];
        ring[index]->SetNeighbor(CQVGuiNavigable::kDown, next);
        next->SetNeighbor(CQVGuiNavigable::kUp, ring[index]);
    }
}

CQVGuiInGameGameplay::~CQVGuiInGameGameplay()
{
    // Members are destroyed after this body, so the list is emptied while m_description and the
    // other controls still exist.
    m_descriptionList.ClearItems();
}

// Const only towards the panel: the pointer returned is writable, and callers must test it for
// null.
CQVClientOptions* CQVGuiInGameGameplay::Options() const
{
    return OptionPanel::GetOptions(*this);
}

// The highest level offered is this count minus 2, which is negative for a table of one row or
// none, so a caller has to clamp or compare with that in mind.
std::int32_t CQVGuiInGameGameplay::DifficultyRows()
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::difficultyopt);
    return table != nullptr ? table->GetRowCount() : 0;
}

void CQVGuiInGameGameplay::RefreshFromOptions()
{
    const CQVClientOptions* const options = Options();
    if (options == nullptr)
        return;
    // A stored level the table no longer offers shows as the nearest one
    // it does; the option itself changes only when the player steps.
    const std::int32_t highest = std::max(DifficultyRows() - 2, 0);
    // With four rows the highest level is 2, so a stored 3 shows as 2 and a stored 1 stays 1. The
    // std::max above keeps the upper bound from falling below 0, since std::clamp is undefined
    // when its bounds are reversed.
    m_difficulty = std::clamp<std::int32_t>(options->difficultyLevel, 0, highest);
    ShowDifficulty();
    m_autoLevelUpBox.SetSelected(options->IsGameplayFlagOn(CQVClientOptions::kAutoLevelUpBit));
    m_mouseLookBox.SetSelected(options->IsGameplayFlagOn(CQVClientOptions::kMouseLookBit));
    m_autoSaveBox.SetSelected(options->IsGameplayFlagOn(CQVClientOptions::kAutoSaveBit));
    m_reverseBox.SetSelected(options->IsGameplayFlagOn(CQVClientOptions::kReverseMinigameYAxisBit));
    m_combatMovementBox.SetSelected(options->IsGameplayFlagOn(CQVClientOptions::kCombatMovementBit));
    m_autoRunBox.SetSelected(options->IsGameplayFlagOn(CQVClientOptions::kAutoRunBit));
    m_sensitivitySlider.SetValue(options->mouseSensitivity);
}

// Works from m_difficulty and not from the option, so the member must be set before the call. If
// the table or its NAME cell cannot be read, the caption keeps its former text.
void CQVGuiInGameGameplay::ShowDifficulty()
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::difficultyopt);
    std::int32_t name = 0;
    if (table != nullptr && table->GetInt(m_difficulty, CExoText("NAME"), name))
        m_difficultyButton.GetCaption().GetStyle().SetStrRef(name);
    // Both arrows are shown first because an earlier call may have hidden one. With four rows,
    // level 0 then hides the left arrow, level 2 the right one, and level 1 neither.
    m_difficultyLeft.SetVisible(true);
    m_difficultyRight.SetVisible(true);
    if (m_difficulty == 0)
        m_difficultyLeft.SetVisible(false);
    else if (m_difficulty == DifficultyRows() - 2)
        m_difficultyRight.SetVisible(false);
}

// Does no range check: the two step handlers test the limits before they call it. The member and
// the option change together, and the caption is redrawn only after that. The sound plays even
// when there are no options to write to.
void CQVGuiInGameGameplay::SetDifficulty(std::int32_t difficulty)
{
    m_difficulty = difficulty;
    if (CQVClientOptions* const options = Options())
        options->difficultyLevel = static_cast<std::uint8_t>(difficulty);
    ShowDifficulty();
    if (m_director != nullptr)
        m_director->PlayGuiSound(kChangeSound);
}

// Serves both the left key on the difficulty button and the left arrow's accept. It stops at 0 and
// does not wrap. The step starts from the level shown: with four rows, a stored 3 is shown as 2,
// and one step left stores 1.
void CQVGuiInGameGameplay::OnDifficultyLeft(CQVGuiControl* control)
{
    if (Pressed(control) && m_difficulty > 0)
        SetDifficulty(m_difficulty - 1);
}

// With four rows, level 1 passes the test (1 + 2 < 4) and becomes 2, where 2 + 2 < 4 fails and the
// stepping ends.
void CQVGuiInGameGameplay::OnDifficultyRight(CQVGuiControl* control)
{
    // Only rows below the table's last can be chosen: a table of one row or
    // none offers nothing higher.
    if (Pressed(control) && m_difficulty + 2 < DifficultyRows())
        SetDifficulty(m_difficulty + 1);
}

void CQVGuiInGameGameplay::OnDifficultyHighlight(CQVGuiControl* control)
{
    (void)control;
    // The style is taken by reference, so the colour and the pulse change on the button itself.
    // OnDifficultyUnhighlight has to undo both.
    CQVGuiTextInfo& caption = m_difficultyButton.GetCaption().GetStyle();
    caption.SetColor(kCaptionHighlight);
    caption.SetPulsing(true);
    ShowDifficulty();
    ShowDescription(kDifficultyHelp);
}

void CQVGuiInGameGameplay::OnDifficultyUnhighlight(CQVGuiControl* control)
{
    (void)control;
    CQVGuiTextInfo& caption = m_difficultyButton.GetCaption().GetStyle();
    caption.SetColor(kCaptionNormal);
    caption.SetPulsing(false);
}

// Flips the option's own state instead of copying the box's. It goes through SetAutoLevelUpNPCs,
// which the reset in OnDefaultButton bypasses.
void CQVGuiInGameGameplay::OnAutoLevelUpBox(CQVGuiControl* control)
{
    CQVClientOptions* const options = Options();
    if (Pressed(control) && options != nullptr)
        options->SetAutoLevelUpNPCs(!options->IsAutoLevelUpOn());
}

// Attach this only to controls whose user value is a gameplay bit, because it flips whatever bit
// it finds there.
void CQVGuiInGameGameplay::OnFlagBox(CQVGuiControl* control)
{
    CQVClientOptions* const options = Options();
    if (!Pressed(control) || options == nullptr)
        return;
    const auto bit = static_cast<std::uint8_t>(control->GetUserValue());
    options->SetGameplayFlag(bit, !options->IsGameplayFlagOn(bit));
}

// Reads the text from the control, so one handler serves all six boxes. A highlight is not a
// press, hence no Pressed test.
void CQVGuiInGameGameplay::OnBoxHighlight(CQVGuiControl* control)
{
    if (control != nullptr)
        ShowDescription(control->GetHelpStrRef());
}

// Takes the value from the slider member, not from the control passed in. The option is one byte
// wide, so the slider's range has to stay within 0 to 255.
void CQVGuiInGameGameplay::OnSliderChange(CQVGuiControl* control)
{
    (void)control;
    if (CQVClientOptions* const options = Options())
        options->mouseSensitivity = static_cast<std::uint8_t>(m_sensitivitySlider.GetValue());
}

void CQVGuiInGameGameplay::OnSliderHighlight(CQVGuiControl* control)
{
    (void)control;
    ShowDescription(kSensitivityHelp);
    m_sensitivitySlider.SetHighlighted(true);
}

void CQVGuiInGameGameplay::OnSliderUnhighlight(CQVGuiControl* control)
{
    (void)control;
    m_sensitivitySlider.SetHighlighted(false);
}

// Reached from the Default button and from event 42 on every control of the focus ring.
void CQVGuiInGameGameplay::OnDefaultButton(CQVGuiControl* control)
{
    CQVClientOptions* const options = Options();
    if (!Pressed(control) || options == nullptr)
        return;
    // Straight into the fields: switching auto level-up off this way runs
    // nothing.
    options->ResetGameplayOptions();
    options->ResetMouseOptions();
    // Has to follow both resets, since it copies the options into the controls; run earlier, it
    // would leave the old values on show.
    RefreshFromOptions();
}

void CQVGuiInGameGameplay::OnKeyMapButton(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || m_director == nullptr)
        return;
    // There is no matching delete here: the flag, set before the panel is added, marks it as the
    // director's, and the panel ends itself through DeleteLater in its Close.
    auto* const panel = new CQVGuiInGameOptKeyMappings(m_director);
    panel->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
    m_director->AddPanel(panel, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, true);
}

void CQVGuiInGameGameplay::OnMouseButton(CQVGuiControl* control)
{
    OptionPanel::OpenOnPress<CQVGuiOptionsMouse>(m_director, control);
}

void CQVGuiInGameGameplay::ShowDescription(std::uint32_t stringRef)
{
    OptionPanel::ShowDescription(m_descriptionList, m_description, stringRef);
}

// The panel is still used after CloseOnCancel returns, by the other helpers and the base class, so
// closing must not destroy it on the spot.
void CQVGuiInGameGameplay::HandleInputEvent(std::int32_t event, bool pressed)
{
    OptionPanel::CloseOnCancel(*this, event, pressed);
    OptionPanel::ToggleFocused(*this, event, pressed);
    OptionPanel::ScrollDescription(m_descriptionList, event, pressed);
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
