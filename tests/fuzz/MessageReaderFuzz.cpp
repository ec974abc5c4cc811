// Fuzzes the game message reader. An input is a read script and a body: a
// byte n, then n script bytes, then the body a handler would be given. Each
// script byte names one read: its low four bits the field, its high four
// bits the count of a name or raw-bytes read. The reads run in script order
// over the body, as a handler reads whatever a message holds, and then the
// read marks are checked against the position.
#include <cstdint>
#include <cstdlib>

#include "net/CQVMessage.h"
#include "resources/CTlkTable.h"

namespace {

enum Field : std::uint8_t {
    kUInt8,
    kInt8,
    kBool,
    kUInt16,
    kInt16,
    kUInt32,
    kInt32,
    kUInt64,
    kFloat,
    kVector,
    kResName,
    kText,
    kBytes,
    kLocText,
    kLocTextFull,
    kSkipToEnd,
};

// Counts of raw-bytes reads, from none to lengths no body holds.
constexpr std::uint32_t kByteCounts[16] = {0,    1,    2,     3,      4,          7,          8,          16,
                                           100,  1000, 65535, 65536,  0x7FFFFFFF, 0x80000000, 0xFFFFFFF0, 0xFFFFFFFF};

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void ReadField(CQVMessage& message, std::uint8_t step, const std::uint8_t* body, std::uint32_t size)
{
    const int count = step >> 4;
    switch (static_cast<Field>(step & 0x0F)) {
    case kUInt8: message.ReadUInt8(8); break;
    case kInt8: message.ReadInt8(8); break;
    case kBool: message.ReadBool(); break;
    case kUInt16: message.ReadUInt16(16); break;
    case kInt16: message.ReadInt16(16); break;
    case kUInt32: message.ReadUInt32(32); break;
    case kInt32: message.ReadInt32(32); break;
    case kUInt64: message.ReadUInt64(); break;
    case kFloat: message.ReadFloat(32); break;
    case kVector: message.ReadVector(); break;
    case kResName: message.ReadResName(count + 1); break;
    case kText: {
        const CExoText text = message.ReadText(32);
        Require(text.Length() <= static_cast<int>(size));
        break;
    }
    case kBytes: {
        const std::uint32_t length = kByteCounts[count];
        const std::uint8_t* bytes = message.ReadBytes(length);
        Require(bytes == nullptr || (bytes >= body && std::uint64_t(bytes - body) + length <= size));
        break;
    }
    case kLocText: message.ReadLocText(); break;
    case kLocTextFull: {
        CResName soundName;
        float soundLength = 0.0f;
        message.ReadLocTextFull(soundName, &soundLength);
        break;
    }
    case kSkipToEnd: message.SkipToEnd(); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Localised texts look their references up in the engine's talk table.
    static CTlkTable table;
    SetTlkTable(&table);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size - 1 < data[0]) {
        return 0;
    }
    const std::uint8_t* script = data + 1;
    const std::size_t steps = data[0];
    const std::uint8_t* body = script + steps;
    const auto bodySize = static_cast<std::uint32_t>(size - 1 - steps);

    CQVMessage message;
    message.BeginRead(body, bodySize, CQVMessage::kNoPlayer, 1);
    for (std::size_t step = 0; step < steps; ++step) {
        ReadField(message, script[step], body, bodySize);
        Require(message.IsReadPastEnd() == (message.GetReadPosition() > bodySize));
        Require(!(message.IsReadPastEnd() && message.HasUnreadData()));
    }
    return 0;
}
