/*
 * Answers a set of Win32 kernel calls through pthread, SDL and POSIX, with fixed figures where the
 * device has none to give. TLS indexes are ids in a process-wide map that leads to the pthread key
 * behind each, so both reading and writing a value start with a lookup there. The last error sits
 * in a per-thread slot reserved during static initialisation; of the calls here, the text
 * conversions and the folder removal set it. Both conversions share one template and differ in
 * character types and encodings.
 */
#include "platform/win32/KernelServices.h"

#include <SDL.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/DeviceServices.h"
#include "platform/FreeDiskSpace.h"
#include "platform/StrConv.h"
#include "platform/WinRuntime.h"
#include "platform/win32/IdMap.h"
#include "platform/win32/SystemQueries.h"
#include "platform/win32/ThreadLocalBlocks.h"

namespace {

using TlsIndexMap = Zel::Zel_PtrMap<unsigned int, unsigned long, 0u, 4294967294u>;

const DWORD kNoError = ERROR_SUCCESS;
// The offset is the same for every thread; LastErrorSlot combines it with the calling thread's
// block.
const std::size_t g_lastErrorOffset = Zel::RegisterThreadLocal(sizeof(DWORD), &kNoError);

// The map keeps key + 1, so that a lookup's 0 (no such index) never reads
// as key 0, which the platform hands out and other libraries use.
unsigned long StoredKey(pthread_key_t key)
{
    return static_cast<unsigned long>(key) + 1;
}

// Undoes the + 1 of StoredKey: key 0 is stored as 1 and comes back as 0, while a stored 0 means no
// such index. On false, key is left unset.
bool FindTlsKey(DWORD index, pthread_key_t& key)
{
    const unsigned long stored = TlsIndexMap::Instance()->Lookup(index);
    if (stored == 0)
        return false;
    key = static_cast<pthread_key_t>(stored - 1);
    return true;
}

DWORD* LastErrorSlot()
{
    return static_cast<DWORD*>(Zel::GetThreadLocal(g_lastErrorOffset));
}

// Counted source length: a negative length takes the terminated text and
// its terminator.
template <typename Char>
std::size_t SourceLength(const Char* source, int length)
{
    // For "ab", a length of -1 gives 3 and a length of 2 gives 2, so an explicit count gets no
    // terminator added.
    return length < 0 ? std::char_traits<Char>::length(source) + 1
                      : static_cast<std::size_t>(length);
}

// The steps both code-page conversions share.
template <typename To, typename From>
int ConvertCodePageText(const From* source, int sourceLength, To* buffer, int bufferLength,
                        Zel::StrConv conv)
{
    if (!source || sourceLength == 0 || bufferLength < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The whole text is converted before the buffer is looked at, so a size query returns the same
    // count a real conversion would produce.
    std::basic_string<To> converted;
    Zel::StrCopy<To, From>(converted, source, SourceLength(source, sourceLength), conv);
    const int produced = static_cast<int>(converted.size());
    if (bufferLength == 0)
        return produced;
    if (!buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With 5 units produced and room for 3, the first 3 are copied and the call still returns 0.
    // Nothing here appends a terminator.
    std::copy_n(converted.begin(), std::min(produced, bufferLength), buffer);
    if (bufferLength < produced) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return produced;
}

// Fixed answers of the system information: a desktop x86.
constexpr WORD kProcessorArchitectureX86 = 0;
constexpr DWORD kPageSize = 4096;
constexpr std::uintptr_t kMinimumApplicationAddress = 0x10000;
constexpr std::uintptr_t kMaximumApplicationAddress = 0x7FFEFFFF;
constexpr DWORD kProcessorTypePentium = 586;
constexpr DWORD kAllocationGranularity = 4096;
constexpr WORD kProcessorLevel = 6;
constexpr WORD kProcessorRevision = 0x0803;

constexpr DWORD kMemoryLoadPercent = 50;

constexpr int kIdleNiceValue = 16;
constexpr int kBelowNormalNiceValue = 6;

// Translates the errno of a failed rmdir. A missing folder and one that still has contents both
// take the general failure.
DWORD ErrorForRemoveFailure(int error)
{
    switch (error) {
    case EACCES:
        return ERROR_ACCESS_DENIED;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    default:
        return ERROR_GEN_FAILURE;
    }
}

} // namespace

DWORD TlsAlloc()
{
    pthread_key_t key;
    if (pthread_key_create(&key, nullptr) != 0)
        return TLS_OUT_OF_INDEXES;
    TlsIndexMap* map = TlsIndexMap::Instance();
    // Held across both steps, or two threads could be given the same next id. NextFreeId and
    // Insert lock again inside, which works because the lock is recursive.
    map->Lock();
    const DWORD index = map->NextFreeId();
    if (index != 0)
        map->Insert(index, StoredKey(key));
    map->Unlock();
    if (index == 0) {
        // No id was left to refer to this key, so it goes back to the platform, whose supply of
        // keys is limited.
        pthread_key_delete(key);
        return TLS_OUT_OF_INDEXES;
    }
    return index;
}

LPVOID TlsGetValue(DWORD index)
{
    pthread_key_t key;
    // Null stands both for an unknown index and for a thread that has not stored a value yet.
    return FindTlsKey(index, key) ? pthread_getspecific(key) : nullptr;
}

BOOL TlsSetValue(DWORD index, LPVOID value)
{
    pthread_key_t key;
    return FindTlsKey(index, key) && pthread_setspecific(key, value) == 0 ? TRUE : FALSE;
}

void SetLastError(DWORD code)
{
    if (!Zel::HasThreadLocalSlot())
        return;
    if (DWORD* slot = LastErrorSlot())
        *slot = code;
}

DWORD GetLastError()
{
    const DWORD* slot = LastErrorSlot();
    return slot ? *slot : ERROR_SUCCESS;
}

int MultiByteToWideChar(UINT codePage, DWORD, const char* source, int sourceLength,
                        wchar_t* buffer, int bufferLength)
{
    // The wide side is UTF-32 to match the 32-bit wchar_t, so lengths count code points: a
    // character above U+FFFF takes one unit, not a surrogate pair.
    const Zel::StrConv conv{Zel::EncodingForCodePage(codePage), Zel::kEncodingUTF32LE};
    return ConvertCodePageText<wchar_t, char>(source, sourceLength, buffer, bufferLength, conv);
}

int WideCharToMultiByte(UINT codePage, DWORD, const wchar_t* source, int sourceLength,
                        char* buffer, int bufferLength, const char*, BOOL* usedDefaultCharacter)
{
    const Zel::StrConv conv{Zel::kEncodingUTF32LE, Zel::EncodingForCodePage(codePage)};
    const int result =
        ConvertCodePageText<char, wchar_t>(source, sourceLength, buffer, bufferLength, conv);
    // Written only when the result is not 0, which includes a successful size query; after a
    // failure the caller's flag keeps its old value.
    if (result != 0 && usedDefaultCharacter)
        *usedDefaultCharacter = FALSE;
    return result;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    if (!count)
        return FALSE;
    count->QuadPart = static_cast<LONGLONG>(SDL_GetPerformanceCounter());
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (!frequency)
        return FALSE;
    frequency->QuadPart = static_cast<LONGLONG>(SDL_GetPerformanceFrequency());
    return TRUE;
}

LONG CompareFileTime(const FILETIME* first, const FILETIME* second)
{
    if (!first || !second)
        return 0;
    // The low halves count only when the high ones are equal: high 1, low 0 is later than high 0,
    // low 0xFFFFFFFF.
    if (first->dwHighDateTime != second->dwHighDateTime)
        return first->dwHighDateTime < second->dwHighDateTime ? -1 : 1;
    if (first->dwLowDateTime != second->dwLowDateTime)
        return first->dwLowDateTime < second->dwLowDateTime ? -1 : 1;
    return 0;
}

void GetSystemInfo(SYSTEM_INFO* info)
{
    if (!info)
        return;
    *info = SYSTEM_INFO{};
    info->wProcessorArchitecture = kProcessorArchitectureX86;
    info->dwPageSize = kPageSize;
    info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(kMinimumApplicationAddress);
    info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(kMaximumApplicationAddress);
    info->dwActiveProcessorMask = 1;
    info->dwNumberOfProcessors = static_cast<DWORD>(Zel::GetLogicalProcessorCount());
    info->dwProcessorType = kProcessorTypePentium;
    info->dwAllocationGranularity = kAllocationGranularity;
    info->wProcessorLevel = kProcessorLevel;
    info->wProcessorRevision = kProcessorRevision;
}

SIZE_T GlobalMemoryStatus(MEMORYSTATUS* status)
{
    // Read once and before the null test, so a null status still gets the figure as the result and
    // all fields agree: 1000 bytes free give totals of 1000 and 500 available.
    const SIZE_T freeMemory = static_cast<SIZE_T>(Zel::GetFreeMemory());
    if (!status)
        return freeMemory;
    const SIZE_T half = freeMemory >> 1;
    status->dwLength = sizeof(MEMORYSTATUS);
    status->dwMemoryLoad = kMemoryLoadPercent;
    status->dwTotalPhys = freeMemory;
    status->dwAvailPhys = half;
    status->dwTotalPageFile = freeMemory;
    status->dwAvailPageFile = half;
    status->dwTotalVirtual = freeMemory;
    status->dwAvailVirtual = half;
    return freeMemory;
}

BOOL GetDiskFreeSpaceExA(const char*, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                         ULARGE_INTEGER* totalFree)
{
    std::uint64_t freeSpace = 0;
    if (!Zel::QueryFreeDiskSpace(freeSpace))
        return FALSE;
    for (ULARGE_INTEGER* figure : {freeToCaller, total, totalFree}) {
        if (figure)
            figure->QuadPart = freeSpace;
    }
    return TRUE;
}

HANDLE GetCurrentProcess()
{
    return INVALID_HANDLE_VALUE;
}

BOOL SetPriorityClass(HANDLE process, DWORD priorityClass)
{
    // Only the pseudo-handle is accepted; any other handle is refused before a priority changes.
    if (process != GetCurrentProcess())
        return FALSE;
    int niceValue = 0;
    if (priorityClass == IDLE_PRIORITY_CLASS)
        niceValue = kIdleNiceValue;
    else if (priorityClass == BELOW_NORMAL_PRIORITY_CLASS)
        niceValue = kBelowNormalNiceValue;
    // The 0 names the calling process. Going back from 16 to 0 lowers the nice value, which the
    // system can deny to an unprivileged process; the result is then FALSE.
    return setpriority(PRIO_PROCESS, 0, niceValue) == 0 ? TRUE : FALSE;
}

// Since rmdir takes only empty folders, a folder with contents is left as it is. Success also
// resets the last error.
BOOL RemoveDirectoryA(const char* path)
{
    char translated[Zel::kMaxPathBuffer];
    if (Zel::TranslateWindowsPathChecked(path, translated, sizeof translated) &&
        rmdir(translated) == 0) {
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    SetLastError(ErrorForRemoveFailure(errno));
    return FALSE;
}
