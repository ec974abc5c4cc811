// Seeds of the texture-info fuzz target: every kind of keyword with good,
// clamped and unreadable values, procedure types, and lines without a line
// feed.
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

std::vector<std::string> TxiTextSeeds()
{
    return {
        "mipmap 0\nfilter false\nclamp 3\nnumx 4\nnumy 2\ncube 1\ngamma 2.2\nspecularcolor 1 0.5 0.25\n",
        "proceduretype water\nfilerange 3\ndefaultwidth 64\ndefaultheight 64\ndownsamplemin 2\n"
        "proceduretype Water\r\nisbumpmap TRUE\nbumpmapscaling 4",
        "numx 70000\nnumy -1\nfilerange 1000\ndefaultwidth 0\nalphamean nan\nenvmapalpha 1e40\n"
        "proceduretype ringtexdistort\nnumchars 3\nupperleftcoords 3\n0 0 0\n",
    };
}

} // namespace

ZEL_FUZZ_SEEDS("txi_text", TxiTextSeeds);
