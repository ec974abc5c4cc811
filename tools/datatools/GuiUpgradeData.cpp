/*
 * Produces the workbench data in memory: three screen layouts, two tables and a stage model,
 * gathered by UpgradeFiles as pairs of file name and bytes. WriteUpgradeData writes that list to a
 * folder. The strings take a separate path: AddUpgradeStrings puts them into a talk table the
 * caller owns, and WriteUpgradeData doesn't write them. The template names come from the constants
 * in UpgradeData, so the tables and other users of these constants agree.
 */
#include "datatools/GuiUpgradeData.h"

#include "datatools/BinaryModelWriter.h"
#include "datatools/CharGenData.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiItemPanelsData.h"
#include "datatools/GuiPageParts.h"

namespace DataTools {

namespace {

// Serves both as the fill of the whole panel and as the picture behind the workbench's
// descriptions.
constexpr const char* kPanelFill = "gui_panel";

// Takes the controls by value and moves them into the panel, so callers hand over a finished list.
GuiPanelLayout FullScreen(std::vector<GuiControlLayout> controls)
{
    return GuiPanelLayout{GuiExtent{0, 0, 1024, 768},
                          {GuiBorderField("BORDER", GuiBorderLayout{.fill = kPanelFill, .fillStyle = 2})},
                          std::move(controls)};
}

// The stage: the hooks the workbench looks for and the turning animation.
ModelSpec StageModel()
{
    // The numbers ending the hook names are item types, written out here and held in
    // kHookedItemType (2) and kTurnedBladeItemType (40), so both places must change together. Type
    // 40 has a turning hook but no camera hook of its own.
    return LightModel("upgitem_light",
                      {{"camerahook", {0.0f, -3.0f, 1.0f}},
                       {"camerahook2", {0.0f, -2.0f, 0.8f}},
                       {"rotatehook2", {0.0f, 0.0f, 0.8f}},
                       {"rotatehook40", {0.0f, 0.0f, 0.8f}}},
                      {"rotate"});
}

} // namespace

GuiPanelLayout UpgradeSelectionLayout()
{
    // The three arrays are parallel: entry n of each belongs to category n.
    const char* const buttons[] = {"BTN_GLOWBLADE", "BTN_RANGED", "BTN_MELEE", "BTN_ARMOR"};
    const char* const labels[] = {"LBL_GBLADE", "LBL_RANGED", "LBL_MELEE", "LBL_ARMOR"};
    const char* const captions[] = {"Glowblades", "Ranged Weapons", "Melee Weapons", "Armour"};
    std::vector<GuiControlLayout> controls{PageLabel("LBL_TITLE", 50, GuiExtent{100, 60, 800, 40}, "Upgrade which kind?")};
    for (std::int32_t index = 0; index < 4; ++index) {
        // Buttons take ids 1 to 4 and their labels 7 to 10, leaving 5 and 6 for the two buttons
        // below. Index 2 gives BTN_MELEE id 3 at y 350 and LBL_MELEE id 9 at y 370, which centres
        // the 40 high label on the 80 high button.
        controls.push_back(PageButton(buttons[index], 1 + index, GuiExtent{100, 150 + 100 * index, 300, 80}, captions[index]));
        controls.push_back(PageLabel(labels[index], 7 + index, GuiExtent{420, 170 + 100 * index, 40, 40}, "*"));
    }
    controls.push_back(PageButton("BTN_BACK", 5, GuiExtent{100, 600, 200, 50}, "Back"));
    controls.push_back(PageButton("BTN_UPGRADEITEMS", 6, GuiExtent{600, 600, 200, 50}, "Choose"));
    return FullScreen(std::move(controls));
}

GuiPanelLayout UpgradeItemsLayout()
{
    // The two lists share their top and height and end at y 580, which leaves 40 pixels above the
    // buttons.
    return FullScreen({PageLabel("LBL_TITLE", 50, GuiExtent{40, 40, 800, 40}, "Upgrade which item?"),
                       ItemRowList("LB_ITEMS", 1, GuiExtent{40, 100, 500, 480}),
                       TextLineList("LB_DESCRIPTION", 2, GuiExtent{580, 100, 400, 480}),
                       PageButton("BTN_UPGRADEITEM", 3, GuiExtent{600, 620, 200, 50}, "Upgrade"),
                       PageButton("BTN_BACK", 4, GuiExtent{40, 620, 200, 50}, "Back")});
}

GuiPanelLayout UpgradeLayout()
{
    // Controls with and without "_GB" share their places, and LB_ITEMS covers the same square as
    // the two model views. Nothing here hides any of them, so the panel has to choose what shows.
    std::vector<GuiControlLayout> controls{
        PagePicture("LBL_DESCBG", 30, GuiExtent{560, 60, 420, 460}, kPanelFill),
        PagePicture("LBL_DESCBG_GB", 31, GuiExtent{560, 60, 420, 460}, kPanelFill),
        GuiControlLayout{"3D_MODEL", GuiExtent{60, 60, 460, 460}, 40, {}, {}, {}},
        GuiControlLayout{"3D_MODEL_GB", GuiExtent{60, 60, 460, 460}, 41, {}, {}, {}},
        PageLabel("LBL_TITLE", 32, GuiExtent{60, 16, 800, 40}, "Workbench"),
        ItemRowList("LB_ITEMS", 42, GuiExtent{60, 60, 460, 460}),
        TextLineList("LB_DESC", 43, GuiExtent{570, 70, 400, 440}),
        TextLineList("LB_DESC_GB", 44, GuiExtent{570, 70, 400, 440}),
        PageLabel("LBL_SLOTNAME", 33, GuiExtent{560, 530, 420, 30}),
        PageLabel("LBL_GBSLOTNAME", 34, GuiExtent{560, 530, 420, 30}),
        PageLabel("LBL_UPGRADES", 35, GuiExtent{560, 570, 200, 30}),
        PageLabel("LBL_UPGRADE_COUNT", 36, GuiExtent{770, 570, 60, 30}),
        PageLabel("LBL_PROPERTY", 37, GuiExtent{560, 610, 420, 60}),
        PageButton("BTN_ASSEMBLE", 45, GuiExtent{600, 690, 200, 50}, "Assemble"),
        PageButton("BTN_BACK", 46, GuiExtent{60, 690, 200, 50}, "Back")};
    // Each slot's icon lies inside its button.
    const auto addSlot = [&controls](const std::string& number, std::int32_t id, std::int32_t left) {
        // The joined tag is a temporary string, so the pointer from c_str is valid only until this
        // statement ends.
        controls.push_back(PageButton(("BTN_UPGRADE" + number).c_str(), id, GuiExtent{left, 560, 100, 100}));
        controls.push_back(PagePicture(("LBL_UPGRADE" + number).c_str(), id + 20, GuiExtent{left + 10, 570, 80, 80}));
    };
    // The four-slot and three-slot sets lie on the same strip at y 560 and overlap. The four start
    // at x 60, 180, 300 and 420, the last ending at 520 like the model view; the three start at
    // 120, 260 and 400.
    for (std::int32_t index = 0; index < 4; ++index)
        addSlot("4" + std::to_string(index + 1), 10 + index, 60 + 120 * index);
    for (std::int32_t index = 0; index < 3; ++index)
        addSlot("3" + std::to_string(index + 1), 20 + index, 120 + 140 * index);
    return FullScreen(std::move(controls));
}

TwoDATable UpgradeTable()
{
    TwoDATable table{{"label", "UpgradeType", "Template"}, {}, {}};
    // The position in this array becomes the row number, so the order must match kPowerRowA to
    // kLiningRow.
    const std::pair<const char*, const char*> rows[] = {
        {"0", UpgradeData::kPowerA}, {"0", UpgradeData::kPowerB}, {"4", UpgradeData::kScope},
        {"5", UpgradeData::kCell},   {"1", UpgradeData::kEdge},   {"8", UpgradeData::kPlate},
        {"9", UpgradeData::kLining}};
    // The row's label is the table's size before the push: the third entry becomes row "2", with
    // "uptw_scope" in its label column.
    for (const auto& [type, name] : rows)
        table.rows.push_back(TwoDARow{std::to_string(table.rows.size()), {"up" + std::string(name), type, name}});
    // Fills rows 7 to 31 with empty cells ("****") so that the next row pushed is number 32, as
    // kBeyondMaskRow says.
    while (table.rows.size() < static_cast<std::size_t>(UpgradeData::kBeyondMaskRow))
        table.rows.push_back(TwoDARow{std::to_string(table.rows.size()), {"unused", "****", "****"}});
    // Has the same UpgradeType as kScope in row 2, so one type has rows on both sides of the
    // mask's limit.
    table.rows.push_back(TwoDARow{std::to_string(table.rows.size()), {"far_scope", "4", "tw_far_scope"}});
    return table;
}

TwoDATable UpgradeCrystalTable()
{
    // Each crystal names only a short blade; the double and long variants stay empty.
    return TwoDATable{{"label", "Template", "DoubleMdlVar", "ShortMdlVar", "LongMdlVar"},
                      {TwoDARow{"0", {"blue", UpgradeData::kBlueCrystal, "****", UpgradeData::kBlueBlade, "****"}},
                       TwoDARow{"1", {"red", UpgradeData::kRedCrystal, "****", UpgradeData::kRedBlade, "****"}}},
                      {}};
}

void AddUpgradeStrings(TlkFileSpec& spec)
{
    const std::pair<std::uint32_t, const char*> strings[] = {
        {363, "Nothing"},
        {32346, "Worn"},
        {32172, "Nothing is known of it."},
        {36977, "Power Crystal"},
        {36978, "Colour Crystal"},
        {32487, "Sight"},
        {32488, "Power Cell"},
        {32489, "Barrel"},
        {32490, "Trigger"},
        {32493, "Grip"},
        {32494, "Edge"},
        {32495, "Balance"},
        {32491, "Outer Plates"},
        {32492, "Inner Lining"},
        {42026, "Upgrades held:"},
    };
    for (const auto& [reference, text] : strings) {
        // Growing keeps the entries already there and marks the gap as absent. With an empty
        // table, reference 363 grows it to 364 entries and 32346 to 32347; 32172 then fits without
        // growing. The references may therefore come in any order.
        if (spec.entries.size() <= reference)
            spec.entries.resize(reference + 1, TlkEntry{.absent = true});
        // Replaces the whole entry, so whatever the caller had stored under this reference is
        // lost.
        spec.entries[reference] = TlkEntry{.text = text};
    }
}

std::vector<std::pair<std::string, std::string>> UpgradeFiles()
{
    std::vector<std::pair<std::string, std::string>> files{
        {"upgradesel.gui", BuildGuiLayout(UpgradeSelectionLayout())},
        {"upgradeitems.gui", BuildGuiLayout(UpgradeItemsLayout())},
        {"upgrade.gui", BuildGuiLayout(UpgradeLayout())},
        {"upgrade.2da", BuildTextTwoDA(UpgradeTable())},
        {"upcrystals.2da", BuildTextTwoDA(UpgradeCrystalTable())}};
    // The model's files are appended to the same list and so get written with the rest.
    AddModel(files, StageModel());
    return files;
}

bool WriteUpgradeData(const std::filesystem::path& folder, std::string* error)
{
    // Stops at the first failed write and leaves the earlier files in place.
    for (const auto& [name, bytes] : UpgradeFiles()) {
        if (!WriteDataFile(folder / name, bytes, error))
            return false;
    }
    return true;
}

} // namespace DataTools
