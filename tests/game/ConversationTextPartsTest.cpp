// A conversation line in "##" parts: the parts handed out one a call, in
// order, whatever text the later calls bring; the lines shown whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ConversationTextParts.h"

namespace {

std::vector<std::string> Calls(const char* text, std::size_t calls)
{
    ConversationTextParts parts;
    std::vector<std::string> shown;
    for (std::size_t call = 0; call < calls; ++call)
        shown.emplace_back(parts.Next(CExoText(call == 0 ? text : "Next node.")).GetChars());
    return shown;
}

TEST(ConversationTextParts, PartsComeOneACallThenTheNextLineShows)
{
    struct Case {
        const char* text;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"First. ## Second.", {"First.", "Second.", "Next node."}},
        {"Only ##", {"Only", "Next node."}},
        {"No parts here.", {"No parts here.", "Next node."}},
        {"A ## B ## C", {"A", "B", "C", "Next node."}},
        // A part that would begin with "##" while more text follows.
        {"A ## ## B", {"A ## ## B", "Next node."}},
        {"## Lead", {"## Lead", "Next node."}},
        // Nine parts are one too many: the line shows whole.
        {"1 ## 2 ## 3 ## 4 ## 5 ## 6 ## 7 ## 8 ## 9", {"1 ## 2 ## 3 ## 4 ## 5 ## 6 ## 7 ## 8 ## 9", "Next node."}},
        {"1 ## 2 ## 3 ## 4 ## 5 ## 6 ## 7 ## 8", {"1", "2", "3", "4", "5", "6", "7", "8", "Next node."}},
        // The scan never runs past the text's end.
        {"End ##x", {"End", "Next node."}},
        {"##", {"", "Next node."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Calls(c.text, c.shown.size()), c.shown) << c.text;
}

TEST(ConversationTextParts, ClearedPartsAreNotHandedOut)
{
    ConversationTextParts parts;
    EXPECT_EQ(parts.Next(CExoText("Wait. ## Listen.")), CExoText("Wait."));
    EXPECT_EQ(parts.GetRemaining(), 1);
    parts.Clear();
    EXPECT_EQ(parts.Next(CExoText("Another.")), CExoText("Another."));
}

} // namespace
