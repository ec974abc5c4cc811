// The upgrade workbench: the third upgrade screen, on which the player fits
// upgrades into one item (a glowblade, a ranged or melee weapon, armour) and
// takes them out. An upgrade is a property of the item that counts only
// while its bit of the item's Upgrades mask is set: fitting one sets the bit
// and consumes an upgrade item (tagged with the row's template) from the
// party's inventory, removing it clears the bit and gives the upgrade item
// back. Assemble keeps the result; Back undoes everything since the bench
// opened. A glowblade's slots are crystals chosen from a list; a new colour
// crystal rebuilds the blade from that crystal's template. The item turns in
// a 3D view (CQVGuiUpgrade_ItemView.cpp). The item choice
// (CQVGuiUpgradeItemSelect) owns the bench, gives it the item and takes the
// item back as the bench closes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "gui/CQVGui3DSceneView.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class C2DA;
class CQVGuiMessageBox;
class CQVGuiUpgradeItemSelect;
class CQVSItem;
class CQVUpgradeItemEntry;

class CQVGuiUpgrade : public CQVGuiPanel {
public:
    static constexpr std::int32_t kSlotCount = 4;
    static constexpr std::uint8_t kNoRow = 255;
    // The Upgrades mask has one bit per row of "upgrade": rows from this
    // one on fit no slot.
    static constexpr std::int32_t kMaskBits = 32;
    // Talk-table strings.
    static constexpr std::uint32_t kUpgradesStrRef = 42026;
    static constexpr std::uint32_t kNoLongerUsableStrRef = 42489;
    static constexpr std::uint32_t kNoDescriptionStrRef = 32172;
    static constexpr std::int8_t kAssembleClickSound = 16;
    static constexpr const char* kCrystalTable = "upcrystals";
    // The item view's stage and room.
    static constexpr const char* kStageModel = "upgitem_light";
    static constexpr const char* kRoomModel = "gui3D_room";
    static constexpr float kFieldOfView = 22.726f;
    // Degrees a second an unhooked item turns about the vertical axis.
    static constexpr float kTurnRate = -70.0f;
    // The "Appearance" row armour models are named by.
    static constexpr std::int32_t kArmourAppearanceRow = 137;

    // What fits slot s of a category: the UpgradeType (-1 none), the empty
    // slot's icon and the slot's name.
    struct SlotKind {
        std::int32_t upgradeType;
        const char* emptyIcon;
        std::uint32_t nameStrRef;
    };
    static const SlotKind& GetSlotKind(std::uint8_t category, std::int32_t slot);

    CQVGuiUpgrade(CQVGuiDirector* director, CQVGuiUpgradeItemSelect* owner);
    ~CQVGuiUpgrade() override;

    void Draw(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;
    void OnDeactivate() override;

    // Set by the owner before it adds the bench.
    void SetItem(std::uint8_t category, CQVSItem* item);
    bool HoldsItem() const { return m_item != kInvalidObjectId; }
    // The panels go without the bench closing (the game ended or another
    // was loaded): the item goes back as Back gives it.
    void GiveBackOnTeardown();

    // The armour's model and texture: the "Appearance" row's ModelX and
    // TEXX cells by the base item's BodyVar, the texture with the item's
    // texture variation ("%02d"), falling back to variation 01 when no
    // picture of that name exists.
    static void GetArmorModelNames(const CQVSItem& item, CExoText& model, CExoText& texture);

    std::uint8_t GetCategory() const { return m_category; }
    CQVSItem* GetItem() const;
    CQVSItem* GetSnapshot() const;
    CQVSItem* GetSlotItem(std::int32_t slot) const;
    std::uint8_t GetSlotRow(std::int32_t slot) const { return m_slotRows[static_cast<std::size_t>(slot)]; }
    const CExoText& GetSlotTemplate(std::int32_t slot) const { return m_slotTemplates[static_cast<std::size_t>(slot)]; }
    const std::vector<ObjectId>& GetFittedUpgrades() const { return m_fitted; }
    const std::vector<ObjectId>& GetReturnedUpgrades() const { return m_returned; }
    bool IsListMode() const { return m_listMode; }
    // The slot button of slot s in the category's layout; null for a slot
    // the category does not use.
    CQVGuiButton* GetSlotButton(std::int32_t slot);
    CQVGuiLabel* GetSlotLabel(std::int32_t slot);
    CQVGuiButton& GetFourSlotButton(std::int32_t index) { return m_fourButtons[static_cast<std::size_t>(index)]; }
    CQVGuiButton& GetThreeSlotButton(std::int32_t index) { return m_threeButtons[static_cast<std::size_t>(index)]; }
    CQVGuiListBox& GetChoiceList() { return m_items; }
    CQVGuiListBox& GetDescriptionList() { return m_category == 1 ? m_descriptionGb : m_description; }
    CQVGuiLabel& GetDescriptionLabel() { return m_descriptionLabel; }
    CQVGuiLabel& GetSlotNameLabel() { return m_slotName; }
    CQVGuiLabel& GetGlowbladeSlotNameLabel() { return m_gbSlotName; }
    CQVGuiLabel& GetUpgradeCountLabel() { return m_upgradeCount; }
    CQVGuiLabel& GetUpgradesLabel() { return m_upgrades; }
    CQVGuiLabel& GetPropertyLabel() { return m_property; }
    CQVGuiButton& GetAssembleButton() { return m_assemble; }
    CQVGuiButton& GetBackButton() { return m_back; }
    CQVGui3DSceneView& GetItemView() { return m_category == 1 ? m_modelGb : m_model; }
    CQVGuiUpgradeItemSelect* GetOwner() const { return m_owner; }

private:
    struct SlotControls {
        CQVGuiButton* button;
        CQVGuiLabel* label;
    };
    void PrepareItemView(CQVGui3DSceneView& view);
    void SetUpItemView();
    void ShowControls(bool list);
    void RefreshSlots();
    void ShowDescription(const CExoText& text);
    void InstallUpgrade(CQVSItem* upgrade, std::int32_t slot);
    void Cancel();
    // Back's undo without the screens: the snapshot into the item, the
    // fitted upgrades back, the returned ones taken again.
    void UndoChanges();
    void CloseBench();
    // An item the bench cannot take (no category, a blade of another kind
    // or without its crystal) goes back to the owner unchanged.
    void RefuseItem();
    void LeaveListMode();
    CQVUpgradeItemEntry* MakeChoiceEntry(ObjectId item, std::uint8_t row);
    void BuildChoiceList(CQVGuiControl* button, std::int32_t slot);
    // The slot's upgrade item into the party's inventory, recorded as
    // returned unless it was fitted here.
    void ReturnSlotUpgrade(std::int32_t slot);
    // One of the upgrade item off the party's stack; the item taken.
    CQVSItem* TakeOneFromInventory(CQVSItem* upgrade);
    std::int32_t GetFirstSlot() const { return m_category == 4 ? 1 : 0; }
    std::int32_t GetUsedSlotCount() const;
    std::int32_t SlotOfControl(const CQVGuiControl* control) const;
    bool HasMaskBit(std::int32_t row) const;
    void SetMaskBit(std::int32_t row, bool on);
    static void DeleteServerItem(ObjectId id);

    void OnSlotHighlighted(CQVGuiControl* control);
    void OnSlotActivated(CQVGuiControl* control);
    void OnAssemble(CQVGuiControl* control);
    void OnChoiceHighlighted(CQVGuiControl* control);
    void OnChoiceActivated(CQVGuiControl* control);
    void OnConfirmInstall(CQVGuiMessageBox& box, void* user);

    std::array<CQVGuiButton, 4> m_fourButtons;
    std::array<CQVGuiButton, 3> m_threeButtons;
    std::array<CQVGuiLabel, 4> m_fourLabels;
    std::array<CQVGuiLabel, 3> m_threeLabels;
    CQVGuiListBox m_items;
    CQVGuiListBox m_description;
    CQVGuiListBox m_descriptionGb;
    CQVGuiLabel m_descriptionBg;
    CQVGuiLabel m_descriptionBgGb;
    CQVGui3DSceneView m_model;
    CQVGui3DSceneView m_modelGb;
    CQVGuiLabel m_title;
    CQVGuiLabel m_slotName;
    CQVGuiLabel m_gbSlotName;
    CQVGuiLabel m_upgrades;
    CQVGuiLabel m_upgradeCount;
    CQVGuiLabel m_property;
    CQVGuiButton m_assemble;
    CQVGuiButton m_back;
    CQVGuiLabel m_descriptionLabel;

    bool m_listMode = false;
    std::uint8_t m_category = 0;
    // The item on the bench (not owned) and its copy as it came (owned),
    // kept by id: the server may take its objects down before the panels.
    ObjectId m_item = kInvalidObjectId;
    ObjectId m_snapshot = kInvalidObjectId;
    // Upgrade items fitted before the bench opened and since filed into
    // the party's inventory (the stacks holding them), and those taken from
    // the inventory and fitted here.
    std::vector<ObjectId> m_returned;
    std::vector<ObjectId> m_fitted;
    // Each slot's upgrade item (owned), template and "upgrade" row.
    std::array<ObjectId, kSlotCount> m_slotItems{};
    std::array<CExoText, kSlotCount> m_slotTemplates;
    std::array<std::uint8_t, kSlotCount> m_slotRows{};
    CQVGuiControl* m_currentSlotButton = nullptr;
    CQVGuiUpgradeItemSelect* m_owner = nullptr;
    std::unique_ptr<C2DA> m_upgradeTable;
    std::unique_ptr<C2DA> m_crystalTable;
};
