// The party's shared inventory and what a load restores: creatures' gold
// and items merged into it, its file written and read back once per load,
// experience shared with the members and caught up by companions, and the
// members placed round the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "PartyFixture.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "datatools/GffBuilder.h"
#include "datatools/ItemBuilder.h"

namespace {

// A client whose formation puts every member two metres east of where the
// test says and records where the party placed them.
class FormationLink : public PartyClientLink {
public:
    bool GetFormationFollowPoint(ObjectId, Vector& point) const override
    {
        point = formationPoint;
        return hasFormation;
    }
    void RestartPartyFollowing(const Vector& position, const Vector&) override { restartedAt = position; }
    void SetFormationSpot(ObjectId member, const Vector& spot) override { spots.push_back({member, spot}); }
    bool IsAutoLevelUpOn() const override { return autoLevelUp; }

    bool hasFormation = false;
    Vector formationPoint{};
    std::optional<Vector> restartedAt;
    std::vector<std::pair<ObjectId, Vector>> spots;
    bool autoLevelUp = false;
};

class PartyInventoryTest : public PartyFixture {
protected:
    void SetUp() override
    {
        PartyFixture::SetUp();
        SetServerClientLink(&m_formation);
        JoinClient();
        m_player = &MakeCompanion();
        m_player->SetPlayerControlled(1, 0);
        Core().GetPlayers().front()->SetControlledCreature(m_player->GetId());
    }

    // An item of the tag in the creature's own repository.
    CQVSItem& GiveItem(CQVSCreature& creature, const char* tag)
    {
        auto* item = new CQVSItem();
        item->tag = tag;
        creature.GetItemRepository(0).StoreItem(item, 0, 0, 0);
        item->possessor = creature.GetId();
        return *item;
    }

    std::vector<CExoText> PartyTags()
    {
        std::vector<CExoText> tags;
        for (const ObjectId id : Party().GetPartyInventory().GetIds()) {
            const CQVSItem* const item = m_server->FindItem(id);
            tags.push_back(item != nullptr ? item->tag : CExoText("?"));
        }
        return tags;
    }

    FormationLink m_formation;
    CQVSCreature* m_player = nullptr;
};

TEST_F(PartyInventoryTest, ACreaturesGoldAndItemsGoToTheParty)
{
    CQVSCreature& recruit = MakeCompanion();
    recruit.goldHeld = 40;
    CQVSItem& rope = GiveItem(recruit, "rope");
    GiveItem(recruit, "lamp");
    // Player-controlled, the creature still gives its own gold and items.
    recruit.SetPlayerControlled(1, 0);
    Party().SetGold(10);
    Party().MergeCreatureInventory(recruit);
    EXPECT_EQ(Party().GetGold(), 50u);
    EXPECT_EQ(recruit.goldHeld, 40) << "the creature's own value stays";
    EXPECT_EQ(recruit.GetItemRepository(0).GetCount(), 0);
    EXPECT_EQ(PartyTags().size(), 2u);
    EXPECT_EQ(rope.possessor, m_player->GetId()) << "the party's items are the player's";
    EXPECT_EQ(Party().GetPartyInventory().GetOwner(), m_player->GetId());
    EXPECT_TRUE(Party().GetPartyInventory().IsParty());
}

TEST_F(PartyInventoryTest, PlayerControlledCreaturesCarryThePartysInventory)
{
    CQVSCreature& stranger = MakeCompanion();
    EXPECT_EQ(&m_player->GetItemRepository(1), &Party().GetPartyInventory());
    EXPECT_NE(&m_player->GetItemRepository(0), &Party().GetPartyInventory()) << "its own, for merging";
    EXPECT_EQ(&stranger.GetItemRepository(1), &stranger.GetItemRepository(0)) << "not in the party";

    // A joining companion's gold and items go to the party; what it picks
    // up from then on is the party's, held by the player's creature.
    CQVSCreature& recruit = MakeCompanion();
    recruit.goldHeld = 7;
    GiveItem(recruit, "rope");
    MakeAvailable(3);
    ASSERT_EQ(Party().AddPartyMember(3, recruit.GetId()), 1);
    EXPECT_EQ(&recruit.GetItemRepository(1), &Party().GetPartyInventory());
    EXPECT_EQ(recruit.GetItemRepository(0).GetCount(), 0);
    EXPECT_EQ(PartyTags(), std::vector<CExoText>{CExoText("rope")});
    EXPECT_EQ(recruit.GetGoldHeld(), 7) << "the party's gold";

    CQVSItem* lamp = new CQVSItem();
    lamp->tag = "lamp";
    ASSERT_EQ(recruit.ReceiveItem(lamp, kInvalidObjectId, kInvalidObjectId, 0), 1);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(Party().GetPartyInventory().ContainsItem(lamp, 0), 1);
    EXPECT_EQ(lamp->possessor, m_player->GetId());
    CQVSItem* released = nullptr;
    ASSERT_EQ(m_player->ReleaseItem(lamp, 0, 0, &released), 1) << "any member lets go of the party's items";
    EXPECT_EQ(Party().GetPartyInventory().ContainsItem(lamp, 0), 0);
    delete released;
}

TEST_F(PartyInventoryTest, ACompanionNeedingClothesPutsOnTheDefaultClothing)
{
    // From among the party's items when they hold a set.
    CQVSItem& clothes = GiveItem(*m_player, "g_a_clothes01");
    GiveItem(*m_player, "rope");
    Party().MergeCreatureInventory(*m_player);
    CQVSCreature& first = MakeCompanion();
    first.needsClothes = 1;
    MakeAvailable(1);
    ASSERT_EQ(Party().AddPartyMember(1, first.GetId()), 1);
    EXPECT_EQ(first.GetInventory().GetEquippedItem(CQVInventory::kSlotBody), &clothes);
    EXPECT_EQ(clothes.possessor, first.GetId());
    EXPECT_EQ(first.needsClothes, 0);
    EXPECT_EQ(PartyTags(), std::vector<CExoText>{CExoText("rope")});

    // Without a template to make them from, the creature stays as it is.
    CQVSCreature& second = MakeCompanion();
    second.needsClothes = 1;
    MakeAvailable(2);
    ASSERT_EQ(Party().AddPartyMember(2, second.GetId()), 1);
    EXPECT_EQ(second.GetInventory().GetEquippedItem(CQVInventory::kSlotBody), nullptr);
    EXPECT_EQ(second.needsClothes, 0);

    // Made from the template, droppable, when the party has none.
    std::filesystem::create_directories(m_folder / "items");
    Write("items/g_a_clothes01.uti",
          DataTools::BuildGff("UTI ", DataTools::ItemTemplateStruct(DataTools::ItemTemplate{.tag = "g_a_clothes01"})));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:items"));
    second.needsClothes = 1;
    second.EnsureDefaultClothing();
    const CQVSItem* const made = second.GetInventory().GetEquippedItem(CQVInventory::kSlotBody);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->tag.GetChars(), "g_a_clothes01");
    EXPECT_NE(made->flags & CQVSItem::kFlagDropable, 0);
    EXPECT_EQ(made->possessor, second.GetId());
    EXPECT_EQ(second.needsClothes, 0);
    second.needsClothes = 0;
    second.EnsureDefaultClothing();
    EXPECT_EQ(second.GetInventory().GetEquippedItem(CQVInventory::kSlotBody), made) << "only while flagged";
}

TEST_F(PartyInventoryTest, TheInventoryFileIsReadBackOncePerLoad)
{
    GiveItem(*m_player, "rope");
    GiveItem(*m_player, "lamp");
    Party().MergeCreatureInventory(*m_player);
    ASSERT_TRUE(Party().SavePartyInventory(1));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "gameinprogress" / "inventory.res"));
    EXPECT_EQ(Party().GetPartyInventory().GetCount(), 0) << "emptied after the write";

    Party().RestorePartyAfterLoad();
    EXPECT_EQ(Party().IsPartyRestored(), 1);
    const std::vector<CExoText> tags = PartyTags();
    ASSERT_EQ(tags.size(), 2u);
    for (const ObjectId id : Party().GetPartyInventory().GetIds()) {
        EXPECT_EQ(m_server->FindItem(id)->possessor, m_player->GetId());
    }
    // Once per load: a second restore reads nothing more.
    Party().RestorePartyAfterLoad();
    EXPECT_EQ(Party().GetPartyInventory().GetCount(), 2);
    Party().ClearPartyInventory();
    EXPECT_EQ(Party().IsPartyRestored(), 0);
    EXPECT_EQ(Party().GetPartyInventory().GetCount(), 0);
}

TEST_F(PartyInventoryTest, AGamesSaveCarriesTheItemsPickedUpSinceTheLastChange)
{
    GiveItem(*m_player, "rope");
    Party().MergeCreatureInventory(*m_player);
    std::filesystem::create_directories(m_folder / "save");
    ASSERT_TRUE(Party().SaveParty("ARC:save", 1));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "gameinprogress" / "inventory.res"));
    EXPECT_EQ(Party().GetPartyInventory().GetCount(), 1) << "a save keeps the party's items";

    Party().ClearPartyInventory();
    Party().RestorePartyAfterLoad();
    EXPECT_EQ(PartyTags(), std::vector<CExoText>{CExoText("rope")});
}

TEST_F(PartyInventoryTest, AwardsReachEveryMemberAndThePlayer)
{
    // Slot 2 takes half of what the party earns.
    CQVSCreature& half = Recruit(2);
    CQVSCreature& whole = Recruit(5);
    Party().AwardPartyExperience(101, 0);
    EXPECT_EQ(half.GetStatistics().Experience, 51u) << "rounded up";
    EXPECT_EQ(whole.GetStatistics().Experience, 101u);
    EXPECT_EQ(m_player->GetStatistics().Experience, 101u);
}

TEST_F(PartyInventoryTest, ARecruitsOffsetAndTheCatchUpOfItsShare)
{
    CQVSCreature recruit;
    recruit.GetStatistics().Classes[0].ClassLevel = 3;
    recruit.GetStatistics().Experience = 3000;
    Party().AwardPartyExperience(1000, 0);
    ASSERT_EQ(Party().MakeNPCAvailable(2, &recruit), 1);
    // Level 3 is worth 0 + 1000 + 2000; its share of the pool is 500.
    EXPECT_EQ(recruit.joiningXP, 2500);

    Party().AwardPartyExperience(9000, 0);
    const ObjectId id = Party().SpawnPartyMember(2, 0, Vector{}, Vector{}, 0);
    const CQVSCreature* const spawned = m_server->FindCreature(id);
    ASSERT_NE(spawned, nullptr);
    // Earned 500 of a 5000 share: it gets the pool less twice what it
    // earned, halved by its slot's share.
    EXPECT_EQ(spawned->GetStatistics().Experience, 3000u + 4500u);
}

TEST_F(PartyInventoryTest, MembersStandNearTheirFormationPointsUnlessLoadedPositionsAreKept)
{
    CQVSCreature& member = Recruit(1);
    member.SetPosition(Vector{1.0f, 1.0f, 0.0f}, 0);
    m_formation.hasFormation = true;
    m_formation.formationPoint = Vector{3.0f, 2.0f, 0.0f};
    Party().SetSoloMode(1, 0);

    Party().SetKeepLoadedPositions(1);
    Party().PlacePartyAroundPlayer();
    EXPECT_EQ(m_formation.restartedAt, m_player->GetPosition());
    EXPECT_TRUE(m_formation.spots.empty());
    EXPECT_EQ(Party().GetKeepLoadedPositions(), 0);
    EXPECT_EQ(Party().GetSoloMode(), 1);

    // Without an area there is no free spot: the member stays, solo mode
    // ends all the same.
    Party().PlacePartyAroundPlayer();
    EXPECT_FLOAT_EQ(member.GetPosition().x, 1.0f);
    EXPECT_EQ(Party().GetSoloMode(), 0);
}

} // namespace
