// Seeds of the area description block's fuzz target: the block as the
// server writes it after the area message's leading fields, with every
// list empty, with one entry in each, and cut short.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "datatools/ByteWriter.h"

namespace {

// Copies the float's bit pattern into an integer of the same size, because a plain cast would
// convert the value instead: 0.5f has to go out as 0x3F000000, not as 0.
void PutFloat(DataTools::ByteWriter& out, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    out.PutU32(bits);
}

void PutText(DataTools::ByteWriter& out, const std::string& text)
{
    // The length counts bytes and no terminator follows: "Lantern Wharf" goes out as 13 and then
    // 13 bytes.
    out.PutU32(static_cast<std::uint32_t>(text.size()));
    out.PutBytes(text);
}

void PutVector(DataTools::ByteWriter& out, float x, float y, float z)
{
    PutFloat(out, x);
    PutFloat(out, y);
    PutFloat(out, z);
}

void PutId(DataTools::ByteWriter& out, std::uint32_t id)
{
    // Sets the top bit of the low word, so 7 goes out as 0x80000007, followed by a high word of
    // zero.
    out.PutU32(id | 0x80000000u);
    out.PutU32(0);
}

std::string Block(bool withEntries)
{
    // One flag sets both the counts and the branches below, which keeps them in step. A second
    // entry in a list needs its own count, or the reader would take the extra bytes for the next
    // field.
    const std::uint32_t count = withEntries ? 1 : 0;
    DataTools::ByteWriter out;
    PutId(out, 7);
    out.PutFixedText("zt_wharf", 16);
    out.PutU32(0);
    PutText(out, "Lantern Wharf");
    // The middle value is -3 when read as a signed 32-bit number.
    for (const std::uint32_t entry : {12u, 0xFFFFFFFDu, 0u}) {
        out.PutU32(entry);
    }
    out.PutU32(4);
    out.PutU32(2);
    out.PutFixedText("", 16);
    out.PutU8(1);
    // Both passes write the same 25 bytes, so the order of the two groups cannot be told from the
    // data.
    for (int light = 0; light < 2; ++light) {
        out.PutU32(0x202020);
        out.PutU32(0x404040);
        out.PutU8(1);
        out.PutU32(0x101010);
        PutFloat(out, 5.0f);
        PutFloat(out, 80.0f);
        out.PutU32(1);
    }
    out.PutU8(1);
    out.PutU8(0);
    out.PutU32(0x505050);
    out.PutU8(0);
    out.PutU8(60);
    for (int on = 0; on < 3; ++on) {
        out.PutU32(1);
    }
    for (const std::uint32_t value : {5000u, 2u, 3u, 1u, 1u, 2u}) {
        out.PutU32(value);
    }
    out.PutU8(40);
    out.PutU8(30);
    out.PutU8(1);
    out.PutU32(2000);
    out.PutU8(9);
    out.PutU8(12);
    out.PutU8(6);
    out.PutU32(3140);
    out.PutU8(5);
    out.PutU8(20);
    out.PutFixedText("grass", 16);
    PutFloat(out, 2.0f);
    PutFloat(out, 0.5f);
    out.PutU32(0x808080);
    out.PutU32(0x404040);
    for (int quarter = 0; quarter < 4; ++quarter) {
        PutFloat(out, 0.25f);
    }
    out.PutU8(10);
    out.PutU8(1);
    out.PutU8(255);
    out.PutU32(0);
    PutFloat(out, 0.2f);
    out.PutU32(count);
    if (withEntries) {
        PutText(out, "zt_amber");
        out.PutU32(4);
        PutFloat(out, 0.5f);
    }
    out.PutU32(count);
    if (withEntries) {
        PutText(out, "zt_amber");
        out.PutU32(1);
        PutText(out, "zt_rope");
        PutText(out, "creak");
        out.PutFixedText("zt_creak", 16);
    }
    out.PutU32(0);
    out.PutU32(2);
    out.PutU32(2);
    out.PutU32(count);
    if (withEntries) {
        PutId(out, 9);
        PutVector(out, 2.0f, 3.0f, 0.0f);
        out.PutU32(1);
        out.PutU32(0);
        PutText(out, "Ferry steps <CUSTOM10>");
    }
    out.PutU32(count);
    if (withEntries) {
        out.PutU32(1);
        PutText(out, "Net lofts");
        PutVector(out, 8.5f, 0.0f, 0.0f);
    }
    // From here on the list counts take 16 bits, where the lists above take 32. Writing the wrong
    // width would shift all that follows.
    out.PutU16(static_cast<std::uint16_t>(count));
    if (withEntries) {
        PutId(out, 10);
        for (int flag = 0; flag < 3; ++flag) {
            out.PutU32(1);
        }
        out.PutU8(90);
        out.PutU8(0);
        out.PutU8(3);
        PutFloat(out, 0.0f);
        PutFloat(out, 1.0f);
        out.PutU32(0);
        out.PutU8(0);
        out.PutU32(0);
        out.PutU32(0);
        PutFloat(out, 10.0f);
        PutFloat(out, 20.0f);
        for (int flag = 0; flag < 3; ++flag) {
            out.PutU32(0);
        }
        PutFloat(out, 0.0f);
        PutFloat(out, 0.0f);
        PutVector(out, 4.0f, 4.0f, 0.0f);
        // This count goes with the two 16-byte names after it and has to change with them.
        out.PutU16(2);
        out.PutFixedText("zt_bell1", 16);
        out.PutFixedText("zt_bell2", 16);
    }
    out.PutU16(static_cast<std::uint16_t>(count));
    if (withEntries) {
        PutId(out, 11);
        out.PutU8(1);
        PutVector(out, 5.0f, 1.0f, 0.0f);
    }
    // Repeats the id, byte and first vector of the list before, then adds a second vector to the
    // entry.
    out.PutU16(static_cast<std::uint16_t>(count));
    if (withEntries) {
        PutId(out, 11);
        out.PutU8(1);
        PutVector(out, 5.0f, 1.0f, 0.0f);
        PutVector(out, 0.0f, 1.0f, 0.0f);
    }
    return out.Take();
}

std::vector<std::string> AreaBlockSeeds()
{
    std::string cut = Block(true);
    // The last entry takes 33 bytes (an id of 8, one byte, two vectors of 12), so dropping 30
    // leaves three bytes of its id behind a count that still promises one entry. A change to that
    // last list moves the place of the cut.
    cut.resize(cut.size() - 30);
    return {Block(false), Block(true), cut};
}

} // namespace

ZEL_FUZZ_SEEDS("area_block", AreaBlockSeeds);
