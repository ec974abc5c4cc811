/*
 * Decides which level-up steps a creature's new level calls for and walks the player through them
 * in order, each behind its own button. The constructor reads the live statistics once and fills
 * m_stepApplies, on which the button numbering and all movement between steps then rest. A button
 * opens a step screen, the screen reports back through one of the done or cancelled calls, and
 * MoveToStep picks what comes next. Choices are kept in the creature and the summary, not here, so
 * SetOwner must come before OnActivate for entering a step to reset anything.
 */
#include "gui/frontend/CQVGuiLevelUpPanel.h"

#include <algorithm>
#include <vector>

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiAbilitiesCharGen.h"
#include "gui/frontend/CQVGuiChoiceFlowPage.h"
#include "gui/frontend/CQVGuiFeatsCharGen.h"
#include "gui/frontend/CQVGuiLevelUpCharGen.h"
#include "gui/frontend/CQVGuiPowersLevelUp.h"
#include "gui/frontend/CQVGuiSkillsCharGen.h"
#include "platform/DisplayMetrics.h"

namespace {

constexpr const char* kLayoutName = "LEVELUPPNL";
constexpr std::int32_t kButtonSound = 0;
constexpr std::uint32_t kStepPanelFlags = CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen;
// Every fourth level raises an ability.
constexpr std::int32_t kAbilityLevels = 4;

} // namespace

CQVGuiLevelUpPanel::CQVGuiLevelUpPanel(CQVGuiDirector* director, ObjectId creature) : CQVGuiPanel(director)
{
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    m_creature = client != nullptr ? client->GetCreatureById(creature) : nullptr;
    m_steps.BindPanel(*this, kLayoutName, m_background, m_back, m_cancel);

    CQVCCreatureStats* const stats = m_creature != nullptr ? &m_creature->GetStats() : nullptr;
    std::vector<std::int32_t> granted;
    if (stats != nullptr) {
        m_stepApplies[kAbilities] = stats->GetTotalLevel() % kAbilityLevels == 0;
        // Cleared first, so that the test below sees just what RecomputeSkillPoints yields. This
        // writes to the live creature, not to a copy.
        stats->SkillPoints = 0;
        stats->RecomputeSkillPoints();
        m_stepApplies[kSkills] = stats->SkillPoints != 0;
        std::int32_t ordinary = 0;
        std::int32_t bonus = 0;
        stats->GetFeatsGainedThisLevel(ordinary, bonus);
        m_stepApplies[kFeats] = ordinary + bonus != 0;
        // With no feat to choose, the level's own feats are granted here and collected for the
        // message box; otherwise granted stays empty and no box is shown.
        if (m_stepApplies[kFeats] == 0) {
            // The feats the level gives by itself; only those new to the
            // character are shown.
            const std::vector<std::uint16_t> held = stats->FeatList;
            // The held list has to be copied before this call: the grant changes the character's
            // feats, and a list taken afterwards would make each new feat look already held.
            stats->GrantLevelFeats(&granted);
            std::erase_if(granted, [&held](std::int32_t feat) {
                return std::find(held.begin(), held.end(), static_cast<std::uint16_t>(feat)) != held.end();
            });
        }
        m_stepApplies[kPowers] = stats->GetPowersGainedThisLevel() != 0;
    }
    // Set even when the creature was not found, so there is at least one step for MoveToStep to
    // land on.
    m_stepApplies[kFinish] = 1;
    // Below the level-up panels on the modal stack: it shows once they
    // close.
    if (!granted.empty())
        ShowSkillInfoBox(director, granted, kSkillInfoFeats, kGrantedFeatsStrRef);

    using Handler = void (CQVGuiLevelUpPanel::*)(CQVGuiControl*);
    // Indexed by Step, so the order here must follow the enum.
    constexpr Handler kHandlers[kStepCount] = {&CQVGuiLevelUpPanel::OnAbilitiesButton,
                                               &CQVGuiLevelUpPanel::OnSkillsButton,
                                               &CQVGuiLevelUpPanel::OnFeatsButton,
                                               &CQVGuiLevelUpPanel::OnPowersButton,
                                               &CQVGuiLevelUpPanel::OnFinishButton};
    // Counts the shown steps alone, so the numbers have no gaps: at level 8 with skill points but
    // no feats or powers, abilities is 1, skills 2 and finish 3.
    std::int32_t number = 0;
    for (std::int32_t index = 0; index < kStepCount; ++index) {
        CQVGuiCharGenSteps::Step& step = m_steps.GetStep(index);
        if (m_stepApplies[static_cast<std::size_t>(index)] == 0) {
            step.button.SetVisible(false);
            step.frame.SetVisible(false);
            step.number.SetVisible(false);
            continue;
        }
        step.button.SetEventHandler(GuiEvent::kAccept, this, kHandlers[index]);
        step.button.SetEventHandler(GuiEvent::kSecondAccept, this, kHandlers[index]);
        CExoText text;
        text.Format("%d", ++number);
        step.number.GetText().GetStyle().SetText(text);
    }
    m_cancel.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiLevelUpPanel::OnNothing);

    int width = 0;
    int height = 0;
    Zel::GetGameScreenSize(&width, &height);
    // On a drawing area 1280 wide the panel moves right by (1280 - 1024) / 2 = 128; at 1024 or
    // less it stays where it is.
    if (width > kLayoutWidth) {
        CQVGuiExtent extent = GetExtent();
        extent.left += (width - kLayoutWidth) / 2;
        SetExtent(extent);
    }
}

CQVGuiLevelUpPanel::~CQVGuiLevelUpPanel()
{
    // Lets the summary drop its pointer before it dangles.
    if (m_owner != nullptr)
        m_owner->ForgetStepPanel(this);
}

bool CQVGuiLevelUpPanel::StepApplies(std::int32_t step) const
{
    // The range test comes first and guards the array index; -1, the value before activation,
    // gives false.
    return step >= 0 && step < kStepCount && m_stepApplies[static_cast<std::size_t>(step)] != 0;
}

void CQVGuiLevelUpPanel::OnNothing(CQVGuiControl* control)
{
    (void)control;
}

void CQVGuiLevelUpPanel::UpdateBackButton()
{
    m_cancel.SetVisible(false);
}

void CQVGuiLevelUpPanel::OnActivate()
{
    // Starting from -1 makes the search below begin at step 0.
    m_currentStep = -1;
    MoveToStep(false);
    m_firstStep = m_currentStep;
    // Shown a second time because MoveToStep compared against the old m_firstStep; on the first
    // step there is nothing to go back to.
    m_steps.Show(*this, m_back, m_currentStep, false);
    CQVGuiPanel::OnActivate();
}

void CQVGuiLevelUpPanel::ResetStep(std::int32_t step)
{
    if (m_owner == nullptr)
        return;
    switch (step) {
    case kAbilities:
        m_owner->RestoreAbilities();
        break;
    case kSkills:
        m_owner->RestoreSkills();
        break;
    case kFeats:
        m_owner->RestoreFeats();
        break;
    case kPowers:
        m_owner->RestorePowers();
        break;
    // The finish step has no choices to restore.
    default:
        break;
    }
}

void CQVGuiLevelUpPanel::MoveToStep(bool back)
{
    if (back && m_currentStep == m_firstStep)
        return;
    const std::int32_t direction = back ? -1 : 1;
    std::int32_t found = -1;
    // Steps that do not apply are passed over. With skills and finish alone, forward goes from -1
    // to 1 and then to 4, and back from 4 returns to 1 and resets the skills. Forward from finish
    // finds nothing, so the current step stays and is not reset.
    for (std::int32_t step = m_currentStep + direction; step >= 0 && step < kStepCount && found < 0; step += direction) {
        if (StepApplies(step))
            found = step;
    }
    if (found >= 0) {
        ResetStep(found);
        m_currentStep = found;
    }
    m_steps.Show(*this, m_back, m_currentStep, m_currentStep != m_firstStep);
}

void CQVGuiLevelUpPanel::OpenStepPanel(CQVGuiPanel* panel)
{
    // Uses m_director unchecked; the button handlers test it before they create a panel.
    m_director->AddPanel(panel, kStepPanelFlags, true);
}

void CQVGuiLevelUpPanel::OnAbilitiesButton(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || m_director == nullptr)
        return;
    auto* const panel = new CQVGuiAbilitiesCharGen(m_director, m_creature, true);
    panel->SetOwner(this);
    OpenStepPanel(panel);
}

void CQVGuiLevelUpPanel::OnSkillsButton(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || m_director == nullptr)
        return;
    auto* const panel = new CQVGuiSkillsCharGen(m_director, m_creature, true);
    panel->SetOwner(this);
    OpenStepPanel(panel);
}

void CQVGuiLevelUpPanel::OnFeatsButton(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || m_director == nullptr)
        return;
    std::int32_t ordinary = 0;
    std::int32_t bonus = 0;
    if (m_creature != nullptr)
        m_creature->GetStats().GetFeatsGainedThisLevel(ordinary, bonus);
    // The last argument is 1 when the level gives no ordinary feat, which leaves bonus feats as
    // the reason for the step.
    auto* const panel = new CQVGuiFeatsCharGen(m_director, m_creature, 1, ordinary == 0 ? 1 : 0);
    panel->SetOwner(this);
    OpenStepPanel(panel);
}

void CQVGuiLevelUpPanel::OnPowersButton(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || m_director == nullptr)
        return;
    auto* const panel =
        new CQVGuiPowersLevelUp(m_director, m_creature != nullptr ? m_creature->GetId() : kInvalidObjectId);
    panel->SetParent(this);
    OpenStepPanel(panel);
}

void CQVGuiLevelUpPanel::OnFinishButton(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    // Feats the level grants by themselves: held ones are not added twice.
    if (!StepApplies(kFeats) && m_creature != nullptr)
        m_creature->GetStats().GrantLevelFeats(nullptr);
    if (m_owner == nullptr)
        return;
    m_owner->SetShown(true);
    MoveToStep(false);
    // Comes last because it closes both panels. From the finish step, the move above merely
    // refreshes the buttons.
    m_owner->Finish();
}

void CQVGuiLevelUpPanel::SetAbilities(std::uint8_t strength, std::uint8_t charisma, std::uint8_t intelligence,
                                      std::uint8_t wisdom, std::uint8_t constitution, std::uint8_t dexterity,
                                      std::int32_t pointsLeft)
{
    if (m_owner != nullptr)
        m_owner->SetAbilities(strength, charisma, intelligence, wisdom, constitution, dexterity, pointsLeft);
}

void CQVGuiLevelUpPanel::StepDone()
{
    if (m_owner != nullptr)
        m_owner->SetShown(true);
    MoveToStep(false);
}

void CQVGuiLevelUpPanel::OnAbilitiesDone()
{
    // Unlike the other steps, new abilities also change the saves and the hit points, so the
    // summary is refreshed before moving on.
    if (m_owner != nullptr) {
        m_owner->SetShown(true);
        m_owner->RefreshStatistics();
    }
    MoveToStep(false);
}

void CQVGuiLevelUpPanel::OnSkillsDone()
{
    StepDone();
}

void CQVGuiLevelUpPanel::OnFeatsDone()
{
    StepDone();
}

void CQVGuiLevelUpPanel::OnPowersDone()
{
    StepDone();
}

void CQVGuiLevelUpPanel::OnStepCancelled()
{
    // The same step again, its choices reset.
    --m_currentStep;
    // Moving forward from one step earlier finds the same step again: from feats (2) the index
    // drops to 1 and the search starts at 2.
    MoveToStep(false);
    if (m_owner != nullptr)
        m_owner->SetShown(true);
}

void CQVGuiLevelUpPanel::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        if (event == GuiEvent::kCancel || event == GuiEvent::kBack) {
            if (m_director != nullptr)
                m_director->PlayGuiSound(kButtonSound);
            // On the first step the sound still plays, but the move returns at once.
            MoveToStep(true);
        } else if (event == GuiEvent::kSecondAccept) {
            if (m_director != nullptr)
                m_director->PlayGuiSound(kButtonSound);
        }
    }
    // Presses and releases alike go on to the base panel, including those handled above.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
