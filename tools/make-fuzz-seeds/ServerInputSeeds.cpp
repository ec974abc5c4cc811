// Seeds of the server's handlers of the player's commands, chat and cheats: each
// input is the family, the minor and the body as the client writes them,
// naming the quay and the traveller by the ids the fuzz target's world
// gives them (tests/fuzz/ServerInputFuzz.cpp).
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "datatools/ByteWriter.h"

namespace {

// Builds inputs as a family byte, a minor byte and a body whose fields lie in the order their Put
// calls run, so swapping two calls changes the format. The Put helpers append to one ByteWriter,
// Take yields its bytes, and Input, cheat or chat sets the two leading bytes in front.
// ServerInputSeeds gathers the family 6 inputs, then the chat, and hands the same vector to
// AddCheatSeeds to append to. Writers with a body are moved into these calls, so a new one is made
// for each seed.
constexpr std::uint8_t kInput = 6;
// The ids of the fuzz target's world: the quay is made first, then its
// objects, the traveller and his two stacks of stims.
constexpr std::uint32_t kQuay = 0x01u;
// These ids hang on the order in which the target's world makes its objects: one more object made
// early there shifts the later ids, and the seeds would then name something else.
constexpr std::uint32_t kHarbourmaster = 0x02u;
constexpr std::uint32_t kFerryGate = 0x0Cu;
constexpr std::uint32_t kNeedleTrap = 0x0Fu;
constexpr std::uint32_t kChest = 0x16u;
constexpr std::uint32_t kTraveller = 0x26u;
constexpr std::uint32_t kStims = 0x27u;
constexpr std::uint32_t kMoreStims = 0x28u;
constexpr std::uint32_t kNone = 0x7F000000u;

std::string Input(std::uint8_t minor, DataTools::ByteWriter body = {})
{
    // The braces make a string of two characters; parentheses would mean kInput copies of the
    // minor instead. Without a body the input is just those two bytes, so Input(13) is 0x06 0x0D.
    return std::string{static_cast<char>(kInput), static_cast<char>(minor)} + body.Take();
}

// A text as the client writes it: its length, then its characters.
void PutText(DataTools::ByteWriter& body, const std::string& text)
{
    // The length is a full 32-bit word and no terminator follows the characters, so an empty text
    // is four zero bytes.
    body.PutU32(static_cast<std::uint32_t>(text.size()));
    body.PutBytes(text);
}

void PutId(DataTools::ByteWriter& body, std::uint32_t id)
{
    // An id takes eight bytes: the id with its top bit set, then a zero word. kChest, 0x16, goes
    // out as 0x80000016, while kNone stays 0x7F000000, since with the bit it would become
    // 0xFF000000 and no longer match.
    body.PutU32(id == kNone ? id : id | 0x80000000u);
    body.PutU32(0);
}

void PutFloat(DataTools::ByteWriter& body, float value)
{
    std::uint32_t bits = 0;
    // The bit pattern is copied rather than the number converted: 1.0f becomes 0x3F800000,
    // fractions survive, and so does the NaN of the second walk, which has no integer value to
    // convert to.
    std::memcpy(&bits, &value, sizeof bits);
    body.PutU32(bits);
}

void PutPoint(DataTools::ByteWriter& body, float x, float y, float z)
{
    PutFloat(body, x);
    PutFloat(body, y);
    PutFloat(body, z);
}

// The cheats, which the fuzz target takes with the server's switch on.
void AddCheatSeeds(std::vector<std::string>& seeds)
{
    const auto cheat = [](std::uint8_t minor, DataTools::ByteWriter body = {}) {
        return std::string{static_cast<char>(15), static_cast<char>(minor)} + body.Take();
    };
    // These minors go out with no body at all, two bytes each.
    for (const std::uint8_t minor : {2, 4, 15, 18, 32}) {
        seeds.push_back(cheat(minor));
    }
    // These minors share one body, a 32-bit 1.
    for (const std::uint8_t minor : {9, 11, 13, 21, 22}) {
        DataTools::ByteWriter flag;
        flag.PutU32(1);
        seeds.push_back(cheat(minor, std::move(flag)));
    }
    DataTools::ByteWriter move;
    PutText(move, "");
    PutPoint(move, 6.0f, 5.0f, 0.0f);
    seeds.push_back(cheat(1, std::move(move)));
    DataTools::ByteWriter cast;
    cast.PutU32(1);
    cast.PutU8(3);
    PutId(cast, kHarbourmaster);
    PutPoint(cast, 6.0f, 5.0f, 0.0f);
    seeds.push_back(cheat(3, std::move(cast)));
    DataTools::ByteWriter kill;
    PutId(kill, kTraveller);
    PutId(kill, kNeedleTrap);
    seeds.push_back(cheat(7, std::move(kill)));
    DataTools::ByteWriter script;
    PutText(script, "k_tst_none");
    seeds.push_back(cheat(8, std::move(script)));
    DataTools::ByteWriter visual;
    PutId(visual, kHarbourmaster);
    visual.PutU16(1);
    PutFloat(visual, 2.0f);
    PutId(visual, kTraveller);
    visual.PutU8(1);
    seeds.push_back(cheat(10, std::move(visual)));
    DataTools::ByteWriter spawn;
    PutId(spawn, kNone);
    spawn.PutU8(1);
    // The name fills a fixed field of 16 bytes with no length before it, unlike PutText: 7
    // characters and 9 zeros. The explicit count is needed, because a string made from the literal
    // alone would stop at the first zero.
    spawn.PutBytes(std::string("tw_stim\0\0\0\0\0\0\0\0\0", 16));
    seeds.push_back(cheat(14, std::move(spawn)));
    DataTools::ByteWriter byte;
    byte.PutU8(7);
    seeds.push_back(cheat(25, std::move(byte)));
}

std::vector<std::string> ServerInputSeeds()
{
    std::vector<std::string> seeds = {Input(13), Input(24), Input(31), Input(33), Input(34)};
    // Walks: to a point on the quay, to one not a number.
    for (const float x : {7.0f, std::numeric_limits<float>::quiet_NaN()}) {
        DataTools::ByteWriter walk;
        PutId(walk, kQuay);
        // Only x differs between the two walks; y, z and the rest of the body stay ordinary, so
        // the NaN is the one odd value the second carries.
        PutPoint(walk, x, 6.0f, 0.0f);
        walk.PutU8(1);
        walk.PutU32(1);
        walk.PutU32(0);
        walk.PutU8(1);
        PutId(walk, kNone);
        seeds.push_back(Input(1, std::move(walk)));
    }
    DataTools::ByteWriter animation;
    animation.PutU16(5);
    PutId(animation, kNone);
    PutPoint(animation, 5.0f, 6.0f, 0.0f);
    seeds.push_back(Input(4, std::move(animation)));
    // The same body of one id is sent for the quay itself and the traveller as well as for things
    // around them.
    for (const std::uint32_t object : {kTraveller, kQuay, kHarbourmaster, kFerryGate, kNeedleTrap, kChest, kStims}) {
        DataTools::ByteWriter examine;
        PutId(examine, object);
        seeds.push_back(Input(5, std::move(examine)));
    }
    DataTools::ByteWriter skill;
    skill.PutU8(2);
    skill.PutU8(0);
    PutId(skill, kTraveller);
    PutPoint(skill, 0.0f, 0.0f, 0.0f);
    seeds.push_back(Input(7, std::move(skill)));
    DataTools::ByteWriter door;
    PutId(door, kFerryGate);
    door.PutU16(10022);
    seeds.push_back(Input(3, std::move(door)));
    for (const std::uint8_t minor : {11, 14}) {
        DataTools::ByteWriter chest;
        PutId(chest, kChest);
        seeds.push_back(Input(minor, std::move(chest)));
    }
    DataTools::ByteWriter lock;
    PutId(lock, kFerryGate);
    PutId(lock, kNone);
    seeds.push_back(Input(12, std::move(lock)));
    DataTools::ByteWriter talk;
    PutId(talk, kHarbourmaster);
    seeds.push_back(Input(8, std::move(talk)));
    // Item uses: bare, and with a sub-code, a target and a point.
    DataTools::ByteWriter bareUse;
    // The three zero words each stand for a part left out: sub-code, target and point. The body is
    // thus 8 + 1 + 12 = 21 bytes.
    PutId(bareUse, kStims);
    bareUse.PutU8(0);
    bareUse.PutU32(0);
    bareUse.PutU32(0);
    bareUse.PutU32(0);
    seeds.push_back(Input(9, std::move(bareUse)));
    DataTools::ByteWriter fullUse;
    PutId(fullUse, kStims);
    fullUse.PutU8(1);
    // Here each 32-bit 1 announces the part written right after it: the sub-code 3, then the
    // traveller as target, then the point. A word set to 1 without its part would shift everything
    // behind it.
    fullUse.PutU32(1);
    fullUse.PutU8(3);
    fullUse.PutU32(1);
    PutId(fullUse, kTraveller);
    fullUse.PutU32(1);
    PutPoint(fullUse, 5.0f, 6.0f, 0.0f);
    seeds.push_back(Input(9, std::move(fullUse)));
    DataTools::ByteWriter mode;
    mode.PutU8(5);
    PutId(mode, kTraveller);
    seeds.push_back(Input(10, std::move(mode)));
    DataTools::ByteWriter power;
    power.PutU32(0);
    power.PutU8(0);
    power.PutU8(1);
    power.PutU8(2);
    power.PutU8(3);
    PutId(power, kTraveller);
    PutPoint(power, 4.0f, 6.0f, 0.3f);
    seeds.push_back(Input(18, std::move(power)));
    DataTools::ByteWriter cancel;
    cancel.PutU16(0);
    cancel.PutU16(1);
    seeds.push_back(Input(20, std::move(cancel)));
    DataTools::ByteWriter merge;
    PutId(merge, kStims);
    PutId(merge, kMoreStims);
    seeds.push_back(Input(22, std::move(merge)));
    DataTools::ByteWriter split;
    PutId(split, kStims);
    split.PutU16(1);
    seeds.push_back(Input(23, std::move(split)));
    DataTools::ByteWriter facing;
    PutFloat(facing, 0.0f);
    PutFloat(facing, 1.0f);
    seeds.push_back(Input(28, std::move(facing)));
    DataTools::ByteWriter direction;
    PutFloat(direction, 1.0f);
    PutFloat(direction, 0.0f);
    direction.PutU16(0);
    direction.PutU8(0);
    direction.PutU8(1);
    seeds.push_back(Input(29, std::move(direction)));
    DataTools::ByteWriter byId;
    // Compared with the body of minor 18, the two middle bytes, 1 and 2, are absent; the id and
    // the point follow as there.
    byId.PutU32(0);
    byId.PutU8(0);
    byId.PutU8(3);
    PutId(byId, kTraveller);
    PutPoint(byId, 4.0f, 6.0f, 0.0f);
    seeds.push_back(Input(35, std::move(byId)));
    DataTools::ByteWriter transfer;
    PutId(transfer, kTraveller);
    PutId(transfer, kStims);
    PutId(transfer, kChest);
    transfer.PutU32(1);
    seeds.push_back(Input(36, std::move(transfer)));
    // The traveller's chat: a talk line, a tell to a player by name and by
    // id, and a quick chat number.
    const auto chat = [](std::uint8_t family, std::uint8_t minor, DataTools::ByteWriter body) {
        // The family is a parameter here because the talk line and the tells use 9 but the quick
        // chat uses 22.
        return std::string{static_cast<char>(family), static_cast<char>(minor)} + body.Take();
    };
    DataTools::ByteWriter said;
    PutText(said, "Ahoy, harbourmaster.");
    seeds.push_back(chat(9, 1, std::move(said)));
    DataTools::ByteWriter tellByName;
    // The leading word tells the two forms of minor 4 apart: 1 is followed by a name as text, 0 by
    // a number.
    tellByName.PutU32(1);
    PutText(tellByName, "Tamsin");
    PutText(tellByName, "Meet me at the ferry gate.");
    seeds.push_back(chat(9, 4, std::move(tellByName)));
    DataTools::ByteWriter tellById;
    tellById.PutU32(0);
    // This id is a bare 32-bit word, not the eight bytes PutId writes.
    tellById.PutU32(0);
    PutText(tellById, "The lamps are dark.");
    seeds.push_back(chat(9, 4, std::move(tellById)));
    DataTools::ByteWriter quick;
    quick.PutU16(3);
    seeds.push_back(chat(22, 0, std::move(quick)));
    AddCheatSeeds(seeds);
    return seeds;
}

} // namespace

ZEL_FUZZ_SEEDS("server_input", ServerInputSeeds);
