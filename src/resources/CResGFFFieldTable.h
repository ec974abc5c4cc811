// The fields of the struct of a field file (CResGFF) being read, by first
// label index, filled as a search walks the struct's field list: a search
// walks only as far as the field it wants, from where the search before
// stopped, so that a loader reading field after field in the file's order
// reads each field's label once, and one asking for a field it already
// passed finds it at once.
//
// The table holds field indices, which never change; the file forgets it
// whenever the struct could gain a field or the labels change.
#pragma once

#include <cstdint>
#include <vector>

class CResGFFFieldTable {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    // Where the struct's field indices are: with an index array, data is its
    // offset in the field-indices section; without one (a struct of one
    // field), data is the field's index.
    struct Fields {
        std::uint32_t data = 0;
        bool indexArray = false;
        // The positions that can be walked.
        std::uint32_t readable = 0;
    };

    // Starts the empty table of the struct, for label indices below
    // labelCount. Inline, as a loader starts one for every struct it reads.
    void Begin(std::uint32_t structIndex, std::uint32_t labelCount, const Fields& fields)
    {
        if (m_slots.size() < labelCount) {
            Grow(labelCount);
        }
        if (++m_stamp == 0) {
            RestartStamps();
        }
        m_struct = structIndex;
        m_labelCount = labelCount;
        m_fields = fields;
        m_next = 0;
    }
    // Keeps the field for the label unless the label has one already: the
    // first field of a label is the one a search finds.
    void Add(std::uint32_t label, std::uint32_t fieldIndex)
    {
        std::uint64_t& slot = m_slots[label];
        if (static_cast<std::uint32_t>(slot >> kStampShift) != m_stamp) {
            slot = (std::uint64_t{m_stamp} << kStampShift) | fieldIndex;
        }
    }
    // Walks on from the next position, adding each field, until the field of
    // the wanted label or, with toTheEnd, through the last readable
    // position: the field index of the wanted label, kNone when none was
    // walked. fieldAt(position, fieldIndex, label) gives the field at the
    // position and its first label index, or false when the position cannot
    // be read; the walk then stops there for good, as the fields after it
    // cannot be reached either. The table had no field of the wanted label,
    // so the first one walked is the one a search finds.
    template <typename FieldAt>
    std::uint32_t Walk(std::uint32_t wanted, bool toTheEnd, FieldAt fieldAt)
    {
        // In locals, so that the slot writes do not make the loop read the
        // table's members again.
        std::uint64_t* const slots = m_slots.data();
        const std::uint64_t stamp = std::uint64_t{m_stamp} << kStampShift;
        const std::uint32_t readable = m_fields.readable;
        std::uint32_t found = kNone;
        std::uint32_t position = m_next;
        for (; position < readable; ++position) {
            std::uint32_t fieldIndex = 0;
            std::uint32_t label = 0;
            if (!fieldAt(position, fieldIndex, label)) {
                StopAt(position);
                return found;
            }
            std::uint64_t& slot = slots[label];
            if ((slot & kStampMask) != stamp) {
                slot = stamp | fieldIndex;
            }
            if (label == wanted && found == kNone) {
                found = fieldIndex;
                if (!toTheEnd) {
                    m_next = position + 1;
                    return found;
                }
            }
        }
        m_next = position;
        return found;
    }
    // The field of the label among the positions walked; kNone when none.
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
    // The file's label count when the table started: the file forgets the
    // table before it adds a label, so while the table holds a struct this
    // is the file's count.
    std::uint32_t GetLabelCount() const { return m_labelCount; }
    const Fields& GetFields() const { return m_fields; }
    // The next position to walk.
    std::uint32_t GetNextPosition() const { return m_next; }
    // Every readable position was walked.
    bool IsWalked() const { return m_next >= m_fields.readable; }
    // The walk reached the position; it goes on from there.
    void SetNextPosition(std::uint32_t position) { m_next = position; }
    // The walk found the position unreadable: no field at or after it can be
    // reached.
    void StopAt(std::uint32_t position) { m_next = m_fields.readable = position; }
    // Holds no struct any more.
    void Forget() { m_struct = kNone; }

private:
    static constexpr std::uint32_t kStampShift = 32;
    static constexpr std::uint64_t kStampMask = 0xFFFFFFFF00000000;

    // Makes a slot for every label index below labelCount.
    void Grow(std::uint32_t labelCount);
    // Clears every slot once the stamps wrap and starts them at 1 again.
    void RestartStamps();

    // Per label index: the stamp of the table that filled it in the upper
    // word, the field index in the lower; a slot of an older stamp is empty,
    // so that a new table clears nothing.
    std::vector<std::uint64_t> m_slots;
    std::uint32_t m_stamp = 0;
    std::uint32_t m_struct = kNone;
    std::uint32_t m_labelCount = 0;
    Fields m_fields;
    std::uint32_t m_next = 0;
};
