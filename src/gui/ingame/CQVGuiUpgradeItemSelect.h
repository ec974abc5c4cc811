// The second upgrade screen: the party's items of the chosen category, worn
// ones first (by the party member wearing them), then those the party
// carries, with the description of the highlighted one. It takes the chosen
// item out of its place (off its wearer, or one off the party's stack) to
// the workbench it owns, and puts it back when the workbench closes
// (ReturnItem). The category screen (CQVGuiUpgradeSelection) owns it.
#pragma once

#include <cstdint>
#include <memory>

#include "game/CGameObject.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiUpgrade;
class CQVGuiUpgradeSelection;
class CQVSItem;
class CQVUpgradeItemEntry;

class CQVGuiUpgradeItemSelect : public CQVGuiPanel {
public:
    // Pair flag bits.
    static constexpr std::uint8_t kPaired = 1u << 0;
    static constexpr std::uint8_t kPairedSecond = 1u << 1;

    CQVGuiUpgradeItemSelect(CQVGuiDirector* director, CQVGuiUpgradeSelection* owner);
    // A workbench still holding its item (the game ended, or was loaded,
    // with it open) gives the item back as its Back button would.
    ~CQVGuiUpgradeItemSelect() override;

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;

    void SetCategory(std::uint8_t category) { m_category = category; }
    void SetPresetItem(CQVSItem* item);
    // The workbench closed: its item (perhaps a new one after a Back or a
    // colour crystal's change) goes back where the chosen one came from.
    void ReturnItem(CQVSItem* item);

    std::uint8_t GetCategory() const { return m_category; }
    std::uint8_t GetPairFlags() const { return m_pairFlags; }
    ObjectId GetOtherWeapon() const { return m_otherWeapon; }
    CQVUpgradeItemEntry* GetChosenEntry() const { return m_chosen; }
    CQVGuiUpgrade& GetWorkbench() { return *m_workbench; }
    CQVGuiUpgradeSelection* GetOwner() const { return m_owner; }
    CQVGuiListBox& GetItemList() { return m_items; }
    CQVGuiListBox& GetDescriptionList() { return m_description; }
    CQVGuiLabel& GetDescriptionLabel() { return m_descriptionLabel; }
    CQVGuiButton& GetUpgradeItemButton() { return m_upgradeItem; }
    CQVGuiButton& GetBackButton() { return m_back; }

private:
    void FillList();
    void OnEntryHighlighted(CQVGuiControl* control);
    void TakeToWorkbench(CQVGuiControl* control);
    void OpenWorkbench(CQVSItem* item);
    // Takes one off a carried stack, or the whole item out of the party's
    // inventory; the item that goes to the bench.
    static CQVSItem* TakeFromInventory(CQVSItem* item);
    void DeleteChosenIfUnlisted();

    CQVGuiLabel m_title;
    CQVGuiListBox m_items;
    CQVGuiListBox m_description;
    CQVGuiLabel m_descriptionLabel;
    CQVGuiButton m_upgradeItem;
    CQVGuiButton m_back;
    std::uint8_t m_category = 0;
    std::uint8_t m_pairFlags = 0;
    ObjectId m_otherWeapon = kInvalidObjectId;
    // The item the screens were opened for; kept by id.
    ObjectId m_presetItem = kInvalidObjectId;
    // An entry of the list, or the panel's own for a preset item.
    CQVUpgradeItemEntry* m_chosen = nullptr;
    std::unique_ptr<CQVUpgradeItemEntry> m_presetEntry;
    std::unique_ptr<CQVGuiUpgrade> m_workbench;
    CQVGuiUpgradeSelection* m_owner = nullptr;
    // Set while the panel is destroyed.
    bool m_tearingDown = false;
};
