// Seeds of the general feedback reports: the number, a prefix with its
// 16-bit length, then the record: a count and the values of its integers,
// floats, objects (a byte picking one of the target's objects: 0 the
// creature, 1 the door, 2 an unknown one, 3 none) and texts (each with its
// 16-bit length).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "datatools/ByteWriter.h"

namespace {

struct SeedRecord {
    std::uint8_t number;
    std::vector<std::int32_t> ints;
    std::vector<float> floats;
    std::vector<std::uint8_t> objects;
    std::vector<std::string> texts;
};

std::string Seed(const SeedRecord& record, const std::string& prefix = "")
{
    DataTools::ByteWriter bytes;
    bytes.PutU8(record.number);
    bytes.PutU16(static_cast<std::uint16_t>(prefix.size()));
    bytes.PutBytes(prefix);
    bytes.PutU8(static_cast<std::uint8_t>(record.ints.size()));
    for (const std::int32_t value : record.ints)
        bytes.PutU32(static_cast<std::uint32_t>(value));
    bytes.PutU8(static_cast<std::uint8_t>(record.floats.size()));
    for (const float value : record.floats) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        bytes.PutU32(bits);
    }
    bytes.PutU8(static_cast<std::uint8_t>(record.objects.size()));
    for (const std::uint8_t object : record.objects)
        bytes.PutU8(object);
    bytes.PutU8(static_cast<std::uint8_t>(record.texts.size()));
    for (const std::string& text : record.texts) {
        bytes.PutU16(static_cast<std::uint16_t>(text.size()));
        bytes.PutBytes(text);
    }
    return bytes.Take();
}

std::vector<std::string> FeedbackMessageSeeds()
{
    return {
        Seed({.number = 13, .objects = {1}}),
        Seed({.number = 62, .ints = {0, 0x18}, .objects = {0}}),
        Seed({.number = 108, .ints = {2, 7}}),
        Seed({.number = 142, .ints = {3, 4}, .floats = {2.5f}, .objects = {2}}),
        Seed({.number = 160, .ints = {1}, .objects = {0}, .texts = {"%s %n", "tag"}}),
        Seed({.number = 184, .texts = {"%d%%"}}, "[Ness] "),
        Seed({.number = 72}),
        Seed({.number = 4, .objects = {3}, .texts = {"rope"}}),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("feedback_message", FeedbackMessageSeeds);
