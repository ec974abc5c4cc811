// The Win32 kernel calls the engine makes beyond threads, answered from the
// device: thread-local storage, the per-thread last error, code-page
// conversion, the high-resolution counter, file-time comparison and a few
// system queries. Each keeps its Win32 name, argument order and result
// convention; answers that mean nothing on the device are fixed plausible
// values. The system time as a file time is in SystemTime.h.
#pragma once

#include "platform/WinTypes.h"
#include "platform/win32/SystemTime.h"

constexpr DWORD TLS_OUT_OF_INDEXES = 0xFFFFFFFF;

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD IDLE_PRIORITY_CLASS = 0x40;
constexpr DWORD BELOW_NORMAL_PRIORITY_CLASS = 0x4000;
constexpr DWORD NORMAL_PRIORITY_CLASS = 0x20;

// Indexes start at 2 and are never released. TlsGetValue and TlsSetValue on
// an index that was never allocated give null and false.
DWORD TlsAlloc();
LPVOID TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, LPVOID value);

// Per thread, 0 when the thread starts. A thread without a thread-local
// block stores nothing and reads 0.
void SetLastError(DWORD code);
DWORD GetLastError();

// Wide characters are 32-bit. A negative source length converts the
// terminator too; a buffer length of 0 asks for the size. Bad arguments give
// 0 with ERROR_INVALID_PARAMETER; a short buffer receives what fits and
// gives 0 with ERROR_INSUFFICIENT_BUFFER. Flags and the default character
// are not used.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceLength,
                        wchar_t* buffer, int bufferLength);
int WideCharToMultiByte(UINT codePage, DWORD flags, const wchar_t* source, int sourceLength,
                        char* buffer, int bufferLength, const char* defaultCharacter,
                        BOOL* usedDefaultCharacter);

BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// -1, 0 or 1 by the high then the low halves, unsigned; 0 when either is
// null.
LONG CompareFileTime(const FILETIME* first, const FILETIME* second);

struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
};

// A desktop x86 with the device's processor count.
void GetSystemInfo(SYSTEM_INFO* info);
// Every total is the device's free memory and every available figure half
// of it; returns the free memory.
SIZE_T GlobalMemoryStatus(MEMORYSTATUS* status);
// The path is ignored: each given figure is the free space of the file
// system that holds the documents folder.
BOOL GetDiskFreeSpaceExA(const char* path, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                         ULARGE_INTEGER* totalFree);

// The pseudo-handle of the own process, INVALID_HANDLE_VALUE.
HANDLE GetCurrentProcess();
// Renices the own process: 16 for idle, 6 for below normal, 0 otherwise.
BOOL SetPriorityClass(HANDLE process, DWORD priorityClass);

// Removes a folder by Windows name. Failure sets ERROR_ACCESS_DENIED,
// ERROR_PATH_NOT_FOUND (a component is not a folder) or ERROR_GEN_FAILURE.
BOOL RemoveDirectoryA(const char* path);
