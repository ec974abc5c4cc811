// The Windows runtime-library calls the engine was written against, on the
// device: file calls that take Windows names and translate them to device
// paths, the case-insensitive string helpers, the Windows-style bounded
// formatter and the classic linear-congruential rand.
//
// The calls that share a name with the C library (fopen, remove, rename,
// stat, chmod, rand, srand) live in namespace Zel so that other libraries in
// the process keep the C library's own versions.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace Zel {

// Size of every path buffer the translation writes.
constexpr std::size_t kMaxPathBuffer = 1024;

// Turns a Windows-style name into a device path: a leading folder token such
// as "{kApplicationSupportFolderType}" becomes the application's folder in
// the documents folder, a leading drive or alias (the part up to a ':' that
// comes before any separator) is dropped, and the rest is lower-cased with
// '\' turned into '/'.
//
// Names reach here from data files and from the player (save names), so a
// name is refused when, after that leading drive or alias, it still holds a
// ':' or has a ".." component: either would let the name leave the folder its
// alias names. The result must fit in size bytes with its terminator.
//
// Returns false on refusal, on a result that does not fit, on a null name or
// destination and when name and destination are the same buffer; errno is
// then ENAMETOOLONG for the size and EINVAL otherwise, and a destination of
// at least one byte holds the empty text.
bool TranslateWindowsPathChecked(const char* name, char* destination, std::size_t size);

// TranslateWindowsPathChecked into a buffer of kMaxPathBuffer bytes, for
// callers that open whatever comes out: a refused name becomes the empty
// path, which opens nothing. Does nothing when the two are the same buffer
// or either is null.
void TranslateWindowsPath(const char* name, char* destination);

// Creates a device folder and every missing folder above it; true when the
// folder exists afterwards.
bool MakeDirectories(const char* path);
// True when path ends with '.' and extension (in any case) and is longer than
// the extension.
bool HasExtension(const char* path, const char* extension);
// The length in bytes of an open file, its position unchanged; -1 on failure.
long GetFileLength(std::FILE* file);
// Translates name into *translated; -1 when translated is null, the name is
// refused or nothing exists there, else 0 with *isDirectory (when given)
// telling whether it is a folder.
int TranslateAndStat(const char* name, std::string* translated, bool* isDirectory);

// The C library's calls on translated names. A refused name fails with errno
// EINVAL (ENAMETOOLONG for one too long). fopen for writing or appending
// creates the missing folders of the path and tries once more.
std::FILE* fopen(const char* name, const char* mode);
int remove(const char* name);
void rename(const char* oldName, const char* newName);
int stat(const char* name, struct ::stat* information);
int chmod(const char* name, mode_t mode);

int rand();
void srand(unsigned int seed);
// Moves the sequence on as count calls of rand would, in a time that grows
// with the count's bits, not the count.
void SkipRand(std::uint64_t count);
// Writes the next rows x columnCount values of the sequence, the same values
// in the same order as that many calls of rand, row by row into the columns:
// columns[k][row] is the value of call row x columnCount + k. The shared seed
// is touched only twice.
void FillRandColumns(int* const* columns, std::size_t columnCount, std::size_t rows);

// Told about an invalid argument before the call fails; the default writes
// the report to the standard error stream and lets the call return. Returns
// the previous handler.
using InvalidParameterHandler = void (*)(const wchar_t* expression, const wchar_t* function,
                                         const wchar_t* file, unsigned int line);
InvalidParameterHandler SetInvalidParameterHandler(InvalidParameterHandler handler);

} // namespace Zel

// -1, 0 or 1. A null argument goes to the invalid-parameter handler and gives
// 22 with errno EINVAL.
int _stricmp(const char* a, const char* b);
// At most n characters; no null checks.
int _strnicmp(const char* a, const char* b, int n);
char* _strlwr(char* text);
char* _strupr(char* text);
// The local date as "mm/dd/yy"; buffer holds at least 10 bytes.
char* _strdate(char* buffer);
// Windows semantics: the output's length when it fits with its terminator;
// otherwise the first size characters with no terminator and the result size
// when the output was exactly size characters long, -1 when longer.
int _vsnprintf(char* buffer, std::size_t size, const char* format, va_list arguments);
bool _finite(double x);
