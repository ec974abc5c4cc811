/*
 * Leads a new character through the custom steps with a single counter, m_step, and a separate
 * modal panel for whichever step is opened. A press travels from OnStepButton to OpenStep, which
 * creates the panel and gives it to the director; that panel later calls its matching done method
 * here, and SetStep moves the counter on. The hub is told of results that change what it shows. It
 * arrives through SetHub after construction, so its uses test it for null. Back and cancel both
 * end in Abandon when the whole path is given up.
 */
#include "gui/frontend/CQVGuiCustomPanel.h"

#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiAbilitiesCharGen.h"
#include "gui/frontend/CQVGuiFeatsCharGen.h"
#include "gui/frontend/CQVGuiCharGenSteps.h"
#include "gui/frontend/CQVGuiMainCharGen.h"
#include "gui/frontend/CQVGuiNameChargen.h"
#include "gui/frontend/CQVGuiPortraitCharGen.h"
#include "gui/frontend/CQVGuiSkillsCharGen.h"
#include "gui/ingame/CQVGuiMessageBox.h"

namespace {

constexpr const char* kLayoutName = "CUSTPNL";
constexpr std::int32_t kCloseSound = 0;
constexpr std::uint32_t kStepPanelFlags = CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen;

} // namespace

CQVGuiCustomPanel::CQVGuiCustomPanel(CQVGuiDirector* director, CQVCCreature* creature)
    : CQVGuiPanel(director), m_creature(creature)
{
    m_steps.BindPanel(*this, kLayoutName, m_background, m_back, m_cancel);
    for (std::int32_t index = 0; index < kStepCount; ++index) {
        CQVGuiButton& button = m_steps.GetStep(index).button;
        // The index travels with the button, so one handler serves all six; OnStepButton reads it
        // back to know which step was pressed.
        button.SetUserValue(index);
        button.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiCustomPanel::OnStepButton);
        button.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiCustomPanel::OnStepButton);
    }
    m_cancel.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiCustomPanel::OnCancel);
    SetStep(0);
}

// The counter and the look of the buttons change together here. Setting m_step alone would leave
// the buttons marking another step than the one OnStepButton tests against.
void CQVGuiCustomPanel::SetStep(std::int32_t step)
{
    m_step = step;
    m_steps.Show(*this, m_back, step);
}

void CQVGuiCustomPanel::OnStepButton(CQVGuiControl* control)
{
    const auto index = static_cast<std::int32_t>(control->GetUserValue());
    // Steps beyond the current one are refused: with m_step at 2, buttons 0, 1 and 2 pass and 3 to
    // 5 do nothing. The release half of a click is dropped too, or one click would open two
    // panels.
    if (!control->GetLastPressed() || m_step < index)
        return;
    OpenStep(index);
}

void CQVGuiCustomPanel::OpenStep(std::int32_t index)
{
    if (m_director == nullptr)
        return;
    CQVGuiPanel* panel = nullptr;
    switch (index) {
    case 0: {
        auto* portrait = new CQVGuiPortraitCharGen(m_director, m_creature);
        portrait->SetOwner(this, CQVGuiPortraitCharGen::kModeCustom);
        if (m_creature != nullptr)
            m_creature->PlayGuiAnimation("pause2", 0);
        panel = portrait;
        break;
    }
    case 1: {
        auto* abilities = new CQVGuiAbilitiesCharGen(m_director, m_creature, 0);
        abilities->SetOwner(this);
        panel = abilities;
        break;
    }
    case 2: {
        auto* skills = new CQVGuiSkillsCharGen(m_director, m_creature, 0);
        skills->SetOwner(this);
        panel = skills;
        break;
    }
    case 3: {
        // Neither level-up nor the bonus pass. The feats panel opens its own bonus pass when there
        // are bonus picks, and OnFeatsDone comes once, after the last pass.
        auto* feats = new CQVGuiFeatsCharGen(m_director, m_creature, 0, 0);
        feats->SetOwner(this);
        panel = feats;
        break;
    }
    case 4: {
        auto* name = new CQVGuiNameChargen(m_director, m_creature);
        name->SetOwner(this, CQVGuiNameChargen::kModeCustom);
        panel = name;
        break;
    }
    default:
        // Button 5 has no panel of its own: it finishes the character through the hub. The return
        // keeps the null panel from reaching the code below the switch.
        if (m_step >= kPlayStep && m_hub != nullptr)
            m_hub->Finish();
        return;
    }
    // A step still open when the program quits goes with the director.
    panel->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
    m_director->AddPanel(panel, kStepPanelFlags, true);
}

// The next step is a fixed number, not m_step + 1, here and in the other done methods. Accepting
// the portrait therefore leads to step 1 whatever m_step was before.
void CQVGuiCustomPanel::OnPortraitDone()
{
    if (m_hub != nullptr)
        m_hub->RefreshPortraitAndModel();
    SetStep(1);
}

void CQVGuiCustomPanel::OnAbilitiesDone()
{
    if (m_hub != nullptr)
        m_hub->RefreshStatistics();
    SetStep(2);
}

void CQVGuiCustomPanel::OnSkillsDone()
{
    SetStep(3);
}

void CQVGuiCustomPanel::OnFeatsDone()
{
    SetStep(4);
}

void CQVGuiCustomPanel::OnNameDone()
{
    // The hub gets the full name as the statistics build it, not the text typed in the name panel,
    // so the name must be in the creature before this is called.
    if (m_hub != nullptr && m_creature != nullptr)
        m_hub->SetCharacterName(m_creature->GetStats().GetFullName());
    SetStep(kPlayStep);
}

void CQVGuiCustomPanel::RemarkCurrentStep()
{
    m_steps.Remark(m_step);
}

CExoText CQVGuiCustomPanel::GetCharacterName() const
{
    return m_hub != nullptr ? m_hub->GetCharacterName() : CExoText();
}

void CQVGuiCustomPanel::ResetToPointBuy()
{
    if (m_hub != nullptr)
        m_hub->ResetCharacter();
    // Written after the hub's reset, so the starting points stand whatever the reset did to them.
    if (m_creature != nullptr)
        m_creature->GetStats().AbilityPoints = CQVCLevelUpStats::kStartingAbilityPoints;
}

void CQVGuiCustomPanel::Abandon()
{
    if (m_hub != nullptr) {
        m_hub->SetActiveSubPanel(CQVGuiMainCharGen::kQuickOrCustom);
        m_hub->ResetCharacter();
    }
    if (m_creature != nullptr)
        m_creature->GetStats().AbilityPoints = CQVCLevelUpStats::kStartingAbilityPoints;
    SetStep(0);
}

// From step 3 this goes to 2 and keeps the choices; from 2 it goes to 1 and resets the character
// and its points; from 1 it goes to 0 without that reset. At step 0 there is nowhere to go back
// to, so the path is abandoned without a question.
void CQVGuiCustomPanel::Back()
{
    if (m_director != nullptr)
        m_director->PlayGuiSound(kCloseSound);
    if (m_step == 0) {
        Abandon();
        return;
    }
    SetStep(m_step - 1);
    // Only the abilities step starts over: the later ones keep what was
    // chosen.
    if (m_step == 1)
        ResetToPointBuy();
}

void CQVGuiCustomPanel::OnCancel(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    // At the first step no later choice can be lost, so nothing is asked. Without a director no
    // question box can be put up, and the path is abandoned directly.
    if (m_step == 0 || m_director == nullptr) {
        Abandon();
        return;
    }
    AskToStartOver(*m_director, this, &CQVGuiCustomPanel::OnAbandonAnswered);
}

void CQVGuiCustomPanel::OnAbandonAnswered(CQVGuiMessageBox& box, void* user)
{
    (void)user;
    if (box.IsConfirmed())
        Abandon();
}

void CQVGuiCustomPanel::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        if (event == GuiEvent::kCancel || event == GuiEvent::kBack) {
            Back();
        } else if (event == GuiEvent::kSecondAccept && m_director != nullptr) {
            m_director->PlayGuiSound(kCloseSound);
        }
    }
    // Back may already have changed the step or the hub's sub-panel by now; the base class still
    // gets the event.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
