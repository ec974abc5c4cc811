// The fixed labels a loader reads from struct after struct of a field file
// (CResGFF), such as a conversation's node or link fields: one walk of a
// struct fills a CResGFFFieldView with the fields of all of them, each then
// read by its position in the set (its slot) without a search.
//
// The set maps every label index of the file it was last used with to its
// slot, made once per file and contents (the file's serial) and label count,
// as a kept label remembers its index. Walks write into the set: one must
// not be used from two threads at once. Loaders keep theirs at file scope,
// made before the program starts (constinit).
#pragma once

#include <cstdint>
#include <vector>

class CResGFFLabelSet {
public:
    static constexpr std::uint32_t kMaxLabels = 64;
    // The slot of a label index that is none of the set's labels.
    static constexpr std::uint8_t kNoSlot = 0xFF;

    // Each text is read up to its first 16 characters; the slot of a label
    // is its position in the array. A label given twice has its first slot.
    template <std::uint32_t Count>
    explicit constexpr CResGFFLabelSet(const char* const (&texts)[Count])
        : m_count(Count)
    {
        static_assert(Count <= kMaxLabels, "a field view holds at most kMaxLabels fields");
        for (std::uint32_t slot = 0; slot < Count; ++slot) {
            m_texts[slot] = texts[slot];
        }
    }

    constexpr std::uint32_t GetCount() const { return m_count; }
    constexpr const char* GetText(std::uint32_t slot) const { return m_texts[slot]; }

private:
    friend class CResGFF;

    const char* m_texts[kMaxLabels] = {};
    std::uint32_t m_count = 0;
    // The file the slots were made for: 0 for none (no file has serial 0).
    mutable std::uint64_t m_fileSerial = 0;
    mutable std::uint32_t m_labelCount = 0;
    // Per label index of that file, the slot of its label or kNoSlot.
    mutable std::vector<std::uint8_t> m_slots;
};
