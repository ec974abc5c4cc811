// The label section of a field file (CResGFF) indexed by its 16 label bytes.
// A field search resolves its label once, here, and then walks the struct's
// fields comparing label indices instead of 16 bytes per field; a label the
// section does not hold answers at once that no field has it. Writing adds
// each new label through Append, so the index follows the file as it grows.
//
// A file may store the same 16 bytes at more than one label index (the
// format does not forbid it). Every copy then maps to the first, and
// GetFirst gives that first index for any label index, so that a field
// labelled with any copy is found.
//
// Loaders ask for the same few labels over and over, one struct after the
// other, each time by the same constant text. FindText remembers its answers
// by the text's address and characters, so that such a loop hashes each
// label once. The memory makes even a const search write: one index must
// not be searched from two threads at once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "resources/CResGFFList.h"

class CResGFFLabelIndex {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    static constexpr std::uint32_t kLabelLength = CResGFFList::kLabelLength;

    // The 16 bytes of a label as two little-endian words, compared whole.
    struct Label {
        std::uint64_t first = 0;
        std::uint64_t second = 0;

        bool operator==(const Label& other) const = default;
        // The first 16 characters of the text, zero-padded; made in
        // registers, as the key of every field search.
        static Label FromText(const char* text);
        // The 16 bytes as stored.
        static Label FromBytes(const std::uint8_t* bytes);
    };

    // Indexes the count labels of kLabelLength bytes at labels.
    void Build(const std::uint8_t* labels, std::uint32_t count);
    void Clear();
    // Indexes the label just added at index GetCount() of the section that
    // starts at labels. Its bytes must not be in the section before it.
    void Append(const std::uint8_t* labels);
    // The first index at which the section starting at labels holds the
    // label; kNone when it holds it nowhere.
    std::uint32_t Find(const std::uint8_t* labels, const Label& label) const;
    // Find for the label's first 16 characters.
    std::uint32_t FindText(const std::uint8_t* labels, const char* text) const;
    // The first index holding the same bytes as the label at index, which
    // must be below the count.
    std::uint32_t GetFirst(std::uint32_t index) const
    {
        return m_firsts.empty() ? index : m_firsts[index];
    }
    std::uint32_t GetCount() const { return m_count; }

private:
    // One remembered answer of FindText.
    struct Answer {
        const char* text = nullptr;
        Label label;
        std::uint32_t index = kNone;
    };
    // Each address has a set of kAnswerWays slots, newest first; a loader
    // of a large struct asks for a hundred labels or more.
    static constexpr std::uint32_t kAnswerSetBits = 6;
    static constexpr std::uint32_t kAnswerWays = 4;
    static constexpr std::uint32_t kAnswerCount = kAnswerWays << kAnswerSetBits;
    using Answers = std::array<Answer, kAnswerCount>;

    static std::uint32_t Hash(const Label& label);
    // The first slot of the set of the text's address.
    static std::uint32_t AnswerSet(const char* text);
    // FindText's search when no answer is remembered: finds the label and
    // remembers the answer for the text. Out of line, so that the search
    // that finds its answer stays short.
    [[gnu::noinline]] std::uint32_t FindAndRemember(const std::uint8_t* labels, const char* text,
                                                    Label label) const;
    // Forgets every remembered answer, as a new label may answer a text
    // that found none.
    void ForgetAnswers();
    // The slot holding the first index of the label, or the free slot where
    // it belongs.
    std::uint32_t FindSlot(const std::uint8_t* labels, const Label& label) const;
    // Adds the label at index, which is GetCount(), and counts it.
    void Insert(const std::uint8_t* labels, std::uint32_t index);
    // Makes room for labelCount labels, at most half of the slots.
    void Reserve(const std::uint8_t* labels, std::uint32_t labelCount);

    // Open addressing with linear probing over a power-of-two number of
    // slots; each holds the first index of one distinct label, or kNone.
    std::vector<std::uint32_t> m_slots;
    // For each label index, the first index of its bytes; empty as long as
    // no label repeats, which is the usual case, so that the common file
    // costs no second array.
    std::vector<std::uint32_t> m_firsts;
    std::uint32_t m_count = 0;
    // Made at the first FindText, so that an index only written to costs
    // nothing.
    mutable std::unique_ptr<Answers> m_answers;
    // Some answer is remembered since the last ForgetAnswers.
    mutable bool m_answered = false;
};
