// Builders of the engine's small resource files: room layouts (text), lip-
// sync files, sound sets and the name generator's letter tables. Tests and
// the demo data describe the contents; the builders write the files as the
// engine's readers expect them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DataTools {

// A room, track or third-section line: a name and a position.
struct LayoutPlacement {
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct LayoutHook {
    std::string firstName;
    std::string secondName;
    int value = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The orientation, scalar first.
    float w = 1.0f;
    float qx = 0.0f;
    float qy = 0.0f;
    float qz = 0.0f;
};

// Sections after the rooms are written up to the last one present (those
// before it absent are written with a count of 0), then "donelayout".
struct Layout {
    // Lines before "beginlayout".
    std::vector<std::string> preamble;
    std::vector<LayoutPlacement> rooms;
    std::optional<std::vector<LayoutPlacement>> tracks;
    std::optional<std::vector<LayoutPlacement>> third;
    std::optional<std::vector<LayoutHook>> hooks;
};

// Every line ends in CR LF.
std::string BuildLayoutText(const Layout& layout);

// A room visibility text: for each room in order, the room and the number
// of rooms it sees ("%s %d"), then one line per seen room, two spaces before
// the name. Lines end in LF, as the engine writes them.
struct VisibilityEntry {
    std::string room;
    std::vector<std::string> visible;
};
std::string BuildVisibilityText(const std::vector<VisibilityEntry>& entries);

struct LipKey {
    float time = 0.0f;
    std::uint8_t shape = 0;
};

std::string BuildLip(float length, const std::vector<LipKey>& keys);

inline constexpr int kSoundSetSituations = 28;
inline constexpr std::uint32_t kSoundSetNoSound = 0xFFFFFFFF;
inline constexpr std::uint32_t kSoundSetTableOffset = 12;

// "SSF V1.1", the table offset, zero bytes up to it and the 28 references.
std::string BuildSoundSet(const std::array<std::uint32_t, kSoundSetSituations>& stringRefs,
                          std::uint32_t tableOffset = kSoundSetTableOffset);

// A letter table: for each block (start, middle, end, in this order) the
// cumulative values of the single letters (N), of the letters after each
// first letter (N runs of N) and of the letters after each pair (N x N runs
// of N, pairs in the order first * N + second).
struct LetterTable {
    int letterCount = 0;
    std::array<std::vector<float>, 3> single;
    std::array<std::vector<float>, 3> pairs;
    std::array<std::vector<float>, 3> triples;
};

inline constexpr int kLetterStart = 0;
inline constexpr int kLetterMiddle = 1;
inline constexpr int kLetterEnd = 2;

// A table of letterCount letters whose every value is 0 (no letter ever
// chosen).
LetterTable MakeEmptyLetterTable(int letterCount);
// The 28-letter table of the letter frequencies in the words (lower case,
// 'a' to 'z', apostrophe and hyphen): starts from their first letters, ends
// from their last, middles from the rest.
LetterTable MakeLetterTableFromWords(const std::vector<std::string>& words);
std::string BuildLetterTable(const LetterTable& table);

} // namespace DataTools
