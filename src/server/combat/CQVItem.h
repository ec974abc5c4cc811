// The part of an item that the server item and the client item share: the
// base item index, a row of the rules' base item table, and six bytes the
// item carries along when it is copied.
#pragma once

#include <array>
#include <cstdint>

class CQVBaseItemEntry;

class CQVItem {
public:
    // The base item an item has before anything sets it.
    static constexpr std::int32_t kDefaultBaseItem = 30;

    // The entry of the base item index in the rules' table; null when no
    // rules are published or the index is outside the table.
    const CQVBaseItemEntry* GetBaseItemRow() const;

    std::int32_t baseItem = kDefaultBaseItem;
    // Copied with the item and otherwise left alone.
    std::array<std::uint8_t, 6> extraBytes{};
};
