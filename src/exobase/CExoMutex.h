// The engine's lock for data shared with its worker threads: the read-ahead
// worker, the input layer, the movie queue and the resource manager each own
// one. It is a critical section of the Win32 layer, so it is recursive (the
// owning thread may lock again and must unlock as often) and spins briefly
// before it blocks.
#pragma once

#include <memory>

struct CRITICAL_SECTION;

class CExoMutex {
public:
    CExoMutex();
    ~CExoMutex();
    CExoMutex(const CExoMutex&) = delete;
    CExoMutex& operator=(const CExoMutex&) = delete;

    void Lock();
    void Unlock();

private:
    std::unique_ptr<CRITICAL_SECTION> m_section;
};
