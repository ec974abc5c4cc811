// The inventory page of the in-game menu (page 1): the party's items, worn
// ones first, narrowed by a filter the in-game director keeps; the
// description of the highlighted one; the party's credits and the leader's
// portrait, defence and vitality; and a Use button that has the player's
// creature use an item on itself. The in-game director makes it with the
// in-game panels and owns it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/CGameObject.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"
#include "gui/hud/IosFloatingButtonIcon.h"

class CQVCCreature;
class CQVGuiInGameItemEntry;
class CQVSCreature;
class CQVSItem;

class CQVGuiInGameInventory : public CQVGuiPanel {
public:
    // Talk-table strings.
    static constexpr std::uint32_t kTitleStrRef = 32171;
    static constexpr std::uint32_t kNextFilterStrRef = 42359;
    static constexpr std::uint32_t kFullVitalityStrRef = 42499;
    static constexpr std::uint32_t kPartyFullVitalityStrRef = 48494;
    static constexpr std::uint32_t kUseDelayStrRef = 42409;
    static constexpr std::uint32_t kEquippableStrRef = 42485;
    static constexpr std::uint32_t kNotUsableStrRef = 42486;
    static constexpr std::uint32_t kChangeHelpStrRef = 38693;
    // The filters' names, 0 to 5: everything, new, plot, equippable, the
    // rest, usable.
    static constexpr std::uint32_t kFilterNames[] = {41822, 42165, 41818, 41821, 41819, 41820};
    // State bits.
    static constexpr std::uint8_t kRebuild = 1u << 0;
    static constexpr std::uint8_t kRestoreScroll = 1u << 1;
    static constexpr std::uint8_t kHighlightedUsable = 1u << 2;
    // Use button caption colours.
    static const Vector kUseNormalColour;
    static const Vector kUseDimColour;
    static const Vector kUseEmptyBorderColour;

    explicit CQVGuiInGameInventory(CQVGuiDirector* director);
    ~CQVGuiInGameInventory() override;

    // The list rebuilt when asked, the leader's figures, the Use caption's
    // colour, then the panel.
    void Draw(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;
    // The pool goes and the new items whose descriptions were shown lose
    // their new marks.
    void OnDeactivate() override;

    // Whether the item passes the filter for the creature (its client copy
    // for filter 5).
    static bool PassesFilter(CQVSItem& item, std::int32_t filter, CQVCCreature* shown);
    // The next filter, 0 after 5.
    void NextFilter();
    void RebuildItemList();

    CQVGuiListBox& GetItemList() { return m_items; }
    CQVGuiListBox& GetDescriptionList() { return m_descriptionList; }
    CQVGuiLabel& GetDescription() { return m_description; }
    CQVGuiLabel& GetTitle() { return m_title; }
    CQVGuiLabel& GetCredits() { return m_creditsValue; }
    CQVGuiLabel& GetVitality() { return m_vitality; }
    CQVGuiLabel& GetDefence() { return m_defence; }
    CQVGuiButton& GetUseButton() { return m_use; }
    CQVGuiButton& GetFilterButton() { return m_filter; }
    CQVGuiButton& GetExitButton() { return m_exit; }
    // The portraits of party members 1 and 2: a press hands the lead on by
    // one or two members.
    CQVGuiButton& GetChangeButton(std::size_t which) { return which == 0 ? m_change1 : m_change2; }
    IosFloatingButtonIcon& GetChangeGlyph() { return m_changeGlyph; }
    std::uint8_t GetStateFlags() const { return m_state; }
    const std::vector<ObjectId>& GetSeenNewItems() const { return m_seen; }

private:
    struct Row {
        std::unique_ptr<CQVGuiInGameItemEntry> entry;
        // The refusal its accept shows; 0 when it uses the item.
        std::uint32_t refusal = 0;
    };

    void RefreshCaptions();
    // The change buttons and the Y glyph follow the client party.
    void RefreshChangeButtons();
    // The client hands the lead on; when it changed, the list is rebuilt at
    // the next draw for the new leader and the portraits follow. False
    // when the lead stayed.
    bool StepLeader(std::int32_t steps);
    void OnChangeButton(CQVGuiControl* control);
    void RefreshCharacter();
    void AddRow(CQVSItem& item, bool equipped, std::int32_t row, std::vector<CQVGuiControl*>& rows);
    // The refusal of the item for the shown creature, 0 when it is used.
    std::uint32_t RefusalFor(CQVSItem& item) const;
    void ShowRefusal(std::uint32_t stringRef);
    void OnEntryHighlighted(CQVGuiControl* control);
    void OnEntryAccepted(CQVGuiControl* control);
    void UseSelectedItem();
    void OnExitButton(CQVGuiControl* control);
    void OnUseButton(CQVGuiControl* control);
    void OnFilterButton(CQVGuiControl* control);
    void CloseMenu();
    CQVCCreature* ShownCreature() const;
    CQVSCreature* ShownServerCreature() const;
    CExoText TalkText(std::uint32_t stringRef) const;

    CQVGuiListBox m_items;
    CQVGuiListBox m_descriptionList;
    CQVGuiLabel m_title;
    CQVGuiLabel m_credits;
    CQVGuiLabel m_creditsValue;
    CQVGuiLabel m_statsBackground;
    CQVGuiLabel m_portraitBackground;
    CQVGuiLabel m_portrait;
    CQVGuiLabel m_vitality;
    CQVGuiLabel m_defence;
    CQVGuiButton m_exit;
    CQVGuiButton m_use;
    CQVGuiButton m_filter;
    CQVGuiButton m_change1;
    CQVGuiButton m_change2;
    CQVGuiLabel m_description;
    // The Y button's glyph by the first change button, while the party has
    // more than one member.
    IosFloatingButtonIcon m_changeGlyph;
    std::vector<Row> m_pool;
    std::vector<ObjectId> m_seen;
    ObjectId m_lastUsed = kInvalidObjectId;
    std::int32_t m_savedFirstRow = 0;
    std::int32_t m_savedSelection = 0;
    std::uint8_t m_shownMember = 255;
    std::uint8_t m_state = 0;
};
