// The fields that follow the id of a general feedback message (client-side
// message 11). The server's writer and the client's reader both walk this one
// table, so that what goes out for an id is exactly what is read back.
#pragma once

#include <cstdint>
#include <span>

namespace FeedbackFields {

// The first and last feedback id the client knows.
constexpr std::int32_t kFirstId = 0;
constexpr std::int32_t kLastId = 228;

enum class Kind : std::uint8_t {
    ObjectId,
    Int32,
    Float,
    Text,
    // An item's name: Bool 1 and the name as a localised string, or Bool 0
    // and a UInt8 base item type whose name is shown.
    ItemName,
};

// One field: its kind, the slot of the sender's bundle it is taken from (for
// an item's name, the object slot naming the item) and the slot of the
// client's bundle it is read into (for an item's name, a text slot).
struct Field {
    Kind kind;
    std::uint8_t senderSlot;
    std::uint8_t readerSlot;
};

// The base item type written in place of the name of an item that no longer
// exists; no base item table row holds it.
constexpr std::uint8_t kNoBaseItem = 255;

// The fields of the id, in order; empty for an id without fields or outside
// kFirstId to kLastId.
std::span<const Field> ForId(std::int32_t id);

} // namespace FeedbackFields
