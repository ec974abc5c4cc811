/*
 * Shows one character's skills, powers or feats in a single shared list, with the name, numbers
 * and description of the chosen entry beside it. Opening the page and changing the member both go
 * through SetCreature, which rebuilds the skill records and the feat and power flows and ends in
 * ShowMode. ShowMode fills the list from the set that GetMode names. Presses, highlights and input
 * events then lead to OnSkillHighlighted, ShowPower or ShowFeat for the details. The list borrows
 * its rows from the page, so it must be emptied before those rows go away.
 */
#include "gui/ingame/CQVGuiInGameAbilities.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/DescriptionList.h"
#include "resources/C2DA.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSkillEntry.h"
#include "server/rules/CQVSpellEntry.h"

namespace {

constexpr const char* kLayoutName = "abilities";
const Vector kNormal{0.0f, 0.66f, 0.98f};
const Vector kGreen{0.28f, 0.92f, 0.11f};
const Vector kRed{0.74f, 0.11f, 0.0f};
const Vector kYellow{0.98f, 1.0f, 0.0f};
constexpr std::int32_t kSoundAccept = 0;
constexpr std::int32_t kSoundMove = 1;
constexpr std::int32_t kEventSecondAccept = 45;
constexpr std::int32_t kEventClose = 46;
constexpr std::int32_t kEventMenuBack = 223;
constexpr std::int32_t kEventScrollUp = 57;
constexpr std::int32_t kEventScrollDown = 58;
constexpr std::int32_t kNextLeaderAction = 206;
constexpr std::int32_t kGlyphOffset = -30;
constexpr std::int32_t kDescriptionSteps = 10;
// Alignment runs from 0 to 100 and is divided by 10 to give a row from 0 to 10. Row 5, for 50 to
// 59, belongs to neither side.
constexpr std::int32_t kNeutralRow = 5;
constexpr std::int32_t kLastAdjustRow = 10;

CClientExoApp* ClientOf(const CQVGuiPanel& panel)
{
    CQVGuiDirector* const director = panel.GetDirector();
    return director != nullptr ? director->GetClient() : nullptr;
}

void SetText(CQVGuiLabel& label, const CExoText& text)
{
    label.GetText().GetStyle().SetText(text);
}

void SetNumber(CQVGuiLabel& label, std::int32_t value, const Vector& colour, bool plus)
{
    // Sixteen characters hold the longest 32-bit number, "-2147483648", with its end mark.
    char text[16];
    // The plus sign goes to positive values only: 3 gives "+3", while 0 and -2 are written as they
    // are.
    std::snprintf(text, sizeof text, plus && value > 0 ? "+%d" : "%d", value);
    SetText(label, text);
    label.GetText().GetStyle().SetColor(colour);
}

void SetStrRef(CQVGuiLabel& label, std::uint32_t stringRef)
{
    label.GetText().GetStyle().SetStrRef(static_cast<std::int32_t>(stringRef));
}

} // namespace

CQVGuiInGameAbilities::CQVGuiInGameAbilities(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    // The controls are bound while the layout is loaded. The code after ReleaseLayout reads the
    // extents and the list's prototype, so it has to follow the binding.
    LoadLayout(kLayoutName);
    BindControl(&m_portrait, "LBL_PORTRAIT", true);
    BindControl(&m_abilities, "LB_ABILITY", true);
    BindControl(&m_descriptionList, "LB_DESC", true);
    BindControl(&m_name, "LBL_NAME", true);
    BindControl(&m_rankCaption, "LBL_SKILLRANK", true);
    BindControl(&m_bonusCaption, "LBL_BONUS", true);
    BindControl(&m_totalCaption, "LBL_TOTAL", true);
    BindControl(&m_rankValue, "LBL_RANKVAL", true);
    BindControl(&m_bonusValue, "LBL_BONUSVAL", true);
    BindControl(&m_totalValue, "LBL_TOTALVAL", true);
    BindControl(&m_infoBackground, "LBL_INFOBG", true);
    BindControl(&m_skillsTab, "BTN_SKILLS", true);
    BindControl(&m_powersTab, "BTN_POWERS", true);
    BindControl(&m_featsTab, "BTN_FEATS", true);
    BindControl(&m_exit, "BTN_EXIT", true);
    BindControl(&m_change1, "BTN_CHANGE1", true);
    BindControl(&m_change2, "BTN_CHANGE2", true);
    BindControl(&m_charLeft, "BTN_CHARLEFT", true);
    BindControl(&m_charRight, "BTN_CHARRIGHT", true);
    ReleaseLayout();
    m_descriptionList.SetListSound(kSoundMove);

    m_charLeft.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameAbilities::OnCharLeftButton);
    m_charRight.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameAbilities::OnCharRightButton);
    // Both borders are turned by half a circle, or the picture would flip round when the button is
    // highlighted.
    m_charRight.GetBorder().GetStyle().SetFillRotation(180.0f);
    m_charRight.GetHilightBorder().GetStyle().SetFillRotation(180.0f);
    CQVGuiControl* const prototype = m_abilities.GetPrototype();
    // The prototype is restyled before the skill rows copy from it below, so they take on the
    // yellow pulsing highlight too. If the prototype is absent or of another kind, the rows keep
    // the style they have.
    if (CQVGuiLabelHilight* const style = prototype != nullptr ? prototype->AsLabelHilight() : nullptr) {
        style->GetHilightBorder().GetStyle().SetColour(kYellow);
        style->GetHilightBorder().GetStyle().SetPulsing(true, true, false);
    }
    // The frame takes its width off both sides: a list 300 wide with a frame of 4 leaves rows of
    // 292.
    const std::int32_t rowWidth = m_abilities.GetExtent().width - 2 * m_abilities.GetFrame().GetStyle().GetDimension();
    for (CQVGuiInGameSkillEntry& row : m_skillRows) {
        if (const CQVGuiLabelHilight* const style = prototype != nullptr ? prototype->AsLabelHilight() : nullptr)
            row.ApplyListStyle(style->GetText().GetStyle(), style->GetBorder().GetStyle(),
                               style->GetHilightBorder().GetStyle(), rowWidth);
        // Skills show their details on highlight. Powers and feats have several nodes in a row, so
        // theirs come from the press position or from Navigate.
        row.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiInGameAbilities::OnSkillHighlighted);
    }
    StyleDescriptionLabel(m_descriptionLabel, m_descriptionList);
    m_abilities.SetEventHandler(GuiEvent::kListPress, this, &CQVGuiInGameAbilities::OnAbilityListPressed);
    m_abilities.SetSelectOnly(1);
    for (CQVGuiButton* const tab : {&m_skillsTab, &m_powersTab, &m_featsTab}) {
        tab->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameAbilities::OnTab);
        tab->SetEventHandler(GuiEvent::kUnhighlight, this, &CQVGuiInGameAbilities::OnTabUnhighlighted);
        AddGamepadGlyphToCaption(*tab, 'x');
    }
    // The handler is a method of the base class, so the target is cast to that class to match it.
    m_exit.SetEventHandler(GuiEvent::kAccept, static_cast<CQVGuiPanel*>(this), &CQVGuiPanel::HandleControlCancel);
    m_change1.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameAbilities::OnChangeMemberButton);
    m_change2.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiInGameAbilities::OnChangeMemberButton);
    for (CQVGuiButton* const button :
         {&m_skillsTab, &m_powersTab, &m_featsTab, &m_exit, &m_change1, &m_change2, &m_charLeft, &m_charRight})
        button->SetFocusable(false);
    for (CQVGuiButton* const button : {&m_change1, &m_change2}) {
        button->SetHelpStrRef(kChangeHelpStrRef);
        button->SetUserValue(PartyMemberSwitcher::kMemberNone);
    }
    m_change1.SetKeyAction(kNextLeaderAction);
    const CQVGuiExtent change = m_change1.GetExtent();
    m_leaderGlyph.AttachTo(*this, 'y', change.left, change.top, kGlyphOffset, kGlyphOffset);
    const CQVGuiExtent description = m_descriptionList.GetExtent();
    m_scrollGlyph.AttachTo(*this, 'a', description.left + description.width, description.top + description.height,
                           kGlyphOffset, kGlyphOffset);
}

CQVGuiInGameAbilities::~CQVGuiInGameAbilities()
{
    // The lists only borrow their rows.
    m_abilities.ClearItems();
    m_descriptionList.ClearItems();
}

// The in-game director's copy of the mode wins whenever there is one; m_ownMode answers only
// without it.
std::uint8_t CQVGuiInGameAbilities::GetMode() const
{
    CClientExoApp* const client = ClientOf(*this);
    const CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    return inGame != nullptr ? inGame->GetAbilitiesMode() : m_ownMode;
}

void CQVGuiInGameAbilities::SetMode(std::uint8_t mode)
{
    // Both copies are written, so GetMode gives the new mode whether or not an in-game director
    // can be reached.
    m_ownMode = mode;
    CClientExoApp* const client = ClientOf(*this);
    if (CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr)
        inGame->SetAbilitiesMode(mode);
}

bool CQVGuiInGameAbilities::IsForceUser() const
{
    if (m_creature == nullptr)
        return false;
    const CQVCCreatureStats& stats = m_creature->GetStats();
    // Only the last class counts: with two classes, index 1 is tested and index 0 is not. The
    // count is checked first because without classes the index would be -1.
    return stats.ClassCount > 0 && IsSpellcasterClassId(stats.GetClassId(stats.ClassCount - 1));
}

void CQVGuiInGameAbilities::OnActivate()
{
    // The switcher is reset before it is asked for the creature, so the page opens on the member
    // that the fresh state shows.
    m_switcher.Reset();
    SetCreature(m_switcher.GetShownCreature());
    RefreshMemberButtons();
    m_exit.OnHover(false);
    CQVGuiPanel::OnActivate();
}

void CQVGuiInGameAbilities::OnDeactivate()
{
    // The list still points at rows of the two flow lists, so it is emptied before they are
    // cleared.
    m_abilities.ClearItems();
    m_powers.Clear();
    m_feats.Clear();
    CQVGuiPanel::OnDeactivate();
}

void CQVGuiInGameAbilities::RefreshMemberButtons()
{
    m_switcher.Refresh(true);
}

void CQVGuiInGameAbilities::SetCreature(CQVCCreature* creature)
{
    // A null creature leaves the page on the member it already shows.
    if (creature == nullptr)
        return;
    m_creature = creature;
    m_portrait.GetBorder().GetStyle().SetFill(creature->GetStats().GetPortraitResName(1), false);
    m_abilities.ClearItems();
    CQVSCreature* const server = creature->GetServerCreature();
    m_feats.Clear();
    m_powers.Clear();
    // Without a server creature the feats and powers stay empty, and BuildSkills records 0 for
    // each rank.
    if (server != nullptr) {
        m_feats.BuildOwnedFeats(server->GetStatistics());
        m_feats.SetAllNodeStates(CQVGuiSkillFlow::kStatePlain);
        m_feats.SelectFirst();
    }
    BuildSkills();
    const bool forceUser = IsForceUser();
    if (forceUser && server != nullptr) {
        m_powers.BuildPowers(server->GetStatistics(), false);
        m_powers.SetAllNodeStates(CQVGuiSkillFlow::kStatePlain);
        m_powers.SelectFirst();
    }
    // The mode carries over from one member to the next. When the new one has no powers to show, a
    // page left on powers falls back to skills, as its tab is hidden and its list would be empty.
    const bool powers = forceUser && m_powers.GetRowCount() > 0;
    m_powersTab.SetVisible(powers);
    if (!powers && GetMode() == kPowers)
        SetMode(kSkills);
    ShowMode();
}

// Reads each skill's rank twice, the last argument choosing between the base rank and the total,
// and keeps the difference as the bonus: base 4 and total 7 give a bonus of 3. Without rules the
// records end up empty.
void CQVGuiInGameAbilities::BuildSkills()
{
    m_records.clear();
    const CQVRules* const rules = GetRules();
    CQVSCreature* const server = m_creature != nullptr ? m_creature->GetServerCreature() : nullptr;
    const std::uint8_t count = rules != nullptr ? rules->GetSkillCount() : 0;
    for (std::uint8_t skill = 0; skill < count; ++skill) {
        const std::int32_t base = server != nullptr ? server->GetStatistics().GetSkillRank(skill, nullptr, 1) : 0;
        const std::int32_t total = server != nullptr ? server->GetStatistics().GetSkillRank(skill, nullptr, 0) : 0;
        m_records.push_back({rules->GetSkill(skill), base, total - base});
        // Skills past the fixed number of rows are still recorded but get no row to show them.
        if (skill < kSkillRows)
            m_skillRows[skill].SetAbility(skill, CQVGuiInGameSkillEntry::kSkill);
    }
    m_skillIndex = 0;
}

void CQVGuiInGameAbilities::ColourTabs()
{
    const std::uint8_t mode = GetMode();
    // The mode values double as tab numbers, so GetTab has to answer for each value from kSkills
    // to kFeats.
    for (std::uint8_t tab = kSkills; tab <= kFeats; ++tab)
        GetTab(tab).GetCaption().GetStyle().SetColor(tab == mode ? kYellow : kNormal);
}

void CQVGuiInGameAbilities::SetNumbersVisible(bool visible)
{
    for (CQVGuiLabel* const label :
         {&m_infoBackground, &m_rankCaption, &m_bonusCaption, &m_totalCaption, &m_rankValue, &m_bonusValue, &m_totalValue})
        label->SetVisible(visible);
}

void CQVGuiInGameAbilities::ShowMode()
{
    // The old text is cleared first, because with an empty list nothing further down would replace
    // it.
    ShowDescriptionText(CExoText());
    SetText(m_name, CExoText());
    ColourTabs();
    CClientExoApp* const client = ClientOf(*this);
    const std::uint8_t mode = GetMode();
    std::vector<CQVGuiControl*> items;
    std::int32_t tutorial = kSkillsTutorial;
    if (mode == kSkills) {
        SetStrRef(m_rankCaption, kRankStrRef);
        SetStrRef(m_bonusCaption, kBonusStrRef);
        SetStrRef(m_totalCaption, kTotalStrRef);
        SetNumbersVisible(true);
        // There may be more records than rows or fewer, so the smaller count decides what is
        // listed.
        const std::size_t rows = std::min<std::size_t>(m_records.size(), kSkillRows);
        for (std::size_t row = 0; row < rows; ++row) {
            m_skillRows[row].SetHighlighted(false);
            items.push_back(&m_skillRows[row]);
        }
        m_abilities.SetItems(items, false, true, false);
        // The last chosen skill is kept within the listed rows: with 8 rows an index of 20 selects
        // row 7. The numbers are not written here; they come from OnSkillHighlighted when a row
        // reports its highlight.
        if (!items.empty())
            m_abilities.SetSelectedIndex(std::min<std::int32_t>(m_skillIndex, static_cast<std::int32_t>(rows) - 1), false);
    } else {
        CQVGuiSkillFlowList& flows = mode == kPowers ? m_powers : m_feats;
        // The middle caption is left out because ShowPower writes it anew for each power, with the
        // side that the alignment falls on.
        if (mode == kPowers) {
            SetStrRef(m_rankCaption, kCostStrRef);
            SetStrRef(m_totalCaption, kPowerTotalStrRef);
        }
        // Feats have no numbers, so the captions, values and their background are hidden for them.
        SetNumbersVisible(mode == kPowers);
        for (std::size_t row = 0; row < flows.GetRowCount(); ++row)
            items.push_back(flows.GetRow(row));
        m_abilities.SetItems(items, false, true, false);
        if (!items.empty()) {
            // The flow lists keep their own selection, so coming back to a tab shows the entry
            // that was chosen there before.
            m_abilities.SetSelectedIndex(static_cast<std::int32_t>(flows.GetSelectedRow()), false);
            if (mode == kPowers)
                ShowPower(flows.GetSelectedId());
            else
                ShowFeat(flows.GetSelectedId());
        }
        tutorial = mode == kPowers ? kPowersTutorial : kFeatsTutorial;
    }
    if (client != nullptr)
        client->ShowTutorialPopup(tutorial, kInvalidObjectId, kInvalidObjectId, 0);
    // Dropping the focus first gives it to the list afresh even when the list already had it.
    SetFocusedControl(nullptr, false);
    SetFocusedControl(&m_abilities, false);
}

void CQVGuiInGameAbilities::ShowDescriptionText(const CExoText& text)
{
    ShowInDescriptionList(m_descriptionList, m_descriptionLabel, text);
}

void CQVGuiInGameAbilities::OnSkillHighlighted(CQVGuiControl* control)
{
    // The row's id serves as the index into m_records, so it is checked against both ends before
    // use.
    const std::int32_t index = control->GetId();
    if (index < 0 || static_cast<std::size_t>(index) >= m_records.size())
        return;
    // Remembered so that ShowMode can select the same skill when the player returns to this tab.
    m_skillIndex = static_cast<std::uint8_t>(index);
    const SkillRecord& record = m_records[static_cast<std::size_t>(index)];
    SetNumber(m_rankValue, record.baseRank, kNormal, false);
    // A gain is green with a plus sign, a loss red, and 0 has the normal colour.
    SetNumber(m_bonusValue, record.bonus, record.bonus > 0 ? kGreen : (record.bonus < 0 ? kRed : kNormal), true);
    SetNumber(m_totalValue, record.baseRank + record.bonus, kNormal, false);
    if (record.entry != nullptr) {
        SetStrRef(m_name, static_cast<std::uint32_t>(record.entry->name));
        ShowDescriptionText(GetRulesText(record.entry->description));
    }
}

// Returns the change to a power's cost, not the new cost. A side other than 'G' or 'E', a missing
// table or a cell that cannot be read changes nothing and gives 0.
std::int32_t CQVGuiInGameAbilities::GetCostAdjustment(char side, std::int32_t cost, std::int32_t alignment)
{
    const char* const column = side == 'G' ? "GoodCost" : (side == 'E' ? "EvilCost" : nullptr);
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::ForceAdjust);
    if (column == nullptr || table == nullptr)
        return 0;
    // An alignment of 73 reads row 7 and 100 reads row 10; the clamp holds values outside 0 to 100
    // to the end rows.
    const std::int32_t row = std::clamp(alignment / 10, 0, kLastAdjustRow);
    float factor = 0.0f;
    if (!table->GetFloat(row, CExoText(column), factor))
        return 0;
    // The factor is data: one that is no number, or a cost past the
    // integers, adjusts nothing.
    const double scaled = static_cast<double>(factor) * cost + 0.5;
    if (!std::isfinite(scaled) || scaled >= static_cast<double>(std::numeric_limits<std::int32_t>::max()) ||
        scaled <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return 0;
    return static_cast<std::int32_t>(std::trunc(scaled)) - cost;
}

void CQVGuiInGameAbilities::ShowPower(std::int32_t spellId)
{
    const CQVSpellEntry* const spell = FindSpellEntry(spellId);
    CQVSCreature* const server = m_creature != nullptr ? m_creature->GetServerCreature() : nullptr;
    if (spell == nullptr)
        return;
    const std::int32_t cost = spell->ForcePoints;
    const std::int32_t alignment =
        std::clamp<std::int32_t>(server != nullptr ? server->GetStatistics().GoodEvil : kNeutralRow * 10, 0, 100);
    const std::int32_t adjustment = GetCostAdjustment(spell->GoodEvil, cost, alignment);
    // Alignment 60 and above names the light side, 49 and below the dark side, and 50 to 59 names
    // none, which leaves the bare adjustment caption.
    const std::int32_t row = alignment / 10;
    const CExoText side = row > kNeutralRow   ? GetRulesText(kLightSideStrRef)
                          : row < kNeutralRow ? GetRulesText(kDarkSideStrRef)
                                              : CExoText();
    const CExoText adjustmentText = GetRulesText(kAdjustmentStrRef);
    if (adjustment != 0) {
        // The colours run opposite to those of a skill bonus, because here a negative number makes
        // the power cheaper.
        SetNumber(m_bonusValue, adjustment, adjustment < 0 ? kGreen : kRed, true);
        SetText(m_bonusCaption, side.IsEmpty() ? adjustmentText : side + CExoText(" ") + adjustmentText);
    } else {
        SetNumber(m_bonusValue, 0, kNormal, false);
        SetText(m_bonusCaption, adjustmentText);
    }
    SetNumber(m_rankValue, cost, kNormal, false);
    SetNumber(m_totalValue, cost + adjustment, kNormal, false);
    SetStrRef(m_name, spell->Name);
    ShowDescriptionText(GetRulesText(static_cast<std::int32_t>(spell->SpellDesc)));
}

void CQVGuiInGameAbilities::ShowFeat(std::int32_t featId)
{
    const CQVRules* const rules = GetRules();
    // A negative id is turned away before the cast, which would make 4294967295 out of -1.
    const CQVFeatEntry* const feat =
        rules != nullptr && featId >= 0 ? rules->GetFeat(static_cast<std::uint32_t>(featId)) : nullptr;
    if (feat == nullptr)
        return;
    ShowDescriptionText(GetRulesText(feat->description));
    SetStrRef(m_name, static_cast<std::uint32_t>(feat->name));
}

void CQVGuiInGameAbilities::OnAbilityListPressed(CQVGuiControl* control)
{
    (void)control;
    const std::uint8_t mode = GetMode();
    if (mode == kSkills)
        return;
    CQVGuiControl* const selected = m_abilities.GetSelectedItem();
    CQVGuiSkillFlow* const row = selected != nullptr ? selected->AsSkillFlow() : nullptr;
    if (row == nullptr)
        return;
    const CQVGuiExtent& inner = m_abilities.GetInnerExtent();
    // The press position is made relative to the list's inner area before the row looks for a
    // node: a press at x 140 with the inner area starting at 20 is tested at 120.
    const std::int32_t id = row->NodeAtPoint(m_abilities.GetPressX() - inner.left, m_abilities.GetPressY() - inner.top);
    CQVGuiSkillFlowList& flows = mode == kPowers ? m_powers : m_feats;
    flows.SelectNode(id);
    // The details follow the id the flow list holds as selected after the press, not the id found
    // under the pointer.
    if (mode == kPowers)
        ShowPower(flows.GetSelectedId());
    else
        ShowFeat(flows.GetSelectedId());
}

void CQVGuiInGameAbilities::OnTab(CQVGuiControl* control)
{
    SetMode(control == &m_powersTab ? kPowers : (control == &m_featsTab ? kFeats : kSkills));
    ShowMode();
}

void CQVGuiInGameAbilities::OnTabUnhighlighted(CQVGuiControl* control)
{
    (void)control;
    // The tabs are coloured again once a highlight ends, so that the current one stays yellow.
    ColourTabs();
}

void CQVGuiInGameAbilities::OnChangeMemberButton(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    CClientExoApp* const client = ClientOf(*this);
    // There are two ways to change the member. Outside NPC browsing the party leader itself
    // changes, with 2 for the second button and 1 for the first, and a refusal leaves the page as
    // it is without a sound. When browsing, the switcher just picks another creature to show.
    if (!m_switcher.IsNpcBrowse()) {
        if (client == nullptr || !client->CyclePartyLeader(0, 0, control == &m_change2 ? 2 : 1))
            return;
        if (CQVGuiDirector* const director = GetDirector())
            director->PlayGuiSound(kSoundMove);
        SetCreature(m_switcher.GetShownCreature());
    } else if (m_switcher.BrowseTo(control)) {
        SetCreature(m_switcher.GetShownCreature());
    }
    RefreshMemberButtons();
}

void CQVGuiInGameAbilities::OnCharLeftButton(CQVGuiControl* control)
{
    if (control->GetLastPressed())
        m_switcher.ScrollLeft();
}

void CQVGuiInGameAbilities::OnCharRightButton(CQVGuiControl* control)
{
    if (control->GetLastPressed())
        m_switcher.ScrollRight();
}

// The counterpart of the change buttons for input events. The outcome of the leader change is not
// looked at: SetCreature reloads whichever member the switcher shows afterwards.
void CQVGuiInGameAbilities::ShowNextMember()
{
    if (CQVGuiDirector* const director = GetDirector())
        director->PlayGuiSound(kSoundMove);
    if (m_switcher.IsNpcBrowse())
        m_switcher.BrowseNext();
    else if (CClientExoApp* const client = ClientOf(*this))
        client->CyclePartyLeader(0, 0, 1);
    SetCreature(m_switcher.GetShownCreature());
    RefreshMemberButtons();
}

void CQVGuiInGameAbilities::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        CQVGuiDirector* const director = GetDirector();
        CClientExoApp* const client = ClientOf(*this);
        const std::uint8_t mode = GetMode();
        switch (event) {
        case GuiEvent::kAccept: {
            if (director != nullptr)
                director->PlayGuiSound(kSoundAccept);
            const CQVGuiScrollBar& bar = m_descriptionList.GetScrollBar();
            // Accept pages through the description: ten steps down at a time until the bar stands
            // at its end, then a page up.
            if (bar.GetCurrentValue() < bar.GetMaxValue()) {
                for (std::int32_t step = 0; step < kDescriptionSteps; ++step)
                    m_descriptionList.HandleInputEvent(GuiEvent::kScrollDown, true);
            } else {
                m_descriptionList.HandleInputEvent(GuiEvent::kPageUp, true);
            }
            break;
        }
        case GuiEvent::kCancel:
        case kEventSecondAccept:
        case kEventClose:
        case kEventMenuBack:
            if (client != nullptr)
                client->CloseInGameMenuToGame();
            break;
        case GuiEvent::kEvent41:
            if (director != nullptr)
                director->PlayGuiSound(kSoundMove);
            // The order is powers, feats, skills and round again. From skills the step to powers
            // is taken under the same condition that shows the powers tab in SetCreature;
            // otherwise it goes straight to feats.
            if (mode == kFeats)
                SetMode(kSkills);
            else if (mode == kPowers)
                SetMode(kFeats);
            else
                SetMode(IsForceUser() && m_powers.GetRowCount() > 0 ? kPowers : kFeats);
            ShowMode();
            break;
        case GuiEvent::kEvent42:
        case kNextLeaderAction:
            ShowNextMember();
            break;
        case GuiEvent::kLeft:
        case GuiEvent::kRight:
        case GuiEvent::kStickLeft:
        case GuiEvent::kStickRight:
        case GuiEvent::kUp:
        case GuiEvent::kDown:
        case GuiEvent::kStickUp:
        case GuiEvent::kStickDown: {
            const bool sideways = event == GuiEvent::kLeft || event == GuiEvent::kRight ||
                                  event == GuiEvent::kStickLeft || event == GuiEvent::kStickRight;
            // Sideways moves go from node to node within the flows, so they sound only for powers
            // and feats.
            if (sideways && mode != kSkills && director != nullptr)
                director->PlayGuiSound(kSoundMove);
            // Navigate moves the selection and returns the id to show; an id that has no entry
            // leaves the old details standing. In skills mode nothing is done here and the move is
            // left to the base panel below.
            if (mode == kPowers)
                ShowPower(m_powers.Navigate(event));
            else if (mode == kFeats)
                ShowFeat(m_feats.Navigate(event));
            break;
        }
        case kEventScrollUp:
            // The scroll events are passed on as up and down, straight to the description, so they
            // scroll it while the focus stays on the ability list.
            m_descriptionList.HandleInputEvent(GuiEvent::kUp, true);
            break;
        case kEventScrollDown:
            m_descriptionList.HandleInputEvent(GuiEvent::kDown, true);
            break;
        default:
            break;
        }
    }
    // The base panel gets each event, releases and those handled above included.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
