// The commands that put up the client's screens: the galaxy map and the end
// credits.
#include <gtest/gtest.h>

#include "CommandFamilyFixture.h"

namespace {

using namespace ScriptVm;

class ScriptCommandsScreensTest : public CommandFamilyFixture {};

// The planet is handed on unchanged, negative numbers included, so -1 reaches the client as -1.
TEST_F(ScriptCommandsScreensTest, TheGalaxyMapCommandAsksTheClientForTheMapWithThePlanet)
{
    ASSERT_EQ(Call(739, {IntArg(3)}), 0);
    ASSERT_EQ(Call(739, {IntArg(-1)}), 0);
    EXPECT_EQ(m_familyLink.galaxyMaps, (std::vector<std::int32_t>{3, -1}));
    SetServerClientLink(nullptr);
    EXPECT_EQ(Call(739, {IntArg(2)}), 0) << "no client: nothing to show";
    // The link object outlives its removal, so its list can still show that the third call added
    // nothing to the first two.
    EXPECT_EQ(m_familyLink.galaxyMaps.size(), 2u);
}

// The query is read before the credits, after them, and with the link removed, when it falls back
// to 0 although the credits had rolled.
TEST_F(ScriptCommandsScreensTest, TheEndCreditsCommandHandsTheClientItsTextAndTheQueryReadsWhetherTheyRolled)
{
    ASSERT_EQ(Call(519, {}), 0);
    EXPECT_EQ(PopIntResult(), 0);
    ASSERT_EQ(Call(518, {IntArg(1), TextArg("harbour_song")}), 0);
    EXPECT_EQ(m_familyLink.endCredits, (std::vector<std::pair<std::int32_t, std::string>>{{1, "harbour_song"}}));
    ASSERT_EQ(Call(519, {}), 0);
    EXPECT_EQ(PopIntResult(), 1);
    SetServerClientLink(nullptr);
    ASSERT_EQ(Call(519, {}), 0);
    EXPECT_EQ(PopIntResult(), 0) << "no client: no credits";
}

} // namespace
