// The equipment page of the in-game menu (page 0): nine slot buttons around
// the shown party member's portrait, the items that fit the focused slot,
// the highlighted item's description and the member's attack, damage,
// defence and vitality. Accepting a slot button selects among its items:
// each highlighted item goes on at once (the try-on) so that the figures
// show it, the equip button keeps it and the back button puts back what the
// slot held before. Portrait buttons switch to another member. The in-game
// director makes it with the in-game panels and owns it; it changes the
// server creature directly and sends no message.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/CGameObject.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"
#include "gui/hud/IosFloatingButtonIcon.h"
#include "gui/ingame/PartyPortraitButtons.h"

class CQVCCreature;
class CQVGuiInGameItemEntry;
class CQVSCreature;
class CQVSItem;

class CQVGuiInGameEquip : public CQVGuiPanel {
public:
    // One row of the slot table: the inventory's slot bit, the tag suffix of
    // its button and icon label, the empty icon's base name and the slot's
    // name, a tinnik's own.
    struct Slot {
        std::uint32_t bit;
        const char* suffix;
        const char* emptyIcon;
        std::uint32_t name;
        std::uint32_t tinnikName;
    };
    static constexpr std::size_t kSlotCount = 9;
    static const std::array<Slot, kSlotCount> kSlots;
    static constexpr std::size_t kLeftHandIndex = 0;
    static constexpr std::size_t kRightHandIndex = 1;
    static constexpr std::size_t kBodyIndex = 5;
    static constexpr std::uint8_t kShownLeader = PartyMemberSwitcher::kShownLeader;
    static constexpr std::int64_t kMemberPlayer = PartyMemberSwitcher::kMemberPlayer;
    static constexpr std::int64_t kMemberNone = PartyMemberSwitcher::kMemberNone;
    static constexpr std::int32_t kNpcSlots = PartyMemberSwitcher::kNpcSlots;

    // Refusals and captions.
    static constexpr std::uint32_t kArmourInCombatStrRef = 1506;
    static constexpr std::uint32_t kBackInSelectionStrRef = 1581;
    static constexpr std::uint32_t kBackStrRef = 1582;
    static constexpr std::uint32_t kNoDescriptionStrRef = 32172;
    static constexpr std::uint32_t kSelectTitleStrRef = 38154;
    static constexpr std::uint32_t kCannotEquipStrRef = 38450;
    static constexpr std::uint32_t kDoesNotPairStrRef = 42271;
    static constexpr std::uint32_t kLeftHandBlockedStrRef = 42344;
    static constexpr std::uint32_t kNothingFitsStrRef = 42345;
    static constexpr std::uint32_t kAreaForbidsStrRef = 42346;
    static constexpr std::uint32_t kChangeHelpStrRef = 38693;
    static constexpr std::int32_t kNextLeaderAction = 206;
    static constexpr std::int32_t kEquipTutorial = 11;
    // The racial types of TinnikOrHuman: 1 humans only, 2 tinniks only.
    static constexpr std::uint16_t kTinnikRace = 5;
    static constexpr std::uint16_t kHumanRace = 6;

    explicit CQVGuiInGameEquip(CQVGuiDirector* director);
    ~CQVGuiInGameEquip() override;

    void Draw(float timeStep) override;
    void Update(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;
    void OnDeactivate() override;

    // The member whose equipment the page shows (figures, slots, portrait).
    void SetCreature(CQVCCreature* creature);
    CQVCCreature* GetCreature() const { return m_creature; }
    // The highlighted item's description: LB_DESC's only row.
    void SetDescription(const CExoText& text);
    // The reason the highlighted item can't go on, in place of the figures.
    void ShowCannotEquip(bool show, std::uint32_t stringRef);

    // What the tests and the program read of the page.
    bool IsSelecting() const { return m_selecting; }
    std::uint32_t GetCurrentSlot() const { return m_currentSlot; }
    std::uint32_t GetPendingSlot() const { return m_pendingSlot; }
    std::uint8_t GetShownMember() const { return m_switcher.GetShown(); }
    // The party slot (0-8) of the member whose equipment the page shows; -1
    // while it shows the player's own creature.
    std::int32_t GetPartySlot() const { return GetShownMember() == kShownLeader ? -1 : GetShownMember(); }
    // A slot past 8 shows the player's own creature.
    void SetPartySlot(std::int32_t slot)
    {
        m_switcher.SetShown(slot >= 0 && slot < kNpcSlots ? static_cast<std::uint8_t>(slot) : kShownLeader);
    }
    CQVGuiButton& GetSlotButton(std::size_t index) { return m_slotButtons[index]; }
    CQVGuiLabel& GetSlotLabel(std::size_t index) { return m_slotLabels[index]; }
    CQVGuiListBox& GetItemList() { return m_items; }
    CQVGuiListBox& GetDescriptionList() { return m_description; }
    const CQVGuiLabel& GetDescriptionLabel() const { return m_descriptionLabel; }
    // LBL_ATKL, LBL_TOHITL, LBL_ATKR, LBL_TOHITR, LBL_DEF, LBL_VITALITY.
    enum Figure { kAttackLeft, kToHitLeft, kAttackRight, kToHitRight, kDefence, kVitality, kFigureCount };
    CQVGuiLabel& GetFigure(Figure figure) { return m_figures[figure]; }
    CQVGuiLabel& GetCannotEquipLabel() { return m_cantEquip; }
    CQVGuiLabel& GetSlotNameLabel() { return m_slotName; }
    CQVGuiLabel& GetSelectTitle() { return m_selectTitle; }
    CQVGuiLabel& GetPortrait() { return m_portrait; }
    CQVGuiButton& GetEquipButton() { return m_equip; }
    CQVGuiButton& GetBackButton() { return m_back; }
    CQVGuiButton& GetChangeButton(std::size_t which) { return which == 0 ? m_change1 : m_change2; }
    CQVGuiButton& GetArrowButton(bool right) { return right ? m_charRight : m_charLeft; }
    const IosFloatingButtonIcon& GetLeaderGlyph() const { return m_leaderGlyph; }
    // A copy of an item that leaves the page's reach: never in the server's
    // object table, a repository or the module's tags.
    static std::unique_ptr<CQVSItem> CopyServerItem(ObjectId id);

private:
    // The slots name client items, the rows client or server items: one
    // item either way.
    static bool IsSameItem(ObjectId first, ObjectId second)
    {
        return (first & ~kClientObjectIdBit) == (second & ~kClientObjectIdBit);
    }

    // ---- Slots and the item list (CQVGuiInGameEquip_Items.cpp).
    std::size_t IndexOfSlot(std::uint32_t bit) const;
    std::size_t IndexOfSlotButton(const CQVGuiControl* control) const;
    CQVSCreature* GetServerCreature() const;
    // The server item in the shown creature's slot; null when empty.
    CQVSItem* GetEquippedServerItem(std::uint32_t slot) const;
    ObjectId GetEquippedItemId(std::uint32_t slot) const;
    CQVGuiInGameItemEntry& FetchEntry(std::size_t row);
    void RebuildItemList(std::size_t slotIndex);
    // The list for the focused slot button, when a slot button is focused.
    void RebuildListForFocus();
    std::uint8_t RowUsability(CQVSCreature& creature, CQVSItem& item) const;
    void OnSlotHighlighted(CQVGuiControl* control);
    void OnSlotAccepted(CQVGuiControl* control);
    void SetSelectionMode(bool on);
    void EnterItemSelection();
    void LeaveItemSelection();
    void OnTryOn(CQVGuiControl* control);
    void OnCommit(CQVGuiControl* control);
    void Revert();
    void ForgetHeldItems();
    void ShowItemDescription(ObjectId item);
    // An item that is gone: the first repository item stackable with its
    // copy.
    CQVSItem* FindStandIn(const CQVSItem* copy) const;
    void EquipLiveOrStandIn(ObjectId item, const CQVSItem* copy, std::uint32_t slot, bool clear);
    void EquipNow(ObjectId item, std::uint32_t slot, bool clear);
    void UnequipNow(ObjectId item, bool clear);
    void ClearActions(CQVSCreature& creature) const;
    void ResumeAttack(CQVSCreature& creature) const;

    // ---- The figures (CQVGuiInGameEquip_Statistics.cpp).
    void RefreshStatistics();
    void ShowHandFigures(CQVSCreature& creature, CQVSItem& weapon, std::int32_t hand, Figure attack, Figure toHit);
    void ShowUnarmedFigures(CQVSCreature& creature);
    void ShowPendingChange();
    CResName EmptySlotIcon(std::size_t index) const;
    bool IsTinnik() const;
    void SetSlotIcon(std::size_t index, const CResName& icon, float alpha);

    // ---- Party-member switching (CQVGuiInGameEquip_Party.cpp).
    void ShowLeader();
    void OnChangePressed(CQVGuiControl* control);
    void OnArrowLeft(CQVGuiControl* control);
    void OnArrowRight(CQVGuiControl* control);
    void SwitchToNextMember();
    void AfterMemberSwitch();

    std::array<CQVGuiButton, kSlotCount> m_slotButtons;
    std::array<CQVGuiLabel, kSlotCount> m_slotLabels;
    CQVGuiListBox m_items;
    CQVGuiListBox m_description;
    CQVGuiLabel m_portrait;
    CQVGuiLabel m_portraitFrame;
    CQVGuiLabel m_textBar;
    CQVGuiLabel m_slotName;
    CQVGuiLabel m_title;
    CQVGuiLabel m_selectTitle;
    std::array<CQVGuiLabel, kFigureCount> m_figures;
    std::array<CQVGuiLabel, 4> m_captions;
    CQVGuiLabel m_cantEquip;
    CQVGuiButton m_equip;
    CQVGuiButton m_back;
    CQVGuiButton m_change1;
    CQVGuiButton m_change2;
    CQVGuiButton m_charLeft;
    CQVGuiButton m_charRight;
    CQVGuiLabel m_descriptionLabel;
    IosFloatingButtonIcon m_leaderGlyph;
    PartyMemberSwitcher m_switcher{*this, m_change1, m_change2, m_charLeft, m_charRight, m_leaderGlyph};

    CQVCCreature* m_creature = nullptr;
    std::vector<std::unique_ptr<CQVGuiInGameItemEntry>> m_entries;
    std::vector<CQVGuiControl*> m_rows;
    std::array<ObjectId, kSlotCount> m_slotItemIds;
    CQVGuiControl* m_pressedSlotButton = nullptr;
    std::uint32_t m_currentSlot = 0;
    bool m_selecting = false;
    std::uint32_t m_pendingSlot = 0;
    ObjectId m_pendingItem = kInvalidObjectId;
    ObjectId m_heldItem = kInvalidObjectId;
    bool m_heldSaved = false;
    std::unique_ptr<CQVSItem> m_heldCopy;
    ObjectId m_displacedItem = kInvalidObjectId;
    std::unique_ptr<CQVSItem> m_displacedCopy;
    std::int32_t m_focusCountdown = 0;
};
