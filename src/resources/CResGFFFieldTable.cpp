#include "resources/CResGFFFieldTable.h"

#include <algorithm>

void CResGFFFieldTable::Grow(std::uint32_t labelCount)
{
    m_slots.resize(labelCount, 0);
}

void CResGFFFieldTable::RestartStamps()
{
    // Stamp 0 marks the slots never filled.
    std::fill(m_slots.begin(), m_slots.end(), 0);
    m_stamp = 1;
}
