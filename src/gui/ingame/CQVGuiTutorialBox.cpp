/*
 * Steps through the messages of one tutorial table row, then resumes whatever the tutorial held
 * up. Start picks the row, shows its first message and registers a closing routine chosen by the
 * row number. Confirming input calls ShowNextMessage until it returns 0, and that last input goes
 * to the base message box. The closing routine first calls Unpause, then uses the two ids and the
 * value left by SetContext to continue the command.
 */
#include "gui/ingame/CQVGuiTutorialBox.h"

#include <cstdio>

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVCPlaceable.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiInGameMap.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "resources/C2DA.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

constexpr const char* kMessageFont = "fnt_d16x16";
constexpr std::int8_t kOpenSound = 15;
constexpr const char* kIconColumn = "Icon";
constexpr std::int32_t kMapPage = 6;

const C2DA* TutorialTable()
{
    return GetRulesTable(CQVRulesTableSet::Slot::tutorial);
}

// The row's "Message<index>" as a string reference; false when the cell is
// missing or empty.
bool ReadMessage(const C2DA& table, std::int32_t row, std::uint32_t index, std::int32_t& reference)
{
    // Indexes stay below 255, so the longest name, "Message254", needs 11 bytes with its
    // terminator.
    char column[16];
    std::snprintf(column, sizeof(column), "Message%u", index);
    return table.GetInt(row, CExoText(column), reference);
}

} // namespace

CQVGuiTutorialBox::CQVGuiTutorialBox(CQVGuiDirector* director) : CQVGuiMessageBox(director)
{
    GetMessageLabel().GetText().GetStyle().SetFontName(kMessageFont);
    SetOpenSound(kOpenSound);
}

bool CQVGuiTutorialBox::HasTutorial(std::int32_t row)
{
    const C2DA* const table = TutorialTable();
    std::int32_t reference = 0;
    return table != nullptr && row >= 0 && ReadMessage(*table, row, 0, reference);
}

bool CQVGuiTutorialBox::Start(std::int32_t row)
{
    // The row is kept in a byte in which 255 means no row, so 0 to 254 are accepted.
    if (row < 0 || row >= kNoRow)
        return false;
    m_row = static_cast<std::uint8_t>(row);
    m_nextMessage = 0;
    // ShowNextMessage reads m_row and m_nextMessage, so both are set before this call. The
    // callback is registered only once a message is up.
    if (ShowNextMessage() == 0)
        return false;
    SetCallback(this, RoutineOf(row), nullptr);
    return true;
}

// Start neither sets nor clears these values, so a caller has to set them for each command;
// otherwise the closing routine works with those of the command before. What they mean depends on
// the row.
void CQVGuiTutorialBox::SetContext(ObjectId first, ObjectId second, std::int32_t value)
{
    m_first = first;
    m_second = second;
    m_value = value;
}

void CQVGuiTutorialBox::SetMessageStrRef(std::uint32_t stringRef)
{
    SetMessageText(m_director != nullptr ? m_director->GetTalkTableText(stringRef) : CExoText());
}

// Looks one column ahead to choose the button's caption. With Message0 and Message1 present, the
// first call shows Message0 with kNextStrRef, the second shows Message1 with kLastStrRef, and the
// third finds no Message2 and returns 0.
std::uint32_t CQVGuiTutorialBox::ShowNextMessage()
{
    const C2DA* const table = TutorialTable();
    if (table == nullptr || m_row == kNoRow || m_nextMessage == kLastMessageIndex)
        return 0;
    std::int32_t reference = 0;
    const bool found = ReadMessage(*table, m_row, m_nextMessage, reference);
    ++m_nextMessage;
    if (!found)
        return 0;
    std::int32_t following = 0;
    // The limit is tested before the read, so the byte index stops at 255 and does not wrap back
    // to Message0.
    const bool more =
        m_nextMessage != kLastMessageIndex && ReadMessage(*table, m_row, m_nextMessage, following);
    SetOkButtonStrRef(more ? kNextStrRef : kLastStrRef);
    CExoText icon;
    // The icon names a picture: only a plain resource name is taken.
    if (table->GetString(m_row, CExoText(kIconColumn), icon) && !icon.IsEmpty() && CResName::IsPlainName(icon))
        SetIcon(CResName(icon));
    SetAllowCancel(false);
    SetMessageStrRef(static_cast<std::uint32_t>(reference));
    return static_cast<std::uint32_t>(reference);
}

void CQVGuiTutorialBox::OnActivate()
{
    CQVGuiMessageBox::OnActivate();
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (client == nullptr)
        return;
    // Remembers a pause that was already there, so that closing the box does not end a pause it
    // did not start.
    m_wasPaused = client->IsGamePaused() ? 1 : 0;
    if (m_wasPaused == 0)
        client->SetGamePaused(1, kPauseReason, 0);
}

void CQVGuiTutorialBox::HandleInputEvent(std::int32_t event, bool pressed)
{
    const bool advances = event == GuiEvent::kAccept || event == GuiEvent::kCancel ||
                          event == GuiEvent::kSecondAccept || event == GuiEvent::kBack ||
                          event == GuiEvent::kMessageOk;
    // The order of the tests matters: ShowNextMessage uses up a message, so it must not run for a
    // release or for an unrelated event. Cancel and back also move on to the next message.
    if (pressed && advances && ShowNextMessage() != 0)
        return;
    CQVGuiMessageBox::HandleInputEvent(event, pressed);
}

// Rows without a case of their own just unpause the game. A new row that interrupts a command
// needs a case here and a routine that reads the context.
CQVGuiTutorialBox::ClosingRoutine CQVGuiTutorialBox::RoutineOf(std::int32_t row)
{
    switch (row) {
    case 0:
        return &CQVGuiTutorialBox::OnClosedFeat;
    case 1:
        return &CQVGuiTutorialBox::OnClosedTalent;
    case 2:
        return &CQVGuiTutorialBox::OnClosedTalentAtLocation;
    case 3:
    case 4:
        return &CQVGuiTutorialBox::OnClosedItem;
    case 29:
    case 30:
        return &CQVGuiTutorialBox::OnClosedUnpause;
    case 31:
        return &CQVGuiTutorialBox::OnClosedCombatMode;
    case 32:
        return &CQVGuiTutorialBox::OnClosedLeaderStop;
    case 33:
        return &CQVGuiTutorialBox::OnClosedUse;
    case 34:
        return &CQVGuiTutorialBox::OnClosedAttack;
    case 39:
        return &CQVGuiTutorialBox::OnClosedMapReturn;
    default:
        return &CQVGuiTutorialBox::OnClosed;
    }
}

// Lifts the pause only if OnActivate set it, and hands back the client so that a closing routine
// can go on with one null check.
CClientExoApp* CQVGuiTutorialBox::Unpause()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (client != nullptr && m_wasPaused == 0)
        client->SetGamePaused(0, kPauseReason, 0);
    m_wasPaused = 0;
    return client;
}

CQVCCreature* CQVGuiTutorialBox::FirstCreature(CClientExoApp& client) const
{
    return client.GetCreatureById(m_first);
}

CQVCCreature* CQVGuiTutorialBox::SecondCreature(CClientExoApp& client) const
{
    return client.GetCreatureById(m_second);
}

void CQVGuiTutorialBox::OnClosed(CQVGuiMessageBox&, void*)
{
    Unpause();
}

void CQVGuiTutorialBox::OnClosedUnpause(CQVGuiMessageBox&, void*)
{
    Unpause();
}

void CQVGuiTutorialBox::OnClosedFeat(CQVGuiMessageBox&, void*)
{
    CClientExoApp* const client = Unpause();
    if (CQVCCreature* const first = client != nullptr ? FirstCreature(*client) : nullptr)
        first->ContinueFeatUse(*client, m_value, first);
}

void CQVGuiTutorialBox::OnClosedTalent(CQVGuiMessageBox&, void*)
{
    CClientExoApp* const client = Unpause();
    if (CQVCCreature* const first = client != nullptr ? FirstCreature(*client) : nullptr)
        first->ContinueTalentUse(*client, m_value, SecondCreature(*client));
}

void CQVGuiTutorialBox::OnClosedTalentAtLocation(CQVGuiMessageBox&, void*)
{
    // The game is unpaused before the command continues, as in the other closing routines.
    CClientExoApp* const client = Unpause();
    if (CQVCCreature* const first = client != nullptr ? FirstCreature(*client) : nullptr)
        first->ContinueTalentAtLocation(*client, static_cast<std::int32_t>(m_second), 0, kInvalidObjectId,
                                        first->GetPosition());
}

void CQVGuiTutorialBox::OnClosedItem(CQVGuiMessageBox&, void*)
{
    CClientExoApp* const client = Unpause();
    if (CQVCCreature* const first = client != nullptr ? FirstCreature(*client) : nullptr)
        first->ContinueItemUse(*client, m_value, first->GetId(), Vector{}, m_second);
}

void CQVGuiTutorialBox::OnClosedCombatMode(CQVGuiMessageBox&, void*)
{
    if (CClientExoApp* const client = Unpause())
        client->EnterCombatMode();
}

void CQVGuiTutorialBox::OnClosedLeaderStop(CQVGuiMessageBox&, void*)
{
    CClientExoApp* const client = Unpause();
    CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    if (CQVGuiMainInterface* const hud = inGame != nullptr ? inGame->GetMainInterfacePanel() : nullptr)
        hud->CancelLeaderActions(0);
}

void CQVGuiTutorialBox::OnClosedUse(CQVGuiMessageBox&, void*)
{
    CClientExoApp* const client = Unpause();
    CQVCCreature* const first = client != nullptr ? FirstCreature(*client) : nullptr;
    if (first == nullptr)
        return;
    // m_value tells which kind of object m_second names: nonzero for a door, 0 for a placeable. If
    // the object is gone by now, nothing happens.
    if (m_value != 0) {
        if (CQVCDoor* const door = client->GetDoorById(m_second))
            door->ContinueUse(*client, first);
    } else if (CQVCPlaceable* const placeable = client->GetPlaceableById(m_second)) {
        placeable->ContinueUse(*client, first);
    }
}

void CQVGuiTutorialBox::OnClosedAttack(CQVGuiMessageBox&, void*)
{
    CClientExoApp* const client = Unpause();
    CQVCCreature* const first = client != nullptr ? FirstCreature(*client) : nullptr;
    CQVCCreature* const second = client != nullptr ? SecondCreature(*client) : nullptr;
    if (first != nullptr && second != nullptr)
        second->ContinueAttack(*client, first);
}

void CQVGuiTutorialBox::OnClosedMapReturn(CQVGuiMessageBox&, void*)
{
    CClientExoApp* const client = Unpause();
    CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    // The cast is unchecked, so kMapPage must stay the index of the map page.
    if (auto* const map = inGame != nullptr ? static_cast<CQVGuiInGameMap*>(inGame->GetMenuPage(kMapPage)) : nullptr)
        map->ConfirmReturn();
}
