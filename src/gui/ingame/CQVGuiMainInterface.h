// The heads-up display: the panel the in-game director shows over the game,
// with the party's portraits, the action columns, the target's box and the
// minimap. What the pointer asks of it: which of its controls belong to the
// target's box, and the actions the box offers for the target.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/CQVCCreatureStats.h"
#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiControl;
class CQVParty;

class CQVGuiMainInterface : public CQVGuiPanel {
public:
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

    // 1 for the target's name and health ("LBL_NAME", "LBL_NAMEBG",
    // "LBL_HEALTHBG", "PB_HEALTH"), 2 for any of the twelve target-column
    // controls, 0 for any other control and for none.
    std::int32_t ClassifyTargetControl(const CQVGuiControl* control) const;

    // The actions of a target column (0-2); empty past the columns.
    const std::vector<CQVCActionMenuEntry>& GetTargetActions(std::size_t column) const;
    // Rebuilds the action lists for the leader and the selected target.
    void UpdateActionLists();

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
    std::uint32_t GetRememberedTargetAction(std::size_t column) const;
    std::int32_t GetCurrentColumn() const { return m_currentColumn; }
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
    // The target box's controls, as its layout binds them (null while
    // unbound).
    std::array<CQVGuiControl*, 4> m_targetNameControls{};
    std::array<CQVGuiControl*, kTargetColumns * kControlsPerColumn> m_targetColumnControls{};
    std::array<std::vector<CQVCActionMenuEntry>, kTargetColumns> m_targetActions;
    std::array<std::vector<CQVCActionMenuEntry>, kOwnColumns> m_ownActions;
    std::array<std::uint32_t, kOwnColumns> m_rememberedActions{kNoRememberedAction, kNoRememberedAction,
                                                               kNoRememberedAction, kNoRememberedAction,
                                                               kNoRememberedAction, kNoRememberedAction};
    std::array<std::uint32_t, kTargetColumns> m_rememberedTargetActions{kNoRememberedAction, kNoRememberedAction,
                                                                        kNoRememberedAction};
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
    // The steps one column's run takes on its list and remembered action.
    void ExecuteAction(std::vector<CQVCActionMenuEntry>& list, std::uint32_t remembered);
    void CycleAction(std::vector<CQVCActionMenuEntry>& list, std::uint32_t& remembered);
};
