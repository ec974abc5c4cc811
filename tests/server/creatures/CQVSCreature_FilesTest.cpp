// A creature written into a struct and read back as a saved instance keeps
// what it wears, what it carries, what it perceives and the round of the
// fight it was in.
#include <gtest/gtest.h>

#include "datatools/ItemBuilder.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/CServerAppCore.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/creatures/EquipFixture.h"
#include "support/WarningsLog.h"

namespace {

// The slot rings are worn in.
constexpr std::uint32_t kRingSlot = 0x4000;

class CreatureFilesTest : public EquipFixture {
protected:
    CQVSCreature& Companion(float x)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        creature.GetStatistics().Classes[0].ClassId = 0;
        creature.GetStatistics().Classes[0].ClassLevel = 1;
        return creature;
    }

    // A creature template served from the test's folder.
    void WriteCreature(const std::string& name, const DataTools::CreatureItems& creature)
    {
        std::filesystem::create_directories(m_folder / "creatures");
        // The file is written before its folder is added as a source, so the template is already
        // there when the manager is told of it.
        Write("creatures/" + name + ".utc", DataTools::BuildCreatureItemsTemplate(creature));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:creatures"));
    }

    // The creature written as an instance and read into a new one.
    CQVSCreature& SavedAndLoaded(CQVSCreature& original, float x)
    {
        // Each call starts a new file. m_saved and m_savedRoot therefore describe the creature
        // saved last, and a check on an earlier file must come before the next call.
        m_saved = std::make_unique<CResGFF>();
        EXPECT_TRUE(m_saved->CreateEmpty(m_savedRoot, "UTC "));
        EXPECT_TRUE(original.SaveToGff(*m_saved, m_savedRoot));
        CQVSCreature& copy = Make<CQVSCreature>(x);
        // The last argument is 1 for a creature that holds nothing yet. The test that reads a
        // creature again in place passes 0.
        EXPECT_EQ(copy.LoadInstance(*m_saved, m_savedRoot, 1), 1);
        return copy;
    }

    std::unique_ptr<CResGFF> m_saved;
    CResGFFStruct m_savedRoot;
};

TEST_F(CreatureFilesTest, ASavedCreatureKeepsItsItemsAndItsRoundInProgress)
{
    CQVSCreature& fighter = Companion(1.0f);
    CQVSCreature& foe = Companion(2.0f);
    CQVSItem* const sword = NewItem(kSword);
    sword->possessor = fighter.GetId();
    sword->name.SetString(0, CExoText("Riverblade"), 0);
    ASSERT_EQ(fighter.EquipItem(CQVInventory::kSlotRightHand, sword, 0, 1, 1), 1);
    // The sheet is worked out after the sword is in the hand and before saving, so that the
    // weapon's name can be found in CombatInfo below.
    fighter.GetStatistics().UpdateCombatInformation();
    CQVSItem* grenades = NewItem(kGrenade, 3);
    ASSERT_EQ(fighter.ReceiveItem(grenades, kInvalidObjectId, kInvalidObjectId, 0), 1);
    fighter.GetCombatRound().InitializeNewRound(foe.GetId(), 0, 0, 0, 0);
    // A recognisable value, so that a round restored from the file can be told from one started
    // anew on loading.
    fighter.GetCombatRound().timer = 1200;
    fighter.AddPerceptionEntry(foe.GetId(), 1, 0, 2, 1);

    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    ASSERT_TRUE(fighter.SaveToGff(file, root));

    // The sheet of the saved game names the weapon in hand.
    CResGFFStruct info;
    ASSERT_TRUE(file.ReadStruct(info, root, "CombatInfo"));
    bool found = false;
    EXPECT_EQ(file.ReadText(info, "RightString", found, CExoText()), CExoText("Riverblade"));

    CQVSCreature& copy = Make<CQVSCreature>(5.0f);
    ASSERT_EQ(copy.LoadInstance(file, root, 1), 1);
    const CQVSItem* const worn = copy.GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->baseItem, kSword);
    EXPECT_NE(worn->GetId(), sword->GetId()) << "a saved id a live item holds is not taken";
    // The possessor has to be the copy. The fighter is still alive, so an owner id carried over
    // unchanged would point at the wrong creature without any sign of trouble.
    EXPECT_EQ(worn->possessor, copy.GetId());
    const CQVItemRepository& carried = copy.GetItemRepository(0);
    // The sword counts as worn and not as carried, and the three grenades are one stack, so a
    // single entry is expected.
    ASSERT_EQ(carried.GetCount(), 1);
    EXPECT_EQ(carried.GetItemAt(0)->baseItem, kGrenade);
    EXPECT_EQ(carried.GetItemAt(0)->stackSize, 3);
    EXPECT_EQ(carried.GetItemAt(0)->possessor, copy.GetId());
    const CQVSCombatRound& round = copy.GetCombatRound();
    EXPECT_EQ(round.roundStarted, 1) << "the fight goes on";
    EXPECT_EQ(round.timer, 1200);
    // The target is kept by id. It still leads to the foe because the foe was not destroyed
    // between saving and loading.
    EXPECT_EQ(round.dodgeTarget, foe.GetId());
    const CQVSPerceptionEntry* const seen = copy.FindPerceptionEntry(foe.GetId());
    ASSERT_NE(seen, nullptr);
    // Compared with the fighter's own entry, because the flags are put together from the arguments
    // given to AddPerceptionEntry.
    EXPECT_EQ(seen->flags, fighter.FindPerceptionEntry(foe.GetId())->flags);

    // A creature out of combat keeps an empty round struct and loads idle.
    CResGFF idleFile;
    CResGFFStruct idleRoot;
    ASSERT_TRUE(idleFile.CreateEmpty(idleRoot, "UTC "));
    ASSERT_TRUE(foe.SaveToGff(idleFile, idleRoot));
    CResGFFStruct idleRound;
    ASSERT_TRUE(idleFile.ReadStruct(idleRound, idleRoot, "CombatRoundData"));
    // The struct is present but has no fields, and loading it must leave the round not started.
    EXPECT_EQ(idleFile.GetFieldCount(idleRound), 0);
    CQVSCreature& idle = Make<CQVSCreature>(6.0f);
    ASSERT_EQ(idle.LoadInstance(idleFile, idleRoot, 1), 1);
    EXPECT_EQ(idle.GetCombatRound().roundStarted, 0);
    EXPECT_EQ(idle.GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), nullptr);
}

TEST_F(CreatureFilesTest, AnOverlongPerceptionListIsCutWithAWarning)
{
    CQVSCreature& creature = Companion(1.0f);
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    CResGFFList list;
    ASSERT_TRUE(file.WriteList(list, root, "PerceptionList"));
    // The ids run from 0x10001 to 0x1044C, in list order, so an id tells the position of its entry
    // in the file.
    for (std::uint32_t id = 1; id <= 1100; ++id) {
        CResGFFStruct element;
        ASSERT_TRUE(file.AppendListItem(element, list, 0));
        file.WriteUInt32(element, 0x10000 + id, "ObjectId");
        file.WriteUInt8(element, 1, "PerceptionData");
    }
    // Cutting the list is not a failure: the load still reports success, with the first 1024
    // entries kept.
    ASSERT_EQ(creature.GetStatistics().Load(file, root), CQVSCreatureStatistics::kLoadOk);
    // Entry 1024 is the last one kept and 1025 the first one dropped, which fixes the limit
    // exactly.
    EXPECT_NE(creature.FindPerceptionEntry(0x10000 + 1024), nullptr);
    EXPECT_EQ(creature.FindPerceptionEntry(0x10000 + 1025), nullptr);
    EXPECT_NE(Zel::Test::ReadWarningsLog().find("\"PerceptionList\" is cut at 1024 entries"), std::string::npos);
}

TEST_F(CreatureFilesTest, AMissingTemplateSpawnsTheStandInKindButACreaturesOwnFileDoesNot)
{
    DataTools::CreatureItems badger;
    badger.tag = "zb_badger";
    badger.statistics.isPC = 0;
    badger.statistics.classes = {{0, 1}};
    badger.statistics.hitPoints = 6;
    CQVSCreature& spawned = Make<CQVSCreature>(2.0f);
    EXPECT_EQ(spawned.ReadTemplate(CResName("tw_lost_kind"), 1), 0) << "no template, no stand-in";
    WriteCreature("zb_badger", badger);
    ASSERT_EQ(spawned.ReadTemplate(CResName("tw_lost_kind"), 1), 1);
    // The tag shows which file was read: the name asked for was tw_lost_kind, but the creature
    // comes out as a badger with its 6 hit points.
    EXPECT_STREQ(spawned.tag.GetChars(), "zb_badger");
    EXPECT_EQ(spawned.maxHitPoints, 6);
    CQVSCreature& companion = Make<CQVSCreature>(3.0f);
    EXPECT_EQ(companion.ReadTemplate(CResName("availnpc7"), 0), 0) << "a companion's file is no kind of creature";

    // A perception range of 12 belongs to player characters only.
    badger.statistics.perceptionRange = 12;
    // The file exists and differs from the badger accepted above only in its perception range.
    // With isPC at 0, a range of 12 makes the whole template fail.
    WriteCreature("tw_watcher", badger);
    CQVSCreature& watcher = Make<CQVSCreature>(4.0f);
    EXPECT_EQ(watcher.ReadTemplate(CResName("tw_watcher"), 1), 0);
}

TEST_F(CreatureFilesTest, ATemplatesItemsComeFromTheirTemplatesDroppableOnlyWhenItSaysSo)
{
    using DataTools::GffField;
    using DataTools::GffStruct;
    // The rings' own templates let them be dropped; the creature's say not.
    for (const char* name : {"tw_ring", "tw_band"}) {
        DataTools::ItemTemplate ring;
        ring.baseItem = kRing;
        // The two rings share a base item, so the tag is what tells them apart in the repository
        // later.
        ring.tag = name;
        GffStruct ringRoot = DataTools::ItemTemplateStruct(ring);
        ringRoot.fields.push_back(GffField::UInt8("Dropable", 1));
        WriteTemplate(name, ringRoot);
    }

    GffStruct root;
    DataTools::CreatureStatisticsSpec statistics;
    statistics.isPC = 0;
    statistics.classes = {{0, 1}};
    DataTools::AddCreatureStatistics(root, statistics);
    root.fields.push_back(GffField::Text("Tag", "tw_pedlar"));
    // The number of each struct in this list is the slot the item goes to: the ring's is kRingSlot
    // and the sword's is 0x10.
    root.fields.push_back(GffField::List(
        "Equip_ItemList", {GffStruct{kRingSlot, {GffField::ResName("EquippedRes", "tw_ring"),
                                                                     GffField::UInt8("Dropable", 1)}},
                           // Fields of an item are no template: skipped.
                           GffStruct{0x10, {GffField::Int32("BaseItem", kSword)}}}));
    // Three cases in one list: a ring about which the creature says nothing, a band it marks
    // droppable, and an item whose template does not exist.
    root.fields.push_back(GffField::List("ItemList", {GffStruct{0, {GffField::ResName("InventoryRes", "tw_ring")}},
                                                      GffStruct{1, {GffField::ResName("InventoryRes", "tw_band"),
                                                                    GffField::UInt8("Dropable", 1)}},
                                                      GffStruct{2, {GffField::ResName("InventoryRes", "tw_lost")}}}));
    std::filesystem::create_directories(m_folder / "creatures");
    Write("creatures/tw_pedlar.utc", DataTools::BuildGff("UTC ", root));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:creatures"));

    CQVSCreature& pedlar = Make<CQVSCreature>(2.0f);
    ASSERT_EQ(pedlar.ReadTemplate(CResName("tw_pedlar"), 1), 1);
    const CQVSItem* const worn = pedlar.GetInventory().GetEquippedItem(kRingSlot);
    ASSERT_NE(worn, nullptr);
    // The worn ring's entry carries Dropable 1, so the flag survives here, unlike on the carried
    // ring made from the same template.
    EXPECT_TRUE(worn->HasFlag(CQVSItem::kFlagDropable));
    // This entry gives a base item but no EquippedRes, so the slot stays empty.
    EXPECT_EQ(pedlar.GetInventory().GetEquippedItem(0x10), nullptr);
    const CQVItemRepository& carried = pedlar.GetItemRepository(0);
    ASSERT_EQ(carried.GetCount(), 2) << "the missing template is dropped alone";
    for (std::int32_t position = 0; position < 2; ++position) {
        const CQVSItem* const item = carried.GetItemAt(position);
        // Only the band may keep the flag. The carried ring's own template says 1, but the
        // creature's list is silent, and silence clears it.
        EXPECT_EQ(item->HasFlag(CQVSItem::kFlagDropable), item->tag == CExoText("tw_band"))
            << "not unless the creature says so";
    }
}

TEST_F(CreatureFilesTest, AWornItemThatNoLongerFitsWaitsForThePartyOrGoesToIt)
{
    // A sword in the body slot cannot be worn there again.
    CQVSCreature& source = Companion(1.0f);
    CQVSItem* const sword = NewItem(kSword);
    sword->possessor = source.GetId();
    // SetEquippedItem puts the sword in the slot without asking whether it fits, which is how the
    // file comes to hold an item that loading must refuse.
    source.GetInventory().SetEquippedItem(CQVInventory::kSlotBody, *sword);
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    ASSERT_TRUE(source.SaveToGff(file, root));

    CQVSPartyState& party = Core().GetPartyState();
    // The order matters: restoring the party is not undone, so the pass before it has to come
    // first. Both passes read the same file.
    for (const bool spawned : {false, true}) {
        if (spawned) {
            party.RestorePartyAfterLoad();
            ASSERT_EQ(party.IsPartyRestored(), 1);
        }
        CQVSCreature& member = Make<CQVSCreature>(spawned ? 3.0f : 2.0f);
        // Set before loading, because the place for the refused item is decided during the load.
        member.playerControlled = 1;
        ASSERT_EQ(member.LoadInstance(file, root, 1), 1);
        EXPECT_EQ(member.needsClothes, 1);
        // Before the party is restored, the sword waits in the member's own repository. Afterwards
        // it goes straight to the party's inventory, and the member carries nothing.
        EXPECT_EQ(member.GetItemRepository(0).GetCount(), spawned ? 0 : 1) << spawned;
        EXPECT_EQ(party.GetPartyInventory().GetCount(), spawned ? 1 : 0) << spawned;
    }

    // Read again in place, the creature keeps the items it holds.
    CQVSCreature& worn = Companion(4.0f);
    CQVSItem* const ring = NewItem(kRing);
    ring->possessor = worn.GetId();
    ASSERT_EQ(worn.EquipItem(kRingSlot, ring, 0, 1, 1), 1);
    CResGFF again;
    CResGFFStruct againRoot;
    ASSERT_TRUE(again.CreateEmpty(againRoot, "UTC "));
    ASSERT_TRUE(worn.SaveToGff(again, againRoot));
    ASSERT_EQ(worn.LoadInstance(again, againRoot, 0), 1);
    // The pointer is compared, not the kind of item: the ring must be the same object as before,
    // neither replaced nor doubled in the repository.
    EXPECT_EQ(worn.GetInventory().GetEquippedItem(kRingSlot), ring);
    EXPECT_EQ(worn.GetItemRepository(0).GetCount(), 0) << "no copy";
}

TEST_F(CreatureFilesTest, ACharactersJournalIsReadOnlyIntoAnEmptyJournal)
{
    CQVSQuestJournal& journal = Core().GetPartyState().GetQuestJournal();
    CQVSCreature& creature = Companion(1.0f);
    // The first file fills the empty journal. The second names another quest and must add nothing,
    // so the count stays at 1 and the first quest keeps its state of 20.
    for (const auto& [tag, state] : {std::pair{"tw_errand", 20}, std::pair{"tw_other", 5}}) {
        CResGFF file;
        CResGFFStruct root;
        CResGFFList entries;
        CResGFFStruct entry;
        // Each call fills the handle that the next one uses, so they must run from left to right,
        // and && stops at the first that fails.
        ASSERT_TRUE(file.CreateEmpty(root, "BIC ") && file.WriteList(entries, root, "JNL_Entries") &&
                    file.AppendListItem(entry, entries, 0));
        file.WriteText(entry, CExoText(tag), "JNL_PlotID");
        file.WriteInt32(entry, state, "JNL_State");
        file.WriteUInt32(entry, 3, "JNL_Date");
        file.WriteUInt32(entry, 400, "JNL_Time");
        creature.ReadJournal(file, root);
    }
    ASSERT_EQ(journal.GetEntryCount(), 1) << "a journal under way keeps its entries";
    EXPECT_EQ(journal.GetQuestState(CExoText("tw_errand")), 20);
    EXPECT_EQ(journal.GetEntry(0).date, 3u);
    EXPECT_EQ(journal.GetEntry(0).time, 400u);
}

TEST_F(CreatureFilesTest, ACreatureSavedWhileSteeredIsSteeredAgainWithADefaultFollowRecord)
{
    CQVSCreature& steered = Companion(1.0f);
    // Steering the creature gives it a follow record, which the next line writes to.
    steered.SetPlayerControlled(1, 1);
    // A marker that must be gone afterwards, both from the creature and from the file.
    steered.GetFollowInfo()->followObject = 0x4242;
    CQVSCreature& copy = SavedAndLoaded(steered, 5.0f);
    // Saving acts on the original too: its follow record is replaced by a fresh one, and it is
    // still steered when the save is over.
    EXPECT_TRUE(steered.IsPlayerControlled());
    EXPECT_EQ(steered.aiLevel, 4);
    ASSERT_NE(steered.GetFollowInfo(), nullptr);
    EXPECT_EQ(steered.GetFollowInfo()->followObject, kInvalidObjectId) << "a fresh record";
    CResGFFStruct follow;
    ASSERT_TRUE(m_saved->ReadStruct(follow, m_savedRoot, "FollowInfo"));
    bool found = false;
    EXPECT_EQ(m_saved->ReadUInt32(follow, "FollowObject", found, 0), kInvalidObjectId);
    ASSERT_NE(copy.GetFollowInfo(), nullptr) << "the saved record comes back";
    // The copy gets the follow record but not the control; being steered is not restored by
    // loading.
    EXPECT_FALSE(copy.IsPlayerControlled());

    CQVSCreature& idle = Companion(2.0f);
    SavedAndLoaded(idle, 6.0f);
    EXPECT_EQ(idle.aiLevel, 2);
    EXPECT_EQ(idle.GetFollowInfo(), nullptr);
    // m_saved now holds the idle creature's file, so this reads a different file from the check
    // above. A creature that is not steered writes no follow record at all.
    EXPECT_FALSE(m_saved->ReadStruct(follow, m_savedRoot, "FollowInfo"));
}

TEST_F(CreatureFilesTest, ACreatureWithoutHitPointsLoadsLyingDead)
{
    const struct Case {
        std::int32_t isPC;
        std::int32_t hitPoints;
        bool dead;
        std::uint16_t mask;
    } cases[] = {
        {0, 0, true, 0},
        {0, 3, false, CQVSCreature::kActionMaskFree},
        {1, -5, true, CQVSCreature::kActionMaskFree},
        {1, -12, true, 0},
    };
    float x = 1.0f;
    for (const Case& c : cases) {
        // Originals stand at 2 to 5 and copies at 12 to 15, so no two creatures share a place.
        CQVSCreature& original = Companion(x += 1.0f);
        original.GetStatistics().IsPC = c.isPC;
        original.GetStatistics().Con = 10;
        original.maxHitPoints = 10;
        original.hitPoints = c.hitPoints;
        CQVSCreature& copy = SavedAndLoaded(original, x + 10.0f);
        EXPECT_EQ(copy.GetHitPointsLeft(0), c.hitPoints);
        // 10008 is the animation of a creature lying dead. The outer comparison also requires that
        // the living one does not have it.
        EXPECT_EQ(copy.GetAnimation() == 10008, c.dead) << c.hitPoints;
        // This follows lying dead and not the action mask: the player character at -5 cannot be
        // commanded although its mask is free.
        EXPECT_EQ(copy.commandable, c.dead ? 0 : 1) << c.hitPoints;
        EXPECT_EQ(copy.actionMask, c.mask) << c.hitPoints;
        EXPECT_EQ(copy.IsPlayerCharacter(), c.isPC == 1);
        // For other creatures the saved value counts, so the original's own setting is expected
        // back.
        EXPECT_EQ(copy.raisable, c.isPC == 1 ? 1 : original.raisable) << "a player character is always raisable";
    }
}

TEST_F(CreatureFilesTest, ASavedCreatureLoadsBackWithEveryField)
{
    // With the count at 4, faction 3 exists and faction 9, used at the end, does not.
    m_server->GetFactionRegistry()->SetFactionCount(4);
    CQVSCreature& original = Companion(1.0f);
    original.GetStatistics().IsPC = 0;
    original.GetStatistics().FactionID = 3;
    original.tag = "tw_ropewright";
    original.raisable = 0;
    original.listening = 1;
    original.AddListenExpression(CExoText("**rope**"), 4);
    original.selectableWhenDead = 0;
    original.destroyable = 0;
    original.creatureSize = 2;
    original.isDisguised = 1;
    original.disguiseAppearance = 17;
    original.joiningXP = 750;
    original.spawnScriptFired = 1;
    original.mayReorient = 0;
    original.scriptDeath = "tw_rope_death";
    original.GetStatistics().SkillRanks[5] = 4;
    original.SetPosition(Vector{3.0f, 4.0f, 0.0f}, 0);

    CQVSCreature& copy = SavedAndLoaded(original, 7.0f);
    EXPECT_STREQ(copy.tag.GetChars(), "tw_ropewright");
    EXPECT_EQ(copy.GetStatistics().FactionID, 3);
    // The number in the statistics is not enough: loading must also enrol the copy in the
    // faction's list of members.
    EXPECT_EQ(m_server->GetFactionRegistry()->GetFactionById(3)->IsMember(copy.GetId()), 1);
    EXPECT_EQ(copy.raisable, 0);
    EXPECT_EQ(copy.listening, 1);
    ASSERT_EQ(copy.GetListenPatterns().size(), 1u);
    EXPECT_EQ(copy.selectableWhenDead, 0);
    EXPECT_EQ(copy.destroyable, 0);
    EXPECT_EQ(copy.isDisguised, 1);
    EXPECT_EQ(copy.disguiseAppearance, 17);
    EXPECT_EQ(copy.joiningXP, 750);
    EXPECT_EQ(copy.spawnScriptFired, 1);
    EXPECT_EQ(copy.mayReorient, 0);
    EXPECT_STREQ(copy.scriptDeath.GetChars(), "tw_rope_death");
    EXPECT_EQ(copy.GetStatistics().SkillRanks[5], 4);
    // The original was never given this flag here; loading itself turns it on.
    EXPECT_TRUE(copy.HasActivityFlag(CQVSCreature::kActivityDetect)) << "detection is on after loading";
    // The position comes from the file, as the copy was made with only an X of 7.0.
    EXPECT_FLOAT_EQ(copy.GetPosition().y, 4.0f);

    // A faction the module lacks gives faction 1.
    original.GetStatistics().FactionID = 9;
    EXPECT_EQ(SavedAndLoaded(original, 8.0f).GetStatistics().FactionID, 1);
}

} // namespace
