// The faction registry loaded from the rules' table "Repute" and from the
// saved faction file, and the member lists of its factions.
#include "server/world/CQVSFaction.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "datatools/GffBuilder.h"
#include "resources/CResGFF.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/ItemFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

// The server's own registry is loaded from the table here, as no faction file has been written
// yet. Tests of the file write one into "gameinprogress" and load a second, local registry from
// it, which leaves the server's registry for comparison. Membership tests enroll creatures in the
// server's registry and read what the player's client received.
class CQVSFactionTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        // The folder has to be there before a test saves or writes the faction file into it.
        std::filesystem::create_directories(m_folder / "gameinprogress");
        Registry().LoadForModule();
    }

    CQVSFactionRegistry& Registry() { return *m_server->GetFactionRegistry(); }

    // The member-list messages the player received: (minor, ids).
    std::vector<std::pair<std::uint8_t, std::vector<ObjectId>>> MemberLists()
    {
        std::vector<std::pair<std::uint8_t, std::vector<ObjectId>>> lists;
        for (const auto& message : m_client.Take(CQVSMessage::kMajorFaction)) {
            BodyReader body(message);
            // The body opens with a 32-bit count, which must be read before the ids that follow
            // it.
            std::vector<ObjectId> ids(static_cast<std::size_t>(body->ReadInt32(32)));
            for (ObjectId& id : ids) {
                // Ids travel as 64 bits. Keeping the low 31 makes them comparable with GetId.
                id = static_cast<ObjectId>(body->ReadUInt64() & 0x7FFFFFFF);
            }
            lists.emplace_back(message.minor, ids);
        }
        return lists;
    }

    // The 1 enrolls silently, so preparing members sends no member-list messages. The faction must
    // already exist.
    CQVSCreature& Member(std::int32_t faction, float x)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        Registry().GetFactionById(faction)->EnrollMember(creature.GetId(), 1);
        return creature;
    }
};

TEST_F(CQVSFactionTest, TheRulesTableNamesTheStandardFactionsAndTheirReputations)
{
    CQVSFactionRegistry& registry = Registry();
    // The highest id is 6, so ids 0 to 6 make seven factions.
    EXPECT_EQ(registry.GetHighestFactionId(), 6);
    const struct {
        CQVSFactionRegistry::StandardFaction kind;
        std::int32_t id;
        const char* name;
    } cases[] = {{CQVSFactionRegistry::kPlayer, 0, "player"},     {CQVSFactionRegistry::kHostile1, 1, "hostile_1"},
                 {CQVSFactionRegistry::kFriendly1, 2, "friendly_1"}, {CQVSFactionRegistry::kHostile2, 3, "hostile_2"},
                 {CQVSFactionRegistry::kFriendly2, 4, "friendly_2"}, {CQVSFactionRegistry::kNeutral, 5, "neutral"},
                 {CQVSFactionRegistry::kInsane, 6, "insane"}};
    for (const auto& each : cases) {
        const CQVSFaction* const faction = registry.GetStandardFaction(each.kind);
        ASSERT_NE(faction, nullptr) << each.name;
        EXPECT_EQ(faction->GetId(), each.id);
        EXPECT_STREQ(faction->GetName().GetChars(), each.name);
        EXPECT_EQ(faction->GetGlobal(), 1);
        // A faction from the table has no parent, shown as -1. One read from a file that gives no
        // parent gets 0 instead.
        EXPECT_EQ(faction->GetParentId(), -1);
    }
    // The faction being regarded comes first and the one that regards it second: (1, 0) is how the
    // player's faction sees hostile_1.
    EXPECT_EQ(registry.GetReputation(1, 0), 0) << "the player's row: hostile_1";
    EXPECT_EQ(registry.GetReputation(5, 1), 50);
    EXPECT_EQ(registry.GetReputation(1, 3), 100) << "hostile_2 regards hostile_1";
}

TEST_F(CQVSFactionTest, TheFactionFileKeepsEveryChangedCellNameAndParent)
{
    CQVSFactionRegistry& registry = Registry();
    // SetReputation takes the regarding faction first, the reverse of GetReputation. The value set
    // here with (1, 2) is read back below with (2, 1).
    registry.SetReputation(1, 2, 100);  // 0 by default: a cell of 100 comes back too
    registry.SetReputation(0, 5, 20);
    registry.SetReputation(6, 6, 35);
    registry.GetFactionById(3)->SetName(CExoText("dock_crews"));
    registry.GetFactionById(3)->SetParentId(1);
    registry.GetFactionById(3)->SetGlobal(0);
    registry.AppendFaction(0);  // above N: not saved
    // Saving has to follow all the changes, since the second registry knows them through the file
    // alone.
    ASSERT_TRUE(registry.SaveForModule());

    CQVSFactionRegistry loaded;
    loaded.LoadForModule();
    EXPECT_EQ(loaded.GetHighestFactionId(), 6);
    EXPECT_EQ(loaded.GetFactionCount(), 7);
    for (std::int32_t source = 0; source <= 6; ++source) {
        // Targets run to 7, one past the highest id, so both registries must also agree on an id
        // beyond the saved factions.
        for (std::int32_t target = 0; target <= 7; ++target) {
            EXPECT_EQ(loaded.GetReputation(target, source), registry.GetReputation(target, source))
                << source << " regards " << target;
        }
    }
    // A fixed value is checked as well, because the loop proves only that the two registries
    // agree.
    EXPECT_EQ(loaded.GetReputation(2, 1), 100);
    const CQVSFaction* const crews = loaded.GetFactionById(3);
    EXPECT_STREQ(crews->GetName().GetChars(), "dock_crews");
    EXPECT_EQ(crews->GetParentId(), 1);
    EXPECT_EQ(crews->GetGlobal(), 0);
    // Standard factions are found by name, not by id. Faction 3 still exists, but as "dock_crews"
    // it no longer answers to kHostile2.
    EXPECT_EQ(loaded.GetStandardFaction(CQVSFactionRegistry::kHostile2), nullptr) << "renamed";
    EXPECT_EQ(loaded.GetStandardFaction(CQVSFactionRegistry::kNeutral)->GetId(), 5);
}

TEST_F(CQVSFactionTest, AnUnchangedTableSavesNoReputationsAndFileDefaultsApply)
{
    CResGFF saved;
    CResGFFStruct root;
    CResGFFList factions;
    CResGFFList reputations;
    ASSERT_TRUE(saved.CreateEmpty(root, "FAC "));
    // Both lists must be created in the file before the registry can fill them.
    ASSERT_TRUE(saved.WriteList(factions, root, "FactionList"));
    ASSERT_TRUE(saved.WriteList(reputations, root, "RepList"));
    Registry().SaveFactionList(saved, factions);
    Registry().SaveReputations(saved, reputations);
    EXPECT_EQ(saved.GetListSize(factions), 7u);
    // Factions are written in full, while reputations equal to the table's are left out.
    EXPECT_EQ(saved.GetListSize(reputations), 0u);

    // A struct without "FactionGlobal" is global; one without "FactionRep"
    // is applied as 0 and ends the list.
    DataTools::GffStruct file;
    DataTools::GffStruct first;
    first.fields = {DataTools::GffField::Text("FactionName", "player")};
    DataTools::GffStruct second;
    second.id = 1;
    second.fields = {DataTools::GffField::Text("FactionName", "hostile_1")};
    // This entry has both ids but no value. It stands before a complete entry with 77, so the test
    // can see whether reading goes on past it.
    DataTools::GffStruct cut;
    cut.fields = {DataTools::GffField::UInt32("FactionID1", 1), DataTools::GffField::UInt32("FactionID2", 5)};
    DataTools::GffStruct after;
    after.fields = {DataTools::GffField::UInt32("FactionID1", 1), DataTools::GffField::UInt32("FactionID2", 2),
                    DataTools::GffField::UInt32("FactionRep", 77)};
    file.fields = {DataTools::GffField::List("FactionList", {first, second}),
                   DataTools::GffField::List("RepList", {cut, after})};
    Write("gameinprogress/repute.fac", DataTools::BuildGff("FAC ", file));
    CQVSFactionRegistry loaded;
    loaded.LoadForModule();
    EXPECT_EQ(loaded.GetFactionById(1)->GetGlobal(), 1);
    EXPECT_EQ(loaded.GetFactionById(1)->GetParentId(), 0);
    EXPECT_EQ(loaded.GetHighestFactionId(), 6) << "rows beyond the file's factions come from the table";
    // The table gives 50 for this pair, so 0 shows that the missing value was applied and the cell
    // not just skipped.
    EXPECT_EQ(loaded.GetReputation(5, 1), 0);
    // This is the table's own value. A 77 would mean that the second entry had been read.
    EXPECT_EQ(loaded.GetReputation(2, 1), 0) << "the list ended before it";
}

TEST_F(CQVSFactionTest, AFactionFileNamingTooManyFactionsGivesWayToTheTable)
{
    DataTools::GffStruct file;
    // One struct over the limit. They can stay empty, because the size of the list is what is
    // being tested.
    std::vector<DataTools::GffStruct> factions(CQVSFactionRegistry::kMaxFactionCount + 1);
    file.fields = {DataTools::GffField::List("FactionList", factions)};
    Write("gameinprogress/repute.fac", DataTools::BuildGff("FAC ", file));
    CQVSFactionRegistry loaded;
    loaded.LoadForModule();
    // The file is dropped as a whole, and the table supplies ids 0 to 6 as if no file existed.
    EXPECT_EQ(loaded.GetHighestFactionId(), 6);
    EXPECT_STREQ(loaded.GetFactionById(6)->GetName().GetChars(), "insane");
}

TEST_F(CQVSFactionTest, EnrollingMovesACreatureAndTellsTheMembersPlayers)
{
    // With no faction to begin with, the hero's enrolment does not have to take it out of another
    // one.
    Hero().GetStatistics().FactionID = -1;
    Registry().GetFactionById(2)->EnrollMember(Hero().GetId(), 1);
    CQVSCreature& sentry = Member(1, 2.0f);
    // Empties the queue, so the next check sees just the messages from the enrolment it tests.
    MemberLists();

    CQVSFaction& friends = *Registry().GetFactionById(2);
    // The 0 asks for the members' players to be told. The sentry is taken out of faction 1, its
    // FactionID becomes 2, and the hero, already a member, hears of the newcomer.
    friends.EnrollMember(sentry.GetId(), 0);
    EXPECT_EQ(Registry().GetFactionById(1)->IsMember(sentry.GetId()), 0);
    EXPECT_EQ(sentry.GetStatistics().FactionID, 2);
    using Lists = std::vector<std::pair<std::uint8_t, std::vector<ObjectId>>>;
    EXPECT_EQ(MemberLists(), (Lists{{CQVSMessage::kFactionMemberJoined, {sentry.GetId()}}}));

    friends.EnrollMember(sentry.GetId(), 0);
    EXPECT_TRUE(MemberLists().empty()) << "enrolling a member again changes nothing";
    // The hero and the sentry: enrolling twice leaves no duplicate in the list.
    EXPECT_EQ(friends.GetMembers().size(), 2u);

    // The player's own creature joining elsewhere gets the whole list but
    // itself; then its player hears of those who leave.
    CQVSFaction& raiders = *Registry().GetFactionById(1);
    // The sentry left this faction earlier, so the hero is alone in it. Its own id is left out,
    // which makes the whole list empty.
    raiders.EnrollMember(Hero().GetId(), 0);
    EXPECT_EQ(MemberLists(), (Lists{{CQVSMessage::kFactionWholeList, {}}}));
    raiders.EnrollMember(sentry.GetId(), 1);
    EXPECT_TRUE(MemberLists().empty()) << "silent, and the sentry has no player";
    // The hero is now among the raiders and hears the sentry leave. The friends have no player
    // left to be told of its arrival.
    friends.EnrollMember(sentry.GetId(), 0);
    EXPECT_EQ(MemberLists(), (Lists{{CQVSMessage::kFactionMemberLeft, {sentry.GetId()}}}));
}

TEST_F(CQVSFactionTest, APlayerCharacterLeavingThePlayersFactionGoesOnAlone)
{
    CQVSFaction& party = *Registry().GetStandardFaction(CQVSFactionRegistry::kPlayer);
    party.EnrollMember(Hero().GetId(), 1);
    CQVSCreature& companion = Member(0, 2.0f);
    // Removing a player character does not leave it without a faction: it gets a new one, numbered
    // above the standard ids.
    party.RemoveMember(Hero().GetId());
    const std::int32_t alone = Hero().GetStatistics().FactionID;
    // The lone faction's id is above 6, which is what keeps it out of the saved file.
    EXPECT_GT(alone, Registry().GetHighestFactionId());
    ASSERT_NE(Registry().GetFactionById(alone), nullptr);
    EXPECT_EQ(Registry().GetFactionById(alone)->GetMembers(), std::vector<ObjectId>{Hero().GetId()});
    EXPECT_EQ(party.GetMembers(), std::vector<ObjectId>{companion.GetId()});

    // Joining another faction empties the lone one, which goes.
    Registry().GetFactionById(2)->EnrollMember(Hero().GetId(), 1);
    // A lone faction is deleted once its one member leaves, so a pointer to it must not be kept
    // across an enrolment elsewhere.
    EXPECT_EQ(Registry().GetFactionById(alone), nullptr);
    EXPECT_EQ(Hero().GetStatistics().FactionID, 2);
}

TEST_F(CQVSFactionTest, TheLeaderIsTheStrongestMemberOrThePartysFirstCharacter)
{
    CQVSCreature& first = Member(1, 1.0f);
    CQVSCreature& second = Member(1, 2.0f);
    const CQVSFaction& raiders = *Registry().GetFactionById(1);
    // A rating must be above 0 to count, so a faction of creatures rated 0 has no leader.
    EXPECT_EQ(raiders.PickLeaderId(), kInvalidObjectId) << "every challenge rating 0";
    first.GetStatistics().ChallengeRating = 2.0f;
    // At 2.0 each, the second does not displace the first, because only a higher rating does. At
    // 3.0 below it takes over.
    second.GetStatistics().ChallengeRating = 2.0f;
    EXPECT_EQ(raiders.PickLeaderId(), first.GetId()) << "the first of equals";
    second.GetStatistics().ChallengeRating = 3.0f;
    EXPECT_EQ(raiders.PickLeaderId(), second.GetId());

    // An ordinary creature joins the party before the hero, so picking the first member would give
    // the wrong leader. The hero is chosen as the first player character.
    Member(0, 3.0f);
    Registry().GetFactionById(0)->EnrollMember(Hero().GetId(), 1);
    EXPECT_EQ(Registry().GetFactionById(0)->PickLeaderId(), Hero().GetId());
}

TEST_F(CQVSFactionTest, ADestroyedCreatureLeavesItsFactionWithoutOneOfItsOwn)
{
    CQVSFaction& party = *Registry().GetFactionById(0);
    auto wanderer = std::make_unique<CQVSCreature>();
    // Marked as a player character because that is the kind RemoveMember gives a faction of its
    // own, which must not happen during destruction.
    wanderer->SetPlayerCharacter(1);
    party.EnrollMember(wanderer->GetId(), 1);
    // The id is copied now, since the creature can't be asked for it after reset.
    const ObjectId id = wanderer->GetId();
    const std::int32_t count = Registry().GetFactionCount();
    wanderer.reset();
    EXPECT_EQ(party.IsMember(id), 0);
    // An unchanged count shows that no lone faction was made for the creature being destroyed.
    EXPECT_EQ(Registry().GetFactionCount(), count);
}

TEST_F(CQVSFactionTest, AMemberIsExpelledAtItsOwnRequestOrItsLeaders)
{
    CQVSCreature& captain = Member(1, 1.0f);
    // This rating makes the captain the leader. The deckhand keeps rating 0 and can't be picked.
    captain.GetStatistics().ChallengeRating = 3.0f;
    CQVSCreature& deckhand = Member(1, 2.0f);
    CQVSCreature& stowaway = Member(2, 3.0f);
    CQVSFaction& crew = *Registry().GetFactionById(1);
    struct Case {
        const char* what;
        ObjectId member;
        ObjectId requester;
        std::int32_t expected;
    };
    // The cases share one crew and depend on their order. The third expels the deckhand, and that
    // makes the captain the last member for the fourth.
    const Case cases[] = {
        {"a stranger asks", deckhand.GetId(), stowaway.GetId(), 0},
        {"not a member", stowaway.GetId(), captain.GetId(), 0},
        {"the leader asks", deckhand.GetId(), captain.GetId(), 1},
        {"the last member cannot part", captain.GetId(), captain.GetId(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(crew.ExpelMember(c.member, c.requester), c.expected) << c.what;
    }
    EXPECT_EQ(crew.GetMembers(), std::vector<ObjectId>{captain.GetId()});
    EXPECT_EQ(Registry().GetFactionById(2)->IsMember(stowaway.GetId()), 1);

    // A player character leaving at its own request goes on alone.
    Registry().GetFactionById(0)->EnrollMember(Hero().GetId(), 1);
    // The companion is needed because a last member can't be expelled, even at its own request.
    CQVSCreature& companion = Member(0, 4.0f);
    EXPECT_EQ(Registry().GetFactionById(0)->ExpelMember(Hero().GetId(), Hero().GetId()), 1);
    EXPECT_GT(Hero().GetStatistics().FactionID, Registry().GetHighestFactionId());
    EXPECT_EQ(Registry().GetFactionById(0)->GetMembers(), std::vector<ObjectId>{companion.GetId()});
}

TEST_F(CQVSFactionTest, ChatReachesTheMembersPlayersAndPlayerCharactersAreCounted)
{
    CQVSFaction& party = *Registry().GetFactionById(0);
    CQVSCreature& companion = Member(0, 2.0f);
    EXPECT_EQ(party.HasAtMostOnePlayerCharacter(), 1) << "none";
    party.EnrollMember(Hero().GetId(), 1);
    EXPECT_EQ(party.HasAtMostOnePlayerCharacter(), 1) << "one";
    // The flag is set on a creature already enrolled and still changes the answer, so characters
    // are counted when asked and not when they join.
    companion.SetPlayerCharacter(1);
    EXPECT_EQ(party.HasAtMostOnePlayerCharacter(), 0) << "two";

    // Discards earlier chat, so the count below covers this one line.
    m_client.Take(CQVSMessage::kMajorChat);
    party.SendChatToMembers(companion.GetId(), CExoText("Tide turns at dusk."));
    const auto lines = m_client.Take(CQVSMessage::kMajorChat);
    ASSERT_EQ(lines.size(), 1u) << "only the hero has a player";
    EXPECT_EQ(lines[0].minor, CQVSMessage::kChatParty);
    // The body holds the speaker's id and then the text, and must be read in that order. The id is
    // masked as in MemberLists.
    BodyReader body(lines[0]);
    EXPECT_EQ(static_cast<ObjectId>(body->ReadUInt64() & 0x7FFFFFFF), companion.GetId());
    EXPECT_STREQ(body->ReadText(32).GetChars(), "Tide turns at dusk.");

    party.SendChatToMembers(kInvalidObjectId, CExoText("nobody"));
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorChat).empty()) << "a speaker that is no creature says nothing";
}

} // namespace
