/*
 * Runs one pass of feat picking over four lists: owned, granted, chosen and available. The
 * constructor fills them through PrepareFeatLists, and each accepted toggle changes them and then
 * calls RefreshFeatFlow, which redraws the rows from the lists. Choices stay in m_chosen until
 * FinishFeats appends them to the creature's FeatList, so the bonus pass, a second panel built
 * after that, sees the general picks as owned. The pick counter must move with m_chosen, which is
 * why only ChooseFeat and UnchooseFeat change both.
 */
#include "gui/frontend/CQVGuiFeatsCharGen.h"

#include <algorithm>

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/frontend/CQVGuiCustomPanel.h"
#include "gui/frontend/CQVGuiLevelUpPanel.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"

namespace {

using Page = CQVGuiChoiceFlowPage;

constexpr const char* kLayoutName = "FTCHRGEN";
constexpr std::uint32_t kStepPanelFlags = CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen;

const CQVGuiChoiceFlowPage::Tags kTags{
    "STD_REMAINING_SELECTIONS_LBL", "STD_SELECTIONS_REMAINING_LBL", "LB_FEATS", "LBL_NAME", "BTN_ACCEPT",
    "BTN_RECOMMENDED",              "BTN_BACK",                     "BTN_SELECT",
};

// A pick count as an allowance: one more, so that what stays reachable
// stays listed once every pick is used; none without picks.
std::uint8_t AllowanceOf(std::uint8_t picks)
{
    // One pick gives an allowance of 2, three give 4. Zero stays zero, so the kind of pick that a
    // pass does not offer gets no allowance either.
    return picks == 0 ? 0 : static_cast<std::uint8_t>(picks + 1);
}

std::uint8_t PickCount(std::int32_t picks)
{
    // Clamped before narrowing: a plain cast would turn -1 into 255 picks and 300 into 44.
    return static_cast<std::uint8_t>(std::clamp(picks, 0, 255));
}

} // namespace

CQVGuiFeatsCharGen::CQVGuiFeatsCharGen(CQVGuiDirector* director, CQVCCreature* creature, std::int32_t levelUp,
                                       std::int32_t bonus)
    : CQVGuiPanel(director), m_creature(creature)
{
    // Set before PrepareFeatLists, which reads both bits. A level-up's bonus pass holds 0x3; the
    // granted-box bit may join later.
    m_mode = static_cast<std::uint8_t>((levelUp != 0 ? kLevelUpMode : 0) | (bonus != 0 ? kBonusPass : 0));
    LoadLayout(CExoText(kLayoutName));
    m_page.Bind(*this, kTags);
    ReleaseLayout();
    m_page.Arrange(*this, kFeatsStrRef, 'x');
    if (levelUp != 0)
        m_page.GetTitle().GetText().GetStyle().SetStrRef(static_cast<std::int32_t>(Page::kLevelUpTitleStrRef));
    if (bonus != 0)
        m_page.GetSubtitle().GetText().GetStyle().SetStrRef(static_cast<std::int32_t>(kBonusSubtitleStrRef));
    PrepareFeatLists();
    m_page.GetFlowList().SetEventHandler(GuiEvent::kListPress, this, &CQVGuiFeatsCharGen::OnListPressed);
    m_page.GetFlowList().SetEventHandler(GuiEvent::kDoublePress, this, &CQVGuiFeatsCharGen::OnListDoublePressed);
    AddGamepadGlyphToCaption(m_page.GetAccept(), 'a');
    AddGamepadGlyphToCaption(m_page.GetRecommended(), 'y');
    // Without a creature PrepareFeatLists returns before it reaches RefreshFeatFlow. This call
    // still gives the select button, name and description a defined look, here that of no feat:
    // dimmed, with string 0 for both texts.
    ShowFeat(m_current);
}

CQVGuiFeatsCharGen::~CQVGuiFeatsCharGen()
{
    m_page.Clear();
}

CQVCCreatureStats* CQVGuiFeatsCharGen::Stats() const
{
    return m_creature != nullptr ? &m_creature->GetStats() : nullptr;
}

CExoText CQVGuiFeatsCharGen::NameOf(std::uint16_t feat) const
{
    const CQVRules* const rules = GetRules();
    const CQVFeatEntry* const entry = rules != nullptr ? rules->GetFeat(feat) : nullptr;
    return entry != nullptr ? entry->GetNameText() : CExoText();
}

void CQVGuiFeatsCharGen::PrepareFeatLists()
{
    CQVCCreatureStats* const stats = Stats();
    if (stats == nullptr)
        return;
    const bool bonusPass = (m_mode & kBonusPass) != 0;
    // Each visit of character generation's step starts from the class's
    // starting feats.
    if ((m_mode & kLevelUpMode) == 0 && !bonusPass)
        stats->ClearFeatLists();
    // Copied before the level's feats are granted, so the loop below can tell a feat the creature
    // already had from one it gains now. In the bonus pass this copy already holds the general
    // picks.
    m_owned = stats->FeatList;
    if (!bonusPass) {
        std::vector<std::int32_t> granted;
        stats->GrantLevelFeats(&granted);
        for (const std::int32_t feat : granted) {
            const auto id = static_cast<std::uint16_t>(feat);
            // m_granted takes each granted feat once, owned or not. Only those missing from
            // m_owned go on to m_newlyGranted and raise the flag that makes OnActivate show the
            // box.
            if (!Page::ListHas(m_granted, id))
                m_granted.push_back(id);
            if (!Page::ListHas(m_owned, id)) {
                m_newlyGranted.push_back(feat);
                m_mode |= kGrantedBoxWaiting;
            }
        }
    }
    std::int32_t general = 0;
    std::int32_t bonus = 0;
    // Take a level that gives one general and one bonus pick. The general pass keeps 1 and 0, with
    // allowances 2 and 0; the bonus pass keeps 0 and 1, with allowances 0 and 2. Either way
    // m_picksLeft starts at 1.
    stats->GetFeatsGainedThisLevel(general, bonus);
    m_generalPicks = PickCount(general);
    m_bonusPicks = PickCount(bonus);
    // A pass offers its own kind of pick only.
    if (bonusPass)
        m_generalPicks = 0;
    else
        m_bonusPicks = 0;
    m_generalAllowance = AllowanceOf(m_generalPicks);
    m_bonusAllowance = AllowanceOf(m_bonusPicks);
    m_picksLeft = static_cast<std::uint8_t>(m_generalPicks + m_bonusPicks);
    m_page.GetFlow().BuildChoosableFeats(*stats, bonusPass);
    BuildAvailableFeats();
    RefreshFeatFlow();
}

// Only adds to m_available and never takes anything out. That suits ChooseFeat, where a new pick
// can open follow-ups; a caller that gives a feat up has to clear the list first, as UnchooseFeat
// does.
void CQVGuiFeatsCharGen::BuildAvailableFeats()
{
    const CQVRules* const rules = GetRules();
    const CQVCCreatureStats* const stats = Stats();
    if (rules == nullptr || stats == nullptr)
        return;
    for (std::uint32_t id = 0; id < rules->GetFeatCount(); ++id) {
        const auto feat = static_cast<std::uint16_t>(id);
        if (rules->GetFeat(id) == nullptr || Page::ListHas(m_owned, feat) || Page::ListHas(m_granted, feat) ||
            Page::ListHas(m_chosen, feat) || Page::ListHas(m_available, feat))
            continue;
        // The feats chosen so far are passed along because they are not in the creature's own list
        // yet; a follow-up of one of them can thus qualify in the same pass.
        if (stats->CanSelectFeat(feat, m_generalAllowance, m_bonusAllowance, &m_chosen))
            m_available.push_back(feat);
    }
}

void CQVGuiFeatsCharGen::RefreshFeatFlow()
{
    CQVGuiSkillFlowList& flow = m_page.GetFlow();
    // Every node is first set out of reach, so a feat that dropped out of all four lists does not
    // keep its old mark.
    flow.SetAllNodeStates(CQVGuiSkillFlow::kStateOutOfReach);
    const std::pair<const std::vector<std::uint16_t>*, std::uint8_t> states[] = {
        {&m_owned, CQVGuiSkillFlow::kStateKnown},
        {&m_chosen, CQVGuiSkillFlow::kStateChosen},
        {&m_available, CQVGuiSkillFlow::kStateAvailable},
        {&m_granted, CQVGuiSkillFlow::kStateGranted},
    };
    // Later entries overwrite earlier ones: a feat in both m_owned and m_granted ends up marked as
    // granted.
    for (const auto& [list, state] : states) {
        for (const std::uint16_t feat : *list)
            flow.SetNodeStateById(feat, state);
    }
    // True on the first refresh, when no feat is current yet: the rows are shown before the first
    // one is selected. Later refreshes keep the player's current feat, so a toggle does not move
    // the selection.
    if (m_current == kNoFeat) {
        m_page.ShowRows();
        const std::int32_t first = flow.SelectFirst();
        m_current = first < 0 ? kNoFeat : static_cast<std::uint16_t>(first);
    }
    m_page.SelectNode(m_current);
    ShowFeat(m_current);
    m_page.ShowRemaining(m_picksLeft);
}

// The first matching list decides. A feat both owned and granted answers owned, and kNoFeat, being
// in no list, answers out of reach.
std::uint8_t CQVGuiFeatsCharGen::StateOf(std::uint16_t feat) const
{
    if (Page::ListHas(m_available, feat))
        return kAvailable;
    if (Page::ListHas(m_chosen, feat))
        return kChosen;
    if (Page::ListHas(m_owned, feat))
        return kOwned;
    if (Page::ListHas(m_granted, feat))
        return kGranted;
    return kOutOfReach;
}

void CQVGuiFeatsCharGen::ShowFeat(std::uint16_t feat)
{
    // Feat and state are stored together because Draw uses the state without looking at the lists
    // again. Any change to the lists must therefore come back through here, which RefreshFeatFlow
    // does.
    m_current = feat;
    m_currentState = StateOf(feat);
    using Look = CQVGuiChoiceFlowPage::SelectLook;
    switch (m_currentState) {
    case kAvailable:
        m_page.ShowSelectLook(Look::Add);
        break;
    case kChosen:
        m_page.ShowSelectLook(Look::Remove);
        break;
    case kGranted:
    case kOwned:
        m_page.ShowSelectLook(Look::DimmedRemove);
        break;
    default:
        m_page.ShowSelectLook(Look::DimmedAdd);
        break;
    }
    const CQVRules* const rules = GetRules();
    const CQVFeatEntry* const entry = rules != nullptr && feat != kNoFeat ? rules->GetFeat(feat) : nullptr;
    m_page.ShowName(entry != nullptr ? static_cast<std::uint32_t>(entry->name) : 0);
    m_page.ShowDescription(entry != nullptr ? static_cast<std::uint32_t>(entry->description) : 0);
}

// Refusals return at once, since the lists did not change; only a real choice or its undoing
// reaches the refresh at the end. Without a selected row the callers pass kNoFeat, which gets the
// out-of-reach notice.
void CQVGuiFeatsCharGen::ToggleFeat(std::uint16_t feat)
{
    switch (StateOf(feat)) {
    case kAvailable:
        // Feats can stay available with every pick spent, because the allowance is one above the
        // pick count, so the counter has to be tested here.
        if (m_picksLeft == 0) {
            CQVGuiCharGenPointsPage::ShowNotice(m_director, kNoPickLeft);
            return;
        }
        ChooseFeat(feat);
        break;
    case kChosen:
        UnchooseFeat(feat);
        break;
    case kOwned:
        CQVGuiCharGenPointsPage::ShowNotice(m_director, kOwnedRefusal);
        return;
    case kGranted:
        CQVGuiCharGenPointsPage::ShowNotice(m_director, kGrantedRefusal);
        return;
    default:
        CQVGuiCharGenPointsPage::ShowNotice(m_director, kOutOfReachRefusal);
        return;
    }
    RefreshFeatFlow();
}

void CQVGuiFeatsCharGen::ChooseFeat(std::uint16_t feat)
{
    // StateOf looks at m_available first, so a feat left in it would still count as available
    // after being chosen.
    Page::ListRemove(m_available, feat);
    const CExoText name = NameOf(feat);
    // Finds the first chosen feat whose name sorts after the new one, which keeps the list in name
    // order: B goes between A and C. A feat with an equal name lands behind the one already there.
    const auto after = std::find_if(m_chosen.begin(), m_chosen.end(),
                                    [this, &name](std::uint16_t chosen) { return name < NameOf(chosen); });
    m_chosen.insert(after, feat);
    if (m_picksLeft > 0)
        --m_picksLeft;
    BuildAvailableFeats();
}

// Giving up one feat can return several picks. If B needs A, C needs B and all three are chosen,
// removing A returns one pick, then B fails the test and returns another, then C a third.
void CQVGuiFeatsCharGen::UnchooseFeat(std::uint16_t feat)
{
    const CQVRules* const rules = GetRules();
    const CQVCCreatureStats* const stats = Stats();
    Page::ListRemove(m_chosen, feat);
    ++m_picksLeft;
    // A follow-up whose prerequisite went goes too, and the test starts
    // over with the one it needed gone.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (const std::uint16_t chosen : m_chosen) {
            const CQVFeatEntry* const entry = rules != nullptr ? rules->GetFeat(chosen) : nullptr;
            if (entry == nullptr || stats == nullptr || !stats->HasRequiredFeats(*entry, &m_chosen)) {
                Page::ListRemove(m_chosen, chosen);
                ++m_picksLeft;
                dropped = true;
                // The removal invalidates the iteration over m_chosen, so the loop must be left
                // and started afresh. It ends with the first full round that drops nothing.
                break;
            }
        }
    }
    // Emptied because BuildAvailableFeats skips what is already listed and would keep follow-ups
    // whose prerequisite has just gone.
    m_available.clear();
    BuildAvailableFeats();
}

void CQVGuiFeatsCharGen::ChooseRecommendedFeats()
{
    CQVCCreatureStats* const stats = Stats();
    if (stats == nullptr)
        return;
    const bool bonusPass = (m_mode & kBonusPass) != 0;
    std::vector<std::uint16_t> recommended;
    // The last two arguments ask for the pass's own kind of pick: 1 and 0 in the general pass, 0
    // and 1 in the bonus pass.
    stats->AutoSelectFeats(stats->GetCurrentClass(), recommended, bonusPass ? 0 : 1, bonusPass ? 1 : 0);
    // One call can drop follow-ups as well, so the loop tests for an empty list instead of
    // counting. It also returns every pick before the recommended feats are taken.
    while (!m_chosen.empty())
        UnchooseFeat(m_chosen.front());
    for (const std::uint16_t feat : recommended) {
        // ChooseFeat rebuilds m_available each time, so a recommended follow-up can be taken once
        // its prerequisite has been, provided it comes later in the list.
        if (Page::ListHas(m_available, feat) && m_picksLeft > 0)
            ChooseFeat(feat);
    }
    m_page.ShowInfoBox(std::vector<std::int32_t>(recommended.begin(), recommended.end()),
                       CQVGuiChoiceFlowPage::kFeatKind, kRecommendedMessage);
    RefreshFeatFlow();
}

// PopModalPanel is not told which panel to remove, so this one must be the top modal panel.
// FinishFeats and Cancel go on reading members after this returns, so they depend on the deletion
// being deferred.
void CQVGuiFeatsCharGen::Leave()
{
    if (m_director != nullptr)
        m_director->PopModalPanel();
    if (m_owner.panel != nullptr)
        m_owner.panel->SetShown(true);
    DeleteLater();
}

void CQVGuiFeatsCharGen::FinishFeats()
{
    CQVCCreatureStats* const stats = Stats();
    // Leftover picks block accepting only while something can still be picked; with two picks left
    // and nothing available the step ends normally.
    if (m_picksLeft > 0 && !m_available.empty()) {
        CQVGuiCharGenPointsPage::ShowNotice(m_director, kPicksLeftRefusal);
        return;
    }
    if (stats != nullptr) {
        for (const std::uint16_t feat : m_chosen) {
            // Keeps a feat from being entered twice in the creature's list.
            if (!stats->HasFeatInList(feat))
                stats->FeatList.push_back(feat);
        }
    }
    Leave();
    m_page.Clear();
    std::int32_t general = 0;
    std::int32_t bonus = 0;
    if (stats != nullptr)
        stats->GetFeatsGainedThisLevel(general, bonus);
    // The step counts as done after the bonus pass, when the level gives no bonus picks, or when
    // no director is there to open another panel. Otherwise the owner hears nothing yet and the
    // second panel takes over the report.
    if ((m_mode & kBonusPass) != 0 || bonus <= 0 || m_director == nullptr) {
        if (m_owner.levelUp != nullptr)
            m_owner.levelUp->OnFeatsDone();
        else if (m_owner.custom != nullptr)
            m_owner.custom->OnFeatsDone();
        return;
    }
    auto* const next = new CQVGuiFeatsCharGen(m_director, m_creature, IsLevelUp(), 1);
    // The whole owner record is copied, so the bonus pass reports to the same custom or level-up
    // panel.
    next->m_owner = m_owner;
    m_director->AddPanel(next, kStepPanelFlags, true);
}

void CQVGuiFeatsCharGen::Cancel()
{
    // With no owner there is no panel to return to, so backing out is ignored and this panel stays
    // open.
    if (m_owner.panel == nullptr)
        return;
    Leave();
    if (m_owner.levelUp != nullptr)
        m_owner.levelUp->OnStepCancelled();
    else if (m_owner.custom != nullptr)
        m_owner.custom->RemarkCurrentStep();
}

void CQVGuiFeatsCharGen::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        switch (event) {
        case GuiEvent::kAccept:
            m_page.PlaySound(CQVGuiChoiceFlowPage::kButtonSound);
            FinishFeats();
            break;
        case GuiEvent::kCancel:
        case GuiEvent::kBack:
            m_page.PlaySound(CQVGuiChoiceFlowPage::kButtonSound);
            Cancel();
            break;
        case GuiEvent::kEvent41:
        case GuiEvent::kSecondAccept: {
            m_page.PlaySound(CQVGuiChoiceFlowPage::kButtonSound);
            const std::int32_t selected = m_page.GetFlow().GetSelectedId();
            // A negative id means no node is selected. It is mapped by hand to kNoFeat, the value
            // the rest of the class uses for that.
            ToggleFeat(selected < 0 ? kNoFeat : static_cast<std::uint16_t>(selected));
            break;
        }
        case GuiEvent::kEvent42:
            m_page.PlaySound(CQVGuiChoiceFlowPage::kButtonSound);
            ChooseRecommendedFeats();
            break;
        case GuiEvent::kTextUp:
        case GuiEvent::kTextDown:
            m_page.ScrollDescription(event);
            break;
        default:
            if (Page::IsNavigation(event)) {
                const std::int32_t reached = m_page.GetFlow().Navigate(event);
                ShowFeat(reached < 0 ? kNoFeat : static_cast<std::uint16_t>(reached));
            }
            break;
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
    // The list's own answer to a step key must not part its row from the
    // flow's selection.
    if (pressed && Page::IsNavigation(event))
        m_page.SelectNode(m_current);
}

void CQVGuiFeatsCharGen::OnListPressed(CQVGuiControl* control)
{
    if (const std::int32_t feat = m_page.PressedNode(*this, *control); feat >= 0)
        ShowFeat(static_cast<std::uint16_t>(feat));
}

void CQVGuiFeatsCharGen::OnListDoublePressed(CQVGuiControl* control)
{
    if (const std::int32_t feat = m_page.DoublePressedNode(*this, *control); feat >= 0)
        ToggleFeat(static_cast<std::uint16_t>(feat));
}

void CQVGuiFeatsCharGen::OnActivate()
{
    // FinishFeats cannot refuse on the empty-pass route, since m_picksLeft is 0 as well. That
    // route returns before the granted-feats box is considered.
    CQVGuiPanel::OnActivate();
    // A pass without picks has nothing to choose: it ends as accepting.
    if (m_generalPicks + m_bonusPicks == 0) {
        FinishFeats();
        return;
    }
    if ((m_mode & kGrantedBoxWaiting) == 0)
        return;
    // Cleared before any box opens, so a later activation of this panel does not show the granted
    // feats again.
    m_mode &= static_cast<std::uint8_t>(~kGrantedBoxWaiting);
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    CQVGuiInGameBoxes* const boxes = inGame != nullptr ? inGame->GetBoxes() : nullptr;
    // When the tutorial does not come up, the granted feats are shown directly below. When it
    // does, the callback shows them after it closes, so the two boxes do not overlap.
    if (boxes != nullptr && boxes->tutorialBox != nullptr && client->ShowTutorialPopup(kGrantedTutorial)) {
        // The granted feats follow the tutorial.
        boxes->tutorialBox->SetCallback(this, &CQVGuiFeatsCharGen::OnTutorialClosed, nullptr);
        return;
    }
    m_page.ShowInfoBox(m_newlyGranted, CQVGuiChoiceFlowPage::kFeatKind, kGrantedMessage);
}

void CQVGuiFeatsCharGen::OnTutorialClosed(CQVGuiMessageBox&, void*)
{
    m_page.ShowInfoBox(m_newlyGranted, CQVGuiChoiceFlowPage::kFeatKind, kGrantedMessage);
}

void CQVGuiFeatsCharGen::Draw(float timeStep)
{
    // The two dimmed looks are set again before each draw, so they hold even if the button's look
    // was changed since ShowFeat. An available or chosen feat keeps the look ShowFeat gave it.
    if (m_currentState == kGranted || m_currentState == kOwned)
        m_page.ShowSelectLook(CQVGuiChoiceFlowPage::SelectLook::DimmedRemove);
    else if (m_currentState == kOutOfReach)
        m_page.ShowSelectLook(CQVGuiChoiceFlowPage::SelectLook::DimmedAdd);
    CQVGuiPanel::Draw(timeStep);
}
