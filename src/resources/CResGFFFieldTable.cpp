#include "resources/CResGFFFieldTable.h"

#include <algorithm>

void CResGFFFieldTable::Begin(std::uint32_t structIndex, std::uint32_t labelCount,
                              const Fields& fields)
{
    if (m_slots.size() < labelCount) {
        m_slots.resize(labelCount, 0);
    }
    // Stamp 0 marks the slots never filled; when the stamps wrap, every slot
    // is cleared once.
    if (++m_stamp == 0) {
        std::fill(m_slots.begin(), m_slots.end(), 0);
        m_stamp = 1;
    }
    m_struct = structIndex;
    m_fields = fields;
    m_next = 0;
}
