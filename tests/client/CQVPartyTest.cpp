// The client's party formation: members join once, leave in place, and
// reset follow modes go to their default forms.
#include "client/CQVParty.h"

#include <gtest/gtest.h>

namespace {

TEST(CQVPartyTest, MembersJoinOnceAndLeaveInPlace)
{
    CQVParty party;
    party.AddMember(0x80000010);
    party.AddMember(0x80000020);
    party.AddMember(0x80000010);
    party.AddMember(kInvalidObjectId);
    EXPECT_EQ(party.GetMemberCount(), 2);
    EXPECT_EQ(party.IndexOfMember(0x80000020), 1);
    EXPECT_EQ(party.IndexOfMember(kInvalidObjectId), -1);
    party.RemoveMember(0x80000010);
    EXPECT_EQ(party.GetMemberId(0), 0x80000020u);
    EXPECT_EQ(party.GetMemberId(1), kInvalidObjectId);
    party.Clear();
    EXPECT_EQ(party.GetMemberCount(), 0);
}

TEST(CQVPartyTest, ResetFollowModesMapsTheFirstFourToTheirDefaults)
{
    CQVParty party;
    for (ObjectId id = 1; id <= 6; ++id) {
        party.AddMember(id);
    }
    const std::int32_t modes[] = {1, 2, 3, 4, 0, 6};
    for (std::int32_t index = 0; index < 6; ++index) {
        party.SetFollowMode(index, modes[index]);
    }
    party.ResetFollowModes();
    const std::int32_t expected[] = {6, 9, 7, 8, 0, 6};
    for (std::int32_t index = 0; index < 6; ++index) {
        EXPECT_EQ(party.GetFollowMode(index), expected[index]) << index;
    }
    EXPECT_EQ(party.GetFollowMode(6), 0);
}

} // namespace
