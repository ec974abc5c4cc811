// Seeds of the reminder text file's fuzz target: the three lines of the
// first language and of another, with flags, widths and precisions, and a
// file whose lines ask for more than they are given.
#include "FuzzSeeds.h"

namespace {

std::vector<std::string> ReminderTextSeeds()
{
    return {
        "You are %d%% of the way to the lighthouse.\r\n"
        "The quest %s still waits for you.\r\n"
        "%s needs %d more to reach level %d.\r\n"
        "Il vous reste %-3d%% du chemin.\n"
        "La quete %.20s attend.\n"
        "%10s: %+d, niveau %03d\n",
        "%s %s %s\n%n\n%d%d\n%*d\n%lld\n",
    };
}

} // namespace

ZEL_FUZZ_SEEDS("reminder_text", ReminderTextSeeds);
