// The first of the three upgrade screens: the player chooses which kind of
// item to upgrade (glowblade, ranged weapon, melee weapon or armour); only
// kinds the party holds an item of are offered. It owns the item choice
// (CQVGuiUpgradeItemSelect), which owns the workbench (CQVGuiUpgrade). The
// in-game director makes one for each showing (ShowUpgradeSelection) and
// deletes it as it closes (CloseUpgradeSelection). Opened for one item, it
// sends that item straight to the workbench.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/CGameObject.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/CQVGuiRadioButton.h"

class C2DA;
class CQVGuiUpgradeItemSelect;
class CQVSCreature;
class CQVSItem;

class CQVGuiUpgradeSelection : public CQVGuiPanel {
public:
    // Categories of upgradeable items.
    static constexpr std::uint8_t kGlowblade = 1;
    static constexpr std::uint8_t kRanged = 2;
    static constexpr std::uint8_t kMelee = 3;
    static constexpr std::uint8_t kArmour = 4;
    static constexpr std::int32_t kCategoryCount = 4;
    // Equipment slots 1 << 0 to 1 << 17.
    static constexpr std::int32_t kSlotCount = 18;
    static constexpr const char* kUpgradeTable = "upgrade";

    // The preset item is a server item, or the invalid id for none.
    CQVGuiUpgradeSelection(CQVGuiDirector* director, ObjectId presetItem);
    ~CQVGuiUpgradeSelection() override;

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;

    // The creatures whose worn items count as the party's: the local
    // player's creature, then each available and selectable companion that
    // has a creature, each once.
    static std::vector<CQVSCreature*> GetWearers();
    // The party's items, for the category of each.
    static CQVSItem* FindServerItem(ObjectId id);

    ObjectId GetPresetItem() const { return m_presetItem; }
    bool IsOffered(std::uint8_t category) const
    {
        return category >= 1 && category <= kCategoryCount && m_offered[category - 1] != 0;
    }
    CQVGuiUpgradeItemSelect& GetItemSelect() { return *m_itemSelect; }
    CQVGuiRadioButton& GetCategoryButton(std::uint8_t category) { return m_buttons[category - 1]; }
    CQVGuiLabel& GetCategoryLabel(std::uint8_t category) { return m_labels[category - 1]; }
    CQVGuiButton& GetUpgradeItemsButton() { return m_upgradeItems; }
    CQVGuiButton& GetBackButton() { return m_back; }
    CQVGuiControl* GetHighlightedCategory() const { return m_highlighted; }

private:
    void OnCategoryHighlighted(CQVGuiControl* control);
    void OnCategoryChosen(CQVGuiControl* control);
    void ShowItemSelect(std::uint8_t category, CQVSItem* preset, bool playSound);

    CQVGuiLabel m_title;
    std::array<CQVGuiRadioButton, kCategoryCount> m_buttons;
    std::array<CQVGuiLabel, kCategoryCount> m_labels;
    CQVGuiButton m_back;
    CQVGuiButton m_upgradeItems;
    ObjectId m_presetItem = kInvalidObjectId;
    std::array<std::int32_t, kCategoryCount> m_offered{};
    std::unique_ptr<CQVGuiUpgradeItemSelect> m_itemSelect;
    CQVGuiControl* m_highlighted = nullptr;
};
