/*
 * Wraps one critical section, initialised on construction and deleted on destruction, so no thread
 * may still hold the mutex when it is destroyed.
 */
#include "exobase/CExoMutex.h"

#include "platform/win32/CriticalSection.h"

CExoMutex::CExoMutex() : m_section(std::make_unique<CRITICAL_SECTION>())
{
    InitializeCriticalSection(m_section.get());
}

CExoMutex::~CExoMutex()
{
    DeleteCriticalSection(m_section.get());
}

void CExoMutex::Lock()
{
    EnterCriticalSection(m_section.get());
}

void CExoMutex::Unlock()
{
    LeaveCriticalSection(m_section.get());
}
