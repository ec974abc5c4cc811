// Seeds of the client settings fuzz target: settings files as the player's
// options panels leave them, and damaged ones.
#include "FuzzSeeds.h"

namespace {

std::vector<std::string> ClientSettingsSeeds()
{
    return {
        "[Game Options]\nAuto Run=1\nDifficulty Level=3\nMouse Sensitivity=70\nUse Small Fonts=1\n"
        "Keyboard Camera DPS=180.500000\nEnable Tooltips=1\nEnableCheats=1\n"
        "[Autopause Options]\nEnemy Sighted=0\nEnd Of Combat Round=1\n"
        "[Graphics Options]\nBrightness=80\nShadows=0\nAllowSoftShadows=1\nSoft Shadows=1\nV-Sync=2\n"
        "Texture Quality=1\nFrame Buffer=0\n"
        "[Sound Options]\nMusic Volume=40\nMovie Volume=90\n"
        "[Movies Shown]\nMovie 0=255\nMovie 5=3\nMovie10=129\n",
        "[Graphics Options]\nBrightness=-7\nGrass=x\n[Sound Options]\nMusic Volume=99999999999\n"
        "[Game Options]\nKeyboard Camera Acceleration=inf\nKeyboard Camera Deceleration=1e40\n",
        "\n[Movies Shown]\nMovie 1=-1\nMovie 2=4096\n[Game Options\nAuto Run=1\n",
    };
}

} // namespace

ZEL_FUZZ_SEEDS("client_settings", ClientSettingsSeeds);
