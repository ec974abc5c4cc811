// The inventory screens' records as the client reads them: the server's
// equipment and item list records of an update pass and its character
// sheet, read to their last byte into listed items and statistics, and the
// records only the client knows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ClientItemsFixture.h"
#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "client/CQVCMessage.h"
#include "server/app/CQVSLastUpdate.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CharacterSheetWatch.h"
#include "server/combat/CQVItemRepository.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "support/MessageBytes.h"

using namespace Zel::Test;

namespace {

// Every test here works on both ends at once: the server's player, creature and items come from
// the base fixture and Owner(), the records are written into a byte string, and m_message reads
// that string into the client's table. Expected values are taken from the server objects, so a
// change of layout on one side alone shows up as a mismatch or as bytes left over.
class ClientPlayerListsTest : public ClientItemsFixture {
protected:
    void SetUp() override
    {
        // The flag is set after the base set-up, on the player the base fixture supplies.
        ClientItemsFixture::SetUp();
        Player().SetInventoryFlag(1);
    }

    // Every 'G' record of the body, as the update stream hands them over
    // after their letter; false when any failed.
    bool ReadRecords(const std::string& body)
    {
        // The letter is taken here, so HandlePlayerLists starts at the byte after it. With nothing
        // to read the loop does not run and the result is true; a caller that counts on records
        // has to make sure the body holds some.
        Read(body);
        bool all = true;
        while (m_message->HasUnreadData()) {
            EXPECT_EQ(m_message->ReadUInt8(8), 'G');
            // The call stands left of the && so that it runs even after an earlier failure. Turned
            // round, the first false would skip the later records and their bytes would be taken
            // for letters.
            all = m_message->HandlePlayerLists() && all;
        }
        return all;
    }

    // Writes one update pass for the player as it stands at the moment of the call, so a test
    // changes the server's objects first and calls this afterwards.
    std::string Pass()
    {
        return WrittenBody(Player().GetPlayerId(), [&](CQVSMessage& m) { m.WritePlayerRecords(Player()); });
    }

    // The creature the inventory shows, controlled by the player; its items
    // are its own.
    CQVSCreature& Owner()
    {
        // Made at the first call and handed to the player as his creature; later calls, also those
        // through Bag(), return the same one.
        if (m_owner == nullptr) {
            m_owner = &Make<CQVSCreature>(1.0f);
            Player().SetControlledCreature(m_owner->GetId());
        }
        return *m_owner;
    }
    CQVItemRepository& Bag() { return Owner().GetItemRepository(1); }

    // Null until Owner() is first called.
    CQVSCreature* m_owner = nullptr;
};

TEST_F(ClientPlayerListsTest, TheServersInventoryRecordsAreReadIntoListedItems)
{
    // One item for the hand and two for the list. The stacks of 2 and 5 differ so that a value
    // read into the wrong item shows.
    CQVSItem* const flare = NewItem(kGrenade, 2);
    CQVSItem* const coat = NewItem(kArmour);
    CQVSItem* const kit = NewItem(kMedpack, 5);
    Owner().GetInventory().SetEquippedItem(CQVInventory::kSlotRightHand, *flare);
    Bag().InsertItemAt(coat, 0);
    Bag().InsertItemAt(kit, 1);
    // The client knows the creature by the translated id, so the records, which the server writes
    // for its own creature, find this one.
    CQVCCreature& hero = ClientCreature(CClientExoApp::ServerToClientObjectId(Owner().GetId()));
    m_app->SetPlayerCreatureId(hero.GetId());
    // The client's hero holds another item in the right hand: the slot's
    // new item takes its place.
    CQVCItem& old = *CQVCMessage::BuildClientItem(kGrenade, 1, 'M');
    // The slot is asked for by id below, so the old item has an id of its own: had the pass left
    // it in the hand, the slot would answer 0x80000300 and not the flare's id.
    old.SetObjectId(0x80000300u);
    ASSERT_TRUE(old.AddToObjectTable(*m_app->GetObjectTable()));
    hero.SetEquippedItem(CQVInventory::kSlotRightHand, &old);

    ASSERT_TRUE(ReadRecords(Pass()));
    EXPECT_TRUE(ReadToEnd());
    // The items are held and not lying about, hence no area, and the stacks must be the server's.
    for (const CQVSItem* sent : {flare, coat, kit}) {
        const CQVCItem* const item = ClientItem(*sent);
        ASSERT_NE(item, nullptr) << sent->baseItem;
        EXPECT_EQ(item->GetArea(), nullptr);
        EXPECT_EQ(item->GetStackSize(), static_cast<std::uint32_t>(sent->stackSize));
    }
    EXPECT_EQ(ClientItem(*flare)->GetEquipmentSlot(), CQVInventory::kSlotRightHand);
    // An equipped item gets no place in the list.
    EXPECT_EQ(ClientItem(*flare)->GetSlotIndex(), CQVCItem::kNoSlot);
    EXPECT_EQ(hero.GetEquippedItemId(CQVInventory::kSlotRightHand), ClientItem(*flare)->GetId());

    // A changed stack, a removed item and an emptied slot.
    kit->stackSize = 3;
    // Several changes are made before the next pass, so one body carries them all.
    Owner().GetInventory().RemoveItem(flare);
    Bag().ExtractItem(coat);
    m_made.push_back(coat->GetId());
    ASSERT_TRUE(ReadRecords(Pass()));
    EXPECT_TRUE(ReadToEnd());
    EXPECT_EQ(ClientItem(*kit)->GetStackSize(), 3u);
    // The server computes its figure at the new stack of 3, so the client's cost must fit that
    // stack and not the first one.
    EXPECT_EQ(ClientItem(*kit)->GetCost(), kit->ComputeCost());
    EXPECT_NE(ClientItem(*coat), nullptr) << "a removal from the list leaves the item";
    EXPECT_EQ(hero.GetEquippedItemId(CQVInventory::kSlotRightHand), ClientItem(*flare)->GetId())
        << "an emptied slot waits for the appearance record";

    // An open container's list: its items come listed.
    CQVSItem* const satchel = NewItem(kSatchel);
    // Neither the satchel nor its content goes into the bag: the player having the satchel open is
    // what brings its list into the pass.
    CQVSItem* const inside = NewItem(kGrenade);
    satchel->GetContainer()->InsertItemAt(inside, 0);
    Player().openInventoryId = satchel->GetId();
    ASSERT_TRUE(ReadRecords(Pass()));
    Player().openInventoryId = kInvalidObjectId;
    EXPECT_TRUE(ReadToEnd());
    ASSERT_NE(ClientItem(*inside), nullptr);
    EXPECT_TRUE(ClientItem(*inside)->IsContainerListed());
    // The mark belongs to the container's items; the kit from the creature's own list stays
    // without it.
    EXPECT_FALSE(ClientItem(*kit)->IsContainerListed());
}

TEST_F(ClientPlayerListsTest, TheCharacterSheetIsReadWholeIntoTheStatistics)
{
    CQVSCreature& sheetOf = Hero();
    CQVSCreatureStatistics& statistics = sheetOf.GetStatistics();
    // The two lists share no feat, so a mix-up between them would show.
    statistics.FeatList = {2, 5};
    statistics.BonusFeatList = {9};
    auto info = std::make_unique<CQVCombatInfoData>();
    info->numAttacks = 2;
    // The values below zero, here and in the off hand, check that the sign survives the trip.
    info->onHandAttackMod = -1;
    info->offHandWeaponEq = 1;
    info->offHandAttackMod = -4;
    info->offHandCritMult = 3;
    auto attack = std::make_unique<CQVCombatModifierData>();
    attack->modifier = 2;
    attack->weaponWield = 1;
    attack->versusRace = 0;
    info->AddAttackModifier(std::move(attack));
    auto damage = std::make_unique<CQVCombatModifierData>();
    damage->modifier = 3;
    damage->modifierType = 4;
    damage->versusGoodEvil = 2;
    info->AddDamageModifier(std::move(damage));
    statistics.CombatInfo = std::move(info);
    CQVSPlayer::SetSheetWatchTarget(Player().sheetWatch, sheetOf.GetId());
    Player().sheetWatch.snapshot = std::make_unique<CharacterSheetSnapshot>();
    // Bits 0 and 1 mark skills 0 and 1 as changed; these are the two skills compared further down.
    Player().sheetWatch.snapshot->skillChangeBits = 0x3;
    // The mask 0x7FF sets bits 0 to 10, so that the sheet goes out whole.
    const std::string sheet =
        WrittenBody(Player().GetPlayerId(), [&](CQVSMessage& m) { m.WriteCombatSheet(Player(), 0x7FF); });
    // An empty body would let ReadRecords return true without having read a thing.
    ASSERT_FALSE(sheet.empty());

    // For a creature the client lacks the sheet is read and applies nothing.
    ASSERT_FALSE(ReadRecords(sheet));
    // Refused, yet consumed: bytes left behind would be taken for the next record's letter.
    EXPECT_TRUE(ReadToEnd());

    CQVCCreature& creature = ClientCreature(CClientExoApp::ServerToClientObjectId(sheetOf.GetId()));
    CQVCCreatureStats& stats = creature.GetStats();
    // Feat 7 is not on the sheet. Reading must end with {2, 5}; a reader that appended would give
    // {7, 2, 5}.
    stats.FeatList = {7};
    ASSERT_TRUE(ReadRecords(sheet));
    EXPECT_TRUE(ReadToEnd());
    const CharacterSheetFigures figures = CharacterSheetFigures::Of(sheetOf, true);
    EXPECT_EQ(stats.AdjustedStr, figures.effectiveAbilities[0]);
    EXPECT_EQ(stats.Cha, figures.baseAbilities[5]);
    EXPECT_EQ(stats.DexterityArmourCut, figures.dexterityArmourCut);
    // The client keeps the saves in one signed byte and the armour class in 16 bits, so the
    // server's figures are narrowed the same way before they are compared.
    EXPECT_EQ(stats.Fortitude, static_cast<std::int8_t>(figures.fortitude));
    EXPECT_EQ(stats.Reflex, static_cast<std::int8_t>(figures.reflex));
    EXPECT_EQ(stats.Experience, static_cast<std::uint32_t>(figures.experience));
    EXPECT_EQ(stats.BaseAttackBonus, figures.baseAttackBonus);
    EXPECT_EQ(stats.ArmorClass, static_cast<std::int16_t>(figures.armourClass));
    EXPECT_EQ(stats.FeatList, (std::vector<std::uint16_t>{2, 5})) << "the sheet's lists replace the old";
    EXPECT_EQ(stats.BonusFeatList, (std::vector<std::uint16_t>{9}));
    const CQVCombatInfoData& got = *stats.CombatInfo;
    EXPECT_EQ(got.numAttacks, 2);
    EXPECT_EQ(got.onHandAttackMod, -1);
    EXPECT_EQ(got.offHandWeaponEq, 1);
    EXPECT_EQ(got.offHandAttackMod, -4);
    EXPECT_EQ(got.offHandCritMult, 3);
    ASSERT_EQ(got.GetAttackModifiers().size(), 1u);
    // Compared through the pointers, since the two sides hold separate objects whose contents must
    // agree.
    EXPECT_EQ(*got.GetAttackModifiers()[0], *statistics.CombatInfo->GetAttackModifiers()[0]);
    ASSERT_EQ(got.GetDamageModifiers().size(), 1u);
    EXPECT_EQ(*got.GetDamageModifiers()[0], *statistics.CombatInfo->GetDamageModifiers()[0]);
    for (std::uint32_t skill = 0; skill < 2 && skill < stats.BaseSkillRanks.size(); ++skill) {
        EXPECT_EQ(stats.BaseSkillRanks[skill],
                  static_cast<std::uint8_t>(statistics.GetSkillRank(static_cast<std::uint8_t>(skill), nullptr, 0)));
        // The client's rank is above 0 exactly where the server lets the creature use the skill.
        EXPECT_EQ(stats.SkillRanks[skill] > 0, statistics.CanUseSkill(skill)) << skill;
    }

    // Cut anywhere, the sheet fails.
    for (std::size_t length = 2; length < sheet.size(); length += 7) {
        EXPECT_FALSE(ReadRecords(sheet.substr(0, length))) << length;
    }
}

TEST_F(ClientPlayerListsTest, ItemUsesSetTheStackOrTheSlotByTheProperty)
{
    // The kit starts with a stack of 5 and two use properties, index 0 and index 1. The client
    // must have the item before a use record can change it, so its add record is read first.
    CQVSItem* const kit = NewItem(kMedpack, 5);
    CQVItemPropertyEntry fromStack = UseProperty(1);
    CQVItemPropertyEntry charged = UseProperty(3);
    kit->useProperties = {fromStack, charged};
    Read(AddTail(*kit));
    ASSERT_TRUE(m_message->AddItem(CQVCMessage::kItemIntoList));
    CQVCItem* const item = ClientItem(*kit);

    // What the item must show after the row's record. The rows build on each other: the second
    // keeps the stack of 4 left by the first, the third the 7 in the slot left by the second.
    struct Case {
        std::uint8_t property;
        std::uint16_t value;
        std::uint32_t stack;
        std::uint8_t slotOne;
    };
    const Case cases[] = {
        {0, 4, 4, 0},  // paid from the stack
        {1, 7, 4, 7},  // the slot of a property paid otherwise
        {9, 2, 2, 7},  // no such property: the stack
    };
    for (const Case& c : cases) {
        // The byte after the letters is the number of entries, here one; the entry ends with the
        // property's index and a 16-bit value.
        ASSERT_TRUE(ReadRecords("GQ" + U8(1) + U8(0) + U8(0) + Id(kit->GetId()) + U8(c.property) + U16(c.value)));
        EXPECT_EQ(item->GetStackSize(), c.stack) << int{c.property};
        EXPECT_EQ(item->GetUpgradeSlot(1), c.slotOne) << int{c.property};
    }
    // Two entries, the second cut short: nothing changes.
    EXPECT_FALSE(ReadRecords("GQ" + U8(2) + U8(0) + U8(0) + Id(kit->GetId()) + U8(0) + U16(9) + U8(0)));
    // The first entry is complete and carries 9. A stack of 9 here would mean that it was applied
    // before the second had been read.
    EXPECT_EQ(item->GetStackSize(), 2u);
}

TEST_F(ClientPlayerListsTest, TheClientsOwnRecordsAndBadLettersAreReadAsTheyStand)
{
    CQVSItem* const kit = NewItem(kMedpack, 5);
    Read(AddTail(*kit));
    ASSERT_TRUE(m_message->AddItem(CQVCMessage::kItemIntoList));
    CQVCItem* const item = ClientItem(*kit);

    // The bodies start at the list's letter, without the 'G', and the read position counts from
    // there.
    struct Case {
        std::string body;
        bool result;
        std::size_t read;
        const char* what;
    };
    // In the first row two letters, two grid bytes and eight bytes of id make 12. In the second,
    // two letters and a four-byte slot make 6, which leaves the "X" unread.
    const Case cases[] = {
        {"CM" + U8(3) + U8(4) + Id(kit->GetId()), true, 12, "a move in the container's grid"},
        {"ID" + U32(0x10) + "X", true, 6, "an emptied slot: the slot alone"},
        {"CP" + U8(1) + "X", false, 3, "the container's page: one byte, failed"},
        {"IX" + U32(0x10), false, 2, "an equipment change of another letter"},
        {"AX", false, 2, "a list change of another letter"},
        {"Z", false, 1, "another list"},
        {"BU" + Id(kit->GetId()) + U32(8), false, 18, "cut short"},
    };
    for (const Case& c : cases) {
        // Read one at a time and not through ReadRecords, whose loop would go on into the bytes a
        // refused record leaves.
        Read(c.body);
        EXPECT_EQ(m_message->HandlePlayerLists(), c.result) << c.what;
        EXPECT_EQ(m_message->GetReadPosition(), c.read) << c.what;
    }
    // The grid place comes from the first row; none of the later rows may have moved the item or
    // changed its stack.
    EXPECT_EQ(item->GetGridX(), 3);
    EXPECT_EQ(item->GetGridY(), 4);
    EXPECT_EQ(item->GetStackSize(), 5u);
}

} // namespace
