// The party-selection panel: which of the nine companions (the party
// state's NPC slots 0-8) go with the player's character, two at most. One
// entry per slot shows its portrait; the entry under the cursor shows its
// large portrait, name and level; LBL_COUNT the picks still open. Done
// carries the choice out on the server's party state and creatures in the
// same frame: companions dropped leave the party and the area, new ones are
// spawned at their formation places beside the player's character.
//
// The in-game director makes it once, keeps it and sets it up each time it
// shows it: from the map (no exit script, nothing forced, cancel allowed)
// or from a script (an exit script run once the choice is made, up to two
// forced members, no cancel).
#pragma once

#include <array>
#include <cstdint>

#include "exobase/CExoText.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/CQVGuiRadioButton.h"

class CQVGuiMessageBox;

// An entry: a radio button with the slot's two labels and its state.
class CQVGuiPartySelectionButton : public CQVGuiRadioButton {
public:
    // Flags byte.
    static constexpr std::uint8_t kToggleable = 0x01;
    static constexpr std::uint8_t kKeep = 0x02;
    static constexpr std::uint8_t kForced = 0x04;

    std::int32_t selected = 0;
    CQVGuiLabel notAvailable;
    CQVGuiLabel portrait;
    std::uint8_t entryFlags = 0;
    // The companion's place in the client's formation; -1 outside it.
    std::int32_t partyPosition = -1;
    std::int32_t slot = 0;

    bool Has(std::uint8_t flag) const { return (entryFlags & flag) != 0; }
    void Set(std::uint8_t flag, bool on)
    {
        entryFlags = static_cast<std::uint8_t>(on ? (entryFlags | flag) : (entryFlags & ~flag));
    }
};

class CQVGuiPartySelection : public CQVGuiPanel {
public:
    static constexpr std::int32_t kSlotCount = 9;
    static constexpr std::int32_t kMaxPicks = 2;
    // Input modes given back as the panel closes.
    static constexpr std::int32_t kRestoreFromScript = 0;
    static constexpr std::int32_t kRestoreFromMap = 2;
    static constexpr std::int32_t kTutorial = 41;
    // Talk-table strings.
    static constexpr std::uint32_t kAddStrRef = 38455;
    static constexpr std::uint32_t kRemoveStrRef = 38456;
    static constexpr std::uint32_t kLevelStrRef = 32154;
    static constexpr std::uint32_t kNotSelectableStrRef = 42376;
    static constexpr std::uint32_t kForcedStrRef = 42406;
    static constexpr std::uint32_t kNoCancelStrRef = 42405;
    static constexpr std::uint32_t kFullChoiceStrRef = 38328;
    static constexpr std::uint32_t kShortChoiceStrRef = 38329;
    // The alpha of the portrait of a slot the player may not toggle.
    static constexpr float kFadedAlpha = 0.25f;

    // Loads "partyselection" and binds every control.
    explicit CQVGuiPartySelection(CQVGuiDirector* director);
    ~CQVGuiPartySelection() override;

    // How the director opens it: the exit script (a name that is no plain
    // resource name is dropped with a warning), whether a script asked, the
    // two forced slots (-1 none) and the input mode to give back (0 from a
    // script, else 2).
    struct Request {
        CExoText script;
        std::int32_t fromScript = 0;
        std::int32_t first = -1;
        std::int32_t second = -1;
        std::int32_t mode = kRestoreFromMap;
    };
    void Setup(const Request& request);
    const Request& GetRequest() const { return m_request; }
    // Each slot 0-8 becomes a forced member; other values are ignored.
    void SetForcedMembers(std::int32_t first, std::int32_t second);

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;
    void OnDeactivate() override;

    void OnToggleMember(CQVGuiControl* control);
    void OnMemberHighlighted(CQVGuiControl* control);
    void OnMemberUnhighlighted(CQVGuiControl* control);
    void OnDone(CQVGuiControl* control);
    void OnConfirmClosed(CQVGuiMessageBox& box, void* user);
    // Carries the choice out and closes the panel.
    void ApplySelection();
    void UpdateAcceptButton(bool adding);

    CQVGuiPartySelectionButton& GetEntry(std::int32_t slot) { return m_entries[static_cast<std::size_t>(slot)]; }
    CQVGuiButton& GetDoneButton() { return m_done; }
    CQVGuiButton& GetBackButton() { return m_back; }
    CQVGuiButton& GetAcceptButton() { return m_accept; }
    CQVGuiLabel& GetCountLabel() { return m_count; }
    CQVGuiLabel& GetNameLabel() { return m_name; }
    CQVGuiLabel& GetLevelLabel() { return m_level; }
    CQVGuiLabel& GetLargePortrait() { return m_largePortrait; }
    const CExoText& GetExitScript() const { return m_exitScript; }
    std::int32_t GetPickedCount() const { return m_picked; }
    CQVGuiPartySelectionButton* GetCurrentEntry() const { return m_current; }

private:
    CQVGuiPartySelectionButton* EntryOf(CQVGuiControl* control);
    void SetEntryLook(CQVGuiPartySelectionButton& entry, bool selected);
    void RefreshCount();
    // The shared message box with the string, OK only or OK and Cancel.
    void ShowMessage(std::uint32_t stringRef, bool allowCancel, bool confirm);
    void LeaveCompanions();
    void JoinCompanions();

    CExoText m_exitScript;
    Request m_request;
    std::array<CQVGuiPartySelectionButton, kSlotCount> m_entries;
    CQVGuiLabel m_count;
    CQVGuiLabel m_name;
    CQVGuiLabel m_level;
    CQVGuiLabel m_largePortrait;
    CQVGuiLabel m_title;
    CQVGuiLabel m_available;
    CQVGuiLabel m_bevelLeft;
    CQVGuiLabel m_bevelRight;
    CQVGuiLabel m_bevelMiddle;
    CQVGuiButton m_done;
    CQVGuiButton m_back;
    CQVGuiButton m_accept;
    std::int32_t m_picked = 0;
    std::int32_t m_restoreMode = kRestoreFromMap;
    std::int32_t m_forced = 0;
    std::int32_t m_scriptMode = 0;
    CQVGuiPartySelectionButton* m_current = nullptr;
};
