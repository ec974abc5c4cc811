// The commands that put up the client's screens: the galaxy map.
#include <gtest/gtest.h>

#include "CommandFamilyFixture.h"

namespace {

using namespace ScriptVm;

class ScriptCommandsScreensTest : public CommandFamilyFixture {};

TEST_F(ScriptCommandsScreensTest, TheGalaxyMapCommandAsksTheClientForTheMapWithThePlanet)
{
    ASSERT_EQ(Call(739, {IntArg(3)}), 0);
    ASSERT_EQ(Call(739, {IntArg(-1)}), 0);
    EXPECT_EQ(m_familyLink.galaxyMaps, (std::vector<std::int32_t>{3, -1}));
    SetServerClientLink(nullptr);
    EXPECT_EQ(Call(739, {IntArg(2)}), 0) << "no client: nothing to show";
    EXPECT_EQ(m_familyLink.galaxyMaps.size(), 2u);
}

} // namespace
