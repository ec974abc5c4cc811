// The started-scripts text the script machine feeds: names in order, each
// followed by a comma, and never longer than its bound.
#include <gtest/gtest.h>

#include <string>

#include "server/app/CQVSAIMaster.h"

namespace {

TEST(CQVSAIMasterStartedScripts, NamesAppendUpToTheBoundThenStartAfresh)
{
    CQVSAIMaster master;
    master.NoteStartedScript("k_first");
    master.NoteStartedScript("k_second");
    EXPECT_STREQ(master.GetStartedScripts().GetChars(), "k_first,k_second,");

    // 100,000 starts keep the text within its bound, ending with the last.
    for (int i = 0; i < 100000; ++i) {
        CExoText name;
        name.Format("k_heartbeat%d", i);
        master.NoteStartedScript(name);
        ASSERT_LE(static_cast<std::size_t>(master.GetStartedScripts().Length()),
                  CQVSAIMaster::kMaxStartedScriptsLength);
    }
    const std::string text = master.GetStartedScripts().GetChars();
    EXPECT_EQ(text.substr(text.size() - 17), "k_heartbeat99999,");

    master.ClearStartedScripts();
    EXPECT_TRUE(master.GetStartedScripts().IsEmpty());
    master.NoteStartedScript("k_third");
    EXPECT_STREQ(master.GetStartedScripts().GetChars(), "k_third,");
}

} // namespace
