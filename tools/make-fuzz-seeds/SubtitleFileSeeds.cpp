// Seeds of the subtitle file fuzz target: timed lines with line-feed and
// CR-LF ends, a hidden line and a line without times.
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

std::vector<std::string> SubtitleFileSeeds()
{
    return {
        "0:05 - 0:08 First line\n0:06 - 0:09 Second line\n",
        "0:01 - 0:02 One\r\n0:03 - 0:04 <i>hidden\r\nno times\r\n1:00 - 1:02 \xC3\xA9t\xC3\xA9",
    };
}

} // namespace

ZEL_FUZZ_SEEDS("subtitle_file", SubtitleFileSeeds);
