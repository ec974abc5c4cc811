// Seeds of the credits table target: no rows; one row that scrolls at once;
// two pages and the scrolling last row, over steady frames; a long table of
// pages cut short by a tap; and rows naming nothing, in large frames.
#include <cstdint>
#include <string>

#include "FuzzSeeds.h"

namespace {

std::string Rows(std::initializer_list<std::uint16_t> references)
{
    std::string bytes{static_cast<char>(references.size())};
    for (const std::uint16_t reference : references) {
        bytes += static_cast<char>(reference & 0xff);
        bytes += static_cast<char>(reference >> 8);
    }
    return bytes;
}

std::vector<std::string> CreditsTableSeeds()
{
    std::string manyPages{static_cast<char>(40)};
    for (int row = 0; row < 40; ++row)
        manyPages += std::string{static_cast<char>(row % 4), 0};
    return {
        Rows({}) + std::string(8, 64),
        Rows({3}) + std::string(8, 16),
        Rows({1, 2, 3}) + std::string(40, 32),
        manyPages + std::string(30, 64) + std::string(1, static_cast<char>(255)),
        Rows({900, 0xffff, 7}) + std::string(6, static_cast<char>(250)),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("credits_table", CreditsTableSeeds);
