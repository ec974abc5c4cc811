// Directory search with Windows wildcards, folder creation and file deletion
// by Windows name, for the engine's file listings (the resource manager's
// directory sources, the save list) and the server's archive writing. Names
// go through the path translation; failures set the emulated last error.
#pragma once

#include "platform/WinTypes.h"
#include "platform/win32/SystemTime.h"

constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 16;

constexpr int MAX_PATH = 260;
constexpr int kAlternateFileNameSize = 14;

// The Windows find record, 320 bytes; the alternate name is always empty.
struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char cFileName[MAX_PATH];
    char cAlternateFileName[kAlternateFileNameSize];
};
static_assert(sizeof(WIN32_FIND_DATAA) == 320);

// Lists the folder of a Windows pattern path ("saves\*.sav") whose names
// match the last component. Names beginning with '.' are never listed; a
// pattern that is a lone '*' or '?' lists "." and ".." first. The other
// entries come in the folder's own order. The name is handed out in the
// system code page, cut to 259 characters; times are the modification time.
// Returns the search, or INVALID_HANDLE_VALUE with ERROR_INVALID_PARAMETER
// (no record, a refused name, a path ending in '/') or ERROR_NO_MORE_FILES
// (nothing matched).
HANDLE FindFirstFileA(const char* path, WIN32_FIND_DATAA* record);
// The next entry; false with ERROR_NO_MORE_FILES when none is left, with
// ERROR_INVALID_HANDLE for a handle that is not an open search.
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* record);
// Ends the search; false with ERROR_INVALID_HANDLE for a handle that is not
// an open search.
BOOL FindClose(HANDLE search);

// Creates the folder and every missing folder above it. An existing folder
// gives false with ERROR_ALREADY_EXISTS. The security attributes are not
// used.
BOOL CreateDirectoryA(const char* path, LPSECURITY_ATTRIBUTES attributes);
// Removes a file. A missing name or a folder gives ERROR_FILE_NOT_FOUND, a
// file the process may not remove ERROR_ACCESS_DENIED.
BOOL DeleteFileA(const char* path);

namespace Zel {

// True when name matches pattern, without regard to ASCII case: '?' stands
// for one character, '*' for any run of characters (none included), and
// "*.*" matches every name.
bool MatchWildcard(const char* name, const char* pattern);

} // namespace Zel
