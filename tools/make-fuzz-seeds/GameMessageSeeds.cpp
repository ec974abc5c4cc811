// Seeds of the game messages' dispatchers and of the status lines: whole
// records as each side's transport hands them over, a few of each family
// the dispatchers read, with their bodies as the other side writes them.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "datatools/ByteWriter.h"

namespace {

// Puts the three header bytes before a body: the sender's letter, the family and the minor. The
// body is taken by value, so callers move their writer in, and leaving it out gives a message of
// three bytes.
std::string Record(char kind, std::uint8_t major, std::uint8_t minor, DataTools::ByteWriter body = {})
{
    // The braces make a string of exactly these three characters, zeros included. The casts are
    // needed because a brace list does not allow the narrowing from an unsigned byte to char.
    return std::string{kind, static_cast<char>(major), static_cast<char>(minor)} + body.Take();
}

// A text is its length in 32 bits and then its bytes, with no terminator: "CAP" takes 4 + 3 = 7
// bytes, and an empty text takes 4.
void PutText(DataTools::ByteWriter& body, const std::string& text)
{
    body.PutU32(static_cast<std::uint32_t>(text.size()));
    body.PutBytes(text);
}

// A localised text written as a plain text.
void PutLocText(DataTools::ByteWriter& body, const std::string& text)
{
    // The leading zero marks the plain form, and an ordinary text follows it. An empty localised
    // text therefore takes 8 bytes, all zero.
    body.PutU32(0);
    PutText(body, text);
}

// A client id: 8 bytes.
DataTools::ByteWriter Id(std::uint32_t id)
{
    // The id fills the first 32 bits and the other 32 are zero. The writer is returned still open,
    // so a body that begins with an object's id can start from it and go on.
    DataTools::ByteWriter body;
    body.PutU32(id);
    body.PutU32(0);
    return body;
}

// A quest as the journal's batches carry it after its flags and tag.
void PutQuestFields(DataTools::ByteWriter& body, const std::string& name)
{
    // Two localised texts come first, then 34 bytes of numbers: eight of 32 bits and one of 16.
    // The tag and the flags are left to the caller, since the single-quest record is sent without
    // them.
    PutLocText(body, name);
    PutLocText(body, "The lamps are dark.");
    body.PutU32(1);
    body.PutU32(2000);
    body.PutU32(10);
    body.PutU32(1);
    body.PutU16(0);
    body.PutU32(0);
    body.PutU32(1);
    body.PutU32(0);
    body.PutU32(50);
}

// The debug dumps (33): a creature with two slots filled and one carried
// item, an item with two static properties, a placeable, an area.
void AddDebugInfoSeeds(std::vector<std::string>& seeds)
{
    // Adds one record for each of the minors 1 to 4. They all begin with an object's id, and what
    // follows depends on the kind of object.
    DataTools::ByteWriter creature = Id(0x80000012);
    PutText(creature, "WARDEN");
    PutText(creature, "tide_wardens");
    // A name field of 16 bytes without a length: ten letters and six zeros. The explicit size is
    // needed, since a string made from the bare literal would stop at the first zero and leave the
    // field short.
    creature.PutBytes(std::string("wardenchat\0\0\0\0\0\0", 16));
    creature.PutU16(7);
    creature.PutU16(12);
    creature.PutU16(10);
    creature.PutU32(2);
    // The bits of the float 3.5; floats are written through PutU32 as their bit patterns
    // throughout these records.
    creature.PutU32(0x40600000);
    PutText(creature, "QUAY");
    // 0x811 has bits 0, 4 and 11 set, and three texts follow before the count of carried items.
    // The mask and the texts have to be changed together.
    creature.PutU32(0x811);
    PutText(creature, "CAP");
    PutText(creature, "BLADE");
    PutText(creature, "SHADOW");
    creature.PutU32(1);
    PutText(creature, "ROPE");
    seeds.push_back(Record('P', 33, 1, std::move(creature)));
    DataTools::ByteWriter item = Id(0x80000031);
    PutText(item, "CHARM");
    // The count comes before the properties, which take 16 bits each: 2, then 14 and 3.
    item.PutU32(2);
    item.PutU16(14);
    item.PutU16(3);
    seeds.push_back(Record('P', 33, 2, std::move(item)));
    DataTools::ByteWriter placeable = Id(0x80000020);
    PutLocText(placeable, "Fish crate");
    PutText(placeable, "CRATE");
    for (const std::uint8_t value : {5, 9, 0, 4, 1, 2}) {
        placeable.PutU8(value);
    }
    placeable.PutBytes(std::string("fishcrate\0\0\0\0\0\0\0", 16));
    PutText(placeable, "tide_wardens");
    seeds.push_back(Record('P', 33, 3, std::move(placeable)));
    DataTools::ByteWriter area = Id(0x80000100);
    PutText(area, "QUAY");
    seeds.push_back(Record('P', 33, 4, std::move(area)));
}

// The journal family both ways ('P' from the server, 'p' from the client).
void AddItemAndJournalSeeds(std::vector<std::string>& seeds, char kind)
{
    // The client's messages are short requests, and the early return keeps the server's records
    // below out of the client's set. A kind other than 'p' gets the server's records.
    if (kind == 'p') {
        seeds.push_back(Record('p', 28, 10));
        seeds.push_back(Record('p', 28, 11));
        DataTools::ByteWriter note;
        PutText(note, "Lamp oil");
        PutText(note, "Ask at the chandlery.");
        seeds.push_back(Record('p', 28, 13, std::move(note)));
        DataTools::ByteWriter removal;
        removal.PutU32(1);
        removal.PutU32(0);
        seeds.push_back(Record('p', 28, 14, std::move(removal)));
        return;
    }
    // The third number counts the quests that follow: 1 here and 2 in the next batch. Each quest
    // then starts with its 16-bit flags and its tag.
    DataTools::ByteWriter batch;
    batch.PutU32(1);
    batch.PutU32(1);
    batch.PutU32(1);
    batch.PutU16(0x8000);
    PutText(batch, "q_lamps");
    PutQuestFields(batch, "The Lamps of Orrin Bay");
    seeds.push_back(Record('P', 28, 9, std::move(batch)));
    // The flags decide how much follows a tag. With 0x8000 above, the whole set of quest fields
    // comes; with 0x0010, a single 32-bit number, here 20; with 0x4000, nothing, so the record
    // ends at the tag.
    DataTools::ByteWriter partial;
    partial.PutU32(1);
    partial.PutU32(0);
    partial.PutU32(2);
    partial.PutU16(0x0010);
    PutText(partial, "q_lamps");
    partial.PutU32(20);
    partial.PutU16(0x4000);
    PutText(partial, "q_nets");
    seeds.push_back(Record('P', 28, 9, std::move(partial)));
    DataTools::ByteWriter entry;
    PutQuestFields(entry, "The Lamps of Orrin Bay");
    seeds.push_back(Record('P', 28, 6, std::move(entry)));
    DataTools::ByteWriter notice;
    PutLocText(notice, "The Lamps of Orrin Bay");
    notice.PutU32(1);
    notice.PutU32(0);
    seeds.push_back(Record('P', 28, 12, std::move(notice)));
    // The server's form of a note has a number before the two texts and two more after them, where
    // the client's form above has the texts alone.
    DataTools::ByteWriter note;
    note.PutU32(1);
    PutText(note, "Lamp oil");
    PutText(note, "Ask at the chandlery.");
    note.PutU32(1);
    note.PutU32(2000);
    seeds.push_back(Record('P', 28, 1, std::move(note)));
}

// Gathers what a client receives, so all the records start with 'P'. The order of the seeds
// carries no meaning, since each string is an input of its own.
std::vector<std::string> ClientDispatchSeeds()
{
    // Messages that are complete with their header, so the dispatcher is also run with an empty
    // body.
    std::vector<std::string> seeds = {
        Record('P', 1, 1), Record('P', 1, 3), Record('P', 2, 5), Record('P', 19, 1), Record('P', 27, 2),
        Record('P', 3, 8), Record('P', 3, 11),
    };
    DataTools::ByteWriter module;
    PutText(module, "zel_harbour");
    PutLocText(module, "Harbour of Vesk");
    module.PutU8(5);
    module.PutFixedText("", 16);
    module.PutFixedText("vesk_intro", 16);
    seeds.push_back(Record('P', 3, 1, std::move(module)));
    DataTools::ByteWriter time;
    time.PutU8(0x1F);
    time.PutU8(3);
    time.PutU32(45000);
    time.PutU8(6);
    time.PutU8(12);
    time.PutU8(4);
    time.PutU32(1372);
    seeds.push_back(Record('P', 3, 3, std::move(time)));
    DataTools::ByteWriter players;
    // The first byte counts the players. The one entry goes on to the end of the record, with a
    // character's id and two localised names inside it.
    players.PutU8(1);
    players.PutU32(0);
    players.PutU32(0x80000012);
    players.PutU32(0);
    PutText(players, "Player");
    players.PutU32(1);
    players.PutU32(0x80000012);
    players.PutU32(0);
    PutLocText(players, "Tamsin");
    PutLocText(players, "Orrel");
    // In both places where 0xFFFE is written in these seeds, a name in a field of 16 follows it,
    // so the two must stay together.
    players.PutU16(0xFFFE);
    players.PutFixedText("po_tamsin", 16);
    seeds.push_back(Record('P', 10, 1, std::move(players)));
    DataTools::ByteWriter removal;
    removal.PutU32(0);
    seeds.push_back(Record('P', 10, 3, std::move(removal)));
    // Chat: a talk line, a shout with its place and names, a bark with its
    // voice, and a creature's sound-set entry.
    DataTools::ByteWriter talk;
    talk.PutU32(0x80000012);
    talk.PutU32(0);
    PutText(talk, "Mind the ropes.");
    seeds.push_back(Record('P', 9, 1, std::move(talk)));
    DataTools::ByteWriter shout;
    shout.PutU32(0x7F000000);
    shout.PutU32(0);
    PutText(shout, "Fire on the pier!");
    for (int axis = 0; axis < 3; ++axis)
        shout.PutU32(0);
    shout.PutU32(1);
    shout.PutU8(0);
    shout.PutU32(67458);
    PutLocText(shout, "");
    seeds.push_back(Record('P', 9, 2, std::move(shout)));
    DataTools::ByteWriter bark;
    bark.PutU32(0x80000013);
    bark.PutU32(0);
    bark.PutU32(0x80000013);
    bark.PutU32(0);
    PutLocText(bark, "The lamps are dark.");
    bark.PutFixedText("tw_vo_lamps", 16);
    bark.PutU32(0x80000013);
    bark.PutU32(0);
    bark.PutU32(0);
    seeds.push_back(Record('P', 9, 11, std::move(bark)));
    DataTools::ByteWriter voice;
    voice.PutU32(0x80000012);
    voice.PutU32(0);
    voice.PutU8(3);
    seeds.push_back(Record('P', 26, 1, std::move(voice)));
    DataTools::ByteWriter download;
    PutLocText(download, "Tamsin");
    PutLocText(download, "Orrel");
    // The size must match the bytes after it: "BIC V3.2" has 8. The file stops right after its
    // type and version, so a reader accepts the signature and then runs out of data.
    download.PutU32(8);
    download.PutBytes("BIC V3.2");
    seeds.push_back(Record('P', 43, 2, std::move(download)));
    DataTools::ByteWriter bar;
    bar.PutU32(1);
    bar.PutU32(0);
    seeds.push_back(Record('P', 44, 3, std::move(bar)));
    DataTools::ByteWriter refusal;
    refusal.PutU8(1);
    refusal.PutU32(3);
    seeds.push_back(Record('P', 45, 1, std::move(refusal)));
    // A container opened that holds items: its id, then 1 in 32 bits.
    DataTools::ByteWriter container;
    container.PutU32(0x80000031);
    container.PutU32(0);
    container.PutU32(1);
    seeds.push_back(Record('P', 25, 1, std::move(container)));
    AddItemAndJournalSeeds(seeds, 'P');
    // The inventory answers, an item's uses, the level-up verdicts, the
    // progress bar, a refused sheet, a quick-bar slot and a pop-up.
    for (const std::uint8_t minor : {3, 4, 5, 6, 8, 14, 15})
        seeds.push_back(Record('P', 12, minor, Id(0x80000031)));
    DataTools::ByteWriter equipped = Id(0x80000031);
    // 0x10 is one bit of a slot mask, bit 4. The client's equip request uses the same value, so
    // the request and this answer speak of the same slot.
    equipped.PutU32(0x10);
    equipped.PutU32(1);
    seeds.push_back(Record('P', 12, 1, std::move(equipped)));
    DataTools::ByteWriter uses = Id(0x80000031);
    uses.PutU8(0x03);
    uses.PutU8(0x05);
    uses.PutU8(2);
    uses.PutU8(0);
    seeds.push_back(Record('P', 24, 1, std::move(uses)));
    seeds.push_back(Record('P', 29, 1));
    seeds.push_back(Record('P', 29, 2));
    DataTools::ByteWriter progress;
    progress.PutU32(1);
    progress.PutU32(4500);
    progress.PutU8(4);
    seeds.push_back(Record('P', 48, 1, std::move(progress)));
    seeds.push_back(Record('P', 21, 2, Id(0x80000012)));
    DataTools::ByteWriter slot;
    slot.PutU8(3);
    slot.PutU8(18);
    PutText(slot, "a");
    PutText(slot, "b");
    seeds.push_back(Record('P', 30, 2, std::move(slot)));
    DataTools::ByteWriter popup;
    popup.PutU32(1);
    popup.PutU32(0);
    popup.PutU32(7);
    PutText(popup, "A word, traveller.");
    seeds.push_back(Record('P', 36, 1, std::move(popup)));
    // The party's list, the camera turned and re-moded, a sound object
    // moved, a pin placed, the music's track, a spell's launch and a shot.
    DataTools::ByteWriter party;
    // The count must equal the number of ids the loop writes, at 8 bytes for each member.
    party.PutU32(2);
    for (const std::uint32_t member : {0x80000012u, 0x80000013u}) {
        party.PutU32(member);
        party.PutU32(0);
    }
    seeds.push_back(Record('P', 14, 1, std::move(party)));
    DataTools::ByteWriter view;
    // 0x0F sets four bits, and four values follow: the floats 1.5708 (a quarter turn in radians),
    // 10.0 and 15.0, and then a byte.
    view.PutU8(0x0F);
    for (const std::uint32_t value : {0x3FC90FDBu, 0x41200000u, 0x41700000u})
        view.PutU32(value);
    view.PutU8(1);
    seeds.push_back(Record('P', 16, 1, std::move(view)));
    DataTools::ByteWriter mode;
    mode.PutU8(1);
    seeds.push_back(Record('P', 16, 2, std::move(mode)));
    DataTools::ByteWriter moved;
    moved.PutU32(0x80000020);
    moved.PutU32(0);
    // The bits of the point (5, 5, 2). The pin below uses the same patterns for (5, 2, 0).
    for (const std::uint32_t value : {0x40A00000u, 0x40A00000u, 0x40000000u})
        moved.PutU32(value);
    seeds.push_back(Record('P', 23, 5, std::move(moved)));
    DataTools::ByteWriter pin;
    for (const std::uint32_t value : {0x40A00000u, 0x40000000u, 0u})
        pin.PutU32(value);
    PutText(pin, "Crab pots");
    pin.PutU32(3);
    seeds.push_back(Record('P', 32, 4, std::move(pin)));
    DataTools::ByteWriter track;
    track.PutU32(1);
    track.PutU32(12);
    seeds.push_back(Record('P', 40, 3, std::move(track)));
    // The opening that a spell's launch and a shot have in common: two object ids and then two
    // points, (0, 0, 0) and (5, 0, 0). It takes 16 + 24 = 40 bytes, after which the two records
    // differ.
    const auto putFlight = [](DataTools::ByteWriter& body, std::uint32_t target) {
        body.PutU32(0x80000012);
        body.PutU32(0);
        body.PutU32(target);
        body.PutU32(0);
        for (const std::uint32_t value : {0u, 0u, 0u, 0x40A00000u, 0u, 0u})
            body.PutU32(value);
    };
    DataTools::ByteWriter launch;
    // No other record here names 0x80000099, so the launch has a target that the rest of the seeds
    // never mention, while the shot is aimed at 0x80000013, which the party's list names too.
    putFlight(launch, 0x80000099);
    launch.PutU32(500);
    launch.PutU8(7);
    launch.PutU32(0);
    launch.PutU32(0);
    launch.PutU32(3);
    launch.PutU8(4);
    seeds.push_back(Record('P', 34, 1, std::move(launch)));
    DataTools::ByteWriter shot;
    putFlight(shot, 0x80000013);
    shot.PutU32(300);
    shot.PutU8(10);
    shot.PutU32(0);
    shot.PutU8(2);
    shot.PutU8(1);
    shot.PutU32(0);
    seeds.push_back(Record('P', 34, 2, std::move(shot)));
    AddDebugInfoSeeds(seeds);
    // The cheats' answers: a blood impact on a creature, a creature's flag,
    // the server's switch.
    seeds.push_back(Record('P', 15, 11, Id(0x80000012)));
    DataTools::ByteWriter flag = Id(0x80000012);
    flag.PutU32(1);
    seeds.push_back(Record('P', 15, 12, std::move(flag)));
    DataTools::ByteWriter cheatSwitch;
    cheatSwitch.PutU32(1);
    seeds.push_back(Record('P', 15, 21, std::move(cheatSwitch)));
    return seeds;
}

// Gathers what the server receives, so all the records start with 'p'. A number that both
// directions use can have a different body in each, so bodies can't be copied across from the
// client's seeds.
std::vector<std::string> ServerDispatchSeeds()
{
    std::vector<std::string> seeds = {
        Record('p', 1, 0), Record('p', 2, 15), Record('p', 3, 2), Record('p', 3, 7),
        Record('p', 17, 1), Record('p', 43, 1), Record('p', 49, 1), Record('p', 49, 2),
        Record('p', 15, 2), Record('p', 15, 4),
    };
    DataTools::ByteWriter upload;
    upload.PutU32(8);
    upload.PutBytes("BIC V3.2");
    seeds.push_back(Record('p', 2, 1, std::move(upload)));
    DataTools::ByteWriter named;
    named.PutFixedText("tamsin", 16);
    seeds.push_back(Record('p', 2, 2, std::move(named)));
    DataTools::ByteWriter fileRequest;
    fileRequest.PutU8(1);
    fileRequest.PutFixedText("tamsin", 16);
    seeds.push_back(Record('p', 17, 3, std::move(fileRequest)));
    DataTools::ByteWriter admit;
    admit.PutU32(1);
    seeds.push_back(Record('p', 2, 11, std::move(admit)));
    DataTools::ByteWriter save;
    save.PutU32(4);
    PutText(save, "Game4");
    PutText(save, "Before the bridge");
    seeds.push_back(Record('p', 3, 4, std::move(save)));
    DataTools::ByteWriter load;
    // The number has all its bits set and the saved game is named by text instead, "000004 -
    // Game4", where the save request above gives the number 4 and the plain name.
    load.PutU32(0xFFFFFFFF);
    PutText(load, "000004 - Game4");
    PutText(load, "zel_harbour");
    seeds.push_back(Record('p', 3, 5, std::move(load)));
    DataTools::ByteWriter sheet;
    sheet.PutU8(0);
    sheet.PutU32(0x80000012);
    sheet.PutU32(0);
    seeds.push_back(Record('p', 21, 1, std::move(sheet)));
    // The player's chat: a talk line, a tell by name, a quick chat.
    DataTools::ByteWriter said;
    PutText(said, "Ahoy there.");
    seeds.push_back(Record('p', 9, 1, std::move(said)));
    DataTools::ByteWriter tell;
    // The leading number comes before the name of the player spoken to. The ordinary talk line
    // above has neither and is just its text.
    tell.PutU32(1);
    PutText(tell, "Tamsin");
    PutText(tell, "Meet me at the gate.");
    seeds.push_back(Record('p', 9, 4, std::move(tell)));
    DataTools::ByteWriter quick;
    quick.PutU16(3);
    seeds.push_back(Record('p', 22, 0, std::move(quick)));
    // The container panel closed, taking everything.
    DataTools::ByteWriter closed;
    closed.PutU32(0x80000031);
    closed.PutU32(0);
    closed.PutU32(1);
    seeds.push_back(Record('p', 25, 2, std::move(closed)));
    AddItemAndJournalSeeds(seeds, 'p');
    // The inventory requests: equip, drop, pick up, unequip, a pair, the
    // item script and the notice; the inventory view; a level-up.
    DataTools::ByteWriter equip = Id(0x80000031);
    equip.PutU32(0x10);
    seeds.push_back(Record('p', 12, 1, std::move(equip)));
    DataTools::ByteWriter drop = Id(0x80000031);
    for (int axis = 0; axis < 3; ++axis)
        drop.PutU32(0);
    seeds.push_back(Record('p', 12, 3, std::move(drop)));
    DataTools::ByteWriter pickUp = Id(0x80000031);
    // 0x7F000000 stands for no object and is written without the top bit that the real ids carry
    // here.
    pickUp.PutU32(0x7F000000);
    pickUp.PutU32(0);
    pickUp.PutU8(1);
    seeds.push_back(Record('p', 12, 5, std::move(pickUp)));
    DataTools::ByteWriter unequip = Id(0x80000031);
    unequip.PutU32(0x7F000000);
    unequip.PutU32(0);
    seeds.push_back(Record('p', 12, 7, std::move(unequip)));
    DataTools::ByteWriter pair = Id(0x80000031);
    // Both items are given by id, with a number between them, so the second id begins 12 bytes
    // into the body.
    pair.PutU32(1);
    pair.PutU32(0x80000032);
    pair.PutU32(0);
    seeds.push_back(Record('p', 12, 11, std::move(pair)));
    seeds.push_back(Record('p', 12, 12, Id(0x80000031)));
    seeds.push_back(Record('p', 12, 13, Id(0x80000031)));
    DataTools::ByteWriter view;
    view.PutU8(1);
    seeds.push_back(Record('p', 13, 1, std::move(view)));
    DataTools::ByteWriter level;
    // The fields are 8, 16 and 32 bits wide and are packed without gaps into 18 bytes. A wrong
    // width anywhere shifts the rest.
    level.PutU8(1);
    level.PutU32(0x5);
    level.PutU8(1);
    level.PutU8(2);
    level.PutU16(3);
    level.PutU8(1);
    level.PutU16(12);
    level.PutU8(1);
    level.PutU32(4);
    level.PutU8(0);
    seeds.push_back(Record('p', 29, 0, std::move(level)));
    // A party invitation, the member list, and a map pin added and changed.
    DataTools::ByteWriter invite;
    invite.PutU32(0x80000013);
    invite.PutU32(0);
    seeds.push_back(Record('p', 14, 9, std::move(invite)));
    seeds.push_back(Record('p', 14, 2));
    // Adding and changing a pin share the point and the text. Only minor 5 goes on with a number,
    // so the condition keeps the adding record from ending in 4 extra bytes.
    for (const std::uint8_t minor : {2, 5}) {
        DataTools::ByteWriter pin;
        for (const std::uint32_t value : {0x40A00000u, 0x40000000u, 0u})
            pin.PutU32(value);
        PutText(pin, "Crab pots");
        if (minor == 5)
            pin.PutU32(1);
        seeds.push_back(Record('p', 32, minor, std::move(pin)));
    }
    return seeds;
}

std::vector<std::string> StatusTextSeeds()
{
    // These are bare texts without the three header bytes, so Record is not used. They cover a
    // line without a value, values on the same line, a list that continues on the next line, and a
    // setting name unlike the others.
    return {
        "SServerStatus.Idle",
        "SServerStatus.ModuleRunning zel_harbour",
        "SServerStatus.PlayerList 1\nPlayer",
        "SModule.SavegameList 2 Game1 Game2",
        "SJoiningRestrictions.MaxPlayers 6\nPlayOptions.PauseAndPlay 1",
        "SAutoSave.Interval 300\nNo.Such 1",
    };
}

} // namespace

// The bodies of the client's game object records (5/1): one of each
// letter, naming the first objects the server makes and the demo's stim.
std::vector<std::string> ServerObjectUpdateSeeds()
{
    // The client marks the ids it sends with the top bit: 1 goes out as 0x80000001. These seeds
    // are bodies only, so they begin with the record's letter and have no family or minor before
    // it.
    constexpr std::uint32_t kClientBit = 0x80000000u;
    const auto putId = [](DataTools::ByteWriter& body, std::uint32_t id) {
        body.PutU32(id | kClientBit);
        body.PutU32(0);
    };
    const auto putPoint = [](DataTools::ByteWriter& body) {
        body.PutU32(0x40800000u); // 4.0
        body.PutU32(0x40C00000u); // 6.0
        body.PutU32(0);
    };
    std::vector<std::string> seeds;
    DataTools::ByteWriter add;
    add.PutU8('A');
    putId(add, 0x7F000000u);
    putPoint(add);
    add.PutU8(2);
    add.PutU16(0);
    add.PutFixedText("tw_stim", 16);
    seeds.push_back(add.Take());
    // The two letters share one body, so the loop changes nothing but the first byte.
    for (const char letter : {'C', 'M'}) {
        DataTools::ByteWriter summon;
        summon.PutU8(static_cast<std::uint8_t>(letter));
        putId(summon, 1);
        putPoint(summon);
        PutText(summon, "tw_harbourmaster");
        seeds.push_back(summon.Take());
    }
    // Visits the ids 0, 6, 12 and 18 and adds seven records for each, 28 in all. Spreading the ids
    // gives the records a chance to meet objects of different kinds.
    for (std::uint32_t id = 0; id < 24; id += 6) {
        for (const char letter : {'G', 'H', 'T'}) {
            DataTools::ByteWriter look;
            look.PutU8(static_cast<std::uint8_t>(letter));
            putId(look, id);
            look.PutU8(1);
            seeds.push_back(look.Take());
        }
        DataTools::ByteWriter further;
        further.PutU8('L');
        putId(further, id);
        further.PutU8(6);
        further.PutU8(3);
        seeds.push_back(further.Take());
        DataTools::ByteWriter appearance;
        appearance.PutU8('P');
        putId(appearance, id);
        appearance.PutU16(1);
        // The size 4 is needed because the second byte is zero: without it the string would end
        // after one byte and the record would be cut short.
        appearance.PutBytes(std::string("\x01\x00\x02\x03", 4));
        seeds.push_back(appearance.Take());
        DataTools::ByteWriter row;
        row.PutU8('R');
        putId(row, id);
        row.PutU16(2);
        seeds.push_back(row.Take());
        DataTools::ByteWriter removal;
        removal.PutU8('D');
        putId(removal, id);
        seeds.push_back(removal.Take());
    }
    return seeds;
}

// The client's game object family: the minor's byte (0 the record stream,
// then 2, 3, 6 and 7 as 1, 2, 5 and 6), then its body: a stream with an add
// of each kind, its updates, the deletes and the progress; the controlled
// creature; a visual effect on it and at a place; its equipment let go.
std::vector<std::string> ClientObjectUpdateSeeds()
{
    // Sets the top bit, so 0x40 becomes 0x80000040, but leaves 0x7F000000 as it is, because that
    // value stands for no object and must stay recognisable.
    const auto putId = [](DataTools::ByteWriter& body, std::uint32_t id) {
        body.PutU32(id == 0x7F000000u ? id : id | 0x80000000u);
        body.PutU32(0);
    };
    // Only x varies; y is 6 and z is 0. It also writes facings, so a facing made with 1.0 is (1,
    // 6, 0), which does not have length 1.
    const auto putPoint = [](DataTools::ByteWriter& body, std::uint32_t x) {
        body.PutU32(x);
        body.PutU32(0x40C00000u); // 6.0
        body.PutU32(0);
    };
    // Writes 32 bits for each value, so a flag takes 4 bytes and not one. Larger numbers pass
    // through it too, such as the 500 in the creature's delete.
    const auto putBools = [](DataTools::ByteWriter& body, std::initializer_list<std::uint32_t> values) {
        for (const std::uint32_t value : values) {
            body.PutU32(value);
        }
    };
    // One seed holds many records back to back, with no lengths or marks between them. A reader
    // finds the next record only by reading the present one exactly, so a field of the wrong width
    // spoils all that follows. Objects are added before they are updated or deleted.
    DataTools::ByteWriter stream;
    stream.PutU8(0);
    stream.PutU8('A');
    // The byte after the letter is the object's kind, and it decides the layout of the rest. The
    // updates and deletes below repeat the kind used when the object was added.
    stream.PutU8(5);
    putId(stream, 0x40);
    stream.PutU8(1);
    putPoint(stream, 0x40800000u); // 4.0
    putPoint(stream, 0x3F800000u); // facing (1, 6, 0)
    stream.PutU16(10006);
    stream.PutU8('A');
    stream.PutU8(7);
    putId(stream, 0x41);
    PutLocText(stream, "Landing steps");
    putBools(stream, {0, 1});
    stream.PutU8(3);
    stream.PutU32(0x3F800000u);
    PutLocText(stream, "The Upper Quay");
    // Counts the three points that follow: (0, 6, 0), (2, 6, 0) and (3, 6, 0). They lie on one
    // line and enclose no area.
    stream.PutU8(3);
    for (const std::uint32_t x : {0u, 0x40000000u, 0x40400000u}) {
        putPoint(stream, x);
    }
    stream.PutU8('A');
    stream.PutU8(9);
    putId(stream, 0x42);
    PutLocText(stream, "Strongbox");
    stream.PutU32(0);
    stream.PutU8(1);
    stream.PutU16(10000);
    putBools(stream, {0, 1, 0, 1, 1, 0, 1});
    stream.PutU8('A');
    stream.PutU8(10);
    putId(stream, 0x43);
    stream.PutU32(0);
    stream.PutU8(0);
    stream.PutU8(1);
    PutLocText(stream, "Ferry gate");
    stream.PutU32(0);
    stream.PutU16(10022);
    putBools(stream, {1, 1, 0, 0});
    PutLocText(stream, "");
    stream.PutU8('A');
    stream.PutU8(11);
    putId(stream, 0x44);
    stream.PutU32(0);
    // This object refers to the creature 0x40, which is why the creature's add has to come earlier
    // in the stream.
    putId(stream, 0x40);
    stream.PutU8('U');
    stream.PutU8(10);
    putId(stream, 0x43);
    // The mask says which parts the update carries. Its six low bits are set here, which makes
    // this the longest update in the stream.
    stream.PutU32(0x3F);
    putPoint(stream, 0x41000000u);
    putPoint(stream, 0x3F800000u);
    stream.PutU16(0xFFFE);
    stream.PutFixedText("po_tw_keeper", 16);
    stream.PutU32(0x3F800000u);
    stream.PutU16(10050);
    stream.PutU16(1);
    stream.PutU8('A');
    stream.PutU16(12);
    putBools(stream, {1, 0, 1, 1});
    // The creature walks: its place, the walk and the two points ahead.
    stream.PutU8('U');
    stream.PutU8(5);
    putId(stream, 0x40);
    // 0x5 sets bits 0 and 2, so the place and the movement follow and the facing that the update
    // above carries is left out.
    stream.PutU32(0x5);
    putPoint(stream, 0x40800000u);
    stream.PutU32(0x3F800000u);
    stream.PutU16(10002);
    stream.PutU8(0);
    // The count of the points ahead: 2, matched by (5, 6, 0) and (6, 6, 0) after the flag.
    stream.PutU16(2);
    putBools(stream, {0});
    putPoint(stream, 0x40A00000u); // 5.0
    putPoint(stream, 0x40C00000u); // 6.0
    // What follows the id in a delete depends on the kind: four 32-bit values for 5, one byte for
    // 7, three 32-bit values for 9 and nothing for 11. The object 0x43 is not deleted.
    stream.PutU8('D');
    stream.PutU8(5);
    putId(stream, 0x40);
    putBools(stream, {0, 0, 500, 1});
    stream.PutU8('D');
    stream.PutU8(7);
    putId(stream, 0x41);
    stream.PutU8(1);
    stream.PutU8('D');
    stream.PutU8(9);
    putId(stream, 0x42);
    putBools(stream, {1, 0, 0});
    stream.PutU8('D');
    stream.PutU8(11);
    putId(stream, 0x44);
    stream.PutU8('W');
    stream.PutU8(14);
    stream.PutU8(14);
    std::vector<std::string> seeds{stream.Take()};
    DataTools::ByteWriter controlled;
    controlled.PutU8(1);
    putId(controlled, 0x40);
    seeds.push_back(controlled.Take());
    // The same effect is sent on the creature and on no object. The point is written in both
    // cases, so the layout does not depend on the target.
    for (const std::uint32_t target : {0x40u, 0x7F000000u}) {
        DataTools::ByteWriter effect;
        effect.PutU8(2);
        putId(effect, target);
        effect.PutU16(40);
        putPoint(effect, 0x40A00000u);
        seeds.push_back(effect.Take());
    }
    DataTools::ByteWriter release;
    release.PutU8(5);
    putId(release, 0x40);
    seeds.push_back(release.Take());
    // Items: a medpack's head and details (one use property, two upgrade
    // slots), added to the area, updated, listed by the inventory screens,
    // given uses, hidden and destroyed; and a vest placed on the ground.
    const auto putItem = [&](DataTools::ByteWriter& body, std::uint32_t id, std::uint32_t baseItem) {
        putId(body, id);
        body.PutU32(baseItem);
        body.PutU8(1);
        PutLocText(body, "Field kit");
        putBools(body, {1});
        body.PutU32(25);
        body.PutU32(3);
        putBools(body, {1, 0});
        body.PutU8(1);
        body.PutU16(10);
        body.PutU16(0);
        body.PutU16(1);
        body.PutU8(0);
        body.PutU8(0x01);
        body.PutU8(0x05);
        body.PutU8(1);
        body.PutU8(0);
    };
    DataTools::ByteWriter items;
    items.PutU8(0);
    items.PutU8('A');
    items.PutU8(6);
    putItem(items, 0x50, 3);
    items.PutU8('U');
    items.PutU8(6);
    putId(items, 0x50);
    // Bit 0 alone, so nothing but the place follows.
    items.PutU32(0x1);
    putPoint(items, 0x40A00000u);
    // The two lists take the same record and differ in their letter and item: 'R' gets 0x51 and
    // 'C' gets 0x52. The uses and the hiding below name these ids again.
    for (const char list : {'R', 'C'}) {
        items.PutU8('G');
        items.PutU8(static_cast<std::uint8_t>(list));
        items.PutU8('A');
        putItem(items, list == 'R' ? 0x51 : 0x52, 3);
    }
    items.PutU8('G');
    items.PutU8('I');
    items.PutU8('A');
    // The equipment list puts a slot mask before the item, which the other two lists do not have;
    // 0x10 is a single slot.
    items.PutU32(0x10);
    putItem(items, 0x53, 3);
    items.PutU8('G');
    items.PutU8('Q');
    items.PutU8(1);
    items.PutU8(0);
    items.PutU8(0);
    putId(items, 0x51);
    items.PutU8(0);
    items.PutU16(2);
    items.PutU8('G');
    items.PutU8('C');
    items.PutU8('M');
    items.PutU8(2);
    items.PutU8(1);
    putId(items, 0x52);
    items.PutU8('D');
    items.PutU8(6);
    putId(items, 0x50);
    putBools(items, {0});
    seeds.push_back(items.Take());
    // The whole item follows the first byte directly, with no letter or kind, since this is a
    // message of its own and not part of a record stream.
    DataTools::ByteWriter ground;
    ground.PutU8(7);
    putItem(ground, 0x54, 2);
    seeds.push_back(ground.Take());
    DataTools::ByteWriter destroyed;
    destroyed.PutU8(6);
    // Names an item that only the stream above adds. As an input of its own, this seed covers the
    // removal of an item that has not been introduced.
    putId(destroyed, 0x51);
    seeds.push_back(destroyed.Take());
    return seeds;
}

// The macro builds a static's name from the function's name, so a function can be registered only
// once in this source. The first argument must be the name of the fuzz target, since it selects
// the corpus folder.
ZEL_FUZZ_SEEDS("client_dispatch", ClientDispatchSeeds);
ZEL_FUZZ_SEEDS("client_object_update", ClientObjectUpdateSeeds);
ZEL_FUZZ_SEEDS("server_object_update", ServerObjectUpdateSeeds);
ZEL_FUZZ_SEEDS("server_dispatch", ServerDispatchSeeds);
ZEL_FUZZ_SEEDS("status_text", StatusTextSeeds);
