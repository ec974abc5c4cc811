#include "exobase/CExoAsyncFileReader.h"

#include <utility>

#include "platform/win32/Threads.h"

namespace {

// The worker's exit code when it was asked to end.
constexpr DWORD kQuitExitCode = 1;

CExoAsyncFileReader* g_asyncFileReader = nullptr;

} // namespace

CExoAsyncFileReader::CExoAsyncFileReader() : CExoAsyncFileReader(std::function<void()>()) {}

CExoAsyncFileReader::CExoAsyncFileReader(std::function<void()> beforeEachRead)
    : m_beforeEachRead(std::move(beforeEachRead))
{
    // Made suspended, so that the worker never reads m_thread before it is
    // stored; its first pass runs on the first request.
    m_thread = CreateThread(nullptr, 0, &CExoAsyncFileReader::ThreadMain, this, CREATE_SUSPENDED,
                            nullptr);
}

CExoAsyncFileReader::~CExoAsyncFileReader()
{
    if (m_thread == nullptr) {
        return;
    }
    m_quit = true;
    // Resumes are counted by the thread layer, so this one reaches the
    // worker even when it comes before the worker has suspended itself.
    ResumeThread(m_thread);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
}

void CExoAsyncFileReader::ReadAsync(std::FILE* file, void* buffer, std::size_t itemSize,
                                    std::size_t count)
{
    m_lock.Lock();
    m_done = false;
    m_buffer = buffer;
    m_file = file;
    m_itemSize = itemSize;
    m_count = count;
    if (m_thread != nullptr) {
        ResumeThread(m_thread);
    } else {
        PerformRequest();
    }
    m_lock.Unlock();
}

void CExoAsyncFileReader::CompleteAsync(std::size_t bytesRead)
{
    m_lock.Lock();
    m_bytesRead = bytesRead;
    m_done = true;
    m_lock.Unlock();
}

std::size_t CExoAsyncFileReader::GetBytesRead()
{
    m_lock.Lock();
    const std::size_t bytesRead = m_bytesRead;
    m_lock.Unlock();
    return bytesRead;
}

DWORD CExoAsyncFileReader::ThreadMain(LPVOID parameter)
{
    auto* const reader = static_cast<CExoAsyncFileReader*>(parameter);
    while (!reader->m_quit) {
        if (reader->m_beforeEachRead) {
            reader->m_beforeEachRead();
        }
        reader->PerformRequest();
        SuspendThread(reader->m_thread);
    }
    return kQuitExitCode;
}

void CExoAsyncFileReader::PerformRequest()
{
    m_lock.Lock();
    m_bytesRead = 0;
    if (m_file != nullptr) {
        m_bytesRead = m_itemSize * std::fread(m_buffer, m_itemSize, m_count, m_file);
    }
    m_done = true;
    m_file = nullptr;
    m_buffer = nullptr;
    m_itemSize = 0;
    m_count = 0;
    m_lock.Unlock();
}

CExoAsyncFileReader* GetExoAsyncFileReader()
{
    return g_asyncFileReader;
}

void SetExoAsyncFileReader(CExoAsyncFileReader* reader)
{
    g_asyncFileReader = reader;
}
