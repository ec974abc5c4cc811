#include "datatools/KeymapTable.h"

#include <string>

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

std::string Cell(int value)
{
    return value == kNone ? "-1" : std::to_string(value);
}

std::string Flag(bool on)
{
    return on ? "1" : "0";
}

} // namespace

TwoDATable KeymapTable()
{
    TwoDATable table;
    table.columns = {"Label",      "Language0",  "Language3", "Disabled",  "EventType",
                     "ICPC",       "ICMiniGame", "ICPCGUI",   "ICDialog",  "ICFreeLook",
                     "ICMovie",    "Repeatable", "RepeatWait", "RepeatRate", "Scale",
                     "ScaleMag",   "ScaleExp"};
    for (const KeymapRow& row : kRows) {
        const std::string label = row.label;
        TwoDARow out{label, {label, Cell(row.language0), Cell(row.language3), Flag(row.disabled),
                             Flag(row.value)}};
        for (const char letter : std::string(kClassLetters))
            out.cells.push_back(Flag(std::string(row.classes).find(letter) != std::string::npos));
        const bool repeated = row.repeatWait > 0;
        out.cells.push_back(Flag(repeated));
        out.cells.push_back(repeated ? std::to_string(row.repeatWait) : "");
        out.cells.push_back(repeated ? std::to_string(row.repeatRate) : "");
        const bool scaled = row.scaleMagnitude != nullptr;
        out.cells.push_back(Flag(scaled));
        out.cells.push_back(scaled ? row.scaleMagnitude : "");
        out.cells.push_back(scaled ? row.scaleExponent : "");
        table.rows.push_back(std::move(out));
    }
    return table;
}

} // namespace DataTools
