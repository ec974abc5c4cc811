/*
 * Runs the skills step of character creation and of level-up, changing the creature's own
 * statistics directly as the player spends points. Highlighting a row selects its skill, and
 * raising or lowering acts on that selection, then refreshes the remaining points and the row. The
 * ranks and points found at construction are kept as the floor for lowering and as the base for
 * the recommended choice. Leaving through Close or Back tells whichever owner was set, so an owner
 * has to be set before the panel is used.
 */
#include "gui/frontend/CQVGuiSkillsCharGen.h"

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiCharGenSteps.h"
#include "gui/frontend/CQVGuiCustomPanel.h"
#include "gui/frontend/CQVGuiLevelUpPanel.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSkillEntry.h"

namespace {

using Page = CQVGuiCharGenPointsPage;

constexpr const char* kLayoutName = "SKCHRGEN";
// Class skills reach the total level plus this many ranks; cross-class
// skills half of it.
constexpr std::int32_t kRankCapAboveLevel = 3;
// The gamepad's X stands this far inside the description's bottom-right
// corner.
constexpr std::int32_t kXButtonOffset = -30;

struct RowTags {
    const char* points;
    const char* name;
    const char* minus;
    const char* plus;
};
// The order matters: a row's index is also the skill number used for its rank, its description and
// its entry in the rules.
constexpr RowTags kRowTags[CQVGuiSkillsCharGen::kSkillCount] = {
    {"COMPUTER_USE_POINTS_BTN", "COMPUTER_USE_LBL", "COM_MINUS_BTN", "COM_PLUS_BTN"},
    {"DEMOLITIONS_POINTS_BTN", "DEMOLITIONS_LBL", "DEM_MINUS_BTN", "DEM_PLUS_BTN"},
    {"STEALTH_POINTS_BTN", "STEALTH_LBL", "STE_MINUS_BTN", "STE_PLUS_BTN"},
    {"AWARENESS_POINTS_BTN", "AWARENESS_LBL", "AWA_MINUS_BTN", "AWA_PLUS_BTN"},
    {"PERSUADE_POINTS_BTN", "PERSUADE_LBL", "PER_MINUS_BTN", "PER_PLUS_BTN"},
    {"REPAIR_POINTS_BTN", "REPAIR_LBL", "REP_MINUS_BTN", "REP_PLUS_BTN"},
    {"SECURITY_POINTS_BTN", "SECURITY_LBL", "SEC_MINUS_BTN", "SEC_PLUS_BTN"},
    {"TREAT_INJURY_POINTS_BTN", "TREAT_INJURY_LBL", "TRE_MINUS_BTN", "TRE_PLUS_BTN"},
};

// The player's own character in level-up: the server marks it as a player
// character and no companion is being controlled in its place.
bool IsOwnCharacterInLevelUp(const CQVCCreature& creature)
{
    const CQVSCreature* server = creature.GetServerCreature();
    const CServerExoApp* app = GetServerExoApp();
    return server != nullptr && server->GetStatistics().IsPC != 0 && app != nullptr &&
           app->GetPartyState().GetControlledNPC() == -1;
}

} // namespace

CQVGuiSkillsCharGen::CQVGuiSkillsCharGen(CQVGuiDirector* director, CQVCCreature* creature, bool levelUp)
    : CQVGuiPanel(director), m_creature(creature)
{
    if (levelUp)
        m_flags |= kLevelUpFlag;
    // A new character is always the player's own; in level-up this has to be established from the
    // server's creature.
    if (!levelUp || (m_creature != nullptr && IsOwnCharacterInLevelUp(*m_creature)))
        m_flags |= kOwnCharacterFlag;
    if (m_creature != nullptr && m_creature->GetStats().GetRace() == kTinnikRace)
        m_flags |= kTinnikFlag;

    LoadLayout(CExoText(kLayoutName));
    m_page.Bind(*this, levelUp);
    BindControl(&m_classSkill, CExoText("CLASSSKL_LBL"), true);
    for (std::int32_t skill = 0; skill < kSkillCount; ++skill) {
        const RowTags& tags = kRowTags[skill];
        Page::BindRow(*this, GetRow(skill), tags.name, tags.points, tags.minus, tags.plus);
        // A skill outside the rules table keeps an empty description.
        if (InTable(skill))
            m_descriptions[static_cast<std::size_t>(skill)] = FindSkillEntry(static_cast<std::uint32_t>(skill))->GetDescriptionText();
    }
    m_page.ArrangeFoot();
    ReleaseLayout();

    m_selectedSkill = 0;
    for (std::int32_t skill = 0; skill < kSkillCount; ++skill) {
        CQVGuiCharGenPointsRow& row = GetRow(skill);
        row.points.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiSkillsCharGen::SelectSkill);
        row.points.SetEventHandler(GuiEvent::kUnhighlight, this, &CQVGuiSkillsCharGen::UnselectSkillText);
        row.points.SetUserValue(skill);
        // The skills step of a new character always starts from no ranks.
        if (!levelUp && m_creature != nullptr && InTable(skill)) {
            CQVCLevelUpStats& stats = m_creature->GetStats();
            stats.SkillRanks[static_cast<std::size_t>(skill)] = 0;
            stats.SkillValues[static_cast<std::size_t>(skill)] = 0;
        }
        // Taken after the reset above and before ShowRow, which compares against it to decide on
        // the minus button. For a new character it is therefore 0; in level-up it is the rank
        // already owned.
        m_startRanks[static_cast<std::size_t>(skill)] = static_cast<std::uint8_t>(GetRank(skill));
        ShowRow(skill);
        Page::WireSteps(*this, row);
    }
    m_page.WireFoot(*this);

    if (m_creature != nullptr) {
        CQVCLevelUpStats& stats = m_creature->GetStats();
        stats.RecomputeSkillPoints();
        // The points are recomputed first, so that m_startPoints holds the full amount to which
        // ApplyRecommended returns in level-up.
        m_pointsRemaining = m_startPoints = stats.SkillPoints;
    }
    m_page.ShowRemaining(m_pointsRemaining);
    SetFocusedControl(&GetRow(0).points, false);
    const CQVGuiExtent& description = m_page.GetDescriptionList().GetExtent();
    m_xButtonIcon.AttachTo(*this, 'x', description.left + description.width, description.top + description.height,
                           kXButtonOffset, kXButtonOffset);
}

CQVGuiSkillsCharGen::~CQVGuiSkillsCharGen() = default;

void CQVGuiSkillsCharGen::SetOwner(CQVGuiCustomPanel* owner)
{
    m_owner.Set(owner);
}

void CQVGuiSkillsCharGen::SetOwner(CQVGuiLevelUpPanel* owner)
{
    m_owner.Set(owner);
}

// The guard for the whole panel: true means that the creature exists, its rank array reaches this
// skill and the rules have an entry for it. Other methods dereference m_creature and the entry on
// the strength of this answer alone.
bool CQVGuiSkillsCharGen::InTable(std::int32_t skill) const
{
    const CQVRules* rules = GetRules();
    return m_creature != nullptr && rules != nullptr && skill >= 0 && skill < rules->GetSkillCount() &&
           static_cast<std::size_t>(skill) < m_creature->GetStats().SkillRanks.size() &&
           FindSkillEntry(static_cast<std::uint32_t>(skill)) != nullptr;
}

std::int32_t CQVGuiSkillsCharGen::GetRank(std::int32_t skill) const
{
    return InTable(skill) ? m_creature->GetStats().SkillRanks[static_cast<std::size_t>(skill)] : 0;
}

bool CQVGuiSkillsCharGen::IsClassSkill(std::int32_t skill) const
{
    // A class skill is recognised by its price: one rank costs exactly one point.
    return InTable(skill) && m_creature->GetStats().GetSkillCost(static_cast<std::uint32_t>(skill), 1) == 1;
}

// Two independent limits apply. A character who is not the player's own needs kNPCCanUse, and a
// Tinnik needs kTinnikCanUse whether or not it is the player's own.
bool CQVGuiSkillsCharGen::IsUsable(std::int32_t skill) const
{
    if (!InTable(skill))
        return false;
    const std::uint8_t flags = FindSkillEntry(static_cast<std::uint32_t>(skill))->flags;
    if ((m_flags & kOwnCharacterFlag) == 0 && (flags & CQVSkillEntry::kNPCCanUse) == 0)
        return false;
    return (m_flags & kTinnikFlag) == 0 || (flags & CQVSkillEntry::kTinnikCanUse) != 0;
}

std::int32_t CQVGuiSkillsCharGen::GetMaxRank(std::int32_t skill) const
{
    const std::int32_t level = m_creature != nullptr ? m_creature->GetStats().GetTotalLevel() : 0;
    const std::int32_t cap = level + kRankCapAboveLevel;
    // At level 4 the cap is 7 for a class skill and 7 / 2 = 3 for a cross-class one, as the half
    // is rounded down.
    return IsClassSkill(skill) ? cap : cap / 2;
}

// Minus appears once the rank differs from the starting one, plus while a usable skill is below
// its maximum. The points left are not considered here; Raise checks them and explains a refusal.
void CQVGuiSkillsCharGen::ShowRow(std::int32_t skill)
{
    CQVGuiCharGenPointsRow& row = GetRow(skill);
    const std::int32_t rank = GetRank(skill);
    row.ShowPoints(rank);
    CQVGuiCharGenPointsRow::Show(row.minus, rank != m_startRanks[static_cast<std::size_t>(skill)]);
    const bool usable = IsUsable(skill);
    CQVGuiCharGenPointsRow::Show(row.plus, usable && rank < GetMaxRank(skill));
    // The row is greyed but keeps its current pulsing, so refreshing it does not disturb the
    // selection's highlight.
    if (!usable)
        row.SetLook(Page::kUnusableColour, row.points.GetCaption().GetStyle().IsPulsing());
}

void CQVGuiSkillsCharGen::OnActivate()
{
    CQVGuiPanel::OnActivate();
    if (CClientExoApp* client = m_director != nullptr ? m_director->GetClient() : nullptr)
        client->ShowTutorialPopup(kTutorial);
}

void CQVGuiSkillsCharGen::HandleInputEvent(std::int32_t event, bool pressed)
{
    // The step's own keys act on the press alone, while the base panel receives press and release
    // alike.
    if (pressed)
        m_page.HandleKeys(*this, event, true);
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

// Serves as highlight handler and as refresh: Raise, Lower and ApplyRecommended call it with the
// selected row's button. A control that is no row's button leaves the previous selection in place.
void CQVGuiSkillsCharGen::SelectSkill(CQVGuiControl* control)
{
    for (std::int32_t skill = 0; skill < kSkillCount; ++skill) {
        const bool selected = control == &GetRow(skill).points;
        if (selected)
            m_selectedSkill = skill;
        // Being unusable outranks being selected, so a greyed skill stays grey while its
        // description is shown.
        const Vector& colour = !IsUsable(skill) ? Page::kUnusableColour
                               : selected       ? Page::kSelectedColour
                                                : Page::kNormalColour;
        GetRow(skill).SetLook(colour, false);
    }
    const std::uint32_t kind = IsClassSkill(m_selectedSkill) ? kClassSkillStrRef : kCrossClassSkillStrRef;
    m_classSkill.GetText().GetStyle().SetStrRef(static_cast<std::int32_t>(kind));
    m_page.ShowCost(InTable(m_selectedSkill)
                        ? m_creature->GetStats().GetSkillCost(static_cast<std::uint32_t>(m_selectedSkill), 1)
                        : 0);
    ShowDescription(m_descriptions[static_cast<std::size_t>(m_selectedSkill)]);
    // This has to follow the loop, which turns pulsing off for all rows.
    GetRow(m_selectedSkill).SetPulsing(true);
}

void CQVGuiSkillsCharGen::UnselectSkillText(CQVGuiControl* control)
{
    Page::StopPulsing(m_rows, control);
}

void CQVGuiSkillsCharGen::ShowDescription(const CExoText& text)
{
    m_page.ShowDescription(text);
}

// Buys one rank of the selected skill. The refusals that have a message of their own are tested
// first, because the general usability test returns without a word.
void CQVGuiSkillsCharGen::Raise()
{
    const std::int32_t skill = m_selectedSkill;
    if ((skill == kStealth || skill == kTreatInjury) && (m_flags & kTinnikFlag) != 0) {
        Page::ShowNotice(m_director, kRaceCannotStrRef);
        return;
    }
    if (skill == kPersuade && (m_flags & kOwnCharacterFlag) == 0) {
        Page::ShowNotice(m_director, kOnlyOwnCharacterStrRef);
        return;
    }
    // A greyed skill has no plus button; the step keys cannot raise it
    // either.
    if (!IsUsable(skill))
        return;
    // The creature needs no null test here, as IsUsable has already required InTable.
    CQVCLevelUpStats& stats = m_creature->GetStats();
    const std::int32_t cost = stats.GetSkillCost(static_cast<std::uint32_t>(skill), 1);
    const std::int32_t maxRank = GetMaxRank(skill);
    CTlkTable* talk = GetTlkTable();
    if (stats.SkillPoints < cost || GetRank(skill) >= maxRank) {
        CExoText text;
        // When both limits are hit, the lack of points is the one reported.
        if (stats.SkillPoints < cost) {
            text = talk != nullptr ? talk->GetText(kNotEnoughPointsStrRef) : CExoText();
        } else if (talk != nullptr) {
            // The maximum is stored as token 0 before the text is expanded, so that the message
            // can name it.
            talk->StoreCustomToken(0, CharGenNumberText(maxRank));
            text = talk->GetText(IsClassSkill(skill) ? kClassSkillAtMaximumStrRef : kCrossClassSkillAtMaximumStrRef);
            talk->ExpandTokens(text);
        }
        Page::ShowNoticeText(m_director, text);
        return;
    }
    stats.IncreaseSkillRank(static_cast<std::uint32_t>(skill));
    m_pointsRemaining = stats.SkillPoints;
    m_page.ShowRemaining(m_pointsRemaining);
    // Selecting the row again renews its colours, cost and pulsing; ShowRow then updates its rank
    // and buttons.
    SelectSkill(&GetRow(skill).points);
    ShowRow(skill);
}

void CQVGuiSkillsCharGen::Lower()
{
    const std::int32_t skill = m_selectedSkill;
    const std::uint8_t floor = m_startRanks[static_cast<std::size_t>(skill)];
    // Ranks held when the panel opened cannot be sold back. In level-up, a skill that started at 3
    // and was raised to 5 can be lowered twice.
    if (!InTable(skill) || GetRank(skill) == floor)
        return;
    CQVCLevelUpStats& stats = m_creature->GetStats();
    stats.DecreaseSkillRank(static_cast<std::uint32_t>(skill), floor);
    m_pointsRemaining = stats.SkillPoints;
    m_page.ShowRemaining(m_pointsRemaining);
    SelectSkill(&GetRow(skill).points);
    ShowRow(skill);
}

// Discards the player's own choices and lets the rules distribute the points. Points and ranks
// must both be back at their starting state before AutoAssignSkills runs, or points already spent
// would be counted wrongly.
void CQVGuiSkillsCharGen::ApplyRecommended()
{
    if (m_creature == nullptr)
        return;
    CQVCLevelUpStats& stats = m_creature->GetStats();
    if ((m_flags & kLevelUpFlag) != 0) {
        // Level-up puts back the amount the panel opened with, while a new character's points are
        // set to zero and computed afresh.
        stats.SkillPoints = static_cast<std::uint16_t>(m_startPoints);
    } else {
        stats.SkillPoints = 0;
        stats.RecomputeSkillPoints();
        std::fill(stats.SkillRanks.begin(), stats.SkillRanks.end(), 0);
        std::fill(stats.SkillValues.begin(), stats.SkillValues.end(), 0);
        stats.RecomputeSkillValues();
    }
    for (std::int32_t skill = 0; skill < kSkillCount; ++skill) {
        // For a new character this writes the zeros recorded at construction; in level-up it takes
        // away the ranks bought since.
        if (InTable(skill))
            stats.SetSkillRank(static_cast<std::uint32_t>(skill), m_startRanks[static_cast<std::size_t>(skill)]);
    }
    stats.AutoAssignSkills(stats.GetCurrentClass(), (m_flags & kOwnCharacterFlag) != 0 ? 1 : 0);
    for (std::int32_t skill = 0; skill < kSkillCount; ++skill)
        ShowRow(skill);
    m_pointsRemaining = stats.SkillPoints;
    m_page.ShowRemaining(m_pointsRemaining);
    // The values are computed again because the assignment has changed the ranks they were last
    // computed from.
    stats.RecomputeSkillValues();
    SelectSkill(&GetRow(m_selectedSkill).points);
}

// With no points left the step ends at once. Otherwise a message box asks first, and the panel
// stays open until OnPointsLeftAnswered receives the answer.
void CQVGuiSkillsCharGen::Accept()
{
    if (m_pointsRemaining < 1) {
        Close();
        return;
    }
    if (m_director == nullptr)
        return;
    CQVGuiMessageBox& box = m_director->GetMessageBox();
    box.SetAllowCancel(true);
    box.SetMessageStrRef(kPointsLeftStrRef);
    box.SetCallback(this, &CQVGuiSkillsCharGen::OnPointsLeftAnswered, nullptr);
    m_director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
}

void CQVGuiSkillsCharGen::OnPointsLeftAnswered(CQVGuiMessageBox& box, void*)
{
    // A refusal changes nothing, so the player goes on with the same ranks and points.
    if (box.IsConfirmed())
        Close();
}

// Ends the step with the choices kept, since they are already in the creature's statistics. The
// panel is left before the owner is told that the skills are done.
void CQVGuiSkillsCharGen::Close()
{
    LeaveStepPanel(*this, m_owner.panel);
    if (m_owner.levelUp != nullptr)
        m_owner.levelUp->OnSkillsDone();
    else if (m_owner.custom != nullptr)
        m_owner.custom->OnSkillsDone();
}

// Leaves without finishing the step, and does nothing when there is no owner to return to.
void CQVGuiSkillsCharGen::Back()
{
    if (m_owner.panel == nullptr)
        return;
    // Only a new character's ranks, values and points are wiped here. In level-up the statistics
    // are left as they stand, and the owner is told through OnStepCancelled.
    if ((m_flags & kLevelUpFlag) == 0 && m_creature != nullptr) {
        CQVCLevelUpStats& stats = m_creature->GetStats();
        for (std::int32_t skill = 0; skill < kSkillCount; ++skill) {
            if (InTable(skill)) {
                stats.SkillRanks[static_cast<std::size_t>(skill)] = 0;
                stats.SkillValues[static_cast<std::size_t>(skill)] = 0;
            }
        }
        stats.SkillPoints = 0;
    }
    LeaveStepPanel(*this, m_owner.panel);
    if (m_owner.levelUp != nullptr)
        m_owner.levelUp->OnStepCancelled();
    else if (m_owner.custom != nullptr)
        m_owner.custom->RemarkCurrentStep();
}

