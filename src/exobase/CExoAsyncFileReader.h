// The base library's read-ahead worker: one thread that performs the reads
// CExoDiskFile::ReadAsync hands it, so that the main thread and the resource
// manager's prefetch thread go on while a large read runs. The client makes
// the one reader at start-up, publishes it with SetExoAsyncFileReader and
// deletes it at shutdown.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <functional>

#include "exobase/CExoMutex.h"
#include "platform/WinTypes.h"
#include "platform/win32/HANDLE_Mac.h"

class CExoAsyncFileReader {
public:
    // Starts the worker, which waits for the first request. Without a
    // platform to run threads on there is no worker and each read is done
    // at once by ReadAsync itself.
    CExoAsyncFileReader();
    // beforeEachRead runs on the worker before each read it performs, so
    // that a test can hold a read in flight for as long as it needs.
    explicit CExoAsyncFileReader(std::function<void()> beforeEachRead);
    // Asks the worker to end and waits for it; a read in progress is
    // finished first.
    ~CExoAsyncFileReader();
    CExoAsyncFileReader(const CExoAsyncFileReader&) = delete;
    CExoAsyncFileReader& operator=(const CExoAsyncFileReader&) = delete;

    // Hands over a read of count items of itemSize bytes from file into
    // buffer and returns. One read is outstanding at a time: the caller
    // waits for IsDone before handing over the next, and touches neither the
    // stream nor the buffer until then. A null file reads nothing.
    void ReadAsync(std::FILE* file, void* buffer, std::size_t itemSize, std::size_t count);
    // Hands over a read the caller has already performed (an entry that had
    // to be unpacked at once): it is done at once with the bytes given, so
    // that the caller learns of it as of any other read.
    void CompleteAsync(std::size_t bytesRead);
    // True once the last read handed over has been performed; false from
    // the hand-over (and before the first).
    bool IsDone() const { return m_done; }
    // Item size times the items the last performed read gave.
    std::size_t GetBytesRead();

private:
    static DWORD ThreadMain(LPVOID reader);
    // Performs the pending read, if any, and marks it done.
    void PerformRequest();

    std::function<void()> m_beforeEachRead;
    HANDLE m_thread = nullptr;
    // Guards the request fields below and the bytes read.
    CExoMutex m_lock;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_quit{false};
    std::FILE* m_file = nullptr;
    std::size_t m_itemSize = 0;
    std::size_t m_count = 0;
    std::size_t m_bytesRead = 0;
    void* m_buffer = nullptr;
};

// The program's reader; null before the client makes it and after it
// deletes it.
CExoAsyncFileReader* GetExoAsyncFileReader();
void SetExoAsyncFileReader(CExoAsyncFileReader* reader);
