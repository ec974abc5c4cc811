/*
 * Serialises small resource descriptions: layouts and visibility lists become text, while lip,
 * sound set and letter table data go through a ByteWriter into binary. No state is shared, so each
 * builder depends only on its arguments. Letter tables take separate steps: an empty table is
 * sized, word counts are added to it, the counts become running fractions, and a last pass writes
 * the floats. That pass writes the values as it finds them, so a table filled by hand keeps its
 * numbers.
 */
#include "datatools/SmallFormatBuilders.h"

#include <bit>
#include <charconv>

#include "datatools/ByteWriter.h"

namespace DataTools {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr int kTableLetters = 28;
constexpr int kBlocks = 3;

// The shortest text that reads back as the same float.
std::string FloatText(float value)
{
    // The shortest text of a float is far below 32 characters, so the conversion cannot run out of
    // room. to_chars adds no terminating zero, hence the cut at result.ptr; 1.0f comes out as "1".
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void PutLine(std::string& text, const std::string& line)
{
    text += line;
    text += kLineEnd;
}

// The count line is written even for an empty list, so a section without entries still reads as,
// for example, "roomcount 0".
void PutPlacements(std::string& text, const char* countWord,
                   const std::vector<LayoutPlacement>& placements)
{
    PutLine(text, std::string(countWord) + " " + std::to_string(placements.size()));
    for (const LayoutPlacement& p : placements) {
        PutLine(text, p.name + " " + FloatText(p.x) + " " + FloatText(p.y) + " " + FloatText(p.z));
    }
}

// Stores the float's bit pattern as an integer, so floats and integers share the byte order of
// PutU32.
void PutFloat(ByteWriter& out, float value)
{
    out.PutU32(std::bit_cast<std::uint32_t>(value));
}

// Gives 0 to 25 for 'a' to 'z', 26 for the apostrophe and 27 for the hyphen, which must stay below
// kTableLetters. Upper case and other characters give -1.
int LetterIndex(char c)
{
    if (c >= 'a' && c <= 'z') {
        return c - 'a';
    }
    if (c == '\'') {
        return 26;
    }
    return c == '-' ? 27 : -1;
}

// Turns each run of N counts into cumulative fractions of its total; runs
// without counts stay 0.
void MakeCumulative(std::vector<float>& values, int letters)
{
    // The size of values must be a multiple of letters, as the inner loops take whole runs. With
    // three letters, the counts 1, 0, 3 become 0.25, 0.25, 1: a letter that was not counted
    // repeats the value before it.
    const auto n = static_cast<std::size_t>(letters);
    for (std::size_t run = 0; run < values.size(); run += n) {
        float total = 0.0f;
        for (std::size_t k = 0; k < n; ++k) {
            total += values[run + k];
        }
        // Without this, an uncounted run would divide 0 by 0 and fill itself with NaN.
        if (total == 0.0f) {
            continue;
        }
        float sum = 0.0f;
        for (std::size_t k = 0; k < n; ++k) {
            sum += values[run + k];
            values[run + k] = sum / total;
        }
    }
}

} // namespace

std::string BuildLayoutText(const Layout& layout)
{
    std::string text;
    for (const std::string& line : layout.preamble) {
        PutLine(text, line);
    }
    PutLine(text, "beginlayout");
    PutPlacements(text, "roomcount", layout.rooms);
    // Tests whether a list is present, not whether it has entries: an empty hooks list still gives
    // 3. With only third set the result is 2, so "trackcount 0" precedes the obstacles.
    const int sections = layout.hooks ? 3 : layout.third ? 2 : layout.tracks ? 1 : 0;
    if (sections >= 1) {
        PutPlacements(text, "trackcount", layout.tracks.value_or(std::vector<LayoutPlacement>()));
    }
    if (sections >= 2) {
        PutPlacements(text, "obstaclecount", layout.third.value_or(std::vector<LayoutPlacement>()));
    }
    if (sections >= 3) {
        // Three sections are chosen only when hooks holds a list, so it needs no fallback as the
        // two before it do.
        PutLine(text, "doorhookcount " + std::to_string(layout.hooks->size()));
        for (const LayoutHook& h : *layout.hooks) {
            PutLine(text, h.firstName + " " + h.secondName + " " + std::to_string(h.value) + " " +
                              FloatText(h.x) + " " + FloatText(h.y) + " " + FloatText(h.z) + " " +
                              FloatText(h.w) + " " + FloatText(h.qx) + " " + FloatText(h.qy) + " " +
                              FloatText(h.qz));
        }
    }
    PutLine(text, "donelayout");
    return text;
}

std::string BuildVisibilityText(const std::vector<VisibilityEntry>& entries)
{
    std::string text;
    for (const VisibilityEntry& entry : entries) {
        text += entry.room + " " + std::to_string(entry.visible.size()) + "\n";
        for (const std::string& visible : entry.visible) {
            text += "  " + visible + "\n";
        }
    }
    return text;
}

std::string BuildLip(float length, const std::vector<LipKey>& keys)
{
    ByteWriter out;
    out.PutBytes("LIP V1.0");
    // The length is stored as given; it is neither derived from the keys nor compared with them.
    // Keys keep the caller's order and take 5 bytes each without padding, so two keys make a file
    // of 16 + 10 = 26 bytes.
    PutFloat(out, length);
    out.PutU32(static_cast<std::uint32_t>(keys.size()));
    for (const LipKey& key : keys) {
        PutFloat(out, key.time);
        out.PutU8(key.shape);
    }
    return out.Take();
}

std::string BuildSoundSet(const std::array<std::uint32_t, kSoundSetSituations>& stringRefs,
                          std::uint32_t tableOffset)
{
    ByteWriter out;
    out.PutBytes("SSF V1.1");
    out.PutU32(tableOffset);
    // 12 bytes are written by now, so the default offset adds nothing and an offset of 20 adds 8
    // zeros. The test also keeps the unsigned subtraction from wrapping for a smaller offset.
    if (tableOffset > out.Size()) {
        out.PutZeros(tableOffset - out.Size());
    }
    for (const std::uint32_t stringRef : stringRefs) {
        out.PutU32(stringRef);
    }
    return out.Take();
}

LetterTable MakeEmptyLetterTable(int letterCount)
{
    const auto n = static_cast<std::size_t>(letterCount);
    LetterTable table;
    table.letterCount = letterCount;
    for (int block = 0; block < kBlocks; ++block) {
        // Sizes grow with the power of the letter count: 28 letters need 28, 784 and 21952 floats
        // per block.
        table.single[block].assign(n, 0.0f);
        table.pairs[block].assign(n * n, 0.0f);
        table.triples[block].assign(n * n * n, 0.0f);
    }
    return table;
}

LetterTable MakeLetterTableFromWords(const std::vector<std::string>& words)
{
    LetterTable table = MakeEmptyLetterTable(kTableLetters);
    const auto n = static_cast<std::size_t>(kTableLetters);
    for (const std::string& word : words) {
        std::vector<std::size_t> letters;
        // Characters outside the table are dropped before positions are counted, so their
        // neighbours become adjacent: "Bob" counts as "ob".
        for (const char c : word) {
            if (LetterIndex(c) >= 0) {
                letters.push_back(static_cast<std::size_t>(LetterIndex(c)));
            }
        }
        const std::size_t length = letters.size();
        // For "anna", the first three letters count a start 'a', a start pair "an" and a start
        // triple "ann". The last 'a' counts as an end in the single, pair ("na") and triple
        // ("nna") tables. A word of three letters or fewer adds nothing to the ends.
        for (std::size_t i = 0; i < length; ++i) {
            // The first three letters are starts; the last is an end.
            const int block = i < 3 ? kLetterStart : i + 1 == length ? kLetterEnd : kLetterMiddle;
            const std::size_t letter = letters[i];
            if (i == 0 || block != kLetterStart) {
                table.single[block][letter] += 1.0f;
            }
            if (i >= 1 && (i == 1 || block != kLetterStart)) {
                table.pairs[block][letters[i - 1] * n + letter] += 1.0f;
            }
            if (i >= 2) {
                table.triples[block][(letters[i - 2] * n + letters[i - 1]) * n + letter] += 1.0f;
            }
        }
    }
    // Runs once, after the last word: the conversion overwrites the counts in place, so nothing
    // can be added afterwards.
    for (int block = 0; block < kBlocks; ++block) {
        MakeCumulative(table.single[block], kTableLetters);
        MakeCumulative(table.pairs[block], kTableLetters);
        MakeCumulative(table.triples[block], kTableLetters);
    }
    return table;
}

std::string BuildLetterTable(const LetterTable& table)
{
    const auto n = static_cast<std::size_t>(table.letterCount);
    ByteWriter out;
    out.PutBytes("LTR V1.0");
    out.PutU8(static_cast<std::uint8_t>(table.letterCount));
    const auto putRun = [&](const std::vector<float>& values, std::size_t run) {
        for (std::size_t k = 0; k < n; ++k) {
            PutFloat(out, values[run * n + k]);
        }
    };
    for (int block = 0; block < kBlocks; ++block) {
        putRun(table.single[block], 0);
    }
    // The table keeps each block in one piece, but the file interleaves them: for one first letter
    // come its start, middle and end runs, then the next letter's. Swapping the loops would keep
    // the size and misplace the values.
    for (std::size_t first = 0; first < n; ++first) {
        for (int block = 0; block < kBlocks; ++block) {
            putRun(table.pairs[block], first);
        }
    }
    for (std::size_t pair = 0; pair < n * n; ++pair) {
        for (int block = 0; block < kBlocks; ++block) {
            putRun(table.triples[block], pair);
        }
    }
    return out.Take();
}

} // namespace DataTools
