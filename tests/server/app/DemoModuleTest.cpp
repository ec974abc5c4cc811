// The demo data's module: the built demo data holds its archive under the
// modules folder, and the resource manager serves the module's files from
// it.
#include <gtest/gtest.h>

#include "client/DemoDataFixture.h"

#include <memory>

#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "server/app/CQVScriptGlobals.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/world/CQVDoorSurfaceMesh.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"
#include "support/ScopedRules.h"

namespace {

// Reads the built demo data through a real resource manager and compares it with what the demo is
// meant to contain. The fixture installs the manager globally, and each test then adds the sources
// it needs, the module's archive or the override folder. Some tests read the raw GFF fields.
// Others load templates or saved instances into server objects, with rules and a local server in
// place first, and check the resulting state and the events it causes.
constexpr std::uint16_t kTypeIfo = 2014;
constexpr std::uint16_t kTypeGit = 2023;
constexpr std::uint16_t kTypeAre = 2012;
constexpr std::uint16_t kTypeUtc = 2027;
// 8 MiB, or 8388608 bytes.
constexpr std::int64_t kBudget = 8 * 1024 * 1024;

class DemoModuleTest : public DemoDataFixture {
protected:
    void SetUp() override
    {
        DemoDataFixture::SetUp();
        m_resources = std::make_unique<CExoResourceManager>(kBudget);
        // The global holds a plain pointer, while m_resources keeps the ownership.
        SetExoResourceManager(m_resources.get());
    }

    void TearDown() override
    {
        // The global is cleared before the manager is destroyed, so that it never points at a
        // freed one.
        SetExoResourceManager(nullptr);
        m_resources.reset();
        DemoDataFixture::TearDown();
    }

    std::unique_ptr<CExoResourceManager> m_resources;
};

TEST_F(DemoModuleTest, TheDemoModuleArchiveHoldsItsAreaAndObjects)
{
    ASSERT_TRUE(m_resources->AddArchiveSource("MODULES:zel_tidewater", 1));
    CResGFF info(kTypeIfo, "IFO ", CResName("module"));
    CResGFFStruct root;
    ASSERT_TRUE(info.GetRootStruct(root));
    bool found = false;
    // The area's name is read from the module's own file and then opens the next two files, which
    // shows that the three belong together.
    const CResName entryArea = info.ReadResName(root, "Mod_Entry_Area", found, CResName());
    EXPECT_EQ(entryArea, CResName("tw_quay"));

    CResGFF instances(kTypeGit, "GIT ", entryArea);
    // The same root variable now refers to this file. A struct has to be read with the file it
    // came from, so each root is fetched before the reads that use it.
    ASSERT_TRUE(instances.GetRootStruct(root));
    CResGFFList placeables;
    ASSERT_TRUE(instances.ReadList(placeables, root, "Placeable List"));
    EXPECT_EQ(instances.GetListSize(placeables), 11u);

    // The quay's weather, heartbeat, music and ambient sound.
    CResGFFStruct sound;
    ASSERT_TRUE(instances.ReadStruct(sound, root, "AreaProperties"));
    // The fallback of 0 differs from the values expected here, so a missing field fails the
    // comparison.
    EXPECT_EQ(instances.ReadInt32(sound, "MusicDay", found, 0), 12);
    EXPECT_EQ(instances.ReadInt32(sound, "MusicNight", found, 0), 13);
    EXPECT_EQ(instances.ReadInt32(sound, "AmbientSndDayVol", found, 0), 60);
    CResGFF area(kTypeAre, "ARE ", entryArea);
    ASSERT_TRUE(area.GetRootStruct(root));
    EXPECT_EQ(area.ReadInt32(root, "ChanceRain", found, 0), 30);
    EXPECT_EQ(area.ReadResName(root, "OnHeartbeat", found, CResName()), CResName("tw_quay_hb"));
}

TEST_F(DemoModuleTest, TheDemoGlobalsCatalogueEntersWhole)
{
    ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
    CQVScriptGlobals globals;
    globals.LoadCatalogue(CQVScriptGlobals::kCatalogueName);
    // An empty diagnostic and the exact counts belong together: the catalogue holds 3 + 5 + 1 + 1
    // = 10 globals, and one that was left out would lower a count.
    EXPECT_EQ(globals.GetLastDiagnostic(), "");
    EXPECT_EQ(globals.GetCount(CQVScriptGlobals::kBoolean), 3);
    EXPECT_EQ(globals.GetCount(CQVScriptGlobals::kNumber), 5);
    EXPECT_EQ(globals.GetCount(CQVScriptGlobals::kLocation), 1);
    EXPECT_EQ(globals.GetCount(CQVScriptGlobals::kString), 1);
}

// The satchel the harbourmaster's template lists, read as a creature's item
// list entry is: the container with its stack of stims, each stim held by
// the satchel. The loaded harbourmaster's own satchel is checked with his
// statistics below.
TEST_F(DemoModuleTest, TheHarbourmastersTemplateListsASatchelWithAStack)
{
    ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
    const Zel::Test::ScopedRules rules;
    // The server is declared after the rules and before the satchel, so on leaving the test the
    // satchel goes first, then the server, and the rules last.
    CServerExoApp server;

    CResGFF creature(kTypeUtc, "UTC ", CResName("tw_hmaster"));
    CResGFFStruct root;
    ASSERT_TRUE(creature.GetRootStruct(root));
    CResGFFList carried;
    ASSERT_TRUE(creature.ReadList(carried, root, "ItemList"));
    // Asserted, because the entry at index 0 is read next.
    ASSERT_EQ(creature.GetListSize(carried), 1u);
    CResGFFStruct entry;
    ASSERT_TRUE(creature.GetListItem(entry, carried, 0));

    auto satchel = std::make_unique<CQVSItem>();
    ASSERT_EQ(satchel->ReadFromItemListEntry(creature, entry), 1);
    EXPECT_STREQ(satchel->tag.GetChars(), "tw_satchel");
    ASSERT_TRUE(satchel->IsContainer());
    ASSERT_EQ(satchel->GetContainer()->GetCount(), 1);
    const CQVSItem* const stims = satchel->GetContainer()->GetItemAt(0);
    ASSERT_NE(stims, nullptr);
    EXPECT_STREQ(stims->tag.GetChars(), "tw_stim");
    EXPECT_EQ(stims->stackSize, 5);
    // The uses left equal the stack size: each stim of the five is one use.
    EXPECT_EQ(stims->GetUsesLeft(0), 5);
    // The possessor is the container directly around the stims, not the creature whose template
    // lists the satchel.
    EXPECT_EQ(stims->possessor, satchel->GetId());
}

TEST_F(DemoModuleTest, TheCreditsTemplateMakesCredits)
{
    // Body bags keep a dead creature's credits in an item of this template.
    ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
    const Zel::Test::ScopedRules rules;
    CServerExoApp server;
    auto credits = std::make_unique<CQVSItem>();
    ASSERT_EQ(credits->ReadTemplate(CResName("g_i_credits001")), 1);
    // What makes an item credits is the ItemType of its base item row. The row's Stacking lets one
    // item hold 50000, which is more than a signed 16-bit number can.
    const CQVBaseItemEntry* const row = credits->GetBaseItemRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ItemType, CQVSItem::kItemTypeCredits);
    EXPECT_EQ(row->Stacking, 50000);
}

TEST_F(DemoModuleTest, TheQuaysStrongboxIsLockedAndItsSeaChestTrapped)
{
    ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
    const Zel::Test::ScopedRules rules;
    CServerExoApp server;

    // The placeables here are given ids of their own choosing, which must differ because all three
    // live in the same server.
    CQVSPlaceable chest(0x100);
    ASSERT_EQ(chest.ReadTemplate(CResName("tw_chest"), 1), 1);
    EXPECT_STREQ(chest.tag.GetChars(), "tw_chest");
    EXPECT_EQ(chest.lock.locked, 1);
    EXPECT_STREQ(chest.lock.keyName.GetChars(), "tw_chest_key");
    EXPECT_EQ(chest.useable, 1);
    EXPECT_EQ(chest.isStatic, 0);
    // Loading the template also creates the contents, so the stim lies in the chest without any
    // further call.
    ASSERT_EQ(chest.GetItemRepository().GetCount(), 1);
    EXPECT_STREQ(chest.GetItemRepository().GetItemAt(0)->tag.GetChars(), "tw_stim");

    CQVSPlaceable seaChest(0x102);
    ASSERT_EQ(seaChest.ReadTemplate(CResName("tw_sea_chest"), 1), 1);
    EXPECT_EQ(seaChest.trap.trapFlag, 1);
    EXPECT_EQ(seaChest.trap.disarmDC, 18);
    EXPECT_STREQ(seaChest.trap.trapScript.GetChars(), "tw_trap_spark") << "the spark trap's mine script";

    CQVSPlaceable lamp(0x101);
    ASSERT_EQ(lamp.ReadTemplate(CResName("tw_lamp"), 1), 1);
    EXPECT_EQ(lamp.GetLightState(), 1) << "its row carries a light";
}

TEST_F(DemoModuleTest, TheHarbourmasterHasHisStatistics)
{
    ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
    const Zel::Test::ScopedRules rules;
    CServerExoApp server;

    // Declared after the server, so that he is destroyed while it still exists.
    CQVSCreature harbourmaster;
    ASSERT_EQ(harbourmaster.ReadTemplate(CResName("tw_hmaster"), 1), 1);
    const CQVSCreatureStatistics& stats = harbourmaster.GetStatistics();
    EXPECT_STREQ(harbourmaster.tag.GetChars(), "tw_harbourmaster");
    EXPECT_EQ(harbourmaster.GetFirstNameText(), CExoText("Hollis"));
    EXPECT_EQ(harbourmaster.GetLastNameText(), CExoText("Wrenmoor"));
    EXPECT_EQ(stats.IsPC, 0);
    EXPECT_EQ(stats.Race, 0);
    EXPECT_EQ(stats.ClassCount, 1);
    EXPECT_EQ(stats.GetClassId(0), 0) << "a soldier";
    EXPECT_EQ(stats.GetTotalLevel(0), 3);
    EXPECT_EQ(stats.StrMod, 2);
    EXPECT_EQ(stats.DexMod, 1);
    EXPECT_EQ(stats.ConMod, 0);
    EXPECT_EQ(stats.WisMod, 1);
    EXPECT_EQ(stats.GetAlignmentGroup(), CQVSCreatureStatistics::kAlignmentGood);
    EXPECT_EQ(harbourmaster.maxHitPoints, 26);
    // The hit points left equal the maximum: a creature fresh from its template is unhurt.
    EXPECT_EQ(harbourmaster.GetHitPointsLeft(1), 26);
    EXPECT_EQ(harbourmaster.GetHitPointsMax(1), 26);
    EXPECT_STREQ(harbourmaster.scriptHeartbeat.GetChars(), "tw_hmaster_hb");

    // He carries the satchel of stims his template lists.
    CQVItemRepository& carried = harbourmaster.GetItemRepository();
    ASSERT_EQ(carried.GetCount(), 1);
    const CQVSItem* const satchel = carried.GetItemAt(0);
    ASSERT_NE(satchel, nullptr);
    EXPECT_STREQ(satchel->tag.GetChars(), "tw_satchel");
    // Asserted before GetContainer is followed, since the next lines read through it.
    ASSERT_TRUE(satchel->IsContainer());
    ASSERT_EQ(satchel->GetContainer()->GetCount(), 1);
    EXPECT_EQ(satchel->GetContainer()->GetItemAt(0)->stackSize, 5);

    // Written and read back as a saved game holds him, he is whole.
    CResGFF file;
    CResGFFStruct root;
    // The file exists only in memory: it is created empty with the creature's signature, filled by
    // SaveToGff and handed straight to LoadInstance.
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    ASSERT_TRUE(harbourmaster.SaveToGff(file, root));
    CQVSCreature restored;
    ASSERT_EQ(restored.LoadInstance(file, root, 1), 1);
    EXPECT_EQ(restored.GetFirstNameText(), CExoText("Hollis"));
    EXPECT_EQ(restored.GetStatistics().GetTotalLevel(0), 3);
    EXPECT_EQ(restored.GetHitPointsLeft(1), 26);
    EXPECT_STREQ(restored.scriptHeartbeat.GetChars(), "tw_hmaster_hb");
    ASSERT_EQ(restored.GetItemRepository().GetCount(), 1);
    // The deepest level is checked on purpose: the save has to carry the satchel inside the
    // creature and the stack inside the satchel.
    EXPECT_EQ(restored.GetItemRepository().GetItemAt(0)->GetContainer()->GetItemAt(0)->stackSize, 5);
}

TEST_F(DemoModuleTest, TheWreckerIsHostileWithHisBatonInHand)
{
    ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
    const Zel::Test::ScopedRules rules;
    CServerExoApp server;

    CQVSCreature wrecker;
    ASSERT_EQ(wrecker.ReadTemplate(CResName("tw_wrecker"), 1), 1);
    EXPECT_STREQ(wrecker.tag.GetChars(), "tw_wrecker");
    EXPECT_EQ(wrecker.GetStatistics().FactionID, 1) << "the hostile faction";
    // ReadTemplate puts the listed equipment into its slots, so the baton is in his hand without a
    // call to EquipItem.
    const CQVSItem* const baton = wrecker.GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand);
    ASSERT_NE(baton, nullptr);
    EXPECT_EQ(baton->baseItem, 0);
    // Equipped items are not counted in the repository: the baton is in its slot and only the
    // carbine makes up the 1.
    EXPECT_EQ(wrecker.GetItemRepository().GetCount(), 1) << "the carbine in his pack";
}

// The player's traveller has the level records his hit points come from;
// every creature of the quay walks, and a trap goes off only underfoot.
TEST_F(DemoModuleTest, TheTravellerIsWholeCreaturesWalkAndTrapsAreSmall)
{
    ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
    const Zel::Test::ScopedRules rules;
    CServerExoApp server;

    CQVSCreature traveller;
    ASSERT_EQ(traveller.ReadTemplate(CResName("tw_traveller"), 1), 1);
    ASSERT_EQ(traveller.GetStatistics().IsPC, 1);
    // The sum is (10 + 1) + (8 + 1) = 20.
    EXPECT_EQ(traveller.GetHitPointsMax(1), 20) << "hit dice 10 and 8, each with his Constitution's 1";
    EXPECT_EQ(traveller.GetHitPointsLeft(1), 20);
    EXPECT_GT(traveller.GetWalkSpeed(), 0.0f);
    // Both speeds are compared without fixed numbers: walking must be above zero and running
    // faster than walking.
    EXPECT_GT(traveller.GetRunSpeed(), traveller.GetWalkSpeed());

    const CQVSTrigger needle;
    // The radius is asked of the class, not of one trigger, so no template has to be loaded for
    // it.
    EXPECT_FLOAT_EQ(CQVSTrigger::GetTrapRadius(), 1.0f);
}

TEST_F(DemoModuleTest, AKindOfCreatureTheDataLacksComesAsTheMarshBadger)
{
    ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
    const Zel::Test::ScopedRules rules;
    CServerExoApp server;
    CQVSCreature stray;
    // A missing template still returns 1, because the substitute loads in its place. The result
    // alone does not prove that the requested creature was found; the tag tells.
    ASSERT_EQ(stray.ReadTemplate(CResName("tw_sea_serpent"), 1), 1);
    EXPECT_STREQ(stray.tag.GetChars(), "zb_badger");
    EXPECT_EQ(stray.GetLastNameText(), CExoText("Badger"));
    EXPECT_FLOAT_EQ(stray.perceptionRanges[0], 25.0f) << "row 9 of the demo's ranges";
}

TEST_F(DemoModuleTest, TheDeadHarbourmasterLeavesHisRemainsAfterHisAppearancesDelay)
{
    ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
    const Zel::Test::ScopedRules rules;
    CServerExoApp server;
    CQVSArea quay(kInvalidObjectId);

    // A plain pointer, because the removal event below destroys him. A smart pointer would delete
    // him a second time.
    auto* const harbourmaster = new CQVSCreature();
    ASSERT_EQ(harbourmaster->ReadTemplate(CResName("tw_hmaster"), 1), 1);
    // The module heard that he came by his satchel.
    server.GetAIMaster()->ClearEventQueue();
    // Marks his spawn script as already run before he enters the area, so that it plays no part in
    // the events counted below.
    harbourmaster->spawnScriptFired = 1;
    harbourmaster->AssignArea(&quay);
    auto* const death = new CGameEffectData(1);
    death->type = CQVSEffectListHandler::kTypeDeath;
    death->SetInt(0, 1);
    death->SetInt(1, 1);
    harbourmaster->ApplyGameEffect(death, 0, 0);
    // An empty action mask means that the dead creature may do nothing more. Death does not remove
    // him at once: it queues one event for later.
    ASSERT_EQ(harbourmaster->actionMask, 0);
    ASSERT_EQ(server.GetAIMaster()->GetEventCount(), 1u);
    const CQVSEvent& removal = *server.GetAIMaster()->GetQueuedEvents().front();
    EXPECT_EQ(removal.kind, kEventDestroyObject);
    std::uint32_t day = 0;
    std::uint32_t now = 0;
    server.GetMainClock()->CurrentDayAndTime(day, now);
    // Times are in milliseconds, so the removal is due 4000 after the present moment.
    EXPECT_EQ(removal.time - now, 4000u) << "the person's appearance keeps a corpse 4 s";

    // His removal leaves his remains, set down by the area shortly after.
    const ObjectId id = harbourmaster->GetId();
    // The event is handed to him directly instead of waiting for its 4 seconds. He is gone when
    // the call returns, and the look-up by id confirms it.
    harbourmaster->HandleEvent(kEventDestroyObject, kInvalidObjectId, nullptr, day, now);
    EXPECT_EQ(server.FindCreature(id), nullptr);
    const CQVSBodyBagEventData* bag = nullptr;
    for (const CQVSEvent* event : server.GetAIMaster()->GetQueuedEvents()) {
        // The queue may hold other events, such as the removal from before, and the cast is valid
        // only for this kind, so the kind is tested first.
        if (event->kind == kEventSpawnBodyBag) {
            bag = static_cast<const CQVSBodyBagEventData*>(event->GetData());
        }
    }
    ASSERT_NE(bag, nullptr);
    // The remains already exist as a placeable when the event is queued; only setting them down in
    // the area waits for it.
    const CQVSPlaceable* const remains = server.FindPlaceable(bag->bodyBagId);
    ASSERT_NE(remains, nullptr);
    EXPECT_EQ(remains->isCorpse, 1);
    // Drops the events still queued, so that none is left over when the area and the server go.
    server.GetAIMaster()->ClearEventQueue();
}

TEST_F(DemoModuleTest, TheFerryGateAndTheBoathouseDoorAreTransitions)
{
    ASSERT_TRUE(m_resources->AddArchiveSource("MODULES:zel_tidewater", 1));
    ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
    const Zel::Test::ScopedRules rules;
    CServerExoApp server;

    CResGFF instances(kTypeGit, "GIT ", CResName("tw_quay"));
    CResGFFStruct root;
    ASSERT_TRUE(instances.GetRootStruct(root));
    CResGFFList doors;
    ASSERT_TRUE(instances.ReadList(doors, root, "Door List"));
    // Asserted, because the loop below pairs each entry with the expected row of the same index.
    // The rows therefore stand in the order of the file's list.
    ASSERT_EQ(instances.GetListSize(doors), 2u);
    // The ferry gate leads back to the quay's start, the boathouse door to
    // the harbour race's boat slip.
    const struct {
        const char* tag;
        const char* linkedTo;
        const char* module;
    } expected[] = {{"tw_ferry_gate", "wp_tw_start", "zel_tidewater"},
                    {"tw_boathouse_door", "wp_race_slip", "zel_harbourrace"}};
    for (std::uint32_t index = 0; index < 2; ++index) {
        CResGFFStruct entry;
        ASSERT_TRUE(instances.GetListItem(entry, doors, index));
        // A new door for each entry, so nothing loaded for the first can stand in for a field
        // missing from the second.
        CQVSDoor door;
        ASSERT_EQ(door.LoadFromGff(instances, entry, 1), 1);
        // Adds the door's tag to the failure messages of this pass, which would otherwise look the
        // same for both doors.
        SCOPED_TRACE(expected[index].tag);
        EXPECT_EQ(door.tag, expected[index].tag);
        EXPECT_EQ(door.IsAreaTransition(), 1);
        EXPECT_EQ(door.linkedTo, expected[index].linkedTo);
        EXPECT_EQ(door.linkedToModule, expected[index].module);
        EXPECT_EQ(door.plot, 1);
        // A door has a walkmesh for each of its states 0 to 2, and each must have faces.
        for (std::uint8_t state = 0; state < 3; ++state) {
            // The state is an 8-bit number, which a stream would print as a character, hence the
            // conversion to int.
            EXPECT_GT(door.GetWalkmesh(state)->GetFaceCount(), 0) << "the walkmesh of state " << int(state);
        }
    }
}

// The pier guard wields the watch sabre: its +2 enhancement is an attack
// and a damage increase for his weapon hand while he holds it, and goes
// with it.
TEST_F(DemoModuleTest, ThePierGuardsSabreEnhancesHisBlowsWhileHeWieldsIt)
{
    ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
    const Zel::Test::ScopedRules rules;
    CServerExoApp server;
    CQVSCreature guard;
    ASSERT_EQ(guard.ReadTemplate(CResName("tw_guard"), 1), 1);
    CQVSItem* const sabre = guard.GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand);
    ASSERT_NE(sabre, nullptr);
    EXPECT_STREQ(sabre->tag.GetChars(), "tw_sabre");
    // Collects the type and first integer of the effects whose creator is the item in the
    // wielder's right hand, in the order the wielder keeps them. Effects from other sources are
    // left out, and an empty hand gives an empty list.
    const auto fromSabre = [](const CQVSCreature& wielder) {
        const CQVSItem* const held = wielder.GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand);
        std::vector<std::pair<std::uint16_t, std::int32_t>> found;
        for (std::int32_t index = 0; index < wielder.GetEffectCount(); ++index) {
            const CGameEffectData* const effect = wielder.GetEffect(index);
            if (held != nullptr && effect->creatorId == held->GetId()) {
                found.emplace_back(effect->type, effect->GetInt(0));
            }
        }
        return found;
    };
    // The lists are compared whole: attack before damage, and each once. An enhancement applied
    // twice would give four entries and fail.
    const std::vector<std::pair<std::uint16_t, std::int32_t>> enhancement = {
        {CQVSEffectListHandler::kTypeAttackIncrease, 2}, {CQVSEffectListHandler::kTypeDamageIncrease, 2}};
    EXPECT_EQ(fromSabre(guard), enhancement) << "equipped as he was made";

    // A saved game keeps the sabre, not its effects: the restored guard
    // gets them once, as he takes it up again.
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    ASSERT_TRUE(guard.SaveToGff(file, root));
    CQVSCreature restored;
    ASSERT_EQ(restored.LoadInstance(file, root, 1), 1);
    // The helper looks up the restored guard's own sabre, so the match does not depend on both
    // sabres having the same id.
    EXPECT_EQ(fromSabre(restored), enhancement);
    // The total catches what the helper cannot see: an effect that came back from the save under
    // another creator would raise the count.
    EXPECT_EQ(restored.GetEffectCount(), guard.GetEffectCount());

    ASSERT_EQ(guard.UnequipItem(sabre), 1);
    // The helper would return an empty list for an empty hand whatever effects remained, so this
    // loop looks for the sabre's id itself. The pointer still serves, since unequipping does not
    // destroy the item.
    for (std::int32_t index = 0; index < guard.GetEffectCount(); ++index) {
        EXPECT_NE(guard.GetEffect(index)->creatorId, sabre->GetId());
    }
    // Taking the sabre up again restores exactly the two effects, so putting it down and picking
    // it up does not add up.
    ASSERT_EQ(guard.EquipItem(CQVInventory::kSlotRightHand, sabre, 1, 0, 0), 1);
    EXPECT_EQ(fromSabre(guard), enhancement);
}

} // namespace
