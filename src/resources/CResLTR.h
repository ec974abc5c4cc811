// The letter table resource (type 2036, "ltr"): the cumulative probabilities
// from which the name generator (CQVNameGen) makes up pronounceable names.
// For an alphabet of up to 28 letters it gives the odds of a first, middle
// and last letter on their own, after one given letter and after two given
// letters.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "resources/CRes.h"

class CResLTR : public CRes {
public:
    static constexpr std::uint16_t kResourceType = 2036;
    // Letters 0 to 25 are 'a' to 'z', 26 the apostrophe and 27 the hyphen.
    static constexpr int kMaxLetters = 28;
    // "LTR ", "V1.0" and the letter count.
    static constexpr std::uint64_t kHeaderSize = 9;

    // The three blocks each letter context has, in file order.
    enum class Block { Start = 0, Middle = 1, End = 2 };

    // Parses the table; false, with a warning, for another header, more than
    // 28 letters, or fewer bytes than the letter count needs.
    bool OnDataLoaded() override;
    // Frees the parsed blocks.
    bool OnDataFreed() override;

    bool IsParsed() const { return m_parsed; }
    int GetLetterCount() const { return m_letterCount; }
    // Letter-count cumulative values each; the letters are not checked
    // against the count.
    std::span<const float> GetSingleLetterBlock(Block block) const;
    std::span<const float> GetDoubleLetterBlock(Block block, int first) const;
    std::span<const float> GetTripleLetterBlock(Block block, int first, int second) const;

    // The character a letter index stands for.
    static char GetLetter(int index);

private:
    static constexpr int kBlockCount = 3;

    bool m_parsed = false;
    int m_letterCount = 0;
    // Per block: N values; N x N values, one run of N per first letter;
    // N x N x N values, one run of N per pair of letters.
    std::vector<float> m_single[kBlockCount];
    std::vector<float> m_double[kBlockCount];
    std::vector<float> m_triple[kBlockCount];
};
