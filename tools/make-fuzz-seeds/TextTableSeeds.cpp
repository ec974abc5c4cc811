// Seeds of the text table fuzz target: five language blocks with a
// byte-order mark and folded letters, a line longer than an entry, a text
// with line feeds at a touch label's limit, and conversation lines in "##"
// parts (eight, nine, one beginning with "##" and one ending on it).
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

std::vector<std::string> TextTableSeeds()
{
    return {
        "\xEF\xBB\xBFMove\r\nTalk\r\nD\xC3\xA9placer\r\nParler\r\nMuovi\r\nParla\r\nGehen\r\nReden\r\n"
        "Mover\r\nHablar\r\n",
        std::string(600, 'w') + "\nnext\xC3\n\xC3",
        std::string(2046, 'a') + "\n\nend\n\n",
        "First. ## Second.\n1 ## 2 ## 3 ## 4 ## 5 ## 6 ## 7 ## 8\n",
        "1 ## 2 ## 3 ## 4 ## 5 ## 6 ## 7 ## 8 ## 9\nA ## ## B\nOnly ##",
    };
}

} // namespace

ZEL_FUZZ_SEEDS("text_table", TextTableSeeds);
