// Seeds of the material TXI fuzz target: every material keyword with good
// and bad values, names at and past the limit, and lines without a line
// feed.
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

std::vector<std::string> MaterialTxiSeeds()
{
    return {
        "blending additive\ndecal true\nrenderbmlmtype 2\nwateralpha 0.5\n",
        "bumpyshinytexture fz_shiny\nenvmaptexture fz_env\r\nbumpmaptexture fz_bump",
        "\t blending punchthrough\nbumpmaptexture a_name_of_thirty_one_characters\n"
        "envmaptexture a_name_of_thirty_two_characters_\nrenderbmlmtype TRUE\ndecal maybe\nwateralpha nan",
    };
}

} // namespace

ZEL_FUZZ_SEEDS("material_txi", MaterialTxiSeeds);
