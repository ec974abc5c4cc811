/*
 * Builds the layouts of the save list and of the save name box, and makes save folders on disk for
 * them to work with. The layouts come from the small Label, Button and Panel helpers, which give
 * both panels the same font and fills. A save folder is put together from a spec whose parts are
 * each optional, so complete, partial and corrupt-marked saves all come from one function.
 * ManualSaveInfo makes a tree of fields of the kind that goes into such a spec as its info.
 */
#include "datatools/GuiSaveLoadData.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <utility>

#include "datatools/DataFolder.h"

namespace DataTools {

namespace {

constexpr const char* kFont = "dialogfont16x16";
constexpr const char* kRowFill = "gui_row";
constexpr const char* kPanelFill = "gui_panel";
const GuiColour kNormal{0.0f, 0.66f, 0.98f};
const GuiColour kHighlight{0.98f, 1.0f, 0.0f};

GuiBorderLayout Fill(const char* picture, GuiColour colour)
{
    // The fill is inset by 2 pixels, unlike the panel's own background, which sets no inset.
    return GuiBorderLayout{.fill = picture, .fillStyle = 2, .innerOffset = 2, .colour = colour};
}

// The BORDER names no picture, only the stretched style, so the screenshot and portrait labels
// start out blank. Without a caption the text has no string reference either.
GuiControlLayout Label(const char* tag, std::int32_t id, GuiExtent extent, std::optional<std::uint32_t> caption = {})
{
    return GuiControlLayout{tag, extent, id, {}, {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .stringRef = caption}),
                             GuiBorderField("BORDER", GuiBorderLayout{.fillStyle = 2})}};
}

GuiControlLayout Button(const char* tag, std::int32_t id, GuiExtent extent, std::optional<std::uint32_t> caption = {})
{
    return GuiControlLayout{tag,
                            extent,
                            id,
                            {},
                            {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .stringRef = caption}),
                             GuiBorderField("BORDER", Fill(kRowFill, GuiColour{0.1f, 0.2f, 0.3f})),
                             GuiBorderField("HILIGHT", Fill(kRowFill, GuiColour{0.2f, 0.35f, 0.5f}))}};
}

GuiPanelLayout Panel(GuiExtent extent, std::vector<GuiControlLayout> controls)
{
    return GuiPanelLayout{extent, {GuiBorderField("BORDER", GuiBorderLayout{.fill = kPanelFill, .fillStyle = 2})},
                          std::move(controls)};
}

} // namespace

GuiPanelLayout SaveLoadLayout()
{
    // The pattern for the list's rows, without tag or id. It is 20 pixels narrower than the list
    // (560 against 580); at 42 high with a padding of 4, twelve rows take 548 of the list's 560
    // pixels.
    GuiControlLayout row{"",
                         GuiExtent{0, 0, 560, 42},
                         {},
                         {},
                         {},
                         {GuiTextField("TEXT", GuiTextLayout{.font = kFont}),
                          GuiBorderField("BORDER", Fill(kRowFill, kNormal)),
                          GuiBorderField("HILIGHT", Fill(kRowFill, kHighlight))}};
    GuiControlLayout list{"LB_GAMES", GuiExtent{40, 100, 580, 560}, 1, {}, {},
                          {GuiProtoItemField(GuiControlType::kButton, row), GffField::Int32("PADDING", 4),
                           GuiBorderField("SCROLLBAR", Fill(kRowFill, GuiColour{0.2f, 0.2f, 0.2f}))}};
    // The right-hand column runs from 650 to 990. The three portraits fill the same width: 100
    // wide at steps of 120, the last from 890 to 990. Of the buttons only BTN_BACK has a caption
    // here.
    return Panel(GuiExtent{0, 0, 1024, 768},
                 {Label("LBL_PANELNAME", 0, GuiExtent{40, 40, 580, 40}), std::move(list),
                  Label("LBL_SCREENSHOT", 2, GuiExtent{650, 100, 340, 255}),
                  Label("LBL_PLANETNAME", 3, GuiExtent{650, 370, 340, 30}),
                  Label("LBL_AREANAME", 4, GuiExtent{650, 405, 340, 30}),
                  Label("LBL_PM1", 5, GuiExtent{650, 450, 100, 100}),
                  Label("LBL_PM2", 6, GuiExtent{770, 450, 100, 100}),
                  Label("LBL_PM3", 7, GuiExtent{890, 450, 100, 100}),
                  Button("BTN_SAVELOAD", 8, GuiExtent{650, 680, 160, 44}),
                  Button("BTN_DELETE", 9, GuiExtent{830, 680, 160, 44}),
                  Button("BTN_BACK", 10, GuiExtent{40, 680, 160, 44}, 1582)});
}

GuiPanelLayout SaveNameLayout()
{
    GuiControlLayout box{"EDITBOX",
                         GuiExtent{20, 70, 360, 40},
                         2,
                         {},
                         {},
                         {GuiTextField("TEXT", GuiTextLayout{.font = kFont}),
                          GuiBorderField("BORDER", Fill(kRowFill, GuiColour{0.15f, 0.15f, 0.2f}))}};
    // The two buttons share the edit box's span of 20 to 380, with 40 pixels between them.
    return Panel(GuiExtent{0, 0, 400, 200},
                 {Label("LBL_TITLE", 0, GuiExtent{20, 20, 360, 30}, 1588), std::move(box),
                  Button("BTN_OK", 3, GuiExtent{20, 140, 160, 40}, 1580),
                  Button("BTN_CANCEL", 4, GuiExtent{220, 140, 160, 40}, 1581)});
}

GffStruct ManualSaveInfo(const std::string& area, const std::string& module, std::uint32_t seconds,
                         const std::string& name, std::uint8_t liveContent)
{
    GffStruct root;
    // The screenshot's name is derived from the module: "abc" gives "load_abc".
    root.fields = {GffField::Text("AREANAME", area), GffField::Text("LASTMODULE", module),
                   GffField::UInt32("TIMEPLAYED", seconds), GffField::UInt8("CHEATUSED", 0),
                   GffField::Text("SAVEGAMENAME", name), GffField::Text("SCREENSHOT", "load_" + module),
                   GffField::UInt8("GAMEPLAYHINT", 2), GffField::UInt8("STORYHINT", 3)};
    // These slots count from 1 and the portraits below from 0, so the names run LIVE1 to LIVE6 but
    // PORTRAIT0 to PORTRAIT2. All six are written whatever liveContent holds.
    for (int slot = 1; slot <= 6; ++slot)
        root.fields.push_back(GffField::Text("LIVE" + std::to_string(slot), "Content" + std::to_string(slot)));
    root.fields.push_back(GffField::UInt8("LIVECONTENT", liveContent));
    for (int slot = 0; slot < 3; ++slot)
        root.fields.push_back(GffField::ResName("PORTRAIT" + std::to_string(slot), "po_face" + std::to_string(slot)));
    return root;
}

bool WriteSaveFolder(const std::filesystem::path& saves, const std::string& folder, const SaveFolderSpec& spec,
                     std::string* error)
{
    // The engine names every file and folder in lower case.
    std::string lower = folder;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 can be. "000002 - Game1" becomes "000002 - game1"; the saves
    // path itself keeps its case.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::filesystem::path path = saves / lower;
    std::error_code made;
    // Makes missing parents too, and a folder that already exists is no error. With the error code
    // passed in, a failure is reported in it and not thrown as a filesystem error.
    std::filesystem::create_directories(path, made);
    if (made) {
        // The caller may pass null when it does not want the message; the result is false either
        // way.
        if (error != nullptr)
            *error = path.string() + ": " + made.message();
        return false;
    }
    // Each part is written only if the spec has it, and the first failure ends the call with the
    // earlier files left in place. Nothing is removed here, so reusing a folder with a smaller
    // spec keeps the old parts. The type "NFO " needs its trailing space, as a GFF type is four
    // characters.
    if (spec.info && !WriteDataFile(path / "savenfo.res", BuildGff("NFO ", *spec.info), error))
        return false;
    if (spec.archive &&
        !WriteDataFile(path / "savegame.sav", BuildErf(ErfArchive{.kind = ErfKind::Sav, .entries = *spec.archive}),
                       error))
        return false;
    // The picture and the player info are written just as the spec holds them, while the info and
    // archive above are built into their formats first.
    if (spec.screen && !WriteDataFile(path / "screen.tga", *spec.screen, error))
        return false;
    if (spec.playerInfo && !WriteDataFile(path / "pifo.ifo", *spec.playerInfo, error))
        return false;
    // True without writing anything when the spec is not corrupt; otherwise the result is that of
    // writing the marker file.
    return !spec.corrupt || WriteDataFile(path / "corrupt.res", "1", error);
}

bool WriteSaveLoadData(const std::filesystem::path& folder, std::string* error)
{
    // The name box is written only if the save list's layout was.
    return WriteDataFile(folder / "saveload.gui", BuildGuiLayout(SaveLoadLayout()), error) &&
           WriteDataFile(folder / "savename.gui", BuildGuiLayout(SaveNameLayout()), error);
}

} // namespace DataTools
