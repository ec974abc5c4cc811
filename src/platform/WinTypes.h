// The Win32 scalar types, handles and records that the engine's Windows-shaped
// code passes around. Handles are pointers to the emulation's own objects
// (windows, device contexts, kernel objects), declared here and defined by
// the layer that makes them.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using BOOL = std::int32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using ATOM = std::uint16_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

struct HWND_Mac;
struct HDC_Mac;
struct HINSTANCE_Mac;
struct HICON_Mac;
struct HBRUSH_Mac;
struct HCURSOR_Mac;
struct HMENU_Mac;

using HWND = HWND_Mac*;
using HDC = HDC_Mac*;
using HINSTANCE = HINSTANCE_Mac*;
using HICON = HICON_Mac*;
using HBRUSH = HBRUSH_Mac*;
using HCURSOR = HCURSOR_Mac*;
using HMENU = HMENU_Mac*;

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// The Windows-style entry the runner calls.
using WinMainFunction = int (*)(HINSTANCE instance, HINSTANCE previous, char* commandLine,
                                int showCommand);

using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using SIZE_T = std::size_t;
using DWORD_PTR = std::uintptr_t;
using LPVOID = void*;

// Every kernel handle is one of the emulation's reference-counted objects.
class HANDLE_Mac;
using HANDLE = HANDLE_Mac*;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};
