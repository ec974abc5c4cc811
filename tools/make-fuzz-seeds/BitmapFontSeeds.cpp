// Seeds of the bitmap font fuzz target: an option byte, then text with
// colour tags, font switches and ends, nested switches, tags cut short and
// line feeds.
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

std::vector<std::string> BitmapFontSeeds()
{
    using namespace std::string_literals;
    return {
        "\x05" "harbour lanterns\nglow"s,
        "\x00" "a<c\xff\x00\x00xb</cxc"s,
        "\x43" "one <f1xtwo</fx three <f9x four"s,
        "\x81" "<f1x<f0x<f1x<f0x<f1x<f0x<f1x<f0x<f1x<f0x<f1x<f0x<f1x<f0x<f1x<f0x<f1x<f0xdeep"s,
        "\x22" "cut <c\xff"s,
    };
}

} // namespace

ZEL_FUZZ_SEEDS("bitmap_font", BitmapFontSeeds);
