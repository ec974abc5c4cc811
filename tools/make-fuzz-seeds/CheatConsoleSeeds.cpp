// Seeds of the cheat console's fuzz target: console lines of the cheat
// commands with their arguments, numbers beyond int and words beyond a
// resource name among them.
#include "FuzzSeeds.h"

namespace {

std::vector<std::string> CheatConsoleSeeds()
{
    return {"givecredits 500\nwhereami\nsetstealth 250\nsetstrength -4\naddevilside 30\naddgoodside 7\n",
            "giveitem tw_stim and more\ngivemed 3\ngivemed -3\ngiverepair\nwarp tw_other next\naddlevel\n",
            "addexp 99999999999\ngivecredits 2147483647\nsetconstitution 18\nrevealmap\nturbo\ninfiniteuses\n"
            "heal\ninvulnerability\nbright\nrestartminigame\nmarkcheat\nwarp ../up\ngiveitem a_name_too_long_for_it\n"};
}

} // namespace

ZEL_FUZZ_SEEDS("cheat_console", CheatConsoleSeeds);
