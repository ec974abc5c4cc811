// The fields of one struct of a field file (CResGFF) by label index: made
// when a loader reads a second field of the struct in a row, so that its
// further reads find their field at once instead of walking the struct's
// field list again. A struct read once, or between reads of another, keeps
// the walk, which then costs no more than before.
//
// The table holds field indices, which never change; the file forgets it
// whenever the struct could gain a field or the labels change.
#pragma once

#include <cstdint>
#include <vector>

class CResGFFFieldTable {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    // Starts the table of the struct, empty, for label indices below
    // labelCount.
    void Begin(std::uint32_t structIndex, std::uint32_t labelCount);
    // Keeps the field for the label unless the label has one already: the
    // first field of a label is the one a search finds.
    void Add(std::uint32_t label, std::uint32_t fieldIndex)
    {
        std::uint64_t& slot = m_slots[label];
        if (static_cast<std::uint32_t>(slot >> kStampShift) != m_stamp) {
            slot = (std::uint64_t{m_stamp} << kStampShift) | fieldIndex;
        }
    }
    // The field of the label; kNone when the struct has none.
    std::uint32_t Find(std::uint32_t label) const
    {
        if (label >= m_slots.size()) {
            return kNone;
        }
        const std::uint64_t slot = m_slots[label];
        return static_cast<std::uint32_t>(slot >> kStampShift) == m_stamp
                   ? static_cast<std::uint32_t>(slot)
                   : kNone;
    }
    // The struct the table holds; kNone when none.
    std::uint32_t GetStruct() const { return m_struct; }
    // Tells that a search of the struct walked its fields; true when the
    // search before walked the same struct, which is then worth a table.
    bool NoteWalk(std::uint32_t structIndex)
    {
        const bool again = structIndex == m_walked;
        m_walked = structIndex;
        return again;
    }
    // Holds no struct any more.
    void Forget()
    {
        m_struct = kNone;
        m_walked = kNone;
    }

private:
    static constexpr std::uint32_t kStampShift = 32;

    // Per label index: the stamp of the table that filled it in the upper
    // word, the field index in the lower; a slot of an older stamp is empty,
    // so that a new table clears nothing.
    std::vector<std::uint64_t> m_slots;
    std::uint32_t m_stamp = 0;
    std::uint32_t m_struct = kNone;
    std::uint32_t m_walked = kNone;
};
