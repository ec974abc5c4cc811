/*
 * Sorts powers into three lists, known, chosen and available, and a power in none of them is out
 * of reach. The constructor fills the lists from the character, and each toggle moves a power
 * between chosen and available, recounts the picks and repaints the flow through RefreshPowerFlow.
 * Choices live only in m_chosen until FinishPowers writes them to the character, so cancelling has
 * nothing to undo. Leave brings the parent panel back, and the parent is then told whether the
 * step was finished or cancelled.
 */
#include "gui/frontend/CQVGuiPowersLevelUp.h"

#include <algorithm>

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiCharGenPointsPage.h"
#include "gui/frontend/CQVGuiLevelUpPanel.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSpellTable.h"

namespace {

using Page = CQVGuiChoiceFlowPage;

constexpr const char* kLayoutName = "pwrlvlup";
// A "MasterSpell" of -2 marks a power no one learns by choice.
constexpr std::int32_t kNotChoosable = -2;

// The tags are matched by position, so their order has to follow that of the fields in Tags.
const CQVGuiChoiceFlowPage::Tags kTags{
    "REMAINING_SELECTIONS_LBL", "SELECTIONS_REMAINING_LBL", "LB_POWERS", "LBL_POWER", "ACCEPT_BTN",
    "RECOMMENDED_BTN",          "BACK_BTN",                 "SELECT_BTN",
};

const CQVSpellEntry* SpellOf(std::int32_t power)
{
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const table = rules != nullptr ? rules->GetSpellTable() : nullptr;
    return table != nullptr ? table->GetEntry(power) : nullptr;
}

CExoText NameOf(std::int32_t power)
{
    const CQVSpellEntry* const spell = SpellOf(power);
    return spell != nullptr ? spell->GetNameText() : CExoText();
}

} // namespace

// The flow is built before PreparePowerLists, which ends by marking the flow's nodes. Without a
// server creature no flow is built and m_isPC stays 0, so the player-only powers are refused.
CQVGuiPowersLevelUp::CQVGuiPowersLevelUp(CQVGuiDirector* director, ObjectId creature) : CQVGuiPanel(director)
{
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    m_creature = client != nullptr ? client->GetCreatureById(creature) : nullptr;
    CQVSCreature* const server = m_creature != nullptr ? m_creature->GetServerCreature() : nullptr;
    m_isPC = server != nullptr ? server->GetStatistics().IsPC : 0;
    LoadLayout(CExoText(kLayoutName));
    m_page.Bind(*this, kTags);
    ReleaseLayout();
    m_page.Arrange(*this, kPowersStrRef, 0);
    if (server != nullptr)
        m_page.GetFlow().BuildPowers(server->GetStatistics(), true);
    PreparePowerLists();
    m_page.GetFlowList().SetEventHandler(GuiEvent::kListPress, this, &CQVGuiPowersLevelUp::OnListPressed);
    m_page.GetFlowList().SetEventHandler(GuiEvent::kDoublePress, this, &CQVGuiPowersLevelUp::OnListDoublePressed);
}

CQVGuiPowersLevelUp::~CQVGuiPowersLevelUp()
{
    m_page.Clear();
}

CQVCCreatureStats* CQVGuiPowersLevelUp::Stats() const
{
    return m_creature != nullptr ? &m_creature->GetStats() : nullptr;
}

// Inserts before the first entry with a greater name, or at the end if there is none. The list
// stays sorted, and a power with an equal name goes behind the one already there.
void CQVGuiPowersLevelUp::InsertByName(std::vector<std::int32_t>& list, std::int32_t power)
{
    const CExoText name = NameOf(power);
    const auto after =
        std::find_if(list.begin(), list.end(), [&name](std::int32_t other) { return name < NameOf(other); });
    list.insert(after, power);
}

void CQVGuiPowersLevelUp::PreparePowerLists()
{
    const CQVCCreatureStats* const stats = Stats();
    if (stats == nullptr)
        return;
    const std::uint8_t slots = std::min<std::uint8_t>(stats->ClassCount, CQVCCreatureStats::kClassSlotCount);
    for (std::uint8_t slot = 0; slot < slots; ++slot) {
        const std::int32_t count = stats->GetKnownSpellCount(slot, 0);
        for (std::int32_t index = 0; index < count; ++index) {
            const std::int32_t power = stats->GetKnownSpellAt(slot, 0, static_cast<std::uint32_t>(index));
            // Two classes may know the same power; it is listed once.
            if (!Page::ListHas(m_known, power))
                InsertByName(m_known, power);
        }
    }
    // The cap of 254 leaves room for the + 1 below, as 255 + 1 would wrap to 0 in eight bits. Two
    // powers gained give 2 picks and an allowance of 3. The picks then go down and up with the
    // choices while the allowance stays fixed.
    m_picksLeft = static_cast<std::uint8_t>(std::clamp(stats->GetPowersGainedThisLevel(), 0, 254));
    m_allowance = static_cast<std::uint8_t>(m_picksLeft + 1);
    BuildAvailablePowers();
    RefreshPowerFlow();
}

// Only adds to m_available and never takes out what no longer fits, so a caller that has removed a
// choice must clear the list first. Powers already in one of the three lists are passed over,
// which makes repeated calls harmless.
void CQVGuiPowersLevelUp::BuildAvailablePowers()
{
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const table = rules != nullptr ? rules->GetSpellTable() : nullptr;
    const CQVCCreatureStats* const stats = Stats();
    if (table == nullptr || stats == nullptr)
        return;
    for (std::int32_t power = 0; power < table->GetCount(); ++power) {
        if (Page::ListHas(m_known, power) || Page::ListHas(m_chosen, power) || Page::ListHas(m_available, power))
            continue;
        const CQVSpellEntry* const spell = table->GetEntry(power);
        if (spell == nullptr || spell->masterSpells[0] == kNotChoosable || spell->Name == 0)
            continue;
        // The test takes the chosen powers into account, so picking a lower tier can open the next
        // one before anything is stored on the character.
        if (stats->CanSelectPower(power, m_allowance, &m_chosen))
            InsertByName(m_available, power);
    }
}

// Such a power stays in m_available but is painted out of reach, and TogglePower answers it with a
// notice of its own.
bool CQVGuiPowersLevelUp::IsRefusedHere(std::int32_t power) const
{
    return m_isPC == 0 && std::ranges::find(kPlayerOnlyPowers, power) != std::end(kPlayerOnlyPowers);
}

void CQVGuiPowersLevelUp::RefreshPowerFlow()
{
    CQVGuiSkillFlowList& flow = m_page.GetFlow();
    // Everything starts out of reach and the three lists then paint over it, so a power that has
    // left its list falls back by itself.
    flow.SetAllNodeStates(CQVGuiSkillFlow::kStateOutOfReach);
    for (const std::int32_t power : m_known)
        flow.SetNodeStateById(power, CQVGuiSkillFlow::kStateKnown);
    for (const std::int32_t power : m_chosen)
        flow.SetNodeStateById(power, CQVGuiSkillFlow::kStateChosen);
    for (const std::int32_t power : m_available)
        flow.SetNodeStateById(power, IsRefusedHere(power) ? CQVGuiSkillFlow::kStateOutOfReach
                                                          : CQVGuiSkillFlow::kStateAvailable);
    // A negative m_current means nothing has been selected yet. The rows are shown and the first
    // node taken once; later refreshes keep the selection.
    if (m_current < 0) {
        m_page.ShowRows();
        m_current = flow.SelectFirst();
    }
    m_page.SelectNode(m_current);
    ShowPower(m_current);
    m_page.ShowRemaining(m_picksLeft);
}

std::uint8_t CQVGuiPowersLevelUp::StateOf(std::int32_t power) const
{
    if (Page::ListHas(m_known, power))
        return kKnown;
    if (Page::ListHas(m_chosen, power))
        return kChosen;
    if (Page::ListHas(m_available, power))
        return kAvailable;
    return kOutOfReach;
}

void CQVGuiPowersLevelUp::ShowPower(std::int32_t power)
{
    m_current = power;
    m_currentState = StateOf(power);
    using Look = CQVGuiChoiceFlowPage::SelectLook;
    // The state is the index, so the looks must stand in the order of the state numbers. Draw
    // names the dimmed looks for the known and out-of-reach states again and has to agree.
    static constexpr Look kLooks[] = {Look::Add, Look::Remove, Look::DimmedRemove, Look::DimmedAdd};
    m_page.ShowSelectLook(kLooks[m_currentState]);
    const CQVSpellEntry* const spell = SpellOf(power);
    m_page.ShowName(spell != nullptr ? spell->Name : 0);
    m_page.ShowDescription(spell != nullptr ? spell->SpellDesc : 0);
}

// A refusal shows its notice and returns, since no list has changed and nothing needs repainting.
// The player-only test comes before the test for picks, so such a power gets its own reason even
// when no pick is left.
void CQVGuiPowersLevelUp::TogglePower(std::int32_t power)
{
    switch (StateOf(power)) {
    case kKnown:
        CQVGuiCharGenPointsPage::ShowNotice(m_director, kKnownRefusal);
        return;
    case kChosen:
        UnchoosePower(power);
        break;
    case kAvailable:
        if (IsRefusedHere(power)) {
            CQVGuiCharGenPointsPage::ShowNotice(m_director, kPlayerOnlyRefusal);
            return;
        }
        if (m_picksLeft == 0) {
            CQVGuiCharGenPointsPage::ShowNotice(m_director, kNoPickLeft);
            return;
        }
        ChoosePower(power);
        break;
    default:
        CQVGuiCharGenPointsPage::ShowNotice(m_director, kOutOfReachRefusal);
        return;
    }
    RefreshPowerFlow();
}

// Expects a power from m_available. It goes into m_chosen before the available powers are rebuilt,
// because that rebuild counts it as held.
void CQVGuiPowersLevelUp::ChoosePower(std::int32_t power)
{
    Page::ListRemove(m_available, power);
    InsertByName(m_chosen, power);
    // At zero the unsigned count would wrap to 255.
    if (m_picksLeft > 0)
        --m_picksLeft;
    BuildAvailablePowers();
}

// Gives back one pick for the power and one for each choice that falls with it. With no picks
// left, dropping A when B needs A and C needs B brings the count to 1, then 2, then 3.
void CQVGuiPowersLevelUp::UnchoosePower(std::int32_t power)
{
    const CQVCCreatureStats* const stats = Stats();
    Page::ListRemove(m_chosen, power);
    ++m_picksLeft;
    // A higher tier whose lower one went goes too, and the test starts over.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (const std::int32_t chosen : m_chosen) {
            const CQVSpellEntry* const spell = SpellOf(chosen);
            if (spell == nullptr || stats == nullptr || !stats->MeetsPowerPrerequisites(*spell, &m_chosen)) {
                Page::ListRemove(m_chosen, chosen);
                ++m_picksLeft;
                dropped = true;
                // Removing an entry spoils the running loop over m_chosen, so it has to stop here.
                // A fresh pass is also needed because the list is sorted by name: a higher tier
                // may stand before its lower one and have passed the test just before that one was
                // dropped.
                break;
            }
        }
    }
    // Powers that depended on the dropped ones may still be listed here, and the rebuild would not
    // remove them.
    m_available.clear();
    BuildAvailablePowers();
}

void CQVGuiPowersLevelUp::ChooseRecommendedPowers()
{
    const CQVCCreatureStats* const stats = Stats();
    if (stats == nullptr)
        return;
    std::vector<std::int32_t> recommended;
    stats->AutoSelectPowers(recommended);
    // Undoing every choice returns its pick, so the recommendation starts from the full number.
    // Each call removes at least the front entry, so the loop ends.
    while (!m_chosen.empty())
        UnchoosePower(m_chosen.front());
    // Taken in the given order, each choice rebuilding the available powers, so a power can be
    // followed by one that needs it. What is not available at its turn is passed over.
    for (const std::int32_t power : recommended) {
        if (Page::ListHas(m_available, power) && m_picksLeft > 0)
            ChoosePower(power);
    }
    m_page.ShowInfoBox(recommended, CQVGuiChoiceFlowPage::kPowerKind, kRecommendedMessage);
    RefreshPowerFlow();
}

// FinishPowers and HandleInputEvent go on using this object after the call, so the deletion has to
// be a deferred one.
void CQVGuiPowersLevelUp::Leave()
{
    if (m_director != nullptr)
        m_director->PopModalPanel();
    if (m_parent != nullptr)
        m_parent->SetShown(true);
    DeleteLater();
}

void CQVGuiPowersLevelUp::FinishPowers()
{
    // Leftover picks hold the player here only while the available list still has entries; with an
    // empty list the step can end with picks unspent.
    if (m_picksLeft > 0 && !m_available.empty()) {
        CQVGuiCharGenPointsPage::ShowNotice(m_director, kPicksLeftRefusal);
        return;
    }
    // A class count of zero would make the slot below wrap to 255.
    if (CQVCCreatureStats* const stats = Stats(); stats != nullptr && stats->ClassCount > 0) {
        const std::uint8_t slots = std::min<std::uint8_t>(stats->ClassCount, CQVCCreatureStats::kClassSlotCount);
        // The powers go to the last class taken: with two classes that is slot 1.
        const auto slot = static_cast<std::uint8_t>(slots - 1);
        for (const std::int32_t power : m_chosen)
            stats->AddKnownSpell(slot, power);
    }
    Leave();
    if (m_parent != nullptr)
        m_parent->OnPowersDone();
}

void CQVGuiPowersLevelUp::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        switch (event) {
        case GuiEvent::kAccept:
        case GuiEvent::kSecondAccept:
            m_page.PlaySound(CQVGuiChoiceFlowPage::kButtonSound);
            FinishPowers();
            break;
        case GuiEvent::kCancel:
        case GuiEvent::kBack:
            m_page.PlaySound(CQVGuiChoiceFlowPage::kButtonSound);
            // Without a parent there is nowhere to return to, so the panel stays open and only the
            // sound plays.
            if (m_parent != nullptr) {
                Leave();
                m_parent->OnStepCancelled();
            }
            break;
        case GuiEvent::kEvent41:
            TogglePower(m_page.GetFlow().GetSelectedId());
            m_page.PlaySound(CQVGuiChoiceFlowPage::kButtonSound);
            break;
        case GuiEvent::kEvent42:
            m_page.PlaySound(CQVGuiChoiceFlowPage::kButtonSound);
            ChooseRecommendedPowers();
            break;
        case GuiEvent::kTextUp:
        case GuiEvent::kTextDown:
            m_page.ScrollDescription(event);
            break;
        default:
            if (Page::IsNavigation(event))
                ShowPower(m_page.GetFlow().Navigate(event));
            break;
        }
    }
    CQVGuiPanel::HandleInputEvent(event, pressed);
    // ShowPower has already set m_current, but the base class then handles the same key. Selecting
    // the node again makes the shown selection match m_current whatever the base class did with
    // it.
    if (pressed && Page::IsNavigation(event))
        m_page.SelectNode(m_current);
}

// A negative result means that no node was hit, and the current power stays. A single press shows
// a power; a double press toggles it.
void CQVGuiPowersLevelUp::OnListPressed(CQVGuiControl* control)
{
    if (const std::int32_t power = m_page.PressedNode(*this, *control); power >= 0)
        ShowPower(power);
}

void CQVGuiPowersLevelUp::OnListDoublePressed(CQVGuiControl* control)
{
    if (const std::int32_t power = m_page.DoublePressedNode(*this, *control); power >= 0)
        TogglePower(power);
}

void CQVGuiPowersLevelUp::OnActivate()
{
    CQVGuiPanel::OnActivate();
    if (CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr)
        client->ShowTutorialPopup(kPowersTutorial);
}

// The two dimmed looks are set again before each drawing, while the looks of available and chosen
// powers stay as ShowPower left them.
void CQVGuiPowersLevelUp::Draw(float timeStep)
{
    if (m_currentState == kKnown)
        m_page.ShowSelectLook(CQVGuiChoiceFlowPage::SelectLook::DimmedRemove);
    else if (m_currentState == kOutOfReach)
        m_page.ShowSelectLook(CQVGuiChoiceFlowPage::SelectLook::DimmedAdd);
    CQVGuiPanel::Draw(timeStep);
}
