// The heads-up display's action columns: the lists the client world builds
// for the leader and the target, the columns that show them, running and
// cycling a column's action, the touch action menu and the gamepad's pick
// across the seven columns.
#include <algorithm>
#include <cstdio>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiActionMenuIos.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "platform/DeviceServices.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// The texts of refusal reasons 1-6.
constexpr std::uint32_t kRefusalStrRefs[] = {38613, 38614, 38615, 42422, 42498, 47936};
constexpr std::int32_t kClickSound = 0;
// The key action a gamepad's accept runs with no column picked.
constexpr std::int32_t kDefaultKeyAction = 239;
// The first target column among the seven the gamepad walks.
constexpr std::int32_t kFirstTargetPick = CQVGuiActionColumn::kFirstTargetColumn;

// Passes null through, so callers can hand it the result of GetPartyLeader unchecked. They still
// have to test the result, because a client creature may have no server counterpart.
CQVSCreature* ServerCreatureOf(const CQVCCreature* creature)
{
    return creature != nullptr ? creature->GetServerCreature() : nullptr;
}

} // namespace

// Counts of 0 and 1 give the plain text; a count of 3 appends " (3)".
CExoText CQVGuiMainInterface::FormatActionLabel(const CQVCActionMenuEntry& entry)
{
    if (entry.count <= 1)
        return entry.text;
    // A ten-digit count takes 14 bytes with its blank, brackets and terminator, so 16 hold any
    // 32-bit value.
    char count[16];
    std::snprintf(count, sizeof(count), " (%u)", entry.count);
    return entry.text + CExoText(count);
}

// Picks the entry a column stands for: the first one with the remembered id, or the front of the
// list when that id is absent. The pointer leads into the list itself, so it is good only until
// the list is next rebuilt.
const CQVCActionMenuEntry* CQVGuiMainInterface::FindShownEntry(const std::vector<CQVCActionMenuEntry>& list,
                                                               std::uint32_t remembered)
{
    if (list.empty())
        return nullptr;
    const auto found = std::find_if(list.begin(), list.end(), [remembered](const CQVCActionMenuEntry& entry) {
        return entry.actionId == remembered;
    });
    return found != list.end() ? &*found : &list.front();
}

// Moves the remembered id on by one entry and wraps at the end. The return value says whether
// anything changed, and the caller plays its sound only then.
bool CQVGuiMainInterface::CycleEntry(const std::vector<CQVCActionMenuEntry>& list, std::uint32_t& remembered)
{
    if (list.size() < 2)
        return false;
    const auto found = std::find_if(list.begin(), list.end(), [remembered](const CQVCActionMenuEntry& entry) {
        return entry.actionId == remembered;
    });
    // An unknown id means the column is showing entry 0 through FindShownEntry's fallback, so the
    // step after it is entry 1. In a list of three, a match at index 2 gives (2 + 1) % 3 = 0.
    const std::size_t next =
        found == list.end() ? 1 : (static_cast<std::size_t>(found - list.begin()) + 1) % list.size();
    remembered = list[next].actionId;
    return true;
}

std::uint32_t CQVGuiMainInterface::RefusalStrRefOf(std::uint32_t reason)
{
    // Reason 0 must be stopped by the lower bound, since reason - 1 would wrap around in unsigned
    // arithmetic. Reason 4 reads index 3 and gives 42422; a result of 0 means there is no text.
    return reason >= 1 && reason <= std::size(kRefusalStrRefs) ? kRefusalStrRefs[reason - 1] : 0;
}

void CQVGuiMainInterface::ApplyRefusal(const CQVCActionMenuEntry& entry, std::uint32_t& stringRef, float& seconds)
{
    // A reason without a text (7-15) keeps the text shown last.
    const std::uint32_t reason = entry.GetReason();
    if (const std::uint32_t text = RefusalStrRefOf(reason); text != 0)
        stringRef = text;
    // Reasons without a text restart the timer too, while reason 0 leaves both the text and the
    // timer alone.
    if (reason != 0)
        seconds = kRefusalSeconds;
}

// Ties the columns and the target box to this interface and builds the touch menu. The unique
// pointer owns the menu and m_actionMenu is a plain alias, so it has to be set again whenever the
// panel is replaced.
void CQVGuiMainInterface::BindActionControls()
{
    for (std::size_t column = 0; column < kOwnColumns; ++column)
        m_columns[column].Bind(*this, static_cast<std::int32_t>(column), false);
    m_targetInfo.Bind(*this);
    if (m_director != nullptr)
        m_targetInfo.SetBounds({0, 0, m_director->GetScreenWidth(), m_director->GetScreenHeight()});
    m_actionMenuPanel = std::make_unique<CQVGuiActionMenuIos>(m_director, *this);
    m_actionMenu = m_actionMenuPanel.get();
}

CQVGuiActionColumn& CQVGuiMainInterface::GetColumn(std::size_t column)
{
    // An index past the end is clamped to the last own column, so a reference can be returned for
    // any number.
    return m_columns[std::min(column, kOwnColumns - 1)];
}

// Party member 0 leads; when that id finds no creature the player's own creature stands in. The
// result can still be null.
CQVCCreature* CQVGuiMainInterface::GetPartyLeader() const
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (client == nullptr)
        return nullptr;
    CQVCCreature* const leader = client->GetCreatureById(client->GetCore()->party.GetMemberId(0));
    return leader != nullptr ? leader : client->GetCore()->GetPlayerCreature();
}

void CQVGuiMainInterface::ResetHudMessage()
{
    m_hudMessageSeconds = -1.0f;
    ShowHudMessage(kDefaultHudMessage);
}

void CQVGuiMainInterface::UpdateActionLists()
{
    // Step 1: the leader, and whether it can act at all.
    CQVCCreature* const leader = GetPartyLeader();
    // Without a leader everything stays as the previous update left it, lists and columns
    // included.
    if (leader == nullptr)
        return;
    CQVSCreature* const server = ServerCreatureOf(leader);
    // A leader with no server creature counts as unable, just like a dead or downed one. The lists
    // are still built in that case, and the columns show their entries as not usable.
    const bool unable = server == nullptr || server->IsDead() != 0 || CQVSCreature::IsDownedPartyMember(server) != 0;
    // Step 2: the six own lists, built again.
    m_lastLeaderId = leader->GetId();
    for (std::size_t column = 0; column < kOwnColumns; ++column) {
        std::vector<CQVCActionMenuEntry>& list = m_ownActions[column];
        for (CQVCActionMenuEntry& entry : list)
            entry.Clear();
        // Pointers taken earlier from FindShownEntry into this list end here.
        list.clear();
        CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
        if (client != nullptr)
            leader->GetColumnActions(*client, static_cast<std::int32_t>(column), list);
    }
    // Step 3: the target's box.
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    // An unknown or vanished target becomes null and is still passed on, so the box is updated in
    // that case as well.
    CGameObject* const object = client != nullptr ? client->GetGameObject(m_selectedTarget) : nullptr;
    m_targetInfo.Update(leader, unable, object != nullptr ? object->AsClientObject() : nullptr);
    // Step 4: own columns 0-3 show their lists.
    for (std::size_t column = 0; column < kCycledOwnColumns; ++column) {
        // The remembered id is only read here. If its action drops out of the list, the first
        // entry is shown for the time being, and the choice comes back once the action is listed
        // again.
        const CQVCActionMenuEntry* const shown = FindShownEntry(m_ownActions[column], m_rememberedActions[column]);
        if (shown == nullptr) {
            m_columns[column].SetEmpty(true, false);
            continue;
        }
        const bool usable = (shown->flags & CQVCActionMenuEntry::kUsable) != 0 && !unable;
        m_columns[column].ShowEntry(*shown, m_ownActions[column].size(), usable);
    }
}

// Counts down the refusal text of the own columns, then passes the same time step to the target
// box and to each column's flash.
void CQVGuiMainInterface::AdvanceActionTimers(float timeStep)
{
    // -1 marks a timer that is not running. With 0.02 seconds left, a step of 0.05 gives -0.03,
    // which is then set to exactly -1 so that this test stops the countdown.
    if (m_refusalSeconds != -1.0f) {
        m_refusalSeconds -= timeStep;
        if (m_refusalSeconds <= 0.0f)
            m_refusalSeconds = -1.0f;
    }
    m_targetInfo.AdvanceTimers(timeStep);
    for (CQVGuiActionColumn& column : m_columns)
        column.AdvanceFlash(timeStep);
}

void CQVGuiMainInterface::DrawTargetInfo(float timeStep)
{
    const CQVGuiExtent panel = GetScreenRect();
    m_targetInfo.Draw(timeStep, panel.left, panel.top);
}

// Runs the entry an own column currently shows. Presses on the icon, picks from the menu and the
// gamepad's accept all arrive here, so refusals, sounds and the flash are handled in one place.
void CQVGuiMainInterface::ExecuteColumnAction(std::int32_t column)
{
    if (column < 0 || static_cast<std::size_t>(column) >= kOwnColumns || m_director == nullptr)
        return;
    CClientExoApp* const client = m_director->GetClient();
    CQVCCreature* const leader = GetPartyLeader();
    // Step 1: with the cycle modifier held the leader first stops.
    if (client != nullptr && leader != nullptr && client->GetCore()->gamepadMenuHeld != 0) {
        // This comes before the entry is looked up, so the leader stops even when the column turns
        // out to be empty or its action is refused.
        leader->SetCombatMode(0);
        leader->HaltServerCreature();
        m_director->PlayGuiSound(kClickSound);
        m_refusalSeconds = -1.0f;
    }
    // Step 2.
    m_currentColumn = column;
    const auto index = static_cast<std::size_t>(column);
    const CQVCActionMenuEntry* const shown = FindShownEntry(m_ownActions[index], m_rememberedActions[index]);
    if (client == nullptr || leader == nullptr || shown == nullptr)
        return;
    // The entry holds an id, not a pointer, because the object may be gone by the time the action
    // runs. In that case nothing happens, not even the refusal sound.
    CGameObject* const object = client->GetGameObject(shown->target);
    CQVCObject* const target = object != nullptr ? object->AsClientObject() : nullptr;
    if (target == nullptr)
        return;
    // Steps 3 and 4: a refused entry shows why.
    const CQVCActionMenuEntry entry = *shown;
    // The entry was copied above, so neither the refusal nor the call below depends on the list's
    // storage. An entry with no callback is treated as refused, which keeps a null member pointer
    // from being called.
    if ((entry.flags & CQVCActionMenuEntry::kUsable) == 0 || entry.callback == nullptr) {
        ApplyRefusal(entry, m_refusalStrRef, m_refusalSeconds);
        m_director->PlayGuiSound(kRefusedSound);
        return;
    }
    // Step 5.
    const bool inCombatMode = leader->GetCombatMode() != 0;
    // The mode was read once, before the callback, and the same value decides the clean-up at the
    // end even if the callback changes the mode.
    if (!inCombatMode) {
        // Outside combat mode the queue is emptied before the callback runs, so the new action
        // does not join older ones. In combat mode the queue is not cleared here.
        leader->ClearServerCombatQueue();
        m_director->PlayGuiSound(kActionSound);
    } else if (client->IsPlayerPaused()) {
        if (CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector())
            inGame->SetPauseState(1, kActionPauseReason);
    }
    // Steps 6-8.
    (target->*entry.callback)(*client, entry.actionId, leader);
    m_columns[index].Flash();
    if (!inCombatMode) {
        if (CQVSCreature* const server = ServerCreatureOf(leader))
            server->ClearActionQueue(0);
    }
}

void CQVGuiMainInterface::ExecuteTargetColumnAction(std::int32_t column)
{
    m_targetInfo.ExecuteAction(column);
}

// Only the remembered id changes; the column itself shows the new entry when UpdateActionLists
// next runs. Only the own columns that cycle are accepted, a narrower range than
// ExecuteColumnAction takes.
void CQVGuiMainInterface::CycleColumnAction(std::int32_t column)
{
    if (column < 0 || static_cast<std::size_t>(column) >= kCycledOwnColumns)
        return;
    const auto index = static_cast<std::size_t>(column);
    if (CycleEntry(m_ownActions[index], m_rememberedActions[index]) && m_director != nullptr)
        m_director->PlayGuiSound(kCycleSound);
}

void CQVGuiMainInterface::CycleTargetColumnAction(std::int32_t column)
{
    m_targetInfo.CycleAction(column);
}

// Translates the gamepad's column numbering, own columns first and target columns after them, into
// the live list behind a column. Numbers outside both ranges, such as -1 for no pick, give null.
std::vector<CQVCActionMenuEntry>* CQVGuiMainInterface::MenuListOf(std::int32_t column)
{
    if (column >= 0 && static_cast<std::size_t>(column) < kCycledOwnColumns)
        return &m_ownActions[static_cast<std::size_t>(column)];
    if (column >= kFirstTargetPick && column < kPickedColumns)
        return &m_targetInfo.GetActions(static_cast<std::size_t>(column - kFirstTargetPick));
    return nullptr;
}

void CQVGuiMainInterface::OpenActionMenu(std::int32_t column)
{
    using Menu = CQVGuiActionMenuIos;
    // Step 1.
    std::vector<CQVCActionMenuEntry>* const list = MenuListOf(column);
    // The shared count is reset as well, so it does not keep the size of a menu opened earlier.
    if (list == nullptr || list->empty() || m_actionMenuPanel == nullptr || m_director == nullptr) {
        Menu::ActionMenuCount = 0;
        return;
    }
    // Step 2: the menu has 32 entry buttons, and shows no more.
    Menu::ActionMenuCount = std::min(static_cast<std::int32_t>(list->size()), Menu::kEntryButtons);
    Menu& menu = *m_actionMenuPanel;
    menu.Column = column;
    // Step 3: up over the paused game.
    CClientExoApp* const client = m_director->GetClient();
    // The pause state is recorded only when the panel goes up. If the menu is opened again while
    // it is showing, the game is already paused by the menu itself; recording that would make
    // CloseActionMenu leave the game paused.
    if (m_director->HasPanel(&menu) == 0) {
        m_director->AddPanel(&menu, CQVGuiDirector::kAddModal, true);
        menu.PausedBefore = client != nullptr && client->IsGamePaused() ? 1 : 0;
        if (client != nullptr && menu.PausedBefore == 0)
            client->SetGamePaused(1, 0, 0);
    }
    // Steps 4-6.
    LayoutActionMenuEntries(Menu::ActionMenuCount);
    menu.ShowEntries(*list);
    menu.ShowBackground(column >= kFirstTargetPick);
    // Has to be read before the highlight is forgotten, because the next one is derived from it.
    // With three entries, 2 leads to (2 + 1) % 3 = 0, and a negative value leads to 0. The count
    // is at least 1 here, since an empty list returned earlier, so the remainder is defined.
    const std::int32_t highlighted = menu.GetHighlightedEntry();
    menu.ForgetHighlight();
    m_actionMenuOpen = true;
    // Step 7: a controller highlights the entry after the last one.
    if (Zel::IsGameControllerConnected())
        menu.HighlightEntry(highlighted < 0 ? 0 : (highlighted + 1) % Menu::ActionMenuCount);
}

void CQVGuiMainInterface::LayoutActionMenuEntries(std::int32_t count)
{
    if (m_actionMenuPanel != nullptr)
        m_actionMenuPanel->LayoutEntries(count);
}

void CQVGuiMainInterface::CloseActionMenu()
{
    CQVGuiActionMenuIos* const menu = m_actionMenuPanel.get();
    if (menu == nullptr || m_director == nullptr)
        return;
    if (m_director->HasPanel(menu) != 0)
        m_director->RemovePanel(menu);
    m_actionMenuOpen = false;
    CClientExoApp* const client = m_director->GetClient();
    // The pause is lifted only if the menu imposed it; a game that was paused before the menu
    // opened stays paused.
    if (client != nullptr && menu->PausedBefore == 0)
        client->SetGamePaused(0, 0, 0);
}

void CQVGuiMainInterface::ChooseActionMenuEntry(std::int32_t column, std::int32_t entry)
{
    // Closing first lifts the menu's own pause before the action runs.
    CloseActionMenu();
    std::vector<CQVCActionMenuEntry>* const list = MenuListOf(column);
    // The list may have been rebuilt since the menu was drawn, so the index is checked against its
    // present size.
    if (list == nullptr || entry < 0 || static_cast<std::size_t>(entry) >= list->size())
        return;
    const std::uint32_t action = (*list)[static_cast<std::size_t>(entry)].actionId;
    if (column < kFirstTargetPick) {
        // The choice is stored first because ExecuteColumnAction takes no entry and looks up the
        // remembered id itself. The column therefore also keeps showing this action afterwards.
        m_rememberedActions[static_cast<std::size_t>(column)] = action;
        ExecuteColumnAction(column);
    } else {
        m_targetInfo.RememberAction(column - kFirstTargetPick, action);
        ExecuteTargetColumnAction(column - kFirstTargetPick);
    }
}

void CQVGuiMainInterface::OnColumnIconAccept(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    // The control's user value is the column number in the combined numbering, so target columns
    // have the offset taken off before they reach the target box.
    const auto value = static_cast<std::int32_t>(control->GetUserValue());
    if (value >= kFirstTargetPick)
        ExecuteTargetColumnAction(value - kFirstTargetPick);
    else
        ExecuteColumnAction(value);
}

void CQVGuiMainInterface::OnColumnHighlight(CQVGuiControl* control)
{
    const auto value = static_cast<std::int32_t>(control->GetUserValue());
    if (value >= kFirstTargetPick)
        m_targetInfo.CurrentColumn = static_cast<std::int8_t>(value - kFirstTargetPick);
    else
        m_currentColumn = value;
}

void CQVGuiMainInterface::OnColumnMenuRequest(CQVGuiControl* control)
{
    if (control->GetLastPressed())
        OpenActionMenu(static_cast<std::int32_t>(control->GetUserValue()));
}

// Numbers outside the seven columns count as empty, so callers need no separate test for a missing
// pick.
bool CQVGuiMainInterface::IsColumnEmpty(std::int32_t column)
{
    if (column >= 0 && column < kFirstTargetPick)
        return m_columns[static_cast<std::size_t>(column)].Empty != 0;
    if (column >= kFirstTargetPick && column < kPickedColumns)
        return m_targetInfo.GetColumn(static_cast<std::size_t>(column - kFirstTargetPick)).Empty != 0;
    return true;
}

// Columns out of range are ignored, which lets UnmarkPickedColumn run when the pick is -1.
void CQVGuiMainInterface::MarkColumn(std::int32_t column, bool marked)
{
    if (column >= 0 && column < kFirstTargetPick)
        m_columns[static_cast<std::size_t>(column)].SetMarked(marked);
    else if (column >= kFirstTargetPick && column < kPickedColumns)
        m_targetInfo.GetColumn(static_cast<std::size_t>(column - kFirstTargetPick)).SetMarked(marked);
}

void CQVGuiMainInterface::UnmarkPickedColumn()
{
    MarkColumn(m_gamepadColumn, false);
}

void CQVGuiMainInterface::PickColumn(std::int32_t start, std::int32_t direction)
{
    // The first column from the start that shows an action; passing column
    // 0 on the way ends the search with none. After six more tries the
    // column reached is kept, marked only when it shows one.
    std::int32_t column = (start + kPickedColumns) % kPickedColumns;
    // Only a start at column 0 can use up all six tries: going right it visits 1 to 6. From any
    // other start the walk gets back to column 0 first, so from 5 with 5 and 6 empty it ends with
    // no pick.
    std::int32_t tries = 0;
    while (IsColumnEmpty(column) && tries < kPickedColumns - 1) {
        column = (column + direction + kPickedColumns) % kPickedColumns;
        ++tries;
        if (column == 0) {
            m_gamepadColumn = -1;
            return;
        }
    }
    m_gamepadColumn = column;
    if (!IsColumnEmpty(column))
        MarkColumn(column, true);
}

// Runs the picked column's action, or opens its menu when run is false. True means the press was
// used, even if the action itself was then refused; on false a caller can fall back to the default
// key action.
bool CQVGuiMainInterface::UsePickedColumn(bool run)
{
    const std::int32_t column = m_gamepadColumn;
    if (column < 0 || column >= kPickedColumns)
        return false;
    const bool marked = column < kFirstTargetPick
                            ? m_columns[static_cast<std::size_t>(column)].Marked != 0
                            : m_targetInfo.GetColumn(static_cast<std::size_t>(column - kFirstTargetPick)).Marked != 0;
    // Emptiness is tested again because the lists may have changed since the column was marked.
    if (!marked || IsColumnEmpty(column))
        return false;
    if (!run)
        OpenActionMenu(column);
    else if (column < kFirstTargetPick)
        ExecuteColumnAction(column);
    else
        ExecuteTargetColumnAction(column - kFirstTargetPick);
    return true;
}

// Takes back the newest queued action, and ends combat mode as well once no more than that one was
// waiting.
void CQVGuiMainInterface::CancelFromGamepad()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    CQVSCreature* const server = ServerCreatureOf(GetPartyLeader());
    if (client == nullptr || server == nullptr)
        return;
    CQVSCombatRound& round = server->GetCombatRound();
    // Read before the removal, so it counts the action about to go. With three queued, one is
    // removed and the fight goes on; with one or none, the camera, the combat mode and the action
    // queue are reset too.
    const std::size_t queued = round.scheduledActions.size();
    round.RemoveLastRoundAction();
    if (queued > 1)
        return;
    client->SetCombatCamera(0);
    server->ChangeCombatMode(0, 0);
    server->ClearActionQueue(1);
    m_refusalSeconds = -1.0f;
}

void CQVGuiMainInterface::CancelLeaderActions(std::int32_t unused)
{
    (void)unused;
    CQVSCreature* const server = ServerCreatureOf(GetPartyLeader());
    // Once a combat round has started the leader's queue is left untouched.
    if (server != nullptr && server->GetCombatRound().roundStarted == 0)
        server->ClearActionQueue(1);
}

// Acts on presses only. The pick and the controller type are read once at the top, so each case
// decides on the state from before the press.
void CQVGuiMainInterface::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (!pressed)
        return;
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    const bool extended = Zel::GetGameControllerType() == Zel::kGameControllerExtended;
    const bool picked = m_gamepadColumn >= 0 && m_gamepadColumn < kPickedColumns;
    const auto defaultAction = [&] {
        if (client != nullptr)
            client->GetCore()->HandleKeyAction(*client, kDefaultKeyAction, 1);
    };
    // A move unmarks the pick and searches from the start given, or from
    // the pick's neighbour in the direction.
    const auto move = [&](std::int32_t startWithNone, std::int32_t direction) {
        // The neighbour may lie one step outside the range and PickColumn wraps it: right from 6
        // gives 7, which becomes 0, and left from 0 gives -1, which becomes 6.
        const std::int32_t start = picked ? m_gamepadColumn + direction : startWithNone;
        UnmarkPickedColumn();
        PickColumn(start, direction);
    };
    switch (event) {
    case GuiEvent::kAccept:
        // An extended gamepad's accept runs the picked column, and does
        // nothing for a pick that shows no action.
        if (extended && picked)
            UsePickedColumn(true);
        else if (!UsePickedColumn(false))
            defaultAction();
        break;
    case GuiEvent::kCancel:
        // Cancel works in two stages: the first press only drops the pick, and a press with no
        // pick reaches the leader's actions.
        if (picked) {
            UnmarkPickedColumn();
            m_gamepadColumn = -1;
        } else {
            CancelFromGamepad();
        }
        break;
    // With a pick, an extended gamepad opens that column's menu. Without one, the search for a
    // target column begins; other controllers may do this only while the leader's combat round is
    // running.
    case GuiEvent::kEvent41: {
        const CQVSCreature* const server = ServerCreatureOf(GetPartyLeader());
        if (extended && picked) {
            if (!UsePickedColumn(false))
                defaultAction();
        } else if (!picked && (extended || (server != nullptr && server->GetCombatRound().roundStarted != 0))) {
            PickColumn(kFirstTargetPick, 1);
        }
        break;
    }
    case GuiEvent::kEvent42:
        OpenGamepadMenu();
        break;
    case GuiEvent::kLeft:
        // With no pick, left starts at the last own column's index, 5, and walks down, while right
        // starts at 0 and walks up.
        if (extended)
            move(kOwnColumns - 1, -1);
        break;
    case GuiEvent::kRight:
        if (extended)
            move(0, 1);
        break;
    case GuiEvent::kUp:
        // Up goes from the own columns, or from no pick, to the target columns. If none of those
        // shows an action, the walk wraps to column 0 and ends with no pick.
        if (extended && (!picked || m_gamepadColumn < kFirstTargetPick)) {
            UnmarkPickedColumn();
            PickColumn(kFirstTargetPick, 1);
        }
        break;
    case GuiEvent::kDown:
        // Down is the way back, and works only from a target column. The search starts at column 0
        // itself, so that column can be picked here when it shows an action.
        if (extended && picked && m_gamepadColumn >= kFirstTargetPick) {
            UnmarkPickedColumn();
            PickColumn(0, 1);
        }
        break;
    default:
        break;
    }
}
