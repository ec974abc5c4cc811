// Seeds of the game message reader's fuzz target: a byte n, n read-script
// bytes (low four bits the field: 0 uint8, 1 int8, 2 bool, 3 uint16,
// 4 int16, 5 uint32, 6 int32, 7 uint64, 8 float, 9 vector, 10 name, 11 text,
// 12 raw bytes, 13 and 14 localised text, 15 skip to the end; high four bits
// the count of a name (count + 1) or of raw bytes (an index into the
// target's table of counts, 4 = four bytes)), then the body.
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "datatools/ByteWriter.h"

namespace {

// A body with one field of every kind, in script order.
std::string EveryFieldSeed()
{
    const std::string script = {
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
        static_cast<char>(0xFA), // a name of 16 bytes
        0x0B,
        0x4C,                    // four raw bytes
        0x0D, 0x0E,
    };
    DataTools::ByteWriter body;
    body.PutU8(0xAB);
    body.PutU8(0xFE);
    body.PutU32(1);
    body.PutU16(0x1234);
    body.PutU16(0xFFFD);
    body.PutU32(0xDEADBEEF);
    body.PutU32(0xFFFFFFFB);
    body.PutU32(0x05060708);
    body.PutU32(0x01020304);
    body.PutU32(0x3FC00000); // 1.5
    body.PutU32(0x3F800000);
    body.PutU32(0xC0000000);
    body.PutU32(0x3E800000);
    body.PutFixedText("Door_01", 16);
    body.PutU32(5);
    body.PutBytes("hello");
    body.PutBytes("\x09\x08\x07\x06");
    // A plain localised text, then one taken from the talk table.
    body.PutU32(0);
    body.PutU32(3);
    body.PutBytes("abc");
    body.PutU32(1);
    body.PutU8(0);
    body.PutU32(42);
    return static_cast<char>(script.size()) + script + body.Take();
}

// Texts whose lengths the body cannot hold: too long, negative.
std::string BadTextSeed()
{
    const std::string script = {0x0B, 0x0B, 0x05};
    DataTools::ByteWriter body;
    body.PutU32(0x7FFFFFFF);
    body.PutU32(0xFFFFFFFF);
    body.PutBytes("tail");
    return static_cast<char>(script.size()) + script + body.Take();
}

std::vector<std::string> MessageReaderSeeds()
{
    std::string truncated = EveryFieldSeed();
    truncated.resize(truncated.size() - 20);
    return {EveryFieldSeed(), truncated, BadTextSeed()};
}

} // namespace

ZEL_FUZZ_SEEDS("message_reader", MessageReaderSeeds);
