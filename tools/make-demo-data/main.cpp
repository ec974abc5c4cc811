// Builds the demo data set: turns the readable sources under demo/ into the
// resource folder the engine runs on.
//
//   make-demo-data <sources> <resource-folder>
//
// Every file below <sources> is copied as it is. Each folder of the
// "archives" folder beside <sources> becomes one archive: its manifest.txt
// names the kind and where the archive goes in the resource folder, and every
// other file of the folder is an entry, named by its file name and typed by
// its extension:
//
//   key chitin.key data\base.dak    a key file listing one DAK data file
//   erf patch.erf                   an ERF-style archive (erf, mod, sav, hak)
//   rim rims\global.rim             a resource image
//
// The text 2DA tables of the "2da" folder go to the resource folder's
// "override" folder as they are; every other rule table the engine reads
// goes there too, with its columns and no rows, so the rules load whole.
// "tlk/dialog.txt" becomes the talk table "dialog.tlk". Each script of the
// "scripts" folder, "<name>.asm" in the script assembler's text, is
// assembled into the compiled script "override/<name>.zqp". Each
// "<name>.txt" of the "modules" folder, a module in the module builder's
// text form, becomes the module archive "modules/<name>.mod". Each
// "<name>.cells" of the "walkmeshes" folder, a map of a room's floor (one
// text line per row of unit cells, the top line the row furthest along +y,
// '#' a walkable cell; lines starting ';' are comments), becomes the text
// room walkmesh "override/<name>.wok". Each "<name>.leaf" there, a door
// leaf's half width and height (';' comments too), becomes the door walkmeshes
// "override/<name>0.dwk" to "<name>2.dwk" of its closed and open states.
// The quest lines of "journal/global.txt" become the global journal
// "override/global.jrl". Each "<name>.txt" of the "items" folder, an item
// in the item builder's text form, becomes the item template
// "override/<name>.uti"; each "<name>.txt" of the "creatures" folder, a
// creature's tag and the templates it carries, becomes "override/<name>.utc";
// each "<name>.txt" of the "placeables" folder, a placeable in the placeable
// builder's text form, becomes "override/<name>.utp";
// each "<name>.txt" of the "doors" folder, a door in the door builder's text
// form, becomes "override/<name>.utd";
// each "<name>.txt" of the "triggers" folder, a trigger in the trigger
// builder's text form, becomes "override/<name>.utt";
// each "<name>.txt" of the "encounters" folder, an encounter in the
// encounter builder's text form, becomes "override/<name>.ute";
// each "<name>.txt" of the "sounds" folder, a sound object in the sound
// builder's text form, becomes "override/<name>.uts";
// each "<name>.txt" of the "stores" folder, a store in the store builder's
// text form, becomes "override/<name>.utm".
// Each "<name>.txt" of the "models" folder, a model in the lines of the text
// model form that the binary model writer carries, becomes the binary model
// "override/<name>.mdl" with its vertex data "override/<name>.mdx"; the model
// inside must carry the file's name. The models of kTextFormModels ship in
// the text form instead, their source as it stands, as "override/<name>.mdl".
// Each "<name>.txt" of the "minigames" folder lists the models of a
// mini-game, one a line in the race models' text form (a track, a vehicle,
// a gun, a bullet, an obstacle, by name, size and texture), each built into
// the binary model "override/<model>.mdl" with its "override/<model>.mdx".
// Each "<name>.txt" of the "dialogs" folder, a conversation in the
// conversation builder's text form, becomes "override/<name>.dlg".
// Each "<name>.txt" of the "textures" folder, an image recipe (size,
// channels and a noise or ripple pattern), becomes the TGA image
// "override/<name>.tga".
// Each "<name>.txt" of the "fonts" folder, a font recipe (cell, glyph and
// spacing sizes), becomes the bitmap font "override/<name>.tga" with its
// glyph metrics "override/<name>.txi": solid glyph boxes, or, for a recipe
// that names a font file ("face <path>"), the face's characters drawn into
// the boxes.
// Each "<name>.txt" of the "waves" folder, a tone recipe (rate, channels,
// bits, length, frequency and amplitude), becomes the sound file
// "override/<name>.wav"; each of the "streammusic" folder becomes the
// streamed music file "streammusic/<name>.wav", and each of the
// "streamwaves" folder a spoken line's voice "streamwaves/<name>.wav".
// Each line of "gui/tooltips.txt", "<name> <width> <height>", becomes the
// tooltip panel's layout for that screen, "override/<name>.gui".
// The GUI director's own data goes to "override" as the tests make it: the
// "guisounds" table with its clicks, the pointer cursor's model "gui_mouse"
// with a flat picture for each cursor, and the mini-game pause icons; a
// table of the "2da" folder of the same name takes its place. The message
// box's layout "confirm" and the equipment page's "equip" go there too, and so
// do the title screen's layouts ("mainmenu", "classsel") and the pictures of
// the main menu.
//
// The engine names every file in lower case, so every file and folder of
// these sources, and every path a manifest names, must be in lower case; the
// tool refuses any other name.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "datatools/Archives.h"
#include "datatools/BinaryModelWriter.h"
#include "datatools/CharGenData.h"
#include "datatools/CharGenStatsData.h"
#include "datatools/DataFolder.h"
#include "datatools/DialogBuilder.h"
#include "datatools/DoorBuilder.h"
#include "datatools/EncounterBuilder.h"
#include "datatools/GuiCardGameData.h"
#include "datatools/GuiDirectorData.h"
#include "datatools/GuiFrontEndData.h"
#include "datatools/GuiHudActionsData.h"
#include "datatools/GuiHudData.h"
#include "datatools/GuiHudExtrasData.h"
#include "datatools/GuiItemPanelsData.h"
#include "datatools/GuiGameOptionsData.h"
#include "datatools/GuiOptionPanelsData.h"
#include "datatools/GuiDebugMenusData.h"
#include "datatools/GuiKeysMoviesData.h"
#include "datatools/KeymapTable.h"
#include "datatools/GuiSaveLoadData.h"
#include "datatools/GuiUpgradeData.h"
#include "datatools/ItemPropertyTables.h"
#include "datatools/GuiEquipData.h"
#include "datatools/GuiCharacterData.h"
#include "datatools/GuiDialogData.h"
#include "datatools/GuiOverlaysData.h"
#include "datatools/ChoicePanelsData.h"
#include "datatools/GuiMessageBoxData.h"
#include "datatools/GuiDrawData.h"
#include "datatools/GuiMapPartyData.h"
#include "datatools/GuiScreensData.h"
#include "datatools/InGameScreensData.h"
#include "datatools/ImageBuilder.h"
#include "datatools/TextureFileBuilder.h"
#include "datatools/ItemBuilder.h"
#include "datatools/PlaceableBuilder.h"
#include "datatools/JournalBuilder.h"
#include "datatools/MiniGameData.h"
#include "datatools/ModuleBuilder.h"
#include "datatools/RuleTableSet.h"
#include "datatools/ScriptAssembler.h"
#include "datatools/SoundBuilder.h"
#include "datatools/StoreBuilder.h"
#include "datatools/TlkBuilder.h"
#include "datatools/TriggerBuilder.h"
#include "datatools/WalkmeshBuilder.h"
#include "datatools/WaveBuilder.h"
#include "exobase/CExoSystem.h"

namespace {

namespace fs = std::filesystem;

using DataTools::ArchiveEntry;

constexpr const char* kArchivesFolder = "archives";
constexpr const char* kTablesFolder = "2da";
constexpr const char* kTalkTableSource = "tlk/dialog.txt";
constexpr const char* kScriptsFolder = "scripts";
constexpr const char* kModulesFolder = "modules";
constexpr const char* kModuleSourceExtension = ".txt";
constexpr const char* kScriptSourceExtension = ".asm";
constexpr const char* kCompiledScriptExtension = ".zqp";
constexpr const char* kWalkmeshesFolder = "walkmeshes";
constexpr const char* kCellMapExtension = ".cells";
constexpr const char* kDoorLeafExtension = ".leaf";
constexpr const char* kManifestName = "manifest.txt";
constexpr const char* kJournalSource = "journal/global.txt";
constexpr const char* kItemsFolder = "items";
constexpr const char* kCreaturesFolder = "creatures";
constexpr const char* kPlaceablesFolder = "placeables";
constexpr const char* kDoorsFolder = "doors";
constexpr const char* kTriggersFolder = "triggers";
constexpr const char* kEncountersFolder = "encounters";
constexpr const char* kSoundsFolder = "sounds";
constexpr const char* kStoresFolder = "stores";
constexpr const char* kTexturesFolder = "textures";
constexpr const char* kFontsFolder = "fonts";
constexpr const char* kWavesFolder = "waves";
constexpr const char* kStreamMusicFolder = "streammusic";
constexpr const char* kStreamWavesFolder = "streamwaves";
constexpr const char* kTooltipLayoutsSource = "gui/tooltips.txt";
constexpr const char* kDialogsFolder = "dialogs";
constexpr const char* kTemplateSourceExtension = ".txt";
constexpr const char* kModelsFolder = "models";
constexpr const char* kMiniGamesFolder = "minigames";
// The chest is read by the engine's text model reader.
constexpr const char* kTextFormModels[] = {"tw_chest"};
// Resource names are at most this long.
constexpr std::size_t kMaxEntryName = 16;

// The manifest's first line, split at spaces.
struct Manifest {
    std::string kind;
    std::vector<std::string> paths;
};

// Manifest paths use backslashes, as the key file records them; on disk they
// are folders.
fs::path DiskPath(const std::string& manifestPath)
{
    std::string path = manifestPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool ReadManifest(const fs::path& folder, Manifest& manifest, std::string* error)
{
    std::ifstream file(folder / kManifestName);
    std::string line;
    if (!file || !std::getline(file, line)) {
        *error = (folder / kManifestName).string() + ": missing or empty";
        return false;
    }
    std::istringstream words(line);
    words >> manifest.kind;
    for (std::string path; words >> path;) {
        if (!DataTools::IsLowerCaseName(path)) {
            *error = (folder / kManifestName).string() + ": \"" + path +
                     "\": file names must be lower case";
            return false;
        }
        manifest.paths.push_back(path);
    }
    return true;
}

bool ReadFileBytes(const fs::path& path, std::string& bytes, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = path.string() + ": cannot be read";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// Every file of the folder but the manifest, in name order.
bool ReadEntries(const fs::path& folder, std::vector<ArchiveEntry>& entries, std::string* error)
{
    const CExoSystemInternal types;
    std::map<std::string, fs::path> files;
    for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
        if (file.is_regular_file() && file.path().filename() != kManifestName) {
            files[file.path().filename().string()] = file.path();
        }
    }
    for (const auto& [fileName, path] : files) {
        std::string name = path.stem().string();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::string extension = path.extension().string();
        const std::uint16_t type =
            extension.empty() ? kResourceTypeNone : types.GetTypeOfExtension(extension.c_str() + 1);
        if (name.empty() || name.size() > kMaxEntryName || type == kResourceTypeNone) {
            *error = path.string() + ": not a resource name of at most 16 characters with a "
                                     "known extension";
            return false;
        }
        ArchiveEntry entry{name, type, {}};
        if (!ReadFileBytes(path, entry.data, error)) {
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

bool WriteKeyFile(const Manifest& manifest, const std::vector<ArchiveEntry>& entries,
                  const fs::path& destination, std::string* error)
{
    if (manifest.paths.size() != 2) {
        *error = "a key file names itself and its DAK file";
        return false;
    }
    const DataTools::KeyFileSet set = DataTools::BuildKeyFileSet({{manifest.paths[1], entries}});
    return DataTools::WriteDataFile(destination / DiskPath(manifest.paths[0]), set.key, error) &&
           DataTools::WriteDataFile(destination / DiskPath(manifest.paths[1]), set.dataFiles[0],
                                    error);
}

bool WriteErf(const Manifest& manifest, const std::vector<ArchiveEntry>& entries,
              const fs::path& destination, std::string* error)
{
    const std::map<std::string, DataTools::ErfKind> kinds = {
        {".erf", DataTools::ErfKind::Erf},
        {".mod", DataTools::ErfKind::Mod},
        {".sav", DataTools::ErfKind::Sav},
        {".hak", DataTools::ErfKind::Hak}};
    const fs::path path = manifest.paths.size() == 1 ? DiskPath(manifest.paths[0]) : fs::path();
    const auto kind = kinds.find(path.extension().string());
    if (kind == kinds.end()) {
        *error = "an archive names one file ending in .erf, .mod, .sav or .hak";
        return false;
    }
    return DataTools::WriteDataFile(
        destination / path, DataTools::BuildErf({.kind = kind->second, .entries = entries}), error);
}

bool WriteRim(const Manifest& manifest, const std::vector<ArchiveEntry>& entries,
              const fs::path& destination, std::string* error)
{
    if (manifest.paths.size() != 1) {
        *error = "a resource image names one file";
        return false;
    }
    return DataTools::WriteDataFile(destination / DiskPath(manifest.paths[0]),
                                    DataTools::BuildRim(entries), error);
}

bool BuildArchive(const fs::path& folder, const fs::path& destination, std::string* error)
{
    Manifest manifest;
    std::vector<ArchiveEntry> entries;
    if (!ReadManifest(folder, manifest, error) || !ReadEntries(folder, entries, error)) {
        return false;
    }
    bool built = false;
    if (manifest.kind == "key") {
        built = WriteKeyFile(manifest, entries, destination, error);
    } else if (manifest.kind == "erf") {
        built = WriteErf(manifest, entries, destination, error);
    } else if (manifest.kind == "rim") {
        built = WriteRim(manifest, entries, destination, error);
    } else {
        *error = "unknown kind \"" + manifest.kind + "\"";
    }
    if (!built) {
        *error = folder.string() + ": " + *error;
    }
    return built;
}

bool BuildArchives(const fs::path& archives, const fs::path& destination, std::string* error)
{
    std::error_code ignored;
    if (!fs::is_directory(archives, ignored)) {
        return true;
    }
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(archives)) {
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        }
    }
    std::sort(folders.begin(), folders.end());
    return std::all_of(folders.begin(), folders.end(), [&](const fs::path& folder) {
        return BuildArchive(folder, destination, error);
    });
}

// The rule tables the demo's sources leave out, header-only but for the
// item-property tables, whose texts the talk table gains; a table one of
// the data builders already wrote (the character generation's portraits)
// keeps its rows.
bool BuildHeaderOnlyRuleTables(const fs::path& demo, const fs::path& destination,
                               std::map<std::uint32_t, std::string>& texts, std::string* error)
{
    std::error_code ignored;
    DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
    texts = DataTools::AddItemPropertyTables(set);
    const std::vector<std::string> itemTables = DataTools::ItemPropertyTableNames();
    for (auto& [name, file] : set.tables) {
        if (fs::exists(demo / kTablesFolder / (name + ".2da"), ignored) ||
            fs::exists(destination / "override" / (name + ".2da"), ignored)) {
            continue;
        }
        if (std::find(itemTables.begin(), itemTables.end(), name) == itemTables.end()) {
            file.table.rows.clear();
        }
        file.binary = false;
        if (!DataTools::WriteDataFile(destination / "override" / (name + ".2da"),
                                      DataTools::BuildRuleTableFile(file), error)) {
            return false;
        }
    }
    return true;
}

// The key mapping screen's layout and tables, the movie theatre's layout and
// the demo's movie in the movies folder. The tables come from the builders
// the tests share: a table of the "2da" folder of the same name would take
// their place.
bool WriteKeysAndMovies(const fs::path& destination, std::string* error)
{
    const fs::path override = destination / "override";
    std::error_code ignored;
    fs::create_directories(destination / "movies", ignored);
    return DataTools::WriteKeysMoviesLayouts(override, error) &&
           DataTools::WriteDataFile(override / "keymap.2da", DataTools::BuildTextTwoDA(DataTools::KeymapTable()),
                                    error) &&
           DataTools::WriteDataFile(override / "bindablekeys.2da",
                                    DataTools::BuildTextTwoDA(DataTools::BindableKeysTable()), error) &&
           DataTools::WriteDataFile(destination / "movies" / (std::string(DataTools::kDemoMovieName) + ".bik"),
                                    DataTools::DemoMovieBytes(), error) &&
           DataTools::WriteDataFile(destination / "movies" / (std::string(DataTools::kStartupClipName) + ".bik"),
                                    DataTools::StartupClipBytes(), error);
}

bool BuildTables(const fs::path& demo, const fs::path& destination, std::string* error)
{
    std::error_code ignored;
    if (fs::is_directory(demo / kTablesFolder, ignored) &&
        !DataTools::CopyDataTree(demo / kTablesFolder, destination / "override", error)) {
        return false;
    }
    std::map<std::uint32_t, std::string> itemTexts;
    if (!BuildHeaderOnlyRuleTables(demo, destination, itemTexts, error)) {
        return false;
    }
    itemTexts.merge(DataTools::OptionPanelStrings());
    itemTexts.merge(DataTools::KeymapStrings());
    if (fs::is_regular_file(demo / kTalkTableSource, ignored) &&
        !DataTools::BuildDemoTalkTable(demo / kTalkTableSource, destination / "dialog.tlk", error, itemTexts)) {
        return false;
    }
    return true;
}

// Calls build with the resource name and contents of every file of the
// folder (when there is one) with the extension; false, with the error, at
// the first file whose name is no resource name or that fails.
template <typename Build>
bool BuildEachSource(const fs::path& folder, const char* extension, std::string* error, Build build)
{
    std::error_code ignored;
    if (!fs::is_directory(folder, ignored)) {
        return true;
    }
    for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
        if (!file.is_regular_file() || file.path().extension() != extension) {
            continue;
        }
        const std::string name = file.path().stem().string();
        if (name.empty() || name.size() > kMaxEntryName) {
            *error = file.path().string() + ": not a resource name of at most 16 characters";
            return false;
        }
        std::string source;
        if (!ReadFileBytes(file.path(), source, error) || !build(file.path(), name, source)) {
            return false;
        }
    }
    return true;
}

bool BuildScripts(const fs::path& demo, const fs::path& destination, std::string* error)
{
    return BuildEachSource(demo / kScriptsFolder, kScriptSourceExtension, error,
                           [&](const fs::path& path, const std::string& name, const std::string& source) {
                               std::string code;
                               if (!DataTools::AssembleScriptCode(source, code, *error)) {
                                   *error = path.string() + ": " + *error;
                                   return false;
                               }
                               const fs::path compiled =
                                   destination / "override" / (name + kCompiledScriptExtension);
                               return DataTools::WriteDataFile(compiled, DataTools::CompiledScriptFile(code), error);
                           });
}

bool BuildModules(const fs::path& demo, const fs::path& destination, std::string* error)
{
    std::error_code ignored;
    if (!fs::is_directory(demo / kModulesFolder, ignored)) {
        return true;
    }
    for (const fs::directory_entry& file : fs::directory_iterator(demo / kModulesFolder)) {
        if (!file.is_regular_file() || file.path().extension() != kModuleSourceExtension) {
            continue;
        }
        std::string source;
        DataTools::ModuleDescription module;
        if (!ReadFileBytes(file.path(), source, error)) {
            return false;
        }
        if (!DataTools::ParseModuleDescription(source, module, error)) {
            *error = file.path().string() + ": " + *error;
            return false;
        }
        const fs::path archive = destination / kModulesFolder / (file.path().stem().string() + ".mod");
        if (!DataTools::WriteDataFile(archive, DataTools::BuildModuleArchive(module), error)) {
            return false;
        }
    }
    return true;
}

// The walkable cells of a cell map, bottom row first.
std::vector<std::array<int, 2>> ReadCellMap(const std::string& text)
{
    std::vector<std::string> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != ';') {
            rows.push_back(line);
        }
    }
    std::vector<std::array<int, 2>> cells;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const int y = static_cast<int>(rows.size() - 1 - row);
        for (std::size_t x = 0; x < rows[row].size(); ++x) {
            if (rows[row][x] == '#') {
                cells.push_back({static_cast<int>(x), y});
            }
        }
    }
    return cells;
}

bool BuildWalkmeshes(const fs::path& demo, const fs::path& destination, std::string* error)
{
    return BuildEachSource(demo / kWalkmeshesFolder, kCellMapExtension, error,
                           [&](const fs::path&, const std::string& name, const std::string& map) {
                               const std::string text =
                                   DataTools::BuildRoomWalkmeshText(DataTools::CellPatch(ReadCellMap(map)), name);
                               return DataTools::WriteDataFile(destination / "override" / (name + ".wok"), text,
                                                               error);
                           });
}

bool BuildDoorWalkmeshes(const fs::path& demo, const fs::path& destination, std::string* error)
{
    return BuildEachSource(demo / kWalkmeshesFolder, kDoorLeafExtension, error,
                           [&](const fs::path& path, const std::string& name, const std::string& leaf) {
                               // Lines starting ';' are comments, as in the cell maps.
                               std::string numbers;
                               std::istringstream lines(leaf);
                               for (std::string line; std::getline(lines, line);) {
                                   if (line.empty() || line[0] != ';') {
                                       numbers += line + "\n";
                                   }
                               }
                               std::istringstream words(numbers);
                               float halfWidth = 0.0f;
                               float height = 0.0f;
                               if (!(words >> halfWidth >> height) || halfWidth <= 0.0f || height <= 0.0f ||
                                   name.size() + 1 > kMaxEntryName) {
                                   *error = path.string() + ": needs a half width and a height";
                                   return false;
                               }
                               const std::string text = DataTools::BuildDoorWalkmeshText(halfWidth, height);
                               for (const char* state : {"0", "1", "2"}) {
                                   if (!DataTools::WriteDataFile(destination / "override" / (name + state + ".dwk"),
                                                                 text, error)) {
                                       return false;
                                   }
                               }
                               return true;
                           });
}

bool WriteBinaryModelFiles(const DataTools::ModelSpec& model, const fs::path& destination, std::string* error)
{
    const DataTools::BinaryModelFiles files = DataTools::WriteBinaryModel(model);
    return DataTools::WriteDataFile(destination / "override" / (model.name + ".mdl"), files.mdl, error) &&
           DataTools::WriteDataFile(destination / "override" / (model.name + ".mdx"), files.mdx, error);
}

bool BuildModels(const fs::path& demo, const fs::path& destination, std::string* error)
{
    return BuildEachSource(
        demo / kModelsFolder, kTemplateSourceExtension, error,
        [&](const fs::path& path, const std::string& name, const std::string& source) {
            DataTools::ModelSpec model;
            if (!DataTools::ParseModelText(source, model, *error)) {
                *error = path.string() + ": " + *error;
                return false;
            }
            if (model.name != name) {
                *error = path.string() + ": the model is named \"" + model.name + "\", not after its file";
                return false;
            }
            if (std::find(std::begin(kTextFormModels), std::end(kTextFormModels), name) != std::end(kTextFormModels))
                return DataTools::WriteDataFile(destination / "override" / (name + ".mdl"), source, error);
            return WriteBinaryModelFiles(model, destination, error);
        });
}

bool BuildMiniGameModels(const fs::path& demo, const fs::path& destination, std::string* error)
{
    return BuildEachSource(demo / kMiniGamesFolder, kTemplateSourceExtension, error,
                           [&](const fs::path& path, const std::string&, const std::string& source) {
                               std::vector<DataTools::ModelSpec> models;
                               if (!DataTools::ParseMiniGameModels(source, models, *error)) {
                                   *error = path.string() + ": " + *error;
                                   return false;
                               }
                               for (const DataTools::ModelSpec& model : models) {
                                   if (model.name.empty() || model.name.size() > kMaxEntryName) {
                                       *error = path.string() + ": \"" + model.name +
                                                "\" is not a resource name of at most 16 characters";
                                       return false;
                                   }
                                   if (!WriteBinaryModelFiles(model, destination, error)) {
                                       return false;
                                   }
                               }
                               return true;
                           });
}

bool BuildJournal(const fs::path& demo, const fs::path& destination, std::string* error)
{
    std::error_code ignored;
    if (!fs::is_regular_file(demo / kJournalSource, ignored)) {
        return true;
    }
    std::string text;
    std::vector<DataTools::JournalQuest> quests;
    if (!ReadFileBytes(demo / kJournalSource, text, error)) {
        return false;
    }
    if (!DataTools::ParseJournalText(text, quests, *error)) {
        *error = (demo / kJournalSource).string() + ": " + *error;
        return false;
    }
    return DataTools::WriteDataFile(destination / "override" / "global.jrl", DataTools::BuildJournal(quests), error);
}

// Each text source of the folder parsed and built into "override/<name>"
// with the extension.
template <typename Spec, typename Parse, typename Build>
bool BuildTemplates(const fs::path& folder, const fs::path& destination, const char* extension, Parse parse,
                    Build build, std::string* error)
{
    return BuildEachSource(folder, kTemplateSourceExtension, error,
                           [&](const fs::path& path, const std::string& name, const std::string& source) {
                               Spec spec;
                               if (!parse(source, spec, *error)) {
                                   *error = path.string() + ": " + *error;
                                   return false;
                               }
                               return DataTools::WriteDataFile(destination / "override" / (name + extension),
                                                               build(spec), error);
                           });
}

bool BuildItemTemplates(const fs::path& demo, const fs::path& destination, std::string* error)
{
    return BuildTemplates<DataTools::ItemTemplate>(demo / kItemsFolder, destination, ".uti",
                                                   DataTools::ParseItemText, DataTools::BuildItemTemplate,
                                                   error) &&
           BuildTemplates<DataTools::CreatureItems>(demo / kCreaturesFolder, destination, ".utc",
                                                    DataTools::ParseCreatureItemsText,
                                                    DataTools::BuildCreatureItemsTemplate, error) &&
           BuildTemplates<DataTools::PlaceableTemplate>(demo / kPlaceablesFolder, destination, ".utp",
                                                        DataTools::ParsePlaceableText,
                                                        DataTools::BuildPlaceableTemplate, error) &&
           BuildTemplates<DataTools::DoorTemplate>(demo / kDoorsFolder, destination, ".utd", DataTools::ParseDoorText,
                                                   DataTools::BuildDoorTemplate, error) &&
           BuildTemplates<DataTools::TriggerTemplate>(demo / kTriggersFolder, destination, ".utt",
                                                      DataTools::ParseTriggerText, DataTools::BuildTriggerTemplate,
                                                      error) &&
           BuildTemplates<DataTools::DialogSpec>(demo / kDialogsFolder, destination, ".dlg",
                                                 DataTools::ParseDialogText, DataTools::BuildDialog, error) &&
           BuildTemplates<DataTools::EncounterTemplate>(demo / kEncountersFolder, destination, ".ute",
                                                        DataTools::ParseEncounterText,
                                                        DataTools::BuildEncounterTemplate, error) &&
           BuildTemplates<DataTools::SoundTemplate>(demo / kSoundsFolder, destination, ".uts",
                                                    DataTools::ParseSoundText, DataTools::BuildSoundTemplate, error) &&
           BuildTemplates<DataTools::StoreTemplate>(demo / kStoresFolder, destination, ".utm",
                                                    DataTools::ParseStoreText, DataTools::BuildStoreTemplate, error);
}

bool BuildTextures(const fs::path& demo, const fs::path& destination, std::string* error)
{
    return BuildEachSource(demo / kTexturesFolder, kTemplateSourceExtension, error,
                           [&](const fs::path& path, const std::string& name, const std::string& recipe) {
                               DataTools::TgaImage image;
                               if (!DataTools::ParseImageRecipe(recipe, image, *error)) {
                                   *error = path.string() + ": " + *error;
                                   return false;
                               }
                               return DataTools::WriteDataFile(destination / "override" / (name + ".tga"),
                                                               DataTools::BuildTga(image), error);
                           });
}

bool BuildFonts(const fs::path& demo, const fs::path& destination, std::string* error)
{
    return BuildEachSource(demo / kFontsFolder, kTemplateSourceExtension, error,
                           [&](const fs::path& path, const std::string& name, const std::string& recipe) {
                               DataTools::BitmapFont font;
                               std::string face;
                               if (!DataTools::ParseBitmapFontRecipe(recipe, font, face, *error)) {
                                   *error = path.string() + ": " + *error;
                                   return false;
                               }
                               DataTools::BitmapFontFiles files;
                               if (face.empty()) {
                                   files = DataTools::BuildBitmapFont(font);
                               } else if (!DataTools::BuildFaceBitmapFont(font, face, files, *error)) {
                                   *error = path.string() + ": " + *error;
                                   return false;
                               }
                               return DataTools::WriteDataFile(destination / "override" / (name + ".tga"), files.tga,
                                                               error) &&
                                      DataTools::WriteDataFile(destination / "override" / (name + ".txi"), files.txi,
                                                               error);
                           });
}

bool BuildTooltipLayouts(const fs::path& demo, const fs::path& destination, std::string* error)
{
    std::error_code ignored;
    if (!fs::is_regular_file(demo / kTooltipLayoutsSource, ignored)) {
        return true;
    }
    std::string text;
    std::vector<DataTools::TooltipLayout> layouts;
    if (!ReadFileBytes(demo / kTooltipLayoutsSource, text, error)) {
        return false;
    }
    if (!DataTools::ParseTooltipLayouts(text, layouts, *error)) {
        *error = (demo / kTooltipLayoutsSource).string() + ": " + *error;
        return false;
    }
    for (const DataTools::TooltipLayout& layout : layouts) {
        if (!DataTools::WriteDataFile(destination / "override" / (layout.name + ".gui"),
                                      DataTools::BuildTooltipLayout(layout), error)) {
            return false;
        }
    }
    return true;
}

// The tone recipes of the source folder into sound files of the target
// folder.
bool BuildWaves(const fs::path& sources, const fs::path& target, std::string* error)
{
    return BuildEachSource(sources, kTemplateSourceExtension, error,
                           [&](const fs::path& path, const std::string& name, const std::string& recipe) {
                               DataTools::WaveTone tone;
                               if (!DataTools::ParseWaveRecipe(recipe, tone, *error)) {
                                   *error = path.string() + ": " + *error;
                                   return false;
                               }
                               return DataTools::WriteDataFile(target / (name + ".wav"), DataTools::BuildWave(tone),
                                                               error);
                           });
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-demo-data <sources> <resource-folder>\n");
        return 2;
    }
    fs::path sources = fs::path(argv[1]).lexically_normal();
    if (sources.filename().empty()) {
        sources = sources.parent_path();
    }
    const fs::path destination = argv[2];
    const fs::path demo = sources.parent_path();
    std::string error;
    for (const fs::path& folder : {sources, demo / kArchivesFolder, demo / kTablesFolder,
                                   demo / fs::path(kTalkTableSource).parent_path(),
                                   demo / kScriptsFolder, demo / kModulesFolder,
                                   demo / kWalkmeshesFolder, demo / kItemsFolder, demo / kCreaturesFolder,
                                   demo / kPlaceablesFolder, demo / kDoorsFolder, demo / kTriggersFolder,
                                   demo / kEncountersFolder, demo / kTexturesFolder, demo / kDialogsFolder,
                                   demo / kFontsFolder, demo / kSoundsFolder, demo / kStoresFolder,
                                   demo / kWavesFolder, demo / kStreamMusicFolder, demo / kStreamWavesFolder,
                                   demo / kMiniGamesFolder,
                                   demo / fs::path(kTooltipLayoutsSource).parent_path()}) {
        if (!DataTools::CheckLowerCaseNames(folder, &error)) {
            std::fprintf(stderr, "make-demo-data: %s\n", error.c_str());
            return 1;
        }
    }
    if (!DataTools::CopyDataTree(sources, destination, &error) ||
        !DataTools::WriteGuiDirectorData(destination / "override", &error) ||
        !DataTools::WriteConfirmLayout(destination / "override", &error) ||
        !DataTools::WriteFadeLayout(destination / "override", &error) ||
        !DataTools::WriteDialogPanelData(destination / "override", &error) ||
        !DataTools::WriteOverlayPanelData(destination / "override", &error) ||
        !DataTools::WriteCharGenData(destination / "override", &error) ||
        !DataTools::WriteCharGenStatsLayouts(destination / "override", &error) ||
        !DataTools::WriteChoiceLayouts(destination / "override", &error) ||
        !DataTools::WriteItemPanelLayouts(destination / "override", &error) ||
        !DataTools::WriteSaveLoadData(destination / "override", &error) ||
        !DataTools::WriteGameOptionsLayouts(destination / "override", &error) ||
        !DataTools::WriteOptionPanelData(destination / "override", &error) ||
        !DataTools::WriteEquipLayout(destination / "override", &error) ||
        !DataTools::WriteCharacterData(destination / "override", &error) ||
        !DataTools::WriteHudActionPictures(destination / "override", &error) ||
        !DataTools::WriteScreenScripts(destination / "override", &error) ||
        !DataTools::WriteUpgradeData(destination / "override", &error) ||
        !DataTools::WriteMapPartyData(destination / "override", &error) ||
        !DataTools::WriteScreenLayouts(destination / "override", &error) ||
        !DataTools::WriteHudData(destination / "override", &error) ||
        !DataTools::WriteHudExtrasData(destination / "override", &error) ||
        !DataTools::WriteCardGameData(destination / "override", &error) ||
        !WriteKeysAndMovies(destination, &error) ||
        !DataTools::WriteDebugMenuLayout(destination / "override", &error) ||
        !BuildArchives(sources.parent_path() / kArchivesFolder, destination, &error) ||
        !BuildTables(sources.parent_path(), destination, &error) ||
        !BuildScripts(sources.parent_path(), destination, &error) ||
        !BuildModules(sources.parent_path(), destination, &error) ||
        !BuildWalkmeshes(sources.parent_path(), destination, &error) ||
        !BuildDoorWalkmeshes(sources.parent_path(), destination, &error) ||
        !BuildJournal(sources.parent_path(), destination, &error) ||
        !BuildModels(sources.parent_path(), destination, &error) ||
        !BuildMiniGameModels(sources.parent_path(), destination, &error) ||
        !BuildItemTemplates(sources.parent_path(), destination, &error) ||
        !BuildTextures(sources.parent_path(), destination, &error) ||
        !BuildFonts(sources.parent_path(), destination, &error) ||
        !BuildWaves(demo / kWavesFolder, destination / "override", &error) ||
        !BuildWaves(demo / kStreamMusicFolder, destination / kStreamMusicFolder, &error) ||
        !BuildWaves(demo / kStreamWavesFolder, destination / kStreamWavesFolder, &error) ||
        !BuildTooltipLayouts(sources.parent_path(), destination, &error) ||
        !DataTools::WriteFrontEndData(destination / "override", &error)) {
        std::fprintf(stderr, "make-demo-data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
