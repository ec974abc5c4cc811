/*
 * Exposes the whole file as its payload, recording pointer and size once per load without copying,
 * and clears both on free.
 */
#include "resources/CResPlainFile.h"

CResPlainFile::CResPlainFile()
{
    SetLeadingSpace(true);
}

bool CResPlainFile::OnDataLoaded()
{
    if (GetDataPointer() == nullptr) {
        return false;
    }
    if (m_parsed) {
        return true;
    }
    m_size = GetDataSize();
    m_data = GetDataPointer();
    m_parsed = true;
    return true;
}

bool CResPlainFile::OnDataFreed()
{
    m_parsed = false;
    m_size = 0;
    m_data = nullptr;
    return true;
}
