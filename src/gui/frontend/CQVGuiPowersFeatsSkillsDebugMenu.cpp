/*
 * Builds one list box's content anew for each page and lets the chosen entry act on the server's
 * creature. ShowPage is the common end of the four page builders, and m_page tells the input
 * handler whether a back key returns to the first page or closes the menu. An entry is known to
 * its handler by its id or, for powers, by a stored spell row. Powers and feats are added depth
 * first, prerequisites before the thing that needs them, with a set of visited ids to end loops.
 * Finish then resets the list and closes the menu.
 */
#include "gui/frontend/CQVGuiPowersFeatsSkillsDebugMenu.h"

#include <algorithm>
#include <vector>

#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/DebugMenuParts.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSkillEntry.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"

namespace {

// Looked up anew for each choice and not kept, since the server or the creature may be gone by
// then. Gives null when there is no server.
CQVSCreature* PlayerCreature()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->FindCreature(server->GetPlayerCreatureId()) : nullptr;
}

const CQVSpellTable* Spells()
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetSpellTable() : nullptr;
}

CExoText AddCaption(const CExoText& name)
{
    return CExoText("Add ") + name;
}

} // namespace

CQVGuiPowersFeatsSkillsDebugMenu::CQVGuiPowersFeatsSkillsDebugMenu(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    DebugMenuParts::LoadDebugLayout(*this, m_list, m_buildLabel);
    ShowMainList();
    CenterOnScreen();
}

CQVGuiPowersFeatsSkillsDebugMenu::~CQVGuiPowersFeatsSkillsDebugMenu() = default;

// Both accept events get the same handler, so either one chooses the entry.
CQVGuiButton* CQVGuiPowersFeatsSkillsDebugMenu::MakeEntry(
    const CExoText& caption, void (CQVGuiPowersFeatsSkillsDebugMenu::*handler)(CQVGuiControl*))
{
    CQVGuiButton* const entry = DebugMenuParts::MakeRow(m_list, caption);
    entry->SetEventHandler(GuiEvent::kAccept, this, handler);
    entry->SetEventHandler(GuiEvent::kSecondAccept, this, handler);
    return entry;
}

// Replaces whatever the list held, then selects the first entry of the new page. m_page has to be
// set along with the items, because HandleInputEvent decides by it what a back key does.
void CQVGuiPowersFeatsSkillsDebugMenu::ShowPage(std::int32_t page, const std::vector<CQVGuiControl*>& entries)
{
    m_list.SetItems(entries, true, false, false);
    m_list.SetListFlag(CQVGuiListBox::kLooping, true);
    SetFocusedControl(&m_list, false);
    m_page = page;
    m_list.SetSelectedIndex(0, false);
}

void CQVGuiPowersFeatsSkillsDebugMenu::ShowMainList()
{
    std::vector<CQVGuiControl*> entries;
    // OnPageChosen compares the entry's id with 0, 1 and 2 in this order, so a caption moved here
    // needs its case moved there.
    for (const char* caption : {"Add Power", "Add Skill", "Add Feat"})
        entries.push_back(MakeEntry(CExoText(caption), &CQVGuiPowersFeatsSkillsDebugMenu::OnPageChosen));
    ShowPage(kMainPage, entries);
}

void CQVGuiPowersFeatsSkillsDebugMenu::ShowPowerList()
{
    std::vector<CQVGuiControl*> entries;
    const CQVSpellTable* const spells = Spells();
    for (std::int32_t row = 0; spells != nullptr && row < spells->GetCount(); ++row) {
        const CQVSpellEntry* const spell = spells->GetEntry(row);
        if (spell == nullptr || spell->UserType != kPlayerPowerType || spell->Name == 0)
            continue;
        CQVGuiButton* const entry =
            MakeEntry(AddCaption(spell->GetNameText()), &CQVGuiPowersFeatsSkillsDebugMenu::OnPowerChosen);
        // Skipped rows make the place in the list differ from the spell row, so the row travels
        // with the entry. If rows 0 and 1 are skipped, the first entry stands for row 2.
        entry->SetUserValue(row);
        entries.push_back(entry);
    }
    ShowPage(kPowersPage, entries);
}

// The entry's id serves as the skill number in OnSkillChosen. A skill without an entry therefore
// still gets a line, with nothing after "Add ", since leaving it out would shift every skill
// behind it.
void CQVGuiPowersFeatsSkillsDebugMenu::ShowSkillList()
{
    std::vector<CQVGuiControl*> entries;
    const CQVRules* const rules = GetRules();
    const std::uint8_t count = rules != nullptr ? rules->GetSkillCount() : 0;
    for (std::uint8_t skill = 0; skill < count; ++skill) {
        const CQVSkillEntry* const entry = rules->GetSkill(skill);
        entries.push_back(MakeEntry(AddCaption(entry != nullptr ? entry->GetNameText() : CExoText()),
                                    &CQVGuiPowersFeatsSkillsDebugMenu::OnSkillChosen));
    }
    ShowPage(kSkillsPage, entries);
}

// The list runs over the valid feats, and the entry's id is an index into them, not a feat number.
// OnFeatChosen turns it back with GetValidFeat. Missing entries keep their line for the same
// reason as on the skill page.
void CQVGuiPowersFeatsSkillsDebugMenu::ShowFeatList()
{
    std::vector<CQVGuiControl*> entries;
    const CQVRules* const rules = GetRules();
    const std::uint16_t count = rules != nullptr ? rules->GetValidFeatCount() : 0;
    for (std::uint16_t index = 0; index < count; ++index) {
        const CQVFeatEntry* const feat = rules->GetFeat(rules->GetValidFeat(index));
        entries.push_back(MakeEntry(AddCaption(feat != nullptr ? feat->GetNameText() : CExoText()),
                                    &CQVGuiPowersFeatsSkillsDebugMenu::OnFeatChosen));
    }
    ShowPage(kFeatsPage, entries);
}

void CQVGuiPowersFeatsSkillsDebugMenu::OnPageChosen(CQVGuiControl* control)
{
    // Handlers act on the press alone; the release would otherwise choose a second time.
    if (control == nullptr || !control->GetLastPressed())
        return;
    switch (control->GetId()) {
    case 0:
        ShowPowerList();
        break;
    case 1:
        ShowSkillList();
        break;
    case 2:
        ShowFeatList();
        break;
    default:
        break;
    }
}

void CQVGuiPowersFeatsSkillsDebugMenu::OnPowerChosen(CQVGuiControl* control)
{
    if (control == nullptr || !control->GetLastPressed())
        return;
    const std::int64_t row = control->GetUserValue();
    const CQVSpellTable* const spells = Spells();
    CQVSCreature* const creature = PlayerCreature();
    // The row is tested at its full 64-bit width before it is narrowed. When a test fails nothing
    // is added, but the menu closes all the same.
    if (spells != nullptr && row >= 0 && row < spells->GetCount() &&
        spells->GetEntry(static_cast<std::int32_t>(row)) != nullptr && creature != nullptr)
        AddPowerWithPrerequisites(static_cast<std::int32_t>(row), creature);
    Finish();
}

void CQVGuiPowersFeatsSkillsDebugMenu::OnSkillChosen(CQVGuiControl* control)
{
    if (control == nullptr || !control->GetLastPressed())
        return;
    const std::int32_t skill = control->GetId();
    const CQVRules* const rules = GetRules();
    if (CQVSCreature* const creature = PlayerCreature();
        creature != nullptr && rules != nullptr && skill >= 0 && skill < rules->GetSkillCount()) {
        CQVSCreatureStatistics& statistics = creature->GetStatistics();
        // A total level past 124 would wrap the signed rank.
        const std::int32_t rank = std::min<std::int32_t>(statistics.GetTotalLevel(0) + kRankAboveLevel, kHighestRank);
        statistics.SetSkillRank(static_cast<std::uint8_t>(skill), static_cast<std::int8_t>(rank));
    }
    Finish();
}

void CQVGuiPowersFeatsSkillsDebugMenu::OnFeatChosen(CQVGuiControl* control)
{
    if (control == nullptr || !control->GetLastPressed())
        return;
    const CQVRules* const rules = GetRules();
    const std::int32_t index = control->GetId();
    if (rules != nullptr && index >= 0 && index < rules->GetValidFeatCount()) {
        const std::uint16_t feat = rules->GetValidFeat(static_cast<std::uint32_t>(index));
        // The index was good for the list of valid feats; the feat it names is tested on its own
        // before anything is added.
        if (CQVSCreature* const creature = PlayerCreature(); creature != nullptr && rules->GetFeat(feat) != nullptr)
            AddFeatWithPrerequisites(feat, creature);
    }
    Finish();
}

void CQVGuiPowersFeatsSkillsDebugMenu::AddPowerWithPrerequisites(std::int32_t row, CQVSCreature* creature)
{
    if (creature == nullptr)
        return;
    // Powers are learnt into the last class taken.
    const auto slot = static_cast<std::uint8_t>(creature->GetStatistics().ClassCount - 1);
    std::set<std::int32_t> visited;
    AddPower(row, *creature, slot, visited);
}

// Adds the missing prerequisites by calling itself, then the power, so a chain is learnt from its
// lowest member up.
void CQVGuiPowersFeatsSkillsDebugMenu::AddPower(std::int32_t row, CQVSCreature& creature, std::uint8_t slot,
                                                std::set<std::int32_t>& visited)
{
    const CQVSpellTable* const spells = Spells();
    const CQVSpellEntry* const spell = spells != nullptr ? spells->GetEntry(row) : nullptr;
    // The row is marked before its prerequisites are followed. If A needs B and B needs A, the
    // second call for A returns here, then B is added and after it A.
    if (spell == nullptr || !visited.insert(row).second)
        return;
    CQVSCreatureStatistics& statistics = creature.GetStatistics();
    for (const std::int32_t prerequisite : spell->prerequisiteSpells) {
        // The first -1 ends the prerequisites; whatever stands behind it is not read.
        if (prerequisite == -1)
            break;
        // Known but beyond the creature's force points counts as missing.
        if (!statistics.HasKnownSpell(0, static_cast<std::uint32_t>(prerequisite), 1))
            AddPower(prerequisite, creature, slot, visited);
    }
    statistics.AddKnownSpell(slot, static_cast<std::uint32_t>(row));
}

void CQVGuiPowersFeatsSkillsDebugMenu::AddFeatWithPrerequisites(std::uint16_t feat, CQVSCreature* creature)
{
    if (creature == nullptr)
        return;
    std::set<std::uint16_t> visited;
    AddFeat(feat, *creature, visited);
}

// Works like AddPower, but the two prerequisite fields are tested apart, so an empty first one
// does not hide the second.
void CQVGuiPowersFeatsSkillsDebugMenu::AddFeat(std::uint16_t feat, CQVSCreature& creature,
                                               std::set<std::uint16_t>& visited)
{
    const CQVRules* const rules = GetRules();
    const CQVFeatEntry* const entry = rules != nullptr ? rules->GetFeat(feat) : nullptr;
    if (entry == nullptr || !visited.insert(feat).second)
        return;
    CQVSCreatureStatistics& statistics = creature.GetStatistics();
    for (const std::uint16_t prerequisite : {entry->prereqFeat1, entry->prereqFeat2}) {
        if (prerequisite != CQVFeatEntry::kNone && !statistics.HasFeat(prerequisite))
            AddFeat(prerequisite, creature, visited);
    }
    statistics.AddFeat(feat);
}

// Going back to the first page before hiding makes the menu open there next time. This replaces
// the list's entries, so a handler has to read its control before calling it, as all three callers
// do.
void CQVGuiPowersFeatsSkillsDebugMenu::Finish()
{
    ShowMainList();
    Hide();
}

// Closing is left to the in-game director; with any other director nothing happens.
void CQVGuiPowersFeatsSkillsDebugMenu::Hide()
{
    if (CQVGuiInGameDirector* const inGame = DebugMenuParts::InGameDirectorOf(*this))
        inGame->ClosePowersFeatsSkillsDebugMenu();
}

void CQVGuiPowersFeatsSkillsDebugMenu::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (DebugMenuParts::TakeMenuKey(*this, event, pressed)) {
        if (m_page != kMainPage)
            ShowMainList();
        else
            Hide();
    }
    // Runs for the back keys too, after the page has changed or the menu has been closed.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
