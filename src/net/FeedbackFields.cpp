/*
 * Builds, at compile time, a table with one entry per feedback id, and ForId answers from it by
 * index. Each entry is a view of one of the constant field lists, so several ids share a list and
 * an id that was given none keeps an empty view. The lists and the table are constant and last as
 * long as the program, so a returned span stays valid and nothing has to be set up before the
 * first call.
 */
#include "net/FeedbackFields.h"

#include <array>

namespace FeedbackFields {

namespace {

using K = Kind;

constexpr Field kInt[] = {{K::Int32, 0, 0}};
constexpr Field kObject[] = {{K::ObjectId, 0, 0}};
constexpr Field kObjectInt[] = {{K::ObjectId, 0, 0}, {K::Int32, 0, 0}};
// Reports whose number the server keeps in its second integer slot.
constexpr Field kObjectSecondInt[] = {{K::ObjectId, 0, 0}, {K::Int32, 1, 0}};
// Slots are counted per kind, and the two sides may number them differently: the sender's integers
// 1 and 2 arrive in the reader's integers 0 and 1.
constexpr Field kObjectTwoInts[] = {{K::ObjectId, 0, 0}, {K::Int32, 1, 0}, {K::Int32, 2, 1}};
constexpr Field kTwoInts[] = {{K::Int32, 0, 0}, {K::Int32, 1, 1}};
// The second field names its item by the sender's object slot 1, but its result is text and goes
// to the reader's text slot 0.
constexpr Field kCarriedItem[] = {{K::ObjectId, 0, 0}, {K::ItemName, 1, 0}};
constexpr Field kItem[] = {{K::ItemName, 0, 0}};
constexpr Field kOnHit[] = {{K::ObjectId, 0, 0}, {K::Int32, 1, 0}, {K::Int32, 2, 1}, {K::Float, 0, 0}};
constexpr Field kObjectText[] = {{K::ObjectId, 0, 0}, {K::Text, 0, 0}};
constexpr Field kText[] = {{K::Text, 0, 0}};
constexpr Field kTwoTexts[] = {{K::ObjectId, 1, 0}, {K::Text, 0, 0}, {K::Text, 1, 1}, {K::Int32, 0, 0}};
constexpr Field kTagCount[] = {{K::ObjectId, 1, 0}, {K::Text, 1, 1}, {K::Int32, 0, 0}, {K::Int32, 1, 1}};
constexpr Field kTagCountModule[] = {{K::ObjectId, 1, 0}, {K::Text, 1, 1}, {K::Int32, 0, 0}, {K::Int32, 1, 1},
                                     {K::Text, 2, 2},     {K::Int32, 2, 2}, {K::Int32, 3, 3}};

// N is deduced from the array, so a field added to a list reaches its span without a count to
// update.
template <std::size_t N>
constexpr std::span<const Field> Of(const Field (&fields)[N])
{
    return std::span<const Field>(fields, N);
}

constexpr std::array<std::span<const Field>, kLastId + 1> BuildTable()
{
    std::array<std::span<const Field>, kLastId + 1> table{};
    // Both ends are included, and a later call for the same id replaces the earlier list. An id
    // above kLastId would index past the array, which stops the constant evaluation and so the
    // build.
    const auto set = [&table](std::span<const Field> fields, std::int32_t first, std::int32_t last) {
        for (std::int32_t id = first; id <= last; ++id) {
            table[static_cast<std::size_t>(id)] = fields;
        }
    };
    for (const std::int32_t id : {1, 143, 148, 149, 182, 183, 222}) {
        set(Of(kInt), id, id);
    }
    set(Of(kCarriedItem), 4, 4);
    set(Of(kCarriedItem), 47, 47);
    for (const std::int32_t id : {5, 93, 151, 228}) {
        set(Of(kObjectInt), id, id);
    }
    for (const std::int32_t id : {13, 31, 32, 46, 48, 202, 227}) {
        set(Of(kObject), id, id);
    }
    set(Of(kObject), 34, 44);
    set(Of(kObject), 125, 141);
    set(Of(kObject), 144, 146);
    set(Of(kItem), 50, 51);
    for (const std::int32_t id : {62, 66, 67, 70}) {
        set(Of(kObjectTwoInts), id, id);
    }
    for (const std::int32_t id : {63, 64, 68, 69}) {
        set(Of(kObjectSecondInt), id, id);
    }
    set(Of(kTwoInts), 71, 71);
    set(Of(kTwoInts), 108, 108);
    set(Of(kObjectText), 94, 94);
    set(Of(kOnHit), 142, 142);
    set(Of(kTwoTexts), 160, 160);
    set(Of(kTagCount), 161, 162);
    set(Of(kTagCountModule), 163, 163);
    set(Of(kTagCount), 164, 165);
    set(Of(kText), 204, 204);
    return table;
}

constexpr std::array<std::span<const Field>, kLastId + 1> kTable = BuildTable();

} // namespace

std::span<const Field> ForId(std::int32_t id)
{
    // Tested before the cast, since a negative id would turn into a huge index.
    if (id < kFirstId || id > kLastId) {
        return {};
    }
    return kTable[static_cast<std::size_t>(id)];
}

} // namespace FeedbackFields
