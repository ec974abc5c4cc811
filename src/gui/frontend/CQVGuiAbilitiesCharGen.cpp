/*
 * Runs the ability point-buy on a working copy of the scores, so the creature's base scores stay
 * as they were until Commit. The constructor binds the controls, loads the scores and the pool,
 * and keeps a second copy of the scores as the level-up floor. Highlighting a row makes it the
 * selected one; Raise and Lower then change that row's score and the pool together and redraw it
 * through ShowRow. Accept lets Commit run once the pool is empty, and Commit or Back closes the
 * screen and tells whichever owner was set.
 */
#include "gui/frontend/CQVGuiAbilitiesCharGen.h"

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiCharGenSteps.h"
#include "gui/frontend/CQVGuiCustomPanel.h"
#include "gui/frontend/CQVGuiLevelUpPanel.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

using Page = CQVGuiCharGenPointsPage;

constexpr const char* kLayoutName = "ABCHRGEN";
constexpr const char* kPointsRemainingCaption = "Points Remaining";
// Level-up grants a point at every total level that is a multiple of this.
constexpr std::int32_t kLevelsPerAbilityPoint = 4;
// The tags of the rows' controls begin with these.
constexpr const char* kRowTags[CQVGuiAbilitiesCharGen::kRowCount] = {"STR", "DEX", "CON", "WIS", "INT", "CHA"};
// A row's ability number (Strength, Dexterity, Constitution, Intelligence,
// Wisdom, Charisma), as the classes' recommended scores and primary
// abilities count them.
constexpr std::size_t kRowAbility[CQVGuiAbilitiesCharGen::kRowCount] = {0, 1, 2, 4, 3, 5};

// A template, so that one body serves both the server's statistics and the client's. The order is
// that of kRowTags, with Wisdom before Intelligence; m_scores and Commit depend on it.
template <typename Stats>
std::array<std::int32_t, CQVGuiAbilitiesCharGen::kRowCount> BaseScores(const Stats& stats)
{
    return {stats.Str, stats.Dex, stats.Con, stats.Wis, stats.Int, stats.Cha};
}

// A positive modifier gets its plus sign from the format, a negative one brings its own minus, and
// zero shows as a dash.
CExoText ModifierText(std::int32_t score)
{
    const std::int32_t modifier = CQVCCreatureStats::GetAbilityModifier(static_cast<std::uint8_t>(score));
    if (modifier == 0)
        return CExoText("-");
    CExoText text;
    text.Format(modifier > 0 ? "+%d" : "%d", modifier);
    return text;
}

// Clamps before narrowing, so that 300 becomes 255 and does not wrap round to 44.
std::uint8_t ToScore(std::int32_t score)
{
    return static_cast<std::uint8_t>(std::clamp(score, 0, 255));
}

} // namespace

CQVGuiAbilitiesCharGen::CQVGuiAbilitiesCharGen(CQVGuiDirector* director, CQVCCreature* creature, bool levelUp)
    : CQVGuiPanel(director), m_creature(creature), m_levelUp(levelUp)
{
    LoadLayout(CExoText(kLayoutName));
    m_page.Bind(*this, levelUp);
    BindControl(&m_modifier, CExoText("LBL_ABILITY_MOD"), true);
    BindControl(&m_modifierCaption, CExoText("LBL_MODIFIER"), true);
    for (std::int32_t row = 0; row < kRowCount; ++row) {
        const CExoText tag(kRowTags[row]);
        Page::BindRow(*this, GetRow(row), (tag + CExoText("_LBL")).GetChars(),
                      (tag + CExoText("_POINTS_BTN")).GetChars(), (tag + CExoText("_MINUS_BTN")).GetChars(),
                      (tag + CExoText("_PLUS_BTN")).GetChars());
    }
    m_page.ArrangeFoot();
    ReleaseLayout();

    // Level-up prefers the server creature's base scores and falls back to the client's statistics
    // when there is no server creature. Without a creature the scores stay 0.
    if (m_creature != nullptr) {
        const CQVSCreature* server = levelUp ? m_creature->GetServerCreature() : nullptr;
        m_scores = server != nullptr ? BaseScores(server->GetStatistics()) : BaseScores(m_creature->GetStats());
    }
    // GetFloor reads this copy in level-up, so it must be taken before the first change to
    // m_scores.
    m_startScores = m_scores;
    for (std::int32_t row = 0; row < kRowCount; ++row) {
        CQVGuiCharGenPointsRow& controls = GetRow(row);
        controls.points.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiAbilitiesCharGen::SelectRow);
        controls.points.SetEventHandler(GuiEvent::kUnhighlight, this, &CQVGuiAbilitiesCharGen::UnselectRowText);
        controls.ShowPoints(GetScore(row));
        controls.points.SetUserValue(row);
        // No point has been spent yet in level-up, so every row stands on its floor and no minus
        // button shows. The plus buttons are left alone, as the limit of 18 does not apply there.
        if (m_levelUp) {
            controls.minus.SetVisible(false);
        } else {
            controls.minus.SetVisible(GetScore(row) != kLowestScore);
            controls.plus.SetVisible(GetScore(row) != kHighestScore);
        }
        Page::WireSteps(*this, controls);
    }
    m_page.WireFoot(*this);

    if (m_levelUp) {
        const std::int32_t level = m_creature != nullptr ? m_creature->GetStats().GetTotalLevel() : 0;
        // Level 8 gives 1 point, level 9 gives none.
        m_pointsRemaining = level % kLevelsPerAbilityPoint == 0 ? 1 : 0;
        m_page.GetRemainingCaption().GetText().GetStyle().SetText(CExoText(kPointsRemainingCaption));
    } else {
        m_pointsRemaining = m_creature != nullptr ? m_creature->GetStats().AbilityPoints : 0;
    }
    m_page.ShowRemaining(m_pointsRemaining);
    SetFocusedControl(&GetRow(0).points, false);
    m_selectedRow = 0;
}

CQVGuiAbilitiesCharGen::~CQVGuiAbilitiesCharGen() = default;

void CQVGuiAbilitiesCharGen::SetOwner(CQVGuiCustomPanel* owner)
{
    m_owner.Set(owner);
}

void CQVGuiAbilitiesCharGen::SetOwner(CQVGuiLevelUpPanel* owner)
{
    m_owner.Set(owner);
}

// The price depends on the score before the raise. Taking a score from 8 to 18 costs 6 x 1 + 2 x 2
// + 2 x 3 = 16 points.
std::int32_t CQVGuiAbilitiesCharGen::GetRaiseCost(std::int32_t score)
{
    return score < 14 ? 1 : score < 16 ? 2 : 3;
}

// Equals GetRaiseCost(score - 1), hence <= here where that one has <. Raising 14 to 15 costs 2 and
// lowering 15 gives 2 back, so a round trip leaves the pool unchanged; change the two together.
std::int32_t CQVGuiAbilitiesCharGen::GetLowerRefund(std::int32_t score)
{
    return score <= 14 ? 1 : score <= 16 ? 2 : 3;
}

std::int32_t CQVGuiAbilitiesCharGen::GetFloor(std::int32_t row) const
{
    return m_levelUp ? m_startScores[static_cast<std::size_t>(row)] : kLowestScore;
}

void CQVGuiAbilitiesCharGen::OnActivate()
{
    CQVGuiPanel::OnActivate();
    if (CClientExoApp* client = m_director != nullptr ? m_director->GetClient() : nullptr)
        client->ShowTutorialPopup(kTutorial);
}

// Clicks on the minus and plus buttons arrive here too, as left and right presses sent by the
// handlers that WireSteps sets. The page sees presses alone, while the base panel gets releases as
// well.
void CQVGuiAbilitiesCharGen::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed)
        m_page.HandleKeys(*this, event, false);
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

// The edited scores live in m_scores, so leaving without Commit drops them. Without an owner there
// is nothing to return to and the screen stays.
void CQVGuiAbilitiesCharGen::Back()
{
    if (m_owner.panel == nullptr)
        return;
    LeaveStepPanel(*this, m_owner.panel);
    if (m_owner.levelUp != nullptr) {
        m_owner.levelUp->OnStepCancelled();
    } else if (m_owner.custom != nullptr) {
        // The next opening starts the point-buy over.
        if (m_creature != nullptr)
            m_creature->GetStats().AbilityPoints = CQVCLevelUpStats::kStartingAbilityPoints;
        m_owner.custom->RemarkCurrentStep();
    }
}

// Finds the row by the address of its points button. If the control is none of them, m_selectedRow
// keeps its value and the details shown are still that row's.
void CQVGuiAbilitiesCharGen::SelectRow(CQVGuiControl* control)
{
    for (std::int32_t row = 0; row < kRowCount; ++row) {
        const bool selected = control == &GetRow(row).points;
        if (selected)
            m_selectedRow = row;
        GetRow(row).SetLook(selected ? Page::kSelectedColour : Page::kNormalColour, false);
    }
    const std::int32_t score = GetScore(m_selectedRow);
    // A level-up raise costs 1 whatever the score, so the price steps do not apply.
    m_page.ShowCost(m_levelUp ? 1 : GetRaiseCost(score));
    m_modifier.GetText().GetStyle().SetText(ModifierText(score));
    // The strings follow row order: row 3, Wisdom, reads 222 + 3 = 225.
    ShowDescription(kFirstDescriptionStrRef + static_cast<std::uint32_t>(m_selectedRow));
    GetRow(m_selectedRow).SetPulsing(true);
}

// m_selectedRow is left as it is, so the minus and plus buttons go on acting on this row after its
// highlight has gone.
void CQVGuiAbilitiesCharGen::UnselectRowText(CQVGuiControl* control)
{
    Page::StopPulsing(m_rows, control);
}

void CQVGuiAbilitiesCharGen::ShowDescription(std::uint32_t stringRef)
{
    m_page.ShowDescription(m_director != nullptr ? m_director->GetTalkTableText(stringRef) : CExoText());
}

void CQVGuiAbilitiesCharGen::ShowRow(std::int32_t row)
{
    CQVGuiCharGenPointsRow& controls = GetRow(row);
    const std::int32_t score = GetScore(row);
    controls.ShowPoints(score);
    m_page.ShowRemaining(m_pointsRemaining);
    // Selecting the row again refreshes the cost and the modifier, which both depend on the score
    // just changed.
    SelectRow(&controls.points);
    // Only a score above its floor can come down, and in character
    // generation only one below 18 can go up.
    CQVGuiCharGenPointsRow::Show(controls.minus, score != GetFloor(row));
    if (!m_levelUp)
        CQVGuiCharGenPointsRow::Show(controls.plus, score != kHighestScore);
}

// Works on m_selectedRow. When the pool is too small the score and the pool stay as they are and
// the row is merely redrawn: at score 16 with 2 points left the cost is 3, so nothing is spent.
void CQVGuiAbilitiesCharGen::Raise()
{
    const std::int32_t row = m_selectedRow;
    std::int32_t& score = m_scores[static_cast<std::size_t>(row)];
    if (m_pointsRemaining >= 1) {
        if (m_levelUp) {
            m_pointsRemaining -= 1;
            score += 1;
        } else if (score >= kHighestScore) {
            Page::ShowNotice(m_director, kAtHighestStrRef);
            return;
        } else if (m_pointsRemaining >= GetRaiseCost(score)) {
            // The cost must be taken before the score goes up; at 13 the raise costs 1, but asked
            // after the increment it would read 2.
            m_pointsRemaining -= GetRaiseCost(score);
            score += 1;
        }
    }
    ShowRow(row);
}

void CQVGuiAbilitiesCharGen::Lower()
{
    const std::int32_t row = m_selectedRow;
    std::int32_t& score = m_scores[static_cast<std::size_t>(row)];
    if (m_levelUp) {
        // The floor is the opening score, so level-up can take back a point spent on this screen
        // but not one the creature already had.
        if (score <= GetFloor(row))
            return;
        m_pointsRemaining += 1;
    } else {
        if (score <= kLowestScore) {
            Page::ShowNotice(m_director, kAtLowestStrRef);
            return;
        }
        // The refund is worked out from the score before it drops, the counterpart of the order in
        // Raise.
        m_pointsRemaining += GetLowerRefund(score);
    }
    score -= 1;
    ShowRow(row);
}

// Does nothing once the pool is empty. In character generation the class's values replace all six
// scores, including those already raised by hand; in level-up the point goes to the primary
// ability.
void CQVGuiAbilitiesCharGen::ApplyRecommended()
{
    if (m_pointsRemaining <= 0)
        return;
    const CQVRules* rules = GetRules();
    const CQVClass* entry =
        rules != nullptr && m_creature != nullptr ? rules->GetClass(m_creature->GetStats().GetCurrentClass()) : nullptr;
    if (entry != nullptr) {
        for (std::int32_t row = 0; row < kRowCount; ++row) {
            // Rows and abilities are numbered differently: row 3, Wisdom, is ability 4, and row 4,
            // Intelligence, is ability 3.
            const std::size_t ability = kRowAbility[static_cast<std::size_t>(row)];
            if (m_levelUp) {
                if (ability == entry->primaryAbility)
                    m_scores[static_cast<std::size_t>(row)] += 1;
            } else {
                m_scores[static_cast<std::size_t>(row)] = entry->abilityValues[ability];
            }
        }
    }
    m_pointsRemaining = 0;
    m_page.ShowRemaining(0);
    // Several scores may have changed, so all rows are redrawn here; ShowRow would handle a single
    // row and move the selection to it. The SelectRow call after the loop brings the cost and
    // modifier up to date.
    for (std::int32_t row = 0; row < kRowCount; ++row) {
        CQVGuiCharGenPointsRow& controls = GetRow(row);
        controls.ShowPoints(GetScore(row));
        controls.minus.SetVisible(GetScore(row) != GetFloor(row));
        if (!m_levelUp)
            controls.plus.SetVisible(GetScore(row) != kHighestScore);
    }
    SelectRow(&GetRow(m_selectedRow).points);
}

void CQVGuiAbilitiesCharGen::Accept()
{
    if (m_pointsRemaining < 1)
        Commit();
    else
        Page::ShowNotice(m_director, kPointsLeftStrRef);
}

// Level-up hands the scores to the level-up panel and leaves the creature's statistics alone;
// character generation writes them straight into the statistics. The owner is told last, when the
// scores are already stored.
void CQVGuiAbilitiesCharGen::Commit()
{
    // Row numbers, in the order of kRowTags; the two must change together.
    enum { kStr, kDex, kCon, kWis, kInt, kCha };
    const auto score = [this](std::int32_t row) { return ToScore(GetScore(row)); };
    if (m_levelUp) {
        // The arguments are not in row order, and as the scores all have the same type the
        // compiler would not catch a swap.
        if (m_owner.levelUp != nullptr)
            m_owner.levelUp->SetAbilities(score(kStr), score(kCha), score(kInt), score(kWis), score(kCon), score(kDex),
                                         m_pointsRemaining);
    } else if (m_creature != nullptr) {
        CQVCLevelUpStats& stats = m_creature->GetStats();
        stats.SetBaseStrength(score(kStr));
        stats.SetBaseCharisma(score(kCha));
        stats.SetBaseIntelligence(score(kInt));
        stats.SetBaseWisdom(score(kWis));
        stats.SetBaseConstitution(score(kCon));
        stats.SetBaseDexterity(score(kDex), 1);
        // The constructor reads this as the pool, so opening the screen again does not hand out
        // the spent points a second time.
        stats.AbilityPoints = 0;
    }
    LeaveStepPanel(*this, m_owner.panel);
    if (m_owner.levelUp != nullptr)
        m_owner.levelUp->OnAbilitiesDone();
    else if (m_owner.custom != nullptr)
        m_owner.custom->OnAbilitiesDone();
}

