/*
 * Records where the lip-sync bytes lie on the first load and forgets them on free, copying
 * nothing.
 */
#include "resources/CResLIP.h"

bool CResLIP::OnDataLoaded()
{
    if (GetDataPointer() == nullptr) {
        return false;
    }
    if (!m_loaded) {
        m_loaded = true;
        m_data = GetDataPointer();
        m_size = GetDataSize();
    }
    return true;
}

bool CResLIP::OnDataFreed()
{
    m_loaded = false;
    m_data = nullptr;
    m_size = 0;
    return true;
}
