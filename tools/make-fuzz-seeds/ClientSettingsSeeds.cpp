// Seeds of the client settings fuzz target: settings files as the player's
// options panels and key choices leave them, and damaged ones, each with a
// "keymap" table: the demo's, one with bad cells, and none.
#include "FuzzSeeds.h"
#include "WorldFuzzFiles.h"
#include "datatools/KeymapTable.h"
#include "datatools/TwoDABuilder.h"

namespace {

using WorldFuzzFiles::Part;

// The demo's table with cells a damaged file might hold: controls out of
// range, repeats below zero, scales that are not numbers.
std::string DamagedKeymap()
{
    DataTools::TwoDATable table = DataTools::KeymapTable();
    const auto column = [&table](const char* label) {
        for (std::size_t index = 0; index < table.columns.size(); ++index) {
            if (table.columns[index] == label)
                return index;
        }
        return std::size_t{0};
    };
    for (std::size_t row = 0; row < table.rows.size(); row += 3) {
        std::vector<std::string>& cells = table.rows[row].cells;
        cells[column("Language0")] = std::string(row % 2 == 0 ? "99999" : "-300");
        cells[column("Repeatable")] = std::string("1");
        cells[column("RepeatWait")] = std::string("-400");
        cells[column("RepeatRate")] = std::string("2147483647");
        cells[column("Scale")] = std::string("1");
        cells[column("ScaleMag")] = std::string(row % 2 == 0 ? "nan" : "1e39");
        cells[column("ScaleExp")] = std::string("-inf");
    }
    return DataTools::BuildTextTwoDA(table);
}

std::vector<std::string> ClientSettingsSeeds()
{
    const std::string keymap = DataTools::BuildTextTwoDA(DataTools::KeymapTable());
    return {
        Part("[Game Options]\nAuto Run=1\nDifficulty Level=3\nMouse Sensitivity=70\nUse Small Fonts=1\n"
             "Keyboard Camera DPS=180.500000\nEnable Tooltips=1\nEnableCheats=1\nEnableScreenShot=1\n"
             "[Autopause Options]\nEnemy Sighted=0\nEnd Of Combat Round=1\n"
             "[Graphics Options]\nBrightness=80\nShadows=0\nAllowSoftShadows=1\nSoft Shadows=1\nV-Sync=2\n"
             "Texture Quality=1\nFrame Buffer=0\n"
             "[Sound Options]\nMusic Volume=40\nMovie Volume=90\n"
             "[Movies Shown]\nMovie 0=255\nMovie 5=3\nMovie10=129\n"
             "[Keymapping]\nAction200=300\nAction210=59\nAction280A=30\nAction280B=30\nAction281B=33\n") +
            keymap,
        Part("[Graphics Options]\nBrightness=-7\nGrass=x\n[Sound Options]\nMusic Volume=99999999999\n"
             "[Game Options]\nKeyboard Camera Acceleration=inf\nKeyboard Camera Deceleration=1e40\n"
             "[Keymapping]\nAction204=-1\nAction219=abc\nAction282A=\n") +
            DamagedKeymap(),
        Part("\n[Movies Shown]\nMovie 1=-1\nMovie 2=4096\n[Game Options\nAuto Run=1\n[Keymapping\nAction200=1\n") +
            DataTools::BuildBinaryTwoDA(DataTools::KeymapTable()),
        Part("[Keymapping]\nAction286A=0\nAction286B=0\n"),
        // The start-up's display and interface keys, as a player sets them
        // and damaged.
        Part("[Graphics Options]\nWidth=1280\nHeight=960\nRefreshRate=75\nStretched=1\nEnableHardwareMouse=0\n"
             "[Game Options]\nTooltipDelay Sec=2\n"),
        Part("[Graphics Options]\nWidth=-1\nHeight=99999999\nRefreshRate=-30\n[Game Options]\nTooltipDelay Sec=x\n"),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("client_settings", ClientSettingsSeeds);
