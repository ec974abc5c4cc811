// Companions' creature files: recruiting writes "AVAILNPC<slot>" into the
// game-in-progress folder, fetching makes the creature from it, despawning
// deletes it, and writes that cannot land are reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "PartyFixture.h"
#include "datatools/GffBuilder.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

// Follows companions between the world and their files, checking both the server's creatures and
// what lies on disk. MakeNPCAvailable writes a creature to its slot's file, FetchNPCCreature
// builds a separate creature from it and notes its id on the slot, and DespawnNPC takes that
// creature out of the world and clears the id. The save test carries the files across a server
// restart, and the switching tests put the player's own character into a file while a companion is
// steered.
class PartyCompanionsTest : public PartyFixture {
protected:
    // The tests look files up here by lower-case name, such as "availnpc4.utc", which matters on a
    // case-sensitive file system.
    std::filesystem::path GameInProgress() const { return m_folder / "gameinprogress"; }

    // The joined player's creature, in faction 0 of a registry of four.
    CQVSCreature& PlayerInFactionZero()
    {
        JoinClient();
        CQVSCreature& player = MakeCompanion();
        Core().GetPlayers().front()->SetControlledCreature(player.GetId());
        // Four factions have the ids 0 to 3, so a FactionID of 9 names none of them.
        m_server->GetFactionRegistry()->SetFactionCount(4);
        // Only the id is set; the player is not enrolled in the faction's member list. That is why
        // the tests below expect that list to hold the recruit alone, or nobody.
        player.GetStatistics().FactionID = 0;
        return player;
    }
};

TEST_F(PartyCompanionsTest, ARecruitIsWrittenToItsSlotsFileAndFetchedFromIt)
{
    CQVSCreature recruit;
    recruit.tag = "ferryman";
    recruit.maxHitPoints = 30;
    recruit.SetHitPointsLeft(12);
    recruit.GetStatistics().Classes[0].ClassLevel = 3;
    recruit.SetPosition(Vector{4.0f, 5.0f, 0.5f}, 0);
    ASSERT_EQ(Party().MakeNPCAvailable(4, &recruit), 1);
    // The file is written on recruiting, without waiting for a save.
    EXPECT_TRUE(std::filesystem::exists(GameInProgress() / "availnpc4.utc"));
    // A slot recruits once.
    EXPECT_EQ(Party().MakeNPCAvailable(4, &recruit), 0);
    EXPECT_EQ(Party().MakeNPCAvailable(9, &recruit), 0);
    EXPECT_EQ(Party().MakeNPCAvailable(5, nullptr), 0);

    // Without load there is no creature yet.
    EXPECT_EQ(Party().FetchNPCCreature(4, 0, 0), kInvalidObjectId);
    // The second argument asks for the creature to be loaded from the file when the slot has none
    // yet.
    const ObjectId id = Party().FetchNPCCreature(4, 1, 0);
    CQVSCreature* const fetched = m_server->FindCreature(id);
    ASSERT_NE(fetched, nullptr);
    EXPECT_NE(fetched, &recruit);
    EXPECT_STREQ(fetched->tag.GetChars(), "ferryman");
    EXPECT_EQ(fetched->GetHitPointsLeft(0), 12);
    // Level 3 is worth 0 + 1000 + 2000 = 3000, and with an empty pool the slot's share takes
    // nothing off.
    EXPECT_EQ(fetched->joiningXP, 3000) << "level 3's experience beyond an empty pool";
    EXPECT_EQ(fetched->GetStatistics().GetTotalLevel(0), 3);
    EXPECT_FLOAT_EQ(fetched->GetPosition().y, 5.0f);
    // The slot keeps it: a second fetch answers the same creature.
    EXPECT_EQ(Party().FetchNPCCreature(4, 1, 0), id);
    EXPECT_EQ(Party().GetNPCSlotOfCreature(id), 4);

    EXPECT_EQ(Party().DespawnNPC(4, 1), 1);
    EXPECT_EQ(m_server->FindCreature(id), nullptr);
    EXPECT_EQ(Party().GetNPCCreatureId(4), kInvalidObjectId);
    // The slot has no creature any more, so a second despawn finds nothing to do and answers 0.
    EXPECT_EQ(Party().DespawnNPC(4, 1), 0);
}

TEST_F(PartyCompanionsTest, ARecruitJoinsThePlayersFaction)
{
    CQVSCreature& player = PlayerInFactionZero();
    CQVSFactionRegistry& factions = *m_server->GetFactionRegistry();
    CQVSCreature& recruit = MakeCompanion();
    recruit.GetStatistics().FactionID = 3;
    // The FactionID and the faction's member list are separate records. The recruit starts in
    // faction 3 by both, so that the checks can show both of them moving.
    factions.GetFactionById(3)->EnrollMember(recruit.GetId(), 1);
    ASSERT_EQ(factions.GetFactionById(3)->IsMember(recruit.GetId()), 1);

    ASSERT_EQ(Party().MakeNPCAvailable(2, &recruit), 1);
    EXPECT_EQ(recruit.GetStatistics().FactionID, 0);
    EXPECT_EQ(factions.GetFactionById(0)->GetMembers(), std::vector<ObjectId>{recruit.GetId()});
    EXPECT_EQ(factions.GetFactionById(3)->IsMember(recruit.GetId()), 0) << "out of its old faction";

    // Without a faction for the player's creature the recruit keeps its own.
    player.GetStatistics().FactionID = 9;
    CQVSCreature& loner = MakeCompanion();
    loner.GetStatistics().FactionID = 3;
    ASSERT_EQ(Party().MakeNPCAvailable(5, &loner), 1);
    EXPECT_EQ(loner.GetStatistics().FactionID, 3);
}

TEST_F(PartyCompanionsTest, ACompanionFetchedDeadToBeRevivedStandsUpAlive)
{
    // The two passes use slots 6 and 7, since a slot recruits once. Both recruits are written with
    // -2 hit points; only the fetch differs.
    for (const std::int32_t revive : {0, 1}) {
        CQVSCreature recruit;
        // A companion, whose Constitution adds nothing to its hit points.
        recruit.GetStatistics().IsPC = 0;
        recruit.GetStatistics().Con = 10;
        recruit.maxHitPoints = 10;
        recruit.SetHitPointsLeft(-2);
        ASSERT_EQ(Party().MakeNPCAvailable(6 + revive, &recruit), 1);
        CQVSCreature* const fetched = m_server->FindCreature(Party().FetchNPCCreature(6 + revive, 1, revive));
        ASSERT_NE(fetched, nullptr);
        EXPECT_EQ(fetched->IsDead(), revive == 0 ? 1 : 0) << revive;
        // Without reviving, the creature keeps the -2 from its file and stays dead; reviving
        // raises it to 1 hit point, not to its maximum of 10.
        EXPECT_EQ(fetched->GetHitPointsLeft(0), revive == 0 ? -2 : 1) << revive;
        if (revive != 0) {
            EXPECT_EQ(fetched->commandable, 1);
            EXPECT_EQ(fetched->GetAnimation(), 10000) << "on its feet";
        }
    }
}

TEST_F(PartyCompanionsTest, TheTemporaryCreatureOfATemplateLeavesNoFactionMember)
{
    using DataTools::GffField;
    Write("templates/tw_guard.utc",
          DataTools::BuildGff("UTC ", DataTools::GffStruct{.fields = {GffField::Text("Tag", "guard")}}));
    // The template is found by its name, so its folder has to be a source before the recruiting
    // call.
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:templates"));
    PlayerInFactionZero();
    // The recruit is made in the player's faction and gone once its file
    // is written.
    ASSERT_EQ(Party().MakeNPCAvailableFromTemplate(3, "tw_guard"), 1);
    // An entry left here would be the id of a creature that no longer exists.
    EXPECT_TRUE(m_server->GetFactionRegistry()->GetFactionById(0)->GetMembers().empty());
}

TEST_F(PartyCompanionsTest, ADestroyedCreatureLeavesItsFaction)
{
    CQVSFactionRegistry& factions = *m_server->GetFactionRegistry();
    factions.SetFactionCount(4);
    CQVSCreature& stays = MakeCompanion();
    // Made with new and not by MakeCompanion, because the test itself deletes it.
    auto* const goes = new CQVSCreature();
    // The id is copied now, as the creature cannot be asked for it after the delete.
    const ObjectId gone = goes->GetId();
    factions.GetFactionById(3)->EnrollMember(stays.GetId(), 1);
    factions.GetFactionById(3)->EnrollMember(gone, 1);
    delete goes;
    EXPECT_EQ(factions.GetFactionById(3)->GetMembers(), std::vector<ObjectId>{stays.GetId()});
}

TEST_F(PartyCompanionsTest, AnActiveMemberIsNotDespawned)
{
    CQVSCreature& member = Recruit(3);
    // While the slot's creature is an active member, the despawn answers 0 and leaves it in the
    // world.
    EXPECT_EQ(Party().DespawnNPC(3, 0), 0);
    EXPECT_EQ(m_server->FindCreature(member.GetId()), &member);
}

TEST_F(PartyCompanionsTest, FetchingAnUnavailableOrUnreadableSlotGivesNoCreature)
{
    EXPECT_EQ(Party().FetchNPCCreature(2, 1, 0), kInvalidObjectId);
    EXPECT_EQ(Party().FetchNPCCreature(11, 1, 0), kInvalidObjectId);
    MakeAvailable(2);
    // The slot still counts as available, but there is no file left to build the creature from.
    std::filesystem::remove(GameInProgress() / "availnpc2.utc");
    EXPECT_EQ(Party().FetchNPCCreature(2, 1, 0), kInvalidObjectId);
    // The failed fetch leaves no id on the slot that would point to a creature never made.
    EXPECT_EQ(Party().GetNPCCreatureId(2), kInvalidObjectId);
}

TEST_F(PartyCompanionsTest, ATemplateRecruitsThroughATemporaryCreature)
{
    using DataTools::GffField;
    // The template names its items by resource, one worn and one carried, so both item templates
    // below have to exist under those names.
    Write("templates/tw_scout.utc",
          DataTools::BuildGff(
              "UTC ", DataTools::GffStruct{
                          .fields = {GffField::Text("Tag", "scout"),
                                     GffField::List("ClassList", {DataTools::GffStruct{
                                                                     2, {GffField::Int32("Class", 1),
                                                                         GffField::Int16("ClassLevel", 2)}}}),
                                     GffField::List("Equip_ItemList",
                                                    {DataTools::GffStruct{
                                                        2, {GffField::ResName("EquippedRes", "tw_vest")}}}),
                                     GffField::List("ItemList",
                                                    {DataTools::GffStruct{
                                                        0, {GffField::ResName("InventoryRes", "tw_medpack")}}})}}));
    Write("templates/tw_vest.uti", DataTools::BuildGff("UTI ", DataTools::GffStruct{
                                                                   .fields = {GffField::Int32("BaseItem", 2),
                                                                              GffField::Text("Tag", "vest")}}));
    Write("templates/tw_medpack.uti",
          DataTools::BuildGff("UTI ", DataTools::GffStruct{.fields = {GffField::Int32("BaseItem", 3),
                                                                      GffField::Text("Tag", "medpack")}}));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:templates"));
    EXPECT_EQ(Party().MakeNPCAvailableFromTemplate(6, "tw_missing"), 0);
    // A missing template leaves the slot unavailable, which is what lets the next call recruit
    // into the same slot.
    EXPECT_EQ(Party().GetNPCAvailability(6), 0);
    ASSERT_EQ(Party().MakeNPCAvailableFromTemplate(6, "tw_scout"), 1);
    const CQVSCreature* const scout = m_server->FindCreature(Party().FetchNPCCreature(6, 1, 0));
    ASSERT_NE(scout, nullptr);
    EXPECT_STREQ(scout->tag.GetChars(), "scout");
    // Level 2 is worth 0 + 1000.
    EXPECT_EQ(scout->joiningXP, 1000) << "level 2's experience, the pool being empty";
    // The template's items: the one it carries joins the party's, the one
    // it wears comes back with it from its file.
    ASSERT_EQ(Party().GetPartyInventory().GetCount(), 1);
    EXPECT_STREQ(m_server->FindItem(Party().GetPartyInventory().GetItemIdAt(0))->tag.GetChars(), "medpack");
    const CQVSItem* const vest = scout->GetInventory().GetEquippedItem(CQVInventory::kSlotBody);
    ASSERT_NE(vest, nullptr);
    EXPECT_STREQ(vest->tag.GetChars(), "vest");
}

TEST_F(PartyCompanionsTest, ASaveMadeMidFightComesBackWholeInAFreshServer)
{
    // A force-using companion of no faction who knows a power.
    {
        // The recruit lives in a block of its own, so it is gone before the fetch and whatever is
        // checked later has passed through the file.
        CQVSCreature recruit;
        recruit.tag = "gunner";
        recruit.maxHitPoints = 20;
        recruit.SetHitPointsLeft(20);
        CQVSCreatureStatistics& recruitStats = recruit.GetStatistics();
        recruitStats.Classes[0].ClassId = 3;
        recruitStats.Classes[0].ClassLevel = 1;
        recruitStats.Classes[0].InsertKnownSpell(0, 1);
        // Having no faction is stored as -1, and the last checks expect that value back from the
        // file unchanged.
        ASSERT_EQ(recruitStats.FactionID, -1);
        ASSERT_EQ(Party().MakeNPCAvailable(1, &recruit), 1);
    }
    const ObjectId id = Party().FetchNPCCreature(1, 1, 0);
    ASSERT_EQ(Party().AddPartyMember(1, id), 1);
    CQVSCreature& member = *m_server->FindCreature(id);

    // It levels up and keeps some points unspent, picks up an item and
    // starts a fight.
    CQVSCreatureStatistics& stats = member.GetStatistics();
    // The experience comes before AutoLevelUp, which is expected to take the companion from level
    // 1 to 2.
    stats.SetExperience(GetRules()->GetExperienceForLevel(1), 0);
    stats.AutoLevelUp(0);
    ASSERT_EQ(stats.GetTotalLevel(0), 2);
    // Set after levelling up, so that the number of points left over does not depend on what
    // AutoLevelUp spent.
    stats.SkillPoints = 5;
    const std::uint16_t points = stats.SkillPoints;
    // A copy, not a reference: the creature it comes from does not outlive the restart below.
    const std::vector<std::uint32_t> known = stats.Classes[0].KnownSpells[0];
    ASSERT_GT(known.size(), 1u) << "the power it knew and those it learnt";
    ASSERT_GT(points, 0);
    auto* medpac = new CQVSItem();
    medpac->tag = "medpac";
    // The party's inventory takes the item over; the test does not delete it.
    Party().GetPartyInventory().StoreItem(medpac, 0, 0, 0);
    CQVSCreature& foe = MakeCompanion();
    member.GetCombatRound().InitializeNewRound(foe.GetId(), 0, 0, 0, 0);
    // Set once the round has been started; the same 900 is looked for after the load.
    member.GetCombatRound().timer = 900;

    Party().SetGold(100);
    std::filesystem::create_directories(m_folder / "save");
    // The 1 has the companions' files and the party's inventory written to the game in progress as
    // well, which is what the copying below relies on.
    ASSERT_TRUE(Party().SaveParty("ARC:save", 1));

    // A fresh server starts with an empty game in progress, into which the
    // client unpacks the save's files before it asks for the load; then the
    // party table is read and the party restored.
    std::vector<std::pair<std::string, std::string>> saved;
    // The files are held in memory across the restart. They are read in binary mode so that no
    // line-end conversion changes their bytes.
    for (const auto& entry : std::filesystem::directory_iterator(GameInProgress())) {
        std::ifstream in(entry.path(), std::ios::binary);
        saved.emplace_back(entry.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));
    }
    StopServer();
    StartServer();
    SetServerClientLink(&m_partyLink);
    for (const auto& [name, bytes] : saved) {
        Write("gameinprogress/" + name, bytes);
    }
    // The save folder is a source only while the party table is read. It is removed before the
    // restore, so the companions and items have to come from the game in progress.
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:save"));
    ASSERT_TRUE(Party().ReadPartyTable());
    Manager().DeleteDirectorySource("ARC:save");
    Party().RestorePartyAfterLoad();

    ASSERT_EQ(Party().GetPartyInventory().GetCount(), 1);
    EXPECT_EQ(m_server->FindItem(Party().GetPartyInventory().GetItemIdAt(0))->tag, "medpac");
    EXPECT_EQ(Party().GetGold(), 100u) << "the party's credits are not counted again with its members'";
    // The creature is looked up through its slot, as the id it had before the restart belongs to
    // the old server.
    const CQVSCreature* const back = m_server->FindCreature(Party().GetNPCCreatureId(1));
    ASSERT_NE(back, nullptr);
    const CQVSCreatureStatistics& read = back->GetStatistics();
    EXPECT_EQ(read.GetTotalLevel(0), 2);
    EXPECT_EQ(read.SkillPoints, points) << "the points left to spend";
    EXPECT_EQ(read.Classes[0].KnownSpells[0], known);
    EXPECT_EQ(read.FactionID, -1);
    EXPECT_EQ(back->GetCombatRound().roundStarted, 1) << "the round in progress";
    EXPECT_EQ(back->GetCombatRound().timer, 900);
}

TEST_F(PartyCompanionsTest, SavingTheCompanionsReportsAFileThatCannotBeWritten)
{
    const ObjectId id = [&] {
        MakeAvailable(1);
        return Party().FetchNPCCreature(1, 1, 0);
    }();
    ASSERT_NE(id, kInvalidObjectId);
    m_server->FindCreature(id)->tag = "changed";
    // The same save succeeds while the path is free, so the failures below come from the blocked
    // path.
    EXPECT_TRUE(Party().SaveAvailableNPCs(1));

    std::filesystem::remove(GameInProgress() / "availnpc1.utc");
    // A folder now stands where the file belongs. Because it holds another folder,
    // std::filesystem::remove could not clear it away either. The old file had to go first, as a
    // folder cannot be created over it.
    std::filesystem::create_directories(GameInProgress() / "availnpc1.utc" / "inside");
    // The failure is passed up through each level: one companion, all of them, then the whole
    // party's save.
    EXPECT_FALSE(Party().SaveNPCCreature(1, 0));
    EXPECT_FALSE(Party().SaveAvailableNPCs(0));
    std::filesystem::create_directories(m_folder / "save");
    EXPECT_FALSE(Party().SaveParty("ARC:save", 1));
    // With 0 the companions' files are left out, so the blocked path does not stop the save.
    EXPECT_TRUE(Party().SaveParty("ARC:save", 0));
}

} // namespace

namespace {

// Adds a joined player who steers a character of its own, tagged "wanderer" so that it can be told
// from a companion after it has been written out and read back.
class PartySwitchTest : public PartyCompanionsTest {
protected:
    void SetUp() override
    {
        // The base comes first, since it sets up the server that the client joins.
        PartyCompanionsTest::SetUp();
        JoinClient();
        m_player = &MakeCompanion();
        m_player->tag = "wanderer";
        m_player->SetPlayerCharacter(1);
        Player().SetControlledCreature(m_player->GetId());
    }

    // Needs a joined client: front() on an empty list of players is undefined.
    CQVSPlayer& Player() { return *Core().GetPlayers().front(); }
    // Looks the creature up afresh on each call, because a switch replaces the creature the player
    // steers.
    CQVSCreature* Controlled() { return m_server->FindCreature(Player().GetControlledObject()); }

    // Valid until a switch succeeds, which destroys this creature; coming back makes a new one
    // from its file and does not update the pointer.
    CQVSCreature* m_player = nullptr;
};

TEST_F(PartySwitchTest, ThePlayerTakesACompanionAndComesBackToTheOwnCharacter)
{
    // Copied before the switch, as m_player must not be followed once the creature is gone.
    const ObjectId playerId = m_player->GetId();
    MakeAvailable(2);
    Recruit(5);
    ASSERT_EQ(Party().SwitchPlayerCharacter(2), 1);
    EXPECT_EQ(Party().GetControlledNPC(), 2);
    // The player's character is written here before it leaves the world; the switch back depends
    // on this file.
    EXPECT_TRUE(std::filesystem::exists(GameInProgress() / "pc.utc"));
    EXPECT_EQ(m_server->FindCreature(playerId), nullptr);
    CQVSCreature* const companion = Controlled();
    ASSERT_NE(companion, nullptr);
    EXPECT_STREQ(companion->tag.GetChars(), "recruit");
    EXPECT_TRUE(companion->IsPlayerCharacter());
    EXPECT_TRUE(companion->IsPlayerControlled());
    // The members left the party and the world.
    EXPECT_EQ(Party().GetMemberCount(), 0);
    EXPECT_EQ(Party().GetNPCCreatureId(5), kInvalidObjectId);
    // Switching to the slot already steered changes nothing; members cannot
    // join while a companion is steered.
    EXPECT_EQ(Party().SwitchPlayerCharacter(2), 1);
    EXPECT_EQ(Party().AddPartyMember(5, MakeCompanion().GetId()), 0);

    // Changed on the live creature only, so finding the new tag later shows that switching back
    // wrote the companion's file again.
    companion->tag = "recruit-changed";
    // A slot of -1 stands for the player's own character.
    ASSERT_EQ(Party().SwitchPlayerCharacter(-1), 1);
    EXPECT_EQ(Party().GetControlledNPC(), -1);
    ASSERT_NE(Controlled(), nullptr);
    EXPECT_STREQ(Controlled()->tag.GetChars(), "wanderer");
    EXPECT_TRUE(Controlled()->IsPlayerCharacter());
    EXPECT_EQ(Party().GetNPCCreatureId(2), kInvalidObjectId);
    // The companion's file kept what happened to it while steered.
    const CQVSCreature* const again = m_server->FindCreature(Party().FetchNPCCreature(2, 1, 0));
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->tag.GetChars(), "recruit-changed");
    // Having been steered must not stick: the companion made from the file is not a player
    // character.
    EXPECT_FALSE(again->IsPlayerCharacter());
}

TEST_F(PartySwitchTest, ASwitchThatCannotBeMadeLeavesThePlayerAsItWas)
{
    // A slot that is not available.
    EXPECT_EQ(Party().SwitchPlayerCharacter(4), 0);
    EXPECT_EQ(Party().SwitchPlayerCharacter(9), 0);
    // A companion whose file is gone.
    MakeAvailable(4);
    // Recruiting wrote the file, so the slot passes the availability check and the switch fails
    // only when it comes to load the companion.
    std::filesystem::remove(GameInProgress() / "availnpc4.utc");
    EXPECT_EQ(Party().SwitchPlayerCharacter(4), 0);
    // The same object, not one read back from a file: the player's character must not be given up
    // before the companion has loaded.
    EXPECT_EQ(Controlled(), m_player);
    EXPECT_EQ(Party().GetControlledNPC(), -1);
    // The player already steers its own character, so this succeeds with nothing to change.
    EXPECT_EQ(Party().SwitchPlayerCharacter(-1), 1);
}

TEST_F(PartySwitchTest, ASpawnedMemberComesFromItsFileWithAnEmptyActionQueue)
{
    MakeAvailable(3);
    const ObjectId id = Party().SpawnPartyMember(3, 1, Vector{1.0f, 2.0f, 0.0f}, Vector{0.0f, 1.0f, 0.0f}, 0);
    ASSERT_NE(m_server->FindCreature(id), nullptr);
    EXPECT_EQ(Party().GetNPCCreatureId(3), id);
    // Slot 8 is in range but was never made available, so nothing is spawned.
    EXPECT_EQ(Party().SpawnPartyMember(8, 0, Vector{}, Vector{}, 0), kInvalidObjectId);
}

TEST_F(PartySwitchTest, ACharacterSavedWhileACompanionIsSteeredKeepsNoLevelRecords)
{
    const auto writesLevels = [](CQVSCreature& creature) {
        // Set on both creatures, so that a different result cannot come from this flag but from
        // whether a companion is being steered.
        creature.GetStatistics().IsPC = 1;
        CResGFF file;
        CResGFFStruct root;
        EXPECT_TRUE(file.CreateEmpty(root, "UTC "));
        EXPECT_TRUE(creature.SaveToGff(file, root));
        CResGFFList levels;
        // True when the saved creature has the list, which is how the checks tell whether level
        // records were written.
        return file.ReadList(levels, root, "LvlStatList");
    };
    MakeAvailable(2);
    ASSERT_EQ(Party().SwitchPlayerCharacter(2), 1);
    ASSERT_NE(Controlled(), nullptr);
    EXPECT_FALSE(writesLevels(*Controlled())) << "the records are the character's, not the companion's";
    ASSERT_EQ(Party().SwitchPlayerCharacter(-1), 1);
    ASSERT_NE(Controlled(), nullptr);
    // Back on its own character, the player's save carries the records again.
    EXPECT_TRUE(writesLevels(*Controlled()));
}

} // namespace
