// The player's watch of a character sheet and the inventory panel: which
// groups of figures a page reports against the snapshot last sent, and when
// the sent inventory is forgotten.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "net/CNetLayer.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/combat/ItemFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

// Checks which groups of character sheet figures are reported as changed and how they reach the
// client. A watch holds the creature, the page and a snapshot of the figures last sent;
// ComputeSheetChanges compares the live creature with it and returns one bit per group. The first
// tests call that comparison directly, the next runs server ticks and reads the records sent, and
// the last drives the watch and the inventory panel by client records.
class SheetWatchTest : public ItemFixture {
protected:
    // Forty skills, eight beyond what the change bits can flag.
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::TwoDATable& skills = set.tables["skills"].table;
        // A copy, not a reference, because push_back may move the rows to new memory while the
        // loop still needs this one.
        const DataTools::TwoDARow first = skills.rows.front();
        while (skills.rows.size() < kSkills) {
            DataTools::TwoDARow row = first;
            row.label = std::to_string(skills.rows.size());
            skills.rows.push_back(row);
        }
    }

    // Points the player's watch at the creature and returns the groups due for sending. Nothing is
    // sent on this path, so tests that need a snapshot of sent figures fill it in themselves.
    std::uint32_t Changes(std::uint8_t page, ObjectId creature)
    {
        CharacterSheetWatch& watch = Player().sheetWatch;
        CQVSPlayer::SetSheetWatchTarget(watch, creature);
        watch.page = page;
        return CQVSPlayer::ComputeSheetChanges(watch, Player());
    }

    static constexpr std::size_t kSkills = 40;
};

TEST_F(SheetWatchTest, ANewTargetReportsItsFiguresAndAGoneOneOrNoPageNothing)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& stranger = Make<CQVSCreature>(2.0f);
    EXPECT_EQ(Changes(CharacterSheetWatch::kMainPage, hero.GetId()), 0x3Fu);
    // The six low bits are the same as for the own creature; 0x400 is added for the armour class,
    // which goes out for another creature's sheet.
    EXPECT_EQ(Changes(CharacterSheetWatch::kMainPage, stranger.GetId()), 0x43Fu) << "another object is controlled";
    EXPECT_EQ(Changes(CharacterSheetWatch::kNoPage, stranger.GetId()), 0u);
    EXPECT_EQ(Changes(7, stranger.GetId()), 0u);

    ObjectId gone = kInvalidObjectId;
    {
        // The id belonged to a real creature, but the object is gone at the end of the block, so
        // the watch points at something that can no longer be found.
        CQVSCreature destroyed;
        gone = destroyed.GetId();
    }
    for (const std::uint8_t page : {0, 1, 2}) {
        // The cast makes the page print as a number, since a std::uint8_t would be printed as a
        // character.
        EXPECT_EQ(Changes(page, gone), 0u) << static_cast<int>(page);
    }
}

TEST_F(SheetWatchTest, TheSnapshotStaysForItsCreatureAndTheSkillBitsStopAtThirtyTwo)
{
    CQVSCreature& hero = Hero();
    CharacterSheetWatch& watch = Player().sheetWatch;
    EXPECT_EQ(Changes(CharacterSheetWatch::kSkillsPage, hero.GetId()), 128u);
    EXPECT_EQ(watch.snapshot->skillChangeBits, 0xFFFFFFFFu) << "40 skills, 32 bits";
    // The address is kept to show that choosing the same creature again does not replace the
    // snapshot, which would make all figures look unsent.
    const CharacterSheetSnapshot* const kept = watch.snapshot.get();
    CQVSPlayer::SetSheetWatchTarget(watch, hero.GetId());
    EXPECT_EQ(watch.snapshot.get(), kept);

    // Sent figures match: nothing to send until a rank changes.
    for (std::size_t skill = 0; skill < kSkills; ++skill) {
        watch.snapshot->skillRanks[skill] = static_cast<std::uint8_t>(
            hero.GetStatistics().GetSkillRank(static_cast<std::uint8_t>(skill), nullptr, 0));
    }
    EXPECT_EQ(CQVSPlayer::ComputeSheetChanges(watch, Player()), 0u);
    hero.GetStatistics().SetSkillRank(3, 4);
    EXPECT_EQ(CQVSPlayer::ComputeSheetChanges(watch, Player()), 128u);
    // Only skill 3 is flagged, 1 << 3 = 8, so the bits are worked out anew and not added to the 32
    // set by the first comparison.
    EXPECT_EQ(watch.snapshot->skillChangeBits, 1u << 3);

    CQVSCreature& stranger = Make<CQVSCreature>(2.0f);
    CQVSPlayer::SetSheetWatchTarget(watch, stranger.GetId());
    EXPECT_NE(watch.snapshot->skillRanks[3], 4) << "a new creature starts from a fresh snapshot";
}

TEST_F(SheetWatchTest, TheFeatsPageReportsOnlyToAPlayerWatchingAnotherCreature)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& stranger = Make<CQVSCreature>(2.0f);
    stranger.GetStatistics().FeatList = {4, 9, 12};
    CharacterSheetWatch& watch = Player().sheetWatch;
    EXPECT_EQ(Changes(CharacterSheetWatch::kFeatsPage, stranger.GetId()), 512u);
    // The snapshot is made to look as if this creature's feats had been sent.
    watch.snapshot->creature = stranger.GetId();
    watch.snapshot->featList = {12, 4, 9};
    EXPECT_EQ(CQVSPlayer::ComputeSheetChanges(watch, Player()), 0u) << "the same feats in another order";
    // Still three feats, with 7 in place of 9, so comparing the lengths alone would miss the
    // change.
    watch.snapshot->featList = {12, 4, 7};
    EXPECT_EQ(CQVSPlayer::ComputeSheetChanges(watch, Player()), 512u);
    hero.GetStatistics().FeatList = {1};
    EXPECT_EQ(Changes(CharacterSheetWatch::kFeatsPage, hero.GetId()), 0u) << "the player's own creature";
    Player().SetControlledCreature(kInvalidObjectId);
    EXPECT_EQ(Changes(CharacterSheetWatch::kFeatsPage, stranger.GetId()), 0u) << "nothing controlled";
    // The area is an existing object with a valid id but not a creature, so looking up the
    // controlled object has to give null, with the same result as controlling nothing.
    Player().SetControlledCreature(m_area->GetId());
    EXPECT_EQ(CQVSPlayer::GetControlledObject(Player()), nullptr) << "an area is never controlled";
    EXPECT_EQ(Changes(CharacterSheetWatch::kFeatsPage, stranger.GetId()), 0u);
}

// The sheet records of the update passes the tick sent the player since the
// last call, each body read by the test.
template <typename Read>
std::size_t ReadSheetUpdates(CapturingClient& client, Read read)
{
    std::size_t count = 0;
    for (const auto& message : client.Take(CQVSMessage::kMajorGameObject)) {
        if (message.minor != CQVSMessage::kGameObjectUpdate) {
            continue;
        }
        // The pass's first records bring the controlled creature itself.
        const std::vector<std::uint8_t> head{'G', 'S'};
        // Looks for the two letters that open a sheet record behind the records of the creature
        // itself. An update without them carries no sheet and is not counted.
        const auto at = std::search(message.body.begin(), message.body.end(), head.begin(), head.end());
        if (at == message.body.end()) {
            continue;
        }
        ++count;
        BodyReader body(message);
        // Reads up to and past the two letters instead of cutting the body, so the reader's
        // position still refers to the whole message and can be compared with its size below.
        body->ReadBytes(static_cast<std::uint32_t>(at - message.body.begin()) + 2);
        read(*body);
        EXPECT_EQ(body->GetReadPosition(), body->GetReadSize()) << "the record ends the pass";
    }
    return count;
}

TEST_F(SheetWatchTest, EachUpdatePassSendsTheWatchedSheetsChangedGroupsOnce)
{
    CQVSCreature& hero = Hero();
    CQVSCreatureStatistics& statistics = hero.GetStatistics();
    Player().playerState = 2;
    Core().gameState = CServerAppCore::kModuleRunning;
    CharacterSheetWatch& watch = Player().sheetWatch;
    CQVSPlayer::SetSheetWatchTarget(watch, hero.GetId());
    watch.page = CharacterSheetWatch::kMainPage;
    // Moves the clock on by 200,000 microseconds, a fifth of a second, and runs one tick. The
    // counts below rely on one such step bringing one update pass.
    const auto pass = [this] {
        AdvanceMicroseconds(200000);
        Core().RunTick();
    };

    pass();
    EXPECT_EQ(ReadSheetUpdates(m_client,
                               [&](CQVMessage& body) {
                                   // The record names the creature by its id in the client's form,
                                   // not by the server's own id.
                                   EXPECT_EQ(body.ReadUInt64(), ServerToClientObjectId(hero.GetId()));
                                   EXPECT_EQ(body.ReadUInt32(32), 0x3Fu);
                                   EXPECT_EQ(body.ReadUInt8(8), statistics.GetStrength());
                                   body.ReadBytes(5 + 6);
                                   EXPECT_EQ(body.ReadInt8(8), static_cast<std::int8_t>(statistics.Str));
                                   body.ReadBytes(5 + 1 + 3);
                                   EXPECT_EQ(body.ReadUInt32(32), statistics.Experience);
                                   EXPECT_EQ(body.ReadUInt8(8), statistics.GetBaseAttackBonus());
                                   EXPECT_FALSE(body.ReadBool());
                               }),
              1u);
    // The first pass stored what it sent in the snapshot, so with no change in between there must
    // be no record at all.
    pass();
    EXPECT_EQ(ReadSheetUpdates(m_client, [](CQVMessage&) {}), 0u) << "nothing changed since";

    // Only what changes goes: the experience, then the combat record,
    // whose off hand is empty.
    statistics.Experience = 1250;
    pass();
    EXPECT_EQ(ReadSheetUpdates(m_client,
                               [](CQVMessage& body) {
                                   body.ReadUInt64();
                                   // The group bits come ahead of the figures and tell the client
                                   // which ones follow; with 16 alone, the experience is the whole
                                   // rest of the record.
                                   EXPECT_EQ(body.ReadUInt32(32), 16u);
                                   EXPECT_EQ(body.ReadUInt32(32), 1250u);
                               }),
              1u);
    // The creature had no combat record before. The modifier is moved into it, so the local
    // pointer is empty afterwards.
    statistics.CombatInfo = std::make_unique<CQVCombatInfoData>();
    statistics.CombatInfo->numAttacks = 2;
    auto bonus = std::make_unique<CQVCombatModifierData>();
    bonus->modifier = 3;
    bonus->versusGoodEvil = 2;
    statistics.CombatInfo->AddAttackModifier(std::move(bonus));
    pass();
    EXPECT_EQ(ReadSheetUpdates(m_client,
                               [](CQVMessage& body) {
                                   body.ReadUInt64();
                                   EXPECT_EQ(body.ReadUInt32(32), 64u);
                                   EXPECT_EQ(body.ReadUInt8(8), 2u);
                                   body.ReadBytes(9);
                                   EXPECT_FALSE(body.ReadBool()) << "no off-hand fields follow";
                                   // The number of attack modifiers comes first, here the one
                                   // added above with its modifier of 3.
                                   EXPECT_EQ(body.ReadUInt8(8), 1u);
                                   EXPECT_EQ(body.ReadInt8(8), 3);
                                   body.ReadUInt8(8);
                                   // An optional value has a flag before it. The race flag is
                                   // false and nothing follows it; the next flag is true and is
                                   // followed by the 2 set above.
                                   EXPECT_FALSE(body.ReadBool()) << "any race";
                                   EXPECT_TRUE(body.ReadBool());
                                   EXPECT_EQ(body.ReadUInt8(8), 2u);
                                   EXPECT_EQ(body.ReadUInt8(8), 0u) << "no damage modifiers";
                               }),
              1u);

    // The skills page flags the first 32 of its 40 skills, each with its
    // rank and whether it can be used; then only a rank that changes.
    watch.page = CharacterSheetWatch::kSkillsPage;
    pass();
    EXPECT_EQ(ReadSheetUpdates(m_client,
                               [&](CQVMessage& body) {
                                   body.ReadUInt64();
                                   EXPECT_EQ(body.ReadUInt32(32), 128u);
                                   EXPECT_EQ(body.ReadUInt32(32), 0xFFFFFFFFu);
                                   EXPECT_EQ(body.ReadInt8(8), statistics.GetSkillRank(0, nullptr, 0));
                                   EXPECT_EQ(body.ReadBool(), statistics.CanUseSkill(0));
                                   // The first skill was read field by field. The other 31 take
                                   // five bytes each, 155 in all, and the check at the end of the
                                   // record fails if any are left over.
                                   body.ReadBytes(31 * 5);
                               }),
              1u);
    statistics.SetSkillRank(3, 4);
    pass();
    EXPECT_EQ(ReadSheetUpdates(m_client,
                               [](CQVMessage& body) {
                                   body.ReadUInt64();
                                   EXPECT_EQ(body.ReadUInt32(32), 128u);
                                   // The entry that follows has no skill number of its own; the
                                   // bit alone tells that the rank of 4 belongs to skill 3.
                                   EXPECT_EQ(body.ReadUInt32(32), 1u << 3);
                                   EXPECT_EQ(body.ReadInt8(8), 4);
                                   body.ReadBool();
                               }),
              1u);

    // Another creature's sheet carries its armour class and its feats.
    CQVSCreature& stranger = Make<CQVSCreature>(2.0f);
    stranger.GetStatistics().FeatList = {4, 9};
    CQVSPlayer::SetSheetWatchTarget(watch, stranger.GetId());
    watch.page = CharacterSheetWatch::kMainPage;
    pass();
    EXPECT_EQ(ReadSheetUpdates(m_client,
                               [&](CQVMessage& body) {
                                   EXPECT_EQ(body.ReadUInt64(), ServerToClientObjectId(stranger.GetId()));
                                   EXPECT_EQ(body.ReadUInt32(32), 0x43Fu);
                                   // Skips what the first pass read piece by piece: 1 + 11 + 1 + 9
                                   // = 22 bytes up to the experience, 4 for the experience and 1
                                   // for the base attack bonus. After the flag comes the armour
                                   // class, which the own creature's record did not have.
                                   body.ReadBytes(19 + 3 + 4 + 1);
                                   body.ReadBool();
                                   EXPECT_EQ(body.ReadInt16(16), stranger.ComputeArmorClass());
                               }),
              1u);
    watch.page = CharacterSheetWatch::kFeatsPage;
    pass();
    EXPECT_EQ(ReadSheetUpdates(m_client,
                               [](CQVMessage& body) {
                                   body.ReadUInt64();
                                   EXPECT_EQ(body.ReadUInt32(32), 512u);
                                   // The length of the feat list, then its two feats, then the
                                   // length of a second list, which is empty.
                                   EXPECT_EQ(body.ReadUInt16(16), 2u);
                                   EXPECT_EQ(body.ReadUInt16(16), 4u);
                                   EXPECT_EQ(body.ReadUInt16(16), 9u);
                                   EXPECT_EQ(body.ReadUInt16(16), 0u) << "no second list";
                               }),
              1u);
    pass();
    EXPECT_EQ(ReadSheetUpdates(m_client, [](CQVMessage&) {}), 0u);
    // Takes back the running state set at the start, so the fixture is taken down with no module
    // running.
    Core().gameState = CServerAppCore::kNoModule;
}

TEST_F(SheetWatchTest, TheClientsRecordsSelectTheSheetOfItsOwnCreatureAndOpenThePanel)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& stranger = Make<CQVSCreature>(2.0f);
    // Builds a client record from the letter p, the family, the select number and the body, and
    // hands it to the server under the player's id, so the normal message path is tested.
    const auto send = [this](std::uint8_t major, std::vector<std::uint8_t> body) {
        std::vector<std::uint8_t> record{'p', major, CQVSMessage::kGuiSelect};
        record.insert(record.end(), body.begin(), body.end());
        m_server->HandleMessage(Player().GetPlayerId(), record.data(), static_cast<std::uint32_t>(record.size()), 0);
    };
    const auto select = [&send](std::uint8_t page, ObjectId creature, std::size_t idBytes = 8) {
        std::vector<std::uint8_t> body{page};
        const std::uint64_t clientId = ServerToClientObjectId(creature);
        for (std::size_t byte = 0; byte < idBytes; ++byte) {
            // The id goes out lowest byte first: byte 0 is the id unshifted, byte 7 is shifted by
            // 56. A smaller idBytes leaves off the top bytes and makes a record that is too short.
            body.push_back(static_cast<std::uint8_t>(clientId >> (8 * byte)));
        }
        send(CQVSMessage::kMajorGuiCharacterSheet, body);
    };
    CharacterSheetWatch& watch = Player().sheetWatch;

    select(CharacterSheetWatch::kMainPage, hero.GetId());
    EXPECT_EQ(watch.watchedCreature, hero.GetId());
    EXPECT_EQ(watch.page, CharacterSheetWatch::kMainPage);
    EXPECT_EQ(hero.characterSheetViewers, 1);
    EXPECT_EQ(CQVSPlayer::ComputeSheetChanges(watch, Player()), 0x3Fu);

    // Seven of the eight id bytes are sent. The page would change to the skills if the server
    // acted before it had the whole record.
    select(CharacterSheetWatch::kSkillsPage, hero.GetId(), 7);
    EXPECT_EQ(watch.page, CharacterSheetWatch::kMainPage) << "a short record changes nothing";

    // Drops earlier messages of this family, so that the one found below is the answer to the
    // refused choice.
    m_client.Take(CQVSMessage::kMajorGuiCharacterSheet);
    select(CharacterSheetWatch::kMainPage, stranger.GetId());
    EXPECT_EQ(watch.watchedCreature, kInvalidObjectId) << "only the player's own creature";
    const auto refused = m_client.Take(CQVSMessage::kMajorGuiCharacterSheet);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].minor, 2);
    EXPECT_EQ(refused[0].body.size(), 8u) << "the stranger's id";
    EXPECT_EQ(watch.page, CharacterSheetWatch::kNoPage);
    // The refused choice also ends the watch on the player's own creature, so its count of viewers
    // goes back from 1 to 0.
    EXPECT_EQ(hero.characterSheetViewers, 0);
    EXPECT_EQ(stranger.characterSheetViewers, 0);

    CQVSLastUpdateItems& sent = Player().GetLastUpdateItems();
    send(CQVSMessage::kMajorGuiInventory, {1});
    EXPECT_EQ(Player().GetInventoryFlag(), 1);
    // One entry in the sent inventory gives the closing of the panel something to forget. The
    // malformed record must not close it; the proper one clears the list.
    sent.AddEntry(0x10, CQVSLastUpdateItems::kInventoryList, 1, 1);
    send(CQVSMessage::kMajorGuiInventory, {0, 0});
    EXPECT_EQ(Player().GetInventoryFlag(), 1) << "unread bytes make the record malformed";
    send(CQVSMessage::kMajorGuiInventory, {0});
    EXPECT_EQ(Player().GetInventoryFlag(), 0);
    EXPECT_EQ(sent.GetCount(CQVSLastUpdateItems::kInventoryList), 0u);

    // Without the player privilege the connection's game records are not
    // read.
    send(CQVSMessage::kMajorGuiInventory, {1});
    ASSERT_EQ(Player().GetInventoryFlag(), 1);
    Core().GetNetLayer()->GetPlayerStatus()->playerFlag = 0;
    send(CQVSMessage::kMajorGuiInventory, {0});
    EXPECT_EQ(Player().GetInventoryFlag(), 1);
    // The privilege is given back, so the rest of the fixture meets the connection as it was set
    // up.
    Core().GetNetLayer()->GetPlayerStatus()->playerFlag = 1;
}

} // namespace
