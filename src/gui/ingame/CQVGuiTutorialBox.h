// The tutorial box: a message box that explains a game feature the first
// time the player meets it. Its messages come from a row of the rules'
// "tutorial" table ("Message0", "Message1", ... up to the first missing
// column, and an "Icon"), one OK each; it pauses the game while it is up
// and, when the last message is confirmed, unpauses it and carries out the
// command the tutorial interrupted. The in-game director owns the one box,
// gives it the command's context and adds it modally.
#pragma once

#include <cstdint>

#include "game/CGameObject.h"
#include "gui/ingame/CQVGuiMessageBox.h"

class CClientExoApp;
class CQVCCreature;

class CQVGuiTutorialBox : public CQVGuiMessageBox {
public:
    static constexpr std::uint8_t kNoRow = 255;
    // The next message's index stops here: the field is a byte.
    static constexpr std::uint8_t kLastMessageIndex = 255;
    static constexpr std::int32_t kPauseReason = 2;
    static constexpr std::uint32_t kNextStrRef = 38623;
    static constexpr std::uint32_t kLastStrRef = 1580;

    explicit CQVGuiTutorialBox(CQVGuiDirector* director);

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;
    // The talk table's text of the reference, tokens expanded.
    void SetMessageStrRef(std::uint32_t stringRef) override;

    // The row has a "Message0".
    static bool HasTutorial(std::int32_t row);
    // Shows the row's first message and takes the row's closing routine;
    // false, doing nothing more, when the row has none.
    bool Start(std::int32_t row);
    void SetContext(ObjectId first, ObjectId second, std::int32_t value);

    std::uint8_t GetRow() const { return m_row; }
    std::uint8_t GetNextMessage() const { return m_nextMessage; }
    ObjectId GetFirstObject() const { return m_first; }
    ObjectId GetSecondObject() const { return m_second; }
    std::int32_t GetValue() const { return m_value; }
    bool WasPaused() const { return m_wasPaused != 0; }

    // Closing routines, by row.
    void OnClosed(CQVGuiMessageBox& box, void* user);
    void OnClosedFeat(CQVGuiMessageBox& box, void* user);
    void OnClosedTalent(CQVGuiMessageBox& box, void* user);
    void OnClosedTalentAtLocation(CQVGuiMessageBox& box, void* user);
    void OnClosedItem(CQVGuiMessageBox& box, void* user);
    void OnClosedUnpause(CQVGuiMessageBox& box, void* user);
    void OnClosedCombatMode(CQVGuiMessageBox& box, void* user);
    void OnClosedLeaderStop(CQVGuiMessageBox& box, void* user);
    void OnClosedUse(CQVGuiMessageBox& box, void* user);
    void OnClosedAttack(CQVGuiMessageBox& box, void* user);
    void OnClosedMapReturn(CQVGuiMessageBox& box, void* user);

private:
    using ClosingRoutine = void (CQVGuiTutorialBox::*)(CQVGuiMessageBox&, void*);
    static ClosingRoutine RoutineOf(std::int32_t row);

    // The next message's reference, shown; 0 when the row has no more.
    std::uint32_t ShowNextMessage();
    // The unpause every closing routine starts with; the client, null
    // without one.
    CClientExoApp* Unpause();
    CQVCCreature* FirstCreature(CClientExoApp& client) const;
    CQVCCreature* SecondCreature(CClientExoApp& client) const;

    ObjectId m_first = kInvalidObjectId;
    ObjectId m_second = kInvalidObjectId;
    std::int32_t m_value = 0;
    std::int32_t m_wasPaused = 0;
    std::uint8_t m_row = kNoRow;
    std::uint8_t m_nextMessage = 0;
};
