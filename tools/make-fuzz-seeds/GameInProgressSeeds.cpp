// Seeds of the game in progress's fuzz target: a faction file with a child
// faction and changed reputations, a party inventory of two items and a
// journal of two quests, the quest set to its second state.
#include "FuzzSeeds.h"
#include "WorldFuzzFiles.h"
#include "datatools/GffBuilder.h"
#include "datatools/ItemBuilder.h"
#include "datatools/JournalBuilder.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

// Joins three files behind one leading byte. The two seeds differ in that byte alone.
std::vector<std::string> GameInProgressSeeds()
{
    GffStruct factions;
    // The three factions show three forms of parent: the player's has no parent field, the hostile
    // one has all bits set, and the river one names 1, the hostile faction's place in the list.
    GffStruct player{0, {GffField::Text("FactionName", "player"), GffField::UInt16("FactionGlobal", 1)}};
    GffStruct hostile{1, {GffField::Text("FactionName", "hostile_1"), GffField::UInt32("FactionParentID", 0xFFFFFFFF)}};
    GffStruct river{2, {GffField::Text("FactionName", "river_wardens"), GffField::UInt32("FactionParentID", 1)}};
    // Writes one reputation between two factions, given by their places in the list: (0, 2, 80) is
    // the player's and the river faction's. A value of 0 is written out like the others, so it
    // differs from a missing record.
    const auto reputation = [](std::uint32_t a, std::uint32_t b, std::uint32_t value) {
        return GffStruct{0, {GffField::UInt32("FactionID1", a), GffField::UInt32("FactionID2", b),
                             GffField::UInt32("FactionRep", value)}};
    };
    factions.fields = {GffField::List("FactionList", {player, hostile, river}),
                       GffField::List("RepList", {reputation(0, 2, 80), reputation(2, 1, 5), reputation(1, 0, 0)})};

    DataTools::ItemTemplate lamp;
    lamp.baseItem = 1;
    lamp.tag = "fz_lamp";
    lamp.name = "Brass Lamp";
    // The rope sets a stack of three and no name, while the lamp sets a name and no stack size, so
    // each leaves a different field at its default.
    DataTools::ItemTemplate rope;
    rope.baseItem = 0;
    rope.tag = "fz_rope";
    rope.stackSize = 3;
    GffStruct inventory;
    inventory.fields = {GffField::List(
        "ItemList", {DataTools::ItemTemplateStruct(lamp), DataTools::ItemTemplateStruct(rope)})};

    DataTools::JournalQuest quest;
    quest.tag = "fz_quest";
    quest.name = "The Drowned Bell";
    quest.priority = 1;
    quest.xp = 200;
    // The states are known by their numbers, 10 and 20, and not by their places in the list, so
    // the numbers may have gaps.
    quest.states = {{10, "Find the bell.", 0.5f, 0}, {20, "The bell rings again.", 1.0f, 1}};
    DataTools::JournalQuest other;
    other.tag = "fz_other";
    other.name = "Salt Roads";
    other.states = {{1, "Walk the salt roads.", 0.0f, 0}};

    using WorldFuzzFiles::Part;
    const std::string files = Part(DataTools::BuildGff("FAC ", factions)) + Part(DataTools::BuildGff("INV ", inventory)) +
                              Part(DataTools::BuildJournal({quest, other}));
    // The leading byte is a state number of the quest: 0x14 is 20, its second state, and 0x0a is
    // 10, its first. If the numbers above change, these bytes must change with them.
    return {std::string(1, '\x14') + files, std::string(1, '\x0a') + files};
}

} // namespace

ZEL_FUZZ_SEEDS("game_in_progress", GameInProgressSeeds);
