#include "resources/CResZQP.h"

bool CResZQP::OnDataLoaded()
{
    if (GetDataPointer() == nullptr) {
        return false;
    }
    if (!m_loaded) {
        m_loaded = true;
        m_code = GetDataPointer();
        m_codeSize = GetDataSize();
    }
    return true;
}

bool CResZQP::OnDataFreed()
{
    m_loaded = false;
    m_code = nullptr;
    m_codeSize = 0;
    return true;
}
