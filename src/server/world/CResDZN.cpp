/*
 * Tells a binary walkmesh from a text one when its bytes arrive, and forgets the borrowed pointers
 * when they are freed.
 */
#include "server/world/CResDZN.h"

#include <cstring>

#include "server/world/WalkmeshFormat.h"

bool CResDZN::OnDataLoaded()
{
    if (GetDataPointer() == nullptr) {
        return false;
    }
    if (m_parsed) {
        return true;
    }
    m_data = GetDataPointer();
    m_size = GetDataSize();
    // The size is tested first, so data shorter than the magic is never compared.
    const bool binary = m_size >= static_cast<std::int32_t>(WalkmeshFormat::kMagicSize) &&
                        std::memcmp(m_data, WalkmeshFormat::kMagic, WalkmeshFormat::kMagicSize) == 0;
    m_header = binary ? m_data : nullptr;
    m_parsed = true;
    return true;
}

bool CResDZN::OnDataFreed()
{
    m_parsed = false;
    m_size = 0;
    m_data = nullptr;
    m_header = nullptr;
    return true;
}
