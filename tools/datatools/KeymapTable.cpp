#include "datatools/KeymapTable.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace DataTools {

namespace {

// The input classes an action is live in, one letter per class column in
// order: G game, M mini-game, U GUI, D dialogue, F free look, V movie.
constexpr const char kClassLetters[] = "GMUDFV";

// No default control: the action is left unbound.
constexpr int kNone = -1;

struct KeymapRow {
    const char* label;
    int language0;
    int language3;
    const char* classes;
    // "EventType" 1: read as a value rather than pressed and released.
    bool value = false;
    bool disabled = false;
    // "RepeatWait" and "RepeatRate" in milliseconds when repeated.
    int repeatWait = 0;
    int repeatRate = 0;
    // "ScaleMag" and "ScaleExp" when scaled.
    const char* scaleMagnitude = nullptr;
    const char* scaleExponent = nullptr;
};

// Controls as the input object numbers them: 24 left Shift, 26 left Alt,
// 29 right Ctrl, 31 Escape, 34/35 Page Up/Down, 43 F5, 47 F9, 51-76 A-Z,
// 77-83 the digits 1-7, 87 Space, 90 Pause, 96 Backspace, 97/98 the
// brackets, 12-18 the keypad's 2-8, 7-10 the arrows.
const KeymapRow kRows[] = {
    {"Action200", 34, 34, "G"},
    {"Action201", 35, 35, "G"},
    {"Action202", kNone, kNone, "", false, true},
    {"Action203", kNone, kNone, "", false, true},
    {"Action204", 55, 55, "G", false, false, 400, 150},
    {"Action205", 67, 67, "G", false, false, 400, 150},
    {"Action206", 57, 57, "G"},
    {"Action207", 72, 72, "G"},
    {"Action208", kNone, kNone, ""},
    {"Action209", 75, 75, "GU"},
    {"Action210", 59, 59, "GU"},
    {"Action211", 61, 61, "GU"},
    {"Action212", 52, 52, "GU"},
    {"Action213", 63, 63, "GU"},
    {"Action214", 60, 60, "GU"},
    {"Action215", 64, 64, "GU"},
    {"Action216", 65, 65, "GU"},
    {"Action217", 87, 87, "M"},
    {"Action218", 43, 43, "G"},
    {"Action219", 26, 26, "G"},
    {"Action220", 29, 29, "G"},
    {"Action221", kNone, kNone, ""},
    {"Action222", kNone, kNone, ""},
    {"Action223", 31, 31, "GU"},
    {"Action224", 87, 87, "G"},
    {"Action225", 58, 58, "G"},
    {"Action226", 77, 77, "G"},
    {"Action227", kNone, kNone, ""},
    {"Action228", 78, 78, "G"},
    {"Action229", kNone, kNone, ""},
    {"Action230", 79, 79, "G"},
    {"Action231", kNone, kNone, ""},
    {"Action232", 80, 80, "G"},
    {"Action233", kNone, kNone, ""},
    {"Action234", 81, 81, "G"},
    {"Action235", kNone, kNone, ""},
    {"Action236", 82, 82, "G"},
    {"Action237", kNone, kNone, ""},
    {"Action238", 83, 83, "G"},
    {"Action239", 56, 56, "G"},
    {"Action240", 53, 53, "G"},
    {"Action241", 90, 90, "GM"},
    {"Action242", 74, 74, "G"},
    {"Action243", 97, 97, "U", false, false, 400, 100},
    {"Action244", 98, 98, "U", false, false, 400, 100},
    {"Action245", 96, 96, "G"},
    {"Action246", kNone, kNone, ""},
    {"Action247", kNone, kNone, ""},
    {"Action248", kNone, kNone, ""},
    {"Action249", kNone, kNone, ""},
    {"Action250", kNone, kNone, ""},
    {"Action251", kNone, kNone, "", false, true},
    {"Action252", kNone, kNone, ""},
    {"Action253", kNone, kNone, ""},
    {"Action254", kNone, kNone, ""},
    {"Action255", kNone, kNone, ""},
    {"Action256", kNone, kNone, ""},
    {"Action257", kNone, kNone, ""},
    {"Action258", kNone, kNone, ""},
    {"Action259", kNone, kNone, ""},
    {"Action260", kNone, kNone, ""},
    {"Action261", kNone, kNone, ""},
    {"Action262", kNone, kNone, ""},
    {"Action263", 47, 47, "G"},
    {"Action264", 70, 70, "G"},
    {"Action265", 24, 24, "G", true},
    // The walking axes: turn (D minus A) and forward (W minus S).
    {"Action280A", 51, 14, "GF", false, false, 0, 0, "1.0", "1.0"},
    {"Action280B", 54, 16, ""},
    {"Action281A", 69, 12, "GF", false, false, 0, 0, "1.0", "1.0"},
    {"Action281B", 73, 18, ""},
    // The mini-game's steering, on the arrows and on the walking keys.
    {"Action282A", 7, 7, "M", false, false, 0, 0, "0.8", "2.0"},
    {"Action282B", 8, 8, ""},
    {"Action283A", 10, 10, "M", false, false, 0, 0, "0.8", "2.0"},
    {"Action283B", 9, 9, ""},
    {"Action284A", kNone, kNone, ""},
    {"Action284B", kNone, kNone, ""},
    {"Action285A", 51, 14, "M"},
    {"Action285B", 54, 16, ""},
    {"Action286A", 69, 12, "M"},
    {"Action286B", 73, 18, ""},
};

// The names of the listed actions, invented for the demo; pair rows name
// their A and B keys.
const std::map<std::string, const char*> kActionNames = {
    {"Action200", "Scroll the screen up"}, {"Action201", "Scroll the screen down"},
    {"Action204", "Next target"},          {"Action205", "Previous target"},
    {"Action206", "Next party leader"},    {"Action207", "Solo mode"},
    {"Action209", "Menu page 1"},          {"Action210", "Menu page 2"},
    {"Action211", "Menu page 3"},          {"Action212", "Menu page 4"},
    {"Action213", "Menu page 5"},          {"Action214", "Menu page 6"},
    {"Action215", "Menu page 7"},          {"Action216", "Menu page 8"},
    {"Action217", "Mini-game fire"},       {"Action218", "Quick save"},
    {"Action219", "Hold to look"},         {"Action220", "Hold to look, second key"},
    {"Action223", "Back from a menu"},     {"Action224", "Pause"},
    {"Action225", "Hide the interface"},   {"Action226", "Target action 1"},
    {"Action228", "Target action 2"},      {"Action230", "Target action 3"},
    {"Action232", "Own action 1"},         {"Action234", "Own action 2"},
    {"Action236", "Own action 4"},         {"Action238", "Own action 3"},
    {"Action239", "Default action"},       {"Action240", "Leave combat"},
    {"Action241", "Pause always"},         {"Action242", "Leader's weapons"},
    {"Action243", "Previous entry"},       {"Action244", "Next entry"},
    {"Action245", "Undo the queued action"}, {"Action263", "Quick load"},
    {"Action264", "Stealth"},              {"Action265", "Walk"},
    {"Action280A", "Turn left"},           {"Action280B", "Turn right"},
    {"Action281A", "Walk backward"},       {"Action281B", "Walk forward"},
    {"Action282A", "Steer left"},          {"Action282B", "Steer right"},
    {"Action283A", "Steer down"},          {"Action283B", "Steer up"},
    {"Action285A", "Mini-game left"},      {"Action285B", "Mini-game right"},
    {"Action286A", "Mini-game back"},      {"Action286B", "Mini-game forward"},
};

// The locked row: shown, never remapped.
constexpr const char* kLockedRow = "Action223";
// The pause key leads the game's page; the rest keep the table's order.
constexpr const char* kLeadingRow = "Action224";

// "Action%d" of a single row, or of a pair's number; -1 when not a row.
int ActionNumber(const std::string& label)
{
    return std::atoi(label.c_str() + std::strlen("Action"));
}

bool IsPairRow(const std::string& label)
{
    return label.back() == 'A' || label.back() == 'B';
}

// 0 movement (the walking axes), 2 the mini-game's, 1 the rest.
int PageOf(const std::string& label, const std::string& classes)
{
    const int action = ActionNumber(label);
    if (action == 280 || action == 281)
        return 0;
    return IsPairRow(label) || classes == "M" ? 2 : 1;
}

std::string Cell(int value)
{
    return value == kNone ? "-1" : std::to_string(value);
}

std::string Flag(bool on)
{
    return on ? "1" : "0";
}

} // namespace

std::uint32_t KeymapActionStrRef(const std::string& label)
{
    const int action = ActionNumber(label);
    if (!IsPairRow(label))
        return kKeymapFirstNameStrRef + static_cast<std::uint32_t>(action - 200);
    return kKeymapFirstPairNameStrRef + static_cast<std::uint32_t>(2 * (action - 280) + (label.back() == 'B'));
}

std::map<std::uint32_t, std::string> KeymapStrings()
{
    std::map<std::uint32_t, std::string> texts;
    for (const auto& [label, name] : kActionNames) {
        const std::uint32_t reference = KeymapActionStrRef(label);
        texts[reference] = name;
        texts[reference + kKeymapDescriptionOffset] = std::string("Sets the key for: ") + name + ".";
    }
    return texts;
}

TwoDATable KeymapTable()
{
    TwoDATable table;
    table.columns = {"Label",      "Language0",    "Language3",  "Disabled",   "EventType",
                     "ICPC",       "ICMiniGame",   "ICPCGUI",    "ICDialog",   "ICFreeLook",
                     "ICMovie",    "Repeatable",   "RepeatWait", "RepeatRate", "Scale",
                     "ScaleMag",   "ScaleExp",     "ReMappable", "ForceDisplay", "SortPos",
                     "ActionStrRef", "DescStrRef", "Page"};
    std::string pairClasses;
    int sortPos = 0;
    for (const KeymapRow& row : kRows) {
        const std::string label = row.label;
        TwoDARow out{label, {label, Cell(row.language0), Cell(row.language3), Flag(row.disabled),
                             Flag(row.value)}};
        // A pair's B row works where its A row does.
        if (label.back() == 'A')
            pairClasses = row.classes;
        const std::string classes = label.back() == 'B' ? pairClasses : std::string(row.classes);
        for (const char letter : std::string(kClassLetters))
            out.cells.push_back(Flag(classes.find(letter) != std::string::npos));
        const bool repeated = row.repeatWait > 0;
        out.cells.push_back(Flag(repeated));
        out.cells.push_back(repeated ? std::to_string(row.repeatWait) : "");
        out.cells.push_back(repeated ? std::to_string(row.repeatRate) : "");
        const bool scaled = row.scaleMagnitude != nullptr;
        out.cells.push_back(Flag(scaled));
        out.cells.push_back(scaled ? row.scaleMagnitude : "");
        out.cells.push_back(scaled ? row.scaleExponent : "");
        const auto name = kActionNames.find(label);
        const bool named = name != kActionNames.end();
        const bool locked = label == kLockedRow;
        out.cells.push_back(Flag(named && !locked));
        out.cells.push_back(Flag(locked));
        sortPos += 10;
        out.cells.push_back(std::to_string(label == kLeadingRow ? 1 : sortPos));
        out.cells.push_back(named ? std::to_string(KeymapActionStrRef(label)) : "");
        out.cells.push_back(named ? std::to_string(KeymapActionStrRef(label) + kKeymapDescriptionOffset) : "");
        out.cells.push_back(std::to_string(PageOf(label, classes)));
        table.rows.push_back(std::move(out));
    }
    return table;
}

} // namespace DataTools
