/*
 * Leads the player through portrait, name and play by a single step number. Accepting the portrait
 * or name step opens a panel with this one as owner; OnPortraitChosen and OnNameChosen then move
 * the number to 1 and 2, and play hands over to the hub's Finish. SetStep alone changes the
 * number, and keeps the step display and the back button in line with it. On activation the
 * class's defaults are written to the creature before the hub refreshes its statistics.
 */
#include "gui/frontend/CQVGuiQuickPanel.h"

#include <algorithm>
#include <vector>

#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiCharGenSteps.h"
#include "gui/frontend/CQVGuiMainCharGen.h"
#include "gui/frontend/CQVGuiNameChargen.h"
#include "gui/frontend/CQVGuiPortraitCharGen.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"

namespace {

constexpr const char* kLayoutName = "QUICKPNL";
constexpr std::int32_t kCloseSound = 0;
constexpr std::uint32_t kStepPanelFlags = CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen;

// The class's recommended scores, in the classes table's order.
enum Ability { kStr, kDex, kCon, kInt, kWis, kCha };

} // namespace

CQVGuiQuickPanel::CQVGuiQuickPanel(CQVGuiDirector* director, CQVCCreature* creature)
    : CQVGuiPanel(director), m_creature(creature)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_decoration, "LBL_DECORATION", true);
    // The steps bind their controls while the layout is still loaded; the handlers below are then
    // set on those same buttons.
    m_steps.Bind(*this);
    BindControl(&m_back, "BTN_BACK", true);
    BindControl(&m_cancel, "BTN_CANCEL", true);
    ReleaseLayout();
    CQVGuiButton& portrait = m_steps.GetStep(0).button;
    CQVGuiButton& name = m_steps.GetStep(1).button;
    CQVGuiButton& play = m_steps.GetStep(2).button;
    portrait.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiQuickPanel::OnPortraitStep);
    portrait.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiQuickPanel::OnPortraitStep);
    name.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiQuickPanel::OnNameStep);
    name.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiQuickPanel::OnNameStep);
    play.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiQuickPanel::OnPlayStep);
    play.SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiQuickPanel::OnCancel);
    m_back.SetFocusable(false);
    m_back.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    m_cancel.SetFocusable(false);
    m_cancel.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiQuickPanel::OnCancel);
    SetStep(0);
}

void CQVGuiQuickPanel::SetStep(std::int32_t step)
{
    m_step = step;
    m_steps.Show(*this, m_back, step);
    // Back only steps back within the path: the first step cancels instead.
    m_back.SetEnabled(step == 1 || step == 2);
}

void CQVGuiQuickPanel::OnPortraitStep(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || m_director == nullptr)
        return;
    // No step test is needed here, since step 0 is the lowest. The name and play handlers refuse
    // until their step is reached.
    auto* portrait = new CQVGuiPortraitCharGen(m_director, m_creature);
    portrait->SetOwner(this, CQVGuiPortraitCharGen::kModeQuick);
    if (m_creature != nullptr)
        m_creature->PlayGuiAnimation("pause2", 0);
    // A step still open when the program quits goes with the director.
    portrait->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
    m_director->AddPanel(portrait, kStepPanelFlags, true);
}

void CQVGuiQuickPanel::OnNameStep(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || m_step < 1 || m_director == nullptr)
        return;
    auto* name = new CQVGuiNameChargen(m_director, m_creature);
    name->SetOwner(this, CQVGuiNameChargen::kModeQuick);
    name->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
    m_director->AddPanel(name, kStepPanelFlags, true);
}

void CQVGuiQuickPanel::OnPlayStep(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || m_step < kPlayStep || m_hub == nullptr)
        return;
    m_hub->Finish();
}

void CQVGuiQuickPanel::Abandon()
{
    if (m_hub != nullptr) {
        m_hub->SetActiveSubPanel(CQVGuiMainCharGen::kQuickOrCustom);
        m_hub->ResetCharacter();
    }
    // The step is reset too, so that this panel starts again at the portrait if the player returns
    // to it.
    SetStep(0);
}

void CQVGuiQuickPanel::Cancel()
{
    // At step 0 no portrait or name has been accepted, so no question is asked; the same path
    // serves when there is no director to ask through. Later steps wait for OnAbandonAnswered,
    // where a refusal changes nothing.
    if (m_step == 0 || m_director == nullptr) {
        Abandon();
        return;
    }
    AskToStartOver(*m_director, this, &CQVGuiQuickPanel::OnAbandonAnswered);
}

void CQVGuiQuickPanel::OnCancel(CQVGuiControl* control)
{
    if (control->GetLastPressed())
        Cancel();
}

void CQVGuiQuickPanel::OnAbandonAnswered(CQVGuiMessageBox& box, void* user)
{
    (void)user;
    if (box.IsConfirmed())
        Abandon();
}

void CQVGuiQuickPanel::OnPortraitChosen()
{
    if (m_hub != nullptr)
        m_hub->RefreshPortraitAndModel();
    SetStep(1);
}

void CQVGuiQuickPanel::OnNameChosen()
{
    if (m_hub != nullptr && m_creature != nullptr)
        m_hub->SetCharacterName(m_creature->GetStats().GetFullName());
    SetStep(kPlayStep);
}

void CQVGuiQuickPanel::RelightCurrentStep()
{
    // Being at step 0 means the portrait step was the one left, so the hub shows the creature's
    // portrait and model afresh.
    if (m_step == 0 && m_hub != nullptr)
        m_hub->RefreshPortraitAndModel();
    m_steps.Remark(m_step);
}

CExoText CQVGuiQuickPanel::GetCharacterName() const
{
    return m_hub != nullptr ? m_hub->GetCharacterName() : CExoText();
}

void CQVGuiQuickPanel::ApplyClassDefaults()
{
    if (m_creature == nullptr)
        return;
    CQVCLevelUpStats& stats = m_creature->GetStats();
    // The last class taken is used: a ClassCount of 1 gives slot 0. The clamp keeps a count of 0
    // from giving -1, which the cast would turn into 255.
    const std::uint8_t slot = static_cast<std::uint8_t>(
        std::clamp<std::int32_t>(stats.ClassCount - 1, 0, CQVCCreatureStats::kClassSlotCount - 1));
    const std::uint8_t classId = stats.GetClassId(slot);
    const CQVRules* rules = GetRules();
    const CQVClass* entry = rules != nullptr ? rules->GetClass(classId) : nullptr;
    // An unknown class leaves the scores as they are; feats and skills are still worked out below.
    if (entry != nullptr) {
        const auto& scores = entry->abilityValues;
        stats.SetBaseStrength(scores[kStr]);
        stats.SetBaseDexterity(scores[kDex], 0);
        stats.SetBaseConstitution(scores[kCon]);
        stats.SetBaseWisdom(scores[kWis]);
        stats.SetBaseIntelligence(scores[kInt]);
        stats.SetBaseCharisma(scores[kCha]);
    }
    stats.GrantLevelFeats(nullptr);
    std::vector<std::uint16_t> picked;
    stats.AutoSelectFeats(classId, picked, 1, 1);
    // Activation can happen more than once, so a pick already in the list is skipped: with feat 5
    // present, picks 5 and 9 add just 9.
    for (const std::uint16_t feat : picked) {
        if (!stats.HasFeatInList(feat))
            stats.FeatList.push_back(feat);
    }
    // Points left from an earlier activation are dropped before the recount. The skills are then
    // assigned, and their values recomputed last.
    stats.SkillPoints = 0;
    stats.RecomputeSkillPoints();
    stats.AutoAssignSkills(classId, 1);
    stats.RecomputeSkillValues();
}

void CQVGuiQuickPanel::OnActivate()
{
    ApplyClassDefaults();
    if (m_hub != nullptr)
        m_hub->RefreshStatistics();
    CQVGuiPanel::OnActivate();
}

void CQVGuiQuickPanel::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        if (event == GuiEvent::kCancel || event == GuiEvent::kBack) {
            if (m_director != nullptr)
                m_director->PlayGuiSound(kCloseSound);
            // One press goes back one step, from 2 to 1 to 0, and from 0 it abandons. Unlike the
            // cancel button, this path asks no question.
            if (m_step == 0)
                Abandon();
            else
                SetStep(m_step - 1);
        } else if (event == GuiEvent::kSecondAccept && m_director != nullptr) {
            m_director->PlayGuiSound(kCloseSound);
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
