// The heads-up display: the panel the in-game director shows over the game,
// with the party's portraits, the action columns, the target's box and the
// minimap. What the pointer asks of it: which of its controls belong to the
// target's box, and the actions the box offers for the target.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/CQVCCreatureStats.h"
#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "gui/CQVGuiPanel.h"
#include "gui/ingame/CQVGuiActionColumn.h"
#include "gui/ingame/CQVGuiTargetInfo.h"

class CQVCCreature;
class CQVGuiControl;
class CQVParty;

class CQVGuiMainInterface : public CQVGuiPanel {
public:
    // The touch action menu the expanders open (CQVGuiActionMenuIos.h).
    class CQVGuiActionMenuIos;

    // The target's box shows three columns of actions, each of a main
    // button, an icon and two expanders.
    static constexpr std::size_t kTargetColumns = 3;
    static constexpr std::size_t kControlsPerColumn = 4;
    // What a control is to the target's box (ClassifyTargetControl).
    static constexpr std::int32_t kNotTargetControl = 0;
    static constexpr std::int32_t kTargetNameControl = 1;
    static constexpr std::int32_t kTargetColumnControl = 2;

    explicit CQVGuiMainInterface(CQVGuiDirector* director);
    ~CQVGuiMainInterface() override;

    // The target's box first, then the display's own controls.
    CQVGuiControl* HitTest(std::int32_t x, std::int32_t y) override;
    void Draw(float timeStep) override;
    // The gamepad's events: the pick across the columns and running or
    // opening the picked one; the back key takes the last queued combat
    // action back.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // 1 for the target's name and health ("LBL_NAME", "LBL_NAMEBG",
    // "LBL_HEALTHBG", "PB_HEALTH"), 2 for any of the twelve target-column
    // controls, 0 for any other control and for none.
    std::int32_t ClassifyTargetControl(const CQVGuiControl* control) const;

    // The actions of a target column (0-2); empty past the columns.
    const std::vector<CQVCActionMenuEntry>& GetTargetActions(std::size_t column) const;
    // Rebuilds the action lists for the leader and the selected target,
    // and the columns and the target's box that show them.
    void UpdateActionLists();

    // ---- The action columns (CQVGuiMainInterface_Actions.cpp).
    // Binds own columns 0-5 and the target's box from the held layout and
    // makes the action menu; the constructor calls it between loading and
    // releasing the layout.
    void BindActionControls();
    // The area the target's box keeps inside.
    void SetTargetBounds(const CQVGuiExtent& bounds) { m_targetInfo.SetBounds(bounds); }
    // Per drawn frame: the refusal and the box's timers count down, the
    // columns' flashes advance; then the box is drawn over the display.
    void AdvanceActionTimers(float timeStep);
    void DrawTargetInfo(float timeStep);
    // Column c: own 0-3, target 4-6. Opening fills the menu with the
    // column's list and pauses the game; choosing entry j remembers it for
    // the column and runs it; closing resumes the game unless it was
    // paused before.
    void OpenActionMenu(std::int32_t column);
    void ChooseActionMenuEntry(std::int32_t column, std::int32_t entry);
    void CloseActionMenu();
    void LayoutActionMenuEntries(std::int32_t count);
    CQVGuiActionMenuIos* GetActionMenu() const { return m_actionMenuPanel.get(); }
    // The gamepad's pick across the seven columns: from the start column
    // in the direction (+1, -1), the first that shows an action; -1 none.
    void PickColumn(std::int32_t start, std::int32_t direction);
    void UnmarkPickedColumn();
    CQVGuiActionColumn& GetColumn(std::size_t column);
    CQVGuiTargetInfo& GetTargetInfo() { return m_targetInfo; }
    const CQVGuiTargetInfo& GetTargetInfo() const { return m_targetInfo; }
    // The controlled creature (member 0 of the party, else the player's).
    CQVCCreature* GetPartyLeader() const;
    // The message line's default text again, any timed one ended.
    void ResetHudMessage();
    // The column controls' handlers: the icon runs the column, a highlight
    // makes it current, the expanders and the wheel open the menu.
    void OnColumnIconAccept(CQVGuiControl* control);
    void OnColumnHighlight(CQVGuiControl* control);
    void OnColumnMenuRequest(CQVGuiControl* control);

    // What the columns, the box and the menu share.
    static constexpr std::int32_t kRefusedSound = 2;
    static constexpr std::int32_t kActionSound = 6;
    static constexpr std::int32_t kCycleSound = 7;
    static constexpr std::int32_t kActionPauseReason = 10;
    static constexpr std::int32_t kPickedColumns = 7;
    // "%s (%d)" with the count above 1, else the label.
    static CExoText FormatActionLabel(const CQVCActionMenuEntry& entry);
    // The remembered entry, else the first; null for an empty list.
    static const CQVCActionMenuEntry* FindShownEntry(const std::vector<CQVCActionMenuEntry>& list,
                                                     std::uint32_t remembered);
    // The entry after the remembered one (the second with none) becomes
    // remembered; false for a list of fewer than two.
    static bool CycleEntry(const std::vector<CQVCActionMenuEntry>& list, std::uint32_t& remembered);
    // Reasons 1-6 set their text, any reason the five seconds it shows.
    static void ApplyRefusal(const CQVCActionMenuEntry& entry, std::uint32_t& stringRef, float& seconds);
    // The text of refusal reason 1-6; 0 for any other.
    static std::uint32_t RefusalStrRefOf(std::uint32_t reason);

    // ---- What the keys ask of the display: the leader's own columns (0-5)
    // and the target's (0-2) run their remembered action, or the first, and
    // choose their next one; the last queued combat action is taken back;
    // the pop-ups and the message line.
    static constexpr std::size_t kOwnColumns = 6;
    static constexpr std::size_t kCycledOwnColumns = 4;
    static constexpr std::uint32_t kNoRememberedAction = 0xFFFFFFFFu;
    // The refusal texts of reasons 1-6 and how long one shows.
    static constexpr float kRefusalSeconds = 5.0f;
    // The message line's text until another is shown.
    static constexpr std::uint32_t kDefaultHudMessage = 48208;
    // The tutorial the undo of a queued action shows first.
    static constexpr std::int32_t kQueueTutorial = 32;
    // The help panel, the gamepad menu or the touch action menu is in the
    // GUI director.
    bool IsPopupOpen() const;
    bool IsActionMenuOpen() const { return m_actionMenuOpen; }
    void ExecuteColumnAction(std::int32_t column);
    void ExecuteTargetColumnAction(std::int32_t column);
    void CycleColumnAction(std::int32_t column);
    void CycleTargetColumnAction(std::int32_t column);
    // The tutorial of the queue shows first; when it does not, the leader's
    // last queued combat action goes, or with none its whole action queue.
    void RemoveLastQueuedAction();
    void SuppressCombatMessage() { m_combatMessageSuppressed = true; }
    void RestoreCombatMessage() { m_combatMessageSuppressed = false; }
    bool IsCombatMessageSuppressed() const { return m_combatMessageSuppressed; }
    std::vector<CQVCActionMenuEntry>& GetOwnActions(std::size_t column);
    std::vector<CQVCActionMenuEntry>& GetTargetActionList(std::size_t column);
    std::uint32_t GetRememberedAction(std::size_t column) const;
    // The choice of target column c for the current kind of target.
    std::uint32_t GetRememberedTargetAction(std::size_t column) const;
    std::int32_t GetCurrentColumn() const { return m_currentColumn; }
    std::int32_t GetGamepadColumn() const { return m_gamepadColumn; }
    std::uint32_t GetRefusalStrRef() const { return m_refusalStrRef; }
    float GetRefusalSeconds() const { return m_refusalSeconds; }

    // ---- What the game shows through the in-game director: the selected
    // target, the message line's text, the notices (types 0-8), the
    // floating texts over the world's objects, the minimap's refresh and
    // the pause indicator's place.
    void SetTarget(ObjectId id);
    ObjectId GetSelectedTarget() const { return m_selectedTarget; }
    void ShowHudMessage(std::uint32_t stringRef) { m_hudMessageStrRef = stringRef; }
    std::uint32_t GetHudMessageStrRef() const { return m_hudMessageStrRef; }
    static constexpr std::int32_t kNotificationTypes = 9;
    void ShowNotification(std::int32_t type);
    // Bit N for a notice of type N on show.
    std::uint16_t GetShownNotifications() const { return m_shownNotifications; }
    struct FloatingText {
        ObjectId object = kInvalidObjectId;
        CExoText text;
        Vector colour;
        float seconds = 0.0f;
    };
    void AddFloatyText(ObjectId object, const CExoText& text, const Vector& colour, float seconds);
    const std::vector<FloatingText>& GetFloatingTexts() const { return m_floatingTexts; }
    void RefreshMinimap() { ++m_minimapRefreshes; }
    std::int32_t GetMinimapRefreshes() const { return m_minimapRefreshes; }
    // The minimap's border label is visible.
    bool IsMinimapBorderVisible() const { return m_minimapBorderVisible; }
    void SetMinimapBorderVisible(bool visible) { m_minimapBorderVisible = visible; }
    // The pause panel's rectangle at the screen's top right, 3 pixels in
    // (on a screen wider than 1024, as on a 1024-wide one).
    void PlacePauseIndicator(std::int32_t& x, std::int32_t& y, std::int32_t width) const;
    // The client's party; null without the client.
    const CQVParty* GetParty() const;
    // How far the combat bar moves what lies under the display down while
    // it shows (none while it is hidden).
    std::uint8_t GetVerticalOffset() const { return m_combatBarShown ? m_combatBarOffset : 0; }

protected:
    std::array<CQVGuiActionColumn, kOwnColumns> m_columns;
    CQVGuiTargetInfo m_targetInfo;
    std::unique_ptr<CQVGuiActionMenuIos> m_actionMenuPanel;
    std::array<std::vector<CQVCActionMenuEntry>, kOwnColumns> m_ownActions;
    std::array<std::uint32_t, kOwnColumns> m_rememberedActions{kNoRememberedAction, kNoRememberedAction,
                                                               kNoRememberedAction, kNoRememberedAction,
                                                               kNoRememberedAction, kNoRememberedAction};
    std::int32_t m_gamepadColumn = -1;
    ObjectId m_lastLeaderId = kInvalidObjectId;
    // The pop-ups, null until the display makes them.
    CQVGuiPanel* m_helpPanel = nullptr;
    CQVGuiPanel* m_gamepadMenu = nullptr;
    CQVGuiPanel* m_actionMenu = nullptr;
    bool m_actionMenuOpen = false;
    bool m_combatMessageSuppressed = false;
    std::int32_t m_currentColumn = 0;
    std::uint32_t m_refusalStrRef = 0;
    float m_refusalSeconds = -1.0f;
    ObjectId m_selectedTarget = kInvalidObjectId;
    std::uint32_t m_hudMessageStrRef = kDefaultHudMessage;
    std::uint16_t m_shownNotifications = 0;
    std::vector<FloatingText> m_floatingTexts;
    std::int32_t m_minimapRefreshes = 0;
    bool m_minimapBorderVisible = true;
    bool m_combatBarShown = false;
    std::uint8_t m_combatBarOffset = 0;

private:
    // The list of column c (own 0-3, target 4-6); null past them.
    std::vector<CQVCActionMenuEntry>* MenuListOf(std::int32_t column);
    bool IsColumnEmpty(std::int32_t column);
    void MarkColumn(std::int32_t column, bool marked);
    // The picked column runs (or, for run false, opens its menu) when it is
    // marked and shows an action; false when nothing ran or opened.
    bool UsePickedColumn(bool run);
    void CancelFromGamepad();
};
