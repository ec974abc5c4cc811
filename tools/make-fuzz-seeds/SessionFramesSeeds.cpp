// Seeds of the transport's fuzz target: a flags byte (bit 0 the server takes
// players, bit 1 the client connects, bit 2 the applications answer), then
// records: a direction byte (bit 0 from the server, bit 1 drain after it)
// and the record with its 16-bit length. Connect requests and replies, game
// messages and a record larger than the first ring.
#include "FuzzSeeds.h"
#include "datatools/ByteWriter.h"

namespace {

void PutRecord(DataTools::ByteWriter& seed, std::uint8_t direction, const std::string& record)
{
    seed.PutU8(direction);
    seed.PutU16(static_cast<std::uint16_t>(record.size()));
    seed.PutBytes(record);
}

std::vector<std::string> SessionFramesSeeds()
{
    const std::string request = std::string("BNCS\x55\x00\x00\x10\x04", 9) + "Mira";
    const std::string reply = std::string("BNCRAC\x10\x55\x00\x00", 10);
    DataTools::ByteWriter connect;
    connect.PutU8(0x3);
    PutRecord(connect, 0x2, request);
    PutRecord(connect, 0x3, reply);
    PutRecord(connect, 0x2, "p message");
    DataTools::ByteWriter talk;
    talk.PutU8(0x7);
    PutRecord(talk, 0x0, "p one");
    PutRecord(talk, 0x1, "s two");
    PutRecord(talk, 0x2, std::string(60000, 'x'));
    PutRecord(talk, 0x2, "BN");
    return {connect.Take(), talk.Take()};
}

} // namespace

ZEL_FUZZ_SEEDS("session_frames", SessionFramesSeeds);
