#include "datatools/GuiUpgradeData.h"

#include "datatools/BinaryModelWriter.h"
#include "datatools/CharGenData.h"
#include "datatools/DataFolder.h"

namespace DataTools {

namespace {

constexpr const char* kFont = "dialogfont16x16";
constexpr const char* kRowFill = "gui_row";
constexpr const char* kPanelFill = "gui_panel";
const GuiColour kNormal{0.0f, 0.66f, 0.98f};
const GuiColour kHighlight{0.98f, 1.0f, 0.0f};
const GuiColour kDark{0.1f, 0.2f, 0.3f};

GuiBorderLayout Fill(const char* picture, GuiColour colour)
{
    return GuiBorderLayout{.fill = picture, .fillStyle = 2, .innerOffset = 2, .colour = colour};
}

GuiControlLayout Label(const char* tag, GuiExtent extent, const std::string& text = {})
{
    return GuiControlLayout{tag,
                            extent,
                            {},
                            {},
                            {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .text = text}),
                             GuiBorderField("BORDER", Fill("", GuiColour{1.0f, 1.0f, 1.0f}))}};
}

GuiControlLayout Button(const char* tag, std::int32_t id, GuiExtent extent, const std::string& caption = {})
{
    return GuiControlLayout{tag,
                            extent,
                            id,
                            {},
                            {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .text = caption, .alignment = 18}),
                             GuiBorderField("BORDER", Fill(kRowFill, kDark)),
                             GuiBorderField("HILIGHT", Fill(kRowFill, GuiColour{0.2f, 0.35f, 0.5f}))}};
}

GuiControlLayout ItemList(const char* tag, std::int32_t id, GuiExtent extent)
{
    GuiControlLayout row{"",
                         GuiExtent{0, 0, extent.width, 56},
                         {},
                         {},
                         {},
                         {GuiTextField("TEXT", GuiTextLayout{.font = kFont}),
                          GuiBorderField("BORDER", Fill(kRowFill, kNormal)),
                          GuiBorderField("HILIGHT", Fill(kRowFill, kHighlight))}};
    return GuiControlLayout{tag,
                            extent,
                            id,
                            {},
                            {},
                            {GuiProtoItemField(GuiControlType::kButton, row), GffField::Int32("PADDING", 4),
                             GuiBorderField("BORDER", Fill(kRowFill, GuiColour{0.05f, 0.1f, 0.15f}))}};
}

GuiControlLayout TextList(const char* tag, std::int32_t id, GuiExtent extent)
{
    GuiControlLayout line{"", GuiExtent{0, 0, extent.width, 16}, {}, {}, {},
                          {GuiTextField("TEXT", GuiTextLayout{.font = kFont})}};
    return GuiControlLayout{tag, extent, id, {}, {}, {GuiProtoItemField(GuiControlType::kLabel, line)}};
}

GuiPanelLayout FullScreen(std::vector<GuiControlLayout> controls)
{
    return GuiPanelLayout{GuiExtent{0, 0, 1024, 768},
                          {GuiBorderField("BORDER", GuiBorderLayout{.fill = kPanelFill, .fillStyle = 2})},
                          std::move(controls)};
}

// The stage: the hooks the workbench looks for and the turning animation.
ModelSpec StageModel()
{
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
    const char* const buttons[] = {"BTN_GLOWBLADE", "BTN_RANGED", "BTN_MELEE", "BTN_ARMOR"};
    const char* const labels[] = {"LBL_GBLADE", "LBL_RANGED", "LBL_MELEE", "LBL_ARMOR"};
    const char* const captions[] = {"Glowblades", "Ranged Weapons", "Melee Weapons", "Armour"};
    std::vector<GuiControlLayout> controls{Label("LBL_TITLE", GuiExtent{100, 60, 800, 40}, "Upgrade which kind?")};
    for (std::int32_t index = 0; index < 4; ++index) {
        controls.push_back(Button(buttons[index], 1 + index, GuiExtent{100, 150 + 100 * index, 300, 80}, captions[index]));
        controls.push_back(Label(labels[index], GuiExtent{420, 170 + 100 * index, 40, 40}, "*"));
    }
    controls.push_back(Button("BTN_BACK", 5, GuiExtent{100, 600, 200, 50}, "Back"));
    controls.push_back(Button("BTN_UPGRADEITEMS", 6, GuiExtent{600, 600, 200, 50}, "Choose"));
    return FullScreen(std::move(controls));
}

GuiPanelLayout UpgradeItemsLayout()
{
    return FullScreen({Label("LBL_TITLE", GuiExtent{40, 40, 800, 40}, "Upgrade which item?"),
                       ItemList("LB_ITEMS", 1, GuiExtent{40, 100, 500, 480}),
                       TextList("LB_DESCRIPTION", 2, GuiExtent{580, 100, 400, 480}),
                       Button("BTN_UPGRADEITEM", 3, GuiExtent{600, 620, 200, 50}, "Upgrade"),
                       Button("BTN_BACK", 4, GuiExtent{40, 620, 200, 50}, "Back")});
}

GuiPanelLayout UpgradeLayout()
{
    std::vector<GuiControlLayout> controls{
        Label("LBL_DESCBG", GuiExtent{560, 60, 420, 460}),
        Label("LBL_DESCBG_GB", GuiExtent{560, 60, 420, 460}),
        GuiControlLayout{"3D_MODEL", GuiExtent{60, 60, 460, 460}, 40, {}, {}, {}},
        GuiControlLayout{"3D_MODEL_GB", GuiExtent{60, 60, 460, 460}, 41, {}, {}, {}},
        Label("LBL_TITLE", GuiExtent{60, 16, 800, 40}, "Workbench"),
        ItemList("LB_ITEMS", 42, GuiExtent{60, 60, 460, 460}),
        TextList("LB_DESC", 43, GuiExtent{570, 70, 400, 440}),
        TextList("LB_DESC_GB", 44, GuiExtent{570, 70, 400, 440}),
        Label("LBL_SLOTNAME", GuiExtent{560, 530, 420, 30}),
        Label("LBL_GBSLOTNAME", GuiExtent{560, 530, 420, 30}),
        Label("LBL_UPGRADES", GuiExtent{560, 570, 200, 30}),
        Label("LBL_UPGRADE_COUNT", GuiExtent{770, 570, 60, 30}),
        Label("LBL_PROPERTY", GuiExtent{560, 610, 420, 60}),
        Button("BTN_ASSEMBLE", 45, GuiExtent{600, 690, 200, 50}, "Assemble"),
        Button("BTN_BACK", 46, GuiExtent{60, 690, 200, 50}, "Back")};
    for (std::int32_t index = 0; index < 4; ++index) {
        const std::string number = std::to_string(index + 1);
        controls.push_back(Button(("BTN_UPGRADE4" + number).c_str(), 10 + index, GuiExtent{60 + 120 * index, 560, 100, 100}));
        controls.push_back(Label(("LBL_UPGRADE4" + number).c_str(), GuiExtent{70 + 120 * index, 570, 80, 80}));
    }
    for (std::int32_t index = 0; index < 3; ++index) {
        const std::string number = std::to_string(index + 1);
        controls.push_back(Button(("BTN_UPGRADE3" + number).c_str(), 20 + index, GuiExtent{120 + 140 * index, 560, 100, 100}));
        controls.push_back(Label(("LBL_UPGRADE3" + number).c_str(), GuiExtent{130 + 140 * index, 570, 80, 80}));
    }
    return FullScreen(std::move(controls));
}

TwoDATable UpgradeTable()
{
    TwoDATable table{{"label", "UpgradeType", "Template"}, {}, {}};
    const std::pair<const char*, const char*> rows[] = {
        {"0", UpgradeData::kPowerA}, {"0", UpgradeData::kPowerB}, {"4", UpgradeData::kScope},
        {"5", UpgradeData::kCell},   {"1", UpgradeData::kEdge},   {"8", UpgradeData::kPlate},
        {"9", UpgradeData::kLining}};
    for (const auto& [type, name] : rows)
        table.rows.push_back(TwoDARow{std::to_string(table.rows.size()), {"up" + std::string(name), type, name}});
    while (table.rows.size() < static_cast<std::size_t>(UpgradeData::kBeyondMaskRow))
        table.rows.push_back(TwoDARow{std::to_string(table.rows.size()), {"unused", "****", "****"}});
    table.rows.push_back(TwoDARow{std::to_string(table.rows.size()), {"far_scope", "4", "tw_far_scope"}});
    return table;
}

TwoDATable UpgradeCrystalTable()
{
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
        if (spec.entries.size() <= reference)
            spec.entries.resize(reference + 1, TlkEntry{.absent = true});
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
    AddModel(files, StageModel());
    return files;
}

bool WriteUpgradeData(const std::filesystem::path& folder, std::string* error)
{
    for (const auto& [name, bytes] : UpgradeFiles()) {
        if (!WriteDataFile(folder / name, bytes, error))
            return false;
    }
    return true;
}

} // namespace DataTools
