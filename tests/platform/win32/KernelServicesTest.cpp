// Kernel services: TLS indexes, the per-thread last error, code-page
// conversion with its error codes, file times, system figures and folder
// removal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DeviceServices.h"
#include "platform/FreeDiskSpace.h"
#include "platform/PlatformCore.h"
#include "platform/win32/KernelServices.h"
#include "platform/win32/Threads.h"
#include "support/ScopedEnvironment.h"

namespace {

// Checks what the Win32 kernel calls return, write and leave as the last error. The fixture starts
// the platform, registers the calling thread as the main one and clears its last error, on which
// the TLS, error, conversion and folder tests build. State kept per thread is tested by running a
// routine on a second thread, which passes its verdict back as an exit code. File times and system
// figures need no such setup and are plain tests, and the disk test changes process-wide settings
// that it has to put back.
class KernelServicesTest : public testing::Test {
protected:
    void SetUp() override
    {
        Zel::StartPlatform(nullptr);
        Zel::RegisterMainThread();
        SetLastError(ERROR_SUCCESS);
    }

    // Runs routine on a created thread and returns its exit code.
    static DWORD RunOnCreatedThread(LPTHREAD_START_ROUTINE routine, LPVOID parameter)
    {
        HANDLE thread = CreateThread(nullptr, 0, routine, parameter, 0, nullptr);
        // The function returns a value, so the ASSERT macros, which return nothing, cannot be used
        // here.
        EXPECT_NE(thread, nullptr);
        EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
        // The exit code is final only after the wait, and it must be read before CloseHandle gives
        // the handle up.
        const DWORD code = static_cast<ThreadHANDLE*>(thread)->ExitCode();
        CloseHandle(thread);
        return code;
    }
};

TEST_F(KernelServicesTest, TlsIndexesFollowEachOtherFromTwo)
{
    const DWORD first = TlsAlloc();
    const DWORD second = TlsAlloc();
    // Only a lower bound is checked, because indexes may already have been taken in this process.
    // 0 and 1 are never handed out.
    EXPECT_GE(first, 2u);
    EXPECT_NE(first, TLS_OUT_OF_INDEXES);
    EXPECT_EQ(second, first + 1);
}

TEST_F(KernelServicesTest, TlsValuesArePerThread)
{
    // Static, because a lambda passed as a thread routine cannot capture; the other thread reads
    // the index from here.
    static DWORD index;
    index = TlsAlloc();
    int mine = 1;
    ASSERT_TRUE(TlsSetValue(index, &mine));
    // The exit code is 1 only if the slot was empty on the new thread and then held that thread's
    // own pointer.
    const DWORD otherSawNull = RunOnCreatedThread(
        [](LPVOID) -> DWORD {
            int theirs = 2;
            const bool empty = TlsGetValue(index) == nullptr;
            TlsSetValue(index, &theirs);
            return empty && TlsGetValue(index) == &theirs;
        },
        nullptr);
    EXPECT_EQ(otherSawNull, 1u);
    // The store on the other thread went to the same index and must not show here.
    EXPECT_EQ(TlsGetValue(index), &mine);
}

TEST_F(KernelServicesTest, UnknownTlsIndexesHoldNothing)
{
    int value = 0;
    // 0 and 1 lie below the first index, 0x7FFFFFFF was not allocated, and TLS_OUT_OF_INDEXES is
    // the value that reports a failed allocation.
    for (const DWORD index : {0u, 1u, 0x7FFFFFFFu, TLS_OUT_OF_INDEXES}) {
        EXPECT_FALSE(TlsSetValue(index, &value)) << index;
        EXPECT_EQ(TlsGetValue(index), nullptr) << index;
    }
}

TEST_F(KernelServicesTest, LastErrorIsPerThreadAndStartsAtZero)
{
    SetLastError(ERROR_INVALID_PARAMETER);
    const DWORD seen = RunOnCreatedThread(
        [](LPVOID) -> DWORD {
            const DWORD initial = GetLastError();
            SetLastError(ERROR_ACCESS_DENIED);
            // A start value other than 0 turns into 0xDEAD, so the comparison below also fails
            // when the new thread inherits an error.
            return initial == 0 ? GetLastError() : 0xDEAD;
        },
        nullptr);
    EXPECT_EQ(seen, ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(KernelServicesTest, MultiByteToWideCharReportsSizesAndErrors)
{
    struct Case {
        const char* name;
        const char* source;
        int sourceLength;
        // The buffer is made anew for each case, so the table can only say whether to pass it or
        // null.
        bool withBuffer;
        int bufferLength;
        int result;
        DWORD error;
        std::wstring written;
    };
    // A source length of -1 counts the terminator, so "abc" gives 4, while a counted 3 gives 3. A
    // null buffer with length 0 asks for the size, but with length 8 it is an error. The short
    // buffer answers 0 although "ab" has already been written.
    const Case cases[] = {
        {"size with terminator", "abc", -1, false, 0, 4, ERROR_SUCCESS, L""},
        {"counted", "abc", 3, true, 8, 3, ERROR_SUCCESS, L"abc"},
        {"terminated", "abc", -1, true, 8, 4, ERROR_SUCCESS, std::wstring(L"abc", 4)},
        {"short buffer", "abc", -1, true, 2, 0, ERROR_INSUFFICIENT_BUFFER, L"ab"},
        {"empty source", "abc", 0, true, 8, 0, ERROR_INVALID_PARAMETER, L""},
        {"null source", nullptr, 3, true, 8, 0, ERROR_INVALID_PARAMETER, L""},
        {"null buffer", "abc", -1, false, 8, 0, ERROR_INVALID_PARAMETER, L""},
        {"negative buffer", "abc", -1, true, -1, 0, ERROR_INVALID_PARAMETER, L""},
    };
    for (const Case& c : cases) {
        // Without the reset, a successful case would be judged by the error of the case before it.
        SetLastError(ERROR_SUCCESS);
        wchar_t buffer[8] = {};
        const int result = MultiByteToWideChar(CP_ACP, 0, c.source, c.sourceLength,
                                               c.withBuffer ? buffer : nullptr, c.bufferLength);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
        EXPECT_EQ(std::wstring(buffer, c.written.size()), c.written) << c.name;
    }
}

TEST_F(KernelServicesTest, WideCharToMultiByteFollowsTheCodePage)
{
    struct Case {
        UINT codePage;
        // Includes the terminator, since the source is passed with length -1: two UTF-8 bytes give
        // 3, the single Windows-1252 byte gives 2.
        std::string expected;
    };
    // The system code page of the default language is Windows-1252.
    const Case cases[] = {{CP_UTF8, std::string("\xC3\xA9", 3)}, {CP_ACP, std::string("\xE9", 2)}};
    for (const Case& c : cases) {
        char buffer[8] = {};
        // Starts as TRUE so that the check below proves the call wrote FALSE.
        BOOL usedDefault = TRUE;
        const int result =
            WideCharToMultiByte(c.codePage, 0, L"\u00E9", -1, buffer, sizeof buffer, nullptr,
                                &usedDefault);
        EXPECT_EQ(result, static_cast<int>(c.expected.size())) << c.codePage;
        EXPECT_EQ(std::string(buffer, c.expected.size()), c.expected) << c.codePage;
        EXPECT_FALSE(usedDefault) << c.codePage;
    }
}

TEST(FileTimeTest, CompareFileTimeReadsBothHalvesUnsigned)
{
    struct Case {
        FILETIME first;
        FILETIME second;
        LONG result;
    };
    // The high halves decide first, as in {0xFFFFFFFF, 1} against {0, 2}, and the low halves only
    // on a tie. Read as signed, 0x80000000 would be negative and turn the first and third results
    // round.
    const Case cases[] = {
        {{0, 0x80000000}, {0, 0x7FFFFFFF}, 1},
        {{0xFFFFFFFF, 1}, {0, 2}, -1},
        {{0x80000000, 5}, {0x7FFFFFFF, 5}, 1},
        {{1, 5}, {2, 5}, -1},
        {{7, 9}, {7, 9}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareFileTime(&c.first, &c.second), c.result)
            << c.first.dwHighDateTime << ":" << c.first.dwLowDateTime;
    const FILETIME any{1, 1};
    // Null gives 0, the same answer as equal times, so a caller cannot tell the two apart.
    EXPECT_EQ(CompareFileTime(nullptr, &any), 0);
    EXPECT_EQ(CompareFileTime(&any, nullptr), 0);
}

TEST(FileTimeTest, SystemTimeCountsTenthsOfMicrosecondsSince1601)
{
    // Bounded by the same clock in tenths of microseconds: std::time reads
    // a coarser clock, which can still show the last second when the fine
    // one has passed into the next.
    const auto unitsNow = [] {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        // Microseconds times 10 are file-time units, and the constant is 1970 counted from 1601.
        // One second after 1970 gives 116444736010000000.
        return static_cast<std::uint64_t>(
                   std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count()) *
                   10 +
               116444736000000000ull;
    };
    FILETIME now{};
    const std::uint64_t before = unitsNow();
    GetSystemTimeAsFileTime(&now);
    const std::uint64_t after = unitsNow();
    const std::uint64_t units = (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    // The slack of 10 units is one microsecond, which allows for clock readings cut to whole
    // microseconds.
    EXPECT_GE(units + 10, before);
    EXPECT_LE(units, after + 10);
}

TEST(SystemFiguresTest, SystemInfoDescribesADesktopProcessor)
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    EXPECT_EQ(info.wProcessorArchitecture, 0);
    EXPECT_EQ(info.dwPageSize, 4096u);
    EXPECT_EQ(info.lpMaximumApplicationAddress, reinterpret_cast<LPVOID>(0x7FFEFFFF));
    // The one figure with only a lower bound; the others checked here are fixed values.
    EXPECT_GE(info.dwNumberOfProcessors, 1u);
    EXPECT_EQ(info.dwProcessorType, 586u);
    EXPECT_EQ(info.wProcessorRevision, 0x0803);
}

TEST(SystemFiguresTest, MemoryStatusOffersHalfOfTheFreeMemory)
{
    MEMORYSTATUS status{};
    // Unlike the Windows call, this one returns the free memory. Comparing with that result avoids
    // a second query, whose figure could differ. With 8 GiB free the total reads 8, the available
    // part 4 and the load 50 percent.
    const SIZE_T freeMemory = GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, 56u);
    EXPECT_EQ(status.dwMemoryLoad, 50u);
    EXPECT_EQ(status.dwTotalPhys, freeMemory);
    EXPECT_EQ(status.dwAvailPhys, freeMemory >> 1);
    EXPECT_EQ(status.dwAvailVirtual, freeMemory >> 1);
    EXPECT_GT(GlobalMemoryStatus(nullptr), 0u);
}

TEST(SystemFiguresTest, DiskFiguresAreAllTheFreeSpace)
{
    ULARGE_INTEGER freeToCaller{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER totalFree{};
    EXPECT_TRUE(GetDiskFreeSpaceExA("C:\\", &freeToCaller, &total, &totalFree));
    EXPECT_GT(freeToCaller.QuadPart, 0u);
    EXPECT_EQ(total.QuadPart, freeToCaller.QuadPart);
    EXPECT_EQ(totalFree.QuadPart, freeToCaller.QuadPart);
    // Every output is optional, and so is the path.
    EXPECT_TRUE(GetDiskFreeSpaceExA(nullptr, nullptr, nullptr, nullptr));
}

TEST(SystemFiguresTest, AFreeSpaceThatCannotBeReadIsAFailedQueryNotAFullDisk)
{
    const std::string missing = std::string(std::getenv("HOME")) + "/no-such-folder";
    // Points the data folder at a path that does not exist, so its free space cannot be read until
    // this object goes out of scope.
    const Zel::Test::ScopedEnvironment dataHome("XDG_DATA_HOME", missing.c_str());
    ULARGE_INTEGER freeToCaller{};
    // Keeps what the failing query prints out of the test output; the text itself is not checked.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(GetDiskFreeSpaceExA("C:\\", &freeToCaller, nullptr, nullptr));
    testing::internal::GetCapturedStderr();
    // The folder is still missing, so the success below shows that a set figure takes the place of
    // the measurement.
    Zel::SetFreeDiskSpaceFigure(12345);
    EXPECT_TRUE(GetDiskFreeSpaceExA("C:\\", &freeToCaller, nullptr, nullptr));
    EXPECT_EQ(freeToCaller.QuadPart, 12345u);
    // Takes the set figure away again; otherwise later queries in this process would go on
    // answering 12345.
    Zel::SetFreeDiskSpaceFigure(std::nullopt);
}

TEST(SystemFiguresTest, PriorityClassIsOnlyForTheOwnProcess)
{
    EXPECT_FALSE(SetPriorityClass(nullptr, NORMAL_PRIORITY_CLASS));
    EXPECT_TRUE(SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS));
}

TEST(SystemFiguresTest, PerformanceCounterRunsForward)
{
    LARGE_INTEGER frequency{};
    LARGE_INTEGER first{};
    LARGE_INTEGER second{};
    EXPECT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_TRUE(QueryPerformanceCounter(&first));
    EXPECT_TRUE(QueryPerformanceCounter(&second));
    EXPECT_GT(frequency.QuadPart, 0);
    // Two readings may fall on the same tick, so equal values are accepted.
    EXPECT_GE(second.QuadPart, first.QuadPart);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

TEST_F(KernelServicesTest, RemoveDirectoryMapsFailuresToWin32Codes)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(std::getenv("HOME")) / "rmdir";
    fs::create_directories(root / "empty");
    fs::create_directories(root / "full" / "inner");
    std::ofstream(root / "file") << "x";

    struct Case {
        const char* name;
        BOOL result;
        DWORD error;
    };
    // A folder with contents and a missing one share the general failure. Only a path that leads
    // through a regular file, as file/inner does, reports that the path was not found.
    const Case cases[] = {
        {"empty", TRUE, ERROR_SUCCESS},
        {"full", FALSE, ERROR_GEN_FAILURE},
        {"file/inner", FALSE, ERROR_PATH_NOT_FOUND},
        {"missing", FALSE, ERROR_GEN_FAILURE},
    };
    for (const Case& c : cases) {
        // A value that no case expects, so the first row proves that success also sets the last
        // error, to ERROR_SUCCESS.
        SetLastError(0xFFFF);
        const std::string path = (root / c.name).string();
        EXPECT_EQ(RemoveDirectoryA(path.c_str()), c.result) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    EXPECT_FALSE(fs::exists(root / "empty"));
    fs::remove_all(root);
}

} // namespace
