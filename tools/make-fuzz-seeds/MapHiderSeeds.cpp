// Seeds of the map hider fuzz target: a quay-sized map with its grid half
// explored and four note waypoints (one without a note, one disabled), the
// largest grid all unexplored with a note on it, a quarter-turned map with
// two notes, and a block whose reference points coincide (no grid).
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

void PutWord(std::string& seed, std::uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        seed.push_back(static_cast<char>(word >> shift & 0xFF));
}

void PutFloat(std::string& seed, float value)
{
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    PutWord(seed, word);
}

// A note waypoint: where it stands, and bit 0 "HasMapNote", bit 1
// "MapNoteEnabled".
struct Note {
    float x;
    float y;
    std::uint8_t flags;
};
constexpr std::uint8_t kEnabledNote = 3;
constexpr std::uint8_t kDisabledNote = 1;
constexpr std::uint8_t kNoNote = 2;

std::string Seed(std::int32_t resolution, std::int32_t northAxis, const std::int32_t (&map)[4],
                 const float (&world)[4], std::initializer_list<Note> notes, std::int32_t savedX,
                 std::int32_t savedY, std::uint32_t words, std::uint32_t fill)
{
    std::string seed;
    PutWord(seed, static_cast<std::uint32_t>(resolution));
    PutWord(seed, static_cast<std::uint32_t>(northAxis));
    PutWord(seed, 1);
    for (const std::int32_t point : map)
        PutWord(seed, static_cast<std::uint32_t>(point));
    for (const float point : world)
        PutFloat(seed, point);
    seed.push_back(static_cast<char>(notes.size()));
    for (const Note& note : notes) {
        PutFloat(seed, note.x);
        PutFloat(seed, note.y);
        seed.push_back(static_cast<char>(note.flags));
    }
    PutWord(seed, static_cast<std::uint32_t>(savedX));
    PutWord(seed, static_cast<std::uint32_t>(savedY));
    for (std::uint32_t word = 0; word < words; ++word)
        PutWord(seed, word % 2 == 0 ? fill : 0);
    return seed;
}

std::vector<std::string> MapHiderSeeds()
{
    return {
        Seed(40, 0, {0, 0, 440, 256}, {-2.0f, 22.0f, 22.0f, -2.0f},
             {{2.0f, 3.0f, kEnabledNote}, {8.0f, 12.0f, kDisabledNote}, {4.0f, 4.0f, kNoNote},
              {15.0f, 6.0f, kEnabledNote}},
             40, 23, 31, 0xFFFFFFFFu),
        Seed(88, 0, {0, 0, 440, 256}, {0.0f, 51.0f, 88.0f, 0.0f}, {{40.0f, 20.0f, kEnabledNote}}, 88, 51, 0, 0),
        Seed(20, 1, {10, 20, 400, 240}, {5.0f, 5.0f, 60.0f, 40.0f},
             {{10.0f, 10.0f, kEnabledNote}, {30.0f, 20.0f, kEnabledNote}}, 20, 11, 8, 0x0F0F0F0Fu),
        Seed(40, 0, {100, 100, 100, 100}, {3.0f, 3.0f, 3.0f, 3.0f}, {{3.0f, 3.0f, kEnabledNote}}, 40, 23, 2, 1),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("map_hider", MapHiderSeeds);
