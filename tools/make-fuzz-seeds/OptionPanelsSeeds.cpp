// Seeds of the option panels' fuzz target: a settings file with its length,
// then the panels' actions (bit pairs: 0 opens the panel the byte's upper
// bits name, 1 sends an event, 2 taps a control, 3 highlights one).
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

std::string Seed(const std::string& settings, const std::string& actions)
{
    std::string seed;
    seed.push_back(static_cast<char>(settings.size() & 0xFF));
    seed.push_back(static_cast<char>(settings.size() >> 8));
    return seed + settings + actions;
}

std::vector<std::string> OptionPanelsSeeds()
{
    // Open the sound panel (2 << 2), step, reset, close; the mouse panel
    // (3 << 2) with taps on every control; the feedback and auto-pause
    // panels over the hub with the second accept and the back key.
    const std::string sound = {8, 1 | 6 << 2, 1 | 5 << 2, 1 | 2 << 2, 2, 2 | 1 << 2, 1 | 1 << 2};
    const std::string mouse = {12, 2, 2 | 1 << 2, 2 | 2 << 2, 2 | 3 << 2, 2 | 6 << 2, 3 | 6 << 2, 1 | 3 << 2, 1 | 4 << 2};
    const std::string hub = {0, 4, 1 | 3 << 2, 1 | 8 << 2, 16, 2, 1 | 4 << 2, 1 | 4 << 2, 1 | 1 << 2};
    return {
        Seed("", sound + mouse + hub),
        Seed("[Sound Options]\nMusic Volume=200\nVoiceover Volume=-5\nMovie Volume=abc\n", sound),
        Seed("[Game Options]\nReverse Mouse Buttons=7\nMouse Sensitivity=250\n", mouse),
        Seed("[Game Options]\nMini Map=0\nSubtitles=9\n[Autopause Options]\nEnemy Sighted=1\nParty Killed=3\n", hub),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("option_panels", OptionPanelsSeeds);
