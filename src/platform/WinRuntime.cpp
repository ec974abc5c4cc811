/*
 * Carries out Windows runtime calls with the C library and POSIX. Calls that take a Windows file
 * name first pass it through TranslateWindowsPathChecked, and a refused name never reaches the
 * system call. The random calls share one atomic seed: rand moves it by one step, while SkipRand
 * and FillRandColumns jump it ahead with RandJumpOf and stay on the same sequence. The case-blind
 * comparisons, the folder token match and the extension test all rest on CompareNoCase.
 */
#include "platform/WinRuntime.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string>
#include <string_view>
#include <utility>

#include "platform/AppIdentity.h"
#include "platform/DisplayMetrics.h"
#include "platform/WideVectors.h"

namespace {

// Folder tokens that may open a Windows name. Every one names the same place,
// the application's folder in the documents folder.
constexpr std::string_view kFolderTokens[] = {
    "{kDocumentsFolderType}",        "{kApplicationSupportFolderType}",
    "{kPreferencesFolderType}",      "{kTemporaryFolderType}",
    "{kSharedUserDataFolderType}",   "{kCachedDataFolderType}",
    "{kLogsFolderType}",
};

// The process's umask still takes bits away from this when mkdir applies it.
constexpr mode_t kNewFolderPermissions = 0777;

// The classic runtime library's linear-congruential generator.
constexpr std::uint32_t kRandMultiplier = 214013;
constexpr std::uint32_t kRandIncrement = 2531011;
// A value is bits 16 to 30 of the seed, so it lies in 0..32767; the low bits and the top bit are
// never seen by callers.
constexpr int kRandShift = 16;
constexpr std::uint32_t kRandMask = 0x7FFF;

// The answer of _stricmp to a null argument, after the invalid-parameter
// report: the Windows runtime's EINVAL.
constexpr int kInvalidParameterResult = 22;

constexpr wchar_t kStricmpFunction[] = L"int _stricmp(const char *, const char *)";
constexpr wchar_t kStricmpSourceFile[] = L"WinRuntimeExtras";
constexpr unsigned int kStricmpFirstArgumentLine = 299;
constexpr unsigned int kStricmpSecondArgumentLine = 300;

// "mm/dd/yy" and its terminator.
constexpr std::size_t kDateBufferSize = 10;

void ReportInvalidParameter(const wchar_t* expression, const wchar_t* function,
                            const wchar_t* file, unsigned int line)
{
    std::fprintf(stderr, "Invalid parameter detected in function %ls. File: %ls Line: %d\n",
                 function, file, static_cast<int>(line));
    std::fprintf(stderr, "Expression: %ls\n", expression);
}

std::atomic<Zel::InvalidParameterHandler> g_invalidParameterHandler{&ReportInvalidParameter};

// The generator is the engine's one seedable rand; relaxed atomics keep a
// stray call from another thread well defined without ordering anything.
std::atomic<std::uint32_t> g_randSeed{0};

// Unsigned arithmetic wraps modulo 2^32, which is part of the sequence; a signed type would make
// the overflow undefined.
std::uint32_t RandStep(std::uint32_t seed)
{
    return seed * kRandMultiplier + kRandIncrement;
}

int RandValue(std::uint32_t seed)
{
    return static_cast<int>((seed >> kRandShift) & kRandMask);
}

// The step seed * a + c taken count times is seed * A + C; A and C are built
// from the steps of two, four, eight... that the count's bits name.
struct RandJump {
    // The defaults are the jump of zero steps: seed * 1 + 0 leaves the seed as it is.
    std::uint32_t multiplier = 1;
    std::uint32_t increment = 0;
};

// Walks the count's bits from the lowest, squaring the step each round. For a count of 5 (binary
// 101) it takes the one-step jump, passes over the two-step one and adds the four-step one, three
// rounds in all.
RandJump RandJumpOf(std::uint64_t count)
{
    RandJump jump;
    std::uint32_t stepMultiplier = kRandMultiplier;
    std::uint32_t stepIncrement = kRandIncrement;
    for (; count != 0; count >>= 1) {
        if ((count & 1) != 0) {
            jump.multiplier *= stepMultiplier;
            // Applying the step after the jump so far gives (seed * A + C) * a + c, so C becomes C
            // * a + c.
            jump.increment = jump.increment * stepMultiplier + stepIncrement;
        }
        // Doing the step twice gives seed * a * a + (a + 1) * c. The increment has to be updated
        // first, because it needs the multiplier before it is squared.
        stepIncrement = (stepMultiplier + 1) * stepIncrement;
        stepMultiplier *= stepMultiplier;
    }
    return jump;
}

// Reports under the name of _stricmp, so it suits that function only. The handler is loaded once,
// so the null check and the call see the same pointer, and errno is set after the call so that the
// handler cannot change what the caller finds there.
int InvalidParameter(const wchar_t* expression, unsigned int line)
{
    const Zel::InvalidParameterHandler handler = g_invalidParameterHandler.load();
    if (handler)
        handler(expression, kStricmpFunction, kStricmpSourceFile, line);
    errno = EINVAL;
    return kInvalidParameterResult;
}

// Characters are compared as the signed 8-bit values the Windows runtime
// compares, after lower-casing in the C locale.
signed char LowerForCompare(char c)
{
    return static_cast<signed char>(std::tolower(static_cast<unsigned char>(c)));
}

// Stops at the first difference, at a terminator common to both, or after limit characters; a
// limit of 0 compares equal. Since the values are signed, a byte such as 0xE9 counts as -23 and
// sorts before every ASCII character, even before the end of a shorter string.
int CompareNoCase(const char* a, const char* b, std::size_t limit)
{
    for (std::size_t i = 0; i < limit; ++i) {
        const signed char left = LowerForCompare(a[i]);
        const signed char right = LowerForCompare(b[i]);
        if (left < right)
            return -1;
        if (left > right)
            return 1;
        if (left == 0)
            return 0;
    }
    return 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The size test comes first so that the comparison never reads past the end of text.
    return text.size() >= prefix.size() &&
           CompareNoCase(text.data(), prefix.data(), prefix.size()) == 0;
}

std::string ApplicationFolder()
{
    char documents[Zel::kMaxPathBuffer];
    Zel::GetDocumentsFolderPath(documents, sizeof(documents));
    std::string folder = documents;
    const std::string& appName = Zel::GetAppNameForFiles();
    if (!appName.empty())
        folder += "/" + appName;
    return folder;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The part of a name after its leading drive or alias: a ':' counts only when
// no separator comes before it.
std::string_view WithoutLeadingAlias(std::string_view name)
{
    // "C:\Save" gives "\Save", while "a\b:c" comes back whole because its separator is found
    // first; IsSafeRelativeName then refuses it for the ':'.
    const std::size_t stop = name.find_first_of(":\\/");
    if (stop != std::string_view::npos && name[stop] == ':')
        return name.substr(stop + 1);
    return name;
}

// The engine builds its names with at most one leading alias, so a ':' after
// it can only come from a data or player name that tries to name another
// drive or alias, and a ".." component climbs out of the folder the alias
// names.
bool IsSafeRelativeName(std::string_view rest)
{
    if (rest.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end]))
            ++end;
        // Only a component that is exactly ".." is refused, so "a\..\b" fails while "..a" and
        // "a..b" pass. Both kinds of slash end a component, as the check runs before '\' is turned
        // into '/'.
        if (rest.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// Returns false so that a caller can clear the destination, set errno and fail in a single
// statement. A null destination or a size of 0 is tolerated and nothing is written.
bool Refuse(char* destination, std::size_t size, int error)
{
    if (destination && size > 0)
        destination[0] = '\0';
    errno = error;
    return false;
}

bool IsFolder(const char* path)
{
    // stat follows symbolic links, so a link to a folder counts as a folder.
    struct ::stat information{};
    return ::stat(path, &information) == 0 && S_ISDIR(information.st_mode);
}

// mkdir that also accepts a folder that is already there.
bool MakeFolder(const std::string& path)
{
    return ::mkdir(path.c_str(), kNewFolderPermissions) == 0 ||
           (errno == EEXIST && IsFolder(path.c_str()));
}

} // namespace

namespace Zel {

bool TranslateWindowsPathChecked(const char* name, char* destination, std::size_t size)
{
    if (!name || !destination)
        return Refuse(destination, size, EINVAL);
    // The shared buffer is left alone here, since clearing the destination would wipe out the
    // caller's name.
    if (name == destination) {
        errno = EINVAL;
        return false;
    }

    std::string_view rest = name;
    std::string path;
    // The token match ignores case, and at most one token is replaced.
    // "{kLogsFolderType}\Save\A.DAT" becomes the application's folder followed by "/save/a.dat";
    // no separator is put in, so the one after the token has to come from the name.
    for (const std::string_view token : kFolderTokens) {
        if (StartsWithNoCase(rest, token)) {
            path = ApplicationFolder();
            rest.remove_prefix(token.size());
            break;
        }
    }
    rest = WithoutLeadingAlias(rest);
    if (!IsSafeRelativeName(rest))
        return Refuse(destination, size, EINVAL);

    // Only the name's own part is lower-cased; the application's folder already in path keeps its
    // case, which matters on a case-sensitive file system.
    for (const char c : rest)
        path += c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Equality is refused too, because the terminator needs a byte: 1023 characters are the most
    // that fit in 1024.
    if (path.size() >= size)
        return Refuse(destination, size, ENAMETOOLONG);
    std::memcpy(destination, path.c_str(), path.size() + 1);
    return true;
}

void TranslateWindowsPath(const char* name, char* destination)
{
    if (!name || !destination || name == destination)
        return;
    TranslateWindowsPathChecked(name, destination, kMaxPathBuffer);
}

bool MakeDirectories(const char* path)
{
    if (!path)
        return false;
    std::string folder = path;
    if (folder.empty() || folder == "/")
        return true;
    // The whole path is tried first, so an existing folder or one with an existing parent costs a
    // single mkdir. Only ENOENT, a missing parent, is worth going on for.
    if (MakeFolder(folder))
        return true;
    if (errno != ENOENT)
        return false;

    if (folder.back() == '/')
        folder.pop_back();
    // The search starts at 1 to pass over the root's slash. With no other slash there is no parent
    // folder left to create.
    if (folder.find('/', 1) == std::string::npos)
        return false;
    // Creates the parents from the top down: "/a/b/c" makes "/a" and "/a/b" here and the full path
    // after the loop. Parents that already exist are accepted by MakeFolder.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        if (!MakeFolder(folder.substr(0, slash)))
            return false;
    }
    return MakeFolder(folder);
}

bool HasExtension(const char* path, const char* extension)
{
    if (!path || !extension)
        return false;
    const std::string_view whole = path;
    const std::string_view wanted = extension;
    // Without this test the subtraction below would wrap around for a path no longer than the
    // extension.
    if (whole.size() <= wanted.size())
        return false;
    // The extension is given without its dot: for "save.dat" and "dat" this is 8 - 3 - 1 = 4, the
    // index of the dot. An empty extension matches a path that ends in a dot.
    const std::size_t dot = whole.size() - wanted.size() - 1;
    return whole[dot] == '.' && CompareNoCase(path + dot + 1, extension, wanted.size()) == 0;
}

long GetFileLength(std::FILE* file)
{
    if (!file)
        return -1;
    // The position is saved before the seek to the end and restored after it. A successful fseek
    // also clears the stream's end-of-file mark, so that state is not kept.
    const long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long length = std::ftell(file);
    if (std::fseek(file, position, SEEK_SET) != 0)
        return -1;
    return length;
}

// The translated path is handed back even when nothing exists there, and is empty only when the
// name is refused. The folder flag is written only on success, so a caller must not read it after
// -1.
int TranslateAndStat(const char* name, std::string* translated, bool* isDirectory)
{
    if (!translated)
        return -1;
    char path[kMaxPathBuffer];
    const bool accepted = TranslateWindowsPathChecked(name, path, sizeof(path));
    *translated = accepted ? path : "";
    struct ::stat information{};
    if (!accepted || ::stat(path, &information) != 0)
        return -1;
    if (isDirectory)
        *isDirectory = S_ISDIR(information.st_mode);
    return 0;
}

std::FILE* fopen(const char* name, const char* mode)
{
    char path[kMaxPathBuffer];
    if (!TranslateWindowsPathChecked(name, path, sizeof(path)))
        return nullptr;
    if (!mode) {
        errno = EINVAL;
        return nullptr;
    }
    if (std::FILE* file = std::fopen(path, mode))
        return file;
    // A mode with neither 'w' nor 'a', such as "r+", cannot create a file, so missing folders are
    // not made for it.
    if (!std::strpbrk(mode, "wa"))
        return nullptr;
    // MakeDirectories changes errno, so the first open's error is kept and put back when the
    // folders cannot be made.
    const int openError = errno;
    const std::string_view translated = path;
    const std::size_t lastSlash = translated.rfind('/');
    if (lastSlash == std::string_view::npos ||
        !MakeDirectories(std::string(translated.substr(0, lastSlash)).c_str())) {
        errno = openError;
        return nullptr;
    }
    // This second try also runs when the folder was there all along; the open then normally fails
    // again for its first reason.
    return std::fopen(path, mode);
}

int remove(const char* name)
{
    char path[kMaxPathBuffer];
    // The std:: is needed: a plain remove here would find this function itself and recurse.
    return TranslateWindowsPathChecked(name, path, sizeof(path)) ? std::remove(path) : -1;
}

void rename(const char* oldName, const char* newName)
{
    char oldPath[kMaxPathBuffer];
    char newPath[kMaxPathBuffer];
    // Both names must be accepted before anything is renamed. There is no result, so a caller is
    // not told of a failure directly.
    if (TranslateWindowsPathChecked(oldName, oldPath, sizeof(oldPath)) &&
        TranslateWindowsPathChecked(newName, newPath, sizeof(newPath)))
        std::rename(oldPath, newPath);
}

int stat(const char* name, struct ::stat* information)
{
    char path[kMaxPathBuffer];
    return TranslateWindowsPathChecked(name, path, sizeof(path)) ? ::stat(path, information) : -1;
}

int chmod(const char* name, mode_t mode)
{
    char path[kMaxPathBuffer];
    return TranslateWindowsPathChecked(name, path, sizeof(path)) ? ::chmod(path, mode) : -1;
}

int rand()
{
    const std::uint32_t seed = RandStep(g_randSeed.load(std::memory_order_relaxed));
    g_randSeed.store(seed, std::memory_order_relaxed);
    return RandValue(seed);
}

namespace {

// The columns one after another, each eight rows at a time: a seed for each
// of the eight values, each moved on by the values of eight rows at once, so
// no value waits on the one before it, and four such groups side by side.
constexpr std::size_t kRandLanes = 8;
constexpr std::size_t kRandGroups = 4;
using RandSeeds = std::uint32_t __attribute__((vector_size(kRandLanes * sizeof(std::uint32_t))));
using RandValues = std::int32_t __attribute__((vector_size(kRandLanes * sizeof(std::int32_t))));

// Fills a whole number of groups of eight rows; returns the seed of the last
// value.
[[gnu::always_inline]] inline std::uint32_t FillRandRows(int* const* columns, std::size_t columnCount,
                                                         std::size_t rows, std::uint32_t seed)
{
    // The three jumps go down a column by 1, 8 and 32 rows. One row further in the same column is
    // columnCount values further in the sequence.
    const RandJump row = RandJumpOf(columnCount);
    const RandJump group = RandJumpOf(kRandLanes * columnCount);
    const RandJump groups = RandJumpOf(kRandGroups * kRandLanes * columnCount);
    const auto store = [](int* values, const RandSeeds& lanes) {
        const RandValues drawn = reinterpret_cast<RandValues>((lanes >> kRandShift) & kRandMask);
        // memcpy lets a column start at any int address, where a direct vector store could demand
        // the vector's alignment.
        std::memcpy(values, &drawn, sizeof drawn);
    };
    std::uint32_t first = seed;
    for (std::size_t column = 0; column < columnCount; ++column) {
        // Holds the seed of this column's value in row 0, one step on from the column before it.
        first = RandStep(first);
        RandSeeds lanes[kRandGroups];
        std::uint32_t next = first;
        for (std::size_t lane = 0; lane < kRandLanes; ++lane) {
            // Lane n holds the seed for row n. With 3 columns, column 1 takes the 2nd value of the
            // sequence in lane 0 and the 5th in lane 1.
            lanes[0][lane] = next;
            next = next * row.multiplier + row.increment;
        }
        for (std::size_t g = 1; g < kRandGroups; ++g)
            lanes[g] = lanes[g - 1] * group.multiplier + group.increment;
        int* const values = columns[column];
        std::size_t at = 0;
        for (; at + kRandGroups * kRandLanes <= rows; at += kRandGroups * kRandLanes)
            for (std::size_t g = 0; g < kRandGroups; ++g) {
                store(values + at + g * kRandLanes, lanes[g]);
                lanes[g] = lanes[g] * groups.multiplier + groups.increment;
            }
        // Fewer than 32 rows are left, so at most three groups are stored. The lanes already hold
        // the seeds for these rows: with 40 rows, the loop above writes 0 to 31 and lanes[0]
        // supplies 32 to 39.
        for (std::size_t g = 0; at < rows; ++g, at += kRandLanes)
            store(values + at, lanes[g]);
    }
    // The columns were filled from their own seeds, so the end of the sequence is computed in one
    // jump over all the values written.
    const RandJump all = RandJumpOf(rows * columnCount);
    return seed * all.multiplier + all.increment;
}

#if ZEL_WIDE_VECTOR_BUILD
// The shared body is always inlined, so it is built here with the wide instructions. Call this
// only after HasWideVectors returns true; another processor would stop on an illegal instruction.
ZEL_WIDE_VECTORS std::uint32_t FillRandRowsWide(int* const* columns, std::size_t columnCount, std::size_t rows,
                                                std::uint32_t seed)
{
    return FillRandRows(columns, columnCount, rows, seed);
}
#endif

std::uint32_t FillRandRowsPlain(int* const* columns, std::size_t columnCount, std::size_t rows, std::uint32_t seed)
{
    return FillRandRows(columns, columnCount, rows, seed);
}

} // namespace

void FillRandColumns(int* const* columns, std::size_t columnCount, std::size_t rows)
{
    std::uint32_t seed = g_randSeed.load(std::memory_order_relaxed);
    std::size_t row = 0;
    if (rows >= kRandLanes) {
        // The vector code takes whole groups of eight rows and the loop below the rest: of 20
        // rows, 16 and then 4. The seed it returns is that of the last value written, so the loop
        // carries straight on.
        row = rows - rows % kRandLanes;
#if ZEL_WIDE_VECTOR_BUILD
        if (HasWideVectors())
            seed = FillRandRowsWide(columns, columnCount, row, seed);
        else
#endif
            seed = FillRandRowsPlain(columns, columnCount, row, seed);
    }
    for (; row < rows; ++row)
        for (std::size_t column = 0; column < columnCount; ++column) {
            seed = RandStep(seed);
            columns[column][row] = RandValue(seed);
        }
    g_randSeed.store(seed, std::memory_order_relaxed);
}

void srand(unsigned int seed)
{
    // The seed itself is never handed out, since rand steps before it draws: after srand(1) the
    // seed becomes 2745024 and the first value is 41.
    g_randSeed.store(seed, std::memory_order_relaxed);
}

void SkipRand(std::uint64_t count)
{
    // A count of 0 gives the identity jump and leaves the seed unchanged.
    const RandJump jump = RandJumpOf(count);
    const std::uint32_t seed = g_randSeed.load(std::memory_order_relaxed);
    g_randSeed.store(seed * jump.multiplier + jump.increment, std::memory_order_relaxed);
}

InvalidParameterHandler SetInvalidParameterHandler(InvalidParameterHandler handler)
{
    // A null handler is allowed and turns the report off; the failing call still sets errno and
    // returns its error value.
    return g_invalidParameterHandler.exchange(handler);
}

} // namespace Zel

int _stricmp(const char* a, const char* b)
{
    // The first argument is checked first, so two nulls produce one report, about s1.
    if (!a)
        return InvalidParameter(L"s1 != NULL", kStricmpFirstArgumentLine);
    if (!b)
        return InvalidParameter(L"s2 != NULL", kStricmpSecondArgumentLine);
    return CompareNoCase(a, b, SIZE_MAX);
}

int _strnicmp(const char* a, const char* b, int n)
{
    // A negative count has to stop here, as the cast below would turn it into a huge limit.
    if (n <= 0)
        return 0;
    return CompareNoCase(a, b, static_cast<std::size_t>(n));
}

char* _strlwr(char* text)
{
    // Works in place and gives a null back unchanged. The cast to unsigned char is needed because
    // tolower is undefined for negative values other than EOF.
    for (char* c = text; c && *c; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return text;
}

char* _strupr(char* text)
{
    for (char* c = text; c && *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return text;
}

char* _strdate(char* buffer)
{
    if (!buffer)
        return nullptr;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // When strftime returns 0 the buffer's contents are unspecified, so it is made an empty
    // string.
    if (!localtime_r(&now, &local) ||
        std::strftime(buffer, kDateBufferSize, "%m/%d/%y", &local) == 0)
        buffer[0] = '\0';
    return buffer;
}

int _vsnprintf(char* buffer, std::size_t size, const char* format, va_list arguments)
{
    if ((!buffer && size > 0) || !format) {
        errno = EINVAL;
        return -1;
    }
    va_list second;
    // The first formatting pass uses up arguments, so the second pass needs its own copy, which is
    // ended on both ways out.
    va_copy(second, arguments);
    const int length = std::vsnprintf(buffer, size, format, arguments);
    if (length < 0 || static_cast<std::size_t>(length) < size) {
        va_end(second);
        return length;
    }
    // The output did not fit with its terminator: Windows fills the whole
    // buffer with the first size characters and leaves it unterminated.
    std::string full(static_cast<std::size_t>(length) + 1, '\0');
    // The first pass gave up the last place to a terminator, so the text is formatted again in
    // full to recover that character. With a size of 4, "abc" returns 3 with a terminator, "abcd"
    // fills the buffer and returns 4, and "abcde" leaves "abcd" and returns -1.
    std::vsnprintf(full.data(), full.size(), format, second);
    va_end(second);
    if (size > 0)
        std::memcpy(buffer, full.data(), size);
    return static_cast<std::size_t>(length) == size ? length : -1;
}

bool _finite(double x)
{
    return std::isfinite(x);
}
