/*
 * Records where the layout text lies on the first load and forgets it on free, copying nothing.
 */
#include "resources/CResLYT.h"

bool CResLYT::OnDataLoaded()
{
    if (GetDataPointer() == nullptr) {
        return false;
    }
    if (!m_loaded) {
        m_loaded = true;
        m_text = GetDataPointer();
        m_size = GetDataSize();
    }
    return true;
}

bool CResLYT::OnDataFreed()
{
    m_loaded = false;
    m_text = nullptr;
    m_size = 0;
    return true;
}
